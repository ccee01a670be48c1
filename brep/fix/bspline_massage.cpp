// The B-spline massage onto a curve, a surface or two surfaces.
#include "brep/fix/bspline_massage.h"

#include "brep/check/surface_intersection_points.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_eval.h"
#include "geometry/kernels/curve_line_intersection.h"
#include "geometry/kernels/knot_insertion.h"
#include "geometry/kernels/knot_multiplicities.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Where a level puts its points: on the curve, on one surface, on the
// intersection of two (mode 1) or midway between them (mode 2).
enum bm_kind { BM_CURVE, BM_SURFACE, BM_INTERSECTION, BM_MEAN };

struct bm_target {
    int kind;
    int curve, surf1, surf2;
};

// The level that ran: what it started next, or that it wrote the record.
enum bm_stage { BM_FIRST_CURVE_LEVEL, BM_CURVE_LEVEL, BM_SURFACE_LEVEL };

bm_target bm_surface_target(int surf1, int surf2, int mode)
{
    bm_target t{BM_SURFACE, -1, surf1, surf2};
    if (surf2 >= 0)
        t.kind = mode == 2 ? BM_MEAN : BM_INTERSECTION;
    return t;
}

// The foot of B on an ellipse by Newton steps along the tangent from *t, a
// parameter whose point should lie near B: the foot found for the same pole
// in the previous pass, between the feet of two neighbouring poles, or
// (first pass) the B-spline's own parameter, as the fit builds the B-spline
// on the curve's parameters. Only a foot within 1000 tol of B, reached in a
// few steps and inside the ellipse's range, is taken: so close to an
// ellipse whose sides lie far apart the local foot is the nearest one. 0
// with F and *t, -1 to leave it to the full search (which an arc, whose
// foot is closed form, and the other conics always take).
int bm_local_conic_foot(gco_data *E, int curve, double tol, const double B[3], double F[3], double *t)
{
    if (!E[curve].header || E[curve].header->entity_type != CONIC)
        return -1;
    const conic *c = static_cast<const conic *>(E[curve].entity);
    // Sides of an ellipse closer than 20000 tol could hold a nearer foot.
    if (!c || c->type != 'e' || !(c->hminor > 1e4 * tol) || !std::isfinite(*t))
        return -1;
    const double ptol = 0.01 * tol;
    double u = *t;
    for (int step = 0; step < 8; step++) {
        double C[6];
        if (eval_conic_deriv(c, 1, &u, 0, C) != 0)
            return -1;
        const double d[3] = {B[0] - C[0], B[1] - C[1], B[2] - C[2]};
        const double gg = C[3] * C[3] + C[4] * C[4] + C[5] * C[5];
        if (!(gg > 0))
            return -1;
        const double du = (d[0] * C[3] + d[1] * C[4] + d[2] * C[5]) / gg;
        // The step's own end, along the tangent, is the foot when the
        // bend over it (the second derivative is at most the half major
        // axis) stays below 0.01 ptol.
        if (0.5 * c->hmajor * du * du < 0.01 * ptol) {
            for (int x = 0; x < 3; x++)
                C[x] += du * C[3 + x];
            u += du;
            const bool whole = std::fabs(c->end_angle - c->start_angle - 8 * std::atan(1.0)) < 1e-9;
            if (std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) > 1000 * tol ||
                (!whole && (u < c->start_angle || u > c->end_angle)))
                return -1;
            std::memcpy(F, C, 3 * sizeof(double));
            *t = u;
            return 0;
        }
        u += du;
    }
    return -1;
}

// The foot of B on the target within tol x 0.01. `iterating`: the pole
// iteration's wording of the intersection's failure line. `hint` (may be
// null): on a curve target, a curve parameter near the foot, replaced by
// the foot's.
int bm_foot(gco_data *E, const bm_target &g, double tol, const double B[3], double F[3], bool iterating,
            double *hint = nullptr)
{
    const double ptol = 0.01 * tol;
    const char *line = nullptr;
    switch (g.kind) {
    case BM_CURVE: {
        if (hint && bm_local_conic_foot(E, g.curve, tol, B, F, hint) == 0)
            return 0;
        double t = 0, d = 0;
        if (project_point_to_gco_curve_tol(E, g.curve, B, ptol, F, &t, &d) == 0) {
            if (hint)
                *hint = t;
            return 0;
        }
        line = "Massage point pt to curve Error\n";
        break;
    }
    case BM_SURFACE: {
        double out9[9], uv[2] = {0, 0};
        if (project_point_to_gco_surface(B, E, g.surf1, ptol, 0, 1, out9, uv) == 0) {
            std::memcpy(F, out9, 3 * sizeof(double));
            return 0;
        }
        line = "Massage point pt to surf Error\n";
        break;
    }
    case BM_INTERSECTION: {
        double P[3] = {B[0], B[1], B[2]}, na[3], nb[3], uva[2] = {0, 0}, uvb[2] = {0, 0};
        if (point_to_surface_intersection(E, g.surf1, g.surf2, ptol, P, na, nb, uva, uvb, 0) == 0) {
            std::memcpy(F, P, sizeof P);
            return 0;
        }
        std::memcpy(P, B, sizeof P);
        if (mean_point_on_two_surfaces(E, g.surf1, g.surf2, ptol, P, na, nb, uva, uvb, 0) == 0) {
            std::memcpy(F, P, sizeof P);
            return 0;
        }
        line = iterating ? "Massage point pt intersection Error\n" : "Massage point pt to intersection Error\n";
        break;
    }
    default: {
        double P[3] = {B[0], B[1], B[2]}, na[3], nb[3], uva[2] = {0, 0}, uvb[2] = {0, 0};
        if (mean_point_on_two_surfaces(E, g.surf1, g.surf2, ptol, P, na, nb, uva, uvb, 0) == 0) {
            std::memcpy(F, P, sizeof P);
            return 0;
        }
        line = "Massage point pt mean Error\n";
        break;
    }
    }
    if (translator_options.fix_solid_debug)
        progress_debug("%s", line);
    return -1;
}

// The working B-spline of one level, its own copy.
struct bm_spline {
    int n, degree, rational;
    std::vector<double> poles, weights, knots;
};

// The B-spline point from the degree + 1 basis values of the span whose
// first pole is `first`.
void bm_point(const bm_spline &s, const double *basis, int first, double B[3])
{
    double sum[3] = {0, 0, 0}, wsum = 0;
    for (int r = 0; r <= s.degree; r++) {
        const int i = first + r;
        if (i < 0 || i >= s.n)
            continue;
        const double w = s.rational ? basis[r] * s.weights[i] : basis[r];
        for (int k = 0; k < 3; k++)
            sum[k] += w * s.poles[3 * i + k];
        wsum += w;
    }
    for (int k = 0; k < 3; k++)
        B[k] = s.rational && wsum != 0 ? sum[k] / wsum : sum[k];
}

// The record takes the level's poles (the knots and weights too when it
// held fewer poles; its origin then the first pole on a curve level).
int bm_write(pcurve *pc, const bm_spline &s, bool curve_level)
{
    if (curve_level && (pc->npoints < s.n || !pc->points))
        std::memcpy(pc->origin, s.poles.data(), 3 * sizeof(double));
    return write_pcurve_poles(pc, s.n, s.poles.data(), s.weights.data(), s.knots.data(),
                              static_cast<int>(s.knots.size()));
}

// Whether every pole lies within 0.5e-4 tol of the target, a plane: the
// B-spline, a mean of its poles with weights that are not negative, is
// then no farther from it anywhere, so the passes would move no pole
// (they move those more than 1e-4 tol off) and the points between them
// would ask for no knot.
bool bm_poles_on_plane(gco_data *E, const bm_target &g, const bm_spline &s, double tol)
{
    if (g.kind != BM_SURFACE || g.surf1 < 0 || !E[g.surf1].header || E[g.surf1].header->entity_type != PLANE ||
        !E[g.surf1].entity)
        return false;
    const plane *pl = static_cast<const plane *>(E[g.surf1].entity);
    const double near2 = 0.25e-8 * tol * tol;
    for (int i = 0; i < s.n; i++) {
        if (s.rational && !(s.weights[size_t(i)] > 0))
            return false;
        const double *P = &s.poles[3 * size_t(i)];
        double out9[9], uv[2];
        project_point_to_plane(P, pl, out9, uv);
        double d2 = 0;
        for (int c = 0; c < 3; c++)
            d2 += (P[c] - out9[c]) * (P[c] - out9[c]);
        if (!(d2 <= near2))
            return false;
    }
    return true;
}

int bm_level(gco_data *E, const bm_target &g, int stage, int surf1, int surf2, int mode, pcurve *pc, double tol,
             int npoles, int degree, const double *knots, const double *poles, const double *weights,
             int rational, int caller_level)
{
    if (!pc || npoles < 2 || degree < 1 || !knots || !poles || (rational && !weights))
        return -1;
    const int level = caller_level + 1;
    if (stage != BM_SURFACE_LEVEL && pc->trim == 1 && trim_pcurve(&pc) != 0)
        return -1;
    bm_spline s;
    s.n = npoles;
    s.degree = degree;
    s.rational = rational ? 1 : 0;
    s.poles.assign(poles, poles + 3 * size_t(npoles));
    s.weights.assign(size_t(npoles), 1.0);
    if (rational)
        s.weights.assign(weights, weights + npoles);
    s.knots.assign(knots, knots + npoles + degree - 1);
    const int n = npoles, width = degree + 1;

    // Distinct knots and their multiplicities.
    int m = 0;
    double *kv = nullptr;
    int *kmul = nullptr;
    get_knot_multiplicities(s.knots.data(), static_cast<int>(s.knots.size()), &m, &kv, &kmul);
    std::vector<double> k(kv, kv + (kv ? m : 0));
    std::vector<int> mult(kmul, kmul + (kmul ? m : 0));
    std::free(kv);
    std::free(kmul);
    if (m < 2 || int(k.size()) != m)
        return -1;

    // Each pole's parameter: where its basis function is largest.
    const size_t nn = static_cast<size_t>(n);
    std::vector<double> mparam(nn), largest(nn), basis(static_cast<size_t>(width));
    if (bspline_pole_parameters(s.knots.data(), static_cast<int>(s.knots.size()), degree, n, mparam.data(),
                                largest.data()) != 0)
        return -1;
    // Poles the B-spline passes through (knots of full multiplicity) go
    // onto the target.
    for (int i = 0, o = 0; i < m; o += mult[i], i++) {
        if (mult[i] != degree || o >= n)
            continue;
        double F[3];
        if (bm_foot(E, g, tol, &s.poles[3 * size_t(o)], F, false) != 0)
            return -1;
        std::memcpy(&s.poles[3 * size_t(o)], F, sizeof F);
    }
    if (stage == BM_SURFACE_LEVEL && bm_poles_on_plane(E, g, s, tol))
        return bm_write(pc, s, false);
    // Basis rows at the pole parameters, once for all passes.
    std::vector<double> rows(size_t(n) * width);
    std::vector<int> span(size_t(n), 0);
    bspline_basis_walk rows_walk;
    init_bspline_basis_walk(&rows_walk, static_cast<int>(s.knots.size()), s.degree, s.knots.data());
    for (int j = 0; j < n; j++)
        if (walk_bspline_basis(&rows_walk, mparam[j], &rows[size_t(j) * width], &span[j]) != 0)
            return -1;

    std::vector<double> err(size_t(n), 0.0), dir(3 * size_t(n), 0.0), fixsofar(size_t(n), 0.0);
    // The curve parameter of each pole's foot, the start of the next
    // pass's search for it (the pole's own parameter before the first).
    std::vector<double> fpar(mparam);
    bool moving = true;
    for (int pass = 0; pass < 100 && moving; pass++) {
        moving = false;
        for (int j = 0; j < n; j++) {
            double B[3], F[3];
            bm_point(s, &rows[size_t(j) * width], span[j], B);
            if (bm_foot(E, g, tol, B, F, true, &fpar[j]) != 0)
                return -1;
            double d2 = 0;
            for (int c = 0; c < 3; c++)
                d2 += (B[c] - F[c]) * (B[c] - F[c]);
            err[j] = std::sqrt(d2);
            for (int c = 0; c < 3; c++)
                dir[3 * j + c] = err[j] > 0.001 * tol ? (B[c] - F[c]) / err[j] : B[c] - F[c];
        }
        for (int j = 0; j < n; j++) {
            if (!(largest[j] > 1e-4 && largest[j] < 0.9999) || !(err[j] > 1e-4 * tol))
                continue;
            const double *row = &rows[size_t(j) * width];
            int G = 0;
            for (int r = 1; r < width; r++)
                if (row[r] > row[G])
                    G = r;
            double H = row[G];
            if (G > 0 && j > 0 && util_dot_vector_point(&dir[3 * (j - 1)], &dir[3 * j]) > 0.1)
                H += err[j - 1] / err[j] * row[G - 1];
            if (G < degree && j + 1 < n && util_dot_vector_point(&dir[3 * (j + 1)], &dir[3 * j]) > 0.1)
                H += err[j + 1] / err[j] * row[G + 1];
            const int q = span[j] + G;
            if (!(H > 0) || q < 0 || q >= n)
                continue;
            const double move = err[j] / H;
            fixsofar[j] += move;
            for (int c = 0; c < 3; c++)
                s.poles[3 * size_t(q) + c] -= move * dir[3 * j + c];
            if (move > 0.1 * tol)
                moving = true;
        }
    }

    // The points between the pole parameters: the midpoint, and the
    // eighths, where the largest error of a fit between two poles may lie
    // as well.
    static const double kBetween[7] = {0.5, 0.25, 0.75, 0.125, 0.375, 0.625, 0.875};
    std::vector<double> tmid, dmid;
    bspline_basis_walk walk;
    init_bspline_basis_walk(&walk, static_cast<int>(s.knots.size()), s.degree, s.knots.data());
    for (int j = 1; j < n; j++)
        for (double f : kBetween) {
            const double t = mparam[j - 1] + f * (mparam[j] - mparam[j - 1]);
            int first = 0;
            double B[3], F[3];
            if (walk_bspline_basis(&walk, t, basis.data(), &first) != 0)
                return -1;
            bm_point(s, basis.data(), first, B);
            double hint = fpar[j - 1] + f * (fpar[j] - fpar[j - 1]);
            if (bm_foot(E, g, tol, B, F, true, &hint) != 0)
                return -1;
            double d2 = 0;
            for (int c = 0; c < 3; c++)
                d2 += (B[c] - F[c]) * (B[c] - F[c]);
            tmid.push_back(t);
            dmid.push_back(std::sqrt(d2));
        }
    std::vector<double> fresh(10 * size_t(m - 1));
    int missed = 0;
    const int nf = plan_massage_knots(k.data(), m, tmid.data(), dmid.data(), static_cast<int>(tmid.size()), tol,
                                      stage == BM_SURFACE_LEVEL, fresh.data(), &missed);
    if (nf > 0) {
        // A finer B-spline for the next level, unless the limit is reached
        // (nothing written then).
        if (!(level < 6 || (2 * nf < m && level < 10)))
            return -1;
        int grown = n, inserted = 0;
        s.poles.resize(3 * (size_t(n) + nf));
        s.weights.resize(size_t(n) + nf, 1.0);
        s.knots.resize(s.knots.size() + nf);
        for (int i = 0; i < nf; i++)
            inserted += insert_knot(s.poles.data(), &grown, degree, s.knots.data(), s.rational, s.weights.data(), 3,
                                    fresh[i], 1);
        if (inserted != 0)
            return inserted;
        if (stage == BM_SURFACE_LEVEL)
            return massage_bspline_to_surfaces(E, surf1, surf2, pc, tol, grown, degree, s.knots.data(),
                                               s.poles.data(), s.weights.data(), s.rational, level, mode);
        return massage_bspline_to_curve_level(E, g.curve, pc, tol, grown, degree, s.knots.data(), s.poles.data(),
                                              s.weights.data(), s.rational, level);
    }
    if (stage == BM_FIRST_CURVE_LEVEL)
        return massage_bspline_to_surfaces(E, surf1, surf2, pc, tol, n, degree, s.knots.data(), s.poles.data(),
                                           s.weights.data(), s.rational, level, mode);
    // A level still off its target writes nothing.
    if (missed)
        return -1;
    return bm_write(pc, s, stage == BM_CURVE_LEVEL);
}

// The unit normal of surface s from the projection's partials, else from
// the surface at uv.
int bm_normal(gco_data *E, int s, const double out9[9], const double uv[2], double tol, double N[3])
{
    if (util_unit_cross_product(out9 + 3, out9 + 6, N, tol) == 0)
        return 0;
    return eval_gco_surface_unit_normal(E, s, uv, N) == 0 ? 0 : -1;
}

}  // namespace

namespace {
// The last pole parameters made, kept with their knot vector: the fit's
// estimate, the curve level and the surface level ask for those of one
// vector in turn.
struct bm_kept_pole_params {
    int degree = -1, npoles = -1;
    std::vector<double> knots, mparam, largest;
};
bm_kept_pole_params bm_kept_params;

int bm_pole_parameters(const double *knots, int nknots, int degree, int npoles, double *mparam, double *largest);
}  // namespace

int bspline_pole_parameters(const double *knots, int nknots, int degree, int npoles, double *mparam,
                            double *largest)
{
    bm_kept_pole_params &k = bm_kept_params;
    if (nknots > 0 && npoles > 0 && k.degree == degree && k.npoles == npoles && int(k.knots.size()) == nknots &&
        std::memcmp(k.knots.data(), knots, sizeof(double) * size_t(nknots)) == 0) {
        std::memcpy(mparam, k.mparam.data(), sizeof(double) * size_t(npoles));
        std::memcpy(largest, k.largest.data(), sizeof(double) * size_t(npoles));
        return 0;
    }
    const int status = bm_pole_parameters(knots, nknots, degree, npoles, mparam, largest);
    if (status == 0 && nknots > 0 && npoles > 0) {
        k.degree = degree;
        k.npoles = npoles;
        k.knots.assign(knots, knots + nknots);
        k.mparam.assign(mparam, mparam + npoles);
        k.largest.assign(largest, largest + npoles);
    }
    return status;
}

namespace {
int bm_pole_parameters(const double *knots, int nknots, int degree, int npoles, double *mparam, double *largest)
{
    int m = 0;
    double *kv = nullptr;
    int *kmul = nullptr;
    get_knot_multiplicities(knots, nknots, &m, &kv, &kmul);
    if (m < 2 || !kv || !kmul) {
        std::free(kv);
        std::free(kmul);
        return -1;
    }
    const std::vector<double> k(kv, kv + m);
    const std::vector<int> mult(kmul, kmul + m);
    std::free(kv);
    std::free(kmul);
    std::vector<double> basis(size_t(degree) + 1);
    for (int j = 0; j < npoles; j++) {
        mparam[j] = k[0];
        largest[j] = 0;
    }
    bspline_basis_walk walk;
    init_bspline_basis_walk(&walk, nknots, degree, knots);
    for (int l = 1; l < m; l++)
        for (int i = 1; i <= 9; i++) {
            const double t = k[l - 1] + i * (k[l] - k[l - 1]) / 10;
            int first = 0;
            if (walk_bspline_basis(&walk, t, basis.data(), &first) != 0)
                return -1;
            for (int r = 0; r <= degree; r++) {
                const int j = first + r;
                // Larger by more than rounding: on evenly spaced knots the
                // samples either side of a pole's peak tie, and the first
                // keeps it, so that the pole parameters are evenly spaced
                // too (rounding would scatter them and the B-spline with
                // them).
                if (j >= 0 && j < npoles && basis[r] > largest[j] + 1e-12) {
                    largest[j] = basis[r];
                    mparam[j] = t;
                }
            }
        }
    // A knot of full multiplicity: the B-spline passes through its pole.
    for (int i = 0, o = 0; i < m; o += mult[i], i++)
        if (mult[i] == degree && o < npoles) {
            largest[o] = 1.0;
            mparam[o] = k[i];
        }
    return 0;
}
}  // namespace

int plan_massage_knots(const double *k, int m, const double *t, const double *d, int nmid, double tol,
                       int surface_level, double *out, int *missed)
{
    *missed = 0;
    if (m < 2)
        return 0;
    // nadd[l] for the span (k[l-1], k[l]), l = 1 .. m - 1.
    std::vector<int> nadd(size_t(m) + 1, 0);
    for (int i = 0; i < nmid; i++) {
        if (!(d[i] > tol))
            continue;
        *missed = 1;
        const double x = d[i] / tol;
        int want;
        if (surface_level)
            want = x > 1000 ? 10 : x > 100 ? 5 : x > 10 ? 3 : x > 4 ? 2 : 1;
        else
            want = x > 5000 ? 10 : x > 500 ? 5 : x > 25 ? 3 : x > 5 ? 2 : 1;
        int l = 1;
        while (l < m - 1 && !(k[l] > t[i]))
            l++;
        if (want > nadd[l])
            nadd[l] = want;
        if (l > 2 && nadd[l - 1] == 0)
            nadd[l - 1] = 1;
        if (l < m - 2 && nadd[l + 1] == 0)
            nadd[l + 1] = 1;
    }
    const double z = (k[m - 1] - k[0]) * 1e-7;
    int count = 0;
    for (int l = 1; l < m; l++) {
        int a = nadd[l];
        const double L = k[l] - k[l - 1];
        if (a <= 0)
            continue;
        if (surface_level && L / (a + 1) < 10 * z) {
            // The most knots that keep 10 z apart.
            const int room = static_cast<int>(L / (10 * z));
            a = room > 1 ? room - 1 : 0;
        }
        for (int i = 1; i <= a; i++)
            out[count++] = k[l - 1] + i * L / (a + 1);
    }
    return count;
}

int massage_bspline_to_curve(gco_data *entries, int curve, int surf1, int surf2, pcurve *pc, double tol,
                             int npoles, int degree, const double *knots, const double *poles,
                             const double *weights, int rational, int level, int mode)
{
    const bm_target g{BM_CURVE, curve, surf1, surf2};
    return bm_level(entries, g, BM_FIRST_CURVE_LEVEL, surf1, surf2, mode, pc, tol, npoles, degree, knots, poles,
                    weights, rational, level);
}

int massage_bspline_to_curve_level(gco_data *entries, int curve, pcurve *pc, double tol, int npoles,
                                   int degree, const double *knots, const double *poles,
                                   const double *weights, int rational, int level)
{
    const bm_target g{BM_CURVE, curve, -1, -1};
    return bm_level(entries, g, BM_CURVE_LEVEL, -1, -1, 1, pc, tol, npoles, degree, knots, poles, weights, rational,
                    level);
}

int massage_bspline_to_surfaces(gco_data *entries, int surf1, int surf2, pcurve *pc, double tol,
                                int npoles, int degree, const double *knots, const double *poles,
                                const double *weights, int rational, int level, int mode)
{
    return bm_level(entries, bm_surface_target(surf1, surf2, mode), BM_SURFACE_LEVEL, surf1, surf2, mode, pc, tol,
                    npoles, degree, knots, poles, weights, rational, level);
}

int mean_point_on_two_surfaces(gco_data *entries, int surf_a, int surf_b, double tol, double point[3],
                               double normal_a[3], double normal_b[3], double uv_a[2], double uv_b[2],
                               int use_start)
{
    double fa[9], fb[9];
    const double ptol = 0.01 * tol;
    if (project_point_to_gco_surface(point, entries, surf_a, ptol, use_start ? 1 : 0, 1, fa, uv_a) != 0 ||
        project_point_to_gco_surface(point, entries, surf_b, ptol, use_start ? 1 : 0, 1, fb, uv_b) != 0)
        return -1;
    for (int c = 0; c < 3; c++)
        point[c] = 0.5 * (fa[c] + fb[c]);
    const int a = bm_normal(entries, surf_a, fa, uv_a, tol, normal_a);
    const int b = bm_normal(entries, surf_b, fb, uv_b, tol, normal_b);
    return a == 0 && b == 0 ? 0 : -1;
}
