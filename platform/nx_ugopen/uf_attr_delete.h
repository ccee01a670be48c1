// Deleting user attributes of the NX stand-in.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_ATTR_DELETE_H
#define QX_PLATFORM_NX_UGOPEN_UF_ATTR_DELETE_H

#include "platform/nx_ugopen/uf_attr.h"

#ifdef __cplusplus
extern "C" {
#endif

// Deletes every value of the title and type (UF_ATTR_any: of any type) of
// an object or part, all the elements of an array. NX_ERR_NOT_FOUND when
// there is none, NX_ERR_ATTR_LOCKED (nothing deleted) when one is locked.
int UF_ATTR_delete(tag_t object, int type, const char *title);

#ifdef __cplusplus
}
#endif

#endif
