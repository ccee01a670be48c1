// Check points of a face on the grid lines of its surface blocks.
#include "parasolid/read/ps_check_face_points.h"

#include "brep/facets/face_boundary.h"
#include "brep/facets/face_facets.h"
#include "brep/facets/face_facetter.h"
#include "brep/facets/facet_entries.h"
#include "brep/facets/facet_records.h"
#include "brep/prep/fixer_geometry.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

namespace {

// Distance in u or v within which a polygon vertex counts as lying on a grid line.
const double ON_LINE = 1e-11;
// Half of ON_LINE on purpose: a vertex moved by this much still counts as on the line, so the next
// vertex on the same line copies its value instead of choosing a side for itself.
const double NUDGE = 5e-12;

void empty_set(ogl_fsurf *set)
{
    // The arrays are released before the reset, so the set must have been initialised before it
    // gets here.
    free_ogl_fsurf(set);
    init_ogl_fsurf(set);
}

// One crossing of a grid line with the boundary.
struct crossing {
    // The free parameter at the crossing: v on a u line, u on a v line.
    double value;
    // 1 where the boundary lets the line into the face, -1 where the line leaves it.
    int sense;
};

// The grid values of one direction of a block, and those of the other.
struct grid_line_set {
    const double *vals;
    int n;
    const double *other;
    int nother;
    int fixed;  // 1: the lines hold u (u lines), 2: they hold v
};

// The parameter along the line where segment A-B crosses it, refined onto
// the edge curve of A where the surface and the curve allow.
double crossing_value(gco_data *entries, const ogl_face *block, const grid_line_set &lines, double g, const double *A,
                      const double *B, int curve_id, double tol)
{
    // Index of the free coordinate in a u,v pair: 1 (v) on a u line, 0 (u) on a v line.
    const int along = lines.fixed == 1 ? 1 : 0, across = 1 - along;
    double uv[2];
    uv[across] = g;
    uv[along] = A[along] + (B[along] - A[along]) * (g - A[across]) / (B[across] - A[across]);
    const double interpolated = uv[along];
    double point[3];
    // Each failure from here on falls back to the straight-line value, so a crossing is never
    // dropped; a lost one would upset the pairing of entries and exits.
    if (eval_gco_surface(entries, block->surfid, 1, uv, point) != 0)
        return interpolated;
    const int type = facet_entry_type(entries, curve_id);
    // Id 0 marks a polygon point without an edge curve; such segments stay unrefined.
    if (curve_id <= 0 || !entries[curve_id].entity || (type != CONIC && type != STRING && type != PCURVE))
        return interpolated;
    double t = 0;
    // The iteration works on uv in place, and only its free coordinate is handed back.
    if (iterate_point_onto_surface_curve(entries[curve_id].entity, type, entries, block->surfid, lines.fixed, uv, point,
                                         tol, &t) != 0)
        return interpolated;
    return uv[along];
}

// The points of the inside intervals of one grid line at g, the crossings
// sorted. with_grid: the line's own points at the other direction's grid
// values and the narrow-interval rule (u lines only).
int add_line_interval_points(gco_data *entries, const ogl_face *block, const grid_line_set &lines, double g,
                             const std::vector<crossing> &x, bool with_grid, ogl_fsurf *set)
{
    const double *w = lines.other;
    const int nw = lines.nother;
    // A point whose surface evaluation fails is skipped and counts as success; only a set that
    // cannot grow stops the line.
    auto add = [&](double along) {
        double uv[2], p[3];
        uv[lines.fixed - 1] = g;
        uv[2 - lines.fixed] = along;
        if (eval_gco_surface(entries, block->surfid, 1, uv, p) != 0)
            return 0;
        return add_check_point(set, p, uv[0], uv[1]);
    };
    // Crossings are taken two by two, entry then exit. A pair in any other order is passed over,
    // and an odd last crossing is ignored.
    for (size_t k = 0; k + 1 < x.size(); k += 2) {
        if (x[k].sense != 1 || x[k + 1].sense != -1)
            continue;
        const double s = x[k].value, e = x[k + 1].value;
        bool start_near = false, end_near = false, any = false;
        double start_off = 0, end_off = 0;
        for (int j = 0; j < nw; j++) {
            // Only grid values inside the interval count. They must ascend, because the first one
            // found sets the start offset and the last one the end offset.
            if (w[j] < s || w[j] > e)
                continue;
            if (with_grid && add(w[j]) != 0)
                return -1;
            // An interval end closer to a grid value than 5 % of the grid spacing gets no point of
            // its own, as the grid point already covers it. The first value has no predecessor and
            // uses the spacing after it.
            const double m = 0.05 * (j > 0 ? w[j] - w[j - 1] : (nw > 1 ? w[1] - w[0] : 0));
            end_near = end_near || m > std::fabs(w[j] - e);
            start_near = start_near || m > std::fabs(w[j] - s);
            // Overwritten on each pass, so the last grid value inside wins. With grid 0, 1, 2, 3
            // and the interval 0.5 to 2.2 the end points fall at 0.5 + 0.025 * 0.5 = 0.5125 and
            // 2.2 - 0.025 * 0.2 = 2.195.
            end_off = 0.025 * (e - w[j]);
            if (!any)
                start_off = 0.025 * (w[j] - s);
            any = true;
        }
        // No grid value inside: the two points go 5 % in from the ends, for 1.2 to 1.6 at 1.22 and
        // 1.58. On a u line an interval narrower than a quarter of the first grid spacing gets the
        // start point alone.
        if (!any) {
            start_off = end_off = 0.05 * (e - s);
            if (with_grid && nw > 1 && e - s < 0.25 * (w[1] - w[0]))
                end_near = true;
        }
        if (!start_near && add(s + start_off) != 0)
            return -1;
        if (!end_near && add(e - end_off) != 0)
            return -1;
    }
    return 0;
}

// The crossings of every grid line of one direction, and their points.
int add_direction_points(gco_data *entries, const ogl_face *block, const grid_line_set &lines, const double *uv,
                         const int *curve_ids, int loop_count, const int *points_per_loop, bool with_grid,
                         std::vector<crossing> &x, ogl_fsurf *set)
{
    const double tol = translator_options.surf_facet_tol * 1e-4;
    const int c = lines.fixed - 1;  // the coordinate the lines hold
    for (int gi = 0; gi < lines.n; gi++) {
        const double g = lines.vals[gi];
        x.clear();
        // The step adds the size of the loop just done before l moves on, so first is the index of
        // the current loop's first point.
        for (int l = 0, first = 0; l < loop_count; first += points_per_loop[l], l++) {
            const int n = points_per_loop[l];
            for (int q = 0; q < n; q++) {
                // The closing segment, from the loop's last point, comes first.
                const int ia = first + (q == 0 ? n - 1 : q - 1), ib = first + q;
                const double *A = uv + 2 * size_t(ia), *B = uv + 2 * size_t(ib);
                // Strict on both sides: a vertex exactly on g would hide the crossing from both of
                // its segments, which is why the polygon is nudged off the grid beforehand.
                if (!((B[c] - g) * (g - A[c]) > 0))
                    continue;
                // A segment belongs to the edge curve of its start point.
                const double value = crossing_value(entries, block, lines, g, A, B, curve_ids[ia], tol);
                // Along a u line the loop enters where it runs towards higher
                // u; along a v line where it runs towards lower v.
                const int sense = lines.fixed == 1 ? (g > A[c] ? 1 : -1) : (g < A[c] ? 1 : -1);
                x.push_back({value, sense});
            }
        }
        // Crossings were found in boundary order, while the pairing needs them in order along the
        // line.
        std::stable_sort(x.begin(), x.end(), [](const crossing &a, const crossing &b) { return a.value < b.value; });
        if (add_line_interval_points(entries, block, lines, g, x, with_grid, set) != 0)
            return -1;
    }
    return 0;
}

// The first and last grid values pulled 1 % of their interval inwards.
void pull_in_grid_ends(double *vals, int n)
{
    if (n < 2)
        return;
    // Both intervals are measured before either end moves, which matters when there are only two
    // values: 0 and 10 become 0.1 and 9.9.
    const double first = vals[1] - vals[0], last = vals[n - 1] - vals[n - 2];
    vals[0] += 0.01 * first;
    vals[n - 1] -= 0.01 * last;
}

// A direction of fewer than 4 values gets 4 at 10, 40, 60 and 90 % of the
// first loop's extent; false when the array cannot be had.
bool four_grid_values(double **vals, int *n, const double *uv, int first_loop_points, int coordinate)
{
    if (*n >= 4 || first_loop_points < 1)
        return true;
    double lo = uv[coordinate], hi = uv[coordinate];
    for (int k = 1; k < first_loop_points; k++) {
        lo = std::min(lo, uv[2 * k + coordinate]);
        hi = std::max(hi, uv[2 * k + coordinate]);
    }
    // For an extent of 2 to 12 the values become 3, 6, 8 and 11. The old array is freed only once
    // the new one exists, so a failure leaves the grid as it was; the array must come from malloc.
    double *four = static_cast<double *>(std::malloc(4 * sizeof(double)));
    if (!four)
        return false;
    const double r = hi - lo, at[4] = {0.1, 0.4, 0.6, 0.9};
    for (int k = 0; k < 4; k++)
        four[k] = lo + at[k] * r;
    std::free(*vals);
    *vals = four;
    *n = 4;
    return true;
}

}  // namespace

int add_check_point(ogl_fsurf *set, const double xyz[3], double u, double v)
{
    // The room at least doubles once 50 points are held: 50, 100, 200 and so on.
    if (set->npts >= set->max_pts) {
        // Growing by at least the points held keeps many appends linear.
        const int more = std::max(50, set->max_pts);
        if (grow_ogl_fsurf_points(set, more, set->facets ? 0 : 1) != 0)
            return -1;
    }
    // Copied only after the growth, which may move the arrays.
    std::memcpy(set->points + 3 * size_t(set->npts), xyz, 3 * sizeof(double));
    set->uvpts[2 * size_t(set->npts)] = u;
    set->uvpts[2 * size_t(set->npts) + 1] = v;
    set->npts++;
    return 0;
}

int append_ogl_fsurf_points(const ogl_fsurf *source, ogl_fsurf *target)
{
    // A null or empty source is a success that leaves the target alone.
    if (!source || source->npts <= 0)
        return 0;
    if (target->max_pts < target->npts + source->npts &&
        grow_ogl_fsurf_points(target, source->npts, target->facets ? 0 : 1) != 0)
        return -1;
    std::memcpy(target->points + 3 * size_t(target->npts), source->points, 3 * size_t(source->npts) * sizeof(double));
    std::memcpy(target->uvpts + 2 * size_t(target->npts), source->uvpts, 2 * size_t(source->npts) * sizeof(double));
    target->npts += source->npts;
    return 0;
}

void nudge_boundary_off_grid(const ogl_face *block, double *uv, int loop_count, const int *points_per_loop)
{
    // Only the values and their count are used here, so the other direction is left empty.
    const grid_line_set dirs[2] = {{block->uvals, block->nuvals, nullptr, 0, 1},
                                   {block->vvals, block->nvvals, nullptr, 0, 2}};
    for (int l = 0, first = 0; l < loop_count; first += points_per_loop[l], l++) {
        const int n = points_per_loop[l];
        if (n < 1)
            continue;
        // The first vertex's settling on its predecessor waits for the loop.
        bool first_follows[2] = {false, false};
        // Vertices are changed in place, so each one sees its predecessor already settled, except
        // the first, whose predecessor is the loop's last vertex.
        for (int q = 0; q < n; q++) {
            double *P = uv + 2 * size_t(first + q);
            const double *prev = uv + 2 * size_t(first + (q == 0 ? n - 1 : q - 1));
            const double *next = uv + 2 * size_t(first + (q + 1 == n ? 0 : q + 1));
            for (int c = 0; c < 2; c++) {
                for (int k = 0; k < dirs[c].n; k++) {
                    const double g = dirs[c].vals[k];
                    if (std::fabs(P[c] - g) > ON_LINE)
                        continue;
                    if (std::fabs(prev[c] - g) > ON_LINE) {
                        const bool next_off = std::fabs(next[c] - g) > ON_LINE;
                        const bool opposite = (prev[c] - g) * (next[c] - g) < 0;
                        // With both neighbours on one side the vertex goes to the far side, so
                        // both segments cross the line: g = 1 between 0.5 and 0.8 gives 1 + 5e-12.
                        // With neighbours on opposite sides it goes below, so only one segment
                        // crosses. At the start of a run along the line it goes to the side away
                        // from its predecessor.
                        const bool up = (next_off && !opposite && g > prev[c]) || (!next_off && P[c] > prev[c]);
                        P[c] = up ? g + NUDGE : g - NUDGE;
                    } else if (q == 0) {
                        first_follows[c] = true;
                    } else {
                        P[c] = prev[c];
                    }
                }
            }
        }
        // The last vertex has its final value by now, so the first can take it over.
        for (int c = 0; c < 2; c++)
            if (first_follows[c] && n > 1)
                uv[2 * size_t(first) + c] = uv[2 * size_t(first + n - 1) + c];
    }
}

int gen_grid_line_check_points(gco_data *entries, const ogl_face *block, const double *uv, const int *curve_ids,
                               int loop_count, const int *points_per_loop, ogl_fsurf *set)
{
    std::vector<crossing> x;
    try {
        // A segment crosses a given line at most once, so the total point count is enough room for
        // any line and later additions need no new memory.
        x.reserve(size_t(std::accumulate(points_per_loop, points_per_loop + loop_count, 0)));
    } catch (const std::bad_alloc &) {
        progress_error("Memory allocation error in COPTS point definition\n");
        return -1;
    }
    const grid_line_set u_lines = {block->uvals, block->nuvals, block->vvals, block->nvvals, 1};
    const grid_line_set v_lines = {block->vvals, block->nvvals, block->uvals, block->nuvals, 2};
    // The u lines also place the grid crossings; the v lines then add only the points near the
    // boundary, or each crossing would be put in twice.
    if (add_direction_points(entries, block, u_lines, uv, curve_ids, loop_count, points_per_loop, true, x, set) != 0)
        return -1;
    return add_direction_points(entries, block, v_lines, uv, curve_ids, loop_count, points_per_loop, false, x, set);
}

int gen_fsurf_block_check_points(gco_data *entries, ogl_face *block, int block_index, const ogl_edge *edges,
                                 ogl_fsurf *set)
{
    const double tol = translator_options.surf_facet_tol;
    // A grid built here is released on every way out. A grid the caller supplied stays, but its
    // values are changed below.
    const bool own_grid = block->nuvals == 0;
    struct grid_release {
        ogl_face *f;
        bool own;
        ~grid_release()
        {
            if (!own)
                return;
            std::free(f->uvals);
            std::free(f->vvals);
            f->uvals = f->vvals = nullptr;
            f->nuvals = f->nvvals = 0;
        }
    } release{block, own_grid};
    // The block must be an element of the face array, since stepping back by its index yields the
    // array's start.
    if (own_grid && (create_fsurf_grid(entries, block_index, block - block_index, tol) != 0 || block->nuvals < 2 ||
                     block->nvvals < 2)) {
        progress_error("Failure to create facet definition for base surface\n");
        return -1;
    }
    fsurf_boundary b;
    if (define_fsurf_boundary(block, block_index, edges, &b) != 0)
        return -1;
    struct boundary_release {
        fsurf_boundary *b;
        ~boundary_release() { free_fsurf_boundary(b); }
    } b_release{&b};
    // Fewer than three points enclose nothing, so the block simply has no check points.
    if (b.npts < 3) {
        return 0;
    }
    remove_boundary_self_intersections(&b, block);
    // The entry and exit senses are read from the direction of the loops, so they must be oriented
    // before any crossing is classified.
    block->dirn *= orient_face_boundary_loops(&b, block);
    // One above the highest id in use, from which the inserted points are numbered.
    int counter = 0;
    for (int k = 0; k < b.npts; k++)
        counter = std::max(counter, b.ids[k] + 1);
    if (insert_boundary_grid_points(entries, block, &counter, tol, &b) != 0)
        return -1;
    std::vector<int> per_loop, curve_ids;
    try {
        // Loops start at the first edge and at every edge whose start is
        // negated.
        std::vector<int> loop_starts;
        // Index 0 cannot carry a minus sign, hence the separate test for the first edge. Starts 0,
        // 4, -9, 12 with 15 points give loops starting at 0 and 9, of 9 and 6 points.
        for (int i = 0; i < b.nedges; i++)
            if (i == 0 || b.edge_starts[i] < 0)
                loop_starts.push_back(std::abs(b.edge_starts[i]));
        // Without edges the whole polygon is one loop, so per_loop[0] below always exists.
        if (loop_starts.empty())
            loop_starts.push_back(0);
        for (size_t l = 0; l < loop_starts.size(); l++)
            per_loop.push_back((l + 1 < loop_starts.size() ? loop_starts[l + 1] : b.npts) - loop_starts[l]);
        int total = 0;
        for (int d = 0; d < block->ndom; d++)
            total += block->nedges[d];
        curve_ids.assign(size_t(b.npts), 0);
        for (int i = 0; i < b.nedges && i < total; i++) {
            // The edge indices used here follow the first total entries of the list: with domains
            // of 4 and 3 edges, edge 2 is read from entry 9.
            const int curve = edges[block->edges[total + i]].curvid;
            const int from = std::abs(b.edge_starts[i]);
            const int to = i + 1 < b.nedges ? std::abs(b.edge_starts[i + 1]) : b.npts;
            for (int k = from; k < to && k < b.npts; k++)
                curve_ids[size_t(k)] = curve;
        }
    } catch (const std::bad_alloc &) {
        progress_error("Memory allocation failure in copts process\n");
        return -1;
    }
    const int loops = int(per_loop.size());
    // The nudge comes last because it must work against the final grid values; moving or replacing
    // them afterwards could put a line back on a vertex.
    pull_in_grid_ends(block->uvals, block->nuvals);
    pull_in_grid_ends(block->vvals, block->nvvals);
    four_grid_values(&block->uvals, &block->nuvals, b.uv, per_loop[0], 0);
    four_grid_values(&block->vvals, &block->nvvals, b.uv, per_loop[0], 1);
    nudge_boundary_off_grid(block, b.uv, loops, per_loop.data());
    return gen_grid_line_check_points(entries, block, b.uv, curve_ids.data(), loops, per_loop.data(), set);
}

int create_surf_check_face_points(gco_data *entries, int face_id, ogl_fsurf *set)
{
    if (facet_entry_type(entries, face_id) != FACE || !entries[face_id].entity)
        return -1;
    empty_set(set);
    face_facet_work w;
    if (make_face_facet_work(entries, face_id, w, nullptr, nullptr) != 0)
        return -1;
    for (int i = 0; i < w.nfaces; i++) {
        ogl_fsurf local;
        init_ogl_fsurf(&local);
        // Surface and curve ids refer to the prepared copy, so its entries are passed, not the
        // caller's.
        const int status = gen_fsurf_block_check_points(w.store.gco_data, &w.faces[i], i, w.edges, &local);
        if (append_ogl_fsurf_points(&local, set) != 0)
            empty_set(set);
        // A failed block is reported and the others still run; the points it made before failing
        // have already been appended, and the result stays 0.
        if (status != 0) {
            progress_error("Error in creation of OGL facetted definition of face %d", face_id);
            progress_error(" surface block %d\n", w.faces[i].surfid);
        }
        free_ogl_fsurf(&local);
    }
    return 0;
}
