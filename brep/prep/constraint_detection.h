// The solid fixer's constraint detection: for one face of the solid, the
// neighbour surfaces that meet its surface tangentially along a shared
// edge, each classified as a numbered constraint type with its
// parameters, the neighbours' faces appended to the current constraint
// group, and the vertex constraints where more than three analytic
// surfaces meet. One detection per surface kind of the face (srev, tcyl,
// plane, psurf); they share one skeleton.
//
// Arguments common to the detections: the store's entries; the face's GCO
// id; the matching tolerance; the face's constraint record (its entries
// and order lists are emptied first); the fixer's edge, vertex and face
// rows with the face count; the face's own face row; the group list (room
// for nfaces rows) with its length, which grows as neighbours join.
#ifndef QX_BREP_PREP_CONSTRAINT_DETECTION_H
#define QX_BREP_PREP_CONSTRAINT_DETECTION_H

#include "brep/prep/fixer_tables.h"

struct gco_data;

int detect_srev_constraints(gco_data *entries, int face_gco_id, double tol, constraint *record, edge_data *edges,
                            vertex_data *verts, face_data *faces, int nfaces, face_data *face_entry, int *group,
                            int *ngroup);
int detect_tcyl_constraints(gco_data *entries, int face_gco_id, double tol, constraint *record, edge_data *edges,
                            vertex_data *verts, face_data *faces, int nfaces, face_data *face_entry, int *group,
                            int *ngroup);
int detect_plane_constraints(gco_data *entries, int face_gco_id, double tol, constraint *record, edge_data *edges,
                             vertex_data *verts, face_data *faces, int nfaces, face_data *face_entry, int *group,
                             int *ngroup);
int detect_psurf_constraints(gco_data *entries, int face_gco_id, double tol, constraint *record, edge_data *edges,
                             vertex_data *verts, face_data *faces, int nfaces, face_data *face_entry, int *group,
                             int *ngroup);

// The loop vertices of the face (per real edge its start vertex when used
// forwards, else its end vertex) with more than three edges: their number,
// and the sum of their edge counts less two. 0, or -1 for no face.
int count_face_branch_vertices(gco_data *entries, int face_gco_id, int *count, int *sum);

// The k-th real edge (0-based, positive loop entries only) of the face
// looked up in its other face: that face's GCO id and the edge's position
// over all entries of its loops. 0, or -1 when there is no such edge, the
// edge has not two faces, the other face has no loops or lacks the edge.
int find_edge_in_neighbour_face(gco_data *entries, int face_gco_id, int k, int *neighbour_face, int *position);

// Appends a vertex constraint (type 9) for each vertex of the face's edges
// where more than three surfaces meet, more than three of them not psurfs,
// once per vertex, adding the faces of those surfaces to the group.
// *entry_count is the record's entry count after it. 0.
int add_vertex_constraints(gco_data *entries, constraint *record, edge_data *edges, vertex_data *verts,
                           face_data *faces, int nfaces, face_data *face_entry, int *group, int *ngroup,
                           int *entry_count);

// The first face row whose face lies on the surface, or -1. Served from an
// index of the face rows, built again whenever another table is given.
int find_surface_face_row(gco_data *entries, const face_data *faces, int nfaces, int surface);

#endif
