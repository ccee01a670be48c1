// Two-surface vertex fixes.
#include "brep/fix_passes/vertex_two_surface_fixes.h"

#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_intersection_fixes.h"
#include "frame/log/run_log.h"
#include "gco/records/record_vectors.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// When these steps run out, fix_vertex_org_type4 still stores its last point and returns 0, so the
// cap bounds the work and is no test of success.
const int kType4Steps = 10;
// Shared by fix_vertex_org2 and its retry; in the retry the damped steps count against it too.
const int kSlideSteps = 50;

// One choice of fix_vertex_org2: T the surface an edge that is not an
// intersection edge shares with an intersection edge, S the intersection
// edge's other surface, C the first edge's curve.
struct slide_pair {
    // T, S and C are entity ids, not table rows: they index gco_data directly.
    int T, S, C;
};

// The pairs in walk order.
std::vector<slide_pair> slide_pairs(gco_block *store, const vertex_data *row, const edge_data *edges)
{
    std::vector<slide_pair> pairs;
    auto slot = [&](int k) -> const edge_data * {
        // The walk runs over nsurf slots while the edge list has room for `room` entries, so both
        // the bound and the -1 mark are tested before the edge table is indexed.
        return k < row->room && row->edges[k] >= 0 ? &edges[row->edges[k]] : nullptr;
    };
    for (int a = 0; a < row->nsurf; a++) {
        const edge_data *p = slot(a);
        // The type test must come before the cast below, since the row's id is trusted as an EDGE
        // record only after it.
        if (!p || p->form == 2 || vfix_entity_type(store->gco_data, store->num_ents, p->id) != EDGE)
            continue;
        const int curve = static_cast<const edge *>(store->gco_data[p->id].entity)->curvid;
        for (int b = 0; b < row->nsurf; b++) {
            const edge_data *q = slot(b);
            if (!q || q->form != 2)
                continue;
            // Either surface of p may be the shared one. With p on surfaces 5 and 8 and q on 8 and
            // 11, ps = 8 matches q->surf1 and gives T = 8, S = 11. The negative test keeps an
            // unset surface from matching another unset one.
            for (int ps : {p->surf1, p->surf2}) {
                if (ps < 0)
                    continue;
                if (ps == q->surf1)
                    pairs.push_back({ps, q->surf2, curve});
                if (ps == q->surf2)
                    pairs.push_back({ps, q->surf1, curve});
            }
        }
    }
    return pairs;
}

// How far the normal of S at the vertex runs along C's tangent there; 0
// when either cannot be had. foot_tol: model units.
double pair_score(gco_block *store, const double org[3], const slide_pair &p, double foot_tol)
{
    // Only the tangent is normalised here. A large value means that moving along C closes the
    // distance to S quickly; near 0 the curve runs along S and a slide would hardly approach it. A
    // failed evaluation also gives 0, so such a pair cannot beat one with a real score. The sign
    // only tells the direction, and the caller drops it.
    double F[3], N[3], uv[2], C[3], D[3], t = 0;
    if (vfix_foot_normal(store->gco_data, p.S, org, foot_tol, true, F, N, uv) != 0 ||
        vfix_curve_foot_tangent(store->gco_data, p.C, org, foot_tol, C, D, &t) != 0 || util_normalise_vector(D) != 0)
        return 0;
    return N[0] * D[0] + N[1] * D[1] + N[2] * D[2];
}

// One slide step from P: the feet on S and T, C's tangent, and the point
// where the line through the foot on T along the tangent meets S's tangent
// plane. uv_s and uv_t carry the searches on. foot_tol: model units.
int slide_step(gco_block *store, const slide_pair &p, const double P[3], bool first, double foot_tol, double uv_s[2],
               double uv_t[2], double FS[3], double FT[3], double Q[3])
{
    gco_data *E = store->gco_data;
    double NS[3], NT[3], C[3], D[3], t = 0;
    // Both feet and the tangent are taken at the same P. Starting the line at the foot on T, not
    // at P, pulls the point back to T on each step while the plane of S sets how far it goes along
    // C. P itself is not changed; the caller moves it to Q.
    if (vfix_foot_normal(E, p.S, P, foot_tol, first, FS, NS, uv_s) != 0 ||
        vfix_curve_foot_tangent(E, p.C, P, foot_tol, C, D, &t) != 0 ||
        vfix_foot_normal(E, p.T, P, foot_tol, first, FT, NT, uv_t) != 0 ||
        util_intersect_line_plane(FT, D, FS, NS, Q) != 0 || !vfix_finite3(Q))
        return -1;
    return 0;
}

// The vertex's distances from its surfaces: sum and largest. uv holds the
// (u, v) per surface (in with use_start 1, out).
int surface_distances(gco_block *store, const vertex_data *row, const double P[3], double tol, int use_start,
                      std::vector<double> &uv, double *sum, double *largest)
{
    *sum = *largest = 0;
    // The loop stops at the first surface that fails, leaving sum and largest partial, so they
    // count only when the result is 0.
    for (int k = 0; k < row->nsurf; k++) {
        double out[9];
        if (vfix_foot(store->gco_data, row->surfids[k], P, tol, use_start, 1, out, &uv[2 * k]) != 0)
            return -1;
        const double d = std::sqrt(vfix_dist2(P, out));
        *sum += d;
        *largest = std::max(*largest, d);
    }
    return 0;
}

}  // namespace

int fix_vertex_org_type4(gco_block *store, const vertex_data *row, double fix_tol, int *already)
{
    *already = 0;
    gco_data *E = store->gco_data;
    double *org = vfix_vertex_org(E, store->num_ents, row->id);
    if (!org || row->nsurf < 2)
        return -1;
    const int A = row->surfids[0], B = row->surfids[1];
    // The steps work on a copy, so each -1 return below leaves the record's org as it was.
    double P[3] = {org[0], org[1], org[2]};
    const char *status = "unconverged";
    for (int it = 0; it < kType4Steps; it++) {
        double FA[3], FB[3], NA[3], NB[3], uva[2], uvb[2];
        if (vfix_foot_normal(E, A, P, 1e-9, true, FA, NA, uva) != 0 ||
            vfix_foot_normal(E, B, P, 1e-9, true, FB, NB, uvb) != 0)
            return -1;
        double dA = 0, dB = 0;
        for (int x = 0; x < 3; x++) {
            // Signed distances along the normals; the step formula below needs the signs, the
            // start test only the sizes.
            dA += (P[x] - FA[x]) * NA[x];
            dB += (P[x] - FB[x]) * NB[x];
        }
        // Tested on the first pass only: once the vertex has started to move, the steps go on
        // until they settle, fail or run out.
        if (it == 0 && std::fabs(dA) < 0.5 * fix_tol && std::fabs(dB) < 0.5 * fix_tol) {
            *already = 1;
            return 0;
        }
        const double c = std::min(1.0, NA[0] * NB[0] + NA[1] * NB[1] + NA[2] * NB[2]), s2 = 1 - c * c;
        // s2 is the squared sine of the angle between the normals, and the step divides by it. The
        // limit is a sine of 0.1, about 5.7 degrees: c = 0.996 gives s2 = 0.008 and takes this
        // branch, c = 0.99 gives 0.0199 and takes a normal step. Opposed normals (c near -1) land
        // here too.
        if (s2 < 0.01) {
            const bool a_free = vfix_entity_type(E, store->num_ents, A) == PSURFACE;
            const bool b_free = vfix_entity_type(E, store->num_ents, B) == PSURFACE;
            for (int x = 0; x < 3; x++)
                P[x] = a_free && !b_free ? FB[x] : b_free && !a_free ? FA[x] : 0.5 * (FA[x] + FB[x]);
            break;
        }
        double step[3];
        // The shortest move that brings P onto both tangent planes: a * NA + b * NB with a + b * c
        // = -dA and a * c + b = -dB, for unit normals. With c = 0.6, dA = 1, dB = 0, s2 is 0.64, a
        // = -1.5625 and b = 0.9375; then a + 0.6 b = -1 cancels dA and 0.6 a + b = 0 leaves dB
        // alone.
        for (int x = 0; x < 3; x++)
            step[x] = (dB * c - dA) / s2 * NA[x] + (dA * c - dB) / s2 * NB[x];
        if (!vfix_finite3(step))
            return -1;
        for (int x = 0; x < 3; x++)
            P[x] += step[x];
        if (step[0] * step[0] + step[1] * step[1] + step[2] * step[2] < vfix_mm2(1e-16)) {  // below 1e-8 mm
            status = "converged";
            break;
        }
    }
    // org points into the VERTEX record, so the shift has to be taken before the next loop
    // overwrites it.
    const double shift[3] = {P[0] - org[0], P[1] - org[1], P[2] - org[2]};
    for (int x = 0; x < 3; x++)
        org[x] = P[x];
    if (vfix_debug() && (std::fabs(shift[0]) > 5e-9 || std::fabs(shift[1]) > 5e-9 || std::fabs(shift[2]) > 5e-9))
        progress_info("vertex %d surfs %d %d type4 %s shift %-.8f  %-.8f  %-.8f\n", row->id, A, B, status, shift[0],
                      shift[1], shift[2]);
    return 0;
}

// The result is 0 even when both ways fail, so a caller cannot tell from it whether the vertex
// moved.
int fix_vertex_org2a(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol)
{
    double *org = vfix_vertex_org(store->gco_data, store->num_ents, row->id);
    if (!org)
        return 0;
    double P[3] = {org[0], org[1], org[2]};
    // The intersection works on the copy P, so a failed attempt hands the fallback an untouched
    // org.
    if (row->nsurf >= 3 &&
        intersect_three_surfaces_strict(store, row->surfids[0], row->surfids[1], row->surfids[2], P) == 0) {
        for (int x = 0; x < 3; x++)
            org[x] = P[x];
        if (vfix_debug())
            progress_debug("fix_vertex_org2a vertex %d intersect\n", row->id);
    } else if (check_fix_vertex_org2(store, row, edges, fix_tol) != 0 && vfix_debug()) {
        // The fallback runs as the left operand of the condition, before the debug test. Swapping
        // the two would make the fix itself depend on tracing.
        progress_debug("fix_vertex_org2 vertex %d failed\n", row->id);
    }
    return 0;
}

int check_fix_vertex_org2(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol)
{
    double *org = vfix_vertex_org(store->gco_data, store->num_ents, row->id);
    if (!org)
        return -1;
    const double O[3] = {org[0], org[1], org[2]}, tol = 0.001 * fix_tol;
    std::vector<double> uv(2 * (row->nsurf > 0 ? row->nsurf : 1), 0.0);
    double s0 = 0, m0 = 0, s1 = 0, m1 = 0;
    // This first measurement searches afresh and fills uv; the one after the fix starts from those
    // values, so both follow the same feet.
    if (surface_distances(store, row, O, tol, 0, uv, &s0, &m0) != 0)
        return -1;
    // A failed slide counts as no change, not as an error: org is put back and the result is 0.
    if (fix_vertex_org2(store, row, edges, fix_tol) != 0) {
        for (int x = 0; x < 3; x++)
            org[x] = O[x];
        return 0;
    }
    if (surface_distances(store, row, org, tol, 1, uv, &s1, &m1) != 0)
        return -1;
    // Either measure growing is enough. A move from sum 3, largest 2 to sum 2.5, largest 2.2 is
    // taken back although the sum fell; equal values keep the move.
    if (s1 > s0 || m1 > m0) {
        for (int x = 0; x < 3; x++)
            org[x] = O[x];
        if (vfix_debug())
            progress_debug("check_fix_vertex_org2 vertex %d reverted as no improvement\n", row->id);
    }
    return 0;
}

int fix_vertex_org2(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol)
{
    double *org = vfix_vertex_org(store->gco_data, store->num_ents, row->id);
    const std::vector<slide_pair> pairs = slide_pairs(store, row, edges);
    if (!org || pairs.empty())
        return -1;
    const double foot_tol = vfix_foot_tol(fix_tol);
    slide_pair pick = pairs[0];
    double best = 0;
    // Scoring matters only when there is a choice, so the first pair is scored on reaching the
    // second, and a lone pair is used unscored. On a tie the earlier pair stays.
    for (size_t i = 1; i < pairs.size(); i++) {
        if (i == 1)
            best = std::fabs(pair_score(store, org, pick, foot_tol));
        const double score = std::fabs(pair_score(store, org, pairs[i], foot_tol));
        if (score > best) {
            best = score;
            pick = pairs[i];
        }
    }
    double P[3] = {org[0], org[1], org[2]}, uv_s[2] = {0, 0}, uv_t[2] = {0, 0}, FS[3], FT[3];
    bool accepted = false;
    int done = 0;
    for (int it = 0; it < kSlideSteps && !accepted; it++) {
        double Q[3];
        if (slide_step(store, pick, P, it == 0, foot_tol, uv_s, uv_t, FS, FT, Q) != 0)
            break;
        done++;
        const double d2 = vfix_dist2(P, Q);
        for (int x = 0; x < 3; x++)
            P[x] = Q[x];
        // P has already moved to Q here, so the settling step is included in the result.
        accepted = d2 < foot_tol * foot_tol;
    }
    if (!accepted) {
        if (done == 0)
            return -1;
        // Without settling, the last point is still good enough when the feet on S and T lie
        // within 0.1 fix_tol of each other (0.01 is that factor squared). Otherwise the retry
        // starts again from org, which has not been written yet.
        if (vfix_dist2(FS, FT) > 0.01 * fix_tol * fix_tol)
            return fix_vertex_org2_retry(store, row, edges, fix_tol);
    }
    if (vfix_debug())
        progress_debug("fix_vertex_org2 vertex %d fixed\n", row->id);
    for (int x = 0; x < 3; x++)
        org[x] = P[x];
    return 0;
}

// Uses pairs[0] without scoring, so it may slide along another curve than fix_vertex_org2 did.
// Unlike there, a failed step at any point gives -1, and org is written only at the end.
int fix_vertex_org2_retry(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol)
{
    double *org = vfix_vertex_org(store->gco_data, store->num_ents, row->id);
    const std::vector<slide_pair> pairs = slide_pairs(store, row, edges);
    if (!org || pairs.empty())
        return -1;
    // prev is the point with the smallest gap so far and step the move tried from it.
    double P[3] = {org[0], org[1], org[2]}, prev[3] = {P[0], P[1], P[2]}, step[3] = {0, 0, 0};
    double uv_s[2] = {0, 0}, uv_t[2] = {0, 0}, best = 0, last = 0;
    int damped = 0;
    bool ended = false;
    for (int it = 0; it < kSlideSteps && !ended; it++) {
        double FS[3], FT[3], Q[3];
        if (slide_step(store, pairs[0], P, it == 0, vfix_foot_tol(fix_tol), uv_s, uv_t, FS, FT, Q) != 0)
            return -1;
        const double g = vfix_dist2(FT, FS);
        // g and best are squared gaps between the feet. A gap no larger than the best makes P the
        // new base and takes the full step from it.
        if (it == 0 || g <= best) {
            best = g;
            for (int x = 0; x < 3; x++) {
                prev[x] = P[x];
                step[x] = Q[x] - P[x];
                P[x] = Q[x];
            }
            last = step[0] * step[0] + step[1] * step[1] + step[2] * step[2];
            damped = 0;
        } else {
            // The gap grew, so the same step is tried again from prev at a fifth of its length: 1,
            // then 0.2, 0.04, 0.008. From the fifth damping in a row, P returns to prev itself if
            // the gap there is below fix_tol / 2.
            for (int x = 0; x < 3; x++) {
                step[x] *= 0.2;
                P[x] = prev[x] + step[x];
            }
            if (++damped > 4 && best < 0.25 * fix_tol * fix_tol)
                for (int x = 0; x < 3; x++)
                    P[x] = prev[x];
        }
        // last holds the length squared of the full step, not of the damped one, so shrinking a
        // step by damping cannot pass for convergence.
        ended = last < vfix_mm2(1e-16);  // a step below 1e-8 mm
    }
    if (!ended && last > 0.01 * fix_tol * fix_tol)
        return -1;
    if (vfix_debug())
        progress_debug("fix_vertex_org2_retry vertex %d fixed to %f\n", row->id, std::sqrt(best));
    for (int x = 0; x < 3; x++)
        org[x] = P[x];
    return 0;
}
