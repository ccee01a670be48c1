// Services of the edge curve fitting that are not built yet. Each says so
// at the debug level and fails, so that its caller counts the edge as a
// failure. Delete a stand-in when the real function lands.
#ifndef QX_BREP_EDGE_FIT_PENDING_H
#define QX_BREP_EDGE_FIT_PENDING_H

struct gco_data;
struct pcurve;

// Face face_id split across its u (direction 1) or v (2) box at value:
// the new faces appended at *num_ents (which rises), their ids in a heap
// list *new_ids owned by the caller. 0, also when nothing was split.
int split_face_at_iso(gco_data *entries, int face_id, int direction, double value, int *num_ents,
                      int *num_new, int **new_ids);

#endif
