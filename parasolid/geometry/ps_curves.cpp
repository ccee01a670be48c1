// Store points and curves into kernel geometry.
#include "parasolid/geometry/ps_curves.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/geometry/ps_curve_services.h"
#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/os/math_constants.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <vector>

namespace {

// Store units per metre: store lengths are divided by it on their way to the kernel.
double scale()
{
    return translator_options.scale_factor;
}

// The world centre of a conic, in kernel units.
void conic_centre(const conic *c, double out[3])
{
    // The conic's vertex is given in the conic's own axes. Multiplying by orient, whose columns
    // are those axes, turns it into world coordinates.
    for (int i = 0; i < 3; i++)
        out[i] =
            (c->orient[i][0] * c->vertex.x + c->orient[i][1] * c->vertex.y + c->orient[i][2] * c->vertex.z) / scale();
}

// Joints of multiplicity degree whose pole lies on the segment between its
// neighbours are taken out: one knot and the joint pole fewer. The joint
// pole of a joint whose last knot is at index t is pole t - degree. On a
// rational curve only a joint whose three poles weigh the same goes: with
// other weights the curve without the joint is another curve (an arc of
// two segments, its joint pole of weight 1 between two of cos(span / 4),
// became a curve 1.6e-3 of its radius off its circle).
void remove_straight_joints(std::vector<double> &knots, std::vector<double> &poles, int dim, int degree, int *n)
{
    // Knots closer than one ten-millionth of the whole range count as equal, so the test doesn't
    // depend on how the curve is parametrised.
    double v = 1e-7 * (knots[*n] - knots[0]);
    int order = degree + 1, count = 0;
    double value = 0;
    // Here knots has its full n + order entries. Starting at order and stopping at n - 1 keeps the
    // end knots out, so only inner joints are looked at.
    for (int t = order; t <= *n - 1; t++) {
        if (count > 0 && std::fabs(knots[t] - value) <= v)
            count++;
        else
            value = knots[t], count = 1;
        // Waits for the last knot of a joint: exactly degree equal knots with a different one
        // after them. Only then does the curve pass through the joint pole, so that it can be
        // compared with its neighbours.
        if (count != degree || std::fabs(knots[t + 1] - value) <= v || t - degree - 1 < 0)
            continue;
        const double *a = &poles[(t - degree - 1) * dim], *m = &poles[(t - degree) * dim];
        const double *b = &poles[(t - degree + 1) * dim];
        if (dim == 4 &&
            !(std::fabs(a[3] - m[3]) <= 1e-12 * std::fabs(m[3]) && std::fabs(b[3] - m[3]) <= 1e-12 * std::fabs(m[3])))
            continue;
        double d = dist(a, b), e = dist(a, m), f = dist(m, b);
        // The joint is on the segment when the two part lengths add up to the whole within 1e-7 of
        // their sum. A joint pole that coincides with the one before it has e of 0 and is kept,
        // which also avoids dividing by zero below.
        if (!(e > 0) || !((e + f) * 1e-7 > std::fabs(e + f - d)))
            continue;
        // The span before the joint is stretched in the ratio d / e, and later knots shift with
        // it. For degree 1 with poles at 0, 1 and 3 and knots 0 0 1 2 2, d / e is 3, so the next
        // knot moves from 2 to 3. Without the joint the knots are 0 0 3 3 and the poles 0 and 3.
        double g0 = knots[t - degree];
        double g = g0 + (knots[t] - g0) * d / e;
        if (std::fabs(knots[t + 1] - g) > v) {
            double shift = g - knots[t + 1];
            for (size_t j = t + 1; j < knots.size(); j++)
                knots[j] += shift;
        }
        knots.erase(knots.begin() + t);
        poles.erase(poles.begin() + (t - degree) * dim, poles.begin() + (t - degree + 1) * dim);
        (*n)--;
        // After the erase, index t holds the knot that followed the joint, and the loop steps past
        // it. It is therefore counted here as the first of its own group.
        value = knots[t];
        count = 1;
    }
}

// A kernel line through a point along a direction, both in store units.
int make_line(const double *point, const double *direction, int *tag)
{
    // Dividing the direction by the scale as well changes its length but not where it points.
    double p[3], d[3];
    for (int i = 0; i < 3; i++) {
        p[i] = point[i] / scale();
        d[i] = direction[i] / scale();
    }
    int ifail = 0;
    CRLICU(p, d, tag, &ifail);
    return ifail;
}

}  // namespace

int create_ps_point(const double xyz[3], int *tag)
{
    double p[3] = {xyz[0] / scale(), xyz[1] / scale(), xyz[2] / scale()};
    int ifail = 0;
    CRCAPO(p, tag, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of point from coordinates\n", ifail);
    return 0;
}

namespace {

// One attempt at the kernel B-curve of a pcurve: 0, the kernel's code, or
// -1 after its message when the copy cannot be made.
int bcurve_attempt(const pcurve *rd, int sense, int *tag)
{
    pcurve *source = const_cast<pcurve *>(rd);
    // Work goes on with a copy, because trimming changes the record and rd belongs to the caller.
    pcurve *c = copy_pcurve(&source);
    if (c == nullptr)
        return progress_error_ret("Error in creation of pcurve (out of memory)\n");
    // A failed trim is logged and raises the shared error flag but doesn't stop the attempt, so a
    // return of 0 alone doesn't prove that the trim was applied.
    if (c->trim && trim_pcurve(&c) != 0) {
        progress_error("Error trimming gco curve \n");
        ps_solid_error_flag = 1;
    }
    int degree = c->degree, n = c->npoints, order = degree + 1;
    int stored = n + degree - 1;
    // The kernel wants n + order knots, two more than the pcurve stores. Degree 3 with 4 poles has
    // 6 stored knots, 0 0 0 1 1 1, and becomes 0 0 0 0 1 1 1 1 by repeating the first and the
    // last.
    std::vector<double> knots(static_cast<size_t>(n + order));
    std::vector<double> inner(static_cast<size_t>(stored));
    if (c->form == 'n' && c->knots != nullptr)
        inner.assign(c->knots, c->knots + stored);
    else
        make_uniform_knots(degree, stored, inner.data());
    knots[0] = inner[0];
    for (int i = 0; i < stored; i++)
        knots[i + 1] = inner[i];
    knots[n + order - 1] = inner[stored - 1];
    int dim = c->rational ? 4 : 3;
    std::vector<double> poles;
    for (int i = 0; i < n; i++) {
        // A sense below 1 reverses the curve by taking its poles from last to first. The knots
        // have to be mirrored to match, which is done further down.
        int k = sense < 1 ? n - 1 - i : i;
        const double *p = c->points + 4 * k;
        for (int j = 0; j < 3; j++)
            poles.push_back((p[j] + c->origin[j]) / scale());
        // The weight is a ratio and not a length, so it takes neither the origin nor the scale.
        if (dim == 4)
            poles.push_back(p[3]);
    }
    // Each knot becomes its distance from the last one, in reverse order: 0 0 1 3 3 becomes 0 0 2
    // 3 3. The reversed curve starts at parameter 0.
    if (sense < 1 && c->form == 'n') {
        std::vector<double> mirrored(knots.size());
        double last = knots.back();
        for (size_t j = 0; j < knots.size(); j++)
            mirrored[j] = last - knots[knots.size() - 1 - j];
        knots = mirrored;
    }
    free_pcurve(&c);
    remove_straight_joints(knots, poles, dim, degree, &n);
    // n may have dropped, so the range is taken afresh. Shifting and mirroring can leave a knot a
    // rounding error below the one before it, and such a knot is lifted to equal it. A larger step
    // down is left as it is.
    double v = 1e-7 * (knots[n] - knots[0]);
    for (size_t j = 1; j < knots.size(); j++)
        if (knots[j] < knots[j - 1] && knots[j - 1] - knots[j] < v)
            knots[j] = knots[j - 1];
    int ifail = 0;
    CRBSPC(&dim, &order, &n, poles.data(), knots.data(), tag, &ifail);
    return ifail;
}

}  // namespace

int create_ps_bcurve(const pcurve *rd, int sense, int *tag)
{
    *tag = 0;
    int ifail = bcurve_attempt(rd, sense, tag);
    // Only a positive code, a refusal by the kernel, leads to the retry. A negative one means that
    // the copy could not be made, and a repair would not help. The repair must also have removed
    // something, as the same curve would only be refused again.
    if (ifail > 0 && translator_options.fix_degen) {
        // One retry on the curve without its degenerate end spans, on a copy
        // so that the caller's record keeps its poles.
        pcurve *source = const_cast<pcurve *>(rd);
        pcurve *repaired = copy_pcurve(&source);
        if (repaired != nullptr &&
            remove_degenerate_pcurve_end_spans(repaired, 1e-5 / translator_options.units_factor) == 1)
            ifail = bcurve_attempt(repaired, sense, tag);
        free_pcurve(&repaired);
    }
    if (ifail < 0)
        return -1;
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of pcurve\n", ifail);
    return 0;
}

int create_ps_string_curve(const string *rd, int sense, int *tag)
{
    *tag = 0;
    // Two points in a single section become a kernel line without ends. Everything else keeps its
    // extent as a B-curve.
    if (rd->nsections == 1 && rd->sections[0].npoints == 2) {
        int ifail = string_to_ps_line(rd, sense, tag);
        if (ifail != 0)
            return progress_error_ret_value("Error %d in creation of line\n", ifail);
        return 0;
    }
    return create_ps_string_bcurve(rd, sense, tag);
}

int create_ps_string_bcurve(const string *rd, int sense, int *tag)
{
    *tag = 0;
    std::vector<double> points;
    for (int s = 0; s < rd->nsections; s++)
        for (int i = 0; i < rd->sections[s].npoints; i++) {
            const double *p = rd->sections[s].points + 3 * i;
            size_t m = points.size();
            // Sections often meet in a shared point, and a repeated point would make a span of
            // zero length. Sections A B and B C give A B C. The comparison is exact, so points
            // that differ even slightly both stay.
            if (m >= 3 && points[m - 3] == p[0] && points[m - 2] == p[1] && points[m - 1] == p[2])
                continue;
            points.insert(points.end(), p, p + 3);
        }
    int n = static_cast<int>(points.size() / 3);
    if (n < 2)
        return progress_error_ret("Error in creation of string curve - fewer than two points\n");
    string *joined = create_string(301, n, points.data(), 304);
    pcurve *line = nullptr;
    // A joined string that could not be made is treated like a failed conversion, and both end in
    // the same message.
    int result = joined != nullptr ? string_to_pcurve(joined, &line) : -1;
    free_string(&joined);
    if (result != 0 || line == nullptr)
        return progress_error_ret("Error in creation of string curve - no degree-1 curve\n");
    result = create_ps_bcurve(line, sense, tag);
    free_pcurve(&line);
    return result;
}

// Makes the whole circle and takes no notice of where the arc starts and ends. A reversed sense
// turns the axis round, which reverses the direction of travel on the same circle. The conic's
// type isn't checked, so the caller must know that it is an arc.
int conic_to_ps_circle(const conic *c, int sense, int *tag)
{
    double centre[3], axis[3], radius = c->hmajor / scale();
    conic_centre(c, centre);
    for (int i = 0; i < 3; i++)
        axis[i] = c->orient[i][2] * (sense < 1 ? -1 : 1);
    int ifail = 0;
    CRCICU(centre, axis, &radius, tag, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in circle creation\n", ifail);
    return 0;
}

// Makes the whole ellipse. theta turns the major axis within the conic's plane, away from its
// first axis. For a reversed sense both the axis and the major direction change sign.
int conic_to_ps_ellipse(const conic *c, int sense, int *tag)
{
    double centre[3], axis[3], major[3], a = c->hmajor / scale(), b = c->hminor / scale();
    conic_centre(c, centre);
    double s = sense < 1 ? -1 : 1;
    for (int i = 0; i < 3; i++) {
        axis[i] = c->orient[i][2] * s;
        major[i] = (c->orient[i][0] * std::cos(c->theta) + c->orient[i][1] * std::sin(c->theta)) * s;
    }
    int ifail = 0;
    CRELCU(centre, axis, major, &a, &b, tag, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in ellipse creation\n", ifail);
    return 0;
}

namespace {

// The rational B-curve of a conic.
int rational_conic(const conic *c, int sense, int *tag)
{
    // Bounded by the conic's own extent, unlike the full circle or ellipse. A failed conversion
    // gives -1, later failures what create_ps_bcurve returns.
    pcurve *p = nullptr;
    if (convert_conic_to_rational_pcurve(c, &p) != 0 || p == nullptr)
        return -1;
    int result = create_ps_bcurve(p, sense, tag);
    free_pcurve(&p);
    return result;
}

// The arc's two end points in kernel units, start first (end first for
// sense -1).
void arc_ends(const conic *c, int sense, double ends[6])
{
    // Parameters 0 and 1 are the ends of the arc. They are swapped for a reversed sense to agree
    // with the turned axis of conic_to_ps_circle, so that the arc still runs forwards on its
    // circle.
    double params[2] = {sense < 1 ? 1.0 : 0.0, sense < 1 ? 0.0 : 1.0};
    eval_arc_points(c, 2, params, 1, ends);
    for (int i = 0; i < 6; i++)
        ends[i] /= scale();
}

}  // namespace

int create_ps_conic_curve(const conic *c, int sense, int *tag)
{
    *tag = 0;
    switch (c->type) {
    case 'a': {
        int circle = 0;
        if (conic_to_ps_circle(c, sense, &circle) != 0)
            return -1;
        // Without pstrim the full circle is the result, and the caller has to bound it.
        if (!translator_options.pstrim) {
            *tag = circle;
            return 0;
        }
        double ends[6], t[2];
        arc_ends(c, sense, ends);
        int ifail = 0;
        for (int i = 0; i < 2 && ifail == 0; i++)
            ENPAPC(&circle, ends + 3 * i, &t[i], &ifail);
        if (ifail != 0)
            return ifail;
        // The arc crosses the circle's parameter origin when its end comes out below its start. A
        // start of 4.71 and an end of 1.57 give 7.85 for the end, so the trimmed curve runs
        // forwards through the origin.
        if (t[1] < t[0])
            t[1] += 2 * QX_PI;
        CRTRCU(&circle, &t[0], &t[1], tag, &ifail);
        return ifail;
    }
    case 'e':
        // The full ellipse is used only when no trimmed curve is asked for. If the kernel refuses
        // it, the rational B-curve is tried instead.
        if (!translator_options.pstrim && conic_to_ps_ellipse(c, sense, tag) == 0)
            return 0;
        return rational_conic(c, sense, tag);
    case 'h':
    case 'p':
        return rational_conic(c, sense, tag);
    default:
        return -1;
    }
}

// Unlike create_ps_conic_curve, this doesn't look at pstrim: an arc is bounded by its two end
// points, and an ellipse becomes a rational B-curve at once.
int conic_to_ps_curve(const conic *c, int sense, int *tag)
{
    *tag = 0;
    if (c->type != 'a')
        return c->type == 'e' || c->type == 'h' || c->type == 'p' ? rational_conic(c, sense, tag) : -1;
    int circle = 0;
    if (conic_to_ps_circle(c, sense, &circle) != 0)
        return -1;
    double ends[6];
    arc_ends(c, sense, ends);
    int two = 2, ifail = 0;
    // Both points come from arc_ends with the same sense as the circle, so their order follows the
    // circle's direction.
    CRCUPC(&circle, ends, &two, tag, &ifail);
    return ifail;
}

int string_to_ps_line(const string *s, int sense, int *tag)
{
    *tag = 0;
    if (s->nsections != 1 || s->sections[0].npoints != 2)
        return -1;
    const double *p = s->sections[0].points;
    double d[3];
    // The sense turns only the direction. The line is anchored at the first point either way.
    for (int i = 0; i < 3; i++)
        d[i] = (p[3 + i] - p[i]) * (sense < 1 ? -1 : 1);
    return make_line(p, d, tag);
}

// Two-point strings also become B-curves here, so the result keeps its ends, unlike that of
// string_to_ps_line.
int string_to_ps_curve(const string *s, int sense, int *tag)
{
    *tag = 0;
    pcurve *line = nullptr;
    if (string_to_pcurve(s, &line) != 0 || line == nullptr)
        return -1;
    int result = create_ps_bcurve(line, sense, tag);
    free_pcurve(&line);
    return result;
}

int pcurve_to_ps_line(const pcurve *p, int sense, int *tag)
{
    *tag = 0;
    if (p->degree != 1 || p->npoints != 2)
        return -1;
    double a[3], d[3];
    for (int i = 0; i < 3; i++) {
        // The origin is added to the base point only, since it cancels out in the difference of
        // two poles. Poles at x 1 and 4 with origin 10 give a base of 11 and a direction of 3, or
        // -3 when reversed. Poles are four values apart, so the second starts at index 4.
        a[i] = p->origin[i] + p->points[i];
        d[i] = (p->points[4 + i] - p->points[i]) * (sense < 1 ? -1 : 1);
    }
    return make_line(a, d, tag);
}

int create_ps_vertex_point(const vertex *v, int *tag)
{
    double p[3] = {v->org[0] / scale(), v->org[1] / scale(), v->org[2] / scale()};
    int ifail = 0;
    *tag = 0;
    CRCAPO(p, tag, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of vertex point\n", ifail);
    return 0;
}

int create_ps_minimal_body(int *point, int *body)
{
    int ifail = 0;
    *body = 0;
    CRMINO(point, body, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of minimum body\n", ifail);
    return 0;
}

// Takes the record itself and not a store id, so it also serves curves that aren't in the store.
// The type must match the record, because the pointer is cast on the strength of it alone.
int curve_record_to_ps_curve(int type, const void *record, int sense, int *tag)
{
    *tag = 0;
    if (record == nullptr)
        return -1;
    switch (type) {
    case 2:
        return conic_to_ps_curve(static_cast<const conic *>(record), sense, tag);
    case 3:
        return string_to_ps_curve(static_cast<const string *>(record), sense, tag);
    case 6:
        return create_ps_bcurve(static_cast<const pcurve *>(record), sense, tag);
    default:
        return -1;
    }
}

int gco_curve_to_ps_curve(int type, const void *record, int *tag)
{
    return curve_record_to_ps_curve(type, record, 1, tag);
}
