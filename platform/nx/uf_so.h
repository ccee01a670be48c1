// Smart objects of the NX stand-in: the assembly-context transform a
// WAVE link places its copy by (uf_wave.h).
#ifndef QX_PLATFORM_NX_UF_SO_H
#define QX_PLATFORM_NX_UF_SO_H

#include "platform/nx/nx_codes.h"
#include "platform/nx/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

// The transform from the part occurrence `from_part_occ` into the
// assembly of `object_in_part` (a part or an object of it, the part the
// transform lives in); `to_part_occ` must be NULL_TAG (the part itself).
// The transform is the occurrence's placement as it stands at the call.
// Transforms live in the session only (they are not saved with the part).
int UF_SO_create_xform_assy_ctxt(tag_t object_in_part, tag_t from_part_occ, tag_t to_part_occ, tag_t *xform);

#ifdef __cplusplus
}
#endif

#endif
