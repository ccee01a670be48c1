// Edges and vertices of the offset solid; see offset_edges.h.
#include "brep/primitives/offset_edges.h"

#include "brep/primitives/brep_table.h"
#include "brep/primitives/offset_faces.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"

#include <vector>

// Fills the edge, edge curve and vertex entries of the solid between two offset surfaces.
// make_offset_edges visits the patch corners of both surfaces, lifts one Bezier curve out of the
// poles for each row and column edge, then joins matching corners of the two surfaces by straight
// lines; make_offset_vertices visits the same corners and lists the edges that meet there. Entries
// refer to one another by number, so both take their numbers from the same offset_layout helpers
// and can run apart. Each stops with -1 at the first failure and leaves the entries already set in
// the table.
pcurve *make_boundary_pcurve(const psurface *s, int first, int stride, int degree)
{
    const int n = degree + 1;
    const double *b = s->rows[0];
    double origin[3];
    for (int x = 0; x < 3; x++)
        origin[x] = b[4 * first + x] + s->origin[x];
    // The knot vector has 2 * degree values, without the extra knot at each end that some
    // conventions add: degree 3 gives four poles and the knots 0 0 0 1 1 1.
    std::vector<double> pts(4 * (size_t)n), knots(2 * (size_t)degree);
    for (int k = 0; k < n; k++) {
        const double *P = b + 4 * (first + k * stride);
        for (int x = 0; x < 3; x++)
            pts[4 * k + x] = P[x] + s->origin[x] - origin[x];
        // The weight is copied as it is while the coordinates are shifted, which is right only
        // because poles are held as plain points with the weight beside them, not multiplied in.
        pts[4 * k + 3] = P[3];
    }
    for (int m = 0; m < degree; m++)
        knots[m] = 0, knots[degree + m] = 1;
    const double range[2] = {0, 1};
    // The weights are the surface's: so is the flag that says they count.
    return create_pcurve(702, degree, n, pts.data(), knots.data(), origin, 0, range, 0, (int)s->rational, 0, 0, 0);
}

namespace {

int face_id(const offset_layout *l, int k)
{
    return offset_face_entry(l, k);
}

// The curve goes in first, E entries after its edge, and the edge then refers to it by that
// number. A null curve is turned into -1 here, so callers can pass the result of a create call
// straight in. v0 must be the end where the curve starts.
int put_edge(const offset_layout *l, gco_block *table, int n, int f0, int f1, int v0, int v1, int curve_type,
             void *curve)
{
    const int entry = offset_edge_entry(l, n);
    if (!curve || set_brep_entry(table, entry + l->E, curve_type, curve) != 0)
        return -1;
    const int32_t faces[2] = {face_id(l, f0), face_id(l, f1)};
    const int32_t verts[2] = {offset_vertex_entry(l, v0), offset_vertex_entry(l, v1)};
    return set_brep_edge_entry(table, entry, entry + l->E, faces, verts);
}

// The two side faces of the thickness edge at corner (r, c).
void thickness_faces(const offset_layout *l, int r, int c, int *f0, int *f1)
{
    // On a closed surface the side faces run round a ring, so the neighbour before the first is
    // the last: with nV = 4, the v-closed corner r = 0 lies between spans 0 and 3.
    const int nU = l->nU, nV = l->nV;
    if (l->kind == OFFSET_VCLOSED) {
        *f0 = offset_column_side_face(l, c, r);
        *f1 = offset_column_side_face(l, c, r == 0 ? nV - 1 : r - 1);
    } else if (l->kind == OFFSET_UCLOSED) {
        *f0 = offset_row_side_face(l, r, c);
        *f1 = offset_row_side_face(l, r, c == 0 ? nU - 1 : c - 1);
    } else if (r == 0 || r == nV) {
        // The end span of the column side that meets this row, used where the row has no further
        // side face. With nV = 3, the corner r = 3, c = 0 takes span 2 of column side 0 and the
        // first face of row side 3.
        const int span = r == 0 ? 0 : nV - 1;
        *f0 = c > 0 ? offset_row_side_face(l, r, c - 1) : offset_column_side_face(l, 0, span);
        *f1 = c < nU ? offset_row_side_face(l, r, c) : offset_column_side_face(l, nU, span);
    } else {
        *f0 = offset_column_side_face(l, c, r - 1);
        *f1 = offset_column_side_face(l, c, r);
    }
}

}  // namespace

int make_offset_edges(const offset_layout *l, const psurface *s0, const psurface *s1, const double *corners,
                      gco_block *table)
{
    // ncols is the step between pole rows in the flat array. Neighbouring patches share their
    // border poles, so patch corners lie p poles apart along a row and q rows apart. With p = q =
    // 3 and ncols = 7, corner (1, 1) is pole 1 * 3 * 7 + 1 * 3 = 24; the row edge from it takes
    // poles 24 to 27, the column edge 24, 31, 38 and 45.
    const int nU = l->nU, nV = l->nV, p = l->p, q = l->q, ncols = s0->ncols;
    for (int s = 0; s < 2; s++) {
        const psurface *surf = s ? s1 : s0;
        for (int r = 0; r < l->Ru; r++)
            for (int i = 0; i < nU; i++) {
                // Row 0 has no patch below it. In the v-closed case the last patch row joins on
                // there; otherwise the edge borders a side face.
                const int below = r > 0 ? offset_patch_face(l, s, i, r - 1)
                                        : (l->kind == OFFSET_VCLOSED ? offset_patch_face(l, s, i, nV - 1)
                                                                     : offset_row_side_face(l, 0, i));
                const int above = r < nV ? offset_patch_face(l, s, i, r) : offset_row_side_face(l, nV, i);
                if (put_edge(l, table, offset_row_edge(l, s, r, i), below, above, offset_vertex(l, s, r, i),
                             offset_vertex(l, s, r, i + 1), PCURVE,
                             make_boundary_pcurve(surf, r * q * ncols + i * p, 1, p)) != 0)
                    return -1;
            }
        for (int j = 0; j < nV; j++)
            for (int c = 0; c < l->Cc; c++) {
                // The same rule across columns: left of column 0 lies the last patch column when u
                // is closed, and a side face otherwise.
                const int left = c > 0 ? offset_patch_face(l, s, c - 1, j)
                                       : (l->kind == OFFSET_UCLOSED ? offset_patch_face(l, s, nU - 1, j)
                                                                    : offset_column_side_face(l, 0, j));
                const int right = c < nU ? offset_patch_face(l, s, c, j) : offset_column_side_face(l, nU, j);
                if (put_edge(l, table, offset_column_edge(l, s, j, c), left, right, offset_vertex(l, s, j, c),
                             offset_vertex(l, s, j + 1, c), PCURVE,
                             make_boundary_pcurve(surf, j * q * ncols + c * p, ncols, q)) != 0)
                    return -1;
            }
    }
    // Each surface has Es edges, so what remains of E is the thickness edges. The corner comes
    // from the running number t and the entry from the corner, so offset_thickness_corner must
    // yield each such corner once.
    for (int t = 0; t < l->E - 2 * l->Es; t++) {
        int r = 0, c = 0, f0 = 0, f1 = 0;
        offset_thickness_corner(l, t, &r, &c);
        thickness_faces(l, r, c, &f0, &f1);
        const double *a = corners + 3 * offset_vertex(l, 0, r, c), *b = corners + 3 * offset_vertex(l, 1, r, c);
        if (put_edge(l, table, offset_thickness_edge(l, r, c), f0, f1, offset_vertex(l, 0, r, c),
                     offset_vertex(l, 1, r, c), STRING,
                     create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304)) != 0)
            return -1;
    }
    return 0;
}

int make_offset_vertices(const offset_layout *l, const double *corners, int solid, gco_block *table)
{
    const int nU = l->nU, nV = l->nV;
    for (int s = 0; s < 2; s++)
        for (int r = 0; r < l->Ru; r++)
            for (int c = 0; c < l->Cc; c++) {
                auto row = [&](int rr, int i) { return offset_row_edge(l, s, rr, i); };
                auto col = [&](int j, int cc) { return offset_column_edge(l, s, j, cc); };
                // Thickness edges exist only on the open borders: the end rows when u is closed,
                // the end columns when v is closed, both when neither is. The -1 for other corners
                // never reaches an edge list, because the branches below that use thick are border
                // cases.
                const int thick = (l->kind == OFFSET_UCLOSED ? (r == 0 || r == nV) : (c == 0 || c == nU)) ||
                                          (l->kind == OFFSET_OPEN && (r == 0 || r == nV))
                                      ? offset_thickness_edge(l, r, c)
                                      : -1;
                // At an end column only one row edge touches the corner, and istar is its index;
                // jstar is the same for column edges at an end row. Elsewhere their values mean
                // nothing.
                const int istar = c == 0 ? 0 : nU - 1, jstar = r == 0 ? 0 : nV - 1;
                std::vector<int> e;
                const bool crow = r == 0 || r == nV, ccol = c == 0 || c == nU;
                // The first match wins, so a corner on two borders must be tested before one on a
                // single border. An open grid's four corners get three edges and the others four:
                // at r = 1, c = 0 of an open grid with nV > 1 these are the thickness edge, row(1,
                // 0), col(0, 0) and col(1, 0).
                if (l->kind == OFFSET_VCLOSED && r == 0 && ccol)
                    e = {row(0, istar), col(0, c), thick, col(nV - 1, c)};
                else if (l->kind == OFFSET_VCLOSED && r == 0)
                    e = {col(0, c), col(nV - 1, c), row(0, c - 1), row(0, c)};
                else if (l->kind == OFFSET_VCLOSED && ccol)
                    e = {thick, row(r, istar), col(r - 1, c), col(r, c)};
                else if (l->kind == OFFSET_UCLOSED && crow && c == 0)
                    e = {col(jstar, 0), row(r, 0), thick, row(r, nU - 1)};
                else if (l->kind == OFFSET_UCLOSED && crow)
                    e = {col(jstar, c), thick, row(r, c - 1), row(r, c)};
                else if (l->kind == OFFSET_UCLOSED && c == 0)
                    e = {row(r, 0), row(r, nU - 1), col(r, 0), col(r - 1, 0)};
                else if (l->kind == OFFSET_OPEN && crow && ccol)
                    e = {row(r, istar), col(jstar, c), thick};
                else if (l->kind == OFFSET_OPEN && crow)
                    e = {thick, col(jstar, c), row(r, c - 1), row(r, c)};
                else if (l->kind == OFFSET_OPEN && ccol)
                    e = {thick, row(r, istar), col(r - 1, c), col(r, c)};
                else
                    e = {row(r, c - 1), row(r, c), col(r - 1, c), col(r, c)};
                std::vector<int32_t> ids;
                for (int n : e)
                    ids.push_back(offset_edge_entry(l, n));
                const int m = offset_vertex(l, s, r, c);
                vertex *v = create_vertex(2300, corners + 3 * m, solid, (int)ids.size(), ids.data());
                if (!v || set_brep_entry(table, offset_vertex_entry(l, m), VERTEX, v) != 0) {
                    free_vertex(&v);
                    return -1;
                }
            }
    return 0;
}
