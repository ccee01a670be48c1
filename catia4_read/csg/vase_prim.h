// Reader of the vase primitive of a CATIA V4 CSG history: a planar profile
// turned about an axis in its plane between two angles. The profile's
// curves are read into the store and chained; an open profile (or a closed
// one with an edge on the axis, which is dropped) closes through the axis.
// One PRIMSOL entry of kind 6 (a rotational sweep) on the solid's layer,
// he_id the solid.
#ifndef QX_CATIA4_READ_CSG_VASE_PRIM_H
#define QX_CATIA4_READ_CSG_VASE_PRIM_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;
struct gco_data;

enum { PSOL_REVOLVED = 6 };

// The axis (point p, direction d) against the contour plane of the
// placement (nine values by coordinate): an axis not parallel to the plane
// by more than t (model units per unit) fails with its lines (-1); an axis
// more than t (model units) off the plane moves the placement's origin onto
// it, with its three lines and the run's read-error flag set. 0 or -1.
int check_vase_axis(const double p[3], const double d[3], double placement[9], double t);

// The chain (ids, *count) about the placed axis (point p, unit direction d,
// laid into the plane on return) closed through the axis: curves lying on
// the axis dropped (a closed chain opened after the first), ends within
// 0.001 mm snapped onto it. closing receives the first point, its foot on
// the axis, the last point and its foot. 0, or -1 with "end points
// coincident".
int close_vase_contour(gco_data *entries, int32_t *ids, int *count, int *closed, const double p[3], double d[3],
                       const double plane[12], double closing[12]);

void read_vase_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                     cat_id_map *ids, gco_block *store, int *status);

#endif
