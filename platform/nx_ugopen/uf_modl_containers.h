// Smart face containers of the NX stand-in: an object that stands for a
// set of faces of one body, as a feature's reference. It is of the
// stand-in's section type (113), subtype 1; the stand-in keeps its faces
// for the session only (a saved part holds no container).
#ifndef QX_PLATFORM_NX_UGOPEN_UF_MODL_CONTAINERS_H
#define QX_PLATFORM_NX_UGOPEN_UF_MODL_CONTAINERS_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_smart_face_container_subtype 1

// A container of live faces (at least one) of the work part.
// NX_ERR_BAD_ARGUMENT without faces, NX_ERR_BAD_TAG or NX_ERR_WRONG_TYPE
// for a tag that is no live face of the work part.
int UF_MODL_create_smart_face_container(int num_faces, const tag_t *faces, tag_t *container);
// The rules of a container (one: its faces as given) and its faces that
// are still alive, a heap array for UF_free (null when none).
// NX_ERR_WRONG_TYPE for any other object (a section among them).
int UF_MODL_ask_smart_face_container(tag_t container, int *num_rules, int *num_faces, tag_t **faces);

#ifdef __cplusplus
}
#endif

#endif
