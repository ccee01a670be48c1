// The fillet block check of the solid fixer's ordering: the faces that
// share one fillet radius (arc srevs at corners, arc tcyls and straight
// srevs as blends) collected from each srev face with a fillet constraint
// (type 10 or 11), their radii set to exactly the starting face's, and
// relations recorded so that fillet faces are solved after the faces they
// blend. Annulus fillets and the straight faces a fillet meets get
// relations of their own; parallel and perpendicular line faces may get
// new face constraints of types 12 and 13 in both records.
#ifndef QX_BREP_PREP_FILLET_BLOCKS_H
#define QX_BREP_PREP_FILLET_BLOCKS_H

#include "brep/prep/fixer_tables.h"

struct gco_data;

// 0, or -1 when the block check failed for some face (reported).
int check_fillet_blocks(gco_data *entries, constraint *rows, int nrows, const int *group, int ngroup, double heal_tol);

// -1 when row's surface is not an srev; else 0 (nothing done when its
// generator is not an arc).
int order_fillet_block(gco_data *entries, constraint *rows, int nrows, int row, int ngroup, double heal_tol);

// Relations of an annulus-shaped fillet around row (an srev face); -1 for
// another surface.
int order_annulus_faces(gco_data *entries, constraint *rows, int nrows, int row, int ngroup);

// Parallel line faces (planes, straight tcyls) met by the fillet faces of
// list: type 12 entries and one solved before the other. -1 when a line
// face has no normal.
int order_parallel_line_faces(gco_data *entries, constraint *rows, int nrows, const int *line_faces, int nline,
                              const int *list, int nlist);

// Perpendicular pairs (later face first, two per pair): type 13 entries
// and the plane reached through the fillet after the other.
int order_perpendicular_line_faces(gco_data *entries, constraint *rows, int nrows, const int *list, int nlist,
                                   const int *pairs, int npairs);

// Position of row's first face constraint on face row n, or -1.
int find_constraint_to(const constraint *rows, int row, int n);

// Adds a face constraint of the type between rows a and b in both records,
// placed after the last face constraint. 0, or -1.
int add_line_face_constraint(constraint *rows, int nrows, int a, int b, int type);

#endif
