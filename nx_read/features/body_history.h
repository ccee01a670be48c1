// One solid body read from its feature history: its feature table loaded,
// the body rolled back to its first feature, the reader pass run, and
// every feature of the body unsuppressed again whatever came of it.
#ifndef QX_NX_READ_FEATURES_BODY_HISTORY_H
#define QX_NX_READ_FEATURES_BODY_HISTORY_H

#include "nx_read/core/feature_prepass.h"

// The body history reader handed to the reader core. The CSG history of
// the rows is not built yet, so the body is always left to Parasolid: -99.
int read_body_feature_history(Feature_process_list *node, tag_t body, int layer, int colour, gco_block *store);

#endif
