// Psurfaces in Bezier form made fit for the CATIA V4 face element: patches
// that have collapsed to almost nothing merged into a neighbour, and patch
// parameters scaled by powers of ten so that no parameter runs faster than
// ten model units per unit.
#ifndef QX_CATIA4_WRITE_SOLIDS_SMALL_PATCHES_H
#define QX_CATIA4_WRITE_SOLIDS_SMALL_PATCHES_H

struct psurface;
struct face;

// Merges each patch whose poles all lie within tol of its first pole column
// (row) into its neighbours, first in u, then in v, while the surface keeps
// more than one patch that way, and moves the u,v curves of face f with the
// knots (a pole inside a removed patch goes to the patch's start). The walk
// of a direction stops at the first knot below full multiplicity. Only for
// a surface that f alone uses: other faces' curves are not moved. f may be
// null. Returns 0.
int remove_small_patches(psurface *s, face *f, double tol);

// Multiplies the u breakpoints (nu values) by the power of ten (at most
// 1e10) that brings the longest boundary control polygon along u, *u_len,
// to at most ten times the breakpoint range, and the v breakpoints
// likewise; the u,v curves of f (may be null) follow. 0, or -1 when a
// breakpoint range is below 1e-6: nothing is scaled then, the lengths are
// still set.
int scale_patch_parameters(const psurface *s, face *f, int nu, double *ubreaks, int nv, double *vbreaks, double *u_len,
                           double *v_len);

#endif
