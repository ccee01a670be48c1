// The developer programs run as a developer would: cat_new_model writes
// models (several in one run, export files), cat_elements lists them.
#include "tests/catia4_write/write_test.h"

#include "tests/support/cat/cat_model_writer.h"

namespace {
// The build passes in the paths of both programs as macros. The tests run them as separate
// processes and judge them by exit code, output and the files they leave.
const std::string k_new_model = CAT_NEW_MODEL_PROGRAM;
const std::string k_elements = CAT_ELEMENTS_PROGRAM;
}  // namespace

TEST_F(CatWriteTest, NewModelProgramWritesModelsThatCatElementsLists)
{
    // The first word is also the name of the file that is read back. Without --title the title is
    // that name in capitals without its extension, so e.model gives E; a given title is put in
    // capitals too.
    struct {
        std::vector<std::string> words;
        const char *title;
    } cases[] = {
        {{"e.model"}, "title: E"},
        {{"m.model", "--mvs", "--title", "Mvs model"}, "title: MVS MODEL"},
        {{"i.model", "--units", "25.4"}, "title: I"},
        {{"j.model", "--mvs", "--units", "25.4", "--dimension", "100"}, "title: J"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.words[0]);
        std::vector<std::string> args = c.words;
        args.push_back("--progress");
        args.push_back("progress.log");
        program_run w = run_program(k_new_model, args, scratch_.dir);
        ASSERT_EQ(0, w.exit_code) << w.output;
        std::string b = read_file(path(c.words[0]));
        // 58 records of 80 bytes: 2000 bytes before DATA, DATA padded to 2000, one record ahead of
        // INDEX, INDEX padded to 400 and two end records.
        ASSERT_EQ(4640u, b.size());
        // Record 2 starts at byte 80 and shows the machine form in its character code. The size
        // test comes first because the first case has no second word; --mvs has to stand second in
        // the table to be noticed here.
        EXPECT_EQ(c.words.size() > 1 && c.words[1] == "--mvs" ? "C3C1E3C9" : "43415449", hex(b, 80, 4));
        program_run r = run_program(k_elements, {c.words[0]}, scratch_.dir);
        EXPECT_EQ(0, r.exit_code) << r.output;
        // Position 0 makes the title the very first output, and the added newline makes the whole
        // line count: "title: E" would otherwise also accept a longer title.
        EXPECT_EQ(0u, r.output.find(std::string(c.title) + "\n")) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("raw   8/131")) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("ident *AXS1")) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("raw  83/129")) << r.output;
        EXPECT_EQ(std::string::npos, r.output.find("status")) << r.output;
        // The extra word asks for the second model. Each file holds one, so the listing must fail
        // with a status.
        r = run_program(k_elements, {c.words[0], "2"}, scratch_.dir);
        EXPECT_EQ(1, r.exit_code);
        EXPECT_NE(std::string::npos, r.output.find("status 217")) << r.output;
    }
}

TEST_F(CatWriteTest, NewModelProgramWritesSeveralModelsAndExportFiles)
{
    // The first model keeps the given name; the later ones get _2 and _3 ahead of the extension.
    program_run w = run_program(k_new_model, {"k.model", "--models", "3"}, scratch_.dir);
    ASSERT_EQ(0, w.exit_code) << w.output;
    for (const char *name : {"k.model", "k_2.model", "k_3.model"})
        EXPECT_EQ(4640u, read_file(path(name)).size()) << name;
    EXPECT_NE(std::string::npos, w.output.find("     Axis     - 1\n"));

    tmw_file header;
    tmw_add_foreign_object(header, 2);
    ASSERT_TRUE(tmw_write(header, path("hdr")));
    w = run_program(k_new_model, {"x.model", "--export-header", "hdr"}, scratch_.dir);
    ASSERT_EQ(0, w.exit_code) << w.output;
    std::string b = read_file(path("x.model"));
    // The model follows the header bytes directly, with no padding between them, and is as long as
    // a plain one.
    ASSERT_EQ(header.bytes.size() + 4640, b.size());
    EXPECT_EQ(std::string(header.bytes.begin(), header.bytes.end()), b.substr(0, header.bytes.size()));
    program_run r = run_program(k_elements, {"x.model"}, scratch_.dir);
    EXPECT_EQ(0, r.exit_code) << r.output;
    EXPECT_EQ(0u, r.output.find("title: X\n")) << r.output;

    // A missing header does not fail the run: the exit code stays 0 and a plain model is written,
    // so the warning is the only sign.
    w = run_program(k_new_model, {"y.model", "--export-header", "no_header"}, scratch_.dir);
    ASSERT_EQ(0, w.exit_code) << w.output;
    EXPECT_EQ(4640u, read_file(path("y.model")).size());
    size_t warn = w.output.find(
        "Warning: Unable to create export file because\n"
        "         CATIA export header no_header doesn't exist\n\n"
        "         Created model file instead\n\n");
    EXPECT_NE(std::string::npos, warn) << w.output;

    // Negative units end with code 2, unlike the refused start parts below, which end with 1. No
    // model bytes may be left behind.
    w = run_program(k_new_model, {"z.model", "--units", "-1"}, scratch_.dir);
    EXPECT_EQ(2, w.exit_code);
    EXPECT_EQ("", read_file(path("z.model")));
}

TEST_F(CatWriteTest, NewModelProgramTakesAStartPart)
{
    ASSERT_EQ(0, run_program(k_new_model, {"e.model"}, scratch_.dir).exit_code);
    // The option stands before the model name here and after it further down; both orders must
    // work.
    program_run w = run_program(k_new_model, {"--startpart", "e.model", "f.model"}, scratch_.dir);
    ASSERT_EQ(0, w.exit_code) << w.output;
    EXPECT_NE(std::string::npos, w.output.find("Using start part e.model")) << w.output;
    std::string e = read_file(path("e.model")), f = read_file(path("f.model"));
    // Only record 2 and records 10 and 11 are compared, since the titles E and F differ between
    // the files.
    EXPECT_EQ(e.substr(80, 80), f.substr(80, 80));
    EXPECT_EQ(e.substr(9 * 80, 160), f.substr(9 * 80, 160));
    program_run le = run_program(k_elements, {"e.model"}, scratch_.dir);
    program_run lf = run_program(k_elements, {"f.model"}, scratch_.dir);
    EXPECT_EQ(0, lf.exit_code);
    // Cutting at the first newline drops the title line, the one line that must differ.
    EXPECT_EQ(le.output.substr(le.output.find('\n')), lf.output.substr(lf.output.find('\n')));

    // An inch start part gives an inch model of its dimension.
    ASSERT_EQ(0,
              run_program(k_new_model, {"i.model", "--units", "25.4", "--dimension", "250"}, scratch_.dir).exit_code);
    // No units or dimension are given, so the 25.4 and 250 read back can only come from i.model.
    ASSERT_EQ(0, run_program(k_new_model, {"j.model", "--startpart", "i.model"}, scratch_.dir).exit_code);
    ASSERT_EQ(0, open_model(path("j.model")));
    EXPECT_EQ(25.4, translator_options.units_factor);
    EXPECT_EQ(250.0, translator_options.model_dimension);

    // Refused start parts end the run with the reason.
    struct {
        // The second case names a start part that exists but is of the other machine form: e.model
        // was written without --mvs.
        std::vector<std::string> words;
        const char *message;
    } refusals[] = {
        {{"x.model", "--startpart", "missing.model"}, "Error failed to open STARTPART missing.model"},
        {{"x.model", "--mvs", "--startpart", "e.model"}, "Error STARTPART not valid format"},
    };
    for (const auto &r : refusals) {
        program_run x = run_program(k_new_model, r.words, scratch_.dir);
        EXPECT_EQ(1, x.exit_code);
        EXPECT_NE(std::string::npos, x.output.find(r.message)) << x.output;
        EXPECT_EQ("", read_file(path("x.model")));
    }
}
