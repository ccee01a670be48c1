// The details example: details placed by dittos at several scales and
// mirrored, a detail nested in another, two details of one name, and a
// smart CSG solid with a transform step; what make_example_model
// --details writes and the sub-part tests read.
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_DETAILS_H
#define QX_TESTS_SUPPORT_CAT_MODEL_DETAILS_H

#include "tests/support/cat/cat_model_writer.h"

// Sizes in millimetres (the model unit). On the master workspace, besides
// the example's points, lines, composite curve and axis system:
// - BRACKET: lines (0,0,0)-(20,0,0)-(20,10,0), the point (10,5,0) and a
//   ditto of PIN moved by (20,10,0); placed by BRK1 (moved by (100,0,0)),
//   BRK2 (scale 2, moved by (0,100,0)), BRK3 (mirrored in x = 0, moved by
//   (-100,0,0)) and BRK4 (a quarter turn about z, moved by (100,50,0));
// - PIN: the points (0,0,0) and (0,0,5) and the line between them;
// - two details BLOCK: a square of side 4 at z = 0, and one of side 6 at
//   z = 1; placed by BLK1 and BLK2 (moved by (0,-50,0) and (0,-80,0);
//   BLK2 on layer 7, every other ditto on layer 0);
// - XF1: a smart solid, a 2 x 3 x 4 block at x from 300 to 302 translated
//   by (5,0,0), copy count 1.
tmw_model tmw_details_example_model(int form);

// The placements (twelve doubles, rows of the 3x3 part then the
// translation, the scale inside) of BRK1 to BRK4.
extern const double tmw_details_bracket_placements[4][12];

#endif
