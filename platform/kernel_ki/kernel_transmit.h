// Transmit files of the stand-in (".xmt_txt"): bodies filed in a text file
// and received into the session again, and one body exported as an
// Open CASCADE ".brep" file for debugging.
//
// The file: a header line "qx-kernel-transmit <version> m" (format, version
// 2, 3 when a body lists seams, 4 when a body carries the check's verdict; units; " schema <n>" after it when a kernel version was asked), a line "bodies <n>", then per body a line
// "body <type> attributes <a> identifiers <i> vertices <v> brep <bytes> check <sum>"
// (" sound" at its end when the file carries the check's verdict, see
// kernel_transmit_set_verdicts; " seams <s>" after the identifiers where the body has edges of its own
// that a face uses both ways), i identifier lines "i <kind> <index> <identifier>", a attribute lines
// "a <kind> <index> <name> <class code> <n> <owner classes> <n> <field types>
// <n> <integers> <n> <reals> <n> <strings>" (name and strings in
// hexadecimal, "-" when empty), s lines "s <edge index>", v lines of exact vertex coordinates, and the
// body's Open CASCADE B-rep text of exactly that many bytes (the check sum,
// 16 hexadecimal digits, covers every line after the heading and the text);
// last a line "end <n>". An entity is named by its kind ('b' the body; 'f',
// 'e', 'v' a face, edge or vertex; 'S', 'C', 'P' the surface, curve or point
// attached to one) and its index among the faces, edges or vertices of the
// B-rep text, in the order Open CASCADE's TopExp::MapShapes lists them.
// Files of version 1 (the same without identifiers and attributes, whose
// heading reads "body <type> attributes 0 vertices ...") are still read;
// their entities get new identifiers.
#ifndef QX_PLATFORM_KERNEL_KI_KERNEL_TRANSMIT_H
#define QX_PLATFORM_KERNEL_KI_KERNEL_TRANSMIT_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
#include <cstddef>

extern "C" {
#endif

// The kernel version the next transmit files are written for ("psver"):
// with a value above 0 the header line ends " schema <version>"; 0 (the
// start) writes no schema. Files with or without it are received alike.
void kernel_transmit_set_schema(int version);

// With scratch non-zero the next transmit files are not forced to the disc
// before they are renamed into place: files another process reads at once
// and removes, for which a wait for the disc per file is all cost (about a
// millisecond a file). 0 (the start) forces each file to the disc.
void kernel_transmit_set_scratch(int scratch);

// With verdicts non-zero the next transmit files (not the texts handed out
// in memory) end the heading of each body that the check has found without
// a fault, on the shape as filed, with " sound"; a body received with it
// counts as checked and sound, so that the process that receives it does
// not check it again. 0 (the start) writes no verdict. A file with a verdict
// is of version 4; files with or without it are received alike, and in a
// file of an older version the word is damage.
void kernel_transmit_set_verdicts(int verdicts);

// Files the bodies. The file is written under a temporary name in the same
// directory and renamed over `path` only when complete: a failed transmit
// leaves an earlier file of that name as it was. 0, or a code (a dead or
// non-body tag, a body without complete geometry, KI_transmit_file_unwritable).
int kernel_transmit(const char *path, int n_bodies, const int bodies[]);

// The same text as kernel_transmit files, handed out in memory (release it
// with PK_MEMORY_free; `*size` bytes and a closing zero): no file is made,
// so a full or missing temporary folder does not keep a part from saving.
int kernel_transmit_text(int n_bodies, const int bodies[], char **text, size_t *size);

// The number of the last text kernel_transmit_text made of the body alone,
// for kernel_transmit_text_unchanged; 0 when none can be told again.
long long kernel_transmit_text_serial(int body);

// 1 when kernel_transmit_text of the body alone would now give again the
// bytes of its text numbered `serial` and change nothing by making it (no
// shape built, no tag given, no text shelved): a part save may then keep
// the body's line as it last wrote it. 0 otherwise, and whenever that
// cannot be told cheaply; then the text is made as before.
int kernel_transmit_text_unchanged(int body, long long serial);

// Receives every body of a transmit file as new bodies with new tags, their
// entities keeping the identifiers and attributes filed with them (a
// definition missing from the session is made; one whose fields differ
// answers KI_transmit_file_foreign); the
// array of their tags is handed out (release it with PK_MEMORY_free). A
// missing file answers KI_transmit_file_missing, another kind of file
// KI_transmit_file_foreign, a newer one KI_transmit_file_newer, a truncated
// or damaged one KI_transmit_file_damaged; nothing is made then, not a tag.
int kernel_receive(const char *path, int *n_bodies, int **bodies);

// As kernel_receive, from the text of a transmit file held in memory (a
// part file's body): no file is written for it.
int kernel_receive_text(const char *text, size_t size, int *n_bodies, int **bodies);

// Writes one body as an Open CASCADE B-rep text file (temporary name, then
// rename), for looking at it with Open CASCADE's own tools.
int kernel_export_brep(int body, const char *path);

#ifdef __cplusplus
}
#endif

#endif
