// The features of one solid body for the feature pre-pass: their tags in
// history order and how many of each class there are, which decide whether
// the body is rebuilt from its features or read through Parasolid.
#ifndef QX_NX_READ_FEATURES_BODY_FEATURES_H
#define QX_NX_READ_FEATURES_BODY_FEATURES_H

#include "nx_read/core/feature_prepass.h"

// Fills the counts and the malloc'ed tag array of the node's body (for an
// occurrence, of its prototype, loading its part fully when it is partly
// loaded). Features suppressed at read time are deleted from the part in
// memory and left out. The node's tag is negated when the body holds an
// EXTRACT_BODY, PROMOTION or LINKED_BODY feature (not with
// QXL_OFF_EXTRACT_BODY). -1 when the features cannot be had, else the
// status of the last feature name enquiry.
int get_body_feature_list_ug(Feature_process_list *node, int *num_feat, tag_t **feat_tags, int *num_prim, int *num_bool,
                             int *num_oper, int *num_unsupported, int *num_suppressed, int *num_noproc_ref);

#endif
