// Unicode for the double-byte texts of the store: Shift JIS pairs of
// Japanese texts and CADDS Chinese characters (a font row and a column).
#ifndef QX_NX_WRITE_DIMENSIONS_ASIAN_CODES_H
#define QX_NX_WRITE_DIMENSIONS_ASIAN_CODES_H

#include <cstdint>

// The Unicode character of a Shift JIS pair (first byte 0: the single byte
// `second`): 0, or 1 with an error line when the pair is not a Shift JIS
// character (*out untouched).
int sjis_to_unicode(int first, int second, uint16_t *out);

// The Unicode character of a CADDS Chinese character; a negative row or
// column is taken as a byte (256 added) and written back. 0, or 1 with an
// error line when there is no such character.
int cadds_chinese_to_unicode(int *row, int *column, uint16_t *out);

#endif
