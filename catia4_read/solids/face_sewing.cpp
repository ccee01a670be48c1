/*
 * Joins the faces of a skin or volume along the curves they share: two edges on one curve become a
 * single edge with two faces, and the vertices at its matching ends become one vertex. The face
 * loops are first gathered into a table indexed by curve id. The edge pass works through that
 * table and may pair up its slots, and the vertex pass then groups the vertex ids the table holds.
 * The edge pass has to come first, because it rewrites the edge lists in the vertices that the
 * vertex pass checks. Records are changed in place, so a failure (-1) leaves the changes made up
 * to then.
 */
#include "catia4_read/solids/face_sewing.h"

#include "catia4_read/solids/vertex_reconcile.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_ranges.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {

// The edges found on one curve and their end vertices: the first edge's
// start and end, then the second edge's (an end equal to the start is left
// -1, so that a closed edge's one vertex is grouped once).
struct sew_curve {
    // Edges entered so far, at most 2. A slot is back at 0 once its edge has been paired with
    // another curve's.
    int n = 0;
    int32_t edge[2] = {-1, -1};
    // Slots 0 and 2 are starts, 1 and 3 are ends, so j and 2 + j name the same end on the two
    // edges.
    int32_t vert[4] = {-1, -1, -1, -1};
};

// The tables span only the ids met in this skin or volume (from the lowest
// to the highest), never the whole store, so that a model of many small
// items costs time linear in its size.
struct sew_window {
    // The curve id of slot 0. With curves 40 and 43 met, lo is 40, there are four slots, and curve
    // 43 is slot 3; slots 1 and 2 keep n = 0.
    int lo = 0;
    std::vector<sew_curve> curves;
};

// With volume false a curve with a single edge is accepted as a border and left alone.
struct sew_mode {
    bool volume;          // every curve must end with two edges
    cat_id_map *gco_ids;  // element map of the volume reader, or null
};

// The record at id if it has the wanted entity type, else null. Id 0, negative ids and ids past
// the store also give null, so callers can pass ids from records unchecked.
template <typename T>
T *record_of(gco_data *entries, int ngco, int id, int type)
{
    if (id <= 0 || id >= ngco || !entries[id].header || entries[id].header->entity_type != type)
        return nullptr;
    return static_cast<T *>(entries[id].entity);
}

// The header survives with type UNKNOWN, so record_of no longer finds the entry, while its id
// stays occupied and other ids do not shift. The he_id given (-24 for an edge, -23 for a vertex)
// overwrites the element number, so read that first if it is needed.
void erase_entry(gco_data *entries, int id, int he_id)
{
    free_gco_entity(entries, id);
    entries[id].entity = nullptr;
    if (entries[id].header)
        entries[id].header->entity_type = UNKNOWN;
    entries[id].he_id = he_id;
}

// Loop entries may be negative vertex references; from is a positive edge id here, so those never
// match.
void replace_in_face(face *f, int32_t from, int32_t to)
{
    if (!f)
        return;
    const int n = face_entry_count(f);
    for (int i = 0; i < n; i++)
        if (f->edgeptr[i] == from)
            f->edgeptr[i] = to;
}

void replace_in_vertex(vertex *v, int32_t from, int32_t to)
{
    for (int i = 0; v && i < v->ncurves; i++)
        if (v->edgelist[i] == from)
            v->edgelist[i] = to;
}

int invalid_solid(void)
{
    progress_error("Error: Invalid solid\n");
    return -1;
}

// Every edge of the listed faces entered under its curve.
int collect_curve_edges(int nfaces, const int32_t *faces, gco_data *entries, int ngco, sew_window &w)
{
    // Uses are kept in a list first, because the table can be sized only when the lowest and
    // highest curve ids are known.
    struct use {
        int face, edge, curve;
    };
    std::vector<use> uses;
    int lo = INT_MAX, hi = -1;
    for (int i = 0; i < nfaces; i++) {
        // Negative face ids are passed over as empty places; 0 is not, and fails as no face.
        if (faces[i] < 0)
            continue;
        face *f = record_of<face>(entries, ngco, faces[i], FACE);
        if (!f) {
            progress_error("Error: entry %d of the face list is no face\n", faces[i]);
            return invalid_solid();
        }
        const int n = face_entry_count(f);
        for (int k = 0; k < n; k++) {
            const int id = f->edgeptr[k];
            // Entries that are not positive hold no edge. A negative one names a vertex and is
            // handled at the end of merge_curve_vertices.
            if (id <= 0)
                continue;
            edge *e = record_of<edge>(entries, ngco, id, EDGE);
            if (!e || e->curvid <= 0 || e->curvid >= ngco) {
                progress_error("Error: face %d names edge %d without a curve\n", faces[i], id);
                return invalid_solid();
            }
            uses.push_back({faces[i], id, e->curvid});
            lo = std::min(lo, e->curvid);
            hi = std::max(hi, e->curvid);
        }
    }
    w.lo = hi < 0 ? 0 : lo;
    w.curves.assign(hi < 0 ? 0 : size_t(hi - lo + 1), sew_curve());
    for (const use &u : uses) {
        sew_curve &c = w.curves[size_t(u.curve - w.lo)];
        // A third edge on one curve cannot be sewn, since an edge joins just two faces.
        if (c.n == 2) {
            progress_error("Face id %d edge id %d curve id %d references", u.face, u.edge, u.curve);
            progress_error(" more than 2 edges\n");
            return invalid_solid();
        }
        const edge *e = static_cast<const edge *>(entries[u.edge].entity);
        c.edge[c.n] = u.edge;
        c.vert[2 * c.n] = e->vertid[0];
        // A closed edge with vertices 7 and 7 is entered as 7, -1.
        c.vert[2 * c.n + 1] = e->vertid[1] != e->vertid[0] ? e->vertid[1] : -1;
        c.n++;
    }
    return 0;
}

// Edge b is absorbed into edge a: a gets b's face as its second, b's face
// and b's vertices name a instead, and b's entry is erased.
int absorb_edge(gco_data *entries, int ngco, int curve, int a, int b, const sew_mode &mode)
{
    edge *ea = static_cast<edge *>(entries[a].entity), *eb = static_cast<edge *>(entries[b].entity);
    // Both edges are checked before either is changed: each must still have room for a second
    // face.
    for (int k = 0; k < 2; k++) {
        const int id = k == 0 ? a : b;
        const edge *e = k == 0 ? ea : eb;
        if (e->nface > 1) {
            progress_error("Edge id %d referenced by curve id %d already ", id, curve);
            progress_error(" references 2 faces %d %d\n", e->faceid[0], e->faceid[1]);
            return invalid_solid();
        }
    }
    // With edge 12 on face 3 and edge 15 on face 5, edge 12 ends with faces 3 and 5, and the loop
    // of face 5 names 12. All this reads eb, so the erase has to come last.
    ea->nface = 2;
    ea->faceid[1] = eb->faceid[0];
    replace_in_face(record_of<face>(entries, ngco, eb->faceid[0], FACE), b, a);
    for (int k = 0; k < 2; k++)
        replace_in_vertex(record_of<vertex>(entries, ngco, eb->vertid[k], VERTEX), b, a);
    // The element of b is marked as not read, but only if the map still points to b. Its number
    // comes from he_id, which the erase below overwrites.
    if (mode.gco_ids) {
        const int element = entries[b].he_id;
        if (element > 0 && element < cat_id_bound(mode.gco_ids) && cat_id_of(mode.gco_ids, element) == b)
            set_cat_id(mode.gco_ids, element, -1);
    }
    erase_entry(entries, b, -24);
    return 0;
}

// The later single-edge curve identical to curve c (its index), or -1.
int find_identical_single(gco_data *entries, const sew_window &w, size_t c)
{
    // Searching forward is enough: in a volume, each earlier slot has by now either two edges or
    // none.
    for (size_t m = c + 1; m < w.curves.size(); m++)
        if (w.curves[m].n == 1 && curves_identical(entries, w.lo + int(c), w.lo + int(m)))
            return int(m);
    return -1;
}

// Curves are taken in id order. For a volume, a curve with one edge must find a partner on an
// identical curve, and only with the option merge_edges; otherwise the solid is invalid.
int merge_curve_edges(gco_data *entries, int ngco, sew_window &w, const sew_mode &mode)
{
    for (size_t c = 0; c < w.curves.size(); c++) {
        sew_curve &s = w.curves[c];
        const int curve = w.lo + int(c);
        if (s.n == 1 && mode.volume) {
            const int m = translator_options.merge_edges ? find_identical_single(entries, w, c) : -1;
            if (m < 0) {
                progress_error("Curve id %d is referenced by only 1 edge (id %d)", curve, s.edge[0]);
                progress_error(" of a volume\n");
                return invalid_solid();
            }
            sew_curve &o = w.curves[size_t(m)];
            const edge *ea = static_cast<const edge *>(entries[s.edge[0]].entity);
            const edge *eb = static_cast<const edge *>(entries[o.edge[0]].entity);
            progress_warning("Warning: Merged edges (ids %d %d) on faces (ids %d %d)\n", s.edge[0], o.edge[0],
                             ea->faceid[0], eb->faceid[0]);
            progress_warning("         as they reference identical curves (ids %d %d)\n", curve, w.lo + m);
            // The two curves are one: the vertices of both edges are grouped
            // as those of one merged curve.
            s.n = 2;
            // The partner's start and end go into slots 2 and 3, so start is matched with start.
            // This fits curves_identical, which compares conics and strings in the same direction.
            s.edge[1] = o.edge[0];
            s.vert[2] = o.vert[0];
            s.vert[3] = o.vert[1];
            // The partner slot is emptied so that the loop does not meet its edge again as a
            // single one, and its vertices are not entered twice.
            o = sew_curve();
        }
        if (s.n == 2 && absorb_edge(entries, ngco, curve, s.edge[0], s.edge[1], mode) != 0)
            return -1;
    }
    return 0;
}

// Union-find over the vertex ids of the window.
struct vertex_sets {
    int lo = 0;
    std::vector<int> parent;
    bool has(int v) const { return v >= lo && v - lo < int(parent.size()); }
    // Returns the root as an index from lo, not as a vertex id. Each step also shortens the path
    // by pointing a node at its grandparent.
    int find(int v)
    {
        int i = v - lo;
        while (parent[size_t(i)] != i) {
            parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
            i = parent[size_t(i)];
        }
        return i;
    }
};

void report_no_refer_back(int member, int edge_id, const edge *e, const std::vector<int> &group, bool volume)
{
    progress_error("Vert %d edge %d does not refer back\n", member, edge_id);
    if (volume)
        print_edge(e);
    progress_error("Edge vertices %d %d\n", e ? e->vertid[0] : 0, e ? e->vertid[1] : 0);
    progress_error("Merged vertices ");
    for (int g : group)
        progress_error("%d ", g);
    progress_error(" \n");
}

// One group of vertices that are one point: the first stays, takes every
// edge of the group and is reconciled; the others are erased.
int merge_vertex_group(gco_data *entries, int ngco, const std::vector<int> &group, vertex_sets &sets, int root,
                       bool volume)
{
    const int keep = group[0];
    // Membership goes by the root, so an end already rewritten to keep still counts as in the
    // group when the edge is met again through another member.
    auto in_group = [&](int v) { return sets.has(v) && sets.find(v) == root; };
    std::vector<int32_t> edges;
    for (int member : group) {
        vertex *v = record_of<vertex>(entries, ngco, member, VERTEX);
        if (!v) {
            progress_error("Error: Vertex sort inconsistency - Invalid solid\n");
            return -1;
        }
        for (int i = 0; i < v->ncurves; i++) {
            const int id = v->edgelist[i];
            // After the edge pass both vertices at one end may list the same edge, which is
            // entered once. If edge 15 was absorbed into 12, vertices 7 and 9 both list 12, and
            // their merged list holds it once.
            if (std::find(edges.begin(), edges.end(), id) == edges.end())
                edges.push_back(id);
            edge *e = record_of<edge>(entries, ngco, id, EDGE);
            // The edge must name some vertex of the group, not necessarily this member: edge 12
            // may name 7 while being listed by 9.
            const int end = !e ? -1 : in_group(e->vertid[0]) ? 0 : in_group(e->vertid[1]) ? 1 : -1;
            if (end < 0) {
                report_no_refer_back(member, id, e, group, volume);
                return invalid_solid();
            }
            const int matched = e->vertid[end], other = e->vertid[1 - end];
            e->vertid[end] = keep;
            // The other end follows when the edge is closed or when both ends fall into this
            // group. With end 1 the start is already known to be outside it.
            if (other == matched || (end == 0 && in_group(other)))
                e->vertid[1 - end] = keep;
        }
    }
    vertex *k = static_cast<vertex *>(entries[keep].entity);
    // A closed edge that is alone at its vertex is listed twice, once for each end: edge 12 gives
    // the list 12, 12 and ncurves 2.
    if (edges.size() == 1) {
        const edge *e = record_of<edge>(entries, ngco, edges[0], EDGE);
        if (e && e->vertid[0] == e->vertid[1])
            edges.push_back(edges[0]);
    }
    // The new list is allocated before the old one is freed, so the kept vertex still has its list
    // if memory runs out; sew_faces catches the exception.
    int32_t *list = gco_dup_array(edges.data(), edges.size());
    if (!list && !edges.empty())
        throw std::bad_alloc();
    free(k->edgelist);
    k->edgelist = list;
    k->ncurves = int32_t(edges.size());
    reconcile_vertex(entries, keep);
    for (size_t i = 1; i < group.size(); i++)
        erase_entry(entries, group[i], -23);
    return 0;
}

// Single-edge curves of a skin contribute their vertices too, so a vertex without a partner still
// passes through merge_vertex_group, as a group of one.
int merge_curve_vertices(int nfaces, const int32_t *faces, gco_data *entries, int ngco, const sew_window &w,
                         bool volume)
{
    vertex_sets sets;
    int lo = INT_MAX, hi = -1;
    for (const sew_curve &s : w.curves)
        for (int v : s.vert)
            if (v >= 1) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    if (hi < 0)
        return 0;
    sets.lo = lo;
    sets.parent.resize(size_t(hi - lo + 1));
    for (size_t i = 0; i < sets.parent.size(); i++)
        sets.parent[i] = int(i);
    // Vertices at the same end of one curve are one point.
    for (const sew_curve &s : w.curves)
        for (int j = 0; j < 2; j++)
            if (s.vert[j] >= 1 && s.vert[2 + j] >= 1) {
                const int a = sets.find(s.vert[j]), b = sets.find(s.vert[2 + j]);
                if (a != b)
                    sets.parent[size_t(std::max(a, b))] = std::min(a, b);
            }
    // Groups in the order of the curves, each led by the first vertex met.
    std::vector<int> group_of(sets.parent.size(), -1);
    std::vector<char> seen(sets.parent.size(), 0);
    std::vector<std::vector<int>> groups;
    std::vector<int> roots;
    for (const sew_curve &s : w.curves)
        for (int j = 0; j < 2; j++)
            for (int v : {s.vert[j], s.vert[2 + j]}) {
                if (v < 1 || seen[size_t(v - lo)])
                    continue;
                seen[size_t(v - lo)] = 1;
                const int root = sets.find(v);
                if (group_of[size_t(root)] < 0) {
                    group_of[size_t(root)] = int(groups.size());
                    groups.emplace_back();
                    roots.push_back(root);
                }
                groups[size_t(group_of[size_t(root)])].push_back(v);
            }
    for (size_t g = 0; g < groups.size(); g++)
        if (merge_vertex_group(entries, ngco, groups[g], sets, roots[g], volume) != 0)
            return -1;
    // Loop entries naming a vertex (degenerate edges) follow it to the
    // vertex kept in its place.
    for (int i = 0; i < nfaces; i++) {
        face *f = faces[i] < 0 ? nullptr : record_of<face>(entries, ngco, faces[i], FACE);
        const int n = f ? face_entry_count(f) : 0;
        for (int k = 0; k < n; k++) {
            // A loop entry of -9 means vertex 9; if 9 was merged into 7 the entry becomes -7. Ids
            // inside the window that no curve named have no group and stay as they are.
            const int v = -f->edgeptr[k];
            if (v > 0 && sets.has(v) && group_of[size_t(sets.find(v))] >= 0)
                f->edgeptr[k] = -groups[size_t(group_of[size_t(sets.find(v))])][0];
        }
    }
    return 0;
}

// Runs the three steps in their fixed order and stops at the first failure. An empty or null list
// counts as success.
int sew_faces(int nfaces, const int32_t *faces, gco_data *entries, int ngco, const sew_mode &mode, const char *caller)
{
    if (nfaces <= 0 || !faces || !entries)
        return 0;
    try {
        sew_window w;
        if (collect_curve_edges(nfaces, faces, entries, ngco, w) != 0)
            return -1;
        if (merge_curve_edges(entries, ngco, w, mode) != 0)
            return -1;
        return merge_curve_vertices(nfaces, faces, entries, ngco, w, mode.volume);
    } catch (const std::bad_alloc &) {
        progress_error("Error: Memory malloc %d for cverts failed in %s\n", int(4 * sizeof(int32_t)) * ngco, caller);
        return -1;
    }
}

// An absolute tolerance, used alike for coordinates, angles and matrix terms, whatever the size of
// the model.
bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-7;
}

// Compares the stored values, not the shape: the same arc with its start and end angles exchanged
// counts as different.
bool conics_identical(const conic *a, const conic *b)
{
    if (a->type != b->type || !near(a->vertex.x, b->vertex.x) || !near(a->vertex.y, b->vertex.y) ||
        !near(a->vertex.z, b->vertex.z) || !near(a->theta, b->theta) || !near(a->hmajor, b->hmajor) ||
        !near(a->hminor, b->hminor) || !near(a->start_angle, b->start_angle) || !near(a->end_angle, b->end_angle))
        return false;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            if (!near(a->orient[i][j], b->orient[i][j]))
                return false;
    return true;
}

// Points are compared in order, three doubles each, so a string running the other way is
// different.
bool strings_identical(const string *a, const string *b)
{
    if (a->nsections != b->nsections)
        return false;
    for (int s = 0; s < a->nsections; s++) {
        const section &p = a->sections[s], &q = b->sections[s];
        if (p.npoints != q.npoints)
            return false;
        for (int k = 0; k < 3 * p.npoints; k++)
            if (!near(p.points[k], q.points[k]))
                return false;
    }
    return true;
}

}  // namespace

int util_skin_sort(int nfaces, const int32_t *faces, gco_data *entries, int ngco)
{
    return sew_faces(nfaces, faces, entries, ngco, sew_mode{false, nullptr}, "util_skin_sort");
}

int merge_volume_edges(int nfaces, const int32_t *faces, gco_data *entries, int ngco, cat_id_map *gco_ids)
{
    return sew_faces(nfaces, faces, entries, ngco, sew_mode{true, gco_ids}, "merge_volume_edges");
}

// The ids are not range checked; the sewing passes only those of curves named by an edge, which
// collect_curve_edges has checked. Differing or unlisted entity types are never identical.
int curves_identical(gco_data *entries, int curve_a, int curve_b)
{
    const gco_data &a = entries[curve_a], &b = entries[curve_b];
    if (!a.header || !b.header || !a.entity || !b.entity || a.header->entity_type != b.header->entity_type)
        return 0;
    switch (a.header->entity_type) {
    case CONIC:
        return conics_identical(static_cast<const conic *>(a.entity), static_cast<const conic *>(b.entity));
    case STRING:
        return strings_identical(static_cast<const string *>(a.entity), static_cast<const string *>(b.entity));
    case PCURVE: {
        // The tolerance follows the units, unlike the fixed one for conics and strings: a factor
        // of 10 gives 0.01.
        const double units = effective_units_factor(translator_options.units_factor);
        return check_pcurves_equal(static_cast<const pcurve *>(a.entity), static_cast<const pcurve *>(b.entity),
                                   0.1 / units)
                   ? 1
                   : 0;
    }
    default:
        return 0;
    }
}
