// Associative angular dimensions: the created angle held against its
// record (value, arc radius, arrows), the pairings of the datums' ends
// tried until one passes, a datum that is no line replaced by a blanked
// line, and the text moved against the arc. Lines meet at the origin;
// lengths are millimetres in the model display, angles radians.
#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "gco/records/rec_conic.h"
#include "nx_write/dimensions/angular_dims.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const double PI = 3.14159265358979323846;

class AngularDimsTest : public DimWriterTest {
protected:
    void TearDown() override
    {
        for (const char *v : {"QXL_ANGULAR_DIM_TOL", "QXL_CHECK_ARROW_POS"})
            unsetenv(v);
        translator_options.krw_option = 0;
        DimWriterTest::TearDown();
    }
    static tag_t nx_line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_t l = {{x0, y0, 0}, {x1, y1, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
        return t;
    }
    static UF_DRF_object_t end_of(tag_t t, int modifier)
    {
        UF_DRF_object_t o;
        UF_DRF_init_object_structure(&o);
        o.object_tag = t;
        o.object_assoc_type = 1;
        o.object_assoc_modifier = modifier;
        return o;
    }
    // An angular record of the value with its dimension arc about (0, 0)
    // of radius r and arrows at the points given.
    static dimension2 *angle_record(double value, double r, double a1x, double a1y, double a2x, double a2y)
    {
        dimension2 *d = valued_dimension2(value);
        d->dim_type = 2;
        add_graphic(d, 0, DIM2_ARC, 0, 0, 0, 0);
        d->graphics[0]->dim_graphics.dim_arc = {{0, 0}, r, 0, value};
        add_arrow(d, 1, a1x, a1y);
        add_arrow(d, 1, a2x, a2y);
        return d;
    }
    static int count_dimensions()
    {
        int n = 0;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_dimension_type, &t) == 0 && t != NULL_TAG)
            n++;
        return n;
    }
};

// The check of a created angle: 90 degrees between the x and y axes with
// its arc at the text's distance from the corner.
TEST_F(AngularDimsTest, CreatedAngleAgainstItsRecord)
{
    struct Case {
        const char *name;
        double value, radius, a1[2], a2[2];  // the record's
        double line2_angle;                  // degrees
        double text_distance;
        bool krw_tolerance_3;
        int expected;
        int symbol_type = 1;  // of the record's two terminators (0 none)
        int symbols = 2;
    } cases[] = {
        {"as the record", PI / 2, 20, {20, 0}, {0, 20}, 90, 20, false, 0},
        {"arrows 10 off, 0.35 R is 7", PI / 2, 20, {20, 10}, {10, 20}, 90, 20, false, 3},
        {"value 1.0 for 90 degrees", 1.0, 20, {20, 0}, {0, 20}, 90, 20, false, 1},
        {"radius 25 for 10", PI / 2, 10, {10, 0}, {0, 10}, 90, 25, false, 2},
        {"radius 25 for 10 within krw tolerance 3, 50 degrees", 50 * PI / 180, 10, {25, 0}, {16, 19}, 50, 25, true, 0},
        // A V4 angle drawn without arrow heads: its terminators of no kind
        // stand where its arrows would.
        {"terminators of no kind at the arc's ends", PI / 2, 20, {20, 0}, {0, 20}, 90, 20, false, 0, 0},
        {"terminators of no kind 10 off", PI / 2, 20, {20, 10}, {10, 20}, 90, 20, false, 3, 0},
        {"no terminators: nothing to compare", PI / 2, 20, {0, 0}, {0, 0}, 90, 20, false, 0, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        translator_options.krw_option = c.krw_tolerance_3;
        if (c.krw_tolerance_3)
            setenv("QXL_ANGULAR_DIM_TOL", "3", 1);
        else
            unsetenv("QXL_ANGULAR_DIM_TOL");
        const double t = c.line2_angle * PI / 180;
        UF_DRF_object_t a = end_of(nx_line(0, 0, 40, 0), 1), b = end_of(nx_line(0, 0, 40 * cos(t), 40 * sin(t)), 1);
        const double h = (c.line2_angle / 2) * PI / 180;
        const double origin[3] = {c.text_distance * cos(h), c.text_distance * sin(h), 0};
        tag_t dim = NULL_TAG;
        ASSERT_EQ(0, UF_DRF_create_angular_dim(1, &a, &b, nullptr, origin, &dim));
        owned_dim2 d{angle_record(c.value, c.radius, c.a1[0], c.a1[1], c.a2[0], c.a2[1])};
        for (int k = 0; k < d.d->nsymbols; k++)
            d.d->term_symbols[k]->type = c.symbol_type;
        if (c.symbols == 0) {
            for (int k = 0; k < d.d->nsymbols; k++)
                free(d.d->term_symbols[k]);
            d.d->nsymbols = 0;
        }
        const double extents[2] = {0, 0};
        double mismatch = -1;
        EXPECT_EQ(c.expected, check_created_angular_dim(d.d, dim, c.text_distance, extents, &mismatch));
        if (c.expected != 1) {
            EXPECT_NEAR(std::fabs(c.radius - c.text_distance), mismatch, 1e-9);
        }
    }
}

// The creator tries the pairings until one passes; a record value NX never
// shows leaves no dimension behind (-1); a value of 4.0 asks for the
// major angle; a point datum whose entity is a line becomes a blanked
// line, a circle datum gives up with the two error lines.
TEST_F(AngularDimsTest, PairingsTriedUntilOnePasses)
{
    const double origin0[3] = {14.142135623730951, 14.142135623730951, 0};
    struct Case {
        const char *name;
        double value;
        int status;
        double line2;  // radians from the x axis
        double shown;  // degrees, when made
    } cases[] = {
        {"90 degrees", PI / 2, 0, PI / 2, 90},
        {"value NX never shows", 1.0, -1, PI / 2, 0},
        {"4.0 the major angle", 4.0, 0, 2 * PI - 4.0, 4.0 * 180 / PI},
        // Older dimensions carry degrees: 70 is the minor angle of 70.
        {"70 degrees the minor angle", 70, 0, 70 * PI / 180, 70},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UF_DRF_object_t objects[2] = {end_of(nx_line(0, 0, 40, 0), 1),
                                      end_of(nx_line(0, 0, 40 * cos(c.line2), 40 * sin(c.line2)), 1)};
        owned_dim2 d{angle_record(c.value, 20, 20, 0, 20 * cos(c.line2), 20 * sin(c.line2))};
        const int before = count_dimensions();
        double origin[3] = {origin0[0], origin0[1], 0};
        const int ids[2] = {-1, -1};
        tag_t dim = 99;
        EXPECT_EQ(c.status,
                  create_assoc_angular_dim_ug(store_.gco_data, d.d, -1, 0, origin, nullptr, ids, objects, &dim));
        EXPECT_EQ(c.status == 0 ? before + 1 : before, count_dimensions());
        if (c.status != 0) {
            EXPECT_EQ(NULL_TAG, dim);
            continue;
        }
        UF_DRF_dim_info_t info = {};
        ASSERT_EQ(0, UF_DRF_ask_dim_info(dim, &info));
        EXPECT_NEAR(c.shown, info.value, 1e-9);
    }

    // A point datum whose store entity is a line.
    const double p0[3] = {0, 0, 0}, p1[3] = {0, 40, 0};
    const int line_id = add_line(p0, p1);
    tag_t point = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_point(p1, &point));
    UF_DRF_object_t objects[2] = {end_of(nx_line(0, 0, 40, 0), 1), end_of(point, 1)};
    owned_dim2 d{angle_record(PI / 2, 20, 20, 0, 0, 20)};
    double origin[3] = {origin0[0], origin0[1], 0};
    int ids[2] = {-1, line_id};
    tag_t dim = NULL_TAG;
    ASSERT_EQ(0, create_assoc_angular_dim_ug(store_.gco_data, d.d, -1, 0, origin, nullptr, ids, objects, &dim));
    tag_t made = objects[1].object_tag;
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(made, &type, &subtype));
    EXPECT_EQ(UF_line_type, type);
    UF_OBJ_disp_props_t props = {};
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(made, &props));
    EXPECT_EQ(1, props.blank_status);
    UF_ATTR_value_t value = {};
    EXPECT_EQ(0, UF_ATTR_read_value(made, "QX_BLANKED", UF_ATTR_any, &value));

    // A circle's entity is no line.
    double vertex[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ids[1] = add(CONIC, create_conic(200, vertex, 10.0, 0.0, 2 * PI, orient));
    UF_DRF_object_t again[2] = {end_of(nx_line(0, 0, 40, 0), 1), end_of(point, 1)};
    EXPECT_EQ(-1, create_assoc_angular_dim_ug(store_.gco_data, d.d, -1, 0, origin, nullptr, ids, again, &dim));
    EXPECT_NE(std::string::npos, progress().find("Error attempting to create angular dimension\n")) << progress();
    EXPECT_NE(std::string::npos, progress().find("      datums must be lines or straight solid edges\n"));
}

// A text 30 from the centre of an arc of radius 20 moves to 25 on a record
// with a leader, along the line from the centre; without one it stays.
TEST_F(AngularDimsTest, TextMovedAgainstTheArc)
{
    for (bool leader : {true, false}) {
        owned_dim2 d{angle_record(PI / 2, 20, 20, 0, 0, 20)};
        if (leader)
            add_graphic(d.d, 2, DIM2_LINE, 18, 24, 30, 40);
        double origin[2] = {18, 24}, distance = 0;
        EXPECT_EQ(0, adjust_ang_dim_text_origin(d.d, origin, &distance));
        EXPECT_NEAR(leader ? 25 : 30, distance, 1e-12);
        EXPECT_NEAR(leader ? 15 : 18, origin[0], 1e-12);
        EXPECT_NEAR(leader ? 20 : 24, origin[1], 1e-12);
    }
}

}  // namespace
