// The body of a SEW feature taking the place of the bodies it was sewn
// from (RD_sew_feature_UG in feature_readers.h calls it).
#ifndef QX_NX_READ_FEATURES_SEWN_BODY_READER_H
#define QX_NX_READ_FEATURES_SEWN_BODY_READER_H

#include "platform/nx_ugopen/uf_defs.h"

struct feat_reader_args;

// Reads the sewn body into the store (a solid with its volume primitive,
// he_id the body), the row's gco_id the entry that stands for it; then each
// of the row's target and tool bodies found among the older entries gives
// its operand up: the earlier rows that used it use the sewn body, the
// first of them becomes FEAT_NOPROCESS, its B-rep is erased and the row
// becomes FEAT_PRIM. 0.
int RD_sewn_body_UG(feat_reader_args *a, tag_t body);

#endif
