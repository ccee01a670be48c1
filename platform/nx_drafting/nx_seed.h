// The drawing seed part the NX stand-in writes for drawing parts: an empty
// part of the given units with one drawing, "SHT1" (A3 landscape in a
// millimetre part, 17 x 11 in in an inch part, scale 1, third angle).
#ifndef QX_PLATFORM_NX_DRAFTING_NX_SEED_H
#define QX_PLATFORM_NX_DRAFTING_NX_SEED_H

#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define NX_SEED_SHEET_NAME "SHT1"

// Writes the seed part to `file` (".prt" added when missing; refused when
// it exists) and unloads it; the display part stays what it was. Needs an
// initialised session. 0 or the failing call's status.
int nx_write_drawing_seed_part(const char *file, int units);

#ifdef __cplusplus
}
#endif

#endif
