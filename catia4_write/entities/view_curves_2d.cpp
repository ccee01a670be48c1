// Drawing and view curves as 2D elements of the current view.
#include "catia4_write/entities/view_curves_2d.h"

#include "catia4_write/approx/curve_conversion.h"
#include "catia4_write/elements/curve2d_elements.h"
#include "catia4_write/elements/dimension_elements.h"
#include "catia4_write/elements/display_settings.h"
#include "catia4_write/elements/element_status.h"
#include "catia4_write/entities/dim_graphics_writer.h"
#include "catia4_write/entities/point_writers.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/curve_lengths.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Level 20 turns on the trace of the conic axes and visibility ranges. The creation errors in
// wr_str_2d_catia use level 4 instead.
bool debug_2d(const cat_write_state *ws)
{
    return ws->opts.debug_level == 20;
}

// Curves shorter than this are not drawn.
double length_threshold(void)
{
    // The limit scales with the model: a model dimension of 1000 gives 0.0001.
    return 1e-7 * translator_options.model_dimension;
}

// Turns the angle parameter of a hyperbola into the hyperbolic one: with t = tan(angle), ln(t +
// sqrt(t*t + 1)) is the u for which sinh(u) = t. An angle of pi/4 gives t = 1 and u = 0.8814. An
// angle of plus or minus pi/2 has no finite result.
double asinh_of_tan(double angle)
{
    const double t = std::tan(angle);
    return std::log(t + std::sqrt(t * t + 1.0));
}

// What the conic writers share: the 2D centre and the angles of the local
// axes to the store's x axis; 100 when the conic is too short.
struct conic_2d {
    double centre[2];
    double ax, ay;
    bool mirrored;
};

int prepare_conic(const conic *c, const char *word, int *element, conic_2d *out)
{
    // An arc runs counter-clockwise from its start: an end below the start
    // lies a turn further round, not before it.
    conic swept = *c;
    // With a start of 6 and an end of 1, the end becomes 7.283 and the sweep 1.283 instead of -5.
    // Only the copy used for measuring changes; the writers still read the angles of the original
    // conic.
    if (c->type == 'a' && c->end_angle < c->start_angle)
        swept.end_angle += QX_TWO_PI;
    double length = 0.0;
    calc_conic_length(&swept, &length);
    // On this path *out stays unfilled, so a caller must return on a nonzero status before using
    // it.
    if (length < length_threshold()) {
        *element = CAT_2D_NOT_WRITTEN;
        progress_warning("Warning - %s length too small - %f\n", word, length);
        return CAT_2D_TOO_SHORT;
    }
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    // The vertex is given in the conic's own axes, so it is rotated by orient into the view; the
    // third row is left out because the view has no depth. With local x along the view's y, a
    // vertex of (2, 0, 5) becomes the centre (0, 2).
    for (int r = 0; r < 2; r++)
        out->centre[r] = c->orient[r][0] * v[0] + c->orient[r][1] * v[1] + c->orient[r][2] * v[2];
    const double x_axis[3] = {1, 0, 0};
    // The columns of orient are the local axes expressed in store axes, hence the fixed second
    // index.
    const double local_x[3] = {c->orient[0][0], c->orient[1][0], c->orient[2][0]};
    const double local_y[3] = {c->orient[0][1], c->orient[1][1], c->orient[2][1]};
    out->ax = util_angle_between_vectors(x_axis, local_x);
    out->ay = util_angle_between_vectors(x_axis, local_y);
    // The z component of the local z axis: clearly negative means the conic is seen from behind
    // and its parameter runs clockwise in the view. The tolerance keeps a frame seen edge-on, near
    // zero, from counting as mirrored.
    out->mirrored = c->orient[2][2] < -1e-5;
    return 0;
}

// The angle of the conic's axis in the view, radians.
double axis_angle(const conic *c, const conic_2d &g)
{
    // The angle to the x axis alone does not say whether the local x axis points up or down; the
    // local y axis settles it. Seen from behind, y lies on the other side, so the two cases swap
    // and theta is subtracted.
    if (g.mirrored)
        return (g.ay < QX_HALF_PI ? g.ax : QX_TWO_PI - g.ax) - c->theta;
    // Unmirrored, with ax at 30 degrees and ay at 60, the axis points downwards and the result is
    // 330 degrees plus theta. With ay at 120 it is 30 degrees plus theta.
    return g.ay < QX_HALF_PI ? QX_TWO_PI - (g.ax - c->theta) : c->theta + g.ax;
}

void log_axis(cat_write_state *ws, const char *kind, const conic *c, const conic_2d &g)
{
    if (!debug_2d(ws))
        return;
    progress_debug("%s X axis angle %g\n", kind, g.ax);
    if (std::string(kind) != "Ellipse")
        progress_debug("%g %g %g\n", c->orient[0][0], c->orient[1][0], c->orient[2][0]);
    progress_debug("%s Y axis angle %g\n", kind, g.ay);
    if (std::string(kind) != "Ellipse")
        progress_debug("%g %g %g\n", c->orient[0][1], c->orient[1][1], c->orient[2][1]);
}

void log_ranges(cat_write_state *ws, const int32_t *flags, const double *ranges)
{
    if (!debug_2d(ws) || !flags)
        return;
    // flags[0] holds the number of ranges and flags[1 + k] the state of range k, whose limits are
    // the pair at 2k. Ranges shorter than 0.001 are marked with asterisks.
    for (int k = 0; k < flags[0]; k++) {
        const double s = ranges[2 * k], e = ranges[2 * k + 1];
        progress_debug(std::fabs(e - s) < 0.001 ? "DEBUG 2D vis %s start %g end %g ***********\n"
                                                : "DEBUG 2D vis %s start %g end %g\n",
                       flags[1 + k] ? "HID" : "VIS", s, e);
    }
}

const char *conic_word(char type)
{
    switch (type) {
    case 'a':
        return "Arc";
    case 'e':
        return "Ellipse";
    case 'h':
        return "Hyperbola";
    default:
        return "Parabola";
    }
}

}  // namespace

// Appends one range to two arrays that grow together. Both pointers must start as null or come
// from earlier calls, since they go to realloc, and the caller frees them. When memory runs out,
// the range is dropped and the earlier ones remain valid.
void add_vis_range(int flag, double start, double end, int32_t **flags, double **ranges)
{
    const int n = *flags ? (*flags)[0] : 0;
    // Room for the count in front plus n + 1 flags.
    int32_t *f = static_cast<int32_t *>(realloc(*flags, size_t(n + 2) * sizeof(int32_t)));
    if (!f)
        return;
    *flags = f;
    double *r = static_cast<double *>(realloc(*ranges, size_t(n + 1) * 2 * sizeof(double)));
    if (!r) {
        // On the first call the new flag block is still uninitialised, so the count must be set
        // even though the range is lost; otherwise the next reader would take garbage as the
        // count.
        f[0] = n;
        return;
    }
    *ranges = r;
    f[0] = n + 1;
    f[1 + n] = flag;
    r[2 * n] = start;
    r[2 * n + 1] = end;
}

// Splits the entity's parameter range into hidden and shown pieces for one view. Hidden pieces
// come from the display records of that view, and the gaps between them are emitted as shown.
// Records are used in list order without sorting, so the gaps come out right only when they
// ascend.
void calc_view_vis_ranges(cat_write_state *ws, int view_number, gco_data *entries, int id, int32_t **flags,
                          double **ranges)
{
    const gco_data &g = entries[id];
    const int type = g.header ? g.header->entity_type : 0;
    double lo = 0.0, hi = 1.0;
    int segments = 1;
    char form = 0;
    if (type == CONIC) {
        const conic *c = static_cast<const conic *>(g.entity);
        lo = c->start_angle;
        hi = c->end_angle;
    } else if (type == PCURVE) {
        const pcurve *pc = static_cast<const pcurve *>(g.entity);
        form = pc->form;
        // A trimmed curve, or one without knots, takes its limits from the trim values; otherwise
        // the first and last knot bound it, the last being at npoints + degree - 2.
        if (pc->trim == 1 || !pc->knots) {
            lo = pc->trim_start;
            hi = pc->trim_end;
        } else {
            lo = pc->knots[0];
            hi = pc->knots[pc->npoints + pc->degree - 2];
        }
        // 7 poles of degree 3 make 6 / 2 = 3 segments. A degree below 2 counts as one segment,
        // which also avoids dividing by zero.
        if (form == 's')
            segments = pc->degree < 2 ? 1 : (pc->npoints - 1) / (pc->degree - 1);
    }
    const bool debug = debug_2d(ws);
    enum { WALKING, ALL_HIDDEN, CUT } state = WALKING;
    int taken = 0;
    double last_end = lo;
    const attributes *list = g.attributes;
    for (int row = 0; list && list->items && row < list->count && state == WALKING; row++) {
        const Gco_attribute &item = list->items[row];
        if (item.code != ATTR_DISPLAY_RECORD || item.type != 'i' || item.count < 8 || !item.values)
            continue;
        const gco_attr_cell *v = item.values;
        // A zero in cell 5 marks a hidden range. Records with another value there carry a line
        // style and are read by set_vis_attr_style_catia.
        if (v[0].i != view_number || v[5].i != 0)
            continue;
        const bool first = taken == 0;
        if (debug)
            progress_debug("DEBUG 2D gco id %d type %d view %d seg %d start %g seg %d end %g font %d thick %d col %d\n",
                           id, type, v[0].i, v[1].i, v[2].d, v[3].i, v[4].d, v[5].i, v[6].i, v[7].i);
        // A position is a segment number plus a parameter within it: segment 1 at 0.25 is 1.25.
        double s = v[1].i + v[2].d, e = v[3].i + v[4].d;
        // Ends within 1e-5 of a limit are snapped onto it, so rounding neither leaves a sliver of
        // shown curve nor defeats the whole-range test below.
        if (std::fabs(s - lo) < 1e-5)
            s = lo;
        if (std::fabs(e - hi) < 1e-5)
            e = hi;
        bool both_near_zero = false;
        bool cut_applies = true;
        if (type == CONIC) {
            if (debug)
                progress_debug("DEBUG 2D %s start %g end %g limit %g %g\n",
                               conic_word(static_cast<const conic *>(g.entity)->type), s, e, lo, hi);
            // A conic record with both ends at zero hides nothing: it counts as taken but adds no
            // range.
            both_near_zero = std::fabs(s) < 1e-5 && std::fabs(e) < 1e-5;
        } else if (type == PCURVE) {
            if (debug)
                progress_debug("DEBUG 2D start %g end %g limit %g %g\n", s, e, lo, hi);
            // On the first record of a curve with several segments, segment numbers above zero are
            // lowered by one: segment 1 at 0.5 becomes 0.5 instead of 1.5.
            if (first && form == 's' && segments > 1) {
                if (v[1].i > 0)
                    s -= 1.0;
                if (v[3].i > 0)
                    e -= 1.0;
                if (debug)
                    progress_debug("DEBUG 2D start %g end %g limit %g %g\n", s, e, lo, hi);
            }
            if (std::fabs(s) < 1e-4 && std::fabs(1.0 - e) < 1e-4) {
                if (debug)
                    cat_progress_direct("Debug: pcurve 0.0 1.0\n");
                state = ALL_HIDDEN;
                break;
            }
        } else {
            if (debug)
                progress_debug("DEBUG 2D start %g end %g limit %g %g\n", s, e, lo, hi);
            cut_applies = first;
        }
        if (lo >= s && e >= hi) {
            state = ALL_HIDDEN;
            break;
        }
        if (cut_applies && s >= hi) {
            state = CUT;
            break;
        }
        // A hidden piece that ends at or before the lower limit adds nothing, and the next gap is
        // measured from the limit again.
        if (both_near_zero || (lo >= s && lo >= e)) {
            last_end = lo;
        } else {
            if (first && lo < s)
                add_vis_range(CAT_VIS_RANGE_SHOWN, lo, s, flags, ranges);
            else if (!first && s > last_end)
                add_vis_range(CAT_VIS_RANGE_SHOWN, last_end, s, flags, ranges);
            // For an arc from 0 to 10 with hidden records 2 to 4 and 6 to 7, the passes give shown
            // 0-2, hidden 2-4, shown 4-6 and hidden 6-7; the step after the loop adds shown 7-10.
            add_vis_range(CAT_VIS_RANGE_HIDDEN, s, e, flags, ranges);
            last_end = e;
        }
        if (type == PCURVE && first && form == 's' && segments > 1 && v[3].i > 0)
            last_end += 1.0;
        taken++;
    }
    // With no record taken, the whole range goes out as one piece: hidden if a record covered it
    // all, shown if none matched or the first began at or beyond the upper limit.
    if (taken == 0)
        add_vis_range(state == ALL_HIDDEN ? CAT_VIS_RANGE_HIDDEN : CAT_VIS_RANGE_SHOWN, lo, hi, flags, ranges);
    else if (hi > last_end)
        add_vis_range(CAT_VIS_RANGE_SHOWN, last_end, hi, flags, ranges);
    log_ranges(ws, *flags, *ranges);
}

int wr_str_2d_catia(cat_write_state *ws, int *model, const string *s, double t0, double t1, int *element)
{
    *element = -2;
    int code = 0;
    // Each section becomes its own element and the loop stops at the first failure. *element holds
    // just the latest one, or -2 when there are no sections.
    for (int k = 0; k < s->nsections && code == 0; k++) {
        const section &sec = s->sections[k];
        if (sec.npoints == 2) {
            double p[6] = {sec.points[0], sec.points[1], sec.points[2], sec.points[3], sec.points[4], sec.points[5]};
            // Limits within 0 to 1 replace the end points by the points at those parameters.
            // Limits outside, such as t0 = -1, leave the line whole. Sections with more than two
            // points ignore t0 and t1.
            if (t0 >= 0.0 && t1 <= 1.0) {
                const double t[2] = {t0, t1};
                eval_string(s, 2, t, 1, p);
            }
            // Measured in the view plane only, so a line running along the viewing direction
            // counts as too short however long it is in space.
            const double length = std::hypot(p[3] - p[0], p[4] - p[1]);
            if (length < length_threshold()) {
                *element = CAT_2D_NOT_WRITTEN;
                progress_warning("Warning - line length too small - %f\n", length);
                return CAT_2D_TOO_SHORT;
            }
            const double a[2] = {p[0], p[1]}, b[2] = {p[3], p[4]};
            const int bounded = 1;
            cat_create_dim_line(ws, model, a, &bounded, b, &bounded, element, &code);
            if (code != 0 && ws->opts.debug_level == 4)
                progress_debug("Error %d creating 2d line\n", code);
        } else {
            // A shallow copy that presents one section as a whole string. It borrows the section's
            // points, so it must not be freed.
            string one = *s;
            one.nsections = 1;
            one.sections = const_cast<section *>(&sec);
            pcurve *pc = nullptr;
            if (string_to_pcurve(&one, &pc) != 0 || !pc) {
                code = CAT_ELEMENT_FAILED;
                break;
            }
            code = wr_pcurve_2d_catia(ws, model, pc, element);
            // The converted curve belongs to this loop and is released before the status is looked
            // at, so a failed write does not leak it.
            free_pcurve(&pc);
            if (code != 0 && ws->opts.debug_level == 4)
                progress_debug("Error %d creating 2d curve\n", code);
        }
    }
    return code;
}

int wr_circle_2d_catia(cat_write_state *ws, int *model, const conic *c, int *element)
{
    conic_2d g;
    int r = prepare_conic(c, "circle", element, &g);
    if (r != 0)
        return r;
    // The local x axis's angle in the plane, signed. A frame whose z axis
    // points away from the viewer runs the other way round: the point at
    // parameter t lies at alpha - t.
    const double alpha = std::atan2(c->orient[1][0], c->orient[0][0]);
    double start = c->start_angle + alpha, end = c->end_angle + alpha;
    if (g.mirrored) {
        // Running backwards swaps the ends. With alpha 0 and a range of 0.5 to 1, this gives -1 to
        // -0.5, and adding a turn below makes it 5.283 to 5.783.
        start = alpha - c->end_angle;
        end = alpha - c->start_angle;
        // The range from its first turn on, as the reversed range was.
        if (start < 0.0) {
            start += QX_TWO_PI;
            end += QX_TWO_PI;
        }
    }
    const double radius = c->hmajor;
    // The arc holds its own copies of the angles, so the conversion can write its results back
    // into start and end.
    const dim2_arc turned{{g.centre[0], g.centre[1]}, radius, start, end};
    calc_dim_arc_degrees(&turned, &start, &end);
    int ier = 0;
    cat_create_dim_arc(ws, model, g.centre, &radius, &start, &end, element, &ier);
    return ier;
}

int wr_ellipse_2d_catia(cat_write_state *ws, int *model, const conic *c, int *element)
{
    conic_2d g;
    int r = prepare_conic(c, "ellipse", element, &g);
    if (r != 0)
        return r;
    log_axis(ws, "Ellipse", c, g);
    double axis = axis_angle(c, g) * QX_DEGREES_PER_RADIAN;
    double start = c->start_angle, end = c->end_angle;
    if (g.mirrored) {
        // Seen from behind, the parameter runs the other way: a range of 0 to pi/2 becomes 3pi/2
        // to 2pi, with the ends exchanged so that it still ascends.
        const double s = QX_TWO_PI - end, e = QX_TWO_PI - start;
        if (debug_2d(ws))
            progress_debug("Reverse ellipse axis %g %g %g\n", axis, start, end);
        start = s, end = e;
        if (debug_2d(ws))
            progress_debug("                     %g %g %g\n", axis, start, end);
    }
    start *= QX_DEGREES_PER_RADIAN;
    end *= QX_DEGREES_PER_RADIAN;
    double major = c->hmajor, minor = c->hminor;
    if (minor > major) {
        // The longer axis is a quarter turn on: the parameter runs a quarter
        // turn behind on it.
        major = c->hminor, minor = c->hmajor;
        // With hmajor 2, hminor 5, an axis at 10 degrees and a range of 0 to 90, the element gets
        // radii 5 and 2, an axis at 100 and a range of -90 to 0, which is the same curve.
        axis += 90.0;
        start -= 90.0;
        end -= 90.0;
    }
    int ier = 0;
    cat_create_2d_ellipse(ws, model, g.centre, &major, &minor, &axis, &start, &end, element, &ier);
    return ier;
}

int wr_parabola_2d_catia(cat_write_state *ws, int *model, const conic *c, int *element)
{
    conic_2d g;
    int r = prepare_conic(c, "parabola", element, &g);
    if (r != 0)
        return r;
    log_axis(ws, "Parabola", c, g);
    const double p = c->hmajor;
    double axis = axis_angle(c, g);
    // The limits are lengths divided by p, not angles, so they are never converted to degrees.
    // With p = 2, a range of 1 to 4 gives -0.5 to -2, and the mirrored case below gives 2 to 0.5.
    double start = -c->start_angle / p, end = -c->end_angle / p;
    if (g.mirrored) {
        if (debug_2d(ws))
            progress_debug("Reverse parabola axis %g %g %g\n", axis, start, end);
        start = c->end_angle / p, end = c->start_angle / p;
        if (debug_2d(ws))
            progress_debug("                     %g %g %g\n", axis, start, end);
    }
    axis *= QX_DEGREES_PER_RADIAN;
    int ier = 0;
    cat_create_2d_parabola(ws, model, g.centre, &p, &axis, &start, &end, element, &ier);
    return ier;
}

int wr_hyperbola_2d_catia(cat_write_state *ws, int *model, const conic *c, int *element)
{
    conic_2d g;
    int r = prepare_conic(c, "hyperbola", element, &g);
    if (r != 0)
        return r;
    log_axis(ws, "Parabola", c, g);
    double axis = axis_angle(c, g);
    double start = asinh_of_tan(c->start_angle), end = asinh_of_tan(c->end_angle);
    if (g.mirrored) {
        if (debug_2d(ws))
            progress_debug("Reverse parabola axis %g %g %g\n", axis, start, end);
        // The conversion is odd in its angle, so negating both limits mirrors the curve, and
        // exchanging them keeps the range ascending.
        start = asinh_of_tan(-c->end_angle), end = asinh_of_tan(-c->start_angle);
        if (debug_2d(ws))
            progress_debug("                     %g %g %g\n", axis, start, end);
    }
    axis *= QX_DEGREES_PER_RADIAN;
    // The angle between the axis and an asymptote: hmajor 4 and hminor 3 give atan(0.75), about
    // 36.87 degrees.
    double asymptote = std::atan(c->hminor / c->hmajor) * QX_DEGREES_PER_RADIAN;
    const double a = c->hmajor;
    int ier = 0;
    cat_create_2d_hyperbola(ws, model, g.centre, &a, &asymptote, &axis, &start, &end, element, &ier);
    return ier;
}

int wr_pcurve_2d_catia(cat_write_state *ws, int *model, pcurve *pc, int *element)
{
    // A curve of a form no conversion knows cannot be measured either.
    if (pc->form != 'z' && pc->form != 's' && pc->form != 'n')
        return -1;
    double length = 0.0;
    // A curve whose length cannot be computed is treated like one that is too short, and no
    // conversion is tried.
    if (calc_pcurve_length(pc, &length) != 0 || length < length_threshold()) {
        *element = CAT_2D_NOT_WRITTEN;
        progress_warning("Warning - curve length too small - %f\n", length);
        return CAT_2D_TOO_SHORT;
    }
    // The converter allocates the buffer and this function owns it: it is freed on the failure
    // path as well as after the element is created.
    unsigned char *buffer = nullptr;
    int size = 0, r = 0;
    switch (pc->form) {
    case 'z':
        r = conv_bezier_draw_curve_catia(ws, pc, &buffer, &size);
        break;
    case 's':
        r = conv_bspline_draw_curve_catia(ws, pc, &buffer, &size);
        break;
    case 'n':
        r = conv_rational_draw_curve_catia(ws, pc, &buffer, &size);
        break;
    default:
        return -1;
    }
    if (r != 0 || !buffer) {
        free(buffer);
        *element = CAT_2D_NOT_WRITTEN;
        progress_error("Error - curve segment length too small\n");
        return CAT_2D_TOO_SHORT;
    }
    int ier = 0;
    cat_create_2d_curve(ws, model, buffer, element, &ier);
    free(buffer);
    return ier;
}

int set_vis_attr_style_catia(cat_write_state *ws, int *model, int *element, gco_data *entries, int, int id)
{
    // These defaults hold when no display record carries a line style. The first record with a
    // nonzero cell 5 sets both values and ends the search; malformed display records met before it
    // are reported and passed over.
    int line_type = 1, width = 2;
    const attributes *list = entries[id].attributes;
    for (int row = 0; list && list->items && row < list->count; row++) {
        const Gco_attribute &item = list->items[row];
        if (item.code != ATTR_DISPLAY_RECORD)
            continue;
        if (item.type != 'i' || item.count < 8 || !item.values) {
            progress_error("Error retrieving ENT_VIS_ATTR for gco entity %d\n", id);
            continue;
        }
        if (item.values[5].i != 0) {
            line_type = map_font_catia(item.values[5].i);
            width = item.values[6].i;
            break;
        }
    }
    int ier = 0;
    set_cat_linetype(ws, model, element, &line_type, &ier);
    if (ier != 0)
        progress_error("ERROR failure to modify line style\n");
    int thickness = cat_width_thickness(width);
    set_cat_thickness(ws, model, element, &thickness, &ier);
    if (ier != 0)
        progress_error("ERROR failure to modify line thickness\n");
    // The status of the thickness step. A failed line style is reported above but does not stop
    // the thickness from being set.
    return ier;
}

int map_line_density_catia(int density, double *width)
{
    switch (density) {
    case 0:
        // *width is left untouched for density 0, so the caller must have given it a value
        // beforehand.
        return 3;
    case 1:
        *width = 0.2;
        return 2;
    case 3:
        *width = 0.1;
        return 1;
    default:
        *width = 0.4;
        return 3;
    }
}
