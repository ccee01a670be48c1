// Closed store solids with curved faces, made entry by entry, for the
// kernel body writers' tests. Lengths are millimetres; every entry's he_id
// is its id; faces have no u,v curves.
//
//   cylinder     radius 5 about z from z = 0 to 10: two caps, each bounded
//                by two half circles, and the side in two half faces (each
//                on its own cylinder entry) joined by two seam lines
//   block_hole   the block 0 .. 20 x 0 .. 20 x 0 .. 10 with a round hole of
//                radius 4 about (10, 10) through it along z, the hole's
//                side in two half faces as the cylinder's
//   open_box     an open solid: that block 0 .. 20 x 0 .. 20 x 0 .. 10
//                without its top face
//   box_two_holes  an open solid: the block with two round openings of
//                radius 2 about (6, 10) and (14, 10) in its top, each
//                bounded by one closed edge that no other face uses
//   single_face  an open solid of one face: the square 0 .. 10 in z = 0
//   two_patches  an open solid of two faces apart: that square and the
//                rectangle 30 .. 50 x 0 .. 5 in z = 0
//   patch_areas  an open solid of four flat pieces apart: the square of
//                100 mm2 in z = 0, two squares of 25 sharing an edge in
//                z = 20, a rectangle of 0.25 x 0.2 in z = 40 and one of
//                0.02 x 0.01 in z = 60
//   three_patches  three squares of 10 apart in z = 0, at x = 0, 20, 40
//   survey_areas three rectangles apart in z = 0: 10 x 10, 0.25 x 0.2,
//                10 x 8
//   near_far     two squares of 10 over each other, in z = 0 and z = 0.3
//   lifted       the square of 10 in z = 0.00002
#ifndef QX_TESTS_SUPPORT_BREP_SOLID_FIXTURES_H
#define QX_TESTS_SUPPORT_BREP_SOLID_FIXTURES_H

struct gco_block;

// Makes the solid in an empty store (init_gco_block done by the caller):
// the BREPSOL (OPENSOL) entry's id, or -1 for an unknown name or a store that is not
// empty.
int make_brep_solid_fixture(const char *name, gco_block *store);

// An open solid of n x n unit squares in z = 0 sharing their edges (0 ..
// n along x and y), in an empty store: the OPENSOL entry's id (0), or -1.
int make_flat_grid_fixture(gco_block *store, int n);

#endif
