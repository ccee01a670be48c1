// Smart face containers of the stand-in (uf_modl_containers.h).
#include "platform/nx/uf_modl_containers.h"

#include "platform/nx/nx_body.h"
#include "platform/nx/nx_model.h"
#include "platform/nx/uf_modl_mswp.h"
#include "platform/nx/uf_obj.h"

#include <cstdlib>
#include <unordered_map>
#include <vector>

using namespace nx;

namespace {

// The faces of each container made in the session. Tags are never given
// twice in a session, so a container's faces cannot be taken for another's.
std::unordered_map<tag_t, std::vector<tag_t>> &container_faces()
{
    static std::unordered_map<tag_t, std::vector<tag_t>> table;
    return table;
}

}  // namespace

extern "C" int UF_MODL_create_smart_face_container(int num_faces, const tag_t *faces, tag_t *container)
{
    NX_ENTER_PART("UF_MODL_create_smart_face_container", p);
    if (num_faces < 1 || faces == nullptr || container == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    for (int i = 0; i < num_faces; i++) {
        Object *f = nullptr;
        int status = live_object(faces[i], &f);
        if (status != 0)
            return status;
        if (f->type != UF_solid_type || f->subtype != FACE_SUBTYPE || f->part != p)
            return NX_ERR_WRONG_TYPE;
    }
    Shape shape;
    shape.type = UF_section_type;
    shape.subtype = UF_smart_face_container_subtype;
    Object *o = create_object(p, shape);
    if (o == nullptr)
        return NX_ERR_NO_MEMORY;
    container_faces()[o->tag] = std::vector<tag_t>(faces, faces + num_faces);
    *container = o->tag;
    return 0;
}

extern "C" int UF_MODL_ask_smart_face_container(tag_t container, int *num_rules, int *num_faces, tag_t **faces)
{
    NX_ENTER_INIT("UF_MODL_ask_smart_face_container");
    if (num_rules == nullptr || num_faces == nullptr || faces == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_rules = *num_faces = 0;
    *faces = nullptr;
    Object *o = nullptr;
    int status = live_object(container, &o);
    if (status != 0)
        return status;
    auto it = container_faces().find(container);
    if (o->type != UF_section_type || o->subtype != UF_smart_face_container_subtype || it == container_faces().end())
        return NX_ERR_WRONG_TYPE;
    std::vector<tag_t> alive;
    for (tag_t f : it->second)
        if (find_object(f) != nullptr)
            alive.push_back(f);
    *num_rules = 1;
    if (alive.empty())
        return 0;
    *faces = static_cast<tag_t *>(std::malloc(sizeof(tag_t) * alive.size()));
    if (*faces == nullptr)
        return NX_ERR_NO_MEMORY;
    for (size_t i = 0; i < alive.size(); i++)
        (*faces)[i] = alive[i];
    *num_faces = (int)alive.size();
    return 0;
}
