// The inspection type of dimensions in the NX stand-in.
#include "platform/nx_drafting/nx_drf.h"

using namespace nx;

namespace {

// The note of a live dimension, or the status that says why there is none.
int live_dimension(tag_t dimension, Note **note)
{
    Object *o = nullptr;
    int status = live_object(dimension, &o);
    if (status != 0)
        return status;
    if (o->type != DIMENSION_TYPE || (*note = note_of(o)) == nullptr)
        return NX_ERR_WRONG_TYPE;
    return 0;
}

}  // namespace

extern "C" int UF_DRF_set_dim_inspection_type(tag_t dimension, int inspection_type)
{
    NX_ENTER_INIT("UF_DRF_set_dim_inspection_type");
    if (inspection_type != 0 && inspection_type != 1)
        return NX_ERR_BAD_ARGUMENT;
    Note *n = nullptr;
    int status = live_dimension(dimension, &n);
    if (status != 0)
        return status;
    n->inspection = inspection_type;
    return 0;
}

extern "C" int UF_DRF_ask_dim_inspection_type(tag_t dimension, int *inspection_type)
{
    NX_ENTER_INIT("UF_DRF_ask_dim_inspection_type");
    if (inspection_type == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *inspection_type = 0;
    Note *n = nullptr;
    int status = live_dimension(dimension, &n);
    if (status != 0)
        return status;
    *inspection_type = n->inspection;
    return 0;
}
