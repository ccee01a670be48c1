// Removal of edges that vanish inside their vertices' tolerances.
#include "parasolid/write/ps_short_edges_tolerant.h"

#include "brep/check/solid_check_attributes.h"
#include "brep/split/topology_edits.h"
#include "brep/check/vertex_reposition.h"
#include "brep/check/edge_deletion.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "parasolid/write/ps_edge_vertex_tolerances.h"
#include "parasolid/write/ps_two_edge_face.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Gives 0 for a negative id and for an entry lacking its header or entity, so one comparison with
// a type constant is enough before the entity pointer is cast. The upper end is not tested: id
// must lie within the store.
int sht_type(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header != nullptr && entries[id].entity != nullptr ? entries[id].header->entity_type
                                                                                     : 0;
}

const vertex *sht_vertex(gco_data *entries, int id)
{
    return sht_type(entries, id) == VERTEX ? static_cast<const vertex *>(entries[id].entity) : nullptr;
}

// f x the vertex's first VERTEX_TOL (model units), raised to pstolmin when
// it is a real tolerance below that; 0 when it has none.
double sht_vertex_tolerance(gco_data *entries, int id, double f)
{
    // The factor is applied before the minimum, so a raised tolerance is pstolmin itself, not a
    // multiple of it. With a scale factor of 1000 and pstolmin 1e-5, a product of 0.004 becomes
    // 0.01, while one of 5e-6 or less counts as no real tolerance and stays as it is.
    const double sf = translator_options.scale_factor;
    double t = f * first_tolerance_value(entries, id, CHECK_VERTEX_TOL);
    if (t > 5e-9 * sf && t < translator_options.pstolmin * sf)
        t = translator_options.pstolmin * sf;
    return t;
}

// The vertex's largest distance to the curves of its edges; -1 when one
// does not project.
double sht_largest_gap(gco_data *entries, const vertex *v)
{
    double largest = 0;
    for (int k = 0; k < v->ncurves; k++) {
        int eid = v->edgelist[k];
        // One unusable edge voids the whole measurement, because a maximum over only some of the
        // edges could be too small to serve as a tolerance.
        if (sht_type(entries, eid) != EDGE)
            return -1;
        const edge *e = static_cast<const edge *>(entries[eid].entity);
        double foot[3], param = 0, d = 0;
        if (project_point_to_gco_curve(entries, e->curvid, v->org, foot, &param, &d) != 0)
            return -1;
        largest = std::max(largest, d);
    }
    return largest;
}

// The kept vertex of a deletion brought onto its edges, its tolerance then
// covering what is left of the gap.
void sht_settle_vertex(gco_data *entries, int num_ents, int id, double F)
{
    if (reposition_vertex_on_edges(entries, num_ents, id, 0.01 * F) != 0)
        return;
    // The vertex is looked up after the repositioning, so the gap is measured from where it now
    // stands.
    const vertex *v = sht_vertex(entries, id);
    if (v == nullptr)
        return;
    double gap = sht_largest_gap(entries, v);
    if (gap < 0)
        return;
    // The tenth on top keeps the farthest curve inside the tolerance: a gap of 0.02 gives 0.022.
    // The result replaces the old value even when that was larger.
    const double t = 1.1 * gap;
    attributes *list = entries[id].attributes;
    if (list == nullptr) {
        add_double_attribute(entries, id, CHECK_VERTEX_TOL, "VERTEX_TOL", t);
        return;
    }
    for (int row = 0; row < list->count; row++) {
        Gco_attribute &item = list->items[row];
        if (item.code != CHECK_VERTEX_TOL || item.type != 'd')
            continue;
        for (int k = 0; k < item.count; k++)
            item.values[k].d = t;
    }
}

// Whether the open curve's vertices project together: the curve point at
// the mean of their parameters lies within F of the curve's middle.
bool sht_ends_meet(gco_data *entries, const edge *e, const double middle[3], double F)
{
    int closed = 0;
    double range[2] = {0, 0};
    // On a closed curve the mean of two parameters says little: points just either side of the
    // seam, at 0.01 and 0.99 of the range, average to 0.5, which is the far side.
    if (check_gco_curve_closed(entries, e->curvid, &closed, range) != 0 || closed)
        return false;
    double t[2], foot[3], d = 0;
    for (int k = 0; k < 2; k++) {
        const vertex *v = sht_vertex(entries, e->vertid[k]);
        if (v == nullptr || project_point_to_gco_curve(entries, e->curvid, v->org, foot, &t[k], &d) != 0)
            return false;
    }
    double mean = 0.5 * (t[0] + t[1]), p[3];
    if (eval_gco_curve(entries, e->curvid, 1, &mean, 0, p) != 0)
        return false;
    return dist(p, middle) < F;
}

// Both solid types are read through the same brep record. A null answer is also how the walk
// notices that the solid has gone.
const brep *sht_solid(gco_data *entries, int id)
{
    int type = sht_type(entries, id);
    return type == BREPSOL || type == OPENSOL ? static_cast<const brep *>(entries[id].entity) : nullptr;
}

// Examines the edge at `index` of the face and deletes it when it is short
// enough. 1 when deleted, 0 when kept, -1 when the deletion failed.
int sht_examine(gco_data *entries, int num_ents, int solid_id, const face *f, int domain, int position, int index,
                int eid, double factor)
{
    const edge *e = static_cast<const edge *>(entries[eid].entity);
    const vertex *v0 = sht_vertex(entries, e->vertid[0]), *v1 = sht_vertex(entries, e->vertid[1]);
    if (v0 == nullptr || v1 == nullptr)
        return 0;
    const double J = dist(v0->org, v1->org);
    const double B = sht_vertex_tolerance(entries, e->vertid[0], factor);
    const double D = sht_vertex_tolerance(entries, e->vertid[1], factor);
    // Two tolerance spheres overlap when their centres are closer than the sum of the radii, so J
    // < F means that the vertices already touch: 0.02 and 0.01 cover a distance of 0.025.
    const double F = B + D;
    // Short is 0.1 mm, in model units.
    const double shortest = 0.1 / effective_units_factor(translator_options.units_factor);
    // This test needs only the two vertices, so ordinary edges leave before any curve is
    // evaluated.
    if (!(J < F || J < shortest))
        return 0;
    double half = 0.5, middle[3];
    // The 1 after &half makes 0.5 a fraction of the curve, whereas sht_ends_meet passes 0 there
    // with a parameter obtained by projection.
    if (eval_gco_curve(entries, e->curvid, 1, &half, 1, middle) != 0)
        return 0;
    const double I = dist(middle, v0->org);
    bool remove = false;
    if (F > J && I < J + 1e-10) {
        remove = true;
    } else if (J < shortest && I < J && (v0->ncurves == 2 || v1->ncurves == 2)) {
        int asked = v0->ncurves == 2 ? e->vertid[0] : e->vertid[1];
        // Only the answer 1 removes the edge; 0 and -1 both keep it. When both vertices have two
        // edges, just the first one is asked about.
        remove = is_removable_short_edge(entries, f, domain, position, index, asked, J) == 1;
    } else if (I > J && F > J) {
        remove = sht_ends_meet(entries, e, middle, F);
    }
    if (!remove)
        return 0;
    int drop = e->vertid[0];
    // A two-edge vertex is dropped first, vertid[0] before vertid[1]. If neither has two edges, B
    // >= D drops vertid[1]: with B 0.03 and D 0.01 the first vertex is kept, and a tie also keeps
    // it.
    if (v0->ncurves != 2 && (v1->ncurves == 2 || B >= D))
        drop = e->vertid[1];
    int keep = drop == e->vertid[0] ? e->vertid[1] : e->vertid[0];
    // The kept vertex and the faces are noted before the deletion, as the edge record cannot be
    // relied on after it. The -1 of an absent face is filtered out by the type test below.
    const int faces[2] = {e->nface > 0 ? e->faceid[0] : -1, e->nface > 1 ? e->faceid[1] : -1};
    if (delete_edge_topology(entries, num_ents, eid, drop) != 0) {
        progress_error("Error in deletion of short edge %d\n", eid);
        return -1;
    }
    sht_settle_vertex(entries, num_ents, keep, F);
    // A face left with one loop of two edges may be a sliver between them.
    for (int fid : faces) {
        // The type is asked again for each face, since the deletion or the repair of the first
        // face may have changed the second.
        if (sht_type(entries, fid) != FACE)
            continue;
        const face *left = static_cast<const face *>(entries[fid].entity);
        if (left->ndom == 1 && left->nedges[0] == 2)
            fix_two_edge_face(entries, num_ents, solid_id, fid, factor);
    }
    return 1;
}

}  // namespace

int is_removable_short_edge(gco_data *entries, const face *f, int domain, int position, int index, int vertex_id,
                            double length)
{
    const int eid = f->edgeptr[index];
    if (sht_type(entries, eid) != EDGE)
        return -1;
    const edge *e = static_cast<const edge *>(entries[eid].entity);
    const int n = f->nedges[domain];
    // index counts through the entries of the whole face and position within one loop, so their
    // difference is the loop's first entry. In a loop of 4 starting at 6, position 3 has 6 as its
    // next entry and position 0 has 9 as its previous one.
    const int start = index - position;
    const int end_vertex = f->direction[index] > 0 ? e->vertid[1] : e->vertid[0];
    const int start_vertex = f->direction[index] > 0 ? e->vertid[0] : e->vertid[1];
    int neighbour;
    if (vertex_id == end_vertex)
        neighbour = start + (position + 1) % n;
    else if (vertex_id == start_vertex)
        neighbour = start + (position + n - 1) % n;
    else
        return -1;
    const int other = vertex_id == e->vertid[0] ? e->vertid[1] : e->vertid[0];
    const int nid = f->edgeptr[neighbour];
    if (nid <= 0 || sht_type(entries, nid) != EDGE)
        return 0;
    const edge *ne = static_cast<const edge *>(entries[nid].entity);
    const vertex *a = sht_vertex(entries, ne->vertid[0]), *b = sht_vertex(entries, ne->vertid[1]);
    const vertex *o = sht_vertex(entries, other);
    if (a == nullptr || b == nullptr || o == nullptr)
        return 0;
    // The neighbour is measured straight between its vertices, not along its curve. For a short
    // edge of 0.05 they must be at least 1.0 apart.
    if (dist(a->org, b->org) < 20 * length)
        return 0;
    double foot[3], param = 0, d = 0;
    if (project_point_to_gco_curve(entries, ne->curvid, o->org, foot, &param, &d) != 0)
        return 0;
    // With the other vertex this close to its curve, the neighbour can run on to that vertex
    // without a visible change of shape: for a length of 0.05 the limit is 0.0005.
    return d <= 0.01 * length ? 1 : 0;
}

int remove_short_edges_tolerant(gco_data *entries, int num_ents, int solid_id, double factor)
{
    if (sht_solid(entries, solid_id) == nullptr)
        return -1;
    // Anything below 2 becomes 1.5, not just values below 1.5: 1.9 gives 1.5, while 2 stays 2.
    const double f = factor < 2 ? 1.5 : factor;
    // Edges whose deletion failed are not tried again.
    std::unordered_set<int> refused;
    // A deletion may remove faces and loop entries under the walk: after one
    // the walk starts again over the changed solid. Short edges are few, so
    // the walk stays close to linear.
    bool deleted = true;
    while (deleted) {
        deleted = false;
        // Fetched anew for each walk, because the previous deletion or the two-edge face repair
        // may have changed or removed the solid.
        const brep *s = sht_solid(entries, solid_id);
        if (s == nullptr)
            return -1;
        int total = 0;
        // The faces of all shells lie one after another in faceid, so a single count covers them;
        // a negative shell count adds nothing.
        for (int sh = 0; sh < s->nshells; sh++)
            total += s->nfaces[sh] > 0 ? s->nfaces[sh] : 0;
        for (int k = 0; k < total && !deleted; k++) {
            const int fid = s->faceid[k];
            if (sht_type(entries, fid) != FACE)
                continue;
            const face *fc = static_cast<const face *>(entries[fid].entity);
            int start = 0;
            for (int d = 0; d < fc->ndom && !deleted; d++) {
                for (int i = 0; i < fc->nedges[d] && !deleted; i++) {
                    const int at = start + i, eid = fc->edgeptr[at];
                    if (eid <= 0 || sht_type(entries, eid) != EDGE || entries[eid].he_id < 0)
                        continue;
                    // An edge used in opposite senses by two faces is examined from just one of
                    // them, the one where the product is positive; direction -1 on a face with
                    // dirn -1 qualifies.
                    if (fc->direction[at] * fc->dirn <= 0 || refused.count(eid))
                        continue;
                    int r = sht_examine(entries, num_ents, solid_id, fc, d, i, at, eid, f);
                    // Without this entry, every restart after a successful deletion would attempt
                    // the failed edge again and repeat its error line.
                    if (r < 0)
                        refused.insert(eid);
                    deleted = r > 0;
                }
                start += fc->nedges[d];
            }
        }
    }
    return sht_solid(entries, solid_id) != nullptr ? 0 : -1;
}
