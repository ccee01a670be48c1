// The distinct values of a stored knot vector (the break points of a
// pcurve's or psurface's spans).
#ifndef QX_GCO_DISTINCT_KNOTS_H
#define QX_GCO_DISTINCT_KNOTS_H

// A new heap array starting with knots[0], then every knot from index
// degree to n - degree that exceeds the last kept value by more than 1e-7
// of the knot range; *count is its length. The caller frees the array.
// Returns 0, or -1 (nothing stored) for fewer than two knots, a degree
// that leaves no index, or a failed allocation.
int get_distinct_knots(const double *knots, int n, int degree, int *count, double **distinct);

#endif
