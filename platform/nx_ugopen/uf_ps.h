// Bodies of the stand-in's parts over the kernel stand-in's entities: one
// tag space for kernel entities (platform/kernel), another for NX objects,
// and the calls that map between them. Kernel lengths are metres.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_PS_H
#define QX_PLATFORM_NX_UGOPEN_UF_PS_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Imports every body of a kernel transmit file (".xmt_txt") into the work
// part: a body object per kernel body, appended to `body_list` (made by
// UF_MODL_create_list). A missing file answers NX_ERR_FILE_NOT_FOUND, a
// newer one NX_ERR_NEWER_VERSION, another kind of file or a damaged one
// NX_ERR_BAD_TRANSMIT_FILE; nothing is made then.
int UF_PS_import_data(const char *file_name, uf_list_p_t *body_list);
// The kernel has one partition: a new one is that one, and making it
// current changes nothing.
int UF_PS_create_partition(tag_t *partition);
int UF_PS_set_current_partition(tag_t partition);
// A body object in the work part for a kernel body that has none (the
// object it has otherwise). NX_ERR_BAD_TAG for a dead kernel tag,
// NX_ERR_WRONG_TYPE for a kernel entity that is no body.
int UF_PS_create_obj_from_ps_tag(tag_t ps_tag, tag_t *object);
// The kernel entity of a body, face or edge object.
int UF_PS_ask_ps_tag_of_object(tag_t object, tag_t *ps_tag);
// The object of a kernel body, face or edge: a face's or edge's object is
// made when first asked, when its body has one; NULL_TAG with status 0 when
// the entity's body has no object. NX_ERR_BAD_TAG for a dead kernel tag.
int UF_PS_ask_object_of_ps_tag(tag_t ps_tag, tag_t *object);

#ifdef __cplusplus
}
#endif

#endif
