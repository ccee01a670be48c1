// The link features of a body (EXTRACT_BODY, PROMOTION, LINKED_BODY): the
// records that say which parent body each copies and which of the
// parent's features it copied, and the parent's feature list with the link
// standing for what it copied.
#ifndef QX_NX_READ_VIEWS_LINK_FEATURES_H
#define QX_NX_READ_VIEWS_LINK_FEATURES_H

#include "nx_read/views/feature_lists.h"
#include "platform/nx_ugopen/uf_modl.h"

// The number of link features among the body's `n` features; each
// EXTRACT_BODY goes into `*extract_list`, created on the first one.
int count_link_feats_ug(uf_list_p_t features, int n, uf_list_p_t *extract_list);
// The next link feature of the body from `*start`: its record (made when
// new), its parent body through the link's "Tool Body" reference, and the
// parent's features up to the link put into `parent_features` (all of
// them for PROMOTION and LINKED_BODY). 0, the failing status, or -1 (no
// tool body reference, a name without a number, nothing copied).
int get_next_extract_body(tag_t body, tag_t *parent, int n, tag_t *link, uf_list_p_t parent_features, int *start,
                          uf_list_p_t features);
// The parent's features whose sequence number is below `op_number` (every
// one for -1) into the record and `*list`: 0, -1 or a UF status.
int collect_parent_body_feats(int count, uf_list_p_t parent_features, extract_body *record, int op_number,
                              uf_list_p_t *list);
// `*found` becomes the body when it is the parent of a recorded link with
// as many features as were copied (else it is left, or set back to -1).
int find_extract_body_info(tag_t body, uf_list_p_t features, tag_t *found);
// The parent's list with its link feature in place of the features it
// copied: 0, or -1 when the body is no recorded parent or its count differs.
int trim_body_feature_list(tag_t body, int n, uf_list_p_t *features);

#endif
