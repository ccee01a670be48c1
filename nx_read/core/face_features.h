// The face feature attribute (FACE_FEATURE_ATTR) of a face read from a
// Parasolid body: the store ids of the primitive features that made the
// face. The primitive feature reader sits in the feature history room above
// this one, so it hands its reader in (set_primitive_feature_reader) before
// a read; without it a feature not yet in the store adds no id.
#ifndef QX_NX_READ_CORE_FACE_FEATURES_H
#define QX_NX_READ_CORE_FACE_FEATURES_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;

// Reads one feature into the store from *next_gco_id on (advancing it), as
// a primitive a face's attribute can name: 0, or -99 when the feature's
// reader gave up.
typedef int (*primitive_feature_reader_t)(tag_t feature, int layer, gco_block *store, int *next_gco_id, int colour,
                                          int *ps_status);
void set_primitive_feature_reader(primitive_feature_reader_t reader);

// Gives the FACE entry `face_id` (NX face `face`) the ids of the PRIMSOL
// entries of the features that made it, reading a feature the store does
// not hold yet: 0, also when the face has no feature; -1 when NX cannot
// answer (reported, no attribute).
int RD_face_features_UG(int face_id, tag_t face, int layer, gco_block *store, int colour, int *status_word);

#endif
