// The drafting standards a model with drafts carries, added at close: the
// DIM STD element (type 202, subtype 2) and the 2D standard element (202,
// subtype 1), both on chain row 2, and the running counter stamped into the
// first symbol element.
#ifndef QX_CATIA4_WRITE_FILE_STANDARDS_RECORDS_H
#define QX_CATIA4_WRITE_FILE_STANDARDS_RECORDS_H

#include "catia4_write/file/write_state.h"

// DATA builders: 0, or 1 when memory runs out. INDEX builders: 0, 3, or the
// chain row's code.
int build_dim_std_data(cat_write_state *ws, unsigned char **rec, int *size);
int new_cat_dim_std_index(cat_write_state *ws, int data_size, unsigned char **entry);
int build_2d_std_data(cat_write_state *ws, unsigned char **rec, int *size);
int new_cat_2d_std_index(cat_write_state *ws, int data_size, unsigned char **entry);
// Build and write each element: 0 or the first failure (1, 3 or 4).
int write_cat_dim_std(cat_write_state *ws);
int write_cat_2d_std(cat_write_state *ws);
// 0; -2 or -3 when a word cannot be read; -4 when it cannot be written.
int stamp_cat_symbol_counter(cat_write_state *ws);

#endif
