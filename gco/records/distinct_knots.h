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

// The grouping under every list of distinct knots: knots[0] opens the
// first group, then each of knots[first .. last] joins the current group
// when it exceeds the value that opened it by at most tol (a model
// distance), else opens the next. values[g] receives the opening values
// and, when mults is not null, mults[g] the sizes. Returns the number of
// groups (at most last - first + 2).
int group_knots(const double *knots, int first, int last, double tol, double *values, int *mults);

// The stored uniform knot vector of count values for the degree (at least 1):
// degree zeros, then 1, 2, ..., and the last value repeated to fill.
void make_uniform_knots(int degree, int count, double *knots);

#endif
