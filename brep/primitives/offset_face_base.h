// The offset primitive on a trimmed face (a FACE of the store on a PSURFACE
// or a PLANE): two caps on the offset surfaces carrying the face's loops,
// one ruled side face per Bezier segment of its boundary, straight
// thickness edges at the segment ends. With n segments the table has
// 10n + 5 entries: the solid; caps 0 and 1 (surface, face) at 1 to 4; side
// c at 2c + 5, 2c + 6; cap 0 edges from 2n + 5, cap 1 edges from 3n + 5,
// thickness edges from 4n + 5; their curves from 5n + 5, 6n + 5, 7n + 5;
// cap 0 vertices from 8n + 5 and cap 1 vertices from 9n + 5.
#ifndef QX_BREP_PRIMITIVES_OFFSET_FACE_BASE_H
#define QX_BREP_PRIMITIVES_OFFSET_FACE_BASE_H

#include "brep/primitives/brep_table.h"

struct face;
struct pcurve;
struct plane;
struct psurface;

// tol: the cap curves' tolerance (model units). The base face and its
// surface are read only, except the face's usage ('n') when the offset
// surfaces cannot be made. 0 with the table; -1 after its message.
int offset_face_to_brep(prim_brep_context context, gco_data *entries, double tol, gco_block *table);

// Copies of the plane moved by d1 and by d2 along its normal (a distance of
// at most 0.001 leaves its copy in place). 0, or -1 when a copy cannot be
// made.
int offset_plane_pair(const plane *base, double d1, double d2, plane **p0, plane **p1);

// The ruled side between the two cap curves (v 0 along c0, 1 along c1),
// edges e[4] used 1, 1, -1, -1 round its parameter box (first to last knot
// each way). The curves are not changed. 0, or -1 after its message.
int make_ruled_side_face(const pcurve *c0, const pcurve *c1, const int e[4], int solid, int surface_id,
                         psurface **surface_out, face **face_out);

#endif
