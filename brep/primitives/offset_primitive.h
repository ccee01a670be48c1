// Offset primitives (psol kind 12) to B-rep: the thick solid between two
// offsets of a base psurface or face of the store. A psurface base in
// piecewise Bezier form gives one face per patch on each offset surface and
// ruled side faces along every open boundary (v-closed, u-closed or open);
// a face base gives two caps carrying the face's loops and one ruled side
// face per Bezier segment of its boundary (offset_face_base.h). Whatever
// the order of the two distances, the smaller one is surface 0, so the
// solid's faces point out of it.
#ifndef QX_BREP_PRIMITIVES_OFFSET_PRIMITIVE_H
#define QX_BREP_PRIMITIVES_OFFSET_PRIMITIVE_H

#include "brep/primitives/brep_table.h"

struct gco_data;

// The offset primitive at store entry psol_id as a table of one solid
// (entry 0) in the fresh block `out`; tol (model units) is the face base's
// curve tolerance. 0 with the table; -1 after its message ("Error - cannot
// create offset solid from type %d\n" for a base neither PSURFACE nor FACE,
// the offset surfaces' messages then "Surface gco id %d\n" with the base's
// usage set to 'n'; "Error - offset solid gco id %d has no thickness -
// offsets %g and %g\n" when they differ by tol or less), `out` left empty.
int offset_primitive_to_brep(gco_data *entries, int psol_id, double tol, gco_block *out);

// The three psurface cases; the context is a copy of the primitive's entry.
int offset_vclosed_to_brep(prim_brep_context context, gco_data *entries, gco_block *table);
int offset_uclosed_to_brep(prim_brep_context context, gco_data *entries, gco_block *table);
int offset_open_to_brep(prim_brep_context context, gco_data *entries, gco_block *table);

// The two distances of the primitive, smaller first.
void offset_distances(const prim_brep_context &context, double *inner, double *outer);

#endif
