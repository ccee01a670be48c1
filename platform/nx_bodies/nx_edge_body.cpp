// The body of an edge object, as UF_MODL_ask_face_body gives a face's.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

using namespace nx;

// Goes from the edge object to its link in the part's table, keyed by the object's index, and from
// there by the link's body index to the body object.
extern "C" int UF_MODL_ask_edge_body(tag_t edge, tag_t *body)
{
    NX_ENTER_INIT("UF_MODL_ask_edge_body");
    if (body == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *body = NULL_TAG;
    Object *o;
    int status = live_object(edge, &o);
    if (status != 0)
        return status;
    if (o->type != UF_solid_type || o->subtype != EDGE_SUBTYPE)
        return NX_ERR_WRONG_TYPE;
    auto link = o->part->body_links.find(o->index);
    if (link == o->part->body_links.end())
        return NX_ERR_WRONG_TYPE;
    Object *b = object_at(o->part, link->second.body);
    // Both ends must still exist: the body object has to be alive and the edge's kernel entity
    // must still have a class.
    if (b == nullptr || !b->alive || entity_class(link->second.ps) == 0)
        return NX_ERR_BAD_TAG;
    *body = b->tag;
    return 0;
}
