// Smart wireframe containers of the NX stand-in: an object that stands for
// edges of bodies or curves of the work part, as a feature's reference or
// a section's wireframe. It is of the stand-in's section type (113),
// subtype 2; the stand-in keeps its members for the session only (a saved
// part holds no container).
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_WIRE_CONTAINERS_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_WIRE_CONTAINERS_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_smart_wireframe_container_subtype 2

// A container of live edges or curves (lines, arcs, conics, splines; at
// least one) of the work part. NX_ERR_BAD_ARGUMENT without members,
// NX_ERR_BAD_TAG for a dead tag, NX_ERR_WRONG_TYPE for an object that is
// no edge or curve of the work part.
int UF_MODL_create_smart_wireframe_container(int num_members, const tag_t *members, tag_t *container);
// The rules of a container (one: its members as given) and its members
// that are still alive, a heap array for UF_free (null when none).
// NX_ERR_WRONG_TYPE for any other object (a face container among them).
int UF_MODL_ask_smart_wireframe_container(tag_t container, int *num_rules, int *num_edges, tag_t **edges);

#ifdef __cplusplus
}
#endif

#endif
