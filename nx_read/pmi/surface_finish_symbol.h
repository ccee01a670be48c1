// The symbol of a surface finish (a roughness record, dimension2 dim_type
// 14): its roughness symbol code and standard from the symbol's display
// name, and the rotation that turns its text box by the symbol's angle.
// The standard and the angle are asked of NX's surface finish builder.
#ifndef QX_NX_READ_PMI_SURFACE_FINISH_SYMBOL_H
#define QX_NX_READ_PMI_SURFACE_FINISH_SYMBOL_H

#include "platform/nx_ugopen/uf_defs.h"

// Standard codes of a dimension2 appearance; -1 unknown.
enum { SURFIN_STANDARD_ISO = 0, SURFIN_STANDARD_JIS = 1, SURFIN_STANDARD_ANSI = 2, SURFIN_STANDARD_DIN = 4 };

// The roughness symbol code (form x 10 + kind: 11, 21, 31, 12, 22, 32, 13,
// 23, 33) of a symbol display name such as "xx:iso_surfin_mrr", or -1 for a
// name without "_surfin_" or with an unknown kind word (the caller then
// uses 21). *standard is set only when the word between the first ':' and
// the next '_' is "iso", "jis", "ansi" or "din". Names of any length.
int parse_surface_finish_symbol_name(const char *name, int *standard);

// The rotation about a unit axis by an angle in degrees (turned into
// radians with pi as 3.14159265, as NX's symbols are), rows after rows.
// 0, or -1 with the matrix untouched when the axis is not of unit length.
int util_axis_angle_matrix_deg(const double axis[3], double angle, double matrix[9]);

// The standard code of the builder's Standard value (0 ANSI, 1 and 4 ISO,
// 2 JIS, 3 and 5 DIN); -1 for any other.
int surface_finish_standard_code(int builder_standard);
// The surface finish's standard code from its builder into *standard
// (-1 for a standard without a code). Always 0: an NX exception is written
// to standard output and leaves *standard untouched.
int get_pmi_surface_finish_standard(tag_t tag, int *standard);
// The symbol's angle in degrees from its builder into *angle: 0 (also
// after an NX exception, *angle then untouched), -1 after any other
// exception.
int get_pmi_surface_finish_symbol_angle(tag_t tag, double *angle);

#endif
