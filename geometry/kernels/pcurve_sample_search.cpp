// Sample scan, interval refinement, closed-curve wrap, relative evaluation
// and the local inversion from a start parameter, on pcurves.
#include "geometry/kernels/pcurve_sample_search.h"

#include "geometry/entity_ops/curve_closure.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/kernels/bspline_basis.h"
#include "geometry/kernels/bspline_eval.h"
#include "gco/records/pcurve_cache.h"
#include "geometry/kernels/pcurve_foot.h"
#include "geometry/kernels/pcurve_inversion.h"
#include "geometry/kernels/segment_projection.h"

#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// The point (model space) and derivative at one knot parameter.
int eval_at(pcurve *pc, double t, double *C)
{
    // C needs room for six doubles, the point followed by the derivative; a non-zero result means
    // that the evaluation failed.
    return eval_nurbs_pcurve_deriv(pc, 1, &t, 0, C);
}

// Moves P along the tangent D by f / |D|^2, the guard of a vanishing
// derivative keeping the step finite; returns the step.
double tangent_step(double f, double g, double f_guard, double g_guard)
{
    // The step is dropped only when g is tiny and f is not tinier still. With both guards as the
    // callers pass them (1 and 1e-6), g = 1e-8 and f = 1e-3 give 0, not 1e5, while f = 5e-9 still
    // gives 0.5.
    if (std::fabs(g) < g_guard && std::fabs(f) >= f_guard * std::fabs(g))
        return 0.0;
    return f / g;
}

}  // namespace

// Walks the samples once and keeps the nearest candidate for the foot of Q, where foot_value
// changes sign or Q projects inside a chord. *code tells where the answer lies: 0 at the start, i
// from 1 to N - 1 in the span ending at sample i, N at the end or at a later sample that Q lies
// within tol of. -1 is returned only when the cache cannot be built or holds no samples.
int locate_point_on_pcurve_samples(pcurve *pc, const double Q[3], double tol, double point[3], double *param,
                                   double *dist, int *code)
{
    // The cache stays on the pcurve afterwards. refine_pcurve_foot_in_span, called further down,
    // relies on it being there.
    if (!pc->cache && build_pcurve_cache(pc) != 0)
        return -1;
    const pcurve_cache *c = pc->cache;
    const int N = c->nsamples;
    if (N < 1)
        return -1;
    const double *t = c->sample_params, *S = c->samples;
    // A sample is six doubles, the point and then the derivative.
    auto P = [&](int i) { return S + 6 * i; };
    auto D = [&](int i) { return S + 6 * i + 3; };

    // A rough length of the curve: what counts as near an end.
    const int stride = N >= 10 ? N / 5 : 1;
    // Adds the chords of about five strides. With N = 23 the stride is 4, the samples used are 0,
    // 4, 8, 12, 16 and 20, and the remaining piece up to 22 is added after the loop.
    double L = 0.0;
    int last = 0;
    for (int i = stride; i < N; i += stride) {
        L += std::sqrt(foot_dist2(P(i), P(last)));
        last = i;
    }
    if (last != N - 1)
        L += std::sqrt(foot_dist2(P(N - 1), P(last)));
    // The square of a tenth of that length. It caps the 1e-3 reach at the ends on very short
    // curves: with L = 0.005 the reach becomes 0.0005.
    const double R2 = 0.01 * L * L;

    // best is a squared distance throughout, and *dist gets its root only on the way out.
    double best = DBL_MAX;
    *code = -1;
    // Ends the search at sample i, moved by one tangent step. The step is not clamped, so at the
    // first sample a negative f gives a parameter before t[0].
    auto take_sample = [&](int i, double f, double g, int result) {
        const double step = tangent_step(f, g, 1.0, 1e-6);
        for (int x = 0; x < 3; x++)
            point[x] = P(i)[x] + step * D(i)[x];
        *param = t[i] + step;
        *dist = std::sqrt(foot_dist2(point, Q));
        *code = result;
    };

    const double f0 = foot_value(Q, P(0));
    const double d0 = foot_dist2(Q, P(0));
    // A foot value below tol means that the foot lies at or before the start, so the start itself
    // is a candidate.
    if (f0 < tol) {
        best = d0;
        // Two ways to finish here: Q within tol of the start, or Q behind the start, within 1e-3
        // and within a tenth of the rough length.
        if (d0 < tol * tol || (f0 < 0.0 && d0 < 1e-6 && d0 < R2)) {
            take_sample(0, f0, dot(D(0), D(0)), 0);
            int closed = 0;
            double range[2];
            // Behind the start of a closed curve lies its end, so the last sample may describe the
            // same place with a foot inside the range. It replaces the answer when its own foot is
            // not beyond the end or when it is nearer. The comma runs the check before closed is
            // read.
            if (f0 < 0.0 && N > 1 && (check_pcurve_closed(pc, &closed, range), closed == 1)) {
                const double de = foot_dist2(Q, P(N - 1));
                if (de < 1e-6) {
                    const double fe = foot_value(Q, P(N - 1));
                    if (fe <= 0.0 || d0 > de)
                        take_sample(N - 1, fe, dot(D(N - 1), D(N - 1)), N);
                }
            }
            return 0;
        }
        *code = 1;
        *param = t[0];
        // Not near enough to finish, so the start stays as a provisional candidate filed under the
        // first span. A later candidate has to come nearer than d0 to replace it.
        for (int x = 0; x < 3; x++)
            point[x] = P(0)[x];
    }

    double f_prev = f0, f_last = f0;
    int sign_changes = 0;
    for (int i = 1; i < N; i++) {
        const double fi = foot_value(Q, P(i));
        f_last = fi;
        double e1[3], e2[3], q1[3], q2[3];
        for (int x = 0; x < 3; x++) {
            e1[x] = P(i)[x] - P(i - 1)[x];
            e2[x] = -e1[x];
            q1[x] = Q[x] - P(i - 1)[x];
            q2[x] = Q[x] - P(i)[x];
        }
        // Both products are positive exactly when Q projects strictly between the two samples on
        // their chord, which can reveal a candidate even without a sign change.
        const double c1 = dot(q1, e1), c2 = dot(q2, e2);
        // Gives the squared distance to the chord, the foot f on it and its fraction phi, which
        // the code below turns into a parameter by linear interpolation over the span.
        auto chord_candidate = [&](double *d2, double *phi, double f[3]) {
            double d;
            project_point_to_segment(P(i - 1), P(i), Q, 3, f, phi, &d);
            *d2 = d * d;
        };
        if (std::fabs(fi) < tol) {
            const double d2 = foot_dist2(Q, P(i));
            // A sample within tol of Q ends the scan at once. The last sample also accepts a point
            // ahead of it by the wider reach used at the start.
            if (d2 < tol * tol || (i == N - 1 && fi > 0.0 && d2 < 1e-6 && d2 < R2)) {
                const double g = dot(D(i), D(i));
                // Here the guard compares g with the foot value carried over from the previous
                // sample, not with fi. A vanishing derivative thus leaves the sample where it is.
                const double step = (std::fabs(g) < 1e-10 && std::fabs(g) <= 1e-4 * std::fabs(f_prev)) ? 0.0 : fi / g;
                for (int x = 0; x < 3; x++)
                    point[x] = P(i)[x] + step * D(i)[x];
                *param = t[i] + step;
                *dist = std::sqrt(foot_dist2(point, Q));
                *code = N;
                return 0;
            }
            // The foot value was positive and has dropped to about zero, so the span just passed
            // may hold the foot.
            if (f_prev > 0.0) {
                double cd2, phi, f[3];
                chord_candidate(&cd2, &phi, f);
                if (cd2 < best) {
                    best = cd2;
                    *code = i;
                    *param = t[i - 1] + phi * (t[i] - t[i - 1]);
                    for (int x = 0; x < 3; x++)
                        point[x] = f[x];
                }
            }
            // Carries a small positive value on, so that a following negative sample still counts
            // as a sign change. With values 5, -tol / 2, -3 the last span is examined too,
            // although the middle value was already negative.
            f_prev = (i < N - 1) ? tol : fi;
            continue;
        }
        // Positive to negative means that the distance falls and then rises, a local minimum. The
        // opposite change marks a maximum and is ignored.
        const int sign_change = f_prev > 0.0 && fi < 0.0;
        if (sign_change || (c1 > 0.0 && c2 > 0.0)) {
            double cd2, phi, f[3];
            chord_candidate(&cd2, &phi, f);
            if (sign_change && sign_changes > 0 && best > 0.01) {
                // Two sign changes compete: the chords can mislead where the
                // curve bulges, so compare the feet on the curve itself.
                double bp[3] = {point[0], point[1], point[2]}, bt = *param;
                double bd = std::sqrt(best);
                // The earlier candidate is refined only while it is the first of its run and *code
                // names a real span. The later ones were already refined when they were compared.
                if (sign_changes == 1 && *code >= 1 && *code <= N - 1 &&
                    refine_pcurve_foot_in_span(pc, Q, *code, bp, &bt, &bd) == 0) {
                    best = bd * bd;
                    *param = bt;
                    for (int x = 0; x < 3; x++)
                        point[x] = bp[x];
                }
                double cp[3] = {f[0], f[1], f[2]}, ct = t[i - 1] + phi * (t[i] - t[i - 1]);
                double cd = std::sqrt(cd2);
                // On failure the chord's own values stand, because cp, ct and cd are copies.
                if (refine_pcurve_foot_in_span(pc, Q, i, cp, &ct, &cd) == 0) {
                    cd2 = cd * cd;
                    for (int x = 0; x < 3; x++)
                        f[x] = cp[x];
                    // phi is worked back from the refined parameter so that the shared
                    // interpolation below returns ct. Samples with equal parameters give 0 instead
                    // of a division by zero.
                    phi = (t[i] > t[i - 1]) ? (ct - t[i - 1]) / (t[i] - t[i - 1]) : 0.0;
                }
            }
            if (cd2 < best) {
                best = cd2;
                *code = i;
                *param = t[i - 1] + phi * (t[i] - t[i - 1]);
                for (int x = 0; x < 3; x++)
                    point[x] = f[x];
            }
            // A span that qualified by its chord alone sets the count back to zero, so a later
            // sign change is then compared by chords again.
            sign_changes = sign_change ? sign_changes + 1 : 0;
        }
        f_prev = fi;
    }

    // The foot lies at or past the last sample, so the end competes with the best span. Within
    // 1e-3 it also gets a tangent step and code N; farther off, the bare end point is taken under
    // the last span.
    if (f_last > -tol) {
        const double d2 = foot_dist2(Q, P(N - 1));
        if (d2 < 1e-6 && d2 < best) {
            const double g = dot(D(N - 1), D(N - 1));
            const double step = (std::fabs(g) < 1e-10 && std::fabs(g) <= 1e-4 * std::fabs(f_last)) ? 0.0 : f_last / g;
            for (int x = 0; x < 3; x++)
                point[x] = P(N - 1)[x] + step * D(N - 1)[x];
            *param = t[N - 1] + step;
            best = foot_dist2(point, Q);
            *code = N;
        } else if (d2 < best) {
            best = d2;
            *code = N - 1;
            *param = t[N - 1];
            for (int x = 0; x < 3; x++)
                point[x] = P(N - 1)[x];
        }
    }
    // With no candidate at all, the nearer end is accepted if it is within 1e-3 of Q.
    if (*code < 0) {
        const double de = foot_dist2(Q, P(N - 1));
        if (d0 < 1e-6 && d0 < de) {
            best = d0;
            *code = 0;
            *param = t[0];
            for (int x = 0; x < 3; x++)
                point[x] = P(0)[x];
        } else if (de < 1e-6 && d0 > de) {
            best = de;
            *code = N;
            *param = t[N - 1];
            for (int x = 0; x < 3; x++)
                point[x] = P(N - 1)[x];
        }
    }
    *dist = std::sqrt(best);
    // The result is 0 even if *code is still -1. In that case point and *param have not been
    // written, so *code has to be read first.
    return 0;
}

// A shortcut for use before the cache exists: 1 with the answer written, or 0 with the outputs
// untouched, and the caller then runs the full search.
int project_point_at_pcurve_start(pcurve *pc, const double Q[3], double tol, double point[3], double *param,
                                  double *dist)
{
    // The scan's first test and its answer at the first sample, as
    // locate_point_on_pcurve_samples makes them, then the inversion's wrap
    // of an answer at the start. Only a point within tol of the start is
    // answered here: the scan answers it at the first sample whatever the
    // samples after it hold, but for a closed curve, where the end may be
    // nearer and is left to the full search.
    if (!pc || pc->cache)
        return 0;
    double t0, S[6];
    if (pcurve_cache_first_sample(pc, &t0, S) != 0)
        return 0;
    const double f0 = foot_value(Q, S);
    const double d0 = foot_dist2(Q, S);
    // The comparisons are negated so that a NaN also goes to the full search.
    if (!(f0 < tol) || !(d0 < tol * tol))
        return 0;
    if (f0 < 0.0) {
        int closed = 0;
        double range[2];
        check_pcurve_closed(pc, &closed, range);
        if (closed == 1)
            return 0;
    }
    const double step = tangent_step(f0, dot(S + 3, S + 3), 1.0, 1e-6);
    for (int x = 0; x < 3; x++)
        point[x] = S[x] + step * S[3 + x];
    *param = t0 + step;
    *dist = std::sqrt(foot_dist2(point, Q));
    // The step may have carried the parameter in front of the trim start, which on a closed curve
    // can mean a place near the trim end.
    wrap_param_on_closed_pcurve(pc, param);
    return 1;
}

namespace {

// Whether every point of the curve at least gap before its end lies
// farther than reach from the end point E: the curve's derivative is a
// B-spline whose poles d (P[i+1] - P[i]) / (knot span) bound it (the ends
// clamped, so that its basis sums to one over the whole knot range), and
// where each has a component of at least m along the unit chord u from
// the first pole to the last, the curve advances along u by at least m a
// unit of parameter, and a point gap or more before the end lies at least
// m gap from E. The margin of ten covers the rounding of the sums.
bool end_stands_clear(const pcurve *pc, double gap, double reach)
{
    const int d = pc->degree, n = pc->npoints, nk = gco_knot_count(n, d);
    const double *U = pc->knots;
    // Checks the clamping: the stored knots hold each end d times, not d + 1, so degree 3 with
    // four poles has 0 0 0 1 1 1.
    for (int i = 1; i < d; i++)
        if (U[i] != U[0] || U[nk - 1 - i] != U[nk - 1])
            return false;
    const double *first = pc->points, *last = pc->points + GCO_POLE_SIZE * (size_t)(n - 1);
    double u[3] = {last[0] - first[0], last[1] - first[1], last[2] - first[2]};
    const double chord = std::sqrt(dot(u, u));
    if (!(chord > 0.0))
        return false;
    for (int x = 0; x < 3; x++)
        u[x] /= chord;
    double m = DBL_MAX;
    // Takes the smallest component along u over the hodograph's poles. In the example above the
    // knot span of pole 0 is U[3] - U[0] = 1. An empty span would divide by zero, so the curve is
    // refused.
    for (int i = 0; i + 1 < n; i++) {
        const double span = U[i + d] - U[i];
        if (!(span > 0.0))
            return false;
        const double *A = pc->points + GCO_POLE_SIZE * (size_t)i, *B = A + GCO_POLE_SIZE;
        const double step[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
        m = std::fmin(m, d * dot(step, u) / span);
    }
    return m > 0.0 && m * gap > 10.0 * reach;
}

}  // namespace

// Returns 1 with the answer written, or 0 with the outputs untouched, as the shortcut at the start
// does.
int project_point_at_pcurve_end(pcurve *pc, const double Q[3], double tol, double point[3], double *param, double *dist)
{
    // The scan answers a point within tol of its last sample there, with
    // the step its last test makes, unless a sample before it answers
    // first: the start's own test reaches 1e-3 off the first sample, every
    // other sample's tol. Where the hodograph puts every earlier sample
    // farther off than that, the last sample alone gives the answer; a
    // vanishing end derivative, whose step reads the sample before it, is
    // left to the full search.
    if (!pc || pc->cache || pc->form != 'n')
        return 0;
    double t1, S[6], gap = 0.0;
    if (pcurve_cache_last_sample(pc, &t1, S, &gap) != 0)
        return 0;
    const double f = foot_value(Q, S);
    const double d2 = foot_dist2(Q, S);
    if (!(std::fabs(f) < tol) || !(d2 < tol * tol))
        return 0;
    const double g = dot(S + 3, S + 3);
    // With gap = 0.1 and tol = 1e-6 the reach is 0.001001, so the curve must advance by more than
    // about 0.1001 a unit of parameter to pass. The bound on g lets the step below divide without
    // a guard.
    if (!(g >= 1e-10) || !end_stands_clear(pc, gap, 1e-3 + tol))
        return 0;
    const double step = f / g;
    for (int x = 0; x < 3; x++)
        point[x] = S[x] + step * S[3 + x];
    *param = t1 + step;
    *dist = std::sqrt(foot_dist2(point, Q));
    wrap_param_on_closed_pcurve(pc, param);
    return 1;
}

// Looks for the foot between samples i - 1 and i by at most four evaluations on the curve itself.
// point, *param and *dist come in as the candidate to beat and change only if the result is no
// farther. -1 means no cache, a span index out of range or a failed evaluation.
int refine_pcurve_foot_in_span(pcurve *pc, const double Q[3], int i, double point[3], double *param, double *dist)
{
    const pcurve_cache *c = pc->cache;
    if (!c || i < 1 || i > c->nsamples - 1)
        return -1;
    const double *A = c->samples + 6 * (i - 1), *B = c->samples + 6 * i;
    double tL = c->sample_params[i - 1], tR = c->sample_params[i];
    double fL = foot_value(Q, A), fR = foot_value(Q, B);
    double gL = dot(A + 3, A + 3), gR = dot(B + 3, B + 3);
    // g is a squared speed. If the two differ more than tenfold, the interpolation between the
    // ends is misleading, so the right end is tried again slightly inside the span.
    const int uneven = gL > 10.0 * gR || gR > 10.0 * gL;
    if (uneven) {
        const double tt = tR - 0.001 * (tR - tL);
        double C[6];
        if (eval_at(pc, tt, C) != 0)
            return -1;
        const double f = foot_value(Q, C);
        // Still negative there, so a foot in the span lies before this point and the bracket can
        // end here, with the inner derivative in place of the end's.
        if (f < 0.0) {
            tR = tt;
            fR = f;
            gR = dot(C + 3, C + 3);
        }
    }
    // The Newton steps from both ends. Interpolating these instead of the foot values allows for
    // different speeds: with sL = 0.3 and sR = -0.1 over 0 to 1 the start is 0.3 / 0.4 = 0.75.
    double sL = fL / gL, sR = fR / gR;
    double tt;
    // Without a sign change the start is one Newton step from the end that the foot lies beyond.
    // An uneven span starts at its middle.
    if (fR >= 0.0)
        tt = tL + sL;
    else if (fL <= 0.0)
        tt = tR + sR;
    else if (uneven)
        tt = 0.5 * (tL + tR);
    else
        tt = tL + (tR - tL) * sL / (sL - sR);
    double last[3] = {0.0, 0.0, 0.0}, last_t = tt, last_d2 = DBL_MAX;
    int passes = 4;
    for (int pass = 0; pass < passes; pass++) {
        double C[6];
        if (eval_at(pc, tt, C) != 0)
            return -1;
        const double f = foot_value(Q, C), g = dot(C + 3, C + 3);
        last_d2 = foot_dist2(Q, C);
        last_t = tt;
        for (int x = 0; x < 3; x++)
            last[x] = C[x];
        // Already within a tenth of the incoming distance, so just one more pass follows: passes
        // becomes 2 after the first pass and 3 after the second.
        if (pass < 2 && last_d2 < 0.01 * (*dist) * (*dist)) {
            passes = pass + 2;
        }
        // With the foot bracketed, the end whose sign matches f moves up to tt and the
        // interpolation is repeated on the smaller interval.
        if (fL * fR < 0.0) {
            if ((f < 0.0) == (fR < 0.0)) {
                tR = tt;
                fR = f;
                sR = f / g;
            } else {
                tL = tt;
                fL = f;
                sL = f / g;
            }
            tt = tL + (tR - tL) * sL / (sL - sR);
        } else if (fL > 0.0) {
            if (f < 0.0) {
                tR = tt;
                fR = f;
                sR = f / g;
                tt = tL + (tR - tL) * sL / (sL - sR);
            } else {
                // No sign change yet, so a plain Newton step is taken; nothing holds it inside the
                // span.
                tt += f / g;
            }
        } else {
            if (f > 0.0) {
                tL = tt;
                fL = f;
                sL = f / g;
            } else {
                tt += f / g;
            }
        }
    }
    // A result farther off than the candidate passed in is dropped, still with 0, so the caller
    // can use its values either way.
    if (last_d2 > (*dist) * (*dist))
        return 0;
    // The parameter of the point returned, so that the two describe the
    // same candidate.
    for (int x = 0; x < 3; x++)
        point[x] = last[x];
    *dist = std::sqrt(last_d2);
    *param = last_t;
    return 0;
}

// Adds one period to a parameter that lies before the trim start of a closed curve, if that brings
// it into the trimmed range. Untrimmed pcurves and parameters from the trim start onwards are left
// alone.
void wrap_param_on_closed_pcurve(pcurve *pc, double *param)
{
    if (!pc->trim || !(*param < pc->trim_start))
        return;
    const int16_t trim = pc->trim;
    const double e0 = pc->trim_start, e1 = pc->trim_end;
    int closed = 0;
    double range[2];
    // The trim is switched off for the check so that closure and range are those of the whole
    // curve. All three trim fields are put back afterwards, but pc is modified in the meantime.
    pc->trim = 0;
    check_pcurve_closed(pc, &closed, range);
    pc->trim = trim;
    pc->trim_start = e0;
    pc->trim_end = e1;
    // A slack of 1e-4 of the trimmed length, so that a parameter only just before the start is not
    // sent round the curve.
    const double a = 1e-4 * (e1 - e0);
    if (closed == 1 && *param < e0 - a) {
        // With a full range of 0 to 1 and a trim of 0.8 to 1.2, the parameter 0.1 becomes 1.1 and
        // is taken. 0.5 would become 1.5, past the trim, and stays as it is.
        const double moved = *param + (range[1] - range[0]);
        if (moved >= e0 - a && moved <= e1 + a)
            *param = moved;
    }
}

// Splits the interleaved poles into coordinates and weights and adds work space for the basis
// values and nd derivatives. The three arrays share one allocation: the caller frees *coords and
// must not free the other two. On -1 nothing is written.
int unpack_pcurve_poles(const pcurve *pc, int nd, int *degree, int *npoints, int *nknots, int *rational,
                        double **coords, double **weights, double **basis)
{
    if (!pc || !pc->points || !pc->knots || pc->degree < 1 || pc->npoints < pc->degree + 1 || nd < 0)
        return -1;
    const int k = pc->degree, n = pc->npoints;
    // Three coordinates and a weight a pole, then k + 1 basis values for each derivative order.
    // Degree 3, six poles and nd = 1 make 24 + 8 = 32 doubles.
    double *block =
        static_cast<double *>(std::malloc(sizeof(double) * (4 * (size_t)n + (size_t)(k + 1) * (size_t)(nd + 1))));
    if (!block)
        return -1;
    for (int i = 0; i < n; i++) {
        const double *P = pc->points + GCO_POLE_SIZE * (size_t)i;
        block[3 * i] = P[0];
        block[3 * i + 1] = P[1];
        block[3 * i + 2] = P[2];
        block[3 * (size_t)n + i] = P[3];
    }
    *degree = k;
    *npoints = n;
    *nknots = n + k - 1;
    *rational = pc->rational > 0;
    *coords = block;
    *weights = block + 3 * (size_t)n;
    *basis = block + 4 * (size_t)n;
    return 0;
}

// Writes six doubles a parameter, point and derivative, straight from the stored poles, so
// pc->origin is not added. Evaluation stops at the first failure and the later entries of out stay
// unwritten.
int eval_pcurve_deriv_relative(pcurve *pc, int count, const double *params, int mode, double *out)
{
    int k, n, nk, rational;
    double *coords, *weights, *basis;
    if (unpack_pcurve_poles(pc, 1, &k, &n, &nk, &rational, &coords, &weights, &basis) != 0)
        return -1;
    // Equal weights cancel in the rational quotient, so the polynomial evaluation gives the same
    // curve.
    if (pcurve_weights_all_equal(pc))
        rational = 0;
    double a = pc->knots[0], b = pc->knots[nk - 1];
    if (pc->trim == 1) {
        a = pc->trim_start;
        b = pc->trim_end;
    }
    int status = 0, span = -1;
    for (int i = 0; i < count && status == 0; i++) {
        // In mode 1 the parameters are fractions of the range, trimmed if a trim is set: 0.5 on 2
        // to 5 is evaluated at 3.5. Otherwise they are used as given. span is kept from one
        // parameter to the next.
        const double tt = (mode == 1) ? a + (b - a) * params[i] : params[i];
        status = eval_bspline_curve_deriv_hinted(coords, n, k, pc->knots, rational, weights, 3, 1, tt,
                                                 out + 6 * (size_t)i, &span);
    }
    std::free(coords);
    return status;
}

// False for a pcurve that is not marked rational as well, so false does not prove that the weights
// differ.
bool pcurve_weights_all_equal(const pcurve *pc)
{
    if (!pc || pc->rational != 1 || !pc->points)
        return false;
    for (int i = 1; i < pc->npoints; i++)
        if (std::fabs(pc->points[GCO_POLE_SIZE * i + 3] - pc->points[3]) > 1e-8)
            return false;
    return true;
}

// Stands in for the distinct knots where the record is not of form 'n': the values 0, 1, 2 and so
// on, one for each span boundary. Six poles of degree 3 give 0 1 2 3. The caller frees *values; -1
// if there is not even one span or the allocation fails.
int make_index_knots(int k, int npoints, int *count, double **values)
{
    const int c = npoints - k + 1;
    if (c < 2)
        return -1;
    double *v = static_cast<double *>(std::malloc(sizeof(double) * (size_t)c));
    if (!v)
        return -1;
    for (int i = 0; i < c; i++)
        v[i] = i;
    *count = c;
    *values = v;
    return 0;
}

int invert_point_on_pcurve_from_param(pcurve *pc, const double Q[3], int mode, double tol, double point[3],
                                      double *param, double *dist)
{
    // *param is read as a start only in mode 1. From there the order is Newton steps, then regula
    // falsi on a knot span near the start, and the full inversion whenever either gives up.
    if (mode != 1)
        return invert_point_on_pcurve(pc, Q, tol, point, param, dist);
    const double start = *param;

    // Newton steps on the unpacked poles, in the curve's own frame.
    int k, n, nk, rational;
    double *coords, *weights, *T;
    if (unpack_pcurve_poles(pc, 1, &k, &n, &nk, &rational, &coords, &weights, &T) != 0)
        return -1;
    const double *U = pc->knots;
    // The longest step allowed, the knot range divided by the knot count. Eight knots over 0 to 1
    // allow 0.125, which keeps Newton from leaping across the curve.
    const double bmax = (U[nk - 1] - U[0]) / nk;
    // The square of 0.01 tol, to be compared with squared distances.
    const double eps2 = 1e-4 * tol * tol;
    const double q[3] = {Q[0] - pc->origin[0], Q[1] - pc->origin[1], Q[2] - pc->origin[2]};
    // Starting from q lets the very first pass finish if the start parameter already lands on Q.
    double prev[3] = {q[0], q[1], q[2]};
    double tt = start, step1 = bmax, step2 = bmax;
    int span = -1, oscillations = 0;
    for (int pass = 0; pass < 10; pass++) {
        double C[6];
        if (find_knot_span(nk, k, U, tt, &span) != 0)
            break;
        eval_bspline_basis_derivs(k, U, tt, 1, span, T);
        if (eval_rational_derivatives(coords, weights, k, rational, 3, 1, T, span, nullptr, C) != 0)
            break;
        // Convergence is judged by how far the point moved in space, so it does not depend on the
        // parameterisation.
        if (foot_dist2(C, prev) < eps2) {
            for (int x = 0; x < 3; x++)
                point[x] = C[x] + pc->origin[x];
            *dist = std::sqrt(foot_dist2(point, Q));
            *param = tt;
            std::free(coords);
            return 0;
        }
        for (int x = 0; x < 3; x++)
            prev[x] = C[x];
        const double g = dot(C + 3, C + 3);
        // Too flat to divide by; the bracketing search below takes over.
        if (g < 1e-11)
            break;
        double step = foot_value(q, C) / g;
        int stop = 0;
        if (step > bmax) {
            step = bmax;
        } else if (step < -bmax) {
            step = -bmax;
        } else if (pass >= 3) {
            // The step turned back. Reversals in a row are counted, and one that comes with the
            // count already at 3 ends the Newton stage after this step.
            if (step * step1 <= 0.0) {
                if (oscillations == 3)
                    stop = 1;
                else
                    oscillations++;
            } else {
                oscillations = 0;
                if (step1 * step2 > 0.0 && step < step1 && step1 < step2) {
                    // Steps shrinking geometrically: stretch towards the limit.
                    const double r1 = step / step1, r2 = step1 / step2;
                    // Steps 0.08, 0.04, 0.02 have r1 = r2 = 0.5 and the last is multiplied by 1.5
                    // to 0.03, where the remaining halvings would add up to 0.04.
                    if (r1 > 0.2 * r2)
                        step *= (r1 < 0.75 * r2) ? 1.0 + 0.25 * r1 : 1.0 + 0.25 * (3.0 * r1 + r2);
                }
            }
        } else if (pass >= 1 && step * step1 < 0.0) {
            oscillations++;
        }
        tt += step;
        step2 = step1;
        step1 = step;
        if (stop)
            break;
    }
    // This also releases weights and T. From here on eval_at is used, so points are in model space
    // and are compared with Q, not q.
    std::free(coords);

    // Regula falsi between distinct knots around the start.
    int count = 0;
    double *values = nullptr;
    const int got = (pc->form == 'n') ? get_distinct_knots(pc->knots, nk, k, &count, &values)
                                      : make_index_knots(k, n, &count, &values);
    if (got != 0 || count < 2) {
        std::free(values);
        return invert_point_on_pcurve(pc, Q, tol, point, param, dist);
    }
    // The last span is the default, for a start at or beyond the last knot. A start before the
    // first knot ends up in span 0.
    int j = count - 2;
    for (int i = 0; i + 1 < count; i++)
        if (values[i + 1] > start) {
            j = i;
            break;
        }
    double tL = values[j], tR = values[j + 1], L[6], R[6];
    int status = 0;
    // The exit for every failure from here on: it frees values first, so nothing may use them
    // afterwards.
    auto full = [&]() {
        std::free(values);
        return invert_point_on_pcurve(pc, Q, tol, point, param, dist);
    };
    if (eval_at(pc, tL, L) != 0 || eval_at(pc, tR, R) != 0)
        return full();
    double fL = foot_value(Q, L), fR = foot_value(Q, R);
    // A negative value at the left end puts the foot before this span, a positive one at the right
    // end puts it after. The bracket moves over by one span at most, reusing the end that both
    // spans share.
    if (fL < 0.0 && j > 1) {
        j--;
        tR = tL;
        for (int x = 0; x < 6; x++)
            R[x] = L[x];
        tL = values[j];
        if (eval_at(pc, tL, L) != 0)
            return full();
    } else if (fR > 0.0 && j < count - 2) {
        j++;
        tL = tR;
        for (int x = 0; x < 6; x++)
            L[x] = R[x];
        tR = values[j + 1];
        if (eval_at(pc, tR, R) != 0)
            return full();
    }
    fL = foot_value(Q, L);
    fR = foot_value(Q, R);
    // Regula falsi needs a value that is not negative on the left and not positive on the right.
    // If both are within tol, the crossing is too poorly defined to interpolate.
    if (fL < 0.0 || fR > 0.0 || (std::fabs(fL) < tol && std::fabs(fR) < tol))
        return full();
    double sL = fL / dot(L + 3, L + 3), sR = fR / dot(R + 3, R + 3);
    tt = tL + (tR - tL) * sL / (sL - sR);
    // Written as a negation so that a NaN from a vanishing derivative also leads to the full
    // search.
    if (!(tt >= tL && tt <= tR))
        return full();
    // The original ends are remembered to recognise a side that has not moved.
    const double tL0 = tL, tR0 = tR;
    for (int x = 0; x < 3; x++)
        prev[x] = L[x];
    double f_last = 0.0;
    for (int pass = 0; pass < 50 && status == 0; pass++) {
        double C[6];
        if (eval_at(pc, tt, C) != 0)
            return full();
        // Skipped on the first pass, when prev is still the left end and not an earlier estimate.
        if (pass > 0 && std::sqrt(foot_dist2(C, prev)) < 0.01 * tol) {
            for (int x = 0; x < 3; x++)
                point[x] = C[x];
            *dist = std::sqrt(foot_dist2(Q, C));
            *param = tt;
            std::free(values);
            return 0;
        }
        const double f = foot_value(Q, C), g = dot(C + 3, C + 3);
        f_last = f;
        for (int x = 0; x < 3; x++)
            prev[x] = C[x];
        if ((f < 0.0) == (fR < 0.0)) {
            tR = tt;
            fR = f;
            sR = f / g;
        } else {
            tL = tt;
            fL = f;
            sL = f / g;
        }
        // Once both values or the whole bracket are tiny, the quotient is mostly rounding, so the
        // middle is taken.
        if ((std::fabs(fL) < tol && std::fabs(fR) < tol) || (std::fabs(tR - tL) < tol && std::fabs(sL - sR) < tol))
            tt = 0.5 * (tL + tR);
        else
            tt = tL + (tR - tL) * sL / (sL - sR);
        if (pass < 16)
            continue;
        // A side that never moves slows regula falsi to a crawl: pull it in.
        double E[6];
        // The left end is where it began and the estimate lies in the right half, so the end moves
        // in by 1% of the width. tt is not recomputed; the change takes effect through the next
        // pass.
        if (std::fabs(tL - tL0) < tol && tt - tL > 0.5 * (tR - tL)) {
            tL = 0.99 * tL + 0.01 * tR;
            if (eval_at(pc, tL, E) != 0)
                return full();
            fL = foot_value(Q, E);
            sL = fL / dot(E + 3, E + 3);
        } else if (std::fabs(tR - tR0) < tol && tR - tt > 0.5 * (tR - tL)) {
            tR = 0.99 * tR + 0.01 * tL;
            if (eval_at(pc, tR, E) != 0)
                return full();
            fR = foot_value(Q, E);
            sR = fR / dot(E + 3, E + 3);
        } else if (pass >= 31 && tt - tL > 0.95 * (tR - tL)) {
            const double trial = 0.8 * tL + 0.2 * tR;
            if (eval_at(pc, trial, E) != 0)
                return full();
            const double fe = foot_value(Q, E);
            // The larger jump of a fifth of the width is kept only if the sign there is opposite
            // to that of the last point evaluated, so that a crossing lies between them.
            if (fe * f_last < 0.0) {
                tL = trial;
                fL = fe;
                sL = fe / dot(E + 3, E + 3);
            }
        } else if (pass >= 31 && tR - tt > 0.95 * (tR - tL)) {
            const double trial = 0.2 * tL + 0.8 * tR;
            if (eval_at(pc, trial, E) != 0)
                return full();
            const double fe = foot_value(Q, E);
            if (fe * f_last < 0.0) {
                tR = trial;
                fR = fe;
                sR = fe / dot(E + 3, E + 3);
            }
        }
    }
    // Fifty passes without convergence.
    return full();
}
