// The feature pre-pass of solid bodies (feature_prepass.h).
#include "nx_read/core/feature_prepass.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "nx_read/core/body_steps.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx/uf_modl.h"
#include "platform/nx/uf_obj.h"

#include <cstdlib>
#include <new>
#include <string>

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

void set_body_history_reader(body_history_reader_t reader) { history_reader = reader; }

int RD_body_features_UG(Feature_process_list *head, tag_t body, int layer, int colour, gco_block *store)
{
    Feature_process_list *n = head;
    while (n != nullptr && std::abs(n->tag) != (int)body)
        n = n->next;
    if (n == nullptr)
        return -99;
    if (n->num_unsupported_related > 0 || n->num_feat - n->num_unsupported - n->num_suppressed <= 0 ||
        history_reader == nullptr) {
        n->feat_status = -99;
        return -99;
    }
    int status = history_reader(n, body, layer, colour, store);
    n->feat_status = status == -99 ? -99 : n->num_failed > 0 ? -2 : n->num_partial > 0 ? -1 : 0;
    return status == -99 ? -99 : 0;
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

int preprocess_solid_features_ug(gco_block *store, const tag_t *list, int listed, Feature_process_list **head)
{
    translator_option_state *o = &translator_options;
    int bodies = 0;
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
        if (n->tag < 0)
            progress_read_ents("<FEAT>   INFO >>> Body %d contains EXTRACT_BODY() features\n", -n->tag);
        if (qxl_debug_set)
            trace_tags(n);
        if (n->num_unsupported > 0)
            o->read_status = 1;
    }
    if (bodies > 0 && summary_printer != nullptr)
        summary_printer(*head, 0);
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
