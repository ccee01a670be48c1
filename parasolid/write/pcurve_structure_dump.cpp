/*
 * Prints a pcurve record to the progress file one knot segment at a time, and holds the span
 * evaluation and curvature formula those lines rest on. The record is resolved first, then its
 * knots are grouped into distinct values with multiplicities; a record without usable poles, or
 * knots that fail to group, end the dump early. After that a running pole offset walks the
 * segments: both ends of a segment are evaluated on that segment's own poles, then its length and
 * poles are listed. A line that starts with an asterisk marks a suspect value or a failed step.
 */
#include "parasolid/write/pcurve_structure_dump.h"

#include "brep/check/edge_lengths.h"
#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/bspline_basis.h"
#include "geometry/kernels/curve_lengths.h"
#include "parasolid/write/diagnostic_support.h"

#include <cmath>
#include <vector>

int eval_pcurve_span(const pcurve *pc, double t, int pole_offset, int nderiv, int add_origin, double *out)
{
    if (!pc || !pc->points || pc->degree < 1 || pc->npoints < pc->degree + 1)
        return -1;
    const int k = pc->degree;
    // The span draws on poles pole_offset to pole_offset + k, so a cubic with 7 poles accepts
    // offsets 0 to 3 and refuses 4, which would reach for an eighth pole.
    if (pole_offset < 0 || pole_offset + k > pc->npoints - 1)
        return -1;
    const int nd = nderiv < 0 ? 0 : nderiv > 2 ? 2 : nderiv;
    // Holds the knots that pcurve_knots supplies for a record without its own. It is declared
    // outside the branch because U then points into it and must stay valid through the basis
    // evaluation.
    std::vector<double> implied;
    const double *U = pc->knots;
    if (!U) {
        implied = pcurve_knots(pc);
        U = implied.data();
    }
    // One row of k + 1 basis values for the point and one for each derivative: a cubic with second
    // derivatives needs 3 x 4 = 12 doubles.
    std::vector<double> table(size_t((nd + 1) * (k + 1)));
    if (eval_bspline_basis_derivs(k, U, t, nd, pole_offset, table.data()) != 0)
        return -1;
    // Only the span's poles are copied: a dump evaluates every segment.
    std::vector<double> xyz(size_t(3 * (k + 1)));
    std::vector<double> w(size_t(k + 1));
    bool equal = true;
    for (int c = 0; c <= k; c++) {
        const double *p = pc->points + 4 * (pole_offset + c);
        for (int j = 0; j < 3; j++)
            xyz[size_t(3 * c + j)] = p[j];
        w[size_t(c)] = p[3];
        if (std::fabs(p[3] - pc->points[4 * pole_offset + 3]) > 1e-8)
            equal = false;
    }
    // The rational flag alone does not decide. Equal weights cancel out of the quotient, so such a
    // span can take the polynomial way.
    const int rational = pc->rational > 0 && !equal ? 1 : 0;
    const double zero[3] = {0.0, 0.0, 0.0};
    // Poles are stored relative to the record's origin. With add_origin other than 1 a zero origin
    // is passed and the point stays in that local frame.
    const double *origin = add_origin == 1 ? pc->origin : zero;
    return eval_rational_derivatives(xyz.data(), w.data(), k, rational, 3, nd, table.data(), 0, origin, out) == 0 ? 0
                                                                                                                  : -1;
}

void calc_curvature(const double d1[3], const double d2[3], double *out)
{
    double c[3];
    // For d1 = (2, 0, 0) and d2 = (0, 4, 0) the cross product has length 8 and the speed is 2, so
    // the result is 8 / 8 = 1. The speed test keeps a zero first derivative out of the division.
    util_cross_product(d1, d2, c);
    const double cross = util_vector_norm(c);
    const double speed = util_vector_norm(d1);
    *out = cross <= 1e-6 || speed <= 0.0 ? 0.0 : cross / (speed * speed * speed);
}

namespace {

void magnitude_line(const double d[3])
{
    // The normalising call works in place and d belongs to the caller, so it gets a copy.
    double u[3] = {d[0], d[1], d[2]};
    const double m = util_vector_norm(d);
    util_normalise_vector_or_zero(u);
    if (m < 1e-5)
        progress_info("*         Magnitude = %.13f, Unit dirn = %.13f %.13f %.13f\n", m, u[0], u[1], u[2]);
    else
        progress_info("          Magnitude = %.13f, Unit dirn = %.13f %.13f %.13f\n", m, u[0], u[1], u[2]);
}

// e is one block of nine doubles from eval_pcurve_span: the point at 0, du at 3, d2u at 6. The
// limit 1e11 catches the 1e12 that segment_lines passes for zero curvature; a real radius above it
// is shown as infinite too.
void end_lines(const double *e, double cur, double rad)
{
    progress_info("       Pnt  =  %f %f %f\n", e[0], e[1], e[2]);
    progress_info("       du   =  %f %f %f\n", e[3], e[4], e[5]);
    magnitude_line(e + 3);
    progress_info("       d2u  =  %f %f %f\n", e[6], e[7], e[8]);
    if (rad > 1e11)
        progress_info("               (Cur = %f, Rad = Infinite)\n", cur);
    else
        progress_info("               (Cur = %f, Rad = %f)\n", cur, rad);
}

void invalid_knots(const pcurve *pc, const std::vector<double> &knots, double checked)
{
    progress_info("*      Possible invalid knot vector. Terminating dump.\n");
    progress_info("         Tolerance checked to = %.15f\n", checked);
    progress_info("     \n");
    if (pc->form == 'n') {
        progress_info("     Knots ");
        knot_list_rows(knots, "      %.13f", 5, false);
    }
    progress_info("-------------------------------------------------\n");
}

void segment_lines(pcurve *pc, int i, int o, const knot_groups &g, const double *a, const double *b, double tolerance)
{
    const double K0 = g.values.front(), Ks = g.values.back();
    const double ki = g.values[size_t(i)], kn = g.values[size_t(i + 1)];
    progress_info("     Segment %d\n", i);
    progress_info("      Param range [%.13f, %.13f]  Diff = %.13f\n", ki, kn, kn - ki);
    // The share is measured over the whole knot range: with knots from 0 to 4, a segment that
    // starts at 1 is reported at 25 per cent.
    progress_info("       %.13f is %f per cent along param range\n", ki, (ki - K0) * 100.0 / (Ks - K0));
    const double *ends[2] = {a, b};
    for (int e = 0; e < 2; e++) {
        double cur = 0.0;
        calc_curvature(ends[e] + 3, ends[e] + 6, &cur);
        progress_info(e == 0 ? "      Start:\n" : "      End:\n");
        end_lines(ends[e], cur, cur > 0.0 ? 1.0 / cur : 1e12);
    }
    // The multiplicity at the segment's far end, which is also the step by which the caller moves
    // the pole offset for the next segment.
    progress_info("       Mult =  %d\n", g.mults[size_t(i + 1)]);
    const double range[2] = {ki, kn};
    double length = 0.0;
    if (calc_pcurve_range_length(pc, range, &length) != 0) {
        progress_info("*      UNABLE TO CALC SEGMENT LENGTH\n");
    } else {
        if (length > tolerance)
            progress_info("      Segment length =  %.13f\n", length);
        else
            progress_info("*     Segment length =  %.13f\n", length);
        progress_info("      Length per unit param for segment = %.13f\n", length / (kn - ki));
    }
    progress_info("      Control points affecting this segment:\n");
    for (int k = 0; k <= pc->degree; k++) {
        // Four doubles per pole, x y z and weight. The origin is added for display, and a weight
        // of zero or less earns the asterisk.
        const double *p = pc->points + 4 * (o + k);
        progress_info(p[3] > 0.0 ? "       Index [%d] (%f %f %f %f)\n" : "*      Index [%d] (%f %f %f %f)\n", o + k,
                      p[0] + pc->origin[0], p[1] + pc->origin[1], p[2] + pc->origin[2], p[3]);
    }
}

}  // namespace

void dump_pcurve_structure(gco_data *entries, int id, const pcurve *record, double tolerance)
{
    const pcurve *rec = record;
    // A non-negative id overrides the record argument. An empty entry or one of another type
    // becomes null and is reported below as having no usable poles.
    if (id >= 0)
        rec = entries && entries[id].header && entries[id].header->entity_type == PCURVE
                  ? static_cast<const pcurve *>(entries[id].entity)
                  : nullptr;
    progress_info("----------- GCO PCURVE OBJECT STRUCTURE -----------\n");
    if (id >= 0)
        progress_info("     Gco id of Pcurve = %d\n", id);
    if (!rec || !rec->points || rec->degree < 1 || rec->npoints < rec->degree + 1) {
        progress_info("*      Pcurve has no usable poles\n");
        progress_info("-------------------------------------------------\n");
        return;
    }
    pcurve *pc = const_cast<pcurve *>(rec);
    rational_flags_kept flags;  // the length services may set an all-equal-weights curve polynomial
    flags.keep(pc);
    progress_info("     Pcurve degree    = %d\n", pc->degree);
    progress_info("     # of control pts = %d\n", pc->npoints);
    const std::vector<double> knots = pcurve_knots(pc);
    const double R = knots.back() - knots.front();
    knot_groups g;
    const int status = group_knots_tightening(knots.data(), int(knots.size()), pc->degree, &g);
    if (status == KNOTS_END_BELOW_DEGREE) {
        progress_info("*      Multiplicity < deg found at one end of knot vector\n");
        invalid_knots(pc, knots, R * 1e-8);
        return;
    }
    // Each rejected pass tightened the tolerance tenfold: with a knot range of 2 the lines show
    // 2e-9, then 2e-10, and so on.
    for (int r = 1; r <= g.rejected; r++)
        progress_info("* Multiplicity > deg found. Tightening knot tol to %.15f\n", R * 1e-8 / std::pow(10.0, r));
    // Fewer than two distinct knots leave no segment to walk.
    if (status == KNOTS_ABOVE_DEGREE || g.values.size() < 2) {
        invalid_knots(pc, knots, R * 1e-11);
        return;
    }
    const int s = int(g.values.size()) - 1;
    progress_info("     Knot vector OK with tol %.15f\n", R * g.rel_tol);
    progress_info("     # of segments    = %d\n", s);
    progress_info("     Pcurve org       = %.13f, %.13f, %.13f\n", pc->origin[0], pc->origin[1], pc->origin[2]);
    progress_info("     Start param      = %.13f\n", g.values.front());
    progress_info("     End param        = %.13f (Diff = %.13f)\n", g.values.back(),
                  g.values.back() - g.values.front());
    if (pc->trim != 0) {
        progress_info("     Trimflag is set:\n");
        progress_info("       Extents are [%.13f, %.13f] (Diff = %.13f)\n", pc->trim_start, pc->trim_end,
                      pc->trim_end - pc->trim_start);
    }
    progress_info(pc->rational == 1 ? "     Pcurve is rational\n" : "     Pcurve is NOT rational\n");
    if (s > 1) {
        bool all = true;
        // Interior knots have indices 1 to s - 1, and the first of them is the reference; the two
        // end knots are left out.
        for (int i = 2; i < s; i++)
            all = all && g.mults[size_t(i)] == g.mults[1];
        if (all)
            progress_info("     Intermediate knot mults are ALL = %d\n", g.mults[1]);
        else
            progress_info("     Intermediate knot mults are MIXED\n");
    }
    std::vector<double> ends(size_t(18));
    int o = 0;
    for (int i = 0; i < s; i++) {
        // Both ends use the same offset o, so derivatives at an interior knot are one-sided and a
        // kink shows as a difference between one segment's end and the next one's start.
        if (eval_pcurve_span(pc, g.values[size_t(i)], o, 2, 1, ends.data()) != 0 ||
            eval_pcurve_span(pc, g.values[size_t(i + 1)], o, 2, 1, ends.data() + 9) != 0) {
            progress_info("     Error obtaining derivative data\n");
            return;
        }
        segment_lines(pc, i, o, g, ends.data(), ends.data() + 9, tolerance);
        // Crossing a knot of multiplicity m drops m poles. For a cubic with multiplicities 4, 2, 4
        // the first segment uses poles 0 to 3 and the second poles 2 to 5.
        o += g.mults[size_t(i + 1)];
    }
    double total = 0.0;
    if (calc_pcurve_length(pc, &total) != 0) {
        progress_info("*      UNABLE TO CALC TOTAL CURVE LENGTH\n");
    } else {
        if (total > tolerance)
            progress_info("     Total curve length =  %.13f\n", total);
        else
            progress_info("*    Total curve length =  %.13f\n", total);
        progress_info("     Length per unit param for curve = %.13f\n", total / (g.values.back() - g.values.front()));
    }
    progress_info("     \n");
    if (pc->form == 'n') {
        progress_info("     Knots ");
        knot_list_rows(knots, "      %f", 8, false);
    }
    progress_info("-------------------------------------------------\n");
    flush_progress_file();
}
