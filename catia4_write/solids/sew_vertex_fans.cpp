// Vertex fans separated and continuing edges joined; see sew_vertex_fans.h.
#include "catia4_write/solids/sew_vertex_fans.h"

#include "brep/check/face_curvelist_tol.h"
#include "brep/split/topology_edits.h"
#include "brep/check/edge_deletion.h"
#include "catia4_write/solids/sew_driver.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/curve_transformers.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/kernels/knots_degree_joins.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Works on vertices in two separate passes. disconnect_vertex_fans walks from edge to edge across
// the faces round a vertex and, when some edges are not reached, moves the reached ones to a new
// vertex at the same place. join_edges_at_vertices removes a vertex where exactly two edges of the
// same faces run on smoothly; the first edge keeps its id and curve entry and takes over the
// second's length. Since joining needs exactly two edges at a vertex, separating fans first can
// bring more vertices within its reach. Separating may grow the store, while joining works in
// existing entries.
template <class T>
T *rec(gco_data *entries, int id)
{
    return static_cast<T *>(entries[id].entity);
}

// Gives 0 for a negative id or an entry without header or record, so walk_fan can test a neighbour
// of -1 directly. Ids beyond the table are for the caller to avoid.
int type_of(gco_data *entries, int id)
{
    return id >= 0 && entries[id].header && entries[id].entity ? entries[id].header->entity_type : 0;
}

// The loop neighbour of position k in a domain of nd entries from `at`:
// backwards or forwards with wrap-around, stepping over one entry 0.
int loop_neighbour(const face *f, int at, int nd, int k, bool backwards)
{
    // Going back is done as nd - 1 steps forward, which keeps the remainder from turning negative:
    // with nd = 4 and k = 0 the backward neighbour is (0 + 3) % 4 = 3.
    const int step = backwards ? nd - 1 : 1;
    int j = (k + step) % nd;
    if (f->edgeptr[at + j] == 0)
        j = (j + step) % nd;
    return f->edgeptr[at + j];
}

// An entry deleted for good: record and header freed, he_id -999.
void delete_entry(gco_data *entries, int id)
{
    // The header is freed apart from the record, because join_pcurve_edges also calls
    // free_gco_entity on an entry that lives on and needs its header.
    free_gco_entity(entries, id);
    free_entity_header(&entries[id].header);
    entries[id].he_id = GCO_ID_DELETED;
}

}  // namespace

// Finds the edge that follows X round P within face F. Returns 0 with *next set, or -1 when P is
// no end of X, X is in none of the loops or an empty loop is met before the search ends.
int next_edge_at_vertex(gco_data *entries, int F, int X, int P, int twice, int pass, int *next)
{
    const edge *E = rec<edge>(entries, X);
    const face *f = rec<face>(entries, F);
    bool at_end = false;
    // A closed edge has P at both ends, so the pass chooses: pass 0 looks from its start, pass 1
    // from its end.
    if ((P == E->vertid[1] && P != E->vertid[0]) || (P == E->vertid[0] && P == E->vertid[1] && pass == 1))
        at_end = true;
    else if (P != E->vertid[0])
        return -1;
    bool found = false;
    for (int d = 0, at = 0; d < f->ndom; at += f->nedges[d], d++) {
        const int nd = f->nedges[d];
        if (nd == 0)
            return -1;
        if (found) {
            if (nd == 1 && f->edgeptr[at] == X)
                *next = X;
            continue;
        }
        if (nd == 1) {
            // An edge that makes up a loop alone is its own neighbour.
            if (f->edgeptr[at] == X) {
                *next = X;
                found = true;
            }
        } else {
            for (int k = 0; k < nd; k++) {
                if (f->edgeptr[at + k] != X)
                    continue;
                const int dir = f->direction[at + k];
                // The neighbour at P is the previous entry when the loop enters X at P, and the
                // next one when it leaves X there. With P at the edge's start, direction 1 looks
                // backwards and direction -1 forwards.
                const bool use_starts = (!at_end && dir > 0) || (at_end && dir < 0);
                *next = loop_neighbour(f, at, nd, k, use_starts);
                found = true;
                break;
            }
        }
        if (found && !twice)
            return 0;
    }
    return found ? 0 : -1;
}

namespace {

// The edges reached from P's first edge going round P from face to face,
// marking the entries of P's list they take.
int walk_fan(gco_data *entries, int P, const std::vector<int> &list, std::vector<char> *marked, std::vector<int> *fan)
{
    fan->assign(1, list[0]);
    (*marked)[0] = 1;
    // The fan is also the work queue: edges appended in the body are visited in turn. Each append
    // marks one more entry of the list, so the walk ends and the fan is never longer than the
    // list.
    for (size_t i = 0; i < fan->size(); i++) {
        const int X = (*fan)[i];
        if (type_of(entries, X) != EDGE)
            return 1007;
        const edge *E = rec<edge>(entries, X);
        // Both ends of a closed edge meet P, so its neighbours are looked up once from each end.
        const int passes = E->vertid[0] == E->vertid[1] ? 2 : 1;
        for (int s = 0; s < E->nface; s++) {
            const int twice = s == 1 && E->faceid[0] == E->faceid[1];
            for (int pass = 0; pass < passes; pass++) {
                int N = -1;
                if (type_of(entries, E->faceid[s]) != FACE ||
                    next_edge_at_vertex(entries, E->faceid[s], X, P, twice, pass, &N) != 0)
                    return 1007;
                const edge *EN = type_of(entries, N) == EDGE ? rec<edge>(entries, N) : nullptr;
                // A closed edge may stand in P's list twice, so up to two of its entries can be
                // taken. For an ordinary edge only the first entry counts, and once that is marked
                // the edge is not queued again.
                const int limit = N == X || (EN && EN->vertid[0] == EN->vertid[1]) ? 2 : 1;
                for (size_t k = 0, seen = 0; k < list.size() && int(seen) < limit; k++) {
                    if (list[k] != N)
                        continue;
                    seen++;
                    if (!(*marked)[k]) {
                        (*marked)[k] = 1;
                        fan->push_back(N);
                        break;
                    }
                }
            }
        }
    }
    return 0;
}

// A new vertex at P's place for the edges of the fan; P keeps the rest.
int split_off_fan(gco_block *store, int P, const std::vector<int> &list, const std::vector<char> &marked,
                  const std::vector<int> &fan, int *cursor, bool debug)
{
    int id = -1;
    if (take_sew_slot(store, cursor, &id) != 0)
        return 1003;
    // Fetched only after the slot is taken, since that step can move the table.
    gco_data *entries = store->gco_data;
    if (debug) {
        progress_info("Vertex disconnect from %d - new vertex %d \n", P, id);
        progress_info("Edges  -");
        for (int e : fan)
            progress_info(" %d", e);
        progress_info("\n");
    }
    vertex *copy = copy_vertex(reinterpret_cast<vertex **>(&entries[P].entity));
    entity_header *h = copy_entity_header(&entries[P].header);
    int32_t *fan_list = static_cast<int32_t *>(malloc(sizeof(int32_t) * fan.size()));
    // All three allocations are checked before any entry is changed, so running out of memory here
    // leaves P and its edges connected as they were.
    if (!copy || !h || !fan_list) {
        free_vertex(&copy);
        free_entity_header(&h);
        free(fan_list);
        return 1003;
    }
    std::copy(fan.begin(), fan.end(), fan_list);
    free(copy->edgelist);
    copy->edgelist = fan_list;
    copy->ncurves = int32_t(fan.size());
    entries[id].header = h;
    entries[id].entity = copy;
    entries[id].he_id = entries[P].he_id;
    // Both ends are looked at, so a closed edge moves to the new vertex as a whole.
    for (int e : fan)
        for (int32_t &v : rec<edge>(entries, e)->vertid)
            if (v == P)
                v = id;
    vertex *p = rec<vertex>(entries, P);
    int kept = 0;
    // The unmarked edges are packed to the front in their old order; the list is not reallocated,
    // only its count shrinks.
    for (size_t k = 0; k < list.size(); k++)
        if (!marked[k])
            p->edgelist[kept++] = list[k];
    p->ncurves = kept;
    return 0;
}

}  // namespace

int disconnect_vertex_fans(gco_block *store, const int *V, int nv, int *cursor, bool debug)
{
    for (int i = 0; i < nv; i++) {
        const int P = V[i];
        if (topology_entry_type(store->gco_data, store->num_ents, P) != VERTEX)
            continue;
        // Each split takes at least one edge from P, so the first edge count is enough rounds. Six
        // edges in three fans of two go 6, 4, 2: two new vertices are made and P keeps the last
        // pair.
        const int rounds = rec<vertex>(store->gco_data, P)->ncurves;
        for (int r = 0; r < rounds; r++) {
            const vertex *v = rec<vertex>(store->gco_data, P);
            if (v->ncurves == 0)
                break;
            // A copy, because split_off_fan rewrites P's own list while it still reads this one.
            const std::vector<int> list(v->edgelist, v->edgelist + v->ncurves);
            std::vector<char> marked(list.size(), 0);
            std::vector<int> fan;
            if (walk_fan(store->gco_data, P, list, &marked, &fan) != 0)
                return 1007;
            // Every entry was reached, so P holds a single fan and needs no further split.
            if (fan.size() >= list.size())
                break;
            const int status = split_off_fan(store, P, list, marked, fan, cursor, debug);
            if (status != 0)
                return status;
        }
    }
    return 0;
}

namespace {

// E0's parameter-space curves rebuilt from its 3D curve in every face.
void rebuild_edge_uv_curves(gco_data *entries, int num_ents, int E0, double t)
{
    const edge *E = rec<edge>(entries, E0);
    for (int s = 0; s < E->nface; s++) {
        if (topology_entry_type(entries, num_ents, E->faceid[s]) != FACE)
            continue;
        face *f = rec<face>(entries, E->faceid[s]);
        int dom = -1, pos = -1, at = -1;
        // Faces that store no u,v curve for this edge are passed over; none is created for them.
        if (!f->edgecurve || find_face_domain_edge(f, E0, &dom, &pos, &at) != 0 || !f->edgecurve[at])
            continue;
        pcurve *uv = nullptr;
        // The old u,v curve is freed only once its replacement exists, so a failed rebuild leaves
        // the face with the curve it had.
        if (create_edge_curve_by_type_tol(entries, f->surfid, E->curvid, f->direction[at], 0.1 * t, nullptr, &uv) ==
            0) {
            free_pcurve(&f->edgecurve[at]);
            f->edgecurve[at] = uv;
        }
    }
}

// The joint is gone once E0 carries the joined curve: E1, its curve C1 and
// the vertex P are deleted and E0's u,v curves rebuilt.
void finish_join(gco_block *store, int P, int E0, int E1, int C1, double t, bool debug)
{
    // Callers must have given E0 its final 3D curve and taken E1 out of the topology before this.
    // Their pointer to P's record is dead afterwards.
    gco_data *entries = store->gco_data;
    if (debug)
        progress_info("vertex %d merge edges successful\n", P);
    delete_entry(entries, E1);
    delete_entry(entries, P);
    delete_entry(entries, C1);
    rebuild_edge_uv_curves(entries, store->num_ents, E0, t);
}

// The pole at index i moved by the share s of D.
void move_pole(pcurve *pc, int i, const double D[3], double s)
{
    // Poles are stored four doubles apart; the fourth value is left as it is.
    for (int a = 0; a < 3; a++)
        pc->points[4 * i + a] += s * D[a];
}

}  // namespace

// Joins the two pcurves on trimmed copies and changes the store only at the end. A result of 0
// does not prove a join: a failed copy, trim, join or topology edit also gives 0, with E0 still on
// its old curve. Only -1 makes join_at_vertex log a failure.
int join_pcurve_edges(gco_block *store, int P, const int curves[2], const int ends[2], const double u[2], double t,
                      bool debug)
{
    gco_data *entries = store->gco_data;
    const vertex *v = rec<vertex>(entries, P);
    if (v->ncurves != 2 || type_of(entries, curves[0]) != PCURVE || type_of(entries, curves[1]) != PCURVE)
        return -1;
    const int E0 = v->edgelist[0], E1 = v->edgelist[1];
    pcurve *K[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; i++) {
        K[i] = copy_pcurve(reinterpret_cast<pcurve **>(&entries[curves[i]].entity));
        if (!K[i]) {
            free_pcurve(&K[0]);
            return 0;
        }
        double a = 0, b = 0;
        get_pcurve_extents(K[i], &a, &b);
        K[i]->trim = 1;
        // Keeps the side away from P. If P is at the end of a curve running from 0 to 8 and its
        // foot is at 7.9, the part 0 to 7.9 stays; if P is at the start with its foot at 0.1, the
        // part 0.1 to 8 stays.
        K[i]->trim_start = ends[i] == 1 ? a : u[i];
        K[i]->trim_end = ends[i] == 1 ? u[i] : b;
    }
    if (trim_pcurve(&K[0]) != 0 || trim_pcurve(&K[1]) != 0) {
        free_pcurve(&K[0]);
        free_pcurve(&K[1]);
        return 0;
    }
    // The trimmed curves start again at 0: their points at P are their ends.
    double e0[6], e1[6];
    if (get_pcurve_end_points(K[0], e0) != 0 || get_pcurve_end_points(K[1], e1) != 0) {
        free_pcurve(&K[0]);
        free_pcurve(&K[1]);
        return -1;
    }
    const double *p0 = ends[0] == 1 ? e0 + 3 : e0, *p1 = ends[1] == 1 ? e1 + 3 : e1;
    // The gap at P, from the second curve's end to the first's. Only the second curve is bent to
    // close it.
    const double D[3] = {p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
    pcurve *joined = nullptr;
    const int n1 = K[1]->npoints;
    // In both branches the joined curve runs the way the first curve did, so E0's sense along its
    // curve still holds. Here the first ends at P, so the second has to start there.
    if (ends[0] == 1) {
        if (ends[1] == 1)
            reverse_pcurve(&K[1]);
        move_pole(K[1], 0, D, 1.0);
        // The pole next to the end moves by the same amount, which keeps the leg between the two
        // and so the direction at the joint.
        if (n1 >= 4)
            move_pole(K[1], 1, D, 1.0);
        double s = 0.5;
        // The shift fades out along the curve. With 8 poles, 0 and 1 move by D, 2 by half, 3 by a
        // quarter, and 4 to 7 stay.
        for (int j = 2; j <= n1 - 5; j++, s *= 0.5)
            move_pole(K[1], j, D, s);
        join_pcurves(K[0], K[1], &joined);
    } else {
        // The mirror case: the first curve starts at P, so the second must end there and comes
        // first in the join.
        if (ends[1] == 0)
            reverse_pcurve(&K[1]);
        move_pole(K[1], n1 - 1, D, 1.0);
        if (n1 >= 4)
            move_pole(K[1], n1 - 2, D, 1.0);
        double s = 0.5;
        for (int j = n1 - 3; j >= 3; j--, s *= 0.5)
            move_pole(K[1], j, D, s);
        join_pcurves(K[1], K[0], &joined);
    }
    free_pcurve(&K[0]);
    free_pcurve(&K[1]);
    if (!joined) {
        if (debug)
            progress_info("vertex %d join curve failed\n", P);
        return 0;
    }
    // The first change to the store, made only once the joined curve is in hand.
    if (delete_edge_topology(entries, store->num_ents, E1, P) != 0) {
        if (debug)
            progress_info("vertex %d delete face edge failed\n", P);
        free_pcurve(&joined);
        return 0;
    }
    free_gco_entity(entries, curves[0]);
    // The new record goes into the same entry, so E0's curve id stays valid.
    entries[curves[0]].entity = joined;
    finish_join(store, P, E0, E1, curves[1], t, debug);
    return 0;
}

int join_string_edges(gco_block *store, int P, const int curves[2], const int ends[2], double t, bool debug)
{
    gco_data *entries = store->gco_data;
    const vertex *v = rec<vertex>(entries, P);
    if (v->ncurves != 2 || type_of(entries, curves[0]) != STRING || type_of(entries, curves[1]) != STRING)
        return -1;
    const int E0 = v->edgelist[0], E1 = v->edgelist[1];
    double l0[6], l1[6], dir[3];
    if (get_line_from_string(rec<string>(entries, curves[0]), l0, dir) != 0 ||
        get_line_from_string(rec<string>(entries, curves[1]), l1, dir) != 0)
        return -1;
    // A and B are the far ends of the two lines and Q is the first line's end at P.
    const double *A = ends[0] == 1 ? l0 : l0 + 3, *B = ends[1] == 1 ? l1 : l1 + 3, *Q = ends[0] == 1 ? l0 + 3 : l0;
    double w[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    if (util_normalise_vector(w) != 0)
        return -1;
    // Q's distance from the line A to B decides. For A = (0, 0, 0), B = (10, 0, 0) and Q = (4,
    // 0.003, 0), along is 4 and the offset 0.003, which passes for t = 0.01.
    const double along = (Q[0] - A[0]) * w[0] + (Q[1] - A[1]) * w[1] + (Q[2] - A[2]) * w[2];
    const double off[3] = {Q[0] - A[0] - along * w[0], Q[1] - A[1] - along * w[1], Q[2] - A[2] - along * w[2]};
    if (std::sqrt(off[0] * off[0] + off[1] * off[1] + off[2] * off[2]) > t)
        return -1;
    const double far_end[3] = {B[0], B[1], B[2]};
    if (delete_edge_topology(entries, store->num_ents, E1, P) != 0) {
        if (debug)
            progress_info("vertex %d delete face edge failed\n", P);
        return 0;
    }
    // Only the end at P is moved, out to the second line's far end, so the first line keeps its
    // sense.
    set_string_end_point(reinterpret_cast<string **>(&entries[curves[0]].entity), far_end, ends[0] == 1 ? 1 : 0);
    finish_join(store, P, E0, E1, curves[1], t, debug);
    return 0;
}

namespace {

// The faces of an edge, in ascending order for two.
std::vector<int> face_set(const edge *E)
{
    // Sorting lets two edges be compared by their faces whichever face each lists first.
    if (E->nface == 2)
        return {std::min(E->faceid[0], E->faceid[1]), std::max(E->faceid[0], E->faceid[1])};
    return {E->faceid[0]};
}

// The loop entry next to E0 at P in face F is a real edge (or E0 is not in F).
bool neighbour_at_vertex_is_real(gco_data *entries, int F, int E0, int P)
{
    const face *f = rec<face>(entries, F);
    int dom = -1, pos = -1, at = -1;
    // at counts over all loops of the face and pos within one, so at - pos below is where the loop
    // begins.
    if (find_face_domain_edge(f, E0, &dom, &pos, &at) != 0)
        return true;
    const edge *E = rec<edge>(entries, E0);
    const bool starts = (P == E->vertid[0] && f->direction[at] > 0) || (P == E->vertid[1] && f->direction[at] < 0);
    return loop_neighbour(f, at - pos, f->nedges[dom], pos, starts) != 0;
}

void join_at_vertex(gco_block *store, int P, double t, bool debug)
{
    gco_data *entries = store->gco_data;
    const int n = store->num_ents;
    const vertex *v = rec<vertex>(entries, P);
    const int Es[2] = {v->edgelist[0], v->edgelist[1]};
    // One closed edge can fill both places in the list, and it cannot be joined to itself.
    if (Es[0] == Es[1] || topology_entry_type(entries, n, Es[0]) != EDGE ||
        topology_entry_type(entries, n, Es[1]) != EDGE)
        return;
    const edge *E[2] = {rec<edge>(entries, Es[0]), rec<edge>(entries, Es[1])};
    if (E[0]->nface != E[1]->nface || face_set(E[0]) != face_set(E[1]))
        return;
    double d[2][6], u[2] = {0, 0};
    int curves[2], ends[2];
    for (int i = 0; i < 2; i++) {
        double foot[3], dist = 0;
        curves[i] = E[i]->curvid;
        if (project_point_to_gco_curve(entries, curves[i], v->org, foot, &u[i], &dist) != 0 ||
            eval_gco_curve_deriv(entries, curves[i], 1, &u[i], 0, d[i]) != 0)
            return;
        // Turned so that both tangents point away from P. On a smooth run they are then opposite,
        // their dot product is -1 and c below is 1.
        if (P == E[i]->vertid[1])
            for (int a = 3; a < 6; a++)
                d[i][a] = -d[i][a];
        ends[i] = P != E[i]->vertid[0] ? 1 : 0;
    }
    const bool flat0 = util_normalise_vector(d[0] + 3) != 0, flat1 = util_normalise_vector(d[1] + 3) != 0;
    const double c = -(d[0][3] * d[1][3] + d[0][4] * d[1][4] + d[0][5] * d[1][5]);
    // Near 1 the limit on c is an angle: 0.0025 is about 4 degrees for edges between two faces,
    // 0.0004 about 1.6 degrees otherwise.
    const double limit = E[0]->nface == 2 ? 0.0025 : 4e-4;
    // If either derivative has no length there is no angle to judge, and the pair goes on to the
    // later tests.
    if (!flat0 && !flat1 && std::fabs(c - 1) > limit)
        return;
    for (int F : face_set(E[0]))
        if (!neighbour_at_vertex_is_real(entries, F, Es[0], P))
            return;
    if (debug)
        progress_info("vertex %d edges %d %d curves match dot %f\n", P, Es[0], Es[1], c);
    const int k0 = type_of(entries, curves[0]), k1 = type_of(entries, curves[1]);
    // Pcurves of different degrees, and pairs of different or other kinds, fall through both
    // branches and keep their vertex.
    if (k0 == PCURVE && k1 == PCURVE &&
        rec<pcurve>(entries, curves[0])->degree == rec<pcurve>(entries, curves[1])->degree) {
        if (join_pcurve_edges(store, P, curves, ends, u, t, debug) != 0 && debug)
            progress_info("vertex %d edges %d %d pcurve join failure \n", P, Es[0], Es[1]);
    } else if (k0 == STRING && k1 == STRING) {
        if (join_string_edges(store, P, curves, ends, t, debug) != 0 && debug)
            progress_info("vertex %d edges %d %d string join failure \n", P, Es[0], Es[1]);
    }
}

}  // namespace

int join_edges_at_vertices(gco_block *store, const int *V, int nv, double t, bool debug)
{
    // The entry is tested afresh on each turn, since earlier joins delete vertices and edges. The
    // result is 0 even when some joins fail.
    for (int i = 0; i < nv; i++)
        if (topology_entry_type(store->gco_data, store->num_ents, V[i]) == VERTEX &&
            rec<vertex>(store->gco_data, V[i])->ncurves == 2)
            join_at_vertex(store, V[i], t, debug);
    return 0;
}
