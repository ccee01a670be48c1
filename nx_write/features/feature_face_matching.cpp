// The NX faces that stand for the store faces a primitive's feature
// information names (the faces a prism runs up to, the faces a taper acts
// on): the faces of the given bodies whose box centres lie nearest to the
// store faces' centres, one list per body, and a grade of the match.
#include "nx_write/features/swept_features.h"

#include "nx_write/features/face_features.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/edge_face_boxes.h"
#include "nx_write/core/open_solid_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double dist3(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The middle of the box of the store face's edge curves; false when no
// edge added to the box (a face without edge geometry has no centre).
bool gco_face_centre(gco_data *entries, int num_ents, int id, double centre[3])
{
    // The box starts empty at the largest values, so that faces anywhere in
    // the model get their own centre.
    double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    calc_face_extents(entries, num_ents, id, box);
    for (int k = 0; k < 3; ++k)
        if (!(box[k] <= box[k + 3]))
            return false;
    for (int k = 0; k < 3; ++k)
        centre[k] = 0.5 * (box[k] + box[k + 3]);
    return true;
}

void name_point(const double p[3], const char *name)
{
    tag_t point = NULL_TAG;
    if (check_uf_status("Failure to create diagnostic point", UF_CURVE_create_point(p, &point)) != 0)
        return;
    UF_OBJ_set_name(point, name);
    progress_debug("<FEAT> : Point tag %d name %s stored in part\n", static_cast<int>(point), name);
}

// The store face written into the part as a one-face open solid, so that
// the matching can be inspected; its edges' points when that fails.
void write_reference_face(gco_data *entries, int num_ents, int prim_id, int face_index, int face_id,
                          const double centre[3])
{
    char name[64];
    // The open solid needs an entry of its own beyond the store's last: a
    // copy of the entry array one longer holds it, so that the arrays the
    // model pass holds stay where they are.
    gco_block grown{};
    init_gco_block(&grown, 0);
    bool written = false;
    if (expand_gco_block(&grown, num_ents + 1) == 0) {
        for (int i = 0; i < num_ents; ++i)
            grown.gco_data[i] = entries[i];
        const int32_t one = 1;
        brep *solid = create_bsolid(-1);
        entity_header *header = create_entity_header(HEADER_FIELDS, OPENSOL, 1, 'm', 'y', 'y', 'n');
        if (solid && header) {
            solid->complet = 1;
            solid->nshells = 1;
            solid->nfaces = static_cast<int32_t *>(std::malloc(sizeof(int32_t)));
            solid->faceid = static_cast<int32_t *>(std::malloc(sizeof(int32_t)));
            if (solid->nfaces && solid->faceid) {
                solid->nfaces[0] = one;
                solid->faceid[0] = face_id;
                gco_data &e = grown.gco_data[num_ents];
                e.he_id = entries[face_id].he_id;
                e.tg_id = -1;
                e.header = header;
                e.entity = solid;
                tag_t sheet = NULL_TAG;
                if (wr_opensolid_ug(grown.gco_data, num_ents + 1, num_ents, &sheet) == 0 && sheet != NULL_TAG) {
                    std::snprintf(name, sizeof name, "F%dFACE%d", prim_id, face_index);
                    UF_OBJ_set_name(sheet, name);
                    progress_debug("<FEAT> : Face tag %d name %s stored in part\n", static_cast<int>(sheet), name);
                    written = true;
                }
                e.header = nullptr;
                e.entity = nullptr;
            }
        }
        free_bsolid(&solid);
        free_entity_header(&header);
        std::free(grown.gco_data);
    }
    if (!written) {
        progress_debug("<FEAT> : Failed to create reference face %d\n", face_index);
        const face *f = static_cast<const face *>(entries[face_id].entity);
        print_face(f);
        if (f->surfid >= 0 && f->surfid < num_ents)
            print_gco_surface(entries, f->surfid);
        int at = 0;
        for (int d = 0; d < f->ndom; ++d) {
            for (int k = 0; k < f->nedges[d]; ++k, ++at) {
                const int e = f->edgeptr[at];
                if (e <= 0 || e >= num_ents || !entries[e].header || entries[e].header->entity_type != EDGE ||
                    !entries[e].entity)
                    continue;
                const int curve = static_cast<const edge *>(entries[e].entity)->curvid;
                const double params[3] = {0.0, 0.5, 1.0};
                double points[9];
                if (eval_gco_curve(entries, curve, 3, params, 1, points) != 0) {
                    progress_error("Error evaluating GCO edge %d curve %d\n", e, curve);
                    continue;
                }
                for (int p = 0; p < 3; ++p) {
                    std::snprintf(name, sizeof name, "F%dEDGP%d_%d", prim_id, at, p);
                    name_point(points + 3 * p, name);
                }
            }
        }
    }
    std::snprintf(name, sizeof name, "F%dFACP%d", prim_id, face_index);
    name_point(centre, name);
}

const feature_info *info_of(gco_data *entries, int num_ents, int prim_id)
{
    if (prim_id < 0 || prim_id >= num_ents || !entries[prim_id].header ||
        entries[prim_id].header->entity_type != PRIMSOL || !entries[prim_id].entity)
        return nullptr;
    const psol *p = static_cast<const psol *>(entries[prim_id].entity);
    if (!p->prim || p->psol_type == 14 || p->psol_type == 15)
        return nullptr;
    // Every primitive record starts with its feature information.
    return *static_cast<feature_info *const *>(p->prim);
}

}  // namespace

int find_feature_faces_ug(gco_data *entries, int num_ents, int prim_id, int n_bodies, const tag_t *bodies,
                          int *match_status, uf_list_p_t **face_lists)
{
    const bool diags = translator_options.feat_diags != 0;
    const double uf = effective_units_factor(translator_options.units_factor);
    *match_status = 0;
    *face_lists = nullptr;
    int status = 0;

    // 1. Every face of every body in one list.
    uf_list_p_t all = nullptr;
    status = check_uf_status("Failure to create feature face list", UF_MODL_create_list(&all));
    if (status != 0)
        return status;
    for (int b = 0; b < n_bodies && status == 0; ++b) {
        uf_list_p_t faces = nullptr;
        status = check_uf_status("Failure to ask body faces", UF_MODL_ask_body_faces(bodies[b], &faces));
        if (status != 0)
            break;
        int count = 0;
        status = check_uf_status("Failure to ask body face count", UF_MODL_ask_list_count(faces, &count));
        if (diags && status == 0)
            progress_debug("<FEAT> : No. of faces in body %d = %d\n", static_cast<int>(bodies[b]), count);
        for (int k = 0; k < count && status == 0; ++k) {
            tag_t f = NULL_TAG;
            status = check_uf_status("Failure to ask body face list sort item", UF_MODL_ask_list_item(faces, k, &f));
            if (status == 0)
                status = check_uf_status("Failure to add to feature face list", UF_MODL_put_list_item(all, f));
        }
        int s = check_uf_status("Failure to delete to feat face list", UF_MODL_delete_list(&faces));
        if (status == 0)
            status = s;
    }
    // A failure while gathering ends the gathering; the matching goes on
    // with what was gathered.
    int n_all = 0;
    int s = check_uf_status("Failure to ask feature face count", UF_MODL_ask_list_count(all, &n_all));
    if (s != 0) {
        status = s;
        n_all = 0;
    }
    if (diags)
        progress_debug("<FEAT> : Total No. of faces in bodies = %d\n", n_all);

    // 2. The distinct centres of the store faces.
    const feature_info *info = info_of(entries, num_ents, prim_id);
    const bool first_list = info && info->num_faces > 0;
    const int n_gco = info ? (first_list ? info->num_faces : info->num_feat_faces) : 0;
    const int32_t *ids = info ? (first_list ? info->face_ids : info->feat_face_ids) : nullptr;
    std::vector<std::array<double, 3>> centres;
    for (int i = 0; i < n_gco && ids; ++i) {
        const int id = ids[i];
        if (id < 0 || id >= num_ents || !entries[id].header || entries[id].header->entity_type != FACE ||
            !entries[id].entity)
            continue;
        double c[3];
        if (!gco_face_centre(entries, num_ents, id, c))
            continue;
        bool duplicate = false;
        for (const auto &o : centres)
            duplicate = duplicate || dist3(o.data(), c) < 0.01 / uf;
        if (duplicate) {
            if (diags)
                progress_debug("<FEAT> : Duplicate face %d ignored\n", id);
            continue;
        }
        if (diags && first_list)
            write_reference_face(entries, num_ents, prim_id, i, id, c);
        centres.push_back({c[0], c[1], c[2]});
    }
    const int k_distinct = static_cast<int>(centres.size());

    // 3, 4. Each NX face by its distance to the nearest centre, nearest
    // first.
    struct scored {
        tag_t face;
        double distance;
    };
    std::vector<scored> order;
    for (int i = 0; i < n_all && k_distinct > 0; ++i) {
        tag_t f = NULL_TAG;
        double box[6];
        s = check_uf_status("Failure to ask body face list sort item", UF_MODL_ask_list_item(all, i, &f));
        if (s == 0)
            s = check_uf_status("Failure to ask face bounding box", UF_MODL_ask_bounding_box(f, box));
        if (s != 0) {
            status = s;
            order.clear();
            break;
        }
        const double c[3] = {0.5 * (box[0] + box[3]), 0.5 * (box[1] + box[4]), 0.5 * (box[2] + box[5])};
        double best = DBL_MAX;
        for (const auto &o : centres)
            best = std::fmin(best, dist3(o.data(), c));
        order.push_back({f, best});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const scored &a, const scored &b) { return a.distance < b.distance; });

    // 5. One list per body.
    uf_list_p_t *lists = static_cast<uf_list_p_t *>(std::calloc(n_bodies > 0 ? n_bodies : 1, sizeof(uf_list_p_t)));
    if (!lists) {
        UF_MODL_delete_list(&all);
        return -1;
    }
    for (int b = 0; b < n_bodies; ++b) {
        s = check_uf_status("Failure to create feature face list", UF_MODL_create_list(&lists[b]));
        if (s != 0)
            status = s;
    }

    // 6. The k nearest faces, each to its body's list.
    if (diags)
        progress_debug("<FEAT> : Closest Faces and distances\n");
    const int take = std::min(k_distinct, static_cast<int>(order.size()));
    for (int i = 0; i < take; ++i) {
        tag_t body = NULL_TAG;
        s = check_uf_status("Failure to ask face body", UF_MODL_ask_face_body(order[i].face, &body));
        if (s != 0) {
            status = s;
            break;
        }
        for (int b = 0; b < n_bodies; ++b) {
            if (bodies[b] != body || !lists[b])
                continue;
            s = check_uf_status("Failure to add to feature face list", UF_MODL_put_list_item(lists[b], order[i].face));
            if (s != 0)
                status = s;
            break;
        }
        if (diags)
            progress_debug("<FEAT> : Face %d, Body %d, Distance %f\n", static_cast<int>(order[i].face),
                           static_cast<int>(body), order[i].distance);
        if (order[i].distance > 10.0 / uf)
            *match_status = 1;
    }

    // 7. The faces chosen per body: one body only.
    int chosen = 0, bodies_with_faces = 0;
    for (int b = 0; b < n_bodies; ++b) {
        int count = 0;
        if (!lists[b] ||
            check_uf_status("Failure to ask feature face count", UF_MODL_ask_list_count(lists[b], &count)) != 0)
            continue;
        if (diags)
            progress_debug("<FEAT> : No. of faces selected for solid %d = %d\n", b, count);
        chosen += count;
        if (count > 0 && ++bodies_with_faces == 2) {
            progress_warning("WARNING : Trim faces belong to more than one body - not allowed in UG \n");
            *match_status = 3;
        }
    }
    // 8, 9.
    if (diags) {
        progress_debug("<FEAT> : No. of parent faces in input part = %d\n", info ? info->num_faces : 0);
        progress_debug("<FEAT> : No. of non-duplicate faces in input part = %d\n", k_distinct);
        progress_debug("<FEAT> : No. of faces selected for feature = %d\n", chosen);
    }
    if (*match_status == 0 && chosen < k_distinct) {
        progress_warning("WARNING : Mismatch in the number of faces selected for feature \n");
        progress_warning("WARNING : This may cause a modelling error - check output part \n");
        *match_status = 2;
    }
    // 10.
    s = check_uf_status("Failure to delete to feat face list", UF_MODL_delete_list(&all));
    if (s != 0)
        status = s;
    *face_lists = lists;
    return status;
}

bool feature_store_face_centre(gco_data *entries, int num_ents, int face_id, double centre[3])
{
    return gco_face_centre(entries, num_ents, face_id, centre);
}
