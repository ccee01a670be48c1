// Draw arrows and hatched areas from data words laid out as models store
// them, in IEEE and MVS (IBM hexadecimal) form, in millimetre and inch
// models; line ends and closed boundaries are checked by Open CASCADE.
#include "catia4_read/drafting/arrows_areas.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_xhatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>
#endif

namespace {
// Element data words as the model writer lays them out.
struct words {
    // Bytes start as zero, so whatever a test does not write reads as 0. Offsets given to real and
    // half are in bytes, not words, and nothing checks them against the size of b.
    std::vector<unsigned char> b;
    explicit words(int count) : b(8 * count, 0) {}
    void real(long at, double v) { util_double_to_model(&v, &b[at]); }
    // High byte first whatever the host's own byte order, so 30000 (0x7530) is stored as 0x75,
    // 0x30. Only the low 16 bits of v are kept.
    void half(long at, int v)
    {
        b[at] = static_cast<unsigned char>((v >> 8) & 0xff);
        b[at + 1] = static_cast<unsigned char>(v & 0xff);
    }
    // The length in 8-byte words, the unit in which the drawing functions take it.
    int lmat() const { return static_cast<int>(b.size() / 8); }
};

// Five reals fill words 0 to 4, and the two flags are half-words sharing word 5. The count must be
// at least 5, since the reals are written unconditionally.
words arrow_words(double x, double y, double angle, double length, double head, int fixed, int anchor, int count = 6)
{
    words w(count);
    w.real(0, x);
    w.real(8, y);
    w.real(16, angle);
    w.real(24, length);
    w.real(32, head);
    // With five words the buffer ends at byte 40, just where the flags would start, so both are
    // dropped and the data holds none.
    if (count >= 6) {
        w.half(40, fixed);
        w.half(42, anchor);
    }
    return w;
}

// Polygons of (x, y) points, then the pattern code 14 bytes behind them.
words area_words(const std::vector<std::vector<double>> &polygons, int code)
{
    // The polygons start after 32 bytes, of which only the polygon count in the first half-word is
    // set. Each polygon then takes one word for its point count and one for each coordinate.
    long bytes = 32;
    for (const auto &p : polygons)
        bytes += 8 + 8 * static_cast<long>(p.size());
    // The 16 bytes more make room for the pattern code at bytes 14 and 15 behind the polygons. A
    // square gives 32 + 8 + 64 = 104, then 120 bytes or 15 words, with the code at byte 118 in the
    // last word.
    words w(static_cast<int>((bytes + 16 + 7) / 8));
    w.half(0, static_cast<int>(polygons.size()));
    long at = 32;
    for (const auto &p : polygons) {
        // The count is of points, while p holds two values for each: eight values are stored as 4.
        w.half(at, static_cast<int>(p.size() / 2));
        for (size_t i = 0; i < p.size(); ++i)
            w.real(at + 8 + 8 * static_cast<long>(i), p[i]);
        at += 8 + 8 * static_cast<long>(p.size());
    }
    // The loop has left at on the first byte behind the last polygon, which is where the code's
    // offset is counted from.
    w.half(at + 14, code);
    return w;
}

struct model_form {
    int mvs;
    double units_factor;  // model units per millimetre
};

// translator_options is global, so each test sets its form before building any words and puts the
// old options back afterwards; otherwise one form would leak into the next test.
class drafting_form : public ::testing::TestWithParam<model_form> {
protected:
    void SetUp() override
    {
        saved_ = translator_options;
        translator_options.mvs = GetParam().mvs;
        translator_options.units_factor = GetParam().units_factor;
    }
    void TearDown() override { translator_options = saved_; }
    translator_option_state saved_;
};

// IEEE in millimetres, MVS in millimetres and IEEE in inches. Each TEST_P below runs once for each
// of them.
const model_form forms[] = {{0, 1.0}, {1, 1.0}, {0, 1.0 / 25.4}};

class arrows : public drafting_form {};
class areas : public drafting_form {};
INSTANTIATE_TEST_SUITE_P(forms, arrows, ::testing::ValuesIn(forms));
INSTANTIATE_TEST_SUITE_P(forms, areas, ::testing::ValuesIn(forms));

struct arrow_case {
    const char *name;
    double scale;
    int fixed, anchor, count;
    double start_back;  // distance of the start from the stored end, along the line (model units)
    bool start_stays;
    double head_per_scale;  // terminator length over head scale, in millimetres
};

TEST_P(arrows, line_and_head_follow_view_scale_and_flags)
{
    // The angle is 30 degrees in radians. The terminator is expected to point back along the line,
    // in degrees: 30 + 180 = 210.
    const double x = 3, y = -2, a = 0.5235987755982988, length = 10, head = 1.5;
    // At scale 2 the line of 10 shrinks to 10 / 2 = 5 and the head factor from 5.0 to 2.5, unless
    // the fixed flag keeps both. The anchor flag chooses the end that stays. The last row asks for
    // both flags, but its five words cannot hold them, so it expects the same as "scale 2 end
    // stays".
    const arrow_case cases[] = {
        {"scale 1 keeps the line", 1.0, 0, 0, 6, 10, true, 5.0},   {"scale 2 end stays", 2.0, 0, 0, 6, 5, false, 2.5},
        {"scale 2 start stays", 2.0, 0, 1, 6, 5, true, 2.5},       {"scale 2 fixed size", 2.0, 1, 0, 6, 10, true, 5.0},
        {"five words have no flags", 2.0, 1, 1, 5, 5, false, 2.5},
    };
    const double u = translator_options.units_factor;
    for (const arrow_case &c : cases) {
        SCOPED_TRACE(c.name);
        words w = arrow_words(x, y, a, length, head, c.fixed, c.anchor, c.count);
        dimension2 *d = nullptr;
        ASSERT_EQ(0, dr_cat_arrow(0, 12, 7, c.scale, 0.3, w.b.data(), w.lmat(), 33, &d));
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(21, d->dim_type);
        EXPECT_EQ(7, d->picture_number);
        ASSERT_EQ(1, d->ngraphics);
        ASSERT_EQ(1, d->nsymbols);
        const dim2_line &l = d->graphics[0]->dim_graphics.dim_line;
        EXPECT_EQ(DIM2_LINE, d->graphics[0]->sub_type);
        EXPECT_EQ(10, d->graphics[0]->type);
        EXPECT_EQ(33, d->graphics[0]->colour);
        EXPECT_DOUBLE_EQ(0.2, d->graphics[0]->line_width);
        // The length alone does not tell which end moved; the comparison with the stored ends
        // below does that, in builds with Open CASCADE.
        EXPECT_NEAR(c.start_back, std::hypot(l.end.x - l.start.x, l.end.y - l.start.y), 1e-9);
        const dim2_term_symbol *s = d->term_symbols[0];
#ifdef QX_HAVE_OCCT
        // Where the stored line ends and starts, by Open CASCADE's vectors.
        const gp_Dir2d dir(std::cos(a), std::sin(a));
        const gp_Pnt2d stored_start(x, y);
        const gp_Pnt2d stored_end = stored_start.Translated(gp_Vec2d(dir) * length);
        // When the end stays, the start is found by going back from it: at scale 2 it lies 5
        // before the stored end, halfway along the stored line.
        const gp_Pnt2d start = c.start_stays ? stored_start : stored_end.Translated(gp_Vec2d(dir) * -c.start_back);
        EXPECT_NEAR(0, start.Distance(gp_Pnt2d(l.start.x, l.start.y)), 1e-9);
        if (!c.start_stays) {
            EXPECT_NEAR(0, stored_end.Distance(gp_Pnt2d(l.end.x, l.end.y)), 1e-9);
        }
        EXPECT_NEAR(0, gp_Pnt2d(l.end.x, l.end.y).Distance(gp_Pnt2d(s->position.x, s->position.y)), 1e-12);
#endif
        // The line stays in model units, but the terminator is divided by the units factor. At
        // scale 1 a head of 1.5 gives 7.5 in a millimetre model and 190.5 in an inch one; the
        // tolerance grows by the same factor.
        EXPECT_NEAR(c.head_per_scale * head / u, s->length, 1e-9 / u);
        EXPECT_NEAR(c.head_per_scale * head / u / 2, s->diam, 1e-9 / u);
        EXPECT_NEAR(210.0, s->angle, 1e-9);
        EXPECT_EQ(1, s->location);
        EXPECT_EQ('y', s->visible);
        EXPECT_EQ(33, s->colour);
        // The record belongs to the caller, so each pass frees its own before the next one is
        // made.
        free_dimension2(&d);
    }
}

TEST_P(arrows, each_subtype_gives_its_terminator_and_others_are_refused)
{
    struct kind {
        int subtype, type, sub_type;
    };
    // Subtypes 11 to 22 are the whole accepted range; 13, 14 and 15 share one terminator.
    const kind kinds[] = {{11, 1, 2}, {12, 1, 3}, {13, 1, 1}, {14, 1, 1}, {15, 1, 1}, {16, 1, 4},
                          {17, 4, 2}, {18, 4, 4}, {19, 4, 3}, {20, 4, 5}, {21, 6, 0}, {22, 7, 0}};
    words w = arrow_words(0, 0, 0, 10, 1, 0, 0);
    for (const kind &k : kinds) {
        SCOPED_TRACE(k.subtype);
        dimension2 *d = nullptr;
        ASSERT_EQ(0, dr_cat_arrow(0, k.subtype, 1, 1.0, 0, w.b.data(), w.lmat(), 1, &d));
        EXPECT_EQ(k.type, d->term_symbols[0]->type);
        EXPECT_EQ(k.sub_type, d->term_symbols[0]->sub_type);
        free_dimension2(&d);
    }
    struct refusal {
        int subtype, lmat, status;
    };
    // Status -1 is for a subtype just outside 11 to 22, or 0, with enough data. Status -2 is for a
    // valid subtype with fewer than the five words an arrow needs.
    const refusal refused[] = {{10, 6, -1}, {23, 6, -1}, {0, 6, -1}, {12, 4, -2}, {12, 0, -2}};
    for (const refusal &r : refused) {
        SCOPED_TRACE(r.subtype);
        // Starts as a non-null address that is never followed, so the null check below proves that
        // a refusal clears the pointer.
        dimension2 *d = reinterpret_cast<dimension2 *>(&w);
        EXPECT_EQ(r.status, dr_cat_arrow(0, r.subtype, 1, 1.0, 0, w.b.data(), r.lmat, 1, &d));
        EXPECT_EQ(nullptr, d);
    }
}

TEST(hatch_patterns, codes_give_type_angle_and_spacing)
{
    struct pattern {
        int code, type;
        double angle_deg, offset;
    };
    // Type -1 means no pattern, with angle and offset 0. It is expected for code 0, for the gap at
    // 69 and for codes outside the table, such as 81 and -3.
    const pattern table[] = {
        {0, -1, 0, 0},    {1, 1, 45, 0.5},   {7, 1, 45, 6},     {15, 1, -45, 4.0}, {21, 1, 0, 0.5}, {28, 1, 0, 8.0},
        {29, 1, 0, 10.0}, {40, 1, 90, 20.0}, {41, 2, 0, 4.762}, {60, 15, 60, 3.3}, {64, 18, 0, 0},  {67, 1, 270, 3.0},
        {71, 9, 0, 1.0},  {79, 7, 45, 3.0},  {80, 1, 45, 2.0},  {69, -1, 0, 0},    {81, -1, 0, 0},  {-3, -1, 0, 0},
    };
    for (const pattern &p : table) {
        SCOPED_TRACE(p.code);
        int type = -1;
        double angle = 0, offset = 0;
        cat_hatch_pattern(p.code, &type, &angle, &offset);
        EXPECT_EQ(p.type, type);
        EXPECT_NEAR(p.angle_deg * M_PI / 180.0, angle, 1e-15);
        EXPECT_DOUBLE_EQ(p.offset, offset);
    }
}

#ifdef QX_HAVE_OCCT
// The boundaries as Open CASCADE wires: each must close, and the faces
// they bound give the area enclosed.
double enclosed_area(const xhatch *h)
{
    double total = 0;
    // Runs on from one boundary to the next, because graphics is one flat array: a square and a
    // triangle use entries 0 to 3 and 4 to 6. Resetting it for each boundary would read the
    // square's edges again.
    int g = 0;
    for (int b = 0; b < h->nbnds; ++b) {
        BRepBuilderAPI_MakeWire wire;
        for (int e = 0; e < h->nbnd_graphics[b]; ++e, ++g) {
            const dim2_line &l = h->graphics[g]->dim_graphics.dim_line;
            // An edge joins the wire only where it meets what is already there, so edges that are
            // out of order or leave a gap fail the checks below.
            wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(l.start.x, l.start.y, 0), gp_Pnt(l.end.x, l.end.y, 0)).Edge());
        }
        EXPECT_TRUE(wire.IsDone());
        EXPECT_TRUE(wire.Wire().Closed());
        BRepBuilderAPI_MakeFace face(wire.Wire(), true);
        EXPECT_TRUE(face.IsDone());
        EXPECT_TRUE(BRepCheck_Analyzer(face.Face()).IsValid());
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face.Face(), props);
        // Areas are added without sign, so a boundary inside another would count as more area, not
        // as a hole.
        total += std::fabs(props.Mass());
    }
    return total;
}
#endif

TEST_P(areas, polygons_become_closed_boundaries)
{
    struct area_case {
        const char *name;
        std::vector<std::vector<double>> polygons;
        std::vector<int> edges;
        double area;  // model units squared, 0: not a face
    };
    // The polygons do not repeat their first point, so the closing edge has to be added: four
    // points give four edges. The second area is 100 + 6 * 8 / 2 = 124. A single point gives one
    // edge that starts and ends on it.
    const area_case cases[] = {
        {"square 10 x 10", {{0, 0, 10, 0, 10, 10, 0, 10}}, {4}, 100},
        {"square and triangle", {{0, 0, 10, 0, 10, 10, 0, 10}, {20, 0, 26, 0, 20, 8}}, {4, 3}, 124},
        {"one point", {{5, 5}}, {1}, 0},
    };
    for (const area_case &c : cases) {
        SCOPED_TRACE(c.name);
        words w = area_words(c.polygons, 15);
        xhatch *h = nullptr;
        // The 2.0 handed over must leave the outline and the hatch spacing alone: the areas
        // expected are those of the stored points, and the offset stays 4.0 as code 15 gives it.
        ASSERT_EQ(0, dr_cat_area(0, 1, 3, 2.0, 0, w.b.data(), w.lmat(), 9, &h));
        ASSERT_NE(nullptr, h);
        EXPECT_EQ(1, h->hatch_type);
        EXPECT_NEAR(-M_PI / 4, h->angle, 1e-15);
        EXPECT_DOUBLE_EQ(4.0, h->offset);
        ASSERT_EQ(static_cast<int>(c.edges.size()), h->nbnds);
        int total = 0;
        for (size_t i = 0; i < c.edges.size(); ++i) {
            EXPECT_EQ(c.edges[i], h->nbnd_graphics[i]);
            total += c.edges[i];
        }
        ASSERT_EQ(total, h->ngraphics);
        EXPECT_EQ(9, h->graphics[0]->colour);
        EXPECT_DOUBLE_EQ(0.0, h->graphics[0]->line_width);
        if (c.area == 0) {
            const dim2_line &l = h->graphics[0]->dim_graphics.dim_line;
            EXPECT_DOUBLE_EQ(5, l.start.x);
            EXPECT_DOUBLE_EQ(5, l.end.y);
        }
#ifdef QX_HAVE_OCCT
        if (c.area > 0) {
            EXPECT_NEAR(c.area, enclosed_area(h), 1e-9);
        }
#endif
        free_xhatch(&h);
    }
}

TEST_P(areas, counts_beyond_the_data_are_refused)
{
    words square = area_words({{0, 0, 10, 0, 10, 10, 0, 10}}, 40);
    struct bad {
        const char *name;
        long at;  // the half-word changed, -1 none
        int value;
        int lmat;  // -1: all the words
    };
    // Of the square's 15 words, 14 lose the pattern code and 6 end after the first point's x. Byte
    // 32 holds the first polygon's point count and byte 0 the number of polygons. With that set to
    // 2, the second polygon would start at byte 104, where its count reads 0.
    const bad cases[] = {
        {"cut before the pattern code", -1, 0, square.lmat() - 1},
        {"cut inside the points", -1, 0, 6},
        {"no data", -1, 0, 0},
        {"point count past the end", 32, 30000, -1},
        {"polygon without points", 32, 0, -1},
        {"second polygon missing", 0, 2, -1},
        {"no polygon", 0, 0, -1},
    };
    for (const bad &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy, so that one case's change does not carry into the next.
        words w = square;
        if (c.at >= 0)
            w.half(c.at, c.value);
        const int lmat = c.lmat >= 0 ? c.lmat : w.lmat();
        // Only lmat words are handed over, as the element holds them.
        std::vector<unsigned char> held(w.b.begin(), w.b.begin() + 8 * lmat);
        xhatch *h = reinterpret_cast<xhatch *>(&w);
        EXPECT_EQ(-5, dr_cat_area(0, 1, 3, 1.0, 0, held.data(), lmat, 9, &h));
        EXPECT_EQ(nullptr, h);
    }
    // The unchanged square is accepted, which shows that the refusals above come from the changes
    // and not from the data itself. Code 40 gives 90 degrees and a spacing of 20.
    xhatch *h = nullptr;
    ASSERT_EQ(0, dr_cat_area(0, 1, 3, 1.0, 0, square.b.data(), square.lmat(), 9, &h));
    EXPECT_DOUBLE_EQ(20.0, h->offset);
    EXPECT_NEAR(M_PI / 2, h->angle, 1e-15);
    free_xhatch(&h);
}
}  // namespace
