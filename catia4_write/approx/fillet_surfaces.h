// Blend surfaces for CATIA V4: a rational psurface whose iso-curves in one
// direction are circular arcs is recognised as a fillet and rebuilt as a
// small non-rational NURBS from circular sections along the other
// direction (the spine).
#ifndef QX_CATIA4_WRITE_APPROX_FILLET_SURFACES_H
#define QX_CATIA4_WRITE_APPROX_FILLET_SURFACES_H

struct psurface;

// Whether the surface is a fillet within the tolerance: *kind 1 when the
// iso-curves of constant v are arcs, 2 when those of constant u are, 3 both;
// *radius the running radius of the deciding direction; *radius_kind 1
// constant, 2 growing, 3 shrinking, 0 growing and shrinking (3 for kind 3).
// 0 a fillet, 1 not a fillet, -1 an iso-curve could not be taken. With
// QX_FILLET_DEBUG set the check is traced at the DEBUG level.
int check_fillet_psurface(psurface *s, double tolerance, int *kind, double *radius, int *radius_kind);

// A new non-rational NURBS psurface of the fillet from arc sections along
// the spine (kind from check_fillet_psurface; multiplier 1 .. 4 of the
// sampling). The new surface has its own parametrisation: the face's u, v
// curves must be rebuilt on it before it replaces the face's surface.
// 0, or -1 (no record) when the fillet cannot be rebuilt within the
// tolerance.
int rebuild_fillet_psurface(psurface *s, int kind, int multiplier, double tolerance, psurface **out);

#endif
