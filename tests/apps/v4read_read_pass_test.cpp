// v4read_vo2406 reading the points and lines of a model as a new user
// would: the model's figures in the progress file, the entity listing of
// what was read, the element masks and layer selections given on the
// command line and in a mask file, and the failure of a model with
// nothing to read.
#include "run_program.h"
#include "v4read_scratch.h"
#include "tests/frame/log_fixture.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The model of tmw_points_and_lines_model: four points and three lines on
// layers 1 to 4, some coloured, one of each kind in no-show.
using pass_scratch = v4read_scratch;

std::string row(const char *label, int total)
{
    char text[128];
    snprintf(text, sizeof text, "  %-14s%-8d %-8d\n", label, total, total);
    return text;
}

// The listing rows of points and lines that a run printed ("" for none).
std::string listed(const std::string &log, const char *label)
{
    size_t at = log.find(std::string("  ") + label + " ");
    if (at == std::string::npos)
        return "";
    return log.substr(at, log.find('\n', at) - at + 1);
}
}  // namespace

TEST(V4readReadPass, BothFormsPrintTheModelFiguresAndListWhatWasRead)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        pass_scratch s;
        program_run r = s.run(s.write_model(tmw_points_and_lines_model(form), "model.model"));
        std::string log = s.progress();
        EXPECT_EQ(0, r.exit_code) << form << "\n" << log;
        // Dimension 1000: the tolerances 0.01 and 0.0001 are the recommended ones.
        char figures[300];
        snprintf(figures, sizeof figures,
                 "Model dimension           %-18g\n"
                 "Identical Curve Tolerance %-18g %s\n"
                 "Identical Point Tolerance %-18g %s\n",
                 1000.0, 0.01, "", 0.0001, "");
        EXPECT_NE(std::string::npos, log.find(figures)) << form << "\n" << log;
        // No-show elements stay out unless asked for.
        EXPECT_EQ(row("Points", 3), listed(log, "Points")) << form << "\n" << log;
        EXPECT_EQ(row("Lines", 2), listed(log, "Lines")) << form << "\n" << log;
        EXPECT_EQ(std::string::npos, log.find("Error")) << form << "\n" << log;
    }
}

TEST(V4readReadPass, MasksAndLayerSelectionsLeaveOutExactlyWhatTheyName)
{
    struct mask_case {
        const char *name;
        const char *mask_file;  // null: none
        std::vector<std::string> words;
        int points, lines;
        bool both_forms;  // else the AIX form only, to keep the test short
    };
    const mask_case cases[] = {
        {"points off", "OFF POI\n", {}, 0, 2, false},
        {"lines off", "OFF LIN\n", {}, 3, 0, false},
        {"layer 3 off", "OFF LAY 3\n", {}, 3, 0, true},
        {"layers 1 and 3 off", "OFF LAY 1,3\n", {}, 1, 0, false},
        {"only layer 2", "OFF ALL LAY\nON LAY 2\n", {}, 1, 0, false},
        {"no-show read", "ON NOSHOW\n", {}, 4, 3, false},
        {"one tag off", "OFF TAG P2\n", {}, 2, 2, true},
        {"one tag on the command line", nullptr, {"read_tag", "L1"}, 0, 1, true},
        {"tag and layer together", "OFF LAY 1\n", {"read_tag", "P1"}, 0, 0, false},
    };
    for (int form : {TMW_AIX, TMW_MVS}) {
        pass_scratch s;
        std::string model = s.write_model(tmw_points_and_lines_model(form), "model.model");
        for (const mask_case &c : cases) {
            if (form == TMW_MVS && !c.both_forms)
                continue;
            std::vector<std::string> words = c.words;
            if (c.mask_file) {
                s.write_text("masks.txt", c.mask_file);
                words.push_back("mask");
                words.push_back(s.path("masks.txt"));
            }
            s.run(model, words);
            std::string log = s.progress();
            EXPECT_EQ(c.points ? row("Points", c.points) : "", listed(log, "Points"))
                << c.name << " form " << form << "\n"
                << log;
            EXPECT_EQ(c.lines ? row("Lines", c.lines) : "", listed(log, "Lines")) << c.name << " form " << form << "\n"
                                                                                  << log;
        }
    }
}

TEST(V4readReadPass, NothingToReadEndsWithTheFailureAndANonZeroCode)
{
    pass_scratch s;
    // A workspace without elements.
    tmw_model empty;
    empty.title = "EMPTY";
    tmw_chain_workspace(empty, {});
    // A workspace of views only: elements that the reader does not take.
    tmw_model foreign;
    foreign.title = "FOREIGN";
    std::vector<int> chained;
    for (int i = 0; i < 3; ++i) {
        tmw_element v;
        v.type = 30;
        chained.push_back(int(foreign.elements.size()));
        foreign.elements.push_back(v);
    }
    tmw_chain_workspace(foreign, chained);
    for (tmw_model *m : {&empty, &foreign}) {
        program_run r = s.run(s.write_model(*m, "nothing.model"));
        std::string log = s.progress();
        EXPECT_NE(0, r.exit_code) << m->title << "\n" << log;
        EXPECT_NE(std::string::npos, log.find("Error: the CATIA model holds no element to read\n")) << m->title << "\n"
                                                                                                    << log;
        EXPECT_EQ("", listed(log, "Points")) << m->title;
        EXPECT_NE("CATIA->UG returning completion code 0", last_line(log)) << m->title;
    }
}

// The listing a run ends its read leg with: the plain form's frame and
// rows (label field of 14, Total of 8, Standalone of 8), the same rows on
// the screen, and the XML form's qx_entities section.
TEST(V4readEntityListing, PointsAndLinesOfARunAreListedInEveryForm)
{
    pass_scratch s;
    std::string model = s.write_model(tmw_points_and_lines_model(TMW_AIX), "model.model");
    const std::string table =
        " \n"
        "  List of gco entities :-\n"
        "  -----------------------\n"
        "  Type         Total    Standalone  Subordinate\n"
        "  -----------  -------  ----------  -----------\n"
        "  Points        3        3       \n"
        "  Lines         2        2       \n"
        "  -----------  -------  ----------  -----------\n"
        "  \n";
    program_run plain = s.run(model);
    std::string log = s.progress();
    EXPECT_NE(std::string::npos, log.find(table)) << log;
    EXPECT_NE(std::string::npos, plain.output.find("  Points        3        3       \n")) << plain.output;

    s.run(model, {}, {{"QX_PROGRESS_CLASSIFY", "ON"}});
    EXPECT_NE(std::string::npos, s.progress().find("LIST :   Lines         2        2       \n")) << s.progress();

    s.run(model, {}, {{"QX_PROGRESS_XML", "ON"}});
    std::string xml = s.progress();
    EXPECT_NE(std::string::npos, xml.find("<qx_entities Description=\"List of gco entities\">\n"
                                          "<qx_list Type=\"Points\" Total=\"3\" Standalone=\"3\" Subordinate=\"0\" />\n"
                                          "<qx_list Type=\"Lines\" Total=\"2\" Standalone=\"2\" Subordinate=\"0\" />\n"
                                          "</qx_entities>\n"))
        << xml;
    std::string why;
    EXPECT_TRUE(qx_test::xml_well_formed(s.path("qxcprogresscu.log"), &why)) << why << xml;

    s.run(model, {}, {{"QX_PROGRESS_XML", "ON"}, {"QX_PROGRESS_MESSAGE_LIST_ENTS", "OFF"}});
    EXPECT_EQ(std::string::npos, s.progress().find("qx_list")) << s.progress();
}

TEST(V4readReadPass, AnElementThatCannotBeReadFailsTheRunButNotTheOthers)
{
    // A structure element whose sweep has no length cannot be read.
    pass_scratch s;
    tmw_model m = tmw_example_model("WITH A BAD ELEMENT", TMW_AIX, 1.0);
    const double p0[3] = {0, 0, 0}, u[3] = {1, 0, 0};
    tmw_chain_after(m, 1, tmw_structure_element("STR0", p0, p0, u, {0, 0, 1, 0, 1, 1}, TMW_AIX));
    program_run r = s.run(s.write_model(m, "bad.model"));
    std::string log = s.progress();
    EXPECT_EQ(1, r.exit_code) << log;
    EXPECT_EQ(row("Points", 4), listed(log, "Points")) << log;
    EXPECT_EQ(row("Lines", 5), listed(log, "Lines")) << log;
    EXPECT_NE(std::string::npos, log.find("Error: structure element catia id ")) << log;
    EXPECT_EQ("CATIA->UG returning completion code 1", last_line(log));
}
