// Start values for point inversion on psurfaces.
#include "geometry/kernels/psurface_start_values.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/iso_edge_curves.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/pcurve_inversion.h"
#include "geometry/kernels/pcurve_sample_search.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "gco/records/surface_caches.h"
#include "geometry/kernels/surface_closure.h"
#include "geometry/kernels/surface_inversion_caches.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Works on squared distances, so the net search can compare candidates without square roots.
// Callers that need a length take the root themselves.
double dist2(const double *a, const double *b)
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

// ---- control net -----------------------------------------------------------

// Parameter of pole k of a direction: the mean of its p stored knots k ..
// k + p - 1 (the pole's own knot for degree 1, the end knot at a clamped
// end), so that a fraction between two poles runs between their values.
double pole_param(const double *K, int p, int k)
{
    // For p = 2 and stored knots 0, 0, 1, 2, 2, the four poles get 0, 0.5, 1.5 and 2. The last
    // pole reads up to K[k + p - 1], so the array must hold p - 1 more knots than there are poles,
    // and p must be at least 1.
    double sum = 0.0;
    for (int i = 0; i < p; i++)
        sum += K[k + i];
    return sum / p;
}

// Linear between the parameters of poles k and k + 1, so k may be at most the second last pole.
// With the knots above, k = 1 and f = 0.25 give 0.75 * 0.5 + 0.25 * 1.5 = 0.75.
double between_poles(const double *K, int p, int k, double f)
{
    return (1.0 - f) * pole_param(K, p, k) + f * pole_param(K, p, k + 1);
}

// Working state of the control net search. classify_edges fills the edge arrays, the search
// functions read them, and offer keeps the nearest candidate with its parameters.
struct net_search {
    const psurface *s;
    const double *U, *V;
    int nc, nr, pu, pv;
    // The point in the poles' own frame, that is, with the surface origin subtracted.
    double Q[3];
    // 0 when the point projects before the edge's start, 1 within the edge, 2 beyond its end.
    // Entry (q, k) of rs is the edge from pole (q, k) to (q, k + 1), and of cs the edge to (q + 1,
    // k). The last column of rs and the last row of cs have no edge and keep their initial 0.
    std::vector<signed char> rs, cs;  // status of row and column edges
    std::vector<double> rt, ct;       // their parameters
    // Squared distance of the best candidate so far.
    double best;
    double u, v;

    // Poles are stored four doubles apart; the net search reads the first three as coordinates.
    const double *pole(int q, int k) const { return s->rows[q] + 4 * k; }
    int at(int q, int k) const { return q * nc + k; }

    // Only a strictly nearer candidate replaces the current one, so on a tie the one offered first
    // stays. That makes the order of the searches matter for equal distances.
    void offer(const double P[3], double cu, double cv)
    {
        const double g = dist2(P, Q);
        if (g < best) {
            best = g;
            u = cu;
            v = cv;
        }
    }

    void edge_point(const double *a, const double *b, double t, double P[3]) const
    {
        for (int i = 0; i < 3; i++)
            P[i] = a[i] + t * (b[i] - a[i]);
    }
};

// Fraction along a to b at which Q projects onto the edge's line: below 0 before a, above 1 past
// b.
double edge_fraction(const double *a, const double *b, const double *Q)
{
    const double e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double l = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
    // An edge whose squared length is at most 1e-9 has no usable direction. The answer -1 avoids
    // the division and makes classify_edges file the edge as status 0, so a collapsed edge never
    // counts as containing the point.
    if (l <= 1e-9)
        return -1.0;
    return ((Q[0] - a[0]) * e[0] + (Q[1] - a[1]) * e[1] + (Q[2] - a[2]) * e[2]) / l;
}

// Must run before any of the searches, which rely on the statuses and on fractions clamped to
// 0..1.
void classify_edges(net_search &n)
{
    for (int q = 0; q < n.nr; q++)
        for (int k = 0; k < n.nc; k++) {
            const int i = n.at(q, k);
            if (k + 1 < n.nc) {
                const double t = edge_fraction(n.pole(q, k), n.pole(q, k + 1), n.Q);
                n.rs[i] = t < 0.0 ? 0 : (t > 1.0 ? 2 : 1);
                n.rt[i] = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
            }
            if (q + 1 < n.nr) {
                const double t = edge_fraction(n.pole(q, k), n.pole(q + 1, k), n.Q);
                // Column edges accept a margin of 0.001 at either end, and the fraction is then
                // clamped. A value of 1.0005 gives status 1 with fraction 1 here, whereas a row
                // edge with the same value gets status 2.
                if (t < -0.001) {
                    n.cs[i] = 0;
                    n.ct[i] = 0.0;
                } else if (t > 1.001) {
                    n.cs[i] = 2;
                    n.ct[i] = 1.0;
                } else {
                    n.cs[i] = 1;
                    n.ct[i] = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
                }
            }
        }
}

// Offers one blended point for each cell in which the point projects within at least one of the
// two row edges and at least one of the two column edges.
void search_cells(net_search &n)
{
    for (int q = 0; q + 1 < n.nr; q++)
        for (int k = 0; k + 1 < n.nc; k++) {
            const int r0 = n.at(q, k), r1 = n.at(q + 1, k), c0 = n.at(q, k), c1 = n.at(q, k + 1);
            const bool row_in = n.rs[r0] == 1 || n.rs[r1] == 1;
            const bool col_in = n.cs[c0] == 1 || n.cs[c1] == 1;
            if (!row_in || !col_in)
                continue;
            const double tr0 = n.rt[r0], tr1 = n.rt[r1], tc0 = n.ct[c0], tc1 = n.ct[c1];
            // Each corner's weight is the product of the fractions on the two cell edges that meet
            // there. With tr0 = 0.2, tr1 = 0.4 and both column fractions 0.5, the weights are 0.4,
            // 0.1, 0.3 and 0.2.
            double w[4] = {(1 - tr0) * (1 - tc0), tr0 * (1 - tc1), (1 - tr1) * tc0, tr1 * tc1};
            const double sum = w[0] + w[1] + w[2] + w[3];
            // The weights need not add up to 1 when opposite edges disagree, hence the division
            // below. They can all vanish: tr0 = 0, tc0 = 1, tr1 = 1, tc1 = 0 leaves every product
            // 0, and the cell has no point to offer.
            if (sum <= 0.0)
                continue;
            const double *P[4] = {n.pole(q, k), n.pole(q, k + 1), n.pole(q + 1, k), n.pole(q + 1, k + 1)};
            double C[3] = {0, 0, 0};
            for (int j = 0; j < 4; j++)
                for (int i = 0; i < 3; i++)
                    C[i] += w[j] / sum * P[j][i];
            // An edge that the point misses carries a clamped 0 or 1, which would pull the mean
            // aside. With tr0 = 0.3 inside and tr1 clamped to 1, the parameter uses 0.3 and not
            // 0.65.
            const double su = n.rs[r0] == 1 && n.rs[r1] == 1 ? 0.5 * (tr0 + tr1) : (n.rs[r0] == 1 ? tr0 : tr1);
            const double sv = n.cs[c0] == 1 && n.cs[c1] == 1 ? 0.5 * (tc0 + tc1) : (n.cs[c0] == 1 ? tc0 : tc1);
            n.offer(C, between_poles(n.U, n.pu, k, su), between_poles(n.V, n.pv, q, sv));
        }
}

// Covers places where no cell contains the point: ridges between neighbouring cells, and the net's
// outer border. Needs at least two rows and two columns, since it reads the second last of each.
void search_edges(net_search &n)
{
    double P[3];
    // Row edges between a cell whose columns X lies beyond and one whose
    // columns it lies before: X is nearest to that row.
    for (int q = 0; q + 2 < n.nr; q++)
        for (int k = 0; k + 1 < n.nc; k++) {
            const int below0 = n.at(q, k), below1 = n.at(q, k + 1);
            const int above0 = n.at(q + 1, k), above1 = n.at(q + 1, k + 1);
            const int edge = n.at(q + 1, k);
            if (n.cs[below0] == 2 && n.cs[below1] == 2 && n.cs[above0] == 0 && n.cs[above1] == 0 && n.rs[edge] == 1) {
                n.edge_point(n.pole(q + 1, k), n.pole(q + 1, k + 1), n.rt[edge], P);
                n.offer(P, between_poles(n.U, n.pu, k, n.rt[edge]), pole_param(n.V, n.pv, q + 1));
            }
        }
    // On the border there is no cell on the other side to agree with, so it is enough that one of
    // the two adjoining column edges puts the point outside. The parameter is the end of the knot
    // range instead of a pole mean.
    for (int k = 0; k + 1 < n.nc; k++) {
        const int b = n.at(0, k);
        if ((n.cs[n.at(0, k)] == 0 || n.cs[n.at(0, k + 1)] == 0) && n.rs[b] == 1) {
            n.edge_point(n.pole(0, k), n.pole(0, k + 1), n.rt[b], P);
            n.offer(P, between_poles(n.U, n.pu, k, n.rt[b]), n.V[0]);
        }
        const int top = n.at(n.nr - 1, k);
        if ((n.cs[n.at(n.nr - 2, k)] == 2 || n.cs[n.at(n.nr - 2, k + 1)] == 2) && n.rs[top] == 1) {
            n.edge_point(n.pole(n.nr - 1, k), n.pole(n.nr - 1, k + 1), n.rt[top], P);
            n.offer(P, between_poles(n.U, n.pu, k, n.rt[top]), n.V[n.nr - 1]);
        }
    }
    // The same two searches with rows and columns exchanged: first the inner columns, then the
    // first and last column.
    for (int k = 0; k + 2 < n.nc; k++)
        for (int q = 0; q + 1 < n.nr; q++) {
            const int left0 = n.at(q, k), left1 = n.at(q + 1, k);
            const int right0 = n.at(q, k + 1), right1 = n.at(q + 1, k + 1);
            const int edge = n.at(q, k + 1);
            if (n.rs[left0] == 2 && n.rs[left1] == 2 && n.rs[right0] == 0 && n.rs[right1] == 0 && n.cs[edge] == 1) {
                n.edge_point(n.pole(q, k + 1), n.pole(q + 1, k + 1), n.ct[edge], P);
                n.offer(P, pole_param(n.U, n.pu, k + 1), between_poles(n.V, n.pv, q, n.ct[edge]));
            }
        }
    for (int q = 0; q + 1 < n.nr; q++) {
        const int l = n.at(q, 0);
        if ((n.rs[n.at(q, 0)] == 0 || n.rs[n.at(q + 1, 0)] == 0) && n.cs[l] == 1) {
            n.edge_point(n.pole(q, 0), n.pole(q + 1, 0), n.ct[l], P);
            n.offer(P, n.U[0], between_poles(n.V, n.pv, q, n.ct[l]));
        }
        const int r = n.at(q, n.nc - 1);
        if ((n.rs[n.at(q, n.nc - 2)] == 2 || n.rs[n.at(q + 1, n.nc - 2)] == 2) && n.cs[r] == 1) {
            n.edge_point(n.pole(q, n.nc - 1), n.pole(q + 1, n.nc - 1), n.ct[r], P);
            n.offer(P, n.U[n.nc - 1], between_poles(n.V, n.pv, q, n.ct[r]));
        }
    }
}

// With all false, only inner poles count, and only where the point lies past both edges arriving
// at the pole and before both edges leaving it, so that the corner itself is nearest. With all
// true every pole is offered, whatever the statuses.
void search_poles(net_search &n, bool all)
{
    // Starting at 1 in the selective case keeps the k - 1 and q - 1 lookups inside the arrays.
    for (int q = all ? 0 : 1; q < (all ? n.nr : n.nr - 1); q++)
        for (int k = all ? 0 : 1; k < (all ? n.nc : n.nc - 1); k++) {
            if (!all && !(n.rs[n.at(q, k - 1)] == 2 && n.cs[n.at(q - 1, k)] == 2 && n.rs[n.at(q, k)] == 0 &&
                          n.cs[n.at(q, k)] == 0))
                continue;
            n.offer(n.pole(q, k), pole_param(n.U, n.pu, k), pole_param(n.V, n.pv, q));
        }
}

// ---- iso curves ------------------------------------------------------------

struct iso_result {
    int dir;  // 0 none, 1 from a u iso curve, 2 from a v iso curve
    // d is a true distance, unlike the squared one in net_search.
    double u, v, d;
};

double accept_distance()
{
    // The limit scales inversely with the factor: 0.5 gives 0.1, and 10 gives 0.005. Factors up to
    // 0.001, zero and negative ones included, use 0.05 directly, which also avoids dividing by
    // zero.
    const double f = translator_options.units_factor;
    return f <= 0.001 ? 0.05 : 0.05 / f;
}

// Limits for accepting parameters, filled once by invert_point_on_psurface_by_isocurves and read
// by the scan and the refinement.
struct iso_windows {
    // Knot range widened by 1% at each end; a range of 0 to 10 accepts -0.1 to 10.1.
    double lo[2], hi[2];  // per parameter (0 u, 1 v)
    int closed[2];
    double half[2];  // half of the box range
    // Bit 1 marks a collapsed low side, bit 2 a collapsed high side.
    int deg[2];
    double box[4];
};

bool in_window(const iso_windows &w, int k, double x)
{
    return x >= w.lo[k] && x <= w.hi[k];
}

// Inverts X on the curve at iso parameter value of direction dir (1 fixed
// u); t is the curve's parameter (the other coordinate).
int invert_on_iso(psurface *s, int dir, double value, const double X[3], double *t, double *d)
{
    pcurve *pc = nullptr;
    if (extract_psurface_iso_curve(s, dir, value, 0, &pc) != 0)
        return -1;
    double F[3];
    // The curve is owned here and freed whatever the status; t and d count only when the result is
    // 0.
    const int status = invert_point_on_pcurve(pc, X, 1e-4, F, t, d);
    free_pcurve(&pc);
    return status;
}

// One direction of the cached iso curves (k 0: u iso curves, the curve
// parameter a v value).
void scan_iso_curves(psurface *s, const iso_windows &w, int k, int count, const double *params, pcurve **curves,
                     const double X[3], iso_result *best, iso_result *second)
{
    const int o = 1 - k;  // index of the curve's own parameter
    bool have_prev = false;
    double prevF[3] = {0, 0, 0}, prev_p = 0, prev_t = 0;
    for (int i = 0; i < count; i++) {
        // A missing curve leaves the previous foot in place, so the curves on either side of the
        // gap are still treated as neighbours. A failed location, by contrast, breaks the chain.
        if (!curves[i])
            continue;
        double F[3], t, d;
        int code = -1;
        if (locate_point_on_pcurve_samples(curves[i], X, 1e-4, F, &t, &d, &code) != 0 || code < 0) {
            have_prev = false;
            continue;
        }
        const double p = params[i];
        // Puts the iso value a and the curve parameter b into u and v according to the scan
        // direction.
        auto make = [&](double a, double b, double dd) {
            iso_result r{k + 1, 0, 0, dd};
            (k == 0 ? r.u : r.v) = a;
            (k == 0 ? r.v : r.u) = b;
            return r;
        };
        // best takes only results inside the window. Whatever does not qualify, be it farther away
        // or outside, competes for second, which the caller uses when best stays empty.
        if (d < best->d && in_window(w, o, t))
            *best = make(p, t, d);
        else if (d < second->d)
            *second = make(p, t, d);
        if (have_prev) {
            const double e[3] = {F[0] - prevF[0], F[1] - prevF[1], F[2] - prevF[2]};
            const double x[3] = {X[0] - prevF[0], X[1] - prevF[1], X[2] - prevF[2]};
            const double proj = x[0] * e[0] + x[1] * e[1] + x[2] * e[2];
            const double len2 = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
            double foot[3], f, cd;
            // The point must project strictly between the two feet. Coinciding feet give len2 = 0
            // and fail this test, so no line is built through a single point.
            if (proj > 0.0 && proj < len2) {
                util_project_point_to_line(prevF, F, X, 3, foot, &f, &cd);
                // The chord distance only decides whether a closer look pays; the result stored
                // below carries a distance measured on the surface.
                if (f > 0.0 && f < 1.0 && cd < best->d) {
                    const double pc = prev_p + (p - prev_p) * f;
                    const double tc = prev_t + (t - prev_t) * f;
                    // On a closed range of 0 to 10, feet at 9.8 and 0.2 with f = 0.5 would average
                    // to 5, the far side of the surface. A jump of more than half the range is
                    // taken as a seam crossing.
                    if (w.closed[o] && std::fabs(t - prev_t) > w.half[o]) {
                        // The two feet lie either side of the seam: a curve
                        // between them answers, not the chord.
                        double t2, d2;
                        if (invert_on_iso(s, k + 1, pc, X, &t2, &d2) == 0 && in_window(w, o, t2) && d2 < best->d)
                            *best = make(pc, t2, d2);
                    } else {
                        double uv[2], P[3];
                        uv[k] = pc;
                        uv[o] = tc;
                        if (eval_psurface(s, 1, uv, P) == 0) {
                            const double d2 = std::sqrt(dist2(P, X));
                            if (d2 < best->d)
                                *best = make(pc, tc, d2);
                        }
                    }
                }
            }
        }
        have_prev = true;
        prevF[0] = F[0];
        prevF[1] = F[1];
        prevF[2] = F[2];
        prev_p = p;
        prev_t = t;
    }
}

// Passes across the best result's direction.
void refine_across(psurface *s, const iso_windows &w, const double X[3], iso_result *best)
{
    for (int pass = 0; pass < 3; pass++) {
        // From a u iso curve (dir 1) the cross curve fixes v and runs in u.
        const int fixed = best->dir == 1 ? 1 : 0;  // index of the fixed parameter
        const int run = 1 - fixed;
        const double value = fixed == 0 ? best->u : best->v;
        pcurve *pc = nullptr;
        if (extract_psurface_iso_curve(s, fixed + 1, value, 0, &pc) != 0)
            continue;
        double F[3], t, d;
        if (invert_point_on_pcurve(pc, X, 1e-4, F, &t, &d) != 0) {
            free_pcurve(&pc);
            continue;
        }
        // A nearer foot beyond the window is moved to the window's edge and measured again there,
        // so it must still beat the best distance. If that evaluation fails, t stays outside and
        // the window test below rejects it.
        if (d < best->d && (t < w.lo[run] || t > w.hi[run])) {
            const double moved = t < w.lo[run] ? w.lo[run] : w.hi[run];
            double P[3];
            if (eval_pcurve(pc, 1, &moved, 0, P) == 0) {
                t = moved;
                d = std::sqrt(dist2(P, X));
            }
        }
        free_pcurve(&pc);
        // Another pass follows only when this one improved the result and the distance is still
        // not below accept_distance.
        bool end = true;
        if (d < best->d && in_window(w, run, t)) {
            (run == 0 ? best->u : best->v) = t;
            best->d = d;
            // Recording the direction just used makes the next pass hold the other parameter:
            // after direction 1 it holds v, then u, then v again.
            best->dir = fixed + 1;
            end = d < accept_distance();
        }
        if (w.closed[run]) {
            double t2, d2;
            if (invert_on_iso(s, run + 1, t, X, &t2, &d2) == 0 && d2 < best->d && in_window(w, fixed, t2)) {
                (fixed == 0 ? best->u : best->v) = t2;
                best->d = d2;
            }
        }
        if (end)
            return;
    }
}

// Projects X on the iso curve of direction dir at value; t the curve
// parameter. -1 when the curve cannot be made (*made 0) or the projection
// fails.
int project_on_iso(psurface *s, int dir, double value, const double X[3], double *t, double *d, int *made)
{
    pcurve *pc = nullptr;
    *made = extract_psurface_iso_curve(s, dir, value, 0, &pc) == 0;
    if (!*made)
        return -1;
    double F[3];
    const int status = project_point_to_pcurve(pc, X, F, t, d);
    free_pcurve(&pc);
    return status;
}

}  // namespace

int find_psurface_start_from_poles(const double X[3], psurface *s, double *u, double *v, psurface_eval_context *ctx)
{
    // The knots come from the context, so it must have been set up for this very surface.
    if (!s || !s->rows || !ctx || ctx->surface != s || !ctx->u_knots || !ctx->v_knots)
        return -1;
    const int pu = s->degree_u, pv = s->degree_v;
    // With few poles per degree the net can lie far from the surface and its nearest point says
    // little. A bicubic surface needs at least 9 by 9 poles to stay here; a non-rational one of
    // degree 1 both ways always does.
    if (s->rational == 1 || ((pu > 1 || pv > 1) && (s->ncols < 3 * pu || s->nrows < 3 * pv))) {
        double d;
        return invert_point_on_psurface_by_isocurves(X, s, u, v, &d);
    }
    // The searches need at least one cell, and a surface of degree 1 in both directions reaches
    // this point without any check of its pole counts.
    if (s->ncols < 2 || s->nrows < 2)
        return -1;
    net_search n;
    n.s = s;
    n.U = ctx->u_knots;
    n.V = ctx->v_knots;
    n.nc = s->ncols;
    n.nr = s->nrows;
    n.pu = pu;
    n.pv = pv;
    for (int i = 0; i < 3; i++)
        n.Q[i] = X[i] - s->origin[i];
    const size_t cells = (size_t)n.nc * (size_t)n.nr;
    n.rs.assign(cells, 0);
    n.cs.assign(cells, 0);
    n.rt.assign(cells, 0.0);
    n.ct.assign(cells, 0.0);
    // A squared limit: candidates farther than about 3162 units are never taken, and u, v then
    // keep the middle of the knot range set below.
    n.best = 1e7;
    n.u = 0.5 * (n.U[0] + n.U[n.nc - 1]);
    n.v = 0.5 * (n.V[0] + n.V[n.nr - 1]);
    classify_edges(n);
    search_cells(n);
    search_edges(n);
    search_poles(n, false);
    // Nothing within 1000 units so far, so all poles are tried without regard to the edge
    // statuses.
    if (n.best > 1e6)
        search_poles(n, true);
    *u = n.u;
    *v = n.v;
    return n.best < 1e6 ? 0 : -1;
}

int invert_point_on_psurface_by_isocurves(const double X[3], psurface *s, double *u, double *v, double *dist)
{
    if (!s)
        return -1;
    psurface_cache *c = static_cast<psurface_cache *>(s->cache);
    if ((!c || !c->u_iso_params || !c->v_iso_params) && build_psurface_cache(s) != 0)
        return -1;
    // Read again because the build may have just created the cache.
    c = static_cast<psurface_cache *>(s->cache);
    iso_windows w{};
    check_psurface_closed(s, &w.closed[0], &w.closed[1], w.box);
    check_psurface_degenerate_default(s, &w.deg[0], &w.deg[1], w.box);
    // The cache may have been dropped by the checks above only through a
    // change of the surface, which they never make; still, look again.
    c = static_cast<psurface_cache *>(s->cache);
    // Two distinct knots per direction are the least that span a range.
    if (!c || !c->u_iso_params || !c->v_iso_params || c->nu_distinct < 2 || c->nv_distinct < 2)
        return -1;
    const double *Ku = c->u_distinct_knots, *Kv = c->v_distinct_knots;
    const double ru = Ku[c->nu_distinct - 1] - Ku[0], rv = Kv[c->nv_distinct - 1] - Kv[0];
    w.lo[0] = Ku[0] - 0.01 * ru;
    w.hi[0] = Ku[c->nu_distinct - 1] + 0.01 * ru;
    w.lo[1] = Kv[0] - 0.01 * rv;
    w.hi[1] = Kv[c->nv_distinct - 1] + 0.01 * rv;
    w.half[0] = 0.5 * (w.box[2] - w.box[0]);
    w.half[1] = 0.5 * (w.box[3] - w.box[1]);

    // The starting distance doubles as the mark for nothing found; the test against 90000 after
    // the scans relies on it.
    iso_result best{0, 0, 0, 1e5}, second{0, 0, 0, 1e5};
    // Both scans share best and second, so a v iso curve replaces a result from the u iso curves
    // only when it is strictly nearer.
    scan_iso_curves(s, w, 0, c->nu_iso, c->u_iso_params, c->u_iso_curves, X, &best, &second);
    scan_iso_curves(s, w, 1, c->nv_iso, c->v_iso_params, c->v_iso_curves, X, &best, &second);
    if (best.d > 90000.0 && second.d < 90000.0)
        best = second;
    if (best.dir == 0)
        return -1;
    const double *pu = c->u_iso_params, *pv = c->v_iso_params;
    // At a collapsed side the surface shrinks to a point and the derivative along that side
    // vanishes, which is a poor start for Newton steps. The result is therefore pulled back to the
    // outermost cached iso parameter.
    if ((w.deg[0] & 1) && best.u < pu[0])
        best.u = pu[0];
    else if ((w.deg[0] & 2) && best.u > pu[c->nu_iso - 1])
        best.u = pu[c->nu_iso - 1];
    if ((w.deg[1] & 1) && best.v < pv[0])
        best.v = pv[0];
    else if ((w.deg[1] & 2) && best.v > pv[c->nv_iso - 1])
        best.v = pv[c->nv_iso - 1];
    refine_across(s, w, X, &best);
    *u = best.u;
    *v = best.v;
    *dist = best.d;
    return 0;
}

int find_psurface_start_on_isocurves(const double X[3], psurface *s, double *u, double *v)
{
    if (!s)
        return -1;
    int deg[2];
    double box[4];
    check_psurface_degenerate_default(s, &deg[0], &deg[1], box);
    double params[2][3];
    for (int k = 0; k < 2; k++) {
        const double lo = box[k], hi = box[k + 2];
        // For a range of 0 to 10 the samples are 0, 5 and 9.9, or 0.1, 5 and 9.9 when the low side
        // collapses.
        const double f[3] = {(deg[k] & 1) ? 0.01 : 0.0, 0.5, 0.99};
        for (int i = 0; i < 3; i++)
            params[k][i] = lo + f[i] * (hi - lo);
    }
    // One result per direction, so each is refined on its own before the two are compared.
    iso_result res[2] = {{0, 0, 0, 1e6}, {0, 0, 0, 1e6}};
    for (int k = 0; k < 2; k++) {
        const int o = 1 - k;
        for (int i = 0; i < 3; i++) {
            double t, d;
            int made = 0;
            const int status = project_on_iso(s, k + 1, params[k][i], X, &t, &d, &made);
            if (!made)
                return -1;
            // A foot outside the box is ignored even if it is nearer.
            if (status == 0 && d < res[k].d && t >= box[o] && t <= box[o + 2]) {
                res[k].dir = k + 1;
                res[k].d = d;
                (k == 0 ? res[k].u : res[k].v) = params[k][i];
                (k == 0 ? res[k].v : res[k].u) = t;
            }
        }
        if (res[k].dir == 0)
            continue;
        // Once across, and back along when still far.
        double &fixed = k == 0 ? res[k].u : res[k].v;
        double &running = k == 0 ? res[k].v : res[k].u;
        // Crosses only where the found parameter lies strictly between the outer sampled values,
        // which keeps the cross curve off the sides of the box.
        if (running > params[o][0] && running < params[o][2]) {
            double t, d;
            int made = 0;
            if (project_on_iso(s, o + 1, running, X, &t, &d, &made) == 0 && d < res[k].d) {
                fixed = t;
                res[k].d = d;
                // Here d is already the distance after crossing; the way back along the first
                // direction is taken only when that is still over 0.1.
                if (d > 0.1 && project_on_iso(s, k + 1, fixed, X, &t, &d, &made) == 0 && d < res[k].d) {
                    running = t;
                    res[k].d = d;
                }
            }
        }
    }
    if (res[0].dir == 0 && res[1].dir == 0)
        return -1;
    // With equal distances the v iso curve result wins. A direction without a result is never
    // chosen, since the case of both being empty has returned above.
    const iso_result &r = (res[1].dir != 0 && (res[0].dir == 0 || res[1].d <= res[0].d)) ? res[1] : res[0];
    *u = r.u;
    *v = r.v;
    return 0;
}
