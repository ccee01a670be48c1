// The linkage check of a finished B-rep entity table: every link between a
// solid's faces, edges, vertices and their geometry, each broken one named
// in a message at error level. It only reports.
#ifndef QX_BREP_PRIMITIVES_BREP_LINKAGE_H
#define QX_BREP_PRIMITIVES_BREP_LINKAGE_H

struct gco_block;

// Walks the faces of the solid at entry `solid`, each face's edge uses
// (degenerate entries, id 0 or below, are passed over but counted in the
// use number the messages print), and both vertices of each edge: faces
// listed by the edge, the edge's usage by its two faces, vertices of the
// solid listing the edge and lying (within `tolerance`, model units) on the
// edge's curve, on the use's uv curve and on the face's surface. Ids outside
// the table count as entries of the wrong kind. 0 when nothing was found, -1
// when a message was written.
int check_brep_linkage(gco_block *table, int solid, double tolerance);
// check_brep_linkage with the tolerance sqrt(1e-7), in model units whatever
// the units factor.
int check_brep_linkage_default(gco_block *table, int solid);

// The vertex at one end of the edge used at `position` (counted over all the
// face's loops): 0 sound; 1 no VERTEX; 2 its edge list lacks the edge; 3 it
// belongs to another solid; 4 off the edge's curve end, 5 off the uv curve's
// end on the surface, 6 off the surface (farther than the tolerance;
// *distance then set).
int check_brep_vertex_linkage(gco_block *table, int vertex, int edge_id, int face_id, int solid, double tolerance,
                              int position, double *distance);

#endif
