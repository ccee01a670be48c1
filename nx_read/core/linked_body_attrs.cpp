// The user attributes of a linked body's source (linked_body_attrs.h).
#include "nx_read/core/linked_body_attrs.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/entity_display.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_wave.h"

#include <cstring>
#include <vector>

// Finds the LINKED_BODY features of a body and, when there is exactly one, asks NX for its source
// body and has copy_body_user_attrs_ug fill the entry gco_id from that source. The count is zeroed
// before anything can fail, so each early return leaves it at 0. The result is 0 on every path, so
// a caller learns of a failure only from the log and from the count.
int copy_linked_body_attrs_ug(gco_data *entries, int gco_id, tag_t body, int *count)
{
    int copied = 0;
    if (count != nullptr)
        *count = 0;
    uf_list_p_t list = nullptr;
    if (check_uf_status("Failure to ask body feature count", UF_MODL_ask_body_feats(body, &list)) != 0)
        return 0;
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    std::vector<tag_t> links;
    for (int i = 0; i < n; i++) {
        tag_t f = NULL_TAG;
        char *type = nullptr;
        if (UF_MODL_ask_list_item(list, i, &f) == 0 &&
            check_uf_status("UF_MODL_ask_feat_type", UF_MODL_ask_feat_type(f, &type)) == 0 && type != nullptr &&
            std::strcmp(type, "LINKED_BODY") == 0)
            links.push_back(f);
        // Freed on each pass, whether or not the type matched, as the feature type string belongs
        // to the caller.
        UF_free(type);
    }
    // The links keep tags, not list nodes, so the list can go before they are used.
    UF_MODL_delete_list(&list);
    if (links.empty())
        return 0;
    if (links.size() > 1) {
        progress_error(
            "<FEAT> - Error - Body %d is linked to more than one source body. Cannot copy attributes "
            "from more than one source body to linked body\n",
            (int)body);
        return 0;
    }
    tag_t source = NULL_TAG;
    if (check_uf_status("UF_WAVE_ask_link_source", UF_WAVE_ask_link_source(links[0], TRUE, &source)) != 0)
        return 0;
    logical broken = FALSE;
    // A failed enquiry is logged and the copy goes on; only the source tag decides whether there
    // is something to copy. The null test comes after this one so that a broken link without a
    // source is still warned about.
    if (check_uf_status("UF_WAVE_is_link_broken", UF_WAVE_is_link_broken(links[0], &broken)) == 0 && broken)
        progress_warning("<FEAT> - Warning BROKEN - - - LINK from source body tag %d to LINKED_BODY tag %d\n",
                         (int)source, (int)links[0]);
    if (source == NULL_TAG)
        return 0;  // nothing to copy from
    progress_debug("<FEAT> - link body src tag = %d for LINKED_BODY tag %d\n", (int)source, (int)links[0]);
    copy_body_user_attrs_ug(entries, gco_id, source, &copied);
    if (count != nullptr)
        *count = copied;
    return 0;
}
