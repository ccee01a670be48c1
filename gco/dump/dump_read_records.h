// The frame every body reader shares: a record made (or the reader failed
// for want of memory), and a record released again when its body was not
// read whole, so nothing half read reaches the store.
#ifndef QX_GCO_DUMP_READ_RECORDS_H
#define QX_GCO_DUMP_READ_RECORDS_H

#include "gco/dump/dump_read.h"

// `made`, or null with the reader failed when it could not be made (or the
// reader had already failed, in which case `made` is released by the
// caller's gco_read_done).
template <typename T> T *gco_read_made(gco_file_reader *r, T *made)
{
    if (!made)
        gco_read_fail(r, "no memory for a record");
    return made;
}

// The record when its body was read whole; otherwise it is released and
// null is answered.
template <typename T> T *gco_read_done(gco_file_reader *r, T *record, void (*release)(T **))
{
    if (record && r->status != 0)
        release(&record);
    return record;
}

// A primitive record of its kind's defaults with its feature info read
// (the start every primitive body shares); null once the reader failed.
template <typename T> T *gco_read_primitive_start(gco_file_reader *r, T *(*create)(int, ...))
{
    if (r->status != 0)
        return nullptr;
    T *p = gco_read_made(r, create(0));
    if (p)
        p->info = get_feature_info(r);
    return p;
}

#endif
