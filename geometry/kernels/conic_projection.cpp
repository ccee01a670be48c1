// Foot points on ellipses, hyperbolas and parabolas; generator projection;
// the slab test of curve pieces.
#include "geometry/kernels/conic_projection.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/kernels/pcurve_inversion.h"
#include "geometry/kernels/segment_projection.h"

#include "geometry/kernels/curve_piece.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_swept.h"
#include "platform/os/math_constants.h"
#include "platform/os/vec3.h"

#include <cmath>

namespace {

// f(t) = (Q - S) . T for a sample (S, T).
double foot_value(const double *Q, const double *ST)
{
    // ST holds the point and then the derivative. The value is positive when Q lies ahead of the
    // sample along the tangent, so f falls from plus to minus through a nearest point as t grows.
    const double d[3] = {Q[0] - ST[0], Q[1] - ST[1], Q[2] - ST[2]};
    return dot(d, ST + 3);
}

// The sampling range of the search.
void search_range(const conic *c, int entity_rules, double *t0, double *t8)
{
    const double s = c->start_angle, e = c->end_angle;
    *t0 = s;
    *t8 = e;
    if (entity_rules) {
        const double b = 0.05 * (e - s);
        if (c->type == 'h') {
            // An end whose widening would reach the asymptote at a quarter turn goes half way to
            // it instead: for 0 to 1.5, b is 0.075 and 1.575 passes 1.5708, so t8 becomes about
            // 1.535.
            if (s > -QX_PI / 2 && s < QX_PI / 2 && e > -QX_PI / 2 && e < QX_PI / 2) {
                *t0 = (s - b <= -QX_PI / 2) ? (s - QX_PI / 2) / 2 : s - 0.5 * b;
                *t8 = (QX_PI / 2 <= e + b) ? (e + QX_PI / 2) / 2 : e + 0.5 * b;
            }
        } else if (s + 6.28 > e + b) {
            *t0 = s - 0.5 * b;
            *t8 = e + 0.5 * b;
        }
        return;
    }
    const double a = (e - s) * (c->type == 'h' ? 0.001 : 0.05);
    // A span close to a full turn is left as it is, so that the widened range does not overlap
    // itself: 6.0 on an ellipse gives a = 0.3, and 6.28 is not above 6.3.
    if (s + 6.28 > e + a) {
        *t0 = s - 0.5 * a;
        *t8 = e + 0.5 * a;
    }
}

}  // namespace

int find_conic_section_foot(const conic *c, const double Q[3], double tol, int entity_rules, double foot[3],
                            double *param, double *dist)
{
    double t0, t8;
    search_range(c, entity_rules, &t0, &t8);
    double t[9], S[9 * 6], f[9];
    for (int i = 0; i < 9; i++)
        t[i] = t0 + i * (t8 - t0) / 8.0;
    eval_conic_deriv(c, 9, t, 0, S);
    for (int i = 0; i < 9; i++)
        f[i] = foot_value(Q, S + 6 * i);

    // The interval whose chord lies nearest among those where f changes
    // sign or nearly vanishes; the ends count when the foot lies beyond them.
    const double h = tol * c->hmajor;
    // chosen names an interval by its upper sample, 1 to 8, which leaves 0 for none.
    double best = 1e9, cf[3], ct, cd;
    int chosen = 0;
    // A negative f at the first sample means that the foot lies before it, so the first interval
    // is a candidate without any sign change.
    if (f[0] < h) {
        project_point_to_segment(S, S + 6, Q, 3, cf, &ct, &cd);
        if (cd < best) {
            best = cd;
            chosen = 1;
        }
    }
    // f also changes sign at a farthest point, so a sign change alone does not settle the
    // interval; the chord distance picks among the candidates. A sample exactly on the foot makes
    // the product zero and is caught by the second test.
    for (int i = 1; i <= 8; i++)
        if (f[i - 1] * f[i] < 0.0 || std::fabs(f[i]) < h) {
            project_point_to_segment(S + 6 * (i - 1), S + 6 * i, Q, 3, cf, &ct, &cd);
            if (cd < best) {
                best = cd;
                chosen = i;
            }
        }
    if (f[8] > -h) {
        project_point_to_segment(S + 6 * 7, S + 6 * 8, Q, 3, cf, &ct, &cd);
        if (cd < best) {
            best = cd;
            chosen = 8;
        }
    }
    if (chosen == 0)
        return -1;

    double A = t[chosen - 1], B = t[chosen];
    double dA = f[chosen - 1], dB = f[chosen];
    // f over the squared derivative is the Newton offset, an estimate of how far the parameter is
    // from the foot. With gA = 0.3 and gB = -0.1 the line through both vanishes at 0.75 of the
    // interval.
    double gA = dA / dot(S + 6 * (chosen - 1) + 3, S + 6 * (chosen - 1) + 3);
    double gB = dB / dot(S + 6 * chosen + 3, S + 6 * chosen + 3);
    double prev[3] = {S[6 * (chosen - 1)], S[6 * (chosen - 1) + 1], S[6 * (chosen - 1) + 2]};
    double ratio = std::fmin(0.95, std::fmax(0.05, gA / (gA - gB)));
    double tt = A + (B - A) * ratio;
    const double full_turn = std::fabs(c->end_angle - c->start_angle - 2 * QX_PI) < 1e-5;
    for (int pass = 0; pass < 50; pass++) {
        double C[6];
        eval_conic_deriv(c, 1, &tt, 0, C);
        const double move[3] = {C[0] - prev[0], C[1] - prev[1], C[2] - prev[2]};
        // Convergence is judged by how far the point moved since the last trial, not by the
        // parameter, so it does not depend on the speed of the parametrisation.
        if (std::sqrt(dot(move, move)) < 0.01 * tol) {
            for (int x = 0; x < 3; x++)
                foot[x] = C[x];
            const double d[3] = {Q[0] - C[0], Q[1] - C[1], Q[2] - C[2]};
            *dist = std::sqrt(dot(d, d));
            *param = tt;
            return 0;
        }
        const double fv = foot_value(Q, C), g = dot(C + 3, C + 3);
        for (int x = 0; x < 3; x++)
            prev[x] = C[x];
        // A sign change between A and the trial puts the foot there, so the trial replaces B.
        // Under entity rules a dA that is not positive does the same, as the foot then lies at or
        // before A.
        const int right = entity_rules ? (dA <= 0.0 || dA * fv < 0.0) : (dA * fv < 0.0);
        if (right) {
            B = tt;
            dB = fv;
            gB = fv / g;
        } else {
            A = tt;
            dA = fv;
            gA = fv / g;
        }
        // The two offsets may be almost equal here, and dividing by their difference would throw
        // the trial far off, so the interval is halved.
        if ((std::fabs(dA) < tol && std::fabs(dB) < tol) || (std::fabs(B - A) < tol && std::fabs(gA - gB) < tol)) {
            tt = 0.5 * (A + B);
        } else {
            ratio = gA / (gA - gB);
            // Other kinds, and hyperbolas after ten passes, may step outside A to B, which is how
            // a foot beyond the sampled range is reached.
            if (c->type == 'h' && pass < 10)
                ratio = std::fmin(0.95, std::fmax(0.05, ratio));
            tt = A + (B - A) * ratio;
        }
        if (entity_rules && c->type == 'e' && (tt < c->start_angle - 3.14 || tt > c->end_angle + 3.14)) {
            // On a full ellipse a runaway trial restarts a quarter turn outside the end whose f is
            // negative.
            if (full_turn) {
                if (dA < 0.0)
                    tt = A - QX_PI / 2;
                else if (dB < 0.0)
                    tt = B + QX_PI / 2;
            } else {
                // Search the whole ellipse about the middle of the arc.
                conic whole = *c;
                // An arc from 0 to 1 has its middle at 0.5 and is searched from about -2.64 to
                // 3.64.
                const double m = 0.5 * (c->start_angle + c->end_angle);
                whole.start_angle = m - QX_PI;
                whole.end_angle = m + QX_PI;
                // The copy spans a full turn, so the nested call takes the other branch and cannot
                // recurse again. The param returned may lie outside the caller's arc.
                return find_conic_section_foot(&whole, Q, tol, entity_rules, foot, param, dist);
            }
        }
    }
    // foot, param and dist are left unwritten on failure.
    return -1;
}

int project_point_to_conic_section_tol(const conic *c, const double Q[3], double tol, double foot[3], double *param,
                                       double *dist)
{
    if (c->type == 'a')
        return project_point_to_arc(c, Q, foot, param, dist);
    // Any kind but an arc goes to the search unchecked, whereas project_point_to_conic_tol refuses
    // unknown kinds.
    return find_conic_section_foot(c, Q, tol, 0, foot, param, dist);
}

int project_point_to_conic_tol(const conic *c, const double Q[3], double tol, double foot[3], double *param,
                               double *dist)
{
    if (c->type == 'a')
        return project_point_to_arc(c, Q, foot, param, dist);
    if (c->type == 'e' || c->type == 'h' || c->type == 'p')
        return find_conic_section_foot(c, Q, tol, 0, foot, param, dist);
    return -1;
}

int project_point_to_curve_tol(void *record, int entity_type, const double X[3], double tol, double foot[3], double *t,
                               double *dist)
{
    if (!record)
        return -1;
    // The type alone decides the cast, so it must match the record. Strings and arcs are projected
    // without tol.
    switch (entity_type) {
    case 2:
        return project_point_to_conic_tol(static_cast<const conic *>(record), X, tol, foot, t, dist);
    case 3:
        return project_point_to_string(static_cast<const string *>(record), X, foot, t, dist);
    case 6:
        return invert_point_on_pcurve(static_cast<pcurve *>(record), X, tol, foot, t, dist);
    default:
        return -1;
    }
}

int project_point_to_generator(const generator *g, const double Q[3], double foot[3], double *param, double *dist)
{
    if (!g || !g->curve)
        return -1;
    switch (g->type) {
    case 2:
        return project_point_to_conic(static_cast<const conic *>(g->curve), Q, foot, param, dist);
    case 3:
        return project_point_to_string(static_cast<const string *>(g->curve), Q, foot, param, dist);
    case 6:
        return project_point_to_pcurve(static_cast<pcurve *>(g->curve), Q, foot, param, dist);
    default:
        return -1;
    }
}

int test_curve_pieces_overlap(const curve_piece *table1, int index1, const curve_piece *table2, int index2)
{
    const curve_piece &a = table1[index1], &b = table2[index2];
    // The sign of (X - O) . n for the four end combinations: one side of
    // both slab planes of the other piece for all four means apart.
    auto all_one_side = [](const curve_piece &p, const curve_piece &q) {
        const double *pts[2] = {p.start, p.end};
        const double *org[2] = {q.start, q.end};
        const double *nrm[2] = {q.start_deriv, q.end_deriv};
        int neg = 0, pos = 0;
        for (int i = 0; i < 2; i++)
            for (int j = 0; j < 2; j++) {
                const double d[3] = {pts[i][0] - org[j][0], pts[i][1] - org[j][1], pts[i][2] - org[j][2]};
                const double v = d[0] * nrm[j][0] + d[1] * nrm[j][1] + d[2] * nrm[j][2];
                // An end lying exactly on a plane counts for neither side, so touching pieces are
                // never reported apart.
                neg += v < 0.0;
                pos += v > 0.0;
            }
        // With q running along x from 0 to 1 and p from 2 to 3, the four values are 2, 1, 3 and 2,
        // all positive, so p is clear of q's slab. Starting p at 0.5 gives 0.5 and -0.5, which
        // rules that out.
        return neg == 4 || pos == 4;
    };
    if (!all_one_side(a, b))
        return 1;
    // Both directions must agree before the pieces count as apart, since one piece can clear the
    // other's slab while its own slab still holds part of the other.
    return all_one_side(b, a) ? 0 : 1;
}
