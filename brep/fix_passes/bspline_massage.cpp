// The B-spline massage onto a curve, a surface or two surfaces.
#include "brep/fix_passes/bspline_massage.h"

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
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The share of tol a refined span aims at, and the most knots one level
// puts into a span.
const double kPlanAim = 0.85;
const int kPlanMostKnots = 10;

// Where a level puts its points: on the curve, on one surface, on the
// intersection of two (mode 1) or midway between them (mode 2).
enum bm_kind { BM_CURVE, BM_SURFACE, BM_INTERSECTION, BM_MEAN };

// Where a foot on a curve target should lie: a curve parameter, with its
// cosine and sine when `trig` (an ellipse's search starts from them).
struct bm_hint {
    double t = 0, c = 1, s = 0;
    bool trig = false;
};

// A circle or an ellipse target in its own frame (kind 0: another
// curve): world = orient . local, local = vertex + R(theta) (x, y).
struct bm_conic_frame {
    char kind = 0;
    // The conic's axes in the world (ex along the major axis, ez its
    // normal) and its centre there.
    double ex[3], ey[3], ez[3], centre[3];
    double a = 0, b = 0, start = 0, end = 0;
    // An ellipse's foot: the last step's largest square, and the largest
    // square distance a local foot may lie at.
    double last_step2 = 0, near2 = 0;
    bool local = false, whole = false;
};

struct bm_target {
    int kind;
    int curve, surf1, surf2;
    bm_conic_frame conic;
};

// The level that ran: what it started next, or that it wrote the record.
enum bm_stage { BM_FIRST_CURVE_LEVEL, BM_CURVE_LEVEL, BM_SURFACE_LEVEL };

bm_target bm_surface_target(int surf1, int surf2, int mode)
{
    bm_target t{BM_SURFACE, -1, surf1, surf2, {}};
    if (surf2 >= 0)
        t.kind = mode == 2 ? BM_MEAN : BM_INTERSECTION;
    return t;
}

// The frame of the target curve when it is a circle or an ellipse.
void bm_set_conic_frame(gco_data *E, double tol, bm_target *g)
{
    g->conic.kind = 0;
    if (g->kind != BM_CURVE || g->curve < 0 || !E[g->curve].header || E[g->curve].header->entity_type != CONIC ||
        !E[g->curve].entity)
        return;
    const conic *c = static_cast<const conic *>(E[g->curve].entity);
    if (c->type != 'a' && c->type != 'e')
        return;
    bm_conic_frame &f = g->conic;
    const double ct = c->type == 'e' ? std::cos(c->theta) : 1.0, st = c->type == 'e' ? std::sin(c->theta) : 0.0;
    const double V[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    for (int i = 0; i < 3; i++) {
        // world = orient . (vertex + R(theta) (x, y, 0)).
        f.ex[i] = c->orient[i][0] * ct + c->orient[i][1] * st;
        f.ey[i] = -c->orient[i][0] * st + c->orient[i][1] * ct;
        f.ez[i] = c->orient[i][2];
        f.centre[i] = c->orient[i][0] * V[0] + c->orient[i][1] * V[1] + c->orient[i][2] * V[2];
    }
    f.a = c->hmajor;
    f.b = c->type == 'e' ? c->hminor : c->hmajor;
    f.start = c->start_angle;
    f.end = c->end_angle;
    f.whole = std::fabs(c->end_angle - c->start_angle - QX_TWO_PI) < 1e-9;
    // The bend over the last step (the second derivative is at most the
    // half major axis) below 1e-4 tol.
    f.last_step2 = f.a > 0 ? 2e-4 * tol / f.a : 0.0;
    // Half the smallest radius of curvature: the normal of the curve at a
    // point is closer to no other point of it for that length.
    const double near = std::fmax(1000 * tol, f.a > 0 ? 0.5 * f.b * f.b / f.a : 0.0);
    f.near2 = near * near;
    // Sides of an ellipse closer than 20000 tol could hold a nearer foot.
    f.local = c->type == 'a' || f.b > 1e4 * tol;
    f.kind = c->type;
}

// cos and sin of u + du from those of u: a few terms of the series for the
// small steps of a foot search, else the functions themselves.
inline void bm_turn(double u, double du, double *c, double *s)
{
    const double q = du * du;
    double cd, sd;
    if (q < 1e-6) {
        cd = 1 - q / 2 * (1 - q / 12);
        sd = du * (1 - q / 6);
    } else if (q < 1e-2) {
        cd = 1 - q / 2 * (1 - q / 12 * (1 - q / 30));
        sd = du * (1 - q / 6 * (1 - q / 20 * (1 - q / 42)));
    } else {
        *c = std::cos(u + du);
        *s = std::sin(u + du);
        return;
    }
    const double c0 = *c;
    *c = c0 * cd - *s * sd;
    *s = *s * cd + c0 * sd;
}

// The foot of B on a circle or an ellipse target, in the conic's own
// frame. A circle's foot is in closed form (a point on its axis, or beyond
// an arc's ends, is left to the full search). On an ellipse, Newton steps
// along the tangent from *t, a parameter whose point should lie near B:
// the foot found for the same pole in the previous pass, between the feet
// of two neighbouring poles, or (first pass) the B-spline's own parameter,
// as the fit builds the B-spline on the curve's parameters; the sine and
// cosine are taken once and turned by each step. Only a foot reached in a
// few steps, inside the ellipse's range and within 1000 tol of B or half
// the ellipse's smallest radius of curvature (b^2 / a), on an ellipse whose
// sides lie farther apart than 20000 tol, is taken: a point so close to its
// foot along the normal there has no nearer one. 0 with F and the foot's parameter
// in h (when h is not null; with its cosine and sine on an ellipse), -1 to
// leave it to the full search.
int bm_conic_foot(const bm_conic_frame &f, const double B[3], double F[3], bm_hint *h)
{
    // Local coordinates about the centre, the ellipse's axes along x, y.
    const double D[3] = {B[0] - f.centre[0], B[1] - f.centre[1], B[2] - f.centre[2]};
    const double qx = f.ex[0] * D[0] + f.ex[1] * D[1] + f.ex[2] * D[2];
    const double qy = f.ey[0] * D[0] + f.ey[1] * D[1] + f.ey[2] * D[2];
    double x, y, u;
    if (f.kind == 'a') {
        const double rho = std::sqrt(qx * qx + qy * qy);
        if (!(rho > 1e-9 * f.a))
            return -1;
        u = h ? h->t : 0.0;
        if (!f.whole) {
            u = std::atan2(qy, qx);
            while (u < f.start)
                u += QX_TWO_PI;
            while (u - QX_TWO_PI >= f.start)
                u -= QX_TWO_PI;
            if (u > f.end)
                return -1;
        }
        x = f.a * qx / rho;
        y = f.a * qy / rho;
    } else {
        if (!h || !f.local || !std::isfinite(h->t))
            return -1;
        u = h->t;
        double c = h->trig ? h->c : std::cos(u), s = h->trig ? h->s : std::sin(u);
        for (int step = 0;; step++) {
            if (step == 8)
                return -1;
            x = f.a * c;
            y = f.b * s;
            const double tx = -f.a * s, ty = f.b * c;
            const double dx = qx - x, dy = qy - y;
            const double gg = tx * tx + ty * ty;
            if (!(gg > 0))
                return -1;
            const double du = (dx * tx + dy * ty) / gg;
            // The step's own end, along the tangent, is the foot when the
            // bend over it stays below 1e-4 tol.
            if (du * du < f.last_step2) {
                const double qz = f.ez[0] * D[0] + f.ez[1] * D[1] + f.ez[2] * D[2];
                if (dx * dx + dy * dy + qz * qz > f.near2)
                    return -1;
                x += du * tx;
                y += du * ty;
                bm_turn(u, du, &c, &s);
                u += du;
                if (!f.whole && (u < f.start || u > f.end))
                    return -1;
                h->c = c;
                h->s = s;
                h->trig = true;
                break;
            }
            bm_turn(u, du, &c, &s);
            u += du;
        }
    }
    for (int i = 0; i < 3; i++)
        F[i] = f.centre[i] + x * f.ex[i] + y * f.ey[i];
    if (h)
        h->t = u;
    return 0;
}

// The foot of B on the target within tol x 0.01. `iterating`: the pole
// iteration's wording of the intersection's failure line. `hint` (may be
// null): on a curve target, a curve parameter near the foot, replaced by
// the foot's.
int bm_foot(gco_data *E, const bm_target &g, double tol, const double B[3], double F[3], bool iterating,
            bm_hint *hint = nullptr)
{
    const double ptol = 0.01 * tol;
    const char *line = nullptr;
    switch (g.kind) {
    case BM_CURVE: {
        if (g.conic.kind && bm_conic_foot(g.conic, B, F, hint) == 0)
            return 0;
        double t = 0, d = 0;
        if (project_point_to_gco_curve_tol(E, g.curve, B, ptol, F, &t, &d) == 0) {
            if (hint) {
                hint->t = t;
                hint->trig = false;
            }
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
    if (!s.rational && first >= 0 && first + s.degree < s.n) {
        const double *P = s.poles.data() + 3 * size_t(first);
        double x = 0, y = 0, z = 0;
        for (int r = 0; r <= s.degree; r++, P += 3) {
            x += basis[r] * P[0];
            y += basis[r] * P[1];
            z += basis[r] * P[2];
        }
        B[0] = x;
        B[1] = y;
        B[2] = z;
        return;
    }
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

void bm_same_poles(const std::vector<double> &before, const double *now, int nknots, int degree, int npoles,
                   std::vector<int> *from);

// The last level's measure between its pole parameters, with what it
// measured on: a level after a knot insertion onto the same target need not
// measure again between poles whose basis functions did not change.
struct bm_last_measure {
    bool valid = false;
    const gco_data *E = nullptr;
    int kind = -1, curve = -1, surf1 = -1, surf2 = -1, degree = -1;
    double tol = 0;
    std::vector<double> knots, poles, mparam, worst;
};
bm_last_measure bm_last;

// The moves of one pass for all poles together, each pole along its own
// miss's direction as the pole-by-pole rule moves it: the collocation
// system of the B-spline's basis (with the weights, when rational) at the
// pole parameters, each entry taken along the cosine between the two
// poles' directions (turned to agree along the curve), its right-hand side
// the misses. A pole whose largest basis value lies outside (1e-4, 0.9999)
// stays, as the pole-by-pole rule leaves it; one whose miss has no
// direction of its own (below 0.001 tol) moves along its neighbour's.
// Solved without pivoting (each pole parameter lies where its own basis is
// largest, so the system is near the totally positive one of the basis);
// false when a pivot vanishes or no miss has a direction. moves: 3 doubles
// a pole, to be added.
bool bm_solve_moves(const bm_spline &s, const std::vector<double> &rows, const std::vector<int> &span,
                    const std::vector<double> &largest, const std::vector<double> &miss, double tol,
                    std::vector<double> *band, std::vector<double> *normal, std::vector<double> *moves)
{
    const int n = s.n, p = s.degree, width = p + 1, w = 2 * p + 1;
    // Unit directions of the misses, each turned to agree with the one
    // before it; a miss too small for a direction takes its neighbour's.
    normal->assign(3 * size_t(n), 0.0);
    std::vector<double> e(size_t(n), 0.0);
    int have = -1;
    for (int j = 0; j < n; j++) {
        const double *M = &miss[3 * size_t(j)];
        const double len = std::sqrt(M[0] * M[0] + M[1] * M[1] + M[2] * M[2]);
        if (!(len > 0.001 * tol))
            continue;
        double *N = &(*normal)[3 * size_t(j)];
        for (int c = 0; c < 3; c++)
            N[c] = M[c] / len;
        if (have >= 0 && util_dot_vector_point(N, &(*normal)[3 * size_t(have)]) < 0)
            for (int c = 0; c < 3; c++)
                N[c] = -N[c];
        have = j;
    }
    if (have < 0)
        return false;
    // A pole without a direction of its own takes that of the nearest pole
    // with one.
    std::vector<int> after(size_t(n), -1);
    for (int j = n - 1, next = -1; j >= 0; j--) {
        const double *N = &(*normal)[3 * size_t(j)];
        if (N[0] != 0 || N[1] != 0 || N[2] != 0)
            next = j;
        after[size_t(j)] = next;
    }
    for (int j = 0, before = -1; j < n; j++) {
        double *N = &(*normal)[3 * size_t(j)];
        if (N[0] != 0 || N[1] != 0 || N[2] != 0) {
            before = j;
            continue;
        }
        const int next = after[size_t(j)];
        const int from = before < 0 || (next >= 0 && next - j < j - before) ? next : before;
        std::memcpy(N, &(*normal)[3 * size_t(from)], 3 * sizeof(double));
    }
    band->assign(size_t(n) * w, 0.0);
    for (int j = 0; j < n; j++) {
        double *A = &(*band)[size_t(j) * w];
        const double *Nj = &(*normal)[3 * size_t(j)];
        if (!(largest[size_t(j)] > 1e-4 && largest[size_t(j)] < 0.9999)) {
            A[p] = 1.0;
            continue;
        }
        e[size_t(j)] = util_dot_vector_point(&miss[3 * size_t(j)], Nj);
        const double *row = &rows[size_t(j) * width];
        double wsum = 0;
        for (int r = 0; r < width; r++) {
            const int i = span[size_t(j)] + r;
            if (i >= 0 && i < n)
                wsum += s.rational ? row[r] * s.weights[size_t(i)] : row[r];
        }
        if (!(wsum > 0))
            return false;
        for (int r = 0; r < width; r++) {
            const int i = span[size_t(j)] + r;
            if (i < 0 || i >= n || row[r] == 0)
                continue;
            if (i < j - p || i > j + p)
                return false;
            const double cosine = i == j ? 1.0 : util_dot_vector_point(&(*normal)[3 * size_t(i)], Nj);
            A[i - j + p] = (s.rational ? row[r] * s.weights[size_t(i)] : row[r]) / wsum * cosine;
        }
    }
    if (solve_banded_collocation(n, p, band->data(), e.data(), 1) != 0)
        return false;
    moves->assign(3 * size_t(n), 0.0);
    for (int i = 0; i < n; i++)
        for (int c = 0; c < 3; c++)
            (*moves)[3 * size_t(i) + c] = e[size_t(i)] * (*normal)[3 * size_t(i) + c];
    return true;
}

int bm_level(gco_data *E, bm_target g, int stage, int surf1, int surf2, int mode, pcurve *pc, double tol, int npoles,
             int degree, const double *knots, const double *poles, const double *weights, int rational,
             int caller_level)
{
    bm_set_conic_frame(E, tol, &g);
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
    std::vector<double> miss(3 * size_t(n)), band, normal, moves;
    // The curve parameter of each pole's foot, the start of the next
    // pass's search for it (the pole's own parameter before the first).
    std::vector<bm_hint> fpar(nn);
    for (int j = 0; j < n; j++)
        fpar[size_t(j)].t = mparam[size_t(j)];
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
            for (int c = 0; c < 3; c++) {
                dir[3 * j + c] = err[j] > 0.001 * tol ? (B[c] - F[c]) / err[j] : B[c] - F[c];
                miss[3 * size_t(j) + c] = F[c] - B[c];
            }
        }
        // The moves of all poles at once: the B-spline through the feet at
        // the pole parameters, to first order.
        if (bm_solve_moves(s, rows, span, largest, miss, tol, &band, &normal, &moves)) {
            for (int q = 0; q < n; q++) {
                const double *D = &moves[3 * size_t(q)];
                const double move = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
                fixsofar[q] += move;
                for (int c = 0; c < 3; c++)
                    s.poles[3 * size_t(q) + c] += D[c];
                if (move > 0.1 * tol)
                    moving = true;
            }
            continue;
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
    static const double kBetween[7] = {0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875};
    std::vector<double> tmid, dmid, worst(nn > 0 ? nn - 1 : 0, 0.0);
    tmid.reserve(7 * nn);
    dmid.reserve(7 * nn);
    // A stretch between two pole parameters whose basis functions are those
    // the last level measured on this target moved by no more than its
    // poles did since: when its last distance and that move stay within
    // tol, the sum stands for its distance (a B-spline point is a mean of
    // its poles, and the distance from the target follows a point by no
    // more than the point moves).
    bm_last_measure &last = bm_last;
    std::vector<int> from(nn, -1);
    if (!s.rational && last.valid && last.E == E && last.kind == g.kind && last.curve == g.curve &&
        last.surf1 == g.surf1 && last.surf2 == g.surf2 && last.degree == degree && last.tol == tol &&
        last.knots.size() < s.knots.size())
        bm_same_poles(last.knots, s.knots.data(), static_cast<int>(s.knots.size()), degree, n, &from);
    bspline_basis_walk walk;
    init_bspline_basis_walk(&walk, static_cast<int>(s.knots.size()), s.degree, s.knots.data());
    for (int j = 1; j < n; j++) {
        const int jb = from[size_t(j)];
        if (jb >= 1 && from[size_t(j - 1)] == jb - 1 && last.mparam[size_t(jb)] == mparam[size_t(j)] &&
            last.mparam[size_t(jb - 1)] == mparam[size_t(j - 1)]) {
            const int lo = std::max(0, span[size_t(j - 1)]), hi = std::min(n - 1, span[size_t(j)] + degree);
            double moved = 0;
            bool same = true;
            for (int i = lo; i <= hi && same; i++) {
                const int ib = from[size_t(i)];
                same = ib >= 0 && ib - i == jb - j;
                if (!same)
                    break;
                double d2 = 0;
                for (int c = 0; c < 3; c++) {
                    const double e = s.poles[3 * size_t(i) + c] - last.poles[3 * size_t(ib) + c];
                    d2 += e * e;
                }
                moved = std::fmax(moved, std::sqrt(d2));
            }
            const double bound = last.worst[size_t(jb - 1)] + moved;
            if (same && bound <= tol) {
                for (double f : kBetween) {
                    tmid.push_back(mparam[j - 1] + f * (mparam[j] - mparam[j - 1]));
                    dmid.push_back(bound);
                }
                worst[size_t(j - 1)] = bound;
                continue;
            }
        }
        for (double f : kBetween) {
            const double t = mparam[j - 1] + f * (mparam[j] - mparam[j - 1]);
            int first = 0;
            double B[3], F[3];
            if (walk_bspline_basis(&walk, t, basis.data(), &first) != 0)
                return -1;
            bm_point(s, basis.data(), first, B);
            // Between the feet of the two poles; the cosine and sine turned
            // from the first one's.
            const bm_hint &h0 = fpar[size_t(j - 1)];
            bm_hint hint;
            hint.t = h0.t + f * (fpar[size_t(j)].t - h0.t);
            if (h0.trig) {
                hint.c = h0.c;
                hint.s = h0.s;
                bm_turn(h0.t, hint.t - h0.t, &hint.c, &hint.s);
                hint.trig = true;
            }
            if (bm_foot(E, g, tol, B, F, true, &hint) != 0)
                return -1;
            double d2 = 0;
            for (int c = 0; c < 3; c++)
                d2 += (B[c] - F[c]) * (B[c] - F[c]);
            tmid.push_back(t);
            dmid.push_back(std::sqrt(d2));
            worst[size_t(j - 1)] = std::fmax(worst[size_t(j - 1)], dmid.back());
        }
    }
    last.valid = true;
    last.E = E;
    last.kind = g.kind;
    last.curve = g.curve;
    last.surf1 = g.surf1;
    last.surf2 = g.surf2;
    last.degree = degree;
    last.tol = tol;
    last.knots = s.knots;
    last.poles = s.poles;
    last.mparam = mparam;
    last.worst.swap(worst);
    std::vector<double> fresh(10 * size_t(m - 1));
    int missed = 0;
    const int nf = plan_massage_knots(k.data(), m, tmid.data(), dmid.data(), static_cast<int>(tmid.size()), tol, degree,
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
            return massage_bspline_to_surfaces(E, surf1, surf2, pc, tol, grown, degree, s.knots.data(), s.poles.data(),
                                               s.weights.data(), s.rational, level, mode);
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

int bm_pole_parameters(const double *knots, int nknots, int degree, int npoles, const std::vector<int> &from,
                       const bm_kept_pole_params &kept, double *mparam, double *largest);

// For each pole of the knots `now` (stored, nknots values), the pole of
// the knots `before` (a subsequence of them: knots were inserted) whose
// basis function spans the same knots, or -1 (the end poles, and every
// pole whose knots changed).
void bm_same_poles(const std::vector<double> &before, const double *now, int nknots, int degree, int npoles,
                   std::vector<int> *from)
{
    const int nb = static_cast<int>(before.size()), p = degree;
    // inserted[i]: knots of `now` up to i that `before` lacks.
    std::vector<int> inserted(size_t(nknots), 0);
    for (int i = 0, ib = 0, count = 0; i < nknots; i++) {
        if (ib < nb && now[i] == before[size_t(ib)])
            ib++;
        else
            count++;
        inserted[size_t(i)] = count;
    }
    for (int j = 1; j < npoles && j + p < nknots; j++) {
        const int below = j >= 2 ? inserted[size_t(j - 2)] : 0;
        if (inserted[size_t(j + p)] != below)
            continue;
        const int jb = j - below;
        if (jb < 1 || jb + p >= nb ||
            std::memcmp(&before[size_t(jb - 1)], &now[j - 1], sizeof(double) * size_t(p + 2)) != 0)
            continue;
        (*from)[size_t(j)] = jb;
    }
}
}  // namespace

int bspline_pole_parameters(const double *knots, int nknots, int degree, int npoles, double *mparam, double *largest)
{
    bm_kept_pole_params &k = bm_kept_params;
    if (nknots > 0 && npoles > 0 && k.degree == degree && k.npoles == npoles && int(k.knots.size()) == nknots &&
        std::memcmp(k.knots.data(), knots, sizeof(double) * size_t(nknots)) == 0) {
        std::memcpy(mparam, k.mparam.data(), sizeof(double) * size_t(npoles));
        std::memcpy(largest, k.largest.data(), sizeof(double) * size_t(npoles));
        return 0;
    }
    // After a knot insertion, a pole whose knots are those of a pole before
    // has that pole's parameter; only the spans of the others are sampled.
    std::vector<int> from(size_t(npoles), -1);
    if (nknots > 0 && npoles > 0 && k.degree == degree && k.npoles > 0 && int(k.knots.size()) < nknots)
        bm_same_poles(k.knots, knots, nknots, degree, npoles, &from);
    const int status = bm_pole_parameters(knots, nknots, degree, npoles, from, k, mparam, largest);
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
// Whether the count values at W rise strictly.
bool bm_distinct_run(const double *W, int count)
{
    for (int r = 1; r < count; r++)
        if (!(W[r] > W[r - 1]))
            return false;
    return true;
}

// The last of the poles `shapes` (the latest three) whose knots differ as
// those of pole j do, to 1e-14 of pole j's whole span, or -1.
int bm_same_shape(const double *knots, const std::vector<int> &shapes, int j, int p)
{
    const double *W = knots + (j - 1);
    const double scale = 1e-14 * (W[p + 1] - W[0]);
    for (size_t c = shapes.size(); c-- > 0 && c + 2 >= shapes.size();) {
        const double *V = knots + (shapes[c] - 1);
        bool same = true;
        for (int r = 0; r <= p && same; r++)
            same = std::fabs((W[r + 1] - W[r]) - (V[r + 1] - V[r])) <= scale;
        if (same)
            return shapes[c];
    }
    return -1;
}

int bm_pole_parameters(const double *knots, int nknots, int degree, int npoles, const std::vector<int> &from,
                       const bm_kept_pole_params &kept, double *mparam, double *largest)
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
    // The spans under the basis of a pole that is sampled.
    std::vector<char> sample(size_t(m), 0);
    // A pole inside the knots whose knots differ as those of a pole before
    // it do (to 1e-14 of its span: evenly split spans) has a basis function
    // of the same shape; it takes its peak at the same tenth of the same of
    // its spans, and the same largest value. like[j]: that pole, or -1;
    // first[j]: the distinct index of pole j's first span; peak[j]: its
    // peak's span (from its first) and tenth.
    const int p = degree;
    std::vector<int> like(size_t(npoles), -1), first_span(size_t(npoles), 0), peak(size_t(npoles), 0);
    std::vector<int> shapes;
    for (int j = 0; j < npoles; j++) {
        const int jb = from[size_t(j)];
        if (jb >= 0) {
            mparam[j] = kept.mparam[size_t(jb)];
            largest[j] = kept.largest[size_t(jb)];
            continue;
        }
        mparam[j] = k[0];
        largest[j] = 0;
        const double lo = knots[std::max(0, j - 1)], hi = knots[std::min(nknots - 1, j + degree)];
        const int l0 = static_cast<int>(std::upper_bound(k.begin(), k.end(), lo) - k.begin());
        first_span[size_t(j)] = l0;
        if (j >= 1 && j + p < nknots && bm_distinct_run(knots + (j - 1), p + 2)) {
            like[size_t(j)] = bm_same_shape(knots, shapes, j, p);
            if (like[size_t(j)] >= 0)
                continue;
            shapes.push_back(j);
        }
        for (int l = l0; l < m; l++) {
            sample[size_t(l)] = 1;
            if (!(k[l] < hi))
                break;
        }
    }
    bspline_basis_walk walk;
    init_bspline_basis_walk(&walk, nknots, degree, knots);
    for (int l = 1; l < m; l++) {
        if (!sample[size_t(l)])
            continue;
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
                if (j >= 0 && j < npoles && from[size_t(j)] < 0 && like[size_t(j)] < 0 &&
                    basis[r] > largest[j] + 1e-12) {
                    largest[j] = basis[r];
                    mparam[j] = t;
                    peak[size_t(j)] = 10 * (l - first_span[size_t(j)]) + i;
                }
            }
        }
    }
    for (int j = 0; j < npoles; j++) {
        const int c = like[size_t(j)];
        if (c < 0)
            continue;
        const int l = first_span[size_t(j)] + peak[size_t(c)] / 10, i = peak[size_t(c)] % 10;
        if (l < 1 || l >= m)
            return -1;
        mparam[j] = k[l - 1] + i * (k[l] - k[l - 1]) / 10;
        largest[j] = largest[c];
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

int solve_banded_collocation(int n, int p, double *A, double *R, int dim)
{
    const int w = 2 * p + 1;
    auto at = [&](int i, int c) -> double & { return A[size_t(i) * w + size_t(c - i + p)]; };
    for (int j = 0; j < n; j++) {
        const double piv = at(j, j);
        if (!(std::fabs(piv) > 1e-12))
            return -1;
        for (int i = j + 1; i < n && i <= j + p; i++) {
            const double f = at(i, j) / piv;
            if (f == 0)
                continue;
            for (int c = j; c < n && c <= j + p; c++)
                at(i, c) -= f * at(j, c);
            for (int x = 0; x < dim; x++)
                R[size_t(dim) * i + x] -= f * R[size_t(dim) * j + x];
        }
    }
    for (int j = n - 1; j >= 0; j--) {
        for (int c = j + 1; c < n && c <= j + p; c++)
            for (int x = 0; x < dim; x++)
                R[size_t(dim) * j + x] -= at(j, c) * R[size_t(dim) * c + x];
        for (int x = 0; x < dim; x++)
            R[size_t(dim) * j + x] /= at(j, j);
    }
    return 0;
}

int plan_massage_knots(const double *k, int m, const double *t, const double *d, int nmid, double tol, int degree,
                       int surface_level, double *out, int *missed)
{
    *missed = 0;
    if (m < 2)
        return 0;
    // worst[l]: the largest distance in the span (k[l-1], k[l]), l = 1 .. m - 1.
    std::vector<double> worst(size_t(m) + 1, 0.0);
    for (int i = 0; i < nmid; i++) {
        if (!(d[i] > tol))
            continue;
        *missed = 1;
        int l = 1;
        while (l < m - 1 && !(k[l] > t[i]))
            l++;
        worst[size_t(l)] = std::fmax(worst[size_t(l)], d[i]);
    }
    const double z = (k[m - 1] - k[0]) * 1e-7;
    const double order = 1.0 / (degree > 0 ? degree + 1 : 1);
    int count = 0;
    for (int l = 1; l < m; l++) {
        if (!(worst[size_t(l)] > tol))
            continue;
        // The miss of a degree-p B-spline falls with the span to the power
        // p + 1: the span takes the pieces that bring it to kPlanAim tol.
        const double pieces = std::ceil(std::pow(worst[size_t(l)] / (kPlanAim * tol), order) - 1e-9);
        int a = pieces > kPlanMostKnots + 1 ? kPlanMostKnots : std::max(1, static_cast<int>(pieces) - 1);
        const double L = k[l] - k[l - 1];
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

int massage_bspline_to_curve(gco_data *entries, int curve, int surf1, int surf2, pcurve *pc, double tol, int npoles,
                             int degree, const double *knots, const double *poles, const double *weights, int rational,
                             int level, int mode)
{
    const bm_target g{BM_CURVE, curve, surf1, surf2, {}};
    return bm_level(entries, g, BM_FIRST_CURVE_LEVEL, surf1, surf2, mode, pc, tol, npoles, degree, knots, poles,
                    weights, rational, level);
}

int massage_bspline_to_curve_level(gco_data *entries, int curve, pcurve *pc, double tol, int npoles, int degree,
                                   const double *knots, const double *poles, const double *weights, int rational,
                                   int level)
{
    const bm_target g{BM_CURVE, curve, -1, -1, {}};
    return bm_level(entries, g, BM_CURVE_LEVEL, -1, -1, 1, pc, tol, npoles, degree, knots, poles, weights, rational,
                    level);
}

int massage_bspline_to_surfaces(gco_data *entries, int surf1, int surf2, pcurve *pc, double tol, int npoles, int degree,
                                const double *knots, const double *poles, const double *weights, int rational,
                                int level, int mode)
{
    return bm_level(entries, bm_surface_target(surf1, surf2, mode), BM_SURFACE_LEVEL, surf1, surf2, mode, pc, tol,
                    npoles, degree, knots, poles, weights, rational, level);
}

int mean_point_on_two_surfaces(gco_data *entries, int surf_a, int surf_b, double tol, double point[3],
                               double normal_a[3], double normal_b[3], double uv_a[2], double uv_b[2], int use_start)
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
