// Small features taken out of a B-rep solid before it becomes a kernel
// body: edges shorter than the tolerance, sliver faces, spike edges and
// pinched faces, as the solid's check attributes flag them, in up to three
// passes with a fresh check after each kind of fix. Each outcome is one
// "#AMSG00" line of the model analysis stream.
#ifndef QX_BREP_PREP_SMALL_FEATURES_H
#define QX_BREP_PREP_SMALL_FEATURES_H

struct gco_block;
struct gco_data;

// 0, or -1 when a rerun of the check failed. The caller runs the check
// (check_viewer_tols) once before. A solid that loses its last face becomes
// an empty open solid (one shell, no face) at once. The solid's record may
// have been replaced: read the entry again.
int fix_small_features(gco_block *store, double tol, int solid);

// Deletes a face left with no domain from its solid, with its surface; the
// solid goes too when its only shell is left empty. 0, or -1 when the face
// still has a loop with edges.
int remove_empty_face(gco_data *entries, int num_ents, int face_id);

#endif
