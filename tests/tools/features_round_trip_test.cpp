// The features example as a user takes it round: make_example_part
// --features, nx_to_gco "smart", gco_to_nx "smart"; every body of the part
// written back equals one of the first part's (volume, area and centre as
// Open CASCADE measures the bodies nxpart_list exports, within 1e-6
// relative) and Open CASCADE's checker finds each valid. The drafted,
// offset, scaled and mirrored cubes are there with their closed forms.
// The CSG example of a millimetre and of an inch CATIA V4 model goes the
// whole road (v4read_vo2406 "smart" first) and comes back a part of the
// model's units with every body equal, the linked block-and-sphere among
// them.
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One body of kernel_list --mm: mm^3, mm^2, mm.
struct listed_body {
    double volume = 0, area = 0, centre[3] = {0, 0, 0};
    bool valid = false;
};

std::vector<listed_body> bodies_of(const std::string &listing)
{
    std::vector<listed_body> out;
    for (size_t at = listing.find("volume "); at != std::string::npos; at = listing.find("volume ", at + 1)) {
        listed_body b;
        const size_t end = listing.find('\n', at);
        const std::string line = listing.substr(at, end - at);
        if (std::sscanf(line.c_str(), "volume %lf area %lf centre (%lf, %lf, %lf)", &b.volume, &b.area, &b.centre[0],
                        &b.centre[1], &b.centre[2]) != 5)
            continue;
        b.valid = line.find("check valid") != std::string::npos;
        out.push_back(b);
    }
    return out;
}

bool near(double want, double got)
{
    return std::fabs(want - got) <= 1e-6 * std::fmax(1.0, std::fabs(want));
}

bool same(const listed_body &a, const listed_body &b)
{
    return near(a.volume, b.volume) && near(a.area, b.area) && near(a.centre[0], b.centre[0]) &&
           near(a.centre[1], b.centre[1]) && near(a.centre[2], b.centre[2]);
}

// As many bodies, each of the first valid and equal to one of the second
// of its own, every one of the second valid.
void expect_same_bodies(const std::vector<listed_body> &first, const std::vector<listed_body> &second)
{
    ASSERT_EQ(first.size(), second.size());
    std::vector<bool> taken(second.size(), false);
    for (size_t i = 0; i < first.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(first[i].valid);
        bool found = false;
        for (size_t j = 0; j < second.size() && !found; j++)
            if (!taken[j] && same(first[i], second[j]))
                found = taken[j] = true;
        EXPECT_TRUE(found) << "volume " << first[i].volume << " area " << first[i].area;
    }
    for (const listed_body &b : second)
        EXPECT_TRUE(b.valid);
}

class FeaturesRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::current_path() / ("features_round_trip_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    program_run run(const char *program, const std::vector<std::string> &args)
    {
        return run_program(
            program, args, dir.string(),
            {{"QXC_LOAD_LIB", NX_TO_GCO_SOLIDCONV_DIR}, {"QXC_PROG_FILE", ""}, {"QXC_TEMP_DIR", dir.string()}});
    }
    // The bodies of a part as the listing programs give them.
    std::vector<listed_body> measured(const std::string &part)
    {
        const std::string xmt = part + ".xmt_txt";
        program_run listed = run(NXPART_LIST_PROGRAM, {"--xmt", xmt, part});
        EXPECT_EQ(0, listed.exit_code) << listed.output;
        program_run kernel = run(KERNEL_LIST_PROGRAM, {"--mm", xmt});
        EXPECT_EQ(0, kernel.exit_code) << kernel.output;
        return bodies_of(kernel.output);
    }
    std::filesystem::path dir;
};

TEST_F(FeaturesRoundTrip, EveryBodyComesBackAsItWas)
{
    ASSERT_EQ(0, run(NX_TO_GCO_PART_PROGRAM, {"--features", "f.prt"}).exit_code);
    run(NX_TO_GCO_PROGRAM, {"f.prt", "f.gco", "smart"});
    ASSERT_TRUE(std::filesystem::exists(dir / "f.gco"));
    program_run back = run(GCO_TO_NX_PROGRAM, {"f.gco", "g.prt", "smart"});
    ASSERT_TRUE(std::filesystem::exists(dir / "g.prt")) << back.output;
    const std::vector<listed_body> first = measured("f.prt"), second = measured("g.prt");
    ASSERT_EQ(27u, first.size());
    expect_same_bodies(first, second);
    // The operation cubes (10 mm at y = 40): drafted 5 degrees on one side,
    // its top moved out by 2, scaled by 2 about (320, 40, 0), mirrored in
    // x = 365 beside itself.
    const double pi = 3.14159265358979323846;
    struct want {
        double volume;     // mm^3
        double centre[3];  // mm; x only checked for the draft
    } wanted[] = {
        {1000 - 500 * std::tan(5 * pi / 180), {0, 45, 0}},
        {1200, {305, 45, 6}},
        {8000, {330, 50, 10}},
        {1000, {355, 45, 5}},
        {1000, {375, 45, 5}},
    };
    for (const want &w : wanted) {
        bool found = false;
        for (const listed_body &b : second)
            found = found || (near(w.volume, b.volume) && near(w.centre[1], b.centre[1]) &&
                              (w.centre[0] == 0 || (near(w.centre[0], b.centre[0]) && near(w.centre[2], b.centre[2]))));
        EXPECT_TRUE(found) << "volume " << w.volume;
    }
}

// make_example_model --csg [--inch], v4read_vo2406, nx_to_gco, gco_to_nx,
// each "smart": the written part has the first part's units and bodies,
// also when a "units" word names others (the dump's units stand). Each part
// is written into a folder of its own, since a sub-part already there is
// used, not written again. The three blocks of 10 model units with a sphere
// of radius 5 about a corner are there, one of them linked from the
// component at (400, 100, 0).
TEST_F(FeaturesRoundTrip, TheCsgExampleComesBackInItsOwnUnits)
{
    const double pi = 3.14159265358979323846;
    struct round_trip {
        const char *name;
        bool inch;
        std::vector<std::vector<std::string>> words;  // gco_to_nx's after "smart", one run each
    } cases[] = {
        {"millimetre", false, {{}}},
        {"inch", true, {{}, {"units", "mm"}}},
    };
    for (const round_trip &c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path model_dir = dir / (c.inch ? "inch" : "mm");
        std::filesystem::create_directories(model_dir);
        auto in = [](const std::filesystem::path &folder, const char *file) { return (folder / file).string(); };
        std::vector<std::string> model = {"--csg"};
        if (c.inch)
            model.push_back("--inch");
        model.push_back(in(model_dir, "c.model"));
        ASSERT_EQ(0, run(MAKE_EXAMPLE_MODEL_PROGRAM, model).exit_code);
        const std::string first_part = in(model_dir, "c.prt"), dump = in(model_dir, "c.gco");
        program_run read = run(V4READ_VO2406_PROGRAM, {in(model_dir, "c.model"), first_part, "smart"});
        ASSERT_EQ(0, read.exit_code) << read.output;
        run(NX_TO_GCO_PROGRAM, {first_part, dump, "smart"});
        ASSERT_TRUE(std::filesystem::exists(dump));
        const std::vector<listed_body> first = measured(first_part);
        ASSERT_EQ(37u, first.size());
        const std::string units = c.inch ? " units inch" : " units mm";
        for (size_t w = 0; w < c.words.size(); w++) {
            SCOPED_TRACE(w);
            const std::filesystem::path out_dir = model_dir / ("back" + std::to_string(w));
            std::filesystem::create_directories(out_dir);
            const std::string part = in(out_dir, "d.prt");
            std::vector<std::string> words = {dump, part, "smart"};
            words.insert(words.end(), c.words[w].begin(), c.words[w].end());
            program_run back = run(GCO_TO_NX_PROGRAM, words);
            ASSERT_EQ(0, back.exit_code) << back.output;
            for (const std::string &p : {first_part, part}) {
                program_run listed = run(NXPART_LIST_PROGRAM, {p});
                EXPECT_EQ(0u, listed.output.find("part " + p + units)) << listed.output.substr(0, 200);
            }
            const std::vector<listed_body> second = measured(part);
            expect_same_bodies(first, second);
            const double mm = c.inch ? 25.4 : 1.0;                                                 // mm per model unit
            const double block_and_sphere = (1000 + 7.0 / 8 * 4.0 / 3 * pi * 125) * mm * mm * mm;  // mm^3
            int made = 0, linked = 0;
            for (const listed_body &b : second) {
                if (near(block_and_sphere, b.volume)) {
                    made++;
                    linked += b.centre[0] > 400 * mm && b.centre[1] > 100 * mm;
                }
            }
            EXPECT_EQ(3, made);
            EXPECT_EQ(1, linked);
        }
    }
}

// make_example_part --extrude and --extrude-inch, nx_to_gco and gco_to_nx
// "smart": the extrusions come back with the part's units and every body
// equal; the 10 x 20 rectangle extruded 50 part units is 10000 cubic part
// units, in millimetres as kernel_list gives it.
TEST_F(FeaturesRoundTrip, ExtrusionsComeBackInTheirPartsUnits)
{
    struct round_trip {
        const char *word, *units;
        double mm;  // mm per part unit
    } cases[] = {{"--extrude", " units mm", 1.0}, {"--extrude-inch", " units inch", 25.4}};
    for (const round_trip &c : cases) {
        SCOPED_TRACE(c.word);
        const std::string name = c.word + 2;
        const std::string first_part = name + ".prt", dump = name + ".gco", part = name + "_back.prt";
        ASSERT_EQ(0, run(NX_TO_GCO_PART_PROGRAM, {c.word, first_part}).exit_code);
        run(NX_TO_GCO_PROGRAM, {first_part, dump, "smart"});
        ASSERT_TRUE(std::filesystem::exists(dir / dump));
        program_run back = run(GCO_TO_NX_PROGRAM, {dump, part, "smart"});
        ASSERT_EQ(0, back.exit_code) << back.output;
        for (const std::string &p : {first_part, part}) {
            program_run listed = run(NXPART_LIST_PROGRAM, {p});
            EXPECT_EQ(0u, listed.output.find("part " + p + c.units)) << listed.output.substr(0, 200);
        }
        const std::vector<listed_body> first = measured(first_part), second = measured(part);
        ASSERT_EQ(6u, first.size());
        expect_same_bodies(first, second);
        const double rectangle = 10000 * c.mm * c.mm * c.mm;  // mm^3
        bool found = false;
        for (const listed_body &b : second)
            found = found || (near(rectangle, b.volume) && near(25 * c.mm, b.centre[2]));
        EXPECT_TRUE(found) << "volume " << rectangle;
    }
}

// The inch part of extrusions as a component at the origin of a millimetre
// top, read exploded (noditto) with its features ("smart") and written back
// into one millimetre part: the prisms between numeric limits are the inch
// part's own, in millimetres (limits converted by hand, 25.4 mm an inch:
// the 10 x 20 rectangle 50 in long is 10000 in^3). The block and the prism
// with offsets of that part are not the concern here.
TEST_F(FeaturesRoundTrip, AnInchComponentsExtrusionsUnderAMillimetreTopKeepTheirSize)
{
    ASSERT_EQ(0, run(NX_TO_GCO_PART_PROGRAM, {"--extrude-inch-under-mm", "top.prt"}).exit_code);
    run(NX_TO_GCO_PROGRAM, {"top.prt", "top.gco", "smart", "noditto"});
    ASSERT_TRUE(std::filesystem::exists(dir / "top.gco"));
    run(GCO_TO_NX_PROGRAM, {"top.gco", "top_back.prt", "smart"});
    ASSERT_TRUE(std::filesystem::exists(dir / "top_back.prt"));
    const std::vector<listed_body> inch = measured("extrude_inch.prt"), mm = measured("top_back.prt");
    const double in3 = 25.4 * 25.4 * 25.4;  // mm^3 per in^3
    for (double volume : {10000.0, 8000.0, 3600.0}) {
        const listed_body *source = nullptr;
        for (const listed_body &b : inch)
            if (near(volume * in3, b.volume))
                source = &b;
        ASSERT_NE(nullptr, source) << volume;
        bool found = false;
        for (const listed_body &b : mm)
            found = found || same(*source, b);
        EXPECT_TRUE(found) << "the prism of " << volume << " in^3";
    }
}

}  // namespace
