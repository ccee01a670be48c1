// What the feature reader asks of the solid features: their bodies, faces
// and edges, their boolean, their parameters as expression texts, their
// placement; and the part's modelling angle tolerance.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace nx;

// Turns one parameter expression into a text the caller must release with free. With edit set, the
// result is the name and formula, such as p3=2*5, and the formula is not evaluated; with edit 0 it
// is the value alone, here 10. Null means the expression is no longer alive or, with edit 0, that
// its formula does not evaluate.
char *nx::parameter_text(Part *p, uint32_t slot, int edit)
{
    Object *e = object_at(p, slot);
    if (!e->alive)
        return nullptr;
    const Expression &x = p->expressions[e->index];
    if (edit != 0)
        return dup_text(x.name + "=" + x.formula);
    double v = 0;
    if (eval_formula(p, x.formula, &v) != 0)
        return nullptr;
    // The longest %.16g text of a double is 23 characters and its terminator, so 40 bytes never
    // truncate. Sixteen digits print 0.1 as 0.1, where seventeen would show its rounding error.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.16g", v);
    return dup_text(buf);
}

namespace {

// The feature of a tag when it is of `type` and has `count` parameters.
int primitive(tag_t tag, const char *type, size_t count, Object **obj, Feature **f)
{
    int status = feature_record(tag, obj, f);
    if (status != 0)
        return status;
    // The exact count is what lets callers index params up to count without a further bounds
    // check.
    if ((*f)->type != type || (*f)->params.size() != count)
        return NX_ERR_WRONG_TYPE;
    return 0;
}

// Parameter texts into the callers' pointers; all or none.
int parameter_texts(Part *p, const Feature &f, int edit, char **out[], size_t n)
{
    // Does not check n against params, so the caller must have made sure that the feature holds at
    // least n parameters.
    for (size_t i = 0; i < n; i++) {
        *out[i] = parameter_text(p, f.params[i], edit);
        if (*out[i] == nullptr) {
            // Slot i is already null here and the slots after it are untouched, so callers null
            // them all beforehand. A failure at i = 2 frees texts 0 and 1, leaving the caller
            // nothing to release.
            for (size_t k = 0; k < i; k++) {
                std::free(*out[k]);
                *out[k] = nullptr;
            }
            return NX_ERR_BAD_FORMULA;
        }
    }
    return 0;
}

// Shared by the face and edge enquiries; subtype and ask must name the same kind of entity, since
// which of them is used depends on whether the feature is tracked.
int body_list(tag_t feature, uf_list_p_t *list, int subtype, int (*ask)(tag_t, uf_list_p_t *))
{
    if (list == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *list = nullptr;
    Object *o;
    Feature *f;
    int status = feature_record(feature, &o, &f);
    if (status != 0)
        return status;
    Object *body = feature_body(o->part, *f);
    // A feature without a body is no error: the caller gets a new list with nothing put in it.
    if (body == nullptr)
        return UF_MODL_create_list(list);
    // An untracked feature has no record of which entities are its own, so the answer is that of
    // the whole body, which can include entities other features made.
    if (!f->tracked)
        return ask(body->tag, list);
    // The feature's own faces or edges.
    const std::vector<int> &own = subtype == FACE_SUBTYPE ? f->faces : f->edges;
    status = UF_MODL_create_list(list);
    for (size_t i = 0; status == 0 && i < own.size(); i++) {
        // The record holds kernel entities, while callers need tags, so each entity is first
        // matched to its object under the body.
        Object *sub = sub_object(body, own[i], subtype);
        status = sub == nullptr ? NX_ERR_NO_MEMORY : UF_MODL_put_list_item(*list, sub->tag);
    }
    // A failure part way gives up the whole list, so a partial answer is not passed off as
    // complete.
    if (status != 0)
        UF_MODL_delete_list(list);
    return status;
}

}  // namespace

// Gives other source files access to the file-local helper; the same duties apply, with n within
// the feature's parameters and every output pointer nulled first.
int nx::feature_parameter_texts(Part *p, const Feature &f, int edit, char **out[], size_t n)
{
    return parameter_texts(p, f, edit, out, n);
}

extern "C" int UF_MODL_ask_feat_body(tag_t feature, tag_t *body)
{
    NX_ENTER_INIT("UF_MODL_ask_feat_body");
    if (body == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *body = NULL_TAG;
    Object *o;
    Feature *f;
    int status = feature_record(feature, &o, &f);
    if (status != 0)
        return status;
    // A feature with no body still returns 0, so callers must test the tag as well as the status.
    if (Object *b = feature_body(o->part, *f))
        *body = b->tag;
    return 0;
}

extern "C" int UF_MODL_ask_feat_faces(tag_t feature, uf_list_p_t *face_list)
{
    NX_ENTER_INIT("UF_MODL_ask_feat_faces");
    return body_list(feature, face_list, FACE_SUBTYPE, UF_MODL_ask_body_faces);
}

extern "C" int UF_MODL_ask_feat_edges(tag_t feature, uf_list_p_t *edge_list)
{
    NX_ENTER_INIT("UF_MODL_ask_feat_edges");
    return body_list(feature, edge_list, EDGE_SUBTYPE, UF_MODL_ask_body_edges);
}

extern "C" int UF_MODL_ask_feature_boolean(tag_t feature, UF_FEATURE_SIGN *sign)
{
    NX_ENTER_INIT("UF_MODL_ask_feature_boolean");
    if (sign == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *sign = UF_NULLSIGN;
    Object *o;
    Feature *f;
    int status = feature_record(feature, &o, &f);
    if (status != 0)
        return status;
    // The stored sign is translated, not copied: UF_UNSIGNED stands for an intersection here. A
    // sign outside these three leaves UF_NULLSIGN, with status 0.
    switch (f->sign) {
    case UF_POSITIVE:
        *sign = UF_UNITE;
        break;
    case UF_NEGATIVE:
        *sign = UF_SUBTRACT;
        break;
    case UF_UNSIGNED:
        *sign = UF_INTERSECT;
        break;
    default:
        break;
    }
    return 0;
}

extern "C" int UF_MODL_ask_angle_tolerance(double *tolerance)
{
    NX_ENTER_PART("UF_MODL_ask_angle_tolerance", p);
    if (tolerance == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *tolerance = p->angle_tolerance;
    return 0;
}

extern "C" int UF_MODL_set_angle_tolerance(double tolerance)
{
    NX_ENTER_PART("UF_MODL_set_angle_tolerance", p);
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // isfinite then refuses infinity.
    if (!(tolerance > 0) || !std::isfinite(tolerance))
        return NX_ERR_BAD_ARGUMENT;
    // Setting the value already held does not mark the part as changed.
    if (p->angle_tolerance != tolerance)
        part_changed(p);
    p->angle_tolerance = tolerance;
    return 0;
}

extern "C" int UF_MODL_ask_block_parms(tag_t feature_obj_id, int edit, char *size[3])
{
    NX_ENTER_INIT("UF_MODL_ask_block_parms");
    if (size == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // Cleared before the feature is looked up, so every later failure leaves null pointers that
    // are harmless to free.
    size[0] = size[1] = size[2] = nullptr;
    Object *o;
    Feature *f;
    int status = primitive(feature_obj_id, UF_FEAT_TYPE_BLOCK, 3, &o, &f);
    if (status != 0)
        return status;
    char **out[3] = {&size[0], &size[1], &size[2]};
    return parameter_texts(o->part, *f, edit, out, 3);
}

extern "C" int UF_MODL_ask_cylinder_parms(tag_t feature_obj_id, int edit, char **diameter, char **height)
{
    NX_ENTER_INIT("UF_MODL_ask_cylinder_parms");
    if (diameter == nullptr || height == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *diameter = *height = nullptr;
    Object *o;
    Feature *f;
    int status = primitive(feature_obj_id, UF_FEAT_TYPE_CYLINDER, 2, &o, &f);
    if (status != 0)
        return status;
    // The order must match the stored parameters: diameter first, then height.
    char **out[2] = {diameter, height};
    return parameter_texts(o->part, *f, edit, out, 2);
}

extern "C" int UF_MODL_ask_cone_parms(tag_t feature_obj_id, int edit, char **base_diameter, char **top_diameter,
                                      char **height, char **half_angle)
{
    NX_ENTER_INIT("UF_MODL_ask_cone_parms");
    if (base_diameter == nullptr || top_diameter == nullptr || height == nullptr || half_angle == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *base_diameter = *top_diameter = *height = *half_angle = nullptr;
    Object *o;
    Feature *f;
    int status = primitive(feature_obj_id, UF_FEAT_TYPE_CONE, 3, &o, &f);
    if (status != 0)
        return status;
    Part *p = o->part;
    double v[3];
    // All three values are evaluated before a text is allocated, so a failure here leaves nothing
    // to free. This happens even with edit set, because the half angle needs numbers.
    for (int i = 0; i < 3; i++)
        if (!object_at(p, f->params[i])->alive || eval_formula(p, p->expressions[f->params[i]].formula, &v[i]) != 0)
            return NX_ERR_BAD_FORMULA;
    char **out[3] = {base_diameter, top_diameter, height};
    status = parameter_texts(p, *f, edit, out, 3);
    if (status != 0)
        return status;
    char buf[40];
    // The half angle is derived, not stored, so it is a plain number in degrees whatever edit
    // says. Diameters 20 and 10 with height 5 give atan2(5, 5), or 45; a top wider than the base
    // gives a negative angle.
    std::snprintf(buf, sizeof buf, "%.16g", std::atan2((v[0] - v[1]) / 2, v[2]) * 180 / QX_PI);
    *half_angle = dup_text(buf);
    return *half_angle != nullptr ? 0 : NX_ERR_NO_MEMORY;
}

extern "C" int UF_MODL_ask_sphere_parms(tag_t feature_obj_id, int edit, char **diameter)
{
    NX_ENTER_INIT("UF_MODL_ask_sphere_parms");
    if (diameter == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *diameter = nullptr;
    Object *o;
    Feature *f;
    int status = primitive(feature_obj_id, UF_FEAT_TYPE_SPHERE, 1, &o, &f);
    if (status != 0)
        return status;
    char **out[1] = {diameter};
    return parameter_texts(o->part, *f, edit, out, 1);
}

extern "C" int UF_MODL_ask_feat_location(tag_t feature, double location[3])
{
    NX_ENTER_INIT("UF_MODL_ask_feat_location");
    if (location == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Feature *f;
    int status = feature_record(feature, &o, &f);
    if (status != 0)
        return status;
    // An unplaced feature returns its own error code and leaves the caller's array unwritten.
    if (!f->placed)
        return NX_ERR_NO_LOCATION;
    std::memcpy(location, f->location, sizeof f->location);
    return 0;
}

extern "C" int UF_MODL_ask_feat_direction(tag_t feature, double dir_x[3], double dir_y[3])
{
    NX_ENTER_INIT("UF_MODL_ask_feat_direction");
    if (dir_x == nullptr || dir_y == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Feature *f;
    int status = feature_record(feature, &o, &f);
    if (status != 0)
        return status;
    if (!f->placed)
        return NX_ERR_NO_DIRECTION;
    // The sizes come from the record's arrays, which must therefore stay at no more than the three
    // doubles the caller provides.
    std::memcpy(dir_x, f->xdir, sizeof f->xdir);
    std::memcpy(dir_y, f->ydir, sizeof f->ydir);
    return 0;
}
