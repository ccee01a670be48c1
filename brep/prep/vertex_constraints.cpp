// The vertex constraint check of the solid fixer's ordering.
#include "brep/prep/vertex_constraints.h"

#include "brep/prep/constraint_common.h"
#include "brep/prep/pair_geometry.h"
#include "frame/log/run_log.h"
#include "gco/records/record_vectors.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_projection.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The group member on the surface, or -1.
int vc_member_on(gco_data *E, const face_data *faces, int nfaces, const int *group, int ngroup, int surface)
{
    // The first match in group order wins when several rows lie on the same surface. The result is
    // a row index, not a position in group.
    for (int k = 0; k < ngroup; k++)
        if (cc_row_surface(E, faces, nfaces, group[k]) == surface)
            return group[k];
    return -1;
}

// The row's first vertex entry on vertex row v (after its face
// constraints, so that a face row of the same number is never taken).
constraint_entry *vc_vertex_entry(constraint *rows, int r, int v)
{
    constraint &c = rows[r];
    for (int j = c.fconstraint; j < c.nconstraint; j++)
        if (c.constraints[j].face_id == v && (c.constraints[j].type == 9 || c.constraints[j].type == 8))
            return &c.constraints[j];
    return nullptr;
}

// Unit normal of the surface at the foot of P. 0 or -1.
int vc_normal(gco_data *E, int surface, const double P[3], double tol, double N[3])
{
    double out9[9], uv[2] = {0, 0};
    if (project_point_to_gco_surface(P, E, surface, tol, 0, 1, out9, uv) != 0)
        return -1;
    // The two surface derivatives follow the point in out9, and their cross product is the normal.
    // Where they are parallel or vanish there is none, and the call fails.
    return util_unit_cross_product(out9 + 3, out9 + 6, N, tol) ? -1 : 0;
}

// The tangent edge's curve id, the foot of the vertex on it and the unit
// tangent there. 0 or -1.
int vc_edge_tangent(gco_data *E, int edge_id, const double P[3], int *curve, double foot[3], double T[3])
{
    const edge *e = cc_record<edge>(E, edge_id, EDGE);
    if (!e)
        return -1;
    *curve = e->curvid;
    double t = 0, dist = 0, out[6];
    // The projection supplies the parameter t at which the derivative is then taken, so the order
    // of the two calls matters.
    if (project_point_to_gco_curve(E, e->curvid, P, foot, &t, &dist) != 0 ||
        eval_gco_curve_deriv(E, e->curvid, 1, &t, 0, out) != 0)
        return -1;
    for (int x = 0; x < 3; x++)
        T[x] = out[3 + x];
    return util_normalise_vector(T) ? -1 : 0;
}

bool vc_has_face_kind_entry(const constraint &c)
{
    // Types 8 and 9 are the vertex entries here; one entry of another type is enough. A row
    // without entries gives false.
    for (int j = 0; j < c.nconstraint; j++)
        if (c.constraints[j].type != 8 && c.constraints[j].type != 9)
            return true;
    return false;
}

// The defining faces of one tangent edge at the vertex.
struct vc_choice {
    // The first two slots take the rows on the edge's own surfaces, the last the face that cuts
    // across the edge. A slot stays -1 if no group row was found for it.
    int slots[3] = {-1, -1, -1};
    int curve = -1;
    // The other group rows at the vertex, each once, which are to come after the chosen ones.
    std::vector<int> following;
};

// Selection of the three defining faces for tangent edge row er.
// Returns 0 chosen, 1 no third face, -1 a failure (normal, surface
// without member when strict).
int vc_select(gco_data *E, const face_data *faces, int nfaces, const edge_data *edges, const vertex_data &vd, int er,
              const constraint *rows, const int *group, int ngroup, double threshold, bool strict, const double P[3],
              vc_choice *out)
{
    double foot[3], T[3];
    if (vc_edge_tangent(E, edges[er].id, P, &out->curve, foot, T))
        return -1;
    int nslot = 0;
    int best[2] = {-1, -1};
    double bestC[2] = {0, 0};
    std::vector<int> members;
    for (int s = 0; s < vd.nsurf; s++) {
        const int S = vd.surfids[s];
        const int m = vc_member_on(E, faces, nfaces, group, ngroup, S);
        // A surface without a group row is passed over for a level 1 vertex, but makes the choice
        // fail for level m, which calls with strict set.
        if (m < 0) {
            if (strict)
                return -1;
            continue;
        }
        members.push_back(m);
        if (S == edges[er].surf1 || S == edges[er].surf2) {
            // The slots fill in the order of vd.surfids, so slot 0 need not belong to surf1.
            if (nslot < 2)
                out->slots[nslot++] = m;
            continue;
        }
        double N[3];
        if (vc_normal(E, S, foot, 1e-9, N))
            return -1;
        // C is the sine of the angle between the tangent and the surface: 0 when the edge runs
        // along it, 1 when it pierces it squarely. A threshold of 0.05 drops faces within about 3
        // degrees of the edge, 0.1 within about 6.
        const double C = std::fabs(dot(T, N));
        if (C <= threshold)
            continue;
        // Rows that already carry a face constraint compete in class 0, the rest in class 1.
        const int cls = vc_has_face_kind_entry(rows[m]) ? 0 : 1;
        const int nrows = nfaces;
        // The existing order counts for more than the angle: a row with C = 0.2 replaces a best
        // one with 0.9 if it is ordered before it. C decides only between rows where neither rule
        // of order applies.
        if (best[cls] < 0 || is_ordered_before(rows, nrows, m, best[cls])) {
            best[cls] = m, bestC[cls] = C;
        } else if (!is_ordered_before(rows, nrows, best[cls], m) && C > bestC[cls]) {
            best[cls] = m, bestC[cls] = C;
        }
    }
    // A class 0 row is taken even when class 1 has a larger C; class 1 is the fallback.
    out->slots[2] = best[0] >= 0 && bestC[0] >= 0.01 ? best[0] : best[1] >= 0 && bestC[1] >= 0.01 ? best[1] : -1;
    if (out->slots[2] < 0)
        return 1;
    // Two surface entries can lead to the same row, so duplicates are dropped here.
    for (int m : members)
        if (m != out->slots[0] && m != out->slots[1] && m != out->slots[2] &&
            std::find(out->following.begin(), out->following.end(), m) == out->following.end())
            out->following.push_back(m);
    return 0;
}

// Steps 4 and 5 of a level 1 or level m vertex after its relations.
void vc_convert(constraint *rows, const vc_choice &ch, int v)
{
    // The defining rows keep the type of their entry. The nonzero iso_type marks it as settled,
    // and check_vertex_constraints then passes over it.
    for (int d = 0; d < 3; d++)
        if (ch.slots[d] >= 0)
            if (constraint_entry *e = vc_vertex_entry(rows, ch.slots[d], v))
                e->iso_type = 1;
    for (int q : ch.following)
        if (constraint_entry *e = vc_vertex_entry(rows, q, v)) {
            // A following face is now bound to the edge's curve and to the third defining face,
            // which slot 2 is sure to hold because vc_select returned 0.
            e->type = 8;
            e->iso_type = 1;
            e->value1 = ch.curve;
            e->value2 = rows[ch.slots[2]].gco_id;
        }
}

const double *vc_point(gco_data *E, const vertex_data &vd)
{
    const vertex *v = cc_record<vertex>(E, vd.id, VERTEX);
    return v ? v->org : nullptr;
}

}  // namespace

int resolve_level1_vertex(gco_data *entries, face_data *faces, int nfaces, edge_data *edges, vertex_data *verts, int v,
                          constraint *rows, const int *group, int ngroup)
{
    const vertex_data &vd = verts[v];
    const double *P = vc_point(entries, vd);
    int er = -1;
    // The first edge whose form is not 2 is the tangent edge; check_vertex_constraints calls this
    // method only when there is exactly one.
    for (int i = 0; i < vd.nsurf && i < vd.room && er < 0; i++)
        if (vd.edges[i] >= 0 && edges[vd.edges[i]].form != 2)
            er = vd.edges[i];
    if (er < 0 || !P)
        return -1;
    vc_choice ch;
    const int status = vc_select(entries, faces, nfaces, edges, vd, er, rows, group, ngroup, 0.05, false, P, &ch);
    if (status == 1)
        progress_info("multi surface vertex with no intersection found\n");
    if (status != 0)
        return -1;
    for (int d = 0; d < 3; d++) {
        const int e = ch.slots[d];
        for (int q : ch.following) {
            // A relation is left out if it is already there, or if q is ordered before e, since
            // adding the reverse would close a circle.
            if (e < 0 || cc_in_list(rows[q].beforelist, rows[q].nbefore, e) || is_ordered_before(rows, nfaces, q, e))
                continue;
            if (add_constraint_order(rows, nfaces, e, q) == 0 && cc_debug())
                progress_debug("constraint 9 - vertex %d - %d is after %d\n", vd.id, q, e);
        }
    }
    // The entries are converted even if some of the relations above were left out;
    // resolve_levelm_vertex instead drops the whole edge on a conflict.
    vc_convert(rows, ch, v);
    return 0;
}

int resolve_levelm_vertex(gco_data *entries, face_data *faces, int nfaces, edge_data *edges, vertex_data *verts, int v,
                          constraint *rows, const int *group, int ngroup)
{
    const vertex_data &vd = verts[v];
    const double *P = vc_point(entries, vd);
    bool any = false;
    for (int i = 0; i < vd.nsurf && i < vd.room; i++) {
        const int er = vd.edges[i];
        if (er < 0 || edges[er].form == 2)
            continue;
        any = true;
        vc_choice ch;
        // An edge without a usable choice is skipped and the next one is tried; it does not make
        // the vertex fail.
        if (!P || vc_select(entries, faces, nfaces, edges, vd, er, rows, group, ngroup, 0.1, true, P, &ch) != 0)
            continue;
        bool abandoned = false;
        // All pairs are tested before the first relation is added, so a conflict found here leaves
        // the rows untouched by this edge.
        for (int d = 0; d < 3 && !abandoned; d++)
            for (int q : ch.following)
                if (ch.slots[d] >= 0 && is_ordered_before(rows, nfaces, q, ch.slots[d]))
                    abandoned = true;
        if (abandoned)
            continue;
        for (int d = 0; d < 3; d++) {
            const int e = ch.slots[d];
            for (int q : ch.following) {
                if (e < 0 || cc_in_list(rows[q].beforelist, rows[q].nbefore, e) ||
                    cc_in_list(rows[q].afterlist, rows[q].nafter, e))
                    continue;
                if (add_constraint_order(rows, nfaces, e, q) == 0 && cc_debug())
                    progress_debug("constraint 9a - %d is after %d\n", q, e);
            }
        }
        // Several edges may convert the same row. If it follows in more than one of them, the
        // curve and face of the last edge remain.
        vc_convert(rows, ch, v);
    }
    // Success means that a tangent edge was present, even if each one was skipped or abandoned.
    return any ? 0 : -1;
}

namespace {

struct vc_face {
    // Stays -1 for a surface that has no row in the group; such a face gets neither state 1 nor 2.
    int row = -1;
    int kind = -1;
    double n[3] = {0, 0, 0};
    // Numbers of type 8 and type 9 entries in the row. vc_pick turns them negative for a candidate
    // found parallel to a fixed face, so their size must be read through std::abs.
    int count8 = 0, count9 = 0;
    // State 3 also occurs: resolve_m_point_vertex gives it to the extra face of a type -5 vertex,
    // which keeps that face out of the remaining candidates.
    int state = 0;  // 1 fixed, 2 candidate, 0 neither
};

bool vc_parallel(const vc_face &a, const vc_face &b, double tol)
{
    // The absolute value makes opposite normals parallel too. A tol of 0.01 covers angles up to
    // about 8 degrees, 0.1 up to about 26.
    return std::fabs(std::fabs(dot(a.n, b.n)) - 1) < tol;
}

// Step 6 and the four-surface search: the best remaining candidate, or -1.
int vc_pick(std::vector<vc_face> &f, const std::vector<int> &cand, const std::vector<int> &fixed,
            const constraint *rows, int nrows, bool plane_rule)
{
    int best = -1;
    for (size_t i = 0; i < cand.size(); i++) {
        const int c = cand[i];
        if (f[size_t(c)].state != 2)
            continue;
        bool parallel = false;
        for (int x : fixed) {
            // With plane_rule a plane is compared with the fixed planes only, so being parallel to
            // the normal of a curved face does not rule it out.
            if (plane_rule && f[size_t(c)].kind == PLANE && f[size_t(x)].kind != PLANE)
                continue;
            parallel = parallel || vc_parallel(f[size_t(c)], f[size_t(x)], 0.01);
        }
        if (parallel) {
            // The negative counts outlast this call. If a later call with plane_rule lets the
            // candidate through, it ranks below those with positive counts.
            f[size_t(c)].count8 = -std::abs(f[size_t(c)].count8);
            f[size_t(c)].count9 = -std::abs(f[size_t(c)].count9);
            continue;
        }
        // Any earlier remaining candidate ordered before this one keeps it
        // out, a parallel one too.
        bool blocked = false;
        for (size_t e = 0; e < i && !blocked; e++)
            blocked = f[size_t(cand[e])].state == 2 &&
                      is_ordered_before(rows, nrows, f[size_t(cand[e])].row, f[size_t(c)].row);
        if (blocked)
            continue;
        // More type 8 entries win, then more type 9 entries: counts 2 and 3 beat 2 and 1. On a
        // full tie the earlier candidate stays.
        if (best < 0 || f[size_t(c)].count8 > f[size_t(best)].count8 ||
            (f[size_t(c)].count8 == f[size_t(best)].count8 && f[size_t(c)].count9 > f[size_t(best)].count9))
            best = c;
    }
    return best;
}

}  // namespace

int resolve_m_point_vertex(gco_data *entries, face_data *faces, int nfaces, vertex_data *verts, int v, constraint *rows,
                           const int *group, int ngroup)
{
    vertex_data &vd = verts[v];
    const double *P = vc_point(entries, vd);
    std::vector<vc_face> f(size_t(vd.nsurf));
    for (int k = 0; k < vd.nsurf; k++) {
        f[size_t(k)].row = vc_member_on(entries, faces, nfaces, group, ngroup, vd.surfids[k]);
        f[size_t(k)].kind = cc_kind(entries, vd.surfids[k]);
        // A normal is needed for each surface, also for those outside the group. A failure here
        // returns before a row or the vertex has been changed.
        if (!P || vc_normal(entries, vd.surfids[k], P, 1e-5, f[size_t(k)].n)) {
            progress_error("Error in surface normal evaluation for m point vertex %d\n", vd.id);
            return -1;
        }
    }
    std::vector<int> fixed, cand;
    for (int k = 0; k < vd.nsurf; k++) {
        vc_face &x = f[size_t(k)];
        if (x.row < 0)
            continue;
        const constraint &c = rows[x.row];
        bool face_kind = false, own8 = false;
        for (int j = 0; j < c.nconstraint; j++) {
            const constraint_entry &e = c.constraints[j];
            face_kind = face_kind || e.type < 8;
            x.count8 += e.type == 8;
            x.count9 += e.type == 9;
            // Tells whether this very vertex already binds the face; count8 covers the entries of
            // the whole row.
            own8 = own8 || (e.type == 8 && j >= c.fconstraint && e.face_id == v);
        }
        // A plane counts as fixed once it has a face constraint or more than one type 8 entry,
        // otherwise it may still be moved and is a candidate. Other surfaces are fixed unless
        // already bound at this vertex, and never become candidates.
        if (x.kind == PLANE)
            x.state = c.nconstraint > 0 && (face_kind || x.count8 > 1) ? 1 : 2;
        else
            x.state = c.nconstraint == 0 || !own8 ? 1 : 0;
        if (x.kind != PLANE)
            x.count8 = x.count9 = 0;
        if (x.state == 1)
            fixed.push_back(k);
        else if (x.state == 2)
            cand.push_back(k);
    }
    if (fixed.size() <= 2) {
        // Candidates ordered before others come first.
        const long limit = long(cand.size()) * long(cand.size());
        long steps = 0;
        for (size_t i = 0; i < cand.size() && steps < limit; i++)
            for (size_t j = i + 1; j < cand.size() && steps < limit; j++, steps++)
                if (is_ordered_before(rows, nfaces, f[size_t(cand[j])].row, f[size_t(cand[i])].row)) {
                    std::swap(cand[i], cand[j]);
                    // After a swap the new row at i has to be compared with all those behind it
                    // again; the loop's j++ resumes at i + 1.
                    j = i;
                }
        for (int c : cand) {
            if (fixed.size() >= 3)
                break;
            // Planes free of vertex entries are used first, with the wide parallel tolerance of
            // 0.1. vc_pick then fills what is missing from the others with 0.01.
            if (f[size_t(c)].count8 != 0 || f[size_t(c)].count9 != 0)
                continue;
            bool parallel = false;
            for (int x : fixed)
                parallel = parallel || vc_parallel(f[size_t(c)], f[size_t(x)], 0.1);
            if (!parallel) {
                fixed.push_back(c);
                f[size_t(c)].state = 1;
            }
        }
        for (size_t missing = 3 - std::min<size_t>(3, fixed.size()); missing > 0; missing--) {
            const int b = vc_pick(f, cand, fixed, rows, nfaces, false);
            if (b < 0)
                break;
            // The pick joins the fixed faces at once, so the next round tests against it and
            // cannot choose it again.
            fixed.push_back(b);
            f[size_t(b)].state = 1;
        }
    }
    int mode = 0;
    if (fixed.size() == 3) {
        // Exactly three fixed faces determine the point. More than three match neither case and
        // end in the failure below.
        mode = -4;
    } else if (fixed.size() == 2 && vd.nsurf == 4) {
        // The search above has already failed with the full parallel test, so a vertex of four
        // surfaces gets a second try with the plane rule.
        const int b = vc_pick(f, cand, fixed, rows, nfaces, true);
        if (b >= 0) {
            fixed.push_back(b);
            f[size_t(b)].state = 3;
            mode = -5;
        }
    }
    if (mode == 0) {
        if (cc_debug())
            progress_debug("Multi point constraint %d in %d required\n", int(fixed.size()), vd.nsurf);
        // Up to here only the local list f was changed, so rows and vertex are as they were.
        return -1;
    }
    const int d0 = f[size_t(fixed[0])].row, d1 = f[size_t(fixed[1])].row, d2 = f[size_t(fixed[2])].row;
    vd.ctype = mode;
    // These fields receive row indices, while the debug lines print the gco ids of the rows.
    vd.ccurve1 = d0, vd.ccurve2 = d1, vd.csurf3 = d2;
    if (cc_debug())
        progress_debug(
            mode == -4 ? "3pt vertex %d to use faces %d %d %d\n" : "3pt type -5 vertex %d to use faces %d %d %d\n",
            vd.id, rows[d0].gco_id, rows[d1].gco_id, rows[d2].gco_id);
    auto follow = [&](const vc_face &x, const char *format) {
        constraint &c = rows[x.row];
        if (cc_debug())
            progress_debug(format, c.gco_id, vd.id, std::abs(x.count8));
        // Unlike vc_convert, this changes every entry of the row for the vertex, starting after
        // the face constraints, where face_id holds a vertex row.
        for (int j = c.fconstraint; j < c.nconstraint; j++)
            if (c.constraints[j].face_id == v)
                c.constraints[j].type = 8, c.constraints[j].iso_type = 3;
    };
    if (mode == -5)
        follow(f[size_t(fixed[2])], "face %d constrained to type -5 vertex %d, existing n8 %d\n");
    std::vector<int> remaining;
    for (int c : cand)
        if (f[size_t(c)].state == 2) {
            remaining.push_back(f[size_t(c)].row);
            follow(f[size_t(c)], "face %d constrained to vertex %d, existing n8 %d\n");
        }
    // The defining rows keep their entry types, including the type 8 just given to the third row
    // in mode -5. The nonzero iso_type stops check_vertex_constraints from solving this vertex
    // again through them.
    for (int r : {d0, d1, d2})
        for (int j = rows[r].fconstraint; j < rows[r].nconstraint; j++)
            if (rows[r].constraints[j].face_id == v)
                rows[r].constraints[j].iso_type = 3;
    // The third face of a type -5 vertex depends on the first two and must follow them, unless it
    // is already ordered before one, in which case that relation is left out.
    if (mode == -5)
        for (int r : {d0, d1}) {
            if (is_ordered_before(rows, nfaces, d2, r)) {
                if (cc_debug())
                    progress_debug("constraint -5 prevention for %d to be after %d\n", d2, r);
            } else if (add_constraint_order(rows, nfaces, r, d2) == 0 && cc_debug()) {
                progress_debug("constraint -5 %d is after %d\n", d2, r);
            }
        }
    // The remaining candidates come after all three defining faces, again without reversing an
    // existing order.
    for (int r : {d0, d1, d2})
        for (int q : remaining) {
            if (is_ordered_before(rows, nfaces, q, r)) {
                if (cc_debug())
                    progress_debug("constraint -4 prevention for %d to be after %d\n", q, r);
            } else if (add_constraint_order(rows, nfaces, r, q) == 0 && cc_debug()) {
                progress_debug("constraint -4 %d is after %d\n", q, r);
            }
        }
    return 0;
}

// Looks through the vertex entries of the group's rows and hands each open one to the method that
// suits the vertex's edges. The methods mark the entries they settle, in other rows as well, so a
// solved vertex is normally not taken up again from the next row.
int check_vertex_constraints(gco_data *entries, face_data *faces, int nfaces, edge_data *edges, vertex_data *verts,
                             constraint *rows, const int *group, int ngroup)
{
    int status = 0;
    for (int k = 0; k < ngroup; k++) {
        const int r = group[k];
        for (int j = rows[r].fconstraint; j < rows[r].nconstraint; j++) {
            const constraint_entry &e = rows[r].constraints[j];
            // Open means type 9 with iso_type 0.
            if (e.type != 9 || e.iso_type != 0)
                continue;
            const int v = e.face_id;
            const vertex_data &vd = verts[v];
            // t counts the edges whose form is not 2, s those with form 2; negative slots are
            // empty. Forms 1, 2, 2 give t = 1 and s = 2, which goes to the level 1 method whatever
            // s is.
            int t = 0, s = 0;
            for (int i = 0; i < vd.nsurf && i < vd.room; i++) {
                const int er = vd.edges[i];
                if (er < 0)
                    continue;
                (edges[er].form == 2 ? s : t)++;
            }
            int result = 0;
            const char *failure = "Error in evaluation of level m vertex constraint\n";
            if (t == 1) {
                result = resolve_level1_vertex(entries, faces, nfaces, edges, verts, v, rows, group, ngroup);
                failure = "Error in evaluation of level 1 vertex constraint\n";
            } else if (t >= 2 && s > 0) {
                result = resolve_levelm_vertex(entries, faces, nfaces, edges, verts, v, rows, group, ngroup);
            } else if (t == 0 && s > 0) {
                result = resolve_m_point_vertex(entries, faces, nfaces, verts, v, rows, group, ngroup);
            } else if (t >= 2 && cc_debug()) {
                // Without a form 2 edge, two or more tangent edges need no solving here; the entry
                // stays as it is and the result remains 0.
                progress_info("Info only - multiple parallel vertex constraints at %d\n", vd.id);
            }
            if (result != 0) {
                if (cc_debug())
                    progress_info("%s", failure);
                // One failure makes the final status -1, but the remaining entries are still
                // worked through.
                status = -1;
            }
        }
    }
    return status;
}
