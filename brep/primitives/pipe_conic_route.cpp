// Pipes along lines and arcs; see pipe_conic_route.h.
#include "brep/primitives/pipe_conic_route.h"

#include <cmath>
#include <vector>

#include "brep/primitives/pipe_to_brep.h"
#include "brep/primitives/pipe_topology.h"
#include "brep/primitives/pipe_work.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/transforms/brep_extraction.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/surface_iso_curves.h"
#include "platform/os/math_constants.h"

namespace {

// A chain closes when its last end lies this near its first start.
const double kRingGap = 0.001;

// Picks the release call by the type code stored beside the pointer, as a void pointer carries no
// type of its own. An unknown code, such as the 0 that conic_work starts with, releases nothing.
// The pointer is nulled in each case, so a second call finds no stale address.
void free_curve(void *&curve, int type)
{
    if (type == PCURVE) {
        pcurve *p = static_cast<pcurve *>(curve);
        free_pipe_work(p, free_pcurve);
    } else if (type == CONIC) {
        conic *c = static_cast<conic *>(curve);
        free_pipe_work(c, free_conic);
    } else if (type == STRING) {
        string *s = static_cast<string *>(curve);
        free_pipe_work(s, free_string);
    }
    curve = nullptr;
}

// The conic keeps its vertex in its own frame. Multiplying by orient, whose columns are the
// frame's axes, brings it to model space.
void conic_centre(const conic *c, double C[3])
{
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    for (int r = 0; r < 3; r++)
        C[r] = c->orient[r][0] * v[0] + c->orient[r][1] * v[1] + c->orient[r][2] * v[2];
}

// The point of a conic at normalised parameter t.
void conic_point(const conic *c, double t, double out[3])
{
    eval_conic(c, 1, &t, 1, out);
}

// Owner of the working geometry of one conversion. The arrays are indexed first by radius; with R
// = 1 the vectors of the second radius stay empty.
struct conic_work {
    std::vector<srevolution *> surfaces[2];
    std::vector<void *> curves[2];
    std::vector<int> types[2];
    std::vector<double> points[2];
    plane *start = nullptr, *end = nullptr;
    conic_work(int N, int R)
    {
        for (int i = 0; i < R; i++) {
            surfaces[i].assign((size_t)(2 * N), nullptr);
            // Two half circles at the start, then four curves per segment: seams at 4s + 2 + h and
            // the half circles of the next station at 4s + 4 + h. With N = 2 that is 10 curves:
            // 0-1 arcs, 2-3 seams, 4-5 arcs, 6-7 seams, 8-9 arcs.
            curves[i].assign((size_t)(4 * N + 2), nullptr);
            types[i].assign((size_t)(4 * N + 2), 0);
            // Two vertices at each of the N + 1 stations, three coordinates each.
            points[i].assign((size_t)(3 * (2 * N + 2)), 0.0);
        }
    }
    // Runs on each return from conic_pipe_to_brep, also after a failure half way through the
    // surfaces. Slots not yet filled still hold null with type 0.
    ~conic_work()
    {
        for (int i = 0; i < 2; i++) {
            for (auto &s : surfaces[i])
                free_pipe_work(s, free_srevolution);
            for (size_t k = 0; k < curves[i].size(); k++)
                free_curve(curves[i][k], types[i][k]);
        }
        free_pipe_work(start, free_plane);
        free_pipe_work(end, free_plane);
    }
};

// Refuses a null record, so a failed copy can be passed straight in. On -1 the record still
// belongs to the caller, who has to free it; on 0 the table holds it.
int store(gco_block *table, int id, int type, void *record)
{
    return record && set_brep_entry(table, id, type, record) == 0 ? 0 : -1;
}

// The side faces on copies of the walls: a cylinder half with the loop of
// the spline route, a torus half (u round the section, v along the pipe)
// with A, S(1 - h), A(j + 1), S(h) and the opposite sense.
int make_conic_pipe_faces(int N, int R, srevolution *const *const *surfaces, int solid, gco_block *table)
{
    const pipe_layout L{N, R};
    for (int i = 0; i < R; i++)
        for (int j = 0; j < N; j++)
            for (int h = 0; h < 2; h++) {
                // Walls are numbered by segment, two halves each: segment 3, half 1 is wall 7.
                srevolution *wall = surfaces[i][2 * j + h];
                // The face id F is fixed by the layout, and the surface sits in the entry just
                // before it, which is why F - 1 is passed on as the surface id.
                const int F = L.side_face(i, j, h);
                // The table gets a copy because conic_work frees the originals when the conversion
                // returns.
                srevolution *copy = copy_srevolution(&wall);
                if (store(table, F - 1, SREVOLUTION, copy) != 0) {
                    free_pipe_work(copy, free_srevolution);
                    return -1;
                }
                double box[4];
                get_srevolution_extents(wall, box);
                // Nothing marks a wall as cylinder or torus; the generator tells them apart, a
                // line for the cylinder and a half circle for the torus.
                const int torus = wall->generator && wall->generator->type == CONIC;
                const int cyl_edges[4] = {L.seam(i, j, h), L.arc(i, j + 1, h), L.seam(i, j, 1 - h), L.arc(i, j, h)};
                const int tor_edges[4] = {L.arc(i, j, h), L.seam(i, j, 1 - h), L.arc(i, j + 1, h), L.seam(i, j, h)};
                // The sense is opposite for the two radii, and opposite again between cylinder and
                // torus, whose u and v swap roles. At i = 0 this gives -1 for a cylinder and 1 for
                // a torus.
                const int dirn = torus ? (i == 0 ? 1 : -1) : (i == 0 ? -1 : 1);
                if (make_pipe_side_face(box, solid, F - 1, torus ? tor_edges : cyl_edges, dirn, F, table) != 0)
                    return -1;
            }
    return 0;
}

// Makes the edge records first, then puts a copy of each working curve at the entry the layout
// assigns to its edge. Curves of radius i start (4N + 2) i edges after the first edge, in the same
// order as in conic_work, so the two numberings must change together.
int make_conic_pipe_edges(int N, int R, void *const *const *curves, const int *const *types, gco_block *table)
{
    const pipe_layout L{N, R};
    if (make_pipe_edge_records(N, R, table) != 0)
        return -1;
    for (int i = 0; i < R; i++)
        for (int k = 0; k < 4 * N + 2; k++) {
            void *work = curves[i][k];
            const int type = types[i][k];
            // Stays null for a type outside the three below, which makes store fail and ends the
            // conversion instead of leaving an edge without a curve.
            void *copy = nullptr;
            if (type == CONIC) {
                conic *c = static_cast<conic *>(work);
                copy = copy_conic(&c);
            } else if (type == STRING) {
                string *s = static_cast<string *>(work);
                copy = copy_string(&s);
            } else if (type == PCURVE) {
                pcurve *p = static_cast<pcurve *>(work);
                copy = copy_pcurve(&p);
            }
            if (store(table, L.curve_of(L.first_edge() + (4 * N + 2) * i + k), type, copy) != 0) {
                // A refused copy is still owned here, while copies stored earlier go with the
                // table when the caller frees it.
                free_curve(copy, type);
                return -1;
            }
        }
    return 0;
}

// 1 when the chain's last end meets its first start.
int pipe_chain_closes(int N, const int32_t *ids, gco_data *entries)
{
    // A single segment is never treated as a ring, whatever its ends do.
    if (N < 2)
        return 0;
    const double zero = 0.0, one = 1.0;
    double a[3], b[3];
    // Parameters are normalised, 0 at the start of a segment and 1 at its end. If either end
    // cannot be evaluated the chain counts as open and the pipe keeps its caps.
    if (eval_gco_curve(entries, ids[0], 1, &zero, 1, a) != 0 || eval_gco_curve(entries, ids[N - 1], 1, &one, 1, b) != 0)
        return 0;
    double d = 0.0;
    util_distance_3d(a, b, &d);
    return d < kRingGap ? 1 : 0;
}

}  // namespace

void util_add_point_offset(const double offset[3], const double point[3], double out[3])
{
    for (int k = 0; k < 3; k++)
        out[k] = offset[k] + point[k];
}

// Builds plane and half circles from one frame so that they agree. The output pointers are written
// after the three records exist, so on failure the caller's pointers keep their old values.
int conic_pipe_start_section(const double P0[3], double r, const double u[3], const double v[3], plane **start_plane,
                             conic **half0, conic **half1)
{
    double n[3];
    // Fails when u and v are parallel or nearly so, as they then span no plane.
    if (util_unit_cross_product(u, v, n, 1e-6) != 0)
        return -1;
    // u and v are const for the caller, and the axis routine takes writable vectors, so it works
    // on copies.
    double x[3], y[3], local[3], M[9];
    util_copy_vector(u, x);
    util_copy_vector(v, y);
    if (util_make_orthonormal_axes(P0, x, y, local, M) != 0)
        return -1;
    // The fourth coefficient is -(n . P0), which puts P0 on the plane: for n = (0, 0, 1) and P0 =
    // (0, 0, 5) it is -5.
    plane *pl = create_plane(2500, n[0], n[1], n[2], -(n[0] * P0[0] + n[1] * P0[1] + n[2] * P0[2]), P0, u, v);
    // Both halves share centre, radius and frame and meet at the angles 0 and pi. Those two points
    // become the station's two vertices.
    conic *h0 = create_conic(200, local, r, 0.0, QX_PI, M);
    conic *h1 = create_conic(200, local, r, QX_PI, 2.0 * QX_PI, M);
    if (!pl || !h0 || !h1) {
        free_pipe_work(pl, free_plane);
        free_pipe_work(h0, free_conic);
        free_pipe_work(h1, free_conic);
        return -1;
    }
    *start_plane = pl;
    *half0 = h0;
    *half1 = h1;
    return 0;
}

int conic_pipe_line_frame(const double P0[3], const double t0[3], double r, double u[3], plane **start_plane,
                          conic **half0, conic **half1)
{
    int k = 0;
    // The strict comparison keeps the lower index on a tie, so the same tangent gives the same
    // frame each time.
    for (int i = 1; i < 3; i++)
        if (std::fabs(t0[i]) < std::fabs(t0[k]))
            k = i;
    // The three indices sum to 3, so k2 is the one left over: k = 1 gives k1 = 0 and k2 = 2.
    const int k1 = k == 0 ? 1 : 0, k2 = 3 - k - k1;
    // Swapping the two larger components and negating one gives a vector at right angles to t0.
    // For t0 = (0, 0, 1), k is 0 and w = (0, 1, 0); v = t0 x w is then (-1, 0, 0), and w x v
    // points back along t0.
    double w[3];
    w[k] = 0.0;
    w[k1] = t0[k2];
    w[k2] = -t0[k1];
    double v[3];
    if (util_normalise_vector(w) != 0 || util_unit_cross_product(t0, w, v, 0.001) != 0)
        return -1;
    if (conic_pipe_start_section(P0, r, w, v, start_plane, half0, half1) != 0)
        return -1;
    // Copied out last, so u is untouched when the section cannot be made.
    util_copy_vector(w, u);
    return 0;
}

int make_pipe_cylinder_half(const string *L, const double u[3], double r, double a, double b, srevolution **out)
{
    *out = nullptr;
    double ends[6];
    // Two points are read below, six coordinates in a row, so a string without a first section of
    // at least two points is turned down.
    if (!L || L->nsections < 1 || L->sections[0].npoints < 2)
        return -1;
    for (int k = 0; k < 6; k++)
        ends[k] = L->sections[0].points[k];
    // u has to be a unit vector for the moved line to lie at distance r. It is also the direction
    // of angle 0, from which a and b are counted.
    const double off[3] = {r * u[0], r * u[1], r * u[2]};
    double moved[6];
    util_add_point_offset(off, ends, moved);
    util_add_point_offset(off, ends + 3, moved + 3);
    string *axis = create_string(303, ends, 304);
    string *line = create_string(303, moved, 304);
    generator *gen = line ? create_generator(1200, STRING, reinterpret_cast<void **>(&line)) : nullptr;
    if (axis && gen)
        *out = create_srevolution(1300, a, b, &axis, &gen);
    // Released on success and on failure alike, so that *out is the one record that leaves this
    // function.
    free_pipe_work(axis, free_string);
    free_pipe_work(line, free_string);
    free_pipe_work(gen, free_generator);
    return *out ? 0 : -1;
}

int make_pipe_torus_half(const conic *A, const conic *H, srevolution **out)
{
    *out = nullptr;
    double C[3];
    conic_centre(A, C);
    // The axis of rotation runs from the arc's centre along the third column of orient, the normal
    // of the arc's plane.
    const double ends[6] = {C[0], C[1], C[2], C[0] + A->orient[0][2], C[1] + A->orient[1][2], C[2] + A->orient[2][2]};
    string *axis = create_string(303, ends, 304);
    // The generator call wants the address of a non-const pointer. A local one is handed over, and
    // H is not freed here because it stays in the caller's curves array.
    conic *half = const_cast<conic *>(H);
    generator *gen = create_generator(1200, CONIC, reinterpret_cast<void **>(&half));
    // The rotation starts at 0 and not at A's start angle, because H already stands at the start
    // of A. An arc from 0.5 to 2.0 is turned through 1.5.
    if (axis && gen)
        *out = create_srevolution(1300, 0.0, A->end_angle - A->start_angle, &axis, &gen);
    free_pipe_work(axis, free_string);
    free_pipe_work(gen, free_generator);
    return *out ? 0 : -1;
}

plane *make_conic_plane(const conic *K)
{
    double C[3];
    conic_centre(K, C);
    // The columns of orient are the conic's axes: the third is the normal, the first two become
    // the axes of the plane.
    const double n[3] = {K->orient[0][2], K->orient[1][2], K->orient[2][2]};
    const double x[3] = {K->orient[0][0], K->orient[1][0], K->orient[2][0]};
    const double y[3] = {K->orient[0][1], K->orient[1][1], K->orient[2][1]};
    return create_plane(2500, n[0], n[1], n[2], -(n[0] * C[0] + n[1] * C[1] + n[2] * C[2]), C, x, y);
}

int make_conic_pipe_surfaces(const ppipe *, double r, int N, const int32_t *curve_ids, gco_data *entries,
                             srevolution **surfaces, void **curves, int *curve_types, double *vertex_points,
                             plane **start_plane, plane **end_plane)
{
    // Twelve values per segment: start point, start tangent, end point, end tangent. The end point
    // of segment s is therefore at 12s + 6.
    std::vector<double> ends((size_t)(12 * N));
    const double params[2] = {0.0, 1.0};
    for (int s = 0; s < N; s++)
        if (eval_gco_curve_deriv(entries, curve_ids[s], 2, params, 1, &ends[(size_t)(12 * s)]) != 0) {
            progress_error("Error in evaluating pipe centre line points\n");
            return -1;
        }
    const double *P0 = ends.data(), *t0 = ends.data() + 3;
    const gco_data &first = entries[curve_ids[0]];
    double u[3];
    plane *pl = nullptr;
    conic *h0 = nullptr, *h1 = nullptr;
    // Stays -1 for a first curve that is neither line nor arc, and for an arc whose frame cannot
    // be formed, so those cases meet in the one message below.
    int started = -1;
    if (first.header->entity_type == STRING) {
        started = conic_pipe_line_frame(P0, t0, r, u, &pl, &h0, &h1);
    } else if (first.header->entity_type == CONIC) {
        double C[3], v[3];
        // On an arc the frame is not free: u lies on the line between the arc's centre and P0, and
        // v = t0 x u is then normal to the arc's plane.
        conic_centre(static_cast<const conic *>(first.entity), C);
        util_subtract_vectors(C, P0, u);
        if (util_normalise_vector(u) == 0 && util_unit_cross_product(t0, u, v, 1e-6) == 0)
            started = conic_pipe_start_section(P0, r, u, v, &pl, &h0, &h1);
    }
    if (started != 0) {
        progress_error("Error in calculating pipe starting plane\n");
        return -1;
    }
    // The converter passes the same plane pointers for both radii, so the plane left by the first
    // radius is released before it is replaced.
    free_pipe_work(*start_plane, free_plane);
    *start_plane = pl;
    // Placed in the caller's array at once, so that a later failure leaves the half circles where
    // the caller frees them.
    curves[0] = h0;
    curves[1] = h1;
    curve_types[0] = curve_types[1] = CONIC;
    // The ends of half 0 give both vertices of the station, since half 1 runs between the same two
    // points.
    conic_point(h0, 0.0, vertex_points);
    conic_point(h0, 1.0, vertex_points + 3);
    for (int s = 0; s < N; s++) {
        const gco_data &e = entries[curve_ids[s]];
        // The start section of segment s is the end section of segment s - 1, at 4(s - 1) + 4 =
        // 4s. Reading it from the array chains the walls together, so segments must be made in
        // order.
        const conic *section[2] = {static_cast<const conic *>(curves[4 * s]),
                                   static_cast<const conic *>(curves[4 * s + 1])};
        const int type = e.header->entity_type;
        int failed = 0;
        for (int h = 0; h < 2 && !failed; h++) {
            if (type == STRING)
                failed = make_pipe_cylinder_half(static_cast<const string *>(e.entity), u, r, h * QX_PI,
                                                 (h + 1) * QX_PI, &surfaces[2 * s + h]);
            else if (type == CONIC)
                failed = make_pipe_torus_half(static_cast<const conic *>(e.entity), section[h], &surfaces[2 * s + h]);
            else
                failed = -1;
            if (failed)
                break;
            // Cylinder: u along the pipe, v round it; torus the other way.
            const int along = type == STRING ? 2 : 1;
            // Parameter 0 across the pipe gives the seam where half h begins, and parameter 1
            // along it gives the half circle at the far end. That curve must be a CONIC, because
            // the lines below and the next pass cast it without looking at its type.
            failed = extract_srevolution_iso_curve(surfaces[2 * s + h], along, 0.0, 1, &curve_types[4 * s + 2 + h],
                                                   &curves[4 * s + 2 + h]) ||
                     extract_srevolution_iso_curve(surfaces[2 * s + h], 3 - along, 1.0, 1, &curve_types[4 * s + 4 + h],
                                                   &curves[4 * s + 4 + h]) ||
                     curve_types[4 * s + 4 + h] != CONIC;
        }
        if (!failed) {
            // Station s + 1 has the vertices 2s + 2 and 2s + 3; for s = 0 the six coordinates
            // start at index 6.
            double *next = vertex_points + 3 * (2 * s + 2);
            conic_point(static_cast<const conic *>(curves[4 * s + 4]), 0.0, next);
            conic_point(static_cast<const conic *>(curves[4 * s + 4]), 1.0, next + 3);
            // Renews u from the section just extracted, from the centre line's end to the angle 0
            // vertex. An arc turns the section, and a straight segment after it would otherwise
            // start its walls away from the seams already made.
            util_subtract_vectors(next, &ends[(size_t)(12 * s + 6)], u);
            failed = util_normalise_vector(u) != 0;
        }
        if (failed) {
            progress_error("Error in generation of pipe surfaces\n");
            return -1;
        }
    }
    free_pipe_work(*end_plane, free_plane);
    *end_plane = make_conic_plane(static_cast<const conic *>(curves[4 * N]));
    return *end_plane ? 0 : -1;
}

int close_pipe_ring(int N, int R, gco_block *table)
{
    // Expects the finished open pipe in the table, with the solid in entry 0 and ids as
    // pipe_layout gives them.
    const pipe_layout L{N, R};
    gco_data *e = table->gco_data;
    // One shell per radius with 2N side faces each. For N = 3 and R = 2, nfaces is {6, 6} and
    // faceid holds 12 ids, those of the first radius first.
    std::vector<int32_t> faceid, nfaces((size_t)R, 2 * N);
    for (int i = 0; i < R; i++)
        for (int j = 0; j < N; j++)
            for (int h = 0; h < 2; h++)
                faceid.push_back(L.side_face(i, j, h));
    brep *ring = create_bsolid(2400, 0, R, nfaces.data(), faceid.data());
    if (!ring)
        return -1;
    for (int i = 0; i < R; i++)
        for (int h = 0; h < 2; h++) {
            face *last = static_cast<face *>(e[L.side_face(i, N - 1, h)].entity);
            // The last segment's face ended on the arcs of station N; it now uses the arc of
            // station 0, which lies at the same place within the closing gap.
            for (int k = 0; k < last->nedges[0]; k++)
                if (last->edgeptr[k] == L.arc(i, N, h))
                    last->edgeptr[k] = L.arc(i, 0, h);
            // The other side of the join: the arc of station 0 names the last segment's face as a
            // neighbour, and the last seam ends at the vertex of station 0. Face, edge and vertex
            // have to be changed together or the topology contradicts itself.
            static_cast<edge *>(e[L.arc(i, 0, h)].entity)->faceid[0] = L.side_face(i, N - 1, h);
            static_cast<edge *>(e[L.seam(i, N - 1, h)].entity)->vertid[1] = L.vertex(i, 0, h);
            vertex *v = static_cast<vertex *>(e[L.vertex(i, 0, h)].entity);
            // At an open end a vertex has three edges; on the ring the seam arriving from the last
            // segment is the fourth. The record is made anew with the longer list, keeping point
            // and solid.
            const int32_t list[4] = {v->edgelist[0], v->edgelist[1], v->edgelist[2], L.seam(i, N - 1, h)};
            vertex *joined = create_vertex(2300, v->org, v->solid, 4, list);
            if (!joined) {
                free_bsolid(&ring);
                return -1;
            }
            // The old vertex goes after its replacement exists, as its point and edge list are
            // read to make it.
            free_vertex(&v);
            e[L.vertex(i, 0, h)].entity = joined;
        }
    brep *old = static_cast<brep *>(e[0].entity);
    free_bsolid(&old);
    // With the ring in entry 0 the caps are no longer listed in the solid, so the copy below
    // leaves them out.
    e[0].entity = ring;
    gco_block copy{};
    if (copy_brep_block(e, 0, &copy) != 0) {
        free_gco_block(&copy);
        return -1;
    }
    // Read before free_brep_table releases the entries it comes from, then written to the new
    // table.
    const int32_t he_id = e[0].he_id;
    free_brep_table(table);
    *table = copy;
    table->gco_data[0].he_id = he_id;
    return 0;
}

int conic_pipe_to_brep(prim_brep_context context, gco_data *entries, gco_block *table)
{
    const ppipe *pipe = pipe_of_context(context);
    if (!pipe)
        return -1;
    double radii[2];
    const int R = pipe_radii(pipe, radii), N = pipe->num_curves;
    // Declared before the first step that can fail, so the returns below need no clean-up of
    // working geometry.
    conic_work w(N, R);
    for (int i = 0; i < R; i++)
        if (make_conic_pipe_surfaces(pipe, radii[i], N, pipe->curve_ids, entries, w.surfaces[i].data(),
                                     w.curves[i].data(), w.types[i].data(), w.points[i].data(), &w.start, &w.end) != 0)
            return -1;
    const pipe_layout L{N, R};
    // With one radius the second pointer is null; the loops over i < R do not reach it.
    srevolution *const *surfaces[2] = {w.surfaces[0].data(), R > 1 ? w.surfaces[1].data() : nullptr};
    void *const *curves[2] = {w.curves[0].data(), R > 1 ? w.curves[1].data() : nullptr};
    const int *types[2] = {w.types[0].data(), R > 1 ? w.types[1].data() : nullptr};
    const double *points[2] = {w.points[0].data(), R > 1 ? w.points[1].data() : nullptr};
    // The chain stops at the first step that fails. The table is allocated first because the later
    // steps write into its entries, and a partly filled table is freed in one place.
    if (alloc_brep_table(context, L.entries(), table) != 0 || set_brep_solid_entry(table, 0, L.faces()) != 0 ||
        make_pipe_cap_faces(N, radii, R, w.start, w.end, 0, table) != 0 ||
        make_conic_pipe_faces(N, R, surfaces, 0, table) != 0 ||
        make_conic_pipe_edges(N, R, curves, types, table) != 0 || make_pipe_vertices(N, R, points, 0, table) != 0) {
        progress_error("Error in conversion of pipe primitive - its B-rep table cannot be made\n");
        free_brep_table(table);
        return -1;
    }
    // Must come before the ring is closed: close_pipe_ring carries this value from entry 0 over to
    // the new table.
    table->gco_data[0].he_id = context.he_id;
    // A closed chain is first built as an open pipe with caps and then joined, so both cases share
    // the steps above.
    if (pipe_chain_closes(N, pipe->curve_ids, entries) && close_pipe_ring(N, R, table) != 0) {
        progress_error("Error in conversion of pipe primitive - its ring cannot be closed\n");
        free_brep_table(table);
        return -1;
    }
    return 0;
}
