// Datum axes and the features that make them: creation, the feature
// enquiries (type, name, references), axis parameters, display size and
// bounding boxes.
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_bodies/nx_face.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

// Both the type handed to create_datum and the type ask_datum_axis_parms compares against, so the
// two must stay the same text.
const char DATUM_AXIS_FEATURE[] = "DATUM_AXIS";

// Distance between the axis's two stored points: the start in d[0..2], the end in d[3..5]. From
// (0,0,0) to (3,4,0) it gives 5.
double axis_length(const Object *axis)
{
    double s = 0;
    for (int i = 0; i < 3; i++)
        s += (axis->d[3 + i] - axis->d[i]) * (axis->d[3 + i] - axis->d[i]);
    return std::sqrt(s);
}

}  // namespace

extern "C" int UF_MODL_create_fixed_daxis(const double point1[3], const double point2[3], tag_t *daxis)
{
    NX_ENTER_PART("UF_MODL_create_fixed_daxis", p);
    if (point1 == nullptr || point2 == nullptr || daxis == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *daxis = NULL_TAG;
    Shape shape;
    shape.type = UF_datum_axis_type;
    // The order matters: point1 goes in first and point2 after it, since the enquiries below read
    // the start from d[0] and the end from d[3].
    set_values(shape, point1, 3);
    add_values(shape, point2, 3);
    return create_datum(p, shape, DATUM_AXIS_FEATURE, daxis);
}

extern "C" int UF_MODL_ask_datum_axis_data(tag_t daxis, double point1[3], double point2[3])
{
    NX_ENTER_INIT("UF_MODL_ask_datum_axis_data");
    if (point1 == nullptr || point2 == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    // The type is checked before the copy because the six values in d mean two points only for
    // some object types. On failure point1 and point2 are left untouched.
    int status = typed_object(daxis, UF_datum_axis_type, &o);
    if (status != 0)
        return status;
    std::memcpy(point1, &o->d[0], 3 * sizeof(double));
    std::memcpy(point2, &o->d[3], 3 * sizeof(double));
    return 0;
}

extern "C" int UF_MODL_ask_object_feat(tag_t object, tag_t *feature)
{
    NX_ENTER_INIT("UF_MODL_ask_object_feat");
    if (feature == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature = NULL_TAG;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    // An object that belongs to no feature is not an error: the call returns 0 with the tag still
    // NULL_TAG.
    if (Object *f = feature_of(o))
        *feature = f->tag;
    return 0;
}

// Hands out a copy made by dup_text, not the record's own string. A null copy is reported as
// NX_ERR_NO_MEMORY.
extern "C" int UF_MODL_ask_feat_type(tag_t feature, char **feature_type)
{
    NX_ENTER_INIT("UF_MODL_ask_feat_type");
    if (feature_type == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature_type = nullptr;
    Object *o;
    Feature *f;
    int status = feature_record(feature, &o, &f);
    if (status != 0)
        return status;
    *feature_type = dup_text(f->type);
    return *feature_type ? 0 : NX_ERR_NO_MEMORY;
}

// Builds the name from the label, or from the type when the label is empty, with the feature
// number in brackets: no label, type DATUM_AXIS and number 3 give "DATUM_AXIS(3)".
extern "C" int UF_MODL_ask_feat_name(tag_t feature, char **feature_name)
{
    NX_ENTER_INIT("UF_MODL_ask_feat_name");
    if (feature_name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature_name = nullptr;
    Object *o;
    Feature *f;
    int status = feature_record(feature, &o, &f);
    if (status != 0)
        return status;
    *feature_name = dup_text((f->label.empty() ? f->type : f->label) + "(" + std::to_string(f->number) + ")");
    return *feature_name ? 0 : NX_ERR_NO_MEMORY;
}

// Works in two passes: it first gathers the parents and their roles in step, then allocates the
// output arrays. Entry i of one array belongs to entry i of the other. A parent shared by several
// features is listed once for each.
extern "C" int UF_MODL_ask_references_of_features(const tag_t *features, int n_features, tag_t **parents,
                                                  char ***parent_names, int *n_parents)
{
    NX_ENTER_INIT("UF_MODL_ask_references_of_features");
    if (parents == nullptr || parent_names == nullptr || n_parents == nullptr || n_features < 0 ||
        (n_features > 0 && features == nullptr))
        return NX_ERR_BAD_ARGUMENT;
    *parents = nullptr;
    *parent_names = nullptr;
    *n_parents = 0;
    // A solid feature names its target, tool and section parents, and the
    // faces and edges it was applied to even when it consumed them (the
    // caller asks for their alive successors).
    std::vector<Object *> refs;
    std::vector<std::string> roles;
    for (int i = 0; i < n_features; i++) {
        Object *o;
        Feature *f;
        int status = feature_record(features[i], &o, &f);
        // Nothing has been allocated yet, so one bad feature ends the whole call with the outputs
        // still empty.
        if (status != 0)
            return status;
        const std::vector<uint32_t> &slots = list_of(o)->parents;
        // Parents and roles pair up by index; a parent slot beyond the end of the roles is passed
        // over.
        for (size_t k = 0; k < slots.size() && k < f->roles.size(); k++) {
            Object *r = object_at(o->part, slots[k]);
            // A dead parent is kept only if it is a solid type with a nonzero subtype. Others are
            // dropped together with their role, which keeps both lists aligned.
            if (r->alive || (r->type == UF_solid_type && r->subtype != 0)) {
                refs.push_back(r);
                roles.push_back(f->roles[k]);
            }
        }
    }
    // No references is a success with empty outputs. Leaving here also avoids a calloc of zero
    // entries, which may return null and would then look like a lack of memory.
    if (refs.empty())
        return 0;
    char **names = static_cast<char **>(std::calloc(roles.size(), sizeof(char *)));
    if (names == nullptr)
        return NX_ERR_NO_MEMORY;
    for (size_t k = 0; k < roles.size(); k++)
        if ((names[k] = dup_text(roles[k])) == nullptr) {
            // Entry k is the copy that failed, so only the entries before it need freeing.
            for (size_t j = 0; j < k; j++)
                std::free(names[j]);
            std::free(names);
            return NX_ERR_NO_MEMORY;
        }
    // The names are handed out only after this succeeds; on failure they are freed here and
    // *parent_names stays null.
    int status = tags_of(refs, parents, n_parents);
    if (status != 0) {
        for (size_t k = 0; k < roles.size(); k++)
            std::free(names[k]);
        std::free(names);
        return status;
    }
    *parent_names = names;
    return 0;
}

// Takes the feature's tag, not the axis's, and finds the axis among the feature's members. The
// origin is the axis's first point and the direction has unit length: points (1,2,3) and (1,2,8)
// give direction (0,0,1).
extern "C" int UF_MODL_ask_datum_axis_parms(tag_t feature, double origin[3], double direction[3])
{
    NX_ENTER_INIT("UF_MODL_ask_datum_axis_parms");
    if (origin == nullptr || direction == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Feature *f;
    int status = feature_record(feature, &o, &f);
    if (status != 0)
        return status;
    if (f->type != DATUM_AXIS_FEATURE)
        return NX_ERR_WRONG_TYPE;
    const Object *axis = nullptr;
    // The loop does not stop at a match, so with several live datum axes the last one is used.
    for (const Object *member : live_members(o->part, list_of(o)->members))
        if (member->type == UF_datum_axis_type)
            axis = member;
    // The feature is of the right type but has no live axis left, hence a state error and not a
    // type error.
    if (axis == nullptr)
        return NX_ERR_BAD_STATE;
    double length = axis_length(axis);
    for (int i = 0; i < 3; i++) {
        origin[i] = axis->d[i];
        direction[i] = (axis->d[3 + i] - axis->d[i]) / length;
    }
    return 0;
}

// Takes the tag of the axis itself, unlike ask_datum_axis_parms. The size reads 0 if the lookup
// fails.
extern "C" int UF_MODL_ask_daxis_size(tag_t daxis, double *size)
{
    NX_ENTER_INIT("UF_MODL_ask_daxis_size");
    if (size == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *size = 0;
    Object *o;
    int status = typed_object(daxis, UF_datum_axis_type, &o);
    if (status != 0)
        return status;
    *size = axis_length(o);
    return 0;
}

// The box holds the minimum x, y, z in box[0..2] and the maximum in box[3..5].
extern "C" int UF_MODL_ask_bounding_box(tag_t object, double box[6])
{
    NX_ENTER_INIT("UF_MODL_ask_bounding_box");
    if (box == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    // How many x, y, z triples of o->d the loop below reads; a type added to the switch must store
    // at least that many.
    int points = 0;
    switch (o->type) {
    case UF_point_type:
        points = 1;
        break;
    case UF_line_type:
    case UF_datum_axis_type:
        points = 2;
        break;
    case UF_solid_type:  // a body, face or edge
        return topol_box(o, box);
    default:
        return NX_ERR_NOT_SUPPORTED;
    }
    for (int i = 0; i < 3; i++) {
        // Both corners start at the first point, so a single point gives a box of no extent. A
        // line from (1,5,0) to (4,2,0) ends as 1,2,0 and 4,5,0.
        box[i] = box[3 + i] = o->d[i];
        for (int k = 1; k < points; k++) {
            box[i] = std::fmin(box[i], o->d[3 * k + i]);
            box[3 + i] = std::fmax(box[3 + i], o->d[3 * k + i]);
        }
    }
    return 0;
}
