// make_example_model --drafting --annotations, v4read_vo2406 with the words
// draft and dim_draw_realm (and with the default view realm) and
// nxpart_list run as a new user would: every V4 annotation of view TOP
// arrives on "SHEET 1" as an NX dimension or note at TOP's placement
// (scale 0.5, turned 90 degrees, at (300, 100) on the sheet), a chain as
// one dimension, the text with leader a label, and both realms give the
// same sheet positions.
#include "run_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
// The listing's lines of NX notes and dimensions (types 25 and 26), with
// the line after each.
std::vector<std::string> drafting_objects(const std::string &listing)
{
    std::vector<std::string> out;
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        const size_t type = line.find(" type 2");
        if (type != std::string::npos &&
            (line.compare(type, 8, " type 25") == 0 || line.compare(type, 8, " type 26") == 0))
            out.push_back(line.substr(line.find(' ')));
    }
    return out;
}

// The n numbers after `label` in `line` (fewer when the line ends).
std::vector<double> numbers_after(const std::string &line, const std::string &label, size_t n)
{
    std::vector<double> out;
    const size_t at = line.find(label);
    if (at == std::string::npos)
        return out;
    std::istringstream words(line.substr(at + label.size()));
    double v = 0;
    while (out.size() < n && words >> v)
        out.push_back(v);
    return out;
}

size_t count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
}  // namespace

TEST(AnnotationsProgram, AnnotationsReachTheSheetAtTheirViewsPlacementInBothRealms)
{
    scratch_dir dir;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--drafting", "--annotations", "a.model"}, dir.dir).exit_code);
    std::vector<std::string> objects[2];
    const char *realms[2] = {"dim_draw_realm", "dim_view_realm"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(realms[k]);
        const std::string part = std::string("a") + std::to_string(k) + ".prt";
        const program_run read = run_program(V4READ_PROGRAM, {"a.model", part, "draft", realms[k]}, dir.dir,
                                             {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}});
        const std::string log = read_file(dir.path("qxcprogresscu.log"));
        ASSERT_EQ(0, read.exit_code) << read.output << log;
        EXPECT_EQ(std::string::npos, log.find("annotation reader is not built yet")) << log;
        // Every annotation of the example is one entry, the two chains too.
        EXPECT_EQ(17u, count(log, "dimension2 catia id ")) << log;
        EXPECT_NE(std::string::npos, log.find("dimension2 catia id 561 ident CHAIN ")) << log;
        // The decoding gives no values or parents: one line says so.
        EXPECT_NE(std::string::npos, log.find("Info: 17 V4 annotations read with their texts and graphics only"))
            << log;
        // Every piece is decoded: nothing is reported lost.
        EXPECT_EQ(std::string::npos, log.find(" not read - their")) << log;
        // Simple texts and texts with leader count as texts.
        EXPECT_NE(std::string::npos, read.output.find("  Dimensions    15       15      ")) << read.output;
        EXPECT_NE(std::string::npos, read.output.find("  Texts         2        2       ")) << read.output;
        const program_run list = run_program(NXPART_LIST_PROGRAM, {part}, dir.dir);
        ASSERT_EQ(0, list.exit_code) << list.output;
        objects[k] = drafting_objects(list.output);
        EXPECT_EQ(17u, objects[k].size()) << list.output;
        // The ISO distance (0, 0)-(25.4, 0) with its line at y = 10 mm: on
        // the sheet its extension lines stand 0.5 x 25.4 = 12.7 mm apart
        // along y, its line along y at x 5 mm left of their foot.
        const std::string &iso = objects[k].size() > 1 ? objects[k][1] : std::string();
        EXPECT_NE(std::string::npos, iso.find("type 26/15")) << iso;
        EXPECT_NE(std::string::npos, iso.find("texts 1 '25.4'")) << iso;
        EXPECT_NE(
            std::string::npos,
            iso.find("segments 3 200.1018292002851 8.3518292002850956 200.1018292002851 23.551829200285098 "
                     "204.3518292002851 9.6018292002850956 198.8518292002851 9.6018292002850956 "
                     "204.3518292002851 22.301829200285098 198.8518292002851 22.301829200285098 arrows 2 type 6 at "
                     "200.1018292002851 9.6018292002850956 1.5707963267948966 type 6 at 200.1018292002851 "
                     "22.301829200285098 4.7123889803846897 texts 1"))
            << iso;
        // The simple text is a note; the chain of three one dimension of
        // three values.
        EXPECT_NE(std::string::npos, objects[k][0].find("note origin")) << objects[k][0];
        EXPECT_NE(std::string::npos, objects[k][0].find("'ABC'")) << objects[k][0];
        EXPECT_NE(std::string::npos, list.output.find("texts 3 '10' at")) << list.output;
        // The text with leader "NOTE" at (40, 95), its leader from (20, 85),
        // is a label: TOP's placement takes (x, y) to (205.1018292002851 -
        // 0.5 y, 9.6018292002850956 + 0.5 x), the line of the ISO distance
        // at y = 10 to x 200.1018292002851 as above.
        std::string label;
        for (const std::string &o : objects[k])
            if (o.find("'NOTE") != std::string::npos)
                label = o;
        EXPECT_NE(std::string::npos, label.find("type 25/2 ")) << label;
        EXPECT_NE(std::string::npos, label.find(" label attach 2 ")) << label;
        const double ox = 205.1018292002851, oy = 9.6018292002850956;
        const std::vector<double> leader = numbers_after(label, " leader ", 3);
        const std::vector<double> origin = numbers_after(label, " note origin ", 3);
        ASSERT_EQ(3u, leader.size()) << label;
        ASSERT_EQ(3u, origin.size()) << label;
        EXPECT_NEAR(ox - 0.5 * 85, leader[0], 1e-9);
        EXPECT_NEAR(oy + 0.5 * 20, leader[1], 1e-9);
        EXPECT_NEAR(ox - 0.5 * 95, origin[0], 1e-9);
        EXPECT_NEAR(oy + 0.5 * 40, origin[1], 1e-9);
    }
    EXPECT_EQ(objects[0], objects[1]);
}

// A model of annotations alone (no draft) read as a new user would: without
// the word draft the annotation pass does not run, with it their plane lies
// in no view of a draft. Either way the progress file names the
// annotations left out and why, says that no NX part was written, and the
// run ends with code 1; with the drafting example they are read.
TEST(AnnotationsProgram, AnnotationsLeftOutAreNamedAndAnEmptyReadIsNoCleanRun)
{
    struct row {
        bool drafting;
        std::vector<std::string> words;
        int code;
        const char *reason;  // the line naming the annotations left out, or null
        bool part;
    } rows[] = {
        {false,
         {},
         1,
         "Warning: 17 drafting annotations (dimensions, texts, draw arrows, hatched areas) not read - "
         "drafts are not read (word draft)",
         false},
        {false,
         {"draft"},
         1,
         "Warning: 17 drafting annotations not read - their background plane belongs to no "
         "view or drawing of a draft",
         false},
        {true,
         {},
         0,
         "Warning: 17 drafting annotations (dimensions, texts, draw arrows, hatched areas) not read - "
         "drafts are not read (word draft)",
         true},
        {true, {"draft"}, 0, nullptr, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::string(r.drafting ? "drafting" : "annotations only") + (r.words.empty() ? "" : " draft"));
        scratch_dir dir;
        std::vector<std::string> make = {"--annotations", "a.model"};
        if (r.drafting)
            make.insert(make.begin(), "--drafting");
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, make, dir.dir).exit_code);
        std::vector<std::string> args = {"a.model", "a.prt"};
        args.insert(args.end(), r.words.begin(), r.words.end());
        const program_run run = run_program(V4READ_PROGRAM, args, dir.dir, {{"QXC_TEMP_DIR", dir.dir}});
        const std::string log = read_file(dir.path("qxcprogresscu.log"));
        EXPECT_EQ(r.code, run.exit_code) << log;
        if (r.reason)
            EXPECT_EQ(1u, count(log, r.reason)) << log;
        else
            EXPECT_EQ(0u, count(log, "drafting annotations")) << log;
        const bool written = !read_file(dir.path("a.prt")).empty();
        EXPECT_EQ(r.part, written) << log;
        EXPECT_EQ(r.part ? 0u : 1u, count(log, "Error: nothing of the CATIA input was read - no NX part written"))
            << log;
    }
}

// The V4 distances of view TOP attach to points made at their extension
// lines' feet only with both `assoc` and `pt_assoc` (either word alone leaves
// them assorted parts): the annotations carried onto the sheet still count
// as TOP's content, so TOP holds their feet, and the points, blanked, lie in
// the model 25.4 mm apart, what the ISO distance measures through TOP at
// scale 0.5 where its extension lines stand 12.7 mm apart on the sheet.
TEST(AnnotationsProgram, WithAssocAndPtAssocTheIsoDistanceAttachesToBlankedPoints)
{
    const struct {
        std::vector<std::string> words;
        bool attached;
    } rows[] = {{{"draft", "assoc", "pt_assoc"}, true}, {{"draft", "assoc"}, false}, {{"draft", "pt_assoc"}, false}};
    for (const auto &r : rows) {
        std::string trace;
        for (const std::string &w : r.words)
            trace += w + " ";
        SCOPED_TRACE(trace);
        scratch_dir dir;
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--drafting", "--annotations", "a.model"}, dir.dir).exit_code);
        std::vector<std::string> args = {"a.model", "a.prt"};
        args.insert(args.end(), r.words.begin(), r.words.end());
        const program_run read = run_program(V4READ_PROGRAM, args, dir.dir, {{"QXC_TEMP_DIR", dir.dir}});
        const std::string log = read_file(dir.path("qxcprogresscu.log"));
        ASSERT_EQ(0, read.exit_code) << log;
        const program_run list = run_program(NXPART_LIST_PROGRAM, {"a.prt"}, dir.dir);
        ASSERT_EQ(0, list.exit_code) << list.output;
        // The ISO distance: its arrows at the sheet's y 9.6018292 and 22.3018292.
        std::string iso;
        std::istringstream in(list.output);
        std::vector<std::string> listing;
        for (std::string line; std::getline(in, line);) {
            listing.push_back(line);
            if (line.find(" dimension vertical value 25.4 ") != std::string::npos &&
                line.find(",9.6018292) (") != std::string::npos && line.find(",22.3018292)") != std::string::npos &&
                line.find("(199.2268292,") != std::string::npos)
                iso = line;
        }
        if (!r.attached) {
            EXPECT_EQ(0u, count(list.output, " dimension vertical value ")) << list.output;
            continue;
        }
        ASSERT_FALSE(iso.empty()) << list.output;
        // Every distance attached shows what its CATIA text says, 25.4, not
        // the whole millimetres an earlier dimension's preferences gave.
        for (const std::string &l : listing)
            if (l.find(" dimension vertical value 25.4 ") != std::string::npos) {
                EXPECT_NE(std::string::npos, l.find(" text '25.4' ")) << l;
            }
        // The two angles, drawn without arrow heads, attach to their lines;
        // the distance whose text reads "12 1/2" would show 13 and stays an
        // assorted part with its own texts.
        EXPECT_EQ(1u, count(list.output, " dimension minor angle value 30.5 text '30' ")) << list.output;
        EXPECT_EQ(1u, count(list.output, " dimension minor angle value 40 text '40' ")) << list.output;
        EXPECT_EQ(0u, count(list.output, " value 12.7 ")) << list.output;
        EXPECT_EQ(1u, count(list.output, " texts 3 '12' at ")) << list.output;
        // Its two objects: points (type 2/0), blanked, 25.4 apart.
        std::vector<std::vector<double>> points;
        const std::regex object("\\((\\d+) type 2/0 assoc 1 mod 1\\)");
        for (std::sregex_iterator m(iso.begin(), iso.end(), object), end; m != end; ++m) {
            const std::string head = (*m)[1].str() + " type 2/0 ";
            std::string point;
            for (const std::string &l : listing)
                if (l.compare(0, head.size(), head) == 0)
                    point = l;
            ASSERT_FALSE(point.empty()) << head << "\n" << list.output;
            EXPECT_NE(std::string::npos, point.find(" blank 1 ")) << point;
            points.push_back(numbers_after(point, " point ", 3));
            ASSERT_EQ(3u, points.back().size()) << point;
        }
        ASSERT_EQ(2u, points.size()) << iso;
        EXPECT_NEAR(25.4,
                    std::sqrt(std::pow(points[1][0] - points[0][0], 2) + std::pow(points[1][1] - points[0][1], 2) +
                              std::pow(points[1][2] - points[0][2], 2)),
                    1e-6)
            << iso;
    }
}
