// Point inversion on a psurface from the corners of its parameter box.
#include "geometry/kernels/psurface_corner_inversion.h"

#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "geometry/kernels/surface_inversion_steps.h"

#include "gco/records/rec_psurface.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

// Looks for the surface parameters of a point X by starting from the corners of the parameter box.
// Corners that the caller's start value rules out are skipped; a corner close to X is recorded at
// once, one at a middling distance starts a walk of at most ten steps, and a farther one is
// ignored. The corners share one search state, so a later candidate replaces an earlier one only
// when it is nearer. Distances are kept squared throughout. A separate entry point moves
// parameters lying close to a collapsed side onto that side and evaluates there.
double dist2(const double *a, const double *b)
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

// Needs lo <= hi; a NaN passes through unchanged.
double clamp(double x, double lo, double hi)
{
    return x < lo ? lo : (x > hi ? hi : x);
}

// The collapse code of a direction is 1 when its low side shrinks to a point, 2 when its high side
// does and 3 when both do; other values mean neither.
bool low_collapses(int code)
{
    return code == 1 || code == 3;
}

bool high_collapses(int code)
{
    return code == 2 || code == 3;
}

// Everything one call of the corner inversion shares.
struct corner_search {
    const double *X;
    const psurface *s;
    psurface_eval_context *ctx;
    int udeg, vdeg, uclosed, vclosed, start_given;
    const double *start;  // the caller's uv
    // su and sv are the longest steps allowed in u and v; du_eps and dv_eps are the step lengths
    // below which a walk counts as converged.
    double umin, vmin, umax, vmax, umid, vmid, uhalf, vhalf, du_eps, dv_eps, su, sv;
    double tol2;
    // The best point so far.
    int found;
    // Squared distance from X to the best point; meaningful only once found is set.
    double best;
    double best_uv[2];
    // Nine values as evaluated: the point, then the u derivative, then the v derivative.
    double best_S[9];
    // Boundary points of the sides (umin, umax, vmin, vmax) at the middle of
    // the other parameter: state 0 not evaluated, 1 held, -1 failed.
    int bstate[4];
    double bpoint[4][3];
    // Squared distance from the boundary point to the walk's point at the moment that side was
    // first evaluated; it is not renewed for later steps or corners.
    double bd0[4];
};

// A hint of -1 means no known span. The hints are local copies, so whatever the evaluation writes
// back to them is dropped.
int evaluate(corner_search &c, double u, double v, double S[9], int hu = -1, int hv = -1)
{
    const double uv[2] = {u, v};
    return eval_psurface_deriv_hinted(uv, c.s, S, &hu, &hv, c.ctx);
}

// Overwrites without comparing; callers first check that the new point is nearer or that nothing
// has been found yet.
void record(corner_search &c, double u, double v, const double S[9], double G)
{
    c.found = 1;
    c.best = G;
    c.best_uv[0] = u;
    c.best_uv[1] = v;
    for (int i = 0; i < 9; i++)
        c.best_S[i] = S[i];
}

// The boundary test of the walk: when the point on the far side of a closed
// direction's box (side) lies nearer to X than the walk's point, and the
// walk is still far from that boundary point, the walk crosses over.
bool boundary_nearer(corner_search &c, int side, const double P[3])
{
    if (c.bstate[side] == 0) {
        double uv[2];
        uv[0] = side == 0 ? c.umin : (side == 1 ? c.umax : c.umid);
        uv[1] = side == 2 ? c.vmin : (side == 3 ? c.vmax : c.vmid);
        if (eval_psurface(c.s, 1, uv, c.bpoint[side]) == 0) {
            c.bstate[side] = 1;
            c.bd0[side] = dist2(c.bpoint[side], P);
        } else {
            c.bstate[side] = -1;
        }
    }
    if (c.bstate[side] != 1)
        return false;
    const double G = dist2(P, c.X);
    // The values are squared, so 0.25 stands for half the distance: with bd0 = 4 the walk's point
    // must still be more than 1 away from X.
    return G > 0.25 * c.bd0[side] && G > dist2(c.bpoint[side], c.X);
}

// For a range 0 to 10, 7 becomes 2 and 3 becomes 8; a value inside the box stays inside it.
double other_half(double x, double mid, double half)
{
    return x > mid ? x - half : x + half;
}

// A step of one parameter x (the other y) that leaves the box below lo
// (low) or above hi; dx is set to the step taken, y may move instead. The
// rules name u; for v they are the same with the roles exchanged.
struct side_rules {
    int deg;           // collapse code of x
    int closed;        // x closed
    int other_closed;  // y closed
    // limit is the longest step allowed in x; it also sets how far a walk may overshoot an open
    // side.
    double lo, hi, range, ymid, yhalf, limit, xmid;
    int side_lo, side_hi;  // boundary sides for the test
    int start_given;
    double start_x;
};

// Returns 1 when the walk stops after this step.
int leave_box(corner_search &c, const side_rules &r, double x, double *x1, double *dx, double *y, const double P[3])
{
    // Called only with *x1 outside the box, so not low means beyond hi. The caller adds dx and
    // ignores x1 afterwards, hence a branch that changes the target must reset dx as well.
    const bool low = *x1 < r.lo;
    const bool collapses = low ? low_collapses(r.deg) : high_collapses(r.deg);
    // Stepping over a collapsed side is like crossing the pole of a sphere: x stays where it is
    // and y turns by half a period to continue on the far side.
    if (collapses && r.other_closed) {
        *y = other_half(*y, r.ymid, r.yhalf);
        *dx = 0.0;
        return 0;
    }
    // With both ends collapsed, the step lands just inside the opposite end, where the derivatives
    // need not vanish as they can on the side itself.
    if (r.deg == 3 && r.closed) {
        *x1 = low ? r.hi - 1e-4 * r.range : r.lo + 1e-4 * r.range;
        *dx = *x1 - x;
        return 0;
    }
    if (collapses) {
        *x1 = low ? r.lo : r.hi;
        *dx = *x1 - x;
        return 0;
    }
    // One period is enough, because a step is at most half the range: on 0 to 8, a target of -1
    // becomes 7.
    if (r.closed) {
        *x1 += low ? r.range : -r.range;
        *dx = *x1 - x;
        return 0;
    }
    // x itself is open here. If the test fails, the step beyond the side stands and the walk goes
    // on from outside the box.
    if (r.other_closed) {
        if (boundary_nearer(c, low ? r.side_lo : r.side_hi, P)) {
            *y = other_half(*y, r.ymid, r.yhalf);
            *dx = 0.0;
        }
        return 0;
    }
    // An open side ends the walk when the start value lies in the other half of x, or when the
    // overshoot exceeds a fifth of the longest step: on 0 to 10 that step is 5, so the walk ends
    // below -1.
    if (low)
        return (r.start_given == 1 && r.start_x > r.xmid) || *x1 < r.lo - 0.2 * r.limit;
    return (r.start_given == 1 && r.start_x < r.xmid) || *x1 > r.hi + 0.2 * r.limit;
}

// Moves x half way to the box side the gradient g points to, or by half a
// period on a closed direction; false when neither applies.
bool turn_round(double g, double *x, double lo, double hi, int closed, double half)
{
    // From 2 on a range 0 to 10, a positive g gives 6. A zero g matches no branch, which ends the
    // walk.
    if (g > 0.0 && *x < hi)
        *x += 0.5 * (hi - *x);
    else if (g > 0.0 && closed)
        *x -= half;
    else if (g < 0.0 && *x > lo)
        *x -= 0.5 * (*x - lo);
    else if (g < 0.0 && closed)
        *x += half;
    else
        return false;
    return true;
}

// Bit 1 of k selects the high u side and bit 0 the high v side, so corners 0 and 1 lie on umin and
// corners 2 and 3 on umax.
bool corner_on_collapsed_u(const corner_search &c, int k)
{
    return (low_collapses(c.udeg) && k < 2) || (high_collapses(c.udeg) && k >= 2);
}

bool corner_on_collapsed_v(const corner_search &c, int k)
{
    return (low_collapses(c.vdeg) && (k == 0 || k == 2)) || (high_collapses(c.vdeg) && (k == 1 || k == 3));
}

// S must hold the corner's point and derivatives on entry and is overwritten as the walk proceeds.
// Each regular step moves only the parameter whose derivative has the larger dot product with the
// vector to X, unless a box side redirects it.
void walk(corner_search &c, int k, double u, double v, double S[9], double thr)
{
    // Both initialisers are positional and must follow the field order of side_rules. The side
    // numbers 0, 1 and 2, 3 must match the order of bstate.
    side_rules ru{c.udeg,  c.uclosed, c.vclosed, c.umin, c.umax, c.umax - c.umin, c.vmid,
                  c.vhalf, c.su,      c.umid,    0,      1,      c.start_given,   c.start[0]};
    side_rules rv{c.vdeg,  c.vclosed, c.uclosed, c.vmin, c.vmax, c.vmax - c.vmin, c.umid,
                  c.uhalf, c.sv,      c.vmid,    2,      3,      c.start_given,   c.start[1]};
    for (int j = 0; j < 10; j++) {
        const double d[3] = {c.X[0] - S[0], c.X[1] - S[1], c.X[2] - S[2]};
        double gu = dot(d, S + 3), gv = dot(d, S + 6);
        const double su2 = dot(S + 3, S + 3), sv2 = dot(S + 6, S + 6);
        bool stop = false;
        bool stationary = false;
        if (j == 0) {
            // When just one direction is closed, the first step goes round it even if the other
            // has the larger product: with v closed, gv = 0.01 and gu = 5, gu is dropped because
            // 0.01 exceeds 0.0005.
            if (c.vclosed == 1 && c.uclosed != 1 && std::fabs(gv) > 1e-4 * std::fabs(gu) && sv2 > 1e-8)
                gu = 0.0;
            else if (c.uclosed == 1 && c.vclosed != 1 && std::fabs(gu) > 1e-4 * std::fabs(gv) && su2 > 1e-8)
                gv = 0.0;
            // Both products vanish when X lies straight above the corner or coincides with it, and
            // a normal step would not move. On a box 0 to 10 the nudge takes u from 0 to 0.05.
            if (std::fabs(gu) < 1e-9 && std::fabs(gv) < 1e-9 && (su2 > 1e-9 || sv2 > 1e-9)) {
                // A stationary corner: nudge it towards the middle.
                if (c.uclosed == 1) {
                    u += 0.01 * (c.umid - u);
                } else if (c.vclosed == 1) {
                    v += 0.01 * (c.vmid - v);
                } else {
                    u += 0.01 * (c.umid - u);
                    v += 0.01 * (c.vmid - v);
                }
                stationary = true;
            }
        }
        if (!stationary && std::fabs(gu) > std::fabs(gv)) {
            // This is the step to the foot of X on the tangent line, held to the longest step: gu
            // = 6 and su2 = 4 give 1.5.
            double du = clamp(gu / su2, -c.su, c.su);
            double u1 = u + du;
            if (u1 < c.umin || u1 > c.umax) {
                stop = leave_box(c, ru, u, &u1, &du, &v, S) != 0;
            } else if (std::fabs(du) < c.du_eps && j > 0) {
                // The first step is exempt, since its product may have been zeroed above. A
                // converged point is recorded whatever its distance from X, so a successful
                // inversion does not imply a result within tol. If the evaluation fails, the step
                // is simply taken.
                double T[9];
                if (evaluate(c, u1, v, T) == 0) {
                    const double G = dist2(T, c.X);
                    if (!c.found || G < c.best)
                        record(c, u1, v, T, G);
                    return;
                }
            }
            u += du;
        } else if (!stationary && sv2 > 1e-9) {
            double dv = clamp(gv / sv2, -c.sv, c.sv);
            double v1 = v + dv;
            if (v1 < c.vmin || v1 > c.vmax) {
                stop = leave_box(c, rv, v, &v1, &dv, &u, S) != 0;
            } else if (std::fabs(dv) < c.dv_eps && j > 0) {
                double T[9];
                if (evaluate(c, u, v1, T) == 0) {
                    const double G = dist2(T, c.X);
                    if (!c.found || G < c.best)
                        record(c, u, v1, T, G);
                    return;
                }
            }
            v += dv;
        } else if (!stationary) {
            // No v derivative: a collapsed side, walked round along u (or
            // v when the corner's u side collapses).
            const double G = dist2(S, c.X);
            // The current point is kept as a candidate first, since turning round may lead away
            // from it.
            if (!c.found || G < c.best)
                record(c, u, v, S, G);
            if (corner_on_collapsed_u(c, k))
                stop = !turn_round(gv, &v, c.vmin, c.vmax, c.vclosed, c.vhalf);
            else if (corner_on_collapsed_v(c, k))
                stop = !turn_round(gu, &u, c.umin, c.umax, c.uclosed, c.uhalf);
            else
                return;
        }
        // Evaluating into T leaves S at the last good point when the evaluation fails.
        double T[9];
        if (evaluate(c, u, v, T) == 0) {
            for (int i = 0; i < 9; i++)
                S[i] = T[i];
            const double G = dist2(T, c.X);
            // Intermediate points count only within thr, unlike converged ones.
            if (G < thr && j > 0 && (!c.found || G < c.best))
                record(c, u, v, T, G);
            if (c.found && c.best < c.tol2 && j > 2)
                return;
        }
        // Tested after the evaluation, so the step that left the box can still supply a candidate.
        if (stop)
            return;
    }
}

// Span hint at a box side: the end span when its knots are clear of the
// clamped run, else none.
int side_hint(const double *K, int nk, int n, int p, bool high)
{
    // A clamped end has p equal knots, so K[p] is the first knot past the run. With 6 poles and
    // degree 3 the high side gives span 2, the last one.
    if (!high)
        return K[p] > K[0] + 0.001 ? 0 : -1;
    return K[nk - 1] > K[nk - 1 - p] + 0.001 ? n - p - 1 : -1;
}

// The corner's point from the pole net when both knot vectors are clamped
// there; false otherwise.
bool clamped_corner(const corner_search &c, bool uhigh, bool vhigh, double uc, double vc, double P[3])
{
    const psurface *s = c.s;
    const double *U = c.ctx->u_knots, *V = c.ctx->v_knots;
    const int pu = s->degree_u, pv = s->degree_v;
    const int nku = s->ncols + pu - 1, nkv = s->nrows + pv - 1;
    // Knots do not decrease, so when the first and last of the end run both match the corner,
    // those between match too. A box side inside the knot range fails this test.
    const bool cu = uhigh ? std::fabs(uc - U[s->ncols - 1]) < c.du_eps && std::fabs(uc - U[nku - 1]) < c.du_eps
                          : std::fabs(uc - U[0]) < c.du_eps && std::fabs(uc - U[pu - 1]) < c.du_eps;
    const bool cv = vhigh ? std::fabs(vc - V[s->nrows - 1]) < c.dv_eps && std::fabs(vc - V[nkv - 1]) < c.dv_eps
                          : std::fabs(vc - V[0]) < c.dv_eps && std::fabs(vc - V[pv - 1]) < c.dv_eps;
    if (!cu || !cv || !s->rows)
        return false;
    // Rows run along v and columns along u. A clamped surface passes through its corner pole, so
    // no evaluation is needed, but only the three coordinates are filled, not the derivatives.
    const double *pole = s->rows[vhigh ? s->nrows - 1 : 0] + 4 * (uhigh ? s->ncols - 1 : 0);
    for (int i = 0; i < 3; i++)
        P[i] = pole[i] + s->origin[i];
    return true;
}

}  // namespace

// box is umin, vmin, umax, vmax. uv supplies the start value when start_given is 1 and receives
// the answer on success; on -1 both uv and out are unchanged. A failed corner evaluation returns
// -1 even if an earlier corner has already given a candidate.
int invert_point_on_psurface(const double X[3], const psurface *s, double tol, int udeg, int vdeg, int uclosed,
                             int vclosed, int start_given, const double box[4], double out[9], double uv[2],
                             psurface_eval_context *ctx)
{
    if (!s || !ctx || ctx->surface != s || !ctx->u_knots || !ctx->v_knots)
        return -1;
    corner_search c{};
    c.X = X;
    c.s = s;
    c.ctx = ctx;
    c.udeg = udeg;
    c.vdeg = vdeg;
    c.uclosed = uclosed;
    c.vclosed = vclosed;
    c.start_given = start_given;
    // This aliases the caller's array, which the walks read as the start value, so uv must not be
    // written until all corners are done.
    c.start = uv;
    c.umin = box[0];
    c.vmin = box[1];
    c.umax = box[2];
    c.vmax = box[3];
    c.umid = 0.5 * (c.umin + c.umax);
    c.vmid = 0.5 * (c.vmin + c.vmax);
    c.uhalf = 0.5 * (c.umax - c.umin);
    c.vhalf = 0.5 * (c.vmax - c.vmin);
    c.du_eps = 1e-7 * (c.umax - c.umin);
    c.dv_eps = 1e-7 * (c.vmax - c.vmin);
    // On a range 0 to 8 a closed direction may move 2 at a time and an open one 4.
    c.su = (uclosed == 1 ? 0.25 : 0.5) * (c.umax - c.umin);
    c.sv = (vclosed == 1 ? 0.25 : 0.5) * (c.vmax - c.vmin);
    c.tol2 = tol * tol;
    c.best = 1e4 * c.tol2;

    // Which corners a start value leaves: its half of a collapsed or closed
    // direction.
    bool umin_ok = true, umax_ok = true, vmin_ok = true, vmax_ok = true;
    // Within each direction these rules can drop only one side, the one away from the start value,
    // so at least one corner remains.
    if (start_given == 1) {
        const double u = uv[0], v = uv[1];
        // Passing true drops the low corners and false the high ones, so a start exactly in the
        // middle drops the high corners. The explicit tests further down keep both in that case.
        auto v_side = [&](bool high) { (high ? vmin_ok : vmax_ok) = false; };
        auto u_side = [&](bool high) { (high ? umin_ok : umax_ok) = false; };
        // Along a collapsed side the two corners are the same point, so only the one in the start
        // value's half needs trying.
        if (low_collapses(udeg) && u < c.umid)
            v_side(v > c.vmid);
        if (high_collapses(udeg) && u > c.umid)
            v_side(v > c.vmid);
        if (low_collapses(vdeg) && v < c.vmid)
            u_side(u > c.umid);
        if (high_collapses(vdeg) && v > c.vmid) {
            if (u > c.umid)
                umin_ok = false;
            else if (u < c.umid)
                umax_ok = false;
        }
        if (uclosed == 1) {
            if (u > c.umid)
                umin_ok = false;
            else if (u < c.umid)
                umax_ok = false;
        }
        if (vclosed == 1) {
            if (v > c.vmid)
                vmin_ok = false;
            else if (v < c.vmid)
                vmax_ok = false;
        }
    }

    const int nku = s->ncols + s->degree_u - 1, nkv = s->nrows + s->degree_v - 1;
    for (int k = 0; k < 4; k++) {
        const bool uhigh = k >= 2, vhigh = (k & 1) != 0;
        if ((uhigh ? !umax_ok : !umin_ok) || (vhigh ? !vmax_ok : !vmin_ok))
            continue;
        const double uc = uhigh ? c.umax : c.umin, vc = vhigh ? c.vmax : c.vmin;
        const int hu = side_hint(ctx->u_knots, nku, s->ncols, s->degree_u, uhigh);
        const int hv = side_hint(ctx->v_knots, nkv, s->nrows, s->degree_v, vhigh);
        const bool collapsed = corner_on_collapsed_u(c, k) || corner_on_collapsed_v(c, k);
        // Squared limits: a plain corner is accepted within tol and a collapsed one within 50 tol.
        // Walks begin from up to 100 times these distances, that is 100 tol and 5000 tol.
        const double thr = collapsed ? 2500.0 * c.tol2 : c.tol2;
        double S[9];
        bool derivs = false;
        if (!clamped_corner(c, uhigh, vhigh, uc, vc, S)) {
            if (evaluate(c, uc, vc, S, hu, hv) != 0)
                return -1;
            derivs = true;
        }
        const double G = dist2(S, X);
        if (G < thr) {
            if (c.found && G >= c.best)
                continue;
            // A corner taken straight from the pole net has no derivatives yet, and record copies
            // all nine values.
            if (!derivs && evaluate(c, uc, vc, S, hu, hv) != 0)
                return -1;
            record(c, uc, vc, S, G);
            if (collapsed) {
                double uvw[2] = {uc, vc};
                double T[9], G2 = G;
                for (int i = 0; i < 9; i++)
                    T[i] = S[i];
                int ok = 0;
                // Parameters on a collapsed side are largely arbitrary, so up to two coordinate
                // steps try to improve them; one success is enough, and the result is kept only if
                // it is nearer.
                for (int step = 0; step < 2; step++)
                    ok |= step_psurface_coordinate(X, s, udeg, vdeg, uclosed, vclosed, box, T, uvw, c.su, c.sv, &G2,
                                                   ctx) == 0;
                if (ok && G2 < c.best)
                    record(c, uvw[0], uvw[1], T, G2);
            }
        } else if (G < 1e4 * thr) {
            // The walk divides by the squared derivatives, so they must be filled in before it
            // starts.
            if (!derivs && evaluate(c, uc, vc, S, hu, hv) != 0)
                return -1;
            walk(c, k, uc, vc, S, thr);
        }
    }
    if (!c.found)
        return -1;
    uv[0] = c.best_uv[0];
    uv[1] = c.best_uv[1];
    for (int i = 0; i < 9; i++)
        out[i] = c.best_S[i];
    return 0;
}

// Sides are tried in the order low u, high u, low v, high v, and only the first match is snapped.
// With a collapsed low u side at 0 and v limited to 0 to 6, (0.0004, 7) becomes (0, 6).
int snap_uv_to_degenerate_edge(const psurface *s, int udeg, int vdeg, const double box[4], double out[9], double uv[2],
                               psurface_eval_context *ctx)
{
    double u = uv[0], v = uv[1];
    if (low_collapses(udeg) && u < box[0] + 0.001) {
        u = box[0];
        v = clamp(v, box[1], box[3]);
    } else if (high_collapses(udeg) && u > box[2] - 0.001) {
        u = box[2];
        v = clamp(v, box[1], box[3]);
    } else if (low_collapses(vdeg) && v < box[1] + 0.001) {
        v = box[1];
        u = clamp(u, box[0], box[2]);
    } else if (high_collapses(vdeg) && v > box[3] - 0.001) {
        v = box[3];
        u = clamp(u, box[0], box[2]);
    } else {
        // Nothing has been written at this point, whereas a failed evaluation below returns with
        // uv already moved.
        return -1;
    }
    uv[0] = u;
    uv[1] = v;
    int hu = -1, hv = -1;
    return eval_psurface_deriv_hinted(uv, s, out, &hu, &hv, ctx);
}
