// A contour made of one single curve (a full circle, a closed spline) cut
// into two halves, so that the contour chain always has two curves to join.
#ifndef QX_CATIA4_READ_CSG_CONTOUR_SPLIT_H
#define QX_CATIA4_READ_CSG_CONTOUR_SPLIT_H

#include <cstdint>

struct gco_block;
struct gco_data;

// Copies entry into free_entry (header, he_id, tg_id and record; no
// relations or attributes) and splits the parameter range at its middle:
// the entry keeps the first half, the copy the second. A conic splits its
// angles; a trimmed pcurve its extents; an untrimmed pcurve becomes
// trimmed from its first knot to the middle and from there to its last
// knot. 0; -1 with an information line for any other curve type, or when
// the copy cannot be made (free_entry is then untouched).
int split_curve_entry(gco_data *entry, gco_data *free_entry);

// Every contour of exactly one curve becomes a contour of that curve and
// its second half, appended to the store. *ids (a malloc'ed block of the
// contours' GCO ids, counts[i] per contour) is replaced by a new block
// with the halves in place; counts follow. A curve that cannot be split
// stays alone. 0, or -1 when the id block or the store cannot grow (the
// lists then as they were).
int split_single_curve_contours(int ncontours, int *counts, int32_t **ids, gco_block *store);

#endif
