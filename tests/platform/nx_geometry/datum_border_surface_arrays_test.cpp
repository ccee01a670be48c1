// What the datum plane and surface readers ask of single objects: a datum
// plane's origin, normal and the corners of its displayed border through
// the object interface (kept after the part is saved and opened again, in
// mm and inch parts; refused when not in the plane), the automatic square
// border a new datum plane is given by the part's bodies, and a B-surface's
// sizes, knots, poles and closure through the numbered routines, judged by
// Open CASCADE's own B-spline surface. Lengths in part units.
#include "platform/nx_geometry/nx_open_datums.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/platform/nx_fixture.h"

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace {

class NxDatumBorders : public NxPartTest {
protected:
    void new_part(int units)
    {
        file = path(units == 1 ? "borders_mm.prt" : "borders_in.prt");
        ASSERT_EQ(0, UF_PART_new(file.c_str(), units, &part));
    }
    // The part saved, the session started again and the part opened: its
    // first datum plane.
    tag_t reopen_plane()
    {
        part = save_and_reopen(file);
        tag_t plane = NULL_TAG;
        EXPECT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_datum_plane_type, &plane));
        return plane;
    }
    std::string file;
    tag_t part = NULL_TAG;
};

struct BorderCase {
    const char *name;
    int units;
    double origin[3], normal[3];  // the normal as given, not of unit length
    double corners[4][3];
};

TEST_F(NxDatumBorders, ABorderSetInThePlaneReadsBackInOrderAfterReopening)
{
    const double r = std::sqrt(0.5);
    const BorderCase cases[] = {
        {"a 20 x 20 border square to z in mm",
         1,
         {1, 2, 3},
         {0, 0, 2},
         {{-9, -8, 3}, {11, -8, 3}, {11, 12, 3}, {-9, 12, 3}}},
        // Inclined at 45 degrees about y, 8 x 4 inches, corners given
        // clockwise as NX may hand them.
        {"an inclined border in inches",
         2,
         {0, 0, 0},
         {1, 0, 1},
         {{-2 * r, -2, 2 * r}, {-2 * r, 2, 2 * r}, {2 * r, 2, -2 * r}, {2 * r, -2, -2 * r}}},
    };
    for (const BorderCase &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        new_part(c.units);
        tag_t plane = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_fixed_dplane(c.origin, c.normal, &plane));
        // Made through the UF calls it has its automatic border until one is set.
        double got[4][3];
        EXPECT_EQ(
            0, nx_open_thrown([&] { nx_open::datum_plane_get_corner_points(plane, got[0], got[1], got[2], got[3]); }));
        ASSERT_EQ(0, nx_open_thrown([&] {
                      nx_open::datum_plane_set_corner_points(plane, c.corners[0], c.corners[1], c.corners[2],
                                                             c.corners[3]);
                  }));
        double len = std::sqrt(c.normal[0] * c.normal[0] + c.normal[1] * c.normal[1] + c.normal[2] * c.normal[2]);
        gp_Pln reference(gp_Pnt(c.origin[0], c.origin[1], c.origin[2]), gp_Dir(c.normal[0], c.normal[1], c.normal[2]));
        for (int pass = 0; pass < 2; pass++) {
            SCOPED_TRACE(pass == 0 ? "as set" : "after reopening");
            if (pass == 1)
                plane = reopen_plane();
            double o[3], n[3];
            ASSERT_EQ(0, nx_open_thrown([&] {
                          nx_open::datum_plane_origin(plane, o);
                          nx_open::datum_plane_normal(plane, n);
                          nx_open::datum_plane_get_corner_points(plane, got[0], got[1], got[2], got[3]);
                      }));
            for (int i = 0; i < 3; i++) {
                EXPECT_EQ(c.origin[i], o[i]);
                EXPECT_NEAR(c.normal[i] / len, n[i], 1e-15);  // a unit vector
            }
            for (int k = 0; k < 4; k++) {
                for (int i = 0; i < 3; i++)
                    EXPECT_EQ(c.corners[k][i], got[k][i]) << "corner " << k + 1;
                // Open CASCADE puts every corner in the plane (part units).
                EXPECT_LT(reference.Distance(gp_Pnt(got[k][0], got[k][1], got[k][2])), 1e-12);
            }
            // The UF view of the plane is as it was.
            double uo[3], un[3];
            ASSERT_EQ(0, UF_MODL_ask_datum_plane(plane, uo, un));
            EXPECT_EQ(c.origin[0], uo[0]);
            EXPECT_EQ(n[2], un[2]);
        }
    }
}

// The automatic border: a square of the side the part's bodies give (their
// box's longest extent, 100 mm without bodies), centred on the plane's
// point, in the plane, turning about the normal, its first side along the
// absolute axis least along the normal. Closed forms, part units.
struct AutomaticCase {
    const char *name;
    int units;
    std::vector<std::vector<double>> blocks;  // corner xyz, edge lengths xyz
    double origin[3], normal[3];
    double side;
    double first_side[3];  // unit direction of corner 1 to corner 2
};

TEST_F(NxDatumBorders, ANewDatumPlaneIsShownAsASquareTheBodiesSize)
{
    const double r2 = std::sqrt(2.0);
    const AutomaticCase cases[] = {
        {"no body in a mm part", 1, {}, {1, 2, 3}, {0, 0, 2}, 100, {1, 0, 0}},
        {"no body in an inch part", 2, {}, {0, 0, 0}, {0, 1, 0}, 100 / 25.4, {1, 0, 0}},
        {"a 40 x 20 x 10 mm block, a slanted plane",
         1,
         {{0, 0, 0, 40, 20, 10}},
         {10, -3, 7},
         {1, 2, -2},
         40,
         {4 / (3 * r2), -1 / (3 * r2), 1 / (3 * r2)}},
        {"two blocks in inches, the box over both",
         2,
         {{0, 0, 0, 2, 1, 1}, {5, 0, 0, 1, 1, 0.5}},
         {3, 0.5, 0.5},
         {-1, 0, 0},
         6,
         {0, 1, 0}},
        {"a huge mm block", 1, {{-2e5, 0, 0, 4e5, 10, 10}}, {0, 0, 0}, {0, 0, 1}, 4e5, {1, 0, 0}},
        {"a tiny mm block", 1, {{0, 0, 0, 0.01, 0.002, 0.002}}, {0, 0, 0}, {0, 1, 1}, 0.01, {1, 0, 0}},
    };
    int index = 0;
    for (const AutomaticCase &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        file = path("automatic_" + std::to_string(index++) + ".prt");
        ASSERT_EQ(0, UF_PART_new(file.c_str(), c.units, &part));
        for (const std::vector<double> &b : c.blocks) {
            double corner[3] = {b[0], b[1], b[2]};
            char lengths[3][32];
            char *edges[3];
            for (int i = 0; i < 3; i++) {
                std::snprintf(lengths[i], sizeof lengths[i], "%.17g", b[3 + i]);
                edges[i] = lengths[i];
            }
            tag_t block = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &block));
        }
        tag_t plane = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_fixed_dplane(c.origin, c.normal, &plane));
        const double len = std::sqrt(c.normal[0] * c.normal[0] + c.normal[1] * c.normal[1] + c.normal[2] * c.normal[2]);
        const double n[3] = {c.normal[0] / len, c.normal[1] / len, c.normal[2] / len};
        const double tol = 1e-12 * c.side + 1e-12 * std::fabs(c.origin[0]);
        double first[4][3];
        for (int pass = 0; pass < 2; pass++) {
            SCOPED_TRACE(pass == 0 ? "as made" : "after reopening");
            if (pass == 1)
                plane = reopen_plane();
            double got[4][3];
            ASSERT_EQ(0, nx_open_thrown(
                             [&] { nx_open::datum_plane_get_corner_points(plane, got[0], got[1], got[2], got[3]); }));
            double centre[3] = {0, 0, 0};
            for (int k = 0; k < 4; k++) {
                const double *a = got[k], *b = got[(k + 1) % 4];
                const double e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
                EXPECT_NEAR(c.side, std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]), tol) << "side " << k + 1;
                // In the plane: no offset along the normal from the origin.
                EXPECT_NEAR(0, (a[0] - c.origin[0]) * n[0] + (a[1] - c.origin[1]) * n[1] + (a[2] - c.origin[2]) * n[2],
                            tol);
                const double *p = got[(k + 3) % 4];
                const double f[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
                EXPECT_NEAR(0, e[0] * f[0] + e[1] * f[1] + e[2] * f[2], tol * c.side) << "a right angle";
                for (int i = 0; i < 3; i++)
                    centre[i] += a[i] / 4;
            }
            for (int i = 0; i < 3; i++) {
                EXPECT_NEAR(c.origin[i], centre[i], tol) << "centred on the origin";
                EXPECT_NEAR(c.first_side[i] * c.side, got[1][i] - got[0][i], tol) << "the first side's direction";
            }
            // The corners turn about the normal: (c2 - c1) x (c4 - c1) is
            // the square's area along n.
            const double a[3] = {got[1][0] - got[0][0], got[1][1] - got[0][1], got[1][2] - got[0][2]};
            const double b[3] = {got[3][0] - got[0][0], got[3][1] - got[0][1], got[3][2] - got[0][2]};
            const double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
            EXPECT_NEAR(c.side * c.side, cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2], tol * c.side);
            // Open CASCADE's plane of the normal agrees that they lie in it.
            gp_Pln reference(gp_Pnt(c.origin[0], c.origin[1], c.origin[2]), gp_Dir(n[0], n[1], n[2]));
            for (int k = 0; k < 4; k++) {
                EXPECT_LT(reference.Distance(gp_Pnt(got[k][0], got[k][1], got[k][2])), tol + 1e-12);
                for (int i = 0; i < 3; i++) {
                    if (pass == 0)
                        first[k][i] = got[k][i];
                    else
                        EXPECT_EQ(first[k][i], got[k][i]) << "kept in the part file";
                }
            }
        }
    }
}

TEST_F(NxDatumBorders, TheAutomaticBorderStaysAsMadeWhenTheBodiesChange)
{
    new_part(1);
    const double o[3] = {0, 0, 5}, z[3] = {0, 0, 1};
    tag_t before = NULL_TAG, after = NULL_TAG, block = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(o, z, &before));
    double corner[3] = {0, 0, 0};
    char l0[] = "300", l1[] = "20", l2[] = "10";
    char *edges[3] = {l0, l1, l2};
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &block));
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(o, z, &after));
    double got[4][3];
    ASSERT_EQ(0,
              nx_open_thrown([&] { nx_open::datum_plane_get_corner_points(before, got[0], got[1], got[2], got[3]); }));
    EXPECT_EQ(-50, got[0][0]);
    EXPECT_EQ(50, got[2][1]);
    EXPECT_EQ(5, got[2][2]);
    ASSERT_EQ(0,
              nx_open_thrown([&] { nx_open::datum_plane_get_corner_points(after, got[0], got[1], got[2], got[3]); }));
    EXPECT_NEAR(-150, got[0][0], 1e-9);
    EXPECT_NEAR(150, got[2][1], 1e-9);
    // A border set through the object interface replaces the automatic one.
    const double a[3] = {-1, -1, 5}, b[3] = {1, -1, 5}, c[3] = {1, 1, 5}, d[3] = {-1, 1, 5};
    ASSERT_EQ(0, nx_open_thrown([&] { nx_open::datum_plane_set_corner_points(after, a, b, c, d); }));
    ASSERT_EQ(0,
              nx_open_thrown([&] { nx_open::datum_plane_get_corner_points(after, got[0], got[1], got[2], got[3]); }));
    EXPECT_EQ(1, got[2][0]);
}

TEST_F(NxDatumBorders, RefusedBordersLeaveTheOneSetBefore)
{
    new_part(1);
    const double o[3] = {0, 0, 5}, z[3] = {0, 0, 1};
    tag_t plane = NULL_TAG, other = NULL_TAG, gone = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(o, z, &plane));
    ASSERT_EQ(0, UF_MODL_create_plane(const_cast<double *>(o), const_cast<double *>(z), &other));
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(o, z, &gone));
    ASSERT_EQ(0, UF_OBJ_delete_object(gone));
    const double a[3] = {-1, -1, 5}, b[3] = {1, -1, 5}, c[3] = {1, 1, 5}, d[3] = {-1, 1, 5};
    ASSERT_EQ(0, nx_open_thrown([&] { nx_open::datum_plane_set_corner_points(plane, a, b, c, d); }));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double off[3] = {1, 1, 5.001}, mid[3] = {0, -1, 5}, far[3] = {2, -1, 5}, bad[3] = {nan, 0, 5};
    struct Case {
        const char *name;
        tag_t tag;
        const double *corners[4];
        int code;
    } cases[] = {
        {"a corner off the plane", plane, {a, b, off, d}, NX_ERR_BAD_GEOMETRY},
        {"corners along one line", plane, {a, mid, b, far}, NX_ERR_BAD_GEOMETRY},
        {"four times the same corner", plane, {a, a, a, a}, NX_ERR_BAD_GEOMETRY},
        {"a corner not a number", plane, {a, b, bad, d}, NX_ERR_BAD_ARGUMENT},
        {"a missing corner", plane, {a, b, nullptr, d}, NX_ERR_BAD_ARGUMENT},
        {"a plane that is no datum plane", other, {a, b, c, d}, NX_ERR_WRONG_TYPE},
        {"a deleted datum plane", gone, {a, b, c, d}, NX_ERR_BAD_TAG},
        {"no tag", NULL_TAG, {a, b, c, d}, NX_ERR_BAD_TAG},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.code, nx_open_thrown([&] {
                      nx_open::datum_plane_set_corner_points(k.tag, k.corners[0], k.corners[1], k.corners[2],
                                                             k.corners[3]);
                  }));
        double got[4][3];
        ASSERT_EQ(
            0, nx_open_thrown([&] { nx_open::datum_plane_get_corner_points(plane, got[0], got[1], got[2], got[3]); }));
        EXPECT_EQ(1, got[2][0]);
        EXPECT_EQ(5, got[2][2]);
    }
    double n[3];
    EXPECT_EQ(NX_ERR_WRONG_TYPE, nx_open_thrown([&] { nx_open::datum_plane_normal(other, n); }));
}

// ---- B-surface arrays ----

struct SurfaceCase {
    const char *name;
    int nu, nv, ku, kv;
    std::vector<double> knots_u, knots_v;
    std::vector<double> poles;  // v outer, u inner: x w, y w, z w, w
    int u_closed, v_closed;
};

// A 4 x 3 net of order 3 x 2 on non-uniform knots; `weights` scales the
// poles of the middle row; `close_u` bends the rows round so that the
// first and last poles of each row meet.
SurfaceCase net(const char *name, double weight, bool close_u)
{
    SurfaceCase s{name, 4, 3, 3, 2, {0, 0, 0, 0.3, 1, 1, 1}, {0, 0, 0.7, 2, 2}, {}, close_u ? 1 : 0, 0};
    const double ring[4][2] = {{10, 0}, {0, 10}, {-10, 0}, {10, 0}};
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 4; i++) {
            double w = j == 1 ? weight : 1;
            double x = close_u ? ring[i][0] : 3.0 * i, y = close_u ? ring[i][1] : 0.5 * i * i;
            double z = 2.0 * j + (close_u ? 0 : 0.25 * i * j);
            for (double v : {x * w, y * w, z * w, w})
                s.poles.push_back(v);
        }
    return s;
}

TEST_F(NxDatumBorders, TheNumberedSurfaceRoutinesGiveTheNetAsOpenCascadeRebuildsIt)
{
    new_part(1);
    const SurfaceCase cases[] = {
        net("an open polynomial net", 1, false),
        net("an open rational net", 2.5, false),
        net("a net closed round u", 1, true),
    };
    for (const SurfaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        tag_t surface = NULL_TAG;
        int kf = 0, pf = 0;
        ASSERT_EQ(0, UF_MODL_create_bsurf(c.nu, c.nv, c.ku, c.kv, c.knots_u.data(), c.knots_v.data(), c.poles.data(),
                                          &surface, &kf, &pf));
        int nu = 0, nv = 0, ku = 0, kv = 0, status = -1;
        uf5464(&surface, &nu, &nv, &ku, &kv, &status);
        ASSERT_EQ(0, status);
        EXPECT_EQ(c.nu, nu);
        EXPECT_EQ(c.nv, nv);
        EXPECT_EQ(c.ku, ku);
        EXPECT_EQ(c.kv, kv);
        std::vector<double> knots_u(nu + ku), knots_v(nv + kv), poles(4 * nu * nv);
        int uc = -1, vc = -1;
        uf5441(&surface, &uc, &vc, knots_u.data(), knots_v.data(), poles.data(), &status);
        ASSERT_EQ(0, status);
        EXPECT_EQ(c.knots_u, knots_u);
        EXPECT_EQ(c.knots_v, knots_v);
        EXPECT_EQ(c.poles, poles);
        EXPECT_EQ(c.u_closed, uc);
        EXPECT_EQ(c.v_closed, vc);
        // Open CASCADE's surface of the same net says the same of closure
        // and puts the same point at an inner parameter (part units).
        TColgp_Array2OfPnt p(1, nu, 1, nv);
        TColStd_Array2OfReal w(1, nu, 1, nv);
        for (int j = 0; j < nv; j++)
            for (int i = 0; i < nu; i++) {
                const double *q = &poles[4 * (j * nu + i)];
                p.SetValue(i + 1, j + 1, gp_Pnt(q[0] / q[3], q[1] / q[3], q[2] / q[3]));
                w.SetValue(i + 1, j + 1, q[3]);
            }
        auto distinct = [](const std::vector<double> &k, TColStd_Array1OfReal *values, TColStd_Array1OfInteger *mults) {
            std::vector<double> v;
            std::vector<int> m;
            for (double x : k) {
                if (!v.empty() && v.back() == x)
                    m.back()++;
                else
                    v.push_back(x), m.push_back(1);
            }
            values->Resize(1, (int)v.size(), false);
            mults->Resize(1, (int)m.size(), false);
            for (size_t i = 0; i < v.size(); i++)
                values->SetValue((int)i + 1, v[i]), mults->SetValue((int)i + 1, m[i]);
        };
        TColStd_Array1OfReal uk(1, 1), vk(1, 1);
        TColStd_Array1OfInteger um(1, 1), vm(1, 1);
        distinct(knots_u, &uk, &um);
        distinct(knots_v, &vk, &vm);
        Handle(Geom_BSplineSurface) reference = new Geom_BSplineSurface(p, w, uk, vk, um, vm, ku - 1, kv - 1);
        EXPECT_EQ(c.u_closed == 1, (bool)reference->IsUClosed());
        EXPECT_EQ(c.v_closed == 1, (bool)reference->IsVClosed());
        double at[3];
        ASSERT_EQ(0, UF_MODL_evaluate_bsurf(surface, 0.45, 1.3, at));
        gp_Pnt q = reference->Value(0.45, 1.3);
        EXPECT_LT(q.Distance(gp_Pnt(at[0], at[1], at[2])), 1e-12);
    }
}

TEST_F(NxDatumBorders, TheNumberedSurfaceRoutinesAnswerTheirRefusals)
{
    new_part(1);
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    tag_t plane = NULL_TAG, surface = NULL_TAG, gone = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(o, z, &plane));
    SurfaceCase c = net("open", 1, false);
    int kf = 0, pf = 0;
    ASSERT_EQ(0, UF_MODL_create_bsurf(c.nu, c.nv, c.ku, c.kv, c.knots_u.data(), c.knots_v.data(), c.poles.data(),
                                      &surface, &kf, &pf));
    ASSERT_EQ(0, UF_MODL_create_bsurf(c.nu, c.nv, c.ku, c.kv, c.knots_u.data(), c.knots_v.data(), c.poles.data(), &gone,
                                      &kf, &pf));
    ASSERT_EQ(0, UF_OBJ_delete_object(gone));
    struct Case {
        const char *name;
        std::function<void()> arrange;
        tag_t tag;
        int code;
    } cases[] = {
        {"a datum plane", [] {}, plane, NX_ERR_WRONG_TYPE},
        {"a deleted surface", [] {}, gone, NX_ERR_BAD_TAG},
        {"a queued failure of the sizes", [] { nx_test_fail_next("uf5464", NX_ERR_KERNEL_FAILED); }, surface,
         NX_ERR_KERNEL_FAILED},
        {"a queued failure of the data", [] { nx_test_fail_next("uf5441", NX_ERR_KERNEL_FAILED); }, surface,
         NX_ERR_KERNEL_FAILED},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        k.arrange();
        bool data = std::string(k.name).find("data") != std::string::npos;
        int nu = -7, nv = -7, ku = -7, kv = -7, uc = -7, vc = -7, status = 0;
        double knots_u[7], knots_v[5], poles[48];
        if (data)
            uf5441(&k.tag, &uc, &vc, knots_u, knots_v, poles, &status);
        else
            uf5464(&k.tag, &nu, &nv, &ku, &kv, &status);
        EXPECT_EQ(k.code, status);
        EXPECT_EQ(-7, data ? uc : nu);  // left alone
    }
    int status = 0, n = 0;
    uf5464(&surface, &n, &n, nullptr, &n, &status);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, status);
    uf5464(nullptr, &n, &n, &n, &n, &status);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, status);
}

}  // namespace
