// make_example_model --annotations and cat_elements run as a new user
// would: the annotations listed with their type, standard, counts, chain
// positions and value texts, the same in both machine forms.
#include "run_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// The annotation part of cat_elements' output.
std::string annotation_part(const std::string &output)
{
    const size_t at = output.find("\nannotation ");
    return at == std::string::npos ? "" : output.substr(at + 1);
}
}  // namespace

TEST(CatElementsAnnotations, ExampleAnnotationsListedAlikeInBothForms)
{
    const std::string dir = make_scratch_dir();
    std::string parts[2];
    for (int mvs : {0, 1}) {
        std::vector<std::string> words = {"--annotations", "a.model"};
        if (mvs)
            words.insert(words.begin() + 1, "--mvs");
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, words, dir).exit_code);
        const program_run run = run_program(CAT_ELEMENTS_PROGRAM, {"a.model"}, dir);
        ASSERT_EQ(0, run.exit_code) << run.output;
        parts[mvs] = annotation_part(run.output);
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(parts[0], parts[1]);
    const std::string &p = parts[0];
    const char *expected[] = {
        // The text, the ISO and the ANSI distance.
        "type 9/0  standard 1\n    position 40 20  angle 30 deg\n"
        "    symbols 0  dimension-line components 0  texts 1  masks 0  chain position 0  link kind 0\n",
        "type 1/0  standard 1\n    position 12.7 10  angle 0 deg\n"
        "    symbols 2  dimension-line components 1  texts 0  masks 0  chain position 0  link kind 0\n",
        "type 1/0  standard 2\n    position 12.7 20  angle 0 deg\n"
        "    symbols 2  dimension-line components 1  texts 0  masks 1  chain position 0  link kind 0\n",
        // The chain's owner and its three members.
        "masks 0  chain position 0  link kind 4\n    value 1 \"30\"  segments 2\n    chain kind 1  members ",
        "chain position 1  link kind 1\n",
        "chain position 2  link kind 2\n",
        "chain position 3  link kind 3\n",
        // Values and tolerances in every display, with their segments.
        "    value 1 \"25.4\"  segments 4\n    tolerance upper 1 \"+0.1\"  segments 4\n"
        "    tolerance lower 1 \"-0.1\"  segments 4\n",
        "    value 1 \"2 1/2\"  segments 1 1 1\n",
        "    value 1 \"30\xc2\xb0"
        "30'\"  segments 2 1 2 1\n",
        "    value 1 \"2\"  segments 1\n    value 2 \"45\xc2\xb0\xc3\x97\"  segments 2 1 1\n",
    };
    for (const char *e : expected)
        EXPECT_NE(std::string::npos, p.find(e)) << e << "\nin\n" << p;
}

// With the drafting example the annotations sit on view TOP's plane, where
// the drafts reader meets them: each is named as not read while the
// annotation reader is missing, and the run does not end clean.
TEST(CatElementsAnnotations, WithTheDraftingExampleTheyLieOnTopAndAreRead)
{
    scratch_dir dir;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--drafting", "--annotations", "a.model"}, dir.dir).exit_code);
    const program_run list = run_program(CAT_ELEMENTS_PROGRAM, {"a.model"}, dir.dir);
    ASSERT_EQ(0, list.exit_code) << list.output;
    const std::string p = annotation_part(list.output);
    // Every line of an annotation or chain member names its plane: all 23 on TOP's (3).
    size_t listed = 0, on_top = 0;
    for (size_t at = p.find("annotation "); at != std::string::npos; at = p.find("\nannotation ", at + 1))
        ++listed;
    for (size_t at = p.find("  plane 3  "); at != std::string::npos; at = p.find("  plane 3  ", at + 1))
        ++on_top;
    EXPECT_EQ(23u, listed) << p;
    EXPECT_EQ(23u, on_top) << p;
    const program_run read = run_program(V4READ_PROGRAM, {"a.model", "a.prt", "draft"}, dir.dir,
                                         {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}});
    const std::string progress = read_file(dir.path("qxcprogresscu.log"));
    EXPECT_EQ(0, read.exit_code) << read.output << progress;
    // Each annotation, a chain with its members, is one dimension entry.
    for (const char *ident :
         {"TEXT1", "DIMISO", "DIMANSI", "CHAIN", "DIMTOL", "DIMFRAC", "DIMANG", "DIMCHAM", "DIMLEAD", "DIMRAD",
          "DIMANG40", "TEXTLEAD", "CHAIN2", "DIMRECT", "DIMCIRC", "DIMTRI", "DIMHALF"}) {
        const size_t at = progress.find(std::string("dimension2 catia id "));
        const size_t named = progress.find(std::string("ident ") + ident + " ", at);
        ASSERT_NE(std::string::npos, named) << ident << "\n" << progress;
        EXPECT_EQ(progress.find("processed", named), progress.find(" layer 0 processed", named) + 9) << ident;
    }
    EXPECT_EQ(std::string::npos, progress.find("annotations not read")) << progress;
}

namespace {
// The lines of the annotation whose listing holds `mark`, up to the next.
std::string annotation_with(const std::string &p, const std::string &mark)
{
    const size_t at = p.find(mark);
    if (at == std::string::npos)
        return "";
    const size_t start = p.rfind("annotation ", at);
    const size_t end = p.find("\nannotation ", at);
    return p.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The numbers of a line "... (x1, y1) to (x2, y2)".
std::vector<double> numbers_of(const std::string &line)
{
    std::vector<double> out;
    for (size_t at = line.find('('); at != std::string::npos; at = line.find('(', at + 1)) {
        double x = 0, y = 0;
        if (sscanf(line.c_str() + at, "(%lf, %lf)", &x, &y) == 2)
            out.push_back(x), out.push_back(y);
    }
    return out;
}
}  // namespace

// The seven counts of every annotation, the ANSI distance's four mask lines
// round its text, the symbols at the line ends, and each framed text's
// segments; in the inch model every frame is drawn with the millimetre
// sizes in inches.
TEST(CatElementsAnnotations, CountsMasksSymbolsAndFramesAreListed)
{
    scratch_dir dir;
    std::string parts[2];
    for (int inch : {0, 1}) {
        std::vector<std::string> words = {"--annotations", "a.model"};
        if (inch)
            words.insert(words.begin() + 1, "--inch");
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, words, dir.dir).exit_code);
        const program_run run = run_program(CAT_ELEMENTS_PROGRAM, {"a.model"}, dir.dir);
        ASSERT_EQ(0, run.exit_code) << run.output;
        parts[inch] = annotation_part(run.output);
    }
    const std::string &p = parts[0];
    const std::string iso = annotation_with(p, "position 12.7 10  angle");
    EXPECT_NE(std::string::npos,
              iso.find("counts  texts 1  extension lines 2  dimension-line components 1  symbols 2  frames 0  "
                       "components 0  masks 0\n"))
        << iso;
    const std::string ansi = annotation_with(p, "position 12.7 20  angle");
    EXPECT_NE(std::string::npos, ansi.find("masks 1\n    mask line 1 (4.55, 23.75) to (20.85, 23.75)\n")) << ansi;
    EXPECT_NE(std::string::npos, ansi.find("    mask line 4 (4.55, 16.25) to (4.55, 23.75)\n")) << ansi;
    const std::string rect = annotation_with(p, "frame 1 rectangular");
    EXPECT_NE(std::string::npos, rect.find("symbol 1 arrow closed  at (0, 110)  implant 0 deg  vertex 30 deg")) << rect;
    EXPECT_NE(std::string::npos, rect.find("segments 4\n      segment 1 (4.55, 115.5) to (4.55, 108)\n")) << rect;
    EXPECT_NE(std::string::npos, annotation_with(p, "frame 1 circular").find("segments 1\n      segment 1 arc ")) << p;
    // The triangle in millimetres and in inches: apex 7 mm above the text's
    // centre, base corners 3 x 3.5 / tan 60 degrees mm to each side.
    for (int inch : {0, 1}) {
        const std::string tri = annotation_with(parts[inch], "frame 1 triangular");
        const size_t at = tri.find("segment 1 ");
        ASSERT_NE(std::string::npos, at) << tri;
        const std::vector<double> v = numbers_of(tri.substr(at, tri.find('\n', at) - at));
        ASSERT_EQ(4u, v.size()) << tri;
        const double mm = inch ? 1 / 25.4 : 1.0;  // model units per millimetre
        const double centre_y = v[1] - 7 * mm;
        // The listing gives 6 significant digits: 1e-5 model units.
        EXPECT_NEAR(centre_y - 3.5 * mm, v[3], 1e-5) << tri;
        EXPECT_NEAR(v[0] - 3 * 3.5 / std::tan(3.141592654 / 3) * mm, v[2], 1e-5) << tri;
    }
    // The fraction's bar over its denominator.
    EXPECT_NE(std::string::npos, annotation_with(p, "\"12\"").find("components 1  masks 0\n")) << p;
}
