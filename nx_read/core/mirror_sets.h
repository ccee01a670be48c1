// The mirror sets met while a body's features are read: per MIRROR_SET
// feature the features it mirrors and its members, each list in ascending
// order of the features' sequence numbers, so that member k stands for
// mirrored feature k. The feature history fills the table; the reader core
// suppresses a set's mirrored features through it.
#ifndef QX_NX_READ_CORE_MIRROR_SETS_H
#define QX_NX_READ_CORE_MIRROR_SETS_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

#include <vector>

struct mirror_set {
    tag_t set_tag = NULL_TAG;
    int num_feats = 0;
    std::vector<tag_t> feat_tags;
    std::vector<int> feat_seq_nos;
    int num_members = 0;
    std::vector<tag_t> member_tags;
    std::vector<int> member_seq_nos;
};

// The sets of the part being read; emptied when a part read starts.
extern std::vector<mirror_set> mirror_set_table;
void clear_mirror_set_table(void);
// The record of a set, null when the table has none.
mirror_set *find_mirror_set(tag_t set);

// Sorts record `record` (1-based) of the table: its mirrored features by
// ascending sequence number, then its members, the tags moving with their
// numbers (of equal numbers the first stays first). 0.
int sort_feature_id_lists(int record, std::vector<mirror_set> &table);

// The MIRROR_SETs among the sets a feature is a member of, in NX's order,
// each traced under QXL_DEBUG. The status of the sets' enquiry.
int ask_mirror_sets_of_member(tag_t feature, std::vector<tag_t> *mirror_sets);

// For a member of a MIRROR_SET in the table: suppresses, in one call, the
// set's mirrored features from the member's position on that are not
// suppressed yet. -1 when a set of the feature is not in the table or the
// feature is not among its members; else the status of the last NX call.
int RD_mirror_set_UG(tag_t feature);

// Every suppression made while a body's features are read is counted, so
// that the suppression states the feature history keeps of its rows are
// asked again after one.
extern unsigned feature_suppressions;
// UF_MODL_suppress_feature counted as above.
int suppress_feature_list(uf_list_p_t list);

#endif
