// The object interface of the NX stand-in for the session and its parts:
// the displayed and work part, undo marks, the work view and the view
// layout, the options manager, modelling preferences and expressions.
// Failures are thrown as nx_open::exception.
#ifndef QX_PLATFORM_NX_CORE_NX_OPEN_SESSION_H
#define QX_PLATFORM_NX_CORE_NX_OPEN_SESSION_H

#include <string>
#include <vector>

#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_ugopen/uf_defs.h"

namespace nx_open {

// The session's work and display part; throw when there is none.
tag_t work_part();
tag_t display_part();

// Whether the part collection allows more than one displayed part.
void set_allow_multiple_displayed_parts(bool allow);
bool allow_multiple_displayed_parts();

// Undo marks: visibility 0 visible, 1 invisible. A mark's id is handed
// back. Undoing the last n visible marks removes them with the invisible
// marks set after them. The stand-in keeps no history: when the work part
// has gained objects since the oldest mark undone, nothing is undone and
// an exception (NX_ERR_NOT_SUPPORTED) is thrown.
int set_undo_mark(int visibility, const std::string &name);
void undo_last_visible_marks(int n);
int undo_mark_count();
// Undoing also gives the work part's features back the suppression they
// had at the mark; faces and edges the session looked at since do not count
// as objects gained. Undoing to a mark undoes it and every mark after it;
// deleting a mark forgets it and undoes nothing. An id no mark has throws
// NX_ERR_NOT_FOUND.
void undo_to_mark(int mark_id);
void delete_undo_mark(int mark_id);

// A view of a part.
struct view {
    tag_t tag = 0;
    std::string name;
};

// The part's current work view.
view work_view(tag_t part);
// The part's current layout ("L1" unless a made one is open, uc6468),
// showing its work view.
struct layout {
    std::string name;
    std::vector<view> views;
};
layout current_layout(tag_t part);
// A modelling view of the part by name (exact); throws when there is none.
view find_modeling_view(tag_t part, const std::string &name);
// The layout shows new_view in place of old_view; replacing the work view
// makes new_view the work view. adjust is accepted and not used.
void replace_view(tag_t part, tag_t old_view, tag_t new_view, bool adjust);

// An integer setting of the options manager, from the customer defaults
// ("UG_viewFittingOption"); throws for an unknown or non-integer one.
int options_int_value(const std::string &name);

// The modelling preference that holds back updates.
void set_update_pending(bool pending);
bool update_pending();

// The expressions of a part in groups; a stand-in part has one group,
// "Default", holding its expressions in creation order, each as its
// equation "name=value".
struct expression_group {
    std::string name;
    std::vector<std::string> equations;
};
std::vector<expression_group> expression_groups(tag_t part);

}  // namespace nx_open

#endif
