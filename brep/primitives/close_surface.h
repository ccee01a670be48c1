// Close-surface primitives (psol kind 11) to B-rep: a surface closed in one
// direction is capped by two planes (close_closed_surface.h), an open one is
// closed by a planar base through its corners and planar side faces under
// its curved boundaries (close_open_surface.h). Boundaries and corners of a
// surface are numbered the same way throughout: boundary 0 row 0, 1 the
// last column, 2 the last row, 3 column 0, each along its own parameter;
// corner 0 pole (0, 0), 1 (0, last), 2 (last, last), 3 (last, 0).
#ifndef QX_BREP_PRIMITIVES_CLOSE_SURFACE_H
#define QX_BREP_PRIMITIVES_CLOSE_SURFACE_H

#include "brep/primitives/brep_table.h"

struct face;
struct psurface;

// The close primitive of the context (its pclos names a PSURFACE of the
// store) as a table of one solid. The surface is worked on in a copy: on
// success the store's record is replaced by the copy as the conversion left
// it (closure snapped, boundary poles moved onto their fits); on failure the
// store's surface stays as it was, its entry gets usage 'n' and
// "Close surface gco id %d reset to normal" is written at the info level.
// 0 with the table; -1 after the messages, no table handed out.
int close_primitive_to_brep(prim_brep_context context, gco_data *entries, gco_block *table);

// 2 when row 0 and the last row coincide (within 0.1 / units factor in each
// coordinate; the last row then takes row 0's x, y, z), else 1 when column
// 0 and the last column do (the last column snapped likewise), else 0.
int close_surface_closure(psurface *s);

// A copy of s and its face of one loop round the surface's parameter box
// (first to last knot each way): edges e[0..3] along boundaries 0 to 3 with
// directions 1, 1, -1, -1 (an id 0 for a boundary of zero length), dirn as
// given. 0, or -1 when a record cannot be made.
int make_close_surface_face(const psurface *s, const int e[4], int surface, int solid, int dirn, psurface **surface_out,
                            face **face_out);

// Pole (row, column) of the surface: x, y, z relative to its origin, weight.
double *close_surface_pole(const psurface *s, int row, int column);

#endif
