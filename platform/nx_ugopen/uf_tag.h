// Tags of the NX stand-in: the persistent handle of an object.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_TAG_H
#define QX_PLATFORM_NX_UGOPEN_UF_TAG_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The handle of a live object, which names the same object again after its
// part is saved and reopened (tags do not): the part file's name, "#" and
// the object's persistent id; a face or edge of a body, which the part file
// carries inside its body, "#", the body's id, ".f" or ".e" and its place in
// the body. A heap string for UF_free.
int UF_TAG_ask_handle_of_tag(tag_t tag, char **handle);

#ifdef __cplusplus
}
#endif

#endif
