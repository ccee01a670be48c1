// Solid bodies of a part or an occurrence; see part_solids.h.
#include "nx_read/core/part_solids.h"

#include "frame/log/run_log.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>

namespace {

// Gathers solid body tags into a list that grows in steps of this size. collect_part_solids_ug
// walks the part or the given tags and hands each object to keep_if_solid, which tests and appends
// it. The caller owns the list and frees it.
const int LIST_STEP = 50;

// Appends a solid body; the status of the last NX call, or -1 without memory.
int keep_if_solid(tag_t object, int *count, tag_t **list, int *capacity)
{
    int type = 0, subtype = 0, body_type = 0;
    int status = UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    // An object of another kind is skipped with status 0, not reported as a failure.
    if (status != 0 || type != UF_solid_type || subtype != 0)
        return status;
    status = UF_MODL_ask_body_type(object, &body_type);
    if (status != 0 || body_type != UF_MODL_SOLID_BODY)
        return status;
    if (*count >= *capacity || *list == nullptr) {
        int grown = *capacity + LIST_STEP;
        // The result is held apart so that a failed realloc leaves the old list valid for the
        // caller to free.
        auto *bigger = static_cast<tag_t *>(std::realloc(*list, (size_t)grown * sizeof(tag_t)));
        if (!bigger) {
            progress_warning("Warning - Unable to process Val Props due to severe memory loss \n");
            return -1;
        }
        *list = bigger;
        *capacity = grown;
    }
    (*list)[(*count)++] = object;
    return 0;
}

}  // namespace

int collect_part_solids_ug(tag_t part, int *count, tag_t **list, int *capacity, int n_given, const tag_t *given)
{
    int status = 0;
    if (n_given >= 0) {
        for (int i = 0; i < n_given; i++) {
            status = keep_if_solid(given[i], count, list, capacity);
            if (status == -1)
                return -1;
        }
        return status;
    }
    tag_t object = NULL_TAG;
    // The last object serves as the cursor: NULL_TAG starts the walk and also ends it.
    while ((status = UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &object)) == 0 && object != NULL_TAG) {
        int kept = keep_if_solid(object, count, list, capacity);
        if (kept == -1)
            return -1;
        status = kept;
    }
    return status;
}
