// One-face open solids over whole surfaces.
#include "brep/check/open_solids.h"

#include "brep/split/curve_reversal.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_length.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_iso_curve.h"
#include "geometry/entity_ops/surface_trims.h"

#include <vector>

namespace {

// The most entries one open solid takes: 4 curves, 4 edges, 4 vertices,
// the solid and the face.
const int kMostEntries = 14;
// A side curve shorter than this is a side collapsed to a point.
const double kShortSide = 0.001;

// The entity types that can be wrapped into an open solid; prepare_range refuses the rest before
// anything is made.
bool is_surface_type(int type)
{
    switch (type) {
    case PSURFACE:
    case TCYLINDER:
    case SREVOLUTION:
    case RSURFACE:
    case PLANE:
    case CYLINDER:
    case CONE:
    case SPHERE:
    case TORUS:
        return true;
    default:
        return false;
    }
}

// Room for the new entries, and the ones from *next_free on that exist
// already free.
int prepare_range(gco_block *store, int surface, int next_free)
{
    if (!store || !store->gco_data || surface < 0 || surface >= store->num_ents)
        return -1;
    const gco_data &s = store->gco_data[surface];
    if (!s.header || !s.entity || !is_surface_type(s.header->entity_type))
        return -1;
    // The position may equal num_ents, which means appending; beyond that there would be a gap of
    // unfilled entries.
    if (next_free < 0 || next_free > store->num_ents)
        return -1;
    // fill overwrites header and record without freeing them, so an occupied entry in the range
    // would be lost.
    for (int q = next_free; q < store->num_ents && q < next_free + kMostEntries; q++)
        if (store->gco_data[q].header || store->gco_data[q].entity)
            return -1;
    // The full 14 are reserved, as the real number is known only after the sides are measured.
    // With 100 entries and a start at 95, entries 95 to 99 are reused and 9 more are reserved; a
    // start at 50 needs none.
    const int beyond = next_free + kMostEntries - store->num_ents;
    return beyond > 0 ? reserve_gco_entries(store, beyond) : 0;
}

// Entry q, appended up to it when it lies beyond the last; the room was
// reserved, so this cannot fail.
gco_data *slot(gco_block *store, int q)
{
    // Entries between the old end and q are appended too, so q is a valid index on return.
    while (store->num_ents <= q)
        add_gco_entry(store);
    return &store->gco_data[q];
}

// Puts the record into entry q, which must be empty, under the surface's he_id and a new header.
// From then on the record is reached and released through the store.
void fill(gco_block *store, int q, int surface, int type, int layer, char usage, void *record)
{
    const int he = store->gco_data[surface].he_id;
    gco_data *e = slot(store, q);
    e->he_id = he;
    e->header = create_entity_header(HEADER_FIELDS, type, layer, 'm', 'y', 'y', usage);
    e->entity = record;
}

// A side curve that is not kept: its slot becomes fresh again.
void release_slot(gco_block *store, int q)
{
    // The entry itself stays in the store and num_ents does not shrink. make_side leaves *q where
    // it was, so the next curve or edge takes the same entry.
    gco_data *e = &store->gco_data[q];
    free_gco_entity(store->gco_data, q);
    free_entity_header(&e->header);
    e->he_id = GCO_ID_FREE;
    e->tg_id = GCO_ID_FREE;
}

// What make_side found for one side: an edge curve with its start point, a start point alone for a
// collapsed side whose corner is wanted, or neither.
struct side_curve {
    int id = 0;  // the curve's entry, 0 when the side has no edge
    double corner[3] = {0.0, 0.0, 0.0};
    int has_corner = 0;
};

// The iso curve of side k at entry *q, running the loop's way. Short
// curves are released; keep_short_corner says whether their start still
// counts as the side's corner. 0, or -1 when something fails (the entry
// released).
int make_side(gco_block *store, int surface, int k, int keep_short_corner, int *q, side_curve *out)
{
    // Indexed by side. The direction is the parameter held fixed, 1 for u and 2 for v, and the
    // fraction tells at which end: side 1 (u max) holds u at 1.0, side 2 (v max) holds v at 1.0.
    static const int dirs[4] = {2, 1, 2, 1};
    static const double fractions[4] = {0.0, 1.0, 1.0, 0.0};
    int type = 0;
    void *record = nullptr;
    if (create_surface_iso_curve(store->gco_data, surface, dirs[k], fractions[k], 1, &type, &record) != 0)
        return -1;
    // Length and evaluation work on a store entry, so the curve is stored before it is known
    // whether it will be kept.
    fill(store, *q, surface, type, store->gco_data[surface].header->layer_number, 'g', record);
    double length = 0.0;
    if (get_curve_length(store->gco_data, *q, &length) != 0) {
        release_slot(store, *q);
        return -1;
    }
    const int is_short = length < kShortSide;
    if (is_short && !keep_short_corner) {
        release_slot(store, *q);
        return 0;
    }
    // Sides 2 and 3 run towards lower u and v in the loop. The reversal must come before the
    // evaluation, which takes the start of the curve as the side's corner.
    if (k >= 2)
        reverse_curve(&store->gco_data[*q]);
    const double zero = 0.0;
    if (eval_gco_curve(store->gco_data, *q, 1, &zero, 1, out->corner) != 0) {
        release_slot(store, *q);
        return -1;
    }
    out->has_corner = 1;
    // The corner is already recorded; has_corner is set while id stays 0, so the side gives a
    // vertex position but no edge.
    if (is_short) {
        release_slot(store, *q);
        return 0;
    }
    // Kept: this is the one path on which *q moves on.
    out->id = *q;
    (*q)++;
    return 0;
}

// An edge worked out before any id is fixed: v0 and v1 index the caller's corner list and become
// entry ids in lay_down. seam marks an edge that the face uses on two opposite sides.
struct edge_plan {
    int side;
    int curve;
    int v0, v1;  // vertex numbers
    int seam;
};

// Edges, vertices, the solid and the face from *q on, as planned.
int lay_down(gco_block *store, int surface, const std::vector<edge_plan> &edges,
             const std::vector<const double *> &vertex_at, const int side_edge_index[4], const int side_dirs[4],
             int complet, const double box[4], int *solid_out, int *q)
{
    const int g = static_cast<int>(edges.size()), nv = static_cast<int>(vertex_at.size());
    // Edges name vertices and the face, vertices name the solid, and the solid names the face, so
    // all ids are fixed before the first record exists. With curves at 100 to 103 and four edges
    // and vertices, edges take 104 to 107, vertices 108 to 111, the solid 112 and the face 113:
    // the full 14.
    const int first_edge = *q, first_vertex = *q + g, solid = *q + g + nv, face_id = solid + 1;
    const int layer = store->gco_data[surface].header->layer_number;
    for (int j = 0; j < g; j++) {
        // A seam has the same face on both sides and is entered with two uses; another edge has
        // one face and -1.
        const int32_t faces[2] = {face_id, edges[j].seam ? face_id : -1};
        const int32_t ends[2] = {first_vertex + edges[j].v0, first_vertex + edges[j].v1};
        edge *e = create_edge(2200, edges[j].curve, edges[j].seam ? 2 : 1, faces, ends);
        if (!e)
            return -1;
        fill(store, first_edge + j, surface, EDGE, layer, 'g', e);
    }
    for (int v = 0; v < nv; v++) {
        // Each end of each edge at the vertex once: a closed edge twice.
        std::vector<int32_t> list;
        for (int j = 0; j < g; j++) {
            if (edges[j].v0 == v)
                list.push_back(first_edge + j);
            if (edges[j].v1 == v)
                list.push_back(first_edge + j);
        }
        vertex *rec = create_vertex(2300, vertex_at[v], solid, static_cast<int>(list.size()),
                                    list.empty() ? nullptr : list.data());
        if (!rec)
            return -1;
        fill(store, first_vertex + v, surface, VERTEX, layer, 'g', rec);
    }
    const int32_t nfaces[1] = {1}, faceid[1] = {face_id};
    brep *b = create_bsolid(2400, complet, 1, nfaces, faceid);
    if (!b)
        return -1;
    fill(store, solid, surface, OPENSOL, layer, 'n', b);
    *q = face_id;
    int side_ids[4];
    // A side without an edge gets entry 0 in the loop. The two sides of a seam carry the same
    // index and so get the same edge id.
    for (int k = 0; k < 4; k++)
        side_ids[k] = side_edge_index[k] < 0 ? 0 : first_edge + side_edge_index[k];
    // box is ordered u min, v min, u max, v max, while the call takes both u limits first; hence
    // 0, 2, 1, 3.
    if (create_surface_box_face(store, solid, surface, side_ids, side_dirs, box[0], box[2], box[1], box[3], q) != 0)
        return -1;
    store->gco_data[face_id].he_id = store->gco_data[surface].he_id;
    // The surface now belongs to the solid, which takes over its
    // attributes and relations.
    gco_data &s = store->gco_data[surface];
    s.header->usage = 'g';
    gco_data &so = store->gco_data[solid];
    if (s.attributes)
        so.attributes = copy_attributes(&s.attributes);
    if (s.relations)
        so.relations = copy_relations(&s.relations);
    *solid_out = solid;
    return 0;
}

}  // namespace

int create_surface_box_face(gco_block *store, int solid, int surface, const int edges[4], const int dirs[4],
                            double umin, double umax, double vmin, double vmax, int *next_free)
{
    // One entry is reserved when *next_free equals num_ents, none when it lies below.
    if (!store || !next_free || *next_free < 0 || *next_free > store->num_ents ||
        reserve_gco_entries(store, *next_free + 1 - store->num_ents > 0 ? *next_free + 1 - store->num_ents : 0) != 0)
        return -1;
    face *f = create_face(2100, solid, surface, 1, 4, 1);
    if (!f)
        return -1;
    f->nedges[0] = 4;
    // The first corner is repeated at the end, so side k runs from corner k to corner k + 1
    // without wrapping the index.
    const double corners[5][2] = {{umin, vmin}, {umax, vmin}, {umax, vmax}, {umin, vmax}, {umin, vmin}};
    for (int k = 0; k < 4; k++) {
        f->edgeptr[k] = edges[k];
        f->direction[k] = dirs[k];
        // Two poles of x, y, z and weight, relative to the origin at corner k. For u from 2 to 5
        // and v from 0 to 1, side 0 has origin (2, 0) and second pole (3, 0), side 2 origin (5, 1)
        // and second pole (-3, 0). The curves follow the loop even where dirs is -1.
        const double poles[8] = {
            0.0, 0.0, 0.0, 1.0, corners[k + 1][0] - corners[k][0], corners[k + 1][1] - corners[k][1], 0.0, 1.0};
        const double knots[2] = {0.0, 1.0}, origin[3] = {corners[k][0], corners[k][1], 0.0};
        f->edgecurve[k] = create_pcurve(702, 1, 2, poles, knots, origin, 1, knots, 0, 0, 0, 1, 1);
        if (!f->edgecurve[k]) {
            free_face(&f);
            return -1;
        }
    }
    gco_data *e = slot(store, *next_free);
    // An entry in use is refused, and the face is freed here because the store has not taken it
    // over.
    if (e->header || e->entity) {
        free_face(&f);
        return -1;
    }
    e->he_id = (surface >= 0 && surface < store->num_ents) ? store->gco_data[surface].he_id : 0;
    e->header = create_entity_header(HEADER_FIELDS, FACE, 0, 'm', 'y', 'y', 'g');
    e->entity = f;
    (*next_free)++;
    return 0;
}

int create_open_solid_from_surface(gco_block *store, int surface, int *solid_out, int *next_free)
{
    if (!next_free || prepare_range(store, surface, *next_free) != 0)
        return -1;
    int uclosed = 0, vclosed = 0;
    double box[4] = {0.0, 0.0, 1.0, 1.0};
    // A failed closure check counts as not closed, and the general form below is used. The closed
    // form checks the range again, which still holds since nothing has been made yet.
    if (check_gco_surface_closed(store->gco_data, surface, &uclosed, &vclosed, box) == 0 && (uclosed || vclosed))
        return create_open_solid_from_closed_surface(store, surface, uclosed, vclosed, box, solid_out, next_free);

    const double uf = translator_options.units_factor;
    // The 0.001 is divided by the units factor, so a factor of 10 gives 1e-4; a factor near zero
    // or negative leaves 0.001 and avoids the division.
    const double tol = uf > 1e-6 ? 0.001 / uf : 0.001;
    int ucode = 0, vcode = 0;
    double dbox[4] = {0.0, 0.0, 1.0, 1.0};
    check_gco_surface_degenerate_tol(store->gco_data, surface, tol, &ucode, &vcode, dbox);
    // In each code 1 is the low end, 2 the high end and 3 both, put here into side order. A vcode
    // of 2 with ucode 0 marks just side 2, which leaves three edges.
    const bool collapsed[4] = {vcode == 1 || vcode == 3, ucode == 2 || ucode == 3, vcode == 2 || vcode == 3,
                               ucode == 1 || ucode == 3};
    int q = *next_free;
    side_curve sides[4];
    for (int k = 0; k < 4; k++)
        if (!collapsed[k] && make_side(store, surface, k, 0, &q, &sides[k]) != 0)
            return -1;
    std::vector<edge_plan> edges;
    std::vector<const double *> corners;
    int side_edge[4] = {-1, -1, -1, -1};
    for (int k = 0; k < 4; k++) {
        if (!sides[k].id)
            continue;
        side_edge[k] = static_cast<int>(edges.size());
        // Pointers into sides, which must stay in place until lay_down has made the vertices.
        corners.push_back(sides[k].corner);
        edges.push_back({k, sides[k].id, 0, 0, 0});
    }
    const int g = static_cast<int>(edges.size());
    // Every edge brings its own start as a vertex and ends at the start of the next, the last at
    // the first. With sides 0, 1 and 3 left, the edges run 0 to 1, 1 to 2 and 2 to 0; a single
    // edge closes on itself.
    for (int j = 0; j < g; j++) {
        edges[j].v0 = j;
        edges[j].v1 = (j + 1) % g;
    }
    double extents[4] = {0.0, 0.0, 1.0, 1.0};
    get_gco_surface_extents(store->gco_data, surface, extents);
    // All senses are forward, as make_side has already turned the curves of sides 2 and 3 the
    // loop's way.
    const int dirs[4] = {1, 1, 1, 1};
    const int status = lay_down(store, surface, edges, corners, side_edge, dirs, 1, extents, solid_out, &q);
    if (status == 0)
        *next_free = q;
    return status;
}

int create_open_solid_from_closed_surface(gco_block *store, int surface, int uclosed, int vclosed, const double box[4],
                                          int *solid_out, int *next_free)
{
    if (!uclosed && !vclosed)
        return -1;
    if (!next_free || prepare_range(store, surface, *next_free) != 0)
        return -1;
    int q = *next_free;
    side_curve sides[4];
    for (int k = 0; k < 4; k++) {
        // Across a closed direction the opposite side is the same curve, so one is made: side 0
        // stands for side 2, side 1 for side 3.
        if ((k == 2 && vclosed) || (k == 3 && uclosed))
            continue;
        // Short sides keep their corner here. On a surface closed in u whose sides 0 and 2 shrink
        // to points, those two corners are the ends of the seam on side 1, and no other edge would
        // supply them.
        if (make_side(store, surface, k, 1, &q, &sides[k]) != 0)
            return -1;
    }
    // Vertices: V0 at the corner of side 0; V1 at that of side 1 (closed
    // in v only) or side 2 (closed in u only); one vertex when the surface
    // closes both ways or its seam has collapsed.
    const int seam_side = vclosed ? 0 : 1;
    const bool one_vertex = (uclosed && vclosed) || !sides[seam_side].id;
    std::vector<const double *> corners = {sides[0].corner};
    if (!one_vertex)
        corners.push_back(vclosed ? sides[1].corner : sides[2].corner);
    // With one vertex V1 is 0 as well, so the cases below need no separate treatment of a
    // collapsed seam.
    const int V1 = one_vertex ? 0 : 1;
    std::vector<edge_plan> edges;
    int side_edge[4] = {-1, -1, -1, -1}, side_dir[4] = {1, 1, 1, 1};
    for (int k = 0; k < 4; k++) {
        if (!sides[k].id)
            continue;
        // Starts as a closed edge at V0 that is no seam, which already fits side 3 when closed in
        // v and side 0 when closed in u; the branches change the other cases.
        edge_plan e{k, sides[k].id, 0, 0, 0};
        if (uclosed && vclosed) {
            e.seam = 1;  // both seams closed at V0
        } else if (vclosed) {
            if (k == 0)
                e = {k, sides[k].id, 0, V1, 1};
            else if (k == 1)
                e.v0 = e.v1 = V1;
        } else {
            if (k == 1)
                e = {k, sides[k].id, 0, V1, 1};
            else if (k == 2)
                e.v0 = e.v1 = V1;
        }
        side_edge[k] = static_cast<int>(edges.size());
        edges.push_back(e);
    }
    // The seams are used again backwards on the opposite side.
    if (vclosed) {
        // If the seam collapsed, the copied index is -1 and this side too ends as a 0 entry. In
        // the example with two collapsed sides, the loop becomes 0, seam, 0, seam with senses 1,
        // 1, 1, -1.
        side_edge[2] = side_edge[0];
        side_dir[2] = -1;
    }
    if (uclosed) {
        side_edge[3] = side_edge[1];
        side_dir[3] = -1;
    }
    const int status =
        lay_down(store, surface, edges, corners, side_edge, side_dir, (uclosed && vclosed) ? 0 : 1, box, solid_out, &q);
    // The caller's position moves on success alone; after a failure it still marks the start of
    // the range to abandon.
    if (status == 0)
        *next_free = q;
    return status;
}
