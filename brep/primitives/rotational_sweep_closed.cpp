// The closed-contour cases of the rotational sweep: a full turn, more than
// half a turn, half a turn or less. One layout serves all three: K pieces
// between K + 1 stations (the last of a full turn being its first), the
// faces of revolution piece after piece, the caps of a part turn, then per
// distinct station its profile edges followed by the arc edges of the
// piece that starts there, the curves of all edges in the same order, and
// the vertices station after station.
#include "brep/primitives/rotational_sweep_builders.h"

#include "brep/primitives/rotational_sweep.h"
#include "frame/log/run_log.h"
#include "geometry/entity_ops/curve_eval.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <vector>

namespace {

// The entry numbering of one block of a contour of a curves.
struct closed_block {
    int B, a, K, Nd;
    bool caps;
    int next(int j) const { return (j + 1) % a; }
    int prev(int j) const { return (j + a - 1) % a; }
    int face(int i, int j) const { return B + 2 * a * i + 2 * j + 2; }
    int start_cap() const { return B + 2 * a * K + 1; }  // its plane; the face follows
    int end_cap() const { return B + 2 * a * K + 3; }
    int E0() const { return B + 2 * a * K + 1 + (caps ? 4 : 0); }
    int edges() const { return a * (Nd + K); }
    int profile(int i, int j) const { return E0() + 2 * a * (i % Nd) + j; }
    int arc(int i, int j) const { return E0() + 2 * a * i + a + j; }
    int curve_of(int e) const { return e + edges(); }
    int V0() const { return E0() + 2 * edges(); }
    int vertex(int i, int j) const { return V0() + a * (i % Nd) + j; }
    int size() const { return V0() + a * Nd - B; }
};

int closed_block_size(int kind, int a)
{
    const closed_block b = {0, a, kind == 3 ? 1 : 2, kind == 2 ? 3 : 2, kind != 1};
    return b.size();
}

// The stations of a case: K + 1 angles, and the turn of each distinct
// station (null for the contour's own position).
struct closed_stations {
    int K, Nd;
    double angle[3];
    double turn[3][12];
    bool turned[3];
};

closed_stations stations_of(int kind, const prswp *v, const revolution_frame &f)
{
    const double D = v->end_angle - v->start_angle;
    closed_stations st{};
    if (kind == 1) {
        // A full turn meets itself at pi, whatever the primitive's angles
        // say: the second station is turned by exactly pi.
        st = {2, 2, {0.0, QX_PI, 2 * QX_PI}, {}, {false, true, false}};
    } else if (kind == 2) {
        st = {2, 3, {v->start_angle, v->start_angle + D / 2, v->end_angle}, {}, {true, true, true}};
    } else {
        st = {1, 2, {v->start_angle, v->end_angle, 0.0}, {}, {true, true, false}};
    }
    for (int i = 0; i < st.Nd; i++)
        make_axis_turn(f.axis_pt, f.r, f.axis_dir, f.s, st.angle[i], st.turn[i]);
    return st;
}

int build_closed_faces(gco_block *t, gco_data *entries, const prswp *v, const cont_dom *dom, const closed_block &b,
                       const closed_stations &st, const revolution_frame &f)
{
    for (int j = 0; j < b.a; j++)
        for (int i = 0; i < b.K; i++) {
            const int edges[4] = {b.profile(i, j), b.arc(i, b.next(j)), b.profile(i + 1, j), b.arc(i, j)};
            if (make_revolution_face(t, entries, dom->curve_ids[j], f, st.angle[i], st.angle[i + 1], b.B,
                                     b.face(i, j) - 1, edges) != 0)
                return -1;
        }
    if (!b.caps)
        return 0;
    std::vector<int> first(b.a), last(b.a);
    for (int j = 0; j < b.a; j++) {
        first[j] = b.profile(0, j);
        last[j] = b.profile(b.K, j);
    }
    if (make_profile_cap(t, entries, v, dom->curve_ids, b.a, -f.p, b.B, b.start_cap(), first.data(), st.turn[0]) != 0 ||
        make_profile_cap(t, entries, v, dom->curve_ids, b.a, f.p, b.B, b.end_cap(), last.data(), st.turn[b.K]) != 0)
        return -1;
    return 0;
}

int build_closed_edges(gco_block *t, gco_data *entries, const cont_dom *dom, const closed_block &b,
                       const closed_stations &st, const revolution_frame &f, const std::vector<double> &P)
{
    const int start_face = b.start_cap() + 1, end_face = b.end_cap() + 1;
    for (int j = 0; j < b.a; j++) {
        for (int i = 0; i < b.Nd; i++) {
            int32_t faces[2] = {b.face(0, j), b.face(1, j)};
            if (b.caps && i == 0) {
                faces[1] = start_face;
            } else if (b.caps && i == b.K) {
                faces[0] = b.K == 2 ? end_face : b.face(b.K - 1, j);
                faces[1] = b.K == 2 ? b.face(b.K - 1, j) : end_face;
            } else if (b.caps) {
                faces[0] = b.face(i - 1, j);
                faces[1] = b.face(i, j);
            }
            const int32_t verts[2] = {b.vertex(i, j), b.vertex(i, b.next(j))};
            const int e = b.profile(i, j);
            // The end station of the wide case keeps a pcurve as it is.
            const bool arc_test = !(b.K == 2 && b.caps && i == b.K);
            if (make_profile_edge_curve(t, entries, dom->curve_ids[j], st.turned[i] ? st.turn[i] : nullptr, arc_test,
                                        b.curve_of(e)) != 0 ||
                set_brep_edge_entry(t, e, b.curve_of(e), faces, verts) != 0)
                return -1;
        }
        for (int i = 0; i < b.K; i++) {
            const int32_t faces[2] = {b.face(i, j), b.face(i, b.prev(j))};
            const int32_t verts[2] = {b.vertex(i, j), b.vertex(i + 1, j)};
            const int e = b.arc(i, j);
            if (make_arc_edge_curve(t, f, &P[3 * j], st.angle[i], st.angle[i + 1], b.curve_of(e)) != 0 ||
                set_brep_edge_entry(t, e, b.curve_of(e), faces, verts) != 0)
                return -1;
        }
    }
    return 0;
}

int build_closed_vertices(gco_block *t, const closed_block &b, const closed_stations &st, const std::vector<double> &P)
{
    for (int i = 0; i < b.Nd; i++)
        for (int j = 0; j < b.a; j++) {
            double at[3] = {P[3 * j], P[3 * j + 1], P[3 * j + 2]};
            if (st.turned[i])
                apply_turn(st.turn[i], at);
            int32_t list[4] = {b.profile(i, b.prev(j)), b.profile(i, j), 0, 0};
            int n = 2;
            if (!b.caps) {
                list[n++] = b.arc(0, j);
                list[n++] = b.arc(1, j);
            } else {
                if (i > 0)
                    list[n++] = b.arc(i - 1, j);
                if (i < b.K)
                    list[n++] = b.arc(i, j);
            }
            vertex *v = create_vertex(2300, at, b.B, n, list);
            if (set_brep_entry(t, b.vertex(i, j), VERTEX, v) != 0) {
                if (v)
                    free_vertex(&v);
                return -1;
            }
        }
    return 0;
}

// The common course of the three cases.
int rotational_sweep_closed(int kind, prim_brep_context context, gco_data *entries, gco_block *table)
{
    const prswp *v = static_cast<const prswp *>(static_cast<const psol *>(context.entity)->prim);
    const cont_def *c = v->contour;
    int total = 0, refused = 0;
    for (int i = 0; i < c->num_sols; i++) {
        const cont_sol *sol = c->sols[i];
        if (sol && sol->num_doms == 1 && sol->doms[0] && sol->doms[0]->num_curves > 0) {
            total += closed_block_size(kind, sol->doms[0]->num_curves);
            continue;
        }
        // A region with a hole (or without curves) cannot be turned as one
        // loop: it is said and counted, never passed over in silence.
        progress_error("Error - contour solid %d of rotational sweep has %d loops - no solid made of it\n", i,
                       sol ? sol->num_doms : 0);
        refused++;
    }
    if (refused > 0)
        progress_error("Error - %d of %d contour solids of rotational sweep not converted\n", refused, c->num_sols);
    if (total == 0)
        return 0;
    if (alloc_brep_table(context, total, table) != 0) {
        progress_error("Error in rotational sweep - no memory for %d entries\n", total);
        return -1;
    }
    int B = 0;
    for (int i = 0; i < c->num_sols; i++) {
        const cont_sol *sol = c->sols[i];
        if (!sol || sol->num_doms != 1 || !sol->doms[0] || sol->doms[0]->num_curves <= 0)
            continue;
        const cont_dom *dom = sol->doms[0];
        const int a = dom->num_curves;
        std::vector<double> P(3 * static_cast<size_t>(a));
        for (int j = 0; j < a; j++) {
            const double zero = 0.0;
            if (eval_gco_curve(entries, dom->curve_ids[j], 1, &zero, 1, &P[3 * j]) != 0) {
                progress_error("Error in rotational sweep - contour curve %d cannot be evaluated\n", dom->curve_ids[j]);
                return -1;
            }
        }
        revolution_frame f;
        if (make_revolution_frame(v, &P[0], &f) != 0) {
            progress_error("Error in rotational sweep - the axis runs along the contour normal\n");
            return -1;
        }
        const closed_stations st = stations_of(kind, v, f);
        const closed_block b = {B, a, st.K, st.Nd, kind != 1};
        if (set_brep_solid_entry(table, B, kind == 1 ? 2 * a : st.K * a + 2) != 0)
            return -1;
        table->gco_data[B].he_id = context.he_id + i;
        if (build_closed_faces(table, entries, v, dom, b, st, f) != 0 ||
            build_closed_edges(table, entries, dom, b, st, f, P) != 0 || build_closed_vertices(table, b, st, P) != 0)
            return -1;
        B += b.size();
    }
    return 0;
}

}  // namespace

int rotational_sweep_closed_full(prim_brep_context context, gco_data *entries, gco_block *table)
{
    return rotational_sweep_closed(1, context, entries, table);
}

int rotational_sweep_closed_wide(prim_brep_context context, gco_data *entries, gco_block *table)
{
    return rotational_sweep_closed(2, context, entries, table);
}

int rotational_sweep_closed_narrow(prim_brep_context context, gco_data *entries, gco_block *table)
{
    return rotational_sweep_closed(3, context, entries, table);
}
