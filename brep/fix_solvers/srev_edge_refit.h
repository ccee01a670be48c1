// An edge rebuilt on a surface of revolution whose axis or generator a fix
// has changed: its vertices put on the surface (on the iso line the edge
// runs along), and its curve made again from the surface: the matching
// iso curve cut to the vertices and turned the old way, a pcurve on the
// surface, or, for an arc or ellipse that is no iso line of a cylinder or
// cone, the section of the surface by the plane through the vertices and
// the axis. The plane section of such a surface is also used by the
// CATIA V4 solid preparation.
#ifndef QX_BREP_FIX_SOLVERS_SREV_EDGE_REFIT_H
#define QX_BREP_FIX_SOLVERS_SREV_EDGE_REFIT_H

#include "brep/prep/fixer_tables.h"

struct gco_block;
struct conic;
struct string;
struct pcurve;
struct plane;
struct srevolution;

// Edge row `edge` rebuilt on surface of revolution S (trace label
// "srev type1/2"). 0, or -1 (vertices already moved stay moved).
int refit_srev_edge(gco_block *store, int S, int edge, const edge_data *edges, vertex_data *verts,
                    double fix_small_tol);

// The curve record of entity type `kind` cut to the points `ends` (start
// then end), running at the start the way of `tangent`: 2 conic, 3 string,
// 6 pcurve; -1 for another kind.
int trim_curve_to_points(void *curve, int kind, const double ends[6], const double tangent[3]);
// The string's first section gets the two points. 0.
int trim_string_to_points(string *s, const double ends[6], const double tangent[3]);
// The pcurve's extents set to the feet of the points; reversed when the
// tangent runs against it. -1 when a foot is not found, or the end lies
// before the start while the tangent runs along the curve.
int trim_pcurve_to_points(pcurve *pc, const double ends[6], const double tangent[3]);
// The conic's angles set to the feet of the points, reversed first when the
// tangent runs against it; the end is raised by whole turns above the
// start, and two equal ends (one vertex) give a whole turn. -1 when a foot
// is not found.
int trim_conic_to_points(conic *c, const double ends[6], const double tangent[3]);

// The arc or ellipse of EDGE entry edge_id on surface S (straight
// generator) replaced by the section of S by the plane through the axis
// foot of the old centre and the edge's two vertices, its frame turned the
// old way and its angles from the vertices. 0, or -1 with the curve kept.
int refit_srev_section_conic(gco_block *store, int S, int edge_id);

// The ellipse (or circle, semi-axes within 1e-5) in which `pl` cuts the
// cylinder or cone that srev is (straight generator), over 0 .. 2 pi: a
// new record in *out. -1 when the surface is no cylinder or cone, a frame
// cannot be made, or the section is no ellipse.
int srev_plane_section_conic(const srevolution *srev, const plane *pl, conic **out);

#endif
