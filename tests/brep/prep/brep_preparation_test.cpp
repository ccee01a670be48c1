// The B-rep preparation driver and its splits: solids that need nothing
// are not copied, an invalid face fails before any copy, the renumbered
// copy keeps the order of the ids with the solid at 0, creased psurface
// faces are split, closed psurfaces trimmed, edge curves divided at their
// creases (or made smooth where the crease's poles are collinear).
#include "brep/prep/brep_preparation.h"
#include "brep/prep/edge_curve_division.h"
#include "brep/prep/exact_psurfaces.h"
#include "brep/prep/knot_blocks.h"
#include "brep/prep/psurface_face_split.h"

#include "brep/check/face_curvelist_tol.h"
#include "frame/log/run_log.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "geometry/kernels/surface_closure.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/topology_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int prep_find_solid(const gco_block &b)
{
    for (int i = 0; i < b.num_ents; i++)
        if (b.gco_data[i].header &&
            (b.gco_data[i].header->entity_type == BREPSOL || b.gco_data[i].header->entity_type == OPENSOL))
            return i;
    return -1;
}

TEST(PrepareBrep, SolidsThatNeedNothingOrAreInvalid)
{
    struct Case {
        const char *name;
        bool invalid_face, not_a_solid;
        int result;
    } cases[] = {
        {"solid of planes only: no copy", false, false, 0},
        {"a face entry with he_id -1", true, false, -1},
        {"an entry that is no solid", false, true, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gco_block b;
        init_gco_block(&b, 1);
        ASSERT_EQ(0, make_brep_fixture("box", &b));
        const int solid = prep_find_solid(b);
        ASSERT_GE(solid, 0);
        if (c.invalid_face) {
            const brep *s = static_cast<const brep *>(b.gco_data[solid].entity);
            b.gco_data[s->faceid[2]].he_id = -1;
        }
        int new_block = 7, count = b.num_ents, capacity = 0;
        gco_data *copy = reinterpret_cast<gco_data *>(&b);
        const int given = c.not_a_solid ? static_cast<const brep *>(b.gco_data[solid].entity)->faceid[0] : solid;
        EXPECT_EQ(c.result, prepare_brep(b.gco_data, given, &new_block, &copy, &count, &capacity));
        EXPECT_EQ(0, new_block);
        EXPECT_EQ(nullptr, copy);
        EXPECT_EQ(b.num_ents, count);
        free_gco_block(&b);
    }
}

// The flat patch z = 0 over 0 .. 10 with its parameters equal to x and y.
int prep_flat_patch(brep_test_store &st)
{
    std::vector<double> poles = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
    const double origin[3] = {0, 0, 0};
    const double k[2] = {0, 10};
    return st.add(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles.data(), 0.0, k, k, origin, 0, 0, 0, 0, 0, 0, 0));
}

// A face on the flat patch bounded by the cubic pcurve edge (poles in z = 0
// given as x, y pairs, knots 0 0 0 1 1 1 2 2 2) and the straight edge back;
// both edges have their u,v curves and vertices. in_hole: that loop is the
// inner one of a face whose outer loop is the patch's boundary, four
// straight edges that come first in the face's edge list.
struct PrepCreasedEdge {
    brep_test_store st;
    int surface = 0, face_id = 0, edge = 0, line_edge = 0, curve = 0, solid = 0, unrelated = 0;
    std::vector<int> outer;
    explicit PrepCreasedEdge(const std::vector<double> &xy, bool in_hole = false)
    {
        surface = prep_flat_patch(st);
        // An entry the solid does not use, among its own.
        unrelated = st.add(STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 304));
        std::vector<double> p, uv;
        for (size_t i = 0; i < xy.size(); i += 2)
            p.insert(p.end(), {xy[i], xy[i + 1], 0, 1});
        const std::vector<double> knots = {0, 0, 0, 1, 1, 1, 2, 2, 2};
        curve = st.add(PCURVE, prep_pcurve(3, p, knots));
        const double a[3] = {xy[0], xy[1], 0}, b[3] = {xy[xy.size() - 2], xy.back(), 0};
        int line = st.add(STRING, create_string(302, b[0], b[1], b[2], a[0], a[1], a[2], 304));
        int32_t ve[2] = {st.add(VERTEX, create_vertex(2300, a, 0, 0, nullptr)),
                         st.add(VERTEX, create_vertex(2300, b, 0, 0, nullptr))};
        int32_t none[2] = {-1, -1};
        edge = st.add(EDGE, create_edge(2200, curve, 0, none, ve));
        int32_t vl[2] = {ve[1], ve[0]};
        line_edge = st.add(EDGE, create_edge(2200, line, 0, none, vl));
        const double c[10] = {0, 0, 10, 0, 10, 10, 0, 10, 0, 0};
        int32_t cv[4];
        for (int k = 0; in_hole && k < 4; k++) {
            const double at[3] = {c[2 * k], c[2 * k + 1], 0};
            cv[k] = st.add(VERTEX, create_vertex(2300, at, 0, 0, nullptr));
        }
        for (int k = 0; in_hole && k < 4; k++) {
            const int side =
                st.add(STRING, create_string(302, c[2 * k], c[2 * k + 1], 0.0, c[2 * k + 2], c[2 * k + 3], 0.0, 304));
            int32_t ends[2] = {cv[k], cv[(k + 1) % 4]};
            outer.push_back(st.add(EDGE, create_edge(2200, side, 0, none, ends)));
        }
        const int first = int(outer.size());
        face *f = create_face(2100, 0, surface, in_hole ? 2 : 1, first + 2, 1);
        f->nedges[0] = first;
        f->nedges[in_hole ? 1 : 0] = 2;
        for (int k = 0; k < first; k++) {
            f->edgeptr[k] = outer[size_t(k)];
            f->edgecurve[k] = prep_uv_line(c[2 * k], c[2 * k + 1], c[2 * k + 2], c[2 * k + 3]);
        }
        f->edgeptr[first] = edge, f->edgeptr[first + 1] = line_edge;
        f->edgecurve[first] = prep_pcurve(3, p, knots);
        f->edgecurve[first + 1] = prep_uv_line(b[0], b[1], a[0], a[1]);
        face_id = st.add(FACE, f);
        for (int e : outer) {
            struct edge *er = static_cast<struct edge *>(st.block.gco_data[e].entity);
            er->nface = 1;
            er->faceid[0] = face_id;
        }
        for (int k = 0; in_hole && k < 4; k++) {
            int32_t list[2] = {outer[size_t((k + 3) % 4)], outer[size_t(k)]};
            const double at[3] = {c[2 * k], c[2 * k + 1], 0};
            free_vertex(reinterpret_cast<vertex **>(&st.block.gco_data[cv[k]].entity));
            st.block.gco_data[cv[k]].entity = create_vertex(2300, at, 0, 2, list);
        }
        for (int e : {edge, line_edge}) {
            struct edge *er = static_cast<struct edge *>(st.block.gco_data[e].entity);
            er->nface = 1;
            er->faceid[0] = face_id;
        }
        for (int i = 0; i < 2; i++) {
            int32_t list[2] = {edge, line_edge};
            free_vertex(reinterpret_cast<vertex **>(&st.block.gco_data[ve[i]].entity));
            st.block.gco_data[ve[i]].entity = create_vertex(2300, i == 0 ? a : b, 0, 2, list);
        }
        const int32_t nfaces[1] = {1}, faces[1] = {face_id};
        solid = st.add(OPENSOL, create_bsolid(2400, 1, 1, nfaces, faces));
        st.face_at(face_id)->solid = solid;
    }
    pcurve *edge_curve()
    {
        int c = static_cast<struct edge *>(st.block.gco_data[edge].entity)->curvid;
        return static_cast<pcurve *>(st.block.gco_data[c].entity);
    }
};

TEST(EdgeCurveDivision, CreasedEdgeSplitsIntoTwoWithANewVertex)
{
    PrepCreasedEdge m({1, 1, 2, 1, 3, 1.5, 4, 3, 5, 1.5, 6, 1, 7, 1});
    const int before = m.st.block.num_ents;
    int changed = 0;
    ASSERT_EQ(0, divide_edge_curve(&m.st.block, m.edge, &changed));
    EXPECT_EQ(1, changed);
    EXPECT_EQ(before + 3, m.st.block.num_ents);
    // The new vertex at the crease, the new edge in the face's loop.
    const vertex *nv = static_cast<const vertex *>(m.st.block.gco_data[before + 1].entity);
    ASSERT_NE(nullptr, nv);
    EXPECT_NEAR(4.0, nv->org[0], 1e-9);
    EXPECT_NEAR(3.0, nv->org[1], 1e-9);
    face *f = m.st.face_at(m.face_id);
    EXPECT_EQ(3, face_entry_count(f));
    EXPECT_EQ(m.edge, f->edgeptr[0]);
    EXPECT_EQ(before + 2, f->edgeptr[1]);
    EXPECT_EQ(0, pcurve_has_crease(m.edge_curve()));
}

// A creased edge of a face's inner loop (the writer's circle of a hole,
// patch segments meeting at a knot of full multiplicity) is divided where
// it sits in the face's whole edge list, after the outer loop's edges.
TEST(EdgeCurveDivision, CreasedEdgeOfAnInnerLoopSplitsInItsLoop)
{
    PrepCreasedEdge m({1, 1, 2, 1, 3, 1.5, 4, 3, 5, 1.5, 6, 1, 7, 1}, true);
    const int before = m.st.block.num_ents;
    int changed = 0;
    ASSERT_EQ(0, divide_edge_curve(&m.st.block, m.edge, &changed));
    EXPECT_EQ(1, changed);
    EXPECT_EQ(before + 3, m.st.block.num_ents);
    face *f = m.st.face_at(m.face_id);
    ASSERT_EQ(2, f->ndom);
    EXPECT_EQ(4, f->nedges[0]);
    EXPECT_EQ(3, f->nedges[1]);
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(m.outer[size_t(k)], f->edgeptr[k]);
    EXPECT_EQ(m.edge, f->edgeptr[4]);
    EXPECT_EQ(before + 2, f->edgeptr[5]);
    EXPECT_EQ(m.line_edge, f->edgeptr[6]);
    // Each inner u,v curve runs between the 3D ends of its edge: the
    // crease (4, 3) closes the first and opens the second (flat patch,
    // parameters equal to x and y, model units).
    double s0, e0, s1, e1, p[3];
    get_pcurve_extents(f->edgecurve[4], &s0, &e0);
    get_pcurve_extents(f->edgecurve[5], &s1, &e1);
    ASSERT_EQ(0, eval_pcurve_at_params(f->edgecurve[4], 1, &e0, 0, p));
    EXPECT_NEAR(4.0, p[0], 1e-6);
    EXPECT_NEAR(3.0, p[1], 1e-6);
    ASSERT_EQ(0, eval_pcurve_at_params(f->edgecurve[5], 1, &s1, 0, p));
    EXPECT_NEAR(4.0, p[0], 1e-6);
    EXPECT_NEAR(3.0, p[1], 1e-6);
    ASSERT_EQ(0, eval_pcurve_at_params(f->edgecurve[5], 1, &e1, 0, p));
    EXPECT_NEAR(7.0, p[0], 1e-6);
    EXPECT_NEAR(1.0, p[1], 1e-6);
    // The outer loop's u,v curves are untouched.
    const double u = 1;
    ASSERT_EQ(0, eval_pcurve_at_params(f->edgecurve[0], 1, &u, 0, p));
    EXPECT_NEAR(10.0, p[0], 1e-12);
    EXPECT_NEAR(0.0, p[1], 1e-12);
    EXPECT_EQ(0, pcurve_has_crease(m.edge_curve()));
}

TEST(EdgeCurveDivision, CollinearCreaseIsSmoothedNotSplit)
{
    PrepCreasedEdge m({1, 1, 2, 1, 3, 1.5, 4, 2, 6, 3, 7, 2, 8, 1});
    pcurve *original = copy_pcurve(reinterpret_cast<pcurve **>(&m.st.block.gco_data[m.curve].entity));
    const int before = m.st.block.num_ents;
    int changed = 0;
    ASSERT_EQ(0, divide_edge_curve(&m.st.block, m.edge, &changed));
    EXPECT_EQ(1, changed);
    EXPECT_EQ(before, m.st.block.num_ents);
    pcurve *now = m.edge_curve();
    EXPECT_EQ(6, now->npoints);
    EXPECT_EQ(0, pcurve_has_crease(now));
    // The joint stays at 1; the span after it is stretched to twice its
    // length (the second leg is twice the first), and the curve is the
    // same point for point.
    double worst = 0;
    for (int i = 0; i <= 1000; i++) {
        double t = 2.0 * i / 1000, s = t <= 1 ? t : 1 + 2 * (t - 1), p[3], q[3];
        ASSERT_EQ(0, eval_pcurve_at_params(original, 1, &t, 0, p));
        ASSERT_EQ(0, eval_pcurve_at_params(now, 1, &s, 0, q));
        worst = std::max({worst, std::fabs(p[0] - q[0]), std::fabs(p[1] - q[1]), std::fabs(p[2] - q[2])});
    }
    EXPECT_LT(worst, 1e-9);
    free_pcurve(&original);
}

TEST(EdgeCurveDivision, ShortEndSpansAreCutOff)
{
    struct Case {
        const char *name;
        std::vector<double> xs;  // a polyline along x
        int poles;
        double start, end;
    } cases[] = {
        {"last span 0.0003 long cut", {0, 1, 2, 2.0003}, 3, 0, 2},
        {"first span 0.0004 long cut", {0, 0.0004, 1, 2}, 3, 0.0004, 2},
        {"no short span", {0, 1, 2, 3}, 4, 0, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> p, k;
        for (size_t i = 0; i < c.xs.size(); i++)
            p.insert(p.end(), {c.xs[i], 0, 0, 1}), k.push_back(double(i));
        pcurve *pc = prep_pcurve(1, p, k);
        ASSERT_EQ(0, trim_short_end_spans(&pc, 0.0005));
        EXPECT_EQ(c.poles, pc->npoints);
        double s, e, a[3], b[3];
        get_pcurve_extents(pc, &s, &e);
        eval_pcurve_at_params(pc, 1, &s, 0, a);
        eval_pcurve_at_params(pc, 1, &e, 0, b);
        EXPECT_NEAR(c.start, a[0], 1e-12);
        EXPECT_NEAR(c.end, b[0], 1e-12);
        free_pcurve(&pc);
    }
}

// A vertex a little before the start of its edge's curve: the curve's
// range reaches past it; where that would fold a hard-turning cubic, the
// first pole moves onto the vertex instead.
TEST(EdgeCurveDivision, CurvesReachTheirVertices)
{
    struct Case {
        const char *name;
        std::vector<double> poles;
        double vertex_x, vertex_y;
    } cases[] = {
        {"straight cubic extended", {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1}, -0.03, 0},
        {"folding cubic gets its pole moved", {0, 0, 0, 1, 1, 0, 0, 1, 3, 1, 0, 1, 2, 2, 0, 1}, -3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        brep_test_store st;
        int curve = st.add(PCURVE, prep_pcurve(3, c.poles, {0, 0, 0, 1, 1, 1}));
        const double at[3] = {c.vertex_x, c.vertex_y, 0};
        const double end[3] = {c.poles[12], c.poles[13], 0};
        int v0 = st.add(VERTEX, create_vertex(2300, at, 0, 0, nullptr));
        int v1 = st.add(VERTEX, create_vertex(2300, end, 0, 0, nullptr));
        int32_t none[2] = {-1, -1}, ends[2] = {v0, v1};
        int e = st.add(EDGE, create_edge(2200, curve, 0, none, ends));
        free_vertex(reinterpret_cast<vertex **>(&st.block.gco_data[v0].entity));
        int32_t list[1] = {e};
        st.block.gco_data[v0].entity = create_vertex(2300, at, 0, 1, list);
        extend_edge_curves_to_vertex(st.block.gco_data, st.block.num_ents, v0);
        pcurve *pc = static_cast<pcurve *>(st.block.gco_data[curve].entity);
        double s, t, p[3], foot[3], u, dist;
        get_pcurve_extents(pc, &s, &t);
        eval_pcurve_at_params(pc, 1, &s, 0, p);
        project_point_to_pcurve(pc, at, foot, &u, &dist);
        // The curve now reaches the vertex.
        EXPECT_LT(dist, 1e-6) << "start " << p[0] << " " << p[1];
    }
}

TEST(EdgeCurveDivision, ExtensionThatWouldBendBackIsRefused)
{
    // A cubic whose first span turns hard: extending it far backwards folds it.
    std::vector<double> p = {0, 0, 0, 1, 1, 0, 0, 1, 3, 1, 0, 1, 2, 2, 0, 1};
    pcurve *pc = prep_pcurve(3, p, {0, 0, 0, 1, 1, 1});
    EXPECT_EQ(0, pcurve_extension_too_far(pc, 0.5));
    EXPECT_EQ(0, pcurve_extension_too_far(pc, -0.01));
    EXPECT_EQ(-1, pcurve_extension_too_far(pc, -2.0));
    free_pcurve(&pc);
}

// A one-face store on a psurface closed in v with no inner v knot (a
// quartic loop of rows), the face's loop a rectangle of u,v lines.
TEST(PsurfaceFaceSplit, FaceOnPartOfAClosedDirectionTrimsTheSurface)
{
    brep_test_store st;
    int s = prep_square_tube(st, false);
    std::vector<int> e = {st.add_edge(0), st.add_edge(0), st.add_edge(0), st.add_edge(0)};
    int f = prep_uv_face(st, s, e, {0.2, 0.2, 0.8, 0.2, 0.8, 0.8, 0.2, 0.8, 0.2, 0.2});
    psurface *ps = static_cast<psurface *>(st.block.gco_data[s].entity);
    int uc = 0, vc = 0;
    double box[4];
    check_psurface_closed(ps, &uc, &vc, box);
    ASSERT_EQ(1, vc);
    int changed = 0, nnew = -1;
    prep_face_list list{0, 0, nullptr};
    EXPECT_EQ(0, split_closed_psurface_face(&st.block, f, &changed, &nnew, &list));
    EXPECT_EQ(0, nnew);
    EXPECT_EQ(1, changed);
    ps = static_cast<psurface *>(st.block.gco_data[s].entity);
    get_psurface_extents(ps, box);
    EXPECT_NEAR(0.2 - 0.0006, box[1], 1e-9);
    EXPECT_NEAR(0.8 + 0.0006, box[3], 1e-9);
    ps->cache = nullptr;
    check_psurface_closed(ps, &uc, &vc, box);
    EXPECT_EQ(0, vc);
    std::free(list.ids);
}

// Edge data that cannot be rebuilt: only the first attempt's lines reach
// the log, then the one error line; the retries leave nothing.
TEST(PsurfaceFaceSplit, FailedEdgeDataKeepsOnlyTheFirstAttemptsLines)
{
    auto make = [](brep_test_store &st) {
        std::vector<double> poles;
        for (int r = 0; r < 4; r++)
            for (int k = 0; k < 7; k++)
                poles.insert(poles.end(), {k / 2.0, r / 3.0, 0.1 * std::sin(k + r), 1.0});
        const double uk[9] = {0, 0, 0, 1.5, 1.5, 1.5, 3, 3, 3}, vk[6] = {0, 0, 0, 1, 1, 1};
        const double origin[3] = {0, 0, 0};
        int s =
            st.add(PSURFACE, create_psurface(802, 3, 3, 7, 4, poles.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));
        // Edges whose curve is the surface itself: no fit can succeed.
        std::vector<int> e = {st.add_edge(s), st.add_edge(s), st.add_edge(s), st.add_edge(s)};
        return st.add_face(s, e, {1, 1, 1, 1});
    };
    brep_test_store once;
    int f1 = make(once);
    std::string single =
        prep_run_logged([&] { make_face_curvelist_tol(once.block.gco_data, once.block.num_ents, f1, 2e-6, 0); });
    brep_test_store st;
    int f = make(st);
    int changed = 0, nnew = 0, rc = 0;
    prep_face_list list{0, 0, nullptr};
    std::string text = prep_run_logged([&] { rc = split_psurface_face(&st.block, f, &changed, &nnew, &list); });
    EXPECT_NE(0, rc);
    EXPECT_EQ(0, nnew);
    const std::string error = "Error in generation of edge data for face id " + std::to_string(f);
    const size_t at = text.find(error);
    ASSERT_NE(std::string::npos, at) << text;
    EXPECT_EQ(single, text.substr(0, at - (at > 0 && text.compare(at - 7, 7, "ERROR: ") == 0 ? 7 : 0)));
    EXPECT_EQ(std::string::npos, text.find(error, at + 1));
    std::free(list.ids);
}

// The listed new faces added to the solid's one shell, as the callers do.
void prep_add_to_solid(gco_block &b, int solid, const prep_face_list &list)
{
    brep *old = static_cast<brep *>(b.gco_data[solid].entity);
    std::vector<int32_t> all(old->faceid, old->faceid + old->nfaces[0]);
    all.insert(all.end(), list.ids, list.ids + list.count);
    const int32_t nf[1] = {(int32_t)all.size()};
    b.gco_data[solid].entity = create_bsolid(2400, 1, 1, nf, all.data());
    free_bsolid(&old);
}

// V - E + F of the solid's faces: their distinct vertices and edges.
int prep_euler_of(const gco_block &b, int solid)
{
    const brep *sb = static_cast<const brep *>(b.gco_data[solid].entity);
    std::vector<int> edges, vertices;
    for (int i = 0; i < sb->nfaces[0]; i++) {
        const face *f = static_cast<const face *>(b.gco_data[sb->faceid[i]].entity);
        for (int k = 0; k < face_entry_count(f); k++) {
            const int e = f->edgeptr[k];
            if (e <= 0 || std::find(edges.begin(), edges.end(), e) != edges.end())
                continue;
            edges.push_back(e);
            const edge *er = static_cast<const edge *>(b.gco_data[e].entity);
            for (int x = 0; x < 2; x++)
                if (std::find(vertices.begin(), vertices.end(), er->vertid[x]) == vertices.end())
                    vertices.push_back(er->vertid[x]);
        }
    }
    return (int)vertices.size() - (int)edges.size() + sb->nfaces[0];
}

// A face that wraps a psurface closed in u (a square tube round z, u
// 0 .. 1 round it, no inner u knot, one seam edge) is split at the middle
// of the u range: two faces over u 0 .. 0.5 and 0.5 .. 1 sharing the new
// edge, the tube's V - E + F still 0.
TEST(PsurfaceFaceSplit, WrappingFaceSplitAtTheMiddleOfTheRange)
{
    brep_test_store st;
    int s = prep_square_tube(st, true);
    int f = prep_psurface_sheet(st, s, true);
    const int solid = f - 1, seam = st.face_at(f)->edgeptr[1];
    double lo[3], hi[3];
    const double uv_lo[2] = {0.5, 0}, uv_hi[2] = {0.5, 1};
    ASSERT_EQ(0, eval_gco_surface(st.block.gco_data, s, 1, uv_lo, lo));
    ASSERT_EQ(0, eval_gco_surface(st.block.gco_data, s, 1, uv_hi, hi));
    std::string why;
    ASSERT_EQ(0, check_brep_topology(&st.block, solid, 0, &why)) << why;
    ASSERT_EQ(0, prep_euler_of(st.block, solid));
    int changed = 0, nnew = -1, rc = -1;
    prep_face_list list{0, 0, nullptr};
    std::string text = prep_run_logged([&] { rc = split_closed_psurface_face(&st.block, f, &changed, &nnew, &list); });
    EXPECT_EQ(0, rc) << text;
    EXPECT_EQ(0, changed);
    ASSERT_EQ(1, nnew) << text;
    ASSERT_EQ(1, list.count);
    prep_add_to_solid(st.block, solid, list);
    EXPECT_EQ(0, check_brep_topology(&st.block, solid, 0, &why)) << why;
    EXPECT_EQ(0, prep_euler_of(st.block, solid));
    // The one edge both faces share (besides the seam) runs along u = 0.5.
    const face *fa = st.face_at(f), *fb = st.face_at(list.ids[0]);
    int shared = 0;
    for (int i = 0; i < face_entry_count(fa); i++)
        for (int k = 0; k < face_entry_count(fb); k++)
            if (fa->edgeptr[i] == fb->edgeptr[k] && fa->edgeptr[i] != seam)
                shared = fa->edgeptr[i];
    ASSERT_GT(shared, 0);
    const edge *cut = static_cast<const edge *>(st.block.gco_data[shared].entity);
    for (int x = 0; x < 2; x++) {
        const double *o = static_cast<const vertex *>(st.block.gco_data[cut->vertid[x]].entity)->org;
        const double *want = std::fabs(o[2] - lo[2]) < std::fabs(o[2] - hi[2]) ? lo : hi;
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(want[k], o[k], 1e-9) << x;
    }
    std::free(list.ids);
}

// A bicubic patch over 0 .. 3 in u with creases at the given u knots, one
// face over the whole patch bounded by its four sides: one face per smooth
// span, each on a surface without crease, the sheet's V - E + F still 1.
TEST(PsurfaceFaceSplit, CreasedFacesSplitAtEveryCrease)
{
    struct Case {
        const char *name;
        std::vector<double> uknots;
        int faces;
    } cases[] = {
        {"one crease", {0, 0, 0, 1.5, 1.5, 1.5, 3, 3, 3}, 2},
        {"two creases", {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        brep_test_store st;
        const int ncols = (int)c.uknots.size() - 2;
        std::vector<double> poles;
        for (int r = 0; r < 4; r++)
            for (int k = 0; k < ncols; k++)
                poles.insert(poles.end(), {3.0 * k / (ncols - 1), r / 3.0, 0.1 * std::sin(k + r), 1.0});
        const double vk[6] = {0, 0, 0, 1, 1, 1};
        const double origin[3] = {0, 0, 0};
        int s = st.add(PSURFACE, create_psurface(802, 3, 3, ncols, 4, poles.data(), 0.0, c.uknots.data(), vk, origin, 0,
                                                 0, 0, 0, 0, 0, 0));
        int f = prep_psurface_sheet(st, s, false);
        const int solid = f - 1;
        std::string why;
        ASSERT_EQ(0, check_brep_topology(&st.block, solid, 0, &why)) << why;
        int changed = 0, nnew = 0, rc = -1;
        prep_face_list list{0, 0, nullptr};
        std::string text = prep_run_logged([&] { rc = split_psurface_face(&st.block, f, &changed, &nnew, &list); });
        EXPECT_EQ(0, rc) << text;
        ASSERT_EQ(c.faces - 1, nnew) << text;
        prep_add_to_solid(st.block, solid, list);
        EXPECT_EQ(0, check_brep_topology(&st.block, solid, 0, &why)) << why;
        EXPECT_EQ(1, prep_euler_of(st.block, solid));
        double width = 0;
        for (int i = -1; i < list.count; i++) {
            const int id = i < 0 ? f : list.ids[i];
            const face *fr = st.face_at(id);
            double box[4];
            ASSERT_EQ(0, get_face_uv_box(fr, box));
            width += box[2] - box[0];
            const psurface *ps = static_cast<const psurface *>(st.block.gco_data[fr->surfid].entity);
            knot_blocks d = get_knot_blocks(ps->uknots, ps->ncols + ps->degree_u - 1);
            EXPECT_EQ(0, count_knot_creases(d, ps->degree_u)) << "face " << id;
        }
        EXPECT_NEAR(3.0, width, 1e-6);
        std::free(list.ids);
    }
}

TEST(PrepareBrep, CopyOfASolidThatNeedsNothingIsThrownAway)
{
    gco_block b;
    init_gco_block(&b, 1);
    ASSERT_EQ(0, make_brep_fixture("psurf_box", &b));
    const int solid = prep_find_solid(b);
    ASSERT_GE(solid, 0);
    int new_block = 0, count = b.num_ents, capacity = 0;
    gco_data *copy = nullptr;
    EXPECT_EQ(0, prepare_brep(b.gco_data, solid, &new_block, &copy, &count, &capacity));
    EXPECT_EQ(0, new_block);
    EXPECT_EQ(nullptr, copy);
    EXPECT_EQ(b.num_ents, count);
    std::string why;
    EXPECT_EQ(0, check_brep_topology(&b, solid, 0, &why)) << why;
    free_gco_block(&b);
}

TEST(PrepareBrep, RenumberedCopyKeepsTheOrderOfIds)
{
    PrepCreasedEdge m({1, 1, 2, 1, 3, 1.5, 4, 3, 5, 1.5, 6, 1, 7, 1});
    const int before = m.st.block.num_ents;
    // The caller's count may also be unknown (0): the solid's ids bound it.
    for (int given : {before, 0}) {
        SCOPED_TRACE(given);
        PrepCreasedEdge fresh({1, 1, 2, 1, 3, 1.5, 4, 3, 5, 1.5, 6, 1, 7, 1});
        int new_block = 0, count = given, capacity = 0;
        gco_data *copy = nullptr;
        ASSERT_EQ(0, prepare_brep(fresh.st.block.gco_data, fresh.solid, &new_block, &copy, &count, &capacity));
        ASSERT_EQ(1, new_block);
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(OPENSOL, copy[0].header->entity_type);
        EXPECT_EQ(fresh.solid, copy[0].he_id);
        // Every entry but the solid and the unrelated one, in the order of
        // the old ids (the he_ids of the store are its ids), then the three
        // entries of the crease split.
        const int marked = before - 2;
        EXPECT_EQ(1 + marked + 3, count);
        EXPECT_GE(capacity, count);
        for (int i = 2; i <= marked; i++)
            EXPECT_LT(copy[i - 1].he_id, copy[i].he_id);
        for (int i = 1; i <= marked; i++)
            EXPECT_NE(fresh.unrelated, copy[i].he_id);
        gco_block prepared{copy, count, capacity, -1};
        std::string why;
        EXPECT_EQ(0, check_brep_topology(&prepared, 0, 0, &why)) << why;
        const brep *sb = static_cast<const brep *>(copy[0].entity);
        const face *f = static_cast<const face *>(copy[sb->faceid[0]].entity);
        EXPECT_EQ(3, face_entry_count(f));
        EXPECT_EQ(0, f->solid);
        // The caller's store is as it was.
        EXPECT_EQ(before, fresh.st.block.num_ents);
        EXPECT_EQ(1, pcurve_has_crease(fresh.edge_curve()));
        free_gco_block(&prepared);
    }
}

// A bicubic sheet over u 0 .. creases + 1 with a crease at every whole u
// between, one face over it: a split refused half-way (past the bound of
// the crease splits' depth) is undone whole: the face is named, the solid
// keeps its one face on the whole surface and no split piece is left in
// the copy; a split within the bound gives one face per span.
TEST(PrepareBrep, ARefusedFaceSplitIsUndoneWhole)
{
    struct Case {
        const char *name;
        int creases;
        bool refused;
    } cases[] = {
        {"two creases: three faces", 2, false},
        {"creases past the depth bound: refused", PREP_KNOT_SPLIT_DEPTH + 6, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        brep_test_store st;
        std::vector<double> uknots = {0, 0, 0};
        for (int k = 1; k <= c.creases + 1; k++)
            uknots.insert(uknots.end(), {double(k), double(k), double(k)});
        const int ncols = (int)uknots.size() - 2;
        std::vector<double> poles;
        for (int r = 0; r < 4; r++)
            for (int k = 0; k < ncols; k++)
                poles.insert(poles.end(), {(c.creases + 1.0) * k / (ncols - 1), r / 3.0, 0.1 * std::sin(k + r), 1.0});
        const double vk[6] = {0, 0, 0, 1, 1, 1};
        const double origin[3] = {0, 0, 0};
        const int s = st.add(PSURFACE, create_psurface(802, 3, 3, ncols, 4, poles.data(), 0.0, uknots.data(), vk,
                                                       origin, 0, 0, 0, 0, 0, 0, 0));
        const int f = prep_psurface_sheet(st, s, false);
        const int solid = f - 1;
        int new_block = 0, count = st.block.num_ents, capacity = 0, rc = -1;
        gco_data *copy = nullptr;
        const std::string text =
            prep_run_logged([&] { rc = prepare_brep(st.block.gco_data, solid, &new_block, &copy, &count, &capacity); });
        EXPECT_EQ(0, rc) << text;
        // The edges along u are divided at their creases: a copy comes back.
        ASSERT_EQ(1, new_block) << text;
        gco_block prepared{copy, count, capacity, -1};
        std::string why;
        EXPECT_EQ(0, check_brep_topology(&prepared, 0, 0, &why)) << why;
        const brep *sb = static_cast<const brep *>(copy[0].entity);
        const int faces = sb->nfaces[0];
        // Every face of the copy is the solid's.
        int live_faces = 0;
        for (int id = 0; id < count; id++)
            if (copy[id].header && copy[id].entity && copy[id].header->entity_type == FACE && copy[id].he_id >= 0)
                live_faces++;
        EXPECT_EQ(faces, live_faces) << text;
        const std::string named = "Error in split of brep face " + std::to_string(f) + " ";
        if (!c.refused) {
            EXPECT_EQ(c.creases + 1, faces) << text;
            EXPECT_EQ(std::string::npos, text.find(named)) << text;
            free_gco_block(&prepared);
            continue;
        }
        EXPECT_NE(std::string::npos, text.find(named)) << text;
        ASSERT_EQ(1, faces) << text;
        // The face keeps its whole surface, pole for pole.
        const face *kept = static_cast<const face *>(copy[sb->faceid[0]].entity);
        const psurface *ps = static_cast<const psurface *>(copy[kept->surfid].entity);
        ASSERT_EQ(ncols, ps->ncols);
        ASSERT_EQ(4, ps->nrows);
        EXPECT_DOUBLE_EQ(0.0, ps->uknots[0]);
        EXPECT_DOUBLE_EQ(c.creases + 1.0, ps->uknots[ncols + 1]);
        for (int r = 0; r < 4; r++)
            for (int k = 0; k < 4 * ncols; k++)
                EXPECT_DOUBLE_EQ(poles[size_t(4 * ncols * r + k)],
                                 ps->rows[r][k] + (k % 4 < 3 ? ps->origin[k % 4] : 0));
        double box[4];
        ASSERT_EQ(0, get_face_uv_box(kept, box));
        EXPECT_NEAR(0.0, box[0], 1e-9);
        EXPECT_NEAR(c.creases + 1.0, box[2], 1e-9);
        free_gco_block(&prepared);
    }
}

}  // namespace
