// The solid fixer's constraint pass: groups of tangent faces detected,
// tested, ordered and solved.
#include "brep/fix/constraint_groups.h"

#include "brep/fix_solvers/psurf_solver.h"
#include "brep/fix_solvers/srev_solver.h"
#include "brep/fix_solvers/tcyl_solver.h"
#include "brep/fix_solvers/plane_solver.h"
#include "brep/prep/constraint_common.h"
#include "brep/prep/constraint_detection.h"
#include "brep/prep/constraint_ordering.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <algorithm>
#include <vector>

namespace {

// Slot of surface s among the vertex row's surfaces, or -1.
int cg_vertex_surface_slot(const vertex_data &v, int s)
{
    // A slot counts only below both the surface count and the room of the lists. With nsurf 5 and
    // room 3, slots 0 to 2 are searched and the rest are never read.
    for (int j = 0; j < v.nsurf && j < v.room; j++)
        if (v.surfids[j] == s)
            return j;
    return -1;
}

// 1 when the end vertex lies farther than fix_tol from surface a or b.
int cg_vertex_off(const vertex_data *verts, int vrow, int a, int b, double fix_tol)
{
    // Without a vertex table or a vertex row there is no distance to judge, so the vertex counts
    // as within tolerance.
    if (!verts || vrow < 0)
        return 0;
    const vertex_data &v = verts[vrow];
    for (int s : {a, b}) {
        // The slot found in surfids also indexes dists. A surface the row does not list gives -1
        // and is passed over, so a missing distance is never taken for a gap.
        const int j = cg_vertex_surface_slot(v, s);
        if (j >= 0 && v.dists[j] > fix_tol)
            return 1;
    }
    return 0;
}

// The member's constraint on surface `other`: its first shared edge out of
// tolerance, or either end vertex off the two surfaces.
int cg_face_entry_off(const face_data &f, int own, int other, const edge_data *edges, const vertex_data *verts,
                      double fix_tol)
{
    for (int k = 0; k < f.nedges; k++) {
        const int r = f.edge_rows[k];
        // A negative row has no entry in the edge table and must be passed over before it is used
        // as an index.
        if (r < 0)
            continue;
        const edge_data &e = edges[r];
        // The surface across the edge, seen from the member: with own 12, an edge between 12 and
        // 40 gives 40, whichever side 12 is stored on.
        const int nb = e.surf1 == own ? e.surf2 : e.surf1;
        if (nb != other)
            continue;
        if (e.tol > fix_tol || e.gap1 > fix_tol || e.gap2 > fix_tol)
            return 1;
        // The ends are looked at only when the edge itself is within tolerance, since a gap along
        // it already settles the answer.
        return cg_vertex_off(verts, e.vrow[0], own, other, fix_tol) ||
               cg_vertex_off(verts, e.vrow[1], own, other, fix_tol);
    }
    // No edge shared with the other surface leaves nothing to measure, so the constraint counts as
    // met.
    return 0;
}

}  // namespace

int detect_face_constraints(gco_data *entries, int face_gco_id, double tol, constraint *record, edge_data *edges,
                            vertex_data *verts, face_data *faces, int nfaces, face_data *face_entry, int *group,
                            int *ngroup)
{
    // With an effective factor of 1 a tolerance of 1e-5 is raised to 1e-4; with a factor of 1000
    // the floor is 1e-7 and 1e-5 stays as it is.
    tol = std::max(tol, 1e-4 / effective_units_factor(translator_options.units_factor));
    const face *f = cc_record<face>(entries, face_gco_id, FACE);
    if (!f)
        return 0;
    // The four detectors share one signature, so the switch only picks one and a single call
    // passes the arguments. A new surface kind needs a detector of this same shape.
    int (*detect)(gco_data *, int, double, constraint *, edge_data *, vertex_data *, face_data *, int, face_data *,
                  int *, int *) = nullptr;
    switch (cc_kind(entries, f->surfid)) {
    case PSURFACE:
        detect = detect_psurf_constraints;
        break;
    case TCYLINDER:
        detect = detect_tcyl_constraints;
        break;
    case SREVOLUTION:
        detect = detect_srev_constraints;
        break;
    case PLANE:
        detect = detect_plane_constraints;
        break;
    default:
        return 0;
    }
    detect(entries, face_gco_id, tol, record, edges, verts, faces, nfaces, face_entry, group, ngroup);
    return 0;
}

int group_needs_fix(const constraint *rows, const face_data *faces, const edge_data *edges, const vertex_data *verts,
                    int ngroup, const int *group, double fix_tol)
{
    for (int g = 0; g < ngroup; g++) {
        // A group holds face row numbers, and the same number indexes both the constraint table
        // and the face table.
        const int m = group[g];
        const constraint &c = rows[m];
        for (int k = 0; k < c.nconstraint; k++) {
            const constraint_entry &e = c.constraints[k];
            // Entries of types 8 and 9 use face_id as a row of the vertex table, not as a face.
            // One distance over fix_tol to any surface listed for that vertex is enough.
            if (e.type == 8 || e.type == 9) {
                if (!verts || e.face_id < 0)
                    continue;
                const vertex_data &v = verts[e.face_id];
                for (int j = 0; j < v.nsurf && j < v.room; j++)
                    if (v.dists[j] > fix_tol)
                        return 1;
            } else if (cg_face_entry_off(faces[m], c.gco_id, e.gco_id, edges, verts, fix_tol)) {
                // For the other types both gco_id values are compared with the edges' surf1 and
                // surf2, so they must be surface ids, not face ids.
                return 1;
            }
        }
    }
    return 0;
}

int solve_group_constraints(gco_block *store, constraint *rows, face_data *faces, edge_data *edges, vertex_data *verts,
                            int norder, const int *order, double fix_tol, double heal_tol)
{
    gco_data *E = store->gco_data;
    int sum = 0;
    for (int i = 0; i < norder; i++) {
        const int r = order[i];
        const int kind = cc_row_kind(E, rows, r);
        // The first faces of the order depend on no other face: they keep
        // their surfaces, except a psurf, which is always fitted.
        if (rows[r].nbefore <= 0 && kind != PSURFACE)
            continue;
        if (cc_debug())
            progress_debug("Constrain surface %d\n", rows[r].gco_id);
        switch (kind) {
        case PSURFACE:
            // A nonzero result does not end the loop: the rows after it are still solved, in the
            // given order and on the same store and tables.
            sum += solve_psurf_constraints(store, r, rows, faces, edges, verts, fix_tol);
            break;
        case TCYLINDER:
            sum += solve_tcyl_constraints(store, r, rows, faces, edges, verts, fix_tol, heal_tol);
            break;
        case SREVOLUTION:
            sum += solve_srev_constraints(store, r, rows, faces, edges, verts, fix_tol, heal_tol);
            break;
        case PLANE:
            sum += solve_plane_constraints(store, r, rows, faces, edges, verts);
            break;
        default:
            break;
        }
    }
    return sum;
}

int solve_solid_constraint_groups(gco_block *store, int, double heal_tol, double fix_tol, edge_data *edges,
                                  vertex_data *verts, face_data *faces, int nfaces, constraint_group_counts *counts)
{
    // The zero tally goes out before the first early return, so a caller never reads counts left
    // over from another solid.
    constraint_group_counts tally{};
    if (counts)
        *counts = tally;
    if (!store || nfaces <= 0)
        return 0;
    gco_data *E = store->gco_data;
    constraint *rows = create_constraint_table(nfaces, 1);
    if (!rows) {
        progress_error("ERROR : No room for the constraint table of %d faces\n", nfaces);
        return 0;
    }
    // The surface ids must stand in the table before any group is tested, because group_needs_fix
    // compares them with the surfaces of the edges.
    for (int i = 0; i < nfaces; i++)
        rows[i].gco_id = cc_row_surface(E, faces, nfaces, i);
    // Both arrays have room for each face row once and are reused from group to group. Only the
    // first ngroup entries belong to the group in hand; what lies beyond is left from earlier
    // ones.
    std::vector<int> group(size_t(nfaces), -1), order(size_t(nfaces), -1);
    std::vector<char> visited(size_t(nfaces), 0);
    for (int i = 0; i < nfaces; i++) {
        // A row already walked as a member of an earlier group does not start one of its own.
        if (visited[size_t(i)])
            continue;
        // The starting face takes slot 0 and is detected at once, which is why the walk below
        // begins at slot 1.
        int ngroup = 1;
        group[0] = i;
        detect_face_constraints(E, faces[i].id, heal_tol, &rows[i], edges, verts, faces, nfaces, &faces[i],
                                group.data(), &ngroup);
        // Breadth first: members appended while the walk goes on are
        // walked too; a face met in an earlier group keeps its record.
        for (int g = 1; g < ngroup; g++) {
            // The loop reads ngroup afresh at each turn. If row 0 brings in rows 3 and 5, ngroup
            // is 3; if row 3 then brings in row 7, it becomes 4 and row 7 is walked as well.
            const int m = group[size_t(g)];
            if (!visited[size_t(m)])
                detect_face_constraints(E, faces[m].id, heal_tol, &rows[m], edges, verts, faces, nfaces, &faces[m],
                                        group.data(), &ngroup);
            visited[size_t(m)] = 1;
        }
        visited[size_t(i)] = 1;
        if (ngroup < 2)
            continue;
        if (!group_needs_fix(rows, faces, edges, verts, ngroup, group.data(), fix_tol)) {
            if (cc_debug())
                progress_debug("Automatic Yippee - no fix needed\n");
            continue;
        }
        // Counted before ordering is tried, and a group reaches at most one of the two places that
        // raise failed, so failed cannot exceed needing_fix.
        tally.needing_fix++;
        if (order_constraint_group(E, faces, nfaces, edges, verts, rows, group.data(), ngroup, heal_tol,
                                   order.data()) != 0) {
            if (cc_debug())
                progress_debug("Rats\n");
            tally.failed++;
            progress_warning("WARNING : The %d tangent faces with surface %d could not be ordered for solving\n",
                             ngroup, rows[i].gco_id);
            continue;
        }
        // The solvers work directly on the store and nothing here takes their changes back. That
        // is left to fix_brep_solid_outcome, which rolls its journal back when the solid is not
        // within tolerance and a copy was kept.
        const int r =
            solve_group_constraints(store, rows, faces, edges, verts, ngroup, order.data(), fix_tol, heal_tol);
        if (cc_debug())
            progress_debug(r == 0 ? "Yippee\n" : "Whoops\n");
        if (r != 0) {
            // This count is what makes the driver refuse the solid even when its own distance
            // checks pass, so each way a group can fail has to raise it.
            tally.failed++;
            progress_warning("WARNING : The %d tangent faces with surface %d could not be solved together\n", ngroup,
                             rows[i].gco_id);
        }
    }
    // The table is freed only here. The loop above therefore leaves a group with continue; a
    // return from inside it would leak the table.
    free_constraint_table(rows, nfaces);
    if (counts)
        *counts = tally;
    return 0;
}
