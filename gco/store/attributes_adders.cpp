// Adding one attribute to a store entry, and rewriting the values of a row.
#include <cstdlib>
#include <cstring>

#include "frame/log/run_log.h"
#include "gco/store/attribute_cells.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "gco/store/store_pool.h"

// Appends one item to the entry's list (made when it has none).
static int add_one_item(gco_data *entries, int id, int code, char flag, const char *name, char type, int n,
                        const void *values)
{
    // A count above 32767 passes this test but is refused further on, in start_item.
    if (!entries || id < 0 || n < 0)
        return -1;
    return append_attribute(&entries[id].attributes, code, flag, name, type, n, values);
}

// The known/unknown flag must be one of the two; anything else is reported.
static bool flag_is_valid(char flag, const char *routine_line)
{
    if (flag == ATTR_KNOWN || flag == ATTR_UNKNOWN)
        return true;
    // The report takes three calls, the last being the caller's own line, so the log shows which
    // adder was given the flag.
    progress_error("ERROR: Invalid 'unknown' flag supplied '%c'\n", flag);
    progress_error("     :  Must be ATTR_UNKNOWN or ATTR_KNOWN\n");
    progress_error("%s", routine_line);
    return false;
}

int add_text_attribute(gco_data *entries, int id, int code, const char *name, const char *text)
{
    // The address of the parameter serves as an array of one string. The item stores its own text
    // made from it, so the caller keeps the original.
    return add_one_item(entries, id, code, ATTR_UNKNOWN, name, 't', 1, &text);
}

int add_int_attribute(gco_data *entries, int id, int code, const char *name, int32_t value)
{
    // The value is passed as an array of one, which is read before the call returns, so pointing
    // at the parameter is enough.
    return add_one_item(entries, id, code, ATTR_UNKNOWN, name, 'i', 1, &value);
}

int add_double_attribute(gco_data *entries, int id, int code, const char *name, double value)
{
    return add_one_item(entries, id, code, ATTR_UNKNOWN, name, 'd', 1, &value);
}

int add_int_arr_attribute(gco_data *entries, int id, int code, const char *name, int n, const int32_t *ints)
{
    // A null array still makes an item, with n zero values; n = 0 makes an item without cells.
    return add_one_item(entries, id, code, ATTR_UNKNOWN, name, 'i', n, ints);
}

int add_double_arr_attribute(gco_data *entries, int id, int code, const char *name, int n, const double *doubles)
{
    return add_one_item(entries, id, code, ATTR_UNKNOWN, name, 'd', n, doubles);
}

int add_text_attribute_k_u(gco_data *entries, int id, int code, const char *name, const char *text, char flag)
{
    // The flag is checked before anything is added, so a wrong one leaves the entry's list as it
    // was.
    if (!flag_is_valid(flag, "     :  (in add_text_attribute_k_u'\n"))
        return -1;
    return add_one_item(entries, id, code, flag, name, 't', 1, &text);
}

int add_int_attribute_k_u(gco_data *entries, int id, int code, const char *name, int32_t value, char flag)
{
    if (!flag_is_valid(flag, "     :  (in add_int_attribute_k_u)\n"))
        return -1;
    return add_one_item(entries, id, code, flag, name, 'i', 1, &value);
}

int add_double_attribute_k_u(gco_data *entries, int id, int code, const char *name, double value, char flag)
{
    if (!flag_is_valid(flag, "     :  (in add_double_attribute_k_u)\n"))
        return -1;
    return add_one_item(entries, id, code, flag, name, 'd', 1, &value);
}

int add_int_arr_attribute_k_u(gco_data *entries, int id, int code, const char *name, int n, const int32_t *ints,
                              char flag)
{
    if (!flag_is_valid(flag, "     :  (in add_int_arr_attribute_k_u)\n"))
        return -1;
    return add_one_item(entries, id, code, flag, name, 'i', n, ints);
}

int add_double_arr_attribute_k_u(gco_data *entries, int id, int code, const char *name, int n, const double *doubles,
                                 char flag)
{
    if (!flag_is_valid(flag, "     :  (in add_double_arr_attribute_k_u)\n"))
        return -1;
    return add_one_item(entries, id, code, flag, name, 'd', n, doubles);
}

void add_int_attribute_if_new(gco_data *entries, int id, int code, const char *name, int32_t value)
{
    // An existing item of the code keeps its value. The result of the add is dropped, so a caller
    // that must know of a failure has to look the code up afterwards.
    if (check_attribute_code(entries, id, code) == 0)
        add_int_attribute(entries, id, code, name, value);
}

// Finds a row for rewriting. The type must match exactly, as no values are converted: asking for
// 'd' on an 'i' row gives null.
static Gco_attribute *row_of_type(gco_data *entries, int id, int row, char type)
{
    if (!entries || id < 0 || !entries[id].attributes)
        return nullptr;
    attributes *list = entries[id].attributes;
    if (!list->items || row < 0 || row >= list->count || list->items[row].type != type)
        return nullptr;
    return &list->items[row];
}

// Makes sure there are cells for n values but leaves item->count alone. The caller must set the
// count straight after, because the size of the block is worked out from it later.
int resize_attribute_values(gco_data *entries, int id, int row, int n, char type)
{
    Gco_attribute *item = row_of_type(entries, id, row, type);
    if (!item || n < 0 || n > INT16_MAX)
        return -1;
    // A row that already has n values or more keeps its cells, so asking for fewer neither moves
    // nor cuts anything here.
    if (item->count >= n)
        return 0;
    gco_attr_cell *cells = new_attribute_cells(n);
    if (!cells)
        return -1;
    if (item->values) {
        // Growing a text row drops its old strings and leaves the new cells null, so the caller
        // must write all n texts. Other types keep their old values at the front.
        if (type == 't') {
            for (int i = 0; i < item->count; i++)
                gco_pool_free_text(item->values[i].t);
        } else {
            memcpy(cells, item->values, (size_t)item->count * sizeof *cells);
        }
        // Released by the old count, which is why the count must still be unchanged here.
        free_attribute_cells(item->values, item->count);
    }
    item->values = cells;
    return 0;
}

int set_attribute_double_values(gco_data *entries, int id, int row, int n, const double *doubles)
{
    // This also checks the entry, the row and the type, so the row can be reached below without
    // further tests.
    if (resize_attribute_values(entries, id, row, n, 'd') != 0)
        return -1;
    Gco_attribute *item = &entries[id].attributes->items[row];
    // The count follows the resize at once: going from 2 values to 5 replaces the block first and
    // then sets 5, which matches the new room.
    item->count = (int16_t)n;
    for (int i = 0; i < n; i++)
        item->values[i].d = doubles[i];
    return 0;
}

int set_attribute_text_values(gco_data *entries, int id, int row, int n, const char *const *texts)
{
    if (resize_attribute_values(entries, id, row, n, 't') != 0)
        return -1;
    Gco_attribute *item = &entries[id].attributes->items[row];
    // When the row gets shorter, the surplus strings must go before the count drops, since nothing
    // reaches them afterwards. From 4 texts to 2, cells 2 and 3 are released.
    for (int i = n; i < item->count; i++) {
        gco_pool_free_text(item->values[i].t);
        item->values[i].t = nullptr;
    }
    item->count = (int16_t)n;
    for (int i = 0; i < n; i++) {
        const char *text = texts[i] ? texts[i] : "";
        size_t len = strlen(text);
        char *cell = item->values[i].t;
        // An old string at least as long is overwritten in place: "XY" over "ABCD" copies 3 bytes
        // with the terminator. After growth the cells are null and take the path below.
        if (cell && strlen(cell) >= len) {
            memcpy(cell, text, len + 1);
            continue;
        }
        gco_pool_free_text(cell);
        item->values[i].t = gco_pool_text(text);
        // A failure here comes after the count is set and the earlier texts are written, so the
        // row does not return to its old values.
        if (!item->values[i].t)
            return -1;
    }
    return 0;
}
