// The older swept features (type "SWP104"), told apart by the start of
// their name, and the EXTRUDED extrusion among them as a linear sweep
// primitive: a mirror set's member as a mirrored copy of its source's
// primitive, a face feature's placeholder, or read from its profile
// curves, limits, offsets and taper.
#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "gco/transforms/transform_entity.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/extrude_reader.h"
#include "nx_read/features/extrusion_params.h"
#include "nx_read/features/feature_helpers.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/profile_curves.h"
#include "nx_read/features/region_curves.h"
#include "nx_read/features/profile_utilities.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/reference_reads.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool trace()
{
    return qxl_debug_set;
}

// Takes back the entries from `first` on.
void drop_from(feat_reader_args *a, int first)
{
    while (a->store->num_ents > first)
        clear_gco_entity(a->store->gco_data, --a->store->num_ents);
    *a->next_gco_id = first;
}

// A new entry at the store's end: its id, or -1.
int new_entry(feat_reader_args *a)
{
    if (*a->next_gco_id != a->store->num_ents || reserve_gco_entries(a->store, 1) != 0)
        return -1;
    int id = add_gco_entry(a->store);
    if (id >= 0)
        *a->next_gco_id = id + 1;
    return id;
}

// The member of a mirror set as a mirrored copy of its source's primitive:
// 0 made, 1 no source primitive (read the feature itself), -2 a copy or
// transform failed (what was made taken back).
int mirrored_copy(feat_reader_args *a)
{
    tag_t source = NULL_TAG;
    tag_t set = find_mirror_set_of_feature(a->tag, &source);
    if (set == NULL_TAG || source == NULL_TAG)
        return 1;
    double m[12];
    int prim = -1;
    get_mirror_transform_ug(set, source, m, &prim, a->store->gco_data, *a->next_gco_id);
    if (prim < 0)
        return 1;
    // NX gives the mirror in part units; the source's curves and sweep were
    // read in output units.
    transform_to_output_units(m);
    const psol *ps = static_cast<const psol *>(a->store->gco_data[prim].entity);
    if (ps == nullptr || ps->psol_type != 8 || ps->prim == nullptr)
        return 1;
    const int first = *a->next_gco_id;
    cont_def *source_contour = static_cast<const plswp *>(ps->prim)->contour;
    cont_def *c = source_contour != nullptr ? copy_cont_def(&source_contour) : nullptr;
    bool failed = source_contour != nullptr && c == nullptr;
    for (int s = 0; c != nullptr && s < c->num_sols && !failed; s++)
        for (int d = 0; d < c->sols[s]->num_doms && !failed; d++) {
            cont_dom *dom = c->sols[s]->doms[d];
            for (int i = 0; i < dom->num_curves && !failed; i++) {
                const int from = dom->curve_ids[i];
                const int id = new_entry(a);
                if (id < 0 || copy_gco_data_entity(a->store->gco_data, from, a->store->gco_data, id) != 0) {
                    progress_debug("<FEAT> - Error copying contour curve ent (gco id %d) for mirrored feature\n", from);
                    failed = true;
                    break;
                }
                a->store->gco_data[id].he_id = 0;
                dom->curve_ids[i] = id;
                if (transform_entity_by_matrix(a->store->gco_data, id, m) != 0) {
                    progress_debug("<FEAT> - Error transforming contour curve ent (gco id %d) for mirrored feature\n",
                                   id);
                    failed = true;
                }
            }
        }
    int id = failed ? -1 : new_entry(a);
    if (!failed && (id < 0 || copy_gco_data_entity(a->store->gco_data, prim, a->store->gco_data, id) != 0)) {
        progress_debug("<FEAT> - Error copying plswp ent (gco id %d) for mirrored feature\n", prim);
        failed = true;
    }
    if (!failed) {
        plswp *copy = static_cast<plswp *>(static_cast<psol *>(a->store->gco_data[id].entity)->prim);
        free_cont_def(&copy->contour);
        copy->contour = c;
        c = nullptr;
        // The record alone: its curves are the copies mirrored above, which
        // a transform of the entry with its dependants would mirror back.
        if (transform_entity(&a->store->gco_data[id], m) != 0) {
            progress_debug("<FEAT> - Error transforming plswp ent (gco id %d) for mirrored feature\n", id);
            failed = true;
        }
    }
    if (c != nullptr)
        free_cont_def(&c);
    if (failed) {
        // A copy that is not wholly mirrored is no primitive of the member.
        drop_from(a, first);
        return -2;
    }
    if (trace())
        progress_debug("<FEAT> -    mirrored linear sweep prim copied to gco id %d\n", id);
    a->store->gco_data[id].he_id = (int32_t)a->tag;
    a->feats[a->row].gco_id = id;
    return 0;
}

// A face feature's placeholder: a linear sweep with no contour (the
// writer refuses it rather than sweeping an unrelated curve), marked by
// its end flag.
int face_feature_placeholder(feat_reader_args *a)
{
    double point[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    if (check_uf_status("UF_MODL_ask_sweep_direction", UF_MODL_ask_sweep_direction(a->tag, point, axis)) == 0 &&
        trace()) {
        progress_debug("<FEAT> -     Pt of rev = %f %f %f\n", point[0], point[1], point[2]);
        progress_debug("<FEAT> -   Axis of rev = %f %f %f\n", axis[0], axis[1], axis[2]);
    }
    const double plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    feature_info *info = create_feature_info(-1);
    plswp *rec = create_plswp(PSOL_FULL, info, nullptr, axis, 1, 0.0, "0.0", 0.0, "0.0", plane, plane, 0.0, "0.0", 0.0,
                              "0.0", 0.0, "0.0", EXTRUDED_PLACEHOLDER);
    free_feature_info(&info);
    if (rec == nullptr)
        return -2;
    return add_primitive_entry(a, 8, rec) == 0 ? 0 : -2;
}

}  // namespace

int RD_extruded_feature_UG(feat_reader_args *a)
{
    if (face_feature_mode)
        return face_feature_placeholder(a);
    if (a->feats != nullptr) {
        int m = mirrored_copy(a);
        if (m != 1)
            return m;
    }
    double values[5];
    char *texts[5];
    UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
    double region[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
    logical region_flag = false;
    const int first_entry = *a->next_gco_id;
    if (ask_extrusion_params_ug(a->tag, values, texts, &trim, region, &region_flag, direction) != 0)
        return -2;
    std::string taper_text = texts[EXTRUSION_TAPER] ? texts[EXTRUSION_TAPER] : "0.0";
    std::string lim1 = texts[EXTRUSION_LIMIT1] ? texts[EXTRUSION_LIMIT1] : "0";
    std::string lim2 = texts[EXTRUSION_LIMIT2] ? texts[EXTRUSION_LIMIT2] : "0";
    std::string off1 = texts[EXTRUSION_OFFSET1] ? texts[EXTRUSION_OFFSET1] : "0.0";
    std::string off2 = texts[EXTRUSION_OFFSET2] ? texts[EXTRUSION_OFFSET2] : "0.0";
    const int trim_count = trim != nullptr ? trim->trim_count : -1;
    if (trace() && trim != nullptr) {
        progress_debug("<FEAT> -   Extrusion Trim Structure Trim Count = %d Tags ", trim->trim_count);
        for (int i = 0; i < trim->trim_count && trim->trim_objects != nullptr; i++)
            progress_debug("%d ", (int)trim->trim_objects[i]);
        progress_debug("\n");
    }
    free_extrusion_params(texts, &trim);
    double taper = values[EXTRUSION_TAPER], dist1 = values[EXTRUSION_LIMIT1], dist2 = values[EXTRUSION_LIMIT2];
    double offset1 = values[EXTRUSION_OFFSET1], offset2 = values[EXTRUSION_OFFSET2];
    const bool has_offsets = std::fabs(offset1) > 1e-7 || std::fabs(offset2) > 1e-7;
    if (trace())
        progress_debug("<FEAT> -    taper %f limits %f %f offsets %f %f\n", taper, dist1, dist2, offset1, offset2);

    extrude_suppression r{a};
    if (a->feats != nullptr) {
        suppress_feature_for_refs(a->feats, a->row, &r.suppressed);
        r.held = true;
    }
    int n_profile = 0, n_guide = 0;
    tag_t *profile = nullptr, *guide = nullptr;
    if (check_uf_status("Failure from UF_MODL_ask_sweep_curves",
                        UF_MODL_ask_sweep_curves(a->tag, &n_profile, &profile, &n_guide, &guide)) != 0) {
        UF_free(profile);
        UF_free(guide);
        return -2;
    }
    std::vector<tag_t> profile_tags(profile, profile + n_profile), guide_tags(guide, guide + n_guide);
    UF_free(profile);
    UF_free(guide);
    for (size_t i = 0; i < profile_tags.size() && trace(); i++)
        progress_debug("<FEAT> -   profile tag %d = %d\n", (int)i, (int)profile_tags[i]);

    int result = 0;
    std::vector<int> curves;
    if (!profile_tags.empty()) {
        int missed =
            read_profile_curves_ug(a->store, a->next_gco_id, (int)profile_tags.size(), profile_tags.data(), &curves);
        if (missed != 0) {
            progress_debug("<FEAT> - Errors reading %d profile curves\n", -missed);
            result = -1;
        }
    }
    if (curves.empty()) {
        progress_debug("\n");
        progress_debug("<FEAT> - Error - unable to get any profile curve details for sweep\n");
        progress_debug("\n");
        progress_debug("<FEAT> - Error - Sweep will NOT be processed\n\n");
        return feature_reader_made_nothing(a);
    }
    double plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool plane_known = find_profile_plane(a->store->gco_data, curves.data(), (int)curves.size(), plane) == 0;
    if (!plane_known)
        progress_warning("<WARNING> - Possible problem determining contour plane, check results\n");
    if (region_flag && plane_known) {
        use_region_curves(plane, region, a->store, a->next_gco_id, &curves);
    }
    std::vector<int> counts;
    count_profile_domains(a->store->gco_data, curves.data(), (int)curves.size(), &counts);

    std::vector<int> ref_ids, ref_types;
    if (trim_count >= 0)
        read_extrude_limit_references(a, &ref_ids, &ref_types, a->layer, true);
    else if (trace())
        progress_debug("<FEAT> - No values returned in trim_ptr structure\n");
    if (trim_count > 0 && (int)ref_ids.size() < trim_count) {
        // A prism between its numeric limits would not be the body: the
        // body is read as it stands instead.
        progress_warning(
            "WARNING : extruded feature %d '%s' is trimmed by %d objects of which %d are read - "
            "its body is read through Parasolid\n",
            (int)a->tag, a->name, trim_count, (int)ref_ids.size());
        drop_from(a, first_entry);
        return feature_reader_made_nothing(a);
    }
    if (ref_types.size() == 1) {
        ref_types[0] = 8;
    } else if (ref_types.size() == 2) {
        ref_types[0] = 5;
        ref_types[1] = 8;
    }
    if (!guide_tags.empty()) {
        std::vector<int> guides;
        int missed =
            read_profile_curves_ug(a->store, a->next_gco_id, (int)guide_tags.size(), guide_tags.data(), &guides);
        if (missed != 0) {
            progress_debug("<FEAT> - Errors reading %d guide curves\n", -missed);
            result = -1;
        }
    }
    double point[3] = {0, 0, 0}, axis[3] = {0, 0, 0};
    if (UF_MODL_ask_sweep_direction(a->tag, point, axis) == 0 && trace()) {
        progress_debug("<FEAT> -     Pt of rev = %f %f %f\n", point[0], point[1], point[2]);
        progress_debug("<FEAT> -   Axis of rev = %f %f %f\n", axis[0], axis[1], axis[2]);
    }
    if (has_offsets && curves.size() >= 2)
        progress_error("Error : Extrude with offsets and multiple profile curves not supported\n");
    extrude_values v = extrude_values_of(direction, plane, {dist1, dist2, offset1, offset2, taper},
                                         {lim1, lim2, off1, off2, taper_text}, curves, counts, ref_ids, ref_types);
    int rc = write_extrude_primitive(a, &r, true, has_offsets || !plane_known, &v);
    if (rc != 0)
        return -2;
    r.release();
    return result;
}

int RD_swp104_feature_UG(feat_reader_args *a)
{
    char *name = nullptr;
    check_uf_status("Failure to ask feature name", UF_MODL_ask_feat_name(a->tag, &name));
    const char *n = name != nullptr ? name : "";
    int result = -2;
    if (std::strncmp(n, "EXTRUDED", 8) == 0)
        result = RD_extruded_feature_UG(a);
    else if (std::strncmp(n, "REVOLVED", 8) == 0)
        result = RD_revolved_feature_UG(a);
    else if (std::strncmp(n, "SWEEP", 5) == 0)
        result = RD_sweep_feature_UG(a);
    else if (std::strncmp(n, "CABLE", 5) == 0)
        result = RD_cable_feature_UG(a);
    else
        progress_debug("<FEAT> -   feature (%s) type 'SWP104' not supported\n", n);
    UF_free(name);
    return result;
}
