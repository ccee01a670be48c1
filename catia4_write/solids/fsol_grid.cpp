// Grid facetting of faces for the facetted solid conversion.
#include "catia4_write/solids/fsol_grid.h"

#include "brep/facets/boundary_overlaps.h"
#include "brep/facets/face_boundary.h"
#include "brep/facets/face_facetter.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/facet_trace.h"
#include "brep/facets/grid_crossings.h"
#include "brep/facets/grid_nodes.h"
#include "brep/facets/surface_grids.h"
#include "brep/facets/traced_facets.h"
#include "catia4_write/solids/fsol_face_facets.h"
#include "catia4_write/solids/fsol_inner_boundary.h"
#include "catia4_write/solids/fsol_poles.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_facets.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The face record worked on: a copy whose loop lists the boundary may turn
// without touching the solid's table, and the grid when made here.
struct grid_face_work {
    // nedges and edges belong to this copy and are freed with it. uvals and vvals are only
    // borrowed: they point at the table's grid, at own_u and own_v, or at the two vectors, and
    // must not be freed through the face.
    ogl_face face{};
    bool own_grid = false;
    double *own_u = nullptr, *own_v = nullptr;  // the grid made here
    std::vector<double> uvals, vvals;           // the grid as facetted
    fsurf_boundary boundary;
    grid_crossing *crossings = nullptr;
    ogl_fsurf scratch;
    grid_face_work()
    {
        init_fsurf_boundary(&boundary);
        init_ogl_fsurf(&scratch);
    }
    // Runs on every way out of facet_face_on_grid, so the early returns there need no clearing up
    // of their own.
    ~grid_face_work()
    {
        std::free(face.nedges);
        std::free(face.edges);
        std::free(own_u);
        std::free(own_v);
        std::free(crossings);
        free_fsurf_boundary(&boundary);
        free_ogl_fsurf(&scratch);
    }
};

int copy_face_loops(const ogl_face &from, ogl_face *to)
{
    int total = 0;
    for (int d = 0; d < from.ndom; d++)
        total += from.nedges[d];
    *to = from;
    // Both pointers are replaced before either is checked. Returning between the two would leave
    // the copy holding the table's own edges list, which the destructor would then free.
    to->nedges = static_cast<int32_t *>(std::malloc(size_t(std::max(from.ndom, 1)) * sizeof(int32_t)));
    to->edges = static_cast<int32_t *>(std::malloc(size_t(std::max(2 * total, 1)) * sizeof(int32_t)));
    if (!to->nedges || !to->edges)
        return -1;
    std::memcpy(to->nedges, from.nedges, size_t(from.ndom) * sizeof(int32_t));
    // Both edge lists are copied, the one at the start and the local indexes that follow it, so
    // the size is twice the edge total.
    std::memcpy(to->edges, from.edges, size_t(2 * total) * sizeof(int32_t));
    return 0;
}

// The signed area sum of the loops: above 0 when they run clockwise.
double boundary_area_sum(const fsurf_boundary &b)
{
    double S = 0.0;
    for (int a = 0; a < b.npts;) {
        // A negative flag marks the first point of a loop, so the loop runs up to the next
        // negative flag or the end.
        int e = a + 1;
        while (e < b.npts && b.flags[e] >= 0)
            e++;
        for (int k = a; k < e; k++) {
            // The first point is paired with the last point of its own loop, which closes the loop
            // without touching its neighbour. The square (0,0), (0,1), (1,1), (1,0) runs clockwise
            // and sums to 2; a hole running the other way lowers the sum.
            const int p = k == a ? e - 1 : k - 1;
            S += (b.uv[2 * k + 1] + b.uv[2 * p + 1]) * (b.uv[2 * k] - b.uv[2 * p]);
        }
        a = e;
    }
    return S;
}

// A facet of the strip from its points, repeated neighbours dropped.
int add_strip_facet(ogl_point_store *build, std::vector<int32_t> ids, int dirn)
{
    std::vector<int32_t> kept;
    for (size_t k = 0; k < ids.size(); k++)
        if (kept.empty() || kept.back() != ids[k])
            kept.push_back(ids[k]);
    // The list is a closed loop, so a last point equal to the first is a repeat too. At a pole the
    // ids 5, 5, 8, 7 become the triangle 5, 8, 7.
    while (kept.size() > 1 && kept.back() == kept.front())
        kept.pop_back();
    if (kept.size() == 4)
        return add_quad_facet(build, kept[0], kept[1], kept[2], kept[3], dirn);
    if (kept.size() == 3)
        return add_triangle_facet(build, kept[0], kept[1], kept[2], dirn);
    // With fewer than three points left there is no gap to fill, which is no failure. Callers pass
    // three or four ids; a longer list would end here without a facet.
    return 0;
}

}  // namespace

int is_cell_planar(const double p00[3], const double p10[3], const double p11[3], const double p01[3])
{
    double a[3], b[3], c[3];
    for (int q = 0; q < 3; q++) {
        a[q] = p10[q] - p00[q];
        b[q] = p11[q] - p00[q];
        c[q] = p01[q] - p00[q];
    }
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    // Corners that coincide, as where a grid side shrinks to a pole, give no plane, and the cell
    // counts as not planar.
    if (!(la > 0.0) || !(lb > 0.0))
        return 0;
    const double n[3] = {(a[1] * b[2] - a[2] * b[1]) / (la * lb), (a[2] * b[0] - a[0] * b[2]) / (la * lb),
                         (a[0] * b[1] - a[1] * b[0]) / (la * lb)};
    const double ln = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // After the division by both lengths this is the sine of the angle at p00, so the limit finds
    // corners in a line whatever the size of the cell.
    if (ln < 1e-6)
        return 0;
    return std::fabs((n[0] * c[0] + n[1] * c[1] + n[2] * c[2]) / ln) < 9e-6 ? 1 : 0;
}

// Nodes are stored with v running fastest, node (i, j) at i * nv + j. Each cell is tested by
// itself, so a result of 1 does not mean that all cells lie in one plane; facet_face_on_grid
// relies on it only for a grid of a single cell.
int check_grid_flat(const ogl_face *f, const grid_node *nodes)
{
    const int nu = f->nuvals, nv = f->nvvals;
    for (int i = 0; i + 1 < nu; i++)
        for (int j = 0; j + 1 < nv; j++)
            if (!is_cell_planar(nodes[i * nv + j].xyz, nodes[(i + 1) * nv + j].xyz, nodes[(i + 1) * nv + j + 1].xyz,
                                nodes[i * nv + j + 1].xyz))
                return 0;
    return 1;
}

int facet_single_cell_face(const grid_cell *cell, const int32_t *catids, int count, const int32_t *markers,
                           const ogl_face *face, ogl_point_store *build)
{
    // Every -1 from this method leaves the build without a new facet, so the caller can go on to
    // the general grid method without covering the face twice.
    if (count < 3)
        return -1;
    const double *N = cell->lower_normal, *P0 = build->points + 3 * size_t(catids[0]);
    for (int k = 1; k < count; k++) {
        const double *P = build->points + 3 * size_t(catids[k]);
        // Distances are measured from the plane through the first boundary point, along the cell's
        // normal. Without this test an edge bulging out of the plane would be pressed into a flat
        // facet.
        if (std::fabs(N[0] * (P[0] - P0[0]) + N[1] * (P[1] - P0[1]) + N[2] * (P[2] - P0[2])) > 1e-5)
            return -1;
    }
    if (grow_facet_array(build, 1) != 0)
        return -1;
    std::vector<int32_t> loops;
    int nloops = 0;
    for (int a = 0; a < count; nloops++) {
        int e = a + 1;
        while (e < count && markers[e] >= 0)
            e++;
        // Each loop goes in as its count and then its ids. An outer loop of four points and a hole
        // of three give nine entries and nloops 2.
        loops.push_back(e - a);
        loops.insert(loops.end(), catids + a, catids + e);
        a = e;
    }
    const int before = build->npolys;
    add_multi_loop_poly(nloops, loops.data(), int(loops.size()), N, face->dirn < 0 ? -1 : 1, build);
    return build->npolys > before ? 0 : -1;
}

int facet_boundary_strip(const int32_t *outer, const int32_t *markers, int g, const int32_t *inner,
                         const grid_crossing *crossings, int count, int nsnapped, int dirn, ogl_point_store *build)
{
    if (grow_facet_array(build, 5 * g) != 0)
        return -1;
    // The crossings of each inner segment in their order along it.
    std::vector<std::vector<int>> along(static_cast<size_t>(g));
    // The first nsnapped crossings are passed over, as are those without a point or without a
    // segment of this boundary.
    for (int c = nsnapped; c < count; c++)
        if (crossings[c].seg >= 0 && crossings[c].seg < g && crossings[c].catid >= 0)
            along[size_t(crossings[c].seg)].push_back(c);
    const bool diags = translator_options.soldiags == 1;
    for (int a = 0; a < g;) {
        int e = a + 1;
        while (e < g && markers[e] >= 0)
            e++;
        for (int k = a; k < e; k++) {
            // The last segment of a loop runs back to the loop's own first point, not on to the
            // next loop.
            const int n = k + 1 < e ? k + 1 : a;
            std::vector<int> &list = along[size_t(k)];
            // The fans below join neighbouring crossings, so these must stand in order along the
            // segment or the triangles would overlap.
            std::sort(list.begin(), list.end(),
                      [&](int x, int y) { return crossings[x].seg_param < crossings[y].seg_param; });
            std::vector<int32_t> cs;
            for (int c : list) {
                const int32_t id = crossings[c].catid;
                // A crossing that shares its point with an end of the segment, or with the
                // crossing before it, would give a triangle without area.
                if (id != inner[k] && id != inner[n] && (cs.empty() || cs.back() != id))
                    cs.push_back(id);
            }
            if (cs.empty()) {
                if (diags)
                    progress_info("4 pts %d %d %d %d dirn %d\n", outer[k], outer[n], inner[n], inner[k], dirn);
                if (add_strip_facet(build, {outer[k], outer[n], inner[n], inner[k]}, dirn) != 0)
                    return -1;
                continue;
            }
            const size_t m = cs.size();
            // A segment that runs into a pole fans its crossings from its
            // start: near the pole the inner side comes so close to the
            // boundary that long triangles from the pole to crossings far
            // along the segment could fold over.
            const int after = n + 1 < e ? n + 1 : a;
            // A pole shows as the same boundary id on two points running. The second condition
            // leaves out segments that lie wholly in the pole; for those, add_strip_facet drops
            // the repeated id.
            if (outer[n] == outer[after] && outer[k] != outer[n]) {
                if (add_strip_facet(build, {outer[k], cs[0], inner[k]}, dirn) != 0 ||
                    add_strip_facet(build, {outer[k], outer[n], inner[n], cs[m - 1]}, dirn) != 0)
                    return -1;
                for (size_t r = 1; r < m; r++)
                    if (add_strip_facet(build, {outer[k], cs[r], cs[r - 1]}, dirn) != 0)
                        return -1;
                continue;
            }
            if (diags) {
                progress_info("end 4 pts %d %d %d %d dirn %d\n", outer[k], outer[n], cs[0], inner[k], dirn);
                progress_info("end 3 pts %d %d %d dirn %d\n", outer[n], inner[n], cs[m - 1], dirn);
            }
            // With outer points 1 and 2, inner points 11 and 12 and crossings 21 and 22, the
            // facets are 1-2-21-11, 2-12-22 and 2-22-21. Every piece of the inner segment then
            // borders one strip facet, matching the traced facets that end at the same crossings.
            if (add_strip_facet(build, {outer[k], outer[n], cs[0], inner[k]}, dirn) != 0 ||
                add_strip_facet(build, {outer[n], inner[n], cs[m - 1]}, dirn) != 0)
                return -1;
            for (size_t r = 1; r < m; r++) {
                if (diags)
                    progress_info("fill 3 pts %d %d %d  dirn %d\n", outer[n], cs[r], cs[r - 1], dirn);
                if (add_strip_facet(build, {outer[n], cs[r], cs[r - 1]}, dirn) != 0)
                    return -1;
            }
        }
        a = e;
    }
    return 0;
}

int facet_face_on_grid(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, ogl_point_store *build)
{
    grid_face_work w;
    ogl_face &table = faces[face_index];
    // Zero values mean that the face has no grid yet. Two values each way are the least that make
    // a cell, and the divisions by nu - 1 and nv - 1 further down depend on it.
    if (table.nuvals == 0) {
        if (create_fsurf_grid_by_type(entries, face_index, faces, translator_options.surf_facet_tol) != 0 ||
            table.nuvals < 2 || table.nvvals < 2) {
            progress_error("Failure to create facet definition for base surface\n");
            return -1;
        }
        w.own_grid = true;
    }
    // This must come before the table's grid pointers are cleared: the copy takes over those
    // pointers, and the grid stays reachable through it.
    if (copy_face_loops(table, &w.face) != 0)
        return -1;
    if (w.own_grid) {
        // The grid made here lives for this face only.
        w.own_u = table.uvals;
        w.own_v = table.vvals;
        table.uvals = table.vvals = nullptr;
        table.nuvals = table.nvvals = 0;
    }
    ogl_face &f = w.face;
    fsurf_boundary &b = w.boundary;
    const double tol = translator_options.surf_facet_tol;
    if (build_face_boundary_polygons(&f, face_index, edges, &b) != 0 ||
        add_boundary_pole_segments(entries, f.surfid, &f, face_index, edges, tol, &b) < 0)
        return -1;
    // A boundary of fewer than three points encloses nothing, so the face is passed with no
    // facets.
    if (b.npts < 3)
        return 0;
    b.area = boundary_area_sum(b);
    // The tracer wants the loops anticlockwise in u,v; the facets still
    // follow the loops' own way round.
    const int sign = orient_face_boundary_loops(&b, &f);
    const int nu = f.nuvals, nv = f.nvvals, g = b.npts;
    std::vector<grid_node> nodes(size_t(nu) * nv);
    std::vector<grid_cell> cells(size_t(nu - 1) * (nv - 1));
    if (eval_fsurf_grid(entries, &f, nodes.data(), cells.data()) != 0)
        return -1;
    const bool flat = check_grid_flat(&f, nodes.data()) == 1;
    ogl_face traced = f;
    // traced shares its arrays with f and differs only in dirn, which carries the loops' own way
    // round to the methods that write facets.
    traced.dirn = sign;
    // A flat face on one cell uses the edge points directly and needs neither inner boundary nor
    // strip. Any failure here falls through to the general method.
    if (nu == 2 && nv == 2 && flat && facet_single_cell_face(&cells[0], b.ids, g, b.flags, &traced, build) == 0)
        return 0;
    // The offset starts at one hundredth of the mean cell width: u from 0 to 10 with six values
    // has cells of 2 and gives 0.02. Both offsets go to build_inner_boundary by address, and the
    // crossing search uses them as they stand after that call.
    double du = 0.01 * (f.uvals[nu - 1] - f.uvals[0]) / (nu - 1);
    double dv = 0.01 * (f.vvals[nv - 1] - f.vvals[0]) / (nv - 1);
    // There is one inner point for each boundary point under the same index, which is what lets
    // the strip pair them.
    std::vector<double> inner(2 * size_t(g));
    if (build_inner_boundary(entries, f.surfid, b.uv, g, b.edge_starts, b.nedges, b.ids, &du, &dv, inner.data()) != 0) {
        progress_error("Error on surface %s %d\n", source_id_label, f.surfid >= 0 ? entries[f.surfid].he_id : -1);
        return -1;
    }
    // Grid ends on a pole are moved off it, on the face's own copy of the
    // grid values.
    w.uvals.assign(f.uvals, f.uvals + nu);
    w.vvals.assign(f.vvals, f.vvals + nv);
    if (move_grid_off_poles(entries, f.surfid, 0.01 * tol, inner.data(), g, w.uvals.data(), nu, w.vvals.data(), nv) >
        0) {
        // Both copies need the new values, or the tracer would work on a different grid from the
        // crossings. Nodes and cells were evaluated on the old values and are made again.
        f.uvals = traced.uvals = w.uvals.data();
        f.vvals = traced.vvals = w.vvals.data();
        if (eval_fsurf_grid(entries, &f, nodes.data(), cells.data()) != 0)
            return -1;
    }
    const bool diags = translator_options.soldiags == 1;
    if (diags)
        print_boundary_debug(f, b, inner.data());
    int cap = 0, nsnapped = 0, count = 0;
    std::vector<node_state> states(size_t(nu) * nv);
    std::vector<int32_t> catids(2 * size_t(g) + 1, 0);
    // The order matters: crossings are found first, nodes are classified from them, and then the
    // points of nodes, crossings and inner boundary are added to the build. Tracing and the strip
    // name these points by id, so they come after, and the first failure stops the chain.
    if (find_grid_crossings(&f, inner.data(), g, b.flags, du, dv, &w.crossings, &cap, &nsnapped, &count) != 0 ||
        classify_grid_nodes(&f, w.crossings, count, inner.data(), b.flags, g, states.data()) != 0 ||
        add_grid_node_points(&f, w.crossings, build, &w.scratch, nodes.data(), states.data()) != 0 ||
        add_crossing_points(&f, nodes.data(), w.crossings, count, build, &w.scratch) != 0 ||
        add_boundary_points(&f, w.crossings, nsnapped, inner.data(), g, cells.data(), catids.data(), build,
                            &w.scratch) != 0)
        return -1;
    find_single_facet_loop(catids.data(), b.flags, g, nv);
    // When the inner boundary makes a single facet there are no cells to trace; otherwise the
    // cells are traced one by one. Either way only the inside of the inner boundary is covered.
    if (single_facet_flag(catids.data(), g) == 1) {
        if (make_single_facet(catids.data(), b.flags, g, &traced, cells.data(), build) != 0)
            return -1;
    } else if (trace_grid_facets(&traced, g, b.flags, catids.data(), w.crossings, &count, &nsnapped, states.data(),
                                 cells.data(), build) != 0) {
        return -1;
    }
    // The strip comes last because count and nsnapped go to the tracer by address, and it must
    // read the crossings as the tracer left them. It closes the gap between the edge points,
    // shared with the neighbouring faces, and the inner boundary.
    return facet_boundary_strip(b.ids, b.flags, g, catids.data(), w.crossings, count, nsnapped, sign, build);
}
