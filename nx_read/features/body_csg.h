// One solid body rebuilt from its feature history as a CSG solid of the
// store: the table loaded, unsupported features judged, the body rolled
// back to its first feature, the reader pass replaying the history, the
// classes checked, references resolved and the history lines stored in a
// CSGSOL entry with the body's colour. Whatever comes of it, no feature of
// the body is left suppressed.
#ifndef QX_NX_READ_FEATURES_BODY_CSG_H
#define QX_NX_READ_FEATURES_BODY_CSG_H

#include "nx_read/core/feature_prepass.h"
#include "nx_read/features/feature_table.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

struct gco_block;

// The CSG solid of `body_tag` made at *ngco, its primitives and tools
// after it. `body_tag2` (> 0) becomes the solid's he_id in place of the
// body. `features` is the body's NX feature list of `nfeat` features;
// `head` the pre-pass's nodes. *csg_id gets the solid's gco id. 0 with
// *ngco past everything made; -99 when the body cannot be carried as a
// CSG solid (*ngco unchanged; what was made from the old *ngco on is the
// caller's to erase).
int process_features_into_csg(tag_t body_tag, tag_t body_tag2, gco_block *store, int *ngco, int layer, int colour,
                              int nfeat, uf_list_p_t features, Feature_process_list *head, int *csg_id);

// The steps of the build, each on the loaded table of n rows.

// Every feature's NX boolean sign into `ug_boolean`, suppressed ones
// brought back for the question; `link_bodies` keeps them back (another
// body of the part extracts from this one). 0.
int ask_feat_booleans(feat *feats, int n, bool link_bodies);
// Suppresses the unsuppressed children of row i; their number, -1 when NX
// cannot give the relatives.
int suppress_unsuppressed_children(feat *feats, int i);
// Turns into primitives the primitive booleans with a boolean child until
// their number is `prim_ops`. 0 when it is, else 1.
int resolve_primbool_mismatch(feat *feats, int n, int prim_ops, int *processed);
// 0 when the classes make one body and `lines` lines; 1 when primitives
// and booleans do not match, 2 when the lines do not.
int check_feat_class_consistency(const feat *feats, int n, int lines);
// A primitive boolean acting on a subtracted earlier row takes the
// opposite sign. The number of primitive booleans without target.
int adjust_primbool_booleans(feat *feats, int n, int prim_ops, int *oper_codes);
// Unsuppresses every row found suppressed. 0, 1 when no list can be made.
int restore_feat_suppression(feat *feats, int n);
// Unsuppresses the suppressed children of every row; their number.
int unsuppress_suppressed_children(feat *feats, int n);

#endif
