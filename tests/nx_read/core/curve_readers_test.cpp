// Curve readers: unit conversion, arcs and conics with their frames,
// splines rational or not and trimmed, refused spline data, and the
// messages of failing NX calls.
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/reader_state.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdio>
#include <list>

namespace {

// 30 degrees about z, rows X Y Z.
const std::vector<double> cr_turned = {0.8660254037844387, 0.5, 0, -0.5, 0.8660254037844387, 0, 0, 0, 1};

class NxCurveReaders : public NxReadTest {
protected:
    void TearDown() override
    {
        for (gco_data &e : entries_)
            free_record(e);
        component_units_factor = 0.0;
        NxReadTest::TearDown();
    }
    // The first object of a kind in a part of one row.
    tag_t only(const nxb_object &row)
    {
        nx_test_reset();
        std::string file = "curve" + std::to_string(++parts_) + ".prt";
        make_part(file, 1, {row});
        open_part(file);
        tag_t t = NULL_TAG;
        UF_MODL_ask_object(row.type, row.type == 6 ? row.subtype : 0, &t);
        return t;
    }
    gco_data *entry()
    {
        entries_.push_back(gco_data{-1, -1, nullptr, nullptr, nullptr, nullptr});
        return &entries_.back();
    }
    static void free_record(gco_data &e)
    {
        if (!e.entity)
            return;
        // Each test knows its kind by the record's first word.
        int kind = *static_cast<int32_t *>(e.entity);
        if (kind == POINT)
            free_point(reinterpret_cast<point **>(&e.entity));
        else if (kind == STRING)
            free_string(reinterpret_cast<string **>(&e.entity));
        else if (kind == CONIC)
            free_conic(reinterpret_cast<conic **>(&e.entity));
        else if (kind == PCURVE)
            free_pcurve(reinterpret_cast<pcurve **>(&e.entity));
    }
    std::list<gco_data> entries_;
    int parts_ = 0;
};

TEST_F(NxCurveReaders, LengthsFollowTheUnitsOfComponentAndOutput)
{
    struct unit_case {
        double component, output, expected_x;
    } cases[] = {{1.0, 25.4, 1.0}, {25.4, 1.0, 645.16}, {0.0, 25.4, 25.4}, {1.0, 1.0, 25.4}, {25.4, 25.4, 25.4}};
    tag_t t = only(nxr_point(25.4, 0, 0));
    for (const unit_case &c : cases) {
        component_units_factor = c.component;
        translator_options.units_factor = c.output;
        gco_data *e = entry();
        ASSERT_EQ(0, RD_point_UG(t, e));
        EXPECT_DOUBLE_EQ(c.expected_x, static_cast<point *>(e->entity)->x) << c.component << " " << c.output;
    }
    EXPECT_EQ(1.0 / 25.4,
              (component_units_factor = 1.0, translator_options.units_factor = 25.4, unit_conversion_factor()));
}

TEST_F(NxCurveReaders, ArcsAndConicsKeepTheirFrameAndScaleTheirLengths)
{
    component_units_factor = 1.0;
    translator_options.units_factor = 25.4;
    const double f = 1.0 / 25.4;
    nxb_object arc;
    arc.type = 5, arc.values = {0.25, 4.0, 22, 13, 1, 5}, arc.matrix = cr_turned;
    gco_data *e = entry();
    ASSERT_EQ(0, RD_arc_UG(only(arc), e));
    const conic *c = static_cast<const conic *>(e->entity);
    EXPECT_EQ('a', c->type);
    EXPECT_EQ(0.25, c->start_angle);
    EXPECT_EQ(4.0, c->end_angle);
    EXPECT_EQ(5 * f, c->hmajor);
    EXPECT_EQ(0.0, c->hminor);
    EXPECT_NEAR(22 * f, c->vertex.x, 1e-12);  // inches
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(cr_turned[3 * i + j], c->orient[j][i]) << i << j;

    struct conic_case {
        int subtype;
        char type;
        std::vector<double> values;  // rotation, start, end, centre, k1, k2
        double start, end, hminor;
    } conics[] = {
        {2, 'e', {0.5, 0, 3, 1, 2, 3, 5, 4}, 0, 3, 4 * f},
        {3, 'p', {0.25, -2, 3, 1, 2, 3, 0.5, 0}, -2 * f, 3 * f, 0},
        {4, 'h', {0.75, -1, 1, 1, 2, 3, 3, 5.196152422706632}, -1, 1, 5.196152422706632 * f},
    };
    for (const conic_case &k : conics) {
        SCOPED_TRACE(k.type);
        nxb_object row;
        row.type = 6, row.subtype = k.subtype, row.values = k.values, row.matrix = cr_turned;
        e = entry();
        ASSERT_EQ(0, RD_conic_UG(only(row), e));
        c = static_cast<const conic *>(e->entity);
        EXPECT_EQ(k.type, c->type);
        EXPECT_EQ(k.values[0], c->theta);
        EXPECT_EQ(k.start, c->start_angle);
        EXPECT_EQ(k.end, c->end_angle);
        EXPECT_EQ(k.values[6] * f, c->hmajor);
        EXPECT_EQ(k.hminor, c->hminor);
        EXPECT_EQ(3 * f, c->vertex.z);
        EXPECT_EQ(cr_turned[1], c->orient[1][0]);  // NX value 3 i + j at orient[j][i]
        EXPECT_EQ(cr_turned[3], c->orient[0][1]);
    }
    UF_CURVE_conic_t data = {5, NULL_TAG, 0, 0, 1, {0, 0, 0}, 1, 1};
    conic *none = nullptr;
    EXPECT_EQ(-1, create_ug_conic(&data, 5, cr_turned.data(), &none));
    EXPECT_EQ(nullptr, none);
}

TEST_F(NxCurveReaders, SplinesRationalOrNotTrimmedOrNot)
{
    struct spline_case {
        const char *what;
        std::vector<double> knots, poles;
        int rational;
        double first_weight;
        double range_end;
    } cases[] = {
        {"weights all 1", {0, 0, 0, 0.5, 1, 1, 1}, {0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1}, 0, 1, 1},
        {"weights all 2", {0, 0, 0, 0.5, 1, 1, 1}, {0, 0, 0, 2, 2, 4, 0, 2, 4, 0, 0, 2, 6, 2, 0, 2}, 0, 1, 1},
        {"one weight 2", {0, 0, 0, 0.5, 1, 1, 1}, {0, 0, 0, 1, 2, 4, 0, 2, 2, 0, 0, 1, 3, 1, 0, 1}, 1, 1, 1},
    };
    for (const spline_case &c : cases) {
        SCOPED_TRACE(c.what);
        nxb_object row;
        row.type = 9, row.order = 3, row.knots = c.knots, row.poles = c.poles;
        gco_data *e = entry();
        ASSERT_EQ(0, RD_spline_UG(only(row), e));
        const pcurve *p = static_cast<const pcurve *>(e->entity);
        EXPECT_EQ(c.rational, p->rational > 0);
        EXPECT_EQ(2, p->degree);
        EXPECT_EQ(4, p->npoints);
        EXPECT_EQ(0, p->trim);
        // The origin is the first pole as stored; the first point then 0
        // when its weight is 1.
        EXPECT_EQ(c.poles[0], p->origin[0]);
        EXPECT_EQ(0.0, p->points[0]);
        EXPECT_EQ(1.0, p->points[3]);
        EXPECT_EQ(c.poles[4] / c.poles[7] - c.poles[0], p->points[4]);
        EXPECT_EQ(c.poles[7] / c.poles[3], p->points[7]);
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(c.knots[i + 1], p->knots[i]);
    }
    // A range inside the knots is cut to it.
    const double knots[] = {0, 0, 0, 0.5, 1, 1, 1};
    const double poles[] = {0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1};
    pcurve *p = nullptr;
    ASSERT_EQ(0, normalise_rational_poles(4, 3, 0.25, 0.75, knots, poles, &p));
    EXPECT_EQ(0, p->trim);
    EXPECT_NEAR(0.5, p->trim_end - p->trim_start, 1e-12);
    free_pcurve(&p);
}

TEST_F(NxCurveReaders, DataThatMakesNoCurveIsRefusedAndNxFailuresAreReported)
{
    const double knots[] = {0, 0, 0, 0.5, 1, 1, 1};
    const double flat[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const double zero_first[] = {0, 0, 0, 0, 1, 2, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1};
    const double good[] = {0, 0, 0, 1, 1, 2, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1};
    pcurve *p = nullptr;
    EXPECT_EQ(-4, normalise_rational_poles(4, 3, 0, 1, knots, zero_first, &p));
    EXPECT_EQ(-4, normalise_rational_poles(3, 3, 0, 0, knots, flat, &p));
    const double no_range[] = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(-4, normalise_rational_poles(4, 3, 1, 1, no_range, good, &p));
    EXPECT_EQ(-4, normalise_rational_poles(2, 3, 0, 1, knots, good, &p));
    // A domain shorter than the knot tolerance has no span to evaluate in.
    const double short_domain[] = {0, 0.5, 0.5, 0.5 + 1e-9, 0.5 + 1e-9, 1, 1};
    EXPECT_EQ(-4, normalise_rational_poles(4, 3, 0.5, 0.5 + 1e-9, short_domain, good, &p));
    EXPECT_EQ(nullptr, p);

    struct failing_call {
        int type;
        const char *call;
        int (*reader)(tag_t, gco_data *);
        const char *message;
    } calls[] = {
        {3, "UF_CURVE_ask_line_data", RD_line_UG, "Error 1002 asking line data - Invalid object tag \n"},
        {5, "UF_CURVE_ask_arc_data", RD_arc_UG, "Error 1002 asking arc data - "},
        {5, "UF_CSYS_ask_matrix_values", RD_arc_UG, "Error 1002 asking matrix data - "},
        {6, "UF_CURVE_ask_conic_data", RD_conic_UG, "Error 1002 asking conic data - "},
        {6, "UF_CSYS_ask_matrix_of_object", RD_conic_UG, "Error 1002 asking matrix of object - "},
        {6, "UF_CSYS_ask_matrix_values", RD_conic_UG, "Error 1002 asking matrix values - "},
        {9, "UF_CURVE_ask_spline_data", RD_spline_UG, "Error (1002) reading spline data for ent id "},
        {2, "UF_CURVE_ask_point_data", RD_point_UG, nullptr},
    };
    for (const failing_call &c : calls) {
        SCOPED_TRACE(c.call);
        nxb_object row;
        row.type = c.type;
        row.values = c.type == 3   ? std::vector<double>{0, 0, 0, 1, 1, 1}
                     : c.type == 5 ? std::vector<double>{0, 1, 0, 0, 0, 2}
                     : c.type == 6 ? std::vector<double>{0, 0, 1, 0, 0, 0, 2, 1}
                                   : std::vector<double>{1, 2, 3};
        row.subtype = c.type == 6 ? 2 : 0;
        if (c.type == 9) {
            row.order = 3;
            row.knots.assign(knots, knots + 7);
            row.poles.assign(good, good + 16);
        }
        tag_t t = only(row);
        translator_options.read_status = 0;
        nx_test_fail_next(c.call, NX_ERR_BAD_TAG);
        gco_data *e = entry();
        EXPECT_EQ(-1, c.reader(t, e));
        EXPECT_EQ(nullptr, e->entity);
        if (c.message) {
            EXPECT_TRUE(logged(c.message));
        }
        // The spline reader leaves the status to the loop's error line.
        EXPECT_EQ(c.type != 9 && c.type != 2 ? 1 : 0, translator_options.read_status);
    }
}

// Weights no model holds are refused where NX hands them over, before the
// reader normalises them: its weights are divided by the first and its
// poles by their weights, after which a weight of 1e300 leaves a quarter
// circle of finite poles that later steps take for another arc. The line
// names the kind, the NX tag, the field and the value; the read counts an
// error and the entry stays empty.
TEST_F(NxCurveReaders, WeightsNoModelHoldsAreRefusedBeforeTheyAreNormalised)
{
    auto spline = [](std::vector<double> knots, std::vector<double> poles) {
        nxb_object o;
        o.type = 9, o.order = 3, o.knots = knots, o.poles = poles;
        return o;
    };
    const std::vector<double> knots = {0, 0, 0, 1, 1, 1};
    const double h = std::sqrt(0.5);
    struct past_case {
        const char *what;
        nxb_object object;
        int (*reader)(tag_t, gco_data *);
        const char *said;  // "" when the object is sound and read
    } cases[] = {
        // A quarter circle (mm) whose middle weight is pulled far off.
        {"a weight of 1e300", spline(knots, {65, 0, 0, 1, 65 * h * 1e300, 5 * h * 1e300, 0, 1e300, 60, 5, 0, 1}),
         RD_spline_UG, "curve value 1e+300 is not finite or lies past any model: NX id %d field weight ratio"},
        {"a weight of 2^64", spline(knots, {65, 0, 0, 1, 65 * 0x1p64, 5 * 0x1p64, 0, 0x1p64, 60, 5, 0, 1}),
         RD_spline_UG, "curve value 1.84467e+19 is not finite or lies past any model: NX id %d field weight ratio"},
        {"a weight of 1e-16", spline(knots, {65, 0, 0, 1, 65e-16, 5e-16, 0, 1e-16, 60, 5, 0, 1}), RD_spline_UG,
         "curve value 1e+16 is not finite or lies past any model: NX id %d field weight ratio"},
        // Every weight alike is no rational curve at all, whatever their size;
        // weights 1e14 apart (the bound is 1e15) still make one.
        {"weights all 1e16", spline(knots, {65e16, 0, 0, 1e16, 70e16, 5e16, 0, 1e16, 60e16, 5e16, 0, 1e16}),
         RD_spline_UG, ""},
        {"weights 1e14 apart", spline(knots, {65, 0, 0, 1, 70e14, 5e14, 0, 1e14, 60, 5, 0, 1}), RD_spline_UG, ""},
    };
    for (const past_case &c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t t = only(c.object);
        ASSERT_NE(NULL_TAG, t);
        translator_options.read_status = 0;
        const std::string before = progress();
        gco_data *e = entry();
        const int read = c.reader(t, e);
        const std::string said = progress().substr(before.size());
        if (!*c.said) {
            EXPECT_EQ(0, read) << said;
            EXPECT_NE(nullptr, e->entity);
            EXPECT_EQ(0, translator_options.read_status);
            continue;
        }
        char line[200];
        std::snprintf(line, sizeof line, c.said, (int)t);
        EXPECT_EQ(-1, read);
        EXPECT_EQ(nullptr, e->entity);
        EXPECT_EQ(1, translator_options.read_status);
        EXPECT_EQ("Error - " + std::string(line) + ", not read\n", said);
    }
    translator_options.read_status = 0;
}

// A hyperbola's parameter is an angle below 90 degrees: its ends lie (k1,
// k2 tan t) / cos t from the centre, 28 mm at t = 1.5 and 7.06e15 mm (k1 = k2
// = 1 mm: 2 / 2.83e-16) at the last double below 90 degrees.
TEST_F(NxCurveReaders, AHyperbolaGoneOnPastAnyModelIsRefused)
{
    for (double t : {1.5, 1.5707963267948963}) {
        SCOPED_TRACE(t);
        nxb_object o;
        o.type = 6, o.subtype = 4, o.values = {0, -t, t, 0, 0, 0, 1, 1}, o.matrix = cr_turned;
        const tag_t tag = only(o);
        translator_options.read_status = 0;
        gco_data *e = entry();
        const int read = RD_conic_UG(tag, e);
        const bool far = t > 1.5;
        const std::string tail = "NX id " + std::to_string((int)tag) + " field reach, not read";
        EXPECT_EQ(far ? -1 : 0, read);
        EXPECT_EQ(far ? 1 : 0, translator_options.read_status);
        EXPECT_EQ(far, logged("Error - conic value 7.06023e+15 ") && logged(tail)) << progress();
    }
    translator_options.read_status = 0;
}

}  // namespace
