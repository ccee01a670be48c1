// NX curves, polylines and region curves into DIMENSION2 graphics; see
// dim2_curves.h.
#include "nx_read/stroking/dim2_curves.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/orthonormalise_matrix.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/line_pcurves.h"
#include "geometry/entity_ops/plane_relations.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Graphics types: an item of the drawing itself, and one of a symbol the
// reader draws.
const int kDimensionItem = 0;
// The polyline and single-arc appenders tag their items with this type; the readers of NX curves
// and conics use the drawing type.
const int kSymbolItem = 3;

void to_frame(const dimension2 *record, const double p[3], double q[3])
{
    // Forwards to the public function, which reads text[0] unchecked, so a caller must have tested
    // dim2_has_frame first.
    dim2_frame_point(record, p, q);
}

// The store colour of the curve, 0 when NX gives no display properties.
int curve_colour(tag_t curve)
{
    // A failed query costs only the colour: the curve is still drawn, with colour 0.
    UF_OBJ_disp_props_t props{};
    if (check_uf_status("UF_OBJ_ask_display_properties", UF_OBJ_ask_display_properties(curve, &props)) != 0)
        return 0;
    return get_ug_colour_rgb(props.color);
}

int append_line(dimension2 *record, int type, const double a[2], const double b[2], int colour, int font, int density,
                double width, const char *who)
{
    // The index of the new item. Nothing has been added when it is negative, so the error return
    // has nothing to undo.
    const int g = reserve_dim2_graphics(record, 1, who);
    if (g < 0)
        return -1;
    set_dim2_line(record->graphics[g], type, a[0], a[1], b[0], b[1]);
    set_dim2_style(record->graphics[g], colour, font, density, width);
    return 0;
}

double wrap_angle(double a)
{
    // fmod keeps the sign of its first argument, so the result lies between -2 pi and 2 pi and one
    // added turn is enough to make it non-negative: -pi/2 becomes 3 pi/2.
    a = std::fmod(a, QX_TWO_PI);
    if (a < 0)
        a += QX_TWO_PI;
    // A direction a rounding error below the positive x axis is on it.
    if (QX_TWO_PI - a < 1e-12)
        a = 0.0;
    return a;
}

// Appends the arc of a conic arc record (its centre and angles in its own
// frame, model = orient . local) as an item of the annotation frame. The
// start direction is taken through the conic's frame into the annotation
// frame; an arc whose normal points away from the annotation's runs
// clockwise there, so its item starts at the far end. A full circle keeps
// its full turn (end = start + 2 pi).
int append_conic_arc(dimension2 *record, const conic *c, int colour, const char *who)
{
    // The centre goes through two frames: first orient times the stored local centre gives the
    // model point, then the annotation frame gives the drawn one. Both components of the drawn
    // centre would be off if the first step were left out for a tilted arc.
    double centre[3], q[3];
    for (int i = 0; i < 3; i++)
        centre[i] = c->orient[i][0] * c->vertex.x + c->orient[i][1] * c->vertex.y + c->orient[i][2] * c->vertex.z;
    to_frame(record, centre, q);
    // The span is taken before any wrapping. Wrapping both ends separately would turn a full
    // circle into an arc of zero length.
    double span = c->end_angle - c->start_angle;
    if (span < 0) {
        progress_info("INFO : start and end angles flipped\n");
        span = -span;
    }
    // With the angles in descending order the smaller one is the start, which matches the span
    // made positive above.
    const double a0 = std::min(c->start_angle, c->end_angle);
    double d[3], n[3], v[3], w[3];
    for (int i = 0; i < 3; i++) {
        // The unit direction from the centre to the arc's start, in model coordinates; n is the
        // third column of orient, the arc's normal.
        d[i] = c->orient[i][0] * std::cos(a0) + c->orient[i][1] * std::sin(a0);
        n[i] = c->orient[i][2];
    }
    to_frame(record, d, v);
    to_frame(record, n, w);
    double start = wrap_angle(std::atan2(v[1], v[0]));
    // Only the sign of the normal's third component matters. Example: a local arc from 30 to 90
    // degrees with X along the annotation's X, seen from behind, starts at 330 degrees; 330 - 60
    // gives 270, so the item runs from 270 to 330.
    if (w[2] < 0)
        start = wrap_angle(start - span);
    progress_debug("INFO : (igra=%d) arc from %f to %f (span %f) in the annotation frame\n", record->ngraphics, start,
                   start + span, span);
    const int g = reserve_dim2_graphics(record, 1, who);
    if (g < 0)
        return -1;
    // The end may pass 2 pi, because only the start is wrapped: a start of 350 degrees with a span
    // of 20 is stored as 350 to 370. The radius needs no conversion, since a change of frame keeps
    // lengths.
    set_dim2_arc(record->graphics[g], kDimensionItem, q[0], q[1], c->hmajor, start, start + span);
    set_dim2_style(record->graphics[g], colour, 1, 1, -1.0);
    return 0;
}

// The style of what the record already holds (polyline and symbol items).
void record_style(const dimension2 *record, int *colour, int *font, int *density, double *width)
{
    *colour = 0, *font = 1, *density = 1, *width = -1.0;
    // The first item decides for the whole record, even if later items differ. A first sub-text
    // supplies colour and density only; font and width then keep the defaults set above.
    if (record->ngraphics > 0 && record->graphics && record->graphics[0]) {
        const dim2_graphics *g = record->graphics[0];
        *colour = g->colour, *font = g->line_font, *density = g->line_density, *width = g->line_width;
    } else if (dim2_has_frame(record) && record->text[0]->nstxt > 0 && record->text[0]->stxt &&
               record->text[0]->stxt[0]) {
        *colour = record->text[0]->stxt[0]->params.colour;
        *density = record->text[0]->stxt[0]->params.text_density;
    }
}

}  // namespace

bool dim2_has_frame(const dimension2 *record)
{
    return record && record->ntext > 0 && record->text && record->text[0];
}

void dim2_frame_point(const dimension2 *record, const double p[3], double q[3])
{
    // The index order o[j][i] applies the transpose. No origin is subtracted, so text origin and
    // items share the same zero. Example: with columns X = (0,1,0), Y = (0,0,1) and normal
    // (1,0,0), the point (5,2,3) becomes (2,3,5): drawn at (2,3), with 5 as the height along the
    // normal.
    const double(*o)[3] = record->text[0]->orient;
    for (int i = 0; i < 3; i++)
        q[i] = o[0][i] * p[0] + o[1][i] * p[1] + o[2][i] * p[2];
}

int add_conic_arc_to_dim2(dimension2 *record, const conic *arc, int colour)
{
    return append_conic_arc(record, arc, colour, "arc");
}

int add_curve_to_dim2(dimension2 *record, tag_t curve, int nx_type, int)
{
    if (!dim2_has_frame(record)) {
        progress_error("ERROR: Can't add line to dim2 - no text (orient)\n");
        return -1;
    }
    // Each reader repeats the frame check, as it can also be called directly. Other curve types
    // return 0, so a caller cannot tell from the result whether an item was added.
    switch (nx_type) {
    case UF_line_type:
        return add_line_to_dim2(curve, record);
    case UF_circle_type:
        return add_arc_to_dim2(curve, record);
    case UF_spline_type:
        return add_spline_to_dim2(curve, record);
    default:
        return 0;
    }
}

int add_line_to_dim2(tag_t line, dimension2 *record)
{
    if (!dim2_has_frame(record)) {
        progress_error("ERROR: Can't add line to dim2 - no text (orient)\n");
        return -1;
    }
    // The colour is optional but the geometry is not: failed display properties leave 0 here,
    // while failed line data below ends the call.
    int colour = 0;
    UF_OBJ_disp_props_t props{};
    if (check_uf_status("UF_OBJ_ask_display_properties", UF_OBJ_ask_display_properties(line, &props)) == 0) {
        colour = get_ug_colour_rgb(props.color);
        progress_debug("INFO : custom line data - colour %d, RGB colour %d)\n", props.color, colour);
    }
    UF_CURVE_line_t data;
    if (check_uf_status("UF_CURVE_ask_line_data", UF_CURVE_ask_line_data(line, &data)) != 0)
        return -1;
    // Scaling comes before the change of frame. As that change is linear, with no offset, the
    // scaled end points land in the same units as the rest of the record.
    const double f = unit_conversion_factor();
    double a[3], b[3], qa[3], qb[3];
    for (int i = 0; i < 3; i++) {
        a[i] = data.start_point[i] * f;
        b[i] = data.end_point[i] * f;
    }
    to_frame(record, a, qa);
    to_frame(record, b, qb);
    return append_line(record, kDimensionItem, qa, qb, colour, 1, 1, -1.0, "line");
}

int add_arc_to_dim2(tag_t arc, dimension2 *record)
{
    if (!dim2_has_frame(record)) {
        progress_error("ERROR: Can't add arc to dim2 - no text (orient)\n");
        return -1;
    }
    const int colour = curve_colour(arc);
    UF_CURVE_arc_t data;
    if (check_uf_status("UF_CURVE_ask_arc_data", UF_CURVE_ask_arc_data(arc, &data)) != 0)
        return -1;
    // The arc's angles and centre are handed on together with this matrix, so an arc whose matrix
    // cannot be read is given up with -1 before anything is allocated.
    double matrix[9];
    if (check_uf_status("UF_CSYS_ask_matrix_values", UF_CSYS_ask_matrix_values(data.matrix_tag, matrix)) != 0)
        return -1;
    const double f = unit_conversion_factor();
    // Centre and radius take the same factor; the angles have no length unit and stay as they are.
    for (int i = 0; i < 3; i++)
        data.arc_center[i] *= f;
    conic *c = nullptr;
    if (create_arc_conic(data.start_angle, data.end_angle, data.arc_center, data.radius * f, matrix, &c) != 0)
        return -1;
    const int result = append_conic_arc(record, c, colour, "arc");
    // The conic is only an intermediate: the item holds copies of its numbers. It is freed whether
    // or not the append succeeded, which is why the result is kept first.
    free_conic(&c);
    return result;
}

int add_spline_to_dim2(tag_t spline, dimension2 *record)
{
    if (!dim2_has_frame(record)) {
        progress_error("ERROR: Can't add graphics to dim2 - no text (orient)\n");
        return -1;
    }
    const int colour = curve_colour(spline);
    UF_CURVE_spline_t data;
    if (check_uf_status("UF_CURVE_ask_spline_data", UF_CURVE_ask_spline_data(spline, &data)) != 0) {
        progress_error("ERROR: asking UG spline data \n");
        return -1;
    }
    // This runs before the poles are scaled or converted. A refused spline still has to give back
    // both arrays NX allocated.
    if (refuse_weights_past_model("curve", spline, data.poles ? &data.poles[0][0] : nullptr, data.num_poles) != 0) {
        UF_free(data.knots);
        UF_free(data.poles);
        return -1;
    }
    const double f = unit_conversion_factor();
    // Only the first three components of a pole are lengths; the weight in the fourth must keep
    // its value.
    for (int i = 0; i < data.num_poles; i++)
        for (int k = 0; k < 3; k++)
            data.poles[i][k] *= f;
    pcurve *pc = nullptr;
    const int made = normalise_rational_poles(data.num_poles, data.order, data.start_param, data.end_param, data.knots,
                                              &data.poles[0][0], &pc);
    // NX's arrays are released before the outcome is tested, so the failure return below has only
    // the converted curve to think about.
    UF_free(data.knots);
    UF_free(data.poles);
    if (made != 0 || !pc) {
        progress_error("ERROR: calling dr_ug_bcurve for spline tag %d\n", (int)spline);
        return -1;
    }
    // 0.01 mm in the model's units.
    double tol = 0.01 / effective_units_factor(translator_options.units_factor);
    string *line = nullptr;
    int result = simplify_string_to_line(pc, tol, &line);
    if (result != 0 || !line) {
        // The second try has ten times the tolerance, and tol keeps that wider value for the arc
        // fit further down.
        tol *= 10.0;
        result = simplify_string_to_line(pc, tol, &line);
    }
    if (result == 0 && line) {
        // Once a line is found the pcurve has no more use. From here on, only the string has to be
        // freed before returning.
        free_pcurve(&pc);
        if (line->nsections > 1) {
            progress_info("INFO : multiple line segments in converted pcurve\n");
            progress_info("     : - only first segment currently processed\n");
        }
        int status = 0;
        // A first section with other than two points draws nothing but still gives status 0, as
        // does a string without sections.
        if (line->nsections > 0 && line->sections[0].npoints != 2) {
            progress_info("INFO : numlocs in lineseg[0] = %d !!\n", line->sections[0].npoints);
        } else if (line->nsections > 0) {
            double qa[3], qb[3];
            to_frame(record, line->sections[0].points, qa);
            // Points are three doubles each, so the second one begins at offset 3.
            to_frame(record, line->sections[0].points + 3, qb);
            status = append_line(record, kDimensionItem, qa, qb, colour, 1, 1, -1.0, "spline");
        }
        free_string(&line);
        return status;
    }
    conic *arc = nullptr;
    // Reached only after both line attempts, so the arc is always fitted with the widened
    // tolerance. A line is thereby preferred to an arc of very large radius.
    result = convert_pcurve_to_arc(pc, tol, &arc);
    free_pcurve(&pc);
    if (result != 0 || !arc) {
        progress_info("INFO : pcurve can not be approxinmated to a line or arc - missing graphics\n");
        return -1;
    }
    const int status = append_conic_arc(record, arc, colour, "spline");
    free_conic(&arc);
    return status;
}

// The work runs in three stages: find and test the plane, build the record in it and draw the
// curves, then add the store entry. The store's entry is left to the end, so a failure before that
// needs only the record and plane freed.
int orient_dim2_graphics(tag_t region, gco_data *curves, int count, dimension2 **record_out, gco_block *store)
{
    // The plane: through the first curve's start and the middles of two
    // curves; every further middle must lie in it.
    const double params[3] = {0.0, 0.5, 1.0};
    double p0[3] = {0, 0, 0};
    plane *ref = nullptr;
    bool planar = true;
    double mid_prev[3] = {0, 0, 0};
    bool have_prev = false;
    const double tol = 0.01 / effective_units_factor(translator_options.units_factor);
    for (int i = 0; i < count && planar; i++) {
        double pts[9];
        // A curve that cannot be evaluated takes no part in the plane test; it may still be drawn
        // later from its NX tag.
        if (eval_gco_curve(curves, i, 3, params, 1, pts) != 0)
            continue;
        if (i == 0)
            for (int k = 0; k < 3; k++)
                p0[k] = pts[k];
        const double *mid = pts + 3;
        // Until a plane exists, each curve is tried together with its successor. If the three
        // points give none, the next round tries again with the same p0.
        if (ref == nullptr && i + 1 < count) {
            double next[9];
            if (eval_gco_curve(curves, i + 1, 3, params, 1, next) == 0 &&
                create_3pt_plane(p0, mid, next + 3, &ref) == 0 && ref) {
                for (int k = 0; k < 3; k++)
                    mid_prev[k] = next[3 + k];
                have_prev = true;
                i++;  // the second curve of the plane is in it
                continue;
            }
        } else if (ref != nullptr && have_prev) {
            plane *trial = nullptr;
            // A second plane is laid through p0, this middle and the previous one, and compared
            // with the reference. Consecutive middles are used, so the reference must already
            // contain mid_prev.
            if (create_3pt_plane(p0, mid, mid_prev, &trial) == 0 && trial) {
                if (check_planes_coincident(ref, trial, tol) == 0)
                    planar = false;
                free_plane(&trial);
            }
        }
        for (int k = 0; k < 3; k++)
            mid_prev[k] = mid[k];
        have_prev = true;
    }
    // The same exit serves a single curve, which has no successor to make a plane with.
    // *record_out is not written here, so the caller has to set it beforehand.
    if (!ref || !planar) {
        free_plane(&ref);
        return 0;
    }
    dimension2 *record = create_dimension2(1);
    if (!record) {
        free_plane(&ref);
        return -1;
    }
    record->dim_type = DIM2_KIND_PATTERN;
    record->sub_type = (translator_options.read_pmi == 1 || translator_options.read_pmi == 3) ? 99 : 0;
    // The cross product of the plane's u and v directions, giving a right-handed frame with the
    // normal third.
    double z[3] = {ref->uvec[1] * ref->vvec[2] - ref->uvec[2] * ref->vvec[1],
                   ref->uvec[2] * ref->vvec[0] - ref->uvec[0] * ref->vvec[2],
                   ref->uvec[0] * ref->vvec[1] - ref->uvec[1] * ref->vvec[0]};
    dr_ug_dim2_origin((int)region, record);
    // The frame matrix is written into the first text block below, so a record still without one
    // is dropped here.
    if (!dim2_has_frame(record)) {
        free_dimension2(&record);
        free_plane(&ref);
        return -1;
    }
    double R[9];
    for (int r = 0; r < 3; r++) {
        // Row-major storage with u, v and the normal as columns, the layout dim2_frame_point
        // expects of orient.
        R[3 * r + 0] = ref->uvec[r];
        R[3 * r + 1] = ref->vvec[r];
        R[3 * r + 2] = z[r];
    }
    orthonormalise_matrix(R);
    Gco_char_block2 *t = record->text[0];
    progress_debug("INFO : Orient\n");
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++)
            t->orient[r][c] = R[3 * r + c];
        progress_debug("%f %f %f\n", R[3 * r], R[3 * r + 1], R[3 * r + 2]);
    }
    progress_debug("INFO : Abs Org (%f %f %f)\n", ref->org[0], ref->org[1], ref->org[2]);
    // This must follow the writing of orient, because to_frame reads it from the same text block.
    // The plane is freed only after its origin has been used.
    to_frame(record, ref->org, t->origin);
    progress_debug("INFO : Org  inv_orient(%f %f %f)\n", t->origin[0], t->origin[1], t->origin[2]);
    free_plane(&ref);
    for (int i = 0; i < count; i++) {
        const tag_t tag = (tag_t)curves[i].he_id;
        if (tag == NULL_TAG)
            continue;
        int type = 0, subtype = 0;
        // If NX cannot tell the type, it stays 0 and the curve is passed over as an unsupported
        // kind.
        check_uf_status("UF_OBJ_ask_type_and_subtype ", UF_OBJ_ask_type_and_subtype(tag, &type, &subtype));
        progress_debug("INFO :  curve %d Tag %d (type %d, stype %d)\n", i, (int)tag, type, subtype);
        // The result is not looked at: a curve that gives no item does not stop the remaining
        // ones.
        add_curve_to_dim2(record, tag, type, subtype);
    }
    // The layer is the region's, else that of the store's last entry, else 0. It has to be found
    // before the new entry is added, since the fallback looks at num_ents - 1.
    int layer = 0;
    UF_OBJ_disp_props_t props{};
    if (check_uf_status("UF_OBJ_ask_display_properties", UF_OBJ_ask_display_properties(region, &props)) == 0)
        layer = props.layer;
    else if (store->num_ents > 0 && store->gco_data[store->num_ents - 1].header)
        layer = store->gco_data[store->num_ents - 1].header->layer_number;
    const int id = add_gco_entry(store);
    entity_header *header = id >= 0 ? create_entity_header(HEADER_FIELDS, 37, layer, 'm', 'y', 'y', 'n') : nullptr;
    if (!header) {
        // Setting the count back to id takes the half-made entry out of the store again.
        if (id >= 0)
            store->num_ents = id;
        free_dimension2(&record);
        return -1;
    }
    store->gco_data[id].he_id = (int32_t)region;
    store->gco_data[id].header = header;
    // From here the store's entry holds the record; *record_out is a second pointer to the same
    // object, not a copy.
    store->gco_data[id].entity = record;
    *record_out = record;
    return 0;
}

int add_polyline_to_dim2(dimension2 *record, const double *points, int npoints)
{
    if (!record || !points || npoints < 2)
        return 0;
    int colour, font, density;
    double width;
    // The style is read before space is reserved. In an empty record the reserved item would
    // itself become graphics[0], and its unset style would be picked up instead of the sub-text's.
    record_style(record, &colour, &font, &density, &width);
    // All items are reserved in one call, so a failure cannot leave part of the polyline behind.
    const int g = reserve_dim2_graphics(record, npoints - 1, "polyline");
    if (g < 0)
        return -1;
    for (int k = 0; k + 1 < npoints; k++) {
        dim2_graphics *item = record->graphics[g + k];
        // Item k joins points k and k + 1. Four points give three items, the last reading x and y
        // at offsets 6, 7 and 9, 10. The coordinates are already in the annotation frame; no
        // conversion is made.
        set_dim2_line(item, kSymbolItem, points[3 * k], points[3 * k + 1], points[3 * k + 3], points[3 * k + 4]);
        set_dim2_style(item, colour, font, density, width);
    }
    return 0;
}

int append_dim2_graphics_item(dimension2 *record, const double centre[2], double radius, double start_angle,
                              double end_angle)
{
    if (!record || !centre)
        return 0;
    int colour, font, density;
    double width;
    record_style(record, &colour, &font, &density, &width);
    // As with the polyline, the style has to be fetched before this call.
    const int g = reserve_dim2_graphics(record, 1, "arc");
    if (g < 0)
        return -1;
    // Centre, radius and angles are stored as given, without unit conversion or wrapping of the
    // angles.
    set_dim2_arc(record->graphics[g], kSymbolItem, centre[0], centre[1], radius, start_angle, end_angle);
    set_dim2_style(record->graphics[g], colour, font, density, width);
    return 0;
}
