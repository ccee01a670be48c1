// Knot blocks of stored knot vectors.
#include "brep/prep/knot_blocks.h"

#include "geometry/kernels/knot_multiplicities.h"

#include <cstdlib>

// The multiplicities arrive in two heap arrays that are copied into the vectors and freed here, so
// the caller owns nothing but the result.
knot_blocks get_knot_blocks(const double *knots, int n)
{
    knot_blocks k;
    if (knots == nullptr || n < 1)
        return k;
    int nd = 0;
    double *values = nullptr;
    int *mults = nullptr;
    get_knot_multiplicities(knots, n, &nd, &values, &mults);
    if (nd > 0 && values != nullptr && mults != nullptr) {
        k.value.assign(values, values + nd);
        k.mult.assign(mults, mults + nd);
    }
    std::free(values);
    std::free(mults);
    return k;
}

int count_knot_creases(const knot_blocks &k, int degree)
{
    int n = 0;
    // The end blocks are skipped: multiplicities 4, 1, 3, 4 at degree 3 give one crease. Writing i
    // + 1 < size keeps the unsigned bound from wrapping when there are no blocks.
    for (size_t i = 1; i + 1 < k.value.size(); i++)
        n += k.mult[i] == degree;
    return n;
}
