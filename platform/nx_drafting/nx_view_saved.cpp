// Saved views and what a view keeps beside its orientation: centre, scale,
// clipping, display settings, drawing reference point and display record.
#include "platform/nx_core/nx_layouts.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstring>
#include <vector>

using namespace nx;

namespace {

// uc6450's answer for a name another view or a drawing holds.
const int NAME_TAKEN = 4;
// uc6437's answer for a front plane behind the back plane.
const int FRONT_BEHIND_BACK = 31;

bool name_in_use(Part *p, const char *name)
{
    const std::string wanted(name);
    for (int type : {UF_view_type, UF_drawing_type})
        for (Object *o = nullptr; (o = next_of_type(p, type, o));)
            if (has_name(o, wanted))
                return true;
    return false;
}

bool in_range(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

int view_of_tag(tag_t tag, Object **view)
{
    return typed_object(tag, UF_view_type, view);
}

// The last fit's answer and what it was worked out from: the part and view
// (tags are never handed out twice), the view's orientation, whether it was
// a drawing's sheet view, and the count of changes to everything else the
// fit reads. `shared`: no point or curve had a per-view state and the view
// kept no layer visibility of its own, so that another view of the part
// without its own layers shows the same objects. The box's middle in view
// axes, or none when the view showed nothing to fit.
struct LastFit {
    bool kept = false;
    tag_t part = NULL_TAG, view = NULL_TAG;
    double matrix[9] = {0};
    bool sheet = false;
    bool shared = false;
    unsigned long long changes = 0;
    bool any = false;
    double mid[3] = {0, 0, 0};
};

// Whether any point or curve of the part is dependent in a view or has an
// erasure or a restyled stretch.
bool fitted_kinds_have_view_states(const Part *p)
{
    for (const auto &edits : p->view_edits) {
        const Object *o = object_at(p, edits.first);
        if (o->alive && fit_reads_kind(o->type) && !edits.second.empty())
            return true;
    }
    return false;
}

LastFit last_fit;

// The middle of the box, in the view's axes, of what the view shows; false
// when it shows nothing with points.
bool fitted_middle(const Object *v, double mid[3])
{
    double lo[3], hi[3];
    if (!indexed_fit_box(v, lo, hi))
        return false;
    for (int r = 0; r < 3; r++)
        mid[r] = (lo[r] + hi[r]) / 2;
    return true;
}

}  // namespace

extern "C" int uc6450(const char *view_name, const char *new_view_name, int flag1, int flag2)
{
    (void)flag1, (void)flag2;
    NX_ENTER_PART("uc6450", p);
    if (new_view_name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v = find_view(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    if (new_view_name[0] == '\0' || has_name(v, new_view_name))
        return 0;
    if (std::strlen(new_view_name) > NAME_MAX)
        return NX_ERR_NAME_TOO_LONG;
    if (name_in_use(p, new_view_name))
        return NAME_TAKEN;
    Shape shape;
    shape.type = UF_view_type;
    shape.named = true;
    set_values(shape, v->d, 9);
    Object *copy = create_object(p, shape);
    if (copy == nullptr)
        return NX_ERR_NO_MEMORY;
    if (set_object_name(copy, new_view_name) != 0) {
        delete_object(copy);
        return NX_ERR_NO_MEMORY;
    }
    auto own = p->view_data.find(v->index);
    if (own != p->view_data.end()) {
        // A saved view is a modelling view, whatever it was saved from.
        ViewData d = own->second;
        d.drawing = d.source = NO_OBJECT;
        d.manual_rect = false;
        p->view_data[copy->index] = d;
    }
    auto layers = p->view_layers.find(v->index);
    if (layers != p->view_layers.end())
        p->view_layers[copy->index] = layers->second;
    part_changed(p);
    return 0;
}

extern "C" int uc6466(char layout_name[UF_OBJ_NAME_BUFSIZE], char work_view_name[UF_OBJ_NAME_BUFSIZE])
{
    NX_ENTER_PART("uc6466", p);
    if (layout_name == nullptr || work_view_name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    copy_text(layout_name, UF_OBJ_NAME_BUFSIZE, current_layout_name(p));
    copy_text(work_view_name, UF_OBJ_NAME_BUFSIZE, name_of(p->work_view));
    return 0;
}

extern "C" int uc6434(const char *view_name, int mode, tag_t object, const double values[6])
{
    (void)object;
    NX_ENTER_PART("uc6434", p);
    Object *v = find_view(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    if (mode != 4 || values == nullptr || !finite_values(values, 6))
        return NX_ERR_BAD_ARGUMENT;
    double m[9];
    int status = UF_MTX3_initialize(values, values + 3, m);
    if (status != 0)
        return status;
    // The view's own values, on its own line alone.
    std::memcpy(v->d, m, sizeof m);
    object_changed(p, v);
    return 0;
}

extern "C" int uc6430(const char *view_name, double center[3], double *scale)
{
    NX_ENTER_PART("uc6430", p);
    if (center == nullptr || scale == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v = find_view(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    ViewData d = view_data_or_default(v);
    std::memcpy(center, d.center, sizeof d.center);
    *scale = d.scale;
    return 0;
}

extern "C" int uc6431(const char *view_name, const double center[3], double scale)
{
    NX_ENTER_PART("uc6431", p);
    if (center == nullptr || !finite_values(center, 3) || !std::isfinite(scale) || !(scale > 0))
        return NX_ERR_BAD_ARGUMENT;
    Object *v = find_view(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    ViewData &d = view_data(v);
    std::memcpy(d.center, center, sizeof d.center);
    d.scale = scale;
    part_changed(p);
    return 0;
}

extern "C" int uc6432(const char *view_name, int mode)
{
    NX_ENTER_PART("uc6432", p);
    Object *v = find_view(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    if (mode != 1)
        return NX_ERR_BAD_ARGUMENT;
    // A fit of the same view over nothing changed since the last fit takes
    // that fit's box: writers fit the work view more than once as they
    // finish a part.
    const bool sheet = is_sheet_view(v);
    const bool own_layers = p->view_layers.count(v->index) != 0;
    LastFit &last = last_fit;
    const bool same_objects = last.view == v->tag || (last.shared && !own_layers);
    if (!(last.kept && last.part == p->tag && same_objects && last.sheet == sheet &&
          last.changes == view_input_changes && std::memcmp(last.matrix, v->d, sizeof last.matrix) == 0)) {
        last.kept = false;
        last.any = fitted_middle(v, last.mid);
        last.part = p->tag, last.view = v->tag, last.sheet = sheet;
        last.shared = !own_layers && !fitted_kinds_have_view_states(p);
        last.changes = view_input_changes;
        std::memcpy(last.matrix, v->d, sizeof last.matrix);
        last.kept = true;
    }
    if (!last.any)
        return 0;
    // The middle of the box in view axes, back to absolute coordinates.
    const double *mid = last.mid;
    ViewData &d = view_data(v);
    for (int c = 0; c < 3; c++)
        d.center[c] = v->d[c] * mid[0] + v->d[3 + c] * mid[1] + v->d[6 + c] * mid[2];
    // A view's data is written on its own line alone.
    object_changed(p, v);
    return 0;
}

extern "C" int uc6444(const char *view_name, int settings[6])
{
    NX_ENTER_PART("uc6444", p);
    if (settings == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v = find_view(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    ViewData d = view_data_or_default(v);
    std::memcpy(settings, d.settings, sizeof d.settings);
    return 0;
}

extern "C" int uc6445(const char *view_name, const int settings[6])
{
    NX_ENTER_PART("uc6445", p);
    if (settings == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    const int top[6] = {6, 2, 2, 2, 2, 3};
    for (int i = 0; i < 6; i++)
        if (!in_range(settings[i], 1, top[i]))
            return NX_ERR_BAD_ARGUMENT;
    Object *v = find_view(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    std::memcpy(view_data(v).settings, settings, 6 * sizeof(int));
    object_changed(p, v);
    return 0;
}

extern "C" int uc6442(const char *view_name, double ref_point[2], double *scale)
{
    NX_ENTER_PART("uc6442", p);
    if (ref_point == nullptr || scale == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v = find_view(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    ViewData d = view_data_or_default(v);
    ref_point[0] = d.ref_point[0], ref_point[1] = d.ref_point[1];
    *scale = d.draw_scale;
    return 0;
}

extern "C" int uc6443(const char *view_name, const double ref_point[2], double scale)
{
    NX_ENTER_PART("uc6443", p);
    if (ref_point == nullptr || !finite_values(ref_point, 2) || !std::isfinite(scale) || !(scale > 0))
        return NX_ERR_BAD_ARGUMENT;
    Object *v = find_view(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    ViewData &d = view_data(v);
    d.ref_point[0] = ref_point[0], d.ref_point[1] = ref_point[1];
    d.draw_scale = scale;
    part_changed(p);
    return 0;
}

extern "C" int uc6436(const char *view_name, int status[2], double distance[2])
{
    NX_ENTER_PART("uc6436", p);
    if (status == nullptr || distance == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v = find_view(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    ViewData d = view_data_or_default(v);
    for (int i = 0; i < 2; i++)
        status[i] = d.clip_status[i], distance[i] = d.clip_distance[i];
    return 0;
}

extern "C" int uc6437(const char *view_name, const int status[2], const double distance[2])
{
    NX_ENTER_PART("uc6437", p);
    if (status == nullptr || distance == nullptr || !in_range(status[0], 1, 3) || !in_range(status[1], 1, 3) ||
        !finite_values(distance, 2))
        return NX_ERR_BAD_ARGUMENT;
    Object *v = find_view(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    if (status[0] == 2 && status[1] == 2 && distance[0] < distance[1])
        return FRONT_BEHIND_BACK;
    ViewData &d = view_data(v);
    for (int i = 0; i < 2; i++)
        d.clip_status[i] = status[i], d.clip_distance[i] = distance[i];
    object_changed(p, v);
    return 0;
}

extern "C" int UF_DRAW_set_view_angle(tag_t view, double angle)
{
    NX_ENTER_INIT("UF_DRAW_set_view_angle");
    Object *v;
    int status = view_of_tag(view, &v);
    if (status != 0)
        return status;
    if (!std::isfinite(angle))
        return NX_ERR_BAD_ARGUMENT;
    if (!is_member_view(v))
        return NX_ERR_WRONG_TYPE;
    double a = std::fmod(angle, 360.0);
    view_data(v).angle = a < 0 ? a + 360.0 : a;
    part_changed(v->part);
    return 0;
}
