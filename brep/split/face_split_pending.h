// Face splits that are not built yet: a face on a closed surface cut
// along its seam into faces that lie in one period. Each stand-in writes one "not built yet"
// error line and fails, so that its caller reports and counts the face and
// leaves it as it was. Delete a stand-in when the real function lands.
#ifndef QX_BREP_SPLIT_FACE_SPLIT_PENDING_H
#define QX_BREP_SPLIT_FACE_SPLIT_PENDING_H

struct gco_block;
struct gco_data;

// The loops of the face cut where they cross the seam of its closed
// surface in u (direction 1) or v (2); box: u min, v min, u max, v max.
// 0, or -1.
int split_face_edges_seam(gco_data *entries, int face_id, int num_ents, int direction, const double box[4]);

// The new faces of a face whose loops were cut along the seam, made from
// entry min_id's reuse point on (*num_ents advanced), their number and ids
// in *new_count and new_ids. 0, or -1.
int assemble_seam_split_faces(gco_data *entries, int face_id, int min_id, int *num_ents, int cu, int cv,
                              const double box[4], int *new_count, int *new_ids);

#endif
