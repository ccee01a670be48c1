// Edge curves that lie off the surfaces of their two faces refitted to the
// surfaces' intersection, and their vertices moved onto it.
#ifndef QX_BREP_CHECK_EDGE_TOLERANCE_IMPROVEMENT_H
#define QX_BREP_CHECK_EDGE_TOLERANCE_IMPROVEMENT_H

struct gco_data;

// Every sharp edge of the solid (EDGE_TYPE_AND_FORM 1) whose EDGE_TOL
// exceeds x gets its curve refitted onto the intersection of its faces'
// surfaces and its vertices moved onto it. -1 when the entry is no
// BREPSOL or OPENSOL, else 0. Writes no messages.
int improve_edge_tolerances(gco_data *entries, int solid, double x);

// The edge's curve refitted (a plane section of a cone or cylinder exactly,
// else pulled onto both surfaces) and its vertices moved onto the
// intersection (two-edge vertices) or onto their edges. 0 when refitted
// or left by an exact method that found nothing to do; -1 when the edge
// has not two faces; the status of the general fit when it fails.
int improve_edge_curve_fit(gco_data *entries, int edge_id, double x);

// The plane section of the other surface (a surface of revolution that is
// a cone or cylinder, or a tabulated cylinder over an arc) as the edge's
// conic: 0 when set or of no use (a plane along a generator), -1 when the
// method does not apply or fails.
int fit_plane_srev_edge_conic(gco_data *entries, int edge_id, int s1, int s2, double x);
int fit_plane_tcyl_edge_conic(gco_data *entries, int edge_id, int s1, int s2, double x);

// The edge curve made a pcurve, its ends put on the intersection and its
// poles moved until it lies on both surfaces within x: the status of
// massage_curve_to_surfaces, or -1 on an earlier failure.
int fit_edge_to_surface_intersection(gco_data *entries, int edge_id, int s1, int s2, double x);

// The vertex moved onto the intersection of the two surfaces (within
// 0.01 x): 0, or -1 with the vertex as it was.
int move_vertex_to_surface_intersection(gco_data *entries, int vertex_id, int s1, int s2, double x);

#endif
