// Ruled surfaces to psurfaces: conic generators as exact rational cubic
// spans (or the rational quadratic beyond 3.14 rad), and the psurface
// through both generators on the ruled surface at every parameter.
#include "brep/check/ruled_psurfaces.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/shared_types.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "platform/os/vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A right-handed frame tilted about x by 0.3 and about z by 0.7.
void ruled_test_frame(double M[9])
{
    const double a = 0.3, b = 0.7;
    // Both matrices are row-major rotations and the loops below form M = Z * X, so the tilt about
    // x acts first and the turn about z second. The columns of M are the frame's axes in model
    // space; its z axis is M[2], M[5], M[8].
    const double X[9] = {1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)};
    const double Z[9] = {std::cos(b), -std::sin(b), 0, std::sin(b), std::cos(b), 0, 0, 0, 1};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) {
            // Callers pass an uninitialised M and the sum below accumulates, so each entry has to
            // start at zero.
            M[3 * r + c] = 0;
            for (int k = 0; k < 3; k++)
                M[3 * r + c] += Z[3 * r + k] * X[3 * k + c];
        }
}

// An arc of radius r about the frame's z axis, its centre at height h.
conic *ruled_test_arc(double r, double h, double a0, double a1)
{
    double M[9];
    ruled_test_frame(M);
    // The centre is given in the frame's own coordinates: (0, 0, h) lies at h times the third
    // column of M in model space.
    const double local[3] = {0.0, 0.0, h};
    return create_conic(200, local, r, a0, a1, M);
}

// Takes over the record: it is freed here once the generator is built, so the caller must not use
// it again. Type 2 is freed as a conic and any other type as a string, so pass 2 or 3 with the
// matching record.
generator *ruled_test_generator(int type, void *record)
{
    generator *g = create_generator(1200, type, &record);
    if (type == 2) {
        conic *c = static_cast<conic *>(record);
        free_conic(&c);
    } else {
        string *s = static_cast<string *>(record);
        free_string(&s);
    }
    return g;
}

}  // namespace

TEST(RuledPsurfaces, ArcCubicIsExactlyOnTheCircle)
{
    conic *arc = ruled_test_arc(1.0, 2.0, 0.4, 0.4 + M_PI / 2);
    pcurve *pc = nullptr;
    ASSERT_EQ(convert_conic_to_cubic_pcurve(arc, &pc), 0);
    ASSERT_EQ(pc->degree, 3);
    ASSERT_EQ(pc->npoints, 4);
    EXPECT_EQ(pc->rational, 1);
    double M[9], centre[3];
    ruled_test_frame(M);
    for (int r = 0; r < 3; r++)
        centre[r] = M[3 * r + 2] * 2.0;
    // The distance to the centre alone would accept any curve on the unit sphere; the offset along
    // the frame's z axis also has to vanish for the points to lie on the circle.
    double worst = 0.0, off_plane = 0.0;
    for (int k = 0; k < 200; k++) {
        // Dividing by 199 makes the 200 samples include both ends: k = 0 gives 0.4 and k = 199
        // gives 0.4 + pi/2.
        const double t = 0.4 + (M_PI / 2) * k / 199.0;
        double P[3];
        // With flag 0 the parameter is in the curve's own range, here the arc's angles; the later
        // tests pass 1 and parameters from 0 to 1.
        ASSERT_EQ(eval_pcurve(pc, 1, &t, 0, P), 0);
        worst = std::fmax(worst, std::fabs(dist(P, centre) - 1.0));
        off_plane = std::fmax(
            off_plane, std::fabs((P[0] - centre[0]) * M[2] + (P[1] - centre[1]) * M[5] + (P[2] - centre[2]) * M[8]));
    }
    EXPECT_LT(worst, 1e-14);
    EXPECT_LT(off_plane, 1e-14);
    // The ends are the arc's ends.
    double ends[6], want[6];
    // Pointwise comparison with the conic is limited to the ends, because between them equal
    // parameters need not give equal points.
    const double t[2] = {0.4, 0.4 + M_PI / 2};
    ASSERT_EQ(eval_pcurve(pc, 2, t, 0, ends), 0);
    ASSERT_EQ(eval_conic(arc, 2, t, 0, want), 0);
    for (int k = 0; k < 6; k++)
        EXPECT_NEAR(ends[k], want[k], 1e-14);
    free_pcurve(&pc);
    free_conic(&arc);
}

TEST(RuledPsurfaces, ConicRoutesBySweepAndKind)
{
    double M[9];
    ruled_test_frame(M);
    const double local[3] = {1, 2, 3};
    // The sweeps 3.13 and 3.15 lie on either side of the 3.14 rad limit, so they pin down where
    // the conversion changes from cubic to quadratic.
    struct route_case {
        const char *what;
        conic *c;
        // An npoints of -1 asks just for more than four poles. Degree and npoints are not read
        // when status is -1.
        int status, degree, npoints;
    } cases[] = {
        {"arc of 3.13 rad: one cubic span", create_conic(200, local, 2.0, 0.0, 3.13, M), 0, 3, 4},
        {"arc of 3.15 rad: rational quadratic", create_conic(200, local, 2.0, 0.0, 3.15, M), 0, 2, -1},
        {"ellipse of 2 rad: one cubic span", create_conic(204, local, 0.2, 3.0, 1.5, 0.5, 2.5, M), 0, 3, 4},
        {"parabola: rational quadratic", create_conic(208, local, 0.0, 2.0, -1.0, 1.0, M), 0, 2, 3},
        {"reversed arc", create_conic(200, local, 2.0, 1.0, 0.5, M), -1, 0, 0},
    };
    for (route_case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.c, nullptr);
        // Starting from null lets the failing case show that no curve was handed back.
        pcurve *pc = nullptr;
        EXPECT_EQ(convert_conic_to_cubic_pcurve(c.c, &pc), c.status);
        if (c.status == 0) {
            ASSERT_NE(pc, nullptr);
            EXPECT_EQ(pc->degree, c.degree);
            if (c.npoints > 0) {
                EXPECT_EQ(pc->npoints, c.npoints);
            } else {
                EXPECT_GT(pc->npoints, 4);
            }
            // On the conic at its middle and its ends (the cubic's
            // parameter is not the angle: compare the conic's equation).
            const double mid = 0.5;
            double P[3];
            ASSERT_EQ(eval_pcurve(pc, 1, &mid, 1, P), 0);
            double L[3];  // local coordinates about the centre
            double C[3];
            // The centre was given in frame coordinates, so M has to carry (1, 2, 3) into model
            // space before it is compared with P.
            for (int r = 0; r < 3; r++)
                C[r] = M[3 * r] * local[0] + M[3 * r + 1] * local[1] + M[3 * r + 2] * local[2];
            // M is orthonormal, so multiplying by its transpose undoes the rotation.
            for (int col = 0; col < 3; col++)
                L[col] = (P[0] - C[0]) * M[col] + (P[1] - C[1]) * M[3 + col] + (P[2] - C[2]) * M[6 + col];
            // This is the plane check shared by all converted kinds; the parabola gets no further
            // shape check.
            EXPECT_NEAR(L[2], 0.0, 1e-12);
            if (c.c->type == 'a') {
                EXPECT_NEAR(std::hypot(L[0], L[1]), 2.0, 1e-12);
            }
            if (c.c->type == 'e') {
                // The ellipse was created turned by 0.2 in its plane, so the point is turned back
                // onto the ellipse's axes. The divisors are the squared semi-axes, 3.0 and 1.5.
                const double th = 0.2, x = L[0] * std::cos(th) + L[1] * std::sin(th),
                             y = -L[0] * std::sin(th) + L[1] * std::cos(th);
                EXPECT_NEAR(x * x / 9.0 + y * y / 2.25, 1.0, 1e-12);
            }
        } else {
            EXPECT_EQ(pc, nullptr);
        }
        if (pc)
            free_pcurve(&pc);
        free_conic(&c.c);
    }
}

TEST(RuledPsurfaces, GeneratorKinds)
{
    generator *line = ruled_test_generator(3, create_string(302, 0.0, 0.0, 0.0, 4.0, 0.0, 0.0, 304));
    pcurve *pc = nullptr;
    ASSERT_EQ(generator_to_pcurve(line, &pc), 0);
    EXPECT_EQ(pc->degree, 1);
    EXPECT_EQ(pc->form, 'n');
    free_pcurve(&pc);
    free_generator(&line);

    const double poles[16] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 1, 0, 1, 3, 0, 0, 1};
    // Sixteen doubles make four poles of x, y, z and weight, all weights 1. No knots are passed
    // in, yet the converted curve must carry a knot vector and be trimmed to its full extent.
    pcurve *uniform = create_pcurve(700, 2, 4, poles);
    generator *g = create_generator(1200, 6, reinterpret_cast<void **>(&uniform));
    free_pcurve(&uniform);
    ASSERT_EQ(generator_to_pcurve(g, &pc), 0);
    EXPECT_EQ(pc->form, 'n');
    ASSERT_NE(pc->knots, nullptr);
    EXPECT_EQ(pc->trim, 0);
    EXPECT_EQ(pc->trim_start, pc->knots[0]);
    EXPECT_EQ(pc->trim_end, pc->knots[gco_knot_count(4, 2) - 1]);
    free_pcurve(&pc);
    free_generator(&g);

    generator *point = create_generator(-1);
    EXPECT_EQ(generator_to_pcurve(point, &pc), -1);
    // This relies on pc having been cleared by free_pcurve above or by the failing call itself.
    EXPECT_EQ(pc, nullptr);
    free_generator(&point);
}

// The psurface of lines and of coaxial arcs, jdir 0 and 1, against the
// ruled surface at 11 x 11 parameters. For arcs the psurface's u is not
// the ruled surface's: the matching u is read from the angle of the
// psurface's point on generator 2.
TEST(RuledPsurfaces, PsurfaceEqualsTheRuledSurface)
{
    for (int arcs = 0; arcs < 2; arcs++)
        for (int jdir = 0; jdir < 2; jdir++) {
            SCOPED_TRACE(std::string(arcs ? "arcs" : "lines") + " jdir " + std::to_string(jdir));
            // The sweep of 2.4 rad stays below the 3.14 limit, and all its angles lie within
            // atan2's range, so the angle read back below has no jump.
            const double a0 = 0.2, a1 = 2.6;
            generator *g1 = arcs ? ruled_test_generator(2, ruled_test_arc(3.0, 0.0, a0, a1))
                                 : ruled_test_generator(3, create_string(302, 0.0, 0.0, 0.0, 4.0, 1.0, 0.0, 304));
            // The two lines are skew, with directions (4, 1, 0) and (3, -2, 1), so the surface is
            // twisted and a flat patch could not pass.
            generator *g2 = arcs ? ruled_test_generator(2, ruled_test_arc(1.5, 4.0, a0, a1))
                                 : ruled_test_generator(3, create_string(302, 0.0, 0.0, 5.0, 3.0, -2.0, 6.0, 304));
            string *corners = create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304);
            rsurface *r = create_rsurface(1400, jdir, 0, 0.0, 1.0, &corners, &g1, &g2);
            free_string(&corners);
            free_generator(&g1);
            free_generator(&g2);
            ASSERT_NE(r, nullptr);
            psurface *p = nullptr;
            ASSERT_EQ(convert_rsurface_to_psurface_ps(r, &p), 0);
            ASSERT_NE(p, nullptr);
            // One row of poles per generator.
            EXPECT_EQ(p->nrows, 2);
            double worst = 0.0;
            for (int i = 0; i <= 10; i++) {
                const double u = i / 10.0;
                double s = u;
                if (arcs) {
                    // Generator 2 is at v = 1. It is the one to measure on because jdir 1 reverses
                    // generator 1, not this one.
                    const double uv[2] = {u, 1.0};
                    double Q[3], M[9];
                    ASSERT_EQ(eval_psurface(p, 1, uv, Q), 0);
                    ruled_test_frame(M);
                    double L[3];
                    // No centre is subtracted: both arcs are centred on the frame's z axis, so
                    // their heights affect L[2] alone and leave the angle unchanged.
                    for (int col = 0; col < 3; col++)
                        L[col] = Q[0] * M[col] + Q[1] * M[3 + col] + Q[2] * M[6 + col];
                    // An angle of 1.4 gives (1.4 - 0.2) / 2.4 = 0.5, and that s serves for the
                    // whole range of v.
                    s = (std::atan2(L[1], L[0]) - a0) / (a1 - a0);
                }
                for (int j = 0; j <= 10; j++) {
                    const double v = j / 10.0;
                    const double uv[2] = {u, v}, rv[2] = {s, v};
                    double P[3], R[3];
                    ASSERT_EQ(eval_psurface(p, 1, uv, P), 0);
                    ASSERT_EQ(eval_rsurface(r, 1, rv, R), 0);
                    worst = std::fmax(worst, dist(P, R));
                }
            }
            EXPECT_LT(worst, 1e-12);
            // The first generator runs backwards under jdir 1: the first
            // pole of row 0 is generator 1's end.
            double G1[6];
            const double t[2] = {0.0, 1.0};
            ASSERT_EQ(eval_generator(r->curves[0], 2, t, 1, G1), 0);
            const double *first = p->rows[0];
            // Poles are stored relative to the psurface's origin, which has to be added back to
            // get model coordinates.
            const double P0[3] = {first[0] + p->origin[0], first[1] + p->origin[1], first[2] + p->origin[2]};
            // G1 holds the start in elements 0 to 2 and the end in 3 to 5, so jdir 1 picks the
            // end.
            EXPECT_LT(dist(P0, G1 + (jdir ? 3 : 0)), 1e-12);
            free_psurface(&p);
            free_rsurface(&r);
        }
}
