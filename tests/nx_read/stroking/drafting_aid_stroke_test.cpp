// Drafting aids read by stroking: their kinds, the frame codes of their
// texts, their strokes and boxes, and the part left as the read found it.
#include "tests/nx_read/nx_read_fixture.h"

#include "nx_read/core/annotation_readers.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/stroking/draft_aid_orient.h"
#include "nx_read/stroking/drafting_aid_stroke.h"
#include "nx_read/stroking/pmi_orient.h"
#include "platform/nx_core/nx_open_session.h"
#include "tests/support/nx/nx_sections_example.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_text.h"
#include "platform/nx_ugopen/uf_ugfont.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One row of the kind table: subtype to pmi_attr are the inputs, the rest is what
// drafting_aid_kind_of has to answer. picture_number is not a field of the answer. It is compared
// with 100 * dim_type + sub_number, so 1502 stands for dim_type 15 and sub_number 2.
struct kind_case {
    const char *what;
    int subtype;
    bool weld;
    int mpi30;
    const char *first_line;  // null: no text
    bool pmi_attr;
    int dim_type;
    int picture_number;
    const char *prefix;
    bool geometric;
};

TEST(DraftingAidKindTest, KindTableGivesTypeNumberAndPrefix)
{
    const std::vector<kind_case> cases = {
        {"plain note", 1, false, 1, "NOTE 1", false, 9, 899, "TXT", false},
        {"frame note", 1, false, 1, "<&70><&5><+>0.1<&90>", false, 9, 905, "FCF", false},
        {"note without text", 1, false, 1, nullptr, false, 9, 999, "TXT", false},
        {"datum target", 3, false, 6, "7", false, 12, 1201, "TGT", false},
        {"balloon", 3, false, 1, "7", false, 13, 1299, "", false},
        {"balloon with pmi_attr takes the frame code", 3, false, 1, "7", true, 13, 1299, "TXT", false},
        {"weld label", 2, true, 1, "W", false, 15, 1502, "FLG", false},
        {"label", 2, false, 1, "L", false, 9, 902, "FLG", false},
        {"datum feature", 4, false, 1, "A", false, 11, 1099, "DTM", false},
        {"feature control frame", 4, false, 1, "<&70><&2><+>0.1<&90>", false, 10, 1002, "FCF", false},
        {"centreline", 5, false, 1, nullptr, false, 18, 1899, "", true},
        {"cutting-plane symbol", 45, false, 1, "A", false, 30, 2999, "", true},
        {"cutting-plane symbol with pmi_attr", 45, false, 1, "A", true, 30, 2999, "TXT", true},
        {"user-defined symbol", 10, false, 1, "S", false, 9, 899, "TXT", false},
        {"assorted parts", 7, false, 1, "X", false, 16, 1599, "", false},
        {"unknown subtype", 99, false, 1, "X", false, 9, 899, "", false},
    };
    for (const kind_case &c : cases) {
        int code = -1;
        // The first line goes in even when it is null, as in the rows without text, so
        // gdt_frame_char_code has to cope with null.
        gdt_frame_char_code(c.first_line, &code);
        const drafting_aid_kind k =
            drafting_aid_kind_of(c.subtype, c.weld, c.mpi30, code, c.first_line != nullptr, c.pmi_attr);
        EXPECT_EQ(c.dim_type, k.dim_type) << c.what;
        // 905 means dim_type 9 with sub_number 5, the code read from <&5>. 899 means sub_number
        // -1, the same value as the frame code of a line that has none, and 999, the note without
        // text, means 99.
        EXPECT_EQ(c.picture_number, 100 * k.dim_type + k.sub_number) << c.what;
        EXPECT_STREQ(c.prefix, k.prefix) << c.what;
        EXPECT_EQ(c.geometric, k.geometric) << c.what;
    }
}

TEST(DraftingAidKindTest, FrameCodeNeedsAFrameOpeningFirst)
{
    // The opener has to be at the very start: <&70> behind <C2> gives -1, and <&80> is no opener.
    // The code need not follow at once, as the second row passes over <&12> and x and gives 1. The
    // highest code taken here is 15, since 16 gives -1.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"<&70><&5><+>0.1<&90>", 5}, {"<&60><&12>x<&1>", 1}, {"<&70><&15>", 15}, {"x<&70> no code", -1},
        {"<&80><&5>", -1},           {"<C2><&70><&5>", -1},  {"plain", -1},      {"", -1},
        {"<&70><&16>", -1},
    };
    for (const auto &c : cases) {
        // 7 is a code that no row expects, so a -1 in the result was written by the function and
        // is not left over from the start value.
        int code = 7;
        gdt_frame_char_code(c.line, &code);
        EXPECT_EQ(c.code, code) << c.line;
    }
}

// A record with one text block, as the reader has it before its leaders.
dimension2 *aid_record()
{
    dimension2 *d = create_dimension2(0);
    // Both pointer arrays hold one element, and nstxt and ntext are set to 1 to match; code that
    // walks the record goes by these counts. The caller owns the result and gives it back with
    // free_dimension2.
    d->text = static_cast<Gco_char_block2 **>(std::calloc(1, sizeof(Gco_char_block2 *)));
    d->text[0] = create_dim2_text(0);
    d->text[0]->nstxt = 1;
    d->text[0]->stxt = static_cast<dim2_subtext **>(std::calloc(1, sizeof(dim2_subtext *)));
    d->text[0]->stxt[0] = create_dim2_subtext(0);
    d->text[0]->stxt[0]->params.height = 3;
    d->ntext = 1;
    return d;
}

TEST(DraftingAidLeadersTest, ListedLeadersOfOneToSixSegmentsAreDrawn)
{
    int mpi[100] = {};
    // The expected counts show the limits: seven segments draw nothing at all instead of the first
    // six, and none gives nothing either. The all-around flag adds one arc to the leader's lines,
    // so two segments give 2 lines and 1 arc.
    const struct {
        int segments;
        bool all_around;
        int lines;
        int arcs;
    } cases[] = {{1, false, 1, 0}, {2, true, 2, 1},  {2, false, 2, 0},
                 {6, false, 6, 0}, {7, false, 0, 0}, {0, false, 0, 0}};
    for (const auto &c : cases) {
        std::vector<double> points;
        for (int k = 0; k < c.segments; k++) {
            // Segment k runs from (10k, 0) to (10k + 5, 5), six numbers in all; for k = 2 that is
            // (20, 0) to (25, 5). The segments do not touch, so none can be merged with its
            // neighbour without changing the count.
            const double seg[6] = {10.0 * k, 0, 0, 10.0 * k + 5, 5, 0};  // mm
            points.insert(points.end(), seg, seg + 6);
        }
        // The leader points into the vector's storage, so points must not grow or go away before
        // the call below is done. An empty vector is passed as null, because data() of an empty
        // vector need not be null.
        UF_DRF_label_leader_t leader = {c.segments, points.empty() ? nullptr : points.data()};
        UF_DRF_label_info_t info = {};
        info.num_leaders = 1;
        info.leaders = &leader;
        dimension2 *d = aid_record();
        // The return value is the number of segments drawn, so the refused cases (0 and 7) return
        // 0. The all-around arc is not counted in it.
        EXPECT_EQ(c.segments >= 1 && c.segments <= 6 ? c.segments : 0,
                  add_listed_leaders_to_dim2(d, &info, mpi, c.all_around, 0, true, nullptr, nullptr))
            << c.segments;
        int lines = 0, arcs = 0;
        for (int i = 0; i < d->ngraphics; i++) {
            // Type 2 keeps other lines out of the count, such as those of an arrowhead, which the
            // label test below finds under type 3. Arcs are counted whatever their type.
            lines += d->graphics[i]->type == 2 && d->graphics[i]->sub_type == DIM2_LINE;
            arcs += d->graphics[i]->sub_type == DIM2_ARC;
        }
        EXPECT_EQ(c.lines, lines) << c.segments;
        EXPECT_EQ(c.arcs, arcs) << c.segments;
        free_dimension2(&d);
    }
}

// The box of an aid in the view's plane and the text origins there.
TEST(DraftingAidOrientTest, YFlippedThreeLineEntryRisesByTwoLinePitches)
{
    aid_orient o;
    o.reoriented = o.yflip = true;
    // V is stored row by row and turns y and z over, which is a half turn about x. With the
    // identity for A, the move into the view's plane can be followed by hand.
    const double V[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    std::memcpy(o.V, V, sizeof V);
    const double A[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double E[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const double height = 2.5;  // mm
    UF_DRF_draft_aid_text_info_t t[2] = {};
    // Both entries start at the same point and differ only in their line count. The rise is (lines
    // - 1) pitches, so the entry of one line is the control: it gets 0 and stays at -20.
    t[0].num_lines = 3;
    t[0].origin[0] = 10, t[0].origin[1] = 20, t[0].origin[2] = 5;
    t[1].num_lines = 1;
    t[1].origin[0] = 10, t[1].origin[1] = 20, t[1].origin[2] = 5;
    aid_move_text_origins(o, A, height, 7.5, E, t, 2);
    // V (At p) = (10, -20, -5): y grows by 2 x 2.5 x 1.2 = 6 mm; z kept.
    EXPECT_DOUBLE_EQ(10.0, t[0].origin[0]);
    EXPECT_NEAR(-20.0 + 6.0, t[0].origin[1], 1e-12);
    EXPECT_DOUBLE_EQ(5.0, t[0].origin[2]);
    EXPECT_DOUBLE_EQ(-20.0, t[1].origin[1]);
}

TEST(DraftingAidOrientTest, AidBelowAnotherMovesUnderItAndAlignsOnlyPastATenth)
{
    // A box is four corners as x, y pairs in the order bottom left, bottom right, top left, top
    // right. F therefore reaches from 0 to 20 in x and from 10 to 14 in y. The odd indexes hold
    // the heights: E[1] and E[3] the bottom, E[5] and E[7] the top.
    const double F[8] = {0, 10, 20, 10, 0, 14, 20, 14};  // mm
    const struct {
        double left;
        bool aligned;
    } cases[] = {{0.05, false}, {0.2, true}, {-0.2, true}};
    for (const auto &c : cases) {
        // 3.5 mm high, its top 1 mm above F's bottom.
        double E[8] = {c.left, 7.5, c.left + 8, 7.5, c.left, 11, c.left + 8, 11};
        double ys = 0, xs = 0;
        // Traced for a gap of 2 and a height of 3.5: the new top is 10 - 2 / 2 = 9 and the new
        // bottom 9 - 3.5 = 5.5.
        aid_shift_below(F, 2.0, 3.5, E, &ys, &xs);
        EXPECT_DOUBLE_EQ(9.0, E[5]) << c.left;  // half of 2 mm under F's bottom
        EXPECT_DOUBLE_EQ(9.0, E[7]) << c.left;
        EXPECT_DOUBLE_EQ(5.5, E[1]) << c.left;  // height kept
        // The box itself drops by 2 mm, from 11 to 9 at its top, but ys is the old top less the
        // new bottom, 11 - 5.5. A caller must not take it for the distance the box moved.
        EXPECT_DOUBLE_EQ(11.0 - 5.5, ys) << c.left;
        // An offset of 0.05 stays and reports xs = 0. An offset of 0.2 is taken out, so the left
        // edge lands on F's 0 and xs keeps the 0.2 with its sign; -0.2 likewise gives xs = -0.2.
        EXPECT_DOUBLE_EQ(c.aligned ? 0.0 : c.left, E[0]) << c.left;
        EXPECT_DOUBLE_EQ(c.aligned ? c.left : 0.0, xs) << c.left;
    }
}

TEST(DraftingAidOrientTest, BoxIsReorderedOnlyForAStraightText)
{
    // The two ends of both rows are swapped: the first corner is the bottom right (8, 0) and the
    // second the bottom left (0, 0).
    const double turned[8] = {8, 0, 0, 0, 8, 3, 0, 3};
    double E[8];
    std::memcpy(E, turned, sizeof E);
    // atan(1) is 45 degrees in radians, so this angle is -30 degrees. For a text at a slant the
    // corner order carries the direction, and the box has to come back exactly as it was.
    aid_reorder_extents(-30 * std::atan(1.0) / 45, E);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(turned[i], E[i]) << i;
    aid_reorder_extents(0, E);
    const double box[8] = {0, 0, 8, 0, 0, 3, 8, 3};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(box[i], E[i]) << i;
}

// Gives the tests below a new part and a store of eight entries whose index serves as the record's
// id. The reader also works through globals (def_tag, cutting_plane_symbol_ids, the stroking
// environment), so these are put back both before and after a test; otherwise one test's read
// could change the outcome of the next.
class DraftingAidStrokeTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        reset_stroking_environment();
        def_tag = NULL_TAG;
        cutting_plane_symbol_ids.clear();
        ASSERT_EQ(0, UF_initialize());
        // Units 1 makes the part metric, so the coordinates and heights in these tests are in mm.
        ASSERT_EQ(0, UF_PART_new(path("aid.prt").c_str(), 1, &part_));
        ASSERT_EQ(0, reserve_gco_entries(&store_, 8));
        for (int i = 0; i < 8; i++) {
            store_.gco_data[i] = gco_data{};
            // he_id -1 marks an entry as free. The blank note test relies on this value to show
            // that a read without result did not claim its entry.
            store_.gco_data[i].he_id = -1;
        }
    }
    void TearDown() override
    {
        // Attributes are tested as well as the entity, because a direct call of check_aid_orient
        // stores a box in an entry that has no record. Such an entry has to be emptied too.
        for (int i = 0; i < 8; i++)
            if (store_.gco_data[i].entity || store_.gco_data[i].attributes) {
                // An entry can come out of a read without a header, so one that names DIMENSION2
                // is made first for the deletion to work with.
                if (!store_.gco_data[i].header)
                    store_.gco_data[i].header = create_entity_header(HEADER_FIELDS, DIMENSION2, 0, 'm', 'y', 'y', 'n');
                delete_gco_entity(store_.gco_data, i);
            }
        def_tag = NULL_TAG;
        cutting_plane_symbol_ids.clear();
        reset_stroking_environment();
        NxReadTest::TearDown();
    }
    // The rows are taken by value because NX wants writable char pointers. They point into this
    // function's own copies, which live until the note is made.
    tag_t note(std::vector<std::string> rows, double x = 10, double y = 20)
    {
        std::vector<char *> text;
        for (std::string &r : rows)
            text.push_back(&r[0]);
        double at[3] = {x, y, 0};
        tag_t n = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_note((int)text.size(), text.data(), at, 0, &n));
        return n;
    }
    tag_t pmi_note(const std::vector<tag_t> &views, std::vector<std::string> texts)
    {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part_, nx_open::PMI_NOTE, NULL_TAG);
        b.data.views = views;
        b.data.texts = texts;
        // The tag names the committed note and not the builder, so it stays good after the builder
        // is destroyed.
        const tag_t n = nx_open::commit(b);
        nx_open::destroy(b);
        return n;
    }
    tag_t view(const char *name, const double x[3], const double y[3])
    {
        // The new view starts as a copy of Top and is then turned by its x and y directions; z
        // follows as their cross product. For x = (-1, 0, 0) and y = (0, -1, 0) that is (0, 0, 1),
        // a half turn about z.
        EXPECT_EQ(0, uc6450("Top", name, 0, 0));
        const double values[6] = {x[0], x[1], x[2], y[0], y[1], y[2]};
        EXPECT_EQ(0, uc6434(name, 4, NULL_TAG, values));
        tag_t v = NULL_TAG;
        EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name(name, &v));
        return v;
    }
    // Reads one aid into the store entry with this id and hands back the reader's result
    // unchecked, since some tests expect a failure. The index goes in by pointer, and the reader
    // must leave it as it was.
    int read(tag_t tag, int id = 1)
    {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
        int index = id;
        const int result = RD_drafting_aid2_stroke_UG(tag, subtype, store_.gco_data, &index);
        EXPECT_EQ(id, index);
        return result;
    }
    // The pointer is borrowed: the store owns the record and TearDown frees it. It is null if the
    // read stored nothing.
    dimension2 *record(int id = 1) { return static_cast<dimension2 *>(store_.gco_data[id].entity); }
    // The type tells what a stroke belongs to. In these tests 12 is text, 2 a leader and 3 an
    // arrowhead, while sub_type tells lines from arcs.
    int count(const dimension2 *d, int type, int sub_type)
    {
        int n = 0;
        for (int i = 0; i < d->ngraphics; i++)
            n += d->graphics[i]->type == type && d->graphics[i]->sub_type == sub_type;
        return n;
    }
    tag_t part_ = NULL_TAG;
};

TEST_F(DraftingAidStrokeTest, NoteIsStrokedIntoRenderedLinesWithItsTextBox)
{
    const tag_t n = note({"AB"});
    ASSERT_EQ(0, read(n));
    dimension2 *d = record();
    ASSERT_NE(nullptr, d);
    EXPECT_EQ((int)n, store_.gco_data[1].he_id);
    EXPECT_EQ(9, d->dim_type);
    // sub_type is 99 although picture_number is 899, that is 100 * 9 - 1. The two numbers are kept
    // separately, so one cannot be worked out from the other.
    EXPECT_EQ(99, d->sub_type);
    EXPECT_EQ(899, d->picture_number);
    // Each letter is its cell's two diagonals.
    EXPECT_EQ(4, count(d, 12, DIM2_LINE));
    EXPECT_EQ(0, count(d, 12, DIM2_ARC));
    double corner[3], l = 0, h = 0, E[8];
    ASSERT_EQ(0, UF_DRF_ask_annotation_text_box(n, corner, &l, &h));
    ASSERT_TRUE(get_dim_extents_attr(store_.gco_data[1].attributes, E));
    // NX gives the upper left corner of the text box while the stored box begins at the lower
    // left, so the first two corners lie h below it.
    const double want[8] = {corner[0], corner[1] - h, corner[0] + l, corner[1] - h,
                            corner[0], corner[1],     corner[0] + l, corner[1]};
    for (int i = 0; i < 8; i++)
        EXPECT_NEAR(want[i], E[i], 1e-9) << i;  // mm
    // Every stroke lies in the box.
    for (int i = 0; i < d->ngraphics; i++) {
        const dim2_line &s = d->graphics[i]->dim_graphics.dim_line;
        // The end points of the strokes are checked against the stored box, with 1e-9 mm for
        // rounding. E[0] and E[2] are its left and right, E[1] and E[5] its bottom and top.
        for (const dim2_point2 &p : {s.start, s.end}) {
            EXPECT_GE(p.x, E[0] - 1e-9);
            EXPECT_LE(p.x, E[2] + 1e-9);
            EXPECT_GE(p.y, E[1] - 1e-9);
            EXPECT_LE(p.y, E[5] + 1e-9);
        }
    }
    // The reader leaves the tag of the aid in this global, which is why the fixture clears it.
    EXPECT_EQ(n, def_tag);
}

TEST_F(DraftingAidStrokeTest, BlankNoteGivesNothingAndLeavesTheEntryFree)
{
    const tag_t n = note({" "});
    // A blank text gives no strokes, which is reported as -2. The entry must then look as SetUp
    // left it: no record, no attributes and he_id still -1.
    EXPECT_EQ(-2, read(n));
    EXPECT_EQ(nullptr, record());
    EXPECT_EQ(nullptr, store_.gco_data[1].attributes);
    EXPECT_EQ(-1, store_.gco_data[1].he_id);
    EXPECT_TRUE(logged("Warning - No valid info returned for PMI tag")) << progress();
}

TEST_F(DraftingAidStrokeTest, HashNoteGoesToTheReaderWithoutStrokingAndKeepsTextMode)
{
    const tag_t n = note({"#1 NOTE"});
    const int result = read(n);
    // The reader without stroking answers for it (its result handed back).
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(n, &type, &subtype);
    // The direct call uses entry 2, because the read above may have filled entry 1. Only the
    // results are compared.
    int index = 2;
    EXPECT_EQ(RD_drafting_aid2_UG(n, subtype, store_.gco_data, &index), result);
    // The stroking reader logs this line when it ends with 0. Its absence shows that the note was
    // handed over before that point.
    EXPECT_FALSE(logged("DEBG : End RD_drafting_aid2_stroke_UG [0]"));
    // The start value -1 makes sure that the 0 checked below really came from NX.
    int mode = -1;
    ASSERT_EQ(0, UF_TEXT_ask_text_mode(&mode));
    EXPECT_EQ(0, mode);
}

TEST_F(DraftingAidStrokeTest, HashNoteInAKanjiFontLeavesTextModeAsItWas)
{
    tag_t table = NULL_TAG;
    // Starting from NULL_TAG, one step of the cycle gives the first font table of the part.
    // add_font then writes the id of the new font into font.
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part_, UF_font_table_type, &table));
    int font = 0;
    ASSERT_EQ(0, UF_UGFONT_add_font(table, &font, "kanji"));
    const tag_t n = note({"#1 NOTE"});
    int mpi[100];
    double mpr[70];
    char radius[27], diameter[27];
    // The set call takes the full arrays, so the note's own preferences are read first and written
    // back with one value changed.
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(n, mpi, mpr, radius, diameter));
    mpi[88] = font;  // MPI[89], the drafting aid text font
    ASSERT_EQ(0, UF_DRF_set_object_preferences(n, mpi, mpr, radius, diameter));
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(n, &type, &subtype);
    int index = 2;
    // The plain reader runs first, into entry 2, to give the result that the stroking reader has
    // to hand back for the same note.
    const int plain = RD_drafting_aid2_UG(n, subtype, store_.gco_data, &index);
    EXPECT_EQ(plain, read(n));
    EXPECT_TRUE(logged("INFO : Font id " + std::to_string(font) + " 'kanji'")) << progress();
    int mode = -1;
    ASSERT_EQ(0, UF_TEXT_ask_text_mode(&mode));
    EXPECT_EQ(0, mode);
}

// One text entry of two lines, and a PMI note whose two lines are two
// entries: each entry after the first is set off by its own separator.
TEST_F(DraftingAidStrokeTest, PolylineTextCarriesThePrefixAndTheText)
{
    // The polyline text read back below belongs to the PMI attributes, so the option is switched
    // on before the reads.
    translator_options.pmi_attr = 1;
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part_, nx_open::PMI_NOTE, NULL_TAG);
    b.data.texts = {"AB", "C"};
    // One number for each entry, giving its count of lines: AB is the first entry and C the
    // second.
    b.data.text_entries = {1, 1};
    const tag_t two = nx_open::commit(b);
    nx_open::destroy(b);
    int entries = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_draft_aid_text_info(two, &entries, &info));
    // The list is freed before the check, because a failed ASSERT leaves the test at once.
    UF_DRF_free_text(entries, &info);
    // Without two real entries the second case would be the same as the first, and the test would
    // say nothing about the separator.
    ASSERT_EQ(2, entries);
    const struct {
        tag_t aid;
        // The separator \w follows the prefix and stands before a further entry, but not between
        // the lines of one entry. So the two-line note gives ABC in one piece, and the two entries
        // give AB\wC.
        const char *want;
    } cases[] = {{note({"AB", "C"}), "TXT\\wABC"}, {two, "TXT\\wAB\\wC"}};
    int id = 1;
    for (const auto &c : cases) {
        ASSERT_EQ(0, read(c.aid, id));
        char *text = nullptr;
        // The text is handed over as an allocated copy that the caller releases with free.
        ASSERT_EQ(0, get_pmi_polyline_unicode_attr(store_.gco_data, id, &text));
        EXPECT_STREQ(c.want, text);
        std::free(text);
        // Three letters, each its cell's two diagonals.
        EXPECT_EQ(6, count(record(id), 12, DIM2_LINE)) << c.want;
        id++;
    }
}

TEST_F(DraftingAidStrokeTest, FrameReferenceToItselfIsFollowedOnce)
{
    // Tags are handed out in order: the note made next refers to itself.
    const tag_t probe = note({"X"});
    char line[32];
    // The reference names the tag that the next note is expected to get. The buffer is large
    // enough: six characters in front, at most eleven for the number, one behind and the closing
    // zero make 19.
    std::snprintf(line, sizeof line, "<!FCF=%07d>", (int)probe + 1);
    const tag_t n = note({line});
    // The test rests on tags being handed out one after the other. If that changes, it stops here
    // and does not go on with a reference to some other object.
    ASSERT_EQ(probe + 1, n);
    // The read has to come to an end and still succeed. The log line shows that the loop was
    // noticed, and the record that the rest of the note was kept.
    EXPECT_EQ(0, read(n));
    EXPECT_TRUE(logged("leads back to")) << progress();
    ASSERT_NE(nullptr, record());
}

std::string file_text(const std::string &file)
{
    // Binary mode keeps the bytes as they are for an exact comparison. A file that cannot be
    // opened gives an empty string, so the caller has to check for that, or two failed reads would
    // count as equal.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Objects of a part by type, for the part's state before and after a read.
std::vector<int> objects_by_type(tag_t part)
{
    std::vector<int> counts;
    for (int type = 0; type < 200; type++) {
        int n = 0;
        tag_t t = NULL_TAG;
        // NULL_TAG starts the cycle and also ends it. A type number that NX refuses returns an
        // error and simply counts 0, so the index in the result stays equal to the type.
        while (UF_OBJ_cycle_objs_in_part(part, type, &t) == 0 && t != NULL_TAG)
            n++;
        counts.push_back(n);
    }
    return counts;
}

TEST_F(DraftingAidStrokeTest, LabelAndBalloonAreReadAndThePartIsLeftAsItWas)
{
    const char rows[1][UF_DRF_NOTE_ROW_BUFSIZE] = {"L"};
    const double at[3] = {110, 40, 0}, point[3] = {90, 20, 0}, balloon_at[3] = {50, 50, 0};
    UF_DRF_object_t none;
    // An initialised, empty reference: the leaders end at the given point and are tied to no
    // object.
    UF_DRF_init_object_structure(&none);
    tag_t label = NULL_TAG, balloon = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_label(1, rows, at, 2, &none, point, &label));
    ASSERT_EQ(0, UF_DRF_create_id_symbol(1, "7", "", balloon_at, 1, 2, &none, point, &balloon));
    // The state is taken after both aids are made and before the first read, so a difference later
    // can only come from the reads.
    const std::vector<int> before = objects_by_type(part_);
    ASSERT_EQ(0, UF_PART_save());
    const std::string saved_before = file_text(path("aid.prt"));
    ASSERT_FALSE(saved_before.empty());
    int mpi[100], mpi_after[100];
    double mpr[70], mpr_after[70];
    char radius[27], diameter[27];
    ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
    ASSERT_EQ(0, read(label, 1));
    ASSERT_EQ(0, read(balloon, 2));
    const dimension2 *l = record(1), *b = record(2);
    ASSERT_NE(nullptr, l);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(902, l->picture_number);
    EXPECT_GT(count(l, 2, DIM2_LINE), 0);  // the leader
    // The arrowhead is kept under a type of its own, apart from the leader's lines.
    EXPECT_GT(count(l, 3, DIM2_LINE), 0);  // its arrowhead
    EXPECT_EQ(1299, b->picture_number);
    EXPECT_EQ(13, b->dim_type);
    EXPECT_EQ(before, objects_by_type(part_));
    // The part saved after the reads is the part saved before them.
    ASSERT_EQ(0, UF_PART_save());
    // The bytes are compared, which works only while a save writes nothing that changes by itself,
    // such as a time.
    EXPECT_EQ(saved_before, file_text(path("aid.prt")));
    // The second call reuses radius and diameter, so these two texts are overwritten and not
    // compared; the numbers go into arrays of their own.
    ASSERT_EQ(0, UF_DRF_ask_preferences(mpi_after, mpr_after, radius, diameter));
    for (int i = 0; i < 100; i++)
        EXPECT_EQ(mpi[i], mpi_after[i]) << i;
    for (int i = 0; i < 70; i++)
        EXPECT_EQ(mpr[i], mpr_after[i]) << i;
    int mode = -1;
    ASSERT_EQ(0, UF_TEXT_ask_text_mode(&mode));
    EXPECT_EQ(0, mode);
}

// Each PMI aid of the stand-in is read as the kind its NX subtype gives it
// (a datum target by its arrowhead preference, a weld by the weld test, a
// centreline only when it is one). A 3D centre line is made on a face, so
// the centre-line readers' tests hold it.
TEST_F(DraftingAidStrokeTest, PmiAidsAreReadAsTheKindTheirClassIs)
{
    // The expected numbers follow the same rule as the kind table: 1201 is dim_type 12 with
    // sub_number 1, and 1999 is dim_type 19 with 99.
    const struct Case {
        int cls;
        const char *text;  // null: none
        int dim_type, picture_number;
    } cases[] = {
        {nx_open::PMI_NOTE, "NOTE 1", 9, 899},
        {nx_open::PMI_LABEL, "L", 9, 902},
        {nx_open::PMI_LINE_WELD, "W", 15, 1502},
        {nx_open::PMI_DATUM_TARGET, "A1", 12, 1201},
        {nx_open::PMI_CUSTOM_SYMBOL, "S", 9, 899},
        {nx_open::PMI_CENTER_MARK, nullptr, 18, 1899},
        {nx_open::PMI_BOLT_CIRCLE_CENTERLINE, nullptr, 19, 1999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(nx_open::pmi_class_name(c.cls));
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part_, c.cls, NULL_TAG);
        if (c.text != nullptr)
            b.data.texts = {c.text};
        nx_open::pmi_line_component line;  // the centrelines' one line, mm
        line.end[0] = 20;
        // The line is given to all the classes, also to those that show a text, so that one loop
        // can build them all.
        b.data.line_components = {line};
        const tag_t a = nx_open::commit(b);
        nx_open::destroy(b);
        // The result is left unchecked here; the record and its kind decide the case.
        read(a);
        const dimension2 *d = record();
        ASSERT_NE(nullptr, d) << progress();
        EXPECT_EQ(c.dim_type, d->dim_type);
        EXPECT_EQ(c.picture_number, d->picture_number);
        // All cases read into entry 1, so it has to be emptied and marked free before the next
        // round. Otherwise the next check could find the record of the class before.
        if (!store_.gco_data[1].header)
            store_.gco_data[1].header = create_entity_header(HEADER_FIELDS, DIMENSION2, 0, 'm', 'y', 'y', 'n');
        delete_gco_entity(store_.gco_data, 1);
        store_.gco_data[1] = gco_data{};
        store_.gco_data[1].he_id = -1;
    }
}

TEST_F(DraftingAidStrokeTest, CuttingPlaneSymbolIsListedForTheViewsReader)
{
    // Closes the part made by SetUp. part_ is stale from here on, so the rest of the test works
    // with the tag of the newly opened part.
    ASSERT_EQ(0, UF_PART_close_all());
    ASSERT_EQ(0, nxb_build_sections_example(path("sections.prt")));
    const tag_t part = open_part("sections.prt");
    tag_t symbol = NULL_TAG, t = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, 25, &t) == 0 && t != NULL_TAG) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        // Type 25 with subtype 45 is the cutting-plane symbol, the same subtype as in the kind
        // table. The cycle goes on to the end, so the last one found is used.
        if (subtype == 45)
            symbol = t;
    }
    ASSERT_NE(NULL_TAG, symbol);
    // Entry 3 is used and not the default 1, so that the listed id can be told from the length of
    // the list: the list must hold one element, and that element must be 3.
    ASSERT_EQ(0, read(symbol, 3));
    const dimension2 *d = record(3);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(30, d->dim_type);
    EXPECT_EQ(99, d->sub_type);
    ASSERT_EQ(1u, cutting_plane_symbol_ids.size());
    EXPECT_EQ(3, (int)cutting_plane_symbol_ids[0]);
}

int matrix_objects(tag_t part)
{
    int n = 0;
    tag_t t = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_matrix_type, &t) == 0 && t != NULL_TAG)
        n++;
    return n;
}

TEST_F(DraftingAidStrokeTest, MatrixOfTheStartIsBackAndTheViewMatrixGoneOnEveryExit)
{
    const tag_t n = note({"AB"});
    tag_t entry = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(n, &entry));
    const int objects = matrix_objects(part_);
    const double turned[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
    // Both ways out are tried: with the new matrix put on the note, and with the matrix made but
    // never used. In the second case nothing has to be put back, but the matrix still has to go.
    for (bool put : {true, false}) {
        {
            // The inner block matters: the guard does its work when it goes out of scope, so the
            // checks must stand behind the closing brace. A failed ASSERT inside leaves through
            // the same path.
            aid_matrix_guard guard;
            ASSERT_EQ(0, guard.take(n));
            EXPECT_EQ(entry, guard.entry);
            // Writing the tag into guard.made hands the matrix over to the guard, which deletes it
            // at the end. The test must not delete it as well.
            ASSERT_EQ(0, UF_CSYS_create_matrix(turned, &guard.made));
            ASSERT_EQ(objects + 1, matrix_objects(part_));
            if (put) {
                ASSERT_EQ(0, guard.put_view());
                tag_t now = NULL_TAG;
                ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(n, &now));
                EXPECT_EQ(guard.made, now);
            }
        }  // the read ends here, whichever way it ends
        tag_t after = NULL_TAG;
        ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(n, &after));
        EXPECT_EQ(entry, after) << put;
        EXPECT_EQ(objects, matrix_objects(part_)) << put;
    }
    EXPECT_TRUE(logged("INFO : Reset dim2 orient")) << progress();
}

// The orientation check of a PMI aid against the views that show it,
// called as the reader calls it.
TEST_F(DraftingAidStrokeTest, TwoFlippedViewsTakeTheFirstAndMarkTheSecondIso)
{
    const double x[3] = {-1, 0, 0}, y[3] = {0, -1, 0};
    // The elements of a braced list are evaluated from left to right, so V_180A is made and listed
    // first. The log lines below depend on that order.
    const tag_t n = pmi_note({view("V_180A", x, y), view("V_180B", x, y)}, {"NOTE 1"});
    // The identity is the note's own matrix. Both views are turned by half a turn against it, so
    // neither of them matches.
    const aid_placement place = {n, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, 0, 2.5};
    double E[8] = {0, 0, 8, 0, 0, 3, 8, 3};
    bool extents = true;
    aid_orient o;
    ASSERT_EQ(0, check_aid_orient(place, store_.gco_data, 1, E, &extents, &o));
    EXPECT_TRUE(o.reoriented);
    EXPECT_TRUE(logged("INFO : annotation orient differs in view (0 of 2)")) << progress();
    EXPECT_TRUE(logged("INFO : annotation orient differs in view (1 of 2)")) << progress();
    EXPECT_TRUE(logged("INFO : PMI orient does not match view orient")) << progress();
    EXPECT_TRUE(logged("but PMI is displayed in 2 views")) << progress();
    EXPECT_TRUE(logged("reoriented to that of the FIRST view (0) only")) << progress();
    EXPECT_TRUE(logged("INFO : view (1 of 2) 'V_180B' is marked iso")) << progress();
    // The first view's matrix: the note's with its x and y rows turned over.
    const double want[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
    for (int i = 0; i < 9; i++)
        EXPECT_DOUBLE_EQ(want[i], o.V[i]) << i;
    // Both flags follow from V: its x and y rows each point against those of the note.
    EXPECT_TRUE(o.xflip);
    EXPECT_TRUE(o.yflip);
    ASSERT_NE(NULL_TAG, o.view_matrix);
    double values[9];
    ASSERT_EQ(0, UF_CSYS_ask_matrix_values(o.view_matrix, values));
    for (int i = 0; i < 9; i++)
        EXPECT_DOUBLE_EQ(want[i], values[i]) << i;
    // check_aid_orient makes this matrix and leaves it to its caller. No guard is at work here, so
    // the test deletes it.
    EXPECT_EQ(0, UF_OBJ_delete_object(o.view_matrix));
}

// Read through, the note carries the first view's matrix: its strokes are
// given in that frame and lie where the straight read puts them, in the
// note's own text box; the note has its own matrix again afterwards.
TEST_F(DraftingAidStrokeTest, NoteInTwoFlippedViewsIsReadInTheFirstViewsFrame)
{
    const double x[3] = {-1, 0, 0}, y[3] = {0, -1, 0};
    const tag_t n = pmi_note({view("V_180A", x, y), view("V_180B", x, y)}, {"AB"});
    tag_t entry = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(n, &entry));
    double corner[3], l = 0, h = 0;
    // The box is taken before the read, while the note still has its own matrix, so it is in the
    // model's frame.
    ASSERT_EQ(0, UF_DRF_ask_annotation_text_box(n, corner, &l, &h));
    // Switches on the check against the views for the read below. The tests that call
    // check_aid_orient directly do not set it.
    translator_options.orient_pmi_in_view = 1;
    ASSERT_EQ(0, read(n));
    dimension2 *d = record();
    ASSERT_NE(nullptr, d);
    ASSERT_GT(d->ntext, 0);
    const double V[3][3] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_DOUBLE_EQ(V[i][j], d->text[0]->orient[i][j]) << i << j;
    ASSERT_EQ(4, count(d, 12, DIM2_LINE));
    for (int i = 0; i < d->ngraphics; i++) {
        const dim2_graphics *g = d->graphics[i];
        if (g->type != 12)
            continue;
        // In the view's frame x and y are the model's reversed (mm).
        for (const dim2_point2 &p : {g->dim_graphics.dim_line.start, g->dim_graphics.dim_line.end}) {
            // Turning the sign over brings a stroke back into the model's frame: a model point (3,
            // 4) is stored as (-3, -4). Only then can it be compared with the box.
            EXPECT_GE(-p.x, corner[0] - 1e-9) << i;
            EXPECT_LE(-p.x, corner[0] + l + 1e-9) << i;
            EXPECT_GE(-p.y, corner[1] - h - 1e-9) << i;
            EXPECT_LE(-p.y, corner[1] + 1e-9) << i;
        }
    }
    tag_t after = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(n, &after));
    // The tag and the values are both checked: the note must carry the same matrix object again,
    // and that object must not have been changed in place.
    EXPECT_EQ(entry, after);
    double values[9];
    ASSERT_EQ(0, UF_CSYS_ask_matrix_values(after, values));
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(identity[i], values[i]) << i;
    EXPECT_TRUE(logged("INFO : Reset dim2 orient")) << progress();
    EXPECT_FALSE(logged("ERROR")) << progress();
}

TEST_F(DraftingAidStrokeTest, OneStraightViewChangesNothing)
{
    const double fx[3] = {-1, 0, 0}, fy[3] = {0, -1, 0}, ox[3] = {1, 0, 0}, oy[3] = {0, 1, 0};
    // The turned view is listed first on purpose. One view that matches the note is enough,
    // wherever it stands in the list.
    const tag_t n = pmi_note({view("V_180", fx, fy), view("V_TOP", ox, oy)}, {"N"});
    const aid_placement place = {n, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, 0, 2.5};
    const double box[8] = {0, 0, 8, 0, 0, 3, 8, 3};
    double E[8];
    std::memcpy(E, box, sizeof E);
    bool extents = true;
    aid_orient o;
    ASSERT_EQ(0, check_aid_orient(place, store_.gco_data, 1, E, &extents, &o));
    EXPECT_FALSE(o.reoriented);
    EXPECT_EQ(NULL_TAG, o.view_matrix);
    EXPECT_FALSE(logged("annotation orient differs in view")) << progress();
    // The box of the annotation plane is stored as it is.
    double stored[8];
    // The box was put there by check_aid_orient itself, with no record in the entry. It is
    // compared exactly, because nothing may be calculated on it when the note is left alone.
    ASSERT_TRUE(get_dim_extents_attr(store_.gco_data[1].attributes, stored));
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(box[i], stored[i]) << i;
}

}  // namespace
