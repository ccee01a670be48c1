// Inside the stand-in: smart containers, objects of the section type (113)
// that stand for a set of faces or of edges and curves of the work part,
// kept for the session only (nx_containers.cpp). The face and wireframe
// containers of uf_modl_containers.h and uf_modl_wire_containers.h.
#ifndef QX_PLATFORM_NX_BODIES_NX_CONTAINERS_H
#define QX_PLATFORM_NX_BODIES_NX_CONTAINERS_H

#include "platform/nx_core/nx_model.h"

namespace nx {

// A container of `subtype` in part p over live members (at least one) of
// p that `fits` accepts. NX_ERR_BAD_ARGUMENT without members,
// NX_ERR_BAD_TAG for a dead member, NX_ERR_WRONG_TYPE for one that does
// not fit.
int make_smart_container(Part *p, int subtype, int n, const tag_t *members, bool (*fits)(const Object *),
                         tag_t *container);
// Its one rule and its members still alive (a heap array, null when
// none). NX_ERR_WRONG_TYPE for an object that is no container of
// `subtype`.
int ask_smart_container(tag_t container, int subtype, int *num_rules, int *num_members, tag_t **members);

}  // namespace nx

#endif
