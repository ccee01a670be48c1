// Face and solid checks that are not built yet. Each says so at the debug
// level and fails, so that the caller leaves the face or solid as it was.
// Delete a stand-in when the real function lands.
#ifndef QX_BREP_SOLID_CHECK_PENDING_H
#define QX_BREP_SOLID_CHECK_PENDING_H

struct gco_data;
struct pcurve;

// Rebuilds the face's u,v edge curves from the 3D geometry.
int make_face_curvelist(gco_data *entries, int face);
// Vertex, edge and face gaps of the solid as tolerance attributes.
int check_viewer_tols(gco_data *entries, int solid, double a, double b, double c);
// Lowers the tolerances of the solid's edges where a better fit allows.
int improve_edge_tolerances(gco_data *entries, int solid, double tol, int report);

// A 3D pcurve fitted on the surface entry along the uv curve within tol.
int calc_edge_curve_data(const pcurve *uvc, const gco_data *surface, double tol, pcurve **out);

#endif
