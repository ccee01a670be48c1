// Drafting views through the object interface, and the edit-view-settings
// builder.
#include "platform/nx_drafting/nx_open_drafting.h"
#include "platform/nx_core/nx_open_entry.h"

#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_obj.h"

namespace nx_open {

namespace {

// raise_status throws, so callers can use the returned part without a null test.
nx::Part *part_of(tag_t tag)
{
    nx::Part *p = nx::find_part(tag);
    if (p == nullptr)
        raise_status(NX_ERR_BAD_TAG);
    return p;
}

// Accepts only a live member view of a drawing. It runs when the builder is made and again at
// commit, because the builder keeps tags and a view may die in between.
nx::Object *live_builder_view(const edit_view_settings_builder &b, tag_t view)
{
    nx::Object *v = nx::find_object(view);
    if (v == nullptr || !v->alive || v->type != UF_view_type || !nx::is_member_view(v))
        raise_status(NX_ERR_BAD_TAG);
    (void)b;
    return v;
}

// Each call that takes a builder runs this before using it, so a destroyed builder is refused
// everywhere, a second destroy included.
void need_alive(const edit_view_settings_builder &b)
{
    if (b.destroyed)
        raise_status(NX_ERR_BAD_STATE);
}

}  // namespace

std::vector<drafting_view> drafting_views(tag_t part)
{
    enter_call("DraftingViewCollection");
    nx::Part *p = part_of(part);
    std::vector<drafting_view> out;
    // The cycle starts from null and ends when null comes back; each step needs the view of the
    // step before, which is why `v` is both argument and result.
    for (nx::Object *v = nullptr; (v = nx::next_of_type(p, UF_view_type, v));)
        if (nx::is_member_view(v))
            out.push_back({v->tag, nx::name_of(v)});
    return out;
}

drafting_view find_drafting_view(tag_t part, const std::string &name)
{
    enter_call("DraftingViewCollection::FindObject");
    // If two views share the name, the first in the order of drafting_views is returned.
    for (const drafting_view &v : drafting_views(part))
        if (v.name == name)
            return v;
    raise_status(NX_ERR_NOT_FOUND);
    return drafting_view();
}

edit_view_settings_builder create_drawing_edit_view_settings_builder(tag_t part,
                                                                     const std::vector<drafting_view> &views)
{
    enter_call("SettingsManager::CreateDrawingEditViewSettingsBuilder");
    nx::Part *p = part_of(part);
    // The perspective below is read from views[0], so an empty list has to be refused before that.
    if (views.empty())
        raise_status(NX_ERR_BAD_ARGUMENT);
    edit_view_settings_builder b;
    b.part = part;
    for (const drafting_view &view : views) {
        nx::Object *v = live_builder_view(b, view.tag);
        // A live view of another part gives NX_ERR_NOT_FOUND, unlike a dead or unsuitable tag,
        // which gives NX_ERR_BAD_TAG.
        if (v->part != p)
            raise_status(NX_ERR_NOT_FOUND);
        b.views.push_back(view.tag);
    }
    // This is a copy: set_perspective changes only the builder, and the views follow at commit.
    b.perspective = nx::view_data_or_default(nx::find_object(views[0].tag)).perspective;
    return b;
}

// Checks the builders in turn and stops at the first null or destroyed one. It changes no view, so
// each builder still needs its own commit.
void process_for_multiple_objects_settings(const std::vector<edit_view_settings_builder *> &builders)
{
    enter_call("SettingsManager::ProcessForMultipleObjectsSettings");
    for (const edit_view_settings_builder *b : builders) {
        if (b == nullptr)
            raise_status(NX_ERR_BAD_ARGUMENT);
        need_alive(*b);
    }
}

bool perspective(const edit_view_settings_builder &builder)
{
    enter_call("ViewStylePerspectiveBuilder::Perspective");
    need_alive(builder);
    return builder.perspective;
}

void set_perspective(edit_view_settings_builder &builder, bool on)
{
    enter_call("ViewStylePerspectiveBuilder::SetPerspective");
    need_alive(builder);
    builder.perspective = on;
}

void commit(edit_view_settings_builder &builder)
{
    enter_call("Builder::Commit");
    need_alive(builder);
    // Every view first, so that a view gone meanwhile changes none.
    std::vector<nx::Object *> views;
    for (tag_t t : builder.views)
        views.push_back(live_builder_view(builder, t));
    for (nx::Object *v : views) {
        nx::ViewData &d = nx::view_data(v);
        // The part is marked as changed only for a view whose value really differs, so committing
        // an untouched setting does not mark it.
        if (d.perspective != builder.perspective)
            part_changed(v->part);
        d.perspective = builder.perspective;
    }
}

void destroy(edit_view_settings_builder &builder)
{
    enter_call("Builder::Destroy");
    need_alive(builder);
    // Only the flag is set; what an earlier commit wrote to the views stays.
    builder.destroyed = true;
}

bool view_perspective(tag_t view)
{
    enter_call("BaseView::Perspective");
    nx::Object *v = nx::find_object(view);
    // There is no member view test here, so any live view's perspective can be asked for, not just
    // a drafting view's.
    if (v == nullptr || !v->alive || v->type != UF_view_type)
        raise_status(NX_ERR_BAD_TAG);
    return nx::view_data_or_default(v).perspective;
}

}  // namespace nx_open
