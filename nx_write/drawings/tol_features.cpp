// Tolerance features and face datums (nx_write/drawings/tol_features.h).
#include "nx_write/drawings/tol_features.h"

#include "brep/check/planar_psurfaces.h"
#include "brep/check/surface_simplification.h"
#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/line_pcurves.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl_face.h"

#include <cmath>
#include <cstdlib>

namespace {

const int RELATION_TOLERANCED = 1022;
const int DATUM_FACE = 9;
const double SURFACE_TOLERANCE = 1e-4;  // model units

bool is_type(const gco_data *entries, int id, int type)
{
    return id >= 0 && entries[id].header != nullptr && entries[id].header->entity_type == type &&
           entries[id].entity != nullptr;
}

void free_primitive(int type, void *record)
{
    switch (type) {
    case CYLINDER: {
        cylinder *c = static_cast<cylinder *>(record);
        free_cylinder(&c);
        break;
    }
    case CONE: {
        cone *c = static_cast<cone *>(record);
        free_cone(&c);
        break;
    }
    case SPHERE: {
        sphere *s = static_cast<sphere *>(record);
        free_sphere(&s);
        break;
    }
    case TORUS: {
        torus *t = static_cast<torus *>(record);
        free_torus(&t);
        break;
    }
    default:
        break;
    }
}

}  // namespace

int add_face_datums_from_relations(gco_data *entries, int id)
{
    gco_data &e = entries[id];
    if (e.relations == nullptr)
        return 0;
    if (!is_type(entries, id, DIMENSION2))
        return -1;
    dimension2 *d = static_cast<dimension2 *>(e.entity);
    const int before = d->ndatum, n = e.relations->count;
    if (n > 0) {
        dim2_datum **list = static_cast<dim2_datum **>(std::realloc(d->datum, (before + n) * sizeof(dim2_datum *)));
        if (list == nullptr)
            return -1;
        d->datum = list;
    }
    // A linear dimension between two datums keeps them: its relations only
    // repeat what it measures.
    if (!(d->dim_type == DIM2_KIND_LINEAR && before == 2)) {
        for (int k = 0; k < n; k++) {
            const Gco_relation &r = e.relations->items[k];
            if (r.code != RELATION_TOLERANCED)
                continue;
            bool known = false;
            for (int j = 0; j < before && !known; j++)
                known = d->datum[j] != nullptr && d->datum[j]->he_id == r.value;
            if (known)
                continue;
            dim2_datum *datum = static_cast<dim2_datum *>(std::calloc(1, sizeof(dim2_datum)));
            if (datum == nullptr)
                return -1;
            datum->he_id = r.value;
            datum->type = DATUM_FACE;
            d->datum[d->ndatum++] = datum;
        }
    }
    free_relations(&e.relations);
    e.relations = nullptr;
    return 0;
}

tag_t find_tol_feature_ug(gco_data *entries, int nids, const int32_t *ids)
{
    if (nids <= 0 || ids == nullptr || !is_type(entries, ids[0], FACE) || entries[ids[0]].tg_id < 0)
        return NULL_TAG;
    int nfeatures = 0;
    tag_t *features = nullptr;
    if (UF_GDT_ask_features_of_face((tag_t)entries[ids[0]].tg_id, &nfeatures, &features) != 0)
        return NULL_TAG;
    tag_t found = NULL_TAG;
    for (int f = 0; f < nfeatures && found == NULL_TAG; f++) {
        int nfaces = 0;
        tag_t *faces = nullptr;
        if (UF_GDT_ask_faces(features[f], &nfaces, &faces) != 0)
            continue;
        bool same = nfaces == nids;
        for (int i = 0; i < nfaces && same; i++) {
            bool named = false;
            for (int k = 0; k < nids && !named; k++)
                named = ids[k] >= 0 && entries[ids[k]].tg_id >= 0 && (tag_t)entries[ids[k]].tg_id == faces[i];
            same = named;
        }
        if (same)
            found = features[f];
        UF_free(faces);
    }
    UF_free(features);
    return found;
}

int get_tol_feature_type_ug(gco_data *entries, int face_id, int *zone, int *type)
{
    if (!is_type(entries, face_id, FACE))
        return -1;
    int tag = entries[face_id].tg_id;
    if (tag <= 0) {
        progress_error("Error - Invalid ug tag %d, for gco face id %d\n", tag, face_id);
        return -1;
    }
    int face_type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0, uv[4];
    if (check_uf_status("UF_MODL_ask_face_data", UF_MODL_ask_face_data((tag_t)tag, &face_type, point, dir, box, &radius,
                                                                       &rad_data, &norm_dir)) != 0)
        return -1;
    if (check_uf_status("UF_MODL_ask_face_uv_minmax", UF_MODL_ask_face_uv_minmax((tag_t)tag, uv)) != 0)
        return -1;
    double mid[2] = {uv[0] + (uv[1] - uv[0]) / 2, uv[2] + (uv[3] - uv[2]) / 2};
    double P[3], u1[3], v1[3], u2[3], v2[3], N[3], radii[2];
    if (check_uf_status("UF_MODL_ask_face_props",
                        UF_MODL_ask_face_props((tag_t)tag, mid, P, u1, v1, u2, v2, N, radii)) != 0)
        return -1;
    // A step of the radius along the face's normal leaves a round face
    // that faces outwards farther from its axis (or a sphere's centre)
    // than the radius, and comes nearer when it faces inwards.
    double Q[3];
    for (int i = 0; i < 3; i++)
        Q[i] = P[i] + radius * N[i];
    double distance = 0;
    if (face_type == UF_MODL_SPHERICAL_FACE) {
        distance = std::sqrt((Q[0] - point[0]) * (Q[0] - point[0]) + (Q[1] - point[1]) * (Q[1] - point[1]) +
                             (Q[2] - point[2]) * (Q[2] - point[2]));
    } else {
        double foot[3], t = 0;
        project_point_to_line_dir(point, dir, Q, 3, foot, &t, &distance);
    }
    bool external = distance > radius;
    switch (face_type) {
    case UF_MODL_CYLINDRICAL_FACE:
        *zone = 1;
        *type = external ? TOL_FEATURE_EXTERNAL_CYLINDER : TOL_FEATURE_INTERNAL_CYLINDER;
        return 0;
    case UF_MODL_SPHERICAL_FACE:
        *zone = 2;
        *type = external ? TOL_FEATURE_EXTERNAL_SPHERE : TOL_FEATURE_INTERNAL_SPHERE;
        return 0;
    case UF_MODL_REVOLVED_FACE:
        *zone = 1;
        *type = TOL_FEATURE_REVOLVED;
        return 0;
    case UF_MODL_PLANAR_FACE:
        *zone = 0;
        *type = TOL_FEATURE_PLANE;
        return 0;
    default:
        if (get_tol_feature_type_gco(entries, face_id, zone, type) == 0)
            return 0;
        progress_error("Unable to determine type of feature\n");
        return -1;
    }
}

int get_tol_feature_type_gco(gco_data *entries, int face_id, int *zone, int *type)
{
    *zone = *type = -1;
    if (!is_type(entries, face_id, FACE))
        return -1;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    int surface = f->surfid;
    srevolution *made = nullptr;  // a surface of revolution of a psurface, ours to free
    const srevolution *rev = nullptr;
    if (is_type(entries, surface, PSURFACE)) {
        const psurface *s = static_cast<const psurface *>(entries[surface].entity);
        plane *flat = nullptr;
        if (convert_psurface_to_plane(s, &flat, SURFACE_TOLERANCE) == 0) {
            free_plane(&flat);
            *zone = 0;
            *type = TOL_FEATURE_PLANE;
            return 0;
        }
        if (simplify_psurface(s, &made, SURFACE_TOLERANCE) != 0)
            return -1;
        rev = made;
    } else if (is_type(entries, surface, SREVOLUTION)) {
        rev = static_cast<const srevolution *>(entries[surface].entity);
    } else {
        return -1;
    }
    void *primitive = nullptr;
    int kind = 0, sense = 1;
    if (simplify_srevolution(rev, SURFACE_TOLERANCE, &primitive, &kind, &sense) == 0) {
        // The primitive's normal against the face's: outward when opposite.
        bool external = sense * f->dirn < 0;
        if (kind == CYLINDER) {
            *zone = 1;
            *type = external ? TOL_FEATURE_EXTERNAL_CYLINDER : TOL_FEATURE_INTERNAL_CYLINDER;
        } else if (kind == SPHERE) {
            *zone = 2;
            *type = external ? TOL_FEATURE_EXTERNAL_SPHERE : TOL_FEATURE_INTERNAL_SPHERE;
        } else if (kind == TORUS) {
            *zone = 1;
            *type = TOL_FEATURE_REVOLVED;
        }
        free_primitive(kind, primitive);
    }
    if (made != nullptr)
        free_srevolution(&made);
    return *type >= 0 ? 0 : -1;
}
