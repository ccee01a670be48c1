// Smart face containers of the stand-in (uf_modl_containers.h).
#include "platform/nx_ugopen/uf_modl_containers.h"

#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_bodies/nx_containers.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_modl_mswp.h"
#include "platform/nx_ugopen/uf_obj.h"

using namespace nx;

namespace {

// The subtype is needed because edges and bodies have the same type; make_smart_container answers
// NX_ERR_WRONG_TYPE for them.
bool is_face(const Object *o)
{
    return o->type == UF_solid_type && o->subtype == FACE_SUBTYPE;
}

}  // namespace

extern "C" int UF_MODL_create_smart_face_container(int num_faces, const tag_t *faces, tag_t *container)
{
    NX_ENTER_PART("UF_MODL_create_smart_face_container", p);
    // The subtype given here is the one UF_MODL_ask_smart_face_container compares, so the two
    // calls must name the same constant.
    return make_smart_container(p, UF_smart_face_container_subtype, num_faces, faces, is_face, container);
}

extern "C" int UF_MODL_ask_smart_face_container(tag_t container, int *num_rules, int *num_faces, tag_t **faces)
{
    NX_ENTER_INIT("UF_MODL_ask_smart_face_container");
    // The array comes from malloc and belongs to the caller.
    return ask_smart_container(container, UF_smart_face_container_subtype, num_rules, num_faces, faces);
}
