// uv unwrapping against the worked examples (seam crossings, one sample on
// the wrong side, whole periods of a jump, the move into the box), in u and
// in v; and the snapping of runs along a box side and of ends arriving at
// one, with the parameter tolerance taken from the partials.
#include "brep/split/uv_unwrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const double kUnwrapPi = 3.14159265358979323846;

TEST(EdgeUvFitUnwrap, SeamsAreCrossedByWholePeriodsAndTheListMovesIntoTheBox)
{
    // u box 0 to 1 (v box 0 to 1) unless said otherwise; only u is closed
    // unless the row says v.
    struct unwrap_case {
        const char *name;
        int uclosed, vclosed;
        double box[4];
        std::vector<double> u, want;
    };
    const double P2 = 2 * kUnwrapPi;
    const std::vector<unwrap_case> cases = {
        {"a seam crossing shifts the rest, the mean stays inside",
         1,
         0,
         {0, 0, 1, 1},
         {0.9, 0.95, 0.02, 0.05},
         {0.9, 0.95, 1.02, 1.05}},
        {"a crossing whose mean falls below the box moves the list up",
         1,
         0,
         {0, 0, 1, 1},
         {0.05, 0.98, 0.95, 0.9},
         {1.05, 0.98, 0.95, 0.9}},
        {"one sample on the wrong side moves alone",
         1,
         0,
         {0, 0, 1, 1},
         {0.5, 0.52, 1.53, 0.54},
         {0.5, 0.52, 0.53, 0.54}},
        {"a jump of 2.3 periods is two", 1, 0, {0, 0, 1, 1}, {0.5, 2.8}, {0.5, 0.8}},
        {"a jump of 2.6 periods is three", 1, 0, {0, 0, 1, 1}, {0.5, 3.1}, {0.5, 0.1}},
        {"a jump of exactly 1.5 periods is one", 1, 0, {0, 0, 1, 1}, {0.25, 1.75}, {0.25, 0.75}},
        {"not closed: unchanged", 0, 0, {0, 0, 1, 1}, {0.9, 0.95, 0.02, 0.05}, {0.9, 0.95, 0.02, 0.05}},
        {"closure other than 1: unchanged", 2, 0, {0, 0, 1, 1}, {0.05, 0.98}, {0.05, 0.98}},
        {"a crossing whose mean lies above the box moves the list down",
         1,
         0,
         {0, 0, P2, 1},
         {6.2, 0.05, 0.3, 6.1},
         {6.2 - P2, 0.05, 0.3, 6.1 - P2}},
    };
    for (const unwrap_case &c : cases) {
        SCOPED_TRACE(c.name);
        const int n = (int)c.u.size();
        // The same list in u, and in v with the closures and box swapped.
        for (int dir = 0; dir < 2; dir++) {
            std::vector<double> uv(2 * n);
            for (int i = 0; i < n; i++) {
                uv[2 * i + dir] = c.u[i];
                uv[2 * i + 1 - dir] = 0.5;
            }
            const double box[4] = {dir ? c.box[1] : c.box[0], dir ? c.box[0] : c.box[1], dir ? c.box[3] : c.box[2],
                                   dir ? c.box[2] : c.box[3]};
            unwrap_uv_points_periodic(uv.data(), n, dir ? c.vclosed : c.uclosed, dir ? c.uclosed : c.vclosed, box);
            for (int i = 0; i < n; i++) {
                EXPECT_NEAR(uv[2 * i + dir], c.want[i], 1e-12) << "sample " << i << " dir " << dir;
                EXPECT_EQ(uv[2 * i + 1 - dir], 0.5);
            }
        }
    }
}

// Partials of a unit square patch scaled by su and sv: a 3D tolerance tol
// is tol / su in u and tol / sv in v.
std::vector<double> snap_partials(int n, double su, double sv)
{
    std::vector<double> S(9 * (size_t)n, 0.0);
    for (int i = 0; i < n; i++) {
        S[9 * i + 3] = su;
        S[9 * i + 7] = sv;
    }
    return S;
}

TEST(UvSnap, RunsAlongASideAndEndsArrivingAtOneAreSnapped)
{
    const double box[4] = {0, 0, 1, 2};
    struct snap_case {
        const char *name;
        std::vector<double> uv, want;
        double su, sv;
    };
    // tol 1e-3 with |Su| = 10: tu = 1e-4; |Sv| = 1: tv = 1e-3.
    const std::vector<snap_case> cases = {
        {"a run along u = umin within tu is put on it",
         {5e-5, 0.2, -3e-5, 0.6, 8e-5, 1.0, 2e-5, 1.4},
         {0, 0.2, 0, 0.6, 0, 1.0, 0, 1.4},
         10,
         1},
        {"only the samples within tu are snapped",
         {5e-5, 0.2, 2e-4, 0.6, 8e-5, 1.0, 2e-5, 1.4},
         {5e-5, 0.2, 2e-4, 0.6, 0, 1.0, 0, 1.4},
         10,
         1},
        {"ends arriving crosswise at v sides are put on them",
         {0.3, 5e-4, 0.4, 0.6, 0.5, 1.2, 0.6, 2 - 4e-4},
         {0.3, 0, 0.4, 0.6, 0.5, 1.2, 0.6, 2},
         1,
         1},
        {"a run along v = vmax",
         {0.1, 2 - 5e-4, 0.4, 2 + 2e-4, 0.7, 2 - 1e-4, 0.9, 1.9995},
         {0.1, 2, 0.4, 2, 0.7, 2, 0.9, 2},
         1,
         1},
        {"a vanishing dS/du makes the u tolerance the whole range",
         {0.6, 0.2, 0.6, 0.7, 0.6, 1.2, 0.6, 1.7},
         {0, 0.2, 0, 0.7, 0, 1.2, 0, 1.7},
         0,
         1},
    };
    for (const snap_case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> uv = c.uv;
        const int n = (int)uv.size() / 2;
        const std::vector<double> S = snap_partials(n, c.su, c.sv);
        ASSERT_EQ(snap_uv_ends_to_domain(uv.data(), S.data(), n, 1e-3, box), 0);
        for (int i = 0; i < 2 * n; i++)
            EXPECT_NEAR(uv[i], c.want[i], 1e-15) << i;
    }
    const double dS[3] = {0, 3, 4};
    EXPECT_DOUBLE_EQ(uv_param_tolerance(0.5, dS, 1e-3, 7.0), 0.1);
    const double zero[3] = {0, 0, 0};
    EXPECT_DOUBLE_EQ(uv_param_tolerance(0.5, zero, 1e-3, 7.0), 7.0);
}

}  // namespace
