// v4read_vo2406 on the older dimensions of the drafting example, as a new
// user would run it: the run ends with code 0 and the distances, angles and
// the diameter reach "SHEET 1" as assorted-parts dimensions, the diameter
// with its line across the circle and an arrow at each end; the older
// texts reach it as notes, the note as a label with its leader and the
// Kanji text as a Kanji note.
#include "run_program.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string &listing, const std::string &type)
{
    std::istringstream in(listing);
    std::string line;
    std::vector<std::string> out;
    while (std::getline(in, line))
        if (line.find(type) != std::string::npos)
            out.push_back(line);
    return out;
}

std::vector<std::string> dimension_lines_of(const std::string &listing)
{
    return lines_of(listing, " type 26/15 ");
}

// The line holding `what`, or empty.
std::string line_with(const std::vector<std::string> &lines, const std::string &what)
{
    for (const std::string &l : lines)
        if (l.find(what) != std::string::npos)
            return l;
    return {};
}

// The x, y of a note's origin.
bool note_origin(const std::string &line, double *x, double *y)
{
    const size_t at = line.find(" note origin ");
    if (at == std::string::npos)
        return false;
    std::istringstream in(line.substr(at + 13));
    return static_cast<bool>(in >> *x >> *y);
}

}  // namespace

TEST(OlderDimsProgram, TheDrawingExampleEndsWithCode0AndShowsTheDiameter)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--drafting", "--older-dims", s.path("o.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(s.path("o.model"), {"draft"});
    const std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << log;
    EXPECT_EQ(std::string::npos, log.find("not built")) << log;
    EXPECT_EQ(std::string::npos, log.find("Error")) << log;
    const std::vector<std::string> dims = dimension_lines_of(s.part_listing());
    ASSERT_EQ(5u, dims.size()) << s.part_listing();
    std::string diameter;
    for (const std::string &d : dims)
        if (d.find("'<O>'") != std::string::npos)
            diameter = d;
    ASSERT_FALSE(diameter.empty()) << s.part_listing();
    EXPECT_NE(std::string::npos, diameter.find("arrows 2")) << diameter;
    EXPECT_NE(std::string::npos, diameter.find("'  20'")) << diameter;
    // One line across the circle: 20 mm, drawn at the view's scale 0.5.
    const size_t at = diameter.find("polylines 1 segments 1 ");
    ASSERT_NE(std::string::npos, at) << diameter;
    std::istringstream in(diameter.substr(at + 23));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(static_cast<bool>(in >> x0 >> y0 >> x1 >> y1)) << diameter;
    EXPECT_NEAR(10, std::hypot(x1 - x0, y1 - y0), 1e-6) << diameter;  // sheet mm
}

TEST(OlderDimsProgram, TheOlderTextsReachTheSheetAsNotesAndALabel)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--drafting", "--older-dims", s.path("o.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(s.path("o.model"), {"draft", "dim_draw_realm"});
    const std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << log;
    EXPECT_EQ(std::string::npos, log.find("not built")) << log;
    EXPECT_EQ(std::string::npos, log.find("Error")) << log;
    EXPECT_NE(std::string::npos, log.find("ident TXT2L  layer 2 processed")) << log;
    const std::string listing = s.part_listing();
    EXPECT_EQ(5u, dimension_lines_of(listing).size()) << listing;
    const std::vector<std::string> notes = lines_of(listing, " type 25/1 ");
    const std::vector<std::string> labels = lines_of(listing, " type 25/2 ");
    // Each line of the two-line text at its own place, one line pitch (5 mm
    // in the view: 1.5 spacing + 3.5 height) apart at the view's scale 0.5.
    const std::string first = line_with(notes, "'FIRST LINE'"), second = line_with(notes, "'SECOND'");
    ASSERT_FALSE(first.empty()) << listing;
    ASSERT_FALSE(second.empty()) << listing;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(note_origin(first, &x0, &y0)) << first;
    ASSERT_TRUE(note_origin(second, &x1, &y1)) << second;
    EXPECT_NEAR(2.5, std::hypot(x1 - x0, y1 - y0), 1e-5) << first << "\n" << second;  // sheet mm
    // The view is turned by 90 degrees on the sheet; the text reads
    // horizontally there and its second line stands below the first.
    EXPECT_NEAR(x0, x1, 1e-5) << first << "\n" << second;
    EXPECT_NEAR(y0 - 2.5, y1, 1e-5) << first << "\n" << second;
    const std::string label = line_with(labels, "'NOTE");
    ASSERT_FALSE(label.empty()) << listing;
    EXPECT_NE(std::string::npos, label.find(" leader ")) << label;
    const std::string kanji = line_with(notes, "'kanji'");
    ASSERT_FALSE(kanji.empty()) << listing;
    EXPECT_NE(std::string::npos, kanji.find("'\xCE\xB1\xE4\xB8\x80'")) << kanji;  // α一
}

// With customer processing the two-line text is one note of two rows in
// either realm: its second line lies 2.5 mm below the first on the sheet (the
// view's scale 0.5), half the pitch of its unscaled 3.5 mm height, and still
// starts a row of its own.
TEST(OlderDimsProgram, WithKrwTheTwoLineTextIsOneNoteOfTwoRows)
{
    for (const char *realm : {"dim_view_realm", "dim_draw_realm"}) {
        SCOPED_TRACE(realm);
        v4read_scratch s;
        program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--drafting", "--older-dims", s.path("o.model")}, s.dir);
        ASSERT_EQ(0, made.exit_code) << made.output;
        program_run r = s.run(s.path("o.model"), {"draft", "krw", realm});
        EXPECT_EQ(0, r.exit_code) << s.progress();
        const std::string listing = s.part_listing();
        const std::string note = line_with(lines_of(listing, " type 25/1 "), "'FIRST LINE");
        ASSERT_FALSE(note.empty()) << listing;
        EXPECT_NE(std::string::npos, note.find(" lines 2 'FIRST LINE<C><F>' 'SECOND<C><F>' ")) << note;
        size_t with_second = 0;  // no note of its own
        for (const std::string &l : lines_of(listing, " type 25/1 "))
            with_second += l.find("SECOND") != std::string::npos;
        EXPECT_EQ(1u, with_second) << listing;
    }
}

// With `assoc` the distances, the diameter and the ANSI angle attach to the
// points, circle and lines they measure, seen through the member view of
// view TOP: 50 and 20 mm in the model at the view's scale 0.5. TOP holds no
// model entity; without `assoc` it would be merged into the sheet, but with
// it TOP is placed (its dimensions are to attach), with `all_views` or
// without. The ISO angle's first value (30 of the 70 degrees between its
// lines) is not what NX measures: it stays an assorted part.
TEST(OlderDimsProgram, WithAssocTheDistanceAndDiameterAttachToWhatTheyMeasure)
{
    for (const bool all_views : {true, false}) {
        SCOPED_TRACE(all_views ? "draft assoc all_views" : "draft assoc");
        v4read_scratch s;
        program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--drafting", "--older-dims", s.path("o.model")}, s.dir);
        ASSERT_EQ(0, made.exit_code) << made.output;
        std::vector<std::string> words = {"draft", "assoc"};
        if (all_views)
            words.push_back("all_views");
        program_run r = s.run(s.path("o.model"), words);
        EXPECT_EQ(0, r.exit_code) << s.progress();
        const std::string listing = s.part_listing();
        EXPECT_NE(std::string::npos, listing.find("'TOP_D@2'")) << listing;
        const std::vector<std::string> attached = lines_of(listing, " dimension vertical value 50 text '50' ");
        ASSERT_EQ(2u, attached.size()) << listing;  // the ISO and the ANSI distance
        for (const std::string &d : attached) {     // the two points, end to end
            EXPECT_NE(std::string::npos, d.find(" type 2/0 assoc 1 mod 1) (")) << d;
            EXPECT_NE(std::string::npos, d.find(" type 2/0 assoc 1 mod 2) ")) << d;
        }
        const std::string diameter = line_with(lines_of(listing, " type 26/10 "), " dimension diameter value 20 ");
        ASSERT_FALSE(diameter.empty()) << listing;
        EXPECT_NE(std::string::npos, diameter.find(" type 5/0 ")) << diameter;  // on the circle
        const std::string angle = line_with(lines_of(listing, " type 26/6 "), " dimension minor angle value 70 ");
        ASSERT_FALSE(angle.empty()) << listing;
        EXPECT_NE(std::string::npos, angle.find(" type 3/0 assoc 1 mod ")) << angle;  // on the two lines
        EXPECT_EQ(1u, dimension_lines_of(listing).size()) << listing;                 // the ISO angle
        EXPECT_NE(std::string::npos, s.progress().find("Creating dimension as 'Assorted Parts Dimension'"));
    }
}
