// Block (parallelepiped) and pyramid primitives as small self-contained
// B-rep solids, for a writer that cannot make the feature itself.
#ifndef QX_BREP_CHECK_BLOCK_PRIMITIVES_H
#define QX_BREP_CHECK_BLOCK_PRIMITIVES_H

struct gco_block;
struct gco_data;

// The block of the PRIMSOL entry (kind 2) as 45 entries of a store of their
// own (out, set up here; the caller frees it with free_gco_block): 0 the
// BREPSOL (complet 0, one shell of the faces 2, 4, .. 12), 1 .. 11 odd the
// PLANEs of the faces that follow them, 13 .. 24 the EDGEs, 25 .. 36 their
// two-point STRINGs (edge k's curve is k + 12), 37 .. 44 the VERTEXes at
// the corners P0 .. P7. Every header copies the primitive's layer, realm,
// status and show state with usage 'g' (the solid 'n'). Faces of a
// left-handed axis triple take direction -1. 0 with *count 45; -1 (nothing
// handed out) when the entry is no block or a face cannot be made.
int create_block_primitive_brep(const gco_data *primitive, gco_block *out, int *count);

// The pyramid of the PRIMSOL entry (kind 9) over its n base curves (ids in
// entries) as 7n + 4 entries: 0 the BREPSOL, 1 the base PLANE, 2 its FACE,
// 2i + 3 and 2i + 4 side i's PSURFACE and FACE, then the n base EDGEs, the
// n side EDGEs, their curves in the same order, the apex VERTEX and the n
// base VERTEXes. 0 with *count; -1 (nothing handed out) when a face cannot
// be made.
int create_pyramid_primitive_brep(const gco_data *primitive, gco_data *entries, gco_block *out, int *count);

#endif
