// The two lines of each product attribute value, and the part's notice
// text kept as one attribute of its design entry.
#include "tests/nx_read/pmi/pmi_attribute_fixture.h"

#include "gco/store/attributes.h"
#include "nx_read/pmi/attr_value_text.h"

namespace {

// Checks how attribute values and notice texts are stored as PMI text blocks and attribute rows.
// The value tests wrap their rows in a pmi_attribute, open a new part for its units and lettering
// size, and compare the blocks of record_ with the rows by index. The notice tests work on entry 0
// of store_ instead and count its rows by attribute code. Both kinds of test read the logged
// messages through count().
class AttrValueTextTest : public PmiTextTest {};

TEST_F(AttrValueTextTest, EachValueGivesItsKindAndTitledValue)
{
    struct row {
        pmi_attr_value value;
        const char *kind;
        const char *line;
    };
    const row rows[] = {
        {{1, "title", 0, 2.5, ""}, "Number", "title: 2.5"},
        {{1, "title", 0, 3.0, ""}, "Number", "title: 3"},
        {{1, "title", 0, 2.123456, ""}, "Number", "title: 2.123456"},
        {{1, "title", 0, -7, ""}, "Number", "title: -7"},
        {{1, "title", 0, 100, ""}, "Number", "title: 100"},  // zeros before the point stay
        {{0, "title", 10, 0, ""}, "Integer", "title: 10"},
        {{0, "title", -7000, 0, ""}, "Integer", "title: -7000"},  // an integer is never cut
        {{2, "Owner", 0, 0, "QA"}, "String", "Owner: QA"},
        {{3, "Grade", 0, 0, "B"}, "List", "Grade: B"},
        {{4, "Link", 0, 0, "http://x/y"}, "URL Note", "Link: http://x/y"},
        {{2, "Empty", 0, 0, ""}, "String", "Empty: "},
        {{9, "title", 0, 0, "x"}, "?", "title: ?????"},
    };
    std::vector<pmi_attr_value> values;
    for (const row &r : rows)
        values.push_back(r.value);
    pmi_attribute data({}, values);
    new_part();
    ASSERT_EQ(0, add_product_attr_values_to_dim2(record_, data.get()));
    // The unknown type 9 still gets a block and the call still returns 0, so there are as many
    // blocks as rows and index i pairs them.
    ASSERT_EQ((int)std::size(rows), record_->ntext);
    for (size_t i = 0; i < std::size(rows); i++) {
        const Gco_char_block2 *b = record_->text[i];
        EXPECT_EQ(0, b->text_type);
        EXPECT_EQ(2, b->nlines);
        EXPECT_EQ((std::vector<std::string>{rows[i].kind, rows[i].line}), pmi_block_lines(b)) << i;
        EXPECT_EQ(1, b->stxt[0]->nline);
        EXPECT_EQ(2, b->stxt[1]->nline);
        EXPECT_EQ(3.5, b->stxt[1]->params.height);  // mm, the part's lettering
    }
    EXPECT_EQ(1, count("ERROR: Unrecognised attr value type 9"));
}

TEST_F(AttrValueTextTest, AwkwardValues)
{
    const std::string kanji = "\xE6\x9D\x90\xE6\x96\x99";  // material
    pmi_attribute data({}, {{2, "title", 0, 0, std::string(300, 'v')}, {2, kanji, 0, 0, kanji}});
    new_part(2);  // inch: the part's own character size
    add_product_attr_values_to_dim2(record_, data.get());
    const std::string cut = pmi_block_lines(record_->text[0])[1];
    // "title: " takes 7 characters, so the full line has 307; after the cut to 255 the title and
    // 248 of the v's remain.
    EXPECT_EQ(std::string("title: ") + std::string(PMI_SUBTEXT_MAX_CHARS - 7, 'v'), cut);
    EXPECT_EQ(1, count("WARNING : PMI text line of 307 characters cut to 255"));
    EXPECT_EQ(kanji + ": " + kanji, pmi_block_lines(record_->text[1])[1]);
    EXPECT_DOUBLE_EQ(0.125, record_->text[1]->stxt[1]->params.height);  // inch
}

class NoticeTextTest : public PmiTextTest {
protected:
    void SetUp() override
    {
        PmiTextTest::SetUp();
        ASSERT_EQ(0, expand_gco_block(&store_, 1));  // entry 0: the part's design entry
    }
    void TearDown() override
    {
        // The list is freed before the base TearDown runs; it is null in a test that stored no
        // notice.
        if (store_.gco_data[0].attributes)
            free_attributes(&store_.gco_data[0].attributes);
        PmiTextTest::TearDown();
    }
    int rows_of_code(int code)
    {
        // A second row of the same code would give 2, which a lookup returning one item would not
        // show. A null list counts as 0.
        int n = 0;
        const attributes *list = store_.gco_data[0].attributes;
        for (int i = 0; list && i < list->count; i++)
            n += list->items[i].code == code;
        return n;
    }
};

TEST_F(NoticeTextTest, TextsJoinWithABlankLineInOneRow)
{
    ASSERT_EQ(0, add_notice_text_attr(store_.gco_data, 0, "A"));
    ASSERT_EQ(0, add_notice_text_attr(store_.gco_data, 0, "B"));
    EXPECT_EQ(1, rows_of_code(ATTR_COPYRIGHT_NOTICE_TEXT));
    const Gco_attribute *item = find_attribute_item(store_.gco_data, 0, ATTR_COPYRIGHT_NOTICE_TEXT, 't', 1);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ('k', item->flag);
    EXPECT_EQ(1, item->count);
    EXPECT_STREQ("ATTR_COPYRIGHT_NOTICE_TEXT", item->name);
    // The second text extends the stored string after two line feeds, so the item still has one
    // value.
    EXPECT_STREQ("A\n\nB", item->values[0].t);
    EXPECT_EQ(1, count("INFO : Current Copyright text 'A'"));
}

TEST_F(NoticeTextTest, EmptyTextLeavesTheEntry)
{
    EXPECT_EQ(-1, add_notice_text_attr(store_.gco_data, 0, ""));
    // Null is refused like the empty string: -1, a message for each call and no row.
    EXPECT_EQ(-1, add_notice_text_attr(store_.gco_data, 0, nullptr));
    EXPECT_EQ(0, rows_of_code(ATTR_COPYRIGHT_NOTICE_TEXT));
    EXPECT_EQ(2, count("INFO : No Copyright text  set!!"));
}

}  // namespace
