// CATIA V4 CSG pipes near the finest the kernel resolves, read by
// v4read_vo2406 as a user runs it, with the default words (the solid
// converter builds the CSG solids) and with "smart" (NX builds the tube
// features), beside a box, a cylinder and a pipe of 2 mm diameter: pipes
// of 0.01 mm diameter along 10 mm and round a quarter circle of radius
// 10 mm arrive at their closed-form volumes; pipes of 0.001 mm, finer than
// a sweep along such a centre line resolves, are refused by name and
// diameter (by NX's tube under "smart", never by another route), and the
// run then ends with code 1. The run ends by its code,
// never by a signal, and every other solid arrives, valid to Open
// CASCADE's checker, at its closed-form volume. Lengths in millimetres,
// volumes in cubic millimetres.
#include "tests/apps/part_body_listings.h"
#include "tests/apps/run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const double FP_PI = 3.14159265358979323846;

struct fine_pipe {
    const char *name;
    double diameter;  // mm
    bool arc;         // round a quarter circle of radius 10 mm; else a straight 10 mm
    double y;         // the pipe starts at (0, y, 0) along +x
    bool refused;     // finer than the kernel resolves along its centre line
};

const fine_pipe kPipe2 = {"PIPE2", 2.0, false, 40, false};
const fine_pipe kPipe001 = {"PIPE001", 0.01, false, 60, false};
const fine_pipe kArc001 = {"ARC001", 0.01, true, 80, false};
const fine_pipe kPipe0001 = {"PIPE0001", 0.001, false, 120, true};
const fine_pipe kArc0001 = {"ARC0001", 0.001, true, 140, true};

double pipe_length(const fine_pipe &p)
{
    return p.arc ? 10 * FP_PI / 2 : 10;
}

// The section times the length its centre runs (Pappus round the arc).
double pipe_volume(const fine_pipe &p)
{
    return FP_PI * p.diameter * p.diameter / 4 * pipe_length(p);
}

void add_solid(tmw_model &m, const std::string &name, int prim, double volume, double area)
{
    tmw_csg_solid_spec s;
    s.name = name;
    s.tree = {1};
    s.operands = {prim};
    s.volume = volume;
    s.area = area;
    tmw_chain_first(m, tmw_add_csg_solid_of(m, s));
}

const double kBoxVolume = 1000, kCylinderVolume = FP_PI * 9 * 8;

// A 10 mm box about the origin, a cylinder of radius 3 mm and height 8 mm
// on the axis x = 20, y = 0, and the pipes, on the plane z = 0 (an arc
// turns about (0, y + 10, 0) from (0, y, 0) to (10, y + 10, 0)).
tmw_model fine_pipes_model(const std::vector<fine_pipe> &pipes)
{
    const int form = 1;
    tmw_model m = tmw_workspace_model("FINEPIPES", form, {tmw_default_axis(form)});
    m.units = 1.0;
    const double o[3] = {0, 0, 0}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0};
    const double x10[3] = {10, 0, 0}, y10[3] = {0, 10, 0}, z10[3] = {0, 0, 10};
    add_solid(m, "BOX", tmw_add_csg_prim(m, tmw_csg_cuboid("BOXP", o, x10, y10, z10)), kBoxVolume, 600);
    const double c0[3] = {20, 0, 0}, c1[3] = {20, 0, 8};
    add_solid(m, "CYL", tmw_add_csg_prim(m, tmw_csg_cylinder("CYLP", c0, c1, 3)), kCylinderVolume,
              2 * FP_PI * 9 + 2 * FP_PI * 3 * 8);
    m.elements.push_back(tmw_plane_element("PLNXY", o, ax, ay, m.form));
    const int xy = int(m.elements.size()) - 1;
    for (const fine_pipe &p : pipes) {
        tmw_csg_pipe_spec s;
        s.name = std::string(p.name) + "P";
        s.radius = p.diameter / 2;
        if (p.arc) {
            const double arc[7] = {0, 0, p.y + 10, 10, 0, -FP_PI / 2, 0};
            m.elements.push_back(tmw_conic_element(std::string(p.name) + "A", xy, arc, m.form));
            s.curves = {int(m.elements.size()) - 1};
        } else {
            s.curves = tmw_add_contour_lines(m, std::string(p.name) + "L", {0, p.y, 0, 10, p.y, 0}, false);
        }
        add_solid(m, p.name, tmw_add_csg_pipe_prim(m, s), pipe_volume(p),
                  FP_PI * p.diameter * pipe_length(p) + FP_PI * p.diameter * p.diameter / 2);
    }
    return m;
}

struct fine_pipes_run {
    const char *label;
    const char *word;  // "" the default words
    std::vector<fine_pipe> pipes;
};

// With "smart" NX's tube feature refuses the 0.001 mm pipes for their size,
// and no other route is tried for them.
const fine_pipes_run kRuns[] = {
    {"default", "", {kPipe2, kPipe001, kArc001, kPipe0001, kArc0001}},
    {"smart", "smart", {kPipe2, kPipe001, kArc001, kPipe0001, kArc0001}},
};

class FinePipes : public ::testing::TestWithParam<fine_pipes_run> {};

TEST_P(FinePipes, AreMadeRightOrRefusedByNameAndTheOtherSolidsArrive)
{
    const fine_pipes_run &run = GetParam();
    scratch_dir s;
    tmw_file f;
    tmw_model m = fine_pipes_model(run.pipes);
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, s.path("f.model")));
    std::vector<std::string> args = {"f.model", "f.prt"};
    if (*run.word)
        args.push_back(run.word);
    program_run r = run_program(V4READ_PROGRAM, args, s.dir,
                                {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}});
    const std::string log = read_file(s.path("qxcprogresscu.log"));
    // Ended by its code: a signal gives -1.
    ASSERT_NE(-1, r.exit_code) << log;
    ASSERT_TRUE(std::filesystem::exists(s.path("f.prt"))) << log;
    // One body that cannot be a solid costs neither the part's save nor a
    // body kept after a failed repair.
    EXPECT_EQ(std::string::npos, log.find("in saving top level part")) << log;
    EXPECT_EQ(std::string::npos, log.find("Shell repair unsuccessful")) << log;
    part_body_listings l = list_part_bodies(s.path("f.prt"), s.dir);

    // Every body is one of the model's solids by name, valid to Open
    // CASCADE, at the solid's volume (mm^3) within 1e-9 relative.
    struct expected {
        std::string name;
        double volume;
        bool refused;
    };
    std::vector<expected> solids = {{"BOX", kBoxVolume, false}, {"CYL", kCylinderVolume, false}};
    bool any_refused = false;
    for (const fine_pipe &p : run.pipes) {
        solids.push_back({p.name, pipe_volume(p), p.refused});
        any_refused = any_refused || p.refused;
    }
    for (const expected &e : solids) {
        SCOPED_TRACE(e.name);
        size_t at = l.bodies.size();
        int count = 0;
        for (size_t k = 0; k < l.bodies.size(); ++k)
            if (l.bodies[k].name == e.name)
                at = k, count++;
        if (e.refused) {
            EXPECT_EQ(0, count) << log;
            // One line names the solid (the converter) or its primitive (NX's
            // tube, by the 8 characters an NX name of it keeps), its diameter
            // and the kernel's reason.
            const std::string named = *run.word ? "named " + (e.name + "P").substr(0, 8) : "of the solid " + e.name;
            const std::string says = named +
                                     ") of diameter 0.001 and bore 0 model units is refused: KF_make_tube: the "
                                     "profile's smallest size 5e-07 m is below ";
            EXPECT_NE(std::string::npos, log.find(says)) << log;
            continue;
        }
        ASSERT_EQ(1, count) << log;
        EXPECT_EQ("solid", l.bodies[at].kind);
        EXPECT_TRUE(l.bodies[at].checked);
        // The part lists cubic metres.
        EXPECT_NEAR(e.volume, l.bodies[at].volume * 1e9, 1e-9 * e.volume);
    }
    // Open CASCADE on the bodies the part holds: each valid and of a made
    // solid's volume.
    size_t made = 0;
    for (const expected &e : solids)
        made += e.refused ? 0 : 1;
    EXPECT_EQ(made, l.bodies.size()) << log;
    ASSERT_EQ(made, l.kernel.size()) << log;
    for (const kernel_listed_body &b : l.kernel) {
        EXPECT_TRUE(b.valid) << b.volume << " mm3";
        bool known = false;
        for (const expected &e : solids)
            known = known || (!e.refused && std::fabs(b.volume - e.volume) <= 1e-9 * e.volume);
        EXPECT_TRUE(known) << "a body of " << b.volume << " mm3 that no solid of the model has";
    }
    EXPECT_EQ(any_refused ? 1 : 0, r.exit_code) << log;
}

INSTANTIATE_TEST_SUITE_P(Words, FinePipes, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<fine_pipes_run> &info) {
                             return std::string(info.param.label);
                         });

}  // namespace
