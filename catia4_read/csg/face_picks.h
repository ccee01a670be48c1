// Face picks of the feature readers of CATIA V4 smart solids: drafts,
// shells, thicknesses and until limits name the faces they act on by
// picks, each leading through a relimited edge (or directly) to faces of
// an earlier local solid. The faces of the solid the feature applies to
// that lie where a picked face lay and on its surface are found, read
// into the store and appended to the face list of the feature's entry.
//
// Elements are data addresses unless a name says "INDEX entry offset".
// Tolerances are 0.01 mm in model units (0.01 / the units factor).
#ifndef QX_CATIA4_READ_CSG_FACE_PICKS_H
#define QX_CATIA4_READ_CSG_FACE_PICKS_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;
struct pick_rec;
struct scratch_faces;

// The feature kinds (the feature element's subtypes).
enum {
    FEATURE_DRAFT = 28,
    FEATURE_SHELL = 32,
    FEATURE_UNTIL = 36,
    FEATURE_THICKNESS = 40,
};

// Statuses of read_face_picks_cat besides 0 (it may also end with the
// relimited-edge reader's own).
enum {
    FACE_PICKS_NOT_A_FEATURE = 1,  // no draft, shell, until or thickness element
    FACE_PICKS_NO_TABLE = 2,       // no pick table, or no memory for the picks
    FACE_PICKS_NONE_FOUND = -10,   // a pick gave no face
};

// The feature's picks as records (side1 the picked face designation with
// its faces; side2 empty): sub-record 224, or sub-record 14 for a shell.
// The array (free with free_edge_picks) may exist even on failure.
pick_rec **read_face_picks_cat(int feature, int *count, int *status);

// The faces (data addresses, heap, *count; null when none) of the step's
// local solid lying where the pick's faces lie and on their surfaces.
// area: the step's scratch area (null: one of its own); local: the step's
// local faces (null: looked up); extents: the step's extents cache (null:
// none kept).
struct face_extents_cache;
int *match_picked_faces_cat(int model, int kind, const pick_rec *pick, cat_id_map *ids, gco_block *store, int *count,
                            int *status, scratch_faces *area = nullptr, const int *local = nullptr, int nlocal = 0,
                            face_extents_cache *extents = nullptr);

// Reads the faces the feature's picks designate into the store and appends
// their ids to the face list of the PRIMSOL entry feature_entry. *status 0;
// FACE_PICKS_NONE_FOUND when a pick found none; the pick reading's, the
// element information's, the store growth's or a face reader's failure.
void rd_feature_faces_catia(int model, int kind, int feature, int feature_entry, cat_id_map *ids, gco_block *store,
                            int *status);

// The feature_info of the PRIMSOL entry's primitive record (every
// primitive record opens with it), or null for any other entry.
struct feature_info;
feature_info *feature_face_info(gco_block *store, int entry);
// The faces of the PRIMSOL entry's face list (0 for any other entry).
int feature_face_count(const gco_block *store, int entry);
// A feature is kept with the faces its picks found, whatever the face
// reading ended with; when it ended with a failure this writes "Warning:
// picks of <kind> F found N faces (status S) - solid N - kept with the faces
// found", so that a feature acting on fewer faces than picked is named.
void warn_feature_faces(const char *kind, int feature, int solid, int status, int count);

// Faces read into scratch entries by the face picks since the last call,
// which empties the count (each face of a step is read once).
int take_face_picks_reads(void);

#endif
