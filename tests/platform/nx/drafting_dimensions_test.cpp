// Associative dimensions of the NX stand-in: the value each kind measures
// from its objects (closed forms), the value text by the preferences in
// force, the annotation runs drawn from the measured points, appended
// texts, refusals and injected failures. Lengths are millimetres of the
// part unless a test says inches; angles are degrees.
#include "nx_fixture.h"

#include "platform/nx/uf_csys.h"
#include "platform/nx/uf_curve.h"
#include "platform/nx/uf_drf_assoc.h"
#include "platform/nx/uf_modl.h"
#include "platform/nx/uf_obj.h"
#include "platform/nx/uf_part.h"
#include "platform/nx/uf_sket.h"
#include "tests/apps/run_program.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Angles handed to the arc maker and read back from the drawn runs are radians, while the
// dimension values are degrees. This constant converts between the two and gives the arc lengths
// their closed forms.
const double kDimPi = 3.141592653589793;

// A test calls new_part first, then builds curves, turns them into dimension ends with end(), and
// reads results through info() or walk_dim(). An ASSERT inside a helper leaves just that helper,
// so the test body goes on after such a failure.
class DimensionTest : public NxPartTest {
protected:
    // Units 1 gives a millimetre part and 2 an inch part. Two decimals are set here so that
    // expected texts such as "30.00" don't rest on the part's default preferences.
    void new_part(const char *name, int units = 1)
    {
        ASSERT_EQ(0, UF_PART_new(path(name).c_str(), units, &part));
        set_decimals(2);
    }
    // Reads the part's whole preference set, changes three entries and writes it all back, so the
    // other preferences keep their values. Separator 1 writes a point and 2 a comma; suppress 1
    // drops trailing zeros, so 12.5 at two decimals with a comma reads "12,5" and not "12,50".
    // Dimensions made afterwards take these settings.
    void set_decimals(int decimals, int separator = 1, int suppress = 0)
    {
        int mpi[100];
        double mpr[70];
        char radius[27], diameter[27];
        ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
        mpi[3] = decimals, mpi[16] = separator, mpi[90] = suppress;
        ASSERT_EQ(0, UF_DRF_set_preferences(mpi, mpr, radius, diameter));
    }
    // The helpers that return a tag check with EXPECT because ASSERT compiles only in functions
    // returning void. A failed create is reported and the test carries on with whatever tag it
    // has.
    tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_t l = {{x0, y0, 0}, {x1, y1, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
        return t;
    }
    tag_t point(double x, double y)
    {
        const double p[3] = {x, y, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_point(p, &t));
        return t;
    }
    // Angles are in radians, counted from the x axis; 0 to 2 * kDimPi makes a full circle.
    tag_t arc(double cx, double cy, double r, double a0, double a1)
    {
        // The arc lies in the plane of its matrix. The identity keeps that plane parallel to XY,
        // so the centre and angles read directly in part coordinates.
        const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_t a;
        // Clearing the structure also sets the centre's z to 0, which is not assigned below.
        std::memset(&a, 0, sizeof a);
        EXPECT_EQ(0, UF_CSYS_create_matrix(rows, &a.matrix_tag));
        a.start_angle = a0, a.end_angle = a1;
        a.arc_center[0] = cx, a.arc_center[1] = cy;
        a.radius = r;
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_arc(&a, &t));
        return t;
    }
    // Builds the reference by which a dimension names a measured spot on an object. For a line,
    // modifier 1 is its first end and 2 its second; points and arcs are passed with 0. The tests
    // rely on 3 being refused.
    static UF_DRF_object_t end(tag_t object, int modifier)
    {
        UF_DRF_object_t o;
        // Initialising comes first, as it would otherwise overwrite the three fields set below;
        // the fields not set here keep its defaults.
        UF_DRF_init_object_structure(&o);
        o.object_tag = object;
        o.object_assoc_type = UF_DRF_end_point;
        o.object_assoc_modifier = modifier;
        return o;
    }
    UF_DRF_dim_info_t info(tag_t dim)
    {
        UF_DRF_dim_info_t i;
        EXPECT_EQ(0, UF_DRF_ask_dim_info(dim, &i));
        return i;
    }
    // Set by new_part and set again when the last test reopens the file; walks over the part's
    // objects need the current value.
    tag_t part = NULL_TAG;
};

// The runs of a dimension by type, as the walk gives them.
struct DimRuns {
    std::vector<std::vector<double>> lines;  // per run: x1 y1 x2 y2 ...
    // One entry per line run, so line_forms[k] belongs to lines[k] however many segments that run
    // has.
    std::vector<int> line_forms;
    std::vector<std::vector<double>> arcs;  // per run: cx cy r a0 a1
    std::vector<std::string> texts;         // every line of every text run
    // One entry per text line, not per run, so text_forms[k] belongs to texts[k]. A run of two
    // lines repeats its form, which is how one value text, "TYP" and a two-line text give 1, 2, 2,
    // 2.
    std::vector<int> text_forms;
    // The angle is in radians and gives the way the arrow points: 0 is along +x, pi along -x.
    std::vector<std::vector<double>> arrows;  // x y angle
};

// Collects the annotation runs of a dimension in the order the walk gives them. Each ask fills
// data for one run, and the segment calls then read the details out of that same data, so they
// must come before the next ask.
DimRuns walk_dim(tag_t dim)
{
    DimRuns w;
    const int mask[4] = {1, 1, 1, 1};
    // Zero starts the walk; the ask moves it on and sets it back to zero when no run is left.
    int cycle = 0;
    // The bound ends the loop even if the cycle never returns to zero, so a broken walk shows up
    // as a failed comparison instead of a hang.
    for (int guard = 0; guard < 100; guard++) {
        int data[10], type = 0, form = 0, segments = 0;
        double origin[2], extra = 0;
        // The ask takes the tag by pointer, so it gets a fresh copy on every round and dim stays
        // as it was.
        tag_t t = dim;
        EXPECT_EQ(0, UF_DRF_ask_ann_data(&t, mask, &cycle, data, &type, &form, &segments, origin, &extra));
        // Tested before the type is looked at: the call that ends the walk brings no run, and its
        // type of 0 could otherwise fall through to the arrow branch.
        if (cycle == 0)
            break;
        if (type == UF_DRF_ANN_LINES) {
            std::vector<double> v;
            // Segments are numbered from 1 and the index goes by pointer. Each adds four numbers,
            // so a run of two segments becomes a vector of eight.
            for (int s = 1; s <= segments; s++) {
                double e[4];
                EXPECT_EQ(0, UF_DRF_ask_ann_line_seg_ends(&s, data, e));
                v.insert(v.end(), e, e + 4);
            }
            w.lines.push_back(v);
            w.line_forms.push_back(form);
        } else if (type == UF_DRF_ANN_ARCS) {
            // Just the first segment is read, since the tests expect an arc run to be a single
            // arc. The run's origin is its centre and extra its radius.
            int s = 1;
            double a[2];
            EXPECT_EQ(0, UF_DRF_ask_ann_arc_seg_angles(&s, data, a));
            w.arcs.push_back({origin[0], origin[1], extra, a[0], a[1]});
        } else if (type == UF_DRF_ANN_TEXT) {
            for (int s = 1; s <= segments; s++) {
                // Room for 132 characters and the terminating null; a line of 133 is refused when
                // it is set as appended text.
                char text[133];
                int length = 0;
                EXPECT_EQ(0, uc5574(s, data, text, &length));
                w.texts.emplace_back(text);
                w.text_forms.push_back(form);
            }
        } else {
            // The mask asks for four sorts of run and three are handled above, so what remains is
            // taken as an arrow, with extra as its angle.
            w.arrows.push_back({origin[0], origin[1], extra});
        }
    }
    return w;
}

// Every kind measures its closed form: the line (0,0)-(30,40), the point
// (0,10) off y = 0, a circle of radius 12.5, lines 30 degrees apart and a
// quarter arc of radius 10.
TEST_F(DimensionTest, EachKindMeasuresItsObjects)
{
    new_part("kinds.prt");
    // The slanted line spans 30 across and 40 up, so its length is 50 and the horizontal, vertical
    // and parallel values all differ; a kind that measured the wrong thing would be caught.
    tag_t slanted = line(0, 0, 30, 40), base = line(0, 0, 50, 0), axis = line(-20, 0, 20, 0);
    tag_t p = point(0, 10);
    // The quarter arc's length is 10 * pi / 2 = 15.708, shown as "15.71".
    tag_t circle = arc(5, 5, 12.5, 0, 2 * kDimPi), quarter = arc(0, 0, 10, 0, kDimPi / 2);
    // The line is 40 long, but the length has no part in the angle. With the base along x the
    // minor angle is 30 and the major one 360 - 30 = 330.
    tag_t at30 = line(0, 0, 40 * std::cos(kDimPi / 6), 40 * std::sin(kDimPi / 6));
    UF_DRF_object_t s1 = end(slanted, 1), s2 = end(slanted, 2), a1 = end(axis, 1), pt = end(p, 0);
    UF_DRF_object_t c = end(circle, 0), q = end(quarter, 0), l1 = end(base, 1), l2 = end(at30, 1);
    // A half arc sharing the circle's centre is enough for the concentric kind, which measures the
    // gap between the radii: 12.5 - 8 = 4.5.
    UF_DRF_object_t ring = end(arc(5, 5, 8, 0, kDimPi), 0);
    const double o[3] = {15, 50, 0};
    using Make = std::function<int(tag_t *)>;
    // The create calls take different arguments, so each is wrapped in a function that needs just
    // the place for the new tag. The wrappers capture the ends and the text origin by reference,
    // so those must outlive the loop below.
    struct Case {
        const char *name;
        Make make;
        int subtype;
        double value;
        const char *text;
    } cases[] = {
        {"horizontal", [&](tag_t *t) { return UF_DRF_create_horizontal_dim(&s1, &s2, nullptr, o, t); },
         UF_dim_horizontal_subtype, 30, "30.00"},
        {"vertical", [&](tag_t *t) { return UF_DRF_create_vertical_dim(&s1, &s2, nullptr, o, t); },
         UF_dim_vertical_subtype, 40, "40.00"},
        {"parallel", [&](tag_t *t) { return UF_DRF_create_parallel_dim(&s1, &s2, nullptr, o, t); },
         UF_dim_parallel_subtype, 50, "50.00"},
        {"perpendicular", [&](tag_t *t) { return UF_DRF_create_perpendicular_dim(&a1, &pt, nullptr, o, t); },
         UF_dim_perpendicular_subtype, 10, "10.00"},
        {"radius", [&](tag_t *t) { return UF_DRF_create_radius_dim(&c, nullptr, o, t); }, UF_dim_radius_subtype, 12.5,
         "12.50"},
        {"diameter", [&](tag_t *t) { return UF_DRF_create_diameter_dim(&c, nullptr, o, t); }, UF_dim_diameter_subtype,
         25, "25.00"},
        {"minor angle", [&](tag_t *t) { return UF_DRF_create_angular_dim(1, &l1, &l2, nullptr, o, t); },
         UF_dim_angular_minor_subtype, 30, "30.00"},
        {"major angle", [&](tag_t *t) { return UF_DRF_create_angular_dim(2, &l1, &l2, nullptr, o, t); },
         UF_dim_angular_major_subtype, 330, "330.00"},
        {"hole", [&](tag_t *t) { return UF_DRF_create_hole_dim(&c, nullptr, o, t); }, UF_dim_hole_subtype, 25, "25.00"},
        {"concentric circles", [&](tag_t *t) { return UF_DRF_create_concir_dim(&c, &ring, nullptr, o, t); },
         UF_dim_concir_subtype, 4.5, "4.50"},
        {"cylindrical", [&](tag_t *t) { return UF_DRF_create_cylindrical_dim(&s1, &s2, nullptr, o, t); },
         UF_dim_cylindrical_subtype, 50, "50.00"},
        {"arc length", [&](tag_t *t) { return UF_DRF_create_arclength_dim(&q, nullptr, o, t); },
         UF_dim_arc_length_subtype, 5 * kDimPi, "15.71"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        tag_t dim = NULL_TAG;
        ASSERT_EQ(0, k.make(&dim));
        int type = 0, subtype = 0;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(dim, &type, &subtype));
        // 26 is the object type shared by the dimension kinds, which differ by subtype; later
        // tests walk the part by the same number.
        EXPECT_EQ(26, type);
        EXPECT_EQ(k.subtype, subtype);
        UF_DRF_dim_info_t i = info(dim);
        EXPECT_NEAR(k.value, i.value, 1e-9);
        EXPECT_STREQ(k.text, i.value_text);
        DimRuns w = walk_dim(dim);
        // Without appended text the value text is the one text drawn. Asserting the count also
        // guards the index used next, and form 1 marks the value text.
        ASSERT_EQ(1u, w.texts.size());
        EXPECT_EQ(k.text, w.texts[0]);
        EXPECT_EQ(1, w.text_forms[0]);
    }
}

// The runs of a horizontal dimension: extension lines from the measured
// points to the dimension line through the text origin, and arrows at its
// ends pointing outward; a radius dimension's arrow sits on the circle
// towards the text; an angle's arc spans the angle it measures.
TEST_F(DimensionTest, RunsStartAtTheMeasuredPoints)
{
    new_part("runs.prt");
    tag_t slanted = line(0, 0, 30, 40);
    UF_DRF_object_t s1 = end(slanted, 1), s2 = end(slanted, 2);
    // The text origin's y of 50 sets the height of the dimension line, so both extension lines
    // must end at y = 50. Its x of 15 has no effect on the lines expected below.
    const double o[3] = {15, 50, 0};
    tag_t h = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_horizontal_dim(&s1, &s2, nullptr, o, &h));
    DimRuns w = walk_dim(h);
    ASSERT_EQ(3u, w.lines.size());
    EXPECT_EQ((std::vector<double>{0, 0, 0, 50}), w.lines[0]);
    EXPECT_EQ((std::vector<double>{30, 40, 30, 50}), w.lines[1]);
    EXPECT_EQ((std::vector<double>{0, 50, 30, 50}), w.lines[2]);
    EXPECT_EQ((std::vector<int>{UF_DRF_FORM_EXTENSION, UF_DRF_FORM_EXTENSION, UF_DRF_FORM_DIMENSION}), w.line_forms);
    ASSERT_EQ(2u, w.arrows.size());
    EXPECT_NEAR(0, w.arrows[0][0], 1e-12);
    // Both pi and -pi point along -x, so the sign is dropped before comparing.
    EXPECT_NEAR(kDimPi, std::fabs(w.arrows[0][2]), 1e-12);
    EXPECT_NEAR(30, w.arrows[1][0], 1e-12);
    EXPECT_NEAR(0, w.arrows[1][2], 1e-12);

    tag_t circle = arc(0, 0, 12.5, 0, 2 * kDimPi);
    UF_DRF_object_t c = end(circle, 0);
    const double ro[3] = {30, 40, 0};  // along (0.6, 0.8)
    tag_t r = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_radius_dim(&c, nullptr, ro, &r));
    UF_DRF_dim_info_t ri = info(r);
    ASSERT_EQ(1, ri.num_arrows);
    // The centre is (0,0) and the text lies 50 away along (0.6, 0.8), so the arrow sits at 12.5 *
    // 0.6 = 7.5 and 12.5 * 0.8 = 10.
    EXPECT_NEAR(7.5, ri.arrows[0][0], 1e-12);
    EXPECT_NEAR(10, ri.arrows[0][1], 1e-12);

    tag_t l1 = line(0, 0, 40, 0), l2 = line(0, 0, 0, 40);
    UF_DRF_object_t a = end(l1, 1), b = end(l2, 1);
    const double ao[3] = {20, 20, 0};
    // Kind 1 asks for the minor angle and 2 for the major. The same lines and text origin serve
    // both, so the difference in the arcs comes from the kind alone.
    for (int kind : {1, 2}) {
        tag_t ang = NULL_TAG;
        ASSERT_EQ(0, UF_DRF_create_angular_dim(kind, &a, &b, nullptr, ao, &ang));
        DimRuns aw = walk_dim(ang);
        ASSERT_EQ(1u, aw.arcs.size());
        // The arc passes through the text origin: from the corner at (0,0) to (20,20) is sqrt(400
        // + 400), about 28.28.
        EXPECT_NEAR(std::sqrt(800.0), aw.arcs[0][2], 1e-12);
        // The arc runs from its start angle up to its end angle, so the major one must span 270
        // degrees and not come back as 90 or a negative sweep.
        EXPECT_NEAR(kind == 1 ? 90 : 270, (aw.arcs[0][4] - aw.arcs[0][3]) * 180 / kDimPi, 1e-9);
    }
}

// The value text follows the dimension's preferences; changing them makes
// the text again.
TEST_F(DimensionTest, ValueTextFollowsThePreferences)
{
    new_part("texts.prt");
    tag_t circle = arc(0, 0, 12.5, 0, 2 * kDimPi);
    UF_DRF_object_t c = end(circle, 0);
    const double o[3] = {30, 0, 0};
    // The rows cover both separators, zero decimals and zero suppression. Suppressing can take the
    // separator as well: 25 at one decimal is "25.0" and is shown as "25".
    struct Case {
        int decimals, separator, suppress;
        bool diameter;
        const char *text;
    } cases[] = {
        {2, 2, 1, false, "12,5"},  {0, 1, 0, true, "25"}, {3, 1, 0, false, "12.500"},
        {3, 2, 0, true, "25,000"}, {1, 1, 1, true, "25"},
    };
    for (const Case &k : cases) {
        set_decimals(k.decimals, k.separator, k.suppress);
        tag_t dim = NULL_TAG;
        ASSERT_EQ(0, k.diameter ? UF_DRF_create_diameter_dim(&c, nullptr, o, &dim)
                                : UF_DRF_create_radius_dim(&c, nullptr, o, &dim));
        EXPECT_STREQ(k.text, info(dim).value_text) << k.decimals << " " << k.separator;
    }
    // The loop leaves its last row's preferences in the part, so they are put back before the next
    // dimension is made.
    set_decimals(2);
    tag_t dim = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_radius_dim(&c, nullptr, o, &dim));
    EXPECT_STREQ("12.50", info(dim).value_text);
    int mpi[100];
    double mpr[70];
    char radius[27], diameter[27];
    // These are the dimension's own preferences, not the part's. Reading them first keeps every
    // entry except the two changed below.
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(dim, mpi, mpr, radius, diameter));
    mpi[3] = 1, mpi[16] = 2;
    ASSERT_EQ(0, UF_DRF_set_object_preferences(dim, mpi, mpr, radius, diameter));
    EXPECT_STREQ("12,5", info(dim).value_text);
    // The stored text and the drawn run are both checked, as a text remade in one place but not
    // the other would otherwise pass.
    EXPECT_EQ("12,5", walk_dim(dim).texts.at(0));
}

// An inch part measures in inches: the values are the part's own.
TEST_F(DimensionTest, InchPartMeasuresInInches)
{
    new_part("inch.prt", 2);
    // The line is 1.5 across and 2 up, so 2.5 long. A value turned into millimetres would read
    // 63.5.
    tag_t l = line(0, 0, 1.5, 2);
    UF_DRF_object_t a = end(l, 1), b = end(l, 2);
    const double o[3] = {1, 3, 0};
    tag_t dim = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_parallel_dim(&a, &b, nullptr, o, &dim));
    EXPECT_NEAR(2.5, info(dim).value, 1e-12);
    EXPECT_STREQ("2.50", info(dim).value_text);
}

// Appended texts read back at their sites and are drawn as texts of their
// own after the value text, which stays the first text read.
TEST_F(DimensionTest, AppendedTextReadsBackAtItsSite)
{
    new_part("appended.prt");
    tag_t circle = arc(0, 0, 12.5, 0, 2 * kDimPi);
    UF_DRF_object_t c = end(circle, 0);
    const double o[3] = {30, 0, 0};
    tag_t dim = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_diameter_dim(&c, nullptr, o, &dim));
    char typ[] = "TYP", up1[] = "4 HOLES", up2[] = "EQ SP";
    char *after[] = {typ}, *above[] = {up1, up2};
    // The text above is given before the text after, yet both the read-back and the drawing below
    // put the text after first: the order follows the site, not the array.
    UF_DRF_appended_text_t set[2] = {{UF_DRF_APPENDED_ABOVE, 2, above}, {UF_DRF_APPENDED_AFTER, 1, after}};
    ASSERT_EQ(0, UF_DRF_set_appended_text(dim, 2, set));
    int n = 0;
    UF_DRF_appended_text_t *got = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_appended_text(dim, &n, &got));
    ASSERT_EQ(2, n);
    EXPECT_EQ(1, got[0].location);
    ASSERT_EQ(1, got[0].num_lines);
    EXPECT_STREQ("TYP", got[0].text[0]);
    EXPECT_EQ(2, got[1].location);
    ASSERT_EQ(2, got[1].num_lines);
    EXPECT_STREQ("EQ SP", got[1].text[1]);
    // The ask hands over an allocated array, which the caller releases with the count it got; the
    // strings in got must not be read after this.
    UF_DRF_free_appended_text(n, got);
    DimRuns w = walk_dim(dim);
    EXPECT_EQ((std::vector<std::string>{"25.00", "TYP", "4 HOLES", "EQ SP"}), w.texts);
    // Form 1 is the value text and 2 an appended one; the two-line text above counts twice.
    EXPECT_EQ((std::vector<int>{1, 2, 2, 2}), w.text_forms);
    EXPECT_STREQ("25.00", info(dim).value_text);

    // A site twice, a site out of range and a line too long change nothing.
    std::string longer(133, 'X');
    char *too_long[] = {&longer[0]};
    // The first array names site 1 twice, and the second uses site 4, which is out of range.
    UF_DRF_appended_text_t twice[2] = {{1, 1, after}, {1, 1, after}}, out_of_range = {4, 1, after},
                           long_line = {0, 1, too_long};
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_set_appended_text(dim, 2, twice));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_set_appended_text(dim, 1, &out_of_range));
    EXPECT_EQ(NX_ERR_TEXT_TOO_LONG, UF_DRF_set_appended_text(dim, 1, &long_line));
    // The value text and three appended lines are still there, so a refused call has not applied
    // part of its input or cleared the earlier texts.
    EXPECT_EQ(4u, walk_dim(dim).texts.size());
    // Setting none clears every site.
    ASSERT_EQ(0, UF_DRF_set_appended_text(dim, 0, nullptr));
    ASSERT_EQ(0, UF_DRF_ask_appended_text(dim, &n, &got));
    EXPECT_EQ(0, n);
    UF_DRF_free_appended_text(n, got);
}

// What cannot be measured gives its status and no dimension; a deleted
// dimension's tag is dead; every call takes an injected failure.
TEST_F(DimensionTest, RefusalsLeaveNoDimension)
{
    new_part("refused.prt");
    // Order 4 with 5 poles needs 5 + 4 = 9 knots. The first and last repeat four times, so the
    // curve starts and ends on its end poles. The poles are rows of x, y, z and weight.
    const double knots[] = {0, 0, 0, 0, 0.3, 1, 1, 1, 1};
    const double poles[] = {0, 0, 0, 1, 10, 5, 0, 1, 20, -5, 0, 1, 30, 5, 0, 1, 40, 0, 0, 1};
    tag_t spline = NULL_TAG;
    int kf = 0, pf = 0;
    ASSERT_EQ(0, UF_MODL_create_spline(5, 4, knots, poles, &spline, &kf, &pf));
    tag_t l = line(0, 0, 30, 40), p = point(5, 5);
    UF_DRF_object_t se = end(spline, 1), l1 = end(l, 1), l2 = end(l, 2), pt = end(p, 0);
    // Both copies start as the valid end l1 and get a different association type below, so the
    // refusal can come from that type alone.
    UF_DRF_object_t centre_of_line = l1, tangent = l1, bad_mod = end(l, 3);
    // The centres are just 0.001 apart, which must already count as not concentric.
    UF_DRF_object_t ca = end(arc(0, 0, 5, 0, kDimPi), 0), cb = end(arc(0.001, 0, 7, 0, kDimPi), 0);
    centre_of_line.object_assoc_type = UF_DRF_arc_center;
    tangent.object_assoc_type = UF_DRF_tangency;
    char line1[] = "X";
    char *lines[] = {line1};
    UF_DRF_text_t user = {1, 1, lines};
    const double o[3] = {0, 50, 0};
    struct Case {
        const char *name;
        std::function<int(tag_t *)> make;
        int status;
    } cases[] = {
        {"spline end", [&](tag_t *t) { return UF_DRF_create_horizontal_dim(&se, &l2, nullptr, o, t); },
         NX_ERR_NOT_SUPPORTED},
        {"tangency", [&](tag_t *t) { return UF_DRF_create_parallel_dim(&tangent, &l2, nullptr, o, t); },
         NX_ERR_NOT_SUPPORTED},
        {"user text", [&](tag_t *t) { return UF_DRF_create_parallel_dim(&l1, &l2, &user, o, t); },
         NX_ERR_NOT_SUPPORTED},
        {"centre of a line", [&](tag_t *t) { return UF_DRF_create_parallel_dim(&centre_of_line, &l2, nullptr, o, t); },
         NX_ERR_BAD_ARGUMENT},
        {"modifier 3", [&](tag_t *t) { return UF_DRF_create_parallel_dim(&bad_mod, &l2, nullptr, o, t); },
         NX_ERR_BAD_ARGUMENT},
        {"same point", [&](tag_t *t) { return UF_DRF_create_parallel_dim(&l1, &l1, nullptr, o, t); },
         NX_ERR_BAD_ARGUMENT},
        {"radius of a line", [&](tag_t *t) { return UF_DRF_create_radius_dim(&l1, nullptr, o, t); },
         NX_ERR_BAD_ARGUMENT},
        {"perpendicular from a point",
         [&](tag_t *t) { return UF_DRF_create_perpendicular_dim(&pt, &l1, nullptr, o, t); }, NX_ERR_BAD_ARGUMENT},
        {"angle of a line with itself", [&](tag_t *t) { return UF_DRF_create_angular_dim(1, &l1, &l2, nullptr, o, t); },
         NX_ERR_BAD_ARGUMENT},
        {"angle kind 3", [&](tag_t *t) { return UF_DRF_create_angular_dim(3, &l1, &l2, nullptr, o, t); },
         NX_ERR_BAD_ARGUMENT},
        {"circles not concentric", [&](tag_t *t) { return UF_DRF_create_concir_dim(&ca, &cb, nullptr, o, t); },
         NX_ERR_BAD_ARGUMENT},
        {"radius of a spline", [&](tag_t *t) { return UF_DRF_create_radius_dim(&se, nullptr, o, t); },
         NX_ERR_NOT_SUPPORTED},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Starts as a value that isn't NULL_TAG, so the check below proves that the refused call
        // itself cleared the tag.
        tag_t dim = 99;
        EXPECT_EQ(k.status, k.make(&dim));
        EXPECT_EQ(NULL_TAG, dim);
    }
    tag_t first = NULL_TAG;
    // The comma expression runs the walk from NULL_TAG and then yields the tag found. NULL_TAG
    // means that no refused call left a dimension behind in the part.
    EXPECT_EQ(NULL_TAG, (UF_OBJ_cycle_objs_in_part(part, 26, &first), first));

    tag_t dim = NULL_TAG;
    // From the line's start at (0,0) to the point (5,5) the vertical distance is 5.
    ASSERT_EQ(0, UF_DRF_create_vertical_dim(&l1, &pt, nullptr, o, &dim));
    EXPECT_NEAR(5, info(dim).value, 1e-12);
    UF_DRF_dim_info_t i;
    // A live tag of another type and the tag of a deleted object must give different statuses; the
    // line shows the first, and the deleted dimension below the second.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_dim_info(l, &i));
    ASSERT_EQ(0, UF_OBJ_delete_object(dim));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_ask_dim_info(dim, &i));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_set_appended_text(dim, 0, nullptr));

    // The earlier dimension is gone, so the calls below that read or change one need a new one.
    // They capture dim by reference and see this tag.
    ASSERT_EQ(0, UF_DRF_create_vertical_dim(&l1, &pt, nullptr, o, &dim));
    struct Injected {
        const char *name;
        std::function<int()> call;
    } injected[] = {
        {"UF_DRF_create_horizontal_dim", [&] { return UF_DRF_create_horizontal_dim(&l1, &l2, nullptr, o, &first); }},
        {"UF_DRF_create_vertical_dim", [&] { return UF_DRF_create_vertical_dim(&l1, &l2, nullptr, o, &first); }},
        {"UF_DRF_create_parallel_dim", [&] { return UF_DRF_create_parallel_dim(&l1, &l2, nullptr, o, &first); }},
        {"UF_DRF_create_perpendicular_dim",
         [&] { return UF_DRF_create_perpendicular_dim(&l1, &pt, nullptr, o, &first); }},
        {"UF_DRF_create_radius_dim", [&] { return UF_DRF_create_radius_dim(&l1, nullptr, o, &first); }},
        {"UF_DRF_create_diameter_dim", [&] { return UF_DRF_create_diameter_dim(&l1, nullptr, o, &first); }},
        {"UF_DRF_create_hole_dim", [&] { return UF_DRF_create_hole_dim(&l1, nullptr, o, &first); }},
        {"UF_DRF_create_concir_dim", [&] { return UF_DRF_create_concir_dim(&l1, &l2, nullptr, o, &first); }},
        {"UF_DRF_create_cylindrical_dim", [&] { return UF_DRF_create_cylindrical_dim(&l1, &l2, nullptr, o, &first); }},
        {"UF_DRF_create_arclength_dim", [&] { return UF_DRF_create_arclength_dim(&l1, nullptr, o, &first); }},
        {"UF_DRF_create_angular_dim", [&] { return UF_DRF_create_angular_dim(1, &l1, &l2, nullptr, o, &first); }},
        {"UF_DRF_ask_dim_info", [&] { return UF_DRF_ask_dim_info(dim, &i); }},
        {"UF_DRF_set_appended_text", [&] { return UF_DRF_set_appended_text(dim, 0, nullptr); }},
        {"UF_DRF_ask_appended_text",
         [&] {
             int n = 0;
             UF_DRF_appended_text_t *t = nullptr;
             return UF_DRF_ask_appended_text(dim, &n, &t);
         }},
    };
    for (const Injected &k : injected) {
        // The failure is armed by function name for the next call. It must win over the call's own
        // checks: a radius of line l1 was refused above with NX_ERR_BAD_ARGUMENT, but here 1234
        // has to come back.
        nx_test_fail_next(k.name, 1234);
        EXPECT_EQ(1234, k.call()) << k.name;
    }
}

// A part dimensioned as a drafter would (a line, a point off a line, a
// circle, two lines 30 degrees apart, a quarter arc) keeps every dimension
// when it is saved and opened again: kind, objects, value, text, appended
// text and runs, as the listing shows them.
TEST_F(DimensionTest, DimensionsSurviveTheirPartFile)
{
    new_part("dims.prt");
    tag_t slanted = line(0, 0, 30, 40), axis = line(-20, 0, 20, 0), p = point(0, 10);
    tag_t circle = arc(60, 0, 12.5, 0, 2 * kDimPi), quarter = arc(0, -40, 10, 0, kDimPi / 2);
    tag_t base = line(0, 0, 50, 0), at30 = line(0, 0, 40 * std::cos(kDimPi / 6), 40 * std::sin(kDimPi / 6));
    UF_DRF_object_t s1 = end(slanted, 1), s2 = end(slanted, 2), a1 = end(axis, 1), pt = end(p, 0);
    UF_DRF_object_t c = end(circle, 0), q = end(quarter, 0), l1 = end(base, 1), l2 = end(at30, 1);
    const double o[3] = {15, 60, 0}, co[3] = {90, 20, 0}, ao[3] = {45, 10, 0};
    // The slot order matters: the values and the runs taken before saving are matched by index
    // with the dimensions found after reopening, so the walk must return them in the order they
    // were made.
    std::vector<tag_t> dims(9, NULL_TAG);
    ASSERT_EQ(0, UF_DRF_create_horizontal_dim(&s1, &s2, nullptr, o, &dims[0]));
    ASSERT_EQ(0, UF_DRF_create_vertical_dim(&s1, &s2, nullptr, o, &dims[1]));
    ASSERT_EQ(0, UF_DRF_create_parallel_dim(&s1, &s2, nullptr, o, &dims[2]));
    ASSERT_EQ(0, UF_DRF_create_perpendicular_dim(&a1, &pt, nullptr, o, &dims[3]));
    ASSERT_EQ(0, UF_DRF_create_radius_dim(&c, nullptr, co, &dims[4]));
    ASSERT_EQ(0, UF_DRF_create_diameter_dim(&c, nullptr, co, &dims[5]));
    ASSERT_EQ(0, UF_DRF_create_angular_dim(1, &l1, &l2, nullptr, ao, &dims[6]));
    ASSERT_EQ(0, UF_DRF_create_angular_dim(2, &l1, &l2, nullptr, ao, &dims[7]));
    ASSERT_EQ(0, UF_DRF_create_arclength_dim(&q, nullptr, ao, &dims[8]));
    char typ[] = "TYP";
    char *after[] = {typ};
    UF_DRF_appended_text_t app = {UF_DRF_APPENDED_AFTER, 1, after};
    ASSERT_EQ(0, UF_DRF_set_appended_text(dims[5], 1, &app));
    // The runs are copied out as plain numbers and strings, so they stay usable after the part is
    // closed.
    std::vector<DimRuns> before;
    for (tag_t d : dims)
        before.push_back(walk_dim(d));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());

    UF_PART_load_status_t ls;
    // Opening sets part anew. From here on the dimensions are reached through the tags the walk
    // finds, not through those in dims.
    ASSERT_EQ(0, UF_PART_open(path("dims.prt").c_str(), &part, &ls));
    std::vector<tag_t> reopened;
    // Starting from NULL_TAG, each call replaces t with the next dimension; the loop stops at
    // NULL_TAG or at the first failing status.
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, 26, &t) == 0 && t != NULL_TAG;)
        reopened.push_back(t);
    ASSERT_EQ(9u, reopened.size());
    const double values[] = {30, 40, 50, 10, 12.5, 25, 30, 330, 5 * kDimPi};
    for (size_t i = 0; i < 9; i++) {
        UF_DRF_dim_info_t got = info(reopened[i]);
        EXPECT_NEAR(values[i], got.value, 1e-9) << i;
        DimRuns w = walk_dim(reopened[i]);
        EXPECT_EQ(before[i].texts, w.texts) << i;
        // Coordinates and angles are compared without a tolerance, so the file must give back the
        // very same doubles or the runs must be rebuilt to them.
        EXPECT_EQ(before[i].lines, w.lines) << i;
        EXPECT_EQ(before[i].arcs, w.arcs) << i;
        EXPECT_EQ(before[i].arrows, w.arrows) << i;
    }
    // The fourth dimension is the perpendicular one. Its objects must come back in order, line
    // first and point second, as the opposite order is refused when such a dimension is created.
    UF_DRF_dim_info_t perp = info(reopened[3]);
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(perp.objects[0].object_tag, &type, &subtype));
    EXPECT_EQ(UF_line_type, type);
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(perp.objects[1].object_tag, &type, &subtype));
    EXPECT_EQ(UF_point_type, type);
    ASSERT_EQ(0, UF_PART_close_all());

    program_run run = run_program(NXPART_LIST_PROGRAM, {path("dims.prt")}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    // Each wanted piece may stand anywhere in the output, so the order of the listing is not
    // checked. The arc length appears twice over: 5 * pi to eight decimals as the value, and
    // rounded to 15.71 as the text.
    for (const char *want :
         {" dimension horizontal value 30 text '30.00'", " dimension vertical value 40 text '40.00'",
          " dimension parallel value 50 text '50.00'", " dimension perpendicular value 10 text '10.00'",
          " dimension radius value 12.5 text '12.50'", " dimension diameter value 25 text '25.00'",
          " dimension minor angle value 30 text '30.00'", " dimension major angle value 330 text '330.00'",
          " dimension arc length value 15.70796327 text '15.71'", "appended 1 'TYP'", "assoc 1 mod 2)"})
        EXPECT_NE(std::string::npos, run.output.find(want)) << want << "\n" << run.output;
}

}  // namespace
