// Shared steps of the vertex fixes.
#include "brep/fix_passes/vertex_fix_geometry.h"

#include "frame/log/translator_options.h"
#include "gco/records/record_vectors.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/curve_line_intersection.h"

#include <cmath>

// The units factor acts as millimetres per model unit: with a factor of 10, 5 mm becomes 0.5.
double vfix_mm(double mm)
{
    return mm / effective_units_factor(translator_options.units_factor);
}

// An area is divided by the factor twice, so 50 square millimetres at a factor of 10 becomes 0.5.
double vfix_mm2(double mm2)
{
    const double u = effective_units_factor(translator_options.units_factor);
    return mm2 / (u * u);
}

// The pointer leads into the stored record itself, so writing through it moves the vertex.
double *vfix_vertex_org(gco_data *entries, int num_ents, int id)
{
    if (vfix_entity_type(entries, num_ents, id) != VERTEX)
        return nullptr;
    return static_cast<vertex *>(entries[id].entity)->org;
}

int vfix_entity_type(const gco_data *entries, int num_ents, int id)
{
    if (id < 0 || id >= num_ents || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

bool vfix_finite3(const double v[3])
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The result is squared; compare it with a squared tolerance or take the root first.
double vfix_dist2(const double a[3], const double b[3])
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

// Besides a failed projection, a non-finite number in the nine outputs or in uv counts as failure.
// The outputs may already be overwritten when -1 comes back, so use them only after 0.
int vfix_foot(gco_data *entries, int s, const double P[3], double tol, int use_start, int wrap, double out9[9],
              double uv[2])
{
    if (s < 0 || project_point_to_gco_surface(P, entries, s, tol, use_start, wrap, out9, uv) != 0)
        return -1;
    for (int k = 0; k < 9; k++)
        if (!std::isfinite(out9[k]))
            return -1;
    return std::isfinite(uv[0]) && std::isfinite(uv[1]) ? 0 : -1;
}

// With fresh false, the projection is asked to start from the uv passed in, so the caller must
// fill uv beforehand; with fresh true it is only an output.
int vfix_foot_normal(gco_data *entries, int s, const double P[3], double tol, bool fresh, double F[3], double N[3],
                     double uv[2])
{
    double out[9];
    if (vfix_foot(entries, s, P, tol, fresh ? 0 : 1, fresh ? 1 : 0, out, uv) != 0)
        return -1;
    // The foot point fills out[0..2] and the two vectors after it span the tangent plane. Where
    // they are parallel or one vanishes, as at a pole, there is no normal and the call fails with
    // F untouched.
    if (util_unit_cross_product(out + 3, out + 6, N, 1e-9) != 0 || !vfix_finite3(N))
        return -1;
    for (int k = 0; k < 3; k++)
        F[k] = out[k];
    return 0;
}

int vfix_curve_foot_tangent(gco_data *entries, int curve, const double P[3], double tol, double C[3], double D[3],
                            double *t)
{
    double foot[3], dist = 0, out[6];
    if (project_point_to_gco_curve_tol(entries, curve, P, tol, foot, t, &dist) != 0 || !std::isfinite(*t))
        return -1;
    // The point is evaluated again at the foot's parameter so that C and D belong to the same t. D
    // keeps the derivative's own length and is not a unit vector.
    if (eval_gco_curve_deriv(entries, curve, 1, t, 0, out) != 0)
        return -1;
    for (int k = 0; k < 3; k++) {
        C[k] = out[k];
        D[k] = out[3 + k];
    }
    return vfix_finite3(C) && vfix_finite3(D) ? 0 : -1;
}

bool vfix_debug()
{
    return translator_options.fix_solid_debug != 0;
}
