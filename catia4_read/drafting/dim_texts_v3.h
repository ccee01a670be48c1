// The texts of an older (version 3) CATIA dimension: the text table its
// graphic values deliver, turned into the text blocks of its DIMENSION2
// record.
#ifndef QX_CATIA4_READ_DRAFTING_DIM_TEXTS_V3_H
#define QX_CATIA4_READ_DRAFTING_DIM_TEXTS_V3_H

struct dimension2;
struct Gco_char_block2;

// Appends block b to the record's text list: true, or false (the record
// as it was) when the list cannot grow.
bool cat_append_text_block(dimension2 *record, Gco_char_block2 *b);

// One text block appended to the record for every text item (kinds 1 to 7)
// of the table of `length` double words: kind 1 the value, 2 the upper and
// 3, 4 the lower tolerance, 5 the prefix, 6 the suffix, 7 a simple text.
// Items are walked by their lengths from word 1; a length below 1, or an
// item running past the table, ends the walk, and an item's characters are
// cut to the words it holds. 0.
int dr_cat_dim_texts_v3(dimension2 *record, int colour, const double *table, int length);

#endif
