// The feature table of a body and its history line counts (feature_table.h).
#include "nx_read/features/feature_table.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"

#include <cstring>

namespace {

// Counts of the feature classes over a table.
struct class_counts {
    int oper = 0, boolean = 0, unsupported = 0, suppressed = 0, noprocess = 0, prim = 0;
};

void count_class(class_counts *c, int id)
{
    switch (id) {
    case FEAT_OPER:
        c->oper++;
        break;
    case FEAT_BOOL:
        c->boolean++;
        break;
    case FEAT_UNSUPPORTED:
        c->unsupported++;
        break;
    case FEAT_SUPPRESSED:
        c->suppressed++;
        break;
    case FEAT_NOPROCESS:
        c->noprocess++;
        break;
    default:
        break;
    }
}

void print_counts(const class_counts &c)
{
    if (!qxl_debug_set)
        return;
    progress_debug("<FEAT> - nfeat_unsupported = %d\n", c.unsupported);
    progress_debug("<FEAT> - nfeat_suppressed = %d\n", c.suppressed);
    progress_debug("<FEAT> - nfeat_noprocess = %d\n", c.noprocess);
    progress_debug("<FEAT> - nfeat_prim = %d, nfeat_bool = %d, nfeat_oper = %d\n", c.prim, c.boolean, c.oper);
}

bool has_meta_child(tag_t feature)
{
    int np = 0, nc = 0;
    tag_t *parents = nullptr, *children = nullptr;
    bool meta = false;
    if (UF_MODL_ask_feat_relatives(feature, &np, &parents, &nc, &children) == 0)
        for (int i = 0; i < nc && !meta; i++)
            meta = ask_feat_text(UF_MODL_ask_feat_type, children[i], "Failure to ask feature type") == "META";
    UF_free(parents);
    UF_free(children);
    return meta;
}

}  // namespace

int init_feat_table(feat *table, int n)
{
    for (int i = 0; i < n; i++)
        table[i] = feat();
    return 0;
}

int load_feat_table(int n, feat *table, uf_list_p_t features, int *prim_ops)
{
    class_counts c;
    for (int i = 0; i < n; i++) {
        tag_t f = NULL_TAG;
        if (check_uf_status("Failure to ask body feature list item", UF_MODL_ask_list_item(features, i, &f)) != 0)
            continue;
        feat &row = table[i];
        row.ftype = ask_feat_text(UF_MODL_ask_feat_type, f, "Failure to ask feature type");
        row.fname = ask_feat_text(UF_MODL_ask_feat_name, f, "Failure to ask feature name");
        row.ftype_id = get_feat_type_id(f, row.ftype.c_str(), row.fname.c_str());
        row.ug_tag = f;
        if (row.ftype_id == FEAT_UNSUPPORTED)
            progress_warning("<FEAT> - Warning - feature type (%s) not recognised\n", row.ftype.c_str());
        count_class(&c, row.ftype_id);
    }
    // Only the first instance of a pattern makes a history line, and a
    // mirror booleaned onto its body makes none for its boolean.
    for (int i = 0; i < n; i++) {
        const feat &row = table[i];
        if (row.ftype == "INSTANCE" && row.fname.compare(0, 11, "INSTANCE[0]") != 0) {
            c.oper--;
            c.noprocess++;
        } else if (row.ftype == "MIRROR") {
            if (has_meta_child(row.ug_tag)) {
                c.boolean--;
                c.noprocess++;
            } else {
                progress_warning("<FEAT> - Warning - Mirror feature (Tag %d) is not booleaned\n", (int)row.ug_tag);
            }
        }
    }
    c.prim = n - c.boolean - c.oper - c.unsupported - c.suppressed - c.noprocess;
    print_counts(c);
    int lines = c.oper + c.prim - 1;
    if (c.prim - c.boolean != 1) {
        *prim_ops = c.prim - c.boolean - 1;
        if (qxl_debug_set)
            progress_debug("<FEAT> - %d boolean operations performed at primary creation time\n", *prim_ops);
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> - No of lines in history table = %d\n", lines);
    return lines;
}

int count_history_lines(int n, const feat *table, int *prim_ops)
{
    class_counts c;
    for (int i = 0; i < n; i++) {
        count_class(&c, table[i].ftype_id);
        if (table[i].ftype_id != FEAT_OPER && table[i].ftype_id != FEAT_BOOL && table[i].ftype_id != FEAT_UNSUPPORTED &&
            table[i].ftype_id != FEAT_SUPPRESSED && table[i].ftype_id != FEAT_NOPROCESS)
            c.prim++;
    }
    print_counts(c);
    int lines = c.oper + c.prim - 1;
    *prim_ops = c.prim - c.boolean == 1 ? 0 : c.prim - c.boolean - 1;
    if (qxl_debug_set && *prim_ops != 0)
        progress_debug("<FEAT> - <INFO> - %d boolean operations performed at primary creation time\n", *prim_ops);
    if (qxl_debug_set)
        progress_debug("<FEAT> - No of lines in history table = %d\n", lines);
    return lines;
}

void print_feat_table(const feat *table, int n)
{
    for (int i = 0; i < n; i++) {
        const feat &r = table[i];
        progress_debug("<FEAT> - feat[%d].ftype = %s\n", i, r.ftype.c_str());
        progress_debug("<FEAT> - feat[%d].ftype_id = %d\n", i, r.ftype_id);
        progress_debug("<FEAT> - feat[%d].fname = %s\n", i, r.fname.c_str());
        progress_debug("<FEAT> - feat[%d].ug_tag = %d\n", i, (int)r.ug_tag);
        progress_debug("<FEAT> - feat[%d].gco_id = %d\n", i, r.gco_id);
        progress_debug("<FEAT> - feat[%d].work_id = %d\n", i, r.work_id);
        progress_debug("<FEAT> - feat[%d].num_parents = %d\n", i, r.num_parents);
        for (int j = 0; j < r.num_parents && j < (int)r.parent_tags.size(); j++)
            progress_debug(
                "<FEAT> - feat[%d].parent_tags[%d] = %d, Name = '%s'\n", i, j, (int)r.parent_tags[j],
                ask_feat_text(UF_MODL_ask_feat_name, r.parent_tags[j], "Failure to ask feature name").c_str());
        progress_debug("<FEAT> - feat[%d].num_childs = %d\n", i, r.num_childs);
        for (int j = 0; j < r.num_childs && j < (int)r.child_tags.size(); j++)
            progress_debug(
                "<FEAT> - feat[%d].child_tags[%d] = %d, Name = '%s'\n", i, j, (int)r.child_tags[j],
                ask_feat_text(UF_MODL_ask_feat_name, r.child_tags[j], "Failure to ask feature name").c_str());
        progress_debug("<FEAT> - feat[%d].hist_proc_no = %d\n", i, r.hist_proc_no);
        progress_debug("<FEAT> - feat[%d].target_ref = %d\n", i, r.target_ref);
        progress_debug("<FEAT> - feat[%d].tool_ref = %d\n", i, r.tool_ref);
        progress_debug("<FEAT> - feat[%d].ug_boolean = %d\n", i, r.ug_boolean);
        progress_debug("<FEAT> - feat[%d].suppressed = %d\n", i, r.suppressed);
        for (int j = 0; j < r.num_target_ref_feats && j < (int)r.target_ref_feats.size(); j++)
            progress_debug("<FEAT> - feat[%d].target_ref_feats[%d] = %d\n", i, j, r.target_ref_feats[j]);
        for (int j = 0; j < r.num_tool_ref_feats && j < (int)r.tool_ref_feats.size(); j++)
            progress_debug("<FEAT> - feat[%d].tool_ref_feats[%d] = %d\n", i, j, r.tool_ref_feats[j]);
    }
    progress_debug("\n");
}

int count_meta_features(const feat *table, int row, int limit, int n)
{
    if (row < 0 || row >= n)
        return 1;
    const feat &r = table[row];
    for (int i = 0; i < r.num_childs && i < (int)r.child_tags.size(); i++) {
        char *type = nullptr;
        if (check_uf_status("UF_MODL_ask_feat_type", UF_MODL_ask_feat_type(r.child_tags[i], &type)) != 0) {
            UF_free(type);
            return 1;
        }
        bool meta = type != nullptr && std::strcmp(type, "META") == 0;
        UF_free(type);
        if (!meta)
            continue;
        for (int j = 0; j < n; j++)
            if (table[j].ug_tag == r.child_tags[i])
                return j <= limit ? 0 : 1;
        return 1;
    }
    return 1;
}
