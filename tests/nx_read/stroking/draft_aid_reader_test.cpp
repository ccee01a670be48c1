// The drafting-aid reader without stroking: params blocks for aids without
// text, GD&T characters, "<!FCF=tag>" references, the preference triples of
// graphics and symbols, dimension lines retyped as leaders, rendered
// assorted parts, and labels read whole through NX.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "nx_read/core/annotation_readers.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/dim2_prefs.h"
#include "nx_read/stroking/draft_aid_reader.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "tests/gco/dim2_fixture.h"

#include <string>

namespace {

std::vector<int> codes_of(const std::string &text)
{
    return std::vector<int>(text.begin(), text.end());
}

int add_symbol(dimension2 *d, int type, double x, double y)
{
    const int s = reserve_dim2_symbol(d, "test");
    d->term_symbols[s]->type = type;
    d->term_symbols[s]->position = {x, y};
    return s;
}

class DraftAidReaderTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("aids.prt").c_str(), 1, &part_));
    }
    // Reads `aid` of `subtype` into a new entry; the reader's result.
    int read(tag_t aid, int subtype, int *index)
    {
        EXPECT_EQ(0, reserve_gco_entries(&store_, 1));
        *index = add_gco_entry(&store_);
        store_.gco_data[*index].header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
        int count = *index;
        return RD_drafting_aid2_UG(aid, subtype, store_.gco_data, &count);
    }
    dimension2 *record(int index) { return static_cast<dimension2 *>(store_.gco_data[index].entity); }
    tag_t note(const char *text)
    {
        char line[UF_DRF_NOTE_ROW_BUFSIZE];
        snprintf(line, sizeof line, "%s", text);
        char *lines[] = {line};
        double at[3] = {10, 20, 0};
        tag_t n = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &n));
        return n;
    }
    // An assorted-parts aid of one two-segment polyline and the texts given.
    tag_t assorted(const std::vector<std::string> &texts)
    {
        UF_DRF_assortpart_arc_t arcs;
        UF_DRF_assortpart_arrow_t arrows;
        UF_DRF_assortpart_line_t lines;
        UF_DRF_assortpart_text_t text;
        UF_DRF_init_assortpart_arc(&arcs);
        UF_DRF_init_assortpart_arrow(&arrows);
        UF_DRF_init_assortpart_line(&lines);
        UF_DRF_init_assortpart_text(&text);
        int segments[1] = {2};
        double ends[8] = {0, 0, 10, 0, 10, 0, 10, 5};
        lines.num_lines = 1;
        lines.num_segments = segments;
        lines.segments = ends;
        std::vector<int> counts(texts.size(), 1);
        std::vector<double> origins;
        std::vector<char *> rows;
        for (const std::string &t : texts) {
            origins.insert(origins.end(), {2.0, 2.0});
            rows.push_back(const_cast<char *>(t.c_str()));
        }
        text.num_texts = static_cast<int>(texts.size());
        text.num_lines = counts.data();
        text.origins = origins.data();
        text.texts = rows.data();
        tag_t aid = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_assortpart_aid(&arcs, &arrows, &lines, &text, &aid));
        return aid;
    }

    tag_t part_ = NULL_TAG;
};

// Any subtype without a row is a text; the rows give their kinds.
TEST_F(DraftAidReaderTest, SubtypesGiveTheirKinds)
{
    const int rows[][3] = {{1, 9, -1},  {2, 9, -1},   {3, 13, -1}, {4, 11, -1}, {5, 18, 0},  {6, 17, 0},
                           {7, 16, -1}, {10, 14, -1}, {16, 19, 0}, {37, 20, 4}, {21, 9, -1}, {0, 9, -1}};
    for (const auto &r : rows) {
        int dim_type = 0, sub_type = 0;
        draft_aid_kind_of_nx_subtype(r[0], &dim_type, &sub_type);
        EXPECT_EQ(r[1], dim_type) << r[0];
        EXPECT_EQ(r[2], sub_type) << r[0];
    }
}

// An aid whose walk gives no text gets exactly one params block; one that
// gives a text gets none.
TEST_F(DraftAidReaderTest, NoTextGivesOneParamsBlock)
{
    int bare = -1, lettered = -1;
    ASSERT_EQ(0, read(assorted({}), 7, &bare));
    ASSERT_NE(nullptr, record(bare));
    ASSERT_EQ(1, record(bare)->ntext);
    EXPECT_EQ(DIM2_PARAMS_TEXT_TYPE, record(bare)->text[0]->text_type);
    ASSERT_EQ(0, read(note("AB"), 1, &lettered));
    ASSERT_EQ(1, record(lettered)->ntext);
    EXPECT_NE(DIM2_PARAMS_TEXT_TYPE, record(lettered)->text[0]->text_type);
    EXPECT_EQ(9, record(lettered)->dim_type);
}

// Only a first character of 151 to 164 is a GD&T character.
TEST_F(DraftAidReaderTest, GdtCharactersAre151To164)
{
    for (int code : {150, 151, 164, 165}) {
        dimension2 *d = dim2fx_dimension(11, {dim2fx_block({{'A'}, {code, 'A'}})}, {});
        EXPECT_EQ(code >= 151 && code <= 164, dim2_has_gdt_character(d)) << code;
        free_dimension2(&d);
    }
    dimension2 *later = dim2fx_dimension(11, {dim2fx_block({{'A', 151}})}, {});
    EXPECT_FALSE(dim2_has_gdt_character(later));
    free_dimension2(&later);
}

// A reference is a first sub-text of more than 10 characters starting
// "<!FCF=" with a positive tag, in a record of one text block.
TEST_F(DraftAidReaderTest, FcfReferenceNeedsMoreThanTenCharacters)
{
    struct row {
        const char *text;
        int tag;
    };
    const row rows[] = {{"<!FCF=1234>", 1234},
                        {"<!FCF=123>", 0},
                        {"<!FCF=0000>", 0},
                        {"<!FCX=1234>", 0},
                        {"<!FCF=77> and more text", 77}};
    for (const row &r : rows) {
        dimension2 *d = dim2fx_dimension(9, {dim2fx_block({codes_of(r.text)})}, {});
        EXPECT_EQ(r.tag, dim2_fcf_reference(d)) << r.text;
        free_dimension2(&d);
    }
    dimension2 *two = dim2fx_dimension(9, {dim2fx_block({codes_of("<!FCF=1234>")}), dim2fx_block({{'A'}})}, {});
    EXPECT_EQ(0, dim2_fcf_reference(two));
    free_dimension2(&two);
}

// A frame two lines longer than its note, height 3.5 and line spacing 1
// (taken as 1.5), no composite frame: 2 x (1.75 + 3.5) = 10.5 lower, then
// 3.5 / 6 higher, at the note's x; the note's second sub-text moves to the
// frame's block and the note takes the frame's blocks.
TEST_F(DraftAidReaderTest, FrameTextsTakeTheNotesPlace)
{
    Gco_char_block2 *mine = dim2fx_block({codes_of("<!FCF=1234>"), {'X'}});
    mine->origin[0] = 10, mine->origin[1] = 20, mine->origin[2] = 1;
    mine->orient[0][1] = 0.5;
    dimension2 *note = dim2fx_dimension(9, {mine}, {});
    Gco_char_block2 *theirs = dim2fx_block({{'A'}, {'B'}});
    theirs->nlines = 3;
    theirs->stxt[0]->params.height = 3.5;
    theirs->stxt[0]->params.line_spacing = 1;
    dimension2 *frame = dim2fx_dimension(10, {theirs}, {});
    ASSERT_EQ(0, merge_dim2_fcf_texts(note, frame));
    ASSERT_EQ(1, note->ntext);
    EXPECT_EQ(theirs, note->text[0]);
    EXPECT_EQ(0, frame->ntext);
    EXPECT_NEAR(10.0, theirs->origin[0], 1e-12);
    EXPECT_NEAR(20.0 - 10.5 + 3.5 / 6, theirs->origin[1], 1e-12);
    EXPECT_NEAR(1.0, theirs->origin[2], 1e-12);
    EXPECT_DOUBLE_EQ(0.5, theirs->orient[0][1]);
    ASSERT_EQ(3, theirs->nstxt);
    EXPECT_EQ('X', theirs->stxt[2]->string->gco_chars[0]);
    free_dimension2(&note);
    free_dimension2(&frame);
}

// Two notes that refer to each other: the first is followed to the
// second, whose reference back is not followed again; the read ends with
// the second's texts at the first's place.
TEST_F(DraftAidReaderTest, FcfReferenceCycleEndsWithAWarning)
{
    const tag_t probe = note("P");
    const int a = static_cast<int>(probe) + 1, b = static_cast<int>(probe) + 2;
    const std::string to_b = "<!FCF=" + std::to_string(b) + ">";
    const std::string to_a = "<!FCF=" + std::to_string(a) + ">";
    ASSERT_EQ(a, static_cast<int>(note(to_b.c_str())));
    ASSERT_EQ(b, static_cast<int>(note(to_a.c_str())));
    int index = -1;
    ASSERT_EQ(0, read(static_cast<tag_t>(a), 1, &index));
    EXPECT_TRUE(logged("leads back to " + std::to_string(a))) << progress();
    const dimension2 *d = record(index);
    ASSERT_NE(nullptr, d);
    ASSERT_EQ(1, d->ntext);
    EXPECT_EQ(a, dim2_fcf_reference(d));  // the second's text, naming the first
}

// Graphics take their triples by kind and order; a font of 0 or 8 and a
// density of 4 fall back to solid and normal.
TEST_F(DraftAidReaderTest, GraphicsTakeTheirPreferenceTriples)
{
    nx_drf_prefs prefs = {};
    const int triples[][4] = {{42, 2, 8, 4}, {45, 3, 2, 2}, {48, 4, 0, 3}, {51, 5, 7, 2}};
    for (const auto &t : triples) {
        drf_mpi(prefs, t[0]) = t[1];
        drf_mpi(prefs, t[0] + 1) = t[2];
        drf_mpi(prefs, t[0] + 2) = t[3];
    }
    dimension2 *d = dim2fx_dimension(
        0, {},
        {dim2fx_line(0, 0, 1, 0), dim2fx_line(0, 0, 1, 0), dim2fx_line(0, 0, 1, 0), dim2fx_line(0, 0, 1, 0),
         dim2fx_line(0, 0, 1, 0), dim2fx_line(0, 0, 1, 0), dim2fx_line(0, 0, 1, 0)});
    const int types[] = {0, 0, 0, 1, 1, 1, 2};
    // colour pref, font, density expected for each
    const int want[][3] = {{4, 1, 3}, {5, 7, 2}, {4, 1, 3}, {2, 1, 1}, {3, 2, 2}, {2, 1, 1}, {4, 1, 3}};
    for (int i = 0; i < 7; i++)
        d->graphics[i]->type = types[i];
    int first_dim = -2, first_ext = -2;
    set_dim2_graphics_prefs(d, prefs, &first_dim, &first_ext);
    EXPECT_EQ(0, first_dim);
    EXPECT_EQ(3, first_ext);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(get_ug_colour_rgb(want[i][0]), d->graphics[i]->colour) << i;
        EXPECT_EQ(want[i][1], d->graphics[i]->line_font) << i;
        EXPECT_EQ(want[i][2], d->graphics[i]->line_density) << i;
        EXPECT_DOUBLE_EQ(-1.0, d->graphics[i]->line_width) << i;
    }
    drf_mpi(prefs, 54) = 6, drf_mpi(prefs, 55) = 8, drf_mpi(prefs, 56) = 4;
    drf_mpi(prefs, 57) = 7, drf_mpi(prefs, 58) = 3, drf_mpi(prefs, 59) = 3;
    for (int s = 0; s < 3; s++)
        add_symbol(d, 1, 0, 0);
    d->term_symbols[2]->colour = 99;
    set_dim2_symbol_prefs(d, prefs);
    EXPECT_EQ(get_ug_colour_rgb(6), d->term_symbols[0]->int_colour);
    EXPECT_EQ(1, d->term_symbols[0]->line_font);
    EXPECT_EQ(1, d->term_symbols[0]->line_density);
    EXPECT_EQ(get_ug_colour_rgb(7), d->term_symbols[1]->colour);
    EXPECT_EQ(3, d->term_symbols[1]->line_font);
    EXPECT_EQ(3, d->term_symbols[1]->line_density);
    EXPECT_EQ(99, d->term_symbols[2]->colour);
    free_dimension2(&d);
}

// Sorting puts dimension lines, then leaders, then the rest, each in its
// old order, and the symbols follow their graphics.
TEST_F(DraftAidReaderTest, GraphicsSortByKindAndSymbolsFollow)
{
    dimension2 *d = dim2fx_dimension(
        0, {}, {dim2fx_line(0, 0, 1, 0), dim2fx_line(0, 0, 2, 0), dim2fx_line(0, 0, 3, 0), dim2fx_line(0, 0, 4, 0)});
    const int types[] = {1, 2, 0, 2};
    for (int i = 0; i < 4; i++)
        d->graphics[i]->type = types[i];
    const int s = add_symbol(d, 1, 4, 0);
    d->term_symbols[s]->assoc_graphics = 3;
    sort_dim2_graphics_by_kind(d);
    const double order[] = {3, 2, 4, 1};
    for (int i = 0; i < 4; i++)
        EXPECT_DOUBLE_EQ(order[i], d->graphics[i]->dim_graphics.dim_line.end.x) << i;
    EXPECT_EQ(2, d->term_symbols[s]->assoc_graphics);
    free_dimension2(&d);
}

// A triangle on a framed single sub-text turns the dimension lines into
// leaders; a GD&T record's dimension line that shares an end with its
// leader and carries the symbol at its free end becomes a leader; one
// whose symbol lies elsewhere stays.
TEST_F(DraftAidReaderTest, DimensionLinesBecomeLeaders)
{
    Gco_char_block2 *framed = dim2fx_block({{'A'}});
    framed->stxt[0]->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    dimension2 *t = dim2fx_dimension(11, {framed}, {dim2fx_line(0, 0, 1, 0), dim2fx_line(1, 0, 1, 1)});
    t->graphics[1]->type = 1;
    add_symbol(t, 5, 0, 0);
    fix_dim2_triangle_leaders(t);
    EXPECT_EQ(2, t->graphics[0]->type);
    EXPECT_EQ(1, t->graphics[1]->type);
    free_dimension2(&t);

    for (double x : {0.0, 5.0, 7.0}) {
        dimension2 *g = dim2fx_dimension(10, {}, {dim2fx_line(0, 0, 3, 0), dim2fx_line(5, 2, 3, 0)});
        g->graphics[1]->type = 2;
        add_symbol(g, 1, x, x == 5.0 ? 2.0 : 0.0);
        fix_dim2_gdt_leader(g);
        EXPECT_EQ(x == 7.0 ? 0 : 2, g->graphics[0]->type) << x;
        free_dimension2(&g);
    }
}

// An assorted-parts aid whose only text is one blank becomes a rendered
// text or symbol (23, 99); a lettered one stays assorted parts (16, 99).
TEST_F(DraftAidReaderTest, BlankAssortedPartsBecomeRenderedText)
{
    int blank = -1, lettered = -1;
    ASSERT_EQ(0, read(assorted({" "}), 7, &blank));
    ASSERT_EQ(0, read(assorted({"Q"}), 7, &lettered));
    ASSERT_NE(nullptr, record(blank));
    EXPECT_EQ(23, record(blank)->dim_type);
    EXPECT_EQ(99, record(blank)->sub_type);
    EXPECT_EQ(16, record(lettered)->dim_type);
    EXPECT_EQ(99, record(lettered)->sub_type);
}

// A label keeps the arrowhead of each kind the stand-in draws (MPI[30] 1
// to 7) on its leader, which stays a leader.
TEST_F(DraftAidReaderTest, LabelKeepsEachTerminatorKind)
{
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
    for (int kind = 1; kind <= 7; kind++) {
        mpi[29] = kind;  // MPI[30] "Arrowhead 1 Type"
        ASSERT_EQ(0, UF_DRF_set_preferences(mpi, mpr, radius, diameter));
        const char row[1][UF_DRF_NOTE_ROW_BUFSIZE] = {"L"};
        const double at[3] = {50, 20, 0}, leader[3] = {30, 0, 0};
        UF_DRF_object_t none;
        UF_DRF_init_object_structure(&none);
        tag_t label = NULL_TAG;
        ASSERT_EQ(0, UF_DRF_create_label(1, row, at, 2, &none, leader, &label));
        int index = -1;
        ASSERT_EQ(0, read(label, 2, &index));
        const dimension2 *d = record(index);
        ASSERT_NE(nullptr, d);
        ASSERT_EQ(1, d->nsymbols) << kind;
        ASSERT_GE(d->term_symbols[0]->assoc_graphics, 0) << kind;
        EXPECT_EQ(2, d->graphics[d->term_symbols[0]->assoc_graphics]->type) << kind;
        EXPECT_NE(-1, d->term_symbols[0]->type) << kind;
    }
    EXPECT_EQ(std::string::npos, progress().find("not built yet"));
    EXPECT_EQ(0, translator_options.read_status);
}

// Object preferences NX refuses are taken from the part (a warning); when
// those fail too, every integer is 1.
TEST_F(DraftAidReaderTest, UnreadablePreferencesFallBack)
{
    const tag_t n = note("AB");
    nx_drf_prefs prefs;
    nx_test_fail_next("UF_DRF_ask_object_preferences", NX_ERR_BAD_TAG);
    EXPECT_EQ(1, ask_dim2_object_prefs(static_cast<int>(n), &prefs));
    EXPECT_TRUE(logged("read with the part's drafting preferences"));
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
    EXPECT_EQ(mpi[29], drf_mpi(prefs, 30));
    nx_test_fail_next("UF_DRF_ask_object_preferences", NX_ERR_BAD_TAG);
    nx_test_fail_next("UF_DRF_ask_preferences", NX_ERR_BAD_TAG);
    EXPECT_EQ(1, ask_dim2_object_prefs(static_cast<int>(n), &prefs));
    EXPECT_TRUE(logged("read without drafting preferences"));
    for (int i = 1; i <= UF_DRF_MPI_COUNT; i++)
        EXPECT_EQ(1, drf_mpi(prefs, i)) << i;
    EXPECT_DOUBLE_EQ(0.0, drf_mpr(prefs, 25));
    EXPECT_EQ(0, ask_dim2_object_prefs(static_cast<int>(n), &prefs));
}

// The builder reader is chosen by the subtype and, for GD&T symbols, the
// record's kind: a frame's reader reads a frame, a datum's reader answers
// nothing for a frame; a note's subtype has none.
TEST_F(DraftAidReaderTest, InstanceDataByKind)
{
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part_, nx_open::PMI_FCF, 0);
    const tag_t frame = nx_open::commit(b);
    nx_open::destroy(b);
    int index = -1;
    ASSERT_EQ(0, reserve_gco_entries(&store_, 1));
    index = add_gco_entry(&store_);
    dimension2 *d = dim2fx_dimension(11, {dim2fx_block({{'A'}})}, {});
    store_.gco_data[index].entity = d;
    int count = index;
    EXPECT_EQ(0, get_draft_aid_instance_data(static_cast<int>(frame), 4, index, store_.gco_data, &count));
    EXPECT_FALSE(logged("not built yet"));
    d->dim_type = 10;
    EXPECT_EQ(0, get_draft_aid_instance_data(static_cast<int>(frame), 4, index, store_.gco_data, &count));
    EXPECT_FALSE(logged("not built yet"));
    d->dim_type = 9;
    EXPECT_EQ(0, get_draft_aid_instance_data(static_cast<int>(frame), 4, index, store_.gco_data, &count));
    EXPECT_EQ(-1, get_draft_aid_instance_data(static_cast<int>(frame), 1, index, store_.gco_data, &count));
    EXPECT_TRUE(logged("INFO : draft aid subtype 1, not supported in get_draft_aid_instance_data"));
    free_dimension2(&d);
    store_.gco_data[index].entity = nullptr;
}

}  // namespace
