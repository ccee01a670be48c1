// A CATIA V4 face element that belongs to no solid read becomes a one-face
// open solid: the OPENSOL entry first, then the face's surface, curves,
// edges and vertices. Before the solid is made a loop of one closed edge is
// split in two and a collapsed loop position whose ends lie apart in space
// gets a real edge; when a repair fails only the face's geometry is kept.
#ifndef QX_CATIA4_READ_SOLIDS_FACE_ENTITY_H
#define QX_CATIA4_READ_SOLIDS_FACE_ENTITY_H

#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;
struct gco_data;

// Reads face element jent (description of lmat words, layer lay) as an
// open solid appended to the store. 0 read and repaired (the solid's he_id
// is jent); the positive result of the face reader (solid made, he_id 0);
// negative when it failed: the face reader's code, with only the face's
// free-standing geometry left, moved down to the item's first slot, or -1
// from a repair, the face taken apart and its geometry kept.
int RD_face_entity_CATIA(int model, int jent, int lmat, int lay, cat_id_map *gco_ids, gco_block *store);

// Splits every loop of the face made of one closed edge at the middle of
// the edge's curve (three new entries a loop: curve, edge, vertex), the
// neighbouring face's loop too. 0 or -1 with a message.
int split_single_edge_loops(gco_block *store, int face_id);

// Gives each loop position without an edge whose u,v curve ends lie more
// than tol apart on the surface a real edge: a new edge, vertex and 3D
// curve (three new entries), the vertex before it moved to the curve's
// start. 0, or -1 when the curve or surface cannot be evaluated or the
// store cannot grow.
int add_face_gap_edges(gco_block *store, int face_id, double tol);

// Clears the gco_ids entry of every element whose entry lies in
// [first, end) and names it (through its positive he_id).
void forget_item_ids(const gco_data *entries, int first, int end, cat_id_map *gco_ids);

// Frees the entries [first, end): records, headers, attributes and
// relations; their slots become free.
void free_item_entries(gco_data *entries, int first, int end);

#endif
