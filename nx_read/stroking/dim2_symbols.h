// The shapes of NX ID symbols (balloons) as a frame of the DIMENSION2
// record's first text block with its frame graphics, and the strokes of
// user-defined symbols as line graphics at their anchor, angle and size.
#ifndef QX_NX_READ_STROKING_DIM2_SYMBOLS_H
#define QX_NX_READ_STROKING_DIM2_SYMBOLS_H

#include "gco/records/rec_dimension2.h"

// mpi and mpr are the object's preference arrays (MPI[1] is mpi[0]).
// 0, or the failing NX status (an error written; the record keeps what it
// had).
int dr_ug_dim2_id_symbol(dimension2 *record, const int *mpi, const double *mpr, int tag);

// One stroke point of a symbol font: pen 1 moves, any other draws; x and
// y in font units (127 to one scale length).
struct dim2_ud_point {
    int pen;
    double x, y;
};
// One font entry: its anchor code (X = code >> 7, Y = code - 128 X) and
// its points.
struct dim2_ud_font_entry {
    int anchor;
    int npoints;
    const dim2_ud_point *points;
};
// A user-defined symbol as NX gives it: its font entries, and its anchor
// (model), angle (degrees) and the two scale lengths along its x and y.
// font_info hands out entries that release takes back. Statuses are NX's.
struct dim2_ud_source {
    int (*font_info)(void *context, int tag, int *nentries, dim2_ud_font_entry **entries);
    void (*release)(void *context, int nentries, dim2_ud_font_entry *entries);
    int (*symbol_data)(void *context, int tag, double anchor[3], double *angle, double *length, double *height);
    void *context;
};
const dim2_ud_source *dim2_nx_ud_source(void);

// The font anchor of an anchor code.
void dim2_ud_anchor(int code, int *x, int *y);

// 0, or the failing NX status (no graphics added).
int dr_ug_dim2_ud_symbol(dimension2 *record, const int *mpi, const double *mpr, int tag);
int dr_ug_dim2_ud_symbol_from(const dim2_ud_source *source, dimension2 *record, const int *mpi, const double *mpr,
                              int tag);

#endif
