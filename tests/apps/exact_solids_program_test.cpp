// Every kind of exact solid the example writer makes (sphere, frustum and
// apex cones, torus, a box with a through hole, a box with a B-spline top
// on non-uniform knots), in millimetre and inch models of both forms, run
// through v4read_vo2406 as a new user runs it (default words, the converter
// where QXC_LOAD_LIB says): one valid solid body of the closed-form volume
// and area in the part and in the converter's transmit file, and back
// through vo2406_v4write and v4read_vo2406 again with the same size. The
// solid fixer runs only when "heal" is given, and the progress file says so.
#include "nxpart_bodies.h"
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct xs_variant {
    const char *label;
    bool inch;
    bool mvs;
};

const xs_variant kXsVariants[] = {
    {"mm_aix", false, false}, {"inch_aix", true, false}, {"inch_mvs", true, true}, {"mm_mvs", false, true}};

struct xs_case {
    tmw_exact_solid_kind kind;
    xs_variant variant;
};

std::vector<xs_case> xs_cases()
{
    std::vector<xs_case> out;
    for (const tmw_exact_solid_kind &k : tmw_exact_solid_kinds())
        for (const xs_variant &v : kXsVariants)
            out.push_back({k, v});
    return out;
}

using xs_body = nxpart_body;

std::vector<xs_body> xs_part_bodies(const std::string &listing)
{
    return nxpart_bodies(listing);
}

double xs_value_after(const std::string &line, const std::string &word)
{
    const size_t at = line.find(word);
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + word.size());
}

// Relative 1e-6, as the closed forms are asked for.
void xs_expect_near(double want, double got, const std::string &what)
{
    EXPECT_LE(std::fabs(got - want), 1e-6 * std::fabs(want)) << what << ": " << got << " for " << want;
}

struct xs_dir : scratch_dir {
    std::vector<std::pair<std::string, std::string>> env(bool keep_transmit = false) const
    {
        std::vector<std::pair<std::string, std::string>> e = {
            {"QXC_TEMP_DIR", dir}, {"TEMP", dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
        if (keep_transmit)
            e.push_back({"QXC_NO_DEL_PS_FILES", "1"});
        return e;
    }
    void make(const xs_case &c, const std::string &model) const
    {
        std::vector<std::string> args = {"--solid", c.kind.word};
        if (c.variant.inch)
            args.push_back("--inch");
        if (c.variant.mvs)
            args.push_back("--mvs");
        args.push_back(path(model));
        program_run made = run_program(MAKE_EXAMPLE_PROGRAM, args, dir);
        ASSERT_EQ(0, made.exit_code) << made.output;
    }
    std::vector<xs_body> bodies(const std::string &part) const
    {
        return xs_part_bodies(run_program(NXPART_LIST_PROGRAM, {part}, dir).output);
    }
    // The transmit files the converter left (QXC_NO_DEL_PS_FILES).
    std::vector<std::string> transmits() const
    {
        std::vector<std::string> out;
        for (const auto &entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".xmt_txt")
                out.push_back(entry.path().string());
        return out;
    }
};

// The one body of the part: a valid solid named after the solide, of the
// closed-form volume and area (metres; the model's unit is units mm).
void xs_expect_solid(const std::vector<xs_body> &bodies, const xs_case &c, const std::string &what)
{
    ASSERT_EQ(1u, bodies.size()) << what;
    const xs_body &b = bodies[0];
    const double m = (c.variant.inch ? 25.4 : 1.0) / 1000.0;
    EXPECT_EQ(c.kind.name, b.name) << what;
    EXPECT_EQ("solid", b.kind) << what;
    EXPECT_TRUE(b.checked) << what;
    xs_expect_near(c.kind.volume * m * m * m, b.volume, what + " volume (m3)");
    xs_expect_near(c.kind.area * m * m, b.area, what + " area (m2)");
}

const tmw_exact_solid_kind &xs_kind(const std::string &word)
{
    for (const tmw_exact_solid_kind &k : tmw_exact_solid_kinds())
        if (word == k.word)
            return k;
    ADD_FAILURE() << "no kind " << word;
    return tmw_exact_solid_kinds()[0];
}

class ExactSolids : public ::testing::TestWithParam<xs_case> {};

TEST_P(ExactSolids, ReachTheNxPartWholeAndComeBackTheSame)
{
    const xs_case &c = GetParam();
    xs_dir s;
    s.make(c, "s.model");
    program_run first = run_program(V4READ_PROGRAM, {"s.model", "s.prt"}, s.dir, s.env(true));
    const std::string log = read_file(s.path("qxcprogresscu.log"));
    ASSERT_EQ(0, first.exit_code) << log;
    // Without "heal" the fixer is not run, and the progress file says so.
    EXPECT_NE(std::string::npos, log.find("INFO : Solids are not healed (no heal option)")) << log;
    EXPECT_EQ(std::string::npos, log.find("healed by the solid fixer")) << log;
    xs_expect_solid(s.bodies("s.prt"), c, "part");

    // The converter's own transmit file, measured in millimetres by the
    // kernel's checker.
    const std::vector<std::string> kept = s.transmits();
    ASSERT_EQ(1u, kept.size());
    program_run list = run_program(KERNEL_LIST_PROGRAM, {"--mm", kept[0]}, s.dir);
    ASSERT_EQ(0, list.exit_code) << list.output;
    const size_t at = list.output.find("body 1: ");
    ASSERT_NE(std::string::npos, at) << list.output;
    const std::string line = list.output.substr(at, list.output.find('\n', at) - at);
    EXPECT_NE(std::string::npos, line.find(": solid, 1 shells,")) << line;
    EXPECT_NE(std::string::npos, line.find("check valid")) << line;
    const double mm = c.variant.inch ? 25.4 : 1.0;
    xs_expect_near(c.kind.volume * mm * mm * mm, xs_value_after(line, "volume "), "transmit volume (mm3)");
    xs_expect_near(c.kind.area * mm * mm, xs_value_after(line, " area "), "transmit area (mm2)");

    // Back to CATIA V4 and read again.
    program_run back = run_program(V4WRITE_PROGRAM, {"s.prt", "back.model", "T"}, s.dir, s.env());
    ASSERT_EQ(0, back.exit_code) << read_file(s.path("qxcprogressuc.log"));
    program_run again = run_program(V4READ_PROGRAM, {"back.model", "back.prt"}, s.dir, s.env());
    ASSERT_EQ(0, again.exit_code) << read_file(s.path("qxcprogresscu.log"));
    xs_expect_solid(s.bodies("back.prt"), c, "read back");
}

std::string xs_name(const ::testing::TestParamInfo<xs_case> &info)
{
    return std::string(info.param.kind.word) + "_" + info.param.variant.label;
}

INSTANTIATE_TEST_SUITE_P(KindsAndUnits, ExactSolids, ::testing::ValuesIn(xs_cases()), xs_name);

// "heal" runs the solid fixer, with the healing tolerance in model units
// (0.001 mm): the inch torus still arrives whole and valid.
TEST(ExactSolidsHealing, HealRunsTheFixerInModelUnits)
{
    for (bool inch : {false, true}) {
        SCOPED_TRACE(inch ? "inch" : "mm");
        const xs_case c{xs_kind("torus"), {inch ? "inch" : "mm", inch, false}};
        xs_dir s;
        s.make(c, "s.model");
        program_run r = run_program(V4READ_PROGRAM, {"s.model", "s.prt", "heal"}, s.dir, s.env());
        const std::string log = read_file(s.path("qxcprogresscu.log"));
        ASSERT_EQ(0, r.exit_code) << log;
        const std::string tol = inch ? "3.93701e-05" : "0.001";
        EXPECT_NE(std::string::npos,
                  log.find("INFO : Solids are healed by the solid fixer (healing tolerance " + tol + " model units)"))
            << log;
        xs_expect_solid(s.bodies("s.prt"), c, "healed");
    }
}

// Every exact kind healed in millimetres: the fixer's accuracy (2.5e-7 mm)
// is met on the sphere and the half-millimetre ball too, whose poles lie on
// the axes of all four quarters of each half, and the kernel's checker
// takes each healed solid at its closed-form size.
TEST(ExactSolidsHealing, EveryKindIsHealedWhole)
{
    for (const tmw_exact_solid_kind &k : tmw_exact_solid_kinds()) {
        SCOPED_TRACE(k.word);
        const xs_case c{k, kXsVariants[0]};
        xs_dir s;
        s.make(c, "s.model");
        program_run r = run_program(V4READ_PROGRAM, {"s.model", "s.prt", "heal"}, s.dir, s.env());
        const std::string log = read_file(s.path("qxcprogresscu.log"));
        EXPECT_EQ(0, r.exit_code) << log;
        EXPECT_EQ(std::string::npos, log.find("is not within")) << log;
        EXPECT_EQ(std::string::npos, log.find("Fixing of solid")) << log;
        xs_expect_solid(s.bodies("s.prt"), c, "healed");
    }
}

// The inch sphere healed too: its fixer accuracy (9.84e-9 inch) is finer
// than the Newton steps reach at the equator corners of the two upper
// quarters that stay psurfaces, where the projection once gave up and its
// search by iso curves answered a point 4.8e-7 inch away, so that the solid
// ended "not within". The kernel's checker takes the healed solid at its
// closed-form size.
TEST(ExactSolidsHealing, TheInchSphereIsHealedWhole)
{
    const xs_case c{xs_kind("sphere"), kXsVariants[1]};
    ASSERT_TRUE(c.variant.inch);
    xs_dir s;
    s.make(c, "s.model");
    program_run r = run_program(V4READ_PROGRAM, {"s.model", "s.prt", "heal"}, s.dir, s.env());
    const std::string log = read_file(s.path("qxcprogresscu.log"));
    EXPECT_EQ(0, r.exit_code) << log;
    EXPECT_EQ(std::string::npos, log.find("is not within")) << log;
    EXPECT_EQ(std::string::npos, log.find("Fixing of solid")) << log;
    xs_expect_solid(s.bodies("s.prt"), c, "healed");
}

// With "simplify" the torus's faces become tori, the hole's side cylinders
// and the frustum's cones, whose store normal (Pu x Pv) faces the axis, the
// kernel's away from it: faces running along and against them keep their
// sense, a cone its width along its axis (the store's widens for a
// positive angle, the kernel's narrows), and each model arrives as one
// valid solid of its closed-form size; "simplify_solids" too.
TEST(ExactSolidsSenses, SimplifiedQuadricsKeepTheirSense)
{
    const struct {
        const char *word, *listed;
    } kinds[] = {{"torus", "  Torus         16"}, {"hole", "  Cylinders     4 "}, {"cone", "  Cones         4 "}};
    for (const auto &k : kinds) {
        for (const char *option : {"simplify", "simplify_solids"}) {
            SCOPED_TRACE(std::string(k.word) + " " + option);
            const xs_case c{xs_kind(k.word), kXsVariants[0]};
            xs_dir s;
            s.make(c, "s.model");
            program_run r = run_program(V4READ_PROGRAM, {"s.model", "s.prt", option}, s.dir, s.env());
            const std::string log = read_file(s.path("qxcprogresscu.log"));
            EXPECT_EQ(0, r.exit_code) << log;
            if (std::string(option) == "simplify") {
                EXPECT_NE(std::string::npos, log.find(k.listed)) << log;
            }
            xs_expect_solid(s.bodies("s.prt"), c, "simplified");
        }
    }
}

// With "simplify" the apex cone's quarters become cones whose generators
// meet at the apex, and the sphere's lower quarters spheres whose meridians
// meet at the pole, each at its own angle round the axis: each face needs
// the collapsed side between them as an edge of its own, a quarter just
// below the surface's closure included (the inch models' last quarter of
// the apex cone). Each model arrives as one valid solid of its closed-form
// size, under "simplify_solids" too.
TEST(ExactSolidsPoles, SimplifiedFacesMeetAtTheirApexAndPoles)
{
    const struct {
        const char *word, *listed;
    } kinds[] = {{"apex", "  Cones         4 "}, {"sphere", "  Spheres       4 "}};
    for (const auto &k : kinds) {
        for (const xs_variant &v : {kXsVariants[0], kXsVariants[1]}) {
            for (const char *option : {"simplify", "simplify_solids"}) {
                SCOPED_TRACE(std::string(k.word) + " " + v.label + " " + option);
                const xs_case c{xs_kind(k.word), v};
                xs_dir s;
                s.make(c, "s.model");
                program_run r = run_program(V4READ_PROGRAM, {"s.model", "s.prt", option}, s.dir, s.env());
                const std::string log = read_file(s.path("qxcprogresscu.log"));
                EXPECT_EQ(0, r.exit_code) << log;
                EXPECT_NE(std::string::npos, log.find(k.listed)) << log;
                EXPECT_EQ(std::string::npos, log.find("Failure to create face")) << log;
                xs_expect_solid(s.bodies("s.prt"), c, "simplified");
            }
        }
    }
}

// surf_check asks for the store identities on the written faces, so that
// each body is matched and checked against the model's surfaces: the
// example box and cylinder, and the box with a B-spline top.
TEST(ExactSolidsSurfaceCheck, EveryBodyIsCheckedAgainstItsSurfaces)
{
    struct {
        std::vector<std::string> words;
        int bodies;
    } models[] = {{{"--solids"}, 2}, {{"--solid", "bspline"}, 1}};
    for (const auto &m : models) {
        SCOPED_TRACE(m.words.back());
        xs_dir s;
        std::vector<std::string> args = m.words;
        args.push_back(s.path("s.model"));
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, args, s.dir).exit_code);
        program_run r = run_program(V4READ_PROGRAM, {"s.model", "s.prt", "surf_check"}, s.dir, s.env());
        const std::string log = read_file(s.path("qxcprogresscu.log"));
        EXPECT_EQ(0, r.exit_code) << log;
        // The converter is asked for the identities without "assoc" given.
        EXPECT_NE(std::string::npos, log.find(" assoc")) << log;
        int ok = 0;
        for (size_t at = log.find("Surface Checking OK for body"); at != std::string::npos;
             at = log.find("Surface Checking OK for body", at + 1))
            ok++;
        EXPECT_EQ(m.bodies, ok) << log;
        EXPECT_EQ(std::string::npos, log.find("Surface Checking Errors")) << log;
    }
}

}  // namespace

namespace {

// The apex cone and the sphere simplified, written back to CATIA V4 and
// read again: the kernel hands back one cone face round its apex (its loop
// the base circle, the apex a collapsed side along u, which runs round) and
// the sphere's faces meeting at the poles; each face is split at its seam
// and prepared, none is left out, and the model read back is one valid
// solid of the closed-form size, in millimetres and inches.
TEST(ExactSolidsPoles, SimplifiedPoleFacesGoBackToCatiaWhole)
{
    for (const char *word : {"apex", "sphere"}) {
        for (const xs_variant &v : {kXsVariants[0], kXsVariants[1]}) {
            SCOPED_TRACE(std::string(word) + " " + v.label);
            const xs_case c{xs_kind(word), v};
            xs_dir s;
            s.make(c, "s.model");
            program_run r = run_program(V4READ_PROGRAM, {"s.model", "s.prt", "simplify"}, s.dir, s.env());
            ASSERT_EQ(0, r.exit_code) << read_file(s.path("qxcprogresscu.log"));
            program_run back = run_program(V4WRITE_PROGRAM, {"s.prt", "back.model", "T"}, s.dir, s.env());
            const std::string log = read_file(s.path("qxcprogressuc.log"));
            EXPECT_EQ(0, back.exit_code) << log;
            EXPECT_EQ(std::string::npos, log.find("Unable to process degenerate surface edges")) << log;
            EXPECT_EQ(std::string::npos, log.find("invalidating face")) << log;
            EXPECT_EQ(std::string::npos, log.find("lost")) << log;
            program_run again = run_program(V4READ_PROGRAM, {"back.model", "back.prt"}, s.dir, s.env());
            ASSERT_EQ(0, again.exit_code) << read_file(s.path("qxcprogresscu.log"));
            xs_expect_solid(s.bodies("back.prt"), c, "read back");
        }
    }
}

// With "smart" the CSG pass runs before the exact-solid pass; an exact
// solid whose history is its one import is left to the exact-solid pass,
// so each kind arrives whole with code 0 and no error line, in millimetres
// and inches alike, and so do the two solides of the solids example.
TEST(ExactSolidsSmart, SmartLeavesAnExactSolidToItsBody)
{
    for (const char *word : {"sphere", "torus", "hole"}) {
        for (const xs_variant &v : {kXsVariants[0], kXsVariants[1]}) {
            SCOPED_TRACE(std::string(word) + " " + v.label);
            const xs_case c{xs_kind(word), v};
            xs_dir s;
            s.make(c, "s.model");
            program_run r = run_program(V4READ_PROGRAM, {"s.model", "s.prt", "smart"}, s.dir, s.env());
            const std::string log = read_file(s.path("qxcprogresscu.log"));
            ASSERT_EQ(0, r.exit_code) << log;
            EXPECT_EQ(std::string::npos, log.find("Unsupported primitive type")) << log;
            EXPECT_EQ(std::string::npos, log.find("ERROR")) << log;
            xs_expect_solid(s.bodies("s.prt"), c, "smart");
        }
    }
    // The two solides of make_example_model --solids: the box 2 x 3 x 4 and
    // the cylinder of radius 1.5 and height 2 (millimetres).
    xs_dir s;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--solids", s.path("s.model")}, s.dir).exit_code);
    program_run r = run_program(V4READ_PROGRAM, {"s.model", "s.prt", "smart"}, s.dir, s.env());
    const std::string log = read_file(s.path("qxcprogresscu.log"));
    ASSERT_EQ(0, r.exit_code) << log;
    EXPECT_EQ(std::string::npos, log.find("Unsupported primitive type")) << log;
    EXPECT_EQ(std::string::npos, log.find("ERROR")) << log;
    const std::vector<xs_body> bodies = s.bodies("s.prt");
    const struct {
        const char *name;
        double volume;  // mm^3
    } solids[] = {{"BOX", 24}, {"CYLINDER", 4.5 * 3.14159265358979323846}};
    ASSERT_EQ(2u, bodies.size());
    for (const auto &want : solids) {
        SCOPED_TRACE(want.name);
        const xs_body *got = nullptr;
        for (const xs_body &b : bodies)
            got = b.name == want.name ? &b : got;
        ASSERT_NE(nullptr, got);
        EXPECT_EQ("solid", got->kind);
        EXPECT_TRUE(got->checked);
        EXPECT_NEAR(want.volume * 1e-9, got->volume, 1e-9 * want.volume * 1e-9);  // m^3
    }
}

}  // namespace

namespace {

// The holed box of the examples at a thousandth and at half a thousandth of
// a millimetre per model unit: 0.01 x 0.008 x 0.006 mm with a hole of
// 0.004 mm through it, and 0.005 x 0.004 x 0.003 mm with a hole of 0.002 mm.
// The default face/edge tolerance (0.006 mm) is larger than the whole hole:
// the part holds the box with its hole, of the closed-form volume, and the
// progress file says which faces were made at a tenth of their size.
TEST(ExactSolidsTiny, AHoledBoxOfThousandthsOfAMillimetreKeepsItsHole)
{
    const tmw_exact_solid_kind &k = xs_kind("hole");
    for (const double mm : {0.001, 0.0005}) {  // mm per model unit
        SCOPED_TRACE(mm);
        xs_dir s;
        tmw_model m;
        ASSERT_TRUE(tmw_exact_solid_model("hole", 0, mm, &m));
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        ASSERT_TRUE(tmw_write(f, s.path("s.model")));
        program_run r = run_program(V4READ_PROGRAM, {"s.model", "s.prt"}, s.dir, s.env());
        const std::string log = read_file(s.path("qxcprogresscu.log"));
        EXPECT_EQ(0, r.exit_code) << log;
        EXPECT_NE(std::string::npos, log.find("is more than a tenth of face")) << log;
        const std::vector<xs_body> bodies = s.bodies("s.prt");
        ASSERT_EQ(1u, bodies.size()) << log;
        EXPECT_EQ("solid", bodies[0].kind) << log;
        EXPECT_TRUE(bodies[0].checked) << log;
        EXPECT_EQ(10, bodies[0].faces) << log;
        const double m3 = mm * mm * mm * 1e-9;  // cubic metres per cubic model unit
        xs_expect_near(k.volume * m3, bodies[0].volume, "volume (m3)");
        xs_expect_near(k.area * mm * mm * 1e-6, bodies[0].area, "area (m2)");
    }
}

}  // namespace
