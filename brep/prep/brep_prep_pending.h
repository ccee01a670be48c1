// Stand-ins of the B-rep preparation services the kernel writers call
// whose owners are not built yet; see brep_prep_pending.cpp.
#ifndef QX_BREP_PREP_BREP_PREP_PENDING_H
#define QX_BREP_PREP_BREP_PREP_PENDING_H

#include "brep/prep/brep_preparation.h"

struct gco_block;
struct gco_data;

// Small edges, slivers and spikes removed, pinched faces fixed.
int fix_small_features(gco_block *store, double tolerance, int solid_id);
// Face corners near a C0 knot line of the surface moved onto it.
int snap_face_corners_to_knot_lines(gco_data *entries, int face_id, double tolerance);
// A face's edges fixed again as curves on its surface.
int refix_edges_on_surfaces(gco_data *entries, int face_id, double tolerance);

#endif
