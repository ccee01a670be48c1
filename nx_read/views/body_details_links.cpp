// The body road of a part holding link bodies (body_details.h): the
// parents of a body's link features become details first, then the body
// itself; a parent whose history a link copied starts from the link.
#include "nx_read/views/body_details.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/body_selection.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_types.h"
#include "nx_read/views/link_features.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdlib>
#include <string>

namespace {

extract_body *record_of_link(tag_t link)
{
    for (extract_body &x : feature_extract_bodies)
        if (x.extract_tag == link)
            return &x;
    return nullptr;
}

// The file of the part holding the body (the part read when NX cannot
// tell): the detail of a parent is named after its own part.
std::string part_file_of(tag_t body)
{
    tag_t part = NULL_TAG;
    char name[MAX_FSPEC_BUFSIZE] = "";
    if (UF_OBJ_ask_owning_part(body, &part) != 0 || part == NULL_TAG || UF_PART_ask_part_name(part, name) != 0 ||
        name[0] == '\0')
        return input_part_path;
    return name;
}

void trace_list(const char *what, uf_list_p_t list)
{
    if (!qxl_debug_set)
        return;
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    progress_debug("<FEAT> - No of %s = %d\n", what, n);
    progress_debug("<FEAT> - Tags : ");
    for (int i = 0; i < n; i++) {
        tag_t t = NULL_TAG;
        UF_MODL_ask_list_item(list, i, &t);
        progress_continue(" %d", (int)t);
    }
    progress_continue("\n");
}

// The EXTRACT_BODY features of the body still suppressed are brought back.
void unsuppress_extracts(uf_list_p_t extracts)
{
    int n = 0;
    UF_MODL_ask_list_count(extracts, &n);
    uf_list_p_t back = nullptr;
    UF_MODL_create_list(&back);
    int listed = 0;
    for (int i = 0; i < n; i++) {
        tag_t f = NULL_TAG;
        int state = 0;
        UF_MODL_ask_list_item(extracts, i, &f);
        UF_MODL_ask_suppress_feature(f, &state);
        if (qxl_debug_set)
            progress_debug("<FEAT> - EXTRACT_BODY tag %d is suppress status = %d\n", (int)f, state);
        if (state) {
            UF_MODL_put_list_item(back, f);
            listed++;
        }
    }
    if (listed > 0)
        check_uf_status("unsuppressing EXTRACT_BODY features", UF_MODL_unsuppress_feature(back));
    UF_MODL_delete_list(&back);
}

// Each link feature of the body in turn: its parent's features up to the
// link made into the parent's detail. The last record taken into *last;
// 0, or -99 (a link without its record).
int make_parent_details(tag_t body, int nfeat, uf_list_p_t features, int links, int layer, int colour, gco_block *store,
                        int *ngco, Feature_process_list *head, int *csg_id, tag_t *csg_body, extract_body **last)
{
    int pos = 0, status = 0;
    for (int i = 0; i < links; i++) {
        uf_list_p_t copied = nullptr;
        if (check_uf_status("UF_MODL_create_list", UF_MODL_create_list(&copied)) != 0)
            break;
        tag_t parent = NULL_TAG, link = NULL_TAG;
        int found = get_next_extract_body(body, &parent, nfeat, &link, copied, &pos, features);
        if (found != 0) {
            progress_debug("<FEAT> - error processing get_next_extract_body (%d)\n", i);
            UF_MODL_delete_list(&copied);
            break;
        }
        if (link == NULL_TAG) {
            UF_MODL_delete_list(&copied);
            break;
        }
        std::string type = ask_feat_text(UF_MODL_ask_feat_type, link, "calling UF_MODL_ask_feat_type");
        if (type == "PROMOTION" || type == "LINKED_BODY") {
            if (UF_ASSEM_is_occurrence(body))
                *csg_body = UF_ASSEM_ask_prototype_of_occ(body);
            else if (qxl_debug_set)
                progress_debug("<FEAT> - body tag '%d' is not an occurrence\n", (int)body);
        }
        trace_list("features in extract_feature_list", copied);
        extract_body *record = record_of_link(link);
        if (record == nullptr) {
            progress_debug("<FEAT> - Error - NULL extract tag\n");
            UF_MODL_delete_list(&copied);
            return -99;
        }
        // A link resolved before names its parent in its record.
        if (parent == NULL_TAG && record->parent_body_id > 0)
            parent = (tag_t)record->parent_body_id;
        if (qxl_debug_set) {
            progress_debug("<FEAT> - calling process_extract_body_into_detail for body %d\n", (int)parent);
            print_extract_body_info(record);
        }
        *last = record;
        const std::string part = part_file_of(parent);
        status = process_extract_body_into_detail(body, parent, record, store, ngco, layer, colour, copied, head,
                                                  csg_id, part.c_str());
        UF_MODL_delete_list(&copied);
        if (status == -99)
            return -99;
    }
    return 0;
}

}  // namespace

int read_link_body_history(tag_t body, uf_list_p_t *features, int layer, int colour, gco_block *store, int *ngco,
                           Feature_process_list *head, int *csg_id)
{
    int nfeat = 0;
    UF_MODL_ask_list_count(*features, &nfeat);
    uf_list_p_t extracts = nullptr;
    const int links = count_link_feats_ug(*features, nfeat, &extracts);
    if (qxl_debug_set) {
        progress_debug("<FEAT> - No of EXTRACT_BODY features = %d\n", links);
        if (extracts != nullptr)
            trace_list("EXTRACT_BODY features in extract_body_list", extracts);
    }
    // A PROMOTION of a body of the same part follows its parent as an
    // EXTRACT_BODY does: it is held out of the model while the parent is
    // rolled through its history too.
    for (int i = 0; i < nfeat && links > 0; i++) {
        tag_t f = NULL_TAG;
        UF_MODL_ask_list_item(*features, i, &f);
        if (ask_feat_text(UF_MODL_ask_feat_type, f, "UF_MODL_ask_feat_type") != "PROMOTION")
            continue;
        if (extracts == nullptr && UF_MODL_create_list(&extracts) != 0)
            break;
        UF_MODL_put_list_item(extracts, f);
    }
    tag_t csg_body = body;
    extract_body *last = nullptr;
    if (links == 0) {
        tag_t whole = (tag_t)-1;
        find_extract_body_info(body, *features, &whole);
        if (whole == body) {
            // Its detail stands for it: nothing is made of it here.
            if (qxl_debug_set)
                progress_debug("<FEAT> - Body %d was copied whole by a link - its detail stands for it\n", (int)body);
            return 1;
        }
        trim_body_feature_list(body, nfeat, features);
    } else {
        if (extracts != nullptr)
            check_uf_status("suppressing EXTRACT_BODY features", suppress_feature_list(extracts));
        int status = make_parent_details(body, nfeat, *features, links, layer, colour, store, ngco, head, csg_id,
                                         &csg_body, &last);
        // Brought back on every path: later bodies are read with them.
        if (extracts != nullptr)
            unsuppress_extracts(extracts);
        UF_MODL_delete_list(&extracts);
        if (status == -99)
            return -99;
    }
    int status = process_body_into_csg(body, csg_body, last, store, ngco, layer, colour, *features, head, csg_id,
                                       input_part_path.c_str());
    if (status == 0 && qxl_debug_set)
        print_extract_body_info(nullptr);
    return status;
}
