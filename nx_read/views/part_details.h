// The detail of a part below the input part: what the walk added for the
// part wrapped into one DETAIL item, named, given the part-level
// attributes and recorded in the part structure list.
#ifndef QX_NX_READ_VIEWS_PART_DETAILS_H
#define QX_NX_READ_VIEWS_PART_DETAILS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;

// The walked call: path and p_name, occurrence, reference set, part tag,
// the first item it read (-1 when it read none) and its object list.
struct detail_call {
    const char *path;
    const char *p_name;
    tag_t occ;
    const char *refset;
    tag_t part;
    int start;
    const tag_t *objects;
    int n_objects;
    tag_t arrangement;  // the one the part was walked in (read_arrangements)
};

// 0, or -1 when the store could not grow.
int make_part_detail(const detail_call *call, gco_block *store);

#endif
