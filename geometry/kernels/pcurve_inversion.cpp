// Point inversion on pcurves from the sample cache with a safeguarded
// Newton and regula falsi iteration.
#include "geometry/kernels/pcurve_inversion.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/bspline_basis.h"
#include "gco/records/pcurve_cache.h"
#include "geometry/kernels/pcurve_foot.h"
#include "geometry/kernels/pcurve_sample_search.h"
#include "geometry/kernels/segment_projection.h"

#include "gco/records/rec_pcurve.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// One end of the bracket: parameter, foot value and squared derivative.
struct bracket_end {
    double t, f, g;
};

// A Newton walk from one end of a bracket where the tangents turn against
// each other: it remembers a parameter where f > 0 and one where f < 0.
struct newton_walk {
    double sq = 10000.0, move2 = 0.0, t = 0.0;
    double C[3] = {0.0, 0.0, 0.0};
    int has_pos = 0, has_neg = 0;
    bracket_end pos{0, 0, 0}, neg{0, 0, 0};
};

int eval_model(pcurve *pc, double t, double *C)
{
    return eval_nurbs_pcurve_deriv(pc, 1, &t, 0, C);
}

void run_walk(pcurve *pc, const double P[3], double start, double eps_tol, newton_walk *w)
{
    double prev[3] = {P[0], P[1], P[2]}, tt = start, f = 0.0, g = 1.0;
    for (int step = 0; step < 20; step++) {
        double C[6];
        if (eval_model(pc, tt, C) != 0)
            continue;
        w->sq = foot_dist2(C, P);
        f = foot_value(P, C);
        g = dot(C + 3, C + 3);
        if (f > 0.0) {
            w->pos = {tt, f, g};
            w->has_pos = 1;
        } else {
            w->neg = {tt, f, g};
            w->has_neg = 1;
        }
        w->t = tt;
        for (int x = 0; x < 3; x++)
            w->C[x] = C[x];
        w->move2 = foot_dist2(C, prev);
        for (int x = 0; x < 3; x++)
            prev[x] = C[x];
        if (w->move2 < eps_tol)
            break;
        tt += f / g;
    }
}

// Five Newton steps' worth from t in search of the missing sign.
void probe(pcurve *pc, const double P[3], double *t, double f, double g, int want_positive, bracket_end *slot,
           const bracket_end &fallback, double *nf, double *ng)
{
    const double tt = *t + 5.0 * f / g;
    double C[6];
    *slot = fallback;
    *nf = f;
    *ng = g;
    if (eval_model(pc, tt, C) != 0)
        return;
    const double fv = foot_value(P, C), gv = dot(C + 3, C + 3);
    *t = tt;
    *nf = fv;
    *ng = gv;
    if ((want_positive && fv > 0.0) || (!want_positive && fv < 0.0))
        *slot = {tt, fv, gv};
}

// What the steps of invert_point_on_pcurve share: the point and the
// answer's slots, the samples searched (the cache's or a denser list), the
// bracket [A, B] with its Newton steps ha and hb, the estimate W, and the
// iteration's poles in the curve's own frame.
struct inversion_work {
    pcurve *pc = nullptr;
    const double *P = nullptr;
    double tol = 0.0;
    double *foot = nullptr, *t = nullptr, *dist = nullptr;
    int k = -1, n = 0;
    const double *ts = nullptr, *S = nullptr;
    std::vector<double> dense_t, dense_S;
    bracket_end A{0, 0, 0}, B{0, 0, 0};
    double prev[3] = {0.0, 0.0, 0.0};
    double W = 0.0;
    int newton = 1;
    double eps = 0.0;
    double R = 0.0;
    double ha = 0.0, hb = 0.0;
    // The iteration.
    int kd = 0, np = 0, nk = 0, rational = 0;
    double *coords = nullptr, *weights = nullptr, *T = nullptr;
    int unpacked = 0;
    const double *org = nullptr;
    double Pl[3] = {0.0, 0.0, 0.0};
    double a0 = 0.0, b0 = 0.0;
    double s = 0.0;
    int span = -1, moves_a = 0, moves_b = 0;
};

// A step's answer when the inversion goes on to the next step; the
// inversion itself answers 0 or -1.
const int kInversionGoesOn = 1;

}  // namespace

// No sample interval brackets a foot: look again on a denser list. An end
// sample within the tolerance answers only when no nearer foot is found.
static int inversion_dense_samples(inversion_work *w)
{
    pcurve *pc = w->pc;
    const double *P = w->P;
    const double tol = w->tol;
    const double *ts = w->ts, *S = w->S;
    const int n = w->n;
    std::vector<double> &dense_t = w->dense_t, &dense_S = w->dense_S;
    const int d = pc->degree;
    dense_t.push_back(ts[0]);
    for (int i = 1; i < n; i++)
        for (int j = 1; j <= d; j++)
            dense_t.push_back(ts[i - 1] + (ts[i] - ts[i - 1]) * j / d);
    const int m = (int)dense_t.size();
    dense_S.resize(6 * (size_t)m);
    if (eval_nurbs_pcurve_deriv(pc, m, dense_t.data(), 0, dense_S.data()) != 0)
        return -1;
    double best = *w->dist;
    int found = -1;
    for (int s = 1; s < m; s++) {
        const double *A = dense_S.data() + 6 * (s - 1), *B = dense_S.data() + 6 * s;
        if (foot_value(P, A) * foot_value(P, B) < 0.0) {
            double f[3], u, dd;
            project_point_to_segment(A, B, P, 3, f, &u, &dd);
            if (dd < best) {
                best = dd;
                found = s;
            }
        }
    }
    if (found < 0) {
        // Only now, with no nearer foot anywhere, does an end sample
        // within the caller's tolerance answer.
        const double d0 = std::sqrt(foot_dist2(P, S)), de = std::sqrt(foot_dist2(P, S + 6 * (n - 1)));
        if (d0 < tol || de < tol) {
            const int end = (d0 < tol) ? 0 : n - 1;
            for (int x = 0; x < 3; x++)
                w->foot[x] = S[6 * end + x];
            *w->t = ts[end];
            *w->dist = end == 0 ? d0 : de;
            if (end == 0)
                wrap_param_on_closed_pcurve(pc, w->t);
            return 0;
        }
        return -1;
    }
    w->ts = dense_t.data();
    w->S = dense_S.data();
    w->n = m;
    w->k = found;
    return kInversionGoesOn;
}

// One end of the bracket at sample i.
static bracket_end inversion_sample_end(const inversion_work *w, int i)
{
    const double *S = w->S;
    return bracket_end{w->ts[i], foot_value(w->P, S + 6 * i), dot(S + 6 * i + 3, S + 6 * i + 3)};
}

// The bracket [a, b] between samples k - 1 and k. Where the tangents turn
// against each other inside it, a Newton walk from either end may answer.
static int inversion_bracket(inversion_work *w)
{
    pcurve *pc = w->pc;
    const double *P = w->P;
    const double tol = w->tol;
    const double *S = w->S;
    const int k = w->k;
    bracket_end &A = w->A, &B = w->B;
    A = inversion_sample_end(w, k - 1), B = inversion_sample_end(w, k);
    w->prev[0] = S[6 * (k - 1)], w->prev[1] = S[6 * (k - 1) + 1], w->prev[2] = S[6 * (k - 1) + 2];
    w->W = *w->t;
    w->newton = 1;
    const double eps = w->eps = 1e-4 * tol;

    if (dot(S + 6 * (k - 1) + 3, S + 6 * k + 3) < 0.0) {
        // The tangents turn against each other inside the interval: walk
        // from both ends and keep the walk that comes nearer.
        newton_walk walks[2];
        for (int side = 0; side < 2; side++) {
            newton_walk &wk = walks[side];
            run_walk(pc, P, side == 0 ? A.t : B.t, eps * tol, &wk);
            double tt = wk.t, nf = 0.0, ng = 1.0;
            double C[6];
            if (eval_model(pc, tt, C) == 0) {
                nf = foot_value(P, C);
                ng = dot(C + 3, C + 3);
            }
            if (!wk.has_pos)
                probe(pc, P, &tt, nf, ng, 1, &wk.pos, A, &nf, &ng);
            if (!wk.has_neg)
                probe(pc, P, &tt, nf, ng, 0, &wk.neg, B, &nf, &ng);
        }
        int chosen = -1;
        if (walks[0].sq < walks[1].sq)
            chosen = 0;
        else if (walks[1].sq < walks[0].sq)
            chosen = 1;
        if (chosen >= 0) {
            const newton_walk &wk = walks[chosen];
            if (wk.move2 < 0.001 * tol * tol) {
                for (int x = 0; x < 3; x++)
                    w->foot[x] = wk.C[x];
                *w->t = wk.t;
                *w->dist = std::sqrt(wk.sq);
                return 0;
            }
            // A bracket only when the positive side comes first.
            if (wk.pos.t < wk.neg.t) {
                w->W = wk.t;
                A = wk.pos;
                B = wk.neg;
            }
        }
    }
    return kInversionGoesOn;
}

// Scans along the samples for a sign change beyond the bracket.
static void inversion_scan_samples(inversion_work *w)
{
    const double *P = w->P;
    const double *S = w->S;
    const int n = w->n;
    int &k = w->k;
    bracket_end &A = w->A, &B = w->B;
    if (A.f > 0.0 && B.f > 0.0 && k < n - 1) {
        for (int s = k + 1; s <= n - 1; s++)
            if (foot_value(P, S + 6 * s) < 0.0) {
                k = s;
                A = inversion_sample_end(w, s - 1);
                B = inversion_sample_end(w, s);
                for (int x = 0; x < 3; x++)
                    w->prev[x] = S[6 * (s - 1) + x];
                break;
            }
    } else if (A.f < 0.0 && B.f < 0.0 && k > 0) {
        for (int s = k - 1; s >= 1; s--)
            if (foot_value(P, S + 6 * (s - 1)) > 0.0) {
                k = s;
                A = inversion_sample_end(w, s - 1);
                B = inversion_sample_end(w, s);
                for (int x = 0; x < 3; x++)
                    w->prev[x] = S[6 * (s - 1) + x];
                break;
            }
    }
}

// The i-th step of the march beyond the samples: a tenth or a fifth of the
// bracket's width delta, then growing shares of the parameter range R.
static double inversion_march_step(int i, double delta, double R)
{
    if (i < 2)
        return 0.1 * delta;
    if (i < 4)
        return 0.2 * delta;
    if (i < 6)
        return 0.1 * R;
    if (i < 8)
        return 0.25 * R;
    if (i < 20)
        return 0.5 * R;
    return R;
}

// Marches beyond the samples, in growing steps, both ways alike: after
// 50 steps without a sign change the iteration goes on from where the
// march stopped.
static int inversion_march(inversion_work *w)
{
    pcurve *pc = w->pc;
    const double *P = w->P;
    bracket_end &A = w->A, &B = w->B;
    const double R = w->R = w->ts[w->n - 1] - w->ts[0];
    if ((A.f > 0.0 && B.f > 0.0) || (A.f < 0.0 && B.f < 0.0)) {
        const double delta = std::fmin(B.t - A.t, 0.25 * R);
        const int forward = A.f > 0.0;
        for (int i = 0; i < 50; i++) {
            bracket_end &moving = forward ? B : A;
            const bracket_end before = moving;
            const double tt = moving.t + (forward ? 1.0 : -1.0) * inversion_march_step(i, delta, R);
            double C[6];
            if (eval_model(pc, tt, C) != 0)
                return -1;
            moving = {tt, foot_value(P, C), dot(C + 3, C + 3)};
            if (forward && moving.f <= 0.0) {
                A = before;
                break;
            }
            if (!forward && moving.f >= 0.0) {
                B = before;
                break;
            }
        }
    }
    return kInversionGoesOn;
}

// Start value.
static int inversion_start_value(inversion_work *w)
{
    pcurve *pc = w->pc;
    const double *P = w->P;
    const double tol = w->tol, R = w->R;
    const double *ts = w->ts;
    const int k = w->k, n = w->n;
    bracket_end &A = w->A, &B = w->B;
    double &W = w->W, &ha = w->ha, &hb = w->hb;
    if (std::fabs(A.f) < tol && std::fabs(B.f) < tol) {
        W = 0.5 * (A.t + B.t);
        w->newton = 0;
        A.f = tol;
        B.f = -tol;
        ha = A.g > tol ? tol / A.g : tol;
        hb = B.g > tol ? -tol / B.g : -tol;
    } else {
        ha = A.f / A.g;
        hb = B.f / B.g;
        if (W < A.t) {
            w->newton = 0;
            int widened = 0;
            if (A.f < 0.0 && k > 0) {
                const double ta = (k == 1) ? ts[0] - 0.2 * R : 0.5 * (ts[k - 2] + A.t);
                double C[6];
                if (eval_model(pc, ta, C) != 0)
                    return -1;
                A = {ta, foot_value(P, C), dot(C + 3, C + 3)};
                ha = A.f / A.g;
                widened = !(A.t > W);
            }
            if (!widened)
                W = 0.99 * A.t + 0.01 * B.t;
        } else if (W > B.t) {
            w->newton = 0;
            int widened = 0;
            if (B.f > 0.0 && k < n) {
                const double tb = (k < n - 1) ? 0.5 * (B.t + ts[k + 1]) : ts[n - 1] + 0.2 * R;
                double C[6];
                if (eval_model(pc, tb, C) != 0)
                    return -1;
                B = {tb, foot_value(P, C), dot(C + 3, C + 3)};
                hb = B.f / B.g;
                widened = !(W > B.t);
            }
            if (!widened)
                W = 0.01 * A.t + 0.99 * B.t;
        }
    }
    return kInversionGoesOn;
}

// The curve and its first derivative at tt relative to the curve's
// origin, from the unpacked poles when they serve.
static int inversion_eval_local(const inversion_work *w, double tt, double *C, int *span)
{
    pcurve *pc = w->pc;
    if (w->unpacked && find_knot_span(w->nk, w->kd, pc->knots, tt, span) == 0) {
        eval_bspline_basis_derivs(w->kd, pc->knots, tt, 1, *span, w->T);
        if (eval_rational_derivatives(w->coords, w->weights, w->kd, w->rational, 3, 1, w->T, *span, nullptr, C) == 0)
            return 0;
    }
    return eval_pcurve_deriv_relative(pc, 1, &tt, 0, C);
}

// The next estimate W from the bracket's ends: regula falsi, or Newton's
// step while it stays inside; an end standing still pushes it on.
static void inversion_next_estimate(inversion_work *w, int i, double f, double g)
{
    const double tol = w->tol, eps = w->eps;
    const bracket_end &A = w->A, &B = w->B;
    const double ha = w->ha, hb = w->hb;
    double &W = w->W;
    int &newton = w->newton;
    const double a = A.t, b = B.t;
    const double rf = a + (b - a) * ha / (ha - hb);
    if ((std::fabs(A.f) < tol && std::fabs(B.f) < tol) || (std::fabs(b - a) < tol && std::fabs(ha - hb) < tol)) {
        newton = 0;
        if (ha > 0.0 && hb < 0.0 && ha - hb > eps) {
            const int inside = 0.1 * std::fabs(hb) <= ha && ha <= 10.0 * std::fabs(hb);
            if (i == 5 && !inside)
                W = 0.95 * rf + 0.025 * (a + b);
            else if (i <= 10 || inside)
                W = rf;
            else
                W = 0.75 * rf + 0.125 * (a + b);
        } else {
            W = 0.5 * (a + b);
        }
    } else if (i == 1 && w->s > tol) {
        if (newton) {
            W = 0.99 * (W + f / g) + 0.005 * (a + b);
            if (W < a || W > b) {
                newton = 0;
                W = 0.99 * rf + 0.005 * (a + b);
            }
        } else {
            W = 0.99 * rf + 0.005 * (a + b);
        }
    } else if (newton) {
        W += f / g;
        if (W < a || W > b) {
            newton = 0;
            W = rf;
        }
    } else {
        W = rf;
    }
    // One end standing still for three passes: push the estimate
    // towards the other.
    if (w->moves_a > 2) {
        if (!newton && W < a + ha && a + ha < b)
            W = a + ha;
        else
            W += 0.1 * (b - W);
    } else if (w->moves_b > 2) {
        if (!newton && a < b + hb && b + hb < W)
            W = b + hb;
        else
            W -= 0.1 * (W - a);
    }
}

// From the 17th pass on: an end still where the iteration began, or an
// estimate crowding one end, moves the other end in.
static void inversion_late_pass(inversion_work *w, int i, double f)
{
    const double tol = w->tol;
    const double *Pl = w->Pl;
    bracket_end &A = w->A, &B = w->B;
    double &W = w->W;
    double E[6];
    int espan = w->span;
    if (std::fabs(A.t - w->a0) < tol && W - A.t > 0.5 * (B.t - A.t)) {
        const double ta = 0.99 * A.t + 0.01 * B.t;
        if (inversion_eval_local(w, ta, E, &espan) == 0) {
            A = {ta, foot_value(Pl, E), dot(E + 3, E + 3)};
            w->ha = A.f / A.g;
        }
    } else if (std::fabs(B.t - w->b0) < tol && B.t - W > 0.5 * (B.t - A.t)) {
        const double tb = 0.01 * A.t + 0.99 * B.t;
        if (inversion_eval_local(w, tb, E, &espan) == 0) {
            B = {tb, foot_value(Pl, E), dot(E + 3, E + 3)};
            w->hb = B.f / B.g;
        }
    } else if (i > 30 && W - A.t > 0.85 * (B.t - A.t)) {
        const double q = 0.8 * A.t + 0.2 * B.t;
        if (inversion_eval_local(w, q, E, &espan) == 0) {
            const double fq = foot_value(Pl, E);
            if (fq * f < 0.0) {
                A = {q, fq, dot(E + 3, E + 3)};
                w->ha = A.f / A.g;
                W = 0.5 * (A.t + B.t);
            } else if (w->moves_b >= 6) {
                W = 0.5 * (A.t + B.t);
            }
        }
    } else if (i > 30 && B.t - W > 0.85 * (B.t - A.t)) {
        const double q = 0.2 * A.t + 0.8 * B.t;
        if (inversion_eval_local(w, q, E, &espan) == 0) {
            const double fq = foot_value(Pl, E);
            if (fq * f < 0.0) {
                B = {q, fq, dot(E + 3, E + 3)};
                w->hb = B.f / B.g;
                W = 0.5 * (A.t + B.t);
            } else if (w->moves_a >= 6) {
                W = 0.5 * (A.t + B.t);
            }
        }
    }
}

// The iteration, on the poles in the curve's own frame: 0 with the foot
// found, -1 after 50 passes, -2 when the curve cannot be evaluated.
static int inversion_iterate(inversion_work *w)
{
    pcurve *pc = w->pc;
    const double *P = w->P;
    const double tol = w->tol;
    bracket_end &A = w->A, &B = w->B;
    double &W = w->W;
    double *prev = w->prev;
    w->unpacked = unpack_pcurve_poles(pc, 1, &w->kd, &w->np, &w->nk, &w->rational, &w->coords, &w->weights, &w->T) == 0;
    const double *org = w->org = pc->origin;
    w->Pl[0] = P[0] - org[0], w->Pl[1] = P[1] - org[1], w->Pl[2] = P[2] - org[2];
    const double *Pl = w->Pl;
    for (int x = 0; x < 3; x++)
        prev[x] -= org[x];
    const double knot_tol = 1e-7 * (pc->knots[pc->npoints + pc->degree - 2] - pc->knots[0]);
    w->a0 = A.t, w->b0 = B.t;
    w->s = tol;
    double f_before = 0.0;
    int status = -1;
    for (int i = 0; i < 50; i++) {
        double C[6];
        if (inversion_eval_local(w, W, C, &w->span) != 0) {
            status = -2;
            break;
        }
        const double m = std::sqrt(foot_dist2(C, prev));
        const double width = B.t - A.t;
        if ((m < 0.01 * tol && i > 0 && (w->s < 0.1 * tol || width < knot_tol)) ||
            (i > 45 && width > 0.0 && width < knot_tol)) {
            for (int x = 0; x < 3; x++)
                w->foot[x] = C[x] + org[x];
            *w->dist = std::sqrt(foot_dist2(P, w->foot));
            *w->t = W;
            status = 0;
            break;
        }
        const double f = foot_value(Pl, C), g = dot(C + 3, C + 3);
        for (int x = 0; x < 3; x++)
            prev[x] = C[x];
        // Newton on f drops the curvature term of f'; for a point beyond
        // the centre of curvature its steps overshoot and hop from side to
        // side of the foot, closing in only slowly. Steps that do not halve
        // |f| hand over to the bracket.
        if (w->newton && i >= 2 && std::fabs(f) > 0.5 * f_before)
            w->newton = 0;
        f_before = std::fabs(f);
        if (A.f * f < 0.0 || (B.f > 0.0 && f < B.f)) {
            B = {W, f, g};
            w->hb = f / g;
            w->s = -f / std::sqrt(g);
            w->moves_b++;
            w->moves_a = 0;
        } else {
            A = {W, f, g};
            w->ha = f / g;
            w->s = f / std::sqrt(g);
            w->moves_a++;
            w->moves_b = 0;
        }
        inversion_next_estimate(w, i, f, g);
        if (i < 16)
            continue;
        inversion_late_pass(w, i, f);
    }
    std::free(w->coords);
    return status;
}

int invert_point_on_pcurve(pcurve *pc, const double P[3], double tol, double foot[3], double *t, double *dist)
{
    inversion_work w;
    w.pc = pc, w.P = P, w.tol = tol, w.foot = foot, w.t = t, w.dist = dist;
    if (locate_point_on_pcurve_samples(pc, P, tol, foot, t, dist, &w.k) != 0)
        return -1;
    const pcurve_cache *cache = pc->cache;
    w.n = cache->nsamples;
    if (w.k == 0 || w.k == w.n) {
        wrap_param_on_closed_pcurve(pc, t);
        return 0;
    }
    w.ts = cache->sample_params, w.S = cache->samples;
    if (w.k < 0)
        if (int rc = inversion_dense_samples(&w); rc != kInversionGoesOn)
            return rc;
    if (int rc = inversion_bracket(&w); rc != kInversionGoesOn)
        return rc;
    inversion_scan_samples(&w);
    if (int rc = inversion_march(&w); rc != kInversionGoesOn)
        return rc;
    if (int rc = inversion_start_value(&w); rc != kInversionGoesOn)
        return rc;
    if (inversion_iterate(&w) != 0)
        return -1;
    wrap_param_on_closed_pcurve(pc, t);
    return 0;
}
