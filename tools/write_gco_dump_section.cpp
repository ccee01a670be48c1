// The `section` store of write_gco_dump: a 20 x 10 x 5 box (corner at the
// origin) as a B-rep solid on drawing "SHEET 1" (420 x 297, corner at 0, 0)
// in a front view FRONT (scale 1, model origin at 100, 150), cut across at
// the height z = 2 by two section lines drawn in FRONT: "A" simple, seen
// from below in the section view SECT_A (scale 2, model origin at 300, 150),
// and "B" stepped, in SECT_B (model origin at 300, 60). Lengths are
// millimetres.
#include "tools/write_gco_dump_gdt.h"

#include "gco/records/rec_design.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/parasolid/convert/converter_sample_store.h"

#include <cstdlib>
#include <cstring>

namespace {

// A front or bottom view on the drawing; view_type 1 with its parent and
// section line (he_ids), or 0.
view *make_view(const char *name, int number, int drawing_id, const double rows[9], double scale, double ox, double oy,
                int view_type, int parent, int line)
{
    return create_view(1602, name, number, drawing_id, 0.0, 0.0, 420.0, 297.0, -100.0, 100.0, scale, scale, ox, oy,
                       rows, 0, static_cast<const uint16_t *>(nullptr), 0, static_cast<const uint16_t *>(nullptr), 0,
                       0.0, 0.0, 0.0, 1, 0, 2, 1, 0.0, 1, 0, 1, 1, 0.0, 1, 1, 1, view_type, parent, line);
}

// A section line of the kind in its view: an arrow stroke at each end,
// its symbol's angle the arrows' direction turned half way round
// (degrees), and the cut from `at` along x for `length`.
dimension2 *make_section_line(int sub_type, const double at[2], double length, double symbol_angle)
{
    dimension2 *r = static_cast<dimension2 *>(calloc(1, sizeof(dimension2)));
    if (r == nullptr)
        return nullptr;
    r->type = DIMENSION2;
    r->dim_type = 22;
    r->sub_type = sub_type;
    r->graphics = static_cast<dim2_graphics **>(calloc(3, sizeof(dim2_graphics *)));
    r->term_symbols = static_cast<dim2_term_symbol **>(calloc(2, sizeof(dim2_term_symbol *)));
    if (r->graphics == nullptr || r->term_symbols == nullptr) {
        free_dimension2(&r);
        return nullptr;
    }
    const double ends[4] = {-5, 0, length, length + 5};
    for (int g = 0; g < 3; g++) {
        dim2_graphics *gr = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
        if (gr == nullptr) {
            free_dimension2(&r);
            return nullptr;
        }
        r->graphics[r->ngraphics++] = gr;
        gr->visible = 'y';
        gr->dim_graphics.dim_line.start = {at[0] + ends[g], at[1]};
        gr->dim_graphics.dim_line.end = {at[0] + ends[g + 1], at[1]};
        if (g == 1)
            continue;
        dim2_term_symbol *ts = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
        gr->term_symbols = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
        if (ts == nullptr || gr->term_symbols == nullptr) {
            free(ts);
            free_dimension2(&r);
            return nullptr;
        }
        ts->type = 1;
        ts->visible = 'y';
        ts->length = 5;
        ts->angle = symbol_angle;
        ts->location = g == 0 ? 1 : 2;
        ts->position = g == 0 ? gr->dim_graphics.dim_line.start : gr->dim_graphics.dim_line.end;
        gr->term_symbols[0] = r->nsymbols;
        gr->nsymbols = 1;
        r->term_symbols[r->nsymbols++] = ts;
    }
    return r;
}

}  // namespace

int make_section_sample_store(gco_block *store)
{
    int failed = add_model_entry(store, DESIGN, create_design(-1), 'm') < 0;
    const double corner[3] = {0, 0, 0}, lengths[3] = {20, 10, 5};
    failed |= add_sample_box(store, corner, lengths, false) < 0;
    drawing *d = create_drawing(-1);
    if (failed || d == nullptr)
        return -1;
    free(d->name);
    d->name = strdup("SHEET 1");
    d->units = 1.0;
    d->extents.min_extent = {0, 0};
    d->extents.max_extent = {420, 297};
    const int sheet = add_model_entry(store, DRAWING, d, 'd');
    if (sheet < 0)
        return -1;
    const int sheet_id = store->gco_data[sheet].he_id;
    const double front_rows[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    const int front =
        add_model_entry(store, VIEW, make_view("FRONT", 1, sheet_id, front_rows, 1.0, 100, 150, 0, -1, -1));
    if (front < 0)
        return -1;
    // Drawn in FRONT's own space (x, z of the model), which the view pass
    // moves onto the sheet at (100 + x, 150 + z): the cut at z = 2 from
    // x = -3 to 23, the arrows along the drawing's +y (model +z), symbol
    // angle 270 degrees.
    const double at[2] = {-3, 2};
    int lines[2];
    for (int k = 0; k < 2; k++) {
        lines[k] = add_model_entry(store, DIMENSION2, make_section_line(k + 1, at, 26, 270), 'v');
        if (lines[k] < 0)
            return -1;
        store->gco_data[lines[k]].header->realm_id = 1;
    }
    // Seen from below along the arrows: X the model's x, Y its -y.
    const double below_rows[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    const int front_id = store->gco_data[front].he_id;
    failed |= add_model_entry(store, VIEW,
                              make_view("SECT_A", 2, sheet_id, below_rows, 2.0, 300, 150, 1, front_id,
                                        store->gco_data[lines[0]].he_id)) < 0;
    failed |= add_model_entry(store, VIEW,
                              make_view("SECT_B", 3, sheet_id, below_rows, 2.0, 300, 60, 1, front_id,
                                        store->gco_data[lines[1]].he_id)) < 0;
    return failed ? -1 : 0;
}
