// The feature table of one solid body: one row per feature in history
// order, with the class, the NX type and name, the relatives and the
// references the later steps of the history fill in; and the counting of
// the history lines the body will need.
#ifndef QX_NX_READ_FEATURES_FEATURE_TABLE_H
#define QX_NX_READ_FEATURES_FEATURE_TABLE_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

#include <string>
#include <vector>

// One feature of a body. The counts stand beside their arrays because the
// history steps read them as NX gave them; each array owns its items.
struct feat {
    std::string ftype;  // NX type name ("BLOCK", "SWP104")
    int ftype_id = 0;   // feature class (feature_types.h)
    std::string fname;  // NX feature name ("EXTRUDE(12)")
    tag_t ug_tag = NULL_TAG;
    int gco_id = 0;
    int work_id = -1;
    int num_parents = 0;
    std::vector<tag_t> parent_tags;
    int num_childs = 0;
    std::vector<tag_t> child_tags;
    int hist_proc_no = 1;
    int target_ref = -1;
    int tool_ref = -1;
    int num_target_ref_feats = 0;
    std::vector<int> target_ref_feats;
    int num_tool_ref_feats = 0;
    std::vector<int> tool_ref_feats;
    int ug_boolean = -2;  // not asked yet
    int suppressed = 0;
    // The suppression state NX last gave of the feature (-1 unknown) and
    // when: the count of suppressions made then, plus one (0 never asked).
    // A feature found unsuppressed stays so until something is suppressed.
    int nx_state = -1;
    unsigned nx_state_at = 0;
};

// Gives the n rows their initial values (their arrays emptied). 0.
int init_feat_table(feat *table, int n);
// Fills type, name, class and tag of the n rows from the body's NX feature
// list; returns the number of history lines (negative when there is
// neither primitive nor operation) and sets `prim_ops` to the booleans
// done when primitives were made, unless every primitive after the first
// is joined by a boolean of its own.
int load_feat_table(int n, feat *table, uf_list_p_t features, int *prim_ops);
// The history lines again from the rows' classes alone, after the readers
// changed them; always sets `prim_ops`.
int count_history_lines(int n, const feat *table, int *prim_ops);
// The debug dump of the table.
void print_feat_table(const feat *table, int n);
// 0 when the first META child of the row has its row at or before the
// limit row; 1 otherwise (no children, no META child, its row after the
// limit or missing, or a type enquiry failing first).
int count_meta_features(const feat *table, int row, int limit, int n);

#endif
