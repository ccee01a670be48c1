#include "nx_read/core/reference_sets.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "platform/nx/uf.h"
#include "platform/nx/uf_assem.h"
#include "platform/nx/uf_obj.h"

bool get_ref_sets_of_obj_ug(tag_t object, int *count, tag_t **ref_sets, std::vector<std::string> *names)
{
    *count = 0;
    *ref_sets = nullptr;
    names->clear();
    tag_t *sets = nullptr;
    int n = 0;
    if (check_uf_status("UF_ASSEM_ask_ref_sets", UF_ASSEM_ask_ref_sets(object, &n, &sets)) != 0)
        n = 0;
    try {
        for (int i = 0; i < n; i++) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(sets[i], name);
            names->push_back(name);
        }
        if (n == 0)
            names->push_back("None");
    } catch (...) {
        progress_error("Error - malloc'ing ref_names\n");
        UF_free(sets);
        return false;
    }
    *count = n == 0 ? 1 : n;
    *ref_sets = sets;
    return true;
}
