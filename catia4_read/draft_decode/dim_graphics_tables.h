// The graphic value tables through which the graphics of an older dimension
// reach the drafts reader: arrays of 8-byte slots, slot 0 the number of
// items and the table length in slots (two 32-bit integers), each item
// opened by a header slot of its kind and length; coordinates are 2D in
// the dimension's drawing plane, in model units. And the witness lines,
// dimension line and terminator symbols of a distance dimension.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_DIM_GRAPHICS_TABLES_H
#define QX_CATIA4_READ_DRAFT_DECODE_DIM_GRAPHICS_TABLES_H

// A slot of two 32-bit integers, written and read.
void dim_slot_ints(double *slot, int a, int b);
void dim_slot_read_ints(const double *slot, int *a, int *b);

// Witness lines, dimension line and symbols of a distance dimension whose
// sub-record 2 is data (length bytes), n witness positions, into tables of
// the lengths the graphic counts give (5 nbwit + 1, 6, item length x nbsmb +
// 1). 0; -1 no memory; -2 counts that are not a distance's (nbwit or nbsmb
// below 0, nbldl not 1) or symbols beyond nbsmb; -3 the standards record
// cannot be read.
int decode_dist_dim_graphics_catia(int nbval, int n, int nbwit, int nbldl, int nbsmb, int length,
                                   const unsigned char *data, double *tbwit, double *tbldl, double *tbsmb);

#endif
