// The in-process read of the loaded part: the dump the write leg reads, the
// undo mark around the read, the ids the linked-PMI pass hides, and the
// outcome of a part that gives nothing.
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "plugin/launch/launch.h"
#include "plugin/launch/loaded_part.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_core/nx_ui_test.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/platform/nx_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class LoadedPartRead : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        set_default_translator_options();
        reset_run_log_state();
        // The read runs inside NX: the session stays up after it.
        translator_options.internal = 1;
        g_route.kbn_upload_mode = 0;
        progress = path("run.log");
        set_progress_file_name(progress.c_str());
        ASSERT_EQ(0, open_progress_file());
    }
    void TearDown() override
    {
        if (g_run_log.progress_file) {
            fclose(g_run_log.progress_file);
            g_run_log.progress_file = nullptr;
        }
        set_default_translator_options();
        NxPartTest::TearDown();
    }
    // A saved part that stays loaded, as the user's session holds it.
    std::string part_with_lines(int lines)
    {
        std::string file = path("bracket.prt");
        tag_t part = NULL_TAG;
        EXPECT_EQ(0, UF_PART_new(file.c_str(), UF_PART_METRIC, &part));
        for (int i = 0; i < lines; i++) {
            UF_CURVE_line_t l = {{0, 10.0 * i, 0}, {50, 10.0 * i, 0}};
            tag_t line = NULL_TAG;
            EXPECT_EQ(0, UF_CURVE_create_line(&l, &line));
        }
        EXPECT_EQ(0, UF_PART_save());
        return file;
    }
    std::string finished_progress()
    {
        fflush(g_run_log.progress_file);
        return read_file(progress);
    }
    std::string progress;
};

TEST_F(LoadedPartRead, TheDumpHoldsThePartAndNoUndoMarkIsLeft)
{
    const std::string part = part_with_lines(3);
    for (int ascii : {0, 1}) {
        SCOPED_TRACE(ascii);
        translator_options.ascii = ascii;
        translator_options.read_status = 0;
        const std::string dump = path("out.model.gco");
        remove(dump.c_str());
        int marks = nx_open::undo_mark_count();
        EXPECT_EQ(0, ug_gco_with_undo(part.c_str(), dump.c_str(), "27.1.001"));
        EXPECT_EQ(marks, nx_open::undo_mark_count());
        EXPECT_EQ(0, translator_options.read_status);
        gco_block back;
        init_gco_block(&back, 5);
        ASSERT_EQ(0, get_gco_file(dump.c_str(), &back));
        int lines = 0;
        for (int i = 0; i < back.num_ents; i++)
            if (back.gco_data[i].header && back.gco_data[i].header->entity_type == STRING)
                lines++;
        EXPECT_EQ(3, lines);
        free_gco_block(&back);
        // The text form holds no NUL byte; the binary form pads with them.
        std::string bytes = read_file(dump);
        EXPECT_EQ(ascii == 1, bytes.find('\0') == std::string::npos);
    }
    std::string log = finished_progress();
    EXPECT_NE(std::string::npos, log.find("List of gco entities")) << log;
}

TEST_F(LoadedPartRead, QuietWritesNoEntityList)
{
    const std::string part = part_with_lines(1);
    translator_options.quiet = 1;
    const std::string dump = path("out.model.gco");
    ug_gco_with_undo(part.c_str(), dump.c_str(), "27.1.001");
    EXPECT_TRUE(std::filesystem::exists(dump));
    std::string log = finished_progress();
    EXPECT_EQ(std::string::npos, log.find("List of gco entities")) << log;
}

TEST_F(LoadedPartRead, APartThatGivesNothingWritesNoDump)
{
    const std::string dump = path("out.model.gco");
    const std::string cases[] = {part_with_lines(0), path("no such part.prt")};
    for (const std::string &part : cases) {
        translator_options.read_status = 0;
        ug_gco_with_undo(part.c_str(), dump.c_str(), "27.1.001");
        EXPECT_EQ(-997, translator_options.read_status) << part;
        EXPECT_FALSE(std::filesystem::exists(dump)) << part;
        EXPECT_EQ(0, nx_open::undo_mark_count()) << part;
    }
}

// A command string that names no target system stops before any file of
// the exchange is made.
TEST_F(LoadedPartRead, ACommandWithoutATargetMakesNoFile)
{
    int before = nx_test_dialog_count();
    EXPECT_EQ(-1, export_loaded_part("VO2406", 5, 1, path("p.prt").c_str(), NULL_TAG, ".model"));
    ASSERT_EQ(before + 1, nx_test_dialog_count());
    EXPECT_STREQ("Error \"Translation Error\": Error: no output CAD system |       Contact Quillon",
                 nx_test_dialog_line(before));
    int files = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        files += e.path().filename() != "run.log";
    EXPECT_EQ(0, files);
}

// The package of a dump: a dump that cannot be copied into the package's
// files folder makes no package, and the upload says it failed.
TEST_F(LoadedPartRead, ADumpThatCannotBeCopiedMakesNoPackage)
{
    const char *old = getenv("QXC_TEMP_DIR");
    std::string kept = old ? old : "";
    setenv("QXC_TEMP_DIR", dir.c_str(), 1);
    unsetenv("QX_KBN_SCRATCH_DIR");
    std::filesystem::create_directories(dir / "Quillon_KBN");
    EXPECT_EQ(-1, upload_gco_kbn(path("Quillon_KBN/missing.zym").c_str()));
    EXPECT_FALSE(std::filesystem::exists(path("Quillon_KBN/package/missing_zym.kbn")));
    if (old)
        setenv("QXC_TEMP_DIR", kept.c_str(), 1);
    else
        unsetenv("QXC_TEMP_DIR");
}

// Linked PMI: only the rendered dimensions keep their ids through the
// pass, and only the ids the hide negated come back.
TEST(LinkedPmiIds, OnlyTheHiddenIdsComeBack)
{
    gco_block store;
    init_gco_block(&store, 5);
    ASSERT_EQ(0, expand_gco_block(&store, 4));
    entity_header headers[4] = {};
    dimension2 dims[4] = {};
    const struct {
        int type, sub_type, id;
        int during;     // the id while the pass runs
        int pass_sets;  // what the pass writes (0: nothing)
        int after;
    } rows[] = {
        {DIMENSION2, 5, 40, -40, 0, 40},
        {DIMENSION2, 99, 41, 41, 0, 41},
        {DIMENSION2, 5, 42, -42, -1, -1},  // invalidated by the pass
        {STRING, 0, 43, 43, 0, 43},
    };
    for (int i = 0; i < 4; i++) {
        headers[i].entity_type = (uint8_t)rows[i].type;
        dims[i].type = 37;
        dims[i].sub_type = rows[i].sub_type;
        store.gco_data[i] = gco_data{rows[i].id, -1, &headers[i], nullptr, nullptr, &dims[i]};
    }
    store.num_ents = 4;
    std::vector<hidden_dim2> hidden = hide_unlinked_dim2_ids(&store);
    EXPECT_EQ(2u, hidden.size());
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(rows[i].during, store.gco_data[i].he_id) << i;
        if (rows[i].pass_sets)
            store.gco_data[i].he_id = rows[i].pass_sets;
    }
    restore_unlinked_dim2_ids(&store, hidden);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(rows[i].after, store.gco_data[i].he_id) << i;
    for (int i = 0; i < 4; i++)
        store.gco_data[i] = gco_data{-1, -1, nullptr, nullptr, nullptr, nullptr};
    store.num_ents = 0;
    free_gco_block(&store);
}

}  // namespace
