// Typed access to a store entry's record for the facetting code.
#ifndef QX_BREP_FACET_ENTRIES_H
#define QX_BREP_FACET_ENTRIES_H

#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// The record of a live entry of the given type, else null.
template <typename T>
T *facet_entry_record(gco_data *entries, int id, int type)
{
    if (id < 0)
        return nullptr;
    const gco_data &e = entries[id];
    if (e.he_id < 0 || !e.header || e.header->entity_type != type || !e.entity)
        return nullptr;
    return static_cast<T *>(e.entity);
}

// The entry's type, -1 for an entry without header.
inline int facet_entry_type(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header ? entries[id].header->entity_type : -1;
}

#endif
