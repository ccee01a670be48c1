// Typed access to store entries for the analysis reports: every id a record
// names is checked against the entry count and the type it must have.
#ifndef QX_GCO_REPORTS_REPORT_ENTRIES_H
#define QX_GCO_REPORTS_REPORT_ENTRIES_H

#include "gco/store/entity_header.h"
#include "gco/store/store.h"

// The record of live entry id of the type, else null.
template <typename T>
T *report_record(gco_data *entries, int num_ents, int id, int type)
{
    if (!entries || id < 0 || id >= num_ents || entries[id].he_id < 0 || !entries[id].header ||
        entries[id].header->entity_type != type || !entries[id].entity)
        return nullptr;
    return static_cast<T *>(entries[id].entity);
}

#endif
