// What a CSG feature consumes is not left in the NX part beside what it
// makes. The CSG example read with smart: the thickened face (OFS17, the
// face 4 x 3 mm on z = 0 of a box at x = 800 mm, offset 2 mm one way and
// 5 mm the other) is one solid of 4 x 3 x 7 mm^3, with no sheet body of no
// mass beside it, and every body of the part is a solid of some volume.
// The README's round trip (the tour model to NX with "draft smart", back
// with "draft"): the torus's profile circle is no visible curve of the part
// and does not come back to CATIA V4 as an arc; the wireframe written back
// is the tour model's, and the part holds no axis system beyond its work
// coordinate system.
#include "cat_read_back.h"
#include "csg_exact_roads.h"
#include "part_body_listings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>

namespace {

// The object lines of an nxpart_list listing of one type: "N type T/S ...".
std::vector<std::string> objects_of_type(const std::string &listing, int type)
{
    std::vector<std::string> out;
    std::istringstream in(listing);
    const std::string key = " type " + std::to_string(type) + "/";
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(key);
        if (at != std::string::npos && at > 0 && line[0] != ' ' && line.find(' ') == at)
            out.push_back(line);
    }
    return out;
}

// The V4 types of the listed elements, one entry each.
std::multiset<int> types_listed(const std::map<std::string, listed_element> &elements)
{
    std::multiset<int> out;
    for (const auto &e : elements)
        out.insert(e.second.type);
    return out;
}

TEST(CsgConsumedObjects, AThickenedSheetLeavesOnlyItsSolid)
{
    cer_dir d;
    ASSERT_EQ(0, make_csg_example(d.dir, {}));
    ASSERT_EQ(0, translate_csg_example(d.dir, {"smart"})) << read_file(d.path("qxcprogresscu.log"));
    const part_body_listings l = list_part_bodies(d.path("c.prt"), d.dir);
    ASSERT_FALSE(l.bodies.empty());
    EXPECT_EQ(l.bodies.size(), l.kernel.size());
    for (const nxpart_body &b : l.bodies) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ("solid", b.kind);
        EXPECT_GT(b.volume, 0.0);  // m^3
    }
    // Open CASCADE on the transmit file: every body a valid solid of some
    // volume (mm^3), so no sheet stayed in the part.
    for (const kernel_listed_body &k : l.kernel) {
        EXPECT_TRUE(k.valid);
        EXPECT_GT(k.volume, 1e-6);
    }
    const nxpart_body *ofs = only_body_named(l.bodies, "OFS17");
    ASSERT_TRUE(ofs);
    const double want = 4.0 * 3.0 * (2.0 + 5.0);  // mm^3
    EXPECT_NEAR(want, ofs->volume * 1e9, 1e-9 * want);
    // The slab runs from z = -5 to z = 2 mm over [800, 804] x [0, 3] mm.
    const double centre[3] = {802, 1.5, -1.5};  // mm
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(centre[k], ofs->centre[k] * 1e3, 1e-9 * 802);
    int found = 0;
    for (const kernel_listed_body &k : l.kernel)
        if (std::fabs(k.centre[0] - 802) < 1e-6 && std::fabs(k.centre[2] + 1.5) < 1e-6) {
            ++found;
            EXPECT_NEAR(want, k.volume, 1e-9 * want);
        }
    EXPECT_EQ(1, found);
}

TEST(CsgConsumedObjects, TheTourRoundTripAddsNoObject)
{
    cer_dir d;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--tour", d.path("t.model")}, d.dir).exit_code);
    const program_run r = run_program(V4READ_PROGRAM, {"t.model", "t.prt", "draft", "smart"}, d.dir, d.env());
    ASSERT_EQ(0, r.exit_code) << read_file(d.path("qxcprogresscu.log"));
    const program_run w = run_program(V4WRITE_PROGRAM, {"t.prt", "o.model", "EXAMPLE BACK", "draft"}, d.dir, d.env());
    ASSERT_EQ(0, w.exit_code) << read_file(d.path("qxcprogressuc.log"));

    // The NX part: every curve a user sees is one of the model's, named as
    // it; the torus's circle is there only as its revolution's section.
    const program_run list = run_program(NXPART_LIST_PROGRAM, {d.path("t.prt")}, d.dir);
    ASSERT_EQ(0, list.exit_code) << list.output;
    int sections = 0;
    for (int type : {3, 5, 6, 9}) {  // lines, arcs, conics, splines
        for (const std::string &line : objects_of_type(list.output, type)) {
            if (line.find(" blank 1 ") != std::string::npos) {
                ++sections;
                continue;
            }
            EXPECT_NE(std::string::npos, line.find(" name '")) << line;
        }
    }
    EXPECT_EQ(1, sections) << list.output;
    // Axis systems (type 45): the work coordinate system (subtype 1) alone.
    for (const std::string &line : objects_of_type(list.output, 45))
        EXPECT_NE(std::string::npos, line.find(" type 45/1 ")) << line;

    // The model written back: its points, lines and circles (V4 types 1, 2
    // and 3) all carry the names of the tour model's wireframe, a composite
    // curve's pieces its own name and "#N"; no circle the model never held.
    const program_run tour = run_program(CAT_ELEMENTS_PROGRAM, {d.path("t.model")}, d.dir);
    const program_run back = run_program(CAT_ELEMENTS_PROGRAM, {d.path("o.model")}, d.dir);
    ASSERT_EQ(0, tour.exit_code) << tour.output;
    ASSERT_EQ(0, back.exit_code) << back.output;
    const std::map<std::string, listed_element> held = listed_by_ident(tour.output);
    const std::map<std::string, listed_element> written = listed_by_ident(back.output);
    int wireframe = 0;
    for (const auto &e : written) {
        if (e.second.type < 1 || e.second.type > 3)
            continue;
        ++wireframe;
        const std::string base = e.first.substr(0, e.first.find('#'));
        EXPECT_TRUE(held.count(base) == 1) << e.first << " (V4 type " << e.second.type << ")\n" << back.output;
    }
    EXPECT_EQ(types_listed(held).count(3), types_listed(written).count(3)) << back.output;
    EXPECT_EQ(types_listed(held).count(1), types_listed(written).count(1)) << back.output;
    EXPECT_GT(wireframe, 0);
}

}  // namespace
