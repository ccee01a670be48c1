// Project primitives to B-rep: the dispatch, the driver and the topology of
// the projection table; see project_to_brep.h.
#include "brep/primitives/project_to_brep.h"

#include "brep/primitives/pcurve_rebase.h"
#include "brep/primitives/project_caps.h"
#include "brep/primitives/project_prepare.h"
#include "brep/primitives/project_sides.h"
#include "brep/primitives/project_vertices.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <vector>

namespace {

// The two vertices of an edge built from a use, placed by its sense.
void place(int a, int first, int second, int32_t out[2])
{
    // The pair follows the edge's own sense, not the loop's. A use with a = -1 that runs from
    // vertex 20 to vertex 21 stores {21, 20}, and project_use_start_vertex then reads 20 back as
    // its start.
    out[0] = a > 0 ? first : second;
    out[1] = a > 0 ? second : first;
}

// Valid only for a use with A[k] set. Side face 0 is entry 6 and side face 3 is entry 12, each one
// after its surface.
int side_face_id(const project_layout &L, int k)
{
    return 6 + 2 * L.side[k];
}

int make_edge(gco_block *table, int id, int curve, int face0, int face1, const int32_t vertid[2])
{
    const int32_t faces[2] = {face0, face1};
    return set_brep_edge_entry(table, id, curve, faces, vertid);
}

int make_vertex(gco_block *table, int id, const double *org, const std::vector<int32_t> &edges)
{
    vertex *v = create_vertex(2300, org, 0, static_cast<int>(edges.size()), edges.data());
    // The table takes the record only when set_brep_entry returns 0. On failure it still belongs
    // to the caller, a pattern repeated for each record below.
    if (set_brep_entry(table, id, VERTEX, v) != 0) {
        free_vertex(&v);
        return -1;
    }
    return 0;
}

// The side face of use k with its surface.
int build_side_face(gco_data *entries, const project_layout &L, int k, int dirn, gco_block *table)
{
    const project_use &use = L.uses[k];
    const int i = L.side[k], a = use.direction;
    // A vertex on the plane has no lateral edge, so its slot is 0 and the side face has three
    // edges. With both ends on the plane, as for an arc that bulges off it, only slots 0 and 2
    // remain.
    const int slots[4] = {L.base_edge(k), L.B[use.next] ? L.lateral_edge(use.next) : 0, L.projected_edge(k),
                          L.B[k] ? L.lateral_edge(k) : 0};
    const int sid = 5 + 2 * i, fid = 6 + 2 * i;
    const gco_data &curve = entries[project_use_curve(entries, use)];
    // The projected curve is read back from the table, so the caps must have been built before any
    // side face.
    void *projected = table->gco_data[L.projected_edge(k) + L.C].entity;
    face *f = nullptr;
    if (curve.header->entity_type == STRING) {
        psurface *s = nullptr;
        if (make_side_ruled_face_string(static_cast<const string *>(curve.entity),
                                        static_cast<const string *>(projected), a, 0, sid, dirn, slots, &s, &f) != 0)
            return -1;
        if (set_brep_entry(table, sid, PSURFACE, s) != 0) {
            free_psurface(&s);
            free_face(&f);
            return -1;
        }
    } else {
        const pcurve *c = static_cast<const pcurve *>(curve.entity);
        const pcurve *pc = static_cast<const pcurve *>(projected);
        plane *pl = nullptr;
        psurface *s = nullptr;
        // A return of -1 here means that no plane fits and nothing was made, so the ruled face can
        // be tried with nothing to free. A plane that fits but cannot be stored is a failure and
        // does not fall back to the ruled face.
        if (make_side_plane_face(c, pc, a, 0, sid, dirn, slots, &pl, &f) == 0) {
            if (set_brep_entry(table, sid, PLANE, pl) != 0) {
                free_plane(&pl);
                free_face(&f);
                return -1;
            }
        } else if (make_side_ruled_face(c, pc, a, 0, sid, dirn, slots, &s, &f) == 0) {
            if (set_brep_entry(table, sid, PSURFACE, s) != 0) {
                free_psurface(&s);
                free_face(&f);
                return -1;
            }
        } else {
            return -1;
        }
    }
    // The surface already belongs to the table here, so on failure only the face is freed. The
    // surface goes when project_face_to_brep frees the whole table.
    if (set_brep_entry(table, fid, FACE, f) != 0) {
        free_face(&f);
        return -1;
    }
    return 0;
}

}  // namespace

int build_project_faces(const pproj *p, gco_data *entries, const project_layout &L, gco_block *table)
{
    int dirn = 0;
    // The caps come first for two reasons: they set dirn, which every side face needs, and they
    // leave the projected curves in the table for build_side_face to read.
    if (build_project_caps(p, entries, L, table, &dirn) != 0)
        return -1;
    for (int k = 0; k < L.n; k++)
        if (L.A[k] && build_side_face(entries, L, k, dirn, table) != 0) {
            progress_error("Project primitive - side face of edge %d could not be made\n", L.uses[k].edge);
            return -1;
        }
    return 0;
}

// Each use makes its base edge, its projected edge when A[k] is set, and the lateral edge at its
// start when B[k] is set. Taking only the start makes each lateral edge once, although two side
// faces share it. No curve is made here for a projected edge; its entry is already filled.
int build_project_edges(gco_data *entries, const project_layout &L, gco_block *table)
{
    for (int k = 0; k < L.n; k++) {
        const project_use &use = L.uses[k];
        const int a = use.direction, next = use.next;
        int32_t v[2];
        // The base edge on a copy of the source edge's curve.
        const int cid = project_use_curve(entries, use);
        const gco_data &curve = entries[cid];
        const int ctype = curve.header->entity_type;
        int copied = -1;
        if (ctype == STRING) {
            string *s = static_cast<string *>(curve.entity);
            string *copy = copy_string(&s);
            copied = set_brep_entry(table, L.base_edge(k) + L.C, STRING, copy);
            if (copied != 0)
                free_string(&copy);
        } else {
            pcurve *c = static_cast<pcurve *>(curve.entity);
            pcurve *copy = copy_pcurve(&c);
            // Only the copy is rebased, so the store's curve keeps its own origin.
            if (copy)
                rebase_pcurve_origin(copy);
            copied = set_brep_entry(table, L.base_edge(k) + L.C, PCURVE, copy);
            if (copied != 0)
                free_pcurve(&copy);
        }
        place(a, L.base_vertex(k), L.base_vertex(next), v);
        // The base face (entry 2) is on one side of every base edge. On the other is the side face
        // or, when the whole edge lies in the plane, the projected face (entry 4), so the two caps
        // then meet directly at this edge.
        if (copied != 0 ||
            make_edge(table, L.base_edge(k), L.base_edge(k) + L.C, 2, L.A[k] ? side_face_id(L, k) : 4, v) != 0)
            return -1;
        if (L.A[k]) {
            place(a, L.projected_vertex(k), L.projected_vertex(next), v);
            if (make_edge(table, L.projected_edge(k), L.projected_edge(k) + L.C, 4, side_face_id(L, k), v) != 0)
                return -1;
        }
        if (L.B[k]) {
            // The points array holds the n start points, then their n images. With n = 4 and k =
            // 1, P begins at 3 and Q at 15.
            const double *P = &L.points[3 * k], *Q = &L.points[3 * (L.n + k)];
            string *s = create_string(302, P[0], P[1], P[2], Q[0], Q[1], Q[2], 304);
            if (set_brep_entry(table, L.lateral_edge(k) + L.C, STRING, s) != 0) {
                free_string(&s);
                return -1;
            }
            // A lateral edge runs from base to image whatever the use's direction, as its string
            // does, so place() is not used. The fixed signs of slots 1 and 3 rely on this.
            v[0] = L.base_vertex(k);
            v[1] = L.projected_vertex(k);
            // Both side faces exist, because classify_project_vertices sets A for the use that
            // starts at an off-plane vertex and for the one that ends there.
            if (make_edge(table, L.lateral_edge(k), L.lateral_edge(k) + L.C, side_face_id(L, k),
                          side_face_id(L, use.prev), v) != 0)
                return -1;
        }
    }
    return 0;
}

int build_project_vertices(const project_layout &L, gco_block *table)
{
    for (int k = 0; k < L.n; k++) {
        const int prev = L.uses[k].prev;
        // Vertex k is where use k starts and the previous use of the same loop ends, so these two
        // base edges always meet here.
        std::vector<int32_t> edges = {L.base_edge(k), L.base_edge(prev)};
        if (L.B[k]) {
            edges.push_back(L.lateral_edge(k));
        } else {
            // A vertex on the plane is its own image, so the projected edges of its neighbours end
            // at the base vertex. If only the previous use leaves the plane, the list has three
            // edges; if neither does, it has two.
            if (L.A[prev])
                edges.push_back(L.projected_edge(prev));
            if (L.A[k])
                edges.push_back(L.projected_edge(k));
        }
        if (make_vertex(table, L.base_vertex(k), &L.points[3 * k], edges) != 0)
            return -1;
        if (L.B[k] && make_vertex(table, L.projected_vertex(k), &L.points[3 * (L.n + k)],
                                  {L.projected_edge(k), L.projected_edge(prev), L.lateral_edge(k)}) != 0)
            return -1;
    }
    return 0;
}

int project_face_to_brep(prim_brep_context context, gco_data *entries, gco_block *table)
{
    pproj *p = static_cast<pproj *>(static_cast<psol *>(context.entity)->prim);
    project_layout L;
    L.face_id = p->surface_id;
    face *f = static_cast<face *>(entries[L.face_id].entity);
    int skipped = 0;
    // The uses are listed before anything is prepared, so a bad loop entry is refused while the
    // store is still unchanged.
    if (list_project_uses(entries, L.face_id, f, &L.uses, &skipped) != 0)
        return -1;
    const double u = translator_options.units_factor;
    // The preparation changes the store in place and must precede the classification, which
    // measures these vectors and curves. Tolerances shrink as the units factor grows: with a
    // factor of 10, 0.05 becomes 0.005.
    snap_project_vectors(p, 1e-4 / u);
    if (f->surfid >= 0 && entries[f->surfid].header && entries[f->surfid].entity &&
        entries[f->surfid].header->entity_type == PSURFACE)
        fix_reentrant_surface_ends(static_cast<psurface *>(entries[f->surfid].entity), p->direction, 0.05 / u);
    fix_reentrant_curve_ends(entries, f, p->direction, 0.05 / u);
    straighten_project_face(entries, L.face_id);
    const int n = static_cast<int>(L.uses.size());
    // The classification lists the uses again and writes by the same index, so the preparation
    // must not alter the face's loop entries. Each use needs six doubles, for its start point and
    // its image.
    L.A.assign(n, 0);
    L.B.assign(n, 0);
    L.points.assign(6 * static_cast<size_t>(n), 0.0);
    if (classify_project_vertices(p, entries, L.A.data(), L.B.data(), L.points.data(), &L.w) != 0)
        return -1;
    // The entry numbers depend on how many side faces and lateral edges there are, so the layout
    // has to wait for A and B. Four uses all off the plane give E = 13, C = 12 and V = 37, with
    // the last projected vertex at entry 44.
    L.lay_out();
    if (skipped > 0)
        progress_warning("Project primitive - face %d: %d loop entries without an edge get no side face\n", L.face_id,
                         skipped);
    // The table is built in a local block and handed over only when complete, so a failure leaves
    // the caller's block as it was.
    gco_block t{};
    int status = alloc_brep_table(context, L.count, &t);
    // The solid counts the side faces and the two caps, so four side faces give 6.
    if (status == 0)
        status = set_brep_solid_entry(&t, 0, L.s + 2);
    if (status == 0) {
        t.gco_data[0].he_id = context.he_id;
        status = build_project_faces(p, entries, L, &t);
    }
    if (status == 0)
        status = build_project_edges(entries, L, &t);
    if (status == 0)
        status = build_project_vertices(L, &t);
    if (status != 0) {
        free_brep_table(&t);
        return -1;
    }
    *table = t;
    return 0;
}

int project_primitive_to_brep(prim_brep_context context, gco_data *entries, gco_block *table)
{
    const psol *ps = static_cast<const psol *>(context.entity);
    // The kind is tested before prim is used, since only kind 13 makes the cast to pproj valid.
    if (!ps || ps->psol_type != 13 || !ps->prim) {
        progress_error("Project primitive - the entry holds no project record\n");
        return -1;
    }
    const int id = static_cast<const pproj *>(ps->prim)->surface_id;
    // A negative id or an entry without a header gives type 0 and is refused below as unsupported.
    const int type = id >= 0 && entries[id].header ? entries[id].header->entity_type : 0;
    if (type == PSURFACE) {
        progress_error("Project primitive - surface not yet supported\n");
        return -1;
    }
    if (type != FACE || !entries[id].entity) {
        progress_error("Project primitive - unsupported projection entity type %d\n", type);
        return -1;
    }
    return project_face_to_brep(context, entries, table);
}
