// put_model_catia over small stores as the NX reader fills them: what the
// entity steps write and count, the colours the colour step gives, the
// title, the view fit, and the ways a model fails to open.
#include "frame/v4write/model_steps.h"

#include "driver_fixture.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/model_file.h"
#include "catia4_write/file/write_state.h"
#include "catia4_write/entities/colour_mapping.h"
#include "frame/log/translator_options.h"
#include "catia4_write/entities/element_id_map.h"
#include "frame/v4write/run_start_part.h"
#include "frame/v4write/run_write_state.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/frame/log_fixture.h"
#include "tests/gco/capture.h"
#include "tests/support/cat/cat_write_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace model_steps_test {

using driver_test::holds;

// A store of the NX reader's kind: entries with full headers.
struct ms_store {
    gco_block block;
    ms_store() { init_gco_block(&block, 5); }
    ~ms_store() { free_gco_block(&block); }
    ms_store(const ms_store &) = delete;
    ms_store &operator=(const ms_store &) = delete;
    int add(int type, void *record, char realm = 'm', int layer = 1)
    {
        int id = add_gco_entry(&block);
        gco_data &e = block.gco_data[id];
        e.he_id = 1000 + id;
        e.header = create_entity_header(HEADER_FIELDS, type, layer, realm, 'y', 'y', 'n');
        e.entity = record;
        return id;
    }
    int point(double x, double y, double z, char realm = 'm') { return add(POINT, create_point(100, x, y, z), realm); }
    int line(double x, double y, double z) { return add(STRING, create_string(302, x, y, z, x + 10.0, y, z, 304)); }
    void tag(int id, const std::string &text) { add_text_attribute(block.gco_data, id, ATTR_TAG, "TAG", text.c_str()); }
    void colour(int id, int kind, int value) { add_colour_attribute(block.gco_data, id, kind, value); }
};

class PutModelCatia : public ::testing::Test {
protected:
    ProgressCapture progress;
    qx_test::scratch_dir dir;
    qx_test::env_guard env;
    int elements = 0, errors = 0, updated = -1;

    void SetUp() override
    {
        env.set("QXC_TEMP_DIR", dir.path.c_str());
        reset_state();
    }
    void TearDown() override
    {
        release_run_cat_write_state();
        reset_state();
    }
    static void reset_state(void)
    {
        set_default_translator_options();
        translator_options.write_status = 0;
        free_catia_tgid_map();
        reset_colour_mapping_catia();
    }
    int put(ms_store &s, const std::string &name, char *title, int kind = CAT_MODEL_TOP)
    {
        elements = errors = 0;
        updated = -1;
        return put_model_catia(dir.file(name).c_str(), title, 10000.0, kind, 1, &s.block, &elements, &errors, &updated);
    }
    // The title record of the written model, as text.
    std::string written_title(const std::string &name)
    {
        char title[CAT_TITLE_SIZE] = "";
        std::string t;
        if (open_cat_model("MODEL   ", title, dir.file(name).c_str(), 1) == 0) {
            cat_title_to_ascii(title, CAT_RECORD_SIZE);
            t.assign(title, strnlen(title, CAT_RECORD_SIZE));
        }
        reset_cat_state();
        return t;
    }
};

// The dispatch over whole models: what is written, passed over and
// counted, and what the run is told.
TEST_F(PutModelCatia, EntitiesWrittenPassedOverAndCounted)
{
    struct dispatch_case {
        const char *what;
        std::function<void(ms_store &)> fill;
        int max_nerr;
        int written;  // elements made
        int counted;  // errors counted
        int write_status;
        std::vector<std::string> lines;  // in the progress file
        std::vector<std::string> absent;
    } cases[] = {
        {"design entries pass silently",
         [](ms_store &s) {
             s.add(DESIGN, nullptr);
             s.add(DESIGN_INSTANCE, nullptr);
             s.tag(s.point(1, 2, 3), "P1");
         },
         50,
         1,
         0,
         0,
         {"ident P1 "},
         {"gco id 0 ", "gco id 1 ", "rror"}},
        {"a drawing-realm point is neither written nor counted",
         [](ms_store &s) {
             s.point(1, 2, 3, 'd');
             s.line(0, 0, 0);
         },
         50,
         1,
         0,
         0,
         {" ident *LN1        ent type string"},
         {"gco id 0 ", "rror"}},
        {"a solid without faces and a face without surface are named and counted, the wireframe written",
         [](ms_store &s) {
             s.point(1, 2, 3);
             s.add(BREPSOL, create_bsolid(0));
             s.line(0, 0, 0);
             s.add(FACE, create_face(0));
         },
         50,
         2,
         2,
         1,
         {"no faces in the solid - gco id 1 not written", "  Face creation - surface write error\n", "ent type point",
          "ent type string"},
         {}},
        // The error that reaches the limit is counted when the next entity
        // is taken, so the entity after it is still tried.
        {"max_nerr 2 ends the walk once two errors are counted",
         [](ms_store &s) {
             for (int i = 0; i < 4; i++)
                 s.add(BREPSOL, create_bsolid(0));
             s.point(1, 2, 3);
         },
         2,
         0,
         3,
         1,
         {"Error Maximum number of errors exceeded\n", "gco id 2 not written"},
         {"gco id 3 not written", "gco id 4 "}},
    };
    for (const dispatch_case &c : cases) {
        reset_state();
        translator_options.max_nerr = c.max_nerr;
        ms_store s;
        c.fill(s);
        std::string before = progress.text();
        char title[81] = "";
        EXPECT_EQ(put(s, "m.model", title), 0) << c.what;
        std::string log = progress.text().substr(before.size());
        EXPECT_EQ(elements, c.written) << c.what << "\n" << log;
        EXPECT_EQ(errors, c.counted) << c.what << "\n" << log;
        EXPECT_EQ(translator_options.write_status, c.write_status) << c.what << "\n" << log;
        for (const std::string &line : c.lines)
            EXPECT_TRUE(holds(log, line)) << c.what << ": " << line << "\n" << log;
        for (const std::string &line : c.absent)
            EXPECT_FALSE(holds(log, line)) << c.what << ": " << line << "\n" << log;
    }
}

// A TAG longer than CATIA's identifiers is cut to 80 characters; an entity
// without one is numbered.
TEST_F(PutModelCatia, IdentifiersFromTagsAndNumbers)
{
    ms_store s;
    s.tag(s.point(1, 2, 3), std::string(85, 'A'));
    s.line(0, 0, 0);
    char title[81] = "";
    ASSERT_EQ(put(s, "ids.model", title), 0);
    std::string log = progress.text();
    EXPECT_TRUE(holds(log, "ident " + std::string(80, 'A') + "    ent type point")) << log;
    EXPECT_FALSE(holds(log, std::string(81, 'A'))) << log;
    EXPECT_TRUE(holds(log, "gco id 1 ")) << log;
    EXPECT_TRUE(holds(log, " ident *LN1        ent type string")) << log;
    EXPECT_EQ(elements, 2);
    EXPECT_EQ(errors, 0);
}

// The colour step turns each COLOUR into a colour of the model's table
// (kind 1), and leaves one that has no CATIA colour as it was.
TEST_F(PutModelCatia, ColoursOfTheModelTable)
{
    struct colour_case {
        const char *what;
        int override_colour;
        int kind, colour;
        int want_kind, want_colour;
        const char *line;  // in the progress file, or null
    } cases[] = {
        {"dark red to the nearest entry", 0, 100, 0x800000, 1, 28, nullptr},
        {"a primary", 0, 9, 0x00FF00, 1, 3, nullptr},
        {"an NX colour number", 0, 5, 2, 1, 3, nullptr},
        {"an NX colour number beyond 15 stays", 0, 5, 16, 5, 16, nullptr},
        {"a colour code", 0, 0, 4, 1, 15, nullptr},
        {"a new colour stored with override_colour", 1, 100, 0x123456, 1, 6, "set col"},
    };
    for (const colour_case &c : cases) {
        reset_state();
        translator_options.override_colour = c.override_colour;
        ms_store s;
        int id = s.point(1, 2, 3);
        s.colour(id, c.kind, c.colour);
        std::string before = progress.text();
        char title[81] = "";
        ASSERT_EQ(put(s, "c.model", title), 0) << c.what;
        int32_t kind = -1, colour = -1;
        ASSERT_EQ(get_colour_attribute(s.block.gco_data, id, &kind, &colour), 0) << c.what;
        EXPECT_EQ(kind, c.want_kind) << c.what;
        EXPECT_EQ(colour, c.want_colour) << c.what;
        if (c.line) {
            EXPECT_TRUE(holds(progress.text().substr(before.size()), c.line)) << c.what;
        }
    }
    int colour = 16;
    EXPECT_EQ(map_colour_catia(run_cat_write_state(), 5, &colour), -1);
    EXPECT_EQ(colour, 1);
    translator_options.default_colours = 1;
    colour = 0xFF0000;
    EXPECT_EQ(map_colour_catia(run_cat_write_state(), 100, &colour), 0);
    EXPECT_EQ(colour, 0);
}

// An empty title becomes the file's base name; a given one is kept as given
// and goes into the model upper-cased.
TEST_F(PutModelCatia, TitleOfTheModel)
{
    ms_store s;
    s.point(1, 2, 3);
    char empty[81] = "";
    ASSERT_EQ(put(s, "bracket.v2.model", empty), 0);
    EXPECT_STREQ(empty, "bracket.v2");
    EXPECT_EQ(written_title("bracket.v2.model").substr(0, 11), "BRACKET.V2 ");

    char given[81] = "Left hinge";
    ASSERT_EQ(put(s, "hinge.model", given), 0);
    EXPECT_STREQ(given, "Left hinge");
    EXPECT_EQ(written_title("hinge.model").substr(0, 11), "LEFT HINGE ");
    EXPECT_EQ(updated, 0);
}

// A model that cannot be opened: -1, the error on screen and in the
// progress file, the run told, no file left.
TEST_F(PutModelCatia, AModelFileThatCannotBeOpened)
{
    ms_store s;
    s.point(1, 2, 3);
    char title[81] = "T";
    testing::internal::CaptureStdout();
    EXPECT_EQ(put(s, "no/such/dir/x.model", title), PUT_MODEL_NOT_OPENED);
    std::string out = testing::internal::GetCapturedStdout();
    std::string log = progress.text();
    EXPECT_TRUE(holds(out, "  Error opening the required CATIA file ")) << out;
    EXPECT_TRUE(holds(log, "Failure to allocate model file ")) << log;
    EXPECT_TRUE(holds(log, "Check file and directory access permissions\n")) << log;
    EXPECT_EQ(translator_options.write_status, 1);
    EXPECT_EQ(elements, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
}

// A detail submodel never makes drafts and gives draft_mode back; a top
// model without a drawing clears it; a top model with one makes its draft
// and runs the drafting pass over it.
TEST_F(PutModelCatia, DraftsOfDetailAndTopModels)
{
    ms_store s;
    s.point(1, 2, 3);
    char title[81] = "";
    translator_options.draft_mode = 2;
    ASSERT_EQ(put(s, "d.model", title, CAT_MODEL_DETAIL), 0);
    EXPECT_EQ(translator_options.draft_mode, 2);
    ASSERT_EQ(put(s, "t.model", title, CAT_MODEL_TOP), 0);
    EXPECT_EQ(translator_options.draft_mode, 0);
    EXPECT_FALSE(holds(progress.text(), "wr_drafting_catia"));
    EXPECT_EQ(translator_options.write_status, 0);

    int sheet = s.add(DRAWING, create_drawing(-1));
    translator_options.draft_mode = 2;
    ASSERT_EQ(put(s, "drawn.model", title, CAT_MODEL_TOP), 0);
    EXPECT_EQ(translator_options.draft_mode, 2);
    EXPECT_TRUE(holds(progress.text(), "Drawing id " + std::to_string(sheet))) << progress.text();
    EXPECT_FALSE(holds(progress.text(), "not built yet")) << progress.text();
    EXPECT_EQ(translator_options.write_status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("drawn.model")));
}

// The default view: an empty store sees -1000 to 1000; a small part near
// the origin is fitted from the origin; a far one by its own box.
TEST_F(PutModelCatia, ViewFitOfTheModel)
{
    struct fit_case {
        const char *what;
        std::vector<double> points;  // x y z each
        double box[6];
        double scale;
    } cases[] = {
        {"empty", {}, {-1000, -1000, -1000, 1000, 1000, 1000}, 250.0 / 4000.0},
        {"near the origin", {5, 6, 7, 10, 20, 30}, {0, 0, 0, 10, 20, 30}, 250.0 / 45.0},
        {"far away", {5000, 0, 0, 5100, 10, 0}, {5000, 0, 0, 5100, 10, 0}, 250.0 / (0.866 * 110.0)},
    };
    cat_write_state *ws = run_cat_write_state();
    ASSERT_NE(ws, nullptr);
    for (const fit_case &c : cases) {
        ms_store s;
        for (size_t i = 0; i + 2 < c.points.size(); i += 3)
            s.point(c.points[i], c.points[i + 1], c.points[i + 2]);
        double box[6];
        calc_view_fit_catia(ws, s.block.gco_data, s.block.num_ents, box);
        for (int k = 0; k < 6; k++)
            EXPECT_DOUBLE_EQ(box[k], c.box[k]) << c.what << " " << k;
        EXPECT_NEAR(ws->view_scale, c.scale, 1e-12) << c.what;
        EXPECT_DOUBLE_EQ(ws->view_centre[0], 0.5 * (c.box[0] + c.box[3])) << c.what;
    }
}

// The run's start part is read again for each model in the form the model
// is written in: an AIX start part serves an AIX model, and is refused (and
// closed) for a model that the mvs option makes MVS after the command line
// opened it.
TEST_F(PutModelCatia, StartPartReopenedInTheFormOfEachModel)
{
    cwf_model start;
    start.path = dir.file("start_mm.model");
    start.title = "START";
    ASSERT_TRUE(cwf_write_model(start).ok());
    ASSERT_EQ(open_start_part(start.path.c_str()), 0);
    translator_options.start_part_file = start.path;
    ms_store s;
    s.point(1, 2, 3);
    char title[81] = "";
    ASSERT_EQ(put(s, "aix.model", title), 0);
    EXPECT_NE(run_start_part(), nullptr);
    EXPECT_FALSE(holds(progress.text(), "STARTPART")) << progress.text();

    translator_options.mvs = 1;
    testing::internal::CaptureStdout();
    ASSERT_EQ(put(s, "mvs.model", title), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(holds(out, "Error STARTPART not valid format")) << out;
    EXPECT_EQ(run_start_part(), nullptr);
    EXPECT_EQ(elements, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.file("mvs.model")));
    close_start_part();
}

}  // namespace model_steps_test
