// Reversal of the direction of the store's curves.
#ifndef QX_BREP_CHECK_CURVE_REVERSAL_H
#define QX_BREP_CHECK_CURVE_REVERSAL_H

struct gco_data;

// Reverses a CONIC, STRING or PCURVE entry in place, keeping its shape;
// any other entry is left unchanged.
void reverse_curve(gco_data *entry);

#endif
