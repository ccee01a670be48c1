// The Shift_JIS byte pair of a JIS X 0208 character, worked out from its
// row and cell without a table.
#ifndef QX_NX_READ_VIEWS_SHIFT_JIS_H
#define QX_NX_READ_VIEWS_SHIFT_JIS_H

// Row and cell 1 to 94: bytes[0] and bytes[1] get the lead and trail byte,
// result 0. Anything else: -1 and bytes untouched.
int jis_to_shift_jis(int row, int cell, unsigned char bytes[2]);

#endif
