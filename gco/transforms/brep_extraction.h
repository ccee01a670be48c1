// One B-rep solid taken out into a store of its own, and the id ranges and
// marks of a solid's or a face's topology.
#ifndef QX_GCO_BREP_EXTRACTION_H
#define QX_GCO_BREP_EXTRACTION_H

#include <cstdint>

struct gco_block;
struct gco_data;

// A new store in `out` (capacity 2 (n + 1), source system -1): the solid
// at id 0, its faces, surfaces, edges, edge curves and vertices at 1 to n
// in ascending order of their old ids, every reference translated. 0; -1
// when the solid's id range reaches below 0, or (with its message) for a
// topology entry of a kind a solid cannot hold.
int copy_brep_block(gco_data *entries, int solid, gco_block *out);

// The smallest and largest id among the solid and its topology; -1 when
// the smallest is negative (a missing surface, curve or vertex), else 0.
int get_brep_id_range(gco_data *entries, int solid, int *lowest, int *highest);
// The same for one face: the face, its surface, its edges and the curve and
// vertices of every edge it uses positively.
void get_face_id_range(gco_data *entries, int face, int *lowest, int *highest);

// flags[id - base] = 1 for every id of the solid's topology (not the
// solid's own); ids outside base .. base + nflags - 1 are not written and
// are counted in the result (0 when all fitted).
int mark_brep_ids(gco_data *entries, int solid, int base, int32_t *flags, int nflags);

// id below lowest becomes lowest; else above highest becomes highest.
void widen_id_range(int id, int *lowest, int *highest);

#endif
