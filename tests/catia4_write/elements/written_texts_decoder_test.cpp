// The test decoder of written texts, lines and arcs against what was asked
// of the element routines: 3D texts with and without the angle form, lines,
// arcs on their support plane, annotation texts, 2D lines and arcs of a view,
// in both machine forms; and what it says of a file that is no model.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/elements/annotation_elements.h"
#include "catia4_write/elements/conic_elements.h"
#include "catia4_write/elements/dimension_elements.h"
#include "catia4_write/elements/text_elements.h"
#include "catia4_write/elements/view_elements.h"
#include "catia4_write/entities/points_lines.h"
#include "tests/support/cat/cat_written_texts.h"

#include <cmath>
#include <fstream>

namespace {

// One row is both the input of a write and the expected answer: `anchor` goes to cat_create_text
// whole, and the decoded text is compared with its parts, 0 to 2 as place, 3 as angle, 4 to 6 as
// row 1 and 7 to 9 as row 2.
struct wtd_text {
    const char *chars;
    double anchor[10];  // position, angle (degrees), orientation rows 1 and 2
    // The last row's 60 is chosen to overflow a byte: 60 * 8 = 480, whose low 8 bits are 224, so
    // the decoded size code is 28. The angle form's own size byte still gives 60.
    int size_code;
};

// Lengths of 1, 8 and 9 characters cross the 8-byte padding of the block.
const wtd_text k_wtd_texts[] = {
    {"A", {10, 20, 0, 0, 1, 0, 0, 0, 1, 0}, 2},
    {"RA 1.6/MI", {-5.5, 7.25, 3, 90, 0, 1, 0, -1, 0, 0}, 3},
    {"ABCDEFGH", {1e3, -2e3, 0.5, -30, 0.8660254037844386, -0.5, 0, 0.5, 0.8660254037844386, 0}, 60},
};

// The element routines are given degrees while the decoder gives arc and annotation angles in
// radians, so the expected values below are fractions of this.
const double k_wtd_pi = 3.14159265358979323846;

}  // namespace

TEST_F(CatWriteTest, WrittenTextsLinesAndArcsDecodeFromTheirOwnRecords)
{
    // Four models are written, one for each pair of machine form and angle form. Both digits go
    // into the file name, so that no pass reads the model of another.
    for (int mvs : {0, 1})
        for (int angle_form : {0, 1}) {
            SCOPED_TRACE(std::to_string(mvs) + " " + std::to_string(angle_form));
            cwf_model m = model("decoded" + std::to_string(mvs) + std::to_string(angle_form) + ".model", mvs);
            m.options = [&](cat_write_options *o) { o->text_angle = angle_form; };
            // Declared outside the callback because create_cat_view fills it during the write and
            // the 2D checks need it after the model is closed.
            int plane = 0;
            // Returns at a nonzero `ier` so that a failed call is reported through the result and
            // not hidden by the status of a later one.
            m.writes = [&](cat_write_state *ws) {
                int model_number = 1, ier = 0;
                for (const wtd_text &t : k_wtd_texts) {
                    // The count leaves out the terminating zero. Count and size are copied into
                    // locals because the routine takes them by address.
                    int n = int(strlen(t.chars)), size = t.size_code, unused = 0, element = 0;
                    cat_create_text(ws, &model_number, &element, &n, t.chars, t.anchor, &size, &unused, &ier);
                    if (ier != 0)
                        return ier;
                }
                const double p1[3] = {1, 2, 3}, p2[3] = {4, -2, 3};
                int one = 1, ids[2] = {0, 0};
                cat_create_line(ws, &model_number, p1, &one, p2, &one, ids, &ier);
                if (ier != 0)
                    return ier;
                // An arc in the plane x = 5 about (5, 1, 2): u along y, v along z.
                double axes[9] = {5, 0, 0, 0, 1, 0, 0, 0, 1};
                const double centre[3] = {5, 1, 2};
                // Degrees here; they must come back as pi / 6 and 2 pi / 3.
                double radius = 2.5, start = 30, end = 120;
                cat_create_arc(ws, &model_number, axes, centre, &radius, &start, &end, ids, &ier);
                if (ier != 0)
                    return ier;
                int length = 5, draft = 0, first = 0, view = 0, axis = 0;
                const int show = 1, bounded = 1;
                create_cat_draft(ws, &model_number, &length, "SHEET", &draft, &first, &ier);
                // The view origin is off zero on purpose. The 2D elements below are given in view
                // coordinates and must come back without it: the annotation at (100, 50), not at
                // (110, 70).
                const double origin[3] = {10, 20, 30}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
                // Has to come before the 2D elements: their calls name no view or plane, yet each
                // of them must decode with the `plane` filled in here.
                create_cat_view(ws, &model_number, origin, u, v, &show, &plane, &view, &axis, &ier);
                if (ier != 0)
                    return ier;
                // The justification is no argument of cat_create_annotation; it is taken from the
                // state, so it must be set before the call. It comes back as the anchor, 9.
                ws->text_just_code = 9;
                const double at[2] = {100, 50}, angle = 30;
                int n = 6, element = 0;
                cat_create_annotation(ws, &model_number, &angle, at, &n, "DATUM-", &element, &ier);
                const double a[2] = {12, 7}, b[2] = {-6, 31};
                cat_create_dim_line(ws, &model_number, a, &bounded, b, &bounded, &element, &ier);
                const double c[2] = {3, -4};
                double r = 1.5, s = 0, e = 90;
                cat_create_dim_arc(ws, &model_number, c, &r, &s, &e, &element, &ier);
                return ier;
            };
            cwf_result r = cwf_write_model(m);
            ASSERT_TRUE(r.ok()) << r.create << " " << r.writes << " " << r.close;
            // The decoder opens the finished file by its path, so nothing of the writer's state
            // can leak into what is checked.
            const cwt_model d = read_cat_written_texts(m.path);
            ASSERT_EQ(0, d.status);
            EXPECT_EQ(mvs == 1, d.mvs);
            // The streamed faults[0] is evaluated only when the check fails, which is when there
            // is at least one fault to index.
            EXPECT_TRUE(d.faults.empty()) << d.faults[0];

            // The counts are asserted, not just expected, because the lines after them index the
            // vectors. A failed assertion leaves the whole test, the remaining passes included.
            ASSERT_EQ(3u, d.texts.size());
            for (size_t k = 0; k < 3; ++k) {
                const wtd_text &w = k_wtd_texts[k];
                const cwt_text3d &t = d.texts[k];
                SCOPED_TRACE(w.chars);
                EXPECT_EQ(w.chars, t.chars);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_DOUBLE_EQ(w.anchor[i], t.origin[i]);
                    EXPECT_DOUBLE_EQ(w.anchor[i], t.point[i]);
                }
                // Byte 7 holds the low 8 bits of the code times 8.
                EXPECT_EQ(((w.size_code * 8) & 0xFF) / 8, t.size_code);
                EXPECT_EQ(angle_form == 1, t.angle_form);
                // The table's angles are whole degrees, so the cast loses nothing. Without the
                // angle form the 90 and -30 of the later rows must read as 0.
                EXPECT_EQ(angle_form ? int(w.anchor[3]) : 0, t.angle);
                if (angle_form) {
                    EXPECT_EQ(w.size_code, t.size_byte);
                    EXPECT_EQ("DSDC", t.font);
                    for (int i = 0; i < 3; ++i) {
                        EXPECT_DOUBLE_EQ(w.anchor[4 + i], t.row1[i]);
                        EXPECT_DOUBLE_EQ(w.anchor[7 + i], t.row2[i]);
                    }
                }
            }

            ASSERT_EQ(1u, d.lines.size());
            // The line may run from either end; its two ends are the two points.
            const cwt_line3d &l = d.lines[0];
            // The two ends differ in x (1 and 4), so the x of the start alone tells which way the
            // line runs.
            const bool reversed = std::fabs(l.start[0] - 4) < 1e-9;
            const double s1[3] = {1, 2, 3}, s2[3] = {4, -2, 3};
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(reversed ? s2[i] : s1[i], l.start[i], 1e-12);
                EXPECT_NEAR(reversed ? s1[i] : s2[i], l.end[i], 1e-12);
            }

            ASSERT_EQ(1u, d.arcs.size());
            const cwt_arc3d &a = d.arcs[0];
            // The same centre and directions as in the write: a decoder that mixed up u and v, or
            // gave the centre relative to the plane's origin, would fail here.
            const double centre[3] = {5, 1, 2}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(centre[i], a.centre[i], 1e-12);
                EXPECT_NEAR(u[i], a.u[i], 1e-12);
                EXPECT_NEAR(v[i], a.v[i], 1e-12);
            }
            EXPECT_NEAR(2.5, a.radius, 1e-12);
            EXPECT_NEAR(k_wtd_pi / 6, a.start, 1e-12);
            EXPECT_NEAR(k_wtd_pi * 2 / 3, a.end, 1e-12);

            ASSERT_EQ(1u, d.texts2d.size());
            const cwt_text2d &t2 = d.texts2d[0];
            EXPECT_EQ("DATUM-", t2.chars);
            EXPECT_EQ(plane, t2.plane);
            EXPECT_NEAR(100, t2.position[0], 1e-12);
            EXPECT_NEAR(50, t2.position[1], 1e-12);
            // The angle goes through the ten digits of pi annotations keep.
            EXPECT_NEAR(k_wtd_pi / 6, t2.angle, 1e-9);
            EXPECT_EQ(9, t2.anchor);
            // A 4-byte real: 3.5 mm within its 24-bit fraction.
            EXPECT_NEAR(3.5, t2.height, 1e-6);

            ASSERT_EQ(1u, d.lines2d.size());
            const cwt_line2d &l2 = d.lines2d[0];
            EXPECT_EQ(plane, l2.plane);
            EXPECT_NEAR(12, l2.start[0], 1e-9);
            EXPECT_NEAR(7, l2.start[1], 1e-9);
            EXPECT_NEAR(-6, l2.end[0], 1e-9);
            EXPECT_NEAR(31, l2.end[1], 1e-9);
            ASSERT_EQ(1u, d.arcs2d.size());
            EXPECT_EQ(plane, d.arcs2d[0].plane);
            EXPECT_NEAR(3, d.arcs2d[0].centre[0], 1e-12);
            EXPECT_NEAR(-4, d.arcs2d[0].centre[1], 1e-12);
            EXPECT_NEAR(1.5, d.arcs2d[0].radius, 1e-12);
            EXPECT_NEAR(0, d.arcs2d[0].start, 1e-12);
            EXPECT_NEAR(k_wtd_pi / 2, d.arcs2d[0].end, 1e-9);

            // The strings come with the 3D texts first, in the order written, and the annotation
            // text after them.
            const std::vector<std::string> strings = cwt_strings(d);
            const std::vector<std::string> expected = {"A", "RA 1.6/MI", "ABCDEFGH", "DATUM-"};
            EXPECT_EQ(expected, strings);
        }
}

TEST_F(CatWriteTest, WrittenTextsDecoderSaysWhatIsNoModel)
{
    // Status 1 stands for a file that cannot be opened, 2 for one that is there but is no model.
    EXPECT_EQ(1, read_cat_written_texts(path("absent.model")).status);
    const std::string junk = path("junk.model");
    // The unnamed stream is destroyed at the end of this statement, so the 400 characters are
    // flushed and the file closed before the decoder opens it.
    std::ofstream(junk) << std::string(400, 'x');
    EXPECT_EQ(2, read_cat_written_texts(junk).status);
}
