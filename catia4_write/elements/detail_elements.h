// Detail workspaces: the detail element, its set, its axis system and its
// default view, built in that order, each DATA record before its INDEX
// entry and both written before the next element is built: the entries
// point at each other by addresses that follow from their lengths (the set
// 7 dw, the axis system 13 dw and the view 18 dw after the detail).
#ifndef QX_CATIA4_WRITE_ELEMENTS_DETAIL_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_DETAIL_ELEMENTS_H

#include "catia4_write/file/write_state.h"

// Lengths in dw of the four INDEX entries.
enum { CAT_DETAIL_ENTRY_DW = 7, CAT_SET_ENTRY_DW = 6, CAT_AXS_ENTRY_DW = 5, CAT_DETAIL_VIEW_ENTRY_DW = 5 };

// The detail's record. name: the detail name (terminated), in a buffer of
// at least 17 bytes (and of the pending TAG identifier's length + 1); a
// name of 1 to 16 characters is the identifier, anything else is replaced
// in the buffer by the generated identifier ("DET" and the detail counter),
// with "Naming detail %s". *serial_offset: byte offset within the record of
// the serial word that the detail's close fills in. 0, or -1.
int build_cat_detail_rec(cat_write_state *ws, char *name, unsigned char **record, int *size, int *serial_offset);
int build_cat_set_rec(cat_write_state *ws, unsigned char **record, int *size);
int build_cat_axs_rec(cat_write_state *ws, unsigned char **record, int *size);
// 0, or 1.
int build_cat_detail_view_rec(cat_write_state *ws, unsigned char **record, int *size);
// Each gives its own INDEX address through the last argument: 0, or 3.
int build_cat_detail_index(cat_write_state *ws, unsigned char **entry, int data_size, int32_t *address);
int build_cat_set_index(cat_write_state *ws, unsigned char **entry, int data_size, int32_t *address);
int build_cat_axs_index(cat_write_state *ws, unsigned char **entry, int data_size, int32_t *address);
// Joins chain row 2: 0, 1 when memory runs out, or the row's code.
int build_cat_detail_view_index(cat_write_state *ws, unsigned char **entry, int data_size);

#endif
