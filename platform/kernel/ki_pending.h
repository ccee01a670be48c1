// Kernel routines that later slices of the stand-in serve. Each is declared
// with the arguments its callers pass and answers
// KI_not_implemented_in_standin (its outputs zero where they are single
// values), so that a caller builds, runs and reports the failure in its own
// words. The callers named here rely on these layouts.
#ifndef QX_PLATFORM_KERNEL_KI_PENDING_H
#define QX_PLATFORM_KERNEL_KI_PENDING_H

#include "platform/kernel/ki_codes.h"
// Routines served since are declared in their own headers, with the same
// layouts; callers that include this header see them too.
#include "platform/kernel/ki_assembly.h"
#include "platform/kernel/ki_body_ops.h"
#include "platform/kernel/ki_clash.h"
#include "platform/kernel/ki_face_enquiry.h"
#include "platform/kernel/ki_faces.h"
#include "platform/kernel/ki_lists.h"
#include "platform/kernel/ki_marks.h"
#include "platform/kernel/ki_mend.h"
#include "platform/kernel/ki_regions.h"
#include "platform/kernel/ki_sweeps.h"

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
