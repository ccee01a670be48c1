// Undo marks of the NX stand-in as the UF interface sees them. The marks
// themselves are set and undone through the class interface
// (nx_open_session.h); the UF side only clears them.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_UNDO_H
#define QX_PLATFORM_NX_UGOPEN_UF_UNDO_H

#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

// Forgets every undo mark of the session, visible or not; what the marks
// guarded stays as it is.
int UF_UNDO_delete_all_marks(void);

#ifdef __cplusplus
}
#endif

#endif
