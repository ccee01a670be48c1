// The last sewing steps: a vertex whose edges form more than one fan of
// faces (bodies touching at a point) gets a vertex of its own per further
// fan, and a vertex that only splits a smooth edge between the same faces
// in two is removed, its two edges joined into one.
#ifndef QX_CATIA4_WRITE_SOLIDS_SEW_VERTEX_FANS_H
#define QX_CATIA4_WRITE_SOLIDS_SEW_VERTEX_FANS_H

struct gco_block;
struct gco_data;

// The edge that follows or precedes edge X at vertex P in face F's loops
// (twice: F is both faces of X, so a later one-edge loop of X answers X;
// pass 1: the second end of a closed X). 0 with *next; -1 when P is no end
// of X, a loop of F is empty or X is not in F.
int next_edge_at_vertex(gco_data *entries, int F, int X, int P, int twice, int pass, int *next);

// Every vertex of V[0 .. nv - 1] walked round from face to face; each fan
// but the one that holds the vertex's first edge moves to a new vertex at
// the same place, from *cursor on. 0; 1003 out of memory or the store
// cannot grow; 1007 an edge without a neighbour at the vertex in a face.
int disconnect_vertex_fans(gco_block *store, const int *V, int nv, int *cursor, bool debug);

// Every vertex of V with two edges on the same faces that continue each
// other (within 0.0025 of a straight line, 4e-4 on a free boundary): both
// pcurves of one degree, or both line strings, are joined and the vertex
// deleted. Always 0; a vertex that cannot be joined stays as it was.
int join_edges_at_vertices(gco_block *store, const int *V, int nv, double t, bool debug);

// The two edges of P joined: curves C0, C1; ends[i] 1 when P is the end of
// edge i; u[i] P's parameter on curve i. 0 joined or quietly given up; -1
// when the case does not apply or an evaluation fails.
int join_pcurve_edges(gco_block *store, int P, const int curves[2], const int ends[2], const double u[2], double t,
                      bool debug);
int join_string_edges(gco_block *store, int P, const int curves[2], const int ends[2], double t, bool debug);

#endif
