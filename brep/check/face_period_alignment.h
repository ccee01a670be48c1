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

// Whether domain d, once its curves follow each other (each moved by whole
// periods onto the end of the one before; at a pole by the one period that
// keeps the loop's turn), wraps once around the surface: 1 in u, 2 in v, 0
// neither or when the surface closes in neither direction. A domain that is
// a vertex loop answers 2 on a surface collapsing in u, 1 collapsing in v.
// -1 when d is not a domain of the face or its first curve is missing.
// Moves curves of the domain. box: u min, v min, u max, v max.
int check_face_domain_degenerate(face *f, int d, int uclosed, int vclosed, int ucode, int vcode, const double box[4]);

#endif
