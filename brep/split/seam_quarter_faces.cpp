// Quarter faces from free boundary edges.
#include "brep/split/seam_quarter_faces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "brep/split/seam_boundary_edges.h"
#include "brep/split/split_journal.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_eval.h"

namespace {

// The turn at the corner a free-edge face reaches: corner left, corner
// reached, direction between them; next corner, direction along the next
// leg, the quarter and the next leg's line.
struct free_corner_turn {
    int left, reached, direction, next, next_direction, quarter, line;
};

const free_corner_turn kFreeCornerTurns[16] = {
    {0, 1, 1, 3, 1, 1, 3},   {0, 2, 1, 3, -1, 2, 4},  {1, 0, 1, 2, 1, 2, 5},   {1, 3, 1, 2, -1, 1, 4},
    {2, 0, 1, 1, -1, 4, 6},  {2, 3, 1, 1, 1, 3, 3},   {3, 1, 1, 0, -1, 3, 6},  {3, 2, 1, 0, 1, 4, 5},
    {0, 1, -1, 3, -1, 4, 3}, {0, 2, -1, 3, 1, 3, 4},  {1, 0, -1, 2, -1, 3, 1}, {1, 3, -1, 2, 1, 4, 4},
    {2, 0, -1, 1, 1, 1, 2},  {2, 3, -1, 1, -1, 2, 3}, {3, 1, -1, 0, 1, 2, 2},  {3, 2, -1, 0, -1, 1, 1},
};

// The segments of the box between two corners: from and to corner, sense,
// line and the split box entries of the start and end parameters.
struct free_segment {
    int from, to, sense, line, start_at, end_at;
};

const free_segment kFreeSegments[16] = {
    {0, 1, 1, 2, 0, 2},  {0, 2, 1, 5, 1, 3},  {1, 0, 1, 2, 2, 4},  {1, 3, 1, 3, 1, 3},
    {2, 0, 1, 5, 3, 5},  {2, 3, 1, 4, 0, 2},  {3, 1, 1, 3, 3, 5},  {3, 2, 1, 4, 2, 4},
    {0, 1, -1, 6, 4, 2}, {0, 2, -1, 1, 5, 3}, {1, 0, -1, 6, 2, 0}, {1, 3, -1, 3, 5, 3},
    {2, 0, -1, 1, 3, 1}, {2, 3, -1, 4, 4, 2}, {3, 1, -1, 3, 3, 1}, {3, 2, -1, 4, 2, 0},
};

// Gives the corner index for a vertex id, or -1 when the vertex is no corner. Corners still
// unknown (-1) are passed over.
int corner_of(const seam_split_work *w, int vertex_id)
{
    for (int k = 0; k < 4; k++)
        if (w->corners[k] >= 0 && w->corners[k] == vertex_id)
            return k;
    return -1;
}

// The use of edge row r by the new free-edge face: the neighbour's uv
// curve reversed and moved across the seam when it starts on the box's
// bound, or a new edge along the row's segment.
int add_free_edge_face_use(seam_split_work *w, int r, int face_id, seam_face_uses *uses)
{
    seam_boundary_row &row = w->rows[size_t(r)];
    // A row without an edge was added by build_free_edge_face for this face, so the edge runs the
    // face's own way and the use gets sense +1. The row keeps its nonzero sense, which leaves it
    // free for the face on the other side.
    if (row.edge_id <= 0) {
        double a = 0.0, b = 0.0;
        int line = 0, eid = -1;
        if (locate_free_edge_segment(w, row.from, row.to, row.sense, &a, &b, &line) != 0)
            return -1;
        pcurve *pc = create_split_line_pcurve(a, b, line, w->split_box);
        if (!pc || create_split_line_edge(w, a, b, line, row.from, row.to, face_id, &eid) != 0) {
            if (pc)
                free_pcurve(&pc);
            progress_error("Failure to fill in free edge face\n");
            return -1;
        }
        w->rows[size_t(r)].edge_id = eid;
        uses->edges.push_back(eid);
        uses->senses.push_back(1);
        uses->curves.push_back(pc);
        return 0;
    }
    gco_data *E = w->store->gco_data;
    edge *e = static_cast<edge *>(E[row.edge_id].entity);
    // The uv curve comes from the face that made the edge, which may itself still be built aside,
    // hence the lookup through seam_work_face.
    const face *first = e ? seam_work_face(w, e->faceid[0]) : nullptr;
    pcurve *src = nullptr;
    for (int q = 0, m = first && first->ndom > 0 ? face_entry_count(first) : 0; q < m && !src; q++)
        if (first->edgeptr[q] == row.edge_id && first->edgecurve)
            src = first->edgecurve[q];
    pcurve *pc = src ? copy_pcurve(&src) : nullptr;
    // The edge entry is journalled before its face list changes. If that or the copy fails, the
    // edge and row are still as they were.
    if (!pc || (w->journal && journal_split_entry(w->journal, row.edge_id) != 0)) {
        if (pc)
            free_pcurve(&pc);
        return -1;
    }
    reverse_pcurve(&pc);
    const int k = row.line % 2 == 1 ? 0 : 1;
    const double lo = w->split_box[k], hi = w->split_box[k + 4], start = pc->points[k] + pc->origin[k];
    if (std::fabs(start - lo) <= 0.001)
        pc->origin[k] += hi - lo;
    else if (std::fabs(start - hi) <= 0.001)
        pc->origin[k] -= hi - lo;
    free_pcurve_cache(&pc->cache);
    e->faceid[1] = face_id;
    e->nface = 2;
    // Sense 0 takes the row out of use: it no longer seeds a face, and
    // trace_free_edges_between_corners cannot match it.
    w->rows[size_t(r)].sense = 0;
    uses->edges.push_back(row.edge_id);
    uses->senses.push_back(-1);
    uses->curves.push_back(pc);
    return 0;
}

// One free-edge face from free row seed.
int build_free_edge_face(seam_split_work *w, int seed)
{
    // The new face runs against the rows, so its first side goes from P to O in the direction
    // opposite to the seed's sense. For a seed from C0 to C1 with sense 1, P is 1, O is 0 and the
    // direction is -1; the turns then give corners 2, 3 and 1 around quarter 3.
    std::vector<int> chain;
    int P = -1, O = -1;
    if (trace_free_edge_chain(w, seed, &chain, &P, &O) != 0)
        return -1;
    // The corners in the face's order: P, O, then the three legs' ends.
    int seq[5] = {P, O, -1, -1, -1}, dir = -w->rows[size_t(seed)].sense, quarter = 0;
    // Legs hold row indices, not references, since adding a row below may move the vector's
    // storage.
    std::vector<int> legs[3];
    for (int leg = 0; leg < 3; leg++) {
        int next_dir = 0, q = 0, line = 0;
        if (next_free_edge_corner(seq[leg], seq[leg + 1], dir, &seq[leg + 2], &next_dir, &q, &line) != 0)
            return -1;
        if (leg == 0)
            quarter = q;
        if (leg == 2 && seq[4] != P) {
            progress_error("Failure to trace edges of free edge face\n");
            return -1;
        }
        const int from = seq[leg + 1], to = seq[leg + 2];
        if (trace_free_edges_between_corners(w, from, to, next_dir, line, &legs[leg]) != 0)
            return -1;
        // A side with no free rows gets a row of its own, whose edge is made later. The middle
        // leg, opposite the chain, must already have free rows, otherwise the build stops.
        if (legs[leg].empty()) {
            if (leg == 1) {
                progress_error("Failure to locate edges for free edge face\n");
                return -1;
            }
            w->rows.push_back({w->corners[from], w->corners[to], next_dir, 0, line});
            legs[leg].push_back(int(w->rows.size()) - 1);
        }
        dir = next_dir;
    }
    // The face id is needed before the uses are added, because each edge records it.
    const int fid = new_seam_face_entry(w, false);
    if (fid < 0)
        return -1;
    seam_face_uses uses;
    bool ok = true;
    for (int r : chain)
        ok = ok && add_free_edge_face_use(w, r, fid, &uses) == 0;
    for (int leg = 0; leg < 3; leg++)
        for (int r : legs[leg])
            ok = ok && add_free_edge_face_use(w, r, fid, &uses) == 0;
    int surf = -1;
    double shift[2] = {0.0, 0.0};
    face *rec = nullptr;
    // Until make_seam_face_record succeeds, the uses own their uv curves, so each failure here has
    // to free them.
    if (!ok || create_seam_split_surface(w, quarter, &surf, shift) != 0 ||
        !(rec = make_seam_face_record(w, surf, &uses))) {
        free_seam_face_uses(&uses);
        return -1;
    }
    add_seam_new_face(w, fid, quarter, rec, shift);
    return 0;
}

}  // namespace

// Fills in only the corners that no earlier step has set, each from a point evaluated on the input
// surface. A corner's id is stored only once its entry holds the vertex, so a failure leaves that
// corner at -1.
int create_quarter_corner_vertices(seam_split_work *w)
{
    const double *b = w->split_box;
    const double at[4][2] = {{b[0], b[1]}, {b[2], b[1]}, {b[0], b[3]}, {b[2], b[3]}};
    for (int k = 0; k < 4; k++) {
        if (w->corners[k] >= 0)
            continue;
        double P[3];
        if (eval_gco_surface(w->store->gco_data, w->surface_id, 1, at[k], P) != 0) {
            progress_error("Error in evaluation of surface for vertex definition\n");
            return -1;
        }
        vertex *v = create_vertex(2300, P, w->input->solid, 0, nullptr);
        const int id = v ? allocate_split_entry(w) : -1;
        if (id < 0 || place_split_entity(w, id, VERTEX, w->layer_surface, 0, v) != 0) {
            free_vertex(&v);
            return -1;
        }
        w->corners[k] = id;
    }
    return 0;
}

// Builds quarter 1 from its four full sides, with no use of the input face, and gives it the input
// face's id. The corner vertices must exist before the sides are laid out, as their ids are the
// ends of the gaps. The rows this leaves are what build_free_edge_faces starts from.
int build_first_quarter_face(seam_split_work *w)
{
    int surf = -1;
    double shift[2] = {0.0, 0.0};
    if (create_seam_split_surface(w, 1, &surf, shift) != 0 || create_quarter_corner_vertices(w) != 0)
        return -1;
    const double *b = w->split_box;
    const int *C = w->corners;
    // The sides of quarter 1 in its running order.
    const double params[4][2] = {{b[0], b[2]}, {b[1], b[3]}, {b[2], b[0]}, {b[3], b[1]}};
    const int lines[4] = {2, 3, 4, 1};
    const int ends[4][2] = {{C[0], C[1]}, {C[1], C[3]}, {C[3], C[2]}, {C[2], C[0]}};
    seam_face_uses uses;
    for (int k = 0; k < 4; k++) {
        const int l[2] = {lines[k], lines[k]};
        if (add_seam_boundary_edges(w, params[k], l, ends[k], 1, &uses, w->face_id) != 0) {
            free_seam_face_uses(&uses);
            return -1;
        }
    }
    face *rec = make_seam_face_record(w, surf, &uses);
    if (!rec) {
        free_seam_face_uses(&uses);
        return -1;
    }
    add_seam_new_face(w, w->face_id, 1, rec, shift);
    return 0;
}

int build_free_edge_faces(seam_split_work *w)
{
    // The size is read again on each pass because building a face can append rows that need a
    // neighbour too. When quarter 1 has four uncut sides, its first row gives quarter 3, its
    // second quarter 2, and the first row added by quarter 3 gives quarter 4, which takes up the
    // remaining free rows.
    for (size_t r = 0; r < w->rows.size(); r++)
        if (w->rows[r].sense != 0 && build_free_edge_face(w, int(r)) != 0)
            return -1;
    return 0;
}

// Follows rows from the seed to a corner at both ends. With a side cut at V into C0 to V and V to
// C1 and the first as seed, the walk forward reaches P = 1, the reversal puts V to C1 first, and
// the walk back ends at once with O = 0. The chain thus runs from P to O.
int trace_free_edge_chain(const seam_split_work *w, int seed, std::vector<int> *chain, int *P, int *O)
{
    const std::vector<seam_boundary_row> &rows = w->rows;
    chain->assign(1, seed);
    int at = rows[size_t(seed)].to;
    // The step count stops a walk that circles through rows without meeting a corner.
    for (size_t step = 0; corner_of(w, at) < 0; step++) {
        int found = -1;
        for (size_t r = 0; r < rows.size() && found < 0; r++)
            if (rows[r].from == at)
                found = int(r);
        if (found < 0 || step >= rows.size()) {
            progress_error("Error in trace of free edge - no initial corner located\n");
            return -1;
        }
        chain->push_back(found);
        at = rows[size_t(found)].to;
    }
    *P = corner_of(w, at);
    std::reverse(chain->begin(), chain->end());
    at = rows[size_t(seed)].from;
    for (size_t step = 0; corner_of(w, at) < 0; step++) {
        int found = -1;
        for (size_t r = 0; r < rows.size() && found < 0; r++)
            if (rows[r].to == at)
                found = int(r);
        if (found < 0 || step >= rows.size()) {
            progress_error("Error in trace of free edge - no final corner located\n");
            return -1;
        }
        chain->push_back(found);
        at = rows[size_t(found)].from;
    }
    *O = corner_of(w, at);
    return 0;
}

// On failure the output arguments are left untouched.
int next_free_edge_corner(int left, int reached, int direction, int *next, int *next_direction, int *quarter, int *line)
{
    for (const free_corner_turn &t : kFreeCornerTurns)
        if (t.left == left && t.reached == reached && t.direction == direction) {
            *next = t.next;
            *next_direction = t.next_direction;
            *quarter = t.quarter;
            *line = t.line;
            return 0;
        }
    progress_error("Error in corner trace for free edge\n");
    return -1;
}

// Collects the free rows that a neighbour ran from `to` back to `from`, so each is entered at its
// end vertex and has the opposite sense. Only the parity of the line is compared, since the two
// sides of a seam have different codes, such as 1 and 5. No row at all is a valid, empty result; a
// trace that stops partway is an error.
int trace_free_edges_between_corners(const seam_split_work *w, int from, int to, int direction, int line,
                                     std::vector<int> *rows)
{
    rows->clear();
    int at = w->corners[from];
    const int end = w->corners[to];
    for (size_t step = 0; at != end && step <= w->rows.size(); step++) {
        int found = -1;
        for (size_t r = 0; r < w->rows.size() && found < 0; r++) {
            const seam_boundary_row &row = w->rows[r];
            if (row.to == at && row.sense == -direction && row.line % 2 == line % 2)
                found = int(r);
        }
        if (found < 0)
            break;
        rows->push_back(found);
        at = w->rows[size_t(found)].from;
    }
    if (!rows->empty() && at != end) {
        progress_error("Error in trace of free edge - incomplete trace\n");
        return -1;
    }
    return 0;
}

int locate_free_edge_segment(const seam_split_work *w, int from, int to, int sense, double *start, double *end,
                             int *line)
{
    const int a = corner_of(w, from), b = corner_of(w, to);
    if (a < 0 || b < 0) {
        progress_error("Error in definition of free edge\n");
        return -1;
    }
    for (const free_segment &s : kFreeSegments)
        if (s.from == a && s.to == b && s.sense == sense) {
            *line = s.line;
            *start = w->split_box[s.start_at];
            *end = w->split_box[s.end_at];
            return 0;
        }
    progress_error("Error in edge location for free edge\n");
    return -1;
}
