// Which sides of a surface's parameter box collapse to a point, and the
// box itself. A collapse code per direction: 0 none, 1 the low side (u =
// umin, v = vmin), 2 the high side, 3 both. Box: umin, vmin, umax, vmax.
#ifndef QX_BREP_SURFACE_DEGENERACY_H
#define QX_BREP_SURFACE_DEGENERACY_H

struct gco_data;
struct cone;
struct torus;
struct srevolution;
struct face;

// By the entry's type, with tol: psurfaces by their boundary poles,
// surfaces of revolution by the generator's ends on the axis, ruled
// surfaces by generators and rulings shorter than tol; tcylinders, planes
// and cylinders never collapse; spheres collapse at both poles; cones at
// the apex; tori by their radii. Another type leaves the outputs unchanged.
void check_gco_surface_degenerate_tol(gco_data *entries, int id, double tol, int *ucode, int *vcode, double box[4]);

// Apex at u = -radius / sin(cone_angle): the side it closes collapses.
void check_cone_degenerate(const cone *c, int *ucode, int *vcode, double box[4]);
void get_cone_uv_box(const cone *c, double box[4]);
// Ring torus: no collapse, u in 0 .. 2 pi; horn (|R - r| < tol |R|, tested
// first) and spindle tori: both u sides collapse.
void check_torus_degenerate(const torus *t, double tol, int *ucode, int *vcode, double box[4]);
// Closure of a torus: always in v; in u for a ring torus (R > r, u in
// 0 .. 2 pi, tested first) and a horn torus (|R - r| < 1e-6 R, u in -pi ..
// pi); a spindle torus is open in u over the part of the tube outside the
// axis. v in 0 .. 2 pi.
void check_torus_closed(const torus *t, int *uclosed, int *vclosed, double box[4]);
// The box of check_torus_closed.
void get_torus_uv_box(const torus *t, double box[4]);

// The box of the control polygons of every u,v curve of every loop of the
// face (origin added): they enclose the curves. 0, or -1 with the box
// unchanged when the face has no u,v curve.
int get_face_uv_box(const face *f, double box[4]);

// The generator trimmed to (a, b); the circle cache dropped when that
// succeeds. The trim's result.
int set_srev_u_range(srevolution *s, double a, double b);

#endif
