// Kernel curves into store curves.
#include "parasolid/read/ps_curve_readers.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "parasolid/read/ps_read_store.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"

#include <cmath>
#include <vector>

namespace {

// Factor applied to poles, points and radii on their way into the store. Parameters, knots,
// weights and the u,v poles of SP-curves must not pass through it, because the kernel limits are
// later compared with knots in the kernel's own parameters.
double scale()
{
    return translator_options.scale_factor;
}

// The reals of a list (deleted afterwards); the kernel's code.
int list_reals(int list, int count, std::vector<double> *out)
{
    // Kernel lists are read from position 1, not 0.
    int ifail = 0, start = 1, ignored = 0;
    out->assign(static_cast<size_t>(count > 0 ? count : 0), 0.0);
    // A count of zero or less gives an empty vector and code 0 without a read, so callers must
    // check their sizes before indexing.
    if (count > 0)
        GTRLLI(&list, &start, &count, out->data(), &ifail);
    // Deleted whether or not the read worked. The code of the deletion goes into its own variable
    // so that it cannot hide the read's code.
    if (list != 0)
        DELENT(&list, &ignored);
    return ifail;
}

void delete_list(int list)
{
    // Tag 0 stands for no list and is skipped; the code of the deletion is dropped.
    int ignored = 0;
    if (list != 0)
        DELENT(&list, &ignored);
}

// 1 when the integer list holds the periodic property; the list is deleted.
int periodic_property(int list)
{
    // A list that cannot be counted or read leaves zeros or no entries in props, and the curve is
    // then normally taken as not periodic rather than rejected.
    int n = 0, ifail = 0, start = 1, found = 0;
    COLIST(&list, &n, &ifail);
    std::vector<int> props(static_cast<size_t>(n > 0 ? n : 0));
    if (ifail == 0 && n > 0)
        GTINLI(&list, &start, &n, props.data(), &ifail);
    for (int p : props)
        if (p == KI_property_periodic)
            found = 1;
    delete_list(list);
    return found;
}

// The kernel's parameter limits of the curve become the pcurve's extents
// when they differ from its domain by more than 1e-6 of its length. 0, or
// the kernel's code.
int take_kernel_limits(int tag, pcurve *c, const double range[2])
{
    // Meant to run after apply_pcurve_trim: the extents set here stay on the record as a trim and
    // are not cut into the poles. The caller still owns the record when this fails.
    double limits[2];
    int ifail = 0;
    ENCUPA(&tag, limits, &ifail);
    if (ifail != 0)
        return ifail;
    double length = range[1] - range[0];
    // The tolerance is relative to the domain. With a domain of [0, 2] it is 2e-6, so limits of
    // [0, 1.5] become the extents, while [0, 2.000001] leaves the record as it is.
    if (std::fabs(limits[0] - range[0]) > 1e-6 * length || std::fabs(limits[1] - range[1]) > 1e-6 * length) {
        c->trim = 1;
        c->trim_start = limits[0];
        c->trim_end = limits[1];
    }
    return 0;
}

// The message texts of one reader of B-spline data.
struct BsplineWords {
    // The poles and knots texts take the kernel's code and then the curve's id; trim and limits
    // take the id alone. A new text must keep to that order of arguments.
    const char *poles, *knots, *trim, *limits;
};

// A kernel B-spline's lists as a NURBS pcurve with the trim to its domain
// applied and the kernel's limits as extents when they differ from it.
int bspline_entry(int tag, int pole_list, int dim, int order, int n, int knot_list, int periodic, const BsplineWords &w,
                  gco_block *store)
{
    // Shared by rd_bcurve_ps and rd_trcurve. Both lists are handed over to
    // ps_bspline_lists_to_pcurve, so nothing here deletes them, even on failure.
    int id = ps_identifier_of(tag), bad = 0, ifail = 0;
    pcurve *c = nullptr;
    if (ps_bspline_lists_to_pcurve(pole_list, dim, order, n, knot_list, periodic, 0, &c, &bad, &ifail) != 0) {
        if (bad == 1)
            progress_error(w.poles, ifail, id);
        else if (bad == 2)
            progress_error(w.knots, ifail, id);
        else
            progress_error(w.trim, id);
        return -1;
    }
    // Copied before apply_pcurve_trim is given the record to change, because take_kernel_limits
    // has to compare with the full domain the curve started from.
    double range[2] = {c->trim_start, c->trim_end};
    if (apply_pcurve_trim(&c) != 0) {
        free_pcurve(&c);
        return progress_error(w.trim, id), -1;
    }
    if (take_kernel_limits(tag, c, range) != 0) {
        free_pcurve(&c);
        return progress_error(w.limits, id), -1;
    }
    // The store's answer is an index of zero or more on success, reduced here to the readers' 0 or
    // -1.
    return add_ps_read_entry(store, PCURVE, c, 'n', id) >= 0 ? 0 : -1;
}

// u = unit(a), v = unit(b), n = unit(u x v) into the columns of orient; -1
// with the reader's message for the axis that fails.
int conic_frame(const double a[3], const double b[3], double orient[9], int *which)
{
    // Works on copies, so the caller's axes stay untouched. *which is set before each step and so
    // names the one that failed: 0 for u, 1 for v, 2 for n. rd_ellipse_ps uses it directly as an
    // index into its messages.
    double u[3] = {a[0], a[1], a[2]}, v[3] = {b[0], b[1], b[2]}, n[3];
    *which = 0;
    if (util_normalise_vector(u) != 0)
        return -1;
    *which = 1;
    if (util_normalise_vector(v) != 0)
        return -1;
    *which = 2;
    if (util_unit_cross_product(u, v, n, 1e-6) != 0)
        return -1;
    // Stored by rows: row i holds component i of u, v and n, so u lies in elements 0, 3 and 6.
    for (int i = 0; i < 3; i++) {
        orient[3 * i] = u[i];
        orient[3 * i + 1] = v[i];
        orient[3 * i + 2] = n[i];
    }
    return 0;
}

}  // namespace

// Poles and knots are read first and checked afterwards, so that both kernel lists are gone on
// every return. *bad_list is moved on before each stage and goes back to 0 only once the record
// exists.
int ps_bspline_lists_to_pcurve(int pole_list, int dim, int order, int n, int knot_list, int periodic,
                               int normalise_knots, pcurve **out, int *bad_list, int *ifail)
{
    *out = nullptr;
    *bad_list = 0;
    std::vector<double> poles, knots;
    if ((*ifail = list_reals(pole_list, dim * n, &poles)) != 0) {
        // list_reals has deleted the pole list, but the knot list has not been read yet and would
        // be left behind in the kernel.
        delete_list(knot_list);
        *bad_list = 1;
        return -1;
    }
    // A periodic curve brings only the n + 1 knots of one period; the others are made below.
    if ((*ifail = list_reals(knot_list, periodic ? n + 1 : n + order, &knots)) != 0) {
        *bad_list = 2;
        return -1;
    }
    *bad_list = 3;
    // Must come before poles[0] and knots[d] are used, since a count below 1 would leave the
    // vectors too short.
    if (n < 1 || order < 2 || (dim != 3 && dim != 4))
        return -1;
    // Scales without shifting: knots from 2 to 4 become 1 to 2, a range of length 1 that need not
    // start at 0. It has to precede the unwrapping, which takes the period from these values.
    if (normalise_knots) {
        double f = 1 / (knots.back() - knots.front());
        for (double &k : knots)
            k *= f;
    }
    int d = order - 1, rational = dim == 4;
    std::vector<double> points;
    // The first pole after scaling. Every point is stored relative to it, so the first one becomes
    // (0, 0, 0).
    double origin[3] = {poles[0] * scale(), poles[1] * scale(), poles[2] * scale()};
    for (int i = 0; i < n; i++) {
        const double *p = &poles[static_cast<size_t>(i) * dim];
        // Four values a point whatever dim is. Only the three coordinates are scaled; a weight
        // goes through as read.
        points.insert(points.end(), {p[0] * scale() - origin[0], p[1] * scale() - origin[1], p[2] * scale() - origin[2],
                                     rational ? p[3] : 1.0});
    }
    if (periodic) {
        // Unwrapped: the first d poles again after the last, d knots of the
        // neighbouring periods before and after.
        for (int i = 0; i < 4 * d; i++)
            points.push_back(points[static_cast<size_t>(i)]);
        // Example with degree 2, 4 poles and knots 0 1 2 3 4: the period is 4, the knots -2 -1 go
        // in front and 5 6 behind. That makes 9 knots for 6 poles, which is again poles + degree +
        // 1.
        double period = knots[n] - knots[0];
        std::vector<double> full;
        for (int i = 0; i < d; i++)
            full.push_back(knots[n - d + i] - period);
        full.insert(full.end(), knots.begin(), knots.end());
        for (int i = 1; i <= d; i++)
            full.push_back(knots[i] + period);
        // n is raised together with the knots, so that knots[d] and knots[n] below still bound one
        // period, 0 to 4 in the example.
        knots = full;
        n += d;
    }
    // The domain on which the curve is fully defined; the d knots outside it on either side only
    // support the end spans.
    double range[2] = {knots[d], knots[n]};
    *out = create_pcurve(702, d, n, points.data(), knots.data() + 1, origin, 1, range, 0, rational, 0, 0, 0);
    if (*out == nullptr)
        return -1;
    *bad_list = 0;
    return 0;
}

// Turns the line into its two end points, each point + t * direction. With point (1, 0, 0),
// direction (0, 0, 1), limits 0 and 2 and a scale of 1000 they are (1000, 0, 0) and (1000, 0,
// 2000).
int rd_line_ps(int tag, const double point[3], const double direction[3], gco_block *store)
{
    int id = ps_identifier_of(tag), ifail = 0;
    double t[2];
    ENCUPA(&tag, t, &ifail);
    if (ifail != 0)
        return progress_error("Error in determination of parametric extents for line id %d", id), -1;
    double ends[6];
    for (int k = 0; k < 2; k++)
        for (int i = 0; i < 3; i++)
            ends[3 * k + i] = (point[i] + t[k] * direction[i]) * scale();
    string *s = create_string(301, 2, ends, 304);
    if (s == nullptr)
        return -1;
    return add_ps_read_entry(store, STRING, s, 'n', id) >= 0 ? 0 : -1;
}

// The caller supplies only the axis, so the direction of u is found by evaluating the circle at
// parameter 0. The kernel's limits then count from u and can be stored as angles without a shift.
int rd_circle_ps(int tag, const double centre[3], const double axis[3], double radius, gco_block *store)
{
    int id = ps_identifier_of(tag), ifail = 0;
    double zero = 0, p0[3], c[3] = {centre[0] * scale(), centre[1] * scale(), centre[2] * scale()};
    ENPOPC(&tag, &zero, p0, &ifail);
    if (ifail != 0)
        return progress_error("Error in evaluation of x axis position for circle id %d", id), -1;
    // Both points are scaled before the subtraction; mixing scaled and unscaled ones would turn
    // the direction.
    double u[3] = {p0[0] * scale() - c[0], p0[1] * scale() - c[1], p0[2] * scale() - c[2]};
    if (util_normalise_vector(u) != 0)
        return progress_error("Error in evaluation of u vector for circle id %d", id), -1;
    double v[3], n[3];
    if (util_unit_cross_product(axis, u, v, 1e-6) != 0)
        return progress_error("Error in evaluation of v vector for circle id %d", id), -1;
    // n is rebuilt from u and v instead of copying the axis, so that it is square to both. For
    // axis z and u along x, v is y and n is z.
    if (util_unit_cross_product(u, v, n, 1e-6) != 0)
        return progress_error("Error in evaluation of normal vector for circle id %d", id), -1;
    double limits[2];
    ENCUPA(&tag, limits, &ifail);
    if (ifail != 0)
        return progress_error("Error in determination of parametric extents for circle id %d", id), -1;
    // Same layout as in conic_frame: u, v and n are the columns.
    double orient[9] = {u[0], v[0], n[0], u[1], v[1], n[1], u[2], v[2], n[2]};
    // The centre expressed in the conic's own frame, not in model axes. A centre (1, 2, 3) with u
    // = (0, 1, 0), v = (-1, 0, 0) and n = (0, 0, 1) gives (2, -1, 3).
    double vertex[3] = {c[0] * u[0] + c[1] * u[1] + c[2] * u[2], c[0] * v[0] + c[1] * v[1] + c[2] * v[2],
                        c[0] * n[0] + c[1] * n[1] + c[2] * n[2]};
    conic *k = create_conic(200, vertex, radius * scale(), limits[0], limits[1], orient);
    if (k == nullptr)
        return -1;
    return add_ps_read_entry(store, CONIC, k, 'n', id) >= 0 ? 0 : -1;
}

// Unlike the circle, the ellipse comes with both of its directions, so no evaluation is needed.
// They are normalised but not made square to each other, which relies on the kernel giving
// perpendicular axes.
int rd_ellipse_ps(int tag, const double centre[3], const double u[3], const double v[3], double major, double minor,
                  gco_block *store)
{
    int id = ps_identifier_of(tag), ifail = 0, which = 0;
    double orient[9];
    if (conic_frame(u, v, orient, &which) != 0) {
        const char *words[3] = {"Error in evaluation of u vector for ellipse id %d",
                                "Error in evaluation of v vector for ellipse id %d",
                                "Error in evaluation of normal vector for ellipse id %d"};
        return progress_error(words[which], id), -1;
    }
    double limits[2];
    ENCUPA(&tag, limits, &ifail);
    if (ifail != 0)
        return progress_error("Error in determination of parametric extents for ellipse id %d", id), -1;
    double c[3] = {centre[0] * scale(), centre[1] * scale(), centre[2] * scale()}, vertex[3];
    // The dot product of the centre with column j, as for the circle's vertex.
    for (int j = 0; j < 3; j++)
        vertex[j] = c[0] * orient[j] + c[1] * orient[3 + j] + c[2] * orient[6 + j];
    conic *k = create_conic(204, vertex, 0.0, major * scale(), minor * scale(), limits[0], limits[1], orient);
    if (k == nullptr)
        return -1;
    return add_ps_read_entry(store, CONIC, k, 'n', id) >= 0 ? 0 : -1;
}

// Fetches the curve's own B-spline data and leaves the conversion to bspline_entry.
int rd_bcurve_ps(int tag, gco_block *store)
{
    ps_read_trace("      rd_curve id %d\n", ps_identifier_of(tag));
    int poles = 0, dim = 0, order = 0, n = 0, knots = 0, props = 0, ifail = 0;
    OUBSPC(&tag, &poles, &dim, &order, &n, &knots, &props, &ifail);
    if (ifail != 0)
        return progress_error("Error %d in read of curve id %d", ifail, ps_identifier_of(tag)), -1;
    BsplineWords w = {"Error %d in reading control points for curve id %d",
                      "Error %d in reading knot values for curve id %d", "Error in trim of curve id %d",
                      "Error in read for trimming extents for curve id %d"};
    // periodic_property deletes the property list and bspline_entry takes care of the other two,
    // so all three lists are used up by this one call.
    int result = bspline_entry(tag, poles, dim, order, n, knots, periodic_property(props), w, store);
    ps_read_trace("      rd_curve end\n");
    return result;
}

// Follows the path of rd_bcurve_ps, but the kernel first converts the curve to a B-spline within
// the given tolerance. The two otherwise differ only in their messages and traces.
int rd_trcurve(int tag, gco_block *store)
{
    ps_read_trace("      rd_curve id %d\n", ps_identifier_of(tag));
    int poles = 0, dim = 0, order = 0, n = 0, knots = 0, props = 0, ifail = 0, option = 0;
    double tolerance = 1e-4;
    OUBSCU(&tag, &tolerance, &option, &poles, &dim, &order, &n, &knots, &props, &ifail);
    if (ifail != 0)
        return progress_error("Error %d in read of trimmed curve id %d", ifail, ps_identifier_of(tag)), -1;
    BsplineWords w = {"Error %d in reading control points for trimmed curve id %d",
                      "Error %d in reading knot values for trimmed curve id %d", "Error in trim of trimmed curve id %d",
                      "Error in read for trimming extents for trim curve id %d"};
    return bspline_entry(tag, poles, dim, order, n, knots, periodic_property(props), w, store);
}

// Does not use ps_bspline_lists_to_pcurve, which scales its poles and accepts only dim 3 or 4.
// Here the poles are surface parameters of dim 2, or 3 with a weight, and must stay unscaled.
int rd_spcurve(int tag, gco_block *store, int *basis)
{
    int id = ps_identifier_of(tag);
    ps_read_trace("      rd_curve %d\n", id);
    int surface = 0, dim = 0, order = 0, n = 0, pole_list = 0, knot_list = 0, ifail = 0;
    OUSPCU(&tag, &surface, &dim, &order, &n, &pole_list, &knot_list, &ifail);
    if (ifail != 0)
        return progress_error("Error %d in read of SP curve id %d", ifail, id), -1;
    std::vector<double> poles, knots;
    if ((ifail = list_reals(pole_list, dim * n, &poles)) != 0) {
        delete_list(knot_list);
        return progress_error("Error %d in reading control points for SP curve id %d", ifail, id), -1;
    }
    // The knots are read as n + order values, with no periodic form to unwrap.
    if ((ifail = list_reals(knot_list, n + order, &knots)) != 0)
        return progress_error("Error %d in reading knot values for SP curve id %d", ifail, id), -1;
    int d = order - 1, rational = dim == 3;
    double origin[3] = {poles[0], poles[1], 0};
    std::vector<double> points;
    for (int i = 0; i < n; i++) {
        const double *p = &poles[static_cast<size_t>(i) * dim];
        // The third coordinate is zero, so the weight moves from the third place of the kernel's
        // pole to the fourth place of the point.
        points.insert(points.end(), {p[0] - origin[0], p[1] - origin[1], 0.0, rational ? p[2] : 1.0});
    }
    double range[2] = {knots[d], knots[n]};
    pcurve *c = create_pcurve(702, d, n, points.data(), knots.data() + 1, origin, 1, range, 0, rational, 0, 0, 0);
    if (c == nullptr || apply_pcurve_trim(&c) != 0) {
        free_pcurve(&c);
        return progress_error("Error in trim of SP curve id %d", id), -1;
    }
    if (take_kernel_limits(tag, c, range) != 0) {
        free_pcurve(&c);
        return progress_error("Error in read for trimming extents for SP curve id %d", id), -1;
    }
    // Written only once the record is complete; a reader that fails earlier leaves the caller's
    // value alone.
    if (basis != nullptr)
        *basis = surface;
    ps_read_trace("      rd_spcurve end\n");
    return add_ps_read_entry(store, PCURVE, c, 'n', id) >= 0 ? 0 : -1;
}

int rd_curve(int tag, gco_block *store, int *basis)
{
    int id = ps_identifier_of(tag);
    ps_read_trace("      rd_curve id %d\n", id);
    int type = 0, ifail = 0;
    // What OUTCUR puts here depends on the type: d1 is a line's direction, a circle's axis or an
    // ellipse's major direction; reals holds the radius, or the major and minor radii.
    double point[3], d1[3], d2[3], reals[2];
    OUTCUR(&tag, &type, point, d1, d2, reals, &ifail);
    if (ifail != 0)
        return progress_info("  Error %d in read of PS curve id %d\n", ifail, id), -1;
    ps_read_trace("      curve is type %d\n", type);
    int result = -1;
    switch (type) {
    case KI_curve_line:
        result = rd_line_ps(tag, point, d1, store);
        break;
    case KI_curve_circle:
        result = rd_circle_ps(tag, point, d1, reals[0], store);
        break;
    case KI_curve_ellipse:
        result = rd_ellipse_ps(tag, point, d1, d2, reals[0], reals[1], store);
        break;
    case KI_curve_bspline:
        result = rd_bcurve_ps(tag, store);
        break;
    // The only case that writes *basis. For other types it keeps the caller's value, so set it
    // beforehand to tell them apart.
    case KI_curve_sp:
        result = rd_spcurve(tag, store, basis);
        break;
    case KI_curve_trimmed:
        result = rd_trcurve(tag, store);
        break;
    default:
        progress_error("Error in read of curve id %d ", id);
        progress_continue(" => unsupported type %d\n", type);
        return -1;
    }
    ps_read_trace("      rd_curve end\n");
    return result;
}
