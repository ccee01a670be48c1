// The annotation type enquiry and the named description parameters.
#include "catia4_read/drafting/ann_parameters.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"

#include <cstring>

// Builds small models in memory, loads them and puts two questions to the annotations in them:
// what type an annotation has, and what value a named parameter of its description takes.
// Annotations are added, and their bytes changed, before the model is loaded; afterwards the type
// enquiry is given an element's offset and the parameter service its id. The service hands back a
// block that the tests release with free, and reports failure by a null pointer and a status.
class AnnParameterTest : public AnnModelTest {
protected:
    // The request as a reader makes it; null when it fails.
    void *ask(const tmw_model &m, int position, const char *code, int kind, int count, int *status)
    {
        const int model = 1, element = id_of(m, position);
        int kind_out = 0;
        // The kind reported back is dropped here, so a test that checks it has to call the service
        // directly.
        return util_dim_yrepn(&model, &element, code, &kind, &count, "test", &kind_out, status);
    }
};

TEST_F(AnnParameterTest, UnsupportedTypesReadAsZeroWithOneWarningEach)
{
    tmw_model m = base_model();
    std::vector<int> at;
    // Type 15 is the counterpart to the other three: its row in the table below is null, so it
    // must come back as 15 without a warning.
    for (int type : {7, 8, 14, 15}) {
        tmw_annotation a = distance();
        a.type = type;
        a.subtype = 3;
        at.push_back(add(m, a));
    }
    load(m);
    const char *lines[] = {"Warning: Annotation type 7 - slope not currently supported\n",
                           "Warning: Annotation type 8 -  not currently supported\n",
                           "Warning: Annotation type 14 - balloon not currently supported\n", nullptr};
    for (size_t k = 0; k < at.size(); ++k) {
        // The progress text grows from call to call, so only what this call added is compared; a
        // second warning or any extra text would fail.
        const std::string before = progress_text();
        int type = -1, subtype = -1;
        ASSERT_EQ(0, get_ann_type_catia(offset_of(m, at[k]), &type, &subtype));
        EXPECT_EQ(lines[k] ? 0 : 15, type);
        // The subtype is still handed over when the type itself is turned into 0.
        EXPECT_EQ(3, subtype);
        EXPECT_EQ(std::string(lines[k] ? lines[k] : ""), progress_text().substr(before.size()));
    }
    tmw_annotation none = distance();
    tmw_model n = base_model();
    const int missing = add(n, none);
    // Without sub-record 160 the enquiry fails with -2 and leaves the caller's type at the -1 it
    // was given.
    drop_sub(n, missing, 160);
    reset_cat_state();
    load(n);
    int type = -1, subtype = -1;
    EXPECT_EQ(-2, get_ann_type_catia(offset_of(n, missing), &type, &subtype));
    EXPECT_EQ(-1, type);
}

TEST_F(AnnParameterTest, StandardNameJustificationAndFixedValues)
{
    tmw_model m = base_model();
    const int jis = add(m, distance(4));
    const int other = add(m, distance(6));
    const int ansi = add(m, distance(2));
    const int iso = add(m, distance(1));
    load(m);
    int status = -1;
    struct {
        int position;
        const char *name;
    } names[] = {{jis, "JIS"}, {other, "UNKNOWN"}, {ansi, "ANSI"}, {iso, "ISO"}};
    for (auto &c : names) {
        // Parameter codes are padded with blanks to eight characters.
        char *text = static_cast<char *>(ask(m, c.position, "UNMSTD  ", ANN_PARAM_TEXT8, 1, &status));
        ASSERT_NE(nullptr, text) << c.name;
        EXPECT_EQ(0, status);
        EXPECT_STREQ(c.name, text);
        free(text);
    }
    // Only the ANSI annotation differs here: 3 against 5 for both ISO and JIS.
    struct {
        int position, value;
    } just[] = {{ansi, 3}, {iso, 5}, {jis, 5}};
    for (auto &c : just) {
        int *v = static_cast<int *>(ask(m, c.position, "SPTACT  ", ANN_PARAM_INT, 1, &status));
        ASSERT_NE(nullptr, v);
        EXPECT_EQ(c.value, v[0]) << c.position;
        free(v);
    }
    struct {
        const char *code;
        // These are the answers for a distance; a text can give others for the same codes, as
        // SMODO6 does further down with 4 instead of 5.
        int value;
    } fixed[] = {{"SRFDI6  ", 0}, {"SMODO6  ", 5}, {"SECRIT  ", 1}, {"UFDUAL  ", 1}, {"SMECHA  ", 0}};
    for (auto &c : fixed) {
        int *v = static_cast<int *>(ask(m, iso, c.code, ANN_PARAM_INT, 1, &status));
        ASSERT_NE(nullptr, v) << c.code;
        EXPECT_EQ(c.value, v[0]) << c.code;
        free(v);
    }
    double *spacing = static_cast<double *>(ask(m, iso, "UPACLN  ", ANN_PARAM_REAL, 1, &status));
    ASSERT_NE(nullptr, spacing);
    EXPECT_DOUBLE_EQ(1.4, spacing[0]);
    free(spacing);
}

TEST_F(AnnParameterTest, CodesTheServiceDoesNotKnowFail)
{
    tmw_model m = base_model();
    const int iso = add(m, distance(1));
    load(m);
    translator_options.debug_level = 20;
    struct {
        // The last three rows use a code that is answered as one integer elsewhere in these tests,
        // so there it is the kind or the count of 0 that makes the request fail.
        const char *code;
        int kind, count;
    } cases[] = {{"STRPAR  ", ANN_PARAM_INT, 1},  {"UPRCFA  ", ANN_PARAM_INT, 6},  {"SRAPLN  ", ANN_PARAM_REAL, 1},
                 {"UNMENC2 ", ANN_PARAM_INT, 3},  {"SPTACT  ", ANN_PARAM_REAL, 1}, {"SPTACT  ", ANN_PARAM_INT, 0},
                 {"SPTACT  ", ANN_PARAM_TEXT8, 1}};
    for (auto &c : cases) {
        int status = 0;
        const std::string before = progress_text();
        EXPECT_EQ(nullptr, ask(m, iso, c.code, c.kind, c.count, &status)) << c.code;
        EXPECT_EQ(1994, status) << c.code;
        // The blanks of the padded code are part of the message, so STRPAR is followed by three
        // blanks before the word parameter. The closing word test is the name that ask passes on.
        EXPECT_NE(std::string::npos, progress_text()
                                         .substr(before.size())
                                         .find("Warning: 1994 getting " + std::string(c.code) + " parameter for test"))
            << c.code;
    }
}

TEST_F(AnnParameterTest, TextsTakeTheirPositioningCodesFromTheirValueSections)
{
    // A text without category or frame description: its codes are the
    // bytes B + 9, B + 10, B + 6 and B + 13 of sub-record 161 (ISO), two
    // lower under ANSI. With empty sections 1 to 4, B is byte 16.
    tmw_model m = base_model();
    tmw_annotation text;
    text.type = 9;
    text.texts = {{9, 1, "ABC"}};
    const int iso = add(m, text, 98, 2);
    // The same text is added again under ANSI, so the two differ only in their standard and in
    // where the bytes below are set.
    text.standard = 2;
    const int ansi = add(m, text, 98, 2);
    // The fixture's own anchor code and direction reference, one byte
    // higher under DIN.
    tmw_annotation din = text;
    din.standard = 3, din.anchor_code = 9, din.direction_ref = 4;
    const int by_fields = add(m, din, 98, 2);
    // Byte and value, with B = 16: 16 + 9 = 25, 16 + 10 = 26, 16 + 6 = 22 and 16 + 13 = 29. For
    // ANSI the same values go to bytes 23, 24, 20 and 27.
    const int codes[][2] = {{25, 7}, {26, 3}, {22, 4}, {29, 2}};
    for (auto &c : codes) {
        set_byte(m, iso, 161, size_t(c[0]), c[1]);
        set_byte(m, ansi, 161, size_t(c[0] - 2), c[1]);
    }
    load(m);
    struct {
        const char *code;
        // The rows follow the order of the bytes above. The four values differ from one another
        // and from the answers for an ISO distance, so neither a swapped byte nor a fixed value
        // can pass.
        int value;
    } cases[] = {{"SPTACT  ", 7}, {"SRFDI6  ", 3}, {"SMODO6  ", 4}, {"SECRIT  ", 2}};
    for (int t : {iso, ansi})
        for (auto &c : cases) {
            int status = -1;
            int *v = static_cast<int *>(ask(m, t, c.code, ANN_PARAM_INT, 1, &status));
            ASSERT_NE(nullptr, v) << c.code;
            EXPECT_EQ(0, status);
            EXPECT_EQ(c.value, v[0]) << c.code << " of " << t;
            free(v);
        }
    const struct {
        const char *code;
        int value;
    } fields[] = {{"SPTACT  ", 9}, {"SRFDI6  ", 4}};
    for (auto &c : fields) {
        int status = -1;
        int *v = static_cast<int *>(ask(m, by_fields, c.code, ANN_PARAM_INT, 1, &status));
        ASSERT_NE(nullptr, v) << c.code;
        EXPECT_EQ(0, status);
        EXPECT_EQ(c.value, v[0]) << c.code;
        free(v);
    }
}

TEST_F(AnnParameterTest, TextValueStaysInsideItsSlot)
{
    tmw_model m = base_model();
    const int iso = add(m, distance(1));
    load(m);
    // The count of 2 asks for two text values, which shows how far apart they are laid out.
    const int model = 1, element = id_of(m, iso), kind = ANN_PARAM_TEXT8 - 6, count = 2;
    int kind_out = 0, status = 0;
    // A kind the service does not deal in writes nothing and fails nothing.
    char *text =
        static_cast<char *>(util_dim_yrepn(&model, &element, "UNMSTD  ", &kind, &count, "std", &kind_out, &status));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(0, status);
    EXPECT_EQ('\0', text[0]);
    free(text);
    const int text_kind = ANN_PARAM_TEXT8;
    text = static_cast<char *>(
        util_dim_yrepn(&model, &element, "UNMSTD  ", &text_kind, &count, "std", &kind_out, &status));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(2, kind_out);
    EXPECT_STREQ("ISO", text);
    EXPECT_EQ('\0', text[8]);
    // Byte 8 is the end of an eight-character value; 16 + 8 is the same place in the next slot, 16
    // bytes further on.
    EXPECT_EQ('\0', text[16 + 8]);
    free(text);
}
