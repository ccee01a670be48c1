// Relations: typed links from one store entity to others (GD&T and PMI
// annotations to their geometry, size dimensions and datum targets).
#ifndef QX_GCO_RELATIONS_H
#define QX_GCO_RELATIONS_H

#include <cstdint>

struct gco_data;

// Relation codes.
enum {
    REL_APPLIES_TO = 1022,      // the geometry an annotation applies to
    REL_DROP_IF_LAST = 1024,    // dropped by the NX GD&T writer when last
    REL_GDT_MARKER = 1025,      // marker, value 1, first in a GD&T list
    REL_SIZE_DIMENSION = 1026,  // a size dimension of the toleranced feature
    REL_DATUM_TARGET = 1027     // a datum target of a datum feature
};

struct Gco_relation {
    char flag;  // 'k' known, 'u' unknown
    int32_t code;
    int32_t value;  // the related entity's GCO id
};

struct relations {
    int16_t count;
    Gco_relation *items;  // null when there are none
};

// Constructor modes and modify operations.
enum {
    RELATIONS_EMPTY = 0,
    RELATIONS_ARGS = 1700,    // (1700, n, code, flag, value, ...)
    RELATIONS_COPY = 1701,    // (1701, n, const Gco_relation *items)
    RELATIONS_VALUES = 1703,  // (1703, n, code, flag, const int32_t *values)
    RELATIONS_REPLACE = '=',  // argument: relations ** of the source
    RELATIONS_APPEND = 999,   // argument: relations ** of the source
    RELATIONS_ADD = 1001      // argument: const Gco_relation *
};

relations *create_relations(int mode, ...);
relations *modify_relations(relations **address, int op, const void *argument);
relations *copy_relations(relations **address);
void free_relations(relations **address);

// Makes a GD&T annotation entity (DIMENSION2, dim_type 10, on layer 1) in
// entry *next_id: a fresh entry appended to the store (which grows when it is
// full) or an empty one below num_ents. Its relations are the marker (1025,
// value 1) when with_marker is set, then (1022, ids[i]) in order; it has
// n_texts simple one-line text blocks for the caller to fill. Returns the id
// and increments *next_id; -1, with the store unchanged, when the entry is
// taken or the record cannot be made. The caller sets he_id and tg_id.
int add_gdt_dimension2(struct gco_block *store, int32_t *next_id, const int32_t *ids, int n_ids, int n_texts,
                       int with_marker);

// Appends n relations of code 1026 (flag 'k', value ids[i]) to the entry's
// list, creating it when the entry has none. Returns 0.
int add_gdt_size_relations(gco_data *entries, int id, int n, const int32_t *ids);

#endif
