// Vector operations of record construction; see record_vectors.h.
#include "gco/records/record_vectors.h"
#include "platform/os/vec3.h"

#include <cmath>

// Small vector helpers for building records, in which the two that produce unit vectors check
// lengths before they divide and report a degenerate input with -1.
int util_normalise_vector(double v[3])
{
    double sq = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (sq < 1e-10)
        return -1;
    double len = std::sqrt(sq);
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
    return 0;
}

int util_unit_cross_product(const double a[3], const double b[3], double out[3], double tol)
{
    double la = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    double lb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
    if (la < tol * tol || lb < tol * tol)
        return -1;
    // The product goes into a local first, so out may be a or b and stays unwritten on failure.
    double c[3];
    util_cross_product(a, b, c);
    double lc = util_vector_norm(c);
    // Dividing by both lengths leaves the sine, so the parallel test does not depend on how long
    // the inputs are.
    if (lc / (std::sqrt(la) * std::sqrt(lb)) < tol)
        return -1;
    out[0] = c[0] / lc;
    out[1] = c[1] / lc;
    out[2] = c[2] / lc;
    return 0;
}

void util_cross_product(const double a[3], const double b[3], double out[3])
{
    cross(a, b, out);
}

double util_vector_norm(const double v[3])
{
    return norm(v);
}
