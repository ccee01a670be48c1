// Edge picks of fillet and chamfer features of CATIA V4 CSG histories. A
// feature names the edges it rounds or bevels by picks, each naming the
// two faces that meet along the edge through two relimited edges, and by
// functional or trimmed edges (relimited edge elements of another form
// among its pointers) naming the two faces directly; both become pick
// records holding the face designations and the face elements they
// resolve to among the local solids of the history.
//
// Elements are handed as data addresses (element numbers) unless a name
// says "INDEX entry offset"; messages show an INDEX entry offset as
// offset / 8 + 1.
#ifndef QX_CATIA4_READ_CSG_EDGE_PICKS_H
#define QX_CATIA4_READ_CSG_EDGE_PICKS_H

// One face designation (kind, position, INDEX entry offset of the
// primitive it refers to) and the face elements it resolves to (a heap
// array of nface data addresses, or null). An empty side is all 0.
struct pick_side {
    int type;
    int pos;
    int prim;
    int nface;
    int *faces;
};

// One edge pick: pick_type 2 primary, 3 automatic; the faces on either
// side and, for a trimmed edge, the ntrim faces that bound it (heap).
struct pick_rec {
    int reserved;
    int pick_type;
    int ntrim;
    pick_side side1;
    pick_side side2;
    pick_side *trims;
};

enum {
    PICK_TYPE_PRIMARY = 2,
    PICK_TYPE_AUTOMATIC = 3,
};

// Statuses of read_edge_picks_cat besides 0 (it may also end with the
// relimited-edge resolver's own).
enum {
    PICKS_NOT_A_FEATURE = 1,  // no fillet (subtype 26) or chamfer (30) primitive
    PICKS_NO_TABLE = 2,       // no sub-record 224, or no memory for the picks
};

// Statuses of read_trimming_edge_cat besides 0.
enum {
    TRIM_NOT_AN_EDGE = 1,   // not a relimited edge (reader type 36, subtype 0)
    TRIM_NO_SUB = 2,        // no sub-record 190
    TRIM_UNKNOWN_MARK = 3,  // a marker byte other than 250, 7 and 251
    TRIM_NO_EDGE = 4,       // marker 251: the element stands for no edge
};

// The picks of the fillet or chamfer primitive: its functional and trimmed
// edges first (read from its pointers until one is no such edge), then a
// record per pick of sub-record 224 that repeats none of them (a primary
// pick that does is dropped unless the pick numbers left a hole before it).
// admit_variant6 also takes functional edges of variant 6 (one face only).
// Returns the heap array of *count records (free it with free_edge_picks),
// or null; *status 0, PICKS_* or the last face resolution's failure.
pick_rec **read_edge_picks_cat(int primitive, int admit_variant6, int *count, int *status);

// The functional or trimmed edge at the INDEX entry offset as a new pick
// record, or null: with *status TRIM_* or a face resolution's failure, or
// with status 0 for a functional edge of a variant not taken.
pick_rec *read_trimming_edge_cat(int admit_variant6, int edge, int *status);

// Frees one record and everything it holds.
void free_pick_rec(pick_rec *pick);
// Frees the records and the array read_edge_picks_cat returned.
void free_edge_picks(pick_rec **picks, int count);

#endif
