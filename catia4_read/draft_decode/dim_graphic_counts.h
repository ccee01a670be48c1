// The graphic items of an older dimension element: how many witness lines,
// dimension lines and terminator symbols it draws, which terminator the
// drafting standard uses, and the lengths of the tables the graphic values
// fill.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_DIM_GRAPHIC_COUNTS_H
#define QX_CATIA4_READ_DRAFT_DECODE_DIM_GRAPHIC_COUNTS_H

#include "catia4_read/draft_decode/dim_routines.h"

// Terminator symbol codes, and the doubles of one symbol table entry.
enum { DIM_SYMBOL_ARROW = 1, DIM_SYMBOL_SLASH = 2, DIM_SYMBOL_CIRCLE = 3 };
int dim_symbol_entry_size(int symbol_code);

struct dim_graphic_counts {
    int nbval, ityp, detail;
    int nbwit, covered;
    int nbldl, nbcdl, nbvdl, nbsmb;
    int symbol_code;
};
// The terminator form of the dimension standards record: byte 15 of its
// sub-record 2 (2 circle, 3 slash, else arrowhead), the one field every
// reader of the form takes. The record's arrowhead half-angle and length,
// witness gap and circle diameter beside it. 0, or -3 when the record
// cannot be read.
struct dim_standards {
    int terminator_form;
    double gap, half_angle, arrow_length, circle_diameter;
    // The character height and width of each text size index (bytes 300
    // and 316 on, four of each).
    double char_height[4], char_width[4];
};
int read_dim_standards_catia(dim_standards *out);
// 0; -2 for kinds not processed; -3 for an unknown subtype or a standards
// record that cannot be read (the counts then not to be used).
int get_dim_graphic_counts_catia(int offset, const dim_data *d, dim_graphic_counts *out);

// CATIA V4 interface form: the counts and the table lengths in doubles;
// error 0, 1994, 1998, 5063 or 5064.
void cirdgl(const int *mnum, const int *jent, int *nbwit, int *nbldl, int *nbcdl, int *nbvdl, int *nbsmb, int *nbtxt,
            int *lenwit, int *lenldl, int *lencdl, int *lenvdl, int *lensmb, int *lentxt, int *ier);

#endif
