// Numbering and faces of the offset solid; see offset_faces.h.
#include "brep/primitives/offset_faces.h"

#include "brep/primitives/brep_table.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"

#include <vector>

// Turns the case and the patch counts into a numbering of faces, edges and vertices, and builds
// the faces that carry those numbers. The layout is filled first and then only read; the index
// functions compute from it, so two faces that meet name their shared edge alike without a lookup.
// Patch and side faces take the same path: a Bezier surface on the unit square with a loop of four
// edges, then storage at the table place the face number gives. A failed build or store ends the
// work with -1 and leaves the faces already stored in the caller's table.
void offset_layout_make(int kind, int nU, int nV, int p, int q, offset_layout *l)
{
    l->kind = kind;
    l->nU = nU;
    l->nV = nV;
    l->p = p;
    l->q = q;
    l->Ru = kind == OFFSET_VCLOSED ? nV : nV + 1;
    l->Cc = kind == OFFSET_UCLOSED ? nU : nU + 1;
    l->Es = l->Ru * nU + nV * l->Cc;
    // One count serves both side faces and thickness edges, because an open boundary has as many
    // corners as segments or, in the closed cases, as many again on its second ring. An open 2 by
    // 1 base has Ru 2, Cc 3, Es 7 and 6 sides, hence F 10, E 20, V 12 and 73 entries.
    const int sides = kind == OFFSET_VCLOSED ? 2 * nV : kind == OFFSET_UCLOSED ? 2 * nU : 2 * nU + 2 * nV;
    l->F = 2 * nU * nV + sides;
    l->E = 2 * l->Es + sides;
    l->V = 2 * l->Ru * l->Cc;
    l->entries = 1 + 2 * l->F + 2 * l->E + l->V;
}

namespace {

int wrap_row(const offset_layout *l, int r)
{
    return l->kind == OFFSET_VCLOSED && r >= l->nV ? r - l->nV : r;
}

int wrap_column(const offset_layout *l, int c)
{
    return l->kind == OFFSET_UCLOSED && c >= l->nU ? c - l->nU : c;
}

}  // namespace

int offset_patch_face(const offset_layout *l, int s, int i, int j)
{
    return s * l->nU * l->nV + j * l->nU + i;
}

int offset_row_side_face(const offset_layout *l, int r, int i)
{
    // Only the two boundary rows carry row sides, and a v-closed solid has none; the -1 makes the
    // face loop skip the number.
    if (l->kind == OFFSET_VCLOSED || (r != 0 && r != l->nV))
        return -1;
    return 2 * l->nU * l->nV + (r == 0 ? 0 : l->nU) + i;
}

int offset_column_side_face(const offset_layout *l, int c, int j)
{
    if (l->kind == OFFSET_UCLOSED || (c != 0 && c != l->nU))
        return -1;
    // Column sides follow the row sides, which only the open case puts before them: open 2 by 1
    // has row sides 4 to 7, then column sides 8 and 9.
    const int k0 = 2 * l->nU * l->nV + (l->kind == OFFSET_OPEN ? 2 * l->nU : 0);
    return k0 + (c == 0 ? 0 : l->nV) + j;
}

int offset_row_edge(const offset_layout *l, int s, int r, int i)
{
    return s * l->Es + wrap_row(l, r) * l->nU + i;
}

int offset_column_edge(const offset_layout *l, int s, int j, int c)
{
    // Column edges come after the Ru * nU row edges of the same surface. In the open 2 by 1 case
    // surface 1, j 0, c 2 gives 7 + 4 + 0 + 2 = 13, the last number before the thickness edges.
    return s * l->Es + l->Ru * l->nU + j * l->Cc + wrap_column(l, c);
}

// Only corners on an open boundary have a thickness edge, and the caller must pass one of those;
// the corner is not checked.
int offset_thickness_edge(const offset_layout *l, int r, int c)
{
    const int T = 2 * l->Es, nU = l->nU, nV = l->nV;
    r = wrap_row(l, r);
    c = wrap_column(l, c);
    if (l->kind == OFFSET_VCLOSED)
        return T + (c == 0 ? 0 : nV) + r;
    if (l->kind == OFFSET_UCLOSED)
        return T + (r == 0 ? 0 : nU) + c;
    if (r == 0)
        return T + c;
    if (r == nV)
        return T + nU + 1 + c;
    // Both end rows are numbered already, so rows 1 to nV - 1 of column 0 follow, then those of
    // column nU. With nU 2 and nV 3, corner (2, 0) is T + 7 and corner (1, 2) is T + 8.
    return T + 2 * (nU + 1) + (c == 0 ? 0 : nV - 1) + r - 1;
}

void offset_thickness_corner(const offset_layout *l, int t, int *r, int *c)
{
    // This inverts offset_thickness_edge without its 2 * Es base, so the two must change together.
    // With nU 2 and nV 3, t = 7 is past the 6 end row corners and below 8, which gives row 7 - 6 +
    // 1 = 2, column 0.
    const int nU = l->nU, nV = l->nV;
    if (l->kind == OFFSET_VCLOSED) {
        *r = t < nV ? t : t - nV;
        *c = t < nV ? 0 : nU;
    } else if (l->kind == OFFSET_UCLOSED) {
        *r = t < nU ? 0 : nV;
        *c = t < nU ? t : t - nU;
    } else if (t <= nU) {
        *r = 0;
        *c = t;
    } else if (t < 2 * (nU + 1)) {
        *r = nV;
        *c = t - nU - 1;
    } else if (t < 2 * (nU + 1) + nV - 1) {
        *r = t - 2 * (nU + 1) + 1;
        *c = 0;
    } else {
        *r = t - 2 * (nU + 1) - (nV - 1) + 1;
        *c = nU;
    }
}

int offset_vertex(const offset_layout *l, int s, int r, int c)
{
    return s * l->Ru * l->Cc + wrap_row(l, r) * l->Cc + wrap_column(l, c);
}

int offset_face_entry(const offset_layout *, int k)
{
    return 2 * k + 2;
}

int offset_edge_entry(const offset_layout *l, int n)
{
    // The F pairs of surface and face fill entries 1 to 2F after the solid, so edge 0 stands at 2F
    // + 1.
    return 2 * l->F + 1 + n;
}

int offset_vertex_entry(const offset_layout *l, int m)
{
    return 2 * l->F + 2 * l->E + 1 + m;
}

namespace {

pcurve *unit_side(double u0, double v0, double u1, double v1)
{
    const double pts[8] = {u0, v0, 0, 1, u1, v1, 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    return create_pcurve(702, 1, 2, pts, knots, origin, 0, range, 0, 0, 0, 0, 0);
}

// The face of one loop round the unit square of its surface.
face *unit_square_face(int dirn, int solid, int surface_id, const int edges[4])
{
    face *f = create_face(2100, solid, surface_id, 1, 4, dirn);
    if (!f)
        return nullptr;
    f->nedges[0] = 4;
    const double c[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int k = 0; k < 4; k++) {
        f->edgeptr[k] = edges[k];
        // The loop goes counter-clockwise round the square, while edges 2 and 3 run with the
        // rising parameter, so the loop uses them backwards.
        f->direction[k] = k < 2 ? 1 : -1;
        f->edgecurve[k] = unit_side(c[k][0], c[k][1], c[k + 1][0], c[k + 1][1]);
        if (!f->edgecurve[k]) {
            free_face(&f);
            return nullptr;
        }
    }
    return f;
}

int finish_face(psurface *s, face *f, psurface **surface_out, face **face_out)
{
    // Both records or neither: when one was not made the other is released, so a caller never gets
    // half a face.
    if (!s || !f) {
        free_psurface(&s);
        free_face(&f);
        return -1;
    }
    *surface_out = s;
    *face_out = f;
    return 0;
}

// The side surface along `count` poles from `first` by `stride`, of the
// given degree in u and 1 in v: row 0 on s0, row 1 on s1, its origin the
// first pole of row 0 in model space.
psurface *side_surface(const psurface *s0, const psurface *s1, int first, int stride, int degree)
{
    const int n = degree + 1;
    const double *b0 = s0->rows[0], *b1 = s1->rows[0];
    double origin[3];
    for (int x = 0; x < 3; x++)
        origin[x] = b0[4 * first + x] + s0->origin[x];
    std::vector<double> poles(8 * (size_t)n);
    for (int row = 0; row < 2; row++) {
        const double *b = row ? b1 : b0, *o = row ? s1->origin : s0->origin;
        for (int k = 0; k < n; k++) {
            // Poles are indexed flat from rows[0], so they must lie in one block, and s1 must have
            // the same grid as s0. With ncols 7, first 27 and stride 7 the cubic takes poles 27,
            // 34, 41 and 48.
            const double *P = b + 4 * (first + k * stride);
            double *out = &poles[4 * ((size_t)row * n + k)];
            // The surfaces have origins of their own, so each pole passes through model space
            // before the common origin is taken off. The first pole of row 0 becomes zero.
            for (int x = 0; x < 3; x++)
                out[x] = P[x] + o[x] - origin[x];
            out[3] = P[3];
        }
    }
    // The knots are `degree` zeros and `degree` ones, without an extra knot at either end: 0 0 0 1
    // 1 1 for a cubic.
    std::vector<double> uk(2 * (size_t)degree);
    for (int m = 0; m < degree; m++) {
        uk[m] = 0;
        uk[degree + m] = 1;
    }
    const double vk[2] = {0, 1};
    return create_psurface(802, degree, 1, n, 2, poles.data(), 0.0, uk.data(), vk, origin, (int)s0->uniform_u,
                           (int)s0->uniform_v, (int)s0->rational, 0, 0, (int)s0->iges_type, (int)s0->planar);
}

int side_face(const psurface *s0, const psurface *s1, int first, int stride, int degree, int dirn, int solid,
              int surface_id, const int edges[4], psurface **surface_out, face **face_out)
{
    *surface_out = nullptr;
    *face_out = nullptr;
    return finish_face(side_surface(s0, s1, first, stride, degree), unit_square_face(dirn, solid, surface_id, edges),
                       surface_out, face_out);
}

// Takes over s and f: after a failure the caller must not free them.
int store_face(gco_block *table, int k, psurface *s, face *f)
{
    if (set_brep_entry(table, 2 * k + 1, PSURFACE, s) != 0) {
        free_psurface(&s);
        free_face(&f);
        return -1;
    }
    // The surface is in the table by now, so a failure here releases only the face.
    if (set_brep_entry(table, 2 * k + 2, FACE, f) != 0) {
        free_face(&f);
        return -1;
    }
    return 0;
}

}  // namespace

int make_patch_face(const psurface *s, int i, int j, int dirn, int solid, int surface_id, const int edges[4],
                    psurface **surface_out, face **face_out)
{
    *surface_out = nullptr;
    *face_out = nullptr;
    const int p = s->degree_u, q = s->degree_v;
    // Neighbouring patches share their border poles, hence steps of p and q rather than p + 1 and
    // q + 1: bicubic patch i = 1 takes columns 3 to 6. The patch keeps the whole surface's origin,
    // so the poles need no shift.
    std::vector<double> poles(4 * (size_t)(p + 1) * (q + 1));
    for (int m = 0; m <= q; m++)
        for (int k = 0; k <= p; k++)
            for (int x = 0; x < 4; x++)
                poles[4 * ((size_t)m * (p + 1) + k) + x] = s->rows[j * q + m][4 * (i * p + k) + x];
    std::vector<double> uk(2 * (size_t)p), vk(2 * (size_t)q);
    for (int m = 0; m < p; m++)
        uk[m] = 0, uk[p + m] = 1;
    for (int m = 0; m < q; m++)
        vk[m] = 0, vk[q + m] = 1;
    psurface *patch =
        create_psurface(802, p, q, p + 1, q + 1, poles.data(), 0.0, uk.data(), vk.data(), s->origin, (int)s->uniform_u,
                        (int)s->uniform_v, (int)s->rational, 0, 0, (int)s->iges_type, (int)s->planar);
    return finish_face(patch, unit_square_face(dirn, solid, surface_id, edges), surface_out, face_out);
}

int make_side_face_v(const psurface *s0, const psurface *s1, int first, int dirn, int solid, int surface_id,
                     const int edges[4], psurface **surface_out, face **face_out)
{
    return side_face(s0, s1, first, s0->ncols, s0->degree_v, dirn, solid, surface_id, edges, surface_out, face_out);
}

int make_side_face_u(const psurface *s0, const psurface *s1, int first, int dirn, int solid, int surface_id,
                     const int edges[4], psurface **surface_out, face **face_out)
{
    return side_face(s0, s1, first, 1, s0->degree_u, dirn, solid, surface_id, edges, surface_out, face_out);
}

int make_offset_faces(const offset_layout *l, const psurface *s0, const psurface *s1, int solid, gco_block *table)
{
    const int nU = l->nU, nV = l->nV, p = l->p, q = l->q, ncols = s0->ncols;
    auto edge_id = [l](int n) { return offset_edge_entry(l, n); };
    psurface *s = nullptr;
    face *f = nullptr;
    for (int side = 0; side < 2; side++) {
        const psurface *surf = side ? s1 : s0;
        for (int j = 0; j < nV; j++)
            for (int i = 0; i < nU; i++) {
                const int k = offset_patch_face(l, side, i, j);
                // The order is that of unit_square_face: v = 0, u = 1, v = 1, u = 0. In a closed
                // direction the last patch's far edge wraps to the first patch's near edge, which
                // joins the two faces at the seam.
                const int e[4] = {
                    edge_id(offset_row_edge(l, side, j, i)), edge_id(offset_column_edge(l, side, j, i + 1)),
                    edge_id(offset_row_edge(l, side, j + 1, i)), edge_id(offset_column_edge(l, side, j, i))};
                // Surface 1 lies further along the base normal than surface 0, so the outer
                // patches keep their normal (1) and the inner ones have it reversed (-1).
                if (make_patch_face(surf, i, j, side ? 1 : -1, solid, 2 * k + 1, e, &s, &f) != 0 ||
                    store_face(table, k, s, f) != 0)
                    return -1;
            }
    }
    // Side faces in the order of their numbers: rows 0 and nV, then
    // columns 0 and nU, whichever the case has.
    for (int r : {0, nV})
        for (int i = 0; i < nU; i++) {
            const int k = offset_row_side_face(l, r, i);
            if (k < 0)
                continue;
            const int e[4] = {edge_id(offset_row_edge(l, 0, r, i)), edge_id(offset_thickness_edge(l, r, i + 1)),
                              edge_id(offset_row_edge(l, 1, r, i)), edge_id(offset_thickness_edge(l, r, i))};
            // u follows the row and v goes from inner to outer, so the side's normal is about Pu x
            // N, towards falling v: out of the solid at row 0, into it at row nV.
            if (make_side_face_u(s0, s1, r * q * ncols + i * p, r == 0 ? 1 : -1, solid, 2 * k + 1, e, &s, &f) != 0 ||
                store_face(table, k, s, f) != 0)
                return -1;
        }
    for (int c : {0, nU})
        for (int j = 0; j < nV; j++) {
            const int k = offset_column_side_face(l, c, j);
            if (k < 0)
                continue;
            const int e[4] = {edge_id(offset_column_edge(l, 0, j, c)), edge_id(offset_thickness_edge(l, j + 1, c)),
                              edge_id(offset_column_edge(l, 1, j, c)), edge_id(offset_thickness_edge(l, j, c))};
            // Along a column the normal is about Pv x N, towards rising u, so the sign is 1 at
            // column nU and -1 at column 0.
            if (make_side_face_v(s0, s1, j * q * ncols + c * p, c == 0 ? -1 : 1, solid, 2 * k + 1, e, &s, &f) != 0 ||
                store_face(table, k, s, f) != 0)
                return -1;
        }
    return 0;
}
