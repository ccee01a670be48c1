// Ditto elements: a detail placed in the current workspace by a transform,
// counted in the detail's INDEX entry (bytes 34-35).
#ifndef QX_CATIA4_WRITE_ELEMENTS_DITTO_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_DITTO_ELEMENTS_H

#include "catia4_write/file/write_state.h"

// transform: the 3x3 matrix (scale applied) then the translation, stored as
// given. The identifier is ditto_name when it is set (blank-padded to a
// multiple of 8), else "*DIT" and the counter. ier 0 with the element id;
// 1 or 3 when a record or entry cannot be held; 952 or 953 when the
// detail's entry cannot be read or rewritten; 4 when a write fails or chain
// row 1 cannot grow.
void cat_create_ditto(cat_write_state *ws, int *model, const double transform[12], int32_t *detail_addr, int *element,
                      int *ier);

// The identifier (room for 97 bytes) and the 128-byte transform block: 0.
int build_cat_ditto_geom(cat_write_state *ws, const double transform[12], int *ident_length, char *ident, int *count,
                         unsigned char block[128]);
// 0, or 1.
int build_cat_ditto_rec(cat_write_state *ws, int ident_length, const char *ident, int count, const unsigned char *block,
                        unsigned char **record, int *size);
// 0, 3, 952, 953 or the chain row's code; the element id is given even when
// the row refused the ditto.
int build_cat_ditto_index(cat_write_state *ws, unsigned char **entry, int data_size, int32_t detail_addr, int *element);

#endif
