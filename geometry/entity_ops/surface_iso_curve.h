// The iso curve of any surface entry.
#ifndef QX_BREP_SURFACE_ISO_CURVE_H
#define QX_BREP_SURFACE_ISO_CURVE_H

struct gco_data;

// The curve at constant u (dir 1) or constant v (dir 2) = value (mode 1: a
// fraction of the range) of surface entry id, as a new record of the kind
// its extractor makes (2 conic, 3 string, 6 pcurve; *type says which): a
// psurface's pcurve, the circles, rulings and generators of the swept and
// analytic surfaces; a ruled surface through its psurface, a ruling that is
// straight within 1e-5 as a line. The caller frees it. 0, or -1 (nothing
// made) for another type or a failed extraction.
int create_surface_iso_curve(gco_data *entries, int id, int dir, double value, int mode, int *type, void **curve);

#endif
