// Tabulated cylinder fix type 4: a tabulated cylinder meeting a parallel
// neighbouring one (taken as right) along ruling lines. The direction is
// aligned with the neighbour's, the generator moved so that the two
// surfaces touch at a point of their common edge, and the shared edges laid
// on the ruling through that point. When the faces share exactly two edges
// that run along the boundary rulings of both (the 4b case), the
// generator's two ends are moved onto the neighbour's boundary rulings
// instead.
#ifndef QX_BREP_FIX_SOLVERS_TCYL_TYPE4_FIX_H
#define QX_BREP_FIX_SOLVERS_TCYL_TYPE4_FIX_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// The store, the face's row in the constraint table, the table, the gco id
// of the face's TCYLINDER, the index of the constraint in the row (its
// gco_id the neighbour, its org a point of the shared edge), the face,
// edge and vertex rows. 0; -1 for a neighbour that is no tabulated
// cylinder, a failed projection, a touch search that wanders off (the
// generator then stays where it was), a generator that is neither a conic
// nor a pcurve, or no shared edge.
int fix_tcyl_type4(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                   const edge_data *edges, vertex_data *verts);

// The 4b case: shared the two edge rows `pair`, their boundary forms on
// this surface (`own_forms`, one 1 and one 2) and on the neighbour's
// (`other_forms`). 0; -1 when the neighbour's rulings or the generator's
// ends cannot be had.
int fix_tcyl_type4b(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                    const edge_data *edges, vertex_data *verts, const int pair[2], const int own_forms[2],
                    const int other_forms[2]);

#endif
