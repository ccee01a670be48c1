// Builders of the nine initial elements of a model, and the copies a model
// takes from its start part. A DATA builder hands out a heap record and its
// size (0, or 1 when memory runs out); an INDEX builder takes the DATA size
// and hands out a heap entry (0, 3 when memory runs out, or the chain
// row's code), joining the element to its chain row.
#ifndef QX_CATIA4_WRITE_FILE_INITIAL_RECORDS_H
#define QX_CATIA4_WRITE_FILE_INITIAL_RECORDS_H

#include "catia4_write/file/write_state.h"

int new_cat_std_data(cat_write_state *ws, unsigned char **rec, int *size);
int new_cat_std_index(cat_write_state *ws, int data_size, unsigned char **entry);
int new_cat_colour_data(cat_write_state *ws, unsigned char **rec, int *size);
int new_cat_colour_index(cat_write_state *ws, int data_size, unsigned char **entry);
int new_cat_master_data(cat_write_state *ws, unsigned char **rec, int *size);
int new_cat_master_index(cat_write_state *ws, int data_size, unsigned char **entry);
int new_cat_draft_data(cat_write_state *ws, unsigned char **rec, int *size);
int new_cat_draft_index(cat_write_state *ws, int data_size, unsigned char **entry);
int new_cat_view_data(cat_write_state *ws, unsigned char **rec, int *size);
int new_cat_view_index(cat_write_state *ws, int data_size, unsigned char **entry);
int new_cat_set_data(cat_write_state *ws, unsigned char **rec, int *size);
int new_cat_set_index(cat_write_state *ws, int data_size, unsigned char **entry);
int new_cat_axis_data(cat_write_state *ws, unsigned char **rec, int *size);
int new_cat_axis_index(cat_write_state *ws, int data_size, unsigned char **entry);
int new_cat_axis2d_data(cat_write_state *ws, unsigned char **rec, int *size);
int new_cat_axis2d_index(cat_write_state *ws, int data_size, unsigned char **entry);
int new_cat_visu_data(cat_write_state *ws, unsigned char **rec, int *size);
int new_cat_visu_index(cat_write_state *ws, int data_size, unsigned char **entry);

struct sp_address_map;
// The start part's contribution after the nine: model-level elements,
// drafts, master workspace elements, symbols, the subtype-45 chain and the
// set members with their standards. 0 without a start part, else the first
// failure plus the step's base (1000 to 6000). views holds the start part's
// views copied so far.
int copy_start_part_elements(cat_write_state *ws, sp_address_map &views);
// The view number of the 2D axis element: that of the start part's head-7
// element, else 1.
int start_part_axis2d_view(cat_write_state *ws);

#endif
