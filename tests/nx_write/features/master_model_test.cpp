// The master-model stage on the example master with drawings D1 and D2,
// opened as the writer opens its output part (from a master seed, under a
// temporary name): each drawing moves into a drawing part of its own made
// from the drawing seed, holding the master as a component; the parts reach
// their final names only when the master is committed.
#include "nx_write/features/master_model.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/features/drawing_updates.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_write/progress_capture.h"
#include "tests/support/nx/nx_drawings_example.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char *const STAGE_VARIABLES[] = {
    "QX_MASTER_MODEL",        "QX_ALL_DWGS_IN_1PART", "QXL_NO_EXPORT",       "QXL_ALWAYS_DEL_MASTER_DWGS",
    "QXL_NO_DEL_MASTER_DWGS", "QX_DWG_PREFIX",        "QX_MASTER_SEED_PART", "QX_DRAWING_SEED_PART",
    "QX_DEF_MODEL_VIEW",      "QX_UNGROUP_OBJS"};

// What a drawing part (or the master) holds, read back from its file.
struct part_contents {
    std::vector<std::string> drawings;                      // names, in order
    std::map<std::string, std::vector<std::string>> views;  // member views by drawing
    int notes = 0;
    std::vector<std::string> components;  // "instance -> file"
    std::set<std::string> group_names;
    std::vector<std::string> lines;  // named lines
};

std::string name_of(tag_t t)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(t, name);
    return name;
}

class MasterModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        set_default_translator_options();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
        g_run_log.progress_info_enabled = 1;
        g_run_log.progress_warnings_enabled = 1;
        g_run_log.progress_errors_enabled = 1;
        for (const char *v : STAGE_VARIABLES)
            unsetenv(v);
        dir_ = fs::temp_directory_path() / ("qx_master_model_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        nx_test_reset();
        // The example becomes the seed of the master, as a model written by
        // the translator would be: drawings D1 (FRONT, a note, a group of the
        // note and a sheet line) and D2 (TOP, a note).
        ASSERT_EQ(0, nxb_build_drawings_example((dir_ / "example.prt").string().c_str(), nullptr));
        nx_test_reset();
        setenv("QX_MASTER_SEED_PART", (dir_ / "example.prt").c_str(), 1);
        setenv("QX_DRAWING_SEED_PART", (dir_ / NXB_DRAWING_SEED).c_str(), 1);
    }
    void TearDown() override
    {
        if (UF_is_initialized() == 1) {
            UF_PART_close_all();
            discard_ug_output_part();
            UF_terminate();
        }
        nx_test_reset();
        for (const char *v : STAGE_VARIABLES)
            unsetenv(v);
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        set_default_translator_options();
        fs::remove_all(dir_);
    }
    // The master open for writing under its temporary name, as the writer
    // leaves it before its finishing steps.
    tag_t open_master()
    {
        EXPECT_EQ(0, UF_initialize());
        tag_t master = NULL_TAG;
        EXPECT_EQ(0, open_ug_output_part((dir_ / "m").c_str(), 1, 1, 0, &master));
        return master;
    }
    // Every part closed and committed onto its final name, as at the end of
    // a run.
    void commit()
    {
        ASSERT_EQ(0, UF_PART_close_all());
        ASSERT_EQ(0, commit_ug_output_part());
    }
    part_contents read_part(const std::string &file)
    {
        part_contents c;
        tag_t part = NULL_TAG;
        UF_PART_load_status_t ls = {};
        EXPECT_EQ(0, UF_PART_open((dir_ / file).c_str(), &part, &ls)) << file;
        UF_PART_free_load_status(&ls);
        for (tag_t d = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &d) == 0 && d != NULL_TAG;) {
            c.drawings.push_back(name_of(d));
            int n = 0;
            tag_t *views = nullptr;
            EXPECT_EQ(0, UF_DRAW_ask_views(d, &n, &views));
            // A member view is named "<view>@<k>".
            for (int i = 0; i < n; i++)
                c.views[name_of(d)].push_back(name_of(views[i]).substr(0, name_of(views[i]).find('@')));
            UF_free(views);
        }
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t != NULL_TAG;)
            c.notes++;
        for (tag_t l = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_line_type, &l) == 0 && l != NULL_TAG;)
            if (!name_of(l).empty())
                c.lines.push_back(name_of(l));
        for (tag_t g = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_group_type, &g) == 0 && g != NULL_TAG;)
            c.group_names.insert(name_of(g));
        for (tag_t in = UF_ASSEM_cycle_inst_of_part(part, NULL_TAG); in != NULL_TAG;
             in = UF_ASSEM_cycle_inst_of_part(part, in)) {
            char file_name[MAX_FSPEC_BUFSIZE] = "", refset[MAX_ENTITY_NAME_SIZE + 1] = "",
                 instance[MAX_ENTITY_NAME_SIZE + 1] = "";
            double origin[3], matrix[9], transform[4][4];
            EXPECT_EQ(0, UF_ASSEM_ask_component_data(in, file_name, refset, instance, origin, matrix, transform));
            c.components.push_back(std::string(instance) + " -> " + fs::path(file_name).filename().string());
        }
        EXPECT_EQ(0, UF_PART_close(part, 0, 1));
        return c;
    }
    std::vector<std::string> files()
    {
        std::vector<std::string> out;
        for (const auto &e : fs::directory_iterator(dir_))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string log() { return captured_progress(progress_); }
    FILE *progress_ = nullptr;
    fs::path dir_;
};

const std::vector<std::string> kExampleFiles = {"drawing_seed.prt", "example.prt", "frame.prt"};

std::vector<std::string> with(std::vector<std::string> base, const std::vector<std::string> &more)
{
    base.insert(base.end(), more.begin(), more.end());
    std::sort(base.begin(), base.end());
    return base;
}

TEST_F(MasterModel, EachDrawingMovesIntoAPartOfItsOwnHoldingTheMaster)
{
    tag_t master = open_master();
    // A line drawn in D1's member view (view-dependent there) goes with it.
    int n = 0;
    tag_t *drawings = nullptr;
    ASSERT_EQ(0, UF_DRAW_ask_drawings(&n, &drawings));
    ASSERT_EQ(2, n);
    tag_t *views = nullptr;
    ASSERT_EQ(0, UF_DRAW_ask_views(drawings[0], &n, &views));
    ASSERT_EQ(1, n);
    const std::string front = name_of(views[0]);
    UF_free(views);
    UF_free(drawings);
    UF_CURVE_line_t in_view = {{0, 0, 0}, {0, 25, 0}};  // mm
    tag_t drawn = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&in_view, &drawn));
    ASSERT_EQ(0, UF_OBJ_set_name(drawn, "IN_FRONT"));
    ASSERT_EQ(0, uc6402(front.c_str(), drawn));
    ASSERT_EQ(0, UF_PART_save());
    int count = -1;
    EXPECT_EQ(0, process_master_model(&count)) << log();
    EXPECT_EQ(2, count);
    EXPECT_EQ(master, UF_PART_ask_display_part());
    // The master shows its model view in modelling display.
    int state = 0;
    EXPECT_EQ(0, UF_DRAW_ask_display_state(&state));
    EXPECT_EQ(1, state);
    char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
    EXPECT_EQ(0, uc6466(layout, work));
    EXPECT_STREQ("ISO_LAYOUT", layout);
    // Nothing reaches a final name before the master does.
    for (const std::string &f : files())
        EXPECT_TRUE(f != "m_dr01.prt" && f != "m_dr02.prt" && f != "m.prt") << f;
    commit();
    EXPECT_EQ(with(kExampleFiles, {"m.prt", "m_dr01.prt", "m_dr02.prt"}), files()) << "no temporary file is left";

    part_contents m = read_part("m.prt");
    EXPECT_TRUE(m.drawings.empty()) << "the master keeps no drawing";
    EXPECT_EQ(0, m.notes) << "the drawings' notes went with them";
    EXPECT_EQ(0, std::count(m.lines.begin(), m.lines.end(), "IN_FRONT")) << "nor is it left in the master";
    part_contents d1 = read_part("m_dr01.prt");
    EXPECT_EQ(std::vector<std::string>{"SHT1"}, d1.drawings) << "the seed's sheet gave way to D1, renamed";
    EXPECT_EQ(std::vector<std::string>{"FRONT"}, d1.views["SHT1"]);
    EXPECT_EQ(std::vector<std::string>{"m -> m.prt"}, d1.components);
    EXPECT_EQ(1, d1.notes);
    EXPECT_EQ(std::vector<std::string>{"IN_FRONT"}, d1.lines) << "the member view's own line came along";
    EXPECT_EQ(std::set<std::string>{"TITLE_BLOCK"}, d1.group_names) << "the group came back with its members";
    part_contents d2 = read_part("m_dr02.prt");
    EXPECT_EQ(std::vector<std::string>{"SHT1"}, d2.drawings);
    EXPECT_EQ(std::vector<std::string>{"TOP"}, d2.views["SHT1"]);
    EXPECT_EQ(std::vector<std::string>{"m -> m.prt"}, d2.components);
    EXPECT_EQ(1, d2.notes);
    EXPECT_TRUE(d2.group_names.empty()) << "D1's group has no member on D2";
    EXPECT_NE(std::string::npos, log().find("<INFO> - Dwg ('D1') => part name = "));
}

TEST_F(MasterModel, AllDrawingsInOnePart)
{
    setenv("QX_ALL_DWGS_IN_1PART", "1", 1);
    open_master();
    int count = -1;
    EXPECT_EQ(0, process_master_model_1part(&count)) << log();
    EXPECT_EQ(2, count);
    commit();
    EXPECT_EQ(with(kExampleFiles, {"m.prt", "m_dr.prt"}), files());
    part_contents one = read_part("m_dr.prt");
    EXPECT_EQ((std::vector<std::string>{"SHT1", "D1", "D2"}), one.drawings)
        << "the seed's sheet stays in one-part mode";
    EXPECT_EQ(std::vector<std::string>{"FRONT"}, one.views["D1"]);
    EXPECT_EQ(std::vector<std::string>{"TOP"}, one.views["D2"]);
    EXPECT_EQ(2, one.notes);
    EXPECT_EQ(std::vector<std::string>{"m -> m.prt"}, one.components);
    EXPECT_TRUE(read_part("m.prt").drawings.empty());
}

TEST_F(MasterModel, WithoutExportTheDrawingPartsHoldSeedAndComponentAndTheMasterKeepsItsDrawings)
{
    setenv("QXL_NO_EXPORT", "1", 1);
    setenv("QXL_ALWAYS_DEL_MASTER_DWGS", "1", 1);
    open_master();
    int count = -1;
    EXPECT_EQ(0, process_master_model(&count)) << log();
    commit();
    for (const char *file : {"m_dr01.prt", "m_dr02.prt"}) {
        part_contents d = read_part(file);
        EXPECT_EQ(std::vector<std::string>{"SHT1"}, d.drawings) << file;
        EXPECT_TRUE(d.views["SHT1"].empty()) << file;
        EXPECT_EQ(0, d.notes) << file;
        EXPECT_EQ(std::vector<std::string>{"m -> m.prt"}, d.components) << file;
    }
    EXPECT_EQ((std::vector<std::string>{"D1", "D2"}), read_part("m.prt").drawings)
        << "a drawing that was not exported is never deleted";
}

// A failed export leaves the drawing in the master whatever
// QXL_ALWAYS_DEL_MASTER_DWGS says; in one-part mode the next drawing still
// goes through and leaves the master.
TEST_F(MasterModel, ADrawingWhoseExportFailedStaysInTheMaster)
{
    struct row {
        bool one_part;
        bool always;
        std::vector<std::string> kept;
    };
    const row rows[] = {
        {false, false, {"D1", "D2"}},
        {false, true, {"D1", "D2"}},
        {true, false, {"D1", "D2"}},
        {true, true, {"D1"}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::string(r.one_part ? "one part" : "per drawing") + (r.always ? ", always delete" : ""));
        if (r.always)
            setenv("QXL_ALWAYS_DEL_MASTER_DWGS", "1", 1);
        else
            unsetenv("QXL_ALWAYS_DEL_MASTER_DWGS");
        open_master();
        nx_test_fail_next("UF_PART_export_with_options", 1);
        int count = -1;
        int result = r.one_part ? process_master_model_1part(&count) : process_master_model(&count);
        if (r.one_part)
            EXPECT_EQ(0, result) << log();
        else
            EXPECT_NE(0, result) << "the turn stopped";
        commit();
        EXPECT_EQ(r.kept, read_part("m.prt").drawings);
        ASSERT_EQ(0, UF_PART_close_all());
        UF_terminate();
        nx_test_reset();
        for (const std::string &f : files())
            if (f.compare(0, 2, "m.") == 0 || f.compare(0, 2, "m_") == 0)
                fs::remove(dir_ / f);
    }
    EXPECT_NE(std::string::npos, log().find("drawings NOT deleted from main part"));
}

TEST_F(MasterModel, AnExistingDrawingPartIsReplacedOnlyWhenTheMasterIsCommitted)
{
    {
        std::ofstream(dir_ / "m_dr01.prt") << "earlier drawing part\n";
    }
    open_master();
    int count = -1;
    EXPECT_EQ(0, process_master_model(&count)) << log();
    ASSERT_EQ(0, UF_PART_close_all());
    std::string before;
    {
        std::ifstream in(dir_ / "m_dr01.prt");
        std::getline(in, before);
    }
    EXPECT_EQ("earlier drawing part", before) << "untouched until the commit";
    // A run that fails before its commit leaves the earlier file whole and
    // no drawing part beside a master that is not there.
    discard_ug_output_part();
    EXPECT_EQ(with(kExampleFiles, {"m_dr01.prt"}), files());
    {
        std::ifstream in(dir_ / "m_dr01.prt");
        std::getline(in, before);
    }
    EXPECT_EQ("earlier drawing part", before);
}

TEST_F(MasterModel, AMasterWithoutDrawingsMakesNoDrawingPart)
{
    tag_t master = open_master();
    int n = 0;
    tag_t *drawings = nullptr;
    ASSERT_EQ(0, UF_DRAW_ask_drawings(&n, &drawings));
    ASSERT_EQ(2, n);
    for (int i = 0; i < n; i++)
        ASSERT_EQ(0, UF_OBJ_delete_object(drawings[i]));
    UF_free(drawings);
    ASSERT_EQ(0, UF_PART_save());
    int count = -1;
    EXPECT_EQ(0, process_master_model(&count)) << log();
    EXPECT_EQ(0, count);
    EXPECT_EQ(master, UF_PART_ask_display_part());
    commit();
    EXPECT_EQ(with(kExampleFiles, {"m.prt"}), files());
}

// More drawings than the run has places for temporary files at once:
// each drawing part frees its place once it is closed.
TEST_F(MasterModel, ManyDrawingsEachGetTheirPart)
{
    const int extra = 40;  // beside D1 and D2
    open_master();
    UF_DRAW_info_t a4{};
    a4.size[0] = 297, a4.size[1] = 210;  // mm
    a4.drawing_scale = 1, a4.drawing_units = 1, a4.projection_angle = 2;
    for (int i = 0; i < extra; i++) {
        tag_t d = NULL_TAG, note = NULL_TAG;
        ASSERT_EQ(0, UF_DRAW_create_drawing(("D" + std::to_string(i + 3)).c_str(), &a4, &d));
        std::string text = "SHEET " + std::to_string(i + 3);
        char *lines[1] = {&text[0]};
        double origin[3] = {20, 20, 0};  // mm on the sheet
        ASSERT_EQ(0, UF_DRF_create_note(1, lines, origin, 0, &note));
    }
    ASSERT_EQ(0, UF_PART_save());
    int count = -1;
    EXPECT_EQ(0, process_master_model(&count)) << log();
    EXPECT_EQ(extra + 2, count);
    commit();
    std::vector<std::string> want = {"m.prt"};
    for (int i = 1; i <= extra + 2; i++)
        want.push_back("m_dr" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".prt");
    EXPECT_EQ(with(kExampleFiles, want), files());
    EXPECT_TRUE(read_part("m.prt").drawings.empty());
    EXPECT_EQ(1, read_part("m_dr42.prt").notes);
}

// The writer's finishing step takes the master-model branch when
// QX_MASTER_MODEL is set, one part with QX_ALL_DWGS_IN_1PART.
TEST_F(MasterModel, TheFinishingStepTakesTheStage)
{
    setenv("QX_MASTER_MODEL", "", 1);
    tag_t master = open_master();
    EXPECT_EQ(0, process_drawing_parts_ug(nullptr, master));
    commit();
    EXPECT_EQ(with(kExampleFiles, {"m.prt", "m_dr01.prt", "m_dr02.prt"}), files());
}

}  // namespace
