// The plane constraint solver.
#include "brep/fix_solvers/plane_solver.h"

#include "brep/fix_solvers/plane_plane_fixes.h"
#include "brep/fix_solvers/plane_point_fixes.h"
#include "brep/fix_solvers/plane_srev_tcyl_fixes.h"
#include "brep/fix_passes/solver_dependencies.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_point_fixes.h"
#include "frame/log/run_log.h"

#include <algorithm>
#include <vector>

namespace {

// Keeps the first failure as the result.
void keep(int *result, int r)
{
    // A later failure leaves the first in place: 0, -2 and -1 in turn give -2. The solver goes on
    // after a failure, so the remaining fixes still run.
    if (*result == 0)
        *result = r;
}

int single_dependency(gco_block *store, int row, constraint *table, const face_data *faces, const edge_data *edges,
                      vertex_data *verts)
{
    const constraint &r = table[row];
    int index = -1;
    // The dependency is named by face id, so it is matched to the first constraint carrying the
    // same one, whose type then chooses the fix.
    for (int i = 0; i < r.nconstraint && index < 0; i++)
        if (r.constraints[i].face_id == r.beforelist[0])
            index = i;
    if (index < 0)
        return -1;
    const int plane = r.gco_id;
    switch (r.constraints[index].type) {
    case 1:
        return fix_plane_type1(store, row, table, plane, index, faces, edges, verts);
    case 2:
        return fix_plane_type2(store, row, table, plane, index, faces, edges, verts);
    case 5:
        return fix_plane_type5(store, row, table, plane, index, faces, edges, verts);
    case 6:
        return fix_plane_type6(store, row, table, plane, index, faces, edges, verts);
    default:
        if (vfix_debug())
            progress_debug("Plane solver type %d required\n", r.constraints[index].type);
        return -1;
    }
}

bool is_point_constraint(int type)
{
    return type == 8 || type == 9;
}

bool is_plane_lead(int type)
{
    return type == 1 || type == 2;
}

}  // namespace

int solve_plane_constraints(gco_block *store, int row, constraint *table, const face_data *faces,
                            const edge_data *edges, vertex_data *verts)
{
    const constraint &r = table[row];
    // A single dependency goes straight to its fix; the placing of vertices below is for rows with
    // more.
    if (r.nbefore == 1)
        return single_dependency(store, row, table, faces, edges, verts);
    if (r.nbefore <= 0)
        return 0;
    const bool debug = vfix_debug();
    const int plane = r.gco_id;
    // Each constraint is listed once, and never beyond the row's count.
    std::vector<int> list = list_before_constraints(r, is_point_constraint, is_plane_lead);
    // Entries from first_point on are the appended point constraints, the only ones the next loop
    // visits.
    const size_t first_point = list.size();
    const int npoint = append_point_constraints(r, &list);
    int result = 0, v5 = -1;
    // The vertices are placed before the plane because the point fixes read their positions from
    // the store.
    for (size_t k = first_point; k < list.size(); k++) {
        const constraint_entry &c = r.constraints[list[k]];
        const int ctype = c.face_id >= 0 ? verts[c.face_id].ctype : 0;
        if (ctype == 1 && c.iso_type == 1) {
            const constraint_entry copy = c;
            keep(&result, fix_point_constraint_type1(store, &copy, verts));
        } else if (ctype == -4 && c.iso_type == 3) {
            keep(&result, fix_point_constraint_type4(store, table, verts, c.face_id));
        } else if (ctype == -5 && c.iso_type == 3 && v5 < 0) {
            // A vertex of ctype -5 waits for the plane being solved, which is its third surface.
            // Only the first one is noted here, and fix_plane_ptype_v5 does the placing when it is
            // the sole entry in the list.
            v5 = c.face_id;
        } else if (ctype < 3 && debug) {
            progress_debug("point constraint ctype %d itype %d\n", ctype, c.iso_type);
        }
    }
    const int ndep = static_cast<int>(list.size());
    // With point constraints in the list its size may differ from nbefore, so the check holds only
    // without them.
    if (ndep != r.nbefore && npoint == 0) {
        progress_debug("plane constraints - error in identifying dependencies\n");
        return -1;
    }
    // The list is not empty here: without points its size equals nbefore, which is at least 2 by
    // now, and otherwise it holds a point constraint.
    const int kind = r.constraints[list[0]].type;
    if (kind == 1 || kind == 2) {
        keep(&result, kind == 1 ? fix_plane_type1(store, row, table, plane, list[0], faces, edges, verts)
                                : fix_plane_type2(store, row, table, plane, list[0], faces, edges, verts));
        // The first entry has settled the plane. The others only bring the edges shared with their
        // surfaces along, and point constraints are passed over, since moving the plane again
        // would undo the lead.
        for (int k = 1; k < ndep; k++) {
            const int type = r.constraints[list[k]].type;
            if (type == 1 || type == 2)
                keep(&result, fix_plane_echo_type1_2(store, row, table, plane, list[k], faces, edges, verts));
            else if (type == 6)
                keep(&result, fix_plane_echo_type6(store, row, table, plane, list[k], faces, edges, verts));
            else if (!is_point_constraint(type) && debug)
                progress_debug("Plane edge fixer type %d required\n", type);
        }
        return result;
    }
    if (npoint == 0) {
        if (debug)
            progress_debug("plane constraint - %d dependencies required\n", ndep);
        return -1;
    }
    // The counts choose the fix: one, two or three points alone, or points after a type 3 plane.
    // Two points in a list of three led by type 3 go to fix_plane_type3_points; four points alone
    // end in -1.
    if (npoint == 1 && ndep == 1) {
        keep(&result, v5 >= 0 ? fix_plane_ptype_v5(store, row, table, plane, list[0], faces, edges, verts)
                              : fix_plane_ptype1(store, row, table, plane, list[0]));
    } else if (npoint == 2 && ndep == 2) {
        keep(&result, fix_plane_ptype2(store, row, table, plane, list.data()));
    } else if (npoint == 3 && ndep == 3) {
        keep(&result, fix_plane_ptype3(store, row, table, plane, list.data()));
    } else if (ndep == npoint + 1 && kind == 3) {
        keep(&result, fix_plane_type3_points(store, row, table, plane, list.data(), ndep, faces, edges));
    } else {
        if (debug)
            progress_debug("plane constraints - %d point constraint (%d others) required\n", npoint, ndep);
        keep(&result, -1);
    }
    return result;
}
