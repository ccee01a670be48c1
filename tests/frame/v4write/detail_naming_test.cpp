// Sub-part file names: the folder of the CATIA file, the cleaned TAG name
// and the scale; a detail met again at its scale answers 0 with its name;
// QX_CATIA_PREFIX, concat_assy, clashes of cleaned names, details without
// a TAG, long names and mirrored placements.
#include "driver_fixture.h"

#include "frame/v4write/detail_naming.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "tests/frame/log_fixture.h"

using namespace driver_test;

namespace {
using naming_store = test_store;

struct named {
    int answer;
    std::string name;
};

named name_of(naming_store &s, const char *catia_file, int detail, double scale, detail_file_record **list,
              int mirror = 1)
{
    char name[DETAIL_PATH_ROOM] = "?";
    int answer = make_detail_file_name(catia_file, s.block.gco_data, detail, mirror, scale, name, list);
    return {answer, name};
}

struct detail_list_guard {
    detail_file_record *list = nullptr;
    ~detail_list_guard() { free_detail_list(&list); }
};
}  // namespace

// The table of the name rules, each case a fresh run's list.
TEST_F(DriverTest, SubPartNamesFollowTheNameRules)
{
    static const std::string too_long(69, 'A');
    struct name_case {
        const char *what;
        const char *catia_file;
        const char *tag;  // null: the detail has none
        double scale;
        const char *prefix;  // QX_CATIA_PREFIX, null when unset
        int concat;
        std::string expected;
        int fallback_expected;
    } cases[] = {
        {"folder and cleaned TAG", "parts/top.model", "bracket-1", 1.0, nullptr, 0, "parts/BRACKET-1.model", 0},
        {"Windows folder joined with /", "C:\\parts\\top.model", "BRACKET", 1.0, nullptr, 0, "C:\\parts/BRACKET.model",
         0},
        {"no folder", "top.model", "BRACKET", 1.0, nullptr, 0, "BRACKET.model", 0},
        {"scale 2", "parts/top.model", "BRACKET", 2.0, nullptr, 0, "parts/BRACKET_2.model", 0},
        {"scale 0.5 and its sign dropped", "parts/top.model", "BRACKET", -0.5, nullptr, 0, "parts/BRACKET_0.5.model",
         0},
        {"QX_CATIA_PREFIX", "parts/top.model", "BRACKET", 1.0, "ABC", 0, "parts/ABC.BRACKET.model", 0},
        {"concat_assy", "parts/top.model", "BRACKET", 1.0, nullptr, 1, "parts/top.model_BRACKET.model", 0},
        {"a blank becomes the replacement character", "parts/top.model", "M8 bolt", 1.0, nullptr, 0,
         "parts/M8_BOLT.model", 0},
        {"a separator in a TAG cannot leave the folder", "parts/top.model", "../etc/x", 1.0, nullptr, 0,
         "parts/.._ETC_X.model", 0},
        {"no TAG: the gco id", "parts/top.model", nullptr, 1.0, nullptr, 0, "parts/0.model", 1},
        {"no TAG at scale 3", "parts/top.model", nullptr, 3.0, nullptr, 0, "parts/0_3.model", 1},
        {"an empty TAG names nothing", "parts/top.model", "", 1.0, nullptr, 0, "parts/0.model", 1},
        {"a TAG beyond 68 characters: the gco id", "parts/top.model", too_long.c_str(), 1.0, nullptr, 0,
         "parts/0.model", 1},
    };
    for (const name_case &c : cases) {
        qx_test::env_guard env;
        env.set("QX_CATIA_PREFIX", c.prefix);
        translator_options.concat_assy = c.concat;
        naming_store s;
        int detail = s.add_named_detail(c.tag);
        detail_list_guard list;
        ProgressCapture capture;
        named n = name_of(s, c.catia_file, detail, c.scale, &list.list);
        EXPECT_EQ(n.answer, 1) << c.what;
        EXPECT_EQ(n.name, c.expected) << c.what;
        // The INFO block names the run's file, the detail and the new name.
        const std::string log = capture.text();
        EXPECT_TRUE(holds(log, std::string("INFO ASSY:") + c.catia_file + "\n")) << c.what << log;
        EXPECT_TRUE(holds(log, "INFO ASSY: GEOM FILE :" + c.expected + "\n")) << c.what << log;
        EXPECT_TRUE(holds(log, "INFO ASSY: QXLREF    : 0 :SCALE : ")) << c.what << log;
        ASSERT_NE(list.list, nullptr);
        EXPECT_EQ(c.expected, std::string(list.list->file_name) + ".model") << c.what;
        int fallback = -1;
        char again[DETAIL_PATH_ROOM];
        detail_list_guard fresh;
        make_unique_detail_name(again, sizeof again, "", c.tag ? c.tag : "", &fallback,
                                c.concat ? (std::string(c.catia_file) + "_").c_str() : "", c.catia_file, detail,
                                c.tag && c.tag[0] ? 0 : -1, c.scale, DETAIL_BASE_NAME_LIMIT, &fresh.list);
        EXPECT_EQ(fallback, c.fallback_expected) << c.what;
    }
}

// The run's list: the same detail at the same scale answers 0 with the
// name it was given (without a TAG as well), a mirrored use or another
// scale a new name; equal cleaned names of two details get "_" and the
// gco id.
TEST_F(DriverTest, SubPartNamesAreUniqueWithinTheRun)
{
    naming_store s;
    int bracket = s.add_named_detail("BRACKET");
    int lower = s.add_named_detail("bracket");
    int plain = s.add_named_detail(nullptr);
    detail_list_guard list;
    struct use_case {
        int detail;
        double scale;
        int mirror;
        int answer;
        const char *name;
    } uses[] = {
        {bracket, 1.0, 1, 1, "parts/BRACKET.model"},
        {bracket, 1.0, 1, 0, "parts/BRACKET.model"},
        // A mirrored use has a sub-model of its own, met again as well.
        {bracket, 1.0, -1, 1, "parts/BRACKET_MIRROR.model"},
        {bracket, 1.000001, -1, 0, "parts/BRACKET_MIRROR.model"},
        {bracket, 2.0, 1, 1, "parts/BRACKET_2.model"},
        {lower, 1.0, 1, 1, "parts/BRACKET_1.model"},
        {lower, 2.0, 1, 1, "parts/BRACKET_2_1.model"},
        {lower, 1.0, 1, 0, "parts/BRACKET_1.model"},
        {plain, 1.0, 1, 1, "parts/2.model"},
        {plain, 1.0, 1, 0, "parts/2.model"},
    };
    ProgressCapture capture;
    for (const use_case &u : uses) {
        named n = name_of(s, "parts/top.model", u.detail, u.scale, &list.list, u.mirror);
        EXPECT_EQ(n.answer, u.answer) << u.name;
        EXPECT_EQ(n.name, u.name);
    }
    // Six new names, six INFO blocks; the reuses write none.
    const std::string log = capture.text();
    EXPECT_EQ(count_of(log, "INFO ASSY: GEOM FILE :"), 6) << log;
    EXPECT_EQ(count_of(log, "Warning: Unable to generate unique named file"), 0) << log;
}

// A name whose clash would pass 68 characters is made from the gco id; a
// gco id name that still passes them loses its surplus from the end of the
// top file's name; a folder too long for any file name is refused with -1.
TEST_F(DriverTest, LongSubPartNamesAreCutOrRefused)
{
    naming_store s;
    int a = s.add_named_detail(std::string(67, 'A').c_str());
    int b = s.add_named_detail(std::string(67, 'a').c_str());
    int c = s.add_named_detail("X");
    detail_list_guard list;
    ProgressCapture capture;
    named first = name_of(s, "p/top.model", a, 1.0, &list.list);
    EXPECT_EQ(first.name, "p/" + std::string(67, 'A') + ".model");
    named second = name_of(s, "p/top.model", b, 1.0, &list.list);
    EXPECT_EQ(second.answer, 1);
    EXPECT_EQ(second.name, "p/1.model");

    translator_options.concat_assy = 1;
    const std::string long_top = "p/" + std::string(70, 't');
    named cut = name_of(s, long_top.c_str(), c, 1.0, &list.list);
    EXPECT_EQ(cut.name, "p/" + std::string(66, 't') + "_2.model");
    translator_options.concat_assy = 0;

    const std::string deep = std::string(250, 'd') + "/top.model";
    named refused = name_of(s, deep.c_str(), a, 5.0, &list.list);
    EXPECT_EQ(refused.answer, -1);
    EXPECT_EQ(refused.name, "");
    EXPECT_TRUE(holds(capture.text(), "is too long for a file name - not written")) << capture.text();
}

// ps_assy output names the sub-part after the detail's part name, unless
// that is empty or "#" and digits.
TEST_F(DriverTest, ProductStructureSubPartsTakeThePartName)
{
    translator_options.output_kind = CAT_OUT_PS_ASSY;
    naming_store s;
    int real = s.add_named_detail("BOLT", "hex_bolt");
    int numbered = s.add_named_detail("NUT", "#12");
    detail_list_guard list;
    ProgressCapture capture;
    EXPECT_EQ(name_of(s, "out/ps", real, 1.0, &list.list).name, "out/HEX_BOLT.model");
    EXPECT_EQ(name_of(s, "out/ps", numbered, 1.0, &list.list).name, "out/NUT.model");
    translator_options.output_kind = CAT_OUT_SESSION;
    detail_list_guard session_list;
    EXPECT_EQ(name_of(s, "out/top.model", real, 1.0, &session_list.list).name, "out/BOLT.model");
}
