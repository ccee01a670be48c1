// Enquiries of kernel curves.
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"

#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfReal.hxx>

#include <algorithm>
#include <cmath>

namespace kernel {

// Answers enquiries of curves, and of points on surfaces: parameter ranges, points, feet, spline
// data, trimmed bases and chordal points. The entry points clear the outputs they were given, then
// do their work inside run_call, whose result becomes ifail; the curve enquiries first resolve
// their tag with the_curve. Spline data passes from as_bspline through hand_out_bspline into a
// SplineLists, and put_spline_lists copies that to the caller. Long results leave as tags of
// lists. Lines have no ends of their own, so curve_range and as_bspline both take theirs from
// line_range and agree on them.
int periodic_pole_shift(int first_multiplicity)
{
    return first_multiplicity - 1;
}

// Poles go out as flat runs of x, y, z, with the weight as a fourth number when the curve is
// rational. The coordinates are the plain pole positions, not multiplied by the weight.
SplineLists hand_out_bspline(const Handle(Geom_BSplineCurve) & c)
{
    SplineLists out;
    out.dimension = c->IsRational() ? 4 : 3;
    out.order = c->Degree() + 1;
    out.n_poles = c->NbPoles();
    std::vector<double> poles;
    poles.reserve(static_cast<size_t>(out.n_poles) * out.dimension);
    int shift = c->IsPeriodic() ? periodic_pole_shift(c->Multiplicity(1)) : 0;
    for (int k = 0; k < out.n_poles; k++) {
        // Periodic poles are handed out from a rotated start. With 8 poles and a first
        // multiplicity of 3 the shift is 2, so k = 0, 1, 2 read poles 7, 8, 1. The pole count is
        // added before the second remainder because % keeps the sign of a negative left side.
        int i = 1 + ((k - shift) % out.n_poles + out.n_poles) % out.n_poles;
        gp_Pnt p = c->Pole(i);
        poles.insert(poles.end(), {p.X(), p.Y(), p.Z()});
        if (out.dimension == 4)
            poles.push_back(c->Weight(i));
    }
    std::vector<double> knots;
    if (c->IsPeriodic()) {
        // One period of knots, and the first again one period on.
        for (int i = 1; i < c->NbKnots(); i++)
            for (int m = 0; m < c->Multiplicity(i); m++)
                knots.push_back(c->Knot(i));
        // The closing knot is given once, whatever the multiplicity of the first. A periodic curve
        // thus hands out n_poles + 1 knots: simple knots 0 to 4 with 4 poles give 0, 1, 2, 3, 4.
        // The other branch gives n_poles + order.
        knots.push_back(c->Knot(1) + c->Period());
    } else {
        // KnotSequence needs an array of exactly this length: a cubic with 4 poles has order 4 and
        // fills 8 places, each knot repeated by its multiplicity.
        TColStd_Array1OfReal flat(1, out.n_poles + out.order);
        c->KnotSequence(flat);
        for (int i = flat.Lower(); i <= flat.Upper(); i++)
            knots.push_back(flat(i));
    }
    out.poles = make_real_list(poles);
    out.knots = make_real_list(knots);
    std::vector<int> properties;
    if (c->IsPeriodic())
        properties.push_back(KI_property_periodic);
    out.properties = make_int_list(KI_list_integer, properties);
    return out;
}

// Null places are skipped because the callers also use this to clear their outputs with a default
// SplineLists, before they have checked that all the arguments are there.
void put_spline_lists(const SplineLists &l, int *poles, int *dimension, int *order, int *n_poles, int *knots,
                      int *properties)
{
    if (poles)
        *poles = l.poles;
    if (dimension)
        *dimension = l.dimension;
    if (order)
        *order = l.order;
    if (n_poles)
        *n_poles = l.n_poles;
    if (knots)
        *knots = l.knots;
    if (properties)
        *properties = l.properties;
}

}  // namespace kernel

using namespace kernel;

namespace {

// A return of 0 means that the tag pointer was not null, so callers may read *curve after it
// without a test of their own.
int the_curve(const char *routine, const int *tag, Geometry **g)
{
    if (tag == nullptr)
        return fail(KI_bad_parameter, "%s: no curve given", routine);
    return find_geometry(routine, *tag, KI_class_curve, g);
}

// The stretch of a line inside the modelling space, by the distance from
// its point.
void line_range(const Handle(Geom_Line) & l, double range[2])
{
    const gp_Pnt &o = l->Position().Location();
    const gp_Dir &d = l->Position().Direction();
    // Each axis narrows the stretch to the part between the box's two walls on that axis. The
    // direction has unit length, so at least one component is far from zero and both starting
    // values are replaced. A line through (100, 0, 0) along x runs from -SIZE_BOX - 100 to
    // SIZE_BOX - 100.
    double lo = -1e300, hi = 1e300;
    for (int i = 1; i <= 3; i++) {
        double di = d.Coord(i), oi = o.Coord(i);
        // A line that does not move along this axis never crosses its walls, and the division
        // below would have no finite answer.
        if (std::fabs(di) < 1e-300)
            continue;
        double a = (-SIZE_BOX - oi) / di, b = (SIZE_BOX - oi) / di;
        // A negative component meets the upper wall first, so a is then greater than b and the two
        // must be put in order.
        lo = std::max(lo, std::min(a, b));
        hi = std::min(hi, std::max(a, b));
    }
    range[0] = lo;
    range[1] = hi;
}

void curve_range(int tag, double range[2])
{
    Handle(Geom_Curve) c = curve_of(tag);
    // Only a bare line is given the box's range; a trimmed line is a Geom_TrimmedCurve, fails this
    // cast and reports its own ends.
    if (Handle(Geom_Line) l = Handle(Geom_Line)::DownCast(c))
        return line_range(l, range);
    range[0] = c->FirstParameter();
    range[1] = c->LastParameter();
}

// Any curve as a B-spline.
Handle(Geom_BSplineCurve) as_bspline(int tag)
{
    Handle(Geom_Curve) c = curve_of(tag);
    // A B-spline is passed on as curve_of gave it, without a copy, so callers should only read the
    // result.
    if (Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c))
        return b;
    // The library's conversion needs a bounded curve, so a line is first cut to its stretch inside
    // the modelling space.
    if (Handle(Geom_Line) l = Handle(Geom_Line)::DownCast(c)) {
        double r[2];
        line_range(l, r);
        c = new Geom_TrimmedCurve(c, r[0], r[1]);
    }
    return GeomConvert::CurveToBSplineCurve(c);
}

int on_curve(const char *routine, int tag, const double *xyz, const char *what, double *t)
{
    int code = check_position(routine, what, xyz);
    if (code != 0)
        return code;
    gp_Pnt p(xyz[0], xyz[1], xyz[2]);
    Handle(Geom_Curve) c = curve_of(tag);
    // Finding a parameter is not enough, since a foot can exist for a point far from the curve;
    // the curve's point there must also lie within 1e-6 of the given one. A point 5e-7 off passes,
    // one 2e-6 off is refused. The order matters, as *t is read only after parameter_on has
    // succeeded.
    if (!parameter_on(c, p, t) || curve_point(tag, *t).Distance(p) > 1e-6)
        return fail(KI_bad_end_points, "%s: the %s (%g %g %g) does not lie on curve %d", routine, what, p.X(), p.Y(),
                    p.Z(), tag);
    return 0;
}

// This counts single coordinates, not points: 300000 values are 100000 points.
const int MOST_VALUES = 300000;
const double LEAST_CHORDAL = 1e-7;  // what the library's walk follows

}  // namespace

extern "C" {

void ENCUPA(const int *curve, double range[2], int *ifail)
{
    // Without ifail there is no place for a status, so the call does nothing at all. The other
    // entry points here begin the same way.
    if (ifail == nullptr)
        return;
    // Outputs are cleared before anything can be refused, so a failed call leaves zeros and not
    // what the caller had there.
    if (range != nullptr)
        range[0] = range[1] = 0;
    *ifail = run_call("ENCUPA", int_text(curve), [&](const KernelTestAnswer *) {
        Geometry *g = nullptr;
        int code = the_curve("ENCUPA", curve, &g);
        if (code != 0)
            return code;
        if (range == nullptr)
            return fail(KI_bad_parameter, "ENCUPA: no place for the range");
        curve_range(*curve, range);
        return 0;
    });
}

void ENPOPC(const int *curve, const double *parameter, double point[3], int *ifail)
{
    if (ifail == nullptr)
        return;
    if (point != nullptr)
        point[0] = point[1] = point[2] = 0;
    *ifail = run_call("ENPOPC", int_text(curve) + " " + real_text(parameter), [&](const KernelTestAnswer *) {
        Geometry *g = nullptr;
        int code = the_curve("ENPOPC", curve, &g);
        if (code != 0)
            return code;
        // The finiteness test has to come before the range test, because a NaN compares false with
        // both ends and would pass it.
        if (parameter == nullptr || point == nullptr || !std::isfinite(*parameter))
            return fail(KI_bad_parameter, "ENPOPC: the parameter is missing or not a number");
        Handle(Geom_Curve) c = curve_of(*curve);
        // A periodic curve repeats, so it takes any finite parameter. Others allow a billionth of
        // their range beyond each end for rounding: on 0 to 10 that is 1e-8. A parameter within
        // the slack is evaluated as given, not moved to the end.
        if (!c->IsPeriodic()) {
            double r[2];
            curve_range(*curve, r);
            double slack = 1e-9 * (r[1] - r[0]);
            if (*parameter < r[0] - slack || *parameter > r[1] + slack)
                return fail(KI_bad_parameter, "ENPOPC: parameter %.17g lies outside %.17g to %.17g", *parameter, r[0],
                            r[1]);
        }
        put3(point, curve_point(*curve, *parameter).XYZ());
        return 0;
    });
}

void ENPOPS(const int *surface, const double parameters[2], double point[3], int *ifail)
{
    if (ifail == nullptr)
        return;
    if (point != nullptr)
        point[0] = point[1] = point[2] = 0;
    *ifail = run_call("ENPOPS", int_text(surface), [&](const KernelTestAnswer *) {
        if (surface == nullptr || parameters == nullptr || point == nullptr)
            return fail(KI_bad_parameter, "ENPOPS: an argument is missing");
        Geometry *g = nullptr;
        int code = find_geometry("ENPOPS", *surface, KI_class_surface, &g);
        if (code != 0)
            return code;
        // Only finiteness is asked of the surface parameters; they go to Value as they stand,
        // without the range test that ENPOPC makes.
        if (!std::isfinite(parameters[0]) || !std::isfinite(parameters[1]))
            return fail(KI_bad_parameter, "ENPOPS: the parameters are not numbers");
        put3(point, surface_of(*surface)->Value(parameters[0], parameters[1]).XYZ());
        return 0;
    });
}

void ENPAPC(const int *curve, const double point[3], double *parameter, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (parameter != nullptr)
        *parameter = 0;
    *ifail = run_call("ENPAPC", int_text(curve) + " " + vector_text(point), [&](const KernelTestAnswer *) {
        Geometry *g = nullptr;
        int code = the_curve("ENPAPC", curve, &g);
        if (code == 0)
            code = check_position("ENPAPC", "point", point);
        if (code != 0)
            return code;
        if (parameter == nullptr)
            return fail(KI_bad_parameter, "ENPAPC: no place for the parameter");
        // The foot is found into a local, so *parameter keeps its cleared zero when there is none.
        // Unlike on_curve, this does not compare the foot's distance from the point.
        double t = 0;
        if (!parameter_on(curve_of(*curve), gp_Pnt(point[0], point[1], point[2]), &t))
            return fail(KI_bad_parameter, "ENPAPC: the point has no foot on curve %d", *curve);
        *parameter = t;
        return 0;
    });
}

void OUBSPC(const int *curve, int *poles, int *dimension, int *order, int *n_poles, int *knots, int *properties,
            int *ifail)
{
    if (ifail == nullptr)
        return;
    put_spline_lists(SplineLists(), poles, dimension, order, n_poles, knots, properties);
    *ifail = run_call("OUBSPC", int_text(curve), [&](const KernelTestAnswer *) {
        Geometry *g = nullptr;
        int code = the_curve("OUBSPC", curve, &g);
        if (code != 0)
            return code;
        if (!poles || !dimension || !order || !n_poles || !knots || !properties)
            return fail(KI_bad_parameter, "OUBSPC: an argument is missing");
        // This enquiry reads out curves that are B-curves already; OUBSCU is the one that converts
        // other types.
        if (g->type != KI_curve_bspline)
            return fail(KI_bad_parameter, "OUBSPC: curve %d is not a B-curve", *curve);
        put_spline_lists(hand_out_bspline(as_bspline(*curve)), poles, dimension, order, n_poles, knots, properties);
        return 0;
    });
}

void OUBSCU(const int *curve, const double *tolerance, const int *option, int *poles, int *dimension, int *order,
            int *n_poles, int *knots, int *properties, int *ifail)
{
    if (ifail == nullptr)
        return;
    put_spline_lists(SplineLists(), poles, dimension, order, n_poles, knots, properties);
    *ifail = run_call("OUBSCU", int_text(curve) + " " + real_text(tolerance), [&](const KernelTestAnswer *) {
        Geometry *g = nullptr;
        int code = the_curve("OUBSCU", curve, &g);
        if (code != 0)
            return code;
        if (!poles || !dimension || !order || !n_poles || !knots || !properties || !option || !tolerance)
            return fail(KI_bad_parameter, "OUBSCU: an argument is missing");
        // Written as a negated comparison so that a NaN tolerance is refused too. The tolerance is
        // checked here but plays no part in the conversion, which as_bspline makes without one.
        if (!(*tolerance > 0) || *option != 0)
            return fail(KI_bad_parameter, "OUBSCU: tolerance %g, option %d", *tolerance, *option);
        put_spline_lists(hand_out_bspline(as_bspline(*curve)), poles, dimension, order, n_poles, knots, properties);
        return 0;
    });
}

void OUSPCU(const int *curve, int *surface, int *dimension, int *order, int *n_poles, int *poles, int *knots,
            int *ifail)
{
    if (ifail == nullptr)
        return;
    for (int *out : {surface, dimension, order, n_poles, poles, knots})
        if (out != nullptr)
            *out = 0;
    *ifail = run_call("OUSPCU", int_text(curve), [&](const KernelTestAnswer *) {
        Geometry *g = nullptr;
        int code = the_curve("OUSPCU", curve, &g);
        if (code != 0)
            return code;
        if (!surface || !dimension || !order || !n_poles || !poles || !knots)
            return fail(KI_bad_parameter, "OUSPCU: an argument is missing");
        const SpCurve *sp = sp_curve_of(*curve);
        if (sp == nullptr)
            return fail(KI_bad_parameter, "OUSPCU: curve %d is not an SP-curve", *curve);
        // The spline lies in the parameter plane of sp->surface, so its poles are u, v pairs, with
        // the weight as a third number when it is rational. They mean nothing without the surface
        // tag handed out beside them.
        const Handle(Geom2d_BSplineCurve) &c = sp->uv;
        int dim = c->IsRational() ? 3 : 2;
        std::vector<double> p;
        for (int i = 1; i <= c->NbPoles(); i++) {
            p.push_back(c->Pole(i).X());
            p.push_back(c->Pole(i).Y());
            if (dim == 3)
                p.push_back(c->Weight(i));
        }
        // Knots go out repeated by their multiplicities: a non-periodic cubic with 5 poles fills 9
        // places.
        TColStd_Array1OfReal flat(1, c->NbPoles() + c->Degree() + 1);
        c->KnotSequence(flat);
        std::vector<double> k(flat.begin(), flat.end());
        *surface = sp->surface;
        *dimension = dim;
        *order = c->Degree() + 1;
        *n_poles = c->NbPoles();
        *poles = make_real_list(p);
        *knots = make_real_list(k);
        return 0;
    });
}

void OUTRCU(const int *curve, int *basis, double ends[6], double parameters[2], int *ifail)
{
    if (ifail == nullptr)
        return;
    if (basis != nullptr)
        *basis = 0;
    if (ends != nullptr)
        std::fill(ends, ends + 6, 0.0);
    if (parameters != nullptr)
        parameters[0] = parameters[1] = 0;
    *ifail = run_call("OUTRCU", int_text(curve), [&](const KernelTestAnswer *) {
        Geometry *g = nullptr;
        int code = the_curve("OUTRCU", curve, &g);
        if (code != 0)
            return code;
        if (!basis || !ends || !parameters)
            return fail(KI_bad_parameter, "OUTRCU: an argument is missing");
        Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(curve_of(*curve));
        if (t.IsNull())
            return fail(KI_bad_parameter, "OUTRCU: curve %d is not a trimmed curve", *curve);
        // The basis is given a tag when it is first asked for and remembered under the trimmed
        // curve's tag. Later calls return the same tag while it is live, and register a new copy
        // once it is not. The reference matters: assigning to kept is what updates the session's
        // record.
        int &kept = session().trimmed_basis[*curve];
        if (live(kept) == nullptr) {
            Handle(Geom_Curve) b = Handle(Geom_Curve)::DownCast(t->BasisCurve()->Copy());
            kept = add_geometry(b, KI_class_curve, curve_type(b));
        }
        *basis = kept;
        put3(ends, t->Value(t->FirstParameter()).XYZ());
        put3(ends + 3, t->Value(t->LastParameter()).XYZ());
        // A trimmed curve keeps the parameters of its basis, so these two numbers mark the same
        // ends on the basis curve.
        parameters[0] = t->FirstParameter();
        parameters[1] = t->LastParameter();
        return 0;
    });
}

// The two end points are turned into parameters, the number of points is estimated and refused if
// too great, the library walks the curve within the tolerances, and long chords are then cut to
// the step. The points come back in one list of x, y, z from start to end; n_values counts
// coordinates, so 10 points give 30.
void OUCOCU(const int *curve, const double start[3], const double end[3], const double *chordal_tolerance,
            const double *angular_tolerance, const double *step, int *points, int *n_values, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (points != nullptr)
        *points = 0;
    if (n_values != nullptr)
        *n_values = 0;
    *ifail = run_call(
        "OUCOCU",
        int_text(curve) + " " + real_text(chordal_tolerance) + " " + real_text(angular_tolerance) + " " +
            real_text(step),
        [&](const KernelTestAnswer *) {
            Geometry *g = nullptr;
            int code = the_curve("OUCOCU", curve, &g);
            if (code != 0)
                return code;
            if (!chordal_tolerance || !angular_tolerance || !step || !points || !n_values)
                return fail(KI_bad_parameter, "OUCOCU: an argument is missing");
            // The negated comparisons refuse NaN as well as values out of range. A step of 0 is
            // allowed and means that chords are not cut by length.
            if (!(*chordal_tolerance > 0) || !(*angular_tolerance > 0) || !(*step >= 0) || !std::isfinite(*step))
                return fail(KI_bad_parameter, "OUCOCU: tolerances %g and %g, step %g", *chordal_tolerance,
                            *angular_tolerance, *step);
            double t0 = 0, t1 = 0;
            code = on_curve("OUCOCU", *curve, start, "start", &t0);
            if (code == 0)
                code = on_curve("OUCOCU", *curve, end, "end", &t1);
            if (code != 0)
                return code;
            Handle(Geom_Curve) c = curve_of(*curve);
            bool backwards = false;
            // On a periodic curve the walk goes forward from the start, through the seam if need
            // be. On a circle of period 2π, a start at 3π/2 and an end at π/2 move the end to
            // 5π/2. Equal ends give a whole turn.
            if (c->IsPeriodic()) {
                double period = c->Period();
                while (t1 <= t0 + 1e-12 * period)
                    t1 += period;
                while (t1 > t0 + period)
                    t1 -= period;
            } else if (t1 < t0) {
                // The walk below needs rising parameters, so a reversed stretch is walked forward
                // and its points are turned round at the end.
                std::swap(t0, t1);
                backwards = true;
            }
            // How many points the tolerances ask for, from the curve's turning and
            // length over a coarse walk: a chord across a turn of angle a on a
            // stretch of length l strays by about a l / 8.
            if (*chordal_tolerance < LEAST_CHORDAL)
                return fail(KI_tolerances_too_tight, "OUCOCU: a chordal tolerance of %g is below %g",
                            *chordal_tolerance, LEAST_CHORDAL);
            double needed = 0;
            gp_Pnt before = curve_point(*curve, t0);
            gp_Vec heading;
            for (int i = 1; i <= 64; i++) {
                gp_Pnt p = curve_point(*curve, t0 + (t1 - t0) * i / 64);
                gp_Vec chord(before, p);
                // The first chord has no earlier heading to turn from, and Angle raises an error
                // for a vector of no length, so points that coincide are passed over.
                if (i > 1 && chord.Magnitude() > 0 && heading.Magnitude() > 0) {
                    double turn = heading.Angle(chord);
                    // The angular and chordal needs are added, which leans towards too many
                    // points. On a full unit circle each turn is about 0.098; tolerances of 0.1
                    // and 0.001 ask for 0.98 + 1.10 there, about 131 over the 63 turns.
                    needed +=
                        turn / *angular_tolerance + std::sqrt(turn * chord.Magnitude() / (8 * *chordal_tolerance));
                }
                if (chord.Magnitude() > 0)
                    heading = chord;
                before = p;
            }
            // Each point takes three values. The refusal comes before the walk, so tolerances that
            // ask for a huge number of points do not first cost the work of making them.
            if (3 * needed > MOST_VALUES)
                return fail(KI_tolerances_too_tight, "OUCOCU: the tolerances ask for about %.0f points", needed);
            std::vector<double> at;
            if (t1 > t0) {
                GeomAdaptor_Curve adaptor(c);
                GCPnts_TangentialDeflection walk(adaptor, t0, t1, *angular_tolerance, *chordal_tolerance, 2);
                for (int i = 1; i <= walk.NbPoints(); i++)
                    at.push_back(walk.Parameter(i));
                // The ends are set again to the exact parameters, so rounding in the walk cannot
                // move them.
                at.front() = t0;
                at.back() = t1;
            } else {
                // Coincident ends on a curve that is not periodic leave nothing to walk; the one
                // point is given twice, as start and end.
                at = {t0, t1};
            }
            // Chords longer than the step are cut evenly.
            std::vector<double> cut;
            for (size_t i = 0; i < at.size(); i++) {
                if (i > 0 && *step > 0) {
                    double length = curve_point(*curve, at[i - 1]).Distance(curve_point(*curve, at[i]));
                    // A chord of 2.5 with a step of 1 gives 3 pieces, so two parameters are put in
                    // between. The cuts are even in parameter, not in length.
                    double pieces = std::ceil(length / *step);
                    // Tested while still a double, because a count too large for an int could not
                    // be converted below.
                    if (pieces > MOST_VALUES)
                        return fail(KI_tolerances_too_tight, "OUCOCU: a step of %g gives too many points", *step);
                    for (int k = 1; k < static_cast<int>(pieces); k++)
                        cut.push_back(at[i - 1] + (at[i] - at[i - 1]) * k / pieces);
                }
                cut.push_back(at[i]);
                // Many chords can each stay within their own limit and still add up to too much,
                // so the running total is tested after every point.
                if (cut.size() * 3 > static_cast<size_t>(MOST_VALUES))
                    return fail(KI_tolerances_too_tight, "OUCOCU: the tolerances give more than %d values",
                                MOST_VALUES);
            }
            if (backwards)
                std::reverse(cut.begin(), cut.end());
            std::vector<double> values;
            values.reserve(cut.size() * 3);
            for (double t : cut) {
                gp_Pnt p = curve_point(*curve, t);
                values.insert(values.end(), {p.X(), p.Y(), p.Z()});
            }
            *points = make_real_list(values);
            *n_values = static_cast<int>(values.size());
            return 0;
        });
}

}  // extern "C"
