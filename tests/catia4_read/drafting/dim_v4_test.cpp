// V4 annotations into DIMENSION2 records, from annotations set piece by
// piece through a decoding table of the test's own: the kind of each
// annotation type, chains, the appearance, the texts with their blocks,
// lines and scores, and the drawn lines cut by a mask with the symbols on
// them. Lengths in model units (mm), angles as stated.
#include "catia4_read/drafting/dim_v4.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"
#include "tests/catia4_read/drafting/dim_v4_fake.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

namespace {
// Feeds hand-written annotations to dr_cat_dim_v4 and checks the dimension record it appends to
// the store. The fixture gives every test a new store holding drawing -2 and the unturned view 2
// on it, an emptied fake decoding and fixed translator options. A test sets an annotation under an
// element number, has it read and compares the record with the numbers it wrote; the last tests
// also move the record from its view onto the sheet. Decoding table and options are shared by the
// whole process, so TearDown takes the table out and puts the options back.
const double k_pi = 3.141592653589793;
const int k_plane = 2;  // the view's background plane

class DimV4Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The options are global, so the values found are kept here and put back by TearDown; a
        // test may then change them freely.
        saved_ = translator_options;
        translator_options.pt_assoc = 0;
        translator_options.validate = 0;
        translator_options.units_factor = 1.0;
        translator_options.debug_level = 0;
        fake_dim() = fake_decoding{};
        set_cat_dim_decode(fake_dim_ops());
        init_gco_block(&store_, 1);
        // The view below names its sheet by 500, the drawing's he_id, and not by its number -2.
        add_drawing(-2, 500);
        add_view(k_plane, 600, 500, 0, 1, 0, 0);
    }
    void TearDown() override
    {
        set_cat_dim_decode(nullptr);
        free_gco_block(&store_);
        translator_options = saved_;
    }
    int add_entry(int type, int he_id, void *record)
    {
        const int id = add_gco_entry(&store_);
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'n');
        store_.gco_data[id].he_id = he_id;
        store_.gco_data[id].entity = record;
        return id;
    }
    int add_drawing(int number, int he_id)
    {
        drawing *d = create_drawing(0);
        d->ent_type = DRAWING;
        d->number = number;
        return add_entry(DRAWING, he_id, d);
    }
    // A view of drawing `sheet` (its he_id) at angle (degrees), scale and
    // translation on the sheet.
    int add_view(int number, int he_id, int sheet, double angle, double scale, double tx, double ty)
    {
        view *v = create_view(0);
        v->ent_type = VIEW;
        v->number = number;
        v->drawing_id = sheet;
        v->scale = {scale, scale};
        v->draw_data = 1;
        // Angles are given in degrees but stored in radians: 90 becomes pi / 2.
        v->draw_angle = angle * k_pi / 180;
        v->draw_tr[0] = tx;
        v->draw_tr[1] = ty;
        return add_entry(VIEW, he_id, v);
    }
    // Reads annotation jent; the record made, or null.
    const dimension2 *read(int jent, int element_subtype = 1)
    {
        // The reader is given the entry array and a count, not the store, so room for one more
        // entry is made first and the count is written back by hand below.
        must_be_zero(reserve_gco_entries(&store_, 1));
        int count = store_.num_ents;
        result_ = dr_cat_dim_v4(0, jent, element_subtype, 7, 'n', k_plane, 0x112233, &count, &store_.gco_data);
        // Exactly one more entry counts as added; otherwise the caller gets null and finds the
        // reader's result in result_.
        const bool added = count == store_.num_ents + 1;
        store_.num_ents = count;
        return added ? static_cast<const dimension2 *>(store_.gco_data[count - 1].entity) : nullptr;
    }
    // A fatal gtest assertion returns without a value, which does not compile in read, as that
    // returns a pointer. Here it records the failure and ends this helper, and read goes on.
    static void must_be_zero(int r) { ASSERT_EQ(0, r); }
    static const Gco_char_block2 *block(const dimension2 *d, int type)
    {
        for (int k = 0; k < d->ntext; ++k)
            if (d->text[k]->text_type == type)
                return d->text[k];
        return nullptr;
    }
    static std::string chars(const dim2_subtext *s)
    {
        std::string out;
        for (int k = 0; k < s->string->nchars; ++k)
            out += char(s->string->gco_chars[k]);
        return out;
    }

    translator_option_state saved_;
    gco_block store_;
    int result_ = 0;
};

// One text of the value kind, so that the annotation is stored.
fake_ann with_value(int type, int subkind)
{
    fake_ann a;
    a.type = type;
    a.subkind = subkind;
    a.texts.push_back(fake_text(1, "25.4", 5, 1));
    return a;
}
}  // namespace

// Sub-type -1 marks a pair with no sub-type of its own, such as 4/9 and 5/7, and the record is
// stored all the same. The value text from with_value keeps each annotation from being refused as
// empty.
TEST_F(DimV4Test, AnnotationTypeAndSubKindGiveDimensionTypeAndSubType)
{
    struct row {
        int type, subkind;
        int dim_type, sub_type;
    };
    // Types 7 and 11 to 14 arrive from the decoding as 0.
    const row rows[] = {
        {1, 0, 0, 5},  {2, 1, 0, 4},  {2, 2, 3, 4},   {3, 1, 2, -1}, {3, 2, 2, -1}, {4, 1, 1, 13},
        {4, 2, 1, 11}, {4, 3, 1, 14}, {4, 4, 1, 12},  {4, 5, 1, 14}, {4, 9, 1, -1}, {5, 1, 1, 7},
        {5, 2, 1, 5},  {5, 3, 1, 9},  {5, 4, 1, 6},   {5, 5, 1, 9},  {5, 6, 1, 8},  {5, 7, 1, -1},
        {6, 0, 6, 0},  {9, 0, 9, -1}, {15, 0, 9, -1}, {0, 0, 0, -1},
    };
    int jent = 100;
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(r.type) + "/" + std::to_string(r.subkind));
        fake_dim().anns[++jent] = with_value(r.type, r.subkind);
        const dimension2 *d = read(jent);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(r.dim_type, d->dim_type);
        EXPECT_EQ(r.sub_type, d->sub_type);
        EXPECT_EQ(k_plane, d->picture_number);
        EXPECT_EQ('n', d->associative);
        EXPECT_EQ(0, d->ndatum);
        const entity_header *h = store_.gco_data[store_.num_ents - 1].header;
        EXPECT_EQ(DIMENSION2, h->entity_type);
        EXPECT_EQ('v', h->realm);
        EXPECT_EQ(k_plane, h->realm_id);
        EXPECT_EQ(jent, store_.gco_data[store_.num_ents - 1].he_id);
    }
    // A chamfer's measure type chooses its sub-type.
    for (int measure : {1, 2, 3, 4, 7}) {
        fake_ann a = with_value(6, 0);
        a.params["SMECHA  "] = {double(measure)};
        fake_dim().anns[++jent] = a;
        const dimension2 *d = read(jent);
        ASSERT_NE(nullptr, d);
        // Measures 1 to 4 become 0 to 3; 7 is outside that range and gives -1. Without the
        // parameter the table above expects 0.
        EXPECT_EQ(measure <= 4 ? measure - 1 : -1, d->sub_type) << measure;
    }
}

// Of the sub-types tried here, 2 gives the record an appearance while 1 and 4 leave the pointer
// null, so code that uses the appearance has to look first. Sub-type 3 carries one too, as the
// chain test shows.
TEST_F(DimV4Test, OnlyDimensionDataSubTypesCarryAnAppearance)
{
    int jent = 10;
    for (int subtype : {1, 2, 4}) {
        fake_dim().anns[++jent] = with_value(1, 0);
        const dimension2 *d = read(jent, subtype);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(subtype == 2, d->appearance != nullptr) << subtype;
        EXPECT_EQ(0, d->nvals);
    }
}

// The head lends the entry its number 40 but none of its pieces: its text HEAD must not turn up
// among the three sub-texts, which follow the order of the chain.
TEST_F(DimV4Test, ChainOfHeadAndThreeMembersGivesOneEntryOfTheMembersPieces)
{
    fake_ann head = with_value(1, 0);
    head.texts[0] = fake_text(1, "HEAD", 0, 0);
    fake_dim().anns[40] = head;
    for (int k = 1; k <= 3; ++k) {
        fake_ann m = with_value(1, 0);
        m.texts[0] = fake_text(1, std::to_string(k), 10.0 * k, 1);
        // The lines run 0 to 10, 10 to 20 and 20 to 30 mm. They touch end to end and still have to
        // stay three graphics.
        m.lines.push_back(fake_component(1, 10.0 * (k - 1), 0, 10.0 * k, 0));
        fake_dim().anns[40 + k] = m;
    }
    // The last member links back to the head; this is how the end of a chain is told from a break.
    fake_dim().next = {{40, 41}, {41, 42}, {42, 43}, {43, 40}};
    const int before = store_.num_ents;
    const dimension2 *d = read(40, 3);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(before + 1, store_.num_ents);
    EXPECT_EQ(40, store_.gco_data[store_.num_ents - 1].he_id);
    const Gco_char_block2 *b = block(d, 1);
    ASSERT_NE(nullptr, b);
    ASSERT_EQ(3, b->nstxt);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(std::to_string(k + 1), chars(b->stxt[k]));
    EXPECT_EQ(3, d->ngraphics);
    EXPECT_NE(nullptr, d->appearance);
}

// Reading with sub-type 3 follows the links. Whatever was found before the break, the result is -1
// and the store keeps its size.
TEST_F(DimV4Test, BrokenEmptyOrEndlessChainsAddNothing)
{
    struct row {
        const char *what;
        std::map<int, int> next;
    };
    const row rows[] = {
        {"head followed by the head", {{50, 50}}},
        {"no member after the second", {{50, 51}, {51, 0}}},
        {"never back at the head", {}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        fake_dim().anns.clear();
        for (int k = 50; k < 60; ++k)
            fake_dim().anns[k] = with_value(1, 0);
        fake_dim().next = r.next;
        // Each member leads to one never seen before (and holds nothing).
        fake_dim().endless = r.next.empty();
        fake_dim().fallback = fake_ann{};
        fake_dim().next_calls = 0;
        const int before = store_.num_ents;
        EXPECT_EQ(nullptr, read(50, 3));
        EXPECT_EQ(-1, result_);
        EXPECT_EQ(before, store_.num_ents);
        // The endless fake never reports an end, so the reader has to give up by itself; this
        // bounds the calls it may take.
        EXPECT_LE(fake_dim().next_calls, 50001);
    }
}

TEST_F(DimV4Test, AnnotationWithoutTextsGraphicsOrSymbolsIsNotStored)
{
    fake_ann a;
    a.type = 1;
    fake_dim().anns[70] = a;
    EXPECT_EQ(nullptr, read(70));
    EXPECT_EQ(-1, result_);
    fake_dim().anns[71] = fake_ann{};
    fake_dim().anns[71].type_error = 1994;
    EXPECT_EQ(nullptr, read(71));
}

// A negative count of any kind of component is damage: the element is
// refused with its id and the count, nothing of it is stored, and the next
// element still reads.
TEST_F(DimV4Test, NegativeComponentCountsRefuseTheElementNamingIt)
{
    // One count is negative in each case, and what holds the very words the message has to use for
    // it. INT32_MIN is the extreme case: its sign cannot be flipped within an int.
    struct {
        const char *what;
        dim_counts counts;
    } cases[] = {
        {"texts", {-1, 0, 0, 0, 0, 0, 0}},           {"extension lines", {1, -2, 0, 0, 0, 0, 0}},
        {"dimension lines", {1, 0, -3, 0, 0, 0, 0}}, {"symbols", {1, 0, 0, -4, 0, 0, 0}},
        {"frames", {1, 0, 0, 0, INT32_MIN, 0, 0}},   {"geometric components", {1, 0, 0, 0, 0, -6, 0}},
        {"masks", {1, 0, 0, 0, 0, 0, -7}},
    };
    int jent = 80;
    for (const auto &c : cases) {
        fake_ann a;
        a.type = 1;
        a.damaged_counts = true;
        a.counts = c.counts;
        fake_dim().anns[jent] = a;
        std::string text;
        {
            ProgressCapture progress;
            EXPECT_EQ(nullptr, read(jent)) << c.what;
            text = progress.text();
        }
        EXPECT_NE(0, result_) << c.what;
        const int count = c.counts.texts < 0        ? c.counts.texts
                          : c.counts.extensions < 0 ? c.counts.extensions
                          : c.counts.lines < 0      ? c.counts.lines
                          : c.counts.symbols < 0    ? c.counts.symbols
                          : c.counts.frames < 0     ? c.counts.frames
                          : c.counts.geometry < 0   ? c.counts.geometry
                                                    : c.counts.masks;
        // For the second case this gives "annotation catia id 81: a count of -2 extension lines".
        const std::string line =
            "annotation catia id " + std::to_string(jent) + ": a count of " + std::to_string(count) + " " + c.what;
        EXPECT_NE(std::string::npos, text.find(line)) << text;
        ++jent;
    }
}

// A piece's reader that throws (memory runs out, a container's length
// error) once left the record being built, and the pieces already read into
// it, to the guard above the read pass: 768 bytes and more a throw, which
// the sanitized build's leak check reports. The throw reaches the caller,
// and the store gains no entry.
TEST_F(DimV4Test, APieceReaderThatThrowsLeavesNoRecordBehind)
{
    struct {
        const char *piece;
        int member;  // the chain member whose piece throws
    } cases[] = {{"text", 51}, {"line", 52}, {"symbol", 51}, {"symbol", 52}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.piece) + " of member " + std::to_string(c.member));
        fake_dim() = fake_decoding{};
        for (int k = 0; k <= 2; ++k) {
            fake_ann a = with_value(1, 0);
            a.lines.push_back(fake_component(1, 0, 0, 10, 0));
            a.symbols.push_back(fake_symbol(1, 0, 0, 1, 1));
            fake_dim().anns[50 + k] = a;
        }
        fake_dim().next = {{50, 51}, {51, 52}, {52, 50}};
        // Lambdas without a capture convert to the plain function pointers of the table, and a
        // static can be used in them without one. The static is initialised only once, so the
        // value is assigned again for each case.
        static int throwing_member = 0;
        throwing_member = c.member;
        dim_decode_ops ops = *fake_dim_ops();
        const std::string piece = c.piece;
        if (piece == "text")
            ops.text = [](int jent, int i, ann_text_desc *out) {
                // A throw may stand as one branch of ?: and the expression keeps the type of the
                // other, so the lambda still returns int.
                return jent == throwing_member ? throw std::bad_alloc() : fake_calls::text(jent, i, out);
            };
        else if (piece == "line")
            ops.line = [](int jent, int i, dim_component *out) {
                return jent == throwing_member ? throw std::length_error("count") : fake_calls::line(jent, i, out);
            };
        else
            ops.symbol = [](int jent, int i, dim_symbol_data *out) {
                return jent == throwing_member ? throw std::bad_alloc() : fake_calls::symbol(jent, i, out);
            };
        set_cat_dim_decode(&ops);
        const int before = store_.num_ents;
        bool threw = false;
        try {
            read(50, 3);
        } catch (const std::exception &) {
            threw = true;
        }
        // The table set above is a local of this round, so the lasting one is put back before it
        // goes out of scope.
        set_cat_dim_decode(fake_dim_ops());
        EXPECT_TRUE(threw);
        EXPECT_EQ(before, store_.num_ents);
    }
}

TEST_F(DimV4Test, AppearanceTakesDualValueUnitsAndStandard)
{
    struct row {
        const char *what;
        int dual;              // UFDUAL value, 0 not available
        // Expected numbers: ISO 0, JIS 1, ANSI 2, DIN 4, ASME 5; a missing or unknown name falls
        // back to 0, the same as ISO.
        const char *standard;  // UNMSTD name, null not available
        int pt_assoc;
        // Counts towards the unit name under pt_assoc alone: 25.4 then gives IN, and without it
        // MM. A factor of 1.0005 is near enough to 1 to be MM.
        double units;  // mm per model unit
        int want_display, want_standard;
        const char *want_units;
    };
    const row rows[] = {
        {"no dual value", 1, nullptr, 0, 1.0, 0, 0, "MM"},
        {"dual parameter not available", 0, nullptr, 0, 1.0, 0, 0, "MM"},
        {"dual value", 2, "ISO", 0, 1.0, 1, 0, "MM"},
        {"inch model, point-associative", 1, "ANSI", 1, 25.4, 0, 2, "IN"},
        {"nearly mm, point-associative", 1, "DIN", 1, 1.0005, 0, 4, "MM"},
        {"inch model without pt_assoc", 1, "JIS", 0, 25.4, 0, 1, "MM"},
        {"ASME", 1, "ASME", 0, 1.0, 0, 5, "MM"},
        {"unknown standard", 1, "UNKNOWN", 0, 1.0, 0, 0, "MM"},
    };
    int jent = 200;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        translator_options.pt_assoc = r.pt_assoc;
        translator_options.units_factor = r.units;
        fake_ann a = with_value(1, 0);
        // A 0 leaves the parameter out altogether, so the reader gets a null buffer, which has to
        // read like the value 1: no dual value.
        if (r.dual)
            a.params["UFDUAL  "] = {double(r.dual)};
        if (r.standard)
            a.names["UNMSTD  "] = r.standard;
        fake_dim().anns[++jent] = a;
        const dimension2 *d = read(jent, 2);
        ASSERT_NE(nullptr, d);
        const dim2_appearance *p = d->appearance;
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(r.want_display, p->dual_mode_display);
        EXPECT_EQ(0, p->dual_mode_position);
        EXPECT_EQ(r.want_standard, p->standard);
        EXPECT_STREQ(r.want_units, p->first_value->units);
        EXPECT_EQ(1, p->folded);
        EXPECT_DOUBLE_EQ(0.5, p->break_pos);
        EXPECT_EQ(0, p->text_pos);
        EXPECT_EQ(1, p->first_value->value_show);
        EXPECT_EQ(0, p->first_value->linear_precision);
        EXPECT_EQ(0, d->nvals);
        ASSERT_EQ(r.dual == 2, p->dual_value != nullptr);
        if (p->dual_value) {
            EXPECT_EQ(1, p->dual_value->tolerance_site);
            EXPECT_EQ('d', p->dual_value->angular_precision);
            EXPECT_EQ('n', p->dual_value->suppress_trailing_zeros);
        }
    }
}

TEST_F(DimV4Test, TextsFillOneBlockPerTextTypeWithSizesAndPlacement)
{
    // Two values, an upper tolerance, a kind without a type, a before text.
    fake_ann a = with_value(1, 0);
    // Texts are grouped by kind, not by order: the sixth text joins the first two as the third
    // sub-text of the value block although other kinds stand between them.
    a.texts = {fake_text(1, "25.4", 5, 1), fake_text(1, "1.00", 5, -4), fake_text(2, "+0.1", 12, 2),
               fake_text(12, "X", 0, 0),   fake_text(7, "R", 1, 1),     fake_text(1, "ABCDEFGHIJ", 0, 0, 25, 3, 0.5)};
    fake_dim().anns[300] = a;
    const dimension2 *d = read(300, 2);
    ASSERT_NE(nullptr, d);
    const Gco_char_block2 *value = block(d, 1);
    ASSERT_NE(nullptr, value);
    ASSERT_EQ(3, value->nstxt);
    EXPECT_EQ("25.4", chars(value->stxt[0]));
    EXPECT_DOUBLE_EQ(5, value->stxt[0]->origin.x);
    EXPECT_DOUBLE_EQ(1, value->stxt[0]->origin.y);
    EXPECT_EQ(1, value->stxt[0]->origin_in_use);
    EXPECT_STREQ("DSUS", value->stxt[0]->params.font_name);
    EXPECT_EQ(-1, value->stxt[0]->params.font_id);
    EXPECT_DOUBLE_EQ(1.2, value->stxt[0]->params.line_spacing);
    // 10 characters over 25 mm at height 3 and spacing 0.5: width 1.0 mm,
    // the pitch 2.5 widths.
    EXPECT_NEAR(1.0, value->stxt[2]->params.width, 1e-12);
    EXPECT_NEAR(2.5, value->stxt[2]->params.inter_char_spacing, 1e-12);
    EXPECT_DOUBLE_EQ(3, value->stxt[2]->params.height);
    EXPECT_EQ(0x112233, value->stxt[0]->params.colour);
    EXPECT_EQ('y', d->appearance->first_value->tolerance_show);
    ASSERT_NE(nullptr, block(d, 2));
    ASSERT_NE(nullptr, block(d, -1));
    const Gco_char_block2 *before = block(d, 6);
    ASSERT_NE(nullptr, before);
    // The annotation has no text_lines, so no line number is found and it stays 0, with no score.
    EXPECT_EQ(0, before->stxt[0]->nline);
    EXPECT_EQ(nullptr, before->stxt[0]->score);
    // Six texts but four blocks: types 1, 2, -1 and 6, the three values sharing one.
    EXPECT_EQ(4, d->ntext);
    // Without validate every block is centred, middle; fixed spacing is 'n'.
    EXPECT_EQ('c', value->params.justification);
    EXPECT_EQ('m', value->params.vjustification);
    EXPECT_EQ('l', value->params.horiz_just);
    EXPECT_EQ('n', value->params.proportional);
    EXPECT_EQ('n', value->params.mirror);
    EXPECT_EQ('l', value->params.direction);
    EXPECT_EQ(1, value->orientation_relative_to);
    EXPECT_EQ(1, value->text_orientation);
}

// The text is of kind 9 in each row; what decides its type is the line that holds the same
// characters. Found on lookup kind 4 it becomes type 9, found on kind 9 alone type 19, and found
// nowhere type 9 again.
TEST_F(DimV4Test, DualTextsGoToTheBlockOfTheLineThatShowsThem)
{
    struct row {
        const char *what;
        std::vector<fake_line> lines;
        int want_type, dropped_type;
        // A want_score_type of -1 stands for no score at all. Score 2 on the fake line is expected
        // as type 0 at distance 1 mm, score 3 as type 1 at distance 0.
        int want_line, want_score_type;
        double want_dist;  // mm
    };
    // Lookup kinds: Above 4, Dual Above 9.
    const row rows[] = {
        {"on the above line, underlined", {{4, 1, "TOP", 2}}, 9, 19, 1, 0, 1},
        {"on the dual above line only, struck through", {{9, 2, "TOP", 3}}, 19, 9, 2, 1, 0},
        {"on no line", {}, 9, 19, 0, -1, 0},
    };
    int jent = 400;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        fake_ann a = with_value(1, 0);
        a.texts = {fake_text(9, "TOP", 0, 5)};
        a.text_lines = r.lines;
        fake_dim().anns[++jent] = a;
        const dimension2 *d = read(jent);
        ASSERT_NE(nullptr, d);
        ASSERT_EQ(1, d->ntext);
        const Gco_char_block2 *b = block(d, r.want_type);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(nullptr, block(d, r.dropped_type));
        EXPECT_EQ(r.want_line, b->stxt[0]->nline);
        if (r.want_score_type < 0) {
            EXPECT_EQ(nullptr, b->stxt[0]->score);
        } else {
            ASSERT_NE(nullptr, b->stxt[0]->score);
            EXPECT_EQ(r.want_score_type, b->stxt[0]->score->type);
            EXPECT_DOUBLE_EQ(r.want_dist, b->stxt[0]->score->dist);
            EXPECT_DOUBLE_EQ(0.3, b->stxt[0]->score->line_width);
        }
    }
    // A second Above text keeps the Dual Above block made before.
    fake_ann a = with_value(1, 0);
    a.texts = {fake_text(9, "LOW", 0, 5), fake_text(9, "TOP", 0, 9)};
    a.text_lines = {{9, 1, "LOW", 0}, {4, 1, "TOP", 0}};
    fake_dim().anns[++jent] = a;
    const dimension2 *d = read(jent);
    ASSERT_NE(nullptr, d);
    ASSERT_NE(nullptr, block(d, 19));
    ASSERT_NE(nullptr, block(d, 9));
    EXPECT_EQ(2, d->ntext);
}

TEST_F(DimV4Test, JustificationWritingRuleAndMirroringOfNewBlocks)
{
    struct row {
        const char *what;
        int validate, position, rule;
        double angle_deg;
        // A 2 switches a property on: the first flag gives proportional 'y', the second mirror
        // 'x', the third mirror 'y', second and third together 'b', and the fourth direction 'r'.
        int flags[4];
        char h, v, proportional, mirror, direction;
        double want_deg;
    };
    // Rule 2 turns the text by half a turn at these angles: 135 becomes 315 and 200 becomes 20,
    // kept below 360. Under rule 1 and without a rule the angle stays as given.
    const row rows[] = {
        {"validate, code 7", 1, 7, 0, 0, {1, 1, 1, 1}, 'r', 't', 'n', 'n', 'l', 0},
        {"validate, code 3", 1, 3, 0, 0, {1, 1, 1, 1}, 'l', 'b', 'n', 'n', 'l', 0},
        {"validate, no code", 1, 0, 0, 0, {1, 1, 1, 1}, 'c', 'm', 'n', 'n', 'l', 0},
        {"rule 2 at 135 degrees", 0, 0, 2, 135, {2, 1, 1, 1}, 'c', 'm', 'y', 'n', 'l', 315},
        {"rule 2 at 200 degrees", 0, 0, 2, 200, {1, 2, 1, 2}, 'c', 'm', 'n', 'x', 'r', 20},
        {"rule 1 at 135 degrees", 0, 0, 1, 135, {1, 1, 2, 1}, 'c', 'm', 'n', 'y', 'l', 135},
        {"no rule at 200 degrees", 0, 0, 0, 200, {1, 2, 2, 1}, 'c', 'm', 'n', 'b', 'l', 200},
    };
    int jent = 500;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        translator_options.validate = r.validate;
        fake_ann a;
        a.type = 9;
        ann_text_desc t = fake_text(17, "ABC", 0, 0, 10, 3.5, 0.2, r.angle_deg);
        for (int k = 0; k < 4; ++k)
            t.flags[k] = r.flags[k];
        a.texts = {t};
        if (r.position)
            a.params["SPTACT  "] = {double(r.position)};
        if (r.rule)
            a.params["SECRIT  "] = {double(r.rule)};
        fake_dim().anns[++jent] = a;
        const dimension2 *d = read(jent);
        ASSERT_NE(nullptr, d);
        const Gco_char_block2 *b = block(d, 0);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(r.h, b->params.justification);
        EXPECT_EQ(r.v, b->params.vjustification);
        EXPECT_EQ(r.proportional, b->params.proportional);
        EXPECT_EQ(r.mirror, b->params.mirror);
        EXPECT_EQ(r.direction, b->params.direction);
        EXPECT_NEAR(r.want_deg * k_pi / 180, b->params.base_angle, 1e-12);
        // The first column of orient is the text's direction, so it has to agree with base_angle
        // after the rule has been applied.
        EXPECT_NEAR(std::cos(b->params.base_angle), b->orient[0][0], 1e-12);
        EXPECT_NEAR(std::sin(b->params.base_angle), b->orient[1][0], 1e-12);
    }
}

// A lone free text that names its anchor's place on its box stands at its
// anchor, justified by the code, with or without validate; a text of code 0
// keeps its place, centred.
TEST_F(DimV4Test, FreeTextStandsAtItsAnchorByItsCode)
{
    struct row {
        int code, validate;
        char h, v;
        double x, y;  // the sub-text's origin (mm)
    };
    // Codes run down the columns: 1 to 3 left, 4 to 6 centre, 7 to 9 right, each from top through
    // middle to bottom. So 8 is right, middle.
    const row rows[] = {
        {1, 0, 'l', 't', 7, 8}, {2, 0, 'l', 'm', 7, 8}, {3, 0, 'l', 'b', 7, 8},
        {4, 0, 'c', 't', 7, 8}, {5, 0, 'c', 'm', 7, 8}, {6, 1, 'c', 'b', 7, 8},
        {8, 0, 'r', 'm', 7, 8}, {9, 0, 'r', 'b', 7, 8}, {0, 0, 'c', 'm', 12, 6},
    };
    int jent = 600;
    for (const row &r : rows) {
        SCOPED_TRACE(r.code);
        translator_options.validate = r.validate;
        fake_ann a;
        a.type = 9;
        ann_text_desc t = fake_text(17, "ABC", 12, 6);
        t.anchor_code = r.code;
        // The anchor (7, 8) differs from the text's own place (12, 6), so the origin tells which
        // of the two was taken.
        t.anchor[0] = 7, t.anchor[1] = 8;
        a.texts = {t};
        fake_dim().anns[++jent] = a;
        const dimension2 *d = read(jent);
        ASSERT_NE(nullptr, d);
        const Gco_char_block2 *b = block(d, 0);
        ASSERT_NE(nullptr, b);
        ASSERT_EQ(1, b->nstxt);
        EXPECT_EQ(r.h, b->params.justification);
        EXPECT_EQ(r.v, b->params.vjustification);
        EXPECT_EQ(r.x, b->stxt[0]->origin.x);
        EXPECT_EQ(r.y, b->stxt[0]->origin.y);
    }
    translator_options.validate = 0;
}

TEST_F(DimV4Test, MaskCutsTheDimensionLineAndSymbolsSitOnTheirPieces)
{
    // The line from (0, 0) to (20, 0) mm; a square mask of the text
    // around x 8..12 (its left edge on the line's start in one row).
    struct row {
        const char *what;
        std::vector<std::array<double, 4>> mask;
        std::vector<std::array<double, 4>> want;  // pieces: start, end
        int arrows_on_pieces;
    };
    // Four edges that close on themselves, each starting at the end of the one before; the line
    // along y = 0 crosses them at x = 8 and x = 12.
    const std::vector<std::array<double, 4>> box = {
        {{8, -1, 12, -1}}, {{12, -1, 12, 1}}, {{12, 1, 8, 1}}, {{8, 1, 8, -1}}};
    // The far piece is expected from its outer end inwards, (20, 0) to (12, 0), so both pieces of
    // a cut line start where an arrow sits. The mask of the third row meets the line only at x =
    // 8, and one crossing cuts nothing. In the last row the crossings are 0 and 12: the piece from
    // 0 to 0 has no length and is dropped, which leaves the arrow there without a piece.
    const row rows[] = {
        {"mask around the middle", box, {{{0, 0, 8, 0}}, {{20, 0, 12, 0}}}, 2},
        {"no mask", {}, {{{0, 0, 20, 0}}}, 2},
        {"mask met once", {{{8, -1, 8, 1}}, {{8, 1, 30, 1}}, {{30, 1, 30, 2}}, {{30, 2, 8, 2}}}, {{{0, 0, 20, 0}}}, 2},
        {"first crossing at the start",
         {{{0, -1, 0, 1}}, {{0, 1, 12, 1}}, {{12, 1, 12, -1}}, {{12, -1, 0, -1}}},
         {{{20, 0, 12, 0}}},
         1},
    };
    int jent = 600;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        fake_ann a;
        a.type = 1;
        a.lines = {fake_component(1, 0, 0, 20, 0)};
        a.mask = r.mask;
        // Arrows at both ends; a third 0.002 mm off the line.
        a.symbols = {fake_symbol(3, 0, 0, 1, 1, 180), fake_symbol(3, 20, 0, 1, 1, 0), fake_symbol(9, 10, 0.002, 1, 1)};
        fake_dim().anns[++jent] = a;
        const dimension2 *d = read(jent);
        ASSERT_NE(nullptr, d);
        ASSERT_EQ(int(r.want.size()), d->ngraphics);
        for (size_t k = 0; k < r.want.size(); ++k) {
            const dim2_graphics *g = d->graphics[k];
            EXPECT_EQ(0, g->type);
            EXPECT_EQ(DIM2_LINE, g->sub_type);
            EXPECT_NEAR(r.want[k][0], g->dim_graphics.dim_line.start.x, 1e-9);
            EXPECT_NEAR(r.want[k][1], g->dim_graphics.dim_line.start.y, 1e-9);
            EXPECT_NEAR(r.want[k][2], g->dim_graphics.dim_line.end.x, 1e-9);
            EXPECT_NEAR(r.want[k][3], g->dim_graphics.dim_line.end.y, 1e-9);
        }
        ASSERT_EQ(3, d->nsymbols);
        // Each arrow sits at the start of the piece it ends; the circle is
        // stored by the last pass.
        int on_pieces = 0;
        for (int k = 0; k < 3; ++k) {
            const dim2_term_symbol *s = d->term_symbols[k];
            // Symbols are told apart by the stored type, not by their place in the list: the
            // circle, read as type 9, is stored as 4 with sub-type 5; arrows, read as 3, are
            // stored as 1 with sub-type 3.
            EXPECT_EQ(s->type == 4 ? 5 : 3, s->sub_type);
            // A negative index means the symbol sits on no graphic. The circle has to end here in
            // every row, since the checks below accept arrows only; it lies 0.002 mm beside the
            // line and at neither end of a piece.
            if (s->assoc_graphics < 0) {
                EXPECT_EQ(0, s->location);
                continue;
            }
            EXPECT_EQ(1, s->type);
            ++on_pieces;
            const dim2_graphics *g = d->graphics[s->assoc_graphics];
            const dim2_point2 &p = s->location == 1 ? g->dim_graphics.dim_line.start : g->dim_graphics.dim_line.end;
            EXPECT_NE(0, s->location);
            EXPECT_NEAR(p.x, s->position.x, 1e-9);
            EXPECT_NEAR(p.y, s->position.y, 1e-9);
            EXPECT_GT(s->length, 0);
        }
        EXPECT_EQ(r.arrows_on_pieces, on_pieces);
        // The same in every row: cutting the line, or dropping a piece, must not change the angle
        // of the dimension.
        EXPECT_NEAR(180.0, d->dim_angle, 1e-9);
    }
}

TEST_F(DimV4Test, ArcsAndExtensionLinesKeepTheirKind)
{
    // The extension components of a text with leader are its leader legs
    // in every option; a distance keeps extension lines, other texts
    // become leaders under pt_assoc.
    struct row {
        int type, pt_assoc, want_extension_type;
    };
    const row rows[] = {{15, 0, 2}, {15, 1, 2}, {10, 0, 1}, {10, 1, 2}, {1, 0, 1}, {1, 1, 1}};
    int jent = 700;
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.type << " pt_assoc " << r.pt_assoc);
        fake_ann a;
        a.type = r.type;
        // A quarter arc given end before start, and a full circle.
        a.lines = {fake_arc(3, 0, 10, 10, 0, 0, 0), fake_arc(3, 5, 0, 5, 0, 0, 0)};
        a.extensions = {fake_component(1, 0, 0, 0, 10)};
        translator_options.pt_assoc = r.pt_assoc;
        fake_dim().anns[++jent] = a;
        const dimension2 *d = read(jent);
        ASSERT_NE(nullptr, d);
        ASSERT_EQ(3, d->ngraphics);
        const dim2_arc &q = d->graphics[0]->dim_graphics.dim_arc;
        EXPECT_EQ(2, d->graphics[0]->type);  // leader
        // The first point (0, 10) lies at pi / 2. The second, (10, 0), lies at 0 and is expected
        // as 2 pi, so that the end angle stays above the start angle.
        EXPECT_NEAR(k_pi / 2, q.start_angle, 1e-12);
        EXPECT_NEAR(2 * k_pi, q.end_angle, 1e-12);
        EXPECT_NEAR(10, q.radius, 1e-12);
        const dim2_arc &full = d->graphics[1]->dim_graphics.dim_arc;
        // Both ends of this arc are (5, 0); the sweep has to come out as a full turn and not as 0.
        EXPECT_NEAR(2 * k_pi, full.end_angle - full.start_angle, 1e-12);
        EXPECT_EQ(r.want_extension_type, d->graphics[2]->type);
        EXPECT_NEAR(270.0, d->proj_angle, 1e-9);
    }
}

TEST_F(DimV4Test, MoveIntoTheDrawingScalesTurnsAndShiftsEveryPiece)
{
    // A second sheet with a view turned by 90 degrees, scale 2, at
    // (100, 50) on it.
    add_drawing(-3, 510);
    add_view(5, 610, 510, 90, 2, 100, 50);
    fake_ann a = with_value(1, 0);
    a.texts[0] = fake_text(1, "25.4", 1, 0, 10, 3.5, 0.2, 90);
    a.lines = {fake_component(1, 1, 0, 3, 0), fake_arc(1, 2, 0, 0, 2, 0, 0)};
    a.symbols = {fake_symbol(3, 1, 0, 1, 1, 180)};
    fake_dim().anns[800] = a;
    ASSERT_EQ(0, reserve_gco_entries(&store_, 1));
    int count = store_.num_ents;
    // Called directly, as read is tied to the view k_plane and this record has to lie in view 5.
    ASSERT_EQ(0, dr_cat_dim_v4(0, 800, 1, 1, 'n', 5, 0, &count, &store_.gco_data));
    store_.num_ents = count;
    dimension2 *d = static_cast<dimension2 *>(store_.gco_data[count - 1].entity);
    // Both angles are overwritten so that the turn by 90 starts from known values: 100 + 90 = 190
    // and 270 + 90 = 360 are folded by half turns and give 10 and 0.
    d->dim_angle = 100;
    d->proj_angle = 270;
    ASSERT_EQ(0, move_dim_to_draw(0, store_.gco_data, count - 1, 5));
    // A point (x, y) of this view goes to (100 - 2y, 50 + 2x). The ends (1, 0) and (3, 0) thus
    // arrive at (100, 52) and (100, 56).
    const dim2_line &l = d->graphics[0]->dim_graphics.dim_line;
    EXPECT_NEAR(100, l.start.x, 1e-9);
    EXPECT_NEAR(52, l.start.y, 1e-9);
    EXPECT_NEAR(100, l.end.x, 1e-9);
    EXPECT_NEAR(56, l.end.y, 1e-9);
    // The centre (0, 0) goes to the view's place (100, 50), the radius 2 is scaled to 4, and the
    // start angle 0 becomes pi / 2.
    const dim2_arc &arc = d->graphics[1]->dim_graphics.dim_arc;
    EXPECT_NEAR(100, arc.origin.x, 1e-9);
    EXPECT_NEAR(50, arc.origin.y, 1e-9);
    EXPECT_NEAR(4, arc.radius, 1e-9);
    EXPECT_NEAR(k_pi / 2, arc.start_angle, 1e-9);
    EXPECT_NEAR(10, d->dim_angle, 1e-9);
    EXPECT_NEAR(0, d->proj_angle, 1e-9);
    const Gco_char_block2 *b = d->text[0];
    EXPECT_NEAR(0, b->params.base_angle, 1e-9);  // pi/2 turned to pi folds to 0
    EXPECT_EQ(2, b->orientation_relative_to);
    EXPECT_NEAR(100, b->stxt[0]->origin.x, 1e-9);
    EXPECT_NEAR(52, b->stxt[0]->origin.y, 1e-9);
    const dim2_term_symbol *s = d->term_symbols[0];
    EXPECT_NEAR(100, s->position.x, 1e-9);
    EXPECT_NEAR(52, s->position.y, 1e-9);
    // 180 + 90 = 270 is kept as it is; unlike the two line angles an arrow's direction is not
    // folded, since half a turn would point it the other way.
    EXPECT_NEAR(270, s->angle, 1e-9);
    // The second sheet's own number, not the first sheet's.
    EXPECT_EQ(-3, d->picture_number);
    EXPECT_EQ('d', store_.gco_data[count - 1].header->realm);
    EXPECT_EQ(-3, store_.gco_data[count - 1].header->realm_id);
}

// A text at 20 degrees in a view turned by 30 degrees on its sheet, for
// each direction reference (1 screen, 3 dim line, 4 view): moved into the
// drawing by the reader (dim_draw_realm) and by the way onto the sheet that
// the default realm takes (the NX writer's move), the text stands at the
// same place and at 50 degrees both ways; a screen-referenced text lost
// the view's angle the second way.
TEST_F(DimV4Test, TextsOfTurnedViewsTakeTheViewsAngleInBothRealms)
{
    add_drawing(-3, 510);
    add_view(5, 610, 510, 30, 2, 100, 50);
    // The text's own 20 degrees and the view's 30 add up, whatever the direction reference.
    const double a = 20 * k_pi / 180, want = 50 * k_pi / 180;
    for (int reference : {1, 3, 4}) {
        SCOPED_TRACE(reference);
        fake_ann ann = with_value(1, 0);
        ann.texts[0] = fake_text(1, "25.4", 1, 2, 10, 3.5, 0.2, 20);
        ann.params["SRFDI6  "] = {double(reference)};
        const int jent = 900 + reference;
        fake_dim().anns[jent] = ann;
        double place[2][2] = {{0, 0}, {0, 0}}, angle[2] = {0, 0};
        // Each way reads the annotation anew, as a move changes the record in place and the second
        // way needs an unmoved one.
        for (int way = 0; way < 2; ++way) {
            ASSERT_EQ(0, reserve_gco_entries(&store_, 1));
            int count = store_.num_ents;
            ASSERT_EQ(0, dr_cat_dim_v4(0, jent, 1, 1, 'n', 5, 0, &count, &store_.gco_data));
            store_.num_ents = count;
            gco_data &e = store_.gco_data[count - 1];
            dimension2 *d = static_cast<dimension2 *>(e.entity);
            // Before a move the text still stands at its own 20 degrees, so the 30 checked for
            // later can only come from the move.
            ASSERT_NEAR(a, d->text[0]->params.base_angle, 1e-9);
            if (way == 0) {
                ASSERT_EQ(0, move_dim_to_draw(0, store_.gco_data, count - 1, 5));
            } else {
                // This way starts from an entry that belongs to view 5, and the header is set to
                // say so.
                e.header->realm = 'v';
                e.header->realm_id = 5;
                ASSERT_EQ(0, move_dimension_to_drawing(store_.gco_data, count, count - 1));
            }
            place[way][0] = d->text[0]->stxt[0]->origin.x;
            place[way][1] = d->text[0]->stxt[0]->origin.y;
            angle[way] = d->text[0]->params.base_angle;
        }
        EXPECT_NEAR(want, angle[0], 1e-9);            // radians
        EXPECT_NEAR(want, angle[1], 1e-9);            // radians
        // The two places are compared with each other. Point (1, 2), scaled to (2, 4), turned by
        // 30 degrees and shifted, lies near (99.73, 54.46).
        EXPECT_NEAR(place[0][0], place[1][0], 1e-9);  // mm
        EXPECT_NEAR(place[0][1], place[1][1], 1e-9);  // mm
    }
}

TEST_F(DimV4Test, MoveLeavesDrawingPlaneEntriesAndRefusesUnknownViews)
{
    fake_dim().anns[900] = with_value(1, 0);
    // -2 is the drawing itself, so the move has nothing to do and returns 0; 9 is the number of no
    // view in the store, and the move fails with -1.
    for (int plane : {-2, 9}) {
        SCOPED_TRACE(plane);
        ASSERT_EQ(0, reserve_gco_entries(&store_, 1));
        int count = store_.num_ents;
        ASSERT_EQ(0, dr_cat_dim_v4(0, 900, 1, 1, 'n', plane, 0, &count, &store_.gco_data));
        store_.num_ents = count;
        const dimension2 *d = static_cast<const dimension2 *>(store_.gco_data[count - 1].entity);
        const double x = d->text[0]->stxt[0]->origin.x;
        EXPECT_EQ(plane == -2 ? 0 : -1, move_dim_to_draw(0, store_.gco_data, count - 1, plane));
        EXPECT_EQ(x, d->text[0]->stxt[0]->origin.x);
        EXPECT_EQ(plane == -2 ? 'd' : 'v', store_.gco_data[count - 1].header->realm);
        EXPECT_EQ(plane, d->picture_number);
    }
}
