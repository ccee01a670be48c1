// Vertex placement of the solid fixer against closed forms and Open
// CASCADE: three planes meet by Cramer's rule, two planes and a sphere at
// the point of the sphere, a line crosses a plane, a tangent line finds no
// crossing, two planes take a vertex onto their line in one step, a slide
// that makes a vertex worse is taken back, the ends of an iso edge settle
// on one value, conics compare, and rows with unused edge slots run clean.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "brep/fix_passes/vertex_intersection_fixes.h"
#include "brep/fix_passes/vertex_point_fixes.h"
#include "brep/fix_passes/vertex_two_surface_fixes.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/brep_test_store.h"
#include "tests/support/store/brep_fixtures.h"

#ifdef QX_HAVE_OCCT
#include <GeomAPI_IntCS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Line.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#endif

namespace {

// The plane through org with unit axes u and v.
int vf_plane(brep_test_store &st, const double org[3], const double u[3], const double v[3])
{
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return st.add(PLANE,
                  create_plane(2500, n[0], n[1], n[2], -(n[0] * org[0] + n[1] * org[1] + n[2] * org[2]), org, u, v));
}

const double vf_x[3] = {1, 0, 0}, vf_y[3] = {0, 1, 0}, vf_z[3] = {0, 0, 1};

// The plane x = c, y = c or z = c.
int vf_axis_plane(brep_test_store &st, int axis, double c)
{
    double org[3] = {0, 0, 0};
    org[axis] = c;
    if (axis == 0)
        return vf_plane(st, org, vf_y, vf_z);
    if (axis == 1)
        return vf_plane(st, org, vf_z, vf_x);
    return vf_plane(st, org, vf_x, vf_y);
}

int vf_line(brep_test_store &st, const double a[3], const double b[3])
{
    return st.add(STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304));
}

int vf_vertex(brep_test_store &st, double x, double y, double z)
{
    const double p[3] = {x, y, z};
    return st.add(VERTEX, create_vertex(2300, p, 0, 0, nullptr));
}

const double *vf_org(brep_test_store &st, int id)
{
    return static_cast<const vertex *>(st.block.gco_data[id].entity)->org;
}

// A vertex row over vectors that outlive it.
struct vf_row {
    std::vector<int> surfs, codes, edges;
    std::vector<double> dists;
    vertex_data row{};
    vf_row(int id, std::vector<int> s, std::vector<int> e, std::vector<double> d = {})
        : surfs(std::move(s)), codes(surfs.size(), 0), edges(std::move(e)), dists(std::move(d))
    {
        dists.resize(surfs.size(), 0.0);
        if (edges.size() < surfs.size())
            edges.resize(surfs.size(), -1);
        row.id = id;
        row.room = static_cast<int>(edges.size());
        row.nsurf = static_cast<int>(surfs.size());
        row.surfids = surfs.data();
        row.dists = dists.data();
        row.codes = codes.data();
        row.edges = edges.data();
    }
};

edge_data vf_edge_row(int id, int surf1, int surf2, int form)
{
    edge_data e{};
    e.id = id;
    e.vrow[0] = e.vrow[1] = -1;
    e.surf1 = surf1;
    e.surf2 = surf2;
    e.form = form;
    return e;
}

// A sphere of radius 5 about the origin as a surface of revolution: the
// half circle in the xz plane from the south to the north pole turned about
// z.
int vf_sphere_srev(brep_test_store &st)
{
    const double centre[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    const double pi = 4 * std::atan(1.0);
    conic *arc = create_conic(200, centre, 5.0, -pi / 2, pi / 2, frame);
    string *axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 304);
    generator *g = create_generator(1200, 2, reinterpret_cast<void **>(&arc));
    srevolution *s = create_srevolution(1300, 0.0, 2 * pi, &axis, &g);
    free_conic(&arc);
    free_string(&axis);
    free_generator(&g);
    return st.add(SREVOLUTION, s);
}

void vf_expect_at(const double *p, double x, double y, double z, double tol)
{
    EXPECT_NEAR(x, p[0], tol);
    EXPECT_NEAR(y, p[1], tol);
    EXPECT_NEAR(z, p[2], tol);
}

}  // namespace

TEST(VertexIntersectionFixes, ThreeSurfacesMeetWhereTheyShould)
{
    set_default_translator_options();
    brep_test_store st;
    // Three planes: Cramer's rule gives (1, 2, 3).
    const int planes[3] = {vf_axis_plane(st, 0, 1), vf_axis_plane(st, 1, 2), vf_axis_plane(st, 2, 3)};
    double p[3] = {0, 0, 0}, d[3];
    ASSERT_EQ(0, intersect_three_surfaces(&st.block, planes, p, d, 1e-9));
    vf_expect_at(p, 1, 2, 3, 1e-12);
    // Two planes and a sphere of radius 5: x = 0, y = 3 leave z = 4.
    const int s[3] = {vf_axis_plane(st, 0, 0), vf_axis_plane(st, 1, 3), vf_sphere_srev(st)};
    double q[3] = {0.1, 2.9, 3.9};
    ASSERT_EQ(0, intersect_three_surfaces(&st.block, s, q, d, 1e-9));
    vf_expect_at(q, 0, 3, 4, 1e-9);
    // Parallel planes 4e-9 apart: the point between them is 2e-9 from each,
    // too far for the strict test, near enough at 3e-9.
    const int a = vf_axis_plane(st, 0, 0), b = vf_axis_plane(st, 0, 4e-9), c = vf_axis_plane(st, 1, 0);
    double r[3] = {2e-9, 0, 0};
    EXPECT_EQ(-1, intersect_three_surfaces_strict(&st.block, a, b, c, r));
    EXPECT_EQ(2e-9, r[0]);
    const int abc[3] = {a, b, c};
    EXPECT_EQ(0, intersect_three_surfaces(&st.block, abc, r, d, 3e-9));
    EXPECT_NEAR(2e-9, d[0], 1e-18);
}

TEST(VertexIntersectionFixes, AVertexGoesToItsThreePlanesAndOnlyWhenThatIsBetter)
{
    set_default_translator_options();
    brep_test_store st;
    const int s[3] = {vf_axis_plane(st, 0, 1), vf_axis_plane(st, 1, 2), vf_axis_plane(st, 2, 3)};
    const int v = vf_vertex(st, 1.001, 2.002, 2.999);
    vf_row r(v, {s[0], s[1], s[2]}, {}, {0.001, 0.002, 0.001});
    EXPECT_EQ(0, fix_vertex_org3(&st.block, &r.row, 2.5e-7));
    vf_expect_at(vf_org(st, v), 1, 2, 3, 1e-12);
    // improve: a row that says the vertex was on all three already (old
    // distances 0) gains nothing from a move.
    double *o = static_cast<vertex *>(st.block.gco_data[v].entity)->org;
    o[0] = 1.001;
    vf_row on(v, {s[0], s[1], s[2]}, {}, {0, 0, 0});
    EXPECT_EQ(0, improve_vertex_org3(&st.block, &on.row, 2.5e-7));
    EXPECT_EQ(1.001, o[0]);
    vf_row off(v, {s[0], s[1], s[2]}, {}, {0.001, 0, 0});
    EXPECT_EQ(0, improve_vertex_org3(&st.block, &off.row, 2.5e-7));
    EXPECT_NEAR(1, o[0], 1e-12);
}

TEST(VertexPointFixes, ALineCrossesAPlaneAndATangentLineDoesNot)
{
    set_default_translator_options();
    brep_test_store st;
    const double a[3] = {-5, 0, 0}, b[3] = {5, 0, 0};
    const int x_axis = vf_line(st, a, b), plane = vf_axis_plane(st, 0, 2);
    const int v = vf_vertex(st, 0.5, 0.1, 0);
    vf_row r(v, {plane}, {});
    constraint_entry c{};
    c.face_id = 0;
    c.value1 = x_axis;
    c.value2 = plane;
    ASSERT_EQ(0, fix_point_constraint_type1(&st.block, &c, &r.row));
    vf_expect_at(vf_org(st, v), 2, 0, 0, 1e-12);
    EXPECT_EQ(2, r.row.ctype);
    EXPECT_EQ(x_axis, r.row.ccurve1);
    EXPECT_EQ(plane, r.row.ccurve2);

    // The line x = 5, z = 1 along y touches the cylinder of radius 5 about z.
    const double o[3] = {0, 0, 0};
    const int cyl = st.add(CYLINDER, create_cylinder(3000, 5.0, o, vf_x, vf_z));
    const double p[3] = {5, -3, 1}, q[3] = {5, 3, 1};
    const int tangent = vf_line(st, p, q);
    const int w = vf_vertex(st, 5, 0, 1);
    vf_row rw(w, {cyl}, {});
    c.value1 = tangent;
    c.value2 = cyl;
    EXPECT_EQ(-1, fix_point_constraint_type1(&st.block, &c, &rw.row));
    vf_expect_at(vf_org(st, w), 5, 0, 1, 0);
    EXPECT_EQ(0, rw.row.ctype);
}

TEST(VertexTwoSurfaceFixes, TwoPlanesTakeAVertexOntoTheirLine)
{
    set_default_translator_options();
    brep_test_store st;
    const int a = vf_axis_plane(st, 0, 0), b = vf_axis_plane(st, 1, 0);
    const int v = vf_vertex(st, 0.3, 0.4, 5);
    vf_row r(v, {a, b}, {});
    int already = -1;
    ASSERT_EQ(0, fix_vertex_org_type4(&st.block, &r.row, 2.5e-7, &already));
    EXPECT_EQ(0, already);
    vf_expect_at(vf_org(st, v), 0, 0, 5, 1e-15);
    // Now on both: the flag says so and nothing moves.
    ASSERT_EQ(0, fix_vertex_org_type4(&st.block, &r.row, 2.5e-7, &already));
    EXPECT_EQ(1, already);
}

TEST(VertexTwoSurfaceFixes, ASlideThatMakesTheVertexWorseIsTakenBack)
{
    set_default_translator_options();
    brep_test_store st;
    // T: z = 0, S: x = 0, U: y = 0. The vertex lies on T and U, 0.001 off
    // S; its edge along (1, 2, 0) in T slides it onto S at y = -0.002,
    // 0.002 off U: worse by both the sum and the largest distance.
    const int T = vf_axis_plane(st, 2, 0), S = vf_axis_plane(st, 0, 0), U = vf_axis_plane(st, 1, 0);
    const double a[3] = {0.001 - 1, -2, 0}, b[3] = {0.001 + 1, 2, 0};
    const int edge_id = st.add_edge(vf_line(st, a, b));
    const int v = vf_vertex(st, 0.001, 0, 0);
    const edge_data edges[2] = {vf_edge_row(edge_id, T, U, 0), vf_edge_row(edge_id, T, S, 2)};
    vf_row r(v, {T, S, U}, {0, 1, -1});
    EXPECT_EQ(0, check_fix_vertex_org2(&st.block, &r.row, edges, 2.5e-7));
    vf_expect_at(vf_org(st, v), 0.001, 0, 0, 0);
    EXPECT_EQ(0, fix_vertex_org2(&st.block, &r.row, edges, 2.5e-7));
    vf_expect_at(vf_org(st, v), 0, -0.002, 0, 1e-15);
    // All edges intersection edges: no pair, nothing moves.
    const edge_data sharp[2] = {vf_edge_row(edge_id, T, U, 2), vf_edge_row(edge_id, T, S, 2)};
    EXPECT_EQ(-1, fix_vertex_org2(&st.block, &r.row, sharp, 2.5e-7));
    EXPECT_EQ(0, check_fix_vertex_org2(&st.block, &r.row, sharp, 2.5e-7));
    vf_expect_at(vf_org(st, v), 0, -0.002, 0, 0);
}

TEST(VertexPointFixes, TheEndsOfAnIsoEdgeSettleOnOneValue)
{
    set_default_translator_options();
    brep_test_store st;
    // The plane z = 0 with u along x: an edge along u = 0.2 whose ends lie
    // at u = 0.1 and 0.3.
    const int plane = vf_axis_plane(st, 2, 0);
    const double a[3] = {0.2, 0, 0}, b[3] = {0.2, 1, 0};
    const int edge_id = st.add_edge(vf_line(st, a, b));
    const int v0 = vf_vertex(st, 0.1, 0, 0), v1 = vf_vertex(st, 0.3, 1, 0);
    edge_data e = vf_edge_row(edge_id, plane, -1, 5);
    e.vrow[0] = 0;
    e.vrow[1] = 1;
    struct {
        int ctype;
        double x0, x1;
    } cases[] = {{0, 0.2, 0.2}, {2, 0.1, 0.3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ctype);
        double *o0 = static_cast<vertex *>(st.block.gco_data[v0].entity)->org;
        double *o1 = static_cast<vertex *>(st.block.gco_data[v1].entity)->org;
        o0[0] = 0.1;
        o1[0] = 0.3;
        vf_row r0(v0, {plane}, {0}), r1(v1, {plane}, {0});
        vertex_data verts[2] = {r0.row, r1.row};
        verts[0].ctype = verts[1].ctype = c.ctype;
        double iso = 0.2;
        EXPECT_EQ(0, fix_iso_edge_vertices(&st.block, plane, 0, 1, &iso, "test", &e, verts));
        EXPECT_NEAR(0.2, iso, 1e-15);
        EXPECT_NEAR(c.x0, o0[0], 1e-15);
        EXPECT_NEAR(c.x1, o1[0], 1e-15);
        EXPECT_EQ(c.ctype == 0 ? 1 : 2, verts[0].ctype);
        if (c.ctype == 0) {
            EXPECT_EQ(static_cast<const edge *>(st.block.gco_data[edge_id].entity)->curvid, verts[1].ccurve1);
            EXPECT_EQ(1.0, verts[1].cparam1);
        }
    }
}

TEST(VertexPointFixes, ConicsCompareByKindSizePlaceAndFrame)
{
    const double c[3] = {1, 2, 3}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, flipped[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    conic *a = create_conic(200, c, 2.0, 0.0, 1.0, frame);
    conic *same = create_conic(200, c, 2.0, 0.0, 1.0, frame);
    conic *reversed = create_conic(200, c, 2.0, 0.0, 1.0, flipped);
    conic *wider = create_conic(200, c, 2.0 + 1e-7, 0.0, 1.0, frame);
    EXPECT_EQ(1, conics_equal(a, same, 1e-8));
    EXPECT_EQ(0, conics_equal(a, reversed, 1e-8));
    EXPECT_EQ(0, conics_equal(a, wider, 1e-8));
    for (conic *x : {a, same, reversed, wider})
        free_conic(&x);
}

TEST(VertexIntersectionFixes, RowsWithUnusedEdgeSlotsRunClean)
{
    set_default_translator_options();
    brep_test_store st;
    const int s[4] = {vf_axis_plane(st, 0, 1), vf_axis_plane(st, 1, 2), vf_axis_plane(st, 2, 3),
                      vf_axis_plane(st, 2, 3.5)};
    const double a[3] = {1, 2, 0}, b[3] = {1, 2, 5};
    const int edge_id = st.add_edge(vf_line(st, a, b));
    const edge_data edges[2] = {vf_edge_row(edge_id, s[0], s[1], 2), vf_edge_row(edge_id, s[1], s[2], 2)};
    const int v = vf_vertex(st, 1.001, 2.001, 3.001);
    // Four surfaces, two real edges, the other slots unused.
    vf_row r(v, {s[0], s[1], s[2], s[3]}, {-1, 0, -1, 1}, {0.001, 0.001, 0.001, 0.5});
    EXPECT_EQ(0, fix_vertex_org3a(&st.block, &r.row, edges, 2.5e-7));
    vf_expect_at(vf_org(st, v), 1, 2, 3, 1e-12);
    EXPECT_EQ(-1, fix_vertex_org_ninter4(&st.block, &r.row, edges, 2.5e-7));  // four planes
    EXPECT_EQ(0, fix_vertex_org5(&st.block, &r.row, edges, 2.5e-7));
    EXPECT_EQ(0, fix_vertex_org0(&st.block, &r.row, edges));
    EXPECT_EQ(0, fix_vertex_org2a(&st.block, &r.row, edges, 2.5e-7));
    vf_row one(v, {s[0]}, {-1, -1, 0});
    EXPECT_EQ(0, fix_vertex_org_one_surface(&st.block, &one.row, edges, 2.5e-7));
    vf_row none(v, {s[0]}, {-1, -1});
    EXPECT_EQ(-1, fix_vertex_org_one_surface(&st.block, &none.row, edges, 2.5e-7));
}

#ifdef QX_HAVE_OCCT

namespace {

// The psurface as Open CASCADE's B-spline surface (rows of poles along v).
Handle(Geom_BSplineSurface) vf_occt_surface(const psurface *p)
{
    TColgp_Array2OfPnt poles(1, p->ncols, 1, p->nrows);
    for (int r = 0; r < p->nrows; r++)
        for (int c = 0; c < p->ncols; c++) {
            const double *q = p->rows[r] + 4 * c;
            poles.SetValue(c + 1, r + 1, gp_Pnt(q[0] + p->origin[0], q[1] + p->origin[1], q[2] + p->origin[2]));
        }
    auto knots = [](const double *k, int n, int degree, TColStd_Array1OfReal **values,
                    TColStd_Array1OfInteger **mults) {
        std::vector<double> v;
        std::vector<int> m;
        for (int i = 0; i < n; i++) {
            if (!v.empty() && std::fabs(k[i] - v.back()) < 1e-12) {
                m.back()++;
            } else {
                v.push_back(k[i]);
                m.push_back(1);
            }
        }
        m.front()++;
        m.back()++;
        (void)degree;
        *values = new TColStd_Array1OfReal(1, static_cast<int>(v.size()));
        *mults = new TColStd_Array1OfInteger(1, static_cast<int>(v.size()));
        for (size_t i = 0; i < v.size(); i++) {
            (*values)->SetValue(static_cast<int>(i) + 1, v[i]);
            (*mults)->SetValue(static_cast<int>(i) + 1, m[i]);
        }
    };
    TColStd_Array1OfReal *uk = nullptr, *vk = nullptr;
    TColStd_Array1OfInteger *um = nullptr, *vm = nullptr;
    knots(p->uknots, p->ncols + p->degree_u - 1, p->degree_u, &uk, &um);
    knots(p->vknots, p->nrows + p->degree_v - 1, p->degree_v, &vk, &vm);
    Handle(Geom_BSplineSurface) s = new Geom_BSplineSurface(poles, *uk, *vk, *um, *vm, p->degree_u, p->degree_v);
    delete uk;
    delete vk;
    delete um;
    delete vm;
    return s;
}

}  // namespace

TEST(VertexFixesOcct, ThePsurfaceTopAgreesWithOpenCascade)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("psurf_top", &s));
    int top = -1;
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header->entity_type == PSURFACE)
            top = id;
    ASSERT_GE(top, 0);
    Handle(Geom_BSplineSurface) ref = vf_occt_surface(static_cast<const psurface *>(s.gco_data[top].entity));
    // Planes x = 0.7 and y = 1.1 cut the top where u = 0.35, v = 1.1 / 3.
    const double ox[3] = {0.7, 0, 0}, oy[3] = {0, 1.1, 0};
    const int px = add_brep_fixture_entry(&s, PLANE, create_plane(2500, 1.0, 0.0, 0.0, -0.7, ox, vf_y, vf_z), 'g');
    const int py = add_brep_fixture_entry(&s, PLANE, create_plane(2500, 0.0, 1.0, 0.0, -1.1, oy, vf_z, vf_x), 'g');
    const int three[3] = {px, py, top};
    double p[3] = {0.6, 1.2, 4.2}, d[3];
    ASSERT_EQ(0, intersect_three_surfaces(&s, three, p, d, 1e-9));
    const gp_Pnt at = ref->Value(0.35, 1.1 / 3);
    vf_expect_at(p, at.X(), at.Y(), at.Z(), 1e-9);
    // A slanted line through the top crosses it where Open CASCADE says.
    const double a[3] = {0.3, 0.4, 3.0}, b[3] = {1.6, 2.5, 5.5};
    const int line =
        add_brep_fixture_entry(&s, STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304), 'g');
    double q[3] = {1.0, 1.5, 4.4};
    ASSERT_EQ(0, intersect_curve_and_surface(&s, line, top, q, 1e-10));
    Handle(Geom_Line) occt_line =
        new Geom_Line(gp_Pnt(a[0], a[1], a[2]), gp_Dir(b[0] - a[0], b[1] - a[1], b[2] - a[2]));
    GeomAPI_IntCS crossing(occt_line, ref);
    ASSERT_TRUE(crossing.IsDone());
    ASSERT_EQ(1, crossing.NbPoints());
    {
        SCOPED_TRACE("line crossing");
        vf_expect_at(q, crossing.Point(1).X(), crossing.Point(1).Y(), crossing.Point(1).Z(), 1e-9);
    }
    // A vertex off the top alone moved onto it: the foot Open CASCADE finds.
    const int v = add_brep_fixture_entry(&s, VERTEX, create_vertex(2300, q, 0, 0, nullptr), 'g');
    double *o = static_cast<vertex *>(s.gco_data[v].entity)->org;
    o[2] += 0.01;
    const gp_Pnt off(o[0], o[1], o[2]);
    edge_data e = vf_edge_row(line, top, -1, 5);
    vf_row r(v, {top}, {0});
    // The vertex lists no edge, so reposition_vertex_on_edges leaves it and
    // only the projection onto the top moves it.
    fix_vertex_org_one_surface(&s, &r.row, &e, 2.5e-7);
    GeomAPI_ProjectPointOnSurf foot(off, ref);
    ASSERT_GT(foot.NbPoints(), 0);
    {
        // That projection searches to 1e-8: along the surface the foot is
        // as near as that, across it (the vertex on the top) far nearer.
        SCOPED_TRACE("foot");
        vf_expect_at(o, foot.NearestPoint().X(), foot.NearestPoint().Y(), foot.NearestPoint().Z(), 1e-8);
        GeomAPI_ProjectPointOnSurf on(gp_Pnt(o[0], o[1], o[2]), ref);
        ASSERT_GT(on.NbPoints(), 0);
        EXPECT_LT(on.LowerDistance(), 1e-12);
    }
    free_gco_block(&s);
}

#endif
