// The graphics of an older dimension handed over as six tables of plain
// values (witness lines, linear, circular and value dimension lines,
// symbols and texts; layout in dim_graphics_tables.h): the decoders of the
// kind fill the lines and symbols, the texts are placed along the
// dimension line or arc in the standards' character sizes, and a distance's
// line is lengthened to the texts that stick out of it.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_DIM_GRAPHIC_VALUES_H
#define QX_CATIA4_READ_DRAFT_DECODE_DIM_GRAPHIC_VALUES_H

// Each table of the length cirdgl gives, zero-filled by the caller; those
// lengths are taken again here and nothing is written past them. ier 0;
// 1994 a bad address, sub-record 2, text list or standards record not
// readable, a decoder failing or a text table too short; 1998 no memory;
// 5063 the counts failing or a kind without graphics values; 5064 a kind
// not processed; 5065 counts that do not fit the kind.
void cirdgv(const int *mnum, const int *jent, double *tbwit, double *tbldl, double *tbcdl, double *tbvdl, double *tbsmb,
            double *tbtxt, int *ier);

// A value replaced by the text that follows it ("R" and a number, a
// blank and a number, or a number alone): the first c + 1 texts of the
// list put in reverse order and the texts hidden behind the shown one
// given kind -9. ityp the dimension kind; positions only for distances.
void reorder_dim_value_texts_catia(int ityp, int count, int *kinds, float *positions, int *lengths, char *chars);

#endif
