// Continuity fitting of polynomial segments and patches: the knot vector
// whose multiplicities follow the continuity found at each joint, with the
// sample parameters of every segment, and the inverted collocation
// matrices that turn samples of a segment into its local poles.
#ifndef QX_GEOMETRY_CONTINUITY_FIT_H
#define QX_GEOMETRY_CONTINUITY_FIT_H

// Knots (store form) from the breakpoints s (npatches + 1 values) and the
// continuity order of each interior joint (npatches - 1 values, 0 to
// degree - 1): degree zeros, s[j + 1] repeated degree - order[j] times per
// joint, degree copies of s[npatches]; *nknots their count (the poles are
// nknots - degree + 1). knots holds at least degree * (npatches + 1)
// values. Samples, degree + 1 per patch: patch 0 at k / degree, later
// patches at 0.1 / degree, then k / degree for k = 1 .. degree; given in
// patch units (patch number + local parameter) and in knot units.
void build_continuity_knots(int npatches, int degree, const int *orders, const double *breakpoints,
                            double *knots, int *nknots, double *samples_patch, double *samples_knot);

// Per patch, the (degree + 1) x (degree + 1) matrix of the basis values at
// its samples (knot units), shifted by each sample's first pole, inverted:
// inverses (npatches x (degree + 1)^2), the weight of each local pole (the
// column sums, npatches x (degree + 1)) and the first pole index of each
// patch. 0, or -1 after the two warning lines when a matrix is singular or
// a basis cannot be evaluated.
int invert_patch_collocation(int npatches, int degree, int nknots, const double *knots,
                             const double *samples_knot, double *inverses, double *weights, int *first_pole);

// One B-spline surface from nu x nv power-form patches of degrees degu and
// degv (X, Y, Z: block iu + nu iv per patch, the coefficient of u^r v^m at
// m (degu + 1) + r), its knot multiplicities lowered across joints that are
// smooth within tol: *npoles_u x *npoles_v poles (x, y, z each, v-major,
// relative to origin, the first pole), the knots of both directions.
// poles holds (degu nu + 1)(degv nv + 1) x 3 values, knots_u degu (nu + 1)
// and knots_v degv (nv + 1). 0, or -1 (the caller joins the patches
// itself) when a collocation matrix is singular or a pole undefined.
int convert_patches_to_bspline(int nu, int nv, int degu, int degv, const double *X, const double *Y,
                               const double *Z, double origin[3], double tol, int *npoles_u, int *npoles_v,
                               double *poles, double *knots_u, double *knots_v);

#endif
