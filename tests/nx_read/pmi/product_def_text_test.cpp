// The lines each kind of product definition note makes of its titled
// strings, and the notice text the security notes hand back.
#include "tests/nx_read/pmi/pmi_attribute_fixture.h"

#include "nx_read/pmi/product_def_text.h"

namespace {

class ProductDefTextTest : public PmiTextTest {};

TEST_F(ProductDefTextTest, EachKindJoinsItsPositions)
{
    struct row {
        const char *what;
        int type;
        std::vector<std::pair<int, std::string>> strings;
        std::vector<std::string> lines;
        int nlines;
        // The log is shared by all rows and the message must be found exactly once in it, so a
        // row's message must not be one that another row also causes.
        const char *message;  // expected once in the progress file, or none
    };
    // How positions become lines: in a material note, 0 and 1 join as "STEEL (S1)" and each string
    // at 3 gets its own line. In a locator, 1 is the first line, 2 and 4 share the second and 3 is
    // the third, with two blanks after each string on the last two, as in "B  C  ".
    const row rows[] = {
        {"general note, strings only at position 2",
         PD_GENERAL_NOTE,
         {{2, "P"}, {2, "Q"}},
         {},
         0,
         "INFO : skipping attr string 'Q' at pos 2"},
        {"general note", PD_GENERAL_NOTE, {{3, "N1"}, {3, "N2"}, {1, "S"}}, {"N1", "N2"}, 2, nullptr},
        {"part identification",
         PD_PART_IDENTIFICATION,
         {{0, "ACME"}, {1, "X1"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}},
         {"ACME (X1) B, C - D"},
         1,
         "INFO : skipping attr string 'E' at pos 5"},
        {"material",
         PD_MATERIAL_SPECIFICATION,
         {{0, "STEEL"}, {1, "S1"}, {3, "HARD"}},
         {"STEEL (S1)", "HARD"},
         2,
         "INFO : Adding str 'STEEL (S1)' to dimension2"},
        {"material, two strings at 3",
         PD_MATERIAL_SPECIFICATION,
         {{0, "STEEL"}, {1, "S1"}, {3, "HARD"}, {3, "CASE"}},
         {"STEEL (S1)", "HARD", "CASE"},
         3,
         nullptr},
        {"process, one item",
         PD_PROCESS_SPECIFICATION,
         {{0, "ANODISE"}},
         {"ANODISE"},
         1,
         "INFO : skipping attr string 'ANODISE' at pos 0"},
        {"enterprise",
         PD_ENTERPRISE_IDENTIFICATION,
         {{0, "E0"}, {3, "E3"}, {4, "E4"}},
         {"E0", "E3"},
         2,
         "INFO : skipping attr string 'E4' at pos 4"},
        {"generic, type 14", 14, {{0, "G0"}, {6, "G6"}}, {"G0", "G6"}, 2, nullptr},
        {"specific note with controls",
         PD_SPECIFIC_NOTE,
         {{3, "AB<$s>"}, {3, "PLAIN"}, {0, "S"}},
         {"AB\\X2\\00B0\\X0\\", "PLAIN"},
         2,
         "INFO : skipping attr string 'S' at pos 0"},
        {"balloon",
         PD_BALLOON_NOTE,
         {{4, "12"}, {9, "7"}, {1, "quiet"}},
         {"12"},
         1,
         "INFO : Unrecognised attr string '7' at pos 9"},
        {"balloon without text", PD_BALLOON_NOTE, {{2, "x"}}, {""}, 1, nullptr},
        {"locator", PD_LOCATOR_DESIGNATOR, {{1, "A"}, {2, "B"}, {4, "C"}}, {"A", "B  C  ", ""}, 3, nullptr},
        {"locator, one string per line",
         PD_LOCATOR_DESIGNATOR,
         {{1, "A"}, {2, "B"}, {3, "C"}},
         {"A", "B  ", "C  "},
         3,
         nullptr},
        {"locator, nothing used", PD_LOCATOR_DESIGNATOR, {{0, "Z"}, {7, "Z"}}, {"", "", ""}, 1, nullptr},
    };
    new_part();
    for (const row &r : rows) {
        pmi_attribute data(pmi_items_at(r.strings));
        // A marker value: none of the types in the table may touch the notice, so it must come
        // back unchanged.
        std::string notice = "kept";
        ASSERT_EQ(0, add_product_def_text_to_dim2(record_, data.get(), r.type, &notice)) << r.what;
        EXPECT_EQ("kept", notice) << r.what;
        const Gco_char_block2 *b = last_block();
        EXPECT_EQ(0, b->text_type) << r.what;
        EXPECT_EQ(r.lines, pmi_block_lines(b)) << r.what;
        // The line count is checked apart from the sub-texts because they can differ: a locator
        // with nothing used has three empty sub-texts but a count of 1.
        EXPECT_EQ(r.nlines, b->nlines) << r.what;
        if (r.message) {
            EXPECT_EQ(1, count(r.message)) << r.what;
        }
    }
    // The first row skips two strings but has room for one message, so the other is checked here,
    // after the loop.
    EXPECT_EQ(1, count("INFO : skipping attr string 'P' at pos 2"));
}

TEST_F(ProductDefTextTest, LinesAreNumberedAndLettered)
{
    new_part();
    pmi_attribute data(pmi_items_at({{3, "N1"}, {3, "N2"}}));
    add_general_note_text_to_dim2(record_, data.get());
    const Gco_char_block2 *b = last_block();
    ASSERT_EQ(2, b->nstxt);
    for (int k = 0; k < 2; k++) {
        EXPECT_EQ(k + 1, b->stxt[k]->nline);
        EXPECT_EQ(3.5, b->stxt[k]->params.height);  // mm, the part's lettering
        EXPECT_EQ(3.5, b->stxt[k]->params.width);
        EXPECT_EQ(1.0, b->stxt[k]->params.line_spacing);
        EXPECT_EQ(1.0, b->stxt[k]->params.inter_char_spacing);
    }
    // The locator keeps an empty line's sub-text unnumbered.
    pmi_attribute locator(pmi_items_at({{1, "A"}, {3, "C"}}));
    add_locator_designator_text_to_dim2(record_, locator.get());
    b = last_block();
    ASSERT_EQ(3, b->nstxt);
    EXPECT_EQ(1, b->stxt[0]->nline);
    // The second line has no string, so its number stays 0, and the third keeps number 3 instead
    // of moving up to 2.
    EXPECT_EQ(0, b->stxt[1]->nline);
    EXPECT_EQ(3, b->stxt[2]->nline);
}

TEST_F(ProductDefTextTest, SecurityNotesHandBackTheirSecondField)
{
    new_part();
    for (int type : {PD_EXPORT_CONTROL, PD_GOVERNMENT_SECURITY_INFORMATION, PD_COMPANY_PROPRIETARY_INFORMATION}) {
        // Position 0 makes the note's line. Each string at position 1 goes to the notice with a
        // line break before it, giving "\nP\nQ". The string at 2 appears in neither.
        pmi_attribute data(pmi_items_at({{0, "EAR99"}, {1, "P"}, {1, "Q"}, {2, "unused"}}));
        std::string notice;
        add_product_def_text_to_dim2(record_, data.get(), type, &notice);
        EXPECT_EQ("\nP\nQ", notice) << type;
        EXPECT_EQ(std::vector<std::string>{"EAR99"}, pmi_block_lines(last_block())) << type;
    }
    // The strings that go to the notice are still logged as skipped, since they make no line in
    // the block. One message for each of the three types gives 3.
    EXPECT_EQ(3, count("INFO : skipping attr title 'T1' string 'P' at pos 1"));
    pmi_attribute alone(pmi_items_at({{0, "EAR99"}}));
    std::string notice = "kept";
    // Unlike the kinds in the table above, a security note overwrites the notice even when it has
    // nothing to put there, so the old value must be gone.
    add_export_control_text_to_dim2(record_, alone.get(), &notice);
    EXPECT_EQ("", notice);  // no second field: nothing to keep
}

TEST_F(ProductDefTextTest, AwkwardValues)
{
    new_part();
    // A value longer than a sub-text holds: cut, with a warning.
    const std::string long_value(300, 'W');
    pmi_attribute wide(pmi_items_at({{3, long_value}}));
    add_general_note_text_to_dim2(record_, wide.get());
    EXPECT_EQ(std::string(PMI_SUBTEXT_MAX_CHARS, 'W'), pmi_block_lines(last_block())[0]);
    EXPECT_EQ(1, count("WARNING : PMI text line of 300 characters cut to 255"));
    // Kanji in UTF-8: every byte kept as it is, as a signed byte.
    const std::string kanji = "\xE9\x89\x84\xE9\x8B\xBC";  // steel
    pmi_attribute japanese(pmi_items_at({{0, kanji}, {1, "S1"}}));
    add_material_specification_text_to_dim2(record_, japanese.get());
    const dim2_subtext *s = last_block()->stxt[0];
    EXPECT_EQ(kanji + " (S1)", pmi_subtext_text(s));
    // The characters are stored signed, so byte 0xE9, 233, reads back as 233 - 256 = -23.
    EXPECT_EQ(-23, s->string->gco_chars[0]);  // 0xE9
    // A cut never splits a UTF-8 character: 85 three-byte characters are
    // 255 bytes, one more would be cut after the 85th.
    std::string many;
    for (int i = 0; i < 86; i++)
        many += "\xE9\x89\x84";
    // The leading "x" shifts the characters off the 255-byte limit: 1 + 84 * 3 = 253 bytes fit,
    // and the 85th character would need bytes 254 to 256. The cut therefore falls back to 253, two
    // bytes short of the limit.
    pmi_attribute cut(pmi_items_at({{3, "x" + many}}));
    add_general_note_text_to_dim2(record_, cut.get());
    EXPECT_EQ(("x" + many).substr(0, 253), pmi_block_lines(last_block())[0]);
    // Empty strings make no line.
    pmi_attribute empty(pmi_items_at({{3, ""}, {0, ""}}));
    add_part_identification_text_to_dim2(record_, empty.get());
    // The block itself is still added, with no sub-texts and a line count of 0, so code that reads
    // a block cannot count on a first sub-text.
    EXPECT_EQ(0, last_block()->nstxt);
    EXPECT_EQ(0, last_block()->nlines);
}

}  // namespace
