// Spike edges of a face's loops fixed; see spike_edges.h.
#include "brep/prep/spike_edges.h"

#include "brep/check/edge_edge_width.h"
#include "brep/split/face_loops.h"
#include "brep/check/short_edges.h"
#include "brep/check/solid_check_attributes.h"
#include "brep/split/topology_edits.h"
#include "brep/prep/edge_retrim.h"
#include "brep/prep/sliver_faces.h"
#include "brep/prep/small_feature_topology.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/edge_param_ranges.h"

#include <algorithm>
#include <cmath>

// Closes a spike, an edge of a face's loop that lies within tol on the edge before or after it.
// fix_face_all_edge_edge_width picks a narrow entry, hands it to fix_edge_spike and measures the
// widths again, because a fix shifts the loop positions. fix_edge_spike samples the edge, chooses
// the neighbour N, and calls collapse_spike_edges when the far ends meet or fold_spike_partial
// when the spike stops part way along N. Those two edit loop entries, the edges' face ids and the
// vertices' edge lists together, and these must agree again when they finish.
int sample_loop_edge(gco_data *entries, int num_ents, int face_id, int position, double conic_rate, int conic_min,
                     std::vector<double> *points)
{
    const face *F = sf_face(entries, num_ents, face_id);
    if (!F || position < 0 || position >= face_entry_count(F))
        return -1;
    const int e = F->edgeptr[position];
    const edge *E = sf_edge(entries, num_ents, e);
    double range[2];
    if (!E || get_edge_param_range(entries, e, range) != 0)
        return -1;
    // The swap makes the samples run the way the loop does, which leaves span negative for a
    // reversed entry. fix_edge_spike relies on this order when it takes the first or last sample
    // for the spike's far end.
    if (F->direction[position] < 0)
        std::swap(range[0], range[1]);
    const double span = range[1] - range[0];
    const int curve = E->curvid;
    int k = 10;
    switch (curve >= 0 && curve < num_ents && entries[curve].header ? entries[curve].header->entity_type : 0) {
    case CONIC:
        // The count grows with the parameter span: a rate of 5 over a span of 1.57 gives int(7.85)
        // + 2 = 9 samples.
        k = std::max(conic_min, int(conic_rate * std::fabs(span)) + 2);
        break;
    case STRING:
        k = 5;
        break;
    case PCURVE:
        k = static_cast<const pcurve *>(entries[curve].entity)->npoints + 3;
        break;
    default:
        break;
    }
    // The spacing below divides by k - 1, so one sample would divide by zero.
    k = std::max(k, 2);
    std::vector<double> t(size_t(k), 0.0);
    // Samples keep 0.1 % of the span away from both ends: a range of 0 to 10 with k = 5 gives
    // 0.01, 2.505, 5, 7.495 and 9.99.
    for (int i = 0; i < k; i++)
        t[size_t(i)] = range[0] + 0.001 * span + i * (span - 0.002 * span) / (k - 1);
    points->assign(size_t(3 * k), 0.0);
    return eval_gco_curve(entries, curve, k, t.data(), 0, points->data()) == 0 ? 0 : -1;
}

namespace {

// How the spike's samples lie on a neighbour: all within tol at parameters
// inside the neighbour's range widened by 0.1 %, and how many strictly
// inside.
struct neighbour_hold {
    bool holds = false;
    int inside = 0;
};

// The first sample that misses ends the test with holds false but leaves inside as counted so far,
// so inside means something only when holds is true. On a range of 0 to 10, a foot at 10.005 is
// accepted without being counted, and one at 10.02 ends the test.
neighbour_hold test_neighbour(gco_data *entries, int num_ents, int N, const std::vector<double> &pts, double tol)
{
    neighbour_hold h;
    const edge *E = sf_edge(entries, num_ents, N);
    double range[2];
    if (!E || get_edge_param_range(entries, N, range) != 0)
        return h;
    const double lo = std::min(range[0], range[1]), hi = std::max(range[0], range[1]);
    const double m = 0.001 * (hi - lo);
    for (size_t i = 0; i + 2 < pts.size(); i += 3) {
        double foot[3], t = 0, dist = 0;
        if (project_point_to_gco_curve(entries, E->curvid, &pts[i], foot, &t, &dist) != 0 || !(dist < tol) ||
            t < lo - m || t > hi + m)
            return h;
        if (t >= lo && t <= hi)
            h.inside++;
    }
    h.holds = true;
    return h;
}

// Sums the chords between successive samples, so a curved edge measures a little short and a
// single point gives 0.
double polyline_length(const std::vector<double> &pts)
{
    double length = 0;
    for (size_t i = 3; i + 2 < pts.size(); i += 3) {
        double d = 0;
        util_distance_3d(&pts[i - 3], &pts[i], &d);
        length += d;
    }
    return length;
}

// Which of two neighbouring entries of the face's loop reaches vertex T:
// 0 the first, 1 the second, -1 neither.
int entry_at_vertex(gco_data *entries, int num_ents, const face *f, int first, int T)
{
    int s = -1, e = -1;
    if (sf_loop_ends(entries, num_ents, f, first, &s, &e) == 0 && (s == T || e == T))
        return 0;
    if (sf_loop_ends(entries, num_ents, f, first + 1, &s, &e) == 0 && (s == T || e == T))
        return 1;
    return -1;
}

// Replaces the ids of the face's entries first and first + 1 so that `id`
// sits on the side given (0 first, 1 second).
void put_id_on_side(face *f, int first, int id, int side)
{
    const int other = f->edgeptr[first] == id ? f->edgeptr[first + 1] : f->edgeptr[first];
    f->edgeptr[first + side] = id;
    f->edgeptr[first + 1 - side] = other;
}

}  // namespace

// The face's loop gives up e and one part of N's entry, which is split at P, and N then ends at Y
// instead of T. On G, the face beyond N, the part next to T stays in the loop but is carried by e
// from then on.
int fold_spike_partial(gco_data *entries, int num_ents, int face_id, int pos_e, int N, int side_of_N, int dom,
                       int pos_N, int side, int sample, const double *samples)
{
    face *F = sf_face(entries, num_ents, face_id);
    if (!F || pos_e < 0 || pos_e >= face_entry_count(F))
        return -1;
    const int e = F->edgeptr[pos_e];
    edge *Ee = sf_edge(entries, num_ents, e), *En = sf_edge(entries, num_ents, N);
    if (!Ee || !En || (En->faceid[0] != face_id && En->faceid[1] != face_id) ||
        (Ee->faceid[0] != face_id && Ee->faceid[1] != face_id))
        return -1;
    (void)side_of_N;
    (void)dom;
    // T is the vertex the spike shares with N, side is its index in N's vertid, and Y is the
    // spike's far end.
    const int T = En->vertid[side];
    const int Y = Ee->vertid[0] == T ? Ee->vertid[1] : Ee->vertid[0];
    const int G = sf_other_face(En, face_id);
    face *Gf = G >= 0 ? sf_face(entries, num_ents, G) : nullptr;
    if (G >= 0 && !Gf)
        return -1;
    const double *P = samples + 3 * sample;
    // The split parameters for both faces are found before the first edit, so a failure here
    // leaves loops, edges and vertices as this method found them.
    double u = 0, uG = 0;
    pcurve *uv = F->edgecurve ? F->edgecurve[pos_N] : nullptr;
    if (!uv || sample_edge_curve_on_face(entries, F->surfid, uv, P, &u) != 0)
        return -1;
    int g_dom = -1, g_index = -1, g_tside = 0;
    if (Gf) {
        if (find_face_domain_edge(Gf, N, &g_dom, nullptr, &g_index) != 0)
            return -1;
        pcurve *uvg = Gf->edgecurve ? Gf->edgecurve[g_index] : nullptr;
        if (!uvg || sample_edge_curve_on_face(entries, Gf->surfid, uvg, P, &uG) != 0)
            return -1;
        int s = -1;
        sf_loop_ends(entries, num_ents, Gf, g_index, &s, nullptr);
        // Once G's entry is split in two, the part at T is the first when the entry starts at T as
        // G's loop runs, else the second.
        g_tside = s == T ? 0 : 1;
    }
    int f_dom = -1, f_index = -1;
    if (find_face_domain_edge(F, N, &f_dom, nullptr, &f_index) != 0)
        return -1;
    const int f_tside = entry_at_vertex(entries, num_ents, F, f_index, T) == 0 ? 0 : 1;
    // A temporary id for one part of the split entry, above all ids in the face so that removal by
    // id cannot hit another entry: a highest id of 812 gives 50000, one of 60000 gives 60001.
    int placeholder = 50000;
    for (int i = 0, n = face_entry_count(F); i < n; i++)
        placeholder = std::max(placeholder, F->edgeptr[i] + 1);
    if (split_face_edge_curve(entries, num_ents, face_id, f_dom, f_index, u, placeholder) != 0)
        return -1;
    F = sf_face(entries, num_ents, face_id);
    put_id_on_side(F, f_index, placeholder, f_tside);
    // N's end moves from T to Y in the vertices' edge lists and in its own vertid; the retrim has
    // to follow, since it works from the new vertices.
    vertex *VT = sf_vertex(entries, num_ents, T);
    if (VT)
        remove_vertex_edge(VT, N);
    En->vertid[side] = Y;
    add_vertex_edge(entries, num_ents, Y, N);
    retrim_edge_curve_to_vertices(entries, num_ents, N);
    // The split added an entry behind f_index, so a later edge has moved up by one: with f_index
    // 2, a pos_e of 3 is now 4. This is read before the removals shift the entries again.
    const bool same_sense = F->direction[f_index] == F->direction[pos_e < f_index ? pos_e : pos_e + 1];
    if (remove_face_loop_edge(F, e) != 0 || remove_face_loop_edge(F, placeholder) != 0)
        return -1;
    // The edge e no longer bounds face_id. G takes that place in faceid when there is one; without
    // G, e stays only if it has another face.
    if (Ee->nface > 1) {
        if (G < 0) {
            sf_drop_edge_face(Ee, face_id);
            return 0;
        }
        if (Ee->faceid[0] == face_id)
            Ee->faceid[0] = G;
        else
            Ee->faceid[1] = G;
    } else {
        if (G < 0) {
            sf_unlink_edge(entries, num_ents, e, true);
            clear_gco_entity(entries, e);
            return 0;
        }
        Ee->faceid[0] = G;
    }
    if (split_face_edge_curve(entries, num_ents, G, g_dom, g_index, uG, e) != 0)
        return 0;
    Gf = sf_face(entries, num_ents, G);
    put_id_on_side(Gf, g_index, e, g_tside);
    // Say F runs N from X to T and e from T to Y, both in their positive sense. G runs N the other
    // way, T to X, with negative sense, but has to run e from T to Y, which is positive, so the
    // sign flips. With opposite senses in F, e fits G with N's sign.
    if (same_sense)
        Gf->direction[g_index + g_tside] = -Gf->direction[g_index + g_tside];
    return 0;
}

// Used when the spike reaches as far as N does, so that one edge can stand for both. N goes and e
// stays in its place, unless nothing else meets at T, in which case both go.
int collapse_spike_edges(gco_data *entries, int num_ents, int face_id, int pos_e, int N, int pos_N, int side)
{
    face *F = sf_face(entries, num_ents, face_id);
    if (!F || pos_e < 0 || pos_e >= face_entry_count(F))
        return -1;
    (void)pos_N;
    const int e = F->edgeptr[pos_e];
    edge *Ee = sf_edge(entries, num_ents, e), *En = sf_edge(entries, num_ents, N);
    if (!Ee || !En || (En->faceid[0] != face_id && En->faceid[1] != face_id) ||
        (Ee->faceid[0] != face_id && Ee->faceid[1] != face_id))
        return -1;
    const int T = En->vertid[side], X = En->vertid[1 - side];
    const int Y = Ee->vertid[0] == T ? Ee->vertid[1] : Ee->vertid[0];
    const int G = sf_other_face(En, face_id), H = sf_other_face(Ee, face_id);
    face *Gf = G >= 0 ? sf_face(entries, num_ents, G) : nullptr;
    int g_index = -1;
    if (G >= 0 && (!Gf || find_face_domain_edge(Gf, N, nullptr, nullptr, &g_index) != 0))
        return -1;
    int n_index = -1;
    find_face_domain_edge(F, N, nullptr, nullptr, &n_index);
    // Compared before the loop entries are removed, because both indexes are positions in the loop
    // as it is now.
    const bool same_sense = n_index >= 0 && F->direction[n_index] == F->direction[pos_e];
    vertex *VT = sf_vertex(entries, num_ents, T), *VX = sf_vertex(entries, num_ents, X);
    vertex *VY = sf_vertex(entries, num_ents, Y);
    if (!VT || !VX || !VY)
        return -1;
    remove_vertex_edge(VT, N);
    bool tip_goes = false;
    // N is already off the list, so a single remaining e means no other edge needs the tip.
    if (VT->ncurves == 1 && VT->edgelist[0] == e) {
        remove_vertex_edge(VT, e);
        clear_gco_entity(entries, T);
        tip_goes = true;
    }
    remove_vertex_edge(VX, N);
    // This edge is about to be cleared and must leave Y's list before the merge below copies that
    // list to X.
    if (tip_goes)
        remove_vertex_edge(VY, e);
    if (X != Y) {
        // The far ends are one point: the spike's end joins N's.
        for (int i = 0; i < VY->ncurves; i++) {
            const int id = VY->edgelist[i];
            edge *ed = sf_edge(entries, num_ents, id);
            // Both ends are tested, so an edge that starts and ends at Y has both moved to X.
            if (ed)
                for (int32_t &v : ed->vertid)
                    if (v == Y)
                        v = X;
            add_vertex_edge(entries, num_ents, X, id);
        }
        clear_gco_entity(entries, Y);
    }
    if (remove_face_loop_edge(F, e) != 0 || remove_face_loop_edge(F, N) != 0)
        return -1;
    if (tip_goes) {
        // When one face lies beyond both edges, its loop passes round the tip as well and would go
        // on naming the cleared edges if the entries stayed.
        if (G >= 0 && G == H && (remove_face_loop_edge(Gf, e) != 0 || remove_face_loop_edge(Gf, N) != 0))
            return -1;
        clear_gco_entity(entries, N);
        clear_gco_entity(entries, e);
        return 0;
    }
    // With no face beyond N to take e over, e loses this face and goes if it had no other.
    // Vertices left without edges are not cleared on this path.
    if (G < 0) {
        if (Ee->nface > 1) {
            sf_drop_edge_face(Ee, face_id);
        } else {
            sf_unlink_edge(entries, num_ents, e, false);
            clear_gco_entity(entries, e);
        }
        clear_gco_entity(entries, N);
        return 0;
    }
    // G's entry keeps its position and its curve on the face; only the edge id changes, and the
    // sense when N and e ran alike in F, as in fold_spike_partial.
    Gf->edgeptr[g_index] = e;
    if (same_sense)
        Gf->direction[g_index] = -Gf->direction[g_index];
    if (Ee->faceid[0] == face_id)
        Ee->faceid[0] = G;
    else
        Ee->faceid[1] = G;
    clear_gco_entity(entries, N);
    return 0;
}

// Gives 0 after a fix, but also when no neighbour is chosen and nothing has been edited.
int fix_edge_spike(gco_data *entries, int num_ents, int face_id, int p, double tol)
{
    const face *F = sf_face(entries, num_ents, face_id);
    if (!F || p < 0 || p >= face_entry_count(F) || F->edgeptr[p] <= 0)
        return -1;
    const int e = F->edgeptr[p];
    int start = -1, end = -1, A = -1, B = -1;
    if (sf_loop_ends(entries, num_ents, F, p, &start, &end) != 0 ||
        find_adjacent_face_edge(entries, num_ents, face_id, e, start, &A) != 0 ||
        find_adjacent_face_edge(entries, num_ents, face_id, e, end, &B) != 0 || A <= 0 || B <= 0)
        return -1;
    std::vector<double> pts;
    if (sample_loop_edge(entries, num_ents, face_id, p, 5.0, 2, &pts) != 0)
        return -1;
    if (polyline_length(pts) < tol)
        return delete_short_edge(entries, num_ents, e, tol);
    const neighbour_hold a = test_neighbour(entries, num_ents, A, pts, tol);
    neighbour_hold b;
    // B is projected only when A alone does not settle the choice.
    if (!a.holds || a.inside == 0)
        b = test_neighbour(entries, num_ents, B, pts, tol);
    // A wins when it holds the spike with samples strictly inside its range. If A holds with none
    // inside, B is taken when it has some inside, A when B does not hold at all, and neither when
    // B holds with none inside either. If A does not hold, B needs only to hold.
    int N = -1;
    if (a.holds && a.inside > 0)
        N = A;
    else if (a.holds)
        N = b.holds && b.inside > 0 ? B : !b.holds ? A : -1;
    else if (b.holds)
        N = B;
    if (N < 0)
        return 0;
    const bool on_a = N == A;
    int dom = -1, pos_N = -1;
    if (find_face_domain_edge(F, N, &dom, nullptr, &pos_N) != 0)
        return -1;
    // A meets the spike at its loop start and B at its loop end, so T depends on the choice. X is
    // the end of N away from T: A's loop start or B's loop end.
    const int T = on_a ? start : end, Y = on_a ? end : start;
    int n_start = -1, n_end = -1;
    sf_loop_ends(entries, num_ents, F, pos_N, &n_start, &n_end);
    const int X = on_a ? n_start : n_end;
    const edge *En = sf_edge(entries, num_ents, N);
    // An index into N's stored vertid, which need not follow the loop order used for X.
    const int side = En->vertid[0] == T ? 0 : 1;
    const double yx = sf_vertex_distance(entries, num_ents, Y, X);
    bool coincide = yx < tol;
    // Ends up to 2 * tol apart still count as one when the gap measured along N is small. With tol
    // 0.01 and a straight N, a Y lying 0.009 off the line and 0.008 along it from X is about 0.012
    // away, yet its foot is within tol, so the ends coincide.
    if (!coincide && yx < 2 * tol) {
        const vertex *VY = sf_vertex(entries, num_ents, Y), *VX = sf_vertex(entries, num_ents, X);
        double foot[3], t = 0, dist = 0, gap = 0;
        if (project_point_to_gco_curve(entries, En->curvid, VY->org, foot, &t, &dist) == 0) {
            util_distance_3d(foot, VX->org, &gap);
            coincide = gap < tol;
        }
    }
    if (coincide)
        return collapse_spike_edges(entries, num_ents, face_id, p, N, pos_N, side);
    const int count = int(pts.size() / 3);
    // The sample nearest Y marks where the fold ends: the last one when T is the spike's start,
    // the first when T is its end.
    return fold_spike_partial(entries, num_ents, face_id, p, N, on_a ? -1 : 1, dom, pos_N, side, on_a ? count - 1 : 0,
                              pts.data());
}

int fix_face_all_edge_edge_width(gco_data *entries, int num_ents, int face_id, int n, double *widths, double tol)
{
    // The room in the caller's array. The loop's entry count may differ after a fix, so the copy
    // back is capped at this.
    const int capacity = n;
    if (n <= 0) {
        delete_attributes_by_code(entries, face_id, CHECK_FACE_EDGE_EDGE_WIDTH);
        return 0;
    }
    std::vector<double> w(widths, widths + n);
    bool narrow = false;
    for (int round = 0;; round++) {
        const face *F = sf_face(entries, num_ents, face_id);
        if (!F || round >= face_entry_count(F))
            break;
        bool fixed = false;
        for (int i = 0; i < n && i < int(w.size()); i++) {
            if (!(w[size_t(i)] >= 0 && w[size_t(i)] < 1.001 * tol))
                continue;
            const int id = F->edgeptr[i];
            progress_info("#AMSG00 Face %d edge %d has edge-edge width value %f\n", face_id, id, w[size_t(i)]);
            if (fix_edge_spike(entries, num_ents, face_id, i, tol) == 0) {
                progress_info("#AMSG00 Solid %d Face %d Edge %d Edge Spike FIXED\n", F->solid, face_id, id);
                fixed = true;
                F = sf_face(entries, num_ents, face_id);
                n = F ? face_entry_count(F) : 0;
                // Positions and widths no longer match the loop, so a round stops at its first
                // fix; after a failed one it tries the next narrow entry.
                break;
            }
        }
        if (!F)
            return 0;
        if (n == 1)
            break;
        narrow = false;
        // The value 2 * tol stands for not narrow, and it stays for an entry with no edge or whose
        // width cannot be computed.
        w.assign(size_t(n), 2 * tol);
        for (int i = 0; i < n; i++) {
            double width = 0;
            if (F->edgeptr[i] > 0 && calc_face_edge_edge_width(entries, num_ents, face_id, i, tol, &width) == 0 &&
                width < tol) {
                w[size_t(i)] = width;
                narrow = true;
            }
        }
        if (!fixed || !narrow)
            break;
    }
    std::copy(w.begin(), w.begin() + std::min<long>(long(w.size()), capacity), widths);
    // The old widths are dropped in any case and new ones stored only while a narrow entry
    // remains; without the attribute, fix_spike_edges passes over the face.
    delete_attributes_by_code(entries, face_id, CHECK_FACE_EDGE_EDGE_WIDTH);
    if (narrow && sf_face(entries, num_ents, face_id)) {
        progress_info("FACE_EDGE_EDGE_WIDTH added to face %d\n", face_id);
        const face *F = sf_face(entries, num_ents, face_id);
        for (int i = 0; i < n; i++)
            if (w[size_t(i)] < tol)
                progress_info("  width %f located on edge %d edge id %d\n", w[size_t(i)], i, F->edgeptr[i]);
        add_double_arr_attribute(entries, face_id, CHECK_FACE_EDGE_EDGE_WIDTH, "FACE_EDGE_EDGE_WIDTH", n, w.data());
    }
    return 0;
}
