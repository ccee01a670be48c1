// Matrices compared element by element, as the orthogonality checks of
// placements need.
#include "geometry/kernels/matrix_tolerance.h"

#include <cmath>

int util_matrix3_equal_tol(const double A[9], const double B[9], double tol)
{
    for (int i = 0; i < 9; i++)
        if (!(std::fabs(A[i] - B[i]) <= tol))
            return 0;
    return 1;
}
