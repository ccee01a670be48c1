// Lookups over a body's feature table: rows by NX tag and by name through
// maps built once for the body (after the reader pass, which may give a
// row its master's tag and name), rows by work id and the last primitive
// before a row.
#ifndef QX_NX_READ_FEATURES_FEATURE_LOOKUP_H
#define QX_NX_READ_FEATURES_FEATURE_LOOKUP_H

#include "nx_read/features/feature_table.h"
#include "platform/nx_ugopen/uf_defs.h"

#include <string>
#include <unordered_map>

struct feat_index {
    int n = 0;
    std::unordered_map<tag_t, int> by_tag;         // the first row of each tag
    std::unordered_map<std::string, int> by_name;  // the first row of each name
};

// The maps of rows 0 to n - 1.
void index_feat_table(const feat *feats, int n, feat_index *index);
// The first row with the tag, -1 when none.
int find_feature_row(const feat_index &index, tag_t tag);
// That row's class, -1 when none.
int find_feature_ftype_id(const feat *feats, const feat_index &index, tag_t tag);
// The first of rows 0 to n - 1 with the work id, -1 when none.
int find_work_id_row(const feat *feats, int n, int work_id);
// The name of the tag's row into `name` (unchanged when none). 0, or -1.
int get_feature_name_by_tag(const feat *feats, const feat_index &index, tag_t tag, std::string *name);
// The last FEAT_PRIM row before `row`, -1 when none.
int find_previous_prim(const feat *feats, int row);
// The first row of the name; a first instance renamed "master/instance"
// is found under "instance/master" as well. -1 when none.
int get_name_index(const feat_index &index, const std::string &name);

#endif
