// The (part, reference set) pairs an assembly really uses, collected before
// it is read with reference sets honoured.
#ifndef QX_NX_READ_VIEWS_VALID_REFSETS_H
#define QX_NX_READ_VIEWS_VALID_REFSETS_H

#include <string>
#include <vector>

#include "platform/nx_ugopen/uf_defs.h"

struct valid_refset {
    std::string refset_name;
    std::string part_name;
    tag_t occ_tag;
    int has_children;
};
extern std::vector<valid_refset> valid_refsets;

// Empties the list and collects the pairs under the part's root occurrence
// (none for a part without one); the result of the last request.
int collect_valid_refsets(tag_t part);
int collect_valid_refsets_of_occ(tag_t occ);
// 1 added, 0 present or not valid, -1 no memory.
int add_to_valid_refsets(const char *part_name, tag_t occ, const char *refset_name, int has_children);
int valid_refsets_count(void);

#endif
