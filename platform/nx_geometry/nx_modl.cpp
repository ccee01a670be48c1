// Modelling calls: the per-kind walk of the work part and the distance
// tolerance; the boundary counts of bounded surfaces, which the stand-in
// does not make, answer "nothing there" or refuse. Bodies: nx_body.cpp.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

using namespace nx;

extern "C" int UF_MODL_ask_object(int type, int subtype, tag_t *object)
{
    NX_ENTER_PART("UF_MODL_ask_object", p);
    if (object == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *from = nullptr;
    if (*object != NULL_TAG) {
        int status = live_object(*object, &from);
        if (status != 0)
            return status;
        if (from->part != p || from->type != type || from->subtype != subtype)
            return NX_ERR_WRONG_TYPE;
    }
    // Condemned objects are not the part's own: the walk passes them.
    Object *next = next_of_kind(p, type, subtype, from);
    while (next != nullptr && next->condemned)
        next = next_of_kind(p, type, subtype, next);
    *object = next == nullptr ? NULL_TAG : next->tag;
    return 0;
}

extern "C" int UF_MODL_ask_distance_tolerance(double *tolerance)
{
    NX_ENTER_PART("UF_MODL_ask_distance_tolerance", p);
    if (tolerance == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *tolerance = p->distance_tolerance;
    return 0;
}

extern "C" int UF_MODL_set_distance_tolerance(double tolerance)
{
    NX_ENTER_PART("UF_MODL_set_distance_tolerance", p);
    if (!(tolerance > 0) || !finite_values(&tolerance, 1))
        return NX_ERR_BAD_ARGUMENT;
    if (p->distance_tolerance != tolerance)
        part_changed(p);
    p->distance_tolerance = tolerance;
    return 0;
}

extern "C" int uf5411(const tag_t *object)
{
    (void)object;
    return NX_ERR_NOT_SUPPORTED;
}

extern "C" void uf5363(const tag_t *object, int *count, int *flag)
{
    (void)object;
    if (count != nullptr)
        *count = 0;
    if (flag != nullptr)
        *flag = 0;
}

extern "C" void uf5364(const tag_t *object, const int *item, int *count)
{
    (void)object;
    (void)item;
    if (count != nullptr)
        *count = 0;
}
