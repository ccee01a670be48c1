// Entries appended to a benchmark's store as the readers make them: a
// header of the type, usage 'g', he_id equal to the id.
#ifndef QX_BENCH_BENCH_STORE_H
#define QX_BENCH_BENCH_STORE_H

#include "gco/store/entity_header.h"
#include "gco/store/store.h"

inline int bench_store_add(gco_block *store, int type, void *record)
{
    const int id = add_gco_entry(store);
    if (id < 0)
        return -1;
    store->gco_data[id].he_id = id;
    store->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
    store->gco_data[id].entity = record;
    return id;
}

#endif
