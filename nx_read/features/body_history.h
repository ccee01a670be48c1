// One solid body read from its feature history for the reader core: the
// body's NX feature list handed to the CSG builder (body_csg.h).
#ifndef QX_NX_READ_FEATURES_BODY_HISTORY_H
#define QX_NX_READ_FEATURES_BODY_HISTORY_H

#include "nx_read/core/feature_prepass.h"

// The body history reader handed to the reader core: 0 with *csg_id the
// CSG solid made at the end of the store, or -99 (the body is to be read
// through Parasolid; the entries made for it are erased).
int read_body_feature_history(Feature_process_list *node, tag_t body, int layer, int colour, gco_block *store,
                              Feature_process_list *head, int *csg_id);
// The primitive feature reader handed to the reader core for face feature
// attributes: one feature read as a primitive (RD_primitive_feature_UG)
// while face_feature_mode says it is read on a face's behalf.
int read_face_feature_primitive(tag_t feature, int layer, gco_block *store, int *next_gco_id, int colour,
                                int *ps_status);
// Clears every entry of the store from `start` on (a body given up).
void erase_entries_from(gco_block *store, int start);

#endif
