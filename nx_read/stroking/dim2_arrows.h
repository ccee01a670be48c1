// The arrows of an NX drafting annotation as terminator symbols of its
// DIMENSION2 record, each linked to the line or arc it ends: NX gives an
// arrow's point, angle and form and nothing that names its graphic.
#ifndef QX_NX_READ_STROKING_DIM2_ARROWS_H
#define QX_NX_READ_STROKING_DIM2_ARROWS_H

#include "gco/records/rec_dimension2.h"

// The ends of a record's lines and arcs by where they lie, so that an arrow
// finds the graphics it may end without looking at every one. It follows
// the record's graphics as they are appended (and starts again when they
// are fewer than it saw). Made and released by the caller.
struct dim2_end_index;
dim2_end_index *create_dim2_end_index(void);
void free_dim2_end_index(dim2_end_index **address);

// Adds the terminator symbol of one arrow of form 1 to 7 at `position`
// (annotation plane) with `angle` (radians), linked to a graphic whose
// nearer end lies on the arrow or one arrow size (MPR[6]) from it (lines;
// arcs only on it): the first in record order that runs along the arrow,
// else the first; else to the first whose line or arc passes through it
// (location 0), else to none; then the record's sub_type becomes -1. Other forms change nothing. mpi and mpr are the
// preference arrays as NX fills them (MPI[1] is mpi[0]).
void add_dim2_arrow_symbol(dimension2 *record, int form, const double position[2], double angle, const int *mpi,
                           const double *mpr);
// The same through `index`, kept by the caller over a whole walk.
void add_dim2_arrow_symbol_indexed(dim2_end_index *index, dimension2 *record, int form, const double position[2],
                                   double angle, const int *mpi, const double *mpr);

// Appends the symbol of arrow `form` at (x, y) with `angle` (radians),
// linked to graphic `graphic` at `location` (1 start, 2 end, 0 undefined)
// when graphic is 0 or more (the graphic then lists it). Its index, or -1
// (nothing changed, an error written) when memory runs out.
int create_dim2_term_symbol(dimension2 *record, int form, double angle, int graphic, int location, double x, double y,
                            const int *mpi, const double *mpr);

#endif
