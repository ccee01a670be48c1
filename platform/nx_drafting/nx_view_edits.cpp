// Objects erased from a view and curve stretches drawn otherwise in a view.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace nx;

namespace {

// uc6400's answers: no such view; a feature or an occurrence, whose bodies
// or objects are what is erased.
const int NO_SUCH_VIEW = 1;
const int NOT_ERASABLE = 3;

// The types uc6406 can restyle; its stretches are parameter ranges, which need an object with a
// start and an end.
bool is_curve(const Object *o)
{
    return o->type == UF_line_type || o->type == UF_circle_type || o->type == UF_conic_type ||
           o->type == UF_spline_type;
}

bool same_range(const double a[2], const double b[2])
{
    return std::fabs(a[0] - b[0]) <= 1e-12 && std::fabs(a[1] - b[1]) <= 1e-12;
}

}  // namespace

// Answers are mixed: object_and_view's status, the two small codes above, or an NX_ERR value. A
// zero status with a null view means the name matched no view.
extern "C" int uc6400(const char *view_name, tag_t object)
{
    NX_ENTER_INIT("uc6400");
    Object *o, *v;
    int status = object_and_view(view_name, object, &o, &v);
    if (status != 0)
        return status;
    if (v == nullptr)
        return NO_SUCH_VIEW;
    // Tested before the general type check so that these two types get their own answer instead of
    // NX_ERR_WRONG_TYPE.
    if (o->type == UF_feature_type || o->type == UF_component_type)
        return NOT_ERASABLE;
    if (!is_displayable_type(o->type) || o->type == UF_view_type || o->type == UF_drawing_type)
        return NX_ERR_WRONG_TYPE;
    // Erasing twice succeeds without adding a second edit or marking the part changed.
    if (erased_in(o, v))
        return 0;
    ViewEdit e;
    e.kind = ViewEdit::ERASED;
    e.view = v->index;
    note_view_state_change();
    forget_fit_chunk(o);
    o->part->view_edits[o->index].push_back(e);
    part_changed(o->part);
    return 0;
}

// For color, font and width, -1 means no change. All three at -1 removes the stretch stored for
// this view and range.
extern "C" int uc6406(const char *view_name, tag_t object, const double range[2], int color, int font, int width)
{
    NX_ENTER_INIT("uc6406");
    if (range == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o, *v;
    int status = object_and_view(view_name, object, &o, &v);
    if (status != 0)
        return status;
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    if (!is_curve(o))
        return NX_ERR_WRONG_TYPE;
    // The range must run forward inside 0 to 1: 0.25 to 0.5 passes, 0.5 to 0.5 does not. Color 0
    // is refused.
    if (!finite_values(range, 2) || !(range[0] >= 0 && range[0] < range[1] && range[1] <= 1) ||
        !(color == -1 || (color >= 1 && color < NUM_COLORS)) || !(font >= -1 && font <= 7) ||
        !(width == -1 || valid_width(width)))
        return NX_ERR_BAD_ARGUMENT;
    // A stretch hidden over the whole curve erases it from the view.
    note_view_state_change();
    forget_fit_chunk(o);
    // Indexing creates an empty list for an object that had none; the end of the function removes
    // it if it stays empty.
    std::vector<ViewEdit> &edits = o->part->view_edits[o->index];
    // A new style replaces the one with the same view and range. Stretches that merely overlap are
    // kept, and the new one goes last.
    for (size_t i = 0; i < edits.size(); i++)
        if (edits[i].kind == ViewEdit::RESTYLED && edits[i].view == v->index && same_range(edits[i].range, range)) {
            edits.erase(edits.begin() + (long)i);
            break;
        }
    if (color != -1 || font != -1 || width != -1) {
        ViewEdit e;
        e.kind = ViewEdit::RESTYLED;
        e.view = v->index;
        e.range[0] = range[0], e.range[1] = range[1];
        e.color = color, e.font = font, e.width = width;
        edits.push_back(e);
    }
    // This ends the life of the list that edits refers to, so nothing may use edits afterwards.
    if (edits.empty())
        o->part->view_edits.erase(o->index);
    part_changed(o->part);
    return 0;
}

extern "C" int UF_VIEW_ask_vde_data(tag_t object, int *num_vde, UF_VIEW_vde_data_p_t *vde_data)
{
    NX_ENTER_INIT("UF_VIEW_ask_vde_data");
    if (num_vde == nullptr || vde_data == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_vde = 0;
    *vde_data = nullptr;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    auto it = o->part->view_edits.find(o->index);
    if (it == o->part->view_edits.end())
        return 0;
    std::vector<UF_VIEW_vde_data_t> out;
    for (const ViewEdit &e : it->second) {
        Object *v = object_at(o->part, e.view);
        // Dependencies are not display changes, and edits naming a deleted view have no view to
        // report.
        if (e.kind == ViewEdit::DEPENDENT || !v->alive)
            continue;
        UF_VIEW_vde_data_t d{};
        d.view_tag = v->tag;
        // An erasure is reported as the whole curve, 0 to 1, with font 0.
        d.start_parameter = e.kind == ViewEdit::ERASED ? 0 : e.range[0];
        d.end_parameter = e.kind == ViewEdit::ERASED ? 1 : e.range[1];
        d.color = e.color;
        d.font = e.kind == ViewEdit::ERASED ? 0 : e.font;
        d.width = e.width;
        out.push_back(d);
    }
    // Leaves the count at 0 and the pointer null instead of allocating an empty block.
    if (out.empty())
        return 0;
    *vde_data = static_cast<UF_VIEW_vde_data_t *>(std::malloc(out.size() * sizeof(UF_VIEW_vde_data_t)));
    // The count is still 0 here, as it is set only once the block is filled.
    if (*vde_data == nullptr)
        return NX_ERR_NO_MEMORY;
    for (size_t i = 0; i < out.size(); i++)
        (*vde_data)[i] = out[i];
    *num_vde = (int)out.size();
    return 0;
}
