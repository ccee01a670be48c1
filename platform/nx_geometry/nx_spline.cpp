// Splines: creation, enquiry and trimming an end at a point on the curve.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_view_calls.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace nx;

// Creates a spline in the work part from homogeneous poles of four values each. The fixup counts,
// when asked for, are 0, as this call adjusts neither knots nor poles.
extern "C" int UF_MODL_create_spline(int num_poles, int order, const double knots[], const double poles[],
                                     tag_t *spline, int *knot_fixup, int *pole_fixup)
{
    NX_ENTER_PART("UF_MODL_create_spline", p);
    if (knots == nullptr || poles == nullptr || spline == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *spline = NULL_TAG;
    if (knot_fixup != nullptr)
        *knot_fixup = 0;
    if (pole_fixup != nullptr)
        *pole_fixup = 0;
    // Must come before the knots are indexed, since order and num_poles choose the elements read
    // below.
    if (order < 2 || order > SPLINE_ORDER_MAX || num_poles < order || num_poles > SPLINE_POLES_MAX)
        return NX_ERR_BAD_GEOMETRY;
    Shape shape;
    shape.type = UF_spline_type;
    shape.order = order;
    shape.knots = knots;
    shape.nknots = (size_t)num_poles + order;
    shape.poles = poles;
    shape.npole_values = 4 * (size_t)num_poles;
    // The usable range runs between these two knots. For 4 poles of order 4 there are 8 knots, and
    // the range is knots[3] to knots[4].
    const double range[] = {knots[order - 1], knots[num_poles]};
    set_values(shape, range, 2);
    int status = create_checked(p, shape, spline);
    return status != 0 ? status : lie_on_drawing(p, *spline);
}

// Hands back the spline's data in two malloc blocks that the caller then owns and must free. The
// structure is cleared first, so a failure leaves no stale pointers in it.
extern "C" int UF_CURVE_ask_spline_data(tag_t spline, UF_CURVE_spline_t *s)
{
    NX_ENTER_INIT("UF_CURVE_ask_spline_data");
    if (s == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *s = UF_CURVE_spline_t{};
    Object *o;
    int status = typed_object(spline, UF_spline_type, &o);
    if (status != 0)
        return status;
    size_t nknots = o->npoles + o->order, npole_values = 4 * (size_t)o->npoles;
    double *knots = static_cast<double *>(std::malloc(nknots * sizeof(double)));
    double(*poles)[4] = static_cast<double(*)[4]>(std::malloc(npole_values * sizeof(double)));
    if (knots == nullptr || poles == nullptr) {
        // Either allocation may have succeeded alone; free accepts the null one.
        std::free(knots);
        std::free(poles);
        return NX_ERR_NO_MEMORY;
    }
    const double *own_poles = poles_of(o);
    std::memcpy(knots, knots_of(o), nknots * sizeof(double));
    std::memcpy(poles, own_poles, npole_values * sizeof(double));
    s->num_poles = (int)o->npoles;
    s->order = o->order;
    s->is_rational = FALSE;
    // Equal weights cancel out, so the curve is rational only if some weight differs from the
    // first: 2, 2, 2 is not rational, 1, 2, 1 is.
    for (int i = 1; i < s->num_poles; i++)
        if (own_poles[4 * i + 3] != own_poles[3])
            s->is_rational = TRUE;
    s->knots = knots;
    s->poles = poles;
    // This is the current range, which trimming moves, and not necessarily the full range of the
    // knots.
    s->start_param = o->d[0];
    s->end_param = o->d[1];
    return 0;
}

namespace {

// Squared distance: enough for comparing, and it needs no square root.
double dist2(const double a[3], const double b[3])
{
    double s = 0;
    for (int i = 0; i < 3; i++)
        s += (a[i] - b[i]) * (a[i] - b[i]);
    return s;
}

// The parameter in [lo, hi] of the spline point nearest to `target`:
// samples over every knot span, then golden-section refinement around the
// best sample.
double nearest_parameter(const Object *s, double lo, double hi, const double target[3])
{
    const int per_span = 16;
    int n = (int)s->npoles;
    // A spline of n poles has n - order + 1 spans: 6 poles of order 4 give 3 spans and 48 steps,
    // spaced evenly in the parameter.
    int samples = per_span * (n - s->order + 1);
    double best_t = lo, best = -1;
    for (int i = 0; i <= samples; i++) {
        double t = lo + (hi - lo) * i / samples;
        double pt[3];
        eval_spline(s, t, pt);
        double d = dist2(pt, target);
        // A negative best means no sample yet. The strict comparison keeps the lowest parameter on
        // a tie, as where a closed curve meets itself.
        if (best < 0 || d < best) {
            best = d;
            best_t = t;
        }
    }
    double step = (hi - lo) / samples;
    // The bracket reaches one step to either side of the best sample, cut off at the ends of the
    // range.
    double a = std::fmax(lo, best_t - step), b = std::fmin(hi, best_t + step);
    const double g = 0.6180339887498949;
    // Each pass keeps about 0.618 of the bracket, dropping the part beyond the farther probe. The
    // width test is relative for large parameters, and the count bounds the loop if rounding stops
    // the bracket from shrinking.
    for (int it = 0; it < 200 && b - a > 1e-15 * (1 + std::fabs(b)); it++) {
        double c = b - g * (b - a), d = a + g * (b - a);
        double pc[3], pd[3];
        eval_spline(s, c, pc);
        eval_spline(s, d, pd);
        if (dist2(pc, target) < dist2(pd, target))
            b = d;
        else
            a = c;
    }
    return (a + b) / 2;
}

}  // namespace

// Moves one end of a spline's range to a point object lying on the curve. Poles and knots are
// untouched, so a trimmed part can be regained later.
extern "C" int UF_CURVE_edit_trim_curve(tag_t curve, tag_t bounding_object, const double ref_point[3],
                                        const double int_point[3], int help_type)
{
    (void)int_point;
    (void)help_type;
    NX_ENTER_INIT("UF_CURVE_edit_trim_curve");
    if (ref_point == nullptr || !finite_values(ref_point, 3))
        return NX_ERR_BAD_ARGUMENT;
    Object *c, *bound;
    int status = live_object(curve, &c);
    if (status != 0)
        return status;
    if (c->type != UF_spline_type)
        return NX_ERR_NOT_SUPPORTED;
    status = typed_object(bounding_object, UF_point_type, &bound);
    if (status != 0)
        return status;
    int n = (int)c->npoles;
    // The search covers the full knot range, not the current one, so an end can also move outward:
    // a range cut to 0.2 to 0.8 can be extended to a point at 0.9.
    double lo = knots_of(c)[c->order - 1], hi = knots_of(c)[n];
    double t = nearest_parameter(c, lo, hi, bound->d);
    double on[3];
    eval_spline(c, t, on);
    double tol = c->part->distance_tolerance;
    // Both sides are squared: a tolerance of 0.01 is compared as 0.0001.
    if (dist2(on, bound->d) > tol * tol)
        return NX_ERR_BAD_GEOMETRY;
    // The end of the current range nearest to the reference point is moved.
    double ps[3], pe[3];
    eval_spline(c, c->d[0], ps);
    eval_spline(c, c->d[1], pe);
    // On a tie, as when both ends coincide, the start is moved.
    bool at_start = dist2(ps, ref_point) <= dist2(pe, ref_point);
    double start = at_start ? t : c->d[0], end = at_start ? c->d[1] : t;
    // Refuses an empty or reversed range before anything changes: moving the start of 0.2 to 0.8
    // to 0.9 fails here.
    if (!(start < end))
        return NX_ERR_BAD_GEOMETRY;
    note_view_input_change();
    c->d[0] = start;
    c->d[1] = end;
    part_changed(c->part);
    return 0;
}
