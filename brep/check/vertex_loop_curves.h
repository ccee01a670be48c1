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

// In which sense domain d of the face wraps once around its closed
// surface: 1 or -1 along u with u increasing or decreasing, 2 or -2 along
// v, 0 when it does not wrap, the surface is closed in neither direction or
// no curve list can be had. A face without u,v curves gets them at 5e-5 for
// the question and loses them again after it.
int get_face_domain_wrap_direction(gco_data *entries, int num_ents, int face_id, int d);

#endif
