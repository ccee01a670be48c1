// Reader of the pipe primitive of a CATIA V4 CSG history: a circular
// section of a given radius swept along a centre line, a chain of curves.
// The centre line's curves are read into the store, placed and joined end
// to end; one PRIMSOL entry of kind 7 on the solid's layer, he_id the
// solid.
#ifndef QX_CATIA4_READ_CSG_PIPE_PRIM_H
#define QX_CATIA4_READ_CSG_PIPE_PRIM_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;
struct gco_data;

enum { PSOL_PIPE = 7 };

// The centre line (GCO ids[0 .. count - 1] of entries) as pcurves cut to
// their trims, placed by traspa then trasfc, ordered end to end and joined
// at the midpoint of every joint (with closed 1 the last curve's end to the
// first's start too), whatever the gap; a gap above the contour tolerance
// (contour_join_tolerance, model units) writes a warning naming the solid.
// 0 or -1.
int join_pipe_curves(gco_data *entries, int32_t *ids, int count, int closed, const double traspa[12],
                     const double trasfc[12], int solid);

void read_pipe_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                     cat_id_map *ids, gco_block *store, int *status);

#endif
