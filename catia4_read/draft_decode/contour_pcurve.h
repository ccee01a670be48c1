// One polynomial segment of a CSG contour curve (element type 3 or 203) as
// a pcurve record of the store, for the CSG history reader.
#ifndef QX_CATIA4_READ_CONTOUR_PCURVE_H
#define QX_CATIA4_READ_CONTOUR_PCURVE_H

#include <cstdint>

struct pcurve;

// The contour record `hw` holds `nhw` big-endian half-words. The segment's
// header is half-word h: half-word h + 1 is c, the coefficients per
// coordinate (degree c - 1). Its coefficients are three rows of c 8-byte
// model reals (x, then y, then z; power form, lowest power first) from
// double word k of the record. u0 and u1 (0 <= u0 < u1 <= 1) bound the part
// of the segment kept; the pcurve is trimmed when u0 > 0 or u1 < 1, its
// extents converted into its knot scale. 0 with *out set (owned by the
// caller), or -1 with *out untouched when c, h or k do not fit the record
// or the conversion fails.
int build_contour_segment_pcurve_catia(const void *hw, int64_t nhw, int h, int k, double u0, double u1, pcurve **out);

#endif
