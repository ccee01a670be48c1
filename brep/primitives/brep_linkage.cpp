// Linkage check of B-rep entity tables. The uses of every edge are indexed
// once per solid, so the usage test of an edge costs the same whatever the
// size of its faces' loops.
#include "brep/primitives/brep_linkage.h"

#include "brep/check/edge_face_usage.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// The range test comes before any access, so ids read from records can be passed in unchecked. The
// casts to face, edge and vertex in this check rest on it.
bool is_type(const gco_block *t, int id, int type)
{
    return id >= 0 && id < t->num_ents && t->gco_data[id].header && t->gco_data[id].entity &&
           t->gco_data[id].header->entity_type == type;
}

double squared_distance(const double a[3], const double b[3])
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

// Sums the uses over all loops. A position p below this count runs on across the loops and indexes
// edgeptr, direction and edgecurve alike.
int use_count(const face *f)
{
    int n = 0;
    for (int d = 0; d < f->ndom; d++)
        n += f->nedges[d];
    return n;
}

// Per edge, the faces of the solid that use it and where, in face order of
// the solid and position order within a face; per vertex its edge list
// sorted. Both are kept as one array each with the start of every entry's
// run, so that a large table costs two arrays rather than a list per entry.
struct use_index {
    // The position counts through all loops of the face, not within one loop.
    struct use {
        int face, position;
    };
    // The uses of entry e are uses[use_start[e]] up to, but not including, uses[use_start[e + 1]];
    // equal values mean none. The extra last start lets the final entry be read the same way.
    std::vector<int> use_start;  // per entry: its first use in `uses`; one more at the end
    std::vector<use> uses;
    std::vector<char> indexed;      // per entry: a face of the solid, indexed
    std::vector<int> usage;         // per edge: its usage value, once found
    std::vector<int> vertex_start;  // per entry: its first edge in `vertex_edges`; one more at the end
    std::vector<int> vertex_edges;

    // Both arrays are made by counting per entry, summing the counts into starts, and then filling
    // the runs.
    void build(const gco_block *t, const brep *b)
    {
        const size_t n_ents = static_cast<size_t>(std::max(0, t->num_ents));
        indexed.assign(n_ents, 0);
        // INT_MIN marks a value not yet found, because 0 is a real result that means a correct
        // edge.
        usage.assign(n_ents, INT_MIN);
        vertex_start.assign(n_ents + 1, 0);
        // Each count goes one slot ahead, so the running sum turns counts into starts: counts 3,
        // 0, 2 become 0, 3, 3, 5.
        for (int v = 0; v < t->num_ents; v++)
            if (is_type(t, v, VERTEX))
                vertex_start[v + 1] = std::max(0, static_cast<const vertex *>(t->gco_data[v].entity)->ncurves);
        for (size_t v = 0; v < n_ents; v++)
            vertex_start[v + 1] += vertex_start[v];
        vertex_edges.resize(static_cast<size_t>(vertex_start[n_ents]));
        for (int v = 0; v < t->num_ents; v++) {
            // An empty run covers entries of other types as well as vertices without edges, so the
            // cast below meets only a VERTEX.
            if (vertex_start[v + 1] == vertex_start[v])
                continue;
            const vertex *vr = static_cast<const vertex *>(t->gco_data[v].entity);
            int *run = vertex_edges.data() + vertex_start[v];
            std::copy(vr->edgelist, vr->edgelist + vr->ncurves, run);
            // The lookup in vertex_linkage is a binary search and needs the run sorted. The sort
            // works on the copy, leaving the vertex's own list in its order.
            std::sort(run, run + vr->ncurves);
        }
        int total = 0;
        for (int s = 0; s < b->nshells; s++)
            total += b->nfaces[s];
        std::vector<int> faces;
        use_start.assign(n_ents + 1, 0);
        for (int k = 0; k < total; k++) {
            const int f = b->faceid[k];
            // A face listed twice in the solid is indexed once; otherwise its uses would be
            // counted double.
            if (!is_type(t, f, FACE) || indexed[f])
                continue;
            indexed[f] = 1;
            faces.push_back(f);
            const face *fr = static_cast<const face *>(t->gco_data[f].entity);
            for (int p = 0, n = use_count(fr); p < n; p++) {
                const int e = fr->edgeptr[p];
                // Skips ids that mean no edge and ids outside the table. The filling pass must use
                // the same test, or the runs would no longer match their counts.
                if (e > 0 && e < t->num_ents)
                    use_start[e + 1]++;
            }
        }
        for (size_t e = 0; e < n_ents; e++)
            use_start[e + 1] += use_start[e];
        uses.resize(static_cast<size_t>(use_start[n_ents]));
        // A write cursor per entry, starting at its run's start; use_start itself has to stay
        // unchanged for the lookups.
        std::vector<int> filled(use_start.begin(), use_start.end() - 1);
        for (int f : faces) {
            const face *fr = static_cast<const face *>(t->gco_data[f].entity);
            for (int p = 0, n = use_count(fr); p < n; p++) {
                const int e = fr->edgeptr[p];
                if (e > 0 && e < t->num_ents)
                    uses[static_cast<size_t>(filled[e]++)] = {f, p};
            }
        }
    }

    // As check_edge_face_usage, from the index.
    int usage_of(gco_block *t, int e)
    {
        // An edge is asked for again at each of its uses, so the value is worked out once and
        // kept. The caller must have checked that e is an EDGE.
        if (usage[e] != INT_MIN)
            return usage[e];
        const edge *er = static_cast<const edge *>(t->gco_data[e].entity);
        int result = 0;
        if (er->nface != 2) {
            result = 1;
        } else if (!indexed_face(er->faceid[0]) || !indexed_face(er->faceid[1])) {
            // A face outside this solid: the plain walk of its loops.
            result = is_type(t, er->faceid[0], FACE) && is_type(t, er->faceid[1], FACE)
                         ? check_edge_face_usage(t->gco_data, e)
                         : 3;
        } else {
            // When both face ids are the same, the second round must find another use than the
            // first. With uses at positions 1 and 3, the first round takes 1 and the second
            // searches from 2 and takes 3; with a single use it finds nothing and the result is 3.
            int after = -1;
            for (int k = 0; k < 2 && result != 3; k++) {
                const int f = er->faceid[k];
                const face *fr = static_cast<const face *>(t->gco_data[f].entity);
                const int from = (k == 1 && er->faceid[1] == er->faceid[0]) ? after + 1 : 0;
                int at = -1;
                // The run is in position order within a face, so the first match is the lowest
                // position allowed.
                for (int u = use_start[e]; u < use_start[e + 1]; u++)
                    if (uses[u].face == f && uses[u].position >= from) {
                        at = uses[u].position;
                        break;
                    }
                if (fr->ndom <= 0 || at < 0) {
                    result = 3;
                } else {
                    after = at;
                    // Loop direction times face direction gives the sense in which the face runs
                    // along the edge. Two faces that run opposite ways give 1 - 1 = 0, the good
                    // result; the same way twice gives 2 or -2.
                    result += fr->direction[at] * fr->dirn;
                }
            }
        }
        usage[e] = result;
        return result;
    }

    // The range test is needed because the ids come straight from the edge record.
    bool indexed_face(int f) const { return f >= 0 && f < static_cast<int>(indexed.size()) && indexed[f]; }
};

}  // namespace

namespace {

// check_brep_vertex_linkage, the vertex's edge list looked up in the index
// when there is one (a vertex such as a pyramid's apex lists every edge
// of the solid's side).
int vertex_linkage(gco_block *table, int vertex_id, int edge_id, int face_id, int solid, double tolerance, int position,
                   const use_index *index, double *distance)
{
    // Results: 0 in order, 1 not a vertex, 2 edge not listed, 3 another solid, 4 off the edge's
    // curve, 5 off the face's u,v curve, 6 off the surface itself. The tests stop at the first
    // failure, and distance is written only for 4 to 6.
    if (!is_type(table, vertex_id, VERTEX))
        return 1;
    gco_data *E = table->gco_data;
    const vertex *v = static_cast<const vertex *>(E[vertex_id].entity);
    bool listed = false;
    if (index) {
        const int *edges = index->vertex_edges.data();
        listed = std::binary_search(edges + index->vertex_start[vertex_id], edges + index->vertex_start[vertex_id + 1],
                                    edge_id);
    } else {
        for (int k = 0; k < v->ncurves && !listed; k++)
            listed = v->edgelist[k] == edge_id;
    }
    if (!listed)
        return 2;
    if (v->solid != solid)
        return 3;
    const double tol2 = tolerance * tolerance;
    const edge *e = static_cast<const edge *>(E[edge_id].entity);
    // The vertex is compared with the curve at 0 if it is the edge's first vertex, else at 1. An
    // edge that has it at both ends is tested at 0.
    const int end = e->vertid[0] == vertex_id ? 0 : 1;
    double p[3];
    const double t = end;
    // A curve that is absent or cannot be evaluated does not count as an error here; the test
    // moves on to the face.
    if (e->curvid >= 0 && e->curvid < table->num_ents && E[e->curvid].entity &&
        eval_gco_curve(E, e->curvid, 1, &t, 1, p) == 0 && squared_distance(p, v->org) > tol2) {
        *distance = std::sqrt(squared_distance(p, v->org));
        return 4;
    }
    const face *f = static_cast<const face *>(E[face_id].entity);
    pcurve *uv_curve = position < use_count(f) ? f->edgecurve[position] : nullptr;
    if (!uv_curve)
        return 0;
    // The u,v curve follows the loop, not the edge, so a use against the edge swaps the ends: with
    // direction -1, edge end 0 is at u,v parameter 1.
    const double s = f->direction[position] > 0 ? end : 1 - end;
    double uvw[3], on_surface[3];
    if (eval_pcurve(uv_curve, 1, &s, 1, uvw) != 0 || f->surfid < 0 || f->surfid >= table->num_ents ||
        !E[f->surfid].entity || eval_gco_surface(E, f->surfid, 1, uvw, on_surface) != 0)
        return 0;
    const double off = squared_distance(on_surface, v->org);
    if (off <= tol2)
        return 0;
    // Projecting the vertex tells two cases apart. If the foot is out of tolerance too, the vertex
    // is off the surface (6); if the foot is close, or the projection fails, the u,v curve's end
    // is blamed (5) with the distance measured there.
    double uv[2] = {uvw[0], uvw[1]}, foot[9];
    if (project_point_to_gco_surface(v->org, E, f->surfid, 1e-6, 1, 1, foot, uv) == 0 &&
        squared_distance(foot, v->org) > tol2) {
        *distance = std::sqrt(squared_distance(foot, v->org));
        return 6;
    }
    *distance = std::sqrt(off);
    return 5;
}

}  // namespace

// Runs without an index, so the vertex's edge list is searched from the front. The caller must
// pass an edge_id that is an EDGE and a face_id that is a FACE, since both are cast without a
// test.
int check_brep_vertex_linkage(gco_block *table, int vertex_id, int edge_id, int face_id, int solid, double tolerance,
                              int position, double *distance)
{
    return vertex_linkage(table, vertex_id, edge_id, face_id, solid, tolerance, position, nullptr, distance);
}

int check_brep_linkage(gco_block *table, int solid, double tolerance)
{
    if (!table || !is_type(table, solid, BREPSOL)) {
        progress_error("Error - entity %d is not a brep solid\n", solid);
        return -1;
    }
    const brep *b = static_cast<const brep *>(table->gco_data[solid].entity);
    use_index index;
    // Built only after the solid's type is confirmed, and once for the whole walk, whose lookups
    // all read from it.
    index.build(table, b);
    int total = 0;
    for (int s = 0; s < b->nshells; s++)
        total += b->nfaces[s];
    // Errors are reported and remembered rather than returned at once, so one run lists all that
    // it finds.
    bool found = false;
    double largest = 0.0;
    for (int fi = 0; fi < total; fi++) {
        const int F = b->faceid[fi];
        if (!is_type(table, F, FACE)) {
            progress_error("Error - solid %d face %d (id %d) is not a face\n", solid, fi, F);
            found = true;
            continue;
        }
        const face *fr = static_cast<const face *>(table->gco_data[F].entity);
        const int n = use_count(fr);
        for (int p = 0; p < n; p++) {
            const int e = fr->edgeptr[p];
            // An id of 0 or less is a side without an edge, such as the one at a pyramid's apex.
            if (e <= 0)
                continue;
            if (!is_type(table, e, EDGE)) {
                progress_error("Error - solid %d face %d (id %d) edge %d (id %d) is not a edge\n", solid, fi, F, p, e);
                found = true;
                continue;
            }
            const edge *er = static_cast<const edge *>(table->gco_data[e].entity);
            bool links = false;
            // The reverse link: the edge must name this face among its first two face ids, and no
            // more than nface of them are read.
            for (int k = 0; k < er->nface && k < 2 && !links; k++)
                links = er->faceid[k] == F;
            if (!links) {
                progress_error(
                    "Error - solid %d face %d (id %d) edge %d (id %d) does not link to "
                    "face\n",
                    solid, fi, F, p, e);
                found = true;
            }
            // The value belongs to the edge, so a bad edge is reported at each use that refers to
            // it.
            const int r = index.usage_of(table, e);
            if (r != 0) {
                progress_error("Error - solid %d face %d (id %d) edge %d (id %d) ", solid, fi, F, p, e);
                if (r == 1)
                    progress_error("- nfaces incorrect %d\n", er->nface);
                else if (r == 2 || r == -2)
                    progress_error("- usage incorrect %d\n", r);
                else if (r == 3)
                    progress_error("- linkage incorrect\n");
                else
                    progress_error(" \n");
                found = true;
            }
            for (int k = 0; k < 2; k++) {
                const int v = er->vertid[k];
                if (v <= 0) {
                    progress_error(
                        "Error - solid %d face %d (id %d) edge %d (id %d) vertex %d (id "
                        "%d) invalid\n",
                        solid, fi, F, p, e, k, v);
                    found = true;
                    continue;
                }
                double distance = 0.0;
                const int c = vertex_linkage(table, v, e, F, solid, tolerance, p, &index, &distance);
                // The tests compare squared lengths, so a distance right at the limit may no
                // longer exceed the tolerance once the root is taken; such a result is dropped.
                if (c == 0 || ((c >= 4 && c <= 6) && !(distance > tolerance)))
                    continue;
                progress_error("Error - solid %d face %d (id %d) edge %d (id %d) ", solid, fi, F, p, e);
                found = true;
                if (c == 1)
                    progress_error("vertex %d (id %d) is not a vertex\n", k, v);
                else if (c == 2)
                    progress_error("vertex %d (id %d) does not link to edge\n", k, v);
                else if (c == 3)
                    progress_error("vertex %d (id %d) does not link to solid\n", k, v);
                else if (c == 4)
                    progress_error("vertex %d (id %d) not on curve %f\n", k, v, distance);
                else if (c == 5)
                    progress_error("vertex %d (id %d) not on face uv curve %f\n", k, v, distance);
                else if (c == 6)
                    progress_error("vertex %d (id %d) not on surface %f\n", k, v, distance);
                else
                    progress_error(" \n");
                // Results 1 to 3 carry no distance and leave the maximum alone.
                if (c >= 4 && distance > largest)
                    largest = distance;
            }
        }
    }
    if (largest > tolerance)
        progress_error("Maximum distance error found was %f\n", largest);
    return found ? -1 : 0;
}

int check_brep_linkage_default(gco_block *table, int solid)
{
    // The tolerance is about 0.000316; vertex_linkage squares it, so squared distances are held
    // against 1e-7.
    return check_brep_linkage(table, solid, std::sqrt(1e-7));
}
