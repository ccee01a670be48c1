// The object interface for model views, cameras, lightweight section views
// and hidden components (nx_open_views.h).
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_core/nx_open_entry.h"

#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ui.h"
#include "platform/nx_ugopen/uf_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace nx;

namespace {

using nx_open::enter_call;
using nx_open::raise_status;

// Turns tag-based calls on views, cameras, section views and hidden components into reads and
// edits of the part's objects. A call resolves its tags, checks its input and only then writes;
// calls that write to the model's objects directly finish with part_changed. Builders are plain
// values whose fields touch nothing until commit, and the camera and section builders keep the new
// object's tag, so a second commit edits that object instead of making another. Links from a view
// to its camera, cut bodies and hidden components are stored as slot indices, which have meaning
// only within one part, hence the checks on the owning part.
void check(int status)
{
    if (status != 0)
        raise_status(status);
}

Object *view_object(tag_t tag)
{
    Object *v = nullptr;
    // A null tag is reported as NX_ERR_BAD_TAG here without asking model_view_of_tag; any other
    // refusal keeps the status that lookup returns.
    check(tag == NULL_TAG ? NX_ERR_BAD_TAG : model_view_of_tag(tag, &v));
    return v;
}

Part *part_object(tag_t tag)
{
    Part *p = find_part(tag);
    if (p == nullptr)
        raise_status(NX_ERR_BAD_TAG);
    return p;
}

bool finite3(const double v[3])
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

double length3(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

}  // namespace

namespace nx_open {

void view_origin(tag_t view, double origin[3])
{
    enter_call("View::Origin");
    ViewData d = view_data_or_default(view_object(view));
    std::memcpy(origin, d.center, sizeof d.center);
}

void set_view_origin(tag_t view, const double origin[3])
{
    enter_call("View::SetOrigin");
    Object *v = view_object(view);
    // Tested before view_data is touched, so a NaN or infinite coordinate leaves the old centre in
    // place.
    if (!finite3(origin))
        raise_status(NX_ERR_BAD_ARGUMENT);
    std::memcpy(view_data(v).center, origin, sizeof(double) * 3);
    part_changed(v->part);
}

double view_scale(tag_t view)
{
    enter_call("View::Scale");
    return view_data_or_default(view_object(view)).scale;
}

void set_view_scale(tag_t view, double scale)
{
    enter_call("View::SetScale");
    Object *v = view_object(view);
    if (!std::isfinite(scale) || !(scale > 0))
        raise_status(NX_ERR_BAD_ARGUMENT);
    view_data(v).scale = scale;
    part_changed(v->part);
}

void view_matrix(tag_t view, double matrix[9])
{
    enter_call("View::Matrix");
    // The orientation is held in the object's own first nine values, row after row, so the Z axis
    // starts at index 6.
    std::memcpy(matrix, view_object(view)->d, sizeof(double) * 9);
}

void fit_view(tag_t view)
{
    enter_call("View::Fit");
    fit_model_view(view_object(view));
}

bool fitted_box(tag_t view, double box[4])
{
    enter_call("View::FittedBox");
    const ModelView *m = model_view_of(view_object(view));
    // A view without model-view data counts as never fitted. On false the caller's box is left
    // unwritten.
    if (m == nullptr || !m->fitted)
        return false;
    std::memcpy(box, m->fit_box, sizeof m->fit_box);
    return true;
}

bool view_synchronize(tag_t view)
{
    enter_call("View::SynchroniseViews");
    const ModelView *m = model_view_of(view_object(view));
    // Missing model-view data reads as synchronisation off.
    return m != nullptr && m->synchronize;
}

void set_view_synchronize(tag_t view, bool on)
{
    enter_call("View::SetSynchroniseViews");
    Object *v = view_object(view);
    model_view(v).synchronize = on;
    part_changed(v->part);
}

std::vector<tag_t> view_visible_objects(tag_t view)
{
    enter_call("View::AskVisibleObjects");
    std::vector<tag_t> out;
    for (Object *o : shown_in_view(view_object(view)))
        out.push_back(o->tag);
    return out;
}

void delete_view(tag_t view)
{
    enter_call("View::Delete");
    // Called only for its checks: the tag must resolve to a model view before UF_VIEW_delete sees
    // it.
    view_object(view);
    check(UF_VIEW_delete(view));
}

void erase_in_view(tag_t view, tag_t object)
{
    enter_call("ViewDependentDisplayManager::Erase");
    Object *v = view_object(view);
    // uc6400 addresses the view by name, not by tag, so the name is taken from the resolved
    // object.
    check(uc6400(name_of(v).c_str(), object));
}

void application_switch(const std::string &app)
{
    enter_call("Session::ApplicationSwitchImmediate");
    // The comparison is exact, including case, and a refused name leaves the session's current
    // application unchanged.
    if (app != "UG_APP_MODELING" && app != "UG_APP_DRAFTING")
        raise_status(NX_ERR_NOT_SUPPORTED);
    session().application = app;
}

std::string application()
{
    enter_call("Session::ApplicationName");
    return session().application;
}

void enter_drafting(tag_t part)
{
    enter_call("Drafting::EnterDraftingApplication");
    // The part is checked first, so a bad part tag gives NX_ERR_BAD_TAG even while the session is
    // outside drafting.
    part_object(part);
    if (session().application != "UG_APP_DRAFTING")
        raise_status(NX_ERR_BAD_STATE);
}

tag_t find_camera(tag_t part, const std::string &name)
{
    enter_call("CameraCollection::FindObject");
    Part *p = part_object(part);
    // Passing null starts the walk and passing the last object continues it. The first camera with
    // the name wins, and running out of cameras gives 0 rather than an exception.
    for (Object *c = nullptr; (c = next_of_type(p, UF_camera_type, c));)
        if (has_name(c, name))
            return c->tag;
    return 0;
}

camera_data camera_values(tag_t camera)
{
    enter_call("Camera::Values");
    Object *c;
    check(typed_object(camera, UF_camera_type, &c));
    camera_data v;
    v.name = name_of(c);
    std::memcpy(v.position, c->d + CAMERA_POSITION, sizeof v.position);
    std::memcpy(v.target, c->d + CAMERA_TARGET, sizeof v.target);
    v.magnification = c->d[CAMERA_MAGNIFICATION];
    v.field_of_view = c->d[CAMERA_ANGLE];
    // The rows are not stored with the camera but worked out from its two points, so they cannot
    // disagree with them.
    camera_rows(v.position, v.target, v.matrix);
    return v;
}

camera_builder create_camera_builder(tag_t camera, const std::string &name)
{
    enter_call("CameraCollection::CreateCameraBuilder");
    camera_builder b;
    if (camera != 0) {
        b.values = camera_values(camera);
        b.camera = camera;
        return b;
    }
    Part *p = session().display;
    if (p == nullptr || p->work_view == nullptr)
        raise_status(NX_ERR_NO_PART);
    b.values.name = name;
    ViewData d = view_data_or_default(p->work_view);
    // Row Z of the work view points out of the screen. With the centre at (10, 20, 0) and Z = (0,
    // 0, 1), the target is (10, 20, 0) and the position (10, 20, 100).
    const double *z = p->work_view->d + 6;
    for (int c = 0; c < 3; c++) {
        b.values.target[c] = d.center[c];
        b.values.position[c] = d.center[c] + 100 * z[c];
    }
    std::memcpy(b.values.matrix, p->work_view->d, sizeof b.values.matrix);
    return b;
}

bool camera_builder::validate() const
{
    const camera_data &v = values;
    double rows[9];
    // The negated comparisons also reject NaN, for which every ordering test is false. camera_rows
    // writes to a scratch array here because only its success matters; commit fills values.matrix.
    if (destroyed || !finite3(v.position) || !finite3(v.target) || !camera_rows(v.position, v.target, rows) ||
        !std::isfinite(v.magnification) || !(v.magnification > 0) || !(v.field_of_view > 0) || !(v.field_of_view < 180))
        return false;
    // An existing camera skips the name test: commit does not rename it, and its own name would
    // otherwise count as taken.
    if (camera != 0)
        return true;
    Part *p = session().display;
    if (p == nullptr || v.name.empty() || v.name.size() > NAME_MAX)
        return false;
    for (Object *c = nullptr; (c = next_of_type(p, UF_camera_type, c));)
        if (has_name(c, v.name))
            return false;
    return true;
}

tag_t camera_builder::commit()
{
    enter_call("CameraBuilder::Commit");
    if (!validate())
        raise_status(NX_ERR_BAD_ARGUMENT);
    Shape s;
    s.type = UF_camera_type;
    s.named = true;
    s.nd = CAMERA_VALUES;
    std::memcpy(s.d + CAMERA_POSITION, values.position, sizeof values.position);
    std::memcpy(s.d + CAMERA_TARGET, values.target, sizeof values.target);
    s.d[CAMERA_MAGNIFICATION] = values.magnification;
    s.d[CAMERA_ANGLE] = values.field_of_view;
    camera_rows(values.position, values.target, values.matrix);
    if (camera != 0) {
        Object *c;
        check(typed_object(camera, UF_camera_type, &c));
        // Only the numeric values are replaced; the name and tag stay, so views that refer to this
        // camera's slot still find it.
        std::memcpy(c->d, s.d, sizeof(double) * CAMERA_VALUES);
        part_changed(c->part);
        return camera;
    }
    Part *p = session().display;
    Object *c = create_object(p, s);
    if (c == nullptr)
        raise_status(NX_ERR_NO_MEMORY);
    // A camera that cannot be named is removed again, so a failed commit leaves no nameless object
    // in the part.
    if (set_object_name(c, values.name) != 0) {
        delete_object(c);
        raise_status(NX_ERR_NO_MEMORY);
    }
    part_changed(p);
    // Remembering the tag turns later commits of this builder into edits, which also keeps
    // validate from finding the camera's own name taken.
    camera = c->tag;
    return camera;
}

void camera_builder::destroy()
{
    destroyed = true;
}

void apply_camera_to_view(tag_t camera, tag_t view)
{
    enter_call("Camera::ApplyToView");
    Object *c, *v = view_object(view);
    check(typed_object(camera, UF_camera_type, &c));
    // The view records the camera by slot index, which would point at an unrelated object if the
    // two belonged to different parts.
    if (c->part != v->part)
        raise_status(NX_ERR_WRONG_TYPE);
    // Writes the rows straight into the view's orientation. The scale is left alone, so the
    // camera's magnification has no effect on it here.
    camera_rows(c->d + CAMERA_POSITION, c->d + CAMERA_TARGET, v->d);
    std::memcpy(view_data(v).center, c->d + CAMERA_TARGET, sizeof(double) * 3);
    model_view(v).camera = c->index;
    part_changed(v->part);
}

tag_t view_camera(tag_t view)
{
    enter_call("View::Camera");
    const Object *c = camera_of(view_object(view));
    return c != nullptr ? c->tag : 0;
}

lightweight_section_builder create_lightweight_section_builder(tag_t section_view)
{
    enter_call("LightweightSectionCollection::CreateBuilder");
    lightweight_section_builder b;
    if (section_view == 0)
        return b;
    Object *v = view_object(section_view);
    // Must come before the dereference below, which relies on a section view having model-view
    // data.
    if (!is_section_view(v))
        raise_status(NX_ERR_WRONG_TYPE);
    const ModelView &m = *model_view_of(v);
    b.section_view = section_view;
    b.view_name = name_of(v);
    std::memcpy(b.origin, m.section_origin, sizeof b.origin);
    std::memcpy(b.normal, m.section_normal, sizeof b.normal);
    std::memcpy(b.rotation, v->d, sizeof b.rotation);
    for (uint32_t slot : m.sectioned)
        if (object_at(v->part, slot)->alive)
            b.objects.push_back(object_at(v->part, slot)->tag);
    return b;
}

bool lightweight_section_builder::validate() const
{
    if (destroyed || !finite3(origin) || !finite3(normal) || !(length3(normal) > 1e-12))
        return false;
    if (section_view != 0)
        return true;
    Part *p = session().display;
    // For a new view the name must be free in the display part; for an edited one it is not looked
    // at, as commit does not rename.
    return p != nullptr && !view_name.empty() && view_name.size() <= NAME_MAX &&
           !view_name_taken(p, view_name, nullptr);
}

tag_t lightweight_section_builder::commit()
{
    enter_call("LightweightSectionBuilder::Commit");
    Part *p = session().display;
    if (p == nullptr)
        raise_status(NX_ERR_NO_PART);
    // The conditions of validate are repeated one by one instead of calling it, so that a taken
    // name can be told apart as NX_ERR_EXISTS from a bad plane or an unusable name.
    if (destroyed || !finite3(origin) || !finite3(normal) || !(length3(normal) > 1e-12))
        raise_status(NX_ERR_BAD_ARGUMENT);
    if (section_view == 0 && (view_name.empty() || view_name.size() > NAME_MAX))
        raise_status(NX_ERR_BAD_ARGUMENT);
    if (section_view == 0 && view_name_taken(p, view_name, nullptr))
        raise_status(NX_ERR_EXISTS);
    // All bodies are resolved before the view is created or changed, so one bad tag aborts the
    // commit with the model untouched. An empty list is accepted.
    std::vector<uint32_t> cut;
    for (tag_t t : objects) {
        Object *o;
        check(live_object(t, &o));
        if (o->type != UF_solid_type || o->part != p)
            raise_status(NX_ERR_WRONG_TYPE);
        cut.push_back(o->index);
    }
    // The view looks along the plane's normal: its Z is the normal.
    double n[3], l = length3(normal), far[3];
    // The normal may have any usable length: (0, 0, 2) becomes n = (0, 0, 1), and with origin (5,
    // 0, 0) the eye point far is (5, 0, 1). Looking from far to origin makes the view's Z equal n.
    for (int c = 0; c < 3; c++)
        n[c] = normal[c] / l, far[c] = origin[c] + n[c];
    camera_rows(far, origin, rotation);
    Object *v;
    if (section_view != 0) {
        v = view_object(section_view);
    } else {
        Shape s;
        s.type = UF_view_type;
        s.subtype = UF_VIEW_LIGHTWEIGHT_SECTION_SUBTYPE;
        s.named = true;
        set_values(s, rotation, 9);
        v = create_object(p, s);
        if (v == nullptr)
            raise_status(NX_ERR_NO_MEMORY);
        if (set_object_name(v, view_name) != 0) {
            delete_object(v);
            raise_status(NX_ERR_NO_MEMORY);
        }
        // Set only once the view exists and has its name, so after a failed creation the builder
        // still stands for a new view.
        section_view = v->tag;
    }
    // Needed for an edited view, whose orientation still follows its previous plane; a new one
    // already got these values from its shape.
    std::memcpy(v->d, rotation, sizeof rotation);
    std::memcpy(view_data(v).center, origin, sizeof origin);
    ModelView &m = model_view(v);
    std::memcpy(m.section_origin, origin, sizeof origin);
    std::memcpy(m.section_normal, n, sizeof n);
    // Replaces the previous selection instead of adding to it, so bodies taken out of objects are
    // no longer recorded as cut.
    m.sectioned = cut;
    part_changed(p);
    return section_view;
}

void lightweight_section_builder::destroy()
{
    destroyed = true;
}

tag_t find_lightweight_section(tag_t part, const std::string &view_name)
{
    enter_call("LightweightSectionCollection::FindObject");
    Part *p = part_object(part);
    for (Object *v = nullptr; (v = next_of_type(p, UF_view_type, v));)
        if (is_section_view(v) && has_name(v, view_name))
            return v->tag;
    // Unlike find_camera, a missing name is an exception here, not 0.
    raise_status(NX_ERR_NOT_FOUND);
}

hide_components_builder create_hide_components_builder(tag_t part)
{
    enter_call("AssemblyManager::CreateHideComponentBuilder");
    part_object(part);
    hide_components_builder b;
    b.part = part;
    return b;
}

void hide_components_builder::commit()
{
    enter_call("HideComponentBuilder::Commit");
    Part *p = part_object(part);
    if (destroyed || p->work_view == nullptr)
        raise_status(NX_ERR_BAD_STATE);
    // Without a root occurrence no component can pass the test below, so any listed component
    // throws; an empty list still commits.
    tag_t root = UF_ASSEM_ask_root_part_occ(p->tag);
    std::vector<uint32_t> slots;
    for (tag_t c : components) {
        Object *inst = find_object(UF_ASSEM_ask_inst_of_part_occ(c));
        // Going from the occurrence to its instance and back under the root must give the same
        // tag. An occurrence deeper in the tree fails, because its instance belongs to a
        // subassembly's part and not to p.
        if (root == NULL_TAG || !UF_ASSEM_is_occurrence(c) || inst == nullptr || inst->part != p ||
            UF_ASSEM_ask_part_occ_of_inst(root, inst->tag) != c)
            raise_status(NX_ERR_WRONG_TYPE);
        slots.push_back(inst->index);
    }
    ModelView &m = model_view(p->work_view);
    // Runs after every component has passed, so one wrong tag hides nothing. Slots already present
    // are skipped, which covers duplicates in the list and repeated commits; components hidden
    // earlier stay hidden.
    for (uint32_t s : slots)
        if (std::find(m.hidden.begin(), m.hidden.end(), s) == m.hidden.end())
            m.hidden.push_back(s);
    part_changed(p);
}

void hide_components_builder::destroy()
{
    // Sets the flag without testing it, so repeating the call is harmless; a later commit raises
    // NX_ERR_BAD_STATE.
    destroyed = true;
}

std::vector<tag_t> hidden_components(tag_t view)
{
    enter_call("View::HiddenComponents");
    return hidden_component_occs(view_object(view));
}

}  // namespace nx_open
