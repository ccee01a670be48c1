// The store a read is filling, for the readers that are handed only its
// entry array and an id but must add entries through the store's growth
// (an entry array cannot grow by itself). The entity loop registers its
// store for the span of a read.
#ifndef QX_NX_READ_CORE_READING_STORE_H
#define QX_NX_READ_CORE_READING_STORE_H

struct gco_block;
struct gco_data;

// The registered store whose entry array is `entries` (null for another
// array, or when no store is registered; a null array is an empty store's).
gco_block *reading_store_of(const gco_data *entries);

// Makes entry `id` of the store exist and be in use (a DIMENSION2 header
// until its reader completes it), so that entries added after it do not
// take the slot of the record being read, and keeps one more entry of
// room past the count, as the entity loop expects. 0, or -1 without
// memory.
int reserve_record_entry(gco_block *store, int id);

// Registers a store while it lives; the one registered before comes back
// afterwards.
struct reading_store_scope {
    gco_block *previous;
    explicit reading_store_scope(gco_block *store);
    ~reading_store_scope();
    reading_store_scope(const reading_store_scope &) = delete;
    reading_store_scope &operator=(const reading_store_scope &) = delete;
};

#endif
