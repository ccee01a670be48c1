// Plane fixes against surfaces of revolution and tabulated cylinders: a
// planar face turned to touch a surface of revolution along a straight
// meridian (type 5), or to contain a ruling of a tabulated cylinder or a
// circle of a surface of revolution (type 6), with the shared edges laid
// on that line or replaced by that circle; a further type-6 dependency of
// a plane fixed already only refits the shared edges.
//
// Each fix takes the store, the face's row in the constraint table, the
// table, the gco id of the face's PLANE, the index of one constraint in the
// row (its gco_id the other surface), and the face, edge and vertex rows.
#ifndef QX_BREP_FIX_SOLVERS_PLANE_SREV_TCYL_FIXES_H
#define QX_BREP_FIX_SOLVERS_PLANE_SREV_TCYL_FIXES_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Against a surface of revolution: the plane turned perpendicular to the
// radius at the generator's distance from the axis on its own side, the
// shared edges laid on the line of contact. 0, or -1.
int fix_plane_type5(gco_block *store, int row, constraint *table, int plane_id, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts);
// Against a tabulated cylinder: the plane made to hold the directrix
// direction through the generator point at the constraint's value2, the
// shared edges laid on that ruling. Against a surface of revolution: the
// plane made perpendicular to the axis through the circle at the edge's
// generator parameter, the shared edges replaced by that circle. 0, or -1.
int fix_plane_type6(gco_block *store, int row, constraint *table, int plane_id, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts);
// The refits of type 6 alone; the plane is not changed. 0, or -1.
int fix_plane_echo_type6(gco_block *store, int row, constraint *table, int plane_id, int index, const face_data *faces,
                         const edge_data *edges, vertex_data *verts);

// Curve entry c laid on the line through X along unit L: a line's two
// points, or a B-spline's poles (weights made 1 when `polynomial`). 0, or
// -1 for another curve kind.
int lay_curve_on_line(gco_block *store, int c, const double X[3], const double L[3], bool polynomial);

// Edge row `edge` laid on the line through X along unit L: its free vertices
// (each then ctype 1 on the edge's curve) and its curve (a line's points, a
// B-spline's poles). 0, or -1 for another curve kind.
int refit_edge_to_line(gco_block *store, int edge, const double X[3], const double L[3], const edge_data *edges,
                       vertex_data *verts);
// The same for a ruling: a vertex bound to another curve slides along it to
// the line (ctype 3), one fixed otherwise stays; a B-spline becomes
// polynomial. 0, or -1 (a vertex that cannot reach the line, another curve
// kind).
int refit_plane_tcyl_edge(gco_block *store, int edge, const double X[3], const double L[3], const edge_data *edges,
                          vertex_data *verts);
// The edge's curve (a conic, or a B-spline within 0.001 of an arc) replaced
// by the circle of surface srev at generator parameter u, turned the old
// way, its angles from the vertices projected onto it (a closed edge one
// whole turn). 0, or -1.
int refit_plane_srev_edge(gco_block *store, int srev, int edge, double u, const edge_data *edges, vertex_data *verts);

#endif
