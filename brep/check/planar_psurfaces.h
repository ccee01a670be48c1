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
// Nets of higher degree or more poles are not recognised yet: -1 after a
// "not built yet" line.
int convert_psurface_to_plane(const psurface *s, plane **out, double tol);

#endif
