// The store of the read in progress; see reading_store.h.
#include "nx_read/core/reading_store.h"

#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {
gco_block *registered = nullptr;
}

gco_block *reading_store_of(const gco_data *entries)
{
    // An empty store has no array yet: a null array is its own.
    if (registered && registered->gco_data == entries)
        return registered;
    return nullptr;
}

int reserve_record_entry(gco_block *store, int id)
{
    if (!store || id < 0)
        return -1;
    while (store->num_ents < id)
        if (add_gco_entry(store) < 0)
            return -1;
    if (store->num_ents == id) {
        // The record's entry lies in the array already, filled by its
        // reader (he_id, attributes): counted as it is, not made afresh.
        if (id < store->capacity)
            store->num_ents++;
        else if (add_gco_entry(store) < 0)
            return -1;
    }
    gco_data &e = store->gco_data[id];
    if (!e.header)
        e.header = create_entity_header(HEADER_FIELDS, DIMENSION2, 0, 'm', 'y', 'y', 'n');
    return e.header ? 0 : -1;
}

reading_store_scope::reading_store_scope(gco_block *store) : previous(registered)
{
    registered = store;
}

reading_store_scope::~reading_store_scope()
{
    registered = previous;
}
