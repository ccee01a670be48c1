// Vertex fixes by surface intersection.
#include "brep/fix_passes/vertex_intersection_fixes.h"

#include "brep/check/vertex_reposition.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Moves a vertex to the point where three surfaces meet, found by intersecting tangent planes at
// its feet step by step. The three surfaces come straight from the vertex's row or are first
// picked from its surfaces and edges. improve_with solves on a copy and writes only when the row's
// stored distances show a gain, whereas fix_vertex_org3 and fix_vertex_org3a write the point once
// it is accepted. fix_vertex_org5 averages several such points and then the feet on the surfaces.
// Rows are read only here, so after a move their distances no longer describe the vertex.
const int kPlaneSteps = 50;

// Feet and unit normals of P on the three surfaces (1e-9): fresh searches
// the first time, then from each surface's last (u, v).
int three_feet(gco_data *E, const int s[3], const double P[3], bool fresh, double F[3][3], double N[3][3],
               double uv[3][2])
{
    // uv carries state from step to step: the fresh call fills it and later calls start from it,
    // so a loop must pass the same array each time and begin with fresh set.
    for (int k = 0; k < 3; k++)
        if (vfix_foot_normal(E, s[k], P, 1e-9, fresh, F[k], N[k], uv[k]) != 0)
            return -1;
    return 0;
}

// The edge row of slot k of the vertex row, or null for an unused slot.
const edge_data *slot_edge(const vertex_data *row, const edge_data *edges, int k)
{
    // The room test has to come first: callers run k up to nsurf, which may exceed the number of
    // edge slots.
    if (k >= row->room || row->edges[k] < 0)
        return nullptr;
    return &edges[row->edges[k]];
}

// The row's distance from surface s, or -1 when s is not among its
// surfaces.
int surface_slot(const vertex_data *row, int s)
{
    // What comes back is the index j, which improve_with uses to read dists[j].
    for (int j = 0; j < row->nsurf; j++)
        if (row->surfids[j] == s)
            return j;
    return -1;
}

// The improvement rule: the intersection point replaces org when the
// surfaces that count come nearer in sum.
void improve_with(gco_block *store, const vertex_data *row, const int s[3], double fix_tol)
{
    double *org = vfix_vertex_org(store->gco_data, store->num_ents, row->id);
    if (!org)
        return;
    // The solver works on this copy, so org stays untouched until the gain is known.
    double P[3] = {org[0], org[1], org[2]}, d[3];
    if (intersect_three_surfaces(store, s, P, d, fix_tol) != 0)
        return;
    double gain = 0;
    for (int k = 0; k < 3; k++) {
        // A surface picked from an edge may be absent from the row; it has no old distance to
        // compare with and takes no part in the sum.
        const int j = surface_slot(row, s[k]);
        if (j < 0)
            continue;
        const double old = row->dists[j];
        // With fix_tol 2.5e-10, old distances 4e-10, 1e-10, 1e-10 and new ones 1e-10, 1.5e-10,
        // 0.5e-10 give 3e-10 - 0.5e-10 + 0.5e-10 = 3e-10, so the vertex moves although one surface
        // got farther away.
        if (d[k] < fix_tol || old > fix_tol)
            gain += old - d[k];
    }
    if (gain > 0)
        for (int x = 0; x < 3; x++)
            org[x] = P[x];
}

// An entry without header or record has type -1, so it counts as no psurface.
bool is_psurface(gco_block *store, int s)
{
    return vfix_entity_type(store->gco_data, store->num_ents, s) == PSURFACE;
}

}  // namespace

int intersect_three_surfaces(gco_block *store, const int s[3], double point[3], double dists[3], double accept)
{
    gco_data *E = store->gco_data;
    // The start point steers the result: where the surfaces meet more than once, the steps tend to
    // a meeting point near it.
    double P[3] = {point[0], point[1], point[2]}, F[3][3], N[3][3], uv[3][2];
    bool converged = false, parallel = false;
    // For the planes x=1, y=2, z=3 and a start at the origin, the first step lands on (1, 2, 3)
    // and the second has length zero, which ends the loop. Curved surfaces take more steps.
    for (int it = 0; it < kPlaneSteps && !converged && !parallel; it++) {
        if (three_feet(E, s, P, it == 0, F, N, uv) != 0)
            return -1;
        double Q[3];
        if (util_intersect_three_planes(F[0], N[0], F[1], N[1], F[2], N[2], Q) != 0) {
            // P has not moved in this step, so F still holds its own feet and the distances below
            // are exact for it.
            parallel = true;
            break;
        }
        if (!vfix_finite3(Q))
            return -1;
        // Tested before P is overwritten, as it needs both ends of the step. Both sides are
        // squared lengths.
        converged = vfix_dist2(P, Q) < vfix_mm2(1e-18);  // a step below 1e-9 mm
        for (int x = 0; x < 3; x++)
            P[x] = Q[x];
    }
    bool near = true;
    for (int k = 0; k < 3; k++) {
        // After a completed step F holds the feet of the point before that step, so these are
        // distances to the last feet, not to new projections.
        dists[k] = std::sqrt(vfix_dist2(P, F[k]));
        near = near && dists[k] <= accept;
    }
    // A converged point passes whatever its distances; accept decides only for parallel planes or
    // when the steps run out.
    if (!converged && !near)
        return -1;
    for (int x = 0; x < 3; x++)
        point[x] = P[x];
    return 0;
}

int intersect_three_surfaces_strict(gco_block *store, int s0, int s1, int s2, double point[3])
{
    const int s[3] = {s0, s1, s2};
    double d[3];
    return intersect_three_surfaces(store, s, point, d, 1e-9);
}

int fix_vertex_org3(gco_block *store, const vertex_data *row, double fix_tol)
{
    double *org = vfix_vertex_org(store->gco_data, store->num_ents, row->id);
    // The solver reads three ids from surfids, so a shorter row must stop here.
    if (!org || row->nsurf < 3)
        return 0;
    double P[3] = {org[0], org[1], org[2]}, d[3];
    if (intersect_three_surfaces(store, row->surfids, P, d, fix_tol) == 0) {
        for (int x = 0; x < 3; x++)
            org[x] = P[x];
        if (vfix_debug())
            progress_debug("fix_vertex_org3 vertex %d intersect\n", row->id);
    } else if (vfix_debug()) {
        // A failure shows only in this trace: org keeps its value and the return is 0 either way.
        progress_debug("fix_vertex_org3 vertex %d failed\n", row->id);
    }
    return 0;
}

int improve_vertex_org3(gco_block *store, const vertex_data *row, double fix_tol)
{
    if (row->nsurf >= 3)
        improve_with(store, row, row->surfids, fix_tol);
    return 0;
}

int fix_vertex_org_ninter4(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol)
{
    std::vector<int> A, B;
    // A collects the first choices and B the spares. A psurface whose code is 1 to 4 goes into
    // neither list.
    for (int j = 0; j < row->nsurf; j++) {
        const int s = row->surfids[j];
        if (!is_psurface(store, s) || row->codes[j] == 0)
            A.push_back(s);
        else if (row->codes[j] >= 5)
            B.push_back(s);
    }
    // More than three first choices leave no rule for dropping one, so the caller has to use
    // another fix.
    if (A.size() > 3)
        return -1;
    if (A.size() < 3) {
        // Here first choices and spares together number at most three, so all are taken; the edges
        // may still have to supply the rest.
        if (A.size() + B.size() <= 3) {
            A.insert(A.end(), B.begin(), B.end());
        } else if (A.size() != 1) {
            // Remembered before the push, since A is no longer empty after it. With no first
            // choice there are at least four spares and three are taken; with two first choices
            // one spare is enough. A single first choice is left to the edges.
            const bool none = A.empty();
            A.push_back(B[0]);
            if (none) {
                A.push_back(B[1]);
                A.push_back(B[2]);
            }
        }
    }
    // Completion from the edges.
    if (A.size() == 1) {
        // Takes the surface across each edge that lies on the single chosen surface, in slot
        // order, until there are three.
        for (int k = 0; k < row->nsurf && A.size() < 3; k++) {
            const edge_data *e = slot_edge(row, edges, k);
            if (!e)
                continue;
            if (e->surf1 == A[0] && e->surf2 >= 0)
                A.push_back(e->surf2);
            else if (e->surf2 == A[0])
                A.push_back(e->surf1);
        }
    } else if (A.size() == 2) {
        for (int k = 0; k < row->nsurf && A.size() < 3; k++) {
            const edge_data *e = slot_edge(row, edges, k);
            if (!e)
                continue;
            // With A = {4, 9}, an edge between 4 and 9 adds nothing, while an edge between 4 and
            // 12 adds 12. Only edges on A[0] are looked at.
            if (e->surf1 == A[0] && e->surf2 != A[1] && e->surf2 >= 0)
                A.push_back(e->surf2);
            else if (e->surf2 == A[0] && e->surf1 != A[1])
                A.push_back(e->surf1);
        }
    } else if (A.empty() && row->nsurf >= 3) {
        // Reached when both lists came out empty, that is when each surface is a psurface with a
        // code that was passed over.
        A.assign(row->surfids, row->surfids + 3);
    }
    if (A.size() != 3)
        return -1;
    // The result is 0 even when the point is not taken; -1 means only that three surfaces were not
    // found.
    improve_with(store, row, A.data(), fix_tol);
    return 0;
}

int fix_vertex_org3a(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol)
{
    // chosen goes from 0 to 2 with the first intersection edge, then to 3 with a later one that
    // shares exactly one of its surfaces.
    int s[3] = {-1, -1, -1}, chosen = 0;
    for (int k = 0; k < row->nsurf && chosen < 3; k++) {
        const edge_data *e = slot_edge(row, edges, k);
        if (!e || e->form != 2)
            continue;
        const int a = e->surf1, b = e->surf2;
        if (chosen == 0) {
            s[0] = a;
            s[1] = b;
            chosen = 2;
        } else if ((a == s[0] && b != s[1]) || (a == s[1] && b != s[0])) {
            // Edges (4, 7), (7, 4), (7, 9) give 4 and 7, then nothing, then 9, so s becomes {4, 7,
            // 9}.
            s[2] = b;
            chosen = 3;
        } else if ((b == s[0] && a != s[1]) || (b == s[1] && a != s[0])) {
            s[2] = a;
            chosen = 3;
        }
    }
    double *org = vfix_vertex_org(store->gco_data, store->num_ents, row->id);
    if (chosen < 3 || !org)
        return -1;
    double P[3] = {org[0], org[1], org[2]}, F[3][3], N[3][3], uv[3][2];
    for (int it = 0; it < kPlaneSteps; it++) {
        if (three_feet(store->gco_data, s, P, it == 0, F, N, uv) != 0)
            return -1;
        double Q[3];
        if (util_intersect_three_planes(F[0], N[0], F[1], N[1], F[2], N[2], Q) != 0) {
            // P lies at its own feet's step here, so it is kept if each surface is within fix_tol
            // of it; org has not been written yet, so a return of -1 leaves the vertex alone.
            for (int k = 0; k < 3; k++)
                if (std::sqrt(vfix_dist2(P, F[k])) > fix_tol)
                    return -1;
            for (int x = 0; x < 3; x++)
                org[x] = P[x];
            if (vfix_debug())
                progress_info("fix_vertex_org3a but vertex %d fixed with surfaces parallel\n", row->id);
            return 0;
        }
        if (!vfix_finite3(Q))
            return -1;
        if (vfix_dist2(P, Q) < vfix_mm2(1e-18)) {  // a step below 1e-9 mm
            for (int x = 0; x < 3; x++)
                org[x] = Q[x];
            if (vfix_debug())
                progress_info("fix_vertex_org3a vertex %d fixed\n", row->id);
            return 0;
        }
        for (int x = 0; x < 3; x++)
            P[x] = Q[x];
    }
    // Unlike intersect_three_surfaces, running out of steps fails here even if the point is close
    // to the surfaces.
    return -1;
}

int fix_vertex_org5(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol)
{
    gco_data *E = store->gco_data;
    double *org = vfix_vertex_org(E, store->num_ents, row->id);
    if (!org)
        return 0;
    const int ns = row->nsurf;
    // Initial fix: the three-surface points of pairs of intersection edges.
    double sum[3] = {0, 0, 0};
    int collected = 0;
    for (int r = 0; r < ns; r++) {
        const edge_data *e = slot_edge(row, edges, r);
        if (!e || e->form != 2)
            continue;
        // Each surface p of edge e is paired with the first later intersection edge that also lies
        // on p. Edges (1, 2), (2, 3), (3, 1) give three triples, all of surfaces 1, 2 and 3, so
        // their points are averaged.
        for (int p : {e->surf1, e->surf2}) {
            for (int r2 = r + 1; r2 < ns; r2++) {
                const edge_data *f = slot_edge(row, edges, r2);
                if (!f || f->form != 2 || (f->surf1 != p && f->surf2 != p))
                    continue;
                const int s[3] = {e->surf1, e->surf2, f->surf1 == p ? f->surf2 : f->surf1};
                // Each solve starts from the unchanged org, so the order of the pairs does not
                // steer the points.
                double P[3] = {org[0], org[1], org[2]}, d[3];
                if (intersect_three_surfaces(store, s, P, d, fix_tol) == 0) {
                    for (int x = 0; x < 3; x++)
                        sum[x] += P[x];
                    collected++;
                }
                break;
            }
        }
    }
    if (collected > 0) {
        // This mean is written at once and stays even if the averaging below is not kept.
        for (int x = 0; x < 3; x++)
            org[x] = sum[x] / collected;
        if (vfix_debug())
            progress_info("fix_vertex_org5 vertex %d initial fix\n", row->id);
    }
    // Averaging: five steps towards the mean of the feet on every surface.
    double *work = static_cast<double *>(std::malloc(sizeof(double) * 13 * (ns > 0 ? ns : 1)));
    if (!work) {
        if (collected == 0 && vfix_debug())
            progress_info("fix_vertex_org5 vertex %d failed\n", row->id);
        return 0;
    }
    // The block is split by ns: two doubles per surface for uv, then one each for the distances
    // before and after.
    double *uv = work, *before = work + 2 * ns, *after = work + 3 * ns;
    double P[3] = {org[0], org[1], org[2]};
    bool all_steps = true, stored = false;
    for (int it = 0; it < 5; it++) {
        double mean[3] = {0, 0, 0};
        int found = 0;
        for (int k = 0; k < ns; k++) {
            double out[9];
            const int ok = vfix_foot(E, row->surfids[k], P, 1e-9, it == 0 ? 0 : 1, 1, out, uv + 2 * k) == 0;
            // A surface without a foot enters the distance sums as 0 and is left out of the mean.
            const double d = ok ? std::sqrt(vfix_dist2(P, out)) : 0;
            if (it == 0)
                before[k] = d;
            if (it == 4)
                after[k] = d;
            if (!ok)
                continue;
            for (int x = 0; x < 3; x++)
                mean[x] += out[x] - P[x];
            found++;
        }
        if (found == 0) {
            all_steps = false;
            break;
        }
        // Between the planes z=0 and z=2 a point at z=0.5 has offsets -0.5 and 1.5, whose mean 0.5
        // takes it to z=1.
        for (int x = 0; x < 3; x++)
            P[x] += mean[x] / found;
        if (!vfix_finite3(P)) {
            all_steps = false;
            break;
        }
    }
    if (all_steps) {
        double sb = 0, sa = 0;
        for (int k = 0; k < ns; k++) {
            sb += before[k];
            sa += after[k];
        }
        // before was measured at the start point and after on entering the fifth step.
        if (sa < sb) {
            for (int x = 0; x < 3; x++)
                org[x] = P[x];
            stored = true;
            if (vfix_debug())
                progress_info("fix_vertex_org5 vertex %d initial fix\n", row->id);
        }
    }
    if (!stored && !all_steps && vfix_debug())
        progress_info("fix_vertex_org5 vertex %d failed\n", row->id);
    std::free(work);
    return 0;
}

int fix_vertex_org0(gco_block *, const vertex_data *row, const edge_data *)
{
    if (vfix_debug())
        progress_debug("fix_vertex_org0 vertex %d no solution\n", row->id);
    return 0;
}

int fix_vertex_org_one_surface(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol)
{
    if (row->nsurf != 1)
        return -1;
    const edge_data *first = nullptr;
    // Runs over room, not nsurf: with one surface the first used slot may lie further on.
    for (int k = 0; k < row->room && !first; k++)
        first = slot_edge(row, edges, k);
    if (!first)
        return -1;
    gco_data *E = store->gco_data;
    reposition_vertex_on_edges(E, store->num_ents, row->id, fix_tol);
    // The surface projection comes after the move onto the edges, so the final point is a foot on
    // the surface. If that projection fails, the result of the first move stays.
    double *org = vfix_vertex_org(E, store->num_ents, row->id);
    double out[9], uv[2] = {0, 0};
    if (!org || vfix_foot(E, first->surf1, org, vfix_foot_tol(fix_tol), 0, 1, out, uv) != 0)
        return -1;
    for (int x = 0; x < 3; x++)
        org[x] = out[x];
    return 0;
}
