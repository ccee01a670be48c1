// The EXTRUDE feature (an extrusion NX describes by a section) as a linear
// sweep primitive: the profile from the section's output curves, a sketch
// or the feature's references, else from a planar end face of the
// feature's own solid; the limits, their up-to faces, offsets and taper.
#include "nx_read/features/extrude_reader.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/profile_dimensions.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_helpers.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_rollback.h"
#include "nx_read/features/parent_types.h"
#include "nx_read/features/profile_curves.h"
#include "nx_read/features/profile_utilities.h"
#include "nx_read/features/reader_entries.h"
#include "nx_read/features/reference_reads.h"
#include "nx_read/features/section_data.h"
#include "nx_read/features/sketch_reader.h"
#include "parasolid/read/ps_face_reader.h"
#include "parasolid/read/ps_read_store.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_mswp.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int PLANE_SURFACE = 4001;
const int SKETCH_SUBTYPE = 1;

bool trace()
{
    return qxl_debug_set;
}

std::string g16(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.16g", v);
    return b;
}

// NX's "name=formula" text as the formula the parameter evaluator takes.
std::string formula_of(const char *text)
{
    const char *eq = std::strchr(text, '=');
    return eq != nullptr ? std::string(eq + 1) : std::string(text);
}

// A line of the face step: as it stands in the progress file for EXTRUDE,
// at debug level (`error` at error level) for the older EXTRUDED.
void say(bool older, bool error, const char *format, ...) QX_PRINTF(3, 4);
void say(bool older, bool error, const char *format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (!older)
        progress_raw("%s", line);
    else if (error)
        progress_error("%s", line);
    else
        progress_debug("%s", line);
}

// The references of the feature with their roles (empty when NX gives none).
void feature_references(tag_t feature, std::vector<tag_t> *tags, std::vector<std::string> *roles)
{
    tags->clear();
    roles->clear();
    tag_t *parents = nullptr;
    char **names = nullptr;
    int n = 0;
    if (check_uf_status("Failure to ask references_of_features",
                        UF_MODL_ask_references_of_features(&feature, 1, &parents, &names, &n)) == 0) {
        for (int i = 0; i < n; i++) {
            tags->push_back(parents[i]);
            roles->push_back(names != nullptr && names[i] != nullptr ? names[i] : "");
        }
    }
    UF_free(parents);
    if (names != nullptr)
        UF_free_string_array(n, names);
}

void list_wireframe(tag_t container)
{
    (void)container;
    // The stand-in keeps no smart wireframe containers: nothing to list.
}

}  // namespace

// Step: the faces or datum planes bounding the limits.
void read_extrude_limit_references(feat_reader_args *a, std::vector<int> *ids, std::vector<int> *types, int layer,
                                   bool older)
{
    std::vector<tag_t> tags;
    std::vector<std::string> roles;
    feature_references(a->tag, &tags, &roles);
    if (tags.empty())
        return;
    int occurrence = 0;
    for (size_t i = 0; i < tags.size(); i++) {
        if (get_feat_parent_type(roles[i].c_str()) != FEAT_PARENT_TRIM_FACE)
            continue;
        occurrence++;
        int count = 0, id = -1, flag = 0;
        tag_t reference = tags[i];
        if (read_ref_face_ug(a->store, a->next_gco_id, roles, &tags, FEAT_PARENT_TRIM_FACE, occurrence, &count, &id,
                             &flag) == 0 &&
            id >= 0) {
            ids->push_back(id);
            types->push_back(1);
            continue;
        }
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(reference, &type, &subtype);
        if (type != UF_datum_plane_type)
            continue;
        int found = -1;
        for (int k = 0; k < *a->next_gco_id && found < 0; k++) {
            const gco_data &e = a->store->gco_data[k];
            if (e.he_id == (int32_t)reference && e.header != nullptr && e.header->entity_type == PLANE)
                found = k;
        }
        if (found >= 0) {
            say(older, false, "<FEAT> -     plane_id (%d) already read (gco id = %d)\n", (int)reference, found);
            ids->push_back(found);
            types->push_back(1);
            continue;
        }
        tag_t plane_feature = NULL_TAG;
        if (check_uf_status("UF_MODL_ask_object_feat for datum plane",
                            UF_MODL_ask_object_feat(reference, &plane_feature)) != 0 ||
            plane_feature == NULL_TAG)
            continue;
        const int at = *a->next_gco_id;
        say(older, false, "<FEAT> -     processing plane_id (%d) into gco id %d\n", (int)reference, at);
        if (at != a->store->num_ents || reserve_gco_entries(a->store, 1) != 0 || add_gco_entry(a->store) != at)
            continue;
        gco_data &e = a->store->gco_data[at];
        if (read_datum_plane_entry_ug(plane_feature, &e) != 0) {
            clear_gco_entity(a->store->gco_data, at);
            a->store->num_ents = at;
            continue;
        }
        e.header = create_entity_header(HEADER_FIELDS, PLANE, layer, 'm', 'y', 'n', 'g');
        e.relations = nullptr;
        e.attributes = nullptr;
        e.he_id = (int32_t)plane_feature;
        ids->push_back(at);
        types->push_back(1);
        *a->next_gco_id = at + 1;
    }
}

// Takes back the entries from `from` on (a face read for its plane that
// the profile does not use), so that none of them stays live.
static void erase_entries(feat_reader_args *a, int from)
{
    while (a->store->num_ents > from)
        drop_last_ps_read_entry(a->store);
    *a->next_gco_id = a->store->num_ents;
}

// Step: the profile from a planar face of the feature not parallel to the
// direction. 0, or -2 (the reader's refusal, with its message).
int extrude_profile_from_face(feat_reader_args *a, extrude_suppression *r, bool older, double direction[3],
                              double *dist1, double *dist2, extrude_face_profile *out, int first_curve)
{
    int sign = 0;
    const int before = a->processed_prim_ops != nullptr ? *a->processed_prim_ops : 0;
    auto restore = [&]() {
        if (a->processed_prim_ops != nullptr)
            *a->processed_prim_ops = before;
    };
    const int boolean = a->feats != nullptr ? a->feats[a->row].ug_boolean : 0;
    // The older EXTRUDED asks only of a subtracting feature and scales the
    // direction by the face's dot product without a sign rule.
    bool scale_only = false;
    if ((boolean == 7 || (boolean == 6 && !older)) && a->feats != nullptr && a->processed_prim_ops != nullptr) {
        check_feature_booleaned_at_create(a->feats, a->row, a->count, a->processed_prim_ops);
        if (*a->processed_prim_ops != before) {
            if (older)
                scale_only = true;
            else
                sign = boolean == 7 ? 1 : -1;
            if (trace())
                progress_raw(older
                                 ? "<FEAT> : Extrude feature subtracted at create time - profile checks reqd\n"
                                 : "<FEAT> : Extrude feature subtracted/united at create time - profile checks reqd\n");
        }
    }
    say(older, false, "<FEAT> -  Warning - Sweep offsets - get feature face info\n");
    r->release();
    uf_list_p_t faces = nullptr;
    if (check_uf_status("UF_MODL_ask_feature_faces for extrusion", UF_MODL_ask_feat_faces(a->tag, &faces)) != 0) {
        say(older, true, "Error : Unable to determine extrusion plane\n");
        restore();
        return -2;
    }
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    if (trace())
        progress_raw("<FEAT> : No of faces in EXTRUSIOn = %d\n", n);
    if (n < 1) {
        UF_MODL_delete_list(&faces);
        say(older, true, "Error : No. of feature faces returned = 0\n");
        restore();
        return -2;
    }
    translator_option_state *o = &translator_options;
    o->scale_factor = 1000.0 / effective_units_factor(o->units_factor);
    bool accepted = false;
    gco_block *store = a->store;
    for (int i = 0; i < n && !accepted; i++) {
        tag_t f = NULL_TAG, ps = NULL_TAG;
        UF_MODL_ask_list_item(faces, i, &f);
        if (check_uf_status("calling UF_PS_ask_ps_tag_of_object", UF_PS_ask_ps_tag_of_object(f, &ps)) != 0)
            continue;
        int kind = 0;
        int status = rd_face_surf_ps((int)ps, &kind);
        if (status != 0) {
            say(older, true, "Error : %d reading surftype for face via PS (ps tag = %d)\n", status, (int)ps);
            continue;
        }
        if (kind != PLANE_SURFACE) {
            say(older, false, "<FEAT> : surface type for face %d is type '%d', plane expected\n", i, kind);
            continue;
        }
        *a->next_gco_id = store->num_ents;
        const int b = store->num_ents;
        if (trace())
            progress_raw("<FEAT> : Face tag = %d PS tag %d\n", (int)f, (int)ps);
        ps_read_index *index = create_ps_read_index();
        int face_id = -1, surface_type = 0;
        status = index != nullptr ? rd_face((int)ps, store, index, &face_id, &surface_type) : -1;
        free_ps_read_index(&index);
        *a->next_gco_id = store->num_ents;
        if (status != 0 || face_id < 0) {
            say(older, true, "Error : %d reading face via PS (ps tag = %d)\n", status, (int)ps);
            erase_entries(a, b);
            continue;
        }
        const face *fc = static_cast<const face *>(store->gco_data[face_id].entity);
        if (trace())
            progress_raw("<FEAT> : Face (gco id %d) Surface (gco id %d) Type %d\n", face_id, fc->surfid, surface_type);
        const plane *pl = nullptr;
        if (fc->surfid >= 0 && fc->surfid < store->num_ents && store->gco_data[fc->surfid].header != nullptr &&
            store->gco_data[fc->surfid].header->entity_type == PLANE)
            pl = static_cast<const plane *>(store->gco_data[fc->surfid].entity);
        if (pl == nullptr) {
            erase_entries(a, b);
            continue;
        }
        const double nrm[3] = {pl->a, pl->b, pl->c};
        if (trace())
            progress_raw("<FEAT> - face plane normal = (%f %f %f)\n", nrm[0], nrm[1], nrm[2]);
        double dot = nrm[0] * direction[0] + nrm[1] * direction[1] + nrm[2] * direction[2];
        if (std::fabs(dot) < 1e-6) {
            if (trace())
                progress_raw("<FEAT> - this face is parallel to extrude direction - try next one\n");
            // A rejected face keeps no live entries.
            erase_entries(a, b);
            continue;
        }
        accepted = true;
        for (int k = 0; k < 3; k++) {
            out->plane[k] = pl->org[k];
            out->plane[3 + k] = pl->uvec[k];
            out->plane[6 + k] = pl->vvec[k];
        }
        // Which limit the face lies at.
        double trial[3] = {direction[0], direction[1], direction[2]};
        const double limits[2] = {*dist1, *dist2};
        for (int lim = 0; lim < 2 && first_curve >= 0; lim++) {
            bool matched = false;
            for (int attempt = 0; attempt < 2 && !matched; attempt++) {
                double p[3], v[3], x[3], d = 1e30;
                profile_point_at_limit(store->gco_data, first_curve, trial, limits[lim], p, v);
                if (util_intersect_line_plane(p, nrm, pl->org, nrm, x) == 0)
                    util_distance_3d(p, x, &d);
                if (d > 1e-6) {
                    for (double &t : trial)
                        t = -t;
                    say(older, false, "<FEAT> - Warning - Profile point does not lie on face plane - retry\n");
                } else {
                    matched = true;
                    if (sign == -1 && lim == 0)
                        sign = 0;
                }
            }
            if (matched)
                break;
        }
        if (std::fabs(std::fabs(dot) - 1) > 1e-4) {
            say(older, false, "<FEAT> - Warning - Extrude with offset is subtracted at create time\n");
            say(older, false, "<FEAT> - Warning -   but Face used to derive contour is not perpendicular\n");
            say(older, false, "<FEAT> - Warning -   to original extrude direction\n");
        }
        if (scale_only) {
            for (int k = 0; k < 3; k++)
                direction[k] = dot * direction[k];
        } else if (sign != 0) {
            for (int k = 0; k < 3; k++)
                direction[k] = sign * dot * direction[k];
            progress_debug("<FEAT> - direction set to %f %f %f)\n", direction[0], direction[1], direction[2]);
        }
        if (std::fabs(*dist1) > 1e-4) {
            *dist2 -= *dist1;
            *dist1 = 0;
        }
        out->curves.clear();
        out->counts.clear();
        int k = 0;
        for (int dmn = 0; dmn < fc->ndom; dmn++) {
            out->counts.push_back(fc->nedges[dmn]);
            for (int e = 0; e < fc->nedges[dmn]; e++, k++) {
                int edge_id = fc->edgeptr[k];
                if (edge_id > 0 && edge_id < store->num_ents && store->gco_data[edge_id].entity != nullptr &&
                    store->gco_data[edge_id].header->entity_type == EDGE)
                    out->curves.push_back(static_cast<const edge *>(store->gco_data[edge_id].entity)->curvid);
            }
        }
        for (int id = b; id < *a->next_gco_id; id++) {
            bool kept = false;
            for (int c : out->curves)
                kept = kept || c == id;
            if (!kept)
                store->gco_data[id].he_id = -1;
        }
        const int loops = (int)out->counts.size();
        if (loops >= 2) {
            std::vector<int> inside((size_t)loops, -1);
            calc_profile_winding_angle(loops, inside.data(), out->counts.data(), out->curves.data(), pl,
                                       store->gco_data, *a->next_gco_id, 0);
            int outer = -1, free_loops = 0;
            for (int l = 0; l < loops; l++) {
                if (trace())
                    progress_raw("inout flag %d = %d\n", l, inside[(size_t)l]);
                if (inside[(size_t)l] == -1)
                    free_loops++, outer = outer < 0 ? l : outer;
            }
            for (size_t c = 0; c < out->curves.size() && trace(); c++)
                progress_raw("pcurves[%d] = %d\n", (int)c, out->curves[c]);
            if (free_loops == 1 && outer > 0) {
                std::vector<int> curves, counts;
                std::vector<int> starts((size_t)loops, 0);
                for (int l = 1; l < loops; l++)
                    starts[(size_t)l] = starts[(size_t)l - 1] + out->counts[(size_t)l - 1];
                auto take = [&](int l) {
                    counts.push_back(out->counts[(size_t)l]);
                    for (int c = 0; c < out->counts[(size_t)l]; c++)
                        curves.push_back(out->curves[(size_t)(starts[(size_t)l] + c)]);
                };
                take(outer);
                for (int l = 0; l < loops; l++)
                    if (l != outer)
                        take(l);
                out->curves = curves;
                out->counts = counts;
                for (size_t c = 0; c < out->curves.size() && trace(); c++)
                    progress_raw("pcurves[%d] = %d\n", (int)c, out->curves[c]);
            } else if (free_loops == 1) {
                if (trace())
                    progress_raw("<FEAT> - domain order OK\n");
            } else if (trace()) {
                progress_raw("<FEAT> - Multiple domain inout problem %d\n", free_loops);
            }
        }
    }
    UF_MODL_delete_list(&faces);
    if (!accepted) {
        say(older, true, "Error : Unable to determine extrusion plane\n");
        restore();
        return -2;
    }
    return 0;
}

bool read_extrude_sketch_profile(feat_reader_args *a, const std::vector<tag_t> &objs, std::vector<int> *curves,
                                 double plane[9])
{
    bool read = false;
    for (tag_t object : objs) {
        int type = 0, subtype = 0;
        check_uf_status("Failure from UF_OBJ_ask_type_and_subtype",
                        UF_OBJ_ask_type_and_subtype(object, &type, &subtype));
        if (type != UF_feature_type)
            continue;
        if (trace())
            progress_raw("<FEAT> - ref_parent %d is of type %d, subtype %d\n", (int)object, type, subtype);
        char *ftype = nullptr, *fname = nullptr;
        UF_MODL_ask_feat_type(object, &ftype);
        UF_MODL_ask_feat_name(object, &fname);
        progress_raw("<FEAT> - feature name = '%s', type = '%s'\n", fname ? fname : "", ftype ? ftype : "");
        UF_free(ftype);
        UF_free(fname);
        int n = 0;
        tag_t *made = nullptr;
        if (check_uf_status("UF_MODL_ask_feat_object", UF_MODL_ask_feat_object(object, &n, &made)) != 0) {
            UF_free(made);
            continue;
        }
        progress_raw("<FEAT> - n_objs = %d\n", n);
        for (int i = 0; i < n; i++) {
            int t = 0, s = 0;
            UF_OBJ_ask_type_and_subtype(made[i], &t, &s);
            if (trace())
                progress_raw("<FEAT> - objs tag %d is of type %d, subtype %d\n", (int)made[i], t, s);
            if (t != UF_sketch_type || s != SKETCH_SUBTYPE)
                continue;
            const int e = *a->next_gco_id;
            char name[256];
            if (RD_sketch_UG(a->store, a->next_gco_id, made[i], name) == 0) {
                gco_data &entry = a->store->gco_data[e];
                entry.header = create_entity_header(HEADER_FIELDS, SKETCH, 0, 'm', 'y', 'y', 'n');
                entry.relations = nullptr;
                entry.attributes = nullptr;
                entry.he_id = (int32_t)made[i];
                entry.tg_id = 0;
                const sketch *sk = static_cast<const sketch *>(entry.entity);
                for (int g = 0; g < sk->no_of_geoms; g++) {
                    int id = sk->geom_ids[g];
                    if (id < 0 || id >= a->store->num_ents || a->store->gco_data[id].header == nullptr)
                        continue;
                    int gt = a->store->gco_data[id].header->entity_type;
                    if (gt == CONIC || gt == STRING || gt == PCURVE)
                        curves->push_back(id);
                }
                if (!curves->empty())
                    order_profile_curves(a->store->gco_data, curves->data(), (int)curves->size());
                std::memcpy(plane, sk->cpln, 9 * sizeof(double));
                read = true;
            }
            break;
        }
        UF_free(made);
    }
    return read;
}

feature_info *extrude_limit_info(const std::vector<int> &ids, const std::vector<int> &kinds)
{
    feature_info *info = create_feature_info(-1);
    if (info == nullptr || ids.empty())
        return info;
    const size_t n = ids.size();
    info->face_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * n));
    info->face_flags = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * n));
    if (info->face_ids == nullptr || info->face_flags == nullptr)
        return info;
    info->num_faces = (int32_t)n;
    for (size_t i = 0; i < n; i++) {
        info->face_ids[i] = ids[i];
        info->face_flags[i] = i < kinds.size() ? kinds[i] : 1;
    }
    return info;
}

extrude_values extrude_values_of(const double direction[3], const double plane[9], const double (&numbers)[5],
                                 const std::string (&texts)[5], const std::vector<int> &curves,
                                 const std::vector<int> &counts, const std::vector<int> &ref_ids,
                                 const std::vector<int> &ref_kinds)
{
    extrude_values v;
    std::memcpy(v.direction, direction, sizeof v.direction);
    std::memcpy(v.plane, plane, sizeof v.plane);
    v.dist1 = numbers[0], v.dist2 = numbers[1], v.offset1 = numbers[2], v.offset2 = numbers[3], v.taper = numbers[4];
    v.lim1 = texts[0], v.lim2 = texts[1], v.off1 = texts[2], v.off2 = texts[3], v.taper_text = texts[4];
    // The limits and offsets are lengths of the feature's own part; the
    // profile and the store are in the run's units, and the writer takes
    // the prism's limits as lengths of the store. An inch component read
    // into millimetres has them scaled, their texts with them (the taper
    // is an angle and stays).
    const double f = unit_conversion_factor();
    if (f != 1.0) {
        v.dist1 *= f, v.dist2 *= f, v.offset1 *= f, v.offset2 *= f;
        v.lim1 = g16(v.dist1), v.lim2 = g16(v.dist2), v.off1 = g16(v.offset1), v.off2 = g16(v.offset2);
    }
    v.curves = curves, v.counts = counts, v.ref_ids = ref_ids, v.ref_kinds = ref_kinds;
    return v;
}

int write_extrude_primitive(feat_reader_args *a, extrude_suppression *r, bool older, bool from_face, extrude_values *v)
{
    if (from_face) {
        extrude_face_profile fp;
        int rc = extrude_profile_from_face(a, r, older, v->direction, &v->dist1, &v->dist2, &fp, v->curves.front());
        if (rc != 0)
            return rc;
        v->curves = fp.curves;
        v->counts = fp.counts;
        std::memcpy(v->plane, fp.plane, sizeof v->plane);
        v->lim1 = g16(v->dist1);
        v->lim2 = g16(v->dist2);
        v->off1 = v->off2 = "0.0";
        v->offset1 = v->offset2 = 0;
    }
    // The profile's plane and the limits are both in the store's units.
    double start_pln[9], end_pln[9];
    move_plane_origin(v->plane, v->dist1, v->direction, start_pln);
    move_plane_origin(v->plane, v->dist2, v->direction, end_pln);
    if (trace()) {
        say(older, false, "<FEAT> -    creating linear sweep prim at gco id %d\n", *a->next_gco_id);
        say(older, false, "<FEAT> -     direction = (%f %f %f), dist1,2 = %f %f\n", v->direction[0], v->direction[1],
            v->direction[2], v->dist1, v->dist2);
    }
    feature_info *info = extrude_limit_info(v->ref_ids, v->ref_kinds);
    cont_def *contour = build_cont_def((int)v->counts.size(), v->counts.data(), v->curves.data(), 1, v->plane);
    plswp *rec = create_plswp(PSOL_FULL, info, contour, v->direction, 1, v->dist1, v->lim1.c_str(), v->dist2,
                              v->lim2.c_str(), start_pln, end_pln, v->offset1, v->off1.c_str(), v->offset2,
                              v->off2.c_str(), v->taper, v->taper_text.c_str(), 0);
    free_feature_info(&info);
    free_cont_def(&contour);
    if (rec == nullptr)
        return -2;
    if (a->feats != nullptr && !face_feature_mode)
        a->feats[a->row].gco_id = *a->next_gco_id;
    return add_primitive_entry(a, 8, rec) == 0 ? 0 : -2;
}

int RD_extrude_feature_UG(feat_reader_args *a)
{
    extrude_suppression r{a};
    double plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The sketch goes on layer 0; the primitive and the limit planes stay
    // on the feature's layer.
    const int layer = a->layer;
    UF_MODL_mswp_extrude_t x;
    check_uf_status("UF_MODL_mswp_init_extrude_data", UF_MODL_mswp_init_extrude_data(&x));
    if (check_uf_status("UF_MODL_mswp_ask_extrude", UF_MODL_mswp_ask_extrude(a->tag, &x)) != 0)
        return -2;
    if (x.section == NULL_TAG) {
        progress_raw("<FEAT> - Error - null section tag for extrude\n");
        return -2;
    }
    int type = 0, subtype = 0;
    check_uf_status("Failure from UF_OBJ_ask_type_and_subtype",
                    UF_OBJ_ask_type_and_subtype(x.section, &type, &subtype));
    if (trace())
        progress_raw("<FEAT> - sketch tag %d is type %d, stype %d\n", (int)x.section, type, subtype);
    if (type == UF_section_type && subtype != 0)
        list_wireframe(x.section);

    int n_section = 0;
    tag_t *section_tags = nullptr;
    char **section_names = nullptr;
    get_section_data(x.section, &n_section, &section_tags, &section_names);
    std::vector<tag_t> objects(section_tags, section_tags + n_section);
    std::vector<std::string> roles;
    for (int i = 0; i < n_section; i++)
        roles.push_back(section_names[i]);
    free_section_data(n_section, &section_tags, &section_names);

    double direction[3] = {0, 0, 1};
    check_uf_status("Failure from UF_OBJ_ask_type_and_subtype",
                    UF_OBJ_ask_type_and_subtype(x.direction, &type, &subtype));
    if (trace())
        progress_raw("<FEAT> - extrude direction tag %d is type %d, stype %d\n", (int)x.direction, type, subtype);
    check_uf_status("UF_SO_ask_direction_of_dirr", UF_SO_ask_direction_of_dirr(x.direction, direction));
    if (trace())
        progress_raw("<FEAT> - extrude direction is %f %f %f\n", direction[0], direction[1], direction[2]);
    if (a->feats != nullptr && !face_feature_mode) {
        suppress_feature_for_refs(a->feats, a->row, &r.suppressed);
        r.held = true;
    }
    if (objects.empty())
        feature_references(a->tag, &objects, &roles);

    std::vector<int> curves;
    bool plane_known = read_extrude_sketch_profile(a, objects, &curves, plane);
    if (curves.empty()) {
        std::vector<tag_t> profile;
        for (size_t i = 0; i < objects.size(); i++) {
            UF_OBJ_ask_type_and_subtype(objects[i], &type, &subtype);
            if (type == UF_section_type && subtype != 0) {
                progress_raw("<FEAT> - UF_smart_container_type\n");
                list_wireframe(objects[i]);
            }
            if (get_feat_parent_type(roles[i].c_str()) == FEAT_PARENT_EXTRUDED_REF)
                profile.push_back(objects[i]);
        }
        if (!profile.empty()) {
            read_profile_curves_ug(a->store, a->next_gco_id, (int)profile.size(), profile.data(), &curves);
            progress_raw("<FEAT> - %d profile curves read into gco, ids are :-\n", (int)curves.size());
            for (int id : curves)
                progress_raw("%d ", id);
            progress_raw("\n");
            plane_known = !curves.empty() &&
                          find_profile_plane(a->store->gco_data, curves.data(), (int)curves.size(), plane) == 0;
            if (!plane_known)
                progress_warning("<WARNING> - Possible problem determining contour plane, check results\n");
        }
    }

    const UF_MODL_mswp_limit_t &start = x.limits.start_limit, &end = x.limits.end_limit;
    std::string lim1 = start.limit_type == UF_MODL_MSWP_LIMIT_DISTANCE ? formula_of(start.distance.string) : "";
    std::string lim2 = end.limit_type == UF_MODL_MSWP_LIMIT_DISTANCE ? formula_of(end.distance.string) : "";
    const bool tapered = x.taper.taper_type != UF_MODL_MSWP_TAPER_NONE;
    const bool offset = x.offsets.offset_type != UF_MODL_MSWP_OFFSET_NONE;
    std::string taper_text = tapered ? std::string(x.taper.angle.string) : "0.0";
    std::string off1 = offset ? formula_of(x.offsets.start_offset.string) : "0.0";
    std::string off2 = offset ? formula_of(x.offsets.end_offset.string) : "0.0";
    const tag_t part = feature_owner_part(a->tag);
    double dist1 = eval_feature_parameter_expression(lim1.c_str(), part);
    double dist2 = eval_feature_parameter_expression(lim2.c_str(), part);
    double taper = tapered ? eval_feature_parameter_expression(formula_of(taper_text.c_str()).c_str(), part) : 0.0;
    double offset1 = eval_feature_parameter_expression(off1.c_str(), part);
    double offset2 = eval_feature_parameter_expression(off2.c_str(), part);
    lim1 = g16(dist1);
    lim2 = g16(dist2);
    off1 = g16(offset1);
    off2 = g16(offset2);
    const bool has_offsets = std::fabs(offset1) > 1e-7 || std::fabs(offset2) > 1e-7;
    if (trace()) {
        progress_raw("<FEAT> -    taper_angle = '%s'\n", taper_text.c_str());
        progress_raw("<FEAT> -    limits[0] = '%s', limits[1] = '%s'\n", lim1.c_str(), lim2.c_str());
        progress_raw("<FEAT> -    offsets[0] = '%s', offsets[1] = '%s'\n", off1.c_str(), off2.c_str());
        progress_raw("<FEAT> -    Extrusion taper_angle = %f, lim1 = %f, lim2 = %f\n", taper, dist1, dist2);
        progress_raw("<FEAT> -    Offset 1 = %f, offset 2 = %f\n", offset1, offset2);
    }
    if (curves.empty())
        return -2;

    std::vector<int> counts;
    count_profile_domains(a->store->gco_data, curves.data(), (int)curves.size(), &counts);

    std::vector<int> ref_ids, ref_types;
    if (start.limit_type != UF_MODL_MSWP_LIMIT_DISTANCE || end.limit_type != UF_MODL_MSWP_LIMIT_DISTANCE)
        read_extrude_limit_references(a, &ref_ids, &ref_types, layer, false);
    else if (trace())
        progress_raw("<FEAT> - No values returned in trim_ptr structure\n");
    if (ref_types.size() == 1) {
        ref_types[0] = 8;
    } else if (ref_types.size() == 2) {
        ref_types[0] = 5;
        ref_types[1] = 8;
    }

    if (trace() && a->feats != nullptr) {
        const feat &row = a->feats[a->row];
        progress_raw("<FEAT> -   Extrusion taper_angle = %s limits %s %s offsets %s %s\n", taper_text.c_str(),
                     lim1.c_str(), lim2.c_str(), off1.c_str(), off2.c_str());
        progress_raw("<FEAT> -   num_parents for EXTRUDE = %d\n", row.num_parents);
        if (row.num_parents >= 2)
            progress_raw("<FEAT> -   EXTRUDE has %d parents\n", row.num_parents);
        for (size_t i = 0; i < row.parent_tags.size(); i++) {
            char *ptype = nullptr, *pname = nullptr;
            UF_MODL_ask_feat_type(row.parent_tags[i], &ptype);
            UF_MODL_ask_feat_name(row.parent_tags[i], &pname);
            progress_raw("<FEAT> -   Parent Tag %d = %d Type = %s Name = %s\n", (int)i, (int)row.parent_tags[i],
                         ptype ? ptype : "", pname ? pname : "");
            UF_free(ptype);
            UF_free(pname);
        }
    }

    if (has_offsets && curves.size() >= 2)
        progress_raw("Error : Extrude with offsets and multiple profile curves not supported\n");
    extrude_values v = extrude_values_of(direction, plane, {dist1, dist2, offset1, offset2, taper},
                                         {lim1, lim2, off1, off2, taper_text}, curves, counts, ref_ids, ref_types);
    int rc = write_extrude_primitive(a, &r, false, has_offsets || !plane_known, &v);
    if (rc != 0)
        return -2;
    r.release();
    return 0;
}
