// A uniform scale of a solid about a centre ("SCALE"): about a point object
// of the part or about the WCS origin, the centre then kept as a point of
// the scale's own as NX keeps it; either point is the feature's
// " smart_point" reference. And the scale's enquiry, which gives its type,
// point and factor texts as NX does.
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstring>

using namespace nx;

namespace {

const char ROLE_SCALE_POINT[] = " smart_point  from SCALE";

// The scale point becomes the feature's reference.
void name_scale_point(Part *p, tag_t feature, const Object *point)
{
    Object *f = find_object(feature);
    p->object_lists[f->index].parents.push_back(point->index);
    p->features[f->index].roles.push_back(ROLE_SCALE_POINT);
}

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
    name_scale_point(p, *feature, pt);
    return 0;
}

extern "C" int UF_MODL_create_uniform_scale(tag_t body, int csys_type, const char *scale_factor, tag_t *feature)
{
    NX_ENTER_PART("UF_MODL_create_uniform_scale", p);
    if (feature == nullptr || scale_factor == nullptr || csys_type != UF_CSYS_WORK_COORDS)
        return NX_ERR_BAD_ARGUMENT;
    *feature = NULL_TAG;
    tag_t wcs = NULL_TAG, matrix = NULL_TAG;
    Shape centre;
    centre.type = UF_point_type;
    centre.nd = 3;
    int status = UF_CSYS_ask_wcs(&wcs);
    if (status == 0)
        status = UF_CSYS_ask_csys_info(wcs, &matrix, centre.d);
    if (status != 0)
        return status;
    // The centre outlives the WCS, which the caller may move on: NX keeps
    // it as a smart point that only the scale uses. It is condemned, so a
    // reader takes it for no object of the part's own.
    tag_t point = NULL_TAG;
    if ((status = create_checked(p, centre, &point)) != 0)
        return status;
    Object *pt = find_object(point);
    pt->condemned = true;
    status = scale_body_about(p, body, centre.d, scale_factor, feature);
    if (status != 0) {
        delete_object(pt);
        return status;
    }
    name_scale_point(p, *feature, pt);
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
    tag_t at = NULL_TAG;
    const ObjectList &list = o->part->object_lists[o->index];
    for (size_t i = 0; i < list.parents.size() && i < f->roles.size(); i++) {
        Object *q = object_at(o->part, list.parents[i]);
        if (f->roles[i] == ROLE_SCALE_POINT && q->alive)
            at = q->tag;
    }
    // Without its point a scale away from the absolute origin names no
    // centre the stand-in could give.
    bool off_origin = false;
    for (size_t k = 0; k < 3 && k < f->data.size(); k++)
        off_origin |= f->data[k] != 0.0;
    const int type = f->data.size() > 3 ? (int)f->data[3] : 0;
    if (at == NULL_TAG && off_origin && type != 2)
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
    *scale_type = type;
    *direction = *csys = NULL_TAG;
    *point = type == 2 ? NULL_TAG : at;
    return 0;
}

extern "C" int nx_test_set_scale_type(tag_t feature, int type)
{
    NX_ENTER_INIT("nx_test_set_scale_type");
    if (type < 0 || type > 2)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Feature *f;
    int status = typed_feature(feature, UF_FEAT_TYPE_SCALE, 1, &o, &f);
    if (status != 0)
        return status;
    f->data.resize(4, 0.0);
    f->data[3] = type;
    part_changed(o->part);
    return 0;
}
