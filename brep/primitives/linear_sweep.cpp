// Prism primitives as B-rep solids; see linear_sweep.h.
#include "brep/primitives/linear_sweep.h"

#include "brep/primitives/brep_table.h"
#include "brep/primitives/pipe_centre_split.h"
#include "brep/primitives/plane_pcurves.h"
#include "frame/log/run_log.h"
#include "geometry/entity_ops/curve_eval.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The planarity and direction tests of the limits: pure numbers (sines and
// cosines), not lengths.
const double kPlaneTol = 0.001;

// A limit plane: origin, x and y directions as the primitive gives them.
struct sweep_plane {
    double O[3], X[3], Y[3];
};

// The contour of one contour solid cut into segments, loop after loop.
struct sweep_segments {
    std::vector<pcurve *> seg;
    std::vector<int> next, prev;
    std::vector<int> loop_sizes;
    ~sweep_segments()
    {
        for (pcurve *p : seg)
            free_pcurve(&p);
    }
};

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void cross3(const double a[3], const double b[3], double c[3])
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

sweep_plane plane_of(const double nine[9])
{
    sweep_plane p;
    std::memcpy(p.O, nine, sizeof p.O);
    std::memcpy(p.X, nine + 3, sizeof p.X);
    std::memcpy(p.Y, nine + 6, sizeof p.Y);
    return p;
}

// Moves n points (3 doubles each) along D onto the plane: 0, or -1 after
// a message when the plane has no normal or D lies in it.
int project_points_along(double *pts, int n, const sweep_plane &pl, const double D[3])
{
    double N[3];
    if (util_unit_cross_product(pl.X, pl.Y, N, kPlaneTol) != 0) {
        progress_error("Error in linear sweep - plane is not defined\n");
        return -1;
    }
    const double nd = dot3(N, D);
    if (std::fabs(nd) < kPlaneTol) {
        progress_error("Error in linear sweep - sweep vector is parallel to plane\n");
        return -1;
    }
    for (int k = 0; k < n; k++) {
        double *P = pts + 3 * k;
        const double d[3] = {P[0] - pl.O[0], P[1] - pl.O[1], P[2] - pl.O[2]};
        const double t = dot3(d, N) / nd;
        for (int q = 0; q < 3; q++)
            P[q] -= D[q] * t;
    }
    return 0;
}

// The segment's poles in model space (origin added), 3 doubles each.
std::vector<double> segment_points(const pcurve *s)
{
    std::vector<double> pts(3 * static_cast<size_t>(s->npoints));
    for (int k = 0; k < s->npoints; k++)
        for (int q = 0; q < 3; q++)
            pts[3 * k + q] = s->points[GCO_POLE_SIZE * k + q] + s->origin[q];
    return pts;
}

// The segment moved along D onto the plane as a new pcurve of the same
// knots, weights and flags (origin 0, planar 0); null after a message.
pcurve *sweep_pcurve_to_plane(const pcurve *s, const sweep_plane &pl, const double D[3])
{
    std::vector<double> pts = segment_points(s);
    if (project_points_along(pts.data(), s->npoints, pl, D) != 0)
        return nullptr;
    std::vector<double> poles(GCO_POLE_SIZE * static_cast<size_t>(s->npoints));
    for (int k = 0; k < s->npoints; k++) {
        for (int q = 0; q < 3; q++)
            poles[GCO_POLE_SIZE * k + q] = pts[3 * k + q];
        poles[GCO_POLE_SIZE * k + 3] = s->points[GCO_POLE_SIZE * k + 3];
    }
    const double origin[3] = {0, 0, 0}, range[2] = {s->trim_start, s->trim_end};
    return create_pcurve(702, s->degree, s->npoints, poles.data(), s->knots, origin, s->trim, range, s->uniform,
                         s->rational, s->closed, s->iges_type, 0);
}

// The segment of a straight string: degree 1, two poles about the first
// point.
pcurve *string_segment(const string *s)
{
    if (!s || s->nsections < 1 || !s->sections || s->sections[0].npoints < 2)
        return nullptr;
    const double *p = s->sections[0].points;
    const double poles[8] = {0, 0, 0, 1, p[3] - p[0], p[4] - p[1], p[5] - p[2], 1};
    const double knots[2] = {0, 1}, range[2] = {0, 1};
    return create_pcurve(702, 1, 2, poles, knots, p, 0, range, 0, 0, 0, 0, 0);
}

// Cuts the loops of one contour solid into segments; 0, or -1 after a
// message (an unsupported curve is refused before anything is cut).
int split_sweep_contour(const cont_sol *sol, gco_data *entries, sweep_segments *out)
{
    for (int d = 0; d < sol->num_doms; d++) {
        const cont_dom *dom = sol->doms[d];
        for (int c = 0; dom && c < dom->num_curves; c++) {
            const gco_data &e = entries[dom->curve_ids[c]];
            const int type = e.header ? e.header->entity_type : 0;
            if ((type != STRING && type != PCURVE) || !e.entity) {
                progress_error("Error - unsupported curve for split contour");
                progress_error(" - type %d\n", type);
                return -1;
            }
        }
    }
    for (int d = 0; d < sol->num_doms; d++) {
        const cont_dom *dom = sol->doms[d];
        const int first = static_cast<int>(out->seg.size());
        for (int c = 0; dom && c < dom->num_curves; c++) {
            const int id = dom->curve_ids[c];
            if (entries[id].header->entity_type == STRING) {
                pcurve *s = string_segment(static_cast<const string *>(entries[id].entity));
                if (!s) {
                    progress_error("Error - contour string %d has no two points\n", id);
                    return -1;
                }
                out->seg.push_back(s);
                continue;
            }
            int count = 0;
            pcurve **parts = nullptr;
            const int32_t one[1] = {id};
            // The refit of a rational span is held to 1e-7 model units, so
            // that the swept solid keeps the contour's area.
            if (split_pipe_centre_line(1, one, entries, 1e-7, &count, &parts) != 0)
                return -1;
            for (int k = 0; k < count; k++)
                out->seg.push_back(parts[k]);
            delete[] parts;
        }
        const int n = static_cast<int>(out->seg.size()) - first;
        out->loop_sizes.push_back(n);
        for (int k = 0; k < n; k++) {
            out->next.push_back(first + (k + 1) % n);
            out->prev.push_back(first + (k + n - 1) % n);
        }
    }
    return 0;
}

// Entry offsets of a block of n segments.
struct sweep_block {
    int B, n;
    int side_surface(int l) const { return B + 5 + 2 * l; }
    int side_face(int l) const { return B + 6 + 2 * l; }
    int start_edge(int l) const { return B + 2 * n + 5 + l; }
    int end_edge(int l) const { return B + 3 * n + 5 + l; }
    int side_edge(int l) const { return B + 4 * n + 5 + l; }
    int start_vertex(int l) const { return B + 8 * n + 5 + l; }
    int end_vertex(int l) const { return B + 9 * n + 5 + l; }
    int curve_of(int edge) const { return edge + 3 * n; }
};

// One cap: its plane at `plane_id`, its face after it, using the given
// edges in segment order, every use forwards. The plane takes the
// orthonormal frame of the limit's axes, and the uv curves are taken in
// that same frame, so that they evaluate onto their edges whatever the
// lengths and angle of the limit's axes. The face looks away from the
// solid: `outward` (-1 start, +1 end) against the contour normal C.
int make_sweep_cap(gco_block *t, const sweep_block &b, const sweep_segments &s, const sweep_plane &pl,
                   const double D[3], const double C[3], int plane_id, int outward, bool start)
{
    double U[3], V[3], N[3], n[3];
    if (make_plane_frame(pl.X, pl.Y, U, V, N) != 0) {
        progress_error("Error in linear sweep - plane is not defined\n");
        return -1;
    }
    cross3(pl.X, pl.Y, n);
    plane *p = create_plane(2500, n[0], n[1], n[2], -dot3(n, pl.O), pl.O, U, V);
    if (set_brep_entry(t, plane_id, PLANE, p) != 0) {
        free_plane(&p);
        return -1;
    }
    const int dirn = dot3(N, C) < 0 ? -outward : outward;
    face *f = create_face(2100, b.B, plane_id, static_cast<int>(s.loop_sizes.size()), b.n, dirn);
    if (set_brep_entry(t, plane_id + 1, FACE, f) != 0) {
        free_face(&f);
        return -1;
    }
    for (size_t k = 0; k < s.loop_sizes.size(); k++)
        f->nedges[k] = s.loop_sizes[k];
    for (int l = 0; l < b.n; l++) {
        f->edgeptr[l] = start ? b.start_edge(l) : b.end_edge(l);
        f->direction[l] = 1;
        const pcurve *seg = s.seg[l];
        std::vector<double> pts = segment_points(seg);
        if (project_points_along(pts.data(), seg->npoints, pl, D) != 0)
            return -1;
        std::vector<double> poles(GCO_POLE_SIZE * static_cast<size_t>(seg->npoints));
        for (int k = 0; k < seg->npoints; k++) {
            const double d[3] = {pts[3 * k] - pl.O[0], pts[3 * k + 1] - pl.O[1], pts[3 * k + 2] - pl.O[2]};
            poles[GCO_POLE_SIZE * k] = dot3(d, U);
            poles[GCO_POLE_SIZE * k + 1] = dot3(d, V);
            poles[GCO_POLE_SIZE * k + 2] = 0;
            poles[GCO_POLE_SIZE * k + 3] = seg->points[GCO_POLE_SIZE * k + 3];
        }
        const double origin[3] = {0, 0, 0}, range[2] = {seg->trim_start, seg->trim_end};
        f->edgecurve[l] = create_pcurve(702, seg->degree, seg->npoints, poles.data(), seg->knots, origin, seg->trim,
                                        range, seg->uniform, seg->rational, seg->closed, seg->iges_type, 0);
        if (!f->edgecurve[l])
            return -1;
    }
    return 0;
}

// The side surface of segment l: a tabulated cylinder between the two
// lengths, or a two-row psurface between the two planes.
void *make_side_surface(const pcurve *seg, bool by_lengths, double len1, double len2, const sweep_plane &p1,
                        const sweep_plane &p2, const double D[3], int *type)
{
    if (by_lengths) {
        *type = TCYLINDER;
        string *dir =
            create_string(302, len1 * D[0], len1 * D[1], len1 * D[2], len2 * D[0], len2 * D[1], len2 * D[2], 304);
        pcurve *gen = copy_pcurve(const_cast<pcurve **>(&seg));
        tcylinder *tc = dir && gen ? create_tcylinder(1100, len1, len2, STRING, &dir, PCURVE, &gen) : nullptr;
        free_string(&dir);
        free_pcurve(&gen);
        return tc;
    }
    *type = PSURFACE;
    const int m = seg->npoints;
    std::vector<double> row0 = segment_points(seg), row1 = row0;
    if (project_points_along(row0.data(), m, p1, D) != 0 || project_points_along(row1.data(), m, p2, D) != 0)
        return nullptr;
    std::vector<double> poles(GCO_POLE_SIZE * 2 * static_cast<size_t>(m));
    for (int k = 0; k < m; k++)
        for (int r = 0; r < 2; r++) {
            double *q = &poles[GCO_POLE_SIZE * (r * m + k)];
            const std::vector<double> &row = r ? row1 : row0;
            q[0] = row[3 * k];
            q[1] = row[3 * k + 1];
            q[2] = row[3 * k + 2];
            q[3] = seg->points[GCO_POLE_SIZE * k + 3];
        }
    const double vknots[2] = {0, 1}, origin[3] = {0, 0, 0};
    return create_psurface(802, seg->degree, 1, m, 2, poles.data(), 0.0, seg->knots, vknots, origin, 0, 0,
                           seg->rational, 0, 0, 0, 0);
}

int make_side_face(gco_block *t, const sweep_block &b, const sweep_segments &s, int l, bool by_lengths, double len1,
                   double len2, const sweep_plane &p1, const sweep_plane &p2, const double D[3])
{
    const pcurve *seg = s.seg[l];
    int type = 0;
    void *surface = make_side_surface(seg, by_lengths, len1, len2, p1, p2, D, &type);
    if (!surface || set_brep_entry(t, b.side_surface(l), type, surface) != 0) {
        progress_error("Error in linear sweep - side surface %d not made\n", l);
        return -1;
    }
    face *f = create_face(2100, b.B, b.side_surface(l), 1, 4, 1);
    if (set_brep_entry(t, b.side_face(l), FACE, f) != 0) {
        free_face(&f);
        return -1;
    }
    f->nedges[0] = 4;
    const int edges[4] = {b.start_edge(l), b.side_edge(s.next[l]), b.end_edge(l), b.side_edge(l)};
    const int senses[4] = {1, 1, -1, -1};
    double u0 = 0, u1 = 1;
    if (!by_lengths) {
        u0 = seg->knots[0];
        u1 = seg->knots[seg->npoints + seg->degree - 2];
    }
    const double v0 = by_lengths ? len1 : 0, v1 = by_lengths ? len2 : 1;
    const double uv[4][4] = {{u0, v0, u1, v0}, {u1, v0, u1, v1}, {u1, v1, u0, v1}, {u0, v1, u0, v0}};
    for (int k = 0; k < 4; k++) {
        f->edgeptr[k] = edges[k];
        f->direction[k] = senses[k];
        f->edgecurve[k] = make_uv_line_pcurve(uv[k][0], uv[k][1], uv[k][2], uv[k][3], 0);
        if (!f->edgecurve[k])
            return -1;
    }
    return 0;
}

// Stores the record at id, or frees it: 0, or -1 (nothing stored).
template <class T>
int put_entry(gco_block *t, int id, int type, T *record, void (*release)(T **))
{
    if (set_brep_entry(t, id, type, record) == 0)
        return 0;
    if (record)
        release(&record);
    return -1;
}

int make_sweep_edges(gco_block *t, const sweep_block &b, const sweep_segments &s, const sweep_plane &p1,
                     const sweep_plane &p2, const double D[3], const std::vector<double> &S,
                     const std::vector<double> &T)
{
    for (int l = 0; l < b.n; l++) {
        const int nl = s.next[l], pl = s.prev[l];
        const int32_t f1[2] = {b.B + 2, b.side_face(l)}, f2[2] = {b.B + 4, b.side_face(l)},
                      f3[2] = {b.side_face(l), b.side_face(pl)};
        const int32_t v1[2] = {b.start_vertex(l), b.start_vertex(nl)}, v2[2] = {b.end_vertex(l), b.end_vertex(nl)},
                      v3[2] = {b.start_vertex(l), b.end_vertex(l)};
        const int se = b.start_edge(l), ee = b.end_edge(l), sd = b.side_edge(l);
        // The side edge runs from the segment's start on the start limit to
        // its start on the end limit, as its vertices do.
        if (put_entry(t, b.curve_of(se), PCURVE, sweep_pcurve_to_plane(s.seg[l], p1, D), free_pcurve) != 0 ||
            put_entry(t, b.curve_of(ee), PCURVE, sweep_pcurve_to_plane(s.seg[l], p2, D), free_pcurve) != 0 ||
            put_entry(
                t, b.curve_of(sd), STRING,
                create_string(302, S[3 * l], S[3 * l + 1], S[3 * l + 2], T[3 * l], T[3 * l + 1], T[3 * l + 2], 304),
                free_string) != 0 ||
            put_entry(t, se, EDGE, create_edge(2200, b.curve_of(se), 2, f1, v1), free_edge) != 0 ||
            put_entry(t, ee, EDGE, create_edge(2200, b.curve_of(ee), 2, f2, v2), free_edge) != 0 ||
            put_entry(t, sd, EDGE, create_edge(2200, b.curve_of(sd), 2, f3, v3), free_edge) != 0) {
            progress_error("Error in linear sweep - edges of segment %d not made\n", l);
            return -1;
        }
    }
    return 0;
}

int make_sweep_vertices(gco_block *t, const sweep_block &b, const sweep_segments &s, const std::vector<double> &S,
                        const std::vector<double> &T)
{
    for (int end = 0; end < 2; end++)
        for (int l = 0; l < b.n; l++) {
            const int pl = s.prev[l];
            const int32_t list[3] = {end ? b.end_edge(pl) : b.start_edge(pl), end ? b.end_edge(l) : b.start_edge(l),
                                     b.side_edge(l)};
            vertex *v = create_vertex(2300, end ? &T[3 * l] : &S[3 * l], b.B, 3, list);
            if (set_brep_entry(t, end ? b.end_vertex(l) : b.start_vertex(l), VERTEX, v) != 0) {
                free_vertex(&v);
                return -1;
            }
        }
    return 0;
}

// One block for the contour solid; 0 or -1 after a message.
int convert_contour_solid(const prim_brep_context &context, plswp *sw, const cont_sol *sol, gco_data *entries,
                          gco_block *t)
{
    sweep_segments s;
    if (split_sweep_contour(sol, entries, &s) != 0)
        return -1;
    const int n = static_cast<int>(s.seg.size());
    if (n == 0) {
        progress_error("Error in linear sweep - contour solid without curves\n");
        return -1;
    }
    const sweep_block b = {t->num_ents, n};
    if (alloc_brep_table(context, 10 * n + 5, t) != 0) {
        progress_error("Error in linear sweep - no memory for %d entries\n", 10 * n + 5);
        return -1;
    }
    const double *D = sw->direction;
    const cont_def *c = sw->contour;
    // The limits: with sweep mode 1 the contour plane moved by each length
    // along the direction, so that caps, edges and vertices agree;
    // otherwise the primitive's two planes.
    const bool by_lengths = sw->sweep_mode == 1;
    sweep_plane p1 = plane_of(sw->start_plane), p2 = plane_of(sw->end_plane);
    if (by_lengths) {
        p1 = p2 = plane_of(c->plane);
        for (int q = 0; q < 3; q++) {
            p1.O[q] += sw->start_limit * D[q];
            p2.O[q] += sw->end_limit * D[q];
        }
    }
    std::vector<double> S(3 * static_cast<size_t>(n)), T(3 * static_cast<size_t>(n));
    for (int l = 0; l < n; l++) {
        const double zero = 0.0;
        if (eval_pcurve(s.seg[l], 1, &zero, 1, &S[3 * l]) != 0) {
            progress_error("Error in linear sweep - segment %d cannot be evaluated\n", l);
            return -1;
        }
        std::memcpy(&T[3 * l], &S[3 * l], 3 * sizeof(double));
    }
    if (by_lengths) {
        for (int l = 0; l < n; l++)
            for (int q = 0; q < 3; q++) {
                S[3 * l + q] += sw->start_limit * D[q];
                T[3 * l + q] += sw->end_limit * D[q];
            }
    } else if (project_points_along(S.data(), n, p1, D) != 0 || project_points_along(T.data(), n, p2, D) != 0) {
        return -1;
    }
    // The start limit goes on the near side of the contour normal C; a
    // sweep that runs against it has its limits exchanged in the primitive
    // and is built between planes from here on.
    double C[3];
    cross3(c->plane + 3, c->plane + 6, C);
    const double rise[3] = {T[0] - S[0], T[1] - S[1], T[2] - S[2]};
    bool planes_mode = !by_lengths;
    if (dot3(rise, C) < 0) {
        std::swap(p1, p2);
        std::swap(S, T);
        std::memcpy(sw->start_plane, p1.O, 3 * sizeof(double));
        std::memcpy(sw->start_plane + 3, p1.X, 3 * sizeof(double));
        std::memcpy(sw->start_plane + 6, p1.Y, 3 * sizeof(double));
        std::memcpy(sw->end_plane, p2.O, 3 * sizeof(double));
        std::memcpy(sw->end_plane + 3, p2.X, 3 * sizeof(double));
        std::memcpy(sw->end_plane + 6, p2.Y, 3 * sizeof(double));
        sw->sweep_mode = 0;
        planes_mode = true;
    }
    if (set_brep_solid_entry(t, b.B, n + 2) != 0 || make_sweep_cap(t, b, s, p1, D, C, b.B + 1, -1, true) != 0 ||
        make_sweep_cap(t, b, s, p2, D, C, b.B + 3, 1, false) != 0) {
        progress_error("Error in linear sweep - caps not made\n");
        return -1;
    }
    for (int l = 0; l < n; l++)
        if (make_side_face(t, b, s, l, !planes_mode, sw->start_limit, sw->end_limit, p1, p2, D) != 0)
            return -1;
    if (make_sweep_edges(t, b, s, p1, p2, D, S, T) != 0 || make_sweep_vertices(t, b, s, S, T) != 0)
        return -1;
    return 0;
}

}  // namespace

int linear_sweep_to_brep(gco_data *entries, int psol_id, gco_block *out)
{
    const prim_brep_context context = entries[psol_id];
    psol *ps = context.header && context.entity ? static_cast<psol *>(context.entity) : nullptr;
    if (!ps || ps->psol_type != 8 || !ps->prim) {
        progress_error("Error - entry %d is not a linear sweep primitive\n", psol_id);
        return -1;
    }
    plswp *sw = static_cast<plswp *>(ps->prim);
    if (!sw->contour || sw->contour->num_sols <= 0)
        return 0;
    for (int i = 0; i < sw->contour->num_sols; i++) {
        if (convert_contour_solid(context, sw, sw->contour->sols[i], entries, out) != 0) {
            free_brep_table(out);
            return -1;
        }
    }
    return 0;
}
