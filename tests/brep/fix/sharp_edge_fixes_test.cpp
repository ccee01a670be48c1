// Sharp edges rebuilt exactly: the plane sections of a cylinder and a cone
// against their closed forms and Open CASCADE's quadric intersection, a
// degenerate section that changes nothing, a tabulated cylinder's generator
// slid into a plane, a bent curve moved onto the line where two planes
// meet, a quadratic psurface boundary moved onto a cylinder, and the
// cylinder fixture's shifted top circle put back by the type-2 fix.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/fix_passes/edge_fix_type2.h"
#include "brep/fix_passes/plane_cone_section.h"
#include "brep/fix_passes/plane_edge_fixes.h"
#include "brep/fix_passes/psurf_boundary_move.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/os/vec3.h"
#include "tests/brep/brep_test_store.h"
#include "tests/brep/fix/edge_fix_fixtures.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

#ifdef QX_HAVE_OCCT
#include <IntAna_QuadQuadGeo.hxx>
#include <gp_Circ.hxx>
#include <gp_Cone.hxx>
#include <gp_Elips.hxx>
#include <gp_Pln.hxx>
#endif

namespace {

// Each test puts a few surfaces and one edge into a small store, runs a section or edge-fix
// function, and measures the result against numbers worked out separately. The helpers add a
// surface and return its entity id; an edge row then names the edge and its two surfaces by such
// ids. The fixes edit the store in place, so the tests read the entity again through the same id
// after the call. The last test works on a whole solid instead, with rows built from the store
// before and after damage.
const double se_pi = 3.14159265358979323846;
const double se_x[3] = {1, 0, 0}, se_y[3] = {0, 1, 0}, se_z[3] = {0, 0, 1};

// The plane through org with unit axes u and v.
int se_plane(brep_test_store &st, const double org[3], const double u[3], const double v[3])
{
    // The normal is u x v, and the last coefficient is minus its dot product with org, so that
    // points of the plane give zero. With u = y, v = z and org = (1, 0, 0) the normal is (1, 0, 0)
    // and the coefficient -1: the plane x = 1. Nothing is normalised here, so u and v must be
    // perpendicular unit vectors for n to have length one.
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return st.add(PLANE,
                  create_plane(2500, n[0], n[1], n[2], -(n[0] * org[0] + n[1] * org[1] + n[2] * org[2]), org, u, v));
}

// The surface of revolution of the line x = r, y = 0, z = 0 .. h about z.
int se_cylinder(brep_test_store &st, double r, double h)
{
    string *axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 304);
    void *line = create_string(302, r, 0.0, 0.0, r, 0.0, h, 304);
    generator *g = create_generator(1200, STRING, &line);
    srevolution *s = create_srevolution(1300, 0.0, 2 * se_pi, &axis, &g);
    // The generator was given the address of a void pointer, while free_string takes the address
    // of a string pointer, so the same record is freed through a typed variable.
    string *l = static_cast<string *>(line);
    free_string(&l);
    free_string(&axis);
    free_generator(&g);
    return st.add(SREVOLUTION, s);
}

// The edge's row: its two surfaces.
edge_data se_row(int edge_id, int s1, int s2)
{
    edge_data r{};
    r.id = edge_id;
    r.surf1 = s1;
    r.surf2 = s2;
    // Both vertex rows are -1 because the tests that use this helper pass no vertex table to the
    // fixes.
    r.vrow[0] = r.vrow[1] = -1;
    return r;
}

// Returns a pointer into the stored vertex, so writing through it moves that end of the edge. The
// entity is cast unchecked: edge_id must name an edge, and end must be 0 or 1.
double *se_org(brep_test_store &st, int edge_id, int end)
{
    const edge *e = static_cast<edge *>(st.block.gco_data[edge_id].entity);
    return static_cast<vertex *>(st.block.gco_data[e->vertid[end]].entity)->org;
}

// A point of the section's ellipse at angle t.
void se_section_point(const cone_section &s, double t, double P[3])
{
    // X and Y are the ellipse's axis directions: t = 0 gives centre + major * X, and t = pi / 2
    // gives centre + minor * Y.
    for (int k = 0; k < 3; k++)
        P[k] = s.centre[k] + s.major * std::cos(t) * s.X[k] + s.minor * std::sin(t) * s.Y[k];
}

}  // namespace

TEST(PlaneConeSection, CylinderSectionsHaveTheirClosedForms)
{
    const double C0[3] = {0, 0, 0};
    // On a cylinder of radius 5 the minor radius stays 5 whatever the tilt, and the major one is 5
    // / cos(tilt): at pi / 3 the cosine is 0.5, which gives 10. The centre is where the plane
    // meets the axis.
    struct se_case {
        double tilt;  // the plane's normal turned from z towards x
        double z;     // where the plane meets the axis
        double major, minor;
    } cases[] = {{0.0, 0.0, 5.0, 5.0}, {0.0, 3.0, 5.0, 5.0}, {se_pi / 3, 1.0, 10.0, 5.0}};
    for (const se_case &c : cases) {
        SCOPED_TRACE(c.tilt);
        const double n[3] = {std::sin(c.tilt), 0.0, std::cos(c.tilt)}, P0[3] = {0, 0, c.z};
        cone_section s{};
        // The radius is followed by the cone's half-angle. Zero there makes the cone a cylinder,
        // so this case goes through the same function as the real cones below.
        ASSERT_EQ(0, plane_cone_section(P0, n, C0, se_z, 5.0, 0.0, se_x, se_y, se_z, se_y, 1e-9, &s));
        EXPECT_NEAR(c.major, s.major, 1e-12);
        EXPECT_NEAR(c.minor, s.minor, 1e-12);
        EXPECT_NEAR(0.0, s.centre[0], 1e-12);
        EXPECT_NEAR(0.0, s.centre[1], 1e-12);
        EXPECT_NEAR(c.z, s.centre[2], 1e-12);
    }
    // A plane along the axis: no ellipse, |D| below 1e-6.
    cone_section s{};
    const double P0[3] = {1, 0, 0};
    // The normal is at right angles to the axis, so the plane x = 1 cuts the cylinder in two
    // parallel lines; the answer is 1 rather than 0.
    EXPECT_EQ(1, plane_cone_section(P0, se_x, C0, se_z, 5.0, 0.0, se_x, se_y, se_z, se_y, 1e-9, &s));
}

TEST(PlaneConeSection, ConeSectionsLieOnPlaneAndConeAndAgreeWithOpenCascade)
{
    // A cone about z of radius 2 at the origin opening by 20 degrees.
    const double C0[3] = {0, 0, 0}, r = 2.0, b = 20 * se_pi / 180;
    // The section is an ellipse only while the tilt stays below 90 - 20 = 70 degrees. A tilt of 0
    // gives a circle of radius 2 + 3 * tan(20 degrees) = 3.09, and the other two give true
    // ellipses.
    for (double tilt_deg : {0.0, 30.0, 50.0}) {
        SCOPED_TRACE(tilt_deg);
        const double tilt = tilt_deg * se_pi / 180;
        const double n[3] = {std::sin(tilt), 0.0, std::cos(tilt)}, P0[3] = {0, 0, 3};
        cone_section s{};
        ASSERT_EQ(0, plane_cone_section(P0, n, C0, se_z, r, b, se_x, se_y, se_z, se_y, 1e-9, &s));
        // Steps of 10 degrees go once round the section, so a wrong axis direction shows as well
        // as a wrong radius.
        for (int i = 0; i < 36; i++) {
            double P[3];
            se_section_point(s, i * se_pi / 18, P);
            const double d[3] = {P[0] - P0[0], P[1] - P0[1], P[2] - P0[2]};
            EXPECT_NEAR(0.0, dot(d, n), 1e-9);
            // The cone's radius grows by tan(b) for each unit of z, starting from r at z = 0.
            EXPECT_NEAR(r + P[2] * std::tan(b), std::hypot(P[0], P[1]), 1e-9);
        }
#ifdef QX_HAVE_OCCT
        const gp_Pln pln(gp_Pnt(P0[0], P0[1], P0[2]), gp_Dir(n[0], n[1], n[2]));
        // gp_Cone takes the half-angle before the radius, the reverse of plane_cone_section.
        const gp_Cone cone(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), b, r);
        IntAna_QuadQuadGeo inter(pln, cone, 1e-12, 1e-12);
        ASSERT_TRUE(inter.IsDone());
        gp_Pnt centre;
        double major = 0, minor = 0;
        // Open CASCADE reports the untilted section as a circle, which has to be read with Circle,
        // not Ellipse; its one radius then stands for both.
        if (inter.TypeInter() == IntAna_Circle) {
            const gp_Circ circle = inter.Circle(1);
            centre = circle.Location();
            major = minor = circle.Radius();
        } else {
            ASSERT_EQ(IntAna_Ellipse, inter.TypeInter());
            const gp_Elips e = inter.Ellipse(1);
            centre = e.Location();
            major = e.MajorRadius();
            minor = e.MinorRadius();
        }
        EXPECT_NEAR(centre.X(), s.centre[0], 1e-9);
        EXPECT_NEAR(centre.Y(), s.centre[1], 1e-9);
        EXPECT_NEAR(centre.Z(), s.centre[2], 1e-9);
        EXPECT_NEAR(major, s.major, 1e-9);
        EXPECT_NEAR(minor, s.minor, 1e-9);
#endif
    }
    // A plane parallel to a generator: a parabola, |D| within 1e-6.
    const double along[3] = {std::cos(b), 0.0, -std::sin(b)}, P0[3] = {0, 0, 3};
    cone_section s{};
    // The generator in the xz plane runs along (sin b, 0, cos b). Its dot product with this normal
    // is sin b * cos b - cos b * sin b = 0, so the plane is parallel to it and the section does
    // not close.
    EXPECT_EQ(1, plane_cone_section(P0, along, C0, se_z, r, b, se_x, se_y, se_z, se_y, 1e-9, &s));
}

TEST(PlaneEdgeFixes, ADegenerateSectionChangesNothing)
{
    // The plane x = 1 runs along the cylinder's axis: the section is no
    // ellipse, the fix answers 0 and the conic stays as it was.
    brep_test_store st;
    const double org[3] = {1, 0, 0};
    const int pl = se_plane(st, org, se_y, se_z);
    const int cyl = se_cylinder(st, 5.0, 4.0);
    const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The arc from 0.2 to 1.0 is deliberately not a whole turn, so a fix that rewrote the angles
    // to a full circle would be noticed.
    const int curve = st.add(CONIC, create_conic(200, centre, 5.0, 0.2, 1.0, orient));
    const int e = st.add_edge(curve);
    // A copy by value, taken before the call: a pointer into the store would show any change on
    // both sides of the comparison.
    const conic before = *static_cast<conic *>(st.block.gco_data[curve].entity);
    const edge_data row = se_row(e, pl, cyl);
    EXPECT_EQ(0, fix_conic_plane_srev(&st.block, 1e-7, &row, nullptr));
    const conic *after = static_cast<conic *>(st.block.gco_data[curve].entity);
    EXPECT_EQ(before.hmajor, after->hmajor);
    EXPECT_EQ(before.start_angle, after->start_angle);
    EXPECT_EQ(before.end_angle, after->end_angle);
    EXPECT_EQ(before.vertex.z, after->vertex.z);
    // An edge curve that is no conic is refused.
    const int line = st.add(STRING, create_string(302, 5.0, 0.0, 0.0, 5.0, 0.0, 4.0, 304));
    const edge_data other = se_row(st.add_edge(line), pl, cyl);
    // Here -1 tells a curve of the wrong type apart from the degenerate section above, which
    // answers 0.
    EXPECT_EQ(-1, fix_conic_plane_srev(&st.block, 1e-7, &other, nullptr));
}

TEST(PlaneEdgeFixes, ATcylGeneratorSlidesAlongItsDirectionIntoThePlane)
{
    brep_test_store st;
    // Generator: a three-point string in z = 0; direction (0, 0.3, 1).
    const double gpts[9] = {0, 0, 0, 1, 0.5, 0, 2, 0, 0.1};
    void *gen = create_string(301, 3, gpts, 304);
    void *dir = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.3, 1.0, 304);
    const int tc = st.add(TCYLINDER, create_tcylinder(1100, 0.0, 1.0, 3, &dir, 3, &gen));
    // The plane through (0, 0, 2) tilted about y.
    const double org[3] = {0, 0, 2}, u[3] = {std::cos(0.2), 0, -std::sin(0.2)};
    const int pl = se_plane(st, org, u, se_y);
    // The edge's curve runs the generator's way, near the plane.
    const int curve = st.add(STRING, create_string(302, 0.0, 0.6, 2.0, 2.0, 0.6, 1.6, 304));
    const int e = st.add_edge(curve);
    // The vertices are set by hand to the two ends of the curve. The second end is only roughly on
    // the plane: at x = 2 the plane has z = 2 - 2 * tan(0.2) = 1.595, against 1.6 here.
    const double a[3] = {0.0, 0.6, 2.0}, bpt[3] = {2.0, 0.6, 1.6};
    std::copy(a, a + 3, se_org(st, e, 0));
    std::copy(bpt, bpt + 3, se_org(st, e, 1));
    const edge_data row = se_row(e, pl, tc);
    ASSERT_EQ(0, project_tcyl_generator_onto_plane(&st.block, 1e-7, &row, nullptr));
    ASSERT_EQ(STRING, st.block.gco_data[curve].header->entity_type);
    const string *s = static_cast<string *>(st.block.gco_data[curve].entity);
    const plane *p = static_cast<plane *>(st.block.gco_data[pl].entity);
    const double n[3] = {p->a, p->b, p->c};
    double d[3] = {0, 0.3, 1};
    const double len = std::sqrt(dot(d, d));
    for (double &x : d)
        x /= len;
    ASSERT_EQ(1, s->nsections);
    // The edge's curve had two points before the call; three now, one for each point of the
    // generator, show that it was rebuilt from the generator.
    ASSERT_EQ(3, s->sections[0].npoints);
    for (int i = 0; i < 3; i++) {
        const double *P = gpts + 3 * i;
        const double w[3] = {P[0] - org[0], P[1] - org[1], P[2] - org[2]};
        // P - d * k lies in the plane when (P - org - d * k) . n = 0, which gives this k. The
        // length of d cancels out, but d . n must not be zero. For P = (0, 0, 0) the slide ends at
        // (0, 0.6, 2).
        const double k = dot(w, n) / dot(d, n);
        for (int x = 0; x < 3; x++)
            EXPECT_NEAR(P[x] - d[x] * k, s->sections[0].points[3 * i + x], 1e-12);
    }
}

TEST(EdgeFixType2, ABentCurveIsMovedOntoTheLineWhereTwoPlanesMeet)
{
    set_default_translator_options();
    brep_test_store st;
    const double o[3] = {0, 0, 0};
    // The normals come out as x and y, so the planes are x = 0 and y = 0 and they meet in the z
    // axis.
    const int px = se_plane(st, o, se_y, se_z), py = se_plane(st, o, se_z, se_x);
    // Four poles of x, y, z and weight. The end poles lie on the z axis and the inner two off it:
    // at t = 0.5 the curve stands 0.375 * (0.02 + 0.015) = 0.013 away in y, far more than tol.
    const double poles[16] = {0, 0, 0, 1, 0.01, 0.02, 1, 1, -0.01, 0.015, 2, 1, 0, 0, 3, 1};
    // Each end knot is repeated three times, as often as the degree, so four poles go with 4 + 3 -
    // 1 = 6 knots.
    const double knots[6] = {0, 0, 0, 1, 1, 1}, range[2] = {0, 1};
    const int curve = st.add(PCURVE, create_pcurve(702, 3, 4, poles, knots, o, 0, range, 0, 0, 0, 0, 0));
    const int e = st.add_edge(curve);
    se_org(st, e, 1)[2] = 3.0;
    const edge_data row = se_row(e, px, py);
    const double tol = 2.5e-7;
    ASSERT_EQ(0, fix_edge_by_intersection(&st.block, tol, &row, nullptr));
    for (int i = 0; i <= 100; i++) {
        const double t = i / 100.0;
        double P[3];
        ASSERT_EQ(0, eval_gco_curve(st.block.gco_data, curve, 1, &t, 1, P));
        // The distance from the z axis is the distance from both planes' common line. It says
        // nothing about z, which is why the ends are checked separately below.
        EXPECT_LE(std::hypot(P[0], P[1]), tol) << t;
    }
    double ends[6];
    const double at[2] = {0, 1};
    ASSERT_EQ(0, eval_gco_curve(st.block.gco_data, curve, 2, at, 1, ends));
    // A curve that lay on the line but was shortened or reversed would pass the loop above and
    // fail here.
    EXPECT_NEAR(0.0, ends[2], 1e-9);
    EXPECT_NEAR(3.0, ends[5], 1e-9);
}

TEST(PsurfBoundaryMove, AQuadraticBoundaryOffACylinderIsMovedOntoItAtDegreeThree)
{
    set_default_translator_options();
    brep_test_store st;
    const int cyl = se_cylinder(st, 5.0, 4.0);
    // A quadratic 3 x 3 net in y = 0, x from 2 to 5 + 1e-4, z from 0 to 4:
    // its u-max column lies 1e-4 off the cylinder.
    std::vector<double> poles;
    // The u index c runs fastest: each row has x = 2, 3.5 and 5.0001 at one height, with heights
    // 0, 2 and 4. The last column is off the cylinder by 400 times the tolerance used below.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            poles.insert(poles.end(), {c == 2 ? 5.0 + 1e-4 : 2.0 + 1.5 * c, 0.0, 2.0 * r, 1.0});
    const double k[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0};
    const int ps =
        st.add(PSURFACE, create_psurface(802, 2, 2, 3, 3, poles.data(), 0.0, k, k, origin, 0, 0, 0, 0, 0, 0, 0));
    const int curve = st.add(STRING, create_string(302, 5.0, 0.0, 0.0, 5.0, 0.0, 4.0, 304));
    const int e = st.add_edge(curve);
    se_org(st, e, 0)[0] = 5.0;
    double *V2 = se_org(st, e, 1);
    V2[0] = 5.0, V2[2] = 4.0;
    const edge_data row = se_row(e, ps, cyl);
    const double tol = 2.5e-7;
    // The argument 2 selects the boundary to move, the one sampled at u = 1 below.
    ASSERT_EQ(0, fix_psurf_boundary_to_surface(&st.block, tol, ps, 2, cyl, &row, nullptr, 0));
    const psurface *s = static_cast<psurface *>(st.block.gco_data[ps].entity);
    // The moved boundary runs along v, so it is the v degree that rises from 2 to 3.
    EXPECT_EQ(3, s->degree_v);
    for (int i = 0; i <= 50; i++) {
        const double uv[2] = {1.0, i / 50.0};
        double P[3];
        ASSERT_EQ(0, eval_psurface(s, 1, uv, P));
        EXPECT_LE(std::fabs(std::hypot(P[0], P[1]) - 5.0), tol) << uv[1];
    }
    // The straight string the edge started with has been replaced by a PCURVE under the same id.
    ASSERT_EQ(PCURVE, st.block.gco_data[curve].header->entity_type);
}

TEST(EdgeFixType2, TheCylinderFixturesShiftedTopCircleIsPutBack)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    kernel_test_reset();
    gco_block st{};
    init_gco_block(&st, 1);
    ASSERT_EQ(0, make_brep_fixer_fixture("cylinder", &st));
    int solid = -1;
    for (int id = 0; id < st.num_ents && solid < 0; id++)
        if (st.gco_data[id].header->entity_type == BREPSOL)
            solid = id;
    brep_fixer_rows rows{};
    ASSERT_EQ(0, build_brep_fixer_rows(&st, solid, &rows));
    // The top circle: the edge whose conic lies at z = 2.
    int top = -1;
    for (int i = 0; i < rows.nedges && top < 0; i++) {
        const edge *e = static_cast<edge *>(st.gco_data[rows.edges[i].id].entity);
        if (st.gco_data[e->curvid].header->entity_type != CONIC)
            continue;
        // One point is enough to tell the circles apart by height, since a horizontal circle has
        // the same z all the way round.
        const double at = 0.5;
        double P[3];
        if (eval_gco_curve(st.gco_data, e->curvid, 1, &at, 1, P) == 0 && std::fabs(P[2] - 2.0) < 1e-9)
            top = i;
    }
    ASSERT_GE(top, 0);
    // These rows describe the undamaged solid, so they are freed and built again after the damage.
    // The index top is used again on the new rows and relies on the edges keeping their order.
    free_brep_fixer_rows(&rows);
    // The damage counts edges from 1 and the rows count from 0, hence top + 1.
    brep_damage d{BREP_DAMAGE_SHIFT_EDGE, top + 1, {0, 0, 5e-4}};
    ASSERT_EQ(0, apply_brep_damage(&st, &d, nullptr));
    // Measuring the gap first proves that the damage took effect, so the small gap after the fix
    // is the fix's doing.
    EXPECT_NEAR(5e-4, ef_bare_edge_face(&st), 1e-9);
    ASSERT_EQ(0, build_brep_fixer_rows(&st, solid, &rows));
    const edge_data row = rows.edges[top];
    EXPECT_EQ(2, row.form);
    // The fix is asked for 95 percent of the rows' tolerance. It also needs rows.verts, so the
    // rows stay allocated until the end of the test.
    EXPECT_EQ(0, fix_edge_type2(&st, 0.95 * rows.fix_tol, &row, rows.verts));
    std::string check;
    EXPECT_LE(ef_bare_edge_face(&st, &check), 2.5e-7);
    EXPECT_EQ("check valid", check);
    const edge *e = static_cast<edge *>(st.gco_data[row.id].entity);
    ASSERT_EQ(CONIC, st.gco_data[e->curvid].header->entity_type);
    const conic *c = static_cast<conic *>(st.gco_data[e->curvid].entity);
    // The edge must still be a whole circle of radius 1.5: closing the gap with some other curve,
    // or with a partial arc, would not count as putting it back.
    EXPECT_NEAR(1.5, c->hmajor, 1e-12);
    EXPECT_NEAR(2 * se_pi, c->end_angle - c->start_angle, 1e-12);
    free_brep_fixer_rows(&rows);
    free_gco_block(&st);
}
