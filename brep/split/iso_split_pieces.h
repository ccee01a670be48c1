// The pieces of face edges cut along an iso line: kept on their side of
// it, moved into the period of a closed surface, and tested for collapse
// onto one 3D point.
#ifndef QX_BREP_SPLIT_ISO_SPLIT_PIECES_H
#define QX_BREP_SPLIT_ISO_SPLIT_PIECES_H

struct gco_data;
struct pcurve;

// The uv curves at positions first .. first + extra of face face_id each
// kept on the side of the line (direction 1 u = iso, 2 v = iso) where most
// of it lies: poles more than tol beyond the line are set to 0.9 tol beyond
// it. 0, or -1 for a missing face or a position outside it.
int clamp_split_pieces_to_iso(gco_data *entries, int face_id, int first, int extra, int direction, double iso,
                              double tol);

// 1 when five points at equal steps of the uv curve from t0 to t1 map onto
// the surface within tol of the first, 0 when not, -1 when an evaluation
// fails.
int uv_span_is_degenerate(gco_data *entries, int surface_id, const pcurve *pc, double t0, double t1, double tol);
// uv_span_is_degenerate over the curve's whole range.
int uv_curve_is_degenerate(gco_data *entries, int surface_id, const pcurve *pc, double tol);

// The two uv curves at position and position + 1 of face face_id moved by
// a period, in each direction where the face's surface is closed, when
// they lie wholly outside its box: a curve with a pole strictly inside
// stays. 0, or -1 with "Error in check for closed surface for edge
// split\n" when the surface's closure cannot be taken.
int shift_split_pieces_into_period(gco_data *entries, int face_id, int position);

#endif
