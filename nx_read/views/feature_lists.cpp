// The least forms of the feature history reader's lists and services and
// of the NX writer's reference-set and occurrence-solid services that the
// assembly walks call.
#include "nx_read/views/feature_lists.h"
#include "nx_read/views/detail_members.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>
#include <cstring>

// Gathers what the assembly walks ask about bodies and features: the solids below an occurrence,
// the features of a given type, and whether a store entry's NX body is the parent of a promoted
// one. Apart from the shared lists, the functions keep no state between calls, and their results
// go to storage that the caller passes in.
std::vector<promote_body_info> promote_body_list;

namespace {

const int VOLUME_PSOL_KIND = 14;  // its primitive is a store volume

void print_one_extract(const extract_body &x)
{
    progress_debug("EXTRACT_BODY : tag %d name '%s' detail %d ditto %d parent body %d body %d\n", (int)x.extract_tag,
                   x.extract_name.c_str(), x.detail_id, x.ditto_id, x.parent_body_id, (int)x.body_id);
}

}  // namespace

// A record that is also in the shared list is printed twice, first alone and then in its turn.
void print_extract_body_info(const extract_body *record)
{
    if (record)
        print_one_extract(*record);
    for (const extract_body &x : feature_extract_bodies)
        print_one_extract(x);
}

// Walks depth first, the occurrence's own part before its children. The tags stored are those of
// the prototype part's bodies, so a part placed twice adds the same tags twice. The caller starts
// the count and capacity and owns the list, which must come from malloc or be null.
int collect_occ_solids_ug(tag_t part_occ, int *count, tag_t **list, int *capacity)
{
    tag_t part = UF_ASSEM_ask_prototype_of_occ(part_occ);
    tag_t body = NULL_TAG;
    while (part != NULL_TAG && UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body) == 0 && body != NULL_TAG) {
        int kind = 0;
        if (UF_MODL_ask_body_type(body, &kind) != 0 || kind != UF_MODL_SOLID_BODY)
            continue;
        if (*count >= *capacity) {
            // The result goes to a separate pointer so that the caller's list survives a failed
            // growth. Starting from capacity 0, the first body makes room for 50 and the 51st for
            // 100.
            tag_t *grown = (tag_t *)realloc(*list, (size_t)(*capacity + 50) * sizeof(tag_t));
            if (!grown) {
                progress_warning("Warning - Unable to process Val Props due to severe memory loss \n");
                return -1;
            }
            *list = grown;
            *capacity += 50;
        }
        (*list)[(*count)++] = body;
    }
    tag_t *children = nullptr;
    int n = UF_ASSEM_ask_part_occ_children(part_occ, &children);
    int result = 0;
    // A failure in one child stops the walk, but the array of children is still freed.
    for (int i = 0; i < n && result == 0; i++)
        result = collect_occ_solids_ug(children[i], count, list, capacity);
    UF_free(children);
    return result;
}

int get_feats_of_type_ug(const tag_t *features, int count, std::vector<tag_t> *tags, const char *type_name)
{
    tags->clear();
    for (int i = 0; i < count; i++) {
        char *type = nullptr;
        // A feature whose type cannot be asked is passed over, and the others keep their order.
        if (UF_MODL_ask_feat_type(features[i], &type) == 0 && type && strcmp(type, type_name) == 0)
            tags->push_back(features[i]);
        UF_free(type);
    }
    return (int)tags->size();
}

int is_referenced_body_ug(gco_data *entries, int count, int index)
{
    if (index < 0 || index >= count || !entries[index].header)
        return 0;
    // Only a CSG solid, or a primitive solid of the volume kind, stands for
    // a body of its own.
    int type = entries[index].header->entity_type;
    // The entity is cast only after the header's type confirms a primitive solid, because the
    // pointer itself carries no type.
    const psol *primitive = type == PRIMSOL ? static_cast<const psol *>(entries[index].entity) : nullptr;
    tag_t ftag = type == CSGSOL || (primitive != nullptr && primitive->psol_type == VOLUME_PSOL_KIND)
                     ? (tag_t)entries[index].he_id
                     : NULL_TAG;
    if (qxl_debug_set)
        progress_debug("<INFO> - ftag = %d\n", (int)ftag);
    // The sign is tested on he_id because tag_t is unsigned, so a negative id would look like a
    // large valid tag.
    if (ftag == NULL_TAG || entries[index].he_id <= 0)
        return 0;
    int nx_type = 0, nx_subtype = 0;
    if (check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(ftag, &nx_type, &nx_subtype)) != 0)
        return 0;
    if (qxl_debug_set)
        progress_debug("<INFO> - ftag is type %d, stype %d\n", nx_type, nx_subtype);
    int referenced = nx_type == UF_solid_type && nx_subtype == 0 && is_promote_parent_body(ftag);
    if (qxl_debug_set)
        progress_debug(referenced ? "<INFO> - ftag is a referenced body\n"
                                  : "<INFO> - ftag is NOT a referenced body\n");
    return referenced;
}
