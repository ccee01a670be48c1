// The GCO store: the growable array of entries through which every
// translation passes. An entity's GCO id is its index in the entry array;
// entries never move in id, they are only appended, emptied in place or left
// behind by a shrink. The array itself may move when it grows, so code keeps
// ids, never pointers to entries, across anything that may append.
#ifndef QX_GCO_STORE_H
#define QX_GCO_STORE_H

#include <cstdint>

#include "gco/store/entity_header.h"

struct relations;
struct attributes;

// Entry states: he_id >= 0 live; -1 free, erased or cleared; -999 deleted.
enum { GCO_ID_FREE = -1, GCO_ID_DELETED = -999 };

struct gco_data {
    int32_t he_id;                  // source entity's identity; -1 free/erased, -999 deleted
    int32_t tg_id;                  // identity of the object made in the target system
    entity_header *header;          // never null in a live entry
    struct relations *relations;    // null when the entity has none
    struct attributes *attributes;  // null when the entity has none
    void *entity;                   // the record of kind header->entity_type
};

struct gco_block {
    struct gco_data *gco_data;  // null while the capacity is 0
    int32_t num_ents;           // entries in use: ids 0 .. num_ents - 1
    int32_t capacity;           // entries allocated
    int32_t source_system;      // 1 CATIA V4 reader, 5 NX reader, -1 a detail's sub-store
};

// Sets up an empty store (no array, no entries) with its source-system code.
void init_gco_block(gco_block *store, int32_t source_system);

// Grows the capacity for `request` more entries: 0, or -1 when the
// allocation failed (the store keeps its array and capacity).
int expand_gco_block(gco_block *store, int32_t request);
// Test seam: the n-th growth of a store from now on (counting from 0) fails
// as a failed allocation does, and every one after it; -1 switches failures off.
void gco_fail_growth_after(int n);

// Makes room for `count` entries beyond num_ents, growing by at least a
// fifth of the capacity so that appending one entry at a time stays
// amortised. 0, or -1 when the store could not grow.
int reserve_gco_entries(gco_block *store, int32_t count);

// 1 when entry id may take a new entity: it holds nothing (no header, no
// record), or it was erased (he_id below 0 and header type 0); else 0.
// What an erased entry still holds is the new owner's to release.
int gco_entry_is_free(const gco_data *entries, int id);

// Appends one fresh entry (he_id -1, tg_id -1, nothing owned) and returns
// its id, or -1 when the store could not grow. Fill the entry through
// store->gco_data[id] after the call.
int32_t add_gco_entry(gco_block *store);

// Gives back spare capacity beyond 5 * num_ents + 1000 entries.
void shrink_gco_block(gco_block *store);
// Gives back spare capacity beyond `keep` entries (never below num_ents);
// spare entries that still own something are released.
void trim_gco_block(gco_block *store, int64_t keep);

// Releases every entry in use and the array; nothing when the environment
// variable QX_DONT_FREE_BLOCK is set. Returns 0.
int free_gco_block(gco_block *store);

// Releases the entry's record by its type code and sets `entity` to null.
void free_gco_entity(gco_data *entries, int id);
int delete_gco_entity(gco_data *entries, int id);
int clear_gco_entity(gco_data *entries, int id);

// Appends deep copies of the entries named by ids[0 .. count-1] to target
// (negative ids are passed over). An id at or past the source's entries
// (target's own count when copying within one store, else num_ents, which
// a copy between stores must give) or of a kind the list copy does not
// carry is refused with a line. 0 when every id was copied, 1 when one or
// more were refused (the others copied), -1 when target cannot grow, count
// is negative or a copy between stores gives no count of its source.
int copy_gco_entity_list(gco_data *entries, const int32_t *ids, int count, gco_block *target, int num_ents);

// Record checks: kind codes of entity_header.h; `address` is the address of
// a record pointer (for example a point ** or an attributes **).
int check_gco_record(int kind, const void *address);
int check_null_structure(int kind, const void *address);

void print_gco_data(const gco_data *entry);
int find_face_entry_by_id(int id, const gco_data *entries, int count);

// Brings every live entry's layer into first..last, cycling or moving to
// the base layer as the options cycle_layer and base_layer say. -1 for a bad
// range, else 0.
int map_entity_layers(gco_data *entries, int count, int first, int last);

#endif
