// The texts of an associative dimension before NX makes it: the appended
// texts counted by site, the NX appended-text site code, a warning for each
// text the site cannot carry, the appended-text lettering set from the
// first appended text and the texts as NX text rows.
#ifndef QX_NX_WRITE_DIMENSIONS_ASSOC_DIM_TEXTS_H
#define QX_NX_WRITE_DIMENSIONS_ASSOC_DIM_TEXTS_H

#include "nx_write/dimensions/text_controls.h"

struct dimension2;

// Appended-text site codes.
enum {
    ASSOC_TEXT_NONE = 0,
    ASSOC_TEXT_BELOW = 1,
    ASSOC_TEXT_AFTER = 2,
    ASSOC_TEXT_ABOVE = 3,
    ASSOC_TEXT_BEFORE = 4,
    ASSOC_TEXT_BEFORE_AFTER = 5,
    ASSOC_TEXT_MIXED = 6,  // more than one site can hold
};

// Writes the record's texts into `nrows` rows (*rows_used the rows
// started), *site_code the site code, `origin` (x, y) the origin of the
// sub-text that started the last row. The part's appended-text lettering
// is set for the dimension about to be made: restore_assoc_dim_text_prefs_ug
// puts the part's preferences back once it is made. Returns 0.
int build_assoc_dim_texts_ug(const dimension2 *record, int nrows, int *rows_used, int *site_code,
                             char (*rows)[TEXT_ROW_BUFSIZE], double origin[2]);
// The part's drafting preferences as they were before the last
// build_assoc_dim_texts_ug changed them (nothing when it did not).
void restore_assoc_dim_text_prefs_ug(void);

#endif
