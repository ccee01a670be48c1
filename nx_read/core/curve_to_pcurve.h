// A CONIC or STRING entry of the store turned into the PCURVE entry that
// draws the same curve: the arrows of the cutting-plane symbols, the
// stroking readers' leader lines, the curve readers and the feature history
// hand their straight and conic curves on as NURBS with it.
#ifndef QX_NX_READ_CORE_CURVE_TO_PCURVE_H
#define QX_NX_READ_CORE_CURVE_TO_PCURVE_H

struct gco_data;

// Replaces the record of entry `id` in place and sets its header's type to
// PCURVE: a conic by its exact rational quadratic, a string by the degree-1
// curve through the points of its first section; the old record is freed.
// 1 converted; 0 the entry holds another kind or its curve cannot be
// converted (the entry is unchanged); -1 the entry's he_id is negative or it
// has no header.
int convert_gco_curve_to_pcurve(gco_data *entries, int id);

#endif
