// Attribute lists: constructor, modify, copy and release.
#include "gco/store/attributes.h"

#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "gco/store/attribute_cells.h"
#include "gco/store/gco_error.h"
#include "gco/store/store.h"
#include "gco/store/store_pool.h"

// Builds, grows, copies and releases the attribute lists of store entries. An item starts in
// start_item, which clears it and allocates zeroed cells; a fill function or copy_item then gives
// it values, and make_room finds its place in a list. Cells and item arrays go back to the pool by
// size, and that size is worked out again from the item's count or the list's room, so those
// numbers must stay in step with the blocks. When modify_attributes replaces a list, it builds the
// new one before releasing the old.
char *copy_attribute_text(const char *text)
{
    if (!text)
        text = "";
    size_t n = strlen(text) + 1;
    char *copy = (char *)malloc(n);
    if (copy)
        memcpy(copy, text, n);
    return copy;
}

// A longer name keeps its first 79 characters.
static void set_item_name(Gco_attribute *item, const char *name)
{
    // The item borrows the shared name, so free_attribute leaves it alone.
    item->name = gco_shared_name(name, GCO_ATTR_NAME_SIZE - 1);
}

// The room follows from the count alone, for allocation and release alike. Neighbouring counts
// round to one room: 21, 22, 23 and 24 give 24, so a count raised within its room still releases
// the size that was allocated.
int attribute_cell_room(int count)
{
    if (count < 8)
        return count < 0 ? 0 : count;
    int quarter = 1;
    // For 21 the loop stops at quarter 4, since 32 exceeds 21, and the rounding below gives 24.
    // For 8 it stops at quarter 2, and 8 stays 8.
    while (quarter * 8 <= count)
        quarter *= 2;
    return (count + quarter - 1) / quarter * quarter;
}

gco_attr_cell *new_attribute_cells(int count)
{
    return (gco_attr_cell *)gco_pool_alloc((size_t)attribute_cell_room(count) * sizeof(gco_attr_cell));
}

// The count must round to the room the cells were allocated with, because the pool is told the
// size. Change an item's count after this call, not before.
void free_attribute_cells(gco_attr_cell *cells, int count)
{
    gco_pool_free(cells, (size_t)attribute_cell_room(count) * sizeof(gco_attr_cell));
}

// Item arrays: `room` items, from the pool.
static Gco_attribute *new_items(int room)
{
    return (Gco_attribute *)gco_pool_alloc((size_t)room * sizeof(Gco_attribute));
}

// Releases the array but not the cells its items own, so that make_room can move the items to a
// larger array first. The list's count is left as it was.
static void free_items(attributes *list)
{
    // A room below the count is read as the count, so the released size covers the items held.
    int room = list->room > list->count ? list->room : list->count;
    gco_pool_free(list->items, (size_t)room * sizeof(Gco_attribute));
    list->items = nullptr;
    list->room = 0;
}

// Ask this before looking at the type when releasing or copying cells: a mask item mixes an
// integer in cell 0 with a malloc block in cell 1, whatever its type letter.
static bool is_view_mask(const Gco_attribute *item)
{
    return item->code == ATTR_VIEW_VIS_BITMASK && item->count >= 2 && item->values;
}

// Bytes for n + 1 bits, rounded up: n = 7 gives 1 byte, n = 8 gives 2. Widening n before the
// addition keeps the largest n from overflowing.
static size_t view_mask_bytes(const Gco_attribute *item)
{
    int32_t n = item->values[0].i;
    return n < 0 ? 0 : ((size_t)n + 8) / 8;
}

// Sets the item's scalar fields and gives it `count` zeroed cells.
static int start_item(Gco_attribute *item, int code, int flag, const char *name, int type, int count)
{
    // Clearing first lets free_attribute take the item after a failure at a later step.
    memset(item, 0, sizeof *item);
    item->code = code;
    item->flag = (char)flag;
    set_item_name(item, name);
    item->type = (char)type;
    // The count is kept in 16 bits, so more than 32767 values are refused while count is still 0
    // and values still null.
    if (count < 0 || count > INT16_MAX)
        return -1;
    item->count = (int16_t)count;
    if (count > 0) {
        item->values = new_attribute_cells(count);
        if (!item->values)
            return -1;
    }
    return 0;
}

// Releases what the item owns and leaves it with no values, so a second call finds nothing to
// release. The item itself belongs to the caller, often as part of a list's array.
void free_attribute(Gco_attribute *item)
{
    if (!item) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_attribute");
        return;
    }
    if (item->values) {
        // The view mask is a block of its own making, from malloc.
        if (is_view_mask(item))
            free(item->values[1].p);
        else if (item->type == 't')
            for (int i = 0; i < item->count; i++)
                gco_pool_free_text(item->values[i].t);
        free_attribute_cells(item->values, item->count);
    }
    item->values = nullptr;
    item->count = 0;
}

// Deep copy of one item into *dst (which holds nothing yet).
static int copy_item(Gco_attribute *dst, const Gco_attribute *src)
{
    // A failed copy cleans up after itself here, so append_items has just the earlier copies to
    // undo.
    if (start_item(dst, src->code, src->flag, src->name, src->type, src->count) != 0) {
        free_attribute(dst);
        return -1;
    }
    // A source with a count but no cells gives a copy whose cells stay zeroed.
    if (src->count == 0 || !src->values)
        return 0;
    // The mask case must come before the text case: a copied mask item has type 't', yet its cell
    // 0 is a number and not a string.
    if (is_view_mask(src)) {
        dst->type = 't';
        dst->values[0].i = src->values[0].i;
        dst->values[1].p = nullptr;
        // A null mask stands for a view that shows every entry, so it is copied as null and no
        // block is made.
        if (src->values[1].p) {
            size_t bytes = view_mask_bytes(src);
            // malloc may answer a size of 0 with null, which would look like a failure; one byte
            // is the least asked for.
            dst->values[1].p = malloc(bytes ? bytes : 1);
            if (!dst->values[1].p) {
                free_attribute(dst);
                return -1;
            }
            memcpy(dst->values[1].p, src->values[1].p, bytes);
        }
        return 0;
    }
    if (src->type == 't') {
        for (int i = 0; i < src->count; i++) {
            dst->values[i].t = gco_pool_text(src->values[i].t);
            if (!dst->values[i].t) {
                free_attribute(dst);
                return -1;
            }
        }
        return 0;
    }
    // The remaining types hold plain values, so whole 8-byte cells can be copied without looking
    // at the type.
    memcpy(dst->values, src->values, (size_t)src->count * sizeof *dst->values);
    return 0;
}

// Room for n more items at the end of the list's array; the list unchanged
// when there is none. An array of up to three items grows to what it
// holds, a longer one doubles when it is full: most entities keep their
// identifier, colour and display, and an array of four for three would cost
// a store of millions of entities an item each.
static int make_room(attributes *list, int n)
{
    const int SHORT_ROOM = 3;
    int total = list->count + n;
    if (total > INT16_MAX)
        return -1;
    int room = list->items ? list->room : 0;
    if (total <= room)
        return 0;
    // Adding items singly to an empty list gives rooms 1, 2, 3, then 6 and 12. Adding 10 items to
    // a full array of 3 gives 13, because doubling to 6 would not be enough.
    room = total <= SHORT_ROOM || 2 * room < total ? total : 2 * room;
    // Capping still leaves enough room, because the total was checked against the same limit
    // above.
    if (room > INT16_MAX)
        room = INT16_MAX;
    Gco_attribute *grown = new_items(room);
    if (!grown)
        return -1;
    // The items move as they are, with their cell pointers; the old array is then released without
    // freeing the cells, which now belong to the new one.
    if (list->count > 0)
        memcpy(grown, list->items, (size_t)list->count * sizeof *grown);
    free_items(list);
    list->items = grown;
    list->room = (int16_t)room;
    return 0;
}

// Appends copies of n items to the list; the items are unchanged on failure.
static int append_items(attributes *list, int n, const Gco_attribute *items)
{
    if (n <= 0)
        return 0;
    // A list appended to itself: its items move with the array.
    const bool own = list->items && items >= list->items && items < list->items + list->count;
    // The position is kept as an index because make_room may release the array that items points
    // into.
    const ptrdiff_t at = own ? items - list->items : 0;
    if (make_room(list, n) != 0)
        return -1;
    if (own)
        items = list->items + at;
    for (int i = 0; i < n; i++) {
        if (copy_item(&list->items[list->count + i], &items[i]) != 0) {
            // The copy that failed has freed itself, so the earlier ones are undone here. The
            // list's count has not been raised yet, so readers of the list see no difference.
            for (int j = 0; j < i; j++)
                free_attribute(&list->items[list->count + j]);
            return -1;
        }
    }
    list->count = (int16_t)(list->count + n);
    return 0;
}

// Fills the values of an item from one argument slot each.
static int fill_values_from_args(Gco_attribute *item, va_list *ap)
{
    // The argument list comes in by pointer so that the slots read here are also passed for
    // fill_from_items, which goes on with the next item's code.
    for (int i = 0; i < item->count; i++) {
        gco_attr_cell *cell = &item->values[i];
        switch (item->type) {
        case 'd':
            cell->d = va_arg(*ap, double);
            break;
        case 't':
            cell->t = gco_pool_text(va_arg(*ap, const char *));
            if (!cell->t)
                return -1;
            break;
        default: {
            // 'c', 'f', 'i', 's' arrive as an integer; its low bytes are the value.
            int32_t v = va_arg(*ap, int);
            // A float must be passed as its 32-bit pattern in an int: a float argument would be
            // promoted to double and the slot misread. The copy takes the first bytes of v, which
            // are the low ones on a little-endian machine.
            size_t width = item->type == 'c' ? 1 : item->type == 's' ? 2 : 4;
            memcpy(cell, &v, width);
            break;
        }
        }
    }
    return 0;
}

// Fills the values of an item from an array of the type's natural width.
// Cells first .. count - 1 from array[0 ..].
static int fill_values_from_array(Gco_attribute *item, const void *array, int first = 0)
{
    // Without an array the cells keep the zeros they were allocated with, and the call succeeds.
    if (!array)
        return 0;
    for (int k = first; k < item->count; k++) {
        gco_attr_cell *cell = &item->values[k];
        // With first 3 and count 5, cells 3 and 4 are filled from array[0] and array[1].
        const int i = k - first;
        switch (item->type) {
        case 'c':
            cell->c = ((const char *)array)[i];
            break;
        case 'd':
            cell->d = ((const double *)array)[i];
            break;
        case 'f':
            cell->f = ((const float *)array)[i];
            break;
        case 'i':
            cell->i = ((const int32_t *)array)[i];
            break;
        case 's':
            cell->s = ((const int16_t *)array)[i];
            break;
        case 't':
            cell->t = gco_pool_text(((const char *const *)array)[i]);
            if (!cell->t)
                return -1;
            break;
        default:
            break;
        }
    }
    return 0;
}

// Reads the item count and then the items from the argument list into an empty list. On failure it
// returns null but leaves the partly filled list to create_list, which frees it.
static attributes *fill_from_items(attributes *list, int16_t mode, va_list *ap, int room)
{
    int n = va_arg(*ap, int);
    if (n <= 0)
        return list;
    if (n > INT16_MAX)
        return nullptr;
    // A room that is too small or beyond the 16-bit limit falls back to the number of items.
    if (room < n || room > INT16_MAX)
        room = n;
    list->items = new_items(room);
    if (!list->items)
        return nullptr;
    list->room = (int16_t)room;
    for (int k = 0; k < n; k++) {
        Gco_attribute *item = &list->items[k];
        int code = va_arg(*ap, int);
        int flag = va_arg(*ap, int);
        const char *name = va_arg(*ap, const char *);
        int type = va_arg(*ap, int);
        int count = (int16_t)va_arg(*ap, int);
        int ok = start_item(item, code, flag, name, type, count);
        // The item is counted before its result is looked at, so that free_attributes also
        // releases a half-filled last item.
        list->count = (int16_t)(k + 1);
        if (ok != 0)
            return nullptr;
        // Argument mode takes one slot per value; array mode takes a single pointer for the whole
        // item.
        if (mode == ATTRIBUTES_ARGS)
            ok = fill_values_from_args(item, ap);
        else
            ok = fill_values_from_array(item, va_arg(*ap, const void *));
        if (ok != 0)
            return nullptr;
    }
    return list;
}

// The room is made first and the item is built in a local variable, so the list's count changes
// just when nothing can fail any more. A list that was there may still come out of a failure with
// a larger array.
int append_attribute(attributes **address, int code, int flag, const char *name, int type, int count,
                     const void *values)
{
    if (!address || count < 0)
        return -1;
    bool made = false;
    if (!*address) {
        *address = (attributes *)gco_pool_alloc(sizeof **address);
        made = true;
    }
    attributes *list = *address;
    Gco_attribute item;
    bool filled = false;
    if (list && make_room(list, 1) == 0) {
        // start_item clears the item first, so a half-filled one frees cleanly.
        filled = start_item(&item, code, flag, name, type, count) == 0 && fill_values_from_array(&item, values) == 0;
        if (!filled)
            free_attribute(&item);
    }
    // A list made by this call is released again, which also sets the caller's pointer back to
    // null; a list that was there before is kept.
    if (!filled) {
        if (made && list)
            free_attributes(address);
        gco_error(GCO_ALLOC_FAILED, "create_attributes");
        return -1;
    }
    // The plain assignment hands the cells over to the list, so the local item must not be freed
    // after it.
    list->items[list->count++] = item;
    return 0;
}

int append_attribute_values(gco_data *entries, int id, int row, int n, const void *values)
{
    if (!entries || id < 0 || !entries[id].attributes || n < 0 || (n > 0 && !values))
        return -1;
    attributes *list = entries[id].attributes;
    if (!list->items || row < 0 || row >= list->count)
        return -1;
    Gco_attribute *item = &list->items[row];
    // Text cells own their strings and the mask item has a fixed two-cell layout, so neither can
    // be extended by plain values.
    if (item->type == 't' || item->code == ATTR_VIEW_VIS_BITMASK)
        return -1;
    const int count = item->count;
    const int total = count + n;
    if (total > INT16_MAX)
        return -1;
    if (n == 0)
        return 0;
    // The cell array holds attribute_cell_room(count) cells; it is replaced
    // only when that room is used up, so that values appended one at a time
    // cost amortised constant time.
    if (!item->values || total > attribute_cell_room(count)) {
        // With 21 values there is room for 24, so three more fit in place; the 25th takes a new
        // block of 28. The old block is released by the old count, before item->count changes.
        gco_attr_cell *cells = new_attribute_cells(total);
        if (!cells)
            return -1;
        if (item->values) {
            memcpy(cells, item->values, (size_t)count * sizeof *cells);
            free_attribute_cells(item->values, count);
        }
        item->values = cells;
    }
    // The new count is set first because the fill function runs from the old count up to
    // item->count.
    item->count = (int16_t)total;
    return fill_values_from_array(item, values, count);
}

int add_view_mask_attribute(gco_data *entries, int id, int32_t n, void *mask)
{
    if (!entries || id < 0 || n < 0)
        return -1;
    // Cell 1 starts as zero, and the mask goes in after the append has succeeded, so a failure
    // leaves the block with the caller.
    const int32_t cells[2] = {n, 0};
    if (append_attribute(&entries[id].attributes, ATTR_VIEW_VIS_BITMASK, ATTR_KNOWN, "VIEW ENT VIS BITMASK", 'i', 2,
                         cells) != 0)
        return -1;
    attributes *list = entries[id].attributes;
    list->items[list->count - 1].values[1].p = mask;
    return 0;
}

unsigned char *view_mask_to_change(Gco_attribute *item)
{
    if (!is_view_mask(item))
        return nullptr;
    if (!item->values[1].p) {
        const size_t bytes = view_mask_bytes(item);
        void *block = malloc(bytes ? bytes : 1);
        if (!block)
            return nullptr;
        // Set bits mean shown, so the new block says the same as the null mask it replaces until
        // the caller clears a bit.
        memset(block, 0xFF, bytes ? bytes : 1);
        item->values[1].p = block;
    }
    return static_cast<unsigned char *>(item->values[1].p);
}

// Shared by both variadic constructors, which own va_start and va_end. Each failure path frees the
// list it began, so the caller gets a whole list or null.
static attributes *create_list(int room, int mode, va_list &ap)
{
    attributes *list = (attributes *)gco_pool_alloc(sizeof *list);
    if (!list) {
        gco_error(GCO_ALLOC_FAILED, "create_attributes");
        return nullptr;
    }
    int16_t m = (int16_t)mode;
    attributes *result = list;
    switch (m) {
    case -1:
    case ATTRIBUTES_EMPTY:
        break;
    case ATTRIBUTES_ARGS:
    case ATTRIBUTES_ARRAYS:
        result = fill_from_items(list, m, &ap, room);
        break;
    case ATTRIBUTES_COPY: {
        int n = va_arg(ap, int);
        const Gco_attribute *items = va_arg(ap, const Gco_attribute *);
        // A null items pointer or a count of 0 gives an empty list, not an error.
        if (n > 0 && items && append_items(list, n, items) != 0)
            result = nullptr;
        break;
    }
    default:
        free_attributes(&list);
        gco_error(GCO_BAD_CREATE_ARG, "create_attributes");
        return nullptr;
    }
    if (!result) {
        // fill_from_items and append_items leave the list in a state that can be freed: its count
        // covers just the items that were started.
        free_attributes(&list);
        gco_error(GCO_ALLOC_FAILED, "create_attributes");
    }
    return result;
}

attributes *create_attributes(int mode, ...)
{
    va_list ap;
    va_start(ap, mode);
    attributes *list = create_list(0, mode, ap);
    va_end(ap);
    return list;
}

attributes *create_attributes_with_room(int room, int mode, ...)
{
    va_list ap;
    va_start(ap, mode);
    attributes *list = create_list(room, mode, ap);
    va_end(ap);
    return list;
}

attributes *copy_attributes(attributes **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_attributes");
        return nullptr;
    }
    const attributes *src = *address;
    // An empty source gives a new empty list, so null from this function means an error or no
    // source list.
    if (src->count <= 0 || !src->items)
        return create_attributes(ATTRIBUTES_EMPTY);
    return create_attributes(ATTRIBUTES_COPY, (int)src->count, src->items);
}

// Takes the address so that the caller's pointer can be cleared. A pointer that is already null is
// reported as an error, so test it first where a list may be missing.
void free_attributes(attributes **address)
{
    if (!address || !*address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "free_attributes");
        return;
    }
    attributes *list = *address;
    if (list->items) {
        for (int i = 0; i < list->count; i++)
            free_attribute(&list->items[i]);
        free_items(list);
    }
    gco_pool_free(list, sizeof *list);
    *address = nullptr;
}

// Every item whose code differs, copied in order into a new list (empty,
// never null, when no item remains).
static attributes *without_code(attributes *list, int code)
{
    // The source list is left untouched, so the caller can keep it when a copy fails.
    attributes *kept = create_attributes(ATTRIBUTES_EMPTY);
    if (!kept)
        return nullptr;
    for (int i = 0; i < list->count; i++) {
        if (list->items[i].code == code)
            continue;
        if (append_items(kept, 1, &list->items[i]) != 0) {
            free_attributes(&kept);
            return nullptr;
        }
    }
    return kept;
}

// Returns the list that *address holds afterwards, also after most failures, so errors show
// through gco_error and not through the result. Replacing works without an existing list; the
// other operations need one.
attributes *modify_attributes(attributes **address, int op, ...)
{
    if (!address) {
        gco_error(GCO_BAD_OBJECT_TYPE, "modify_attributes");
        return nullptr;
    }
    va_list ap;
    va_start(ap, op);
    attributes *result = *address;
    switch (op) {
    case ATTRIBUTES_REPLACE: {
        attributes **source = va_arg(ap, attributes **);
        if (!source || !*source) {
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_attributes");
            break;
        }
        // The copy is made before the old list goes, so a failure keeps the old list and a source
        // that is the same list still works.
        attributes *copy = copy_attributes(source);
        if (!copy) {
            gco_error(GCO_ALLOC_FAILED, "modify_attributes");
            break;
        }
        if (*address)
            free_attributes(address);
        *address = result = copy;
        break;
    }
    case ATTRIBUTES_APPEND: {
        attributes **source = va_arg(ap, attributes **);
        if (!*address) {
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_attributes");
            break;
        }
        if (!source || !*source) {
            gco_error(GCO_NULL_POINTER, "modify_attributes");
            break;
        }
        // A source without items adds nothing and is no error. Source and target may be the same
        // list, which append_items allows for.
        if ((*source)->items && append_items(*address, (*source)->count, (*source)->items) != 0)
            gco_error(GCO_ALLOC_FAILED, "modify_attributes");
        break;
    }
    case ATTRIBUTES_ADD: {
        const Gco_attribute *item = va_arg(ap, const Gco_attribute *);
        if (!*address) {
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_attributes");
            break;
        }
        if (!item) {
            gco_error(GCO_NULL_POINTER, "modify_attributes");
            break;
        }
        if (append_items(*address, 1, item) != 0)
            gco_error(GCO_ALLOC_FAILED, "modify_attributes");
        break;
    }
    case ATTRIBUTES_REMOVE: {
        int code = va_arg(ap, int);
        if (!*address) {
            gco_error(GCO_BAD_OBJECT_TYPE, "modify_attributes");
            result = nullptr;
            break;
        }
        // On success the list is replaced even when no item has the code, so pointers to the old
        // list or its items are no longer valid afterwards.
        attributes *kept = without_code(*address, code);
        if (!kept) {
            gco_error(GCO_ALLOC_FAILED, "modify_attributes");
            break;
        }
        free_attributes(address);
        *address = result = kept;
        break;
    }
    default:
        gco_error(GCO_BAD_MODIFY_ARG, "modify_attributes");
        break;
    }
    // The cases leave by break so that va_end is reached on each path.
    va_end(ap);
    return result;
}
