// Enquiries of drafting objects beside their texts and runs: PMI display
// instances, weld symbols, reference dimensions, associative origins and
// the parents of smart objects, each answering "none" the way its call
// says it when the stand-in does not model what it asks for.
#include "platform/nx_core/nx_drf.h"
#include "platform/nx_core/nx_gdt.h"
#include "platform/nx_core/nx_rules.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_so.h"

#include <cstdlib>

using namespace nx;

namespace {

// A live drafting object or dimension.
int annotation(tag_t tag, Object **obj)
{
    int status = live_object(tag, obj);
    if (status != 0)
        return status;
    return note_of(*obj) != nullptr ? 0 : NX_ERR_WRONG_TYPE;
}

}  // namespace

extern "C" int UF_DRF_is_pmi_display_instance(tag_t object, logical *is_display_instance)
{
    NX_ENTER_INIT("UF_DRF_is_pmi_display_instance");
    if (is_display_instance == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *is_display_instance = false;
    Object *o;
    return annotation(object, &o);
}

extern "C" int UF_DRF_ask_weld_symbol(tag_t label, UF_DRF_weld_symbol_t **weld)
{
    NX_ENTER_INIT("UF_DRF_ask_weld_symbol");
    if (weld == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *weld = nullptr;
    Object *o;
    int status = annotation(label, &o);
    if (status != 0)
        return status;
    return o->type == DRAFTING_TYPE && o->subtype == LABEL_SUBTYPE ? NX_ERR_NOT_WELD : NX_ERR_WRONG_TYPE;
}

extern "C" int UF_DRF_ask_suppress_view_update(int *suppress)
{
    NX_ENTER_PART("UF_DRF_ask_suppress_view_update", p);
    (void)p;
    if (suppress == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *suppress = 0;
    return 0;
}

extern "C" int UF_DRF_ask_dim_reference_type(tag_t dimension, logical *is_reference)
{
    NX_ENTER_INIT("UF_DRF_ask_dim_reference_type");
    if (is_reference == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *is_reference = false;
    Object *o;
    int status = annotation(dimension, &o);
    if (status != 0)
        return status;
    return o->type == DIMENSION_TYPE ? 0 : NX_ERR_WRONG_TYPE;
}

extern "C" int UF_DRF_has_associative_origin(tag_t object, logical *has_origin)
{
    NX_ENTER_INIT("UF_DRF_has_associative_origin");
    if (has_origin == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *has_origin = false;
    Object *o;
    return annotation(object, &o);
}

extern "C" int UF_SO_ask_parents(tag_t object, int filter, int *num_parents, tag_t **parents)
{
    NX_ENTER_INIT("UF_SO_ask_parents");
    (void)filter;
    if (num_parents == nullptr || parents == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_parents = 0;
    *parents = nullptr;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    // The smart objects of the stand-in with parents: points placed by
    // three scalars.
    if (o->type != UF_point_type || o->part->gdt == nullptr || o->part->gdt->points.count(o->index) == 0)
        return NX_ERR_NOT_SMART;
    const GdtSmartPoint &sp = o->part->gdt->points[o->index];
    auto *out = static_cast<tag_t *>(std::calloc(3, sizeof(tag_t)));
    if (out == nullptr)
        return NX_ERR_NO_MEMORY;
    int n = 0;
    for (int i = 0; i < 3; i++) {
        Object *s = object_at(o->part, sp.scalars[i]);
        if (s != nullptr && s->alive)
            out[n++] = s->tag;
    }
    *num_parents = n;
    *parents = out;
    return 0;
}

extern "C" void UF_MTX2_vec_multiply(const double vec[2], const double mtx[4], double vec_product[2])
{
    double x = mtx[0] * vec[0] + mtx[1] * vec[1];
    double y = mtx[2] * vec[0] + mtx[3] * vec[1];
    vec_product[0] = x, vec_product[1] = y;
}
