// Distinct values of a knot vector with their multiplicities.
#ifndef QX_GEOMETRY_KNOT_MULTIPLICITIES_H
#define QX_GEOMETRY_KNOT_MULTIPLICITIES_H

// A knot starts a new value when it exceeds the first knot of the current
// cluster by more than 1e-7 of the knot range, else it adds to that
// value's multiplicity. The caller frees both arrays. On an allocation
// failure "Error in memory allocation\n" is written and the outputs are a
// count of 0 and null arrays.
void get_knot_multiplicities(const double *knots, int n, int *ndistinct, double **values, int **mults);

#endif
