// The u,v boundary polygons of a solid's faces built, tested for loops that
// cross, and repaired through their edges until they do not.
#include "brep/facets/boundary_overlaps.h"

#include "brep/facets/edge_refinement.h"
#include "brep/facets/face_boundary.h"
#include "brep/facets/facet_entries.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/polygon_tests.h"
#include "brep/facets/surface_grids.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/surface_eval.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns the edge points of each face into closed u,v polygons, one for each loop, and looks for
// segments that cross within a loop or between two loops. make_face_boundaries drives this: it
// builds the boundary, tests it, lets face_repair change the edges, and starts again from the
// changed edges, up to 20 times a face. Surfaces of revolution first have their edges checked
// against the surface and refined where a chord lies too far off. Edges and the point store are
// shared between faces, so a change made for one face reaches its neighbour's boundary too.
int boundary_edge_total(const ogl_face &f)
{
    int n = 0;
    for (int d = 0; d < f.ndom; d++)
        n += f.nedges[d];
    return n;
}

// Loops of the boundary as [first, end) point ranges (loop starts are the
// negative edge starts).
std::vector<std::pair<int, int>> boundary_loops(const fsurf_boundary &b)
{
    std::vector<std::pair<int, int>> loops;
    // Point 0 cannot be marked by a sign, since -0 is 0, so the first edge is known by its index.
    // Starts 0, 5, -9, 12 with 16 points give the loops [0, 9) and [9, 16).
    for (int i = 0; i < b.nedges; i++)
        if (i == 0 || b.edge_starts[i] < 0) {
            if (!loops.empty())
                loops.back().second = std::abs(b.edge_starts[i]);
            loops.push_back({std::abs(b.edge_starts[i]), b.npts});
        }
    return loops;
}

int srev_subdivisions(int n)
{
    // The fewer points an edge has, the larger the number: 2 points give 9, 12 give 2, and 30 give
    // 0, on which the caller leaves the edge alone.
    if (n == 2)
        return 9;
    if (n == 3)
        return 5;
    if (n <= 9)
        return 3;
    if (n <= 15)
        return 2;
    return n <= 24 ? 1 : 0;
}

// A face's repair, attempt after attempt.
struct face_repair {
    gco_data *entries;
    ogl_face *faces;
    int fi;
    ogl_edge *edges;
    ogl_point_store *store;
    int nbedges;
    // One counter for each edge of the boundary, kept through all attempts on the face.
    std::vector<int> counters;
    int attempt = 0;
    // Set at the start of each attempt and cleared by repair, so it stays true only when an
    // attempt met no crossing that needed repair.
    bool done = true;
    bool refine_failed = false;
    bool crossed = false;  // a crossing was handed to quartering
    double crossing[4][3] = {};

    // One crossing between the segments starting at boundary points a and b.
    void repair(const fsurf_boundary &bd, int a, int an, int b, int bn)
    {
        int inserted = 0;
        // Points that were inserted change the boundary: it is built and
        // tested again rather than taken as clean. A crossing that got no
        // point goes on to quartering.
        if (add_edge_points_near_edges(entries, faces, fi, nbedges, edges, attempt, store, &inserted) == 0 &&
            inserted > 0) {
            done = false;
            return;
        }
        done = false;
        const int ids[4] = {bd.ids[a], bd.ids[an], bd.ids[b], bd.ids[bn]};
        // Copied as coordinates, because the report is written after the boundary and its ids have
        // been freed.
        for (int k = 0; k < 4; k++)
            std::memcpy(crossing[k], store->points + 3 * size_t(ids[k]), 3 * sizeof(double));
        crossed = true;
        if (refine_crossing_edges(entries, faces, fi, counters.data(), a, b, bd.edge_starts, nbedges, edges, attempt,
                                  store) != 0)
            refine_failed = true;
    }
};

void report_failed_face(gco_data *entries, const ogl_face &f, const face_repair &r)
{
    const std::string label = source_id_label[0] && std::strlen(source_id_label) <= 20 ? source_id_label : "orig id";
    progress_error("  Error in creating non-overlapping boundary for face");
    progress_error(" on surface with %s %d\n", label.c_str(), f.surfid >= 0 ? entries[f.surfid].he_id : -1);
    double X[3] = {0, 0, 0};
    // If points were inserted at every crossing, none reached quartering and the report shows
    // zeros.
    if (r.crossed)
        calc_crossing_point(r.crossing[0], r.crossing[1], r.crossing[2], r.crossing[3], X);
    progress_error("  Coords of point on problem boundary x %f y %f z %f\n \n", X[0], X[1], X[2]);
    progress_error("Solid not processed\n");
}

}  // namespace

int build_face_boundary_polygons(const ogl_face *f, int face_index, const ogl_edge *edges, fsurf_boundary *out)
{
    init_fsurf_boundary(out);
    const int E = boundary_edge_total(*f);
    std::vector<boundary_edge_info> info(size_t(E > 0 ? E : 1));
    if (align_boundary_edges(f, face_index, edges, info.data()) != 0)
        return -1;
    long long P = 0;
    for (int i = 0; i < E; i++)
        P += edges[info[size_t(i)].edge].npts > 0 ? edges[info[size_t(i)].edge].npts - 1 : 0;
    // At least one slot, as malloc of 0 bytes may return null, which the check below would take
    // for a failure. On success the arrays pass to the caller, to be released with
    // free_fsurf_boundary.
    const int cap = int(P > 0 ? P : 1);
    out->uv = static_cast<double *>(std::malloc(2 * size_t(cap) * sizeof(double)));
    out->flags = static_cast<int32_t *>(std::malloc(size_t(cap) * sizeof(int32_t)));
    out->ids = static_cast<int32_t *>(std::malloc(size_t(cap) * sizeof(int32_t)));
    out->edge_starts = static_cast<int32_t *>(std::malloc(size_t(E > 0 ? E : 1) * sizeof(int32_t)));
    out->thinned = static_cast<int32_t *>(std::calloc(size_t(E > 0 ? E : 1), sizeof(int32_t)));
    out->capacity = cap;
    if (!out->uv || !out->flags || !out->ids || !out->edge_starts || !out->thinned) {
        progress_error("Memory allocation error - cannot allocate face boundary of %lld points\n", P);
        free_fsurf_boundary(out);
        return -1;
    }
    // Each edge gives its points but the last, which the next edge supplies.
    int p = 0, i = 0;
    for (int d = 0; d < f->ndom; d++)
        for (int k = 0; k < f->nedges[d]; k++, i++) {
            const boundary_edge_info &in = info[size_t(i)];
            const ogl_edge &e = edges[in.edge];
            // The negative sign marks the first edge of a loop, and boundary_loops finds the loops
            // again by it.
            out->edge_starts[i] = k == 0 ? -p : p;
            for (int j = 0; j + 1 < e.npts; j++) {
                // Start and direction walk the edge in loop order: start 4 and dirn -1 on 5 points
                // read 4, 3, 2, 1 and leave 0 to the next edge. The offset picks this face's u,v
                // block.
                const int at = in.start + in.dirn * j;
                out->uv[2 * p] = e.uv[in.offset + 2 * at];
                out->uv[2 * p + 1] = e.uv[in.offset + 2 * at + 1];
                out->ids[p] = e.ipts[at];
                out->flags[p] = d > 0 && k == 0 && j == 0 ? -1 : 1;
                p++;
            }
        }
    out->npts = p;
    out->nedges = E;
    return 0;
}

int check_srev_face_edges(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, ogl_point_store *store)
{
    ogl_face &F = faces[face_index];
    const double tol = translator_options.surf_facet_tol;
    const srevolution *srev = facet_entry_record<srevolution>(entries, F.surfid, SREVOLUTION);
    const int E = boundary_edge_total(F);
    const int32_t *index = F.edges + E;
    bool sags = false;
    for (int i = 0; i < E && !sags; i++) {
        const ogl_edge &e = edges[index[i]];
        // An edge holds the u,v pairs of all n points for its first face, then those for the
        // second, which therefore begin at 2n.
        const int n = e.npts, off = e.face_rec[0] == face_index ? 0 : 2 * n;
        for (int k = 1; k < n && !sags; k++) {
            const double *A = store->points + 3 * size_t(e.ipts[k - 1]), *B = store->points + 3 * size_t(e.ipts[k]);
            const double uv[2] = {0.5 * (e.uv[off + 2 * (k - 1)] + e.uv[off + 2 * k]),
                                  0.5 * (e.uv[off + 2 * (k - 1) + 1] + e.uv[off + 2 * k + 1])};
            double S[3];
            if (!srev || eval_srevolution(srev, 1, uv, S) != 0) {
                progress_error("Error in evaluation of srev check point\n");
                return -1;
            }
            double M[3], d[3], w[3], dd = 0, dw = 0, ww = 0, gap = 0;
            for (int c = 0; c < 3; c++) {
                M[c] = 0.5 * (A[c] + B[c]);
                d[c] = B[c] - A[c];
                w[c] = S[c] - A[c];
                gap += (S[c] - M[c]) * (S[c] - M[c]);
                dd += d[c] * d[c];
                dw += d[c] * w[c];
                ww += w[c] * w[c];
            }
            // Distance of S from the line through A and B; fmax catches a rounding result below
            // zero, and coinciding ends leave the distance to A. With tol 0.01, A (0,0,0), B
            // (2,0,0) and S (1,0.02,0), gap 0.0004 exceeds 0.0002 and off_line 0.02 exceeds 0.015,
            // so the chord sags.
            const double off_line = dd > 0.0 ? std::sqrt(std::fmax(0.0, ww - dw * dw / dd)) : std::sqrt(ww);
            sags = gap > 2.0 * tol * tol && off_line > 1.5 * tol;
        }
    }
    // One sagging chord is enough to refine all the face's edges, apart from string curves and
    // edges that have many points already.
    if (sags)
        for (int i = 0; i < E; i++) {
            ogl_edge &e = edges[index[i]];
            const int h = srev_subdivisions(e.npts);
            if (h <= 0 || facet_entry_type(entries, e.curvid) == STRING)
                continue;
            if (increase_edge_definition(entries, h, edges, index[i], store) != 0)
                return -1;
            const int other = e.face_rec[0] == face_index ? e.face_rec[1] : e.face_rec[0];
            if (other >= 0 && faces[other].surftype != PLANE && faces[other].nuvals == 0 &&
                create_fsurf_grid_by_type(entries, other, faces, tol) != 0)
                return -1;
        }
    // Done whether or not a chord sagged; nuvals 0 marks a face that has no grid yet.
    if (F.nuvals == 0 && create_fsurf_grid_by_type(entries, face_index, faces, tol) != 0)
        return -1;
    return 0;
}

int make_face_boundaries(gco_data *entries, ogl_face *faces, int nfaces, ogl_edge *edges, ogl_point_store *store)
{
    int result = 0;
    for (int fi = 0; fi < nfaces; fi++) {
        ogl_face &F = faces[fi];
        if (F.surftype == SREVOLUTION)
            check_srev_face_edges(entries, faces, fi, edges, store);
        face_repair r{entries, faces, fi, edges, store, boundary_edge_total(F), {}};
        r.counters.assign(size_t(r.nbedges > 0 ? r.nbedges : 1), 0);
        for (r.attempt = 0; r.attempt < 20; r.attempt++) {
            r.done = true;
            // The polygon is a snapshot of the edges. Repairs change the edges, so each attempt
            // has to build it anew.
            fsurf_boundary b;
            // A failure here ends the run for all remaining faces, whereas a face that stays
            // crossed is reported and the next one is taken up.
            if (build_face_boundary_polygons(&F, fi, edges, &b) != 0)
                return -1;
            const auto loops = boundary_loops(b);
            for (const auto &loop : loops) {
                const int a = loop.first, end = loop.second;
                int s1, s2;
                if (find_polygon_self_intersection(b.uv + 2 * a, end - a, &s1, &s2) != 0) {
                    // s1 and s2 count from the loop's first point, and the loop's last segment
                    // runs back to its start: in [9, 16), s2 = 6 gives ea = 15 and eb = 9.
                    const int fa = a + s1, fb = fa + 1, ea = a + s2, eb = ea + 1 < end ? ea + 1 : a;
                    const int32_t *id = b.ids;
                    // Two segments through one shared point (a loop touching
                    // itself at a vertex) are accepted as they are.
                    if (id[fa] == id[ea] || id[fa] == id[eb] || id[ea] == id[fb] || id[fb] == id[eb])
                        continue;
                    r.repair(b, fa, fb, ea, eb);
                } else if (b.npts == b.nedges && check_polygon_rotation(b.uv, b.npts) == -1 &&
                           add_edge_points_near_edges(entries, faces, fi, r.nbedges, edges, r.attempt, store,
                                                      nullptr) != 0) {
                    // Reached when this loop does not cross itself, the boundary has just one
                    // point for each edge, its rotation is -1 and adding points failed. It stays a
                    // warning: done is not cleared, so it does not fail the face.
                    progress_warning("Warning for face with incorrect rotation\n");
                    progress_warning("Attempt to correct edge definition has failed on ");
                    progress_warning("surface with %s %d\n", source_id_label,
                                     F.surfid >= 0 ? entries[F.surfid].he_id : -1);
                }
                if (r.refine_failed)
                    break;
            }
            for (size_t j = 0; j < loops.size() && !r.refine_failed; j++)
                for (size_t k = j + 1; k < loops.size() && !r.refine_failed; k++) {
                    // Each pair of loops is tested once. Unlike the test within one loop, a point
                    // shared by the two segments makes no exception here.
                    const int aj = loops[j].first, nj = loops[j].second - aj;
                    const int ak = loops[k].first, nk = loops[k].second - ak;
                    int s1, s2;
                    if (find_polygons_intersection(b.uv + 2 * aj, nj, b.uv + 2 * ak, nk, &s1, &s2) == 0)
                        continue;
                    r.repair(b, aj + s1, aj + (s1 + 1) % nj, ak + s2, ak + (s2 + 1) % nk);
                }
            // Freed before the exit test, so that leaving the loop and going round again both
            // release it.
            free_fsurf_boundary(&b);
            if (r.done || r.refine_failed)
                break;
        }
        // A failed refinement ends here as well as 20 spent attempts do, since repair clears done
        // before it refines.
        if (!r.done) {
            report_failed_face(entries, F, r);
            result = -1;
        }
    }
    return result;
}
