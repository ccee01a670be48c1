// The interface routines of the older CATIA V4 dimension elements (raw
// type 91): general data, standard data, parents, values and tolerances,
// from sub-record 2 of the element. Every argument by pointer, the model
// number not read, the element by its id, an error code out (0, 14 another
// background plane, -1 not a drafting element, -11 not a dimension, 1994
// not readable, 1998 no memory, 5063 unknown subtype, 5064 a kind not
// processed, 5066 no such parent, 5996 no such value).
#ifndef QX_CATIA4_READ_DRAFT_DECODE_DIM_ROUTINES_H
#define QX_CATIA4_READ_DRAFT_DECODE_DIM_ROUTINES_H

#include <vector>

struct dimension2;
struct dim2_term_symbol;

// Length of sub-record 2 in double words (the held description's size while
// a dimension description is held); -1 when it is missing.
int get_dim_data_size_catia(int offset);
// Copies sub-record 2 into buffer (8 x the size bytes): 0, -2 missing, -3
// not readable.
int read_dim_data_catia(int offset, void *buffer);
// 0 for a drafting element on the current background plane, 14 on another
// one, -1 for any other element.
void check_dim_element_catia(const int *jent, int *ier);

// ityp 1 distance, 2 cumulative, 3 curvilinear along a circle, 4 angle,
// 5 radius or diameter, 7 coordinates, 0 unknown; nbwit the witness lines,
// iwitns the witness arrangement, itolm the two tolerance codes.
void cirdig(const int *mnum, const int *jent, int *ityp, int *nbval, int *nbtxt, int *nbpar, int *nbwit, int *iwitns,
            int itolm[2], int *ier);
// istand 1 ANSI, 0 ISO; preci[0] the display step; itprec the angle
// precision type; unit the value factors (1 with point-associative
// dimensions, else 0).
void cirdis(const int *mnum, const int *jent, int *istand, int *ifram, double preci[2], int *itprec, double unit[2],
            int *ier);
// Element id of parent i (from 1).
void cirdie(const int *mnum, const int *jent, const int *i, int *jpar, int *ier);
// Value i (from 1); angles in degrees.
void cirdiv(const int *mnum, const int *jent, const int *i, double *value, int *ier);
// Tolerances of value i, written only for toleranced dimensions; angles as
// stored.
void cirdit(const int *mnum, const int *jent, const int *i, double *lower, double *upper, int *ier);

// Hangs a terminator symbol on graphic g of the record.
void add_dim_graphic_item(dimension2 *record, dim2_term_symbol *symbol, int g);

// Sub-record 2 of a dimension element as the routines read it.
struct dim_data {
    std::vector<unsigned char> bytes;
    int subtype;
};
// Reads it: 0, 1994 or 1998.
int load_dim_data_catia(int offset, dim_data *d);
// Bounded reads of sub-record 2: 0, or 1994 outside it.
int dim_byte(const dim_data *d, int at, int *out);
int dim_half(const dim_data *d, int at, int *out);
int dim_word_real(const dim_data *d, int word, double *out);
// The extension groups of a distance dimension (from byte 36): the number
// of groups taken k, for the witness lines to cover; the blocks after them
// start at word 10 + 2k. Each group has a signed half-word count at bytes
// 38 + 8j and its extension value at 40 + 8j; a count of 0 or less ends
// the list. 0 or 1994.
int dim_extension_groups_catia(const dim_data *d, int witnesses, int *groups);
// Number of witness lines of a distance: 0 for subtype 16, else nbval + 1,
// or nbval / 2 + 1 when the values come in pairs.
int dim_distance_witnesses(int subtype, int nbval, int pairs);
// Start words of the value and tolerance blocks; 0, 1994 or 5063.
int dim_value_blocks_catia(const dim_data *d, int *value_word, int *tolerance_word);

#endif
