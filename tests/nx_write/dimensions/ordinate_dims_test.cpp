// Ordinate dimensions of the run share their origin and margin when they
// stand on the same origin object, view, end, position and direction; the
// position comes from the first graphic's direction and the first value;
// an origin whose margin NX refused is not kept for later ordinates.
// Lengths are millimetres in the model display.
#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "nx_write/dimensions/ordinate_dims.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class OrdinateDimsTest : public DimWriterTest {
protected:
    tag_t corner = NULL_TAG, hole = NULL_TAG, slot = NULL_TAG;

    void SetUp() override
    {
        DimWriterTest::SetUp();
        reset_ordinate_origins_ug();
        corner = point(10, 5);
        hole = point(40, 25);
        slot = point(70, 45);
    }
    void TearDown() override
    {
        for (const char *v : {"QXL_CREATE_NEW_ORD", "QXL_ORD_OFFSET_FAC"})
            unsetenv(v);
        reset_ordinate_origins_ug();
        DimWriterTest::TearDown();
    }
    static tag_t point(double x, double y)
    {
        const double p[3] = {x, y, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_point(p, &t));
        return t;
    }
    // An ordinate record: sub_type 0 horizontal, 1 vertical; its first
    // graphic from (x0, y0) to (x1, y1), a leader of the length given (0
    // for none) and three datums.
    static dimension2 *ordinate(int sub_type, double value, double x0, double y0, double x1, double y1,
                                double leader = 0)
    {
        dimension2 *d = valued_dimension2(value);
        d->dim_type = 8;
        d->sub_type = sub_type;
        add_graphic(d, 1, DIM2_LINE, x0, y0, x1, y1);
        if (leader > 0)
            add_graphic(d, 2, DIM2_LINE, x0, y0, x0 + (sub_type ? leader : 0), y0 + (sub_type ? 0 : leader));
        d->ndatum = 3;
        d->datum = (dim2_datum **)calloc(3, sizeof(dim2_datum *));
        for (int i = 0; i < 3; i++) {
            d->datum[i] = (dim2_datum *)malloc(sizeof(dim2_datum));
            *d->datum[i] = {i, 0, 2, 1};
        }
        return d;
    }
    // The dimension of `measured` on the origin at `origin_point`: 0 and the
    // tag, or -1.
    int make(const dimension2 *d, tag_t origin_point, tag_t measured, tag_t *dim)
    {
        UF_DRF_object_t objects[3];
        for (UF_DRF_object_t &o : objects) {
            UF_DRF_init_object_structure(&o);
            o.object_assoc_type = UF_DRF_end_point;
        }
        objects[0].object_tag = origin_point;
        objects[1].object_tag = measured;
        const double text[3] = {80, 60, 0};
        return create_ordinate_dimension2_ug(d, text, nullptr, objects, dim);
    }
    static UF_DRF_dim_info_t info(tag_t t)
    {
        UF_DRF_dim_info_t i = {};
        EXPECT_EQ(0, UF_DRF_ask_dim_info(t, &i));
        return i;
    }
};

// Two horizontal ordinates drawn upwards with values of 0 or less on one
// origin share "ORD_1" and its margin; with QXL_CREATE_NEW_ORD each gets
// its own, "ORD_1" and "ORD_2". Horizontal and vertical never share.
TEST_F(OrdinateDimsTest, OrdinatesShareTheirOrigin)
{
    struct Case {
        const char *name;
        bool create_new;
        int second_sub_type;
        bool shared;
        const char *second_name;
    } cases[] = {
        {"two horizontal", false, 0, true, "ORD_1"},
        {"QXL_CREATE_NEW_ORD", true, 0, false, "ORD_2"},
        {"horizontal then vertical", false, 1, false, "ORD_2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_ordinate_origins_ug();
        if (c.create_new)
            setenv("QXL_CREATE_NEW_ORD", "1", 1);
        else
            unsetenv("QXL_CREATE_NEW_ORD");
        owned_dim2 first{ordinate(0, -30, 40, 25, 40, 35, 10)}, second{ordinate(c.second_sub_type, 0, 70, 45, 70, 55)};
        tag_t a = NULL_TAG, b = NULL_TAG;
        ASSERT_EQ(0, make(first.d, corner, hole, &a));
        ASSERT_EQ(0, make(second.d, corner, slot, &b));
        UF_DRF_dim_info_t ia = info(a), ib = info(b);
        EXPECT_EQ(c.shared, ia.ord_origin == ib.ord_origin);
        EXPECT_EQ(c.shared, ia.ord_margin == ib.ord_margin);
        EXPECT_NE(NULL_TAG, ia.ord_margin);
        EXPECT_NE(NULL_TAG, ib.ord_margin);
        EXPECT_STREQ("ORD_1", info(ia.ord_origin).value_text);
        EXPECT_STREQ(c.second_name, info(ib.ord_origin).value_text);
        // Measured from the corner (10, 5) along x or y.
        EXPECT_NEAR(30, ia.value, 1e-9);
        EXPECT_NEAR(c.second_sub_type ? 40 : 60, ib.value, 1e-9);
    }
}

// The position handed with the origin: 1 by default, 4 for a horizontal
// first graphic drawn downwards, 2 for a vertical one drawn leftwards, 5
// for a value above 0 whatever the direction.
TEST_F(OrdinateDimsTest, PositionFromFirstGraphicAndValue)
{
    struct Case {
        const char *name;
        int sub_type;
        double value, x0, y0, x1, y1;
        int quadrant;
    } cases[] = {
        {"horizontal upwards", 0, -30, 40, 25, 40, 35, 1},
        {"horizontal downwards", 0, -30, 40, 35, 40, 25, 4},
        {"vertical leftwards", 1, -20, 50, 25, 40, 25, 2},
        {"value above 0", 0, 30, 40, 35, 40, 25, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_ordinate_origins_ug();
        owned_dim2 d{ordinate(c.sub_type, c.value, c.x0, c.y0, c.x1, c.y1, 10)};
        tag_t dim = NULL_TAG;
        ASSERT_EQ(0, make(d.d, corner, hole, &dim));
        EXPECT_EQ(c.quadrant, info(info(dim).ord_origin).ord_quadrant);
    }
}

// Records that make nothing: two datums (with the error and its
// continuation), an origin sub_type, no graphics; an origin or a dimension
// NX refuses; a refused margin drops its origin, so that the next ordinate
// on the same object gets an origin and margin of its own.
TEST_F(OrdinateDimsTest, RefusalsMakeNothing)
{
    owned_dim2 two{ordinate(0, -30, 40, 25, 40, 35)};
    free(two.d->datum[2]);
    two.d->ndatum = 2;
    tag_t dim = 99;
    EXPECT_EQ(-1, make(two.d, corner, hole, &dim));
    EXPECT_EQ(NULL_TAG, dim);
    EXPECT_NE(std::string::npos,
              progress().find("Error - Cannot create associative UG dimension - type 8 - DIM2_ORDINATE \n"))
        << progress();
    owned_dim2 origin{ordinate(2, -30, 40, 25, 40, 35)};
    EXPECT_EQ(-1, make(origin.d, corner, hole, &dim));
    owned_dim2 bare{ordinate(0, -30, 40, 25, 40, 35)};
    bare.d->ngraphics = 0;
    EXPECT_EQ(-1, make(bare.d, corner, hole, &dim));
    bare.d->ngraphics = 1;

    owned_dim2 d{ordinate(0, -30, 40, 25, 40, 35, 10)};
    nx_test_fail_next("UF_DRF_create_ordorigin", NX_ERR_BAD_ARGUMENT);
    EXPECT_EQ(-1, make(d.d, corner, hole, &dim));
    EXPECT_NE(std::string::npos, progress().find("calling UF_DRF_create_ordorigin")) << progress();
    nx_test_fail_next("UF_DRF_create_ordmargin", NX_ERR_BAD_ARGUMENT);
    EXPECT_EQ(-1, make(d.d, corner, hole, &dim));
    EXPECT_EQ(NULL_TAG, dim);
    ASSERT_EQ(0, make(d.d, corner, hole, &dim));
    EXPECT_NE(NULL_TAG, info(dim).ord_margin);
    EXPECT_NEAR(30, info(dim).value, 1e-9);
    nx_test_fail_next("UF_DRF_create_orddimension", NX_ERR_BAD_ARGUMENT);
    EXPECT_EQ(-1, make(d.d, corner, slot, &dim));
    EXPECT_EQ(NULL_TAG, dim);
    EXPECT_NE(std::string::npos, progress().find("calling UF_DRF_create_orddimension")) << progress();
}

// The margin lies through the first graphic's start, moved across by the
// leaders' length over the offset factor, against the direction for a
// graphic drawn downwards: the extension line from the measured point
// (40, 25) ends on it. No leader, no offset.
TEST_F(OrdinateDimsTest, MarginOffsetByLeadersAndFactor)
{
    struct Case {
        const char *name;
        const char *factor;  // QXL_ORD_OFFSET_FAC, or none
        double leader;
        double margin_y;
    } cases[] = {
        {"downwards, leader 8", nullptr, 8, 27},
        {"downwards, leader 8, factor 2", "2", 8, 31},
        {"factor 0 keeps 1", "0", 8, 27},
        {"no leader", nullptr, 0, 35},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_ordinate_origins_ug();
        if (c.factor)
            setenv("QXL_ORD_OFFSET_FAC", c.factor, 1);
        else
            unsetenv("QXL_ORD_OFFSET_FAC");
        owned_dim2 d{ordinate(0, -30, 40, 35, 40, 25, c.leader)};
        tag_t dim = NULL_TAG;
        ASSERT_EQ(0, make(d.d, corner, hole, &dim));
        const int lines[4] = {1, 0, 0, 0};
        tag_t ann = dim;
        int cycle = 0, data[10] = {0}, type = 0, form = 0, segments = 0;
        double at[2] = {0, 0}, radius_angle = 0;
        ASSERT_EQ(0, UF_DRF_ask_ann_data(&ann, lines, &cycle, data, &type, &form, &segments, at, &radius_angle));
        ASSERT_NE(0, cycle);
        int segment = 1;
        double ends[4] = {0, 0, 0, 0};
        ASSERT_EQ(0, UF_DRF_ask_ann_line_seg_ends(&segment, data, ends));
        EXPECT_NEAR(40, ends[0], 1e-9);
        EXPECT_NEAR(25, ends[1], 1e-9);
        EXPECT_NEAR(c.margin_y, ends[3], 1e-9);
    }
}

}  // namespace
