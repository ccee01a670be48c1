// Shapes whose check has a closed-form answer: faces on planes bounded by
// one loop of straight edges, each edge's curve on the plane straight in the
// same parameter, the loop a simple polygon by a wide margin; a sheet of one
// such face, or a solid of one closed shell of them. On such a face each of
// the library analyser's tests (vertices on their edges, edges on the plane,
// the loop closed, unbroken and running round its face, no two sides
// crossing) is decided by the polygon's corners alone: the distance between
// a straight curve and a straight curve on a plane, both linear in the
// parameter, is largest at an end. The shell's tests (every edge in two
// faces, run opposite ways, the faces joined) are counts. Where every margin
// holds with room to spare the analyser's verdict is "sound", so the check
// need not run it; any other shape (curved, a circle, a hole, a corner near
// a tolerance, a fold) is left to the analyser as before.
//
// Other shapes have their check's tests run one by one (`sound_by_parts`),
// each the library's own, but for two that the loops' curves on a face
// decide when they are plain (straight, or polynomial B-splines running
// forward along their chords, the curve within its poles' hull): whether a
// loop crosses itself, and whether the face holds its loops the right way.
// A face sheet's patch bounded by its parameter lines, a disc bounded by a
// circle's arcs, a box's side round a hole, are so answered; the library's
// intersections of the loops' curves took most of their check.
#include "platform/kernel_store/kernel_occt.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepCheck_Edge.hxx>
#include <BRepCheck_Face.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRepCheck_Vertex.hxx>
#include <BRepCheck_Wire.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Corners within this share of the least tolerance concerned, and sides
// apart by this many times the largest: far from where rounding or the
// analyser's sampling could tip a verdict.
const double ON_SHARE = 0.1;
const double APART_TIMES = 1000.0;
// Neighbouring sides turn by at least this sine at their corner.
const double MIN_SINE = 1e-3;
// Straight neighbours on a face whose curves' ends lie apart by a gap g in
// the surface's parameters, turning by a sine s, cross within g (1 + 1 / s)
// of both ends: within CROSS_NEAR, a hundredth of the tolerance (1e-10)
// within which the library's test of a loop takes a crossing to be at the
// curves' ends. Curved neighbours meet within CORNER_GAP.
const double CROSS_NEAR = 1e-12;
const double CORNER_GAP = 1e-15;

// A curve linear in its parameter: a line, or a non-rational B-spline of
// degree 1 with two poles, perhaps trimmed.
bool straight_3d(const Handle(Geom_Curve) & curve)
{
    Handle(Geom_Curve) c = curve;
    if (Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(c))
        c = t->BasisCurve();
    if (c->IsKind(STANDARD_TYPE(Geom_Line)))
        return true;
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c);
    return !b.IsNull() && b->Degree() == 1 && b->NbPoles() == 2 && !b->IsRational();
}

bool straight_2d(const Handle(Geom2d_Curve) & curve)
{
    Handle(Geom2d_Curve) c = curve;
    if (Handle(Geom2d_TrimmedCurve) t = Handle(Geom2d_TrimmedCurve)::DownCast(c))
        c = t->BasisCurve();
    if (c->IsKind(STANDARD_TYPE(Geom2d_Line)))
        return true;
    Handle(Geom2d_BSplineCurve) b = Handle(Geom2d_BSplineCurve)::DownCast(c);
    return !b.IsNull() && b->Degree() == 1 && b->NbPoles() == 2 && !b->IsRational();
}

bool is_sided(const TopoDS_Shape &s)
{
    return s.Orientation() == TopAbs_FORWARD || s.Orientation() == TopAbs_REVERSED;
}

bool good_tolerance(double t)
{
    return std::isfinite(t) && t > 0;
}

// One side of the polygon as the loop runs it.
struct Side {
    TopoDS_Vertex from, to;
    gp_Pnt2d a, b;
};

// Puts a loop's sides (anything running from one vertex to another) in the
// order the loop runs them: each next the one beginning where the last ends.
// False where the run breaks.
template <class Run>
bool in_running_order(std::vector<Run> *runs)
{
    std::vector<Run> &r = *runs;
    for (size_t i = 0; i + 1 < r.size(); i++) {
        size_t j = i + 1;
        while (j < r.size() && !r[j].from.IsSame(r[i].to))
            j++;
        if (j == r.size())
            return false;
        std::swap(r[i + 1], r[j]);
    }
    return true;
}

// An edge of the face: its representations only a curve in space, curves
// on surfaces and continuities (no polygons, no triangulations), one curve
// on this face's plane and no seam, its flags those of one range for all,
// its curves straight and within their bounds over its range, and its ends
// on both curves and the plane.
bool straight_edge(const TopoDS_Edge &edge, const TopoDS_Face &face, const Handle(Geom_Plane) & plane, Side *side,
                   double *largest)
{
    if (BRep_Tool::Degenerated(edge) || !BRep_Tool::SameParameter(edge) || !BRep_Tool::SameRange(edge))
        return false;
    if (!edge.Location().IsIdentity())
        return false;
    const double tol = BRep_Tool::Tolerance(edge);
    if (!good_tolerance(tol))
        return false;
    Handle(BRep_TEdge) te = Handle(BRep_TEdge)::DownCast(edge.TShape());
    if (te.IsNull())
        return false;
    int in_space = 0, on_face = 0;
    for (BRep_ListIteratorOfListOfCurveRepresentation it(te->Curves()); it.More(); it.Next()) {
        const Handle(BRep_CurveRepresentation) &r = it.Value();
        if (!r->Location().IsIdentity())
            return false;
        // The continuity between two faces that the sewing records is no
        // geometry the analyser measures.
        if (r->IsCurve3D())
            in_space++;
        else if (!r->IsRegularity() && (r->IsCurveOnClosedSurface() || !r->IsCurveOnSurface()))
            return false;
        else if (r->IsCurveOnSurface(plane, TopLoc_Location()))
            on_face++;
    }
    // A curve on the plane kept with the edge, not one the library would
    // project on the fly.
    if (in_space != 1 || on_face != 1)
        return false;
    double t0 = 0, t1 = 0;
    TopLoc_Location at;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, at, t0, t1);
    if (c.IsNull() || !at.IsIdentity() || !straight_3d(c) || !(t0 < t1))
        return false;
    if (t0 < c->FirstParameter() || t1 > c->LastParameter())
        return false;
    double p0 = 0, p1 = 0;
    Handle(Geom2d_Curve) p = BRep_Tool::CurveOnSurface(edge, face, p0, p1);
    if (p.IsNull() || !straight_2d(p) || p0 != t0 || p1 != t1)
        return false;
    if (p0 < p->FirstParameter() || p1 > p->LastParameter())
        return false;
    TopoDS_Vertex v0, v1;
    TopExp::Vertices(TopoDS::Edge(edge.Oriented(TopAbs_FORWARD)), v0, v1);
    if (v0.IsNull() || v1.IsNull() || v0.IsSame(v1))
        return false;
    const double ends[2] = {t0, t1};
    const TopoDS_Vertex *vertices[2] = {&v0, &v1};
    gp_Pnt2d uv[2];
    for (int i = 0; i < 2; i++) {
        const TopoDS_Vertex &v = *vertices[i];
        Handle(BRep_TVertex) tv = Handle(BRep_TVertex)::DownCast(v.TShape());
        // A vertex with parameters of its own on a curve is placed by them.
        if (tv.IsNull() || !tv->Points().IsEmpty() || !v.Location().IsIdentity())
            return false;
        const double vtol = BRep_Tool::Tolerance(v);
        if (!good_tolerance(vtol))
            return false;
        const double near = ON_SHARE * std::min(tol, vtol);
        const gp_Pnt point = BRep_Tool::Pnt(v);
        uv[i] = p->Value(ends[i]);
        const gp_Pnt along = c->Value(ends[i]);
        const gp_Pnt on_plane = plane->Value(uv[i].X(), uv[i].Y());
        if (!(point.Distance(along) <= near && point.Distance(on_plane) <= near && along.Distance(on_plane) <= near))
            return false;
        *largest = std::max(*largest, vtol);
    }
    *largest = std::max(*largest, tol);
    const bool forward = edge.Orientation() == TopAbs_FORWARD;
    if (!forward && edge.Orientation() != TopAbs_REVERSED)
        return false;
    side->from = forward ? v0 : v1;
    side->to = forward ? v1 : v0;
    side->a = forward ? uv[0] : uv[1];
    side->b = forward ? uv[1] : uv[0];
    return true;
}

double cross(const gp_XY &u, const gp_XY &v)
{
    return u.X() * v.Y() - u.Y() * v.X();
}

// The distance from a point to a segment.
double to_segment(const gp_Pnt2d &p, const gp_Pnt2d &a, const gp_Pnt2d &b)
{
    const gp_XY d = b.XY() - a.XY();
    const double dd = d.SquareModulus();
    double s = dd > 0 ? (p.XY() - a.XY()).Dot(d) / dd : 0;
    s = std::max(0.0, std::min(1.0, s));
    return p.Distance(gp_Pnt2d(a.XY() + s * d));
}

// The distance from a point to the line through a segment.
double to_line(const gp_Pnt2d &p, const gp_Pnt2d &a, const gp_Pnt2d &b)
{
    const gp_XY d = b.XY() - a.XY();
    const double length = d.Modulus();
    return length > 0 ? std::fabs(cross(d, p.XY() - a.XY())) / length : p.Distance(a);
}

// Whether two segments cross or touch: then each pair of ends lies on both
// sides of (or on) the other's line.
bool segments_meet(const gp_Pnt2d &a, const gp_Pnt2d &b, const gp_Pnt2d &c, const gp_Pnt2d &d)
{
    const gp_XY ab = b.XY() - a.XY(), cd = d.XY() - c.XY();
    const double s1 = cross(ab, c.XY() - a.XY()), s2 = cross(ab, d.XY() - a.XY());
    const double s3 = cross(cd, a.XY() - c.XY()), s4 = cross(cd, b.XY() - c.XY());
    return s1 * s2 <= 0 && s3 * s4 <= 0;
}

double segments_apart(const Side &p, const Side &q)
{
    if (segments_meet(p.a, p.b, q.a, q.b))
        return 0;
    return std::min(std::min(to_segment(p.a, q.a, q.b), to_segment(p.b, q.a, q.b)),
                    std::min(to_segment(q.a, p.a, p.b), to_segment(q.b, p.a, p.b)));
}

// One face: a plane, one loop, straight sides making a simple polygon that
// runs round the face's material the way the face looks.
bool polygon_face(const TopoDS_Face &face)
{
    if (!face.Location().IsIdentity())
        return false;
    TopLoc_Location at;
    Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face, at));
    if (plane.IsNull() || !at.IsIdentity() || !good_tolerance(BRep_Tool::Tolerance(face)))
        return false;
    if (BRep_Tool::NaturalRestriction(face))
        return false;
    TopoDS_Iterator wires(face, false, false);
    if (!wires.More() || wires.Value().ShapeType() != TopAbs_WIRE)
        return false;
    const TopoDS_Shape wire = wires.Value();
    wires.Next();
    if (wires.More() || wire.Orientation() != TopAbs_FORWARD || !wire.Closed() || !wire.Location().IsIdentity())
        return false;
    std::vector<Side> sides;
    double largest = 0;
    for (TopoDS_Iterator it(wire, false, false); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_EDGE)
            return false;
        Side side;
        if (!straight_edge(TopoDS::Edge(it.Value()), face, plane, &side, &largest))
            return false;
        sides.push_back(side);
    }
    const size_t n = sides.size();
    if (n < 3)
        return false;
    // The sides in the order the loop runs them (a wire need not hold its
    // edges so).
    if (!in_running_order(&sides))
        return false;
    // Each side ends at the vertex the next begins at, in the plane's
    // parameters as in space (the plane's parameters are lengths), and no
    // vertex is passed twice.
    for (size_t i = 0; i < n; i++) {
        const Side &s = sides[i], &next = sides[(i + 1) % n];
        if (!s.to.IsSame(next.from) || s.b.Distance(next.a) > ON_SHARE * largest)
            return false;
        // The two sides' lines cross at their corner, within a share of its
        // tolerance: the analyser finds no crossing of neighbours elsewhere.
        const gp_XY d1 = s.b.XY() - s.a.XY(), d2 = next.b.XY() - next.a.XY();
        const double turn = cross(d1, d2);
        if (!(std::fabs(turn) >= MIN_SINE * d1.Modulus() * d2.Modulus()))
            return false;
        const gp_XY meet = s.a.XY() + (cross(next.a.XY() - s.a.XY(), d2) / turn) * d1;
        const double vtol = BRep_Tool::Tolerance(s.to);
        if (!(plane->Value(meet.X(), meet.Y()).Distance(BRep_Tool::Pnt(s.to)) <= ON_SHARE * vtol))
            return false;
        for (size_t j = i + 1; j < n; j++)
            if (sides[j].from.IsSame(s.from) || sides[j].a.Distance(s.a) <= APART_TIMES * largest)
                return false;
    }
    const double apart = APART_TIMES * largest;
    double twice_area = 0, perimeter = 0;
    for (size_t i = 0; i < n; i++) {
        const Side &s = sides[i], &next = sides[(i + 1) % n];
        const double length = s.a.Distance(s.b);
        if (!(length > apart))
            return false;
        perimeter += length;
        twice_area += cross(s.a.XY(), s.b.XY());
        // Neighbours turn at their corner by enough that neither folds back
        // on the other nor runs on along its line.
        if (!(to_line(next.b, s.a, s.b) > apart && to_line(s.a, next.a, next.b) > apart))
            return false;
        // Sides that share no corner keep clear of each other.
        for (size_t j = i + 2; j < n; j++) {
            if (i == 0 && j == n - 1)
                continue;
            if (!(segments_apart(s, sides[j]) > apart))
                return false;
        }
    }
    // Running anticlockwise in the plane's parameters, the loop bounds the
    // material on its left: the face's one loop is its outer loop.
    return twice_area > 2 * apart * perimeter;
}

// A closed shell of such faces, as the analyser judges a solid's shell:
// every face used once, facing either way; every edge in two faces, run
// one way in one and the other way in the other (the faces' and loops'
// senses taken with it); every face reached from the first over edges.
bool polygon_shell(const TopoDS_Shape &shell)
{
    if (!shell.Location().IsIdentity() || !is_sided(shell))
        return false;
    std::vector<TopoDS_Shape> faces;
    for (TopoDS_Iterator it(shell, false, false); it.More(); it.Next()) {
        const TopoDS_Shape &f = it.Value();
        if (f.ShapeType() != TopAbs_FACE || !is_sided(f))
            return false;
        for (const TopoDS_Shape &seen : faces)
            if (seen.IsSame(f))
                return false;
        if (!polygon_face(TopoDS::Face(f)))
            return false;
        faces.push_back(f);
    }
    if (faces.size() < 4)
        return false;
    // Each edge's uses: the face and the way it runs there.
    struct Use {
        const void *edge;
        size_t face;
        TopAbs_Orientation way;
    };
    std::vector<Use> uses;
    for (size_t i = 0; i < faces.size(); i++)
        for (TopExp_Explorer ex(faces[i].Composed(shell.Orientation()), TopAbs_EDGE); ex.More(); ex.Next())
            uses.push_back(Use{ex.Current().TShape().get(), i, ex.Current().Orientation()});
    std::sort(uses.begin(), uses.end(), [](const Use &a, const Use &b) {
        return std::less<const void *>()(a.edge, b.edge) || (a.edge == b.edge && a.face < b.face);
    });
    if (uses.size() % 2 != 0)
        return false;
    // Faces joined over edges, found by their smallest member.
    std::vector<size_t> joined(faces.size());
    for (size_t i = 0; i < joined.size(); i++)
        joined[i] = i;
    auto root = [&](size_t i) {
        while (joined[i] != i)
            i = joined[i] = joined[joined[i]];
        return i;
    };
    for (size_t i = 0; i < uses.size(); i += 2) {
        const Use &a = uses[i], &b = uses[i + 1];
        if (a.edge != b.edge || (i + 2 < uses.size() && uses[i + 2].edge == a.edge))
            return false;
        if (a.face == b.face || a.way == b.way)
            return false;
        joined[root(a.face)] = root(b.face);
    }
    for (size_t i = 0; i < faces.size(); i++)
        if (root(i) != root(0))
            return false;
    return true;
}

// One edge of a loop as the loop runs it, with its curve on the face as a
// polygon of poles holding it (a straight curve's ends; a polynomial
// B-spline's poles, the curve within their hull).
struct Piece {
    TopoDS_Edge edge;
    TopoDS_Vertex from, to;
    gp_Pnt2d a, b;
    std::vector<gp_XY> poles;  // in the loop's running order, a first and b last
    bool straight = false;
    double least = 0;  // a curved piece's least speed on the face
};

// The largest speed of an edge's curve in space over its range: a line's
// one, a polynomial B-spline's bound from its poles; 0 where not known.
double most_speed(const TopoDS_Edge &edge)
{
    TopLoc_Location at;
    double t0 = 0, t1 = 0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, at, t0, t1);
    if (c.IsNull() || !at.IsIdentity())
        return 0;
    if (Handle(Geom_TrimmedCurve) t = Handle(Geom_TrimmedCurve)::DownCast(c))
        c = t->BasisCurve();
    if (c->IsKind(STANDARD_TYPE(Geom_Line)))
        return 1;
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c);
    if (b.IsNull() || b->IsRational() || b->IsPeriodic())
        return 0;
    const int degree = b->Degree();
    TColStd_Array1OfReal flat(1, b->NbPoles() + degree + 1);
    b->KnotSequence(flat);
    double most = 0;
    for (int j = 1; j < b->NbPoles(); j++) {
        const double span = flat(j + degree + 1) - flat(j + 1);
        if (!(span > 0))
            return 0;
        most = std::max(most, degree * b->Pole(j + 1).Distance(b->Pole(j)) / span);
    }
    return std::isfinite(most) ? most : 0;
}

// An edge's curve on the face as a piece: straight, or a polynomial B-spline
// on its whole range running forward along its chord (every pole past the
// last), so that it never comes back on itself.
bool piece_of(const TopoDS_Face &face, const TopoDS_Edge &edge, Piece *out)
{
    double p0 = 0, p1 = 0;
    Handle(Geom2d_Curve) p = BRep_Tool::CurveOnSurface(edge, face, p0, p1);
    if (p.IsNull() || !(p0 < p1) || !std::isfinite(p0) || !std::isfinite(p1))
        return false;
    const bool forward = edge.Orientation() == TopAbs_FORWARD;
    out->edge = edge;
    out->a = p->Value(forward ? p0 : p1);
    out->b = p->Value(forward ? p1 : p0);
    out->poles.clear();
    if (straight_2d(p)) {
        if (p0 < p->FirstParameter() || p1 > p->LastParameter())
            return false;
        out->straight = true;
        out->poles = {out->a.XY(), out->b.XY()};
        return true;
    }
    Handle(Geom2d_Curve) basis = p;
    if (Handle(Geom2d_TrimmedCurve) t = Handle(Geom2d_TrimmedCurve)::DownCast(basis))
        basis = t->BasisCurve();
    Handle(Geom2d_BSplineCurve) b = Handle(Geom2d_BSplineCurve)::DownCast(basis);
    if (b.IsNull() || b->IsRational() || b->IsPeriodic() || p0 != b->FirstParameter() || p1 != b->LastParameter())
        return false;
    const int n = b->NbPoles(), degree = b->Degree();
    for (int j = 1; j <= n; j++)
        out->poles.push_back(b->Pole(forward ? j : n + 1 - j).XY());
    const gp_XY chord = out->b.XY() - out->a.XY();
    const double length = chord.Modulus();
    if (!(length > 0))
        return false;
    // The least speed on the face: the derivative's poles, each a step of
    // the poles over its knots, all forward along the chord.
    TColStd_Array1OfReal flat(1, n + degree + 1);
    b->KnotSequence(flat);
    double least = RealLast();
    for (int j = 1; j < n; j++) {
        const gp_XY step = b->Pole(j + 1).XY() - b->Pole(j).XY();
        const double along = (forward ? 1 : -1) * step.Dot(chord) / length;
        const double span = flat(j + degree + 1) - flat(j + 1);
        if (!(span > 0) || !(along >= MIN_SINE * step.Modulus()) || !(along > 0))
            return false;
        least = std::min(least, degree * along / span);
    }
    out->straight = false;
    out->least = least;
    return least > 0 && std::isfinite(least);
}

// Twice the area of the convex hull of some points.
double twice_hull_area(std::vector<gp_XY> points)
{
    std::sort(points.begin(), points.end(),
              [](const gp_XY &p, const gp_XY &q) { return p.X() < q.X() || (p.X() == q.X() && p.Y() < q.Y()); });
    std::vector<gp_XY> hull;
    for (int pass = 0; pass < 2; pass++) {
        const size_t base = hull.size();
        for (const gp_XY &p : points) {
            while (hull.size() >= base + 2 &&
                   cross(hull[hull.size() - 1] - hull[hull.size() - 2], p - hull[hull.size() - 2]) <= 0)
                hull.pop_back();
            hull.push_back(p);
        }
        hull.pop_back();
        std::reverse(points.begin(), points.end());
    }
    double twice = 0;
    for (size_t i = 0; i < hull.size(); i++)
        twice += cross(hull[i], hull[(i + 1) % hull.size()]);
    return std::fabs(twice);
}

// Whether two sets of poles lie apart by `gap` across some line: the line
// across the way from one's middle to the other's, or across either's first
// to last.
bool poles_apart(const std::vector<gp_XY> &p, const std::vector<gp_XY> &q, double gap)
{
    gp_XY mp(0, 0), mq(0, 0);
    for (const gp_XY &x : p)
        mp += x / static_cast<double>(p.size());
    for (const gp_XY &x : q)
        mq += x / static_cast<double>(q.size());
    const gp_XY ways[3] = {mq - mp, gp_XY(-(p.back() - p.front()).Y(), (p.back() - p.front()).X()),
                           gp_XY(-(q.back() - q.front()).Y(), (q.back() - q.front()).X())};
    for (const gp_XY &way : ways) {
        const double length = way.Modulus();
        if (!(length > 0))
            continue;
        const gp_XY d = way / length;
        double p_lo = RealLast(), p_hi = -RealLast(), q_lo = RealLast(), q_hi = -RealLast();
        for (const gp_XY &x : p) {
            p_lo = std::min(p_lo, x.Dot(d));
            p_hi = std::max(p_hi, x.Dot(d));
        }
        for (const gp_XY &x : q) {
            q_lo = std::min(q_lo, x.Dot(d));
            q_hi = std::max(q_hi, x.Dot(d));
        }
        if (q_lo - p_hi > gap || p_lo - q_hi > gap)
            return true;
    }
    return false;
}

// The library's test of a loop finds a crossing of two neighbours only where
// their curves come within 1e-10 of each other (parameters), and takes it
// for their corner where it lies at both curves' ends or where both curves'
// points in space there lie within 1.1 times the corner's tolerance of its
// vertex. Two curves held in cones about the line through their corner,
// one behind it, one ahead (poles within CONE of the way across), come
// that near only within 1e-10 / CONE of the corner; a curve's points there
// lie within that over its least speed on the face, times its most speed
// in space, of its end, which lies on the vertex.
const double CONE = 0.1;
const double NEAR_CORNER = 1e-10 / CONE;

// The vertex a corner's two edges share within its tolerance of both
// curves' ends in space, their curves' points near the corner within a
// twentieth more: short of the 1.1 times the library allows.
bool corner_within(const Piece &in, const Piece &out, const TopoDS_Vertex &v)
{
    const double tol = BRep_Tool::Tolerance(v);
    if (!good_tolerance(tol))
        return false;
    const gp_Pnt at = BRep_Tool::Pnt(v);
    for (const Piece *p : {&in, &out}) {
        TopLoc_Location where;
        double t0 = 0, t1 = 0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(p->edge, where, t0, t1);
        if (c.IsNull() || !where.IsIdentity())
            return false;
        // The end at this corner: the last of the way in, the first of the way out.
        const bool last = (p == &in) == (p->edge.Orientation() == TopAbs_FORWARD);
        if (!(c->Value(last ? t1 : t0).Distance(at) <= tol))
            return false;
        if (p->straight)
            continue;
        const double most = most_speed(p->edge);
        if (!(most > 0) || !(NEAR_CORNER * most / p->least <= 0.05 * tol))
            return false;
    }
    return true;
}

// A corner where a curved piece meets another: each in its cone about the
// line across the way the two run there, touching the line only at the
// corner.
bool curved_corner(const Piece &in, const Piece &out, double apart)
{
    const gp_XY c = in.b.XY();
    gp_XY d_in = in.poles.back() - in.poles[in.poles.size() - 2];
    gp_XY d_out = out.poles[1] - out.poles.front();
    if (!(d_in.Modulus() > 0) || !(d_out.Modulus() > 0))
        return false;
    gp_XY n = d_in / d_in.Modulus() + d_out / d_out.Modulus();
    if (!(n.Modulus() >= 2 * MIN_SINE))
        return false;
    n /= n.Modulus();
    for (size_t j = 0; j + 1 < in.poles.size(); j++) {
        const gp_XY r = in.poles[j] - c;
        if (!(r.Modulus() > apart) || !(r.Dot(n) <= -CONE * r.Modulus()))
            return false;
    }
    for (size_t j = 1; j < out.poles.size(); j++) {
        const gp_XY r = out.poles[j] - c;
        if (!(r.Modulus() > apart) || !(r.Dot(n) >= CONE * r.Modulus()))
            return false;
    }
    return true;
}

// A loop of a face whose edges' curves on the face are straight or
// polynomial B-splines running forward, meeting end to end in the surface's
// parameters, no two crossing by a wide margin (in parameters).
// On such a loop the library's test of a loop crossing itself finds
// nothing: no piece comes back on itself, pieces sharing no corner keep
// clear of each other, straight neighbours not along one line cross only at
// their common end, and curved neighbours come near each other only where
// that test takes them to meet at their vertex.
struct PlainLoop {
    std::vector<Piece> pieces;
    double apart = 0;
    // Whether the loop's running is certain, and which way it runs as the
    // face holds it (the polygon of poles' area outweighs the hulls of the
    // curved pieces, within which each curve and any polygon through its
    // points differ from its poles).
    bool runs_known = false;
    bool anticlockwise = false;
    bool convex_polygon = false;
};

bool plain_loop(const TopoDS_Face &face, const TopoDS_Shape &wire, PlainLoop *loop)
{
    std::vector<Piece> &pieces = loop->pieces;
    pieces.clear();
    // The loop's topology first, its curves after.
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_EDGE || !is_sided(it.Value()))
            return false;
        const TopoDS_Edge &edge = TopoDS::Edge(it.Value());
        if (BRep_Tool::Degenerated(edge) || BRep_Tool::IsClosed(edge, face))
            return false;
        Piece piece;
        piece.edge = edge;
        TopExp::Vertices(edge, piece.from, piece.to, Standard_True);
        if (piece.from.IsNull() || piece.to.IsNull() || piece.from.IsSame(piece.to))
            return false;
        for (const Piece &seen : pieces)
            if (seen.from.IsSame(piece.from) || seen.to.IsSame(piece.to))
                return false;
        pieces.push_back(piece);
    }
    bool any_curved = false;
    for (Piece &piece : pieces) {
        const TopoDS_Edge edge = piece.edge;
        if (!piece_of(face, edge, &piece))
            return false;
        any_curved = any_curved || !piece.straight;
    }
    const size_t n = pieces.size();
    if (n < (any_curved ? 2u : 3u))
        return false;
    if (!in_running_order(&pieces))
        return false;
    // The margin: a millionth of the loop's span in parameters, and far above
    // the library's intersection tolerances (1e-10, 1e-9).
    double lo_u = RealLast(), hi_u = -RealLast(), lo_v = RealLast(), hi_v = -RealLast();
    for (const Piece &p : pieces)
        for (const gp_XY &x : p.poles) {
            lo_u = std::min(lo_u, x.X());
            hi_u = std::max(hi_u, x.X());
            lo_v = std::min(lo_v, x.Y());
            hi_v = std::max(hi_v, x.Y());
        }
    const double span = std::hypot(hi_u - lo_u, hi_v - lo_v);
    if (!std::isfinite(span))
        return false;
    const double apart = std::max(1e-6 * span, 1e-8);
    loop->apart = apart;
    double twice_area = 0, perimeter = 0, twice_hulls = 0;
    bool left = true, right = true;
    for (size_t i = 0; i < n; i++) {
        const Piece &s = pieces[i], &next = pieces[(i + 1) % n];
        if (!s.to.IsSame(next.from))
            return false;
        const double gap = s.b.Distance(next.a);
        const gp_XY d1 = s.b.XY() - s.a.XY(), d2 = next.b.XY() - next.a.XY();
        const double length = d1.Modulus();
        if (!(length > apart))
            return false;
        if (s.straight && next.straight) {
            const double turn = cross(d1, d2);
            const double sine = std::fabs(turn) / (length * d2.Modulus());
            if (!(sine >= MIN_SINE) || !(gap * (1 + 1 / sine) <= CROSS_NEAR))
                return false;
            if (!(to_line(next.b, s.a, s.b) > apart && to_line(s.a, next.a, next.b) > apart))
                return false;
            left = left && turn > 0;
            right = right && turn < 0;
        } else {
            if (!(gap <= CORNER_GAP) || !curved_corner(s, next, apart) || !corner_within(s, next, s.to))
                return false;
            left = right = false;
        }
        for (size_t j = i + 2; j < n; j++) {
            if (i == 0 && j == n - 1)
                continue;
            const Piece &o = pieces[j];
            Side p, q;
            p.a = s.a, p.b = s.b, q.a = o.a, q.b = o.b;
            const bool clear =
                s.straight && o.straight ? segments_apart(p, q) > apart : poles_apart(s.poles, o.poles, apart);
            if (!clear)
                return false;
        }
        perimeter += length;
        for (size_t j = 0; j + 1 < s.poles.size(); j++)
            twice_area += cross(s.poles[j], s.poles[j + 1]);
        if (!s.straight)
            twice_hulls += twice_hull_area(s.poles);
    }
    // The running: every curve and any polygon through its points lies, as
    // its poles do, within its poles' hull, each a graph over its chord; the
    // area between any two of them is at most the hull's.
    loop->runs_known = std::fabs(twice_area) > twice_hulls + 2 * apart * perimeter;
    loop->anticlockwise = twice_area > 0;
    loop->convex_polygon = left != right;
    return true;
}

// The least distance of a point from a convex polygon's sides' lines, taken
// positive on their left.
double inside_by(const PlainLoop &polygon, const gp_XY &x)
{
    double least = RealLast();
    for (const Piece &s : polygon.pieces) {
        const gp_XY d = s.b.XY() - s.a.XY();
        least = std::min(least, cross(d, x - s.a.XY()) / d.Modulus());
    }
    return least;
}

// A face's loops whose holding is certain: one running anticlockwise; or
// one convex polygon running so, the others clockwise within it, apart from
// its sides and from each other. The library's test of the face's loops
// (none crossing another, one outer holding the others, each running its
// way) then finds nothing: every point it classifies lies clear of the loops
// it is classified against, and each loop's running is known.
bool loops_held(const std::vector<PlainLoop> &loops, const std::vector<bool> &anticlockwise)
{
    if (loops.size() == 1)
        return loops[0].runs_known && anticlockwise[0];
    int outer = -1;
    for (size_t i = 0; i < loops.size(); i++) {
        if (!loops[i].runs_known)
            return false;
        if (anticlockwise[i]) {
            if (outer >= 0 || !loops[i].convex_polygon)
                return false;
            outer = static_cast<int>(i);
        }
    }
    if (outer < 0 || !anticlockwise[static_cast<size_t>(outer)])
        return false;
    const PlainLoop &o = loops[static_cast<size_t>(outer)];
    // Inside is on the outer polygon's left as it runs read.
    const double inward = o.anticlockwise ? 1 : -1;
    std::vector<std::vector<gp_XY>> holes;
    for (size_t i = 0; i < loops.size(); i++) {
        if (static_cast<int>(i) == outer)
            continue;
        std::vector<gp_XY> all;
        for (const Piece &p : loops[i].pieces)
            for (const gp_XY &x : p.poles) {
                if (!(inward * inside_by(o, x) > o.apart))
                    return false;
                all.push_back(x);
            }
        const double gap = std::max(o.apart, loops[i].apart);
        for (const std::vector<gp_XY> &other : holes)
            if (!poles_apart(all, other, gap))
                return false;
        holes.push_back(all);
    }
    return true;
}

bool all_sound(const BRepCheck_ListOfStatus &list)
{
    for (BRepCheck_ListOfStatus::Iterator it(list); it.More(); it.Next())
        if (it.Value() != BRepCheck_NoError)
            return false;
    return true;
}

bool result_sound(const Handle(BRepCheck_Result) & r)
{
    if (!all_sound(r->Status()))
        return false;
    for (r->InitContextIterator(); r->MoreShapeInContext(); r->NextShapeInContext())
        if (!all_sound(r->StatusOnShape()))
            return false;
    return true;
}

// The analyser's tests of one shape, each the library's own but the two a
// face's plain loops answer (a loop crossing itself; the face's holding of
// its loops): false at the first finding.
bool parts_sound(const TopoDS_Shape &shape)
{
    // Only worth it where some face has a plain loop: elsewhere the
    // analyser runs as it is.
    bool any = false;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More() && !any; f.Next()) {
        const TopoDS_Face &face = TopoDS::Face(f.Current());
        for (TopoDS_Iterator w(face); w.More() && !any; w.Next()) {
            PlainLoop loop;
            any = w.Value().ShapeType() == TopAbs_WIRE && plain_loop(face, w.Value(), &loop);
        }
    }
    if (!any)
        return false;
    TopTools_IndexedMapOfShape all;
    TopExp::MapShapes(shape, all);
    std::vector<Handle(BRepCheck_Result)> results(static_cast<size_t>(all.Extent()) + 1);
    for (int i = 1; i <= all.Extent(); i++) {
        const TopoDS_Shape &s = all(i);
        Handle(BRepCheck_Result) r;
        switch (s.ShapeType()) {
        case TopAbs_VERTEX:
            r = new BRepCheck_Vertex(TopoDS::Vertex(s));
            break;
        case TopAbs_EDGE: {
            Handle(BRepCheck_Edge) e = new BRepCheck_Edge(TopoDS::Edge(s));
            e->GeometricControls(Standard_True);
            r = e;
            break;
        }
        case TopAbs_WIRE: {
            Handle(BRepCheck_Wire) w = new BRepCheck_Wire(TopoDS::Wire(s));
            w->GeometricControls(Standard_True);
            r = w;
            break;
        }
        case TopAbs_FACE: {
            Handle(BRepCheck_Face) f = new BRepCheck_Face(TopoDS::Face(s));
            f->GeometricControls(Standard_True);
            r = f;
            break;
        }
        case TopAbs_SHELL:
            r = new BRepCheck_Shell(TopoDS::Shell(s));
            break;
        case TopAbs_SOLID:
            r = new BRepCheck_Solid(TopoDS::Solid(s));
            break;
        default:
            return false;
        }
        if (!all_sound(r->Status()))
            return false;
        results[static_cast<size_t>(i)] = r;
    }
    auto result = [&](const TopoDS_Shape &s) -> const Handle(BRepCheck_Result) &
    { return results[static_cast<size_t>(all.FindIndex(s))]; };
    // Each sub-shape's tests in its context, once a context.
    auto in_context = [&](const TopoDS_Shape &context, TopAbs_ShapeEnum kind) {
        TopTools_MapOfShape done;
        for (TopExp_Explorer x(context, kind); x.More(); x.Next()) {
            if (!done.Add(x.Current()))
                continue;
            const Handle(BRepCheck_Result) &r = result(x.Current());
            r->InContext(context);
            if (!result_sound(r))
                return false;
        }
        return true;
    };
    // Edges and vertices first: a finding there (an edge off its face) is
    // the usual one, and the cheapest to reach.
    for (int i = 1; i <= all.Extent(); i++) {
        const TopoDS_Shape &s = all(i);
        if (s.ShapeType() == TopAbs_EDGE) {
            Handle(BRepCheck_Edge) e = Handle(BRepCheck_Edge)::DownCast(results[static_cast<size_t>(i)]);
            if (e->CheckPolygonOnTriangulation(TopoDS::Edge(s)) != BRepCheck_NoError || !in_context(s, TopAbs_VERTEX))
                return false;
        } else if (s.ShapeType() == TopAbs_FACE) {
            if (!in_context(s, TopAbs_VERTEX) || !in_context(s, TopAbs_EDGE))
                return false;
        }
    }
    for (int i = 1; i <= all.Extent(); i++) {
        const TopoDS_Shape &s = all(i);
        if (s.ShapeType() == TopAbs_SOLID) {
            if (!in_context(s, TopAbs_SHELL))
                return false;
            continue;
        }
        if (s.ShapeType() != TopAbs_FACE)
            continue;
        const TopoDS_Face &face = TopoDS::Face(s);
        std::vector<PlainLoop> loops;
        std::vector<bool> anticlockwise;
        bool all_plain = true;
        for (TopExp_Explorer x(face, TopAbs_WIRE); x.More(); x.Next()) {
            Handle(BRepCheck_Wire) w = Handle(BRepCheck_Wire)::DownCast(result(x.Current()));
            PlainLoop loop;
            if (!plain_loop(face, x.Current(), &loop)) {
                all_plain = false;
                w->InContext(face);
                if (!result_sound(w))
                    return false;
                continue;
            }
            // The loop's crossing answered, the rest of its tests the library's,
            // in its order.
            if (w->Closed() != BRepCheck_NoError || w->Orientation(face) != BRepCheck_NoError ||
                w->Closed2d(face) != BRepCheck_NoError)
                return false;
            // The face's test of its loops takes the face forward: a face
            // turned runs its loops the other way.
            if (face.Orientation() != TopAbs_FORWARD && face.Orientation() != TopAbs_REVERSED)
                all_plain = false;
            anticlockwise.push_back(face.Orientation() == TopAbs_FORWARD ? loop.anticlockwise : !loop.anticlockwise);
            loops.push_back(loop);
        }
        // A finite face on a surface open both ways whose loops' holding is
        // certain: the face's test of its loops finds nothing.
        BRepAdaptor_Surface surface(face, Standard_False);
        const bool open =
            !surface.IsUPeriodic() && !surface.IsVPeriodic() && !surface.IsUClosed() && !surface.IsVClosed();
        if (all_plain && !loops.empty() && open && !face.Infinite() && loops_held(loops, anticlockwise))
            continue;
        Handle(BRepCheck_Face) f = Handle(BRepCheck_Face)::DownCast(results[static_cast<size_t>(i)]);
        if (f->OrientationOfWires(Standard_True) != BRepCheck_NoError || !result_sound(f))
            return false;
    }
    for (int i = 1; i <= all.Extent(); i++)
        if (!result_sound(results[static_cast<size_t>(i)]))
            return false;
    return true;
}

}  // namespace

bool kernel::polygon_faces_sound(const TopoDS_Shape &shape)
{
    // A sheet of one face: its shell, or the face alone.
    if (shape.IsNull() || !shape.Location().IsIdentity())
        return false;
    if (shape.ShapeType() == TopAbs_FACE)
        return shape.Orientation() == TopAbs_FORWARD && polygon_face(TopoDS::Face(shape));
    if (shape.ShapeType() == TopAbs_SOLID) {
        // A solid of one closed shell.
        TopoDS_Iterator shells(shape, false, false);
        if (!shells.More() || shells.Value().ShapeType() != TopAbs_SHELL)
            return false;
        const TopoDS_Shape shell = shells.Value();
        shells.Next();
        return !shells.More() && polygon_shell(shell);
    }
    if (shape.ShapeType() != TopAbs_SHELL)
        return false;
    TopoDS_Iterator faces(shape, false, false);
    if (!faces.More() || faces.Value().ShapeType() != TopAbs_FACE)
        return false;
    const TopoDS_Shape face = faces.Value();
    faces.Next();
    if (faces.More() || face.Orientation() != TopAbs_FORWARD)
        return false;
    return polygon_face(TopoDS::Face(face));
}

bool kernel::sound_by_parts(const TopoDS_Shape &shape)
{
    if (shape.IsNull())
        return false;
    const TopAbs_ShapeEnum kind = shape.ShapeType();
    if (kind != TopAbs_FACE && kind != TopAbs_SHELL && kind != TopAbs_SOLID)
        return false;
    try {
        OCC_CATCH_SIGNALS
        return parts_sound(shape);
    } catch (const Standard_Failure &) {
        // The analyser, run afresh, records the failure as it does.
        return false;
    }
}
