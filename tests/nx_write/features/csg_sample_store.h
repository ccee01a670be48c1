// The sample store of CSG solids (write_gco_dump PATH text csg): volumes
// (boxes held as B-rep solids), planes and a flat psurface as operands,
// every operation code of a CSG history, histories that fail, and B-rep
// back-ups. Sizes in millimetres.
#ifndef QX_TESTS_NX_WRITE_FEATURES_CSG_SAMPLE_STORE_H
#define QX_TESTS_NX_WRITE_FEATURES_CSG_SAMPLE_STORE_H

struct gco_block;

// The solids by their TAG, in store order:
//   UNION   two overlapping volumes united (20x10x10 twice, 10 overlapping: 3000 mm^3)
//   SPLIT   a 10 mm cube split by the plane z = 5 (SPLIT+VE: the upper 500 mm^3)
//   SHEET   the same cube split by a flat psurface at z = 5 (SPLIT-VE: the lower half)
//   BLOCK   a NULL of three volumes: bodies BLOCK, BLOCK#1, BLOCK#2
//   ABORT   three unions, the third with a plane as its tool (refused), with a back-up
//   TOUCH   two cubes sharing a face united (2000 mm^3)
//   TWOCUT  one slab subtracted from two cubes (900 mm^3 each)
//   HISTORY an operand naming its own operation, with a back-up
//   CODE<n> one history per other operation code (2, 3, 6, 11 to 14, 18,
//           19, 20, 28, 30, 100 to 107 and 200), CODE106 with a back-up
// 0, or -1 when an entry could not be made.
int make_csg_sample_store(gco_block *store);

// Appends an entry holding the record (layer 1, the usage, he_id its id):
// its id, or -1 with *failed set when the record or the entry is missing.
int add_sample_entry(gco_block *store, int type, void *record, char usage, bool *failed);

#endif
