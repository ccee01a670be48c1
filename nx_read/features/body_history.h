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
// Clears every entry of the store from `start` on (a body given up).
void erase_entries_from(gco_block *store, int start);

#endif
