// The feature pre-pass of solid bodies (feature_prepass.h).
#include "nx_read/core/feature_prepass.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/reports/csg_reports.h"
#include "gco/store/feature_audit_file.h"
#include "gco/store/store.h"
#include "nx_read/core/body_status.h"
#include "nx_read/core/body_steps.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

body_feature_lister_t feature_lister = nullptr;
feature_summary_printer_t summary_printer = nullptr;
body_history_reader_t history_reader = nullptr;

const int SOLID_BODY = 5601;  // UF_MODL_ask_body_type: a solid

void trace_node(const Feature_process_list *n)
{
    progress_debug("<FEAT> - RD_preprocess_features_UG returns - \n");
    progress_debug("<FEAT>   num_feat = %d, num_prim = %d, num_bool = %d, num_oper = %d\n", n->num_feat, n->num_prim,
                   n->num_bool, n->num_oper);
    progress_debug("<FEAT>   num_unsupported = %d, num_suppressed = %d\n", n->num_unsupported, n->num_suppressed);
}

void trace_tags(const Feature_process_list *n)
{
    progress_debug("<FEAT>   Feature tags for body %d :\n", std::abs(n->tag));
    std::string line = "<FEAT>       ";
    for (int i = 0; i < n->num_feat && n->feat_tags != nullptr; i++) {
        line += std::to_string((int)n->feat_tags[i]) + " ";
        if ((i + 1) % 10 == 0) {
            progress_debug("%s\n", line.c_str());
            line = "<FEAT>       ";
        }
    }
    progress_debug("%s\n", line.c_str());
}

}  // namespace

void set_feature_history_services(body_feature_lister_t lister, feature_summary_printer_t printer)
{
    feature_lister = lister;
    summary_printer = printer;
}

void set_body_history_reader(body_history_reader_t reader)
{
    history_reader = reader;
}

namespace {

Feature_process_list *find_process_node(Feature_process_list *head, tag_t body)
{
    Feature_process_list *n = head;
    while (n != nullptr && std::abs(n->tag) != std::abs((int)body))
        n = n->next;
    return n;
}

}  // namespace

int ask_feature_processing_ug(tag_t body, Feature_process_list *head)
{
    Feature_process_list *n = find_process_node(head, body);
    if (n == nullptr)
        return -1;
    if (n->num_unsupported_related > 0)
        return 0;
    if (n->num_unsupported < 0)
        return -1;
    return n->num_feat - n->num_unsupported - n->num_suppressed >= 1 ? 1 : 0;
}

void mark_feature_processing_failed(tag_t body, Feature_process_list *head)
{
    Feature_process_list *n = find_process_node(head, body);
    if (n != nullptr)
        n->feat_status = -99;
}

void set_feature_processing_result(tag_t body, int *status, Feature_process_list *head)
{
    Feature_process_list *n = find_process_node(head, body);
    if (n == nullptr)
        return;
    n->feat_status = n->num_failed != 0 ? -2 : n->num_partial != 0 ? -1 : 0;
    *status = n->feat_status;
}

int RD_body_features_UG(Feature_process_list *head, tag_t body, int layer, int colour, gco_block *store, int *csg_id)
{
    Feature_process_list *n = find_process_node(head, body);
    if (n == nullptr || history_reader == nullptr)
        return -99;
    int body_type = 0;
    // A body NX no longer answers (a copy whose first feature is held
    // suppressed, say) comes back once its suppressed features are.
    if (UF_MODL_ask_body_type(body, &body_type) != 0 && UF_OBJ_ask_status(body) != UF_OBJ_ALIVE &&
        check_body_status_ug(body, head, &body_type) != UF_OBJ_ALIVE) {
        progress_debug("<FEAT> - FATAL error - Body %d invalid and can not be recovered\n", (int)body);
        return -99;
    }
    if (body_type != SOLID_BODY)
        return -99;
    if (qxl_debug_set)
        progress_debug("<FEAT> - %d Features in body %d :-\n", n->num_feat, (int)body);
    const std::time_t started = std::time(nullptr);
    int result = history_reader(n, body, layer, colour, store, head, csg_id) == -99 ? -99 : 0;
    // The body's line of the feature audit file (when one is kept).
    if (feature_audit_stream() != nullptr) {
        const int successes = n->num_feat - n->num_failed - n->num_partial - n->num_suppressed - n->num_unsupported;
        write_body_record(result == -99 ? 1 : 0, input_part_path.c_str(), (int)body,
                          (long)(std::time(nullptr) - started), n->num_feat, successes, n->num_failed + n->num_partial,
                          n->num_unsupported, n->num_unsupported_related);
    }
    return result;
}

void print_feature_post_summary(Feature_process_list *head)
{
    if (head != nullptr && summary_printer != nullptr)
        summary_printer(head, 1);
}

int RD_preprocess_features_UG(Feature_process_list *n)
{
    if (feature_lister == nullptr) {
        progress_error("<FEAT> - Error - no feature history reader - body %d is read without its features\n",
                       std::abs(n->tag));
        return -1;
    }
    return feature_lister(n, &n->num_feat, &n->feat_tags, &n->num_prim, &n->num_bool, &n->num_oper, &n->num_unsupported,
                          &n->num_suppressed, &n->num_unsupported_related);
}

int preprocess_solid_features_ug(gco_block *store, tag_t *list, int listed, Feature_process_list **head)
{
    translator_option_state *o = &translator_options;
    int bodies = 0, links = 0;
    std::vector<int> solids;  // positions in the list, negated for a body with link features
    for (int i = 0; i < listed; i++) {
        int type = 0, subtype = 0, layer = 0, required = 0, colour = 0, font = 0, width = 0;
        get_ug_display_info(list[i], &type, &subtype, &layer, &required, &colour, &font, &width);
        int body_type = 0;
        if (type != UF_solid_type || UF_MODL_ask_body_type(list[i], &body_type) != 0 || body_type != SOLID_BODY ||
            check_solid_required_ug(list[i], store->gco_data, store->num_ents) != 0)
            continue;
        Feature_process_list *n = new (std::nothrow) Feature_process_list;
        if (n == nullptr) {
            progress_error("Error - unable to malloc Feature_process_list\n");
            return -1;
        }
        n->tag = (int)list[i];
        if (o->mprops == 11295)
            set_wcs_absolute_ug(list[i], NULL_TAG, nullptr, nullptr, n->body_mprops);
        n->next = *head;
        *head = n;
        bodies++;
        RD_preprocess_features_UG(n);
        if (qxl_debug_set)
            trace_node(n);
        solids.push_back(i);
        if (n->tag < 0) {
            progress_read_ents("<FEAT>   INFO >>> Body %d contains EXTRACT_BODY() features\n", -n->tag);
            solids.back() = -i - 1;
            links++;
        }
        if (qxl_debug_set)
            trace_tags(n);
        if (n->num_unsupported > 0)
            o->read_status = 1;
    }
    if (bodies > 0 && summary_printer != nullptr)
        summary_printer(*head, 0);
    // A body with link features is read before the body listed ahead of
    // it: a parent comes before its copies in NX's list, and the link's
    // parent detail is to be made before the parent's own pass.
    if (links > 0 && bodies > 1)
        for (size_t k = 1; k < solids.size(); k++)
            if (solids[k] < 0) {
                const int at = -solids[k] - 1, before = solids[k - 1] < 0 ? -solids[k - 1] - 1 : solids[k - 1];
                std::swap(list[at], list[before]);
            }
    return bodies;
}

void free_feature_process_list(Feature_process_list **head)
{
    while (*head != nullptr) {
        Feature_process_list *n = *head;
        *head = n->next;
        std::free(n->feat_tags);
        delete n;
    }
}
