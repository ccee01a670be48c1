// Faces on psurfaces whose boundary collapses over part of a side, split
// along iso lines at the knots where the collapse begins and ends, so that
// every side of each piece collapses wholly or not at all; and the single
// split of a face along one iso line.
#ifndef QX_BREP_SPLIT_FACE_KNOT_SPLITS_H
#define QX_BREP_SPLIT_FACE_KNOT_SPLITS_H

struct gco_block;
struct gco_data;

// The face split along u = value (direction 1) or v = value (2): its edges
// cut there and the pieces made into faces, the face keeping one piece;
// the new faces' count in *num_new and ids in a heap list *new_ids the
// caller frees. 0, also when the line misses the face (nothing made); -1
// with the store as it was before the call.
int split_face_at_iso(gco_block *store, int face_id, int direction, double value, int *num_new, int **new_ids);

// Entries a split of the face at the value may need, judged from its first
// uv curve; 0 for a face without edges, -1 when the first curve is
// missing. The splits reserve before every append; this is a first guess.
int estimate_iso_split_entries(gco_data *entries, int face_id, int direction, double value);

// The v pass: the face split at each v knot where a collapsed stretch of
// its u = min or u = max side starts or ends (tol), then the pass run again
// on the face and each new face; new face ids appended to the caller's
// growable list (*list of *capacity, *count used). 0, or the failing
// status; -1 for a face not on a psurface.
int split_psurf_face_v_knots(gco_block *store, int face_id, double tol, int *capacity, int *count, int **list);
// The u pass, at the u knots along the v = min and v = max sides; after a
// split the u pass runs again on the face and each new face, so that a
// second collapsed stretch is split too.
int split_psurf_face_u_knots(gco_block *store, int face_id, double tol, int *capacity, int *count, int **list);

#endif
