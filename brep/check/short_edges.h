// Edges shorter than the modelling tolerance, which the kernel refuses: the
// test, and their removal either with the tiny face they bound or by
// collapsing the edge into one vertex.
#ifndef QX_BREP_CHECK_SHORT_EDGES_H
#define QX_BREP_CHECK_SHORT_EDGES_H

struct gco_data;

// 1 when the edge's vertices lie closer than tol and the polygon through
// them and its curve's points at 0.25, 0.5 and 0.75 is shorter than tol;
// 0 when not; -1 when the edge or its curve cannot be evaluated.
int is_short_edge(gco_data *entries, int num_ents, int edge_id, double tol);

// Removes an edge shorter than 2 tol (after cutting its curve to its
// vertices when the first test fails): with the small face it bounds alone
// or with another short edge, else by collapsing it, its start vertex
// merged into its end vertex and that vertex brought onto its remaining
// edges (at the midpoint of the two when that fails). 0 when removed; -1
// when the edge is not short or a step failed; -2 when its two-edge face's
// other edge is short but it is not shorter than tol.
int delete_short_edge(gco_data *entries, int num_ents, int edge_id, double tol);

// Removes a face with no loop, or with one loop of at most two entries
// each a degenerate use or an edge shorter than tol, with its edges: its
// neighbours lose those edges (or keep a degenerate use or vertex loop
// where the surviving vertex sits at a pole of their surface). 0, or -1
// when the face does not qualify or a step failed.
int remove_small_face_edges(gco_data *entries, int num_ents, int face_id, double tol);

#endif
