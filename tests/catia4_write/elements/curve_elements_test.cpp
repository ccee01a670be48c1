// Curve elements: polynomial curve buffers with their display counts,
// boxes and characteristics, the curve element and its 247 geometry in
// both forms and in the exact-solid modes; NURBS elements with poles,
// multiplicities, knots, range and span boxes; and the curve writer's
// choice between the two, with its warnings.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/ibm_float.h"
#include "catia4_write/elements/curve_buffers.h"
#include "catia4_write/elements/curve_elements.h"
#include "catia4_write/entities/curve_writer.h"
#include "gco/records/rec_pcurve.h"
#include "tools/cat_element_lines.h"

#include <cmath>

namespace {
// Segments of power-form coefficients (x, y, z per coefficient).
std::vector<unsigned char> buffer_of(const std::vector<std::vector<double>> &segments, int degree)
{
    std::vector<double> coeffs;
    for (const auto &s : segments)
        coeffs.insert(coeffs.end(), s.begin(), s.end());
    int n = int(segments.size());
    std::vector<unsigned char> b(size_t(cat_crv_buf_size(n, degree)));
    fill_crv_buf(1, n, 0.0, 1.0, n, degree, coeffs.data(), b.data());
    return b;
}

// A pcurve of kind 'n' from poles (x, y, z, w) and stored knots.
pcurve *nurbs(int degree, const std::vector<double> &poles, const std::vector<double> &knots, int rational = 1)
{
    const double origin[3] = {0, 0, 0};
    const double range[2] = {knots.front(), knots.back()};
    return create_pcurve(702, degree, int(poles.size() / 4), poles.data(), knots.data(), origin, 1, range, 0, rational,
                         0, 0, 0);
}
}  // namespace

TEST(CurveBuffers, CharacteristicsDisplayCountsAndBoxes)
{
    cat_write_state *ws = create_cat_write_state();
    ws->units = 1.0;
    // A line segment of length 0.5 then one of 100 (degree 1).
    std::vector<unsigned char> lines = buffer_of({{0, 0, 0, 0.5, 0, 0}, {0.5, 0, 0, 0, 100, 0}}, 1);
    std::vector<unsigned char> chars(5 * 8);
    calc_crv_characteristics(ws, lines.data(), chars.data());
    int16_t v;
    memcpy(&v, &lines[26], 2);
    EXPECT_EQ(111, v);
    memcpy(&v, &lines[32 + 4], 2);
    EXPECT_EQ(2, v);
    memcpy(&v, &lines[32 + 10 * 8 + 4], 2);
    EXPECT_EQ(7, v);
    EXPECT_EQ(9, ws->last_crv_npts);
    double d;
    memcpy(&d, &chars[0], 8);
    EXPECT_DOUBLE_EQ(100.5, d);
    // A line junction gets no angle: its pair stays zero.
    float pair[2];
    memcpy(pair, &chars[3 * 8], 8);
    EXPECT_EQ(0.0f, pair[1]);
    // The closing pair: start to end distance and the turn of the tangents.
    memcpy(pair, &chars[4 * 8], 8);
    EXPECT_FLOAT_EQ(float(std::sqrt(0.5 * 0.5 + 100.0 * 100.0)), pair[0]);
    EXPECT_FLOAT_EQ(float(M_PI / 2), pair[1]);
    // Box of the first segment, widened by 0.02.
    float box[6];
    memcpy(box, &lines[32 + 8 + 24 * 2], 24);
    EXPECT_FLOAT_EQ(-0.02f, box[0]);
    EXPECT_FLOAT_EQ(0.52f, box[1]);

    // Two collinear curved segments (degree 2, along x) meet at no angle;
    // a kink gives the angle between the tangents.
    std::vector<unsigned char> straight = buffer_of({{0, 0, 0, 1, 0, 0, 1, 0, 0}, {2, 0, 0, 2, 0, 0, 1, 0, 0}}, 2);
    calc_crv_characteristics(ws, straight.data(), chars.data());
    memcpy(pair, &chars[3 * 8], 8);
    EXPECT_EQ(0.0f, pair[1]);
    std::vector<unsigned char> kink = buffer_of({{0, 0, 0, 1, 0, 0, 0, 0, 0.01}, {1, 0, 0, 0, 1, 0, 0, 0, 0.01}}, 2);
    calc_crv_characteristics(ws, kink.data(), chars.data());
    memcpy(pair, &chars[3 * 8], 8);
    EXPECT_NEAR(M_PI / 2, pair[1], 1e-6);
    free_cat_write_state(&ws);
}

TEST_F(CatWriteTest, PolynomialCurveElements)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        cwf_model m = model("p.model", mvs);
        m.writes = [mvs](cat_write_state *ws) {
            int model = 1, ier = -1, ids[2] = {-7, -7};
            // One cubic segment: x = t + t^3, y = 2t, z = 1.
            std::vector<unsigned char> b = buffer_of({{0, 0, 1, 1, 2, 0, 0, 0, 0, 1, 0, 0}}, 3);
            int curve_entry = ws->next_index_addr, data = ws->next_data_addr;
            cat_create_poly_curve(ws, &model, b.data(), int(b.size()), ids, &ier);
            EXPECT_EQ(0, ier);
            EXPECT_EQ(data, ids[0]);
            EXPECT_EQ(-7, ids[1]);
            std::string rec = written_record(ws, ids[0]);
            EXPECT_EQ(4, be32(rec, 4));
            std::string e = written_entry(ws, curve_entry);
            EXPECT_EQ(6, be16(e, 0));
            EXPECT_EQ(3, uint8_t(e[4]));
            EXPECT_EQ(0x7A000000 | (curve_entry + 6), be32(e, 40));
            std::string ge = written_entry(ws, curve_entry + 6);
            EXPECT_EQ(7, be16(ge, 0));
            EXPECT_EQ(247, uint8_t(ge[4]));
            EXPECT_EQ(0x7A000000 | curve_entry, be32(ge, 44));
            std::string g = written_record(ws, be32(ge, 20));
            EXPECT_EQ(28, be32(g, 4));
            EXPECT_EQ(0x8001, be16(g, 8));
            EXPECT_EQ(3, be16(g, 10));
            // Sub-record 2: segment count 1, the mark 111, then the segment
            // of order 4 with its coefficients and box.
            EXPECT_EQ(2, be16(g, 48 + 2));
            EXPECT_EQ(1, be16(g, 56));
            EXPECT_EQ(111, be16(g, 58));
            EXPECT_EQ(16, be16(g, 64));
            EXPECT_EQ(4, be16(g, 66));
            EXPECT_EQ(1.0, model_double(g, 72 + 8, mvs));
            EXPECT_EQ(1.0, model_double(g, 72 + 24, mvs));
            EXPECT_EQ(2.0, model_double(g, 72 + 40, mvs));
            EXPECT_EQ(1.0, model_double(g, 72 + 64, mvs));
            float zmin = model_float(g, 72 + 96 + 16, mvs), zmax = model_float(g, 72 + 96 + 20, mvs);
            EXPECT_NEAR(0.98f, zmin, 1e-6);
            EXPECT_NEAR(1.02f, zmax, 1e-6);
            EXPECT_EQ(45, be16(g, 192 + 2));
            EXPECT_EQ(4, be32(g, 192 + 4));
            EXPECT_GT(model_double(g, 200, mvs), 2.0);  // the curve's length

            // The exact-solid modes write two pairs (mode 2) or one (mode 3).
            for (int mode : {2, 3}) {
                ws->opts.solide_mode = mode;
                int before = ws->next_index_addr;
                ids[0] = ids[1] = -7;
                std::vector<unsigned char> c = buffer_of({{0, 0, 0, 1, 1, 1}}, 1);
                cat_create_poly_curve(ws, &model, c.data(), int(c.size()), ids, &ier);
                EXPECT_EQ(0, ier);
                EXPECT_EQ(mode == 2 ? 26 : 13, ws->next_index_addr - before);
                EXPECT_EQ(mode == 3, ids[0] == -7);
                EXPECT_EQ(2, be32(written_record(ws, ids[1]), 4));
            }
            ws->opts.solide_mode = 0;
            // A damaged buffer is refused.
            b[32 + 2] = 9;
            cat_create_poly_curve(ws, &model, b.data(), int(b.size()), ids, &ier);
            EXPECT_EQ(1002, ier);
            // The counter's value 10000 gives a 16-character identifier.
            ws->ident_counters[CAT_ID_CRV] = 10000;
            std::vector<unsigned char> d = buffer_of({{0, 0, 0, 1, 1, 1}}, 1);
            cat_create_poly_curve(ws, &model, d.data(), int(d.size()), ids, &ier);
            EXPECT_EQ(5, be32(written_record(ws, ids[0]), 4));
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        ASSERT_EQ(0, open_model(m.path));
        std::string lines = cat_element_lines();
        EXPECT_NE(std::string::npos, lines.find("raw   3/0  ")) << lines;
    }
}

// Values no model holds never become display counts by an undefined cast:
// a segment's estimate that is no number shows 2 points, one past 16 bits
// the most they hold (32767).
TEST(CurveBuffers, DisplayCountsOfValuesNoModelHoldsStayInTheirField)
{
    cat_write_state *ws = create_cat_write_state();
    ws->units = 1.0;
    const double nan = std::nan(""), inf = HUGE_VAL;
    struct {
        double x;
        int display;
    } cases[] = {{nan, 2}, {inf, 0}, {-inf, 0}, {1e300, 0}, {-1e300, 0}, {1e9, 32767}, {-1e9, 32767}};
    for (auto &c : cases) {
        for (int degree : {1, 3}) {
            std::vector<double> s(size_t(3 * (degree + 1)), 0.0);
            s[3] = c.x;  // the x of the second coefficient
            std::vector<unsigned char> b = buffer_of({s}, degree);
            std::vector<unsigned char> chars(3 * 8);
            calc_crv_characteristics(ws, b.data(), chars.data());
            int16_t v;
            memcpy(&v, &b[32 + 4], 2);
            // 0: a value whose estimate overflows on the way (an infinite
            // length, or one that is no number) shows 2 or the most.
            if (c.display == 0)
                EXPECT_TRUE(v == 2 || v == 32767) << v << " at " << c.x << " degree " << degree;
            else
                EXPECT_EQ(c.display, v) << c.x << " degree " << degree;
        }
    }
    free_cat_write_state(&ws);
}

// A polycurve whose range or any coefficient is not finite or passes 1e15
// model units is refused and writes nothing.
TEST_F(CatWriteTest, PolycurvesOfValuesNoModelHoldsAreRefusedAndWriteNothing)
{
    cwf_model m = model("far.model", 0);
    m.writes = [](cat_write_state *ws) {
        int model = 1;
        const double nan = std::nan(""), inf = HUGE_VAL;
        struct {
            const char *what;
            int at;  // the byte of the double changed
            double value;
        } cases[] = {
            {"range start NaN", 8, nan},
            {"range end infinite", 16, inf},
            {"first x 1e300", 32 + 8, 1e300},
            {"last z -1e300", 32 + 8 + 8 * 11, -1e300},
            {"a middle y NaN", 32 + 8 + 8 * 5, nan},
            {"x just past 1e15", 32 + 8, 1.0000001e15},
        };
        for (auto &c : cases) {
            std::vector<unsigned char> b = buffer_of({{0, 0, 1, 1, 2, 0, 0, 0, 0, 1, 0, 0}}, 3);
            memcpy(&b[size_t(c.at)], &c.value, 8);
            int ier = -1, ids[2] = {-7, -7};
            const int before = ws->next_index_addr, data = ws->next_data_addr;
            cat_create_poly_curve(ws, &model, b.data(), int(b.size()), ids, &ier);
            EXPECT_EQ(1003, ier) << c.what;
            EXPECT_EQ(before, ws->next_index_addr) << c.what;
            EXPECT_EQ(data, ws->next_data_addr) << c.what;
            EXPECT_EQ(-7, ids[0]) << c.what;
        }
        // 1e15 itself is inside.
        std::vector<unsigned char> b = buffer_of({{1e15, 0, 0, 1, 0, 0}}, 1);
        int ier = -1, ids[2] = {-7, -7};
        cat_create_poly_curve(ws, &model, b.data(), int(b.size()), ids, &ier);
        EXPECT_EQ(0, ier);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}

TEST(NurbsKnots, FullVectorsAndGroups)
{
    struct {
        int degree;
        std::vector<double> stored;
        std::vector<int> mult;
        bool clamped;
    } cases[] = {
        {3, {0, 0, 0, 1, 1, 1}, {4, 8}, true},
        {3, {0, 0, 0, 0.5, 1, 1, 1}, {4, 5, 9}, true},
        {3, {0, 0, 0, 0.5e-6, 1, 1, 1}, {5, 9}, true},
        {3, {0, 0, 0.5, 1, 1, 1, 1.5}, {3, 4, 7, 9}, false},
    };
    for (const auto &c : cases) {
        std::vector<double> poles(4 * (c.stored.size() - size_t(c.degree) + 1), 1.0);
        pcurve *pc = nurbs(c.degree, poles, c.stored);
        ASSERT_NE(nullptr, pc);
        int n = pc->npoints + pc->degree + 1;
        std::vector<double> vn(size_t(n), -1);
        std::vector<int> mult(size_t(n), 0);
        int groups = make_cat_nurbs_knots(pc, vn.data(), mult.data());
        mult.resize(size_t(groups));
        EXPECT_EQ(c.mult, mult);
        EXPECT_EQ(c.stored.front(), vn.front());
        EXPECT_EQ(c.stored.back(), vn.back());
        EXPECT_EQ(c.clamped, cat_knots_clamped(c.degree, n, vn.data()));
        free_pcurve(&pc);
    }
}

TEST_F(CatWriteTest, NurbsCurvesAndTheWritersChoice)
{
    // A rational quarter circle (one span) and a cubic of two spans.
    const double s = std::sqrt(0.5);
    pcurve *arc = nurbs(2, {1, 0, 0, 1, s, s, 0, s, 0, 1, 0, 1}, {0, 0, 1, 1});
    pcurve *two = nurbs(3, {0, 0, 0, 1, 1, 1, 0, 2, 2, 1, 0, 1, 3, 0, 0, 1, 4, 1, 0, 1}, {0, 0, 0, 0.5, 1, 1, 1});
    pcurve *ones = nurbs(3, {0, 0, 0, 1, 1, 1, 0, 1, 2, 1, 0, 1, 3, 0, 0, 1}, {0, 0, 0, 1, 1, 1});
    pcurve *negative = nurbs(3, {0, 0, 0, 1, 1, 1, 0, 2, 2, 1, 0, -0.5, 3, 0, 0, 1}, {0, 0, 0, 1, 1, 1});
    pcurve *unclamped = nurbs(2, {0, 0, 0, 1, 1, 1, 0, 2, 2, 1, 0, 1, 3, 0, 0, 1}, {0, 0.5, 1, 1.5, 2});
    cwf_model m = model("n.model");
    int status[5] = {-1, -1, -1, -1, -1};
    int arc_id = 0;
    m.writes = [&](cat_write_state *ws) {
        int model = 1, ids[2] = {0, 0};
        int entry = ws->next_index_addr;
        status[0] = wr_pcurve_catia(ws, &model, arc, 1, ids);
        arc_id = ids[0];
        std::string e = written_entry(ws, entry);
        EXPECT_EQ(5, be16(e, 0));
        EXPECT_EQ(46, uint8_t(e[4]));
        EXPECT_EQ(1, uint8_t(e[5]));
        std::string r = written_record(ws, arc_id);
        EXPECT_EQ(0x8001, be16(r, 8));
        EXPECT_EQ(5, be16(r, 10));
        // Sub-record 2: spans, 3, degree, knot values, poles, 0, and the
        // rational index in both half-words (bytes 12-13 and 14-15).
        size_t s2 = 32;
        EXPECT_EQ(2, be16(r, s2 + 2));
        EXPECT_EQ(4 * 3 + 2 + 1 + 3, be32(r, s2 + 4));
        const int heads[8] = {1, 3, 2, 2, 3, 0, 1, 1};
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(heads[k], be16(r, s2 + 8 + 2 * size_t(k))) << k;
        EXPECT_EQ(s, model_double(r, s2 + 48, 0));
        size_t mults = s2 + 24 + 72;
        EXPECT_EQ(3, be16(r, mults));
        EXPECT_EQ(3, be16(r, mults + 2));
        EXPECT_EQ(0, be16(r, mults + 4));
        EXPECT_EQ(1.0, model_double(r, mults + 16, 0));
        EXPECT_EQ(s, model_double(r, mults + 24 + 8, 0));
        size_t s3 = s2 + 8 * size_t(be32(r, s2 + 4));
        EXPECT_EQ(3, be16(r, s3 + 2));
        EXPECT_EQ(1.0, model_double(r, s3 + 24, 0));
        size_t s4 = s3 + 32;
        EXPECT_EQ(183, be16(r, s4 + 2));
        EXPECT_EQ("0013000000000000", hex(r, s4 + 8, 8));
        size_t s5 = s4 + 16;
        EXPECT_EQ(180, be16(r, s5 + 2));
        EXPECT_EQ(7, be32(r, s5 + 4));
        // The whole curve's box: x from 0 to 1, widened by 0.03.
        EXPECT_NEAR(-0.03f, model_float(r, s5 + 8, 0), 1e-6);
        EXPECT_NEAR(1.03f, model_float(r, s5 + 12, 0), 1e-6);

        status[1] = wr_pcurve_catia(ws, &model, two, 1, ids);
        std::string t = written_record(ws, ids[0]);
        EXPECT_EQ(3, be16(t, 32 + 8 + 6));  // three knot values
        // The polynomial form without the option or for curves that are
        // not truly rational or not clamped.
        status[2] = wr_pcurve_catia(ws, &model, ones, 1, ids);
        status[3] = wr_pcurve_catia(ws, &model, negative, 1, ids);
        status[4] = wr_pcurve_catia(ws, &model, unclamped, 1, ids);
        int other = wr_pcurve_catia(ws, &model, arc, 0, ids);
        EXPECT_EQ(0, other);
        arc->form = 'x';
        EXPECT_EQ(-1, wr_pcurve_catia(ws, &model, arc, 1, ids));
        arc->form = 'n';
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    EXPECT_EQ(0, status[0]);
    EXPECT_EQ(0, status[1]);
    EXPECT_EQ(0, status[2]);
    EXPECT_EQ(0, status[3]);
    EXPECT_EQ(0, status[4]);
    std::string p = progress_text();
    for (const char *line : {"Warning: Created Bezier curve because all weights == 1.0\n",
                             "Warning: Created Bezier curve because curve contains negative weights\n",
                             "Warning: Created Bezier curve because knot sequence is not clamped\n"})
        EXPECT_NE(std::string::npos, p.find(line)) << line << p;
    ASSERT_EQ(0, open_model(m.path));
    EXPECT_NE(std::string::npos, cat_element_lines().find("raw  46/1  "));
    for (pcurve *pc : {arc, two, ones, negative, unclamped})
        free_pcurve(&pc);
}
