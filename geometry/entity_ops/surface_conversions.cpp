// Ruled surfaces, surfaces of revolution and tabulated cylinders as NURBS
// psurfaces.
#include "geometry/entity_ops/surface_conversions.h"

#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/degree_raising.h"
#include "geometry/kernels/pcurve_refits.h"
#include "geometry/kernels/knot_insertion.h"
#include "geometry/kernels/swept_surface_eval.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/shared_types.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Builds degree p by q pole grids for surfaces swept or stretched from curves. Generators become
// pcurves first, and take_row lifts their poles into model space. The grid is then filled one v
// row at a time, with the generator's pole index running fastest: two merged rows for a ruled
// surface, one row copied to both directrix ends for a tabulated cylinder, one row per arc pole
// for a revolution. The revolution path also measures its result against eval_srevolution and
// repeats at tighter tolerances. Working pcurves are freed here on success and failure alike.
constexpr double kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// A pcurve's poles in model space (x, y, z) and weights, with room for
// `extra` more poles, and its stored knots with the same room.
struct pole_row {
    // Current pole count; insert_knot raises it through a pointer while the vectors keep the size
    // they were given at the start.
    int n = 0;
    std::vector<double> xyz, w, knots;
};

// Copies the curve instead of editing it, so knots can be inserted without touching pc. The spare
// room has to be reserved here because insert_knot works on raw data pointers and cannot grow the
// vectors.
int take_row(const pcurve *pc, int extra, pole_row *row)
{
    if (!pc || !pc->points || !pc->knots || pc->npoints < 2)
        return -1;
    const int n = pc->npoints, nk = gco_knot_count(n, pc->degree);
    row->n = n;
    row->xyz.assign((size_t)3 * (n + extra), 0.0);
    row->w.assign((size_t)(n + extra), 1.0);
    row->knots.assign((size_t)(nk + extra), 0.0);
    for (int i = 0; i < n; i++) {
        // Stored poles are relative to the curve's origin; two curves with different origins can
        // only share a grid once it is added.
        for (int x = 0; x < 3; x++)
            row->xyz[(size_t)3 * i + x] = pc->points[GCO_POLE_SIZE * i + x] + pc->origin[x];
        row->w[i] = (pc->rational > 0) ? pc->points[GCO_POLE_SIZE * i + 3] : 1.0;
    }
    for (int i = 0; i < nk; i++)
        row->knots[i] = pc->knots[i];
    return 0;
}

// Both curves at one degree: a line raised to the other's degree, else
// the lower raised by the difference.
int match_degrees(pcurve **c1, pcurve **c2)
{
    // On failure neither curve is restored. The lower-degree curve is handled by address, so a
    // caller has to read *c1 and *c2 again afterwards.
    const int d1 = (*c1)->degree, d2 = (*c2)->degree;
    if (d1 == d2)
        return 0;
    pcurve **low = (d1 < d2) ? c1 : c2;
    const int target = (d1 < d2) ? d2 : d1;
    // A two-pole line goes straight to the target degree, while other curves are raised by the
    // difference: degrees 2 and 5 give an elevation by 3.
    if ((*low)->degree == 1 && (*low)->npoints == 2)
        return raise_line_pcurve_degree(low, target);
    return elevate_pcurve_degree(*low, target - (*low)->degree);
}

// The trim of a pcurve generator carried over to its converted copy (the
// surface runs over the trimmed part only).
int apply_generator_trim(const generator *g, pcurve **pc)
{
    // Type 6 is the kind whose curve is a pcurve, the only one with trim fields to carry over;
    // other kinds count as success with nothing done.
    if (g->type != 6)
        return 0;
    const pcurve *src = static_cast<const pcurve *>(g->curve);
    if (src->trim != 1)
        return 0;
    (*pc)->trim = 1;
    (*pc)->trim_start = src->trim_start;
    (*pc)->trim_end = src->trim_end;
    return trim_pcurve(pc);
}

// The tabulated cylinder of the converted generator G.
int tcylinder_from_generator(const tcylinder *t, pcurve *G, psurface **out)
{
    // D holds the directrix's two points, the first in D[0..2] and the second in D[3..5].
    double D[6];
    const string *dir =
        (t->directrix && t->directrix->type == 3) ? static_cast<const string *>(t->directrix->curve) : nullptr;
    if (get_two_point_string(dir, D) != 0) {
        int nsegs = 0, nlocs = 0;
        count_string_points(dir, &nsegs, &nlocs);
        screen_print("Tcyl unsupported directrix definition nsegs %d nlocs %d\n", nsegs, nlocs);
        return -1;
    }
    pole_row g;
    if (take_row(G, 0, &g) != 0)
        return -1;
    std::vector<double> poles((size_t)GCO_POLE_SIZE * 2 * g.n);
    for (int r = 0; r < 2; r++)
        for (int i = 0; i < g.n; i++) {
            // Row r starts at pole r * g.n: with 4 generator poles, pole 2 of row 1 is the seventh
            // in the grid, index 6.
            double *P = poles.data() + GCO_POLE_SIZE * ((size_t)r * g.n + i);
            // The directrix points are added whole, as offsets, and not as differences from its
            // first point. eval_tcylinder does the same, so both describe one surface.
            for (int x = 0; x < 3; x++)
                P[x] = g.xyz[(size_t)3 * i + x] + D[3 * r + x];
            P[3] = 1.0;
        }
    // Degree 1 with two poles takes exactly two knots, so v = low_bound falls on row 0 and v =
    // high_bound on row 1.
    const double vknots[2] = {t->low_bound, t->high_bound}, origin[3] = {0, 0, 0};
    *out = create_psurface(802, (int)G->degree, 1, g.n, 2, poles.data(), 0.0, g.knots.data(), vknots, origin, 0, 0, 0,
                           0, 0, 0, 0);
    return *out ? 0 : -1;
}

}  // namespace

int create_ruled_psurface(pcurve **c1, pcurve **c2, psurface **out)
{
    if (!c1 || !c2 || !*c1 || !*c2)
        return -2;
    if (match_degrees(c1, c2) != 0)
        return -2;
    // Taken only after match_degrees, which may have put other curves behind c1 and c2.
    const pcurve *a = *c1, *b = *c2;
    if (!a->knots || !b->knots)
        return -3;
    const int p = a->degree;
    const int nA = gco_knot_count(a->npoints, p), nB = gco_knot_count(b->npoints, p);
    // Worst-case sizes: no knot shared at all gives nA + nB merged knots, and each curve then
    // lacks all the knots of the other.
    std::vector<double> merged((size_t)(nA + nB)), intoA((size_t)nB), intoB((size_t)nA);
    int nm = 0, nia = 0, nib = 0;
    if (merge_knot_vectors(a->knots, nA, b->knots, nB, merged.data(), &nm, intoA.data(), &nia, intoB.data(), &nib) != 0)
        return -3;
    // The store keeps n + p - 1 knots for n poles. For cubics with knots 0 0 0 1 1 1 and 0 0 0 0.5
    // 1 1 1 the merged vector has 7 knots, so N = 7 - 3 + 1 = 5; the first curve gets one
    // insertion and goes from 4 poles to 5.
    const int N = nm - p + 1;
    const int rational = (a->rational > 0 || b->rational > 0) ? 1 : 0;
    pole_row rows[2];
    if (take_row(a, nia, &rows[0]) != 0 || take_row(b, nib, &rows[1]) != 0)
        return -4;
    const std::vector<double> *missing[2] = {&intoA, &intoB};
    const int counts[2] = {nia, nib};
    for (int r = 0; r < 2; r++)
        for (int i = 0; i < counts[r]; i++)
            if (insert_knot(rows[r].xyz.data(), &rows[r].n, p, rows[r].knots.data(), rational, rows[r].w.data(), 3,
                            (*missing[r])[i], 1) != 0)
                return -4;
    // The grid below reads N poles from each row, so a row that ended with another count must not
    // get past this point.
    if (rows[0].n != N || rows[1].n != N)
        return -5;
    // The first pole of row 0 becomes the surface's origin and the grid is stored relative to it,
    // which makes that pole (0, 0, 0).
    const double origin[3] = {rows[0].xyz[0], rows[0].xyz[1], rows[0].xyz[2]};
    std::vector<double> poles((size_t)GCO_POLE_SIZE * 2 * N);
    for (int r = 0; r < 2; r++)
        for (int i = 0; i < N; i++) {
            double *P = poles.data() + GCO_POLE_SIZE * ((size_t)r * N + i);
            for (int x = 0; x < 3; x++)
                P[x] = rows[r].xyz[(size_t)3 * i + x] - origin[x];
            // One rational curve makes the whole surface rational; the other row then carries the
            // weights of 1 that take_row gave it.
            P[3] = rational ? rows[r].w[i] : 1.0;
        }
    // Knots from 2 to 6 turn 3 into (3 - 2) / 4 = 0.25. With a range of 1e-5 or less the knots are
    // only shifted to start at 0, which avoids dividing by almost nothing.
    const double first = merged[0], R = merged[(size_t)nm - 1] - first;
    for (int i = 0; i < nm; i++)
        merged[i] = (R > 1e-5) ? (merged[i] - first) / R : merged[i] - first;
    const double vknots[2] = {0.0, 1.0};
    *out =
        create_psurface(802, p, 1, N, 2, poles.data(), 0.0, merged.data(), vknots, origin, 0, 0, rational, 0, 0, 0, 0);
    return *out ? 0 : -4;
}

int convert_rsurface_to_psurface(const rsurface *r, psurface **out)
{
    if (!r || !r->curves || !r->curves[0] || !r->curves[1])
        return -1;
    pcurve *c1 = nullptr, *c2 = nullptr;
    if (convert_generator_to_nurbs_pcurve(r->curves[1], &c2) != 0)
        return -1;
    // The order inside the condition matters: c1 has to exist before its trim is applied. When the
    // conversion itself fails c1 may still be null, hence the test before freeing it, while c2 is
    // already there.
    if (convert_generator_to_nurbs_pcurve(r->curves[0], &c1) != 0 || apply_generator_trim(r->curves[0], &c1) != 0 ||
        apply_generator_trim(r->curves[1], &c2) != 0) {
        if (c1)
            free_pcurve(&c1);
        free_pcurve(&c2);
        return -1;
    }
    // Reversal comes after trimming because trim_start and trim_end refer to the generator's own
    // direction.
    if (r->jdir == 1)
        reverse_pcurve(&c1);
    // The curves go in by address and may come back replaced, so whatever c1 and c2 point to
    // afterwards is what gets freed. The inner status appears only in the message; callers see -1.
    const int status = create_ruled_psurface(&c1, &c2, out);
    if (c1)
        free_pcurve(&c1);
    if (c2)
        free_pcurve(&c2);
    if (status != 0) {
        progress_error("Error in conversion of ruled surface to psurface %d\n", status);
        return -1;
    }
    return 0;
}

namespace {

double dist2_3(const double *a, const double *b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// The psurface of a surface of revolution with the generator converted
// within tol and the unit arc within tol / R (R the generator's largest
// distance from the axis): through the arc precision table, or, with
// measured_arc set or when the table has no answer, by the measured conic
// fit.
int build_srevolution_psurface(const srevolution *s, double tol, bool measured_arc, psurface **out)
{
    double A0[6];
    if (!s || get_first_two_points(s->axis, A0) != 0)
        return -1;
    // The direction from the first axis point to the second fixes the sense of rotation, as in
    // eval_srevolution.
    double a[3] = {A0[3] - A0[0], A0[4] - A0[1], A0[5] - A0[2]};
    if (util_normalise_vector(a) != 0)
        return -1;
    pcurve *G = nullptr;
    if (convert_generator_to_pcurve_tol(s->generator, tol, &G) != 0)
        return -1;
    pole_row g;
    if (take_row(G, 0, &g) != 0) {
        free_pcurve(&G);
        return -1;
    }
    // Feet and radii of the generator's poles.
    std::vector<double> F((size_t)3 * g.n), rad((size_t)g.n);
    // The largest pole radius. An arc error e on the unit circle grows to r * e at radius r, so
    // fitting the arc within tol / R keeps the poles' circles within tol: tol 0.01 with R 50 asks
    // for 0.0002.
    double R = 0.0;
    for (int i = 0; i < g.n; i++) {
        double t;
        util_project_point_to_line(A0, A0 + 3, &g.xyz[(size_t)3 * i], 3, &F[(size_t)3 * i], &t, &rad[i]);
        R = std::fmax(R, rad[i]);
    }
    // A generator on the axis throughout turns into the axis itself: no
    // surface, and no radius to scale the arc's tolerance by.
    if (!(R > 1e-4)) {
        free_pcurve(&G);
        return -1;
    }
    const double centre[3] = {0, 0, 0};
    conic *unit = create_conic(200, centre, 1.0, s->start_angle, s->end_angle, kIdentity3);
    pcurve *A = nullptr;
    // With measured_arc set the table is skipped; otherwise the measured fit runs only after the
    // table has failed. Either way A is valid past this block.
    if (!unit || ((measured_arc || convert_arc_to_pcurve(unit, tol / R, &A) != 0) &&
                  convert_conic_to_pcurve(unit, tol / R, &A) != 0)) {
        if (unit)
            free_conic(&unit);
        free_pcurve(&G);
        return -1;
    }
    free_conic(&unit);
    const int nrows = A->npoints;
    std::vector<double> poles((size_t)GCO_POLE_SIZE * nrows * g.n);
    for (int i = 0; i < g.n; i++) {
        const double *P = &g.xyz[(size_t)3 * i], *f = &F[(size_t)3 * i];
        // X is the radial direction from foot to pole and Y = a x X completes the frame. Y stays
        // unset for a pole within 1e-4 of the axis, so each use of it must stay behind the same
        // radius test.
        double X[3] = {P[0] - f[0], P[1] - f[1], P[2] - f[2]}, Y[3];
        const double r = rad[i];
        if (r > 1e-4) {
            for (int x = 0; x < 3; x++)
                X[x] /= r;
            util_cross_product(a, X, Y);
        }
        for (int j = 0; j < nrows; j++) {
            double *Q = poles.data() + GCO_POLE_SIZE * ((size_t)j * g.n + i);
            const double *Aj = A->points + GCO_POLE_SIZE * j;
            for (int x = 0; x < 3; x++) {
                // A pole on the axis gets its foot in every row, which collapses that side of the
                // surface to a point.
                Q[x] = f[x];
                if (r > 1e-4)
                    Q[x] += r * ((Aj[0] + A->origin[0]) * X[x] + (Aj[1] + A->origin[1]) * Y[x] +
                                 (Aj[2] + A->origin[2]) * a[x]);
            }
            Q[3] = 1.0;
        }
    }
    // The arc's and generator's origins are already added into the poles, so the surface itself
    // needs none.
    const double origin[3] = {0, 0, 0};
    *out = create_psurface(802, (int)G->degree, (int)A->degree, g.n, nrows, poles.data(), 0.0, g.knots.data(), A->knots,
                           origin, 0, 0, 0, 0, 0, 0, 0);
    free_pcurve(&A);
    free_pcurve(&G);
    return *out ? 0 : -1;
}

// The largest distance between the psurface and the surface of revolution
// at the same parameters, on a grid of eight points a pole interval in each
// direction (at most 256 a direction). -1 when either cannot be evaluated.
double srevolution_fit_deviation(const srevolution *s, const psurface *ps)
{
    const int nu = std::min(256, 8 * ps->ncols), nv = std::min(256, 8 * ps->nrows);
    // Knot counts by the same n + p - 1 rule, needed to find the last knot of each direction.
    const int ku = ps->ncols + ps->degree_u - 1, kv = ps->nrows + ps->degree_v - 1;
    const double u0 = ps->uknots[0], u1 = ps->uknots[ku - 1];
    const double v0 = ps->vknots[0], v1 = ps->vknots[kv - 1];
    std::vector<double> uv((size_t)2 * (nu + 1) * (nv + 1));
    size_t k = 0;
    for (int i = 0; i <= nu; i++)
        for (int j = 0; j <= nv; j++) {
            // The last sample takes the end knot itself, so rounding cannot push it outside the
            // range.
            uv[k++] = (i == nu) ? u1 : u0 + (u1 - u0) * i / nu;
            uv[k++] = (j == nv) ? v1 : v0 + (v1 - v0) * j / nv;
        }
    const int n = (nu + 1) * (nv + 1);
    std::vector<double> P((size_t)3 * n), Q((size_t)3 * n);
    if (eval_psurface(ps, n, uv.data(), P.data()) != 0 || eval_srevolution(s, n, uv.data(), Q.data()) != 0)
        return -1.0;
    double worst = 0.0;
    for (int i = 0; i < n; i++) {
        const double d = std::sqrt(dist2_3(&P[(size_t)3 * i], &Q[(size_t)3 * i]));
        // fmax drops a NaN, so without this test a broken point would vanish from the result and
        // the fit would look good.
        if (!std::isfinite(d))
            return -1.0;
        worst = std::fmax(worst, d);
    }
    return worst;
}

}  // namespace

int convert_srevolution_to_psurface(const srevolution *s, double tol, psurface **out)
{
    // Written as a negation so that a NaN tolerance is refused along with zero and negative ones.
    if (!(tol > 0.0))
        return -1;
    // Measured against the surface itself; a miss is converted again at
    // tighter tolerances, the arc by the measured fit.
    double worst = 0.0;
    psurface *best = nullptr;
    double at = tol;
    // At most six rounds, at tol, tol / 4, tol / 16 and so on down to tol / 1024. Only the first
    // may use the arc table.
    for (int round = 0; round < 6; round++, at *= 0.25) {
        psurface *ps = nullptr;
        // Misses in single rounds are silenced, since a later round may mend them; the previous
        // setting is put back straight after the build.
        const int was = quiet_fit_misses(1);
        const int built = build_srevolution_psurface(s, at, round > 0, &ps);
        quiet_fit_misses(was);
        // A failed round ends the search but keeps the best surface found so far.
        if (built != 0 || !ps)
            break;
        const double d = srevolution_fit_deviation(s, ps);
        if (d < 0.0) {
            free_psurface(&ps);
            break;
        }
        // A tighter tolerance does not guarantee a closer surface, so the smallest measured
        // deviation wins and the loser is freed at once.
        if (!best || d < worst) {
            if (best)
                free_psurface(&best);
            best = ps;
            worst = d;
        } else {
            free_psurface(&ps);
        }
        if (worst <= tol)
            break;
    }
    if (!best)
        return -1;
    // The result is 0 even when no round came within tol: the closest surface is handed over, and
    // its deviation and tol go to the report.
    report_fit_miss("surface of revolution", worst, tol);
    *out = best;
    return 0;
}

// Only the generator is approximated, as the straight v direction is represented exactly by two
// rows. tol therefore goes to the generator's conversion alone.
int convert_tcylinder_to_psurface(const tcylinder *t, double tol, psurface **out)
{
    pcurve *G = nullptr;
    if (!t || convert_generator_to_pcurve_tol(t->generator, tol, &G) != 0)
        return -1;
    const int status = tcylinder_from_generator(t, G, out);
    free_pcurve(&G);
    return status;
}

// Takes no tolerance: the generator is converted with the fixed argument 11, and the remaining
// steps are shared with the version above.
int convert_tcylinder_to_psurface_npts(const tcylinder *t, psurface **out)
{
    pcurve *G = nullptr;
    if (!t || convert_generator_to_pcurve(t->generator, 11, &G) != 0)
        return -1;
    const int status = tcylinder_from_generator(t, G, out);
    free_pcurve(&G);
    return status;
}
