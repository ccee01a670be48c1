// One polynomial segment of a CSG contour curve as a pcurve: degree and
// poles, the knot scale of the trim, the curve itself checked against
// Open CASCADE's evaluation of the NURBS made, IBM reals of an MVS model
// giving the curve of the IEEE ones, and records too short for their
// counts refused. Lengths in model units.
#include "catia4_read/draft_decode/contour_pcurve.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {
const int k_cps_own_count = 1 << 20;  // the record states its real count

// A contour record: some leading half-words, the segment header at h (c at
// h + 1), the three coefficient rows from double word k.
struct cps_record {
    std::vector<unsigned char> bytes;
    int h = 2, k = 2;
    cps_record(const std::vector<double> &rows, int c, bool ibm, int stated_c = k_cps_own_count)
    {
        bytes.assign(8 * size_t(k) + 8 * rows.size(), 0);
        const int sc = stated_c == k_cps_own_count ? c : stated_c;
        bytes[2 * size_t(h) + 2] = uint8_t(sc >> 8);
        bytes[2 * size_t(h) + 3] = uint8_t(sc);
        for (size_t i = 0; i < rows.size(); ++i) {
            unsigned char *at = &bytes[8 * (size_t(k) + i)];
            if (ibm) {
                tmw_ibm_bytes(rows[i], at);
            } else {
                uint64_t bits = 0;
                memcpy(&bits, &rows[i], 8);
                for (int b = 0; b < 8; ++b)
                    at[b] = uint8_t(bits >> (56 - 8 * b));
            }
        }
    }
    int64_t halfwords(void) const { return int64_t(bytes.size() / 2); }
};

struct cps_pcurve {
    pcurve *p = nullptr;
    ~cps_pcurve() { free_pcurve(&p); }
};

// The power-form point at t of rows x, y, z of c coefficients.
void cps_power_point(const std::vector<double> &rows, int c, double t, double out[3])
{
    for (int d = 0; d < 3; ++d) {
        double v = 0;
        for (int i = c - 1; i >= 0; --i)
            v = v * t + rows[size_t(d * c + i)];
        out[d] = v;
    }
}

struct cps_mvs_scope {
    int kept = translator_options.mvs;
    explicit cps_mvs_scope(int v) { translator_options.mvs = v; }
    ~cps_mvs_scope() { translator_options.mvs = kept; }
};

// A line, a quadratic and a cubic with every coordinate moving, whole and
// trimmed, in both real formats.
struct cps_case {
    const char *name;
    int c;
    std::vector<double> rows;
    double u0, u1;
    int trim;
};

const cps_case k_cps_cases[] = {
    {"line", 2, {1, 4, -2, 3, 5, 0}, 0.0, 1.0, 0},
    {"quadratic trimmed", 3, {0, 10, -3, 2, 1, 4, 7, 0, -1}, 0.25, 1.0, 1},
    {"cubic", 4, {3, 2, -1, 0.5, -2, 0, 6, -2, 10, 1, 0, 0.25}, 0.0, 1.0, 0},
    {"cubic end trimmed", 4, {3, 2, -1, 0.5, -2, 0, 6, -2, 10, 1, 0, 0.25}, 0.1, 0.6, 1},
};
}  // namespace

// Degree c - 1 with c poles of weight 1 at the constant coefficients'
// origin, knots of full multiplicity over the chord length, extents the
// trim parameters times that length; the same curve from IBM reals.
TEST(ContourSegmentPcurve, SegmentsBecomeTheirNurbs)
{
    for (const cps_case &tc : k_cps_cases) {
        for (int mvs = 0; mvs <= 1; ++mvs) {
            SCOPED_TRACE(std::string(tc.name) + (mvs ? " mvs" : " aix"));
            cps_mvs_scope scope(mvs);
            cps_record rec(tc.rows, tc.c, mvs == 1);
            cps_pcurve pc;
            ASSERT_EQ(0, build_contour_segment_pcurve_catia(rec.bytes.data(), rec.halfwords(), rec.h, rec.k, tc.u0,
                                                            tc.u1, &pc.p));
            ASSERT_NE(nullptr, pc.p);
            const pcurve &p = *pc.p;
            const int deg = tc.c - 1;
            EXPECT_EQ('n', p.form);
            EXPECT_EQ(deg, p.degree);
            ASSERT_EQ(tc.c, p.npoints);
            EXPECT_EQ(tc.trim, p.trim);
            EXPECT_EQ(0, p.rational);
            EXPECT_EQ(0, p.closed);
            EXPECT_EQ(0, p.uniform);
            EXPECT_EQ(0, p.planar);
            for (int d = 0; d < 3; ++d)
                EXPECT_NEAR(tc.rows[size_t(d * tc.c)], p.origin[d], 1e-12);
            double a[3], b[3];
            cps_power_point(tc.rows, tc.c, 0.0, a);
            cps_power_point(tc.rows, tc.c, 1.0, b);
            const double chord = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                           (b[2] - a[2]) * (b[2] - a[2]));
            for (int i = 0; i < deg; ++i) {
                EXPECT_DOUBLE_EQ(0.0, p.knots[i]);
                EXPECT_NEAR(chord, p.knots[deg + i], 1e-12 * chord);
            }
            for (int i = 0; i < p.npoints; ++i)
                EXPECT_EQ(1.0, p.points[4 * i + 3]);
            if (tc.trim) {
                EXPECT_NEAR(tc.u0 * chord, p.trim_start, 1e-12 * chord);
                EXPECT_NEAR(tc.u1 * chord, p.trim_end, 1e-12 * chord);
            }
            // End poles at the segment's ends.
            for (int d = 0; d < 3; ++d) {
                EXPECT_NEAR(a[d], p.points[d] + p.origin[d], 1e-12);
                EXPECT_NEAR(b[d], p.points[4 * deg + d] + p.origin[d], 1e-12);
            }
#ifdef QX_HAVE_OCCT
            TColgp_Array1OfPnt poles(1, p.npoints);
            for (int i = 0; i < p.npoints; ++i)
                poles.SetValue(i + 1, gp_Pnt(p.points[4 * i] + p.origin[0], p.points[4 * i + 1] + p.origin[1],
                                             p.points[4 * i + 2] + p.origin[2]));
            TColStd_Array1OfReal knots(1, 2);
            knots.SetValue(1, p.knots[0]);
            knots.SetValue(2, p.knots[2 * deg - 1]);
            TColStd_Array1OfInteger mults(1, 2);
            mults.SetValue(1, deg + 1);
            mults.SetValue(2, deg + 1);
            Geom_BSplineCurve occ(poles, knots, mults, deg);
            for (int j = 0; j <= 100; ++j) {
                const double t = j / 100.0;
                double want[3];
                cps_power_point(tc.rows, tc.c, t, want);
                const gp_Pnt got = occ.Value(t * chord);
                EXPECT_NEAR(want[0], got.X(), 1e-12 * 20);
                EXPECT_NEAR(want[1], got.Y(), 1e-12 * 20);
                EXPECT_NEAR(want[2], got.Z(), 1e-12 * 20);
            }
#endif
        }
    }
}

// A coefficient count of 1, 0 or beyond the record, a header outside it
// and parameters out of order fail with -1 and leave the out-place alone.
TEST(ContourSegmentPcurve, CountsBeyondTheRecordFail)
{
    cps_mvs_scope scope(0);
    const std::vector<double> rows = {1, 4, -2, 3, 5, 0};
    struct bad {
        const char *name;
        int stated_c, h, k;
        double u0, u1;
    } cases[] = {
        {"one coefficient", 1, 2, 2, 0, 1},    {"no coefficient", 0, 2, 2, 0, 1},
        {"negative count", -3, 2, 2, 0, 1},    {"count beyond the rows", 3, 2, 2, 0, 1},
        {"rows past the end", 2, 2, 3, 0, 1},  {"header past the end", 2, 100, 2, 0, 1},
        {"reversed range", 2, 2, 2, 0.8, 0.2}, {"range beyond 1", 2, 2, 2, 0, 1.5},
    };
    for (const bad &tc : cases) {
        SCOPED_TRACE(tc.name);
        cps_record rec(rows, 2, false, tc.stated_c);
        pcurve *sentinel = reinterpret_cast<pcurve *>(&rec);
        pcurve *out = sentinel;
        EXPECT_EQ(
            -1, build_contour_segment_pcurve_catia(rec.bytes.data(), rec.halfwords(), tc.h, tc.k, tc.u0, tc.u1, &out));
        EXPECT_EQ(sentinel, out);
    }
}
