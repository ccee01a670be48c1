// Moving the u,v curves of a face by whole periods of a closed surface so
// that each loop is continuous in (u, v) and lies over the surface's box.
#ifndef QX_BREP_CHECK_FACE_PERIOD_ALIGNMENT_H
#define QX_BREP_CHECK_FACE_PERIOD_ALIGNMENT_H

struct gco_data;
struct face;

// Within each loop every curve whose start lies a whole number of periods
// (within a tenth of a period) from the end of the curve before it is moved
// onto that end; a loop's first curve that starts on a box limit keeps its
// place. Then, per closed direction, the first loop that lies wholly beyond
// a box limit is moved back by one period. Only curve origins change.
// Every entry must have its curve. Always 0.
int align_face_curvelist_periods(face *f, gco_data *entries);

#endif
