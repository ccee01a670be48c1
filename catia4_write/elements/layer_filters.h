// Layer filters: an element naming the layers a view (or a workspace)
// shows, as a 32-byte mask of one bit per layer 0-255 (layer 8j+k is bit
// 0x80 >> k of byte j), set for a layer hidden; applying a filter copies its
// mask into the target's layer-filter sub-record (kind 21).
#ifndef QX_CATIA4_WRITE_ELEMENTS_LAYER_FILTERS_H
#define QX_CATIA4_WRITE_ELEMENTS_LAYER_FILTERS_H

#include "catia4_write/file/write_state.h"

// visibility: one byte per layer 0-254, non-zero visible; layer 255 is
// always shown. ier 0 or CAT_ELEMENT_FAILED.
void create_cat_layer_filter(cat_write_state *ws, int *model, const int *name_length, const char *name,
                             const unsigned char visibility[255], int *filter, int *ier);
// Copies the filter's mask into the target's kind-21 sub-record; nothing
// when skip is set, or when either has no such sub-record. ier 0, or 901
// to 906 for the read or write that failed.
void set_cat_layer_filter(cat_write_state *ws, int *model, const int *filter, const int *skip, const int *target,
                          int *ier);

// 0, or -1 when memory runs out.
int build_cat_filter_rec(cat_write_state *ws, int name_length, const char *name, const unsigned char visibility[255],
                         unsigned char **record, int *size);
int build_cat_filter_index(cat_write_state *ws, unsigned char **entry, int data_size, int plane, int *filter);

#endif
