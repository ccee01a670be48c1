// Entries appended to a benchmark's store: the record with a header of the
// given type and usage, its he_id its own id.
#ifndef QX_BENCH_STORE_ENTRIES_H
#define QX_BENCH_STORE_ENTRIES_H

#include "gco/store/entity_header.h"
#include "gco/store/store.h"

inline int bench_append(gco_block *s, int type, void *record, char usage = 'g')
{
    int id = add_gco_entry(s);
    s->gco_data[id].he_id = id;
    s->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
    s->gco_data[id].entity = record;
    return id;
}

#endif
