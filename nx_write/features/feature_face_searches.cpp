// The NX faces a machining or face feature needs, found on the body by
// geometry from the feature's information (the store names faces of the
// source solid, never NX faces): the planar face a hole or pad stands on
// and the round face a groove is cut into (a point probe), the faces a
// slot runs through (a line probe), and the faces a taper, hollow, offset
// or through hole acts on (box centres).
#include "nx_write/features/face_features.h"

#include "nx_write/features/feature_vectors.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

double units()
{
    return effective_units_factor(translator_options.units_factor);
}

double distance3(const double a[3], const double b[3])
{
    double d[3];
    fv_sub(a, b, d);
    return fv_len(d);
}

struct candidate {
    tag_t face;
    double distance;
};

// Nearest first; among equal distances the face met first in body order.
void order_candidates(std::vector<candidate> *c)
{
    std::stable_sort(c->begin(), c->end(),
                     [](const candidate &a, const candidate &b) { return a.distance < b.distance; });
}

// The body of a feature or solid body target; -1 after the refusal line.
int target_body(tag_t target, tag_t *body)
{
    *body = NULL_TAG;
    int type = 0, subtype = 0;
    int status = target != NULL_TAG ? UF_OBJ_ask_type_and_subtype(target, &type, &subtype) : -1;
    if (status == 0 && type == UF_feature_type)
        return check_uf_status("Failure to ask feature body", UF_MODL_ask_feat_body(target, body));
    if (status == 0 && type == UF_solid_type && subtype == 0) {
        *body = target;
        return 0;
    }
    progress_error("ERROR : solid tag %d is invalid for feature\n", static_cast<int>(target));
    return -1;
}

// The body's faces: the list (deleted by the caller) and its count.
int body_faces(tag_t body, uf_list_p_t *faces, int *count)
{
    *count = 0;
    int status = check_uf_status("Failure to ask body faces", UF_MODL_ask_body_faces(body, faces));
    if (status == 0)
        status = check_uf_status("Failure to ask body face count", UF_MODL_ask_list_count(*faces, count));
    if (status == 0 && translator_options.feat_diags)
        progress_debug("<FEAT> : No. of faces in body = %d\n", *count);
    return status;
}

// The smallest distance from `from` to the points where the probe meets
// the face within the tolerance (part units); `none` when it meets it
// nowhere.
int probe_distance(tag_t probe, tag_t face, double tolerance, const double from[3], double none, double *distance)
{
    *distance = none;
    int n = 0;
    UF_MODL_intersect_info_p_t *hits = nullptr;
    int status = check_uf_status("Failure to intersect face with feature position",
                                 UF_MODL_intersect_objects(probe, face, tolerance, &n, &hits));
    for (int k = 0; k < n && hits; ++k) {
        if (status == 0)
            *distance = std::fmin(*distance, distance3(from, hits[k]->intersect_point.coords));
        UF_free(hits[k]);
    }
    if (hits)
        UF_free(hits);
    return status;
}

// The point and line searches' close: the probe (unless kept) and the
// body's face list go; the status of the list's deletion is added to a
// result that was 0.
int close_search(tag_t probe, bool keep_probe, uf_list_p_t *faces, int result)
{
    if (probe != NULL_TAG && !keep_probe)
        UF_OBJ_delete_object(probe);
    int status = 0;
    if (*faces)
        status = check_uf_status("Failure to delete to feat face list", UF_MODL_delete_list(faces));
    return result != 0 ? result : status;
}

const psol *psol_entry(gco_data *entries, int num_ents, int id)
{
    if (id <= 0 || id >= num_ents || !entries[id].header || entries[id].header->entity_type != PRIMSOL ||
        !entries[id].entity)
        return nullptr;
    return static_cast<const psol *>(entries[id].entity);
}

}  // namespace

void *feature_record_of_kind(gco_data *entries, int num_ents, int feature_id, int kind)
{
    const psol *p = psol_entry(entries, num_ents, feature_id);
    // Kinds 14 and 15 name a solid, not a record with feature information.
    if (!p || !p->prim || p->psol_type == 14 || p->psol_type == 15 || (kind != 0 && p->psol_type != kind))
        return nullptr;
    return p->prim;
}

const feature_info *feature_info_of_kind(gco_data *entries, int num_ents, int feature_id, int kind)
{
    void *record = feature_record_of_kind(entries, num_ents, feature_id, kind);
    // Every feature record starts with its feature information.
    return record ? *static_cast<feature_info *const *>(record) : nullptr;
}

// The feature's information and the target's body: 0, or -1 after the
// refusal line, or NX's status.
static int search_opening(gco_data *entries, int num_ents, int feature_id, tag_t target, const feature_info **info,
                          tag_t *body)
{
    *info = feature_info_of_kind(entries, num_ents, feature_id, 0);
    if (!*info) {
        progress_error("ERROR : feature %d has no feature information\n", feature_id);
        return -1;
    }
    return target_body(target, body);
}

int find_placement_face_ug(gco_data *entries, int num_ents, int feature_id, tag_t target, tag_t *face)
{
    const bool diags = translator_options.feat_diags != 0;
    const double uf = units();
    *face = NULL_TAG;
    const feature_info *info = nullptr;
    tag_t body = NULL_TAG;
    int status = search_opening(entries, num_ents, feature_id, target, &info, &body);
    if (status != 0)
        return status;
    uf_list_p_t faces = nullptr;
    int count = 0;
    status = body_faces(body, &faces, &count);
    tag_t probe = NULL_TAG;
    if (status == 0)
        status = check_uf_status("Failure to create point at feature location",
                                 UF_CURVE_create_point(info->location, &probe));
    std::vector<candidate> planar;
    for (int k = 0; k < count && status == 0; ++k) {
        tag_t f = NULL_TAG;
        int type = 0;
        status = check_uf_status("Failure to ask body face list item", UF_MODL_ask_list_item(faces, k, &f));
        if (status == 0)
            status = check_uf_status("Failure asking face type", UF_MODL_ask_face_type(f, &type));
        if (status != 0 || type != UF_MODL_PLANAR_FACE)
            continue;
        double d = 0;
        status = probe_distance(probe, f, 1.0 / uf, info->location, 1000.0 / uf, &d);
        planar.push_back({f, d});
    }
    // A search that failed part way hands out no face: its candidates are
    // not all known.
    int result = status;
    if (result == 0) {
        order_candidates(&planar);
        if (!planar.empty() && diags)
            progress_debug("<FEAT> : Closest planar face = %d distance %f \n", static_cast<int>(planar[0].face),
                           planar[0].distance);
        if (planar.empty() || planar[0].distance > 0.1 / uf)
            result = FACE_NOT_OBTAINED;
        else
            *face = planar[0].face;
    }
    result = close_search(probe, false, &faces, result);
    if (result != 0)
        *face = NULL_TAG;
    return result;
}

int find_groove_face_ug(gco_data *entries, int num_ents, int feature_id, tag_t target, tag_t *face)
{
    const bool diags = translator_options.feat_diags != 0;
    const double uf = units();
    *face = NULL_TAG;
    const feature_info *info = nullptr;
    tag_t body = NULL_TAG;
    int status = search_opening(entries, num_ents, feature_id, target, &info, &body);
    if (status != 0)
        return status;
    // The side of the axis the probe stands on.
    double axis[3] = {info->x_direction[0], info->x_direction[1], info->x_direction[2]};
    const double h[3] = {std::fabs(axis[0]) < 0.1 ? 1.0 : 0.0, 0.0, std::fabs(axis[0]) < 0.1 ? 0.0 : 1.0};
    double w[3];
    fv_cross(axis, h, w);
    fv_unit(w);
    // The groove's reference surface: the surface of its first face.
    const int ref = info->num_faces >= 1 && info->face_ids ? info->face_ids[0] : -1;
    if (ref <= 0 || ref >= num_ents || !entries[ref].header || entries[ref].header->entity_type != FACE ||
        !entries[ref].entity) {
        progress_error("ERROR : Groove feature %d has no reference face\n", feature_id);
        return -1;
    }
    const int surface = static_cast<const ::face *>(entries[ref].entity)->surfid;
    const int surface_type = surface > 0 && surface < num_ents && entries[surface].header && entries[surface].entity
                                 ? entries[surface].header->entity_type
                                 : 0;
    double d = 0;
    if (surface_type == CYLINDER) {
        d = 2 * static_cast<const cylinder *>(entries[surface].entity)->radius;
    } else if (surface_type == CONE) {
        const cone *c = static_cast<const cone *>(entries[surface].entity);
        double v[3];
        fv_sub(info->location, c->centre_point, v);
        const double l = fv_len(v), t = std::tan(c->cone_angle);
        d = fv_dot(v, c->centre_vector) < 0 ? std::fabs(2 * c->radius - 2 * l * t)
                                            : std::fabs(2 * c->radius + 2 * l * t);
    } else {
        progress_error("ERROR : Groove surface type %d is invalid\n", surface_type);
        progress_error("ERROR : Must be CONE or CYLINDER\n");
        return -1;
    }
    double at[3];
    for (int k = 0; k < 3; ++k)
        at[k] = info->location[k] + 0.5 * d * w[k];
    uf_list_p_t faces = nullptr;
    int count = 0;
    status = body_faces(body, &faces, &count);
    tag_t probe = NULL_TAG;
    if (status == 0) {
        status = check_uf_status("Failure to create point", UF_CURVE_create_point(at, &probe));
        if (status == 0 && diags)
            progress_debug("<FEAT> : construction point created at %f %f %f\n", at[0], at[1], at[2]);
    }
    if (diags && status == 0)
        progress_debug("<FEAT> : Faces and distances\n");
    std::vector<candidate> round;
    for (int k = 0; k < count && status == 0; ++k) {
        tag_t f = NULL_TAG;
        int type = 0;
        status = check_uf_status("Failure to ask body face list item", UF_MODL_ask_list_item(faces, k, &f));
        if (status != 0)
            break;
        const int asked = UF_MODL_ask_face_type(f, &type);
        if (diags)
            progress_debug("<FEAT> : face (%d) is of type %d and has status %d\n", static_cast<int>(f), type,
                           UF_OBJ_ask_status(f));
        status = check_uf_status("Failure asking face type", asked);
        if (status != 0 || (type != UF_MODL_CYLINDRICAL_FACE && type != UF_MODL_CONICAL_FACE))
            continue;
        double dist = 0;
        status = probe_distance(probe, f, 1.0 / uf, at, 1000.0 / uf, &dist);
        if (diags && status == 0)
            progress_debug("<FEAT> : Face %d Distance %f \n", static_cast<int>(f), dist);
        round.push_back({f, dist});
    }
    int result = status;
    tag_t chosen = NULL_TAG;
    if (result == 0 && !round.empty()) {
        order_candidates(&round);
        chosen = round[0].face;
        if (diags)
            progress_debug("<FEAT> : Face %d Distance %f SELECTED \n", static_cast<int>(chosen), round[0].distance);
    }
    // The probe stays in the part for inspection with feat_diags.
    result = close_search(probe, diags, &faces, result);
    if (result == 0) {
        *face = chosen;
        if (diags)
            progress_debug("<FEAT> : face tag selected = %d\n", static_cast<int>(chosen));
    }
    return result;
}

int find_slot_through_faces_ug(gco_data *entries, int num_ents, int feature_id, tag_t target, tag_t *face1,
                               tag_t *face2)
{
    const bool diags = translator_options.feat_diags != 0;
    const double uf = units();
    *face1 = *face2 = NULL_TAG;
    const pslot *slot = static_cast<const pslot *>(feature_record_of_kind(entries, num_ents, feature_id, 17));
    if (!slot || !slot->info) {
        progress_error("ERROR : feature %d is no slot\n", feature_id);
        return -1;
    }
    const feature_info *info = slot->info;
    tag_t body = NULL_TAG;
    int status = target_body(target, &body);
    if (status != 0)
        return status;
    double u[3] = {info->y_direction[0], info->y_direction[1], info->y_direction[2]};
    fv_unit(u);
    double c[3];
    for (int k = 0; k < 3; ++k)
        c[k] = info->location[k] - info->x_direction[k] * 0.5 * slot->depth;
    UF_CURVE_line_t line{};
    for (int k = 0; k < 3; ++k) {
        line.start_point[k] = c[k] + u[k] * 5000.0 / uf;
        line.end_point[k] = c[k] - u[k] * 5000.0 / uf;
    }
    uf_list_p_t faces = nullptr;
    int count = 0;
    status = body_faces(body, &faces, &count);
    tag_t probe = NULL_TAG;
    if (status == 0)
        status = check_uf_status("Failure to create construction line", UF_CURVE_create_line(&line, &probe));
    std::vector<candidate> all;
    for (int k = 0; k < count && status == 0; ++k) {
        tag_t f = NULL_TAG;
        status = check_uf_status("Failure to ask body face list item", UF_MODL_ask_list_item(faces, k, &f));
        if (status != 0)
            break;
        if (diags) {
            int type = 0;
            const int asked = UF_MODL_ask_face_type(f, &type);
            progress_debug("<FEAT> : face (%d) is of type %d and has status %d\n", static_cast<int>(f), type,
                           UF_OBJ_ask_status(f));
            status = check_uf_status("Failure asking face type", asked);
            if (status != 0)
                break;
        }
        int n = 0;
        UF_MODL_intersect_info_p_t *hits = nullptr;
        status = check_uf_status("Failure to intersect face with feature position",
                                 UF_MODL_intersect_objects(probe, f, 0.001 / uf, &n, &hits));
        double best = 1e20;
        if (diags && status == 0)
            progress_debug("<FEAT> : Number of  intersections = %d\n", n);
        for (int j = 0; j < n && hits; ++j) {
            const double *p = hits[j]->intersect_point.coords;
            best = std::fmin(best, distance3(c, p));
            if (diags) {
                double wv[3];
                fv_sub(p, c, wv);
                fv_unit(wv);
                const bool positive = (u[0] - wv[0]) + (u[1] - wv[1]) + (u[2] - wv[2]) < 0.001;
                progress_debug(positive ? "<FEAT> : Positive intersection %d\n" : "<FEAT> : Negative intersection %d\n",
                               j);
            }
            UF_free(hits[j]);
        }
        if (hits)
            UF_free(hits);
        all.push_back({f, best});
    }
    int result = status;
    tag_t first = NULL_TAG, second = NULL_TAG;
    if (result == 0) {
        order_candidates(&all);
        if (!all.empty())
            first = all[0].face;
        if (all.size() > 1)
            second = all[1].face;
    }
    result = close_search(probe, false, &faces, result);
    if (result == 0) {
        *face1 = first;
        *face2 = second;
        if (diags)
            progress_debug("<FEAT> : Face tags selected = %d %d\n", static_cast<int>(first), static_cast<int>(second));
    }
    return result;
}

int find_faces_for_ids_ug(gco_data *entries, int num_ents, int feature_id, const int *ids, int n, tag_t body,
                          int *mismatch, uf_list_p_t *faces)
{
    const bool diags = translator_options.feat_diags != 0;
    const double uf = units();
    *mismatch = 0;
    *faces = nullptr;
    uf_list_p_t all = nullptr;
    int count = 0;
    int status = body_faces(body, &all, &count);
    if (status != 0) {
        if (all)
            UF_MODL_delete_list(&all);
        return status;
    }
    // The distinct centres of the reference faces; planes stand for no face
    // of the body.
    std::vector<std::array<double, 3>> centres;
    for (int i = 0; i < n && ids; ++i) {
        const int id = ids[i];
        if (id <= 0 || id >= num_ents || !entries[id].header || entries[id].header->entity_type == PLANE ||
            entries[id].header->entity_type != FACE)
            continue;
        double c[3];
        if (!feature_store_face_centre(entries, num_ents, id, c))
            continue;
        if (diags) {
            char name[64];
            std::snprintf(name, sizeof name, "F%dFACE%d", feature_id, i);
            tag_t point = NULL_TAG;
            if (UF_CURVE_create_point(c, &point) == 0) {
                UF_OBJ_set_name(point, name);
                progress_debug("<FEAT> : Point tag %d name %s stored in part\n", static_cast<int>(point), name);
            }
        }
        bool duplicate = false;
        for (const auto &o : centres)
            duplicate = duplicate || distance3(o.data(), c) < 0.01 / uf;
        if (duplicate) {
            if (diags)
                progress_debug("<FEAT> : Duplicate face %d ignored\n", id);
            continue;
        }
        centres.push_back({c[0], c[1], c[2]});
    }
    const int kept = static_cast<int>(centres.size());
    std::vector<candidate> order;
    for (int k = 0; k < count && status == 0 && kept > 0; ++k) {
        tag_t f = NULL_TAG;
        double box[6];
        status = check_uf_status("Failure to ask body face type list item", UF_MODL_ask_list_item(all, k, &f));
        if (status == 0)
            status = check_uf_status("Failure to ask body face bounding box", UF_MODL_ask_bounding_box(f, box));
        if (status != 0)
            break;
        const double mid[3] = {0.5 * (box[0] + box[3]), 0.5 * (box[1] + box[4]), 0.5 * (box[2] + box[5])};
        double best = 1e300;
        for (const auto &o : centres)
            best = std::fmin(best, distance3(o.data(), mid));
        order.push_back({f, best});
    }
    uf_list_p_t chosen = nullptr;
    if (status == 0) {
        order_candidates(&order);
        status = check_uf_status("Failure to create feature face list", UF_MODL_create_list(&chosen));
    }
    if (status == 0 && diags)
        progress_debug("<FEAT> : Closest Faces and distances\n");
    const int take = std::min(kept, static_cast<int>(order.size()));
    for (int k = 0; k < take && status == 0; ++k) {
        status = check_uf_status("Failure to add to feature face list", UF_MODL_put_list_item(chosen, order[k].face));
        if (diags)
            progress_debug("<FEAT> : Face %d Distance %f\n", static_cast<int>(order[k].face), order[k].distance);
        if (order[k].distance > 10.0 / uf)
            *mismatch = 1;
    }
    int selected = 0;
    if (status == 0)
        status = check_uf_status("Failure to ask feature face count", UF_MODL_ask_list_count(chosen, &selected));
    if (status == 0) {
        if (diags) {
            progress_debug("<FEAT> : No. of parent faces in input part = %d\n", n);
            progress_debug("<FEAT> : No. of non-duplicate faces in input part = %d\n", kept);
            progress_debug("<FEAT> : No. of faces selected for feature = %d\n", selected);
        }
        if (selected < kept) {
            progress_warning("WARNING : Mismatch in the number of faces selected for feature \n");
            progress_warning("WARNING : This may cause a modelling error - check output part \n");
            *mismatch = 1;
        }
    }
    const int deleted = check_uf_status("Failure to delete to feat face list", UF_MODL_delete_list(&all));
    if (status == 0)
        status = deleted;
    if (status == 0) {
        *faces = chosen;
    } else if (chosen) {
        UF_MODL_delete_list(&chosen);
    }
    return status;
}

int find_reference_faces_ug(gco_data *entries, int num_ents, int feature_id, tag_t body, int *mismatch,
                            uf_list_p_t *faces)
{
    *mismatch = 0;
    *faces = nullptr;
    const feature_info *info = feature_info_of_kind(entries, num_ents, feature_id, 0);
    if (!info) {
        progress_error("ERROR : feature %d has no feature information\n", feature_id);
        return -1;
    }
    const bool first = info->num_faces >= 1;
    return find_faces_for_ids_ug(entries, num_ents, feature_id, first ? info->face_ids : info->feat_face_ids,
                                 first ? info->num_faces : info->num_feat_faces, body, mismatch, faces);
}
