// Row lookups of a body's feature table (feature_lookup.h).
#include "nx_read/features/feature_lookup.h"

#include "frame/log/run_log.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_types.h"

void index_feat_table(const feat *feats, int n, feat_index *index)
{
    index->n = n;
    index->by_tag.clear();
    index->by_name.clear();
    // emplace leaves an existing key alone, so when several rows share a tag or a name the lowest
    // row number stays in the map.
    for (int i = 0; i < n; i++) {
        index->by_tag.emplace(feats[i].ug_tag, i);
        index->by_name.emplace(feats[i].fname, i);
    }
}

int find_feature_row(const feat_index &index, tag_t tag)
{
    auto it = index.by_tag.find(tag);
    return it != index.by_tag.end() ? it->second : -1;
}

int find_feature_ftype_id(const feat *feats, const feat_index &index, tag_t tag)
{
    int row = find_feature_row(index, tag);
    return row >= 0 ? feats[row].ftype_id : -1;
}

int find_work_id_row(const feat *feats, int n, int work_id)
{
    // Work ids are given while the table is being processed, so they are searched in the rows
    // themselves and not kept in the index.
    for (int i = 0; i < n; i++)
        if (feats[i].work_id == work_id)
            return i;
    return -1;
}

int get_feature_name_by_tag(const feat *feats, const feat_index &index, tag_t tag, std::string *name)
{
    int row = find_feature_row(index, tag);
    // A row of -1 must not reach the table below, so the caller's string stays as it was.
    if (row < 0)
        return -1;
    *name = feats[row].fname;
    return 0;
}

int find_previous_prim(const feat *feats, int row)
{
    for (int i = row - 1; i >= 0; i--)
        if (feats[i].ftype_id == FEAT_PRIM)
            return i;
    return -1;
}

int get_name_index(const feat_index &index, const std::string &name)
{
    auto it = index.by_name.find(name);
    if (it != index.by_name.end())
        return it->second;
    // Only a name holding both "INSTANCE[0]" and a slash gets a second try. It is cut at the first
    // slash and the halves are swapped: "BLOCK(1)/INSTANCE[0](4)" is looked up again as
    // "INSTANCE[0](4)/BLOCK(1)".
    size_t slash = name.find('/');
    if (name.find("INSTANCE[0]") == std::string::npos || slash == std::string::npos)
        return -1;
    std::string reversed = name.substr(slash + 1) + "/" + name.substr(0, slash);
    if (qxl_debug_set)
        progress_debug("<FEAT> - reversed name '%s'\n", reversed.c_str());
    it = index.by_name.find(reversed);
    return it != index.by_name.end() ? it->second : -1;
}
