// The surface-of-revolution constraint solver.
#include "brep/fix_solvers/srev_solver.h"

#include "brep/fix_solvers/srev_coaxial_fixes.h"
#include "brep/fix_solvers/srev_double_type5.h"
#include "brep/fix_solvers/srev_echo_type10.h"
#include "brep/fix_solvers/srev_fillet_type10.h"
#include "brep/fix_solvers/srev_fillet_type11.h"
#include "brep/fix_solvers/srev_parallel_fixes.h"
#include "brep/fix_solvers/srev_plane_fixes.h"
#include "brep/fix_solvers/srev_type7_fix.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_point_fixes.h"
#include "frame/log/run_log.h"

#include <algorithm>
#include <vector>

namespace {

// Keeps the first failure as the result.
void keep(int *result, int r)
{
    // Zero means success, so a later success never clears a stored failure and a later failure
    // never replaces an earlier one: results 0, -1, 0 leave -1.
    if (*result == 0)
        *result = r;
}

// The first fix of a constraint of type 1, 2, 3, 4, 5, 6, 7 or 14; -2 for
// another type.
int first_fix(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
              const edge_data *edges, vertex_data *verts, double fix_tol)
{
    // Types 10 and 11 are left to default, since their fixes take a list of constraint indices and
    // not one index.
    switch (table[row].constraints[index].type) {
    case 1:
        return fix_srev_type1(store, row, table, srev, index, faces, edges, verts, fix_tol);
    case 2:
        return fix_srev_type2(store, row, table, srev, index, faces, edges, verts, fix_tol);
    case 3:
        return fix_srev_type3(store, row, table, srev, index, faces, edges, verts, fix_tol);
    case 14:
        return fix_srev_type14(store, row, table, srev, index, faces, edges, verts, fix_tol);
    case 4:
        return fix_srev_type4(store, row, table, srev, index, faces, edges, verts);
    case 5:
        return fix_srev_type5(store, row, table, srev, index, faces, edges, verts);
    case 6:
        return fix_srev_type6(store, row, table, srev, index, faces, edges, verts);
    case 7:
        return fix_srev_type7(store, row, table, srev, index, faces, edges, verts);
    default:
        return -2;
    }
}

// Solves a row with exactly one before-face: finds the constraint that names the face, runs the
// fix for its type and runs no echo afterwards.
int single_dependency(gco_block *store, int row, constraint *table, const face_data *faces, const edge_data *edges,
                      vertex_data *verts, double fix_tol, double heal_tol)
{
    const constraint &r = table[row];
    int index = -1;
    // The scan ends at the first match in row order, so a second constraint on the same face is
    // not looked at here.
    for (int i = 0; i < r.nconstraint && index < 0; i++)
        if (r.constraints[i].face_id == r.beforelist[0])
            index = i;
    if (index < 0)
        return -1;
    const bool debug = vfix_debug();
    const int srev = r.gco_id, type = r.constraints[index].type;
    int result;
    // Type 10 takes a count and an array of constraint indices; the address of the single index
    // serves as an array of one.
    if (type == 10) {
        result = fix_srev_type10(store, row, table, srev, 1, &index, faces, edges, verts, fix_tol, heal_tol);
    } else {
        result = first_fix(store, row, table, srev, index, faces, edges, verts, fix_tol);
        // -2 only says that first_fix has no case for the type. It becomes -1 here so that the
        // caller sees an ordinary failure.
        if (result == -2) {
            if (debug)
                progress_debug("Srev solver type %d required\n", type);
            result = -1;
        } else if (debug && type == 3) {
            progress_debug("New srev solver type %d \n", type);
        } else if (debug && type == 14) {
            progress_debug("srev solver type %d used  returns %d\n", type, result);
        }
    }
    if (result != 0 && debug)
        progress_debug("Srev solver type %d Error\n", type);
    return result;
}

// The echo of a later dependency; the missing-constraint report for a
// type no fix handles. -2 when nothing ran.
int echo_fix(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
             const edge_data *edges, vertex_data *verts, double fix_tol)
{
    const int type = table[row].constraints[index].type;
    // Types 1, 2 and 3 have separate first fixes but share one echo. A -2 from this switch means
    // that no edge was touched, which the caller keeps apart from a failed echo.
    switch (type) {
    case 1:
    case 2:
    case 3:
        return fix_srev_echo_type3(store, row, table, srev, index, faces, edges, verts, fix_tol);
    case 4:
        return fix_srev_echo_type4(store, row, table, srev, index, faces, edges, verts);
    case 5:
        return fix_srev_echo_type5(store, row, table, srev, index, faces, edges, verts);
    case 6:
        return fix_srev_echo_type6(store, row, table, srev, index, faces, edges, verts);
    case 7:
        return fix_srev_echo_type7(store, row, table, srev, index, faces, edges, verts);
    case 10:
        return fix_srev_echo_type10(store, row, table, srev, index, faces, edges, verts);
    // Point constraints leave quietly, without the missing-constraint report: the caller has
    // already dealt with type 8 by the time echoes run, and it never lists type 9.
    case 8:
    case 9:
        return -2;
    default:
        if (vfix_debug()) {
            progress_debug("Srev edge fixer type %d required\n", type);
            report_missing_srev_constraint(store, row, table, srev, index, faces, edges);
        }
        return -2;
    }
}

}  // namespace

// Turns the row's constraints into an ordered list of indices, face dependencies first and point
// constraints after them. The front entry picks the fix that places the surface; the entries
// behind it then get echoes, unless a fix that takes the whole list handles them together. Returns
// 0 or the first failure.
int solve_srev_constraints(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                           vertex_data *verts, double fix_tol, double heal_tol)
{
    const constraint &r = table[row];
    if (r.nbefore == 1)
        return single_dependency(store, row, table, faces, edges, verts, fix_tol, heal_tol);
    if (r.nbefore <= 0)
        return 0;
    const bool debug = vfix_debug();
    const int srev = r.gco_id;
    // Each constraint is listed once, and never beyond the row's count; a
    // before-face named twice counts once.
    std::vector<int> list, befores;
    auto listed = [&](int i) { return std::find(list.begin(), list.end(), i) != list.end(); };
    auto room = [&] { return static_cast<int>(list.size()) < r.nconstraint; };
    for (int b = 0; b < r.nbefore; b++) {
        if (std::find(befores.begin(), befores.end(), r.beforelist[b]) != befores.end())
            continue;
        befores.push_back(r.beforelist[b]);
        for (int i = 0; i < r.nconstraint; i++) {
            const constraint_entry &c = r.constraints[i];
            // A point constraint's face_id is a vertex row, which may equal
            // a before-face's row number: it never stands for that face.
            if (c.face_id != r.beforelist[b] || c.type == 8 || c.type == 9 || listed(i) || !room())
                continue;
            list.push_back(i);
            // Read after the push, so the first entry compares with itself and any swap is
            // harmless. Types 1 to 3 move to the front past a higher type, and 7 or 14 past a
            // front above 3. Types found as 5, 7, 2 give 5, then 7 5, then 2 5 7.
            const int first = r.constraints[list[0]].type;
            if (((c.type == 1 || c.type == 2 || c.type == 3) && c.type < first) ||
                ((c.type == 7 || c.type == 14) && first > 3))
                std::swap(list.front(), list.back());
        }
    }
    // Taken before point constraints are appended: entries below ndep are face dependencies, those
    // from ndep on are type 8.
    const int ndep = static_cast<int>(list.size());
    int result = 0, npoint = 0;
    for (int i = 0; i < r.nconstraint; i++) {
        const constraint_entry &c = r.constraints[i];
        if (c.type != 8 || listed(i) || !room())
            continue;
        list.push_back(i);
        npoint++;
        // For a point constraint face_id indexes the vertex rows. A negative id has no vertex and
        // reads as ctype 0, which keeps it from the fix below.
        const int ctype = c.face_id >= 0 ? verts[c.face_id].ctype : 0;
        if (ctype == 1 && c.iso_type == 1) {
            // The fix gets the address of a local copy, so the pointer it holds never leads into
            // the constraint table.
            const constraint_entry copy = c;
            keep(&result, fix_point_constraint_type1(store, &copy, verts));
        } else if (ctype < 3 && debug) {
            progress_debug("point constraint ctype %d itype %d\n", ctype, c.iso_type);
        }
    }
    const int nlist = static_cast<int>(list.size());
    // Without point constraints, the number of listed constraints must equal the number of
    // distinct before-faces. Two faces, one of them named by two constraints and the other by one,
    // give 3 against 2 and are refused before the surface moves.
    if (nlist != static_cast<int>(befores.size()) && npoint == 0) {
        progress_error("srev constraints - error in identifying dependencies\n");
        return -1;
    }
    // Only point constraints were found, so there is no face to fit the surface to and their
    // result stands.
    if (ndep == 0) {
        if (debug)
            progress_debug("srev constraints - %d point constraint (%d others) required\n", npoint, nlist);
        return result;
    }
    const int kind = r.constraints[list[0]].type;
    // Only this branch goes on to the echo loop; the others return from within.
    if (kind == 1 || kind == 2 || kind == 3 || kind == 14 || kind == 7) {
        const int got = first_fix(store, row, table, srev, list[0], faces, edges, verts, fix_tol);
        keep(&result, got);
        if (debug && (kind == 3 || kind == 14))
            progress_debug("srev solver type %d used  returns %d\n", kind, got);
    } else if (npoint > 0) {
        if (debug)
            progress_debug("srev constraints - %d point constraint (%d others) required\n", npoint, nlist);
        return result;
    } else if (ndep >= 2 && kind == 5 && r.constraints[list[1]].type == 5) {
        // The ndep test must come first, as it guarantees that list[1] exists and is a face
        // dependency.
        return fix_srev_2xtype5(store, row, table, srev, list.data(), faces, edges, verts);
    } else {
        // Types 10 and 11 are never moved to the front, so the whole list is searched: 5 followed
        // by 10 is still solved as type 10. The fix receives the full list from its start, not
        // from k.
        for (int k = 0; k < ndep; k++) {
            const int type = r.constraints[list[k]].type;
            if (type == 10)
                return fix_srev_type10(store, row, table, srev, nlist, list.data(), faces, edges, verts, fix_tol,
                                       heal_tol);
            if (type == 11)
                return fix_srev_type11(store, row, table, srev, nlist, list.data(), faces, edges, verts, fix_tol);
        }
        if (debug)
            progress_debug("srev constraints - %d dependencies required - types %d %d \n", nlist, kind,
                           nlist > 1 ? r.constraints[list[1]].type : 0);
        return -1;
    }
    // Starts at 1 because first_fix has handled list[0]. Echoes come after it so that they work
    // from the surface it placed, and they run even if it failed.
    for (int k = 1; k < nlist; k++) {
        const int got = echo_fix(store, row, table, srev, list[k], faces, edges, verts, fix_tol);
        // -2 means no echo ran, as for each point constraint in the list, and must not count as a
        // failure.
        if (got != -2)
            keep(&result, got);
    }
    return result;
}
