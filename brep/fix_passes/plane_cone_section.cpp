// The plane section of a right circular cylinder or cone.
#include "brep/fix_passes/plane_cone_section.h"

#include "brep/check/surface_simplification.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstring>

// Cuts a circular cylinder or cone with a plane by closed formulas, and reads such a cylinder or
// cone out of a surface of revolution. The section routine builds a frame from the axis and the
// plane normal, turns it to agree with a reference frame, and uses D to decide whether there is an
// ellipse before it works out centre and radii. srev_cone_of can supply the axis data, but its
// axis must be normalised before it goes into the section.
int plane_cone_section(const double P0[3], const double n_in[3], const double C0[3], const double A[3], double r,
                       double b, const double Xr[3], const double Yr[3], const double Nr[3], const double vvec[3],
                       double tol, cone_section *out)
{
    double n[3] = {n_in[0], n_in[1], n_in[2]};
    if (dot(n, Nr) < 0.0)
        n[0] = -n[0], n[1] = -n[1], n[2] = -n[2];
    if (b != 0.0 && dot(A, Nr) < 0.0)
        b = -b;
    if (!(std::fabs(std::cos(b)) > 1e-12))
        return -1;
    double q[3], a = 0.0;
    util_cross_product(A, n, q);
    // With the axis along the normal the cross product gives no usable direction. The section is
    // then a circle, a stays 0 and q may be any direction in the plane: A x Xr, or vvec when that
    // fails.
    if (util_vector_norm(q) < 5e-8) {
        if (util_unit_cross_product(A, Xr, q, tol) != 0) {
            std::memcpy(q, vvec, sizeof q);
            if (util_normalise_vector(q) != 0)
                return -1;
        }
    } else {
        if (util_normalise_vector(q) != 0)
            return -1;
        double c = dot(n, A);
        c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
        a = std::acos(c);
    }
    const double o = dot(q, Yr);
    if (o < 0.0)
        q[0] = -q[0], q[1] = -q[1], q[2] = -q[2];
    double w[3], X[3], Y[3];
    if (util_unit_cross_product(q, A, w, tol) != 0 || util_unit_cross_product(q, n, X, tol) != 0 ||
        util_unit_cross_product(n, X, Y, tol) != 0)
        return -1;
    // Turning q towards Yr also reverses w, so the sign of n . w carries that turn over to the
    // tilt angle.
    const double t = dot(n, w) < 0.0 ? -a : a;
    const double c = std::cos(t), s = std::sin(t), k = std::tan(b);
    const double D = c * c - (s * k) * (s * k);
    std::memcpy(out->X, X, sizeof X);
    std::memcpy(out->Y, Y, sizeof Y);
    std::memcpy(out->n, n, sizeof n);
    out->o = o;
    out->D = D;
    // Tested before the sign of D, so a slightly negative D also counts as degenerate. A cylinder
    // cut along its axis has c = 0 and k = 0, hence D = 0.
    if (std::fabs(D) < 1e-6)
        return 1;
    if (D < 0.0)
        return 2;
    const double u = (P0[0] - C0[0]) * n[0] + (P0[1] - C0[1]) * n[1] + (P0[2] - C0[2]) * n[2];
    // For a cylinder k = 0, so E = r and G = r * r: with r = 1 and a tilt of 60 degrees D = 0.25,
    // minor = 1 and major = 2.
    const double E = c * u * k + r, F = (E * k + c * u) * s;
    const double G = E * E - (s * u) * (s * u) + F * F / D;
    if (!(G >= 0.0) || !std::isfinite(G))
        return -1;
    out->major = std::sqrt(G / D);
    out->minor = std::sqrt(G);
    for (int i = 0; i < 3; i++)
        out->centre[i] = C0[i] + u * n[i] - (F / D) * X[i];
    if (!std::isfinite(out->major) || !std::isfinite(out->minor) || !std::isfinite(out->centre[0]) ||
        !std::isfinite(out->centre[1]) || !std::isfinite(out->centre[2]))
        return -1;
    return 0;
}

int srev_cone_of(const srevolution *sr, double C0[3], double A[3], double *r, double *b)
{
    if (!sr || !sr->generator || sr->generator->type != STRING)
        return -1;
    void *simple = nullptr;
    int kind = 0, sense = 0;
    // The generator's ends within 5e-5 mm (in model units) of one radius
    // make a cylinder.
    if (simplify_srevolution(sr, vfix_mm(5e-5), &simple, &kind, &sense) != 0 || !simple)
        return -1;
    int result = 0;
    if (kind == 32) {
        cone *k = static_cast<cone *>(simple);
        // The simplified record is released here, so its values are copied out first.
        std::memcpy(C0, k->centre_point, 3 * sizeof(double));
        std::memcpy(A, k->centre_vector, 3 * sizeof(double));
        *r = k->radius;
        *b = k->cone_angle;
        free_cone(&k);
    } else if (kind == 31) {
        cylinder *k = static_cast<cylinder *>(simple);
        std::memcpy(C0, k->centre_point, 3 * sizeof(double));
        std::memcpy(A, k->centre_vector, 3 * sizeof(double));
        *r = k->radius;
        *b = 0.0;
        free_cylinder(&k);
    } else {
        // A straight generator gives no sphere or torus; anything else is
        // not a cylinder to read.
        if (kind == 33) {
            sphere *k = static_cast<sphere *>(simple);
            free_sphere(&k);
        } else if (kind == 34) {
            torus *k = static_cast<torus *>(simple);
            free_torus(&k);
        }
        result = -1;
    }
    return result;
}
