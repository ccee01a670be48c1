// The measured PMI polyline attributes of a dimension.
#include "gco/services/pmi_polyline_measure.h"

#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "gco/transforms/dim2_graphics.h"

namespace {

// Sets the first n values of the first 'd' item of the code that holds n,
// or adds an unknown item with them.
int set_or_add_doubles(gco_data *entries, int id, int code, const char *name, int n, const double *values)
{
    Gco_attribute *item = find_attribute_item(entries, id, code, 'd', n);
    if (!item)
        return add_double_arr_attribute(entries, id, code, name, n, values);
    for (int i = 0; i < n; i++)
        item->values[i].d = values[i];
    return 0;
}

}  // namespace

int put_pmi_polyline_attrs(gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].header || entries[id].header->entity_type != DIMENSION2 ||
        !entries[id].entity)
        return -1;
    const dimension2 *d = static_cast<const dimension2 *>(entries[id].entity);
    if (d->ntext < 1 || !d->text)
        return -1;
    double length = 0.0, cog[3] = {0.0, 0.0, 0.0};
    if (get_dim2_total_graphics_length(entries, id, &length, cog) != 0) {
        length = 0.0;
        cog[0] = cog[1] = cog[2] = 0.0;
    }
    if (set_or_add_doubles(entries, id, ATTR_PMI_POLYLINE_LEN, "PMI_POLYLINE_LEN", 1, &length) != 0)
        return -1;
    return set_or_add_doubles(entries, id, ATTR_PMI_POLYLINE_COG, "PMI_POLYLINE_COG", 3, cog);
}
