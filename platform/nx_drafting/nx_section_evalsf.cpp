// Surface evaluators of faces for the section readers: the nearest point
// of a face within its boundary, from the kernel body's face (kernel
// lengths in metres, the part's in its units).
#include "platform/nx_ugopen/uf_evalsf.h"

#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_bodies/nx_face.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_features/nx_feat.h"

#include <cmath>
#include <new>

using namespace nx;

struct UF_EVALSF_s {
    tag_t face;
};

extern "C" int UF_EVALSF_initialize(tag_t face, UF_EVALSF_p_t *evaluator)
{
    NX_ENTER_INIT("UF_EVALSF_initialize");
    if (evaluator == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *evaluator = nullptr;
    Object *o = nullptr;
    int ps = 0;
    int status = face_entity(face, &o, &ps);
    if (status != 0)
        return status;
    UF_EVALSF_s *e = new (std::nothrow) UF_EVALSF_s{face};
    if (e == nullptr)
        return NX_ERR_NO_MEMORY;
    *evaluator = e;
    return 0;
}

extern "C" int UF_EVALSF_find_closest_point(UF_EVALSF_p_t evaluator, const double point[3], UF_EVALSF_pos3_t *srf_pos3)
{
    NX_ENTER_INIT("UF_EVALSF_find_closest_point");
    if (evaluator == nullptr || point == nullptr || srf_pos3 == nullptr || !finite_values(point, 3))
        return NX_ERR_BAD_ARGUMENT;
    // The face is looked up again: an evaluator outlives neither the face
    // nor its body.
    Object *o = nullptr;
    int ps = 0;
    int status = face_entity(evaluator->face, &o, &ps);
    if (status != 0)
        return status;
    const double k = kernel_per_unit(o->part);
    const double at[3] = {point[0] * k, point[1] * k, point[2] * k};
    double uv[2] = {0, 0}, closest[3] = {0, 0, 0};
    status = face_closest_point(ps, at, uv, closest);
    if (status != 0)
        return status;
    double d2 = 0;
    for (int i = 0; i < 3; i++) {
        srf_pos3->pnt3[i] = closest[i] / k;
        d2 += (srf_pos3->pnt3[i] - point[i]) * (srf_pos3->pnt3[i] - point[i]);
    }
    srf_pos3->uv[0] = uv[0];
    srf_pos3->uv[1] = uv[1];
    srf_pos3->distance = std::sqrt(d2);
    return 0;
}

extern "C" int UF_EVALSF_free(UF_EVALSF_p_t *evaluator)
{
    NX_ENTER("UF_EVALSF_free");
    if (evaluator == nullptr || *evaluator == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    delete *evaluator;
    *evaluator = nullptr;
    return 0;
}
