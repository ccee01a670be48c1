// The store entries of the current read by NX tag (their he_id), so that
// the "already read" searches and the GD&T relations do not scan the
// store. Entries are indexed as the count grows; an entry whose he_id
// changed since is found by a scan.
#ifndef QX_NX_READ_CORE_TAG_MAP_H
#define QX_NX_READ_CORE_TAG_MAP_H

#include <cstdint>

struct gco_data;

void reset_gco_tag_map(void);
// The first entry of 0 .. count - 1 whose he_id is the tag and, for a type
// of 0 or more, whose header is of that type; -1 when none.
int find_gco_id_by_tag(const gco_data *entries, int count, int32_t tag, int type);

#endif
