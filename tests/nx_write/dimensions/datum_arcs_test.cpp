// The arc object of a radius dimension: an arc datum serves as it is, a
// circular pcurve becomes a blanked, named arc whose tag the curve's entry
// keeps in tg_id (its he_id stays the one datums name), and a curve that
// is no arc gives the dimension nothing. Lengths are millimetres, angles
// radians.
#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "nx_write/dimensions/datum_arcs.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <string>

namespace {

class DatumArcsTest : public DimWriterTest {
protected:
    // A half circle of radius r about (cx, cy) as a rational pcurve entry.
    int circular_pcurve(double cx, double cy, double r)
    {
        double vertex[3] = {cx, cy, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        conic *c = create_conic(200, vertex, r, 0.0, M_PI, orient);
        pcurve *pc = nullptr;
        EXPECT_EQ(0, convert_arc_to_pcurve(c, 0.001, &pc));
        free_conic(&c);
        int id = add(PCURVE, pc);
        store_.gco_data[id].he_id = 500 + id;
        return id;
    }
};

TEST_F(DatumArcsTest, RadiusObjectByCurveKind)
{
    UF_CURVE_line_t l = {{0, 0, 0}, {10, 0, 0}};
    tag_t written = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &written));
    pcurve *straight = nullptr;
    ASSERT_EQ(0, create_line_pcurve(0, 0, 0, 10, 0, 0, &straight));
    double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    struct Case {
        const char *name;
        int datum;
        int expected;
        bool arc_made;
        double cx, cy, r;  // the arc made, mm
    } cases[] = {
        {"arc", add_arc(0, 0, 5, 0, M_PI), 0, false, 0, 0, 0},
        {"circular pcurve, radius 5", circular_pcurve(20, 10, 5), 0, true, 20, 10, 5},
        {"circular pcurve, radius 0.2", circular_pcurve(-3, 4, 0.2), 0, true, -3, 4, 0.2},
        {"circular pcurve, radius 4000", circular_pcurve(0, 0, 4000), 0, true, 0, 0, 4000},
        {"straight pcurve", add(PCURVE, straight), -1, false, 0, 0, 0},
        {"line", add_line(a, b), -1, false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        UF_DRF_object_t object;
        UF_DRF_init_object_structure(&object);
        object.object_tag = written;
        object.object_assoc_type = 1;
        int he_id = store_.gco_data[c.datum].he_id;
        EXPECT_EQ(c.expected, ensure_object_is_arc(store_.gco_data, c.datum, -1, &object)) << c.name;
        EXPECT_EQ(he_id, store_.gco_data[c.datum].he_id) << c.name;
        if (!c.arc_made) {
            EXPECT_EQ(written, object.object_tag) << c.name;
            EXPECT_EQ(1, object.object_assoc_type) << c.name;
            EXPECT_EQ(-1, store_.gco_data[c.datum].tg_id) << c.name;
            continue;
        }
        tag_t arc = object.object_tag;
        ASSERT_NE(written, arc) << c.name;
        EXPECT_EQ(2, object.object_assoc_type) << c.name;
        EXPECT_EQ((int32_t)arc, store_.gco_data[c.datum].tg_id) << c.name;
        int type = 0, subtype = 0;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(arc, &type, &subtype));
        EXPECT_EQ(UF_circle_type, type) << c.name;
        UF_CURVE_arc_t data = {};
        ASSERT_EQ(0, UF_CURVE_ask_arc_data(arc, &data));
        const double tol = 0.001;  // mm, the tolerance the pcurve was made to
        EXPECT_NEAR(c.r, data.radius, tol) << c.name;
        EXPECT_NEAR(c.cx, data.arc_center[0], tol) << c.name;
        EXPECT_NEAR(c.cy, data.arc_center[1], tol) << c.name;
        UF_OBJ_disp_props_t props = {};
        ASSERT_EQ(0, UF_OBJ_ask_display_properties(arc, &props));
        EXPECT_EQ(1, props.blank_status) << c.name;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        ASSERT_EQ(0, UF_OBJ_ask_name(arc, name));
        EXPECT_EQ("ENT" + std::to_string((int)arc), std::string(name)) << c.name;
        UF_ATTR_value_t value = {};
        EXPECT_EQ(0, UF_ATTR_read_value(arc, "QX_BLANKED", UF_ATTR_any, &value)) << c.name;
        // Without a drawing NX stays in the model display.
        int state = 0;
        ASSERT_EQ(0, UF_DRAW_ask_display_state(&state));
        EXPECT_EQ(1, state) << c.name;
    }
    // The datum's own object has taken a name.
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(0, UF_OBJ_ask_name(written, name));
    EXPECT_EQ("ENT" + std::to_string((int)written), std::string(name));
}

}  // namespace
