// Senses, joins and bridges of the edges of a face read from CATIA V4.
#include "catia4_read/solids/loop_ends.h"

#include "brep/check/pcurve_areas.h"
#include "catia4_read/solids/uv_curve_links.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The distance is squared, so callers compare it with tol * tol.
double dist2(const double *a, const double *b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// Where an edge meets the one before it in the loop, and where it leaves.
const double *leaving_end(const double ends[6], int sense)
{
    return sense > 0 ? ends + 3 : ends;
}
const double *arriving_end(const double ends[6], int sense)
{
    return sense > 0 ? ends : ends + 3;
}

// The 3D start and end of the edge's curve.
int curve_ends_3d(gco_data *entries, const pcurve *uvc, double ends[6])
{
    int surface = 0, curve = 0;
    get_uv_curve_links(uvc, &surface, &curve);
    // Edges without a 3D curve, such as those made by insert_degenerate_uv_edge, have link 0 and
    // end here.
    if (curve <= 0)
        return -1;
    return edge_curve_ends(entries, curve, ends);
}

// The target is an absolute u,v point, while poles are held relative to the origin: with an origin
// of 10 a target of 12 is stored as 2. The pole's fourth value is left alone.
void set_pole(pcurve *pc, int index, const double target[3])
{
    for (int k = 0; k < 3; k++)
        pc->points[GCO_POLE_SIZE * index + k] = target[k] - pc->origin[k];
    if (pc->cache)
        free_pcurve_cache(&pc->cache);
}

}  // namespace

namespace {

// The ends of a face's edge curves are asked when its loops are ordered
// and again when its vertices are made, with the curves unchanged between:
// a degree-9 arc's two ends cost some 5,000 instructions. The last answers
// are kept with every value of the pcurve an evaluation reads (its form,
// degree, pole count, flags, trim, origin, poles and knots) and given again
// only to a curve whose values are still those, bit for bit: the answer its
// own evaluation would give. Other kinds of curve are evaluated each time.
struct kept_ends {
    // 0 marks an unused slot; it matches no request, since only curves above 0 are looked up.
    int curve = 0;
    char form = 0, knotted = 0;
    int16_t degree = 0, npoints = 0, trim = 0, uniform = 0, rational = 0;
    double origin[3] = {0, 0, 0};
    double range[2] = {0, 0};
    std::vector<double> values;  // the poles, then the knots
    double ends[6] = {0, 0, 0, 0, 0, 0};
};

const int KEPT_ENDS = 32;

// next is the slot to be written next, so once all 32 are filled the oldest answer is replaced
// first.
struct kept_ends_ring {
    kept_ends slot[KEPT_ENDS];
    int next = 0;
};

kept_ends_ring &kept_ends_of_run()
{
    thread_local kept_ends_ring ring;
    return ring;
}

size_t values_of(const pcurve *pc)
{
    const size_t poles = static_cast<size_t>(pc->npoints) * GCO_POLE_SIZE;
    return pc->knots ? poles + static_cast<size_t>(gco_knot_count(pc->npoints, pc->degree)) : poles;
}

bool same_curve(const kept_ends &k, int curve, const pcurve *pc)
{
    // The number of values is compared before the poles and knots are, so those compares stay
    // inside both arrays. Comparing bits makes 0.0 and -0.0 differ, which only costs an
    // evaluation.
    if (k.curve != curve || k.form != pc->form || k.degree != pc->degree || k.npoints != pc->npoints ||
        k.trim != pc->trim || k.uniform != pc->uniform || k.rational != pc->rational ||
        k.knotted != (pc->knots ? 1 : 0) || k.values.size() != values_of(pc) ||
        std::memcmp(k.origin, pc->origin, sizeof k.origin) != 0 ||
        std::memcmp(&k.range[0], &pc->trim_start, sizeof(double)) != 0 ||
        std::memcmp(&k.range[1], &pc->trim_end, sizeof(double)) != 0)
        return false;
    const size_t poles = static_cast<size_t>(pc->npoints) * GCO_POLE_SIZE;
    if (std::memcmp(k.values.data(), pc->points, poles * sizeof(double)) != 0)
        return false;
    return !pc->knots ||
           std::memcmp(k.values.data() + poles, pc->knots, (k.values.size() - poles) * sizeof(double)) == 0;
}

void keep_ends(int curve, const pcurve *pc, const double ends[6])
{
    kept_ends_ring &ring = kept_ends_of_run();
    kept_ends &k = ring.slot[ring.next];
    ring.next = (ring.next + 1) % KEPT_ENDS;
    k.curve = curve;
    k.form = pc->form;
    k.knotted = pc->knots ? 1 : 0;
    k.degree = pc->degree;
    k.npoints = pc->npoints;
    k.trim = pc->trim;
    k.uniform = pc->uniform;
    k.rational = pc->rational;
    std::memcpy(k.origin, pc->origin, sizeof k.origin);
    k.range[0] = pc->trim_start;
    k.range[1] = pc->trim_end;
    const size_t poles = static_cast<size_t>(pc->npoints) * GCO_POLE_SIZE;
    k.values.assign(pc->points, pc->points + poles);
    if (pc->knots)
        k.values.insert(k.values.end(), pc->knots, pc->knots + (values_of(pc) - poles));
    std::memcpy(k.ends, ends, sizeof k.ends);
}

}  // namespace

int edge_curve_ends(gco_data *entries, int curve, double ends[6])
{
    static const double params[2] = {0.0, 1.0};
    const pcurve *pc = nullptr;
    if (entries && curve > 0 && entries[curve].header && entries[curve].header->entity_type == PCURVE &&
        entries[curve].entity) {
        pc = static_cast<const pcurve *>(entries[curve].entity);
        // A pcurve without poles has nothing to compare, so it goes straight to the evaluation and
        // is not kept.
        if (!pc->points)
            pc = nullptr;
    }
    if (pc)
        for (const kept_ends &k : kept_ends_of_run().slot)
            if (same_curve(k, curve, pc)) {
                std::memcpy(ends, k.ends, sizeof k.ends);
                return 0;
            }
    const int status = eval_gco_curve(entries, curve, 2, params, 1, ends);
    if (status == 0 && pc)
        keep_ends(curve, pc, ends);
    return status;
}

// The gap allowed between edges: 0.01 for a factor of 10. Factors of 1e-4 or less, zero and
// negative ones among them, give 0.1, so there is no division by zero.
double loop_gap_tol(void)
{
    double f = translator_options.units_factor;
    return f <= 1e-4 ? 0.1 : 0.1 / f;
}

void reverse_uv_curve(pcurve *uvc)
{
    if (!uvc || !uvc->points)
        return;
    int n = uvc->npoints;
    for (int i = 0, j = n - 1; i < j; i++, j--)
        for (int k = 0; k < GCO_POLE_SIZE; k++)
            std::swap(uvc->points[GCO_POLE_SIZE * i + k], uvc->points[GCO_POLE_SIZE * j + k]);
    if (uvc->form == 'n' && uvc->knots) {
        int nk = gco_knot_count(uvc->npoints, uvc->degree);
        double last = uvc->knots[nk - 1];
        // Each knot becomes last minus its mirror partner, which keeps them rising: 0, 0, 1, 3, 3
        // becomes 0, 0, 2, 3, 3. With an odd count the middle knot meets itself, hence i <= j.
        for (int i = 0, j = nk - 1; i <= j; i++, j--) {
            double a = uvc->knots[i], b = uvc->knots[j];
            uvc->knots[i] = last - b;
            uvc->knots[j] = last - a;
        }
        // Both old limits are copied first, as each new one needs the other: with last 3, a trim
        // of 1 to 3 becomes 0 to 2.
        double t0 = uvc->trim_start, t1 = uvc->trim_end;
        uvc->trim_start = last - t1;
        uvc->trim_end = last - t0;
    }
    if (uvc->cache)
        free_pcurve_cache(&uvc->cache);
}

int uv_curve_signed_area(pcurve *uvc, double *area)
{
    if (!uvc || !uvc->points || uvc->npoints < 1 || uvc->degree < 1)
        return -1;
    double t0 = 0.0, t1 = 0.0;
    get_pcurve_extents(uvc, &t0, &t1);
    bool whole = uvc->trim != 1;
    if (!whole && uvc->knots) {
        int nk = gco_knot_count(uvc->npoints, uvc->degree);
        // A trim that reaches both end knots within a thousandth of its span counts as none: for a
        // range of 0 to 10 the slack is 0.01.
        double slack = 0.001 * std::fabs(t1 - t0);
        whole = std::fabs(t0 - uvc->knots[0]) <= slack && std::fabs(t1 - uvc->knots[nk - 1]) <= slack;
    }
    std::vector<double> pts;
    if (uvc->degree == 1 && whole) {
        pts.resize(3 * static_cast<size_t>(uvc->npoints));
        for (int i = 0; i < uvc->npoints; i++)
            for (int k = 0; k < 3; k++)
                pts[3 * i + k] = uvc->points[GCO_POLE_SIZE * i + k] + uvc->origin[k];
    } else if (uvc->degree >= 5) {
        return calc_pcurve_uv_area(uvc, area);
    } else {
        // Samples grow with the number of poles: 7 poles of degree 3 give 4 * 2 + 1 = 9 points.
        // With fewer poles than the degree n is 1, and the area 0.
        int n = 4 * (uvc->npoints / uvc->degree) + 1;
        std::vector<double> params(static_cast<size_t>(n));
        for (int i = 0; i < n; i++)
            params[i] = (n == 1) ? t0 : t0 + (t1 - t0) * i / (n - 1);
        pts.resize(3 * static_cast<size_t>(n));
        if (eval_pcurve(uvc, n, params.data(), 0, pts.data()) != 0)
            return -1;
    }
    double sum = 0.0;
    // Each step adds twice the area under it, so over a closed loop the sum is minus twice the
    // area when it runs counter-clockwise: the unit square gives -2.
    for (size_t i = 3; i + 2 < pts.size(); i += 3)
        sum += (pts[i] - pts[i - 3]) * (pts[i - 2] + pts[i + 1]);
    *area = sum;
    return 0;
}

// Makes the u,v curve run the same way as its 3D curve, by putting its ends on the surface and
// seeing which 3D end each is closer to. ends returns the u,v end points in the final direction;
// without a 3D curve the direction is left.
int orient_uv_edge_curve(pcurve **uvc, gco_data *entries, double ends[6])
{
    int status = get_pcurve_end_points(*uvc, ends);
    if (status != 0)
        return status;
    int surface = 0, curve = 0;
    get_uv_curve_links(*uvc, &surface, &curve);
    if (curve <= 0)
        return 0;
    double C[6], S0[3], S1[3];
    const double uv0[2] = {ends[0], ends[1]};
    if (curve_ends_3d(entries, *uvc, C) != 0 || eval_gco_surface(entries, surface, 1, uv0, S0) != 0)
        return -1;
    double a = dist2(C, S0), b = dist2(C + 3, S0);
    if (a <= b)
        return 0;
    const double uv1[2] = {ends[3], ends[4]};
    if (eval_gco_surface(entries, surface, 1, uv1, S1) != 0)
        return 0;
    double c = dist2(C, S1), d = dist2(C + 3, S1);
    // a + d is the misfit of the present direction and b + c that of the reverse: with a = 100, b
    // = 1, c = 0 and d = 81 the curve is turned.
    if (d > c || a + d > b + c) {
        reverse_pcurve(uvc);
        for (int k = 0; k < 3; k++)
            std::swap(ends[k], ends[3 + k]);
    }
    return 0;
}

// Tries the four ways two edges can meet and takes the closest; on a tie the first in the table
// wins. With a from 0 to 1 and b from 2 to 1 the ends meet, which gives senses 1 and -1.
int match_edge_ends(const double a[6], const double b[6], double tol, int *sense_a, int *sense_b)
{
    const double d[4] = {dist2(b, a + 3), dist2(b + 3, a + 3), dist2(b, a), dist2(b + 3, a)};
    static const int sa[4] = {1, 1, -1, -1}, sb[4] = {1, -1, 1, -1};
    int best = 0;
    for (int i = 1; i < 4; i++)
        if (d[i] < d[best])
            best = i;
    // Written as a negated test so that a NaN distance left as the best fails too; the senses are
    // then not written.
    if (!(d[best] < tol * tol))
        return -1;
    *sense_a = sa[best];
    *sense_b = sb[best];
    return 0;
}

// Adds to each join of a and b the distance from b's other end to the nearer end of c, which
// settles pairs that touch at both ends. With a and b both from 0 to 5 and c from 5 to 9, the join
// at 0 scores 0 and the one at 5 scores 5, giving senses -1 and 1.
int match_three_edge_ends(const double a[6], const double b[6], const double c[6], double tol, int *sense_a,
                          int *sense_b)
{
    auto to_c = [c](const double *p) { return std::sqrt(std::min(dist2(p, c), dist2(p, c + 3))); };
    const double d[4] = {std::sqrt(dist2(b, a + 3)) + to_c(b + 3), std::sqrt(dist2(b + 3, a + 3)) + to_c(b),
                         std::sqrt(dist2(b, a)) + to_c(b + 3), std::sqrt(dist2(b + 3, a)) + to_c(b)};
    static const int sa[4] = {1, 1, -1, -1}, sb[4] = {1, -1, 1, -1};
    int best = 0;
    for (int i = 1; i < 4; i++)
        if (d[i] < d[best])
            best = i;
    // Two gaps are summed, so the limit is twice the tolerance.
    if (!(d[best] < 2.0 * tol))
        return -1;
    *sense_a = sa[best];
    *sense_b = sb[best];
    return 0;
}

// The sense is 1 when the edge's start lies at the point and -1 when its end does. On equal
// distances, as with a closed edge, it is -1.
int match_free_end(const double point[3], const double ends[6], double tol, int *sense)
{
    double d0 = dist2(point, ends), d1 = dist2(point, ends + 3);
    double d = d1 <= d0 ? d1 : d0;
    if (!(d < tol * tol))
        return -1;
    *sense = d1 <= d0 ? -1 : 1;
    return 0;
}

// The single closest pair of ends decides the sense of the first edge: 1 if its start meets the
// last edge or its end meets the second, -1 for the other two cases.
int match_edge_ends_3d(int last, int first, int second, pcurve **curves, gco_data *entries, int *sense_first)
{
    double L[6], F[6], S[6];
    if (curve_ends_3d(entries, curves[last], L) != 0 || curve_ends_3d(entries, curves[first], F) != 0)
        return -1;
    // In a loop of two edges the second is also the last, and would vote for both senses with the
    // same distance.
    bool with_second = second != last;
    if (with_second && curve_ends_3d(entries, curves[second], S) != 0)
        return -1;
    double d[8];
    int n = 4;
    d[0] = dist2(L, F);
    d[1] = dist2(L + 3, F);
    d[2] = dist2(L, F + 3);
    d[3] = dist2(L + 3, F + 3);
    if (with_second) {
        d[4] = dist2(F, S);
        d[5] = dist2(F + 3, S);
        d[6] = dist2(F, S + 3);
        d[7] = dist2(F + 3, S + 3);
        n = 8;
    }
    static const int sense[8] = {1, 1, -1, -1, -1, 1, -1, 1};
    int best = 0;
    for (int i = 1; i < n; i++)
        if (d[i] < d[best])
            best = i;
    double tol = loop_gap_tol();
    if (!(d[best] < tol * tol))
        return -1;
    *sense_first = sense[best];
    return 0;
}

// Closes the u,v gap where a is left and b begins by moving end poles, in place. The target is the
// middle of the gap, or the crossing of the two end tangents if that is usable.
void join_uv_edge_ends(const double ends_a[6], const double ends_b[6], pcurve *a, pcurve *b, int sense_a, int sense_b)
{
    if (!a || !b || !a->points || !b->points)
        return;
    const double *Pa = leaving_end(ends_a, sense_a);
    const double *Pb = arriving_end(ends_b, sense_b);
    double gap2 = dist2(Pa, Pb);
    double target[3] = {0.5 * (Pa[0] + Pb[0]), 0.5 * (Pa[1] + Pb[1]), 0.5 * (Pa[2] + Pb[2])};

    double ta = sense_a > 0 ? 1.0 : 0.0, tb = sense_b > 0 ? 0.0 : 1.0, Da[6], Db[6];
    bool has_a = eval_pcurve_deriv(a, 1, &ta, 1, Da) == 0 && Da[3] * Da[3] + Da[4] * Da[4] + Da[5] * Da[5] >= 0.001;
    bool has_b = eval_pcurve_deriv(b, 1, &tb, 1, Db) == 0 && Db[3] * Db[3] + Db[4] * Db[4] + Db[5] * Db[5] >= 0.001;
    if (has_a && has_b) {
        double t1 = 0.0, t2 = 0.0, X[3];
        // 9 * gap2 lets the crossing lie at most 3 gaps from either end, so nearly parallel
        // tangents cannot throw it far off.
        if (util_intersect_lines_3d(Pa, Da + 3, Pb, Db + 3, &t1, &t2, X) == 1 && dist2(X, Pa) <= 9.0 * gap2 &&
            dist2(X, Pb) <= 9.0 * gap2)
            std::memcpy(target, X, sizeof target);
    }
    int pole_a = sense_a > 0 ? a->npoints - 1 : 0;
    int pole_b = sense_b > 0 ? 0 : b->npoints - 1;
    bool trim_a = a->trim == 1, trim_b = b->trim == 1;
    // A trimmed curve ends at its trim, which need not be at an end pole, so it is not moved: the
    // other curve goes to it, and with two trimmed ones the gap stays.
    if (trim_a && trim_b)
        return;
    if (trim_a) {
        set_pole(b, pole_b, Pa);
    } else if (trim_b) {
        set_pole(a, pole_a, Pb);
    } else {
        set_pole(a, pole_a, target);
        set_pole(b, pole_b, target);
    }
}

// Puts a straight u,v edge from a to b behind edge index, on the same surface but with curve link
// 0, as it has no curve in space. On -1 the lists are unchanged.
int insert_degenerate_uv_edge(face_loop_lists *loop, int index, const double a[3], const double b[3])
{
    int total = 0;
    for (int d = 0; d < loop->nloops; d++)
        total += loop->nedges[d] > 0 ? loop->nedges[d] : 0;
    if (index < 0 || index >= total || total + 1 > loop->capacity)
        return -1;
    const double poles[8] = {a[0], a[1], 0.0, 1.0, b[0], b[1], 0.0, 1.0};
    const double knots[2] = {0.0, 1.0}, origin[3] = {0.0, 0.0, 0.0}, range[2] = {0.0, 1.0};
    pcurve *pc = create_pcurve(702, 1, 2, poles, knots, origin, 0, range, 0, 0, 0, 0, 0);
    if (!pc)
        return -1;
    int surface = 0;
    get_uv_curve_links(loop->curves[index], &surface, nullptr);
    set_uv_curve_link(pc, UV_LINK_SURFACE, surface);
    set_uv_curve_link(pc, UV_LINK_CURVE, 0);
    // Runs from the top down so that nothing is overwritten before it is moved: with 4 edges and
    // index 1, 3 goes to 4 and 2 to 3, which frees slot 2.
    for (int i = total; i > index + 1; i--) {
        loop->curves[i] = loop->curves[i - 1];
        loop->edgeptr[i] = loop->edgeptr[i - 1];
        loop->direction[i] = loop->direction[i - 1];
    }
    loop->curves[index + 1] = pc;
    loop->edgeptr[index + 1] = 0;
    loop->direction[index + 1] = 1;
    loop->nedges[0]++;
    return 0;
}

// With a below 0 edge 0 stands for a and both senses are open; otherwise the direction of a must
// already be settled, and only that of b is chosen.
int bridge_loop_gap(face_loop_lists *loop, int a, int b, const double uv_a[6], const double uv_b[6], double ends3d_a[6],
                    double ends3d_b[6], gco_data *entries)
{
    int ia = a < 0 ? 0 : a;
    if (curve_ends_3d(entries, loop->curves[ia], ends3d_a) != 0) {
        progress_error("  Edge checking - geometry curve %d evaluation error\n", ia + 1);
        return -1;
    }
    if (curve_ends_3d(entries, loop->curves[b], ends3d_b) != 0) {
        progress_error("  Edge checking - geometry curve %d evaluation error\n", b + 1);
        return -1;
    }
    double tol = loop_gap_tol();
    int sa = 1, sb = 1;
    if (a >= 0) {
        sa = loop->direction[a];
        if (match_free_end(leaving_end(ends3d_a, sa), ends3d_b, tol, &sb) != 0)
            return -1;
    } else if (match_edge_ends(ends3d_a, ends3d_b, tol, &sa, &sb) != 0) {
        return -1;
    }
    loop->direction[ia] = sa;
    loop->direction[b] = sb;

    const double *ua = leaving_end(uv_a, sa), *ub = arriving_end(uv_b, sb);
    double g_uv = std::sqrt(dist2(ua, ub));
    double g_3d = std::sqrt(dist2(leaving_end(ends3d_a, sa), arriving_end(ends3d_b, sb)));
    // Distances under 1e-8 count as none, so with no gap in space even a small u,v gap passes the
    // test for a wide one.
    if (g_uv < 1e-8)
        g_uv = 0.0;
    if (g_3d < 1e-8)
        g_3d = 0.0;

    // A gap that is wide in u,v but not in space crosses a side of the
    // surface that collapses to a point: it gets an edge of its own.
    bool across = false;
    double f = translator_options.units_factor;
    int surface = 0;
    get_uv_curve_links(loop->curves[0], &surface, nullptr);
    // With a factor of 1 and a gap of 0.001 in space, a u,v gap above 0.005 is wide.
    if (g_uv > 5.0 * f * g_3d && surface > 0 && entries[surface].header &&
        entries[surface].header->entity_type != PLANE) {
        int du = 0, dv = 0;
        double box[4] = {0.0, 0.0, 0.0, 0.0};
        check_gco_surface_degenerate_tol(entries, surface, 0.1 / f, &du, &dv, box);
        double corners[4] = {box[0], box[1], box[2], box[3]}, S[6];
        if ((du || dv) && eval_gco_surface(entries, surface, 2, corners, S) == 0) {
            auto near = [&](const double *P) {
                double d2 = dist2(P, leaving_end(ends3d_a, sa));
                double e2 = dist2(P, arriving_end(ends3d_b, sb));
                return (d2 < 1e-8 ? 0.0 : d2) <= 5.0 * g_3d || (e2 < 1e-8 ? 0.0 : e2) <= 5.0 * g_3d;
            };
            if (du == 1 || du == 3 || dv == 1 || dv == 3)
                across = near(S);
            if (!across && (du == 2 || du == 3 || dv == 2 || dv == 3))
                across = near(S + 3);
        }
    }
    if (across)
        return insert_degenerate_uv_edge(loop, ia, ua, ub);
    join_uv_edge_ends(uv_a, uv_b, loop->curves[ia], loop->curves[b], sa, sb);
    return 0;
}

int check_single_loop_curve(gco_data *entries, int curve_id)
{
    static const double params[4] = {0.0, 0.33, 0.66, 1.0};
    double P[12];
    if (eval_gco_curve(entries, curve_id, 4, params, 1, P) != 0)
        return -1;
    double d1 = std::sqrt(dist2(P, P + 3)), d2 = std::sqrt(dist2(P, P + 6));
    double g = std::sqrt(dist2(P, P + 9));
    if (g > d1 && g > d2)
        return -1;
    double T = loop_gap_tol();
    if (g > T)
        return -1;
    if (g <= 0.2 * T)
        return 0;
    // When both inner points lie within the tolerance of the start, the curve is too small for a
    // gap of this size to be told from its shape.
    if (T > d1 && T > d2)
        return -1;
    progress_warning("Warning: single loop curve gap %f - continuing\n", g);
    return 0;
}

void report_edge_mismatch(const double ends_a[6], const double ends_b[6], int index_a, int index_b)
{
    // Indices count from 0 in the lists and from 1 in the messages.
    progress_error("  Face edge curves %d & %d do not match\n", index_a + 1, index_b + 1);
    progress_error("  End points of non-matching curves\n");
    for (const double *e : {ends_a, ends_b})
        for (int k = 0; k < 6; k++)
            progress_error(" %f\n", e[k]);
}
