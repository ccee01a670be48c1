// Contour face bodies scribed on a minimum body; see ps_scribed_faces.h.
#include "parasolid/sweeps/ps_scribed_faces.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/records/record_vectors.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/geometry/ps_contour_curves.h"
#include "parasolid/geometry/ps_curves.h"
#include "parasolid/geometry/ps_entries.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_sweeps.h"
#include "platform/kernel_ki/ki_topology.h"

#include <vector>

namespace {

// Slightly below two pi (6.283185...), so a full turn stored as 6.2831853 still passes the >= test
// in create_vase_face_body despite rounding.
const double FULL_TURN = 6.28318;

// Store lengths are divided by scale_factor to give the metres the kernel works in, so the factor
// must not be zero. With a factor of 1000, a store value of 25 becomes 0.025.
void scale_point(const double store[3], double metres[3])
{
    double s = translator_options.scale_factor;
    for (int i = 0; i < 3; i++)
        metres[i] = store[i] / s;
}

// Zero tags are skipped, so callers can pass lists that were never made. The result of DELENT is
// not looked at: a failed delete passes silently and the remaining tags are still tried.
void delete_tags(const std::vector<int> &tags)
{
    for (int tag : tags) {
        if (tag == 0)
            continue;
        int t = tag, ifail = 0;
        DELENT(&t, &ifail);
    }
}

// The first entity of a class under an entity (IDCOEN), 0 when none.
int first_of(int entity, int klass, int *ifail)
{
    int list = 0, count = 0, tag = 0;
    IDCOEN(&entity, &klass, &list, &count, ifail);
    if (*ifail == 0 && count > 0) {
        // Positions in kernel lists count from 1, so this reads the first element.
        int start = 1, one = 1;
        GTTGLI(&list, &start, &one, &tag, ifail);
    }
    // The list belongs to this function and goes on the empty and failed paths too. Deleting it
    // leaves the entity it named alone.
    delete_tags({list});
    return tag;
}

// The contour plane's normal and point (metres), -1 after the error line.
int plane_normal(const double plane[9], double normal[3], double point[3])
{
    // First axis crossed with second axis: axes along x and y give a normal along z, and swapping
    // them would turn the face over. The normal has no length unit, so only the origin in
    // plane[0..2] is scaled to metres below.
    if (util_unit_cross_product(plane + 3, plane + 6, normal, 1e-7) != 0) {
        progress_error("Error in evaluation of contour plane normal\n");
        return -1;
    }
    scale_point(plane, point);
    return 0;
}

// The plane attached to the first face of the first shell, and the body
// checked. `prism` says which face kind reports check faults.
int attach_contour_plane(int body, const double normal[3], const double point[3], bool prism)
{
    int surface = 0, ifail = 0;
    CRPLSU(point, normal, &surface, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of contour plane\n", ifail);
    // The face is looked up through the body's first shell, and the second lookup runs only when
    // the first succeeded. A lookup that works but finds nothing leaves ifail at 0, hence the
    // separate test for a zero face.
    int shell = first_of(body, KI_class_shell, &ifail);
    int face = ifail == 0 ? first_of(shell, KI_class_face, &ifail) : 0;
    if (ifail != 0 || face == 0) {
        progress_error("Error %d in finding the face of the contour body\n", ifail);
        return -1;
    }
    int sense = 1;
    ATTGEO(&face, &surface, &sense, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in attaching plane to rubber face\n", ifail);
    // The check comes after the plane is attached, so that the face is judged with its geometry.
    // Faults found here do not make the function fail; a failure of CHCKEN itself does.
    int n_options = 0, tokens = 0, entities = 0, positions = 0, n_faults = 0;
    CHCKEN(&body, &n_options, nullptr, &tokens, &entities, &positions, &n_faults, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in checking contour face\n", ifail);
    if (n_faults > 0) {
        int first = 0, start = 1, one = 1;
        GTINLI(&tokens, &start, &one, &first, &ifail);
        // Entities named by the positions list are deleted one by one, before the lists
        // themselves. Without such a list the vector stays all zeros and delete_tags passes over
        // it. From the tokens list just the first code is read, for the message.
        std::vector<int> each(n_faults, 0);
        if (positions != 0)
            GTTGLI(&positions, &start, &n_faults, each.data(), &ifail);
        delete_tags(each);
        delete_tags({tokens, entities, positions});
        if (prism)
            progress_error("%d CHCKEN Error(s) on prism face , 1st is %d\n", n_faults, first);
        else
            progress_error("vase face has %d errors\n", n_faults);
        // The body goes on, but the run met faults in it: both face kinds say so
        // in the run's status.
        translator_options.write_status = 1;
    }
    return 0;
}

// Copies the ids out of the record, so the callers get a count and a pointer that do not depend on
// the loop's own array.
std::vector<int> loop_curve_ids(const cont_dom *loop)
{
    return std::vector<int>(loop->curve_ids, loop->curve_ids + loop->num_curves);
}

// A straight line from one store point to another, scribed (metres).
int line_between(const double from[3], const double to[3], int *curve)
{
    // The two ends go in as store units, unscaled. Callers that scribe the line must scale the
    // same two points themselves for SCRIBE. The temporary string is freed whether or not the line
    // could be made.
    const double ends[6] = {from[0], from[1], from[2], to[0], to[1], to[2]};
    string *s = create_string(303, ends, 304);
    int result = string_to_ps_line(s, 1, curve);
    free_string(&s);
    return result;
}

}  // namespace

// Only the first curve has its start evaluated; after that p carries the end of one curve over as
// the start of the next. Curves a, b, c are scribed as start(a) to end(a), to end(b), to end(c),
// so a small gap between neighbouring curves does not break the chain. Nothing here demands that
// the last end meets the first start: an open profile is accepted and left open.
int scribe_contour_loop(int face, int count, const int *curve_ids, gco_data *entries)
{
    if (count < 1)
        return -1;
    // Curves are evaluated at parameters 0 and 1, their start and end.
    double zero = 0, one = 1, xyz[3], p[3], q[3];
    if (eval_gco_curve(entries, curve_ids[0], 1, &zero, 1, xyz) != 0)
        return progress_error_ret_value("Error in evaluation of vertex for curve id %d for contour face\n",
                                        curve_ids[0]);
    scale_point(xyz, p);
    for (int k = 0; k < count; k++) {
        int id = curve_ids[k];
        if (eval_gco_curve(entries, id, 1, &one, 1, xyz) != 0)
            return progress_error_ret_value("Error in evaluation of vertex for curve id %d for contour face\n", id);
        scale_point(xyz, q);
        char kind[PS_KIND_WORD_SIZE] = "";
        int curve = 0;
        if (scribe_curve_to_ps_curve(entries, id, 1, kind, &curve) != 0)
            return progress_error_ret_value("Error in creation of curve id %d for contour face\n", id);
        int made = 0, ifail = 0;
        SCRIBE(&face, &curve, p, q, &made, &ifail);
        // A curve that runs into an edge or vertex already scribed means the contour crosses
        // itself, which gets its own message. Other kernel codes go back unchanged and without a
        // message, and create_scribed_contour_body turns them into -1.
        if (ifail == KI_crossing_edge || ifail == KI_crossing_vertex) {
            progress_error("Error - contour self intersects\n");
            return -1;
        }
        if (ifail != 0)
            return ifail;
        for (int i = 0; i < 3; i++)
            p[i] = q[i];
    }
    return 0;
}

int create_scribed_contour_body(int count, const int *curve_ids, gco_data *entries, int *body, int *face)
{
    *body = *face = 0;
    int point = 0;
    if (create_ps_minimal_body(&point, body) != 0)
        return -1;
    *face = *body;
    // Scribing starts on the body itself, so the body's tag is passed where a face is expected.
    if (scribe_contour_loop(*face, count, curve_ids, entries) != 0) {
        progress_error("Error in creation of contour face\n");
        return -1;
    }
    return 0;
}

// Drops a perpendicular from each end of the profile to the axis and scribes end to foot, foot to
// foot, foot to start. With the z axis through the origin, a start at (5,0,0) and an end at
// (3,0,10), the feet are (0,0,0) and (0,0,10), and the path runs (3,0,10), (0,0,10), (0,0,0),
// (5,0,0).
int close_profile_through_axis(int count, const int *curve_ids, const double axis_point[3],
                               const double axis_direction[3], gco_data *entries, int face)
{
    // In store units. An end this close to the axis counts as lying on it and gets no
    // perpendicular line, which would have next to no length.
    const double tol = 1e-6;
    // The axis is handed over as two points, so axis_direction need not be a unit vector but must
    // not be zero.
    double far_point[3] = {axis_point[0] + axis_direction[0], axis_point[1] + axis_direction[1],
                           axis_point[2] + axis_direction[2]};
    double zero = 0, one = 1, start[3], end[3], s_foot[3], e_foot[3], t = 0, ds = 0, de = 0;
    if (eval_gco_curve(entries, curve_ids[0], 1, &zero, 1, start) != 0)
        return progress_error_ret_value("Error in evaluation of end point for curve id %d for contour face\n",
                                        curve_ids[0]);
    if (eval_gco_curve(entries, curve_ids[count - 1], 1, &one, 1, end) != 0)
        return progress_error_ret_value("Error in evaluation of end point for curve id %d for contour face\n",
                                        curve_ids[count - 1]);
    util_project_point_to_line(axis_point, far_point, start, 3, s_foot, &t, &ds);
    util_project_point_to_line(axis_point, far_point, end, 3, e_foot, &t, &de);
    int start_line = 0, end_line = 0, axis_line = 0, failed = 0;
    // A line tag left at 0 marks a side that needs no line; the scribing below tests for it.
    if (ds > tol)
        failed += line_between(s_foot, start, &start_line);
    if (de > tol)
        failed += line_between(end, e_foot, &end_line);
    failed += line_between(e_foot, s_foot, &axis_line);
    // All the lines are made before the first one is scribed, so a failure up to here leaves the
    // face as it was.
    if (failed != 0)
        return failed;
    double m_start[3], m_end[3], m_s[3], m_e[3];
    scale_point(start, m_start);
    scale_point(end, m_end);
    scale_point(s_foot, m_s);
    scale_point(e_foot, m_e);
    int made = 0, ifail = 0;
    // The order matters: scribe_contour_loop stopped at the profile's end, so the closing path has
    // to go on from there and finish at the start.
    if (end_line != 0) {
        SCRIBE(&face, &end_line, m_end, m_e, &made, &ifail);
        if (ifail != 0)
            return ifail;
    }
    SCRIBE(&face, &axis_line, m_e, m_s, &made, &ifail);
    if (ifail != 0)
        return ifail;
    if (start_line != 0)
        SCRIBE(&face, &start_line, m_s, m_start, &made, &ifail);
    return ifail;
}

int create_prism_face_body(const cont_sol *profile, gco_data *entries, const double plane[9], int *body)
{
    *body = 0;
    // Several loops cannot be scribed as one chain. The silent -1 lets sweep_to_ps go on to method
    // 1.
    if (profile->num_doms != 1)
        return -1;
    double normal[3], point[3];
    if (plane_normal(plane, normal, point) != 0)
        return -1;
    std::vector<int> ids = loop_curve_ids(profile->doms[0]);
    int face = 0;
    if (create_scribed_contour_body(static_cast<int>(ids.size()), ids.data(), entries, body, &face) != 0) {
        progress_error("Error in creation of contour body\n");
        *body = 0;
        return -1;
    }
    if (attach_contour_plane(*body, normal, point, true) != 0) {
        *body = 0;
        return -1;
    }
    return 0;
}

int create_vase_face_body(double sweep_angle, const double axis_point[3], const double axis_direction[3],
                          gco_data *entries, const double plane[9], const cont_sol *profile, int *body)
{
    *body = 0;
    if (profile->num_doms != 1)
        return -1;
    std::vector<int> ids = loop_curve_ids(profile->doms[0]);
    int face = 0;
    if (create_scribed_contour_body(static_cast<int>(ids.size()), ids.data(), entries, body, &face) != 0) {
        progress_error("Error in creation of contour body\n");
        *body = 0;
        return -1;
    }
    int kind = profile->sol_flag;
    // An open profile (sol_flag 0) spun through a full turn stays open and gets no plane:
    // sweep_profiles_rotational_ps turns the resulting sheet into a solid. At 6.2831853 radians it
    // returns here, at 3.14159 it goes on to be closed through the axis. Flag 1 skips the closing
    // and just gets its plane; any other flag returns the body as scribed.
    if ((kind == 0 && sweep_angle >= FULL_TURN) || (kind != 0 && kind != 1))
        return 0;
    if (kind == 0 && close_profile_through_axis(static_cast<int>(ids.size()), ids.data(), axis_point, axis_direction,
                                                entries, face) != 0) {
        progress_error("Error in closing face for vase solid\n");
        *body = 0;
        return -1;
    }
    double normal[3], point[3];
    // The plane is attached after the closing lines, when the outline it has to carry is complete.
    if (plane_normal(plane, normal, point) != 0 || attach_contour_plane(*body, normal, point, false) != 0) {
        *body = 0;
        return -1;
    }
    return 0;
}
