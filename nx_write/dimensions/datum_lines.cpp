// Anchor lines of angular point-associative dimensions.
#include "nx_write/dimensions/datum_lines.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_write/dimensions/datum_point_builders.h"
#include "nx_write/dimensions/datum_point_procedure.h"
#include "nx_write/dimensions/drawing_view_map.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"

namespace {

// Each line starts at its foot and runs a tenth of the way on.
const double FOOT_WEIGHT = 0.9, FAR_WEIGHT = 0.1;

// The two ends of one anchor line on its way to NX. datum_segments fills them in drawing
// coordinates; create_datum_lines then maps both in place to the model, while
// create_datum_lines_in_drawing uses them as they are. Either way each segment becomes one NX line
// and one entry in the caller's drafting objects.
struct datum_segment {
    double from[3], to[3];
};

void short_segment(const dim2_point2 &foot, const dim2_point2 &toward, datum_segment *s)
{
    s->from[0] = foot.x, s->from[1] = foot.y, s->from[2] = 0;
    // A foot at x 10 heading for x 30 ends at 0.9 * 10 + 0.1 * 30 = 12. The line keeps its
    // direction, which is what fixes the angle; a foot equal to its target gives a line of no
    // length.
    s->to[0] = FOOT_WEIGHT * foot.x + FAR_WEIGHT * toward.x;
    s->to[1] = FOOT_WEIGHT * foot.y + FAR_WEIGHT * toward.y;
    s->to[2] = 0;
}

// The record's datum lines in drawing coordinates (at most
// DATUM_OBJECTS_MAX) and, with views, the store VIEW that holds the first
// foot. The count, or -1 after the reason.
int datum_segments(const gco_data *entries, const dimension2 *d, const int *views, int nviews, int extension_count,
                   datum_segment *segments, int *view_id)
{
    *view_id = -1;
    int n = 0;
    // Exactly two extension lines serve as datums themselves; for any other count the lines are
    // built from the arc's centre towards the two arrows.
    if (extension_count == 2) {
        // The limit protects the caller's array, which holds DATUM_OBJECTS_MAX segments.
        for (int g = 0; g < d->ngraphics && d->graphics && n < DATUM_OBJECTS_MAX; g++) {
            const dim2_graphics *gr = d->graphics[g];
            if (!gr || gr->type != 1 || gr->sub_type != DIM2_LINE)
                continue;
            const dim2_line &l = gr->dim_graphics.dim_line;
            // One view serves all the segments. Later lines are tried only while no earlier start
            // has been found in a view.
            if (views && *view_id < 0) {
                int slot = find_view_by_extents(entries, views, nviews, l.start.x, l.start.y);
                *view_id = slot >= 0 ? views[slot] : -1;
            }
            short_segment(l.start, l.end, &segments[n++]);
        }
        // This also catches a record without any matching line; without views that case returns a
        // count of 0 instead.
        if (views && *view_id < 0) {
            progress_debug("<DIM_INFO> - Unable to find view for extension line ends\n");
            return -1;
        }
        return n;
    }
    const dim2_term_symbol *arrows[2] = {nullptr, nullptr};
    int narrows = 0;
    for (int k = 0; k < d->nsymbols && d->term_symbols; k++)
        if (d->term_symbols[k] && d->term_symbols[k]->type == 1) {
            // Only two are stored, but all are counted, so that a record with three arrows is
            // turned down below rather than cut to its first two.
            if (narrows < 2)
                arrows[narrows] = d->term_symbols[k];
            narrows++;
        }
    if (narrows != 2) {
        progress_debug("<DIM_INFO> - Unable to find two dimension arrows for datum line creation\n");
        return -1;
    }
    if (views) {
        // The second arrow is asked only when the first lies in no known view.
        for (int k = 0; k < 2 && *view_id < 0; k++) {
            int slot = find_view_by_extents(entries, views, nviews, arrows[k]->position.x, arrows[k]->position.y);
            *view_id = slot >= 0 ? views[slot] : -1;
        }
        if (*view_id < 0) {
            progress_debug("<DIM_INFO> - Unable to find view for arrow position\n");
            return -1;
        }
    }
    const dim2_graphics *arc = nullptr;
    // The first arc of type 0 supplies the centre, the vertex from which both datum lines start.
    for (int g = 0; g < d->ngraphics && d->graphics && !arc; g++)
        if (d->graphics[g] && d->graphics[g]->type == 0 && d->graphics[g]->sub_type == DIM2_ARC)
            arc = d->graphics[g];
    if (!arc) {
        progress_debug("<DIM_INFO> - Unable to find arc origin for datum line creation\n");
        return -1;
    }
    for (int k = 0; k < 2; k++)
        short_segment(arc->dim_graphics.dim_arc.origin, arrows[k]->position, &segments[n++]);
    return n;
}

void line_object(tag_t line, tag_t view, UF_DRF_object_t &o)
{
    o.object_tag = line;
    // The same association type and modifier that check_datum_objects gives its points.
    o.object_assoc_type = 1;
    o.object_assoc_modifier = 1;
    o.object_view_tag = view;
}

}  // namespace

// Makes the line in model display and then goes back to the drawing. When only the way back fails,
// the status is an error although *made holds a valid line, so a caller has to look at both.
int create_model_anchor_line_ug(const gco_data *entries, int drawing_id, const double a[3], const double b[3],
                                int index, const char *routine, tag_t *made)
{
    *made = NULL_TAG;
    check_uf_status("UF_DRAW_set_display_state to model", UF_DRAW_set_display_state(1));
    UF_CURVE_line_t line;
    for (int k = 0; k < 3; k++)
        line.start_point[k] = a[k], line.end_point[k] = b[k];
    int status = UF_CURVE_create_line(&line, made);
    check_uf_status("UF_CURVE_create_line", status);
    if (status != 0 || *made == NULL_TAG) {
        *made = NULL_TAG;
        progress_debug("<DIM_INFO> - Error - Unable to create datum line\n");
        return -1;
    }
    finish_anchor_object_ug(*made);
    progress_debug("<DIAGS> - Datum Line %d created (tag %d)\n", index, (int)*made);
    return return_to_drawing(entries, drawing_id, routine);
}

int create_datum_lines(gco_data *entries, int drawing_id, const dimension2 *d, const int *views, int nviews,
                       int extension_count, UF_DRF_object_t *objects, int *n)
{
    tag_t sheet_view = NULL_TAG;
    // Needed by both variants, so it comes before the choice; the sheet view it yields is used
    // only by the drawing variant.
    if (open_datum_builder_ug(entries, drawing_id, &sheet_view) != 0)
        return -1;
    // Without member views there is no mapping to the model, and the lines are made on the drawing
    // itself.
    if (!views || nviews <= 0)
        return create_datum_lines_in_drawing(sheet_view, d, extension_count, objects, n);
    datum_segment segments[DATUM_OBJECTS_MAX];
    int view_id = -1;
    int count = datum_segments(entries, d, views, nviews, extension_count, segments, &view_id);
    if (count < 0)
        return -1;
    int status = 0;
    // *n is not reset: new lines go behind the objects already there, and the two together stay
    // within DATUM_OBJECTS_MAX.
    for (int k = 0; k < count && *n < DATUM_OBJECTS_MAX; k++) {
        // A count of 0 or more with views means that a view was found, so view_id is a valid index
        // here.
        map_drawing_point_to_model(entries, view_id, segments[k].from);
        map_drawing_point_to_model(entries, view_id, segments[k].to);
        tag_t made = NULL_TAG;
        status = create_model_anchor_line_ug(entries, drawing_id, segments[k].from, segments[k].to, k,
                                             "create_datum_lines", &made);
        // A line that exists is used even if the return to the drawing failed; the status handed
        // back is that of the last line.
        if (made == NULL_TAG)
            return -1;
        line_object(made, (tag_t)entries[view_id].tg_id, objects[*n]);
        (*n)++;
    }
    return status;
}

int create_datum_lines_in_drawing(tag_t sheet_view, const dimension2 *d, int extension_count, UF_DRF_object_t *objects,
                                  int *n)
{
    datum_segment segments[DATUM_OBJECTS_MAX];
    int view_id = -1;
    // With null views the search for a view is skipped, so the null entries are never read.
    int count = datum_segments(nullptr, d, nullptr, 0, extension_count, segments, &view_id);
    if (count < 0)
        return -1;
    int status = 0;
    for (int k = 0; k < count && *n < DATUM_OBJECTS_MAX; k++) {
        UF_CURVE_line_t line;
        for (int j = 0; j < 3; j++)
            line.start_point[j] = segments[k].from[j], line.end_point[j] = segments[k].to[j];
        tag_t made = NULL_TAG;
        status = UF_CURVE_create_line(&line, &made);
        check_uf_status("UF_CURVE_create_line", status);
        // Lines made before the failure stay in `objects` and remain counted in *n.
        if (status != 0 || made == NULL_TAG) {
            progress_debug("<DIM_INFO> - Error - Unable to create datum line\n");
            return -1;
        }
        finish_anchor_object_ug(made);
        progress_debug("<DIAGS> - Datum Line %d created (tag %d)\n", k, (int)made);
        // The line lies on the sheet and not in a member view, so it is tied to the drawing's own
        // view.
        line_object(made, sheet_view, objects[*n]);
        (*n)++;
    }
    return status;
}
