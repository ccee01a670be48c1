// The part lists of assorted-parts dimensions.
#include "nx_write/dimensions/assortpart_lists.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/assorted_parts.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {}  // namespace

// Gathers the arcs, polylines, arrows and texts of one dimension and hands them to NX in a single
// create call. The constructor has NX initialise its four structures, the add functions append to
// the vectors, and create() binds structures to vectors just before the call. Arrows go in before
// the drawing graphics, because the arrow pass marks in `drawn` what it replaces and the graphics
// pass skips what is marked.
assortpart_lists::assortpart_lists()
{
    int status = UF_DRF_init_assortpart_arc(&arc);
    if (status != 0)
        progress_error("Error %d from UF_DRF_init_assortpart_arc\n", status);
    if ((status = UF_DRF_init_assortpart_line(&line)) != 0)
        progress_error("Error %d from UF_DRF_init_assortpart_line\n", status);
    if ((status = UF_DRF_init_assortpart_arrow(&arrow)) != 0)
        progress_error("Error %d from UF_DRF_init_assortpart_arrow\n", status);
    if ((status = UF_DRF_init_assortpart_text(&text)) != 0)
        progress_error("Error %d from UF_DRF_init_assortpart_text\n", status);
}

assortpart_lists::~assortpart_lists()
{
    free_note_text_list(&texts);
}

void assortpart_lists::add_arc(double cx, double cy, double r, double s, double e)
{
    // An infinite start would keep the loop below running for ever, and a NaN would slip through
    // both comparisons into the NX data.
    if (!std::isfinite(s) || !std::isfinite(e))
        return;
    // A start of 270 degrees with an end of 90 becomes 270 to 450, half a turn through zero.
    while (e - s < 0)
        e += 2 * QX_PI;
    // An arc from 0 to 5 pi is cut to 0 to 2 pi; equal angles stay an arc of no length.
    if (e - s > 2 * QX_PI)
        e = s + 2 * QX_PI;
    // One kind goes with five doubles; the two vectors must grow together, as num_arcs is taken
    // from the kinds alone.
    arc_kinds.push_back(1);
    arc_data.insert(arc_data.end(), {cx, cy, r, s, e});
}

void assortpart_lists::add_segment(double x1, double y1, double x2, double y2)
{
    // Each segment is a polyline of its own, so a single 1 goes with four coordinates.
    polylines.push_back(1);
    segments.insert(segments.end(), {x1, y1, x2, y2});
}

void assortpart_lists::bind()
{
    // A later push_back may move a vector's storage and leave these pointers dangling, so binding
    // has to follow the last addition.
    arc.num_arcs = (int)arc_kinds.size();
    arc.arc_kinds = arc_kinds.data();
    arc.arc_data = arc_data.data();
    line.num_lines = (int)polylines.size();
    line.num_segments = polylines.data();
    line.segments = segments.data();
    arrow.num_arrows = (int)arrow_types.size();
    arrow.arrow_types = arrow_types.data();
    arrow.arrow_data = arrow_data.data();
    // Every text counts as one line. The vector is filled before its address is taken below.
    text_lines.assign((size_t)texts.count, 1);
    text.num_texts = texts.count;
    text.num_lines = text_lines.data();
    text.origins = texts.origins;
    text.texts = texts.strings;
}

void add_assortpart_arrows(const dimension2 *d, int id, bool drawing, double u, double v, assortpart_lists &lists,
                           std::vector<bool> &drawn)
{
    for (int k = 0; k < d->nsymbols && d->term_symbols; k++) {
        const dim2_term_symbol *t = d->term_symbols[k];
        if (!t || t->visible != 'y')
            continue;
        int code = assortpart_arrow_type(t->type, t->sub_type, drawing ? 1 : 0);
        // The graphics of such a terminator stay unmarked in `drawn`, so the graphics pass can
        // still draw them.
        if (code == 0) {
            progress_warning("Warning - Dimension %d Symbol %d - processed as graphics\n", id, k);
            continue;
        }
        double a = t->angle * QX_PI / 180;
        double x = t->position.x - u, y = t->position.y - v;
        // The model variant turns a type 5 symbol half round and moves it by its length along the
        // old direction: at x 10 with angle 0 and length 3 it ends at x 13, pointing along pi.
        if (t->type == 5 && !drawing) {
            a = a < QX_PI ? a + QX_PI : a - QX_PI;
            x -= t->length * std::cos(a);
            y -= t->length * std::sin(a);
        }
        lists.arrow_types.push_back(code);
        lists.arrow_data.insert(lists.arrow_data.end(), {x, y, a});
        for (int g = 0; g < t->ngraphics && t->graphics; g++)
            if (t->graphics[g] >= 0 && t->graphics[g] < (int)drawn.size())
                drawn[(size_t)t->graphics[g]] = true;
    }
}

int assortpart_lists::create(bool aid, bool checked, tag_t *tag)
{
    bind();
    int status = aid ? UF_DRF_create_assortpart_aid(&arc, &arrow, &line, &text, tag)
                     : UF_DRF_create_assortpart_dim(&arc, &arrow, &line, &text, tag);
    if (status != 0) {
        progress_error("Error %d from UF_DRF_create_assortpart_dim\n", status);
        if (checked)
            check_uf_status("UF_DRF_create_assortpart_dim", status);
        *tag = NULL_TAG;
    }
    return status;
}

void add_assortpart_drawing_graphics(const dimension2 *d, int id, double u, double v, const std::vector<bool> &drawn,
                                     bool skip_frames, assortpart_lists &lists)
{
    for (int g = 0; g < d->ngraphics && d->graphics; g++) {
        const dim2_graphics *gr = d->graphics[g];
        // `drawn` must have an entry for each graphics of the record, as it is indexed here
        // without a range check.
        if (!gr || gr->visible != 'y' || drawn[(size_t)g] || (skip_frames && gr->type == 4))
            continue;
        const dim2_graphics_geometry &geo = gr->dim_graphics;
        if (gr->sub_type == DIM2_LINE) {
            lists.add_segment(geo.dim_line.start.x - u, geo.dim_line.start.y - v, geo.dim_line.end.x - u,
                              geo.dim_line.end.y - v);
        } else if (gr->sub_type == DIM2_ARC) {
            lists.add_arc(geo.dim_arc.origin.x - u, geo.dim_arc.origin.y - v, geo.dim_arc.radius,
                          geo.dim_arc.start_angle, geo.dim_arc.end_angle);
        } else {
            // An unknown kind marks the write as faulty, but the remaining graphics are still
            // added.
            progress_error("Error - Invalid DIM2 Graphics subtype %d dimension %d\n", gr->sub_type, id);
            set_write_error_indicator();
        }
    }
}
