// Bringing back a body that is not alive (body_status.h).
#include "nx_read/core/body_status.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/feature_prepass.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>

// Tries to revive a body NX no longer reports as alive, working from the feature list the pre-pass
// kept. The body's node is looked up, its suppressed features are gathered into one NX list, that
// list is unsuppressed in a single call, and the status is asked once more. Failures on the way
// are logged but not returned as errors: the result is an NX object status on each path, so
// callers compare it with UF_OBJ_ALIVE.
int check_body_status_ug(tag_t body, Feature_process_list *head, int *body_type)
{
    int status = UF_OBJ_ask_status(body);
    if (status == UF_OBJ_ALIVE)
        return status;
    progress_debug("<FEAT> - Warning - Body %d has an invalid status (%d)\n", (int)body, status);
    progress_debug("<FEAT> - Warning -  checking suppression of body features...\n");
    // The node keeps the body's features as the pre-pass found them: NX
    // gives no feature list of a body that stands nowhere.
    Feature_process_list *n = head;
    // Tags are compared without their sign, so a node stored as -4711 still answers for body 4711.
    // A null head simply ends the search with no node.
    while (n != nullptr && std::abs(n->tag) != std::abs((int)body))
        n = n->next;
    if (n == nullptr || n->feat_tags == nullptr || n->num_feat <= 0)
        return status;
    uf_list_p_t list = nullptr;
    if (check_uf_status("UF_MODL_create_list", UF_MODL_create_list(&list)) != 0)
        return status;
    int found = 0;
    for (int i = 0; i < n->num_feat; i++) {
        int suppressed = 0;
        if (check_uf_status("Failure enquiring if body feature suppressed",
                            UF_MODL_ask_suppress_feature(n->feat_tags[i], &suppressed)) != 0)
            continue;
        if (qxl_debug_set)
            progress_debug(
                suppressed ? "<FEAT> - feature %d is suppressed \n" : "<FEAT> - feature %d is not suppressed \n",
                (int)n->feat_tags[i]);
        // Only features that really went onto the list are counted; with found at 0 the unsuppress
        // call is skipped.
        if (suppressed && UF_MODL_put_list_item(list, n->feat_tags[i]) == 0)
            found++;
    }
    if (found > 0) {
        const int unsuppressed =
            check_uf_status("Failure to unsuppress body feature list", UF_MODL_unsuppress_feature(list));
        status = UF_OBJ_ask_status(body);
        if (unsuppressed == 0 && status == UF_OBJ_ALIVE) {
            progress_debug("<FEAT> - Body %d status OK\n", (int)body);
            int type = 0;
            if (check_uf_status("UF_MODL_ask_body_type", UF_MODL_ask_body_type(body, &type)) == 0 &&
                body_type != nullptr)
                *body_type = type;
        } else {
            progress_debug("<FEAT> - <ERROR> Body %d still has an invalid status\n", (int)body);
            progress_debug("<FEAT> - <ERROR>  after unsuppression of features\n");
        }
    }
    // Reached on each path that created the list, whether or not anything was unsuppressed.
    UF_MODL_delete_list(&list);
    return UF_OBJ_ask_status(body);
}
