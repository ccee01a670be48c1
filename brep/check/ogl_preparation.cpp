// Solid preparation for facetting.
#include "brep/check/ogl_preparation.h"

#include "brep/check/analytic_to_srev.h"
#include "brep/check/double_edges.h"
#include "brep/check/face_curvelist.h"
#include "brep/check/face_curvelist_tol.h"
#include "brep/check/face_validation.h"
#include "brep/check/pole_splits.h"
#include "brep/check/vertex_reposition.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/kernels/surface_closure.h"

#include <algorithm>
#include <vector>

namespace {

// The type check behind the casts in this file: an entry out of range, with a negative he_id, or
// without header or record gives -1, so an id that matches a type has a record to cast.
int op_type(const gco_block *s, int id)
{
    if (id < 0 || id >= s->num_ents || s->gco_data[id].he_id < 0 || !s->gco_data[id].header || !s->gco_data[id].entity)
        return -1;
    return s->gco_data[id].header->entity_type;
}

// Step 4 sets the he_id of a rejected solid to -1, and op_type then stops counting it as live.
bool live_solid(const gco_block *s, int id)
{
    const int t = op_type(s, id);
    return t == BREPSOL || t == OPENSOL;
}

// The store grown so that `count` more entries fit; the message and -1
// when it cannot.
int room_for(gco_block *store, int count)
{
    // The store is left alone when the capacity already covers num_ents + count; count is a number
    // of further entries, not a new total.
    if (store->capacity >= store->num_ents + count || reserve_gco_entries(store, count) == 0)
        return 0;
    progress_error("Error in gco_block increase for %d entities\n", count);
    return -1;
}

// The solid's face ids as they are now.
std::vector<int> solid_faces(const gco_block *store, int solid)
{
    // The caller must have checked live_solid. The ids of the shells lie one after another in
    // faceid, so shells of 6 and 4 faces give 10 ids; a negative count adds nothing. The result is
    // a copy, because the steps run per face may change the solid's own list.
    const brep *b = static_cast<const brep *>(store->gco_data[solid].entity);
    int total = 0;
    for (int s = 0; s < b->nshells; s++)
        total += std::max(0, b->nfaces[s]);
    return std::vector<int>(b->faceid, b->faceid + total);
}

// Step 3.3: every loop position given its u,v curve.
int face_edge_curves(gco_block *store, int fid)
{
    gco_data *E = store->gco_data;
    face *f = static_cast<face *>(E[fid].entity);
    const int n = face_entry_count(f);
    if (n < 1)
        return 0;
    // The first position decides the route: with a curve there the list exists and just its gaps
    // are completed, without one the whole list is made below.
    if (f->edgecurve && f->edgecurve[0]) {
        int result = 0;
        for (int k = 1; n > 1 && k < n; k++)
            if (!f->edgecurve[k]) {
                result = complete_face_curvelist(E, store->num_ents, fid);
                // The record is read again after the call, so the loop goes on with the list as
                // completed; once the gaps are filled, the remaining positions cause no further
                // call.
                f = static_cast<face *>(E[fid].entity);
            }
        return result;
    }
    // Kept from before the curve list calls for the restore after the fit.
    const int he_id = E[fid].he_id;
    int du = 0, dv = 0;
    double box[4];
    check_gco_surface_degenerate(E, f->surfid, &du, &dv, box);
    const double units = effective_units_factor(translator_options.units_factor);
    // A tenth of the facet tolerance, but at least 5e-5; on a degenerate surface at most 1e-4 in
    // scaled units. A facet tolerance of 0.01 gives 0.001, which drops to 1e-4 on a degenerate
    // surface with factor 1.
    double tol = std::max(5e-5, 0.1 * translator_options.surf_facet_tol);
    if ((du || dv) && tol > 1e-4 / units)
        tol = 1e-4 / units;
    if (make_face_curvelist_tol(E, store->num_ents, fid, tol, 0) == 0)
        return 0;
    // The fit is the fallback, tried after the tolerance method has failed; a success here still
    // counts as 0 but is logged as simplified.
    if (make_face_curvelist_fit(E, store->num_ents, fid) != 0)
        return -1;
    // Whatever the calls left in he_id, the face is judged by op_type in the later steps as it was
    // before.
    E[fid].he_id = he_id;
    progress_warning("Warning - Using Simplified Edge Curves");
    progress_warning(" For Face id - %d\n", fid);
    return 0;
}

// Step 3.4: the face's surface replaced by a kind the facetter evaluates.
int replace_face_surface(gco_block *store, int fid)
{
    gco_data *E = store->gco_data;
    const int sid = static_cast<const face *>(E[fid].entity)->surfid;
    int status = 0;
    const char *what = nullptr;
    // Types not listed, and a surface id that op_type rejects, need no work and return 0. The
    // message is chosen along with the conversion but printed after a failure.
    switch (op_type(store, sid)) {
    case RSURFACE:
        status = convert_face_rsurface_to_psurf(E, store->num_ents, fid, sid);
        what = "Error in conversion of rsurface to psurf\n";
        break;
    case CYLINDER:
        status = convert_face_cylinder_to_srev(E, store->num_ents, fid, sid);
        what = "Error in conversion of cylinder to srev\n";
        break;
    case CONE:
        status = convert_face_cone_to_srev(E, store->num_ents, fid, sid);
        what = "Error in conversion of cone to srev\n";
        break;
    case SPHERE:
        status = convert_face_sphere_to_srev(E, store->num_ents, fid, sid);
        what = "Error in conversion of sphere to srev\n";
        break;
    case TORUS:
        status = convert_face_torus_to_srev(E, store->num_ents, fid, sid);
        what = "Error in conversion of torus to srev\n";
        break;
    default:
        return 0;
    }
    if (status == 0)
        return 0;
    progress_error("%s", what);
    return -1;
}

// Step 5.1: every edge a face lists twice taken out.
void remove_listed_twice(gco_block *store, int fid)
{
    for (int k = 0;; k++) {
        // The face is looked up on each pass, since a removal may have changed its record or left
        // it no longer a live face.
        const face *f = op_type(store, fid) == FACE ? static_cast<const face *>(store->gco_data[fid].entity) : nullptr;
        if (!f || k >= face_entry_count(f))
            return;
        const int n = face_entry_count(f), id = f->edgeptr[k];
        // Entries of 0 or below name no edge, so two of them are not a double use.
        if (id <= 0)
            continue;
        for (int j = k + 1; j < n; j++) {
            if (f->edgeptr[j] != id)
                continue;
            if (remove_double_edge(store->gco_data, store->num_ents, id) != 0) {
                progress_error("Error in removal of double edge for OGL processing\n");
                // After a failed removal the search goes on to a later listing of the same id.
                continue;
            }
            f = op_type(store, fid) == FACE ? static_cast<const face *>(store->gco_data[fid].entity) : nullptr;
            if (f && k < face_entry_count(f) && f->edgeptr[k] != id) {
                // The loop's k++ undoes this step back. If the list 7, 3, 7, 5 becomes 3, 5,
                // position 0 now holds 3 and would otherwise be passed over; at k = 0 the index is
                // -1 for a moment.
                k--;  // the position holds another entry now: look at it again
                break;
            }
            if (!f || k >= face_entry_count(f))
                return;
            break;
        }
    }
}

}  // namespace

int prepare_solids_for_ogl(gco_block *store, int solid_id)
{
    if (!store)
        return -1;
    // 1. Room for what the steps make, for the readers whose models need it.
    const int src = store->source_system;
    // The target is five times the present count: 1000 entries with a capacity of 1200 ask for
    // 4000 more, and a capacity of 5000 or above asks for none.
    if ((src == 5 || src == 6 || src == 8 || src == 9 || src == 10) && store->capacity < 5 * store->num_ents &&
        room_for(store, 5 * store->num_ents - store->num_ents) != 0)
        return -1;
    // 2. Vertices onto their edges.
    for (int id = 0; id < store->num_ents; id++)
        if (op_type(store, id) == VERTEX && static_cast<const vertex *>(store->gco_data[id].entity)->solid == solid_id)
            reposition_vertex_on_edges(store->gco_data, store->num_ents, id, 1e-4);
    int result = 0;
    // 3. Faces.
    if (live_solid(store, solid_id)) {
        // The ids are a snapshot: faces added meanwhile are not visited, and those that have
        // ceased to be live are skipped by the type test.
        for (int fid : solid_faces(store, solid_id)) {
            if (op_type(store, fid) != FACE)
                continue;
            // Room is made before a pointer into the entry array is taken for this face, so growth
            // cannot leave one dangling in the helpers below.
            if (room_for(store, 6) != 0)
                return -1;
            // Splitting changes the loop positions, so it comes before the step that gives each
            // position its curve.
            if (split_edges_at_surface_poles(store, fid) != 0) {
                progress_error("Error processing degenerate face\n");
                return -1;
            }
            // A failure here is remembered, not returned, so the remaining faces and steps still
            // run.
            if (face_edge_curves(store, fid) != 0)
                result = -1;
            if (op_type(store, fid) == FACE && replace_face_surface(store, fid) != 0)
                result = -1;
        }
    }
    // 4. Validation.
    if (live_solid(store, solid_id) && validate_solid_faces_block(store, solid_id) != 0) {
        // With a negative he_id the solid drops out for every later live_solid test on this store.
        store->gco_data[solid_id].he_id = -1;
        progress_error("Error - solid %d is not acceptably defined\n", solid_id);
        return -1;
    }
    // 5. Double edges and one-edge loops.
    if (live_solid(store, solid_id)) {
        // The list is fetched anew, as the steps since the first pass may have changed it.
        for (int fid : solid_faces(store, solid_id)) {
            if (op_type(store, fid) != FACE)
                continue;
            remove_listed_twice(store, fid);
            // The removal may have used up the face, so its type is tested again before the cast.
            if (op_type(store, fid) != FACE)
                continue;
            const face *f = static_cast<const face *>(store->gco_data[fid].entity);
            bool single = false;
            for (int d = 0; d < f->ndom; d++)
                single = single || f->nedges[d] == 1;
            if (!single)
                continue;
            // Three entries per loop are reserved, counting all loops and not just those with one
            // edge: a face with two loops asks for 6.
            if (room_for(store, 3 * f->ndom) != 0)
                return -1;
            if (split_single_edge_faces(store, fid) != 0)
                progress_error("Error in OGL processing for single bound\n");
        }
    }
    return result;
}
