// Conic entries turned into exact pcurves: the segment counts of arcs and
// ellipses, the pole nets checked against the conic through Open
// CASCADE's evaluation of the same NURBS, the parabola's Bezier, and a
// hyperbola whose fit fails left as it was. Lengths in model units.
#include "catia4_read/csg/conic_pcurve.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#ifdef QX_HAVE_OCCT
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {
const double k_cp_pi = 3.14159265358979323846;

// A conic entry: local x along model y, local y along model z, local z
// along model x, so that a mixed-up placement shows.
struct conic_entry {
    gco_data e{};
    conic_entry(char type, double theta, double a, double b, double start, double end)
    {
        conic *c = create_conic(-1);
        c->type = type;
        c->vertex = {3, -2, 5};
        c->theta = theta;
        c->hmajor = a;
        c->hminor = b;
        c->start_angle = start;
        c->end_angle = end;
        const double o[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                c->orient[i][j] = o[i][j];
        e.he_id = 1;
        e.header = create_entity_header(HEADER_FIELDS, CONIC, 0, int('m'), int('y'), int('y'), int('n'));
        e.entity = c;
    }
    ~conic_entry()
    {
        if (e.header && e.header->entity_type == PCURVE) {
            pcurve *p = static_cast<pcurve *>(e.entity);
            free_pcurve(&p);
        } else {
            conic *c = static_cast<conic *>(e.entity);
            free_conic(&c);
        }
        free_entity_header(&e.header);
    }
    // A model point back in the conic's plane, relative to the vertex and
    // turned by -theta.
    void local(const double m[3], double *x, double *y, double *z) const
    {
        const conic *c = static_cast<const conic *>(original);
        double l[3];
        for (int j = 0; j < 3; ++j)
            l[j] = c->orient[0][j] * m[0] + c->orient[1][j] * m[1] + c->orient[2][j] * m[2];
        const double dx = l[0] - c->vertex.x, dy = l[1] - c->vertex.y;
        *x = dx * std::cos(c->theta) + dy * std::sin(c->theta);
        *y = -dx * std::sin(c->theta) + dy * std::cos(c->theta);
        *z = l[2] - c->vertex.z;
    }
    conic copy;
    const void *original = &copy;
};
}  // namespace

// Arcs of pi, 2 pi and 3.0 rad in 2, 3 and 1 segments; ellipses of 2 pi
// and pi / 2 in 6 and 1: middle weights cos(delta / 2), the curve on the
// conic at 101 parameters and through its ends.
TEST(ConicPcurve, ArcsAndEllipsesAreExactRationalSegments)
{
    struct row {
        char type;
        double theta, a, b, start, end;
        int segments;
    } rows[] = {
        {'a', 0, 4, 0, 0.5, 0.5 + k_cp_pi, 2},
        {'a', 0, 4, 0, 0, 2 * k_cp_pi, 3},
        {'a', 0, 250, 0, -1.0, 2.0, 1},
        {'e', 0.3, 6, 2, 0, 2 * k_cp_pi, 6},
        {'e', -1.1, 1e-3, 4e-4, 1, 1 + k_cp_pi / 2, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::string(1, r.type) + " span " + std::to_string(r.end - r.start));
        conic_entry ce(r.type, r.theta, r.a, r.b, r.start, r.end);
        ce.copy = *static_cast<conic *>(ce.e.entity);
        ASSERT_EQ(0, convert_conic_entry_to_pcurve(&ce.e));
        ASSERT_EQ(PCURVE, ce.e.header->entity_type);
        const pcurve *p = static_cast<const pcurve *>(ce.e.entity);
        const int n = r.segments;
        ASSERT_EQ(2 * n + 1, p->npoints);
        EXPECT_EQ(2, p->degree);
        EXPECT_EQ('n', p->form);
        EXPECT_GT(p->rational, 0);
        EXPECT_EQ(r.type == 'a' ? 2 : 3, p->iges_type);
        const double s = r.end - r.start, delta = s / n;
        EXPECT_DOUBLE_EQ(0, p->trim_start);
        EXPECT_DOUBLE_EQ(s, p->trim_end);
        for (int i = 0; i < p->npoints; ++i)
            EXPECT_NEAR(i % 2 ? std::cos(delta / 2) : 1.0, p->points[4 * i + 3], 1e-15) << i;
#ifdef QX_HAVE_OCCT
        TColgp_Array1OfPnt poles(1, p->npoints);
        TColStd_Array1OfReal weights(1, p->npoints);
        for (int i = 0; i < p->npoints; ++i) {
            poles.SetValue(i + 1, gp_Pnt(p->points[4 * i], p->points[4 * i + 1], p->points[4 * i + 2]));
            weights.SetValue(i + 1, p->points[4 * i + 3]);
        }
        TColStd_Array1OfReal knots(1, n + 1);
        TColStd_Array1OfInteger mults(1, n + 1);
        for (int i = 0; i <= n; ++i) {
            knots.SetValue(i + 1, p->knots[2 * i]);
            mults.SetValue(i + 1, i == 0 || i == n ? 3 : 2);
        }
        Geom_BSplineCurve curve(poles, weights, knots, mults, 2);
        for (int k = 0; k <= 100; ++k) {
            const gp_Pnt q = curve.Value(s * k / 100.0);
            const double m[3] = {q.X(), q.Y(), q.Z()};
            double x = 0, y = 0, z = 0;
            ce.local(m, &x, &y, &z);
            // Relative to the size of the coordinates: the distance off the
            // conic is about (F - 1) / 2 times the smaller half axis.
            const double b = r.type == 'a' ? r.a : r.b;
            const double scale = std::max(r.a, std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]));
            const double off = std::fabs((x / r.a) * (x / r.a) + (y / b) * (y / b) - 1) / 2 * std::min(r.a, b);
            EXPECT_LE(off, 1e-12 * scale) << k;
            EXPECT_NEAR(0.0, z, 1e-12 * scale) << k;
            if (k == 0 || k == 100) {
                const double t = k == 0 ? r.start : r.end;
                EXPECT_NEAR(r.a * std::cos(t), x, 1e-12 * scale) << k;
                EXPECT_NEAR(b * std::sin(t), y, 1e-12 * scale) << k;
            }
        }
#endif
    }
}

// A parabola: three poles of weight 1 on x = y^2 / f between its ends,
// one Bezier span, not rational.
TEST(ConicPcurve, AParabolaIsOneBezierSpan)
{
    conic_entry ce('p', 0.7, 2.5, 0, -3, 1);
    ce.copy = *static_cast<conic *>(ce.e.entity);
    ASSERT_EQ(0, convert_conic_entry_to_pcurve(&ce.e));
    ASSERT_EQ(PCURVE, ce.e.header->entity_type);
    const pcurve *p = static_cast<const pcurve *>(ce.e.entity);
    ASSERT_EQ(3, p->npoints);
    EXPECT_EQ(0, p->rational);
    EXPECT_EQ(4, p->iges_type);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(1.0, p->points[4 * i + 3]);
    // The Bezier's points at t: (1-t)^2 P0 + 2t(1-t) P1 + t^2 P2.
    for (int k = 0; k <= 100; ++k) {
        const double t = k / 100.0, w[3] = {(1 - t) * (1 - t), 2 * t * (1 - t), t * t};
        double m[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[j] += w[i] * p->points[4 * i + j];
        double x = 0, y = 0, z = 0;
        ce.local(m, &x, &y, &z);
        EXPECT_NEAR(y * y / 2.5, x, 1e-12 * 4) << k;
        EXPECT_NEAR(0.0, z, 1e-12) << k;
        if (k == 0) {
            EXPECT_NEAR(-3.0, y, 1e-12);
        }
        if (k == 100) {
            EXPECT_NEAR(1.0, y, 1e-12);
        }
    }
}

// A hyperbola the fit cannot follow, and spans that are no angle: -1, the
// conic kept as it was; an entry of another kind is left alone.
TEST(ConicPcurve, FailuresKeepTheConic)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct row {
        const char *name;
        char type;
        double a, b, start, end;
    } rows[] = {
        {"hyperbola without axes", 'h', nan, nan, -1, 1},
        {"arc of no span", 'a', 3, 0, 1, 1},
        {"ellipse running backwards", 'e', 3, 1, 2, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        conic_entry ce(r.type, 0, r.a, r.b, r.start, r.end);
        void *before = ce.e.entity;
        EXPECT_EQ(-1, convert_conic_entry_to_pcurve(&ce.e));
        EXPECT_EQ(CONIC, ce.e.header->entity_type);
        EXPECT_EQ(before, ce.e.entity);
        EXPECT_EQ(r.type, static_cast<conic *>(ce.e.entity)->type);
    }
    gco_data empty{};
    EXPECT_EQ(0, convert_conic_entry_to_pcurve(&empty));
}

// A hyperbola the fit follows becomes a pcurve of finite poles.
TEST(ConicPcurve, AHyperbolaIsFitted)
{
    conic_entry ce('h', 0, 2, 1, -1, 1);
    ASSERT_EQ(0, convert_conic_entry_to_pcurve(&ce.e));
    ASSERT_EQ(PCURVE, ce.e.header->entity_type);
    const pcurve *p = static_cast<const pcurve *>(ce.e.entity);
    ASSERT_GT(p->npoints, 0);
    for (int i = 0; i < 4 * p->npoints; ++i)
        EXPECT_TRUE(std::isfinite(p->points[i])) << i;
}
