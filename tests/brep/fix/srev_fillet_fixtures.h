// Helpers of the surface-of-revolution fix tests: the constraint pass's
// rows solved group by group in their order (planes and srevs with faces
// before them), the fixer's vertex and edge passes as its driver runs
// them, and what the kernel makes of the store's solid afterwards.
#ifndef QX_TESTS_BREP_FIX_SREV_FILLET_FIXTURES_H
#define QX_TESTS_BREP_FIX_SREV_FILLET_FIXTURES_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <GccAna_Circ2d2TanRad.hxx>
#include <GccEnt.hxx>
#include <GccEnt_QualifiedLin.hxx>
#include <gp_Circ2d.hxx>
#include <gp_Lin2d.hxx>
#endif

#include "brep/fix_passes/edge_fix_pass.h"
#include "brep/fix_passes/multi_surface_vertices.h"
#include "brep/fix_solvers/plane_solver.h"
#include "brep/fix_solvers/srev_solver.h"
#include "brep/fix_passes/vertex_origin_pass.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/support/store/brep_constraint_rows.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

// Every group of the rows solved row by row in its order: planes and srevs
// with faces before them. The rows solved, in order, with each result.
struct sr_solved {
    std::vector<int> rows, results;
};

inline sr_solved sr_solve_groups(gco_block *s, brep_fixer_rows *fx, brep_constraint_rows *cr)
{
    sr_solved out;
    for (std::vector<int> &group : cr->groups) {
        if (group.size() < 2)
            continue;
        std::vector<int> order;
        EXPECT_EQ(0, order_brep_constraint_group(fx, cr, group, &order));
        for (int f : order) {
            const int kind = s->gco_data[cr->rows[f].gco_id].header->entity_type;
            if (cr->rows[f].nbefore <= 0 || (kind != PLANE && kind != SREVOLUTION))
                continue;
            const int r = kind == PLANE ? solve_plane_constraints(s, f, cr->rows, fx->faces, fx->edges, fx->verts)
                                        : solve_srev_constraints(s, f, cr->rows, fx->faces, fx->edges, fx->verts,
                                                                 fx->fix_tol, fx->heal_tol);
            out.rows.push_back(f);
            out.results.push_back(r);
        }
    }
    return out;
}

// The driver's passes: the many-surface vertices once, then up to five
// rounds of the vertex origin pass and the edge pass, each on tables built
// again. 0, or the first failing pass's result.
inline int sr_pass_loop(gco_block *s, int solid)
{
    for (int round = 0; round <= 5; round++) {
        brep_fixer_rows t{};
        int r = build_brep_fixer_rows(s, solid, &t);
        if (r == 0 && round == 0)
            r = fix_multi_surface_vertices(s, t.fix_tol, t.heal_tol, t.nverts, t.nfaces, t.verts, t.edges, t.faces);
        else if (r == 0)
            r = fix_vertex_orgs(s, t.fix_tol, t.nverts, t.nfaces, t.verts, t.edges, t.faces);
        if (r == 0 && round > 0) {
            free_brep_fixer_rows(&t);
            r = build_brep_fixer_rows(s, solid, &t);
            if (r == 0)
                r = fix_edges_pass(s, t.fix_tol, t.nedges, t.verts, t.edges);
        }
        free_brep_fixer_rows(&t);
        if (r != 0)
            return r;
    }
    return 0;
}

// The store's solid as a bare kernel body: its deviations in millimetres,
// its check and volume. The kernel session is reset afterwards.
struct sr_body {
    double vertex_curve = -1, vertex_face = -1, edge_face = -1, volume = -1;
    std::string check;
    double largest() const { return std::max(vertex_curve, std::max(vertex_face, edge_face)); }
};

inline sr_body sr_measure(gco_block *s)
{
    sr_body out;
    std::vector<int> bodies;
    std::string why;
    EXPECT_EQ(0, make_store_bodies(s, &bodies, &why)) << why;
    if (bodies.empty())
        return out;
    KernelDeviations d{};
    EXPECT_EQ(0, kernel_test_deviations(bodies[0], &d));
    out.vertex_curve = d.vertex_curve * 1000;
    out.vertex_face = d.vertex_face * 1000;
    out.edge_face = d.edge_face * 1000;
    out.check = kernel_body_check(bodies[0]);
    EXPECT_EQ(1, std::sscanf(kernel_body_measures(bodies[0], 1000.0).c_str(), "volume %lf", &out.volume));
    kernel_test_reset();
    return out;
}

// The centre of the circle of radius R touching the two lines (point,
// direction) of a plane that lies nearest to `near`: Open CASCADE's
// GccAna_Circ2d2TanRad where it is installed, else the crossing of the
// lines moved by R towards `near`. 0, or -1 when there is none.
inline int sr_circle_touching_lines(const double p0[2], const double d0[2], const double p1[2], const double d1[2],
                                    double R, const double near[2], double out[2])
{
#ifdef QX_HAVE_OCCT
    const gp_Lin2d l0(gp_Pnt2d(p0[0], p0[1]), gp_Dir2d(d0[0], d0[1]));
    const gp_Lin2d l1(gp_Pnt2d(p1[0], p1[1]), gp_Dir2d(d1[0], d1[1]));
    GccAna_Circ2d2TanRad solver(GccEnt::Unqualified(l0), GccEnt::Unqualified(l1), R, 1e-12);
    if (!solver.IsDone() || solver.NbSolutions() < 1)
        return -1;
    double best = -1;
    for (int i = 1; i <= solver.NbSolutions(); i++) {
        const gp_Pnt2d c = solver.ThisSolution(i).Location();
        const double dist = std::hypot(c.X() - near[0], c.Y() - near[1]);
        if (best < 0 || dist < best) {
            best = dist;
            out[0] = c.X();
            out[1] = c.Y();
        }
    }
    return 0;
#else
    double q[2][2];
    const double *p[2] = {p0, p1}, *d[2] = {d0, d1};
    for (int k = 0; k < 2; k++) {
        const double l = std::hypot(d[k][0], d[k][1]), n[2] = {-d[k][1] / l, d[k][0] / l};
        const double side = (near[0] - p[k][0]) * n[0] + (near[1] - p[k][1]) * n[1] > 0 ? R : -R;
        q[k][0] = p[k][0] + n[0] * side;
        q[k][1] = p[k][1] + n[1] * side;
    }
    const double det = d0[0] * (-d1[1]) - d0[1] * (-d1[0]);
    if (std::fabs(det) < 1e-15)
        return -1;
    const double rx = q[1][0] - q[0][0], ry = q[1][1] - q[0][1];
    const double t = (rx * (-d1[1]) - ry * (-d1[0])) / det;
    out[0] = q[0][0] + d0[0] * t;
    out[1] = q[0][1] + d0[1] * t;
    return 0;
#endif
}

// Surfaces without faces for the fixes' table tests: one constraint row
// and one face row (no edges) per surface, rows in the order added.
struct sr_rows {
    gco_block store{};
    std::vector<int> surfaces;
    constraint *table = nullptr;
    std::vector<face_data> faces;
    std::vector<edge_data> edges{1};
    std::vector<vertex_data> verts{1};

    sr_rows() { init_gco_block(&store, 1); }
    ~sr_rows()
    {
        if (table)
            free_constraint_table(table, static_cast<int>(surfaces.size()));
        free_gco_block(&store);
    }
    int add(int type, void *record)
    {
        const int id = add_brep_fixture_entry(&store, type, record, 'g');
        surfaces.push_back(id);
        return static_cast<int>(surfaces.size()) - 1;
    }
    // A quarter turn about the axis through A along d of the line a b.
    int line_srev(const double A[3], const double d[3], const double a[3], const double b[3])
    {
        string *ax = create_string(302, A[0], A[1], A[2], A[0] + d[0], A[1] + d[1], A[2] + d[2], 304);
        string *g = create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304);
        generator *gen = create_generator(1200, 3, reinterpret_cast<void **>(&g));
        srevolution *r = create_srevolution(1300, 0.0, 2 * std::atan(1.0), &ax, &gen);
        free_string(&ax);
        free_string(&g);
        free_generator(&gen);
        return add(SREVOLUTION, r);
    }
    // The same of the arc of radius R about C in the frame x, y (z = x x y).
    int arc_srev(const double A[3], const double d[3], const double C[3], const double x[3], const double y[3],
                 double R)
    {
        const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
        const double frame[9] = {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
        const double local[3] = {C[0] * x[0] + C[1] * x[1] + C[2] * x[2], C[0] * y[0] + C[1] * y[1] + C[2] * y[2],
                                 C[0] * z[0] + C[1] * z[1] + C[2] * z[2]};
        conic *arc = create_conic(200, local, R, 0.0, 2 * std::atan(1.0), frame);
        string *ax = create_string(302, A[0], A[1], A[2], A[0] + d[0], A[1] + d[1], A[2] + d[2], 304);
        generator *gen = create_generator(1200, 2, reinterpret_cast<void **>(&arc));
        srevolution *r = create_srevolution(1300, 0.0, 2 * std::atan(1.0), &ax, &gen);
        free_string(&ax);
        free_conic(&arc);
        free_generator(&gen);
        return add(SREVOLUTION, r);
    }
    // The tabulated cylinder of the circle of radius R about C in the xy
    // plane swept from z = 0 to z = h.
    int arc_tcyl(const double C[3], double R, double h)
    {
        const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        conic *arc = create_conic(200, C, R, 0.0, 8 * std::atan(1.0), frame);
        string *line = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, h, 304);
        tcylinder *t =
            create_tcylinder(1100, 0.0, 1.0, 3, reinterpret_cast<void **>(&line), 2, reinterpret_cast<void **>(&arc));
        free_conic(&arc);
        free_string(&line);
        return add(TCYLINDER, t);
    }
    // The plane through o with the unit normal n (axes from n).
    int plane(const double o[3], const double n[3])
    {
        double u[3] = {0, 0, 0};
        u[std::fabs(n[0]) < 0.9 ? 0 : 1] = 1;
        const double d = u[0] * n[0] + u[1] * n[1] + u[2] * n[2];
        for (int k = 0; k < 3; k++)
            u[k] -= d * n[k];
        const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (double &w : u)
            w /= l;
        const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
        return add(PLANE, create_plane(2500, n[0], n[1], n[2], -(n[0] * o[0] + n[1] * o[1] + n[2] * o[2]), o, u, v));
    }
    // The rows, once every surface is in.
    void rows()
    {
        const int n = static_cast<int>(surfaces.size());
        table = create_constraint_table(n, 4);
        faces.assign(size_t(n), face_data{});
        for (int r = 0; r < n; r++)
            table[r].gco_id = surfaces[size_t(r)];
    }
    // A face constraint of row on row other, other solved before it when
    // `before`; its index.
    int constrain(int row, int type, int other, bool before = true, double value2 = 0)
    {
        constraint_entry c{};
        c.type = type;
        c.gco_id = other >= 0 ? surfaces[size_t(other)] : -1;
        c.face_id = other;
        c.value2 = value2;
        EXPECT_EQ(0, add_constraint_entry(&table[row], &c));
        table[row].fconstraint++;
        if (before && other >= 0) {
            EXPECT_EQ(0, add_constraint_order(table, static_cast<int>(surfaces.size()), other, row));
        }
        return table[row].nconstraint - 1;
    }
    srevolution *srev(int row) { return static_cast<srevolution *>(store.gco_data[surfaces[size_t(row)]].entity); }
    int solve(int row, double fix_tol = 2.5e-7, double heal_tol = 1e-3)
    {
        return solve_srev_constraints(&store, row, table, faces.data(), edges.data(), verts.data(), fix_tol, heal_tol);
    }
};

#endif
