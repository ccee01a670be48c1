// Boxes of the annotation kinds (texts, dimensions, cross-hatchings), of
// the compound kinds (constraint points, composite curves, polygon solids)
// and of a pcurve between two parameters. Each widens a box of six doubles
// (minimum x, y, z, then maximum x, y, z) that the caller starts; an entry
// without a record, or of another kind, adds nothing.
#ifndef QX_GEOMETRY_COMPOUND_EXTENTS_H
#define QX_GEOMETRY_COMPOUND_EXTENTS_H

struct gco_data;
struct dimension2;
struct pcurve;

// A 3D text by its origin.
void calc_text_extents(const gco_data *entry, double box[6]);

// The one box of a dimension's annotation: the corners of every sub-text
// placed at its own origin (origin_in_use 1) by the block's justification,
// base angle, height and character width; the visible terminator symbols;
// the visible lines and arcs of its graphics (an arc by 21 points).
// `rendered_as_graphics`: a dimension of sub_type 99 ("Rendered") adds
// its graphics only. `placed`: points of the annotation's plane are taken
// to the model through the block's orient at the block's z (symbols and
// graphics through the first block), and block origins are not added;
// otherwise plane points have z 0 and every block's origin is added.
void calc_dim2_annotation_extents(const dimension2 *d, int rendered_as_graphics, int placed, double box[6]);

// The dimension as drawn in the model: rendered dimensions by their
// graphics, everything through the text blocks' orient.
void calc_text_block_extents(const dimension2 *d, double box[6]);
// The dimension in its own plane: block origins, corners, symbols and
// graphics at z 0.
void calc_dimension2_extents(const gco_data *entry, double box[6]);

// The older DIMENSION record in its plane: for each value i the origin of
// the i-th block of its six text families that exists, then the visible
// dimension and extension lines and the visible dimension arcs (21 points
// each) at z 0.
void calc_dimension_extents(const gco_data *entry, double box[6]);

// A cross-hatching: its visible boundary lines and arcs and its hatch
// lines, in its plane (z 0).
void calc_xhatch_extents(const gco_data *entry, double box[6]);

// Every point of a polygon solid (FSOL2) and every point of a CST.
void calc_fsol2_extents(const gco_data *entry, double box[6]);
void calc_cst_extents(const gco_data *entry, double box[6]);

// The member curves of the composite curve at id (conics, strings and
// pcurves whole); members at or beyond count add nothing.
void calc_comp_crv_extents(gco_data *entries, int count, int id, double box[6]);

// The part of the pcurve between the parameters t0 and t1 (either order):
// the poles of the curve cut to that range, which bound it (a rational
// curve with a negative weight by the whole curve's poles). -1 for a curve
// that cannot be cut or evaluated, else 0.
int calc_pcurve_range_extents(const pcurve *pc, double t0, double t1, double box[6]);

#endif
