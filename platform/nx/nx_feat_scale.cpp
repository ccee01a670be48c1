// A uniform scale of a solid about a point object ("SCALE", the point its
// " smart_point" reference) and the scale's enquiry, which gives its type,
// point and factor texts as NX does.
#include "platform/nx/nx_feat.h"
#include "platform/nx/uf.h"
#include "platform/nx/uf_curve.h"
#include "platform/nx/uf_modl_feat.h"
#include "platform/nx/uf_obj.h"

#include <cstring>

using namespace nx;

namespace {

const char ROLE_SCALE_POINT[] = " smart_point  from SCALE";

}  // namespace

extern "C" int UF_MODL_create_scale_about_point(tag_t body, tag_t point, const char *scale_factor, tag_t *feature)
{
    NX_ENTER_PART("UF_MODL_create_scale_about_point", p);
    if (feature == nullptr || scale_factor == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature = NULL_TAG;
    Object *pt;
    int status = typed_object(point, UF_point_type, &pt);
    if (status != 0)
        return status;
    if (pt->part != p)
        return NX_ERR_WRONG_TYPE;
    double centre[3];
    status = UF_CURVE_ask_point_data(point, centre);
    if (status == 0)
        status = scale_body_about(p, body, centre, scale_factor, feature);
    if (status != 0)
        return status;
    Object *f = find_object(*feature);
    p->object_lists[f->index].parents.push_back(pt->index);
    p->features[f->index].roles.push_back(ROLE_SCALE_POINT);
    return 0;
}

extern "C" int UF_MODL_ask_scale(tag_t feature, int *scale_type, tag_t *point, tag_t *direction, tag_t *csys,
                                 char *scale_factors[3])
{
    NX_ENTER_INIT("UF_MODL_ask_scale");
    if (scale_type == nullptr || point == nullptr || direction == nullptr || csys == nullptr ||
        scale_factors == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Feature *f;
    int status = typed_feature(feature, UF_FEAT_TYPE_SCALE, 1, &o, &f);
    if (status != 0)
        return status;
    // A scale about a WCS origin away from the absolute one names no point
    // the stand-in could give: it cannot answer that scale.
    tag_t at = NULL_TAG;
    const ObjectList &list = o->part->object_lists[o->index];
    for (size_t i = 0; i < list.parents.size() && i < f->roles.size(); i++) {
        Object *q = object_at(o->part, list.parents[i]);
        if (f->roles[i] == ROLE_SCALE_POINT && q->alive)
            at = q->tag;
    }
    bool off_origin = false;
    for (double c : f->data)
        off_origin |= c != 0.0;
    if (at == NULL_TAG && off_origin)
        return NX_ERR_NOT_SUPPORTED;
    char *text = nullptr;
    char **out[1] = {&text};
    status = feature_parameter_texts(o->part, *f, 1, out, 1);
    if (status != 0)
        return status;
    // The stand-in's scales are uniform: the three factors are the one.
    for (int i = 0; i < 3; i++) {
        scale_factors[i] = static_cast<char *>(UF_allocate_memory(std::strlen(text) + 1, &status));
        if (scale_factors[i] != nullptr)
            std::strcpy(scale_factors[i], text);
    }
    UF_free(text);
    *scale_type = 0;
    *direction = *csys = NULL_TAG;
    *point = at;
    return 0;
}
