// Face and solid checks that are not built yet. Each says so at the debug
// level and fails, so that the caller leaves the face or solid as it was.
// Delete a stand-in when the real function lands.
#ifndef QX_BREP_SOLID_CHECK_PENDING_H
#define QX_BREP_SOLID_CHECK_PENDING_H

struct gco_block;
struct gco_data;
struct face;

// Vertex, edge and face gaps of the solid as tolerance attributes.
int check_viewer_tols(gco_data *entries, int solid, double a, double b, double c);
// Lowers the tolerances of the solid's edges where a better fit allows.
int improve_edge_tolerances(gco_data *entries, int solid, double tol, int report);

// Degenerate edges and vertex loops along the collapsed u (v) sides of a
// face on a surface closed in v (u); code is the side's collapse code.
int process_degenerate_edges_u(int code, face *f, gco_block *store);
int process_degenerate_edges_v(int code, face *f, gco_block *store);
// The surface-check points of the face given their u,v on its surface.
int update_face_point_uv(gco_data *entries, int face_id);

#endif
