// Object calls: type, status, display properties, names, deletion, walks
// and the work part's default creation settings.
#include "platform/nx_core/nx_body_calls.h"
#include "platform/nx_core/nx_drf_data.h"
#include "platform/nx_core/nx_feat_calls.h"
#include "platform/nx_core/nx_gdt_data.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_core/nx_view_calls.h"
#include "platform/nx_core/nx_rule_calls.h"
#include "platform/nx_ugopen/uf_obj.h"

using namespace nx;

namespace {

// A live object that has a display: NX_ERR_WRONG_TYPE for matrices and views.
// A feature set is shown or hidden as a whole, as NX's feature groups are.
bool is_feature_set(const Object *o)
{
    if (o->type != UF_feature_type)
        return false;
    auto f = o->part->features.find(o->index);
    return f != o->part->features.end() && f->second.type == "FSET";
}

// Sets *obj even when it answers NX_ERR_WRONG_TYPE, so callers go by the status and not by the
// pointer.
int displayable_object(tag_t tag, Object **obj)
{
    int status = live_object(tag, obj);
    if (status != 0)
        return status;
    return is_displayable_type((*obj)->type) || is_feature_set(*obj) ? 0 : NX_ERR_WRONG_TYPE;
}

}  // namespace

// Tries the tag as a part, then as an object, then as an edge known to consumed_edge. Parts need
// their own look-up because the table behind live_object holds objects alone. The outputs are
// zeroed first, so a tag that fits none of the three leaves 0 and 0 along with the error.
extern "C" int UF_OBJ_ask_type_and_subtype(tag_t object, int *type, int *subtype)
{
    NX_ENTER_INIT("UF_OBJ_ask_type_and_subtype");
    if (type == nullptr || subtype == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *type = *subtype = 0;
    if (Part *p = find_part(object)) {
        (void)p;
        *type = 1;  // NX's part type
        return 0;
    }
    Object *o;
    int status = live_object(object, &o);
    if (status == 0) {
        *type = o->type;
        *subtype = o->subtype;
    } else if (consumed_edge(object)) {
        // As NX's condemned edge: still an edge, no longer in a body.
        *type = UF_solid_type;
        *subtype = EDGE_SUBTYPE;
        status = 0;
    }
    return status;
}

// Returns the state itself and no error code, so a failure from take_failure reads as
// UF_OBJ_DELETED, the same answer as for a tag that nothing knows.
extern "C" int UF_OBJ_ask_status(tag_t object)
{
    if (take_failure("UF_OBJ_ask_status") != 0)
        return UF_OBJ_DELETED;
    if (const Object *o = find_object(object); o != nullptr)
        return o->condemned ? UF_OBJ_CONDEMNED : UF_OBJ_ALIVE;
    if (consumed_edge(object))
        return UF_OBJ_CONDEMNED;
    return find_part(object) != nullptr ? UF_OBJ_ALIVE : UF_OBJ_DELETED;
}

// Answers for objects only: a part's own tag is not in the object table and gives NX_ERR_BAD_TAG,
// with NULL_TAG in the output.
extern "C" int UF_OBJ_ask_owning_part(tag_t object, tag_t *owning_part)
{
    NX_ENTER_INIT("UF_OBJ_ask_owning_part");
    if (owning_part == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *owning_part = NULL_TAG;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    *owning_part = o->part->tag;
    return 0;
}

extern "C" int UF_OBJ_is_displayable(tag_t object, int *is_displayable)
{
    NX_ENTER_INIT("UF_OBJ_is_displayable");
    if (is_displayable == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *is_displayable = FALSE;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    *is_displayable = is_displayable_type(o->type) || is_feature_set(o) ? TRUE : FALSE;
    return 0;
}

// Knows the type alone, so a feature set, which UF_OBJ_is_displayable accepts through its record,
// cannot be told from other features here.
extern "C" int UF_OBJ_is_type_displayable(int type, int *is_displayable)
{
    NX_ENTER_INIT("UF_OBJ_is_type_displayable");
    if (is_displayable == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *is_displayable = is_displayable_type(type) ? TRUE : FALSE;
    return 0;
}

// The whole struct is cleared before the object is looked up, so on a bad tag or a type without
// display the caller reads zeros and not old values.
extern "C" int UF_OBJ_ask_display_properties(tag_t object, UF_OBJ_disp_props_t *props)
{
    NX_ENTER_INIT("UF_OBJ_ask_display_properties");
    if (props == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *props = UF_OBJ_disp_props_t{};
    Object *o;
    int status = displayable_object(object, &o);
    if (status != 0)
        return status;
    props->layer = o->layer;
    props->color = o->color;
    props->blank_status = o->blank;
    props->line_width = o->width;
    props->font = o->font;
    props->highlight_status = FALSE;
    return 0;
}

// The setters share one shape: a displayable object, a checked value.
#define NX_SET_DISPLAY(fn, field, valid)                                                \
    extern "C" int fn(tag_t object, int value)                                          \
    {                                                                                   \
        NX_ENTER_INIT(#fn);                                                             \
        Object *o;                                                                      \
        int status = displayable_object(object, &o);                                    \
        if (status != 0)                                                                \
            return status;                                                              \
        if (!(valid))                                                                   \
            return NX_ERR_BAD_ARGUMENT;                                                 \
        if (&o->field == &o->blank && nx::fit_reads_kind(o->type) && o->blank != value) \
            nx::note_view_input_change();                                               \
        o->field = (decltype(o->field))value;                                           \
        nx::part_changed(o->part);                                                      \
        return 0;                                                                       \
    }

// The address test in the macro holds only where field is blank, so a new width or font does not
// count as a change of what views take in. Blanking an object of a kind that fit_reads_kind
// accepts notes a change; sending 1 again does not, though part_changed is called both times. The
// object is checked before the value, so a bad tag with a bad value reports the tag.
NX_SET_DISPLAY(UF_OBJ_set_blank_status, blank, value == 0 || value == 1)
NX_SET_DISPLAY(UF_OBJ_set_line_width, width, valid_width(value))
NX_SET_DISPLAY(UF_OBJ_set_font, font, value >= 0 && value <= FONT_MAX)

extern "C" int UF_OBJ_set_color(tag_t object, int color)
{
    NX_ENTER_INIT("UF_OBJ_set_color");
    Object *o;
    int status = displayable_object(object, &o);
    if (status != 0)
        return status;
    // Slot 0 of the palette is the background and no object colour, so the range is 1 to
    // NUM_COLORS - 1.
    if (color < 1 || color >= NUM_COLORS)
        return NX_ERR_BAD_COLOR;
    o->color = color;
    part_changed(o->part);
    return 0;
}

extern "C" int UF_OBJ_set_layer(tag_t object, int layer)
{
    NX_ENTER_INIT("UF_OBJ_set_layer");
    Object *o;
    int status = displayable_object(object, &o);
    if (status != 0)
        return status;
    if (layer < 1 || layer > NUM_LAYERS)
        return NX_ERR_BAD_LAYER;
    // Compared before the layer is written, since afterwards the old value is gone; setting the
    // layer the object already has notes nothing.
    if (fit_reads_kind(o->type) && o->layer != layer)
        note_view_input_change();
    o->layer = layer;
    part_changed(o->part);
    return 0;
}

// No translucency is read from the object: the value is 0 throughout, and the call only checks
// that the tag has a display.
extern "C" int UF_OBJ_ask_translucency(tag_t object, int *translucency)
{
    NX_ENTER_INIT("UF_OBJ_ask_translucency");
    if (translucency == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *translucency = 0;
    Object *o;
    return displayable_object(object, &o);
}

extern "C" int UF_OBJ_set_name(tag_t object, const char *name)
{
    NX_ENTER_INIT("UF_OBJ_set_name");
    if (name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    std::string text = name;
    if (text.size() > NAME_MAX)
        return NX_ERR_NAME_TOO_LONG;
    // Views, drawings and layer categories are known by their names: they
    // cannot lose them or share them.
    if (o->type == UF_view_type || o->type == UF_drawing_type || o->type == CATEGORY_TYPE) {
        if (text.empty())
            return NX_ERR_BAD_ARGUMENT;
        if (o->type == CATEGORY_TYPE && text.size() > CATEGORY_NAME_MAX)
            return NX_ERR_NAME_TOO_LONG;
        // Walks the live objects of the same type and part. The object itself is passed over, so
        // giving it the name it already has succeeds. has_name compares bytes, so "TOP" and "Top"
        // are two names, and a deleted view no longer holds its name.
        for (Object *v = nullptr; (v = next_of_type(o->part, o->type, v));)
            if (v != o && has_name(v, text))
                return NX_ERR_EXISTS;
    }
    // A drawing takes its sheet view along; drafting objects follow their view.
    status =
        o->type == UF_view_type || o->type == UF_drawing_type ? rename_with_views(o, text) : set_object_name(o, text);
    if (status != 0)
        return status;
    part_changed(o->part);
    return 0;
}

extern "C" int UF_OBJ_ask_name(tag_t object, char name[UF_OBJ_NAME_BUFSIZE])
{
    NX_ENTER_INIT("UF_OBJ_ask_name");
    if (name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    name[0] = '\0';
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    // An empty name counts as none: after UF_OBJ_set_name with "" on a plain object this answers
    // NX_ERR_NO_NAME and leaves an empty string.
    if (o->name_len == 0)
        return NX_ERR_NO_NAME;
    copy_text(name, UF_OBJ_NAME_BUFSIZE, name_of(o));
    return 0;
}

// Works out what has to go before delete_object does the work: the object may be swapped for the
// feature that made it, and a drawing or a GD&T instance brings further objects. delete_object
// itself tests none of the conditions below, so code that calls it directly must know that they
// hold.
extern "C" int UF_OBJ_delete_object(tag_t object)
{
    NX_ENTER_INIT("UF_OBJ_delete_object");
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    // An object made by a datum feature goes with its feature.
    if (Object *f = feature_of(o))
        if (goes_with_its_objects(o->part->features[f->index]))
            o = f;
    // Tested on whatever goes, which may now be the feature. set_matrix counts users, so a matrix
    // that a coordinate system still points to is refused; the part must also keep its WCS and its
    // work view.
    if (o->users > 0 || o == o->part->wcs || o == o->part->work_view)
        return NX_ERR_BAD_STATE;
    if (o->type == UF_drawing_type)
        delete_drawing_views(o);
    // A GD&T display instance takes its symbols, frame curves and hatching
    // with it.
    std::vector<Object *> shown;
    // The members are collected while the instance still has its record, and deleted after it.
    // Their pointers stay good because a deleted Object keeps its memory in the part's blocks; the
    // alive test passes over a member that has already gone or is listed twice.
    if (o->type == UF_tol_feature_instance_type && o->part->gdt != nullptr) {
        auto i = o->part->gdt->instances.find(o->index);
        if (i != o->part->gdt->instances.end())
            for (const std::vector<uint32_t> *made : {&i->second.texts, &i->second.curves, &i->second.hatches})
                for (Object *m : live_members(o->part, *made))
                    shown.push_back(m);
    }
    delete_object(o);
    for (Object *m : shown)
        if (m->alive)
            delete_object(m);
    return 0;
}

// Gives live objects in creation order, condemned ones too. NULL_TAG means the end of the walk as
// well as a bad part, a bad tag or a failure. A deleted object's tag is no longer found, so a
// caller that deletes as it walks must ask for the next tag first.
extern "C" tag_t UF_OBJ_cycle_all(tag_t part, tag_t object)
{
    if (take_failure("UF_OBJ_cycle_all") != 0)
        return NULL_TAG;
    Part *p = find_part(part);
    if (p == nullptr)
        return NULL_TAG;
    Object *from = nullptr;
    if (object != NULL_TAG) {
        from = find_object(object);
        if (from == nullptr || from->part != p)
            return NULL_TAG;
    }
    Object *next = next_object(p, from);
    return next == nullptr ? NULL_TAG : next->tag;
}

extern "C" int UF_OBJ_cycle_objs_in_part(tag_t part, int type, tag_t *object)
{
    NX_ENTER_INIT("UF_OBJ_cycle_objs_in_part");
    if (object == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    Object *from = nullptr;
    // The font table is made when first looked for.
    if (type == UF_font_table_type && *object == NULL_TAG)
        font_table_of(p);
    if (*object != NULL_TAG) {
        // The type must match because next_of_type follows the chain that the given object is in,
        // whatever type is asked for.
        int status = typed_object(*object, type, &from);
        if (status != 0)
            return status;
        if (from->part != p)
            return NX_ERR_BAD_ARGUMENT;
    }
    // As NX's, the cycle passes condemned objects (UF_OBJ_cycle_all gives them).
    Object *next = next_of_type(p, type, from);
    while (next != nullptr && next->condemned)
        next = next_of_type(p, type, next);
    *object = next == nullptr ? NULL_TAG : next->tag;
    return 0;
}

extern "C" logical UF_OBJ_is_object_a_promotion(tag_t object)
{
    Object *o = find_object(object);
    return o != nullptr && o->alive && promotion_of(o) != nullptr ? TRUE : FALSE;
}

// These defaults are what create_object puts on a new object; objects already made keep their own
// values.
extern "C" int UF_OBJ_ask_def_cre_settings(UF_OBJ_cre_settings_t *settings)
{
    NX_ENTER_PART("UF_OBJ_ask_def_cre_settings", p);
    if (settings == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    settings->color = p->def_color;
    settings->font = p->def_font;
    settings->width = p->def_width;
    return 0;
}

extern "C" int UF_OBJ_set_def_cre_settings(const UF_OBJ_cre_settings_t *settings)
{
    NX_ENTER_PART("UF_OBJ_set_def_cre_settings", p);
    if (settings == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // All three values are checked before the first is stored, so a refused struct leaves the
    // defaults as they were.
    if (settings->color < 1 || settings->color >= NUM_COLORS)
        return NX_ERR_BAD_COLOR;
    if (settings->font < 0 || settings->font > FONT_MAX || !valid_width(settings->width))
        return NX_ERR_BAD_ARGUMENT;
    p->def_color = settings->color;
    p->def_font = settings->font;
    p->def_width = settings->width;
    part_changed(p);
    return 0;
}

extern "C" int UF_OBJ_set_def_cre_width(int width)
{
    NX_ENTER_PART("UF_OBJ_set_def_cre_width", p);
    if (!valid_width(width))
        return NX_ERR_BAD_ARGUMENT;
    p->def_width = width;
    part_changed(p);
    return 0;
}

extern "C" int UF_OBJ_set_def_cre_line_font(int font)
{
    NX_ENTER_PART("UF_OBJ_set_def_cre_line_font", p);
    // Both 0 and FONT_MAX are valid fonts, the same range as in UF_OBJ_set_font.
    if (font < 0 || font > FONT_MAX)
        return NX_ERR_BAD_ARGUMENT;
    p->def_font = font;
    part_changed(p);
    return 0;
}
