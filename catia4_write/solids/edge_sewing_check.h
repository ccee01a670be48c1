// The sewing check of solids read from NX before they are written to
// CATIA V4: each edge two faces share is examined at both its vertices
// (do the neighbouring edges of the two faces meet there?) and along its
// length (do the two face surfaces meet?). A solid with a defect is cut
// into one body per face in a scratch store and sewn again, and the sewn
// bodies take its place.
#ifndef QX_CATIA4_WRITE_SOLIDS_EDGE_SEWING_CHECK_H
#define QX_CATIA4_WRITE_SOLIDS_EDGE_SEWING_CHECK_H

struct gco_block;
struct gco_data;

// 0 when there was nothing to do or the solid was sewn again; -1 when it
// cannot be examined or a step failed (the solid then stays as it was, or,
// when putting the sewn bodies back failed half way, nothing of it or of
// the sewn bodies is lost: they are staged first and the old faces go last).
int sew_check_solid_catia(gco_block *store, int solid, double t);

// 0 sound, -1 not examinable (no solid, an edge without its neighbours at a
// vertex), -2 a defect: the neighbouring edges of the two faces meet the
// shared edge more than t apart at a vertex where neither runs on nearly
// tangent (angles between 0.1 and 3.04 rad), or the two surfaces part along
// the edge.
int check_solid_edge_sewing(gco_data *entries, int num_ents, int solid, double t);

// Samples the curve (per knot span of a pcurve, degree + 1 a span; 10
// between the ends of another curve), clipped to range when range[1] >
// range[0], projects them onto both surfaces and compares the two feet:
// 0 when every pair lies within t, -2 when one lies farther apart, -1 when
// an evaluation or projection fails, 10 without memory.
int check_edge_surfaces_meet(gco_data *entries, int num_ents, int curve, int surface_a, int surface_b,
                             const double range[2], double t);

#endif
