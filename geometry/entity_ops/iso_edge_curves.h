// Curves along a surface's parameter lines: the iso curve of a psurface and
// the 3D curve of an edge whose u,v curve runs along an iso line (the u,v
// curve of an edge ending at a collapsed corner is brep/split/edge_uv_curve.h).
//
// Results 0 (curve made), 1 (the iso line lies on a collapsed boundary: a
// degenerate edge that needs no curve) or -1 (failure, nothing made).
#ifndef QX_GEOMETRY_ISO_EDGE_CURVES_H
#define QX_GEOMETRY_ISO_EDGE_CURVES_H

struct gco_data;
struct pcurve;
struct psurface;

// By the psurface's form: 'n' extract_nurbs_psurface_iso_curve, 's' and
// 'z' extract_bsurface_iso_curve; -1 for another form.
int extract_psurface_iso_curve(const psurface *s, int dir, double value, int normalised, pcurve **out);

// The 3D pcurve along the psurface of a u,v curve that runs along an iso
// line (check_uv_curve_iso), cut to the u,v curve's range and running its
// way. -1 when the u,v curve is no iso line or a step fails.
int uv_iso_curve_to_pcurve(const pcurve *uvc, const psurface *s, pcurve **out);

// The same on surface entry s of any kind, in the surface's own curve kind
// (*type 2 conic, 3 string, 6 pcurve) from create_surface_iso_curve.
int create_iso_edge_curve(gco_data *entries, int s, const pcurve *uvc, void **curve, int *type);

// Frees a curve record not (or no longer) in the store by its kind (2
// conic, 3 string, 6 pcurve; another kind is left alone) and clears the
// pointer.
void free_curve_of_type(int type, void **curve);

#endif
