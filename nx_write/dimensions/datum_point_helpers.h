// Small questions the point-associative dimension builders ask before
// they make anchor points: the extension lines and arrows a record has,
// whether a bare drawing position of a datum is set, the smallest of the
// candidate views, and the extension lines turned end for end.
#ifndef QX_NX_WRITE_DIMENSIONS_DATUM_POINT_HELPERS_H
#define QX_NX_WRITE_DIMENSIONS_DATUM_POINT_HELPERS_H

struct dim2_datum;
struct dimension2;
struct gco_data;

// Extension lines (graphics of type 1, lines) and arrows (terminators of
// type 1) of the record. 0.
int count_dim2_extension_arrows(const dimension2 *record, int *extension_lines, int *arrows);
// 1 when the datum is a bare drawing position (he_id -1) whose x or y
// field, read as an integer, lies in -1 to 2 (not set); else 0.
int datum_dwg_pos_not_set(const dim2_datum *datum);
// The candidate VIEW entry (a GCO id) whose rectangle has the shortest
// diagonal, the first among equals; -1 for no candidate.
int select_smallest_view(const gco_data *entries, const int *candidates, int count);
// Two extension lines both along x or both along y (within 0.001), whose
// lengths differ by more than 0.001 and whose ends lie farther apart than
// their starts, run the other way: 1 with *flipped a new copy of the
// record (freed by the caller with free_dimension2) holding both lines
// turned; else 0 and no copy. The record is never changed.
int flip_dim2_extension_lines(const dimension2 *record, dimension2 **flipped);

#endif
