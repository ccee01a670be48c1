// WAVE links of the NX stand-in: a "LINKED_BODY" feature whose body is a
// copy of a body of another part placed by an assembly-context transform
// (uf_so.h). The copy is made once: it is saved with the part as any body
// and does not follow later changes of its source.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_WAVE_H
#define QX_PLATFORM_NX_UGOPEN_UF_WAVE_H

#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_FEAT_TYPE_LINKED_BODY "LINKED_BODY"

// Links the solid `body` of a component part into the part of
// `object_in_part` through `xform`, made in that part
// (NX_ERR_WRONG_TYPE otherwise); associative 0 or 1 (kept, not acted on).
int UF_WAVE_create_linked_body(tag_t body, tag_t xform, tag_t object_in_part, logical associative,
                               tag_t *linked_feature);
// The source body of a link (NULL_TAG when the link is broken); the source
// must be in a loaded part (allow_load is not acted on).
int UF_WAVE_ask_link_source(tag_t linked_feature, logical allow_load, tag_t *source);
// The assembly-context transform a link places its copy by, made again
// in the session from the link's saved context (NULL_TAG for a link placed
// where its source stands); NX_ERR_NOT_FOUND when the context's
// components are gone.
int UF_WAVE_ask_link_xform(tag_t linked_feature, tag_t *xform);
// 1 when the source body is gone (deleted, or its part not loaded), else 0.
int UF_WAVE_is_link_broken(tag_t linked_feature, logical *is_broken);

#ifdef __cplusplus
}
#endif

#endif
