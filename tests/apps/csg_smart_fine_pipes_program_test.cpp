// CATIA V4 CSG pipes finer than the kernel resolves, read by v4read_vo2406
// with "smart" as a user runs it, beside a box and a pipe of 2 mm
// diameter: NX's tube refuses the 0.001 mm pipes (straight along 10 mm and
// round a quarter circle of radius 10 mm) for their size, and each is then
// refused by name and diameter rather than built another way; the part is
// still written, with the box and the 2 mm pipe valid to Open CASCADE's
// checker at their closed-form volumes, and the run ends with code 1.
// Lengths in millimetres, volumes in cubic millimetres.
#include "tests/apps/part_body_listings.h"
#include "tests/apps/run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const double SFP_PI = 3.14159265358979323846;

struct smart_pipe {
    const char *name;
    double diameter;  // mm
    bool arc;         // round a quarter circle of radius 10 mm; else a straight 10 mm
    double y;         // the pipe starts at (0, y, 0) along +x
    bool refused;     // finer than the kernel resolves along its centre line
};

const smart_pipe kPipes[] = {
    {"PIPE2", 2.0, false, 40, false},
    {"LIN0001", 0.001, false, 120, true},
    {"ARC0001", 0.001, true, 140, true},
};

double pipe_length(const smart_pipe &p)
{
    return p.arc ? 10 * SFP_PI / 2 : 10;
}

// The section times the length its centre runs (Pappus round the arc).
double pipe_volume(const smart_pipe &p)
{
    return SFP_PI * p.diameter * p.diameter / 4 * pipe_length(p);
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

const double kBoxVolume = 1000;

// A 10 mm box at the origin and the pipes on the plane z = 0 (an arc turns
// about (0, y + 10, 0) from (0, y, 0) to (10, y + 10, 0)).
tmw_model smart_pipes_model()
{
    const int form = 1;
    tmw_model m = tmw_workspace_model("SMARTPIPES", form, {tmw_default_axis(form)});
    m.units = 1.0;
    const double o[3] = {0, 0, 0}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0};
    const double x10[3] = {10, 0, 0}, y10[3] = {0, 10, 0}, z10[3] = {0, 0, 10};
    add_solid(m, "BOX", tmw_add_csg_prim(m, tmw_csg_cuboid("BOXP", o, x10, y10, z10)), kBoxVolume, 600);
    m.elements.push_back(tmw_plane_element("PLNXY", o, ax, ay, m.form));
    const int xy = int(m.elements.size()) - 1;
    for (const smart_pipe &p : kPipes) {
        tmw_csg_pipe_spec s;
        s.name = std::string(p.name) + "P";
        s.radius = p.diameter / 2;
        if (p.arc) {
            const double arc[7] = {0, 0, p.y + 10, 10, 0, -SFP_PI / 2, 0};
            m.elements.push_back(tmw_conic_element(std::string(p.name) + "A", xy, arc, m.form));
            s.curves = {int(m.elements.size()) - 1};
        } else {
            s.curves = tmw_add_contour_lines(m, std::string(p.name) + "L", {0, p.y, 0, 10, p.y, 0}, false);
        }
        add_solid(m, p.name, tmw_add_csg_pipe_prim(m, s), pipe_volume(p),
                  SFP_PI * p.diameter * pipe_length(p) + SFP_PI * p.diameter * p.diameter / 2);
    }
    return m;
}

TEST(SmartFinePipes, AreRefusedByNameAndThePartKeepsTheOtherSolids)
{
    scratch_dir s;
    tmw_file f;
    tmw_model m = smart_pipes_model();
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, s.path("f.model")));
    program_run r = run_program(V4READ_PROGRAM, {"f.model", "f.prt", "smart"}, s.dir,
                                {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}});
    const std::string log = read_file(s.path("qxcprogresscu.log"));
    // Ended by its code: a signal gives -1.
    ASSERT_NE(-1, r.exit_code) << log;
    ASSERT_TRUE(std::filesystem::exists(s.path("f.prt"))) << log;
    EXPECT_EQ(std::string::npos, log.find("in saving top level part")) << log;
    part_body_listings l = list_part_bodies(s.path("f.prt"), s.dir);

    struct expected {
        std::string name;
        double volume;
    };
    std::vector<expected> made = {{"BOX", kBoxVolume}};
    for (const smart_pipe &p : kPipes) {
        SCOPED_TRACE(p.name);
        if (!p.refused) {
            made.push_back({p.name, pipe_volume(p)});
            continue;
        }
        // One line names the pipe, its diameter and the kernel's reason; no
        // other route is tried for it, and no body of its name is written.
        const std::string says = "named " + std::string(p.name) +
                                 "P) of diameter 0.001 and bore 0 model units is refused: KF_make_tube: the "
                                 "profile's smallest size 5e-07 m is below ";
        EXPECT_NE(std::string::npos, log.find(says)) << log;
        for (const nxpart_body &b : l.bodies)
            EXPECT_NE(p.name, b.name) << log;
    }
    EXPECT_EQ(std::string::npos, log.find("Shell repair unsuccessful")) << log;
    // Every solid made is there once by its name, checked, at its volume
    // within 1e-9 relative (the part lists cubic metres).
    ASSERT_EQ(made.size(), l.bodies.size()) << log;
    for (const expected &e : made) {
        SCOPED_TRACE(e.name);
        int count = 0;
        for (const nxpart_body &b : l.bodies) {
            if (b.name != e.name)
                continue;
            count++;
            EXPECT_EQ("solid", b.kind);
            EXPECT_TRUE(b.checked);
            EXPECT_NEAR(e.volume, b.volume * 1e9, 1e-9 * e.volume);
        }
        EXPECT_EQ(1, count) << log;
    }
    // Open CASCADE on the bodies the part holds: each valid and of a made
    // solid's volume.
    ASSERT_EQ(made.size(), l.kernel.size()) << log;
    for (const kernel_listed_body &b : l.kernel) {
        EXPECT_TRUE(b.valid) << b.volume << " mm3";
        bool known = false;
        for (const expected &e : made)
            known = known || std::fabs(b.volume - e.volume) <= 1e-9 * e.volume;
        EXPECT_TRUE(known) << "a body of " << b.volume << " mm3 that no solid of the model has";
    }
    EXPECT_EQ(1, r.exit_code) << log;
}

}  // namespace
