// Transmit files of the stand-in (".xmt_txt"): bodies filed in a text file
// and received into the session again, and one body exported as an
// Open CASCADE ".brep" file for debugging.
//
// The file: a header line "qx-kernel-transmit <version> m" (format, version,
// units), a line "bodies <n>", then per body a line
// "body <type> attributes 0 vertices <v> brep <bytes> check <sum>", v lines
// of exact vertex coordinates, and the body's Open CASCADE B-rep text of
// exactly that many bytes (the check sum, 16 hexadecimal digits, covers the
// vertex lines and the text); last a line "end <n>".
#ifndef QX_PLATFORM_KERNEL_KERNEL_TRANSMIT_H
#define QX_PLATFORM_KERNEL_KERNEL_TRANSMIT_H

#include "platform/kernel/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// Files the bodies. The file is written under a temporary name in the same
// directory and renamed over `path` only when complete: a failed transmit
// leaves an earlier file of that name as it was. 0, or a code (a dead or
// non-body tag, a body without complete geometry, KI_transmit_file_unwritable).
int kernel_transmit(const char *path, int n_bodies, const int bodies[]);

// Receives every body of a transmit file as new bodies with new tags; the
// array of their tags is handed out (release it with PK_MEMORY_free). A
// missing file answers KI_transmit_file_missing, another kind of file
// KI_transmit_file_foreign, a newer one KI_transmit_file_newer, a truncated
// or damaged one KI_transmit_file_damaged; nothing is made then, not a tag.
int kernel_receive(const char *path, int *n_bodies, int **bodies);

// Writes one body as an Open CASCADE B-rep text file (temporary name, then
// rename), for looking at it with Open CASCADE's own tools.
int kernel_export_brep(int body, const char *path);

#ifdef __cplusplus
}
#endif

#endif
