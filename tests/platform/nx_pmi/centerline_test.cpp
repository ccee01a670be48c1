// 3D centre lines of the PMI: the information listing of one parsed as the
// PMI reader parses it gives the hole's axis ends run on by the extensions
// (closed form, mm), through save and reopen and through make_example_part
// (with its custom symbol of a sketch, region and line weld) and
// nxpart_list; refused faces,
// dead tags and queued exceptions.
#include "platform/nx_assemblies/nx_open_assemblies.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/apps/run_program.h"
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_pmi_example.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The reader's rule: the first line holding the label, then the first line
// from there holding "XC", the number after the last '=' of it and of the
// two lines after it.
bool listing_point(const std::string &path, const char *label, double point[3])
{
    std::FILE *f = std::fopen(path.c_str(), "r");
    if (f == nullptr)
        return false;
    char line[396];
    bool labelled = false;
    int got = 0;
    while (got < 3 && std::fgets(line, sizeof line, f) != nullptr) {
        if (!labelled && std::strstr(line, label) != nullptr)
            labelled = true;
        if (!labelled || (got == 0 && std::strstr(line, "XC") == nullptr))
            continue;
        const char *eq = std::strrchr(line, '=');
        point[got++] = eq != nullptr ? std::atof(eq + 1) : 0;
    }
    std::fclose(f);
    return got == 3;
}

class PmiCenterline : public NxPartTest {
protected:
    // The PMI example (a 20 x 10 x 5 block with a hole of diameter 6 at
    // (10, 5) through its top, mm) and the hole's wall.
    void build()
    {
        ASSERT_EQ(0, nxb_build_pmi_example(path("c.prt"), 1, false, &made));
        uf_list_p_t list = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_faces(made.body, &list));
        for (tag_t f : nx_list_objects(&list)) {
            int type = 0;
            if (UF_MODL_ask_face_type(f, &type) == 0 && type == UF_MODL_CYLINDRICAL_FACE)
                wall = f;
        }
        ASSERT_NE(NULL_TAG, wall);
    }
    tag_t centerline(tag_t face, double before, double after)
    {
        nx_open::pmi_builder b =
            nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_CENTERLINE_3D, NULL_TAG);
        b.data.face = face;
        b.data.extensions[0] = before, b.data.extensions[1] = after;
        b.data.centerline_color[0] = 1, b.data.centerline_color[1] = 0.5;
        tag_t made_tag = nx_open::commit(b);
        nx_open::destroy(b);
        return made_tag;
    }
    // The two points of the listing of `object`, lower z first.
    std::vector<double> listed(tag_t object)
    {
        std::string file = path("listing_" + std::to_string(getpid()) + ".txt");
        nx_open::listing_window_select_device(1, file);
        nx_open::display_objects_details({object});
        nx_open::listing_window_select_device(0, "");
        double s[3] = {0, 0, 0}, e[3] = {0, 0, 0};
        EXPECT_TRUE(listing_point(file, "Start", s));
        EXPECT_TRUE(listing_point(file, "End", e));
        if (s[2] > e[2])
            std::swap(s, e);
        return {s[0], s[1], s[2], e[0], e[1], e[2]};
    }
    nxb_pmi_example made;
    tag_t wall = NULL_TAG;
};

void expect_near_mm(const std::vector<double> &want, const std::vector<double> &got)
{
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); i++)
        EXPECT_NEAR(want[i], got[i], 1e-9) << i;  // mm
}

// (The listing names the part's file, so the test's name, which is in the
// file's path, must not hold the labels the listing is searched for.)
TEST_F(PmiCenterline, ListingParsesToTheAxisPointsRunOnByTheExtensions)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t line = centerline(wall, 2, 3);
    // The wall runs through the block from z 0 to z 5 about x 10, y 5; its
    // axis points down (the hole's direction), so the line starts 2 above
    // the top and ends 3 below the bottom.
    double s[3], e[3];
    nx_open::pmi_centerline_points(line, s, e);
    expect_near_mm({10, 5, 7, 10, 5, -3}, {s[0], s[1], s[2], e[0], e[1], e[2]});
    expect_near_mm({10, 5, -3, 10, 5, 7}, listed(line));
    nx_open::pmi_annotation_data d = nx_open::pmi_annotation(line);
    EXPECT_EQ(wall, d.face);
    EXPECT_EQ(1.0, d.centerline_color[0]);
    EXPECT_EQ(0.5, d.centerline_color[1]);

    // Saved and reopened, the face and extensions name the same line.
    tag_t part = save_and_reopen(path("c.prt"));
    ASSERT_NE(NULL_TAG, part);
    std::vector<tag_t> lines;
    for (tag_t a : nx_open::pmi_all_display_instances(part))
        if (nx_open::pmi_is(a, nx_open::PMI_CENTERLINE_3D))
            lines.push_back(a);
    ASSERT_EQ(1u, lines.size());
    expect_near_mm({10, 5, -3, 10, 5, 7}, listed(lines[0]));
    EXPECT_EQ(3.0, nx_open::pmi_annotation(lines[0]).extensions[1]);
}

TEST_F(PmiCenterline, TheExamplePartListsItsCentreLineSymbolRegionAndWeld)
{
    scratch_dir d;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--pmi", d.path("p.prt")}, d.dir).exit_code);
    program_run run = run_program(NXPART_LIST_PROGRAM, {d.path("p.prt")}, d.dir);
    ASSERT_EQ(0, run.exit_code) << run.output;
    const char *line = "   centerline face body ";
    size_t at = run.output.find(line);
    ASSERT_NE(std::string::npos, at) << run.output;
    const std::string rest = run.output.substr(at, run.output.find('\n', at) - at);
    EXPECT_NE(std::string::npos, rest.find(" extensions 2 2 colour (0, 0, 1) start (10, 5, ")) << rest;
    EXPECT_NE(std::string::npos, rest.find("-2)")) << rest;
    EXPECT_NE(std::string::npos, rest.find("7)")) << rest;
    EXPECT_NE(std::string::npos, run.output.find("  PmiCustomSymbol type 25/10 views none\n")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("   custom symbol sketch ")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("  Region type 151/0 ")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(" boundary 4 hatch 2\n")) << run.output;
    // and the cylindrical region on the hole's wall: two rims and a seam.
    const size_t cylindrical = run.output.find("   region type 3 origin ");
    ASSERT_NE(std::string::npos, cylindrical) << run.output;
    const std::string region = run.output.substr(cylindrical, run.output.find('\n', cylindrical) - cylindrical);
    EXPECT_NE(std::string::npos, region.find(" boundary 3 hatch 0")) << region;
    EXPECT_NE(std::string::npos, run.output.find("  PmiLineWeld type 25/2 views none\n")) << run.output;
    // with what the weld reader asks its builder for: origin and lettering (mm).
    EXPECT_NE(std::string::npos, run.output.find(" at (20, 0, 5) lettering size 3.5 colour (0, 0, 0)\n")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("   text 'WELD'\n   leader to body ")) << run.output;
}

TEST_F(PmiCenterline, RefusedFacesDeadTagsAndQueuedExceptions)
{
    ASSERT_NO_FATAL_FAILURE(build());
    auto thrown = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const nx_open::exception &e) {
            return e.code;
        }
        return 0;
    };
    // A planar face has no axis; extensions run on, never back.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, thrown([&] { centerline(made.top_face, 0, 0); }));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, thrown([&] { centerline(wall, -1, 0); }));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, thrown([&] { centerline(made.edges[0], 0, 0); }));
    tag_t line = centerline(wall, 0, 0);
    double s[3], e[3];
    EXPECT_EQ(NX_ERR_WRONG_TYPE, thrown([&] { nx_open::pmi_centerline_points(made.annotations.at(0), s, e); }));
    nx_test_fail_next("NXOpen::Annotations::PmiCenterline3d::GetEndPoints", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY, thrown([&] { nx_open::pmi_centerline_points(line, s, e); }));
    EXPECT_EQ(0, thrown([&] { nx_open::pmi_centerline_points(line, s, e); }));
    // A dead tag.
    tag_t gone = centerline(wall, 1, 1);
    nx_open::pmi_delete(gone);
    EXPECT_EQ(NX_ERR_BAD_TAG, thrown([&] { nx_open::pmi_centerline_points(gone, s, e); }));
}

}  // namespace
