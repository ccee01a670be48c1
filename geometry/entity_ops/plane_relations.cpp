// Planes through points and control nets; coincidence of planes.
#include "geometry/entity_ops/plane_relations.h"

#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/plane_fitting.h"

#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/shared_types.h"

#include <cmath>

// The normal is u x v, and u is then rebuilt as v x n, so the p1 to p3 direction is kept and u is
// squared up to it. *out is written only on success.
int create_3pt_plane(const double p1[3], const double p2[3], const double p3[3], plane **out)
{
    double u[3], v[3], n[3];
    util_subtract_vectors(p2, p1, u);
    util_subtract_vectors(p3, p1, v);
    if (util_normalise_vector(u) != 0 || util_unit_cross_product(u, v, n, 1e-8) != 0 ||
        util_unit_cross_product(v, n, u, 1e-8) != 0)
        return -1;
    // The offset makes n.x + d zero at p1: with n = (0,0,1) and p1 = (0,0,5), d is -5.
    plane *p = create_plane(2500, n[0], n[1], n[2], -util_dot_vector_point(n, p1), p1, u, v);
    if (!p)
        return -1;
    *out = p;
    return 0;
}

int plane_from_psurface_poles(const psurface *s, plane **out, double tol)
{
    if (!s || !s->rows || s->ncols < 2 || s->nrows < 2)
        return -1;
    if (fit_plane_to_psurface_poles(s, tol, out) == 0)
        return 0;
    const int nc = s->ncols, nr = s->nrows;
    // Poles are read without the surface origin, which cancels in differences; only O needs it
    // added.
    auto pole = [s](int r, int c) { return s->rows[r] + GCO_POLE_SIZE * c; };
    const double *P00 = pole(0, 0);
    double u[3], w[3], n[3];
    util_subtract_vectors(pole(1, nc / 2), P00, u);
    util_subtract_vectors(pole(nr / 2, 1), P00, w);
    if (util_normalise_vector(u) != 0)
        return -1;
    // Nearly parallel directions give no normal, so w is retried towards the last row; on a 4 by 4
    // net the target moves from pole (2,1) to (3,2).
    if (util_unit_cross_product(u, w, n, 1e-6 * tol) != 0) {
        util_subtract_vectors(pole(nr - 1, nc / 2), P00, w);
        if (util_unit_cross_product(u, w, n, 1e-6 * tol) != 0)
            return -1;
    }
    if (util_unit_cross_product(n, u, w, 1e-6 * tol) != 0)
        return -1;
    double O[3];
    for (int x = 0; x < 3; x++)
        O[x] = P00[x] + s->origin[x];
    // The frame came from a few poles, so a single pole farther than tol from the plane rejects
    // the surface.
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++) {
            const double *p = pole(r, c);
            const double d[3] = {p[0] + s->origin[0] - O[0], p[1] + s->origin[1] - O[1], p[2] + s->origin[2] - O[2]};
            if (std::fabs(util_dot_vector_point(d, n)) > tol)
                return -1;
        }
    plane *p = create_plane(2500, n[0], n[1], n[2], -util_dot_vector_point(n, O), O, u, w);
    if (!p)
        return -1;
    *out = p;
    return 0;
}

// Returns 1 for matching frames, 2 for one plane with different frames, 3 for parallel planes set
// apart and 0 otherwise, so nonzero alone does not mean coincident.
int check_planes_coincident(const plane *p, const plane *q, double tol)
{
    if (!p || !q)
        return 0;
    int same = 1;
    for (int x = 0; x < 3; x++)
        if (std::fabs(p->org[x] - q->org[x]) > tol || std::fabs(p->uvec[x] - q->uvec[x]) > tol ||
            std::fabs(p->vvec[x] - q->vvec[x]) > tol)
            same = 0;
    if (same)
        return 1;
    double np[3], nq[3];
    if (util_unit_cross_product(p->uvec, p->vvec, np, tol) != 0 ||
        util_unit_cross_product(q->uvec, q->vvec, nq, tol) != 0)
        return 0;
    // The inner fabs lets opposite normals count as parallel.
    if (std::fabs(1.0 - std::fabs(util_dot_vector_point(np, nq))) > 1e-5)
        return 0;
    double d[3];
    util_subtract_vectors(p->org, q->org, d);
    return (std::fabs(util_dot_vector_point(d, np)) > tol) ? 3 : 2;
}
