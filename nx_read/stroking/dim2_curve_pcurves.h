// Annotation geometry kept as curve entries of the store: a centre line's
// segments and the curves of a smashed custom symbol become PCURVE entries
// (usage 'g') that items of a DIMENSION2 record refer to by GCO id, and a
// sketch's lines become line items of the record's annotation frame.
//
// Entries go through the store's growth. Two conventions place them: the
// centre line appends at the store's count; the custom-symbol readers
// write after `*last`, the GCO id of the last entry in use (an entry at
// *last that is free is filled first), and leave *last at the last entry
// they filled.
#ifndef QX_NX_READ_STROKING_DIM2_CURVE_PCURVES_H
#define QX_NX_READ_STROKING_DIM2_CURVE_PCURVES_H

#include "platform/nx_ugopen/uf_defs.h"

struct dimension2;
struct gco_block;

// One PCURVE entry and one item (type -1, sub-type pcurve) per segment of
// the polyline through `points` (npoints model points, three doubles each),
// made in the store without touching the NX part. The items take the
// record's first item's colour, else its first sub-text's, else 0. Fewer
// than two points do nothing. 0.
int add_centerline_strings_to_dim2(gco_block *store, dimension2 *record, const double *points, int npoints);

// The sketch's two-point string sections as line items (type 0) of the
// record's annotation frame, each in its geometry's colour. -1 for a record
// without a text block; NX's code when the sketch cannot be asked; 0 for a
// sketch without geometry; else the status of the last geometry's colour
// look-up (0 found, -1 not). Nothing of the store is touched.
int add_sketch_to_dim2(tag_t sketch, dimension2 *record);
// The sketch's curves as PCURVE entries after *last, each referred to by a
// leader item (type 2, sub-type pcurve) in its colour. -1 for a record
// without a text block; NX's code or 0 as above; else the status of the
// last geometry's conversion or copy.
int add_sketch_geoms_to_dim2(tag_t sketch, dimension2 *record, gco_block *store, int *last);
// One custom-symbol curve as a PCURVE entry at *last + 1 with a leader item
// referring to it: 0. A spline is already a PCURVE and is kept and referred
// to as it is. -1 for tag 0 or a curve that becomes no pcurve (its entry is
// deleted again); -2 when the curve cannot be read.
int add_curve_pcurves_data_to_dim2(tag_t curve, dimension2 *record, gco_block *store, int *last);

#endif
