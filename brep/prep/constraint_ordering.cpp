// Constraint ordering of the solid fixer: evaluation passes that record
// order relations, the placement into one solving order, psurf faces last.
#include "brep/prep/constraint_ordering.h"

#include "brep/prep/constraint_common.h"
#include "brep/prep/fillet_blocks.h"
#include "brep/prep/surface_pair_tests.h"
#include "brep/prep/vertex_constraints.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_quadric.h"
#include "geometry/entity_ops/plane_relations.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

bool co_complete(const constraint &c)
{
    return c.nbefore + c.nafter == c.fconstraint;
}

bool co_in_before(const constraint &c, int x)
{
    return cc_in_list(c.beforelist, c.nbefore, x) != 0;
}

bool co_in_after(const constraint &c, int x)
{
    return cc_in_list(c.afterlist, c.nafter, x) != 0;
}

// Records that `later` is solved after `earlier` and writes the message
// with (later, earlier) when it was recorded.
void co_after(constraint *rows, int nrows, int later, int earlier, const char *format)
{
    if (add_constraint_order(rows, nrows, earlier, later) == 0 && cc_debug())
        progress_info(format, later, earlier);
}

void co_list_open_member(gco_data *entries, const face_data *faces, const constraint *rows, int k, int r)
{
    (void)entries;
    const constraint &c = rows[r];
    progress_info("\nface %d constraint %d surf gco_id %d face gco id %d\n", k, r, c.gco_id, faces[r].id);
    progress_info("nconstraint %d     ", c.nconstraint);
    progress_info("fconstraint %d     ", c.fconstraint);
    progress_info("pconstraint %d\n", c.pconstraint);
    progress_info("nbefore %d\n", c.nbefore);
    if (c.nbefore > 0) {
        progress_info("before_list ");
        for (int i = 0; i < c.nbefore; i++)
            progress_info("%d ", c.beforelist[i]);
        progress_info("\n");
    }
    progress_info("nafter %d\n", c.nafter);
    if (c.nafter > 0) {
        progress_info("after_list ");
        for (int i = 0; i < c.nafter; i++)
            progress_info("%d ", c.afterlist[i]);
        progress_info("\n");
    }
    for (int j = 0; j < c.fconstraint; j++) {
        const constraint_entry &e = c.constraints[j];
        progress_info("    constraint %d id %d\n", j, e.face_id);
        progress_info("       type  %d", e.type);
        progress_info("       gco id  %d", e.gco_id);
        progress_info("       iso type  %d\n", e.iso_type);
    }
}

// One open member's turn in an evaluation pass; true when it is done.
bool co_evaluate(gco_data *entries, constraint *rows, int nrows, int r, double heal_tol)
{
    constraint &c = rows[r];
    if (co_complete(c))
        return true;
    if (c.fconstraint - c.nafter != 1) {
        resolve_face_order(entries, rows, nrows, r, cc_row_kind(entries, rows, r), heal_tol);
    } else {
        for (int j = 0; j < c.fconstraint; j++) {
            const int n = c.constraints[j].face_id;
            if (co_in_after(c, n))
                continue;
            if (add_constraint_order(rows, nrows, n, r) == 0) {
                if (cc_debug())
                    progress_info("constraint 1 - %d is after %d\n", r, n);
                break;
            }
        }
    }
    if (co_complete(rows[r]))
        return true;
    if (rows[r].nbefore + rows[r].nafter > rows[r].fconstraint) {
        if (cc_debug())
            progress_info("Error in constraints for order evaluation\n");
        return true;
    }
    return false;
}

// The evaluation passes; true when every member is done.
bool co_evaluation_passes(gco_data *entries, constraint *rows, int nrows, const int *group, int ngroup, double heal_tol,
                          std::vector<char> &done)
{
    const long limit = 2L * ngroup * ngroup;
    int previous = 0, stall = 0;
    for (long pass = 0; pass < limit; pass++) {
        if (std::count(done.begin(), done.end(), 1) == ngroup)
            return true;
        int count = 0;
        for (int k = 0; k < ngroup; k++) {
            if (!done[size_t(k)] && co_evaluate(entries, rows, nrows, group[k], heal_tol))
                done[size_t(k)] = 1;
            count += done[size_t(k)];
        }
        if (count != previous) {
            stall = 0;
        } else {
            if (stall > 5)
                delete_unordered_constraints(rows, nrows, group, ngroup);
            if (stall > 10)
                break;
            stall++;
        }
        previous = count;
    }
    return std::count(done.begin(), done.end(), 1) == ngroup;
}

// Position of the group member r, or -1.
int co_group_position(const int *group, int ngroup, int r)
{
    for (int k = 0; k < ngroup; k++)
        if (group[k] == r)
            return k;
    return -1;
}

bool co_before_bound(const constraint *rows, int nrows, int row, int J)
{
    return co_in_before(rows[row], J) || is_ordered_before(rows, nrows, row, J);
}

// Whether q is covered when D is examined (resolve_face_order step 2.3).
bool co_covered(const constraint *rows, int nrows, int row, int D, int idq)
{
    if (idq == D)
        return true;
    if (D < 0 || D >= nrows)
        return false;
    const constraint &d = rows[D];
    for (int i = 0; i < d.fconstraint; i++)
        if (d.constraints[i].face_id == idq)
            return true;
    for (int i = 0; i < d.fconstraint; i++) {
        const int M = d.constraints[i].face_id;
        if (M == row || M < 0 || M >= nrows)
            continue;
        const constraint &m = rows[M];
        for (int j = 0; j < m.fconstraint; j++) {
            const int t = m.constraints[j].type;
            if ((t < 4 || t == 14) && m.constraints[j].face_id == idq)
                return true;
        }
    }
    return false;
}

void co_resolve_pair(gco_data *entries, constraint *rows, int nrows, int row, int kind, double heal_tol, int p0, int p1)
{
    const constraint &c = rows[row];
    int a = p0, b = p1;
    if (c.constraints[p1].type < c.constraints[p0].type)
        std::swap(a, b);
    int Ja = c.constraints[a].face_id, Jb = c.constraints[b].face_id;
    const int K = kind == TCYLINDER     ? tcyl_pair_order_kind(entries, rows, row, a, b)
                  : kind == SREVOLUTION ? srev_pair_order_kind(entries, rows, nrows, row, a, b)
                                        : 0;
    if (K == 1 && !match_neighbour_pair(entries, rows, row, a, b, heal_tol)) {
        if (!co_before_bound(rows, nrows, row, Ja))
            co_after(rows, nrows, row, Ja, "constraint 3 - %d is after %d\n");
        if (!co_before_bound(rows, nrows, row, Jb))
            co_after(rows, nrows, row, Jb, "constraint 4 - %d is after %d\n");
    } else if (K == 1) {
        const bool A = co_before_bound(rows, nrows, row, Ja), B = co_before_bound(rows, nrows, row, Jb);
        if (!A && !B) {
            if (is_ordered_before(rows, nrows, Jb, Ja))
                std::swap(Ja, Jb);
            co_after(rows, nrows, row, Ja, "constraint 8 - %d is after %d\n");
            co_after(rows, nrows, Jb, row, "constraint 8 - %d is after %d\n");
        } else if (B && !A) {
            co_after(rows, nrows, Ja, row, "constraint 7 - %d is after %d\n");
        } else if (A && !B) {
            co_after(rows, nrows, Jb, row, "constraint 8 - %d is after %d\n");
        }
    } else if (K == 2) {
        if (!is_ordered_before(rows, nrows, row, Ja) && !is_ordered_before(rows, nrows, row, Jb)) {
            co_after(rows, nrows, row, Ja, "constraint 4a - %d is after %d\n");
            co_after(rows, nrows, row, Jb, "constraint 4b - %d is after %d\n");
        }
    }
}

// Two plane walls facing the same or opposite ways: a straight fillet has
// no single place between them.
bool co_parallel_plane_walls(gco_data *entries, const constraint &c, int a, int b)
{
    const plane *p = cc_record<plane>(entries, c.constraints[a].gco_id, PLANE);
    const plane *q = cc_record<plane>(entries, c.constraints[b].gco_id, PLANE);
    if (!p || !q)
        return false;
    const double lp = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    const double lq = std::sqrt(q->a * q->a + q->b * q->b + q->c * q->c);
    if (lp <= 0 || lq <= 0)
        return false;
    const double d = (p->a * q->a + p->b * q->b + p->c * q->c) / (lp * lq);
    return 1 - d * d < 1e-6;
}

// First face constraint of row n on face row m, or null.
const constraint_entry *co_entry_to(const constraint *rows, int nrows, int n, int m)
{
    if (n < 0 || n >= nrows)
        return nullptr;
    const int p = find_constraint_to(rows, n, m);
    return p >= 0 ? &rows[n].constraints[p] : nullptr;
}

// A group left without a solving order is named whatever the debug switch
// says, so that it is never taken for a solved one.
void co_report_unsolved(const face_data *faces, const int *group, int ngroup)
{
    std::string ids;
    for (int k = 0; k < ngroup; k++)
        ids += " " + std::to_string(faces[group[k]].id);
    progress_warning("Constraint group of %d faces left unsolved - no solving order:%s\n", ngroup, ids.c_str());
}

}  // namespace

int order_psurf_neighbours(gco_data *entries, constraint *rows, int nrows, int row)
{
    const constraint &c = rows[row];
    for (int j = 0; j < c.fconstraint; j++) {
        const int n = c.constraints[j].face_id;
        if (n < 0 || n >= nrows)
            continue;
        // Every relation goes through add_constraint_order, so a neighbour
        // met through several entries is recorded once.
        if (cc_row_kind(entries, rows, n) != PSURFACE) {
            if (add_constraint_order(rows, nrows, n, row) == 0 && cc_debug())
                progress_debug("constraint ps %d is after %d\n", row, n);
            continue;
        }
        if (co_in_before(c, n) || co_in_after(c, n))
            continue;
        bool before = is_ordered_before(rows, nrows, row, n) != 0;
        const int iso = c.constraints[j].iso_type;
        if (!before && (iso == 0 || iso > 4)) {
            const constraint_entry *back = co_entry_to(rows, nrows, n, row);
            if (back)
                before = back->iso_type >= 1 && back->iso_type <= 4;
        }
        const int later = before ? n : row, earlier = before ? row : n;
        if (add_constraint_order(rows, nrows, earlier, later) == 0 && cc_debug())
            progress_debug("constraint ps %d is after %d\n", later, earlier);
    }
    return 0;
}

int resolve_face_order(gco_data *entries, constraint *rows, int nrows, int row, int kind, double heal_tol)
{
    constraint &c = rows[row];
    const int fc = c.fconstraint;
    auto id = [&](int p) { return c.constraints[p].face_id; };
    auto type = [&](int p) { return c.constraints[p].type; };
    std::vector<int> pending;
    for (int p = 0; p < fc; p++)
        if (type(p) > 3 && type(p) != 9 && !co_in_after(c, id(p)))
            pending.push_back(p);
    for (int o = 0; o < fc; o++) {
        const int t = type(o);
        const bool examine = t == 1 || t == 2 || t == 3 || t == 14 ||
                             (t == 7 && std::find(pending.begin(), pending.end(), o) == pending.end());
        if (!examine)
            continue;
        const int D = id(o);
        if (co_in_before(c, D)) {
            pending.clear();
            break;
        }
        if (co_in_after(c, D))
            continue;
        int covered = 0;
        for (int q = 0; q < fc; q++) {
            if (co_covered(rows, nrows, row, D, id(q)))
                covered++;
            else
                for (int i = 0; i < c.nafter; i++)
                    covered += c.afterlist[i] == id(q);
        }
        if (covered == fc) {
            for (int q = 0; q < fc; q++) {
                const int n = id(q);
                if (co_in_before(c, n) || co_in_after(c, n) || is_ordered_before(rows, nrows, row, n) || type(q) == 9)
                    continue;
                co_after(rows, nrows, row, n, "constraint 5 - %d is after %d\n");
            }
            pending.clear();
        } else {
            pending.push_back(o);
        }
    }
    if (pending.size() == 1) {
        const int J = id(pending[0]);
        if (!co_before_bound(rows, nrows, row, J))
            co_after(rows, nrows, row, J, "constraint 2 - %d is after %d\n");
    } else if (pending.size() == 2) {
        co_resolve_pair(entries, rows, nrows, row, kind, heal_tol, pending[0], pending[1]);
    }
    return 0;
}

int delete_unordered_constraints(constraint *rows, int nrows, const int *group, int ngroup)
{
    int members = 0;
    for (int k = 0; k < ngroup; k++) {
        const int r = group[k];
        if (r < 0 || r >= nrows)
            continue;
        constraint &c = rows[r];
        bool first = true;
        for (int j = 0; j < c.fconstraint;) {
            const constraint_entry e = c.constraints[j];
            if (e.type == 9 || co_in_before(c, e.face_id) || co_in_after(c, e.face_id)) {
                j++;
                continue;
            }
            if (first && cc_debug())
                progress_info("Face %d constraints not fully ordered - total %d, nbefore %d nafter %d\n", r,
                              c.fconstraint, c.nbefore, c.nafter);
            if (first)
                members++;
            first = false;
            if (cc_debug()) {
                if (e.type > 0)
                    progress_info("   deleted type %d with face %d between surface %d and %d, isotype %d\n", e.type,
                                  e.face_id, c.gco_id, e.gco_id, e.iso_type);
                else
                    progress_info("   deleted type 0 with face %d between surface %d and %d\n", e.face_id, c.gco_id,
                                  e.gco_id);
            }
            for (int i = j; i + 1 < c.nconstraint; i++)
                c.constraints[i] = c.constraints[i + 1];
            c.nconstraint--;
            c.fconstraint--;
        }
    }
    if (members > 0 && cc_debug())
        progress_info("Constraints deleted for %d faces\n", members);
    return members;
}

int can_place_face(const constraint *rows, int nrows, int row, const int *order, int nplaced)
{
    if (row < 0 || row >= nrows)
        return -1;
    const constraint &c = rows[row];
    for (int i = 0; i < c.nbefore; i++)
        if (!cc_in_list(order, nplaced, c.beforelist[i]))
            return -1;
    return 0;
}

int place_chained_neighbours(gco_data *entries, constraint *rows, int nrows, int row, const int *group, char *placed,
                             int ngroup, int *order, int *nplaced)
{
    const int kind = cc_row_kind(entries, rows, row);
    if (kind != TCYLINDER && kind != SREVOLUTION && kind != PLANE)
        return 0;
    const constraint &c = rows[row];
    for (int j = 0; j < c.nconstraint; j++) {
        const int t = c.constraints[j].type;
        if (t < 1 || t > 3)
            continue;
        const int n = c.constraints[j].face_id;
        const int k = co_group_position(group, ngroup, n);
        if (k < 0 || placed[k] || can_place_face(rows, nrows, n, order, *nplaced) != 0)
            continue;
        order[(*nplaced)++] = n;
        placed[k] = 1;
    }
    return 0;
}

int tcyl_pair_order_kind(gco_data *entries, const constraint *rows, int row, int a, int b)
{
    const constraint &c = rows[row];
    const constraint_entry &A = c.constraints[a], &B = c.constraints[b];
    if (A.type == 4 && B.type == 4) {
        const conic *g = cc_conic_generator(entries, c.gco_id);
        if (g && std::fabs(A.value1 - B.value1) > 0.1 * std::fabs(g->end_angle - g->start_angle))
            return 2;
        return 0;
    }
    return A.type == 6 && B.type == 6 ? 1 : 0;
}

int srev_pair_order_kind(gco_data *entries, const constraint *rows, int nrows, int row, int a, int b)
{
    const constraint &c = rows[row];
    const constraint_entry &A = c.constraints[a], &B = c.constraints[b];
    if (A.type != 5 || B.type != 5 || A.iso_type != 2 || B.iso_type != 2 || !cc_line_generator(entries, c.gco_id))
        return 0;
    auto scores = [&](const constraint_entry &e) {
        const int kind = cc_kind(entries, e.gco_id);
        const constraint_entry *back = co_entry_to(rows, nrows, e.face_id, row);
        if (kind == PLANE)
            return true;
        if (kind == SREVOLUTION)
            return cc_line_generator(entries, e.gco_id) && back && back->iso_type == 2;
        if (kind == TCYLINDER)
            return cc_line_generator(entries, e.gco_id) || (back && back->iso_type == 1);
        return false;
    };
    return scores(A) && scores(B) ? 1 : 0;
}

int match_neighbour_pair(gco_data *entries, const constraint *rows, int row, int a, int b, double heal_tol)
{
    const int sa = rows[row].constraints[a].gco_id, sb = rows[row].constraints[b].gco_id;
    const int kind = cc_kind(entries, sa);
    if (kind != cc_kind(entries, sb))
        return 0;
    if (kind == TCYLINDER)
        return match_tcyl_tcyl(cc_record<tcylinder>(entries, sa, TCYLINDER),
                               cc_record<tcylinder>(entries, sb, TCYLINDER), heal_tol) != 0;
    if (kind == SREVOLUTION) {
        double pa = 0, pb = 0;
        const int R = match_srev_srev(cc_record<srevolution>(entries, sa, SREVOLUTION),
                                      cc_record<srevolution>(entries, sb, SREVOLUTION), heal_tol, &pa, &pb);
        return R == 1 || R == 2 || R == 3 || R == 14;
    }
    if (kind == PLANE) {
        const int R = check_planes_coincident(cc_record<plane>(entries, sa, PLANE),
                                              cc_record<plane>(entries, sb, PLANE), heal_tol);
        return R == 1 || R == 2;
    }
    return 0;
}

int order_fillet_walls(gco_data *entries, constraint *rows, int nrows, const int *group, int ngroup, double heal_tol)
{
    int ordered = 0;
    for (int k = 0; k < ngroup; k++) {
        const int r = group[k];
        if (r < 0 || r >= nrows)
            continue;
        const int kind = cc_row_kind(entries, rows, r);
        if (kind != SREVOLUTION && kind != TCYLINDER)
            continue;
        const constraint &c = rows[r];
        // A straight tabulated face between two others is no fillet.
        if (kind == TCYLINDER && !cc_conic_generator(entries, c.gco_id))
            continue;
        // The rolling contacts not yet ordered: type 5 for a surface of
        // revolution, a shared ruling (type 6) for a tabulated cylinder.
        const int wall_type = kind == SREVOLUTION ? 5 : 6;
        std::vector<int> walls;
        for (int p = 0; p < c.fconstraint; p++)
            if (c.constraints[p].type == wall_type && !co_in_after(c, c.constraints[p].face_id))
                walls.push_back(p);
        if (walls.size() != 2 || c.constraints[walls[0]].face_id == c.constraints[walls[1]].face_id)
            continue;
        const int K = kind == TCYLINDER ? tcyl_pair_order_kind(entries, rows, r, walls[0], walls[1])
                                        : srev_pair_order_kind(entries, rows, nrows, r, walls[0], walls[1]);
        if (K != 1 || match_neighbour_pair(entries, rows, r, walls[0], walls[1], heal_tol))
            continue;
        if (kind == SREVOLUTION && co_parallel_plane_walls(entries, c, walls[0], walls[1]))
            continue;
        const int before = c.nbefore;
        co_resolve_pair(entries, rows, nrows, r, kind, heal_tol, walls[0], walls[1]);
        ordered += rows[r].nbefore > before ? 1 : 0;
    }
    return ordered;
}

int order_constraint_group(gco_data *entries, face_data *faces, int nfaces, edge_data *edges, vertex_data *verts,
                           constraint *rows, int *group, int ngroup, double heal_tol, int *order)
{
    if (!rows || !group || ngroup <= 0 || !order)
        return -1;
    for (int k = 0; k < ngroup; k++)
        if (group[k] < 0 || group[k] >= nfaces)
            return -1;
    const bool debug = cc_debug();
    for (int k = 0; debug && k < ngroup; k++)
        progress_info("face constraint %d is surface %d\n", group[k], rows[group[k]].gco_id);
    for (int k = 0; k < ngroup; k++)
        if (cc_row_kind(entries, rows, group[k]) == PSURFACE)
            order_psurf_neighbours(entries, rows, nfaces, group[k]);
    if (check_fillet_blocks(entries, rows, nfaces, group, ngroup, heal_tol) != 0 && debug)
        progress_info("Error return from fillet block check\n");
    order_fillet_walls(entries, rows, nfaces, group, ngroup, heal_tol);
    std::vector<char> done(size_t(ngroup), 0);
    if (!co_evaluation_passes(entries, rows, nfaces, group, ngroup, heal_tol, done)) {
        if (debug) {
            progress_info("Error - no order definition for constraint processing\n");
            for (int k = 0; k < ngroup; k++)
                if (!done[size_t(k)])
                    co_list_open_member(entries, faces, rows, k, group[k]);
        }
        co_report_unsolved(faces, group, ngroup);
        return -1;
    }
    if (check_vertex_constraints(entries, faces, nfaces, edges, verts, rows, group, ngroup) != 0 && debug)
        progress_info("Error - point constraints not fulfilled\n");
    std::fill(done.begin(), done.end(), 0);
    int nplaced = 0;
    const long sweeps = long(ngroup) * ngroup;
    for (long s = 0; s < sweeps && nplaced < ngroup; s++)
        for (int k = 0; k < ngroup; k++) {
            const int r = group[k];
            if (done[size_t(k)] || can_place_face(rows, nfaces, r, order, nplaced) != 0)
                continue;
            order[nplaced++] = r;
            done[size_t(k)] = 1;
            place_chained_neighbours(entries, rows, nfaces, r, group, done.data(), ngroup, order, &nplaced);
        }
    if (nplaced < ngroup) {
        if (debug)
            progress_info("Error in order sort for constraint processing\n");
        co_report_unsolved(faces, group, ngroup);
        return -1;
    }
    // Psurf faces last, each kind keeping its relative order.
    std::stable_partition(order, order + ngroup, [&](int r) { return cc_row_kind(entries, rows, r) != PSURFACE; });
    if (debug) {
        progress_info("Solution order -\n");
        for (int i = 0; i < ngroup; i++) {
            progress_info("%d  ", order[i]);
            if ((i + 1) % 10 == 0)
                progress_info(" \n");
        }
        if (ngroup % 10 != 0)
            progress_info("\n");
    }
    return 0;
}
