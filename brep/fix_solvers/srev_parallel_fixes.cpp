// Surface-of-revolution fixes against a neighbour with a parallel axis.
#include "brep/fix_solvers/srev_parallel_fixes.h"

#include "brep/fix_solvers/srev_fix_geometry.h"
#include "brep/fix_passes/vertex_fix_geometry.h"
#include "brep/fix_passes/vertex_point_fixes.h"
#include "brep/prep/fixer_geometry.h"
#include "brep/prep/surface_pair_tests.h"
#include "frame/log/run_log.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/surface_deriv_eval.h"
#include "geometry/kernels/surface_iso_curves.h"
#include "platform/os/vec3.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A point moved by less than kShiftMm (mm, taken into model units) is not
// traced.
constexpr double kShiftMm = 1e-8;

// P's axial place t along the line (B, unit D) and its radial vector.
double spa_radial(const double B[3], const double D[3], const double P[3], double R[3])
{
    // D must have unit length, since t is taken as the plain dot product; R then has no part along
    // D. With B at the origin, D = (0, 0, 1) and P = (3, 4, 5), t is 5 and R is (3, 4, 0), so P
    // lies at radius 5.
    const double d[3] = {P[0] - B[0], P[1] - B[1], P[2] - B[2]}, t = dot(d, D);
    for (int k = 0; k < 3; k++)
        R[k] = d[k] - t * D[k];
    return t;
}

// Prints a vertex's movement as now minus was. Both are plain coordinates, so the caller must copy
// the old position before it overwrites the stored one. The format takes one integer and number
// takes one double.
void spa_trace_shift(const char *format, int id, const double was[3], const double now[3], const char *number)
{
    progress_debug(format, id);
    for (int k = 0; k < 3; k++)
        progress_debug(number, now[k] - was[k]);
    progress_debug(" \n");
}

// True just for a string of one section with two points. Callers rely on this before they read or
// overwrite six coordinates in section 0, so a polyline generator is never handled as a line.
bool spa_line(const srevolution *s)
{
    if (sfix_generator_kind(s) != STRING)
        return false;
    const string *g = static_cast<const string *>(s->generator->curve);
    return g->nsections == 1 && g->sections[0].npoints == 2;
}

// A generator end moved along its radial line from the axis foot F to the
// radius R; an end within 1e-5 of the axis stays.
void spa_scale_end(double *G, const double F[3], double d, double R)
{
    // d is the end's present distance from the axis and is divided by below, so an end on the
    // axis, which also has no radial direction, is left alone. With F at the origin, G = (4, 0,
    // 0), d = 4 and R = 5, the end goes to (5, 0, 0).
    if (d <= 1e-5)
        return;
    for (int k = 0; k < 3; k++)
        G[k] = F[k] + (G[k] - F[k]) * R / d;
}

// The tangent of curve entry c at its foot of P. 0, or -1.
int spa_tangent(gco_data *E, int c, const double P[3], double T[3])
{
    double foot[3], t = 0, d = 0, at[6];
    // The projection has to come first because it supplies the parameter t at which the derivative
    // is taken. The evaluation fills at with the point in 0 to 2 and the first derivative in 3 to
    // 5. The tangent is handed back with its own length, not normalised.
    if (project_point_to_gco_curve(E, c, P, foot, &t, &d) != 0 || eval_gco_curve_deriv(E, c, 1, &t, 0, at) != 0)
        return -1;
    std::memcpy(T, at + 3, 3 * sizeof(double));
    return 0;
}

// Does for a curve record that is not in the store what spa_tangent does for a store entry. The
// output has the same layout, the point followed by the derivative, so callers take the tangent
// from out + 3. Another kind gives -1.
int spa_curve_deriv(void *curve, int kind, double t, double out[6])
{
    switch (kind) {
    case CONIC:
        return eval_conic_deriv(static_cast<conic *>(curve), 1, &t, 0, out);
    case STRING:
        return eval_string_deriv(static_cast<string *>(curve), 1, &t, 0, out);
    case PCURVE:
        return eval_pcurve_deriv(static_cast<pcurve *>(curve), 1, &t, 0, out);
    default:
        return -1;
    }
}

// Turns the curve's direction, which also changes its parameters. Parameters taken from the curve
// beforehand no longer hold, so refit_srev_type4v_edge calls this before it projects the vertices
// for their range.
void spa_reverse(void *curve, int kind)
{
    if (kind == CONIC) {
        conic *c = static_cast<conic *>(curve);
        reverse_conic(&c);
    } else if (kind == STRING) {
        string *s = static_cast<string *>(curve);
        reverse_string(&s);
    } else if (kind == PCURVE) {
        pcurve *p = static_cast<pcurve *>(curve);
        reverse_pcurve(&p);
    }
}

// The decision of one vertex on the circle's parameter: 0 none, 1 bound
// to a crossing curve, 2 settled.
int spa_decision(gco_data *E, const vertex_data &v, const double *V, int cid)
{
    if (v.ctype == 0)
        return 0;
    // A binding other than 0 or 1 counts as settled straight away, without looking at tangents, so
    // the circle has to adapt to the vertex and not the other way round.
    if (v.ctype != 1)
        return 2;
    double t1[3], t2[3];
    // A tangent that cannot be had gives no evidence of a crossing, so the vertex is taken as
    // settled and its own place on S gets a say in the circle's parameter.
    if (spa_tangent(E, v.ccurve1, V, t1) != 0 || spa_tangent(E, cid, V, t2) != 0)
        return 2;
    // Tangents whose squared lengths fall below 1e-8 and 1e-9 mm^2 (in model
    // units squared) count as none; the cosine is dimensionless.
    const double a = dot(t1, t1), b = dot(t2, t2), cs = dot(t1, t2) / std::sqrt(a * b);
    // The length tests stand before the cosine test, so a cosine spoilt by a zero length is never
    // used. Tangents 60 degrees apart have cosine 0.5 and give 1: the vertex can slide along its
    // curve to the circle. At 20 degrees the cosine is about 0.94 and the answer is 2, as sliding
    // along a nearly parallel curve would be ill-defined.
    return a > vfix_mm2(1e-8) && b > vfix_mm2(1e-9) && std::fabs(cs) < 0.9 ? 1 : 2;
}

// The kind and record of an edge's curve as the store holds it before the refit. It only borrows
// the record, so it is built and used before sfix_replace_curve runs.
struct spa_old {
    int type;
    void *record;
};

// The debug pair of the old and the new curve when they differ at 1e-8.
void spa_trace_change(const spa_old &old, int kind, void *fresh)
{
    // The comparison serves the trace alone, so it is skipped when debugging is off. Curves of
    // different kinds are printed as changed without being compared.
    if (!vfix_debug())
        return;
    bool same = false;
    if (old.type == kind && kind == CONIC)
        same = conics_equal(static_cast<const conic *>(old.record), static_cast<const conic *>(fresh), 1e-8) == 1;
    else if (old.type == kind && kind == STRING)
        same = compare_string_records(static_cast<const string *>(old.record), static_cast<const string *>(fresh),
                                      1e-8) == 1;
    else if (old.type == kind && kind == PCURVE)
        same =
            check_pcurves_equal(static_cast<const pcurve *>(old.record), static_cast<const pcurve *>(fresh), 1e-8) == 1;
    if (same)
        return;
    progress_debug("srev type4 original edge\n");
    sfix_print_curve(old.type, old.record);
    progress_debug("srev type4 modded edge\n");
    sfix_print_curve(kind, fresh);
}

// The neighbour's and S's axis lines (first point, unit direction). 0, or -1.
int spa_axes(const srevolution *s, const srevolution *o, double SA[6], double SD[3], double OA[6], double OD[3])
{
    // The null tests stand first in the chain because both axis members are read right after them.
    // Each axis comes back as two points in six doubles, with its direction as a unit vector apart
    // from them.
    return s && o && get_line_from_string(s->axis, SA, SD) == 0 && get_line_from_string(o->axis, OA, OD) == 0 ? 0 : -1;
}

// A is required; B may be null, and then one line is printed instead of the pair.
void spa_trace_axis(const char *label, const char *format, const double *A, const double *B)
{
    progress_debug("%s", label);
    progress_debug(format, A[0], A[1], A[2], A[3], A[4], A[5]);
    if (B)
        progress_debug(format, B[0], B[1], B[2], B[3], B[4], B[5]);
}

// The conic generator moved through O's circle at (h along the axis, l
// from it). -1 when the generator point at value1 lies on O's axis.
int spa_conic_through(const conic *a, double value1, const double B0[3], const double Do[3], double h, double l,
                      conic *out)
{
    double P[3], C[3], Rp[3], x[3], y[3];
    // Place and radius of the generator point are measured about O's axis, not S's present one,
    // because fix_srev_type4 puts S's axis on that line.
    if (eval_conic(a, 1, &value1, 0, P) != 0)
        return -1;
    sfix_conic_centre(a, C);
    // The radius u has to be taken before the next step, which turns Rp into a unit vector in
    // place. The initialisers run in order, so Rp is already filled when its length is read.
    const double t = spa_radial(B0, Do, P, Rp), u = util_vector_norm(Rp);
    if (util_normalise_vector(Rp) != 0)
        return -1;
    double N[3];
    // The centre gets the same shift that carries the generator point to place h and radius l, so
    // the conic moves without turning or changing size. A point at place 2 and radius 5 aimed at h
    // = 3 and l = 7 gives a shift of 1 along the axis and 2 outwards.
    for (int k = 0; k < 3; k++)
        N[k] = C[k] + Do[k] * (h - t) + Rp[k] * (l - u);
    *out = *a;
    // Axes are read from the old conic and handed back unchanged, so its parameters keep their
    // meaning and value1 still names the moved point.
    sfix_conic_column(a, 0, x), sfix_conic_column(a, 1, y);
    if (sfix_place_conic(out, N, x, y) != 0)
        return -1;
    if (vfix_debug() && (std::fabs(t - h) > vfix_mm(kShiftMm) || std::fabs(u - l) > vfix_mm(kShiftMm))) {
        progress_debug("Srev type4 conic org shift\n");
        progress_debug("from %-.9f  %-.9f %-.9f\n", C[0], C[1], C[2]);
        progress_debug("to   %-.9f  %-.9f %-.9f\n", N[0], N[1], N[2]);
    }
    return 0;
}

// The line generator (L0, L1) moved so that it passes through O's circle
// (h, l); *tau receives the circle's parameter on it. false when the line
// is left as it is; -1 on a radial direction that cannot be had.
int spa_line_through(const double L[6], const double B0[3], const double Do[3], double h, double l, double N[6],
                     double *tau, bool *moved)
{
    *moved = false;
    double R0[3], R1[3];
    // Both ends are split into axial place and radius about O's axis, so the line can be rebuilt
    // below in one half-plane through that axis.
    const double a0 = spa_radial(B0, Do, L, R0), a1 = spa_radial(B0, Do, L + 3, R1);
    const double r0 = util_vector_norm(R0), r1 = util_vector_norm(R1);
    double L0[3] = {L[0], L[1], L[2]}, R[3];
    // The half-plane's direction comes from the first end, or from the second when the first lies
    // within 1e-6 of the axis and its radial vector is mere rounding. In that case the working
    // copy of the first end is also put exactly on the axis.
    std::memcpy(R, r0 < 1e-6 ? R1 : R0, sizeof R);
    if (r0 < 1e-6)
        for (int k = 0; k < 3; k++)
            L0[k] = B0[k] + Do[k] * a0;
    // Fails when neither end has a radial direction, that is, when the whole line lies along the
    // axis. Nothing has been written yet and the caller gives up the fix.
    if (util_normalise_vector(R) != 0)
        return -1;
    double L1[3], T[3], dir[3], F[3], dist = 0;
    // The second end is rebuilt at its own place and radius but in the half-plane of R, and the
    // target T lies there too. The line and T are then coplanar, and the step from the line to T
    // stays within that half-plane.
    for (int k = 0; k < 3; k++) {
        L1[k] = B0[k] + Do[k] * a1 + R[k] * r1;
        T[k] = B0[k] + Do[k] * h + R[k] * l;
        dir[k] = L1[k] - L0[k];
    }
    // Normalising serves here as a test that the ends are apart. Coinciding ends leave the
    // generator alone with moved false, and the caller then keeps the edge's own iso parameter.
    if (util_normalise_vector(dir) != 0)
        return 0;
    util_project_point_to_line(L0, L1, T, 3, F, tau, &dist);
    std::memcpy(N, L, 6 * sizeof(double));
    const double r[2] = {r0, r1};
    // T - F is square to the line, so moving both ends by it shifts the line parallel to itself
    // and the foot keeps its place, which is why tau still holds. A line at radius 5 with l = 6
    // moves outwards by 1. An end within 1e-5 of the axis, such as a cone's apex, is kept there
    // and the line tilts instead.
    for (int j = 0; j < 2; j++)
        if (r[j] > 1e-5)
            for (int k = 0; k < 3; k++)
                N[3 * j + k] += T[k] - F[k];
    *moved = true;
    if (vfix_debug() && std::fabs(T[0] - F[0]) + std::fabs(T[1] - F[1]) + std::fabs(T[2] - F[2]) > vfix_mm(kShiftMm)) {
        progress_debug("srev type4 generator string mods\n");
        progress_debug("from %-.8f %-.8f %-.8f  %-.8f %-.8f %-.8f\n", L[0], L[1], L[2], L[3], L[4], L[5]);
        progress_debug("to   %-.8f %-.8f %-.8f  %-.8f %-.8f %-.8f\n", N[0], N[1], N[2], N[3], N[4], N[5]);
    }
    return 0;
}

// A line generator re-laid along O's generator line: each end at the
// radius O's line has at its axial place (iso type 0).
void spa_line_along(const srevolution *o, const double L[6], double N[6])
{
    // Starting from a copy means that an early return, or an end whose projection fails, hands
    // back the old coordinates. The caller may therefore write N without asking whether anything
    // changed.
    std::memcpy(N, L, 6 * sizeof(double));
    // The cast and the six coordinates read from Q need spa_line(o) to have held, which the caller
    // tests.
    const double *Q = static_cast<const string *>(o->generator->curve)->sections[0].points;
    double foot[3], p0 = 0, p1 = 0, q0 = 0, q1 = 0;
    // p0 and p1 are the places of O's two ends along its axis, q0 and q1 their radii. If the
    // places are closer than 1e-4, the line runs almost square to the axis, the radius is no
    // function of the place, and the division below would blow up.
    if (project_point_to_string(o->axis, Q, foot, &p0, &q0) != 0 ||
        project_point_to_string(o->axis, Q + 3, foot, &p1, &q1) != 0 || std::fabs(p1 - p0) < 1e-4)
        return;
    for (int j = 0; j < 2; j++) {
        double F[3], p = 0, d = 0;
        if (project_point_to_string(o->axis, L + 3 * j, F, &p, &d) != 0)
            continue;
        // Straight-line rule through O's two ends, also used beyond them. With places 0 and 10 and
        // radii 2 and 4, an end at place 5 gets radius 3 and one at place 15 gets radius 5.
        const double R = (p - p0) * (q1 - q0) / (p1 - p0) + q0;
        // F and d refer to O's axis, which is where S's axis is being put, so the end lands at
        // radius R about the new axis while its axial place stays.
        spa_scale_end(N + 3 * j, F, d, R);
        if (vfix_debug()) {
            progress_debug("srev type4 iso v orig string pt %.9f %.9f %.9f\n", L[3 * j], L[3 * j + 1], L[3 * j + 2]);
            progress_debug("srev type4 iso v new  string pt %.9f %.9f %.9f\n", N[3 * j], N[3 * j + 1], N[3 * j + 2]);
        }
    }
}

// The edge's curve entry and S for a type-4 refit, with its trace line;
// -1 when either is missing or the edge has a vertex row missing.
int spa_refit_start(gco_block *store, int S, const edge_data &e, srevolution **s)
{
    // Shared opening of both refits. The returned id is the edge's curve entry, and *s is set for
    // the caller, which should use it only when the id is not negative.
    const int cid = sfix_edge_curve(store, e);
    *s = sfix_srev(store, S);
    // A negative vrow marks a missing vertex row; the refits index verts with it, so this test has
    // to come before them.
    if (cid < 0 || !*s || e.vrow[0] < 0 || e.vrow[1] < 0)
        return -1;
    if (vfix_debug())
        progress_debug("srev type4 curve %d fix\n", cid);
    return cid;
}

}  // namespace

// With s = 10 and q = 4, case 0 gives 6 and case 2 gives 14; with s = 3 and q = 8, case 1 gives 5.
// A value other than 0 or 1 is treated as case 2, so the caller must refuse an undecided side
// beforehand.
double srev_type4v_radius(int side_case, double s, double q)
{
    return side_case == 0 ? s - q : (side_case == 1 ? q - s : s + q);
}

// Works out the new axis and generator from the old records, writes them together, and then
// rebuilds the shared edges from the changed S. The edges must come last because their circles are
// extracted from S itself.
int fix_srev_type4(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts)
{
    const constraint_entry &c = table[row].constraints[index];
    // Along a shared meridian the two axes stay apart, so the step below that lays S's axis on O's
    // line must not be reached.
    if (c.iso_type == 2)
        return fix_srev_type4v(store, row, table, S, index, faces, edges, verts);
    const int O = c.gco_id;
    srevolution *s = sfix_srev(store, S);
    const srevolution *o = sfix_srev(store, O);
    double SA[6], SD[3], OA[6], Do[3];
    if (spa_axes(s, o, SA, SD, OA, Do) != 0)
        return -1;
    const double *B0 = OA;
    double A[6];
    // Each end of S's axis goes to its foot on O's axis line. The ends keep their order, so an S
    // axis running against O's direction still does so afterwards.
    for (int j = 0; j < 2; j++) {
        double R[3];
        const double t = spa_radial(B0, Do, SA + 3 * j, R);
        for (int k = 0; k < 3; k++)
            A[3 * j + k] = B0[k] + Do[k] * t;
    }
    // The new generator is worked out into locals and written with the axis.
    const int kind = sfix_generator_kind(s);
    conic new_conic{};
    double new_line[6];
    bool conic_set = false, line_set = false, use_tau = false;
    double tau = 0.0;
    // The circle is fixed by O: value2 is its parameter on O's generator, and h and l are the
    // place and radius found there. value1 is the matching parameter on S's generator.
    if (c.iso_type == 1) {
        double G[3], Rg[3];
        if (eval_generator(o->generator, 1, &c.value2, 0, G) != 0)
            return -1;
        const double h = spa_radial(B0, Do, G, Rg), l = util_vector_norm(Rg);
        if (kind == CONIC) {
            if (spa_conic_through(static_cast<const conic *>(s->generator->curve), c.value1, B0, Do, h, l,
                                  &new_conic) != 0)
                return -1;
            conic_set = true;
        } else if (spa_line(s)) {
            const double *L = static_cast<const string *>(s->generator->curve)->sections[0].points;
            if (spa_line_through(L, B0, Do, h, l, new_line, &tau, &line_set) != 0)
                return -1;
            // The shift may put the circle at another parameter than the one the edge row holds,
            // so tau is used for the refit whenever the line was moved.
            use_tau = line_set;
        }
    } else if (kind != 0 && kind == sfix_generator_kind(o)) {
        if (kind == CONIC && vfix_debug())
            progress_debug("Srev type4 conic iso v required\n");
        else if (kind == PCURVE && vfix_debug())
            progress_debug("Srev type4 pcurve iso v required\n");
        else if (kind == STRING && spa_line(s) && spa_line(o)) {
            spa_line_along(o, static_cast<const string *>(s->generator->curve)->sections[0].points, new_line);
            line_set = true;
        }
    }
    // This flag only decides whether the axis is traced. The axis is written in either case, even
    // for a move below the threshold.
    bool axis_moved = false;
    for (int k = 0; k < 6; k++)
        axis_moved = axis_moved || std::fabs(A[k] - SA[k]) > vfix_mm(kShiftMm);
    if (vfix_debug() && axis_moved)
        spa_trace_axis("srev type4 modded axis \n", "%-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f\n", SA, A);
    std::memcpy(s->axis->sections[0].points, A, sizeof A);
    if (conic_set)
        *static_cast<conic *>(s->generator->curve) = new_conic;
    if (line_set)
        std::memcpy(static_cast<string *>(s->generator->curve)->sections[0].points, new_line, sizeof new_line);
    // Called once, after both axis and generator are in place and before the refits read S, so S
    // is never reported while only half of it has changed.
    sfix_touched(s);
    const std::vector<int> shared = pfix_shared_edges(faces[row], edges, S, O);
    if (shared.empty()) {
        progress_error("Error in location of srev type4 constraint edge\n");
        return -1;
    }
    int result = 0;
    for (int r : shared) {
        if (c.iso_type != 1)
            continue;
        // iso1 belongs to surf1 and iso2 to the other side, so the row has to be asked which side
        // S is on.
        const double w = use_tau ? tau : (edges[r].surf1 == S ? edges[r].iso1 : edges[r].iso2);
        // A failing edge turns the result into -1 but does not stop the loop, so the remaining
        // shared edges still follow the new surface.
        if (refit_srev_type4_edge(store, S, r, w, edges, verts) != 0) {
            sfix_report(0, "Error in refix of srev type4 edge %d\n", edges[r].id);
            result = -1;
        }
    }
    return result;
}

// The new axis and line are held in A and N until every check has passed, so a refusal before the
// writes leaves S untouched. After them only the refit of the edge can fail.
int fix_srev_type4v(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts)
{
    const constraint_entry &c = table[row].constraints[index];
    const int O = c.gco_id;
    srevolution *s = sfix_srev(store, S);
    const srevolution *o = sfix_srev(store, O);
    double SA[6], SD[3], OA[6], D[3];
    if (c.iso_type != 2 || spa_axes(s, o, SA, SD, OA, D) != 0)
        return -1;
    // D is a local copy of O's direction. Pointing it the way S's axis runs keeps the first axis
    // point first; with opposed directions the turn would swap the ends.
    if (dot(SD, D) < 0.0)
        for (double &x : D)
            x = -x;
    // S's axis turned about its midpoint parallel to O's.
    const double M[3] = {0.5 * (SA[0] + SA[3]), 0.5 * (SA[1] + SA[4]), 0.5 * (SA[2] + SA[5])};
    double A[6];
    // Each end's offset from the midpoint is projected on D, so the midpoint stays and the length
    // shrinks by the cosine of the turn. An axis that is already parallel comes out unchanged.
    for (int j = 0; j < 2; j++) {
        const double d[3] = {SA[3 * j] - M[0], SA[3 * j + 1] - M[1], SA[3 * j + 2] - M[2]}, t = dot(d, D);
        for (int k = 0; k < 3; k++)
            A[3 * j + k] = M[k] + D[k] * t;
    }
    const std::vector<int> shared = pfix_shared_edges(faces[row], edges, S, O);
    // One vertex of one edge decides on which side the axes lie, so exactly one shared edge is
    // required; several could give different answers.
    if (shared.size() != 1) {
        sfix_report(
            0,
            shared.empty() ? "Error in srev4v edge identification\n" : "Error in srev4v multiple edge identification\n",
            0);
        return -1;
    }
    const int r = shared[0];
    const double w = edges[r].surf1 == S ? edges[r].iso1 : edges[r].iso2;
    const int eid = edges[r].id;
    if (vfix_entity_type(store->gco_data, store->num_ents, eid) != EDGE)
        return -1;
    const double *V = vfix_vertex_org(store->gco_data, store->num_ents,
                                      static_cast<const edge *>(store->gco_data[eid].entity)->vertid[0]);
    if (!V)
        return -1;
    double F[3], Fo[3], t = 0, dS = 0, dO = 0, sep = 0;
    util_project_point_to_line(A, A + 3, V, 3, F, &t, &dS);
    if (project_point_to_string(o->axis, V, Fo, &t, &dO) != 0)
        return -1;
    // sep is the distance between the two axes, measured from the foot of the vertex on O's axis.
    // dS and dO are the vertex's distances from S's new axis and from O's.
    util_project_point_to_line(A, A + 3, Fo, 3, F, &t, &sep);
    int side = -1;
    // On a shared meridian the vertex lies in the plane of both axes, so the largest distance is
    // the sum of the other two and names the side. sep 10, dS 6, dO 4 gives case 0; sep 3, dS 5,
    // dO 8 gives case 1; sep 3, dS 7, dO 4 gives case 2.
    if (sep > dS && sep > dO)
        side = 0;
    else if (dO > dS && dO > sep)
        side = 1;
    else if (dS > dO && dS > sep)
        side = 2;
    // A tie for the largest distance, as when the vertex lies on one of the axes, leaves the side
    // open and the fix refuses.
    if (side < 0) {
        sfix_report(0, "Error in srev4v mutuality check\n", 0);
        return -1;
    }
    const int kind = sfix_generator_kind(s);
    if (kind == 0 || kind != sfix_generator_kind(o))
        return -1;
    double N[6];
    bool line_set = false;
    if (kind == CONIC && vfix_debug()) {
        progress_debug("Srev type4v conic iso v required\n");
    } else if (kind == PCURVE && vfix_debug()) {
        progress_debug("Srev type4v pcurve iso v required\n");
    } else if (kind == STRING && spa_line(s) && spa_line(o)) {
        const double *Q = static_cast<const string *>(o->generator->curve)->sections[0].points;
        const double *G = static_cast<const string *>(s->generator->curve)->sections[0].points;
        double Qf[6], q[2], p[2], sk[2], dummy[3];
        bool ok = project_point_to_string(o->axis, Q, Qf, &t, &q[0]) == 0 &&
                  project_point_to_string(o->axis, Q + 3, Qf + 3, &t, &q[1]) == 0;
        // O's two axis feet are carried over to S's new axis: p holds their places there and sk
        // the distance between the axes at each, so O's radii can be restated about S.
        for (int k = 0; k < 2 && ok; k++)
            util_project_point_to_line(A, A + 3, Qf + 3 * k, 3, dummy, &p[k], &sk[k]);
        if (ok && std::fabs(p[1] - p[0]) >= 1e-4) {
            // Between parallel axes the distance is the same at both feet. A difference above
            // 1e-11 means the turn did not make them parallel, and the radii below would have no
            // meaning.
            if (std::fabs(sk[1] - sk[0]) > 1e-11) {
                sfix_report(0, "Error in srev4v axis fix\n", 0);
                return -1;
            }
            const double R0 = srev_type4v_radius(side, sk[0], q[0]), R1 = srev_type4v_radius(side, sk[1], q[1]);
            std::memcpy(N, G, sizeof N);
            for (int m = 0; m < 2; m++) {
                double Fm[3], pm = 0, d = 0;
                util_project_point_to_line(A, A + 3, G + 3 * m, 3, Fm, &pm, &d);
                // Same straight-line rule as in spa_line_along, but with O's radii restated about
                // S. In case 0 with s = 10, O's radii 4 and 6 at places 0 and 20 become 6 and 4,
                // so an end at place 5 gets radius 5.5.
                const double R = (pm - p[0]) * (R1 - R0) / (p[1] - p[0]) + R0;
                spa_scale_end(N + 3 * m, Fm, d, R);
                if (vfix_debug() && std::fabs(R - d) > 1e-9) {
                    progress_debug("srev type4v iso v orig string pt %d %.9f %.9f %.9f\n", m, G[3 * m], G[3 * m + 1],
                                   G[3 * m + 2]);
                    progress_debug("srev type4v iso v new  string pt %.9f %.9f %.9f\n", N[3 * m], N[3 * m + 1],
                                   N[3 * m + 2]);
                }
            }
            line_set = true;
        }
    }
    bool moved = false;
    for (int k = 0; k < 6; k++)
        moved = moved || std::fabs(A[k] - SA[k]) > 1e-9;
    if (moved && vfix_debug()) {
        spa_trace_axis("srev type4v original axis \n", "%-.9f %-.9f %-.9f, %-.9f %-.9f %-.9f\n", SA, nullptr);
        spa_trace_axis("srev type4 modded axis \n", "%-.9f %-.9f %-.9f, %-.9f %-.9f %-.9f\n", A, nullptr);
    }
    // The refit extracts S's meridian, so axis and generator have to be written before it is
    // called.
    std::memcpy(s->axis->sections[0].points, A, sizeof A);
    if (line_set)
        std::memcpy(static_cast<string *>(s->generator->curve)->sections[0].points, N, sizeof N);
    sfix_touched(s);
    if (refit_srev_type4v_edge(store, S, r, w, edges, verts) != 0) {
        sfix_report(0, "Error in refix of srev type4v edge %d\n", eid);
        return -1;
    }
    return 0;
}

// S is read but not changed here. The edges are rebuilt from its present shape with each row's own
// iso parameter, and an iso type other than 1 or 2 passes with 0.
int fix_srev_echo_type4(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts)
{
    const constraint_entry &c = table[row].constraints[index];
    if (!sfix_srev(store, c.gco_id))
        return -1;
    const std::vector<int> shared = pfix_shared_edges(faces[row], edges, S, c.gco_id);
    if (shared.empty()) {
        progress_debug("Error in location of srev echo type4 constraint edge\n");
        return -1;
    }
    int result = 0;
    for (int r : shared) {
        const double w = edges[r].surf1 == S ? edges[r].iso1 : edges[r].iso2;
        int got = 0;
        if (c.iso_type == 1)
            got = refit_srev_type4_edge(store, S, r, w, edges, verts);
        else if (c.iso_type == 2)
            got = refit_srev_type4v_edge(store, S, r, w, edges, verts);
        if (got != 0) {
            sfix_report(0, "Error in refix of srev echo type4 edge %d\n", edges[r].id);
            result = -1;
        }
    }
    return result;
}

int refit_srev_type4_edge(gco_block *store, int S, int edge, double w, const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    const edge_data &e = edges[edge];
    srevolution *s = nullptr;
    const int cid = spa_refit_start(store, S, e, &s);
    if (cid < 0)
        return -1;
    const bool debug = vfix_debug();
    // The arc goes into the store before anything else, so that the spa_decision tangents and the
    // normal comparison below all work on the same conic.
    if (vfix_entity_type(E, n, cid) == PCURVE) {
        conic *arc = nullptr;
        if (convert_pcurve_to_arc(static_cast<pcurve *>(E[cid].entity), 0.001, &arc) == 0 && arc)
            sfix_replace_curve(store, cid, CONIC, arc);
    }
    if (vfix_entity_type(E, n, cid) != CONIC) {
        progress_error("Error - srev type4 curve %d is not conic \n", cid);
        return -1;
    }
    const conic *old = static_cast<const conic *>(E[cid].entity);
    const bool closed = sfix_closed_edge(store, e);
    // The generator parameter of the circle from the vertices' settlement.
    int dec[2];
    // Both start at the edge's own parameter, so a settled vertex whose foot on S cannot be found
    // falls back to w.
    double u[2] = {w, w};
    for (int i = 0; i < 2; i++) {
        const vertex_data &v = verts[e.vrow[i]];
        const double *V = vfix_vertex_org(E, n, v.id);
        if (!V)
            return -1;
        dec[i] = spa_decision(E, v, V, cid);
        double out9[9], uv[2];
        if (dec[i] == 2 && vfix_foot(E, S, V, 1e-10, 0, 1, out9, uv) == 0)
            u[i] = uv[0];
    }
    // Two settled vertices within 0.01 of each other share the circle: 2.000 and 2.004 give 2.002.
    // Further apart the first one wins, since an average would miss both. A single settled vertex
    // decides alone.
    double x = w;
    if (dec[0] == 2 && dec[1] == 2)
        x = std::fabs(u[0] - u[1]) < 0.01 ? 0.5 * (u[0] + u[1]) : u[0];
    else if (dec[0] == 2)
        x = u[0];
    else if (dec[1] == 2)
        x = u[1];
    int kind = 0;
    void *fresh = nullptr;
    if (extract_srevolution_iso_curve(s, 1, x, 0, &kind, &fresh) != 0 || !fresh || kind != CONIC) {
        sfix_free_curve(kind, &fresh);
        return -1;
    }
    conic *circle = static_cast<conic *>(fresh);
    // Column 2 is the conic's normal. If the new one points the other way, the circle is reversed,
    // so the edge still runs from its first vertex to its second. This has to precede the
    // projections that yield the angles.
    double n_old[3], n_new[3];
    sfix_conic_column(old, 2, n_old), sfix_conic_column(circle, 2, n_new);
    if (dot(n_old, n_new) < 0.0)
        reverse_conic(&circle);
    double angle[2] = {0, 0};
    // A closed edge has one vertex, so only the first is handled and the second angle follows from
    // it.
    for (int i = 0; i < (closed ? 1 : 2); i++) {
        vertex_data &v = verts[e.vrow[i]];
        double *V = vfix_vertex_org(E, n, v.id);
        if (debug && v.ctype != 0)
            progress_debug("Vertex already set %d\n", v.ccurve1);
        double foot[3], d = 0;
        if (project_point_to_conic_section(circle, V, foot, &angle[i], &d) != 0) {
            if (debug)
                progress_debug("srev type4 vertex shift Error\n");
            free_conic(&circle);
            return -1;
        }
        const double was[3] = {V[0], V[1], V[2]};
        if (v.ctype == 0) {
            std::memcpy(V, foot, sizeof foot);
            if (debug)
                spa_trace_shift("srev type4 vertex %d shift", v.id, was, V, " %-.8f");
        } else if (v.ctype == 1) {
            // A vertex bound to one curve may move only along that curve, so it is slid to where
            // the curve meets S at generator parameter x, instead of being dropped on the circle's
            // nearest point.
            const int ct = vfix_entity_type(E, n, v.ccurve1);
            double out9[9], uv[2] = {x, 0.5}, X[3] = {V[0], V[1], V[2]}, t = 0;
            // Started from the vertex's own place on S, u held on the circle.
            if (vfix_foot(E, S, V, 1e-10, 0, 1, out9, uv) != 0)
                uv[1] = 0.5;
            uv[0] = x;
            if (ct < 0 || iterate_point_onto_surface_curve(E[v.ccurve1].entity, ct, E, S, 1, uv, X, 1e-10, &t) != 0) {
                free_conic(&circle);
                return -1;
            }
            std::memcpy(V, X, sizeof X);
            // The angle found above belonged to the old position, so it is taken again after the
            // slide.
            if (project_point_to_conic_section(circle, V, foot, &angle[i], &d) != 0) {
                free_conic(&circle);
                return -1;
            }
            if (debug) {
                progress_debug("srev type4 vertex %d constrained to %d and %d\n", v.id, v.ccurve1, cid);
                spa_trace_shift("srev type4 vertex %d shift", v.id, was, V, " %-.9f");
            }
        } else if (debug && d > 1e-9) {
            progress_debug("srev type4 fixed vertex %d error %.9f", v.id, d);
        }
        sfix_mark_vertex(v, cid, i);
    }
    // The range must rise. Angles 5.5 and 1.0 become 5.5 and about 7.28, the short way across zero
    // instead of backwards round the circle.
    if (closed)
        angle[1] = angle[0] + QX_TWO_PI;
    else if (angle[1] < angle[0])
        angle[1] += QX_TWO_PI;
    circle->start_angle = angle[0];
    circle->end_angle = angle[1];
    // The trace reads the old record, so it comes before the replacement. After that the store
    // holds the circle and it is not freed here.
    spa_trace_change({CONIC, E[cid].entity}, CONIC, circle);
    sfix_replace_curve(store, cid, CONIC, circle);
    return 0;
}

int refit_srev_type4v_edge(gco_block *store, int S, int edge, double w, const edge_data *edges, vertex_data *verts)
{
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    const edge_data &e = edges[edge];
    srevolution *s = nullptr;
    const int cid = spa_refit_start(store, S, e, &s);
    if (cid < 0)
        return -1;
    const bool debug = vfix_debug();
    int kind = 0;
    void *fresh = nullptr;
    if (extract_srevolution_iso_curve(s, 2, w, 0, &kind, &fresh) != 0 || !fresh ||
        (kind != CONIC && kind != STRING && kind != PCURVE)) {
        sfix_free_curve(kind, &fresh);
        return -1;
    }
    const bool closed = sfix_closed_edge(store, e);
    {
        const double *V = vfix_vertex_org(E, n, verts[e.vrow[0]].id);
        double Told[3], foot[3], t = 0, d = 0, at[6];
        // Old and new directions are compared at the first vertex before any vertex moves, while
        // that vertex still fits the old curve.
        if (!V || spa_tangent(E, cid, V, Told) != 0 || project_point_to_curve(fresh, kind, V, foot, &t, &d) != 0 ||
            spa_curve_deriv(fresh, kind, t, at) != 0) {
            sfix_free_curve(kind, &fresh);
            return -1;
        }
        if (dot(Told, at + 3) < 0.0)
            spa_reverse(fresh, kind);
    }
    double param[2] = {0, 0};
    for (int i = 0; i < (closed ? 1 : 2); i++) {
        vertex_data &v = verts[e.vrow[i]];
        double *V = vfix_vertex_org(E, n, v.id);
        if (debug && v.ctype != 0)
            progress_debug("Vertex already set %d\n", v.ccurve1);
        double foot[3], d = 0;
        if (!V || project_point_to_curve(fresh, kind, V, foot, &param[i], &d) != 0) {
            if (debug)
                progress_debug("srev type4v vertex shift Error\n");
            sfix_free_curve(kind, &fresh);
            return -1;
        }
        const double was[3] = {V[0], V[1], V[2]};
        bool mark = true;
        if (v.ctype == 0) {
            std::memcpy(V, foot, sizeof foot);
            if (debug)
                spa_trace_shift("srev type4v vertex %d shift", v.id, was, V, " %-.8f");
        } else if (v.ctype == 1 || v.ctype == 2) {
            // A bound vertex goes to the meeting point of two tangent lines, one of the new curve
            // at the foot and one of its own curve at the vertex. For straight curves this is
            // exact; for bent ones it is a single step.
            double at[6], Tc[3], t1 = 0, t2 = 0, X[3];
            bool moved = false;
            if (v.ctype == 1) {
                if (spa_curve_deriv(fresh, kind, param[i], at) != 0 || spa_tangent(E, v.ccurve1, V, Tc) != 0) {
                    mark = false;
                } else {
                    const double a = dot(at + 3, at + 3), b = dot(Tc, Tc);
                    // A zero tangent gives cosine 1, which reads as parallel and keeps the vertex
                    // where it is.
                    const double cs = a > 0 && b > 0 ? dot(at + 3, Tc) / std::sqrt(a * b) : 1.0;
                    // The lines must differ in direction by about 18 degrees, a cosine below 0.95;
                    // flatter crossings could throw the vertex far away.
                    if (std::fabs(1.0 - std::fabs(cs)) > 0.05 &&
                        util_intersect_lines_3d(foot, at + 3, V, Tc, &t1, &t2, X) == 1) {
                        std::memcpy(V, X, sizeof X);
                        // The range end has to follow the vertex, so its parameter is taken anew
                        // from the moved position.
                        moved = project_point_to_curve(fresh, kind, V, foot, &param[i], &d) == 0;
                        if (debug)
                            spa_trace_shift("srev type4v vertex %d shift", v.id, was, V, " %-.8f");
                    }
                }
            }
            if (!moved && debug) {
                if (d < 1e-9)
                    progress_debug("srev type4v vertex %d ok\n", v.id);
                else
                    progress_debug("srev type4v vertex %d error %.8f\n", v.id, d);
            }
        }
        if (mark)
            sfix_mark_vertex(v, cid, i);
    }
    if (kind == CONIC) {
        conic *c = static_cast<conic *>(fresh);
        if (closed)
            param[1] = param[0] + QX_TWO_PI;
        else if (param[1] < param[0])
            param[1] += QX_TWO_PI;
        c->start_angle = param[0];
        c->end_angle = param[1];
    } else if (kind == STRING) {
        string *g = static_cast<string *>(fresh);
        if (param[0] > param[1] && debug)
            progress_debug("Error in srev type4v string\n");
        double P[6];
        // Both ends are evaluated into P first, because the evaluation reads the points that are
        // then overwritten. The line is thus cut exactly to the two vertex parameters.
        if (eval_string(g, 2, param, 0, P) == 0)
            std::memcpy(g->sections[0].points, P, sizeof P);
    } else {
        pcurve *pc = static_cast<pcurve *>(fresh);
        if (param[0] > param[1]) {
            if (debug)
                progress_debug("Error in srev type4v pcurve\n");
        } else {
            // A pcurve keeps its points and is only trimmed. The cache is dropped because it was
            // built before the trim changed.
            pc->trim = 1;
            pc->trim_start = param[0];
            pc->trim_end = param[1];
            free_pcurve_cache(&pc->cache);
        }
    }
    spa_trace_change({vfix_entity_type(E, n, cid), E[cid].entity}, kind, fresh);
    sfix_replace_curve(store, cid, kind, fresh);
    return 0;
}
