// Straight pcurves as lines.
#include "geometry/entity_ops/line_pcurves.h"

#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/vector_matrix.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/shared_types.h"

int simplify_string_to_line(const pcurve *pc, double tol, string **out)
{
    if (!pc || !pc->points || pc->npoints < 2)
        return -1;
    const int n = pc->npoints;
    const double *o = pc->origin;
    // Poles are stored relative to the pcurve's origin, GCO_POLE_SIZE doubles apart, so the origin
    // is added before distances are measured.
    const double *F = pc->points, *L = pc->points + GCO_POLE_SIZE * (n - 1);
    const double A[3] = {F[0] + o[0], F[1] + o[1], F[2] + o[2]};
    const double B[3] = {L[0] + o[0], L[1] + o[1], L[2] + o[2]};
    // A chord of no length has no line to hold the poles.
    double len;
    util_point_distance(A, B, &len);
    // Written as a negated comparison, the test also refuses a length that is not a number.
    if (!(len > 1e-10))
        return -1;
    for (int i = 1; i < n - 1; i++) {
        const double *P = pc->points + GCO_POLE_SIZE * i;
        const double Q[3] = {P[0] + o[0], P[1] + o[1], P[2] + o[2]};
        double foot[3], t, d;
        util_project_point_to_line(A, B, Q, 3, foot, &t, &d);
        // Distance alone would accept a curve that overshoots its ends: on a chord from x = 0 to x
        // = 10, a pole at x = 12 has d = 0 but t = 1.2, and is refused.
        if (d > tol || t < 0.0 || t > 1.0)
            return -1;
    }
    double ends[6];
    if (get_pcurve_end_points(pc, ends) != 0)
        return -1;
    string *s = create_string(303, ends, 304);
    if (!s)
        return -1;
    *out = s;
    return 0;
}

void project_point_to_line_dir(const double *L, const double *d, const double *P, int n, double *foot, double *t,
                               double *dist)
{
    // The unused coordinates stay zero, so two-coordinate input can go through the three-element
    // arrays. Copying back n values keeps a two-element foot from being overrun.
    double A[3] = {0.0, 0.0, 0.0}, B[3] = {0.0, 0.0, 0.0}, Q[3] = {0.0, 0.0, 0.0};
    double F[3] = {0.0, 0.0, 0.0};
    for (int x = 0; x < n && x < 3; x++) {
        A[x] = L[x];
        B[x] = L[x] + d[x];
        Q[x] = P[x];
    }
    util_project_point_to_line(A, B, Q, n, F, t, dist);
    for (int x = 0; x < n && x < 3; x++)
        foot[x] = F[x];
}

void util_cross_vectors2(const double a[3], const double b[3], double out[3])
{
    util_cross_vectors(a, b, out);
}
