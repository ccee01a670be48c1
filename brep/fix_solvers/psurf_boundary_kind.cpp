// A psurface boundary rewritten along its constraint curve by the curve's
// kind: line, conic, pcurve.
#include "brep/fix_solvers/psurf_boundary_kind.h"

#include "brep/fix_passes/psurf_boundary_fit.h"
#include "brep/fix_passes/psurf_boundary_points.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/iso_edge_curves.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The sum of the three component differences, cheaper than the distance and not smaller than it:
// an offset of (1, 2, 2) gives 5, where the distance is 3.
double pbk_sum_diff(const double *a, const double *b)
{
    return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
}

// Writes the boundary and, when its weights are not all 1, makes the
// surface rational: a non-rational net ignores its weights, and the
// boundary would not be the curve.
int pbk_write(psurface *s, int code, const double *pts, const double *w, int n)
{
    // The flag is raised only after a successful write and is not cleared here, so a surface that
    // was rational before stays so.
    const int r = fix_psurf_to_points(s, code, pts, w, n, nullptr, 0);
    for (int i = 0; r == 0 && i < n; i++)
        if (std::fabs(w[i] - 1.0) > 1e-12)
            s->rational = 1;
    return r;
}

}  // namespace

// The new boundary is the old one flattened: each pole goes to its foot on the line through the
// corners A and B and keeps its weight, which preserves the spacing of the poles. The constraint
// line is checked first and adjusted last.
int fix_psurf_edge_string(psurface *s, int code, string *line, int sense, double tol, const double A[3],
                          const double B[3], int n, int, const double *, const double *poles)
{
    if (vfix_debug())
        progress_debug("Using fix_psurf_edge_string\n");
    double ends[6], dir[3];
    if (!s || !line || get_line_from_string(line, ends, dir) != 0)
        return -1;
    double foot[3], tA = 0.0, tB = 0.0, dA = 0.0, dB = 0.0;
    util_project_point_to_line(ends, ends + 3, A, 3, foot, &tA, &dA);
    util_project_point_to_line(ends, ends + 3, B, 3, foot, &tB, &dB);
    // Both corners have to lie within 0.001 of the constraint line; beyond that the line and the
    // boundary do not belong together and nothing is written.
    if (dA > 0.001 || dB > 0.001)
        return -1;
    // The order of the corners along the line must match sense. With tA = 0.2 and tB = 0.9 a
    // positive sense passes and a negative one is refused.
    if ((sense > 0 && tA > tB) || (sense < 0 && tA < tB))
        return -1;
    std::vector<double> pts(3 * n), w(n);
    for (int i = 0; i < n; i++) {
        double t = 0.0, d = 0.0;
        util_project_point_to_line(A, B, poles + GCO_POLE_SIZE * i, 3, &pts[3 * i], &t, &d);
        w[i] = poles[GCO_POLE_SIZE * i + 3];
    }
    const int result = fix_psurf_to_points(s, code, pts.data(), w.data(), n, nullptr, 0);
    // The line itself is put through the corners when it strays.
    double F0[3], F1[3], t = 0.0, d0 = 0.0, d1 = 0.0;
    util_project_point_to_line(A, B, ends, 3, F0, &t, &d0);
    util_project_point_to_line(A, B, ends + 3, 3, F1, &t, &d1);
    // The line's first and last points go to their feet on the line A B, not to the corners, so
    // the line keeps its extent. Points between them are left as they are.
    if (d0 > tol || d1 > tol) {
        section &sec = line->sections[0];
        std::memcpy(sec.points, F0, sizeof F0);
        std::memcpy(sec.points + 3 * (sec.npoints - 1), F1, sizeof F1);
    }
    return result;
}

// Inserts the target's inner knots one by one into a curve of a single span, without changing its
// shape. On entry poles holds p + 1 homogeneous poles and knots 2p values; both arrays are
// overwritten and need room for n poles and n + p - 1 knots.
int refine_curve_to_knots(int p, int n, double *poles, double *knots, const double *target)
{
    // The full knot vector (ends repeated once more) of the growing curve.
    const int nt = n + p - 1;
    const double range = target[nt - 1] - target[0];
    const double eq = 1e-7 * std::fabs(range);
    std::vector<double> U;
    // The insertion formula needs each end knot once more than the arrays store it. For p = 2, the
    // knots 0 0 1 1 become 0 0 0 1 1 1.
    U.push_back(knots[0]);
    for (int i = 0; i < 2 * p; i++)
        U.push_back(knots[i]);
    U.push_back(knots[2 * p - 1]);
    int np = p + 1;
    std::vector<double> Q(poles, poles + GCO_POLE_SIZE * np);
    // The first p target knots are the start, so index p is the first inner one and n - 2 the
    // last. For n = 5, p = 2 and target 0 0 0.3 0.6 1 1, these are indices 2 and 3, and two
    // insertions take three poles to five.
    int i = p;
    while (np < n && i <= n - 2) {
        const double u = target[i];
        int t = 1;
        // Counts how often the knot repeats, within the tolerance, so that it is inserted that
        // many times with exactly the same value.
        while (i + t <= n - 2 && std::fabs(target[i + t] - u) < eq)
            t++;
        for (int r = 0; r < t && np < n; r++) {
            // The span k with U[k] <= u < U[k + 1].
            int k = p;
            while (k + 1 < static_cast<int>(U.size()) - p - 1 && U[k + 1] <= u)
                k++;
            std::vector<double> R(GCO_POLE_SIZE * (np + 1));
            for (int j = 0; j <= k - p; j++)
                std::memcpy(&R[GCO_POLE_SIZE * j], &Q[GCO_POLE_SIZE * j], GCO_POLE_SIZE * sizeof(double));
            for (int j = k; j < np; j++)
                std::memcpy(&R[GCO_POLE_SIZE * (j + 1)], &Q[GCO_POLE_SIZE * j], GCO_POLE_SIZE * sizeof(double));
            // Poles up to k - p stay, those from k on move up by one, and the ones between are
            // blended. For p = 2, U = 0 0 0 1 1 1 and u = 0.3: k = 2, R1 = 0.3 Q1 + 0.7 Q0 and R2
            // = 0.3 Q2 + 0.7 Q1. The weight is blended with the coordinates, which is why the
            // poles must be homogeneous.
            for (int j = k - p + 1; j <= k; j++) {
                const double den = U[j + p] - U[j];
                const double a = std::fabs(den) < eq ? 1.0 : (u - U[j]) / den;
                for (int c = 0; c < GCO_POLE_SIZE; c++)
                    R[GCO_POLE_SIZE * j + c] =
                        a * Q[GCO_POLE_SIZE * j + c] + (1.0 - a) * Q[GCO_POLE_SIZE * (j - 1) + c];
            }
            U.insert(U.begin() + k + 1, u);
            Q.swap(R);
            np++;
        }
        i += t;
    }
    std::memcpy(poles, Q.data(), GCO_POLE_SIZE * np * sizeof(double));
    // Skipping U[0] and stopping before the last entry drops the two end knots that were added at
    // the start.
    for (int j = 0; j < np + p - 1; j++)
        knots[j] = U[j + 1];
    return 0;
}

int fix_psurf_edge_pcurve(gco_block *store, psurface *s, int code, pcurve **address, int sense, double tol,
                          const double A[3], const double B[3], int n, int p, const double *knots, const double *poles)
{
    const bool debug = vfix_debug();
    if (debug)
        progress_debug("Using fix_psurf_edge_pcurve\n");
    pcurve *pc = address ? *address : nullptr;
    if (!s || !pc || n < 2 || !knots)
        return -1;
    // A curve with this mark skips the direct case, and after a successful fit it is replaced by
    // the surface's own boundary.
    const bool boundary_curve = pc->on_surface_mark == 1012;
    // The direct case: the pcurve already is such a boundary.
    bool direct = !boundary_curve && pc->npoints == n && pc->degree == p && pc->knots && pc->points;
    const int nk = gco_knot_count(n, p);
    if (direct) {
        const double k0 = pc->knots[0], prange = pc->knots[nk - 1] - k0;
        const double brange = knots[nk - 1] - knots[0];
        direct = prange > 0.0 && brange > 0.0;
        // Knots are compared after a linear map onto the boundary's range, so the two parameter
        // ranges may differ: a knot 1 of a pcurve running from 0 to 2 matches a knot 0.5 on 0 to
        // 1. The positive ranges tested above keep the division sound.
        for (int i = 0; direct && i < nk; i++)
            direct = std::fabs((pc->knots[i] - k0) * (brange / prange) + knots[0] - knots[i]) <= 1e-5 * brange;
    }
    // Poles are stored relative to the pcurve's origin; corners and surface poles are compared in
    // model space.
    auto pole = [&](int i, double X[3]) {
        for (int c = 0; c < 3; c++)
            X[c] = pc->points[GCO_POLE_SIZE * i + c] + pc->origin[c];
    };
    if (direct) {
        double first[3], last[3];
        pole(0, first);
        pole(n - 1, last);
        const double *at_first = sense > 0 ? A : B, *at_last = sense > 0 ? B : A;
        for (int c = 0; c < 3 && direct; c++)
            direct = std::fabs(first[c] - at_first[c]) <= 0.001 && std::fabs(last[c] - at_last[c]) <= 0.001;
    }
    if (direct) {
        std::vector<double> pts(3 * n), w(n);
        for (int i = 0; i < n; i++) {
            // With a negative sense the poles are read from the far end, so for n = 4 boundary
            // pole 0 takes pole 3. The two end positions come from A and B exactly, so the surface
            // still meets its corners, while their weights come from the pcurve.
            const int j = sense > 0 ? i : n - 1 - i;
            if (i == 0)
                std::memcpy(&pts[0], A, 3 * sizeof(double));
            else if (i == n - 1)
                std::memcpy(&pts[3 * i], B, 3 * sizeof(double));
            else
                pole(j, &pts[3 * i]);
            w[i] = pc->points[GCO_POLE_SIZE * j + 3];
        }
        const int r = pbk_write(s, code, pts.data(), w.data(), n);
        if (r != 0 && debug)
            progress_debug("fix psurf pcurv edge calcs required\n");
        return r;
    }
    std::vector<double> pts(3 * n), w(n);
    int rational = 0;
    for (int i = 0; i < n; i++) {
        std::memcpy(&pts[3 * i], poles + GCO_POLE_SIZE * i, 3 * sizeof(double));
        w[i] = poles[GCO_POLE_SIZE * i + 3];
        // Weights are compared with the first one, not with 1: equal weights cancel out, so a
        // boundary whose weights are all 0.5 counts as not rational.
        if (std::fabs(w[i] - w[0]) > 1e-7)
            rational = 1;
    }
    const int r =
        fit_psurf_edge_to_pcurve(store, s, code, pc, sense, tol, A, B, n, p, knots, pts.data(), w.data(), rational, 0);
    // A neighbour's boundary made the target: the edge follows the
    // surface's own new boundary from now on. Only after a fit that was
    // written, so that a failed fit keeps the neighbour's curve as target.
    if (r == 0 && boundary_curve) {
        pcurve *iso = nullptr;
        // Codes 1 and 2 lie in direction 1 and codes 3 and 4 in direction 2; the even codes are at
        // parameter 1, the odd ones at 0.
        const int dir = code <= 2 ? 1 : 2;
        const double value = (code == 2 || code == 4) ? 1.0 : 0.0;
        if (extract_psurface_iso_curve(s, dir, value, 1, &iso) == 0 && iso) {
            // The extracted curve runs the way the surface does. Reversed for a negative sense, it
            // lets the caller's sense stay true for the new curve.
            if (sense < 0)
                reverse_pcurve(&iso);
            // The old curve is freed through the caller's pointer, so pc must not be used from
            // here on. If the extraction fails instead, the old target stays and the fit still
            // counts as done.
            free_pcurve(address);
            *address = iso;
            if (debug)
                progress_debug("fix psurf pcurv edge new pcurve extracted\n");
        } else {
            free_pcurve(&iso);
        }
    }
    if (r != 0 && debug)
        progress_debug("fix psurf pcurv edge calcs required\n");
    return r;
}

namespace {

// The conic through its exact rational pcurve and the pcurve fix; the
// pcurve becomes the constraint curve whatever the fix answers. 1 when the
// conic cannot be converted (nothing changed).
int pbk_conic_by_pcurve(gco_block *store, psurface *s, int code, void **curve, int *kind, int sense, double tol,
                        const double A[3], const double B[3], int n, int p, const double *knots, const double *poles)
{
    conic *c = static_cast<conic *>(*curve);
    pcurve *pc = nullptr;
    if (convert_conic_to_rational_pcurve(c, &pc) != 0 || !pc) {
        free_pcurve(&pc);
        return 1;
    }
    // The pcurve goes by address because the fix may free it and put another in its place; the
    // caller is then given whichever one comes back.
    const int r = fix_psurf_edge_pcurve(store, s, code, &pc, sense, tol, A, B, n, p, knots, poles);
    free_conic(&c);
    *curve = pc;
    *kind = PCURVE;
    return r;
}

}  // namespace

// Writes the boundary as the exact rational quadratic of the arc from A to B. Other degrees or
// pole counts, and wide arcs, go through a pcurve instead. Curve and kind may both be replaced, so
// the caller must read them again afterwards.
int fix_psurf_edge_conic(gco_block *store, psurface *s, int code, void **curve, int *kind, int sense, double tol,
                         const double A[3], const double B[3], int n, int p, const double *knots, const double *poles)
{
    const bool debug = vfix_debug();
    if (debug)
        progress_debug("Using fix_psurf_edge_conic");
    if (!s || !curve || !*curve || !kind || *kind != CONIC || !knots)
        return -1;
    if (p != 2 || n != 3) {
        if (debug)
            progress_debug("- warning conic for degree %d np %d - use pcurve\n", p, n);
        const int r = pbk_conic_by_pcurve(store, s, code, curve, kind, sense, tol, A, B, n, p, knots, poles);
        // An answer of 1 means that the conic was not converted and is still in place; the general
        // steps below, with degree raising and knot insertion, then take over.
        if (r != 1)
            return r;
    } else if (debug) {
        progress_debug(" \n");
    }
    conic *c = static_cast<conic *>(*curve);
    if (c->type == 'h' || (c->type != 'a' && c->type != 'e'))
        return -1;
    double foot[3], a0 = 0.0, a1 = 0.0, d0 = 0.0, d1 = 0.0;
    if (project_point_to_conic_section(c, A, foot, &a0, &d0) != 0 ||
        project_point_to_conic_section(c, B, foot, &a1, &d1) != 0 || d0 > 0.001 || d1 > 0.001)
        return -1;
    // The angles are unwrapped so that they run in the direction of sense. For a positive sense
    // 6.0 to 0.5 becomes 6.0 to 6.783; for a negative one 0.5 to 6.0 becomes 0.5 to -0.283.
    if (a1 < a0 && sense > 0)
        a1 += QX_TWO_PI;
    else if (a1 >= a0 && sense < 0)
        a1 -= QX_TWO_PI;
    // The middle weight cos(span / 2) reaches zero at half a turn; wide
    // arcs are written through the conic's pcurve, which splits them.
    if (std::fabs(a1 - a0) >= QX_TWO_PI / 3.0) {
        if (debug)
            progress_debug("- wide conic span %f - use pcurve\n", std::fabs(a1 - a0));
        const int r = pbk_conic_by_pcurve(store, s, code, curve, kind, sense, tol, A, B, n, p, knots, poles);
        // Here there is no way on with the conic itself, so a failed conversion becomes an
        // ordinary failure.
        return r == 1 ? -1 : r;
    }
    const double h = c->hmajor, k = c->type == 'e' ? c->hminor : c->hmajor, m = 0.5 * (a0 + a1);
    // Homogeneous in-plane poles (X, Y, 0, W) of the rational quadratic.
    std::vector<double> H(GCO_POLE_SIZE * n, 0.0);
    // The middle pole is the crossing of the end tangents, held multiplied by its weight. For a
    // unit circle from 0 to a quarter turn it is (0.7071, 0.7071) with weight 0.7071, that is the
    // point (1, 1).
    const double Q[3][3] = {{h * std::cos(a0), k * std::sin(a0), 1.0},
                            {h * std::cos(m), k * std::sin(m), std::cos(0.5 * (a1 - a0))},
                            {h * std::cos(a1), k * std::sin(a1), 1.0}};
    for (int j = 0; j < 3; j++)
        H[GCO_POLE_SIZE * j] = Q[j][0], H[GCO_POLE_SIZE * j + 1] = Q[j][1], H[GCO_POLE_SIZE * j + 3] = Q[j][2];
    // Each pass raises the degree by one and keeps the curve; for p = 2 none runs. From degree 2
    // the inner poles become H0 / 3 + 2 H1 / 3 and 2 H1 / 3 + H2 / 3. E starts as a copy so that
    // the old poles are still readable.
    for (int r = 2; r < p; r++) {
        std::vector<double> E(H);
        for (int j = 1; j <= r; j++)
            for (int cc = 0; cc < GCO_POLE_SIZE; cc++) {
                const double f = static_cast<double>(j) / (r + 1);
                E[GCO_POLE_SIZE * j + cc] = f * H[GCO_POLE_SIZE * (j - 1) + cc] + (1.0 - f) * H[GCO_POLE_SIZE * j + cc];
            }
        for (int cc = 0; cc < GCO_POLE_SIZE; cc++)
            E[GCO_POLE_SIZE * (r + 1) + cc] = H[GCO_POLE_SIZE * r + cc];
        H.swap(E);
    }
    // Into model space (the centre is added with the division below).
    const double ct = std::cos(c->theta), st = std::sin(c->theta);
    for (int j = 0; j <= p; j++) {
        double *P = &H[GCO_POLE_SIZE * j];
        double X = P[0], Y = P[1];
        // An ellipse is turned by theta within its plane before the axes are applied. The weight
        // takes no part in a rotation.
        if (c->type == 'e') {
            const double x2 = X * ct - Y * st, y2 = X * st + Y * ct;
            X = x2, Y = y2;
        }
        for (int i = 0; i < 3; i++)
            P[i] = X * c->orient[i][0] + Y * c->orient[i][1];
    }
    std::vector<double> K(gco_knot_count(n, p));
    const int nk = gco_knot_count(n, p);
    // A single span over the boundary's own range: p copies of its first knot and p of its last. K
    // already has the final size, because the refinement grows it in place.
    for (int i = 0; i < p; i++)
        K[i] = knots[0], K[p + i] = knots[nk - 1];
    if (n > p + 1)
        refine_curve_to_knots(p, n, H.data(), K.data(), knots);
    double centre[3];
    for (int i = 0; i < 3; i++)
        centre[i] = c->orient[i][0] * c->vertex.x + c->orient[i][1] * c->vertex.y + c->orient[i][2] * c->vertex.z;
    std::vector<double> pts(3 * n), w(n);
    for (int j = 0; j < n; j++) {
        // The weights are positive here: the half span is below 60 degrees, so the middle one is
        // above 0.5, and raising and refining just average them. The centre can be added only
        // after the division, since before it each pole would need it times its own weight.
        w[j] = H[GCO_POLE_SIZE * j + 3];
        for (int i = 0; i < 3; i++)
            pts[3 * j + i] = H[GCO_POLE_SIZE * j + i] / w[j] + centre[i];
    }
    bool snapped = false;
    for (int e = 0; e < 2; e++) {
        double *P = &pts[e == 0 ? 0 : 3 * (n - 1)];
        const double *target = e == 0 ? A : B;
        if (pbk_sum_diff(P, target) > 1e-10) {
            if (debug) {
                progress_debug("Conic curve edge fix %.10f %.10f %.10f\n", P[0], P[1], P[2]);
                progress_debug("  to                 %.10f %.10f %.10f\n", target[0], target[1], target[2]);
            }
            // The end pole becomes the corner itself, so that this boundary and the ones beside it
            // share the same point.
            std::memcpy(P, target, 3 * sizeof(double));
            snapped = true;
        }
    }
    const int result = pbk_write(s, code, pts.data(), w.data(), n);
    if (!snapped)
        return result;
    // The constraint curve follows the snapped ends as a pcurve.
    pcurve *pc = nullptr;
    // If no pcurve can be made, the conic remains the constraint curve and the boundary already
    // written stands.
    if (convert_conic_to_rational_pcurve(c, &pc) != 0 || !pc || pc->npoints < 2) {
        free_pcurve(&pc);
        return result;
    }
    for (int e = 0; e < 2; e++) {
        double *P = pc->points + GCO_POLE_SIZE * (e == 0 ? 0 : pc->npoints - 1);
        // The pcurve runs with the conic, not with the boundary: for a negative sense its first
        // pole belongs to B and its last to A.
        const double *target = (e == 0) == (sense > 0) ? A : B;
        double X[3] = {P[0] + pc->origin[0], P[1] + pc->origin[1], P[2] + pc->origin[2]};
        // Just an end already within 0.001 of its corner is moved, and it is written back relative
        // to the curve's origin.
        if (pbk_sum_diff(X, target) <= 0.001)
            for (int i = 0; i < 3; i++)
                P[i] = target[i] - pc->origin[i];
    }
    // The conic is freed after its last use, and the caller's pointer and kind change together so
    // that the curve is not read as the wrong type.
    free_conic(&c);
    *curve = pc;
    *kind = PCURVE;
    return result;
}
