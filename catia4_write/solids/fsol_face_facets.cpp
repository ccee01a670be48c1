// Face facetting dispatch, planar faces and the facet primitives of the
// facetted solid conversion.
#include "catia4_write/solids/fsol_face_facets.h"

#include "brep/facets/edge_refinement.h"
#include "brep/facets/face_boundary.h"
#include "brep/facets/facet_entries.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/grid_nodes.h"
#include "brep/facets/traced_facets.h"
#include "catia4_write/solids/fsol_grid.h"
#include "catia4_write/solids/fsol_structured.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Turns each face of a solid into polygons of one shared point store, by a method picked from the
// surface type and, for a single loop, its edge count. facet_solid_faces_catia walks the face
// table, notes the polygon count before each face and stops at the first failure. A planar face is
// joined up here from the point ids of its edges, so neighbouring faces share those points; other
// faces go to the structured or grid facetters, which use the primitives here to add their
// triangles and quadrilaterals. A polygon that could not be stored shows only as npolys not
// rising, and that fails the whole solid.
int face_edge_total(const ogl_face &f)
{
    int n = 0;
    for (int d = 0; d < f.ndom; d++)
        n += f.nedges[d];
    return n;
}

// The pointer holds only until the point array grows, so take it again from the id after adding
// points.
const double *build_point(const ogl_point_store *build, int id)
{
    return build->points + 3 * size_t(id);
}

// The polygon appended, or -1 when the array could not grow (the polygon
// adder drops it after its message): a hole in the solid is a failure.
int append_single_loop(ogl_point_store *build, const int32_t *ids, int count, const double normal[3], int dirn)
{
    const int before = build->npolys;
    add_single_loop_poly(ids, count, normal, dirn > 0 ? 1 : -1, build);
    // Fewer than three points enclose nothing, so such a loop counts as success even when no
    // polygon was added.
    return count < 3 || build->npolys > before ? 0 : -1;
}

// The ordering values of an edge in a face: rising means the edge runs
// with the face's loop.
int edge_direction_in_face(const ogl_edge &e, int face_index)
{
    // tpt holds a start and an end value for each side: entries 0 and 1 for the face in
    // face_rec[0], 2 and 3 for the other. Values 5 then 9 give 1, 9 then 5 give -1. A face found
    // in neither slot is read as the second side, so the caller must pass a face of this edge.
    const int side = e.face_rec[0] == face_index ? 0 : 1;
    return e.tpt[2 * side + 1] > e.tpt[2 * side] ? 1 : -1;
}

}  // namespace

void catia_normal(const ogl_point_store *build, int a, int b, int c, int dirn, double normal[3])
{
    const double *pa = build_point(build, a), *pb = build_point(build, b), *pc = build_point(build, c);
    double ab[3], ac[3];
    for (int q = 0; q < 3; q++) {
        ab[q] = pb[q] - pa[q];
        ac[q] = pc[q] - pa[q];
    }
    // The cross product is divided by both side lengths, which leaves the sine of the angle at a.
    // The later magnitude test therefore finds points in a line whatever the size of the facet.
    // Sides of 2 along x and 3 along y give (0, 0, 6) / 6 = (0, 0, 1).
    const double l = std::sqrt(ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2]);
    const double m = std::sqrt(ac[0] * ac[0] + ac[1] * ac[1] + ac[2] * ac[2]);
    if (l < 1e-7 || m < 1e-7) {
        progress_warning("  Warning - facet too small - size %f by %f\n", l, m);
        progress_warning("        at %f, %f, %f\n", pa[0], pa[1], pa[2]);
        progress_warning("  Normal set to 1,0,0\n");
        normal[0] = 1.0;
        normal[1] = normal[2] = 0.0;
        return;
    }
    double n[3] = {(ab[1] * ac[2] - ab[2] * ac[1]) / (l * m), (ab[2] * ac[0] - ab[0] * ac[2]) / (l * m),
                   (ab[0] * ac[1] - ab[1] * ac[0]) / (l * m)};
    double len = 0.0;
    for (int q = 0; q < 3; q++) {
        n[q] *= dirn;
        len += n[q] * n[q];
    }
    len = std::sqrt(len);
    if (len < 1e-7) {
        progress_error("  Error - catia_normal magnitude error, points %d %d %d\n", a, b, c);
        progress_error("  X %f Y %f Z %f\n", pa[0], pa[1], pa[2]);
        len = 1e-7;
    }
    for (int q = 0; q < 3; q++)
        normal[q] = n[q] / len;
}

int add_surface_points(gco_data *entries, int surfid, int count, const double *uv, int grow, int32_t *catids,
                       ogl_point_store *build)
{
    // Nothing to add is success, and catids is left untouched.
    if (count <= 0)
        return 0;
    // Room is made whenever it is short, not only when asked: a point
    // written past the array would be lost data.
    if ((grow > 0 || build->npts + count > build->max_pts) && grow_facet_points_array(build, count) != 0)
        return -1;
    if (eval_gco_surface(entries, surfid, count, uv, build->points + 3 * size_t(build->npts)) != 0) {
        progress_error("  Error in calculating points on surface %s %d\n", source_id_label,
                       surfid >= 0 ? entries[surfid].he_id : -1);
        return -1;
    }
    // npts moves on only after the evaluation succeeded, so a failure leaves the build's point
    // count as it was. With npts 10 and count 3 the new ids are 10, 11 and 12 and npts becomes 13.
    for (int k = 0; k < count; k++)
        catids[k] = build->npts + k;
    build->npts += count;
    return 0;
}

int add_triangle_facet(ogl_point_store *build, int a, int b, int c, int dirn)
{
    double n[3];
    // The normal is taken for the order a, b, c with a direction of 1, and the reversal is left to
    // the dirn handed to the polygon adder; passing dirn in both places would apply it twice.
    catia_normal(build, a, b, c, 1, n);
    const int32_t ids[3] = {a, b, c};
    return append_single_loop(build, ids, 3, n, dirn >= 1 ? 1 : -1);
}

int add_quad_facet(ogl_point_store *build, int p0, int p1, int p2, int p3, int dirn)
{
    const double *P0 = build_point(build, p0), *P1 = build_point(build, p1), *P2 = build_point(build, p2),
                 *P3 = build_point(build, p3);
    double a[3], b[3], c[3];
    for (int q = 0; q < 3; q++) {
        a[q] = P1[q] - P0[q];
        b[q] = P2[q] - P0[q];
        c[q] = P3[q] - P0[q];
    }
    // N1 belongs to the triangle p0, p1, p2 and N2 to p0, p2, p3, the two halves on either side of
    // the diagonal p0-p2. Their lengths are twice the areas of the halves.
    const double N1[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double N2[3] = {b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2], b[0] * c[1] - b[1] * c[0]};
    const double l1 = N1[0] * N1[0] + N1[1] * N1[1] + N1[2] * N1[2];
    const double l2 = N2[0] * N2[0] + N2[1] * N2[1] + N2[2] * N2[2];
    // The larger half gives the steadier plane, and T is the corner that half does not use: p3 for
    // N1, p1 for N2.
    const double *N = l1 > l2 ? N1 : N2, *T = l1 > l2 ? P3 : P1;
    const double ln = std::sqrt(l1 > l2 ? l1 : l2);
    if (ln > 0.0) {
        const double n[3] = {N[0] / ln, N[1] / ln, N[2] / ln};
        const double off = n[0] * (T[0] - P0[0]) + n[1] * (T[1] - P0[1]) + n[2] * (T[2] - P0[2]);
        // The normals of the halves point the same way only when the outline does not turn back
        // across the diagonal. A half without area gives 0 and also leads to the triangles. A flat
        // unit square has both normals (0, 0, 1), off 0 and fold 1, so it stays one facet; lifting
        // p3 by 0.1 puts p1 about 0.099 off the plane, and it is split.
        const double fold = N1[0] * N2[0] + N1[1] * N2[1] + N1[2] * N2[2];
        if (std::fabs(off) < 9e-6 && fold > 0.0) {
            const int32_t ids[4] = {p0, p1, p2, p3};
            return append_single_loop(build, ids, 4, n, dirn > 0 ? 1 : -1);
        }
    }
    // Both branches name the same two triangles in the same cyclic order and differ only in the
    // starting point, so the direction is again turned by dirn alone. If the first triangle cannot
    // be added, the second is not tried.
    if (dirn >= 1)
        return add_triangle_facet(build, p0, p1, p3, dirn) != 0 || add_triangle_facet(build, p3, p1, p2, dirn) != 0 ? -1
                                                                                                                    : 0;
    return add_triangle_facet(build, p1, p3, p0, dirn) != 0 || add_triangle_facet(build, p2, p3, p1, dirn) != 0 ? -1
                                                                                                                : 0;
}

int facet_planar_face(gco_data *entries, ogl_face *faces, int face_index, ogl_edge *edges, ogl_point_store *build)
{
    const ogl_face &f = faces[face_index];
    const bool diags = translator_options.soldiags == 1;
    if (grow_facet_array(build, 1) != 0)
        return -1;
    const plane *p = facet_entry_record<plane>(entries, f.surfid, PLANE);
    double normal[3];
    if (!p || util_unit_cross_product(p->uvec, p->vvec, normal, 0.001) != 0)
        return -1;
    // f.edges holds two lists of this length one after the other. The second holds the indexes
    // into the edge table; the first is used here only for the error message.
    const int total = face_edge_total(f);
    const int32_t *local = f.edges + total;
    if (diags) {
        progress_info("facet plane edges ");
        for (int k = 0; k < total; k++) {
            progress_info(" %d ", local[k]);
            if ((k + 1) % 21 == 0)
                progress_info("\n");
        }
        progress_info("\n");
        progress_info("curve points\n");
    }
    int s = 0;
    // An edge of npts points adds npts - 1 segments, and also that many points to the loop,
    // because its last point is the first point of the next edge.
    for (int k = 0; k < total; k++)
        s += edges[local[k]].npts - 1;
    if (s <= 2)
        return 0;
    // Each loop is stored as its point count followed by its points, which takes ndom + s entries
    // exactly. One loop of four straight edges with two points each gives s = 4 and five entries:
    // 4 and the four ids.
    std::vector<int32_t> loops(static_cast<size_t>(f.ndom + s));
    double area = 0.0;  // of the first loop in the plane's u,v
    size_t at = 0;
    int written = 0;
    for (int d = 0, first = 0; d < f.ndom; first += f.nedges[d], d++) {
        const int n = f.nedges[d];
        // The slot for the count is kept free here and filled once the loop's points are in.
        const size_t head = at++;
        int prev_dir = 1;
        double first_uv[2] = {0, 0}, last_uv[2] = {0, 0};
        bool have = false;
        for (int k = 0; k < n; k++) {
            const int ei = local[first + k];
            const ogl_edge &e = edges[ei];
            int dir = edge_direction_in_face(e, face_index);
            // The first edge is joined to the next one, every later edge to
            // the one before, through their shared vertex.
            const int other = k == 0 ? local[first + (n > 1 ? 1 : 0)] : local[first + k - 1];
            int found = 0;
            int ok;
            if (k == 0) {
                int da = dir, db = 0;
                ok = match_edge_end_points(edges, ei, other, &da, &db);
                found = da;
            } else {
                int da = prev_dir, db = 0;
                ok = match_edge_end_points(edges, other, ei, &da, &db);
                found = db;
            }
            if (ok != 0) {
                progress_error("Error on boundary - constituent edges non-continuous- face %s ", source_id_label);
                progress_error("  at edge %d\n", f.edges[first + k]);
                return -1;
            }
            // The shared vertices overrule the ordering values only in loops of three or more
            // edges. Two edges that make up a loop share both ends, so matching ends cannot settle
            // which way round they run.
            if (found != dir && n > 2) {
                progress_info("Edge direction inconsistency edge - face %s %d \n", source_id_label,
                              e.face_id[e.face_rec[0] == face_index ? 0 : 1]);
                dir = found;
            }
            // The direction finally used is carried on, so that the next edge is matched against
            // the end the loop really reached.
            prev_dir = dir;
            // The u,v pairs of the first face fill the first 2 * npts values of e.uv, and those of
            // the second face follow.
            const int offset = e.face_rec[0] == face_index ? 0 : 2 * e.npts;
            // The last point in running order is left out, as the next edge brings it. With four
            // points a forward edge gives 0, 1, 2 and a reversed one 3, 2, 1.
            for (int j = 0; j + 1 < e.npts; j++) {
                const int idx = dir > 0 ? j : e.npts - 1 - j;
                loops[at++] = e.ipts[idx];
                if (d == 0) {
                    const double *uv = e.uv + offset + 2 * idx;
                    if (have)
                        area += (uv[1] + last_uv[1]) * (uv[0] - last_uv[0]);
                    else
                        std::copy(uv, uv + 2, first_uv);
                    std::copy(uv, uv + 2, last_uv);
                    have = true;
                }
                if (diags) {
                    progress_info(" %d ", e.ipts[idx]);
                    if (++written % 11 == 0)
                        progress_info("\n");
                }
            }
        }
        // The closing segment completes the sum, which is twice the area with its sign turned. The
        // unit square (0,0), (1,0), (1,1), (0,1) runs anticlockwise and sums to -2, so the plane's
        // normal is kept.
        if (d == 0)
            area += (first_uv[1] + last_uv[1]) * (first_uv[0] - last_uv[0]);
        loops[head] = int32_t(at - head - 1);
    }
    // The facet keeps the loops' order and takes the normal about which
    // its first loop runs anticlockwise (a clockwise sum above turns the
    // plane's normal round).
    const int turn = area > 0.0 ? -1 : 1;
    const int before = build->npolys;
    const double n[3] = {normal[0] * turn, normal[1] * turn, normal[2] * turn};
    // The direction is 1 because turn has already set the normal to suit the loops.
    add_multi_loop_poly(f.ndom, loops.data(), int(at), n, 1, build);
    return build->npolys > before ? 0 : -1;
}

int facet_solid_faces_catia(gco_data *entries, ogl_face *faces, int nfaces, ogl_edge *edges, ogl_point_store *build,
                            int32_t *first_facet)
{
    for (int i = 0; i < nfaces; i++) {
        ogl_face &f = faces[i];
        // The facets of face i run from first_facet[i] up to the next face's entry, or up to
        // npolys for the last face. A face that gives no facets has the same value as its
        // successor.
        first_facet[i] = build->npolys;
        if (translator_options.soldiags == 1)
            progress_info("Face %d surface %d type %d solid npts %d nfacs %d\n", i,
                          f.surfid >= 0 ? entries[f.surfid].he_id : -1, f.surftype, build->npts, build->npolys);
        int status;
        // Zero stands for a face with holes, which rules out the structured methods. A plane is
        // tested first, so it takes the polygon method whatever its edge count; a curved face with
        // one loop of one edge, or of five or more, goes to the grid.
        const int loop_edges = f.ndom == 1 ? f.nedges[0] : 0;
        if (f.surftype == PLANE)
            status = facet_planar_face(entries, faces, i, edges, build);
        else if (loop_edges == 2)
            status = facet_two_edge_face(entries, faces, i, edges, build);
        else if (loop_edges == 3)
            status = facet_three_edge_face(entries, faces, i, edges, build);
        else if (loop_edges == 4)
            status = facet_four_edge_face(entries, faces, i, edges, build);
        else
            status = facet_face_on_grid(entries, faces, i, edges, build);
        if (status != 0) {
            progress_error("Failure to create facetted definition of face %d", i);
            progress_error(" surface block %d\n", f.surfid);
            return -1;
        }
    }
    return 0;
}
