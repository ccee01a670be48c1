// Surface simplification: psurfaces that are really surfaces of
// revolution, tabulated cylinders or planes, surfaces of revolution that
// are really cylinders, cones, spheres or tori, and pcurve edges that are
// really lines or arcs, recognised within a tolerance and replaced in the
// store.
#ifndef QX_GEOMETRY_SURFACE_SIMPLIFICATION_H
#define QX_GEOMETRY_SURFACE_SIMPLIFICATION_H

#include <vector>

struct gco_data;
struct psurface;
struct srevolution;
struct pcurve;

// The store-wide pass over the faces of every solid (face mode and edge
// switch from the option state): surfaces replaced (with every face on a
// replaced surface turned when its normal turns, and its u,v curves
// rebuilt; a face whose u,v curves cannot be rebuilt keeps its surface),
// then pcurve edges as lines or arcs. Writes the "SIMP : ..." lines.
// Returns the number of entities changed.
int simplify_gco_surfaces(gco_data *entries, int count, double face_tol, double edge_tol);

// Puts a new surface record into entry s in place of the old one, turning
// every face on it when its normal turns (sense < 0) and rebuilding their
// u,v curves. When a face's u,v curves cannot be rebuilt, every face and
// the surface are put back as they were (the new record is freed) and 0 is
// returned; 1 when replaced.
int replace_surface(gco_data *entries, int count, int s, void *record, int type, int sense,
                    const std::vector<int> &faces);

// 0 and a new surface of revolution when the iso curves of the psurface in
// one direction are coaxial circular arcs of one span within tol; -1
// otherwise.
int simplify_psurface(const psurface *s, srevolution **out, double tol);

// 0 with a new cylinder, cone, sphere or torus record (*type 31 .. 34) and
// the sense (-1 when its natural normal is opposite to the surface of
// revolution's) when the generator is a circular arc or a straight line
// in a plane of the axis; -1 (type 0) otherwise.
int simplify_srevolution(const srevolution *s, double tol, void **out, int *type, int *sense);

// Moves a candidate axis (point C, unit direction Z) through the
// psurface's collapsed corners: 0 when it passes within tol of them
// (possibly moved), -1 when it cannot.
int check_axis_at_collapsed_corners(const psurface *s, double tol, int ucode, int vcode, double C[3], double Z[3],
                                    const double box[4]);

// Joints of full multiplicity whose pole lies between its neighbours on
// their chord within tol are made C1 by one pole less (the knots after the
// joint moved so that the curve keeps its shape). Returns 0.
int smooth_pcurve_tangent_joints(pcurve *pc, double tol);

#endif
