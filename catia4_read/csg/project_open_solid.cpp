// A bare psurface under a project primitive wrapped into an open solid of
// one face, bounded by u,v lines along the surface's four boundaries.
#include "catia4_read/csg/project_open_solid.h"

#include "catia4_read/wire/store_growth.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <vector>

namespace {
// Squared pole steps below this sum make a boundary collapsed (model units
// squared).
const double k_collapsed = 0.001;

// A pole takes four doubles, so column 3 of a row starts at its double 12.
const double *pole(const psurface *s, int row, int column)
{
    return s->rows[row] + 4 * column;
}

// A straight u,v curve from a to b: degree 1, knots and extents [0, 1].
pcurve *uv_line(const double a[2], const double b[2])
{
    // Poles are stored relative to the origin: a = (2,5) and b = (7,5) give origin (2,5,0) and the
    // poles (0,0,0) and (5,0,0), both with weight 1.
    const double points[8] = {0, 0, 0, 1, b[0] - a[0], b[1] - a[1], 0, 1};
    const double knots[2] = {0, 1}, range[2] = {0, 1}, origin[3] = {a[0], a[1], 0};
    return create_pcurve(702, 1, 2, points, knots, origin, 0, range, 0, 0, 0, 1, 0);
}
}  // namespace

pcurve *extract_boundary_pcurve(const psurface *s, int boundary)
{
    if (!s || !s->rows || boundary < 0 || boundary > 3 || s->form != 'n' || !s->uknots || !s->vknots)
        return nullptr;
    const bool along_u = boundary == 0 || boundary == 2;
    const int n = along_u ? s->ncols : s->nrows;
    const int degree = along_u ? s->degree_u : s->degree_v;
    const double *stored = along_u ? s->uknots : s->vknots;
    // The knot vector has no extra knot at either end: 4 poles of degree 2 take 5 knots.
    const int nknots = n + degree - 1;
    if (n < 2 || nknots < 2)
        return nullptr;
    std::vector<double> points(size_t(4 * n)), knots(stored, stored + nknots);
    const bool reversed = boundary >= 2;
    for (int j = 0; j < n; ++j) {
        // Walking the poles backwards for boundaries 2 and 3 makes the four curves run head to
        // tail round the surface.
        const int k = reversed ? n - 1 - j : j;
        const double *p = boundary == 0   ? pole(s, 0, k)
                          : boundary == 1 ? pole(s, k, s->ncols - 1)
                          : boundary == 2 ? pole(s, s->nrows - 1, k)
                                          : pole(s, k, 0);
        for (int c = 0; c < 4; ++c)
            points[size_t(4 * j + c)] = p[c];
    }
    // A boundary run against its parameter takes the knots mirrored, so
    // that the curve is the surface's boundary and not a reparameterised
    // one.
    if (reversed)
        for (int i = 0; i < nknots; ++i)
            knots[size_t(i)] = stored[0] + stored[nknots - 1] - stored[nknots - 1 - i];
    // The sum runs over squared steps between neighbouring poles: two poles 0.03 apart give 0.0009
    // and count as collapsed, 0.04 apart gives 0.0016 and is kept.
    double steps = 0;
    for (int j = 1; j < n; ++j)
        for (int c = 0; c < 3; ++c) {
            const double d = points[size_t(4 * j + c)] - points[size_t(4 * (j - 1) + c)];
            steps += d * d;
        }
    if (steps < k_collapsed)
        return nullptr;
    const double origin[3] = {points[0] + s->origin[0], points[1] + s->origin[1], points[2] + s->origin[2]};
    // The first pole is copied before the loop, because the loop's first round turns points[0..2]
    // into zero while later poles still need it subtracted.
    const double first[3] = {points[0], points[1], points[2]};
    for (int j = 0; j < n; ++j)
        for (int c = 0; c < 3; ++c)
            points[size_t(4 * j + c)] -= first[c];
    const double range[2] = {knots.front(), knots.back()};
    return create_pcurve(702, degree, n, points.data(), knots.data(), origin, 0, range, 0, s->rational > 0 ? 1 : 0, 0,
                         0, 0);
}

face *create_rect_face(int solid, int surface, int n, const int *edges, const int *boundaries, double u_first,
                       double u_last, double v_first, double v_last)
{
    face *f = create_face(2100, solid, surface, 1, n, 1);
    if (!f)
        return nullptr;
    f->nedges[0] = n;
    const double corners[4][2] = {{u_first, v_first}, {u_last, v_first}, {u_last, v_last}, {u_first, v_last}};
    for (int k = 0; k < n; ++k) {
        // The corner comes from the boundary number and not from k, as a collapsed boundary leaves
        // a gap. With boundaries 0, 1 and 3 kept, the second line ends at (u_last, v_last) and the
        // third starts at (u_first, v_last), the two ends of the collapsed side.
        const int b = boundaries[k];
        f->edgeptr[k] = edges[k];
        f->direction[k] = 1;
        if (!(f->edgecurve[k] = uv_line(corners[b], corners[(b + 1) % 4]))) {
            free_face(&f);
            return nullptr;
        }
    }
    return f;
}

// Ids are worked out before anything is appended, since edges, vertices, solid and face refer to
// each other in both directions. The appends must therefore follow exactly the order curves,
// edges, vertices, solid, face.
int make_open_solid_from_surface(gco_block *store, int surface)
{
    if (!store || surface < 0 || surface >= store->num_ents || !store->gco_data[surface].header ||
        store->gco_data[surface].header->entity_type != PSURFACE)
        return -1;
    const psurface *s = static_cast<const psurface *>(store->gco_data[surface].entity);
    const int layer = store->gco_data[surface].header->layer_number;
    pcurve *curves[4] = {nullptr, nullptr, nullptr, nullptr};
    int kept[4], m = 0;
    // A null result is overwritten by the next boundary, so curves[0..m-1] stay dense and kept[]
    // remembers which boundary each one lies on.
    for (int b = 0; b < 4; ++b)
        if ((curves[m] = extract_boundary_pcurve(s, b)))
            kept[m++] = b;
    const int first = store->num_ents;
    // The entries are taken in one run: curves, edges, vertices, the
    // solid and its face.
    if (m < 2 || reserve_cat_entries(store, 3 * m + 2) < 0) {
        for (pcurve *&c : curves)
            if (c)
                free_pcurve(&c);
        return -1;
    }
    // With first = 100 and m = 4 the curves are 100..103, edges 104..107, vertices 108..111, the
    // solid 112 and the face 113: 3 * 4 + 2 = 14 entries.
    const int E = first + m, V = E + m, S = V + m, F = S + 1;
    double starts[4][3];
    // The start points are copied now because the pointers in curves are cleared as the records go
    // into the store.
    for (int e = 0; e < m; ++e)
        for (int c = 0; c < 3; ++c)
            starts[e][c] = curves[e]->origin[c];
    bool ok = true;
    for (int e = 0; e < m && ok; ++e) {
        ok = append_cat_record(store, PCURVE, layer, 'y', 'g', curves[e], 0) >= 0;
        // Once appended, the curve belongs to the store; clearing the pointer keeps the cleanup
        // below from freeing it a second time.
        if (ok)
            curves[e] = nullptr;
    }
    for (int e = 0; e < m && ok; ++e) {
        // Edge e runs from vertex e to the next one, and the modulo closes the loop: with m = 3,
        // edge 2 ends at vertex 0.
        const int32_t faces[1] = {F}, ends[2] = {V + e, V + (e + 1) % m};
        edge *r = create_edge(2200, first + e, 1, faces, ends);
        ok = r && append_cat_record(store, EDGE, layer, 'y', 'g', r, 0) >= 0;
        if (r && !ok)
            free_edge(&r);
    }
    for (int e = 0; e < m && ok; ++e) {
        // Vertex e is where edge e starts and the edge before it ends; for e = 0 that is the last
        // edge.
        const int32_t edges[2] = {E + e, E + (e + m - 1) % m};
        vertex *r = create_vertex(2300, starts[e], S, 2, edges);
        ok = r && append_cat_record(store, VERTEX, layer, 'y', 'g', r, 0) >= 0;
        if (r && !ok)
            free_vertex(&r);
    }
    if (ok) {
        const int32_t nfaces[1] = {1}, faceid[1] = {F};
        brep *b = create_bsolid(2400, 1, 1, nfaces, faceid);
        ok = b && append_cat_record(store, OPENSOL, layer, 'y', 'n', b, 0) >= 0;
        if (b && !ok)
            free_bsolid(&b);
    }
    if (ok) {
        int edges[4];
        for (int e = 0; e < m; ++e)
            edges[e] = E + e;
        const int nu = s->ncols + s->degree_u - 1, nv = s->nrows + s->degree_v - 1;
        face *f = create_rect_face(S, surface, m, edges, kept, s->uknots[0], s->uknots[nu - 1], s->vknots[0],
                                   s->vknots[nv - 1]);
        ok = f && append_cat_record(store, FACE, 0, 'y', 'g', f, 0) >= 0;
        if (f && !ok)
            free_face(&f);
    }
    for (pcurve *&c : curves)
        if (c)
            free_pcurve(&c);
    if (!ok) {
        // Whatever was appended is deleted and the count set back, so a failure leaves no entry
        // that refers to ids that were not filled.
        for (int id = first; id < store->num_ents; ++id)
            delete_gco_entity(store->gco_data, id);
        store->num_ents = first;
        return -1;
    }
    return S;
}
