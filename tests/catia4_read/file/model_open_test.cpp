// Opening models of model files in both machine forms, walking files of
// several models, and the status and report of each kind of damage.
#include "tests/catia4_read/model_fixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {
// Builds in memory a file holding one example model and then the end of the model list; nothing
// reaches the disk until a test passes the result to write(). The model description is dropped on
// return, so a test that needs element positions has to build its file itself.
tmw_file one_model_file(const std::string &title, int form, double units = 1.0)
{
    tmw_file f;
    tmw_model m = tmw_example_model(title, form, units);
    tmw_add_model(f, m);
    tmw_end_models(f);
    return f;
}
}  // namespace

TEST_F(ModelFileTest, BothFormsGiveTheSameTitleUnitAndTolerances)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form);
        // Both passes open model 1, so state kept from the first form could otherwise answer for
        // the second.
        reset_cat_state();
        // Set to a value that differs from the file's 25.4, so the check after the open proves
        // that the model's own unit replaces one chosen beforehand.
        translator_options.units_factor = 1000.0;  // "units m" on the command line
        std::string path =
            write(one_model_file("BRACKET ASSEMBLY 7", form, 25.4), form == TMW_AIX ? "aix.model" : "mvs.model");
        std::string title;
        ASSERT_EQ(0, open(path, 1, &title));
        EXPECT_EQ("BRACKET ASSEMBLY 7", title);
        // The loop value doubles as the expected flag: 0 for AIX, 1 for MVS.
        EXPECT_EQ(form, translator_options.mvs);
        EXPECT_EQ(25.4, translator_options.units_factor);
        EXPECT_DOUBLE_EQ(0.01, translator_options.model_curve_tolerance);
        EXPECT_DOUBLE_EQ(0.0001, translator_options.model_point_tolerance);
        EXPECT_EQ(1000.0, translator_options.model_dimension);
        int model = 0, bpln = 0;
        get_cat_cur_model(&model);
        get_cat_cur_bpln(&bpln);
        EXPECT_EQ(1, model);
        EXPECT_EQ(1, bpln);
        EXPECT_EQ(0, translator_options.read_status);
    }
}

TEST_F(ModelFileTest, SectionsAreLoadedWholeWithTheirEnds)
{
    tmw_file f;
    // The description is kept here because the expected index positions are read from its
    // elements.
    tmw_model m = tmw_example_model("ENDS", TMW_AIX, 1.0);
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_EQ(0, open(write(f), 1));
    int data_size = 0, index_size = 0, model_size = 0;
    get_cat_block_data(CAT_BLOCK_MODEL, &model_size);
    get_cat_block_data(CAT_BLOCK_DATA, &data_size);
    const unsigned char *index = get_cat_block_data(CAT_BLOCK_INDEX, &index_size);
    EXPECT_EQ(1600, model_size);
    // The file is made of 80-byte records and sections are loaded in whole records, so the sizes
    // are multiples of 80; the 1600 bytes of MODEL are 20 records.
    EXPECT_EQ(0, data_size % 80);
    EXPECT_EQ(0, index_size % 80);
    int data_end = 0, index_end = 0, count = 0, wsp = 0;
    get_cat_data_end(&data_end);
    get_cat_index_end(&index_end);
    get_cat_ent_count(&count);
    get_cat_cur_wsp(&wsp);
    const tmw_element &last = m.elements.back();
    // An index entry takes five units of index_dw, so the end lies five past the start of the last
    // entry. The division below drops any remainder: an end of 16 gives 3 entries.
    EXPECT_EQ(last.index_dw + 5, index_end);
    EXPECT_EQ(index_end / 5, count);
    // master_wsp is a position in the element list, while the reader reports the place of that
    // element in the INDEX.
    EXPECT_EQ(m.elements[size_t(m.master_wsp)].index_dw, wsp);
    EXPECT_GT(data_end, 1);
    // The first entry of the INDEX is the view, as written.
    EXPECT_EQ(30, index[4]);
}

TEST_F(ModelFileTest, ThreeModelsWithAForeignObjectBetweenTheSecondAndThird)
{
    tmw_file f;
    const char *titles[] = {"FIRST", "SECOND", "THIRD"};
    for (int i = 0; i < 3; ++i) {
        if (i == 2)
            tmw_add_foreign_object(f, 2);
        // The middle model has the other machine form, so the form has to be found for each model
        // and not once for the file. The units 1, 2 and 3 tell which model was loaded.
        tmw_model m = tmw_example_model(titles[i], i == 1 ? TMW_MVS : TMW_AIX, 1.0 + i);
        tmw_add_model(f, m);
    }
    tmw_end_models(f);
    std::string path = write(f);
    std::string title;
    // Going straight to model 3 makes the reader walk past the first two and the foreign object,
    // recording the starts that are checked next.
    ASSERT_EQ(0, open(path, 3, &title));
    EXPECT_EQ("THIRD", title);
    EXPECT_EQ(3.0, translator_options.units_factor);
    for (int i = 0; i < 3; ++i) {
        int start = -1;
        // The start table counts from 0, so index 0 belongs to model 1. A start is one less than
        // the title's record number.
        get_cat_model_start(&start, &i);
        EXPECT_EQ(f.models[size_t(i)].title - 1, start) << i;
    }
    // Earlier models are found again through the recorded starts.
    ASSERT_EQ(0, open(path, 2, &title));
    EXPECT_EQ("SECOND", title);
    // Going back has to restore the form and unit of the earlier model as well as its title.
    EXPECT_EQ(1, translator_options.mvs);
    EXPECT_EQ(2.0, translator_options.units_factor);
    ASSERT_EQ(0, open(path, 1, &title));
    EXPECT_EQ("FIRST", title);
    EXPECT_EQ(0, translator_options.mvs);
}

TEST_F(ModelFileTest, OpeningTheCurrentModelAgainReadsNothing)
{
    std::string path = write(one_model_file("AGAIN", TMW_AIX));
    std::string title;
    ASSERT_EQ(0, open(path, 1, &title));
    int size = 0;
    const unsigned char *data = get_cat_block_data(CAT_BLOCK_DATA, &size);
    ASSERT_EQ(0, open(path, 1, &title));
    EXPECT_EQ("AGAIN", title);
    int again = 0;
    // An unchanged buffer address is the sign that the section was not loaded again.
    EXPECT_EQ(data, get_cat_block_data(CAT_BLOCK_DATA, &again));
    // Another file is walked anew even when its model number is the same.
    std::string other = write(one_model_file("OTHER", TMW_MVS), "other.model");
    // There is no reset in between, so the changed path alone has to make the reader drop the
    // current model.
    ASSERT_EQ(0, open(other, 1, &title));
    EXPECT_EQ("OTHER", title);
}

// One way to spoil a file. A change to the description goes in before, which runs ahead of the
// layout; a change to finished bytes goes in after, when the record positions in f.models are
// known. Either may be null. The report is searched for as a substring, so it may stop in the
// middle of a line.
struct damage_case {
    const char *name;
    std::function<void(tmw_file &, tmw_model &)> before;  // on the model as described
    std::function<void(tmw_file &)> after;                // on the bytes
    int model;
    int status;
    const char *report;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// damage_case; without it a failure would show the raw bytes of the struct.
void PrintTo(const damage_case &c, std::ostream *os)
{
    *os << c.name;
}

class ModelDamageTest : public ModelFileTest, public ::testing::WithParamInterface<damage_case> {};

TEST_P(ModelDamageTest, GivesItsStatusAndReport)
{
    const damage_case &c = GetParam();
    tmw_file f;
    tmw_model m = tmw_example_model("DAMAGED", TMW_AIX, 1.0);
    if (c.before)
        c.before(f, m);
    tmw_add_model(f, m);
    tmw_end_models(f);
    if (c.after)
        c.after(f);
    // Differs from the units the cases write, so a failed open that had already stored the model's
    // unit would show up below.
    translator_options.units_factor = 304.8;
    EXPECT_EQ(c.status, open(write(f), c.model));
    std::string progress = progress_text();
    EXPECT_NE(std::string::npos, progress.find(c.report)) << progress;
    EXPECT_EQ(304.8, translator_options.units_factor);
    EXPECT_EQ(1, translator_options.read_status);
}

// Ordered comparisons with NaN are false, so a test for a unit of zero or less would let it
// through; the case needs it refused too.
const double k_nan = std::numeric_limits<double>::quiet_NaN();

// Record numbers count from 1, so (n - 1) * 80 + 40 keeps half of record n: for n = 5 the file
// ends at byte 360. Cutting at model_pointer * 80 + 400 leaves five records after the pointer
// record. 0xFFFFFFF8 is -8 as a signed word, still a multiple of four, so only its sign can refuse
// it. The case names become test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    EachKind, ModelDamageTest,
    ::testing::Values(
        damage_case{"BlankPointerWord", nullptr,
                    [](tmw_file &f) { tmw_set_word(f, f.models[0].model_pointer, 7, 0x20202020u); }, 1,
                    CAT_ST_PTR_BAD_CHAR, "ERROR: Reading the model file\n"},
        damage_case{"LengthNotWords", nullptr,
                    [](tmw_file &f) {
                        int r = f.models[0].data_pointer;
                        // Two more bytes break the four-byte word size: 160 would become 162.
                        tmw_set_word(f, r, 0, tmw_get_word(f, r, 0) + 2);
                    },
                    1, CAT_ST_PTR_NOT_WORDS, "ERROR: Reading the model file\n"},
        damage_case{"NegativeLength", nullptr,
                    [](tmw_file &f) { tmw_set_word(f, f.models[0].index_pointer, 0, 0xFFFFFFF8u); }, 1,
                    CAT_ST_PTR_NEGATIVE, "ERROR: Reading the model file\n"},
        damage_case{"CutInsideARecord", nullptr,
                    [](tmw_file &f) { tmw_cut(f, size_t(f.models[0].data_pointer - 1) * 80 + 40); }, 1,
                    CAT_ST_UNEXPECTED_EOF, "ERROR: Reading the model file\n"},
        damage_case{"CutInsideModel", nullptr,
                    [](tmw_file &f) { tmw_cut(f, size_t(f.models[0].model_pointer) * 80 + 400); }, 1, CAT_BLOCK_EOF,
                    "ERROR: Reading the model file\n"},
        damage_case{"CutInsideData", nullptr, [](tmw_file &f) { tmw_cut(f, size_t(f.models[0].data_first_byte) + 24); },
                    1, CAT_ST_NO_DATA_MEMORY, "ERROR: Reading the model file\n"},
        damage_case{"CutInsideIndex", nullptr,
                    [](tmw_file &f) { tmw_cut(f, size_t(f.models[0].index_first_byte) + 24); }, 1,
                    CAT_ST_NO_INDEX_MEMORY, "ERROR: Reading the model file\n"},
        damage_case{"SecondModelOfOne", nullptr, nullptr, 2, CAT_ST_END_OF_MODELS, "ERROR: Reading the model file\n"},
        damage_case{"SecondModelOfAFileThatEnds", nullptr, [](tmw_file &f) { tmw_cut(f, f.bytes.size() - 80); }, 2,
                    CAT_ST_UNEXPECTED_EOF, "ERROR: Reading the model file\n"},
        damage_case{"NegativeModelNumber", nullptr, nullptr, -1, CAT_ST_NEGATIVE_MODEL,
                    "ERROR: Reading the model file\n"},
        damage_case{"ShortModelSection", [](tmw_file &, tmw_model &m) { m.model_length = 1200; }, nullptr, 1,
                    CAT_ST_MODEL_TOO_SHORT, "Error: MODEL section of 1200 bytes is shorter"},
        damage_case{"BackgroundPlaneOutsideIndex", [](tmw_file &, tmw_model &m) { m.bpln_dw = 100000; }, nullptr, 1,
                    CAT_ST_BPLN_OUTSIDE, "Error: background plane entry 100000 lies outside"},
        damage_case{"NegativeBackgroundPlane", [](tmw_file &, tmw_model &m) { m.bpln_dw = -4; }, nullptr, 1,
                    CAT_ST_BPLN_OUTSIDE, "Error: background plane entry -4 lies outside"},
        damage_case{"ZeroUnit", [](tmw_file &, tmw_model &m) { m.units = 0.0; }, nullptr, 1, CAT_ST_BAD_UNIT,
                    "Error: model unit 0 is not a positive number of millimetres\n"},
        damage_case{"NegativeUnit", [](tmw_file &, tmw_model &m) { m.units = -25.4; }, nullptr, 1, CAT_ST_BAD_UNIT,
                    "Error: model unit -25.4 is not a positive"},
        damage_case{"UnitNotANumber", [](tmw_file &, tmw_model &m) { m.units = k_nan; }, nullptr, 1, CAT_ST_BAD_UNIT,
                    "is not a positive number of millimetres\n"}),
    [](const ::testing::TestParamInfo<damage_case> &info) { return std::string(info.param.name); });

TEST_F(ModelFileTest, MissingFileCannotBeOpened)
{
    // The buffer is written as well as read, so it needs room for 80 characters and the terminator
    // even though the text is short.
    char title[CAT_TITLE_SIZE] = "WANTED";
    EXPECT_EQ(CAT_ST_CANNOT_OPEN, open_cat_model("MODEL   ", title, (dir_ + "/none.model").c_str(), 1));
    // The caller's title comes back blank-padded to 80 characters.
    EXPECT_EQ(80u, strlen(title));
    EXPECT_EQ(0, strncmp(title, "WANTED  ", 8));
}

TEST_F(ModelFileTest, PointerRecordsGiveTheirRecordCounts)
{
    // The count is the length divided by 80, rounded up: 164 gives 3 and 1568 gives 20. A refused
    // record gives a count of 0 with its status.
    struct {
        uint32_t length;
        uint32_t filler;
        int count;
        int status;
    } cases[] = {
        {160, 0, 2, 0},
        {164, 0x40404040u, 3, 0},
        {0, 0, 0, 0},
        {1568, 0x40404040u, 20, 0},
        {166, 0, 0, CAT_ST_PTR_NOT_WORDS},
        {0x80000000u, 0, 0, CAT_ST_PTR_NEGATIVE},
        {160, 0x20202020u, 0, CAT_ST_PTR_BAD_CHAR},
    };
    for (const auto &c : cases) {
        tmw_bytes record;
        tmw_put_u32(record, c.length);
        // Fills the other 19 words of the 80-byte record; the filler goes into the last one, far
        // from the length, so the check has to cover the record's end.
        for (int i = 1; i < 20; ++i)
            tmw_put_u32(record, i == 19 ? c.filler : 0);
        // Neither start value is an expected result, so an output left unset fails the comparison.
        int count = -1, status = -1;
        parse_cat_ptr_record(record.data(), &count, &status);
        EXPECT_EQ(c.status, status) << c.length;
        EXPECT_EQ(c.count, count) << c.length;
    }
}

TEST_F(ModelFileTest, MemberElementsRaiseTheEndsAndResetClearsThem)
{
    ASSERT_EQ(0, open(write(one_model_file("CELLS", TMW_AIX)), 1));
    int data_end = 0;
    get_cat_data_end(&data_end);
    // Moves the end past what the file gave, so the reset has to clear a value set by a caller
    // too.
    int raised = data_end + 4;
    set_cat_data_end(&raised);
    reset_cat_state();
    int model = -1, wsp = 0;
    get_cat_data_end(&data_end);
    get_cat_cur_model(&model);
    get_cat_cur_wsp(&wsp);
    char title[CAT_TITLE_SIZE];
    get_cat_title(title);
    EXPECT_EQ(0, data_end);
    EXPECT_EQ(0, model);
    // The workspace goes back to 11 and the title to a single blank, not to zero and an empty
    // string.
    EXPECT_EQ(11, wsp);
    EXPECT_STREQ(" ", title);
    int size = -1;
    EXPECT_EQ(nullptr, get_cat_block_data(CAT_BLOCK_DATA, &size));
    EXPECT_EQ(0, size);
}

TEST_F(ModelFileTest, FormMessagesAtDebugLevelFour)
{
    translator_options.debug_level = 4;
    g_run_log.progress_debug_enabled = 1;
    // Preset to the wrong form on purpose: the open has to report the mismatch and then follow the
    // file.
    translator_options.mvs = 1;
    ASSERT_EQ(0, open(write(one_model_file("FORM", TMW_AIX)), 1));
    EXPECT_NE(std::string::npos, progress_text().find("Debug: Part is AIX but MVS was selected\n"));
    EXPECT_EQ(0, translator_options.mvs);
}

// The start table remembers 200 models: a model beyond it, asked for after
// a later one, was read as model 1 under its own number. It is found again
// by walking from the start of the file.
TEST_F(ModelFileTest, AModelBeyondTheStartTableIsFoundAgainByWalking)
{
    tmw_file f;
    for (int i = 1; i <= 203; ++i) {
        tmw_model m;
        m.title = "MODEL " + std::to_string(i);
        // The unit equals the model number, a second check beside the title that the right model
        // was loaded.
        m.units = double(i);
        tmw_add_model(f, m);
    }
    tmw_end_models(f);
    std::string path = write(f);
    std::string title;
    ASSERT_EQ(0, open(path, 203, &title));
    EXPECT_EQ("MODEL 203", title);
    // The order mixes the ways a model is reached: 201 lies behind the current 203 and beyond the
    // table, 202 follows directly, 150 is back inside the table, 203 lies ahead again and 1 is the
    // first start.
    for (int n : {201, 202, 150, 203, 1}) {
        ASSERT_EQ(0, open(path, n, &title)) << n;
        EXPECT_EQ("MODEL " + std::to_string(n), title) << n;
        EXPECT_EQ(double(n), translator_options.units_factor) << n;
    }
}
