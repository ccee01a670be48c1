// Profile ordering, limit points and limit planes of the extrude readers.
#include "nx_read/features/profile_utilities.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_eval.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/curve_pair_ends.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Crossing curves are found within this gap (model units).
const double INTERSECT_TOL = 0.01;

// Straight-line distance, in the same units as the points.
double gap(const double *a, const double *b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

// Reorders ids in place so that neighbours touch, by swapping a touching curve into the next
// position or, when none exists, by rotating the list and starting again. Lists of one or two
// curves are left as given. A return of 0 does not prove a chain was found: if the passes run out,
// the original order is put back and 0 is returned.
int order_profile_curves(gco_data *entries, int *ids, int n)
{
    if (n <= 0 || ids == nullptr) {
        progress_raw("<DIM_INFO> - Error - No curves in xhatch boundary\n");
        return -1;
    }
    const std::vector<int> original(ids, ids + n);
    if (n <= 2)
        return 0;
    const double uf = effective_units_factor(translator_options.units_factor);
    // Ten times looser than the tolerance count_profile_domains uses: 0.1 with a units factor of
    // 1.
    const double tol = 0.1 / uf;
    curve_pair_ends p{};
    double last = 1e20;
    const int last_pos = n - 1;
    bool complete = false;
    // Allows n - 2 passes, and each rotation uses one up. Four curves get two passes; three curves
    // get one, so a single rotation there already leads to the original order being restored.
    for (int pass = 0; pass < n - 2 && !complete; pass++) {
        bool turned = false;
        for (int j = 0; j < n - 1 && !turned; j++) {
            if (find_curves_intersection(entries, ids[j], ids[j + 1], j, j + 1, j + 1 == last_pos, tol, INTERSECT_TOL,
                                         &p) != 0) {
                if (qxl_debug_set)
                    progress_raw("<INFO> - Intersecting boundary curves - checking not completed\n");
                return -1;
            }
            last = p.smallest;
            if (!(p.smallest > tol))
                continue;
            // The last pair has no later curve to swap in, so a gap here ends the check.
            if (j + 1 == last_pos) {
                if (qxl_debug_set)
                    progress_raw("<INFO> - Boundary curves checking not completed\n");
                return -1;
            }
            if (qxl_debug_set)
                progress_raw("<INFO> - Boundary curves - checking non-cyclic\n");
            int found = -1;
            // Looks beyond the neighbour for a curve that touches ids[j]. A candidate whose
            // intersection check fails is just passed over, whereas a failure on a neighbouring
            // pair ends the function.
            for (int k = j + 2; k < n && found < 0; k++) {
                curve_pair_ends q{};
                if (find_curves_intersection(entries, ids[j], ids[k], j, k, false, tol, INTERSECT_TOL, &q) == 0 &&
                    !(q.smallest > tol))
                    found = k;
            }
            if (found >= 0) {
                // If A in A, B, C, D touches C but not B, the list becomes A, C, B, D and the pass
                // goes on by comparing C with B.
                std::swap(ids[j + 1], ids[found]);
                if (qxl_debug_set)
                    progress_raw("<INFO> - Boundary curves %d and %d re-ordered\n", j + 1, found);
                // The pair just formed is joined; the pass goes on with the next.
                last = 0;
                continue;
            }
            // Nothing later touches ids[j], so it may be the end of an open chain. Moving the
            // first curve to the back, A, B, C, D to B, C, D, A, lets the next pass start
            // elsewhere.
            std::rotate(ids, ids + 1, ids + n);
            if (qxl_debug_set)
                progress_raw("<INFO> - Boundary curves checking cycle loop %d\n", pass + 1);
            turned = true;
        }
        complete = !turned && last < tol;
    }
    if (!complete) {
        std::copy(original.begin(), original.end(), ids);
        return 0;
    }
    // The chain's two free ends.
    curve_pair_ends first{}, end{};
    find_curves_intersection(entries, ids[0], ids[1], 0, 1, n == 2, tol, INTERSECT_TOL, &first);
    find_curves_intersection(entries, ids[n - 2], ids[n - 1], n - 2, n - 1, true, tol, INTERSECT_TOL, &end);
    // When the free ends lie apart, the last and first curves are compared directly. An open
    // contour is only logged and still returns 0; -1 comes only from a failed intersection check.
    if (gap(first.free_a, end.free_b) > tol) {
        curve_pair_ends q{};
        if (find_curves_intersection(entries, ids[n - 1], ids[0], n - 1, 0, true, tol, INTERSECT_TOL, &q) != 0) {
            if (qxl_debug_set)
                progress_raw("<INFO> - Intersecting (first/last) boundary curves - checking not completed\n");
            return -1;
        }
        if (q.smallest > tol && qxl_debug_set)
            progress_raw("<FEAT> INFO -Contour not closed\n");
    }
    return 0;
}

// Measures from the curve's middle: vector runs from the middle to the end, and point is the
// middle moved along direction. A line from (0,0,0) to (10,0,0), with direction (0,0,1) and
// distance 5, gives vector (5,0,0) and point (5,0,5). Direction is not normalised, so a longer one
// moves the point further.
void profile_point_at_limit(gco_data *entries, int id, const double direction[3], double distance, double point[3],
                            double vector[3])
{
    const double params[3] = {0, 0.5, 1};
    double pts[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    eval_gco_curve(entries, id, 3, params, 1, pts);
    for (int i = 0; i < 3 && qxl_debug_set; i++)
        progress_raw("<FEAT> :  pts  = %f %f %f\n", pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]);
    for (int k = 0; k < 3; k++) {
        vector[k] = pts[6 + k] - pts[3 + k];
        point[k] = pts[3 + k] + distance * direction[k];
    }
    if (qxl_debug_set) {
        progress_raw("<FEAT> :  vec  = %f %f %f\n", vector[0], vector[1], vector[2]);
        progress_raw("<FEAT> :  pt   = %f %f %f\n", point[0], point[1], point[2]);
    }
}

// Shifts only the origin; both axes are copied unchanged. The result is built in a local array
// first, so moved may be the same array as plane.
int move_plane_origin(const double plane[9], double distance, const double direction[3], double moved[9])
{
    double out[9];
    for (int k = 0; k < 9; k++)
        out[k] = plane[k];
    for (int k = 0; k < 3; k++)
        out[k] = plane[k] + distance * direction[k];
    for (int k = 0; k < 9; k++)
        moved[k] = out[k];
    if (qxl_debug_set) {
        progress_raw("<FEAT> -  pln = %f %f %f\n", moved[0], moved[1], moved[2]);
        progress_raw("<FEAT> -        %f %f %f\n", moved[3], moved[4], moved[5]);
        progress_raw("<FEAT> -        %f %f %f\n", moved[6], moved[7], moved[8]);
    }
    return 0;
}
