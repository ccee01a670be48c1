// The exploded-ditto attribute and the capture view of the
// visibility-state-view options.
#include "gco/records/view_capture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"

namespace {

const char default_view_name[] = "Active View";

// True when a standalone VIEW_3D entry below num_ents is named `name`.
bool has_capture_view(const gco_block *store, const char *name)
{
    for (int i = 0; i < store->num_ents; i++) {
        const gco_data &e = store->gco_data[i];
        if (!e.header || e.header->entity_type != VIEW_3D || e.header->usage != 'n' || !e.entity)
            continue;
        const view_3d *v = static_cast<const view_3d *>(e.entity);
        if (v->name && strcmp(v->name, name) == 0)
            return true;
    }
    return false;
}

// The capture's view record, looking along the model's diagonal and fitted
// to what it shows.
view_3d *new_capture_view(const char *name)
{
    const double origin[3] = {0.0, 0.0, 0.0};
    const double xvec[3] = {1.0, 1.0, 0.0};
    const double yvec[3] = {1.0, -1.0, 0.0};
    view_3d *v = create_view_3d(3402, name, origin, xvec, yvec, 1, 0, 0, 0.0, 0.0, 0.0, 0.0);
    if (v)
        v->scale = v->zmin = v->zmax = v->pdist = 0.0;
    return v;
}

// The attributes that make entry g a camera capture named `name`; the
// number of them that could not be added.
int add_capture_attributes(gco_data *entries, int g, const char *name)
{
    const double target[3] = {0.0, 0.0, 0.0};
    int failed = 0;
    failed += add_text_attribute_k_u(entries, g, ATTR_CAPTURE_VIEW_TYPE, "CAPTURE_VIEW_TYPE", "3DUnknownCamera",
                                     ATTR_KNOWN) != 0;
    failed += add_text_attribute_k_u(entries, g, ATTR_VIEW_TYPE, "VIEW_TYPE", "Capture", ATTR_KNOWN) != 0;
    failed += add_double_attribute_k_u(entries, g, ATTR_CAPTURE_ZOOM, "CAPTURE_ZOOM", 1.0, ATTR_KNOWN) != 0;
    failed += add_double_attribute_k_u(entries, g, ATTR_CAPTURE_ANGLE, "CAPTURE_ANGLE", 0.0, ATTR_KNOWN) != 0;
    failed += add_double_arr_attribute_k_u(entries, g, ATTR_DIM_EXTENTS, "CAMERA_TARGET", 3, target, ATTR_KNOWN) != 0;
    if (entries[0].header && entries[0].header->entity_type == DESIGN) {
        failed += add_text_attribute_k_u(entries, 0, ATTR_DEF_VIEW_NAME, "DEF_VIEW_NAME", name, ATTR_KNOWN) != 0;
        failed += add_int_attribute_k_u(entries, 0, ATTR_DEF_VIEW_HEID, "DEF_VIEW_HEID", g, ATTR_KNOWN) != 0;
    }
    failed += add_text_attribute_k_u(entries, g, ATTR_DEF_VIEW_NAME, "CURRENT CAPTURE", name, ATTR_KNOWN) != 0;
    failed += add_int_attribute_k_u(entries, g, ATTR_DEF_VIEW_HEID, "CURRENT CAPTURE HEID", g, ATTR_KNOWN) != 0;
    return failed;
}

// The visibility mask of the entries below g, bit i for entry i (the most
// significant bit of each byte first); every visible DIMENSION2 and the
// capture name each other. The number of attributes that could not be added.
int add_visibility_mask(gco_data *entries, int g)
{
    unsigned char *mask = static_cast<unsigned char *>(calloc(((size_t)g + 8) / 8, 1));
    if (!mask)
        return 1;
    int failed = 0;
    for (int i = 0; i < g; i++) {
        const entity_header *h = entries[i].header;
        if (!h || h->visible != 'y')
            continue;
        mask[i / 8] |= (unsigned char)(0x80u >> (i % 8));
        if (h->entity_type != DIMENSION2)
            continue;
        failed += add_int_attribute_k_u(entries, g, ATTR_VIEW_VISIBLE_PMI, "view_visible_pmi", i, ATTR_KNOWN) != 0;
        failed += add_int_attribute_k_u(entries, i, ATTR_VIEW_VISIBLE_PMI, "view_visible_pmi", g, ATTR_KNOWN) != 0;
    }
    if (add_view_mask_attribute(entries, g, g, mask) != 0) {
        free(mask);
        failed++;
    }
    return failed;
}

}  // namespace

int put_exploded_attr(gco_data *entries, int id, const double values[12], const char *label)
{
    if (!entries || id < 0 || !values)
        return -1;
    const entity_header *h = entries[id].header;
    if (!h || h->entity_type != DITTO) {
        char type[32] = "";
        if (h)
            snprintf(type, sizeof type, "(not type %d)", h->entity_type);
        progress_error("ERROR: Exploded attr only applicable to DITTOs %s\n", type);
        return -1;
    }
    // "%f" of the largest double is 317 characters.
    char numbers[12][330];
    const char *texts[13] = {label ? label : ""};
    for (int i = 0; i < 12; i++) {
        snprintf(numbers[i], sizeof numbers[i], "%f", values[i]);
        texts[1 + i] = numbers[i];
    }
    if (append_attribute(&entries[id].attributes, ATTR_EXPLODED, ATTR_KNOWN, "QX_ATTR_EXPLODED", 't', 13, texts) != 0) {
        progress_error("Error: in malloc/realloc for QX_ATTR_EXPLODED attr\n");
        return -1;
    }
    return 0;
}

int add_view_capture_attributes(gco_block *store)
{
    const translator_option_state &o = translator_options;
    if (!store || !o.visibility_state_view)
        return 0;
    const char *name = o.visibility_state_view_name && o.visibility_state_view_name[0] ? o.visibility_state_view_name
                                                                                       : default_view_name;
    if (has_capture_view(store, name))
        return 0;
    // The capture goes behind the last entry: room for it first, so that a
    // full store is never written past.
    if (reserve_gco_entries(store, 1) != 0) {
        progress_error("add_view_capture_attributes - failed to expand block\n");
        return -1;
    }
    view_3d *view = new_capture_view(name);
    entity_header *header = view ? create_entity_header(HEADER_FIELDS, VIEW_3D, 0, 'm', 'y', 'y', 'n') : nullptr;
    if (!header) {
        if (view)
            free_view_3d(&view);
        progress_error("add_view_capture_attributes - failed to create the capture view\n");
        return -1;
    }
    const int g = add_gco_entry(store);
    if (g < 0) {
        free_entity_header(&header);
        free_view_3d(&view);
        progress_error("add_view_capture_attributes - failed to expand block\n");
        return -1;
    }
    gco_data *entries = store->gco_data;
    entries[g].he_id = g;
    entries[g].tg_id = 0;
    entries[g].header = header;
    entries[g].entity = view;
    int failed = add_capture_attributes(entries, g, name);
    failed += add_visibility_mask(entries, g);
    if (failed) {
        progress_error("add_view_capture_attributes - %d attributes of view '%s' not added\n", failed, name);
        return -1;
    }
    return 0;
}

int ensure_view_capture(gco_block *store)
{
    return translator_options.visibility_state_view ? add_view_capture_attributes(store) : 0;
}
