// The nearest feet of points on surfaces found without the library's
// sampled searches. Its extrema fall back to a grid of samples on every
// surface that is not plane, cylinder, cone, sphere or torus (swung and
// extruded surfaces, B-splines), and the converter asks thousands of
// points; most of them are answered here in closed form (the elementary
// surfaces, also under a trim or an offset), by the angle about the axis
// and the foot on the meridian (a swung surface), by the foot on the
// profile and the distance along the direction (an extruded surface), or
// by Newton from the foot of a point before (any other surface). Where the
// answer could differ from the one of the whole search (a point on an axis
// or near a pole, a foot on or next to a seam or at an end it does not lie
// on, two feet as near, Newton not landing on the point), nothing is
// answered here and the callers ask the whole searches as before. Lengths
// in metres, angles in radians.
#include "platform/kernel_store/kernel_occt.h"
#include "platform/os/math_constants.h"

#include <ElCLib.hxx>
#include <ElSLib.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Conic.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kernel {

namespace {

// Two distances within this share of the size of the surface are as near
// as each other: either foot could be the whole search's.
const double TIED = 1e-12;
// A point this close to an axis, relative to the size, has no angle about
// it to go by; a foot this close to it lies at a pole or an apex.
const double ON_AXIS = 1e-9;
const double AT_POLE = 1e-7;
// A foot this close to a seam (radians, or a share of the parameter span)
// lies on it (rounding), and this close next to it may be answered on
// either side.
const double ON_SEAM = 1e-12;
const double NEAR_SEAM = 1e-9;

Handle(Geom_Curve) untrimmed_curve(const Handle(Geom_Curve) & c)
{
    Handle(Geom_Curve) b = c;
    for (Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(b); !t.IsNull();
         t = Handle(Geom_TrimmedCurve)::DownCast(b))
        b = t->BasisCurve();
    return b;
}

// Whether a curve lies in the plane through o with normal n (within tol):
// lines, conics and the poles of Bezier and B-spline curves (a curve lies
// within the hull of its poles); false for any other kind.
bool curve_in_plane(const Handle(Geom_Curve) & c, const gp_Pnt &o, const gp_Dir &n, double tol)
{
    const Handle(Geom_Curve) b = untrimmed_curve(c);
    auto off = [&](const gp_Pnt &q) { return std::fabs(gp_Vec(o, q).Dot(gp_Vec(n))); };
    if (Handle(Geom_Line) l = Handle(Geom_Line)::DownCast(b); !l.IsNull())
        return std::fabs(l->Lin().Direction().Dot(n)) <= 1e-12 && off(l->Lin().Location()) <= tol;
    if (Handle(Geom_Conic) k = Handle(Geom_Conic)::DownCast(b); !k.IsNull())
        return k->Axis().Direction().IsParallel(n, 1e-12) && off(k->Location()) <= tol;
    if (Handle(Geom_BSplineCurve) s = Handle(Geom_BSplineCurve)::DownCast(b); !s.IsNull()) {
        for (int i = 1; i <= s->NbPoles(); i++)
            if (off(s->Pole(i)) > tol)
                return false;
        return true;
    }
    if (Handle(Geom_BezierCurve) s = Handle(Geom_BezierCurve)::DownCast(b); !s.IsNull()) {
        for (int i = 1; i <= s->NbPoles(); i++)
            if (off(s->Pole(i)) > tol)
                return false;
        return true;
    }
    return false;
}

// The nearest point of a curve over f .. l to p: the foot of a line or a
// circle in closed form, of any other curve by the kept search of the
// curve (its own extrema, along one parameter). False when it is not the
// only nearest (two as near), or lies at an end of the range that p is
// not on (within on): the whole search of a surface answers no foot at a
// boundary it does not reach.
bool curve_foot(const Handle(Geom_Curve) & c, double f, double l, const gp_Pnt &p, double on, double scale, double *t,
                double *d)
{
    const Handle(Geom_Curve) b = untrimmed_curve(c);
    const double slack = Precision::PConfusion();
    double best_t = 0, best_d = std::numeric_limits<double>::infinity();
    bool inside = false;
    if (Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(b); !line.IsNull()) {
        best_t = ElCLib::Parameter(line->Lin(), p);
        inside = best_t >= f - slack && best_t <= l + slack;
        if (inside)
            best_d = p.Distance(c->Value(std::clamp(best_t, f, l)));
    } else if (Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(b); !circle.IsNull()) {
        const gp_Circ k = circle->Circ();
        gp_Vec q(k.Location(), p);
        q -= gp_Vec(k.Axis().Direction()) * q.Dot(gp_Vec(k.Axis().Direction()));
        if (q.Magnitude() <= ON_AXIS * k.Radius())
            return false;
        best_t = ElCLib::InPeriod(ElCLib::Parameter(k, p), f, f + 2 * QX_PI);
        inside = best_t <= l + slack;
        if (inside)
            best_d = p.Distance(c->Value(std::min(best_t, l)));
    } else {
        GeomAPI_ProjectPointOnCurve &search = curve_projection(c);
        search.Perform(p);
        for (int i = 1; i <= search.NbPoints(); i++) {
            const double ti = search.Parameter(i);
            if (ti < f - slack || ti > l + slack)
                continue;
            const double di = search.Distance(i);
            if (di < best_d - TIED * scale) {
                best_t = ti;
                best_d = di;
                inside = true;
            } else if (di <= best_d + TIED * scale && search.Point(i).Distance(c->Value(best_t)) > TIED * scale) {
                return false;  // two feet as near
            }
        }
    }
    // The ends of a bounded range: the nearest where p lies on one, no
    // answer where one is as near as the foot inside but p is not on it.
    for (double end : {f, l}) {
        if (Precision::IsInfinite(end))
            continue;
        const double de = p.Distance(c->Value(end));
        if (de <= on && de < best_d) {
            best_t = end;
            best_d = de;
            inside = true;
        } else if (de <= best_d + TIED * scale && de > on) {
            return false;
        }
    }
    if (!inside || !std::isfinite(best_d))
        return false;
    *t = std::clamp(best_t, f, l);
    *d = best_d;
    return true;
}

// A parameter on a seam of a direction that closes over lo .. lo + period
// (within rounding) is put at the seam's start, as the whole search takes
// its parameters into a period from its start; false when it lies next to
// the seam by more than rounding, where either side could be its answer.
bool onto_seam(double *t, double lo, double period)
{
    if (period <= 0)
        return true;
    const double k = std::round((*t - lo) / period);
    const double off = std::fabs(*t - lo - k * period);
    if (off <= ON_SEAM * std::max(1.0, period)) {
        *t = lo;
        return true;
    }
    return off > NEAR_SEAM * std::max(1.0, period);
}

// The foot on a plane, cylinder, cone, sphere or torus (its own
// parameters): the foot in p's half plane through the axis, and for a cone
// also the foot on the other half of its line through the apex.
bool elementary_foot(const Handle(Geom_Surface) & b, const gp_Pnt &p, gp_Pnt2d *uv, double *scale)
{
    double u = 0, v = 0;
    if (Handle(Geom_Plane) s = Handle(Geom_Plane)::DownCast(b); !s.IsNull()) {
        ElSLib::Parameters(s->Pln(), p, u, v);
        *scale = 1 + gp_Vec(s->Location(), p).Magnitude();
        *uv = gp_Pnt2d(u, v);
        return true;
    }
    Handle(Geom_ElementarySurface) e = Handle(Geom_ElementarySurface)::DownCast(b);
    if (e.IsNull())
        return false;
    const gp_Ax1 axis = e->Axis();
    gp_Vec q(axis.Location(), p);
    const double along = q.Dot(gp_Vec(axis.Direction()));
    const gp_Vec radial = q - gp_Vec(axis.Direction()) * along;
    const double r = radial.Magnitude();
    if (Handle(Geom_CylindricalSurface) s = Handle(Geom_CylindricalSurface)::DownCast(b); !s.IsNull()) {
        *scale = s->Radius();
        if (r <= ON_AXIS * *scale)
            return false;
        ElSLib::Parameters(s->Cylinder(), p, u, v);
    } else if (Handle(Geom_SphericalSurface) s = Handle(Geom_SphericalSurface)::DownCast(b); !s.IsNull()) {
        *scale = s->Radius();
        if (r <= AT_POLE * *scale)
            return false;
        ElSLib::Parameters(s->Sphere(), p, u, v);
    } else if (Handle(Geom_ToroidalSurface) s = Handle(Geom_ToroidalSurface)::DownCast(b); !s.IsNull()) {
        *scale = s->MajorRadius() + s->MinorRadius();
        if (s->MajorRadius() <= s->MinorRadius() || r <= ON_AXIS * *scale)
            return false;
        // On the circle of the tube's centres every point of the tube's
        // circle there is as near.
        if (std::hypot(r - s->MajorRadius(), along) <= ON_AXIS * *scale)
            return false;
        ElSLib::Parameters(s->Torus(), p, u, v);
    } else if (Handle(Geom_ConicalSurface) s = Handle(Geom_ConicalSurface)::DownCast(b); !s.IsNull()) {
        const gp_Cone cone = s->Cone();
        *scale = std::max(std::fabs(cone.RefRadius()), q.Magnitude());
        if (r <= ON_AXIS * *scale)
            return false;
        double u2 = 0, v2 = 0;
        ElSLib::Parameters(cone, p, u, v);
        const gp_Pnt mirrored = axis.Location().Translated(gp_Vec(axis.Direction()) * along - radial);
        ElSLib::Parameters(cone, mirrored, u2, v2);
        const double d1 = p.Distance(s->Value(u, v)), d2 = p.Distance(s->Value(u2, v2));
        if (std::fabs(d1 - d2) <= TIED * *scale)
            return false;
        if (d2 < d1) {
            u = u2;
            v = v2;
        }
        // At the apex any angle is as good.
        if (std::fabs(cone.RefRadius() + v * std::sin(cone.SemiAngle())) <= AT_POLE * *scale)
            return false;
    } else {
        return false;
    }
    *uv = gp_Pnt2d(u, v);
    return true;
}

// The foot on a swung surface whose meridian lies in a plane through the
// axis: the angle of p about the axis, then the foot on the meridian of p
// turned into the meridian's half plane, or, where the meridian crosses
// the axis, of p turned into the other half, the nearer.
bool revolution_foot(const Handle(Geom_SurfaceOfRevolution) & s, const gp_Pnt &p, double on, gp_Pnt2d *uv,
                     double *scale)
{
    const Handle(Geom_Curve) c = s->BasisCurve();
    const double f = c->FirstParameter(), l = c->LastParameter();
    const gp_Pnt a = s->Axis().Location();
    const gp_Vec z(s->Axis().Direction());
    // The meridian's half plane: towards its point farthest off the axis
    // among a few.
    gp_Vec towards;
    double reach = 0;
    *scale = 0;
    const double mid = Precision::IsInfinite(f) || Precision::IsInfinite(l) ? 0 : 0.5 * (f + l);
    for (double t : {f, mid, l, f + 0.25 * (l - f), f + 0.75 * (l - f)}) {
        if (!std::isfinite(t) || Precision::IsInfinite(t))
            continue;
        const gp_Vec q(a, c->Value(t));
        const gp_Vec radial = q - z * q.Dot(z);
        *scale = std::max(*scale, q.Magnitude());
        if (radial.Magnitude() > reach) {
            reach = radial.Magnitude();
            towards = radial;
        }
    }
    if (reach <= ON_AXIS * *scale || *scale <= 0)
        return false;
    const gp_Dir e(towards);
    const gp_Dir n = gp_Dir(z) ^ e;
    if (!curve_in_plane(c, a, n, 1e-10 * *scale))
        return false;
    const gp_Vec q(a, p);
    const double along = q.Dot(z);
    const gp_Vec radial = q - z * along;
    const double r = radial.Magnitude();
    *scale = std::max(*scale, q.Magnitude());
    if (r <= ON_AXIS * *scale)
        return false;
    const double angle = std::atan2(radial.Dot(gp_Vec(n)), radial.Dot(gp_Vec(e)));
    const gp_Pnt in_half = a.Translated(z * along + gp_Vec(e) * r);
    const gp_Pnt other_half = a.Translated(z * along - gp_Vec(e) * r);
    double t1 = 0, d1 = 0, t2 = 0, d2 = 0;
    if (!curve_foot(c, f, l, in_half, on, *scale, &t1, &d1))
        return false;
    double u = angle, v = t1;
    // The other half is as far as r at least from a meridian that keeps to
    // its own half, which the hull of its poles or its ends tell.
    bool one_side = false;
    const Handle(Geom_Curve) b = untrimmed_curve(c);
    auto own_half = [&](const gp_Pnt &x) { return gp_Vec(a, x).Dot(gp_Vec(e)) >= 0; };
    if (Handle(Geom_BSplineCurve) k = Handle(Geom_BSplineCurve)::DownCast(b); !k.IsNull()) {
        one_side = true;
        for (int i = 1; i <= k->NbPoles() && one_side; i++)
            one_side = own_half(k->Pole(i));
    } else if (!Handle(Geom_Line)::DownCast(b).IsNull() && !Precision::IsInfinite(f) && !Precision::IsInfinite(l)) {
        one_side = own_half(c->Value(f)) && own_half(c->Value(l));
    } else if (Handle(Geom_Circle) k = Handle(Geom_Circle)::DownCast(b); !k.IsNull()) {
        one_side = gp_Vec(a, k->Location()).Dot(gp_Vec(e)) >= k->Radius();
    }
    if (!(one_side && d1 < r * (1 - 1e-9))) {
        if (!curve_foot(c, f, l, other_half, on, *scale, &t2, &d2))
            return false;
        if (std::fabs(d1 - d2) <= TIED * *scale)
            return false;
        if (d2 < d1) {
            u = angle + QX_PI;
            v = t2;
        }
    }
    // A foot on the axis is a pole: any angle is as good.
    const gp_Vec fq(a, c->Value(v));
    if ((fq - z * fq.Dot(z)).Magnitude() <= AT_POLE * *scale)
        return false;
    *uv = gp_Pnt2d(u, v);
    return true;
}

// The foot on an extruded surface whose profile lies in a plane across the
// direction: the foot on the profile of p moved along the direction into
// that plane, then how far along the direction p lies.
bool extrusion_foot(const Handle(Geom_SurfaceOfLinearExtrusion) & s, const gp_Pnt &p, double on, gp_Pnt2d *uv,
                    double *scale)
{
    const Handle(Geom_Curve) c = s->BasisCurve();
    const double f = c->FirstParameter(), l = c->LastParameter();
    const gp_Dir dir = s->Direction();
    const double at = Precision::IsInfinite(f) ? (Precision::IsInfinite(l) ? 0 : l) : f;
    const gp_Pnt o = c->Value(at);
    *scale = 1e-3 + o.Distance(p);
    if (!Precision::IsInfinite(f) && !Precision::IsInfinite(l))
        *scale = std::max(*scale, c->Value(f).Distance(c->Value(l)) + c->Value(0.5 * (f + l)).Distance(o));
    if (!curve_in_plane(c, o, dir, 1e-10 * *scale))
        return false;
    const gp_Vec q(o, p);
    const gp_Pnt in_plane = p.Translated(-gp_Vec(dir) * q.Dot(gp_Vec(dir)));
    double t = 0, d = 0;
    if (!curve_foot(c, f, l, in_plane, on, *scale, &t, &d))
        return false;
    *uv = gp_Pnt2d(t, gp_Vec(c->Value(t), p).Dot(gp_Vec(dir)));
    return true;
}

// Newton's steps towards the foot of p from start, within the box: the
// least squares of the distance (the foot sought is on the point, so the
// second derivatives' share goes to nothing).
bool newton_foot(const GeomAdaptor_Surface &s, const gp_Pnt &p, const double box[4], const gp_Pnt2d &start,
                 gp_Pnt2d *uv)
{
    for (int i = 0; i < 4; i++)
        if (Precision::IsInfinite(box[i]))
            return false;
    double u = start.X(), v = start.Y();
    // From a collapsed side (a pole) the steps cannot start: a hundredth of
    // the way to the box's middle they can.
    {
        gp_Pnt at;
        gp_Vec su, sv;
        s.D1(u, v, at, su, sv);
        if (su.Crossed(sv).Magnitude() <= 1e-10 * std::max(su.SquareMagnitude(), sv.SquareMagnitude())) {
            u += 0.01 * (0.5 * (box[0] + box[1]) - u);
            v += 0.01 * (0.5 * (box[2] + box[3]) - v);
        }
    }
    const double du_end = 1e-12 * (1 + box[1] - box[0]), dv_end = 1e-12 * (1 + box[3] - box[2]);
    for (int step = 0; step < 24; step++) {
        gp_Pnt at;
        gp_Vec su, sv;
        s.D1(u, v, at, su, sv);
        const gp_Vec r(p, at);
        if (r.SquareMagnitude() <= 1e-30) {  // on the point, to rounding
            *uv = gp_Pnt2d(u, v);
            return true;
        }
        const double a = su.SquareMagnitude(), b = su.Dot(sv), c = sv.SquareMagnitude();
        const double det = a * c - b * b;
        if (!(det > 1e-24 * a * c))
            return false;
        const double f1 = r.Dot(su), f2 = r.Dot(sv);
        const double du = -(c * f1 - b * f2) / det, dv = -(a * f2 - b * f1) / det;
        const double nu = std::clamp(u + du, box[0], box[1]), nv = std::clamp(v + dv, box[2], box[3]);
        // Steps held at a side of the box: the least lies past it, where the
        // whole search answers no foot of the box (or one off the surface's
        // range), unless the point lies on the side.
        const bool held =
            (std::fabs(u + du - nu) > du_end || std::fabs(v + dv - nv) > dv_end) && r.Magnitude() > ON_SURFACE;
        const bool done = std::fabs(nu - u) <= du_end && std::fabs(nv - v) <= dv_end;
        u = nu;
        v = nv;
        if (done) {
            *uv = gp_Pnt2d(u, v);
            return !held;
        }
    }
    return false;  // no settled foot
}

// Whether the distance from p has a true least at uv (its second
// derivatives there positive definite), not a saddle Newton's steps
// stopped at.
bool least_at(const GeomAdaptor_Surface &s, const gp_Pnt &p, const gp_Pnt2d &uv)
{
    gp_Pnt at;
    gp_Vec su, sv, suu, svv, suv;
    s.D2(uv.X(), uv.Y(), at, su, sv, suu, svv, suv);
    const gp_Vec r(p, at);
    const double a = su.SquareMagnitude() + r.Dot(suu), b = su.Dot(sv) + r.Dot(suv),
                 c = sv.SquareMagnitude() + r.Dot(svv);
    return a > 0 && a * c - b * b > 1e-12 * su.SquareMagnitude() * sv.SquareMagnitude();
}

// Where to sample a direction over lo .. hi: inside each span between the
// knots, three to a span, evenly at most this many (never on a side, where
// the surface may collapse and Newton's steps could not start).
const int MOST_SAMPLES = 24;

std::vector<double> sample_parameters(double lo, double hi, const Handle(Geom_BSplineSurface) & b, bool in_u)
{
    std::vector<double> at = {lo};
    if (!b.IsNull()) {
        const int n = in_u ? b->NbUKnots() : b->NbVKnots();
        for (int i = 1; i <= n; i++) {
            const double k = in_u ? b->UKnot(i) : b->VKnot(i);
            if (k > lo && k < hi)
                at.push_back(k);
        }
    }
    at.push_back(hi);
    std::vector<double> out;
    if (3 * (at.size() - 1) > static_cast<size_t>(MOST_SAMPLES)) {
        for (int i = 0; i < MOST_SAMPLES; i++)
            out.push_back(lo + (hi - lo) * (i + 0.5) / MOST_SAMPLES);
        return out;
    }
    for (size_t i = 0; i + 1 < at.size(); i++)
        for (int k = 0; k < 3; k++)
            out.push_back(at[i] + (at[i + 1] - at[i]) * (k + 0.5) / 3);
    return out;
}

// A start for Newton's steps where no foot is kept: the nearest sample.
bool sampled_start(const Handle(Geom_Surface) & s, const GeomAdaptor_Surface &a, const gp_Pnt &p, const double box[4],
                   gp_Pnt2d *start)
{
    for (int i = 0; i < 4; i++)
        if (Precision::IsInfinite(box[i]))
            return false;
    const Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(s);
    const std::vector<double> us = sample_parameters(box[0], box[1], b, true);
    const std::vector<double> vs = sample_parameters(box[2], box[3], b, false);
    double best = std::numeric_limits<double>::infinity();
    for (double u : us)
        for (double v : vs) {
            const double d = p.SquareDistance(a.Value(u, v));
            if (d < best) {
                best = d;
                *start = gp_Pnt2d(u, v);
            }
        }
    return std::isfinite(best);
}

}  // namespace

double seam_period(const Handle(Geom_Surface) & s, bool in_u)
{
    if (in_u ? s->IsUPeriodic() : s->IsVPeriodic())
        return in_u ? s->UPeriod() : s->VPeriod();
    if (in_u ? s->IsUClosed() : s->IsVClosed()) {
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        s->Bounds(u0, u1, v0, v1);
        const double span = in_u ? u1 - u0 : v1 - v0;
        return std::isfinite(span) ? span : 0;
    }
    return 0;
}

namespace {

bool direct_surface_foot_afresh(const Handle(Geom_Surface) & s, const gp_Pnt &p, const double box[4],
                                const gp_Pnt2d *start, double reach, bool either_side, gp_Pnt2d *uv, double *d)
{
    const double on = ON_SURFACE;
    // Under trims and offsets: a trim keeps its basis's parameters, an
    // offset of an elementary surface is one of the same parameters.
    Handle(Geom_Surface) b = s;
    for (;;) {
        if (Handle(Geom_RectangularTrimmedSurface) t = Handle(Geom_RectangularTrimmedSurface)::DownCast(b);
            !t.IsNull()) {
            b = t->BasisSurface();
            continue;
        }
        if (Handle(Geom_OffsetSurface) o = Handle(Geom_OffsetSurface)::DownCast(b); !o.IsNull()) {
            Handle(Geom_Surface) same = o->Surface();
            if (same.IsNull() || same == b)
                break;
            b = same;
            continue;
        }
        break;
    }
    gp_Pnt2d q;
    double scale = 0;
    bool found = false;
    bool local = false;
    Handle(GeomAdaptor_Surface) adaptor;
    try {
        if (!Handle(Geom_ElementarySurface)::DownCast(b).IsNull())
            found = elementary_foot(b, p, &q, &scale);
        else if (Handle(Geom_SurfaceOfRevolution) r = Handle(Geom_SurfaceOfRevolution)::DownCast(b); !r.IsNull())
            found = revolution_foot(r, p, on, &q, &scale);
        else if (Handle(Geom_SurfaceOfLinearExtrusion) e = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(b);
                 !e.IsNull())
            found = extrusion_foot(e, p, on, &q, &scale);
        else if (Handle(Geom_OffsetSurface)::DownCast(b).IsNull()) {
            gp_Pnt2d from;
            if (start != nullptr)
                from = *start;
            // Evaluated through an adaptor that keeps the surface's spans
            // ready (a B-spline's own evaluation does not).
            adaptor = surface_evaluator(s);
            found = (start != nullptr || sampled_start(s, *adaptor, p, box, &from)) &&
                    newton_foot(*adaptor, p, box, from, &q);
            local = true;
        }
    } catch (const Standard_Failure &) {
        return false;
    }
    if (!found)
        return false;
    // Seams and periods are those of the surface under its trims: a face's
    // trimmed surface no longer says it is periodic.
    double own[4] = {0, 0, 0, 0};
    b->Bounds(own[0], own[1], own[2], own[3]);
    double u = q.X(), v = q.Y();
    if ((!onto_seam(&u, own[0], kept_seam_period(b, true)) || !onto_seam(&v, own[2], kept_seam_period(b, false))) &&
        !either_side)
        return false;
    q = moved_into_box(b, gp_Pnt2d(u, v), box);
    const double slack = Precision::PConfusion();
    if (q.X() < box[0] - slack || q.X() > box[1] + slack || q.Y() < box[2] - slack || q.Y() > box[3] + slack)
        return false;
    double dq = 0;
    try {
        gp_Pnt at;
        gp_Vec su, sv;
        if (local)
            adaptor->D1(q.X(), q.Y(), at, su, sv);
        else
            s->D1(q.X(), q.Y(), at, su, sv);
        dq = p.Distance(at);
        // Newton's foot counts only near the point, at a least of the
        // distance, away from a collapsed side.
        if (local && (dq > reach || su.Crossed(sv).Magnitude() <= 1e-10 * su.Magnitude() * sv.Magnitude() ||
                      (dq > ON_SURFACE && !least_at(*adaptor, p, q))))
            return false;
    } catch (const Standard_Failure &) {
        return false;
    }
    if (!std::isfinite(dq))
        return false;
    *uv = q;
    *d = dq;
    return true;
}

}  // namespace

bool direct_surface_foot(const Handle(Geom_Surface) & s, const gp_Pnt &p, const double box[4], const gp_Pnt2d *start,
                         double reach, bool either_side, gp_Pnt2d *uv, double *d)
{
    // Newton's steps on a B-spline (its own object, no trim over it) depend
    // on the question alone: the surface's data, the point, the box, the
    // start, the reach and the side. A face's edges are measured, their
    // curves on the surface found and the face built in turn, and each asks
    // the feet of the same points from the same starts.
    if (Handle(Geom_BSplineSurface)::DownCast(s).IsNull())
        return direct_surface_foot_afresh(s, p, box, start, reach, either_side, uv, d);
    const double question[NEWTON_QUESTION] = {p.X(),
                                              p.Y(),
                                              p.Z(),
                                              box[0],
                                              box[1],
                                              box[2],
                                              box[3],
                                              start != nullptr ? 1.0 : 0.0,
                                              start != nullptr ? start->X() : 0.0,
                                              start != nullptr ? start->Y() : 0.0,
                                              reach,
                                              either_side ? 1.0 : 0.0};
    bool found = false;
    if (kept_newton_foot(s, question, &found, uv, d))
        return found;
    gp_Pnt2d q;
    double dq = 0;
    found = direct_surface_foot_afresh(s, p, box, start, reach, either_side, &q, &dq);
    keep_newton_foot(s, question, found, q, dq);
    if (found) {
        *uv = q;
        *d = dq;
    }
    return found;
}

}  // namespace kernel
