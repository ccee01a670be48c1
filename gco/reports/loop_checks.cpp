// Loop connectivity, adjacent double edges and shell direction.
#include "gco/reports/loop_checks.h"

#include "frame/log/run_log.h"
#include "geometry/entity_ops/surface_projection.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_topology.h"
#include "gco/reports/report_entries.h"
#include "gco/records/record_vectors.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <set>

namespace {

// Tests the loops of a face and the direction of a solid's shell from the topology records in the
// store. Both loop checks hand a lambda to one walker, which pairs each real edge position with
// the real one before it; the lambda then compares end vertices or edge ids, counts, and reports
// or marks as the mode bits ask. The shell check shares only the record lookup with them: it finds
// extreme vertices first, then lets the surface normals around them vote. Ids are resolved with
// report_record and tested for null before use.
enum { EDGE_CONNECTIVITY_ERROR = 6050, EDGE_ADJACENCY = 6060 };

// Calls visit(p, q) for each real edge position p of the face whose
// previous real edge position q exists and differs from p.
template <typename Visit>
void walk_loop_pairs(const face *f, Visit visit)
{
    // Loops lie one after another in edgeptr, so first is a running offset. With nedges 4, 0, 3
    // the loops take positions 0 to 3, none, and 4 to 6; an empty loop gets last = first - 1 and
    // its inner pass does not run.
    int first = 0;
    for (int d = 0; d < f->ndom; d++) {
        const int last = first + f->nedges[d] - 1;
        for (int p = first; p <= last; p++) {
            int q = -1;
            // Entries of zero or below are not edges. A loop with one real edge can yield itself
            // as its predecessor, and q != p keeps it from being compared with itself.
            if (f->edgeptr[p] > 0 && get_prev_loop_edge(f, p, d, first, last, &q) == 0 && q != p)
                visit(p, q);
        }
        first += f->nedges[d] > 0 ? f->nedges[d] : 0;
    }
}

}  // namespace

int check_face_vertex_connectivity(gco_block *store, int face_id, int mode, int *count)
{
    *count = 0;
    face *f = store ? report_record<face>(store->gco_data, store->num_ents, face_id, FACE) : nullptr;
    if (!f)
        return -1;
    gco_data *entries = store->gco_data;
    walk_loop_pairs(f, [&](int p, int q) {
        const int g = f->edgeptr[p], h = f->edgeptr[q];
        const edge *G = report_record<edge>(entries, store->num_ents, g, EDGE);
        const edge *H = report_record<edge>(entries, store->num_ents, h, EDGE);
        // A pair with an id that does not resolve to an edge is passed over without being counted.
        if (!G || !H)
            return;
        // A direction above 0 means the loop runs the edge from vertid[0] to vertid[1], otherwise
        // the other way, so start and end here are in loop order.
        const int h_end = f->direction[q] > 0 ? H->vertid[1] : H->vertid[0];
        const int h_start = f->direction[q] > 0 ? H->vertid[0] : H->vertid[1];
        const int g_start = f->direction[p] > 0 ? G->vertid[0] : G->vertid[1];
        const int g_end = f->direction[p] > 0 ? G->vertid[1] : G->vertid[0];
        if (h_end == g_start)
            return;
        (*count)++;
        if (mode & LOOP_CHECK_REPORT) {
            progress_error("#AMSG4  Face %d edge %d to %d vertex connectivity error\n", face_id, h, g);
            // The first match wins. With h running 7 to 8 and g running 9 to 8, the starts differ
            // but both end at 8, so reversing g is advised. If no ends are shared, only the error
            // line appears.
            if (h_start == g_start)
                progress_info("#AMSG4     Reverse edge %d to achieve vertex connectivity\n", h);
            else if (h_end == g_end)
                progress_info("#AMSG4     Reverse edge %d to achieve vertex connectivity\n", g);
            else if (h_start == g_end)
                progress_info("#AMSG4     Reverse edges %d and %d to achieve vertex connectivity\n", h, g);
        }
        if (mode & LOOP_CHECK_MARK) {
            add_int_attribute(entries, g, EDGE_CONNECTIVITY_ERROR, "EDGE_CONNECTIVITY_ERROR", h);
            add_int_attribute(entries, h, EDGE_CONNECTIVITY_ERROR, "EDGE_CONNECTIVITY_ERROR", g);
        }
    });
    return 0;
}

int check_face_edge_adjacency(gco_block *store, int face_id, int mode, int *count)
{
    *count = 0;
    face *f = store ? report_record<face>(store->gco_data, store->num_ents, face_id, FACE) : nullptr;
    if (!f)
        return -1;
    walk_loop_pairs(f, [&](int p, int q) {
        const int g = f->edgeptr[p];
        // Only ids are compared, not directions: a loop 5, 6, 6, 7 counts once, at the second 6.
        if (f->edgeptr[q] != g)
            return;
        (*count)++;
        if (mode & LOOP_CHECK_REPORT)
            progress_info("#AMSG4  Face %d edge %d used twice in adjacent positions\n", face_id, g);
        if (mode & LOOP_CHECK_MARK) {
            add_int_attribute(store->gco_data, g, EDGE_ADJACENCY, "EDGE_ADJACENCY", g);
            add_int_attribute(store->gco_data, g, EDGE_ADJACENCY, "EDGE_ADJACENCY", g);
        }
    });
    return 0;
}

// At the vertex with the largest x the rest of the shell lies towards smaller x, so a normal
// leaning to +x there points away from it; y and z work alike.
int check_shell_direction(gco_data *entries, int num_ents, int solid_id, int shell, int *direction)
{
    const brep *b = report_record<brep>(entries, num_ents, solid_id, BREPSOL);
    if (!b || b->complet != 0 || shell < 0 || shell >= b->nshells)
        return -1;
    // faceid is one flat list over the shells. With nfaces 6 and 4, shell 1 starts at 6 and covers
    // positions 6 to 9.
    int from = 0;
    for (int k = 0; k < shell; k++)
        from += b->nfaces[k];
    const int nf = b->nfaces[shell];

    // The vertices with the largest x, y and z over the shell's edges (from
    // each edge's first face) and vertex loops.
    int extreme[3] = {-1, -1, -1};
    double best[3] = {-1000000.0, -1000000.0, -1000000.0};
    auto consider = [&](int v) {
        const vertex *V = report_record<vertex>(entries, num_ents, v, VERTEX);
        for (int a = 0; V && a < 3; a++)
            if (V->org[a] > best[a]) {
                best[a] = V->org[a];
                extreme[a] = v;
            }
    };
    for (int j = from; j < from + nf; j++) {
        const int fid = b->faceid[j];
        const face *F = report_record<face>(entries, num_ents, fid, FACE);
        if (!F)
            continue;
        const int n = face_entry_count(F);
        for (int p = 0; p < n; p++) {
            const int e = F->edgeptr[p];
            // A negative entry is a vertex loop holding the negated vertex id.
            if (e < 0) {
                consider(-e);
                continue;
            }
            const edge *E = report_record<edge>(entries, num_ents, e, EDGE);
            // An edge shared by two faces is taken only from its first face.
            if (E && E->faceid[0] == fid) {
                consider(E->vertid[0]);
                consider(E->vertid[1]);
            }
        }
    }

    int vote = 0;
    for (int a = 0; a < 3; a++) {
        const vertex *V = report_record<vertex>(entries, num_ents, extreme[a], VERTEX);
        if (!V)
            continue;
        // Two edges at a vertex often share a face; the set has each face projected once per axis,
        // even when its projection fails.
        std::set<int> met;
        double top = 0.0, signed_top = 0.0;
        for (int k = 0; k < V->ncurves && V->edgelist; k++) {
            const edge *E = report_record<edge>(entries, num_ents, V->edgelist[k], EDGE);
            for (int s = 0; E && s < E->nface && s < 2; s++) {
                const int fid = E->faceid[s];
                const face *F = report_record<face>(entries, num_ents, fid, FACE);
                if (!F || !met.insert(fid).second)
                    continue;
                double out9[9], uv[2] = {0, 0}, normal[3];
                if (project_point_to_gco_surface(V->org, entries, F->surfid, 1e-5, 0, 1, out9, uv) != 0 ||
                    util_unit_cross_product(out9 + 3, out9 + 6, normal, 1e-5) != 0)
                    continue;
                // Size picks the face, sign casts the vote: a z component of -0.97 with dirn -1
                // beats 0.2 and votes +1.
                const double m = std::fabs(normal[a]);
                if (m > top) {
                    top = m;
                    signed_top = F->dirn * normal[a];
                }
            }
        }
        // An axis without a usable normal casts no vote, so a tie such as +1 and -1 needs at least
        // one silent axis.
        if (top > 0.0)
            vote += signed_top > 0.0 ? 1 : -1;
    }
    *direction = vote > 0 ? 1 : vote < 0 ? -1 : 0;
    return vote != 0 ? 0 : -1;
}
