// GD&T of the NX stand-in: the part's tolerancing standard only.
#ifndef QX_PLATFORM_NX_UF_GDT_H
#define QX_PLATFORM_NX_UF_GDT_H

#include "platform/nx/uf_defs.h"
#include "platform/nx/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Tolerancing standards are numbered 1 to UF_GDT_MAX_STANDARD; a part has
// none (0) until one is set. Saved with the part.
#define UF_GDT_MAX_STANDARD 9
int UF_GDT_ask_tolerancing_standard(tag_t part, int *standard);
int UF_GDT_set_tolerancing_standard(tag_t part, int standard);

#ifdef __cplusplus
}
#endif

#endif
