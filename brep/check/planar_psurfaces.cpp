// Bilinear psurfaces recognised as planes. The frame follows the net's own
// u x v orientation, so that a face on the plane keeps its sense.
#include <cmath>
#include <initializer_list>

#include "brep/check/planar_psurfaces.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/shared_types.h"
#include "geometry/entity_ops/plane_relations.h"
#include "geometry/entity_ops/vector_matrix.h"

namespace {

// Turns a 2 x 2 net of degree one into a PLANE: it takes the four edges, counts the collapsed ones
// and builds a right-handed frame from those that remain, while larger nets go to
// plane_from_psurface_poles. Squared lengths serve the collapse count, but an exact zero test
// picks the branch that builds the frame. *out stays null unless a plane was made.
double length_squared(const double v[3])
{
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
}

bool zero_vector(const double v[3])
{
    return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0;
}

}  // namespace

int convert_psurface_to_plane(const psurface *s, plane **out, double tol)
{
    *out = nullptr;
    if (!s || !s->rows || !s->rows[0] || s->ncols < 1 || s->nrows < 1)
        return -1;
    // A larger net is a plane when all its poles lie within tol of one.
    if (s->degree_u > 1 || s->degree_v > 1 || s->ncols > 2 || s->nrows > 2)
        return plane_from_psurface_poles(s, out, tol);
    if (s->ncols != 2 || s->nrows != 2)
        return -1;
    const double *p00 = s->rows[0], *p01 = s->rows[0] + GCO_POLE_SIZE;
    const double *p10 = s->rows[1], *p11 = s->rows[1] + GCO_POLE_SIZE;
    double a[3], b[3], c[3], d[3], diagonal[3], origin[3];
    for (int k = 0; k < 3; k++) {
        a[k] = p01[k] - p00[k];
        b[k] = p11[k] - p10[k];
        c[k] = p10[k] - p00[k];
        d[k] = p11[k] - p01[k];
        diagonal[k] = p11[k] - p00[k];
        // Poles are stored relative to s->origin: the edge differences cancel it, a point on the
        // plane must add it.
        origin[k] = s->origin[k] + p00[k];
    }
    int collapsed = 0;
    // Compared squared, so an edge shorter than about 0.316 tol counts as collapsed.
    for (const double *e : {a, b, c, d})
        if (length_squared(e) < 0.1 * tol * tol)
            collapsed++;
    if (collapsed >= 2)
        return -1;
    double n[3], u[3], v[3];
    if (zero_vector(a)) {
        // With a gone, c serves as v and u = c x n. Corners (0,0,0) twice, (0,1,0) and (1,1,0)
        // give b = (1,0,0), n = (0,0,1), u = (1,0,0).
        if (util_unit_cross_product(b, c, n, tol) != 0 || util_unit_cross_product(c, n, u, tol) != 0)
            return -1;
        for (int k = 0; k < 3; k++)
            v[k] = c[k];
    } else if (zero_vector(c)) {
        if (util_unit_cross_product(a, d, n, tol) != 0 || util_unit_cross_product(n, a, v, tol) != 0)
            return -1;
        for (int k = 0; k < 3; k++)
            u[k] = a[k];
    } else {
        // The diagonal's component along n is the height of the fourth corner over the plane of
        // the other three; with b or d zero that corner coincides with one of them, so no test is
        // needed.
        if (util_unit_cross_product(a, c, n, tol) != 0)
            return -1;
        // A twisted net is no plane.
        if (!zero_vector(b) && !zero_vector(d) &&
            std::fabs(diagonal[0] * n[0] + diagonal[1] * n[1] + diagonal[2] * n[2]) > tol)
            return -1;
        if (util_unit_cross_product(n, a, v, tol) != 0)
            return -1;
        for (int k = 0; k < 3; k++)
            u[k] = a[k];
    }
    // Chosen so that n . p + dist = 0 for a point p on the plane.
    const double dist = -(n[0] * origin[0] + n[1] * origin[1] + n[2] * origin[2]);
    *out = create_plane(2500, n[0], n[1], n[2], dist, origin, u, v);
    return *out ? 0 : -1;
}
