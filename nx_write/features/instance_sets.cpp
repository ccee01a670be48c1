// Instance operations of a CSG history: a feature an earlier operation
// made, repeated round an axis or along two directions, as an NX instance
// set of the features recorded for the repeated operand.
#include "nx_write/features/csg_writer.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_write/core/csys_writers.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_iset.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>

namespace {

// Turns an instance operation into an NX instance set: its second operand names the pattern, its
// first the features to repeat. find_instanced_feature tells which earlier operation used an
// operand. wr_csg_instance_ug does the writing: it checks the pattern record and the feature list,
// copies the list, hands the copy to the circular or the linear creator, then records the new set
// in the operation and answers with its body. The copy is needed because the circular creator
// appends its datum axis to the list it is given. The linear creator moves the session's WCS and
// puts it back before returning.
enum { KIND_INSTANCE = 28 };

// Null unless every link holds: an id from 1 to num_ents - 1, a PRIMSOL header, an entity, the
// instance kind and a primitive whose info is set. Callers can therefore read r->info without
// testing it again.
const pinst *pattern_of(gco_data *entries, int num_ents, int id)
{
    if (id <= 0 || id >= num_ents || !entries[id].header || entries[id].header->entity_type != PRIMSOL ||
        !entries[id].entity)
        return nullptr;
    const psol *p = static_cast<const psol *>(entries[id].entity);
    if (p->psol_type != KIND_INSTANCE || !p->prim || !static_cast<const pinst *>(p->prim)->info)
        return nullptr;
    return static_cast<const pinst *>(p->prim);
}

// A new list holding the features of the given one: the earlier
// operation's list stays as it was.
int copy_feature_list(uf_list_p_t from, uf_list_p_t *to)
{
    int status = check_uf_status("Failure to create feature list", UF_MODL_create_list(to));
    int count = 0;
    if (status == 0)
        status = check_uf_status("Failure to ask feature count", UF_MODL_ask_list_count(from, &count));
    // Stops at the first failure, which can leave *to partly filled; the caller still has to
    // delete it.
    for (int k = 0; k < count && status == 0; ++k) {
        tag_t f = NULL_TAG;
        status = check_uf_status("Failure to ask feature list item", UF_MODL_ask_list_item(from, k, &f));
        if (status == 0)
            status = check_uf_status("Failure to add to feature list", UF_MODL_put_list_item(*to, f));
    }
    return status;
}

}  // namespace

// Searches operations 0 to i - 1 from the front, so the earliest use wins, and within one
// operation operand 0 comes before operand 1. With i = 3 and the id in operand 1 of operation 2
// the answer is index 2, position 1. When nothing matches, or ops is null, both outputs stay -1
// and the call fails.
int find_instanced_feature(gco_data *, int id, const csg_op_state *ops, int i, int *op_index, int *position)
{
    *op_index = *position = -1;
    for (int k = 0; k < i && ops; ++k) {
        for (int p = 0; p < 2; ++p) {
            if (ops[k].operand[p] == id) {
                *op_index = k;
                *position = p;
                return 0;
            }
        }
    }
    progress_error("ERROR : The instanced feature (%d) cannot be located \n", id);
    return -1;
}

// Adds the datum axis feature to the caller's list, so the list passed in must be one that may
// change. The list still belongs to the caller afterwards.
int create_circular_iset_ug(gco_data *entries, int num_ents, int pinst_index, uf_list_p_t features, tag_t *out_feature)
{
    *out_feature = NULL_TAG;
    const pinst *r = pattern_of(entries, num_ents, pinst_index);
    if (!r)
        return -1;
    const feature_info *info = r->info;
    double origin[3], direction[3], tip[3];
    for (int k = 0; k < 3; ++k) {
        origin[k] = info->location[k];
        direction[k] = info->x_direction[k];
        // The datum axis is defined by two points, so the second is set 10 units along the
        // direction: origin (1, 2, 3) with direction (0, 0, 1) gives the tip (1, 2, 13).
        tip[k] = origin[k] + 10 * direction[k];
    }
    tag_t axis = NULL_TAG, axis_feature = NULL_TAG;
    int status = check_uf_status("Failure to create fixed datum axis", UF_MODL_create_fixed_daxis(origin, tip, &axis));
    if (status == 0)
        status =
            check_uf_status("Failure to ask fixed datum axis feature", UF_MODL_ask_object_feat(axis, &axis_feature));
    if (status != 0)
        return status;
    char *name = nullptr;
    // The name serves the log alone; failing to get it does not fail the set.
    if (check_uf_status("Failure to ask fixed datum axis feature name", UF_MODL_ask_feat_name(axis_feature, &name)) ==
            0 &&
        name) {
        progress_debug("<FEAT> : Fixed datum axis %s created for circular array\n", name);
        UF_free(name);
    }
    if (translator_options.feat_diags) {
        double o[3], d[3];
        if (check_uf_status("Failure to ask fixed datum axis parms",
                            UF_MODL_ask_datum_axis_parms(axis_feature, o, d)) == 0) {
            progress_debug("<FEAT> : Fixed datum axis origin : %f %f %f \n", o[0], o[1], o[2]);
            progress_debug("<FEAT> : Fixed datum axis direction : %f %f %f \n", d[0], d[1], d[2]);
        }
    }
    // The set repeats the axis with the features.
    status =
        check_uf_status("Failure to add datum axis to feature list", UF_MODL_put_list_item(features, axis_feature));
    if (status != 0)
        return status;
    // The count goes through the same text-or-value helper as the angle, hence the cast to double.
    // Either string may come back null, and the set is then not attempted.
    char *number = feature_exp_string_ug(r->num_instances_exp, static_cast<double>(r->num_instances));
    char *angle = feature_exp_string_ug(r->angle_exp, r->angle);
    if (number && angle)
        status =
            check_uf_status("Failure to create instance feature",
                            UF_MODL_create_circular_iset(0, origin, direction, number, angle, features, out_feature));
    else
        status = -1;
    if (status == -1)
        progress_error("ERROR : in circular instance definition - no expression for its count or angle\n");
    // These two are released with the C library's free, unlike the feature name above, which NX
    // allocated and UF_free returns.
    std::free(number);
    std::free(angle);
    return status;
}

// The linear call takes no directions of its own and follows the WCS, so a temporary coordinate
// system is built from the pattern's location and directions and made the WCS around the call. The
// returns before the WCS is asked have nothing to restore.
int create_linear_iset_ug(gco_data *entries, int num_ents, int pinst_index, uf_list_p_t features, tag_t *out_feature)
{
    *out_feature = NULL_TAG;
    const pinst *r = pattern_of(entries, num_ents, pinst_index);
    if (!r)
        return -1;
    const feature_info *info = r->info;
    double rows[9], columns[9];
    int status =
        check_uf_status("Failure to initialise matrix", UF_MTX3_initialize(info->x_direction, info->y_direction, rows));
    if (status != 0)
        return status;
    // The coordinate system takes its axes as columns.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            columns[3 * i + j] = rows[3 * j + i];
    tag_t csys = NULL_TAG, saved = NULL_TAG;
    status = create_csys_ug(info->location, columns, &csys);
    if (status != 0)
        return status;
    // Set only once the old WCS is known, so the restore below cannot run with a null tag, yet it
    // does run when setting the new WCS failed.
    bool have_saved = false;
    status = check_uf_status("Failure to ask WCS", UF_CSYS_ask_wcs(&saved));
    if (status == 0) {
        have_saved = true;
        // The pattern's X and Y run along the primitive's directions.
        status = check_uf_status("Failure to set WCS", UF_CSYS_set_wcs(csys));
    }
    if (status == 0) {
        char *nx = feature_exp_string_ug(r->num_x_exp, static_cast<double>(r->num_x));
        char *dx = feature_exp_string_ug(r->x_offset_exp, r->x_offset);
        char *ny = feature_exp_string_ug(r->num_y_exp, static_cast<double>(r->num_y));
        char *dy = feature_exp_string_ug(r->y_offset_exp, r->y_offset);
        if (nx && dx && ny && dy) {
            status = check_uf_status("Failure to create instance feature",
                                     UF_MODL_create_linear_iset(0, nx, dx, ny, dy, features, out_feature));
        } else {
            progress_error("ERROR : in rectangular instance definition - no expression for its counts or spacings\n");
            status = -1;
        }
        std::free(nx);
        std::free(dx);
        std::free(ny);
        std::free(dy);
    }
    // The user's WCS comes back whatever became of the set.
    if (have_saved) {
        // An earlier failure keeps its status; the reset's own status counts only when all before
        // it went well.
        const int reset = check_uf_status("Failure to reset WCS", UF_CSYS_set_wcs(saved));
        if (status == 0)
            status = reset;
    }
    // With feature diagnostics on, the coordinate system stays in the part for inspection. A
    // failed deletion is reported but does not change the result.
    if (!translator_options.feat_diags)
        check_uf_status("deleting temporary coordinate system", UF_OBJ_delete_object(csys));
    return status;
}

// Operand 1 holds the pattern and operand 0 the repeated feature. The outputs are cleared first,
// so a failure before the set exists leaves a null tag and an empty name.
int wr_csg_instance_ug(gco_data *entries, int num_ents, csg_op_state *op, uf_list_p_t features, tag_t *tag,
                       char *feature_name)
{
    *tag = NULL_TAG;
    if (feature_name)
        feature_name[0] = '\0';
    const int id = op->operand[1];
    const pinst *r = pattern_of(entries, num_ents, id);
    if (!r) {
        progress_error("ERROR : Instance %d has no instance pattern record\n", id);
        return -1;
    }
    // 1 is linear and 2 circular; testing here lets the choice below treat whatever is not 2 as
    // linear.
    if (r->inst_type != 1 && r->inst_type != 2) {
        progress_error("ERROR : Unknown INSTANCE type %d found", r->inst_type);
        return -1;
    }
    // A repeated operand whose writer made bodies but no NX feature has
    // nothing an instance set could repeat.
    int listed = 0;
    if (features)
        UF_MODL_ask_list_count(features, &listed);
    if (!features || listed < 1) {
        progress_error("ERROR : The instanced feature (%d) has no NX feature to repeat\n", op->operand[0]);
        return -1;
    }
    uf_list_p_t list = nullptr;
    int status = copy_feature_list(features, &list);
    tag_t iset = NULL_TAG;
    if (status == 0)
        status = r->inst_type == 2 ? create_circular_iset_ug(entries, num_ents, id, list, &iset)
                                   : create_linear_iset_ug(entries, num_ents, id, list, &iset);
    // Deleted before the status is looked at, so the copy is released on success and on failure
    // alike.
    if (list)
        UF_MODL_delete_list(&list);
    if (status != 0)
        return status;
    char *name = nullptr;
    if (check_uf_status("asking feature name", UF_MODL_ask_feat_name(iset, &name)) == 0 && name) {
        if (feature_name)
            copy_csg_name(feature_name, name);
        UF_free(name);
    }
    // The set becomes the single entry in the feature list of operand 1. Trouble here is reported
    // only, and the result still rests on the body query below.
    if (check_uf_status("Failure to create feature list", UF_MODL_create_list(&op->operand_features[1])) == 0)
        check_uf_status("Failure to add to feature list", UF_MODL_put_list_item(op->operand_features[1], iset));
    return check_uf_status("converting feature tag to solid tag", UF_MODL_ask_feat_body(iset, tag));
}
