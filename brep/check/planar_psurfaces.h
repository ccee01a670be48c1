// Psurfaces that are planes, made into the store's PLANE records.
#ifndef QX_BREP_CHECK_PLANAR_PSURFACES_H
#define QX_BREP_CHECK_PLANAR_PSURFACES_H

struct psurface;
struct plane;

// A new PLANE (for the caller to free) when the bilinear psurface is flat
// within tol: origin its first corner, u along its first u edge (or its
// first v edge turned, when the first u edge has collapsed), normal along
// u x v of the net. 0; -1 when two or more edges have collapsed, the fourth
// corner lies off the plane by more than tol, or no frame can be made.
// Nets of higher degree or more poles give the plane of their poles
// (plane_from_psurface_poles): -1 when a pole lies farther than tol from it.
int convert_psurface_to_plane(const psurface *s, plane **out, double tol);

#endif
