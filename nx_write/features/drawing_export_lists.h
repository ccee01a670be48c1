// What goes with a drawing when it moves into a drawing part: the master's
// drafting objects that live in model space, and its groups with what is
// needed to rebuild them there.
#ifndef QX_NX_WRITE_FEATURES_DRAWING_EXPORT_LISTS_H
#define QX_NX_WRITE_FEATURES_DRAWING_EXPORT_LISTS_H

#include "platform/nx/uf_defs.h"

#include <string>
#include <vector>

// One group of the master part.
struct group_info {
    tag_t group = NULL_TAG;
    std::string name;                        // empty when it has none
    std::vector<tag_t> members;              // every member
    std::vector<std::string> pattern_names;  // of the members that are patterns, each once
    std::vector<std::string> member_names;   // of the other named members, in order, repeats kept
};

// The part's drafting entities (type 25), then dimensions (26), that do
// not depend on a view. 0.
int list_model_drafting_objects(tag_t part, std::vector<tag_t> *objects);
// The part's groups in cycling order. A group without members, or whose
// last member could not be asked, is not recorded; a failing member list
// ends the collecting. The status of the last NX call made.
int list_groups_ug(tag_t part, std::vector<group_info> *groups);

#endif
