// Tangent pieces of a segmented contour curve joined again: three cubic
// segments of one smooth cubic become one pcurve of 8 poles, a corner at
// the second joint leaves 6 and 4, pieces of other degrees stay apart, and
// the merged curve runs through every piece (checked with Open CASCADE's
// evaluation of the merged NURBS), trims included. Lengths in model units
// (millimetres).
#include "catia4_read/csg/contour_segments.h"
#include "catia4_read/wire/bspline_decode.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "tests/catia4_read/csg/contour_occt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {
// A power-form segment: coefficients c[d][i] of s^i, s in 0 .. 1.
struct ms_segment {
    int order = 4;
    double c[3][4] = {};
    void point(double s, double out[3]) const
    {
        for (int d = 0; d < 3; ++d) {
            double v = 0;
            for (int i = order - 1; i >= 0; --i)
                v = v * s + c[d][i];
            out[d] = v;
        }
    }
};

// The piece t in [i, i + 1] of the cubic P(t) = a0 + a1 t + a2 t^2 + a3 t^3
// (per coordinate), taken as s = t - i.
ms_segment ms_shifted(const double a[3][4], double i)
{
    ms_segment g;
    for (int d = 0; d < 3; ++d) {
        const double *q = a[d];
        g.c[d][0] = q[0] + q[1] * i + q[2] * i * i + q[3] * i * i * i;
        g.c[d][1] = q[1] + 2 * q[2] * i + 3 * q[3] * i * i;
        g.c[d][2] = q[2] + 3 * q[3] * i;
        g.c[d][3] = q[3];
    }
    return g;
}

// The piece's pcurve as the contour reader makes it, kept from u0 to u1.
pcurve *ms_piece(const ms_segment &g, double u0, double u1)
{
    const int c = g.order;
    double q = u0, r = u1;
    cat_polygon pg;
    if (cat_curve_polygon(1, c - 1, g.c[0], g.c[1], g.c[2], 0, 0, &q, &r, false, &pg) != 0)
        return nullptr;
    return cat_polygon_pcurve(pg, (u0 > 0 || u1 < 1) ? 1 : 0, q, r);
}

const double k_ms_cubic[3][4] = {{0, 10, 0, 0}, {0, 3, 2, -0.5}, {1, -2, 0.5, 0.25}};

struct ms_pieces {
    std::vector<pcurve *> p;
    ~ms_pieces()
    {
        for (pcurve *c : p)
            free_pcurve(&c);
    }
};

#ifdef QX_HAVE_OCCT
// The merged curve through Open CASCADE, knots given with multiplicities.
Handle(Geom_BSplineCurve) ms_occ(const pcurve &p, std::vector<double> *distinct)
{
    return cc_occ(p, distinct);
}

// Segment j of the run is the merged curve between its j-th and (j+1)-th
// distinct knots: equal at 101 parameters.
void ms_expect_runs_through(const pcurve &merged, const std::vector<ms_segment> &segs)
{
    std::vector<double> kn;
    Handle(Geom_BSplineCurve) occ = ms_occ(merged, &kn);
    ASSERT_EQ(segs.size() + 1, kn.size());
    for (size_t j = 0; j < segs.size(); ++j)
        for (int i = 0; i <= 100; ++i) {
            const double s = i / 100.0;
            double want[3];
            segs[j].point(s, want);
            const gp_Pnt got = occ->Value(kn[j] + s * (kn[j + 1] - kn[j]));
            EXPECT_NEAR(want[0], got.X(), 1e-12 * 100);
            EXPECT_NEAR(want[1], got.Y(), 1e-12 * 100);
            EXPECT_NEAR(want[2], got.Z(), 1e-12 * 100);
        }
}
#endif
}  // namespace

// Three segments of one cubic join into one pcurve of 8 poles; a corner at
// the second joint gives 6 and 4; a quadratic next to cubics stays apart.
TEST(MergeTangentSegments, RunsOfTangentPiecesBecomeOneCurve)
{
    translator_options.units_factor = 1.0;
    ms_segment corner = ms_shifted(k_ms_cubic, 2);
    corner.c[0][1] = -4, corner.c[1][1] = 6, corner.c[2][1] = 1;  // leaves the joint another way
    ms_segment quad = ms_shifted(k_ms_cubic, 2);
    quad.order = 3;
    quad.c[0][2] += quad.c[0][3], quad.c[1][2] += quad.c[1][3], quad.c[2][2] += quad.c[2][3];
    quad.c[0][3] = quad.c[1][3] = quad.c[2][3] = 0;
    struct ms_case {
        const char *name;
        ms_segment third;
        std::vector<int> points;
    } cases[] = {
        {"tangent joints", ms_shifted(k_ms_cubic, 2), {8}},
        {"corner at joint 2", corner, {6, 4}},
        {"quadratic after cubics", quad, {6, 3}},
    };
    for (const ms_case &tc : cases) {
        SCOPED_TRACE(tc.name);
        const std::vector<ms_segment> segs = {ms_shifted(k_ms_cubic, 0), ms_shifted(k_ms_cubic, 1), tc.third};
        ms_pieces pc;
        for (const ms_segment &g : segs)
            pc.p.push_back(ms_piece(g, 0, 1));
        int n = 3;
        ASSERT_EQ(0, merge_tangent_segments(pc.p.data(), &n));
        ASSERT_EQ(int(tc.points.size()), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(tc.points[size_t(i)], pc.p[size_t(i)]->npoints);
            EXPECT_EQ(0, pc.p[size_t(i)]->trim);
        }
        for (int i = n; i < 3; ++i)
            EXPECT_EQ(nullptr, pc.p[size_t(i)]);
#ifdef QX_HAVE_OCCT
        if (n == 1) {
            ms_expect_runs_through(*pc.p[0], segs);
        } else {
            ms_expect_runs_through(*pc.p[0], {segs[0], segs[1]});
            ms_expect_runs_through(*pc.p[1], {segs[2]});
        }
#endif
    }
}

// A curve limited inside its first and last segments keeps its start
// extent and gets its end extent in the merged knot scale.
TEST(MergeTangentSegments, TrimmedEndsKeepTheirPlace)
{
    translator_options.units_factor = 1.0;
    const std::vector<ms_segment> segs = {ms_shifted(k_ms_cubic, 0), ms_shifted(k_ms_cubic, 1),
                                          ms_shifted(k_ms_cubic, 2)};
    ms_pieces pc;
    pc.p = {ms_piece(segs[0], 0.2, 1), ms_piece(segs[1], 0, 1), ms_piece(segs[2], 0, 0.7)};
    const double start = pc.p[0]->trim_start;
    int n = 3;
    ASSERT_EQ(0, merge_tangent_segments(pc.p.data(), &n));
    ASSERT_EQ(1, n);
    const pcurve &m = *pc.p[0];
    EXPECT_EQ(1, m.trim);
    EXPECT_DOUBLE_EQ(start, m.trim_start);
#ifdef QX_HAVE_OCCT
    std::vector<double> kn;
    Handle(Geom_BSplineCurve) occ = ms_occ(m, &kn);
    ASSERT_EQ(4u, kn.size());
    double want[3];
    segs[2].point(0.7, want);
    const gp_Pnt got = occ->Value(m.trim_end);
    EXPECT_NEAR(want[0], got.X(), 1e-10);
    EXPECT_NEAR(want[1], got.Y(), 1e-10);
    EXPECT_NEAR(want[2], got.Z(), 1e-10);
    segs[0].point(0.2, want);
    const gp_Pnt at_start = occ->Value(m.trim_start);
    EXPECT_NEAR(want[0], at_start.X(), 1e-10);
    EXPECT_NEAR(want[1], at_start.Y(), 1e-10);
#endif
}
