// File names of the NX stand-in's old numbered routines: unique temporary
// names, names built from a folder, a file type and a name, and deletion.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_CFI_H
#define QX_PLATFORM_NX_UGOPEN_UF_CFI_H

#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

// File types: 2 part (".prt"), 4 listing (".lis"), others no extension.
// A name unique in this process and folder-free (qx_<pid>_<n>).
int uc4577(char unique_name[MAX_FSPEC_BUFSIZE]);
// folder/name with the type's extension; 1 when it does not fit.
int uc4575(const char *directory, int file_type, const char *name, char path[MAX_FSPEC_BUFSIZE]);
// Deletes the file; 0, or 1 when it cannot be deleted.
int uc4561(const char *path, int file_type);

#ifdef __cplusplus
}
#endif

#endif
