// Degenerate edge data: the fallback when a face's u,v curve build fails.
// Edges still without a u,v curve get one from the general fit, degenerate
// entries (edge id 0, where the boundary runs along a collapsed side of the
// surface) the line between their neighbours, and the loops are then moved
// by whole periods so that they join.
#ifndef QX_BREP_PREP_DEGENERATE_EDGE_DATA_H
#define QX_BREP_PREP_DEGENERATE_EDGE_DATA_H

struct gco_data;

// 0 when the face's edge data is complete, -1 when some part could not be
// made (the face's he_id is then -9999; a face that came in marked -9999
// and succeeds keeps -9998). Every id is checked against num_ents.
int make_degenerate_edge_data(gco_data *entries, int num_ents, int face_id);

#endif
