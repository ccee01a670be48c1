// The two caps of a projection: the base face on a copy of its surface and
// its image on the projection plane, with the orientation of every face of
// the solid, and the curves projected along the project vector onto a
// plane (the projected face's u,v curves and its edges' 3D curves; the side
// faces' u,v curves, projected along their own normal).
#ifndef QX_BREP_PRIMITIVES_PROJECT_CAPS_H
#define QX_BREP_PRIMITIVES_PROJECT_CAPS_H

#include "brep/primitives/project_layout.h"

struct gco_block;
struct gco_data;
struct pcurve;
struct pproj;
struct string;

// Entries 1 to 4 of the projection table: the base surface copied (a
// PSURFACE or a PLANE), the base face on it (dirn D), the projection plane
// (its normal to the side of the base surface's along the project vector),
// the projected face (dirn -D); and the 3D curve of every projected edge.
// 0 with *side_dirn = -D; -1 after "Project face - base surface %d\n" and
// " unsupported face type %d\n", or after "Unsupported face edge geometry
// curve " and " type %d curve %d\n".
int build_project_caps(const pproj *p, gco_data *entries, const project_layout &L, gco_block *table, int *side_dirn);

// The string's first section projected along pv onto the plane (point O,
// axes x and y, normal N): *uv the degree-1 u,v curve in loop order
// (direction > 0 first to last point, else last to first); with make_3d
// 1, *out_3d the projected points in the string's own order. 0, or -1 when
// a record cannot be made.
int project_string_to_plane(const string *s, int direction, const double O[3], const double x[3], const double y[3],
                            const double N[3], const double pv[3], int make_3d, pcurve **uv, string **out_3d);

// The pcurve's control points (origin added, weights kept) projected the
// same way: *uv in loop order with its knots raised by the first knot
// (direction > 0) or mirrored (direction < 0); with make_3d 1, *out_3d the
// projected curve in its own order. 0, or -1 for a curve without knots or
// when a record cannot be made.
int project_pcurve_to_plane(const pcurve *c, int direction, const double O[3], const double x[3], const double y[3],
                            const double N[3], const double pv[3], int make_3d, pcurve **uv, pcurve **out_3d);

#endif
