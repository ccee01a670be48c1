// The store's preparation for the solid kernel: the driver and the solid
// step.
#include "brep/check/block_ps_prep.h"

#include "brep/check/degenerate_sides.h"
#include "brep/check/face_curvelist.h"
#include "brep/check/face_period_alignment.h"
#include "brep/check/face_surfaces_ps.h"
#include "brep/split/partial_degeneracy.h"
#include "brep/check/planar_psurfaces.h"
#include "brep/check/pole_splits.h"
#include "brep/check/ruled_psurfaces.h"
#include "brep/split/face_knot_splits.h"
#include "brep/split/split_check_points.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/services/brep_curve_preparation.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_trims.h"
#include "platform/os/math_constants.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The entry's type when it is live with a record, else -1.
int live_type(const gco_block *store, int id)
{
    // An id out of range gives -1 too, so callers can pass a face's surfid or a shell's face id
    // unchecked.
    if (id < 0 || id >= store->num_ents)
        return -1;
    const gco_data &e = store->gco_data[id];
    if (e.he_id < 0 || !e.header || !e.entity)
        return -1;
    return e.header->entity_type;
}

// Replaces the record of entry id by one of another type.
void replace_record(gco_block *store, int id, int type, void *record)
{
    // The old record is freed here, so the new one must be complete first and pointers to the old
    // one are dead afterwards. The header is kept and takes the new type, and the store owns the
    // record from now on.
    free_gco_entity(store->gco_data, id);
    store->gco_data[id].entity = record;
    store->gco_data[id].header->entity_type = type;
}

// One curve is enough for true. fix_degenerate_surface_vertex_loops uses this to tell curves it
// made itself from those it found.
bool face_has_uv_curves(const face *f)
{
    const int n = face_entry_count(f);
    for (int k = 0; f->edgecurve && k < n; k++)
        if (f->edgecurve[k])
            return true;
    return false;
}

// Takes away the curves only; the edgecurve array and the edge entries stay.
void free_face_uv_curves(face *f)
{
    const int n = face_entry_count(f);
    for (int k = 0; f->edgecurve && k < n; k++)
        if (f->edgecurve[k])
            free_pcurve(&f->edgecurve[k]);
}

// First pass on one face's surface: ruled to psurface, vertex loops on
// closed surfaces that collapse, flat bilinear psurface to plane.
void fix_face_surface(gco_block *store, int face_id)
{
    const face *f = static_cast<const face *>(store->gco_data[face_id].entity);
    // The id is held rather than a record pointer, as the record may be replaced below and the
    // store may grow. The type is looked up anew before each step for the same reason, and a
    // surface shared with an earlier face may already be converted.
    const int s = f->surfid;
    if (live_type(store, s) == RSURFACE) {
        psurface *p = nullptr;
        // A failed conversion is no error here: the ruled surface stays and the checks below run
        // on it.
        if (convert_rsurface_to_psurface_ps(static_cast<rsurface *>(store->gco_data[s].entity), &p) == 0)
            replace_record(store, s, PSURFACE, p);
    }
    if (live_type(store, s) < 0)
        return;
    int ucode = 0, vcode = 0, uclosed = 0, vclosed = 0;
    double box[4] = {0, 0, 0, 0};
    // The vertex loops need attention only on a surface that both closes in some direction and
    // collapses in some direction. A failure there gives a warning and the face goes on to the
    // plane test.
    check_gco_surface_degenerate_tol(store->gco_data, s, 1e-6, &ucode, &vcode, box);
    if (check_gco_surface_closed(store->gco_data, s, &uclosed, &vclosed, box) == 0 && (uclosed || vclosed) &&
        (ucode || vcode) && fix_degenerate_surface_vertex_loops(store, face_id, uclosed, vclosed, ucode, vcode) != 0)
        progress_warning("Unable to check degenerate surface id %d for vertex loop\n", s);
    if (live_type(store, s) != PSURFACE)
        return;
    const psurface *p = static_cast<const psurface *>(store->gco_data[s].entity);
    plane *pl = nullptr;
    // Only a patch of 2 by 2 control points can become a plane here. The tolerance is divided by
    // the units factor, so a factor of 10 gives 1e-7.
    if (p->ncols == 2 && p->nrows == 2 &&
        convert_psurface_to_plane(p, &pl, 1e-6 / translator_options.units_factor) == 0 && pl)
        replace_record(store, s, PLANE, pl);
}

// Whether the face lies on a surface of revolution whose conic generator
// turns more than pi; its middle angle.
bool long_conic_generator(const gco_block *store, int face_id, double *middle)
{
    const face *f = static_cast<const face *>(store->gco_data[face_id].entity);
    if (live_type(store, f->surfid) != SREVOLUTION)
        return false;
    const srevolution *s = static_cast<const srevolution *>(store->gco_data[f->surfid].entity);
    if (!s->generator || s->generator->type != 2 || !s->generator->curve)
        return false;
    const conic *c = static_cast<const conic *>(s->generator->curve);
    // Exactly pi is not long, so a half circle from -pi/2 to pi/2 stays whole. A full circle from
    // 0 to 2 pi is split at pi. Written as a negation, the test also turns down angles that are
    // not numbers.
    if (!(c->end_angle - c->start_angle > QX_PI))
        return false;
    *middle = 0.5 * (c->start_angle + c->end_angle);
    return true;
}

// Collects the ids of the new faces of one solid across all its splits. The array is grown with
// realloc and freed once by the destructor, so the list is handed on by pointer and must not be
// copied.
struct new_face_list {
    int capacity = 0, count = 0;
    int *ids = nullptr;
    ~new_face_list() { std::free(ids); }
};

// Second pass on one face: split at the middle of a long conic generator.
// -1 only when the surface-check data cannot be carried over.
int split_long_generator_face(gco_block *store, int face_id, new_face_list *list, int *added, int *failures)
{
    *added = 0;
    double middle = 0.0;
    if (!long_conic_generator(store, face_id, &middle))
        return 0;
    // The surface is copied before the split because sharing out the check data afterwards needs
    // it as it was. When the points' u,v cannot be updated the split goes on without a copy.
    const bool surf_check = translator_options.surf_check != 0;
    gco_block temp{};
    bool have_copy = false;
    if (surf_check && update_face_point_uv(store, face_id) == 0) {
        init_gco_block(&temp, store->source_system);
        const int32_t sid = static_cast<const face *>(store->gco_data[face_id].entity)->surfid;
        if (copy_gco_entity_list(store->gco_data, &sid, 1, &temp, store->num_ents) != 0) {
            free_gco_block(&temp);
            return -1;
        }
        have_copy = true;
    }
    // Remembers where this face's new ids will start: they fill the places from first to first +
    // made - 1.
    const int first = list->count;
    int made = 0;
    // A failed split is counted and the solid goes on; made is then 0, so nothing is added for
    // this face.
    if (split_face_at_param_list(store, face_id, 1, middle, &list->capacity, &list->count, &list->ids, &made) != 0)
        (*failures)++;
    *added = made;
    int status = 0;
    if (made > 0 && have_copy) {
        std::vector<int> faces;
        try {
            // Only this call can run out of memory. The room for the old face and the made new
            // ones is then there, so the two insertions below need no more.
            faces.reserve((size_t)made + 1);
        } catch (...) {
            progress_error("Memory allocation error in surface split process for face %d\n", face_id);
            status = -1;
        }
        if (status == 0) {
            faces.push_back(face_id);
            faces.insert(faces.end(), list->ids + first, list->ids + first + made);
            apportion_surface_check_data(store->gco_data, faces.data(), (int)faces.size(), &temp, 0);
        }
    }
    // The copy is released on the error path as well.
    if (have_copy)
        free_gco_block(&temp);
    return status;
}

// The solid's face list rebuilt with each shell's new faces after its old
// ones. -1 when memory runs out (the solid keeps its list).
int add_new_faces(brep *b, const std::vector<int> &per_shell, const int *ids)
{
    // ids must follow the shells' order, with per_shell[sh] of them for each. Shells of 2 and 1
    // faces {10, 11, 12} with counts 1 and 2 and ids {20, 21, 22} give {10, 11, 20, 12, 21, 22}.
    int old_total = 0, new_total = 0;
    for (int sh = 0; sh < b->nshells; sh++) {
        old_total += b->nfaces[sh];
        new_total += per_shell[sh];
    }
    // The new list is allocated before the solid is changed, so a failure leaves counts and list
    // as they were.
    int32_t *faces = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (size_t)(old_total + new_total)));
    if (!faces)
        return -1;
    int at = 0, from_old = 0, from_new = 0;
    for (int sh = 0; sh < b->nshells; sh++) {
        for (int k = 0; k < b->nfaces[sh]; k++)
            faces[at++] = b->faceid[from_old++];
        for (int k = 0; k < per_shell[sh]; k++)
            faces[at++] = ids[from_new++];
        // The count is raised only after the shell's old faces have been copied, since that loop
        // runs up to it.
        b->nfaces[sh] += per_shell[sh];
    }
    std::free(b->faceid);
    b->faceid = faces;
    return 0;
}

int fix_one_solid(gco_block *store, int solid_id)
{
    brep *b = static_cast<brep *>(store->gco_data[solid_id].entity);
    if (!b->nfaces || !b->faceid || b->nshells < 1)
        return 0;
    int total = 0;
    for (int sh = 0; sh < b->nshells; sh++)
        total += b->nfaces[sh];
    // The surfaces of all faces are settled before the first split, so the second pass sees the
    // final surface types.
    for (int k = 0; k < total; k++)
        if (live_type(store, b->faceid[k]) == FACE)
            fix_face_surface(store, b->faceid[k]);
    new_face_list list;
    std::vector<int> per_shell((size_t)b->nshells, 0);
    int failures = 0, at = 0;
    // at runs on through all shells while k starts again in each. New faces wait in the list and
    // nfaces stays as it was until both loops are done, so the faces made here are not themselves
    // visited.
    for (int sh = 0; sh < b->nshells; sh++)
        for (int k = 0; k < b->nfaces[sh]; k++, at++) {
            const int f = b->faceid[at];
            if (live_type(store, f) != FACE)
                continue;
            int added = 0;
            if (split_long_generator_face(store, f, &list, &added, &failures) != 0)
                return -1;
            per_shell[sh] += added;
        }
    if (list.count > 0 && add_new_faces(b, per_shell, list.ids) != 0) {
        progress_error("Memory allocation error in surface split process for solid %d\n", solid_id);
        return -1;
    }
    // Failed splits leave a warning and the solid still counts as done; only lost memory or check
    // data gives -1.
    if (failures > 0)
        progress_warning("There were %d failures processing faces in fix_solid_ps for solid %d\n", failures, solid_id);
    return 0;
}

}  // namespace

int split_face_at_param_list(gco_block *store, int face_id, int direction, double value, int *capacity, int *count,
                             int **ids, int *num_new)
{
    *num_new = 0;
    if (live_type(store, face_id) != FACE)
        return -1;
    // The split appends its faces, edges, vertices and curves at the entry
    // count of an array it cannot grow: room is made here.
    const int entries_of_face = face_entry_count(static_cast<const face *>(store->gco_data[face_id].entity));
    if (reserve_gco_entries(store, 8 * (entries_of_face + 4)) != 0) {
        progress_error("Error - Out of Memory for gco block processing\n");
        return -1;
    }
    // The split hands over an allocated id array, which is freed here on every path once its ids
    // are copied.
    int made = 0, *made_ids = nullptr;
    const int status = split_face_at_iso(store, face_id, direction, value, &made, &made_ids);
    if (status == 0 && made > 0 && made_ids) {
        // Grows to what is needed plus 4: with 3 held, 2 made and room for 4, the new capacity is
        // 9. When realloc fails the old block is still valid and stays with the caller's list.
        if (*count + made > *capacity) {
            const int want = *count + made + 4;
            int *grown = static_cast<int *>(std::realloc(*ids, sizeof(int) * (size_t)want));
            if (!grown) {
                std::free(made_ids);
                return -1;
            }
            *ids = grown;
            *capacity = want;
        }
        std::memcpy(*ids + *count, made_ids, sizeof(int) * (size_t)made);
        *count += made;
        *num_new = made;
    }
    std::free(made_ids);
    return status;
}

int fix_degenerate_surface_vertex_loops(gco_block *store, int face_id, int uclosed, int vclosed, int udegen, int vdegen)
{
    // Nothing to do unless the surface is closed in at least one direction and collapses in at
    // least one.
    if ((!uclosed && !vclosed) || (!udegen && !vdegen))
        return 0;
    if (live_type(store, face_id) != FACE)
        return -1;
    face *f = static_cast<face *>(store->gco_data[face_id].entity);
    // The steps below work on u,v curves. A face that has none gets them for the time being and
    // loses them again at the end.
    const bool made_curves = !face_has_uv_curves(f);
    if (made_curves && make_face_curvelist_fit(store->gco_data, store->num_ents, face_id) != 0)
        return -1;
    const int s = f->surfid;
    int status = 0;
    // Surfaces that can have poles: a psurface, a sphere, or a surface of revolution with a conic
    // generator (type 2). One with a straight generator is not split here.
    bool pole_surface = live_type(store, s) == PSURFACE || live_type(store, s) == SPHERE;
    if (live_type(store, s) == SREVOLUTION) {
        const srevolution *r = static_cast<const srevolution *>(store->gco_data[s].entity);
        pole_surface = r->generator && r->generator->type == 2;
    }
    if (pole_surface)
        status = split_edges_at_surface_poles(store, face_id);
    // The pole splits may have grown the store.
    f = static_cast<face *>(store->gco_data[face_id].entity);
    status = align_face_curvelist_periods(f, store->gco_data);
    // A collapse counts only together with closing in the other direction. A surface that closes
    // and collapses in u alone gets the alignment above but neither of these two steps.
    if (vclosed && udegen)
        status = process_degenerate_edges_u(udegen, face_id, store);
    if (uclosed && vdegen)
        status = process_degenerate_edges_v(vdegen, face_id, store);
    if (made_curves)
        free_face_uv_curves(static_cast<face *>(store->gco_data[face_id].entity));
    return status;
}

int fix_solid_ps(gco_block *store)
{
    // An empty store has no solids to prepare and is no error, unlike in prepare_block_for_ps,
    // which refuses a null store.
    if (!store || !store->gco_data)
        return 0;
    // Splits append faces, never solids: the solids are those there now.
    const int n = store->num_ents;
    for (int id = 0; id < n; id++)
        if (live_type(store, id) == BREPSOL && fix_one_solid(store, id) != 0)
            return -1;
    return 0;
}

int prepare_block_for_ps(gco_block *store)
{
    if (!store)
        return -1;
    // A count of its own is passed by address, so the step does not write to the store's num_ents
    // directly.
    int count = store->num_ents;
    int status = prepare_brep_curves_for_ps(store->gco_data, &count);
    if (status != 0) {
        progress_error("ERROR : while processing curves for Parasolid\n");
        return status;
    }
    // The solids come before the face surfaces, so that the last step also meets the faces made by
    // splitting. Each step runs only when the one before returned 0, and what earlier steps
    // changed is not undone.
    status = fix_solid_ps(store);
    if (status != 0) {
        progress_error("ERROR : while processing solids for Parasolid\n");
        return status;
    }
    status = prepare_face_surfaces_for_ps(store);
    if (status != 0) {
        progress_error("ERROR : while processing faces for Parasolid\n");
        return status;
    }
    return 0;
}
