// The conic writer, for CONIC entities and for conics that are part of
// other geometry, with one set of angle and parameter formulas for both.
#include "catia4_write/entities/conic_writer.h"

#include "catia4_write/elements/conic_elements.h"
#include "catia4_write/elements/display_settings.h"
#include "catia4_write/entities/curve_writer.h"
#include "catia4_write/elements/geometry_services.h"
#include "catia4_write/entities/point_writers.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Whole turns taken off an arc's or ellipse's start angle.
double turns_of(double s)
{
    // A start of 5 pi is 2.5 turns, so 2 are taken off and pi remains; exactly one turn is left as
    // it is.
    if (s > 2.0 * QX_PI)
        return std::floor(s / (2.0 * QX_PI));
    // Rounds away from zero, so the start comes up to zero or above: -pi/2 gives
    // trunc(-1.24999999) = -1 and becomes 3 pi/2, while -2 pi gives -1 and becomes 0. A start less
    // than about 1e-8 of a turn below zero stays put.
    if (s < 0.0)
        return std::trunc(s / (2.0 * QX_PI) - 0.99999999);
    return 0.0;
}

// Gives the hyperbolic parameter u with sinh(u) = tan(angle): 0 for 0, about 0.8814 for pi/4. The
// angle must stay inside a quarter turn either way, where the tangent is finite.
double asinh_of_tan(double angle)
{
    double t = std::tan(angle);
    return std::log(t + std::sqrt(t * t + 1.0));
}

// The pending curve portions follow the conic's angles: by the turns taken
// off, and by a quarter turn for an ellipse turned onto its larger axis.
void shift_portions(cat_write_state *ws, double shift)
{
    if (!ws->crv_vis_list || shift == 0.0)
        return;
    // The list is raw bytes in entries of 32, with the start and end parameters as two doubles
    // from byte 16. They go through memcpy because the buffer need not be aligned for doubles.
    for (int at = 0; at + 32 <= ws->crv_vis_size; at += 32) {
        double r[2];
        memcpy(r, ws->crv_vis_list + at + 16, 16);
        // A pair with both ends at zero is treated as holding no range and is left alone, since
        // shifting it would make it look like one.
        if (std::fabs(r[0]) > 1e-6 || std::fabs(r[1]) > 1e-6) {
            r[0] -= shift;
            r[1] -= shift;
        }
        memcpy(ws->crv_vis_list + at + 16, r, 16);
    }
}

// The element routine of the conic's kind: 0, or its ier; -1 for another
// kind (nothing written).
int create_conic(cat_write_state *ws, int *model, const conic *c, int ids[2])
{
    cat_conic_args a;
    make_cat_conic_args(c, &a);
    int ier = 0;
    switch (c->type) {
    case 'a':
        cat_create_arc(ws, model, a.axes, a.centre, &a.major, &a.start, &a.end, ids, &ier);
        return ier;
    case 'e':
        cat_create_ellipse(ws, model, a.axes, a.centre, &a.major, &a.minor, &a.theta_deg, &a.start, &a.end, ids, &ier);
        return ier;
    case 'p':
        cat_create_parabola(ws, model, a.axes, a.centre, &a.major, &a.theta_deg, &a.start, &a.end, ids, &ier);
        return ier;
    case 'h':
        cat_create_hyperbola(ws, model, a.axes, a.centre, &a.major, &a.asymptote_deg, &a.theta_deg, &a.start, &a.end,
                             ids, &ier);
        return ier;
    // write_kind hands this -1 on to its caller, while wr_gen_conic_catia turns it into 0.
    default:
        return -1;
    }
}

// Tests the vertex as stored, before the orientation is applied to it; the extent of the curve is
// not looked at.
bool on_invalid_plane(const cat_write_state *ws, const conic *c)
{
    return std::fabs(c->vertex.x) > ws->model_dim || std::fabs(c->vertex.y) > ws->model_dim ||
           std::fabs(c->vertex.z) > ws->model_dim;
}

// A conic outside the model space as a curve: 0 or the curve writer's
// code, 1 when it cannot be converted.
int write_as_pcurve(cat_write_state *ws, int *model, const conic *c, bool adjust, int ids[2])
{
    progress_warning("Warn: Found conic on invalid plane converting to pcurve\n");
    pcurve *pc = nullptr;
    // Within the model's curve tolerance; a miss is said and counted.
    if (convert_conic_to_pcurve_npts(c, 11, 1e-5 * ws->model_dim, &pc) != 0 || !pc) {
        progress_error("Error failed to convert conic to pcurve\n");
        return 1;
    }
    if (ws->opts.debug_level == 20) {
        print_conic(c);
        print_pcurve(pc);
    }
    // The portions hold conic parameters, so they must be changed to those of the new curve before
    // that curve is written.
    if (adjust)
        adjust_crv_vis_to_pcurve(ws, c, pc);
    int status = wr_pcurve_catia(ws, model, pc, 0, ids);
    // The converted curve belongs to this function and is released whether or not the writing
    // succeeded.
    free_pcurve(&pc);
    return status;
}

// One kind of a CONIC entity: layer, the portions moved with the angles,
// the element routine, no-show.
int write_kind(cat_write_state *ws, int *model, gco_data *entry, int *element, const char *warning)
{
    const conic *c = static_cast<const conic *>(entry->entity);
    int ier = 0, layer = entry->header->layer_number;
    cat_conic_args a;
    make_cat_conic_args(c, &a);
    // create_conic works out the same arguments again from the same conic, so the portions and the
    // element's angles move by the same amount. This changes the pending list in place, so it must
    // happen once per conic.
    shift_portions(ws, a.turn_shift);
    set_cat_layer(ws, model, &layer, &ier);
    // Two slots, as the element routines take an array of two ids; the first alone goes back to
    // the caller.
    int ids[2] = {*element, 0};
    int status = create_conic(ws, model, c, ids);
    *element = ids[0];
    if (status == 0)
        status = hide_entity_element_catia(ws, model, entry, element, warning);
    return status;
}
}  // namespace

// Start and end leave here in degrees for arcs and ellipses, but as plain curve parameters for
// parabolas and hyperbolas. turn_shift is in radians, as the pending portions are, and is zero for
// the last two kinds.
void make_cat_conic_args(const conic *c, cat_conic_args *a)
{
    memset(a, 0, sizeof *a);
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    for (int i = 0; i < 3; ++i) {
        // The vertex is given in the conic's own frame, so each model coordinate is one row of the
        // orientation times the vertex.
        a->centre[i] = c->orient[i][0] * v[0] + c->orient[i][1] * v[1] + c->orient[i][2] * v[2];
        // Each row holds one coordinate of the origin, the first axis direction and the second
        // axis direction, in that order.
        a->axes[3 * i] = a->centre[i];
        a->axes[3 * i + 1] = c->orient[i][0];
        a->axes[3 * i + 2] = c->orient[i][1];
    }
    a->major = c->hmajor;
    a->minor = c->hminor;
    a->theta_deg = c->theta * QX_DEGREES_PER_RADIAN;
    if (c->type == 'a' || c->type == 'e') {
        double k = turns_of(c->start_angle);
        // Both ends lose the turns of the start, which keeps the sweep: -90 to 90 becomes 270 to
        // 450, so the end may pass 360.
        a->start = c->start_angle * QX_DEGREES_PER_RADIAN - 360.0 * k;
        a->end = c->end_angle * QX_DEGREES_PER_RADIAN - 360.0 * k;
        a->turn_shift = 2.0 * QX_PI * k;
        if (c->type == 'e' && c->hminor > c->hmajor) {
            // The same ellipse about its larger half-axis: a quarter turn
            // further round, its parameter a quarter turn back.
            a->major = c->hminor;
            // With half-axes 2 and 5, theta 0 and a range of 90 to 180, the result is 5 and 2,
            // theta 90 and a range of 0 to 90. A start below 90 comes out negative, as whole turns
            // are not taken off again.
            a->minor = c->hmajor;
            a->theta_deg += 90.0;
            a->start -= 90.0;
            a->end -= 90.0;
            a->turn_shift += QX_PI / 2.0;
        }
    } else if (c->type == 'p') {
        // The parameter runs the other way, so the ends change places as well as sign, and start
        // stays below end: 0 to 4 with hmajor 2 gives -2 to 0. hmajor must not be zero.
        a->start = -c->end_angle / c->hmajor;
        a->end = -c->start_angle / c->hmajor;
    } else if (c->type == 'h') {
        // The angle between the first axis and an asymptote; equal half-axes give 45 degrees.
        a->asymptote_deg = std::atan(c->hminor / c->hmajor) * QX_DEGREES_PER_RADIAN;
        a->start = asinh_of_tan(c->start_angle);
        a->end = asinh_of_tan(c->end_angle);
    }
}

// Replaces the conic parameters in each pending portion by those of the nearest points on the
// converted curve. Portions without a range, or whose points cannot be evaluated, are left as they
// were.
void adjust_crv_vis_to_pcurve(cat_write_state *ws, const conic *c, pcurve *pc)
{
    if (!ws->crv_vis_list || ws->crv_vis_size < 32)
        return;
    bool debug = ws->opts.debug_level == 20;
    int closed = 0;
    double range[2] = {0, 0};
    check_pcurve_closed(pc, &closed, range);
    for (int at = 0; at + 32 <= ws->crv_vis_size; at += 32) {
        double r[2];
        memcpy(r, ws->crv_vis_list + at + 16, 16);
        if (std::fabs(r[0]) <= 1e-6 && std::fabs(r[1]) <= 1e-6)
            continue;
        double points[6], nearest[3], further = 0.0;
        // One call evaluates both ends: the start point lands in points[0] to [2] and the end
        // point in [3] to [5].
        if (eval_conic(c, 2, r, 0, points) != 0)
            continue;
        double t = r[0];
        // The two ends are handled apart; one that cannot be projected keeps its conic parameter
        // while the other is still replaced.
        if (project_point_to_pcurve(pc, points, nearest, &t, &further) == 0) {
            if (debug)
                progress_info("Adjusting trim start from %g to %g\n", r[0], t);
            r[0] = t;
        } else if (debug) {
            progress_info("Debug: Failed to project conic start point to pcurve\n");
        }
        t = r[1];
        if (project_point_to_pcurve(pc, points + 3, nearest, &t, &further) == 0) {
            if (debug)
                progress_info("Adjusting trim end from %g to %g\n", r[1], t);
            // On a closed curve the first and last points coincide, so the end of a full portion
            // may project to the start of the range. With a range of 0 to 1, an end found at 0
            // becomes 1, which keeps the portion from shrinking to nothing.
            if (closed && std::fabs(t - range[0]) <= 1e-6) {
                if (debug)
                    progress_info("Adjusting trim closed end from %g to %g\n", r[1], range[1]);
                t = range[1];
            }
            r[1] = t;
        }
        memcpy(ws->crv_vis_list + at + 16, r, 16);
    }
}

// This and the three routines after it differ in their warning text alone; the kind of element
// written follows the conic's own type.
int wr_arc_catia(cat_write_state *ws, int *model, gco_data *entry, int *element)
{
    return write_kind(ws, model, entry, element, "Warning failed to noshow arc\n");
}

int wr_ellipse_catia(cat_write_state *ws, int *model, gco_data *entry, int *element)
{
    return write_kind(ws, model, entry, element, "Warning failed to noshow ellipse\n");
}

int wr_parabola_catia(cat_write_state *ws, int *model, gco_data *entry, int *element)
{
    return write_kind(ws, model, entry, element, "Warning failed to noshow parabola\n");
}

int wr_hyperbola_catia(cat_write_state *ws, int *model, gco_data *entry, int *element)
{
    return write_kind(ws, model, entry, element, "Warning failed to noshow hyperbola\n");
}

int wr_conic_catia(cat_write_state *ws, int *model, gco_data *entry, int *element)
{
    const conic *c = static_cast<const conic *>(entry->entity);
    // Comes before the length test, so a conic outside the model space is converted however short
    // it is.
    if (on_invalid_plane(ws, c)) {
        int ier = 0, layer = entry->header->layer_number;
        set_cat_layer(ws, model, &layer, &ier);
        int ids[2] = {*element, 0};
        int status = write_as_pcurve(ws, model, c, true, ids);
        *element = ids[0];
        if (status == 0)
            status = hide_entity_element_catia(ws, model, entry, element, "Warning failed to noshow curve\n");
        return status;
    }
    // A long conic (a parabola's parameter is a length) is known to pass the
    // test long before all its points would be measured.
    double length = 0.0;
    // With a model dimension of 10000, conics shorter than 0.1 are dropped.
    const double least = 1e-5 * ws->model_dim;
    // When the quick test succeeds, length is set equal to least, so the comparison below passes
    // without the full measurement.
    if (!conic_length_reaches(c, least))
        calc_conic_length(c, &length);
    else
        length = least;
    if (least > length) {
        const char *word = c->type == 'a'   ? "Arc"
                           : c->type == 'e' ? "Ellipse"
                           : c->type == 'h' ? "Hyperbola"
                           : c->type == 'p' ? "Parabola"
                                            : "";
        progress_warning("Warning - ");
        progress_warning("%s", word);
        progress_warning(" length too small - %f\n", length);
        // The pending portions belong to this conic; left in place, they would be applied to the
        // next curve written.
        free(ws->crv_vis_list);
        ws->crv_vis_list = nullptr;
        ws->crv_vis_size = 0;
        // Tells the caller that the conic was dropped for its length; element is not changed.
        return 100;
    }
    switch (c->type) {
    case 'a':
        return wr_arc_catia(ws, model, entry, element);
    case 'e':
        return wr_ellipse_catia(ws, model, entry, element);
    case 'h':
        return wr_hyperbola_catia(ws, model, entry, element);
    // Takes parabolas and unknown types alike; for the latter create_conic answers -1 and no
    // element is written.
    default:
        return wr_parabola_catia(ws, model, entry, element);
    }
}

// For a conic inside other geometry: no layer is set, nothing is hidden, no length is tested and
// the pending portions are not touched. element must have room for two ids when solide_mode is
// above 1.
int wr_gen_conic_catia(cat_write_state *ws, int *model, const conic *c, int *element)
{
    int ids[2] = {*element, 0};
    const bool both = ws->opts.solide_mode > 1;
    if (on_invalid_plane(ws, c)) {
        int status = write_as_pcurve(ws, model, c, false, ids);
        *element = ids[0];
        if (both)
            element[1] = ids[1];
        return status;
    }
    int status = create_conic(ws, model, c, ids);
    // An unknown type counts as success here, with element left as the caller set it.
    if (status == -1)
        return 0;
    *element = ids[0];
    if (both)
        element[1] = ids[1];
    // Failed arcs are the one kind reported and added to the skipped count here; for the other
    // kinds the returned status is the sole sign.
    if (status != 0 && c->type == 'a') {
        progress_error("circle error %d\n", status);
        ws->skipped_geometry += 1;
    }
    return status;
}
