// The 3x3 matrix products of the NX stand-in.
#include "platform/nx_ugopen/uf_mtx.h"

#include <cstring>

// Builds the result in a local array before copying it out, so mtx and transpose may be the same
// array. A null pointer leaves the output untouched.
extern "C" void UF_MTX3_transpose(const double mtx[9], double transpose[9])
{
    if (mtx == nullptr || transpose == nullptr)
        return;
    double t[9];
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            t[3 * c + r] = mtx[3 * r + c];
    std::memcpy(transpose, t, sizeof t);
}

// The matrix is stored by rows and multiplies vec as a column; the local result lets vec_product
// be vec itself.
extern "C" void UF_MTX3_vec_multiply(const double vec[3], const double mtx[9], double vec_product[3])
{
    if (vec == nullptr || mtx == nullptr || vec_product == nullptr)
        return;
    double p[3];
    for (int r = 0; r < 3; r++)
        p[r] = mtx[3 * r] * vec[0] + mtx[3 * r + 1] * vec[1] + mtx[3 * r + 2] * vec[2];
    std::memcpy(vec_product, p, sizeof p);
}
