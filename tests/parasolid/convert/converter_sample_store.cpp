// The converter's sample solids, made from the store's own constructors.
#include "tests/parasolid/convert/converter_sample_store.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const int kHeIdBase = 1000;

int sample_type(const gco_block *s, int id)
{
    return s->gco_data[id].header != nullptr ? s->gco_data[id].header->entity_type : -1;
}

int sample_add(gco_block *store, int type, void *record, char usage)
{
    if (record == nullptr)
        return -1;
    const int id = add_gco_entry(store);
    if (id < 0)
        return -1;
    store->gco_data[id].he_id = kHeIdBase + id;
    store->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
    store->gco_data[id].entity = record;
    return id;
}

// A flat 2 x 2 psurface over the face's corners in its plane's frame.
void *flat_psurface_of(const gco_block *store, const plane *pl, const face *f)
{
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (int k = 0; k < f->nedges[0]; k++) {
        const edge *d = static_cast<const edge *>(store->gco_data[f->edgeptr[k]].entity);
        for (int j = 0; j < 2; j++) {
            const double *p = static_cast<const vertex *>(store->gco_data[d->vertid[j]].entity)->org;
            double uv[2] = {0, 0};
            for (int i = 0; i < 3; i++) {
                uv[0] += (p[i] - pl->org[i]) * pl->uvec[i];
                uv[1] += (p[i] - pl->org[i]) * pl->vvec[i];
            }
            for (int i = 0; i < 2; i++) {
                lo[i] = std::min(lo[i], uv[i]);
                hi[i] = std::max(hi[i], uv[i]);
            }
        }
    }
    double poles[16];
    for (int p = 0; p < 4; p++) {
        const double u = p % 2 ? hi[0] : lo[0], v = p / 2 ? hi[1] : lo[1];
        for (int i = 0; i < 3; i++)
            poles[4 * p + i] = pl->org[i] + u * pl->uvec[i] + v * pl->vvec[i];
        poles[4 * p + 3] = 1.0;
    }
    const double knots[2] = {0.0, 1.0}, origin[3] = {0, 0, 0};
    return create_psurface(802, 1, 1, 2, 2, poles, 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace

int add_sample_box(gco_block *store, const double corner[3], const double lengths[3], bool psurface_face)
{
    brep_fixture_block b = {
        {corner[0], corner[1], corner[2]}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {lengths[0], lengths[1], lengths[2]}};
    const int base = add_block_brep(store, b);
    if (base < 0)
        return -1;
    // The block's table leaves its entries at tg_id 0; a store entry not yet
    // written holds GCO_ID_FREE, which the writer's matching looks for.
    for (int id = base; id < store->num_ents; id++) {
        store->gco_data[id].he_id = kHeIdBase + id;
        store->gco_data[id].tg_id = GCO_ID_FREE;
    }
    if (psurface_face) {
        // The first face's plane becomes a flat psurface, as a reader may give it.
        const int face_id = base + 2, surface_id = base + 1;
        const plane *pl = static_cast<const plane *>(store->gco_data[surface_id].entity);
        void *ps = flat_psurface_of(store, pl, static_cast<const face *>(store->gco_data[face_id].entity));
        if (ps == nullptr)
            return -1;
        free_gco_entity(store->gco_data, surface_id);
        store->gco_data[surface_id].entity = ps;
        store->gco_data[surface_id].header->entity_type = PSURFACE;
    }
    return base;
}

int add_sample_cylinder(gco_block *store, const double c[3], double r, double h)
{
    const double pi = 4 * std::atan(1.0);
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, minus_y[3] = {0, -1, 0};
    const int base = store->num_ents;
    // base: solid; base+1, +3: the half faces (angles 0..pi, pi..2pi) on the
    // cylinders base+2, +4; base+5, +7: the bottom and top faces on their planes.
    const int32_t nf[1] = {4}, fids[4] = {base + 1, base + 3, base + 5, base + 7};
    if (sample_add(store, BREPSOL, create_bsolid(2400, 1, 1, nf, fids), 'n') != base)
        return -1;
    const int sizes[4] = {4, 4, 2, 2};
    for (int k = 0; k < 4; k++) {
        // A cylinder's normal Pu x Pv (u along the axis, v round it) faces
        // the axis: the side faces run against it.
        face *f = create_face(2100, base, base + 2 + 2 * k, 1, sizes[k], k < 2 ? -1 : 1);
        if (f == nullptr || sample_add(store, FACE, f, 'g') != base + 1 + 2 * k)
            return -1;
        f->nedges[0] = sizes[k];
        void *surface = nullptr;
        if (k < 2) {
            surface = create_cylinder(3000, r, c, x, z);
        } else if (k == 2) {
            surface = create_plane(2500, 0.0, 0.0, -1.0, c[2], c, x, minus_y);
        } else {
            const double top[3] = {c[0], c[1], c[2] + h};
            surface = create_plane(2500, 0.0, 0.0, 1.0, -(c[2] + h), top, x, y);
        }
        if (sample_add(store, k < 2 ? CYLINDER : PLANE, surface, 'g') != base + 2 + 2 * k)
            return -1;
    }
    // v0, v1 at angles 0 and pi on the bottom, v2, v3 above them.
    const double ends[4][3] = {
        {c[0] + r, c[1], c[2]}, {c[0] - r, c[1], c[2]}, {c[0] + r, c[1], c[2] + h}, {c[0] - r, c[1], c[2] + h}};
    int v[4];
    for (int i = 0; i < 4; i++)
        v[i] = sample_add(store, VERTEX, create_vertex(2300, ends[i], base, 0, nullptr), 'g');
    // Edges: L0 v0-v2 and L1 v1-v3 (the lines at 0 and pi), B0 v0-v1 and B1
    // v1-v0 (bottom arcs 0..pi, pi..2pi), T0 v2-v3 and T1 v3-v2 (top arcs).
    int e[6];
    for (int k = 0; k < 2; k++) {
        const double *a = ends[k], *b = ends[k + 2];
        const int curve = sample_add(store, STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304), 'g');
        const int32_t fs[2] = {base + 1, base + 3}, vs[2] = {v[k], v[k + 2]};
        e[k] = sample_add(store, EDGE, create_edge(2200, curve, 2, fs, vs), 'g');
    }
    for (int level = 0; level < 2; level++)
        for (int k = 0; k < 2; k++) {
            const double centre[3] = {c[0], c[1], c[2] + level * h}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            const int curve = sample_add(store, CONIC, create_conic(200, centre, r, k * pi, (k + 1) * pi, frame), 'g');
            const int32_t fs[2] = {base + 1 + 2 * k, base + 5 + 2 * level};
            const int32_t vs[2] = {v[2 * level + k], v[2 * level + 1 - k]};
            e[2 + 2 * level + k] = sample_add(store, EDGE, create_edge(2200, curve, 2, fs, vs), 'g');
        }
    for (int i = 0; i < 6; i++)
        if (e[i] < 0)
            return -1;
    // Each loop runs anticlockwise about its surface's own normal (Pu x Pv
    // for the cylinders, the plane's normal), turned round where the face
    // runs against it: the side faces' loops run clockwise about their
    // outward normals, the planes' anticlockwise.
    const int L0 = e[0], L1 = e[1], B0 = e[2], B1 = e[3], T0 = e[4], T1 = e[5];
    const int loops[4][4] = {{L0, T0, L1, B0}, {L1, T1, L0, B1}, {B1, B0, 0, 0}, {T0, T1, 0, 0}};
    const int senses[4][4] = {{1, 1, -1, -1}, {1, 1, -1, -1}, {-1, -1, 0, 0}, {1, 1, 0, 0}};
    for (int k = 0; k < 4; k++) {
        face *f = static_cast<face *>(store->gco_data[base + 1 + 2 * k].entity);
        for (int i = 0; i < sizes[k]; i++) {
            f->edgeptr[i] = loops[k][i];
            f->direction[i] = senses[k][i];
        }
    }
    const std::vector<int32_t> at[4] = {{L0, B0, B1}, {L1, B0, B1}, {L0, T0, T1}, {L1, T0, T1}};
    for (int i = 0; i < 4; i++) {
        vertex *vr = static_cast<vertex *>(store->gco_data[v[i]].entity);
        std::free(vr->edgelist);
        vr->ncurves = static_cast<int>(at[i].size());
        vr->edgelist = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * at[i].size()));
        for (size_t j = 0; j < at[i].size(); j++)
            vr->edgelist[j] = at[i][j];
    }
    return base;
}

int add_sample_open_box(gco_block *store, const double corner[3], const double lengths[3])
{
    const int base = add_sample_box(store, corner, lengths, false);
    if (base < 0)
        return -1;
    store->gco_data[base].header->entity_type = OPENSOL;
    brep *b = static_cast<brep *>(store->gco_data[base].entity);
    const double top = corner[2] + lengths[2];
    // The face whose corners all lie on the top plane leaves the shell.
    for (int k = 0; k < b->nfaces[0]; k++) {
        const face *f = static_cast<const face *>(store->gco_data[b->faceid[k]].entity);
        bool on_top = true;
        for (int j = 0; j < f->nedges[0]; j++) {
            const edge *d = static_cast<const edge *>(store->gco_data[f->edgeptr[j]].entity);
            for (int i = 0; i < 2; i++)
                on_top = on_top && std::fabs(static_cast<const vertex *>(store->gco_data[d->vertid[i]].entity)->org[2] -
                                             top) < 1e-9;
        }
        if (!on_top)
            continue;
        const int gone = b->faceid[k];
        for (int j = k; j + 1 < b->nfaces[0]; j++)
            b->faceid[j] = b->faceid[j + 1];
        b->nfaces[0]--;
        for (int id = base; id < store->num_ents; id++) {
            if (sample_type(store, id) != EDGE)
                continue;
            edge *d = static_cast<edge *>(store->gco_data[id].entity);
            if (d->faceid[1] == gone)
                d->faceid[1] = -1, d->nface = 1;
            if (d->faceid[0] == gone)
                d->faceid[0] = d->faceid[1], d->faceid[1] = -1, d->nface = 1;
        }
        // The face and its plane stay in the store, owned by no solid.
        static_cast<face *>(store->gco_data[gone].entity)->solid = -1;
        break;
    }
    return base;
}

int make_converter_sample_store(gco_block *store)
{
    const double box_corner[3] = {0, 0, 0}, box_lengths[3] = {2, 3, 4};
    const double cyl_centre[3] = {10, 0, 0};
    const double open_corner[3] = {20, 0, 0}, open_lengths[3] = {1, 1, 1};
    if (add_sample_box(store, box_corner, box_lengths, true) < 0)
        return -1;
    if (add_sample_cylinder(store, cyl_centre, 1.5, 2.0) < 0)
        return -1;
    if (add_sample_open_box(store, open_corner, open_lengths) < 0)
        return -1;
    return 0;
}
