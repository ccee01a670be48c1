// Parts saved and opened again: every object kind asked back exactly, in
// millimetre and inch parts; refused files; a failed save.
#include "tests/platform/nx_fixture.h"
#include "tests/platform/nx_describe.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/support/store/transmit_sealing.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_disp.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/nx_ugopen/uf_view.h"

#include <nlohmann/json.hpp>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Everything the UF calls tell about an object, as one text.
std::string describe(tag_t tag)
{
    int type = 0, subtype = 0;
    EXPECT_EQ(0, UF_OBJ_ask_type_and_subtype(tag, &type, &subtype));
    std::string s = std::to_string(type) + "/" + std::to_string(subtype);
    char name[UF_OBJ_NAME_BUFSIZE];
    if (UF_OBJ_ask_name(tag, name) == 0)
        s += std::string(" name ") + name;
    int displayable = 0;
    UF_OBJ_is_displayable(tag, &displayable);
    if (displayable) {
        UF_OBJ_disp_props_t p;
        EXPECT_EQ(0, UF_OBJ_ask_display_properties(tag, &p));
        s += " layer " + std::to_string(p.layer) + " colour " + std::to_string(p.color) + " blank " +
             std::to_string(p.blank_status) + " width " + std::to_string(p.line_width) + " font " +
             std::to_string(p.font);
    }
    double v[9];
    tag_t m;
    switch (type) {
    case UF_point_type:
        EXPECT_EQ(0, UF_CURVE_ask_point_data(tag, v));
        s += " at " + hex3(v, 3);
        break;
    case UF_line_type: {
        UF_CURVE_line_t l;
        EXPECT_EQ(0, UF_CURVE_ask_line_data(tag, &l));
        s += " from " + hex3(l.start_point, 3) + "to " + hex3(l.end_point, 3);
        break;
    }
    case UF_circle_type: {
        UF_CURVE_arc_t a;
        EXPECT_EQ(0, UF_CURVE_ask_arc_data(tag, &a));
        EXPECT_EQ(0, UF_CSYS_ask_matrix_values(a.matrix_tag, v));
        s += " arc " + hex(a.start_angle) + " " + hex(a.end_angle) + " " + hex3(a.arc_center, 3) + hex(a.radius) +
             " matrix " + hex3(v, 9);
        break;
    }
    case UF_conic_type: {
        UF_CURVE_conic_t c;
        EXPECT_EQ(0, UF_CURVE_ask_conic_data(tag, &c));
        EXPECT_EQ(0, UF_CSYS_ask_matrix_of_object(tag, &m));
        EXPECT_EQ(m, c.matrix_tag);
        EXPECT_EQ(0, UF_CSYS_ask_matrix_values(m, v));
        s += " conic " + std::to_string(c.conic_type) + " " + hex(c.rotation_angle) + " " + hex(c.start_param) + " " +
             hex(c.end_param) + " " + hex3(c.center, 3) + hex(c.k1) + " " + hex(c.k2) + " matrix " + hex3(v, 9);
        break;
    }
    case UF_spline_type: {
        UF_CURVE_spline_t sp;
        EXPECT_EQ(0, UF_CURVE_ask_spline_data(tag, &sp));
        s += " spline " + std::to_string(sp.num_poles) + " " + std::to_string(sp.order) + " " +
             std::to_string(sp.is_rational) + " " + hex(sp.start_param) + " " + hex(sp.end_param) + " knots " +
             hex3(sp.knots, sp.num_poles + sp.order) + "poles " + hex3(&sp.poles[0][0], 4 * sp.num_poles);
        UF_free(sp.knots);
        UF_free(sp.poles);
        break;
    }
    case UF_matrix_type:
        EXPECT_EQ(0, UF_CSYS_ask_matrix_values(tag, v));
        s += " values " + hex3(v, 9);
        break;
    case UF_coordinate_system_type: {
        double origin[3];
        EXPECT_EQ(0, UF_CSYS_ask_csys_info(tag, &m, origin));
        EXPECT_EQ(0, UF_CSYS_ask_matrix_values(m, v));
        s += " origin " + hex3(origin, 3) + "matrix " + hex3(v, 9);
        break;
    }
    case UF_view_type:
        EXPECT_EQ(0, UF_VIEW_ask_view_matrix(tag, v));
        s += " view " + hex3(v, 9);
        break;
    case UF_datum_axis_type: {
        double a[3], b[3];
        EXPECT_EQ(0, UF_MODL_ask_datum_axis_data(tag, a, b));
        s += " axis " + hex3(a, 3) + hex3(b, 3);
        break;
    }
    default:
        break;
    }
    return s + describe_attrs(tag);
}

std::vector<std::string> describe_part(tag_t part, std::vector<tag_t> *tags = nullptr)
{
    std::vector<std::string> out;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        out.push_back(describe(t));
        if (tags)
            tags->push_back(t);
    }
    return out;
}

tag_t make_matrix(double angle)
{
    double x[3] = {std::cos(angle), std::sin(angle), 0}, y[3] = {-std::sin(angle), 0.3, 1};
    double m[9];
    EXPECT_EQ(0, UF_MTX3_initialize(x, y, m));
    tag_t t = NULL_TAG;
    EXPECT_EQ(0, UF_CSYS_create_matrix(m, &t));
    return t;
}

// One row per object kind: how it is made, with the display, name and
// attributes it is given.
struct Row {
    const char *what;
    std::function<tag_t()> make;
};

const std::vector<Row> &rows()
{
    static const std::vector<Row> table = {
        {"point",
         [] {
             double p[3] = {1.25, -2.5e-7, 1e300};
             tag_t t;
             EXPECT_EQ(0, UF_CURVE_create_point(p, &t));
             return t;
         }},
        {"line",
         [] {
             UF_CURVE_line_t l = {{0.1, 0.2, 0.3}, {1.0 / 3, -0.0, 7}};
             tag_t t;
             EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
             return t;
         }},
        {"arc",
         [] {
             UF_CURVE_arc_t a = {make_matrix(0.4), -0.1, 6.183185307179586, {5, 6, 7}, 2.0 / 3};
             tag_t t;
             EXPECT_EQ(0, UF_CURVE_create_arc(&a, &t));
             return t;
         }},
        {"ellipse",
         [] {
             UF_CURVE_conic_t c = {2, make_matrix(1.1), 0.3, 0.5, 6.0, {1, 2, 3}, 4.5, 1.5};
             tag_t t;
             EXPECT_EQ(0, UF_CURVE_create_conic(&c, &t));
             return t;
         }},
        {"parabola",
         [] {
             UF_CURVE_conic_t c = {3, make_matrix(2.0), 0.0, -12.5, 30.25, {0, 0, 0}, 0.75, 0};
             tag_t t;
             EXPECT_EQ(0, UF_CURVE_create_conic(&c, &t));
             return t;
         }},
        {"hyperbola",
         [] {
             UF_CURVE_conic_t c = {4, make_matrix(-0.5), 1.0, -1.2, 1.3, {9, 8, 7}, 2, 3};
             tag_t t;
             EXPECT_EQ(0, UF_CURVE_create_conic(&c, &t));
             return t;
         }},
        {"rational spline",
         [] {
             double knots[] = {0, 0, 0, 0.4, 1, 1, 1};
             double poles[] = {0, 0, 0, 1, 2, 2, 0, 2, 3, 0, 0.5, 0.5, 4, 1, 1, 1};
             tag_t t;
             EXPECT_EQ(0, UF_MODL_create_spline(4, 3, knots, poles, &t, nullptr, nullptr));
             return t;
         }},
        {"matrix", [] { return make_matrix(3.0); }},
        {"csys",
         [] {
             double origin[3] = {10, -20, 30.5};
             tag_t t;
             EXPECT_EQ(0, UF_CSYS_create_csys(origin, make_matrix(0.7), &t));
             return t;
         }},
        {"datum axis",
         [] {
             double a[3] = {0, 0, 0}, b[3] = {0, 0, 25};
             tag_t t;
             EXPECT_EQ(0, UF_MODL_create_fixed_daxis(a, b, &t));
             return t;
         }},
    };
    return table;
}

// Display settings by row number, so that every kind carries other values.
void dress(tag_t t, size_t i)
{
    int displayable = 0;
    ASSERT_EQ(0, UF_OBJ_is_displayable(t, &displayable));
    if (displayable) {
        EXPECT_EQ(0, UF_OBJ_set_layer(t, (int)(1 + 25 * i)));
        EXPECT_EQ(0, UF_OBJ_set_color(t, (int)(1 + 21 * i)));
        EXPECT_EQ(0, UF_OBJ_set_blank_status(t, (int)(i % 2)));
        const int widths[] = {0, 1, 2, 5, 9, 13};
        EXPECT_EQ(0, UF_OBJ_set_line_width(t, widths[i % 6]));
        EXPECT_EQ(0, UF_OBJ_set_font(t, (int)(i % 8)));
    }
    if (i % 3 != 2) {
        EXPECT_EQ(0, UF_OBJ_set_name(t, ("OBJ_" + std::to_string(i) + " naïve").c_str()));
    }
}

void add_every_attribute(tag_t t)
{
    UF_ATTR_value_t v;
    v.type = UF_ATTR_integer;
    v.value.integer = -42;
    EXPECT_EQ(0, UF_ATTR_assign(t, "INT", v));
    v.type = UF_ATTR_real;
    v.value.real = 0.1;
    EXPECT_EQ(0, UF_ATTR_assign(t, "REAL", v));
    v.type = UF_ATTR_time;
    v.value.time[0] = 20803;  // 16 Dec 2026
    v.value.time[1] = 77825;  // 21:37:05
    EXPECT_EQ(0, UF_ATTR_assign(t, "WHEN", v));
    v.type = UF_ATTR_null;
    EXPECT_EQ(0, UF_ATTR_assign(t, "QX_BLANKED", v));
    char text[] = "Bolt \"M8\" {x}\n";
    v.type = UF_ATTR_string;
    v.value.string = text;
    EXPECT_EQ(0, UF_ATTR_assign(t, "TEXT", v));
    char ref[] = "$PART_NAME";
    v.type = UF_ATTR_reference;
    v.value.reference = ref;
    EXPECT_EQ(0, UF_ATTR_assign(t, "REF", v));
}

// Each object line of a saved file is the JSON library's own text of its
// record: keys in sorted order, its number and text forms, no byte more.
void expect_object_lines_in_library_text(const std::string &text)
{
    int objects = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.find("\"record\":\"object\"") == std::string::npos)
            continue;
        objects++;
        EXPECT_EQ(nlohmann::json::parse(line).dump(), line);
    }
    EXPECT_GT(objects, 0);
}

class NxRoundTrip : public NxPartTest, public ::testing::WithParamInterface<int> {};

TEST_P(NxRoundTrip, EveryKindComesBackExactly)
{
    int units = GetParam();
    std::string file = path("round.prt");
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), units, &part));
    const double teal[3] = {0.1, 0.5, 0.45};
    ASSERT_EQ(0, UF_DISP_set_color(5, UF_DISP_rgb_model, "Teal#", teal));
    ASSERT_EQ(0, UF_LAYER_set_status(7, UF_LAYER_WORK_LAYER));
    ASSERT_EQ(0, UF_LAYER_set_status(200, UF_LAYER_INACTIVE_LAYER));
    ASSERT_EQ(0, uc6449("Top"));
    add_every_attribute(part);
    for (size_t i = 0; i < rows().size(); i++) {
        SCOPED_TRACE(rows()[i].what);
        tag_t t = rows()[i].make();
        ASSERT_NE(NULL_TAG, t);
        dress(t, i);
        // Attributes on the first object and again after two without: each
        // line's list is read on its own, whatever the lines before held.
        if (i == 0 || i == 3)
            add_every_attribute(t);
    }
    std::vector<tag_t> before_tags;
    std::vector<std::string> before = describe_part(part, &before_tags);
    std::string part_attrs = describe_attrs(part);
    ASSERT_EQ(0, UF_PART_save());
    expect_object_lines_in_library_text(read_file(file));
    ASSERT_EQ(0, UF_PART_close_all());

    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    EXPECT_FALSE(ls.failed);
    UF_PART_free_load_status(&ls);
    std::vector<tag_t> after_tags;
    EXPECT_EQ(before, describe_part(part, &after_tags));
    EXPECT_EQ(part_attrs, describe_attrs(part));
    // Tags are new on every open; persistent ids are not.
    ASSERT_EQ(before_tags.size(), after_tags.size());
    for (size_t i = 0; i < after_tags.size(); i++) {
        EXPECT_GT(after_tags[i], before_tags.back());
        EXPECT_EQ(i + 1, (size_t)nx_ask_persistent_id(after_tags[i]));
    }
    int u = 0;
    EXPECT_EQ(0, UF_PART_ask_units(part, &u));
    EXPECT_EQ(units, u);
    char *name = nullptr;
    double rgb[3];
    ASSERT_EQ(0, UF_DISP_ask_color(5, UF_DISP_rgb_model, &name, rgb));
    EXPECT_STREQ("Teal#", name);
    UF_free(name);
    EXPECT_EQ(0, std::memcmp(teal, rgb, sizeof rgb));
    int closest = 0;
    EXPECT_EQ(0, UF_DISP_ask_closest_color(0, rgb, 1, &closest));
    EXPECT_EQ(5, closest);
    int status = 0, layer = 0;
    EXPECT_EQ(0, UF_LAYER_ask_work_layer(&layer));
    EXPECT_EQ(7, layer);
    EXPECT_EQ(0, UF_LAYER_ask_status(1, &status));
    EXPECT_EQ(UF_LAYER_ACTIVE_LAYER, status);
    EXPECT_EQ(0, UF_LAYER_ask_status(200, &status));
    EXPECT_EQ(UF_LAYER_INACTIVE_LAYER, status);
    char view[UF_OBJ_NAME_BUFSIZE];
    EXPECT_EQ(0, uc6448(view));
    EXPECT_STREQ("Top", view);
    EXPECT_FALSE(UF_PART_is_modified(part));

    // Saved again unchanged, the file is the same to the byte.
    std::string first = read_file(file);
    ASSERT_EQ(0, UF_PART_save_as(path("again.prt").c_str()));
    EXPECT_EQ(first, read_file(path("again.prt")));
}

INSTANTIATE_TEST_SUITE_P(Units, NxRoundTrip, ::testing::Values(1, 2));

// Whole-number and logical attributes that share all but one field (value,
// index, title, kind), among more of them than a save keeps texts for, are
// each written in the library's own text of their own fields, and read
// back as they were.
// The attributes of each point of the part file, in file order, after the
// session's parts are closed and the file opened.
static std::vector<std::string> point_attrs_after_open(const std::string &file)
{
    std::vector<std::string> out;
    EXPECT_EQ(0, UF_PART_close_all());
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    EXPECT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    for (tag_t t = NULL_TAG; (t = UF_OBJ_cycle_all(part, t)) != NULL_TAG;) {
        int type = 0, subtype = 0;
        EXPECT_EQ(0, UF_OBJ_ask_type_and_subtype(t, &type, &subtype));
        if (type == UF_point_type)
            out.push_back(describe_attrs(t));
    }
    return out;
}

TEST_F(NxPartTest, WholeNumberAttributesAreEachSavedAsTheirOwnFields)
{
    std::string file = path("wholes.prt");
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    std::vector<tag_t> points;
    for (int i = 0; i < 40; i++) {
        double p[3] = {double(i), 0, 0};
        tag_t t;
        ASSERT_EQ(0, UF_CURVE_create_point(p, &t));
        points.push_back(t);
        ASSERT_EQ(0, UF_ATTR_set_integer_user_attribute(t, "COLOUR", 0, 100, false));
        ASSERT_EQ(0, UF_ATTR_set_integer_user_attribute(t, "COLOUR", 1, i % 3, false));
        ASSERT_EQ(0, UF_ATTR_set_integer_user_attribute(t, "LEVEL", UF_ATTR_NOT_ARRAY, i % 2, false));
        // One title, one value: a logical on some objects, a whole number
        // on others; an array's element on some, a single value on others.
        if (i % 2)
            ASSERT_EQ(0, UF_ATTR_set_bool_user_attribute(t, "FLAG", UF_ATTR_NOT_ARRAY, true, false));
        else
            ASSERT_EQ(0, UF_ATTR_set_integer_user_attribute(t, "FLAG", UF_ATTR_NOT_ARRAY, 1, false));
        ASSERT_EQ(0, UF_ATTR_set_integer_user_attribute(t, "IDX", i % 4 ? 0 : UF_ATTR_NOT_ARRAY, 7, false));
        ASSERT_EQ(0, UF_ATTR_set_integer_user_attribute(t, i % 2 ? "Q\"1" : "Q\"2", 0, -i, false));
        // Some six hundred more of one title, each index and value once.
        for (int k = 0; k < 15; k++)
            ASSERT_EQ(0, UF_ATTR_set_integer_user_attribute(t, "K", k, 15 * i + k, false));
    }
    std::vector<std::string> before;
    for (tag_t t : points)
        before.push_back(describe_attrs(t));
    ASSERT_EQ(0, UF_PART_save());
    const std::string saved = read_file(file);
    expect_object_lines_in_library_text(saved);
    ASSERT_EQ(0, UF_PART_save_as(path("wholes_again.prt").c_str()));
    EXPECT_EQ(saved, read_file(path("wholes_again.prt")));
    EXPECT_EQ(before, point_attrs_after_open(file));
}

// A part whose object lines run to many times what a save gathers before
// it writes them, one of them longer than all that by itself: every line is
// there once, in slot order, after the part record and before the end
// record that counts them, and the part opens as it was saved.
TEST_F(NxPartTest, ManyObjectLinesAndOneVeryLongLineAreSavedWholeAndInOrder)
{
    std::string file = path("many.prt");
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    const int count = 3000;
    for (int i = 0; i < count; i++) {
        double p[3] = {double(i), 0.5 * i, -0.25 * i};
        tag_t t;
        ASSERT_EQ(0, UF_CURVE_create_point(p, &t));
        ASSERT_EQ(0, UF_OBJ_set_name(t, ("P" + std::to_string(i)).c_str()));
        ASSERT_EQ(0, UF_ATTR_set_integer_user_attribute(t, "COLOUR", 0, 100, false));
        // One line of some 3,000 attributes, past 64 KB by itself.
        if (i == count / 2) {
            for (int k = 0; k < 3000; k++)
                ASSERT_EQ(0, UF_ATTR_set_integer_user_attribute(t, "K", k, 1000000 + k, false));
        }
    }
    std::vector<std::string> before;
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_point_type, &t) == 0 && t != NULL_TAG;)
        before.push_back(describe(t));
    ASSERT_EQ(0, UF_PART_save());
    const std::string saved = read_file(file);
    expect_object_lines_in_library_text(saved);
    // The lines in order: header, part, the objects by rising pid, the end.
    std::vector<std::string> lines;
    for (size_t at = 0; at < saved.size();) {
        const size_t end = saved.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(saved.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_GE(lines.size(), size_t(count) + 3);
    EXPECT_NE(lines[0].find("\"format\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"record\":\"part\""), std::string::npos);
    long long last_pid = 0, objects = 0, points = 0;
    size_t k = 2;
    for (; k < lines.size() && lines[k].find("\"record\":\"object\"") != std::string::npos; k++) {
        const nlohmann::json j = nlohmann::json::parse(lines[k]);
        EXPECT_GT(j.at("pid").get<long long>(), last_pid);
        last_pid = j.at("pid").get<long long>();
        objects++;
        points += j.at("type").get<int>() == UF_point_type ? 1 : 0;
    }
    EXPECT_EQ(points, count);
    ASSERT_EQ(k + 1, lines.size());
    const nlohmann::json end = nlohmann::json::parse(lines[k]);
    EXPECT_EQ(end.at("record"), "end");
    EXPECT_EQ(end.at("objects").get<long long>(), objects);
    ASSERT_EQ(0, UF_PART_save_as(path("many_again.prt").c_str()));
    EXPECT_EQ(saved, read_file(path("many_again.prt")));
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    std::vector<std::string> after;
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_point_type, &t) == 0 && t != NULL_TAG;)
        after.push_back(describe(t));
    EXPECT_EQ(before, after);
}

// Short lists of whole-number attributes, each object's list as the one
// before it but for one field (the same, a value, one more or one fewer,
// a logical for a whole number, an index, a title, past four of them), are
// each saved and read back as their own.
TEST_F(NxPartTest, ShortAttributeListsAreEachSavedAsTheirOwn)
{
    struct one {
        const char *title;
        int index;  // UF_ATTR_NOT_ARRAY or an element
        int value;
        bool logical;
    };
    const int single = UF_ATTR_NOT_ARRAY;
    const std::vector<std::vector<one>> lists = {
        {{"COLOUR", 0, 100, false}, {"COLOUR", 1, 7, false}},
        {{"COLOUR", 0, 100, false}, {"COLOUR", 1, 7, false}},
        {{"COLOUR", 0, 100, false}, {"COLOUR", 1, 8, false}},
        {{"COLOUR", 0, 100, false}},
        {{"COLOUR", 0, 100, false}, {"COLOUR", 1, 8, false}, {"LEVEL", single, 1, false}},
        {{"COLOUR", 0, 100, false}, {"COLOUR", 1, 8, false}, {"LEVEL", single, 1, true}},
        {{"COLOUR", 0, 100, false}, {"COLOUR", 2, 8, false}, {"LEVEL", single, 1, true}},
        {{"COLOUR", 0, 100, false}, {"SHADE", 2, 8, false}, {"LEVEL", single, 1, true}},
        {{"A", single, 1, false}, {"B", single, 2, false}, {"C", single, 3, false}, {"D", single, 4, false}},
        {{"A", single, 1, false}, {"B", single, 2, false}, {"C", single, 3, false}, {"D", single, 4, false}},
        {{"A", single, 1, false},
         {"B", single, 2, false},
         {"C", single, 3, false},
         {"D", single, 4, false},
         {"E", single, 5, false}},
        {{"A", single, 1, false}, {"B", single, 2, false}, {"C", single, 3, false}, {"D", single, 4, false}},
    };
    std::string file = path("short_lists.prt");
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    std::vector<std::string> before;
    for (size_t i = 0; i < lists.size(); i++) {
        double p[3] = {double(i), 0, 0};
        tag_t t;
        ASSERT_EQ(0, UF_CURVE_create_point(p, &t));
        for (const one &a : lists[i]) {
            if (a.logical)
                ASSERT_EQ(0, UF_ATTR_set_bool_user_attribute(t, a.title, a.index, a.value != 0, false));
            else
                ASSERT_EQ(0, UF_ATTR_set_integer_user_attribute(t, a.title, a.index, a.value, false));
        }
        before.push_back(describe_attrs(t));
    }
    ASSERT_EQ(0, UF_PART_save());
    expect_object_lines_in_library_text(read_file(file));
    EXPECT_EQ(before, point_attrs_after_open(file));
}

// Coordinates are written in the JSON library's own number text whatever
// their kind (whole, a few binary places, near 2^40 where the short form
// stops, tiny, huge, negative zero, thirds) and read back to the bit; each
// comes twice, the second time from the texts the save keeps, or after
// others have taken its place there.
TEST_F(NxPartTest, SavedNumbersAreTheLibrarysTextAndReadBackExactly)
{
    std::string file = path("numbers.prt");
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.125,
                                  3.375,
                                  10.0,
                                  -7.0,
                                  1000.0,
                                  0.1,
                                  0.3,
                                  1.0 / 3,
                                  2.0 / 3,
                                  1e-5,
                                  1e-300,
                                  123456789.25,
                                  1e12,
                                  1e15,
                                  1e16,
                                  1e300,
                                  1099511627775.875,
                                  1099511627776.0,
                                  1099511627776.5,
                                  -1099511627775.125,
                                  0.0625,
                                  0.1 * 3,
                                  6.283185307179586};
    // A sweep of eighths and of whole numbers, and others of every exponent.
    for (int i = -300; i < 300; i++) {
        values.push_back(i * 0.125 + 0.001 * (i % 3 == 0));
        values.push_back(i * 977.0);
        values.push_back(std::ldexp(1.0 + i / 1024.0, i % 60));
    }
    const std::vector<double> once = values;
    values.insert(values.end(), once.begin(), once.end());
    while (values.size() % 3 != 0)
        values.push_back(1.5);
    std::vector<tag_t> points;
    for (size_t i = 0; i < values.size(); i += 3) {
        tag_t t;
        ASSERT_EQ(0, UF_CURVE_create_point(&values[i], &t));
        points.push_back(t);
    }
    // Whole numbers of every digit count and sign, as an integer array's values and indices.
    const int wholes[] = {INT_MIN,  INT_MIN + 1, -1000000000, -999999999, -100,       -99,    -10,
                          -9,       -1,          0,           9,          10,         99,     100,
                          12345678, 99999999,    100000000,   999999999,  1000000000, INT_MAX};
    for (size_t i = 0; i < sizeof wholes / sizeof wholes[0]; i++)
        ASSERT_EQ(0, UF_ATTR_set_integer_user_attribute(points[0], "WHOLE", int(i * 9), wholes[i], false));
    ASSERT_EQ(0, UF_PART_save());
    std::string text = read_file(file);
    expect_object_lines_in_library_text(text);
    for (int w : wholes)
        EXPECT_NE(std::string::npos, text.find("\"int\":" + std::to_string(w) + ",")) << w;
    size_t at = 0;
    for (size_t i = 0; i < values.size(); i += 3) {
        std::string expected = nlohmann::json(std::vector<double>(values.begin() + i, values.begin() + i + 3)).dump();
        size_t found = text.find("\"d\":" + expected, at);
        EXPECT_NE(std::string::npos, found) << expected;
        if (found != std::string::npos)
            at = found;
    }
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    std::vector<double> back;
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_point_type, &t) == 0 && t != NULL_TAG;) {
        double xyz[3];
        ASSERT_EQ(0, UF_CURVE_ask_point_data(t, xyz));
        back.insert(back.end(), xyz, xyz + 3);
    }
    ASSERT_EQ(values.size(), back.size());
    EXPECT_EQ(0, std::memcmp(values.data(), back.data(), values.size() * sizeof(double)));
}

// Texts in a part (object names with every ASCII byte, one past ASCII, a
// body's text of many lines) are escaped as the JSON library escapes them:
// every object line is the library's own text of what it reads, and the
// names come back whole.
TEST_F(NxPartTest, SavedTextsAreTheLibrarysEscapesAndReadBackWhole)
{
    std::string file = path("texts.prt");
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    double corner[3] = {0, 0, 0};
    char x[] = "2", y[] = "3", z[] = "4";
    char *len[3] = {x, y, z};
    tag_t feature = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &feature));
    std::vector<std::string> names;
    for (int c = 1; c < 128; c += 16) {
        std::string n;
        for (int k = c; k < c + 16 && k < 128; k++)
            n += char(k);
        names.push_back(n);
    }
    names.push_back("na\xc3\xafve \"x\"\n");
    for (size_t i = 0; i < names.size(); i++) {
        double p[3] = {double(i), 0, 0};
        tag_t t;
        ASSERT_EQ(0, UF_CURVE_create_point(p, &t));
        ASSERT_EQ(0, UF_OBJ_set_name(t, names[i].c_str()));
    }
    ASSERT_EQ(0, UF_PART_save());
    std::istringstream in(read_file(file));
    std::set<std::string> named;
    int bodies = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '{')
            continue;
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line.substr(0, 80);
        EXPECT_EQ(j.dump(), line) << line.substr(0, 80);
        if (j.contains("name") && j["name"].is_string())
            named.insert(j["name"].get<std::string>());
        bodies += j.contains("body") && j["body"].is_string();
    }
    for (const std::string &n : names)
        EXPECT_EQ(1u, named.count(n)) << nlohmann::json(n).dump();
    EXPECT_EQ(1, bodies);
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    std::vector<std::string> back;
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_point_type, &t) == 0 && t != NULL_TAG;) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        ASSERT_EQ(0, UF_OBJ_ask_name(t, name));
        back.push_back(name);
    }
    EXPECT_EQ(names, back);
    tag_t body = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body));
    ASSERT_NE(NULL_TAG, body);
}

// The text of a saved part holding one point at (1, 2, 3): the good file
// the tests of damaged and respelled files start from.
std::string saved_one_point_part(const std::string &file)
{
    tag_t part = NULL_TAG, pt = NULL_TAG;
    double p[3] = {1, 2, 3};
    EXPECT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    EXPECT_EQ(0, UF_CURVE_create_point(p, &pt));
    EXPECT_EQ(0, UF_PART_save());
    EXPECT_EQ(0, UF_PART_close_all());
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(NxPartTest, RefusedFilesGiveAFailureStatusAndAClearText)
{
    std::string good = path("good.prt");
    tag_t part = NULL_TAG;
    std::string text = saved_one_point_part(good);
    ASSERT_FALSE(text.empty());
    size_t first_nl = text.find('\n');
    std::string newer = text;
    newer.replace(newer.find("\"version\":4"), 11, "\"version\":5");

    struct Case {
        const char *file;
        std::string content;
        int status;
    } cases[] = {
        {"missing.prt", "", NX_ERR_FILE_NOT_FOUND},
        {"cut_half.prt", text.substr(0, text.size() / 2), NX_ERR_DAMAGED_PART_FILE},
        {"cut_header.prt", text.substr(0, first_nl / 2), NX_ERR_DAMAGED_PART_FILE},
        {"no_end.prt", text.substr(0, text.rfind("{\"objects\"")), NX_ERR_DAMAGED_PART_FILE},
        {"empty.prt", "", NX_ERR_DAMAGED_PART_FILE},
        {"real_nx.prt", std::string("\x50\x4b\x03\x04 binary part", 17), NX_ERR_NOT_A_PART_FILE},
        {"other.prt", "{\"format\":\"something-else\",\"version\":1}\n", NX_ERR_NOT_A_PART_FILE},
        {"newer.prt", newer, NX_ERR_NEWER_VERSION},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        if (std::string(c.file) != "missing.prt")
            write_file(path(c.file), c.content);
        UF_PART_load_status_t ls;
        tag_t opened = 99;
        EXPECT_EQ(c.status, UF_PART_open(path(c.file).c_str(), &opened, &ls));
        EXPECT_EQ(NULL_TAG, opened);
        EXPECT_TRUE(ls.failed);
        ASSERT_EQ(1, ls.n_parts);
        EXPECT_EQ(c.status, ls.statuses[0]);
        EXPECT_EQ(path(c.file), ls.file_names[0]);
        UF_PART_free_load_status(&ls);
        char msg[UF_UI_MAX_STRING_BUFSIZE];
        EXPECT_EQ(0, UF_get_fail_message(c.status, msg));
        EXPECT_EQ(NULL_TAG, UF_PART_ask_display_part());
    }
    // The good file still opens: nothing above touched the session.
    UF_PART_load_status_t ls;
    EXPECT_EQ(0, UF_PART_open(good.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
}

// A file that cannot be mapped is read instead, with the same verdicts.
TEST_F(NxPartTest, FilesReadWithoutMappingLoadAlike)
{
    std::string good = path("mapped.prt");
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(good.c_str(), 1, &part));
    for (int i = 0; i < 300; i++) {
        double p[3] = {double(i), 0.5 * i, -1.0 / (i + 1)};
        tag_t pt;
        ASSERT_EQ(0, UF_CURVE_create_point(p, &pt));
    }
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    const std::string text = read_file(good);
    ASSERT_GT(text.size(), 8192u);  // more than a page or two
    write_file(path("cut.prt"), text.substr(0, text.size() - 20));

    struct Case {
        const char *file;
        bool mapped;
        int status;
        bool no_copy = false;  // no memory for the read copy either
    } cases[] = {
        {"mapped.prt", true, 0},
        {"mapped.prt", false, 0},
        {"cut.prt", true, NX_ERR_DAMAGED_PART_FILE},
        {"cut.prt", false, NX_ERR_DAMAGED_PART_FILE},
        // A sound file that cannot be held is out of memory, not unreadable.
        {"mapped.prt", false, NX_ERR_NO_MEMORY, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.mapped ? " mapped" : " read"));
        if (!c.mapped)
            nx_test_fail_next("nx_part_file_map", 1);
        if (c.no_copy)
            nx_test_fail_next("nx_part_file_copy", 1);
        UF_PART_load_status_t ls;
        tag_t opened = NULL_TAG;
        EXPECT_EQ(c.status, UF_PART_open(path(c.file).c_str(), &opened, &ls));
        UF_PART_free_load_status(&ls);
        nx_test_fail_next("nx_part_file_map", 0);
        nx_test_fail_next("nx_part_file_copy", 0);
        if (c.status != 0)
            continue;
        // Saved again, the part gives the same bytes: nothing was lost.
        std::string again = path(c.mapped ? "again_mapped.prt" : "again_read.prt");
        ASSERT_EQ(0, UF_PART_save_as(again.c_str()));
        EXPECT_EQ(text, read_file(again));
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

TEST_F(NxPartTest, DamagedRecordsAreRefused)
{
    std::string good = path("good.prt");
    tag_t part = NULL_TAG;
    std::string text = saved_one_point_part(good);
    ASSERT_FALSE(text.empty());
    struct Edit {
        const char *what, *from, *to;
    } edits[] = {
        {"layer out of range", "\"layer\":1,", "\"layer\":300,"},
        {"colour out of range", "\"color\":87,", "\"color\":0,"},
        {"point with two values", "\"d\":[1.0,2.0,3.0]", "\"d\":[1.0,2.0]"},
        {"object count", "\"objects\":11", "\"objects\":12"},
        {"matrix reference to nothing", "\"matrix\":1,", "\"matrix\":77,"},
        {"not JSON", "\"record\":\"object\"", "\"record\":object"},
    };
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.what);
        std::string bad = text;
        size_t at = bad.find(e.from);
        ASSERT_NE(std::string::npos, at);
        bad.replace(at, std::strlen(e.from), e.to);
        write_file(path("bad.prt"), bad);
        UF_PART_load_status_t ls;
        EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("bad.prt").c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
    }
}

TEST_F(NxPartTest, FailedSaveLeavesThePreviousFileIntact)
{
    std::string file = path("keep.prt");
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    double p[3] = {1, 2, 3};
    tag_t pt;
    ASSERT_EQ(0, UF_CURVE_create_point(p, &pt));
    ASSERT_EQ(0, UF_PART_save());
    std::string saved = read_file(file);
    p[0] = 4;
    ASSERT_EQ(0, UF_CURVE_create_point(p, &pt));
    nx_test_fail_next("nx_part_file_write", NX_ERR_WRITE_FAILED);
    EXPECT_EQ(NX_ERR_WRITE_FAILED, UF_PART_save());
    EXPECT_EQ(saved, read_file(file));
    EXPECT_TRUE(UF_PART_is_modified(part));
    // No half-written temporary file is left beside it.
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        files++;
    }
    EXPECT_EQ(1, files);
    // A directory that does not exist cannot take the file.
    EXPECT_EQ(NX_ERR_WRITE_FAILED, UF_PART_save_as(path("no/such/dir/x.prt").c_str()));
    char name[MAX_FSPEC_BUFSIZE];
    EXPECT_EQ(0, UF_PART_ask_part_name(part, name));
    EXPECT_EQ(file, name);
    EXPECT_EQ(0, UF_PART_save());
    EXPECT_NE(saved, read_file(file));
}

TEST_F(NxPartTest, PartNamesAndTheSession)
{
    std::string file = path("Names.PRT");
    tag_t part;
    tag_t other;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_PART_new(file.c_str(), 3, &other));
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 2, &part));
    EXPECT_EQ(NX_ERR_PART_LOADED, UF_PART_new(file.c_str(), 2, &other));
    EXPECT_EQ(NULL_TAG, other);
    std::string backslashed = file;
    for (char &c : backslashed)
        if (c == '/')
            c = '\\';
    EXPECT_EQ(part, UF_PART_ask_part_tag(backslashed.c_str()));
    EXPECT_EQ(1, UF_PART_is_loaded(file.c_str()));
    EXPECT_EQ(part, UF_PART_ask_display_part());
    ASSERT_EQ(0, UF_PART_save());
    EXPECT_EQ(0, UF_PART_close(part, 1, 1));
    EXPECT_EQ(NULL_TAG, UF_PART_ask_display_part());
    EXPECT_EQ(NX_ERR_EXISTS, UF_PART_new(file.c_str(), 1, &other));
    EXPECT_EQ(NX_ERR_NO_PART, UF_PART_save());
    // Opened without its extension, the part is found under its file name.
    UF_PART_load_status_t ls;
    std::string stem = path("Names");
    EXPECT_EQ(NX_ERR_FILE_NOT_FOUND, UF_PART_open(stem.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    tag_t again = NULL_TAG;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &again, &ls));
    UF_PART_free_load_status(&ls);
    EXPECT_EQ(part, again);
    std::string long_name(MAX_FSPEC_NCHARS + 1, 'a');
    EXPECT_EQ(NX_ERR_BAD_FILE_NAME, UF_PART_open(long_name.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
}

}  // namespace

namespace {

// Where one value of a JSON text ends, from its first character (the text
// is one the stand-in wrote, so well formed).
size_t json_value_end(const std::string &s, size_t at)
{
    if (s[at] == '"') {
        for (size_t i = at + 1; i < s.size(); i++) {
            if (s[i] == '\\')
                i++;
            else if (s[i] == '"')
                return i + 1;
        }
        return s.size();
    }
    if (s[at] == '{' || s[at] == '[') {
        int depth = 0;
        for (size_t i = at; i < s.size(); i++) {
            if (s[i] == '"')
                i = json_value_end(s, i) - 1;
            else if (s[i] == '{' || s[i] == '[')
                depth++;
            else if ((s[i] == '}' || s[i] == ']') && --depth == 0)
                return i + 1;
        }
        return s.size();
    }
    size_t i = at;
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']')
        i++;
    return i;
}

// Every field of every object in the text, nested ones too: its path
// ("attrs.type") and the span of its value. A path met again in the same
// text (the same field of another attribute) is left out.
struct JsonField {
    std::string key;
    size_t begin, end;
};

void collect_json_fields(const std::string &s, size_t at, const std::string &parent, std::vector<JsonField> &out)
{
    if (s[at] == '[') {
        for (size_t i = at + 1; s[i] != ']';) {
            size_t end = json_value_end(s, i);
            collect_json_fields(s, i, parent, out);
            i = s[end] == ',' ? end + 1 : end;
        }
        return;
    }
    if (s[at] != '{')
        return;
    for (size_t i = at + 1; s[i] != '}';) {
        size_t key_end = json_value_end(s, i);
        std::string key = parent + s.substr(i + 1, key_end - i - 2);
        size_t v = key_end + 1;
        size_t end = json_value_end(s, v);
        bool seen = false;
        for (const JsonField &f : out)
            seen = seen || f.key == key;
        if (!seen)
            out.push_back({key, v, end});
        collect_json_fields(s, v, key + ".", out);
        i = s[end] == ',' ? end + 1 : end;
    }
}

// The JSON type of a value as written: s(tring) n(umber) z(null) b(ool)
// a(rray) o(bject).
char json_type(const std::string &value)
{
    switch (value[0]) {
    case '"':
        return 's';
    case 'n':
        return 'z';
    case 't':
    case 'f':
        return 'b';
    case '[':
        return 'a';
    case '{':
        return 'o';
    default:
        return 'n';
    }
}

}  // namespace

// Each field of the header, the part record, object records of every kind
// and their attributes, and each whole line, given a value of each JSON
// type: the open answers a status and never throws, and a value of another
// type than the one written is refused as damage.
TEST_F(NxPartTest, EveryFieldOfEveryJsonTypeIsCheckedBeforeUse)
{
    std::string good = path("good.prt");
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(good.c_str(), 1, &part));
    add_every_attribute(part);
    // A point, an arc on its matrix and a spline: every field an object
    // record can hold but the side data of other kinds.
    std::vector<tag_t> made;
    for (size_t i = 0; i < rows().size(); i++) {
        const std::string what = rows()[i].what;
        if (what != "point" && what != "arc" && what != "rational spline")
            continue;
        made.push_back(rows()[i].make());
        dress(made.back(), i);
    }
    add_every_attribute(made[0]);
    tag_t group;
    ASSERT_EQ(0, UF_GROUP_create_group(made.data(), 2, &group));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    const std::string text = read_file(good);

    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t nl = text.find('\n', at);
        lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    ASSERT_GT(lines.size(), 4u);
    // One record of each kind of line is enough: the records of one kind are
    // read by the same code.
    std::vector<size_t> chosen;
    std::set<std::string> kinds;
    for (size_t l = 0; l < lines.size(); l++) {
        std::vector<JsonField> fields;
        collect_json_fields(lines[l], 0, "", fields);
        std::string kind;
        for (const JsonField &f : fields)
            kind += f.key + ",";
        if (kinds.insert(kind).second)
            chosen.push_back(l);
    }
    const char *const values[] = {"\"x\"", "7", "null", "true", "[1]", "{\"k\":1}"};
    int cases = 0;
    for (size_t l : chosen) {
        std::vector<JsonField> fields;
        collect_json_fields(lines[l], 0, "", fields);
        fields.push_back({"(whole line)", 0, lines[l].size()});
        for (const JsonField &f : fields) {
            const std::string written = lines[l].substr(f.begin, f.end - f.begin);
            for (const char *v : values) {
                std::string line = lines[l];
                line.replace(f.begin, f.end - f.begin, v);
                std::string bad;
                for (size_t k = 0; k < lines.size(); k++)
                    bad += (k == l ? line : lines[k]) + "\n";
                write_file(path("bad.prt"), bad);
                SCOPED_TRACE("line " + std::to_string(l) + " field " + f.key + " = " + v);
                UF_PART_load_status_t ls;
                tag_t opened = NULL_TAG;
                int status = -1;
                EXPECT_NO_THROW(status = UF_PART_open(path("bad.prt").c_str(), &opened, &ls));
                UF_PART_free_load_status(&ls);
                cases++;
                if (status == 0) {
                    EXPECT_EQ(json_type(written), json_type(v));
                    ASSERT_EQ(0, UF_PART_close_all());
                    continue;
                }
                // A header that is no object, or names another format by a text,
                // belongs to another system; a version above ours is newer; the
                // rest is damage.
                int expected = NX_ERR_DAMAGED_PART_FILE;
                if (l == 0 && (f.key == "(whole line)" || (f.key == "format" && json_type(v) == 's')))
                    expected = NX_ERR_NOT_A_PART_FILE;
                if (l == 0 && f.key == "version" && json_type(v) == 'n' && v[0] != '-')
                    expected = NX_ERR_NEWER_VERSION;
                EXPECT_EQ(expected, status);
                EXPECT_EQ(NULL_TAG, opened);
                EXPECT_EQ(NULL_TAG, UF_PART_ask_display_part());
            }
        }
    }
    EXPECT_GT(cases, 200);
}

// Attribute lists as translations write them (arrays of integers, texts,
// reals, times) are read on the part file's fast path; every edit below
// must give what the JSON library gives: the same part for a different
// spelling of the same content, a damaged file for a value its rules
// refuse.
TEST_F(NxPartTest, AttributeListsReadAlikeHoweverSpelled)
{
    std::string file = path("attrs.prt");
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    double p[3] = {1, 2, 3};
    tag_t pt;
    ASSERT_EQ(0, UF_CURVE_create_point(p, &pt));
    for (int k = 0; k < 2; k++) {
        UF_ATTR_info_t info;
        UF_ATTR_init_user_attribute_info(&info);
        info.title = const_cast<char *>("COLOUR");
        info.type = UF_ATTR_integer;
        info.array = TRUE;
        info.index = k;
        info.int_value = k == 0 ? 100 : 65280;
        ASSERT_EQ(0, UF_ATTR_set_user_attribute(pt, &info, FALSE));
    }
    UF_ATTR_value_t v;
    v.type = UF_ATTR_real;
    v.value.real = 0.25;
    ASSERT_EQ(0, UF_ATTR_assign(pt, "R", v));
    v.type = UF_ATTR_time;
    v.value.time[0] = 20803;
    v.value.time[1] = 77825;
    ASSERT_EQ(0, UF_ATTR_assign(pt, "WHEN", v));
    char text[] = "abc";
    v.type = UF_ATTR_string;
    v.value.string = text;
    ASSERT_EQ(0, UF_ATTR_assign(pt, "T", v));
    // A point without attributes after it: nothing of a list read half way
    // on the line before may reach it.
    double q[3] = {4, 5, 6};
    tag_t bare;
    ASSERT_EQ(0, UF_CURVE_create_point(q, &bare));
    ASSERT_EQ(0, UF_PART_save());
    const std::vector<std::string> saved = describe_part(part);
    ASSERT_EQ(0, UF_PART_close_all());
    const std::string good = read_file(file);
    ASSERT_NE(std::string::npos, good.find("{\"index\":1,\"int\":65280,\"title\":\"COLOUR\",\"type\":1}"));

    struct Edit {
        const char *what, *from, *to;
        bool damaged;
    } edits[] = {
        {"as written", "", "", false},
        {"blanks inside the list", "\"attrs\":[{", "\"attrs\": [ {", false},
        {"an escaped text", "\"text\":\"abc\"", "\"text\":\"a\\u0062c\"", false},
        {"a real with an exponent", "\"real\":0.25", "\"real\":2.5e-1", false},
        {"a repeated list, the last one read", "\"attrs\":[", "\"attrs\":[],\"attrs\":[", false},
        {"an integer written as a real", "\"int\":100", "\"int\":100.0", true},
        {"an integer beyond 32 bits", "\"int\":100", "\"int\":4294967396", true},
        {"an integer beyond 64 bits", "\"int\":100", "\"int\":18446744073709551716", true},
        {"a negative index", "\"index\":0", "\"index\":-1", true},
        {"an unknown type", "\"type\":5}", "\"type\":6}", true},
        {"a time of one value", "\"time\":[20803,77825]", "\"time\":[20803]", true},
        {"a time of reals", "\"time\":[20803,77825]", "\"time\":[20803.5,77825]", true},
        {"a text for a real", "\"real\":0.25", "\"real\":\"0.25\"", true},
        {"an attribute without a title", ",\"title\":\"T\"", "", true},
        {"a list cut short", "\"type\":5}]", "\"type\":5}", true},
    };
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.what);
        std::string text_now = good;
        if (e.from[0] != '\0') {
            // In the point's record, after the part's own.
            size_t at = text_now.find(e.from, text_now.find('\n', text_now.find("\"record\":\"part\"")));
            ASSERT_NE(std::string::npos, at);
            text_now.replace(at, std::strlen(e.from), e.to);
        }
        write_file(path("edited.prt"), text_now);
        UF_PART_load_status_t ls;
        tag_t opened = NULL_TAG;
        int status = UF_PART_open(path("edited.prt").c_str(), &opened, &ls);
        UF_PART_free_load_status(&ls);
        if (e.damaged) {
            EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, status);
            continue;
        }
        ASSERT_EQ(0, status);
        EXPECT_EQ(saved, describe_part(opened));
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

// Objects carry the same attribute list again and again, and lists that
// differ from the one before in a value, by an attribute more or one fewer:
// each object reads back with its own list, and a list damaged after one
// like it is still refused.
TEST_F(NxPartTest, RepeatedAttributeListsReadBackEachAsWritten)
{
    std::string file = path("lists.prt");
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    const std::vector<std::vector<int>> lists = {
        {100, 65280}, {100, 65280}, {100, 65281}, {100, 65280}, {100, 65280, 7}, {100}, {}, {100, 65280}, {100, 65280},
    };
    for (size_t i = 0; i < lists.size(); i++) {
        double p[3] = {double(i), 0, 0};
        tag_t pt;
        ASSERT_EQ(0, UF_CURVE_create_point(p, &pt));
        for (size_t k = 0; k < lists[i].size(); k++) {
            UF_ATTR_info_t info;
            UF_ATTR_init_user_attribute_info(&info);
            info.title = const_cast<char *>("COLOUR");
            info.type = UF_ATTR_integer;
            info.array = TRUE;
            info.index = int(k);
            info.int_value = lists[i][k];
            ASSERT_EQ(0, UF_ATTR_set_user_attribute(pt, &info, FALSE));
        }
    }
    ASSERT_EQ(0, UF_PART_save());
    const std::vector<std::string> saved = describe_part(part);
    ASSERT_EQ(0, UF_PART_close_all());
    const std::string good = read_file(file);

    UF_PART_load_status_t ls;
    tag_t opened = NULL_TAG;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &opened, &ls));
    UF_PART_free_load_status(&ls);
    EXPECT_EQ(saved, describe_part(opened));
    ASSERT_EQ(0, UF_PART_close_all());

    // The last object's list, the same bytes as the one before it, damaged.
    const std::string list = "{\"index\":1,\"int\":65280,\"title\":\"COLOUR\",\"type\":1}]";
    size_t at = good.rfind(list);
    ASSERT_NE(std::string::npos, at);
    ASSERT_NE(std::string::npos, good.rfind(list, at - 1));
    std::string damaged = good;
    damaged.replace(at, list.size(), "{\"index\":1,\"int\":65280.5,\"title\":\"COLOUR\",\"type\":1}]");
    write_file(path("edited.prt"), damaged);
    EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("edited.prt").c_str(), &opened, &ls));
    UF_PART_free_load_status(&ls);
}

// A point's coordinates however a file spells them read to the double
// strtod gives for the same text: short decimals (read by one exact
// product or quotient), the edges of that (2^53, 10^22 either way), long
// digit strings, exponents, subnormals, negative zero, whole numbers of up
// to 19 digits and beyond, runs of digits about eight and nineteen long;
// each in the middle of its line and as the last bytes before the line's
// closing brace. A number no double holds is a damaged file.
TEST_F(NxPartTest, NumbersReadAsStrtodReadsThemHoweverSpelled)
{
    std::string file = path("spelled.prt");
    const std::string good = saved_one_point_part(file);
    const size_t at = good.find("\"d\":[1.0,2.0,3.0]");
    ASSERT_NE(std::string::npos, at);
    const char *const spelled[] = {"0.1",
                                   "-0.0",
                                   "12.5",
                                   "3.14159265358979",
                                   "9007199254740992.0",
                                   "9007199254740993.0",
                                   "9007199254740993e-5",
                                   "1e22",
                                   "1e23",
                                   "1.5e-22",
                                   "1e-23",
                                   "123456789012345678e-30",
                                   "0.30000000000000004",
                                   "0.1000000000000000055511151231257827",
                                   "0.000000000000000000000001",
                                   "4.9e-324",
                                   "2.2250738585072011e-308",
                                   "1.7976931348623157e308",
                                   "1E5",
                                   "2.5E+3",
                                   "7e-0",
                                   "9223372036854775807",
                                   "-9223372036854775808",
                                   "12345678901234567890",
                                   "1000000000000000000000000",
                                   "12345678",
                                   "-87654321",
                                   "123456789",
                                   "1234567.5",
                                   "12345678.25",
                                   "0.12345678",
                                   "0.123456789012345678",
                                   "0.1234567890123456789",
                                   "0.00000000000000000001",
                                   "99999999.99999999",
                                   "1234567890123456.5",
                                   "1234567890.123456789",
                                   "1234567890123456789",
                                   "9999999999999999999",
                                   "-0.5e1",
                                   "7.0E0"};
    // The point's line ends in its width: the coordinates go after it.
    const size_t line_end = good.find('\n', at);
    ASSERT_NE(std::string::npos, line_end);
    ASSERT_EQ('}', good[line_end - 1]);
    for (const char *number : spelled)
        for (bool last : {false, true}) {
            SCOPED_TRACE(std::string(number) + (last ? " last" : ""));
            std::string text = good;
            const std::string d = std::string("\"d\":[") + number + ",2.0," + number + "]";
            if (last) {
                text.insert(line_end - 1, "," + d);
                text.erase(at, std::strlen("\"d\":[1.0,2.0,3.0],"));
            } else {
                text.replace(at, std::strlen("\"d\":[1.0,2.0,3.0]"), d);
            }
            write_file(path("edited.prt"), text);
            UF_PART_load_status_t ls;
            tag_t opened = NULL_TAG;
            ASSERT_EQ(0, UF_PART_open(path("edited.prt").c_str(), &opened, &ls));
            UF_PART_free_load_status(&ls);
            tag_t point = NULL_TAG;
            ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(opened, UF_point_type, &point));
            double xyz[3];
            ASSERT_EQ(0, UF_CURVE_ask_point_data(point, xyz));
            const double expected = std::strtod(number, nullptr);
            EXPECT_EQ(0, std::memcmp(&expected, &xyz[0], sizeof expected)) << xyz[0];
            EXPECT_EQ(0, std::memcmp(&expected, &xyz[2], sizeof expected)) << xyz[2];
            ASSERT_EQ(0, UF_PART_close_all());
        }
    std::string text = good;
    text.replace(at, std::strlen("\"d\":[1.0,2.0,3.0]"), "\"d\":[1e400,2.0,3.0]");
    write_file(path("edited.prt"), text);
    UF_PART_load_status_t ls;
    tag_t opened = NULL_TAG;
    EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("edited.prt").c_str(), &opened, &ls));
    UF_PART_free_load_status(&ls);
}

namespace {

// Each solid of a part: its face count and its volume as Open CASCADE
// measures its B-rep text (mm cubed) after its checker passed it.
std::vector<std::string> describe_solids(tag_t part, const std::string &scratch)
{
    std::vector<std::string> out;
    tag_t body = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body) == 0 && body != NULL_TAG) {
        int type = 0, subtype = -1;
        if (UF_OBJ_ask_type_and_subtype(body, &type, &subtype) != 0 || subtype != 0)
            continue;  // a face or an edge
        uf_list_p_t faces = nullptr;
        int count = -1;
        if (UF_MODL_ask_body_faces(body, &faces) == 0) {
            UF_MODL_ask_list_count(faces, &count);
            UF_MODL_delete_list(&faces);
        }
        tag_t ps = NULL_TAG;
        double volume = -1;
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (UF_PS_ask_ps_tag_of_object(body, &ps) == 0 && kernel_export_brep((int)ps, scratch.c_str()) == 0 &&
            BRepTools::Read(shape, scratch.c_str(), builder) && BRepCheck_Analyzer(shape).IsValid()) {
            GProp_GProps props;
            BRepGProp::VolumeProperties(shape, props);
            volume = props.Mass() * 1e9;
        }
        char line[96];
        std::snprintf(line, sizeof line, "faces %d volume %.6f", count, volume);
        out.push_back(line);
    }
    return out;
}

// The range of a solid's body text in a saved line: after the opening
// quote to its closing one.
std::pair<size_t, size_t> body_text_range(const std::string &text)
{
    size_t at = text.find("\"body\":\"qx-kernel-transmit");
    if (at == std::string::npos)
        return {std::string::npos, std::string::npos};
    size_t begin = at + 8, end = begin;
    while (end < text.size() && text[end] != '"')
        end += text[end] == '\\' ? 2 : 1;
    return {begin, end};
}

}  // namespace

// A solid's line, whose body text is one string of escaped line ends, is
// read on the part file's fast path; every edit below must give what the
// JSON library gives for the same line with its body's line ends spelled
// as "\u000a" (which only the library reads): the same status and the same
// part and bodies.
TEST_F(NxPartTest, SolidLinesReadAlikeOnEitherPath)
{
    std::string file = path("solid.prt");
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    double corner[3] = {1, 2, 3};
    char x[] = "20", y[] = "30", z[] = "40";
    char *sizes[3] = {x, y, z};
    tag_t block = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
    ASSERT_EQ(0, UF_PART_save());
    const std::vector<std::string> saved = describe_part(part);
    const std::vector<std::string> saved_solids = describe_solids(part, path("saved.brep"));
    ASSERT_EQ(0, UF_PART_close_all());
    ASSERT_EQ(1u, saved_solids.size());
    EXPECT_EQ("faces 6 volume 24000.000000", saved_solids[0]);
    const std::string good = read_file(file);
    ASSERT_NE(std::string::npos, body_text_range(good).first);

    // Each edit is made inside the body text (`inside`) or on the line. A
    // damaged body text leaves its object without a body, a damaged line
    // refuses the file.
    // A name of escapes is the library's reading of it.
    enum Outcome { SAME, NAMED, NO_BODY, DAMAGED };
    struct Edit {
        const char *what, *from, *to;
        bool inside;
        Outcome outcome;
    } edits[] = {
        {"as written", "", "", true, SAME},
        {"an escaped slash and tab in the text", "qx-kernel-transmit", "qx-kernel\\/transmit\\t", true, NO_BODY},
        {"a body count the text does not hold", "bodies 1", "bodies 2", true, NO_BODY},
        {"an unknown escape", "\\n", "\\q", true, DAMAGED},
        {"a text cut short by a control byte", "\\n", "\n", true, DAMAGED},
        {"a body of a number", "\"body\":\"", "\"body\":7,\"was\":\"", false, DAMAGED},
        {"a solid without its body", "\"body\":\"", "\"bod\":\"", false, DAMAGED},
        {"a name of escapes", "\"body\":\"", "\"name\":\"A\\/B\\\\C\\\"D\\tE\",\"body\":\"", false, NAMED},
        {"a repeated body text, the last one read", "\"body\":\"", "\"body\":\"x\",\"body\":\"", false, SAME},
    };
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.what);
        std::string edited = good;
        if (e.from[0] != '\0') {
            std::pair<size_t, size_t> range = body_text_range(good);
            size_t at = e.inside ? edited.find(e.from, range.first) : edited.rfind(e.from, range.first);
            ASSERT_NE(std::string::npos, at);
            edited.replace(at, std::strlen(e.from), e.to);
        }
        // The same content for the JSON library alone.
        std::string library = edited;
        std::pair<size_t, size_t> range = body_text_range(library);
        if (range.first != std::string::npos)
            for (size_t at = library.find("\\n", range.first); at != std::string::npos && at < range.second;
                 at = library.find("\\n", at)) {
                library.replace(at, 2, "\\u000a");
                range.second += 4;
            }
        std::vector<std::string> read[2], solids[2];
        int status[2];
        const std::string *texts[2] = {&edited, &library};
        for (int k = 0; k < 2; k++) {
            write_file(path("edited.prt"), *texts[k]);
            UF_PART_load_status_t ls;
            tag_t opened = NULL_TAG;
            status[k] = UF_PART_open(path("edited.prt").c_str(), &opened, &ls);
            UF_PART_free_load_status(&ls);
            if (status[k] == 0) {
                read[k] = describe_part(opened);
                solids[k] = describe_solids(opened, path("read.brep"));
            }
            UF_PART_close_all();
        }
        EXPECT_EQ(status[0], status[1]);
        EXPECT_EQ(read[0], read[1]);
        EXPECT_EQ(solids[0], solids[1]);
        if (e.outcome == DAMAGED) {
            EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, status[0]);
            continue;
        }
        ASSERT_EQ(0, status[0]);
        if (e.outcome == NAMED) {
            ASSERT_EQ(saved.size(), read[0].size());
            EXPECT_NE(saved, read[0]);
            bool found = false;
            for (const std::string &line : read[0])
                found = found || line.find("A/B\\C\"D\tE") != std::string::npos;
            EXPECT_TRUE(found) << "the name as the library decodes it";
        } else {
            EXPECT_EQ(saved, read[0]);
        }
        const std::vector<std::string> none = {"faces -1 volume -1.000000"};
        EXPECT_EQ(e.outcome == NO_BODY ? none : saved_solids, solids[0]);
    }
}

// An arc's centre is absolute in the part file, in every version: the arc
// calls take and give it in the arc matrix's own coordinates, and map at the
// call. So a file an older build wrote, whose arc calls took the centre
// absolute, reads as written. The matrix is turned a quarter about Z (rows
// X = (0, 1, 0), Y = (-1, 0, 0)); a centre (1, 2, 3) along its rows is
// (-2, 1, 3) absolute. Points are checked against the closed form
// centre + r (cos t X + sin t Y), in part units (mm) to 1e-12.
TEST_F(NxPartTest, ArcCentresAreAbsoluteInTheFileOfEveryVersion)
{
    const std::string file = path("arc.prt");
    tag_t part, m, arc;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    ASSERT_EQ(0, UF_CSYS_create_matrix(turned, &m));
    UF_CURVE_arc_t a = {m, 0, 1, {1, 2, 3}, 5};
    ASSERT_EQ(0, UF_CURVE_create_arc(&a, &arc));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());

    std::vector<nlohmann::json> lines;
    {
        std::istringstream in(read_file(file));
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
    }
    nlohmann::json *arc_line = nullptr;
    for (auto &j : lines)
        if (j.contains("d") && j.contains("matrix") && j["d"].size() == 6)
            arc_line = &j;
    ASSERT_NE(nullptr, arc_line);
    EXPECT_EQ(4, lines[0]["version"].get<int>());
    EXPECT_EQ(nlohmann::json::parse("[0,1,-2,1,3,5]"), (*arc_line)["d"]);

    // The file as it is, and as an older build wrote an arc whose call gave
    // the absolute centre (4, -5, 6), a quarter turn from 0.5 rad.
    struct Case {
        const char *d;
        double start, centre[3], along_rows[3];
    };
    const Case cases[] = {
        {"[0,1,-2,1,3,5]", 0, {-2, 1, 3}, {1, 2, 3}},
        {"[0.5,2.0707963267948966,4,-5,6,5]", 0.5, {4, -5, 6}, {-5, -4, 6}},
    };
    for (const Case &c : cases) {
        (*arc_line)["d"] = nlohmann::json::parse(c.d);
        std::string text;
        for (const auto &j : lines)
            text += j.dump() + "\n";
        write_file(path("old_arc.prt"), text);

        UF_PART_load_status_t ls;
        ASSERT_EQ(0, UF_PART_open(path("old_arc.prt").c_str(), &part, &ls)) << c.d;
        UF_PART_free_load_status(&ls);
        tag_t found = NULL_TAG;
        ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_circle_type, &found));
        ASSERT_NE(NULL_TAG, found);
        UF_CURVE_arc_t back;
        ASSERT_EQ(0, UF_CURVE_ask_arc_data(found, &back));
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(c.along_rows[i], back.arc_center[i], 1e-12) << c.d << " " << i;
        UF_EVAL_p_t eval = nullptr;
        ASSERT_EQ(0, UF_EVAL_initialize(found, &eval));
        for (double t : {c.start, c.start + 0.7}) {
            double point[3];
            ASSERT_EQ(0, UF_EVAL_evaluate(eval, 0, t, point, nullptr));
            for (int i = 0; i < 3; i++) {
                const double expected = c.centre[i] + 5 * (std::cos(t) * turned[i] + std::sin(t) * turned[3 + i]);
                EXPECT_NEAR(expected, point[i], 1e-12) << c.d << " t " << t << " " << i;
            }
        }
        UF_EVAL_free(eval);
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

// Bodies imported from a transmit file (the converter's, as the translator
// imports them) are saved with the B-rep text the library's writer gives
// each body's shape, to the byte, at every save: whether the save takes the
// text the body came with or writes it anew is not to be seen in the file.
TEST_F(NxPartTest, ImportedBodiesAreSavedWithTheTextAFreshWriteGives)
{
    std::vector<int> filed = {kt::box_solid(2, 3, 4).body, kt::cylinder_solid(1.5, 2).body,
                              kt::whole_torus_solid(2, 0.5), kt::whole_sphere_solid(1.5)};
    const std::string xmt = path("imported.xmt_txt");
    ASSERT_EQ(0, kernel_transmit(xmt.c_str(), static_cast<int>(filed.size()), filed.data())) << kernel_failure_text();
    const std::string file = path("imported.prt");
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    uf_list_p_t list = nullptr;
    ASSERT_EQ(0, UF_MODL_create_list(&list));
    ASSERT_EQ(0, UF_PS_import_data(xmt.c_str(), &list));
    int n = 0;
    ASSERT_EQ(0, UF_MODL_ask_list_count(list, &n));
    ASSERT_EQ(static_cast<int>(filed.size()), n);
    std::multiset<std::string> fresh;
    for (int i = 0; i < n; i++) {
        tag_t body = NULL_TAG, ps = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_list_item(list, i, &body));
        ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        ASSERT_EQ(0, kernel_export_brep(static_cast<int>(ps), path("fresh.brep").c_str()));
        fresh.insert(read_file(path("fresh.brep")));
    }
    UF_MODL_delete_list(&list);
    for (int save = 0; save < 2; save++) {
        ASSERT_EQ(0, UF_PART_save());
        std::istringstream in(read_file(file));
        std::multiset<std::string> saved;
        for (std::string line; std::getline(in, line);) {
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.is_object() && j.contains("body") && j["body"].is_string())
                saved.insert(transmit_brep_text(j["body"].get<std::string>()));
        }
        EXPECT_EQ(fresh, saved) << "save " << save;
    }
}
