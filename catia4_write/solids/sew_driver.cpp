// The sewing of face bodies; see sew_driver.h.
#include "catia4_write/solids/sew_driver.h"

#include "brep/check/face_corners.h"
#include "brep/split/topology_edits.h"
#include "brep/prep/sliver_faces.h"
#include "brep/primitives/short_edge_deletion.h"
#include "catia4_write/solids/writer_utilities.h"
#include "catia4_write/solids/sew_edge_merge.h"
#include "catia4_write/solids/sew_edge_split.h"
#include "catia4_write/solids/sew_vertex_fans.h"
#include "catia4_write/solids/sew_vertex_merge.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/reports/curve_prints.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Sews a list of face bodies into as few connected bodies as their edges allow, working in place
// on the store and on the caller's list. Small faces go first; then the free edges and their
// vertices are gathered, vertices merged, edges split at vertices and merged, and vertex fans
// separated. Last, the old body records are cleared and the faces are walked across shared edges
// into new solid or sheet bodies. The order matters, since each stage works on the topology the
// one before has left. A slot cursor is passed through the stages that create entities, and
// non-zero statuses end the work, with one exception for edge merging.
int entry_type(const gco_block *store, int id)
{
    return topology_entry_type(store->gco_data, store->num_ents, id);
}

// The cast is unchecked, so the type of the entry must be known before the call.
template <class T>
T *rec(gco_block *store, int id)
{
    return static_cast<T *>(store->gco_data[id].entity);
}

// A body with no record or no shells also gives 0, and so is treated by the callers as empty.
int first_shell_faces(gco_block *store, int body)
{
    const brep *b = rec<brep>(store, body);
    return b && b->nshells > 0 ? b->nfaces[0] : 0;
}

// Takes the body out of the list (the later ones move up) and clears it.
void drop_body(gco_block *store, int *bodies, int *count, int at)
{
    clear_gco_entity(store->gco_data, bodies[at]);
    std::copy(bodies + at + 1, bodies + *count, bodies + at);
    (*count)--;
}

// Faces left with no area worth sewing (short edges collapsed, slivers
// folded away); a body left without faces leaves the list.
int remove_small_faces(gco_block *store, int *bodies, int *count, double t, bool debug)
{
    // b advances only when the body stays, because drop_body moves the next one into its place.
    for (int b = 0; b < *count;) {
        if (delete_short_edges_offset(store->gco_data, store->num_ents, bodies[b], t) != 0)
            return -1;
        if (first_shell_faces(store, bodies[b]) > 0) {
            b++;
            continue;
        }
        if (debug) {
            progress_info("Body id %d has had small face(s) removed\n", bodies[b]);
            progress_info("Body has no faces left - removed from list\n");
        }
        drop_body(store, bodies, count, b);
    }
    for (int b = 0; b < *count;) {
        const int body = bodies[b];
        // The record cannot be null here: the pass above kept only bodies whose first shell has
        // faces.
        const brep *B = rec<brep>(store, body);
        // The ids are copied because removing a sliver changes the body's own face list during the
        // loop.
        const std::vector<int> faces(B->faceid, B->faceid + brep_face_total(B));
        int left = int(faces.size());
        bool dropped = false;
        for (int f : faces) {
            // The record is read afresh after each possible edit, and a face that has meanwhile
            // left the body is passed over.
            B = rec<brep>(store, body);
            if (std::find(B->faceid, B->faceid + brep_face_total(B), f) == B->faceid + brep_face_total(B))
                continue;
            double w = 0;
            // A face whose width cannot be had, or that cannot be removed, simply stays; unlike a
            // failure in the short edge pass, this does not stop the sewing. With t = 0.01, faces
            // narrower than 0.0105 are tried.
            if (calc_face_sliver_width(store->gco_data, store->num_ents, f, -1, 1.05 * t, &w) != 0 || !(w < 1.05 * t) ||
                remove_sliver_face(store, body, f, t) != 0)
                continue;
            B = rec<brep>(store, body);
            // A removal is reported only when the face total really fell, and left then becomes
            // the mark for the next face.
            if (brep_face_total(B) < left) {
                progress_info("Sliver face id %d width %f deleted from body %d for sew process\n", f, w, body);
                left = brep_face_total(B);
            }
            if (first_shell_faces(store, body) == 0) {
                if (debug) {
                    progress_info("Body id %d has had sliver face(s) removed\n", body);
                    progress_info("Body has no faces left - removed from list\n");
                }
                drop_body(store, bodies, count, b);
                dropped = true;
                // The body has been cleared, so the remaining copied ids must not be looked up in
                // it.
                break;
            }
        }
        if (!dropped)
            b++;
    }
    return 0;
}

// The working lists of a sewing: E the edges used by a single face, V the vertices of those edges
// without repeats, F the faces of the bodies.
struct sew_lists {
    std::vector<int> E, V, F;
};

void gather_lists(gco_block *store, const int *bodies, int count, sew_lists *L)
{
    std::vector<char> seen(size_t(store->num_ents), 0);
    for (int b = 0; b < count; b++) {
        const brep *B = rec<brep>(store, bodies[b]);
        for (int k = 0, n = brep_face_total(B); k < n; k++) {
            const int fid = B->faceid[k];
            if (entry_type(store, fid) != FACE)
                continue;
            L->F.push_back(fid);
            const face *f = rec<face>(store, fid);
            for (int i = 0, m = face_entry_count(f); i < m; i++) {
                // Edges already shared between faces need no partner and stay out, as do null
                // geometry edges, whose pointer is 0. A vertex of a shared edge still enters the
                // list when a free edge ends there too.
                const int e = f->edgeptr[i];
                if (e <= 0 || entry_type(store, e) != EDGE || rec<edge>(store, e)->nface != 1)
                    continue;
                L->E.push_back(e);
                for (int v : rec<edge>(store, e)->vertid)
                    if (entry_type(store, v) == VERTEX && !seen[size_t(v)]) {
                        seen[size_t(v)] = 1;
                        L->V.push_back(v);
                    }
            }
        }
    }
}

// The type is tested again because an entry in the list may have been merged away since it was
// gathered.
void list_vertices(gco_block *store, const std::vector<int> &V)
{
    for (int v : V)
        if (entry_type(store, v) == VERTEX) {
            progress_info("Vertex %d\n", v);
            print_vertex(rec<vertex>(store, v));
        }
}

void list_edges(gco_block *store, const std::vector<int> &E)
{
    for (int e : E)
        if (entry_type(store, e) == EDGE) {
            progress_info("Edge %d\n", e);
            print_edge(rec<edge>(store, e));
            print_gco_curve(store->gco_data, rec<edge>(store, e)->curvid);
        }
}

void list_faces(gco_block *store, const std::vector<int> &F)
{
    for (int f : F)
        if (entry_type(store, f) == FACE) {
            progress_info("FACE %d\n", f);
            print_face_topology(rec<face>(store, f));
        }
}

void list_face_and_surface(gco_block *store, int f)
{
    progress_info("face %d\n", f);
    print_face(rec<face>(store, f));
    print_gco_surface(store->gco_data, rec<face>(store, f)->surfid);
}

// The faces walked across their shared edges into bodies, each face turned
// to agree with the face it was reached from.
int assemble_bodies(gco_block *store, const std::vector<int> &F, int room, int *bodies, int *count, int *cursor,
                    bool debug)
{
    // A is both the queue of the walk and its result: the faces from first on form the body being
    // built. body_of holds the index of the body a face has joined, or -1, so no face is queued
    // twice.
    std::vector<int> A, body_of(size_t(store->num_ents), -1);
    A.reserve(F.size());
    int built = 0;
    for (int start : F) {
        if (body_of[size_t(start)] >= 0)
            continue;
        const size_t first = A.size();
        A.push_back(start);
        body_of[size_t(start)] = built;
        if (debug)
            list_face_and_surface(store, start);
        // Stays true only if every real edge met in the walk has at least two faces; one free edge
        // makes the body a sheet.
        bool solid = true;
        // Indexed rather than iterated, since the neighbours found are appended to A inside the
        // loop.
        for (size_t k = first; k < A.size(); k++) {
            const int C = A[k];
            for (int i = 0, m = face_entry_count(rec<face>(store, C)); i < m; i++) {
                const face *fc = rec<face>(store, C);
                const int e = fc->edgeptr[i];
                if (e <= 0 || entry_type(store, e) != EDGE)
                    continue;
                const edge *E = rec<edge>(store, e);
                if (E->nface < 2) {
                    solid = false;
                    continue;
                }
                const int N = E->faceid[0] == C ? E->faceid[1] : E->faceid[0];
                int dom = -1, pos = -1, at = -1;
                // An edge naming a neighbour that is no face, or that does not list the edge in
                // return, is broken topology and ends the assembly.
                if (entry_type(store, N) != FACE || find_face_domain_edge(rec<face>(store, N), e, &dom, &pos, &at) != 0)
                    return 1008;
                face *fn = rec<face>(store, N);
                if (debug)
                    list_face_and_surface(store, N);
                if (body_of[size_t(N)] == built) {
                    // Two faces agree when they run their shared edge in opposite senses, which
                    // makes this product -1. Both faces are already placed, so a mismatch is only
                    // logged, and neither is turned.
                    const int s = fn->direction[at] * fc->direction[i] * fc->dirn * fn->dirn;
                    if (s != -1 && debug)
                        progress_error("Error in topology match - adjacent face directions don't match\n");
                    continue;
                }
                if (debug)
                    progress_info("edge %d - %d\n", i, e);
                A.push_back(N);
                body_of[size_t(N)] = built;
                // With both edge directions 1 and both dirn 1 the product is 1, so the new face
                // gets dirn -1 and the product becomes -1. This is done before N's own edges are
                // walked, so the turn carries on to its neighbours.
                if (fn->direction[at] * fc->direction[i] * fc->dirn * fn->dirn != -1) {
                    fn->dirn = -fn->dirn;
                    if (debug)
                        progress_info("face %d reversal\n", N);
                }
            }
        }
        // Results go into the caller's array, which is known to hold only as many ids as there
        // were bodies going in.
        if (built >= room)
            return 1009;
        int id = -1;
        if (take_sew_slot(store, cursor, &id) != 0)
            return 1003;
        const int32_t nf = int32_t(A.size() - first);
        std::vector<int32_t> ids(A.begin() + long(first), A.end());
        brep *b = create_bsolid(2400, solid ? 0 : 1, 1, &nf, ids.data());
        entity_header *h = create_entity_header(HEADER_FIELDS, solid ? BREPSOL : OPENSOL, 1, 'm', 'y', 'y', 'n');
        if (!b || !h) {
            free_bsolid(&b);
            free_entity_header(&h);
            return 1003;
        }
        gco_data &d = store->gco_data[id];
        d.he_id = 1;
        d.tg_id = -1;
        d.header = h;
        d.entity = b;
        bodies[built++] = id;
        // The faces and their vertices still refer to the bodies they came from, so they are
        // pointed at the new one.
        for (int fid : ids) {
            face *f = rec<face>(store, fid);
            f->solid = id;
            for (int i = 0, m = face_entry_count(f); i < m; i++)
                if (f->edgeptr[i] > 0 && entry_type(store, f->edgeptr[i]) == EDGE)
                    for (int v : rec<edge>(store, f->edgeptr[i])->vertid)
                        if (entry_type(store, v) == VERTEX)
                            rec<vertex>(store, v)->solid = id;
        }
        if (debug)
            progress_info(solid ? "sewn solid body %d - %d faces\n" : "sewn sheet body %d - %d faces\n", id, nf);
    }
    *count = built;
    return 0;
}

// Expects checked bodies with at least one face. On success bodies and count describe the new
// bodies, not the ones passed in.
int sew_lists_in_place(gco_block *store, int *bodies, int *count, double t, bool debug)
{
    sew_lists L;
    gather_lists(store, bodies, *count, &L);
    if (debug) {
        progress_info("initial face data\n");
        list_faces(store, L.F);
        progress_info("initial vertex list\n");
        list_vertices(store, L.V);
        progress_info("initial edge list\n");
        list_edges(store, L.E);
    }
    // nv goes in as the length of V and comes back as the number of vertices to keep, to which the
    // list is then cut.
    int nv = int(L.V.size());
    int status = merge_matched_vertices(store, L.V.data(), &nv, t, debug);
    if (status != 0)
        return status;
    L.V.resize(size_t(nv));
    // New entities go first to the slots the merged vertices left.
    int cursor = store->num_ents;
    for (int id = 0; id < store->num_ents; id++)
        if (!store->gco_data[id].header && store->gco_data[id].he_id == GCO_ID_DELETED) {
            cursor = id;
            break;
        }
    if ((status = split_edges_at_vertices(store, &L.E, L.V.data(), nv, &cursor, t, debug)) != 0)
        return status;
    if (debug) {
        progress_info("sorted vertex list\n");
        list_vertices(store, L.V);
        progress_info("edge list\n");
        list_edges(store, L.E);
    }
    status = merge_free_edge_groups(store, L.E, t, debug);
    // Status 1008 from the edge merging is let through, so the later stages still run on the edges
    // as they are; any other failure ends the sewing.
    if (status != 0 && status != 1008)
        return status;
    if ((status = disconnect_vertex_fans(store, L.V.data(), nv, &cursor, debug)) != 0)
        return status;
    if (translator_options.merge_sewn_edges && (status = join_edges_at_vertices(store, L.V.data(), nv, t, debug)) != 0)
        return status;
    // Until here a failing stage returns with the body records still in the store. From here on
    // the faces have no valid body until assemble_bodies gives them one.
    for (int b = 0; b < *count; b++)
        clear_gco_entity(store->gco_data, bodies[b]);
    if ((status = assemble_bodies(store, L.F, *count, bodies, count, &cursor, debug)) != 0)
        return status;
    if (debug) {
        progress_info("final face data\n");
        list_faces(store, L.F);
        progress_info("final vertex list\n");
        list_vertices(store, L.V);
        progress_info("final edge list\n");
        list_edges(store, L.E);
        progress_info("\nfinal body list - %d bodies\n", *count);
        for (int b = 0; b < *count; b++) {
            progress_info("%d ", bodies[b]);
            if (b % 15 == 14 || b + 1 == *count)
                progress_info("\n");
        }
    }
    return 0;
}

}  // namespace

// Hands out an empty slot, returning 1003 when none can be had. The caller must fill in the header
// and the entity itself.
int take_sew_slot(gco_block *store, int *cursor, int *slot)
{
    int end = store->num_ents;
    if (next_free_entry(store, cursor, &end, slot) != 0)
        return 1003;
    // The entry count only grows, when the slot lies beyond the old end.
    if (end > store->num_ents)
        store->num_ents = end;
    gco_data &d = store->gco_data[*slot];
    // Relations and attributes left by the slot's earlier occupant are released, so that the new
    // entity does not inherit them.
    if (d.relations)
        free_relations(&d.relations);
    if (d.attributes)
        free_attributes(&d.attributes);
    d.he_id = GCO_ID_FREE;
    d.tg_id = -1;
    d.header = nullptr;
    d.entity = nullptr;
    return 0;
}

void print_face_topology(const face *f)
{
    progress_info("----------- GCO FACE OBJECT STRUCTURE -----------\n");
    progress_info("face->solid  %d\n", f->solid);
    progress_info("face->surfid %d\n", f->surfid);
    progress_info("face->dirn   %d\n", f->dirn);
    progress_info("face->ndom   %d\n", f->ndom);
    // at runs on across the domains, because edgeptr and direction are flat arrays: after a first
    // domain of 4 edges the second starts at index 4.
    for (int d = 0, at = 0; d < f->ndom; d++) {
        progress_info("domain %d\n", d);
        progress_info("   face->nedges[%d] %d\n", d, f->nedges[d]);
        for (int k = 0; k < f->nedges[d]; k++, at++) {
            progress_info("   edge   %d\n", k);
            progress_info("     edgeptr %d, direction %d\n", f->edgeptr[at], f->direction[at]);
            if (f->edgeptr[at] == 0)
                progress_info("   null geometry edge\n");
        }
    }
    progress_info("---------------------- END ---------------------------\n");
}

int sew_solid_bodies(gco_block *store, int *bodies, int *count, double t)
{
    // The whole list is checked before anything is changed, so a bad id returns 1001 with the
    // store untouched. An id out of range or an entry without a header counts as type 0.
    for (int b = 0; b < *count; b++) {
        const int id = bodies[b];
        const int type =
            id >= 0 && id < store->num_ents && store->gco_data[id].header ? store->gco_data[id].header->entity_type : 0;
        if (type != BREPSOL && type != OPENSOL)
            return 1001;
    }
    const bool debug = translator_options.debug_sew_solid != 0;
    int G = 0;
    for (int b = 0; b < *count; b++)
        if (const brep *B = rec<brep>(store, bodies[b]))
            G += brep_face_total(B);
    // One face has nothing to be sewn to; the faces are counted over all the bodies, so a single
    // body with two faces is accepted.
    if (G <= 1)
        return 1002;
    try {
        if (remove_small_faces(store, bodies, count, t, debug) != 0)
            return -1;
        // Losing every body to the clean-up is a success with an empty list, not an error.
        if (*count == 0) {
            progress_info("Removal of small features has left no bodies for sewing\n");
            return 0;
        }
        return sew_lists_in_place(store, bodies, count, t, debug);
    } catch (const std::bad_alloc &) {
        // Running out of memory gives the same status as running out of slots. Edits made to the
        // store before that point are not rolled back.
        return 1003;
    }
}
