// The solid fixer's face lookups: the first face row whose face lies on a
// given surface, and the row of a given FACE id. They are made once per
// build of the face table and found again by every pass that gets that
// table, so that no pass searches the table face by face.
#ifndef QX_BREP_FIX_PASSES_FIXER_FACE_INDEX_H
#define QX_BREP_FIX_PASSES_FIXER_FACE_INDEX_H

#include "brep/check/solid_check.h"

struct gco_data;

// Pairs (key, row) sorted by key; for a surface the first row in table
// order.
struct fixer_face_index {
    int nfaces;
    int *face_ids;  // owned; faces[i].id at the time of the build
    int nsurfs;
    int *surf_keys;  // owned; surface ids, ascending
    int *surf_rows;  // owned; the first face row of each
    int *id_keys;    // owned; nfaces FACE ids, ascending
    int *id_rows;    // owned; their rows
};

// Builds the lookups of the face table (an entry that is no FACE has no
// surface); with current 1 (the table's builder) they become the ones
// fixer_face_index_for finds for this table, with 0 (a pass's own, for a
// table built without them) they are only the caller's. 0, or -1 when
// memory runs out (nothing kept).
int build_fixer_face_index(const gco_data *entries, int num_ents, int nfaces, const face_data *faces, int current,
                           fixer_face_index *index);
// Releases the lists; the index is no longer found.
void free_fixer_face_index(fixer_face_index *index);

// The index last built for a table with these very faces (same count, same
// ids in the same rows), or null.
const fixer_face_index *fixer_face_index_for(int nfaces, const face_data *faces);

// The first face row on surface s, or the row of FACE id; -1 when none.
int fixer_first_face_of_surface(const fixer_face_index *index, int s);
int fixer_face_row(const fixer_face_index *index, int face_id);

#endif
