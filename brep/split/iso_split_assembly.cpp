// Split-face assembly after an iso split.
#include "brep/split/iso_split_assembly.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "brep/split/curve_reversal.h"
#include "brep/split/topology_edits.h"
#include "brep/split/face_edge_iso_split.h"
#include "brep/split/split_internal_domains.h"
#include "brep/split/split_journal.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/services/partial_psurface.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"
#include "geometry/entity_ops/curve_param_range.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_iso_curve.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"

namespace {

// Rebuilds a face whose edges were already cut at an iso line as one face per piece. Each loop
// entry is put on a side of the line, and the places where a loop changes side are marked as gaps.
// Tracing follows the loop links and bridges each gap along the line to the next entry of the same
// side; each bridge becomes an edge that the piece on the other side can share. New records stay
// in the work data until all pieces are built, then go into the store together, and a journal
// undoes a failure.
const int kUnset = -10000;
const int kPdegenCode = 200108;

int asm_type(const gco_data *entries, int id)
{
    if (!entries || id < 0 || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

// Null for id 0 too, and for negative ids and entries of another type. Callers read null as a loop
// entry without an edge.
edge *asm_edge(gco_data *entries, int id)
{
    return id > 0 && asm_type(entries, id) == EDGE ? static_cast<edge *>(entries[id].entity) : nullptr;
}

// Takes the first pole as the start of the curve, as on a curve clamped at its ends, and adds the
// origin to which the poles are relative.
void uv_start(const pcurve *pc, double p[2])
{
    p[0] = pc->points[0] + pc->origin[0];
    p[1] = pc->points[1] + pc->origin[1];
}

void uv_end(const pcurve *pc, double p[2])
{
    const int i = pc->npoints - 1;
    p[0] = pc->points[4 * i] + pc->origin[0];
    p[1] = pc->points[4 * i + 1] + pc->origin[1];
}

// One row of the boundary edge table: an edge made along the line.
struct boundary_row {
    // sense is 1 when the line's parameter grows on the way from the first vertex to the second,
    // otherwise -1. It becomes 0 once a second face has taken the edge, so that no third use can
    // match the row.
    int from, to, sense, edge_id;
};

// Work data of one assembly.
struct iso_assembly {
    gco_block *store;
    int face_id;
    face *input;
    int direction;
    double iso;
    double tol;  // the assembly's tolerance, in surface parameters
    int n;
    // side is 1 below the line and 2 above it. curvends holds two values per loop entry, start
    // then end: 1 marks a gap on the line, while a value of zero or less is the negated index of
    // the neighbouring entry. used counts how often tracing took the entry.
    std::vector<int> side, curvends, used;
    // Position along the line, indexed like curvends: v for direction 1, u for direction 2. It has
    // a meaning only where curvends is 1.
    std::vector<double> curveuv;
    std::vector<int> ids, sides;  // new faces
    // Owned here until the commit hands each record to its entry and sets it to null; after a
    // failure the caller of the build frees those that are left.
    std::vector<face *> records;  // their records, installed at the end
    std::vector<double> shifts;   // two per face
    std::vector<boundary_row> rows;
    int layer_face = 1, layer_surface = 1;
};

// A fresh entry at the store's end, reserved first (the array may move).
int append_entry(iso_assembly &a, int type, int layer, int he_id, void *record)
{
    if (reserve_gco_entries(a.store, 1) != 0)
        return -1;
    entity_header *h = create_entity_header(HEADER_FIELDS, type, layer, 'm', 'y', 'y', 'g');
    if (!h)
        return -1;
    const int id = a.store->num_ents++;
    gco_data &e = a.store->gco_data[id];
    e.he_id = he_id;
    e.tg_id = GCO_ID_FREE;
    e.header = h;
    e.relations = nullptr;
    e.attributes = nullptr;
    // The entry owns the record only once an id is returned. After -1 the caller still has to
    // release it.
    e.entity = record;
    return id;
}

int find_next_split_edge(const iso_assembly &a, double t, int s, int *next)
{
    // The line is followed with the piece on its left. In direction 1 the piece below the line has
    // it as its right border and goes up in v; in direction 2 the line is its top border and is
    // followed towards smaller u. For side 2 both turn round.
    const bool growing = (a.direction == 1) == (s == 1);
    int best = -1;
    double best_d = 1e6;
    for (int k = 0; k < a.n; k++) {
        // Only starts on the same side that lie on the line can follow a gap.
        if (a.side[size_t(k)] != s || a.curvends[size_t(2 * k)] != 1)
            continue;
        const double d = growing ? a.curveuv[size_t(2 * k)] - t : t - a.curveuv[size_t(2 * k)];
        // The nearest start strictly ahead wins: leaving at 2 with growing parameters and starts
        // at 1, 5 and 9 leads to 5.
        if (d > 0 && d < best_d) {
            best_d = d;
            best = k;
        }
    }
    // A gap of no length: the next use starts where this one ended.
    if (best < 0)
        for (int k = 0; k < a.n; k++)
            if (a.side[size_t(k)] == s && a.curvends[size_t(2 * k)] == 1 && !a.used[size_t(k)] &&
                std::fabs(a.curveuv[size_t(2 * k)] - t) <= 1e-12) {
                best = k;
                break;
            }
    if (best < 0)
        return -1;
    *next = best;
    return 0;
}

int trace_split_face_loop(iso_assembly &a, int start, std::vector<int> *loop, int *gaps)
{
    loop->assign(1, start);
    a.used[size_t(start)]++;
    *gaps = 0;
    int c = start;
    // A closed loop takes at most n entries, so the bound ends the walk when the links never come
    // back to the start.
    for (int step = 0; step < a.n; step++) {
        int next = -1;
        // A positive mark means that the loop leaves the boundary here and goes on along the line;
        // each such gap later needs one extra edge. Any other value is the negated index of the
        // next entry.
        if (a.curvends[size_t(2 * c + 1)] > 0) {
            if (find_next_split_edge(a, a.curveuv[size_t(2 * c + 1)], a.side[size_t(c)], &next) != 0) {
                progress_error("Error in split face assembly - unlinked gap in boundary\n");
                return -1;
            }
            (*gaps)++;
        } else {
            next = -a.curvends[size_t(2 * c + 1)];
        }
        if (next == start)
            return 0;
        if (next < 0 || next >= a.n)
            break;
        loop->push_back(next);
        a.used[size_t(next)]++;
        c = next;
    }
    progress_error("Error in split face assembly - face not closed\n");
    return -1;
}

int create_split_surface(iso_assembly &a, int s, int *new_surface, double shift[2])
{
    gco_data *E = a.store->gco_data;
    const int sid = a.input->surfid;
    const int type = asm_type(E, sid);
    double box[4];
    get_gco_surface_extents(E, sid, box);
    double lo[2] = {box[0], box[1]}, hi[2] = {box[2], box[3]};
    const int c = a.direction - 1;
    // Side 1 keeps the range up to the line and side 2 the range from it; the other direction
    // keeps its full extent.
    if (s == 1)
        hi[c] = a.iso;
    else
        lo[c] = a.iso;
    void *copy = nullptr;
    void *src = E[sid].entity;
    if (type == PSURFACE)
        copy = copy_partial_psurface(static_cast<const psurface *>(src), lo[0], hi[0], lo[1], hi[1]);
    else if (type == TCYLINDER)
        copy = copy_tcylinder(reinterpret_cast<tcylinder **>(&src));
    else if (type == SREVOLUTION)
        copy = copy_srevolution(reinterpret_cast<srevolution **>(&src));
    // Also reached for a surface type that none of the branches above copies.
    if (!copy) {
        progress_error("Error - surface %d of type %d cannot be copied for split face %d\n", sid, type, a.face_id);
        return -1;
    }
    const int id = append_entry(a, type, a.layer_surface, a.store->gco_data[sid].he_id, copy);
    if (id < 0) {
        const gco_kind_ops *ops = gco_kind(type);
        ops->release(&copy);
        return -1;
    }
    // The append may have moved the array, so the old E must not be used any more.
    E = a.store->gco_data;
    if (E[sid].attributes) {
        attributes *at = copy_attributes(&E[sid].attributes);
        if (!at)
            return -1;
        E[id].attributes = at;
        int row = -1;
        if (get_attribute_index(E, id, kPdegenCode, &row) == 0) {
            // An attribute of this code whose first value is 6 is not carried over to the piece;
            // others stay.
            int n = 16;
            int32_t values[16];
            if (get_int_arr_attribute(E, id, row, &n, values) == 0 && n > 0 && values[0] == 6)
                delete_attribute(E, id, row);
        }
    }
    const int rc = c == 0 ? trim_gco_surface_u(E, id, lo[0], hi[0]) : trim_gco_surface_v(E, id, lo[1], hi[1]);
    if (rc != 0) {
        progress_error("Error in trimming of split surface\n");
        return -1;
    }
    // Cut across this direction, the piece no longer closes on itself there, so the copied flag is
    // cleared.
    if (type == PSURFACE) {
        psurface *ps = static_cast<psurface *>(E[id].entity);
        if (c == 0)
            ps->uclosed = 0;
        else
            ps->vclosed = 0;
    }
    // The low corner of the piece is kept so that the uv curves of a psurface piece can be moved
    // by it later.
    shift[0] = lo[0];
    shift[1] = lo[1];
    *new_surface = id;
    return 0;
}

int create_iso_boundary_edge(iso_assembly &a, double pa, double pb, int A, int B, int face_id, int *edge_id)
{
    gco_data *E = a.store->gco_data;
    int type = 0;
    void *curve = nullptr;
    if (create_surface_iso_curve(E, a.input->surfid, a.direction, a.iso, 0, &type, &curve) != 0) {
        progress_error("Error in generation of surface edge curve\n");
        return -1;
    }
    const int cid = append_entry(a, type, a.layer_surface, 0, curve);
    if (cid < 0) {
        gco_kind(type)->release(&curve);
        return -1;
    }
    E = a.store->gco_data;
    // Crossings found again by inversion may lie a little past the ends of
    // the iso curve: those within ten tolerances are taken to its ends.
    // (A conic's angles wrap round: they are left to the trim.)
    double t0 = 0, t1 = 0;
    if (type != CONIC && get_gco_curve_extents(E, cid, &t0, &t1) == 0) {
        const double lo = std::fmin(t0, t1), hi = std::fmax(t0, t1), slack = 10 * a.tol;
        for (double *p : {&pa, &pb}) {
            // With a tolerance of 5e-6 the slack is 5e-5: on a range of 0 to 1 a value of 1.00003
            // is taken to 1, while 1.0001 is an error.
            if (*p < lo - slack || *p > hi + slack) {
                progress_error("Error in trim of surface edge curve - parameter %g outside %g to %g\n", *p, lo, hi);
                return -1;
            }
            *p = std::fmin(hi, std::fmax(lo, *p));
        }
    }
    // The range is set in ascending order whichever way the loop runs; the reversal below then
    // makes the curve run from A to B.
    if (set_curve_param_range(E, cid, std::fmin(pa, pb), std::fmax(pa, pb)) != 0) {
        progress_error("Error in trim of surface edge curve\n");
        return -1;
    }
    if (pa > pb)
        reverse_curve(&E[cid]);
    // The second face stays -1 until the piece across the line takes up the same edge.
    const int32_t faces[2] = {face_id, -1}, verts[2] = {A, B};
    edge *e = create_edge(2200, cid, 1, faces, verts);
    const int eid = e ? append_entry(a, EDGE, a.layer_surface, 1, e) : -1;
    if (eid < 0) {
        free_edge(&e);
        return -1;
    }
    E = a.store->gco_data;
    // Both vertices must list the new edge. They are changed in place, which is why the journal
    // saves the vertices of the input edges beforehand.
    if (add_vertex_edge(E, a.store->num_ents, A, eid) != 0 || add_vertex_edge(E, a.store->num_ents, B, eid) != 0)
        return -1;
    *edge_id = eid;
    return 0;
}

int add_split_boundary_edge(iso_assembly &a, double pa, double pb, int A, int B, face *rec, int *use, int face_id)
{
    // Each piece gets its own uv line, drawn from pa to pb and so along its loop, even when the 3D
    // edge is shared and runs the other way.
    pcurve *line = nullptr;
    if (a.direction == 1)
        create_uv_line_pcurve(a.iso, pa, a.iso, pb, &line);
    else
        create_uv_line_pcurve(pa, a.iso, pb, a.iso, &line);
    if (!line)
        return -1;
    const int sense = pb > pa ? 1 : -1;
    for (auto &r : a.rows)
        if (r.from == B && r.to == A && r.sense == -sense) {
            edge *e = asm_edge(a.store->gco_data, r.edge_id);
            rec->edgeptr[*use] = r.edge_id;
            rec->direction[*use] = -1;
            rec->edgecurve[*use] = line;
            (*use)++;
            e->faceid[1] = face_id;
            e->nface = 2;
            r.sense = 0;
            return 0;
        }
    int eid = -1;
    if (create_iso_boundary_edge(a, pa, pb, A, B, face_id, &eid) != 0) {
        free_pcurve(&line);
        return -1;
    }
    rec->edgeptr[*use] = eid;
    rec->direction[*use] = 1;
    rec->edgecurve[*use] = line;
    (*use)++;
    a.rows.push_back({A, B, sense, eid});
    return 0;
}

// The vertex at the end (at_end) or start of use k, through the uses
// before (after) it when k has no edge.
int use_vertex(iso_assembly &a, const std::vector<int> &loop, size_t q, bool at_end)
{
    // An entry without an edge has no vertex of its own, so the walk goes back for an end, or on
    // for a start, to the nearest entry that has one. -1 means that no entry of the loop has an
    // edge.
    const size_t m = loop.size();
    for (size_t step = 0; step < m; step++) {
        const size_t at = at_end ? (q + m - step) % m : (q + step) % m;
        const int k = loop[at];
        const edge *e = asm_edge(a.store->gco_data, a.input->edgeptr[k]);
        if (!e)
            continue;
        const bool forward = a.input->direction[k] >= 1;
        if (at_end)
            return forward ? e->vertid[1] : e->vertid[0];
        return forward ? e->vertid[0] : e->vertid[1];
    }
    return -1;
}

int assemble_split_domain(iso_assembly &a, int start)
{
    std::vector<int> loop;
    int gaps = 0;
    if (trace_split_face_loop(a, start, &loop, &gaps) != 0)
        return -1;
    const int s = a.side[size_t(start)];
    // The first piece keeps the id of the input face; each later one gets a new entry with a copy
    // of the attributes. The new entry has no record until the commit.
    const bool first = a.ids.empty();
    int fid = a.face_id;
    if (!first) {
        const gco_data &in = a.store->gco_data[a.face_id];
        const int he = in.he_id >= 0 ? in.he_id : a.store->gco_data[a.input->surfid].he_id;
        fid = append_entry(a, FACE, a.layer_face, he, nullptr);
        if (fid < 0)
            return -1;
        // Fetched again, because the append may have moved the array.
        gco_data &fe = a.store->gco_data[a.face_id];
        if (fe.attributes && !(a.store->gco_data[fid].attributes = copy_attributes(&fe.attributes)))
            return -1;
    }
    int surf = -1;
    double shift[2];
    if (create_split_surface(a, s, &surf, shift) != 0)
        return -1;
    // Room for the traced entries and one line edge per gap.
    face *rec = create_face(2100, a.input->solid, surf, 1, int(loop.size()) + gaps, a.input->dirn);
    if (!rec)
        return -1;
    // Entered in the work data before it is filled, so that a failure further down still finds the
    // record and frees it.
    a.ids.push_back(fid);
    a.sides.push_back(s);
    a.records.push_back(rec);
    a.shifts.push_back(shift[0]);
    a.shifts.push_back(shift[1]);
    // Counted whole until the uses are in, so that a record dropped half
    // filled frees the curves already put in it.
    rec->nedges[0] = int(loop.size()) + gaps;
    int use = 0;
    for (size_t q = 0; q < loop.size(); q++) {
        const int k = loop[q];
        pcurve *src = a.input->edgecurve[k];
        pcurve *cp = src ? copy_pcurve(&src) : nullptr;
        if (src && !cp) {
            progress_error("Error - Out of Memory in Assemble Split Domain\n");
            return -1;
        }
        rec->edgeptr[use] = a.input->edgeptr[k];
        rec->direction[use] = a.input->direction[k];
        rec->edgecurve[use] = cp;
        use++;
        if (edge *e = asm_edge(a.store->gco_data, a.input->edgeptr[k])) {
            // Only the first slot that names the input face is changed. An edge that the face uses
            // twice therefore gives one slot to each piece when its two uses part.
            for (int slot = 0; slot < 2; slot++)
                if (e->faceid[slot] == a.face_id) {
                    e->faceid[slot] = fid;
                    break;
                }
        }
        if (a.curvends[size_t(2 * k + 1)] > 0) {
            // The gap runs from the end of this entry to the start of the next one in the traced
            // loop. With a single entry that is the same entry, and the line closes the loop on
            // itself.
            const size_t qn = (q + 1) % loop.size();
            const int j = loop[qn];
            const int A = use_vertex(a, loop, q, true), B = use_vertex(a, loop, qn, false);
            if (A < 0 || B < 0 ||
                add_split_boundary_edge(a, a.curveuv[size_t(2 * k + 1)], a.curveuv[size_t(2 * j)], A, B, rec, &use,
                                        fid) != 0)
                return -1;
        }
    }
    rec->nedges[0] = use;
    return 0;
}

// Whether any face other than face_id lies on the surface: the faces of
// its solid, or every face of the store when it has none.
bool surface_shared(gco_block *store, int face_id, int surf)
{
    // Called after the commit, so the solid is read from the new record, which took it over from
    // the input face. The pieces already lie on their own surfaces and do not count as users of
    // the old one.
    const gco_data *E = store->gco_data;
    const int solid = static_cast<const face *>(E[face_id].entity)->solid;
    const int st = asm_type(E, solid);
    if (st == BREPSOL || st == OPENSOL) {
        const brep *b = static_cast<const brep *>(E[solid].entity);
        int total = 0;
        // The face ids of all shells follow one another in one list, so the counts are added up.
        for (int k = 0; k < b->nshells; k++)
            total += b->nfaces[k];
        for (int k = 0; k < total; k++) {
            const int id = b->faceid[k];
            if (id != face_id && asm_type(E, id) == FACE && static_cast<const face *>(E[id].entity)->surfid == surf)
                return true;
        }
        return false;
    }
    for (int id = 0; id < store->num_ents; id++)
        if (id != face_id && E[id].he_id >= 0 && asm_type(E, id) == FACE &&
            static_cast<const face *>(E[id].entity)->surfid == surf)
            return true;
    return false;
}

int build_iso_split_faces(iso_assembly &a, int *extra_count, int **extra_ids)
{
    auto on_line = [&](int k) { return a.curvends[size_t(2 * k)] > 0 || a.curvends[size_t(2 * k + 1)] > 0; };
    int start = -1;
    // A piece on side 1 is preferred as the first, which makes it the one that keeps the input
    // face's id.
    for (int k = 0; k < a.n && start < 0; k++)
        if (on_line(k) && a.side[size_t(k)] == 1)
            start = k;
    for (int k = 0; k < a.n && start < 0; k++)
        if (on_line(k))
            start = k;
    // Each turn traces one piece from an unused entry that touches the line; the bound on the
    // number of pieces keeps the loop finite.
    while (start >= 0 && int(a.ids.size()) < 2 * a.n) {
        if (assemble_split_domain(a, start) != 0)
            return -1;
        start = -1;
        for (int k = 0; k < a.n && start < 0; k++)
            if (!a.used[size_t(k)] && on_line(k))
                start = k;
    }
    // Entries still unused belong to loops that never change side. They are handed to the pieces
    // as inner loops, and those that fit none are counted in lost.
    int lost = 0;
    for (int k = 0; k < a.n; k++)
        if (!a.used[size_t(k)] && assemble_internal_domain(a.store->gco_data, a.ids.data(), a.sides.data(),
                                                           a.records.data(), int(a.ids.size()), a.input, a.side.data(),
                                                           a.used.data(), a.n, k, a.curvends.data(), &lost) != 0)
            return -1;
    if (lost > 0)
        progress_error("%d inner loops of face %d lie in no piece of its split: kept with face %d\n", lost, a.face_id,
                       a.face_id);
    gco_data *E = a.store->gco_data;
    const int sid = a.input->surfid;
    if (asm_type(E, sid) == PSURFACE) {
        const int c = a.direction - 1;
        for (size_t f = 0; f < a.records.size(); f++) {
            face *r = a.records[f];
            for (int q = 0, m = face_entry_count(r); q < m; q++)
                if (pcurve *pc = r->edgecurve[q]) {
                    // Only the cut direction is shifted. With a cut at u = 0.4, poles at 0.4 and 1
                    // on the upper piece become 0 and 0.6.
                    for (int i = 0; i < pc->npoints; i++)
                        pc->points[4 * i + c] -= a.shifts[2 * f + size_t(c)];
                    // The cache was built for the old pole positions and must not outlive them.
                    free_pcurve_cache(&pc->cache);
                }
        }
    }
    // Commit: the records go into their entries, the input face record and
    // (when no other face uses it) its surface are retired.
    for (size_t f = 0; f < a.records.size(); f++) {
        gco_data &e = E[a.ids[f]];
        // The first piece sits in the input face's entry, so the old record is freed before it is
        // overwritten.
        if (f == 0) {
            face *old = static_cast<face *>(e.entity);
            free_face(&old);
        }
        e.entity = a.records[f];
        a.records[f] = nullptr;
    }
    // The record behind input was freed in the loop above, so the pointer is cleared; from here on
    // only the saved surface id may be used.
    a.input = nullptr;
    if (!surface_shared(a.store, a.face_id, sid)) {
        free_gco_entity(E, sid);
        // The entry stays in the array, marked free and without a type, so the ids of other
        // entries do not change.
        E[sid].he_id = GCO_ID_FREE;
        if (E[sid].header)
            E[sid].header->entity_type = 0;
    }
    const int extra = int(a.ids.size()) - 1;
    *extra_count = extra > 0 ? extra : 0;
    *extra_ids = nullptr;
    if (extra > 0) {
        *extra_ids = static_cast<int *>(std::malloc(sizeof(int) * size_t(extra)));
        // The pieces are already in the store here, so undoing them is left to the journal; their
        // records are null in the work data and are not freed twice.
        if (!*extra_ids)
            return -1;
        for (int k = 0; k < extra; k++)
            (*extra_ids)[k] = a.ids[size_t(k + 1)];
    }
    return 0;
}

}  // namespace

int classify_split_edge_side(const pcurve *pc, int direction, double iso, double tol, int *side, int *on_line)
{
    if (!pc || !pc->points || pc->npoints < 1 || (direction != 1 && direction != 2))
        return -1;
    const int c = direction - 1;
    const double lo = iso - tol, hi = iso + tol;
    auto cv = [&](int i) { return pc->points[4 * i + c] + pc->origin[c]; };
    // Class 0 lies below the band of one tolerance round the line, 1 inside it and 2 above it.
    // Later poles may move the class off the line but not from one side to the other.
    int cls = cv(0) < lo ? 0 : cv(0) < hi ? 1 : 2;
    for (int i = 1; i < pc->npoints; i++) {
        const double x = cv(i);
        if (x < lo) {
            // The poles lie on both sides, so the curve has no single side. With the line at 1 and
            // a tolerance of 0.05, poles at 0.5, 1.02, 0.7 give side 1, while 0.5 and 1.2 fail.
            if (cls == 2)
                return -1;
            cls = 0;
        } else if (x > hi) {
            if (cls == 0)
                return -1;
            cls = 2;
        }
    }
    *on_line = cls == 1 ? 1 : 0;
    if (cls == 1) {
        // A curve on the line has no side of its own, so its running direction decides, by the
        // same rule that find_next_split_edge follows: the piece lies on the left. The origin
        // cancels out in the comparison.
        const int o = 1 - c, last = pc->npoints - 1;
        const bool growing = pc->points[4 * last + o] > pc->points[o];
        *side = direction == 1 ? (growing ? 1 : 2) : (growing ? 2 : 1);
    } else {
        *side = cls == 0 ? 1 : 2;
    }
    return 0;
}

int assemble_iso_split_faces(gco_block *store, int face_id, int direction, double iso, double tol, int *extra_count,
                             int **extra_ids)
{
    if (!store || asm_type(store->gco_data, face_id) != FACE || (direction != 1 && direction != 2) || !extra_count ||
        !extra_ids)
        return -1;
    iso_assembly a;
    a.store = store;
    a.face_id = face_id;
    a.input = static_cast<face *>(store->gco_data[face_id].entity);
    a.direction = direction;
    a.iso = iso;
    a.tol = tol;
    a.n = face_entry_count(a.input);
    const int n = a.n;
    // Nothing to split is a success, and the outputs are left as the caller set them.
    if (n < 1 || !a.input->edgecurve)
        return 0;
    a.side.assign(size_t(n), 0);
    a.used.assign(size_t(n), 0);
    a.curvends.assign(size_t(2 * n), kUnset);
    a.curveuv.assign(size_t(2 * n), double(kUnset));
    a.layer_face = store->gco_data[face_id].header->layer_number;
    const int sid = a.input->surfid;
    if (sid >= 0 && store->gco_data[sid].header)
        a.layer_surface = store->gco_data[sid].header->layer_number;
    for (int k = 0; k < n; k++) {
        int on = 0, ok = -1;
        // A curve that seems to cross is tried again with ten times the tolerance, up to five
        // tries in all: from 5e-6 the last one uses 0.05.
        double t = tol;
        for (int attempt = 0; attempt < 5 && ok != 0; attempt++, t *= 10)
            ok = classify_split_edge_side(a.input->edgecurve[k], direction, iso, t, &a.side[size_t(k)], &on);
        if (ok != 0) {
            progress_error("Error in face identification for edges\n");
            return -1;
        }
    }
    const int c = direction - 1;
    bool split = false, failed = false;
    for (int d = 0, first = 0; d < a.input->ndom; d++) {
        const int m = a.input->nedges[d] > 0 ? a.input->nedges[d] : 0;
        for (int q = 0; q < m; q++) {
            // p is the entry before k within the same loop; for the first entry it wraps round to
            // the last one.
            const int k = first + q, p = first + (q + m - 1) % m;
            if (a.side[size_t(k)] == a.side[size_t(p)]) {
                // Same side: the two entries are linked both ways by negated index, so entry 0 is
                // stored as 0, which still does not count as a gap mark.
                a.curvends[size_t(2 * k)] = -p;
                a.curvends[size_t(2 * p + 1)] = -k;
                continue;
            }
            double ks[2], pe[2];
            uv_start(a.input->edgecurve[k], ks);
            uv_end(a.input->edgecurve[p], pe);
            // A change of side is possible only where both ends meet on the line. This uses the
            // plain tolerance, not the widened one.
            if (std::fabs(ks[c] - iso) > tol || std::fabs(pe[c] - iso) > tol) {
                progress_error("Error in sort of iso split face edges\n");
                failed = true;
                continue;
            }
            split = true;
            a.curvends[size_t(2 * k)] = 1;
            a.curvends[size_t(2 * p + 1)] = 1;
            // The coordinate along the line is kept; tracing orders the gaps by it, and the line
            // edges take their ends from it.
            a.curveuv[size_t(2 * k)] = ks[1 - c];
            a.curveuv[size_t(2 * p + 1)] = pe[1 - c];
        }
        first += m;
    }
    // No loop changes side, so the face lies wholly on one side and stays as it is.
    if (!split)
        return 0;
    if (failed)
        return -1;
    split_journal j;
    begin_split_journal(&j, store);
    // Everything the assembly changes in place: the face, its surface, the
    // edges whose face lists move and the vertices that get new edges.
    bool saved = journal_split_entry(&j, face_id) == 0 && journal_split_entry(&j, sid) == 0;
    for (int k = 0; k < n && saved; k++)
        if (const edge *e = asm_edge(store->gco_data, a.input->edgeptr[k])) {
            saved = journal_split_entry(&j, a.input->edgeptr[k]) == 0 && journal_split_entry(&j, e->vertid[0]) == 0 &&
                    journal_split_entry(&j, e->vertid[1]) == 0;
        }
    if (!saved || build_iso_split_faces(a, extra_count, extra_ids) != 0) {
        // Only records not yet handed to the store are left here. They are freed separately,
        // because the journal restores entries and does not know of them.
        for (face *r : a.records)
            if (r)
                free_face(&r);
        rollback_split_journal(&j);
        *extra_count = 0;
        *extra_ids = nullptr;
        return -1;
    }
    end_split_journal(&j);
    return 0;
}
