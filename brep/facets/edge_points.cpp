// The points of a solid's edges: segment points of each edge's curve, the
// end vertices linked and moved onto their planes, and each face's u,v
// points of them.
#include "brep/facets/edge_points.h"

#include "brep/facets/edge_segments.h"
#include "brep/facets/facet_entries.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/surface_grids.h"
#include "brep/facets/vertex_planes.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/segment_distribution.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The parameter range a uv edge curve is evaluated over: its trim extents,
// else its first and last knot (the evaluators' own range for the uniform
// and Bezier forms, which carry no knots).
void uv_curve_range(const pcurve *pc, double *lo, double *hi)
{
    // The last knot used is at npoints + degree - 2, so 4 points of degree 3 end at knots[5]. Form
    // 's' without knots runs over its spans: 7 points of degree 3 give 0 to 4.
    if (pc->trim) {
        *lo = pc->trim_start;
        *hi = pc->trim_end;
    } else if (pc->knots && pc->npoints + pc->degree - 1 > 0) {
        *lo = pc->knots[0];
        *hi = pc->knots[pc->npoints + pc->degree - 2];
    } else if (pc->form == 's') {
        *lo = 0.0;
        *hi = pc->npoints - pc->degree;
    } else {
        *lo = 0.0;
        *hi = 1.0;
    }
}

double dist2(const double *a, const double *b)
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

// Whether vertex A should be the edge's first end when its distances to the
// edge's start cannot tell: the neighbours of the edge in face 1's loop
// decide (A first when the edge before it ends there).
bool ambiguous_vertex_is_first(gco_data *entries, const ogl_vertex &A, const ogl_edge *edges, int index)
{
    const ogl_edge &e = edges[index];
    const face *f = facet_entry_record<face>(entries, e.face_id[0], FACE);
    if (!f)
        return false;
    // face_pos counts through the entries of all the face's loops, so the loop holding it is found
    // first and the neighbours wrap round inside it. With loops of 4 and 3 edges, position 5 gives
    // first 4, count 3 and at 1, hence prev 4 and next 6.
    int first = 0, count = 0;
    for (int d = 0; d < f->ndom; first += f->nedges[d], d++)
        if (e.face_pos[0] >= first && e.face_pos[0] < first + f->nedges[d]) {
            count = f->nedges[d];
            break;
        }
    if (count < 1)
        return false;
    const int at = e.face_pos[0] - first;
    const int prev = first + (at + count - 1) % count, next = first + (at + 1) % count;
    // Of the edges meeting at A, one that sits beside this edge in the same loop settles the
    // order. In a loop of two edges prev and next are the same entry and prev is tested first, so
    // A becomes the start. Without such a neighbour the answer is false and B goes first.
    for (int k = 0; k < A.nedges; k++) {
        const int o = A.edges[k];
        if (o < 0 || o == index)
            continue;
        int pos;
        if (edges[o].face_id[0] == e.face_id[0])
            pos = edges[o].face_pos[0];
        else if (edges[o].face_id[1] == e.face_id[0])
            pos = edges[o].face_pos[1];
        else
            continue;
        if (pos == prev)
            return true;
        if (pos == next)
            return false;
    }
    return false;
}

// The soldiags list of an edge's point indexes, wrapped near column 75.
void list_edge_vertices(const gco_data *entries, const ogl_edge &e)
{
    progress_info("curve %s %d verts ", source_id_label, entries[e.curvid].he_id);
    int column = 23;
    for (int j = 0; j < e.npts; j++) {
        progress_info("%d ", e.ipts[j]);
        column += e.ipts[j] > 999 ? 5 : 4;
        if (column > 74) {
            progress_info(" \n");
            column = 0;
        }
    }
    if (column != 0 || e.npts == 0)
        progress_info(" \n");
}

}  // namespace

pcurve *face_uv_curve(gco_data *entries, int face_id, int pos, int *direction)
{
    face *f = facet_entry_record<face>(entries, face_id, FACE);
    if (!f || pos < 0 || pos >= face_entry_count(f) || !f->edgecurve)
        return nullptr;
    if (direction)
        *direction = f->direction ? f->direction[pos] : 1;
    return f->edgecurve[pos];
}

// For a pcurve the three steps work on the same counts and samples: the distribution fills them,
// the refinement may raise counts for the sake of the faces, and the evaluation spreads nsegs
// segments by them. The refinement thus shifts where the points lie, not how many there are.
int calc_pcurve_edge_points(gco_data *entries, const ogl_edge *edge, double tol, int nsegs, double *pts, double *params)
{
    const int type = facet_entry_type(entries, edge->curvid);
    void *curve = entries[edge->curvid].entity;
    if (type != PCURVE)
        return eval_curve_segment_points(curve, type, nsegs, pts, params) == 0 ? 0 : -1;
    pcurve *pc = static_cast<pcurve *>(curve);
    if (!pc || nsegs < 1)
        return -1;
    const size_t room = size_t(4 * std::max(1, pc->npoints + pc->degree));
    std::vector<double> counts(room, 0.0), samples(room, 0.0);
    std::vector<int32_t> flags(room, 0);
    int m = 0;
    if (calc_bspline_segment_distribution(pc, counts.data(), samples.data(), flags.data(), &m) != 0 || m < 1)
        return -1;
    // The refinement only raises counts where a chord leaves a face; an edge
    // it cannot refine keeps the plain distribution.
    refine_pcurve_segments_on_faces(entries, edge, tol, m, samples.data(), counts.data());
    return eval_pcurve_distribution_points(pc, m, counts.data(), samples.data(), flags.data(), nsegs, pts, params);
}

int calc_edge_points(gco_data *entries, int nsegs, double *pts, double *params, ogl_edge *edge, ogl_point_store *store)
{
    const int n = nsegs;
    const int type = facet_entry_type(entries, edge->curvid);
    int status = -1;
    if (n >= 1 && type == PCURVE)
        status = calc_pcurve_edge_points(entries, edge, translator_options.surf_facet_tol, n, pts, params);
    else if (n >= 1 && type >= 0)
        status = eval_curve_segment_points(entries[edge->curvid].entity, type, n, pts, params);
    if (status != 0) {
        progress_error("Error in calculating points on curve %s %d\n", source_id_label,
                       edge->curvid >= 0 ? entries[edge->curvid].he_id : -1);
        return -1;
    }
    const bool diags = translator_options.soldiags == 1;
    if (diags)
        progress_info("curve %d - ", edge->curvid);
    int on_line = 0;
    // Interior points alone enter the store here. The ends belong to vertices shared with other
    // edges, so they are kept as coordinates in tpt[4] to tpt[9] for link_edge_end_vertices to
    // match, and ipts[0] and ipts[n] are not written.
    for (int j = 1; j < n; j++) {
        const int index = add_ogl_store_point(store, pts + 3 * j);
        if (index < 0) {
            progress_error("Error in calculating points on curve %s %d\n", source_id_label,
                           entries[edge->curvid].he_id);
            return -1;
        }
        edge->t[j] = params[j];
        edge->ipts[j] = index;
        if (diags) {
            progress_info(" %d ", index);
            if (++on_line == 11) {
                progress_info("\n");
                on_line = 0;
            }
        }
    }
    if (diags && (on_line != 0 || n <= 1))
        progress_info("\n");
    edge->t[0] = params[0];
    edge->t[n] = params[n];
    for (int c = 0; c < 3; c++) {
        edge->tpt[4 + c] = pts[c];
        edge->tpt[7 + c] = pts[3 * n + c];
    }
    edge->npts = n + 1;
    return 0;
}

int link_edge_end_vertices(gco_data *entries, const ogl_vertex *vertices, int nverts, ogl_edge *edges, int index)
{
    ogl_edge &e = edges[index];
    const int a = e.vert[0], b = e.vert[1];
    if (a >= 0 && a < nverts && b >= 0 && b < nverts) {
        const ogl_vertex &A = vertices[a], &B = vertices[b];
        const double *P = e.tpt + 4;
        const double d0 = dist2(P, A.org), d1 = dist2(P, B.org);
        bool a_first;
        // The distances are squared: either both vertices lie within 1e-4 of the start, or the
        // nearer is more than about 0.89 times as far as the other. The first test also catches
        // two exact zeros, for which the second, 0 > 0, fails. Squared distances of 0.9 and 1.0 go
        // to the neighbours; 0.1 and 1.0 are told apart directly.
        if ((d0 < 1e-8 && d1 < 1e-8) || std::min(d0, d1) > 0.8 * std::max(d0, d1))
            a_first = ambiguous_vertex_is_first(entries, A, edges, index);
        else
            a_first = d0 < d1;
        // Vertex ids must already be point store indexes, which make_solid_edge_points sees to
        // before it reaches the edges.
        e.ipts[0] = a_first ? A.id : B.id;
        e.ipts[e.npts - 1] = a_first ? B.id : A.id;
        if (translator_options.soldiags == 1)
            progress_info("curve %d - vertices %d %d\n", e.curvid, A.id, B.id);
    }
    for (int k = 0; k < 2; k++) {
        if (e.face_id[k] < 0)
            continue;
        int direction = 1;
        const pcurve *pc = face_uv_curve(entries, e.face_id[k], e.face_pos[k], &direction);
        if (!pc)
            continue;
        double lo, hi;
        uv_curve_range(pc, &lo, &hi);
        // The pair is stored in the edge's own sense, the value at t = 0 first: a range of 2 to 5
        // with direction 0 becomes 5, 2. Code that maps t linearly between the two then needs no
        // direction, and the order of the two values tells which way the face runs the edge.
        e.tpt[2 * k] = direction < 1 ? hi : lo;
        e.tpt[2 * k + 1] = direction < 1 ? lo : hi;
    }
    return 0;
}

int adjust_edge_uv_params(const ogl_point_store *store, const ogl_edge *edge, const double *S, double *s)
{
    const int n = edge->npts;
    if (n <= 2)
        return 0;
    const double tol = translator_options.surf_facet_tol;
    int moved = 0;
    // b is the previous point's parameter as it was when S was evaluated, not its moved value,
    // because the fractions found along the chords of S refer to those old parameters.
    double b = s[0];
    for (int j = 1; j <= n - 2; j++) {
        const double c = s[j];
        const double *P = store->points + 3 * size_t(edge->ipts[j]);
        double foot[3], m, d;
        util_project_point_to_line(S + 3 * (j - 1), S + 3 * j, P, 3, foot, &m, &d);
        const bool far = dist2(P, S + 3 * j) > 4.0 * tol * tol;
        // P projects before or at S[j] on the chord from S[j - 1], so the parameter is drawn back,
        // unless the gap is at most twice the tolerance and m at least 0.8. The fraction is damped
        // and held to 0.1 or more, which keeps the point off the old previous one. With b 0.2,
        // s[j] 0.4 and m 0.5, f is 0.55 and s[j] becomes 0.31.
        if (m < 1.001) {
            if (far || m < 0.8) {
                const double f = m < 0.0 ? 0.1 : (m <= 0.9 ? 0.9 * m + 0.1 : m);
                s[j] = b + f * (s[j] - b);
            }
        } else {
            // P lies past S[j], so the next chord gives the fraction to go forward, capped near
            // 0.9: o = 0.5 gives 0.46. s[j + 1] is still unmoved here because the loop runs
            // upwards.
            double o;
            util_project_point_to_line(S + 3 * j, S + 3 * (j + 1), P, 3, foot, &o, &d);
            if (o > 0.0 && (far || o > 0.2)) {
                const double g = o < 0.1 ? o : (o < 0.99 ? 0.9 * o + 0.01 : 0.9);
                s[j] = s[j] + g * (s[j + 1] - s[j]);
            }
        }
        if (s[j] != c)
            moved = 1;
        b = c;
    }
    return moved;
}

int fix_edge_points_to_plane(gco_data *entries, const ogl_edge *edge, int surfid, ogl_point_store *store,
                             int report_as_error)
{
    if (facet_entry_type(entries, surfid) != PLANE)
        return 0;
    const int n = edge->npts;
    const int32_t *ipts = edge->ipts;
    const plane *pl = static_cast<const plane *>(entries[surfid].entity);
    double N[3];
    if (util_unit_cross_product(pl->uvec, pl->vvec, N, 0.001) != 0) {
        progress_error("  Invalid plane vectors - plane %s %d\n", source_id_label, entries[surfid].he_id);
        return -1;
    }
    // The end points are left out because they are the vertices' points, shared with other edges;
    // fix_vertices_to_planes deals with them earlier. The interior ones are changed in the store
    // itself, so both faces of the edge see the move.
    for (int j = 1; j <= n - 2; j++) {
        double *P = store->points + 3 * size_t(ipts[j]);
        const double d = (P[0] - pl->org[0]) * N[0] + (P[1] - pl->org[1]) * N[1] + (P[2] - pl->org[2]) * N[2];
        if (std::fabs(d) > 4.5e-6) {
            for (int c = 0; c < 3; c++)
                P[c] -= d * N[c];
            if (translator_options.soldiags > 0 && report_as_error)
                progress_error("Curve %d points fixed to plane - err %f\n", edge->curvid, d);
            else if (translator_options.soldiags > 0)
                progress_info("Curve %d points fixed to plane - err %f\n", edge->curvid, d);
        }
    }
    return 0;
}

int calc_edge_uv_points(gco_data *entries, ogl_edge *edge, double *tbuf, double *ptbuf, ogl_point_store *store)
{
    const int n = edge->npts;
    if (n < 1)
        return 0;
    std::vector<double> curve_pts(3 * size_t(n)), uv(2 * size_t(n));
    // The faces are done in turn on the same stored points, so a plane as the first face has
    // already moved the interior points when the second face fits its parameters to them.
    for (int k = 0; k < 2; k++) {
        if (edge->face_id[k] < 0)
            continue;
        const face *f = facet_entry_record<face>(entries, edge->face_id[k], FACE);
        pcurve *pc = face_uv_curve(entries, edge->face_id[k], edge->face_pos[k], nullptr);
        if (!f || !pc) {
            progress_error("Error in calculating edge uv points on edge curve block %d\n", edge->face_pos[k]);
            return -1;
        }
        const double ts = edge->tpt[2 * k], te = edge->tpt[2 * k + 1];
        const double span = edge->t[n - 1] - edge->t[0];
        // The edge's t is mapped linearly onto this face's uv-curve range: t = 0.25 between ts 5
        // and te 2 gives 4.25. An edge without parameter span puts every point at ts.
        for (int j = 0; j < n; j++)
            tbuf[j] = (span != 0.0 ? (edge->t[j] - edge->t[0]) / span : 0.0) * (te - ts) + ts;
        int moved = 1;
        // A pass evaluates the uv curve, then the surface at that u,v, and lets
        // adjust_edge_uv_params shift tbuf. When nothing moves, uv and tbuf agree and the loop
        // ends. After a third pass that still moved, uv and ptbuf belong to the parameters before
        // that last shift, so the gap measured below is that of the u,v being stored.
        for (int pass = 0; pass < 3 && moved; pass++) {
            if (eval_pcurve(pc, n, tbuf, 0, curve_pts.data()) != 0) {
                progress_error("Error in calculating edge uv points on edge curve block %d\n", edge->face_pos[k]);
                return -1;
            }
            for (int j = 0; j < n; j++) {
                uv[2 * j] = curve_pts[3 * j];
                uv[2 * j + 1] = curve_pts[3 * j + 1];
            }
            if (eval_gco_surface(entries, f->surfid, n, uv.data(), ptbuf) != 0) {
                progress_error("Error in calculating surface points on surface %s %d\n", source_id_label,
                               f->surfid >= 0 ? entries[f->surfid].he_id : -1);
                return -1;
            }
            moved = adjust_edge_uv_params(store, edge, ptbuf, tbuf);
        }
        if (moved) {
            // Three passes did not settle the parameters: say so when an
            // interior point is still off its surface point, rather than
            // passing the u,v on as if they had converged.
            const double tol = translator_options.surf_facet_tol;
            double worst = 0.0;
            for (int j = 1; j < n - 1; j++)
                worst = std::max(worst, dist2(store->points + 3 * size_t(edge->ipts[j]), ptbuf + 3 * j));
            if (worst > 4.0 * tol * tol)
                progress_warning(
                    "Warning - edge uv points of curve %s %d not settled after 3 passes - "
                    "gap %f\n",
                    source_id_label, entries[edge->curvid].he_id, std::sqrt(worst));
        }
        if (n > 2 && fix_edge_points_to_plane(entries, edge, f->surfid, store, 0) != 0)
            return -1;
        // Each face fills its own block of n pairs, so the edge's uv must hold 4n doubles; the
        // block of a side without a face is not written.
        std::copy(uv.begin(), uv.end(), edge->uv + 2 * size_t(n) * k);
    }
    return 0;
}

int make_solid_edge_points(gco_data *entries, int max_segs, int nedges, ogl_edge *edges, int nverts,
                           ogl_vertex *vertices, ogl_point_store *store)
{
    // The order matters: planes first, so that the corrected origins enter the store; then all
    // vertices, because from there on their ids serve as point indexes; then the edges, which look
    // those ids up.
    if (fix_vertices_to_planes(entries, edges, nverts, vertices) != 0)
        return -1;
    for (int v = 0; v < nverts; v++) {
        const int index = add_ogl_store_point(store, vertices[v].org);
        if (index < 0)
            return -1;
        if (translator_options.soldiags == 1)
            progress_info("vertex %s %d -> solid vertex %d\n", source_id_label, vertices[v].id, index);
        vertices[v].id = index;
    }
    const size_t room = size_t(std::max(1, max_segs) + 1);
    std::vector<double> pts(3 * room), params(room);
    for (int i = 0; i < nedges; i++) {
        ogl_edge &e = edges[i];
        // The plan counts points, not segments: 9 planned points ask for 8 segments, and a
        // max_segs of 6 cuts that to 6 segments and 7 points. A count below 2 leaves no segment
        // and fails the whole solid.
        const int a = e.npts_plan > 0 ? e.npts_plan : e.npts;
        const int nsegs = std::min(max_segs, a - 1);
        if (calc_edge_points(entries, nsegs, pts.data(), params.data(), &e, store) != 0) {
            progress_error("Error in calculating points on edge curve %s %d\n", source_id_label,
                           e.curvid >= 0 ? entries[e.curvid].he_id : -1);
            return -1;
        }
        link_edge_end_vertices(entries, vertices, nverts, edges, i);
        // params and pts can serve as scratch here, calc_edge_points having copied what the edge
        // keeps. The linking comes before because the uv fit starts from the parameter pairs in
        // tpt.
        if (calc_edge_uv_points(entries, &e, params.data(), pts.data(), store) != 0)
            return -1;
        if (translator_options.soldiags == 1)
            list_edge_vertices(entries, e);
    }
    return 0;
}
