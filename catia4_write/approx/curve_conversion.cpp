// Store pcurves as polynomial curve buffers for the CATIA V4 curve elements:
// the Bezier form directly, the uniform B-spline and NURBS forms through
// their power segments, trimmed to segment numbers and local parameters,
// with the pending visibility portions moved onto the segments.
#include "catia4_write/approx/curve_conversion.h"

#include "catia4_write/approx/power_segments.h"
#include "catia4_write/elements/curve_buffers.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/kernels/bezier_forms.h"
#include "geometry/kernels/bspline_eval.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// A trim value this far outside the curve is worth a warning; closer ones
// are rounding and are clamped quietly.
const double TRIM_REPORT_MARGIN = 5e-7;

// Chosen by the public entry points and passed down unchanged. It selects the buffer layout, how
// readily a clamped trim is reported, and whether the pending visibility portions are rewritten.
enum curve_family { MODEL_CURVE, DRAW_CURVE };

// Scales with the model: a model_dim of 10000 gives a tolerance of 0.001.
double point_tolerance(const cat_write_state *ws)
{
    return 1e-7 * ws->model_dim;
}

// The failure marker: 32 zero bytes that the receiver frees, or a null buffer with size 0 when
// even this small allocation fails.
void empty_block(unsigned char **buffer, int *size)
{
    *buffer = static_cast<unsigned char *>(calloc(1, 32));
    *size = *buffer ? 32 : 0;
}

// The buffer of nseg segments: fill_crv_buf or its x, y form.
void encode_block(curve_family family, int first, int last, double local_start, double local_end, int nseg, int degree,
                  const double *coeffs, unsigned char **buffer, int *size)
{
    // The size function and the fill function below must be picked by the same family, since the
    // fill writes into exactly the bytes counted here.
    int bytes = family == DRAW_CURVE ? cat_crv_buf_size_2d(nseg, degree) : cat_crv_buf_size(nseg, degree);
    *buffer = static_cast<unsigned char *>(calloc(1, size_t(bytes)));
    if (!*buffer) {
        progress_error("Error: Failed to malloc memory for curve buffer of %d segments\n", nseg);
        empty_block(buffer, size);
        return;
    }
    *size = bytes;
    if (family == DRAW_CURVE)
        fill_crv_buf_2d(first, last, local_start, local_end, nseg, degree, coeffs, *buffer);
    else
        fill_crv_buf(first, last, local_start, local_end, nseg, degree, coeffs, *buffer);
}

// Equal weights cancel out of a rational curve, so only a difference from the first weight counts:
// 2, 2, 2 gives false and 1, 0.7, 1 gives true. The points are groups of four doubles with the
// weight last, and the caller makes sure they are not null.
bool weights_vary(const pcurve *pc)
{
    for (int i = 1; i < pc->npoints; ++i)
        if (std::fabs(pc->points[4 * i + 3] - pc->points[3]) > 1e-6)
            return true;
    return false;
}

// Index (1-based) of the first segment whose end breakpoint exceeds value,
// searching from segment from; 0 when none.
int segment_after(const double *breaks, int nseg, int from, double value)
{
    // The comparison is strict, so a value on an inner breakpoint belongs to the segment that
    // starts there. With breaks 0, 1, 2 the value 1 gives segment 2, while 2, the curve's end,
    // gives 0.
    for (int k = from; k <= nseg; ++k)
        if (breaks[k] > value)
            return k;
    return 0;
}

// Maps segment k, counted from 1, onto 0 to 1: between breaks 1 and 3 the value 1.5 becomes 0.25.
// The segment must have a length above zero, or this divides by zero.
double local_value(const double *breaks, int k, double value)
{
    return (value - breaks[k - 1]) / (breaks[k] - breaks[k - 1]);
}

// Inverted trims refuse the curve; values outside the curve are clamped into
// the record with a warning. 0, or 1 (refused).
int check_trim(curve_family family, pcurve *pc, double first, double last)
{
    if (pc->trim_start > pc->trim_end) {
        progress_error("Error in curve data\n");
        progress_error("   trim curve start parameter > end parameter\n");
        return 1;
    }
    // The clamped value is written back into the pcurve because trim_to_segments reads it from
    // there afterwards.
    if (pc->trim_start < first) {
        // A draw curve reports any value outside its range, however small the excess, while a
        // model curve stays quiet within the margin.
        if (family == DRAW_CURVE) {
            progress_warning("Warning - trim draw curve start parameter < curve start\n");
            progress_warning("Value reset to %f\n", first);
        } else if (first - pc->trim_start > TRIM_REPORT_MARGIN) {
            progress_warning("Warning - trim curve start parameter %.18f < curve start %.18f\n", pc->trim_start, first);
            progress_warning("Value reset to %f\n", first);
        }
        pc->trim_start = first;
    }
    if (pc->trim_end > last) {
        if (family == DRAW_CURVE) {
            progress_warning("Warning - trim draw curve end parameter > curve end\n");
            progress_warning("Value reset to %f\n", last);
        } else if (pc->trim_end - last > TRIM_REPORT_MARGIN) {
            progress_warning("Warning - trim curve end parameter %.18f > curve end %.18f \n", pc->trim_end, last);
            progress_warning("Value reset to %f\n", last);
        }
        pc->trim_end = last;
    }
    return 0;
}

struct segment_range {
    int first, last;
    double local_start, local_end;
};

// With breaks 0, 1, 2, 3 and a trim from 0.5 to 2.25, the result is segments 1 to 3, starting at
// 0.5 in the first and ending at 0.25 in the last.
void trim_to_segments(const pcurve *pc, const double *breaks, int nseg, segment_range *r)
{
    // The whole curve is the default and also covers a trim end equal to the last breakpoint: the
    // search then finds no segment, and the last segment with local end 1 stands.
    r->first = 1;
    r->last = nseg;
    r->local_start = 0.0;
    r->local_end = 1.0;
    if (pc->trim < 1)
        return;
    int k = segment_after(breaks, nseg, 1, pc->trim_start);
    if (k > 0) {
        r->first = k;
        r->local_start = local_value(breaks, k, pc->trim_start);
    }
    // Searching from the first segment found keeps the last one from coming before it.
    int l = segment_after(breaks, nseg, r->first, pc->trim_end);
    if (l > 0) {
        r->last = l;
        r->local_end = local_value(breaks, l, pc->trim_end);
    }
}

// High byte first whatever the host's byte order: 300 is stored as 01 2C. Only the low 16 bits are
// kept.
void put_be16(unsigned char *at, int v)
{
    at[0] = static_cast<unsigned char>((v >> 8) & 0xFF);
    at[1] = static_cast<unsigned char>(v & 0xFF);
}

double clamp01(double v)
{
    return v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v;
}

// The pending visibility portions of the curve in segment numbers and local
// parameters; a portion standing for the whole curve stays as it is.
void convert_vis_ranges(cat_write_state *ws, const double *breaks, int nseg)
{
    if (!ws->crv_vis_list)
        return;
    // Each portion takes 32 bytes, and an incomplete one at the end of the list is left alone.
    // Portions are converted in place, from curve parameters to local ones, so a second pass over
    // the same list would misread them.
    for (int at = 0; at + 32 <= ws->crv_vis_size; at += 32) {
        unsigned char *item = ws->crv_vis_list + at;
        double r[2];
        // Copied through a local array because the list is plain bytes and need not be aligned for
        // doubles.
        memcpy(r, item + 16, 16);
        // Both values near zero are the sign of a portion that stands for the whole curve.
        if (std::fabs(r[0]) < 1e-5 && std::fabs(r[1]) < 1e-5)
            continue;
        int k = segment_after(breaks, nseg, 1, r[0]);
        // A portion starting at or beyond the curve's end keeps only the
        // end point of the last segment.
        if (k == 0)
            k = nseg;
        int m = segment_after(breaks, nseg, k, r[1]);
        if (m == 0)
            m = nseg;
        // Clamping matters when a search found nothing: with breaks 0, 1, 2 a start of 2.5 falls
        // back to segment 2 with local value 1.5, which becomes 1.
        double local[2] = {clamp01(local_value(breaks, k, r[0])), clamp01(local_value(breaks, m, r[1]))};
        memcpy(item + 16, local, 16);
        put_be16(item + 8, k);
        put_be16(item + 10, m);
    }
}

// Poles (x, y, z) and weights of a pcurve.
void split_points(const pcurve *pc, std::vector<double> &poles, std::vector<double> &weights)
{
    poles.resize(size_t(3 * pc->npoints));
    weights.resize(size_t(pc->npoints));
    for (int i = 0; i < pc->npoints; ++i) {
        for (int c = 0; c < 3; ++c)
            poles[size_t(3 * i + c)] = pc->points[4 * i + c];
        weights[size_t(i)] = pc->points[4 * i + 3];
    }
}

// Power segments of a B-spline, NURBS or rational Bezier pcurve, short ones
// merged and the origin added. 0, or 1 (nothing to write; said why).
int pcurve_power_segments(cat_write_state *ws, const pcurve *pc, power_segments *segs)
{
    // Cleared before any check, so that an early refusal leaves no stray pointers in the
    // structure.
    memset(segs, 0, sizeof(*segs));
    // Form 'z' is a single Bezier, whose degree follows from its poles: 4 poles make a cubic. The
    // other forms carry their own degree.
    int degree = pc->form == 'z' ? pc->npoints - 1 : pc->degree;
    // Only form 'n' needs stored knots, since those of the other forms are made below.
    if (!pc->points || degree < 1 || pc->npoints < degree + 1 || (pc->form == 'n' && !pc->knots)) {
        progress_error("Error in curve data\n");
        return 1;
    }
    std::vector<double> knots;
    const double *k = pc->knots;
    // The knot vector has no extra knot at either end. A cubic Bezier of 4 poles thus gets 6
    // knots: 0, 0, 0, 1, 1, 1.
    int count = pc->npoints + degree - 1;
    if (pc->form != 'n') {
        knots.resize(size_t(count));
        if (pc->form == 's')
            make_uniform_knots(degree, count, knots.data());
        else
            for (int i = 0; i < count; ++i)
                knots[size_t(i)] = i < degree ? 0.0 : 1.0;
        k = knots.data();
    }
    // Form 's' goes by its rational flag alone. The other forms must also have differing weights,
    // so that equal ones take the simpler polynomial route.
    int rational = pc->form == 's' ? pc->rational > 0 : pc->rational > 0 && weights_vary(pc);
    std::vector<double> poles, weights;
    split_points(pc, poles, weights);
    double tolerance = point_tolerance(ws);
    int status;
    // Here the user's tolerance replaces the one derived from the model size, and it is also the
    // limit the error is tested against below.
    if (rational && pc->form != 's' && ws->opts.surfopt) {
        tolerance = ws->opts.surfopt_tolerance;
        status =
            approx_bspline_power_segments(poles.data(), pc->npoints, degree, k, 1, weights.data(), 3, tolerance, segs);
        if (status != 0) {
            progress_error("Error in rational curve optimisation\n");
            return 1;
        }
    } else {
        status = convert_bspline_to_power_segments(poles.data(), pc->npoints, degree, k, rational, weights.data(), 3,
                                                   tolerance, segs);
        if (status != 0) {
            progress_error(rational ? "Error in rational curve conversion\n" : "Error in curve data\n");
            return 1;
        }
    }
    // An error above the tolerance is only reported; the segments are still used.
    if (segs->max_error > tolerance)
        progress_error("Error in conversion of rational curve - maximum error %f\n", segs->max_error);
    // Lowers the segment count and changes the breaks, so trims and visibility portions must be
    // worked out after this step. Short is judged by the model's tolerance even when the fit used
    // the optimisation tolerance.
    remove_short_power_segments(segs->coeffs, segs->breaks, &segs->nseg, segs->degree, 3, point_tolerance(ws));
    if (segs->nseg < 1) {
        // Freed here because callers free the segments only after a return of 0.
        free_power_segments(segs);
        return 1;
    }
    // The first group of three in each segment is the constant term, so adding the origin there
    // moves the whole segment. For a cubic the groups of segment s start at 12 s, counting s from
    // 0.
    for (int s = 0; s < segs->nseg; ++s)
        for (int c = 0; c < 3; ++c)
            segs->coeffs[size_t(s) * 3 * (segs->degree + 1) + c] += pc->origin[c];
    return 0;
}

int convert_spline(curve_family family, cat_write_state *ws, pcurve *pc, unsigned char **buffer, int *size)
{
    power_segments segs;
    if (pcurve_power_segments(ws, pc, &segs) != 0) {
        empty_block(buffer, size);
        return 1;
    }
    // Must run before trim_to_segments, which relies on ordered trim values inside the curve. The
    // limits are the breaks left after short segments were merged.
    if (pc->trim >= 1 && check_trim(family, pc, segs.breaks[0], segs.breaks[segs.nseg]) != 0) {
        free_power_segments(&segs);
        empty_block(buffer, size);
        return 1;
    }
    segment_range r;
    trim_to_segments(pc, segs.breaks, segs.nseg, &r);
    encode_block(family, r.first, r.last, r.local_start, r.local_end, segs.nseg, segs.degree, segs.coeffs, buffer,
                 size);
    // Needs the breaks, so it comes before the segments are freed. A draw curve leaves the pending
    // portions untouched.
    if (family == MODEL_CURVE)
        convert_vis_ranges(ws, segs.breaks, segs.nseg);
    free_power_segments(&segs);
    return 0;
}

int convert_bezier(curve_family family, cat_write_state *ws, pcurve *pc, unsigned char **buffer, int *size)
{
    // A Bezier whose weights matter is a rational curve: it is fitted like
    // a NURBS instead of losing its weights.
    if (pc->rational > 0 && pc->points && pc->npoints > 1 && weights_vary(pc))
        return convert_spline(family, ws, pc, buffer, size);
    int d = pc->npoints - 1;
    if (!pc->points || d < 1) {
        progress_error("Error in curve data\n");
        empty_block(buffer, size);
        return 1;
    }
    std::vector<double> poles, weights, coeffs(size_t(3 * (d + 1)));
    split_points(pc, poles, weights);
    convert_bezier_to_power_basis(poles.data(), d, 3, coeffs.data());
    double chord[3] = {0, 0, 0}, tol = point_tolerance(ws);
    // At parameter 1 every power is 1, so the sum of all coefficients but the constant one is the
    // end point minus the start point.
    for (int m = 1; m <= d; ++m)
        for (int c = 0; c < 3; ++c)
            chord[c] += coeffs[size_t(3 * m + c)];
    double chord2 = chord[0] * chord[0] + chord[1] * chord[1] + chord[2] * chord[2];
    double start2 = coeffs[3] * coeffs[3] + coeffs[4] * coeffs[4] + coeffs[5] * coeffs[5];
    // Both the chord and the linear coefficient must be tiny before the curve is refused as a
    // point. A closed curve has no chord, but is kept when it leaves its start with a noticeable
    // derivative.
    if (chord2 < tol * tol && start2 < tol * tol) {
        empty_block(buffer, size);
        return 1;
    }
    for (int c = 0; c < 3; ++c)
        coeffs[size_t(c)] += pc->origin[c];
    // A Bezier is one segment over 0 to 1, so its trim values already are local parameters and
    // need no search through breaks.
    double ls = 0.0, le = 1.0;
    if (pc->trim >= 1) {
        ls = pc->trim_start;
        le = pc->trim_end;
    }
    encode_block(family, 1, 1, ls, le, 1, d, coeffs.data(), buffer, size);
    return 0;
}
}  // namespace

// The status is dropped here and in the two model curve functions below, so their callers can tell
// a refused curve only by the zeroed 32-byte block.
void conv_bezier_curve_catia(cat_write_state *ws, pcurve *pc, unsigned char **buffer, int *size)
{
    convert_bezier(MODEL_CURVE, ws, pc, buffer, size);
}

void conv_bspline_curve_catia(cat_write_state *ws, pcurve *pc, unsigned char **buffer, int *size)
{
    convert_spline(MODEL_CURVE, ws, pc, buffer, size);
}

// Takes the same path as the B-spline entry: the form stored in the pcurve, not the function
// called, decides which knots are used.
void conv_rational_curve_catia(cat_write_state *ws, pcurve *pc, unsigned char **buffer, int *size)
{
    convert_spline(MODEL_CURVE, ws, pc, buffer, size);
}

// The draw curve functions also return the status, 1 for a refused curve, along with the zeroed
// block, which the caller still has to free.
int conv_bezier_draw_curve_catia(cat_write_state *ws, pcurve *pc, unsigned char **buffer, int *size)
{
    return convert_bezier(DRAW_CURVE, ws, pc, buffer, size);
}

int conv_bspline_draw_curve_catia(cat_write_state *ws, pcurve *pc, unsigned char **buffer, int *size)
{
    return convert_spline(DRAW_CURVE, ws, pc, buffer, size);
}

int conv_rational_draw_curve_catia(cat_write_state *ws, pcurve *pc, unsigned char **buffer, int *size)
{
    return convert_spline(DRAW_CURVE, ws, pc, buffer, size);
}
