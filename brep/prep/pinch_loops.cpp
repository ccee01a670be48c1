// Loop split and join at a pinch; see pinch_loops.h.
#include "brep/prep/pinch_loops.h"

#include "brep/check/double_edges.h"
#include "brep/check/pcurve_areas.h"
#include "brep/split/topology_edits.h"
#include "brep/prep/small_feature_topology.h"
#include "brep/split/split_check_points.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// Returns 0 when P lies inside the closed polygon of n u,v pairs, else -1. It finds the nearest
// edges above and below P at P's u and looks at the way they run, so only a polygon running
// counter-clockwise around P can answer 0. For the square (0,0), (1,0), (1,1), (0,1) and P =
// (0.5,0.5), the bottom edge runs towards +u and the top edge towards -u: inside. The same square
// listed the other way gives -1.
int point_inside_uv_polygon(int n, const double *pts, const double P[2])
{
    if (n < 3 || !pts)
        return -1;
    double u0 = pts[0], u1 = pts[0], v0 = pts[1], v1 = pts[1];
    for (int i = 1; i < n; i++) {
        u0 = std::min(u0, pts[2 * i]);
        u1 = std::max(u1, pts[2 * i]);
        v0 = std::min(v0, pts[2 * i + 1]);
        v1 = std::max(v1, pts[2 * i + 1]);
    }
    if (P[0] < u0 || P[0] > u1 || P[1] < v0 || P[1] > v1)
        return -1;
    const double eps = 1e-5 * (u1 - u0);
    double above = 1e300, below = -1e300;
    int above_dir = 0, below_dir = 0;
    for (int i = 0; i < n; i++) {
        const double *a = pts + 2 * i, *b = pts + 2 * ((i + 1) % n);
        const double du = b[0] - a[0];
        // An edge of constant u has no single v at P's u and would divide by zero below; its
        // neighbours supply the crossings.
        if (du == 0.0)
            continue;
        double lo = std::min(a[0], b[0]), hi = std::max(a[0], b[0]);
        // The widening lets a P whose u falls on a shared corner still meet an edge despite
        // rounding. Only edges wider than 10 eps get it, so the extrapolated v overshoots by less
        // than a tenth of the edge's rise; on a steep, narrow edge the overshoot would be large.
        if (std::fabs(du) > 10 * eps) {
            lo -= eps;
            hi += eps;
        }
        if (P[0] < lo || P[0] > hi)
            continue;
        const double v = a[1] + (P[0] - a[0]) / du * (b[1] - a[1]);
        const int dir = du > 0 ? 1 : -1;
        // Both tests accept equality, so a P exactly on an edge takes above and below from that
        // same edge. The two directions then agree and the answer is -1.
        if (v >= P[1] && v < above) {
            above = v;
            above_dir = dir;
        }
        if (v <= P[1] && v > below) {
            below = v;
            below_dir = dir;
        }
    }
    return above_dir < 0 && below_dir > 0 ? 0 : -1;
}

namespace {

// Copies the face's entries in face order, so positions in the result equal positions in the face.
// The u,v curve pointers are borrowed, not duplicated.
std::vector<loop_use> capture_entries(const face *f)
{
    std::vector<loop_use> all;
    for (int i = 0, n = face_entry_count(f); i < n; i++)
        all.push_back({f->edgeptr[i], f->direction[i], f->edgecurve ? f->edgecurve[i] : nullptr});
    return all;
}

// The entries of the domain from position `from` on, wrapping, up to
// position `to` (both included).
std::vector<loop_use> walk_loop(const face *f, const std::vector<loop_use> &all, int domain, int from, int to)
{
    int first = 0, count = 0;
    sf_domain_span(f, domain, &first, &count);
    std::vector<loop_use> out;
    // Positions count over the whole face, not within the domain, and from must lie in the domain.
    // With entries 4 to 8, going from 7 to 5 gives 7, 8, 4, 5. The bound on k ends the walk after
    // one full round if to is never met.
    for (int k = 0, p = from; k < count; k++) {
        out.push_back(all[size_t(p)]);
        if (p == to)
            break;
        p = p + 1 < first + count ? p + 1 : first;
    }
    return out;
}

std::vector<loop_use> domain_entries(const face *f, const std::vector<loop_use> &all, int domain)
{
    int first = 0, count = 0;
    sf_domain_span(f, domain, &first, &count);
    return std::vector<loop_use>(all.begin() + first, all.begin() + first + count);
}

// The signed u,v measure of a sub-loop (negative when it runs the face's
// way), with the gaps between neighbouring u,v curves when asked. -1 when a
// curve is missing or cannot be evaluated.
int measure_sub_loop(const std::vector<loop_use> &loop, bool gaps, double *measure)
{
    double sum = 0;
    for (size_t i = 0; i < loop.size(); i++) {
        double a = 0;
        if (!loop[i].uv || calc_pcurve_uv_area(loop[i].uv, &a) != 0)
            return -1;
        sum += a;
        if (gaps) {
            double prev[6], here[6];
            // The first curve's predecessor is the last one, so the closing gap is counted too.
            const loop_use &p = loop[(i + loop.size() - 1) % loop.size()];
            if (!p.uv || get_pcurve_end_points(p.uv, prev) != 0 || get_pcurve_end_points(loop[i].uv, here) != 0)
                return -1;
            // B the end of the previous curve, C the start of this one.
            sum += (here[0] - prev[3]) * (prev[4] + here[1]);
        }
    }
    *measure = sum;
    return 0;
}

// A new face on a copy of the face's surface with the loops given, listed
// after the face in its solid; edges of its loops that named the face now
// name it. Its id, or -1 with nothing appended.
int make_split_face(gco_block *store, int solid, int face_id, const std::vector<std::vector<loop_use>> &loops)
{
    if (reserve_gco_entries(store, 3) != 0)
        return -1;
    // Read only after the reservation, which may move the entry array. The surface copy takes slot
    // k and the face slot k + 1.
    gco_data *entries = store->gco_data;
    const int k = store->num_ents;
    face *F = sf_face(entries, k, face_id);
    brep *S = static_cast<brep *>(sf_record(entries, k, solid, BREPSOL));
    if (!S)
        S = static_cast<brep *>(sf_record(entries, k, solid, OPENSOL));
    if (!F || !S || copy_gco_data_entity(entries, F->surfid, entries, k) != 0)
        return -1;
    face *N = create_face(2100, solid, k, int(loops.size()), 0, F->dirn);
    entity_header *h = copy_entity_header(&entries[face_id].header);
    // Inserting into the solid comes last because the clean-up below does not take the face out of
    // the solid's list again. Nothing after it can fail.
    if (!N || !h || set_face_loops(N, loops) != 0 || sf_insert_solid_face_after(S, face_id, k + 1) != 0) {
        free_face(&N);
        free_entity_header(&h);
        clear_gco_entity(entries, k);
        return -1;
    }
    entries[k + 1].header = h;
    entries[k + 1].entity = N;
    entries[k + 1].he_id = entries[face_id].he_id;
    entries[k + 1].tg_id = -1;
    // The count is raised only once both slots are filled, so every failure above leaves the
    // store's length as it was.
    store->num_ents = k + 2;
    for (int i = 0, n = face_entry_count(N); i < n; i++) {
        edge *e = sf_edge(entries, store->num_ents, N->edgeptr[i]);
        if (!e)
            continue;
        // One slot is changed per loop entry. An edge that the old face used on both sides has two
        // entries: if both went to the new face, both slots change, and if only one went, the
        // other slot keeps naming the old face.
        for (int s = 0; s < 2; s++)
            if (e->faceid[s] == face_id) {
                e->faceid[s] = k + 1;
                break;
            }
    }
    return k + 1;
}

// The new face made with new_loops, then the face's own loops set to
// kept. 0, or -1: nothing made, or (without memory for the face's own
// arrays) the new face made and the face's entries that went to it left
// without their u,v curves, which the new face now owns.
int split_off_face(gco_block *store, int solid, int face_id, const std::vector<std::vector<loop_use>> &new_loops,
                   const std::vector<std::vector<loop_use>> &kept)
{
    if (make_split_face(store, solid, face_id, new_loops) < 0)
        return -1;
    // The face is looked up afresh, since making the new face may have moved the store's entries.
    face *F = sf_face(store->gco_data, store->num_ents, face_id);
    if (set_face_loops(F, kept) == 0)
        return 0;
    progress_error("Error in splitting face %d at a pinch - its loops could not be rebuilt\n", face_id);
    for (const auto &loop : new_loops)
        for (const loop_use &x : loop)
            for (int i = 0, n = face_entry_count(F); F->edgecurve && i < n; i++)
                if (x.uv && F->edgecurve[i] == x.uv)
                    F->edgecurve[i] = nullptr;
    return -1;
}

// The pinch put in loop order: c before g.
pinch_entries in_loop_order(const pinch_entries &p)
{
    // When the order is reversed, c trades places with g and e with s, positions included. The
    // walks from ps to pc and from pe to pg then cover the same two sub-loops with their roles
    // exchanged.
    if (p.pg >= p.pc)
        return p;
    return {p.g, p.s, p.c, p.e, p.pg, p.ps, p.pc, p.pe};
}

int merge_pinch_vertices(gco_data *entries, int num_ents, const face *F, const pinch_entries &p, double tol)
{
    int v1 = -1, v2 = -1;
    if (sf_loop_ends(entries, num_ents, F, p.pc, nullptr, &v1) != 0 ||
        sf_loop_ends(entries, num_ents, F, p.pg, nullptr, &v2) != 0)
        return -1;
    // The pinch may already share one vertex, in which case there is nothing to merge and the
    // result is still success.
    return v1 == v2 ? 0 : merge_vertices(entries, num_ents, v1, v2, tol);
}

// Which sub-loop polygon holds the hole: 0 the first, 1 the second, -1
// none of the tested points told.
int place_hole(const std::vector<loop_use> &hole, const std::vector<double> &first, const std::vector<double> &second)
{
    for (const loop_use &x : hole) {
        if (!x.uv)
            continue;
        for (double at : {0.3333, 0.6666}) {
            double q[3];
            if (eval_pcurve(x.uv, 1, &at, 1, q) != 0)
                continue;
            // A sample decides only when exactly one polygon contains it. Points found in both or
            // in neither are passed over, and the first decisive sample settles the whole hole.
            const int in1 = point_inside_uv_polygon(int(first.size() / 2), first.data(), q);
            const int in2 = point_inside_uv_polygon(int(second.size() / 2), second.data(), q);
            if (in1 == 0 && in2 != 0)
                return 0;
            if (in2 == 0 && in1 != 0)
                return 1;
        }
    }
    return -1;
}

int loop_polygon(const std::vector<loop_use> &loop, std::vector<double> *out)
{
    std::vector<pcurve *> curves;
    for (const loop_use &x : loop)
        curves.push_back(x.uv);
    int np = 0;
    double *pts = nullptr;
    // The curves must all be present. The caller ensures this by measuring the same loops first,
    // which fails on a null curve.
    if (face_uv_boundary_polygon(int(curves.size()), curves.data(), &np, &pts) != 0)
        return -1;
    out->assign(pts, pts + 2 * np);
    free(pts);
    return 0;
}

}  // namespace

// Works on domain 0, cut into two sub-loops at the pinch. The first goes to a new face and the
// second stays, each with the holes that lie in it. A return of 0 does not always mean a new face
// was made: sub-loops of opposite sign only have their pinch vertices merged.
int split_face_at_pinch(gco_block *store, int solid, int face_id, const pinch_entries &given, double tol)
{
    face *F = sf_face(store->gco_data, store->num_ents, face_id);
    if (!F || F->ndom < 1)
        return -1;
    const pinch_entries p = in_loop_order(given);
    const std::vector<loop_use> all = capture_entries(F);
    // With 8 entries and pc = 2, pe = 3, pg = 5, ps = 6, the first sub-loop is 6, 7, 0, 1, 2 and
    // the second 3, 4, 5.
    const std::vector<loop_use> first = walk_loop(F, all, 0, p.ps, p.pc);
    const std::vector<loop_use> second = walk_loop(F, all, 0, p.pe, p.pg);
    double m1 = 0, m2 = 0;
    if (measure_sub_loop(first, true, &m1) != 0 || measure_sub_loop(second, true, &m2) != 0)
        return -1;
    // Two positive measures mean that neither part runs the face's way, so the split is refused
    // before anything is changed.
    if (m1 > 0 && m2 > 0)
        return -1;
    // The vertices are merged ahead of the remaining steps, so a later -1 can leave them merged
    // with the loops unsplit.
    if (merge_pinch_vertices(store->gco_data, store->num_ents, F, p, tol) != 0)
        return -1;
    // Only one part can bound a face here, so the loop stays whole and the merged vertex is the
    // entire result.
    if ((m1 < 0 && m2 > 0) || (m1 > 0 && m2 < 0))
        return 0;
    std::vector<double> poly1, poly2;
    if (loop_polygon(first, &poly1) != 0 || loop_polygon(second, &poly2) != 0)
        return -1;
    std::vector<std::vector<loop_use>> new_loops{first}, kept_loops{second};
    for (int d = 1; d < F->ndom; d++) {
        const std::vector<loop_use> hole = domain_entries(F, all, d);
        // A hole that no sample could place stays with the original face, so it is never lost from
        // both.
        const int where = place_hole(hole, poly1, poly2);
        if (where == 0) {
            new_loops.push_back(hole);
        } else {
            if (where < 0)
                progress_info(
                    "#AMSG00 Face %d inner loop %d could not be placed in either part of the split - "
                    "kept with the face\n",
                    face_id, d);
            kept_loops.push_back(hole);
        }
    }
    return split_off_face(store, solid, face_id, new_loops, kept_loops);
}

// Splits an inner loop, where the part that runs the face's way becomes the sole loop of a new
// face and the other part remains as the hole. The measures are taken without the gaps between
// curves, unlike those of split_face_at_pinch.
int split_inner_loop_at_pinch(gco_block *store, int solid, int face_id, int domain, const pinch_entries &given,
                              double tol)
{
    face *F = sf_face(store->gco_data, store->num_ents, face_id);
    if (!F || domain < 1 || domain >= F->ndom)
        return -1;
    const pinch_entries p = in_loop_order(given);
    const std::vector<loop_use> all = capture_entries(F);
    const std::vector<loop_use> first = walk_loop(F, all, domain, p.ps, p.pc);
    const std::vector<loop_use> second = walk_loop(F, all, domain, p.pe, p.pg);
    double m1 = 0, m2 = 0;
    if (measure_sub_loop(first, false, &m1) != 0 || measure_sub_loop(second, false, &m2) != 0)
        return -1;
    // Both parts still run as holes, so no face can be made from either. Only when the second part
    // has just two entries and its pinch vertices differ are those vertices merged; the loops stay
    // as they are.
    if (m1 > 0 && m2 > 0) {
        int v1 = -1, v2 = -1;
        sf_loop_ends(store->gco_data, store->num_ents, F, p.pc, nullptr, &v1);
        sf_loop_ends(store->gco_data, store->num_ents, F, p.pg, nullptr, &v2);
        if (second.size() == 2 && v1 != v2)
            return merge_vertices(store->gco_data, store->num_ents, v1, v2, tol);
        return -1;
    }
    // Exactly one part may run the face's way, since the other has to remain as the hole.
    if (m1 < 0 && m2 < 0)
        return -1;
    if (merge_pinch_vertices(store->gco_data, store->num_ents, F, p, tol) != 0)
        return -1;
    const bool first_goes = m1 < 0;
    const std::vector<loop_use> &gone = first_goes ? first : second;
    const std::vector<loop_use> &stays = first_goes ? second : first;
    // The remaining part takes the old loop's place, so the face's domain numbers do not shift.
    // All its other loops stay with it.
    std::vector<std::vector<loop_use>> kept;
    for (int d = 0; d < F->ndom; d++)
        kept.push_back(d == domain ? stays : domain_entries(F, all, d));
    return split_off_face(store, solid, face_id, {gone}, kept);
}

// Joins two loops of one face into one at domain_a's place. Domain_b disappears and the domains
// after it move down by one. The order domain_a < domain_b is required, so an outer loop at 0 can
// only be the one that receives the other.
int join_loops_at_pinch(gco_data *entries, int num_ents, int face_id, int domain_a, int domain_b,
                        const pinch_entries &p, double tol)
{
    face *F = sf_face(entries, num_ents, face_id);
    if (!F || domain_a < 0 || domain_b <= domain_a || domain_b >= F->ndom)
        return -1;
    // The vertices first: a refused merge leaves the loops as they were.
    if (merge_pinch_vertices(entries, num_ents, F, p, tol) != 0)
        return -1;
    const std::vector<loop_use> all = capture_entries(F);
    // The pinch is not reordered here because its two sides lie in different loops. Entry e must
    // directly follow c in loop a, and s directly follow g in loop b, for each walk to take in its
    // whole loop.
    std::vector<loop_use> a = walk_loop(F, all, domain_a, p.pe, p.pc);
    const std::vector<loop_use> b = walk_loop(F, all, domain_b, p.ps, p.pg);
    int first = 0, count = 0;
    sf_domain_span(F, domain_a, &first, &count);
    // Start the joined loop where loop a started: a's start up to c, b from
    // s round to g, then a from e to its end.
    const size_t start = size_t((first - p.pe + count) % count);
    std::vector<loop_use> joined(a.begin() + long(start), a.end());
    joined.insert(joined.end(), b.begin(), b.end());
    joined.insert(joined.end(), a.begin(), a.begin() + long(start));
    std::vector<std::vector<loop_use>> loops;
    for (int d = 0; d < F->ndom; d++) {
        if (d == domain_a)
            loops.push_back(joined);
        else if (d != domain_b)
            loops.push_back(domain_entries(F, all, d));
    }
    return set_face_loops(F, loops);
}
