// NX curves (lines, arcs, splines) drawn into a DIMENSION2 record as line
// and arc items of its annotation frame, plain polylines and arcs appended
// in the record's own style, and the pattern record of a set of planar
// region curves.
//
// The annotation frame is the record's first text block: its `orient`
// columns are the plane's X, Y and normal in model coordinates, and a model
// point p is drawn at the first two components of orient^T p. Every
// operation that needs the frame refuses a record without a text block.
// Lengths are in the output model's units: the curves of an inch part read
// into a millimetre model (or the other way) are all scaled, lines,
// splines and arcs alike.
#ifndef QX_NX_READ_STROKING_DIM2_CURVES_H
#define QX_NX_READ_STROKING_DIM2_CURVES_H

#include "platform/nx_ugopen/uf_defs.h"

struct conic;
struct dimension2;
struct gco_block;
struct gco_data;

// Whether the record has the text block that carries its annotation frame.
bool dim2_has_frame(const dimension2 *record);
// The model point p in the record's annotation frame (q = orient^T p; the
// record must have a text block).
void dim2_frame_point(const dimension2 *record, const double p[3], double q[3]);
// An arc item (type 0) of the conic arc `arc` (its centre and angles in its
// own frame), the angles measured in the annotation frame; a full circle
// keeps its full turn. 0, or -1 without memory.
int add_conic_arc_to_dim2(dimension2 *record, const conic *arc, int colour);

// One NX curve: type 3 (line), 5 (arc) or 9 (spline) goes to the reader
// of its kind and gives its result; any other type adds nothing (0). -1
// for a record without a text block. The subtype is not used.
int add_curve_to_dim2(dimension2 *record, tag_t curve, int nx_type, int nx_subtype);
// A line item (type 0, sub-type line) in the curve's colour: 0, or -1 (no
// text block, or NX refused the line's data).
int add_line_to_dim2(tag_t line, dimension2 *record);
// An arc item (type 0, sub-type arc): the centre and radius, and the
// angles measured in the annotation frame (an arc seen from the back of
// its plane runs the other way). 0, or -1.
int add_arc_to_dim2(tag_t arc, dimension2 *record);
// A spline straight within 0.01 mm (or, on a second try, ten times that)
// becomes the line from its first to its last pole; else one circular
// within that tolerance becomes an arc item; else nothing (-1, with an
// information line). 0, or -1.
int add_spline_to_dim2(tag_t spline, dimension2 *record);

// The pattern record (dim_type 17; sub_type 99 when the PMI is read
// stroked or linked, 0 semantic) of the region curves: `curves` holds
// `count` curve entries, each with he_id its NX tag. When the curves lie in
// one plane, the record (its first text block in that plane, one item per
// curve) is stored at a new entry of the store (he_id the region's tag,
// the region's layer) and given through *record_out: 0. When they do not,
// or no plane can be found, nothing is made: 0 with the store unchanged.
// -1 when the entry or the record cannot be made.
int orient_dim2_graphics(tag_t region, gco_data *curves, int count, dimension2 **record_out, gco_block *store);

// Appends npoints - 1 line items (type 3, symbol) joining the points (three
// doubles each; z is not used) in order, in the record's style: its first
// graphics item's colour, font, density and width; else its first
// sub-text's colour and density with a solid line; else colour 0, solid,
// normal density, width -1. Fewer than two points add nothing. 0; -1
// without memory (nothing added).
int add_polyline_to_dim2(dimension2 *record, const double *points, int npoints);
// Appends one arc item (type 3, symbol) of centre (x, y), in that style.
int append_dim2_graphics_item(dimension2 *record, const double centre[2], double radius, double start_angle,
                              double end_angle);

#endif
