// The members of a part's detail: the reference-set filter, the generator
// marking of a detail that holds a CSG solid, the tests on promoted,
// linked and BREP-feature bodies, and the copy of a solid the same part
// already gave under another reference set.
#ifndef QX_NX_READ_VIEWS_DETAIL_MEMBERS_H
#define QX_NX_READ_VIEWS_DETAIL_MEMBERS_H

#include <vector>

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;

// Keeps the candidates (store indices, in order) that belong to the
// reference set and takes the others out of use; 0.
int filter_detail_by_ref_set(gco_block *store, int detail_index, std::vector<int> *members, const char *refset);
// For a detail holding a CSG solid, marks its members generators and keeps
// only those; 1 when it held one, else 0.
int mark_detail_generators(gco_block *store, int detail_index, std::vector<int> *members);
int is_promoted_or_linked_body(tag_t body);
int is_promote_parent_body(tag_t body);
int is_brep_feature(tag_t feature);
// 1 when the object was copied from the detail of the same part under
// another reference set (the store may grow), else 0.
int copy_repeated_solid(const char *path, const char *refset, tag_t object, gco_block *store);

#endif
