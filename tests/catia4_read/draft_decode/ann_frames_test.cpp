// The frames around annotation value texts: the frame type and segment
// count of every frame code, the segments of rectangles, circles,
// triangles and rhombi around the placed value text (closed outlines that
// Open CASCADE makes valid faces of, with their closed-form areas), the
// same frames 1/25.4 the size in an inch model, and the text box each frame
// number of a panel surrounds.
#include "catia4_read/draft_decode/ann_frames.h"
#include "catia4_read/draft_decode/dim_text_place.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"
#include "tests/support/cat/cat_model_ann_frames.h"

#include <gtest/gtest.h>

#include <cmath>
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
#include <gp_Pnt.hxx>
#endif

namespace {

struct segment {
    int kind = 0, error = -1;
    double xy[6] = {0, 0, 0, 0, 0, 0};
};

class AnnFramesTest : public AnnModelTest {
protected:
    void SetUp() override
    {
        AnnModelTest::SetUp();
        saved_ = translator_options;
        translator_options.units_factor = 1.0;
    }
    void TearDown() override
    {
        translator_options = saved_;
        AnnModelTest::TearDown();
    }
    // An ISO distance of 25.4 (model units 1 / units of a millimetre)
    // framed by code; its position.
    int add_framed(tmw_model &m, int code, double units = 1.0)
    {
        tmw_annotation a = distance(1);
        tmw_ann_lines l;
        const double mm = 1 / units;
        a.p2[0] = l.origin2[0] = l.line2[0] = 25.4 * mm;
        l.line1[1] = l.line2[1] = 10 * mm;
        a.values = {25.4 * mm};
        tmw_ann_frame f;
        f.code = code;
        f.contour = 3;
        tmw_element e = tmw_annotation_element("FRAMED", a, 98, 1, m.bpln_number, m.form);
        tmw_ann_put_framed_lines(e, a, l, tmw_ann_symbol_values{}, &f, m.form);
        return tmw_chain_after(m, 1, e);
    }
    static std::vector<segment> segments(int jent, int frame, int count)
    {
        std::vector<segment> out(static_cast<size_t>(count));
        const int context = 1;
        for (int j = 1; j <= count; ++j)
            get_ann_frame_segment_catia(&context, &jent, &frame, &j, &out[size_t(j - 1)].kind, out[size_t(j - 1)].xy,
                                        &out[size_t(j - 1)].error);
        return out;
    }
    // The placed value text: centre, length and height (model units).
    static void value_box(int offset, double c[2], double *w, double *h)
    {
        ann_text_desc t = {};
        int dual = 0;
        ASSERT_EQ(0, place_ann_dim_text_catia(offset, 1, &t, &dual));
        c[0] = t.positions[0], c[1] = t.positions[1], *w = t.metrics[0], *h = t.metrics[1];
    }
    translator_option_state saved_;
};

#ifdef QX_HAVE_OCCT
// The straight segments as one closed wire and its planar face: valid, of
// the area in square model units.
double outline_area(const std::vector<segment> &s)
{
    BRepBuilderAPI_MakeWire wire;
    for (const segment &g : s)
        wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(g.xy[0], g.xy[1], 0), gp_Pnt(g.xy[2], g.xy[3], 0)).Edge());
    EXPECT_TRUE(wire.IsDone());
    EXPECT_TRUE(wire.Wire().Closed());
    BRepBuilderAPI_MakeFace face(wire.Wire(), true);
    EXPECT_TRUE(face.IsDone());
    EXPECT_TRUE(BRepCheck_Analyzer(face.Face()).IsValid());
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face.Face(), props);
    return props.Mass();
}
#endif

// Every frame code gives its type and segment count; codes 5 to 10 and
// above 21 are undefined, without segments. The frame number is not read.
TEST_F(AnnFramesTest, FrameCodesGiveTheirTypeAndSegmentCount)
{
    struct row {
        int code, type, segments;
    };
    const row rows[] = {{1, 1, 4},  {11, 1, 4}, {2, 2, 5},  {12, 2, 5}, {3, 3, 4}, {13, 3, 4}, {4, 4, 1}, {14, 4, 1},
                        {18, 4, 1}, {19, 6, 3}, {20, 6, 3}, {21, 7, 4}, {5, 0, 0}, {10, 0, 0}, {22, 0, 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.code);
        tmw_model m = base_model();
        const int at = add_framed(m, r.code);
        load(m);
        int frames = -1;
        ASSERT_EQ(0, count_ann_frames_catia(offset_of(m, at), &frames));
        EXPECT_EQ(1, frames);
        for (const int number : {1, 3}) {
            int type = -1, contour = -1, inside = -1, texture = -1, count = -1, text = 0, error = -1;
            double thickness = 0;
            const int jent = id_of(m, at), context = 1;
            get_ann_frame_catia(&context, &jent, &number, &type, &thickness, &contour, &inside, &texture, &count, &text,
                                &error);
            EXPECT_EQ(0, error);
            EXPECT_EQ(r.type, type);
            EXPECT_EQ(r.segments, count);
            EXPECT_EQ(-1, text);
            EXPECT_EQ(1, texture);
            EXPECT_EQ(3, contour);
            EXPECT_NEAR(0.35, thickness, 1e-7);  // a 4-byte real, mm
        }
        if (r.segments == 0) {
            const std::vector<segment> s = segments(id_of(m, at), 1, 1);
            EXPECT_EQ(0, s[0].error);
            EXPECT_EQ(1, s[0].kind);
            for (double v : s[0].xy)
                EXPECT_EQ(0.0, v);
        }
    }
    // An annotation without frame description has no frame.
    tmw_model m = base_model();
    const tmw_ann_lines l;
    tmw_annotation a = distance(1);
    tmw_element e = tmw_annotation_element("PLAIN", a, 98, 1, m.bpln_number, m.form);
    tmw_ann_put_lines(e, a, l, m.form);
    const int at = tmw_chain_after(m, 1, e);
    load(m);
    int frames = -1;
    EXPECT_EQ(0, count_ann_frames_catia(offset_of(m, at), &frames));
    EXPECT_EQ(0, frames);
}

// A rectangle runs round the value text grown by 2 mm; a circle of code 4
// passes through the corners of the text grown by 0.8 mm and starts on the
// text direction; a triangle of code 19 has its apex 7 above the centre
// and a half-base of 6.0622; a rhombus its corners 4.95 from the centre.
// In an inch model every margin and size is 1/25.4 the millimetre one.
TEST_F(AnnFramesTest, FramesRunRoundTheValueTextInMillimetresWhateverTheUnit)
{
    const double pi = 3.141592654;
    struct row {
        int code, segments;
    };
    const row rows[] = {{1, 4}, {4, 1}, {19, 3}, {21, 4}, {16, 1}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.code);
        for (int k = 0; k < 2; ++k) {
            const double units = k == 0 ? 1.0 : 25.4, mm = 1 / units;
            tmw_model m = base_model();
            m.units = units;
            const int at = add_framed(m, r.code, units);
            load(m);
            translator_options.units_factor = units;
            double c[2] = {0, 0}, w = 0, h = 0;
            value_box(offset_of(m, at), c, &w, &h);
            const std::vector<segment> s = segments(id_of(m, at), 1, r.segments);
            for (const segment &g : s)
                EXPECT_EQ(0, g.error);
            if (r.code == 1) {
                const double want[4][4] = {
                    {c[0] - w / 2 - 2 * mm, c[1] + h / 2 + 2 * mm, c[0] - w / 2 - 2 * mm, c[1] - h / 2 - 2 * mm},
                    {c[0] - w / 2 - 2 * mm, c[1] - h / 2 - 2 * mm, c[0] + w / 2 + 2 * mm, c[1] - h / 2 - 2 * mm},
                    {c[0] + w / 2 + 2 * mm, c[1] - h / 2 - 2 * mm, c[0] + w / 2 + 2 * mm, c[1] + h / 2 + 2 * mm},
                    {c[0] + w / 2 + 2 * mm, c[1] + h / 2 + 2 * mm, c[0] - w / 2 - 2 * mm, c[1] + h / 2 + 2 * mm}};
                for (int j = 0; j < 4; ++j)
                    for (int q = 0; q < 4; ++q)
                        EXPECT_NEAR(want[j][q], s[size_t(j)].xy[q], 1e-9 * mm) << j << " " << q;
#ifdef QX_HAVE_OCCT
                EXPECT_NEAR((w + 4 * mm) * (h + 4 * mm), outline_area(s), 1e-9 * mm * mm);  // square model units
#endif
            } else if (r.code == 4 || r.code == 16) {
                ASSERT_EQ(2, s[0].kind);
                const double R = r.code == 4 ? std::hypot(w / 2 + 0.8 * mm, h / 2 + 0.8 * mm) : 7 * mm;
                EXPECT_NEAR(c[0], s[0].xy[4], 1e-9 * mm);
                EXPECT_NEAR(c[1], s[0].xy[5], 1e-9 * mm);
                EXPECT_NEAR(c[0] + R, s[0].xy[0], 1e-6 * mm);  // the radius is a 4-byte real
                EXPECT_NEAR(c[1], s[0].xy[1], 1e-9 * mm);
                EXPECT_EQ(s[0].xy[0], s[0].xy[2]);
                EXPECT_EQ(s[0].xy[1], s[0].xy[3]);
            } else if (r.code == 19) {
                const double b = 3 * 3.5 / std::tan(pi / 3);
                EXPECT_NEAR(6.0622, b, 1e-4);
                const double apex[2] = {c[0], c[1] + 7 * mm}, left[2] = {c[0] - b * mm, c[1] - 3.5 * mm},
                             right[2] = {c[0] + b * mm, c[1] - 3.5 * mm};
                const double *want[4] = {apex, left, right, apex};
                for (int j = 0; j < 3; ++j)
                    for (int q = 0; q < 2; ++q) {
                        EXPECT_NEAR(want[j][q], s[size_t(j)].xy[q], 1e-9 * mm);
                        EXPECT_NEAR(want[j + 1][q], s[size_t(j)].xy[2 + q], 1e-9 * mm);
                    }
#ifdef QX_HAVE_OCCT
                EXPECT_NEAR(b * 10.5 * mm * mm, outline_area(s), 1e-9 * mm * mm);
#endif
            } else {
#ifdef QX_HAVE_OCCT
                EXPECT_NEAR(2 * 4.95 * 4.95 * mm * mm, outline_area(s), 1e-9 * mm * mm);
#endif
                EXPECT_NEAR(c[1] + 4.95 * mm, s[0].xy[1], 1e-9 * mm);
            }
        }
    }
}

// Each frame number of a panel with a third frame code surrounds its own
// choice of texts.
TEST_F(AnnFramesTest, FrameNumbersChooseTheScopeAndGroupOfTheirTextBox)
{
    struct row {
        int T3, D0, frame, scope, group;  // in: the value and dual frame codes
        int want_scope, want_group;
    };
    const row rows[] = {
        {0, 2, 1, 1, 2, 1, 3}, {0, 2, 2, 1, 2, 1, 4}, {0, 1, 2, 1, 1, 1, 1}, {1, 2, 1, 2, 2, 6, 3},
        {1, 1, 1, 3, 1, 5, 1}, {1, 1, 1, 3, 0, 4, 0}, {1, 2, 2, 2, 2, 6, 4}, {1, 1, 2, 1, 1, 4, 1},
        {1, 1, 3, 3, 1, 4, 4}, {1, 2, 3, 1, 2, 4, 3}, {1, 1, 4, 1, 1, 3, 3}, {1, 2, 5, 1, 2, 4, 4},
        {1, 2, 6, 1, 2, 3, 4}, {2, 2, 1, 2, 2, 6, 3}, {2, 1, 2, 3, 1, 5, 4}, {2, 1, 3, 1, 1, 5, 4},
        {2, 1, 4, 2, 1, 5, 4}, {3, 2, 1, 2, 2, 2, 2},
    };
    for (const row &r : rows) {
        int s = r.scope, g = r.group;
        ann_frame_box_codes(r.T3, r.D0, r.frame, &s, &g);
        EXPECT_EQ(r.want_scope, s) << r.T3 << " " << r.frame;
        EXPECT_EQ(r.want_group, g) << r.T3 << " " << r.frame;
    }
}

}  // namespace
