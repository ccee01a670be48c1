// The `patterns` store of write_gco_dump: a drafting model (its axis
// system's origin point, a view, its workspace and drawing "SHEET 1", A3)
// whose drawing holds a ditto of an empty detail that names the outside
// drawing symbol "SYMBOL" (EXT_PART_REF), placed at (100, 50) mm. And the
// `details` store: one detail used mirrored and unmirrored.
#include "tools/write_gco_dump_gdt.h"

#include "gco/records/rec_design.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <cstring>

int make_pattern_sample_store(gco_block *store)
{
    int failed = add_model_entry(store, DESIGN, create_design(-1), 'm') < 0;
    failed |= add_model_entry(store, POINT, create_point(100, 0.0, 0.0, 0.0), 'm') < 0;
    // The drawing's view, placed on the drawing entered next (GCO id 4).
    view *v = create_view(-1);
    if (v != nullptr)
        v->number = 1, v->drawing_id = 1004;
    failed |= add_model_entry(store, VIEW, v, 'm') < 0;
    failed |= add_model_entry(store, ESPACE, create_espace(-1), 'm') < 0;
    drawing *d = create_drawing(-1);
    if (d == nullptr)
        return -1;
    free(d->name);
    d->name = strdup("SHEET 1");
    d->number = 1;
    d->extents = {{0, 0}, {420, 297}};  // mm
    d->scale = 1;
    const int sheet = add_model_entry(store, DRAWING, d, 'd');
    const int detail = add_model_entry(store, DETAIL, create_detail(0), 'm');
    failed |= sheet < 0 || detail < 0;
    if (failed)
        return -1;
    failed |= add_text_attribute(store->gco_data, detail, 21002, "EXT_PART_REF", "SYMBOL") != 0;
    const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 50, 0};
    const int ditto = add_model_entry(store, DITTO, create_ditto(2710, detail, 1.0, placement), 'd');
    failed |= ditto < 0;
    if (!failed)
        store->gco_data[ditto].header->realm_id = 1;
    return failed ? -1 : 0;
}

int make_details_sample_store(gco_block *store)
{
    // The detail BRACKET: a line from the origin 20 mm up z and a point
    // 25 mm up; its members are used by it alone.
    const double shaft[6] = {0, 0, 0, 0, 0, 20};
    const int line = add_model_entry(store, STRING, create_string(303, shaft, 304));
    const int tip = add_model_entry(store, POINT, create_point(100, 0.0, 0.0, 25.0));
    detail *members = create_detail(0);
    if (line < 0 || tip < 0 || members == nullptr)
        return -1;
    members->ents = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
    if (members->ents == nullptr)
        return -1;
    members->ents[0] = line;
    members->ents[1] = tip;
    members->num_ents = 2;
    store->gco_data[line].header->usage = 'g';
    store->gco_data[tip].header->usage = 'g';
    const int bracket = add_model_entry(store, DETAIL, members);
    if (bracket < 0 || add_tag_attribute(store->gco_data, bracket, "BRACKET") != 0)
        return -1;
    // First a use mirrored in the XY plane at (100,0,0) mm, then a plain
    // one turned 90 degrees about z at (0,50,0) mm.
    const double mirrored[12] = {1, 0, 0, 0, 1, 0, 0, 0, -1, 100, 0, 0};
    const double turned[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 50, 0};
    int failed = add_model_entry(store, DITTO, create_ditto(2710, bracket, 1.0, mirrored)) < 0;
    failed |= add_model_entry(store, DITTO, create_ditto(2710, bracket, 1.0, turned)) < 0;
    return failed ? -1 : 0;
}
