// Associative dimensions of the NX stand-in: the value each kind measures
// from its objects (closed forms), the value text by the preferences in
// force, the annotation runs drawn from the measured points, appended
// texts, refusals and injected failures. Lengths are millimetres of the
// part unless a test says inches; angles are degrees.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/apps/run_program.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Arc limits are given in radians while angular dimensions report degrees, so the tests convert
// with this constant: a quarter arc ends at kDimPi / 2 and, at radius 10, is 5 * kDimPi long,
// about 15.71.
const double kDimPi = 3.141592653589793;

// Each test calls new_part first, since the curve helpers below create into the part it makes.
// Helpers that return a value check with EXPECT, because GoogleTest's ASSERT needs a void
// function; an ASSERT that fails in new_part or set_decimals leaves that helper but does not end
// the test by itself.
class DimensionTest : public NxPartTest {
protected:
    // Makes a part in the test's folder, so that the same path(name) opens it again after a save.
    // Units 1 are millimetres and 2 inches. The two decimals set here are what texts such as
    // "30.00" rest on.
    void new_part(const char *name, int units = 1)
    {
        ASSERT_EQ(0, UF_PART_new(path(name).c_str(), units, &part));
        set_decimals(2);
    }
    // Changes three preferences for the dimensions made afterwards. Separator 1 draws a point and
    // 2 a comma; suppress 1 drops trailing zeros, so 12.5 at two decimals reads "12.5" instead of
    // "12.50". A call with decimals alone also puts the separator and the suppression back to
    // their defaults.
    void set_decimals(int decimals, int separator = 1, int suppress = 0)
    {
        int mpi[100];
        double mpr[70];
        char radius[27], diameter[27];
        // The set call takes whole arrays, so they are filled from the preferences in force first;
        // without this read the entries not assigned below would go in uninitialised.
        ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
        mpi[3] = decimals, mpi[16] = separator, mpi[90] = suppress;
        ASSERT_EQ(0, UF_DRF_set_preferences(mpi, mpr, radius, diameter));
    }
    // Both ends lie at z = 0, so the line's length in the XY plane is its full length. On a failed
    // create the expectation is recorded and the tag returned is not to be relied on.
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
    // Angles are in radians from the x axis; 0 to 2 * kDimPi gives a full circle. The identity
    // matrix puts the arc in the XY plane, and a matrix object is created for each arc.
    tag_t arc(double cx, double cy, double r, double a0, double a1)
    {
        const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_t a;
        // Clearing the structure also sets arc_center[2], which nothing below assigns, so the arc
        // lies at z = 0.
        std::memset(&a, 0, sizeof a);
        EXPECT_EQ(0, UF_CSYS_create_matrix(rows, &a.matrix_tag));
        a.start_angle = a0, a.end_angle = a1;
        a.arc_center[0] = cx, a.arc_center[1] = cy;
        a.radius = r;
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_arc(&a, &t));
        return t;
    }
    // Builds the reference a dimension is made on. Modifier 1 or 2 picks the first or second end
    // of a line; 0 is passed for points and circles. Tests that need a centre, a tangency or a
    // member view change the fields of the result. It is static, so a lambda without captures can
    // call it.
    static UF_DRF_object_t end(tag_t object, int modifier)
    {
        UF_DRF_object_t o;
        // The initialiser must come before the assignments: it gives the fields not set here, such
        // as the view tag, their starting values.
        UF_DRF_init_object_structure(&o);
        o.object_tag = object;
        o.object_assoc_type = UF_DRF_end_point;
        o.object_assoc_modifier = modifier;
        return o;
    }
    // Asking is also what brings a value up to date: after an object has moved, the next call
    // returns the new measure with no update call between. The structure is returned by value, so
    // results of several dimensions can be held side by side.
    UF_DRF_dim_info_t info(tag_t dim)
    {
        UF_DRF_dim_info_t i;
        EXPECT_EQ(0, UF_DRF_ask_dim_info(dim, &i));
        return i;
    }
    // The part the test last made through new_part or opened again. Closing all parts ends the old
    // tag, so tests that reopen a file write the new tag here before cycling its objects.
    tag_t part = NULL_TAG;
};

// The runs of a dimension by type, as the walk gives them.
struct DimRuns {
    // Four numbers per segment, so a run of one segment from (0,0) to (0,50) is {0, 0, 0, 50}.
    // Entry i of line_forms tells whether run i is an extension or a dimension line.
    std::vector<std::vector<double>> lines;  // per run: x1 y1 x2 y2 ...
    std::vector<int> line_forms;
    // The two angles are in radians, the start before the end; their difference is the sweep.
    std::vector<std::vector<double>> arcs;  // per run: cx cy r a0 a1
    std::vector<std::string> texts;         // every line of every text run
    // Runs parallel to texts, one entry per line and not per run: an appended text of two lines
    // adds its form twice. Form 1 is the value text, form 2 an appended one.
    std::vector<int> text_forms;
    // The angle is the direction the arrow points in, in radians: 0 is towards +x and pi towards
    // -x.
    std::vector<std::vector<double>> arrows;  // x y angle
};

// Collects what a dimension draws. The cycle starts at 0, each call moves it to the next run and
// hands out that run's data block, and the segment calls then read from the block. Runs are stored
// in the order of the walk, which tests rely on when they index lines[0] or texts[0].
DimRuns walk_dim(tag_t dim)
{
    DimRuns w;
    // One flag per kind of run; with all four set none is left out of the walk.
    const int mask[4] = {1, 1, 1, 1};
    int cycle = 0;
    // The bound ends the loop if the cycle does not come back to 0, so a broken walk shows up as
    // failed checks and not as a test that hangs.
    for (int guard = 0; guard < 100; guard++) {
        int data[10], type = 0, form = 0, segments = 0;
        double origin[2], extra = 0;
        // The call takes the tag through a pointer, so it gets a fresh copy each round and dim
        // itself stays as passed.
        tag_t t = dim;
        EXPECT_EQ(0, UF_DRF_ask_ann_data(&t, mask, &cycle, data, &type, &form, &segments, origin, &extra));
        // A cycle of 0 after the call means that no run was handed out, so this test must come
        // before type and data are read. A dimension without runs returns an empty DimRuns.
        if (cycle == 0)
            break;
        if (type == UF_DRF_ANN_LINES) {
            std::vector<double> v;
            // Segments count from 1, and the segment calls take the number by pointer, hence the
            // loop variable's address.
            for (int s = 1; s <= segments; s++) {
                double e[4];
                EXPECT_EQ(0, UF_DRF_ask_ann_line_seg_ends(&s, data, e));
                v.insert(v.end(), e, e + 4);
            }
            w.lines.push_back(v);
            w.line_forms.push_back(form);
        } else if (type == UF_DRF_ANN_ARCS) {
            // Centre and radius come with the run itself, in origin and extra; the angles have to
            // be asked of the segment.
            int s = 1;
            double a[2];
            EXPECT_EQ(0, UF_DRF_ask_ann_arc_seg_angles(&s, data, a));
            w.arcs.push_back({origin[0], origin[1], extra, a[0], a[1]});
        } else if (type == UF_DRF_ANN_TEXT) {
            for (int s = 1; s <= segments; s++) {
                // Room for 132 characters and the closing null. The appended text test uses a line
                // of 133 characters as the one that must be refused.
                char text[133];
                int length = 0;
                EXPECT_EQ(0, uc5574(s, data, text, &length));
                w.texts.emplace_back(text);
                w.text_forms.push_back(form);
            }
        } else {
            // What is neither lines, arc nor text is taken as an arrow: its point is in origin and
            // its angle in extra.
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
    // The slanted line is a 3-4-5 triangle times ten, so its horizontal, vertical and parallel
    // measures are the whole numbers 30, 40 and 50 and cannot be mistaken for one another.
    tag_t slanted = line(0, 0, 30, 40), base = line(0, 0, 50, 0), axis = line(-20, 0, 20, 0);
    tag_t p = point(0, 10);
    tag_t circle = arc(5, 5, 12.5, 0, 2 * kDimPi), quarter = arc(0, 0, 10, 0, kDimPi / 2);
    tag_t at30 = line(0, 0, 40 * std::cos(kDimPi / 6), 40 * std::sin(kDimPi / 6));
    UF_DRF_object_t s1 = end(slanted, 1), s2 = end(slanted, 2), a1 = end(axis, 1), pt = end(p, 0);
    UF_DRF_object_t c = end(circle, 0), q = end(quarter, 0), l1 = end(base, 1), l2 = end(at30, 1);
    // Shares the centre (5,5) with the circle of radius 12.5, so the concentric dimension measures
    // 12.5 - 8 = 4.5. It is half an arc: the two need a common centre, not full sweeps.
    UF_DRF_object_t ring = end(arc(5, 5, 8, 0, kDimPi), 0);
    const double o[3] = {15, 50, 0};
    using Make = std::function<int(tag_t *)>;
    // Each case holds a call that is run in the loop below, not while the table is built. The
    // lambdas capture the references above by address, so those must outlive the loop.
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
    // Each kind is checked three ways: by its subtype, by the value and text of the info call, and
    // by the text its runs draw. The major angle is the rest of the turn, 360 - 30 = 330, and the
    // arc length 10 * pi / 2 is 15.708, shown as "15.71".
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        tag_t dim = NULL_TAG;
        ASSERT_EQ(0, k.make(&dim));
        int type = 0, subtype = 0;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(dim, &type, &subtype));
        // 26 is the object type all dimensions share, used again below to cycle them in a part;
        // the subtype tells the kinds apart.
        EXPECT_EQ(26, type);
        EXPECT_EQ(k.subtype, subtype);
        UF_DRF_dim_info_t i = info(dim);
        EXPECT_NEAR(k.value, i.value, 1e-9);
        EXPECT_STREQ(k.text, i.value_text);
        DimRuns w = walk_dim(dim);
        // With neither tolerance nor appended text in force, the value is the one text drawn.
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
    // The text origin's y places the dimension line: both extension lines rise to y = 50, whatever
    // the height of the point they start from.
    const double o[3] = {15, 50, 0};
    tag_t h = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_horizontal_dim(&s1, &s2, nullptr, o, &h));
    DimRuns w = walk_dim(h);
    // The order of the runs is part of what is checked: the extension line of the first object,
    // that of the second, then the dimension line. The coordinates are compared exactly.
    ASSERT_EQ(3u, w.lines.size());
    EXPECT_EQ((std::vector<double>{0, 0, 0, 50}), w.lines[0]);
    EXPECT_EQ((std::vector<double>{30, 40, 30, 50}), w.lines[1]);
    EXPECT_EQ((std::vector<double>{0, 50, 30, 50}), w.lines[2]);
    EXPECT_EQ((std::vector<int>{UF_DRF_FORM_EXTENSION, UF_DRF_FORM_EXTENSION, UF_DRF_FORM_DIMENSION}), w.line_forms);
    ASSERT_EQ(2u, w.arrows.size());
    EXPECT_NEAR(0, w.arrows[0][0], 1e-12);
    // An arrow towards -x may be given as pi or -pi, which are the same direction, so the sign is
    // dropped.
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
    // The text lies along (0.6, 0.8) from the centre, so the arrow touches the circle at 12.5 *
    // 0.6 = 7.5 and 12.5 * 0.8 = 10.
    EXPECT_NEAR(7.5, ri.arrows[0][0], 1e-12);
    EXPECT_NEAR(10, ri.arrows[0][1], 1e-12);

    tag_t l1 = line(0, 0, 40, 0), l2 = line(0, 0, 0, 40);
    UF_DRF_object_t a = end(l1, 1), b = end(l2, 1);
    const double ao[3] = {20, 20, 0};
    // Kind 1 is the minor angle and kind 2 the major one. Both arcs are centred on the corner and
    // pass through the text origin (20,20), so their radius is sqrt(20² + 20²) = sqrt(800); they
    // differ in the sweep, 90 or 270 degrees.
    for (int kind : {1, 2}) {
        tag_t ang = NULL_TAG;
        ASSERT_EQ(0, UF_DRF_create_angular_dim(kind, &a, &b, nullptr, ao, &ang));
        DimRuns aw = walk_dim(ang);
        ASSERT_EQ(1u, aw.arcs.size());
        EXPECT_NEAR(std::sqrt(800.0), aw.arcs[0][2], 1e-12);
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
    // One circle serves all rows: its radius 12.5 has a digit to lose or keep and its diameter 25
    // has none. With suppression 25.0 becomes "25", the separator going with the zeros; with no
    // decimals there is no separator either.
    struct Case {
        int decimals, separator, suppress;
        bool diameter;
        const char *text;
    } cases[] = {
        {2, 2, 1, false, "12,5"},  {0, 1, 0, true, "25"}, {3, 1, 0, false, "12.500"},
        {3, 2, 0, true, "25,000"}, {1, 1, 1, true, "25"},
    };
    for (const Case &k : cases) {
        // Must come before the create call, since a new dimension takes the preferences in force
        // when it is made.
        set_decimals(k.decimals, k.separator, k.suppress);
        tag_t dim = NULL_TAG;
        ASSERT_EQ(0, k.diameter ? UF_DRF_create_diameter_dim(&c, nullptr, o, &dim)
                                : UF_DRF_create_radius_dim(&c, nullptr, o, &dim));
        EXPECT_STREQ(k.text, info(dim).value_text) << k.decimals << " " << k.separator;
    }
    // Puts the separator and suppression of the last row back to their defaults, so that the next
    // dimension starts from "12.50".
    set_decimals(2);
    tag_t dim = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_radius_dim(&c, nullptr, o, &dim));
    EXPECT_STREQ("12.50", info(dim).value_text);
    int mpi[100];
    double mpr[70];
    char radius[27], diameter[27];
    // These are the preferences of this one dimension, not those for new ones. They are read,
    // changed in two entries and written back, after which both the info call and the walk must
    // give the text made again.
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(dim, mpi, mpr, radius, diameter));
    mpi[3] = 1, mpi[16] = 2;
    ASSERT_EQ(0, UF_DRF_set_object_preferences(dim, mpi, mpr, radius, diameter));
    EXPECT_STREQ("12,5", info(dim).value_text);
    EXPECT_EQ("12,5", walk_dim(dim).texts.at(0));
}

// An inch part measures in inches: the values are the part's own.
TEST_F(DimensionTest, InchPartMeasuresInInches)
{
    new_part("inch.prt", 2);
    // Sides 1.5 and 2 give a length of 2.5. A value turned into millimetres on the way would be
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
    // The text structures hold pointers to writable characters, so the lines are local arrays
    // rather than literals.
    char typ[] = "TYP", up1[] = "4 HOLES", up2[] = "EQ SP";
    char *after[] = {typ}, *above[] = {up1, up2};
    // The sites are given in the order above, after. They read back sorted by site number, after
    // (1) before above (2), and are drawn in that order too.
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
    // The ask call allocates the list, and the caller gives it back with its count. The same is
    // done below for an empty list.
    UF_DRF_free_appended_text(n, got);
    DimRuns w = walk_dim(dim);
    EXPECT_EQ((std::vector<std::string>{"25.00", "TYP", "4 HOLES", "EQ SP"}), w.texts);
    // The two lines above the value are one text but count as two entries here, so the forms are 1
    // for the value and 2 three times.
    EXPECT_EQ((std::vector<int>{1, 2, 2, 2}), w.text_forms);
    EXPECT_STREQ("25.00", info(dim).value_text);

    // A site twice, a site out of range and a line too long change nothing.
    std::string longer(133, 'X');
    // A writable pointer to the string's own characters; longer must stay alive while the
    // structures that refer to it are in use.
    char *too_long[] = {&longer[0]};
    UF_DRF_appended_text_t twice[2] = {{1, 1, after}, {1, 1, after}}, out_of_range = {4, 1, after},
                           long_line = {0, 1, too_long};
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_set_appended_text(dim, 2, twice));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_set_appended_text(dim, 1, &out_of_range));
    EXPECT_EQ(NX_ERR_TEXT_TOO_LONG, UF_DRF_set_appended_text(dim, 1, &long_line));
    // Counted after all three refusals: the value and the three appended lines are still there, so
    // a refused call has not cleared or partly replaced what was set.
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
    // A curve of order 4 with 5 poles needs 5 + 4 = 9 knots. The poles are x, y, z and weight. The
    // spline itself is valid, so the refusals below concern dimensioning it.
    const double knots[] = {0, 0, 0, 0, 0.3, 1, 1, 1, 1};
    const double poles[] = {0, 0, 0, 1, 10, 5, 0, 1, 20, -5, 0, 1, 30, 5, 0, 1, 40, 0, 0, 1};
    tag_t spline = NULL_TAG;
    int kf = 0, pf = 0;
    ASSERT_EQ(0, UF_MODL_create_spline(5, 4, knots, poles, &spline, &kf, &pf));
    tag_t l = line(0, 0, 30, 40), p = point(5, 5);
    UF_DRF_object_t se = end(spline, 1), l1 = end(l, 1), l2 = end(l, 2), pt = end(p, 0);
    // Copies of a good reference with one field changed, so that each refusal has a single cause.
    UF_DRF_object_t centre_of_line = l1, tangent = l1, bad_mod = end(l, 3);
    // The centres lie 0.001 mm apart, which is already too far to count as concentric.
    UF_DRF_object_t ca = end(arc(0, 0, 5, 0, kDimPi), 0), cb = end(arc(0.001, 0, 7, 0, kDimPi), 0);
    centre_of_line.object_assoc_type = UF_DRF_arc_center;
    tangent.object_assoc_type = UF_DRF_tangency;
    char line1[] = "X";
    char *lines[] = {line1};
    // A user text with one line, otherwise well formed; it is refused because the value text is
    // made from the measure.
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
        // Starts from a value that is no null tag, so that the check below proves the refused call
        // wrote NULL_TAG itself.
        tag_t dim = 99;
        EXPECT_EQ(k.status, k.make(&dim));
        EXPECT_EQ(NULL_TAG, dim);
    }
    tag_t first = NULL_TAG;
    // The cycle writes first and the comma then yields it, so this compares the tag found: no
    // dimension is left in the part after all the refusals. The outer parentheses keep the comma
    // from splitting the macro's arguments.
    EXPECT_EQ(NULL_TAG, (UF_OBJ_cycle_objs_in_part(part, 26, &first), first));

    tag_t dim = NULL_TAG;
    // The line starts at (0,0) and the point is (5,5), so the vertical distance is 5.
    ASSERT_EQ(0, UF_DRF_create_vertical_dim(&l1, &pt, nullptr, o, &dim));
    EXPECT_NEAR(5, info(dim).value, 1e-12);
    UF_DRF_dim_info_t i;
    // A live tag of another type and the tag of a deleted dimension give different statuses, so a
    // caller can tell the two apart.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_ask_dim_info(l, &i));
    ASSERT_EQ(0, UF_OBJ_delete_object(dim));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_ask_dim_info(dim, &i));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_DRF_set_appended_text(dim, 0, nullptr));

    // The earlier dimension has been deleted, and the calls below that ask or set need a live tag.
    ASSERT_EQ(0, UF_DRF_create_vertical_dim(&l1, &pt, nullptr, o, &dim));
    // Some of these calls would be refused anyway, such as the radius of a line. That they return
    // the injected status shows that the failure is taken before the arguments are judged.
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
        // The name must be that of the function k.call makes, and the call must follow at once:
        // the failure waits for the next call of that name.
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
    // The position in dims is the identity of a dimension in this test: before, reopened and
    // values are all read by the same index.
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
    // The runs are recorded before the save, because closing the part ends the tags they are read
    // from.
    std::vector<DimRuns> before;
    for (tag_t d : dims)
        before.push_back(walk_dim(d));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());

    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("dims.prt").c_str(), &part, &ls));
    std::vector<tag_t> reopened;
    // The cycle starts from NULL_TAG and gives it back after the last object. The dimensions must
    // come in the order they were made for the comparison by index below to hold.
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, 26, &t) == 0 && t != NULL_TAG;)
        reopened.push_back(t);
    ASSERT_EQ(9u, reopened.size());
    const double values[] = {30, 40, 50, 10, 12.5, 25, 30, 330, 5 * kDimPi};
    for (size_t i = 0; i < 9; i++) {
        UF_DRF_dim_info_t got = info(reopened[i]);
        EXPECT_NEAR(values[i], got.value, 1e-9) << i;
        // Values are allowed 1e-9, but the runs are compared with plain equality: the file must
        // give back the same coordinates, not close ones.
        DimRuns w = walk_dim(reopened[i]);
        EXPECT_EQ(before[i].texts, w.texts) << i;
        EXPECT_EQ(before[i].lines, w.lines) << i;
        EXPECT_EQ(before[i].arcs, w.arcs) << i;
        EXPECT_EQ(before[i].arrows, w.arrows) << i;
    }
    // Index 3 is the perpendicular dimension, the one whose two objects differ in type. The line
    // must come back first and the point second, since a perpendicular dimension from a point is
    // refused.
    UF_DRF_dim_info_t perp = info(reopened[3]);
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(perp.objects[0].object_tag, &type, &subtype));
    EXPECT_EQ(UF_line_type, type);
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(perp.objects[1].object_tag, &type, &subtype));
    EXPECT_EQ(UF_point_type, type);
    ASSERT_EQ(0, UF_PART_close_all());

    // The listing is a program of its own that reads the saved file, so it checks what was written
    // and not what this process still holds. It prints the measured value as well as the rounded
    // text, 15.70796327 beside '15.71'.
    program_run run = run_program(NXPART_LIST_PROGRAM, {path("dims.prt")}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    for (const char *want :
         {" dimension horizontal value 30 text '30.00'", " dimension vertical value 40 text '40.00'",
          " dimension parallel value 50 text '50.00'", " dimension perpendicular value 10 text '10.00'",
          " dimension radius value 12.5 text '12.50'", " dimension diameter value 25 text '25.00'",
          " dimension minor angle value 30 text '30.00'", " dimension major angle value 330 text '330.00'",
          " dimension arc length value 15.70796327 text '15.71'", "appended 1 'TYP'", "assoc 1 mod 2)"})
        EXPECT_NE(std::string::npos, run.output.find(want)) << want << "\n" << run.output;
}

// Ordinate dimensions measure from their origin along x or y of the
// drafting plane, signed by the origin's positive quadrant; two dimensions
// on one margin share its origin, and the extension line of each ends on
// the margin.
TEST_F(DimensionTest, OrdinatesMeasureFromTheirOrigin)
{
    new_part("ordinates.prt");
    // Measured from the corner (10,5), the hole lies at (+30, +20) and the left point at (-15,
    // -20), so both signs occur along both axes.
    tag_t corner = point(10, 5), hole = point(40, 25), left = point(-5, -15);
    UF_DRF_object_t at = end(corner, 0), h = end(hole, 0), l = end(left, 0);
    char name[] = "ORD_1";
    tag_t origin = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_ordorigin(&at, 1, 1, 1, name, &origin));
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(origin, &type, &subtype));
    EXPECT_EQ(UF_dim_ordinate_origin_subtype, subtype);
    UF_DRF_dim_info_t oi = info(origin);
    // An origin measures nothing; its text is its name.
    EXPECT_STREQ("ORD_1", oi.value_text);
    EXPECT_EQ(10, oi.origin[0]);
    EXPECT_EQ(5, oi.origin[1]);

    // An empty reference: the margin is placed by a point and a direction instead of by an object.
    UF_DRF_object_t none;
    UF_DRF_init_object_structure(&none);
    const double mpoint[3] = {10, 5, 0}, along_x[2] = {1, 0};
    tag_t margin = NULL_TAG;
    // The margin runs along x, 30 mm from the point (10,5), which puts it at y = 35. It hangs on
    // the origin given, and dimensions made on it find their origin through it.
    ASSERT_EQ(0, UF_DRF_create_ordmargin(1, origin, &none, mpoint, along_x, 30, &margin));
    const double text[3] = {60, 40, 0};
    // The base is either an origin or a margin. On an origin, dimension type 1 measures along x
    // and 2 along y. On the margin its direction decides: the first row passes 2 and still gets a
    // horizontal ordinate of 40 - 10 = 30.
    struct Case {
        const char *name;
        tag_t base;
        int dimension_type;
        const UF_DRF_object_t *object;
        int subtype;
        double value;
        const char *text;
    } cases[] = {
        {"horizontal on the margin", margin, 2, &h, UF_dim_ordinate_horiz_subtype, 30, "30.00"},
        {"vertical on the origin", origin, 2, &h, UF_dim_ordinate_vert_subtype, 20, "20.00"},
        {"left of the origin", origin, 1, &l, UF_dim_ordinate_horiz_subtype, -15, "-15.00"},
        {"below the origin", origin, 2, &l, UF_dim_ordinate_vert_subtype, -20, "-20.00"},
    };
    std::vector<tag_t> made;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        tag_t dim = NULL_TAG;
        ASSERT_EQ(0, UF_DRF_create_orddimension(k.base, k.dimension_type, k.object, 0, 0, nullptr, 1, text, &dim));
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(dim, &type, &subtype));
        EXPECT_EQ(26, type);
        EXPECT_EQ(k.subtype, subtype);
        UF_DRF_dim_info_t i = info(dim);
        EXPECT_NEAR(k.value, i.value, 1e-12);
        EXPECT_STREQ(k.text, i.value_text);
        // The origin is reported for either base; the margin is set just for a dimension made on
        // it and is NULL_TAG otherwise.
        EXPECT_EQ(origin, i.ord_origin);
        EXPECT_EQ(k.base == margin ? margin : NULL_TAG, i.ord_margin);
        made.push_back(dim);
    }
    // The margin lies 30 mm above its point: y = 35.
    DimRuns on_margin = walk_dim(made[0]);
    ASSERT_EQ(1u, on_margin.lines.size());
    EXPECT_EQ((std::vector<double>{40, 25, 40, 35}), on_margin.lines[0]);
    DimRuns on_origin = walk_dim(made[1]);
    ASSERT_EQ(1u, on_origin.lines.size());
    // With no margin to end on, the extension line runs from the hole at its own height to the
    // text's x, 60.
    EXPECT_EQ((std::vector<double>{40, 25, 60, 25}), on_origin.lines[0]);

    // The quadrant turns the sign: upper left counts x leftwards, all
    // quadrants give distances.
    struct Quadrant {
        int quadrant, dimension_type;
        double value;
    } quadrants[] = {{2, 1, -30}, {3, 2, -20}, {4, 1, -30}, {4, 2, -20}, {5, 1, 15}, {5, 2, 20}};
    for (const Quadrant &k : quadrants) {
        tag_t o = NULL_TAG, dim = NULL_TAG;
        ASSERT_EQ(0, UF_DRF_create_ordorigin(&at, k.quadrant, 2, 2, name, &o));
        // Quadrant 5 is tried on the left point, at (-15, -20): it must give 15 and 20. The hole
        // would give positive values in quadrant 1 as well and show nothing.
        ASSERT_EQ(0, UF_DRF_create_orddimension(o, k.dimension_type, k.quadrant == 5 ? &l : &h, 0, 0, nullptr, 2, text,
                                                &dim));
        EXPECT_NEAR(k.value, info(dim).value, 1e-12) << k.quadrant << " " << k.dimension_type;
        EXPECT_TRUE(walk_dim(o).texts.empty());  // origin display 2: no name shown
    }
    EXPECT_EQ((std::vector<std::string>{"ORD_1"}), walk_dim(origin).texts);

    // Refusals make nothing.
    tag_t dim = 99;
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_DRF_create_orddimension(origin, 1, &h, 30, 5, nullptr, 1, text, &dim));
    EXPECT_EQ(NULL_TAG, dim);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_create_orddimension(origin, 3, &h, 0, 0, nullptr, 1, text, &dim));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_create_orddimension(hole, 1, &h, 0, 0, nullptr, 1, text, &dim));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_create_ordorigin(&at, 6, 1, 1, name, &dim));
    std::string longer(31, 'O');
    EXPECT_EQ(NX_ERR_TEXT_TOO_LONG, UF_DRF_create_ordorigin(&at, 1, 1, 1, &longer[0], &dim));
    const double nowhere[2] = {0, 0};
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRF_create_ordmargin(1, origin, &none, mpoint, nowhere, 3, &dim));
    // made[0] is an ordinate dimension. It has the right object type but is no origin, so a margin
    // cannot hang on it.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_DRF_create_ordmargin(1, made[0], &none, mpoint, along_x, 3, &dim));
    EXPECT_EQ(NULL_TAG, dim);
    // The name armed and the function called must match, so the conditional picks the call by the
    // same string.
    for (const char *call : {"UF_DRF_create_ordorigin", "UF_DRF_create_ordmargin", "UF_DRF_create_orddimension"}) {
        nx_test_fail_next(call, 4321);
        int status = std::string(call) == "UF_DRF_create_ordorigin" ? UF_DRF_create_ordorigin(&at, 1, 1, 1, name, &dim)
                     : std::string(call) == "UF_DRF_create_ordmargin"
                         ? UF_DRF_create_ordmargin(1, origin, &none, mpoint, along_x, 3, &dim)
                         : UF_DRF_create_orddimension(origin, 1, &h, 0, 0, nullptr, 1, text, &dim);
        EXPECT_EQ(4321, status) << call;
    }

    // After reopening the dimensions still share their origin and margin.
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("ordinates.prt").c_str(), &part, &ls));
    std::vector<tag_t> ordinates;
    tag_t first_origin = NULL_TAG;
    // Origins share object type 26 with the dimensions, so the subtype separates them. The first
    // origin found is ORD_1 at quadrant 1; the later ones were made for the quadrants.
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, 26, &t) == 0 && t != NULL_TAG;) {
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(t, &type, &subtype));
        if (subtype == UF_dim_ordinate_origin_subtype && first_origin == NULL_TAG)
            first_origin = t;
        else if (subtype != UF_dim_ordinate_origin_subtype)
            ordinates.push_back(t);
    }
    // Four from the cases and six from the quadrants; the refused and the injected calls have
    // added none.
    ASSERT_EQ(10u, ordinates.size());
    // The first was made on the margin and the second on the origin itself. Both must name the
    // same origin tag, so the link through the margin has survived the file.
    UF_DRF_dim_info_t a = info(ordinates[0]), b = info(ordinates[1]);
    EXPECT_EQ(first_origin, a.ord_origin);
    EXPECT_EQ(first_origin, b.ord_origin);
    EXPECT_NE(NULL_TAG, a.ord_margin);
    EXPECT_NEAR(30, a.value, 1e-12);
    EXPECT_EQ((std::vector<double>{40, 25, 40, 35}), walk_dim(ordinates[0]).lines.at(0));
    ASSERT_EQ(0, UF_PART_close_all());

    program_run run = run_program(NXPART_LIST_PROGRAM, {path("ordinates.prt")}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    for (const char *want :
         {" dimension ordinate origin value 0 text 'ORD_1' quadrant 1 arrows 1 display 1 at (10,5,0)",
          " dimension horizontal ordinate value 30 text '30.00' origin ",
          " dimension vertical ordinate value -20 text '-20.00' origin "})
        EXPECT_NE(std::string::npos, run.output.find(want)) << want << "\n" << run.output;
}

// The tolerance type and values in force show after the value: one line
// for a bilateral tolerance, upper over lower for the others, by the
// tolerance decimals; the metric values for millimetres, the inch ones
// otherwise; an angle shows none.
TEST_F(DimensionTest, ToleranceFollowsThePreferences)
{
    new_part("tolerances.prt");
    tag_t l = line(0, 0, 30, 40);
    UF_DRF_object_t a = end(l, 1), b = end(l, 2);
    tag_t l1 = line(0, 0, 40, 0), l2 = line(0, 0, 0, 40);
    UF_DRF_object_t x = end(l1, 1), y = end(l2, 1);
    const double o[3] = {15, 50, 0};
    // Type 1 shows no tolerance, 4 one line for both sides, 5 both values, 6 the upper with "0"
    // below and 7 the lower with "0" above. Units 1 and 2 take the metric values and 3 the inch
    // ones. At one decimal 0.26 rounds to "+0.3", while 0.01 rounds to zero and is written "0"
    // without a sign.
    struct Case {
        int type, decimals, units;
        double metric_up, metric_low, inch_up, inch_low;
        std::vector<std::string> lines;
    } cases[] = {
        {1, 2, 1, 0.1, -0.2, 0, 0, {}},
        {4, 2, 1, 0.1, -0.1, 0, 0, {"<$t>0.10"}},
        {5, 2, 1, 0.1, -0.2, 0, 0, {"+0.10", "-0.20"}},
        {5, 3, 3, 0.1, -0.2, 0.004, -0.002, {"+0.004", "-0.002"}},
        {6, 1, 1, 0.26, -0.2, 0, 0, {"+0.3", "0"}},
        {7, 2, 2, 0.1, -0.05, 0, 0, {"0", "-0.05"}},
        {5, 1, 1, 0.01, -0.2, 0, 0, {"0", "-0.2"}},
    };
    for (const Case &k : cases) {
        // Labels a failure by type and units together, so type 5 with units 3 reads 53.
        SCOPED_TRACE(k.type * 10 + k.units);
        int mpi[100];
        double mpr[70];
        char radius[27], diameter[27];
        ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
        // Entry 4 holds the tolerance decimals, apart from entry 3 for the value. That is why the
        // value stays "50.00" while its tolerance has one or three decimals.
        mpi[4] = k.decimals, mpi[6] = k.type, mpi[13] = k.units;
        mpr[24] = k.metric_up, mpr[25] = k.metric_low, mpr[1] = k.inch_up, mpr[2] = k.inch_low;
        ASSERT_EQ(0, UF_DRF_set_preferences(mpi, mpr, radius, diameter));
        tag_t dim = NULL_TAG, angle = NULL_TAG;
        ASSERT_EQ(0, UF_DRF_create_parallel_dim(&a, &b, nullptr, o, &dim));
        UF_DRF_dim_info_t i = info(dim);
        EXPECT_STREQ("50.00", i.value_text);
        // Takes as many lines as the structure says it holds, so an empty list compares equal to
        // the row without a tolerance.
        std::vector<std::string> got(i.tolerance_text, i.tolerance_text + i.num_tolerance_lines);
        EXPECT_EQ(k.lines, got);
        DimRuns w = walk_dim(dim);
        // In the runs the tolerance lines follow the value as texts of their own, upper before
        // lower.
        std::vector<std::string> texts = {"50.00"};
        texts.insert(texts.end(), k.lines.begin(), k.lines.end());
        EXPECT_EQ(texts, w.texts);
        // Made under the same preferences as the length, so that no tolerance lines here can come
        // from the kind of dimension alone.
        ASSERT_EQ(0, UF_DRF_create_angular_dim(1, &x, &y, nullptr, o, &angle));
        EXPECT_EQ(0, info(angle).num_tolerance_lines);
    }
}

// In the drawing display a dimension lies on the current drawing: a curve
// on the drawing is measured as it is, a model object through the member
// view it is seen in (drawing points, model values), a member view turned
// on the drawing by its angle about its reference point; an arc seen edge-on,
// objects of views at two scales and a model object without its view are
// refused.
TEST_F(DimensionTest, DrawingDimensionsMeasureThroughTheirView)
{
    new_part("drawing.prt");
    // The slanted line and the circle lie in the XY plane and are seen in full from the top. The
    // upright line runs along z, so it is measured through the front view, where the circle is
    // edge-on.
    tag_t slanted = line(0, 0, 30, 40), upright = NULL_TAG, circle = arc(0, 0, 12.5, 0, 2 * kDimPi);
    UF_CURVE_line_t up = {{0, 0, 0}, {0, 0, 20}};
    ASSERT_EQ(0, UF_CURVE_create_line(&up, &upright));
    UF_DRAW_info_t a3{};
    a3.size[0] = 420, a3.size[1] = 297, a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 2;
    tag_t drawing = NULL_TAG, top = NULL_TAG, front = NULL_TAG, turned = NULL_TAG, top_view = NULL_TAG,
          front_view = NULL_TAG;
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &drawing));
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &top_view));
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Front", &front_view));
    UF_DRAW_view_info_t vi;
    ASSERT_EQ(0, UF_DRAW_initialize_view_info(&vi));
    // The points on the sheet at which the three member views show the model's origin; the
    // expected drawing coordinates below are counted from them.
    const double at_top[2] = {100, 50}, at_front[2] = {300, 50}, at_turned[2] = {200, 200}, centre[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_DRAW_import_view_nocheck(drawing, top_view, at_top, &vi, &top));
    ASSERT_EQ(0, UF_DRAW_import_view_nocheck(drawing, front_view, at_front, &vi, &front));
    ASSERT_EQ(0, UF_DRAW_import_view_nocheck(drawing, top_view, at_turned, &vi, &turned));
    // The calls that centre and scale a view take its name and not its tag, so the names given on
    // import are asked first.
    char top_name[UF_OBJ_NAME_BUFSIZE], front_name[UF_OBJ_NAME_BUFSIZE], turned_name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(0, UF_OBJ_ask_name(top, top_name));
    ASSERT_EQ(0, UF_OBJ_ask_name(front, front_name));
    ASSERT_EQ(0, UF_OBJ_ask_name(turned, turned_name));
    ASSERT_EQ(0, uc6431(top_name, centre, 1));
    // At half size the slanted line is 25 mm long on the sheet, yet its dimension must read 50:
    // values are those of the model, not of the paper.
    ASSERT_EQ(0, uc6443(top_name, at_top, 0.5));  // half size
    ASSERT_EQ(0, uc6431(front_name, centre, 1));
    ASSERT_EQ(0, uc6443(front_name, at_front, 2));
    ASSERT_EQ(0, uc6431(turned_name, centre, 1));
    ASSERT_EQ(0, uc6443(turned_name, at_turned, 1));
    ASSERT_EQ(0, UF_DRAW_set_view_angle(turned, 90));  // degrees, counterclockwise
    // The drawing display must be on before the next line is made, so that the line lies on the
    // sheet, and before the dimensions, so that they do.
    ASSERT_EQ(0, UF_DRAW_set_display_state(2));
    tag_t on_sheet = line(10, 10, 40, 10);

    // A model object needs the member view it is seen in, and this adds it. Curves of the sheet
    // itself are passed without a view, as d1 and d2 are.
    auto in_view = [](tag_t object, int modifier, tag_t view) {
        UF_DRF_object_t o = end(object, modifier);
        o.object_view_tag = view;
        return o;
    };
    UF_DRF_object_t s1 = in_view(slanted, 1, top), s2 = in_view(slanted, 2, top);
    UF_DRF_object_t t1 = in_view(slanted, 1, turned), t2 = in_view(slanted, 2, turned);
    UF_DRF_object_t u1 = in_view(upright, 1, front), u2 = in_view(upright, 2, front);
    UF_DRF_object_t c = in_view(circle, 0, top), edge_on = in_view(circle, 0, front);
    UF_DRF_object_t d1 = end(on_sheet, 1), d2 = end(on_sheet, 2), bare = end(slanted, 1);
    const double text[3] = {120, 90, 0};
    // The value is in model units and the extension line in drawing coordinates. Seen from the
    // front, the upright line starts at (300,50), and its extension runs across to the text's x,
    // 120.
    struct Case {
        const char *name;
        std::function<int(tag_t *)> make;
        double value;
        std::vector<double> first_extension;  // drawing coordinates
    } cases[] = {
        {"parallel in a half-size view",
         [&](tag_t *t) { return UF_DRF_create_parallel_dim(&s1, &s2, nullptr, text, t); },
         50,
         {100, 50}},
        {"horizontal in a half-size view",
         [&](tag_t *t) { return UF_DRF_create_horizontal_dim(&s1, &s2, nullptr, text, t); },
         30,
         {100, 50, 100, 90}},
        {"vertical seen from the front",
         [&](tag_t *t) { return UF_DRF_create_vertical_dim(&u1, &u2, nullptr, text, t); },
         20,
         {300, 50, 120, 50}},
        // (30, 40) of the model shows at (200, 200) + (-40, 30) on the drawing.
        {"horizontal in a view turned by 90 degrees",
         [&](tag_t *t) { return UF_DRF_create_horizontal_dim(&t2, &t1, nullptr, text, t); },
         40,
         {160, 230, 160, 90}},
        {"diameter in a half-size view",
         [&](tag_t *t) { return UF_DRF_create_diameter_dim(&c, nullptr, text, t); },
         25,
         {}},
        {"a line on the drawing",
         [&](tag_t *t) { return UF_DRF_create_horizontal_dim(&d1, &d2, nullptr, text, t); },
         30,
         {10, 10, 10, 90}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        tag_t dim = NULL_TAG;
        ASSERT_EQ(0, k.make(&dim));
        UF_DRF_dim_info_t i = info(dim);
        EXPECT_NEAR(k.value, i.value, 1e-12);
        DimRuns w = walk_dim(dim);
        ASSERT_FALSE(w.lines.empty());
        // Compares as many coordinates as the case gives: two check the starting point alone, and
        // none, as for the diameter, skips the check.
        for (size_t n = 0; n < k.first_extension.size(); n++)
            EXPECT_NEAR(k.first_extension[n], w.lines[0][n], 1e-12) << n;
        char view[UF_OBJ_NAME_BUFSIZE];
        int dependent = 0;
        // The dimension depends on the sheet's own view, even when its objects are seen through a
        // member view.
        ASSERT_EQ(0, uc6409(dim, &dependent, view));
        EXPECT_EQ(1, dependent);
        EXPECT_STREQ("SHEET 1@0", view);
    }
    // Two scales pairs an end seen at 0.5 with one seen at 2, for which no single factor turns the
    // sheet distance into a model value.
    struct Refusal {
        const char *name;
        std::function<int(tag_t *)> make;
        int status;
    } refusals[] = {
        {"an arc seen edge-on", [&](tag_t *t) { return UF_DRF_create_radius_dim(&edge_on, nullptr, text, t); },
         NX_ERR_NOT_SUPPORTED},
        {"two scales", [&](tag_t *t) { return UF_DRF_create_parallel_dim(&s1, &u2, nullptr, text, t); },
         NX_ERR_NOT_SUPPORTED},
        {"a model object without its view",
         [&](tag_t *t) { return UF_DRF_create_parallel_dim(&bare, &s2, nullptr, text, t); }, NX_ERR_BAD_ARGUMENT},
    };
    for (const Refusal &k : refusals) {
        SCOPED_TRACE(k.name);
        tag_t dim = 99;
        EXPECT_EQ(k.status, k.make(&dim));
        EXPECT_EQ(NULL_TAG, dim);
    }
    // Goes back to the model display, so that the drawing state does not stay on after the test.
    ASSERT_EQ(0, UF_DRAW_set_display_state(1));
}

// A dimension follows its objects: moved or scaled, they are measured
// again when the dimension is asked or walked; an object deleted leaves
// the last value. Ordinates follow their point and their origin's.
TEST_F(DimensionTest, DimensionsMeasureAgainWhenTheirObjectsMove)
{
    new_part("moved.prt");
    tag_t slanted = line(0, 0, 30, 40), hole = point(40, 25), corner = point(10, 5);
    UF_DRF_object_t s1 = end(slanted, 1), s2 = end(slanted, 2), h = end(hole, 0), at = end(corner, 0);
    const double o[3] = {15, 60, 0};
    tag_t horizontal = NULL_TAG, parallel = NULL_TAG, origin = NULL_TAG, ordinate = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_horizontal_dim(&s1, &s2, nullptr, o, &horizontal));
    ASSERT_EQ(0, UF_DRF_create_parallel_dim(&s1, &s2, nullptr, o, &parallel));
    char name[] = "ORD_1";
    ASSERT_EQ(0, UF_DRF_create_ordorigin(&at, 1, 1, 1, name, &origin));
    ASSERT_EQ(0, UF_DRF_create_orddimension(origin, 1, &h, 0, 0, nullptr, 1, o, &ordinate));
    EXPECT_NEAR(30, info(ordinate).value, 1e-12);

    // uf5947 takes its settings by pointer, hence the named constants. With this mode the objects
    // themselves are changed and keep their tags, which is what lets the dimensions made on them
    // follow.
    const int one = 1, mode = 1, layer = 0, trace = 2;
    const double factors[3] = {2, 2, 2}, about[3] = {0, 0, 0}, shift[3] = {-5, 0, 0};
    double scale[12], move[12];
    int status = 0;
    // Scaling by 2 about the origin takes the far end from (30,40) to (60,80), so the horizontal
    // measure becomes 60 and the parallel one 100.
    uf5944(&one, factors, about, scale, &status);
    ASSERT_EQ(0, status);
    tag_t copies[1], group = NULL_TAG;
    uf5947(scale, &slanted, &one, &mode, &layer, &trace, copies, &group, &status);
    ASSERT_EQ(0, status);
    EXPECT_NEAR(60, info(horizontal).value, 1e-12);
    EXPECT_STREQ("60.00", info(horizontal).value_text);
    DimRuns w = walk_dim(parallel);
    EXPECT_EQ("100.00", w.texts.at(0));
    // Run 1 is the second object's extension line and its first two numbers are where it starts:
    // the runs have moved to the new end along with the text.
    EXPECT_EQ((std::vector<double>{60, 80}), std::vector<double>(w.lines.at(1).begin(), w.lines.at(1).begin() + 2));

    uf5943(shift, move);
    // Moves the origin's point from x = 10 to 5, so the ordinate grows to 40 - 5 = 35. Moving the
    // hole by the same -5 then brings it back to 30: both ends of the measure are followed.
    uf5947(move, &corner, &one, &mode, &layer, &trace, copies, &group, &status);
    ASSERT_EQ(0, status);
    EXPECT_NEAR(35, info(ordinate).value, 1e-12);
    uf5947(move, &hole, &one, &mode, &layer, &trace, copies, &group, &status);
    ASSERT_EQ(0, status);
    EXPECT_NEAR(30, info(ordinate).value, 1e-12);

    ASSERT_EQ(0, UF_OBJ_delete_object(slanted));
    // With the line gone there is nothing to measure, and the last values stay: the 60 and 100 of
    // the scaled line, not the 30 and 50 the dimensions were made with.
    EXPECT_NEAR(60, info(horizontal).value, 1e-12);
    EXPECT_EQ("100.00", walk_dim(parallel).texts.at(0));
}

// A dimension exported into a loaded part is a copy of its own: texts set
// on it stay off the original, and it keeps its measure while the
// original follows the objects it left behind.
TEST_F(DimensionTest, ExportedDimensionIsACopyOfItsOwn)
{
    new_part("source.prt");
    tag_t source = part, circle = arc(0, 0, 12.5, 0, 2 * kDimPi);
    UF_DRF_object_t c = end(circle, 0);
    const double o[3] = {30, 0, 0};
    tag_t dim = NULL_TAG, target = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_diameter_dim(&c, nullptr, o, &dim));
    char typ[] = "TYP", eq[] = "EQ SP";
    char *after[] = {typ}, *below[] = {eq};
    UF_DRF_appended_text_t app = {UF_DRF_APPENDED_AFTER, 1, after}, other = {UF_DRF_APPENDED_BELOW, 1, below};
    ASSERT_EQ(0, UF_DRF_set_appended_text(dim, 1, &app));
    ASSERT_EQ(0, UF_PART_new(path("target.prt").c_str(), 1, &target));
    // The export takes its objects from the work part, so the source has to be made that again
    // after the new part.
    ASSERT_EQ(0, UF_ASSEM_set_work_part(source));
    UF_PART_export_options_t options = {false, UF_PART_EXPORT_PARAMS_REMOVE, UF_PART_EXPORT_EXP_SHALLOW};
    ASSERT_EQ(0, UF_PART_export_with_options(path("target.prt").c_str(), 1, &dim, &options));
    tag_t copy = NULL_TAG;
    // The export hands back no tag for what it made, so the copy is found as the first dimension
    // in the target.
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(target, 26, &copy));
    ASSERT_NE(NULL_TAG, copy);
    // Setting texts replaces all those held, so the copy loses its "TYP" and gains "EQ SP", while
    // the original must keep "TYP".
    ASSERT_EQ(0, UF_DRF_set_appended_text(copy, 1, &other));
    EXPECT_EQ((std::vector<std::string>{"25.00", "TYP"}), walk_dim(dim).texts);
    EXPECT_EQ((std::vector<std::string>{"25.00", "EQ SP"}), walk_dim(copy).texts);

    const int one = 1, mode = 1, layer = 0, trace = 2;
    const double factors[3] = {2, 2, 2}, about[3] = {0, 0, 0};
    double scale[12];
    int status = 0;
    uf5944(&one, factors, about, scale, &status);
    tag_t copies[1], group = NULL_TAG;
    // Doubling the circle in the source gives the original a diameter of 50. The copy has no part
    // in that and stays at 25.
    uf5947(scale, &circle, &one, &mode, &layer, &trace, copies, &group, &status);
    ASSERT_EQ(0, status);
    EXPECT_NEAR(50, info(dim).value, 1e-12);
    EXPECT_NEAR(25, info(copy).value, 1e-12);
}

}  // namespace
