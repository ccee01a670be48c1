// Objects in a part: enumeration order, refused tags and values, geometry
// rules, layers and creation defaults, attributes, trimming, views.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_disp.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Gives each test a new part, open as the work part, and small makers and walkers for it. The
// makers check their own calls, so a test can use the tag they return straight away.
class NxObjects : public NxPartTest {
protected:
    void SetUp() override
    {
        // This override hides the base SetUp, so it has to be called by name. A failed ASSERT here
        // makes the test framework skip the test body, so no test runs without its part.
        NxPartTest::SetUp();
        ASSERT_EQ(0, UF_PART_new(path("objects.prt").c_str(), 1, &part));
    }
    // The points differ only in x, so a list of x values shows which points a walk met and in what
    // order. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    tag_t point(double x)
    {
        double p[3] = {x, 0, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_point(p, &t));
        return t;
    }
    // Each call makes a matrix object of its own, although the values are the same each time. The
    // tests on deletion and on turning arcs rely on those separate tags.
    tag_t identity()
    {
        double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CSYS_create_matrix(m, &t));
        return t;
    }
    // The x of every point, by the per-kind walk and by the per-type walk.
    std::vector<double> points_by_kind()
    {
        std::vector<double> xs;
        tag_t t = NULL_TAG;
        // The tag is both input and output: NULL_TAG asks for the first object, and each call
        // replaces it with the next one. The walk ends on status 0 with NULL_TAG. An error status
        // ends it too, so a failed call shows as a short list and not as an endless loop.
        while (UF_MODL_ask_object(UF_point_type, 0, &t) == 0 && t != NULL_TAG) {
            double p[3];
            EXPECT_EQ(0, UF_CURVE_ask_point_data(t, p));
            xs.push_back(p[0]);
        }
        return xs;
    }
    std::vector<double> points_by_type()
    {
        std::vector<double> xs;
        tag_t t = NULL_TAG;
        // The same walk through the call that names its part. Both walks must give the same points
        // in the same order.
        while (UF_OBJ_cycle_objs_in_part(part, UF_point_type, &t) == 0 && t != NULL_TAG) {
            double p[3];
            EXPECT_EQ(0, UF_CURVE_ask_point_data(t, p));
            xs.push_back(p[0]);
        }
        return xs;
    }
    int object_count()
    {
        int n = 0;
        // Counts whatever the part holds, whether the test made it or not, so callers compare a
        // count before with a count after and expect no fixed number.
        for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t; t = UF_OBJ_cycle_all(part, t))
            n++;
        return n;
    }
    // Tests that close and reopen the file write the new tag here, because the tag from before the
    // close no longer stands for an open part.
    tag_t part = NULL_TAG;
};

TEST_F(NxObjects, EnumerationFollowsCreationOrderAlsoAfterDeletion)
{
    tag_t p1 = point(1), p2 = point(2);
    UF_CURVE_line_t l = {{0, 0, 0}, {1, 1, 1}};
    tag_t line;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    // The third point comes after the line, so the walk by kind has to step over an object of
    // another kind to reach it.
    tag_t p3 = point(3);
    (void)p1;
    EXPECT_EQ((std::vector<double>{1, 2, 3}), points_by_kind());
    ASSERT_EQ(0, UF_OBJ_delete_object(p2));
    // The tag of a deleted object can still be asked for its status, though the calls that need a
    // live object refuse it.
    EXPECT_EQ(UF_OBJ_DELETED, UF_OBJ_ask_status(p2));
    EXPECT_EQ((std::vector<double>{1, 3}), points_by_kind());
    EXPECT_EQ((std::vector<double>{1, 3}), points_by_type());
    // The last point goes before two more are made. The new ones must follow the survivors, so 1,
    // 3 becomes 1, 4, 5.
    ASSERT_EQ(0, UF_OBJ_delete_object(p3));
    point(4);
    point(5);
    EXPECT_EQ((std::vector<double>{1, 4, 5}), points_by_kind());
    // A walk may not start from a deleted object or an object of another kind.
    tag_t from = p2;
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_ask_object(UF_point_type, 0, &from));
    from = line;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_object(UF_point_type, 0, &from));
    tag_t none = NULL_TAG;
    // A kind with no objects is no error: the status is 0 and the tag stays NULL_TAG, just as at
    // the end of a walk.
    EXPECT_EQ(0, UF_MODL_ask_object(UF_spline_type, 0, &none));
    EXPECT_EQ(NULL_TAG, none);

    // Creation order has to survive the file as well, with the deleted points staying away after
    // the read.
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("objects.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    EXPECT_EQ((std::vector<double>{1, 4, 5}), points_by_kind());
    EXPECT_EQ((std::vector<double>{1, 4, 5}), points_by_type());
}

// Each row makes one call that must fail with one exact status. The calls run in the loop below,
// after all the objects they refer to are made.
TEST_F(NxObjects, RefusedTagsAndValues)
{
    tag_t pt = point(1);
    tag_t m = identity();
    tag_t gone = point(2);
    ASSERT_EQ(0, UF_OBJ_delete_object(gone));
    // The arc refers to the matrix, and this is what makes deleting the matrix a refused call in
    // the table.
    UF_CURVE_arc_t arc = {m, 0, 1, {0, 0, 0}, 1};
    tag_t a;
    ASSERT_EQ(0, UF_CURVE_create_arc(&arc, &a));
    tag_t work_view;
    ASSERT_EQ(0, UF_VIEW_ask_work_view(&work_view));
    UF_CURVE_line_t l;
    UF_OBJ_disp_props_t props;
    // Starts as "x" so that the check for an empty string after the loop shows that the refused
    // name query cleared the buffer.
    char name[UF_OBJ_NAME_BUFSIZE] = "x";
    // One character over the limit, the shortest name that must be refused.
    std::string long_name(UF_OBJ_NAME_NCHARS + 1, 'n');
    struct Case {
        const char *what;
        int status;
        std::function<int()> call;
    } cases[] = {
        {"line data of a point", NX_ERR_WRONG_TYPE, [&] { return UF_CURVE_ask_line_data(pt, &l); }},
        {"null tag", NX_ERR_BAD_TAG, [&] { return UF_CURVE_ask_line_data(NULL_TAG, &l); }},
        {"deleted object", NX_ERR_BAD_TAG, [&] { return UF_OBJ_set_color(gone, 5); }},
        {"colour 0", NX_ERR_BAD_COLOR, [&] { return UF_OBJ_set_color(pt, 0); }},
        {"colour 217", NX_ERR_BAD_COLOR, [&] { return UF_OBJ_set_color(pt, 217); }},
        {"layer 0", NX_ERR_BAD_LAYER, [&] { return UF_OBJ_set_layer(pt, 0); }},
        {"layer 257", NX_ERR_BAD_LAYER, [&] { return UF_OBJ_set_layer(pt, 257); }},
        {"width 3", NX_ERR_BAD_ARGUMENT, [&] { return UF_OBJ_set_line_width(pt, 3); }},
        {"font 31", NX_ERR_BAD_ARGUMENT, [&] { return UF_OBJ_set_font(pt, 31); }},
        {"blank 2", NX_ERR_BAD_ARGUMENT, [&] { return UF_OBJ_set_blank_status(pt, 2); }},
        {"name too long", NX_ERR_NAME_TOO_LONG, [&] { return UF_OBJ_set_name(pt, long_name.c_str()); }},
        {"no name", NX_ERR_NO_NAME, [&] { return UF_OBJ_ask_name(pt, name); }},
        {"matrix has no display", NX_ERR_WRONG_TYPE, [&] { return UF_OBJ_ask_display_properties(m, &props); }},
        {"matrix in use", NX_ERR_BAD_STATE, [&] { return UF_OBJ_delete_object(m); }},
        {"work view", NX_ERR_BAD_STATE, [&] { return UF_OBJ_delete_object(work_view); }},
        {"arc on a point", NX_ERR_WRONG_TYPE,
         [&] {
             // A copy of the good arc with only its matrix tag changed, so the wrong type of that
             // tag is the one thing left to refuse.
             UF_CURVE_arc_t bad = arc;
             bad.matrix_tag = pt;
             tag_t t;
             return UF_CURVE_create_arc(&bad, &t);
         }},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.status, c.call()) << c.what;
    EXPECT_STREQ("", name);
    // Once the arc is gone its matrix may go too.
    ASSERT_EQ(0, UF_OBJ_delete_object(a));
    EXPECT_EQ(0, UF_OBJ_delete_object(m));
}

TEST_F(NxObjects, DegenerateGeometryIsRefusedAndNothingIsMade)
{
    tag_t m = identity();
    // Counted after the matrix is made, so the matrix the cases share does not look like something
    // a refused call left behind.
    int before = object_count();
    const double nan = std::nan("");
    struct Case {
        const char *what;
        std::function<int(tag_t *)> call;
    } cases[] = {
        {"point with NaN",
         [&](tag_t *t) {
             // Every ordered comparison with NaN is false, so a test for "too large" alone would
             // let it through.
             double p[3] = {0, nan, 0};
             return UF_CURVE_create_point(p, t);
         }},
        {"line of zero length",
         [&](tag_t *t) {
             UF_CURVE_line_t l = {{1, 2, 3}, {1, 2, 3}};
             return UF_CURVE_create_line(&l, t);
         }},
        {"arc of zero radius",
         [&](tag_t *t) {
             UF_CURVE_arc_t a = {m, 0, 1, {0, 0, 0}, 0};
             return UF_CURVE_create_arc(&a, t);
         }},
        {"arc beyond a full turn",
         [&](tag_t *t) {
             // A full turn is about 6.2832, so 6.3 is over it by less than 0.02.
             UF_CURVE_arc_t a = {m, 0, 6.3, {0, 0, 0}, 1};
             return UF_CURVE_create_arc(&a, t);
         }},
        {"arc running backwards",
         [&](tag_t *t) {
             UF_CURVE_arc_t a = {m, 1, 0.5, {0, 0, 0}, 1};
             return UF_CURVE_create_arc(&a, t);
         }},
        {"hyperbola past its asymptote",
         [&](tag_t *t) {
             // The end parameter 1.6 lies just past a quarter turn, about 1.5708, where the curve
             // runs off to infinity.
             UF_CURVE_conic_t c = {4, m, 0, -0.5, 1.6, {0, 0, 0}, 1, 1};
             return UF_CURVE_create_conic(&c, t);
         }},
        {"ellipse without a minor axis",
         [&](tag_t *t) {
             UF_CURVE_conic_t c = {2, m, 0, 0, 1, {0, 0, 0}, 1, 0};
             return UF_CURVE_create_conic(&c, t);
         }},
        {"left-handed matrix",
         [&](tag_t *t) {
             // The rows are of unit length and square to each other; only the determinant, -1, is
             // wrong.
             double v[9] = {1, 0, 0, 0, 1, 0, 0, 0, -1};
             return UF_CSYS_create_matrix(v, t);
         }},
        {"matrix of doubled rows",
         [&](tag_t *t) {
             // Square to each other and right-handed, but each row has length 2.
             double v[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
             return UF_CSYS_create_matrix(v, t);
         }},
        {"knots going back",
         [&](tag_t *t) {
             // Four poles of order 2 need six knots, and six are given, so the step from 1 back to
             // 0.5 is the only fault.
             double k[] = {0, 0, 1, 0.5, 1, 1};
             double p[] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1};
             return UF_MODL_create_spline(4, 2, k, p, t, nullptr, nullptr);
         }},
        {"weight of zero",
         [&](tag_t *t) {
             // The knot count fits two poles of order 2. The fourth number of the second pole is
             // its weight, here 0.
             double k[] = {0, 0, 1, 1};
             double p[] = {0, 0, 0, 1, 1, 0, 0, 0};
             return UF_MODL_create_spline(2, 2, k, p, t, nullptr, nullptr);
         }},
        {"fewer poles than the order",
         [&](tag_t *t) {
             // Five knots are the right count for two poles and order 3, so the refusal has to
             // come from there being fewer poles than the order.
             double k[] = {0, 0, 0, 1, 1};
             double p[] = {0, 0, 0, 1, 1, 0, 0, 1};
             return UF_MODL_create_spline(2, 3, k, p, t, nullptr, nullptr);
         }},
        {"datum axis of zero length",
         [&](tag_t *t) {
             double a[3] = {1, 1, 1};
             return UF_MODL_create_fixed_daxis(a, a, t);
         }},
    };
    for (const Case &c : cases) {
        // Any value but NULL_TAG would do. It makes the check below show that the refused call
        // itself wrote NULL_TAG.
        tag_t t = 12345;
        int status = c.call(&t);
        EXPECT_TRUE(status == NX_ERR_BAD_GEOMETRY || status == NX_ERR_BAD_ARGUMENT) << c.what << " " << status;
        EXPECT_EQ(NULL_TAG, t) << c.what;
    }
    // One count after all the cases is enough: an object left by any of them would raise it.
    EXPECT_EQ(before, object_count());
}

TEST_F(NxObjects, NewObjectsTakeTheWorkLayerAndTheCreationDefaults)
{
    ASSERT_EQ(0, UF_LAYER_set_status(5, UF_LAYER_WORK_LAYER));
    UF_OBJ_cre_settings_t s = {42, 3, 7};
    ASSERT_EQ(0, UF_OBJ_set_def_cre_settings(&s));
    ASSERT_EQ(0, UF_OBJ_set_def_cre_width(UF_OBJ_WIDTH_THICK));
    UF_OBJ_disp_props_t p;
    // The point is made here, after the work layer and the defaults are set, since an object takes
    // them when it is created.
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(point(1), &p));
    EXPECT_EQ(5, p.layer);
    EXPECT_EQ(42, p.color);
    EXPECT_EQ(3, p.font);
    EXPECT_EQ(UF_OBJ_WIDTH_THICK, p.line_width);
    int status = 0;
    ASSERT_EQ(0, UF_LAYER_ask_status(1, &status));
    EXPECT_EQ(UF_LAYER_ACTIVE_LAYER, status);
    // The work layer changes only by making another layer the work layer.
    EXPECT_EQ(NX_ERR_BAD_LAYER, UF_LAYER_set_status(5, UF_LAYER_INACTIVE_LAYER));
    EXPECT_EQ(NX_ERR_BAD_LAYER, UF_LAYER_set_status(257, UF_LAYER_ACTIVE_LAYER));
    // Here the layer is good and the status 5 is not, yet the answer is the same code as for a bad
    // layer.
    EXPECT_EQ(NX_ERR_BAD_LAYER, UF_LAYER_set_status(3, 5));
    // The other two settings were accepted above, so the colour alone causes the refusal.
    s.color = 0;
    EXPECT_EQ(NX_ERR_BAD_COLOR, UF_OBJ_set_def_cre_settings(&s));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_OBJ_set_def_cre_width(4));
}

TEST_F(NxObjects, AttributesAreReplacedByTitleAndSelectedByTheIterator)
{
    tag_t pt = point(1);
    UF_ATTR_value_t v;
    v.type = UF_ATTR_integer;
    v.value.integer = 1;
    ASSERT_EQ(0, UF_ATTR_assign(pt, "A", v));
    // An attribute of null type has a title and no value. Counts leave it out until the iterator
    // asks for it.
    v.type = UF_ATTR_null;
    ASSERT_EQ(0, UF_ATTR_assign(pt, "B", v));
    v.type = UF_ATTR_integer;
    v.value.integer = 2;
    ASSERT_EQ(0, UF_ATTR_assign(pt, "A", v));  // replaces, keeps its place
    UF_ATTR_iterator_t iter;
    // The iterator is the filter as well as the position of the walk, so it has to be initialised
    // before its first use.
    UF_ATTR_init_user_attribute_iterator(&iter);
    int count = -1;
    ASSERT_EQ(0, UF_ATTR_count_user_attributes(pt, &iter, &count));
    EXPECT_EQ(1, count);  // attributes without a value only when asked for
    iter.unset = TRUE;
    ASSERT_EQ(0, UF_ATTR_count_user_attributes(pt, &iter, &count));
    EXPECT_EQ(2, count);
    UF_ATTR_info_t info;
    UF_ATTR_init_user_attribute_info(&info);
    logical has = FALSE;
    // The first call starts the walk and the next ones carry on with the same iterator. The end is
    // reported by has turning FALSE with status 0, not by an error.
    ASSERT_EQ(0, UF_ATTR_get_user_attribute(pt, &iter, &info, &has));
    ASSERT_TRUE(has);
    EXPECT_STREQ("A", info.title);
    EXPECT_EQ(2, info.int_value);
    ASSERT_EQ(0, UF_ATTR_get_next_user_attribute(&iter, &info, &has));
    ASSERT_TRUE(has);
    EXPECT_STREQ("B", info.title);
    EXPECT_TRUE(info.unset);
    ASSERT_EQ(0, UF_ATTR_get_next_user_attribute(&iter, &info, &has));
    EXPECT_FALSE(has);
    UF_ATTR_free_user_attribute_info_strings(&info);
    // The title narrows the filter to B. The count is 1 only because unset is still TRUE from
    // above, as B has no value.
    std::strcpy(iter.title, "B");
    ASSERT_EQ(0, UF_ATTR_count_user_attributes(pt, &iter, &count));
    EXPECT_EQ(1, count);

    std::string long_title(UF_ATTR_MAX_TITLE_NCHARS + 1, 't');
    // The value is still the accepted integer 2, so only the title, one character too long, can be
    // refused.
    EXPECT_EQ(NX_ERR_NAME_TOO_LONG, UF_ATTR_assign(pt, long_title.c_str(), v));
    v.type = 9;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_ATTR_assign(pt, "C", v));
    v.type = UF_ATTR_string;
    v.value.string = nullptr;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_ATTR_assign(pt, "C", v));

    char text[] = "Steel";
    v.value.string = text;
    ASSERT_EQ(0, UF_ATTR_assign(part, "MATERIAL", v));
    v.type = UF_ATTR_real;
    v.value.real = 7.85;
    ASSERT_EQ(0, UF_ATTR_assign(part, "DENSITY", v));
    int n = 0;
    UF_ATTR_part_attr_t *attrs = nullptr;
    ASSERT_EQ(0, UF_ATTR_ask_part_attrs(part, &n, &attrs));
    // ASSERT, because the lines below read the first two entries of the array.
    ASSERT_EQ(2, n);
    EXPECT_STREQ("MATERIAL", attrs[0].title);
    EXPECT_STREQ("Steel", attrs[0].value.value.string);
    EXPECT_EQ(7.85, attrs[1].value.value.real);
    UF_free(attrs);
}

TEST_F(NxObjects, ASplineEndIsTrimmedAtAPointOnIt)
{
    // With order 2 and two poles the spline is the straight piece from x = 0 to x = 10, with
    // parameter x / 10.
    double knots[] = {0, 0, 1, 1};
    double poles[] = {0, 0, 0, 1, 10, 0, 0, 1};
    tag_t s;
    ASSERT_EQ(0, UF_MODL_create_spline(2, 2, knots, poles, &s, nullptr, nullptr));
    tag_t on = point(4), off = NULL_TAG;
    // Level with x = 4 but 1 away from the curve, so it has to be refused as a trimming point.
    double p[3] = {4, 1, 0};
    ASSERT_EQ(0, UF_CURVE_create_point(p, &off));
    // This point tells which end is cut: the one at x = 10.
    double end[3] = {10, 0, 0}, unused[3] = {0, 0, 0};
    // The refused calls come before the good one and must leave the curve as it was, or the range
    // checked below would differ.
    EXPECT_EQ(NX_ERR_BAD_GEOMETRY, UF_CURVE_edit_trim_curve(s, off, end, unused, 0));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_CURVE_edit_trim_curve(s, s, end, unused, 0));
    ASSERT_EQ(0, UF_CURVE_edit_trim_curve(s, on, end, unused, 0));
    UF_CURVE_spline_t data;
    ASSERT_EQ(0, UF_CURVE_ask_spline_data(s, &data));
    EXPECT_EQ(0, data.start_param);
    // The point at x = 4 has parameter 4 / 10 = 0.4 on the curve.
    EXPECT_NEAR(0.4, data.end_param, 1e-12);
    EXPECT_EQ(1, data.knots[3]);  // the knots stay; only the range changes
    // The caller owns both arrays that the query returned and frees each of them.
    UF_free(data.knots);
    UF_free(data.poles);
    UF_CURVE_line_t l = {{0, 0, 0}, {1, 0, 0}};
    tag_t line;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_CURVE_edit_trim_curve(line, on, end, unused, 0));
}

TEST_F(NxObjects, StandardViewsAndTheWorkView)
{
    const char *names[] = {"Top", "Front", "Right", "Back", "Bottom", "Left", "Isometric", "Trimetric"};
    for (const char *n : names) {
        tag_t v = NULL_TAG;
        ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name(n, &v)) << n;
        // Starts at -1 so that the check shows the call filled it in.
        UF_VIEW_type_t type = -1;
        UF_VIEW_subtype_t subtype;
        EXPECT_EQ(0, UF_VIEW_ask_type(v, &type, &subtype));
        EXPECT_EQ(UF_VIEW_MODEL_TYPE, type);
        char name[UF_OBJ_NAME_BUFSIZE];
        EXPECT_EQ(0, UF_OBJ_ask_name(v, name));
        EXPECT_STREQ(n, name);
    }
    tag_t v = NULL_TAG;
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_VIEW_ask_tag_of_view_name("Dummy", &v));
    EXPECT_EQ(NX_ERR_NOT_FOUND, uc6454("Dummy"));
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(0, uc6448(name));
    EXPECT_STREQ("Trimetric", name);
    ASSERT_EQ(0, uc6449("Front"));
    ASSERT_EQ(0, uc6448(name));
    EXPECT_STREQ("Front", name);
    // Front is refused for its state because it is now the work view, while the unknown name above
    // was simply not found.
    EXPECT_EQ(NX_ERR_BAD_STATE, uc6454("Front"));
    // Starts at 1 so that the 0 expected below has to come from the call.
    int dep = 1;
    EXPECT_EQ(0, uc6409(point(1), &dep, name));
    EXPECT_EQ(0, dep);
    ASSERT_EQ(0, UF_LAYER_set_status(200, UF_LAYER_INACTIVE_LAYER));
    int kind = 0, layers[256];
    ASSERT_EQ(0, uc6446("Top", &kind, layers));
    EXPECT_EQ(1, kind);
    EXPECT_EQ(1, layers[0]);
    // The array counts from 0 and layers from 1, so layer 200 is entry 199. It is 0 because the
    // layer was made inactive above.
    EXPECT_EQ(0, layers[199]);
}

TEST_F(NxObjects, WcsIsSetAndSetBack)
{
    tag_t wcs;
    ASSERT_EQ(0, UF_CSYS_ask_wcs(&wcs));
    double origin[3] = {1, 2, 3};
    tag_t csys;
    ASSERT_EQ(0, UF_CSYS_create_csys(origin, identity(), &csys));
    ASSERT_EQ(0, UF_CSYS_set_wcs(csys));
    tag_t now;
    ASSERT_EQ(0, UF_CSYS_ask_wcs(&now));
    EXPECT_EQ(csys, now);
    // The coordinate system in use as the WCS cannot be deleted. It can go once the first one is
    // set back, so the order of these calls matters.
    EXPECT_EQ(NX_ERR_BAD_STATE, UF_OBJ_delete_object(csys));
    ASSERT_EQ(0, UF_CSYS_set_wcs(wcs));
    EXPECT_EQ(0, UF_OBJ_delete_object(csys));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_CSYS_set_wcs(point(1)));
}

TEST_F(NxObjects, PaletteColoursAndTheClosestColour)
{
    double red[3] = {1, 0, 0};
    int index = 0;
    ASSERT_EQ(0, UF_DISP_ask_closest_color(UF_DISP_rgb_model, red, 1, &index));
    EXPECT_EQ(186, index);
    char *name = nullptr;
    double rgb[3];
    ASSERT_EQ(0, UF_DISP_ask_color(186, UF_DISP_rgb_model, &name, rgb));
    EXPECT_STREQ("Red", name);
    UF_free(name);
    int count = 0;
    ASSERT_EQ(0, UF_DISP_ask_color_count(&count));
    // The count is 217 while index 217 is refused, as the colours are numbered from 0 to 216.
    EXPECT_EQ(217, count);
    EXPECT_EQ(NX_ERR_BAD_COLOR, UF_DISP_ask_color(217, UF_DISP_rgb_model, &name, rgb));
    // The variable still held the address freed above, so null here shows that the refused call
    // cleared it and left nothing to free.
    EXPECT_EQ(nullptr, name);
    double bad[3] = {1.5, 0, 0};
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DISP_set_color(3, UF_DISP_rgb_model, "Too bright", bad));
    // The colour value is good; index 0 is what cannot be set.
    EXPECT_EQ(NX_ERR_BAD_COLOR, UF_DISP_set_color(0, UF_DISP_rgb_model, "Back", red));
    std::string long_name(UF_DISP_MAX_NAME_SIZE + 1, 'c');
    EXPECT_EQ(NX_ERR_NAME_TOO_LONG, UF_DISP_set_color(3, UF_DISP_rgb_model, long_name.c_str(), red));
}

TEST_F(NxObjects, InjectedFailureMakesNothing)
{
    int before = object_count();
    // Arms one failure for the named call. The first attempt returns the given status and makes
    // nothing, and the second, with the same input, works.
    nx_test_fail_next("UF_CURVE_create_point", NX_ERR_NO_MEMORY);
    double p[3] = {0, 0, 0};
    tag_t t = NULL_TAG;
    EXPECT_EQ(NX_ERR_NO_MEMORY, UF_CURVE_create_point(p, &t));
    EXPECT_EQ(before, object_count());
    EXPECT_EQ(0, UF_CURVE_create_point(p, &t));
    EXPECT_NE(NULL_TAG, t);
}

// Matrices of one frame keep their values once, but stay apart: an arc that
// turns alone turns its own matrix in place, and the other matrices of that
// frame, made before or after, keep theirs (each as asked, and as saved and
// read back).
TEST_F(NxObjects, MatricesOfOneFrameStayApartWhenOneTurns)
{
    const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const tag_t first = identity(), second = identity();
    UF_CURVE_arc_t a = {first, 0, 1, {0, 0, 0}, 1}, b = {second, 0, 1, {5, 0, 0}, 1};
    tag_t turned = NULL_TAG, kept = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_arc(&a, &turned));
    ASSERT_EQ(0, UF_CURVE_create_arc(&b, &kept));
    // A quarter turn about Z.
    const double quarter[12] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    // The call takes its options by address, so they need to be named variables.
    const int one = 1, move = 1, own_layer = 0, no_trace = 2;
    tag_t copies[1] = {NULL_TAG}, trace = NULL_TAG;
    int status = -1;
    uf5947(quarter, &turned, &one, &move, &own_layer, &no_trace, copies, &trace, &status);
    ASSERT_EQ(0, status);
    // Made after the turn: it has to get the identity values and not the turned ones of the first
    // matrix.
    const tag_t later = identity();
    auto values_of = [](tag_t matrix) {
        double m[9] = {0};
        EXPECT_EQ(0, UF_CSYS_ask_matrix_values(matrix, m));
        return std::vector<double>(m, m + 9);
    };
    const std::vector<double> identity_values(flat, flat + 9);
    // The rows are the axes of the frame: X (1, 0, 0) turns to (0, 1, 0), Y (0, 1, 0) turns to
    // (-1, 0, 0), and Z stays. The comparison is exact, without a tolerance.
    const std::vector<double> quarter_values = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    UF_CURVE_arc_t got;
    ASSERT_EQ(0, UF_CURVE_ask_arc_data(turned, &got));
    EXPECT_EQ(first, got.matrix_tag) << "the arc's own matrix turned in place";
    EXPECT_EQ(quarter_values, values_of(first));
    EXPECT_EQ(identity_values, values_of(second));
    EXPECT_EQ(identity_values, values_of(later));
    // The same after a save and a read.
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t load;
    ASSERT_EQ(0, UF_PART_open(path("objects.prt").c_str(), &part, &load));
    std::vector<std::vector<double>> read;
    tag_t t = NULL_TAG;
    // The old tags belong to the closed part, so the arcs are found again by walking. They come in
    // creation order, the turned one first, which is the order expected below.
    while (UF_OBJ_cycle_objs_in_part(part, UF_circle_type, &t) == 0 && t != NULL_TAG) {
        ASSERT_EQ(0, UF_CURVE_ask_arc_data(t, &got));
        read.push_back(values_of(got.matrix_tag));
    }
    UF_PART_free_load_status(&load);
    EXPECT_EQ((std::vector<std::vector<double>>{quarter_values, identity_values}), read);
}

}  // namespace
