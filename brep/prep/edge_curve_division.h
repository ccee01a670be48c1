// Edge curve division and vertex reach: the kernel wants every edge curve
// smooth (no inner knot of full multiplicity), open, not ending in a span
// too short to matter, and reaching the vertices of its edge. The edge
// curves of a prepared solid are extended to their vertices, trimmed of
// short end spans, and divided at their creases and their closure; each
// division makes a new curve, vertex and edge and cuts the u,v curves of
// the edge's faces at the same point.
#ifndef QX_BREP_PREP_EDGE_CURVE_DIVISION_H
#define QX_BREP_PREP_EDGE_CURVE_DIVISION_H

struct gco_block;
struct gco_data;
struct pcurve;

// The curves of the vertex's edges made to reach it: the parameter range
// extended past the vertex's projection, or, where that would bend a
// pcurve back on itself, its end pole moved onto the vertex. The last
// range-setting result (0 when none was needed).
int extend_edge_curves_to_vertex(gco_data *entries, int num_ents, int vertex_id);

// -1 when extending the pcurve (degree 3 or more) to parameter t would
// bend it back, else 0.
int pcurve_extension_too_far(const pcurve *pc, double t);

// Cuts off a first or last span whose ends and middle lie within tol of the
// curve's end. 0, or -1 when a trim or an evaluation failed.
int trim_short_end_spans(pcurve **address, double tol);

// The edge's pcurve trimmed to its vertices, tiny spans between creases
// removed, creases between collinear poles made smooth, then the edge split
// at every remaining crease and, when its first piece is closed, in two.
// *changed set to 1 when anything changed. The store grows by three
// entries a split (new curve, new vertex, new edge). 0 or -1.
int divide_edge_curve(gco_block *store, int edge_id, int *changed);

// Splits the edge at parameter t of its pcurve: the edge keeps the part
// below t, a new curve, vertex and edge (appended in that order) take the
// rest, and the u,v curves of the edge's faces are cut at the same point.
// 0 or -1.
int split_edge_at_param(gco_block *store, int edge_id, double t);

// Joints of full multiplicity whose pole lies between its neighbours, in
// proportion to their distances, within tol are made smooth by one pole
// less (the later knots rescaled so the shape stays). A rational curve
// whose weights are not all equal is left as it is.
void remove_g1_multiple_knots(pcurve *pc, double tol);

#endif
