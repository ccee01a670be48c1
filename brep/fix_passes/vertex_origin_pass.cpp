// The vertex origin pass.
#include "brep/fix_passes/vertex_origin_pass.h"

#include "brep/fix_passes/vertex_chains.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_intersection_fixes.h"
#include "brep/fix_passes/vertex_two_surface_fixes.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

// The vertex fix of one case, with the pass's traces.
void run_vertex_org_fix(gco_block *store, double fix_tol, vertex_data *verts, int i, const edge_data *edges,
                        vertex_org_fix fix, int ninter)
{
    // A reference into the table, so the ctype written below reaches later users of the row.
    vertex_data &v = verts[i];
    const bool debug = vfix_debug();
    int already = 0;
    switch (fix) {
    case VOF_NONE:
        break;
    case VOF_IMPROVE3:
        improve_vertex_org3(store, &v, fix_tol);
        break;
    case VOF_NINTER4:
        fix_vertex_org_ninter4(store, &v, edges, fix_tol);
        break;
    case VOF_IMPROVE2:
        check_fix_vertex_org2(store, &v, edges, fix_tol);
        break;
    case VOF_CHECK2:
        if (check_fix_vertex_org2(store, &v, edges, fix_tol) != 0 && debug)
            progress_info("fix_vertex_org2 vertex %d failed\n", v.id);
        break;
    case VOF_CHAIN:
        vertex_org_s2(store, verts, edges, i, fix_tol);
        break;
    case VOF_TYPE4:
        fix_vertex_org_type4(store, &v, fix_tol, &already);
        break;
    case VOF_ORG3:
        fix_vertex_org3(store, &v, fix_tol);
        break;
    case VOF_ORG2A:
        fix_vertex_org2a(store, &v, edges, fix_tol);
        break;
    case VOF_ORG0:
        fix_vertex_org0(store, &v, edges);
        break;
    case VOF_ORG3A:
        if (fix_vertex_org3a(store, &v, edges, fix_tol) != 0 && debug)
            progress_info("fix_vertex_org3a vertex %d failed\n", v.id);
        break;
    case VOF_ORG5:
        if (debug)
            progress_info("Vertex %d fix for ninter %d in %d surfs case required\n", v.id, ninter, v.nsurf);
        fix_vertex_org5(store, &v, edges, fix_tol);
        break;
    case VOF_ONE_SURFACE:
        fix_vertex_org_one_surface(store, &v, edges, fix_tol);
        // Set whether or not the fix succeeded; end_mode of the point fixes reads ctype 2 as an
        // end that must not be moved.
        v.ctype = 2;
        break;
    case VOF_NINTER4_ELSE_ORG5:
        // Nonzero means three surfaces could not be chosen. A point that was found but brought no
        // gain returns 0, so the fallback does not run then.
        if (fix_vertex_org_ninter4(store, &v, edges, fix_tol) != 0) {
            if (debug)
                progress_info("Vertex %d fix for ninter %d in %d surfs case failed\n", v.id, 4, v.nsurf);
            fix_vertex_org5(store, &v, edges, fix_tol);
        }
        break;
    }
}

}  // namespace

vertex_org_fix choose_vertex_org_fix(int ns, int ninter, int k3, int b, int ncurves)
{
    // A vertex with more edges than surfaces goes on to the switch even when its distances are
    // fine: ns 3, ncurves 4, ninter 3 and b 1 give VOF_ORG3, while ncurves 3 gives VOF_NONE.
    if ((ns <= 0 || b != 0) && ncurves <= ns) {
        if (b != 2)
            return VOF_NONE;
        if (ns == 3 && ninter == 3)
            return VOF_IMPROVE3;
        if (ninter == 4)
            return VOF_NINTER4;
        return ns == 3 && ninter == 2 ? VOF_IMPROVE2 : VOF_NONE;
    }
    switch (ns) {
    case 1:
        return VOF_ONE_SURFACE;
    case 2:
        return ncurves == 3 ? VOF_CHAIN : VOF_TYPE4;
    case 3:
        if (ninter == 3)
            return VOF_ORG3;
        if (ninter == 2 && k3 == 1)
            return VOF_ORG2A;
        return ninter == 2 || ninter == 1 ? VOF_CHECK2 : VOF_ORG0;
    case 4:
        if (ninter == 3)
            return VOF_ORG3A;
        if (ninter == 2)
            return VOF_CHECK2;
        // Four intersection edges lead to VOF_ORG5 here; with four surfaces VOF_NINTER4 is chosen
        // only by the branch for b 2 above.
        return ninter == 0 ? VOF_ORG0 : VOF_ORG5;
    default:
        // Takes five or more surfaces, and also a vertex with edges but no surface, for which
        // fix_vertex_org5 finds no foot and leaves the point alone.
        return ninter == 4 ? VOF_NINTER4_ELSE_ORG5 : VOF_ORG5;
    }
}

int fix_vertex_orgs(gco_block *store, double fix_tol, int nverts, int, vertex_data *verts, const edge_data *edges,
                    const face_data *)
{
    for (int i = 0; i < nverts; i++) {
        const vertex_data &v = verts[i];
        const int ns = v.nsurf;
        // b 1 holds until a distance says otherwise, so a row without surfaces keeps it.
        int b = 1, ninter = 0, k3 = 0;
        if (ns > 0) {
            // Bounded by room as well, since a row may have fewer edge slots than surfaces.
            for (int k = 0; k < ns && k < v.room; k++) {
                if (v.edges[k] < 0)
                    continue;
                ninter += edges[v.edges[k]].form == 2;
                k3 += edges[v.edges[k]].form == 3;
            }
            for (int k = 0; k < ns; k++) {
                // One distance above fix_tol settles the class, so the loop stops. Class 2 must
                // not stop it, as a later distance may still be larger: with fix_tol 2.5e-10,
                // distances 3e-11 and 1e-10 give 2, and a further 3e-10 turns it into 0.
                if (v.dists[k] > fix_tol) {
                    b = 0;
                    break;
                }
                if (v.dists[k] > 0.1 * fix_tol)
                    b = 2;
            }
        }
        // The type must be checked before the record is read as a vertex below.
        if (vfix_entity_type(store->gco_data, store->num_ents, v.id) != VERTEX)
            continue;
        const int ncurves = static_cast<const vertex *>(store->gco_data[v.id].entity)->ncurves;
        // Fixes run in row order and their failures are at most traced, so one bad vertex does not
        // stop the pass.
        run_vertex_org_fix(store, fix_tol, verts, i, edges, choose_vertex_org_fix(ns, ninter, k3, b, ncurves), ninter);
    }
    return 0;
}
