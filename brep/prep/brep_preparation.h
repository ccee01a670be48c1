// B-rep preparation for the solid modelling kernel: one B-rep solid of the
// store (BREPSOL or OPENSOL) made ready to become a kernel body. Surfaces
// of revolution and tabulated cylinders with creased generators become
// exact psurfaces; psurface faces are split at their creases and seams;
// edges are split at the poles of degenerate surfaces, at the creases and
// the closure of their curves; every edge curve is made to reach its
// vertices.
//
// The splits are made on a compact, renumbered copy of the solid and the
// entities its faces use: the solid at id 0, the other ids in the order of
// their old ids. The copy is handed back only when something changed.
//
// The caller's store is changed in place in two places:
//   - first, before any copy: a face on a tabulated cylinder or surface of
//     revolution whose generator is a creased pcurve gets that surface
//     replaced by its exact psurface (type 7), and a face on another closed
//     surface that is not a psurface is conditioned (its surface trimmed to
//     the face, or its seam edges taken out; its u,v curves dropped);
//   - last, when no copy is handed back: every face of the solid on a
//     psurface is conditioned the same way.
#ifndef QX_BREP_PREP_BREP_PREPARATION_H
#define QX_BREP_PREP_BREP_PREPARATION_H

struct gco_data;

// Prepares the solid `solid_id` of the entry array. *count: in, the
// caller's entries in use (every id of the solid is checked against it; 0
// or less when not known, the ids are then trusted); out, the entries in
// use in the copy when one is handed back, else the caller's value.
// *new_block 1 with the copy in *new_entries (*capacity entries allocated;
// the caller frees it as a store of *count entries, e.g. through a
// gco_block {*new_entries, *count, *capacity}), else 0 and none. 0 on
// success (also when nothing needed doing); -1 on failure, with nothing
// handed back and nothing left allocated.
int prepare_brep(gco_data *entries, int solid_id, int *new_block, gco_data **new_entries, int *count, int *capacity);

#endif
