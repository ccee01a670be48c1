// Curve readers of the NX reader: one NX point, line, arc, conic or spline
// into the record of one store entry, in the output's units. They make no
// header and no he_id: the caller completes the entry.
#ifndef QX_NX_READ_CORE_CURVE_READERS_H
#define QX_NX_READ_CORE_CURVE_READERS_H

#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_defs.h"

struct conic;
struct gco_data;
struct pcurve;
struct point;

// The factor lengths of the component being read are multiplied by:
// 1/25.4 from a metric component into inch output, 25.4 from an inch
// component into metric output, else 1 (also while no component is set).
double unit_conversion_factor(void);

// 0, or -1 when the curve cannot be read; the entry's record is set only on
// success.
int RD_point_UG(tag_t tag, gco_data *entry);
int RD_line_UG(tag_t tag, gco_data *entry);
int RD_arc_UG(tag_t tag, gco_data *entry);
int RD_conic_UG(tag_t tag, gco_data *entry);
int RD_spline_UG(tag_t tag, gco_data *entry);
// A traceline: the feature reader's traceline data from entry *count on.
int RD_traceline_UG(tag_t tag, int layer, gco_data *entries, int *count);

// The bound on any value a part holds: lengths in part units, parameters,
// angles, and the ratio of a curve's largest weight to its smallest.
const double NX_PAST_ANY_MODEL = 1e15;

// 0 when the n values are finite and within NX_PAST_ANY_MODEL; else the
// first that is not is named ("Error - KIND value V is not finite or lies
// past any model: NX id T field F, not read"), the read counts an error,
// and -1.
int refuse_values_past_model(const char *kind, tag_t tag, const char *field, const double *values, int n);
// The same for the weights of n homogeneous poles (x w, y w, z w, w): each
// finite and above 0, the largest over the smallest within the bound
// ("weight ratio"). Lengths a record keeps as read are left to the
// writer's own check of the store's entries, which names their gco id.
int refuse_weights_past_model(const char *kind, tag_t tag, const double *poles, long n);

// Record builders, also used by the drafting and PMI readers. 0, or -1
// without memory (or, for a conic, a subtype other than 2, 3 and 4).
int create_ug_point(const double xyz[3], point **out);
int create_arc_conic(double start_angle, double end_angle, const double centre[3], double radius,
                     const double matrix[9], conic **out);
int create_ug_conic(const UF_CURVE_conic_t *data, int subtype, const double matrix[9], conic **out);

// The PCURVE of a spline given as NX gives it: n poles (x w, y w, z w, w),
// order k, its parameter range and n + k knots. 0; -1 without memory, -2
// when the record cannot be made, -3 when trimming fails, -4 for data that
// makes no curve (a weight that is not above 0, weights whose largest over
// smallest passes NX_PAST_ANY_MODEL, a knot domain no longer
// than 1e-7 of the knot range, fewer poles than the order).
int normalise_rational_poles(int n, int k, double start, double end, const double *knots, const double *poles,
                             pcurve **out);

#endif
