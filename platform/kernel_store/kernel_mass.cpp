// Mass properties of faces by fixed Gauss rules where they are exact, by the
// library's adaptive rule elsewhere (kernel_mass.h).
//
// Over a face's parameter domain D, bounded by the curves of its edges in
// the surface's parameters, the integral of f(u, v) is the loop integral
// of F(u, v) dv with F(u, v) the integral of f(s, v) for s from a fixed u0
// to u (Green). Each edge's curve is cut where it stops being one
// polynomial or trigonometric piece (a B-spline's knots, a conic's
// quarter turns); on each piece a Gauss rule of 16 points takes the loop
// integral and one of up to 32 points the inner one. On a plane the
// integrands are polynomials the rules integrate exactly; on a surface
// swung or extruded from a line or circle they are trigonometric
// polynomials of degree 4 at most in the angles (over spans of a quarter
// turn, where the rules' error lies some ten orders below rounding) and
// polynomials along the lines.
#include "platform/kernel_ki/kernel_mass.h"
#include "platform/kernel_store/kernel_occt.h"
#include "platform/os/math_constants.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Sinert.hxx>
#include <BRepGProp_Vinert.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Trsf.hxx>
#include <gp_Mat.hxx>
#include <math.hxx>
#include <math_Vector.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kernel {

// Gauss points and weights on [-1, 1], kept per order.
const GaussRule &gauss_rule(int n)
{
    static std::vector<GaussRule> rules(size_t(math::GaussPointsMax()) + 1);
    n = std::min(n, math::GaussPointsMax());
    GaussRule &r = rules[size_t(n)];
    if (r.x.empty()) {
        math_Vector x(1, n), w(1, n);
        math::GaussPoints(n, x);
        math::GaussWeights(n, w);
        for (int i = 1; i <= n; i++) {
            r.x.push_back(x(i));
            r.w.push_back(w(i));
        }
    }
    return r;
}

namespace {

// The longest span (parameter units, radians on swung surfaces) of a
// piece of an edge's curve integrated by one loop rule.
const double LONGEST_SPAN = QX_PI / 4;
// The most such pieces of one u,v curve the rule walks.
const double MOST_PIECES = 4096;
const int LOOP_POINTS = 16;

// How a face's integrands vary over its parameters: not by the fixed rules,
// polynomials (planes), trigonometric polynomials (swung surfaces).
enum Kind { NOT_FIXED, FLAT, SWUNG };

Handle(Geom_Curve) basis_of(Handle(Geom_Curve) c)
{
    for (Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(c); !t.IsNull();
         t = Handle(Geom_TrimmedCurve)::DownCast(c))
        c = t->BasisCurve();
    return c;
}

// A polynomial of one span whose poles lie on a line in order: the
// segment it is, run through at a speed that is itself a polynomial (the
// generatrix the writers give a cylinder or cone swung from a B-spline).
bool straight_polynomial(const Handle(Geom_Curve) & c)
{
    std::vector<gp_Pnt> poles;
    if (Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c); !b.IsNull()) {
        if (b->IsRational() || b->IsPeriodic() || b->NbKnots() != 2)
            return false;
        for (int i = 1; i <= b->NbPoles(); i++)
            poles.push_back(b->Pole(i));
    } else if (Handle(Geom_BezierCurve) z = Handle(Geom_BezierCurve)::DownCast(c); !z.IsNull()) {
        if (z->IsRational())
            return false;
        for (int i = 1; i <= z->NbPoles(); i++)
            poles.push_back(z->Pole(i));
    } else {
        return false;
    }
    const gp_Vec along(poles.front(), poles.back());
    const double length = along.Magnitude();
    if (length == 0)
        return false;
    const gp_Vec d = along / length;
    double last = 0;
    for (const gp_Pnt &p : poles) {
        const gp_Vec off(poles.front(), p);
        const double at = off.Dot(d);
        if (off.Crossed(d).Magnitude() > 1e-12 * length || at < last - 1e-12 * length)
            return false;
        last = at;
    }
    return true;
}

// Not an ellipse: the area of a surface swung or extruded from one is an
// elliptic integral, not a trigonometric polynomial.
bool line_or_circle(const Handle(Geom_Curve) & c)
{
    return c->IsKind(STANDARD_TYPE(Geom_Line)) || c->IsKind(STANDARD_TYPE(Geom_Circle)) || straight_polynomial(c);
}

// A surface of revolution of a line (also one given as a straight
// polynomial) or a circle is the cylinder, cone, sphere or torus it is, and
// an extrusion of a circle the cylinder on it: their integrands are those
// of the elementary surfaces, with polynomials of the line's parameter.
Kind surface_kind(Handle(Geom_Surface) s)
{
    for (Handle(Geom_RectangularTrimmedSurface) t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s); !t.IsNull();
         t = Handle(Geom_RectangularTrimmedSurface)::DownCast(s))
        s = t->BasisSurface();
    if (s->IsKind(STANDARD_TYPE(Geom_Plane)))
        return FLAT;
    if (s->IsKind(STANDARD_TYPE(Geom_ElementarySurface)))
        return SWUNG;
    if (Handle(Geom_SurfaceOfRevolution) r = Handle(Geom_SurfaceOfRevolution)::DownCast(s); !r.IsNull())
        return line_or_circle(basis_of(r->BasisCurve())) ? SWUNG : NOT_FIXED;
    if (Handle(Geom_SurfaceOfLinearExtrusion) e = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(s); !e.IsNull())
        return line_or_circle(basis_of(e->BasisCurve())) ? SWUNG : NOT_FIXED;
    return NOT_FIXED;
}

// The parameters in [a, b] where the curve's pieces meet, a and b among
// them: a B-spline's knots, a conic's quarter turns; false for a curve that
// is not a line, conic or polynomial spline (offsets and the like).
bool curve_cuts(Handle(Geom2d_Curve) c, double a, double b, std::vector<double> *cuts)
{
    for (Handle(Geom2d_TrimmedCurve) t = Handle(Geom2d_TrimmedCurve)::DownCast(c); !t.IsNull();
         t = Handle(Geom2d_TrimmedCurve)::DownCast(c))
        c = t->BasisCurve();
    cuts->assign(1, a);
    if (c->IsKind(STANDARD_TYPE(Geom2d_Line)) || c->IsKind(STANDARD_TYPE(Geom2d_BezierCurve))) {
        cuts->push_back(b);
        return true;
    }
    if (c->IsKind(STANDARD_TYPE(Geom2d_Circle)) || c->IsKind(STANDARD_TYPE(Geom2d_Ellipse))) {
        // An edge goes round its conic once at most; a damaged range of
        // more turns is left to the adaptive rule rather than cut into
        // quarters without end.
        if (!(b - a <= QX_TWO_PI * (1 + 1e-9)))
            return false;
        // A reversed range (b below a, by any amount) is one piece, as an
        // empty one is: the quotient is taken as a double first so that no
        // range, however far reversed, is cast past an int.
        const double quarters = std::ceil((b - a) / QX_HALF_PI - 1e-9);
        int n = quarters > 1 ? int(quarters) : 1;
        for (int i = 1; i < n; i++)
            cuts->push_back(a + (b - a) * i / n);
        cuts->push_back(b);
        return true;
    }
    Handle(Geom2d_BSplineCurve) spline = Handle(Geom2d_BSplineCurve)::DownCast(c);
    if (spline.IsNull())
        return false;
    const TColStd_Array1OfReal &knots = spline->Knots();
    const double margin = 1e-12 * std::max(1.0, b - a);
    const double period = spline->IsPeriodic() ? spline->LastParameter() - spline->FirstParameter() : 0;
    for (int i = knots.Lower(); i <= knots.Upper(); i++) {
        double k = knots(i);
        if (period > 0) {
            if (i == knots.Upper())
                break;
            k += period * std::floor((a - k) / period);
            for (; k < b; k += period)
                if (k > a + margin && k < b - margin)
                    cuts->push_back(k);
        } else if (k > a + margin && k < b - margin) {
            cuts->push_back(k);
        }
    }
    std::sort(cuts->begin() + 1, cuts->end());
    cuts->push_back(b);
    return true;
}

// The inner rule's points for a span of `length` in u: polynomials of
// degree 3 on planes; trigonometric ones on swung surfaces, more points
// the more of a turn the span covers.
int inner_points(Kind kind, double length)
{
    if (kind == FLAT)
        return 8;
    length = std::fabs(length);
    return length <= QX_HALF_PI ? 12 : length <= QX_PI ? 16 : length <= 2 * QX_PI + 1e-6 ? 24 : 32;
}

// Points and normals of a face's surface along one iso line of v at a
// time. A surface of revolution turns its generatrix's point and tangent,
// evaluated once a line, about its axis: the generatrix (a B-spline as often
// as not) is evaluated once for the inner rule's points, not at each.
struct IsoLine {
    Handle(Geom_Surface) surface;
    Handle(Geom_Curve) generatrix;  // null but on surfaces of revolution
    gp_XYZ origin, axis, c, dc;     // c from the axis' origin, at v
    double v = 0;

    explicit IsoLine(const Handle(Geom_Surface) & s) : surface(s)
    {
        Handle(Geom_Surface) b = s;
        for (Handle(Geom_RectangularTrimmedSurface) t = Handle(Geom_RectangularTrimmedSurface)::DownCast(b);
             !t.IsNull(); t = Handle(Geom_RectangularTrimmedSurface)::DownCast(b))
            b = t->BasisSurface();
        if (Handle(Geom_SurfaceOfRevolution) r = Handle(Geom_SurfaceOfRevolution)::DownCast(b); !r.IsNull()) {
            generatrix = r->BasisCurve();
            origin = r->Axis().Location().XYZ();
            axis = r->Axis().Direction().XYZ();
        }
    }
    void at(double v_at)
    {
        v = v_at;
        if (generatrix.IsNull())
            return;
        gp_Pnt p;
        gp_Vec d;
        generatrix->D1(v, p, d);
        c = p.XYZ() - origin;
        dc = d.XYZ();
    }
    // Turned by the angle whose cosine and sine are given, right-handed
    // about the axis.
    gp_XYZ turned(const gp_XYZ &x, double cs, double sn) const
    {
        return x * cs + axis.Crossed(x) * sn + axis * (axis.Dot(x) * (1 - cs));
    }
    // The point at (u, v) and the derivatives' cross product there.
    void point(double u, gp_XYZ *p, gp_XYZ *n) const
    {
        if (generatrix.IsNull()) {
            gp_Pnt at;
            gp_Vec du, dv;
            surface->D1(u, v, at, du, dv);
            *p = at.XYZ();
            *n = du.Crossed(dv).XYZ();
            return;
        }
        const double cs = std::cos(u), sn = std::sin(u);
        const gp_XYZ r = turned(c, cs, sn);
        *p = origin + r;
        *n = axis.Crossed(r).Crossed(turned(dc, cs, sn));
    }
};

// Adds w times the integrands at the surface point p with normal n (the
// derivatives' cross product, of the face's forward side).
void add_point(const gp_XYZ &p, const gp_XYZ &n, double w, double *vol, double *area)
{
    const double x = p.X(), y = p.Y(), z = p.Z();
    const double d = p.Dot(n) * w, a = n.Modulus() * w;
    vol[0] += d / 3;
    vol[1] += d * x / 4;
    vol[2] += d * y / 4;
    vol[3] += d * z / 4;
    vol[4] += d * x * x / 5;
    vol[5] += d * y * y / 5;
    vol[6] += d * z * z / 5;
    vol[7] += d * x * y / 5;
    vol[8] += d * x * z / 5;
    vol[9] += d * y * z / 5;
    area[0] += a;
    area[1] += a * x;
    area[2] += a * y;
    area[3] += a * z;
    area[4] += a * x * x;
    area[5] += a * y * y;
    area[6] += a * z * z;
    area[7] += a * x * y;
    area[8] += a * x * z;
    area[9] += a * y * z;
}

}  // namespace

bool fixed_face_moments(const TopoDS_Face &face, FaceMoments *volume, FaceMoments *area)
{
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return false;
    const Kind kind = surface_kind(surface);
    if (kind == NOT_FIXED)
        return false;
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    double vol[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ar[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    bool have_u0 = false;
    double u0 = 0;
    int edges = 0;
    std::vector<double> cuts;
    IsoLine line(surface);
    const GaussRule &loop = gauss_rule(LOOP_POINTS);
    for (TopExp_Explorer x(forward, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge &edge = TopoDS::Edge(x.Current());
        double a = 0, b = 0;
        Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(edge, forward, a, b);
        if (c.IsNull() || !curve_cuts(c, a, b, &cuts))
            return false;
        edges++;
        const double sense = edge.Orientation() == TopAbs_REVERSED ? -1 : 1;
        if (!have_u0) {
            u0 = c->Value(sense > 0 ? a : b).X();
            have_u0 = true;
        }
        // An iso line of constant v adds nothing.
        if (Handle(Geom2d_Line) l = Handle(Geom2d_Line)::DownCast(c); !l.IsNull() && l->Direction().Y() == 0)
            continue;
        for (size_t k = 0; k + 1 < cuts.size(); k++) {
            // Pieces of a quarter turn at most across the parameters.
            gp_Pnt2d p0 = c->Value(cuts[k]), pm = c->Value(0.5 * (cuts[k] + cuts[k + 1])), p1 = c->Value(cuts[k + 1]);
            double extent = std::max({std::fabs(p1.X() - p0.X()), std::fabs(p1.Y() - p0.Y()),
                                      2 * std::fabs(pm.X() - p0.X()), 2 * std::fabs(pm.Y() - p0.Y())});
            // A u,v curve that crosses the parameters more than a few
            // thousand times (a damaged range of a line) is left to the
            // adaptive rule, as a conic of many turns is.
            if (!(extent <= MOST_PIECES * LONGEST_SPAN))
                return false;
            int pieces = std::max(1, int(std::ceil(extent / LONGEST_SPAN - 1e-9)));
            for (int piece = 0; piece < pieces; piece++) {
                const double t0 = cuts[k] + (cuts[k + 1] - cuts[k]) * piece / pieces;
                const double t1 = cuts[k] + (cuts[k + 1] - cuts[k]) * (piece + 1) / pieces;
                const double half = 0.5 * (t1 - t0), mid = 0.5 * (t0 + t1);
                for (size_t i = 0; i < loop.x.size(); i++) {
                    gp_Pnt2d uv;
                    gp_Vec2d duv;
                    c->D1(mid + half * loop.x[i], uv, duv);
                    const double dv = duv.Y() * sense;
                    const double length = uv.X() - u0;
                    if (dv == 0 || length == 0)
                        continue;
                    const GaussRule &inner = gauss_rule(inner_points(kind, length));
                    const double w_outer = loop.w[i] * half * dv * 0.5 * length;
                    line.at(uv.Y());
                    for (size_t j = 0; j < inner.x.size(); j++) {
                        gp_XYZ p, n;
                        line.point(u0 + 0.5 * length * (1 + inner.x[j]), &p, &n);
                        add_point(p, n, w_outer * inner.w[j], vol, ar);
                    }
                }
            }
        }
    }
    // A face without loops is its surface's whole domain: the library's.
    if (edges == 0)
        return false;
    // The loops' sense in the parameters gives the area its sign; a face
    // used reversed bounds the volume the other way.
    const double turn = face.Orientation() == TopAbs_REVERSED ? -1 : 1;
    for (int i = 0; i < 10; i++) {
        volume->m[i] += turn * vol[i];
        area->m[i] += ar[i];
    }
    return true;
}

namespace {

// Properties set from moments about the origin: the library keeps the
// centre relative to its location and the inertia matrix about it.
struct MomentProps : GProp_GProps {
    explicit MomentProps(const FaceMoments &s) : GProp_GProps(gp_Pnt(0, 0, 0))
    {
        const double *m = s.m;
        dim = m[0];
        if (dim != 0)
            g.SetCoord(m[1] / dim, m[2] / dim, m[3] / dim);
        inertia = gp_Mat(m[5] + m[6], -m[7], -m[8], -m[7], m[4] + m[6], -m[9], -m[8], -m[9], m[4] + m[5]);
    }
};

}  // namespace

GProp_GProps moments_props(const FaceMoments &sums)
{
    return MomentProps(sums);
}

namespace {

// The library's adaptive volume or area rule (BRepGProp_Vinert,
// BRepGProp_Sinert) over the domain a face's edges bound, about the origin,
// added to `into` (null: not asked).
template <class AdaptiveRule>
void adaptive_into(BRepGProp_Face &surface, const TopoDS_Face &face, GProp_GProps *into)
{
    if (into == nullptr)
        return;
    AdaptiveRule props;
    props.SetLocation(gp_Pnt(0, 0, 0));
    BRepGProp_Domain domain(face);
    props.Perform(surface, domain, ADAPTIVE_ACCURACY);
    into->Add(props);
}

// The library's adaptive rule on one face, about the origin as the fixed
// rules' moments are: a face's share of a volume depends on the point it
// is measured from. Over the domain its edges bound, also where the face is
// flagged as its surface's whole domain (the library's rule for the whole
// domain answers nothing there). A face without edges is a closed surface
// bounding material of its own: measured as the library measures a shape.
void adaptive_face(const TopoDS_Face &face, GProp_GProps *volume, GProp_GProps *area)
{
    if (!TopExp_Explorer(face, TopAbs_EDGE).More()) {
        if (volume != nullptr) {
            GProp_GProps props;
            BRepGProp::VolumeProperties(face, props, ADAPTIVE_ACCURACY);
            volume->Add(props);
        }
        if (area != nullptr) {
            GProp_GProps props;
            BRepGProp::SurfaceProperties(face, props, ADAPTIVE_ACCURACY);
            area->Add(props);
        }
        return;
    }
    BRepGProp_Face surface(Standard_True);
    surface.Load(face);
    adaptive_into<BRepGProp_Vinert>(surface, face, volume);
    adaptive_into<BRepGProp_Sinert>(surface, face, area);
}

}  // namespace

double fixed_rule_volume(const TopoDS_Shape &shape)
{
    FaceMoments vol, ar;
    GProp_GProps rest(gp_Pnt(0, 0, 0));
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face &face = TopoDS::Face(x.Current());
        if (face.Orientation() != TopAbs_FORWARD && face.Orientation() != TopAbs_REVERSED)
            continue;
        if (fixed_face_moments(face, &vol, &ar))
            continue;
        if (!TopExp_Explorer(face, TopAbs_EDGE).More()) {
            GProp_GProps props;
            BRepGProp::VolumeProperties(face, props);
            rest.Add(props);
            continue;
        }
        BRepGProp_Face surface;
        surface.Load(face);
        BRepGProp_Domain domain(face);
        BRepGProp_Vinert props;
        props.SetLocation(gp_Pnt(0, 0, 0));
        props.Perform(surface, domain);
        rest.Add(props);
    }
    return vol.m[0] + rest.Mass();
}

namespace {

// A body spanning less than this (metres) is measured on a copy scaled up
// by fitting_scale, as the check judges it: on faces of a sphere of
// 2.5e-7 m the library's rules put the centre 5 % of the radius off, where
// on the copy they are right. Larger bodies are measured on their own shape.
const double FITTED_MASS_SPAN = 1e-4;

// Properties measured on a copy scaled by `factor` about the origin, taken
// back to the body's size: amounts of `dimension` (3 a volume, 2 an area)
// by factor^-dimension, the centre by 1/factor, the inertia about the
// centre by factor^-(dimension + 2).
struct ScaledBackProps : GProp_GProps {
    ScaledBackProps(const GProp_GProps &p, double factor, int dimension)
        : GProp_GProps(gp_Pnt(p.CentreOfMass().XYZ() / factor))
    {
        dim = p.Mass() / std::pow(factor, dimension);
        inertia = p.MatrixOfInertia() / std::pow(factor, dimension + 2);
    }
};

void measured_mass(const TopoDS_Shape &shape, GProp_GProps *volume, GProp_GProps *area)
{
    FaceMoments vol, ar;
    GProp_GProps adaptive_volume(gp_Pnt(0, 0, 0)), adaptive_area(gp_Pnt(0, 0, 0));
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face &face = TopoDS::Face(x.Current());
        // Faces inside or outside the material bound nothing.
        if (face.Orientation() != TopAbs_FORWARD && face.Orientation() != TopAbs_REVERSED)
            continue;
        if (!fixed_face_moments(face, &vol, &ar))
            adaptive_face(face, volume != nullptr ? &adaptive_volume : nullptr,
                          area != nullptr ? &adaptive_area : nullptr);
    }
    if (volume != nullptr) {
        *volume = moments_props(vol);
        volume->Add(adaptive_volume);
    }
    if (area != nullptr) {
        *area = moments_props(ar);
        area->Add(adaptive_area);
    }
}

}  // namespace

void shape_mass(const TopoDS_Shape &shape, GProp_GProps *volume, GProp_GProps *area)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    const double span = box.IsVoid() ? 0 : std::sqrt(box.SquareExtent());  // metres
    const double factor = span > 0 && span < FITTED_MASS_SPAN ? fitting_scale({shape}) : 1;
    if (factor == 1) {
        measured_mass(shape, volume, area);
        return;
    }
    gp_Trsf scale;
    scale.SetScale(gp_Pnt(0, 0, 0), factor);
    const TopoDS_Shape copy = BRepBuilderAPI_Transform(shape, scale, Standard_True).Shape();
    measured_mass(copy, volume, area);
    if (volume != nullptr)
        *volume = ScaledBackProps(*volume, factor, 3);
    if (area != nullptr)
        *area = ScaledBackProps(*area, factor, 2);
}

}  // namespace kernel
