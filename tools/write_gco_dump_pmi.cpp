// The `pmi` store of write_gco_dump: the `gdt` store's box and cylinder
// with 3D views "Top", "A*B C" and a section view, its first dimension
// shown only in "Top" and "A*B C".
#include "tools/write_gco_dump_gdt.h"

#include <cstdint>
#include <vector>

#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {
int add_view(gco_block *store, const char *name, const double x[3], const double y[3])
{
    const double origin[3] = {5, 1.5, 2};  // mm, between the box and the cylinder
    view_3d *v =
        create_view_3d(3403, name, origin, x, y, 1, 1.0, 0, 0.0, 0.0, 0, 0.0, -1000.0, -1000.0, -1000.0, -1000.0);
    if (v == nullptr)
        return -1;
    const int id = add_gco_entry(store);
    if (id < 0)
        return -1;
    store->gco_data[id].he_id = 1000 + id;
    store->gco_data[id].tg_id = -1;
    store->gco_data[id].header = create_entity_header(HEADER_FIELDS, VIEW_3D, 1, 'm', 'y', 'y', 'n');
    store->gco_data[id].entity = v;
    return id;
}
}  // namespace

int make_pmi_sample_store(gco_block *store)
{
    if (make_gdt_sample_store(store) != 0)
        return -1;
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, iso_x[3] = {0.7071067811865476, 0.7071067811865476, 0},
                 iso_y[3] = {-0.4082482904638631, 0.4082482904638631, 0.8164965809277261};
    const int top = add_view(store, "Top  ", x, y);
    const int ab = add_view(store, "A*B C", iso_x, iso_y);
    const int section = add_view(store, "Cut", x, y);
    if (top < 0 || ab < 0 || section < 0)
        return -1;
    const double org[3] = {1, 1.5, 2}, norm[3] = {1, 0, 0};
    add_double_arr_attribute_k_u(store->gco_data, section, ATTR_DIM_EXTENTS, "CLIP_PLANE_ORG", 3, org, 'k');
    add_double_arr_attribute_k_u(store->gco_data, section, ATTR_DIM_EXTENTS, "CLIP_PLANE_NORM", 3, norm, 'k');
    for (int i = 0; i < store->num_ents; i++) {
        gco_data &e = store->gco_data[i];
        if (!e.header || e.header->entity_type != DIMENSION2)
            continue;
        for (int32_t v : {top, ab})
            if (append_attribute(&e.attributes, ATTR_VIEW_VISIBLE_PMI, 'k', "view_visible_pmi", 'i', 1, &v) != 0)
                return -1;
        break;
    }
    return 0;
}
