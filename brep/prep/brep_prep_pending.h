// Stand-ins of the B-rep preparation services the kernel writers call
// whose owners are not built yet; see brep_prep_pending.cpp.
#ifndef QX_BREP_PREP_BREP_PREP_PENDING_H
#define QX_BREP_PREP_BREP_PREP_PENDING_H

#include "brep/prep/brep_preparation.h"

struct gco_block;
struct gco_data;

// Small edges, slivers and spikes removed, pinched faces fixed.
int fix_small_features(gco_block *store, double tolerance, int solid_id);
// The ends of a face's edge curves moved onto its surface's knot lines.
int fit_face_edges_to_knot_lines(gco_data *entries, int face_id, double tolerance);
// A face's edges fixed again as curves on its surface.
int refix_edges_on_surfaces(gco_data *entries, int face_id, double tolerance);

#endif
