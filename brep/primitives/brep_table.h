// The B-rep entity table that every primitive converter hands back: an
// entry array of its own, apart from the store, holding one block per solid
// (the BREPSOL, its faces each after its surface, the edges, their curves in
// the same order, the vertices). Every gco id a record of the table holds is
// an index into the whole table. The table is laid out exactly as the store
// is (one heap entry array, one header per entry, the capacity recorded), so
// expand_gco_block and free_gco_block work on it too.
#ifndef QX_BREP_PRIMITIVES_BREP_TABLE_H
#define QX_BREP_PRIMITIVES_BREP_TABLE_H

#include <cstdint>

#include "gco/store/store.h"

// The conversion context: a by-value copy of the primitive's store entry.
// Its header is borrowed (layer, realm, status and show state are copied
// into every table entry); nothing is written through it.
typedef gco_data prim_brep_context;

// Appends `count` prepared entries to the table (a zeroed or
// init_gco_block'd block, or one holding earlier blocks; only the new
// entries are touched): he_id and tg_id 0, no record, relations or
// attributes, and a new header with entity_type 0, the context header's
// layer, realm, status and show state, realm_id 0 and usage 'g'. The first
// new id is the table's num_ents before the call. 0, or -1 when the array
// or a header cannot be had (what was appended stays, for free_brep_table).
int alloc_brep_table(prim_brep_context context, int32_t count, gco_block *table);

// Stores a record made by the store's create_ or copy_ functions at entry
// id and types its header. 0, or -1 (nothing stored) for a null record or
// an id outside the table.
int set_brep_entry(gco_block *table, int32_t id, int type, void *record);

// A new edge of two faces at entry id, its curve at entry `curve`. 0, or -1
// with nothing stored.
int set_brep_edge_entry(gco_block *table, int32_t id, int32_t curve, const int32_t faces[2], const int32_t verts[2]);

// The block's solid at entry `start`: a bsolid of one shell (complet 0) of
// the `nfaces` faces start + 2, start + 4, ... start + 2 * nfaces, typed
// BREPSOL with usage 'n'. 0, or -1 when it cannot be made.
int set_brep_solid_entry(gco_block *table, int32_t start, int32_t nfaces);

// Releases every entry in order (its record by the header's type, then its
// attributes and relations, then its header; entries without a record or
// header are passed over), then the array, and leaves the block empty.
// Whatever the environment says: a table is never part of the store.
void free_brep_table(gco_block *table);

#endif
