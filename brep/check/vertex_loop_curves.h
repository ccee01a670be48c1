// The u,v curves of loop entries that have no 3D curve: a vertex loop, the
// loop shrunk to the point where a side of the surface's box collapses;
// and the sense in which a loop wraps around a closed surface.
#ifndef QX_BREP_CHECK_VERTEX_LOOP_CURVES_H
#define QX_BREP_CHECK_VERTEX_LOOP_CURVES_H

struct gco_data;
struct pcurve;

// The line along the collapsed side of the surface's box at which the
// vertex lies (within 0.001 in x, y and z), running the way the box's
// anticlockwise boundary runs there. 0 with *out, or -1 with an error line
// when the surface collapses on no side or in both directions, cannot be
// evaluated, or the vertex lies at none of its collapsed sides.
int make_vertex_loop_curve(gco_data *entries, int surface, int vertex_id, pcurve **out);

// The uv curve of the degenerate entry (id 0) at position k of domain d of
// the face (overall index i): the line from the end of the curve before it
// to the start of the one after it, moved by whole periods so that it
// covers more than none and at most 1.01 of a period along the collapsed
// side it lies on. A domain of this entry alone gets the whole collapsed
// side, on a surface collapsing on both sides of one direction the side
// that the face's other loops turn towards. A line shorter than 1e-7 is no
// line: the entry leaves its domain. 0, or -1 with nothing changed when the
// neighbours have no curves, the surface does not collapse in exactly one
// direction or the ends lie on no collapsed side of a closed surface.
int make_degenerate_edge_curve(gco_data *entries, int num_ents, int face_id, int d, int k, int i);

// In which sense domain d of the face wraps once around its closed
// surface: 1 or -1 along u with u increasing or decreasing, 2 or -2 along
// v, 0 when it does not wrap, the surface is closed in neither direction or
// no curve list can be had. A face without u,v curves gets them from
// make_face_curvelist_fit for the question and loses them again after it;
// its he_id stays as it was.
int get_face_domain_wrap_direction(gco_data *entries, int num_ents, int face_id, int d);

#endif
