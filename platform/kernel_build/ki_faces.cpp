// Faces made one by one: SP-curves from curves in space (CRSPTC) and a
// one-face sheet from a surface and loops of curves (CRTSFA). The sheet's
// loops are checked by the stand-in before anything is made; the body is
// laid down as records and built like any other, then judged by the check.
#include "platform/kernel_build/kept_measures.h"
#include "platform/kernel_store/kernel_brep_text.h"
#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_faces.h"

#include <BRepCheck_Wire.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dAPI_PointsToBSpline.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <ElSLib.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomProjLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_BoundedCurve.hxx>
#include <Geom_CartesianPoint.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace kernel;

namespace {

const int SAMPLES = 32;
// How far a line in a surface's parameters may stray from the curve it
// stands for and still be taken for it, as a part of the curve's length.
const double STRAIGHT_PART = 1e-8;

bool bounded_range(const Handle(Geom_Curve) & c)
{
    return !Precision::IsInfinite(c->FirstParameter()) && !Precision::IsInfinite(c->LastParameter());
}

// The largest distance between the curve and the SP-curve's points on the
// surface at the same parameters.
double sp_deviation(const Handle(Geom_Curve) & c, const Handle(Geom2d_Curve) & uv, const Handle(Geom_Surface) & s,
                    double f, double l)
{
    // The surface through its kept adaptor, the curve and the SP-curve
    // through adaptors of their own: each keeps a B-spline's spans ready (a
    // V4 cylinder's cap edges and their curves on the cap are B-splines, each
    // point of which is some eight times dearer evaluated afresh), and the
    // deviation is only ever held against a tolerance.
    const Handle(GeomAdaptor_Surface) &on = surface_evaluator(s);
    double worst = 0;
    if (!(l > f)) {
        for (int i = 0; i <= SAMPLES; i++) {
            double t = f + (l - f) * i / SAMPLES;
            gp_Pnt2d p = uv->Value(t);
            worst = std::max(worst, on->Value(p.X(), p.Y()).Distance(c->Value(t)));
        }
        return worst;
    }
    GeomAdaptor_Curve along(c, f, l);
    Geom2dAdaptor_Curve across(uv);
    for (int i = 0; i <= SAMPLES; i++) {
        double t = f + (l - f) * i / SAMPLES;
        gp_Pnt2d p = across.Value(t);
        worst = std::max(worst, on->Value(p.X(), p.Y()).Distance(along.Value(t)));
    }
    return worst;
}

// A curve's B-spline through its trims, where that is polynomial and not
// periodic (clamped at both ends, as every such B-spline of the library is).
Handle(Geom_BSplineCurve) polynomial_spline(const Handle(Geom_Curve) & c)
{
    Handle(Geom_Curve) basis = c;
    while (Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(basis))
        basis = t->BasisCurve();
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(basis);
    return !b.IsNull() && !b->IsRational() && !b->IsPeriodic() ? b : Handle(Geom_BSplineCurve)();
}

Handle(Geom2d_BSplineCurve) polynomial_spline(const Handle(Geom2d_Curve) & c)
{
    Handle(Geom2d_Curve) basis = c;
    while (Handle(Geom2d_TrimmedCurve) t = Handle(Geom2d_TrimmedCurve)::DownCast(basis))
        basis = t->BasisCurve();
    Handle(Geom2d_BSplineCurve) b = Handle(Geom2d_BSplineCurve)::DownCast(basis);
    return !b.IsNull() && !b->IsRational() && !b->IsPeriodic() ? b : Handle(Geom2d_BSplineCurve)();
}

// The share of the sizes met (the poles' coordinates, the plane's origin)
// by which a deviation sampled through adaptors may stray from the one the
// poles bound: their evaluations round at some 1e-13 of those sizes on
// degree-9 spans, far below it.
const double SURE_DEVIATION_SHARE = 1e-9;

// Whether an SP-curve on a plane surely lies within the tolerance of its
// curve at sp_deviation's samples, from their poles alone: where the
// SP-curve and the curve are polynomial B-splines of the same degree, knots
// and multiplicities (a B-spline projected onto a plane is its poles
// projected), the plane's point at the SP-curve's point of a parameter and
// the curve's point there are the same convex combination of the plane's
// points at the SP-curve's poles and of the curve's poles, so their
// distance is at most the largest distance between matching poles. Sure
// where that, with SURE_DEVIATION_SHARE of the sizes added, is within the
// tolerance; false where it cannot tell (sp_deviation then measures).
bool sp_surely_within(const Handle(Geom_Curve) & c, const Handle(Geom2d_Curve) & uv, const Handle(Geom_Surface) & s,
                      double f, double l, double tolerance)
{
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(s);
    if (plane.IsNull() || c.IsNull() || uv.IsNull())
        return false;
    Handle(Geom_BSplineCurve) b = polynomial_spline(c);
    Handle(Geom2d_BSplineCurve) p = polynomial_spline(uv);
    if (b.IsNull() || p.IsNull() || b->Degree() != p->Degree() || b->NbPoles() != p->NbPoles() ||
        b->NbKnots() != p->NbKnots())
        return false;
    for (int i = 1; i <= b->NbKnots(); i++)
        if (!same_bits(b->Knot(i), p->Knot(i)) || b->Multiplicity(i) != p->Multiplicity(i))
            return false;
    // The samples lie on the knots' range, where the basis functions are
    // none negative and sum to one.
    const double lo = b->FirstParameter(), hi = b->LastParameter();
    if (!(std::min(f, l) >= lo && std::max(f, l) <= hi))
        return false;
    double worst = 0, size = plane->Location().XYZ().Modulus();
    for (int i = 1; i <= b->NbPoles(); i++) {
        const gp_Pnt2d q = p->Pole(i);
        const gp_Pnt on = plane->Value(q.X(), q.Y()), pole = b->Pole(i);
        worst = std::max(worst, on.Distance(pole));
        size = std::max({size, pole.XYZ().Modulus(), on.XYZ().Modulus()});
    }
    const double bound = worst + SURE_DEVIATION_SHARE * size;
    return std::isfinite(bound) && bound <= tolerance;
}

// A B-spline whose parameters run linearly over another range than the
// curve's, its knots moved onto the curve's range.
Handle(Geom2d_BSplineCurve) on_range(const Handle(Geom2d_BSplineCurve) & b, double f, double l)
{
    if (b.IsNull())
        return b;
    TColStd_Array1OfReal knots(1, b->NbKnots());
    b->Knots(knots);
    double a = knots(knots.Lower()), z = knots(knots.Upper());
    if (!(z > a))
        return Handle(Geom2d_BSplineCurve)();
    for (int i = knots.Lower(); i <= knots.Upper(); i++)
        knots(i) = f + (l - f) * (knots(i) - a) / (z - a);
    knots(knots.Lower()) = f;
    knots(knots.Upper()) = l;
    b->SetKnots(knots);
    return b;
}

// Whether a curve fitted through points at the given parameters follows
// the curve within the tolerance, judged between its points as well as at
// the usual samples: a fit can swing off between the points it was made
// through (one near the seam of a closed B-spline strayed 3e-4 m between
// points it met within 1e-13 m), which samples falling on those points
// never see.
bool fit_follows(const Handle(Geom2d_BSplineCurve) & fitted, const TColStd_Array1OfReal &parameters,
                 const Handle(Geom_Curve) & c, const Handle(Geom_Surface) & s, double f, double l, double tolerance)
{
    if (fitted.IsNull() ||
        (!sp_surely_within(c, fitted, s, f, l, tolerance) && sp_deviation(c, fitted, s, f, l) > tolerance))
        return false;
    for (int i = parameters.Lower(); i < parameters.Upper(); i++) {
        const double t = 0.5 * (parameters(i) + parameters(i + 1));
        const gp_Pnt2d p = fitted->Value(t);
        if (!(s->Value(p.X(), p.Y()).Distance(c->Value(t)) <= tolerance))
            return false;
    }
    return true;
}

// A cubic through points of the SP-curve at the curve's parameters, kept
// when it follows the curve within the tolerance: the smoothing fit, else
// the interpolating cubic through the same points.
Handle(Geom2d_BSplineCurve)
    spline_through(const TColgp_Array1OfPnt2d &points, const TColStd_Array1OfReal &parameters,
                   const Handle(Geom_Curve) & c, const Handle(Geom_Surface) & s, double f, double l, double tolerance)
{
    Geom2dAPI_PointsToBSpline fit(points, parameters, 3, 8, GeomAbs_C2, 1e-3 * tolerance);
    if (fit.IsDone()) {
        Handle(Geom2d_BSplineCurve) fitted = on_range(fit.Curve(), f, l);
        if (fit_follows(fitted, parameters, c, s, f, l, tolerance))
            return fitted;
    }
    Handle(TColgp_HArray1OfPnt2d) at = new TColgp_HArray1OfPnt2d(points.Lower(), points.Upper());
    Handle(TColStd_HArray1OfReal) ts = new TColStd_HArray1OfReal(parameters.Lower(), parameters.Upper());
    for (int i = points.Lower(); i <= points.Upper(); i++) {
        at->SetValue(i, points(i));
        ts->SetValue(i, parameters(i - points.Lower() + parameters.Lower()));
    }
    Geom2dAPI_Interpolate through(at, ts, Standard_False, Precision::PConfusion());
    through.Perform();
    if (!through.IsDone())
        return Handle(Geom2d_BSplineCurve)();
    Handle(Geom2d_BSplineCurve) fitted = through.Curve();
    return fit_follows(fitted, parameters, c, s, f, l, tolerance) ? fitted : Handle(Geom2d_BSplineCurve)();
}

// The SP-curve as a B-spline on the curve's own parameters: converted when
// that keeps them (a conic in its polynomial form, whose parameter runs
// with its angle), else fitted through points of the projection. A curve
// `measured` on the surface already (a straight one, checked within the
// tolerance at four times the points) needs no second measure when it
// converts on its own parameters.
Handle(Geom2d_BSplineCurve)
    spline_on_parameters(const Handle(Geom2d_Curve) & uv, const Handle(Geom_Curve) & c, const Handle(Geom_Surface) & s,
                         double f, double l, double tolerance, bool measured)
{
    // A straight curve measured on the surface is a B-spline of one span on
    // the curve's own range already, which its conversion (a copy cut to
    // that range) gives again pole for pole and knot for knot.
    Handle(Geom2d_BSplineCurve) line = Handle(Geom2d_BSplineCurve)::DownCast(uv);
    if (measured && !line.IsNull() && line->Degree() == 1 && line->NbPoles() == 2 && !line->IsRational() &&
        !line->IsPeriodic() && line->FirstParameter() == f && line->LastParameter() == l)
        return line;
    Handle(Geom2d_TrimmedCurve) piece = new Geom2d_TrimmedCurve(uv, f, l);
    Handle(Geom2d_BSplineCurve) converted = Geom2dConvert::CurveToBSplineCurve(piece);
    if (!converted.IsNull() && std::fabs(converted->FirstParameter() - f) < 1e-12 * (1 + std::fabs(f)) &&
        std::fabs(converted->LastParameter() - l) < 1e-12 * (1 + std::fabs(l)) &&
        (measured || sp_surely_within(c, converted, s, f, l, tolerance) ||
         sp_deviation(c, converted, s, f, l) <= tolerance))
        return converted;
    Handle(Geom2d_BSplineCurve) polynomial =
        on_range(Geom2dConvert::CurveToBSplineCurve(piece, Convert_Polynomial), f, l);
    if (!polynomial.IsNull() &&
        (sp_surely_within(c, polynomial, s, f, l, tolerance) || sp_deviation(c, polynomial, s, f, l) <= tolerance))
        return polynomial;
    const int n = 4 * SAMPLES;
    TColgp_Array1OfPnt2d points(1, n + 1);
    TColStd_Array1OfReal parameters(1, n + 1);
    for (int i = 0; i <= n; i++) {
        double t = f + (l - f) * i / n;
        points(i + 1) = uv->Value(t);
        parameters(i + 1) = t;
    }
    return spline_through(points, parameters, c, s, f, l, tolerance);
}

// One curve of a loop as given.
struct LoopCurve {
    int tag = 0;
    Handle(Geom_Curve) curve;
    double first = 0, last = 0;
    gp_Pnt start, end;
    double off_surface = 0;
};

// How far a curve strays from the surface, at a few points. The plain
// extrema search can answer a point of the far meridian for a point in the
// plane of a swung surface's seam (a line half a turn round a surface of
// revolution seems a diameter off it), so the distance is the nearer of
// the two projections the checker uses as well.
// Each point after the first is first sought next to the foot before (a
// local search, much cheaper than the whole surface's): a foot found so
// that lies on the point (within a hundredth of the least tolerance) is
// as good as the nearest; otherwise both whole searches are asked.
// The middle of a surface's parameter bounds (0 in an unbounded direction).
gp_Pnt2d bounds_middle(const Handle(Geom_Surface) & s)
{
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    return gp_Pnt2d(Precision::IsInfinite(u0) || Precision::IsInfinite(u1) ? 0 : 0.5 * (u0 + u1),
                    Precision::IsInfinite(v0) || Precision::IsInfinite(v1) ? 0 : 0.5 * (v0 + v1));
}

// The foot of a point on a whole plane (no trim over it): the point's
// projection, which the search next to a foot before answers whatever that
// foot (a plane has no seam, pole or bounds to step round), in the same
// closed form the search takes. False off the plane's kind or for a foot
// past any real part's size.
bool plane_foot(const Handle(Geom_Plane) & plane, const gp_Pnt &p, gp_Pnt2d *uv)
{
    if (plane.IsNull())
        return false;
    double u = 0, v = 0;
    ElSLib::Parameters(plane->Pln(), p, u, v);
    if (!(std::fabs(u) < 1e100 && std::fabs(v) < 1e100))
        return false;
    *uv = gp_Pnt2d(u, v);
    return true;
}

// The foot the search next to `before` finds, on a plane without the search.
gp_Pnt2d next_foot(const Handle(Geom_Surface) & s, const Handle(Geom_Plane) & plane, const gp_Pnt2d &before,
                   const gp_Pnt &p, double precision)
{
    gp_Pnt2d uv;
    return plane_foot(plane, p, &uv) ? uv : surface_next_value_of_uv(s, before, p, precision);
}

bool same_point(const gp_Pnt &a, const gp_Pnt &b)
{
    return same_bits(a.X(), b.X()) && same_bits(a.Y(), b.Y()) && same_bits(a.Z(), b.Z());
}

bool same_direction(const gp_Dir &a, const gp_Dir &b)
{
    return same_bits(a.X(), b.X()) && same_bits(a.Y(), b.Y()) && same_bits(a.Z(), b.Z());
}

bool same_frame(const gp_Ax2 &a, const gp_Ax2 &b)
{
    return same_point(a.Location(), b.Location()) && same_direction(a.Direction(), b.Direction()) &&
           same_direction(a.XDirection(), b.XDirection()) && same_direction(a.YDirection(), b.YDirection());
}

// Two arrays of the same length the same to the bit, element by element
// (points, reals and integers are stored without gaps between them).
static_assert(sizeof(gp_Pnt) == 3 * sizeof(double), "a point is its three coordinates");
template <class Array>
bool same_array_bits(const Array &a, const Array &b)
{
    return a.Length() == b.Length() &&
           (a.Length() == 0 || std::memcmp(&a.First(), &b.First(), sizeof(a.First()) * a.Length()) == 0);
}

// Two B-splines of the same data, to the bit.
bool same_spline_data(const Geom_BSplineCurve &a, const Geom_BSplineCurve &b)
{
    if (a.Degree() != b.Degree() || a.IsPeriodic() != b.IsPeriodic() || a.IsRational() != b.IsRational() ||
        a.NbPoles() != b.NbPoles() || a.NbKnots() != b.NbKnots())
        return false;
    // The poles first: curves of one face differ there at once. A
    // polynomial B-spline's weights are all one.
    return same_array_bits(a.Poles(), b.Poles()) && same_array_bits(a.Knots(), b.Knots()) &&
           same_array_bits(a.Multiplicities(), b.Multiplicities()) &&
           (!a.IsRational() || same_array_bits(*a.Weights(), *b.Weights()));
}

// Whether two curves are the same curve to the bit, so that every
// evaluation of one gives the other's: the same object, or a copy of it
// (the sheet's edges are copies of the curves their SP-curves were made
// from). Lines, circles, ellipses, B-splines and trims of them are told
// apart by their data; any other kind only as the same object.
bool same_curve_data(const Handle(Geom_Curve) & a, const Handle(Geom_Curve) & b)
{
    if (a == b)
        return true;
    if (a.IsNull() || b.IsNull() || a->DynamicType() != b->DynamicType())
        return false;
    // Trims and B-splines (the kinds a face's curves are) told by their
    // type, the same for both, without the casts' searches; no class derives
    // from either.
    const Handle(Standard_Type) &type = a->DynamicType();
    if (type == STANDARD_TYPE(Geom_TrimmedCurve)) {
        const Geom_TrimmedCurve &ta = static_cast<const Geom_TrimmedCurve &>(*a);
        const Geom_TrimmedCurve &tb = static_cast<const Geom_TrimmedCurve &>(*b);
        return same_bits(ta.FirstParameter(), tb.FirstParameter()) &&
               same_bits(ta.LastParameter(), tb.LastParameter()) && same_curve_data(ta.BasisCurve(), tb.BasisCurve());
    }
    if (type == STANDARD_TYPE(Geom_BSplineCurve))
        return same_spline_data(static_cast<const Geom_BSplineCurve &>(*a), static_cast<const Geom_BSplineCurve &>(*b));
    if (Handle(Geom_Line) la = Handle(Geom_Line)::DownCast(a)) {
        const gp_Ax1 pa = la->Position(), pb = Handle(Geom_Line)::DownCast(b)->Position();
        return same_point(pa.Location(), pb.Location()) && same_direction(pa.Direction(), pb.Direction());
    }
    if (Handle(Geom_Circle) ca = Handle(Geom_Circle)::DownCast(a)) {
        Handle(Geom_Circle) cb = Handle(Geom_Circle)::DownCast(b);
        return same_bits(ca->Radius(), cb->Radius()) && same_frame(ca->Position(), cb->Position());
    }
    if (Handle(Geom_Ellipse) ea = Handle(Geom_Ellipse)::DownCast(a)) {
        Handle(Geom_Ellipse) eb = Handle(Geom_Ellipse)::DownCast(b);
        return same_bits(ea->MajorRadius(), eb->MajorRadius()) && same_bits(ea->MinorRadius(), eb->MinorRadius()) &&
               same_frame(ea->Position(), eb->Position());
    }
    return false;
}

// Points of one curve at parameters it has been evaluated at, each with its
// parameter to the bit: a curve's distance off a surface samples it at its
// eighths, and the straight measure after it steps through the same ones
// and comes back to its ends.
struct CurvePoints {
    static const int MOST = 12;
    double t[MOST];
    gp_Pnt p[MOST];
    int n = 0;
};

// The points of the curves whose SP-curves were made last, with the curve:
// a sheet's edge is a copy of its curve, and its curve on the sheet's face
// is measured at the same parameters (the edge's range is the curve's).
struct KeptPoints {
    Handle(Geom_Curve) curve;
    CurvePoints points;
};
const size_t KEPT_POINTS = 16;
std::vector<KeptPoints> kept_points;
size_t next_points = 0;

void keep_points(const Handle(Geom_Curve) & c, const CurvePoints &points)
{
    if (kept_points.size() < KEPT_POINTS) {
        kept_points.push_back({c, points});
        return;
    }
    kept_points[next_points] = {c, points};
    next_points = (next_points + 1) % KEPT_POINTS;
}

const CurvePoints *points_of(const Handle(Geom_Curve) & c)
{
    for (const KeptPoints &k : kept_points)
        if (same_curve_data(k.curve, c))
            return &k.points;
    return nullptr;
}

gp_Pnt point_at(const Handle(Geom_Curve) & c, double t, CurvePoints *kept)
{
    if (kept != nullptr)
        for (int i = 0; i < kept->n; i++)
            if (same_bits(kept->t[i], t))
                return kept->p[i];
    const gp_Pnt p = c->Value(t);
    if (kept != nullptr && kept->n < CurvePoints::MOST) {
        kept->t[kept->n] = t;
        kept->p[kept->n] = p;
        kept->n++;
    }
    return p;
}

// The distances off surfaces found last, with the curve, its range and the
// surface they were found for: a sheet's curves are measured against its
// surface as their SP-curves are made and again, as copies, as the sheet is
// made, and every search behind the second answers as the first did.
struct KeptDistance {
    Handle(Geom_Curve) curve;
    Handle(Geom_Surface) surface;
    double f = 0, l = 0, off = 0;
};
const size_t KEPT_DISTANCES = 16;
std::vector<KeptDistance> kept_distances;
size_t next_distance = 0;

double distance_off_searched(const Handle(Geom_Curve) & c, double f, double l, const Handle(Geom_Surface) & s,
                             CurvePoints *kept);

double distance_off(const Handle(Geom_Curve) & c, double f, double l, const Handle(Geom_Surface) & s,
                    CurvePoints *kept = nullptr)
{
    for (const KeptDistance &k : kept_distances)
        if (k.surface == s && same_bits(k.f, f) && same_bits(k.l, l) && same_curve_data(k.curve, c))
            return k.off;
    KeptDistance k;
    k.curve = c;
    k.surface = s;
    k.f = f;
    k.l = l;
    k.off = distance_off_searched(c, f, l, s, kept);
    if (kept_distances.size() < KEPT_DISTANCES) {
        kept_distances.push_back(k);
    } else {
        kept_distances[next_distance] = k;
        next_distance = (next_distance + 1) % KEPT_DISTANCES;
    }
    return k.off;
}

double distance_off_searched(const Handle(Geom_Curve) & c, double f, double l, const Handle(Geom_Surface) & s,
                             CurvePoints *kept)
{
    const double on = 0.01 * LEAST_TOLERANCE;
    double worst = 0;
    gp_Pnt2d foot;
    bool have_foot = false;
    const gp_Pnt2d middle = bounds_middle(s);
    const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(s);
    for (int i = 0; i <= 8; i++) {
        gp_Pnt p = point_at(c, f + (l - f) * i / 8, kept);
        double d = 0;
        if (have_foot) {
            gp_Pnt2d next = next_foot(s, plane, foot, p, on);
            d = kept_surface_value(s, next.X(), next.Y(), false).Distance(p);
            if (d <= on) {
                foot = next;
                worst = std::max(worst, d);
                continue;
            }
        }
        // A point where the surface collapses (a pole, an apex) lies as far
        // from every foot along the collapsed side: its distance needs no
        // search, and the next point starts afresh rather than from the pole.
        gp_Pnt2d pole;
        if (!have_foot && collapsed_foot(s, p, on, middle, &pole)) {
            worst = std::max(worst, p.Distance(s->Value(pole.X(), pole.Y())));
            continue;
        }
        if (!point_surface_foot(s, p, &foot, &d))
            return Precision::Infinite();
        have_foot = true;
        worst = std::max(worst, d);
    }
    return worst;
}

// The kernel cannot bound a face on a surface with a kink or of a kind it
// does not know.
bool valid_surface(const Handle(Geom_Surface) & s)
{
    if (surface_type(s) == 0)
        return false;
    if (s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) || s->IsKind(STANDARD_TYPE(Geom_BezierSurface)))
        return s->Continuity() != GeomAbs_C0;
    return true;
}

// The curve an edge gets: the basis of a trimmed line, circle or ellipse
// (its range comes from its vertices), else a copy of the curve.
Handle(Geom_Curve) edge_curve(const Handle(Geom_Curve) & c)
{
    Handle(Geom_Curve) copy = Handle(Geom_Curve)::DownCast(c->Copy());
    Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(copy);
    if (!trimmed.IsNull()) {
        Handle(Geom_Curve) basis = trimmed->BasisCurve();
        if (basis->IsKind(STANDARD_TYPE(Geom_Line)) || basis->IsKind(STANDARD_TYPE(Geom_Circle)) ||
            basis->IsKind(STANDARD_TYPE(Geom_Ellipse)))
            return basis;
    }
    return copy;
}

// Whether a curve in the face's parameters is a straight piece: a B-spline
// of one span of degree 1 (as a straight edge's curve on the surface is
// made) or a line.
bool straight_in_parameters(const Handle(Geom2d_Curve) & c)
{
    Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(c);
    if (!spline.IsNull())
        return spline->Degree() == 1 && spline->NbPoles() == 2 && !spline->IsRational();
    return c->IsKind(STANDARD_TYPE(Geom2d_Line));
}

// The signed area a wire of a face encloses in the face's parameters,
// sampled along each piece, or with `chords` from the ends of its pieces
// alone where every piece is straight (`straight` false and the walk
// stopped at the first that is not). The samples along a straight piece
// add up to its chord's share (their triangles with the origin have no
// area between them), so the sampled sum differs from the chords' by
// rounding only: each of its terms is at most twice the square of the
// largest parameter its piece meets (`sizes` sums them), and a sum of
// `terms` terms strays by at most that many rounding units of their sizes.
struct WireArea {
    double area = 0, sizes = 0, terms = 0;
    bool straight = true;
};

// With `cached` the samples come through adaptors that keep a B-spline's
// spans ready (a V4 cylinder's cap edges are B-splines), the same points
// but for rounding, and `sizes` sums the terms' sizes.
WireArea wire_area(const TopoDS_Shape &wire, const TopoDS_Face &face, bool chords, bool cached = false)
{
    WireArea out;
    for (TopoDS_Iterator x(wire); x.More(); x.Next()) {
        const TopoDS_Edge &e = TopoDS::Edge(x.Value());
        double f, l;
        Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(e, face, f, l);
        if (c.IsNull())
            continue;
        if (chords && !straight_in_parameters(c)) {
            out.straight = false;
            return out;
        }
        bool reversed = e.Orientation() == TopAbs_REVERSED;
        if (cached && !chords) {
            Geom2dAdaptor_Curve along(c);
            gp_Pnt2d p = along.Value(reversed ? l : f);
            for (int i = 0; i < SAMPLES; i++) {
                double b = reversed ? l - (l - f) * (i + 1) / SAMPLES : f + (l - f) * (i + 1) / SAMPLES;
                gp_Pnt2d q = along.Value(b);
                const double term = p.X() * q.Y() - q.X() * p.Y();
                out.area += term;
                out.sizes += std::fabs(p.X() * q.Y()) + std::fabs(q.X() * p.Y());
                p = q;
            }
            continue;
        }
        // Each sample ends one step and starts the next: evaluated once.
        gp_Pnt2d p = c->Value(reversed ? l : f);
        if (chords) {
            const gp_Pnt2d q = c->Value(reversed ? f : l);
            out.area += p.X() * q.Y() - q.X() * p.Y();
            const double reach = std::max({std::fabs(p.X()), std::fabs(p.Y()), std::fabs(q.X()), std::fabs(q.Y())});
            out.sizes += SAMPLES * 2 * reach * reach;
            out.terms += SAMPLES;
            continue;
        }
        for (int i = 0; i < SAMPLES; i++) {
            double b = reversed ? l - (l - f) * (i + 1) / SAMPLES : f + (l - f) * (i + 1) / SAMPLES;
            gp_Pnt2d q = c->Value(b);
            out.area += p.X() * q.Y() - q.X() * p.Y();
            p = q;
        }
    }
    out.area /= 2;
    return out;
}

// The share of the sum of its terms' sizes by which a sampled area taken
// through adaptors is sure of its sign: their points differ from the
// curves' own by rounding (some 1e-16 of the parameters), so the sampled
// sums differ by far less.
const double SURE_AREA_SHARE = 1e-9;

// The sign of a face's one wire's area (1 or -1) from its chords where they
// clear the sampled sum's rounding (sixteen times the bound above), else
// from its area sampled through adaptors where that clears SURE_AREA_SHARE
// of its terms, else its sampled area.
double one_wire_area(const TopoDS_Shape &wire, const TopoDS_Face &face)
{
    const WireArea chords = wire_area(wire, face, true);
    const double margin = 8 * std::numeric_limits<double>::epsilon() * (chords.terms + 1) * chords.sizes;
    if (chords.straight && std::fabs(chords.area) > margin)
        return chords.area > 0 ? 1 : -1;
    const WireArea cached = wire_area(wire, face, false, true);
    if (std::fabs(cached.area) > SURE_AREA_SHARE * cached.sizes)
        return cached.area > 0 ? 1 : -1;
    return wire_area(wire, face, false).area;
}

// The areas of a face's wires (more than one) for the turning of its loops,
// which reads only each area's sign and which is the largest in size. Each
// wire is taken from its chords where every piece is straight, else
// sampled through adaptors, each within its bound of the sampled area (the
// bounds of one_wire_area); where every sign and the largest clear those
// bounds, these areas give the same turning as the sampled ones, which are
// taken otherwise. A hole of arcs (a holed box's lid) is sampled through
// its adaptors and its outer polygon from its corners.
std::vector<double> wire_areas(const std::vector<TopoDS_Shape> &wires, const TopoDS_Face &face)
{
    std::vector<double> area(wires.size()), bound(wires.size());
    bool sure = true;
    for (size_t i = 0; i < wires.size() && sure; i++) {
        const WireArea chords = wire_area(wires[i], face, true);
        if (chords.straight) {
            area[i] = chords.area;
            bound[i] = 8 * std::numeric_limits<double>::epsilon() * (chords.terms + 1) * chords.sizes;
        } else {
            const WireArea cached = wire_area(wires[i], face, false, true);
            area[i] = cached.area;
            bound[i] = SURE_AREA_SHARE * cached.sizes;
        }
        sure = std::isfinite(area[i]) && std::isfinite(bound[i]) && std::fabs(area[i]) > bound[i];
    }
    if (sure) {
        size_t outer = 0;
        for (size_t i = 1; i < wires.size(); i++)
            if (std::fabs(area[i]) > std::fabs(area[outer]))
                outer = i;
        for (size_t i = 0; i < wires.size() && sure; i++)
            sure = i == outer || std::fabs(area[outer]) - bound[outer] > std::fabs(area[i]) + bound[i];
    }
    if (!sure)
        for (size_t i = 0; i < wires.size(); i++)
            area[i] = wire_area(wires[i], face, false).area;
    return area;
}

// A sheet's copy of its surface searched through the surface given, for as
// long as the sheet is being made. A face against its surface is searched
// through the given surface turned in u: those searches go with the sheet
// made, as the turned copy's went with the sheet's shape (the given surface
// keeps only its own).
struct SearchedThrough {
    Handle(Geom_Surface) copy, given;
    bool against;
    SearchedThrough(const Handle(Geom_Surface) & own, const Handle(Geom_Surface) & from, bool turned)
        : copy(own), given(from), against(turned)
    {
        search_surface_as(own, from);
    }
    ~SearchedThrough()
    {
        search_surface_as(copy, Handle(Geom_Surface)());
        if (against)
            forget_searches_of(kept_u_reversed(given));
    }
    SearchedThrough(const SearchedThrough &) = delete;
    SearchedThrough &operator=(const SearchedThrough &) = delete;
};

void turn_loop(Body &b, int loop)
{
    Loop &l = b.loops[loop];
    std::reverse(l.fins.begin(), l.fins.end());
    for (int fin : l.fins)
        b.fins[fin].sense = -b.fins[fin].sense;
    b.shape_current = false;
}

}  // namespace

namespace kernel {

bool covers(const Handle(Geom2d_Curve) & uv, double f, double l)
{
    if (uv.IsNull())
        return false;
    if (uv->IsPeriodic())
        return true;
    const double slack = 1e-9 * (std::fabs(f) + std::fabs(l) + 1);
    return uv->FirstParameter() <= f + slack && uv->LastParameter() >= l - slack;
}

bool collapsed_foot(const Handle(Geom_Surface) & s, const gp_Pnt &p, double precision, const gp_Pnt2d &next,
                    gp_Pnt2d *foot)
{
    const Handle(ShapeAnalysis_Surface) &analysis = surface_analysis(s);
    if (!analysis->IsDegenerated(p, precision))
        return false;
    // A face's surface is trimmed to its box and no longer says it is
    // periodic; its basis does.
    Handle(Geom_Surface) basis = s;
    for (Handle(Geom_RectangularTrimmedSurface) t = Handle(Geom_RectangularTrimmedSurface)::DownCast(basis);
         !t.IsNull(); t = Handle(Geom_RectangularTrimmedSurface)::DownCast(basis))
        basis = t->BasisSurface();
    // On the collapsed side of the surface's box that the point is: its
    // projection can answer the side's image in the generator's own period
    // (the pole of a swung arc ending at a whole turn of its circle at 0).
    gp_Pnt2d q;
    bool found = false;
    for (int i = 1; i <= analysis->NbSingularities(precision) && !found; i++) {
        double side_precision = 0, first = 0, last = 0;
        gp_Pnt at;
        gp_Pnt2d from, to;
        Standard_Boolean u_iso = Standard_False;
        if (!analysis->Singularity(i, side_precision, at, from, to, first, last, u_iso) ||
            at.Distance(p) > std::max(precision, side_precision))
            continue;
        const double lo = std::min(u_iso ? from.Y() : from.X(), u_iso ? to.Y() : to.X());
        const double hi = std::max(u_iso ? from.Y() : from.X(), u_iso ? to.Y() : to.X());
        // Along a side that closes (a cone's apex round its axis) the
        // neighbour's parameter is brought into the side's range by whole
        // periods first: a neighbour a quarter turn below the range's start
        // is three quarters along it, not at its start.
        double along = u_iso ? next.Y() : next.X();
        const bool closes = u_iso ? basis->IsVPeriodic() : basis->IsUPeriodic();
        if (closes) {
            const double period = u_iso ? basis->VPeriod() : basis->UPeriod();
            along -= period * std::floor((along - lo) / period);
        }
        q = u_iso ? gp_Pnt2d(from.X(), std::clamp(along, lo, hi)) : gp_Pnt2d(std::clamp(along, lo, hi), from.Y());
        found = true;
    }
    if (!found && !analysis->ProjectDegenerated(p, precision, next, q))
        return false;
    if (basis->IsUPeriodic())
        q.SetX(q.X() + basis->UPeriod() * std::round((next.X() - q.X()) / basis->UPeriod()));
    if (basis->IsVPeriodic())
        q.SetY(q.Y() + basis->VPeriod() * std::round((next.Y() - q.Y()) / basis->VPeriod()));
    *foot = q;
    return true;
}

Handle(Geom2d_BSplineCurve) spline_through_feet(const Handle(Geom_Curve) & c, const Handle(Geom_Surface) & s, double f,
                                                double l, double tolerance)
{
    const int n = 4 * SAMPLES;
    TColgp_Array1OfPnt2d points(1, n + 1);
    TColStd_Array1OfReal parameters(1, n + 1);
    const double precision = 0.01 * tolerance;
    const double tu = closing_period(s, true), tv = closing_period(s, false);
    const bool up = tu > 0, vp = tv > 0;
    for (int i = 0; i <= n; i++) {
        double t = f + (l - f) * i / n;
        gp_Pnt p = c->Value(t);
        gp_Pnt2d foot =
            i == 0 ? surface_value_of_uv(s, p, precision) : surface_next_value_of_uv(s, points(i), p, precision);
        // The foot comes back within the surface's own range: moved by whole
        // periods next to the one before, the curve goes on round.
        if (i > 0 && up)
            foot.SetX(foot.X() + tu * std::round((points(i).X() - foot.X()) / tu));
        if (i > 0 && vp)
            foot.SetY(foot.Y() + tv * std::round((points(i).Y() - foot.Y()) / tv));
        points(i + 1) = foot;
        parameters(i + 1) = t;
    }
    // An end where the surface collapses (a pole, an apex) has a foot of any
    // parameter along the collapsed side: it takes the one of the foot next
    // to it, so that the curve does not cross the face along the pole.
    for (int i : {1, n + 1}) {
        gp_Pnt2d collapsed;
        if (collapsed_foot(s, c->Value(parameters(i)), precision, points(i == 1 ? 2 : n), &collapsed))
            points(i) = collapsed;
    }
    return spline_through(points, parameters, c, s, f, l, tolerance);
}

namespace {

// Whether a curve maps onto a surface by an affine map of its parameter: a
// line (trimmed or not, or a polynomial B-spline of one span of degree 1)
// on a plane.
bool affine_on(const Handle(Geom_Curve) & c, const Handle(Geom_Surface) & s)
{
    if (!s->IsKind(STANDARD_TYPE(Geom_Plane)))
        return false;
    Handle(Geom_Curve) basis = c;
    for (Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(basis); !t.IsNull();
         t = Handle(Geom_TrimmedCurve)::DownCast(basis))
        basis = t->BasisCurve();
    Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(basis);
    if (!spline.IsNull())
        return spline->Degree() == 1 && spline->NbPoles() == 2 && !spline->IsRational();
    return basis->IsKind(STANDARD_TYPE(Geom_Line));
}

}  // namespace

namespace {

// A curve's points at the straight measure's samples and the length of the
// polygon through them, as found last, with the curve and its range: the
// same curve is measured on the same surface as its SP-curve is made and
// again, as a copy, as its sheet's shape is built (against its edge's own
// tolerance then, so the feet and the judgement are found again; the points
// are the curve's alone).
// With them, the judgements made on them: a line between two feet on a
// surface held within a distance of the points or not (the edge's own
// tolerance finds the same feet where the search settles alike, and the
// distance allowed is the length's share on all but the smallest curves).
struct KeptVerdict {
    Handle(Geom_Surface) surface;
    gp_XY from, step;
    double allowed = 0;
    bool straight = false;
};
struct KeptSamples {
    Handle(Geom_Curve) curve;
    double f = 0, l = 0, length = 0;
    std::vector<gp_Pnt> points;
    std::vector<KeptVerdict> verdicts;
};
const size_t KEPT_SAMPLES = 16;
std::vector<KeptSamples> kept_samples;
size_t next_samples = 0;

// The kept samples of a curve over a range, if any.
KeptSamples *kept_samples_of(const Handle(Geom_Curve) & c, double f, double l, int n)
{
    for (KeptSamples &k : kept_samples)
        if (same_bits(k.f, f) && same_bits(k.l, l) && k.points.size() == static_cast<size_t>(n + 1) &&
            same_curve_data(k.curve, c))
            return &k;
    return nullptr;
}

KeptSamples &samples_along(const Handle(Geom_Curve) & c, double f, double l, int n)
{
    if (KeptSamples *known = kept_samples_of(c, f, l, n))
        return *known;
    KeptSamples k;
    k.curve = c;
    k.f = f;
    k.l = l;
    k.points.resize(static_cast<size_t>(n + 1));
    GeomAdaptor_Curve along(c, f, l);
    for (int i = 0; i <= n; i++) {
        k.points[i] = along.Value(f + (l - f) * i / n);
        if (i > 0)
            k.length += k.points[i - 1].Distance(k.points[i]);
    }
    if (kept_samples.size() < KEPT_SAMPLES) {
        kept_samples.push_back(std::move(k));
        return kept_samples.back();
    }
    const size_t slot = next_samples;
    next_samples = (next_samples + 1) % KEPT_SAMPLES;
    kept_samples[slot] = std::move(k);
    return kept_samples[slot];
}

// The surface's points along the line from `from` by `step` in its
// parameters, as the straight measure takes them. A line along one
// parameter of a B-spline surface is the surface's iso curve there: its
// points come from that curve, at a fraction of the surface's cost (a V4
// sphere's patches are of degree 9).
struct LineOnSurface {
    gp_XY from, step;
    Handle(Geom_Curve) iso;
    bool runs_in_v = false;
    GeomAdaptor_Curve across;
    const Handle(GeomAdaptor_Surface) *on = nullptr;

    LineOnSurface(const Handle(Geom_Surface) & s, const gp_XY &start, const gp_XY &by) : from(start), step(by)
    {
        Handle(Geom_BSplineSurface) spline = Handle(Geom_BSplineSurface)::DownCast(s);
        if (!spline.IsNull() && step.X() == 0) {
            iso = spline->UIso(from.X());
            runs_in_v = true;
        } else if (!spline.IsNull() && step.Y() == 0) {
            iso = spline->VIso(from.Y());
        }
        if (!iso.IsNull())
            across.Load(iso);
        else
            on = &surface_evaluator(s);
    }
    LineOnSurface(const LineOnSurface &) = delete;
    LineOnSurface &operator=(const LineOnSurface &) = delete;

    // Its point at sample i of n.
    gp_Pnt at(int i, int n) const
    {
        const gp_XY p = from + step * (static_cast<double>(i) / n);
        return !iso.IsNull() ? across.Value(runs_in_v ? p.Y() : p.X()) : (*on)->Value(p.X(), p.Y());
    }
};

bool straight_between(const std::vector<gp_Pnt> &on_curve, const LineOnSurface &line, double allowed);

// The middle sample's distance off the line and the share of the points'
// sizes added to the tolerance it is held against. The measure holds the
// line within a distance allowed that is never past the tolerance, so a
// sample farther off than the tolerance fails it whatever the other samples
// and the curve's length. The middle point is evaluated through an adaptor
// of its own, the same way as the samples kept for the curve; the share is
// added all the same.
void middle_sample(const Handle(Geom_Curve) & c, double f, double l, const LineOnSurface &line, int n, double *off,
                   double *margin)
{
    GeomAdaptor_Curve along(c, f, l);
    const int i = n / 2;
    const gp_Pnt q = along.Value(f + (l - f) * i / n), p = line.at(i, n);
    *margin = SURE_DEVIATION_SHARE * (q.XYZ().Modulus() + p.XYZ().Modulus());
    *off = p.Distance(q);
}

// The share of the poles' sizes by which a point of a polynomial span of
// degree d evaluated in floating point may stray from the exact one: an
// adaptor evaluates the span in powers of its parameter, whose coefficients
// reach 2^d times the poles' sizes, each of the d steps rounding by a unit.
double evaluation_share(int degree)
{
    return std::ldexp(16.0 * (degree + 1) * std::numeric_limits<double>::epsilon(), degree);
}

// A bound on how far the line strays from the curve's samples, from the
// poles alone, and the chord between the curve's ends: where the line runs
// along an iso curve of a B-spline surface and the curve and that iso curve
// are each one polynomial span of the same degree (a patch's side and the
// patch's boundary), the curve at its sample's parameter and the iso curve
// at the line's are the same convex combination of matching poles but for
// the parameters' mismatch, which moves a point by at most the degree times
// the largest step between the iso curve's poles. Matching poles run either
// way along the two. The bound takes in the evaluations' rounding, the
// chord is less by twice as much (its ends and the samples' ends). False where it cannot tell (the 129 samples
// then measure).
bool pole_bound(const Handle(Geom_Curve) & c, double f, double l, const LineOnSurface &line, int n, CurvePoints *kept,
                double *bound, double *chord)
{
    if (line.iso.IsNull())
        return false;
    const Handle(Geom_BSplineCurve) b = polynomial_spline(c), q = polynomial_spline(line.iso);
    if (b.IsNull() || q.IsNull() || b->NbKnots() != 2 || q->NbKnots() != 2 || b->Degree() != q->Degree() ||
        b->NbPoles() != b->Degree() + 1 || q->NbPoles() != q->Degree() + 1)
        return false;
    const int d = b->Degree();
    const double a = b->Knot(1), z = b->Knot(2), q0 = q->Knot(1), q1 = q->Knot(2);
    if (!(z > a) || !(q1 > q0) || !(f >= a && l <= z))
        return false;
    double along = 0, against = 0, reach = 0, size = 0;
    for (int j = 1; j <= d + 1; j++) {
        const gp_Pnt &p = b->Pole(j);
        along = std::max(along, p.Distance(q->Pole(j)));
        against = std::max(against, p.Distance(q->Pole(d + 2 - j)));
        if (j <= d)
            reach = std::max(reach, q->Pole(j).Distance(q->Pole(j + 1)));
        size = std::max({size, p.XYZ().Modulus(), q->Pole(j).XYZ().Modulus()});
    }
    // The parameters of both, brought onto their spans' unit range, at each
    // sample; a hair outside the span (a foot an ulp past the patch's side)
    // the combinations' weights sum to at most 1.01 in size.
    const double eps = std::numeric_limits<double>::epsilon();
    const double slack = 1e-6;
    double off_along = 0, off_against = 0;
    for (int i = 0; i <= n; i++) {
        const double t = f + (l - f) * i / n;
        const gp_XY p = line.from + line.step * (static_cast<double>(i) / n);
        const double y = line.runs_in_v ? p.Y() : p.X();
        const double x = (t - a) / (z - a), w = (y - q0) / (q1 - q0);
        const double rounding =
            8 * eps * ((std::fabs(t) + std::fabs(a)) / (z - a) + (std::fabs(y) + std::fabs(q0)) / (q1 - q0) + 1);
        if (!(x >= -slack && x <= 1 + slack && w >= -slack && w <= 1 + slack))
            return false;
        off_along = std::max(off_along, std::fabs(x - w) + rounding);
        off_against = std::max(off_against, std::fabs(x - (1 - w)) + rounding);
    }
    const double margin = 2 * evaluation_share(d) * size;
    *bound = 1.01 * std::min(along + d * reach * off_along, against + d * reach * off_against) + margin;
    // The samples' ends and the two points the chord is taken between each
    // stray from the curve by at most half the margin.
    *chord = point_at(c, f, kept).Distance(point_at(c, l, kept)) - 2 * margin;
    return std::isfinite(*bound) && std::isfinite(*chord);
}

// Whether a pole bound holds the line within the least distance the
// measure allows at the tolerance: the polygon of the samples is no
// shorter than the chord between the curve's ends (`chord`, less the
// bound's margin).
bool bound_within(double bound, double chord, double tolerance)
{
    const double least_allowed = std::min(tolerance, STRAIGHT_PART * chord * (1 - 1e-9));
    return std::isfinite(least_allowed) && bound <= least_allowed;
}

// What the closed forms found for a curve's line between two feet, with
// the curve, its range, the surface and the line: the curve is measured as
// its SP-curve is made and again, as a copy, as its sheet's shape is built
// (against its edge's own tolerance then), between the same feet.
struct KeptShortcut {
    Handle(Geom_Curve) curve;
    Handle(Geom_Surface) surface;
    double f = 0, l = 0;
    gp_XY from, step;
    bool bounded = false;
    double bound = 0, chord = 0;
    bool middle_known = false;
    double middle = 0, middle_margin = 0;
};
const size_t KEPT_SHORTCUTS = 16;
std::vector<KeptShortcut> kept_shortcuts;
size_t next_shortcut = 0;

KeptShortcut *kept_shortcut_of(const Handle(Geom_Curve) & c, double f, double l, const Handle(Geom_Surface) & s,
                               const gp_XY &from, const gp_XY &step)
{
    for (KeptShortcut &k : kept_shortcuts)
        if (k.surface == s && same_bits(k.f, f) && same_bits(k.l, l) && same_bits(k.from.X(), from.X()) &&
            same_bits(k.from.Y(), from.Y()) && same_bits(k.step.X(), step.X()) && same_bits(k.step.Y(), step.Y()) &&
            same_curve_data(k.curve, c))
            return &k;
    return nullptr;
}

KeptShortcut &new_shortcut(const Handle(Geom_Curve) & c, double f, double l, const Handle(Geom_Surface) & s,
                           const gp_XY &from, const gp_XY &step)
{
    KeptShortcut k;
    k.curve = c;
    k.surface = s;
    k.f = f;
    k.l = l;
    k.from = from;
    k.step = step;
    if (kept_shortcuts.size() < KEPT_SHORTCUTS) {
        kept_shortcuts.push_back(k);
        return kept_shortcuts.back();
    }
    const size_t slot = next_shortcut;
    next_shortcut = (next_shortcut + 1) % KEPT_SHORTCUTS;
    kept_shortcuts[slot] = k;
    return kept_shortcuts[slot];
}

// The straight curve between the feet of a curve's ends, where it is the
// curve; `kept` holds points of the curve found already (its distance off
// the surface) and takes those this finds.
Handle(Geom2d_Curve) straight_measured(const Handle(Geom_Curve) & c, double f, double l, const Handle(Geom_Surface) & s,
                                       double tolerance, CurvePoints *kept, bool closed_forms = true)
{
    if (!(l > f))
        return Handle(Geom2d_Curve)();
    gp_Pnt2d start, end;
    double d = 0;
    const double precision = 0.01 * tolerance;
    // A start where the surface collapses (its end's foot is placed below)
    // needs no search: the steps from it start in the middle of the side.
    const gp_Pnt first = point_at(c, f, kept);
    if (collapsed_foot(s, first, precision, bounds_middle(s), &start))
        d = first.Distance(s->Value(start.X(), start.Y()));
    else if (!point_surface_foot(s, first, &start, &d))
        return Handle(Geom2d_Curve)();
    if (d > tolerance)
        return Handle(Geom2d_Curve)();
    // The end's foot found from the start's through points between, each moved
    // by whole periods next to the one before, so that a curve that goes on
    // round a closed surface keeps going.
    const double tu = closing_period(s, true), tv = closing_period(s, false);
    const bool up = tu > 0, vp = tv > 0;
    gp_Pnt2d at = start, after_start = start, before_end = start;
    const int steps = 8;  // each well short of half a turn of a ring
    // On a whole plane each step's foot is the point's projection, whatever
    // the step before found, and the feet between serve only an end where
    // the surface collapses, which a plane's ends are not: the end's foot is
    // the one step that tells.
    const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(s);
    const bool end_alone = !plane.IsNull() && !up && !vp && !surface_analysis(s)->IsDegenerated(first, precision) &&
                           !surface_analysis(s)->IsDegenerated(point_at(c, l, kept), precision);
    for (int i = end_alone ? steps : 1; i <= steps; i++) {
        const double t = i == steps ? l : f + (l - f) * i / steps;
        gp_Pnt2d next = next_foot(s, plane, at, point_at(c, t, kept), precision);
        if (up)
            next.SetX(next.X() + tu * std::round((at.X() - next.X()) / tu));
        if (vp)
            next.SetY(next.Y() + tv * std::round((at.Y() - next.Y()) / tv));
        if (i == 1)
            after_start = next;
        before_end = at;
        at = next;
    }
    end = at;
    // An end where the surface collapses (the pole of a sphere, the apex of a
    // cone) has a foot whose parameter along the collapsed side is any: it is
    // taken from the foot next to it, so that the line runs along the iso line.
    gp_Pnt2d collapsed;
    if (collapsed_foot(s, point_at(c, f, kept), precision, after_start, &collapsed))
        start = collapsed;
    if (collapsed_foot(s, point_at(c, l, kept), precision, before_end, &collapsed))
        end = collapsed;
    if (start.Distance(end) <= Precision::PConfusion())
        return Handle(Geom2d_Curve)();
    // The line between the feet, made where it is taken.
    const auto line = [&]() -> Handle(Geom2d_Curve) {
        TColgp_Array1OfPnt2d poles(1, 2);
        poles(1) = start;
        poles(2) = end;
        TColStd_Array1OfReal knots(1, 2);
        knots(1) = f;
        knots(2) = l;
        TColStd_Array1OfInteger mults(1, 2);
        mults.Init(2);
        return new Geom2d_BSplineCurve(poles, knots, mults, 1);
    };
    // Straight only where it is the curve itself, as the projection would
    // give it: within STRAIGHT_PART of the curve's length (metres), never
    // past the caller's tolerance. That tolerance alone is absolute (metres)
    // and can be a fair part of a small part's size (ten microns on a ball
    // of a quarter of a millimetre): within it a line from a pole's foot of
    // the wrong longitude still passed and cut the face short at the pole.
    const int n = 4 * SAMPLES;
    const gp_XY from = start.XY(), step = end.XY() - start.XY();
    // The curve and the surface evaluated through adaptors, which keep a
    // B-spline's spans ready; the line between the feet in closed form.
    if (affine_on(c, s)) {
        GeomAdaptor_Curve along(c, f, l);
        // A line on a plane: its distance from the straight line between the
        // feet changes linearly along it, so it is largest at an end, and
        // its length is the distance between its ends.
        const gp_Pnt a = along.Value(f), z = along.Value(l);
        const double allowed = std::min(tolerance, STRAIGHT_PART * a.Distance(z));
        const Handle(GeomAdaptor_Surface) &on = surface_evaluator(s);
        const gp_XY to = from + step * 1.0;
        const double worst = std::max(on->Value(from.X(), from.Y()).Distance(a), on->Value(to.X(), to.Y()).Distance(z));
        return worst <= allowed ? line() : Handle(Geom2d_Curve)();
    }
    // A curve not measured yet is first held to the line by its poles (a
    // patch's side along the patch), else asked at its middle sample: a
    // curve far off the line there (an arc on a plane) needs none of the
    // others.
    std::unique_ptr<LineOnSurface> on_line;
    if (closed_forms && kept_samples_of(c, f, l, n) == nullptr) {
        KeptShortcut *k = kept_shortcut_of(c, f, l, s, from, step);
        if (k == nullptr) {
            k = &new_shortcut(c, f, l, s, from, step);
            on_line.reset(new LineOnSurface(s, from, step));
            k->bounded = pole_bound(c, f, l, *on_line, n, kept, &k->bound, &k->chord);
        }
        if (k->bounded && bound_within(k->bound, k->chord, tolerance))
            return line();
        if (!k->middle_known) {
            if (on_line == nullptr)
                on_line.reset(new LineOnSurface(s, from, step));
            middle_sample(c, f, l, *on_line, n, &k->middle, &k->middle_margin);
            k->middle_known = true;
        }
        if (std::isfinite(k->middle) && std::isfinite(k->middle_margin) && k->middle > tolerance + k->middle_margin)
            return Handle(Geom2d_Curve)();
    }
    KeptSamples &samples = samples_along(c, f, l, n);
    const std::vector<gp_Pnt> &on_curve = samples.points;
    const double allowed = std::min(tolerance, STRAIGHT_PART * samples.length);
    for (const KeptVerdict &v : samples.verdicts)
        if (v.surface == s && same_bits(v.from.X(), from.X()) && same_bits(v.from.Y(), from.Y()) &&
            same_bits(v.step.X(), step.X()) && same_bits(v.step.Y(), step.Y()) && same_bits(v.allowed, allowed))
            return v.straight ? line() : Handle(Geom2d_Curve)();
    if (on_line == nullptr)
        on_line.reset(new LineOnSurface(s, from, step));
    const bool straight = straight_between(on_curve, *on_line, allowed);
    if (samples.verdicts.size() < 4)
        samples.verdicts.push_back({s, from, step, allowed, straight});
    return straight ? line() : Handle(Geom2d_Curve)();
}

// Whether the line stays within `allowed` of the curve's points at the
// straight measure's samples.
bool straight_between(const std::vector<gp_Pnt> &on_curve, const LineOnSurface &line, double allowed)
{
    const int n = static_cast<int>(on_curve.size()) - 1;
    double worst = 0;
    for (int i = 0; i <= n && worst <= allowed; i++)
        worst = std::max(worst, line.at(i, n).Distance(on_curve[i]));
    return worst <= allowed;
}

}  // namespace

void forget_kept_measures()
{
    kept_points.clear();
    next_points = 0;
    kept_shortcuts.clear();
    next_shortcut = 0;
    kept_samples.clear();
    next_samples = 0;
    kept_distances.clear();
    next_distance = 0;
}

Handle(Geom2d_Curve) straight_on_surface(const Handle(Geom_Curve) & c, double f, double l,
                                         const Handle(Geom_Surface) & s, double tolerance)
{
    CurvePoints kept;
    // On a plane a curve is measured at its ends alone: nothing to look up.
    if (s->DynamicType() != STANDARD_TYPE(Geom_Plane))
        if (const CurvePoints *known = points_of(c))
            kept = *known;
    return straight_measured(c, f, l, s, tolerance, &kept);
}

Handle(Geom2d_Curve) straight_on_surface_sampled(const Handle(Geom_Curve) & c, double f, double l,
                                                 const Handle(Geom_Surface) & s, double tolerance)
{
    CurvePoints kept;
    return straight_measured(c, f, l, s, tolerance, &kept, false);
}

bool follows_on_surface(const Handle(Geom_Curve) & c, const Handle(Geom2d_Curve) & uv, const Handle(Geom_Surface) & s,
                        double f, double l, double tolerance)
{
    return covers(uv, f, l) &&
           (sp_surely_within(c, uv, s, f, l, tolerance) || sp_deviation(c, uv, s, f, l) <= tolerance);
}

// Whether a wire uses an edge both ways: the seam joining a band's two
// loops into one wire of the library.
bool joins_loops(const TopoDS_Shape &wire)
{
    std::vector<const void *> seen;
    for (TopoDS_Iterator x(wire); x.More(); x.Next()) {
        const void *edge = x.Value().TShape().get();
        if (std::find(seen.begin(), seen.end(), edge) != seen.end())
            return true;
        seen.push_back(edge);
    }
    return false;
}

// Turns loops that run the wrong way round: the loop enclosing the most
// (the outer one) must run anticlockwise in the face's parameters, the
// others clockwise. A wire of the library that joins two loops (a band's
// rings, joined by a seam) turns both: the loop no wire stands for turns
// with the wire of the seam. A face with one wire turns all its loops.
int orient_face_loops(const char *routine, Body &b, int face_index, bool *turned)
{
    *turned = false;
    const BodyShape *shape = nullptr;
    BuildFault fault;
    int code = body_shape(routine, b, &shape, &fault);
    if (code != 0)
        return code;
    const TopoDS_Face &face = shape->faces.at(face_index);
    struct Wire {
        int loop;     // its loop record, -1 none
        double area;  // in the face's parameters
        bool joins;   // uses a seam both ways
    };
    std::vector<Wire> wires;
    std::vector<TopoDS_Shape> shapes;
    for (TopoDS_Iterator x(face); x.More(); x.Next())
        shapes.push_back(x.Value());
    // A face's one wire is judged by the sign of its area alone.
    const std::vector<double> areas =
        shapes.size() == 1 ? std::vector<double>{one_wire_area(shapes[0], face)} : wire_areas(shapes, face);
    for (size_t i = 0; i < shapes.size(); i++) {
        const TagEntry *e = live(shape->tag_of(shapes[i]));
        int loop = e != nullptr && e->cls == KI_class_loop ? e->index : -1;
        wires.push_back({loop, areas[i], joins_loops(shapes[i])});
    }
    if (wires.empty())
        return 0;
    const std::vector<int> &loops = b.faces[face_index].loops;
    if (wires.size() == 1) {
        if (wires[0].area < 0) {
            for (int l : std::vector<int>(loops))
                turn_loop(b, l);
            *turned = true;
        }
    } else {
        std::vector<int> joined;
        for (int l : loops)
            if (std::none_of(wires.begin(), wires.end(), [&](const Wire &w) { return w.loop == l; }))
                joined.push_back(l);
        size_t outer = 0;
        for (size_t i = 1; i < wires.size(); i++)
            if (std::fabs(wires[i].area) > std::fabs(wires[outer].area))
                outer = i;
        for (size_t i = 0; i < wires.size(); i++) {
            bool wanted_positive = i == outer;
            if ((wires[i].area > 0) != wanted_positive && wires[i].loop >= 0) {
                turn_loop(b, wires[i].loop);
                if (wires[i].joins)
                    for (int l : joined)
                        turn_loop(b, l);
                *turned = true;
            }
        }
    }
    if (!*turned)
        return 0;
    return body_shape(routine, b, &shape, &fault);
}

bool face_loops_cross(const BodyShape &shape, int face_index)
{
    const TopoDS_Face &face = shape.faces.at(face_index);
    for (TopoDS_Iterator x(face); x.More(); x.Next()) {
        if (x.Value().ShapeType() != TopAbs_WIRE)
            continue;
        BRepCheck_Wire check(TopoDS::Wire(x.Value()));
        TopoDS_Edge e1, e2;
        if (check.SelfIntersect(face, e1, e2, Standard_False) == BRepCheck_SelfIntersectingWire)
            return true;
    }
    return false;
}

}  // namespace kernel

namespace {

struct SheetMaker {
    Body &b;
    int add_vertex(const gp_Pnt &p, double tol)
    {
        Vertex v;
        v.tag = new_tag(KI_class_vertex, b.tag, static_cast<int>(b.vertices.size()));
        v.point = add_geometry(new Geom_CartesianPoint(p), KI_class_point, 0);
        note_attached(v.point, b.tag);
        v.tol = tol;
        b.vertices.push_back(v);
        return static_cast<int>(b.vertices.size()) - 1;
    }
    // One loop of curves whose consecutive ends lie within `gaps`; a ring
    // (one closed curve) may have its vertex placed elsewhere on it.
    void add_loop(const std::vector<LoopCurve> &curves, const std::vector<double> &gaps, const gp_Pnt *ring_vertex)
    {
        size_t n = curves.size();
        std::vector<int> at(n);
        for (size_t i = 0; i < n; i++) {
            // Vertex i joins the end of curve i - 1 to the start of curve i.
            const gp_Pnt &a = curves[(i + n - 1) % n].end;
            const gp_Pnt &c = curves[i].start;
            gp_Pnt middle((a.XYZ() + c.XYZ()) / 2);
            if (ring_vertex != nullptr)
                middle = *ring_vertex;
            double tol = std::max(DEFAULT_TOLERANCE, 0.5 * gaps[i] * 1.01 + curves[i].off_surface);
            at[i] = add_vertex(middle, tol);
        }
        Loop loop;
        loop.tag = new_tag(KI_class_loop, b.tag, static_cast<int>(b.loops.size()));
        loop.face = 0;
        int loop_index = static_cast<int>(b.loops.size());
        for (size_t i = 0; i < n; i++) {
            Edge e;
            e.tag = new_tag(KI_class_edge, b.tag, static_cast<int>(b.edges.size()));
            e.vertex[0] = at[i];
            e.vertex[1] = at[(i + 1) % n];
            Handle(Geom_Curve) c = edge_curve(curves[i].curve);
            e.curve = add_geometry(c, KI_class_curve, curve_type(c));
            note_attached(e.curve, b.tag);
            e.tol = std::max(DEFAULT_TOLERANCE, 1.01 * curves[i].off_surface);
            Fin fin;
            fin.tag = new_tag(KI_class_fin, b.tag, static_cast<int>(b.fins.size()));
            fin.loop = loop_index;
            fin.edge = static_cast<int>(b.edges.size());
            fin.sense = 1;
            e.fins.push_back(static_cast<int>(b.fins.size()));
            loop.fins.push_back(static_cast<int>(b.fins.size()));
            b.fins.push_back(fin);
            b.edges.push_back(e);
        }
        b.loops.push_back(loop);
        b.faces[0].loops.push_back(loop_index);
    }
};

// Where the vertices of rings go on a surface closed in u (a band between
// two circles of a cylinder): on the line of the surface through the first
// ring's vertex, so that the rings line up along the surface's closure.
// The axis a surface is swung about, for the surfaces whose u is the angle
// about it (cylinders, cones, spheres, tori, surfaces of revolution).
bool swing_axis(const Handle(Geom_Surface) & s, gp_Ax1 *axis)
{
    Handle(Geom_SurfaceOfRevolution) swung = Handle(Geom_SurfaceOfRevolution)::DownCast(s);
    if (!swung.IsNull()) {
        *axis = swung->Axis();
        return true;
    }
    if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)) || s->IsKind(STANDARD_TYPE(Geom_ConicalSurface)) ||
        s->IsKind(STANDARD_TYPE(Geom_SphericalSurface)) || s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface))) {
        *axis = Handle(Geom_ElementarySurface)::DownCast(s)->Axis();
        return true;
    }
    return false;
}

// The point of a circle nearest the iso line at u of a surface swung about
// the circle's own axis: every point of that meridian lies in the half
// plane at u, and the circle's point in it is nearest each of them (the
// circle keeps its distance from the axis). False where the circle is not
// about the axis or the meridian's point chosen lies on the axis.
bool ring_point_at_meridian(const Handle(Geom_Curve) & ring, const Handle(Geom_Surface) & s,
                            const Handle(Geom_Curve) & meridian, gp_Pnt *at)
{
    Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(ring);
    gp_Ax1 axis;
    if (circle.IsNull() || !swing_axis(s, &axis))
        return false;
    const gp_Circ c = circle->Circ();
    const double scale = 1 + c.Radius() + c.Location().XYZ().Modulus();
    if (!c.Axis().Direction().IsParallel(axis.Direction(), 1e-12) ||
        gp_Lin(axis).Distance(c.Location()) > 1e-12 * scale)
        return false;
    const double f = meridian->FirstParameter(), l = meridian->LastParameter();
    const double t = Precision::IsInfinite(f) || Precision::IsInfinite(l) ? 0.0 : 0.5 * (f + l);
    const gp_Vec off(c.Location(), meridian->Value(t));
    const gp_Dir n = c.Axis().Direction();
    const gp_Vec radial = off - gp_Vec(n) * off.Dot(gp_Vec(n));
    if (radial.Magnitude() <= 1e-9 * scale)
        return false;
    *at = c.Location().Translated(radial.Normalized() * c.Radius());
    return true;
}

std::vector<std::unique_ptr<gp_Pnt>> ring_vertices(const std::vector<std::vector<LoopCurve>> &loops,
                                                   const Handle(Geom_Surface) & s)
{
    std::vector<std::unique_ptr<gp_Pnt>> out(loops.size());
    if (!s->IsUPeriodic())
        return out;
    Handle(Geom_Curve) closure;
    for (size_t l = 0; l < loops.size(); l++) {
        if (loops[l].size() != 1 || !edge_curve(loops[l][0].curve)->IsPeriodic())
            continue;
        const LoopCurve &ring = loops[l][0];
        if (closure.IsNull()) {
            gp_Pnt2d foot;
            double d = 0;
            if (!point_surface_foot(s, ring.start, &foot, &d))
                return out;
            closure = s->UIso(foot.X());
            continue;
        }
        const Handle(Geom_Curve) ring_curve = edge_curve(ring.curve);
        gp_Pnt at;
        if (ring_point_at_meridian(ring_curve, s, closure, &at)) {
            out[l].reset(new gp_Pnt(at));
            continue;
        }
        GeomAPI_ExtremaCurveCurve nearest(ring_curve, closure);
        if (nearest.NbExtrema() == 0)
            continue;
        gp_Pnt on_ring, on_closure;
        nearest.NearestPoints(on_ring, on_closure);
        out[l].reset(new gp_Pnt(on_ring));
    }
    return out;
}

int loop_state_code(int state)
{
    return state == KI_face_self_intersecting ? static_cast<int>(KI_edges_intersect)
                                              : static_cast<int>(KI_unsuitable_loop);
}

// An edge is given the tolerance its curve on the face really keeps: the
// distance off the surface sampled at nine points can fall short of the
// checker's measure along the edge's curve on the surface. Each edge whose
// measure passes its tolerance but stays within etol (metres) takes that
// measure, as the kernel makes an edge tolerant up to etol; its vertices
// at least as much. True when any edge was widened (the body's shape is
// then to be built again).
bool widen_edges_within(Body &b, double etol)
{
    const BodyShape *shape = stored_shape(b.tag);
    if (shape == nullptr || shape->faces.empty())
        return false;
    ShapeAnalysis_Edge measure;
    bool widened = false;
    for (size_t i = 0; i < b.edges.size() && i < shape->edges.size(); i++) {
        double deviation = 0;
        measure.CheckSameParameter(shape->edges[i], shape->faces[0], deviation);
        Edge &e = b.edges[i];
        if (deviation <= e.tol || deviation > etol)
            continue;
        e.tol = std::min(etol, 1.05 * deviation);
        for (int v : e.vertex) {
            if (v < 0)
                continue;
            Vertex &at = b.vertices[static_cast<size_t>(v)];
            at.tol = std::max(at.tol, e.tol);
        }
        widened = true;
    }
    if (widened) {
        b.shape_current = false;
        shape_forget_body(b.tag);
    }
    return widened;
}

}  // namespace

extern "C" {

void CRSPTC(const int *surface, const int *curve, const double *tolerance, const int *option, const int *orientation,
            int *count, int *list, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (count != nullptr)
        *count = 0;
    if (list != nullptr)
        *list = 0;
    *ifail = run_call("CRSPTC",
                      int_text(surface) + " " + int_text(curve) + " " + real_text(tolerance) + " " + int_text(option) +
                          " " + int_text(orientation),
                      [&](const KernelTestAnswer *) {
                          if (surface == nullptr || curve == nullptr || tolerance == nullptr || option == nullptr ||
                              orientation == nullptr || count == nullptr || list == nullptr)
                              return fail(KI_bad_parameter, "CRSPTC: an argument is missing");
                          Geometry *g = nullptr;
                          int code = find_geometry("CRSPTC", *surface, KI_class_surface, &g);
                          if (code == 0)
                              code = find_geometry("CRSPTC", *curve, KI_class_curve, &g);
                          if (code != 0)
                              return code;
                          if (*option != 0)
                              return fail(KI_bad_parameter, "CRSPTC: option %d (0 is served)", *option);
                          if (*orientation != 0 && *orientation != 1)
                              return fail(KI_bad_parameter, "CRSPTC: orientation flag %d (0 or 1)", *orientation);
                          if (!std::isfinite(*tolerance) || *tolerance < LEAST_TOLERANCE)
                              return fail(KI_bad_tolerance, "CRSPTC: tolerance %g (at least %g)", *tolerance,
                                          LEAST_TOLERANCE);
                          Handle(Geom_Surface) s = surface_of(*surface);
                          Handle(Geom_Curve) c = curve_of(*curve);
                          if (!bounded_range(c))
                              return fail(KI_bad_parameter, "CRSPTC: curve %d is unbounded; trim it first", *curve);
                          double f = c->FirstParameter(), l = c->LastParameter();
                          // The measure of a straight curve below steps through the points
                          // the distance was sampled at.
                          CurvePoints kept;
                          double off = distance_off(c, f, l, s, &kept);
                          if (off > *tolerance)
                              return fail(KI_not_on_surface, "CRSPTC: curve %d lies %g off surface %d (tolerance %g)",
                                          *curve, off, *surface, *tolerance);
                          double reached = *tolerance;
                          // A curve that runs straight in the surface's parameters (an iso line:
                          // a meridian or parallel of a swung surface, a side of a patch) needs
                          // no projection, which is slow on such surfaces.
                          Handle(Geom2d_Curve) uv = straight_measured(c, f, l, s, *tolerance, &kept);
                          if (s->DynamicType() != STANDARD_TYPE(Geom_Plane))
                              keep_points(c, kept);
                          const bool straight = !uv.IsNull();
                          if (uv.IsNull())
                              uv = GeomProjLib::Curve2d(c, f, l, s, reached);
                          Handle(Geom2d_BSplineCurve) spline;
                          if (covers(uv, f, l))
                              spline = spline_on_parameters(uv, c, s, f, l, *tolerance, straight);
                          if (spline.IsNull())
                              spline = spline_through_feet(c, s, f, l, *tolerance);
                          if (spline.IsNull())
                              return fail(KI_failed_to_create_sp,
                                          "CRSPTC: no SP-curve of curve %d on surface %d within "
                                          "%g",
                                          *curve, *surface, *tolerance);
                          SpCurve sp;
                          sp.surface = *surface;
                          sp.basis = Handle(Geom_Surface)::DownCast(s->Copy());
                          sp.uv = spline;
                          // Bodies follow the SP-curve through the curve itself, which it
                          // matches within the tolerance.
                          Handle(Geom_Curve) in_space = Handle(Geom_Curve)::DownCast(c->Copy());
                          if (!in_space->IsKind(STANDARD_TYPE(Geom_BoundedCurve)))
                              in_space = new Geom_TrimmedCurve(in_space, f, l);
                          int tag = add_geometry(in_space, KI_class_curve, KI_curve_sp);
                          keep_sp_curve(tag, sp);
                          *list = make_int_list(KI_list_tag, {tag});
                          *count = 1;
                          return 0;
                      });
}

void CRTSFA(const int *surface, const int *orientation, const int *loops, const double *etol, const double *ftol,
            const int *option, const int *token, int *body, int *face, int *state, int *ifail)
{
    if (ifail == nullptr)
        return;
    for (int *out : {body, face, state})
        if (out != nullptr)
            *out = 0;
    *ifail = run_call(
        "CRTSFA",
        int_text(surface) + " " + int_text(orientation) + " " + int_text(loops) + " etol " + real_text(etol) +
            " ftol " + real_text(ftol) + " " + int_text(option) + " " + int_text(token),
        [&](const KernelTestAnswer *queued) {
            if (surface == nullptr || orientation == nullptr || loops == nullptr || etol == nullptr ||
                ftol == nullptr || option == nullptr || token == nullptr || body == nullptr || face == nullptr ||
                state == nullptr)
                return fail(KI_bad_parameter, "CRTSFA: an argument is missing");
            Geometry *g = nullptr;
            int code = find_geometry("CRTSFA", *surface, KI_class_surface, &g);
            if (code != 0)
                return code;
            if (*option != 1 || *token != KI_crtsfa_token)
                return fail(KI_bad_parameter, "CRTSFA: option %d and token %d (1 and %d are served)", *option, *token,
                            static_cast<int>(KI_crtsfa_token));
            if (*orientation != 0 && *orientation != 1)
                return fail(KI_bad_parameter, "CRTSFA: orientation flag %d (0 or 1)", *orientation);
            for (double t : {*etol, *ftol})
                if (!std::isfinite(t) || t < LEAST_TOLERANCE)
                    return fail(KI_bad_tolerance, "CRTSFA: tolerance %g (at least %g)", t, LEAST_TOLERANCE);
            if (queued != nullptr && queued->crtsfa_state != 0 && queued->crtsfa_state != KI_face_valid) {
                *state = queued->crtsfa_state;
                return fail(loop_state_code(*state), "CRTSFA: face state %d queued by a test", *state);
            }
            Handle(Geom_Surface) s = surface_of(*surface);
            if (!valid_surface(s))
                return fail(KI_invalid_surface,
                            "CRTSFA: surface %d cannot bound a face (a kink or a kind "
                            "the stand-in does not know)",
                            *surface);
            List *outer = nullptr;
            code = find_list("CRTSFA", *loops, KI_list_tag, &outer);
            if (code != 0)
                return code;
            if (outer->ints.empty())
                return fail(KI_bad_parameter, "CRTSFA: no loop given");
            // The loops as given, with the curves' ends, lengths and distance off
            // the surface.
            std::vector<std::vector<LoopCurve>> given;
            bool any_long = false;
            double worst_gap = 0, worst_off = 0;
            for (int inner_tag : std::vector<int>(outer->ints)) {
                List *inner = nullptr;
                code = find_list("CRTSFA", inner_tag, KI_list_tag, &inner);
                if (code != 0)
                    return code;
                if (inner->ints.empty())
                    return fail(KI_bad_parameter, "CRTSFA: loop list %d is empty", inner_tag);
                std::vector<LoopCurve> loop;
                for (int curve : inner->ints) {
                    code = find_geometry("CRTSFA", curve, KI_class_curve, &g);
                    if (code != 0)
                        return code;
                    LoopCurve lc;
                    lc.tag = curve;
                    lc.curve = curve_of(curve);
                    if (!bounded_range(lc.curve))
                        return fail(KI_bad_parameter, "CRTSFA: curve %d is unbounded", curve);
                    lc.first = lc.curve->FirstParameter();
                    lc.last = lc.curve->LastParameter();
                    lc.start = lc.curve->Value(lc.first);
                    lc.end = lc.curve->Value(lc.last);
                    // No curve is shorter than its chord: one whose ends lie twice etol
                    // apart is long enough whatever its measured length, which is taken
                    // only where the chord does not tell (a ring, a short piece).
                    if (!(lc.start.Distance(lc.end) >= 2 * *etol)) {
                        GeomAdaptor_Curve along(lc.curve, lc.first, lc.last);
                        if (GCPnts_AbscissaPoint::Length(along) < *etol)
                            continue;  // absorbed by its neighbours' vertex
                    }
                    any_long = true;
                    lc.off_surface = distance_off(lc.curve, lc.first, lc.last, s);
                    worst_off = std::max(worst_off, lc.off_surface);
                    loop.push_back(lc);
                }
                if (!loop.empty())
                    given.push_back(loop);
            }
            if (!any_long) {
                *state = KI_face_redundant;
                return fail(KI_unsuitable_loop, "CRTSFA: every curve is shorter than etol %g", *etol);
            }
            std::vector<std::vector<double>> gaps(given.size());
            for (size_t l = 0; l < given.size(); l++) {
                size_t n = given[l].size();
                for (size_t i = 0; i < n; i++) {
                    double gap = given[l][(i + n - 1) % n].end.Distance(given[l][i].start);
                    gaps[l].push_back(gap);
                    worst_gap = std::max(worst_gap, gap);
                }
            }
            if (worst_gap > *ftol || worst_off > *ftol) {
                *state = KI_face_loops_invalid;
                return fail(KI_unsuitable_loop,
                            "CRTSFA: the loops do not close within ftol %g (gap %g, "
                            "curve off the surface by %g)",
                            *ftol, worst_gap, worst_off);
            }
            if (worst_gap > *etol) {
                *state = KI_face_loops_senseless;
                return fail(KI_unsuitable_loop, "CRTSFA: a gap of %g between curves is above etol %g", worst_gap,
                            *etol);
            }
            // The body: one shell, one face on a copy of the surface.
            Body &b = new_one_face_body(KI_body_sheet);
            int tag = b.tag;
            Face &f = b.faces[0];
            f.sense = *orientation;
            Handle(Geom_Surface) copy = Handle(Geom_Surface)::DownCast(s->Copy());
            // The given surface has been searched already (the curves' distances
            // off it): while the sheet is made, its curves on the copy are found
            // through it.
            SearchedThrough through(copy, s, f.sense == 0);
            f.surface = add_geometry(copy, KI_class_surface, surface_type(copy));
            note_attached(f.surface, tag);
            SheetMaker maker{b};
            std::vector<std::unique_ptr<gp_Pnt>> rings = ring_vertices(given, s);
            for (size_t l = 0; l < given.size(); l++)
                maker.add_loop(given[l], gaps[l], rings[l].get());
            bool turned = false;
            code = orient_face_loops("CRTSFA", b, 0, &turned);
            if (code == KI_not_implemented_in_standin || code == KI_standin_failure) {
                delete_body(tag);
                return code;
            }
            int made = KI_face_valid;
            if (code != 0) {
                made = KI_face_loops_invalid;
            } else {
                std::vector<int> faults;
                code = body_fault_tokens("CRTSFA", session().bodies.at(tag), &faults);
                if (code == 0 &&
                    std::find(faults.begin(), faults.end(), int(KI_fault_edge_not_on_surface)) != faults.end() &&
                    widen_edges_within(session().bodies.at(tag), *etol))
                    code = body_fault_tokens("CRTSFA", session().bodies.at(tag), &faults);
                if (code != 0)
                    made = KI_face_loops_invalid;
                else if (!faults.empty())
                    made = face_loops_cross(*stored_shape(tag), 0) ? KI_face_self_intersecting : KI_face_loops_invalid;
            }
            if (made != KI_face_valid) {
                delete_body(tag);
                *state = made;
                return fail(loop_state_code(made),
                            "CRTSFA: the face on surface %d does not check clean "
                            "(state %d)",
                            *surface, made);
            }
            const Body &done = session().bodies.at(tag);
            *body = tag;
            *face = done.faces[0].tag;
            *state = KI_face_valid;
            return 0;
        });
}

}  // extern "C"
