// The calls the NX reader makes on a part, answered by parts built through
// the stand-in's own calls, saved and opened again: every object kind asked
// back exactly, the per-kind walk, datum axes and their features, layer
// categories, views with their own layers, expressions, attributes, the
// session's answers and the object interface of the display set-up.
#include "tests/platform/nx_fixture.h"
#include "tests/platform/nx_describe.h"

#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/support/nx/nx_part_builder.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A rotation about z by 30 degrees, rows X Y Z.
const std::vector<double> rc_turned = {0.8660254037844387, 0.5, 0, -0.5, 0.8660254037844387, 0, 0, 0, 1};

// The tests find rows by position: 0 point, 1 line, 2 arc, 3 to 5 conics, 6 and 7 splines, 8
// coordinate system. A row put in before these shifts every index after it, so new kinds belong
// further down.
std::vector<nxb_object> rc_rows()
{
    std::vector<nxb_object> rows;
    // One object is filled again and again. It is reset between kinds so that no layer, name,
    // matrix or blank flag leaks into the next row; the second spline and the second expression
    // skip the reset and keep what they share with the row before.
    nxb_object o;
    o.type = UF_point_type, o.values = {1.5, -2.25, 1e6}, o.layer = 12, o.colour = 186;
    o.name = "PT1";
    rows.push_back(o);
    o = nxb_object();
    o.type = UF_line_type, o.values = {0, 0, 0, 30, 40, 0.125}, o.font = 3, o.width = 9;
    o.blank = 1;
    rows.push_back(o);
    o = nxb_object();
    o.type = UF_circle_type, o.values = {0.25, 4.0, 22, 13, 1, 5}, o.matrix = rc_turned;
    rows.push_back(o);
    for (int kind : {2, 3, 4}) {
        o = nxb_object();
        o.type = UF_conic_type, o.subtype = kind, o.matrix = rc_turned;
        // The order is rotation angle, start and end parameter, centre, then k1 and k2, as the
        // conic check reads them back. Kind 4 runs from -1 to 1, kinds 2 and 3 from 0 to 3.
        o.values = {0.5, kind == 4 ? -1.0 : 0.0, kind == 4 ? 1.0 : 3.0, 1, 2, 3, 5, 4};
        rows.push_back(o);
    }
    o = nxb_object();
    o.type = UF_spline_type, o.order = 3;
    // Seven knots go with order 3 and four poles (4 + 3). Each pole takes four numbers, the weight
    // last, which makes 16.
    o.knots = {0, 0, 0, 0.5, 1, 1, 1};
    o.poles = {0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1};
    rows.push_back(o);
    // The first three poles are the earlier ones with all four numbers doubled, so 1, 2, 0, 1
    // becomes 2, 4, 0, 2, while the last keeps its weight of 1. Equal weights throughout would not
    // make the spline differ from the one before in being rational.
    o.poles = {0, 0, 0, 2, 2, 4, 0, 2, 4, 0, 0, 2, 3, 1, 0, 1};  // rational: one weight 1
    rows.push_back(o);
    o = nxb_object();
    o.type = UF_coordinate_system_type, o.values = {10, 20, 30}, o.matrix = rc_turned;
    o.name = "CS1";
    rows.push_back(o);
    o = nxb_object();
    // Two points rather than a point and a direction: from (1, 2, 3) to (1, 2, 53) gives the
    // direction (0, 0, 1) and the size 50 that are asked back later.
    o.type = UF_datum_axis_type, o.values = {1, 2, 3, 1, 2, 53}, o.layer = 40;
    rows.push_back(o);
    o = nxb_object();
    o.type = UF_layer_category_type, o.name = "WIREFRAME", o.text = "lines and points";
    // Layers are numbered from 1 here but sit at layer - 1 in the masks asked back, so 1, 12 and
    // 256 come out at 0, 11 and 255. The first and last layer cover both ends of the mask.
    o.layers = {1, 12, 256};
    rows.push_back(o);
    o = nxb_object();
    // An expression row carries its whole equation in the name. The one that uses p1 comes after
    // the one that defines it.
    o.type = NXB_EXPRESSION, o.name = "p1=25.4";
    rows.push_back(o);
    o.name = "len=p1*2";
    rows.push_back(o);
    o = nxb_object();
    o.type = NXB_VIEW_LAYERS, o.name = "Top", o.layers = {1, 40, 256};
    rows.push_back(o);
    return rows;
}

// One attribute of each type, then two entries with the same title and the indexes 0 and 1, which
// form an array. The order counts, because the expected text lists them in this order.
std::vector<nxb_attribute> rc_every_attribute()
{
    std::vector<nxb_attribute> a(8);
    a[0].title = "COUNT", a[0].type = UF_ATTR_integer, a[0].integer = -7;
    a[1].title = "MASS", a[1].type = UF_ATTR_real, a[1].real = 0.1;
    // The first number counts days and the second seconds within the day: day 20000 from 1 January
    // 1970 is 4 October 2024, and 3661 seconds are 01:01:01.
    a[2].title = "WHEN", a[2].type = UF_ATTR_time, a[2].time[0] = 20000, a[2].time[1] = 3661;
    a[3].title = "EMPTY", a[3].type = UF_ATTR_null;
    a[4].title = "MAKER", a[4].type = UF_ATTR_string, a[4].text = "Quillon";
    a[5].title = "LINK", a[5].type = UF_ATTR_reference, a[5].text = "<W@MAKER>";
    a[6].title = "SIZES", a[6].type = UF_ATTR_integer, a[6].integer = 10, a[6].index = 0;
    a[7].title = "SIZES", a[7].type = UF_ATTR_integer, a[7].integer = 20, a[7].index = 1;
    return a;
}

// The text for the list above, to be changed together with it. The number after each colon is the
// attribute's type; the real is written in hexadecimal, so 0.1 is compared to its last bit; a
// reference shows its text as stored, not the value it points to.
const char rc_expected_attrs[] =
    " attr COUNT:1=-7 attr MASS:2=0x1.999999999999ap-4 attr WHEN:3=04 Oct 2024 01:01:01"
    " attr EMPTY:4=null attr MAKER:5=Quillon attr LINK:7=ref <W@MAKER>"
    " attr SIZES[0]:1=10 attr SIZES[1]:1=20";

// Runs each test once per unit code: the parameter goes into the part when it is built and is
// compared with the units the opened part reports.
class NxReaderCalls : public NxPartTest, public ::testing::WithParamInterface<int> {
protected:
    // Builds the table's part, saves it, closes the session's parts and
    // opens it again, as the reader finds it.
    tag_t build_and_reopen(std::vector<nxb_object> rows)
    {
        // The part's own attributes travel as one more row. It goes in at the end so the positions
        // of the others hold, and into this function's copy of the table, so the caller's rows
        // stay as they were.
        nxb_object part_attrs;
        part_attrs.type = NXB_PART_ATTRIBUTE;
        part_attrs.attrs = rc_every_attribute();
        rows.push_back(part_attrs);
        // The first row gets the same list, so object and part attributes can be checked against
        // one text. The table must therefore have at least one row.
        rows[0].attrs = rc_every_attribute();
        std::vector<tag_t> tags;
        EXPECT_EQ(0, nxb_build_part(path("reader.prt"), GetParam(), rows, &tags));
        // Everything is closed before the open, so that the answers come from what the file holds
        // and not from objects still in the session.
        EXPECT_EQ(0, UF_PART_close_all());
        tag_t part = NULL_TAG;
        UF_PART_load_status_t ls;
        EXPECT_EQ(0, UF_PART_open(path("reader.prt").c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
        return part;
    }
    // The objects of one pair by the reader's per-kind walk.
    static std::vector<tag_t> walk(int type, int subtype)
    {
        // The walk starts from NULL_TAG, each call turns the tag into the next one, and NULL_TAG
        // again marks the end. A failing call also ends the loop and looks like a short list,
        // which is why callers check the count before they index.
        std::vector<tag_t> out;
        tag_t t = NULL_TAG;
        while (UF_MODL_ask_object(type, subtype, &t) == 0 && t != NULL_TAG)
            out.push_back(t);
        return out;
    }
    static void expect_matrix(tag_t matrix, const std::vector<double> &m)
    {
        // The nine values are compared exactly, row by row. A failed ASSERT here leaves only this
        // helper; the calling test goes on.
        double v[9];
        ASSERT_EQ(0, UF_CSYS_ask_matrix_values(matrix, v));
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(m[i], v[i]) << i;
    }
};

TEST_P(NxReaderCalls, EveryKindIsAskedBackExactlyAfterReopening)
{
    std::vector<nxb_object> rows = rc_rows();
    tag_t part = build_and_reopen(rows);
    ASSERT_NE(NULL_TAG, part);
    int units = 0;
    EXPECT_EQ(0, UF_PART_ask_units(part, &units));
    EXPECT_EQ(GetParam(), units);

    std::vector<tag_t> pts = walk(UF_point_type, 0);
    ASSERT_EQ(1u, pts.size());
    double p[3];
    ASSERT_EQ(0, UF_CURVE_ask_point_data(pts[0], p));
    // Exact comparison is meant: coordinates have to come through saving and opening without
    // losing a bit.
    EXPECT_EQ(rows[0].values, std::vector<double>(p, p + 3));
    UF_OBJ_disp_props_t dp;
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(pts[0], &dp));
    EXPECT_EQ(12, dp.layer);
    EXPECT_EQ(186, dp.color);
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(0, UF_OBJ_ask_name(pts[0], name));
    EXPECT_STREQ("PT1", name);
    EXPECT_EQ(rc_expected_attrs, describe_attrs(pts[0]));
    EXPECT_EQ(rc_expected_attrs, describe_attrs(part));

    std::vector<tag_t> lines = walk(UF_line_type, 0);
    ASSERT_EQ(1u, lines.size());
    UF_CURVE_line_t l;
    ASSERT_EQ(0, UF_CURVE_ask_line_data(lines[0], &l));
    EXPECT_EQ(rows[1].values, std::vector<double>({l.start_point[0], l.start_point[1], l.start_point[2], l.end_point[0],
                                                   l.end_point[1], l.end_point[2]}));
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(lines[0], &dp));
    EXPECT_EQ(1, dp.blank_status);
    EXPECT_EQ(3, dp.font);
    EXPECT_EQ(9, dp.line_width);

    std::vector<tag_t> arcs = walk(UF_circle_type, 0);
    ASSERT_EQ(1u, arcs.size());
    UF_CURVE_arc_t a;
    ASSERT_EQ(0, UF_CURVE_ask_arc_data(arcs[0], &a));
    // The centre goes through the turned matrix and back: within 1e-12 part units.
    const std::vector<double> arc_values = {a.start_angle,   a.end_angle,     a.arc_center[0],
                                            a.arc_center[1], a.arc_center[2], a.radius};
    // The sizes are checked first because the loop indexes both lists. The order is start angle,
    // end angle, centre, radius.
    ASSERT_EQ(rows[2].values.size(), arc_values.size());
    for (size_t k = 0; k < arc_values.size(); ++k)
        EXPECT_NEAR(rows[2].values[k], arc_values[k], 1e-12) << k;
    expect_matrix(a.matrix_tag, rc_turned);

    for (int kind : {2, 3, 4}) {
        SCOPED_TRACE(kind);
        std::vector<tag_t> conics = walk(UF_conic_type, kind);
        ASSERT_EQ(1u, conics.size());
        UF_CURVE_conic_t c;
        ASSERT_EQ(0, UF_CURVE_ask_conic_data(conics[0], &c));
        EXPECT_EQ(kind, c.conic_type);
        // Kinds 2, 3 and 4 sit in rows 3, 4 and 5, hence 1 + kind.
        EXPECT_EQ(rows[1 + kind].values, std::vector<double>({c.rotation_angle, c.start_param, c.end_param, c.center[0],
                                                              c.center[1], c.center[2], c.k1, c.k2}));
        // The arc hands out its matrix tag in its data; for a conic the matrix is asked of the
        // object by a call of its own.
        tag_t m = NULL_TAG;
        ASSERT_EQ(0, UF_CSYS_ask_matrix_of_object(conics[0], &m));
        expect_matrix(m, rc_turned);
        int type = 0, subtype = 0;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(conics[0], &type, &subtype));
        EXPECT_EQ(kind, subtype);
    }

    std::vector<tag_t> splines = walk(UF_spline_type, 0);
    // Both splines share one type and subtype, so they are told apart by creation order alone:
    // index 0 is row 6 and index 1 is row 7, the rational one.
    ASSERT_EQ(2u, splines.size());
    for (int i = 0; i < 2; i++) {
        UF_CURVE_spline_t s;
        ASSERT_EQ(0, UF_CURVE_ask_spline_data(splines[i], &s));
        EXPECT_EQ(3, s.order);
        EXPECT_EQ(i == 1, s.is_rational != 0);
        EXPECT_EQ(rows[6 + i].knots, std::vector<double>(s.knots, s.knots + 7));
        EXPECT_EQ(rows[6 + i].poles, std::vector<double>(&s.poles[0][0], &s.poles[0][0] + 16));
        // The parameter range is that of the first and last knot, 0 and 1.
        EXPECT_EQ(0.0, s.start_param);
        EXPECT_EQ(1.0, s.end_param);
        // The knots and poles are allocated for the caller on each ask, so both are freed inside
        // the loop.
        UF_free(s.knots);
        UF_free(s.poles);
    }

    std::vector<tag_t> systems = walk(UF_coordinate_system_type, 0);
    ASSERT_EQ(1u, systems.size());  // the WCS is subtype 1
    tag_t m = NULL_TAG;
    double origin[3];
    ASSERT_EQ(0, UF_CSYS_ask_csys_info(systems[0], &m, origin));
    EXPECT_EQ(rows[8].values, std::vector<double>(origin, origin + 3));
    expect_matrix(m, rc_turned);
    ASSERT_EQ(1u, walk(UF_coordinate_system_type, 1).size());
    tag_t wcs = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_wcs(&wcs));
    // The one system of subtype 1 found by the walk has to be the same object the session names as
    // its WCS.
    EXPECT_EQ(walk(UF_coordinate_system_type, 1)[0], wcs);

    std::vector<tag_t> axes = walk(UF_datum_axis_type, 0);
    ASSERT_EQ(1u, axes.size());
    tag_t feature = NULL_TAG;
    // An axis is read through its feature: the axis tag leads to the feature, and the feature
    // answers for type, origin and direction. The size is asked of the axis tag again, so the two
    // tags must not be swapped.
    ASSERT_EQ(0, UF_MODL_ask_object_feat(axes[0], &feature));
    ASSERT_NE(NULL_TAG, feature);
    char *ftype = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_feat_type(feature, &ftype));
    EXPECT_STREQ("DATUM_AXIS", ftype);
    UF_free(ftype);
    double dir[3], size = 0;
    ASSERT_EQ(0, UF_MODL_ask_datum_axis_parms(feature, origin, dir));
    EXPECT_EQ(std::vector<double>({1, 2, 3}), std::vector<double>(origin, origin + 3));
    // The direction comes back with length 1: (0, 0, 50) between the two points becomes (0, 0, 1),
    // and the 50 is found only in the size.
    EXPECT_EQ(std::vector<double>({0, 0, 1}), std::vector<double>(dir, dir + 3));
    ASSERT_EQ(0, UF_MODL_ask_daxis_size(axes[0], &size));
    EXPECT_EQ(50.0, size);

    tag_t cat = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, &cat));
    ASSERT_NE(NULL_TAG, cat);
    UF_LAYER_category_info_t info;
    ASSERT_EQ(0, UF_LAYER_ask_category_info(cat, &info));
    EXPECT_STREQ("WIREFRAME", info.name);
    EXPECT_STREQ("lines and points", info.descr);
    for (int i = 0; i < 256; i++)
        EXPECT_EQ(i == 0 || i == 11 || i == 255, info.layer_mask[i] != 0) << i;
    // Going on from the category just found must give NULL_TAG, which shows that the part holds
    // exactly one.
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, &cat));
    EXPECT_EQ(NULL_TAG, cat);

    int kind = 0, layers[256];
    ASSERT_EQ(0, uc6446("Top", &kind, layers));
    // Kind 2 is a view with layers of its own; an entry of 1 means the layer is shown, so layer 40
    // appears at index 39. Front was given no such row and answers kind 1.
    EXPECT_EQ(2, kind);
    for (int i = 0; i < 256; i++)
        EXPECT_EQ(i == 0 || i == 39 || i == 255, layers[i] == 1) << i;
    ASSERT_EQ(0, uc6446("Front", &kind, layers));
    EXPECT_EQ(1, kind);

    std::vector<nx_open::expression_group> groups = nx_open::expression_groups(part);
    ASSERT_EQ(1u, groups.size());
    // The equations come back as written and in creation order, with the right side not worked
    // out.
    EXPECT_EQ(std::vector<std::string>({"p1=25.4", "len=p1*2"}), groups[0].equations);
}

INSTANTIATE_TEST_SUITE_P(Units, NxReaderCalls, ::testing::Values(1, 2));

// A suite without the units parameter, so its tests run once each.
class NxReaderWalk : public NxPartTest {};

// The reader walks a fixed list of type and subtype pairs; each pair hands
// out its objects in creation order, whatever was made in between and
// after a deletion, before and after a save.
TEST_F(NxReaderWalk, EachPairGivesItsObjectsInCreationOrderAlsoAfterADeletion)
{
    // Four rounds of point, line, axis and conic, so objects of one kind are never neighbours. The
    // x of each object is its round, 1 to 4, which lets the order be read off the coordinates.
    std::vector<nxb_object> rows;
    for (int i = 0; i < 4; i++)
        for (int type : {UF_point_type, UF_line_type, UF_datum_axis_type, UF_conic_type}) {
            nxb_object o;
            o.type = type;
            double x = i + 1;
            o.values = {x, 0, 0, x, 5, 0};
            if (type == UF_conic_type)
                o.subtype = 2, o.values = {0, 0, 1, x, 0, 0, 2, 1};
            rows.push_back(o);
        }
    // One tag per row in row order, so round i and kind k are at 4 * i + k. Tags 4 to 7 are the
    // second round, and deleting them leaves x = 1, 3, 4 for each kind.
    std::vector<tag_t> tags;
    ASSERT_EQ(0, nxb_build_part(path("walk.prt"), 1, rows, &tags, false));
    // The second of each kind goes.
    for (int k = 0; k < 4; k++)
        ASSERT_EQ(0, UF_OBJ_delete_object(tags[4 + k]));
    // Walks one pair and notes the x of each object, taken from the point, the line's start, the
    // axis origin or the conic's centre. A kind without a branch here would be noted as 0.
    auto xs = [](int type, int subtype) {
        std::vector<double> out;
        tag_t t = NULL_TAG;
        while (UF_MODL_ask_object(type, subtype, &t) == 0 && t != NULL_TAG) {
            double v[3] = {0, 0, 0}, w[3];
            if (type == UF_point_type)
                UF_CURVE_ask_point_data(t, v);
            if (type == UF_line_type) {
                UF_CURVE_line_t l;
                UF_CURVE_ask_line_data(t, &l);
                v[0] = l.start_point[0];
            }
            if (type == UF_datum_axis_type)
                UF_MODL_ask_datum_axis_data(t, v, w);
            if (type == UF_conic_type) {
                UF_CURVE_conic_t c;
                UF_CURVE_ask_conic_data(t, &c);
                v[0] = c.center[0];
            }
            out.push_back(v[0]);
        }
        return out;
    };
    const std::vector<double> expected = {1, 3, 4};
    // The first pass looks at the part as edited, then saves, closes and opens it; the second
    // repeats the same checks on what was read from the file.
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass == 0 ? "in the session" : "after reopening");
        EXPECT_EQ(expected, xs(UF_point_type, 0));
        EXPECT_EQ(expected, xs(UF_line_type, 0));
        EXPECT_EQ(expected, xs(UF_datum_axis_type, 0));
        EXPECT_EQ(expected, xs(UF_conic_type, 2));
        // A subtype nobody made and a type with no objects give an empty list, so conics of
        // subtype 2 do not show up under 3.
        EXPECT_EQ(std::vector<double>(), xs(UF_conic_type, 3));
        EXPECT_EQ(std::vector<double>(), xs(UF_solid_type, 0));
        // The datum axis went with its feature.
        tag_t f = NULL_TAG;
        int features = 0;
        while (UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_feature_type, &f) == 0 && f)
            features++;
        // Four axes brought four features and one axis was deleted, so three are left. The display
        // part is asked for anew at each step, which keeps the count valid after reopening too.
        EXPECT_EQ(3, features);
        if (pass == 0) {
            // The save has to come before the close, or the second pass would not see the
            // deletion.
            ASSERT_EQ(0, UF_PART_save());
            ASSERT_EQ(0, UF_PART_close_all());
            tag_t part;
            UF_PART_load_status_t ls;
            ASSERT_EQ(0, UF_PART_open(path("walk.prt").c_str(), &part, &ls));
            UF_PART_free_load_status(&ls);
        }
    }
}

TEST_F(NxReaderWalk, DatumAxisFeatureAnswersAndItsLengthFallsBack)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("axis.prt").c_str(), 1, &part));
    // A 3-4-5 triangle: the length is 5 and the direction (0.6, 0.8, 0). The second axis runs the
    // opposite way between the same points.
    const double a[3] = {0, 0, 0}, b[3] = {3, 4, 0};
    tag_t axis, second;
    ASSERT_EQ(0, UF_MODL_create_fixed_daxis(a, b, &axis));
    ASSERT_EQ(0, UF_MODL_create_fixed_daxis(b, a, &second));
    tag_t feature = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_object_feat(axis, &feature));
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(feature, &type, &subtype));
    EXPECT_EQ(UF_feature_type, type);
    // Starts at 1 so that the expected 0 can only come from the call.
    int displayable = 1;
    EXPECT_EQ(0, UF_OBJ_is_displayable(feature, &displayable));
    EXPECT_EQ(0, displayable);
    char *text = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_feat_name(feature, &text));
    EXPECT_STREQ("DATUM_AXIS(1)", text);
    UF_free(text);
    int n = 0;
    tag_t *objects = nullptr;
    // The way back from feature to object: it must list exactly the axis the feature was found
    // from.
    ASSERT_EQ(0, UF_MODL_ask_feat_object(feature, &n, &objects));
    ASSERT_EQ(1, n);
    EXPECT_EQ(axis, objects[0]);
    UF_free(objects);
    // Both counts start at -1, so a zero shows that the call filled them in.
    int np = -1, nc = -1;
    tag_t *parents = nullptr, *children = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_feat_relatives(feature, &np, &parents, &nc, &children));
    EXPECT_EQ(0, np);
    EXPECT_EQ(0, nc);
    char **names = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_references_of_features(&feature, 1, &parents, &names, &np));
    EXPECT_EQ(0, np);
    double origin[3], dir[3];
    ASSERT_EQ(0, UF_MODL_ask_datum_axis_parms(feature, origin, dir));
    EXPECT_EQ(std::vector<double>({0.6, 0.8, 0}), std::vector<double>(dir, dir + 3));
    double size = 0, box[6];
    ASSERT_EQ(0, UF_MODL_ask_daxis_size(axis, &size));
    EXPECT_EQ(5.0, size);
    // When NX gives no size the reader measures the box.
    nx_test_fail_next("UF_MODL_ask_daxis_size", NX_ERR_NOT_SUPPORTED);
    // The failure set up just before applies to this call, and its status reaches the caller
    // unchanged.
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_MODL_ask_daxis_size(axis, &size));
    ASSERT_EQ(0, UF_MODL_ask_bounding_box(second, box));
    // The lower corner comes first although this axis starts at (3, 4, 0). The diagonal of the
    // box, 5, is the length the size call would have given.
    EXPECT_EQ(std::vector<double>({0, 0, 0, 3, 4, 0}), std::vector<double>(box, box + 6));
    // An axis that a datum csys owns answers that feature's type and no axis
    // parameters.
    tag_t csys_feature = NULL_TAG;
    // The new feature takes over the second axis: asking for the object's feature now gives this
    // one instead of the axis feature it had. A caller must look at the feature's type before it
    // asks for axis parameters.
    ASSERT_EQ(0, nx_test_create_feature("DATUM_CSYS", 1, &second, &csys_feature));
    ASSERT_EQ(0, UF_MODL_ask_object_feat(second, &feature));
    EXPECT_EQ(csys_feature, feature);
    ASSERT_EQ(0, UF_MODL_ask_feat_type(feature, &text));
    EXPECT_STREQ("DATUM_CSYS", text);
    UF_free(text);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_datum_axis_parms(feature, origin, dir));
    // Objects the stand-in cannot measure say so.
    double m9[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t matrix, arc;
    // The matrix is made first because the arc data holds its tag.
    ASSERT_EQ(0, UF_CSYS_create_matrix(m9, &matrix));
    UF_CURVE_arc_t ad = {matrix, 0, 1, {0, 0, 0}, 2};
    ASSERT_EQ(0, UF_CURVE_create_arc(&ad, &arc));
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_MODL_ask_bounding_box(arc, box));
    // A plain object has no feature; deleting an axis takes its feature along.
    ASSERT_EQ(0, UF_MODL_ask_object_feat(arc, &feature));
    // Having no feature is an answer, not an error: the status is 0 and the tag NULL_TAG.
    EXPECT_EQ(NULL_TAG, feature);
    // The feature's tag is fetched while the axis still exists, since it is needed to ask about
    // the feature after the deletion.
    ASSERT_EQ(0, UF_MODL_ask_object_feat(axis, &feature));
    ASSERT_EQ(0, UF_OBJ_delete_object(axis));
    EXPECT_EQ(UF_OBJ_DELETED, UF_OBJ_ask_status(feature));
}

TEST_F(NxReaderWalk, RefusedCategoriesExpressionsAndViewLayers)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("refused.prt").c_str(), 1, &part));
    UF_LAYER_category_info_t info = {};
    std::strcpy(info.name, "ONE");
    tag_t cat;
    ASSERT_EQ(0, UF_LAYER_create_category(&info, &cat));
    EXPECT_EQ(NX_ERR_EXISTS, UF_LAYER_create_category(&info, &cat));
    info.name[0] = '\0';
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_LAYER_create_category(&info, &cat));
    // Fills the whole array and leaves no terminating zero in it, so the name is longer than any
    // that fits.
    std::memset(info.name, 'N', sizeof info.name);
    EXPECT_EQ(NX_ERR_NAME_TOO_LONG, UF_LAYER_create_category(&info, &cat));
    tag_t e;
    // The cases run in order in one part: the second is refused only because the first made a, and
    // the last one uses a.
    struct {
        const char *text;
        int status;
    } exps[] = {{"a=1", 0},
                {"a=2", NX_ERR_EXISTS},
                {"no equals", NX_ERR_BAD_ARGUMENT},
                {"=3", NX_ERR_BAD_ARGUMENT},
                {"1x=3", NX_ERR_BAD_ARGUMENT},
                {"b=", NX_ERR_BAD_ARGUMENT},
                {" b_2 = a + 1 ", 0}};
    for (const auto &c : exps)
        EXPECT_EQ(c.status, UF_MODL_create_exp_tag(c.text, &e)) << c.text;
    // Refused texts leave nothing behind. Spaces around the name and at the ends are dropped,
    // those inside the right side stay: " b_2 = a + 1 " becomes "b_2=a + 1".
    EXPECT_EQ(std::vector<std::string>({"a=1", "b_2=a + 1"}), nx_open::expression_groups(part)[0].equations);
    int layers[256] = {0};
    // An entry may be 0 or 1; the 2 makes the list invalid for a view with its own layers.
    layers[3] = 2;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, uc6447("Top", 2, layers));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, uc6447("Top", 3, layers));
    EXPECT_EQ(NX_ERR_NOT_FOUND, uc6447("Nowhere", 1, layers));
    // A view with its own layers shows only the objects on them.
    layers[3] = 1;
    // Index 3 is layer 4, so the view now shows that layer alone.
    ASSERT_EQ(0, uc6447("Top", 2, layers));
    double p[3] = {0, 0, 0};
    tag_t on4, on5;
    ASSERT_EQ(0, UF_CURVE_create_point(p, &on4));
    ASSERT_EQ(0, UF_OBJ_set_layer(on4, 4));
    ASSERT_EQ(0, UF_CURVE_create_point(p, &on5));
    ASSERT_EQ(0, UF_OBJ_set_layer(on5, 5));
    tag_t top, *visible = nullptr, *clipped = nullptr;
    int nv = 0, nc = 0;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &top));
    ASSERT_EQ(0, UF_VIEW_ask_visible_objects(top, &nv, &visible, &nc, &clipped));
    // Only the point on layer 4 counts. The WCS is hidden by the view's layers as well, which is
    // why three objects appear once they are lifted.
    ASSERT_EQ(1, nv);
    EXPECT_EQ(on4, visible[0]);
    UF_free(visible);
    // Kind 1 takes the view's own layers away again and needs no list.
    ASSERT_EQ(0, uc6447("Top", 1, nullptr));
    ASSERT_EQ(0, UF_VIEW_ask_visible_objects(top, &nv, &visible, &nc, &clipped));
    EXPECT_EQ(3, nv);  // the WCS and both points
    UF_free(visible);
    int standard = -1;
    ASSERT_EQ(0, UF_GDT_ask_tolerancing_standard(part, &standard));
    EXPECT_EQ(0, standard);
    ASSERT_EQ(0, UF_GDT_set_tolerancing_standard(part, 2));
    // 0 is what a part answers before a standard is set, but it cannot be set. The refusal leaves
    // the 2 in place, as the reopened part shows.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_GDT_set_tolerancing_standard(part, 0));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("refused.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    ASSERT_EQ(0, UF_GDT_ask_tolerancing_standard(part, &standard));
    EXPECT_EQ(2, standard);
}

// A file of the first version (no categories, feature types or
// tolerancing standard) still opens.
TEST_F(NxReaderWalk, AFileOfTheFirstVersionStillOpens)
{
    std::vector<tag_t> tags;
    nxb_object pt;
    pt.type = UF_point_type, pt.values = {1, 2, 3};
    ASSERT_EQ(0, nxb_build_part(path("old.prt"), 1, {pt}, &tags));
    ASSERT_EQ(0, UF_PART_close_all());
    // The older file is made from a current one by editing its text. The searched strings must
    // match what is written for a part with no standard set and no feature made, so they have to
    // follow any change of version or of these defaults.
    std::string text = read_file(path("old.prt"));
    text.replace(text.find("\"version\":4"), 11, "\"version\":1");
    for (const char *key : {"\"gdt_standard\":0,", "\"next_feature\":1,"}) {
        size_t at = text.find(key);
        ASSERT_NE(std::string::npos, at) << key;
        // The strings include their trailing commas, so what is left is still valid JSON.
        text.erase(at, std::strlen(key));
    }
    write_file(path("old.prt"), text);
    tag_t part;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("old.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    tag_t t = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_object(UF_point_type, 0, &t));
    double p[3];
    ASSERT_EQ(0, UF_CURVE_ask_point_data(t, p));
    EXPECT_EQ(3.0, p[2]);
}

class NxReaderSession : public NxPartTest {};

TEST_F(NxReaderSession, ReleaseSyslogAndLoadStatusAsTestsSetThem)
{
    nx_test_set_release("NX V9.0.0.1");
    nx_test_set_syslog("log\nUGII_MAJOR_VERSION 9\nUGII_MINOR_VERSION 0\nUGII_SUBMINOR_VERSION 1\n");
    char *text = nullptr;
    ASSERT_EQ(0, UF_get_release(&text));
    EXPECT_STREQ("NX V9.0.0.1", text);
    UF_free(text);
    ASSERT_EQ(0, UF_ask_syslog_filename(&text));
    // The call gives the name of the log file, not its text, so the lines set above are read from
    // that file.
    EXPECT_NE(std::string::npos, read_file(text).find("UGII_SUBMINOR_VERSION 1\n"));
    UF_free(text);

    // Load options: 0 read, 1 missing, 2 empty.
    write_file(path("load_options.def"), "! options\n");
    write_file(path("empty.def"), "");
    EXPECT_EQ(0, UF_ASSEM_restore_load_options(path("load_options.def").c_str()));
    EXPECT_EQ(1, UF_ASSEM_restore_load_options(path("none.def").c_str()));
    EXPECT_EQ(2, UF_ASSEM_restore_load_options(path("empty.def").c_str()));

    // A part whose components are JT files reports them in its load status.
    tag_t part;
    ASSERT_EQ(0, nxb_build_part(path("assy.prt"), 1, {}, nullptr));
    // The part is closed so that the next open really loads it and picks up the entry added below.
    ASSERT_EQ(0, UF_PART_close_all());
    nx_test_add_load_status("wheel_jt.prt", NX_ERR_FILE_NOT_FOUND);
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("assy.prt").c_str(), &part, &ls));
    // A component that is not found does not fail the open; it shows up only in the list, with its
    // name and status.
    EXPECT_FALSE(ls.failed);
    ASSERT_EQ(1, ls.n_parts);
    EXPECT_STREQ("wheel_jt.prt", ls.file_names[0]);
    EXPECT_EQ(NX_ERR_FILE_NOT_FOUND, ls.statuses[0]);
    // Freed before the same structure is filled by the next open.
    UF_PART_free_load_status(&ls);
    ASSERT_EQ(0, UF_PART_close_all());
    ASSERT_EQ(0, UF_PART_open(path("assy.prt").c_str(), &part, &ls));
    EXPECT_EQ(0, ls.n_parts);  // the entries were for one open only
    UF_PART_free_load_status(&ls);

    char *value = nullptr;
    ASSERT_EQ(0, UF_get_customer_default("UG_viewFittingOption", 0, &value));
    EXPECT_STREQ("0", value);
    UF_free(value);
}

TEST_F(NxReaderSession, ObjectInterfaceOfTheDisplaySetUp)
{
    // The last argument false leaves the built part open in the session, so it can be asked for as
    // the display part straight away.
    ASSERT_EQ(0, nxb_build_part(path("display.prt"), 1, {}, nullptr, false));
    tag_t part = UF_PART_ask_display_part();
    ASSERT_NE(NULL_TAG, part);
    EXPECT_EQ(part, nx_open::work_part());
    EXPECT_EQ(part, nx_open::display_part());
    nx_open::set_allow_multiple_displayed_parts(false);
    EXPECT_FALSE(nx_open::allow_multiple_displayed_parts());
    nx_open::set_update_pending(false);
    EXPECT_FALSE(nx_open::update_pending());
    EXPECT_EQ(0, nx_open::options_int_value("UG_viewFittingOption"));
    // An unknown option throws instead of giving a default number.
    EXPECT_THROW(nx_open::options_int_value("No_such_option"), nx_open::exception);

    // The work view, the layout and replacing its view.
    EXPECT_EQ("Trimetric", nx_open::work_view(part).name);
    nx_open::layout layout = nx_open::current_layout(part);
    EXPECT_EQ("L1", layout.name);
    ASSERT_EQ(1u, layout.views.size());
    nx_open::view top = nx_open::find_modeling_view(part, "Top");
    nx_open::replace_view(part, layout.views[0].tag, top.tag, false);
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(0, uc6448(name));
    // Replacing the only view of the layout also changes the work view, from Trimetric to Top.
    EXPECT_STREQ("Top", name);
    EXPECT_THROW(nx_open::find_modeling_view(part, "Nowhere"), nx_open::exception);

    // Undo marks: undoing what only looked at the part works; undoing over
    // new objects deletes them.
    nx_open::set_undo_mark(0, "Enter Modeling");
    nx_open::set_undo_mark(0, "Start");
    // A mark set with 1 is not counted as visible. Undoing one visible mark therefore goes back to
    // Start and drops inner with it, so one of the three marks is left.
    nx_open::set_undo_mark(1, "inner");
    nx_open::undo_last_visible_marks(1);
    EXPECT_EQ(1, nx_open::undo_mark_count());
    double p[3] = {0, 0, 0};
    tag_t pt;
    ASSERT_EQ(0, UF_CURVE_create_point(p, &pt));
    nx_open::undo_last_visible_marks(1);
    EXPECT_EQ(0, nx_open::undo_mark_count());
    // The point was made after the remaining mark, so undoing to that mark deletes it. With no
    // mark left, a further undo throws.
    EXPECT_EQ(UF_OBJ_DELETED, UF_OBJ_ask_status(pt));
    EXPECT_THROW(nx_open::undo_last_visible_marks(1), nx_open::exception);
}

// What the stand-in cannot serve fails with NX_ERR_NOT_SUPPORTED and a text.
TEST_F(NxReaderSession, CallsBeyondTheStandInSaySo)
{
    ASSERT_EQ(0, nxb_build_part(path("beyond.prt"), 1, {}, nullptr, false));
    tag_t part = UF_PART_ask_display_part();
    tag_t none = part;
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, uf5411(&none));
    char msg[UF_UI_MAX_STRING_BUFSIZE];
    EXPECT_EQ(0, UF_get_fail_message(NX_ERR_NOT_SUPPORTED, msg));
    EXPECT_NE(nullptr, std::strstr(msg, "not supported"));
    // A part without bodies: no body objects, body calls refuse the tag.
    tag_t t = NULL_TAG;
    // Finding no bodies is a success with NULL_TAG; only calls that need a body fail when given
    // the part's tag.
    EXPECT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &t));
    EXPECT_EQ(NULL_TAG, t);
    int body_type = 0;
    EXPECT_NE(0, UF_MODL_ask_body_type(part, &body_type));
    int failed = 0, count = 0;
    // This call reports through its second argument, not a status; it starts at 0, so the 1 has to
    // come from the call.
    uf6546(&none, &failed, &count);
    EXPECT_EQ(1, failed);
}

}  // namespace
