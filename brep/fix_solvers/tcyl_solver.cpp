// The tabulated-cylinder constraint solver.
#include "brep/fix_solvers/tcyl_solver.h"

#include "brep/fix_solvers/tcyl_2x4_fix.h"
#include "brep/fix_solvers/tcyl_2x6_fix.h"
#include "brep/fix_solvers/tcyl_fix_frames.h"
#include "brep/fix_solvers/tcyl_generator_fixes.h"
#include "brep/fix_solvers/tcyl_records.h"
#include "brep/fix_solvers/tcyl_srev_fixes.h"
#include "brep/fix_solvers/tcyl_type4_fix.h"
#include "brep/fix_solvers/tcyl_type12_fix.h"
#include "brep/fix_passes/solver_dependencies.h"
#include "brep/fix_solvers/tcyl_type6_fix.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_point_fixes.h"
#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_projection.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Keeps the first failure as the result.
void tsol_keep(int *result, int r)
{
    // Later fixes still run after a failure, but their codes cannot replace it: results 0, -1, 0
    // leave -1.
    if (*result == 0)
        *result = r;
}

bool tsol_point(int type)
{
    // For these two types face_id is a row of verts, so it must not be compared with face rows.
    return type == 8 || type == 9;
}

bool tsol_point_constraint(int type)
{
    // Narrower than tsol_point: type 9 is not accepted here.
    return type == 8;
}

bool tsol_direction(int type)
{
    // The same four types that tsol_direction_fix can dispatch; the two must be kept in step,
    // because its default branch takes whatever is left as type 7.
    return type == 1 || type == 2 || type == 3 || type == 7;
}

int tsol_direction_fix(gco_block *store, int row, constraint *table, int col, const face_data *faces,
                       const edge_data *edges, vertex_data *verts, double fix_tol)
{
    const int surf = table[row].gco_id;
    switch (table[row].constraints[col].type) {
    case 1:
        return fix_tcyl_type1(store, row, table, surf, col, faces, edges, verts, fix_tol);
    case 2:
        return fix_tcyl_type2(store, row, table, surf, col, faces, edges, verts, fix_tol);
    case 3:
        return fix_tcyl_type3(store, row, table, surf, col, faces, edges, verts, fix_tol);
    // Stands for type 7, the one direction type that takes no fix_tol. Callers must have checked
    // the type beforehand.
    default:
        return fix_tcyl_type7(store, row, table, surf, col, faces, edges, verts);
    }
}

int tsol_single(gco_block *store, int row, constraint *table, const face_data *faces, const edge_data *edges,
                vertex_data *verts, double fix_tol)
{
    const constraint &r = table[row];
    // The first constraint that names the one earlier face wins. Without the type test, a point
    // constraint on vertex row 5 would be mistaken for a constraint with face 5.
    int col = -1;
    // A point constraint's face_id is a vertex row, never a face.
    for (int i = 0; i < r.nconstraint && col < 0; i++)
        if (r.constraints[i].face_id == r.beforelist[0] && !tsol_point(r.constraints[i].type))
            col = i;
    // The earlier face has no constraint in this row, so no fix can be chosen and the surface is
    // left as it is.
    if (col < 0)
        return -1;
    const int surf = r.gco_id;
    switch (r.constraints[col].type) {
    case 1:
    case 2:
    case 3:
    case 7:
        return tsol_direction_fix(store, row, table, col, faces, edges, verts, fix_tol);
    case 4:
        return fix_tcyl_type4(store, row, table, surf, col, faces, edges, verts);
    case 5:
        return fix_tcyl_type5(store, row, table, surf, col, faces, edges, verts);
    case 6:
        return fix_tcyl_type6(store, row, table, surf, col, faces, edges, verts);
    case 12:
        return fix_tcyl_type12(store, row, table, surf, col, faces, edges, verts);
    default:
        if (vfix_debug())
            progress_debug("Tcyl solver type %d required\n", r.constraints[col].type);
        return -1;
    }
}

}  // namespace

int solve_tcyl_constraints(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                           vertex_data *verts, double fix_tol, double heal_tol)
{
    const constraint &r = table[row];
    // With one face before it there is nothing to order or combine, so the list building below is
    // bypassed.
    if (r.nbefore == 1)
        return tsol_single(store, row, table, faces, edges, verts, fix_tol);
    if (r.nbefore <= 0)
        return 0;
    const bool debug = vfix_debug();
    const int surf = r.gco_id;
    // Each constraint listed once, and never beyond the row's count, however
    // often a face is named in the beforelist.
    std::vector<int> list = list_before_constraints(r, tsol_point_constraint, tsol_direction);
    // Marks where the point constraints begin: the entries appended next go after the face
    // constraints, and the loop below visits just those.
    const size_t first_point = list.size();
    const int npoint = append_point_constraints(r, &list);
    int result = 0;
    for (size_t k = first_point; k < list.size(); k++) {
        // face_id is a vertex row here; a negative one reads as ctype 0, so verts is not indexed
        // with it.
        const constraint_entry &c = r.constraints[list[k]];
        const int ctype = c.face_id >= 0 ? verts[c.face_id].ctype : 0;
        // Vertices are placed before any surface fix runs. The point fix is called for a vertex
        // bound to one curve whose constraint has iso_type 1; a vertex at ctype 3 or above is
        // passed over silently.
        if (ctype == 1 && c.iso_type == 1) {
            const constraint_entry copy = c;
            tsol_keep(&result, fix_point_constraint_type1(store, &copy, verts));
        } else if (ctype < 3 && debug) {
            progress_debug("point constraint ctype %d itype %d\n", ctype, c.iso_type);
        }
    }
    // The count covers face and point entries alike. Three earlier faces with two entries found
    // and no point among them give -1; once a point is present the counts need not agree, so the
    // test is dropped.
    const int ndep = static_cast<int>(list.size());
    if (ndep != r.nbefore && npoint == 0) {
        progress_debug("tcyl constraints - error in identifying dependencies\n");
        return -1;
    }
    if (ndep == 0)
        return result;
    // The list holds constraint columns, not types, so the type is looked up through it. The first
    // entry decides which branch below is taken.
    const int first = r.constraints[list[0]].type;
    if (tsol_direction(first)) {
        // The direction fix must run before the echo fixes, which work on the surface it leaves. A
        // failure here does not stop them, but it remains the result.
        tsol_keep(&result, tsol_direction_fix(store, row, table, list[0], faces, edges, verts, fix_tol));
        for (int k = 1; k < ndep; k++) {
            const int type = r.constraints[list[k]].type;
            if (type == 6)
                tsol_keep(&result, fix_tcyl_echo_type6(store, row, table, surf, list[k], faces, edges, verts));
            else if (!tsol_point(type) && debug)
                progress_debug("Tcyl edge fixer type %d required\n", type);
        }
        return result;
    }
    // Points alone: a single one can be met by shifting the surface, while two or more have no fix
    // and give -1.
    if (npoint == ndep) {
        if (npoint == 1) {
            tsol_keep(&result, fix_tcyl_type8(store, row, table, surf, list[0]));
        } else {
            if (debug)
                progress_debug("tcyl constraints - %d point constraint (%d others) required\n", npoint, ndep - npoint);
            tsol_keep(&result, -1);
        }
        return result;
    }
    if (npoint > 0 && debug)
        progress_debug("tcyl constraints - %d point constraint (%d others) required\n", npoint, ndep - npoint);
    int c6 = 0;
    // The count of type 6 entries serves the trace message near the end and does not affect the
    // choice of fix.
    for (int i : list)
        c6 += r.constraints[i].type == 6 ? 1 : 0;
    // 0 stands for no second entry and matches none of the pairs below.
    const int second = ndep > 1 ? r.constraints[list[1]].type : 0;
    // The first two entries are tested and points stand at the end of the list, so types 6, 6, 8
    // also come here. The fix gets the columns through list.data(), which holds at least two at
    // this point.
    if (first == 6 && second == 6) {
        tsol_keep(&result, fix_tcyl_2xtype6(store, row, table, surf, list.data(), faces, edges, verts));
        return result;
    }
    if (first == 4 && second == 4) {
        tsol_keep(&result,
                  fix_tcyl_2xtype4(store, row, table, surf, list.data(), faces, edges, verts, fix_tol, heal_tol));
        return result;
    }
    if (debug) {
        if (c6 >= 1)
            progress_debug("tcyl constraints - %d dependencies required - %d type 6 %d type 11\n", ndep, c6, 0);
        else
            progress_debug("tcyl constraints - %d dependencies required - types %d %d \n", ndep, first, second);
    }
    // Mixed pairs such as 4 and 6 end here. A failure already kept from the point constraints is
    // not replaced.
    tsol_keep(&result, -1);
    return result;
}

int fix_tcyl_type8(gco_block *store, int row, constraint *table, int surf, int col)
{
    gco_data *E = store->gco_data;
    tcylinder *t = tfix_tcylinder(store, surf);
    // In a point constraint gco_id is the vertex's entity id, whereas in the surface constraints
    // it is the neighbouring surface.
    const int vertex_id = table[row].constraints[col].gco_id;
    // The vertex is read and not moved: here the surface goes to the vertex.
    const double *V = vfix_vertex_org(E, store->num_ents, vertex_id);
    if (!t || !V)
        return -1;
    const bool debug = vfix_debug();
    double out9[9], uv[2];
    // The foot converges to 1e-8 mm, in model units.
    if (project_point_to_gco_surface(V, E, surf, vfix_mm(1e-8), 0, 0, out9, uv) != 0) {
        if (debug)
            progress_debug("Tcyl type 8 normal error\n");
        return -1;
    }
    // Runs from the foot to the vertex, so adding it to the surface carries the foot onto the
    // vertex. A vertex at (1, 2, 3.004) with its foot at (1, 2, 3) gives (0, 0, 0.004).
    const double offset[3] = {V[0] - out9[0], V[1] - out9[1], V[2] - out9[2]};
    const double len = std::sqrt(dot(offset, offset));
    // A length of 0.004 passes; 0.02 is refused before the surface has been touched.
    if (len > 0.01) {
        if (debug)
            progress_debug("Tcyl type 8 shift error %.5f\n", len);
        return -1;
    }
    if (debug)
        progress_debug("Tcyl type 8 offset %-.8f %-.8f %-.8f\n", offset[0], offset[1], offset[2]);
    if (translate_tcylinder(offset, t) != 0) {
        if (debug)
            progress_debug("Tcyl type 8 tycl shift error\n");
        return -1;
    }
    return 0;
}
