// Partial degeneracy splits of psurface faces and the surface check
// points that follow a face's surface.
#include "brep/split/partial_degeneracy.h"

#include "brep/split/face_knot_splits.h"
#include "brep/split/split_check_points.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_projection.h"
#include "platform/os/math_constants.h"

#include <cstdlib>
#include <vector>

// Splits faces whose psurface carries the partial-degeneracy mark, first at v knots and then at u
// knots, and enters the new faces in the solid that owns the original. When surface checking is
// on, the face's check points are first projected again onto its surface and that surface is
// copied, so that the points can be shared out among the resulting faces afterwards. The pass over
// the store runs this for each marked face of each solid and removes the mark once a split
// succeeds. This flag is 1 only while one face is being copied and split, and goes back to 0 on
// success and on failure.
int degenerate_split_mode = 0;

namespace {

// The CATIA V4 reader's mark of a psurface's degeneracy class; 6 asks for
// the partial-degeneracy split.
const int kPdegenCode = 200108;
const int kPdegenPartial = 6;

// Header and entity are both checked, so a caller may cast the entity to the matching record once
// this returns true.
bool live_type(const gco_block *s, int id, int type)
{
    return id >= 0 && id < s->num_ents && s->gco_data[id].header && s->gco_data[id].entity &&
           s->gco_data[id].header->entity_type == type;
}

// The solid's face list with the new faces after those of face_id's shell.
int insert_new_faces(gco_block *store, int face_id, const int *fresh, int nfresh)
{
    const int solid = static_cast<const face *>(store->gco_data[face_id].entity)->solid;
    if (!live_type(store, solid, BREPSOL) && !live_type(store, solid, OPENSOL))
        return 0;
    brep *b = static_cast<brep *>(store->gco_data[solid].entity);
    int total = 0, shell = -1;
    for (int s = 0, at = 0; s < b->nshells; s++)
        for (int k = 0; k < b->nfaces[s]; k++, at++, total++)
            if (b->faceid[at] == face_id && shell < 0)
                shell = s;
    if (shell < 0)
        return 0;
    int32_t *ids = static_cast<int32_t *>(malloc(sizeof(int32_t) * size_t(total + nfresh)));
    if (!ids) {
        progress_error("Memory allocation error in degenerate surface split process for face %d\n", face_id);
        return -1;
    }
    int out = 0;
    for (int s = 0, at = 0; s < b->nshells; s++) {
        for (int k = 0; k < b->nfaces[s]; k++)
            ids[out++] = b->faceid[at++];
        if (s == shell)
            for (int k = 0; k < nfresh; k++)
                ids[out++] = fresh[k];
    }
    // The old array goes only after its ids are copied; a failed allocation above therefore leaves
    // the solid unchanged. The brep owns the new array.
    free(b->faceid);
    b->faceid = ids;
    b->nfaces[shell] += nfresh;
    return 0;
}

}  // namespace

// Returns 0 with checking off, otherwise 0 only if at least one point was updated. A row that
// cannot be read, projected or written back is passed over without ending the loop.
int update_face_point_uv(gco_block *store, int face_id)
{
    if (!translator_options.surf_check)
        return 0;
    if (!store || !live_type(store, face_id, FACE))
        return -1;
    gco_data *E = store->gco_data;
    const int sid = static_cast<const face *>(E[face_id].entity)->surfid;
    const int stype = sid >= 0 && sid < store->num_ents && E[sid].header ? E[sid].header->entity_type : -1;
    const attributes *a = E[face_id].attributes;
    int updated = 0;
    for (int row = 0; a && row < a->count; row++) {
        if (a->items[row].code != ATTR_FACET_POINT)
            continue;
        // The first three values are the point handed to the projection; the last two are its
        // surface parameters, replaced below.
        double v[5];
        int n = 5;
        if (get_attribute_double_values(E, face_id, row, &n, v) != 0 || n < 5)
            continue;
        double out9[9], uv[2] = {0, 0};
        if (project_point_to_gco_surface(v, E, sid, 1e-4, 0, 0, out9, uv) != 0)
            continue;
        // Angles from -pi up to 0 move up a full turn into the range from pi to 2 pi: -1 becomes
        // about 5.283. A cylinder has this done to its second parameter only, a torus to both.
        if (stype == CYLINDER && uv[1] >= -QX_TWO_PI / 2 && uv[1] < 0)
            uv[1] += QX_TWO_PI;
        if (stype == TORUS)
            for (int k = 0; k < 2; k++)
                if (uv[k] >= -QX_TWO_PI / 2 && uv[k] < 0)
                    uv[k] += QX_TWO_PI;
        v[3] = uv[0];
        v[4] = uv[1];
        if (set_attribute_double_values(E, face_id, row, 5, v) == 0)
            updated++;
    }
    return updated > 0 ? 0 : -1;
}

// No check points to update is not an error: it returns 0 with *have_copy false. The caller frees
// temp only when *have_copy is true, since a failed copy is freed here.
int copy_face_surface_for_check(gco_block *store, int face_id, gco_block *temp, bool *have_copy)
{
    *have_copy = false;
    if (!translator_options.surf_check || update_face_point_uv(store, face_id) != 0)
        return 0;
    init_gco_block(temp, 1);
    const int32_t sid = static_cast<const face *>(store->gco_data[face_id].entity)->surfid;
    if (copy_gco_entity_list(store->gco_data, &sid, 1, temp, store->num_ents) != 0) {
        free_gco_block(temp);
        return -1;
    }
    *have_copy = true;
    return 0;
}

int split_partially_degenerate_face(gco_block *store, int face_id, double tol)
{
    if (!store || !live_type(store, face_id, FACE))
        return -1;
    degenerate_split_mode = 1;
    gco_block temp{};
    bool have_copy = false;
    // The copy is taken before any split, so the check points are later apportioned against the
    // surface as it was.
    if (copy_face_surface_for_check(store, face_id, &temp, &have_copy) != 0) {
        degenerate_split_mode = 0;
        return -1;
    }
    int capacity = 0, count = 0;
    int *list = nullptr;
    int status = split_psurf_face_v_knots(store, face_id, tol, &capacity, &count, &list);
    if (status == 0) {
        // The u splits append to the same list, so the number of faces from the v splits is fixed
        // first. If v gives 2 new faces, u runs on the original and on list[0] and list[1], but
        // not on the faces u itself adds. The list is passed by address and can be replaced, so
        // list[i] is read afresh each time.
        const int from_v = count;
        status = split_psurf_face_u_knots(store, face_id, tol, &capacity, &count, &list);
        for (int i = 0; status == 0 && i < from_v; i++)
            status = split_psurf_face_u_knots(store, list[i], tol, &capacity, &count, &list);
    }
    degenerate_split_mode = 0;
    // Faces made before a failed split are still entered in the solid, while the failure status is
    // kept for the caller.
    if (count > 0) {
        if (have_copy) {
            std::vector<int> faces;
            // The original face goes first, followed by the new ones in the order they were made.
            faces.push_back(face_id);
            faces.insert(faces.end(), list, list + count);
            apportion_surface_check_data(store->gco_data, faces.data(), int(faces.size()), &temp, 0);
        }
        if (insert_new_faces(store, face_id, list, count) != 0 && status == 0)
            status = -1;
    }
    free(list);
    if (have_copy)
        free_gco_block(&temp);
    return status;
}

void fix_partial_degeneracy_faces(gco_block *store, int *errors)
{
    if (!store)
        return;
    // Fixed before the loop, so entities the splits append are not visited as solids.
    const int n = store->num_ents;
    for (int id = 0; id < n; id++) {
        if (!live_type(store, id, BREPSOL) && !live_type(store, id, OPENSOL))
            continue;
        // The solid's own faces as they are now: the splits add to the list.
        const brep *b = static_cast<const brep *>(store->gco_data[id].entity);
        int total = 0;
        for (int s = 0; s < b->nshells; s++)
            total += b->nfaces[s] > 0 ? b->nfaces[s] : 0;
        // A copy is needed because a successful split frees the solid's faceid array and puts a
        // longer one in its place; walking the array itself would read freed memory.
        const std::vector<int> faces(b->faceid, b->faceid + total);
        for (int fid : faces) {
            if (!live_type(store, fid, FACE))
                continue;
            const int sid = static_cast<const face *>(store->gco_data[fid].entity)->surfid;
            if (!live_type(store, sid, PSURFACE) ||
                static_cast<const psurface *>(store->gco_data[sid].entity)->form != 'n')
                continue;
            // The value list is freed here, and only its first value counts. A surface without the
            // mark reads as 0 and is skipped.
            int32_t *mark = nullptr;
            const int marks = get_int_attribute_by_code(store->gco_data, sid, kPdegenCode, &mark);
            const int value = marks > 0 && mark ? mark[0] : 0;
            free(mark);
            if (value != kPdegenPartial)
                continue;
            if (split_partially_degenerate_face(store, fid, 0.001) != 0) {
                progress_error("Error whilst checking Face id %d for partial degeneracy\n", fid);
                if (errors)
                    (*errors)++;
                // A failed face is counted and keeps its mark, and the remaining faces are still
                // tried.
                continue;
            }
            progress_info("Surface edge partial degeneracy fixed for Face id %d\n", fid);
            delete_attributes_by_code(store->gco_data, sid, kPdegenCode);
        }
    }
}
