// Distinct knots and multiplicities of the uniform knot vector of the
// B-spline and Bezier forms.
#ifndef QX_BREP_UNIFORM_KNOT_MULTS_H
#define QX_BREP_UNIFORM_KNOT_MULTS_H

// Values 0, 1, ..., npoints - degree (ndistinct = npoints - degree + 1),
// multiplicity degree at both ends and 1 inside, in new arrays the caller
// frees. A count of 0 and null arrays when npoints <= degree or the
// allocation fails.
void make_uniform_knot_mults(int degree, int npoints, int *ndistinct, double **values, int **mults);

#endif
