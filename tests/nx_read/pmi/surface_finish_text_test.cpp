// The seven position texts of a surface finish symbol by its standard.
#include "tests/nx_read/pmi/pmi_attribute_fixture.h"

#include "nx_read/pmi/surface_finish_text.h"

#include <functional>

namespace {

// Feeds strings with chosen attribute indexes to the ISO, JIS and ANSI readers and checks the
// block of seven position texts that a read appends to the fixture's record. The rows of the
// position test share one record, so last_block() has to be looked at straight after its own read.
// The other tests take the hash control text by itself, the character size with and without the
// part's preferences, and the cut of an overlong text. A part is opened before a reader runs,
// because the lettering size comes from it.
class SurfaceFinishTextTest : public PmiTextTest {};

using finish_reader = std::function<int(dimension2 *, const UF_PD_product_attribute_t *)>;

TEST_F(SurfaceFinishTextTest, StringsLandOnTheirStandardsPositions)
{
    const finish_reader jis = add_jis_surface_finish_text_to_dim2;
    const finish_reader ansi = add_ansi_surface_finish_text_to_dim2;
    const finish_reader other = add_surface_finish_text_to_dim2;
    struct row {
        const char *what;
        finish_reader reader;
        std::vector<std::pair<int, std::string>> strings;
        std::vector<std::string> positions;
        // The number of filled positions, but at least 1: the ISO string at index 9 fills none and
        // the block still says 1.
        int nlines;
    };
    // An index is not its position: for ISO, index 2 goes to position 3, index 5 to position 2,
    // and index 6 joins index 3 as "d/g". JIS sets index 7 right behind 6 without a second slash.
    // A control string goes to position 2, and the string after it is not placed.
    const row rows[] = {
        {"ANSI, one string", ansi, {{0, "R"}}, {"", "R", "", "", "", "", ""}, 1},
        {"JIS, items 5 and 6", jis, {{5, "A"}, {6, "B"}}, {"", "", "", "", "", "A/B", ""}, 1},
        {"ISO, index 9", other, {{9, "Z"}}, {"", "", "", "", "", "", ""}, 1},
        {"ISO, every index",
         other,
         {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}, {5, "f"}, {6, "g"}, {7, "h"}},
         {"a", "b", "f", "c", "d/g", "h", "e"},
         7},
        {"JIS, every index",
         jis,
         {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}, {5, "f"}, {6, "g"}, {7, "h"}},
         {"a", "b", "e", "", "c", "f/gh", "d"},
         6},
        {"ANSI, every index",
         ansi,
         {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}, {5, "f"}, {6, "g"}},
         {"", "a", "e", "b", "c/f", "", "d"},
         5},
        {"ANSI, a control first", ansi, {{0, "2<#a>"}, {0, "second"}}, {"", "", "2X", "", "", "", ""}, 1},
        {"ANSI, a control at index 3", ansi, {{3, "<#a5>"}, {3, "more"}}, {"", "", "a5X", "", "", "", ""}, 1},
    };
    new_part();  // millimetres: lettered 3.5 mm
    for (const row &r : rows) {
        pmi_attribute data(pmi_items_at(r.strings));
        ASSERT_EQ(0, r.reader(record_, data.get())) << r.what;
        const Gco_char_block2 *b = last_block();
        EXPECT_EQ(0, b->text_type) << r.what;
        ASSERT_EQ(7, b->nstxt) << r.what;
        EXPECT_EQ(r.nlines, b->nlines) << r.what;
        EXPECT_EQ(r.positions, pmi_block_lines(b)) << r.what;
        int rank = 0;
        for (int p = 0; p < 7; p++) {
            const bool filled = !r.positions[p].empty();
            rank += filled;
            EXPECT_EQ(filled ? rank : 1, b->stxt[p]->nline) << r.what << " position " << p;
            EXPECT_EQ(filled ? 3.5 : 0.0, b->stxt[p]->params.height) << r.what << " position " << p;
        }
    }
    EXPECT_EQ(1, count("INFO : Unrecognised surf finish string 'Z' at pos 9"));
    EXPECT_EQ(1, count("INFO : Unrecognised (ANSI) surf finish string 'g' at pos 6"));
    EXPECT_EQ((int)std::size(rows), record_->ntext);
}

TEST_F(SurfaceFinishTextTest, HashControlText)
{
    struct row {
        const char *string;
        const char *text;
    };
    // With text before the mark that text is kept and the letter dropped ("2X"); a mark at the
    // start keeps its letter, in its own case, and its digits. The closing bracket may be absent.
    const row rows[] = {
        {"2<#a>", "2X"}, {"<#a5>", "a5X"}, {"<#A7", "A7X"}, {"<#a>", "aX"}, {"1.6", ""}, {"<#b>", ""}, {"#a", ""},
    };
    for (const row &r : rows)
        EXPECT_EQ(r.text, extract_hash_control_text(r.string)) << r.string;
}

TEST_F(SurfaceFinishTextTest, CharacterSizeFromThePartOrThreeAndAHalf)
{
    pmi_attribute data(pmi_items_at({{0, "Ra 1.6"}}));
    new_part(2);  // inch: the part's own lettering, 1/8 inch
    add_surface_finish_text_to_dim2(record_, data.get());
    EXPECT_DOUBLE_EQ(0.125, last_block()->stxt[0]->params.height);
    EXPECT_DOUBLE_EQ(0.125, last_block()->stxt[0]->params.width);
    nx_test_fail_next("UF_DRF_ask_preferences", NX_ERR_BAD_STATE);
    add_surface_finish_text_to_dim2(record_, data.get());
    EXPECT_EQ(3.5, last_block()->stxt[0]->params.height);  // part units, whatever they are
    EXPECT_EQ(3.5, last_block()->stxt[0]->params.width);
    EXPECT_TRUE(logged("calling UF_DRF_ask_preferences"));
}

TEST_F(SurfaceFinishTextTest, LongPositionTextIsCutWithAWarning)
{
    const std::string value(300, '7');
    pmi_attribute data(pmi_items_at({{0, value}}));
    new_part();
    add_surface_finish_text_to_dim2(record_, data.get());
    EXPECT_EQ(std::string(PMI_SUBTEXT_MAX_CHARS, '7'), pmi_subtext_text(last_block()->stxt[0]));
    EXPECT_EQ(1, count("WARNING : PMI text line of 300 characters cut to 255"));
}

}  // namespace
