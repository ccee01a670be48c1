// The reader pass over one body's history (body_history.h).
#include "nx_read/features/body_history.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/store/store.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_dispatch.h"
#include "nx_read/features/feature_listing.h"
#include "nx_read/features/feature_rollback.h"
#include "nx_read/features/feature_table.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx/uf_modl.h"
#include "platform/nx/uf_modl_feat.h"
#include "platform/nx/uf_modl_history.h"

#include <string>
#include <vector>

namespace {

bool is_link(const feat &r)
{
    return r.ftype == "PROMOTION" || r.ftype == "LINKED_BODY";
}

void ask_booleans(std::vector<feat> &table)
{
    for (feat &r : table) {
        UF_FEATURE_SIGN sign = UF_NULLSIGN;
        std::string context = "Failure enquiring boolean status of feat " + std::to_string((int)r.ug_tag);
        if (check_uf_status(context.c_str(), UF_MODL_ask_feature_boolean(r.ug_tag, &sign)) == 0)
            r.ug_boolean = (int)sign;
    }
}

// The body as its first feature left it: every later feature suppressed,
// in one call, else one by one from the last.
void roll_back(std::vector<feat> &table)
{
    int n = (int)table.size();
    if (n < 2)
        return;
    for (const feat &r : table)
        if (is_link(r))
            return;
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    for (int i = n - 1; i >= 1; i--)
        if (!table[i].suppressed) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - suppressing feature tag id %d (%s)\n", (int)table[i].ug_tag,
                               table[i].fname.c_str());
            UF_MODL_put_list_item(list, table[i].ug_tag);
            table[i].suppressed = 1;
        }
    int status = check_uf_status("Failure to suppress feature list", suppress_feature_list(list));
    UF_MODL_delete_list(&list);
    if (status != 0) {
        if (qxl_debug_set)
            progress_debug("<FEAT> - ERROR suppressing features\n");
        for (int i = n - 1; i >= 1; i--) {
            UF_MODL_create_list(&list);
            UF_MODL_put_list_item(list, table[i].ug_tag);
            progress_debug("<FEAT> - Individual suppressing feature tag %d (%s) ", (int)table[i].ug_tag,
                           table[i].fname.c_str());
            int one = check_uf_status("Failure to suppress feature list", suppress_feature_list(list));
            progress_continue(one == 0 ? "OK\n" : "failed\n");
            UF_MODL_delete_list(&list);
        }
    }
    for (int i = n - 1; i >= 0; i--) {
        int now = ask_feat_suppressed(table[i].ug_tag, "Failure enquiring if feature suppressed");
        if (qxl_debug_set)
            progress_debug("<FEAT> - feat[%d] tag %d suppress flag = %d, suppress = %d\n", i, (int)table[i].ug_tag,
                           table[i].suppressed, now);
        if (table[i].suppressed && !now)
            table[i].suppressed = 0;
    }
}

// Every feature of the body unsuppressed again.
void restore(std::vector<feat> &table)
{
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    int listed = 0;
    for (feat &r : table)
        if (ask_feat_suppressed(r.ug_tag, "UF_MODL_ask_suppress_feature")) {
            UF_MODL_put_list_item(list, r.ug_tag);
            r.suppressed = 0;
            listed++;
        }
    if (listed > 0)
        check_uf_status("Failure trying to reset feature suppress status", UF_MODL_unsuppress_feature(list));
    UF_MODL_delete_list(&list);
}

}  // namespace

int read_body_feature_history(Feature_process_list *node, tag_t body, int layer, int colour, gco_block *store)
{
    uf_list_p_t features = nullptr;
    if (check_uf_status("Failure to get body feature list", UF_MODL_ask_body_feats(body, &features)) != 0)
        return -99;
    int n = 0;
    UF_MODL_ask_list_count(features, &n);
    std::vector<feat> table((size_t)n);
    init_feat_table(table.data(), n);
    int prim_ops = 0;
    int lhis = load_feat_table(n, table.data(), features, &prim_ops);
    int status = -99;
    if (lhis >= 0) {
        ask_booleans(table);
        roll_back(table);
        std::vector<int> oper_codes((size_t)n, 0);
        int processed = 0, ps_status = 0;
        int next = store->num_ents;
        status = RD_feature_list_UG(body, features, n, table.data(), colour, layer, &lhis, &ps_status, node, prim_ops,
                                    &processed, oper_codes.data(), store, &next);
        restore(table);
        if (feature_table_listing() != nullptr)
            list_feature_table(feature_table_listing(), body, table.data(), n, status, lhis, oper_codes.data(),
                               prim_ops);
        if (status != -99)
            progress_read_ents("<FEAT> - body %d: its CSG history is not built yet - read via Parasolid\n", (int)body);
        status = -99;
    }
    UF_MODL_delete_list(&features);
    return status;
}
