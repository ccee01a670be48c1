// Orthonormal placement from the x and z columns of a matrix.
#include "gco/records/orthonormalise_matrix.h"

#include "gco/records/record_vectors.h"

int orthonormalise_matrix(double M[9])
{
    const double tol = 1e-9;
    double x[3] = {M[0], M[3], M[6]};
    double z[3] = {M[2], M[5], M[8]};
    double y[3];
    if (util_unit_cross_product(z, x, y, tol) != 0)
        return -1;
    if (util_unit_cross_product(y, z, x, tol) != 0)
        return -1;
    if (util_unit_cross_product(x, y, z, tol) != 0)
        return -1;
    // Adding 0.0 turns the -0 of a cross product into 0, so printed and
    // dumped placements do not show "-0.000".
    for (int r = 0; r < 3; r++) {
        M[3 * r + 0] = x[r] + 0.0;
        M[3 * r + 1] = y[r] + 0.0;
        M[3 * r + 2] = z[r] + 0.0;
    }
    return 0;
}
