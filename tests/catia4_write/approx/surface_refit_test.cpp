// Face surfaces in Bezier form: missing knot copies added, copies beyond
// the degree removed only where the surface allows, breakpoints renumbered
// with their maps, and runs of narrow patches of ruled strips merged.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/approx/surface_refit.h"
#include "gco/records/rec_psurface.h"
#include "geometry/entity_ops/surface_eval.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
// A NURBS psurface of degree du x 1 (two rows) whose rows follow a wavy
// cubic path; column c at x = xs[c].
psurface *refit_strip_u(int du, const std::vector<double> &xs, const std::vector<double> &uknots, int rational = 0)
{
    // Poles go in row by row, four doubles each (x, y, z, weight). With rational set, odd columns
    // weigh 0.8, so the weights really shape the surface.
    std::vector<double> poles;
    for (int r = 0; r < 2; ++r)
        for (size_t c = 0; c < xs.size(); ++c)
            poles.insert(poles.end(), {xs[c], 10.0 * r, std::sin(xs[c]) + 0.5 * r, rational && c % 2 ? 0.8 : 1.0});
    // Knot vectors are stored without the outermost copy at either end: two rows of degree 1 take
    // 2 + 1 - 1 = 2 values. The origin is not zero, so a copy that drops it can be told apart.
    const double vknots[2] = {0, 1}, origin[3] = {1, 2, 3};
    return create_psurface(802, du, 1, int(xs.size()), 2, poles.data(), 0.0, uknots.data(), vknots, origin, 0, 0,
                           rational, 0, 0, 0, 0);
}

double surface_range(const psurface *s, int dir, int end)
{
    const double *k = dir == 0 ? s->uknots : s->vknots;
    // Stored knots number poles + degree - 1, so 5 columns of degree 3 end at index 6 of {0, 0, 0,
    // 1, 2, 2, 2}.
    int n = dir == 0 ? s->ncols + s->degree_u - 1 : s->nrows + s->degree_v - 1;
    return end ? k[n - 1] : k[0];
}

// A parameter carried over by a breakpoint map (piecewise linear); as it
// is without one.
double refit_map_param(const breakpoint_map *map, double x)
{
    if (!map)
        return x;
    // Finds the interval holding x but goes no further than the last one, so a parameter at the
    // end still has an interval to map it; the map needs at least two breakpoints. With old values
    // 0.5, 2.5, 7, 9 renumbered 0 to 3, x = 4.75 gives j = 1 and 1 + 2.25 / 4.5 = 1.5.
    int j = 0;
    while (j + 2 < map->count && x > map->old_values[j + 1])
        ++j;
    return map->new_values[j] + (x - map->old_values[j]) / (map->old_values[j + 1] - map->old_values[j]) *
                                    (map->new_values[j + 1] - map->new_values[j]);
}

// Largest distance between two surfaces at 20 x 20 parameters of the
// first one's range (carried onto the second's by the maps), away from the
// breakpoint given (a break in the surface has two sides there).
double refit_distance(const psurface *a, const psurface *b, double skip_u = -1.0, const breakpoint_map *um = nullptr,
                      const breakpoint_map *vm = nullptr)
{
    double worst = 0.0;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            double s = i / 19.0, t = j / 19.0;
            double ua = surface_range(a, 0, 0) + s * (surface_range(a, 0, 1) - surface_range(a, 0, 0));
            // The default of -1 lies outside the ranges tested here, so it skips nothing.
            if (std::fabs(ua - skip_u) < 1e-9)
                continue;
            double uva[2] = {ua, surface_range(a, 1, 0) + t * (surface_range(a, 1, 1) - surface_range(a, 1, 0))};
            double uvb[2] = {refit_map_param(um, uva[0]), refit_map_param(vm, uva[1])};
            double pa[3], pb[3];
            EXPECT_EQ(0, eval_psurface(a, 1, uva, pa));
            EXPECT_EQ(0, eval_psurface(b, 1, uvb, pb));
            worst = std::max(worst, std::hypot(pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]));
        }
    return worst;
}

std::vector<double> stored_u_knots(const psurface *s)
{
    return std::vector<double>(s->uknots, s->uknots + s->ncols + s->degree_u - 1);
}

// A ruled strip of patches along v (two columns, cubic along v) whose
// patches have the given lengths; the strip bends in z.
psurface *refit_ruled_strip(const std::vector<double> &lengths)
{
    // Three zeros open the vector and each patch closes with three copies of its number, so the
    // strip starts out in Bezier form. Parameters count patches, whatever their lengths: two
    // patches give 7 rows and knots 0, 0, 0, 1, 1, 1, 2, 2, 2.
    std::vector<double> ys(1, 0.0), vknots(3, 0.0);
    double y = 0.0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        for (int j = 1; j <= 3; ++j)
            ys.push_back(y + lengths[i] * j / 3.0);
        y += lengths[i];
        vknots.insert(vknots.end(), 3, double(i + 1));
    }
    std::vector<double> poles;
    for (double v : ys)
        for (int c = 0; c < 2; ++c)
            poles.insert(poles.end(), {20.0 * c, v, 0.001 * v * v, 1.0});
    const double uknots[2] = {0, 1}, origin[3] = {0, 0, 0};
    return create_psurface(802, 1, 3, 2, int(ys.size()), poles.data(), 0.0, uknots, vknots.data(), origin, 0, 0, 0, 0,
                           0, 0, 0);
}

class SurfaceRefitTest : public CatWriteTest {};
}  // namespace

TEST_F(SurfaceRefitTest, KnotsTakeTheDegreeAndCopiesBeyondItGoOnlyWhereTheSurfaceAllows)
{
    struct bezier_case {
        const char *name;
        std::vector<double> xs, uknots;
        // Columns expected: degree times spans plus one, 3 * 2 + 1 = 7, and one more where a break
        // keeps both its end columns.
        int ncols;
        std::vector<double> want_knots;
        double skip_u;
    } cases[] = {
        {"single knot gains two copies", {0, 1, 2, 3, 4}, {0, 0, 0, 1, 2, 2, 2}, 7, {0, 0, 0, 1, 1, 1, 2, 2, 2}, -1},
        {"coincident duplicate columns lose one copy",
         {0, 1, 2, 3, 3, 4, 5, 6},
         {0, 0, 0, 1, 1, 1, 1, 2, 2, 2},
         7,
         {0, 0, 0, 1, 1, 1, 2, 2, 2},
         -1},
        {"distinct duplicate columns keep the break",
         {0, 1, 2, 3, 3.5, 4, 5, 6},
         {0, 0, 0, 1, 1, 1, 1, 2, 2, 2},
         8,
         {0, 0, 0, 1, 1, 1, 1, 2, 2, 2},
         1.0},
        {"already in Bezier form",
         {0, 1, 2, 3, 4, 5, 6},
         {0, 0, 0, 1, 1, 1, 2, 2, 2},
         7,
         {0, 0, 0, 1, 1, 1, 2, 2, 2},
         -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        psurface *s = refit_strip_u(3, c.xs, c.uknots);
        ASSERT_NE(nullptr, s);
        psurface *b = nullptr;
        ASSERT_EQ(0, copy_psurface_bezier_form(s, &b));
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(c.ncols, b->ncols);
        EXPECT_EQ(2, b->nrows);
        EXPECT_EQ(c.want_knots, stored_u_knots(b));
        EXPECT_EQ(s->origin[2], b->origin[2]);
        // Adding or removing knot copies must not move the surface, so only rounding is allowed.
        EXPECT_LT(refit_distance(s, b, c.skip_u), 1e-12);
        free_psurface(&b);
        free_psurface(&s);
    }
}

TEST_F(SurfaceRefitTest, BreakpointsAreRenumberedWithTheirMaps)
{
    // The spans are 2, 4.5 and 2 long, so a map that merely shifted or scaled the whole range
    // would be caught.
    psurface *s = refit_strip_u(2, {0, 1, 2, 3, 4}, {0.5, 0.5, 2.5, 7, 9, 9}, 1);
    psurface *b = nullptr;
    breakpoint_map um{}, vm{};
    // A width of 0 asks for no merging, which leaves the Bezier form and the renumbering.
    ASSERT_EQ(0, refit_psurface_min_patch(s, 0.0, &um, &vm, &b));
    ASSERT_EQ(4, um.count);
    const double old_u[4] = {0.5, 2.5, 7, 9};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(old_u[j], um.old_values[j]);
        EXPECT_EQ(double(j), um.new_values[j]);
    }
    ASSERT_EQ(2, vm.count);
    // Three spans of degree 2 need two copies of each of the four breakpoints, and 2 * 3 + 1 = 7
    // columns.
    EXPECT_EQ((std::vector<double>{0, 0, 1, 1, 2, 2, 3, 3}), stored_u_knots(b));
    EXPECT_EQ(7, b->ncols);
    EXPECT_EQ(1, b->rational);
    // The two surfaces now run over different parameters, 0.5 to 9 and 0 to 3, so the maps have to
    // carry each sample across.
    EXPECT_LT(refit_distance(s, b, -1.0, &um, &vm), 1e-12);
    EXPECT_EQ("", progress_text());
    free_breakpoint_map(&um);
    free_breakpoint_map(&vm);
    free_psurface(&b);
    free_psurface(&s);
}

TEST_F(SurfaceRefitTest, NarrowPatchesOfRuledStripsMerge)
{
    struct merge_case {
        const char *name;
        std::vector<double> lengths;
        double width;
        // Patches expected along v: in the first case the three of length 3 become one of 9,
        // leaving 10 - 2 = 8.
        int patches;
        bool merged;
    } cases[] = {
        {"three narrow patches, together wide", {10, 10, 3, 3, 3, 10, 10, 10, 10, 10}, 5.0, 8, true},
        {"narrow last patch joins its predecessor", {10, 10, 10, 10, 2}, 5.0, 4, true},
        {"no width: renumbered only", {10, 10, 3, 3, 3, 10}, 0.0, 6, false},
        {"nothing narrow", {10, 10, 10}, 5.0, 3, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Progress text piles up over the cases, so only what this call adds is looked at.
        std::string before = progress_text();
        psurface *s = refit_ruled_strip(c.lengths);
        psurface *b = nullptr;
        breakpoint_map um{}, vm{};
        ASSERT_EQ(0, refit_psurface_min_patch(s, c.width, &um, &vm, &b));
        // There is one more breakpoint than patches, and three rows per patch plus the first: 8
        // patches give 9 breakpoints and 25 rows.
        EXPECT_EQ(c.patches + 1, vm.count);
        EXPECT_EQ(3 * c.patches + 1, b->nrows);
        EXPECT_EQ(2, b->ncols);
        EXPECT_EQ(0.0, vm.old_values[0]);
        EXPECT_EQ(double(c.lengths.size()), vm.old_values[vm.count - 1]);
        std::string said = progress_text().substr(before.size());
        EXPECT_EQ(c.merged, said.find("Talven surface approximation has taken place - max error ") != std::string::npos)
            << said;
        // Merged runs are parametrised anew: the strip is compared by its
        // shape (z = 0.001 y^2 through the poles, x from 0 to 20).
        if (!c.merged) {
            EXPECT_LT(refit_distance(s, b, -1.0, &um, &vm), 1e-12);
        }
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 200; ++j) {
                // The new breakpoints are numbered from 0, so the last is count - 1 and the 201
                // samples span the whole strip.
                double uv[2] = {i / 20.0, double(vm.count - 1) * j / 200.0}, p[3];
                ASSERT_EQ(0, eval_psurface(b, 1, uv, p));
                EXPECT_NEAR(20.0 * i / 20.0, p[0], 1e-9);
                // Only the poles lie on the parabola. A cubic patch 10 long with poles at thirds
                // rises above it by up to 0.001 * 100 / 12, about 0.0083, at its middle, so the
                // tolerance of 0.02 covers that and leaves some room for the merge error.
                EXPECT_NEAR(0.001 * p[1] * p[1], p[2], 0.02) << p[1];
            }
        free_breakpoint_map(&um);
        free_breakpoint_map(&vm);
        free_psurface(&b);
        free_psurface(&s);
    }
}

TEST_F(SurfaceRefitTest, RationalStripIsRenumberedWithoutRefit)
{
    psurface *s = refit_strip_u(2, {0, 1, 2, 3, 4}, {0, 0, 0.1, 2, 3, 3}, 1);
    psurface *b = nullptr;
    breakpoint_map um{}, vm{};
    // Merging is asked for, but the strip is rational: the call still returns 0, reports an error
    // line and hands back all four u breakpoints. The status alone does not tell that no refit
    // took place.
    ASSERT_EQ(0, refit_psurface_min_patch(s, 5.0, &um, &vm, &b));
    EXPECT_EQ(4, um.count);
    EXPECT_NE(std::string::npos, progress_text().find("Error in talven refit option\n"));
    EXPECT_LT(refit_distance(s, b, -1.0, &um, &vm), 1e-12);
    free_breakpoint_map(&um);
    free_breakpoint_map(&vm);
    free_psurface(&b);
    free_psurface(&s);
}
