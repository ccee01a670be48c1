// Facet models: creation, facets added one at a time with pooled positions
// and normals, adjacency rebuilt from shared edges, and the enquiries.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace nx {

namespace {

// The hash works on bit patterns while same() compares with ==, so values that compare equal must
// also give equal bits here, or a stored value would be looked for in the wrong slot.
uint64_t bits_of(double d)
{
    d += 0.0;  // -0.0 and 0.0 are one value
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// Each coordinate is mixed in after the previous product, so the order of the three matters. A
// round number such as 1.0 has only zeros in its low bits and a multiplication carries upward
// only. The shifts therefore bring the high bits down to where the callers' mask picks the slot.
size_t hash_of(const double v[3])
{
    uint64_t h = bits_of(v[0]) * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 29) ^ bits_of(v[1])) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 31) ^ bits_of(v[2])) * 0x94D049BB133111EBull;
    return (size_t)(h ^ (h >> 32));
}

// Exact comparison without a tolerance: two positions that differ in the last bit stay two points,
// and edges between them are not matched by UF_FACET_rebuild_adjacencies.
bool same(const double *a, const double *b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// A slot holds index + 1, so that 0 can mean empty. The mask needs a power-of-two table and the
// probe ends only because some slot is free; grow sees to both. Equal values are not looked for,
// so used rises by one for each stored value and ends equal to their number.
void place(ValuePool &pool, const PodArray<double> &values, uint32_t index)
{
    size_t mask = pool.slots.size() - 1;
    size_t i = hash_of(&values[3 * (size_t)index]) & mask;
    while (pool.slots[i] != 0)
        i = (i + 1) & mask;
    pool.slots[i] = index + 1;
    pool.used++;
}

// Builds the table again, at most half full: when it fills up, and for
// values pooled while it was away (after the edits were done, or for a
// model read from a file).
void grow(ValuePool &pool, const PodArray<double> &values)
{
    size_t count = values.size() / 3;
    // Doubling from 1024 keeps the size a power of two, with room for one more value. 511 values
    // still fit in 1024 slots, while 512 need 2 * 513 = 1026 and so get 2048.
    size_t size = 1024;
    while (size < 2 * (count + 1))
        size *= 2;
    pool.slots.assign(size, 0);
    pool.used = 0;
    for (size_t k = 0; k < count; k++)
        place(pool, values, (uint32_t)k);
}

// Compares the higher vertex alone; corners that share it count as equal, and the stable sort then
// keeps them in corner order.
bool higher_first(const std::pair<uint32_t, uint32_t> &x, const std::pair<uint32_t, uint32_t> &y)
{
    return x.first < y.first;
}

int facet_model(tag_t model, Object **obj, FacetModel **m)
{
    int status = typed_object(model, UF_faceted_model_type, obj);
    if (status != 0)
        return status;
    *m = facets_of(*obj);
    // An object of the right type can still lack an entry in its part's facet_models, and that is
    // reported as a bad state rather than a bad tag.
    return *m == nullptr ? NX_ERR_BAD_STATE : 0;
}

// first holds the start of each facet's corners plus one closing end, so {0, 3, 7} means two
// facets, with corners 0 to 2 and 3 to 6. The leading 0 must be there, since an empty array would
// give -1.
int facet_count(const FacetModel &m)
{
    return (int)m.first.size() - 1;
}

bool valid_facet(const FacetModel &m, int facet_id)
{
    return facet_id >= 0 && facet_id < facet_count(m);
}

// The facets of a model and the corners [*b, *e) of one of its facets.
int facet_corners(tag_t model, int facet_id, FacetModel **m, uint32_t *b, uint32_t *e)
{
    Object *o;
    int status = facet_model(model, &o, m);
    if (status != 0)
        return status;
    // Must come before first is read, because only a valid id has both a start and an end entry.
    if (!valid_facet(**m, facet_id))
        return NX_ERR_BAD_ARGUMENT;
    *b = (*m)->first[(size_t)facet_id];
    *e = (*m)->first[(size_t)facet_id + 1];
    return 0;
}

}  // namespace

// Hands out a pointer to the entry held by the part, not a copy, so changes made through it change
// the model.
FacetModel *facets_of(Object *obj)
{
    if (obj == nullptr || obj->type != UF_faceted_model_type)
        return nullptr;
    auto it = obj->part->facet_models.find(obj->index);
    return it == obj->part->facet_models.end() ? nullptr : &it->second;
}

const FacetModel *facets_of(const Object *obj)
{
    return facets_of(const_cast<Object *>(obj));
}

// Returns the index of v in values, appending it only when no equal value is stored. Corners with
// equal coordinates thus share one index, which the edge matching relies on.
uint32_t pool_value(ValuePool &pool, PodArray<double> &values, const double v[3])
{
    size_t count = values.size() / 3;
    // A used count that differs from the stored values shows that the table is missing or out of
    // step. The second test keeps it at most half full after an insertion: with 1024 slots the
    // 512th value still goes in, and the 513th makes it grow first.
    if (pool.used != count || 2 * (pool.used + 1) > pool.slots.size()) {
        grow(pool, values);
        // These entries are indexes + 1 into values and may be out of step just as the table was,
        // so they are dropped with it.
        for (uint32_t &r : pool.recent)
            r = 0;
    }
    // Neighbouring facets repeat corners, so the last few values are tried before any hashing. A
    // hit here leaves the ring as it is.
    for (uint32_t r : pool.recent)
        if (r != 0 && same(&values[3 * (size_t)(r - 1)], v))
            return r - 1;
    size_t mask = pool.slots.size() - 1;
    size_t i = hash_of(v) & mask;
    uint32_t k = (uint32_t)count;
    // Stops at an equal value or at the first empty slot. In the second case k is still count,
    // which no stored index can be, and i is the slot where the new value belongs.
    while (pool.slots[i] != 0) {
        if (same(&values[3 * (size_t)(pool.slots[i] - 1)], v)) {
            k = pool.slots[i] - 1;
            break;
        }
        i = (i + 1) & mask;
    }
    if (k == count) {
        values.append(v, 3);
        pool.slots[i] = (uint32_t)count + 1;
        pool.used++;
    }
    // The four entries form a ring, so the oldest one is overwritten.
    pool.recent[pool.next_recent++ % 4] = k + 1;
    return k;
}

// Extends the three corner arrays in step and then closes the facet with a new end in first: a
// four-corner facet added to {0, 3} gives {0, 3, 7}. Nothing is checked here, so indexes and n
// must be valid already. A null normals or adjacent array stores -1 for each corner.
void append_facet(FacetModel &m, const uint32_t *points, const int32_t *normals, const int32_t *adjacent, uint32_t n)
{
    if (m.first.empty())
        m.first.push_back(0);
    m.corner_point.append(points, n);
    for (uint32_t i = 0; i < n; i++) {
        int32_t normal = normals ? normals[i] : -1;
        m.corner_normal.push_back(normal);
        if (normal >= 0)
            m.has_normals = true;
        m.adjacent.push_back(adjacent ? adjacent[i] : -1);
    }
    m.first.push_back((uint32_t)m.corner_point.size());
    m.max_verts = std::max(m.max_verts, n);
}

int check_facet_model(const FacetModel &m)
{
    if (m.points.size() % 3 != 0 || m.normals.size() % 3 != 0)
        return NX_ERR_BAD_GEOMETRY;
    if (!finite_values(m.points.data(), (int)m.points.size()) ||
        !finite_values(m.normals.data(), (int)m.normals.size()))
        return NX_ERR_BAD_GEOMETRY;
    size_t corners = m.corner_point.size();
    // The offsets must begin at 0 and end at the corner count. With the check below that each
    // facet has at least three corners, this makes the facets cover the corner arrays without gaps
    // or overlaps.
    if (m.first.empty() || m.first[0] != 0 || m.first.back() != corners || m.corner_normal.size() != corners ||
        m.adjacent.size() != corners)
        return NX_ERR_BAD_GEOMETRY;
    int facets = facet_count(m);
    for (int f = 0; f < facets; f++) {
        // The subtraction is unsigned and wraps if the offsets fall, hence the separate comparison
        // of the two offsets.
        uint32_t n = m.first[(size_t)f + 1] - m.first[(size_t)f];
        if (m.first[(size_t)f + 1] < m.first[(size_t)f] || n < 3 || n > UF_FACET_MAX_VERTS)
            return NX_ERR_BAD_GEOMETRY;
    }
    uint32_t npoints = (uint32_t)(m.points.size() / 3);
    int32_t nnormals = (int32_t)(m.normals.size() / 3);
    for (size_t c = 0; c < corners; c++) {
        if (m.corner_point[c] >= npoints)
            return NX_ERR_BAD_GEOMETRY;
        if (m.corner_normal[c] < -1 || m.corner_normal[c] >= nnormals)
            return NX_ERR_BAD_GEOMETRY;
        // UF_FACET_ask_adjacent_facet uses this id directly as an index into first, so it must
        // name an existing facet or be -1. Whether the other facet points back is not tested.
        if (m.adjacent[c] < -1 || m.adjacent[c] >= facets)
            return NX_ERR_BAD_GEOMETRY;
    }
    return 0;
}

}  // namespace nx

using namespace nx;

extern "C" int UF_FACET_create_model(tag_t object_in_part, tag_t *model)
{
    NX_ENTER_INIT("UF_FACET_create_model");
    if (model == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *model = NULL_TAG;
    // The tag may be that of a part or of an object in it; in the second case the object's part is
    // used.
    Part *p = find_part(object_in_part);
    if (p == nullptr) {
        Object *o = find_object(object_in_part);
        if (o == nullptr)
            return NX_ERR_BAD_TAG;
        p = o->part;
    }
    Shape shape;
    shape.type = UF_faceted_model_type;
    int status = create_checked(p, shape, model);
    if (status != 0)
        return status;
    Object *o = find_object(*model);
    // Creates the entry that facets_of looks up by the object's index; without it the later calls
    // on this model would return NX_ERR_BAD_STATE.
    FacetModel &m = p->facet_models[o->index];
    m.first.push_back(0);
    return 0;
}

extern "C" int UF_FACET_add_facet_to_model(tag_t model, int num_vertices, const double vertices[][3],
                                           const double normals[][3], const int adjacent_facet_ids[], int *new_facet_id)
{
    NX_ENTER_INIT("UF_FACET_add_facet_to_model");
    if (new_facet_id == nullptr || vertices == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *new_facet_id = UF_FACET_NULL_FACET_ID;
    Object *o;
    FacetModel *m;
    int status = facet_model(model, &o, &m);
    if (status != 0)
        return status;
    if (num_vertices < 3 || num_vertices > UF_FACET_MAX_VERTS)
        return NX_ERR_BAD_ARGUMENT;
    if (m->first.size() > (size_t)INT32_MAX)
        return NX_ERR_NO_MEMORY;
    int n = num_vertices;
    // All corners are checked before the first one is pooled, so a refused facet leaves no stray
    // points or normals behind. Adjacent ids may name only facets already present, which excludes
    // the id the new facet is about to get.
    for (int i = 0; i < n; i++) {
        if (!finite_values(vertices[i], 3) || (normals != nullptr && !finite_values(normals[i], 3)))
            return NX_ERR_BAD_GEOMETRY;
        if (adjacent_facet_ids != nullptr && adjacent_facet_ids[i] != UF_FACET_NULL_FACET_ID &&
            !valid_facet(*m, adjacent_facet_ids[i]))
            return NX_ERR_BAD_ARGUMENT;
    }
    uint32_t points[UF_FACET_MAX_VERTS];
    int32_t normal_ids[UF_FACET_MAX_VERTS];
    for (int i = 0; i < n; i++) {
        // Triangles A B C and C B D become points 0 1 2 and 2 1 3: six corners, but four stored
        // positions. Normals have a pool of their own.
        points[i] = pool_value(m->point_pool, m->points, vertices[i]);
        if (normals != nullptr)
            normal_ids[i] = (int32_t)pool_value(m->normal_pool, m->normals, normals[i]);
    }
    append_facet(*m, points, normals != nullptr ? normal_ids : nullptr, adjacent_facet_ids, (uint32_t)n);
    // Adding a facet opens a finished model for editing again; pool_value rebuilds the dropped
    // tables by itself.
    m->edits_done = false;
    part_changed(o->part);
    *new_facet_id = facet_count(*m) - 1;
    return 0;
}

// Works the adjacency out afresh from the corner points, replacing any ids given when facets were
// added. Edge direction is ignored, so neighbours need not be wound the same way.
extern "C" int UF_FACET_rebuild_adjacencies(tag_t model)
{
    NX_ENTER_INIT("UF_FACET_rebuild_adjacencies");
    Object *o;
    FacetModel *m;
    int status = facet_model(model, &o, &m);
    if (status != 0)
        return status;
    // Every edge by its two vertices, bucketed by the lower one (a counting
    // sort, linear in the corners); edges of one bucket with the same higher
    // vertex are the edges that facets share.
    size_t corners = m->corner_point.size();
    size_t npoints = m->points.size() / 3;
    std::vector<int32_t> facet_of(corners);
    std::vector<uint32_t> start(npoints + 1, 0);
    int facets = facet_count(*m);
    // Edge c runs from corner c to the next one, and the last closes back to the first: in a facet
    // with corners 3 to 6, edge 6 joins corners 6 and 3.
    auto edge_of = [m](uint32_t c, uint32_t b, uint32_t e, uint32_t *lo, uint32_t *hi) {
        uint32_t p = m->corner_point[c], q = m->corner_point[c + 1 < e ? c + 1 : b];
        *lo = std::min(p, q);
        *hi = std::max(p, q);
        return p != q;  // a collapsed edge joins nothing
    };
    for (int f = 0; f < facets; f++) {
        uint32_t b = m->first[(size_t)f], e = m->first[(size_t)f + 1];
        for (uint32_t c = b; c < e; c++) {
            facet_of[c] = f;
            uint32_t lo, hi;
            if (edge_of(c, b, e, &lo, &hi))
                start[lo + 1]++;
        }
    }
    // Counts were stored one place up, so the running sum turns start[p] into the beginning of
    // bucket p. For triangles 0 1 2 and 2 1 3 the counts {0, 2, 3, 1, 0} become {0, 2, 5, 6, 6},
    // and the edges with lower vertex 1 lie at 2 to 4.
    for (size_t p = 0; p < npoints; p++)
        start[p + 1] += start[p];
    std::vector<std::pair<uint32_t, uint32_t>> bucket(start[npoints]);  // (higher vertex, corner)
    // A second copy moves on as the buckets fill, because start is still needed afterwards as
    // their bounds.
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (int f = 0; f < facets; f++) {
        uint32_t b = m->first[(size_t)f], e = m->first[(size_t)f + 1];
        for (uint32_t c = b; c < e; c++) {
            uint32_t lo, hi;
            if (edge_of(c, b, e, &lo, &hi))
                bucket[fill[lo]++] = {hi, c};
        }
    }
    std::fill(m->adjacent.begin(), m->adjacent.end(), -1);
    for (size_t p = 0; p < npoints; p++) {
        auto from = bucket.begin() + start[p], to = bucket.begin() + start[p + 1];
        // Stable: of more than two, the first two in corner order are paired.
        if (to - from > 2)
            std::stable_sort(from, to, higher_first);
        for (auto i = from; i != to;) {
            auto j = i + 1;
            while (j != to && j->first == i->first)
                j++;
            // A run of one is an open edge and keeps -1. In a run of three or more only the first
            // two are considered, and they are not linked if they belong to the same facet.
            if (j - i >= 2) {
                uint32_t c1 = i->second, c2 = (i + 1)->second;
                if (facet_of[c1] != facet_of[c2]) {
                    m->adjacent[c1] = facet_of[c2];
                    m->adjacent[c2] = facet_of[c1];
                }
            }
            i = j;
        }
    }
    part_changed(o->part);
    return 0;
}

extern "C" int UF_FACET_model_edits_done(tag_t model)
{
    NX_ENTER_INIT("UF_FACET_model_edits_done");
    Object *o;
    FacetModel *m;
    int status = facet_model(model, &o, &m);
    if (status != 0)
        return status;
    m->edits_done = true;
    // The tables serve only to find equal values while facets are added. The points and normals
    // stay, so the indexes held by the corners remain valid.
    m->point_pool = ValuePool();
    m->normal_pool = ValuePool();
    part_changed(o->part);
    return 0;
}

namespace {
// One number about a whole model.
int ask_model_number(const char *name, tag_t model, int *out, int (*number)(const FacetModel &))
{
    NX_ENTER_INIT(name);
    if (out == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    FacetModel *m;
    int status = facet_model(model, &o, &m);
    if (status != 0)
        return status;
    *out = number(*m);
    return 0;
}
}  // namespace

extern "C" int UF_FACET_ask_model_edits_done(tag_t model, int *done)
{
    return ask_model_number("UF_FACET_ask_model_edits_done", model, done,
                            [](const FacetModel &m) { return m.edits_done ? 1 : 0; });
}

extern "C" int UF_FACET_ask_n_facets_in_model(tag_t model, int *num_facets)
{
    return ask_model_number("UF_FACET_ask_n_facets_in_model", model, num_facets, facet_count);
}

extern "C" int UF_FACET_ask_max_facet_verts(tag_t model, int *max_verts)
{
    return ask_model_number("UF_FACET_ask_max_facet_verts", model, max_verts,
                            [](const FacetModel &m) { return (int)m.max_verts; });
}

extern "C" int UF_FACET_ask_num_verts_in_facet(tag_t model, int facet_id, int *num_vertices)
{
    NX_ENTER_INIT("UF_FACET_ask_num_verts_in_facet");
    if (num_vertices == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    FacetModel *m;
    uint32_t b, e;
    int status = facet_corners(model, facet_id, &m, &b, &e);
    if (status != 0)
        return status;
    *num_vertices = (int)(e - b);
    return 0;
}

namespace {
// The positions (or normals) of a facet's corners, in order; a facet
// without normals gives none.
int ask_corner_values(const char *name, tag_t model, int facet_id, int *count, double out[][3], bool normals)
{
    NX_ENTER_INIT(name);
    if (count == nullptr || out == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    FacetModel *m;
    uint32_t b, e;
    int status = facet_corners(model, facet_id, &m, &b, &e);
    if (status != 0)
        return status;
    *count = 0;
    // Normals are all or nothing: one corner without a normal gives a count of 0 and leaves out
    // untouched. It also guarantees that no -1 is used as an index in the copy below.
    for (uint32_t c = b; normals && c < e; c++)
        if (m->corner_normal[c] < 0)
            return 0;
    for (uint32_t c = b; c < e; c++) {
        const double *v =
            normals ? &m->normals[3 * (size_t)m->corner_normal[c]] : &m->points[3 * (size_t)m->corner_point[c]];
        // The caller's array needs a row for each corner of the facet, the number
        // UF_FACET_ask_num_verts_in_facet gives.
        std::memcpy(out[c - b], v, 3 * sizeof(double));
    }
    *count = (int)(e - b);
    return 0;
}
}  // namespace

extern "C" int UF_FACET_ask_vertices_of_facet(tag_t model, int facet_id, int *num_vertices, double vertices[][3])
{
    return ask_corner_values("UF_FACET_ask_vertices_of_facet", model, facet_id, num_vertices, vertices, false);
}

extern "C" int UF_FACET_ask_normals_of_facet(tag_t model, int facet_id, int *num_normals, double normals[][3])
{
    return ask_corner_values("UF_FACET_ask_normals_of_facet", model, facet_id, num_normals, normals, true);
}

extern "C" int UF_FACET_ask_adjacent_facet(tag_t model, int facet_id, int edge_id, int *adjacent_facet_id,
                                           int *edge_id_in_adjacent_facet)
{
    NX_ENTER_INIT("UF_FACET_ask_adjacent_facet");
    if (adjacent_facet_id == nullptr || edge_id_in_adjacent_facet == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *adjacent_facet_id = *edge_id_in_adjacent_facet = UF_FACET_NULL_FACET_ID;
    FacetModel *m;
    uint32_t b, e;
    int status = facet_corners(model, facet_id, &m, &b, &e);
    if (status != 0)
        return status;
    if (edge_id < 0 || (uint32_t)edge_id >= e - b)
        return NX_ERR_BAD_ARGUMENT;
    uint32_t c = b + (uint32_t)edge_id;
    int32_t other = m->adjacent[c];
    if (other < 0)
        return 0;
    *adjacent_facet_id = other;
    uint32_t p = m->corner_point[c], q = m->corner_point[c + 1 < e ? c + 1 : b];
    uint32_t ob = m->first[(size_t)other], oe = m->first[(size_t)other + 1];
    // Only the neighbour's id is stored, so its edge is found by the same two points in either
    // direction. For triangles 0 1 2 and 2 1 3, edge 1 of facet 0 joins points 1 and 2 and matches
    // edge 0 of facet 1. If the neighbour has no such edge, its id is still returned and the edge
    // id stays null.
    for (uint32_t k = ob; k < oe; k++) {
        uint32_t s = m->corner_point[k], t = m->corner_point[k + 1 < oe ? k + 1 : ob];
        if ((s == p && t == q) || (s == q && t == p)) {
            *edge_id_in_adjacent_facet = (int)(k - ob);
            break;
        }
    }
    return 0;
}

extern "C" int UF_FACET_cycle_facets(tag_t model, int *facet_id)
{
    NX_ENTER_INIT("UF_FACET_cycle_facets");
    if (facet_id == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    FacetModel *m;
    int status = facet_model(model, &o, &m);
    if (status != 0)
        return status;
    if (*facet_id != UF_FACET_NULL_FACET_ID && !valid_facet(*m, *facet_id))
        return NX_ERR_BAD_ARGUMENT;
    // Counts on the null id being -1, so that a cycle started with it reaches facet 0. Two facets
    // give 0, 1 and then null; an empty model gives null at once.
    int next = *facet_id + 1;
    *facet_id = next < facet_count(*m) ? next : UF_FACET_NULL_FACET_ID;
    return 0;
}
