// The split plane of a CATIA V4 CSG history: its placement read from the
// primitive's kind-14 sub-record, placed by the parent transform traspa and
// then by the primitive's own trasfc, and filed as a PLANE entry on the CSG
// solid's layer (he_id the solid's CATIA id).
#ifndef QX_CATIA4_READ_CSG_SPLIT_PLANE_H
#define QX_CATIA4_READ_CSG_SPLIT_PLANE_H

struct cat_id_map;
struct gco_block;

// The placement block (nine model doubles, row by row: origin, first and
// second direction for x, then y, then z) and the six limits widened to
// model doubles, the second direction reversed when the flag at bytes
// 12-13 is -1. 0, a walk code (1991, 1992, 1999) or 1994 when the
// sub-record ends before the limits.
void read_placement_plane_cat(int model, int solid, int primitive, unsigned char block[72], unsigned char limits[48],
                              int *status);

// Status 0; the walk's code with "Error: reading split plane data - solid
// N" at the error level; -1 for a degenerate or unplaceable plane or a
// store that cannot take the entry.
void read_split_plane_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                            cat_id_map *ids, gco_block *store, int *status);

#endif
