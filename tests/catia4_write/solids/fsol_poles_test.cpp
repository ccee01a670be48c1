// Closed solids whose curved faces run into a pole (the sphere's poles,
// the cone's apex) become facetted solids that close up, whose facets fan
// from the pole and keep their middles within the chord bound of the
// surface, and that hold about as many triangles as Open CASCADE's mesh of
// the same solid at the same deflection; the cylinder beside them as the
// solid without a pole. Underneath: where two edges meet at a pole through
// different u,v the boundary gets a pole segment along the collapsed side
// (and nowhere else: a closed edge across a seam meets itself at other u,v
// too); a grid end on a collapsed side moves off it, half way to the inner
// boundary.
#include "brep/facets/boundary_overlaps.h"
#include "brep/facets/face_boundary.h"
#include "catia4_write/solids/fsol_conversion.h"
#include "catia4_write/solids/fsol_poles.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "tests/brep/facets/facet_face_records.h"
#include "tests/brep/facets/facet_test_options.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/catia4_write/solids/fsol_fixtures.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#ifdef QX_HAVE_OCCT
#include "tests/support/store/occt_mesh_triangles.h"

#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#endif

namespace {

const double kPolesPi = 4 * std::atan(1.0);
const double kConeAngle = 0.3, kConeHeight = 4.0;

enum pole_solid_kind { POLE_CYLINDER, POLE_SPHERE, POLE_CONE };

// The distance from a facet point to the solid's surface: the cylinder of
// radius 5 from z = 0 to 10, the sphere of radius 5, the cone of
// cone_halves; points on a cap are on its plane.
double pole_solid_distance(pole_solid_kind kind, const double p[3])
{
    const double r = std::hypot(p[0], p[1]);
    switch (kind) {
    case POLE_CYLINDER:
        return std::fabs(p[2]) < 1e-9 || std::fabs(p[2] - 10) < 1e-9 ? 0.0 : std::fabs(5 - r);
    case POLE_SPHERE:
        return std::fabs(5 - std::sqrt(r * r + p[2] * p[2]));
    default:
        if (std::fabs(p[2] - kConeHeight) < 1e-9)
            return 0.0;
        return std::fabs(r * std::cos(kConeAngle) - p[2] * std::sin(kConeAngle));
    }
}

#ifdef QX_HAVE_OCCT
// Open CASCADE's mesh of the same solid at the deflection, as in the
// conversion benchmark: its triangle count.
long occt_pole_solid_triangles(pole_solid_kind kind, double deflection)
{
    TopoDS_Shape s = kind == POLE_CYLINDER ? BRepPrimAPI_MakeCylinder(5.0, 10.0).Shape()
                     : kind == POLE_SPHERE
                         ? BRepPrimAPI_MakeSphere(5.0).Shape()
                         : BRepPrimAPI_MakeCone(0.0, kConeHeight * std::tan(kConeAngle), kConeHeight).Shape();
    return occt_mesh_triangles(s, deflection);
}
#endif

struct pole_solid_case {
    const char *fixture;
    pole_solid_kind kind;
    double volume, area;
    std::vector<std::vector<double>> poles;  // where the faces run into a pole
};

pole_solid_case pole_case(const char *fixture, pole_solid_kind kind)
{
    const double r = kConeHeight * std::tan(kConeAngle), slant = kConeHeight / std::cos(kConeAngle);
    switch (kind) {
    case POLE_CYLINDER:
        return {fixture, kind, kPolesPi * 25 * 10, 2 * kPolesPi * 5 * 10 + 2 * kPolesPi * 25, {}};
    case POLE_SPHERE:
        return {fixture, kind, 4.0 / 3 * kPolesPi * 125, 4 * kPolesPi * 25, {{0, 0, -5}, {0, 0, 5}}};
    default:
        return {fixture, kind, kPolesPi * r * r * kConeHeight / 3, kPolesPi * r * (slant + r), {{0, 0, 0}}};
    }
}

// The facets using the point nearest the pole: their loop sizes.
std::vector<int> facets_at_pole(const fsol *s, const std::vector<double> &pole)
{
    int nearest = -1;
    double best = 1e300;
    for (int k = 0; k < s->npts; k++) {
        const double *p = s->points[k];
        const double d = std::hypot(std::hypot(p[0] - pole[0], p[1] - pole[1]), p[2] - pole[2]);
        if (d < best) {
            best = d;
            nearest = k;
        }
    }
    std::vector<int> sizes;
    fsol_each_loop(s, [&](int, const int32_t *ids, int m) {
        if (std::find(ids, ids + m, nearest) != ids + m)
            sizes.push_back(m);
    });
    return sizes;
}

TEST(FsolPoles, SolidsThroughPolesCloseUpFanFromThePoleAndKeepNearTheSurface)
{
    const pole_solid_case cases[] = {pole_case("cylinder", POLE_CYLINDER), pole_case("sphere_meridians", POLE_SPHERE),
                                     pole_case("sphere_meridian_overrun", POLE_SPHERE),
                                     pole_case("cone_halves", POLE_CONE)};
    for (const pole_solid_case &c : cases)
        for (bool psurfaces : {false, true})
            for (double tol : {0.25, 0.01}) {
                SCOPED_TRACE(std::string(c.fixture) + (psurfaces ? " psurfaces " : " ") + std::to_string(tol));
                fsol_test_options(tol);
                fsol_solid_store st(c.fixture, psurfaces);
                ASSERT_GE(st.solid, 0);
                int r = -2;
                const std::string log = prep_run_logged(
                    [&] { r = brep_to_fsol_catia(st.block.gco_data, st.block.num_ents, st.solid, tol, -1.0); });
                ASSERT_EQ(0, r) << log;
                const fsol *s = st.record();
                ASSERT_NE(nullptr, s);
                EXPECT_EQ(0, fsol_unpaired_edges(s));
                const double v = fsol_volume(s);
                EXPECT_LT(v, c.volume);
                EXPECT_GT(v, c.volume - c.area * tol * 4 / 3);
                // Every facet's middle within the chord bound of the
                // surface: a facet joined to the wrong boundary point cuts
                // through the solid.
                double worst = 0.0;
                fsol_each_loop(s, [&](int, const int32_t *ids, int m) {
                    double mid[3] = {0, 0, 0};
                    for (int k = 0; k < m; k++)
                        for (int q = 0; q < 3; q++)
                            mid[q] += s->points[ids[k]][q] / m;
                    worst = std::max(worst, pole_solid_distance(c.kind, mid));
                });
                EXPECT_LE(worst, tol * 4 / 3);
                // Round a pole the facets are triangles fanning from it.
                for (const std::vector<double> &pole : c.poles) {
                    const std::vector<int> fan = facets_at_pole(s, pole);
                    EXPECT_GE(fan.size(), 3u);
                    for (int m : fan)
                        EXPECT_EQ(3, m);
                }
            }
}

#ifdef QX_HAVE_OCCT
// Open CASCADE's mesh is a reference, not a target: no more than twice
// its triangles, and for the cylinder and the sphere no fewer than half.
// A cone is straight along its generators, so that the fan from its apex
// meets the tolerance with one triangle a base segment while Open
// CASCADE's mesh adds points inside the face; its coarseness is judged by
// the chord bound above instead.
TEST(FsolPoles, TriangleCountsAreWithinTwiceOpenCascadesMesh)
{
    const pole_solid_case cases[] = {pole_case("cylinder", POLE_CYLINDER), pole_case("sphere_meridians", POLE_SPHERE),
                                     pole_case("cone_halves", POLE_CONE)};
    for (const pole_solid_case &c : cases)
        for (double tol : {0.25, 0.01}) {
            SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(tol));
            fsol_test_options(tol);
            fsol_solid_store st(c.fixture, true);
            ASSERT_GE(st.solid, 0);
            int r = -2;
            prep_run_logged([&] { r = brep_to_fsol_catia(st.block.gco_data, st.block.num_ents, st.solid, tol, -1.0); });
            ASSERT_EQ(0, r);
            ASSERT_NE(nullptr, st.record());
            const long ours = fsol_triangle_count(st.record()), theirs = occt_pole_solid_triangles(c.kind, tol);
            const std::string key = std::string(c.fixture) + (tol > 0.1 ? "_coarse" : "_fine");
            RecordProperty(key + "_triangles", int(ours));
            RecordProperty(key + "_occt_triangles", int(theirs));
            EXPECT_LE(ours, 2 * theirs) << ours << " against " << theirs;
            if (c.kind != POLE_CONE) {
                EXPECT_GE(2 * ours, theirs) << ours << " against " << theirs;
            }
        }
}
#endif

class FsolPoleSegments : public FacetOptionsTest {};

TEST_F(FsolPoleSegments, EdgesMeetingAtAPoleAreJoinedAlongItsCollapsedSide)
{
    struct pole_case {
        const char *fixture;
        int face;   // its index among the fixture's faces
        int poles;  // pole segments made
    } cases[] = {{"cone_halves", 0, 1},      {"cone_halves", 1, 1},     {"cone_halves", 2, 0},
                 {"sphere_meridians", 0, 2}, {"cyl_two_circles", 0, 0}, {"box", 0, 0}};
    for (const pole_case &c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " face " + std::to_string(c.face));
        facet_fixture_store s(c.fixture);
        ASSERT_EQ(s.status, 0);
        facet_face_records fr;
        ASSERT_EQ(make_facet_face_records(&s.block, &fr), 0);
        ASSERT_LT(size_t(c.face), fr.faces.size());
        const ogl_face &f = fr.faces[size_t(c.face)];
        fsurf_boundary b;
        ASSERT_EQ(build_face_boundary_polygons(&f, c.face, fr.r.edges.data(), &b), 0);
        const int before = b.npts;
        ProgressCapture log;
        EXPECT_EQ(c.poles, add_boundary_pole_segments(s.block.gco_data, f.surfid, &f, c.face, fr.r.edges.data(),
                                                      translator_options.surf_facet_tol, &b));
        EXPECT_EQ(before + c.poles, b.npts);
        int found = 0;
        for (int a = 0; a < b.npts;) {
            int e = a + 1;
            while (e < b.npts && b.flags[e] >= 0)
                e++;
            for (int k = a; k < e; k++) {
                const int n = k + 1 < e ? k + 1 : a;
                if (is_boundary_pole_segment(&b, k, n) != 1)
                    continue;
                found++;
                // Along the pole segment the surface is the pole's point.
                EXPECT_EQ(1, surface_collapses_between(s.block.gco_data, f.surfid, b.uv + 2 * k, b.uv + 2 * n,
                                                       translator_options.surf_facet_tol));
            }
            a = e;
        }
        EXPECT_EQ(c.poles, found);
        EXPECT_EQ(log.text().find("Error"), std::string::npos) << log.text();
        free_fsurf_boundary(&b);
    }
}

TEST_F(FsolPoleSegments, GridEndsOnAPoleMoveHalfWayToTheInnerBoundary)
{
    struct grid_case {
        const char *fixture;  // a bare surface, entry 0
        bool collapses;
    } cases[] = {{"sphere_face", true}, {"cone_face", true}, {"cyl_face", false}};
    for (const grid_case &c : cases) {
        SCOPED_TRACE(c.fixture);
        facet_fixture_store s(c.fixture);
        ASSERT_EQ(s.status, 0);
        int codes[2] = {0, 0};
        double box[4] = {0, 0, 1, 1};
        check_gco_surface_degenerate_tol(s.block.gco_data, 0, 1e-4, &codes[0], &codes[1], box);
        EXPECT_EQ(c.collapses, codes[0] + codes[1] > 0);
        // A grid over the box with its middles, and inner points a tenth
        // of the way in from every side.
        const double wu = box[2] - box[0], wv = box[3] - box[1];
        std::vector<double> u = {box[0], box[0] + 0.5 * wu, box[2]}, v = {box[1], box[1] + 0.5 * wv, box[3]};
        const double inner[8] = {box[0] + 0.1 * wu, box[1] + 0.1 * wv, box[2] - 0.1 * wu, box[1] + 0.1 * wv,
                                 box[2] - 0.1 * wu, box[3] - 0.1 * wv, box[0] + 0.1 * wu, box[3] - 0.1 * wv};
        const std::vector<double> u0 = u, v0 = v;
        const int moved = move_grid_off_poles(s.block.gco_data, 0, 1e-4, inner, 4, u.data(), 3, v.data(), 3);
        int expected = 0;
        for (int d = 0; d < 2; d++) {
            const std::vector<double> &now = d == 0 ? u : v, &was = d == 0 ? u0 : v0;
            const double w = d == 0 ? wu : wv;
            EXPECT_NEAR(codes[d] & 1 ? was[0] + 0.05 * w : was[0], now[0], 1e-12 * (1 + std::fabs(w)));
            EXPECT_NEAR(codes[d] & 2 ? was[2] - 0.05 * w : was[2], now[2], 1e-12 * (1 + std::fabs(w)));
            EXPECT_EQ(was[1], now[1]);
            expected += (codes[d] & 1 ? 1 : 0) + (codes[d] & 2 ? 1 : 0);
        }
        EXPECT_EQ(expected, moved);
    }
}

}  // namespace
