// Seam split face building.
#include "brep/check/seam_split_faces.h"

#include <cmath>

#include "brep/check/short_edges.h"
#include "brep/split/topology_edits.h"
#include "brep/check/edge_deletion.h"
#include "brep/split/face_edge_iso_split.h"
#include "brep/split/seam_boundary_edges.h"
#include "brep/split/seam_quarter_faces.h"
#include "brep/split/split_internal_domains.h"
#include "brep/split/split_journal.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_length.h"
#include "geometry/entity_ops/surface_eval.h"

namespace {

// Id 0 and negative ids give -1, since in a face's edge list 0 marks a degenerate side and a
// negative number a vertex entry. An id for which 0 is valid, such as a surface's, cannot be
// tested with this.
int entry_kind(const gco_data *entries, int num_ents, int id)
{
    if (!entries || id <= 0 || id >= num_ents || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

// curvends holds two links per use, its start at 2k and its end at 2k + 1. A positive link is the
// number of a split line the end lies on; zero or less is the negated index of the use it joins
// directly, so 0 means use 0.
bool linked_to_line(const seam_split_work *w, int k)
{
    return w->curvends[size_t(2 * k)] > 0 || w->curvends[size_t(2 * k + 1)] > 0;
}

// Sense -1 asks for the vertex where the loop enters the use, 1 for the one where it leaves. The
// result stays -1 when the use gives none.
int vertex_at(const seam_split_work *w, int k, int sense)
{
    int v = -1;
    edge_use_end_vertex(w->store, w->input, k, sense, &v);
    return v;
}

// The pole vertex of a collapsed side: a use without an edge lies at the
// point of its loop's vertex entry, when the loop has one (the vertex loop
// at a cone's apex or a sphere's pole that the degenerate side joined);
// -1 otherwise.
int collapsed_side_vertex(const seam_split_work *w, int k)
{
    const face *f = w->input;
    if (f->edgeptr[k] != 0)
        return -1;
    // first is the index of domain d's first use and is advanced before d, so it adds the count of
    // the domain just passed. With counts 4 and 1, use 4 skips the first domain and is looked up
    // from index 4.
    for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
        if (k >= first + f->nedges[d])
            continue;
        for (int j = first; j < first + f->nedges[d]; j++)
            if (f->edgeptr[j] < 0)
                return -f->edgeptr[j];
        return -1;
    }
    return -1;
}

// The vertex at the end of loop use q: its edge's, else its loop's pole
// vertex, else that of the use before it when it joins directly, else that
// of the nearest use with an edge before it in the face record, else a new
// one.
int loop_end_vertex(seam_split_work *w, const std::vector<int> &loop, size_t q)
{
    const size_t m = loop.size();
    const int k = loop[q];
    int v = vertex_at(w, k, 1);
    if (v <= 0)
        v = collapsed_side_vertex(w, k);
    if (v > 0)
        return v;
    const int p = loop[(q + m - 1) % m];
    // A previous use that joins directly ends where this one starts, and for a side collapsed to a
    // point that is also its end. One more use back is tried in case the previous one has no edge
    // either.
    if (w->curvends[size_t(2 * p + 1)] <= 0) {
        v = vertex_at(w, p, 1);
        if (v <= 0)
            v = vertex_at(w, loop[(q + m - 2) % m], 1);
    } else {
        const int n0 = w->input->nedges[0];
        // The search goes backwards through the first domain and wraps round: with 4 uses and k =
        // 1 it looks at 0, then 3, then 2.
        for (int j = k - 1; j >= 0 && v <= 0; j--)
            v = vertex_at(w, j, 1);
        for (int j = n0 - 1; j > k && v <= 0; j--)
            v = vertex_at(w, j, 1);
    }
    // Making a vertex is the last resort, since a second one at an existing point would leave the
    // loop's edges unconnected there.
    if (v <= 0 && create_curve_start_vertex(w, w->input->solid, w->input->edgecurve[k], &v) != 0)
        return -1;
    return v;
}

// The vertex at the start of loop use q, found the same way forwards.
int loop_start_vertex(seam_split_work *w, const std::vector<int> &loop, size_t q)
{
    const size_t m = loop.size();
    const int k = loop[q];
    int v = vertex_at(w, k, -1);
    if (v <= 0)
        v = collapsed_side_vertex(w, k);
    if (v > 0)
        return v;
    if (w->curvends[size_t(2 * k + 1)] <= 0) {
        v = vertex_at(w, loop[(q + 1) % m], -1);
        if (v <= 0)
            v = vertex_at(w, loop[(q + 2) % m], -1);
    } else {
        const int n0 = w->input->nedges[0];
        // Forwards with wrap-round, and starting at k itself: with 4 uses and k = 2 the order is
        // 2, 3, 0, 1.
        for (int j = k; j < n0 && v <= 0; j++)
            v = vertex_at(w, j, -1);
        for (int j = 0; j < k && v <= 0; j++)
            v = vertex_at(w, j, -1);
    }
    if (v <= 0 && create_curve_start_vertex(w, w->input->solid, w->input->edgecurve[k], &v) != 0)
        return -1;
    return v;
}

// For the failure path before the commit, while the new records still belong to the work data. The
// reference sets each slot through free_face, not a copy of the pointer.
void free_built_records(seam_split_work *w)
{
    for (face *&r : w->records)
        if (r)
            free_face(&r);
}

double units_tolerance(double base, double fallback)
{
    // A factor outside the open range 0 to 100000 is not used, and the fallback is returned
    // undivided. A base of 0.001 with factor 1000 gives 0.000001.
    const double f = translator_options.units_factor;
    return f > 0.0 && f < 100000.0 ? base / f : fallback;
}

}  // namespace

int create_curve_start_vertex(seam_split_work *w, int solid, const pcurve *pc, int *vertex_id)
{
    if (!pc || !pc->points)
        return -1;
    // Poles are stored relative to the pcurve's origin, so it is added back to get the surface
    // parameters.
    const double uv[2] = {pc->points[0] + pc->origin[0], pc->points[1] + pc->origin[1]};
    double P[3];
    if (eval_gco_surface(w->store->gco_data, w->surface_id, 1, uv, P) != 0)
        return -1;
    vertex *v = create_vertex(2300, P, solid, 0, nullptr);
    const int id = v ? allocate_split_entry(w) : -1;
    // The store owns the vertex only after it has been placed, so a failure up to then frees it
    // here.
    if (id < 0 ||
        place_split_entity(w, id, VERTEX, w->layer_surface, w->store->gco_data[w->surface_id].he_id, v) != 0) {
        free_vertex(&v);
        return -1;
    }
    *vertex_id = id;
    return 0;
}

// Finds existing vertices where loop ends hit a crossing of two split lines, so that the faces
// meeting there can share them. Odd line numbers are lines of constant u and even ones of constant
// v; split_box alternates the three u and three v values.
void find_corner_vertices(seam_split_work *w)
{
    const double *b = w->split_box;
    for (int k = 0; k < w->n; k++)
        for (int end = 0; end < 2; end++) {
            const int link = w->curvends[size_t(2 * k + end)];
            if (link <= 0)
                continue;
            const double t = w->curveuv[size_t(2 * k + end)];
            const bool u_line = link % 2 == 1;
            int other = 0;
            for (int i = 0; i < 3 && !other; i++)
                if (std::fabs(t - b[(u_line ? 1 : 0) + 2 * i]) <= 1e-6)
                    other = (u_line ? 2 : 1) + 2 * i;
            if (!other)
                continue;
            const int u = u_line ? link : other, v = u_line ? other : link;
            const int corner = u == 3 && v == 4 ? 3 : v == 4 ? 2 : u == 3 ? 1 : 0;
            // The first vertex found for a corner is kept, and later hits do not replace it.
            if (w->corners[corner] >= 0)
                continue;
            const int vertex = vertex_at(w, k, end == 0 ? -1 : 1);
            if (vertex > 0)
                w->corners[corner] = vertex;
        }
}

int trace_seam_split_face_loop(seam_split_work *w, int start, std::vector<int> *loop, int *boundary_uses)
{
    loop->assign(1, start);
    // The counts tell the caller which uses already belong to a face, so that a new trace does not
    // begin on one of them.
    w->used[size_t(start)]++;
    *boundary_uses = 0;
    const int piece = w->split_side[size_t(start)];
    if (split_trace == 1)
        progress_info("face %d start curve %d\n", piece, start);
    int c = start;
    // A loop cannot be longer than the number of uses, so the bound stops the walk when links run
    // in a circle that misses the start.
    for (int step = 0; step < w->n; step++) {
        int next = -1;
        const int link = w->curvends[size_t(2 * c + 1)];
        if (link > 0) {
            const double t = w->curveuv[size_t(2 * c + 1)];
            int count = 0;
            if (split_trace == 1)
                progress_info("find edge curve to boundary %d at param %f face %d\n", link, t, piece);
            // At a split line the walk goes on along the line to the next use of the same piece.
            // count tells how many new boundary edges are needed on the way.
            if (find_next_seam_split_edge(w, link, t, w->split_side[size_t(c)], &next, &count) != 0) {
                progress_error("Error in split face assembly - unlinked gap in boundary\n");
                return -1;
            }
            if (split_trace == 1)
                progress_info("next edge %d at %f, %d new edges\n", next, w->curveuv[size_t(2 * next)], count);
            // No edge is needed between the two, so both links are rewritten as direct ones, and
            // the assembly then adds nothing here. For use 2 followed by use 5, curvends[5]
            // becomes -5 and curvends[10] becomes -2.
            if (count == 0) {
                w->curvends[size_t(2 * c + 1)] = -next;
                w->curvends[size_t(2 * next)] = -c;
                if (split_trace == 1)
                    progress_info("next curve %d is continuous with prev %d\n", next, c);
            }
            *boundary_uses += count;
        } else {
            next = -link;
        }
        if (next == start) {
            if (split_trace == 1)
                progress_info("close loop\n");
            return 0;
        }
        // Reached by a link that names no use of the face; it ends in the same error as a loop
        // that never closes.
        if (next < 0 || next >= w->n)
            break;
        loop->push_back(next);
        w->used[size_t(next)]++;
        c = next;
    }
    progress_error("Error in split face assembly - face not closed\n");
    return -1;
}

int assemble_seam_split_domain(seam_split_work *w, int start)
{
    std::vector<int> loop;
    int boundary_uses = 0;
    if (trace_seam_split_face_loop(w, start, &loop, &boundary_uses) != 0)
        return -1;
    const int piece = w->split_side[size_t(start)];
    // The first face built keeps the original face's id, so what refers to that face still finds
    // one of the pieces. Later pieces get new entries.
    const int fid = w->face_ids.empty() ? w->face_id : new_seam_face_entry(w, true);
    int surf = -1;
    double shift[2] = {0.0, 0.0};
    if (fid < 0 || create_seam_split_surface(w, piece, &surf, shift) != 0)
        return -1;
    seam_face_uses uses;
    bool ok = true;
    for (size_t q = 0; q < loop.size() && ok; q++) {
        const int k = loop[q];
        pcurve *src = w->input->edgecurve[k];
        pcurve *cp = src ? copy_pcurve(&src) : nullptr;
        // Edge, sense and curve are pushed together, so the three lists stay parallel. A use
        // without a pcurve gets a null in its place.
        uses.edges.push_back(w->input->edgeptr[k]);
        uses.senses.push_back(w->input->direction[k]);
        uses.curves.push_back(cp);
        if (src && !cp) {
            progress_error("Error - Out of Memory in Assemble Split Domain\n");
            ok = false;
            break;
        }
        const int e = w->input->edgeptr[k];
        // Degenerate and vertex uses fail the kind test and have no face link to change.
        if (fid != w->face_id && entry_kind(w->store->gco_data, w->store->num_ents, e) == EDGE) {
            edge *E = static_cast<edge *>(w->store->gco_data[e].entity);
            // One slot is changed per use. A seam edge names the face in both slots, and the other
            // has to stay for its second use, which may fall to another piece.
            for (int slot = 0; slot < 2; slot++)
                if (E->faceid[slot] == w->face_id) {
                    E->faceid[slot] = fid;
                    break;
                }
        }
        // The end lies on a split line, so the stretch from here to the next use's start is filled
        // with new boundary edges. Directly linked ends, including those the trace rewrote, need
        // none. The modulo lets the last use connect to the first, or a lone use to itself.
        if (w->curvends[size_t(2 * k + 1)] > 0) {
            const size_t qn = (q + 1) % loop.size();
            const int j = loop[qn];
            const double params[2] = {w->curveuv[size_t(2 * k + 1)], w->curveuv[size_t(2 * j)]};
            const int lines[2] = {w->curvends[size_t(2 * k + 1)], w->curvends[size_t(2 * j)]};
            // Both vertices are settled before any edge is made, as a new edge needs its two ends.
            const int A = loop_end_vertex(w, loop, q), B = loop_start_vertex(w, loop, qn);
            const int vertices[2] = {A, B};
            ok = A > 0 && B > 0 && add_seam_boundary_edges(w, params, lines, vertices, piece, &uses, fid) == 0;
        }
    }
    face *rec = ok ? make_seam_face_record(w, surf, &uses) : nullptr;
    if (!rec) {
        free_seam_face_uses(&uses);
        return -1;
    }
    add_seam_new_face(w, fid, piece, rec, shift);
    return 0;
}

void remove_single_use_small_edges(seam_split_work *w)
{
    const double tol = translator_options.units_factor > 0.0 ? 0.01 / translator_options.units_factor : 0.1;
    for (const seam_boundary_row &r : w->rows) {
        gco_data *E = w->store->gco_data;
        const int n = w->store->num_ents;
        if (r.sense == 0 || entry_kind(E, n, r.edge_id) != EDGE)
            continue;
        const edge *e = static_cast<const edge *>(E[r.edge_id].entity);
        double length = 0.0;
        // The edge has to start and end at one vertex and be shorter than the tolerance. An edge
        // whose length cannot be found is kept.
        if (e->vertid[0] != e->vertid[1] || get_curve_length(E, e->curvid, &length) != 0 || length >= tol)
            continue;
        if (split_trace == 1)
            progress_info("Remove small edge %d due to single use and duplicate vertex\n", r.edge_id);
        delete_short_edge(E, n, r.edge_id, tol);
    }
}

int close_split_face_vertex_gaps(gco_block *store, int face_id, double tol)
{
    gco_data *E = store->gco_data;
    if (entry_kind(E, store->num_ents, face_id) != FACE)
        return -1;
    auto use_vertex = [&](const face *f, int k, int sense) {
        const int e = f->edgeptr[k];
        if (entry_kind(E, store->num_ents, e) != EDGE)
            return -1;
        const edge *ed = static_cast<const edge *>(E[e].entity);
        // A reversed use runs from the edge's second vertex to its first: with direction -1,
        // asking for the start (sense -1) gives a product of 1 and so vertid[1].
        return sense * f->direction[k] < 1 ? ed->vertid[0] : ed->vertid[1];
    };
    for (int d = 0;; d++) {
        // Entries and face record are fetched again for every domain, because closing a gap edits
        // the topology and can change both the loops and their counts.
        E = store->gco_data;
        const face *f = static_cast<const face *>(E[face_id].entity);
        if (!f || d >= f->ndom)
            break;
        int first = 0;
        for (int i = 0; i < d; i++)
            first += f->nedges[i];
        const int m = f->nedges[d];
        if (m < 1)
            continue;
        int last = first + m - 1;
        // A degenerate last side has no edge to ask, so the use before it supplies the end vertex.
        if (f->edgeptr[last] == 0 && m > 1)
            last--;
        // A is the vertex where the previous use ended. Starting it from the last use lets the
        // first pass check the loop's closing point too.
        int A = f->edgeptr[last] > 0 ? use_vertex(f, last, 1) : -1;
        for (int q = 0; q < m; q++) {
            f = static_cast<const face *>(store->gco_data[face_id].entity);
            // A deleted edge can shorten the loop under way, so the old count m is not relied on
            // by itself.
            if (!f || d >= f->ndom || q >= f->nedges[d])
                break;
            const int k = first + q;
            // A stays as it is across a degenerate side, so the uses on either side of it are
            // compared with each other.
            if (f->edgeptr[k] == 0)
                continue;
            const int S = use_vertex(f, k, -1), En = use_vertex(f, k, 1);
            if (S < 0 || En < 0)
                return -1;
            if (A > 0 && S != A) {
                E = store->gco_data;
                const vertex *vs = static_cast<const vertex *>(E[S].entity),
                             *va = static_cast<const vertex *>(E[A].entity);
                const double dx = vs->org[0] - va->org[0], dy = vs->org[1] - va->org[1], dz = vs->org[2] - va->org[2];
                if (std::sqrt(dx * dx + dy * dy + dz * dz) < tol) {
                    // A short edge running straight between the two vertices is deleted first;
                    // merging alone would leave it with both ends at one vertex. The loop stops
                    // right after, because the deletion may have changed the list being walked.
                    for (int i = 0; i < vs->ncurves; i++) {
                        const int e = vs->edgelist[i];
                        if (entry_kind(E, store->num_ents, e) != EDGE)
                            continue;
                        const edge *ed = static_cast<const edge *>(E[e].entity);
                        const int o = ed->vertid[0] == S ? ed->vertid[1] : ed->vertid[0];
                        if (o == A && is_short_edge(E, store->num_ents, e, tol) == 1) {
                            if (delete_edge_topology(E, store->num_ents, e, A) != 0)
                                return -1;
                            break;
                        }
                    }
                    E = store->gco_data;
                    // The deletion may already have removed A, so the merge goes ahead only if A
                    // is still a vertex.
                    if (entry_kind(E, store->num_ents, A) == VERTEX && A != S &&
                        merge_vertices(E, store->num_ents, S, A, tol) != 0)
                        return -1;
                }
            }
            A = En;
        }
    }
    return 0;
}

int build_seam_split_faces(seam_split_work *w, int *extra_count, int *extra_ids, int room)
{
    *extra_count = 0;
    w->used.assign(size_t(w->n), 0);
    // The corners have to be known before any face is built, since the pieces use them where split
    // lines cross.
    if (w->closed == 3)
        find_corner_vertices(w);
    int start = -1;
    for (int k = 0; k < w->n && start < 0; k++)
        if (linked_to_line(w, k))
            start = k;
    bool ok = true;
    // No use touches a split line, so there is no loop to trace from, and the first piece is built
    // from the split lines instead.
    if (start < 0 && w->closed == 3)
        ok = build_first_quarter_face(w) == 0;
    // Each round builds one face and then looks for a start not yet used. The limit on faces keeps
    // the loop finite even if the links are inconsistent.
    while (ok && start >= 0 && int(w->face_ids.size()) < 2 * w->n) {
        ok = assemble_seam_split_domain(w, start) == 0;
        start = -1;
        for (int k = 0; k < w->n && start < 0; k++)
            if (!w->used[size_t(k)] && linked_to_line(w, k))
                start = k;
    }
    if (ok && w->closed == 3)
        ok = build_free_edge_faces(w) == 0;
    if (ok && w->face_ids.empty())
        return 0;  // a face closed one way with an empty outer loop: nothing to split
    int lost = 0;
    // Uses still at zero belong to loops that touch no split line, such as holes lying inside one
    // piece. They are handed to one of the faces built above, so this has to follow all the face
    // building.
    for (int k = 0; ok && k < w->n; k++)
        if (!w->used[size_t(k)])
            ok = assemble_internal_domain(w->store->gco_data, w->face_ids.data(), w->face_pieces.data(),
                                          w->records.data(), int(w->face_ids.size()), w->input, w->split_side.data(),
                                          w->used.data(), w->n, k, w->curvends.data(), &lost) == 0;
    // The first id is the original face, which is not reported as extra. The test against room
    // comes before the commit, so extra_ids is never written past its end.
    const int extra = int(w->face_ids.size()) - 1;
    if (ok && extra > room) {
        progress_error("Error - %d faces from the split of face %d, room for %d\n", extra + 1, w->face_id, room + 1);
        ok = false;
    }
    if (!ok) {
        free_built_records(w);
        return -1;
    }
    gco_data *E = w->store->gco_data;
    // The face's surface may be the store's first entry: 0 is an id here,
    // not the degenerate mark it is in a loop.
    const int sid = w->surface_id;
    if (sid >= 0 && sid < w->store->num_ents && E[sid].header && E[sid].entity &&
        E[sid].header->entity_type == PSURFACE)
        for (size_t f = 0; f < w->records.size(); f++) {
            face *r = w->records[f];
            for (int q = 0, m = face_entry_count(r); q < m; q++)
                if (pcurve *pc = r->edgecurve[q]) {
                    // A piece's surface may be shifted in parameter space, and its curves have to
                    // follow. With a shift of 6 in u, an origin at 7 moves to 1. The cached data
                    // was made for the old origin and is dropped.
                    pc->origin[0] -= w->shifts[2 * f];
                    pc->origin[1] -= w->shifts[2 * f + 1];
                    free_pcurve_cache(&pc->cache);
                }
        }
    // Commit: the input record goes, the new records take their entries.
    face *old = static_cast<face *>(E[w->face_id].entity);
    // Nothing after this point can be undone. The input pointer is cleared with the old record,
    // and the slots in records are emptied as the store takes over each face.
    free_face(&old);
    w->input = nullptr;
    for (size_t f = 0; f < w->records.size(); f++) {
        E[w->face_ids[f]].entity = w->records[f];
        w->records[f] = nullptr;
    }
    for (int k = 0; k < extra; k++)
        extra_ids[k] = w->face_ids[size_t(k + 1)];
    *extra_count = extra;
    // Runs after the commit because deleting an edge edits the faces in the store, which must
    // already be the new ones.
    remove_single_use_small_edges(w);
    if (split_trace == 1) {
        progress_info("Create %d faces orig %d", extra + 1, w->face_id);
        for (int k = 0; k < extra; k++)
            progress_info(" %d", extra_ids[k]);
        progress_info(" \n");
    }
    const double tol = units_tolerance(0.001, 0.001);
    // A failure here ends the gap closing but not the split: the faces are already in the store,
    // so the result is still 0.
    for (int id : w->face_ids)
        if (close_split_face_vertex_gaps(w->store, id, tol) != 0)
            break;
    return 0;
}
