// Convergent bodies (convergent_bodies.h), through the object interface's
// feature walk.
#include "nx_read/core/convergent_bodies.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/undo_mark_scope.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_features/nx_open_feature_walk.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_history.h"

#include <cstdio>
#include <string>

int convergent_body_count = 0;

namespace {

bool names_convergent(const std::string &text)
{
    return text.find("Convergent") != std::string::npos;
}

}  // namespace

int is_convergent_body(tag_t feature)
{
    try {
        undo_mark_scope mark;
        nx_open::feature f;
        try {
            f = nx_open::find_feature(feature);
        } catch (const nx_open::exception &e) {
            if (e.code == NX_ERR_WRONG_TYPE)
                return -1;
            throw;
        }
        // NX answers the feature's name as an NX object twice (as the
        // object and as the feature object); the stand-in keeps one name.
        const std::string object_name = f.name, display_name = f.name;
        progress_debug("Feature name = '%s' '%s' '%s', Type '%s' Tag %d\n", f.feature_name.c_str(), object_name.c_str(),
                       display_name.c_str(), f.feature_type.c_str(), (int)feature);
        return names_convergent(object_name) || names_convergent(display_name) || names_convergent(f.feature_name) ? 1
                                                                                                                   : 0;
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thrown in 'is_convergent_body' : Message : %s Code : %d\n", e.message.c_str(),
                    e.code);
        std::fflush(stdout);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown in is_convergent_body \n");
        std::fflush(stdout);
    }
    return -1;
}

bool check_convergent_body_ug(tag_t body)
{
    uf_list_p_t list = nullptr;
    if (check_uf_status("Error checking for convergent body", UF_MODL_ask_body_feats(body, &list)) != 0)
        return false;
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    bool convergent = false;
    for (int i = 0; i < n && !convergent; i++) {
        tag_t f = NULL_TAG;
        if (UF_MODL_ask_list_item(list, i, &f) == 0 && is_convergent_body(f) == 1)
            convergent = true;
    }
    UF_MODL_delete_list(&list);
    if (convergent)
        convergent_body_count++;
    return convergent;
}
