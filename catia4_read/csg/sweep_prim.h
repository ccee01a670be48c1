// Reader of the sweep primitive of a CATIA V4 smart CSG history: a profile
// contour moved along a spine, a chain of curves, guided by a reference
// plane and an axis system. The plane, the axis system, the profile's and
// the spine's curves become entries of the store (placed, neither ordered
// nor joined), then one PRIMSOL entry of kind 27 on the solid's layer,
// he_id the solid.
#ifndef QX_CATIA4_READ_CSG_SWEEP_PRIM_H
#define QX_CATIA4_READ_CSG_SWEEP_PRIM_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;
struct gco_data;

enum { PSOL_SWEEP = 27 };

// What the kind-14 sub-record and the INDEX pointers of a sweep say: the
// profile's and the spine's curves as lists of the list store (element
// ids, 4-byte items; 0 where no list was made), the plane flag, the
// spine's closed flag, and the reference plane's and the axis system's
// element ids.
struct sweep_data {
    int profile_list = 0;
    int spine_list = 0;
    int plane_flag = 0;
    int spine_closed = 0;
    int ref_plane = 0;
    int axis = 0;
};
// 0 or the status of the sub-record's reading. With QX_USE_END_FACE_FOR_SWEEP
// set the profile is the edge curves of the sweep's first end face and no
// spine list is made. The caller frees the lists.
int read_sweep_data_catia(int primitive, sweep_data *out);

// Places count curves (GCO ids) by traspa, then by trasfc, and makes the
// contour plane (origin, axes, normal) of the profile's placement (nine
// doubles by coordinate) placed by trasfc. 0, or -1 at the first failure.
int place_sweep_curves(gco_data *entries, const int32_t *ids, int count, const double placement[9],
                       const double traspa[12], const double trasfc[12], double plane[12]);

void read_sweep_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                      cat_id_map *ids, gco_block *store, int *status);

#endif
