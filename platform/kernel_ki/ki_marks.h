// Roll-back marks of the kernel stand-in and the error handler the host
// registers.
//
// A mark keeps the session as it was: every body with its records, shape
// and tags, the geometry, lists, transforms, attributes and assemblies.
// Going back to a mark makes what was made since vanish (its tags stay
// dead, tags are never given twice) and brings back what was changed or
// deleted, with its tags. Interface parameters, the behaviour, the error
// handler, the journal and queued test answers are the session's and are
// not rolled back. The KI routines (ROLSMK, ROLBLM) and the PK marks share
// one row of marks; going back to a mark drops the marks set after it and
// keeps the mark itself, so the same mark can be gone back to again. The
// stand-in keeps the last 64 marks; an older one is dropped.
#ifndef QX_PLATFORM_KERNEL_KI_KI_MARKS_H
#define QX_PLATFORM_KERNEL_KI_KI_MARKS_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Sets a mark. `sew_ps_bodies`, `create_ps_sheet_from_face` and
// `put_brep_solid_ps` take a failure (KI_roll_marks_off in a kernel
// embedded in NX, see kernel_test_roll_marks) as the NX/JT environment.
void ROLSMK(int *ifail);
// Goes back to the last mark; without one KI_no_roll_mark, and nothing
// changes.
void ROLBLM(int *ifail);
// A PK mark: its number (from 1) in `mark`; 0 or a code.
int PK_MARK_create(int *mark);
// Goes back to a mark; one that is not live answers KI_no_roll_mark and
// nothing changes.
int PK_MARK_goto(int mark);

// The error handler the host registered. The record is one pointer, the
// handler (null: none); the stand-in keeps it and never calls it (it
// raises no callback). `sew_ps_bodies` and `put_brep_solid_ps` fetch it,
// register none while sewing and register it again.
int PK_ERROR_ask_callbacks(void *callbacks);
int PK_ERROR_register_callbacks(const void *callbacks);

#ifdef __cplusplus
}
#endif

#endif
