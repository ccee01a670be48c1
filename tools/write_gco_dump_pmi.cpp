// The `pmi` store of write_gco_dump: the model's axis system (its origin
// point and three axis lines) between the 3D views "Top  " (GCO id 3),
// "A*B C" (5) and the section view "Cut" (7), then the `gdt` store's box
// and cylinder with their GD&T. The datum target "A12" (a note) shows only
// in views 3 and 7; "A*B C" hides the Y and Z axes, "Top  " the origin point.
// Lengths are millimetres.
#include "tools/write_gco_dump_gdt.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

int add_model_entry(gco_block *store, int type, void *record, char realm)
{
    if (record == nullptr)
        return -1;
    const int id = add_gco_entry(store);
    if (id < 0)
        return -1;
    store->gco_data[id].he_id = 1000 + id;
    store->gco_data[id].tg_id = -1;
    store->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, realm, 'y', 'y', 'n');
    store->gco_data[id].entity = record;
    return id;
}

namespace {

int add_view(gco_block *store, const char *name, const double x[3], const double y[3])
{
    const double origin[3] = {5, 1.5, 2};  // mm, between the box and the cylinder
    return add_model_entry(
        store, VIEW_3D,
        create_view_3d(3403, name, origin, x, y, 1, 1.0, 0, 0.0, 0.0, 0, 0.0, -1000.0, -1000.0, -1000.0, -1000.0));
}

int add_axis(gco_block *store, int axis)
{
    double line[6] = {0, 0, 0, 0, 0, 0};
    line[3 + axis] = 10;  // mm
    return add_model_entry(store, STRING, create_string(303, line, 304));
}

// The view's visibility mask over the first `bits` GCO ids: a 0 bit
// (most significant first) erases that entry in the view.
int hide_in_view(gco_block *store, int view, int bits, const std::vector<int> &hidden)
{
    const size_t bytes = (size_t)(bits + 8) / 8;
    unsigned char *mask = static_cast<unsigned char *>(malloc(bytes));
    if (mask == nullptr)
        return -1;
    memset(mask, 0xff, bytes);
    for (int i : hidden)
        mask[i / 8] &= (unsigned char)~(0x80 >> (i % 8));
    if (add_view_mask_attribute(store->gco_data, view, bits, mask) != 0) {
        free(mask);
        return -1;
    }
    return 0;
}
}  // namespace

int make_pmi_sample_store(gco_block *store)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, iso_x[3] = {0.7071067811865476, 0.7071067811865476, 0},
                 iso_y[3] = {-0.4082482904638631, 0.4082482904638631, 0.8164965809277261};
    const int origin = add_model_entry(store, POINT, create_point(100, 0.0, 0.0, 0.0));
    const int x_axis = add_axis(store, 0), y_axis = add_axis(store, 1);
    const int top = add_view(store, "Top  ", x, y);
    const int z_axis = add_axis(store, 2);
    const int ab = add_view(store, "A*B C", iso_x, iso_y);
    const int marker = add_model_entry(store, POINT, create_point(100, 0.0, 0.0, 10.0));
    const int section = add_view(store, "Cut", x, y);
    if (origin != 0 || x_axis < 0 || y_axis < 0 || top != 3 || z_axis < 0 || ab != 5 || marker < 0 || section != 7)
        return -1;
    const double org[3] = {1, 1.5, 2}, norm[3] = {1, 0, 0};  // mm
    add_double_arr_attribute_k_u(store->gco_data, section, ATTR_DIM_EXTENTS, "CLIP_PLANE_ORG", 3, org, 'k');
    add_double_arr_attribute_k_u(store->gco_data, section, ATTR_DIM_EXTENTS, "CLIP_PLANE_NORM", 3, norm, 'k');
    if (hide_in_view(store, ab, 8, {y_axis, z_axis}) != 0 || hide_in_view(store, top, 8, {origin}) != 0)
        return -1;
    if (make_gdt_sample_store(store) != 0)
        return -1;
    for (int i = section + 1; i < store->num_ents; i++) {
        gco_data &e = store->gco_data[i];
        if (!e.header || e.header->entity_type != DIMENSION2 || static_cast<dimension2 *>(e.entity)->dim_type != 12)
            continue;
        for (int32_t v : {top, section})
            if (append_attribute(&e.attributes, ATTR_VIEW_VISIBLE_PMI, 'k', "view_visible_pmi", 'i', 1, &v) != 0)
                return -1;
        break;
    }
    return 0;
}
