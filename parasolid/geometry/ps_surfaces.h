// Store surfaces made into kernel surfaces (lengths divided by the option
// scale_factor). Each creator returns 0 and writes the tag, or -1 after its
// error line.
#ifndef QX_PARASOLID_GEOMETRY_PS_SURFACES_H
#define QX_PARASOLID_GEOMETRY_PS_SURFACES_H

struct plane;
struct cylinder;
struct cone;
struct sphere;
struct torus;
struct psurface;

// The plane through its origin with the normal u x v. An origin outside the
// modelling space (-500 to 500 metres) is replaced by the foot of the
// normal through the world origin; when that is outside too,
// "Error 911 in creation of plane - origin is outside modeller space \n".
int create_ps_plane(const plane *rd, int *tag);
// The cylinder about its axis direction; an axis point outside the
// modelling space is replaced by the foot of the perpendicular from the
// world origin on the axis (911 as for the plane when still outside).
int create_ps_cylinder(const cylinder *rd, int *tag);
// The cone with the store angle negated, the sphere and the torus.
int create_ps_cone(const cone *rd, int *tag);
int create_ps_sphere(const sphere *rd, int *tag);
int create_ps_torus(const torus *rd, int *tag);
// The B-surface of a psurface: knots completed as for curves, poles row by
// row (u fastest), weights when rational.
int create_ps_bsurface(const psurface *rd, int *tag);
// A one-face sheet body bounded by the surface's parameter box (CRBYGE, 0).
int create_ps_surface_sheet(int surface, int *body);

#endif
