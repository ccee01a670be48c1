// Attribute lists of store entries: merging, removal, lookup and reading
// values by row or by code.
#include <cstdlib>
#include <cstring>

#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "gco/store/store_pool.h"

// The entry's list, or null for a missing array, negative id or no list.
static attributes *entry_list(gco_data *entries, int id)
{
    // There is no upper bound to test against here, so callers must pass an id that is within the
    // entries array.
    if (!entries || id < 0)
        return nullptr;
    return entries[id].attributes;
}

// The item at `row`, or null when there is no such row.
static Gco_attribute *entry_item(gco_data *entries, int id, int row)
{
    attributes *list = entry_list(entries, id);
    if (!list || !list->items || row < 0 || row >= list->count)
        return nullptr;
    return &list->items[row];
}

// Hands the list to modify_attributes, which starts a new list when the entry has none and appends
// to an existing one. Success is judged by whether the entry has a list afterwards, not by a
// result of that call.
int add_attributes_to_entity(gco_data *entries, int id, attributes *list)
{
    if (!entries || id < 0)
        return -1;
    attributes **target = &entries[id].attributes;
    if (!*target)
        modify_attributes(target, ATTRIBUTES_REPLACE, &list);
    else
        modify_attributes(target, ATTRIBUTES_APPEND, &list);
    return *target ? 0 : -1;
}

// Removes one row and closes the gap, so later rows move down by one; a row number or item pointer
// kept from before the call may then name another attribute.
int delete_attribute(gco_data *entries, int id, int row)
{
    Gco_attribute *item = entry_item(entries, id, row);
    if (!item)
        return -1;
    attributes *list = entries[id].attributes;
    free_attribute(item);
    // The ranges overlap, hence memmove. With 5 items and row 1, the 3 items from row 2 on move
    // down one place.
    memmove(&list->items[row], &list->items[row + 1], (size_t)(list->count - row - 1) * sizeof *list->items);
    list->count--;
    if (list->count == 0) {
        // The pool is given the size of the whole array, which is room and not count. The list
        // itself stays on the entry, with null items that the lookups treat as empty.
        gco_pool_free(list->items, (size_t)list->room * sizeof *list->items);
        list->items = nullptr;
        list->room = 0;
    }
    return 0;
}

// Drops every item whose code is among the n codes, keeps the others in order and trims the array.
// Returns -1 only when trimming finds no memory; the removals stand even then.
int delete_attributes_and_fit(gco_data *entries, int id, int n, const int *codes)
{
    attributes *list = entry_list(entries, id);
    if (!list || !list->items)
        return 0;
    // Compacts in place: kept never passes k, so no unread item is overwritten. Codes 7, 8, 7, 9
    // with 7 listed leave 8 and 9 in rows 0 and 1, and kept is 2.
    int kept = 0;
    for (int k = 0; k < list->count; k++) {
        Gco_attribute *item = &list->items[k];
        bool listed = false;
        for (int c = 0; c < n && !listed; c++)
            listed = item->code == codes[c];
        if (listed)
            free_attribute(item);
        else
            list->items[kept++] = *item;
    }
    if (kept == list->count)
        return fit_entity_attributes(entries, id);
    list->count = (int16_t)kept;
    if (kept == 0) {
        gco_pool_free(list->items, (size_t)list->room * sizeof *list->items);
        list->items = nullptr;
        list->room = 0;
        return 0;
    }
    return fit_entity_attributes(entries, id);
}

// Shrinks the array to the items in use, for example from room 8 to room 3 when count is 3.
// Pointers to items from before a successful trim are no longer valid.
int fit_entity_attributes(gco_data *entries, int id)
{
    attributes *list = entry_list(entries, id);
    if (!list || !list->items || list->count <= 0 || list->count >= list->room)
        return 0;
    const size_t bytes = (size_t)list->count * sizeof *list->items;
    Gco_attribute *fitted = static_cast<Gco_attribute *>(gco_pool_alloc(bytes));
    // Nothing has been changed yet, so a failed allocation leaves the list usable at its old size.
    if (!fitted)
        return -1;
    // A flat copy is enough: the items' value cells pass to the new array, so only the old array
    // is freed and not what its items point to.
    memcpy(fitted, list->items, bytes);
    gco_pool_free(list->items, (size_t)list->room * sizeof *list->items);
    list->items = fitted;
    list->room = list->count;
    return 0;
}

int delete_attributes_by_code(gco_data *entries, int id, int code)
{
    int row;
    // Rows shift after each removal, so the search starts from the top every time. Codes 7, 7, 8
    // lose row 0 twice. Spare room is kept unless the list becomes empty.
    while (get_attribute_index(entries, id, code, &row) == 0)
        delete_attribute(entries, id, row);
    return 0;
}

// Gives the first row with this code; *row is left alone when there is none.
int get_attribute_index(gco_data *entries, int id, int code, int *row)
{
    int pos = -1;
    if (find_entity_attribute(entries, id, code, &pos) != 0)
        return -1;
    *row = pos;
    return 0;
}

// Resumable search: *pos is the row to continue after, and a negative value starts at row 0. With
// codes 5, 7, 5 and code 5, repeated calls from -1 give 0, then 2, then -1 with *pos still 2.
int find_entity_attribute(gco_data *entries, int id, int code, int *pos)
{
    attributes *list = entry_list(entries, id);
    if (!list || !list->items || !pos)
        return -1;
    for (int i = *pos < 0 ? 0 : *pos + 1; i < list->count; i++) {
        if (list->items[i].code == code) {
            *pos = i;
            return 0;
        }
    }
    return -1;
}

// Returns -2 when the code is already present, whatever the item's type, and 0 when it is free,
// which includes an entry without a list.
int check_attribute_code(gco_data *entries, int id, int code)
{
    int row;
    return get_attribute_index(entries, id, code, &row) == 0 ? -2 : 0;
}

int get_attribute_value_count(gco_data *entries, int id, int row, int *n)
{
    Gco_attribute *item = entry_item(entries, id, row);
    if (!item)
        return -1;
    *n = item->count;
    return 0;
}

// The item at `row` when it has type `type`; on success *copy is how many
// values fit the caller's capacity *n.
static Gco_attribute *row_to_read(gco_data *entries, int id, int row, const int *n, char type, int *copy)
{
    Gco_attribute *item = entry_item(entries, id, row);
    if (!item || item->type != type || !n)
        return nullptr;
    *copy = item->count < *n ? item->count : *n;
    // A negative capacity or count copies nothing.
    if (*copy < 0)
        *copy = 0;
    return item;
}

// 0 and the row's count in *n when every value fitted, else -1.
static int finish_read(const Gco_attribute *item, int *n)
{
    // On overflow *n keeps the caller's capacity, and the values that fitted have already been
    // copied. Count 5 with capacity 3 gives three values and -1; with capacity 8, *n becomes 5.
    if (item->count > *n)
        return -1;
    *n = item->count;
    return 0;
}

int get_attribute_double_values(gco_data *entries, int id, int row, int *n, double *doubles)
{
    int copy;
    Gco_attribute *item = row_to_read(entries, id, row, n, 'd', &copy);
    if (!item)
        return -1;
    for (int i = 0; i < copy; i++)
        doubles[i] = item->values[i].d;
    return finish_read(item, n);
}

int get_int_arr_attribute(gco_data *entries, int id, int row, int *n, int32_t *ints)
{
    int copy;
    Gco_attribute *item = row_to_read(entries, id, row, n, 'i', &copy);
    if (!item)
        return -1;
    for (int i = 0; i < copy; i++)
        ints[i] = item->values[i].i;
    return finish_read(item, n);
}

int get_attribute_text_values(gco_data *entries, int id, int row, int *n, char **texts)
{
    int copy;
    Gco_attribute *item = row_to_read(entries, id, row, n, 't', &copy);
    if (!item)
        return -1;
    // The slots are filled before the count is checked, so they hold copied texts even when the
    // result is -1.
    for (int i = 0; i < copy; i++)
        texts[i] = copy_attribute_text(item->values[i].t);
    return finish_read(item, n);
}

// Allocates no array: *texts must already point to room for *n pointers.
int get_attribute_text_array(gco_data *entries, int id, int row, int *n, char ***texts)
{
    if (!texts)
        return -1;
    return get_attribute_text_values(entries, id, row, n, *texts);
}

// Finds the first item of the code that also meets the type and count, passing over those that
// don't. Type 0 accepts any type. The result points into the entry's array, so it must not be kept
// across a removal or trim.
Gco_attribute *find_attribute_item(gco_data *entries, int id, int code, char type, int min_count)
{
    int pos = -1;
    while (find_entity_attribute(entries, id, code, &pos) == 0) {
        Gco_attribute *item = &entries[id].attributes->items[pos];
        // With min_count 0 the item may have no values, so such callers test count and values
        // themselves.
        if ((type == 0 || item->type == type) && item->count >= min_count && (min_count == 0 || item->values))
            return item;
    }
    return nullptr;
}

static Gco_attribute *first_of_code(gco_data *entries, int id, int code, char type)
{
    return find_attribute_item(entries, id, code, type, 0);
}

// Returns the number of values and a malloc'ed array that the caller frees. On 0, *ints is not
// written. Only the first 'i' item is considered, even if it is empty and a later one is not.
int get_int_attribute_by_code(gco_data *entries, int id, int code, int32_t **ints)
{
    Gco_attribute *item = first_of_code(entries, id, code, 'i');
    if (!item || !ints || item->count <= 0 || !item->values)
        return 0;
    int32_t *values = (int32_t *)malloc((size_t)item->count * sizeof *values);
    if (!values)
        return 0;
    for (int i = 0; i < item->count; i++)
        values[i] = item->values[i].i;
    *ints = values;
    return item->count;
}

char *get_text_attribute_by_code(gco_data *entries, int id, int code)
{
    Gco_attribute *item = first_of_code(entries, id, code, 't');
    if (!item || item->count < 1 || !item->values)
        return nullptr;
    return copy_attribute_text(item->values[0].t);
}
