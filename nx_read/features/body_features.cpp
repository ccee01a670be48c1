// The features of a solid body for the pre-pass (body_features.h).
#include "nx_read/features/body_features.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int PARTIALLY_LOADED = 2;  // UF_PART_is_loaded

// The features of an occurrence's prototype body, its part loaded fully.
int prototype_features(tag_t body, uf_list_p_t *features)
{
    // Only an occurrence has a prototype to turn to; for any other body the first failure is
    // final.
    if (!UF_ASSEM_is_occurrence(body))
        return -1;
    tag_t proto = UF_ASSEM_ask_prototype_of_occ(body);
    tag_t part = NULL_TAG;
    char name[MAX_FSPEC_BUFSIZE] = "";
    UF_OBJ_ask_owning_part(proto, &part);
    UF_PART_ask_part_name(part, name);
    int loaded = UF_PART_is_loaded(name);
    if (qxl_debug_set) {
        tag_t display = UF_PART_ask_display_part();
        char display_name[MAX_FSPEC_BUFSIZE] = "";
        UF_PART_ask_part_name(display, display_name);
        progress_debug("<FEAT> - display part = %d\n", (int)display);
        progress_debug("<FEAT> - part_fspec of disp part = %s\n", display_name);
        progress_debug("<FEAT> - body_proto from 'UF_ASSEM_ask_prototype_of_occ' = %d\n", (int)proto);
        progress_debug("<FEAT> - part tag = %d\n", (int)part);
        progress_debug("<FEAT> - part_fspec of occurence = %s\n", name);
        progress_debug("<FEAT> - load status = %d\n", loaded);
    }
    // A partially loaded part may lack its feature data, so it is opened fully before the features
    // are asked for. A failed opening is only logged, and the feature enquiry below decides the
    // result.
    if (loaded == PARTIALLY_LOADED) {
        tag_t opened = NULL_TAG;
        UF_PART_load_status_t status;
        // Cleared first, because the status is released below whether or not the opening
        // succeeded.
        std::memset(&status, 0, sizeof status);
        check_uf_status("UF_PART_open_quiet", UF_PART_open_quiet(name, &opened, &status));
        UF_PART_free_load_status(&status);
    }
    return check_uf_status("Failure to get body feature list", UF_MODL_ask_body_feats(proto, features)) == 0 ? 0 : -1;
}

// Takes the features suppressed at read time out of the list and deletes
// them from the part in memory (never saved); the number taken out.
int drop_suppressed(uf_list_p_t *features, int count)
{
    uf_list_p_t gone = nullptr;
    if (UF_MODL_create_list(&gone) != 0)
        return 0;
    int found = 0;
    for (int i = 0; i < count; i++) {
        tag_t f = NULL_TAG;
        int suppressed = 0;
        // A feature whose tag or state cannot be had stays in the list and is treated as active.
        if (UF_MODL_ask_list_item(*features, i, &f) != 0 ||
            check_uf_status("Failure to ask suppress", UF_MODL_ask_suppress_feature(f, &suppressed)) != 0 ||
            suppressed != 1)
            continue;
        UF_MODL_put_list_item(gone, f);
        found++;
        if (qxl_debug_set) {
            std::string name = ask_feat_text(UF_MODL_ask_feat_name, f, "Failure to ask feature name");
            progress_debug("<FEAT> - Feature '%d' ('%s') suppressed at read time - deleting\n", (int)f, name.c_str());
        }
    }
    // Done in a second pass, because removing item i during the first would shift the following
    // items and the walk would skip one. The list is passed by address since its head can be the
    // item removed.
    for (int i = 0; i < found; i++) {
        tag_t f = NULL_TAG;
        if (UF_MODL_ask_list_item(gone, i, &f) == 0)
            UF_MODL_delete_list_item(features, f);
    }
    // The features are deleted only after their tags have left the body's list, so the caller
    // never meets a tag that no longer exists.
    if (found > 0)
        check_uf_status("Failure to delete suppressed features", UF_MODL_delete_feature(gone));
    UF_MODL_delete_list(&gone);
    return found;
}

// Wider than is_link in body_csg.cpp, as it includes EXTRACT_BODY. It only decides whether the
// body's node is marked, not whether the body can be rolled back.
bool is_link_type(const std::string &type)
{
    return type == "EXTRACT_BODY" || type == "PROMOTION" || type == "LINKED_BODY";
}

// A failed enquiry counts as having no children.
bool has_children(tag_t feature)
{
    int np = 0, nc = 0;
    tag_t *parents = nullptr, *children = nullptr;
    int status = UF_MODL_ask_feat_relatives(feature, &np, &parents, &nc, &children);
    UF_free(parents);
    UF_free(children);
    return status == 0 && nc > 0;
}

}  // namespace

// Sets *num_feat and *num_suppressed itself but only adds to the other counters, so the caller
// must have set those to a start value. On success the caller owns *feat_tags, which comes from
// malloc; when -1 is returned it is not written.
int get_body_feature_list_ug(Feature_process_list *node, int *num_feat, tag_t **feat_tags, int *num_prim, int *num_bool,
                             int *num_oper, int *num_unsupported, int *num_suppressed, int *num_noproc_ref)
{
    // The sign of the tag is a flag for link features, so the body is its absolute value, also
    // when the node was marked before.
    tag_t body = (tag_t)std::abs(node->tag);
    uf_list_p_t features = nullptr;
    // A body that gives no features directly, such as an occurrence in an assembly, is tried again
    // through its prototype.
    if (check_uf_status("Failure to get body feature list", UF_MODL_ask_body_feats(body, &features)) != 0 &&
        prototype_features(body, &features) != 0)
        return -1;
    if (check_uf_status("Failure to ask body feature count", UF_MODL_ask_list_count(features, num_feat)) != 0) {
        UF_MODL_delete_list(&features);
        return -1;
    }
    *num_suppressed = drop_suppressed(&features, *num_feat);
    // The dropped features are gone from list and part, so they are reported as if never there.
    // With 12 features of which 3 are suppressed, *num_feat becomes 9 and *num_suppressed 0.
    if (*num_suppressed > 0) {
        *num_feat -= *num_suppressed;
        *num_suppressed = 0;
    }
    // At least one element is allocated, so that an empty list does not look like a failed malloc.
    tag_t *tags = (tag_t *)std::malloc(sizeof(tag_t) * (*num_feat > 0 ? *num_feat : 1));
    if (tags == nullptr) {
        progress_error("<FEAT> - Error malloc'ing for feature tags\n");
        UF_MODL_delete_list(&features);
        return -1;
    }
    // The variable's mere presence turns the marking of link bodies off; its value is not looked
    // at.
    bool links = std::getenv("QXL_OFF_EXTRACT_BODY") == nullptr;
    int status = 0;
    for (int i = 0; i < *num_feat; i++) {
        tag_t f = NULL_TAG;
        UF_MODL_ask_list_item(features, i, &f);
        tags[i] = f;
        std::string type = ask_feat_text(UF_MODL_ask_feat_type, f, "Failure to ask feature type");
        char *name = nullptr;
        status = check_uf_status("Failure to ask feature name", UF_MODL_ask_feat_name(f, &name));
        // The negative tag is what part_has_link_bodies and find_node in body_csg.cpp read. It is
        // built from body, not from node->tag, so a second link feature does not turn the sign
        // back.
        if (links && is_link_type(type))
            node->tag = -(int)body;
        switch (get_feat_type_id(f, type.c_str(), name != nullptr ? name : "")) {
        case FEAT_UNSUPPORTED:
            (*num_unsupported)++;
            // Unsupported features with children are counted apart, since body_csg.cpp refuses a
            // body in which another feature uses one.
            if (has_children(f))
                (*num_noproc_ref)++;
            break;
        case FEAT_OPER:
            (*num_oper)++;
            break;
        case FEAT_BOOL:
            (*num_bool)++;
            break;
        // Both classes count as primitives here. Any class without a case of its own ends in
        // default and adds to no counter.
        case FEAT_PRIM:
        case FEAT_NOPROCESS:
            (*num_prim)++;
            break;
        default:
            break;
        }
        UF_free(name);
    }
    UF_MODL_delete_list(&features);
    *feat_tags = tags;
    return status;
}
