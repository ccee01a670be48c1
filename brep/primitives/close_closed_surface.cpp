// Closed close surfaces capped with two planes.
#include "brep/primitives/close_closed_surface.h"

#include "brep/primitives/close_surface.h"
#include "brep/primitives/plane_pcurves.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <initializer_list>

namespace {

// Turns a tube-like surface into a solid of two half faces and two planar caps. The end loops are
// first flattened in place, then the surface is split, so both halves inherit the flattened poles
// and the caps fit them. Throughout, k names the closed direction (1 for u, 2 for v) and 3 - k the
// open one. Faces, edges and vertices refer to each other by fixed entry numbers, so the numbers
// in make_faces, make_edges and make_vertices have to be changed together.
const double kTol = 0.001;

// Pole j of end loop `which` (0 first, 1 last).
double *loop_pole(const psurface *s, int k, int which, int j)
{
    return k == 1 ? close_surface_pole(s, which ? s->nrows - 1 : 0, j)
                  : close_surface_pole(s, j, which ? s->ncols - 1 : 0);
}

// Takes d1 from the first pole to the one half way round, and d2 as the part of a third pole's
// offset square to d1. Poles are moved one by one as they are tested, so a failure part way leaves
// the earlier ones moved.
int loop_plane(psurface *s, int k, int which, double plane[9])
{
    const int n = k == 1 ? s->ncols : s->nrows;
    const double *P0 = loop_pole(s, k, which, 0);
    const int q = n / 2;
    double d1[3], d2[3], m[3];
    const double *Pq = loop_pole(s, k, which, q);
    for (int x = 0; x < 3; x++)
        d1[x] = Pq[x] - P0[x];
    const double l1 = norm(d1);
    if (l1 < kTol) {
        progress_error("Error - close surface primitive boundary is degenerate\n");
        progress_error("This construction is not supported\n");
        return -1;
    }
    for (int x = 0; x < 3; x++)
        d1[x] /= l1;
    // The third pole lies about a quarter of the way round: 9 poles give q = 4 and pole 2. With 3
    // poles it is pole 2, the one after q. With 2 poles it is q itself, which leaves no d2 and
    // ends in the "linear" message.
    const double *Q = loop_pole(s, k, which, n > 3 ? n / 4 : (q + 1 < n ? q + 1 : q));
    double qp[3];
    for (int x = 0; x < 3; x++)
        qp[x] = Q[x] - P0[x];
    const double along = dot(qp, d1);
    for (int x = 0; x < 3; x++)
        d2[x] = qp[x] - along * d1[x];
    const double l2 = norm(d2);
    if (l2 < kTol) {
        progress_error("Error - close surface primitive boundary is linear\n");
        progress_error("This construction is not supported\n");
        return -1;
    }
    for (int x = 0; x < 3; x++)
        d2[x] /= l2;
    cross(d1, d2, m);
    const double origin[3] = {P0[0], P0[1], P0[2]};
    for (int j = 0; j < n; j++) {
        double *P = loop_pole(s, k, which, j);
        const double d[3] = {P[0] - origin[0], P[1] - origin[1], P[2] - origin[2]};
        const double a = dot(d, d1), b = dot(d, d2), h = dot(d, m);
        if (std::fabs(h) > kTol) {
            progress_error("Error for close surface primitive - non planar boundary\n");
            return -1;
        }
        for (int x = 0; x < 3; x++)
            P[x] = origin[x] + a * d1[x] + b * d2[x];
    }
    // e2 across the axis in which the normal is smallest, e1 = e2 x m.
    int j = 0;
    // Dropping the smallest component keeps le well away from 0 (at least about 0.8 for a unit
    // normal). For m = (0,0,1), j is 0, e2 is (0,1,0) and e1 is (1,0,0), so that e1 x e2 gives m
    // again.
    if (std::fabs(m[0]) > std::fabs(m[1]))
        j = 1;
    if (std::fabs(m[j]) > std::fabs(m[2]))
        j = 2;
    const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
    double e2[3], e1[3];
    e2[j] = 0;
    e2[j1] = m[j2];
    e2[j2] = -m[j1];
    const double le = norm(e2);
    for (int x = 0; x < 3; x++)
        e2[x] /= le;
    cross(e2, m, e1);
    for (int x = 0; x < 3; x++) {
        plane[x] = s->origin[x] + origin[x];
        plane[3 + x] = e1[x];
        plane[6 + x] = e2[x];
    }
    return 0;
}

// The iso curve of the half at parameter t of its open direction.
pcurve *open_iso(const psurface *h, int k, double t)
{
    pcurve *c = nullptr;
    // 3 - k swaps 1 and 2, so t fixes the open direction and the curve runs round the closed one.
    if (extract_nurbs_psurface_iso_curve(h, 3 - k, t, 1, &c) != 0) {
        progress_error("Close surface - iso evaluation error at %f\n", t);
        return nullptr;
    }
    return c;
}

// The curve's poles in plane coordinates (U, V from O), origin 0.
void to_plane(pcurve *c, const double O[3], const double U[3], const double V[3])
{
    // Only the first three of each pole's four values change.
    for (int j = 0; j < c->npoints; j++) {
        double *p = &c->points[4 * j];
        const double q[3] = {c->origin[0] + p[0] - O[0], c->origin[1] + p[1] - O[1], c->origin[2] + p[2] - O[2]};
        p[0] = dot(q, U);
        p[1] = dot(q, V);
        p[2] = 0;
    }
    // Cleared after the loop, since every pole in it is still read relative to this origin.
    c->origin[0] = c->origin[1] = c->origin[2] = 0;
}

int put(gco_block *t, int id, int type, void *record)
{
    return set_brep_entry(t, id, type, record);
}

// Fills entries 1 to 8. The first cap is made before the halves because its sense decides theirs;
// the last cap's sense is not needed.
int make_faces(const psurface *h1, const psurface *h2, int k, const double caps[18], gco_block *t)
{
    int s0 = 1, unused = 1;
    plane *pl = nullptr;
    face *f = nullptr;
    const int first[2] = {11, 12}, last[2] = {13, 14};
    if (make_close_cap_face(h1, h2, 0, k, caps, 0, 5, first, &s0, &pl, &f) != 0)
        return -1;
    put(t, 5, PLANE, pl);
    put(t, 6, FACE, f);
    // With k 2 the closed and open directions trade places as u and v, which reverses the surface
    // normal, so the sign is reversed too.
    const int s = k == 1 ? s0 : -s0;
    if (make_close_cap_face(h1, h2, 1, k, caps + 9, 0, 7, last, &unused, &pl, &f) != 0)
        return -1;
    put(t, 7, PLANE, pl);
    put(t, 8, FACE, f);
    // Edges round each half, chosen by k - 1. The k 2 list is the k 1 list backwards, as u and v
    // are exchanged: the first half has 11, 10, 13, 9 or 9, 13, 10, 11.
    const int e1[2][4] = {{11, 10, 13, 9}, {9, 13, 10, 11}};
    const int e2[2][4] = {{12, 9, 14, 10}, {10, 14, 9, 12}};
    psurface *copy = nullptr;
    if (make_close_surface_face(h1, e1[k - 1], 1, 0, s, &copy, &f) != 0)
        return -1;
    put(t, 1, PSURFACE, copy);
    put(t, 2, FACE, f);
    if (make_close_surface_face(h2, e2[k - 1], 3, 0, s, &copy, &f) != 0)
        return -1;
    put(t, 3, PSURFACE, copy);
    put(t, 4, FACE, f);
    return 0;
}

// Row i makes edge 9 + i and its curve at 15 + i. Row 2, for example, is edge 11 with curve 17:
// the first half at open parameter 0, between faces 2 and 6, from vertex 21 to 22. Rows 3 and 5
// have their ends swapped because the second half starts at the split line and comes back to the
// seam.
int make_edges(const psurface *h1, const psurface *h2, int k, gco_block *t)
{
    struct row {
        const psurface *half;
        bool closed_direction;
        double at;
        int faces[2], ends[2];
    } rows[6] = {{h1, true, 0, {2, 4}, {21, 23}},  {h1, true, 1, {2, 4}, {22, 24}},  {h1, false, 0, {2, 6}, {21, 22}},
                 {h2, false, 0, {4, 6}, {22, 21}}, {h1, false, 1, {2, 8}, {23, 24}}, {h2, false, 1, {4, 8}, {24, 23}}};
    for (int i = 0; i < 6; i++) {
        const row &r = rows[i];
        const int32_t faces[2] = {r.faces[0], r.faces[1]}, ends[2] = {r.ends[0], r.ends[1]};
        if (put(t, 9 + i, EDGE, create_edge(2200, 15 + i, 2, faces, ends)) != 0)
            return -1;
        pcurve *c = nullptr;
        if (extract_nurbs_psurface_iso_curve(r.half, r.closed_direction ? k : 3 - k, r.at, 1, &c) != 0) {
            progress_error("Close surface - iso evaluation error at %f\n", r.at);
            return -1;
        }
        if (put(t, 15 + i, PCURVE, c) != 0) {
            // The table did not take the curve, so it is released here.
            free_pcurve(&c);
            return -1;
        }
    }
    return 0;
}

int make_vertices(const psurface *h1, int k, gco_block *t)
{
    // Index of the last knot, the knot arrays being ncols + degree_u - 1 long: 7 columns of degree
    // 3 have 9 knots, the last at 8.
    const int ur = h1->ncols + h1->degree_u - 2, vr = h1->nrows + h1->degree_v - 2;
    const double us = h1->uknots[0], ue = h1->uknots[ur], vs = h1->vknots[0], ve = h1->vknots[vr];
    // Either list gives the corners in the same order: seam then split line on the first loop,
    // then the same on the last. That is what lets the vertex numbers and edge lists below serve
    // both values of k.
    const double uv1[8] = {us, vs, ue, vs, us, ve, ue, ve}, uv2[8] = {us, vs, us, ve, ue, vs, ue, ve};
    double points[12];
    if (eval_psurface(h1, 4, k == 1 ? uv1 : uv2, points) != 0) {
        progress_error("Error in evaluation of split surface vertices\n");
        return -1;
    }
    // Each vertex lists the seam (9) or split line (10) and the two halves of its end loop.
    const int32_t lists[4][3] = {{9, 11, 12}, {10, 11, 12}, {9, 13, 14}, {10, 13, 14}};
    for (int i = 0; i < 4; i++)
        if (put(t, 21 + i, VERTEX, create_vertex(2300, &points[3 * i], 0, 3, lists[i])) != 0)
            return -1;
    return 0;
}

}  // namespace

int check_close_boundary_planes(psurface *s, int k, double planes[18])
{
    // If the second loop fails, the first stays flattened.
    if (loop_plane(s, k, 0, planes) != 0 || loop_plane(s, k, 1, planes + 9) != 0)
        return -1;
    return 0;
}

int split_closed_surface(const psurface *s, int k, psurface **h1, psurface **h2)
{
    *h1 = *h2 = nullptr;
    const int n = k == 1 ? s->ncols : s->nrows, h = k == 1 ? s->degree_u : s->degree_v;
    const double *U = k == 1 ? s->uknots : s->vknots;
    // The middle of the whole knot range, whatever the degree.
    const double first = U[0], last = U[n + h - 2], mid = (first + last) / 2;
    double c = mid;
    // Enough poles for a split at an existing knot. For degree 3, 7 poles and knots 0 0 0 1 2 3 4
    // 4 4, mid is 2 and c moves from 1 to 2. On a tie the lower knot stays, as the comparison is
    // strict.
    if (n >= 2 * h) {
        c = U[h];
        for (int i = h + 1; i <= n - 1; i++)
            if (std::fabs(U[i] - mid) < std::fabs(c - mid))
                c = U[i];
    }
    // The cast only suits copy_psurface's parameter; the trims work on the two copies.
    psurface *src = const_cast<psurface *>(s);
    psurface *a = copy_psurface(&src), *b = copy_psurface(&src);
    int status = a && b ? 0 : -1;
    if (status == 0)
        status = k == 1 ? trim_psurface_u(a, first, c) : trim_psurface_v(a, first, c);
    if (status == 0)
        status = k == 1 ? trim_psurface_u(b, c, last) : trim_psurface_v(b, c, last);
    if (status != 0) {
        progress_error("Error - cannot divide surface for close primitive\n");
        free_psurface(&a);
        free_psurface(&b);
        return -1;
    }
    *h1 = a;
    *h2 = b;
    return 0;
}

// Orients the plane in two steps: V is first turned so that the normal follows the open direction,
// then turned again if the loop runs clockwise about it. *sense therefore tells which way the
// closed direction winds about the open one, and make_faces uses it for the halves. On success the
// caller owns the plane and the face, and the face holds both curves.
int make_close_cap_face(const psurface *h1, const psurface *h2, double t, int k, const double cap[9], int solid,
                        int plane_id, const int edges[2], int *sense, plane **plane_out, face **face_out)
{
    *plane_out = nullptr;
    *face_out = nullptr;
    const double *O = cap;
    double U[3] = {cap[3], cap[4], cap[5]}, V[3] = {cap[6], cap[7], cap[8]}, n[3];
    cross(U, V, n);
    // Along the open direction in the first pole line across the closed one.
    const int L = (k == 1 ? h1->nrows : h1->ncols) - 1;
    auto open_pole = [&](int i) { return k == 1 ? close_surface_pole(h1, i, 0) : close_surface_pole(h1, 0, i); };
    // The chord spans up to two pole steps at the end in question and points towards rising
    // parameter at both ends. For L = 5 it runs from 0 to 2 or from 3 to 5; for L = 1 from 0 to 1
    // in both cases.
    const int a = t < 0.1 ? 0 : (L < 2 ? L - 1 : L - 2), b = t < 0.1 ? (L < 2 ? 1 : 2) : L;
    double w[3];
    for (int x = 0; x < 3; x++)
        w[x] = open_pole(b)[x] - open_pole(a)[x];
    if (dot(w, n) < 0)
        for (double &x : V)
            x = -x;
    pcurve *c1 = open_iso(h1, k, t);
    pcurve *c2 = c1 ? open_iso(h2, k, t) : nullptr;
    if (!c1 || !c2) {
        free_pcurve(&c1);
        return -1;
    }
    to_plane(c1, O, U, V);
    to_plane(c2, O, U, V);
    // Twice the signed area of the chain of both curves' poles, negative
    // when it runs anticlockwise.
    double A = 0, pu = c1->points[0], pv = c1->points[1];
    // The first curve skips pole 0, which is already in pu and pv. No closing term is added,
    // because the second half ends at the seam where the first began. An anticlockwise unit square
    // sums to -2.
    for (const pcurve *c : {c1, c2})
        for (int j = c == c1 ? 1 : 0; j < c->npoints; j++) {
            const double u = c->points[4 * j], v = c->points[4 * j + 1];
            A += (u - pu) * (v + pv);
            pu = u;
            pv = v;
        }
    *sense = 1;
    if (A > 0) {
        // V and the curves' second coordinates change sign together, so the curves keep their
        // place in space while the normal and the winding are reversed.
        for (double &x : V)
            x = -x;
        for (pcurve *c : {c1, c2})
            for (int j = 0; j < c->npoints; j++)
                c->points[4 * j + 1] = -c->points[4 * j + 1];
        *sense = -1;
    }
    // V may have been turned since n was formed, so the normal is taken afresh.
    cross(U, V, n);
    // The fourth coefficient makes n . x + d zero on the plane: n = (0,0,1) through (0,0,5) gives
    // -5.
    plane *pl = create_plane(2500, n[0], n[1], n[2], -dot(n, O), O, U, V);
    // The face has to look out of the tube. An unturned normal follows the open direction, which
    // is outward at the last end but inward at the first, so the first cap takes the opposite
    // sign.
    face *f = create_face(2100, solid, plane_id, 1, 2, t < 0.1 ? -*sense : *sense);
    if (!pl || !f) {
        // The face does not hold the curves yet, so they are released separately.
        free_pcurve(&c1);
        free_pcurve(&c2);
        free_plane(&pl);
        free_face(&f);
        return -1;
    }
    f->nedges[0] = 2;
    f->edgeptr[0] = edges[0];
    f->edgeptr[1] = edges[1];
    f->direction[0] = f->direction[1] = 1;
    f->edgecurve[0] = c1;
    f->edgecurve[1] = c2;
    *plane_out = pl;
    *face_out = f;
    return 0;
}

int close_closed_surface(prim_brep_context context, psurface *s, int k, gco_block *table)
{
    double caps[18];
    // Has to precede the split, which copies the poles as they are then. The surface stays changed
    // even if a later step fails.
    if (check_close_boundary_planes(s, k, caps) != 0)
        return -1;
    psurface *h1 = nullptr, *h2 = nullptr;
    if (split_closed_surface(s, k, &h1, &h2) != 0) {
        progress_error("Error - failure to split close primitive surface\n");
        return -1;
    }
    // Built in a local block, so the caller's table is written only once every step has succeeded.
    gco_block t{};
    int status = alloc_brep_table(context, 25, &t);
    if (status == 0)
        status = set_brep_solid_entry(&t, 0, 4);
    if (status == 0)
        status = make_faces(h1, h2, k, caps, &t);
    if (status == 0)
        status = make_edges(h1, h2, k, &t);
    if (status == 0)
        status = make_vertices(h1, k, &t);
    // The halves were only sources for the table's surfaces and curves, and go whether or not the
    // build succeeded.
    free_psurface(&h1);
    free_psurface(&h2);
    if (status != 0) {
        free_brep_table(&t);
        return -1;
    }
    *table = t;
    return 0;
}
