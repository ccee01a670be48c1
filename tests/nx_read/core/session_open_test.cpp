// NX session start and part opening: the release's fitness for PMI, the
// load options, a component's part file, part names NX refuses.
#include "nx_read/core/reader_state.h"
#include "nx_read/core/session_open.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "platform/nx_ugopen/uf_assem.h"

#include <fstream>

namespace {

class NxSessionOpen : public NxReadTest {};

TEST_F(NxSessionOpen, ReleaseAndSystemLogJudgeThePmiFitness)
{
    // The log is read line by line whatever their length.
    const std::string long_line = "UGII_NOTE " + std::string(3000, 'x') + "\n";
    // An expected 1 means fit for PMI, 0 unfit and -1 undecided. For "NX V2406" a log saying 9.0.0
    // does no harm. For the V9.0 names the log decides: 9.0.0 is unfit, 9.0.1 fit, 9.1 fit without
    // a third number, a major number alone leaves it open, and no version lines at all count as
    // fit.
    struct release_case {
        const char *release;
        std::string log;
        int expected;
        bool message;
    } cases[] = {
        {"NX V2406", "UGII_MAJOR_VERSION 9\nUGII_MINOR_VERSION 0\nUGII_SUBMINOR_VERSION 0\n", 1, false},
        {"NX V9.0.0", long_line + "UGII_MAJOR_VERSION 9\nUGII_MINOR_VERSION 0\nUGII_SUBMINOR_VERSION 0\n", 0, true},
        {"NX V9.0.1", "UGII_MAJOR_VERSION 9\nUGII_MINOR_VERSION 0\nUGII_SUBMINOR_VERSION 1\n", 1, false},
        {"NX V9.0", "UGII_MAJOR_VERSION 9\nUGII_MINOR_VERSION 1\n", 1, false},
        {"NX V9.0", "UGII_MAJOR_VERSION 9\n", -1, false},
        {"NX V9.0", "nothing\n", 1, false},
    };
    for (const release_case &c : cases) {
        SCOPED_TRACE(c.release + (" / " + c.log.substr(0, 40)));
        // The log keeps growing over the rows, so each one looks only at the text added since this
        // point.
        size_t before = progress().size();
        // The reset comes first, as it would otherwise wipe the release and the log set for this
        // row.
        nx_test_reset();
        nx_test_set_release(c.release);
        nx_test_set_syslog(c.log.c_str());
        ASSERT_EQ(0, start_ug_session());
        EXPECT_EQ(c.expected, pmi_release_ok);
        std::string log = progress().substr(before);
        EXPECT_EQ(c.message, log.find("INFO : There are PMI issues with this NX release (v9.0.0), v9.0.1 or later "
                                      "is required)\n") != std::string::npos);
        EXPECT_NE(std::string::npos, log.find(std::string("Unigraphics release ") + c.release + "\n"));
    }
}

TEST_F(NxSessionOpen, LoadOptionsFileAndAssemblyOptions)
{
    env("UGII_LOAD_OPTIONS", nullptr);
    env("QXL_DEBUG", nullptr);
    // Neither a variable nor load_options.def: components fully loaded.
    ASSERT_EQ(0, start_ug_session());
    UF_ASSEM_options_t o;
    ASSERT_EQ(0, UF_ASSEM_ask_assem_options(&o));
    EXPECT_EQ(1, o.load_components);
    EXPECT_EQ(1, o.load_fully);
    EXPECT_EQ(1, o.load_wave_data);
    EXPECT_EQ(1, o.load_wave_parents);
    EXPECT_EQ(1, o.update);
    EXPECT_EQ(0, o.load_latest);
    // A missing file gives a warning and an empty one an error, but the session starts in all
    // three cases.
    struct file_case {
        const char *content;  // null: the file is missing
        const char *message;
    } files[] = {
        {"! options\n", "Setting user load options from file '"},
        {nullptr, "Warning - The LOAD OPTIONS file "},
        {"", "Error - The LOAD OPTIONS file "},
    };
    for (const file_case &f : files) {
        SCOPED_TRACE(f.message);
        std::string file = path(f.content ? "opts.def" : "none.def");
        // Opening the file again cuts it to nothing, so the empty text really leaves an empty file
        // where the first row had written one.
        if (f.content)
            std::ofstream(file) << f.content;
        env("UGII_LOAD_OPTIONS", file.c_str());
        // Reading the structure only is what turns full loading off here and applies the options
        // to all levels, whatever became of the file.
        translator_options.struct_read = 1;
        ASSERT_EQ(0, start_ug_session());
        EXPECT_TRUE(logged(f.message));
        ASSERT_EQ(0, UF_ASSEM_ask_assem_options(&o));
        EXPECT_EQ(0, o.load_fully);
        EXPECT_EQ(1, o.apply_to_all_levels);
    }
    translator_options.component_mode = 1;
    env("QXL_DEBUG", "1");
    // This flag is a global that the test sets together with the variable, so it is put back at
    // the end.
    qxl_debug_set = true;
    ASSERT_EQ(0, start_ug_session());
    ASSERT_EQ(0, UF_ASSEM_ask_assem_options(&o));
    EXPECT_EQ(0, o.load_components);
    EXPECT_TRUE(logged("Using load options\nassem_options.load_options = 0\nassem_options.load_components = 0\n"));
    qxl_debug_set = false;
}

TEST_F(NxSessionOpen, AComponentIsFoundBesideTheInputPart)
{
    ASSERT_EQ(0, start_ug_session());
    // The first name tried is made of the input part's file name, an underscore and the component:
    // "assy.prt" and "bolt" give "assy.prt_bolt.prt". The name returned lacks the last ".prt" and
    // is the caller's to free.
    make_part("assy.prt_bolt.prt", 1, {nxr_point(0, 0, 0)});
    char *name = nullptr;
    EXPECT_EQ(0, open_component_part_ug("bolt", path("assy.prt").c_str(), &name));
    ASSERT_NE(nullptr, name);
    EXPECT_EQ(path("assy.prt_bolt"), name);
    free(name);
    EXPECT_EQ(NULL_TAG, UF_PART_ask_display_part());  // the open only proved the file
    // No "assy.prt_nut.prt" exists, so the plain component name in the folder of the input part is
    // used.
    make_part("nut.prt", 1, {nxr_point(0, 0, 0)});
    EXPECT_EQ(0, open_component_part_ug("nut", path("assy.prt").c_str(), &name));
    EXPECT_EQ(path("nut"), name);
    free(name);
    EXPECT_NE(0, open_component_part_ug("washer", path("assy.prt").c_str(), &name));
    // The pointer still held the name freed above; a failed search has to set it to null, or the
    // caller would free it twice.
    EXPECT_EQ(nullptr, name);
}

TEST_F(NxSessionOpen, PartNamesNxRefusesAndTheUnitsOfThePart)
{
    ASSERT_EQ(0, start_ug_session());
    translator_options.read_jt_parts = 0;
    // Too long: refused before anything else, with NX's limit.
    std::string long_name = "/" + std::string(1156, 'a');
    // The slash makes it 1157 characters, one more than the limit.
    EXPECT_EQ(-1, RD_opn_UG(long_name.c_str()));
    EXPECT_TRUE(logged("name is too long - max length MAX_FSPEC_NCHARS (1156)\n"));
    // 1152 letters and ".prt" are exactly 1156 characters: the length is accepted, and the open
    // fails only because there is no such file.
    std::string at_limit = std::string(1152, 'b') + ".prt";
    ASSERT_EQ(1156u, at_limit.size());
    EXPECT_EQ(-1, RD_opn_UG(at_limit.c_str()));
    EXPECT_TRUE(logged("Error - part " + at_limit + " is not found or no read access\n"));
    EXPECT_EQ(-1, open_input_part_ug(path("missing").c_str()));
    EXPECT_TRUE(logged("Error opening the required UG model " + path("missing") + " \n\n"));
    // ".JT" in capitals is no JT file: ".prt" is added to the open name.
    translator_options.read_jt_parts = 1;
    EXPECT_NE(0, RD_opn_UG(path("wheel.JT").c_str()));
    EXPECT_TRUE(logged("loading part " + path("wheel.JT.prt") + "\n"));

    // The second argument is the units code of the part, 2 for inches and 1 for millimetres.
    make_part("inch.prt", 2, {nxr_point(0, 0, 0)});
    make_part("metric.prt", 1, {nxr_point(0, 0, 0)});
    // Starting from 1.0, the 25.4 can only come from opening the inch part; the metric part opened
    // next must set it back. The first name has no suffix and still finds inch.prt.
    translator_options.units_factor = 1.0;
    ASSERT_EQ(0, RD_opn_UG(path("inch").c_str()));
    EXPECT_EQ(25.4, translator_options.units_factor);
    ASSERT_EQ(0, RD_opn_UG(path("metric.prt").c_str()));
    EXPECT_EQ(1.0, translator_options.units_factor);
    // ".PRT" in capitals is a part file name as it stands.
    EXPECT_NE(0, RD_opn_UG(path("gear.PRT").c_str()));
    EXPECT_TRUE(logged("loading part " + path("gear.PRT") + "\n"));
}

}  // namespace
