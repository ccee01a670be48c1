// 3D pcurves of face edge curves given in a surface's parameters: exact on
// a plane, an iso curve of a psurface, the surface's own iso curve kind on
// the other surfaces, and a fit on the surface as the last resort.
#ifndef QX_GCO_EDGE_CURVE_PCURVES_H
#define QX_GCO_EDGE_CURVE_PCURVES_H

struct gco_data;
struct pcurve;
struct plane;

// The 3D pcurve of the u,v curve uvc (x = u, y = v) on the surface held by
// the store entry `surface` (its header gives the kind). 0 with a new curve
// in *out; 1 when the curve runs along a collapsed boundary of the surface
// (a degenerate edge: no curve is made); otherwise the failure code of the
// last method tried, *out null.
int uv_curve_to_pcurve(const pcurve *uvc, gco_data *surface, double tol, pcurve **out);

// The iso curve of the surface along the u,v curve (create_iso_edge_curve)
// as a pcurve: a string or conic result converted, a pcurve taken as it is.
// 0 with *out; 1 when the line lies on a collapsed side (nothing made); -1
// when the u,v curve is no iso line or a conversion failed, *out null.
int iso_edge_curve_to_pcurve(const pcurve *uvc, gco_data *surface, pcurve **out);

// The plane case, exact: a copy of the u,v curve whose poles are mapped
// through the plane's frame, relative to the image O of the first pole,
// which becomes the origin. Knots, weights, trim and flags stay. 0, or -1
// with *out null.
int uv_plane_curve_to_pcurve(const pcurve *uvc, const plane *pl, pcurve **out);

#endif
