// The length of a curve entry, whatever its kind.
#ifndef QX_BREP_CURVE_LENGTH_H
#define QX_BREP_CURVE_LENGTH_H

struct gco_data;

// By the entry's type: CONIC and STRING 0 with their lengths, PCURVE and
// COMP_CRV the result of their measurement; any other type (or an entry
// without record) -1 with length unchanged.
int get_curve_length(gco_data *entries, int id, double *length);

#endif
