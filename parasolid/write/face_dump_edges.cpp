/*
 * Writes the diagnostic text for one edge of a face: its u,v curve first, then its 3D curve and
 * how well the two agree. The 2D part stores surface points, samples and any overshoot of the
 * parameter box in a local record, and the 3D part compares its own ends, knot points and samples
 * with them. The shared dump state carries the tolerance, mode, sample parameters and the previous
 * edge's end points, so edges must be dumped in loop order for the gap lines to mean anything.
 * Lines starting with an asterisk mark findings.
 */
#include "parasolid/write/face_dump_edges.h"

#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/pcurve_inversion.h"
#include "parasolid/write/continuity_checks.h"
#include "parasolid/write/diagnostic_support.h"
#include "parasolid/write/edge_deviation.h"
#include "parasolid/write/pcurve_structure_dump.h"

#include <cmath>
#include <vector>

namespace {

double dist3(const double *a, const double *b)
{
    double d = 0.0;
    util_distance_3d(a, b, &d);
    return d;
}

double dist2(const double *a, const double *b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

void gap_line(double gap, double tol)
{
    // The asterisk is for gaps above the tolerance: with tol 0.01, a gap of 0.02 is marked and one
    // of 0.005 is listed plain.
    progress_info(gap > tol ? "*      Gap = %f\n" : "       Gap = %f\n", gap);
}

void points_list(const double *p, int n)
{
    for (int i = 0; i < n; i++)
        progress_info("INS POI: X%f Y%f Z%f\n", p[3 * i], p[3 * i + 1], p[3 * i + 2]);
}

// What the 2D part leaves for the 3D part.
struct edge_2d {
    // While this is false S0, S1 and s are just zeros, so readers test it before using them.
    bool ends_on_surface = false;  // S0 and S1
    double S0[3] = {0, 0, 0}, S1[3] = {0, 0, 0};
    double s = 0.0;  // |S0 - S1|
    bool surface_samples = false;
    // Twenty points of three coordinates, in the order of the 2D samples. They are valid when
    // surface_samples is set.
    double surf[60] = {0};
    bool beyond = false;
    double boundary_uv[2] = {0, 0};
    // Index of the sample that overshoots the box; boundary_uv is the same sample moved back to
    // the boundary. Both are set only when beyond and surface_samples are true.
    int boundary_index = -1;
    bool knot_points = false;
    std::vector<double> knot_pts;  // surface at the distinct knots
};

// Extremes of the 20 uv samples.
struct uv_extreme {
    // value is the extreme coordinate itself and other is the remaining coordinate of the same
    // sample. For the v extremes, value is therefore v and other is u.
    double value;
    double other;
    int index;
};

void knot_points_2d(face_dump_state *st, pcurve *uvc, edge_2d *r)
{
    const std::vector<double> knots = pcurve_knots(uvc);
    std::vector<double> values;
    std::vector<int> mults;
    group_knots_once(knots.data(), int(knots.size()), 1e-8, &values, &mults);
    const int n = int(values.size());
    std::vector<double> p(size_t(3 * n)), uv(size_t(2 * n));
    // These are real knot values, so the evaluator gets 0 for its normalised argument, unlike the
    // calls that pass the 20 shared samples with 1.
    if (n < 1 || eval_pcurve(uvc, n, values.data(), 0, p.data()) != 0) {
        progress_info("*    UNABLE to evaluate seg end points for this 2D edge\n");
        flush_progress_file();
        return;
    }
    for (int i = 0; i < n; i++) {
        uv[size_t(2 * i)] = p[size_t(3 * i)];
        uv[size_t(2 * i + 1)] = p[size_t(3 * i + 1)];
    }
    r->knot_pts.resize(size_t(3 * n));
    if (eval_gco_surface(st->entries, st->f->surfid, n, uv.data(), r->knot_pts.data()) != 0) {
        progress_info("*    UNABLE to evaluate surface at uv_pts\n");
        // Emptied again so that the 3D part cannot match against points that were never evaluated.
        r->knot_pts.clear();
        flush_progress_file();
        return;
    }
    r->knot_points = true;
    progress_info("     Points on surface from 2D edge seg end points :-\n");
    progress_info("     Number of points = %d\n", n);
    for (int i = 0; i < n; i++)
        progress_info("     (%d) %f %f %f\n", i + 1, r->knot_pts[size_t(3 * i)], r->knot_pts[size_t(3 * i + 1)],
                      r->knot_pts[size_t(3 * i + 2)]);
    flush_progress_file();
}

// Steps 7 to 12 of the 2D part: bounds, continuity, samples on the surface.
void bounds_2d(face_dump_state *st, pcurve *uvc, int edge_index, edge_2d *r)
{
    double p[60];
    if (eval_pcurve(uvc, 20, st->samples, 1, p) != 0) {
        progress_info("*    UNABLE to check parametric bounds for this 2D edge\n");
        return;
    }
    uv_extreme umin{10000.0, 0.0, -1}, umax{-10000.0, 0.0, -1}, vmin{10000.0, 0.0, -1}, vmax{-10000.0, 0.0, -1};
    // Strict comparisons keep the first sample that reaches an extreme, so its index is the
    // earliest one along the curve.
    for (int i = 0; i < 20; i++) {
        const double u = p[3 * i], v = p[3 * i + 1];
        if (u < umin.value)
            umin = {u, v, i};
        if (u > umax.value)
            umax = {u, v, i};
        if (v < vmin.value)
            vmin = {v, u, i};
        if (v > vmax.value)
            vmax = {v, u, i};
    }
    // The box is laid out as u min, v min, u max, v max.
    const double *b = st->box;
    bool lo_u = false, lo_v = false, hi_u = false, hi_v = false;
    // On a plane the four flags stay false: the box is not taken as a limit, and the within-bounds
    // lines are written.
    if (st->surface_kind != PLANE) {
        // The slack of 1e-7 absorbs rounding. With a u maximum of 1, u = 1.00000005 is not beyond,
        // though the wider 1e-6 test below can still report it as lying on the edge.
        lo_u = umin.value < b[0] - 1e-7;
        lo_v = vmin.value < b[1] - 1e-7;
        hi_u = umax.value > b[2] + 1e-7;
        hi_v = vmax.value > b[3] + 1e-7;
        if (lo_u)
            progress_info(
                "*    Curve GOES BEYOND u-min boundary of surface\n       Point index [%d] of %d, u,v = (%f, %f)\n",
                umin.index, 20, umin.value, umin.other);
        if (lo_v)
            progress_info(
                "*    Curve GOES BEYOND v-min boundary of surface\n       Point index [%d] of %d, u,v = (%f, %f)\n",
                vmin.index, 20, vmin.other, vmin.value);
        if (hi_u)
            progress_info(
                "*    Curve GOES BEYOND u-max boundary of surface\n       Point index [%d] of %d, u,v = (%f, %f)\n",
                umax.index, 20, umax.value, umax.other);
        if (hi_v)
            progress_info(
                "*    Curve GOES BEYOND v-max boundary of surface\n       Point index [%d] of %d, u,v = (%f, %f)\n",
                vmax.index, 20, vmax.other, vmax.value);
    }
    r->beyond = lo_u || lo_v || hi_u || hi_v;
    if (r->beyond) {
        progress_info("       Surf min u,v  = (%f,%f)\n", b[0], b[1]);
        progress_info("       Surf max u,v  = (%f,%f)\n", b[2], b[3]);
        progress_info("       Curve min u,v = (%f,%f)\n", umin.value, vmin.value);
        progress_info("       Curve max u,v = (%f,%f)\n", umax.value, vmax.value);
    } else {
        progress_info("     Curve is within parametric bounds of surface\n");
        auto on_edge = [&](const double *q) {
            return std::fabs(q[0] - b[0]) < 1e-6 || std::fabs(q[0] - b[2]) < 1e-6 || std::fabs(q[1] - b[1]) < 1e-6 ||
                   std::fabs(q[1] - b[3]) < 1e-6;
        };
        if (on_edge(p))
            progress_info("       Start point is right on an edge of the surface *\n");
        // Offset 57 is 3 * 19, the last of the 20 samples.
        if (on_edge(p + 57))
            progress_info("       End point is right on an edge of the surface *\n");
    }
    if (check_pcurve_tangency(uvc, st->tolerance) == 1)
        progress_info("*    Curve has at least one NON-PARALLEL breakpoint tangency\n");
    // The u,v curve is reached through the face, not through a store id, so -1 has the record
    // itself checked.
    check_pcurve_spikes(st->entries, -1, uvc);
    // Modes 2 and 3 list the sample points; modes 1 and 3 dump the curve structure. Mode 3
    // therefore gives both.
    if (st->mode == 2 || st->mode == 3) {
        progress_info("     20 points actually on the 2D edge %d :-\n", edge_index);
        points_list(p, 20);
    }
    double uv[40];
    for (int i = 0; i < 20; i++) {
        uv[2 * i] = p[3 * i];
        uv[2 * i + 1] = p[3 * i + 1];
    }
    // On failure surface_samples stays false, which later turns off the beyond test and the
    // synchronisation distances.
    if (eval_gco_surface(st->entries, st->f->surfid, 20, uv, r->surf) != 0)
        return;
    r->surface_samples = true;
    if (st->mode == 2 || st->mode == 3) {
        progress_info("     20 points on surface from 2D edge %d :-\n", edge_index);
        points_list(r->surf, 20);
    }
    if (!r->beyond)
        return;
    // One overshoot is passed on, chosen in the order u min, u max, v min, v max, even when
    // several sides are crossed. The crossed coordinate is set to the box limit and the other is
    // kept: with a box from 0 to 1, sample (-0.1, 0.4) gives boundary point (0, 0.4).
    if (lo_u)
        r->boundary_index = umin.index, r->boundary_uv[0] = b[0], r->boundary_uv[1] = umin.other;
    else if (hi_u)
        r->boundary_index = umax.index, r->boundary_uv[0] = b[2], r->boundary_uv[1] = umax.other;
    else if (lo_v)
        r->boundary_index = vmin.index, r->boundary_uv[0] = vmin.other, r->boundary_uv[1] = b[1];
    else
        r->boundary_index = vmax.index, r->boundary_uv[0] = vmax.other, r->boundary_uv[1] = b[3];
}

void part_2d(face_dump_state *st, int edge_index, int face_index, edge_2d *r)
{
    progress_info("   2D edge   %d\n", edge_index);
    // Either the whole list or this one slot may be null. The early return leaves prev2d alone, so
    // the next edge is compared with the last 2D curve that was there.
    pcurve *uvc = st->f->edgecurve ? st->f->edgecurve[face_index] : nullptr;
    if (!uvc) {
        progress_info("     Null 2D edge\n");
        flush_progress_file();
        return;
    }
    progress_info("     Edgecurve degree %d\n", uvc->degree);
    progress_info("     Edgecurve npts %d\n", uvc->npoints);
    flush_progress_file();
    double ends[6] = {0, 0, 0, 0, 0, 0};
    const bool have_ends = get_pcurve_end_points(uvc, ends) == 0;
    // The curve's end points have three values each; the third is dropped to get two (u, v) pairs.
    const double uv[4] = {ends[0], ends[1], ends[3], ends[4]};
    double S[6];
    if (!have_ends || eval_gco_surface(st->entries, st->f->surfid, 2, uv, S) != 0) {
        progress_info("*    UNABLE TO EVALUATE SURFACE AT 2D EDGE END POINTS\n");
    } else {
        r->ends_on_surface = true;
        util_copy_vector(S, r->S0);
        util_copy_vector(S + 3, r->S1);
        r->s = dist3(r->S0, r->S1);
    }
    const double d = dist2(uv, uv + 2);
    progress_info("     2D edge curve end points:\n");
    progress_info("     %f %f\n", uv[0], uv[1]);
    progress_info("     %f %f\n", uv[2], uv[3]);
    progress_info("     Distance between its end points = %.13f\n", d);
    // Ends clearly apart in u,v but within tolerance on the surface mean that the image closes up,
    // as along a full turn of a closed surface or a side collapsed to a point. The 3D edge should
    // then be closed or absent.
    if (r->ends_on_surface && d > 0.001 && r->s < st->tolerance)
        progress_info("*      Expecting 3D edge to be NULL or CLOSED\n");
    // This gap is in parameter units, hence its own limit of 0.0001 instead of the model
    // tolerance.
    const double g = dist2(uv, st->prev2d);
    if (g > 0.0001) {
        progress_info("     Edge start DOES NOT match end point of previous 2D edge\n");
        progress_info("       Current start point   %f %f\n", uv[0], uv[1]);
        progress_info("       Previous end point    %f %f\n", st->prev2d[0], st->prev2d[1]);
        progress_info("       Gap = %f\n", g);
    } else {
        progress_info("     Start point EQUAL to end point of previous edge\n");
    }
    if (uvc->trim > 0)
        progress_info("     Trim params %f %f\n", uvc->trim_start, uvc->trim_end);
    bounds_2d(st, uvc, edge_index, r);
    knot_points_2d(st, uvc, r);
    // Saved after the comparison above, for the next edge. Doing it earlier would compare the edge
    // with itself.
    st->prev2d[0] = uv[2];
    st->prev2d[1] = uv[3];
    if (st->mode == 1 || st->mode == 3)
        dump_pcurve_structure(st->entries, -1, uvc, st->tolerance);
}

const char *conic_name(char type)
{
    switch (type) {
    case 'a':
        return "ARC";
    case 'e':
        return "ELLIPSE";
    case 'h':
        return "HYPERBOLA";
    case 'p':
        return "PARABOLA";
    default:
        // Null tells the caller that the letter is not one of the four known conics.
        return nullptr;
    }
}

void vertex_lines(gco_data *entries, const char *head, int vid)
{
    progress_info("%s(gco_id = %d)\n", head, vid);
    // An id that is negative, empty or of another type is listed with 0 links instead of being
    // followed.
    const vertex *v = vid >= 0 && entries[vid].header && entries[vid].header->entity_type == VERTEX
                          ? static_cast<const vertex *>(entries[vid].entity)
                          : nullptr;
    const int n = v ? v->ncurves : 0;
    progress_info("       Vertex links %d edges with gco ids:\n", n);
    for (int i = 0; v && v->edgelist && i < n; i++)
        progress_info("          %d\n", v->edgelist[i]);
}

const vertex *vertex_of(gco_data *entries, int vid)
{
    return vid >= 0 && entries[vid].header && entries[vid].header->entity_type == VERTEX
               ? static_cast<const vertex *>(entries[vid].entity)
               : nullptr;
}

// The lines of one end comparison: the 3D ends against the surface points
// of the 2D ends, or against the vertices.
struct end_labels {
    // The current and ref texts are used as printf formats and must take exactly three doubles;
    // the differs and equal texts are printed as plain strings.
    const char *start_differs, *start_current, *start_ref, *start_equal;
    const char *end_differs, *end_current, *end_ref, *end_equal;
};

// Filled by position, so the texts must stay in the order of the fields: four for the start, then
// four for the end.
const end_labels kSurfaceLabels = {"     Edge start DOES NOT match its surface point\n",
                                   "       Current start point   %f %f %f\n",
                                   "       Surface point         %f %f %f\n",
                                   "     Edge start is EQUAL to its surface point\n",
                                   "     Edge end DOES NOT match its surface point\n",
                                   "       Current end point   %f %f %f\n",
                                   "       Surface point       %f %f %f\n",
                                   "     Edge end is EQUAL to its surface point\n"};

const end_labels kVertexLabels = {"     Start vertex DOES NOT match start point of 3D edge\n",
                                  "       Current start point : %f %f %f\n",
                                  "       Start vertex :        %f %f %f\n",
                                  "     Start vertex EQUAL to start point of 3D edge\n",
                                  "     End vertex DOES NOT match end point of 3D edge\n",
                                  "       Current end point : %f %f %f\n",
                                  "       End vertex :        %f %f %f\n",
                                  "     End vertex EQUAL to end point of 3D edge\n"};

// The count of ends farther than tol from their references (0, 1 or 2); 2
// only when each end lies nearer the other end's reference than the end
// gap, that is when the curve runs the other way.
int match_ends(const double *start, const double *end, const double *ref_start, const double *ref_end,
               const end_labels &l, double tol)
{
    int count = 0;
    const double a = dist3(start, ref_start);
    // Two limits are at work: above 1e-5 the mismatch is listed, but only above tol is it counted.
    // With tol 0.01, a gap of 0.001 is printed and leaves the count at 0.
    if (a > 1e-5) {
        progress_info("%s", l.start_differs);
        progress_info(l.start_current, start[0], start[1], start[2]);
        progress_info(l.start_ref, ref_start[0], ref_start[1], ref_start[2]);
        gap_line(a, tol);
        count = a > tol ? 1 : 0;
    } else {
        progress_info("%s", l.start_equal);
    }
    const double b = dist3(end, ref_end);
    if (b > 1e-5) {
        progress_info("%s", l.end_differs);
        progress_info(l.end_current, end[0], end[1], end[2]);
        progress_info(l.end_ref, ref_end[0], ref_end[1], ref_end[2]);
        if (b > tol) {
            progress_info("*      Gap = %f\n", b);
            count++;
            // Two misses count as a reversal only if swapping the references brings both ends
            // nearer than b. Ends (0,0,0) and (10,0,0) against references (10,0,0) and (0,0,0)
            // return 2. Against (0,5,0) and (10,5,0) both gaps are 5 but the crossed distances are
            // about 11.2, so the result is 0. A return of 0 is therefore no proof that the ends
            // match.
            if (count == 2 && !(dist3(end, ref_start) < b && dist3(start, ref_end) < b))
                count = 0;
        } else {
            progress_info("       Gap = %f\n", b);
        }
    } else {
        progress_info("%s", l.end_equal);
    }
    flush_progress_file();
    return count;
}

// Step 8: the vertices; f.
int vertex_match(gco_data *entries, const edge *ed, int direction, const double *start, const double *end, double tol)
{
    vertex_lines(entries, "     Start vertex : ", ed->vertid[0]);
    vertex_lines(entries, "     End vertex   : ", ed->vertid[1]);
    flush_progress_file();
    // The caller has already swapped the curve's ends for a reversed edge, so the vertices are
    // swapped in the same way. The listing above keeps the edge's own order.
    const vertex *vs = vertex_of(entries, direction == 1 ? ed->vertid[0] : ed->vertid[1]);
    const vertex *ve = vertex_of(entries, direction == 1 ? ed->vertid[1] : ed->vertid[0]);
    // Returning 0 here means that undefined vertices are never blamed for a wrong direction.
    if (!vs || !ve) {
        progress_info("*    Edge vertices are not defined\n");
        return 0;
    }
    return match_ends(start, end, vs->org, ve->org, kVertexLabels, tol);
}

void degeneracy_lines(const face_dump_state *st, const double *start, const double *end)
{
    if (!st->degenerate_face)
        return;
    // With a tolerance of 0.01, ends nearer than 0.05 to a degenerate point are reported.
    const double limit = 5.0 * st->tolerance;
    auto test = [&](int code, char dir) {
        const char *lo = dir == 'u' ? "umin" : "vmin", *hi = dir == 'u' ? "umax" : "vmax";
        struct {
            int bit;
            const char *side;
            const double *p;
        } sides[2] = {{1, lo, st->degen_a}, {2, hi, st->degen_b}};
        for (const auto &s : sides) {
            // Bit 1 of the code stands for the minimum side and bit 2 for the maximum, so a code
            // of 3 tests both.
            if (!(code & s.bit))
                continue;
            const double ds = dist3(start, s.p), de = dist3(end, s.p);
            if (ds < limit)
                progress_info("*    Edge start is within 5*tol of %s degeneracy\n       Distance is %f\n", s.side, ds);
            if (de < limit)
                progress_info("*    Edge end is within 5*tol of %s degeneracy\n       Distance is %f\n", s.side, de);
        }
    };
    test(st->ucode, 'u');
    test(st->vcode, 'v');
}

void knot_matching(pcurve *pc, int direction, const edge_2d &r)
{
    const std::vector<double> knots = pcurve_knots(pc);
    std::vector<double> values;
    std::vector<int> mults;
    group_knots_once(knots.data(), int(knots.size()), 1e-8, &values, &mults);
    // Reversed into loop direction, so that the points come out in the same order as those of the
    // 2D edge.
    if (direction == -1)
        values.assign(values.rbegin(), values.rend());
    const int n = int(values.size());
    std::vector<double> p(size_t(3 * n));
    if (n < 1 || eval_pcurve(pc, n, values.data(), 0, p.data()) != 0) {
        progress_info("*    UNABLE to evaluate seg end points for this 3D edge\n");
        return;
    }
    progress_info("     Points from 3D edge seg end points :-\n");
    progress_info("     Number of points = %d\n", n);
    const int m = int(r.knot_pts.size() / 3);
    bool matched_any = false;
    for (int i = 0; i < n; i++) {
        const double *q = p.data() + 3 * i;
        int found = -1;
        // After the first match the search leaves out point 1. On a closed edge with five points
        // the first and last coincide, and the final 3D point is then reported as matching (5) and
        // not (1).
        for (int j = matched_any ? 1 : 0; j < m && found < 0; j++)
            if (dist3(q, r.knot_pts.data() + 3 * j) < 1e-5)
                found = j;
        if (found >= 0) {
            matched_any = true;
            progress_info("     %f %f %f  matches (%d)\n", q[0], q[1], q[2], found + 1);
        } else {
            progress_info("     %f %f %f  No match\n", q[0], q[1], q[2]);
        }
    }
}

void deviation_lines(face_dump_state *st, int face_index)
{
    const double tol = st->tolerance;
    // Zeroed first, because the measuring function may return before it fills the fields.
    edge_deviation d{};
    const int rc = edge_deviation_from_surface_curve(st->entries, st->f, face_index, tol, &d);
    // -2 means that there is no u,v curve to compare with, which is a plain note; other failures
    // are marked as findings.
    if (rc == -2) {
        progress_info("     2D edge NULL, no 3D edge deviation calculated\n");
    } else if (rc != 0) {
        progress_info("*    UNABLE to obtain max deviation of 3D edge from surface curve\n");
    } else {
        // The asterisk depends on the tolerance, while the value is printed with 13 decimals so
        // that tiny deviations remain visible.
        progress_info(d.deviation > tol ? "*    Max deviation from surface curve = %.13f\n"
                                        : "     Max deviation from surface curve = %.13f\n",
                      d.deviation);
        progress_info("       Point on 3D edge = (%f,%f,%f)\n", d.edge_point[0], d.edge_point[1], d.edge_point[2]);
        progress_info("       3D edge param val = %f\n", d.edge_param);
        // The sample parameter belongs to the u,v curve. The parameter printed before it is where
        // the nearest point lies on the 3D curve, and the two differ when the curves run at
        // different speeds.
        progress_info("       Equivalent 2D edge param val = %f\n", d.sample_param);
        progress_info(d.surface_distance > tol ? "*      Dist of 3D edge point from surface = %f\n"
                                               : "       Dist of 3D edge point from surface = %f\n",
                      d.surface_distance);
        progress_info("       Point on surface = (%f,%f,%f)\n", d.surface_point[0], d.surface_point[1],
                      d.surface_point[2]);
        progress_info("       Surface params at this point = [%f, %f]\n", d.surface_uv[0], d.surface_uv[1]);
    }
    edge_deviation s{};
    // Runs even when the first measure failed, since this one does not need the u,v curve.
    if (edge_deviation_from_surface(st->entries, st->f, face_index, tol, &s) != 0) {
        progress_info("*    UNABLE to obtain max deviation of 3D edge from surface\n");
        return;
    }
    progress_info(
        s.deviation > tol ? "*    Max deviation from surface = %.13f\n" : "     Max deviation from surface = %.13f\n",
        s.deviation);
    progress_info("       Point on 3D edge = (%f,%f,%f)\n", s.edge_point[0], s.edge_point[1], s.edge_point[2]);
    // This measure samples the 3D curve directly, so the sample parameter is the 3D parameter;
    // edge_param holds -1 here.
    progress_info("       3D edge param val = %f\n", s.sample_param);
    progress_info("       Point on surface = (%f,%f,%f)\n", s.surface_point[0], s.surface_point[1], s.surface_point[2]);
    progress_info("       Surface params at this point = [%f, %f]\n", s.surface_uv[0], s.surface_uv[1]);
}

// Step 13: whether the 3D curve runs past the surface's boundary where the
// 2D edge leaves the surface box.
void beyond_test(face_dump_state *st, int curve_id, const edge_2d &r)
{
    double E[3];
    // E is the surface point on the box boundary. The caller enters only with an overshoot and
    // surface samples, so boundary_uv and boundary_index are set.
    if (eval_gco_surface(st->entries, st->f->surfid, 1, r.boundary_uv, E) != 0) {
        progress_info("*    UNABLE TO CHECK IF 3D CURVE IS BEYOND EDGE OF SURFACE\n");
        return;
    }
    gco_data &c = st->entries[curve_id];
    pcurve *pc = nullptr;
    bool owned = false;
    if (c.header->entity_type == PCURVE) {
        pc = static_cast<pcurve *>(c.entity);
    } else if (c.header->entity_type == CONIC) {
        // Owned only when the conversion succeeds, so that free_pcurve at the end runs on
        // converted curves and not on the store's record.
        owned = convert_conic_to_rational_pcurve(static_cast<const conic *>(c.entity), &pc) == 0;
    } else if (c.header->entity_type == STRING) {
        owned = string_to_pcurve(static_cast<const string *>(c.entity), &pc) == 0;
    }
    if (!pc)
        return;
    // S is the surface evaluated at the overshooting sample itself, so the direction from E to S
    // points out across the boundary.
    const double *S = r.surf + 3 * r.boundary_index;
    double P[3], t = 0.0, dist = 0.0;
    if (invert_point_on_pcurve(pc, S, st->tolerance, P, &t, &dist) == 0) {
        double u1[3] = {P[0] - E[0], P[1] - E[1], P[2] - E[2]}, u2[3] = {S[0] - E[0], S[1] - E[1], S[2] - E[2]};
        // The length is taken before u1 is normalised, as it is needed for the distance printed
        // below.
        const double d = util_vector_norm(u1);
        util_normalise_vector_or_zero(u1);
        util_normalise_vector_or_zero(u2);
        const double cosine = util_dot_vector_point(u1, u2);
        // d * cosine is the part of E to P that runs outwards. With E (0,0,0), S (2,0,0) and P
        // (3,4,0), d is 5 and the cosine 0.6, which prints 3. At 0 or less the 3D curve does not
        // pass the boundary and nothing is written.
        if (cosine > 0.0) {
            progress_info("*    3D curve is BEYOND edge of surface by %f\n", d * cosine);
            progress_info("       Point on 3D curve is (%f,%f,%f)\n", P[0], P[1], P[2]);
            progress_info("       Point on surf edge is (%f,%f,%f)\n", E[0], E[1], E[2]);
            progress_info("       Point on surf from 2D edge is (%f,%f,%f)\n", S[0], S[1], S[2]);
        }
    }
    if (owned)
        free_pcurve(&pc);
}

void synchronisation(face_dump_state *st, int curve_id, int direction, int edge_index, const edge_2d &r)
{
    double p[60];
    if (eval_gco_curve(st->entries, curve_id, 20, st->samples, 1, p) != 0)
        return;
    // Swapping point i with point 19 - i turns the samples into loop direction, so that index i
    // means the same place on both curves.
    if (direction == -1)
        for (int i = 0; i < 10; i++)
            for (int k = 0; k < 3; k++)
                util_swap_doubles(&p[3 * i + k], &p[3 * (19 - i) + k]);
    if (st->mode == 2 || st->mode == 3) {
        progress_info("     20 points on 3D edge %d :-\n", edge_index);
        points_list(p, 20);
    }
    // Tested after the point listing, so the 3D points still appear when there is no 2D curve to
    // compare.
    if (!r.surface_samples) {
        progress_info("     2D edge NULL, no edge synchronization calculated\n");
        return;
    }
    double worst = 0.0;
    int at = 0;
    // Points are compared index by index, not with the nearest point. Two curves of identical
    // shape thus count as unsynchronised when their parameters run differently by more than the
    // tolerance.
    for (int i = 0; i < 20; i++) {
        // Rounding of the two evaluations is no distance.
        const double d = dist3(p + 3 * i, r.surf + 3 * i) < 1e-10 ? 0.0 : dist3(p + 3 * i, r.surf + 3 * i);
        // If no distance is above 0, the index stays at 0.
        if (d > worst)
            worst = d, at = i;
    }
    progress_info(worst > st->tolerance ? "*    2D and 3D edges are NOT SYNCHRONIZED\n"
                                        : "     2D and 3D edges are synchronized\n");
    progress_info("       Max synchronization distance between 2D and 3D edge points = %f\n", worst);
    progress_info("       This is at point index [%d]\n", at);
}

void part_3d(face_dump_state *st, int edge_index, int face_index, const edge_2d &r)
{
    gco_data *entries = st->entries;
    const int eid = st->f->edgeptr[face_index];
    // A face without direction flags is taken to run the same way as its edges.
    const int direction = st->f->direction ? st->f->direction[face_index] : 1;
    const edge *ed = eid > 0 && entries[eid].header && entries[eid].header->entity_type == EDGE
                         ? static_cast<const edge *>(entries[eid].entity)
                         : nullptr;
    // Leaving here keeps prev3d as it was, so the next edge is compared with the last 3D curve
    // whose ends were known.
    if (!ed || ed->curvid < 0 || !entries[ed->curvid].header || !entries[ed->curvid].entity) {
        progress_info("   3D edge curve  %d (gco_id = %d)\n", edge_index, eid);
        progress_info("*    Edge %d is not defined\n", eid);
        return;
    }
    char name[256] = "";
    copy_tag_attribute(entries, ed->curvid, name, int(sizeof name));
    progress_info("   3D edge curve  %d (gco_id = %d,   Name = %s)\n", edge_index, ed->curvid, name);
    progress_info("     Edge id %d, direction = %d%s\n", eid, direction,
                  direction == 1 ? " (same as 2D edge)" : " (opposite to 2D edge)");
    if (ed->nface > 1)
        progress_info("       Shared with Face %d\n", ed->faceid[0] == st->face_id ? ed->faceid[1] : ed->faceid[0]);
    else
        progress_info("       NOT shared by any other Face\n");
    flush_progress_file();
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    int code = 0;
    // 0 or 1 means that start and end are filled; negative values mean that they are not to be
    // used. For an unknown conic, code receives its type letter, printed below as a number.
    const int kind = dump_curve_end_points(entries, ed->curvid, start, end, &code);
    const int ctype = entries[ed->curvid].header->entity_type;
    const bool is_pcurve = ctype == PCURVE;
    if (ctype == CONIC) {
        const char *n = conic_name(static_cast<const conic *>(entries[ed->curvid].entity)->type);
        if (n)
            progress_info("     Curve type : %s\n", n);
        else
            progress_info("*    UNRECOGNISED conic type %d\n", code);
    } else if (ctype == STRING) {
        progress_info("     Curve type : LINE\n");
    } else if (is_pcurve) {
        const pcurve *pc = static_cast<const pcurve *>(entries[ed->curvid].entity);
        progress_info("     Curve type : PCURVE\n");
        progress_info("       Degree     = %d\n", pc->degree);
        progress_info("       Numcontrol = %d\n", pc->npoints);
    } else {
        progress_info("*    UNRECOGNISED curve type %d\n", ctype);
    }
    const bool ends_known = kind >= 0;
    if (ends_known) {
        // The ends are put into loop direction before the comparisons below, which all assume it.
        if (direction == -1)
            for (int k = 0; k < 3; k++)
                util_swap_doubles(&start[k], &end[k]);
        // Without surface points e is 0, so the direction findings below cannot come from the
        // surface side.
        const int e = r.ends_on_surface ? match_ends(start, end, r.S0, r.S1, kSurfaceLabels, st->tolerance) : 0;
        progress_info("     Distance between its end points = %.13f\n", dist3(start, end));
        const double g = dist3(start, st->prev3d);
        if (g > 1e-5) {
            progress_info("     Edge start DOES NOT match end point of previous 3D edge\n");
            progress_info("       Current start point   %f %f %f\n", start[0], start[1], start[2]);
            progress_info("       Previous end point    %f %f %f\n", st->prev3d[0], st->prev3d[1], st->prev3d[2]);
            gap_line(g, st->tolerance);
        } else {
            progress_info("     Start point EQUAL to end point of previous 3D edge\n");
        }
        flush_progress_file();
        degeneracy_lines(st, start, end);
        // Stored after the gap test, for the next edge; start and end have been swapped by now if
        // the edge is reversed.
        util_copy_vector(end, st->prev3d);
        const int f = vertex_match(entries, ed, direction, start, end, st->tolerance);
        // e is the verdict against the surface and f the one against the vertices. A wrong
        // direction flag swaps curve ends and vertices alike, so f stays clear and only e is 2. A
        // curve running backwards disagrees with both. If f alone is 2, the curve fits the surface
        // and the vertices are the odd ones out.
        if (e == 2)
            progress_info(f == 2 ? "*    3D edge defined in WRONG direction\n" : "*    Edgedirn flag is WRONG\n");
        else if (f == 2)
            progress_info("*    Vertices associated with WRONG ends of 3D edge\n");
    } else {
        progress_info("*    UNABLE to obtain the end points of this 3D edge\n");
    }
    // Conics and strings leave this null, which skips the knot matching, tangency, spike and
    // structure steps.
    pcurve *pc3 = is_pcurve ? static_cast<pcurve *>(entries[ed->curvid].entity) : nullptr;
    if (pc3 && r.knot_points)
        knot_matching(pc3, direction, r);
    // Done even when the end points are unknown, because the measures work from the curve itself.
    deviation_lines(st, face_index);
    // Both flags are needed: beyond alone does not set the boundary point, as that happens after
    // the samples have been evaluated.
    if (r.beyond && r.surface_samples)
        beyond_test(st, ed->curvid, r);
    if (pc3) {
        if (check_pcurve_tangency(pc3, st->tolerance) == 1)
            progress_info("*    Curve has at least one NON-PARALLEL breakpoint tangency\n");
        check_pcurve_spikes(entries, -1, pc3);
    }
    synchronisation(st, ed->curvid, direction, edge_index, r);
    if (pc3 && (st->mode == 1 || st->mode == 3))
        dump_pcurve_structure(entries, -1, pc3, st->tolerance);
    flush_progress_file();
}

}  // namespace

// Returns 1 for a pcurve, 0 for a conic or string, -1 when the record cannot give its ends, -2 for
// an unknown conic letter and -3 for a missing record or another type. On a negative result start
// and end are left untouched.
int dump_curve_end_points(gco_data *entries, int curve_id, double start[3], double end[3], int *kind_code)
{
    if (curve_id < 0 || !entries[curve_id].header || !entries[curve_id].entity) {
        *kind_code = curve_id < 0 ? 0 : entries[curve_id].header ? entries[curve_id].header->entity_type : 0;
        return -3;
    }
    void *rec = entries[curve_id].entity;
    const int type = entries[curve_id].header->entity_type;
    *kind_code = type;
    if (type == CONIC) {
        const conic *c = static_cast<const conic *>(rec);
        // Normalised parameters 0 and 1, the two ends of the conic as it is trimmed.
        const double t[2] = {0.0, 1.0};
        double p[6];
        int rc;
        switch (c->type) {
        case 'a':
            rc = eval_arc_points(c, 2, t, 1, p);
            break;
        case 'e':
            rc = eval_ellipse_points(c, 2, t, 1, p);
            break;
        case 'h':
            rc = eval_hyperbola_points(c, 2, t, 1, p);
            break;
        case 'p':
            rc = eval_parabola_points(c, 2, t, 1, p);
            break;
        default:
            *kind_code = c->type;
            return -2;
        }
        if (rc != 0)
            return -1;
        util_copy_vector(p, start);
        util_copy_vector(p + 3, end);
        return 0;
    }
    if (type == STRING) {
        const string *s = static_cast<const string *>(rec);
        // The ends come from the first section alone, and it needs two points to have distinct
        // first and last entries.
        if (s->nsections < 1 || s->sections[0].npoints < 2)
            return -1;
        const section &sec = s->sections[0];
        util_copy_vector(sec.points, start);
        // Points are packed by threes, so with 5 points the last one starts at offset 12.
        util_copy_vector(sec.points + 3 * (sec.npoints - 1), end);
        return 0;
    }
    if (type == PCURVE) {
        double e[6];
        if (get_pcurve_end_points(static_cast<const pcurve *>(rec), e) != 0)
            return -1;
        util_copy_vector(e, start);
        util_copy_vector(e + 3, end);
        return 1;
    }
    return -3;
}

void dump_face_edge_section(face_dump_state *st, int edge_index, int face_index)
{
    edge_2d r;
    // The 2D part runs first for each kind of edge, because the null-geometry test and the 3D part
    // both read what it leaves in r.
    part_2d(st, edge_index, face_index, &r);
    const int eid = st->f->edgeptr[face_index];
    if (eid < 0) {
        progress_info("   3D edge curve  %d (gco_id = %d)\n", edge_index, eid);
        progress_info("   Edge is a VERTEX LOOP\n");
        // The sign carries the meaning: -12 is a loop at vertex 12, 0 is an edge without geometry,
        // and a positive value is an edge id.
        const vertex *v = vertex_of(st->entries, -eid);
        if (v)
            progress_info("     %f %f %f\n", v->org[0], v->org[1], v->org[2]);
        flush_progress_file();
        return;
    }
    if (eid == 0) {
        progress_info("   Null geometry edge\n");
        // An edge without 3D geometry should shrink to a point, so surface points of the 2D ends
        // farther apart than the tolerance contradict it. For 2D ends that could not be evaluated
        // nothing is claimed.
        if (r.ends_on_surface && r.s > st->tolerance)
            progress_info("*    This DOES NOT agree with 2D edge\n");
        flush_progress_file();
        return;
    }
    part_3d(st, edge_index, face_index, r);
}
