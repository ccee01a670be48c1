// Bringing a body's history forward feature by feature: before a feature
// is read, the features before it, its parents, its suppressed relatives
// in other bodies and the mirror sets it belongs to are unsuppressed
// again; and the record of every MIRROR_SET met on the way. Nothing here
// suppresses.
#ifndef QX_NX_READ_FEATURES_FEATURE_ROLLBACK_H
#define QX_NX_READ_FEATURES_FEATURE_ROLLBACK_H

#include "nx_read/features/feature_table.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

// Unsuppresses the suppressed rows before `row`, the row's parents as the
// table holds them and the row's feature itself (`list` holds it when the
// caller found it suppressed; the list is deleted here). The rows' states
// are kept in the table, and only rows that may have changed are asked
// again. The row's `suppressed` tells whether it stays suppressed. The
// last NX status.
int unsuppress_previous_feats(feat *feats, int row, uf_list_p_t list);
// Unsuppresses the suppressed ones among the parents in one call. The last
// NX status.
int unsuppress_parent_feats(tag_t feature, int num_parents, const tag_t *parents);
// For a suppressed feature: unsuppresses the suppressed features of the
// bodies its parents lie in, its suppressed parents, their earlier
// children and the instance sets among their later ones, then the feature
// itself. 0 when the feature ends unsuppressed, 1 when it does not.
int unsuppress_suppressed_relatives(tag_t feature, int num_parents, const tag_t *parents);
// For a member of mirror sets: the mirrored features up to its position
// and the sets themselves unsuppressed. The last NX status; -1 when a set
// or the member is not in the mirror set table.
int unsuppress_mirror_set_parents(tag_t feature);
// Records a MIRROR_SET not yet in the mirror set table, its two lists in
// order of sequence number. The last NX status.
int add_mirror_set(tag_t feature);

// Whether NX reports the feature suppressed; a state NX cannot report is
// taken as suppressed.
int ask_feat_suppressed(tag_t feature, const char *context);

#endif
