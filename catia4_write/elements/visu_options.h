// Display options of a start part's standards: the per-class display
// settings that a standards element's kind-10384 sub-record carries.
#ifndef QX_CATIA4_WRITE_ELEMENTS_VISU_OPTIONS_H
#define QX_CATIA4_WRITE_ELEMENTS_VISU_OPTIONS_H

#include "catia4_write/file/write_state.h"

// Reads the display options of a standards DATA record (size bytes, as
// stored) into visu_settings: 0, also when the record has none. A table
// whose counts or indexes reach outside its sub-record is refused whole
// with a warning: -1, nothing changed.
int read_cat_visu_options(cat_write_state *ws, const unsigned char *record, int size);

#endif
