// Pcurves and polyline strings into NX splines: knot vectors, trims and the
// curves NX cannot take.
#include <cmath>
#include <vector>

#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "nx_write/core/curve_writers.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "writer_fixture.h"

namespace {
// Builds pcurve and string records by hand, passes them to the knot, trim and NX writing code, and
// compares the results with values worked out here. Poles lie flat as x, y, z, weight, so a pole
// count is the vector's length over four. The knot and trim tests need no NX part. Tests that call
// a writer directly open a part first and then read the object back; the one that writes a whole
// store gives put_UG_gco_block a path instead.
std::vector<double> unit_weight_poles(int n)
{
    std::vector<double> p;
    for (int i = 0; i < n; i++)
        p.insert(p.end(), {(double)i, (double)(i * i % 3), 0.5 * i, 1.0});
    return p;
}

// The knots carry no count of their own: the vector must hold poles + degree - 1 values, one fewer
// at each end than an NX spline has. Six poles of degree 3 need 8 knots.
pcurve *nurbs(int degree, const std::vector<double> &poles, const std::vector<double> &knots, int trim = 0,
              double t0 = 0, double t1 = 0, int rational = 0)
{
    const double origin[3] = {0, 0, 0}, range[2] = {t0, t1};
    return create_pcurve(702, degree, (int)poles.size() / 4, poles.data(), knots.data(), origin, trim, range, 0,
                         rational, 0, 0, 0);
}

void open_part(WriterTest *t, const std::string &file)
{
    (void)t;
    ASSERT_EQ(UF_initialize(), 0);
    tag_t p = NULL_TAG;
    ASSERT_EQ(UF_PART_new(file.c_str(), UF_PART_METRIC, &p), 0);
}
}  // namespace

// The result has npoints + degree + 1 knots, two more than are stored: the first and last are
// repeated and each is mapped by (k - first) / (last - first). In -1, -1, 0, 3, 3 the knot 0
// becomes (0 + 1) / 4 = 0.25.
TEST(SplineKnots, DoubledAtTheEndsAndScaledToOne)
{
    struct {
        char form;
        int degree, npoints;
        std::vector<double> stored;  // form 'n' only
        int status;
        std::vector<double> expect;
    } cases[] = {
        {'s', 3, 5, {}, 0, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}},
        {'n', 1, 3, {2, 3, 4}, 0, {0, 0, 0.5, 1, 1}},
        {'z', 3, 4, {}, 0, {0, 0, 0, 0, 1, 1, 1, 1}},
        {'n', 2, 4, {-1, -1, 0, 3, 3}, 0, {0, 0, 0, 0.25, 1, 1, 1}},
        // Every knot equal: no range to scale to, refused instead of a
        // division by zero.
        {'n', 1, 3, {5, 5, 5}, -1, {}},
        {'n', 2, 3, {7, 7, 7, 7}, -1, {}},
    };
    for (auto &c : cases) {
        pcurve pc = {};
        pc.form = c.form;
        pc.degree = (int16_t)c.degree;
        pc.npoints = (int16_t)c.npoints;
        pc.knots = c.stored.empty() ? nullptr : c.stored.data();
        std::vector<double> k((size_t)(c.npoints + c.degree + 1), -9);
        EXPECT_EQ(make_nx_spline_knots(&pc, k.data()), c.status) << c.form << c.degree;
        if (c.status != 0)
            continue;
        ASSERT_EQ(k.size(), c.expect.size());
        for (size_t i = 0; i < k.size(); i++)
            EXPECT_DOUBLE_EQ(k[i], c.expect[i]) << c.form << c.degree << " knot " << i;
    }
}

TEST(PcurveTrim, CutsToTheExtentsKeepingTheShape)
{
    std::vector<double> poles = unit_weight_poles(6), knots = {0, 0, 0, 1, 2, 3, 3, 3};
    pcurve *whole = nurbs(3, poles, knots);
    struct {
        double t0, t1;
        // A cubic needs 4 poles for one span and one more for each further span. The trim 0.5 to
        // 2.5 touches three spans, so 6 will do; 1.2 to 1.8 lies inside one, so 4 must.
        int npoints_at_most;
    } cases[] = {{0.5, 2.5, 6}, {0, 1.5, 5}, {1, 3, 5}, {1.2, 1.8, 4}};
    for (auto &c : cases) {
        pcurve *pc = nurbs(3, poles, knots, 1, c.t0, c.t1);
        ASSERT_NE(pc, nullptr);
        ASSERT_EQ(trim_pcurve(&pc), 0) << c.t0 << " " << c.t1;
        EXPECT_EQ(pc->trim, 0);
        EXPECT_EQ(pc->trim_start, 0.0);
        EXPECT_NEAR(pc->trim_end, c.t1 - c.t0, 1e-12);
        EXPECT_LE(pc->npoints, c.npoints_at_most);
        for (double f : {0.0, 0.3, 0.5, 0.9, 1.0}) {
            double before[3], after[3];
            // The cut curve's parameter starts again at 0, so one point lies at t on the whole
            // curve and at t - t0 on the cut one. Halfway through 1.2 to 1.8 these are 1.5 and
            // 0.3.
            double t = c.t0 + f * (c.t1 - c.t0), u = f * (c.t1 - c.t0);
            ASSERT_EQ(eval_pcurve_at_params(whole, 1, &t, 0, before), 0);
            ASSERT_EQ(eval_pcurve_at_params(pc, 1, &u, 0, after), 0);
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(after[k], before[k], 1e-12) << c.t0 << " " << c.t1 << " at " << f;
        }
        free_pcurve(&pc);
    }
    free_pcurve(&whole);
}

TEST_F(WriterTest, PcurveTrimOfTheWholeRangeCutsNothing)
{
    std::vector<double> poles = unit_weight_poles(5), knots = {0, 0, 1, 1.5, 2, 2};
    pcurve *pc = nurbs(2, poles, knots, 1, 0.0, 2.0);
    ASSERT_EQ(trim_pcurve(&pc), 0);
    EXPECT_EQ(pc->trim, 0);
    EXPECT_EQ(pc->npoints, 5);
    // A trim outside the curve is refused and the curve left as it was.
    pc->trim = 1;
    pc->trim_start = 1.0;
    pc->trim_end = 9.0;
    EXPECT_EQ(trim_pcurve(&pc), -1);
    EXPECT_EQ(pc->trim, 1);
    EXPECT_EQ(pc->npoints, 5);
    EXPECT_NE(progress().find("Error in curve definition - trim value outside curve range\n"), std::string::npos);
    free_pcurve(&pc);
}

TEST_F(WriterTest, TrimmedRationalSplineKeepsItsPointsInNx)
{
    // A quarter circle as a rational quadratic, trimmed to its middle.
    const double w = std::sqrt(0.5);
    // The middle pole is the corner (1, 1) with weight cos 45 degrees, which makes the quadratic
    // an exact arc of radius 1. The coordinates are stored without the weight multiplied in.
    std::vector<double> poles = {1, 0, 0, 1, 1, 1, 0, w, 0, 1, 0, 1};
    std::vector<double> knots = {0, 0, 1, 1};
    pcurve *pc = nurbs(2, poles, knots, 1, 0.25, 0.75, 1);
    // An untrimmed twin supplies the reference points, so they do not depend on what the writer
    // does to pc.
    pcurve *whole = nurbs(2, poles, knots, 0, 0, 0, 1);
    open_part(this, part());
    tag_t tag = NULL_TAG;
    ASSERT_EQ(wr_spline_ug(pc, &tag), 0);
    UF_CURVE_spline_t s = {};
    ASSERT_EQ(UF_CURVE_ask_spline_data(tag, &s), 0);
    EXPECT_EQ(s.knots[0], 0.0);
    EXPECT_EQ(s.knots[s.num_poles + s.order - 1], 1.0);
    EXPECT_TRUE(s.is_rational);
    // The NX spline's ends are the trimmed curve's ends, on the circle.
    double t[2] = {0.25, 0.75}, ends[6];
    ASSERT_EQ(eval_pcurve_at_params(whole, 2, t, 0, ends), 0);
    for (int e = 0; e < 2; e++) {
        const double *p = s.poles[e == 0 ? 0 : s.num_poles - 1];
        // NX poles hold the coordinates multiplied by the weight, so they are divided by p[3]
        // before being compared with points.
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(p[k] / p[3], ends[3 * e + k], 1e-12);
        EXPECT_NEAR(std::hypot(ends[3 * e], ends[3 * e + 1]), 1.0, 1e-12);
    }
    UF_free(s.knots);
    UF_free(s.poles);
    free_pcurve(&pc);
    free_pcurve(&whole);
}

TEST_F(WriterTest, SplineWithoutKnotRangeFailsForThatEntityOnly)
{
    std::vector<double> poles = unit_weight_poles(3), flat = {4, 4, 4};
    add(PCURVE, nurbs(1, poles, flat));
    std::vector<double> good = {0, 1, 2};
    add(PCURVE, nurbs(1, poles, good));
    // The return value is only required not to be -99. The failure of one entity is read from the
    // log, its tg_id of -1 and write_status.
    EXPECT_NE(put_UG_gco_block(part().c_str(), &store_), -99);
    std::string log = progress();
    EXPECT_NE(log.find("knot range of zero length"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR : Error in NX write on gco id 0   type curve\n"), std::string::npos);
    EXPECT_EQ(store_.gco_data[0].tg_id, -1);
    EXPECT_GT(store_.gco_data[1].tg_id, 0);
    EXPECT_EQ(translator_options.write_status, 1);
}

TEST_F(WriterTest, StringSectionsBecomeLinesAndPolylineSplines)
{
    const double pts[] = {0, 0, 0, 1, 0, 0,                    // line
                          1, 0, 0, 2, 1, 0, 3, 0, 0, 4, 1, 0,  // polyline
                          4, 1, 0, 5, 1, 0};                   // line
    // Offsets count doubles, three to a point: the polyline starts after two points, at 6, and the
    // last line after six points, at 18.
    string *rd = create_string(301, 2, pts, 301, 4, pts + 6, 301, 2, pts + 18, 304);
    ASSERT_NE(rd, nullptr);
    open_part(this, part());
    tag_t tag = NULL_TAG;
    ASSERT_EQ(wr_string_ug(rd, &tag), 0);
    int type = 0, sub = 0;
    UF_OBJ_ask_type_and_subtype(tag, &type, &sub);
    EXPECT_EQ(type, UF_line_type);  // the last section's object
    tag_t spline = NULL_TAG;
    // The tag returned is the last section's line, so the spline has to be looked up by type.
    ASSERT_EQ(UF_MODL_ask_object(UF_spline_type, UF_spline_subtype, &spline), 0);
    UF_CURVE_spline_t s = {};
    ASSERT_EQ(UF_CURVE_ask_spline_data(spline, &s), 0);
    EXPECT_EQ(s.order, 2);
    ASSERT_EQ(s.num_poles, 4);
    const double expect_knots[] = {0, 0, 1.0 / 3, 2.0 / 3, 1, 1};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(s.knots[i], expect_knots[i], 1e-15);
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(s.poles[i][k], pts[6 + 3 * i + k]);
    UF_free(s.knots);
    UF_free(s.poles);
    free_string(&rd);
}
