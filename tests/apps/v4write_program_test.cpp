// vo2406_v4write run end to end, as a new user would: its command line, its
// progress file and completion code, on a part that v4read_vo2406 wrote.
#include "run_program.h"
#include "run_program_streams.h"
#include "v4read_scratch.h"
#include "platform/nx_core/nx_test.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tests/nx_read/fake_tool.h"
#include "tests/support/nx/nx_part_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {
const std::string v4write = V4WRITE_PROGRAM;
const std::string v4read = V4READ_PROGRAM;

struct v4write_scratch : scratch_dir {
    std::vector<std::pair<std::string, std::string>> env() const { return {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}}; }
    program_run run(const std::vector<std::string> &args) const { return run_program(v4write, args, dir, env()); }
    std::string progress() const { return read_file(path("qxcprogressuc.log")); }
    // part.prt, written by v4read_vo2406 from the example model (whose
    // elements of kinds not read yet give code 1).
    void make_part() const
    {
        program_run r = write_part_of_model(tmw_example_model("EXAMPLE", TMW_AIX, 1.0), dir, "in.model", "part.prt");
        ASSERT_LE(r.exit_code, 1) << r.output;
        ASSERT_FALSE(read_file(path("part.prt")).empty()) << r.output;
    }
};

bool has(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}
}  // namespace

// A progress file that cannot be made: code 3, and whoever waits on the
// confirm file is told twice.
TEST(V4writeProgram, UnwritableProgressFileEndsWithCode3AndTwoConfirmLines)
{
    v4write_scratch s;
    program_run r =
        s.run({"part.prt", "o.model", "T", "progress_file", s.path("no_such_dir/progress.log"), "confirm", "7"});
    EXPECT_EQ(r.exit_code, 3) << r.output;
    EXPECT_EQ(read_file(s.path("qx_confirm7")), "13,o.model\n13,o.model\n");
}

TEST(V4writeProgram, APartWithoutComponentsIsReadAsItsObjectsByDefault)
{
    v4write_scratch s;
    s.make_part();
    // Read as an assembly (the default): a part without components is its objects.
    program_run r = s.run({"part.prt", "o.model", "T"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    std::string log = s.progress();
    for (const char *label : {"NX Part", "CATIA Model", "CATIA Title"})
        EXPECT_TRUE(has(log, label)) << label << "\n" << log;
    EXPECT_TRUE(has(log, "Siemens NX(2406) - CATIA Trannex Version 27.1.001")) << log;
    EXPECT_FALSE(has(log, "failure to process NX part as assembly")) << log;
    EXPECT_TRUE(has(log, "INFO : Terminating NX\n")) << log;
    EXPECT_EQ(last_line(log), "UG->CATIA returning completion code 0");
    EXPECT_FALSE(read_file(s.path("o.model")).empty());
}

// The NX reader of this road never reads features: a run that asks for
// them with smart or smart_sketch is told so in one line (screen and
// progress file), and still writes the part's objects.
TEST(V4writeProgram, SmartIsSaidToBeUnusedOnThisRoad)
{
    v4write_scratch s;
    s.make_part();
    const std::string line = "smart is not used from NX to CATIA V4 - solids are written from their bodies\n";
    const struct {
        const char *word;
        int lines;
    } cases[] = {{"smart", 1}, {"smart_sketch", 1}, {"draft", 0}};
    for (const auto &c : cases) {
        program_run r = s.run({"part.prt", "o.model", "T", c.word});
        EXPECT_EQ(r.exit_code, 0) << c.word << "\n" << r.output;
        const std::string log = s.progress();
        EXPECT_EQ(c.lines, text_occurrences(log, line)) << c.word << "\n" << log;
        EXPECT_EQ(c.lines, text_occurrences(r.output, line)) << c.word << "\n" << r.output;
        EXPECT_FALSE(read_file(s.path("o.model")).empty()) << c.word;
    }
}

// A mask file that selects none of the part's layers leaves nothing to
// read: the count says so, nothing is written, and the code says 1 as the
// final box and the confirm file do.
TEST(V4writeProgram, AMaskThatSelectsNothingWritesNothing)
{
    v4write_scratch s;
    s.make_part();
    FILE *m = fopen(s.path("m").c_str(), "w");
    ASSERT_NE(m, nullptr);
    fputs("OFF ALL LAYERS\nON LAYER 1000\n", m);
    fclose(m);
    program_run r = s.run({"part.prt", "o.model", "T", "mask", "m", "noditto"});
    // The read leg found errors: the exit status agrees with the final box.
    EXPECT_EQ(r.exit_code, 1) << r.output;
    std::string log = s.progress();
    EXPECT_TRUE(has(log, "Warning - layer masking and 'part_layer' options both selected\n")) << log;
    EXPECT_TRUE(has(log, "Error in counting UG entities \n")) << log;
    // The part has no drawings: nothing was left out for want of draft.
    EXPECT_FALSE(has(log, "Warning: nothing to write")) << log;
    EXPECT_TRUE(has(r.output, "Read errors found - see progress file")) << r.output;
    EXPECT_EQ(last_line(log), "UG->CATIA returning completion code 1");
    EXPECT_TRUE(read_file(s.path("o.model")).empty());
}

// A mask file that is not there leaves everything selected and the code
// as it would have been.
TEST(V4writeProgram, AMissingMaskFileDoesNotChangeTheCompletionCode)
{
    v4write_scratch s;
    s.make_part();
    program_run plain = s.run({"part.prt", "o.model", "T"});
    program_run masked = s.run({"part.prt", "o.model", "T", "mask", "absent_mask"});
    EXPECT_EQ(masked.exit_code, plain.exit_code);
    EXPECT_TRUE(has(masked.output, "    Mask file defined - cannot be opened => absent_mask\n")) << masked.output;
}

// With no option words the option table holds the default rows, in order.
TEST(V4writeProgram, NoWordsGiveTheDefaultOptionRows)
{
    v4write_scratch s;
    s.run({"part.prt", "o.model", "T"});
    const std::vector<std::string> expected = {
        "|     Print of Selected and Default Options                             |",
        "| Option        | Value              | Description                      |",
        "| concat_assy   | OFF                | Assy toplevel name NOT prefixed  |",
        "| delete_parts  | OFF                | Use pre-existing assembly parts  |",
        "| Polys to tris | ON                 | Convert polygons to tristrips    |",
        "| create_       | OFF                | Dont create material entities -  |",
        "| materials     |                    | store colours on solids          |",
        "| read_name     | ON                 | Read (+ store) NX entity names   |",
        "| Arrangements  | OFF                | Default assembly arrangements    |",
        "| Section Cap   |                    | Settings read from Check Box     |",
        "| Inst Colour   |                    | Derive instance/Body colours     |",
        "| Assy Layer    | ON                 | Check (Orig) assy layer setting  |",
        "| Read Views    | OFF                | No reading of 3D views           |",
        "| system attrs  | OFF                | No read of NX system attrs       |",
        "| null attrs    | OFF                | No read of NX null value attrs   |",
        "| ref_set       | ON                 | Reference set processing         |",
        "| Part Layers   | ON                 | Read only ents on visible layers |",
        "| Read JT parts | ON                 | Process JT sub assy parts        |",
        "| ref_set_pname | ON                 | Use ref_set name in part name    |",
        "| read_facet    | ON                 | Read standalone facetted bodies  |",
        "| Facet sol read| OFF                | Dont read solids - just facets   |",
        "| ditto         | ON                 | Read Assembly Structure          |",
        "| Read NURBS    | ON                 | Read surfaces as NURBS surfaces  |",
        "| Prepare Solid | ON                 | Prepare solid faces/edges        |",
        "| Surf trimming | ON                 | Trim ALL surfs to face extents   |",
        "| force_cont    | ON                 | Force Continuity for facet       |",
        "| file type     | model              | Produce a CATIA model            |",
        "| mvs           | OFF                | Produce a UNIX (AIX) CATIA model |",
        "| catiav3       | OFF                | Produce a CATIA V4 model         |",
        "| Face colours  | Used               | Display face colours             |",
        "| Skin Create   | On                 | Create *SKI for open solids      |",
        "| pcurve_to_arc | 0.0001             | Tolerance - Pcurve to Arc conv   |",
        "| Surf trimming | ON                 | Trim surfs to face extents       |",
        "| Tag names     | ON                 | Tag names will be written        |",
        "| Nsmooth       | ON                 | Use new edge nsmooth algorythm   |",
        "| routed        | ON                 | Write routed geometry as BREP    |",
        "| facet_colour  | ON                 | Write separate facet colours     |",
        "| draw_wr_90_90 | ON                 | Text writing rule -90 - +90      |",
        "| draw_model_text| OFF               | Dont Create model text on drawing|",
        "| ignore_model_text| OFF             | Dont Ignore model text on drawing|",
    };
    std::vector<std::string> rows;
    std::string log = s.progress(), line;
    for (size_t at = 0; at < log.size();) {
        size_t end = log.find('\n', at);
        line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.compare(0, 2, "| ") == 0)
            rows.push_back(line);
        at = end == std::string::npos ? log.size() : end + 1;
    }
    EXPECT_EQ(rows, expected);
}

TEST(V4writeProgram, XmlProgressFileHoldsTheOptionsElement)
{
    v4write_scratch s;
    s.run({"part.prt", "o.model", "T", "progress_xml", "draw_line_type", "break"});
    std::string log = s.progress();
    EXPECT_TRUE(has(log, "<qx_options Description=\"Print of Selected and Default Options\">")) << log;
    EXPECT_TRUE(has(log,
                    "<qx_opt Name=\" Draw Line type \"  Description=\" Displayed draw line type solid  \"> Unknown     "
                    "       </qx_opt>"))
        << log;
    v4write_scratch quiet;
    quiet.run({"part.prt", "o.model", "T", "progress_xml", "nooptions"});
    EXPECT_FALSE(has(quiet.progress(), "qx_options")) << quiet.progress();
}

// The NX reader opens the part, counts what it will read and ends NX, as a
// user with QXL_DEBUG sees it in the progress file.
TEST(V4writeProgram, TheReaderCountsThePartsObjectsAndEndsNx)
{
    v4write_scratch s;
    s.make_part();
    std::vector<std::pair<std::string, std::string>> env = s.env();
    env.push_back({"QXL_DEBUG", "1"});
    program_run r = run_program(v4write, {"part.prt", "o.model", "T", "noditto"}, s.dir, env);
    std::string log = s.progress();
    // The points and lines of the example model that v4read_vo2406 wrote.
    program_run list = run_program(NXPART_LIST_PROGRAM, {"part.prt"}, s.dir);
    int objects = 0;
    for (const char *kind : {" type 2/0 ", " type 3/0 "})
        for (size_t at = list.output.find(kind); at != std::string::npos; at = list.output.find(kind, at + 1))
            objects++;
    ASSERT_GT(objects, 0) << list.output;
    EXPECT_TRUE(has(log, "num_ents from count_ents_ug = " + std::to_string(objects) + "\n")) << log;
    EXPECT_TRUE(has(log, "Using load options\nassem_options.load_options = 0\n")) << log;
    EXPECT_TRUE(has(log, "assem_options.load_wave_data = 1\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Terminating NX\n")) << log;
    EXPECT_FALSE(has(r.output, "Sanitizer")) << r.output;
}

// A part that is missing, cut short or of another format ends the read
// with the reader's message and code 1.
TEST(V4writeProgram, PartsThatCannotBeOpenedEndWithCode1)
{
    v4write_scratch s;
    s.make_part();
    std::string whole = read_file(s.path("part.prt"));
    FILE *f = fopen(s.path("cut.prt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(whole.data(), 1, whole.size() / 2, f);
    fclose(f);
    f = fopen(s.path("other.prt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("%PDF-1.4 not a part\n", f);
    fclose(f);
    // Headers whose fields hold values of the wrong kind: a damaged part,
    // not an abort.
    const std::pair<const char *, const char *> headers[] = {
        {"format_number.prt", "{\"format\":1}\n"},
        {"format_null.prt", "{\"format\":null}\n"},
        {"version_text.prt", "{\"format\":\"qx-nx-part\",\"units\":1,\"version\":\"2\"}\n"},
        {"units_list.prt", "{\"format\":\"qx-nx-part\",\"units\":[1],\"version\":2}\n"},
    };
    for (const auto &h : headers) {
        f = fopen(s.path(h.first).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs(h.second, f);
        fclose(f);
    }
    struct open_case {
        const char *file;
        const char *message;
    } cases[] = {
        {"missing.prt", "Error opening the required UG model missing.prt \n"},
        {"cut.prt", "Part file is damaged or incomplete\n"},
        {"other.prt", "File is not a part file of this system\n"},
        {"format_number.prt", "Part file is damaged or incomplete\n"},
        {"format_null.prt", "Part file is damaged or incomplete\n"},
        {"version_text.prt", "Part file is damaged or incomplete\n"},
        {"units_list.prt", "Part file is damaged or incomplete\n"},
    };
    for (const open_case &c : cases) {
        program_run r = s.run({c.file, "o.model", "T", "noditto"});
        std::string log = s.progress();
        EXPECT_EQ(r.exit_code, 1) << c.file << "\n" << log;
        EXPECT_TRUE(has(log, c.message)) << c.file << "\n" << log;
        EXPECT_TRUE(has(log, std::string("Error opening the required UG model ") + c.file)) << log;
        EXPECT_EQ(last_line(log), "UG->CATIA returning completion code 1") << c.file;
        EXPECT_TRUE(read_file(s.path("o.model")).empty());
        // The part lister says the same and ends with a failure code.
        program_run listed = run_program(NXPART_LIST_PROGRAM, {c.file}, s.dir);
        EXPECT_GT(listed.exit_code, 0) << c.file << "\n" << listed.output;
        const std::string said(c.message, strlen(c.message) - 1);  // without its line end
        if (std::string(c.file) != "missing.prt") {
            EXPECT_TRUE(has(listed.output, said)) << c.file << "\n" << listed.output;
        }
    }
}

namespace {
// How many times each line of the text that begins with "Error" (past
// blanks) stands in it; the lines that stand more than once.
std::string repeated_error_lines(const std::string &text)
{
    std::map<std::string, int> seen;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos && line.compare(first, 5, "Error") == 0)
            seen[line.substr(first)]++;
        at = end + 1;
    }
    std::string out;
    for (const auto &l : seen)
        if (l.second > 1)
            out += l.first + "\n";
    return out;
}
}  // namespace

// A part kept under a name of its own (no ".prt") is read by that name; a
// name that names nothing is said missing once, on the screen, on standard
// error and in the progress file.
TEST(V4writeProgram, AnExistingNameIsReadAsGivenAndAMissingOneSaidOnce)
{
    v4write_scratch s;
    s.make_part();
    std::filesystem::copy_file(s.path("part.prt"), s.path("kept.part"));
    program_run kept = s.run({"kept.part", "kept.model", "T"});
    EXPECT_EQ(0, kept.exit_code) << s.progress();
    EXPECT_FALSE(read_file(s.path("kept.model")).empty()) << kept.output;
    EXPECT_FALSE(has(s.progress(), "File not found")) << s.progress();

    program_streams missing = run_program_streams(v4write, {"missing", "missing.model", "T"}, s.dir, s.env());
    const std::string log = s.progress();
    EXPECT_EQ(1, missing.exit_code) << log;
    EXPECT_TRUE(has(log, "File not found\n")) << log;
    EXPECT_EQ("", repeated_error_lines(log)) << log;
    EXPECT_EQ("", repeated_error_lines(missing.output)) << missing.output;
    size_t said = 0;
    for (size_t at = log.find("File not found\n"); at != std::string::npos; at = log.find("File not found\n", at + 1))
        ++said;
    EXPECT_EQ(2u, said) << log;  // the open's message and the reason of the load status
    // Standard error holds the screen's error lines, standard output keeps them.
    for (const char *line :
         {"  Error [1010] in opening NX part\n", "  Error opening the required UG model missing \n"}) {
        EXPECT_TRUE(has(missing.output, line)) << missing.output;
        EXPECT_TRUE(has(missing.errors, line)) << missing.errors;
    }
    EXPECT_FALSE(has(missing.errors, "CATIA Model")) << missing.errors;
    EXPECT_TRUE(read_file(s.path("missing.model")).empty());
}

// The wireframe of a part that v4read_vo2406 wrote from a model of every
// kind it reads: the listing counts each kind as the part holds it, and
// every object is reported processed.
TEST(V4writeProgram, TheWireframeOfThePartIsReadAndListedByKind)
{
    v4write_scratch s;
    write_part_of_model(tmw_simple_kinds_model("KINDS", TMW_AIX), s.dir, "kinds.model", "part.prt");
    program_run list = run_program(NXPART_LIST_PROGRAM, {"part.prt"}, s.dir);
    auto count = [&list](const char *kind) {
        int n = 0;
        for (size_t at = list.output.find(kind); at != std::string::npos; at = list.output.find(kind, at + 1))
            n++;
        return n;
    };
    int points = count(" type 2/0 "), lines = count(" type 3/0 ");
    int arcs = count(" type 5/0 "), conics = count(" type 6/"), planes = count(" type 46/0 ");
    ASSERT_GT(points * lines * arcs * conics * planes, 0) << list.output;
    program_run r = s.run({"part.prt", "o.model", "T", "noditto"});
    std::string log = s.progress();
    auto row = [](const char *label, int n) {
        char text[64];
        snprintf(text, sizeof text, "  %-14s%-8d %-8d\n", label, n, n);
        return std::string(text);
    };
    EXPECT_TRUE(has(r.output, row("Points", points))) << r.output;
    EXPECT_TRUE(has(r.output, row("Lines", lines))) << r.output;
    EXPECT_TRUE(has(r.output, row("Conics", arcs + conics)) || has(r.output, row("Arcs", arcs))) << r.output;
    int processed = 0;
    for (size_t at = log.find("processed - gco id"); at != std::string::npos;
         at = log.find("processed - gco id", at + 1))
        processed++;
    EXPECT_EQ(points + lines + arcs + conics + planes, processed) << log;
    for (const char *name :
         {"ident PT1 ", "ident LN1 ", "ident PLN1 ", "ident CIR1 ", "ident ELL1 ", "ident PAR1 ", "ident HYP1 "})
        EXPECT_TRUE(has(log, name)) << name << "\n" << log;
    EXPECT_FALSE(has(log, "Error for UG id")) << log;
}

// With the words that read attributes, expressions and layer categories,
// the entries and the DESIGN entry of a part made through the stand-in's
// calls carry them, as the reader's lines in the progress file show.
TEST(V4writeProgram, AttributesExpressionsAndCategoriesAreRead)
{
    v4write_scratch s;
    std::vector<nxb_object> rows(4);
    rows[0].type = 3, rows[0].values = {0, 0, 0, 10, 0, 0}, rows[0].name = "EDGE1", rows[0].width = 9;
    rows[0].attrs.resize(2);
    rows[0].attrs[0].title = "MAKER", rows[0].attrs[0].type = 5, rows[0].attrs[0].text = "Quillon";
    rows[0].attrs[1].title = "RANK", rows[0].attrs[1].type = 1, rows[0].attrs[1].integer = 3;
    rows[1].type = NXB_EXPRESSION, rows[1].name = "p1=25.4";
    rows[2].type = 12, rows[2].name = "EDGES", rows[2].layers = {1, 2};
    rows[3].type = NXB_PART_ATTRIBUTE, rows[3].attrs.resize(1);
    rows[3].attrs[0].title = "PROJECT", rows[3].attrs[0].type = 5, rows[3].attrs[0].text = "Q-1";
    nx_test_reset();
    ASSERT_EQ(0, nxb_build_part(s.path("made.prt"), 1, rows, nullptr));
    nx_test_reset();
    std::vector<std::pair<std::string, std::string>> env = s.env();
    env.push_back({"QXL_DEBUG", "1"});
    run_program(v4write, {"made.prt", "o.model", "T", "noditto", "read_attrs", "read_expressions", "read_lay_cat"},
                s.dir, env);
    std::string log = s.progress();
    for (const char *line : {"INFO :    Attr title = 'MAKER'\nINFO :    String value = 'Quillon'\n",
                             "INFO :    Attr title = 'RANK'\nINFO :    Integer value = 3\n",
                             "INFO :    Attr title = 'PROJECT'\nINFO :    String value = 'Q-1'\n",
                             "INFO : EXPRESSION : string = 'p1=25.4' exp_name = 'p1', exp_val_str = '25.4'\n",
                             "INFO : Layer category name = 'EDGES'\n", "ident EDGE1 layer 1 colour 87 processed"})
        EXPECT_TRUE(has(log, line)) << line << "\n" << log;
    EXPECT_FALSE(has(log, "not built yet\n") && has(log, "ERROR : NX user attributes")) << log;
}

// upload_KBN: the part's files are packed by the installation's tool and
// uploaded; the password reaches the tool on its input only.
TEST(V4writeProgram, UploadKbnPacksThePartWithTheInstallationsTool)
{
    v4write_scratch s;
    std::filesystem::create_directories(s.path("p"));
    write_part_of_model(tmw_example_model("EXAMPLE", TMW_AIX, 1.0), s.dir, "in.model", "p/top.prt");
    ASSERT_FALSE(read_file(s.path("p/top.prt")).empty());
    std::string record = s.path("record.txt");
    write_fake_tool(s.path("inst/bin/Ferrymark"), record);
    std::vector<std::pair<std::string, std::string>> env = s.env();
    env.push_back({"QX_INST", s.path("inst")});
    env.push_back({"QX_INTERNAL_SERVER_URL", "https://kbn.example"});
    env.push_back({"QX_INTERNAL_USER_EMAIL", "me@example.com"});
    env.push_back({"QX_INTERNAL_USER_PASSWORD", "pa55word"});
    env.push_back({"QX_INTERNAL_PROJECT_NAME", "Self"});
    program_run r = run_program(v4write, {"p/top.prt", "out/o.model", "T", "noditto", "upload_KBN"}, s.dir, env);
    std::string rec = wait_for_record(record, "END uploadkbn");
    std::string log = s.progress();
    std::string tool = s.path("inst") + "/bin/Ferrymark";
    // createkbn: the package, the files folder holding the copied part, the
    // root file, and the two deletion words.
    size_t at = rec.find("[" + tool + "]\n[createkbn]\n[out/top_prt.kbn]\n[out/files_");
    ASSERT_NE(std::string::npos, at) << rec << log;
    EXPECT_NE(std::string::npos, rec.find("]\n[rootfile]\n[out/files_", at)) << rec;
    EXPECT_NE(std::string::npos, rec.find("/top.prt]\n[deleterootfolder]\n[deleterootfile]\nENV\nFILES\ntop.prt\n"))
        << rec;
    EXPECT_NE(std::string::npos, rec.find("[" + tool +
                                          "]\n[uploadkbn]\n[out/top_prt.kbn]\n[https://kbn.example]\n"
                                          "[me@example.com]\n[-]\n[Self]\n[deletekbn]\nENV\nSTDIN\n[pa55word]\n"))
        << rec;
    EXPECT_EQ(rec.find("pa55word"), rec.rfind("pa55word"));
    EXPECT_EQ(std::string::npos, rec.find("QX_INTERNAL")) << rec;
    EXPECT_TRUE(has(log, "     : me@example.com\n     : ******\n")) << log;
    EXPECT_FALSE(has(log, "pa55word"));
    EXPECT_FALSE(has(r.output, "pa55word"));
    EXPECT_TRUE(std::filesystem::exists(s.path("out/top_prt.kbn")));
}

// The writing driver runs on a part that v4read_vo2406 wrote: the model is
// written with one line per entity, the final box says so, the code is 0
// and no work file is left behind.
TEST(V4writeProgram, TheDriverWritesTheModelAndLeavesNoWorkFile)
{
    v4write_scratch s;
    s.make_part();
    std::filesystem::create_directories(s.path("tmp"));
    std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", s.path("tmp")}, {"TEMP", s.path("tmp")}};
    program_run r = run_program(v4write, {"part.prt", "o.model", "T", "noditto"}, s.dir, env);
    // The progress file goes to the temporary directory too.
    std::string log = read_file(s.path("tmp/qxcprogressuc.log"));
    EXPECT_EQ(r.exit_code, 0) << log;
    EXPECT_FALSE(has(log, "not built yet - o.model")) << log;
    EXPECT_TRUE(has(log, "    ent type point\n")) << log;
    EXPECT_TRUE(has(log, "    ent type string\n")) << log;
    EXPECT_TRUE(has(r.output, "CATIA file successfully created")) << r.output;
    EXPECT_FALSE(has(r.output, "Write errors found")) << r.output;
    for (const auto &file : std::filesystem::directory_iterator(s.path("tmp")))
        EXPECT_EQ(file.path().filename(), "qxcprogressuc.log");
    EXPECT_TRUE(std::filesystem::exists(s.path("o.model")));
    EXPECT_FALSE(has(r.output, "Sanitizer")) << r.output;
}

// The model's folder as a user names it: a model in a folder that does not
// exist is refused with the folder's name before the part is read; a part
// named without ".prt" is read as before.
TEST(V4writeProgram, TheModelsFolderIsCheckedBeforeTheRead)
{
    v4write_scratch s;
    s.make_part();
    const struct {
        std::vector<std::string> words;
        int code;
        const char *said;  // on the screen and in the progress file
        bool written;      // the model file exists after the run
        bool read;         // the part was read
    } cases[] = {
        {{"part", "bare.model", "T"}, 0, nullptr, true, true},
        {{"part.prt", "missing/o.model", "T"},
         1,
         "Error - the folder missing of the CATIA file missing/o.model does not exist",
         false,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.words[1]);
        program_run r = s.run(c.words);
        const std::string log = s.progress();
        EXPECT_EQ(c.code, r.exit_code) << r.output << log;
        EXPECT_EQ(c.written, std::filesystem::exists(s.path(c.words[1])));
        EXPECT_EQ(c.read, (r.output + log).find("List of gco entities") != std::string::npos) << r.output;
        if (c.said) {
            EXPECT_NE(std::string::npos, r.output.find(c.said)) << r.output;
            EXPECT_NE(std::string::npos, log.find(c.said)) << log;
        }
    }
}
