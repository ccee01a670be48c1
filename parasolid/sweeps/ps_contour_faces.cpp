// Contour face bodies from a topology description; see ps_contour_faces.h.
#include "parasolid/sweeps/ps_contour_faces.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/records/record_vectors.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/errors/ps_sheet_diagnostics.h"
#include "parasolid/geometry/ps_contour_curves.h"
#include "parasolid/geometry/ps_curves.h"
#include "parasolid/geometry/ps_entries.h"
#include "parasolid/geometry/ps_lists.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mend.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <vector>

namespace {

// The contour plane as a kernel plane: 0 and its tag, or -1 after the error
// line.
int contour_plane(const double plane[9], int *tag)
{
    // The normal is the first axis crossed with the second, so swapping the two axes in plane
    // turns the contour face over. Axes that yield no unit normal at the 1e-7 tolerance end here,
    // before any kernel call.
    double normal[3];
    if (util_unit_cross_product(plane + 3, plane + 6, normal, 1e-7) != 0) {
        progress_error("Error in evaluation of contour plane normal\n");
        return -1;
    }
    // Store lengths carry scale_factor, so the origin is divided by it for the kernel; with a
    // factor of 1000, a store 250 becomes 0.25. The normal is a pure direction and stays unscaled.
    double s = translator_options.scale_factor;
    double point[3] = {plane[0] / s, plane[1] / s, plane[2] / s};
    int ifail = 0;
    CRPLSU(point, normal, tag, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in creation of contour plane\n", ifail);
    return 0;
}

// The body's check faults, reported; 0 when it is clean.
int contour_check(int body)
{
    // With n_options at 0 the option list is not read, which is why a null pointer can stand in
    // its place.
    int n_options = 0, tokens = 0, entities = 0, positions = 0, n_faults = 0, ifail = 0;
    CHCKEN(&body, &n_options, nullptr, &tokens, &entities, &positions, &n_faults, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Contour face creation - CHCKEN error %d\n", ifail);
    if (n_faults == 0)
        return 0;
    // The first fault's token is fetched before the lists are released, because the message for a
    // single fault prints it. List positions count from 1. With several faults only their number
    // is reported.
    int first = 0, start = 1, one = 1;
    GTINLI(&tokens, &start, &one, &first, &ifail);
    free_chcken_fault_lists(tokens, entities, positions, n_faults);
    if (n_faults == 1)
        progress_error("Contour face creation - CHCKEN gives error %d\n", first);
    else
        progress_error("Contour face creation - CHCKEN gives %d errors \n", n_faults);
    return -1;
}

// A store line between two points as a kernel line (sense +1) and a kernel
// point at its start; the count of failures.
int closing_line(const double from[3], const double to[3], std::vector<int> *curves, std::vector<int> *points)
{
    // Both ends are in store units, as the curve and point creators take them. The string record
    // lives just long enough to be converted and is freed whether or not the conversion worked.
    const double ends[6] = {from[0], from[1], from[2], to[0], to[1], to[2]};
    string *s = create_string(303, ends, 304);
    int curve = 0, point = 0;
    int failed = create_ps_string_curve(s, 1, &curve) != 0 ? 1 : 0;
    free_string(&s);
    if (create_ps_point(from, &point) != 0)
        failed++;
    // Both entries are appended even after a failure, so that curves and points keep equal lengths
    // and matching indices. The caller must look at the returned count before using the tags.
    curves->push_back(curve);
    points->push_back(point);
    return failed;
}

}  // namespace

// Fills curves[k] and points[k] by index, so both arrays need room for count entries beforehand.
// The first failure stops the loop and leaves later entries as the caller set them.
int create_contour_curves_and_vertices(int count, const int *curve_ids, gco_data *entries, int *curves, int *points)
{
    for (int k = 0; k < count; k++) {
        int id = curve_ids[k];
        char kind[PS_KIND_WORD_SIZE] = "";
        if (contour_curve_to_ps_curve(entries, id, 1, kind, &curves[k]) != 0)
            return progress_error_ret_value("Error in creation of curve id %d for contour face\n", id);
        // Only the point at parameter 0 is made. A curve's end needs no point of its own, since
        // the next curve of the loop supplies it and the last curve runs back to the first.
        double zero = 0, xyz[3];
        if (eval_gco_curve(entries, id, 1, &zero, 1, xyz) != 0)
            return progress_error_ret_value("Error in evaluation of vertex for curve id %d for contour face\n", id);
        if (create_ps_point(xyz, &points[k]) != 0)
            return progress_error_ret_value("Error in creation of vertex for curve id %d for contour face\n", id);
    }
    return 0;
}

// Builds bare topology first, then removes the auxiliary face, then attaches geometry. curves and
// points must follow the flat order of the loops, and *body stays 0 until every step, including
// the check, has succeeded.
int create_contour_face_topology(const int *curves, const int *points, const double plane[9], int nloops,
                                 const int *loop_counts, int *body)
{
    *body = 0;
    int surface = 0;
    if (contour_plane(plane, &surface) != 0)
        return -1;
    const int L = nloops;
    int E = 0;
    for (int i = 0; i < L; i++)
        E += loop_counts[i];
    // Nodes are numbered from 1: body, shell, two faces, loops, auxiliary loops, edges, vertices,
    // with one vertex per edge. For loops of 4 and 1 curves, L is 2 and E is 5, so loops start at
    // 5, auxiliary loops at 7, edges at 9 and vertices at 14, and n is 18.
    const int n = 2 * L + 2 * E + 4;
    const int first_loop = 5, first_rubber_loop = L + 5, first_edge = 2 * L + 5, first_vertex = 2 * L + E + 5;
    std::vector<int> classes(n);
    std::vector<std::vector<int>> children(n);
    classes[0] = KI_class_body;
    classes[1] = KI_class_shell;
    classes[2] = classes[3] = KI_class_face;
    // The values in children are the 1-based node numbers, while classes, children and tags are
    // indexed from 0; hence the - 1 wherever a number is used as an index.
    children[0] = {2};
    children[1] = {3, 4};
    for (int i = 0; i < L; i++) {
        classes[first_loop + i - 1] = classes[first_rubber_loop + i - 1] = KI_class_loop;
        children[2].push_back(first_loop + i);
        children[3].push_back(first_rubber_loop + i);
    }
    // k counts curves across all loops and is not reset, which ties edge k to curves[k] and
    // points[k].
    int k = 0;
    for (int i = 0; i < L; i++) {
        std::vector<int> &loop = children[first_loop + i - 1];
        std::vector<int> &rubber = children[first_rubber_loop + i - 1];
        for (int j = 0; j < loop_counts[i]; j++, k++) {
            int edge = first_edge + k;
            loop.push_back(edge);
            // The auxiliary face uses the same edges in reverse order and reversed sense: 9, 10,
            // 11, 12 in the contour loop gives -12, -11, -10, -9 here. Each edge is thus shared by
            // the two faces in opposite directions.
            rubber.insert(rubber.begin(), -edge);
            // The last curve of a loop wraps to the loop's first vertex. In a first loop of 4, k =
            // 3 gives 3 + 1 - 4 = 0; in a following loop of 1, k = 4 gives 4 again, the closed
            // case.
            int next = j + 1 < loop_counts[i] ? k + 1 : k + 1 - loop_counts[i];
            classes[edge - 1] = KI_class_edge;
            // A loop of one curve is one closed edge on one vertex.
            if (next == k)
                children[edge - 1] = {first_vertex + k};
            else
                children[edge - 1] = {first_vertex + k, first_vertex + next};
            classes[first_vertex + k - 1] = KI_class_vertex;
        }
    }
    std::vector<int> tags;
    if (create_ps_table_topology(KI_crtoby_sheet, classes, children, &tags) != 0)
        return -1;
    int ifail = 0;
    // Index 3 is node 4, the auxiliary face. What remains is the contour face at index 2, now the
    // sole user of the edges.
    PIERCE(&tags[3], &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in removing rubber face\n", ifail);
    int sense = 1;
    ATTGEO(&tags[2], &surface, &sense, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Error %d in attaching plane to contour face\n", ifail);
    // Sense 1 fits because each edge runs from its curve's start vertex to the next one, the way
    // the curve itself runs.
    for (int e = 0; e < E; e++) {
        ATTGEO(&tags[first_edge + e - 1], &curves[e], &sense, &ifail);
        if (ifail != 0)
            return progress_error_ret_value("Error %d in attaching curve to edge\n", ifail);
        ATTGEO(&tags[first_vertex + e - 1], &points[e], &sense, &ifail);
        if (ifail != 0)
            return progress_error_ret_value("Error %d in attaching point to vertex\n", ifail);
    }
    if (!translator_options.nocheck && contour_check(tags[0]) != 0)
        return -1;
    *body = tags[0];
    return 0;
}

int create_contour_face_body(const cont_sol *profile, gco_data *entries, const double plane[9], int *body)
{
    *body = 0;
    // The loops are flattened into one id list, and counts keeps the boundaries needed to split it
    // again.
    std::vector<int> ids, counts;
    for (int i = 0; i < profile->num_doms; i++) {
        const cont_dom *loop = profile->doms[i];
        ids.insert(ids.end(), loop->curve_ids, loop->curve_ids + loop->num_curves);
        counts.push_back(loop->num_curves);
    }
    std::vector<int> curves(ids.size(), 0), points(ids.size(), 0);
    if (create_contour_curves_and_vertices(static_cast<int>(ids.size()), ids.data(), entries, curves.data(),
                                           points.data()) != 0)
        return -1;
    return create_contour_face_topology(curves.data(), points.data(), plane, static_cast<int>(counts.size()),
                                        counts.data(), body);
}

int create_revolution_contour_face_body(const double axis_point[3], const double axis_direction[3], gco_data *entries,
                                        const double plane[9], const cont_sol *profile, int *body)
{
    *body = 0;
    std::vector<int> ids, counts;
    for (int i = 0; i < profile->num_doms; i++) {
        const cont_dom *loop = profile->doms[i];
        ids.insert(ids.end(), loop->curve_ids, loop->curve_ids + loop->num_curves);
        counts.push_back(loop->num_curves);
    }
    // Past this test there is at least one loop with a curve, which the use of ids.front() below
    // relies on.
    if (ids.empty()) {
        progress_error("Error - contour profile without curves\n");
        return -1;
    }
    bool open = profile->sol_flag == 0;
    // Closing lines join the loop they close; a second loop cannot be closed
    // through the axis as well.
    if (open && counts.size() > 1) {
        progress_error("Error - open contour profile of %d loops cannot be closed through the axis\n",
                       static_cast<int>(counts.size()));
        return -1;
    }
    std::vector<int> curves(ids.size(), 0), points(ids.size(), 0);
    if (create_contour_curves_and_vertices(static_cast<int>(ids.size()), ids.data(), entries, curves.data(),
                                           points.data()) != 0)
        return -1;
    if (open) {
        // An end within this distance of the axis is taken as lying on it and gets no line of its
        // own to its foot.
        const double tol = 0.01 / translator_options.units_factor;
        // The projection takes the axis as two points, so a second one is made a direction vector
        // further along.
        double far_point[3] = {axis_point[0] + axis_direction[0], axis_point[1] + axis_direction[1],
                               axis_point[2] + axis_direction[2]};
        double zero = 0, one = 1, start[3], end[3], s_foot[3], e_foot[3], t = 0, ds = 0, de = 0;
        int first_id = ids.front(), last_id = profile->doms[0]->curve_ids[counts[0] - 1];
        if (eval_gco_curve(entries, first_id, 1, &zero, 1, start) != 0)
            return progress_error_ret_value("Error in evaluation of end point for curve id %d for contour face\n",
                                            first_id);
        if (eval_gco_curve(entries, last_id, 1, &one, 1, end) != 0)
            return progress_error_ret_value("Error in evaluation of end point for curve id %d for contour face\n",
                                            last_id);
        util_project_point_to_line(axis_point, far_point, start, 3, s_foot, &t, &ds);
        util_project_point_to_line(axis_point, far_point, end, 3, e_foot, &t, &de);
        int failed = 0;
        // The lines continue the loop head to tail: profile end, its foot, the start's foot,
        // profile start. This order must hold, since the topology joins each curve to the one
        // after it.
        if (de > tol)
            failed += closing_line(end, e_foot, &curves, &points);
        failed += closing_line(e_foot, s_foot, &curves, &points);
        if (ds > tol)
            failed += closing_line(s_foot, start, &curves, &points);
        if (failed != 0)
            return failed;
        // The profile has a single loop here, so its count is the whole list. Three curves with
        // both ends off the axis become 6; with both ends on it, 4, as only the line along the
        // axis is added.
        counts[0] = static_cast<int>(curves.size());
    }
    return create_contour_face_topology(curves.data(), points.data(), plane, static_cast<int>(counts.size()),
                                        counts.data(), body);
}
