// Solids through the outside converter, with a fake converter program in
// its place: the command line, the converter's progress file and summary,
// the import of its transmit file, names, colours, densities, the mass
// property comparison and the temporary files.
#include "tests/nx_write/core/session/writer_fixture.h"

#include "frame/log/child_process.h"
#include "gco/store/attributes.h"
#include "nx_write/core/solid_converter.h"
#include "nx_write/core/valprops.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/fsol_records.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_topology.h"
#include "frame/log/program_identity.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string scv_read(const fs::path &p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SolidConverter : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        kernel_test_reset();
        bin_ = dir_ / "bin";
        temp_ = dir_ / "temp";
        fs::create_directories(bin_);
        fs::create_directories(temp_);
        fs::copy_file(FAKE_SOLIDCONV_SCRIPT, bin_ / "solidconv361");
        env_.reserve(8);  // a moved scoped_env would unset its variable
        env_.emplace_back("QXC_LOAD_LIB", bin_.string());
        env_.emplace_back("QXC_TEMP_DIR", temp_.string());
        env_.emplace_back("QXC_PROG_FILE", (dir_ / "run.log").string());
        env_.emplace_back("P_SCHEMA", dir_.string());
        env_.emplace_back("FAKE_SOLIDCONV_ARGS", args_file().string());
        clear_bsolid_summary();
        open_new_part();
    }
    void TearDown() override
    {
        remove_solid_converter_files();
        clear_bsolid_summary();
        env_.clear();
        WriterTest::TearDown();
        kernel_test_reset();
    }
    fs::path args_file() { return dir_ / "args.txt"; }
    std::vector<std::string> args()
    {
        std::vector<std::string> out;
        std::istringstream in(scv_read(args_file()));
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // A transmit file of kernel bodies: boxes of 2 x 3 x 4 mm (kernel
    // lengths are metres).
    std::string transmit(int bodies)
    {
        std::vector<int> made;
        for (int i = 0; i < bodies; i++)
            made.push_back(kt::box_solid(0.002, 0.003, 0.004, {0.01 * i, 0, 0}).body);
        std::string file = (dir_ / "bodies.xmt_txt").string();
        EXPECT_EQ(0, kernel_transmit(file.c_str(), bodies, made.data()));
        for (int b : made) {
            int ifail = 0;
            DELENT(&b, &ifail);
        }
        return file;
    }
    int brep_solid(const char *tag)
    {
        EXPECT_EQ(0, make_brep_fixture("box", &store_));
        for (int i = 0; i < store_.num_ents; i++)
            if (store_.gco_data[i].header && store_.gco_data[i].header->entity_type == BREPSOL) {
                if (tag)
                    add_tag_attribute(store_.gco_data, i, tag);
                return i;
            }
        return -1;
    }
    std::vector<fs::path> temp_files()
    {
        std::vector<fs::path> out;
        for (const auto &e : fs::directory_iterator(temp_))
            out.push_back(e.path());
        return out;
    }
    static int text_count(const std::string &text, const std::string &what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            n++;
        return n;
    }
    std::vector<scoped_env> env_;
    fs::path bin_, temp_;
};

// The whole road with the defaults: the command line in its order, three
// bodies named after the solid's TAG, the summary node, no file left.
TEST_F(SolidConverter, BrepSolidIsImportedNamedAndCleanedUp)
{
    int solid = brep_solid("BRACKET");
    scoped_env xmt("FAKE_SOLIDCONV_XMT", transmit(3));
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_solid_ug(store_.gco_data, store_.num_ents, solid, &tag)) << progress();
    EXPECT_NE(NULL_TAG, tag);

    std::vector<std::string> a = args();
    ASSERT_GE(a.size(), 5u);
    EXPECT_EQ("progress_file", a[2]);
    EXPECT_EQ((dir_ / "run.loga6").string(), a[3]);
    EXPECT_EQ(a[1] + ".gco", a[0]);
    std::vector<std::string> options(a.begin() + 4, a.end());
    std::vector<std::string> expected = {"nocheck",       "pstolmodel",      "3",         "brep_prep",     "psver",
                                         "361",           "pssew",           "fix_degen", "face_edge_tol", "0.000006",
                                         "no_fix_pdegen", "GCO FILE PRESENT"};
    EXPECT_EQ(expected, options);

    const char *names[3] = {"BRACKET", "BRACKET#1", "BRACKET#2"};
    int i = 0;
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, &t) == 0 && t != NULL_TAG;) {
        // The matching made the bodies' faces objects of their own.
        int body_type = 0;
        if (UF_MODL_ask_body_type(t, &body_type) != 0)
            continue;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(t, name);
        ASSERT_LT(i, 3);
        EXPECT_STREQ(names[i++], name);
    }
    EXPECT_EQ(3, i);
    EXPECT_NE(std::string::npos, progress().find("Type SOLID BODY : Ident BRACKET#2"));
    bsolid_summary_node *node = bsolid_summary_list();
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(1, node->success);
    EXPECT_EQ(solid, node->gco_id);
    EXPECT_EQ(nullptr, node->next);
    EXPECT_TRUE(temp_files().empty());
}

// mprops: the one body's properties against those the input recorded,
// and stored on the entry; the body's density from the solid's DENSITY.
TEST_F(SolidConverter, MassPropertiesAreCompared)
{
    translator_options.mprops = 1;
    int solid = brep_solid(nullptr);
    const double read[5] = {24, 52, 1, 1.5, 2};
    add_double_arr_attribute(store_.gco_data, solid, ATTR_MPROPS, "MPROPS", 5, read);
    const double density[1] = {7.85e-6};
    add_double_arr_attribute(store_.gco_data, solid, 80002, "DENSITY", 1, density);
    scoped_env xmt("FAKE_SOLIDCONV_XMT", transmit(1));
    tag_t tag = NULL_TAG;
    double dev[5] = {1, 1, 1, 1, 1}, dist = 1;
    ASSERT_EQ(0, wr_solid_ug(store_.gco_data, store_.num_ents, solid, &tag)) << progress();
    std::string p = progress();
    EXPECT_NE(std::string::npos, p.find("MASS PROPERTIES COMPARISON (Solid: GCO " + std::to_string(solid))) << p;
    ASSERT_EQ(0, compare_mass_props_ug(store_.gco_data, solid, 1, &tag, dev, &dist));
    EXPECT_LT(dev[0], 1e-6);
    EXPECT_LT(dev[1], 1e-6);
    EXPECT_LT(dist, 1e-9);
    double calc[5] = {0};
    int row = 0, n = 5;
    ASSERT_EQ(0, get_attribute_index(store_.gco_data, solid, 980001, &row));
    ASSERT_EQ(0, get_attribute_double_values(store_.gco_data, solid, row, &n, calc));
    EXPECT_NEAR(24, calc[0], 1e-9);
    // 7.85e-6 kg/mm^3 is steel: the mass of 24 mm^3 in kilograms.
    double acc[11] = {1.0}, mp[47], st[13];
    ASSERT_EQ(0, UF_MODL_ask_mass_props_3d(&tag, 1, 1, 4, 0.0, 1, acc, mp, st));
    EXPECT_NEAR(24e-9 * 7850, mp[2], 1e-15);
}

TEST_F(SolidConverter, AccuracyVariableIsChecked)
{
    struct {
        const char *text;
        double accuracy;
    } cases[] = {{"0.5", 0.5}, {"1.5", 0.99}, {"-0.1", 0.99}, {"abc", 0.99}, {"0.7x", 0.99}, {"1", 1.0}};
    for (const auto &c : cases) {
        scoped_env acc("QX_UG_MASS_PROP_ACC", c.text);
        EXPECT_DOUBLE_EQ(c.accuracy, mass_prop_accuracy()) << c.text;
    }
    EXPECT_DOUBLE_EQ(0.99, mass_prop_accuracy());
}

// Failures: the converter missing, exit codes with and without a transmit
// file, a short summary; the kept files with QXC_NO_DEL_PS_FILES.
TEST_F(SolidConverter, ConverterFailuresAreReported)
{
    int solid = brep_solid(nullptr);
    tag_t tag = NULL_TAG;
    {
        scoped_env lib("QXC_LOAD_LIB", (dir_ / "nowhere").string());
        EXPECT_EQ(-1, wr_solid_ug(store_.gco_data, store_.num_ents, solid, &tag));
        std::string p = progress();
        EXPECT_NE(std::string::npos,
                  p.find("ERROR : GCO->PS Converter (" + (dir_ / "nowhere").string() + "/solidconv361) not found"));
        EXPECT_NE(std::string::npos, p.find("ERROR : The environment variable QXC_LOAD_LIB needs setting"));
        EXPECT_NE(std::string::npos, p.find("ERROR : of the solidconv361 executable"));
        EXPECT_TRUE(temp_files().empty());
    }
    setenv("QXC_LOAD_LIB", bin_.string().c_str(), 1);
    scoped_env xmt("FAKE_SOLIDCONV_XMT", transmit(1));
    {
        // 17 with a transmit file made: reported, imported.
        scoped_env code("FAKE_SOLIDCONV_EXIT", "17");
        EXPECT_EQ(0, wr_solid_ug(store_.gco_data, store_.num_ents, solid, &tag));
        EXPECT_NE(std::string::npos,
                  progress().find("SAVMOD - already_saved error number 17 in SOLIDCONV for solid conversion"));
    }
    {
        // 255 without the created line: nothing imported.
        scoped_env code("FAKE_SOLIDCONV_EXIT", "255");
        scoped_env summary("FAKE_SOLIDCONV_SUMMARY", "short");
        EXPECT_EQ(-1, wr_solid_ug(store_.gco_data, store_.num_ents, solid, &tag));
        std::string p = progress();
        EXPECT_NE(std::string::npos, p.find("Quillon Processing failure number 255 in SOLIDCONV")) << p;
        EXPECT_NE(std::string::npos, p.find("WARNING : Solid Summary not obtained from SOLIDCONV conversion"));
        EXPECT_NE(std::string::npos, p.find("No of BSolids = 1 No of successes = -1 No failed -1"));
    }
    EXPECT_TRUE(temp_files().empty());
    {
        scoped_env keep("QXC_NO_DEL_PS_FILES", "1");
        EXPECT_EQ(0, wr_solid_ug(store_.gco_data, store_.num_ents, solid, &tag));
        int gco = 0, ps = 0;
        for (const fs::path &f : temp_files()) {
            gco += f.extension() == ".gco";
            ps += f.extension() == ".xmt_txt";
        }
        EXPECT_EQ(1, gco);
        EXPECT_EQ(1, ps);
    }
}

// A converter that hangs is stopped at its time limit, one that a signal
// ends is told apart from one that exits with a code: each ends the solid
// with its own line, its process is gone and no file of it is left.
TEST_F(SolidConverter, AStuckOrKilledConverterEndsTheSolidWithItsOwnLine)
{
    struct Case {
        const char *name;
        const char *variable;
        const char *value;
        const char *line;
    };
    const Case cases[] = {
        {"hangs", "FAKE_SOLIDCONV_HANG", "1",
         "ERROR : GCO->PS converter did not end within 1 seconds and was stopped (converter_time sets the limit)"},
        {"killed", "FAKE_SOLIDCONV_SIGNAL", "KILL", "ERROR : GCO->PS converter was ended by signal 9"},
    };
    int solid = brep_solid(nullptr);
    scoped_env xmt("FAKE_SOLIDCONV_XMT", transmit(1));
    scoped_env pid_file("FAKE_SOLIDCONV_PID", (dir_ / "child.pid").string());
    int saved = converter_time_option;
    converter_time_option = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir_ / "child.pid");
        scoped_env how(c.variable, c.value);
        tag_t tag = NULL_TAG;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(-1, wr_solid_ug(store_.gco_data, store_.num_ents, solid, &tag));
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 30.0);
        std::string p = progress();
        EXPECT_NE(std::string::npos, p.find(c.line)) << p;
        EXPECT_EQ(std::string::npos, p.find("part_not_isolated")) << p;
        std::ifstream in(dir_ / "child.pid");
        int child = 0;
        in >> child;
        ASSERT_GT(child, 0);
        EXPECT_NE(0, kill(child, 0)) << "the converter still runs";
        EXPECT_TRUE(temp_files().empty());
    }
    converter_time_option = saved;
}

// A failed solid's face counts reach its node and the summary; the
// converter's "gco id " lines are folded into one count.
TEST_F(SolidConverter, ProgressFileIsCopiedAndSummaryRead)
{
    int solid = brep_solid(nullptr);
    scoped_env xmt("FAKE_SOLIDCONV_XMT", transmit(1));
    scoped_env summary("FAKE_SOLIDCONV_SUMMARY", "failed");
    scoped_env lines("FAKE_SOLIDCONV_GCO_LINES", "500");
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_solid_ug(store_.gco_data, store_.num_ents, solid, &tag));
    std::string p = progress();
    size_t folded = p.find("INFO : ........... 500 GCO Read messages have been suppressed");
    ASSERT_NE(std::string::npos, folded);
    EXPECT_LT(folded, p.find("SOLIDCONV started"));
    EXPECT_EQ(std::string::npos, p.find("Reading gco id"));
    bsolid_summary_node *node = bsolid_summary_list();
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(0, node->success);
    EXPECT_EQ(5, node->ok_faces);
    EXPECT_EQ(1, node->failed_faces);
    print_solid_summary();
    p = progress();
    EXPECT_NE(std::string::npos, p.find(" 1              0                  1\n"));
}

// Kinds 28-30 share one file of the whole store, named to the converter by
// "from" and "to"; it is written again once the store has changed.
TEST_F(SolidConverter, SharedStoreFileServesPrimitives)
{
    std::vector<double> xyz = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<test_facet> facets = {{{{1, 3, 2}}, 1, {0, 0, -1}, 0, 0},
                                      {{{1, 2, 4}}, 1, {0, -1, 0}, 0, 0},
                                      {{{1, 4, 3}}, 1, {-1, 0, 0}, 0, 0},
                                      {{{2, 3, 4}}, 1, {1, 1, 1}, 0, 0}};
    int first = add(FCETSOL, test_fsol(xyz, facets));
    int second = add(FCETSOL, test_fsol(xyz, facets));
    scoped_env xmt("FAKE_SOLIDCONV_XMT", transmit(1));
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_solid_ug(store_.gco_data, store_.num_ents, first, &tag)) << progress();
    std::vector<std::string> a = args();
    std::string gco = a[0];
    EXPECT_NE(a.end(), std::find(a.begin(), a.end(), "from"));
    auto from = std::find(a.begin(), a.end(), "from");
    ASSERT_LT(from + 3, a.end());
    EXPECT_EQ(std::to_string(first), from[1]);
    EXPECT_EQ("to", from[2]);
    EXPECT_EQ(std::to_string(first), from[3]);
    auto written = fs::last_write_time(gco);
    ASSERT_EQ(0, wr_solid_ug(store_.gco_data, store_.num_ents, second, &tag));
    EXPECT_EQ(gco, args()[0]);
    EXPECT_EQ(written, fs::last_write_time(gco));
    add_point(0, 0, 0);
    ASSERT_EQ(0, wr_solid_ug(store_.gco_data, store_.num_ents, second, &tag));
    EXPECT_NE(gco, args()[0]) << "a changed store is filed anew";
    EXPECT_FALSE(fs::exists(gco));
    remove_solid_converter_files();
    EXPECT_TRUE(temp_files().empty());
}

// The user's processor gets the transmit file and its output is imported;
// a split transmit file is taken from its first part.
TEST_F(SolidConverter, UserProcessorAndSplitFiles)
{
    int solid = brep_solid(nullptr);
    fs::path proc = bin_ / "processor";
    {
        std::ofstream out(proc);
        out << "#!/bin/sh\ncp \"$1\" \"$2\"\necho \"$1 $2\" > \"" << (dir_ / "proc.txt").string() << "\"\n";
    }
    fs::permissions(proc, fs::perms::owner_all);
    scoped_env ge("QXC_GE_PROC", proc.string());
    scoped_env xmt("FAKE_SOLIDCONV_XMT", transmit(1));
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_solid_ug(store_.gco_data, store_.num_ents, solid, &tag)) << progress();
    EXPECT_NE(std::string::npos, progress().find("INFO : User processed ParaSolid file will be imported to NX"));
    std::string words = scv_read(dir_ / "proc.txt");
    EXPECT_NE(std::string::npos, words.find(".xmt_txt ")) << words;
    EXPECT_NE(std::string::npos, words.find("_ge.xmt_txt")) << words;
    EXPECT_TRUE(temp_files().empty());
    {
        scoped_env split("FAKE_SOLIDCONV_SPLIT", "1");
        unsetenv("QXC_GE_PROC");
        ASSERT_EQ(0, wr_solid_ug(store_.gco_data, store_.num_ents, solid, &tag)) << progress();
        EXPECT_NE(std::string::npos, progress().find("INFO : ParaSolid split file ("));
        EXPECT_TRUE(temp_files().empty());
    }
}

// The B-rep solids of a model pass go through one converter run: one
// invocation line naming their range, each solid's own lines copied at its
// turn and its own transmit file imported. A converter that dies or hangs
// in the middle costs only the solid it was on, named: it is started again
// for the solids after that one, and the others are imported. No file is
// left either way.
TEST_F(SolidConverter, APlannedBatchRunsOnceAndAStopCostsOnlyTheSolidItWasOn)
{
    struct Case {
        const char *name;
        const char *variable;  // how the converter stops; null: it ends
        const char *value;
        const char *finish;  // solids each run finishes before it stops
        int lost;            // the solid it was on, or -1
        int runs;            // converter runs, one after each stop but the last
        const char *line;    // said once per stop
    };
    const Case cases[] = {
        {"ends", nullptr, nullptr, nullptr, -1, 1, nullptr},
        {"killed", "FAKE_SOLIDCONV_SIGNAL", "KILL", "1", 1, 2, "ERROR : GCO->PS converter was ended by signal 9"},
        {"hangs", "FAKE_SOLIDCONV_HANG", "1", "2", 2, 1,
         "ERROR : GCO->PS converter did not end within 1 seconds and was stopped (converter_time sets the limit)"},
    };
    int first = brep_solid("BLOCK");
    const brep *b = static_cast<const brep *>(store_.gco_data[first].entity);
    add_point(0, 0, 0);
    std::vector<int> solids = {first};
    for (const char *tag : {"BLOCK_B", "BLOCK_C"})
        solids.push_back(add(BREPSOL, create_bsolid(2400, b->complet, b->nshells, b->nfaces, b->faceid), 1, tag));
    std::string ids;
    for (int id : solids)
        ids += std::to_string(id) + " ";
    scoped_env xmt("FAKE_SOLIDCONV_XMT", transmit(1));
    scoped_env listed("FAKE_SOLIDCONV_SOLIDS", ids);
    int saved = converter_time_option;
    converter_time_option = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t earlier = progress().size();
        std::unique_ptr<scoped_env> how, finish;
        if (c.variable) {
            how.reset(new scoped_env(c.variable, c.value));
            finish.reset(new scoped_env("FAKE_SOLIDCONV_FINISH", c.finish));
        }
        clear_bsolid_summary();
        plan_solid_batch(store_.gco_data, store_.num_ents, solids);
        int ok = 0;
        for (size_t k = 0; k < solids.size(); k++) {
            tag_t tag = NULL_TAG;
            int status = wr_solid_ug(store_.gco_data, store_.num_ents, solids[k], &tag);
            EXPECT_EQ(int(k) != c.lost ? 0 : -1, status) << k << "\n" << progress();
            ok += status == 0 && tag != NULL_TAG;
        }
        end_solid_batch();
        const int finished = static_cast<int>(solids.size()) - (c.lost >= 0 ? 1 : 0);
        EXPECT_EQ(finished, ok);
        std::string p = progress().substr(earlier);
        EXPECT_EQ(c.runs, text_count(p, "INFO : Invoking GCO->PS converter with the command :")) << p;
        // The last run's ranges: the solids after the one the converter
        // was on, then the word for a file per solid.
        std::vector<std::string> a = args();
        auto from = std::find(a.begin(), a.end(), "from");
        ASSERT_LT(from + 4, a.end());
        EXPECT_EQ(std::to_string(c.runs > 1 ? solids[static_cast<size_t>(c.lost) + 1] : solids.front()), from[1]);
        EXPECT_EQ(std::to_string(solids.back()), from[3]);
        EXPECT_EQ("solid_files", from[4]);
        EXPECT_EQ(a.end(), std::find(from + 1, a.end(), "from"));
        // Each finished solid: its own lines, then its bodies.
        size_t at = 0;
        for (int k = 0; k < static_cast<int>(solids.size()); k++) {
            if (k == c.lost)
                continue;
            size_t own = p.find("INFO : Solid " + std::to_string(solids[static_cast<size_t>(k)]) + " made", at);
            ASSERT_NE(std::string::npos, own) << p;
            size_t bodies = p.find("INFO : The following bodies have been imported to NX:-", own);
            ASSERT_NE(std::string::npos, bodies) << p;
            at = bodies;
        }
        EXPECT_EQ(finished, text_count(p, "Type SOLID BODY")) << p;
        EXPECT_EQ(std::string::npos, p.find("SOLIDCONV solid ")) << p;
        if (c.line) {
            EXPECT_EQ(c.runs, text_count(p, c.line)) << p;
            EXPECT_EQ(1, text_count(p, ") was not converted: the GCO->PS converter ended before it")) << p;
            EXPECT_NE(
                std::string::npos,
                p.find("ERROR : Solid " + std::to_string(solids[static_cast<size_t>(c.lost)]) + " (" + source_id_label +
                       " " + std::to_string(store_.gco_data[solids[static_cast<size_t>(c.lost)]].he_id) +
                       ") was not converted: the GCO->PS converter ended before it"))
                << p;
        }
        int nodes = 0, successes = 0;
        for (bsolid_summary_node *n = bsolid_summary_list(); n; n = n->next)
            nodes++, successes += n->success;
        EXPECT_EQ(3, nodes);
        EXPECT_EQ(finished, successes);
        EXPECT_TRUE(temp_files().empty());
    }
    converter_time_option = saved;
}

// Facetted, primitive and CSG solids of the pass join the B-rep solids'
// run: one invocation line, whose ranges end at a solid of those kinds the
// plan does not hold, each solid's lines and bodies at its turn. Only the
// B-rep solids have a node in the solid summary; the others' summaries are
// copied as lines, as when each had a run of its own.
TEST_F(SolidConverter, APlannedBatchTakesFacettedSolidsWithTheBrepSolids)
{
    int brep_a = brep_solid("BLOCK");
    const brep *b = static_cast<const brep *>(store_.gco_data[brep_a].entity);
    std::vector<double> xyz = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<test_facet> facets = {{{{1, 3, 2}}, 1, {0, 0, -1}, 0, 0},
                                      {{{1, 2, 4}}, 1, {0, -1, 0}, 0, 0},
                                      {{{1, 4, 3}}, 1, {-1, 0, 0}, 0, 0},
                                      {{{2, 3, 4}}, 1, {1, 1, 1}, 0, 0}};
    int facetted_a = add(FCETSOL, test_fsol(xyz, facets), 1, "FACETS_A");
    int brep_b = add(BREPSOL, create_bsolid(2400, b->complet, b->nshells, b->nfaces, b->faceid), 1, "BLOCK_B");
    int unplanned = add(FCETSOL, test_fsol(xyz, facets));
    int facetted_b = add(FCETSOL, test_fsol(xyz, facets), 1, "FACETS_B");
    std::vector<int> solids = {brep_a, facetted_a, brep_b, facetted_b};
    std::string ids;
    for (int id : solids)
        ids += std::to_string(id) + " ";
    scoped_env xmt("FAKE_SOLIDCONV_XMT", transmit(1));
    scoped_env listed("FAKE_SOLIDCONV_SOLIDS", ids);
    plan_solid_batch(store_.gco_data, store_.num_ents, solids);
    for (int id : solids) {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(0, wr_solid_ug(store_.gco_data, store_.num_ents, id, &tag)) << id << "\n" << progress();
        EXPECT_NE(NULL_TAG, tag) << id;
    }
    end_solid_batch();
    const std::string p = progress();
    EXPECT_EQ(1, text_count(p, "INFO : Invoking GCO->PS converter with the command :")) << p;
    std::vector<std::string> a = args();
    auto from = std::find(a.begin(), a.end(), "from");
    ASSERT_LT(from + 8, a.end());
    const std::vector<std::string> ranges(from, from + 9);
    const std::vector<std::string> want = {"from",       std::to_string(brep_a),     "to", std::to_string(brep_b),
                                           "from",       std::to_string(facetted_b), "to", std::to_string(facetted_b),
                                           "solid_files"};
    EXPECT_EQ(want, ranges) << unplanned;
    size_t at = 0;
    for (int id : solids) {
        size_t own = p.find("INFO : Solid " + std::to_string(id) + " made", at);
        ASSERT_NE(std::string::npos, own) << p;
        size_t bodies = p.find("INFO : The following bodies have been imported to NX:-", own);
        ASSERT_NE(std::string::npos, bodies) << p;
        at = bodies;
    }
    EXPECT_EQ(4, text_count(p, "Type SOLID BODY")) << p;
    EXPECT_EQ(4, text_count(p, " Solid Processing Summary")) << p;
    EXPECT_EQ(std::string::npos, p.find("Solid Summary not obtained")) << p;
    EXPECT_EQ(std::string::npos, p.find("SOLIDCONV solid ")) << p;
    int nodes = 0;
    for (bsolid_summary_node *n = bsolid_summary_list(); n; n = n->next) {
        EXPECT_TRUE(n->gco_id == brep_a || n->gco_id == brep_b) << n->gco_id;
        nodes++;
    }
    EXPECT_EQ(2, nodes);
    EXPECT_TRUE(temp_files().empty());
}

// A whole translation: the solid of a detail that a ditto places at scale 1
// is written into the detail's sub-part, before the top part's own solid,
// and both go through the one converter run planned for the translation.
TEST_F(SolidConverter, ASubPartsSolidJoinsTheTranslationsOneConverterRun)
{
    int member = brep_solid("PLATE_BODY");
    const brep *b = static_cast<const brep *>(store_.gco_data[member].entity);
    store_.gco_data[member].header->usage = 'g';
    int32_t members[1] = {member};
    add(DETAIL, create_detail(2700, 1, members), 1, "PLATE");
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    add(DITTO, create_ditto(2710, store_.num_ents - 1, 1.0, identity));
    int top = add(BREPSOL, create_bsolid(2400, b->complet, b->nshells, b->nfaces, b->faceid), 1, "TOP_BODY");
    scoped_env xmt("FAKE_SOLIDCONV_XMT", transmit(1));
    scoped_env listed("FAKE_SOLIDCONV_SOLIDS", std::to_string(member) + " " + std::to_string(top));
    nx_test_reset();
    ASSERT_EQ(0, put_UG_gco_block(part().c_str(), &store_)) << progress();
    const std::string p = progress();
    EXPECT_EQ(1, text_count(p, "INFO : Invoking GCO->PS converter with the command :")) << p;
    EXPECT_EQ(2, text_count(p, "INFO : The following bodies have been imported to NX:-")) << p;
    const size_t in_sub_part = p.find("Type SOLID BODY : Ident PLATE_BODY");
    const size_t in_top = p.find("Type SOLID BODY : Ident TOP_BODY");
    ASSERT_NE(std::string::npos, in_sub_part) << p;
    ASSERT_NE(std::string::npos, in_top) << p;
    EXPECT_LT(in_sub_part, p.find("INFO : Opening a top level part")) << p;
    EXPECT_LT(p.find("INFO : Opening a top level part"), in_top) << p;
    EXPECT_TRUE(fs::exists(dir_ / "PLATE.prt")) << p;
    EXPECT_TRUE(temp_files().empty());
}

// The solid summary keeps its nodes in call order across a clear, and the
// link back to the store takes for each node the first B-rep entry of its
// he_id, passing over other entries that carry it.
TEST_F(SolidConverter, SummaryNodesKeepTheirOrderAndLinkToTheFirstBrepOfTheirIdentity)
{
    int first = brep_solid(nullptr);
    const brep *b = static_cast<const brep *>(store_.gco_data[first].entity);
    int point = add_point(0, 0, 0);
    int second = add(BREPSOL, create_bsolid(2400, b->complet, b->nshells, b->nfaces, b->faceid));
    int again = add(BREPSOL, create_bsolid(2400, b->complet, b->nshells, b->nfaces, b->faceid));
    store_.gco_data[point].he_id = 7001;
    store_.gco_data[second].he_id = 7001;
    store_.gco_data[again].he_id = 7001;
    for (int round = 0; round < 2; round++) {
        clear_bsolid_summary();
        append_bsolid_summary(store_.gco_data[first].he_id, -1);
        append_bsolid_summary(7001, -1);
        append_bsolid_summary(9999, -1);
        ASSERT_EQ(0, link_ps_lists_to_block(store_.gco_data, store_.num_ents));
        std::vector<std::pair<int, int>> got;
        for (bsolid_summary_node *n = bsolid_summary_list(); n; n = n->next)
            got.emplace_back(n->he_id, n->gco_id);
        const std::vector<std::pair<int, int>> want = {
            {store_.gco_data[first].he_id, first}, {7001, second}, {9999, -1}};
        EXPECT_EQ(want, got) << round;
    }
}

TEST_F(SolidConverter, ExitCodeTexts)
{
    struct {
        int code;
        const char *text;
    } cases[] = {{1, "Write errors"},
                 {17, "SAVMOD - already_saved error"},
                 {529, "SAVMOD - already_saved error"},
                 {970, "SAVMOD - schema_access_error"},
                 {255, "Quillon Processing failure"},
                 {SOLID_CONVERTER_NO_KERNEL, "Modelling kernel cannot be loaded"},
                 {3, "Number of Arguments is not 3"},
                 {99, "Unidentified error"}};
    for (const auto &c : cases)
        EXPECT_STREQ(c.text, solid_converter_exit_text(c.code)) << c.code;
}

}  // namespace
