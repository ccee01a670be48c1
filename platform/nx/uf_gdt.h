// GD&T of the NX stand-in: not served yet.
#ifndef QX_PLATFORM_NX_UF_GDT_H
#define QX_PLATFORM_NX_UF_GDT_H

#include "platform/nx/uf_defs.h"
#include "platform/nx/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// NX_ERR_NOT_SUPPORTED.
int UF_GDT_ask_tolerancing_standard(tag_t part, int *standard);

#ifdef __cplusplus
}
#endif

#endif
