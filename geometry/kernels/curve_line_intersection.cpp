// Tolerance projection onto curve entries and line-curve intersection by
// alternating projection: the foot on the curve gives a tangent line, and
// where that crosses the given line is the next estimate (Newton's method
// on the curve's parameter, with the line kept exact).
#include "geometry/kernels/curve_line_intersection.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/conic_projection.h"

#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>

int project_point_to_gco_curve_tol(gco_data *entries, int id, const double P[3], double tol, double foot[3], double *t,
                                   double *dist)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    const int type = entries[id].header->entity_type;
    if (type != CONIC && type != STRING && type != PCURVE)
        return -1;
    return project_point_to_curve_tol(entries[id].entity, type, P, tol, foot, t, dist);
}

int intersect_line_and_gco_curve(void *curve, int type, const double L0[3], const double D[3], double X[3], double tol,
                                 double *t)
{
    if (!curve || (type != CONIC && type != STRING && type != PCURVE))
        return -1;
    // A one-entry store on the stack lets the entry evaluators serve the
    // bare record; nothing is copied and nothing is released.
    entity_header header{};
    header.entity_type = (uint8_t)type;
    gco_data entry{};
    entry.header = &header;
    entry.entity = curve;

    const double dd = util_dot_vector_point(D, D);
    for (int pass = 0; pass < 10; pass++) {
        double foot[3], dist, C[6];
        if (project_point_to_curve_tol(curve, type, X, 0.1 * tol, foot, t, &dist) != 0 ||
            eval_gco_curve_deriv(&entry, 0, 1, t, 0, C) != 0)
            return -1;
        double e = 0.0;
        if (pass == 0) {
            // Later estimates are built on the line; the start point may not be.
            double s = (X[0] - L0[0]) * D[0] + (X[1] - L0[1]) * D[1] + (X[2] - L0[2]) * D[2];
            if (dd > 1e-7)
                s /= dd;
            for (int i = 0; i < 3; i++) {
                const double d = X[i] - L0[i] - s * D[i];
                e += d * d;
            }
        }
        for (int i = 0; i < 3; i++)
            e += (C[i] - X[i]) * (C[i] - X[i]);
        if (e < tol * tol)
            return 0;
        double T[3] = {C[3], C[4], C[5]};
        const double len = util_vector_norm(T);
        if (!(len > 0.0) || std::fabs(std::fabs(util_dot_vector_point(T, D)) / len - 1.0) <= 1e-5)
            return -1;
        for (int i = 0; i < 3; i++)
            T[i] /= len;
        double s1, s2;
        if (util_intersect_lines_3d(L0, D, C, T, &s1, &s2, X) != 1)
            return -1;
    }
    return -1;
}
