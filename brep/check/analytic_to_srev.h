// Faces on cones, cylinders, spheres and tori carried over to equal
// surfaces of revolution, and faces on ruled surfaces to psurfaces, with
// the faces' u,v curves moved onto the new surface's parameters: the
// facetter and the Parasolid road evaluate only a few surface kinds.
#ifndef QX_BREP_CHECK_ANALYTIC_TO_SREV_H
#define QX_BREP_CHECK_ANALYTIC_TO_SREV_H

struct gco_data;
struct cone;
struct cylinder;
struct sphere;
struct torus;
struct srevolution;
struct pcurve;

// New surfaces of revolution equal to the surface (axis from C to C + Z,
// angles 0 to 2 pi). cylinder: the line from C + r X, 5 r long along Z;
// cone: the generator from C + r X along X sin a + Z cos a (5 long, shorter
// towards an apex behind C); sphere: the arc of radius r about C from
// latitude -pi/2 to pi/2; torus: the minor circle about C + R X (its outer
// part for a spindle torus). 0, or -1 (X along Z, no record made).
int cylinder_to_srev(const cylinder *c, srevolution **out);
int cone_to_srev(const cone *c, srevolution **out);
int sphere_to_srev(const sphere *s, srevolution **out);
int torus_to_srev(const torus *t, srevolution **out);

// The end of the srevolution's string generator nearer the point where
// the generator line meets the axis moved onto it (the second end when
// both are as near). 0, or -1 when the generator is no string or its line
// misses the axis.
int snap_cone_generator_to_apex(srevolution *s);

// The sum of (u_i - u_i-1)(v_i + v_i-1) over the curve's control polygon
// (origin added), or over five points evenly spread over its range when it
// is trimmed or rational: over a closed loop minus twice its signed area.
// 0, or -1 when the curve cannot be evaluated.
int pcurve_trapezoid_sum(const pcurve *c, double *sum);

// The face's surface entry surf_id (a cone, cylinder, sphere or torus)
// replaced by an equal SREVOLUTION and the face's u,v curves mapped onto
// it. A cone face holding its apex as a vertex loop gets its generator
// ended exactly on the axis and its curve list built again (num_ents is
// for that rebuild). 0, or -1 with the face and surface unchanged.
int convert_face_cylinder_to_srev(gco_data *entries, int num_ents, int face_id, int surf_id);
int convert_face_cone_to_srev(gco_data *entries, int num_ents, int face_id, int surf_id);
int convert_face_sphere_to_srev(gco_data *entries, int num_ents, int face_id, int surf_id);
int convert_face_torus_to_srev(gco_data *entries, int num_ents, int face_id, int surf_id);
// The face's ruled surface replaced by a psurface, the u,v curves scaled
// from the old parameter box to the new one. 0, or -1 unchanged.
int convert_face_rsurface_to_psurf(gco_data *entries, int num_ents, int face_id, int surf_id);

// One surface entry converted once for all the faces that use it (their
// u,v boxes joined), then every one of those faces mapped onto it; by the
// surface's type, other types 0 untouched. 0, or -1 unchanged.
int convert_surface_faces_to_srev(gco_data *entries, int num_ents, int surf_id, const int *face_ids, int nfaces);

// Every cone, cylinder, sphere, torus and ruled surface used by the faces
// of the solid converted once, with all its faces. The number of surfaces
// that failed (each reported), or -1 when the entry is no solid.
int convert_solid_analytic_faces(gco_data *entries, int num_ents, int solid);

#endif
