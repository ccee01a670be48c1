// Views of the work part, the numbered view routines and the drawing and
// modelling display state.
#include "platform/nx_core/nx_layouts.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_drafting/nx_view_model.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdlib>
#include <cstring>

using namespace nx;

namespace {

// A view by its name; the empty name names none here.
Object *view_named(Part *p, const char *name)
{
    return name == nullptr || name[0] == '\0' ? nullptr : find_view(p, name);
}

bool layer_shown(const Part *p, int layer)
{
    return layer >= 1 && layer <= NUM_LAYERS && p->layers[layer].status != UF_LAYER_INACTIVE_LAYER;
}

// Whether a view shows a layer: by its own layer visibility when it keeps
// one, else by the part's layer status.
bool view_shows_layer(const Object *view, int layer)
{
    auto it = view->part->view_layers.find(view->index);
    if (it == view->part->view_layers.end())
        return layer_shown(view->part, layer);
    return layer >= 1 && layer <= NUM_LAYERS && it->second[(size_t)layer - 1] != 0;
}

}  // namespace

extern "C" int UF_VIEW_ask_tag_of_view_name(const char *view_name, tag_t *view_tag)
{
    NX_ENTER_PART("UF_VIEW_ask_tag_of_view_name", p);
    if (view_name == nullptr || view_tag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v = view_named(p, view_name);
    *view_tag = v == nullptr ? NULL_TAG : v->tag;
    return v == nullptr ? NX_ERR_NOT_FOUND : 0;
}

extern "C" int UF_VIEW_ask_type(tag_t view, UF_VIEW_type_t *type, UF_VIEW_subtype_t *subtype)
{
    NX_ENTER_INIT("UF_VIEW_ask_type");
    if (type == nullptr || subtype == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = typed_object(view, UF_view_type, &o);
    if (status != 0)
        return status;
    *type = is_sheet_view(o)    ? UF_VIEW_DRAWING_SHEET_TYPE
            : is_member_view(o) ? UF_VIEW_DRAWING_MEMBER_TYPE
                                : UF_VIEW_MODEL_TYPE;
    *subtype = o->subtype == UF_VIEW_LIGHTWEIGHT_SECTION_SUBTYPE ? UF_VIEW_LIGHTWEIGHT_SECTION_SUBTYPE
                                                                 : UF_VIEW_ORTHOGRAPHIC_SUBTYPE;
    return 0;
}

extern "C" int UF_VIEW_ask_work_view(tag_t *view)
{
    NX_ENTER_PART("UF_VIEW_ask_work_view", p);
    if (view == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *view = p->work_view->tag;
    return 0;
}

extern "C" int UF_VIEW_ask_view_matrix(tag_t view, double matrix[9])
{
    NX_ENTER_INIT("UF_VIEW_ask_view_matrix");
    if (matrix == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = typed_object(view, UF_view_type, &o);
    if (status != 0)
        return status;
    std::memcpy(matrix, o->d, 9 * sizeof(double));
    return 0;
}

extern "C" int UF_VIEW_ask_visible_objects(tag_t view, int *n_visible, tag_t **visible, int *n_clipped, tag_t **clipped)
{
    NX_ENTER_INIT("UF_VIEW_ask_visible_objects");
    if (n_visible == nullptr || visible == nullptr || n_clipped == nullptr || clipped == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *n_visible = *n_clipped = 0;
    *visible = *clipped = nullptr;
    Object *v;
    int status = typed_object(view, UF_view_type, &v);
    if (status != 0)
        return status;
    return tags_of(shown_in_view(v), visible, n_visible);
}

bool nx::view_shows(const Object *v, const Object *o)
{
    // Expressions and groups have nothing to draw. A sheet view shows what
    // lies on its drawing, every other view the model and its own objects.
    if (!is_displayable_type(o->type) || o->type == UF_expression_type || o->type == UF_group_type || o->blank != 0 ||
        !view_shows_layer(v, o->layer))
        return false;
    Object *own = dependent_view(o);
    return (own == v || (own == nullptr && !is_sheet_view(v))) && !erased_in(o, v);
}

std::vector<Object *> nx::shown_in_view(const Object *v)
{
    // view_shows for every object, with what depends on the view alone (its
    // layers, whether it is a sheet view) asked once.
    Part *p = v->part;
    bool layers[NUM_LAYERS + 1] = {false};
    for (int layer = 1; layer <= NUM_LAYERS; layer++)
        layers[layer] = view_shows_layer(v, layer);
    const bool sheet = is_sheet_view(v);
    // The objects and their per-view states are both in slot order: one
    // walk along each.
    auto edit = p->view_edits.begin();
    std::vector<Object *> shown;
    for (Object *o = nullptr; (o = next_object(p, o));) {
        if (!is_displayable_type(o->type) || o->type == UF_expression_type || o->type == UF_group_type ||
            o->blank != 0 || o->layer < 1 || o->layer > NUM_LAYERS || !layers[o->layer])
            continue;
        while (edit != p->view_edits.end() && edit->first < o->index)
            ++edit;
        const bool has_edits = edit != p->view_edits.end() && edit->first == o->index;
        bool erased = false;
        Object *own = view_state_of(o, has_edits ? &edit->second : nullptr, v, &erased);
        if ((own == v || (own == nullptr && !sheet)) && !erased)
            shown.push_back(o);
    }
    return shown;
}

extern "C" int uc6409(tag_t object, int *is_view_dep, char view_name[UF_OBJ_NAME_BUFSIZE])
{
    NX_ENTER_INIT("uc6409");
    if (is_view_dep == nullptr || view_name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *is_view_dep = 0;
    view_name[0] = '\0';
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    Object *view = dependent_view(o);
    *is_view_dep = view == nullptr ? 0 : 1;
    copy_text(view_name, UF_OBJ_NAME_BUFSIZE, view == nullptr ? std::string() : name_of(view));
    return 0;
}

namespace {

// A model object made dependent in one view leaves every other member view
// that showed it, and one made a model object again enters the member
// views that show the model: what those views show has changed since they
// were last updated, so they go out of date. The view the object now
// depends on showed it before and shows it still.
// The member views of a part that are not out of date, in slot order, kept
// from one change of a dependency to the next: a draft makes each of its
// views' objects dependent in turn, and after the first has put the other
// member views out of date the rest find none to ask. A view leaves the
// list as it goes out of date (or dies); one may enter it only where
// member_view_changes counts, and the list is then made again.
struct UpToDateMembers {
    const Part *part = nullptr;
    tag_t part_tag = NULL_TAG;
    unsigned long long changes = 0;
    bool made = false;
    std::vector<uint32_t> slots;
};

UpToDateMembers up_to_date_members;

bool up_to_date_member(const Part *p, const Object *m)
{
    auto data = p->view_data.find(m->index);
    return m->alive && m->type == UF_view_type && data != p->view_data.end() && data->second.drawing != NO_OBJECT &&
           !data->second.out_of_date;
}

std::vector<uint32_t> &up_to_date_member_slots(Part *p)
{
    UpToDateMembers &kept = up_to_date_members;
    if (!(kept.made && kept.part == p && kept.part_tag == p->tag && kept.changes == member_view_changes)) {
        kept.slots.clear();
        for (Object *m = nullptr; (m = next_of_type(p, UF_view_type, m));)
            if (up_to_date_member(p, m))
                kept.slots.push_back(m->index);
        kept.part = p, kept.part_tag = p->tag, kept.changes = member_view_changes, kept.made = true;
    } else {
        size_t n = 0;
        for (uint32_t slot : kept.slots)
            if (up_to_date_member(p, object_at(p, slot)))
                kept.slots[n++] = slot;
        kept.slots.resize(n);
    }
    return kept.slots;
}

int set_dependency_showing(Object *o, Object *v)
{
    // A view already out of date stays so whatever it shows: only the
    // others are asked what they show before and after.
    std::vector<Object *> members;
    std::vector<bool> before;
    for (uint32_t slot : up_to_date_member_slots(o->part)) {
        Object *m = object_at(o->part, slot);
        if (m == v)
            continue;
        members.push_back(m);
        before.push_back(view_shows(m, o));
    }
    int status = set_dependency(o, v);
    if (status != 0)
        return status;
    for (size_t i = 0; i < members.size(); i++)
        if (view_shows(members[i], o) != before[i])
            view_data(members[i]).out_of_date = true;
    return 0;
}

// uc6401 and uc6402: an empty name (uc6401 only) makes the object a model
// object again.
int make_dependent(const char *view_name, tag_t object, bool empty_is_model)
{
    Object *o, *v;
    int status = object_and_view(view_name, object, &o, &v);
    if (status != 0)
        return status;
    if (view_name[0] == '\0' && empty_is_model)
        return set_dependency_showing(o, nullptr);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    if (!is_displayable_type(o->type) || o->type == UF_view_type || o->type == UF_drawing_type ||
        o->type == UF_expression_type || o->type == UF_group_type)
        return NX_ERR_WRONG_TYPE;
    return set_dependency_showing(o, v);
}

}  // namespace

extern "C" int uc6402(const char *view_name, tag_t object)
{
    NX_ENTER_INIT("uc6402");
    return make_dependent(view_name, object, false);
}

extern "C" int uc6401(const char *view_name, tag_t object)
{
    NX_ENTER_INIT("uc6401");
    return make_dependent(view_name, object, true);
}

extern "C" int uc6446(const char *view_name, int *kind, int layers[256])
{
    NX_ENTER_PART("uc6446", p);
    if (kind == nullptr || layers == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *v = view_named(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    *kind = p->view_layers.count(v->index) ? 2 : 1;
    for (int i = 0; i < NUM_LAYERS; i++)
        layers[i] = view_shows_layer(v, i + 1) ? 1 : 0;
    return 0;
}

extern "C" int uc6447(const char *view_name, int kind, const int layers[256])
{
    NX_ENTER_PART("uc6447", p);
    Object *v = view_named(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    if (kind == 1) {
        if (p->view_layers.erase(v->index) != 0) {
            note_view_state_change();
            part_changed(p);
        }
        return 0;
    }
    if (kind != 2 || layers == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    for (int i = 0; i < NUM_LAYERS; i++)
        if (layers[i] != 0 && layers[i] != 1)
            return NX_ERR_BAD_ARGUMENT;
    // The fit index keeps its folds by the layers a view shows.
    note_view_state_change();
    std::vector<uint8_t> &own = p->view_layers[v->index];
    own.assign(layers, layers + NUM_LAYERS);
    part_changed(p);
    return 0;
}

extern "C" int uc6448(char view_name[UF_OBJ_NAME_BUFSIZE])
{
    NX_ENTER_PART("uc6448", p);
    if (view_name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    copy_text(view_name, UF_OBJ_NAME_BUFSIZE, name_of(p->work_view));
    return 0;
}

extern "C" int uc6449(const char *view_name)
{
    NX_ENTER_PART("uc6449", p);
    Object *v = view_named(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    if (p->work_view != v)
        part_changed(p);
    p->work_view = v;
    show_work_view_in_layout(p);
    return 0;
}

extern "C" int uc6454(const char *view_name)
{
    NX_ENTER_PART("uc6454", p);
    Object *v = view_named(p, view_name);
    if (v == nullptr)
        return NX_ERR_NOT_FOUND;
    if (v == p->work_view)
        return NX_ERR_BAD_STATE;
    delete_object(v);
    return 0;
}

extern "C" int UF_DRAW_set_display_state(int state)
{
    NX_ENTER_INIT("UF_DRAW_set_display_state");
    if (state != UF_DRAW_MODELING_STATE && state != UF_DRAW_DRAWING_STATE)
        return NX_ERR_BAD_ARGUMENT;
    session().display_state = state;
    return 0;
}

extern "C" int UF_DRAW_ask_display_state(int *state)
{
    NX_ENTER_INIT("UF_DRAW_ask_display_state");
    if (state == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *state = session().display_state;
    return 0;
}
