// Sheet bodies of CSG splitting surfaces: the patch layouts (open, closed
// in v, closed in u, collapsed at u = umin) give the faces, edges and
// vertices of their grids and the area of the surface; a single Bezier
// patch needs no explicit topology; the body check and its checker
// failure; analytic surfaces.
#include "parasolid/csg/ps_csg_sheets.h"

#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/platform/kernel_fixture.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

const double SHEET_PI = 3.14159265358979323846;

// A bilinear psurface through a grid of points, rows of ncols points.
int bilinear_surface(PsTestStore &s, int ncols, const std::vector<kt::P3> &grid)
{
    int nrows = static_cast<int>(grid.size()) / ncols;
    std::vector<double> poles, uk, vk;
    for (const kt::P3 &p : grid)
        poles.insert(poles.end(), {p[0], p[1], p[2], 1});
    for (int i = 0; i < ncols; i++)
        uk.push_back(i);
    for (int i = 0; i < nrows; i++)
        vk.push_back(i);
    double origin[3] = {0, 0, 0};
    return s.add(PSURFACE, create_psurface(802, 1, 1, ncols, nrows, poles.data(), 0.0, uk.data(), vk.data(), origin, 0,
                                           0, 0, 0, 0, 0, 0));
}

// Two flat patches folded along x = 10, each 10 x 40 tilted by 5 in z.
int folded_strip(PsTestStore &s)
{
    return bilinear_surface(s, 3, {{0, 0, 0}, {10, 0, 5}, {20, 0, 0}, {0, 40, 2}, {10, 40, 7}, {20, 40, 2}});
}

// A triangular tube: the triangle (0,0), (30,0), (0,30) in y z swept along
// x through 0, 10 and 25, the triangle running round v (closed in v) or,
// transposed, round u.
int triangle_tube(PsTestStore &s, bool round_u)
{
    const double xs[3] = {0, 10, 25}, yz[4][2] = {{0, 0}, {30, 0}, {0, 30}, {0, 0}};
    std::vector<kt::P3> grid;
    if (round_u) {
        for (double x : xs)
            for (const auto &p : yz)
                grid.push_back({x, p[0], p[1]});
        return bilinear_surface(s, 4, grid);
    }
    for (const auto &p : yz)
        for (double x : xs)
            grid.push_back({x, p[0], p[1]});
    return bilinear_surface(s, 3, grid);
}

// A flat fan: every pole of column 0 at the apex, the other columns on
// x = 10 and x = 20 opening to y = +-5 and +-10.
int apex_fan(PsTestStore &s)
{
    std::vector<kt::P3> grid;
    for (int m = 0; m < 3; m++)
        for (int k = 0; k < 3; k++)
            grid.push_back({10.0 * k, 5.0 * k * (m - 1), 0});
    return bilinear_surface(s, 3, grid);
}

class CsgSheets : public PsKernelTest {};

TEST_F(CsgSheets, PatchLayoutsGiveTheirGridsAndTheSurfaceArea)
{
    PsTestStore s;
    const double tube = (60 + 30 * std::sqrt(2.0)) * 25;
    const struct {
        const char *name;
        int id;
        int faces, edges, vertices;
        double area;  // mm^2
    } cases[] = {
        // 2 x 1 open: u-edges 2 x 2, v-edges 1 x 3.
        {"two open patches", folded_strip(s), 2, 7, 6, 2 * std::sqrt(200400.0)},
        // 2 x 3 closed in v: row 3 is row 0: u-edges 2 x 3, v-edges 3 x 3.
        {"closed in v", triangle_tube(s, false), 6, 15, 9, tube},
        // 3 x 2 closed in u: column 3 is column 0.
        {"closed in u", triangle_tube(s, true), 6, 15, 9, tube},
        // 2 x 2 with column 0 one vertex: v-edges 2 x 2 only.
        {"collapsed at u = umin", apex_fan(s), 4, 10, 7, 200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int body = 0;
        ASSERT_EQ(0, create_ps_sheet_body(s.entries(), c.id, &body)) << kernel_failure_text();
        ASSERT_NE(-1, body);
        std::array<int, 4> n = kt::counts(body);
        EXPECT_EQ(c.faces, n[1]);
        EXPECT_EQ(c.edges, n[2]);
        EXPECT_EQ(c.vertices, n[3]);
        EXPECT_TRUE(kt::check(body).empty());
        EXPECT_NEAR(c.area * 1e-6, kt::mass(body).amount, 1e-9 * c.area * 1e-6);
    }
}

TEST_F(CsgSheets, OneBezierPatchIsASheetOfItsSurfaceAlone)
{
    PsTestStore s;
    std::vector<double> poles;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            poles.insert(poles.end(), {10.0 * c, 10.0 * r, (r == 1 || r == 2) && c == 1 ? 4.0 : 0, 1});
    double uk[6] = {0, 0, 0, 1, 1, 1}, vk[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0};
    int id = s.add(PSURFACE, create_psurface(802, 3, 3, 4, 4, poles.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
    kernel_journal_on(1);
    int body = 0;
    ASSERT_EQ(0, create_ps_sheet_body(s.entries(), id, &body)) << kernel_failure_text();
    EXPECT_EQ(0, ps_journal_calls("CRTOBY"));
    EXPECT_EQ(1, ps_journal_calls("CRBYGE"));
    EXPECT_EQ(1, kt::counts(body)[1]);
}

// The check runs only with "nocheck" off; a fault rejects the body, the
// checker's own failure keeps it and marks the write as failed.
TEST_F(CsgSheets, TheCheckRejectsFaultyBodiesAndKeepsOnesTheCheckerFailedOn)
{
    const struct {
        const char *name;
        int nocheck;
        int fault;  // queued for CHCKEN; 0 none
        int result;
        bool kept;
        int write_status;
        const char *says;
    } cases[] = {
        {"nocheck", 1, 0, 0, true, 0, ""},
        {"clean", 0, 0, 0, true, 0, ""},
        {"a fault", 0, 13804, -1, false, 0, "CHCKEN gives error 13804"},
        {"checker failure", 0, 13829, 0, true, 1, "Continuing with processing for this sheet body"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kernel_test_reset();
        PsTestStore s;
        int id = folded_strip(s);
        translator_options.nocheck = c.nocheck;
        translator_options.write_status = 0;
        if (c.fault != 0) {
            KernelTestAnswer answer{};
            answer.n_faults = 1;
            answer.fault_tokens[0] = c.fault;
            kernel_test_queue("CHCKEN", &answer);
        }
        kernel_journal_on(1);
        PsLogCapture log;
        int body = 0;
        EXPECT_EQ(c.result, create_ps_sheet_body(s.entries(), id, &body));
        EXPECT_EQ(c.nocheck ? 0 : 1, ps_journal_calls("CHCKEN"));
        EXPECT_EQ(c.kept, body != -1);
        EXPECT_EQ(c.write_status, translator_options.write_status);
        EXPECT_NE(std::string::npos, log.text().find(c.says)) << log.text();
    }
}

TEST_F(CsgSheets, FailuresOfTheKernelAreSaid)
{
    const struct {
        const char *routine;
        const char *says;
    } cases[] = {
        {"CRTOBY", "CRTOBY error 904"},
        {"ATTGEO", "Error 904 in attaching surface patch to face"},
        {"PIERCE", "Error 904 in removing vclosed rubber face"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.routine);
        kernel_test_reset();
        PsTestStore s;
        int id = triangle_tube(s, false);
        kernel_test_fail_next(c.routine, 904);
        PsLogCapture log;
        int body = 0;
        EXPECT_EQ(-1, create_ps_sheet_body(s.entries(), id, &body));
        EXPECT_EQ(-1, body);
        EXPECT_NE(std::string::npos, log.text().find(c.says)) << log.text();
    }
}

TEST_F(CsgSheets, AnalyticSurfacesBecomeSheets)
{
    PsTestStore s;
    const double centre[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    int torus_id = s.add(TORUS, create_torus(3300, 30.0, 5.0, centre, x, z));
    int body = 0;
    ASSERT_EQ(0, create_ps_analytic_body(s.entries(), torus_id, &body)) << kernel_failure_text();
    EXPECT_EQ(1, kt::counts(body)[1]);
    const double area = 4 * SHEET_PI * SHEET_PI * 30 * 5;
    EXPECT_NEAR(area * 1e-6, kt::mass(body).amount, 1e-9 * area * 1e-6);

    int plane_id = s.add(PLANE, create_plane(0));
    EXPECT_EQ(-1, create_ps_analytic_body(s.entries(), plane_id, &body));
    EXPECT_EQ(-1, body);

    translator_options.write_status = 0;
    kernel_test_fail_next("CRBYGE", 904);
    PsLogCapture log;
    EXPECT_EQ(904, create_ps_analytic_body(s.entries(), torus_id, &body));
    EXPECT_EQ(-1, body);
    EXPECT_EQ(1, translator_options.write_status);
    EXPECT_NE(std::string::npos, log.text().find("Error 904 in creating body from analytic surface")) << log.text();
}

}  // namespace
