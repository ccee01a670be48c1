// The IUA session output: the fixed procedure files chosen by solide and
// solidv, the session base and folder, the model blocks (titles on a
// continuation line, refused titles and paths), nested dittos placed by
// the product of their placements, ps_tidy and ps_leaf_nodes, missing
// sub-models and cyclic details.
#include "driver_fixture.h"

#include "frame/v4write/iua_session.h"
#include "gco/records/rec_point.h"
#include "gco/store/attributes_numbered.h"
#include "tests/frame/log_fixture.h"

#include <cmath>
#include <filesystem>
#include <sstream>

using namespace driver_test;

namespace {
int lines_in(const std::string &text)
{
    int n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

bool file_there(const std::string &path)
{
    return std::filesystem::exists(path);
}

// The XMAT values of the model block titled `title` (the first of them).
std::vector<double> xmat_of(const std::string &session, const std::string &title)
{
    std::vector<double> values;
    size_t at = session.find(" LET TITLE = '" + title + "'\n");
    if (at == std::string::npos)
        return values;
    std::istringstream in(session.substr(at));
    std::string line;
    std::getline(in, line);
    while (values.size() < 12 && std::getline(in, line)) {
        size_t eq = line.find("= ");
        values.push_back(std::stod(line.substr(eq + 2)));
    }
    return values;
}

using session_store = test_store;

int write_session(session_store &s, const std::string &catia_file, detail_file_record **list, int errors = 0)
{
    return write_iua_session_catia(catia_file.c_str(), nullptr, 0, &s.block, *list, nullptr, &errors, nullptr);
}

const double unplaced[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
}  // namespace

// Without solide and solidv the session creates solides; with either it
// updates them. The read procedure and the panel are always written.
TEST_F(DriverTest, SessionFixedFilesFollowTheSolideWords)
{
    struct solide_case {
        int solide;
        const char *procedure, *other;
        const char *question, *solid_set, *action;
    } cases[] = {
        {0, "SOLIDE.iuaproc", "UPDATE.iuaproc", " LET TITLE = 'CREATE SOLIDEs YES,NO ?'\n",
         " IF (KODE EQ YES) LET SOLID = 1\n", " CHAR*8  SOLACT INIT 'created ' FORMAT 8\n"},
        {-3, "UPDATE.iuaproc", "SOLIDE.iuaproc", " LET TITLE = 'UPDATE SOLIDEs YES,NO ?'\n",
         " IF (KODE EQ YES) LET SOLID = 2\n", " CHAR*8  SOLACT INIT 'updated ' FORMAT 8\n"},
        {-2, "UPDATE.iuaproc", "SOLIDE.iuaproc", " LET TITLE = 'UPDATE SOLIDEs YES,NO ?'\n",
         " IF (KODE EQ YES) LET SOLID = 2\n", " CHAR*8  SOLACT INIT 'updated ' FORMAT 8\n"},
    };
    for (const solide_case &c : cases) {
        qx_test::scratch_dir dir;
        translator_options.solide = c.solide;
        session_store s;
        detail_file_record *list = nullptr;
        ProgressCapture capture;
        EXPECT_EQ(write_session(s, dir.file("PART.model"), &list), IUA_SESSION_DONE);
        EXPECT_TRUE(file_there(dir.file(c.procedure))) << c.procedure;
        EXPECT_FALSE(file_there(dir.file(c.other))) << c.other;
        const std::string session = qx_test::read_file(dir.file("PART.iuaproc"));
        EXPECT_TRUE(holds(session, c.question)) << session;
        EXPECT_TRUE(holds(session, c.solid_set));
        EXPECT_TRUE(holds(session, c.action));
        EXPECT_EQ(session.rfind("* SESSION CONSTRUCTION FILE\n", 0), 0u);
        EXPECT_TRUE(holds(session, " PANEL QXCOUT NMODEL, NMODS, NMODF, SOLACT, NSOLC, NSOLF\n\n END\n"));
        // The header, one block of 22 lines for the master, the end block.
        EXPECT_EQ(lines_in(session), 91 + 22 + 12);
        EXPECT_EQ(lines_in(qx_test::read_file(dir.file("QXCSAD.iuaproc"))), 104);
        EXPECT_EQ(lines_in(qx_test::read_file(dir.file("QXCOUT.iuapanel"))), 16);
        const std::string procedure = qx_test::read_file(dir.file(c.procedure));
        EXPECT_TRUE(holds(procedure, c.solide ? "* UPDATE SOLIDE's" : "* CREATE SOLIDE's FROM VOLUMES")) << procedure;
        EXPECT_TRUE(holds(procedure, "\n END\n"));
        const std::string log = capture.text();
        EXPECT_EQ(count_of(log, "Created Session IUA : "), 4) << log;
        EXPECT_TRUE(holds(log, "Created Session IUA : " + dir.file("PART.iuaproc") + "\n\n")) << log;
    }
}

// The session base: the CATIA file without its extension, or eight
// characters of its base name in the folder that session_dsname names, or
// session_dsname itself when nothing of that name exists.
TEST_F(DriverTest, SessionFilesGoWhereTheSessionBaseSays)
{
    qx_test::scratch_dir dir;
    std::filesystem::create_directory(dir.file("sess"));
    std::filesystem::create_directory(dir.file("out"));
    struct base_case {
        const char *catia_file;
        const char *dsname;  // under dir; null: none
        const char *session_file;
        const char *fixed_folder;
    } cases[] = {
        {"out/bracketassembly.model", "sess", "sess/bracketa.iuaproc", "sess"},
        {"out/ab.model", "sess/", "sess/ab.iuaproc", "sess"},
        {"out/bracketassembly", "sess", "sess/bracketa.iuaproc", "sess"},
        {"out/part.model", nullptr, "out/part.iuaproc", "out"},
        {"out/v1.2/part", nullptr, "out/v1.2/part.iuaproc", "out/v1.2"},
        {"out/part.model", "out/mysession", "out/mysession.iuaproc", "out"},
    };
    std::filesystem::create_directory(dir.file("out/v1.2"));
    for (const base_case &c : cases) {
        const std::string dsname = c.dsname ? dir.file(c.dsname) : "";
        translator_options.session_dsname = c.dsname ? const_cast<char *>(dsname.c_str()) : nullptr;
        session_store s;
        detail_file_record *list = nullptr;
        ProgressCapture capture;
        std::string out;
        testing::internal::CaptureStdout();
        EXPECT_EQ(write_session(s, dir.file(c.catia_file), &list), IUA_SESSION_DONE) << c.catia_file;
        out = testing::internal::GetCapturedStdout();
        translator_options.session_dsname = nullptr;
        EXPECT_TRUE(file_there(dir.file(c.session_file))) << c.session_file;
        EXPECT_TRUE(file_there(dir.file(std::string(c.fixed_folder) + "/QXCSAD.iuaproc"))) << c.catia_file;
        EXPECT_TRUE(holds(out, "    Session IUA  : " + dir.file(c.session_file) + "\n\n")) << out;
        std::filesystem::remove(dir.file(c.session_file));
    }
    // A folder the files cannot go into: every failure said, result 1.
    session_store s;
    detail_file_record *list = nullptr;
    ProgressCapture capture;
    translator_options.write_status = 0;
    EXPECT_EQ(write_session(s, dir.file("missing/part.model"), &list), IUA_SESSION_FAILED);
    EXPECT_EQ(translator_options.write_status, 1) << "the run ends with errors";
    EXPECT_EQ(count_of(capture.text(), "Error: Unable to open IUA session procedure file\n"), 4) << capture.text();
    EXPECT_TRUE(holds(capture.text(), "       " + dir.file("missing/part") + "\n"));
}

// A model block: IMODE, the title (from 58 characters on a continuation
// line), twelve XMAT lines, the EXEC and the numbered separator. A path of
// 122 characters or more, and a title an IUA text cannot hold, write
// nothing.
TEST_F(DriverTest, ModelBlocksHoldTheirTitleAndPlacement)
{
    struct block_case {
        std::string path;
        int instance;
        int status;
        std::string title_lines;  // empty: nothing written
    } cases[] = {
        {"d/" + std::string(57, 'A') + ".model", 1, 0, " LET TITLE = '" + std::string(57, 'A') + "'\n"},
        {"d/" + std::string(58, 'A') + ".model", 0, 0, " LET TITLE = \n% '" + std::string(58, 'A') + "'\n"},
        {"d/NO_DOT", 0, 0, " LET TITLE = 'NO_DOT'\n"},
        {"d/v1.2/PART", 0, 0, " LET TITLE = 'PART'\n"},
        {std::string(115, 'd') + "/A.model", 0, -1, ""},
        {std::string(113, 'd') + "/A.model", 0, 0, " LET TITLE = 'A'\n"},
        {"d/IT'S.model", 0, -1, ""},
        {"d/A\nB.model", 0, -1, ""},
        {"d/A\xe9.model", 0, -1, ""},
    };
    const double placement[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 100, 25.4, -7};
    for (const block_case &c : cases) {
        FILE *f = tmpfile();
        ASSERT_NE(f, nullptr);
        int number = 7, status = 9;
        ProgressCapture capture;
        write_iua_model_lines(f, c.instance, c.path.c_str(), placement, &number, &status);
        fflush(f);
        std::string text(size_t(ftell(f)), '\0');
        rewind(f);
        text.resize(fread(&text[0], 1, text.size(), f));
        fclose(f);
        EXPECT_EQ(status, c.status) << c.path;
        if (c.title_lines.empty()) {
            EXPECT_EQ(text, "") << c.path;
            EXPECT_EQ(number, 7);
            EXPECT_TRUE(holds(capture.text(), c.path.size() >= 122 ? "Error: Model name is to long\n"
                                                                   : "an IUA procedure cannot quote"))
                << capture.text();
            continue;
        }
        const std::string head = std::string(" LET SIZE = 0\n LET IMODE = ") + (c.instance ? "3" : "1") + "\n";
        EXPECT_EQ(text.rfind(head + c.title_lines, 0), 0u) << text;
        EXPECT_TRUE(holds(text, " LET XMAT(1) = 0.0000000000000000000000000   \n")) << text;
        EXPECT_TRUE(holds(text, " LET XMAT(4) = -1.0000000000000000000000000  \n")) << text;
        EXPECT_TRUE(holds(text, " LET XMAT(10) = 100.0000000000000000000000000 \n")) << text;
        EXPECT_TRUE(holds(text,
                          " EXEC QXCSAD XMAT, SIZE, IMODE, SOLID, DDNAME, TITLE, TMP2,\n"
                          "%     JMMDLO, NMODEL, NMODS, NMODF, NSOLC, NSOLF\n\n IF (KODE EQ NO) STOP\n\n"
                          "*---        7 ----------------------------------------------------------\n\n"))
            << text;
        EXPECT_EQ(number, 8);
    }
}

// A ditto inside a placed detail is placed by the product of both
// placements, each rotation row of length 1, at the product of both scales;
// the progress table lists every ditto with its sub-model.
TEST_F(DriverTest, NestedDittosArePlacedByBothPlacements)
{
    qx_test::scratch_dir dir;
    session_store s;
    int point = s.add(POINT);
    int inner = s.add_named_detail("INNER");
    s.put_in(inner, point);
    int outer = s.add_named_detail("OUTER");
    // Inside OUTER: INNER at (1, 0, 0), turned 90 degrees about x, scale 2.
    const double nested[12] = {1, 0, 0, 0, 0, 1, 0, -1, 0, 1, 0, 0};
    int inner_ditto = s.add_placed(inner, 2.0, nested);
    s.put_in(outer, inner_ditto);
    int outer_point = s.add(POINT);
    s.put_in(outer, outer_point);
    // OUTER at (100, 0, 0), turned 90 degrees about z, scale 3, its
    // rotation rows three units long.
    const double top[12] = {0, 3, 0, -3, 0, 0, 0, 0, 3, 100, 0, 0};
    int outer_ditto = s.add_placed(outer, 3.0, top);
    qx_test::write_file(dir.file("OUTER_3.model"), "x");
    qx_test::write_file(dir.file("INNER_6.model"), "x");
    detail_file_record *list = nullptr;
    ProgressCapture capture;
    EXPECT_EQ(write_session(s, dir.file("TOP.model"), &list), IUA_SESSION_DONE);
    free_detail_list(&list);
    const std::string session = qx_test::read_file(dir.file("TOP.iuaproc"));
    std::vector<double> m = xmat_of(session, "INNER_6");
    ASSERT_EQ(m.size(), 12u) << session;
    // Rows: nested times top, then of length 1; translation nested (1,0,0)
    // times top's rotation plus top's translation: (100, 3, 0).
    const double expected[12] = {0, 1, 0, 0, 0, 1, 1, 0, 0, 100, 3, 0};
    for (int k = 0; k < 12; k++)
        EXPECT_NEAR(m[size_t(k)], expected[k], 1e-12) << k;
    for (int r = 0; r < 3; r++)
        EXPECT_NEAR(std::hypot(m[size_t(3 * r)], m[size_t(3 * r + 1)], m[size_t(3 * r + 2)]), 1.0, 1e-12);
    // The master first, then the dittos inside OUTER, then OUTER itself
    // (placed by its matrix as stored).
    EXPECT_LT(session.find("'TOP'"), session.find("'INNER_6'"));
    EXPECT_LT(session.find("'INNER_6'"), session.find("'OUTER_3'"));
    EXPECT_EQ(xmat_of(session, "OUTER_3")[1], 3.0);
    const std::string log = capture.text();
    EXPECT_TRUE(holds(log, "| Ditto | Detail | Scale | Model name                                          |\n"));
    char row[200];
    snprintf(row, sizeof row, "| %5d | %6d | %5g | %-51s |\n", outer_ditto, outer, 3.0, "OUTER_3.model");
    EXPECT_TRUE(holds(log, row)) << log;
    snprintf(row, sizeof row, "| %5d | %6d | %5g | %-51s |\n", inner_ditto, inner, 2.0, "INNER_6.model");
    EXPECT_TRUE(holds(log, row)) << log;
    EXPECT_TRUE(holds(session, "*---        3 ---"));
}

// ps_tidy leaves out a detail that holds only dittos (its dittos still
// come); with ps_leaf_nodes an empty detail is added. A missing sub-model
// is warned of and skipped; a detail that places itself ends the session
// without its end block.
TEST_F(DriverTest, SessionBlocksLeftOutOrRefused)
{
    struct tidy_case {
        int tidy, leaf;
        bool holder_block, empty_block;
    } cases[] = {
        {0, 0, true, true},
        {1, 0, false, false},
        {1, 1, false, true},
    };
    for (const tidy_case &c : cases) {
        qx_test::scratch_dir dir;
        translator_options.ps_tidy = c.tidy;
        translator_options.ps_leaf_nodes = c.leaf;
        session_store s;
        int empty = s.add_named_detail("EMPTY");
        int holder = s.add_named_detail("HOLDER");
        s.put_in(holder, s.add_placed(empty, 1.0, unplaced));
        s.add_placed(holder, 1.0, unplaced);
        qx_test::write_file(dir.file("EMPTY.model"), "x");
        qx_test::write_file(dir.file("HOLDER.model"), "x");
        detail_file_record *list = nullptr;
        ProgressCapture capture;
        EXPECT_EQ(write_session(s, dir.file("TOP.model"), &list), IUA_SESSION_DONE);
        free_detail_list(&list);
        const std::string session = qx_test::read_file(dir.file("TOP.iuaproc"));
        EXPECT_EQ(holds(session, "'HOLDER'"), c.holder_block) << c.tidy << c.leaf;
        EXPECT_EQ(holds(session, "'EMPTY'"), c.empty_block) << c.tidy << c.leaf;
        EXPECT_EQ(holds(capture.text(), "Info: HOLDER.model doesn't contain any entities so not added\n"),
                  !c.holder_block);
    }
    translator_options.ps_tidy = translator_options.ps_leaf_nodes = 0;

    qx_test::scratch_dir dir;
    session_store s;
    int missing = s.add_named_detail("MISSING");
    s.add_placed(missing, 1.0, unplaced);
    int cyclic = s.add_named_detail("CYCLIC");
    s.put_in(cyclic, s.add_placed(cyclic, 1.0, unplaced));
    s.add_placed(cyclic, 1.0, unplaced);
    qx_test::write_file(dir.file("CYCLIC.model"), "x");
    detail_file_record *list = nullptr;
    ProgressCapture capture;
    EXPECT_EQ(write_session(s, dir.file("TOP.model"), &list), IUA_SESSION_FAILED);
    free_detail_list(&list);
    const std::string log = capture.text();
    EXPECT_TRUE(holds(log, "Warn: Detail submodel " + dir.file("MISSING.model") + " doesn't exist\n")) << log;
    EXPECT_TRUE(holds(log, "places itself through its dittos")) << log;
    EXPECT_TRUE(holds(log, "Error: Adding CYCLIC.model to session file\n")) << log;
    EXPECT_TRUE(holds(log, "Error creating scaled detail \n")) << log;
    const std::string session = qx_test::read_file(dir.file("TOP.iuaproc"));
    EXPECT_FALSE(holds(session, " LABEL ERROR")) << session;
    EXPECT_FALSE(holds(session, "'MISSING'"));
}
