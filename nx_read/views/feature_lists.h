// What the assembly walks use of the feature history reader and the NX
// writer: the PROMOTE BODY list, the print of the link records (the reader
// core's list, body_selection.h), the reference sets of an object, the
// solids under an occurrence and the features of a type.
#ifndef QX_NX_READ_VIEWS_FEATURE_LISTS_H
#define QX_NX_READ_VIEWS_FEATURE_LISTS_H

#include <string>
#include <vector>

#include "nx_read/core/body_selection.h"
#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

struct promote_body_info {
    int parent_body_tag = 0;
    std::vector<std::string> feature_names;
};
extern std::vector<promote_body_info> promote_body_list;

// DEBUG print of one record (or none) and then of the whole list.
void print_extract_body_info(const extract_body *record);
// Appends the solid bodies of the occurrence and of its children to the
// list, growing it by 50. 0, or -1 when memory runs out.
int collect_occ_solids_ug(tag_t part_occ, int *count, tag_t **list, int *capacity);
// The features of that type name among the list: their count and tags.
int get_feats_of_type_ug(const tag_t *features, int count, std::vector<tag_t> *tags, const char *type_name);
// 1 when the entry is a CSG solid or a volume primitive solid whose NX
// object is a solid body that is the parent body of a PROMOTE BODY record;
// 0 for any other entry, an entry without its body, or a body NX cannot
// tell the type of.
int is_referenced_body_ug(gco_data *entries, int count, int index);

#endif
