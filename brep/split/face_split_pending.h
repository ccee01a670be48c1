// Face splits that are not built yet: a psurface face cut at the knots
// where a collapsed side stops collapsing, and the sharing of its surface
// check points among the pieces. Each stand-in writes one "not built yet"
// error line and fails, so that its caller reports and counts the face and
// leaves it as it was. Delete a stand-in when the real function lands.
#ifndef QX_BREP_SPLIT_FACE_SPLIT_PENDING_H
#define QX_BREP_SPLIT_FACE_SPLIT_PENDING_H

struct gco_block;
struct gco_data;

// The face on a psurface with a collapsed u (v) side split at each inner v
// (u) knot where the poles along that side stop coinciding within tol;
// new face ids appended to the growable list (*list of *capacity, *count
// used). 0, or the failing status.
int split_psurf_face_v_knots(gco_block *store, int face_id, double tol, int *capacity, int *count,
                             int **list);
int split_psurf_face_u_knots(gco_block *store, int face_id, double tol, int *capacity, int *count,
                             int **list);

// The FACET_POINT attributes of the split face (faces[0]) shared out among
// it and its new faces (faces[1..count-1]) by the copy of its surface at
// entry surf_index of the temporary store. 0, or -1.
int apportion_surface_check_data(gco_data *entries, const int *faces, int count, gco_block *temp,
                                 int surf_index);

#endif
