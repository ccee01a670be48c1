// A grid of polynomial patches (CATIA V4 polynomial surfaces) turned into
// one B-spline surface whose knot multiplicities follow the continuity
// found across the patch joints: joints smooth within a tolerance get
// knots of lower multiplicity and the surface fewer poles.
//
// Patch grid: nu x nv patches; each coordinate has its own array of
// nu nv blocks, u fastest (block iu + nu iv); a block holds the power
// coefficients of u^r v^m at m (degu + 1) + r, over the patch's unit
// square. Patch units: patch number plus the local parameter. Knot vectors
// in the stored form (npoles + degree - 1 values).
#ifndef QX_GEOMETRY_PATCH_CONTINUITY_H
#define QX_GEOMETRY_PATCH_CONTINUITY_H

// The whole conversion: continuity and knots in u and v, then the poles by
// collocation patch by patch, poles shared by neighbouring patches
// averaged. origin = the first pole; *poles (npoles_u x npoles_v x 3,
// v-major, relative to the origin), *knots_u and *knots_v are new arrays
// the caller frees. 0, or -1 (nothing returned) for a grid out of range
// (degrees 1 .. 49, at most 32767 poles a direction, at most 4 million
// samples over the grid), a singular collocation or an undefined pole,
// each with its message.
int convert_patches_to_bspline(int nu, int nv, int degu, int degv, const double *X, const double *Y, const double *Z,
                               double origin[3], double tol, int *npoles_u, int *npoles_v, double **poles,
                               double **knots_u, double **knots_v);

// The iso-curve coefficient rows for the continuity analysis of one
// direction: direction 1 cuts every v patch at v = k / degv (and the last
// one also at 1), giving nv degv + 1 rows of nu (degu + 1) u coefficients
// per coordinate; direction 2 the same with u and v exchanged. The rows
// arrays need room for that many doubles.
void sample_patch_rows(int direction, int nu, int nv, int ncoef_u, int ncoef_v, const double *X, const double *Y,
                       const double *Z, double *rows_x, double *rows_y, double *rows_z, int *nrows);

// Per joint the speed ratio of the patches (so that tangents meet
// smoothly in knot space), the breakpoints s (npatches + 1, s0 = 0, s1 = 1)
// and the continuity order (npatches - 1 values, 0 .. degree - 1) that the
// rows hold within tol. A ratio that would turn the parameter back (a cusp)
// fails the joint. Returns 0.
int analyse_patch_continuity(int nrows, int npatches, int degree, const double *rows_x, const double *rows_y,
                             const double *rows_z, double tol, double *breakpoints, int *orders);

// Knots: degree zeros, each inner breakpoint degree - order times, degree
// copies of the last (at most degree (npatches + 1) values). Samples,
// degree + 1 a patch: patch 0 at k / degree, later patches at 0.1 / degree,
// then k / degree, then 1; in patch units and in knot units.
void build_continuity_knots(int npatches, int degree, const int *orders, const double *breakpoints, double *knots,
                            int *nknots, double *samples_patch, double *samples_knot);

// The patch surface at every pair of samples (u fastest): 3 doubles each.
void eval_power_patches(int nu, int nv, int ncoef_u, int ncoef_v, const double *u_samples, const double *v_samples,
                        const double *X, const double *Y, const double *Z, double *points);

// Per patch the inverse of the collocation matrix of its degree + 1
// samples ((degree + 1)^2 doubles), the weights of its local poles (the
// matrix's column sums) and the index of its first pole. 0, or -1 after
// "Warning: continuity calculation matrix inversion failed\n" and
// "Continuity optimisation downgraded for this data\n" when a matrix is
// singular or a sample lies off the knots.
int invert_patch_collocation(int npatches, int degree, int nknots, const double *knots, const double *samples_knot,
                             double *inverses, double *weights, int *first);

// Local poles of every patch from its samples, shared poles averaged by
// their weights. _u: points holds nrows rows of npatches n samples and
// becomes nrows rows of npoles poles (packed); _v: points holds npatches n
// rows of ncols points and becomes npoles rows of ncols. 0, or -1 after
// "Pole not defined %d\n" (info level in u, error level in v) for a pole
// no patch defines.
int average_patch_poles_u(int npatches, int n, const double *inverses, const double *weights, const int *first,
                          int nrows, int npoles, double *points);
int average_patch_poles_v(int npatches, int n, const double *inverses, const double *weights, const int *first,
                          int ncols, int npoles, double *points);

#endif
