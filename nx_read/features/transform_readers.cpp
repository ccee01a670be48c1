// The readers of the operations that place a whole body anew: a uniform
// scale about a point and a mirror about a plane, both transform (29)
// primitives of a 4x3 matrix; and the instance feature that stayed in the
// table, which makes nothing.
#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/surface_readers.h"
#include "nx_read/features/feature_dispatch.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_types.h"
#include "nx_read/features/parent_types.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/reference_reads.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int TRANSFORM_KIND = 29;
const int TRANSFORM_SCALE = 3;
const int TRANSFORM_MIRROR = 4;
const int PARENT_SMART_POINT = 15;
const int PARENT_MIRROR_PLANE = 17;

// The translation (1 - s) P that keeps the point P in place under the
// scale by s; untouched when the tag is not an NX point.
void scale_point_translation(tag_t point, double s, double translation[3])
{
    int type = 0, subtype = 0;
    if (point == NULL_TAG || check_uf_status("Failure from UF_OBJ_ask_type_and_subtype",
                                             UF_OBJ_ask_type_and_subtype(point, &type, &subtype)) != 0)
        return;
    if (qxl_debug_set)
        progress_debug("<FEAT> - Tag %d is type %d, %d\n", (int)point, type, subtype);
    double xyz[3];
    if (type != UF_point_type ||
        check_uf_status("Failure from UF_CURVE_ask_point_data", UF_CURVE_ask_point_data(point, xyz)) != 0)
        return;
    if (qxl_debug_set)
        progress_debug("<FEAT> - Pt (tag %d) - xyz (%f %f %f)\n", (int)point, xyz[0], xyz[1], xyz[2]);
    const double f = unit_conversion_factor();
    for (int k = 0; k < 3; k++)
        translation[k] = (1.0 - s) * xyz[k] * f;
}

int make_transform_entry(feat_reader_args *a, int kind, double factor, const char *factor_text, const double matrix[12],
                         const char *word)
{
    feature_info *info = create_feature_info(-1);
    ptransf *t = info != nullptr ? create_ptransf(PSOL_FULL, info, kind, 1, "1", factor, factor_text, matrix) : nullptr;
    free_feature_info(&info);
    return make_reader_entry(a, TRANSFORM_KIND, word, t);
}

// The store's PLANE entry of an NX plane or datum plane: the one already
// read under its tag (usage 'g'), else a new one; -1 when it cannot be read.
int mirror_plane_entry(feat_reader_args *a, tag_t plane, int type)
{
    gco_block *store = a->store;
    for (int k = 0; k < store->num_ents && k < *a->next_gco_id; k++) {
        gco_data &e = store->gco_data[k];
        if (e.header != nullptr && e.header->entity_type == PLANE && e.he_id == (int32_t)plane) {
            if (qxl_debug_set)
                progress_debug("<FEAT> -     plane_id (%d) already read (gco id = %d)\n", (int)plane, k);
            e.header->usage = 'g';
            return k;
        }
    }
    const int id = *a->next_gco_id;
    if (id != store->num_ents || reserve_gco_entries(store, 1) != 0 || add_gco_entry(store) != id)
        return -1;
    gco_data &e = store->gco_data[id];
    int status = -1;
    if (type == UF_plane_type) {
        status = RD_plane_UG(plane, &e);
    } else {
        double origin[3], normal[3];
        if (check_uf_status("UF_MODL_ask_datum_plane", UF_MODL_ask_datum_plane(plane, origin, normal)) == 0) {
            const double f = unit_conversion_factor();
            for (double &c : origin)
                c *= f;
            struct plane *pl = nullptr;
            if (make_plane_record(origin, normal, &pl) == 0) {
                e.entity = pl;
                status = 0;
            }
        }
    }
    UF_OBJ_disp_props_t props = {};
    const int blanked = UF_OBJ_ask_display_properties(plane, &props) == 0 ? props.blank_status : 0;
    entity_header *h = status == 0 ? create_entity_header(HEADER_FIELDS, PLANE, a->layer, 'm', 'y',
                                                          blanked == UF_OBJ_BLANKED ? 'n' : 'y', 'g')
                                   : nullptr;
    if (h == nullptr) {
        free_gco_entity(store->gco_data, id);
        e.he_id = GCO_ID_FREE;
        store->num_ents--;
        return -1;
    }
    e.header = h;
    // The plane's own tag: an entry of -1 would read as erased.
    e.he_id = (int32_t)plane;
    *a->next_gco_id = store->num_ents;
    return id;
}

}  // namespace

int RD_scale_feature_UG(feat_reader_args *a)
{
    int type = -1;
    tag_t point = NULL_TAG, dir = NULL_TAG, csys = NULL_TAG;
    char *factors[3] = {nullptr, nullptr, nullptr};
    if (check_uf_status("UF_MODL_ask_scale", UF_MODL_ask_scale(a->tag, &type, &point, &dir, &csys, factors)) != 0) {
        progress_debug("<FEAT> - Error obtaining SCALE parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    const std::string factor0 = factors[0] != nullptr ? factors[0] : "0.0";
    for (char *f : factors)
        UF_free(f);
    if (type != 0) {
        progress_debug(type == 1   ? "<FEAT> -   Scale = %d (AXISYMMETRIC)\n"
                       : type == 2 ? "<FEAT> -   Scale = %d (GENERAL)\n"
                                   : "<FEAT> -   Scale = %d (UNKNOWN)\n",
                       type);
        progress_debug("<FEAT> - Error - Unsupported scale type\n");
        return feature_reader_made_nothing(a);
    }
    const double s = eval_feature_parameter_expression(factor0.c_str(), feature_owner_part(a->tag));
    if (qxl_debug_set)
        progress_debug(
            "<FEAT> -   Scale = %d (UNIFORM)\n<FEAT> -   factor[0] = '%s'\n<FEAT> - so_point = %d\n"
            "<FEAT> - so_dir = %d\n<FEAT> - so_csys = %d\n",
            type, factor0.c_str(), (int)point, (int)dir, (int)csys);
    // Without an expression the factor's own value is its text, every digit
    // kept.
    char own[40];
    std::snprintf(own, sizeof own, "%.17g", s);
    std::string text = own;
    if (take_feature_expression(a->tag, 0, s, "exp[0] (x scale)", &text) == 0 && qxl_debug_set)
        progress_debug("<FEAT> -     NO exp[0] (x scale) ASSUME string = %s value = %f\n", text.c_str(), s);
    double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    scale_point_translation(point, s, &m[9]);
    if (reads_table_row(a)) {
        uf_list_p_t list = nullptr;
        suppress_feature_for_refs(a->feats, a->row, &list);
        std::vector<tag_t> tags;
        std::vector<std::string> roles;
        ask_feature_references(a->tag, &tags, &roles);
        for (size_t k = 0; k < tags.size(); k++) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - ref_parents[%d] = %d\n", (int)k, (int)tags[k]);
            if (get_feat_parent_type(roles[k].c_str()) == PARENT_SMART_POINT)
                scale_point_translation(tags[k], s, &m[9]);
        }
        unsuppress_feature_for_refs(a->feats, a->row, &list);
    }
    return make_transform_entry(a, TRANSFORM_SCALE, s, text.c_str(), m, "transform (scale)");
}

int RD_mirror_feature_UG(feat_reader_args *a)
{
    std::vector<tag_t> tags;
    std::vector<std::string> roles;
    uf_list_p_t list = nullptr;
    const bool row = reads_table_row(a);
    if (row)
        suppress_feature_for_refs(a->feats, a->row, &list);
    if (ask_feature_references(a->tag, &tags, &roles) != 0) {
        if (row)
            unsuppress_feature_for_refs(a->feats, a->row, &list);
        progress_debug("<FEAT> - Error obtaining MIRROR parameters for entity %d\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    int plane_id = -1;
    for (size_t k = 0; k < tags.size(); k++) {
        if (qxl_debug_set)
            progress_debug("<FEAT> - ref_parents[%d] = %d, name '%s\n", (int)k, (int)tags[k], roles[k].c_str());
        int type = 0, subtype = 0;
        if (get_feat_parent_type(roles[k].c_str()) != PARENT_MIRROR_PLANE ||
            check_uf_status("Failure from UF_OBJ_ask_type_and_subtype",
                            UF_OBJ_ask_type_and_subtype(tags[k], &type, &subtype)) != 0 ||
            (type != UF_plane_type && type != UF_datum_plane_type))
            continue;
        if (qxl_debug_set)
            progress_debug("<FEAT> - Tag %d is type %d, %d\n", (int)tags[k], type, subtype);
        const int id = mirror_plane_entry(a, tags[k], type);
        if (id < 0)
            progress_debug("<FEAT> - ERROR - reading mirror plane entity (plane - ug tag %d)\n", (int)tags[k]);
        else
            plane_id = id;
    }
    if (row)
        unsuppress_feature_for_refs(a->feats, a->row, &list);
    // Without a plane there is no mirror to store.
    if (plane_id < 0) {
        progress_error("<FEAT> - Error - MIRROR %d has no readable mirror plane\n", (int)a->tag);
        return feature_reader_made_nothing(a);
    }
    const plane *pl = static_cast<const plane *>(a->store->gco_data[plane_id].entity);
    double m[12] = {0};
    for (int k = 0; k < 3; k++) {
        m[k] = pl->org[k];
        m[3 + k] = pl->uvec[k];
        m[6 + k] = pl->vvec[k];
    }
    const int status = make_transform_entry(a, TRANSFORM_MIRROR, 1.0, "1.000000", m, "transform (mirror)");
    tag_t meta = NULL_TAG;
    if (status >= -1 && row && find_meta_child_ug(a->tag, &meta) == 1) {
        for (int r = a->row; r < a->count; r++)
            if (a->feats[r].ug_tag == meta) {
                a->feats[r].ftype_id = FEAT_NOPROCESS;
                if (qxl_debug_set)
                    progress_debug("<FEAT> - Feature '%s' is incoroprated into MIRROR operation\n",
                                   a->feats[r].fname.c_str());
                break;
            }
    }
    return status;
}

int RD_instance_feature_UG(feat_reader_args *a)
{
    if (qxl_debug_set)
        progress_debug("<FEAT> -   num_exps = %d\n", count_feature_expressions(a->tag));
    std::vector<tag_t> tags;
    std::vector<std::string> roles;
    if (ask_feature_references(a->tag, &tags, &roles) == 0 && qxl_debug_set) {
        progress_debug("<FEAT> - num_ref_parents = %d\n", (int)tags.size());
        for (size_t k = 0; k < tags.size(); k++)
            progress_debug("<FEAT> - Parent %d - Tag %d '%s'\n", (int)k, (int)tags[k], roles[k].c_str());
    }
    if (reads_table_row(a))
        a->feats[a->row].ftype_id = FEAT_NOPROCESS;
    return 0;
}
