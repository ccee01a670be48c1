// Sphere faces read from the kernel near the poles of their surface: a
// spherical B-surface that stops short of its poles is extended to reach
// them, and a face that sits at a pole has its surface frame turned away
// from it, so that the uv curves of the face do not run into the collapsed
// side of the surface.
#ifndef QX_PARASOLID_READ_PS_SPHERE_POLES_H
#define QX_PARASOLID_READ_PS_SPHERE_POLES_H

struct gco_block;
struct sphere;

// The spherical psurface of entry surface_id extended in u up to the
// sphere's poles where its generator ends on the axis, and the pole rows
// collapsed. 0 when extended, -1 when nothing was done (not a spherical
// psurface, no end on the axis, or neither end moved).
int extend_sphere_psurface_to_poles(gco_block *store, int surface_id);

// Turns the frame of a sphere face's surface (a sphere, or a psurface that
// is a whole sphere) so that its pole moves away from the face, when the
// face reaches within 5% of the u span of a u side of the surface and
// spans at most 90% of each range. Always 0.
int tilt_sphere_face_away_from_pole(int face_id, gco_block *store);

// The sphere's frame turned: the direction d = c f + s (g x f) and the
// angle t = 0.05 span give the first direction cos t d - sin t g and the
// second sin t d + cos t g (f, g the first and second directions).
void tilt_sphere_frame(sphere *s, double c, double sn, double span);

// A psurface that is a whole sphere (closed around, both u sides
// collapsed) rotated about the sphere's centre as tilt_sphere_frame turns
// the sphere's frame. 0 when turned, -1 when left as it was.
int tilt_sphere_psurface(gco_block *store, int surface_id, double c, double sn, double span);

#endif
