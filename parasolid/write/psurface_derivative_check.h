// The diagnostic report on one psurface: its knot vectors, its Bezier patch
// structure with the point and first and second derivatives at the corners
// of every patch, patch sizes, boundary edges whose ends meet, and jumps of
// the derivatives, the radius of curvature or the twist across patch
// boundaries.
#ifndef QX_PARASOLID_WRITE_PSURFACE_DERIVATIVE_CHECK_H
#define QX_PARASOLID_WRITE_PSURFACE_DERIVATIVE_CHECK_H

struct psurface;

// Corner record of a patch: 18 doubles per corner, point, du, d2u, dv, d2v,
// dudv; corner 0 (u low, v low), 1 (u high, v low), 2 (u low, v high), 3
// (u high, v high).
enum { PATCH_CORNER_DOUBLES = 18, PATCH_RECORD_DOUBLES = 4 * PATCH_CORNER_DOUBLES };

// The report into the progress file (INFO lines) with tolerance (model
// units) for closure, degeneracy, derivative equality and patch sizes.
// Returns 0; the surface's geometry is only read (the closure and
// degeneracy answers are kept in its cache as those checks keep them).
int check_psurface_derivatives(psurface *s, double tolerance);

// Corner records of every patch, patch (i, j) at out + (i u_patches + j)
// PATCH_RECORD_DOUBLES, i the v interval and j the u interval. net: nrows
// rows of ncols homogeneous poles (4 doubles). full_u: the knot vector with
// its end values repeated once more (ncols + degree_u + 1 values), u_mults
// the multiplicities of its distinct values (u_patches + 1 of them); v
// likewise. Each corner is evaluated on its own patch's spans, so the high
// ends are that patch's one-sided limits. order is at most 2. 0, or -1 when
// the multiplicities run beyond the poles.
int calc_psurface_patch_corner_derivs(const double *net, int ncols, int nrows, int degree_u, int degree_v,
                                      const double *full_u, int u_patches, const int *u_mults, const double *full_v,
                                      int v_patches, const int *v_mults, int rational, int order, double *out);

// Homogeneous derivatives S(k, l), k + l <= order, at one (u, v) from the
// spans' basis tables (rows of degree + 1 values per derivative order, as
// eval_bspline_basis_derivs fills them) and the net: out[((k (order + 1) +
// l) 4 + c] for the 4 coordinates; entries with k + l > order are 0.
void calc_surface_derivs_homogeneous(const double *net, int ncols, int degree_u, int degree_v, int u_span, int v_span,
                                     const double *basis_u, const double *basis_v, int order, double *out);

// The derivatives of the rational surface, out[(k (order + 1) + l) 3 + c],
// from the homogeneous ones (Leibniz' rule on A = w S).
void calc_rational_surface_derivs(const double *homogeneous, int order, double *out);

// n over k; 1 for k = 0 or k = n, 0 for n <= 0 or k outside 0 .. n.
double binomial_coeff(int n, int k);

#endif
