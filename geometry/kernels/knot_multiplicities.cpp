// Distinct knot values and multiplicities.
#include "geometry/kernels/knot_multiplicities.h"

#include "geometry/kernels/knots_degree_joins.h"

void get_knot_multiplicities(const double *knots, int n, int *ndistinct, double **values, int **mults)
{
    // Knots within 1e-7 of the range of the first of their cluster are one.
    get_knot_multiplicities_tol(knots, n, 1e-7, ndistinct, values, mults);
}
