// The feature operations of a CSG history: an operation that changes the
// bodies of its first operand by the feature record of its second (a
// fillet, draft, chamfer, shell, thickening or machining feature) becomes
// one NX feature on those bodies, named, listed as the operand's feature,
// and the bodies are handed back as the operation's result.
#include "nx_write/features/csg_writer.h"
#include "nx_write/features/edge_features.h"
#include "nx_write/features/face_features.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"

#include <cstdlib>
#include <cstring>

namespace {

int psol_kind(gco_data *entries, int num_ents, int id)
{
    if (id <= 0 || id >= num_ents || !entries[id].header || entries[id].header->entity_type != PRIMSOL ||
        !entries[id].entity)
        return -1;
    return static_cast<const psol *>(entries[id].entity)->psol_type;
}

}  // namespace

int wr_csg_feature_ug(int op_code, gco_data *entries, int num_ents, int feature_id, const tag_t *bodies, int n_bodies,
                      csg_solid_summary_node *node, char *feature_name, uf_list_p_t *feature_list, int *out_count,
                      tag_t **out_tags)
{
    if (!bodies)
        n_bodies = 0;
    // New features go onto the body their edges or faces belong to: the
    // stand-in has no active body to set beside that.
    int status = 0;
    tag_t feature = NULL_TAG;
    switch (op_code) {
    case CSG_FILLET: {
        const int kind = psol_kind(entries, num_ents, feature_id);
        if (kind == 23) {
            status = create_blend_ug(entries, num_ents, feature_id, n_bodies, bodies, node, &feature);
        } else if (kind == 30) {
            status = create_variable_blend_ug(entries, num_ents, feature_id, n_bodies, bodies, node, &feature);
        } else {
            progress_error("ERROR : Fillet operation has invalid primitive type\n");
            status = -1;
        }
        break;
    }
    case CSG_CHAMFER:
        status = create_chamfer_ug(entries, num_ents, feature_id, n_bodies, bodies, node, &feature);
        break;
    case CSG_UNTIL:
        progress_warning("WARNING : NULL operation i.e. it does NOTHING to the model \n");
        break;
    case CSG_TRANSFORM:
    case CSG_INSTANCE:
        break;
    case CSG_DRAFT:
    case CSG_SHELL:
    case CSG_THICK:
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
        // The single-body operations have no first body to work on
        // without one.
        if (op_code != CSG_DRAFT && n_bodies < 1) {
            progress_error("ERROR : %s operation %d has no body to work on\n", csg_feature_op_name(op_code),
                           feature_id);
            status = -1;
        } else {
            status = wr_face_feature_ug(op_code, entries, num_ents, feature_id, bodies, n_bodies, &feature);
        }
        break;
    default:
        status = -1;
        break;
    }
    if (feature_name)
        feature_name[0] = '\0';
    if (feature != NULL_TAG && status == 0) {
        char *name = nullptr;
        status = check_uf_status("Failure to ask feature name", UF_MODL_ask_feat_name(feature, &name));
        if (status == 0) {
            if (feature_name)
                copy_csg_name(feature_name, name ? name : "");
            UF_free(name);
        }
        if (status == 0 && feature_list) {
            status = check_uf_status("Failure to create feature list", UF_MODL_create_list(feature_list));
            if (status == 0)
                status =
                    check_uf_status("Failure to add to feature list", UF_MODL_put_list_item(*feature_list, feature));
        }
    }
    *out_count = 0;
    *out_tags = nullptr;
    if (n_bodies > 0) {
        *out_tags = static_cast<tag_t *>(std::malloc(sizeof(tag_t) * n_bodies));
        if (*out_tags) {
            std::memcpy(*out_tags, bodies, sizeof(tag_t) * n_bodies);
            *out_count = n_bodies;
        }
    }
    return status;
}
