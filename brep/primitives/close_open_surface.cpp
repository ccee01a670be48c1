// Open close surfaces closed by a planar base and side faces.
#include "brep/primitives/close_open_surface.h"

#include "brep/primitives/close_boundaries.h"
#include "brep/primitives/close_surface.h"
#include "brep/primitives/plane_pcurves.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <vector>

namespace {

// Builds the solid's table by classifying the four boundaries, numbering every entry up front and
// then filling the entries in. lay_out derives all ids from the boundary codes alone, so
// make_faces can refer to edges that make_edges_and_vertices creates later. Surface poles are
// relative to the surface's origin while plane origins and vertices are absolute, so the origin is
// added wherever the two meet. Classification has to come first because it moves boundary poles
// that the later steps read. The table is local and is handed out only when every step has
// succeeded.
const double kTol = 0.001;

// Corner i's pole (relative to the origin).
const double *corner_pole(const psurface *s, int i)
{
    const int m = s->nrows - 1, n = s->ncols - 1;
    // The corners go round the patch, so boundary i joins corner i to corner i + 1, and boundary 3
    // joins corner 3 back to 0.
    const int rc[4][2] = {{0, 0}, {0, n}, {m, n}, {m, 0}};
    return close_surface_pole(s, rc[i][0], rc[i][1]);
}

// The layout of one table: ids of faces, edges and vertices.
struct open_layout {
    int codes[4];
    int c = 0, z = 0, faces = 0, e0 = 0, ne = 0, v0 = 0, count = 0;
    int boundary_edge[4] = {0, 0, 0, 0};  // 0 for a zero-length boundary
    int chord[4] = {0, 0, 0, 0};          // 0 for a boundary that is not curved
    int side_face[4] = {0, 0, 0, 0};
    int diagonal = 0;
    int corner_vertex[4] = {0, 0, 0, 0};

    // The curve of edge e sits at e + ne throughout. With boundaries 1 and 3 curved and none of
    // zero length: faces = 5, e0 = 11, ne = 7, v0 = 25, count = 29; the boundary edges are 11 to
    // 14, the chords 15 and 16, the diagonal 17, the curves 18 to 24 and the vertices 25 to 28.
    void lay_out(const int in[4])
    {
        for (int i = 0; i < 4; i++) {
            codes[i] = in[i];
            c += in[i] == CLOSE_BOUNDARY_CURVED;
            z += in[i] == CLOSE_BOUNDARY_ZERO;
        }
        // The surface face, c side faces and two base faces, or one when z is 1. Each face shares
        // a pair of entries with its geometry, and the solid takes entry 0, so edges start at 2 *
        // faces + 1.
        faces = c - z + 3;
        e0 = 2 * faces + 1;
        ne = 4 - z + c + (z == 0 ? 1 : 0);
        v0 = e0 + 2 * ne;
        count = v0 + 4 - z;
        int e = e0, ch = e0 + 4 - z, m = 0, v = v0;
        for (int i = 0; i < 4; i++) {
            if (in[i] != CLOSE_BOUNDARY_ZERO) {
                boundary_edge[i] = e++;
                corner_vertex[i] = v++;
            }
            if (in[i] == CLOSE_BOUNDARY_CURVED) {
                chord[i] = ch++;
                // A side face's plane is the entry just below it. The first side face is 8 after
                // two base faces and 6 after one.
                side_face[i] = 8 - 2 * z + 2 * m++;
            }
        }
        diagonal = z == 0 ? e0 + 4 + c : 0;
        // A zero-length boundary's corners share the next corner's vertex.
        for (int i = 0; i < 4; i++)
            if (in[i] == CLOSE_BOUNDARY_ZERO)
                corner_vertex[i] = corner_vertex[(i + 1) % 4];
    }
    // The base face next to boundary i. Triangle 0, 1, 2 (entry 4) has boundaries 0 and 1,
    // triangle 0, 2, 3 (entry 6) has 2 and 3; a single base face is entry 4.
    int base_face(int i) const { return (i <= 1 || z == 1) ? 4 : 6; }
    // The corners boundary i runs from and to.
    static int from(int i) { return i == 2 ? 3 : i == 3 ? 0 : i; }
    // Boundaries 2 and 3 run 3 to 2 and 0 to 3, against the corner loop, which is why loops that
    // go round the corners use them with direction -1.
    static int to(int i) { return i == 2 ? 2 : i == 3 ? 3 : i + 1; }
};

int put(gco_block *t, int id, int type, void *record)
{
    return set_brep_entry(t, id, type, record);
}

// The base plane's frame about unit normal N: X across the axis in which N
// is smallest, Y = N x X.
int base_frame(const double N[3], double X[3], double Y[3])
{
    // Crossing with the axis of the smallest component keeps the product well away from zero
    // length. N = (0, 0, 1) gives k = 1, X = (-1, 0, 0) and Y = (0, -1, 0), and X x Y is N again.
    int k = std::fabs(N[1]) > std::fabs(N[0]) ? 0 : 1;
    if (std::fabs(N[k]) > std::fabs(N[2]))
        k = 2;
    double e[3] = {0, 0, 0};
    e[k] = 1;
    if (util_unit_cross_product(N, e, X, kTol) != 0 || util_unit_cross_product(N, X, Y, kTol) != 0)
        return -1;
    return 0;
}

// T is a pole relative to the surface's origin, O an absolute point. The result is exact only for
// points in the plane; any offset along the normal is dropped.
void plane_uv(const double *origin, const double *T, const double O[3], const double X[3], const double Y[3], double *u,
              double *v)
{
    const double q[3] = {origin[0] + T[0] - O[0], origin[1] + T[1] - O[1], origin[2] + T[2] - O[2]};
    *u = dot(q, X);
    *v = dot(q, Y);
}

// One half of a four-cornered base. g holds the edges the base borders, boundary or chord for 0 to
// 3 and the diagonal in 4. On -1 the outputs may hold whichever record was made; make_faces still
// enters them in the table.
int make_base_triangle(const psurface *s, const int g[5], int tri, int plane_id, int d, plane **pl, face **f)
{
    const double *T[3];
    int uses[3], dirs[3];
    if (tri == 1) {
        T[0] = corner_pole(s, 0), T[1] = corner_pole(s, 1), T[2] = corner_pole(s, 2);
        uses[0] = g[0], uses[1] = g[1], uses[2] = g[4];
        // The diagonal edge runs from corner 0 to corner 2. This triangle closes along it from 2
        // back to 0, hence -1, while the other one starts along it with 1.
        dirs[0] = 1, dirs[1] = 1, dirs[2] = -1;
    } else {
        T[0] = corner_pole(s, 0), T[1] = corner_pole(s, 2), T[2] = corner_pole(s, 3);
        uses[0] = g[4], uses[1] = g[2], uses[2] = g[3];
        dirs[0] = 1, dirs[1] = -1, dirs[2] = -1;
    }
    // A reversed face is made by turning the loop round instead of passing a negative sense.
    // Triangle 0, 1, 2 becomes 0, 2, 1: diagonal forwards, then edges 1 and 0 with their
    // directions negated. The normal below comes from the swapped corners and so flips too.
    if (d < 1) {
        std::swap(T[1], T[2]);
        std::swap(uses[0], uses[2]);
        std::swap(dirs[0], dirs[2]);
        for (int &x : dirs)
            x = -x;
        d = 1;
    }
    double O[3], X[3], Y[3], N[3];
    for (int x = 0; x < 3; x++) {
        O[x] = s->origin[x] + T[0][x];
        X[x] = T[1][x] - T[0][x];
        Y[x] = T[2][x] - T[0][x];
    }
    // X and Y are still the two triangle sides here; base_frame then replaces them with the unit
    // axes that the uv coordinates use.
    if (util_unit_cross_product(X, Y, N, kTol) != 0) {
        progress_error("Error in generation of close base plane\n");
        progress_error("Degenerate edge or included angle of base is < .05 degrees\n");
        return -1;
    }
    if (base_frame(N, X, Y) != 0) {
        progress_error("Error in generation of close base plane\n");
        return -1;
    }
    double uv[3][2];
    for (int j = 0; j < 3; j++)
        plane_uv(s->origin, T[j], O, X, Y, &uv[j][0], &uv[j][1]);
    *pl = create_plane(2500, N[0], N[1], N[2], -dot(N, O), O, X, Y);
    *f = create_face(2100, 0, plane_id, 1, 3, d);
    if (!*pl || !*f)
        return -1;
    (*f)->nedges[0] = 3;
    for (int j = 0; j < 3; j++) {
        (*f)->edgeptr[j] = uses[j];
        (*f)->direction[j] = dirs[j];
        (*f)->edgecurve[j] = make_uv_line_pcurve(uv[j][0], uv[j][1], uv[(j + 1) % 3][0], uv[(j + 1) % 3][1], 0);
    }
    return 0;
}

// The single base face when one boundary has zero length. Two corners then coincide, so the plane
// is taken through corner 0 and two others that are distinct from it and from each other.
int make_base_face(const psurface *s, const int g[5], const int codes[4], int plane_id, int d, plane **pl, face **f)
{
    const double *C[4] = {corner_pole(s, 0), corner_pole(s, 1), corner_pole(s, 2), corner_pole(s, 3)};
    // Corners 1 and 2 serve when boundary 2 or 3 is the collapsed one, since the coincident pair
    // is then 2, 3 or 3, 0.
    const double *A = C[1], *B = C[2];
    if (codes[0] == CLOSE_BOUNDARY_ZERO)
        A = C[2], B = C[3];
    else if (codes[1] == CLOSE_BOUNDARY_ZERO)
        A = C[1], B = C[3];
    double O[3], X[3], N[3], Y[3], toB[3];
    for (int x = 0; x < 3; x++) {
        O[x] = s->origin[x] + C[0][x];
        X[x] = A[x] - C[0][x];
        toB[x] = B[x] - C[0][x];
    }
    if (util_normalise_vector(X) != 0 || util_unit_cross_product(X, toB, N, kTol) != 0 ||
        util_unit_cross_product(N, X, Y, kTol) != 0) {
        progress_error("Error in generation of close base plane\n");
        return -1;
    }
    double uv[5][2];
    for (int j = 0; j < 4; j++)
        plane_uv(s->origin, C[j], O, X, Y, &uv[j][0], &uv[j][1]);
    // Repeating corner 0 lets boundary 3 run from uv[3] to uv[4] without wrapping the index.
    uv[4][0] = uv[0][0];
    uv[4][1] = uv[0][1];
    *pl = create_plane(2500, N[0], N[1], N[2], -dot(N, O), O, X, Y);
    *f = create_face(2100, 0, plane_id, 1, 3, d);
    if (!*pl || !*f)
        return -1;
    (*f)->nedges[0] = 3;
    int at = 0;
    // The collapsed boundary is left out and the other three are packed at the front of the loop,
    // so at lags behind i after the skip.
    for (int i = 0; i < 4; i++) {
        if (codes[i] == CLOSE_BOUNDARY_ZERO)
            continue;
        (*f)->edgeptr[at] = g[i];
        (*f)->direction[at] = i <= 1 ? 1 : -1;
        (*f)->edgecurve[at] = make_uv_line_pcurve(uv[i][0], uv[i][1], uv[i + 1][0], uv[i + 1][1], 0);
        at++;
    }
    return 0;
}

// The planar face between curved boundary i and its chord. Its loop goes along the boundary in the
// boundary's own parameter and returns along the chord; edges holds those two ids in that order.
int make_side_face(const psurface *s, int i, const double planes[36], const int edges[2], int plane_id, int d,
                   plane **pl, face **f)
{
    // Each boundary has nine numbers in planes: a point, the U axis and a third vector whose
    // negative serves as V.
    const double *O = &planes[9 * i];
    const double U[3] = {planes[9 * i + 3], planes[9 * i + 4], planes[9 * i + 5]};
    const double V[3] = {-planes[9 * i + 6], -planes[9 * i + 7], -planes[9 * i + 8]};
    double n[3];
    cross(U, V, n);
    const bool row = i == 0 || i == 2;
    const int line = i == 0 ? 0 : i == 2 ? s->nrows - 1 : i == 3 ? 0 : s->ncols - 1;
    const int count = row ? s->ncols : s->nrows, degree = row ? s->degree_u : s->degree_v;
    const double *knots = row ? s->uknots : s->vknots;
    std::vector<double> poles;
    for (int j = 0; j < count; j++) {
        const double *p = row ? close_surface_pole(s, line, j) : close_surface_pole(s, j, line);
        double u, v;
        plane_uv(s->origin, p, O, U, V, &u, &v);
        // The boundary's own weights: its uv curve is then its exact image.
        poles.insert(poles.end(), {u, v, 0, s->rational > 0 ? p[3] : 1.0});
    }
    // The curve keeps the surface's knots along this boundary, so equal parameters mean equal
    // points. There are count + degree - 1 knots, which puts the last at count + degree - 2: index
    // 5 for 4 poles of degree 3.
    const double zero[3] = {0, 0, 0};
    const double range[2] = {knots[0], knots[count + degree - 2]};
    pcurve *arc =
        create_pcurve(702, degree, count, poles.data(), knots, zero, 0, range, 0, s->rational > 0 ? 1 : 0, 0, 0, 0);
    const double *last = &poles[4 * (count - 1)];
    pcurve *back = make_uv_line_pcurve(last[0], last[1], poles[0], poles[1], 1);
    *pl = create_plane(2500, n[0], n[1], n[2], -dot(n, O), O, U, V);
    *f = create_face(2100, 0, plane_id, 1, 2, d);
    // The two curves are not attached to the face yet, so they are freed here; the plane and face
    // stay in the outputs for the caller.
    if (!arc || !back || !*pl || !*f) {
        free_pcurve(&arc);
        free_pcurve(&back);
        return -1;
    }
    (*f)->nedges[0] = 2;
    (*f)->edgeptr[0] = edges[0];
    (*f)->direction[0] = 1;
    (*f)->edgecurve[0] = arc;
    (*f)->edgeptr[1] = edges[1];
    (*f)->direction[1] = -1;
    (*f)->edgecurve[1] = back;
    return 0;
}

int make_faces(const psurface *s, const open_layout &L, const double planes[36], gco_block *t)
{
    // The sense is settled first because the base and side faces are oriented relative to it.
    const int sense = close_surface_face_sense(s, L.codes);
    psurface *copy = nullptr;
    face *f = nullptr;
    plane *pl = nullptr;
    if (make_close_surface_face(s, L.boundary_edge, 1, 0, sense, &copy, &f) != 0)
        return -1;
    put(t, 1, PSURFACE, copy);
    put(t, 2, FACE, f);
    // The base borders the chord of a curved boundary and the boundary itself where it is
    // straight.
    int g[5];
    for (int i = 0; i < 4; i++)
        g[i] = L.chord[i] ? L.chord[i] : L.boundary_edge[i];
    g[4] = L.diagonal;
    int status = 0;
    // Both pointers are cleared before each call. A helper that fails early leaves them untouched,
    // and the put calls would otherwise enter the previous face under a second id.
    pl = nullptr, f = nullptr;
    if (L.z == 0) {
        // Corners 0, 1, 2 go round the same way as the surface's u and v, so an unreversed base
        // normal lies on the side of the surface normal. Facing outwards therefore takes the
        // opposite sense.
        status = make_base_triangle(s, g, 1, 3, -sense, &pl, &f);
        put(t, 3, PLANE, pl);
        put(t, 4, FACE, f);
        if (status == 0) {
            pl = nullptr, f = nullptr;
            status = make_base_triangle(s, g, 2, 5, -sense, &pl, &f);
            put(t, 5, PLANE, pl);
            put(t, 6, FACE, f);
        }
    } else {
        status = make_base_face(s, g, L.codes, 3, -sense, &pl, &f);
        put(t, 3, PLANE, pl);
        put(t, 4, FACE, f);
    }
    for (int i = 0; i < 4 && status == 0; i++) {
        if (!L.chord[i])
            continue;
        const int edges[2] = {L.boundary_edge[i], L.chord[i]};
        pl = nullptr, f = nullptr;
        // Boundaries 2 and 3 run against the corner loop, so their side faces take the opposite
        // sign to those of 0 and 1.
        status = make_side_face(s, i, planes, edges, L.side_face[i] - 1, i <= 1 ? -sense : sense, &pl, &f);
        put(t, L.side_face[i] - 1, PLANE, pl);
        put(t, L.side_face[i], FACE, f);
    }
    return status;
}

// Corner points are read from the ends of the extracted boundary curves, so vertices, chords and
// the diagonal meet those curves. The boundaries must be done before the rest, which uses corner.
int make_edges_and_vertices(const psurface *s, const open_layout &L, gco_block *t)
{
    double corner[4][3];
    // Boundaries 0 and 2 are rows, taken in direction 2 at its start and end; 1 and 3 are columns,
    // taken in direction 1 at its end and start.
    const int iso_dir[4] = {2, 1, 2, 1};
    const double iso_at[4] = {0, 1, 1, 0};
    for (int i = 0; i < 4; i++) {
        const int e = L.boundary_edge[i];
        if (!e)
            continue;
        const int32_t faces[2] = {2, L.chord[i] ? L.side_face[i] : L.base_face(i)};
        const int32_t ends[2] = {L.corner_vertex[L.from(i)], L.corner_vertex[L.to(i)]};
        if (put(t, e, EDGE, create_edge(2200, e + L.ne, 2, faces, ends)) != 0)
            return -1;
        pcurve *c = nullptr;
        if (extract_nurbs_psurface_iso_curve(s, iso_dir[i], iso_at[i], 1, &c) != 0) {
            progress_error("Close surface - iso evaluation error at %f\n", iso_at[i]);
            return -1;
        }
        // The corner the boundary starts from in the loop 0, 1, 2, 3.
        const double *p = &c->points[i <= 1 ? 0 : 4 * (c->npoints - 1)];
        for (int x = 0; x < 3; x++)
            corner[i][x] = c->origin[x] + p[x];
        // A curve the table did not accept still belongs to this function.
        if (put(t, e + L.ne, PCURVE, c) != 0) {
            free_pcurve(&c);
            return -1;
        }
    }
    // A zero-length boundary's corner is the next corner's point.
    for (int i = 0; i < 4; i++)
        if (!L.boundary_edge[i])
            for (int x = 0; x < 3; x++)
                corner[i][x] = corner[(i + 1) % 4][x];
    // A chord's ends follow its boundary's own direction, as the -1 entries in the base and side
    // loops expect.
    for (int i = 0; i < 4; i++) {
        const int e = L.chord[i];
        if (!e)
            continue;
        const int32_t faces[2] = {L.base_face(i), L.side_face[i]};
        const int32_t ends[2] = {L.corner_vertex[L.from(i)], L.corner_vertex[L.to(i)]};
        const double *a = corner[L.from(i)], *b = corner[L.to(i)];
        if (put(t, e, EDGE, create_edge(2200, e + L.ne, 2, faces, ends)) != 0 ||
            put(t, e + L.ne, STRING,
                create_string(303, std::vector<double>{a[0], a[1], a[2], b[0], b[1], b[2]}.data(), 304)) != 0)
            return -1;
    }
    if (L.diagonal) {
        const int32_t faces[2] = {4, 6}, ends[2] = {L.corner_vertex[0], L.corner_vertex[2]};
        const double six[6] = {corner[0][0], corner[0][1], corner[0][2], corner[2][0], corner[2][1], corner[2][2]};
        if (put(t, L.diagonal, EDGE, create_edge(2200, L.diagonal + L.ne, 2, faces, ends)) != 0 ||
            put(t, L.diagonal + L.ne, STRING, create_string(303, six, 304)) != 0)
            return -1;
    }
    for (int i = 0; i < 4; i++) {
        if (!L.boundary_edge[i])
            continue;
        std::vector<int32_t> list = {L.boundary_edge[i]};
        if (L.chord[i])
            list.push_back(L.chord[i]);
        // When the boundary before is collapsed, the one before that ends at the same vertex. With
        // boundary 0 collapsed, corner 1 lists boundaries 1 and 3. One extra step is enough
        // because at most one boundary may collapse.
        int before = (i + 3) % 4;
        if (!L.boundary_edge[before])
            before = (before + 3) % 4;
        list.push_back(L.boundary_edge[before]);
        if (L.chord[before])
            list.push_back(L.chord[before]);
        if (L.diagonal && (i == 0 || i == 2))
            list.push_back(L.diagonal);
        if (put(t, L.corner_vertex[i], VERTEX,
                create_vertex(2300, corner[i], 0, static_cast<int>(list.size()), list.data())) != 0)
            return -1;
    }
    return 0;
}

}  // namespace

int close_surface_face_sense(const psurface *s, const int codes[4])
{
    const int m = s->nrows - 1, n = s->ncols - 1;
    // For each boundary: its first corner in loop order, the next pole along it, the next pole
    // inwards and its other corner. In all four rows a x b lies on the side of the surface normal.
    const int rc[4][4][2] = {{{0, 0}, {0, 1}, {1, 0}, {0, n}},
                             {{0, n}, {1, n}, {0, n - 1}, {m, n}},
                             {{m, n}, {m, n - 1}, {m - 1, n}, {m, 0}},
                             {{m, 0}, {m - 1, 0}, {m, 1}, {0, 0}}};
    for (int i = 0; i < 4; i++) {
        if (codes[i] != CLOSE_BOUNDARY_CURVED)
            continue;
        const double *O = close_surface_pole(s, rc[i][0][0], rc[i][0][1]);
        const double *A = close_surface_pole(s, rc[i][1][0], rc[i][1][1]);
        const double *B = close_surface_pole(s, rc[i][2][0], rc[i][2][1]);
        const double *C = close_surface_pole(s, rc[i][3][0], rc[i][3][1]);
        const double a[3] = {A[0] - O[0], A[1] - O[1], A[2] - O[2]};
        const double b[3] = {B[0] - O[0], B[1] - O[1], B[2] - O[2]};
        const double c[3] = {C[0] - O[0], C[1] - O[1], C[2] - O[2]};
        double ab[3];
        cross(a, b, ab);
        // Only the first curved boundary decides. For a boundary along x that bulges up, a = (1,
        // 0, 1), b = (0, 1, 0), c = (3, 0, 0): a x b = (-1, 0, 1), the product is -3 and the sense
        // is 1. Bulging down gives 3 and -1.
        return dot(ab, c) > 0 ? -1 : 1;
    }
    // No curved boundary: the normal at the middle of the surface against
    // the way from the base's centroid to that point.
    const double uv[2] = {(s->uknots[0] + s->uknots[s->ncols + s->degree_u - 2]) / 2,
                          (s->vknots[0] + s->vknots[s->nrows + s->degree_v - 2]) / 2};
    // Filled with the point, then the u derivative, then the v derivative.
    double d[9];
    if (eval_psurface_deriv(s, 1, uv, d) != 0)
        return 1;
    // The base's centroid: the area-weighted centroid of its two
    // triangles (one of them empty when a boundary has zero length), which
    // the mean of the corners is not for a twisted patch, whose middle that
    // mean is.
    const double *C[4];
    double P[4][3];
    for (int i = 0; i < 4; i++) {
        C[i] = corner_pole(s, i);
        for (int x = 0; x < 3; x++)
            P[i][x] = s->origin[x] + C[i][x];
    }
    double centroid[3] = {0, 0, 0}, total = 0;
    const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto &t : tri) {
        double a[3], b[3], n[3];
        for (int x = 0; x < 3; x++) {
            a[x] = P[t[1]][x] - P[t[0]][x];
            b[x] = P[t[2]][x] - P[t[0]][x];
        }
        cross(a, b, n);
        // This is twice the triangle's area; the factor cancels when the sum is divided by total.
        const double area = std::sqrt(dot(n, n));
        total += area;
        for (int x = 0; x < 3; x++)
            centroid[x] += area * (P[t[0]][x] + P[t[1]][x] + P[t[2]][x]) / 3;
    }
    if (!(total > 0))
        return 1;
    for (int x = 0; x < 3; x++)
        centroid[x] /= total;
    double normal[3];
    cross(d + 3, d + 6, normal);
    const double away[3] = {d[0] - centroid[0], d[1] - centroid[1], d[2] - centroid[2]};
    return dot(normal, away) < 0 ? -1 : 1;
}

int close_open_surface(prim_brep_context context, psurface *s, gco_block *table)
{
    int codes[4];
    double planes[36];
    if (classify_close_boundaries(s, codes, planes) != 0)
        return -1;
    open_layout L;
    L.lay_out(codes);
    // One collapsed boundary still leaves a triangle for the base. lay_out and the vertex lists
    // also rely on the neighbours of a collapsed boundary having length.
    if (L.z > 1) {
        progress_error("Close primitive surface has %d zero length edges\n", L.z);
        progress_error("This construction is not supported\n");
        return -1;
    }
    // Starts out empty so that free_brep_table has a defined block to work on whichever step
    // fails.
    gco_block t{};
    int status = alloc_brep_table(context, L.count, &t);
    if (status == 0)
        status = set_brep_solid_entry(&t, 0, L.faces);
    if (status == 0)
        status = make_faces(s, L, planes, &t);
    if (status == 0)
        status = make_edges_and_vertices(s, L, &t);
    if (status != 0) {
        free_brep_table(&t);
        return -1;
    }
    *table = t;
    return 0;
}
