// What the reader sets up around a model: the figures and comment page in
// the progress file, the debug level and tolerances it defaults, the store
// size rule and the DESIGN entry that heads the store.
#include "catia4_read/wire/reader_entry.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/records/rec_design.h"
#include "gco/store/store.h"
#include "tests/catia4_read/model_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
// One row of the comment page. The key fills a 9 character field and the text a 70 character
// field, with one blank between them, so a row is 80 characters in the model.
struct comment_line {
    std::string key;
    std::string text;
};

// A model whose chain 0 starts with an element holding the comment page.
tmw_model model_with_comment(int form, const std::vector<comment_line> &lines)
{
    tmw_model m = tmw_example_model("COMMENTED", form, 1.0);
    tmw_element e;
    e.type = 1;
    tmw_sub_record page{48, {}};
    for (const comment_line &l : lines) {
        // Fields are put one after another with no separator between rows, so the reader can find
        // row n only by its fixed length of 80 characters: the second row starts at character 80.
        tmw_put_text(page.data, l.key, 9, form);
        tmw_put_text(page.data, " ", 1, form);
        tmw_put_text(page.data, l.text, 70, form);
    }
    e.subs.push_back(page);
    // The index is taken before the push, when it equals the size. The element links to itself and
    // is the head of chain 0, so the chain holds this element and no other.
    int at = int(m.elements.size());
    e.chain_next = at;
    m.elements.push_back(e);
    m.chain_heads[0] = at;
    return m;
}

// Fills text with blanks up to width, as the fixed fields of the model do: "STATUS" in 9 gets
// three blanks. The text must not be longer than width, because the subtraction is unsigned.
std::string padded(const std::string &text, size_t width)
{
    return text + std::string(width - text.size(), ' ');
}
}  // namespace

class ReaderSetupTest : public ModelFileTest {
protected:
    void TearDown() override
    {
        // The environment belongs to the whole process, so a debug level left set here would reach
        // the tests that run later.
        unsetenv("GETCATDEBUG");
        ModelFileTest::TearDown();
    }
};

TEST_F(ReaderSetupTest, ToleranceLinesCarryTheRemarkOnlyWhenOffTheDimensionRule)
{
    struct row {
        double dimension, curve, point;
        const char *curve_remark, *point_remark;
    };
    // The expected curve tolerance is the dimension / 100000 and the point tolerance the dimension
    // / 10000000. For 10000 that is 0.1 and 0.001, for 1000 it is 0.01 and 0.0001, so 0.01 earns
    // the remark in the second row but not in the last.
    const row rows[] = {
        {10000, 0.1, 0.001, "", ""},
        {10000, 0.01, 0.001, "(Non recommended)", ""},
        {10000, 0.1, 0.01, "", "(Non recommended)"},
        {1000, 0.01, 0.0001, "", ""},
    };
    for (const row &r : rows) {
        translator_options.model_dimension = r.dimension;
        translator_options.model_curve_tolerance = r.curve;
        translator_options.model_point_tolerance = r.point;
        // The progress text keeps growing over the rows, so only what is added after this length
        // is compared.
        size_t before = progress_text().size();
        print_cat_model_figures();
        std::string got = progress_text().substr(before);
        char want[400];
        // An empty remark still leaves the blank that follows the padded number, and the
        // comparison is exact.
        snprintf(want, sizeof want,
                 "Model dimension           %-18g\n"
                 "Identical Curve Tolerance %-18g %s\n"
                 "Identical Point Tolerance %-18g %s\n\n",
                 r.dimension, r.curve, r.curve_remark, r.point, r.point_remark);
        EXPECT_EQ(want, got) << r.dimension << " " << r.curve << " " << r.point;
    }
}

TEST_F(ReaderSetupTest, DebugLevelFromTheEnvironmentOnlyWithoutOneGiven)
{
    g_run_log.progress_debug_enabled = 1;
    // The variable's 20005 becomes level 5, while the progress line quotes the value as it was
    // given.
    setenv("GETCATDEBUG", "20005", 1);
    take_cat_read_defaults();
    EXPECT_EQ(5, translator_options.debug_level);
    EXPECT_NE(std::string::npos, progress_text().find("Debug: get catia debug level 20005\n"));

    // A level that is already set wins: the 7 in the environment is not taken.
    translator_options.debug_level = 3;
    setenv("GETCATDEBUG", "7", 1);
    take_cat_read_defaults();
    EXPECT_EQ(3, translator_options.debug_level);
}

TEST_F(ReaderSetupTest, ContinuityAndDegeneracyTolerancesFollowTheUnit)
{
    struct row {
        double units;
        int pdegen;
        double cont_tol, pdegen_tol;
    };
    // Units near 25.4 give 0.001 and units near 1 give 0.025, so 25.35 and 1.05 still count as
    // inch and millimetre. Other units divide: 0.025 / 1000 for 1000. The degeneracy tolerance is
    // 0.001 / units with pdegen on, and -1 with it off.
    const row rows[] = {
        {25.4, 0, 0.001, -1},
        {25.35, 1, 0.001, 0.001 / 25.35},
        {1.0, 0, 0.025, -1},
        {1.05, 1, 0.025, 0.001 / 1.05},
        {1000.0, 1, 0.025 / 1000.0, 0.001 / 1000.0},
    };
    for (const row &r : rows) {
        // The defaults are restored for every row because a tolerance that is already set is kept.
        // Without this the second row would still see the values of the first.
        set_default_translator_options();
        translator_options.units_factor = r.units;
        translator_options.pdegen = r.pdegen;
        take_cat_read_defaults();
        EXPECT_DOUBLE_EQ(r.cont_tol, translator_options.cont_tol) << r.units;
        EXPECT_DOUBLE_EQ(r.pdegen_tol, translator_options.pdegen_tol) << r.units;
    }
    // A tolerance given on the command line stays.
    set_default_translator_options();
    translator_options.cont_tol = 0.5;
    take_cat_read_defaults();
    EXPECT_DOUBLE_EQ(0.5, translator_options.cont_tol);
}

TEST(ReaderStoreCapacity, FactorFromTheHighestAddressOrKovQxCount)
{
    struct row {
        int bound;
        const char *kov;
        long want;  // for a count of 1000
    };
    // The capacity is the count times a factor, plus 100. The factor is 3 up to a bound of
    // 6000000, 4 up to 10000000, 5 up to 15000000 and 8 above, each limit inclusive. A kov string
    // replaces that rule even for a large bound: "2" gives 2 * 1000 + 100 = 2100, while zero,
    // negative or unreadable values give factor 3.
    const row rows[] = {
        {6000000, nullptr, 3100},  {6000001, nullptr, 4100},  {10000000, nullptr, 4100}, {10000001, nullptr, 5100},
        {15000000, nullptr, 5100}, {15000001, nullptr, 8100}, {20000000, "0", 3100},     {20000000, "2", 2100},
        {100, "-4", 3100},         {100, "junk", 3100},       {100, "7", 7100},
    };
    for (const row &r : rows)
        EXPECT_EQ(r.want, cat_store_capacity(1000, r.bound, r.kov)) << r.bound << " " << (r.kov ? r.kov : "unset");
}

TEST_F(ReaderSetupTest, CommentPageInBothFormsIsPrintedAndKeptAsOneText)
{
    const std::vector<comment_line> lines = {
        {"PROJECT", "WING RIB 12-A"}, {"DESIGNER", "J. SMITH"}, {"STATUS", "RELEASED"}};
    for (int form : {TMW_AIX, TMW_MVS}) {
        // The option has to agree with the form the model is built in before the model is loaded.
        translator_options.mvs = form == TMW_MVS;
        tmw_model m = model_with_comment(form, lines);
        load_model(m);
        // The outputs start at -1, so a call that leaves them untouched fails the checks.
        int model = 1, count = -1, ier = -1;
        get_cat_comment_count(&model, &count, &ier);
        EXPECT_EQ(0, ier);
        EXPECT_EQ(3, count);
        size_t before = progress_text().size();
        // The returned text holds only the 70 character fields, each with a newline, so three rows
        // give 213 characters. The keys and the lines of stars go to the progress file alone.
        char *comment = print_cat_comment_page(1);
        ASSERT_NE(nullptr, comment) << form;
        std::string want_text;
        std::string want_page =
            "\nInfo: Catia Comment Page\n" + std::string(80, '*') + "\n" + std::string(80, '*') + "\n";
        for (const comment_line &l : lines) {
            want_text += padded(l.text, 70) + "\n";
            want_page += padded(l.key, 9) + " " + padded(l.text, 70) + "\n";
        }
        want_page += std::string(80, '*') + "\n" + std::string(80, '*') + "\n";
        EXPECT_EQ(want_text, comment) << form;
        EXPECT_EQ(want_page, progress_text().substr(before)) << form;
        // The caller owns the returned text and frees it.
        free(comment);
        reset_cat_state();
    }
}

TEST_F(ReaderSetupTest, CommentLineBeyondThePageCopiesNothing)
{
    tmw_model m = model_with_comment(TMW_AIX, {{"KEY", "ONLY LINE"}});
    load_model(m);
    // Rows are counted from 1, so 2 is the first one beyond this page. That is not an error: ier
    // is 0 and a length of 0 tells that nothing was copied.
    int model = 1, i = 2, length = -1, ier = -1;
    // The buffers hold 70 and 9 characters plus the closing null.
    char text[71] = "untouched", key[10] = "untouched";
    get_cat_comment_line(&model, &i, &length, text, key, &ier);
    EXPECT_EQ(0, ier);
    EXPECT_EQ(0, length);
    EXPECT_STREQ("untouched", text);
    i = 1;
    get_cat_comment_line(&model, &i, &length, text, key, &ier);
    EXPECT_EQ(70, length);
    // The key comes back with its blanks, not trimmed.
    EXPECT_STREQ("KEY      ", key);
}

TEST_F(ReaderSetupTest, EmptyOrMissingCommentPageGivesNoText)
{
    // A page without lines is framed but empty.
    tmw_model empty = model_with_comment(TMW_AIX, {});
    load_model(empty);
    char *comment = print_cat_comment_page(1);
    // Null tells the caller there is no comment to attach, although the frame of the page was
    // printed.
    EXPECT_EQ(nullptr, comment);
    EXPECT_NE(std::string::npos, progress_text().find("Info: Catia Comment Page\n"));
    reset_cat_state();

    // No chain 0 at all: nothing printed.
    tmw_model none = tmw_example_model("NO PAGE", TMW_AIX, 1.0);
    load_model(none);
    size_t before = progress_text().size();
    // Here ier starts at 0 because the call is expected to set it to something else.
    int model = 1, count = -1, ier = 0;
    get_cat_comment_count(&model, &count, &ier);
    EXPECT_NE(0, ier);
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, print_cat_comment_page(1));
    EXPECT_EQ(before, progress_text().size());
}

TEST(ReaderDesignEntry, HeadsTheStoreWithTheModelNameAndComment)
{
    set_default_translator_options();
    translator_options.units_factor = 25.4;
    gco_block store;
    init_gco_block(&store, 1);
    ASSERT_EQ(0, reserve_gco_entries(&store, 4));
    // The slot is made a free one first, with ids of -1 and null pointers. The design entry then
    // takes index 0 and the count becomes 1.
    store.gco_data[0] = gco_data{-1, -1, nullptr, nullptr, nullptr, nullptr};
    // The name is cut from the path: the directories and ".model" go, which leaves "WING_RIB" for
    // both the design and its tag.
    ASSERT_EQ(0, make_cat_design_entry(&store, "/no/such/dir/WING_RIB.model", 1, "LINE 1\n"));
    EXPECT_EQ(1, store.num_ents);
    const gco_data &e = store.gco_data[0];
    EXPECT_EQ(10, e.he_id);
    EXPECT_EQ(-1, e.tg_id);
    ASSERT_NE(nullptr, e.header);
    EXPECT_EQ(DESIGN, e.header->entity_type);
    EXPECT_EQ(0, e.header->layer_number);
    EXPECT_EQ('m', e.header->realm);
    EXPECT_EQ(0, e.header->realm_id);
    EXPECT_EQ('n', e.header->status);
    EXPECT_EQ('n', e.header->visible);
    EXPECT_EQ('n', e.header->usage);
    const design *d = static_cast<const design *>(e.entity);
    ASSERT_NE(nullptr, d);
    EXPECT_STREQ("WING_RIB", d->name);
    EXPECT_EQ(6, d->source_system);
    EXPECT_DOUBLE_EQ(25.4, d->units);
    // Both attribute getters hand back strings that the caller must free, apart from the store's
    // own release.
    char *tag = get_tag_attribute(store.gco_data, 0);
    char *comment = get_text_attribute_by_code(store.gco_data, 0, 11002);
    EXPECT_STREQ("WING_RIB", tag);
    EXPECT_STREQ("LINE 1\n", comment);
    free(tag);
    free(comment);
    free_gco_block(&store);
}
