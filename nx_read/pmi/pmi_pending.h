// Stand-ins for what the PMI readers ask of NX and is not built yet: the
// standard and the angle of a surface finish as its builder gives them
// (the NX stand-in's surface finish builder keeps neither). Each writes
// one "not built yet" line and leaves its out-value as it was.
#ifndef QX_NX_READ_PMI_PMI_PENDING_H
#define QX_NX_READ_PMI_PMI_PENDING_H

#include "platform/nx_ugopen/uf_defs.h"

// The surface finish's standard code (0 ISO, 1 JIS, 2 ANSI, 4 DIN, -1 one
// without a code) into *standard: 0, with *standard untouched here.
int get_pmi_surface_finish_standard(tag_t tag, int *standard);
// The symbol's angle in degrees into *angle: -1 here, *angle untouched.
int get_pmi_surface_finish_symbol_angle(tag_t tag, double *angle);

#endif
