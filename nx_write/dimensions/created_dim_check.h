// A dimension NX has made, read back and held against the record it was
// made from.
#ifndef QX_NX_WRITE_DIMENSIONS_CREATED_DIM_CHECK_H
#define QX_NX_WRITE_DIMENSIONS_CREATED_DIM_CHECK_H

#include "platform/nx/uf_defs.h"

struct dimension2;

// 0 when the created dimension shows the record's value (to its
// precision, in either unit) and its value text, or that text plus a
// tolerance; 1 when the number it shows is not the record's value; -2
// when the record's value text disagrees with it. The caller deletes a
// rejected dimension; nothing is changed here.
int check_created_dim(const dimension2 *record, tag_t dimension);

#endif
