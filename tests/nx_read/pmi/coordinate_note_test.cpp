// The coordinate note's text: its lines from the builder's toggles,
// prefixes and suffixes, its values at the leader's arrow point or the
// tracking point with the builder's decimals (never longer than 23
// characters), and its builder destroyed without a commit on every path.
#include "tests/nx_read/pmi/pmi_attribute_fixture.h"

#include "nx_read/pmi/coordinate_note.h"
#include "nx_read/pmi/pmi_attribute_notes.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "tests/support/nx/nx_pmi_example.h"

#include <functional>

namespace {

class CoordinateNoteTest : public PmiTextTest {
protected:
    void SetUp() override
    {
        PmiTextTest::SetUp();
        ASSERT_EQ(0, expand_gco_block(&store_, 4));
        // Entry 1 is the one under test, and count_, whose address goes to the reader, holds the
        // same index.
        store_.num_ents = 1;
        count_ = 1;
        ASSERT_EQ(0, nxb_build_pmi_example(path("coord.prt"), 1, false, &made_));
        store_.gco_data[1].entity = record_;
        // The main block as the smart model instance reader made it.
        dim2_subtext *s = append_pmi_subtext(append_pmi_text_block(record_));
        ASSERT_NE(nullptr, s);
        ASSERT_EQ(0, set_pmi_subtext_line(s, 1, "OLD", 3.5));
    }
    void TearDown() override
    {
        // record_ and the entry point to the same record, so the entry lets go of it first and the
        // base TearDown finds it through record_ alone.
        store_.gco_data[1].entity = nullptr;
        PmiTextTest::TearDown();
    }
    // A coordinate note at the tracking point (7, 8, 9) mm with the
    // leaders' arrow points, X, Y and Z shown with prefixes "X", "Y", "Z"
    // until `edit` changes them.
    tag_t coordinate_note(const std::vector<std::vector<double>> &arrows,
                          const std::function<void(nx_open::pmi_annotation_data &)> &edit)
    {
        nx_open::pmi_builder b =
            nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_COORDINATE_NOTE, NULL_TAG);
        nx_open::pmi_builder_plane_from_face(b, made_.top_face);
        // The tracking point differs from the arrow points the tests use, so the printed numbers
        // tell which of the two the reader took.
        b.data.point[0] = 7, b.data.point[1] = 8, b.data.point[2] = 9;
        b.data.decimal_place = 3;
        b.data.lettering.size = 2.5;
        // Full blue with red and green left alone; the tests expect it back as the colour 255.
        b.data.lettering.color[2] = 1.0;
        const char *prefixes[3] = {"X", "Y", "Z"};
        for (int c = 0; c < 3; c++)
            b.data.coordinate[c].prefix = prefixes[c];
        for (const std::vector<double> &a : arrows)
            nx_open::pmi_builder_add_leader(b, made_.top_face, NULL_TAG, a.data());
        // The edit comes after the defaults and the leaders and before the commit, so it can
        // override them and its changes become part of the note.
        edit(b.data);
        const tag_t t = nx_open::commit(b);
        nx_open::destroy(b);
        store_.gco_data[1].he_id = (int)t;  // as the smart model instance reader sets it
        return t;
    }
    // Needs a main block: text[0] is read without a check.
    std::vector<std::string> lines() const { return pmi_block_lines(record_->text[0]); }
    nxb_pmi_example made_;
    int count_ = 0;
};

void coord_no_edit(nx_open::pmi_annotation_data &) {}

TEST_F(CoordinateNoteTest, OneLeaderGivesTheArrowPointElseTheTrackingPoint)
{
    struct row {
        std::vector<std::vector<double>> arrows;
        std::vector<std::string> expected;
        const char *warning;
    };
    const row rows[] = {
        {{{1, 2, 3}}, {"X1.000", "Y2.000", "Z3.000"}, nullptr},
        {{}, {"X7.000", "Y8.000", "Z9.000"}, "WARN : Coordinate note has no leader - using the tracking point"},
        {{{1, 2, 3}, {4, 5, 6}},
         {"X7.000", "Y8.000", "Z9.000"},
         "WARN : Coordinate note has 2 leaders - using the tracking point"},
    };
    for (const row &r : rows) {
        const tag_t t = coordinate_note(r.arrows, coord_no_edit);
        // The previous row's read replaced the text, so every row starts from a new record with
        // "OLD". The entry must be pointed at the new record, as its old pointer is stale once the
        // former one is freed.
        free_dimension2(&record_);
        record_ = create_dimension2(1);
        store_.gco_data[1].entity = record_;
        ASSERT_EQ(0, set_pmi_subtext_line(append_pmi_subtext(append_pmi_text_block(record_)), 1, "OLD", 3.5));
        EXPECT_EQ(0, get_pmi_coordinate_note_data(t, store_.gco_data, &count_));
        EXPECT_EQ(r.expected, lines()) << r.arrows.size();
        if (r.warning) {
            EXPECT_EQ(1, count(r.warning));
        }
    }
    // At least one message is asked for, not exactly one, because two of the rows have an arrow at
    // (1, 2, 3).
    EXPECT_LE(1, count("INFO : Arrow location 1.000000 2.000000 3.000000"));
    EXPECT_EQ(0, pmi_note_builders_open());
}

TEST_F(CoordinateNoteTest, LinesTakeTheFormerFirstSubTextsLettering)
{
    const tag_t t = coordinate_note({{10, 20, 0}}, coord_no_edit);
    // Slant is set on the old sub-text after the note is built, so 0.25 in the new lines can only
    // come from that sub-text. Height, width and colour come from the note instead: 2.5 replaces
    // the 3.5 of "OLD".
    record_->text[0]->stxt[0]->params.slant = 0.25;
    ASSERT_EQ(0, get_pmi_coordinate_note_data(t, store_.gco_data, &count_));
    const Gco_char_block2 *b = record_->text[0];
    ASSERT_EQ(3, b->nstxt);
    EXPECT_EQ(3, b->nlines);
    EXPECT_EQ((std::vector<std::string>{"X10.000", "Y20.000", "Z0.000"}), lines());
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(k + 1, b->stxt[k]->nline);
        EXPECT_EQ(2.5, b->stxt[k]->params.height);  // mm: the builder's text size
        EXPECT_EQ(2.5, b->stxt[k]->params.width);
        EXPECT_EQ(0.25, b->stxt[k]->params.slant);
        EXPECT_EQ(255, b->stxt[k]->params.colour);  // blue
    }
    EXPECT_EQ(1, count("INFO : y-coord text[1] = 'Y20.000'"));
}

TEST_F(CoordinateNoteTest, NoDecimalsInNxGiveFourAndTheNoteKeepsItsOwn)
{
    const tag_t t = coordinate_note({{10, 20, 0}}, [](nx_open::pmi_annotation_data &d) {
        d.decimal_place = 0;
        d.coordinate[0].toggle = false;
    });
    ASSERT_EQ(0, get_pmi_coordinate_note_data(t, store_.gco_data, &count_));
    EXPECT_EQ((std::vector<std::string>{"Y20.0000", "Z0.0000"}), lines());  // no X line: its toggle was off
    // The count is logged as found, 0, and again as used, 4; with 4 decimals the 20 becomes
    // "Y20.0000".
    EXPECT_EQ(1, count("INFO : No of decimal places displayed = 0"));
    EXPECT_EQ(1, count("INFO : No of decimal places displayed = 4"));
    // The builder's decimals and X toggle were never committed.
    const nx_open::pmi_annotation_data d = nx_open::pmi_annotation(t);
    // Reading the annotation again shows what was committed, so a commit by the reader would
    // appear here as 4 decimals or an X toggle switched on.
    EXPECT_EQ(0, d.decimal_place);
    EXPECT_FALSE(d.coordinate[0].toggle);
    EXPECT_EQ(0, pmi_note_builders_open());
}

TEST_F(CoordinateNoteTest, IJKShowZeroAndEmptyComponentsAddNoLine)
{
    const tag_t t = coordinate_note({{10, 20, 0}}, [](nx_open::pmi_annotation_data &d) {
        // Components 3 to 5 are I, J and K. They have a value, so even empty texts give a line,
        // "0.000". Components 6 and 7, label and level, have texts alone and give no line when
        // these are empty.
        d.coordinate[3] = {true, "I ", ""};
        d.coordinate[4] = {true, "J ", " deg"};
        d.coordinate[5] = {true, "", ""};
        d.coordinate[6] = {true, "", ""};  // label without texts: no line
        d.coordinate[7] = {true, "LV", ""};
    });
    ASSERT_EQ(0, get_pmi_coordinate_note_data(t, store_.gco_data, &count_));
    EXPECT_EQ((std::vector<std::string>{"X10.000", "Y20.000", "Z0.000", "I 0.000", "J 0.000 deg", "0.000", "LV"}),
              lines());
    // The index counts the lines made, from 0: X, Y, Z, I, J and K take 0 to 5, and the skipped
    // label uses up none, so the level gets 6.
    EXPECT_EQ(1, count("INFO : level-coord text[6] = 'LV'"));
    EXPECT_EQ(0, count("label-coord"));
}

TEST_F(CoordinateNoteTest, NoLineKeepsTheMainText)
{
    const tag_t t = coordinate_note({{10, 20, 0}}, [](nx_open::pmi_annotation_data &d) {
        for (nx_open::pmi_coordinate_component &c : d.coordinate)
            c.toggle = false;
        d.coordinate[6] = {true, "", ""};
    });
    ASSERT_EQ(0, get_pmi_coordinate_note_data(t, store_.gco_data, &count_));
    // With no line to write, the reader leaves the block as it was instead of emptying it.
    EXPECT_EQ((std::vector<std::string>{"OLD"}), lines());
}

TEST_F(CoordinateNoteTest, PrefixBytesAreSignedCharacterCodes)
{
    const tag_t t = coordinate_note({{10, 20, 0}}, [](nx_open::pmi_annotation_data &d) {
        d.coordinate[1].toggle = d.coordinate[2].toggle = false;
        d.coordinate[0].prefix = "\xB0";
    });
    ASSERT_EQ(0, get_pmi_coordinate_note_data(t, store_.gco_data, &count_));
    ASSERT_EQ(1, record_->text[0]->nstxt);
    // Byte 0xB0 is 176, which as a signed character is 176 - 256 = -80. With the six characters of
    // "10.000" the line has 7.
    EXPECT_EQ(-80, record_->text[0]->stxt[0]->string->gco_chars[0]);
    EXPECT_EQ(7, record_->text[0]->stxt[0]->string->nchars);
}

TEST_F(CoordinateNoteTest, ValueTextsNeverPassTwentyThreeCharacters)
{
    struct row {
        double value;
        int decimals;
        const char *expected;
    };
    const row rows[] = {
        {1e9, 6, "1000000000.000000"},
        {1e9, 15, "1000000000.000000000000"},  // 12 decimals fill the 23
        {-1e9, 15, "-1000000000.00000000000"},
        {0.0, 3, "0.000"},
        {2.5, 0, "2"},  // "%.0f" rounds to even
        {-1e300, 3, "-1.000000000000000e+300"},
    };
    for (const row &r : rows) {
        const std::string text = pmi_coordinate_value_text(r.value, r.decimals);
        EXPECT_EQ(r.expected, text) << r.value << " " << r.decimals;
        EXPECT_LE(text.size(), 23u);
    }
    // Through the reader: a tracking point 1e9 mm out with 15 decimals.
    const tag_t t = coordinate_note({}, [](nx_open::pmi_annotation_data &d) {
        d.point[0] = 1e9;
        d.decimal_place = 15;
    });
    ASSERT_EQ(0, get_pmi_coordinate_note_data(t, store_.gco_data, &count_));
    // The limit holds for the value without its prefix: "X" and 23 characters make a line of 24.
    EXPECT_EQ("X1000000000.000000000000", lines()[0]);
}

TEST_F(CoordinateNoteTest, AnExceptionDestroysTheBuilderWithoutCommit)
{
    const tag_t t = coordinate_note({{10, 20, 0}}, [](nx_open::pmi_annotation_data &d) {
        // The note is committed with settings the reader overrides in its builder, so the checks
        // after the failure can tell whether anything was committed.
        d.decimal_place = 0;
        d.coordinate[0].toggle = false;
    });
    const char *failing[] = {"NXOpen::Annotations::CoordinateNoteBuilder::TrackingPoint",
                             "NXOpen::Annotations::CoordinateNoteBuilder::StringSuffixZ",
                             "NXOpen::Annotations::StyleBuilder::LetteringStyle"};
    for (const char *call : failing) {
        // Two failures are armed at once: the named call throws inside the reader, and then the
        // Destroy that cleans up after it fails too. The reader must still return 0 and leave no
        // builder open.
        nx_test_fail_next(call, NX_ERR_BAD_STATE);
        nx_test_fail_next("NXOpen::Builder::Destroy", NX_ERR_BAD_STATE);
        // The exception message goes to standard output, not to the progress file, so it is
        // captured around the call.
        testing::internal::CaptureStdout();
        EXPECT_EQ(0, get_pmi_coordinate_note_data(t, store_.gco_data, &count_));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find("ERROR : Exception thown in 'get_pmi_coordinate_note_data' for tag " +
                                              std::to_string(t) + " Message : "))
            << call << ": " << out;
        EXPECT_EQ(0, pmi_note_builders_open()) << call;
        // The armed Destroy was taken by the reader's builder.
        nx_open::pmi_builder b = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_NOTE, NULL_TAG);
        // A failure still armed would make this destroy throw, so its success shows that the
        // reader did try to destroy its own builder.
        EXPECT_NO_THROW(nx_open::destroy(b)) << call;
        const nx_open::pmi_annotation_data d = nx_open::pmi_annotation(t);
        EXPECT_EQ(0, d.decimal_place) << call;
        EXPECT_FALSE(d.coordinate[0].toggle) << call;
        EXPECT_EQ((std::vector<std::string>{"OLD"}), lines()) << call;
    }
}

TEST_F(CoordinateNoteTest, ARecordWithoutMainTextStillGetsItsLeaders)
{
    const tag_t t = coordinate_note({{10, 20, 0}}, coord_no_edit);
    free_dimension2(&record_);
    record_ = create_dimension2(1);
    store_.gco_data[1].entity = record_;
    // A missing main block is logged but is not a failure of the read: the call returns 0 and adds
    // no block.
    EXPECT_EQ(0, get_pmi_coordinate_note_data(t, store_.gco_data, &count_));
    EXPECT_EQ(1, count("ERROR: NO main text block"));
    EXPECT_EQ(0, record_->ntext);
    EXPECT_EQ(0, pmi_note_builders_open());
    // A main block without sub-texts takes lines lettered as the note.
    append_pmi_text_block(record_);
    // With no former sub-text to copy from, size and colour come from the note itself.
    EXPECT_EQ(0, get_pmi_coordinate_note_data(t, store_.gco_data, &count_));
    ASSERT_EQ(3, record_->text[0]->nstxt);
    EXPECT_EQ(2.5, record_->text[0]->stxt[0]->params.height);  // mm
    EXPECT_EQ(255, record_->text[0]->stxt[0]->params.colour);
}

TEST_F(CoordinateNoteTest, AnInchNoteIsWrittenInInches)
{
    nxb_pmi_example inch;
    ASSERT_EQ(0, nxb_build_pmi_example(path("inch.prt"), 2, false, &inch));
    const tag_t t = inch.annotations[5];  // the coordinate note of (10, 20, 0) inches, two decimals
    ASSERT_EQ(nx_open::PMI_COORDINATE_NOTE, nx_open::pmi_class_of(t));
    // This note was not made by coordinate_note(), so its tag has to be put into the entry by
    // hand.
    store_.gco_data[1].he_id = (int)t;
    ASSERT_EQ(0, get_pmi_coordinate_note_data(t, store_.gco_data, &count_));
    EXPECT_EQ((std::vector<std::string>{"X 10.00", "Y 20.00", "Z 0.00"}), lines());
    EXPECT_EQ(0.125, record_->text[0]->stxt[0]->params.height);  // inch: the part's character size
}

TEST_F(CoordinateNoteTest, TextLinesGrowAndFillTheMainBlock)
{
    std::vector<std::string> list;
    // An empty text returns 1 and does not grow the list, while "A" at index 2 fills indices 0 and
    // 1 with empty lines.
    EXPECT_EQ(1, append_to_text_line(&list, 2, ""));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(0, append_to_text_line(&list, 2, "A"));
    EXPECT_EQ(3u, list.size());
    EXPECT_EQ(0, append_to_text_line(&list, 2, "B"));
    EXPECT_EQ((std::vector<std::string>{"", "", "AB"}), list);
    // Empty lines make no sub-text; nline counts on from the block's lines.
    dim2_subtext *tmpl = copy_dim2_subtext(record_->text[0]->stxt[0]);
    record_->text[0]->nlines = 1;
    EXPECT_EQ(0, add_lines_to_main_text(record_, tmpl, list));
    ASSERT_EQ(2, record_->text[0]->nstxt);
    EXPECT_EQ(2, record_->text[0]->stxt[1]->nline);
    EXPECT_EQ("AB", pmi_subtext_text(record_->text[0]->stxt[1]));
    dimension2 *bare = create_dimension2(1);
    // A record without a text block is refused with 1 and a message; it stays the test's to free.
    EXPECT_EQ(1, add_lines_to_main_text(bare, tmpl, list));
    EXPECT_EQ(1, count("ERROR: NO main text block"));
    free_dimension2(&bare);
    free_dim2_subtext(&tmpl);
}

}  // namespace
