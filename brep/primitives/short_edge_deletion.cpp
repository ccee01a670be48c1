// Short-edge deletion and thin-face removal on a converted solid.
#include "brep/primitives/short_edge_deletion.h"

#include "brep/split/topology_edits.h"
#include "brep/check/vertex_reposition.h"
#include "brep/check/edge_deletion.h"
#include "frame/log/run_log.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/kernels/conic_projection.h"
#include "geometry/kernels/edge_param_ranges.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Collapses edges that are short against a tolerance and dissolves the two-edge faces this can
// leave. delete_short_edges_offset walks the solid's face list, tests edges with
// is_short_edge_offset, deletes one, moves the surviving vertex and hands the faces beside it to
// check_thin_face. That routine compares the two edges both ways through curve_lies_on, then
// rewires the neighbour face, kept edge, vertex lists and face list before it clears entries.
// Everything is edited in place in the shared entries table, so record pointers and loop positions
// taken before a deletion must not be relied on after it.
template <typename T>
T *record_of(gco_data *entries, int n, int id, int type)
{
    // The type in the header is checked before the cast, because the entity pointer itself carries
    // no type. Callers may therefore pass unset ids such as -1 and test the result for null.
    if (id < 0 || id >= n || !entries[id].header || entries[id].header->entity_type != type)
        return nullptr;
    return static_cast<T *>(entries[id].entity);
}

// edgeptr and direction are flat arrays running through all loops of the face, so the sum is the
// bound for a use index: loops of 4 and 2 edges give uses 0 to 5.
int face_uses(const face *f)
{
    int n = 0;
    for (int d = 0; d < f->ndom; d++)
        n += f->nedges[d];
    return n;
}

// Close end vertices are not enough: an edge closed on one vertex has end distance 0, yet a full
// circle of radius 1 is about 1.41 from its start at the first quarter point. The curve is
// therefore sampled as well.
bool is_short_edge_offset(gco_data *entries, int n, int e, double tol)
{
    const edge *ed = record_of<edge>(entries, n, e, EDGE);
    if (!ed)
        return false;
    const vertex *a = record_of<vertex>(entries, n, ed->vertid[0], VERTEX);
    const vertex *b = record_of<vertex>(entries, n, ed->vertid[1], VERTEX);
    if (!a || !b)
        return false;
    double last = dist(a->org, b->org);
    if (last >= tol)
        return false;
    // Without a range for the edge, the samples are taken at 0, 0.25, 0.5 and 0.75 in evaluation
    // mode 1. With a range of 2 to 6 the step is 1, and the points at 3, 4 and 5 are measured from
    // the point at 2 in mode 0.
    double range[2], t0 = 0.0, step = 0.25;
    int mode = 1;
    if (get_edge_param_range(entries, e, range) == 0) {
        t0 = range[0];
        step = (range[1] - range[0]) / 4.0;
        mode = 0;
    }
    double P0[3];
    // When the start of the curve can't be evaluated, the vertex distance tested above decides
    // alone.
    if (eval_gco_curve(entries, ed->curvid, 1, &t0, mode, P0) != 0)
        return true;
    for (int k = 1; k <= 3; k++) {
        double t = t0 + k * step, P[3];
        // A sample that fails is passed over, and last keeps the distance found before it.
        if (eval_gco_curve(entries, ed->curvid, 1, &t, mode, P) != 0)
            continue;
        last = dist(P, P0);
        if (last > tol)
            break;
    }
    return last < tol;
}

// The sample parameters of a curve between its breakpoints k, n per span.
std::vector<double> thin_face_samples(const std::vector<double> &k, int n)
{
    std::vector<double> s;
    const int K = static_cast<int>(k.size());
    // The first and last samples sit 0.01 % inside the end spans, off the exact ends of the curve.
    // For breakpoints 0 and 1 with n = 10 the list holds 13 values, starting at 0.0001 and 0.0334.
    s.push_back(0.9999 * k[0] + 0.0001 * k[1]);
    s.push_back(s[0] + (k[1] - s[0]) / (3.0 * n));
    double step = 0;
    for (int i = 1; i < K; i++) {
        const double b = i == 1 ? s[0] : k[i - 1];
        step = (k[i] - b) / n;
        for (int j = 0; j < n - 1; j++)
            s.push_back(s.back() + step);
        s.push_back(k[i]);
    }
    s.back() = s[s.size() - 2] + 0.666 * step;
    s.push_back(0.9999 * k[K - 1] + 0.0001 * k[K - 2]);
    return s;
}

// Every sample of curve c lies within 1.01 tol of curve o, at least one
// projecting strictly inside o's range shrunk by 0.5 % at each end.
bool curve_lies_on(gco_data *entries, int n, int c, int o, double tol)
{
    if (c < 0 || c >= n || o < 0 || o >= n || !entries[c].header || !entries[o].header || !entries[o].entity)
        return false;
    std::vector<double> k;
    int per_span = 10;
    // A pcurve is sampled span by span between its distinct knots, with a density that grows with
    // the degree: a cubic gets 6 per span. Other curves count as one span with 10.
    if (const pcurve *pc = record_of<pcurve>(entries, n, c, PCURVE)) {
        double *d = nullptr;
        int count = 0;
        if (!pc->knots || get_distinct_knots(pc->knots, pc->npoints + pc->degree - 1, pc->degree, &count, &d) != 0)
            return false;
        // The knots are copied out so that the array from get_distinct_knots can be freed at once,
        // before the later returns.
        k.assign(d, d + count);
        free(d);
        per_span = pc->degree + 3;
    } else {
        double t0, t1;
        if (get_gco_curve_extents(entries, c, &t0, &t1) != 0)
            return false;
        k = {t0, t1};
    }
    if (k.size() < 2)
        return false;
    std::vector<double> params = thin_face_samples(k, per_span);
    std::vector<double> pts(3 * params.size());
    if (eval_gco_curve(entries, c, static_cast<int>(params.size()), params.data(), 0, pts.data()) != 0)
        return false;
    double lo, hi;
    if (get_gco_curve_extents(entries, o, &lo, &hi) != 0)
        return false;
    lo = lo + 0.005 * (hi - lo);
    hi = hi - 0.005 * (hi - lo);
    int inside = 0;
    for (size_t i = 0; i < params.size(); i++) {
        double foot[3], t, dist;
        if (project_point_to_curve_tol(entries[o].entity, entries[o].header->entity_type, &pts[3 * i], 1e-9, foot, &t,
                                       &dist) != 0 ||
            dist > tol * 1.01)
            return false;
        // Distance alone would also accept a curve that only gathers near one end of o. Requiring
        // a foot inside the range shows that the two run alongside each other.
        if (t > lo && t < hi)
            inside++;
    }
    return inside > 0;
}

// Removes the first match only, keeping the order of the other edges. Callers run it once for each
// end of the edge.
void drop_vertex_edge(gco_data *entries, int n, int v, int e)
{
    vertex *vr = record_of<vertex>(entries, n, v, VERTEX);
    if (!vr)
        return;
    for (int k = 0; k < vr->ncurves; k++)
        if (vr->edgelist[k] == e) {
            memmove(&vr->edgelist[k], &vr->edgelist[k + 1], sizeof(int32_t) * static_cast<size_t>(vr->ncurves - k - 1));
            vr->ncurves--;
            return;
        }
}

// faceid holds the faces of all shells back to back, so removing one shifts the later shells too.
// With nfaces {2, 3} and faceid {4, 5, 6, 7, 8}, dropping 5 gives {4, 6, 7, 8, 8} and nfaces {1,
// 3}; the last slot then lies beyond the counts.
void drop_solid_face(brep *b, int f)
{
    int total = 0;
    for (int s = 0; s < b->nshells; s++)
        total += b->nfaces[s];
    int start = 0;
    for (int s = 0; s < b->nshells; s++) {
        for (int k = start; k < start + b->nfaces[s]; k++) {
            if (b->faceid[k] != f)
                continue;
            if (k == total - 1)
                b->faceid[k] = -1;
            else
                memmove(&b->faceid[k], &b->faceid[k + 1], sizeof(int32_t) * static_cast<size_t>(total - k - 1));
            b->nfaces[s]--;
            return;
        }
        start += b->nfaces[s];
    }
}

}  // namespace

int check_thin_face(gco_data *entries, int n, int solid_id, int face_id, double tol)
{
    face *F = record_of<face>(entries, n, face_id, FACE);
    brep *solid = record_of<brep>(entries, n, solid_id, BREPSOL);
    if (!solid)
        solid = record_of<brep>(entries, n, solid_id, OPENSOL);
    if (!F || !solid || F->ndom > 1 || F->ndom < 1 || F->nedges[0] != 2)
        return 0;
    const int e0 = F->edgeptr[0], e1 = F->edgeptr[1];
    edge *E0 = record_of<edge>(entries, n, e0, EDGE), *E1 = record_of<edge>(entries, n, e1, EDGE);
    if (e0 <= 0 || e1 <= 0 || !E0 || !E1)
        return 0;
    // Both directions are needed: a short curve can lie wholly on a longer one that runs on past
    // it.
    if (!curve_lies_on(entries, n, E0->curvid, E1->curvid, tol) ||
        !curve_lies_on(entries, n, E1->curvid, E0->curvid, tol))
        return 0;
    // G is the face across e0. It will take e1 in place of e0, so e1 and its curve survive while
    // e0 goes.
    const int G = E0->faceid[0] == face_id ? E0->faceid[1] : E0->faceid[0];
    face *Gr = G >= 0 ? record_of<face>(entries, n, G, FACE) : nullptr;
    if (G >= 0) {
        if (!Gr || Gr->ndom < 1)
            return 0;
        const int uses = face_uses(Gr);
        int at = -1;
        for (int u = 0; u < uses && at < 0; u++)
            if (Gr->edgeptr[u] == e0)
                at = u;
        if (at < 0)
            return 0;
        // If G already uses e1, the replacement would put e1 into G twice, so the face is left
        // alone. Nothing has been changed up to this point.
        for (int u = 0; u < uses; u++)
            if (u != at && Gr->edgeptr[u] == e1)
                return 0;
        Gr->edgeptr[at] = e1;
        // The sense is carried over through the thin loop. If F runs both edges forward (1, 1) and
        // G runs e0 backward (-1), then e1 gets -(1 * 1 * -1) = 1, and G still passes between the
        // same vertices in the same direction.
        Gr->direction[at] = -(F->direction[0] * F->direction[1] * Gr->direction[at]);
        if (E1->faceid[0] == face_id)
            E1->faceid[0] = G;
        else
            E1->faceid[1] = G;
    } else if (solid->nshells > 0 && solid->nfaces[0] >= 2) {
        // No face lies across e0, so e1 becomes an open boundary, with its remaining face moved to
        // slot 0: {F, 7} becomes {7, -1}. If that leaves {-1, -1}, e1 bounds nothing and is taken
        // out of its vertices' lists.
        if (E1->faceid[0] == face_id)
            E1->faceid[0] = E1->faceid[1];
        E1->faceid[1] = -1;
        E1->nface = 1;
        if (E1->faceid[0] == -1) {
            drop_vertex_edge(entries, n, E1->vertid[0], e1);
            drop_vertex_edge(entries, n, E1->vertid[1], e1);
        }
    } else {
        // The face is all the solid holds: it goes with all that hangs on it.
        for (int u = 0; u < F->nedges[0]; u++) {
            const int e = F->edgeptr[u];
            edge *ed = e > 0 ? record_of<edge>(entries, n, e, EDGE) : nullptr;
            if (!ed)
                continue;
            for (int side = 0; side < 2; side++) {
                vertex *v = record_of<vertex>(entries, n, ed->vertid[side], VERTEX);
                if (!v)
                    continue;
                // A vertex is cleared once its last edge is gone, so one shared by both edges
                // survives until the second pass.
                remove_vertex_edge(v, e);
                if (v->ncurves == 0)
                    clear_gco_entity(entries, ed->vertid[side]);
            }
            if (ed->curvid >= 0 && ed->curvid < n)
                clear_gco_entity(entries, ed->curvid);
            clear_gco_entity(entries, e);
        }
        // The surface id is read before the face entry is cleared, since F must not be used
        // afterwards.
        const int surf = F->surfid;
        clear_gco_entity(entries, face_id);
        if (surf >= 0 && surf < n)
            clear_gco_entity(entries, surf);
        solid->nfaces[0] = 0;
        return 0;
    }
    // The two edges close a loop and so share their end vertices, which lets E1's ends serve for
    // finding e0.
    drop_vertex_edge(entries, n, E1->vertid[0], e0);
    drop_vertex_edge(entries, n, E1->vertid[1], e0);
    drop_solid_face(solid, face_id);
    const int curve = E0->curvid, surf = F->surfid;
    if (curve >= 0 && curve < n)
        clear_gco_entity(entries, curve);
    clear_gco_entity(entries, e0);
    if (surf >= 0 && surf < n)
        clear_gco_entity(entries, surf);
    clear_gco_entity(entries, face_id);
    return 0;
}

int check_thin_faces(gco_data *entries, int n, int solid_id, double tol)
{
    int sum = 0;
    brep *b = record_of<brep>(entries, n, solid_id, BREPSOL);
    if (!b)
        b = record_of<brep>(entries, n, solid_id, OPENSOL);
    if (!b)
        return 0;
    int start = 0;
    for (int s = 0; s < b->nshells; s++) {
        for (int k = start; k < start + b->nfaces[s];) {
            const int f = b->faceid[k];
            const face *fr = record_of<face>(entries, n, f, FACE);
            if (fr && fr->ndom == 1 && fr->nedges[0] == 2)
                sum += check_thin_face(entries, n, solid_id, f, tol);
            if (!entries[solid_id].entity)
                return sum;
            if (k < start + b->nfaces[s] && b->faceid[k] != f)
                continue;  // the face left and the list moved up
            k++;
        }
        // The count is read after any removals and so matches the shifted list: if a shell of 5
        // loses one face, the next shell starts at 4.
        start += b->nfaces[s];
    }
    return sum;
}

int delete_short_edges_offset(gco_data *entries, int n, int solid_id, double tol)
{
    int result = 0;
    // Edges that could not be deleted are remembered; otherwise a later walk would try and report
    // them again.
    std::set<int> failed;
    // Each deletion changes loops and the face list; the walk starts again
    // until a whole walk finds no short edge left to delete.
    for (bool again = true; again;) {
        again = false;
        brep *b = record_of<brep>(entries, n, solid_id, BREPSOL);
        if (!b)
            b = record_of<brep>(entries, n, solid_id, OPENSOL);
        if (!b)
            return result;
        int total = 0;
        for (int s = 0; s < b->nshells; s++)
            total += b->nfaces[s];
        for (int k = 0; k < total && !again; k++) {
            const int f = b->faceid[k];
            const face *fr = record_of<face>(entries, n, f, FACE);
            if (!fr)
                continue;
            const int uses = face_uses(fr);
            for (int u = 0; u < uses && !again; u++) {
                const int e = fr->edgeptr[u];
                const edge *ed = e > 0 ? record_of<edge>(entries, n, e, EDGE) : nullptr;
                if (!ed || failed.count(e))
                    continue;
                // An edge between two faces is normally run in opposite senses, so this takes it
                // from one side only. An edge with a single face is taken whatever its sense.
                if (fr->direction[u] * fr->dirn <= 0 && ed->nface != 1)
                    continue;
                if (!is_short_edge_offset(entries, n, e, tol))
                    continue;
                const int A = ed->vertid[0], B = ed->vertid[1];
                const vertex *va = record_of<vertex>(entries, n, A, VERTEX),
                             *vb = record_of<vertex>(entries, n, B, VERTEX);
                // The midpoint and the face ids are saved before the deletion, which may change or
                // remove the records they come from. Both vertices exist here, because
                // is_short_edge_offset has looked them up.
                double mid[3];
                for (int c = 0; c < 3; c++)
                    mid[c] = 0.5 * (va->org[c] + vb->org[c]);
                std::vector<int> faces;
                for (int j = 0; j < ed->nface && j < 2; j++)
                    faces.push_back(ed->faceid[j]);
                if (delete_edge_topology(entries, n, e, A) != 0) {
                    progress_error("Error in deletion of short edge %d\n", e);
                    failed.insert(e);
                    result = -1;
                    continue;
                }
                // A is merged into B, so B is the vertex to place. It is fitted to its edges
                // within a tenth of tol, and the saved midpoint is used when that fails.
                if (vertex *vb2 = record_of<vertex>(entries, n, B, VERTEX)) {
                    if (reposition_vertex_on_edges(entries, n, B, tol * 0.1) != 0)
                        memcpy(vb2->org, mid, sizeof mid);
                }
                for (int g : faces) {
                    const face *gr = record_of<face>(entries, n, g, FACE);
                    if (gr && gr->ndom == 1 && gr->nedges[0] == 2)
                        check_thin_face(entries, n, solid_id, g, tol);
                }
                // Ends both inner loops, whose face and edge pointers may now be stale, and starts
                // a new walk.
                again = true;
            }
        }
    }
    return result;
}
