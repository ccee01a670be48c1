// The check of one B-rep solid: its edge and vertex gaps, edge lengths and
// the shape of its faces (corner angles, slivers, narrow strips, crossing
// or pinching edges, loops to split), stored as check attributes on its
// faces, edges and vertices for the stages that read them later; and the
// NX writer's pass that checks every solid and simplifies its edge curves.
#ifndef QX_BREP_CHECK_SOLID_CHECK_H
#define QX_BREP_CHECK_SOLID_CHECK_H

struct gco_data;

// One face of the solid: its id and, per real edge in slot order, the
// edge's row in the edge table.
struct face_data {
    int id;
    int nedges;
    int *edge_rows;  // owned
};

// The faces (faceid order, all shells), the edges (each once, met first in
// a slot of its first face) and the vertices (each once, with the edge
// that lists it first, or as a vertex loop) of the solid, and per face its
// edge rows. All lists are new heap blocks owned by the caller
// (free_solid_check_tables). Returns 0; -1 when the entry is no solid or a
// list cannot be had (nothing returned).
int build_solid_check_tables(gco_data *entries, int num_ents, int solid, int *nfaces, int *nedges, int *nverts,
                             int **edge_ids, int **vertex_ids, face_data **faces);
void free_solid_check_tables(int nfaces, int *edge_ids, int *vertex_ids, face_data *faces);

// Measures the solid and writes its check attributes (the previous ones
// cleared first): a is the sliver tolerance, b the edge-to-edge width, c
// the self-intersection tolerance (0 or less switches that check off).
// Returns the sum of the gap passes' statuses (0, -1 or -2); the
// attributes are written whatever it is. -3 when the entry is no solid.
int check_viewer_tols(gco_data *entries, int num_ents, int solid, double a, double b, double c);

// The edge and vertex part of check_viewer_tols alone: the same gap
// passes, messages, status and EDGE_TOL, FACE_EDGE_TOL, EDGE_TYPE_AND_FORM,
// VERTEX_TOL and VERTEX_CURVE_TOL attributes (the previous check
// attributes cleared first), without the edge lengths and the face
// measures (corner angles, slivers, narrow strips, crossings, split
// domains), for a caller whose next stages read none of those and whose
// kernel checks each face's loops itself. Returns as check_viewer_tols.
int check_viewer_edge_vertex_tols(gco_data *entries, int num_ents, int solid);

// A face's check attributes made consistent: a sliver keeps no crossing,
// pinch or strip; a strip explains the pinch or crossing of its edges; a
// short edge is not a strip. x is the sliver tolerance. Returns 0.
int reconcile_face_check_attributes(gco_data *entries, int num_ents, int face_id, double x);

// Every solid of the store checked at 0.1 x, its edge curves brought onto
// their surfaces' intersections where they lie farther off, and its edge
// pcurves made lines or arcs within x. A solid whose check fails is
// reported and left as it is; the count of such solids is returned.
int check_and_simplify_solid_edges(gco_data *entries, int num_ents, double x);

#endif
