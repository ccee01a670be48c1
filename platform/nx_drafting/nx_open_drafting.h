// The object interface of the NX stand-in for drafting views: the work
// part's drafting views (the member views of its drawings) and the
// drawing edit-view-settings builder with its perspective setting.
// Failures are thrown as nx_open::exception.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_OPEN_DRAFTING_H
#define QX_PLATFORM_NX_DRAFTING_NX_OPEN_DRAFTING_H

#include <string>
#include <vector>

#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_ugopen/uf_defs.h"

namespace nx_open {

// A drafting view of a part (a BaseView).
struct drafting_view {
    tag_t tag = 0;
    std::string name;
};

// The part's drafting views, in the order they were placed.
std::vector<drafting_view> drafting_views(tag_t part);
// A drafting view of the part by name (exact); throws NX_ERR_NOT_FOUND.
drafting_view find_drafting_view(tag_t part, const std::string &name);

// The settings builder of the part's drafting settings manager for the
// given drafting views (at least one). Its view style's perspective starts
// as the first view's. Commit sets it on every view (saved with the part);
// after destroy every call on the builder throws NX_ERR_BAD_STATE.
struct edit_view_settings_builder {
    tag_t part = 0;
    std::vector<tag_t> views;
    bool perspective = false;
    bool destroyed = false;
};
edit_view_settings_builder create_drawing_edit_view_settings_builder(tag_t part,
                                                                     const std::vector<drafting_view> &views);
// The settings manager takes the builders to edit together; each must be
// alive.
void process_for_multiple_objects_settings(const std::vector<edit_view_settings_builder *> &builders);
bool perspective(const edit_view_settings_builder &builder);
void set_perspective(edit_view_settings_builder &builder, bool on);
void commit(edit_view_settings_builder &builder);
void destroy(edit_view_settings_builder &builder);

// Whether a drafting view shows its model in perspective.
bool view_perspective(tag_t view);

}  // namespace nx_open

#endif
