// The curve writer: a store pcurve as a CATIA V4 NURBS element when the
// nurbs option allows it and the curve is truly rational with clamped
// knots, else as a polynomial curve made by the curve conversions.
#ifndef QX_CATIA4_WRITE_ENTITIES_CURVE_WRITER_H
#define QX_CATIA4_WRITE_ENTITIES_CURVE_WRITER_H

#include "catia4_write/file/write_state.h"

struct gco_data;
struct pcurve;

// A PCURVE entity: layer, the curve, no-show when hidden. Returns 0 or the
// error code; the element id goes to *element.
int wr_curve_catia(cat_write_state *ws, int *model, gco_data *entry, int allow_nurbs, int *element);
// Writes one pcurve: 0; -1 for a kind other than n, s and z; 100 for a
// curve that could not be converted; or the element routine's ier.
// element[0] the normal copy, element[1] the exact-solid copy.
int wr_pcurve_catia(cat_write_state *ws, int *model, pcurve *pc, int allow_nurbs, int element[2]);
// The full knot vector (npol + ndeg + 1 values) of a pcurve's stored knots,
// and its groups of equal values (within 1e-6) as running totals; returns
// the number of groups.
int make_cat_nurbs_knots(const pcurve *pc, double *vn, int *mult);
// The same from stored knots (npol + degree - 1 values, the full vector
// without its first and last value).
int make_cat_full_knots(const double *stored, int npol, int degree, double *vn, int *mult);
// True when the first and the last degree + 1 knots of a full vector of
// count values are each equal within 1e-5, as a CATIA V4 reader requires.
bool cat_knots_clamped(int degree, int count, const double *vn);

#endif
