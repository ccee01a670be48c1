// Edges of a tabulated cylinder laid on one of its ruling lines.
#include "brep/fix_solvers/tcyl_ruling_refit.h"

#include "brep/fix_solvers/plane_srev_tcyl_fixes.h"
#include "brep/fix_solvers/tcyl_records.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/prep/fixer_tables.h"
#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>
#include <cstdio>

namespace {

// The vertex of row v moved onto the line and bound to curve c at end i.
void bind_to_ruling(gco_block *store, vertex_data &v, int c, int i, const double P[3], const double D[3],
                    const char *who)
{
    // A null position means there is nothing to move, so the row keeps its old binding as well;
    // position and binding change together or not at all.
    double *V = vfix_vertex_org(store->gco_data, store->num_ents, v.id);
    if (!V)
        return;
    // The old position is copied out first because tfix_onto_line overwrites V in place and the
    // trace needs both.
    const double was[3] = {V[0], V[1], V[2]};
    tfix_onto_line(P, D, V);
    tfix_trace_shift(who, v.id, was, V);
    v.ctype = 1;
    v.ccurve1 = c;
    // cparam1 holds the end index, 0 or 1, not a parameter on the curve. The vertex at the far end
    // of curve 57 gets ccurve1 57 and cparam1 1.
    v.cparam1 = i;
}

// Each end's vertex moved onto the line and bound to the curve (ctype 1),
// whatever placed it before; then the curve laid on the line.
int refit_ruling_edge(gco_block *store, int edge, const double P[3], const double D[3], const edge_data *edges,
                      vertex_data *verts, const char *label)
{
    const int c = tfix_edge_curve(store, edges, edge);
    char who[32];
    std::snprintf(who, sizeof who, "tcyl %s", label);
    for (int i = 0; i < 2; i++) {
        // vrow holds a row of verts, not an entity id. A negative row means this end has no
        // vertex, and the other end is still handled.
        const int r = edges[edge].vrow[i];
        if (r < 0)
            continue;
        // This is a trace and not a guard: the earlier binding is overwritten just below.
        if (verts[r].ctype != 0 && vfix_debug())
            progress_debug("Vertex already set %d\n", verts[r].ccurve1);
        bind_to_ruling(store, verts[r], c, i, P, D, who);
    }
    if (vfix_debug())
        progress_debug("tcyl %s curve %d fix\n", label, c);
    // The result is that of laying the curve; an end skipped for want of a vertex does not show in
    // it.
    return lay_curve_on_line(store, c, P, D, false);
}

// A vertex bound to one curve (ctype 1) slid along that curve's tangent
// to where it meets the line, when the curve crosses the line; it is then
// bound to both curves (ctype 3).
void slide_bound_vertex(gco_block *store, vertex_data &v, int c, int i, const double P[3], const double D[3],
                        const char *who)
{
    gco_data *E = store->gco_data;
    double *V = vfix_vertex_org(E, store->num_ents, v.id);
    if (!V)
        return;
    // cd receives the curve point in its first three values and the tangent in the next three, so
    // cd itself serves as the point of the tangent line below.
    double foot[3], t = 0, dist = 0, cd[6];
    // The order matters: the projection finds the parameter t of the vertex on its earlier curve,
    // and the derivative is then taken at that t. If either fails, the vertex keeps its place and
    // its single binding, ctype 1.
    if (project_point_to_gco_curve(E, v.ccurve1, V, foot, &t, &dist) != 0 ||
        eval_gco_curve_deriv(E, v.ccurve1, 1, &t, 0, cd) != 0 || !vfix_finite3(cd) || !vfix_finite3(cd + 3)) {
        if (vfix_debug())
            progress_debug("%s vertex %d calc Error\n", who, v.id);
        return;
    }
    const double *T = cd + 3;
    const double tl = std::sqrt(T[0] * T[0] + T[1] * T[1] + T[2] * T[2]);
    // The tangent is not of unit length, so the dot product is divided by tl; D is already unit.
    // The absolute value makes the running sense of the curve irrelevant. A zero tangent counts as
    // parallel, which rules out the intersection.
    const double cosine = tl > 0 ? std::fabs(T[0] * D[0] + T[1] * D[1] + T[2] * D[2]) / tl : 1.0;
    double t1 = 0, t2 = 0, X[3];
    // The 0.05 limit asks for an angle above about 18 degrees, since nearly parallel lines meet at
    // an ill-defined point. At 90 degrees the cosine is 0 and the difference 1, so the lines are
    // intersected; at 10 degrees it is about 0.985 and 0.015, so the vertex stays.
    if (std::fabs(1 - cosine) > 0.05 && util_intersect_lines_3d(cd, T, P, D, &t1, &t2, X) == 1 && vfix_finite3(X)) {
        const double was[3] = {V[0], V[1], V[2]};
        for (int k = 0; k < 3; k++)
            V[k] = X[k];
        tfix_trace_shift(who, v.id, was, V);
    } else if (vfix_debug()) {
        // dist is the distance from the vertex to its earlier curve, not to the ruling line.
        if (dist < 1e-9)
            progress_debug("%s vertex %d ok\n", who, v.id);
        else
            progress_debug("%s vertex %d error %.8f\n", who, v.id, dist);
    }
    // This is reached with or without a move. The first binding stays in ccurve1 and cparam1, and
    // the ruling's curve goes into the second pair.
    v.ctype = 3;
    v.ccurve2 = c;
    v.cparam2 = i;
}

}  // namespace

int refit_tcyl_type4_edge(gco_block *store, int edge, const double P[3], const double D[3], const edge_data *edges,
                          vertex_data *verts)
{
    return refit_ruling_edge(store, edge, P, D, edges, verts, "type4");
}

int refit_tcyl_type6_edge(gco_block *store, int edge, const double P[3], const double D[3], const edge_data *edges,
                          vertex_data *verts)
{
    return refit_ruling_edge(store, edge, P, D, edges, verts, "type6");
}

int refit_tcyl_2x_edge(gco_block *store, int edge, const double P[3], const double D[3], const edge_data *edges,
                       vertex_data *verts, const char *label)
{
    const int c = tfix_edge_curve(store, edges, edge);
    char who[32];
    std::snprintf(who, sizeof who, "tcyl 2x%s", label);
    for (int i = 0; i < 2; i++) {
        const int r = edges[edge].vrow[i];
        if (r < 0)
            continue;
        vertex_data &v = verts[r];
        if (v.ctype != 0 && vfix_debug())
            progress_debug("Vertex already set %d\n", v.ccurve1);
        // The position is looked up here so that a missing one, or a negative ctype, skips this
        // end before any case is chosen.
        double *V = vfix_vertex_org(store->gco_data, store->num_ents, v.id);
        if (!V || v.ctype < 0)
            continue;
        // ctype tells how much freedom is left: 0 is free and goes straight to the line, 1 may
        // still move along its curve, and higher values are left where they are.
        if (v.ctype == 0) {
            bind_to_ruling(store, v, c, i, P, D, who);
        } else if (v.ctype == 1) {
            slide_bound_vertex(store, v, c, i, P, D, who);
        } else if (vfix_debug()) {
            // Placed for good: only say how far it is from the line.
            double F[3] = {V[0], V[1], V[2]};
            // The projection works on the copy F, so the placed vertex itself does not change.
            tfix_onto_line(P, D, F);
            if (vfix_dist2(F, V) > 1e-17) {
                progress_debug("%s vertex %d error ", who, v.id);
                for (int k = 0; k < 3; k++)
                    progress_debug(" %-.8f", F[k] - V[k]);
                progress_debug(" \n");
            } else {
                progress_debug("%s vertex %d ok\n", who, v.id);
            }
        }
    }
    if (vfix_debug())
        progress_debug("tcyl 2x%s curve %d fix\n", label, c);
    // The curve is laid on the line after both ends are handled, whichever case each vertex fell
    // into.
    return lay_curve_on_line(store, c, P, D, false);
}

int refit_tcyl_2xtype6_edge(gco_block *store, int edge, const double P[3], const double D[3], const edge_data *edges,
                            vertex_data *verts)
{
    return refit_tcyl_2x_edge(store, edge, P, D, edges, verts, "type6");
}
