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
#ifndef QX_TESTS_SUPPORT_BREP_SOLID_FIXTURES_H
#define QX_TESTS_SUPPORT_BREP_SOLID_FIXTURES_H

struct gco_block;

// Makes the solid in an empty store (init_gco_block done by the caller):
// the BREPSOL (OPENSOL) entry's id, or -1 for an unknown name or a store that is not
// empty.
int make_brep_solid_fixture(const char *name, gco_block *store);

#endif
