// The READ leg and Surface Checking boxes: the read status wording, the
// facet tolerance wording, the table heads and rows by diagnostics level,
// the largest spacing paragraph and what it stores, and the closings of a
// run without bodies; all at the INFO level, in the plain and XML forms.
#include <gtest/gtest.h>

#include "gco/reports/post_read_steps.h"
#include "tests/gco/reports/listing_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace check_summary_test {

using qx_test::scratch_dir;

// The head and tail enclose a single status line, so a test can put together the whole first box
// by placing its own line between them.
const char *const kReadHead =
    "<CHCK>+----------------------------------------------------------------+\n"
    "<CHCK>|                      READ leg Summary                          |\n"
    "<CHCK>|                      ================                          |\n"
    "<CHCK>|                                                                |\n";
const char *const kReadTail =
    "<CHCK>|                                                                |\n"
    "<CHCK>+----------------------------------------------------------------+\n"
    "\n"
    "\n";
const char *const kSurfHead =
    "<CHCK>|-------------------------------------------------------+\n"
    "<CHCK>|                Surface Checking Summary               |\n"
    "<CHCK>|                ========================               |\n"
    "<CHCK>|                                                       |\n"
    "<CHCK>| Facetting Tolerance used to generate points           |\n";
// The wording for the default value in a millimetre model. The tolerance is printed with six
// decimals, and the hint on the option appears only in this form, not when another value is in
// use.
const char *const kDefaultTol =
    "<CHCK>|   facet_tol = 0.010000 (this is the default value)    |\n"
    "<CHCK>|  Use option 'facet_tol  <tol value>' to change this   |\n";
const char *const kNote =
    "<CHCK>|    ***********************************************    |\n"
    "<CHCK>|    *  smaller tol = denser spread of points      *    |\n"
    "<CHCK>|    *              = increased translation times! *    |\n"
    "<CHCK>|    ***********************************************    |\n"
    "<CHCK>|                                                       |\n";
// This separator equals the first and last lines of the table head below. It closes each body at
// level 1, but only the whole table at level 2.
const char *const kSep = "<CHCK>|------------+---------+------------+-------------------+\n";
const char *const kTableHead =
    "<CHCK>|------------+---------+------------+-------------------+\n"
    "<CHCK>| Body Id    | Face Id |  SurfType  |  No. of points    |\n"
    "<CHCK>|------------+---------+------------+-------------------+\n";
const char *const kEmpty = "<CHCK>|                                                       |\n";

// Bodies as the facet point survey gathers them for a read of solids.
struct survey {
    // Holds the faces of bodies[i] at the same index i, so both vectors have to grow together, as
    // body() does.
    std::vector<std::vector<surf_check_face>> faces;
    std::vector<surf_check_solid> bodies;
    void body(int he_id, std::vector<surf_check_face> f)
    {
        faces.push_back(std::move(f));
        // The face count and face pointer are placeholders until ready() fills them in. The -1
        // stands for no largest face yet, and the tests expect it to remain where no spacing is
        // measured.
        bodies.push_back({static_cast<int32_t>(100 + he_id), he_id, 0, 0.0, -1, nullptr});
    }
    // Call this after the last body() call: it takes pointers into the vectors, which must not
    // change while the summary uses them. The summary writes its results into these same bodies,
    // so a test can read them from the survey afterwards.
    surf_check_solid *ready()
    {
        for (size_t i = 0; i < bodies.size(); i++) {
            bodies[i].faces = faces[i].data();
            bodies[i].nfaces = static_cast<int32_t>(faces[i].size());
        }
        return bodies.data();
    }
};

surf_check_face face(int he_id, const char *kind, int npts, double spacing, double x = 0.0)
{
    surf_check_face f = {};
    // The offset keeps the two ids apart, so a row that printed face_id would show 1007 where 7 is
    // expected.
    f.face_id = he_id + 1000;
    f.face_he_id = he_id;
    // The struct is zeroed and at most size - 1 characters are copied, so the text always ends in
    // a null even when the name is too long.
    strncpy(f.kind, kind, sizeof f.kind - 1);
    f.npts = npts;
    // The two points lie exactly the given spacing apart along x, which keeps the coordinates and
    // min_dist consistent. A different x for each face shows whose points were printed.
    f.p1[0] = x;
    f.p2[0] = x + spacing;
    f.min_dist = spacing;
    return f;
}

// One summary into a progress file of its own.
struct summary_run {
    // Members are initialised in the order of declaration, so dir has to come before path, which
    // is built from it. The directory is held as long as the run, so a test can read the file
    // again.
    scratch_dir dir;
    std::string path = dir.file("progress.log");
    std::string log;
    int result = 0;
    summary_run(int diags, int read_status, double facet_tol, double units, survey *s, bool xml = false,
                int section = XML_SECTION_READ)
    {
        // The log state and options are global and may hold values from an earlier run. Both are
        // reset first, and the fields under test are set after the defaults, which would otherwise
        // overwrite them.
        reset_run_log_state();
        set_default_translator_options();
        translator_options.surf_check = 1;
        translator_options.surf_check_report = diags;
        translator_options.read_status = read_status;
        translator_options.surf_facet_tol = facet_tol;
        translator_options.units_factor = units;
        g_run_log.progress_file = fopen(path.c_str(), "w");
        g_run_log.progress_xml = xml;
        // The XML form needs a declaration and an opening root element before the summary writes
        // anything. The close call is told the form as well.
        if (xml) {
            g_run_log.xml_section = section;
            fputs("<?xml version=\"1.0\" ?>\n<qx_progress>\n", g_run_log.progress_file);
        }
        // Without a survey the summary gets a count of 0 and a null pointer, the case of a run
        // without bodies.
        surf_check_solid *bodies = s ? s->ready() : nullptr;
        result = print_check_summary(s ? static_cast<int>(s->bodies.size()) : 0, bodies);
        log = qx_test::close_progress_file(path, xml);
    }
};

std::string row(int body, int face, const char *kind, int npts)
{
    char line[128];
    // The kind is padded and also cut to ten characters, so a long name cannot shift the columns.
    // Ids are left-aligned and point counts right-aligned.
    snprintf(line, sizeof line, "<CHCK>|  %-7d   | %-7d | %-10.10s | %7d           |\n", body, face, kind, npts);
    return line;
}

TEST(CheckSummary, ReadBoxSaysWhetherTheReaderReportedErrors)
{
    struct {
        // Any non-zero status counts as an error, so 1 and -999 must lead to the same line.
        int read_status;
        const char *line;
    } cases[] = {
        {0, "<CHCK>|   NO READ errors have been reported                            |\n"},
        {1, "<CHCK>|  READ errors reported  - check progress file for details       |\n"},
        {-999, "<CHCK>|  READ errors reported  - check progress file for details       |\n"},
    };
    for (const auto &c : cases) {
        summary_run run(1, c.read_status, -1.0, 1.0, nullptr);
        // rfind with start position 0 can match only at the beginning, so this is a starts-with
        // test. It fixes the order of the two boxes and shows that nothing is printed before them.
        EXPECT_EQ(run.log.rfind(std::string(kReadHead) + c.line + kReadTail + kSurfHead, 0), 0u)
            << c.read_status << "\n"
            << run.log;
    }
}

TEST(CheckSummary, ToleranceWordingAgainstTheDefaultOfTheModelUnit)
{
    struct {
        const char *what;
        // A negative tolerance means none was given. The units factor is millimetres per model
        // unit and the default is 0.01 divided by it: 0.01 / 25.4 is about 0.0003937 and prints as
        // 0.000394. A difference of 5e-9 still counts as the default, since it is below 1e-8.
        double tol, units;
        std::string lines;
    } cases[] = {
        {"no tolerance given: the default was used", -1.0, 1.0, kDefaultTol},
        {"0.01 mm in a millimetre model", 0.01, 1.0, kDefaultTol},
        {"within 1e-8 of the default", 0.01 + 5e-9, 1.0, kDefaultTol},
        {"0.02 mm in a millimetre model", 0.02, 1.0,
         "<CHCK>|   facet_tol = 0.020000                                |\n"
         "<CHCK>|  (Note : default = 0.010000)                          |\n"},
        {"inch model, default 0.01/25.4", 0.01 / 25.4, 25.4,
         "<CHCK>|   facet_tol = 0.000394 (this is the default value)    |\n"
         "<CHCK>|  Use option 'facet_tol  <tol value>' to change this   |\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        summary_run run(1, 0, c.tol, c.units, nullptr);
        // Searching for head, tolerance lines and note as one string also shows that nothing
        // stands between them.
        EXPECT_NE(run.log.find(std::string(kSurfHead) + c.lines + kNote), std::string::npos) << run.log;
    }
}

TEST(CheckSummary, LevelOneHasOneTableHeadAndASeparatorAfterEachBody)
{
    // Three B-solids, the second of which failed its check points: 3, 2
    // and 1 faces, one face without points.
    survey s;
    s.body(11, {face(1, "PLANE ", 40, 0.5), face(2, "CYL   ", 90, 0.7), face(3, "PSURF ", 120, 0.2)});
    // A face without points still gets its row, with a count of 0.
    s.body(12, {face(4, "PLANE ", 0, 1000000.0), face(5, "SPHERE", 64, 0.9)});
    s.body(13, {face(6, "TORUS ", 200, 0.3)});
    summary_run run(1, 0, -1.0, 1.0, &s);
    EXPECT_EQ(run.result, 0);
    std::string want = std::string(kReadHead) +
                       "<CHCK>|   NO READ errors have been reported                            |\n" + kReadTail +
                       kSurfHead + kDefaultTol + kNote + kTableHead + row(11, 1, "PLANE ", 40) +
                       row(11, 2, "CYL   ", 90) + row(11, 3, "PSURF ", 120) + kSep + row(12, 4, "PLANE ", 0) +
                       row(12, 5, "SPHERE", 64) + kSep + row(13, 6, "TORUS ", 200) + kSep + "\n";
    // The whole log is compared, so an extra head between bodies or a stray line at the end fails
    // as well.
    EXPECT_EQ(run.log, want);
    EXPECT_EQ(s.bodies[0].max_face, -1) << "level 1 measures nothing";
}

TEST(CheckSummary, LevelTwoGivesEveryBodyItsHeadAndLargestSpacing)
{
    survey s;
    // Faces 8 and 9 tie at 0.75 but start at x = 2 and x = 3, so the printed coordinates show
    // which one was taken.
    s.body(21, {face(7, "PLANE ", 40, 0.5, 1.0), face(8, "CYL   ", 90, 0.75, 2.0), face(9, "CONE  ", 30, 0.75, 3.0)});
    // The huge spacing belongs to a face without points. It would beat every real distance if such
    // faces were not passed over.
    s.body(22, {face(10, "PSURF ", 0, 1000000.0)});  // no points: no paragraph
    summary_run run(2, 0, -1.0, 1.0, &s);
    // Each body gets its own table head. An empty line follows its rows, then the paragraph and
    // another empty line if a spacing was found. The separator comes once, after the last body.
    std::string want = std::string(kTableHead) + row(21, 7, "PLANE ", 40) + row(21, 8, "CYL   ", 90) +
                       row(21, 9, "CONE  ", 30) + kEmpty +
                       "<CHCK>|  Max dist between adjacent points = 0.750000          |\n"
                       "<CHCK>|   Face id = 8                                         |\n"
                       "<CHCK>|   Coords (2.000000 0.000000 0.000000)               |\n"
                       "<CHCK>|          (2.750000 0.000000 0.000000)               |\n" +
                       kEmpty + kTableHead + row(22, 10, "PSURF ", 0) + kEmpty + kSep + "\n";
    EXPECT_NE(run.log.find(std::string(kNote) + want), std::string::npos) << run.log;
    EXPECT_EQ(run.log.size(), run.log.find(want) + want.size()) << "nothing after the final empty line";
    // The first face wins the tie, and the record keeps what was printed.
    EXPECT_EQ(s.bodies[0].max_face, 1);
    // max_face is an index into the body's faces, not an id: 1 means the second face, printed as
    // face id 8. This value is the distance printed beside it.
    EXPECT_DOUBLE_EQ(s.bodies[0].max_dist, 0.75);
    EXPECT_EQ(s.bodies[1].max_face, -1);
}

TEST(CheckSummary, NoBodiesEndRightAfterTheNote)
{
    for (int diags : {1, 2}) {
        summary_run run(diags, 0, -1.0, 1.0, nullptr);
        // No table head appears without bodies, but level 2 still prints its closing separator,
        // while level 1 ends with just the empty line.
        std::string end = std::string(kNote) + (diags > 1 ? kSep : "") + "\n";
        // This guards the subtraction below: on a shorter log the unsigned difference would wrap
        // around and substr would throw.
        ASSERT_GE(run.log.size(), end.size());
        EXPECT_EQ(run.log.substr(run.log.size() - end.size()), end) << diags << "\n" << run.log;
    }
}

TEST(CheckSummary, NothingWithoutTheCheckOrItsDiagnostics)
{
    survey s;
    s.body(1, {face(1, "PLANE ", 4, 1.0)});
    // The check itself stays switched on in the constructor, so it is the report level 0 alone
    // that stops the output here, although there is a body to list.
    summary_run off(0, 0, -1.0, 1.0, &s);
    EXPECT_EQ(off.result, -1);
    EXPECT_EQ(off.log, "");
}

TEST(CheckSummary, XmlFormIsWellFormedInsideAndOutsideTheReadLeg)
{
    // The translators list the store after the read leg's section has
    // closed; a listing inside a section writes there.
    for (int section : {XML_SECTION_NONE, XML_SECTION_READ}) {
        // A fresh survey is built for each section because the summary stores its results in the
        // bodies it is given.
        survey s;
        // The second kind holds characters that are special in XML, so the file is well-formed
        // only if the row text is escaped.
        s.body(31, {face(1, "PLANE ", 4, 1.0), face(2, "<odd>&", 3, 0.5)});
        summary_run run(2, -999, 0.02, 1.0, &s, true, section);
        std::string why;
        EXPECT_TRUE(qx_test::xml_well_formed(run.path, &why)) << why << "\n" << run.log;
        // The escaping covers the line's own <CHCK> prefix too, which is why the expected text
        // spells it with entities.
        EXPECT_NE(run.log.find("<qx_info> &lt;CHCK&gt;|  READ errors reported  - check progress file for details"),
                  std::string::npos)
            << section << "\n"
            << run.log;
        EXPECT_NE(run.log.find("&lt;odd&gt;&amp;"), std::string::npos) << run.log;
        if (section == XML_SECTION_NONE) {
            EXPECT_EQ(run.log.find("<qx_info>  </qx_info>"), std::string::npos) << "no empty elements\n" << run.log;
        }
    }
}

}  // namespace check_summary_test
