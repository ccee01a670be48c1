// The curves of one profile contour made into a clean chain in its plane:
// conics and lines as pcurves, trims applied, placed in model space,
// insignificant pieces dropped, ordered end to end, joined at common
// points, closed, snapped onto the joints and into the plane; then the
// contour oriented (outer loops counter-clockwise about the plane normal,
// holes clockwise).
#ifndef QX_CATIA4_READ_CSG_CONTOUR_CHAIN_H
#define QX_CATIA4_READ_CSG_CONTOUR_CHAIN_H

#include <cstdint>

struct gco_data;
struct cont_def;

// The joining tolerance T of the model, in model units: 0.1 mm, and never
// below 0.1 model units (0.1 / units factor while the factor exceeds 0.1).
double contour_join_tolerance(void);

// Orders the count curves of ends (start xyz, end xyz per curve, rows
// moved with their ids) end to end and fills dirs (+1 as stored, -1
// reversed). Distances are squared, in model units squared.
void order_contour_curves(double *ends, int32_t *ids, int count, int *dirs);

// Reverses one entry in place: a string's first section, a pcurve, a
// conic; any other type unchanged.
void reverse_contour_curve(gco_data *entry);

// A trimmed pcurve entry cut to its trimmed range (a line's ends moved,
// any other curve re-knotted), so that its first and last control points
// are its ends; any other entry unchanged. 0 or -1.
int apply_contour_curve_trims(gco_data *entry);

// The entry's string (first two points of its first section) as a line
// pcurve of degree 1; 0 or -1 (entry unchanged).
int string_to_line_pcurve(gco_data *entry);

// The contour's curves (GCO ids[0 .. *count - 1] of entries) joined as a
// chain: see the header's first lines. placement is the profile's block of
// nine values by coordinate, traspa and trasfc the parent and primitive
// transforms (curves by traspa then trasfc, the plane by trasfc only);
// plane receives the contour plane (origin, first axis, second axis,
// normal). Ends further apart than T fail with "Error: gap in contour -
// non joined elements". ids and *count are updated. 0 or -1.
int join_contour_curves(gco_data *entries, int32_t *ids, int *count, int closed, const double placement[9],
                        const double traspa[12], const double trasfc[12], double plane[12]);

// The signed area of the contour in its plane (all points measured from the
// plane's origin), the closing path of an open contour added from the
// block of four points A, B, C, D (C to D, D to B, B to A). Negative for a
// loop counter-clockwise about the normal.
double contour_signed_area(gco_data *entries, const int32_t *ids, int count, int closed, const double closing[12],
                           const double plane[12]);

// Reverses the contour (ids in reverse order, every curve reversed) when
// its signed area times sign is positive. sign +1 for the first contour
// of a profile, -1 for holes.
void orient_contour(gco_data *entries, int32_t *ids, int count, int closed, const double closing[12],
                    const double plane[12], int sign);

#endif
