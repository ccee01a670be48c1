// What the cases of the rotational sweep share: the frames, turns about
// the axis, the faces of revolution, the planar caps and the curves of the
// profile and arc edges (brep/primitives/rotational_sweep_builders.cpp).
#ifndef QX_BREP_PRIMITIVES_ROTATIONAL_SWEEP_BUILDERS_H
#define QX_BREP_PRIMITIVES_ROTATIONAL_SWEEP_BUILDERS_H

#include "brep/primitives/brep_table.h"

struct face;
struct pcurve;
struct prswp;

// The frame of one sweep: the axis, the radial direction r and the
// contour normal s (set_sweep_frame), and the revolution frame of the
// first profile point with its side sign p.
struct revolution_frame {
    double axis_pt[3], axis_dir[3], r[3], s[3];
    double frame[9];  // row i: (-p r[i], p s[i], axis_dir[i])
    int p;
};

// The sweep frame and the revolution frame about the reference point Q:
// p is -1 when Q lies on r's side of the axis, else +1. 0, or -1 when the
// sweep has no frame (its axis along the contour normal).
int make_revolution_frame(const prswp *vase, const double Q[3], revolution_frame *f);

// v.M + T for the point v (3 doubles) in place.
void apply_turn(const double turn[12], double v[3]);

// The surface of revolution of one contour curve from angle `from` to
// `to` at `surface_id` and its face after it: loop {e[0], e[1], e[2],
// e[3]} with senses +1 +1 -1 -1 and straight uv curves round the box of
// the generator's range and the angles. 0, or -1 after a message.
int make_revolution_face(gco_block *t, gco_data *entries, int curve_id, const revolution_frame &f, double from,
                         double to, int solid, int surface_id, const int edges[4]);

// The plane of the contour turned by `turn` at `plane_id` and its face
// after it with `uses` uses, all forwards (edges and curves left for the
// caller); U and V get the contour plane's orthonormal frame, in which the
// uv curves are taken. 0, or -1 after a message.
int make_turned_contour_face(gco_block *t, const prswp *vase, int uses, int dirn, int solid, int plane_id,
                             const double turn[12], face **out, double U[3], double V[3]);

// The uv curve in the contour plane (origin `place`, frame U, V) of a
// contour curve entry: 0; -1 when it could not be made; -2 for an entity
// that is no CONIC, STRING or PCURVE.
int contour_plane_pcurve(const gco_data &e, const double *place, const double U[3], const double V[3], pcurve **out);

// The planar cap at `plane_id` (its face after it) of the contour turned
// by `turn`: the given edges in contour order, every use forwards, uv
// curves of the contour curves in the contour plane's orthonormal frame.
// 0, or -1 after a message.
int make_profile_cap(gco_block *t, gco_data *entries, const prswp *vase, const int *curve_ids, int a, int dirn,
                     int solid, int plane_id, const int *edges, const double turn[12]);

// The curve of a profile edge: contour curve `curve_id` turned (turn null:
// as it stands), a pcurve made a conic when it is a circular arc within
// 0.001 mm and `arc_test` is set. Stores it at `id`; 0 or -1 after a
// message.
int make_profile_edge_curve(gco_block *t, gco_data *entries, int curve_id, const double *turn, bool arc_test, int id);

// The circular arc that point P traces from angle `from` to `to` about the
// axis, in the revolution frame, at `id`. 0 or -1.
int make_arc_edge_curve(gco_block *t, const revolution_frame &f, const double P[3], double from, double to, int id);

// The closed-contour cases, each one block per contour solid of one loop
// (rotational_sweep_closed.cpp): a full turn as a ring of faces of
// revolution over 0 to pi and pi to 2 pi; more than half a turn in two
// pieces closed by caps; half a turn or less in one piece closed by caps.
// 0, or -1 after a message (the table may hold the entries made so far,
// for the caller to free).
int rotational_sweep_closed_full(prim_brep_context context, gco_data *entries, gco_block *table);
int rotational_sweep_closed_wide(prim_brep_context context, gco_data *entries, gco_block *table);
int rotational_sweep_closed_narrow(prim_brep_context context, gco_data *entries, gco_block *table);

// The open-contour cases, each one block per contour solid of one loop
// (rotational_sweep_open.cpp): a full turn, more than half a turn, half a
// turn or less; the ends on the axis close on themselves, the others get a
// disc or sector face. 0, or -1 after a message (the table may hold the
// entries made so far, for the caller to free).
int rotational_sweep_open_full(prim_brep_context context, gco_data *entries, gco_block *table);
int rotational_sweep_open_wide(prim_brep_context context, gco_data *entries, gco_block *table);
int rotational_sweep_open_narrow(prim_brep_context context, gco_data *entries, gco_block *table);

#endif
