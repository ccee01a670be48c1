// The feature pre-pass of a part's solid bodies: one Feature_process_list
// node per solid body, filled with the body's features and their classes
// by the feature history room, and the summary of what will be done with
// each. The feature history sits above this room, so it hands its two
// services in (set_feature_history_services) before a read; without them
// the pre-pass says so and every body is read as before.
#ifndef QX_NX_READ_CORE_FEATURE_PREPASS_H
#define QX_NX_READ_CORE_FEATURE_PREPASS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;

struct Feature_process_list {
    int tag = 0;  // the body; negated when it holds a link feature
    int num_feat = 0;
    tag_t *feat_tags = nullptr;               // malloc'ed, freed with the list
    double body_mprops[5] = {0, 0, 0, 0, 0};  // volume, area, centre x y z (part units)
    int num_prim = 0, num_bool = 0, num_oper = 0;
    int num_unsupported = 0, num_suppressed = 0;
    int num_unsupported_related = 0;  // unsupported features with child features
    int num_failed = 0, num_partial = 0;
    int feat_status = 0;  // 0, -1 partial, -2 failed, -99 through Parasolid
    Feature_process_list *next = nullptr;
};

typedef int (*body_feature_lister_t)(Feature_process_list *node, int *num_feat, tag_t **feat_tags, int *num_prim,
                                     int *num_bool, int *num_oper, int *num_unsupported, int *num_suppressed,
                                     int *num_unsupported_related);
typedef void (*feature_summary_printer_t)(Feature_process_list *head, int post);

void set_feature_history_services(body_feature_lister_t lister, feature_summary_printer_t printer);

// Rebuilds one solid body from its node's features into the store: 0 with
// *csg_id the CSG solid made, -99 when the body is to be read through
// Parasolid (nothing of it left in the store).
typedef int (*body_history_reader_t)(Feature_process_list *node, tag_t body, int layer, int colour, gco_block *store,
                                     Feature_process_list *head, int *csg_id);
void set_body_history_reader(body_history_reader_t reader);
// Whether a body is rebuilt from its features: 1 yes, 0 no (read through
// Parasolid: an unsupported feature with children, or nothing left to
// read), -1 not in the list or not to be read.
int ask_feature_processing_ug(tag_t body, Feature_process_list *head);
// The body's outcome for the post-processing summary: failed (-99), or
// -2 with failed features, -1 with partial ones, else 0 (also *status).
void mark_feature_processing_failed(tag_t body, Feature_process_list *head);
void set_feature_processing_result(tag_t body, int *status, Feature_process_list *head);
// The model pass's step for a solid body chosen for its features: the
// body checked alive (a dead one brought back by unsuppressing its
// features, body_status.h) and solid, handed to the history reader. 0
// with *csg_id the CSG solid made; -99 when the body is read through
// Parasolid, also for a dead body that cannot be brought back.
int RD_body_features_UG(Feature_process_list *head, tag_t body, int layer, int colour, gco_block *store, int *csg_id);
// The post-processing summary over the nodes.
void print_feature_post_summary(Feature_process_list *head);

// Fills the node from its body's feature history: the lister's result, or
// -1 when no lister was handed in.
int RD_preprocess_features_UG(Feature_process_list *node);
// The pre-pass over the listed objects: a node per required solid body,
// newest first, and the pre-processing summary; with link bodies, each
// body with link features but the first swaps its place in the list with
// the solid body pre-processed before it. -1 when memory runs out.
int preprocess_solid_features_ug(gco_block *store, tag_t *list, int listed, Feature_process_list **head);
// Frees the nodes and their feature tags.
void free_feature_process_list(Feature_process_list **head);

#endif
