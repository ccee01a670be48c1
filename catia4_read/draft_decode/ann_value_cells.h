// The cells of the value sections of sub-record 161 that the line and text
// readers address by index: D(k) the 8-byte real at byte 16 + 8k (section
// 1), F(k) the 4-byte real at word W + k (section 3), H(k) the half-word at
// half-word H + k (section 4), B(k) the byte at B + k (section 5). Each read
// is checked against the sub-record: 0, or SPAN_SHORT with the output unset.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_ANN_VALUE_CELLS_H
#define QX_CATIA4_READ_DRAFT_DECODE_ANN_VALUE_CELLS_H

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_sub_records.h"

struct ann_cells {
    draft_span s;
    ann_sections sec;
};

// Fetches sub-record 161 and its section starts: 0, SPAN_MISSING, or
// SPAN_SHORT (the span is then released).
int open_ann_cells(int offset, ann_cells *c);
void close_ann_cells(ann_cells *c);
int cell_d(const ann_cells *c, int k, double *out);
int cell_f(const ann_cells *c, int k, double *out);
int cell_h(const ann_cells *c, int k, int *out);
int cell_b(const ann_cells *c, int k, int *out);

// Sub-record 161 with what places its cells: the layout flags, the type
// and subtype and the standard. 0, -2 without sub-record 161 (or with a
// header too short), or the code of the flags less 10, of the type less 20,
// of the standard less 30; the cells are closed on failure.
struct ann_cell_context {
    ann_cells c;
    ann_layout_flags f;
    int type, subtype, standard;
};
int open_ann_cell_context(int offset, ann_cell_context *x);

// The extent of a text box of width w and height h along a line at angle
// lambda when the text is at angle a (radians).
double ann_text_clearance(double w, double h, double a, double lambda);

#endif
