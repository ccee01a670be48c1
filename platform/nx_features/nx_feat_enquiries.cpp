// Enquiries that name the objects a feature holds (uf_modl_feat_enquiries.h)
// and the part occurrence of an object occurrence (uf_assem.h).
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl_feat_enquiries.h"
#include "platform/nx_ugopen/uf_obj.h"

using namespace nx;

namespace {

const char DATUM_CSYS[] = "DATUM_CSYS";
const char PROMOTION[] = "PROMOTION";

// The live body of a tag: 0, NX_ERR_BAD_TAG or NX_ERR_WRONG_TYPE (a face,
// an edge or any other object).
int body_object(tag_t tag, Object **body)
{
    int status = typed_object(tag, UF_solid_type, body);
    if (status == 0 && ((*body)->subtype == FACE_SUBTYPE || (*body)->subtype == EDGE_SUBTYPE))
        return NX_ERR_WRONG_TYPE;
    return status;
}

}  // namespace

namespace nx {

// Whether a live PROMOTION feature holds the object (the stand-in's only
// promoted objects).
Object *promotion_of(const Object *obj)
{
    Object *f = feature_of(obj);
    if (f == nullptr || obj->part->features[f->index].type != PROMOTION)
        return nullptr;
    return f;
}

}  // namespace nx

extern "C" int UF_MODL_ask_datum_csys_components(tag_t datum_csys_tag, tag_t *csys_tag, tag_t *origin_tag,
                                                 tag_t daxes[3], tag_t dplanes[3])
{
    NX_ENTER_INIT("UF_MODL_ask_datum_csys_components");
    if (csys_tag == nullptr || origin_tag == nullptr || daxes == nullptr || dplanes == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *csys_tag = *origin_tag = NULL_TAG;
    for (int k = 0; k < 3; k++)
        daxes[k] = dplanes[k] = NULL_TAG;
    Object *o;
    Feature *f;
    int status = feature_record(datum_csys_tag, &o, &f);
    if (status != 0)
        return status;
    if (f->type != DATUM_CSYS)
        return NX_ERR_WRONG_TYPE;
    int axes = 0, planes = 0;
    for (Object *m : live_members(o->part, list_of(o)->members)) {
        if (m->type == UF_coordinate_system_type && *csys_tag == NULL_TAG)
            *csys_tag = m->tag;
        else if (m->type == UF_point_type && *origin_tag == NULL_TAG)
            *origin_tag = m->tag;
        else if (m->type == UF_datum_axis_type && axes < 3)
            daxes[axes++] = m->tag;
        else if (m->type == UF_datum_plane_type && planes < 3)
            dplanes[planes++] = m->tag;
    }
    return 0;
}

extern "C" int UF_MODL_ask_prom_feat_of_solid(tag_t solid, tag_t *feature)
{
    NX_ENTER_INIT("UF_MODL_ask_prom_feat_of_solid");
    if (feature == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *feature = NULL_TAG;
    Object *body;
    int status = body_object(solid, &body);
    if (status != 0)
        return status;
    Object *f = promotion_of(body);
    if (f == nullptr)
        return NX_ERR_NOT_FOUND;
    *feature = f->tag;
    return 0;
}

// The part occurrence an object occurrence stands in; NULL_TAG for any
// other tag.
extern "C" tag_t UF_ASSEM_ask_part_occurrence(tag_t object_occurrence)
{
    if (take_failure("UF_ASSEM_ask_part_occurrence") != 0 || !session().initialized)
        return NULL_TAG;
    tag_t part_occurrence = NULL_TAG;
    return nx::object_occurrence(object_occurrence, &part_occurrence, nullptr) ? part_occurrence : NULL_TAG;
}
