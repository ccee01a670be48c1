// The facet point survey of faces for the surface check summary.
#include "brep/facets/facet_point_survey.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "brep/primitives/csg_untils.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"

namespace {

// Collects the sample points stored as attributes on faces into an array of solid records that the
// caller owns and that grows from call to call. list_surface_types validates the entry, finds or
// appends its solid's record, appends a face record there, then fills it from the points that
// get_face_facet_points copies out and, at the higher report level, from find_min_point_distance.
// The first call needs a count of 0 and a null array, because the array is grown with realloc.
// This constant is both the start value of the distance search and the mark for "not measured", so
// both uses must keep the same value.
const double k_no_distance = 1000000.0;

// Counting and copying in get_face_facet_points both rely on this one test, so the array size
// matches what is written. The minimum of three values covers the reads of values[0] to values[2].
bool is_facet_point(const Gco_attribute &a)
{
    return a.code == ATTR_FACET_POINT && a.type == 'd' && a.count >= 3 && a.values;
}

// The record of the solid, appended when it is new; null when the array
// cannot grow.
surf_check_solid *solid_record(gco_data *entries, int num_ents, int solid, int *nsolids, surf_check_solid **solids)
{
    // Faces with an id outside the store all share one record under -1, and entries[solid] is
    // never read for them.
    if (solid < 0 || solid >= num_ents)
        solid = -1;
    for (int i = 0; i < *nsolids; i++)
        if ((*solids)[i].solid_id == solid)
            return &(*solids)[i];
    // Growing may move the array, so a record pointer from an earlier call must not be kept. The
    // faces arrays hang off pointers that move along with their records and stay valid.
    auto *grown = static_cast<surf_check_solid *>(realloc(*solids, sizeof(surf_check_solid) * (size_t)(*nsolids + 1)));
    if (!grown)
        return nullptr;
    *solids = grown;
    surf_check_solid *r = &grown[(*nsolids)++];
    r->solid_id = solid;
    r->solid_he_id = solid >= 0 ? entries[solid].he_id : -1;
    r->nfaces = 0;
    r->max_dist = 0.0;
    r->max_face = -1;
    r->faces = nullptr;
    return r;
}

}  // namespace

const char *surface_kind_text(int type)
{
    switch (type) {
    case PSURFACE:
        return "PSURF ";
    case TCYLINDER:
    case SREVOLUTION:
        return "TCYL  ";
    case RSURFACE:
        return "RSURF ";
    case PLANE:
        return "PLANE ";
    case CYLINDER:
        return "CYL   ";
    case CONE:
        return "CONE  ";
    case SPHERE:
        return "SPHERE";
    case TORUS:
        return "TORUS ";
    default:
        // Seven blanks are the longest text returned here and just fill the char[8] kind field
        // with its terminator.
        return type > TORUS ? "       " : "";
    }
}

int get_face_facet_points(gco_data *entries, int face_id, int *npts, double **points)
{
    *npts = 0;
    *points = nullptr;
    if (!entries || face_id < 0 || !entries[face_id].attributes)
        return -1;
    const attributes *list = entries[face_id].attributes;
    int n = 0;
    for (int k = 0; k < list->count && list->items; k++)
        n += is_facet_point(list->items[k]);
    // Leaving here when nothing was counted also covers a null items array, which is why the
    // copying loop does not test items again.
    if (n == 0)
        return -1;
    auto *xyz = static_cast<double *>(malloc(sizeof(double) * 3 * (size_t)n));
    if (!xyz)
        return -1;
    int at = 0;
    for (int k = 0; k < list->count; k++) {
        const Gco_attribute &a = list->items[k];
        if (!is_facet_point(a))
            continue;
        for (int j = 0; j < 3; j++)
            xyz[3 * at + j] = a.values[j].d;
        at++;
    }
    *npts = n;
    *points = xyz;
    return 0;
}

// Compares each pair once, so the work grows with the square of count: 1000 points make 499500
// pairs. Pairs 1000000.0 or more apart never count, and among equal distances the first pair found
// stays.
int find_min_point_distance(int count, const double *points, double *min_dist, double pair[6])
{
    const bool timed = g_run_log.progress_debug_enabled != 0;
    if (timed) {
        progress_info("INFO : Face pts (%d) Start time :", count);
        print_current_time();
    }
    double best = k_no_distance;
    for (int i = 0; i < count; i++) {
        const double *a = points + 3 * i;
        for (int j = i + 1; j < count; j++) {
            const double *b = points + 3 * j;
            // Most pairs are already too far apart along one axis.
            if (std::fabs(a[0] - b[0]) >= best || std::fabs(a[1] - b[1]) >= best || std::fabs(a[2] - b[2]) >= best)
                continue;
            double d[3];
            util_subtract_vectors(a, b, d);
            double dist = util_vector_norm(d);
            if (dist < best) {
                best = dist;
                memcpy(pair, a, sizeof(double) * 3);
                memcpy(pair + 3, b, sizeof(double) * 3);
            }
        }
    }
    *min_dist = best;
    if (timed) {
        progress_info(" (Min dist = %f) End :", best);
        print_current_time();
        progress_info("\n");
    }
    return 0;
}

int list_surface_types(gco_data *entries, int num_ents, int face_id, int *nsolids, surf_check_solid **solids)
{
    const translator_option_state &o = translator_options;
    if (!o.surf_check || o.surf_check_report < 1 || !entries || face_id < 0 || face_id >= num_ents || !nsolids ||
        !solids)
        return -1;
    const gco_data &e = entries[face_id];
    if (!e.header || e.header->entity_type != FACE || !e.entity)
        return -1;
    const face *f = static_cast<const face *>(e.entity);
    // The solid's record is made before the face's, so a failed allocation below can leave a solid
    // with no faces, which is still a valid record.
    surf_check_solid *body = solid_record(entries, num_ents, f->solid, nsolids, solids);
    if (!body)
        return -1;
    auto *grown =
        static_cast<surf_check_face *>(realloc(body->faces, sizeof(surf_check_face) * (size_t)(body->nfaces + 1)));
    if (!grown)
        return -1;
    // Pointer and count change only after realloc succeeded; on failure the old array and its
    // count still belong together.
    body->faces = grown;
    surf_check_face *r = &grown[body->nfaces++];
    memset(r, 0, sizeof *r);
    r->face_id = face_id;
    r->face_he_id = e.he_id;
    const int surface = f->surfid;
    const char *kind = surface >= 0 && surface < num_ents && entries[surface].header
                           ? surface_kind_text(entries[surface].header->entity_type)
                           : "";
    snprintf(r->kind, sizeof r->kind, "%s", kind);
    // Set before the points are looked up, so that a face without points, or one at report level
    // 1, carries the mark rather than the 0 left by memset.
    r->min_dist = k_no_distance;

    int npts = 0;
    double *points = nullptr;
    if (get_face_facet_points(entries, face_id, &npts, &points) != 0) {
        progress_debug("FACET : Found NO points on face %d \n", face_id);
        return -1;
    }
    progress_debug("FACET : Found %d points on face %d \n", npts, face_id);
    r->npts = npts;
    if (o.surf_check_report > 1) {
        double pair[6];
        find_min_point_distance(npts, points, &r->min_dist, pair);
        // With fewer than two points, pair was never written; this test keeps its indeterminate
        // values out of the record, and p1 and p2 stay zero.
        if (r->min_dist < k_no_distance) {
            memcpy(r->p1, pair, sizeof r->p1);
            memcpy(r->p2, pair + 3, sizeof r->p2);
        }
    }
    free(points);
    return 0;
}

void free_body_check_records(int nsolids, surf_check_solid *solids)
{
    for (int i = 0; solids && i < nsolids; i++)
        free(solids[i].faces);
    free(solids);
}
