// What goes with a drawing when it moves into a drawing part: the master's
// drafting objects that live in model space, and its groups with what is
// needed to rebuild them there.
#ifndef QX_NX_WRITE_FEATURES_DRAWING_EXPORT_LISTS_H
#define QX_NX_WRITE_FEATURES_DRAWING_EXPORT_LISTS_H

#include "platform/nx_ugopen/uf_defs.h"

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
// The objects that depend on the drawing's view of that name, the drawing
// made current for the walk (the display state given back as it was); the
// objects the view shows are counted in the progress file. 0, or the
// failing NX status of the walk (no list) or of the state's return.
int list_view_dependent_objects(tag_t drawing, const char *view_name, std::vector<tag_t> *objects);
// Each member of the groups carries a temporary mark naming its group and
// place there, which the export takes into the drawing part: 0, or the
// status of the last mark NX refused (reported).
int mark_group_members_ug(const std::vector<group_info> &groups);
// The marks taken off the members again (in the master).
void unmark_group_members_ug(const std::vector<group_info> &groups);
// The groups rebuilt in the drawing part from its objects' marks (removed
// after), patterns joining the groups whose pattern names hold theirs (a
// "MANU_TEXT" pattern blanked under krw); a member that did not come over
// is named in a warning, a group that got no member is not made. The
// status of the last NX call that failed, 0, or -1 without memory.
int regroup_objects_ug(tag_t part, const std::vector<group_info> &groups);

#endif
