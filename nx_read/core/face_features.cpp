// The features of a face as store ids: each feature NX names for the face
// (an instance by its master) is found among the PRIMSOL entries read so far
// or read now, and the ids go on the face as one integer attribute.
#include "nx_read/core/face_features.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_iset.h"

#include <cstring>
#include <vector>

namespace {

// Null until set_primitive_feature_reader runs, and tested before each call. There is a single
// pointer for the whole program, so a later set replaces the earlier reader.
primitive_feature_reader_t g_primitive_reader = nullptr;

// The PRIMSOL entry of the feature among entries [from, to); -1 if none.
int find_primitive(const gco_block *store, int from, int to, tag_t feature)
{
    // The second bound keeps the scan within the entries in use, even when `to` is a next id
    // handed back by the reader that lies beyond num_ents.
    for (int k = from; k < to && k < store->num_ents; k++) {
        const gco_data &e = store->gco_data[k];
        if (e.header && e.header->entity_type == PRIMSOL && e.he_id == (int32_t)feature)
            return k;
    }
    return -1;
}

// The feature NX stands for the face: an instance by its master. Its type,
// name and boolean state; false when NX cannot say.
bool ask_feature(uf_list_p_t list, int i, tag_t *feature)
{
    if (check_uf_status("Failure to ask face feature list item", UF_MODL_ask_list_item(list, i, feature)) != 0)
        return false;
    char *type = nullptr;
    if (check_uf_status("Failure to ask feature type", UF_MODL_ask_feat_type(*feature, &type)) != 0)
        return false;
    // The answer is kept as a bool because the type string is freed on the next line.
    const bool instance = type && std::strcmp(type, "INSTANCE") == 0;
    UF_free(type);
    // The master's tag overwrites the instance's in *feature, so the name, the boolean state and
    // the caller's search in the store all concern the master.
    if (instance &&
        check_uf_status("Failure to ask master feature of INSTANCE", UF_MODL_ask_master(*feature, feature)) != 0)
        return false;
    char *name = nullptr;
    // The first string is already freed, and the second ask below runs only in debug mode, so the
    // pointer must not keep its old value until the UF_free at the end.
    type = nullptr;
    int status = check_uf_status("Failure to ask feature name", UF_MODL_ask_feat_name(*feature, &name));
    // Name and sign serve only the debug line, yet a failure to ask either returns false, and
    // RD_face_features_UG then gives up the whole face.
    UF_FEATURE_SIGN sign = UF_NULLSIGN;
    if (status == 0)
        status = check_uf_status("Failure to ask feature boolean status", UF_MODL_ask_feature_boolean(*feature, &sign));
    if (status == 0 && qxl_debug_set) {
        UF_MODL_ask_feat_type(*feature, &type);
        progress_debug("<FEAT> : Feature %d Tag = %d Type = %s Name = %s Boolean = %d", i, (int)*feature,
                       type ? type : "", name ? name : "", (int)sign);
    }
    UF_free(type);
    UF_free(name);
    return status == 0;
}

}  // namespace

void set_primitive_feature_reader(primitive_feature_reader_t reader)
{
    g_primitive_reader = reader;
}

int RD_face_features_UG(int face_id, tag_t face, int layer, gco_block *store, int colour, int *status_word)
{
    uf_list_p_t list = nullptr;
    int count = 0;
    if (check_uf_status("Failure to ask face features", UF_MODL_ask_face_feats(face, &list)) != 0)
        return -1;
    // From here on the list belongs to this function, and each way out has to delete it.
    if (check_uf_status("Failure to ask face feature count", UF_MODL_ask_list_count(list, &count)) != 0) {
        UF_MODL_delete_list(&list);
        return -1;
    }
    if (qxl_debug_set) {
        progress_debug("\n");
        progress_debug("<FEAT> : Face tag %d Features Count %d \n", (int)face, count);
        progress_debug("<FEAT> : ===========================================\n");
    }
    std::vector<int32_t> ids;
    for (int i = 0; i < count; i++) {
        tag_t feature = NULL_TAG;
        if (!ask_feature(list, i, &feature)) {
            UF_MODL_delete_list(&list);
            return -1;
        }
        // Taken anew for each feature, because the reader may have added entries in an earlier
        // pass. A feature read for one item is thus found in the store by the next.
        const int before = store->num_ents;
        int id = find_primitive(store, 0, before, feature);
        if (id >= 0) {
            if (qxl_debug_set)
                progress_continue(" Gco id = %d\n", id);
        } else {
            if (qxl_debug_set)
                progress_continue(" Gco id = NOT FOUND\n");
            // The reader starts at the first free entry and advances `next`, so only the new
            // entries need searching: with before = 40 and next = 43 these are 40 to 42. `merge`
            // takes the status when the caller passes no status word, and is then dropped.
            int next = before, merge = 0;
            if (g_primitive_reader &&
                g_primitive_reader(feature, layer, store, &next, colour, status_word ? status_word : &merge) == 0) {
                id = find_primitive(store, before, next, feature);
                if (id >= 0 && qxl_debug_set)
                    progress_debug("<FEAT> : Read Gco id = %d\n", id);
            }
        }
        if (id > 0)
            ids.push_back(id);
    }
    UF_MODL_delete_list(&list);
    if (ids.empty())
        return 0;
    if (qxl_debug_set) {
        progress_debug("<FEAT> : Adding FACE_FEATURE_ATTR to Face %d\n", face_id);
        progress_debug("<FEAT> : GCO Primitive ids :");
        for (int32_t id : ids)
            progress_continue(" %d", id);
        progress_continue(" \n");
    }
    // The entry array is fetched from the store only now, since reading features above may have
    // made the store grow. A failure here is logged, but the face still counts as read and 0 is
    // returned.
    if (add_int_arr_attribute(store->gco_data, face_id, ATTR_FACE_FEATURE, "FACE_FEATURE_ATTR", (int)ids.size(),
                              ids.data()) != 0)
        progress_error("ERROR : Adding FACE_FEATURE_ATTR to Face %d\n", face_id);
    return 0;
}
