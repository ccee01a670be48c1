// The reference pass of a body's feature rows: which NX body each
// primitive's result lives in (its work id) and, for each boolean, the
// bodies (positive) or feature rows (negated tags) it combines; what the
// history lines are matched on.
#ifndef QX_NX_READ_FEATURES_FEATURE_REFERENCES_H
#define QX_NX_READ_FEATURES_FEATURE_REFERENCES_H

#include "nx_read/features/feature_table.h"
#include "platform/nx_ugopen/uf_defs.h"

// Work ids and targets of the rows. `solid_id` -1 stands for the body's
// own tag. 0, or 1 when the body's final primitive cannot be found.
int process_feature_references(tag_t body_tag, int solid_id, feat *feats, int count, int prim_ops);
// The row of the primitive that ends up as the body (every work id then
// 0), or -1.
int get_target_id(feat *feats, int count, int prim_ops);
// Rolls the model through the history so that each boolean's target and
// tool bodies are asked their primitives as they stood at it. The last NX
// status.
int get_reference_body_lists(feat *feats, int count, int target_row);
// Gives `ref_id` as work id to the one earlier row it can belong to
// (`tool_target` 2 a target body, 1 a tool body). That row, or -1.
int assign_ref_work_id(int ref_id, feat *feats, int row, int tool_target);
// An operation whose target nothing else names, in a body that began as a
// link feature's copy: its first parent among a link record's copied
// features (records in list order) names that record's link feature; an
// earlier row of that feature becomes the target (`target_ref` its tag
// negated). 1 when the target was set, else 0.
int locate_extract_body_target(feat *feats, int row);
// The primitives still without work id that a boolean's tool body names
// as a parent. 0; `num_prims_with_no_work_id` the primitives left.
int process_unset_work_ids(feat *feats, int count, int *num_prims_with_no_work_id);
// The one earlier primitive a primitive booleaned at creation can act
// on, or -1.
int check_for_previous_prim_target(feat *feats, int row, int count);

#endif
