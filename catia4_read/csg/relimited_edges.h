// Relimited edges and the faces of local solids. A feature of a CATIA V4
// CSG history names the faces it acts on through relimited edge elements,
// each meaning face n of kind t of a primitive P; these routines read such
// an element and resolve (t, n, P) into face elements among the faces of
// P's local solid (the solid P's step produced, linked by the history
// element tables), and list a local solid's faces with the positions of the
// primitive faces they come from. Nothing is written to the store.
//
// Elements are handed as INDEX byte offsets of their entries (the access
// layer's index_offset) unless a name says "data address"; messages show
// an element by its INDEX address (offset / 8 + 1).
#ifndef QX_CATIA4_READ_CSG_RELIMITED_EDGES_H
#define QX_CATIA4_READ_CSG_RELIMITED_EDGES_H

// Statuses besides 0; the sub-record reader's own status where sub-record
// 224 of a fillet-like primitive is missing.
enum {
    RELIM_NOT_AN_EDGE = 1,     // not a relimited edge (reader type 36, subtype 0)
    RELIM_NO_LOCAL_SOLID = 2,  // (edge: no sub-record 190) no local solid; an invalid part
    RELIM_UNKNOWN_FORM = 3,    // (edge: sub-record 190 of another form) a part of too few pointers
    RELIM_NO_FACES = 4,        // no face list (or no memory for it)
    RELIM_TOO_FEW = 5,         // fewer faces than wanted; a reference outside the lists; a loop of edges
    RELIM_TOO_FEW_ADDED = 10,  // fewer faces added by a transformation than wanted
};

// The relimited edge at edge: its kind t, number n and the INDEX byte
// offset of the primitive P it names (its INDEX pointer 2). *status 0, or
// 1, 2, 3 with their error line.
void get_cat_relimited_edge(int edge, int *kind, int *number, int *primitive, int *status);

// The faces meant by (kind, number, primitive) as a heap array of data
// addresses (the caller's to free; null when none) and *count (0 on entry).
// The caller presets *status to 0; it is set only where a step fails.
void get_cat_relimited_edge_faces(int kind, int number, int primitive, int **faces, int *count, int *status);

// The faces of the local solid (data address; nothing for local <= 0) as a
// heap array of INDEX byte offsets, *count, and the parallel *positions
// (the caller's array, reallocated; its to free): a skin's faces in order at
// positions 0 to m - 1, unsorted; a composite's parts' faces with their
// positions from each part's sub-record 2, ordered by position when sort is
// 1. Invalid parts are skipped (status 2 or 3), the others still listed.
void get_cat_local_solid_faces(int local, int sort, int **faces, int *count, int **positions, int *status);

#endif
