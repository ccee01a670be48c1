// CATIA V4 CSG sweeps of thin rectangles read by v4read_vo2406 with "smart"
// as a user runs it, beside a box solid of the same model: a rectangle
// 0.01 mm thin swept along a straight guide (the library's pipe maker
// crashed on it) and along a quarter circle come out at their closed-form
// volumes; one 0.001 mm thin along the quarter circle, below what a sweep
// along that guide resolves, is refused by the kernel before its pipe maker
// and the solid's sweep fails by name. The run ends by its code, never by a signal, and the box arrives
// in every case. Lengths in millimetres.
#include "tests/apps/nxpart_bodies.h"
#include "tests/apps/run_program.h"
#include "tests/support/cat/cat_model_csg_sweep.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const double TSW_PI = 3.14159265358979323846;

struct tiny_sweep {
    const char *label;
    double thin;  // the rectangle's width across the guide's plane, mm
    bool arc;     // along a quarter circle of radius 20 about (700, 0, 0); else a straight 20 mm
    bool refused;
};

// The guide's length (mm).
double guide_length(const tiny_sweep &c)
{
    return c.arc ? 20 * TSW_PI / 2 : 20;
}

// A box of 10 x 10 x 10 about (0, 0, 0) as one CSG solid, and the sweep of a
// rectangle `thin` x 1 on the plane y = 0 centred on (720, 0, 0), swept from
// there along +y (straight) or along the quarter circle to (700, 20, 0).
tmw_model sweep_model(const tiny_sweep &c)
{
    const int form = 1;
    tmw_model m = tmw_workspace_model("TINYSWEEP", form, {tmw_default_axis(form)});
    m.units = 1.0;
    const double o[3] = {0, 0, 0}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, az[3] = {0, 0, 1};
    const double x10[3] = {10, 0, 0}, y10[3] = {0, 10, 0}, z10[3] = {0, 0, 10};
    tmw_csg_solid_spec box;
    box.name = "BOX";
    box.tree = {1};
    box.operands = {tmw_add_csg_prim(m, tmw_csg_cuboid("BOXP", o, x10, y10, z10))};
    box.volume = 1000;
    box.area = 600;
    tmw_chain_first(m, tmw_add_csg_solid_of(m, box));

    m.elements.push_back(tmw_plane_element("PLNXY", o, ax, ay, m.form));
    const int xy = int(m.elements.size()) - 1;
    int spine = 0;
    if (c.arc) {
        const double arc[7] = {0, 700, 0, 20, 0, 0, TSW_PI / 2};
        m.elements.push_back(tmw_conic_element("GUIDE", xy, arc, m.form));
    } else {
        const double a[3] = {720, 0, 0}, b[3] = {720, 20, 0};
        m.elements.push_back(tmw_line_element("GUIDE", a, b, m.form));
    }
    spine = int(m.elements.size()) - 1;
    const double w = c.thin / 2, h = 0.5;
    const double corners[12] = {720 - w, 0, -h, 720 + w, 0, -h, 720 + w, 0, h, 720 - w, 0, h};
    std::vector<int> profile;
    for (int k = 0; k < 4; ++k) {
        m.elements.push_back(
            tmw_line_element("SIDE" + std::to_string(k), corners + 3 * k, corners + 3 * ((k + 1) % 4), m.form));
        profile.push_back(int(m.elements.size()) - 1);
    }
    const double origin[3] = {720, 0, 0};
    m.elements.push_back(tmw_axis_element("AXSSW", ax, ay, az, origin, m.form));
    tmw_csg_sweep_spec s;
    s.name = "SWEEPP";
    s.ref_plane = xy;
    s.axis = int(m.elements.size()) - 1;
    s.spine = {spine};
    s.profile = profile;
    tmw_csg_solid_spec solid;
    solid.name = "SWEEP";
    solid.tree = {1};
    solid.operands = {tmw_add_csg_sweep_prim(m, s)};
    solid.volume = c.thin * 1 * guide_length(c);
    solid.area = 2 * (c.thin + 1) * guide_length(c) + 2 * c.thin;
    tmw_chain_first(m, tmw_add_csg_solid_of(m, solid));
    return m;
}

const tiny_sweep kTinySweeps[] = {
    {"rectangle_0_01_straight", 0.01, false, false},
    {"rectangle_0_01_quarter_circle", 0.01, true, false},
    {"rectangle_0_001_quarter_circle", 0.001, true, true},
};

class TinySweeps : public ::testing::TestWithParam<tiny_sweep> {};

TEST_P(TinySweeps, AreMadeOrRefusedByNameAndTheOtherSolidsArrive)
{
    const tiny_sweep &c = GetParam();
    scratch_dir s;
    tmw_file f;
    tmw_model m = sweep_model(c);
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, s.path("t.model")));
    program_run r = run_program(V4READ_PROGRAM, {"t.model", "t.prt", "smart"}, s.dir,
                                {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}});
    const std::string log = read_file(s.path("qxcprogresscu.log"));
    // Ended by its code: a signal gives -1.
    ASSERT_NE(-1, r.exit_code) << log;
    ASSERT_TRUE(std::filesystem::exists(s.path("t.prt"))) << log;
    std::vector<nxpart_body> bodies = nxpart_bodies(run_program(NXPART_LIST_PROGRAM, {"t.prt"}, s.dir).output);
    std::vector<nxpart_body> solids;
    for (const nxpart_body &b : bodies)
        if (b.kind == "solid")
            solids.push_back(b);
    // Cubic metres against the closed forms in cubic millimetres.
    const double box = 1000e-9, swept = c.thin * guide_length(c) * 1e-9;
    bool box_found = false, sweep_found = false;
    for (const nxpart_body &b : solids) {
        EXPECT_TRUE(b.checked) << b.name;
        if (std::fabs(b.volume - box) <= 1e-9 * box)
            box_found = true;
        else if (std::fabs(b.volume - swept) <= 1e-6 * swept)
            sweep_found = true;
        else
            ADD_FAILURE() << "a solid of " << b.volume << " m3, neither the box's nor the sweep's " << swept;
    }
    EXPECT_TRUE(box_found) << log;
    if (c.refused) {
        EXPECT_EQ(1, r.exit_code) << log;
        EXPECT_FALSE(sweep_found) << log;
        EXPECT_EQ(1u, solids.size()) << log;
        EXPECT_NE(std::string::npos,
                  log.find("ERROR : Creating Sweep along a Guide Solid - Invalid or degenerate curve "
                           "data"))
            << log;
    } else {
        EXPECT_EQ(0, r.exit_code) << log;
        EXPECT_TRUE(sweep_found) << log;
        EXPECT_EQ(2u, solids.size()) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, TinySweeps, ::testing::ValuesIn(kTinySweeps),
                         [](const ::testing::TestParamInfo<tiny_sweep> &info) {
                             return std::string(info.param.label);
                         });

}  // namespace
