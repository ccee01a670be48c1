// The two offset surfaces of a piecewise Bezier psurface: each again a
// psurface of the base's pole layout, degrees and knots, so that its Bezier
// patches match the base's one to one. A distance below 0.001 (model units)
// gives a copy of the base; any other is interpolated through offset
// samples, (p + 1) by (q + 1) per patch, with the samples on the joins
// between patches moved to the miter point of the two sides' offsets.
// The store's base is never changed: collapsed boundaries are opened and
// the degenerate test is made on work copies.
#ifndef QX_BREP_PRIMITIVES_OFFSET_SURFACES_H
#define QX_BREP_PRIMITIVES_OFFSET_SURFACES_H

struct psurface;

// Patch counts of a base in piecewise Bezier form: nU = (ncols - 1) / p,
// nV = (nrows - 1) / q. 0, or -1 after "Error - offset base surface is not
// in piecewise Bezier form - ...\n" for another form than "n", pole counts
// that are not a multiple of the degree plus one, or knots without the
// degree's multiplicity at a patch boundary (knot at position i * p equal to
// those before it back to the previous boundary, 1e-9 of the range).
int offset_base_patches(const psurface *base, int *nU, int *nV);

// Both surfaces, new records owned by the caller. 0, or -1 after the
// messages (no surface handed out).
int make_offset_surfaces(const psurface *base, double d1, double d2, psurface **s1, psurface **s2);

// One or two interpolated offsets from the same samples. 0 or -1.
int offset_psurface(const psurface *base, double d, psurface **out);
int offset_psurface_pair(const psurface *base, double d1, double d2, psurface **out1, psurface **out2);

// Moves the poles of every collapsed boundary (consecutive poles within
// 0.0025 / units factor in x, y and z) that lie farther than that from
// their inner neighbour by 0.025 / units factor towards it. Works on the
// record given: callers pass a work copy.
void open_collapsed_boundaries(psurface *s);

// Per direction: n patches of degree k, the n (k + 1) sample parameters;
// matrices receives n blocks of (k + 1)^2, each the inverse of the patch's
// Bernstein collocation matrix. 0, or -1 after the inversion messages.
int bezier_collocation_inverse(int n, int k, const double *params, double *matrices);

// out point k = sum over m of M(k, m) * point m, for n points of dim
// doubles and the row-major n x n matrix M. out must not overlap points.
void util_matrix_times_points(const double *M, int n, const double *points, int dim, double *out);

#endif
