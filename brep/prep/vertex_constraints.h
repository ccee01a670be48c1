// The vertex constraint check of the solid fixer's ordering: for each
// vertex where more than three surfaces meet (type 9 entries not yet
// evaluated), the faces that define it, the other faces recorded as solved
// after them with their entries turned into type 8, and for vertices of
// sharp edges only the mode and defining faces in the vertex row.
#ifndef QX_BREP_PREP_VERTEX_CONSTRAINTS_H
#define QX_BREP_PREP_VERTEX_CONSTRAINTS_H

#include "brep/prep/fixer_tables.h"

struct gco_data;

// 0, or -1 when the evaluation of any vertex failed (reported; the walk
// goes on).
int check_vertex_constraints(gco_data *entries, face_data *faces, int nfaces, edge_data *edges, vertex_data *verts,
                             constraint *rows, const int *group, int ngroup);

// Vertex row v with one tangent edge; with several tangent edges and a
// sharp one; with sharp edges only. 0 or -1.
int resolve_level1_vertex(gco_data *entries, face_data *faces, int nfaces, edge_data *edges, vertex_data *verts, int v,
                          constraint *rows, const int *group, int ngroup);
int resolve_levelm_vertex(gco_data *entries, face_data *faces, int nfaces, edge_data *edges, vertex_data *verts, int v,
                          constraint *rows, const int *group, int ngroup);
int resolve_m_point_vertex(gco_data *entries, face_data *faces, int nfaces, vertex_data *verts, int v, constraint *rows,
                           const int *group, int ngroup);

#endif
