// The solid check: points onto two surfaces' intersection, plane sections
// of cylinders and cones as exact conics, the whole check of a solid (run
// twice, all slivers) and the NX writer's edge pass.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "brep/check/edge_tolerance_improvement.h"
#include "brep/check/solid_check.h"
#include "brep/check/solid_check_attributes.h"
#include "brep/check/surface_intersection_points.h"
#include "frame/log/translator_options.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/degree_raising.h"
#include "tests/brep/brep_test_store.h"
#include "tests/brep/topology_snapshot.h"

namespace {

const double sct_pi = 3.14159265358979323846;

// Count of each check attribute code over the store.
std::map<int, int> sct_codes(const gco_block &s)
{
    std::map<int, int> out;
    for (int id = 0; id < s.num_ents; id++) {
        const attributes *a = s.gco_data[id].attributes;
        for (int r = 0; a && r < a->count; r++)
            if (a->items[r].code >= 5001 && a->items[r].code <= 5101)
                out[a->items[r].code]++;
    }
    return out;
}

int sct_plane(brep_test_store &s, const double org[3], const double u[3], const double v[3])
{
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return s.add(PLANE, create_plane(2500, n[0], n[1], n[2], n[0] * org[0] + n[1] * org[1] + n[2] * org[2], org, u, v));
}

// An edge between a face on each surface over the curve, its vertices at
// the curve's ends.
int sct_edge_between(brep_test_store &s, int curve, int s1, int s2)
{
    double ends[6];
    const double t[2] = {0, 1};
    EXPECT_EQ(0, eval_gco_curve(s.block.gco_data, curve, 2, t, 1, ends));
    int32_t v[2] = {s.add(VERTEX, create_vertex(2300, ends, 0, 0, nullptr)),
                    s.add(VERTEX, create_vertex(2300, ends + 3, 0, 0, nullptr))};
    int32_t faces[2] = {-1, -1};
    const int e = s.add(EDGE, create_edge(2200, curve, 2, faces, v));
    const int f1 = s.add_face(s1, {e}, {1}), f2 = s.add_face(s2, {e}, {-1});
    edge *ed = static_cast<edge *>(s.block.gco_data[e].entity);
    ed->faceid[0] = f1;
    ed->faceid[1] = f2;
    return e;
}

}  // namespace

TEST(SolidCheck, PointsConvergeOntoTwoSurfaces)
{
    set_default_translator_options();
    brep_test_store s;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    const int yz = sct_plane(s, o, y, z), zx = sct_plane(s, o, z, x);
    const double tol = 1e-3;
    double P[3] = {0.3, 0.2, 5.0}, na[3], nb[3], uva[2], uvb[2];
    ASSERT_EQ(0, point_to_surface_intersection(s.block.gco_data, yz, zx, tol, P, na, nb, uva, uvb, 0));
    EXPECT_NEAR(0.0, P[0], 0.01 * tol);
    EXPECT_NEAR(0.0, P[1], 0.01 * tol);
    EXPECT_NEAR(5.0, P[2], 1e-9);
    // Parallel planes touch nowhere: 1e-5 apart their midpoint, 1 apart not.
    for (double gap : {1e-5, 1.0}) {
        const double up[3] = {0, 0, gap};
        const int a = sct_plane(s, o, x, y), b = sct_plane(s, up, x, y);
        double Q[3] = {1, 2, 3};
        const int got = point_to_surface_intersection(s.block.gco_data, a, b, tol, Q, na, nb, uva, uvb, 0);
        if (gap < tol) {
            ASSERT_EQ(0, got);
            EXPECT_NEAR(0.5 * gap, Q[2], 1e-12);
        } else {
            EXPECT_EQ(-1, got);
        }
    }
}

TEST(SolidCheck, PlaneSectionsOfCylindersAndConesAreExact)
{
    set_default_translator_options();
    const double R = 4.0, s45 = std::sqrt(0.5);
    const double o[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    {
        // A tabulated cylinder of radius R about z cut by the plane y = z.
        brep_test_store s;
        // Entry 0 stands for the store's first entry, which no edge uses.
        s.add(CONIC, create_conic(200, o, R, 0.0, 2 * sct_pi, frame));
        conic *arc = create_conic(200, o, R, 0.0, 2 * sct_pi, frame);
        string *dir = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 10.0, 304);
        const int tc = s.add(TCYLINDER, create_tcylinder(1100, 0.0, 10.0, 3, (void **)&dir, 2, (void **)&arc));
        free_conic(&arc);
        free_string(&dir);
        const double u[3] = {1, 0, 0}, v[3] = {0, s45, s45};
        const int pl = sct_plane(s, o, u, v);
        // A first guess: the circle of radius R in the plane.
        const double guess[9] = {1, 0, 0, 0, s45, -s45, 0, s45, s45};
        const int c = s.add(CONIC, create_conic(200, o, R, 0.0, 2 * sct_pi, guess));
        const int e = sct_edge_between(s, c, pl, tc);
        ASSERT_EQ(0, fit_plane_tcyl_edge_conic(s.block.gco_data, e, pl, tc, 1e-6));
        const conic *k = static_cast<const conic *>(s.block.gco_data[c].entity);
        EXPECT_EQ('e', k->type);
        EXPECT_NEAR(R * std::sqrt(2.0), k->hmajor, 1e-12);
        EXPECT_NEAR(R, k->hminor, 1e-12);
        EXPECT_NEAR(2 * sct_pi, k->end_angle - k->start_angle, 1e-9);
    }
    // A cone of half angle 0.3 about z, radius R at z = 0 (a surface of
    // revolution of a straight generator), cut by a level plane and by two
    // inclined ones: every point of the section lies on both.
    const double h = 0.3;
    const double tilts[] = {0.0, 0.4, -0.7};
    for (double tilt : tilts) {
        SCOPED_TRACE(tilt);
        brep_test_store s;
        s.add(CONIC, create_conic(200, o, R, 0.0, 2 * sct_pi, frame));
        string *axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 304);
        string *line = create_string(302, R, 0.0, -5.0, R + 10.0 * std::tan(h), 0.0, 10.0, 304);
        line->sections[0].points[0] = R - 5.0 * std::tan(h);
        generator *g = create_generator(1200, 3, (void **)&line);
        const int sr = s.add(SREVOLUTION, create_srevolution(1300, 0.0, 2 * sct_pi, &axis, &g));
        free_string(&axis);
        free_string(&line);
        free_generator(&g);
        const double org[3] = {0, 0, 2.0};
        const double u[3] = {std::cos(tilt), 0, std::sin(tilt)}, v[3] = {0, 1, 0};
        const int pl = sct_plane(s, org, u, v);
        const double guess[9] = {std::cos(tilt), 0, -std::sin(tilt), 0, 1, 0, std::sin(tilt), 0, std::cos(tilt)};
        const int c = s.add(CONIC, create_conic(200, org, 5.0, 0.0, 2 * sct_pi, guess));
        const int e = sct_edge_between(s, c, pl, sr);
        ASSERT_EQ(0, fit_plane_srev_edge_conic(s.block.gco_data, e, pl, sr, 1e-9));
        const conic *k = static_cast<const conic *>(s.block.gco_data[c].entity);
        EXPECT_EQ(tilt == 0.0 ? 'a' : 'e', k->type);
        const double n[3] = {-std::sin(tilt), 0, std::cos(tilt)};
        for (int i = 0; i < 12; i++) {
            const double t = k->start_angle + (k->end_angle - k->start_angle) * i / 12;
            double P[3];
            ASSERT_EQ(0, eval_conic(k, 1, &t, 0, P));
            EXPECT_NEAR(0.0, n[0] * (P[0] - org[0]) + n[2] * (P[2] - org[2]), 1e-12);
            EXPECT_NEAR(R + P[2] * std::tan(h), std::hypot(P[0], P[1]), 1e-12);
        }
    }
}

TEST(SolidCheck, RunTwiceLeavesOneSetOfAttributes)
{
    set_default_translator_options();
    TopoStore s("box");
    gco_data *E = s.block.gco_data;
    ASSERT_EQ(0, check_viewer_tols(E, s.block.num_ents, 0, 0.1, 0.1, 0.1));
    const std::map<int, int> once = sct_codes(s.block);
    EXPECT_EQ(12, once.at(CHECK_EDGE_TOL));
    EXPECT_EQ(12, once.at(CHECK_FACE_EDGE_TOL));
    EXPECT_EQ(12, once.at(CHECK_EDGE_TYPE_AND_FORM));
    EXPECT_EQ(12, once.at(CHECK_EDGE_CURVE_LENGTH));
    EXPECT_EQ(8, once.at(CHECK_VERTEX_TOL));
    EXPECT_EQ(8, once.at(CHECK_VERTEX_CURVE_TOL));
    EXPECT_EQ(6, once.at(CHECK_FACE_EDGE_ANGLES));
    EXPECT_EQ(0u, once.count(CHECK_FACE_SLIVER_WIDTH));
    EXPECT_EQ(0u, once.count(CHECK_FACE_SELF_INTERSECT));
    ASSERT_EQ(0, check_viewer_tols(E, s.block.num_ents, 0, 0.1, 0.1, 0.1));
    EXPECT_EQ(once, sct_codes(s.block));
    // Box edges are sharp: EDGE_TYPE_AND_FORM 1, lengths 10, 20, 30.
    for (int id = 0; id < s.block.num_ents; id++) {
        if (E[id].header->entity_type != EDGE)
            continue;
        int row = -1;
        ASSERT_EQ(0, get_attribute_index(E, id, CHECK_EDGE_TYPE_AND_FORM, &row));
        EXPECT_EQ(1, E[id].attributes->items[row].values[0].i);
    }
}

// Every value of the check attributes of one code over the store, by id.
std::map<int, std::vector<double>> sct_values(const gco_block &s, int code)
{
    std::map<int, std::vector<double>> out;
    for (int id = 0; id < s.num_ents; id++) {
        const attributes *a = s.gco_data[id].attributes;
        for (int r = 0; a && r < a->count; r++) {
            const Gco_attribute &item = a->items[r];
            if (item.code != code)
                continue;
            for (int k = 0; k < item.count; k++)
                out[id].push_back(item.type == 'i' ? double(item.values[k].i) : item.values[k].d);
        }
    }
    return out;
}

TEST(SolidCheck, TheEdgeAndVertexPassMeasuresAsTheWholeCheckWithoutFaceMeasures)
{
    set_default_translator_options();
    // A corner off its planes (gaps measured), a loop through one vertex
    // twice (a crossing the whole check marks), curved faces and a
    // psurface top (edge forms along sides and iso lines).
    for (const char *name : {"box_perturbed", "bowtie", "cylinder", "psurf_top", "torus_hole"}) {
        SCOPED_TRACE(name);
        TopoStore whole(name), edges(name);
        int solid = 0;
        while (solid < whole.block.num_ents && whole.block.gco_data[solid].header->entity_type != BREPSOL &&
               whole.block.gco_data[solid].header->entity_type != OPENSOL)
            solid++;
        ASSERT_LT(solid, whole.block.num_ents);
        const int a = check_viewer_tols(whole.block.gco_data, whole.block.num_ents, solid, 0.1, 0.1, 0.1);
        // Face attributes of an earlier whole check go with the new pass.
        ASSERT_EQ(a, check_viewer_tols(edges.block.gco_data, edges.block.num_ents, solid, 0.1, 0.1, 0.1));
        EXPECT_EQ(a, check_viewer_edge_vertex_tols(edges.block.gco_data, edges.block.num_ents, solid));
        for (int code : {CHECK_EDGE_TOL, CHECK_FACE_EDGE_TOL, CHECK_EDGE_TYPE_AND_FORM, CHECK_VERTEX_TOL,
                         CHECK_VERTEX_CURVE_TOL}) {
            const std::map<int, std::vector<double>> want = sct_values(whole.block, code);
            // Only edges between two faces have a FACE_EDGE_TOL (the bowtie and
            // the holed torus are single faces).
            EXPECT_TRUE(!want.empty() || code == CHECK_FACE_EDGE_TOL) << code;
            EXPECT_EQ(want, sct_values(edges.block, code)) << code;
        }
        const std::map<int, int> got = sct_codes(edges.block);
        for (int code :
             {CHECK_EDGE_CURVE_LENGTH, CHECK_FACE_EDGE_ANGLES, CHECK_FACE_SLIVER_WIDTH, CHECK_FACE_EDGE_EDGE_WIDTH,
              CHECK_FACE_SELF_INTERSECT, CHECK_FACE_MIN_WIDTH, CHECK_FACE_SPLIT_DOMAINS})
            EXPECT_EQ(0u, got.count(code)) << code;
        if (std::string(name) == "bowtie") {
            const std::map<int, int> marked = sct_codes(whole.block);
            EXPECT_EQ(1u, marked.count(CHECK_FACE_SELF_INTERSECT) + marked.count(CHECK_FACE_MIN_WIDTH));
        }
    }
    // No solid there: the same refusal.
    TopoStore box("box");
    EXPECT_EQ(-3, check_viewer_edge_vertex_tols(box.block.gco_data, box.block.num_ents, 1));
}

TEST(SolidCheck, AnAllSliverSolidGetsOnlySliverWidths)
{
    set_default_translator_options();
    TopoStore s("box");
    // At a = 50 every face of the 10 x 20 x 30 box is a sliver.
    ASSERT_EQ(0, check_viewer_tols(s.block.gco_data, s.block.num_ents, 0, 50, 50, 50));
    const std::map<int, int> got = sct_codes(s.block);
    EXPECT_EQ(6, got.at(CHECK_FACE_SLIVER_WIDTH));
    for (int code :
         {CHECK_FACE_EDGE_EDGE_WIDTH, CHECK_FACE_SELF_INTERSECT, CHECK_FACE_MIN_WIDTH, CHECK_FACE_SPLIT_DOMAINS})
        EXPECT_EQ(0u, got.count(code)) << code;
}

TEST(SolidCheck, TheEdgePassMakesLinesAndArcsAndCountsFailedSolids)
{
    set_default_translator_options();
    {
        // A box edge as a straight cubic pcurve becomes a two-point string.
        TopoStore s("box");
        gco_data *E = s.block.gco_data;
        const int c = static_cast<const edge *>(E[17].entity)->curvid;
        pcurve *pc = nullptr;
        ASSERT_EQ(0, string_to_pcurve(static_cast<const string *>(E[c].entity), &pc));
        ASSERT_EQ(0, elevate_pcurve_degree(pc, 2));
        string *old = static_cast<string *>(E[c].entity);
        free_string(&old);
        E[c].entity = pc;
        E[c].header->entity_type = PCURVE;
        EXPECT_EQ(0, check_and_simplify_solid_edges(E, s.block.num_ents, 1e-7));
        EXPECT_EQ(STRING, E[c].header->entity_type);
    }
    for (double units : {1.0, 1e5}) {
        // The plate's hole as a rational pcurve: an arc again, unless its
        // radius (2) reaches 1e5 / units factor.
        set_default_translator_options();
        translator_options.units_factor = units;
        TopoStore s("plate_hole");
        gco_data *E = s.block.gco_data;
        const int c = 13;
        pcurve *pc = nullptr;
        ASSERT_EQ(0, convert_conic_to_rational_pcurve(static_cast<const conic *>(E[c].entity), &pc));
        conic *old = static_cast<conic *>(E[c].entity);
        free_conic(&old);
        E[c].entity = pc;
        E[c].header->entity_type = PCURVE;
        EXPECT_EQ(0, check_and_simplify_solid_edges(E, s.block.num_ents, 1e-7 / units));
        EXPECT_EQ(units == 1.0 ? CONIC : PCURVE, E[c].header->entity_type) << units;
    }
    set_default_translator_options();
    {
        // A solid whose check fails is counted and left as it is.
        TopoStore s("box");
        gco_data *E = s.block.gco_data;
        edge *e = static_cast<edge *>(E[17].entity);
        const int plane_id = static_cast<const face *>(E[e->faceid[0]].entity)->surfid;
        e->curvid = plane_id;
        EXPECT_EQ(1, check_and_simplify_solid_edges(E, s.block.num_ents, 1e-7));
    }
}

TEST(SolidCheck, CurvesArePulledOntoTwoSurfaces)
{
    set_default_translator_options();
    brep_test_store s;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    s.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));  // entry 0, unused
    const int yz = sct_plane(s, o, y, z), zx = sct_plane(s, o, z, x);
    // A cubic Bezier along the z axis, its inner poles off by `off`.
    for (double off : {0.0, 0.05}) {
        SCOPED_TRACE(off);
        const double pts[16] = {0, 0, 0, 1, off, -off, 3, 1, -off, off, 7, 1, 0, 0, 10, 1};
        const double knots[6] = {0, 0, 0, 1, 1, 1}, range[2] = {0, 1};
        pcurve *pc = create_pcurve(702, 3, 4, pts, knots, o, 0, range, 0, 0, 0, 0, 0);
        ASSERT_NE(nullptr, pc);
        std::vector<double> poles;
        for (int i = 0; i < 4; i++)
            poles.insert(poles.end(), {pts[4 * i], pts[4 * i + 1], pts[4 * i + 2]});
        const double tol = 1e-4;
        EXPECT_EQ(
            0, massage_curve_to_surfaces(s.block.gco_data, yz, zx, pc, tol, 4, 3, knots, poles.data(), nullptr, 0, 0));
        for (int i = 0; i <= 20; i++) {
            const double t = i / 20.0;
            double P[3];
            ASSERT_EQ(0, eval_pcurve(pc, 1, &t, 0, P));
            EXPECT_LE(std::hypot(P[0], P[1]), tol) << t;
        }
        if (off == 0.0) {
            for (int i = 0; i < 16; i++)
                EXPECT_EQ(pts[i], pc->points[i]) << i;
        }
        free_pcurve(&pc);
    }
}

TEST(SolidCheck, AnEdgeCurveOffItsFacesIsRefittedOntoThem)
{
    set_default_translator_options();
    TopoStore s("box");
    gco_data *E = s.block.gco_data;
    const edge *e = static_cast<const edge *>(E[17].entity);
    string *line = static_cast<string *>(E[e->curvid].entity);
    for (int k = 0; k < 2; k++) {
        line->sections[0].points[3 * k] += 0.004;
        line->sections[0].points[3 * k + 1] -= 0.003;
    }
    ASSERT_EQ(0, check_viewer_tols(E, s.block.num_ents, 0, 0, 0, 0));
    int row = -1;
    ASSERT_EQ(0, get_attribute_index(E, 17, CHECK_EDGE_TOL, &row));
    EXPECT_GT(E[17].attributes->items[row].values[0].d, 0.001);
    const double x = 1e-4;
    ASSERT_EQ(0, improve_edge_tolerances(E, 0, x));
    // The curve now lies on both planes of its faces.
    const int c = e->curvid;
    for (int i = 0; i <= 10; i++) {
        const double t = i / 10.0;
        double P[3];
        ASSERT_EQ(0, eval_gco_curve(E, c, 1, &t, 1, P));
        for (int f = 0; f < 2; f++) {
            const plane *pl =
                static_cast<const plane *>(E[static_cast<const face *>(E[e->faceid[f]].entity)->surfid].entity);
            EXPECT_LE(
                std::fabs(pl->a * (P[0] - pl->org[0]) + pl->b * (P[1] - pl->org[1]) + pl->c * (P[2] - pl->org[2])), x)
                << t;
        }
    }
    // Edges at their place are left alone.
    EXPECT_EQ(-1, improve_edge_tolerances(E, 17, x));
}
