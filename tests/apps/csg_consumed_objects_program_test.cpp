// What a CSG feature consumes is not left in the NX part beside what it
// makes. The CSG example read with smart: the thickened face (OFS17, the
// face 4 x 3 mm on z = 0 of a box at x = 800 mm, offset 2 mm one way and
// 5 mm the other) is one solid of 4 x 3 x 7 mm^3, with no sheet body of no
// mass beside it, and every body of the part is a solid of some volume.
// The README's round trip (the tour model to NX with "draft smart", back
// with "draft") and the CSG example's (with smart, back with no word): the
// torus's profile circle and a sweep's guide are no visible curves of the
// part and do not come back to CATIA V4 as arcs, a scaled copy leaves no
// axis system; the wireframe and axis systems written back are the model's,
// and the part holds no axis system beyond its work coordinate system.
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

TEST(CsgConsumedObjects, AThickenedSheetLeavesOnlyItsSolidShown)
{
    cer_dir d;
    ASSERT_EQ(0, make_csg_example(d.dir, {}));
    ASSERT_EQ(0, translate_csg_example(d.dir, {"smart"})) << read_file(d.path("qxcprogresscu.log"));
    const part_body_listings l = list_part_bodies(d.path("c.prt"), d.dir);
    ASSERT_FALSE(l.bodies.empty());
    // Every shown body is a solid; the one sheet is the thickening's parent,
    // blanked.
    int shown = 0, blanked_sheets = 0;
    for (const nxpart_body &b : l.bodies) {
        SCOPED_TRACE(b.name);
        if (b.blanked) {
            EXPECT_EQ("sheet", b.kind);
            ++blanked_sheets;
            continue;
        }
        ++shown;
        EXPECT_EQ("solid", b.kind);
        EXPECT_GT(b.volume, 0.0);  // m^3
    }
    EXPECT_EQ(1, blanked_sheets);
    // Open CASCADE on the part's transmit file, which holds the shown
    // bodies: each a valid solid of some volume (mm^3).
    EXPECT_EQ(static_cast<size_t>(shown), l.kernel.size());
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

TEST(CsgConsumedObjects, TheRoundTripsAddNoObject)
{
    const struct {
        const char *name;
        std::vector<std::string> model, read, write;  // the words of each program after its paths
        int sections;  // blanked curves of the part (sections and guides); -1: not counted
    } cases[] = {
        {"the README's tour", {"--tour"}, {"draft", "smart"}, {"EXAMPLE BACK", "draft"}, 1},
        {"the CSG example", {"--csg"}, {"smart"}, {"BACK"}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cer_dir d;
        std::vector<std::string> words = c.model;
        words.push_back(d.path("t.model"));
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, words, d.dir).exit_code);
        words = {"t.model", "t.prt"};
        words.insert(words.end(), c.read.begin(), c.read.end());
        const program_run r = run_program(V4READ_PROGRAM, words, d.dir, d.env());
        ASSERT_EQ(0, r.exit_code) << read_file(d.path("qxcprogresscu.log"));
        words = {"t.prt", "o.model"};
        words.insert(words.end(), c.write.begin(), c.write.end());
        const program_run w = run_program(V4WRITE_PROGRAM, words, d.dir, d.env());
        ASSERT_EQ(0, w.exit_code) << read_file(d.path("qxcprogressuc.log"));

        // The NX part: every curve a user sees is one of the model's, named
        // as it; a torus's circle or a sweep's guide is there only blanked,
        // as its feature's section or guide.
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
        if (c.sections >= 0) {
            EXPECT_EQ(c.sections, sections) << list.output;
        }
        // Axis systems (type 45): the work coordinate system (subtype 1)
        // alone.
        for (const std::string &line : objects_of_type(list.output, 45))
            EXPECT_NE(std::string::npos, line.find(" type 45/1 ")) << line;

        // The model written back: its points, lines and circles (V4 types
        // 1, 2 and 3) all carry the names of the model's wireframe, a
        // composite curve's pieces its own name and "#N"; no circle and no
        // axis system (type 8) the model never held.
        const program_run model = run_program(CAT_ELEMENTS_PROGRAM, {d.path("t.model")}, d.dir);
        const program_run back = run_program(CAT_ELEMENTS_PROGRAM, {d.path("o.model")}, d.dir);
        ASSERT_EQ(0, model.exit_code) << model.output;
        ASSERT_EQ(0, back.exit_code) << back.output;
        const std::map<std::string, listed_element> held = listed_by_ident(model.output);
        const std::map<std::string, listed_element> written = listed_by_ident(back.output);
        int wireframe = 0;
        for (const auto &e : written) {
            if (e.second.type < 1 || e.second.type > 3)
                continue;
            ++wireframe;
            const std::string base = e.first.substr(0, e.first.find('#'));
            EXPECT_TRUE(held.count(base) == 1) << e.first << " (V4 type " << e.second.type << ")\n" << back.output;
        }
        EXPECT_GT(wireframe, 0);
        for (int type : {1, 3, 8})
            EXPECT_EQ(types_listed(held).count(type), types_listed(written).count(type)) << "V4 type " << type << "\n"
                                                                                         << back.output;
    }
}

}  // namespace
