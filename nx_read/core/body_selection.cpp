// Promoted, linked and extracted bodies for the feature history road
// (body_selection.h).
#include "nx_read/core/body_selection.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_feat_enquiries.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_wave.h"

#include <cstring>

std::vector<promote_body> feature_promote_bodies;
std::vector<extract_body> feature_extract_bodies;

namespace {

parent_role_classifier_t role_classifier = nullptr;
const int PARENT_TOOL_BODY = 1;

// The body's features in NX's order with their types; false on an NX
// failure (reported).
bool ask_features(tag_t body, std::vector<tag_t> *tags, std::vector<std::string> *types, const char *list_text,
                  const char *count_text)
{
    uf_list_p_t list = nullptr;
    if (check_uf_status(list_text, UF_MODL_ask_body_feats(body, &list)) != 0)
        return false;
    int n = 0;
    bool ok = check_uf_status(count_text, UF_MODL_ask_list_count(list, &n)) == 0;
    for (int i = 0; ok && i < n; i++) {
        tag_t f = NULL_TAG;
        char *type = nullptr;
        ok = UF_MODL_ask_list_item(list, i, &f) == 0 &&
             check_uf_status("calling UF_MODL_ask_feat_type", UF_MODL_ask_feat_type(f, &type)) == 0;
        if (ok) {
            tags->push_back(f);
            types->push_back(type != nullptr ? type : "");
        }
        UF_free(type);
    }
    UF_MODL_delete_list(&list);
    return ok;
}

// The first reference of the feature whose role is a tool body, or
// NULL_TAG; false when NX cannot give the references.
bool tool_body_of(tag_t feature, tag_t *tool)
{
    *tool = NULL_TAG;
    tag_t *parents = nullptr;
    char **roles = nullptr;
    int n = 0;
    if (check_uf_status("Failure to ask references_of_features",
                        UF_MODL_ask_references_of_features(&feature, 1, &parents, &roles, &n)) != 0)
        return false;
    if (qxl_debug_set)
        progress_debug("<FEAT> -   num_ref_parents = %d\n", n);
    for (int k = 0; k < n && *tool == NULL_TAG; k++)
        if (role_classifier != nullptr && roles != nullptr && roles[k] != nullptr &&
            role_classifier(roles[k]) == PARENT_TOOL_BODY)
            *tool = parents[k];
    UF_free(parents);
    UF_free_string_array(n, roles);
    return true;
}

promote_body *find_promote_node(tag_t body)
{
    for (promote_body &p : feature_promote_bodies)
        if (p.body_tag == body)
            return &p;
    return nullptr;
}

void print_promote_body_info(void)
{
    for (const promote_body &p : feature_promote_bodies) {
        progress_debug("<FEAT> - promoted/linked body %d, parent %d, suppress_flag %d, %d features\n", (int)p.body_tag,
                       (int)p.parent_body_tag, p.suppress_flag, (int)p.feat_tags.size());
        for (size_t i = 0; i < p.feat_tags.size(); i++)
            progress_debug("<FEAT> -     feat %d, tag %d, type '%s', suppressed %d\n", (int)i, (int)p.feat_tags[i],
                           p.feat_types[i].c_str(), p.suppressed[i]);
    }
}

// A new node of the body: every feature listed, the parent taken from the
// tool body of its copying features (`checked` PROMOTION and LINKED_BODY,
// or LINKED_BODY alone), the active ones suppressed in one call. 0, or -1
// (the node keeps what was examined, nothing suppressed).
int list_and_suppress(tag_t body, bool promotions_checked, tag_t link_source)
{
    feature_promote_bodies.emplace_back();
    promote_body &p = feature_promote_bodies.back();
    p.body_tag = body;
    std::vector<tag_t> tags;
    std::vector<std::string> types;
    if (!ask_features(body, &tags, &types, "calling UF_MODL_ask_body_feats", "calling UF_MODL_ask_list_count"))
        return -1;
    p.feat_tags.assign(tags.size(), NULL_TAG);
    p.feat_types.assign(tags.size(), "");
    p.suppressed.assign(tags.size(), 0);
    uf_list_p_t list = nullptr;
    if (check_uf_status("calling UF_MODL_create_list", UF_MODL_create_list(&list)) != 0)
        return -1;
    int listed = 0;
    for (size_t i = 0; i < tags.size(); i++) {
        p.feat_tags[i] = tags[i];
        p.feat_types[i] = types[i];
        bool copy = types[i] == "LINKED_BODY" || (promotions_checked && types[i] == "PROMOTION");
        if (copy) {
            tag_t tool = NULL_TAG;
            if (!tool_body_of(tags[i], &tool)) {
                UF_MODL_delete_list(&list);
                return -1;
            }
            // A WAVE link names its source itself: a link without a tool
            // body reference is still read, its source as the parent.
            if (tool == NULL_TAG && link_source == NULL_TAG) {
                progress_debug("<FEAT> - Error - Can't find tool body for solid '%d'\n", (int)body);
                UF_MODL_delete_list(&list);
                return -1;
            }
            if (tool == NULL_TAG)
                progress_debug("<FEAT> - Warning - no tool body reference for solid '%d' - link source %d taken\n",
                               (int)body, (int)link_source);
            p.parent_body_tag = link_source != NULL_TAG ? link_source : tool;
        }
        int state = 0;
        UF_MODL_ask_suppress_feature(tags[i], &state);
        progress_debug("<FEAT> - feat %d, type '%s', suppress ind=%d\n", (int)i, types[i].c_str(), state);
        if (state) {
            p.suppressed[i] = 2;
        } else {
            UF_MODL_put_list_item(list, tags[i]);
            listed++;
        }
    }
    if (listed > 0 && check_uf_status("calling UF_MODL_suppress_feature", suppress_feature_list(list)) == 0) {
        for (int j = 0; j < listed; j++) {
            tag_t item = NULL_TAG;
            UF_MODL_ask_list_item(list, j, &item);
            size_t k = (size_t)j;
            while (k < p.feat_tags.size() && p.feat_tags[k] != item)
                k++;
            if (k == p.feat_tags.size())
                continue;
            int state = 0;
            UF_MODL_ask_suppress_feature(item, &state);
            if (state && p.suppressed[k] == 0)
                p.suppressed[k] = 1;
            else if (!state)
                p.suppressed[k] = 0;
        }
        p.suppress_flag = 1;
        if (link_source != NULL_TAG) {
            progress_debug("<FEAT> - BODY tag %d contains the following features: \n", (int)body);
            for (size_t k = 0; k < p.feat_tags.size(); k++)
                if (p.suppressed[k] == 1)
                    progress_continue("\t\t<FEAT> - feat %d, feat_tag %d, type '%s', suppressed status =%d\n", (int)k,
                                      (int)p.feat_tags[k], p.feat_types[k].c_str(), p.suppressed[k]);
        }
    }
    UF_MODL_delete_list(&list);
    if (qxl_debug_set)
        print_promote_body_info();
    return 0;
}

}  // namespace

void print_extract_body_info(void)
{
    for (const extract_body &e : feature_extract_bodies)
        progress_debug("<FEAT> - EXTRACT_BODY %d '%s' of body %d, parent %d, detail %d, ditto %d\n", (int)e.extract_tag,
                       e.extract_name.c_str(), (int)e.body_id, e.parent_body_id, e.detail_id, e.ditto_id);
}

void clear_body_selection_lists(void)
{
    feature_promote_bodies.clear();
    feature_extract_bodies.clear();
}

void set_parent_role_classifier(parent_role_classifier_t classify)
{
    role_classifier = classify;
}

int check_promote_body_ug(tag_t prototype, tag_t body)
{
    if (UF_OBJ_ask_status(body) != UF_OBJ_ALIVE)
        return -1;
    if (qxl_debug_set)
        progress_debug("<FEAT> - PROMOTE body check - occ_tag '%d', sol_tag '%d'\n", (int)prototype, (int)body);
    std::vector<tag_t> tags;
    std::vector<std::string> types;
    if (!ask_features(body, &tags, &types, "calling UF_MODL_ask_body_feats", "calling UF_MODL_ask_list_count"))
        return -1;
    tag_t copy = NULL_TAG;
    for (size_t i = 0; i < tags.size() && copy == NULL_TAG; i++)
        if (types[i] == "LINKED_BODY") {
            copy = tags[i];
            progress_debug("<FEAT> - linked solid '%d has LINKED_BODY tag %d\n", (int)prototype, (int)copy);
        }
    int promotion = 0;
    if (copy == NULL_TAG) {
        promotion = UF_OBJ_is_object_a_promotion(prototype) ? 1 : 0;
        if (promotion &&
            check_uf_status("UF_MODL_ask_prom_feat_of_solid", UF_MODL_ask_prom_feat_of_solid(prototype, &copy)) == 0)
            progress_debug("<FEAT> - promoted solid '%d has PROMOTION tag %d\n", (int)prototype, (int)copy);
    }
    if (translator_options.smart_solids && copy != NULL_TAG) {
        tag_t feat_body = NULL_TAG;
        if (check_uf_status("UF_MODL_ask_feat_body", UF_MODL_ask_feat_body(copy, &feat_body)) != 0)
            return -1;
        progress_debug("<FEAT> - feat_body is %d\n", (int)feat_body);
        if (find_promote_node(body) != nullptr)
            return 1;
        if (list_and_suppress(body, true, NULL_TAG) != 0)
            return -1;
    } else if (promotion == 0 && qxl_debug_set) {
        progress_debug("<FEAT> - solid '%d' is not a promotion\n", (int)prototype);
    }
    return promotion;
}

int check_extract_body_ug(tag_t prototype, tag_t body)
{
    if (qxl_debug_set)
        progress_debug("<FEAT> - EXTRACT_BODY check - occ_tag '%d', sol_tag '%d'\n", (int)prototype, (int)body);
    int body_type = 0;
    if (check_uf_status("UF_MODL_ask_body_type", UF_MODL_ask_body_type(prototype, &body_type)) != 0 &&
        UF_OBJ_ask_status(prototype) != UF_OBJ_ALIVE) {
        progress_debug("<FEAT> - Body tag %d is not alive\n", (int)prototype);
        return -1;
    }
    std::vector<tag_t> tags;
    std::vector<std::string> types;
    ask_features(prototype, &tags, &types, "Failure to get body feature list", "Failure to ask body feature count");
    std::vector<tag_t> extracts;
    for (size_t i = 0; i < tags.size(); i++)
        if (types[i] == "EXTRACT_BODY")
            extracts.push_back(tags[i]);
    int n = (int)extracts.size();
    if (n <= 0)
        return 0;
    if (qxl_debug_set)
        progress_debug("<FEAT> - %d EXTRACT_BODY types in sol %d\n", n, (int)prototype);
    if (n > 1)
        progress_debug("<FEAT> - INFO -- %d EXTRACT_BODY types in sol %d\n", n, (int)body);
    if (translator_options.smart_solids) {
        for (tag_t e : extracts) {
            bool listed = false;
            for (const extract_body &x : feature_extract_bodies)
                listed = listed || (x.body_id == prototype && x.extract_tag == e);
            // An earlier occurrence of the same prototype listed this one
            // and every later one.
            if (listed)
                break;
            extract_body x;
            x.extract_tag = e;
            char *name = nullptr;
            if (check_uf_status("UF_MODL_ask_feat_name for extract_body", UF_MODL_ask_feat_name(e, &name)) == 0 &&
                name != nullptr)
                x.extract_name = name;
            UF_free(name);
            x.body_id = prototype;
            tag_t tool = NULL_TAG;
            if (tool_body_of(e, &tool) && tool != NULL_TAG)
                x.parent_body_id = -(int)tool;
            feature_extract_bodies.push_back(x);
        }
    }
    if (qxl_debug_set)
        print_extract_body_info();
    return 0;
}

int check_link_body_ug(tag_t prototype, tag_t body)
{
    if (UF_OBJ_ask_status(body) != UF_OBJ_ALIVE)
        return -1;
    if (qxl_debug_set)
        progress_debug("<FEAT> - LINK_BODY check - occ_tag '%d', sol_tag '%d'\n", (int)prototype, (int)body);
    int body_type = 0;
    if (check_uf_status("UF_MODL_ask_body_type", UF_MODL_ask_body_type(body, &body_type)) != 0)
        return -1;
    std::vector<tag_t> tags;
    std::vector<std::string> types;
    ask_features(body, &tags, &types, "Failure to get body feature list", "Failure to ask body feature count");
    std::vector<tag_t> links;
    for (size_t i = 0; i < tags.size(); i++)
        if (types[i] == "LINKED_BODY")
            links.push_back(tags[i]);
    int n = (int)links.size();
    if (n < 1)
        return 0;
    if (qxl_debug_set)
        progress_debug("<FEAT> - %d LINKED_BODY types in sol %d\n", n, (int)body);
    if (n > 1)
        progress_debug("<FEAT> - Warning -- contact Quillon -- %d LINKED_BODY types in sol %d\n", n, (int)body);
    for (tag_t f : links) {
        tag_t source = NULL_TAG;
        int status = check_uf_status("UF_WAVE_ask_link_source", UF_WAVE_ask_link_source(f, true, &source));
        logical broken = false;
        UF_WAVE_is_link_broken(f, &broken);
        if (broken && qxl_debug_set)
            progress_debug("<FEAT> - Warning BROKEN - - - LINK to LINKED_BODY tag %d\n", (int)f);
        if (status != 0)
            return 0;
        if (qxl_debug_set)
            progress_debug("<FEAT> - link body src tag = %d for body %d\n", (int)source, (int)f);
        if (translator_options.smart_solids && find_promote_node(body) == nullptr &&
            list_and_suppress(body, false, source) != 0)
            return -1;
    }
    return n;
}

int ask_component_of_body_occ(tag_t body, tag_t *component)
{
    progress_info("INFO : Body tag %d ", (int)body);
    if (!UF_ASSEM_is_occurrence(body)) {
        progress_continue("\n");
        return 0;
    }
    tag_t prototype = UF_ASSEM_ask_prototype_of_occ(body);
    tag_t owner = UF_ASSEM_ask_part_occurrence(body);
    int type = 0, subtype = 0;
    if (owner != NULL_TAG)
        UF_OBJ_ask_type_and_subtype(owner, &type, &subtype);
    tag_t instance = type == 63 && subtype == 1 ? UF_ASSEM_ask_inst_of_part_occ(owner) : NULL_TAG;
    progress_continue("     : is a Body Occurrence (occ Tag = %d) - component tag %d (%d %d), inst_tag = %d\n",
                      (int)prototype, (int)owner, type, subtype, (int)instance);
    *component = owner;
    return 0;
}

int unsuppress_promoted_parent_feats(tag_t parent)
{
    int total = 0;
    for (promote_body &p : feature_promote_bodies) {
        if (p.parent_body_tag != parent || !p.suppress_flag)
            continue;
        uf_list_p_t list = nullptr;
        UF_MODL_create_list(&list);
        int listed = 0;
        for (size_t k = 0; k < p.feat_tags.size(); k++)
            if (p.suppressed[k] == 1) {
                UF_MODL_put_list_item(list, p.feat_tags[k]);
                listed++;
            }
        if (listed == 0 || check_uf_status("UF_MODL_unsuppress_feature", UF_MODL_unsuppress_feature(list)) == 0) {
            for (int &s : p.suppressed)
                if (s == 1)
                    s = 0;
            p.suppress_flag = 0;
            total += listed;
        }
        UF_MODL_delete_list(&list);
    }
    return total;
}
