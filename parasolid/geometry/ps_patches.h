// A psurface cut into patches at its knots of full multiplicity, each
// patch a kernel surface with its boundary curves and corner points, for
// the sheet bodies of CSG surfaces.
#ifndef QX_PARASOLID_GEOMETRY_PS_PATCHES_H
#define QX_PARASOLID_GEOMETRY_PS_PATCHES_H

struct psurface;

// Break values per direction: the first knot, each interior knot whose
// multiplicity is that direction's degree, the last knot (over the first
// ncols / nrows stored knots; uniform knots for the forms 's' and 'z'). A
// surface closed in v with one v patch and several u patches is cut at the
// middle of v; else one closed in u with one u patch and several v patches
// at the middle of u.
//
// One patch in all: the whole B-surface as a sheet body; *surfaces holds
// the body, *edges the single value 15101, *vertices is null. Otherwise
// (also when that sheet fails) nu x nv surfaces (patch r x nu + k, v patch
// r, u patch k), nu + nv x (2 nu + 1) edge curves (bottom edges r x nu + k
// and the top row after them, then from B = nu x (nv - cv + 1) the left
// edges B + r x (nu - cu + 1) + k and the right edges of the last u patch)
// and (nu + 1) x (nv + 1) corner points, unused slots 0; cu, cv the closed
// flags (0 or 1). The arrays are allocated here and freed by the caller
// with free(). 0 with the counts, or -1 after one error line (arrays then
// null).
int split_psurface_patches_ps(const psurface *rd, int closed_u, int closed_v, int *nu, int *nv, int **surfaces,
                              int **edges, int **vertices);

#endif
