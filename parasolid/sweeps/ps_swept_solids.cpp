// Swept solids written into the kernel; see ps_swept_solids.h.
#include "parasolid/sweeps/ps_swept_solids.h"

#include "brep/primitives/linear_sweep.h"
#include "brep/primitives/rotational_sweep.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/records/record_vectors.h"
#include "gco/store/store.h"
#include "parasolid/sweeps/ps_contour_faces.h"
#include "parasolid/sweeps/ps_scribed_faces.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/sweeps/ps_sweep_services.h"
#include "parasolid/write/ps_body_from_brep.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_sweeps.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/kernel_ki/ki_transform.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Just under two pi, so that 6.2831853 counts as a full turn. Keep it equal to FULL_TURN in
// ps_scribed_faces.cpp: that one decides that an open profile is left open, this one that its spun
// sheet is made a solid.
const double FULL_TURN_ANGLE = 6.28318;

// Zero means nothing was made and is ignored, which lets cleanup code call this without testing
// first. A failed delete is not reported.
void delete_tag(int tag)
{
    if (tag == 0)
        return;
    int ifail = 0;
    DELENT(&tag, &ifail);
}

// Returns null for an empty entry, another primitive kind or a missing primitive record. The kind
// test is what makes the later casts of prim to plswp or prswp valid. psol_id itself is not
// checked against the size of entries.
const psol *sweep_record(gco_data *entries, int psol_id, int kind)
{
    const gco_data &e = entries[psol_id];
    if (e.header == nullptr || e.entity == nullptr)
        return nullptr;
    const psol *p = static_cast<const psol *>(e.entity);
    if (p->psol_type != kind || p->prim == nullptr)
        return nullptr;
    return p;
}

// Hands the bodies of an attempt out, or deletes them all when a profile
// failed.
int finish_attempt(int result, std::vector<int> &bodies, int *count, int **tags)
{
    if (result == 0 && !bodies.empty()) {
        *tags = static_cast<int *>(std::malloc(sizeof(int) * bodies.size()));
        if (*tags != nullptr) {
            // From here the caller owns the array, to be released with free. If malloc fails, the
            // code below deletes the bodies, so no tags are left without an owner.
            std::memcpy(*tags, bodies.data(), sizeof(int) * bodies.size());
            *count = static_cast<int>(bodies.size());
            return 0;
        }
        progress_error("Error - no memory for the swept solid bodies\n");
        result = -1;
    }
    // An attempt that reports success but made no body counts as failed, so 0 always comes with at
    // least one tag.
    if (result == 0)
        result = -1;
    for (int b : bodies)
        delete_tag(b);
    return result;
}

// Every curve id of every loop of every profile.
std::vector<int> contour_curve_ids(const cont_def *c)
{
    // The order is profile, then loop, then curve. The flat list lets the pcurve poles of the
    // whole contour be separated in one call.
    std::vector<int> ids;
    for (int s = 0; s < c->num_sols; s++)
        for (int d = 0; d < c->sols[s]->num_doms; d++) {
            const cont_dom *loop = c->sols[s]->doms[d];
            ids.insert(ids.end(), loop->curve_ids, loop->curve_ids + loop->num_curves);
        }
    return ids;
}

// The B-rep route: the primitive's store solids written as bodies, one slot
// per profile. Every solid must be written and at least one made.
int brep_route(gco_data *entries, int psol_id, bool linear, int nprofiles, int *count, int **tags)
{
    // A temporary block of its own holds the store solids, so the primitive's entries are not
    // mixed with them. It is freed on both the failed and the normal path.
    gco_block brep;
    init_gco_block(&brep, -1);
    int made =
        linear ? linear_sweep_to_brep(entries, psol_id, &brep) : rotational_sweep_to_brep(entries, psol_id, &brep);
    if (made != 0) {
        free_gco_block(&brep);
        return -1;
    }
    std::vector<int> bodies;
    int result = 0, solids = 0;
    for (int id = 0; id < brep.num_ents; id++) {
        const gco_data &e = brep.gco_data[id];
        if (e.header == nullptr || e.header->entity_type != BREPSOL)
            continue;
        solids++;
        int tag = 0;
        int code = create_ps_body_from_brep(brep.gco_data, brep.num_ents, id, &tag);
        if (code != 0) {
            // The loop goes on after a failed solid, so the others are still tried and logged, but
            // the code is kept and finish_attempt then deletes every body collected.
            result = code;
            continue;
        }
        progress_write_ents(linear ? "Linear sweep solid construction successful\n"
                                   : "Rotational sweep solid construction successful\n");
        // The result has one slot per profile, so no more than nprofiles tags are collected.
        if (static_cast<int>(bodies.size()) < nprofiles) {
            bodies.push_back(tag);
        } else {
            progress_error("ERROR : Unexpected no of solids created\n");
            translator_options.write_status = 1;
        }
    }
    free_gco_block(&brep);
    // This only adds the message; finish_attempt turns the empty list into -1.
    if (solids == 0)
        progress_error("ERROR : No solid made of sweep primitive %d\n", psol_id);
    return finish_attempt(result, bodies, count, tags);
}

// Both methods, then the B-rep route.
int sweep_to_ps(gco_data *entries, int psol_id, bool linear, int *count, int **tags)
{
    *count = 0;
    *tags = nullptr;
    const psol *p = sweep_record(entries, psol_id, linear ? 8 : 6);
    if (p == nullptr) {
        progress_error("Error - entry %d is not a %s sweep primitive\n", psol_id, linear ? "linear" : "rotational");
        return -1;
    }
    const cont_def *contour =
        linear ? static_cast<const plswp *>(p->prim)->contour : static_cast<const prswp *>(p->prim)->contour;
    if (contour == nullptr || contour->num_sols < 1) {
        progress_error("Error in contour curves for primitive\n");
        return -1;
    }
    std::vector<int> ids = contour_curve_ids(contour);
    // Must happen before any method reads the curves. The poles change in the store records, so
    // both kernel methods and the B-rep route work from the separated ones.
    if (separate_coincident_pcurve_end_poles(static_cast<int>(ids.size()), ids.data(), entries) != 0) {
        progress_error("Error in contour curves for primitive\n");
        return -1;
    }
    // A linear sweep goes to the kernel methods only with sweep_mode 1, otherwise straight to the
    // B-rep route. Rotational sweeps have no such condition.
    bool kernel_methods = !linear || static_cast<const plswp *>(p->prim)->sweep_mode == 1;
    if (kernel_methods) {
        // The scribed face (2) is tried before the whole face (1). A failed attempt has already
        // deleted its bodies, so the next one starts clean and can use the same count and tags.
        for (int method = 2; method >= 1; method--) {
            int code = linear ? sweep_profiles_linear_ps(entries, psol_id, method, count, tags)
                              : sweep_profiles_rotational_ps(entries, psol_id, method, count, tags);
            if (code != 0)
                continue;
            progress_write_ents("Method %d used to create PS swept solid\n", method);
            int result = 0;
            for (int i = 0; i < *count; i++)
                result = attach_pipe_monikers((*tags)[i]);
            return result;
        }
        // Not final: control falls through to the B-rep route, whose result is what the caller
        // gets.
        progress_error("Failure to create PS swept solid\n");
    }
    return brep_route(entries, psol_id, linear, contour->num_sols, count, tags);
}

}  // namespace

// Each profile becomes a face body, is moved along the direction to the start limit and then swept
// by the distance between the limits. The contour must not be null; sweep_to_ps checks that before
// calling.
int sweep_profiles_linear_ps(gco_data *entries, int psol_id, int method, int *count, int **tags)
{
    *count = 0;
    *tags = nullptr;
    const psol *p = sweep_record(entries, psol_id, 8);
    if (p == nullptr)
        return -1;
    const plswp *sweep = static_cast<const plswp *>(p->prim);
    const cont_def *contour = sweep->contour;
    const double s = translator_options.scale_factor;
    std::vector<int> bodies;
    int result = 0;
    for (int i = 0; i < contour->num_sols && result == 0; i++) {
        const cont_sol *profile = contour->sols[i];
        int body = 0;
        result = method == 1 ? create_contour_face_body(profile, entries, contour->plane, &body)
                             : create_prism_face_body(profile, entries, contour->plane, &body);
        // The body is not in the list yet, so finish_attempt would miss it and it has to be
        // deleted here.
        if (result != 0) {
            delete_tag(body);
            break;
        }
        // Listed before it is moved and swept, so that finish_attempt deletes it if one of those
        // steps fails.
        bodies.push_back(body);
        double start = sweep->start_limit;
        if (std::fabs(start) > 0.0001 / translator_options.units_factor) {
            double direction[3] = {sweep->direction[0], sweep->direction[1], sweep->direction[2]};
            // The distance is passed as a positive number, so a negative start turns the direction
            // round instead. A start of -5 along (0,0,1) with a scale of 1000 becomes 0.005 along
            // (0,0,-1).
            if (start < 0)
                for (double &c : direction)
                    c = -c;
            util_normalise_vector(direction);
            double distance = std::fabs(start) / s;
            int transform = 0, ifail = 0;
            CRETRA(direction, &distance, &transform, &ifail);
            if (ifail == 0)
                APPTRA(&body, &transform, &ifail);
            // The transform is needed for this one move only, and goes whether or not it could be
            // applied.
            delete_tag(transform);
            if (ifail != 0) {
                result = progress_error_ret_value("Error %d in moving the profile to the sweep start\n", ifail);
                break;
            }
        }
        // The sweep runs from the moved face, so its length is the difference of the limits, not
        // the end limit. With limits 2 and 12 and a scale of 1000 the face moves 0.002 and is
        // swept 0.010. Here the direction is used as stored, without normalising, so the two steps
        // agree only if it is a unit vector.
        double length = sweep->end_limit - sweep->start_limit;
        double vector[3] = {sweep->direction[0] * length / s, sweep->direction[1] * length / s,
                            sweep->direction[2] * length / s};
        int extra = 0, ifail = 0;
        // SWEENT changes the body in place, so the tag already in the list now names the solid.
        // The extra list it returns is not needed.
        SWEENT(&body, vector, &extra, &ifail);
        delete_tag(extra);
        result = ifail;
    }
    return finish_attempt(result, bodies, count, tags);
}

// Each profile becomes a face body, is turned to the start angle and then spun through the
// difference of the angles. An open profile on a full turn comes out as a sheet and needs one more
// step to become a solid. As in the linear case, the contour must not be null.
int sweep_profiles_rotational_ps(gco_data *entries, int psol_id, int method, int *count, int **tags)
{
    *count = 0;
    *tags = nullptr;
    const psol *p = sweep_record(entries, psol_id, 6);
    if (p == nullptr)
        return -1;
    const prswp *sweep = static_cast<const prswp *>(p->prim);
    const cont_def *contour = sweep->contour;
    const double s = translator_options.scale_factor;
    const double angle = sweep->end_angle - sweep->start_angle;
    // In metres, for the kernel calls in this function. The face makers below get the unscaled
    // axis_point, because they work from store units.
    double point[3] = {sweep->axis_point[0] / s, sweep->axis_point[1] / s, sweep->axis_point[2] / s};
    double axis[3] = {sweep->axis_dir[0], sweep->axis_dir[1], sweep->axis_dir[2]};
    std::vector<int> bodies;
    int result = 0;
    for (int i = 0; i < contour->num_sols && result == 0; i++) {
        const cont_sol *profile = contour->sols[i];
        int body = 0;
        result = method == 1 ? create_revolution_contour_face_body(sweep->axis_point, sweep->axis_dir, entries,
                                                                   contour->plane, profile, &body)
                             : create_vase_face_body(angle, sweep->axis_point, sweep->axis_dir, entries, contour->plane,
                                                     profile, &body);
        if (result != 0) {
            delete_tag(body);
            break;
        }
        bodies.push_back(body);
        int ifail = 0;
        if (std::fabs(sweep->start_angle) > 1e-5) {
            int transform = 0;
            double start = sweep->start_angle;
            CREROT(point, axis, &start, &transform, &ifail);
            if (ifail == 0) {
                APPTRA(&body, &transform, &ifail);
                delete_tag(transform);
            } else if (ifail == KI_null_rotation) {
                ifail = 0;
            }
            if (ifail != 0) {
                result = ifail;
                break;
            }
        }
        int max_types = 10, types[10] = {0}, n_types = 0, type = 0;
        ENENTY(&body, &max_types, types, &n_types, &ifail);
        ENBYTY(&body, &type, &ifail);
        int faces = 0;
        double a = angle;
        SWIENT(&body, point, axis, &a, &faces, &ifail);
        // The spin's code is saved at once, because the two enquiries below write to ifail again.
        result = ifail;
        ENENTY(&body, &max_types, types, &n_types, &ifail);
        ENBYTY(&body, &type, &ifail);
        // Matches the case in which create_vase_face_body leaves the profile open: its curves spin
        // into a sheet that encloses the volume without being a solid. Other bodies are kept as
        // the spin left them.
        if (result == 0 && method == 2 && type == KI_body_sheet && profile->sol_flag == 0 && angle > FULL_TURN_ANGLE) {
            int option = KI_sheets_to_solid, made = 0, n_made = 0, states = 0, state = 0;
            CRSOFA(&faces, &option, &made, &n_made, &states, &result);
            // One profile must give exactly one body; any other number takes the branch that sets
            // -1.
            if (result == 0 && n_made == 1) {
                int solid = 0, start = 1, one = 1;
                GTTGLI(&made, &start, &one, &solid, &ifail);
                GTINLI(&states, &start, &one, &state, &ifail);
                if (state == KI_solid_made) {
                    // The sheet goes only once its solid exists.
                    delete_tag(body);
                    // Both copies of the tag must change. The list entry is what finish_attempt
                    // hands out, and it would otherwise still name the deleted sheet.
                    body = solid;
                    bodies.back() = solid;
                } else {
                    delete_tag(solid);
                    result = -1;
                }
            } else if (result == 0) {
                result = -1;
            }
            // These are just the lists; the new solid lives on after the list that named it is
            // gone.
            delete_tag(made);
            delete_tag(states);
            if (result != 0)
                progress_error("Error %d in making the spun sheet of profile %d a solid\n", result, i + 1);
        }
        // Deleted only now because CRSOFA above takes its faces from this list.
        delete_tag(faces);
    }
    return finish_attempt(result, bodies, count, tags);
}

int linear_sweep_to_ps(gco_data *entries, int psol_id, int *count, int **tags)
{
    return sweep_to_ps(entries, psol_id, true, count, tags);
}

int rotational_sweep_to_ps(gco_data *entries, int psol_id, int *count, int **tags)
{
    return sweep_to_ps(entries, psol_id, false, count, tags);
}
