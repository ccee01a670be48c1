// The 4x3 primitive transforms applied to points and directions, their
// determinant, and the placement plane of plane-based primitives made and
// transformed.
#include "catia4_read/csg/placement_plane.h"

#include "frame/log/run_log.h"
#include "gco/records/record_vectors.h"

// Every transform here is laid out by columns: t[0..2], t[3..5] and t[6..8] are the axis images,
// t[9..11] the translation. With x going to (0, 1, 0), y to (-1, 0, 0), z kept and translation
// (10, 0, 0), the point (1, 2, 3) lands on (8, 1, 3).
void place_point_4x3(const double t[12], const double p[3], double out[3])
{
    // The result is built aside so that out may be the same array as the input.
    double r[3];
    for (int k = 0; k < 3; ++k)
        r[k] = p[0] * t[k] + p[1] * t[3 + k] + p[2] * t[6 + k] + t[9 + k];
    for (int k = 0; k < 3; ++k)
        out[k] = r[k];
}

// The translation is left out, and the length is not restored: a scaling transform scales the
// direction too.
void place_direction_4x3(const double t[12], const double d[3], double out[3])
{
    double r[3];
    for (int k = 0; k < 3; ++k)
        r[k] = d[0] * t[k] + d[1] * t[3 + k] + d[2] * t[6 + k];
    for (int k = 0; k < 3; ++k)
        out[k] = r[k];
}

double transform_4x3_determinant(const double t[12])
{
    return t[0] * (t[4] * t[8] - t[5] * t[7]) - t[3] * (t[1] * t[8] - t[2] * t[7]) + t[6] * (t[1] * t[5] - t[2] * t[4]);
}

int make_placement_plane(const double b[9], double plane[12])
{
    // The block runs by coordinate, so each vector is picked with a stride of three.
    double o[3] = {b[0], b[3], b[6]}, u[3] = {b[1], b[4], b[7]}, v[3] = {b[2], b[5], b[8]}, n[3];
    util_cross_product(u, v, n);
    const double uu = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
    const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    // Tested before normalising, since the results of the normalisations below are not checked.
    // The test on nn also catches a zero second direction and one parallel to the first.
    if (uu < 1e-5 || nn < 1e-5) {
        progress_info("Degenerate plane defined\n");
        return -1;
    }
    util_normalise_vector(u);
    util_normalise_vector(n);
    double w[3];
    // The second direction only fixes the side: u = (2, 0, 0) and v = (1, 1, 0) give the axes (1,
    // 0, 0) and (0, 1, 0).
    util_cross_product(n, u, w);
    for (int k = 0; k < 3; ++k) {
        plane[k] = o[k];
        plane[3 + k] = u[k];
        plane[6 + k] = w[k];
        plane[9 + k] = n[k];
    }
    return 0;
}

int transform_placement_plane(const double t[12], const double plane[12], double out[12])
{
    double o[3], u[3], v[3], n[3];
    place_point_4x3(t, plane, o);
    place_direction_4x3(t, plane + 3, u);
    place_direction_4x3(t, plane + 6, v);
    util_normalise_vector(u);  // a failed normalisation leaves the axis as placed
    util_normalise_vector(v);
    // The normal is rebuilt from the placed axes, not transformed, so the frame stays right-handed
    // under a mirror: flipping z leaves the x and y axes and the normal (0, 0, 1) unchanged.
    if (util_unit_cross_product(u, v, n, 1e-6) != 0) {
        progress_error("Error: in evaluation of transformed plane normal vector\n");
        return -1;
    }
    for (int k = 0; k < 3; ++k) {
        out[k] = o[k];
        out[3 + k] = u[k];
        out[6 + k] = v[k];
        out[9 + k] = n[k];
    }
    return 0;
}
