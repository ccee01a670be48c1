// Stores of details and dittos for the writer's tests: entries as the
// readers make them, and a store that opens with the axis system and four
// views, as every model does.
#ifndef QX_TESTS_NX_WRITE_FEATURES_DITTO_STORE_H
#define QX_TESTS_NX_WRITE_FEATURES_DITTO_STORE_H

#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// Appends an entry of the type and usage holding the record; its id.
inline int add_ditto_store_entry(gco_block *block, int type, char usage, void *record)
{
    int id = add_gco_entry(block);
    gco_data &e = block->gco_data[id];
    e.he_id = id + 100;
    e.tg_id = -1;
    e.header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
    e.entity = record;
    return id;
}

// An empty store of the CATIA V4 reader, then its axis system and views.
inline void open_ditto_store(gco_block *block)
{
    init_gco_block(block, 1);
    add_ditto_store_entry(block, ESPACE, 'n', nullptr);
    for (int i = 0; i < 4; i++)
        add_ditto_store_entry(block, VIEW, 'n', nullptr);
}

#endif
