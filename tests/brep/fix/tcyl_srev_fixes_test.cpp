// Tabulated cylinder fixes type 4 (parallel neighbours touching along a
// ruling) and types 5 and 7 (a circular tabulated cylinder made coaxial
// with a surface of revolution): already touching cylinders hardly move, a
// touch search that wanders off leaves the generator alone, an already
// coaxial cylinder is left as it is, the first failed edge refit is the
// fix's result, and the rod whose tabulated part was knocked sideways is
// solved, passed and checked by the kernel whole again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "brep/fix_passes/edge_fix_pass.h"
#include "brep/fix_passes/fixer_checks.h"
#include "brep/fix_passes/multi_surface_vertices.h"
#include "brep/fix_solvers/tcyl_records.h"
#include "brep/fix_solvers/tcyl_srev_fixes.h"
#include "brep/fix_solvers/tcyl_type4_fix.h"
#include "brep/fix_passes/vertex_origin_pass.h"
#include "brep/fix_passes/zero_length_edges.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/brep/fix/edge_fix_fixtures.h"
#include "tests/brep/fix/tcyl_fix_fixtures.h"
#include "tests/support/store/brep_constraint_rows.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

namespace {

// A circle of radius 1 about the origin and one of radius 2 about (3, 0)
// swept up z from 0 to 4: they touch along the ruling x = 1, y = 0, the
// shared edge. The first is this face's surface (row 0), the second the
// neighbour (row 1).
struct ts_touching {
    tf_rows r;
    int own = -1, other = -1, e = -1;
    ts_touching()
    {
        const double o[3] = {0, 0, 0}, c[3] = {3, 0, 0}, z0[3] = {0, 0, 0}, z4[3] = {0, 0, 4};
        own = r.st.add(TCYLINDER, tf_tcyl(0, 4, z0, z4, CONIC, tf_circle(o, 1)));
        other = r.st.add(TCYLINDER, tf_tcyl(0, 4, z0, z4, CONIC, tf_circle(c, 2)));
        r.vertex(1, 1e-7, 0);
        r.vertex(1, -1e-7, 4);
        const double a[3] = {1, 1e-7, 0}, b[3] = {1, -1e-7, 4};
        e = r.edge(r.line(a, b), 0, 1, own, other);
        r.edges[e].bnd1 = 5;  // an inner ruling of both
        r.edges[e].bnd2 = 5;
    }
    const conic *generator() { return static_cast<const conic *>(r.record<tcylinder>(own)->generator->curve); }
};

// The same centre and frame, value by value.
bool ts_same_place(const conic &a, const conic &b)
{
    bool same = a.vertex.x == b.vertex.x && a.vertex.y == b.vertex.y && a.vertex.z == b.vertex.z;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            same = same && a.orient[r][c] == b.orient[r][c];
    return same;
}

double ts_centre_x(const conic *c)
{
    return c->orient[0][0] * c->vertex.x + c->orient[0][1] * c->vertex.y + c->orient[0][2] * c->vertex.z;
}

double ts_centre_y(const conic *c)
{
    return c->orient[1][0] * c->vertex.x + c->orient[1][1] * c->vertex.y + c->orient[1][2] * c->vertex.z;
}

}  // namespace

TEST(TcylTypeFour, CylindersAlreadyTouchingShiftByLessThanANanometre)
{
    set_default_translator_options();
    ts_touching t;
    tf_face_rows f({t.own, t.other}, {{t.e}, {t.e}});
    const int col = f.add(0, 4, 1);
    const double org[3] = {1, 0, 2.5};
    for (int k = 0; k < 3; k++)
        f.table[0].constraints[col].org[k] = org[k];
    ASSERT_EQ(
        0, fix_tcyl_type4(&t.r.st.block, 0, f.table, t.own, col, f.faces.data(), t.r.edges.data(), t.r.verts.data()));
    EXPECT_LT(std::hypot(ts_centre_x(t.generator()), ts_centre_y(t.generator())), 1e-9);
    // The edge and its ends on the ruling through the touching point.
    for (int i = 0; i < 2; i++) {
        EXPECT_NEAR(1.0, t.r.org(i)[0], 1e-9);
        EXPECT_NEAR(0.0, t.r.org(i)[1], 1e-9);
        EXPECT_EQ(1, t.r.verts[i].ctype);
    }
    EXPECT_NEAR(4.0, t.r.org(1)[2], 1e-12);
}

TEST(TcylTypeFour, ATouchSearchThatWandersOffLeavesTheGeneratorWhereItWas)
{
    set_default_translator_options();
    ts_touching t;
    tf_face_rows f({t.own, t.other}, {{t.e}, {t.e}});
    const int col = f.add(0, 4, 1);
    // A point half a unit off the touching line: the first step back and
    // forth between the circles already runs 0.09 long.
    const double org[3] = {1, 0.5, 2};
    for (int k = 0; k < 3; k++)
        f.table[0].constraints[col].org[k] = org[k];
    const conic before = *t.generator();
    std::string log;
    {
        ef_log capture;
        EXPECT_EQ(-1, fix_tcyl_type4(&t.r.st.block, 0, f.table, t.own, col, f.faces.data(), t.r.edges.data(),
                                     t.r.verts.data()));
        log = capture.text();
    }
    EXPECT_NE(std::string::npos, log.find("Error in tcyl type4 iso definition")) << log;
    EXPECT_TRUE(ts_same_place(before, *t.generator()));
    EXPECT_EQ(1e-7, t.r.org(0)[1]);
}

namespace {

// The rod's rows: its surfaces and the face rows of its tabulated
// cylinder and surface of revolution.
struct ts_rod {
    gco_block s{};
    brep_fixer_rows rows{};
    int tcyl_row = -1, srev_row = -1;
    explicit ts_rod(double shift = 0)
    {
        set_default_translator_options();
        init_gco_block(&s, 1);
        EXPECT_EQ(0, make_brep_fixture("rod", &s));
        if (shift != 0) {
            const double off[3] = {shift, 0, 0};
            EXPECT_EQ(0, translate_tcylinder(off, tcyl()));
        }
        rebuild();
    }
    ~ts_rod()
    {
        free_brep_fixer_rows(&rows);
        free_gco_block(&s);
    }
    void rebuild()
    {
        free_brep_fixer_rows(&rows);
        EXPECT_EQ(0, build_brep_fixer_rows(&s, last_brep_solid(&s), &rows));
        for (int f = 0; f < rows.nfaces; f++) {
            const int kind = s.gco_data[surface(f)].header->entity_type;
            if (kind == TCYLINDER)
                tcyl_row = f;
            else if (kind == SREVOLUTION)
                srev_row = f;
        }
    }
    // The tabulated cylinder's edge rows as face row 0 of a table of the two
    // sides.
    std::vector<std::vector<int>> side_rows()
    {
        const face_data &f = rows.faces[tcyl_row];
        return {std::vector<int>(f.edge_rows, f.edge_rows + f.nedges), {}};
    }
    int surface(int f) { return static_cast<const face *>(s.gco_data[rows.faces[f].id].entity)->surfid; }
    tcylinder *tcyl()
    {
        for (int id = 0; id < s.num_ents; id++)
            if (s.gco_data[id].header->entity_type == TCYLINDER)
                return static_cast<tcylinder *>(s.gco_data[id].entity);
        return nullptr;
    }
    const conic *circle() { return static_cast<const conic *>(tcyl_at()->generator->curve); }
    tcylinder *tcyl_at() { return static_cast<tcylinder *>(s.gco_data[surface(tcyl_row)].entity); }
    // The edge row between the two side faces.
    int join()
    {
        for (int e = 0; e < rows.nedges; e++)
            if ((rows.edges[e].surf1 == surface(tcyl_row) && rows.edges[e].surf2 == surface(srev_row)) ||
                (rows.edges[e].surf2 == surface(tcyl_row) && rows.edges[e].surf1 == surface(srev_row)))
                return e;
        return -1;
    }
    const conic *join_curve()
    {
        const int c = static_cast<const edge *>(s.gco_data[rows.edges[join()].id].entity)->curvid;
        return s.gco_data[c].header->entity_type == CONIC ? static_cast<const conic *>(s.gco_data[c].entity) : nullptr;
    }
};

}  // namespace

TEST(TcylTypeFive, AnAlreadyCoaxialCylinderIsLeftAsItIsAndWritesNoRadiusLine)
{
    ts_rod rod;
    ASSERT_GE(rod.tcyl_row, 0);
    ASSERT_GE(rod.srev_row, 0);
    tf_face_rows f({rod.surface(rod.tcyl_row), rod.surface(rod.srev_row)}, rod.side_rows());
    // The circle where the surface of revolution's line starts: u = 0.
    const int col = f.add(0, 5, 1, 0.0);
    const conic before = *rod.circle();
    const std::vector<double> grid = tf_grid(rod.tcyl_at());
    std::string log;
    {
        ef_log capture;
        EXPECT_EQ(0, fix_tcyl_type5(&rod.s, 0, f.table, f.table[0].gco_id, col, f.faces.data(), rod.rows.edges,
                                    rod.rows.verts));
        log = capture.text();
    }
    EXPECT_EQ(std::string::npos, log.find("radius change")) << log;
    EXPECT_EQ(before.hmajor, rod.circle()->hmajor);
    EXPECT_TRUE(ts_same_place(before, *rod.circle()));
    EXPECT_EQ(0.0, tf_max_apart(grid, tf_grid(rod.tcyl_at())));
    // The joining circle: one whole turn of radius 3 at z = 4.
    const conic *c = rod.join_curve();
    ASSERT_NE(nullptr, c);
    EXPECT_NEAR(3.0, c->hmajor, 1e-12);
    EXPECT_NEAR(kTfTwoPi, c->end_angle - c->start_angle, 1e-12);
}

TEST(TcylTypeFive, TheFirstFailedEdgeRefitIsTheResult)
{
    // A neighbour closing to a point on its axis: the circle at the apex
    // cannot be had, so the radius stays and the edge cannot be refitted.
    ts_rod rod;
    srevolution *r = static_cast<srevolution *>(rod.s.gco_data[rod.surface(rod.srev_row)].entity);
    string *line = static_cast<string *>(r->generator->curve);
    line->sections[0].points[3] = 0;  // the line's far end onto the axis
    free_srevolution_cache(&r->cache);
    tf_face_rows f({rod.surface(rod.tcyl_row), rod.surface(rod.srev_row)}, rod.side_rows());
    const int col = f.add(0, 5, 1, 1.0);
    std::string log;
    {
        ef_log capture;
        EXPECT_EQ(-1, fix_tcyl_type5(&rod.s, 0, f.table, f.table[0].gco_id, col, f.faces.data(), rod.rows.edges,
                                     rod.rows.verts));
        log = capture.text();
    }
    EXPECT_NE(std::string::npos, log.find("Error in setting of tcyl type5 radius")) << log;
    EXPECT_NE(std::string::npos, log.find("Error in refix of tcyl type5 edge")) << log;
    EXPECT_EQ(3.0, rod.circle()->hmajor);
}

TEST(TcylTypeSeven, ACylinderKnockedSidewaysIsPutBackOnTheAxisWithTheLinesRadius)
{
    ts_rod rod(5e-4);
    tcylinder *t = rod.tcyl_at();
    static_cast<conic *>(t->generator->curve)->hmajor = 3.0002;
    tf_face_rows f({rod.surface(rod.tcyl_row), rod.surface(rod.srev_row)}, rod.side_rows());
    const int col = f.add(0, 7, 1);
    EXPECT_EQ(
        0, fix_tcyl_type7(&rod.s, 0, f.table, f.table[0].gco_id, col, f.faces.data(), rod.rows.edges, rod.rows.verts));
    EXPECT_EQ(3.0, rod.circle()->hmajor);
    EXPECT_NEAR(0.0, std::hypot(ts_centre_x(rod.circle()), ts_centre_y(rod.circle())), 1e-15);
    const conic *c = rod.join_curve();
    ASSERT_NE(nullptr, c);
    EXPECT_NEAR(3.0, c->hmajor, 1e-12);
    EXPECT_NEAR(kTfTwoPi, c->end_angle - c->start_angle, 1e-12);
}

namespace {

// The fixer's passes as its driver runs them after the solvers: the
// vertices on more than three surfaces once, then up to five rounds of the
// vertex, edge, check and zero-length passes, each on fresh rows.
int ts_passes(gco_block *s, int solid)
{
    brep_fixer_rows t{};
    int status = build_brep_fixer_rows(s, solid, &t);
    if (status == 0)
        status = fix_multi_surface_vertices(s, t.fix_tol, t.heal_tol, t.nverts, t.nfaces, t.verts, t.edges, t.faces);
    free_brep_fixer_rows(&t);
    for (int round = 0; status == 0 && round < 5; round++) {
        if (build_brep_fixer_rows(s, solid, &t) != 0) {
            free_brep_fixer_rows(&t);
            return -1;
        }
        status = fix_vertex_orgs(s, t.fix_tol, t.nverts, t.nfaces, t.verts, t.edges, t.faces);
        if (status == 0)
            status = fix_edges_pass(s, t.fix_tol, t.nedges, t.verts, t.edges);
        const int edge_check = status == 0 ? check_edge_surface_dists(s, t.nedges, t.fix_tol, t.edge_ids, t.edges) : 0;
        const int vertex_check = check_vertex_surface_dists(s, t.fix_tol, t.nverts, t.verts, t.edges);
        if (status == 0)
            status = delete_zero_length_edges(s, t.fix_tol, &t.nedges, &t.nverts, t.nfaces, t.verts, t.edges, t.faces,
                                              t.edge_ids, t.vertex_ids);
        free_brep_fixer_rows(&t);
        if (vertex_check == 0 && edge_check != 1)
            break;
    }
    return status;
}

KernelDeviations ts_bare(gco_block *s, std::string *check, double *volume)
{
    std::vector<int> bodies;
    std::string why;
    EXPECT_EQ(0, make_store_bodies(s, &bodies, &why)) << why;
    KernelDeviations d{};
    const int body = bodies.empty() ? 0 : bodies[0];
    EXPECT_EQ(0, kernel_test_deviations(body, &d));
    if (check)
        *check = kernel_body_check(body);
    if (volume) {
        EXPECT_EQ(1, std::sscanf(kernel_body_measures(body, 1000.0).c_str(), "volume %lf", volume));
    }
    kernel_test_reset();
    return d;
}

double ts_worst(const KernelDeviations &d)
{
    return 1000 * std::fmax(d.vertex_face, std::fmax(d.vertex_curve, d.edge_face));
}

}  // namespace

TEST(TcylRod, ARodWhoseTabulatedPartWasKnockedSidewaysIsSolvedAndPassedWholeAgain)
{
    kernel_test_reset();
    ts_rod rod(5e-4);
    EXPECT_NEAR(5e-4, ts_worst(ts_bare(&rod.s, nullptr, nullptr)), 1e-5);
    // The constraint pass's rows, and every tabulated cylinder row with a
    // face before it solved against it.
    brep_constraint_rows cr;
    ASSERT_EQ(0, detect_brep_constraint_rows(&rod.rows, rod.rows.heal_tol, &cr));
    int solved = 0;
    for (std::vector<int> &group : cr.groups) {
        if (group.size() < 2)
            continue;
        std::vector<int> order;
        ASSERT_EQ(0, order_brep_constraint_group(&rod.rows, &cr, group, &order));
        for (int f : order) {
            const constraint &row = cr.rows[f];
            if (row.nbefore <= 0 || rod.s.gco_data[row.gco_id].header->entity_type != TCYLINDER)
                continue;
            int col = -1;
            for (int k = 0; k < row.nconstraint && col < 0; k++)
                if (row.constraints[k].face_id == row.beforelist[0] && row.constraints[k].type != 8)
                    col = k;
            ASSERT_GE(col, 0);
            const int type = row.constraints[col].type;
            ASSERT_TRUE(type == 5 || type == 7) << type;
            auto fix = type == 5 ? fix_tcyl_type5 : fix_tcyl_type7;
            EXPECT_EQ(0, fix(&rod.s, f, cr.rows, row.gco_id, col, rod.rows.faces, rod.rows.edges, rod.rows.verts));
            solved++;
        }
    }
    free_brep_constraint_rows(&cr);
    EXPECT_EQ(1, solved);
    ASSERT_EQ(0, ts_passes(&rod.s, last_brep_solid(&rod.s)));
    rod.rebuild();
    // The axes coincide.
    double d[3], a = 0, b = 0;
    ASSERT_EQ(0, get_tcyl_line_dir(rod.tcyl_at(), d, &a, &b));
    EXPECT_NEAR(1.0, d[2], 1e-9);
    const double *P0 = tfix_directrix_start(rod.tcyl_at());
    EXPECT_LE(std::hypot(ts_centre_x(rod.circle()) + P0[0], ts_centre_y(rod.circle()) + P0[1]), 1e-9);
    // The joining edge is a whole circle of radius 3.
    const conic *c = rod.join_curve();
    ASSERT_NE(nullptr, c);
    EXPECT_NEAR(3.0, c->hmajor, 1e-9);
    EXPECT_NEAR(kTfTwoPi, c->end_angle - c->start_angle, 1e-9);
    std::string check;
    double volume = 0;
    EXPECT_LE(ts_worst(ts_bare(&rod.s, &check, &volume)), 2.5e-7);
    EXPECT_EQ("check valid", check);
    const double pi = 4 * std::atan(1.0);
    EXPECT_NEAR(90 * pi, volume, 90 * pi * 1e-9);
}
