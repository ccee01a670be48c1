// The part of a swept feature's profile that bounds the region holding a
// point NX names: found by a ray from the point to the nearest curve above
// it and a walk round the region, turning left at every meeting.
#ifndef QX_NX_READ_FEATURES_REGION_CURVES_H
#define QX_NX_READ_FEATURES_REGION_CURVES_H

#include <vector>

struct gco_block;

// plane: origin, u axis, v axis of the profile's plane; point: the region
// point (model units); ids: the profile's curves (CONIC, STRING, PCURVE).
// The walk runs on private copies, so the caller's curves never change.
// On success the curves used, trimmed to the pieces that bound the region
// (he_id 0, the headers of the curves they copy), are appended to the store
// at *next_gco_id and their ids written to *used; 0. Nonzero (with its
// error line) when no curve lies above the point, the walk cannot go on or
// does not come back to its first curve; then nothing is added to the store.
int select_region_curves(const double plane[9], const double point[3], gco_block *store, int *next_gco_id,
                         const std::vector<int> &ids, std::vector<int> *used);

// The readers' step: the profile becomes the region's curves, or, when the
// region cannot be found, stays whole with the two error lines.
void use_region_curves(const double plane[9], const double point[3], gco_block *store, int *next_gco_id,
                       std::vector<int> *curves);

#endif
