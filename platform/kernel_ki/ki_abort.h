// Aborting the kernel call under way from a signal handler (ki_abort.cpp).
#ifndef QX_PLATFORM_KERNEL_KI_KI_ABORT_H
#define QX_PLATFORM_KERNEL_KI_KI_ABORT_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The session's error handling (ki_abort.cpp): from a signal handler,
// aborts the kernel call under way. It allocates nothing and answers 0; the
// next call drops the bodies the interrupted call made, and a call during
// which an abort came answers KI_aborted. `on_ps_signal` passes 2.
void KABORT(const int *code, int *ifail);

#ifdef __cplusplus
}
#endif

#endif
