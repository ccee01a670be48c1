// The profile of a swept feature as store curves: NX curves and solid
// edges placed in the store (entries the reader made already reused), the
// plane they lie in, and their grouping into loops.
#ifndef QX_NX_READ_FEATURES_PROFILE_CURVES_H
#define QX_NX_READ_FEATURES_PROFILE_CURVES_H

#include "platform/nx_ugopen/uf_defs.h"

#include <vector>

struct gco_block;
struct gco_data;

// Places each tag (a line, arc, conic, spline or solid edge) in the store
// and appends its curve's gco id to *ids, in order: a curve entry the
// reader made for the tag is reused; a stored edge of the same body gives
// a copy of its curve; a consumed edge is followed to its alive successor
// (written back into tags). 0 when every tag was placed, else minus the
// number of tags not placed.
int read_profile_curves_ug(gco_block *store, int *next_gco_id, int n, tag_t *tags, std::vector<int> *ids);

// The plane of the curves from points on them: origin, u axis, v axis. 0,
// or the status of the last failed attempt (the plane left as it was).
int find_profile_plane(gco_data *entries, const int *ids, int n, double plane[9]);

// Groups consecutive curves whose ends meet (within 0.01 mm in model
// units) into loops: the number of curves of each loop in *counts. The
// number of loops.
int count_profile_domains(gco_data *entries, const int *ids, int n, std::vector<int> *counts);

#endif
