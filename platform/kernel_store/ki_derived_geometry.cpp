// Kernel geometry made from other geometry: trimmed and bounded curves,
// SP-curves on surfaces, swung, swept and ruled surfaces.
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/os/math_constants.h"

#include <Approx_CurveOnSurface.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomConvert.hxx>
#include <GeomFill.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <cmath>
#include <unordered_map>

namespace kernel {

// Builds new curves and surfaces out of geometry already live in the session and files each result
// under a tag of its own. A call resolves its curve or surface argument, checks the numbers
// against that geometry, makes the OCCT object and hands it to add_geometry; the first failing
// check ends the call with its code. An SP-curve has two forms under one tag: an approximating
// curve in space, stored like other geometry, and a side record here with the surface and the
// curve in its parameters. The side store is one function static shared by all callers, so record
// and geometry have to come and go together.
UndoMap<std::unordered_map<int, SpCurve>> &sp_curves()
{
    static UndoMap<std::unordered_map<int, SpCurve>> m;
    return m;
}

// A null result is the ordinary answer for a curve that is not an SP-curve. Otherwise the pointer
// leads into the store itself, not to a copy, so it must not be held across a forget of that tag.
const SpCurve *sp_curve_of(int tag)
{
    const auto &kept = sp_curves();
    auto it = kept.find(tag);
    return it == kept.end() ? nullptr : &it->second;
}

// An entry already under the tag is overwritten. The record is stored by value, but its handles
// still share the surface and uv curve they point to.
void keep_sp_curve(int tag, const SpCurve &sp)
{
    sp_curves()[tag] = sp;
}

// Drops just the side record. If the geometry stayed live under this tag, curve_point would go
// over to the approximating curve in space without any error.
void forget_sp_curve(int tag)
{
    sp_curves().erase(tag);
}

void forget_sp_curves()
{
    sp_curves().clear();
}

// An SP-curve is evaluated through its definition, parameter to (u, v) to surface point, so the
// answer carries no approximation error. Both forms share one parameter range, so the same t suits
// either. A t whose uv value is (0.5, 2) gives the surface point at u = 0.5, v = 2.
gp_Pnt curve_point(int tag, double t)
{
    if (const SpCurve *sp = sp_curve_of(tag))
        return sp->basis->Value(sp->uv->Value(t).X(), sp->uv->Value(t).Y());
    return curve_of(tag)->Value(t);
}

}  // namespace kernel

using namespace kernel;

namespace {

// A live curve of the session and its object.
int curve_argument(const char *routine, const int *tag, Handle(Geom_Curve) * curve, int *type)
{
    if (tag == nullptr)
        return fail(KI_bad_parameter, "%s: no curve given", routine);
    // find_geometry is given the curve class, so the curve_of lookup below is reached just for a
    // tag that passed as a curve.
    Geometry *g = nullptr;
    int code = find_geometry(routine, *tag, KI_class_curve, &g);
    if (code != 0)
        return code;
    *curve = curve_of(*tag);
    // Callers that treat all curves alike pass null for the type; the trimming routines need it to
    // refuse a curve that is trimmed already.
    if (type != nullptr)
        *type = g->type;
    return 0;
}

// OCCT marks an open end with a very large finite parameter, not a floating-point infinity, so
// std::isfinite would let an endless line through. Both ends must be finite here; a half-line
// fails.
bool bounded(const Handle(Geom_Curve) & c)
{
    return !Precision::IsInfinite(c->FirstParameter()) && !Precision::IsInfinite(c->LastParameter());
}

}  // namespace

extern "C" {

void CRTRCU(const int *curve, const double *start, const double *end, int *trimmed, int *ifail)
{
    create("CRTRCU", int_text(curve) + " " + real_text(start) + " " + real_text(end), trimmed, ifail, [&](int *tag) {
        Handle(Geom_Curve) c;
        int type = 0;
        int code = curve_argument("CRTRCU", curve, &c, &type);
        if (code != 0)
            return code;
        // The finite test comes before any comparison, because a NaN would make the range tests
        // below come out false and so slip past them.
        if (start == nullptr || end == nullptr || !std::isfinite(*start) || !std::isfinite(*end))
            return fail(KI_bad_parameter, "CRTRCU: the parameters are missing or not numbers");
        if (type == KI_curve_trimmed)
            return fail(KI_curve_already_trimmed, "CRTRCU: curve %d is a trimmed curve", *curve);
        double t0 = *start, t1 = *end;
        // Written as a negated "greater", so equal parameters are refused along with reversed
        // ones; a trim of zero length is never made.
        if (!(t1 > t0))
            return fail(KI_bad_parameter, "CRTRCU: the end %.17g does not lie above the start %.17g", t1, t0);
        // On a periodic curve any start is allowed and just the length is limited, so an arc may
        // run across the seam: 6 to 7 on a circle is a valid arc of length 1. The factor lets a
        // full turn with rounding in its ends still pass.
        if (c->IsPeriodic()) {
            if (t1 - t0 > c->Period() * (1 + 1e-12))
                return fail(KI_bad_parameter, "CRTRCU: %.17g to %.17g is more than one period", t0, t1);
        } else {
            double span = c->LastParameter() - c->FirstParameter();
            // The slack scales with the curve's range and is zero for an endless one, where a
            // relative slack would be enormous. For a range of 0 to 10 it is 1e-11, so a start of
            // -5e-12 is accepted and then moved to 0.
            double slack = Precision::IsInfinite(span) ? 0 : 1e-12 * span;
            if (t0 < c->FirstParameter() - slack || t1 > c->LastParameter() + slack)
                return fail(KI_bad_parameter, "CRTRCU: %.17g to %.17g leaves the curve's range", t0, t1);
            // Values let in by the slack are pulled back onto the range, so the trimmed curve does
            // not reach past its basis.
            t0 = std::max(t0, c->FirstParameter());
            t1 = std::min(t1, c->LastParameter());
        }
        *tag = add_geometry(new Geom_TrimmedCurve(c, t0, t1), KI_class_curve, KI_curve_trimmed);
        return 0;
    });
}

void CRCUPC(const int *curve, const double points[], const int *n_points, int *bounded_curve, int *ifail)
{
    create("CRCUPC", int_text(curve) + " " + int_text(n_points), bounded_curve, ifail, [&](int *tag) {
        Handle(Geom_Curve) c;
        int type = 0;
        int code = curve_argument("CRCUPC", curve, &c, &type);
        if (code != 0)
            return code;
        if (n_points == nullptr || points == nullptr)
            return fail(KI_bad_parameter, "CRCUPC: no points given");
        // Fewer than two points is a bad argument, while more than two is reported as not
        // implemented, so a caller can tell the two apart.
        if (*n_points != 2)
            return fail(
                *n_points < 2 ? static_cast<int>(KI_bad_parameter) : static_cast<int>(KI_not_implemented_in_standin),
                "CRCUPC: %d points (the stand-in bounds a curve by two)", *n_points);
        if (type == KI_curve_trimmed)
            return fail(KI_curve_already_trimmed, "CRCUPC: curve %d is a trimmed curve", *curve);
        double t[2];
        for (int i = 0; i < 2; i++) {
            code = check_position("CRCUPC", "point", points + 3 * i);
            if (code != 0)
                return code;
            // Points are packed three coordinates each: the second one starts at points[3].
            gp_Pnt p(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
            // Having a foot on the curve is not enough, since a point far off the curve can have
            // one too. The curve is evaluated at the found parameter and must come within 1e-6 of
            // the point.
            if (!parameter_on(c, p, &t[i]) || c->Value(t[i]).Distance(p) > 1e-6)
                return fail(KI_bad_end_points, "CRCUPC: point %d (%g %g %g) does not lie on curve %d", i + 1, p.X(),
                            p.Y(), p.Z(), *curve);
        }
        // The order of the points picks the arc: it runs from the first forwards to the second. On
        // a circle with feet at 5 and 1, the second becomes 1 + 6.283 = 7.283 and the arc crosses
        // the seam. Equal parameters gain one period, so the same point given twice bounds a whole
        // turn.
        if (c->IsPeriodic()) {
            double period = c->Period();
            while (t[1] <= t[0] + 1e-12 * period)
                t[1] += period;
            // Keeps the trim to one period at most. The comparison is strict, so an exact full
            // turn from the loop above is left alone.
            while (t[1] > t[0] + period)
                t[1] -= period;
        } else if (!(t[1] > t[0])) {
            return fail(KI_bad_end_points,
                        "CRCUPC: the second point does not follow the first along "
                        "curve %d",
                        *curve);
        }
        *tag = add_geometry(new Geom_TrimmedCurve(c, t[0], t[1]), KI_class_curve, KI_curve_trimmed);
        return 0;
    });
}

// Makes a curve on a surface from a B-spline in the surface's parameters and returns its tag in a
// list of one. Each pole takes *dimension numbers: u and v, then a weight when the dimension is 3.
// The u and v are used as given, not divided by the weight.
void CRSPCU(const int *surface, const int *dimension, const int *order, const int *n_poles, const double poles[],
            const double knots[], const int *option_1, const int *option_2, int *count, int *list, int *ifail)
{
    // Without a place for the code no failure could be reported, so nothing is done at all.
    if (ifail == nullptr)
        return;
    if (count != nullptr)
        *count = 0;
    if (list != nullptr)
        *list = 0;
    (void)option_1;
    (void)option_2;
    *ifail = run_call(
        "CRSPCU", int_text(surface) + " " + int_text(dimension) + " " + int_text(order) + " " + int_text(n_poles),
        [&](const KernelTestAnswer *) {
            if (surface == nullptr || dimension == nullptr || count == nullptr || list == nullptr)
                return fail(KI_bad_parameter, "CRSPCU: an argument is missing");
            Geometry *g = nullptr;
            int code = find_geometry("CRSPCU", *surface, KI_class_surface, &g);
            if (code != 0)
                return code;
            if (*dimension != 2 && *dimension != 3)
                return fail(KI_bad_parameter, "CRSPCU: dimension %d (2 or 3)", *dimension);
            // The pole dimension has its own test above, so the shared size check gets a constant
            // 3 and judges the caller's order and pole count.
            int three = 3;
            code = check_spline_sizes("CRSPCU", &three, order, n_poles);
            if (code != 0)
                return code;
            if (poles == nullptr || knots == nullptr)
                return fail(KI_bad_parameter, "CRSPCU: no poles or knots given");
            std::vector<double> k;
            std::vector<int> m;
            // The knots come in written out with repeats, poles plus order of them, while OCCT
            // wants distinct values with multiplicities. With order 4 and 4 poles, the eight knots
            // 0 0 0 0 1 1 1 1 become values 0, 1 with multiplicities 4, 4.
            code = split_knots("CRSPCU", knots, *n_poles + *order, *order, &k, &m);
            if (code != 0)
                return code;
            Handle(Geom_Surface) s = surface_of(*surface);
            double u0, u1, v0, v1;
            s->Bounds(u0, u1, v0, v1);
            // The slack is relative to the surface's range in each direction: a u range of 0 to 10
            // allows 1e-8 outside it. An endless direction gets zero, as its bounds are already
            // huge.
            double su = Precision::IsInfinite(u1 - u0) ? 0 : 1e-9 * (u1 - u0);
            double sv = Precision::IsInfinite(v1 - v0) ? 0 : 1e-9 * (v1 - v0);
            TColgp_Array1OfPnt2d p(1, *n_poles);
            TColStd_Array1OfReal w(1, *n_poles);
            for (int i = 0; i < *n_poles; i++) {
                const double *v = poles + static_cast<long>(i) * *dimension;
                double weight = *dimension == 3 ? v[2] : 1.0;
                if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(weight) || weight <= 0)
                    return fail(KI_bad_parameter, "CRSPCU: pole %d is not a number or has a bad weight", i + 1);
                // A periodic direction takes any value, since the surface repeats there; this lets
                // a curve cross the seam without its poles being wrapped. Keeping all poles inside
                // keeps the curve inside as well, because with positive weights it stays within
                // their hull.
                bool inside_u = s->IsUPeriodic() || (v[0] >= u0 - su && v[0] <= u1 + su);
                bool inside_v = s->IsVPeriodic() || (v[1] >= v0 - sv && v[1] <= v1 + sv);
                if (!inside_u || !inside_v)
                    return fail(KI_bad_parameter,
                                "CRSPCU: pole %d (%g %g) lies outside the surface's "
                                "parameters",
                                i + 1, v[0], v[1]);
                p(i + 1) = gp_Pnt2d(v[0], v[1]);
                w(i + 1) = weight;
            }
            // OCCT arrays are numbered from 1 here, hence the shift by one from the vectors.
            TColStd_Array1OfReal kv(1, static_cast<int>(k.size()));
            TColStd_Array1OfInteger mv(1, static_cast<int>(m.size()));
            for (size_t i = 0; i < k.size(); i++) {
                kv(static_cast<int>(i) + 1) = k[i];
                mv(static_cast<int>(i) + 1) = m[i];
            }
            SpCurve sp;
            sp.surface = *surface;
            // The record holds its own copy of the surface, so a later change to the session's
            // object does not move the curve. The tag beside it still tells which surface it was
            // made on.
            sp.basis = Handle(Geom_Surface)::DownCast(s->Copy());
            sp.uv = *dimension == 3 ? new Geom2d_BSplineCurve(p, w, kv, mv, *order - 1)
                                    : new Geom2d_BSplineCurve(p, kv, mv, *order - 1);
            // The curve in space that bodies use follows the SP-curve closely, on
            // the same parameters.
            Handle(Geom2dAdaptor_Curve) on_uv = new Geom2dAdaptor_Curve(sp.uv);
            Handle(GeomAdaptor_Surface) on_surface = new GeomAdaptor_Surface(sp.basis);
            Handle(Geom_Curve) in_space;
            // The tight tolerance is tried first and the looser one is used when that fails; the
            // first result wins.
            for (double tolerance : {1e-9, 1e-7}) {
                Approx_CurveOnSurface approx(on_uv, on_surface, sp.uv->FirstParameter(), sp.uv->LastParameter(),
                                             tolerance);
                // At most 400 segments of degree up to 14 are allowed. The last flag asks for the
                // space curve alone, as the uv curve is already known.
                approx.Perform(400, 14, GeomAbs_C1, Standard_True);
                if (approx.IsDone() && approx.HasResult()) {
                    in_space = approx.Curve3d();
                    break;
                }
            }
            if (in_space.IsNull())
                return fail(KI_failed_to_create_sp,
                            "CRSPCU: the curve on surface %d cannot be followed in "
                            "space",
                            *surface);
            // The geometry goes first because its tag is the key of the side record. Without the
            // record, curve_point would treat this as a plain curve in space.
            int tag = add_geometry(in_space, KI_class_curve, KI_curve_sp);
            keep_sp_curve(tag, sp);
            *list = make_int_list(KI_list_tag, {tag});
            *count = 1;
            return 0;
        });
}

void CRSIPS(const int *curve, const double point[3], const double direction[3], const double *angle, int *surface,
            int *ifail)
{
    create("CRSIPS", int_text(curve) + " " + vector_text(point) + " " + vector_text(direction) + " " + real_text(angle),
           surface, ifail, [&](int *tag) {
               Handle(Geom_Curve) c;
               int code = curve_argument("CRSIPS", curve, &c, nullptr);
               gp_Dir axis;
               // Each check runs just if the ones before passed, so the reported code belongs to
               // the first bad argument.
               if (code == 0)
                   code = check_position("CRSIPS", "axis point", point);
               if (code == 0)
                   code = check_direction("CRSIPS", "axis", direction, &axis);
               if (code != 0)
                   return code;
               // The upper limit has a little slack so that a full turn computed with rounding is
               // not refused.
               if (angle == nullptr || !std::isfinite(*angle) || *angle <= 0 || *angle > 2 * QX_PI * (1 + 1e-12))
                   return fail(KI_bad_angle, "CRSIPS: angle %g (above 0, at most 2 pi)", angle ? *angle : 0.0);
               Handle(Geom_Surface) s =
                   new Geom_SurfaceOfRevolution(c, gp_Ax1(gp_Pnt(point[0], point[1], point[2]), axis));
               // An angle within 1e-12 of a full turn leaves the surface untrimmed, closed and
               // periodic round the axis. A smaller angle trims u, the angle of revolution: half a
               // turn gives u from 0 to pi. A trim at the full turn would leave a cut there.
               if (*angle < 2 * QX_PI * (1 - 1e-12))
                   s = new Geom_RectangularTrimmedSurface(s, 0, *angle, Standard_True);
               *tag = add_geometry(s, KI_class_surface, KI_surface_swung);
               return 0;
           });
}

void CRSEPS(const int *curve, const double vector[3], int *surface, int *ifail)
{
    create("CRSEPS", int_text(curve) + " " + vector_text(vector), surface, ifail, [&](int *tag) {
        Handle(Geom_Curve) c;
        int code = curve_argument("CRSEPS", curve, &c, nullptr);
        gp_Dir d;
        if (code == 0)
            code = check_direction("CRSEPS", "vector", vector, &d);
        if (code != 0)
            return code;
        // A whole turn of a closed curve sweeps a surface closed round it, as
        // the sweep of the closed curve itself (a trimmed curve never counts as
        // periodic, so its sweep would have a cut along the turn's ends).
        if (Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(c)) {
            Handle(Geom_Curve) whole = t->BasisCurve();
            // The replaced curve starts at the basis curve's own start, not at the trim's: a
            // circle trimmed from 1 to 1 + 2 pi sweeps from parameter 0.
            if (whole->IsPeriodic() &&
                std::fabs(t->LastParameter() - t->FirstParameter() - whole->Period()) < 1e-12 * whole->Period())
                c = whole;
        }
        // The vector gives both direction and distance. The direction d is a unit vector, so its
        // length has to be taken here and becomes the v range: (0, 0, 5) sweeps v from 0 to 5.
        double length = std::sqrt(vector[0] * vector[0] + vector[1] * vector[1] + vector[2] * vector[2]);
        // The limit is the diagonal of a cube with sides of 2 * SIZE_BOX, the longest straight
        // move within it.
        if (length > 2 * SIZE_BOX * std::sqrt(3.0))
            return fail(KI_distance_too_large, "CRSEPS: a sweep of %g leaves the modelling space", length);
        Handle(Geom_Surface) s = new Geom_SurfaceOfLinearExtrusion(c, d);
        s = new Geom_RectangularTrimmedSurface(s, 0, length, Standard_False);
        *tag = add_geometry(s, KI_class_surface, KI_surface_swept);
        return 0;
    });
}

void CRLFPS(const int *curve_1, const int *curve_2, const int *option_1, const int *token, const int *option_2,
            int *surface, int *ifail)
{
    create("CRLFPS",
           int_text(curve_1) + " " + int_text(curve_2) + " " + int_text(option_1) + " " + int_text(token) + " " +
               int_text(option_2),
           surface, ifail, [&](int *tag) {
               Handle(Geom_Curve) a, b;
               int code = curve_argument("CRLFPS", curve_1, &a, nullptr);
               if (code == 0)
                   code = curve_argument("CRLFPS", curve_2, &b, nullptr);
               if (code != 0)
                   return code;
               if (option_1 == nullptr || token == nullptr || option_2 == nullptr || *option_1 != 1 ||
                   *token != 13711 || *option_2 != 0)
                   return fail(KI_bad_parameter, "CRLFPS: the options must be 1, 13711 and 0");
               // The filling works on B-spline forms of both curves, which an endless line does
               // not have; CRTRCU or CRCUPC can bound it first.
               if (!bounded(a) || !bounded(b))
                   return fail(KI_bad_parameter, "CRLFPS: a ruled surface needs bounded curves");
               Handle(Geom_Surface) s = GeomFill::Surface(a, b);
               if (s.IsNull())
                   return fail(KI_bad_curves, "CRLFPS: no ruled surface between the curves");
               // The filling may answer with another kind of surface. It is converted then, so
               // that the recorded type KI_surface_bspline matches the stored object.
               Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(s);
               if (spline.IsNull())
                   spline = GeomConvert::SurfaceToBSplineSurface(s);
               *tag = add_geometry(spline, KI_class_surface, KI_surface_bspline);
               return 0;
           });
}

}  // extern "C"
