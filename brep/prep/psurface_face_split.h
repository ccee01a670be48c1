// Psurface face splitting: a face on a NURBS psurface with creases (inner
// knots of full multiplicity, where the surface is only continuous in
// position) is cut along every crease and along the seams of its closed
// directions, so that each face lies on a smooth part of the surface that
// does not wrap; the surface is trimmed or widened to fit each face.
//
// The functions that split take the store itself (it grows as faces are
// appended) and add the ids of the faces they make to the caller's list in
// creation order; directions are 1 (u) and 2 (v).
#ifndef QX_BREP_PREP_PSURFACE_FACE_SPLIT_H
#define QX_BREP_PREP_PSURFACE_FACE_SPLIT_H

struct gco_block;
struct gco_data;

// A growable list of face ids (free ids with std::free).
struct prep_face_list {
    int capacity;
    int count;
    int *ids;
};

// Bounds of the recursion of the knot splits: past them the face is left
// as it is with an error line.
const int PREP_KNOT_SPLIT_DEPTH = 64;
const int PREP_KNOT_SPLIT_PIECES = 4096;

// The face's edge data rebuilt (under a log capture: only the first
// attempt's lines reach the log, and only when every retry fails), its u,v
// curves joined, then the seam, crease and closure splits. *changed is set
// to 1 when only a surface range changed. 0 (also when the surface has no
// crease: a closed psurface without creases is left to the final
// conditioning), or the failing step's non-zero result; *nnew says how
// many faces were listed.
int split_psurface_face(gco_block *store, int face_id, int *changed, int *nnew, prep_face_list *list);

// A face on a closed psurface: trimmed to the face in a closed direction it
// covers less than 99% of (*changed 1), else split at the highest inner
// knot (or the middle of the range). 0 or -1.
int split_closed_psurface_face(gco_block *store, int face_id, int *changed, int *nnew, prep_face_list *list);

// The face cut at every crease of direction dir, recursively. 0; 1 when
// only the surface's range changed; negative on failure.
int split_psurface_face_at_knots(gco_block *store, int face_id, int dir, int *nnew, prep_face_list *list);

// The closed psurface of the face trimmed in dir to the face (or the
// nearest knots within 5e-6 of its width) plus 0.1% of its width, made
// open there, then widened to the face. 1 when that widening changed the
// range, 0, or -1. fbox: the face's u,v box (u min, v min, u max, v max).
int trim_closed_psurface_to_face(gco_data *entries, int num_ents, int face_id, int dir, const double fbox[4]);

// The psurface of the face trimmed in dir to the creases nearest the face,
// then widened to the face both ways. 1 when the surface changed, 0 when
// not, -1 on failure.
int trim_psurface_to_face_knots(gco_data *entries, int num_ents, int face_id, int dir);

// The psurface's range in dir widened by 5e-5 of the face's width where the
// face reaches it. 1 when widened, 0 when not, -1 on failure.
int extend_psurface_to_face_box(gco_data *entries, int num_ents, int face_id, int dir, const double fbox[4]);

#endif
