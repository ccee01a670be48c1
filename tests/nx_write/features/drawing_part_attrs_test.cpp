// Part attributes of drawing parts: AUTOANN notes of a drawing made part
// attributes of the master (single and multi-line notes, sheet numbers,
// titles the map does not list, refused assignments), the equipment id
// attributes, their repetition on the drawing part, and the sheet "SHT1".
#include "nx_write/features/drawing_part_attrs.h"

#include "frame/log/run_log.h"
#include "nx_write/core/attribute_maps.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_write/progress_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks how drawing notes and an equipment id become part attributes, and how a drawing gets the
// name SHT1. Each test starts with a new master part holding one drawing, D1, and with a small
// title map put in place of the writer's global one. Notes made by autoann_note go through the
// conversion, and the attributes are then read back from the part and compared with the list
// handed out. TearDown puts the global map, the debug flag and the log pointer back, since they
// outlive a single test.
class DrawingPartAttrs : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
        g_run_log.progress_debug_enabled = 1;
        g_run_log.progress_warnings_enabled = 1;
        nx_writer.debug = 1;
        // A value inherited from the shell could change the results, so the variable is removed
        // before each test and again afterwards.
        unsetenv("QX_NO_CHOP_ATTR_LEN");
        dir_ = fs::temp_directory_path() / ("qx_dwg_attrs_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new((dir_ / "m.prt").string().c_str(), 1, &master_));
        UF_DRAW_info_t a3{};
        a3.size[0] = 420, a3.size[1] = 297;
        a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 2;
        ASSERT_EQ(0, UF_DRAW_create_drawing("D1", &a3, &drawing_));
        // The AUTOANN map: each title fed by a source of its own, 20
        // characters at most.
        saved_ = writer_attrs.autoann_attr_map;
        // A reference, so the entries below go straight into the writer's global map. The old map
        // has been saved just before.
        attr_map_table &m = writer_attrs.autoann_attr_map;
        m = attr_map_table{};
        for (const char *t : {"ZV_CDF_DOC_NUMBER", "ZV_CDF_DESG_NLNG", "ZV_CDF_DESG_SCND", "ZV_CDF_DESG_ILNG", "TITLE1",
                              "TITLE2", "ZV_CDF_SHEET_NO", "ZV_CDF_DR_NAME", "REMARK"}) {
            // The four vectors run in parallel, one index being one entry, so each pass must push
            // to all of them. For TITLE1 that gives source SRC_TITLE1, target TITLE1, length 20
            // and no date.
            m.from.push_back(std::string("SRC_") + t);
            m.to.push_back(t);
            m.max_len.push_back(20);
            m.is_date.push_back(0);
        }
    }
    void TearDown() override
    {
        writer_attrs.autoann_attr_map = saved_;
        nx_test_reset();
        nx_writer.debug = 0;
        unsetenv("QX_NO_CHOP_ATTR_LEN");
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        fs::remove_all(dir_);
    }
    // A note of the lines on D1 with AUTOANN = title.
    tag_t autoann_note(const char *title, std::vector<std::string> lines)
    {
        // The pointers refer to the strings of the by-value parameter, which live until the
        // function returns and so outlast the note's creation.
        std::vector<char *> text;
        for (std::string &l : lines)
            text.push_back(&l[0]);
        double at[3] = {20, 20, 0};  // mm
        tag_t note = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_note((int)text.size(), text.data(), at, 0, &note));
        UF_ATTR_value_t v{};
        v.type = UF_ATTR_string;
        v.value.string = const_cast<char *>(title);
        EXPECT_EQ(0, UF_ATTR_assign(note, "AUTOANN", v));
        return note;
    }
    // Returns a marker text for a missing attribute, so that it differs from one with an empty
    // value.
    std::string attribute(tag_t object, const char *title)
    {
        UF_ATTR_value_t v{};
        if (UF_ATTR_read_value(object, title, UF_ATTR_string, &v) != 0 || v.type != UF_ATTR_string)
            return "<none>";
        std::string s = v.value.string;
        // NX allocates the string; it is copied first and then released.
        UF_free(v.value.string);
        return s;
    }
    bool alive(tag_t t) { return UF_OBJ_ask_status(t) == UF_OBJ_ALIVE; }
    FILE *progress_ = nullptr;
    fs::path dir_;
    tag_t master_ = NULL_TAG, drawing_ = NULL_TAG;
    attr_map_table saved_;
};

}  // namespace

TEST_F(DrawingPartAttrs, AutoannNotesBecomeMasterAttributes)
{
    // Forty characters, twice the limit of 20 in the map. ZV_OWN is not in the map, so the value
    // is expected uncut.
    const std::string long_remark = "A REMARK OF FORTY CHARACTERS, TOO LONG!!";
    struct Case {
        const char *what, *title;
        std::vector<std::string> lines;
        std::vector<attr_entry> want;  // on the master and in the list
    } cases[] = {
        {"one line", "ZV_CDF_DOC_NUMBER", {"A-123"}, {{"ZV_CDF_DOC_NUMBER", "A-123"}}},
        {"three designation lines",
         "ZV_CDF_DESG_NLNG",
         {"SHAFT", "WELLE", "ARBRE"},
         {{"ZV_CDF_DESG_NLNG", "SHAFT"}, {"ZV_CDF_DESG_SCND", "WELLE"}, {"ZV_CDF_DESG_ILNG", "ARBRE"}}},
        {"numbered titles", "TITLE1", {"GEAR", "HOUSING"}, {{"TITLE1", "GEAR"}, {"TITLE2", "HOUSING"}}},
        {"joined lines", "REMARK", {"SEE", "NOTE"}, {{"REMARK", "SEE"}, {"REMARK", "SEE,NOTE"}}},
        {"drawing titles take their first line", "ZV_CDF_DR_NAME", {"JS", "XX"}, {{"ZV_CDF_DR_NAME", "JS"}}},
        {"sheet number", "ZV_CDF_SHEET_NO", {"Sheet 3 of 4"}, {{"ZV_CDF_SHEET_NO", "3 of 4"}}},
        {"a title the map does not list keeps its whole value", "ZV_OWN", {long_remark}, {{"ZV_OWN", long_remark}}},
    };
    // All cases share one master, so attributes of earlier cases remain on it. The note, the
    // object list and the attribute list are new each time.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tag_t note = autoann_note(c.title, c.lines);
        tag_t other = NULL_TAG;
        double at[3] = {5, 5, 0};
        std::string plain_text = "PLAIN";
        char *plain[1] = {&plain_text[0]};
        // A note without AUTOANN goes first in the list. It must still be there at the end, while
        // the converted note is removed from the list and deleted.
        ASSERT_EQ(0, UF_DRF_create_note(1, plain, at, 0, &other));
        std::vector<tag_t> objects = {other, note};
        std::vector<attr_entry> list;
        EXPECT_EQ(0, check_for_autoann_ent_props(master_, &objects, &list));
        EXPECT_EQ(c.want, list);
        for (const attr_entry &e : c.want) {
            // REMARK is in the list twice, first as SEE and then as SEE,NOTE, but a part holds one
            // value per title. The final value is checked after the loop.
            if (e.first != "REMARK") {
                EXPECT_EQ(e.second, attribute(master_, e.first.c_str())) << e.first;
            }
        }
        EXPECT_FALSE(alive(note)) << "deleted from the master";
        EXPECT_EQ(std::vector<tag_t>({other}), objects);
    }
    EXPECT_EQ("SEE,NOTE", attribute(master_, "REMARK")) << "the later value decides";
    EXPECT_NE(std::string::npos,
              captured_progress(progress_).find("<ATTR> - Warning - Multi line text converted to single line text"));
}

TEST_F(DrawingPartAttrs, NoteStaysWhenNoAttributeWasAssigned)
{
    tag_t note = autoann_note("ZV_CDF_DOC_NUMBER", {"A-123"});
    std::vector<tag_t> objects = {note};
    std::vector<attr_entry> list;
    // Armed only after the note exists: autoann_note assigns an attribute itself and would
    // otherwise use up the failure.
    nx_test_fail_next("UF_ATTR_assign", NX_ERR_ATTR_LOCKED);
    EXPECT_NE(0, check_for_autoann_ent_props(master_, &objects, &list));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(alive(note)) << "the note keeps the value no attribute holds";
    EXPECT_EQ(1u, objects.size());
    EXPECT_EQ("<none>", attribute(master_, "ZV_CDF_DOC_NUMBER"));
}

TEST_F(DrawingPartAttrs, EquipmentIdAndMasterNameGoToMasterAndDrawingPart)
{
    std::vector<attr_entry> list = {{"ZV_CDF_DOC_NUMBER", "A-123"}, {"TITLE1", "GEAR"}};
    EXPECT_EQ(0, set_equip_id_part_attrs(master_, "m", "ab", &list));
    // Three entries are put in front, with the id turned to capitals. The document number A-123
    // gives way to the master's name m, and TITLE1 keeps its value.
    const std::vector<attr_entry> want = {{"DB_PART_NUMBER", "m"},
                                          {"DB_PART_NAME", "AB"},
                                          {"ZV_EXT_EQUIP_ID", "AB"},
                                          {"ZV_CDF_DOC_NUMBER", "m"},
                                          {"TITLE1", "GEAR"}};
    EXPECT_EQ(want, list);
    EXPECT_EQ("AB", attribute(master_, "ZV_EXT_EQUIP_ID"));
    EXPECT_EQ("m", attribute(master_, "ZV_CDF_DOC_NUMBER"));
    std::vector<attr_entry> longer;
    EXPECT_EQ(0, set_equip_id_part_attrs(master_, "m", "pump/a1_2024", &longer));
    // The id is pump/a1_2024: capitals give PUMP/A1_2024, dropping 2024 leaves PUMP/A1_, and the
    // slash becomes a dot. The two-character id above was not shortened.
    EXPECT_EQ("PUMP.A1_", attribute(master_, "ZV_EXT_EQUIP_ID")) << "the last four characters go";
    // A null id is answered with 1 instead of being read.
    EXPECT_EQ(1, set_equip_id_part_attrs(master_, "m", nullptr, &longer));

    tag_t dwg = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new((dir_ / "m_dr01.prt").string().c_str(), 1, &dwg));
    // The list made for the master is written to a second part unchanged, and each entry is read
    // back from there.
    EXPECT_EQ(0, set_part_attrs(dwg, want));
    for (const attr_entry &e : want)
        EXPECT_EQ(e.second, attribute(dwg, e.first.c_str())) << e.first;
}

TEST_F(DrawingPartAttrs, DrawingIsNamedSht1)
{
    // The counter is read before the call; an equal value afterwards shows that the name passed in
    // was enough to decide.
    const unsigned long long before = nx_test_call_count();
    EXPECT_EQ(0, rename_dwg_sht1("SHT1", drawing_));
    EXPECT_EQ(before, nx_test_call_count()) << "no NX call for a drawing named SHT1";
    EXPECT_EQ(0, rename_dwg_sht1("D1", drawing_));
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(0, UF_OBJ_ask_name(drawing_, name));
    EXPECT_STREQ("SHT1", name);
    tag_t second = NULL_TAG;
    UF_DRAW_info_t a3{};
    a3.size[0] = 420, a3.size[1] = 297;
    a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 2;
    ASSERT_EQ(0, UF_DRAW_create_drawing("D2", &a3, &second));
    // D1 took the name SHT1 above, so renaming a second drawing in the same part must report an
    // error.
    EXPECT_NE(0, rename_dwg_sht1("D2", second)) << "SHT1 is taken";
}
