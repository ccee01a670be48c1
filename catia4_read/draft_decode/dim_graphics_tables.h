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

// Witness lines, circular dimension line and symbols of an angle dimension
// (subtype 64 to 66) about its centre, n witness positions, and the angle
// of every value into angles (nbval reals). A witness whose extension is
// 1e-4 or less takes no item: the items written close up and slot 0 counts
// them. 0; -1 no memory; -2 counts that are not an angle's (nbwit below 0
// or above n, nbcdl not 0 or 1, nbsmb not 0 or 2 nbval) or a sub-record too
// short; -3 the standards record cannot be read.
int decode_angle_dim_graphics_catia(int nbval, int subtype, int n, int nbwit, int nbcdl, int nbsmb, int length,
                                    const unsigned char *data, double *tbwit, double *tbcdl, double *tbsmb,
                                    float *angles);
// Dimension lines and symbols of a radius (subtypes 4 to 6) or diameter (1
// to 3) dimension; flag: the shouldered form (the standard byte of
// sub-record 2). A radius of subtype 4 with the flag and a negative
// extension draws one line instead of two and lowers nbldl to 1. 0; -2
// counts that are not the form's (nbldl not 1 or 2, or below the lines the
// form draws; nbsmb not 0 or the symbols the form draws) or a sub-record
// too short; -3 a subtype outside 1 to 6; -4 the standards record cannot
// be read (the lines written, the symbols not).
int decode_radius_dim_graphics_catia(int nbval, int *nbldl, int nbsmb, int subtype, int flag, int length,
                                     const unsigned char *data, double *tbldl, double *tbsmb);

#endif
