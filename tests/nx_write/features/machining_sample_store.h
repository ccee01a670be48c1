// The sample store of machining features and instance sets (write_gco_dump
// PATH text machining): CSG solids whose histories put one form feature
// each on an NX block (or cylinder), and repeat holes round an axis and
// along two directions. Sizes in millimetres; the closed forms (mm^3) by
// TAG, in store order:
//   HOLE      a hole of diameter 2 and depth 5 in a 10 mm cube: 1000 - 5 pi
//   CBSINK    a counterbore with countersink (depth 20, counterbore 5 deep)
//             in a 10 x 10 x 30 block
//   THROUGH   a through hole whose only matched face is its placement face:
//             1000 - 10 pi
//   BOSS      diameter 2, height 3: 1000 + 3 pi
//   SLOT      kind 0 (rectangular), 2 wide, 3 deep, 6 long: 964
//   POCKET    kind 7 (rectangular), 4 x 3 x 2: 976
//   CYLPOCKET diameter 4, depth 1: 1000 - 4 pi
//   PAD       4 x 2 x 1: 1008
//   GROOVE    kind 0 round a cylinder of radius 5 and height 10, down to
//             diameter 8 over 2: 232 pi
//   NOGROOVE  a groove on a block: fails
//   CIRCLE    six holes of diameter 2 and depth 5 at 60 degrees: 1000 - 30 pi
//   GRID      3 x 2 holes of diameter 1 and depth 2 along the pattern's
//             directions: 1000 - 3 pi
#ifndef QX_TESTS_NX_WRITE_FEATURES_MACHINING_SAMPLE_STORE_H
#define QX_TESTS_NX_WRITE_FEATURES_MACHINING_SAMPLE_STORE_H

struct gco_block;

// 0, or -1 when an entry could not be made.
int make_machining_sample_store(gco_block *store);

#endif
