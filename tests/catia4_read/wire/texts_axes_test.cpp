// 3D texts carried by elements and axis elements, read through the whole
// read pass in both machine forms: one text DIMENSION2 per block with its
// defaults, attributes, font rules and orientation; damaged text records
// reported without losing the element; axis systems named, skipped, made
// right- or left-handed, and refused when their data are invalid.
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/texts_axes.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_dimension2.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {
const double kTextPi = 3.14159265358979323846;

// A point "TP1" carrying the text blocks, and the default axis.
tmw_model texted_point_model(const std::vector<tmw_text_block> &blocks, int form)
{
    tmw_model m;
    m.title = "TEXTS";
    m.form = form;
    tmw_element p = tmw_point_element("TP1", 1, 2, 3, form);
    // All the blocks share one sub record of the point, one after another in the order given.
    p.subs.push_back(tmw_texts_sub(blocks, form));
    m.elements.push_back(p);
    m.elements.push_back(tmw_default_axis(form));
    // The chain names the elements by index, so both must be in the model first.
    tmw_chain_workspace(m, {0, 1});
    return m;
}

// Everything but the characters keeps the block's defaults, which include no attribute part. A
// test that wants a size, font or colour also sets attributes.
tmw_text_block plain_text(const std::string &chars)
{
    tmw_text_block b;
    b.chars = chars;
    return b;
}

// Gives the characters of the first subtext of the first text. The length comes from nchars, and
// each code is narrowed to one char, so a double-byte character appears as two. The entry must
// exist and hold a text.
std::string text_of(const dimension2 *d)
{
    const dim2_string *s = d->text[0]->stxt[0]->string;
    std::string out;
    for (int i = 0; i < s->nchars; ++i)
        out += char(s->gco_chars[i]);
    return out;
}

const double kX[3] = {1, 0, 0}, kY[3] = {0, 1, 0}, kZ[3] = {0, 0, 1};
}  // namespace

class TextsAxesTest : public StoreReadTest {
protected:
    // Reads the model with the machine option set to match its form. The two must agree, so tests
    // go through here and not straight to read.
    int read_form(const tmw_model &m, int form)
    {
        translator_options.mvs = form == TMW_MVS;
        return read(m, "texts.model");
    }
    // Finds the k-th text entry in store order, counted from 0, or null when there are fewer.
    const dimension2 *text_entry(int k) const
    {
        std::vector<int> ids = entries_of_type(DIMENSION2);
        return k < int(ids.size()) ? static_cast<const dimension2 *>(store_.gco_data[ids[size_t(k)]].entity) : nullptr;
    }
    // The same lookup for axis systems, which are stored as ESPACE entries.
    const espace *axis_entry(int k) const
    {
        std::vector<int> ids = entries_of_type(ESPACE);
        return k < int(ids.size()) ? static_cast<const espace *>(store_.gco_data[ids[size_t(k)]].entity) : nullptr;
    }
};

TEST_F(TextsAxesTest, ThreeBlocksGiveThreeTextEntriesOfTheElement)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        std::vector<tmw_text_block> blocks = {plain_text("FIRST"), plain_text("SECOND TEXT"), plain_text("3")};
        blocks[1].position[0] = 5;
        ASSERT_EQ(0, read_form(texted_point_model(blocks, form), form));
        EXPECT_EQ(0, translator_options.read_status) << read_progress();
        std::vector<int> ids = entries_of_type(DIMENSION2);
        ASSERT_EQ(3u, ids.size()) << read_progress();
        // The address of the element in the model. Every text made from the element carries it as
        // he_id, so the three entries share one value.
        const int point = model_.elements[0].data_dw;
        const char *want[] = {"FIRST", "SECOND TEXT", "3"};
        for (int k = 0; k < 3; ++k) {
            const gco_data &e = store_.gco_data[ids[size_t(k)]];
            EXPECT_EQ(point, e.he_id);
            EXPECT_EQ('n', e.header->usage);
            EXPECT_EQ('m', e.header->realm);
            const dimension2 *d = static_cast<const dimension2 *>(e.entity);
            EXPECT_EQ(9, d->dim_type);
            ASSERT_EQ(1, d->ntext);
            EXPECT_EQ(0, d->text[0]->text_type);
            EXPECT_EQ(1, d->text[0]->nlines);
            ASSERT_EQ(1, d->text[0]->nstxt);
            EXPECT_EQ(want[k], text_of(d)) << form;
        }
        EXPECT_EQ(1u, count_in_progress("Info: 3D txt: SECOND TEXT")) << read_progress();
        // Each form is a separate read. The reset clears the first one, so the counts of 3 entries
        // and 1 progress line hold again for the second.
        reset_read();
    }
}

// The fields of one text, block by block, as each case sets them.
TEST_F(TextsAxesTest, BlockFieldsDefaultsAndFontRules)
{
    // A block and the values its entry must hold. The height is checked against the width as well,
    // because one size sets both.
    struct text_case {
        const char *name;
        tmw_text_block block;
        char justification, vjustification, proportional, visible;
        double slant, height, text_width, base_angle;
        const char *font;
        double orient_z[3];  // the normal, third column of orient
    };
    tmw_text_block bare = plain_text("BARE");
    tmw_text_block italic = plain_text("ITALIC");
    // The remaining fields are carried by the attribute part, so they count only when this is set.
    italic.attributes = true;
    italic.italic = true;
    italic.size = 3;
    italic.thickness = 2;
    italic.angle = 90;
    tmw_text_block fixed = plain_text("FIXED");
    fixed.attributes = true;
    fixed.fixed = true;
    fixed.centred = false;
    fixed.shown = false;
    tmw_text_block old = plain_text("OLD");
    old.attributes = true;
    // A font whose name starts with $$OLD keeps that name and turns the placement to left and
    // middle, though centred was not cleared.
    old.font = "$$OLDFNT";
    tmw_text_block blank_font = plain_text("BLANKS");
    blank_font.attributes = true;
    // Eight blanks count as no font at all and give the default CHR_DSUS.
    blank_font.font = "        ";
    tmw_text_block turned = plain_text("TURNED");
    turned.attributes = true;
    // The normal is base x up = (2, 0, 0), scaled to (1, 0, 0). The base has length 2 so that a
    // missing scaling would show.
    const double base[3] = {0, 2, 0}, up[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        turned.base[i] = base[i];
        turned.up[i] = up[i];
    }
    // Angles are stored in radians: 90 degrees becomes pi / 2, and italic is a slant of 30
    // degrees, pi / 6. The size 3 goes to height and width, the thickness 2 to text_width. The
    // usual normal (0, -1, 0) is X x Z, a text that stands upright in the XZ plane.
    const text_case cases[] = {
        {"no attribute part", bare, 'c', 'b', 'y', 'y', 0, 1, 1, 0, "CHR_DSUS", {0, -1, 0}},
        {"italic, size 3, 90 degrees",
         italic,
         'c',
         'b',
         'y',
         'y',
         kTextPi / 6,
         3,
         2,
         kTextPi / 2,
         "CHR_DSUS",
         {0, -1, 0}},
        {"fixed pitch, left, not shown", fixed, 'l', 'b', 'n', 'n', 0, 1, 1, 0, "CHR_DSUS", {0, -1, 0}},
        {"$$OLD font", old, 'l', 'm', 'y', 'y', 0, 1, 1, 0, "$$OLDFNT", {0, -1, 0}},
        {"font of blanks", blank_font, 'c', 'b', 'y', 'y', 0, 1, 1, 0, "CHR_DSUS", {0, -1, 0}},
        {"base along y", turned, 'c', 'b', 'y', 'y', 0, 1, 1, 0, "CHR_DSUS", {1, 0, 0}},
    };
    for (int form : {TMW_AIX, TMW_MVS})
        for (const text_case &c : cases) {
            // The copy keeps the case unchanged while every text gets the same position, which has
            // three different coordinates so that swapped axes show.
            tmw_text_block b = c.block;
            b.position[0] = 4;
            b.position[1] = 5;
            b.position[2] = 6;
            ASSERT_EQ(0, read_form(texted_point_model({b}, form), form)) << c.name;
            std::vector<int> ids = entries_of_type(DIMENSION2);
            ASSERT_EQ(1u, ids.size()) << c.name << read_progress();
            const gco_data &e = store_.gco_data[ids[0]];
            const dimension2 *d = static_cast<const dimension2 *>(e.entity);
            const Gco_char_block2 *t = d->text[0];
            const dim2_subtext *s = t->stxt[0];
            EXPECT_EQ(c.visible, e.header->visible) << c.name;
            EXPECT_EQ(c.justification, t->params.justification) << c.name;
            EXPECT_EQ(c.vjustification, t->params.vjustification) << c.name;
            EXPECT_EQ(c.proportional, t->params.proportional) << c.name;
            EXPECT_NEAR(c.base_angle, t->params.base_angle, 1e-12) << c.name;
            EXPECT_NEAR(c.slant, s->params.slant, 1e-15) << c.name;
            EXPECT_EQ(c.height, s->params.height) << c.name;
            EXPECT_EQ(c.height, s->params.width) << c.name;
            EXPECT_EQ(c.text_width, s->params.text_width) << c.name;
            EXPECT_EQ(1.0, s->params.inter_char_spacing) << c.name;
            EXPECT_EQ(-1, s->params.font_id) << c.name;
            EXPECT_EQ(1, s->params.text_density) << c.name;
            EXPECT_STREQ(c.font, s->params.font_name) << c.name;
            EXPECT_EQ(c.block.chars, text_of(d)) << c.name << " form " << form;
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(c.orient_z[i], t->orient[i][2], 1e-12) << c.name << " " << i;
            // The origin is the position in the text's own axes.
            double origin[3] = {0, 0, 0};
            // Each component is the position dotted with one column of orient. With the normal (0,
            // -1, 0) the third one is -5, and for the turned text, with (1, 0, 0), it is 4.
            const double position[3] = {4, 5, 6};
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < 3; ++i)
                    origin[k] += position[i] * t->orient[i][k];
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(origin[k], t->origin[k], 1e-12) << c.name;
            EXPECT_EQ(0, translator_options.read_status) << c.name << read_progress();
            reset_read();
        }
}

TEST_F(TextsAxesTest, TextColourIsItsOwnOrTheElements)
{
    tmw_text_block own = plain_text("OWN");
    own.attributes = true;
    own.colour = 5;
    tmw_text_block none = own;
    none.chars = "NONE";
    // The block still has the colour 5 copied from the first one, but this flag makes the reader
    // ignore it and use the colour of the element.
    none.no_colour = true;
    tmw_model m = texted_point_model({own, none}, TMW_AIX);
    m.elements[0].flags |= 0x80;
    m.elements[0].colour = 2;  // the element's colour index 3
    ASSERT_EQ(0, read_form(m, TMW_AIX));
    std::vector<int> ids = entries_of_type(DIMENSION2);
    ASSERT_EQ(2u, ids.size());
    // get_cat_colour works in place: the colour index goes in and the packed colour comes out. The
    // expected values are thus made by the same conversion as the stored ones, and need the model
    // to be loaded.
    int model = 1, own_packed = 5, element_packed = 3;
    get_cat_colour(&model, &own_packed);
    get_cat_colour(&model, &element_packed);
    const int want[2] = {own_packed, element_packed};
    for (int k = 0; k < 2; ++k) {
        int32_t kind = 0, colour = 0;
        ASSERT_EQ(0, get_colour_attribute(store_.gco_data, ids[size_t(k)], &kind, &colour));
        EXPECT_EQ(100, kind);
        EXPECT_EQ(want[k], colour) << k;
        // The colour is kept twice, as an attribute of the entry and in the parameters of the
        // subtext, and the two must agree.
        EXPECT_EQ(want[k], text_entry(k)->text[0]->stxt[0]->params.colour) << k;
    }
}

TEST_F(TextsAxesTest, LongTextsAreCutAndUnknownFontsKeepTheirCodes)
{
    // 90 characters are ten more than the 80 a text may keep, and the first 80 remain.
    tmw_text_block longer = plain_text(std::string(90, 'A'));
    tmw_text_block strange = plain_text("ODD");
    strange.attributes = true;
    strange.font = "NOSUCHFT";
    ASSERT_EQ(0, read_form(texted_point_model({longer, strange}, TMW_AIX), TMW_AIX));
    ASSERT_EQ(2u, entries_of_type(DIMENSION2).size()) << read_progress();
    EXPECT_EQ(std::string(80, 'A'), text_of(text_entry(0)));
    EXPECT_EQ("ODD", text_of(text_entry(1)));
    const int point = model_.elements[0].data_dw;
    EXPECT_EQ(1u, count_in_progress("Warning: 3D text 1 of catia id " + std::to_string(point) +
                                    " has 90 characters - cut to 80"))
        << read_progress();
    EXPECT_EQ(1u, count_in_progress("Warning: failed to translate font NOSUCHFT")) << read_progress();
    // A cut text and an unknown font are only warnings, so the read status stays 0 and both texts
    // are in the store.
    EXPECT_EQ(0, translator_options.read_status);
}

TEST_F(TextsAxesTest, DamagedTextRecordsAreReportedAndTheElementKept)
{
    // One way to spoil the second of three blocks, with the reason the reader must print and the
    // number of texts that survive.
    struct damage_case {
        const char *name;
        int length_words;  // of the second block; -1 as written
        int stored_chars;  // of the second block; -1 as written
        bool attributes;
        const char *why;
        size_t texts;  // the texts made before the damage
    };
    // A length of 0 would never lead on to the next block, and 60 words reach beyond the record.
    // The other two keep a usable start but claim more than the block holds: 200 characters, or an
    // attribute part in a block of only 7 words.
    const damage_case cases[] = {
        {"length 0", 0, -1, false, "block length 0", 1},
        {"length past the record", 60, -1, false, "block runs past the text record", 1},
        {"characters past the block", -1, 200, false, "characters or attributes run past the block", 1},
        {"attribute part cut", 7, -1, true, "characters or attributes run past the block", 1},
    };
    for (int form : {TMW_AIX, TMW_MVS})
        for (const damage_case &c : cases) {
            tmw_text_block second = plain_text("DAMAGED");
            second.length_words = c.length_words;
            second.stored_chars = c.stored_chars;
            second.attributes = c.attributes;
            // The blocks are found one from the length of the other, so nothing after a damaged
            // one is read. That leaves GOOD and drops AFTER, giving 1 text and not 2.
            tmw_model m = texted_point_model({plain_text("GOOD"), second, plain_text("AFTER")}, form);
            ASSERT_EQ(0, read_form(m, form)) << c.name;
            // The read itself returns 0 and goes on; the damage shows in read_status and in the
            // progress line.
            EXPECT_EQ(1, translator_options.read_status) << c.name;
            EXPECT_EQ(c.texts, entries_of_type(DIMENSION2).size()) << c.name << read_progress();
            EXPECT_EQ(1u, entries_of_type(POINT).size()) << c.name;
            const int point = model_.elements[0].data_dw;
            EXPECT_EQ(
                1u, count_in_progress("Error: 3D text 2 of catia id " + std::to_string(point) + " not read - " + c.why))
                << c.name << "\n"
                << read_progress();
            reset_read();
        }
}

// A Kanji-font text holds host double-byte codes: it is read with them
// turned into Shift JIS (host 0x4141 0x4541, "AAEA" as an AIX file holds
// it, is Greek alpha 0x83BF and the Kanji for one 0x88EA), beside the
// other texts.
TEST_F(TextsAxesTest, KanjiTextsAreReadAsShiftJisBesideTheOthers)
{
    tmw_text_block kanji = plain_text("AAEA");
    kanji.attributes = true;
    kanji.font = "KANJ0001";
    ASSERT_EQ(0, read_form(texted_point_model({kanji, plain_text("LATIN")}, TMW_AIX), TMW_AIX));
    ASSERT_EQ(2u, entries_of_type(DIMENSION2).size());
    EXPECT_EQ(0, translator_options.read_status);
    std::string kanji_text, latin;
    // The texts are told apart by their content, so the test does not depend on the order of the
    // entries.
    for (int k = 0; k < 2; ++k) {
        const std::string t = text_of(text_entry(k));
        (t == "LATIN" ? latin : kanji_text) = t;
    }
    EXPECT_EQ("LATIN", latin);
    // Two characters of two bytes each, so the four codes of the text are compared byte by byte.
    EXPECT_EQ(std::string("\x83\xBF\x88\xEA"), kanji_text);
    // The Kanji font keeps its Shift JIS bytes: no character table is missed.
    EXPECT_EQ(0u, count_in_progress("failed to translate font")) << read_progress();
}

TEST_F(TextsAxesTest, TextsAreLeftAloneWhenTheTextMaskIsOff)
{
    // The reset comes first, since it would undo the mask set after it. The test then opens the
    // model and calls get_cat_gco itself, so that the mask is in place when the entries are made.
    reset_selection_masks_cat();
    ent_type_mask[ENT_MASK_TEXT] = MASK_OFF;
    translator_options.mvs = 0;
    tmw_model m = texted_point_model({plain_text("HIDDEN")}, TMW_AIX);
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    std::string path = write(f, "masked.model");
    ASSERT_EQ(0, open(path, 1));
    // The path is a heap string held by a global, so the old one is freed before the copy replaces
    // it.
    free(current_model_path);
    current_model_path = strdup(path.c_str());
    ASSERT_EQ(0, get_cat_gco(&store_));
    EXPECT_EQ(0u, entries_of_type(DIMENSION2).size());
    EXPECT_EQ(1u, entries_of_type(POINT).size());
}

TEST_F(TextsAxesTest, TextCountAndBlockReader)
{
    tmw_text_block second = plain_text("SECOND");
    second.attributes = true;
    second.size = 7;
    tmw_model m = texted_point_model({plain_text("ONE"), second}, TMW_AIX);
    load_model(m);
    // The address is taken after load_model, when the elements have been laid out.
    const int point = m.elements[0].data_dw;
    int count = -1, ier = -1;
    get_cat_text_count(1, point, &count, &ier);
    EXPECT_EQ(2, count);
    EXPECT_EQ(0, ier);
    cat_3d_text t;
    // Blocks are counted from 1, so 2 is the second one and 3, asked for below, is past the end
    // and answers CAT_TEXT_NO_BLOCK.
    get_cat_text_block(1, point, 2, &t, &ier);
    EXPECT_EQ(0, ier);
    EXPECT_EQ(6, t.nchars);
    EXPECT_STREQ("SECOND", t.chars);
    EXPECT_EQ(7, t.size);
    get_cat_text_block(1, point, 3, &t, &ier);
    EXPECT_EQ(CAT_TEXT_NO_BLOCK, ier);
    // An element without texts.
    get_cat_text_count(1, m.elements[1].data_dw, &count, &ier);
    // The default axis has no text record. That gives a count of 0 together with a nonzero ier,
    // unlike the point above.
    EXPECT_EQ(0, count);
    EXPECT_NE(0, ier);
}

// Axis systems: the default one left out, the others named by their
// identifier or first text, right- or left-handed as stored.
TEST_F(TextsAxesTest, AxisSystemsNamedSkippedAndHanded)
{
    // One axis element, with the number of ESPACE entries it must give and the name expected. With
    // built at 0 no name is compared.
    struct axis_case {
        const char *name;
        const char *ident;
        const char *text;  // the first 3D text, or null
        int use_text;
        bool left;  // Z stored as -(X x Y)
        size_t built;
        const char *want_name;
        const char *line;  // a progress line the case writes, or null
    };
    // Only the full identifier *AXS1 marks the default axis; *AXS12 begins the same way and is
    // built. A first text replaces the identifier when use_text is 1, and then even *AXS1 is
    // built, under the name FRAME B.
    const axis_case cases[] = {
        {"the default axis", "*AXS1", nullptr, 1, false, 0, nullptr, nullptr},
        {"named by its identifier", "*AXS12", nullptr, 1, false, 1, "*AXS12", nullptr},
        {"named by its text", "*AXS12", "FRAME A", 1, false, 1, "FRAME A", "Info: 3d text catia id "},
        {"text name off", "*AXS12", "FRAME A", 0, false, 1, "*AXS12", nullptr},
        {"the default axis named by a text", "*AXS1", "FRAME B", 1, false, 1, "FRAME B", nullptr},
        {"left-handed", "LEFT", nullptr, 1, true, 1, "LEFT", "is left-handed"},
    };
    for (int form : {TMW_AIX, TMW_MVS})
        for (const axis_case &c : cases) {
            tmw_model m;
            m.title = "AXES";
            m.form = form;
            // X x Y is (0, 0, 1), so a stored Z of (0, 0, -1) makes the system left-handed.
            const double z_left[3] = {0, 0, -1}, origin[3] = {10, 20, 30};
            tmw_element axis = tmw_axis_element(c.ident, kX, kY, c.left ? z_left : kZ, origin, form);
            if (c.text)
                axis.subs.push_back(tmw_texts_sub({plain_text(c.text)}, form));
            m.elements.push_back(tmw_point_element("P1", 0, 0, 0, form));
            m.elements.push_back(axis);
            tmw_chain_workspace(m, {0, 1});
            translator_options.use_axis_text_name = c.use_text;
            ASSERT_EQ(0, read_form(m, form)) << c.name;
            EXPECT_EQ(0, translator_options.read_status) << c.name << read_progress();
            std::vector<int> ids = entries_of_type(ESPACE);
            ASSERT_EQ(c.built, ids.size()) << c.name << read_progress();
            if (c.line) {
                EXPECT_EQ(1u, count_in_progress(c.line)) << c.name << read_progress();
            }
            // The default axis gives no entry, so ids[0] exists only in the other cases.
            if (c.built) {
                const gco_data &e = store_.gco_data[ids[0]];
                EXPECT_EQ(model_.elements[1].data_dw, e.he_id) << c.name;
                EXPECT_EQ('n', e.header->usage);
                const espace *a = static_cast<const espace *>(e.entity);
                EXPECT_STREQ(c.want_name, a->name) << c.name;
                // The rows of mapping are the X, Y and Z directions. A left-handed system keeps
                // its own Z, with (0, 0, -1) in the third row, and is noted in the progress file
                // but not turned round.
                const double want_z = c.left ? -1 : 1;
                const double rows[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, want_z}};
                for (int i = 0; i < 3; ++i) {
                    EXPECT_EQ(origin[i], a->offset[i]) << c.name;
                    EXPECT_EQ(1.0, a->scale[i]) << c.name;
                    for (int j = 0; j < 3; ++j)
                        EXPECT_EQ(rows[i][j], a->mapping[i][j]) << c.name << " " << i << j;
                }
                EXPECT_EQ(1u, count_in_progress("3d axis")) << c.name;
            }
            reset_read();
        }
}

TEST_F(TextsAxesTest, InvalidAxesAreReportedAndTheRestRead)
{
    const double zero[3] = {0, 0, 0}, origin[3] = {1, 2, 3};
    tmw_model m;
    m.title = "BAD AXES";
    // A zero X vector has no direction, so the axis is refused although Y, Z and the origin are
    // usable. It comes before the point, which shows that reading goes on after the refusal.
    m.elements.push_back(tmw_axis_element("BADX", zero, kY, kZ, origin, TMW_AIX));
    m.elements.push_back(tmw_point_element("P1", 0, 0, 0, TMW_AIX));
    tmw_chain_workspace(m, {0, 1});
    ASSERT_EQ(0, read_form(m, TMW_AIX));
    // The refused axis sets the read status to 1 but leaves no entry in the store.
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_EQ(0u, entries_of_type(ESPACE).size());
    EXPECT_EQ(1u, entries_of_type(POINT).size());
    EXPECT_EQ(1u, count_in_progress("Error: Axis data invalid vector definition")) << read_progress();
    EXPECT_EQ(1u, count_in_progress("Error: Axis origin  1.000000 2.000000 3.000000"));
}

TEST_F(TextsAxesTest, AxisDescriptionTooShortAndLongTextNames)
{
    tmw_model m;
    m.title = "AXIS DATA";
    const double origin[3] = {0, 0, 0};
    tmw_element named = tmw_axis_element("NAMED", kX, kY, kZ, origin, TMW_AIX);
    // The text has 60 characters so that the name is too long for the usual progress line and goes
    // on one of its own.
    named.subs.push_back(tmw_texts_sub({plain_text(std::string(60, 'N'))}, TMW_AIX));
    m.elements.push_back(named);
    tmw_chain_workspace(m, {0});
    load_model(m);
    const int jent = m.elements[0].data_dw;
    // An axis needs 12 numbers: three directions and an origin, with three coordinates each.
    double data[12] = {};
    gco_data entry{};
    // With 11 values the call fails before it builds anything, so the entry keeps its null header
    // and there is nothing to free.
    EXPECT_EQ(-1, dr_cat_axis(1, jent, data, 11, 0, 'n', &entry));
    EXPECT_EQ(1u, count_in_progress("Error: Insufficient data for axis 88")) << read_progress();
    EXPECT_EQ(nullptr, entry.header);
    // The description as the reader gives it, and a 60-character name on
    // its own line, indented.
    int lmat = 12, ier = 0, model = 1;
    dr_cat_data(&model, &m.elements[0].data_dw, &lmat, data, &ier);
    ASSERT_EQ(0, ier);
    // The usage letter passed in reaches the header unchanged.
    ASSERT_EQ(0, dr_cat_axis(1, jent, data, lmat, 0, 'g', &entry));
    EXPECT_EQ('g', entry.header->usage);
    EXPECT_NE(std::string::npos, progress_text().find(" \n     " + std::string(60, 'N') + "\n")) << read_progress();
    espace *a = static_cast<espace *>(entry.entity);
    // This entry was never put in a store, so the test frees its record and header itself.
    free_espace(&a);
    free_entity_header(&entry.header);
}
