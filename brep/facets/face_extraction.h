// One face of a B-rep or open solid copied into another store as a new
// open solid of that single face, with its surface, edges, edge curves and
// vertices, so that the facetting may convert and split it without
// touching the store being translated. The copies get fresh gco ids and
// keep the source entities' he_ids, so that messages still name the source.
#ifndef QX_BREP_FACETS_FACE_EXTRACTION_H
#define QX_BREP_FACETS_FACE_EXTRACTION_H

struct gco_block;
struct gco_data;

// same_store is 1 when src_entries is the target's own array (it is
// re-read after the target grows). *new_solid gets the new solid's id.
// 0; -1 when the entry is no face, a referenced entry is missing or of the
// wrong kind or a copy fails; -2 when the face's solid is no B-rep or open
// solid or does not list the face (nothing made); -3 when the target
// cannot grow or a copy cannot be allocated. After -1 or -3 what was made
// stays in the target (counted in num_ents) for the caller to free.
int extract_face_block(gco_data *src_entries, int face_id, int same_store, gco_block *target, int *new_solid);

#endif
