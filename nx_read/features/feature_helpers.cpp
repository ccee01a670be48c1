// Shared services of the feature readers (feature_helpers.h).
#include "nx_read/features/feature_helpers.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/surface_readers.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_iset.h"
#include "platform/nx_ugopen/uf_modl_sets.h"
#include "platform/nx_ugopen/uf_obj.h"

namespace {

const int FEATURE_OBJECT_TYPE = 205;
const int POINT_OBJECT_TYPE = 2;
const int PRIMSOL_TYPE = 29;

// The origin and normal of a mirror set's plane, as NX gives them.
bool mirror_plane(tag_t set, double origin[3], double normal[3])
{
    tag_t plane = NULL_TAG, feature = NULL_TAG;
    if (check_uf_status("UF_MODL_ask_plane_of_mirror_set", UF_MODL_ask_plane_of_mirror_set(set, &plane)) != 0)
        return false;
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(plane, &type, &subtype);
    if (qxl_debug_set)
        progress_debug("mplane_tag %d is type %d stype %d\n", (int)plane, type, subtype);
    if (check_uf_status("UF_MODL_ask_object_feat", UF_MODL_ask_object_feat(plane, &feature)) != 0)
        return false;
    std::string kind = ask_feat_text(UF_MODL_ask_feat_type, feature, "UF_MODL_ask_feat_type");
    if (qxl_debug_set)
        progress_debug("<FEAT> - feature tag of plane is %d, type '%s'\n", (int)feature, kind.c_str());
    if (kind.find("DATUM_PLANE") != std::string::npos) {
        char *offset = nullptr, *angle = nullptr;
        int status = check_uf_status("UF_MODL_ask_datum_plane_parms",
                                     UF_MODL_ask_datum_plane_parms(feature, origin, normal, &offset, &angle));
        UF_free(offset);
        UF_free(angle);
        if (status != 0)
            return false;
        if (qxl_debug_set)
            progress_debug("<FEAT> - ask_datum_plane_parms gives origin (%f %f %f),normal = (%f %f %f)\n", origin[0],
                           origin[1], origin[2], normal[0], normal[1], normal[2]);
        return true;
    }
    if (kind.find("DATUM_CSYS") == std::string::npos)
        return false;
    int n = 0;
    tag_t *objects = nullptr;
    bool found = false;
    if (UF_MODL_ask_feat_object(feature, &n, &objects) == 0)
        for (int i = 0; i < n && !found; i++) {
            int t = 0, s = 0;
            if (UF_OBJ_ask_type_and_subtype(objects[i], &t, &s) == 0 && t == POINT_OBJECT_TYPE)
                found = check_uf_status("UF_CURVE_ask_point_data", UF_CURVE_ask_point_data(objects[i], origin)) == 0;
        }
    UF_free(objects);
    tag_t matrix = NULL_TAG;
    double values[9];
    if (!found || check_uf_status("UF_CSYS_ask_matrix_of_object", UF_CSYS_ask_matrix_of_object(plane, &matrix)) != 0 ||
        check_uf_status("UF_CSYS_ask_matrix_values", UF_CSYS_ask_matrix_values(matrix, values)) != 0)
        return false;
    for (int k = 0; k < 3; k++)
        normal[k] = values[6 + k];
    if (qxl_debug_set)
        progress_debug("<FEAT> - CSYS - origin (%f %f %f),normal = (%f %f %f)\n", origin[0], origin[1], origin[2],
                       normal[0], normal[1], normal[2]);
    return true;
}

}  // namespace

int get_tool_ref_feature_refs(tag_t feature, feat *feats, int row, tag_t *master, std::vector<tag_t> *refs,
                              std::vector<std::string> *roles)
{
    (void)feature;
    feat &r = feats[row];
    int type = 0, subtype = 0;
    if (r.tool_ref <= 0 || UF_OBJ_ask_type_and_subtype((tag_t)r.tool_ref, &type, &subtype) != 0 ||
        type != FEATURE_OBJECT_TYPE)
        return 0;
    tag_t m = (tag_t)r.tool_ref;
    tag_t *tags = nullptr, *parents = nullptr, *children = nullptr;
    char **names = nullptr;
    int n = 0, np = 0, nc = 0;
    if (check_uf_status("UF_MODL_ask_references_of_features",
                        UF_MODL_ask_references_of_features(&m, 1, &tags, &names, &n)) != 0)
        return 0;
    if (check_uf_status("UF_MODL_ask_feat_relatives", UF_MODL_ask_feat_relatives(m, &np, &parents, &nc, &children)) !=
        0) {
        UF_free(tags);
        UF_free_string_array(n, names);
        return 0;
    }
    if (np > 0) {
        r.parent_tags.assign(parents, parents + np);
        r.num_parents = np;
    }
    if (nc > 0) {
        r.child_tags.assign(children, children + nc);
        r.num_childs = nc;
    }
    *master = m;
    refs->assign(tags, tags + n);
    roles->clear();
    for (int i = 0; i < n; i++)
        roles->push_back(names != nullptr && names[i] != nullptr ? names[i] : "");
    UF_free(tags);
    UF_free_string_array(n, names);
    UF_free(parents);
    UF_free(children);
    return 1;
}

int read_datum_plane_entry_ug(tag_t datum_plane, gco_data *entry)
{
    double origin[3], normal[3];
    char *offset = nullptr, *angle = nullptr;
    int status = check_uf_status("UF_MODL_ask_datum_plane_parms",
                                 UF_MODL_ask_datum_plane_parms(datum_plane, origin, normal, &offset, &angle));
    UF_free(offset);
    UF_free(angle);
    if (status != 0)
        return -1;
    const double f = unit_conversion_factor();
    for (int k = 0; k < 3; k++)
        origin[k] *= f;
    plane *pl = nullptr;
    if (make_plane_record(origin, normal, &pl) != 0)
        return -1;
    entry->entity = pl;
    return 0;
}

int get_iset_master_ug(tag_t iset, tag_t *master)
{
    uf_list_p_t instances = nullptr;
    if (check_uf_status("Error calling UF_MODL_ask_instance", UF_MODL_ask_instance(iset, &instances)) != 0)
        return 1;
    int n = 0;
    if (check_uf_status("Error calling UF_MODL_ask_list_count", UF_MODL_ask_list_count(instances, &n)) == 0 &&
        qxl_debug_set)
        progress_debug("\n\n<FEAT> - %d Items in instance list\n", n);
    tag_t first = NULL_TAG;
    int status = check_uf_status("Error calling UF_MODL_ask_list_item", UF_MODL_ask_list_item(instances, 0, &first));
    UF_MODL_delete_list(&instances);
    if (status != 0)
        return 1;
    tag_t m = NULL_TAG;
    if (check_uf_status("Error calling UF_MODL_ask_master", UF_MODL_ask_master(first, &m)) != 0)
        return 1;
    *master = m;
    return 0;
}

tag_t find_mirror_set_of_feature(tag_t feature, tag_t *mirrored)
{
    for (const mirror_set &m : mirror_set_table)
        for (size_t k = 0; k < m.member_tags.size() && (int)k < m.num_members; k++)
            if (m.member_tags[k] == feature) {
                *mirrored = (int)k < m.num_feats && k < m.feat_tags.size() ? m.feat_tags[k] : NULL_TAG;
                return m.set_tag;
            }
    *mirrored = NULL_TAG;
    return NULL_TAG;
}

int get_mirror_transform_ug(tag_t set, tag_t mirrored, double transform[12], int *gco_id, const gco_data *entries,
                            int count)
{
    double origin[3], normal[3], m[16];
    if (!mirror_plane(set, origin, normal) || check_uf_status("UF_MTX4_mirror", UF_MTX4_mirror(origin, normal, m)) != 0)
        return 0;
    if (qxl_debug_set) {
        progress_debug("Mirror transform matrix = \n");
        for (int k = 0; k < 16; k++)
            progress_continue("%f%c", m[k], (k + 1) % 4 == 0 ? '\n' : ' ');
    }
    static const int order[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 3, 7, 11};
    for (int k = 0; k < 12; k++)
        transform[k] = m[order[k]];
    for (int i = 0; i < count; i++)
        if (entries[i].header != nullptr && entries[i].he_id == (int32_t)mirrored &&
            entries[i].header->entity_type == PRIMSOL_TYPE) {
            *gco_id = i;
            if (qxl_debug_set)
                progress_debug("<FEAT> - gco id of mirror parent = %d\n", i);
            break;
        }
    return 0;
}

void transform_to_output_units(double transform[12])
{
    const double f = unit_conversion_factor();
    for (int k = 9; k < 12; k++)
        transform[k] *= f;
}
