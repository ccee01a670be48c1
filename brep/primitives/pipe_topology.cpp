// Faces, edges and vertices of the pipe's table; see pipe_topology.h.
#include "brep/primitives/pipe_topology.h"

#include <cmath>

#include "brep/primitives/brep_table.h"
#include "brep/primitives/pcurve_rebase.h"
#include "brep/primitives/pipe_surfaces.h"
#include "brep/primitives/pipe_work.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/kernels/psurface_hinted_eval.h"
#include "platform/os/math_constants.h"

namespace {

// A straight u, v line from a to b.
pcurve *uv_line(const double a[2], const double b[2])
{
    // Two poles of four values, x, y, z and weight, with z 0 and weight 1. The parameter runs from
    // 0 at a to 1 at b.
    const double pts[8] = {a[0], a[1], 0, 1, b[0], b[1], 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    return create_pcurve(702, 1, 2, pts, knots, origin, 0, range, 0, 0, 0, 0, 0);
}

// The half circle h (0 upper, 1 lower) of radius r about the u, v origin.
pcurve *uv_half_circle(double r, int h)
{
    const double zero[3] = {0, 0, 0}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
    // Half 0 runs from (r, 0) over (0, r) to (-r, 0), half 1 from there under the origin back to
    // (r, 0), so the two joined make one counter-clockwise circle.
    pcurve *pc = make_arc_pcurve(h * QX_PI, (h + 1) * QX_PI, r, zero, U, V);
    if (pc) {
        pc->iges_type = 1;
        pc->planar = 1;
    }
    return pc;
}

// A null record counts as a failure, so callers can pass the result of a create or copy straight
// in. After 0 the table holds the record; after -1 it is still the caller's to free.
int store(gco_block *table, int id, int type, void *record)
{
    return record && set_brep_entry(table, id, type, record) == 0 ? 0 : -1;
}

}  // namespace

int make_pipe_cap_face(const plane *pl, int dirn, const double *radii, int R, int solid, int surface_id,
                       const int *edges, int plane_id, int face_id, gco_block *table)
{
    plane *copy = create_plane(2500, pl->a, pl->b, pl->c, pl->d, pl->org, pl->uvec, pl->vvec);
    if (store(table, plane_id, PLANE, copy) != 0) {
        free_pipe_work(copy, free_plane);
        return -1;
    }
    // One loop per radius and two edges per loop: a pipe with a bore gets 2 loops and 4 edges.
    face *f = create_face(2100, solid, surface_id, R, 2 * R, dirn);
    if (!f)
        return -1;
    for (int i = 0; i < R; i++) {
        f->nedges[i] = 2;
        for (int h = 0; h < 2; h++) {
            f->edgeptr[2 * i + h] = edges[2 * i + h];
            // The bore's edges are used backwards, in step with its reversed curves. For radius 3,
            // half 0 then runs from (-3, 0) over the top to (3, 0) and half 1 returns below, which
            // closes a clockwise loop.
            f->direction[2 * i + h] = i == 0 ? 1 : -1;
            pcurve *pc = uv_half_circle(radii[i], h);
            // The bore runs clockwise: its half circles are walked back.
            if (pc && i == 1)
                reverse_pcurve(&pc);
            f->edgecurve[2 * i + h] = pc;
        }
    }
    if (store(table, face_id, FACE, f) != 0) {
        free_pipe_work(f, free_face);
        return -1;
    }
    // A missing half circle is reported only after the face is stored. The face then belongs to
    // the table and must not be freed here.
    for (int k = 0; k < 2 * R; k++)
        if (!f->edgecurve[k])
            return -1;
    return 0;
}

int make_pipe_side_face(const double box[4], int solid, int surface_id, const int edges[4], int dirn, int face_id,
                        gco_block *table)
{
    face *f = create_face(2100, solid, surface_id, 1, 4, dirn);
    if (!f)
        return -1;
    // The corners go round the box counter-clockwise from (umin, vmin), and the modulo leads the
    // fourth line back to the first corner. The lines follow the loop, so the last two run against
    // their edges, whose sense is -1.
    const double corner[4][2] = {{box[0], box[1]}, {box[2], box[1]}, {box[2], box[3]}, {box[0], box[3]}};
    const int sense[4] = {1, 1, -1, -1};
    f->nedges[0] = 4;
    int made = 0;
    for (int k = 0; k < 4; k++) {
        f->edgeptr[k] = edges[k];
        f->direction[k] = sense[k];
        f->edgecurve[k] = uv_line(corner[k], corner[(k + 1) % 4]);
        made += f->edgecurve[k] ? 1 : 0;
    }
    if (store(table, face_id, FACE, f) != 0) {
        free_pipe_work(f, free_face);
        return -1;
    }
    // The face is already in the table at this point, so a missing line only fails the call and
    // frees nothing.
    return made == 4 ? 0 : -1;
}

int make_pipe_cap_faces(int N, const double *radii, int R, const plane *start_plane, const plane *end_plane, int solid,
                        gco_block *table)
{
    const pipe_layout L{N, R};
    int start_edges[4], end_edges[4];
    for (int i = 0; i < R; i++)
        for (int h = 0; h < 2; h++) {
            // The caps share the half-circle edges of the first and last station with the walls.
            // With N 1 and R 2 the start cap uses edges 13, 14 and 19, 20, the end cap 17, 18 and
            // 23, 24.
            start_edges[2 * i + h] = L.arc(i, 0, h);
            end_edges[2 * i + h] = L.arc(i, N, h);
        }
    // The section frame has u x v along the centre line, so outward is against it at the start and
    // along it at the end, hence -1 and +1.
    if (make_pipe_cap_face(start_plane, -1, radii, R, solid, 1, start_edges, 1, L.start_face(), table) != 0 ||
        make_pipe_cap_face(end_plane, 1, radii, R, solid, L.end_face() - 1, end_edges, L.end_face() - 1, L.end_face(),
                           table) != 0)
        return -1;
    return 0;
}

int make_pipe_faces(int N, const double *radii, int R, psurface *const *const *surfaces, const plane *start_plane,
                    const plane *end_plane, int solid, gco_block *table)
{
    const pipe_layout L{N, R};
    if (make_pipe_cap_faces(N, radii, R, start_plane, end_plane, solid, table) != 0)
        return -1;
    for (int i = 0; i < R; i++)
        for (int j = 0; j < N; j++)
            for (int h = 0; h < 2; h++) {
                psurface *wall = surfaces[i][2 * j + h];
                // Each wall surface sits directly before its face: for N 1 and R 1 the faces are 4
                // and 6, their surfaces 3 and 5.
                const int F = L.side_face(i, j, h);
                psurface *copy = copy_psurface(&wall);
                if (store(table, F - 1, PSURFACE, copy) != 0) {
                    free_pipe_work(copy, free_psurface);
                    return -1;
                }
                double box[4];
                get_psurface_extents(wall, box);
                // This order must match the box sides in make_pipe_side_face: u runs along the
                // pipe and v around it. The loop follows seam h to station j + 1, the half circle
                // there to the opposite seam, that seam back, and the half circle of station j
                // back to its start.
                const int edges[4] = {L.seam(i, j, h), L.arc(i, j + 1, h), L.seam(i, j, 1 - h), L.arc(i, j, h)};
                // With u along the pipe and v around it, u x v points at the centre line. That is
                // into the material on the outer wall, which therefore takes -1, and out of it on
                // the bore, which takes +1.
                if (make_pipe_side_face(box, solid, F - 1, edges, i == 0 ? -1 : 1, F, table) != 0)
                    return -1;
            }
    return 0;
}

int make_pipe_edge_records(int N, int R, gco_block *table)
{
    const pipe_layout L{N, R};
    for (int i = 0; i < R; i++)
        for (int j = 0; j <= N; j++)
            for (int h = 0; h < 2; h++) {
                const int e = L.arc(i, j, h);
                // A half circle lies between two faces: a cap and a wall at the pipe's ends, the
                // walls of segments j - 1 and j at a joint. For N 1 and R 1, edge 9 joins faces 2
                // and 4, edge 13 faces 8 and 4.
                const int32_t faces[2] = {j == 0   ? L.start_face()
                                          : j == N ? L.end_face()
                                                   : L.side_face(i, j - 1, h),
                                          j == N ? L.side_face(i, N - 1, h) : L.side_face(i, j, h)};
                // Half 0 goes from the angle-0 vertex to the angle-pi one and half 1 goes back,
                // the same way as their curves.
                const int32_t verts[2] = {L.vertex(i, j, h), L.vertex(i, j, 1 - h)};
                edge *ed = create_edge(2200, L.curve_of(e), 2, faces, verts);
                if (store(table, e, EDGE, ed) != 0) {
                    free_pipe_work(ed, free_edge);
                    return -1;
                }
                // Station N has no segment after it and so no seams. A seam parts the two half
                // walls of its own segment: for N 1 and R 1, seam 11 has faces 4 and 6 and
                // vertices 21 and 23.
                if (j < N) {
                    const int s = L.seam(i, j, h);
                    const int32_t sf[2] = {L.side_face(i, j, 0), L.side_face(i, j, 1)};
                    const int32_t sv[2] = {L.vertex(i, j, h), L.vertex(i, j + 1, h)};
                    edge *se = create_edge(2200, L.curve_of(s), 2, sf, sv);
                    if (store(table, s, EDGE, se) != 0) {
                        free_pipe_work(se, free_edge);
                        return -1;
                    }
                }
            }
    return 0;
}

int make_pipe_edges(int N, int R, pcurve *const *const *curves, gco_block *table)
{
    const pipe_layout L{N, R};
    if (make_pipe_edge_records(N, R, table) != 0)
        return -1;
    for (int i = 0; i < R; i++)
        for (int k = 0; k < 4 * N + 2; k++) {
            pcurve *work = curves[i][k];
            pcurve *copy = work ? copy_pcurve(&work) : nullptr;
            // Only the copy is moved, so the work curve keeps its origin.
            if (copy)
                rebase_pcurve_origin(copy);
            // k counts the curves as the edges are numbered within a radius, so one offset serves
            // arcs and seams alike. With N 1, R 2, i 1 and k 2 the edge is 21 and its curve 33. A
            // null work curve makes store fail.
            if (store(table, L.curve_of(L.first_edge() + (4 * N + 2) * i + k), PCURVE, copy) != 0) {
                free_pipe_work(copy, free_pcurve);
                return -1;
            }
        }
    return 0;
}

int make_pipe_vertices(int N, int R, const double *const *points, int solid, gco_block *table)
{
    const pipe_layout L{N, R};
    for (int i = 0; i < R; i++)
        for (int j = 0; j <= N; j++)
            for (int h = 0; h < 2; h++) {
                // Both half circles of a station meet at each of its two vertices, and the seams
                // on the same side add one edge at the pipe's ends or two at a joint. For N 2 and
                // R 1, the angle-0 vertex of station 1 lists 17, 18, 19 and 15.
                int32_t list[4] = {L.arc(i, j, 0), L.arc(i, j, 1), 0, 0};
                int n = 2;
                if (j < N)
                    list[n++] = L.seam(i, j, h);
                if (j > 0)
                    list[n++] = L.seam(i, j - 1, h);
                vertex *v = create_vertex(2300, points[i] + 3 * (2 * j + h), solid, n, list);
                if (store(table, L.vertex(i, j, h), VERTEX, v) != 0) {
                    free_pipe_work(v, free_vertex);
                    return -1;
                }
            }
    return 0;
}
