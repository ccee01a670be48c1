// The vertex origin pass.
#include "brep/fix/vertex_origin_pass.h"

#include "brep/fix/fix_pending.h"
#include "brep/fix/vertex_fix_geometry.h"
#include "brep/fix/vertex_intersection_fixes.h"
#include "brep/fix/vertex_two_surface_fixes.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

// Marks, under the debug switch, a case without a fix of its own; both callers then go on to
// fix_vertex_org5.
void trace_required(int id, int ninter, int ns)
{
    if (vfix_debug())
        progress_info("Vertex %d fix for ninter %d in %d surfs case required\n", id, ninter, ns);
}

// The fix of a vertex that is out of tolerance, by its case.
void fix_out_of_tolerance(gco_block *store, double fix_tol, vertex_data *verts, int i, const edge_data *edges,
                          int ncurves, int ninter, int k3)
{
    // A reference into the table, so what a fix writes to v stays in the row.
    vertex_data &v = verts[i];
    const int ns = v.nsurf;
    if (ns == 2) {
        int already = 0;
        // ncurves comes from the vertex record in the store, not from the table row. vertex_org_s2
        // gets the whole table and the row index, where the other fixes get the one row.
        if (ncurves == 3)
            vertex_org_s2(store, verts, edges, i, fix_tol);
        else
            fix_vertex_org_type4(store, &v, fix_tol, &already);
    } else if (ns == 3) {
        if (ninter == 3) {
            fix_vertex_org3(store, &v, fix_tol);
        } else if (ninter == 2 && k3 == 1) {
            // This narrower case must be tested before the next branch, which takes every other
            // vertex with two intersection edges.
            fix_vertex_org2a(store, &v, edges, fix_tol);
        } else if (ninter == 2 || ninter == 1) {
            if (check_fix_vertex_org2(store, &v, edges, fix_tol) != 0 && vfix_debug())
                progress_info("fix_vertex_org2 vertex %d failed\n", v.id);
        } else {
            // ninter counts at most ns edges, so with three surfaces only 0 is left here.
            fix_vertex_org0(store, &v, edges);
        }
    } else if (ns == 4) {
        if (ninter == 3) {
            if (fix_vertex_org3a(store, &v, edges, fix_tol) != 0 && vfix_debug())
                progress_info("fix_vertex_org3a vertex %d failed\n", v.id);
        } else if (ninter == 2) {
            if (check_fix_vertex_org2(store, &v, edges, fix_tol) != 0 && vfix_debug())
                progress_info("fix_vertex_org2 vertex %d failed\n", v.id);
        } else if (ninter == 0) {
            fix_vertex_org0(store, &v, edges);
        } else {
            trace_required(v.id, ninter, ns);
            fix_vertex_org5(store, &v, edges, fix_tol);
        }
    } else if (ns == 1) {
        fix_vertex_org_one_surface(store, &v, edges, fix_tol);
        // Set whether or not the fix succeeded, as its result is not read.
        v.ctype = 2;
    } else if (ninter == 4) {
        // Four intersection edges here mean at least five surfaces, since the smaller counts were
        // taken above.
        if (fix_vertex_org_ninter4(store, &v, edges, fix_tol) != 0) {
            if (vfix_debug())
                progress_info("Vertex %d fix for ninter %d in %d surfs case failed\n", v.id, 4, ns);
            fix_vertex_org5(store, &v, edges, fix_tol);
        }
    } else {
        trace_required(v.id, ninter, ns);
        fix_vertex_org5(store, &v, edges, fix_tol);
    }
}

}  // namespace

int fix_vertex_orgs(gco_block *store, double fix_tol, int nverts, int, vertex_data *verts, const edge_data *edges,
                    const face_data *)
{
    for (int i = 0; i < nverts; i++) {
        vertex_data &v = verts[i];
        const int ns = v.nsurf;
        // b grades the distances: 1 all within a tenth of fix_tol, 2 all within fix_tol but one
        // over the tenth, 0 one over fix_tol. With fix_tol 2.5e-10, distances 1e-11 and 3e-11 give
        // 2, and a further 3e-10 gives 0.
        int b = 1, ninter = 0, k3 = 0;
        if (ns > 0) {
            for (int k = 0; k < ns && k < v.room; k++) {
                // An unused slot is negative and must not index edges.
                if (v.edges[k] < 0)
                    continue;
                ninter += edges[v.edges[k]].form == 2;
                k3 += edges[v.edges[k]].form == 3;
            }
            for (int k = 0; k < ns; k++) {
                if (v.dists[k] > fix_tol) {
                    // The search ends here, so a later, smaller distance cannot turn the 0 back
                    // into 2.
                    b = 0;
                    break;
                }
                if (v.dists[k] > 0.1 * fix_tol)
                    b = 2;
            }
        }
        // The type is tested before the cast below, which would otherwise read another entity as a
        // vertex.
        if (vfix_entity_type(store->gco_data, store->num_ents, v.id) != VERTEX)
            continue;
        const int ncurves = static_cast<const vertex *>(store->gco_data[v.id].entity)->ncurves;
        // More curves than surfaces sends a vertex to the full fix even when its distances are
        // good: four curves on three surfaces go there with b at 1.
        if ((ns <= 0 || b != 0) && ncurves <= ns) {
            if (b != 2)
                continue;
            // Combinations not listed here stay as they are, being within fix_tol already.
            if (ns == 3 && ninter == 3)
                improve_vertex_org3(store, &v, fix_tol);
            else if (ninter == 4)
                fix_vertex_org_ninter4(store, &v, edges, fix_tol);
            else if (ns == 3 && ninter == 2)
                check_fix_vertex_org2(store, &v, edges, fix_tol);
            continue;
        }
        fix_out_of_tolerance(store, fix_tol, verts, i, edges, ncurves, ninter, k3);
    }
    // A fix that fails does not stop the pass or change this result.
    return 0;
}
