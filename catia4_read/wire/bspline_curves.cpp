// CATIA V4 polynomial curves (reader types 3 and 203), surface edges (12)
// and drafting curves (89) as NURBS pcurves with unit weights, exactly
// equal to their segments; a curve's B-spline block gives its knots where
// it fits the computed polygon.
#include "catia4_read/wire/bspline_decode.h"

#include "catia4_read/wire/curve_records.h"
#include "catia4_read/wire/decode_words.h"
#include "catia4_read/wire/element_decode.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "gco/records/rec_pcurve.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {
// Coefficient arrays of m segments of order k.
struct coeff_arrays {
    // Segment i's coefficients start at i * k with the constant term first. x must stay the first
    // member, because y and z take their size from it during construction.
    std::vector<double> x, y, z;
    coeff_arrays(int m, int k) : x(size_t(m) * size_t(k)), y(x.size()), z(x.size()) {}
};

// The polygon in continuity mode when it is on, else (or when that fails)
// by default.
int join_segments(int m, int p, const coeff_arrays &c, int first, int last, double *q, double *r, bool tiny_rule,
                  cat_polygon *pg)
{
    if (translator_options.cont) {
        // The fit works on copies of q and r. Were it to change them and then fail, the default
        // joining below would start from converted values instead of the local ones it expects.
        double cq = *q, cr = *r;
        if (cat_curve_cont_polygon(m, p, c.x.data(), c.y.data(), c.z.data(), first, last, translator_options.cont_tol,
                                   &cq, &cr, pg) == 0) {
            *q = cq;
            *r = cr;
            return 0;
        }
    }
    return cat_curve_polygon(m, p, c.x.data(), c.y.data(), c.z.data(), first, last, q, r, tiny_rule, pg);
}

void print_block(const cat_bspline_block &b)
{
    progress_debug("Debug: Length of B-Spline block LEN   %d\n", b.len);
    progress_debug("Debug: Number of control points npt   %d\n", b.npt);
    progress_debug("Debug: Degree of the curve      ndeg  %d\n", b.ndeg);
    progress_debug("Debug: Rationality index        irat  %d %s form\n", b.irat,
                   b.irat == 3 ? "Debug:Polynomial" : "Rational");
    progress_debug("Debug: Type of knot sequence    itype %d %s sequence\n", b.itype,
                   b.itype == 1 ? "Debug:Uniform" : "Non-uniform");
    progress_debug("Debug: Starting Parameter       vdeb  %lf\n", b.vdeb);
    progress_debug("Debug: Ending Parameter         vfin  %lf\n", b.vfin);
    if (b.knots.empty()) {
        progress_debug("Debug: Knot vector not stored\n");
        return;
    }
    progress_debug("Debug: Knot vector\n");
    for (size_t i = 0; i < b.knots.size(); ++i)
        progress_debug("Debug: T(%d) %lf\n", int(i), b.knots[i]);
}

// The block's knots in place of the computed ones where the block's
// point count and degree are the polygon's: 1 when they replaced them.
int use_block_knots(const cat_bspline_block &b, cat_polygon *pg)
{
    if (b.npt != pg->npoints() || b.ndeg != pg->degree) {
        // Only a block with its own stored sequence loses something here, so a uniform one (itype
        // 1) is passed over without a warning.
        if (b.itype != 1) {
            progress_warning("Warning: Using optimised knot sequence for control polygon\n");
            progress_warning("         instead of associated knot sequence\n");
        }
        return 0;
    }
    std::vector<double> knots(size_t(b.npt) + size_t(b.ndeg));
    // A block of itype 1 has no stored knots, so null is passed and only vdeb and vfin describe
    // the sequence. pg->knots is assigned after success only, so a refused sequence leaves the
    // computed knots in place.
    if (util_nurbs_knots(b.ndeg, b.npt, b.vdeb, b.vfin, b.itype == 1 ? nullptr : b.knots.data(), knots.data()) != 0) {
        progress_warning("Warning: Non standard knot sequence found for bspline curve\n");
        return 0;
    }
    pg->knots = knots;
    return 1;
}

// Restores the continuity switch on every return.
struct cont_switch {
    // The value is captured at construction, so the object must exist before cont is changed.
    int kept = translator_options.cont;
    ~cont_switch() { translator_options.cont = kept; }
};
}  // namespace

pcurve *cat_polygon_pcurve(const cat_polygon &pg, int trim, double q, double r)
{
    const int n = pg.npoints();
    // The store keeps the point count in 16 bits.
    if (n > INT16_MAX) {
        progress_error("Error: curve of %d control points, more than a curve can hold\n", n);
        return nullptr;
    }
    // Each pole takes four doubles, x, y, z and the weight. The coordinates stay relative to
    // pg.origin, which is handed over separately.
    std::vector<double> poles(4 * size_t(n));
    for (int i = 0; i < n; ++i) {
        for (int d = 0; d < 3; ++d)
            poles[4 * size_t(i) + size_t(d)] = pg.points[3 * size_t(i) + size_t(d)];
        poles[4 * size_t(i) + 3] = 1.0;
    }
    const double range[2] = {q, r};
    return create_pcurve(702, pg.degree, n, poles.data(), pg.knots.data(), pg.origin, trim, range, 0, 0, 0, 0, 0);
}

// Walks the segments, settles the used range, joins the coefficients into one polygon and makes
// the pcurve from it. *out is written only once a pcurve exists; the earlier failures return -1
// and leave it alone.
int dr_cat_curve(int model, int jent, const void *xmat, int lmat, pcurve **out)
{
    cont_switch keep;
    cat_bspline_block block;
    // Having no block is no error: the curve then keeps its computed knots and the caller's
    // continuity setting.
    const bool with_block = get_cat_nurbs_block(model, jent, &block, nullptr) == 0;
    if (with_block)
        translator_options.cont = 1;
    cat_segments s;
    if (walk_cat_segments(xmat, lmat, CAT_SEG_CURVE, &s) != 0)
        return -1;
    const int p = s.order - 1;
    if (p < 1) {
        progress_error("Error: curve of degree 0\n");
        return -1;
    }
    int first = 0, last = 0;
    double q = 0, r = 1;
    int trim = get_cat_curve_trim(xmat, lmat, s, CAT_SEG_CURVE, &first, &last, &q, &r);
    // first and last lie just outside the used segments, and last may reach 2 * count, which
    // allows one pass through the start of a closed curve. With 4 segments and a stored range of 3
    // to 6, first is 1 and last is 6: segments 2 to 5 are used, 4 and 5 repeating 0 and 1.
    if (trim && (first < -1 || last <= first + 1 || first + 1 >= s.count || last > 2 * s.count)) {
        progress_error("Error: used range from segment %d to %d outside the curve of %d segments\n", first + 2, last,
                       s.count);
        return -1;
    }
    // A closed curve used through its start repeats its first segments.
    const int m = trim && last > s.count ? last : s.count;
    coeff_arrays c(m, p + 1);
    get_cat_curve_coeffs(xmat, s, CAT_SEG_CURVE, m, c.x.data(), c.y.data(), c.z.data());
    cat_polygon pg;
    // The exclusive bounds become inclusive indices here. An untrimmed curve has first -1 and last
    // count, which gives 0 to count - 1.
    if (join_segments(m, p, c, first + 1, last - 1, &q, &r, true, &pg) != 0)
        return -1;
    if (with_block) {
        if (translator_options.debug_level == 19)
            print_block(block);
        // q and r were expressed in the computed knots, which have just been replaced, so the
        // block's own range takes over, even for a curve that was untrimmed.
        if (use_block_knots(block, &pg)) {
            trim = 1;
            q = block.vdeb;
            r = block.vfin;
        }
    }
    pcurve *rd = cat_polygon_pcurve(pg, trim, q, r);
    if (!rd)
        return -1;
    int result = 0;
    if (m > s.count)
        result = trim_pcurve(&rd);
    if (with_block && translator_options.debug_level == 19)
        print_pcurve(rd);
    *out = rd;
    // The code of trim_pcurve is passed on after *out is set, so a non-zero result can come with a
    // curve in *out.
    return result;
}

int dr_cat_dcrv(const void *xmat, int lmat, pcurve **out)
{
    if (translator_options.debug_level == 4) {
        progress_debug("Debug: in dr_cat_dcrv xmat->ddata = \n");
        // One word holds one double or four 16-bit values, hence the limits lmat here and 4 * lmat
        // below, which keep the dump inside a short description.
        for (int i = 0; i < 8 && i < lmat; ++i)
            progress_debug("\t%f\n", cat_desc_double(xmat, i));
        progress_debug("Debug: in dr_cat_dcrv xmat->sdata = \n");
        for (int i = 0; i < 20 && i < 4 * lmat; ++i)
            progress_debug("\t%d\n", cat_desc_half(xmat, i));
    }
    cat_segments s;
    if (walk_cat_segments(xmat, lmat, CAT_SEG_DRAFT, &s) != 0)
        return -1;
    const int p = s.order - 1, n = s.count;
    if (p < 1) {
        progress_error("Error: drafting curve of degree 0\n");
        return -1;
    }
    // The stored numbers count from 1. Here first and last become inclusive indices from 0, unlike
    // the exclusive bounds of get_cat_curve_trim.
    const int h0 = cat_desc_half(xmat, 0), h1 = cat_desc_half(xmat, 1);
    double q = cat_desc_double(xmat, 1), r = cat_desc_double(xmat, 2);
    int trim = 1, first = h0 - 1, last = h1 - 1;
    if (h0 == 1 && h1 == n && q == 0.0 && r == 1.0) {
        trim = 0;
    } else {
        // A start at the very end of a segment uses nothing of it, so the range moves to the start
        // of the next: h0 = 2 with q = 0.9995 becomes index 2 with q = 0. The test on r does the
        // same backwards at the other end.
        if (std::fabs(1 - q) < 0.001) {
            q = 0;
            ++first;
        }
        if (std::fabs(r) < 0.001) {
            r = 1;
            --last;
        }
        if (last > n - 1) {
            last = n - first;
            first = 0;
        }
        // A range that still names no segment of the curve is damaged.
        if (first < 0 || last > n - 1 || last < first) {
            progress_error("Error: used range from segment %d to %d outside the drafting curve of %d segments\n", h0,
                           h1, n);
            return -1;
        }
    }
    coeff_arrays c(n, p + 1);
    get_cat_dcurve_coeffs(xmat, s, n, c.x.data(), c.y.data(), c.z.data());
    cat_polygon pg;
    if (join_segments(n, p, c, first, last, &q, &r, true, &pg) != 0)
        return -1;
    pcurve *rd = cat_polygon_pcurve(pg, trim, q, r);
    if (!rd)
        return -1;
    if (translator_options.debug_level == 2)
        print_pcurve(rd);
    *out = rd;
    return 0;
}

// Builds its polygon here instead of through join_segments. The points are u and v in patch
// parameters with z zero, and the used range is cut out of the Bezier segments themselves.
int dr_cat_edge(const void *xmat, int lmat, pcurve **out)
{
    cat_segments s;
    if (walk_cat_segments(xmat, lmat, CAT_SEG_EDGE, &s) != 0)
        return -1;
    const int p = s.order - 1, n = s.count;
    if (p < 1) {
        progress_error("Error: edge of degree 0\n");
        return -1;
    }
    int first = 0, last = 0;
    double q = 0, r = 1;
    const int trim = get_cat_curve_trim(xmat, lmat, s, CAT_SEG_EDGE, &first, &last, &q, &r);
    // This runs for untrimmed edges too, which pass with first -1 and last n. The last test allows
    // at most one full turn round the edge.
    if (first < -1 || last <= first + 1 || last - first - 1 > n) {
        progress_error("Error: used range from segment %d to %d outside the edge of %d segments\n", first + 2, last, n);
        return -1;
    }
    // The segments used, numbers at or beyond n going on with segment 0.
    const int used = last - first - 1;
    // Rows before the first used segment are filled as well, so the loop can index by segment
    // number. With n = 4, first = 2 and last = 5 there are 5 rows, and the loop takes 3 and 4, row
    // 4 repeating segment 0.
    coeff_arrays all(first + 1 + used, p + 1);
    get_cat_curve_coeffs(xmat, s, CAT_SEG_EDGE, first + 1 + used, all.x.data(), all.y.data(), all.z.data());
    cat_polygon pg;
    pg.degree = p;
    // The store form has p equal knots at each end, not p + 1.
    pg.knots.assign(size_t(p), 0.0);
    const size_t k = size_t(p) + 1;
    // The origin is segment 0's start in its patch, converted or not.
    pg.origin[0] = all.x[0];
    pg.origin[1] = all.y[0];
    pg.origin[2] = 0.0;
    std::vector<double> bez(3 * k);
    double h_prev = 1.0, leg_prev = 0.0, end = 0.0, start_knot = 0.0;
    for (int i = first + 1; i <= last - 1; ++i) {
        const size_t at = size_t(i) * k;
        power_to_bezier_segment(p, &all.x[at], &all.y[at], &all.z[at], pg.origin, bez.data());
        const bool is_first = i == first + 1, is_last = i == last - 1;
        // Only the outer segments are cut. A single used segment takes both limits, so q = 0.25
        // and r = 0.75 keep its middle half.
        const double t0 = is_first && q > 0 ? q : 0.0, t1 = is_last && r < 1 ? r : 1.0;
        if (t0 > 0.0 || t1 < 1.0) {
            if (!(t1 > t0)) {
                progress_error("Error: edge segment %d used from %g to %g\n", i + 1, t0, t1);
                return -1;
            }
            trim_bezier_segment(p, bez.data(), t0, t1);
        }
        const double *P = bez.data();
        const double last_leg = std::hypot(P[3 * p] - P[3 * (p - 1)], P[3 * p + 1] - P[3 * (p - 1) + 1]);
        double h;
        // The first parameter length is the chord. A segment that closes on itself has almost
        // none, so p times its last leg stands in, then 1.
        if (is_first) {
            const double chord = std::hypot(P[3 * p] - P[0], P[3 * p + 1] - P[1]);
            h = chord * chord >= 1e-6 ? chord : last_leg * last_leg > 1e-6 ? p * last_leg : 1.0;
        } else {
            // The end speed of a Bezier segment is p * leg / h, so this length makes the speeds
            // equal on both sides of the joint. With h_prev = 2, leg_prev = 0.5 and a first leg of
            // 0.25, h is 1.
            h = leg_prev > 1e-6 ? h_prev * std::hypot(P[3] - P[0], P[4] - P[1]) / leg_prev : 1.0;
        }
        // A first leg of zero length gives h = 0, which would pile this segment's knots onto the
        // previous joint.
        if (!(h > 1e-12) || !std::isfinite(h))
            h = 1.0;
        // Neighbours share their joint, so the old end point gives way to the new start point. Two
        // cubic segments make 7 points and 9 knots, matching npoints + degree - 1.
        if (!pg.points.empty())
            pg.points.resize(pg.points.size() - 3);
        pg.points.insert(pg.points.end(), bez.begin(), bez.end());
        if (is_first)
            start_knot = end;
        end += h;
        // p copies of the knot keep the joint itself on the curve, so each segment stays exactly
        // its own Bezier form.
        for (int j = 0; j < p; ++j)
            pg.knots.push_back(end);
        h_prev = h;
        leg_prev = last_leg;
    }
    // Must follow the loop, since it works on the joints of the finished polygon.
    if (translator_options.cont)
        remove_cat_knots(translator_options.cont_tol, &pg);
    // The cuts are already in the points, so the range spans all the knots even when trim is 1;
    // passing q and r would cut a second time.
    pcurve *rd = cat_polygon_pcurve(pg, trim, start_knot, end);
    if (!rd)
        return -1;
    *out = rd;
    return 0;
}
