// The feature history road of one body (body_history.h).
#include "nx_read/features/body_history.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/store/store.h"
#include "nx_read/features/body_csg.h"
#include "nx_read/features/feature_dispatch.h"
#include "nx_read/features/feature_readers.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_history.h"

int read_body_feature_history(Feature_process_list *, tag_t body, int layer, int colour, gco_block *store,
                              Feature_process_list *head, int *csg_id)
{
    uf_list_p_t features = nullptr;
    if (check_uf_status("Failure to get body feature list", UF_MODL_ask_body_feats(body, &features)) != 0)
        return -99;
    int n = 0;
    UF_MODL_ask_list_count(features, &n);
    const int start = store->num_ents;
    int ngco = start;
    int status = process_features_into_csg(body, NULL_TAG, store, &ngco, layer, colour, n, features, head, csg_id);
    UF_MODL_delete_list(&features);
    if (status == -99) {
        erase_entries_from(store, start);
        return -99;
    }
    return 0;
}

void erase_entries_from(gco_block *store, int start)
{
    // Nothing of a body given up stays: its CSG entry and the primitives
    // made before the history failed.
    for (int k = start; k < store->num_ents; k++)
        if (store->gco_data[k].header != nullptr || store->gco_data[k].entity != nullptr)
            clear_gco_entity(store->gco_data, k);
}

int read_face_feature_primitive(tag_t feature, int layer, gco_block *store, int *next_gco_id, int colour,
                                int *ps_status)
{
    face_feature_mode = 1;
    const int status = RD_primitive_feature_UG(feature, layer, store, next_gco_id, colour, ps_status);
    face_feature_mode = 0;
    return status;
}
