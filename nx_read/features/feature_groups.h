// NX groups and feature sets as GROUP entries of the store: every top-level
// group or feature set one entry listing the GCO ids of its members, nested
// ones entries of their own that are members of their parent.
#ifndef QX_NX_READ_FEATURES_FEATURE_GROUPS_H
#define QX_NX_READ_FEATURES_FEATURE_GROUPS_H

#include "platform/nx_ugopen/uf_defs.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct gco_block;

// What one pass keeps: the entries that were in the store when it
// started, by NX tag (and by the tag their tg_id names), and the GROUP
// entries it made, by tag. Built once per pass.
struct group_pass {
    gco_block *store = nullptr;
    int first_id = 0;
    std::unordered_map<int32_t, std::vector<int>> by_he_id;
    std::unordered_map<int32_t, std::vector<int>> by_tg_id;
    std::unordered_map<int32_t, int> groups;
};

// Indexes the store's entries for a pass starting now.
void init_group_pass(group_pass *pass, gco_block *store);

// The pass over the part: feature sets, then groups. 0.
int get_feature_set_info(gco_block *store, tag_t part);

// The members of one NX group into its GROUP entry. 0, or -1 when the tag
// is no group or the entry is not its GROUP entry.
int process_group_members_ug(group_pass *pass, tag_t group, int group_id);
// The children of one feature set into its GROUP entry. 0, or -1 when the
// tag is no feature or the entry is not its GROUP entry.
int process_feature_children_ug(group_pass *pass, tag_t set, int n_children, const tag_t *children, int group_id);

// Appends a member to a GROUP entry. 0, or -1 (nothing changed) for an id
// out of range, an entry that is no GROUP, or a member already listed
// (with the "aleady a group member" line).
int add_gco_id_to_group(gco_block *store, int group_id, int member_id);

#endif
