// The older NX revolution (SWP104 "REVOLVED") as a rotational sweep
// primitive: its profile curves in one loop on their plane, the axis of
// revolution, the two angles in radians and the two offsets, each with
// its expression text.
#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/plane_relations.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/extrusion_params.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/profile_curves.h"
#include "nx_read/features/region_curves.h"
#include "nx_read/features/swept_frame.h"
#include "nx_read/features/reader_entries.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool trace()
{
    return qxl_debug_set;
}

// The revolution's parameters as its messages name them.
const swept_parameter k_parameters[4] = {
    {"angle 1", "limit 1", true},
    {"angle 2", "limit 2", true},
    {"offset 1", "offset 1", true},
    {"offset 2", "offset 2", false},
};

// The point and direction of the last DATUM_AXIS parent of the row; false
// when there is none.
bool datum_axis_of_parents(const feat_reader_args *a, double point[3], double axis[3])
{
    bool found = false;
    const feat &row = a->feats[a->row];
    for (size_t i = 0; i < row.parent_tags.size() && (int)i < row.num_parents; i++) {
        char *type = nullptr;
        UF_MODL_ask_feat_type(row.parent_tags[i], &type);
        const bool datum_axis = type != nullptr && std::strstr(type, "DATUM_AXIS") != nullptr;
        UF_free(type);
        if (!datum_axis)
            continue;
        double p[3], d[3];
        if (check_uf_status("Failure from UF_MODL_ask_datum_axis_parms",
                            UF_MODL_ask_datum_axis_parms(row.parent_tags[i], p, d)) != 0)
            continue;
        if (trace()) {
            progress_debug("<FEAT> -     normal = %f %f %f\n", d[0], d[1], d[2]);
            progress_debug("<FEAT> -     centre = %f %f %f\n", p[0], p[1], p[2]);
        }
        for (int k = 0; k < 3; k++) {
            point[k] = p[k];
            axis[k] = d[k];
        }
        found = true;
    }
    return found;
}

// The profile plane through the first curve's points at 0 and 0.5 and the
// axis point: 0, or -1 (the plane left as it was).
int plane_through_axis(gco_data *entries, int curve, const double axis_point[3], double pln[9])
{
    const double params[2] = {0.0, 0.5};
    double pts[6];
    if (eval_gco_curve(entries, curve, 2, params, 1, pts) != 0)
        return -1;
    if (trace()) {
        progress_debug("<FEAT> - attempting cplane create with points\n");
        progress_debug("<FEAT> -      %f %f %f\n", pts[0], pts[1], pts[2]);
        progress_debug("<FEAT> -      %f %f %f\n", pts[3], pts[4], pts[5]);
        progress_debug("<FEAT> -      %f %f %f\n", axis_point[0], axis_point[1], axis_point[2]);
    }
    plane *p = nullptr;
    if (create_3pt_plane(pts, pts + 3, axis_point, &p) != 0 || p == nullptr)
        return -1;
    for (int k = 0; k < 3; k++) {
        pln[k] = p->org[k];
        pln[3 + k] = p->uvec[k];
        pln[6 + k] = p->vvec[k];
    }
    free_plane(&p);
    if (trace()) {
        progress_debug("<FEAT> :  cpln = %f %f %f\n", pln[0], pln[1], pln[2]);
        progress_debug("<FEAT> :         %f %f %f\n", pln[3], pln[4], pln[5]);
        progress_debug("<FEAT> :         %f %f %f\n", pln[6], pln[7], pln[8]);
    }
    return 0;
}

void list_parents(tag_t feature)
{
    if (!trace())
        return;
    tag_t *parents = nullptr;
    char **names = nullptr;
    int n = 0;
    if (UF_MODL_ask_references_of_features(&feature, 1, &parents, &names, &n) != 0)
        n = 0;
    progress_debug("<FEAT> -      num_parents for feature %d = %d\n", (int)feature, n);
    for (int i = 0; i < n && parents != nullptr; i++) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(parents[i], &type, &subtype);
        progress_debug("<FEAT> -      Parent_names %d (%d) = %s\n", i, (int)parents[i],
                       names != nullptr && names[i] != nullptr ? names[i] : "");
        progress_debug("<FEAT> -    type = %d, stype = %d\n", type, subtype);
    }
    UF_free(parents);
    if (names != nullptr)
        UF_free_string_array(n, names);
}

}  // namespace

int RD_revolved_feature_UG(feat_reader_args *a)
{
    const bool own_row = !face_feature_mode && a->feats != nullptr && a->row >= 0 && a->row < a->count;
    swept_suppression given_back(a);

    int result = 0;
    std::vector<int> curves;
    double pln[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool plane_known = true;
    std::vector<tag_t> guide_tags;
    // A face feature's placeholder keeps no contour: no curve of the store
    // stands for its profile.
    if (!face_feature_mode) {
        result = read_swept_profile(a, &curves, pln, &plane_known, &guide_tags);
        if (result < -1)
            return result;
    }

    // The angles (degrees) and offsets (part units) NX gives, and their texts.
    int n_objects = 0;
    tag_t *objects = nullptr;
    UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
    char *limits[2] = {nullptr, nullptr}, *offsets[2] = {nullptr, nullptr};
    double region[3] = {0, 0, 0}, ask_point[3] = {0, 0, 0}, ask_axis[3] = {0, 0, 1};
    logical region_flag = false, solid = true;
    check_uf_status("Failure to ask revolution",
                    UF_MODL_ask_revolution(a->tag, &n_objects, &objects, &trim, limits, offsets, region, &region_flag,
                                           &solid, ask_point, ask_axis));
    const tag_t part = feature_owner_part(a->tag);
    double values[4] = {limits[0] ? eval_feature_parameter_expression(limits[0], part) : 0.0,
                        limits[1] ? eval_feature_parameter_expression(limits[1], part) : 0.0,
                        offsets[0] ? eval_feature_parameter_expression(offsets[0], part) : 0.0,
                        offsets[1] ? eval_feature_parameter_expression(offsets[1], part) : 0.0};
    UF_free(objects);
    if (trim != nullptr) {
        UF_free(trim->trim_objects);
        UF_free(trim);
    }
    for (char *s : {limits[0], limits[1], offsets[0], offsets[1]})
        UF_free(s);
    std::string texts[4];
    swept_parameter_texts(a->tag, "Failure to ask expressions of revolution", 4, k_parameters, values, texts);

    double datum_point[3] = {0, 0, 0}, datum_axis[3] = {0, 0, 0};
    bool datum_read = false;
    if (!face_feature_mode) {
        if (region_flag && plane_known && !curves.empty()) {
            use_region_curves(pln, region, a->store, a->next_gco_id, &curves);
        }
        if (!curves.empty()) {
            std::vector<int> counts;
            count_profile_domains(a->store->gco_data, curves.data(), (int)curves.size(), &counts);
        }
        std::vector<int> guides;
        if (read_swept_guides(a, guide_tags, &guides) != 0) {
            const int axis_at = find_datum_axis_in_profile((int)guide_tags.size(), guide_tags.data());
            if (axis_at >= 0) {
                if (trace())
                    progress_debug("<FEAT> -   Curve %d is a Datum axis\n", axis_at);
                if (own_row)
                    datum_read = datum_axis_of_parents(a, datum_point, datum_axis);
            }
        }
    }

    double point[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    const int direction_status = UF_MODL_ask_sweep_direction(a->tag, point, axis);
    if (direction_status != 0 || trace()) {
        if (direction_status != 0 && trace())
            progress_debug("<FEAT> - check returned vals from UF_MODL_ask_sweep_direction\n");
        if (trace()) {
            progress_debug("<FEAT> -     Pt of rev = %f %f %f\n", point[0], point[1], point[2]);
            progress_debug("<FEAT> -   Axis of rev = %f %f %f\n", axis[0], axis[1], axis[2]);
        }
    }
    if (direction_status != 0) {
        if (datum_read) {
            for (int k = 0; k < 3; k++) {
                point[k] = datum_point[k];
                axis[k] = datum_axis[k];
            }
        } else {
            check_uf_status("Failure from UF_MODL_ask_sweep_direction", direction_status);
            progress_debug("<FEAT> - Error calling UF_MODL_ask_sweep_direction\n");
        }
    }
    if (!plane_known && !curves.empty()) {
        if (plane_through_axis(a->store->gco_data, curves[0], point, pln) == 0)
            plane_known = true;
        else
            progress_debug("<FEAT> - Error creating profile plane\n");
    }
    list_parents(a->tag);

    const double start = values[0] * QX_PI / 180.0, end = values[1] * QX_PI / 180.0;
    cont_def *contour = nullptr;
    if (!curves.empty()) {
        const int32_t count = (int32_t)curves.size();
        std::vector<int32_t> ids(curves.begin(), curves.end());
        contour = build_cont_def(1, &count, ids.data(), 1, pln);
        if (contour == nullptr)
            return feature_reader_made_nothing(a);
    }
    feature_info *info = create_feature_info(-1);
    prswp *rec = info != nullptr
                     ? create_prswp(PSOL_FULL, info, contour, point, axis, start, texts[0].c_str(), end,
                                    texts[1].c_str(), values[2], texts[2].c_str(), values[3], texts[3].c_str())
                     : nullptr;
    if (info != nullptr)
        free_feature_info(&info);
    if (contour != nullptr)
        free_cont_def(&contour);
    if (rec == nullptr)
        return feature_reader_made_nothing(a);
    if (trace())
        progress_debug("<FEAT> -    creating rot sweep prim at gco id %d\n", *a->next_gco_id);
    const int id = *a->next_gco_id;
    if (add_primitive_entry(a, 6, rec) != 0)
        return feature_reader_made_nothing(a);
    if (own_row)
        a->feats[a->row].gco_id = id;
    return result;
}
