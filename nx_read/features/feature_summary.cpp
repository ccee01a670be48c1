// The feature processing summaries and mass properties (feature_summary.h).
#include "nx_read/features/feature_summary.h"

#include "frame/log/run_log.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"

#include <cstdlib>

namespace {

const char *const PRE_RULE = "+-----------------------------------------------------------------+\n";
const char *const PRE_SEPARATOR = "+---------+----------+-------+-------+-------+-----------+--------+\n";
const char *const POST_RULE = "+------------------------------------------------------------------+\n";
const char *const POST_SEPARATOR = "+---------+----------+-------+------+-------+-------+-------+------+\n";

void lines(std::initializer_list<const char *> texts)
{
    for (const char *t : texts)
        progress_read_ents("%s", t);
}

bool features_left(const Feature_process_list *n)
{
    return n->num_feat - n->num_suppressed - n->num_unsupported > 0;
}

void print_pre(const Feature_process_list *head)
{
    lines({"\n", "+--------------------------------+\n", "| Feature Pre Processing Summary |\n",
           "+--------------------------------+\n", "\n", PRE_RULE,
           "|         | No. of   |     Numbers of                    |Attempt |\n",
           "| Body Id | features | Prims | Bools | Opers | Noproc    | Action |\n", PRE_SEPARATOR});
    bool referenced = false, unsupported = false;
    int total_unsupported = 0;
    for (const Feature_process_list *n = head; n != nullptr; n = n->next) {
        int id = std::abs(n->tag);
        if (n->num_unsupported_related > 0)
            progress_read_ents("| %-7d | %-7d  | %-6d| %-6d| %-6d| %-3d (%-3d) |   PS   |\n", id, n->num_feat,
                               n->num_prim, n->num_bool, n->num_oper, n->num_unsupported, n->num_unsupported_related);
        else if (n->num_unsupported > 0)
            progress_read_ents("| %-7d | %-7d  | %-6d| %-6d| %-6d| %-3d       |   %s   |\n", id, n->num_feat,
                               n->num_prim, n->num_bool, n->num_oper, n->num_unsupported,
                               features_left(n) ? "FX" : "PS");
        else
            progress_read_ents("| %-7d | %-7d  | %-6d| %-6d| %-6d| %-3d       |   F    |\n", id, n->num_feat,
                               n->num_prim, n->num_bool, n->num_oper, n->num_unsupported);
        progress_read_ents("%s", n->next == nullptr ? PRE_RULE : PRE_SEPARATOR);
        referenced = referenced || n->num_unsupported_related > 0;
        unsupported = unsupported || n->num_unsupported > 0;
        total_unsupported += n->num_unsupported;
    }
    lines({"\n", "+--------------------------------+\n", "|    Action Attempt - KEY        |\n",
           "+--------------------------------+\n", "| F  -  Feature processing       |\n",
           "| FX -  Feature processing except|\n", "|        unsupported features    |\n",
           "| PS -  via Parasolid            |\n", "+--------------------------------+\n"});
    lines({"\n", "+-------------------------------------------------------------+\n",
           "| Prims       - Primitives (e.g. Cone, block, ...)            |\n",
           "| Bools       - Booleans   (e.g. Unite, Subtract, ...)        |\n",
           "| Opers       - Tool Operations (e.g. Chamfer, Hole, ...)     |\n",
           referenced ? "| Noproc(ref) - Not supported, (& referenced children) - Abort|\n"
                      : "| Noproc      - Not supported, not processed                  |\n",
           "+-------------------------------------------------------------+\n", "\n"});
    if (unsupported && !referenced) {
        screen_print("\n<FEAT> - Warning - %d features unsupported - not processed\n\n", total_unsupported);
        progress_read_ents("\n");
        progress_read_ents("<FEAT> - Warning - %d features unsupported - not processed\n", total_unsupported);
        progress_read_ents("\n");
    }
}

void print_post(const Feature_process_list *head)
{
    int bodies = 0, successes = 0;
    const Feature_process_list *last = nullptr;
    for (const Feature_process_list *n = head; n != nullptr; n = n->next)
        if (n->num_unsupported_related == 0) {
            bodies++;
            successes += n->feat_status == 0;
            last = n;
        }
    if (bodies == 0)
        return;
    lines({"\n", "+---------------------------------+\n", "| Feature Post Processing Summary |\n",
           "+---------------------------------+\n", "\n", "+-----------------------------+\n",
           "| No. of  |         |         |\n", "| Bodies  | Success | Failed  |\n",
           "+---------+---------+---------+\n"});
    progress_read_ents("| %-6d  | %-6d  | %-6d  |\n", bodies, successes, bodies - successes);
    lines({"+---------+----------+--------+\n", "\n", "\n", POST_RULE,
           "|         | No. of   | Processing   |    No. Features processed    |\n",
           "| Body Id | features |Attempt|Actual|Success|Failed |Partial|Noproc|\n", POST_SEPARATOR});
    for (const Feature_process_list *n = head; n != nullptr; n = n->next) {
        if (n->num_unsupported_related != 0)
            continue;
        const char *attempt = n->num_unsupported > 0 ? "FX" : "F ";
        int id = std::abs(n->tag);
        if (n->feat_status == 0 || n->feat_status == -1 || n->feat_status == -2)
            progress_read_ents("| %-7d | %-7d  |  %s   |  %s  | %-5d | %-5d | %-5d | %-4d |\n", id, n->num_feat,
                               attempt, attempt,
                               n->num_feat - n->num_failed - n->num_partial - n->num_suppressed - n->num_unsupported,
                               n->num_failed, n->num_partial, n->num_unsupported);
        else
            progress_read_ents("| %-7d | %-7d  |  %s   |  %s  | %s  | %s  | %s  | %s |\n", id, n->num_feat, attempt,
                               "PS", "-   ", "-   ", "-   ", "-   ");
        progress_read_ents("%s", n == last ? POST_RULE : POST_SEPARATOR);
    }
    progress_read_ents("\n");
}

}  // namespace

void print_feat_preprocess_summary(Feature_process_list *head, int post)
{
    if (post == 0)
        print_pre(head);
    else
        print_post(head);
}

int add_csg_mprops_attrs(tag_t body, int first, int end, gco_data *entries, Feature_process_list *head)
{
    const Feature_process_list *n = head;
    while (n != nullptr && std::abs(n->tag) != (int)body)
        n = n->next;
    if (n == nullptr)
        return 0;
    const double *m = n->body_mprops;
    if (qxl_debug_set) {
        progress_debug("<FEAT> - mprops for solid %d\n", (int)body);
        progress_debug("<FEAT> - vol = %f, area = %f\n", m[0], m[1]);
        progress_debug("<FEAT> - CofG = %f %f %f\n", m[2], m[3], m[4]);
    }
    int csg = -1;
    for (int i = first; i < end; i++)
        if (entries[i].header != nullptr && entries[i].header->entity_type == CSGSOL)
            csg = i;
    if (csg < 0) {
        progress_debug("<FEAT> - Error - No CSGSOL found in gco range (%d - %d)\n", first, end);
        progress_debug("<FEAT> -   No mass property attributes added\n");
        return 0;
    }
    add_double_arr_attribute(entries, csg, 80001, "MPROPS", 5, m);
    return 0;
}
