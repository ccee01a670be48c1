// The solid check driver and the NX writer's edge pass.
#include "brep/check/solid_check.h"

#include "brep/check/curve_segment_tree.h"
#include "brep/check/edge_curve_simplify.h"
#include "brep/check/edge_edge_width.h"
#include "brep/check/edge_lengths.h"
#include "brep/check/edge_tolerance_improvement.h"
#include "brep/check/face_corners.h"
#include "brep/check/face_self_intersection.h"
#include "brep/check/face_split_domains.h"
#include "brep/check/solid_check_attributes.h"
#include "brep/check/solid_gaps.h"
#include "brep/split/topology_edits.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attribute_info.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_projection.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

// Measures one solid at a time and stores the results as attributes on its faces, edges and
// vertices. Tables of those entities are built first; the gap passes fill rows parallel to the
// edge and vertex tables, and the face measures find their edges by row number. Edge lengths are
// stored before the faces are visited, because the reconciliation that ends each face's turn reads
// them back to tell a short edge from a strip. The store-wide pass runs this check on one solid
// after another and goes on to change curves only where the status was 0.
bool sc_is_solid(gco_data *entries, int num_ents, int id)
{
    const int t = topology_entry_type(entries, num_ents, id);
    return (t == BREPSOL || t == OPENSOL) && entries[id].he_id >= 0;
}

const edge *sc_edge(gco_data *entries, int num_ents, int id)
{
    return topology_entry_type(entries, num_ents, id) == EDGE ? static_cast<const edge *>(entries[id].entity) : nullptr;
}

const vertex *sc_vertex(gco_data *entries, int num_ents, int id)
{
    return topology_entry_type(entries, num_ents, id) == VERTEX ? static_cast<const vertex *>(entries[id].entity)
                                                                : nullptr;
}

// Copies the list into a malloc block that the caller releases with free. An empty list still asks
// for one element, so a null result means that memory ran out and not that the list was empty.
template <typename T>
T *sc_copy(const std::vector<T> &v)
{
    T *out = static_cast<T *>(std::malloc(sizeof(T) * (v.empty() ? 1 : v.size())));
    if (out)
        std::copy(v.begin(), v.end(), out);
    return out;
}

// Packs the edge's kind into one number. A missing edge or one with fewer than two faces gives
// 1000 + bnd1, and form 2 gives 1. Otherwise the hundreds digit tells the form group: bnd1 = 3 and
// bnd2 = 2 give 132 for form 1 and 232 for form 3.
int sc_type_and_form(const edge *e, const edge_data &r)
{
    if (!e || e->nface < 2)
        return 1000 + r.bnd1;
    if (r.form == 2)
        return 1;
    if (r.form < 2)
        return 100 + 10 * r.bnd1 + r.bnd2;
    return 200 + 10 * r.bnd1 + r.bnd2;
}

// Largest distance from the vertex to the curves of all its listed edges
// (at tolerance 1e-6 / units factor).
double sc_vertex_curve_gap(gco_data *entries, int num_ents, const vertex_data &v, const edge_data *rows, int nrows)
{
    const vertex *V = sc_vertex(entries, num_ents, v.id);
    double m = 0.0;
    for (int k = 0; V && k < v.room; k++) {
        // Entries of edges are row numbers in the edge table, not entity ids; those outside the
        // table are skipped. A failed projection is skipped too, so the result covers just the
        // curves that could be measured, and it is 0 when there were none.
        const int r = v.edges[k];
        if (r < 0 || r >= nrows)
            continue;
        const edge *e = sc_edge(entries, num_ents, rows[r].id);
        double foot[3], t, d;
        if (e && project_point_to_gco_curve(entries, e->curvid, V->org, foot, &t, &d) == 0)
            m = std::max(m, d);
    }
    return m;
}

// The first attribute row of the code, -1 when none.
int sc_row(gco_data *entries, int id, int code)
{
    int row = -1;
    return get_attribute_index(entries, id, code, &row) == 0 ? row : -1;
}

// The face's curve ids of the edges around slot h: its own and the edges
// meeting it at its two vertices (-10 where there is none).
void sc_strip_curves(gco_data *entries, int num_ents, int face_id, int E, int curves[3])
{
    // -10 marks a place without a curve and is passed over by sc_names. A failed lookup below
    // leaves its mark standing, so the places stay fixed: own curve, neighbour at the start
    // vertex, neighbour at the end vertex.
    curves[0] = curves[1] = curves[2] = -10;
    const edge *e = sc_edge(entries, num_ents, E);
    if (!e)
        return;
    curves[0] = e->curvid;
    for (int k = 0; k < 2; k++) {
        int other = -1;
        if (find_adjacent_face_edge(entries, num_ents, face_id, E, e->vertid[k], &other) == 0) {
            const edge *o = sc_edge(entries, num_ents, other);
            if (o)
                curves[k + 1] = o->curvid;
        }
    }
}

// True when either of the attribute's first two values, read as a curve id, is among the three
// curves. Values 12 and 40 match curves {7, 40, -10} through the 40. An attribute with fewer than
// two values names no pair and does not match.
bool sc_names(const Gco_attribute &a, const int curves[3])
{
    if (a.count < 2)
        return false;
    for (int k = 0; k < 3; k++)
        if (curves[k] != -10 && (int(a.values[0].d) == curves[k] || int(a.values[1].d) == curves[k]))
            return true;
    return false;
}

}  // namespace

// Needs the face count to reach the row list of each face. A null faces pointer is accepted, and
// so is a face whose edge_rows is still null, which lets the builder call this on half-made
// tables.
void free_solid_check_tables(int nfaces, int *edge_ids, int *vertex_ids, face_data *faces)
{
    for (int f = 0; faces && f < nfaces; f++)
        std::free(faces[f].edge_rows);
    std::free(faces);
    std::free(edge_ids);
    std::free(vertex_ids);
}

// Works in two steps: walk the faces collecting entity ids per slot while numbering edges and
// vertices, then turn the collected ids into row numbers. The outputs are set to zero and null
// first and filled only after the last allocation succeeded, so a failure hands nothing to the
// caller.
int build_solid_check_tables(gco_data *entries, int num_ents, int solid, int *nfaces, int *nedges, int *nverts,
                             int **edge_ids, int **vertex_ids, face_data **faces)
{
    *nfaces = *nedges = *nverts = 0;
    *edge_ids = *vertex_ids = nullptr;
    *faces = nullptr;
    if (!sc_is_solid(entries, num_ents, solid))
        return -1;
    const brep *b = static_cast<const brep *>(entries[solid].entity);
    const int total = brep_face_total(b);
    std::vector<int> face_ids, edges, verts;
    std::unordered_map<int, int> edge_row, vert_row;
    auto add_vertex = [&](int v) {
        // emplace refuses a vertex that is already known, so the order of verts is the order of
        // first meeting and no id enters twice. Ids that are not vertices are dropped here, which
        // spares the callers the test.
        if (sc_vertex(entries, num_ents, v) && vert_row.emplace(v, int(verts.size())).second)
            verts.push_back(v);
    };
    std::vector<std::vector<int>> rows;
    for (int k = 0; k < total && b->faceid; k++) {
        const int fid = b->faceid[k];
        if (topology_entry_type(entries, num_ents, fid) != FACE)
            continue;
        const face *f = static_cast<const face *>(entries[fid].entity);
        face_ids.push_back(fid);
        rows.emplace_back();
        for (int s = 0, n = face_entry_count(f); f->edgeptr && s < n; s++) {
            const int id = f->edgeptr[s];
            // A negative slot is a vertex loop holding the negated vertex id: -57 stands for
            // vertex 57. It adds no edge row.
            if (id < 0) {
                add_vertex(-id);
                continue;
            }
            const edge *e = sc_edge(entries, num_ents, id);
            if (!e)
                continue;
            // An edge takes its row when met from its first face. A second use in that same face
            // finds the id already present and changes nothing.
            if (e->faceid[0] == fid && edge_row.emplace(id, int(edges.size())).second) {
                edges.push_back(id);
                for (int x = 0; x < 2; x++) {
                    // A closed edge starts and ends in one vertex, so its second end has nothing
                    // to add.
                    if (x == 1 && e->vertid[1] == e->vertid[0])
                        break;
                    const vertex *v = sc_vertex(entries, num_ents, e->vertid[x]);
                    if (v && v->ncurves > 0 && v->edgelist[0] == id)
                        add_vertex(e->vertid[x]);
                }
            }
            // Each use is kept, unlike in the edge table: an edge used twice by this face appears
            // twice here, so that the list stays in step with the real slots.
            rows.back().push_back(id);
        }
    }
    // Edges owned by a face outside the solid, and vertices whose first
    // listed edge is not here, are still measured once.
    for (const auto &r : rows)
        for (int id : r)
            if (edge_row.emplace(id, int(edges.size())).second)
                edges.push_back(id);
    for (size_t i = 0; i < edges.size(); i++) {
        const edge *e = sc_edge(entries, num_ents, edges[i]);
        add_vertex(e->vertid[0]);
        add_vertex(e->vertid[1]);
    }
    // calloc leaves edge_rows null in the faces not yet filled, which the release on failure below
    // depends on.
    face_data *fd = static_cast<face_data *>(std::calloc(face_ids.empty() ? 1 : face_ids.size(), sizeof(face_data)));
    int *ei = sc_copy(edges), *vi = sc_copy(verts);
    bool ok = fd && ei && vi;
    for (size_t k = 0; ok && k < face_ids.size(); k++) {
        fd[k].id = face_ids[k];
        fd[k].nedges = int(rows[k].size());
        std::vector<int> r;
        // The passes above gave a row to each id in rows, so this lookup finds an existing entry
        // and does not insert a new one.
        for (int id : rows[k])
            r.push_back(edge_row[id]);
        fd[k].edge_rows = sc_copy(r);
        ok = fd[k].edge_rows != nullptr;
    }
    if (!ok) {
        free_solid_check_tables(int(face_ids.size()), ei, vi, fd);
        return -1;
    }
    *nfaces = int(face_ids.size());
    *nedges = int(edges.size());
    *nverts = int(verts.size());
    *edge_ids = ei;
    *vertex_ids = vi;
    *faces = fd;
    return 0;
}

int reconcile_face_check_attributes(gco_data *entries, int num_ents, int face_id, double x)
{
    if (topology_entry_type(entries, num_ents, face_id) != FACE)
        return 0;
    // A sliver explains the other findings on the face, so they go. One pass removes at most one
    // attribute per code; passes repeat until one removes nothing, with 100 as the limit.
    if (sc_row(entries, face_id, CHECK_FACE_SLIVER_WIDTH) >= 0) {
        for (int pass = 0; pass < 100; pass++) {
            int gone = 0;
            for (int code : {CHECK_FACE_SELF_INTERSECT, CHECK_FACE_MIN_WIDTH, CHECK_FACE_EDGE_EDGE_WIDTH}) {
                const int r = sc_row(entries, face_id, code);
                if (r >= 0 && delete_attribute(entries, face_id, r) == 0)
                    gone++;
            }
            if (!gone)
                break;
        }
    }
    const face *f = static_cast<const face *>(entries[face_id].entity);
    const int n = face_entry_count(f);
    std::vector<double> values;
    // Each pass reads the widths afresh, because a deletion in the previous one ends its slot loop
    // and may have followed a change of the stored values. The limit of 50 ends the loop even if a
    // deletion keeps failing.
    for (int pass = 0; pass < 50; pass++) {
        bool deleted = false;
        const int widths = sc_row(entries, face_id, CHECK_FACE_EDGE_EDGE_WIDTH);
        if (widths < 0)
            break;
        int code = 0, count = 0;
        char type = 0;
        if (get_attribute_info(entries, face_id, widths, &code, &type, &count) != 0 || type != 'd')
            break;
        values.assign(size_t(count), 0.0);
        int got = count;
        if (get_attribute_double_values(entries, face_id, widths, &got, values.data()) != 0)
            break;
        // Widths are stored one per loop slot, so index h means the same slot in both lists; the
        // shorter of the two bounds the walk.
        const int slots = std::min(n, got);
        for (int h = 0; h < slots && !deleted; h++) {
            // Only a width inside the window counts as a strip. With x = 0.01 that is above 1e-7
            // and below 0.0101; the filler of twice the width tolerance lies outside it when both
            // tolerances are equal.
            if (!(values[h] > 1e-5 * x && values[h] < 1.01 * x) || f->edgeptr[h] <= 0)
                continue;
            const int E = f->edgeptr[h];
            int curves[3];
            sc_strip_curves(entries, num_ents, face_id, E, curves);
            // At most one finding is removed per slot: the minimum width is tried first, and the
            // self-intersection only when that one does not name a curve of this strip.
            const int mw = sc_row(entries, face_id, CHECK_FACE_MIN_WIDTH);
            if (mw >= 0 && sc_names(entries[face_id].attributes->items[mw], curves)) {
                delete_attribute(entries, face_id, mw);
                deleted = true;
            } else {
                const int si = sc_row(entries, face_id, CHECK_FACE_SELF_INTERSECT);
                if (si >= 0 && sc_names(entries[face_id].attributes->items[si], curves)) {
                    delete_attribute(entries, face_id, si);
                    deleted = true;
                }
            }
            // Tested even when a finding was just deleted. The length must have been stored on the
            // edge beforehand; without it the slot remains a strip.
            const int lr = sc_row(entries, E, CHECK_EDGE_CURVE_LENGTH);
            if (lr >= 0 && entries[E].attributes->items[lr].count > 0 &&
                entries[E].attributes->items[lr].values[0].d < 1.01 * x) {
                // A short edge, not a strip.
                values[h] = 10 * x;
                bool more = false;
                for (int k = 0; k < slots && !more; k++)
                    more = values[k] > 1e-5 * x && values[k] < 1.01 * x;
                // The row is looked up again, since the deletions above may have changed the
                // face's attribute list. If another strip remains, the altered widths are written
                // back; if none does, the whole attribute goes and the next pass stops for lack of
                // widths.
                const int w2 = sc_row(entries, face_id, CHECK_FACE_EDGE_EDGE_WIDTH);
                if (w2 >= 0) {
                    if (more) {
                        set_attribute_double_values(entries, face_id, w2, got, values.data());
                    } else {
                        delete_attribute(entries, face_id, w2);
                        deleted = true;
                        break;
                    }
                }
            }
        }
        if (!deleted)
            break;
    }
    return 0;
}

namespace {

// The measures of check_viewer_tols; with faces false only the edge and
// vertex tolerances (check_viewer_edge_vertex_tols).
int measure_solid(gco_data *entries, int num_ents, int solid, double a, double b, double c, bool faces_too)
{
    int nf = 0, ne = 0, nv = 0, *edge_ids = nullptr, *vertex_ids = nullptr;
    face_data *faces = nullptr;
    if (build_solid_check_tables(entries, num_ents, solid, &nf, &ne, &nv, &edge_ids, &vertex_ids, &faces) != 0)
        return -3;
    std::vector<edge_data> er(size_t(ne > 0 ? ne : 1));
    std::vector<vertex_data> vr(size_t(nv > 0 ? nv : 1));
    // The three statuses are added up, so 0 means that all passes succeeded. The recheck that
    // follows needs all of them, and its own failure is only reported and leaves the status alone.
    int status = calc_edge_gaps(entries, ne, edge_ids, er.data());
    status += calc_vertex_surface_gaps(entries, nv, vertex_ids, vr.data());
    status += link_vertex_edges(entries, nv, ne, nf, vr.data(), er.data());
    if (status == 0 && recheck_vertex_surface_gaps(entries, nv, vr.data()) != 0)
        progress_error("Error in processing vertex surface gaps\n");
    // Old results must go before the first new one is written: a measure that fails or does not
    // apply this time writes nothing, and its former value would otherwise remain.
    clear_solid_check_attributes(entries, num_ents, solid);
    for (int i = 0; i < ne; i++) {
        edge_data &r = er[i];
        // The stored values carry a margin of 2 percent. With gaps 0.003 and 0.005 and a row
        // tolerance of 0.01, EDGE_TOL becomes 0.0051 from the gaps alone, while FACE_EDGE_TOL
        // becomes 0.0102 from the larger row tolerance.
        const double m = std::max(0.0, std::max(r.gap1, r.gap2));
        if (m > r.tol)
            r.tol = m;
        add_double_attribute_k_u(entries, r.id, CHECK_EDGE_TOL, "EDGE_TOL", 1.02 * m, 'u');
        const edge *e = sc_edge(entries, num_ents, r.id);
        if (e && e->nface > 1)
            add_double_attribute_k_u(entries, r.id, CHECK_FACE_EDGE_TOL, "FACE_EDGE_TOL", 1.02 * r.tol, 'u');
        add_int_attribute_k_u(entries, r.id, CHECK_EDGE_TYPE_AND_FORM, "EDGE_TYPE_AND_FORM", sc_type_and_form(e, r),
                              'u');
    }
    for (int k = 0; k < nv; k++) {
        const vertex_data &v = vr[k];
        double m = 0.0;
        for (int j = 0; j < v.nsurf; j++)
            m = std::max(m, v.dists[j]);
        for (int j = 0; j < v.room; j++)
            if (v.edges[j] < 0 && j < v.nsurf)
                progress_debug("ERROR : vertex_data[%d].edges[%d] = %d\n", k, j, v.edges[j]);
        // VERTEX_TOL covers surfaces and curves together: the largest of the first nsurf distances
        // is joined with the distance to the curves, projected here directly and so available even
        // when a gap pass failed.
        m = std::max(m, sc_vertex_curve_gap(entries, num_ents, v, er.data(), ne));
        add_double_attribute_k_u(entries, v.id, CHECK_VERTEX_TOL, "VERTEX_TOL", 1.02 * m, 'u');
    }
    // Skipped after a failed gap pass; the loop below then reads only the first nsurf distances of
    // a vertex instead of its full room.
    if (status == 0 && calc_vertex_curve_gaps(entries, nv, ne, vr.data(), er.data()) != 0)
        progress_error("Error in processing vertex edge gaps\n");
    for (int k = 0; k < nv; k++) {
        double m = 0.0;
        const int upto = status == 0 ? vr[k].room : vr[k].nsurf;
        for (int j = 0; j < upto; j++)
            m = std::max(m, vr[k].dists[j]);
        add_double_attribute_k_u(entries, vr[k].id, CHECK_VERTEX_CURVE_TOL, "VERTEX_CURVE_TOL", 1.02 * m, 'u');
    }
    if (!faces_too) {
        free_vertex_data_lists(vr.data(), nv);
        free_solid_check_tables(nf, edge_ids, vertex_ids, faces);
        return status;
    }
    for (int i = 0; i < ne; i++) {
        double length = 0.0;
        if (calc_edge_curve_length(entries, er[i].id, &length) == 0)
            add_double_attribute_k_u(entries, er[i].id, CHECK_EDGE_CURVE_LENGTH, "EDGE_CURVE_LENGTH", length, 'u');
    }
    // One segment tree per edge, shared by every face pair of the solid.
    std::vector<curve_segment_tree *> trees;
    // All trees or none: one edge without a usable curve frees those already made and empties the
    // list, which turns off the crossing search for the whole solid. The split domain search does
    // not need them.
    if (b > 0.0) {
        trees.assign(size_t(ne), nullptr);
        for (int i = 0; i < ne; i++) {
            const edge *e = sc_edge(entries, num_ents, er[i].id);
            const int curve = e ? e->curvid : -1;
            if (curve <= 0 || curve >= num_ents || !entries[curve].header ||
                create_curve_segment_tree(entries[curve].entity, entries[curve].header->entity_type, &trees[i]) != 0) {
                for (curve_segment_tree *t : trees)
                    free_curve_segment_tree(t);
                trees.clear();
                break;
            }
        }
    }
    std::vector<double> value(size_t(ne + 2));
    std::vector<curve_segment_tree *> face_trees;
    // The corner angles found for a face serve its sliver measures, which
    // also share their ranges and feet over the face's slots.
    face_sliver_memo *memo = create_face_sliver_memo();
    for (int k = 0; k < nf; k++) {
        const int fid = faces[k].id;
        const face *f = static_cast<const face *>(entries[fid].entity);
        const int n = face_entry_count(f);
        // The slot count can exceed the edge count, because it includes degenerate and vertex
        // slots and repeated uses of an edge.
        if (n > int(value.size())) {
            progress_debug("INFO : check_viewer_tols values realloc from %d to %d\n", int(value.size()), n);
            value.resize(size_t(n));
        }
        int wedge_face = 0;
        for (int i = 0; i < n; i++) {
            double angle = QX_TWO_PI;
            int wedge = 0;
            if (f->edgeptr[i] > 0 &&
                calc_face_edge_angle_memo(entries, num_ents, fid, i, a, memo, &angle, &wedge) == 0) {
                value[i] = angle;
                wedge_face |= wedge;
            } else {
                // A full turn is the neutral value: it keeps the slot's place in the array and
                // can't be chosen as the sharpest corner, which must be below a half turn.
                value[i] = QX_TWO_PI;
            }
        }
        add_double_arr_attribute_k_u(entries, fid, CHECK_FACE_EDGE_ANGLES, "FACE_EDGE_ANGLES", n, value.data(), 'u');
        bool sliver = false;
        if (a > 0.0) {
            // Picks the slot with the smallest angle strictly between 0 and a half turn; v stays
            // -1 when there is none.
            double B = QX_PI, g = 0.0;
            int v = -1;
            for (int i = 0; i < n; i++)
                if (value[i] > 0.0 && value[i] < QX_PI && value[i] < B) {
                    B = value[i];
                    v = i;
                }
            double w = 0.0;
            // Here g decides the verdict, and 2a means wide enough. A wedge is taken as wide
            // without measuring. A corner sharper than 45 degrees is measured from its own slot
            // alone; if that fails, or no corner is so sharp, the largest width over the slots
            // counts, and the first one above 1.1a settles it.
            if (wedge_face) {
                g = 2 * a;
            } else if (v >= 0 && B < QX_PI / 4 && f->edgeptr[v] > 0 &&
                       calc_face_sliver_width_memo(entries, num_ents, fid, v, a, memo, &w) == 0) {
                g = w > 1.1 * a ? 2 * a : std::max(w, 0.0);
            } else {
                for (int i = 0; i < n; i++) {
                    if (f->edgeptr[i] <= 0 || calc_face_sliver_width_memo(entries, num_ents, fid, i, a, memo, &w) != 0)
                        continue;
                    g = std::max(g, w);
                    if (w > 1.1 * a) {
                        g = 2 * a;
                        break;
                    }
                }
            }
            // With a = 0.01, a width of 0.008 marks the face as a sliver, while 0.0105 is kept as
            // measured but lies above the limit of 0.010001 and does not.
            if (g < 1.0001 * a) {
                add_double_attribute_k_u(entries, fid, CHECK_FACE_SLIVER_WIDTH, "FACE_SLIVER_WIDTH", g, 'u');
                sliver = true;
            }
        }
        if (b > 0.0 && !sliver) {
            bool marked = false;
            for (int i = 0; i < n; i++) {
                // Twice b fills the slots without a narrow strip, so the array keeps one value per
                // slot. It is stored only if at least one slot was narrower than b.
                value[i] = 2 * b;
                double w;
                if (f->edgeptr[i] > 0 && calc_face_edge_edge_width(entries, num_ents, fid, i, b, &w) == 0 && w < b) {
                    value[i] = w;
                    marked = true;
                }
            }
            if (marked)
                add_double_arr_attribute_k_u(entries, fid, CHECK_FACE_EDGE_EDGE_WIDTH, "FACE_EDGE_EDGE_WIDTH", n,
                                             value.data(), 'u');
        }
        if (c > 0.0 && !sliver) {
            if (!trees.empty()) {
                face_trees.clear();
                // One tree a real slot, in slot order, or no search.
                int real = 0;
                for (int i = 0; i < n; i++)
                    real += f->edgeptr[i] > 0;
                // The trees must line up with the positive slots. Slots {4, 0, 9, -3} have two
                // real ones, so two rows are expected; a positive slot that is no edge got no row,
                // the counts differ and the search is left out.
                bool all = real == faces[k].nedges;
                for (int q = 0; q < faces[k].nedges && all; q++) {
                    const int r = faces[k].edge_rows[q];
                    all = r >= 0 && r < ne;
                    if (all)
                        face_trees.push_back(trees[r]);
                }
                if (all)
                    check_face_self_intersection(entries, num_ents, fid, face_trees.data(), c);
            }
            int e1 = 0, e2 = 0, vx = 0;
            if (find_face_split_domains(entries, num_ents, fid, &e1, &e2, &vx) == 1) {
                const double d[3] = {double(e1), double(e2), double(vx)};
                add_double_arr_attribute_k_u(entries, fid, CHECK_FACE_SPLIT_DOMAINS, "FACE_SPLIT_DOMAINS", 3, d, 'u');
            }
        }
        // Must come last for the face, since it weighs the attributes written above against each
        // other and against the edge lengths.
        reconcile_face_check_attributes(entries, num_ents, fid, a);
    }
    free_face_sliver_memo(memo);
    for (curve_segment_tree *t : trees)
        free_curve_segment_tree(t);
    free_vertex_data_lists(vr.data(), nv);
    free_solid_check_tables(nf, edge_ids, vertex_ids, faces);
    return status;
}

}  // namespace

int check_viewer_tols(gco_data *entries, int num_ents, int solid, double a, double b, double c)
{
    return measure_solid(entries, num_ents, solid, a, b, c, true);
}

// The zero tolerances are not used: the edge and vertex part ends before the first face measure.
int check_viewer_edge_vertex_tols(gco_data *entries, int num_ents, int solid)
{
    return measure_solid(entries, num_ents, solid, 0.0, 0.0, 0.0, false);
}

int check_and_simplify_solid_edges(gco_data *entries, int num_ents, double x)
{
    int failed = 0;
    for (int id = 0; id < num_ents; id++) {
        if (!sc_is_solid(entries, num_ents, id))
            continue;
        clear_solid_check_attributes(entries, num_ents, id);
        // Any nonzero status counts as a failure, including that of a single gap pass. With x =
        // 0.01 the check works at 0.001, and only the simplification below uses the full 0.01.
        if (check_viewer_tols(entries, num_ents, id, 0.1 * x, 0.1 * x, 0.1 * x) != 0) {
            progress_error("Error in the edge check of solid %d: its edges are not simplified\n", id);
            failed++;
            continue;
        }
        improve_edge_tolerances(entries, id, 0.1 * x);
        const brep *b = static_cast<const brep *>(entries[id].entity);
        const int total = brep_face_total(b);
        for (int k = 0; k < total && b->faceid; k++) {
            const int fid = b->faceid[k];
            if (topology_entry_type(entries, num_ents, fid) != FACE)
                continue;
            const face *f = static_cast<const face *>(entries[fid].entity);
            for (int s = 0, n = face_entry_count(f); f->edgeptr && s < n; s++) {
                const edge *e = sc_edge(entries, num_ents, f->edgeptr[s]);
                // An edge shared by two faces is handled from its first face only, so the other
                // face does not simplify its curve again.
                if (e && e->faceid[0] == fid && e->curvid > 0 && e->curvid < num_ents)
                    simplify_edge_pcurve(entries, e->curvid, x);
            }
        }
    }
    return failed;
}
