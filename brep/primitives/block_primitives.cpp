// Block and pyramid primitives to B-rep entry blocks.
#include "brep/primitives/block_primitives.h"

#include "brep/primitives/pcurve_rebase.h"
#include "brep/primitives/pyramid_faces.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/plane_fitting.h"

#include <vector>

namespace {

// A store of n fresh entries whose headers copy the primitive's with usage
// 'g' (entry 0, the solid, 'n'). -1 when it cannot be allocated.
int start_block(const entity_header *h, int n, gco_block *out)
{
    // On failure the entries made so far stay in out; both callers then hand the block to
    // free_gco_block.
    init_gco_block(out, -1);
    if (reserve_gco_entries(out, n) != 0)
        return -1;
    // The builders address entries by fixed numbers, so they count on this empty store giving out
    // ids 0 to n - 1 in order. Entry 0 has to be the solid, as it alone gets usage 'n'.
    for (int i = 0; i < n; i++) {
        const int id = add_gco_entry(out);
        gco_data &e = out->gco_data[id];
        e.he_id = 0;
        e.tg_id = 0;
        e.header = create_entity_header(HEADER_FIELDS, UNKNOWN, h->layer_number, h->realm, h->status, h->visible,
                                        i == 0 ? 'n' : 'g');
        if (!e.header)
            return -1;
        e.header->realm_id = h->realm_id;
    }
    return 0;
}

// Stores the record under its type even when it is null. The edge and vertex builders call this
// before they test for null, so that whatever was created is already in the block when a failure
// makes the caller free it.
void put(gco_block *b, int id, int type, void *record)
{
    b->gco_data[id].header->entity_type = static_cast<uint8_t>(type);
    b->gco_data[id].entity = record;
}

// The block's three steps.
int create_block_faces(gco_block *b, const double P[8][3], const double axes[3][3], const double L[3], int dirn)
{
    // Each row gives a corner of P, two axis indexes and the edge ids in loop order: corner, plus
    // first, plus both, plus second. Row 0 walks P0, P2, P4, P1 over edges 13, 14, 15, 16. The
    // axis order is chosen so that first x second points out of the block for a right-handed
    // triple; swapping two axes would turn that face inward.
    struct face_row {
        int corner, first, second;
        int edges[4];
    } rows[6] = {{0, 1, 0, {13, 14, 15, 16}}, {0, 2, 1, {17, 18, 19, 13}}, {0, 0, 2, {16, 20, 21, 17}},
                 {3, 0, 1, {21, 22, 23, 18}}, {1, 1, 2, {15, 24, 22, 20}}, {2, 2, 0, {19, 23, 24, 14}}};
    for (int k = 0; k < 6; k++) {
        const face_row &r = rows[k];
        plane *pl = nullptr;
        face *f = nullptr;
        if (create_parallelogram_face(P[r.corner], axes[r.first], axes[r.second], L[r.first], L[r.second], 0, 2 * k + 1,
                                      r.edges, dirn, &pl, &f) != 0)
            return -1;
        // Plane and face alternate, so k = 0 fills 1 and 2 and k = 5 fills 11 and 12. The solid's
        // face list 2, 4, .. 12 depends on this numbering.
        put(b, 2 * k + 1, PLANE, pl);
        put(b, 2 * k + 2, FACE, f);
    }
    return 0;
}

int create_block_edges(gco_block *b, const double P[8][3])
{
    // From and to are corner numbers, face0 and face1 are entry ids of faces. Row k becomes edge
    // 13 + k and must name just the two faces whose rows in create_block_faces list that edge:
    // edge 13 is listed by faces 2 and 4.
    struct edge_row {
        int from, to, face0, face1;
    } rows[12] = {{0, 2, 2, 4},  {2, 4, 2, 12}, {1, 4, 2, 10}, {0, 1, 2, 6},  {0, 3, 4, 6},  {3, 5, 4, 8},
                  {2, 5, 4, 12}, {1, 6, 6, 10}, {3, 6, 6, 8},  {6, 7, 8, 10}, {5, 7, 8, 12}, {4, 7, 10, 12}};
    for (int k = 0; k < 12; k++) {
        const edge_row &r = rows[k];
        const int32_t faces[2] = {r.face0, r.face1}, ends[2] = {37 + r.from, 37 + r.to};
        edge *e = create_edge(2200, 25 + k, 2, faces, ends);
        // The points run in the same order as the vertex ids. The linkage check relies on that, as
        // it compares the first vertex with the curve at 0 and the second with the curve at 1.
        const double ends_xyz[6] = {P[r.from][0], P[r.from][1], P[r.from][2], P[r.to][0], P[r.to][1], P[r.to][2]};
        string *s = create_string(303, ends_xyz, 304);
        put(b, 13 + k, EDGE, e);
        put(b, 25 + k, STRING, s);
        if (!e || !s)
            return -1;
    }
    return 0;
}

int create_block_vertices(gco_block *b, const double P[8][3])
{
    // Row k holds the three edges that have corner k as an end in the edge table: corner 0 ends
    // rows 0, 3 and 4, hence edges 13, 16 and 17. A change to the face, edge or vertex table has
    // to be carried into the other two.
    static const int32_t lists[8][3] = {{13, 16, 17}, {15, 16, 20}, {13, 14, 19}, {17, 18, 21},
                                        {14, 15, 24}, {18, 19, 23}, {20, 21, 22}, {22, 23, 24}};
    for (int k = 0; k < 8; k++) {
        vertex *v = create_vertex(2300, P[k], 0, 3, lists[k]);
        put(b, 37 + k, VERTEX, v);
        if (!v)
            return -1;
    }
    return 0;
}

// The pyramid's three steps.
int create_pyramid_faces(gco_block *b, const prmd *p, gco_data *entries, int n)
{
    std::vector<int> base_edges(n);
    for (int i = 0; i < n; i++)
        base_edges[i] = 2 * n + 3 + i;
    int sign = 1;
    plane *pl = nullptr;
    face *f = nullptr;
    // The base comes first because it sets sign, which the side faces take as input and as their
    // direction, while the base itself gets the opposite one.
    if (make_pyramid_base_face(p, entries, 0, 1, base_edges.data(), &sign, &pl, &f) != 0)
        return -1;
    f->dirn = -sign;
    put(b, 1, PLANE, pl);
    put(b, 2, FACE, f);
    // The remainder closes the ring: with n = 4, side 3 takes edges 14, 15, 0 and 18. The 0 stands
    // for no edge, and the linkage check passes over it.
    for (int i = 0; i < n; i++) {
        // Base edge i, the next side edge, the degenerate entry at the
        // apex, side edge i.
        const int edges[4] = {2 * n + 3 + i, 3 * n + 3 + (i + 1) % n, 0, 3 * n + 3 + i};
        psurface *s = nullptr;
        face *sf = nullptr;
        if (make_pyramid_side_face(p, &entries[p->curve_ids[i]], 0, 2 * i + 3, edges, sign, &s, &sf) != 0)
            return -1;
        sf->dirn = sign;
        put(b, 2 * i + 3, PSURFACE, s);
        put(b, 2 * i + 4, FACE, sf);
    }
    return 0;
}

int create_pyramid_edges(gco_block *b, const prmd *p, gco_data *entries, int n, const std::vector<double> &starts,
                         const double apex[3])
{
    for (int i = 0; i < n; i++) {
        const int32_t base_faces[2] = {2, 2 * i + 4};
        // Only the start of each base curve is evaluated, so the end of curve i is taken to be the
        // start of curve i + 1. The base curves must therefore be listed head to tail and close on
        // the first.
        const int32_t base_ends[2] = {6 * n + 4 + i, 6 * n + 4 + (i + 1) % n};
        edge *e = create_edge(2200, 4 * n + 3 + i, 2, base_faces, base_ends);
        put(b, 2 * n + 3 + i, EDGE, e);
        const int src = p->curve_ids[i];
        void *copy = nullptr;
        // The block gets its own copy of the curve, so freeing it leaves the source entry alone.
        // The caller has already limited the types to PCURVE and STRING; any other would leave
        // copy null and end in -1.
        int type = entries[src].header->entity_type;
        if (type == PCURVE) {
            pcurve *pc = copy_pcurve(reinterpret_cast<pcurve **>(&entries[src].entity));
            rebase_pcurve_origin(pc);
            copy = pc;
        } else if (type == STRING) {
            copy = copy_string(reinterpret_cast<string **>(&entries[src].entity));
        }
        put(b, 4 * n + 3 + i, type, copy);
        // Side edge i lies between side i - 1 and side i. With n = 4, edge 0 joins faces 10 and 4,
        // and edge 1 joins faces 4 and 6.
        const int32_t side_faces[2] = {i == 0 ? 2 * n + 2 : 2 * i + 2, 2 * i + 4};
        const int32_t side_ends[2] = {6 * n + 4 + i, 6 * n + 3};
        edge *se = create_edge(2200, 5 * n + 3 + i, 2, side_faces, side_ends);
        put(b, 3 * n + 3 + i, EDGE, se);
        const double *s = &starts[3 * i];
        string *line = create_string(302, s[0], s[1], s[2], apex[0], apex[1], apex[2], 304);
        put(b, 5 * n + 3 + i, STRING, line);
        if (!e || !copy || !se || !line)
            return -1;
    }
    return 0;
}

int create_pyramid_vertices(gco_block *b, int n, const std::vector<double> &starts, const double apex[3])
{
    // Every side edge ends at the apex, so its list has n entries instead of the three of a base
    // vertex.
    std::vector<int32_t> sides(n);
    for (int i = 0; i < n; i++)
        sides[i] = 3 * n + 3 + i;
    vertex *a = create_vertex(2300, apex, 0, n, sides.data());
    put(b, 6 * n + 3, VERTEX, a);
    if (!a)
        return -1;
    for (int i = 0; i < n; i++) {
        // The base edge starting here, the side edge, and the base edge ending here. Adding n - 1
        // instead of subtracting 1 keeps the remainder from going negative: i = 0 with n = 4 gives
        // edges 11, 15 and 14.
        const int32_t list[3] = {2 * n + 3 + i, 3 * n + 3 + i, 2 * n + 3 + (i + n - 1) % n};
        vertex *v = create_vertex(2300, &starts[3 * i], 0, 3, list);
        put(b, 6 * n + 4 + i, VERTEX, v);
        if (!v)
            return -1;
    }
    return 0;
}

// Null unless the entry is a PRIMSOL of the wanted kind with its record present. The callers cast
// prim to a kind's own record on the strength of this test.
const psol *primitive_of(const gco_data *e, int kind)
{
    if (!e || !e->header || !e->entity || e->header->entity_type != PRIMSOL)
        return nullptr;
    const psol *p = static_cast<const psol *>(e->entity);
    return (p->psol_type == kind && p->prim) ? p : nullptr;
}

}  // namespace

int create_block_primitive_brep(const gco_data *primitive, gco_block *out, int *count)
{
    const psol *ps = primitive_of(primitive, 2);
    if (!ps || !out || !count)
        return -1;
    const ppipd *pp = static_cast<const ppipd *>(ps->prim);
    const double axes[3][3] = {{pp->x_axis[0], pp->x_axis[1], pp->x_axis[2]},
                               {pp->y_axis[0], pp->y_axis[1], pp->y_axis[2]},
                               {pp->z_axis[0], pp->z_axis[1], pp->z_axis[2]}};
    const double *L = pp->lengths, *C = pp->origin;
    // The face, edge and vertex tables index corners by this numbering. With the coordinate axes,
    // origin 0 and lengths 2, 3, 4, P4 is (2, 3, 0), P5 is (0, 3, 4), P6 is (2, 0, 4) and P7 is
    // (2, 3, 4).
    double P[8][3];
    for (int x = 0; x < 3; x++) {
        const double d1 = L[0] * axes[0][x], d2 = L[1] * axes[1][x], d3 = L[2] * axes[2][x];
        P[0][x] = C[x];
        P[1][x] = C[x] + d1;
        P[2][x] = C[x] + d2;
        P[3][x] = C[x] + d3;
        P[4][x] = C[x] + d1 + d2;
        P[5][x] = C[x] + d2 + d3;
        P[6][x] = C[x] + d3 + d1;
        P[7][x] = C[x] + d1 + d2 + d3;
    }
    const double *a1 = axes[0], *a2 = axes[1], *a3 = axes[2];
    // The sign of (a1 x a2) . a3 tells the handedness: x, y, z gives 1, while x, y, -z gives -1
    // and turns all six faces, whose axis orders assume a right-handed triple.
    const double triple = (a1[1] * a2[2] - a1[2] * a2[1]) * a3[0] + (a1[2] * a2[0] - a1[0] * a2[2]) * a3[1] +
                          (a1[0] * a2[1] - a1[1] * a2[0]) * a3[2];
    const int dirn = triple < 0.0 ? -1 : 1;
    gco_block b{};
    const int32_t nfaces[1] = {6}, faceid[6] = {2, 4, 6, 8, 10, 12};
    brep *solid = nullptr;
    // 45 is the solid, 6 planes and 6 faces, 12 edges with 12 curves, and 8 vertices.
    int status = start_block(primitive->header, 45, &b);
    if (status == 0) {
        solid = create_bsolid(2400, 0, 1, nfaces, faceid);
        put(&b, 0, BREPSOL, solid);
    }
    // The status test has to come first, since put writes through headers that exist only if
    // start_block succeeded. The result is built in b, so out and count stay untouched on failure.
    if (status != 0 || !solid || create_block_faces(&b, P, axes, L, dirn) != 0 || create_block_edges(&b, P) != 0 ||
        create_block_vertices(&b, P) != 0) {
        free_gco_block(&b);
        return -1;
    }
    *out = b;
    *count = 45;
    return 0;
}

int create_pyramid_primitive_brep(const gco_data *primitive, gco_data *entries, gco_block *out, int *count)
{
    const psol *ps = primitive_of(primitive, 9);
    if (!ps || !entries || !out || !count)
        return -1;
    const prmd *p = static_cast<const prmd *>(ps->prim);
    const int n = p->num_curves;
    if (n < 1 || !p->curve_ids)
        return -1;
    // All base curves are checked and evaluated at parameter 0 before the block exists, so a bad
    // curve can return at once with nothing to free.
    std::vector<double> starts(3 * n);
    const double zero = 0.0;
    for (int i = 0; i < n; i++) {
        const int id = p->curve_ids[i];
        if (id < 0 || !entries[id].header ||
            (entries[id].header->entity_type != STRING && entries[id].header->entity_type != PCURVE))
            return -1;
        if (eval_gco_curve(entries, id, 1, &zero, 1, &starts[3 * i]) != 0)
            return -1;
    }
    const double *apex = p->top_point;
    gco_block b{};
    std::vector<int32_t> faceid(n + 1);
    // The base face is 2 and side i is 2i + 4, so n = 4 gives 2, 4, 6, 8, 10.
    for (int i = 0; i <= n; i++)
        faceid[i] = 2 * i + 2;
    const int32_t nfaces[1] = {n + 1};
    brep *solid = nullptr;
    int status = start_block(primitive->header, 7 * n + 4, &b);
    if (status == 0) {
        solid = create_bsolid(2400, 0, 1, nfaces, faceid.data());
        put(&b, 0, BREPSOL, solid);
    }
    if (status != 0 || !solid || create_pyramid_faces(&b, p, entries, n) != 0 ||
        create_pyramid_edges(&b, p, entries, n, starts, apex) != 0 ||
        create_pyramid_vertices(&b, n, starts, apex) != 0) {
        free_gco_block(&b);
        return -1;
    }
    *out = b;
    *count = 7 * n + 4;
    return 0;
}
