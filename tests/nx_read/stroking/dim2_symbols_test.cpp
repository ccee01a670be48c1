// ID symbol frames and user-defined symbol strokes: the frame and graphics
// each balloon shape gives, and the lines a symbol font's pen moves draw.
#include "tests/nx_read/nx_read_fixture.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/dim2_symbols.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

class Dim2SymbolsTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("symbols.prt").c_str(), 1, &part_));
        ASSERT_EQ(0, UF_DRF_ask_preferences(p_.mpi, p_.mpr, p_.radius, p_.diameter));
        drf_mpr(p_, 11) = 10.0;  // ID symbol size, mm
        ASSERT_EQ(0, UF_DRF_set_preferences(p_.mpi, p_.mpr, p_.radius, p_.diameter));
        record_ = create_dimension2(0);
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        NxReadTest::TearDown();
    }
    tag_t balloon(int type, double x = 40, double y = 30)
    {
        const double at[3] = {x, y, 0}, point[3] = {0, 0, 0};
        tag_t made = NULL_TAG;
        UF_DRF_object_t none;
        UF_DRF_init_object_structure(&none);
        EXPECT_EQ(0, UF_DRF_create_id_symbol(type, "7", "", at, 1, 2, &none, point, &made));
        EXPECT_EQ(0, UF_DRF_ask_object_preferences(made, p_.mpi, p_.mpr, p_.radius, p_.diameter));
        return made;
    }
    tag_t part_ = NULL_TAG;
    nx_drf_prefs p_ = {};
    dimension2 *record_ = nullptr;
};

// A square balloon of size 10 mm: a square frame 7.0711 mm (10 / sqrt 2) a
// side, its four lines clockwise from the top left corner, 3.5355 mm off
// the origin in x and y.
TEST_F(Dim2SymbolsTest, SquareBalloonGivesASquareFrame)
{
    const tag_t s = balloon(3);
    ASSERT_EQ(0, dr_ug_dim2_id_symbol(record_, p_.mpi, p_.mpr, static_cast<int>(s)));
    ASSERT_EQ(1, record_->ntext);
    const dim2_frame *f = record_->text[0]->frame;
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(12, f->type);
    EXPECT_NEAR(7.0711, f->length, 1e-4);
    EXPECT_NEAR(7.0711, f->height, 1e-4);
    EXPECT_EQ(-1, f->end_size);
    ASSERT_EQ(4, f->ngraphics);
    ASSERT_EQ(4, record_->ngraphics);
    const double h = 10 / sqrt(2.0) / 2;
    const double corners[4][2] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
    for (int i = 0; i < 4; i++) {
        const dim2_graphics *g = record_->graphics[f->graphics[i]];
        EXPECT_EQ(4, g->type);
        EXPECT_EQ(DIM2_LINE, g->sub_type);
        EXPECT_NEAR(40 + corners[i][0], g->dim_graphics.dim_line.start.x, 1e-9);
        EXPECT_NEAR(30 + corners[i][1], g->dim_graphics.dim_line.start.y, 1e-9);
        EXPECT_NEAR(40 + corners[(i + 1) % 4][0], g->dim_graphics.dim_line.end.x, 1e-9);
    }
}

// Every balloon type gives its frame type and number of graphics; a round
// box is as high as twice the text size, its ends that size.
TEST_F(Dim2SymbolsTest, BalloonTypesGiveTheirFrames)
{
    struct row {
        int type, frame, graphics;
    };
    const row rows[] = {{1, 7, 1},  {2, 15, 2}, {3, 12, 4}, {4, 16, 5}, {5, 14, 6},
                        {6, 17, 7}, {7, 8, 3},  {8, 9, 3},  {9, 18, 3}, {10, 5, 4}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.type);
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        const tag_t s = balloon(r.type);
        ASSERT_EQ(0, dr_ug_dim2_id_symbol(record_, p_.mpi, p_.mpr, static_cast<int>(s)));
        const dim2_frame *f = record_->text[0]->frame;
        ASSERT_NE(nullptr, f);
        EXPECT_EQ(r.frame, f->type);
        EXPECT_EQ(r.graphics, f->ngraphics);
        EXPECT_EQ(r.graphics, record_->ngraphics);
        if (r.type == 10) {
            EXPECT_DOUBLE_EQ(2 * drf_mpr(p_, 45), f->height);
            EXPECT_DOUBLE_EQ(drf_mpr(p_, 45), f->end_size);
        }
        if (r.type == 5) {
            EXPECT_NEAR(10 * sqrt(3.0) / 2, f->height, 1e-12);
        }
    }
}

// What is no ID symbol is an error and leaves the record as it was.
TEST_F(Dim2SymbolsTest, NoBalloonIsAnError)
{
    char line[] = "N";
    char *text[] = {line};
    double at[3] = {0, 0, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, text, at, 0, &note));
    EXPECT_NE(0, dr_ug_dim2_id_symbol(record_, p_.mpi, p_.mpr, static_cast<int>(note)));
    EXPECT_TRUE(logged("asking ID symbol information for tag"));
    EXPECT_EQ(0, record_->ntext);
    EXPECT_EQ(1, translator_options.read_status);
}

// A user-defined symbol read from a test's font entries.
struct fake_ud {
    std::vector<std::vector<dim2_ud_point>> entries;
    std::vector<int> anchors;
    double anchor[3] = {0, 0, 0};
    double angle = 0, length = 127, height = 127;
    int font_status = 0, data_status = 0;
};

int fake_font(void *context, int, int *n, dim2_ud_font_entry **entries)
{
    fake_ud *f = static_cast<fake_ud *>(context);
    if (f->font_status != 0)
        return f->font_status;
    *n = static_cast<int>(f->entries.size());
    *entries = static_cast<dim2_ud_font_entry *>(calloc(f->entries.size() + 1, sizeof(dim2_ud_font_entry)));
    for (size_t i = 0; i < f->entries.size(); i++)
        (*entries)[i] = {f->anchors[i], static_cast<int>(f->entries[i].size()), f->entries[i].data()};
    return 0;
}

void fake_release(void *, int, dim2_ud_font_entry *entries)
{
    free(entries);
}

int fake_data(void *context, int, double anchor[3], double *angle, double *length, double *height)
{
    fake_ud *f = static_cast<fake_ud *>(context);
    for (int i = 0; i < 3; i++)
        anchor[i] = f->anchor[i];
    *angle = f->angle;
    *length = f->length;
    *height = f->height;
    return f->data_status;
}

// Move, draw, draw, move, draw gives three lines and the list ends exactly
// three longer; an entry without points adds nothing.
TEST_F(Dim2SymbolsTest, PenMovesDrawLines)
{
    fake_ud f;
    f.entries = {{{1, 0, 0}, {0, 10, 0}, {0, 10, 10}, {1, 20, 0}, {0, 30, 0}}, {}};
    f.anchors = {0, 0};
    f.anchor[0] = 5;
    const dim2_ud_source source = {fake_font, fake_release, fake_data, &f};
    ASSERT_EQ(0, dr_ug_dim2_ud_symbol_from(&source, record_, p_.mpi, p_.mpr, 0));
    ASSERT_EQ(3, record_->ngraphics);
    const double want[3][4] = {{5, 0, 15, 0}, {15, 0, 15, 10}, {25, 0, 35, 0}};
    for (int i = 0; i < 3; i++) {
        const dim2_line &l = record_->graphics[i]->dim_graphics.dim_line;
        EXPECT_EQ(-1, record_->graphics[i]->type);
        EXPECT_NEAR(want[i][0], l.start.x, 1e-12);
        EXPECT_NEAR(want[i][1], l.start.y, 1e-12);
        EXPECT_NEAR(want[i][2], l.end.x, 1e-12);
        EXPECT_NEAR(want[i][3], l.end.y, 1e-12);
        EXPECT_EQ(-1.0, record_->graphics[i]->line_width);
    }
}

// The font anchor is subtracted after scaling and turning: anchor code
// 1291 is X 10, Y 11; at 90 degrees a point along font x lies along y.
TEST_F(Dim2SymbolsTest, AnchorCodeAndAngleFixWhereStrokesLie)
{
    int x = 0, y = 0;
    dim2_ud_anchor(1291, &x, &y);
    EXPECT_EQ(10, x);
    EXPECT_EQ(11, y);
    fake_ud f;
    f.entries = {{{1, 10, 11}, {0, 20, 11}}};
    f.anchors = {1291};
    f.angle = 90;
    f.length = 254;  // two units per font unit along x
    const dim2_ud_source source = {fake_font, fake_release, fake_data, &f};
    ASSERT_EQ(0, dr_ug_dim2_ud_symbol_from(&source, record_, p_.mpi, p_.mpr, 0));
    ASSERT_EQ(1, record_->ngraphics);
    const dim2_line &l = record_->graphics[0]->dim_graphics.dim_line;
    EXPECT_NEAR(0, l.start.x, 1e-12);  // the anchor point itself
    EXPECT_NEAR(0, l.start.y, 1e-12);
    EXPECT_NEAR(0, l.end.x, 1e-12);
    EXPECT_NEAR(20, l.end.y, 1e-12);  // ten font units x two, turned onto y
}

// Without font information only an info line; a failing symbol data call
// marks the run; neither adds graphics.
TEST_F(Dim2SymbolsTest, FailuresAddNothing)
{
    fake_ud f;
    f.entries = {{{1, 0, 0}, {0, 10, 0}}};
    f.anchors = {0};
    f.font_status = NX_ERR_NOT_SUPPORTED;
    const dim2_ud_source source = {fake_font, fake_release, fake_data, &f};
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, dr_ug_dim2_ud_symbol_from(&source, record_, p_.mpi, p_.mpr, 7));
    EXPECT_TRUE(logged("INFO : No symbol data for Draft Aid Tag 7"));
    EXPECT_EQ(0, translator_options.read_status);
    f.font_status = 0;
    f.data_status = NX_ERR_BAD_STATE;
    EXPECT_EQ(NX_ERR_BAD_STATE, dr_ug_dim2_ud_symbol_from(&source, record_, p_.mpi, p_.mpr, 7));
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_EQ(0, record_->ngraphics);
}

// A symbol the stand-in holds, read through NX's calls: a flag anchored
// at (100, 80) mm, 127 font units to 12.7 mm along x and 25.4 mm along y,
// turned 90 degrees: its three lines against the closed form
// anchor + R(90) (x / 10, y / 5), 1e-12 mm; a note answers "wrong type"
// and adds nothing.
TEST_F(Dim2SymbolsTest, StandInSymbolStrokesThroughNxCalls)
{
    const UF_DRF_ud_symbol_point_t points[5] = {{1, 0, 0}, {0, 50, 0}, {0, 50, 50}, {1, 0, 50}, {0, 0, 0}};
    const UF_DRF_ud_symbol_font_info_t entry = {0, 5, const_cast<UF_DRF_ud_symbol_point_t *>(points)};
    const nx_test_ud_symbol_t symbol = {"FLAG", {100, 80, 0}, 90, 12.7, 25.4, 1, &entry};
    tag_t made = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_ud_symbol(&symbol, &made));
    ASSERT_EQ(0, dr_ug_dim2_ud_symbol(record_, p_.mpi, p_.mpr, static_cast<int>(made)));
    ASSERT_EQ(3, record_->ngraphics);
    // (x, y) in font units lies at (100 - y / 5, 80 + x / 10).
    const double want[3][4] = {{100, 80, 100, 85}, {100, 85, 90, 85}, {90, 80, 100, 80}};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const dim2_line &l = record_->graphics[i]->dim_graphics.dim_line;
        EXPECT_NEAR(want[i][0], l.start.x, 1e-12);
        EXPECT_NEAR(want[i][1], l.start.y, 1e-12);
        EXPECT_NEAR(want[i][2], l.end.x, 1e-12);
        EXPECT_NEAR(want[i][3], l.end.y, 1e-12);
    }
    EXPECT_EQ(0, translator_options.read_status);
    char *line[1] = {const_cast<char *>("N")};
    double at[3] = {0, 0, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, line, at, 0, &note));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, dr_ug_dim2_ud_symbol(record_, p_.mpi, p_.mpr, static_cast<int>(note)));
    EXPECT_EQ(3, record_->ngraphics);
}

}  // namespace
