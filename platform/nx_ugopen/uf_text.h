// Text mode of the NX stand-in's session: 0 locale text, 1 UTF-8 (what
// Asian fonts need). Texts handed to drafting calls in mode 1 must be UTF-8.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_TEXT_H
#define QX_PLATFORM_NX_UGOPEN_UF_TEXT_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// 0 or 1; anything else NX_ERR_BAD_ARGUMENT.
int UF_TEXT_set_text_mode(int mode);
int UF_TEXT_ask_text_mode(int *mode);

#ifdef __cplusplus
}
#endif

#endif
