// The tabulated-cylinder solver and its fixes of types 6, 12, 2 x 6 and
// 2 x 4: a circle between two planes is centred on them (closed forms), a
// circle between two tcylinders is centred as Open CASCADE's
// GccAna_Circ2d2TanRad centres it, the solver dispatches a row's
// dependencies as their types ask and keeps the first failure, and
// fillet_box with its round a tabulated cylinder knocked off its walls is
// solved and passed back into a clean body of its closed-form volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "brep/fix_passes/edge_fix_pass.h"
#include "brep/fix_passes/multi_surface_vertices.h"
#include "brep/fix_solvers/plane_solver.h"
#include "brep/fix_solvers/tcyl_2x4_fix.h"
#include "brep/fix_solvers/tcyl_2x6_fix.h"
#include "brep/fix_solvers/tcyl_solver.h"
#include "brep/fix_solvers/tcyl_type12_fix.h"
#include "brep/fix_solvers/tcyl_type6_fix.h"
#include "brep/fix_passes/vertex_origin_pass.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/brep/fix/tcyl_fix_fixtures.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/support/store/brep_constraint_rows.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

#ifdef QX_HAVE_OCCT
#include <GccAna_Circ2d2TanRad.hxx>
#include <GccEnt.hxx>
#include <GccEnt_QualifiedCirc.hxx>
#include <GccEnt_QualifiedLin.hxx>
#include <gp_Ax2d.hxx>
#include <gp_Circ2d.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Lin2d.hxx>
#include <gp_Pnt2d.hxx>
#endif

namespace {

const double kTsvPi = 4 * std::atan(1.0);

// An empty store and a constraint table of n rows.
struct tsv_model {
    gco_block s{};
    constraint *t = nullptr;
    int n = 0;
    std::vector<face_data> faces;
    explicit tsv_model(int rows) : n(rows), faces(rows)
    {
        set_default_translator_options();
        init_gco_block(&s, 1);
        t = create_constraint_table(rows, 4);
        for (face_data &f : faces)
            f = face_data{0, 0, nullptr};
    }
    ~tsv_model()
    {
        free_constraint_table(t, n);
        free_gco_block(&s);
    }
    int add(int type, void *record) { return add_brep_fixture_entry(&s, type, record, 'g'); }
    // The plane through o with the unit axes u and v.
    int plane_of(const double o[3], const double u[3], const double v[3])
    {
        const double nrm[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        return add(PLANE, create_plane(2500, nrm[0], nrm[1], nrm[2], -(nrm[0] * o[0] + nrm[1] * o[1] + nrm[2] * o[2]),
                                       o, u, v));
    }
    // The tcylinder of the generator swept from the origin along dir over
    // v 0 .. 10.
    int tcyl_of(int type, void *generator, const double dir[3])
    {
        const double P0[3] = {0, 0, 0}, P1[3] = {10 * dir[0], 10 * dir[1], 10 * dir[2]};
        return add(TCYLINDER, tf_tcyl(0.0, 10.0, P0, P1, type, generator));
    }
    // A circle of radius r about C in the plane across z, swept along z.
    int circle_tcyl(const double C[3], double r)
    {
        const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, z[3] = {0, 0, 1};
        return tcyl_of(CONIC, create_conic(200, C, r, 0.0, 2 * kTsvPi, frame), z);
    }
    // The line from a to b swept along dir.
    int line_tcyl(const double a[3], const double b[3], const double dir[3])
    {
        return tcyl_of(STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304), dir);
    }
    void constrain(int row, int type, int other_row, int iso_type = 0)
    {
        constraint_entry c{};
        c.type = type;
        c.gco_id = t[other_row].gco_id;
        c.face_id = other_row;
        c.iso_type = iso_type;
        ASSERT_EQ(0, add_constraint_entry(&t[row], &c));
    }
    const tcylinder *tcyl(int id) const { return static_cast<const tcylinder *>(s.gco_data[id].entity); }
};

// The generator circle's model centre and radius, and the directrix's
// direction.
void tsv_circle(const tcylinder *t, double C[3], double *r, double d[3])
{
    const conic *c = static_cast<const conic *>(t->generator->curve);
    const string *l = static_cast<const string *>(t->directrix->curve);
    const double *p = l->sections[0].points;
    double len = 0;
    for (int k = 0; k < 3; k++) {
        C[k] = c->orient[k][0] * c->vertex.x + c->orient[k][1] * c->vertex.y + c->orient[k][2] * c->vertex.z + p[k];
        d[k] = p[3 + k] - p[k];
        len += d[k] * d[k];
    }
    for (int k = 0; k < 3; k++)
        d[k] /= std::sqrt(len);
    *r = c->hmajor;
}

// What fn writes to the progress file with the fixer's debug lines on.
std::string tsv_logged(const std::function<void()> &fn)
{
    const int debug = translator_options.fix_solid_debug;
    translator_options.fix_solid_debug = 1;
    const std::string out = prep_run_logged([&] {
        g_run_log.progress_debug_enabled = 1;
        g_run_log.progress_errors_enabled = 1;
        fn();
    });
    translator_options.fix_solid_debug = debug;
    return out;
}

int tsv_surface(const gco_block &s, const brep_fixer_rows &rows, int f)
{
    return static_cast<const face *>(s.gco_data[rows.faces[f].id].entity)->surfid;
}

// The face row of fillet_box_tcyl's round.
int tsv_round_row(const gco_block &s, const brep_fixer_rows &rows)
{
    for (int f = 0; f < rows.nfaces; f++)
        if (s.gco_data[tsv_surface(s, rows, f)].header->entity_type == TCYLINDER)
            return f;
    return -1;
}

}  // namespace

TEST(TcylSolver, ACircleBetweenTwoPerpendicularPlanesItTouchesStaysAndItsEdgesGoOnTheRulings)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("fillet_box_tcyl", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, last_brep_solid(&s), &rows));
    brep_constraint_rows cr;
    ASSERT_EQ(0, detect_brep_constraint_rows(&rows, rows.heal_tol, &cr));
    const int f = tsv_round_row(s, rows);
    ASSERT_GE(f, 0);
    // The round touches the walls x = 10 and y = 10 along rulings: two
    // type-6 constraints.
    std::vector<int> list;
    for (int i = 0; i < cr.rows[f].nconstraint; i++)
        if (cr.rows[f].constraints[i].type == 6)
            list.push_back(i);
    ASSERT_EQ(2u, list.size());
    const int surf = cr.rows[f].gco_id;
    EXPECT_EQ(0, fix_tcyl_2xtype6(&s, f, cr.rows, surf, list.data(), rows.faces, rows.edges, rows.verts));
    double C[3], r = 0, d[3];
    tsv_circle(static_cast<const tcylinder *>(s.gco_data[surf].entity), C, &r, d);
    EXPECT_NEAR(8.0, C[0], 1e-12);
    EXPECT_NEAR(8.0, C[1], 1e-12);
    EXPECT_NEAR(2.0, r, 1e-15);
    EXPECT_NEAR(1.0, d[2], 1e-15);
    // The four vertices of the two straight edges stand on the rulings
    // (10, 8) and (8, 10), bound to their edges.
    int bound = 0;
    for (int e = 0; e < rows.nedges; e++) {
        const edge_data &row = rows.edges[e];
        if (row.surf1 != surf && row.surf2 != surf)
            continue;
        const int other = row.surf1 == surf ? row.surf2 : row.surf1;
        if (s.gco_data[other].header->entity_type != PLANE)
            continue;
        for (int v : row.vrow) {
            const double *o = static_cast<const vertex *>(s.gco_data[rows.verts[v].id].entity)->org;
            EXPECT_NEAR(2.0, std::hypot(o[0] - 8, o[1] - 8), 1e-12);
            bound += rows.verts[v].ctype >= 1 ? 1 : 0;
        }
    }
    EXPECT_GE(bound, 4);
    free_brep_constraint_rows(&cr);
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

TEST(TcylSolver, TwoTypeSixPlanesPlaceTheCircleOrRefuseIt)
{
    struct case_2x6 {
        const char *what;
        double n2[3];   // the second plane's normal (the first is y = 0)
        double o2[3];   // a point of the second plane
        double dir[3];  // the tcylinder's direction
        bool circular;  // the second neighbour a circular tcylinder
        int result;
        double centre[3], radius;  // expected when placed
        const char *line;          // expected in the log
    };
    const double c = std::cos(1e-3), sn = std::sin(1e-3);
    const case_2x6 cases[] = {
        {"parallel planes 10 apart, r 4: centred, r 5",
         {0, 1, 0},
         {0, 10, 0},
         {0, 0, 1},
         false,
         -1,
         {0, 5, 0},
         5,
         "Error in location of srev 2xtype5 constraint edge"},
        {"normals 1e-3 rad apart (1 - Q^2 near 1e-6): refused",
         {-sn, c, 0},
         {0, 10, 0},
         {0, 0, 1},
         false,
         -1,
         {0, 3, 0},
         4,
         "tcyl 2xtype6 almost parallel planes required"},
        {"a direction 0.02 rad off the planes' line: refused",
         {1, 0, 0},
         {-10, 0, 0},
         {0.02, 0, 1},
         false,
         -1,
         {0, 3, 0},
         4,
         "2xtype6 tcyl vector mismatch required"},
        {"a circular tcylinder as neighbour: refused",
         {0, 1, 0},
         {0, 10, 0},
         {0, 0, 1},
         true,
         -1,
         {0, 3, 0},
         4,
         "2xtype6 other than plane required"},
    };
    for (const case_2x6 &k : cases) {
        SCOPED_TRACE(k.what);
        tsv_model m(3);
        const double o1[3] = {0, 0, 0}, ex[3] = {1, 0, 0}, ez[3] = {0, 0, 1};
        m.t[0].gco_id = m.plane_of(o1, ex, ez);
        // The second plane's axes: z and n2 x z.
        const double u2[3] = {k.n2[1], -k.n2[0], 0};
        const double far_c[3] = {0, 20, 0};
        m.t[1].gco_id = k.circular ? m.circle_tcyl(far_c, 1.0) : m.plane_of(k.o2, ez, u2);
        double len = std::sqrt(k.dir[0] * k.dir[0] + k.dir[1] * k.dir[1] + k.dir[2] * k.dir[2]);
        const double dir[3] = {k.dir[0] / len, k.dir[1] / len, k.dir[2] / len};
        const double C0[3] = {0, 3, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        m.t[2].gco_id = m.tcyl_of(CONIC, create_conic(200, C0, 4.0, 0.0, 2 * kTsvPi, frame), dir);
        m.constrain(2, 6, 0);
        m.constrain(2, 6, 1);
        const int list[2] = {0, 1};
        int result = 0;
        const std::string log = tsv_logged(
            [&] { result = fix_tcyl_2xtype6(&m.s, 2, m.t, m.t[2].gco_id, list, m.faces.data(), nullptr, nullptr); });
        EXPECT_EQ(k.result, result) << log;
        EXPECT_NE(std::string::npos, log.find(k.line)) << log;
        double C[3], r = 0, d[3];
        tsv_circle(m.tcyl(m.t[2].gco_id), C, &r, d);
        for (int x = 0; x < 2; x++)
            EXPECT_NEAR(k.centre[x], C[x], 1e-12) << x;
        EXPECT_NEAR(k.radius, r, 1e-12);
    }
}

TEST(TcylSolver, TwoTypeFourNeighboursCentreTheCircleWhereItTouchesBoth)
{
    struct case_2x4 {
        const char *what;
        bool circles;  // two circular neighbours, else two crossing lines
        double heal_tol;
        bool moved;
    };
    const case_2x4 cases[] = {
        {"two circles", true, 0.01, true},
        {"two crossing lines", false, 0.01, true},
        {"two crossing lines, the move beyond heal_tol", false, 1e-4, false},
    };
    for (const case_2x4 &k : cases) {
        SCOPED_TRACE(k.what);
        tsv_model m(3);
        const double z[3] = {0, 0, 1}, r = k.circles ? 2.0 : 1.0;
        double K[3] = {0, 0, 0};  // where the circle touches both
        if (k.circles) {
            const double A[3] = {0, 0, 0}, B[3] = {10, 0, 0};
            m.t[0].gco_id = m.circle_tcyl(A, 3.0);
            m.t[1].gco_id = m.circle_tcyl(B, 4.0);
            // 5 from A and 6 from B.
            K[0] = 4.45;
            K[1] = std::sqrt(25 - 4.45 * 4.45);
        } else {
            const double a0[3] = {-5, 0, 0}, a1[3] = {5, 0, 0}, b0[3] = {-5, -5, 0}, b1[3] = {5, 5, 0};
            m.t[0].gco_id = m.line_tcyl(a0, a1, z);
            m.t[1].gco_id = m.line_tcyl(b0, b1, z);
            // On the bisector at 22.5 degrees, 1 from both lines.
            const double h = 1 / std::sin(kTsvPi / 8);
            K[0] = h * std::cos(kTsvPi / 8);
            K[1] = h * std::sin(kTsvPi / 8);
        }
        const double C0[3] = {K[0] + 6e-4, K[1] - 8e-4, 0};
        m.t[2].gco_id = m.circle_tcyl(C0, r);
        m.constrain(2, 4, 0);
        m.constrain(2, 4, 1);
        const int list[2] = {0, 1};
        int result = 0;
        const std::string log = tsv_logged([&] {
            result = fix_tcyl_2xtype4(&m.s, 2, m.t, m.t[2].gco_id, list, m.faces.data(), nullptr, nullptr, 2.5e-10,
                                      k.heal_tol);
        });
        // No edges are shared in this model: the fix ends with the location
        // error after the circle is placed.
        EXPECT_EQ(-1, result);
        EXPECT_NE(std::string::npos, log.find("Error in location of tcyl 2xtype4 constraint edge")) << log;
        double C[3], rr = 0, d[3];
        tsv_circle(m.tcyl(m.t[2].gco_id), C, &rr, d);
        EXPECT_EQ(r, rr);
        if (!k.moved) {
            EXPECT_NE(std::string::npos, log.find("2xtype4 centre fix too large")) << log;
            EXPECT_NEAR(C0[0], C[0], 1e-15);
            EXPECT_NEAR(C0[1], C[1], 1e-15);
            continue;
        }
        EXPECT_NEAR(K[0], C[0], 1e-9);
        EXPECT_NEAR(K[1], C[1], 1e-9);
#ifdef QX_HAVE_OCCT
        // Open CASCADE's circles of radius r touching both, the one nearest
        // the old centre.
        std::vector<gp_Pnt2d> found;
        if (k.circles) {
            const gp_Circ2d a(gp_Ax2d(gp_Pnt2d(0, 0), gp_Dir2d(1, 0)), 3.0),
                b(gp_Ax2d(gp_Pnt2d(10, 0), gp_Dir2d(1, 0)), 4.0);
            GccAna_Circ2d2TanRad g(GccEnt::Outside(a), GccEnt::Outside(b), r, 1e-12);
            ASSERT_TRUE(g.IsDone());
            for (int i = 1; i <= g.NbSolutions(); i++)
                found.push_back(g.ThisSolution(i).Location());
        } else {
            const gp_Lin2d a(gp_Pnt2d(-5, 0), gp_Dir2d(1, 0)), b(gp_Pnt2d(-5, -5), gp_Dir2d(1, 1));
            GccAna_Circ2d2TanRad g(GccEnt::Unqualified(a), GccEnt::Unqualified(b), r, 1e-12);
            ASSERT_TRUE(g.IsDone());
            for (int i = 1; i <= g.NbSolutions(); i++)
                found.push_back(g.ThisSolution(i).Location());
        }
        ASSERT_FALSE(found.empty());
        gp_Pnt2d best = found[0];
        for (const gp_Pnt2d &p : found)
            if (p.Distance(gp_Pnt2d(C0[0], C0[1])) < best.Distance(gp_Pnt2d(C0[0], C0[1])))
                best = p;
        EXPECT_NEAR(best.X(), C[0], 1e-9);
        EXPECT_NEAR(best.Y(), C[1], 1e-9);
#endif
    }
}

TEST(TcylSolver, RowsAreDispatchedByTheirDependenciesAndTheFirstFailureStays)
{
    struct dispatch_case {
        const char *what;
        std::vector<int> types;  // one constraint per before-face, rows 0, 1, 2
        std::vector<int> kinds;  // 0 plane, 1 circular tcyl, 2 line tcyl per before-face
        bool twice;              // the beforelist names row 0 twice
        int result;
        std::vector<std::string> lines;    // in this order
        std::vector<std::string> missing;  // never written
    };
    const dispatch_case cases[] = {
        {"[6, 1] runs type 1, then the echo of type 6",
         {6, 1},
         {0, 1},
         false,
         -1,
         {"tcyl type1 original vec", "Error in location of tcyl echo type6 constraint edge"},
         {}},
        {"[6, 6, 4] runs the fix for two type 6",
         {6, 6, 4},
         {0, 0, 1},
         false,
         -1,
         {"tcyl 2xtype6 original vec"},
         {"dependencies required"}},
        {"[4, 6, 6] needs a fix not made",
         {4, 6, 6},
         {1, 0, 0},
         false,
         -1,
         {"tcyl constraints - 3 dependencies required - 2 type 6 0 type 11"},
         {"2xtype", "original vec"}},
        {"[4, 5] needs a fix not made",
         {4, 5},
         {1, 1},
         false,
         -1,
         {"tcyl constraints - 2 dependencies required - types 4 5 \n"},
         {"original vec"}},
        {"a single type 10 needs its solver", {10}, {1}, false, -1, {"Tcyl solver type 10 required"}, {}},
        {"a single type 11 needs its solver", {11}, {1}, false, -1, {"Tcyl solver type 11 required"}, {}},
        {"a failed type 1 stays the result after an echo that does nothing",
         {6, 1},
         {1, 1},
         false,
         -1,
         {"tcyl type1 original vec", "echo tcyl type 6 surface 8 required"},
         {}},
        {"a before-face named twice is listed once",
         {6, 6},
         {0, 0},
         true,
         -1,
         {"tcyl constraints - error in identifying dependencies"},
         {"2xtype6"}},
    };
    for (const dispatch_case &c : cases) {
        SCOPED_TRACE(c.what);
        const int n = static_cast<int>(c.types.size());
        tsv_model m(n + 1);
        const double z[3] = {0, 0, 1};
        for (int k = 0; k < n; k++) {
            const double o[3] = {0, 5.0 + k, 0}, ex[3] = {1, 0, 0}, C[3] = {20.0 * (k + 1), 0, 0};
            const double a0[3] = {0, -10.0 * (k + 1), 0}, a1[3] = {1, -10.0 * (k + 1), 0};
            m.t[k].gco_id = c.kinds[k] == 0   ? m.plane_of(o, ex, z)
                            : c.kinds[k] == 1 ? m.circle_tcyl(C, 1.0)
                                              : m.line_tcyl(a0, a1, z);
        }
        const double C0[3] = {0, 0, 0};
        m.t[n].gco_id = m.circle_tcyl(C0, 4.0);
        for (int k = 0; k < n; k++) {
            m.constrain(n, c.types[k], k, 1);
            if (!c.twice || k == 0) {
                ASSERT_EQ(0, add_constraint_order(m.t, m.n, k, n));
            }
        }
        if (c.twice) {
            // A beforelist naming row 0 twice, as no writer through
            // add_constraint_order makes it.
            m.t[n].beforelist[1] = m.t[n].beforelist[0];
            m.t[n].nbefore = 2;
        }
        int result = 0;
        const std::string log = tsv_logged(
            [&] { result = solve_tcyl_constraints(&m.s, n, m.t, m.faces.data(), nullptr, nullptr, 2.5e-10, 0.001); });
        EXPECT_EQ(c.result, result) << log;
        size_t at = 0;
        for (const std::string &line : c.lines) {
            const size_t found = log.find(line, at);
            EXPECT_NE(std::string::npos, found) << line << "\n" << log;
            at = found == std::string::npos ? at : found;
        }
        for (const std::string &line : c.missing)
            EXPECT_EQ(std::string::npos, log.find(line)) << line << "\n" << log;
    }
}

TEST(TcylSolver, APointConstraintMovesTheTcylinderOntoItsVertexWhenNear)
{
    for (const double off : {0.005, 0.02}) {
        SCOPED_TRACE(off);
        tsv_model m(1);
        const double C0[3] = {0, 0, 0}, V[3] = {4 + off, 0, 5};
        m.t[0].gco_id = m.circle_tcyl(C0, 4.0);
        const int v = m.add(VERTEX, create_vertex(2300, V, 0, 0, nullptr));
        constraint_entry c{};
        c.type = 8;
        c.gco_id = v;
        ASSERT_EQ(0, add_constraint_entry(&m.t[0], &c));
        EXPECT_EQ(off < 0.01 ? 0 : -1, fix_tcyl_type8(&m.s, 0, m.t, m.t[0].gco_id, 0));
        double C[3], r = 0, d[3];
        tsv_circle(m.tcyl(m.t[0].gco_id), C, &r, d);
        EXPECT_NEAR(off < 0.01 ? off : 0.0, C[0], 1e-9);
    }
}

TEST(TcylSolver, ATypeSixFixPutsTheRulingOnItsNeighbour)
{
    // A circle of radius 4 about the origin swept along a direction leaning
    // 0.01 towards y, against the plane x = 4.2: turned into the plane, the
    // ruling at angle 0 moved onto it.
    tsv_model m(2);
    const double o[3] = {4.2, 0, 0}, ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1};
    m.t[0].gco_id = m.plane_of(o, ey, ez);
    const double lean[3] = {0.01 / std::sqrt(1.0001), 0, 1 / std::sqrt(1.0001)};
    const double C0[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    m.t[1].gco_id = m.tcyl_of(CONIC, create_conic(200, C0, 4.0, 0.0, 2 * kTsvPi, frame), lean);
    m.constrain(1, 6, 0, 1);
    double P[3], D[3];
    ASSERT_EQ(0, fix_tcyl_type6_plane(&m.s, 1, m.t, m.t[1].gco_id, 0, P, D));
    EXPECT_NEAR(4.2, P[0], 1e-12);
    EXPECT_NEAR(0.0, D[0], 1e-12);
    const double uv[4] = {0, 0, 0, 10};
    double S[6];
    ASSERT_EQ(0, eval_tcylinder(m.tcyl(m.t[1].gco_id), 2, uv, S));
    EXPECT_NEAR(4.2, S[0], 1e-12);
    EXPECT_NEAR(4.2, S[3], 1e-12);
    // The whole fix has no edge to lay: the location error, -1.
    int result = 0;
    const std::string log =
        tsv_logged([&] { result = fix_tcyl_type6(&m.s, 1, m.t, m.t[1].gco_id, 0, m.faces.data(), nullptr, nullptr); });
    EXPECT_EQ(-1, result);
    EXPECT_NE(std::string::npos, log.find("Error in location of tcyl type6 constraint edge")) << log;
}

TEST(TcylSolver, TypeSixAndTwelveRefuseWhatTheyCannotSolveAndChangeNothing)
{
    const double z[3] = {0, 0, 1}, C0[3] = {0, 0, 0};
    {
        // A circular neighbour whose axis is not this direction; and the
        // echo against a neighbour that is no plane.
        tsv_model m(2);
        // The neighbour's circle leans 0.1 about x: its axis is not z.
        const double cs = 1 / std::sqrt(1.01), sn = 0.1 / std::sqrt(1.01), C1[3] = {10, 0, 0};
        const double frame[9] = {1, 0, 0, 0, cs, -sn, 0, sn, cs};
        m.t[0].gco_id = m.tcyl_of(CONIC, create_conic(200, C1, 6.0, 0.0, 2 * kTsvPi, frame), z);
        m.t[1].gco_id = m.circle_tcyl(C0, 4.0);
        m.constrain(1, 6, 0, 1);
        double P[3], D[3], C[3], r = 0, dd[3];
        EXPECT_EQ(-1, fix_tcyl_type6_tcyl(&m.s, 1, m.t, m.t[1].gco_id, 0, P, D));
        EXPECT_EQ(0, fix_tcyl_echo_type6(&m.s, 1, m.t, m.t[1].gco_id, 0, m.faces.data(), nullptr, nullptr));
        tsv_circle(m.tcyl(m.t[1].gco_id), C, &r, dd);
        EXPECT_EQ(0.0, C[0]);
        EXPECT_EQ(1.0, dd[2]);
    }
    {
        // A type 12 written by the fillet block check for parallel line
        // faces names no ruling (values 0): refused.
        tsv_model m(2);
        const double a0[3] = {0, 0, 0}, a1[3] = {1, 0, 0}, b0[3] = {0, 5, 0}, b1[3] = {1, 5, 0};
        m.t[0].gco_id = m.line_tcyl(a0, a1, z);
        m.t[1].gco_id = m.line_tcyl(b0, b1, z);
        m.constrain(1, 12, 0, 0);
        int result = 0;
        const std::string log = tsv_logged(
            [&] { result = fix_tcyl_type12(&m.s, 1, m.t, m.t[1].gco_id, 0, m.faces.data(), nullptr, nullptr); });
        EXPECT_EQ(-1, result);
        EXPECT_NE(std::string::npos, log.find("names no ruling")) << log;
    }
}

namespace {

// The bare body's largest deviation (mm), its check and (when asked) its
// volume.
void tsv_measure(gco_block &s, double *largest, std::string *check, double *volume)
{
    std::vector<int> bodies;
    std::string why;
    ASSERT_EQ(0, make_store_bodies(&s, &bodies, &why)) << why;
    ASSERT_EQ(1u, bodies.size());
    KernelDeviations d{};
    ASSERT_EQ(0, kernel_test_deviations(bodies[0], &d));
    *largest = 1000 * std::max(d.vertex_curve, std::max(d.vertex_face, d.edge_face));
    *check = kernel_body_check(bodies[0]);
    if (volume) {
        const std::string measures = kernel_body_measures(bodies[0], 1000.0);
        ASSERT_EQ(1, std::sscanf(measures.c_str(), "volume %lf", volume)) << measures;
    }
    kernel_test_reset();
}

}  // namespace

TEST(TcylSolver, ARoundKnockedOffItsWallsIsSolvedAndPassedBackIntoTheExactBody)
{
    // fillet_box with its round a tabulated cylinder whose circle is moved
    // (3e-4, 4e-4) off the walls x = 10 and y = 10 it rounds. The round is
    // ordered after both walls and solved by the fix for two type 6.
    set_default_translator_options();
    kernel_test_reset();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("fillet_box_tcyl", &s));
    const int solid = last_brep_solid(&s);
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header->entity_type == TCYLINDER) {
            tcylinder *t = static_cast<tcylinder *>(s.gco_data[id].entity);
            conic *c = static_cast<conic *>(t->generator->curve);
            c->vertex.x += 3e-4;
            c->vertex.y += 4e-4;
        }
    double largest = 0, volume = 0;
    std::string check;
    tsv_measure(s, &largest, &check, nullptr);
    EXPECT_NEAR(5e-4, largest, 1e-8);
    // The constraint pass: each group ordered and solved row by row, the
    // round after the walls it touches.
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, solid, &rows));
    brep_constraint_rows cr;
    ASSERT_EQ(0, detect_brep_constraint_rows(&rows, rows.heal_tol, &cr));
    int tcyl_rows = 0;
    for (std::vector<int> &group : cr.groups) {
        if (group.size() < 2)
            continue;
        std::vector<int> order;
        ASSERT_EQ(0, order_brep_constraint_group(&rows, &cr, group, &order));
        for (int f : order) {
            const int type = s.gco_data[cr.rows[f].gco_id].header->entity_type;
            if (type == TCYLINDER) {
                EXPECT_EQ(0, solve_tcyl_constraints(&s, f, cr.rows, rows.faces, rows.edges, rows.verts, rows.fix_tol,
                                                    rows.heal_tol));
                tcyl_rows++;
            } else if (type == PLANE && cr.rows[f].nbefore > 0) {
                EXPECT_EQ(0, solve_plane_constraints(&s, f, cr.rows, rows.faces, rows.edges, rows.verts)) << f;
            }
        }
    }
    EXPECT_EQ(1, tcyl_rows);
    free_brep_constraint_rows(&cr);
    free_brep_fixer_rows(&rows);
    // The passes, each on tables built again.
    ASSERT_EQ(0, build_brep_fixer_rows(&s, solid, &rows));
    EXPECT_EQ(0, fix_multi_surface_vertices(&s, rows.fix_tol, rows.heal_tol, rows.nverts, rows.nfaces, rows.verts,
                                            rows.edges, rows.faces));
    free_brep_fixer_rows(&rows);
    for (int pass = 1; pass <= 5; pass++) {
        ASSERT_EQ(0, build_brep_fixer_rows(&s, solid, &rows));
        const int orgs =
            fix_vertex_orgs(&s, rows.fix_tol, rows.nverts, rows.nfaces, rows.verts, rows.edges, rows.faces);
        EXPECT_EQ(0, orgs) << pass;
        if (orgs == 0) {
            EXPECT_EQ(0, fix_edges_pass(&s, rows.fix_tol, rows.nedges, rows.verts, rows.edges)) << pass;
        }
        free_brep_fixer_rows(&rows);
    }
    tsv_measure(s, &largest, &check, &volume);
    EXPECT_LE(largest, 2.5e-7) << largest;
    EXPECT_EQ("check valid", check);
    const double exact = 1000 - 10 * (4 - kTsvPi);
    EXPECT_NEAR(exact, volume, 1e-9 * exact);
    free_gco_block(&s);
}

TEST(TcylSolver, OnlyPointConstraintsAreFixedOneAtATime)
{
    // Two before-faces the row has no constraint to, and two point
    // constraints on free vertices: no fix takes two, -1.
    tsv_model m(3);
    const double C0[3] = {0, 0, 0}, o[3] = {0, 9, 0}, ex[3] = {1, 0, 0}, ez[3] = {0, 0, 1};
    m.t[0].gco_id = m.plane_of(o, ex, ez);
    m.t[1].gco_id = m.plane_of(C0, ex, ez);
    m.t[2].gco_id = m.circle_tcyl(C0, 4.0);
    std::vector<vertex_data> verts(2);
    for (int k = 0; k < 2; k++) {
        const double V[3] = {4.0, 0, 1.0 + k};
        verts[k] = vertex_data{};
        verts[k].id = m.add(VERTEX, create_vertex(2300, V, 0, 0, nullptr));
        constraint_entry c{};
        c.type = 8;
        c.gco_id = verts[k].id;
        c.face_id = k;
        ASSERT_EQ(0, add_constraint_entry(&m.t[2], &c));
    }
    ASSERT_EQ(0, add_constraint_order(m.t, m.n, 0, 2));
    ASSERT_EQ(0, add_constraint_order(m.t, m.n, 1, 2));
    int result = 0;
    const std::string log = tsv_logged(
        [&] { result = solve_tcyl_constraints(&m.s, 2, m.t, m.faces.data(), nullptr, verts.data(), 2.5e-10, 0.001); });
    EXPECT_EQ(-1, result);
    EXPECT_NE(std::string::npos, log.find("tcyl constraints - 2 point constraint (0 others) required")) << log;
}

TEST(TcylSolver, APlanarTcylinderTakesItsNeighboursDirectionAndKeepsItsExtents)
{
    tsv_model m(2);
    const double C0[3] = {0, 0, 0}, down[3] = {0, 0, -1};
    const double a0[3] = {4, 0, 0}, a1[3] = {4, 5, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    m.t[0].gco_id = m.tcyl_of(CONIC, create_conic(200, C0, 4.0, 0.0, 2 * kTsvPi, frame), down);
    const double lean[3] = {0.001 / std::sqrt(1.000001), 0, 1 / std::sqrt(1.000001)};
    m.t[1].gco_id = m.line_tcyl(a0, a1, lean);
    m.constrain(1, 12, 0, 1);
    m.t[1].constraints[0].value1 = 0.5;
    m.t[1].constraints[0].value2 = 0.0;
    int result = 0;
    const std::string log =
        tsv_logged([&] { result = fix_tcyl_type12(&m.s, 1, m.t, m.t[1].gco_id, 0, m.faces.data(), nullptr, nullptr); });
    // No edge to lay in this model.
    EXPECT_EQ(-1, result);
    EXPECT_NE(std::string::npos, log.find("Error in location of tcyl type12 constraint edge")) << log;
    const string *d = static_cast<const string *>(m.tcyl(m.t[1].gco_id)->directrix->curve);
    const double *p = d->sections[0].points;
    // The neighbour's direction, down, over the old extents 0 .. 10.
    EXPECT_NEAR(0.0, p[0], 1e-12);
    EXPECT_NEAR(0.0, p[3], 1e-12);
    EXPECT_NEAR(-10.0, p[5] - p[2], 1e-12);
    // The plane through the neighbour's ruling at angle 0 (x = 4).
    const double uv[2] = {0.5, 3.0};
    double S[3];
    ASSERT_EQ(0, eval_tcylinder(m.tcyl(m.t[1].gco_id), 1, uv, S));
    EXPECT_NEAR(4.0, S[0], 1e-12);
}

TEST(TcylSolver, RulingVerticesAreSnappedSlidOrKeptByTheirState)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("fillet_box_tcyl", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, last_brep_solid(&s), &rows));
    const int f = tsv_round_row(s, rows), surf = tsv_surface(s, rows, f);
    // The round's edge on the wall x = 10: the ruling u = 0.
    int e = -1;
    for (int k = 0; k < rows.faces[f].nedges && e < 0; k++) {
        const edge_data &r = rows.edges[rows.faces[f].edge_rows[k]];
        const int other = r.surf1 == surf ? r.surf2 : r.surf1;
        const double *o = static_cast<const vertex *>(s.gco_data[rows.verts[r.vrow[0]].id].entity)->org;
        if (s.gco_data[other].header->entity_type == PLANE && std::fabs(o[0] - 10) < 1e-9 && std::fabs(o[1] - 8) < 1e-9)
            e = rows.faces[f].edge_rows[k];
    }
    ASSERT_GE(e, 0);
    double *V[2];
    for (int i = 0; i < 2; i++)
        V[i] = static_cast<vertex *>(s.gco_data[rows.verts[rows.edges[e].vrow[i]].id].entity)->org;
    // Free vertices 5e-6 inside the v range's ends go onto them exactly.
    const double z0 = V[0][2], z1 = V[1][2];
    V[0][2] += z0 < 5 ? 5e-6 : -5e-6;
    V[1][2] += z1 < 5 ? 5e-6 : -5e-6;
    EXPECT_EQ(0, fix_tcyl_iso_vertices(&s, surf, e, 1, 0.0, "tcyl type12", rows.edges, rows.verts));
    EXPECT_EQ(z0, V[0][2]);
    EXPECT_EQ(z1, V[1][2]);
    EXPECT_NEAR(10.0, V[0][0], 1e-12);
    EXPECT_NEAR(8.0, V[0][1], 1e-12);
    EXPECT_EQ(1, rows.verts[rows.edges[e].vrow[0]].ctype);
    // Both fixed (ctype 2), one 1e-6 off the ruling across it: it is named
    // as over-constrained and neither moves.
    for (int i = 0; i < 2; i++)
        rows.verts[rows.edges[e].vrow[i]].ctype = 2;
    V[1][1] += 1e-6;
    const double kept = V[1][1];
    int result = 0;
    const std::string log =
        tsv_logged([&] { result = fix_tcyl_iso_vertices(&s, surf, e, 1, 0.0, "tcyl type12", rows.edges, rows.verts); });
    EXPECT_EQ(0, result);
    const std::string named =
        "Vertex error - over constrained vertices " + std::to_string(rows.verts[rows.edges[e].vrow[1]].id) + " \n";
    EXPECT_NE(std::string::npos, log.find(named)) << log;
    EXPECT_EQ(kept, V[1][1]);
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}
