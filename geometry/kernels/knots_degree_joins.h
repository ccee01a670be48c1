// Knot groups, binomial coefficients, degree elevation of B-splines, and
// joins, re-seams and end points of pcurves.
#ifndef QX_GEOMETRY_KNOTS_DEGREE_JOINS_H
#define QX_GEOMETRY_KNOTS_DEGREE_JOINS_H

struct pcurve;

// Groups of knots: a knot joins the current group when it exceeds the
// value that opened the group by at most tol times the knot range. The
// caller frees both arrays; on an allocation failure "Error in memory
// allocation\n" is written and the outputs are 0 and null.
void get_knot_multiplicities_tol(const double *knots, int count, double tol, int *ngroups, double **values,
                                 int **mults);

// n! / (k! (n - k)!); 1 for k = 0 or k = n (0 over 0 included), 0 for k
// outside 0 .. n.
double binomial_coefficient(int n, int k);

// Raises the degree p of a B-spline by t (Bezier decomposition, elevation
// and knot removal): homogeneous poles (4 doubles each), the full knot
// vector (npoles + p + 1 values). The outputs are new arrays the caller
// frees, sized from the segments written. 0, or -1 when an allocation
// fails or the input is unusable.
int elevate_bspline_degree(int npoles, const double *hpoles, int p, const double *knots, int t, int *new_npoles,
                           double **new_hpoles, int *new_nknots, double **new_knots);

// A new NURBS pcurve: the first curve then the second, each cut to its
// trim, joined where the first ends and the second starts (within 1e-4),
// the joint knot of multiplicity degree. -1 when the degrees differ, the
// ends do not meet or a copy fails.
int join_pcurves(const pcurve *first, const pcurve *second, pcurve **result);

// A new pcurve for a closed pcurve that starts and ends at the point given:
// one period from the point's parameter. -1 when the curve is not closed or
// the point cannot be inverted; 0 with *result null when the final trim
// fails.
int reseam_closed_pcurve(pcurve *pc, const double point[3], pcurve **result);

// set_pcurve_end_pole with the arguments in this order (end 0 the first
// pole, 1 the last).
int set_pcurve_end_point(pcurve *pc, int end, const double point[3]);

#endif
