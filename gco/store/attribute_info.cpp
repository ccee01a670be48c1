// One attribute row's code, type and count.
#include "gco/store/attribute_info.h"

#include "gco/store/attributes.h"
#include "gco/store/store.h"

// Reads one attribute row after checking the entry, its list and the row's range; a null output
// pointer is skipped, so a caller may ask for the count alone.
int get_attribute_info(gco_data *entries, int id, int row, int *code, char *type, int *count)
{
    if (!entries || id < 0 || row < 0)
        return -1;
    const attributes *a = entries[id].attributes;
    if (!a || row >= a->count || !a->items)
        return -1;
    const Gco_attribute &item = a->items[row];
    if (code)
        *code = item.code;
    if (type)
        *type = item.type;
    if (count)
        *count = item.count;
    return 0;
}
