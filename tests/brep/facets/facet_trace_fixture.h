// A face on a flat grid (x, y, z = u, v, 0) run through the crossings, the
// node status, the facet points and the single facet or the trace, for the
// node, tracing and traced facet tests.
#ifndef QX_TESTS_BREP_FACETS_FACET_TRACE_FIXTURE_H
#define QX_TESTS_BREP_FACETS_FACET_TRACE_FIXTURE_H

#include "brep/facets/facet_records.h"
#include "brep/facets/facet_trace.h"
#include "brep/facets/grid_crossings.h"
#include "brep/facets/grid_nodes.h"
#include "gco/dump/dump_facets.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "tests/brep/facets/facet_grid_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// Carries one face through the facetting steps on a surface where u,v and x,y agree, so results
// can be judged by plane areas. The constructor lays out nodes and cells, prepare turns boundary
// loops into crossings and facet points, and facet makes the polygons in the store. Each step
// reads what the former left in the members, so prepare must succeed once before facet is called.
// The area and cell queries look up the polygons' point ids in the u,v points of fsurf.
struct flat_traced_face {
    facet_grid_face g;
    std::vector<grid_node> nodes;
    std::vector<grid_cell> cells;
    std::vector<node_state> states;
    std::vector<double> points;
    std::vector<int32_t> flags, catids;
    grid_crossing *x = nullptr;
    int cap = 0, nsnapped = 0, count = 0;
    ogl_point_store store{};
    ogl_fsurf fsurf{};
    int flag = -1;

    flat_traced_face(const std::vector<double> &u, const std::vector<double> &v, int dirn = 1) : g(u, v)
    {
        g.f.dirn = dirn;
        const int nu = g.f.nuvals, nv = g.f.nvvals;
        // The v index runs fastest: node (i, j) is at i * nv + j, and the cells below follow the
        // same order with nv - 1 per column.
        for (int i = 0; i < nu; i++)
            for (int j = 0; j < nv; j++)
                nodes.push_back({u[size_t(i)], v[size_t(j)], {u[size_t(i)], v[size_t(j)], 0.0}});
        for (int i = 0; i + 1 < nu; i++)
            for (int j = 0; j + 1 < nv; j++) {
                grid_cell c{};
                const double du = u[size_t(i) + 1] - u[size_t(i)], dv = v[size_t(j) + 1] - v[size_t(j)];
                c.u = u[size_t(i)];
                c.du = du;
                c.v = v[size_t(j)];
                c.dv = dv;
                c.p00[0] = c.u;
                c.p00[1] = c.v;
                // Only the component along each side is set; the others stay zero from the
                // initialiser, since the sides follow the axes and the grid is flat.
                c.p10_p00[0] = du;
                c.p11_p10[1] = dv;
                c.p11_p01[0] = du;
                c.p01_p00[1] = dv;
                c.lower_normal[2] = c.upper_normal[2] = 1.0;
                cells.push_back(c);
            }
        states.resize(nodes.size());
        // Done here so that the destructor can free fsurf even when prepare was never run.
        init_ogl_fsurf(&fsurf);
    }
    ~flat_traced_face()
    {
        std::free(x);
        free_ogl_point_store(&store);
        free_ogl_fsurf(&fsurf);
    }
    // Up to the facet points and the single-facet flag; 0 or -1.
    int prepare(const std::vector<std::vector<double>> &loops)
    {
        for (const auto &l : loops)
            for (size_t k = 0; k < l.size(); k += 2) {
                // A loop's first point is flagged -1 and the rest 1, so three points give -1, 1,
                // 1. The lists are appended to, never cleared.
                flags.push_back(k == 0 ? -1 : 1);
                points.push_back(l[k]);
                points.push_back(l[k + 1]);
            }
        const int n = int(flags.size());
        const ogl_face &f = g.f;
        // A hundredth of the mean cell width, at most 0.02: cells 1 wide give 0.01, cells 5 wide
        // would give 0.05 and are held to 0.02.
        const double su = std::min(0.02, 0.01 * (f.uvals[f.nuvals - 1] - f.uvals[0]) / (f.nuvals - 1));
        const double sv = std::min(0.02, 0.01 * (f.vvals[f.nvvals - 1] - f.vvals[0]) / (f.nvvals - 1));
        if (find_grid_crossings(&f, points.data(), n, flags.data(), su, sv, &x, &cap, &nsnapped, &count) != 0 ||
            classify_grid_nodes(&f, x, count, points.data(), flags.data(), n, states.data()) != 0)
            return -1;
        const int nn = f.nuvals * f.nvvals;
        if (alloc_ogl_point_store(&store, 16, 16, nn) != 0)
            return -1;
        // Two entries per boundary point and one more for the single-facet flag: four points take
        // nine entries, with the flag at index 8.
        catids.assign(2 * size_t(n) + 1, 0);
        // The order matters, as the chain stops at the first failure and all three steps add to
        // the same store and fsurf.
        if (add_grid_node_points(&f, x, &store, &fsurf, nodes.data(), states.data()) != 0 ||
            add_crossing_points(&f, nodes.data(), x, count, &store, &fsurf) != 0 ||
            add_boundary_points(&f, x, nsnapped, points.data(), n, cells.data(), catids.data(), &store, &fsurf) != 0)
            return -1;
        find_single_facet_loop(catids.data(), flags.data(), n, f.nvvals);
        flag = catids[2 * size_t(n)];
        return 0;
    }
    // The polygons: one facet, or the trace. 0 or -1.
    int facet()
    {
        const int n = int(flags.size());
        if (flag == 1)
            return make_single_facet(catids.data(), flags.data(), n, &g.f, cells.data(), &store);
        // The counts go in by address, so they may differ after the trace from what prepare left.
        return trace_grid_facets(&g.f, n, flags.data(), catids.data(), x, &count, &nsnapped, states.data(),
                                 cells.data(), &store);
    }
    // Signed u,v area of a count-prefixed loop.
    double loop_area(const int32_t *loop) const
    {
        // Sums the cross products of neighbouring points, the modulo joining the last to the
        // first. The unit square taken anticlockwise gives 0 + 0.5 + 0.5 + 0 = 1, and clockwise
        // -1.
        double a = 0.0;
        for (int k = 0; k < loop[0]; k++) {
            const double *p = fsurf.uvpts + 2 * loop[1 + k], *q = fsurf.uvpts + 2 * loop[1 + (k + 1) % loop[0]];
            a += 0.5 * (p[0] * q[1] - q[0] * p[1]);
        }
        return a;
    }
    double polygon_area(const ogl_polygon &p) const
    {
        double a = 0.0;
        for (int l = 0, at = 0; l < p.nloops; l++) {
            a += loop_area(p.loops + at);
            // Loops lie back to back, each behind its count: after a loop of four points at 0, the
            // next count is at 5. Areas keep their sign, so a hole running the other way is
            // subtracted.
            at += p.loops[at] + 1;
        }
        return a;
    }
    double boundary_area() const
    {
        double a = 0.0;
        const int n = int(flags.size());
        for (int s = 0; s < n;) {
            int e = s + 1;
            // A negative flag opens the next loop, so loops of four and three points are taken as
            // 0 to 3 and 4 to 6.
            while (e < n && flags[size_t(e)] >= 0)
                e++;
            for (int k = s; k < e; k++) {
                const int m = k + 1 < e ? k + 1 : s;
                a += 0.5 * (points[2 * size_t(k)] * points[2 * size_t(m) + 1] -
                            points[2 * size_t(m)] * points[2 * size_t(k) + 1]);
            }
            s = e;
        }
        return a;
    }
    // Whether every point of the polygon lies in one grid cell.
    bool in_one_cell(const ogl_polygon &p) const
    {
        // The polygon's u,v box is enough to compare, since cells are rectangles along the axes.
        // With no points the limits stay inverted and the first cell accepts it.
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
        for (int l = 0, at = 0; l < p.nloops; l++) {
            for (int k = 0; k < p.loops[at]; k++)
                for (int c = 0; c < 2; c++) {
                    lo[c] = std::min(lo[c], fsurf.uvpts[2 * p.loops[at + 1 + k] + c]);
                    hi[c] = std::max(hi[c], fsurf.uvpts[2 * p.loops[at + 1 + k] + c]);
                }
            at += p.loops[at] + 1;
        }
        const ogl_face &f = g.f;
        // The 1e-12 margin lets points on a grid line count for the cells on both sides of it.
        for (int i = 0; i + 1 < f.nuvals; i++)
            for (int j = 0; j + 1 < f.nvvals; j++)
                if (lo[0] >= f.uvals[i] - 1e-12 && hi[0] <= f.uvals[i + 1] + 1e-12 && lo[1] >= f.vvals[j] - 1e-12 &&
                    hi[1] <= f.vvals[j + 1] + 1e-12)
                    return true;
        return false;
    }
};

#endif
