// 3D pcurves of face edge curves given in a surface's parameters (x = u,
// y = v): exact on a plane, an iso line of a psurface or of another
// surface where one runs along the curve, else fitted on the surface.
#ifndef QX_GCO_RECORDS_UV_CURVE_PCURVES_H
#define QX_GCO_RECORDS_UV_CURVE_PCURVES_H

struct gco_data;
struct pcurve;
struct plane;

// The uv curve mapped onto the plane: every control point (u, v) becomes
// org + (u + ou) uvec + (v + ov) vvec relative to the new origin, the
// image of the first control point; knots, weights, range and flags stay.
// 0, or -1 when the copy cannot be made.
int uv_plane_curve_to_pcurve(const pcurve *uvc, const plane *pl, pcurve **out);

// The uv curve on the surface entry (its header gives the kind): a plane
// exactly, a psurface along an iso line, any other surface by its own iso
// curve; where those fail, the fit on the surface within tol. 0 and a new
// pcurve in *out; otherwise the failure code of the last method tried and
// *out untouched. An entry without a header or record, or a missing uv
// curve, gives -1.
int uv_curve_to_pcurve(const pcurve *uvc, const gco_data *surface, double tol, pcurve **out);

#endif
