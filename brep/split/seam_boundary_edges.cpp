// Boundary edges along the split lines of a seam split.
#include "brep/split/seam_boundary_edges.h"

#include <algorithm>
#include <cmath>

#include "brep/split/curve_reversal.h"
#include "brep/split/topology_edits.h"
#include "brep/split/face_edge_iso_split.h"
#include "brep/split/split_journal.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"
#include "geometry/entity_ops/curve_param_range.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_iso_curve.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"

namespace {

// Corner turns: where the boundary of a quarter running along a line
// reaches the corner of its quarter. The corner point is given by its
// split box entries (u, v); the parameter on a u line is the v entry, on
// a v line the u entry.
struct corner_turn {
    int line, quarter, u_at, v_at, corner, next_line;
};

const corner_turn kCornerTurns[16] = {
    {1, 1, 0, 1, 0, 2}, {1, 3, 0, 3, 2, 4}, {2, 1, 2, 1, 1, 3}, {2, 2, 4, 1, 0, 5},
    {3, 1, 2, 3, 3, 4}, {3, 2, 2, 1, 1, 2}, {3, 3, 2, 5, 1, 6}, {3, 4, 2, 3, 3, 4},
    {4, 1, 0, 3, 2, 1}, {4, 2, 2, 3, 3, 3}, {4, 3, 2, 3, 3, 3}, {4, 4, 4, 3, 2, 5},
    {5, 2, 4, 3, 2, 4}, {5, 4, 4, 5, 0, 6}, {6, 3, 0, 5, 0, 1}, {6, 4, 2, 5, 1, 3},
};

// Running directions per line (rows 1 .. 6) and piece (columns 1 .. 4).
const int kLineDirections[6][4] = {
    {-1, -1, -1, -1}, {1, 1, 1, 1}, {1, -1, 1, -1}, {-1, -1, 1, 1}, {1, 1, 1, 1}, {-1, -1, -1, -1},
};

// Gives -1 for a negative id and for an entry without header or record. The id is not compared
// with the number of entries, so it must come from the store.
int entry_type(const gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

edge *edge_at(gco_data *entries, int id)
{
    return id > 0 && entry_type(entries, id) == EDGE ? static_cast<edge *>(entries[id].entity) : nullptr;
}

bool is_u_line(int line)
{
    // Odd lines run at constant u and even ones at constant v, following the alternating order of
    // the split box.
    return line % 2 == 1;
}

void seam_coincidence(const double *b, double *c, double *least, double *span)
{
    // For a box 6 wide and 10 high span is 20, c is 2e-4 and least 2e-8. A u range above 10000 is
    // left out of c, which would otherwise grow with it.
    const double du = b[4] - b[0], dv = b[5] - b[1];
    *span = 2 * std::max(du, dv);
    *c = du > 10000 ? dv * 1e-5 : *span * 1e-5;
    *least = *c * 1e-4;
}

// The nearest start of another piece's use on line (or its seam twin)
// lying more than d after `from` and more than d before `to` in direction
// s; a later candidate displaces an earlier one only when nearer by more
// than d. -1 when none.
int next_stop(const seam_split_work *w, int line, int piece, double from, double to, int s, double d, int skip_vertex,
              int *vertex)
{
    int best = -1, best_v = -1;
    double best_d = 0.0;
    for (int k = 0; k < w->n; k++) {
        // Uses with a negative edgeptr stand for a bare vertex and make no stop.
        if (w->split_side[size_t(k)] == piece || !seam_lines_match(w->curvends[size_t(2 * k)], line) ||
            w->input->edgeptr[k] < 0)
            continue;
        const double q = w->curveuv[size_t(2 * k)];
        // The sign s turns both distances positive for a point between the two: from 5 to 0 with s
        // = -1, a start at 3 is 2 ahead and 3 before the end.
        const double ahead = (q - from) * s, before = (to - q) * s;
        if (ahead <= d || before <= d)
            continue;
        int v = -1;
        if (edge_use_end_vertex(w->store, w->input, k, -1, &v) != 0 || v == skip_vertex)
            continue;
        if (best < 0 || ahead < best_d - d) {
            best = k;
            best_d = ahead;
            best_v = v;
        }
    }
    *vertex = best_v;
    return best;
}

}  // namespace

face *seam_work_face(seam_split_work *w, int id)
{
    // Faces made by the split have their records in the work data while their store entries may
    // still be empty, so the work lists are searched before the store.
    for (size_t k = 0; k < w->face_ids.size(); k++)
        if (w->face_ids[k] == id)
            return w->records[k];
    return entry_type(w->store->gco_data, id) == FACE ? static_cast<face *>(w->store->gco_data[id].entity) : nullptr;
}

int new_seam_face_entry(seam_split_work *w, bool reuse)
{
    const int id = reuse ? allocate_split_entry(w) : add_gco_entry(w->store);
    if (id < 0)
        return -1;
    // Read after the allocation, so that the pointer holds even if adding an entry moves the
    // table.
    gco_data *E = w->store->gco_data;
    const int he = E[w->face_id].he_id >= 1 ? E[w->face_id].he_id : E[w->surface_id].he_id;
    // The entry is reserved without a record; the record is kept in the work data by
    // add_seam_new_face.
    if (place_split_entity(w, id, FACE, w->layer_face, he, nullptr) != 0)
        return -1;
    if (E[w->face_id].attributes && !(E[id].attributes = copy_attributes(&E[w->face_id].attributes)))
        return -1;
    return id;
}

face *make_seam_face_record(const seam_split_work *w, int surf, seam_face_uses *uses)
{
    const int m = int(uses->edges.size());
    face *rec = create_face(2100, w->input->solid, surf, 1, m, w->input->dirn);
    if (!rec)
        return nullptr;
    rec->nedges[0] = m;
    for (int q = 0; q < m; q++) {
        // Negative ids, which stand for vertices, become 0 in the record.
        rec->edgeptr[q] = uses->edges[size_t(q)] < 0 ? 0 : uses->edges[size_t(q)];
        rec->direction[q] = uses->senses[size_t(q)];
        rec->edgecurve[q] = uses->curves[size_t(q)];
        // The curve now belongs to the face; clearing the pointer keeps free_seam_face_uses from
        // freeing it a second time. When create_face fails, the curves stay with uses.
        uses->curves[size_t(q)] = nullptr;
    }
    return rec;
}

// The lists run in parallel and must grow together: face k has its shift at shifts[2k] and
// shifts[2k + 1].
void add_seam_new_face(seam_split_work *w, int id, int piece, face *record, const double shift[2])
{
    w->face_ids.push_back(id);
    w->face_pieces.push_back(piece);
    w->records.push_back(record);
    w->shifts.push_back(shift[0]);
    w->shifts.push_back(shift[1]);
}

void free_seam_face_uses(seam_face_uses *uses)
{
    for (pcurve *&pc : uses->curves)
        if (pc)
            free_pcurve(&pc);
    uses->curves.clear();
}

int seam_line_direction(int line, int piece)
{
    // 0 is no direction, and callers take it as an error.
    if (line < 1 || line > 6 || piece < 1 || piece > 4)
        return 0;
    return kLineDirections[line - 1][piece - 1];
}

int seam_lines_match(int a, int b)
{
    return a > 0 && b > 0 && (a == b || std::abs(a - b) == 4) ? 1 : 0;
}

int next_split_line_at_corner(int line, int quarter, const double split_box[6], int *next_line, int *corner,
                              double *param_here, double *param_next)
{
    for (const corner_turn &t : kCornerTurns)
        if (t.line == line && t.quarter == quarter) {
            const double u = split_box[t.u_at], v = split_box[t.v_at];
            *next_line = t.next_line;
            *corner = t.corner;
            *param_here = is_u_line(line) ? v : u;
            *param_next = is_u_line(t.next_line) ? v : u;
            return 0;
        }
    return -1;
}

int allocate_split_entry(seam_split_work *w)
{
    gco_block *s = w->store;
    // Entry 0 is never handed out. Once an entry has been taken, reuse_from moves to the end of
    // the store, so later calls append until it is set back.
    for (int id = std::max(w->reuse_from, 1); id < s->num_ents; id++) {
        if (!gco_entry_is_free(s->gco_data, id))
            continue;
        // Journalled before anything is released, while the entry still has its old contents.
        if (w->journal && journal_split_entry(w->journal, id) != 0)
            return -1;
        gco_data &e = s->gco_data[id];
        if (e.attributes)
            free_attributes(&e.attributes);
        if (e.relations)
            free_relations(&e.relations);
        // The header stays in place, and place_split_entity changes its type for the new record;
        // freeing needs the old type, so it happens first.
        if (e.entity && e.header && e.header->entity_type > 0)
            free_gco_entity(s->gco_data, id);
        e.entity = nullptr;
        w->reuse_from = s->num_ents;
        return id;
    }
    const int id = add_gco_entry(s);
    w->reuse_from = s->num_ents;
    return id;
}

int place_split_entity(seam_split_work *w, int id, int type, int layer, int he_id, void *record)
{
    // An existing header is taken over with only its type changed, and he_id is replaced only when
    // negative. On failure the record still belongs to the caller.
    gco_data &e = w->store->gco_data[id];
    if (e.header) {
        e.header->entity_type = type;
        if (e.he_id < 0)
            e.he_id = he_id;
    } else {
        e.header = create_entity_header(HEADER_FIELDS, type, layer, 'm', 'y', 'y', 'g');
        if (!e.header)
            return -1;
        e.he_id = he_id;
    }
    e.tg_id = GCO_ID_FREE;
    e.entity = record;
    return 0;
}

int create_seam_split_surface(seam_split_work *w, int piece, int *new_surface, double shift[2])
{
    const int sid = w->surface_id;
    const int type = entry_type(w->store->gco_data, sid);
    const double *b = w->split_box;
    void *copy = nullptr;
    switch (type) {
    case PSURFACE:
    case TCYLINDER:
    case SREVOLUTION:
    case RSURFACE:
    case CYLINDER:
    case CONE:
    case SPHERE:
    case TORUS: {
        void *src = w->store->gco_data[sid].entity;
        // The record is copied through the table of its type; types outside the list above leave
        // copy null and are reported.
        copy = gco_kind(type)->copy(&src);
        break;
    }
    default:
        break;
    }
    if (!copy) {
        progress_error("Failure to copy surface %d for split surface process (type %d)\n", sid, type);
        return -1;
    }
    const int id = allocate_split_entry(w);
    gco_data *E = w->store->gco_data;
    // Once placed, the copy belongs to the store entry, so only the failures up to here release
    // it.
    if (id < 0 || place_split_entity(w, id, type, w->layer_surface, E[sid].he_id, copy) != 0) {
        gco_kind(type)->release(&copy);
        return -1;
    }
    if (E[sid].attributes && !(E[id].attributes = copy_attributes(&E[sid].attributes)))
        return -1;
    // Trimmed in each closed direction to the piece's half, u then v.
    const bool low[2] = {piece == 1 || piece == 3, piece == 1 || piece == 2};
    shift[0] = shift[1] = 0.0;
    for (int k = 0; k < 2; k++) {
        // Bit 1 of closed means u and bit 2 means v; an open direction is not trimmed and keeps
        // shift 0.
        if (!(w->closed & (k + 1)))
            continue;
        // The shift is the start of the piece's half. With u split at 0, 3 and 6, pieces 1 and 3
        // get 0 .. 3 with shift 0, pieces 2 and 4 get 3 .. 6 with shift 3.
        shift[k] = low[k] ? b[k] : b[k + 2];
        const double end = low[k] ? b[k + 2] : b[k + 4];
        if ((k == 0 ? trim_gco_surface_u(E, id, shift[k], end) : trim_gco_surface_v(E, id, shift[k], end)) != 0) {
            progress_error("Error in trimming of split surface\n");
            return -1;
        }
        // A half no longer closes on itself, so the flag copied from the whole surface is cleared.
        if (type == PSURFACE)
            (k == 0 ? static_cast<psurface *>(E[id].entity)->uclosed : static_cast<psurface *>(E[id].entity)->vclosed) =
                0;
    }
    // A half trimmed in place keeps the pole block of the whole surface;
    // every seam split of a part's bodies lives until the part is written.
    if (type == PSURFACE) {
        const psurface *whole = static_cast<const psurface *>(E[sid].entity);
        psurface *half = static_cast<psurface *>(E[id].entity);
        // Saving memory is optional: if the record cannot be fitted, the trimmed half stays as it
        // is.
        if (fit_psurface_record(&half, static_cast<size_t>(whole->nrows) * static_cast<size_t>(whole->ncols)) == 0)
            E[id].entity = half;
    }
    *new_surface = id;
    return 0;
}

int find_next_seam_split_edge(const seam_split_work *w, int line, double param, int piece, int *next, int *uses)
{
    double c = 0.0, least = 0.0, span = 0.0;
    seam_coincidence(w->split_box, &c, &least, &span);
    // count is one for the last stretch, plus one for each start of another piece passed on the
    // way, plus one for each corner turned: two starts and one corner give 4.
    int count = 1, coincident = -1;
    // The starting line and up to four corners, enough to come back to the starting line once
    // round the quarter.
    for (int turn = 0; turn <= 4; turn++) {
        const int s = seam_line_direction(line, piece);
        if (s == 0)
            return -1;
        int best = -1;
        double best_d = span;
        for (int k = 0; k < w->n; k++) {
            // The piece's own uses must be on this very line; a use on the seam twin lies on the
            // other side of the box.
            if (w->split_side[size_t(k)] != piece || w->curvends[size_t(2 * k)] != line)
                continue;
            const double d = (w->curveuv[size_t(2 * k)] - param) * s;
            if (d > least && d < best_d) {
                best = k;
                best_d = d;
            } else if (std::fabs(d) <= c) {
                coincident = k;
            }
        }
        // Other pieces count on the seam twin too, since their edges meet this line in space.
        // best_d limits the count to starts before the use found.
        for (int k = 0; k < w->n; k++) {
            if (w->split_side[size_t(k)] == piece || !seam_lines_match(w->curvends[size_t(2 * k)], line))
                continue;
            const double d = (w->curveuv[size_t(2 * k)] - param) * s;
            if (d > c && d < best_d)
                count++;
        }
        if (best >= 0) {
            *next = best;
            *uses = count;
            return 0;
        }
        // Only a surface split in both directions has corners to turn; otherwise the search ends
        // on its first line.
        if (w->closed != 3 || turn == 4)
            break;
        int corner = 0;
        double here = 0.0;
        count++;
        // Moves line and param on to the next side of the quarter, where the search starts again
        // at the corner.
        if (next_split_line_at_corner(line, piece, w->split_box, &line, &corner, &here, &param) != 0)
            return -1;
        // The remembered use belonged to the line just left.
        coincident = -1;
    }
    if (coincident >= 0) {
        *next = coincident;
        *uses = 0;
        return 0;
    }
    return -1;
}

int edge_use_end_vertex(const gco_block *store, const face *f, int k, int sense, int *vertex)
{
    *vertex = -1;
    // A negative entry is a vertex number with its sign changed: -7 means vertex 7 at both ends.
    const int e = f->edgeptr[k];
    if (e < 0) {
        *vertex = -e;
        return 0;
    }
    // sense -1 asks for the vertex where the use starts and 1 for the one where it ends: with
    // direction -1 and sense -1 the product is 1, giving vertid[1], the edge's far end.
    const edge *E = edge_at(store->gco_data, e);
    if (!E)
        return -1;
    *vertex = sense * f->direction[k] < 1 ? E->vertid[0] : E->vertid[1];
    return 0;
}

pcurve *create_split_line_pcurve(double a, double b, int line, const double split_box[6])
{
    if (line < 1 || line > 6)
        return nullptr;
    const double L = split_box[line - 1];
    pcurve *pc = nullptr;
    // Drawn from a to b even when b is smaller, so the curve keeps the running direction of the
    // boundary.
    if (is_u_line(line))
        create_uv_line_pcurve(L, a, L, b, &pc);
    else
        create_uv_line_pcurve(a, L, b, L, &pc);
    return pc;
}

int create_split_line_edge(seam_split_work *w, double a, double b, int line, int from, int to, int new_face,
                           int *edge_id)
{
    const double *box = w->split_box;
    int type = 0;
    void *curve = nullptr;
    if (create_surface_iso_curve(w->store->gco_data, w->surface_id, is_u_line(line) ? 1 : 2, box[line - 1], 0, &type,
                                 &curve) != 0) {
        progress_error("Error in generation of surface edge curve\n");
        return -1;
    }
    const int cid = allocate_split_entry(w);
    if (cid < 0 || place_split_entity(w, cid, type, w->layer_surface, 0, curve) != 0) {
        gco_kind(type)->release(&curve);
        return -1;
    }
    gco_data *E = w->store->gco_data;
    // The curve of a string runs over 0 .. 1, so a and b become fractions of the box range: in a
    // range of 2 .. 6 the value 3 becomes 0.25.
    if (type == STRING) {
        const int k = is_u_line(line) ? 1 : 0;
        a = (a - box[k]) / (box[k + 4] - box[k]);
        b = (b - box[k]) / (box[k + 4] - box[k]);
    }
    const int st = entry_type(E, w->surface_id);
    // On these curves the parameters are found by projecting the end vertices, as u of the surface
    // need not be the curve's own parameter. Where a vertex has no record or its projection fails,
    // the surface value stays.
    if ((st == CYLINDER || st == CONE) && !is_u_line(line)) {
        double foot[3], t = 0.0, d = 0.0;
        const vertex *va = static_cast<const vertex *>(E[from].entity), *vb = static_cast<const vertex *>(E[to].entity);
        if (va && project_point_to_gco_curve(E, cid, va->org, foot, &t, &d) == 0)
            a = t;
        if (vb && project_point_to_gco_curve(E, cid, vb->org, foot, &t, &d) == 0)
            b = t;
    }
    // The range is set in rising order; a falling run is then made by reversing the curve, so that
    // the edge goes from its first vertex to its second.
    if (set_curve_param_range(E, cid, std::min(a, b), std::max(a, b)) != 0) {
        progress_error("Error in trim of surface edge curve\n");
        return -1;
    }
    if (a > b)
        reverse_curve(&E[cid]);
    // The second face stays -1 until the neighbouring piece runs along the same stretch and
    // add_seam_boundary_segment fills it in.
    const int32_t faces[2] = {new_face, -1}, verts[2] = {from, to};
    edge *e = create_edge(2200, cid, 1, faces, verts);
    const int eid = e ? allocate_split_entry(w) : -1;
    if (eid < 0 || place_split_entity(w, eid, EDGE, w->layer_surface, 1, e) != 0) {
        free_edge(&e);
        return -1;
    }
    E = w->store->gco_data;
    if (split_trace == 1)
        progress_info("Create curve %d edge %d\n", cid, eid);
    // Both vertices are journalled before their edge lists change. A closed edge, with from equal
    // to to, is entered once.
    if ((w->journal && (journal_split_entry(w->journal, from) != 0 || journal_split_entry(w->journal, to) != 0)) ||
        add_vertex_edge(E, w->store->num_ents, from, eid) != 0 ||
        (to != from && add_vertex_edge(E, w->store->num_ents, to, eid) != 0))
        return -1;
    *edge_id = eid;
    return 0;
}

int add_seam_boundary_segment(seam_split_work *w, double a, double b, int line, int from, int to, seam_face_uses *uses,
                              int new_face)
{
    bool made = false;
    // A negative to names a corner: -1 is corner 0 and -4 is corner 3. Its vertex is made on first
    // need and then shared by the pieces that reach it.
    if (to < 0) {
        const int corner = -1 - to;
        if (corner > 3)
            return -1;
        if (w->corners[corner] < 0) {
            const double L = w->split_box[line - 1];
            // The corner lies at the end of the segment, so b supplies the coordinate that varies
            // along the line.
            const double uv[2] = {is_u_line(line) ? L : b, is_u_line(line) ? b : L};
            double P[3];
            if (eval_gco_surface(w->store->gco_data, w->surface_id, 1, uv, P) != 0) {
                progress_error("Error in evaluation of vertex coordinates\n");
                return -1;
            }
            vertex *v = create_vertex(2300, P, -1, 0, nullptr);
            const int id = v ? allocate_split_entry(w) : -1;
            if (id < 0 || place_split_entity(w, id, VERTEX, w->layer_face, 0, v) != 0) {
                free_vertex(&v);
                return -1;
            }
            w->corners[corner] = id;
            made = true;
        }
        to = w->corners[corner];
    }
    pcurve *pc = create_split_line_pcurve(a, b, line, w->split_box);
    if (!pc)
        return -1;
    const int sense = b > a ? 1 : -1;
    // No earlier edge can end at a vertex that was only just made, so the search is skipped then.
    if (!made)
        for (seam_boundary_row &r : w->rows)
            if (r.from == to && r.to == from && r.sense == -sense && std::abs(r.line - line) != 2 && r.edge_id > 0) {
                edge *e = edge_at(w->store->gco_data, r.edge_id);
                if (!e || (w->journal && journal_split_entry(w->journal, r.edge_id) != 0)) {
                    free_pcurve(&pc);
                    return -1;
                }
                e->faceid[1] = new_face;
                e->nface = 2;
                // Sense 0 matches neither direction, so an edge gets no third face.
                r.sense = 0;
                uses->edges.push_back(r.edge_id);
                uses->senses.push_back(-1);
                uses->curves.push_back(pc);
                return 0;
            }
    int eid = -1;
    if (create_split_line_edge(w, a, b, line, from, to, new_face, &eid) != 0) {
        free_pcurve(&pc);
        return -1;
    }
    uses->edges.push_back(eid);
    uses->senses.push_back(1);
    uses->curves.push_back(pc);
    // Offers the new edge to the piece on the other side, which will come past in the opposite
    // direction.
    w->rows.push_back({from, to, sense, eid, line});
    return 0;
}

int add_seam_boundary_edges(seam_split_work *w, const double params[2], const int lines[2], const int vertices[2],
                            int piece, seam_face_uses *uses, int new_face)
{
    const double *b = w->split_box;
    const double d = 1e-5 * std::max(b[4] - b[0], b[5] - b[1]);
    int line = lines[0], v = vertices[0];
    double p = params[0];
    const int s0 = seam_line_direction(line, piece);
    bool around = line != lines[1];
    // On the same line but with the target not ahead, the boundary has to go right round the
    // quarter; that needs corners, so both directions must be closed.
    if (w->closed == 3 && line == lines[1] && !((params[1] - p) * s0 > 0.0))
        around = true;
    if (around && w->closed != 3) {
        progress_error("Error in split face assembly - unlinked gap in boundary\n");
        return -1;
    }
    // The first turn is taken even when the target is on the starting line, which is how a full
    // round gets under way. Four corners are the most a quarter has.
    for (int turn = 0; around && turn < 4 && (turn == 0 || line != lines[1]); turn++) {
        int next_line = 0, corner = 0;
        double at = 0.0, next_p = 0.0;
        const int s = seam_line_direction(line, piece);
        if (s == 0 || next_split_line_at_corner(line, piece, b, &next_line, &corner, &at, &next_p) != 0) {
            progress_error("Error in split face assembly - unlinked gap in boundary\n");
            return -1;
        }
        // Cutting at the starts of other pieces' uses gives segments with the same ends as the
        // neighbour's, which the matching of rows depends on. Each pass moves p forward, and n
        // bounds the number of stops.
        for (int guard = 0; guard < w->n; guard++) {
            int sv = -1;
            const int k = next_stop(w, line, piece, p, at, s, d, -2, &sv);
            if (k < 0)
                break;
            const double q = w->curveuv[size_t(2 * k)];
            if (add_seam_boundary_segment(w, p, q, line, v, sv, uses, new_face) != 0)
                return -1;
            p = q;
            v = sv;
        }
        if (add_seam_boundary_segment(w, p, at, line, v, -1 - corner, uses, new_face) != 0)
            return -1;
        // The call above has filled in this corner's vertex, so it can be read here.
        v = w->corners[corner];
        line = next_line;
        p = next_p;
    }
    if (line != lines[1]) {
        progress_error("Error in split face assembly - unlinked gap in boundary\n");
        return -1;
    }
    const int s = seam_line_direction(line, piece);
    for (int guard = 0; guard < w->n; guard++) {
        int sv = -1;
        // Passing v skips stops at the current vertex, which would give an edge from a vertex to
        // itself.
        const int k = next_stop(w, line, piece, p, params[1], s, d, v, &sv);
        if (k < 0)
            break;
        const double q = w->curveuv[size_t(2 * k)];
        if (add_seam_boundary_segment(w, p, q, line, v, sv, uses, new_face) != 0)
            return -1;
        p = q;
        v = sv;
    }
    // The closing stretch ends at the caller's own vertex and parameter, so the boundary joins the
    // next use exactly.
    return add_seam_boundary_segment(w, p, params[1], line, v, vertices[1], uses, new_face);
}
