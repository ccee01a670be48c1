// Face and solid checks that are not built yet. Each says so at the debug
// level and fails, so that the caller leaves the face or solid as it was.
// Delete a stand-in when the real function lands.
#ifndef QX_BREP_SOLID_CHECK_PENDING_H
#define QX_BREP_SOLID_CHECK_PENDING_H

struct gco_data;

// Vertex, edge and face gaps of the solid as tolerance attributes.
int check_viewer_tols(gco_data *entries, int solid, double a, double b, double c);
// Lowers the tolerances of the solid's edges where a better fit allows.
int improve_edge_tolerances(gco_data *entries, int solid, double tol, int report);

#endif
