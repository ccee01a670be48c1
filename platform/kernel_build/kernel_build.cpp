// A body's shape in the modelling library, built from its records: each
// vertex at its point, each edge on its curve between its vertices, each
// face on its surface bounded by its loops (with the surface curves of its
// edges, and the seam the library needs where a face wraps round a closed
// surface), shells, and the solid, sheet or wire. The shape is kept until
// the records change.
#include "platform/kernel_build/kept_measures.h"
#include "platform/kernel_store/kernel_occt.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <Geom2d_Line.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <GeomProjLib.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>

#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

namespace kernel {

UndoMap<std::map<int, std::shared_ptr<BodyShape>>> &shapes()
{
    static UndoMap<std::map<int, std::shared_ptr<BodyShape>>> m;
    return m;
}

namespace {

// The surfaces copied from another while their body is made, with the one
// whose searches serve them (each entry holds both objects).
std::unordered_map<const void *, std::pair<Handle(Geom_Surface), Handle(Geom_Surface)>> &searched_as()
{
    static std::unordered_map<const void *, std::pair<Handle(Geom_Surface), Handle(Geom_Surface)>> kept;
    return kept;
}

}  // namespace

void search_surface_as(const Handle(Geom_Surface) & copy, const Handle(Geom_Surface) & original)
{
    if (copy.IsNull())
        return;
    if (original.IsNull() || original == copy) {
        searched_as().erase(copy.get());
        return;
    }
    Handle(Geom_Surface) through = searched_surface(original);
    searched_as()[copy.get()] = {copy, through};
}

Handle(Geom_Surface) searched_surface(const Handle(Geom_Surface) & s)
{
    const auto &kept = searched_as();
    auto it = s.IsNull() ? kept.end() : kept.find(s.get());
    return it == kept.end() ? s : it->second.second;
}

namespace {

double tolerance_of(double set)
{
    return set > 0 ? set : DEFAULT_TOLERANCE;
}

// One use of an edge in a face: the edge's curve on the face's surface
// (moved by whole periods where the loop needs it) and the use's sense.
struct Use {
    int edge = -1;  // -1 a seam; below that a vertex loop's collapsed edge
    int sense = 1;
    Handle(Geom2d_Curve) pcurve;
    double t0 = 0, t1 = 0;  // the edge's range on its curves
    int vertex = -1;        // a vertex loop's vertex
};

// A vertex loop where the surface collapses (a cone's apex, a sphere's
// pole): the library's collapsed edge at the vertex.
struct Collapsed {
    TopoDS_Edge edge;
    int vertex = -1;
    double t0 = 0, t1 = 0;
};

struct Builder {
    const char *routine;
    Body &b;
    BodyShape &out;
    BuildFault *fault;
    BRep_Builder make;
    std::vector<Handle(Geom_Curve)> curves;  // per edge, running along the edge
    std::vector<double> first, last;         // per edge, its range on that curve
    std::vector<Collapsed> collapsed;        // by -2 - Use::edge

    int missing(int entity, const char *what)
    {
        fault->token = KI_fault_invalid_geometry;
        fault->entity = entity;
        return fail(KI_missing_geom, "%s: %s %d has no %s", routine, class_name(live(entity) ? live(entity)->cls : 0),
                    entity, what);
    }
    int wrong(int token, int entity, const char *text)
    {
        fault->token = token;
        fault->entity = entity;
        return fail(KI_bad_geom_topol, "%s: %s", routine, text);
    }
    int not_served(int entity, const char *text)
    {
        fault->token = 0;
        fault->entity = entity;
        return fail(KI_not_implemented_in_standin, "%s: %s %d: %s", routine,
                    class_name(live(entity) ? live(entity)->cls : 0), entity, text);
    }

    int vertices();
    int edges();
    int edge_range(int index, const Handle(Geom_Curve) & c);
    int faces();
    int face(int index, TopoDS_Face *result);
    int collapsed_use(const Face &f, const Handle(Geom_Surface) & s, int vertex, Use *use);
    void close_collapsed_gaps(const Face &f, const Handle(Geom_Surface) & s, double tu, double tv,
                              std::vector<Use> *uses);
    // A degenerated edge on the vertex, its curve on the face's surface over
    // t0 .. t1; its use (sense 1).
    Use collapsed_edge(const Face &f, int vertex, const Handle(Geom2d_Curve) & on_surface, double t0, double t1);
    TopoDS_Edge edge_of(int edge, const TopoDS_Edge &seam_edge) const
    {
        if (edge == -1)
            return seam_edge;
        if (edge < -1)
            return collapsed[static_cast<size_t>(-2 - edge)].edge;
        return out.edges[edge];
    }
    // The vertex a use starts at.
    int start_vertex(const Use &u) const
    {
        if (u.edge < -1)
            return u.vertex;
        const Edge &e = b.edges[u.edge];
        return u.sense > 0 ? e.vertex[0] : e.vertex[1];
    }
    int seam(const Face &f, const Handle(Geom_Surface) & s, std::vector<Use> &a, std::vector<Use> &b_uses, bool in_u,
             double tu, double tv, std::vector<Use> *joined, TopoDS_Edge *seam_edge);
    TopoDS_Shape assemble();
};

int Builder::vertices()
{
    out.vertices.resize(b.vertices.size());
    for (size_t i = 0; i < b.vertices.size(); i++) {
        const Vertex &v = b.vertices[i];
        if (v.point == 0)
            return missing(v.tag, "point");
        make.MakeVertex(out.vertices[i], point_of(v.point), tolerance_of(v.tol));
        out.tags[out.vertices[i].TShape().get()] = v.tag;
    }
    return 0;
}

// A straight piece on the unit range: a B-spline of degree 1 with two poles
// and the knots 0 and 1, trimmed to that range or not.
bool unit_straight_piece(const Handle(Geom_Curve) & c)
{
    if (c->FirstParameter() != 0 || c->LastParameter() != 1)
        return false;
    Handle(Geom_Curve) basis = c;
    while (Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(basis))
        basis = trimmed->BasisCurve();
    Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(basis);
    return !spline.IsNull() && spline->Degree() == 1 && spline->NbPoles() == 2 && !spline->IsRational() &&
           spline->FirstParameter() == 0 && spline->LastParameter() == 1;
}

// A point that is one end of a straight piece on the unit range to the
// bit, and not the other, projects to that end, as parameter_on's search
// and its rules for the ends give it: where the library's foot lies off
// the point, the end is nearer than half as far (no point of the piece lies
// farther from one end than the other end does); where it finds no foot,
// the nearer end is taken; and where its foot is the point itself, the
// library gives that end's parameter to the bit on the unit range (on
// other ranges its foot of the last end may lie an ulp or two inside it,
// at the same point; the cases in the kernel build tests hold both against
// the library). A box's edges are such pieces and its vertices their ends,
// and the search costs some hundred times the piece's two end points.
bool end_of(const Handle(Geom_Curve) & c, const gp_Pnt &p, double *t)
{
    if (!unit_straight_piece(c))
        return false;
    const double first = 0, last = 1;
    const gp_Pnt a = c->Value(first), z = c->Value(last);
    const bool at_first = a.X() == p.X() && a.Y() == p.Y() && a.Z() == p.Z();
    const bool at_last = z.X() == p.X() && z.Y() == p.Y() && z.Z() == p.Z();
    if (at_first == at_last)
        return false;
    *t = at_first ? first : last;
    return true;
}

}  // namespace

bool parameter_on(const Handle(Geom_Curve) & c, const gp_Pnt &p, double *t)
{
    if (Handle(Geom_Line) l = Handle(Geom_Line)::DownCast(c)) {
        *t = ElCLib::Parameter(l->Lin(), p);
        return true;
    }
    if (Handle(Geom_Circle) k = Handle(Geom_Circle)::DownCast(c)) {
        *t = ElCLib::Parameter(k->Circ(), p);
        return true;
    }
    if (Handle(Geom_Ellipse) e = Handle(Geom_Ellipse)::DownCast(c)) {
        *t = ElCLib::Parameter(e->Elips(), p);
        return true;
    }
    const bool bounded =
        !c->IsPeriodic() && !Precision::IsInfinite(c->FirstParameter()) && !Precision::IsInfinite(c->LastParameter());
    if (bounded && end_of(c, p, t)) {
        note_curve_searched(c);
        return true;
    }
    GeomAPI_ProjectPointOnCurve &project = curve_projection(c);
    project.Perform(p);
    const bool found = project.NbPoints() > 0;
    double nearest = found ? project.LowerDistance() : 0;
    if (found)
        *t = project.LowerDistanceParameter();
    // The library's projection settles where the point's offset is square
    // to the curve within a fixed tolerance of its own, which a curve of a
    // few 1e-7 m meets near each of its ends: a vertex at the end of such a
    // curve (a tube quarter of a 0.001 mm torus) projected a tenth of its
    // parameters in, 3.9e-8 m off, and its edge lost a tenth at each end.
    // An end of a bounded curve half as near as that foot is the foot.
    if (found && nearest > 0 && bounded) {
        for (double end : {c->FirstParameter(), c->LastParameter()}) {
            const double d = c->Value(end).Distance(p);
            if (d < 0.5 * nearest) {
                nearest = d;
                *t = end;
            }
        }
    }
    // A point past an end of a bounded curve has no square foot, and the
    // library's projection then finds nothing; the curve's nearest point is
    // that end. A written vertex lies so, a little beyond the end of its
    // edge's fitted curve, and its edge ran there. Callers judge how far
    // off the point lies.
    if (!found && bounded) {
        const double d0 = c->Value(c->FirstParameter()).Distance(p);
        const double d1 = c->Value(c->LastParameter()).Distance(p);
        *t = d0 <= d1 ? c->FirstParameter() : c->LastParameter();
        return true;
    }
    return found;
}

namespace {

// The range of an edge on its curve, from where its vertices project.
int Builder::edge_range(int index, const Handle(Geom_Curve) & c)
{
    const Edge &e = b.edges[index];
    gp_Pnt p0 = BRep_Tool::Pnt(out.vertices[e.vertex[0]]);
    gp_Pnt p1 = BRep_Tool::Pnt(out.vertices[e.vertex[1]]);
    bool ring = e.vertex[0] == e.vertex[1];
    double t0 = 0, t1 = 0;
    char text[160];
    if (ring && !c->IsPeriodic()) {
        if (!c->IsClosed()) {
            std::snprintf(text, sizeof text, "edge %d has one vertex but its curve is not closed", e.tag);
            return wrong(KI_fault_vertex_not_on_curve, e.tag, text);
        }
        t0 = c->FirstParameter();
        t1 = c->LastParameter();
    } else {
        if (!parameter_on(c, p0, &t0) || !parameter_on(c, p1, &t1)) {
            std::snprintf(text, sizeof text, "the vertices of edge %d do not project onto its curve", e.tag);
            return wrong(KI_fault_vertex_not_on_curve, e.tag, text);
        }
        if (c->IsPeriodic()) {
            double period = c->Period();
            if (ring)
                t1 = t0 + period;
            else
                while (t1 <= t0 + 1e-12 * period)
                    t1 += period;
        } else if (t1 <= t0) {
            std::snprintf(text, sizeof text,
                          "edge %d runs against its curve: its vertices lie on it in the wrong order", e.tag);
            return wrong(KI_fault_vertex_not_on_curve, e.tag, text);
        }
    }
    first[index] = t0;
    last[index] = t1;
    return 0;
}

int Builder::edges()
{
    size_t n = b.edges.size();
    out.edges.resize(n);
    curves.resize(n);
    first.assign(n, 0);
    last.assign(n, 0);
    for (size_t i = 0; i < n; i++) {
        const Edge &e = b.edges[i];
        if (e.curve == 0)
            return missing(e.tag, "curve");
        Handle(Geom_Curve) c = curve_of(e.curve);
        if (e.sense == 0)
            c = kept_reversed(c);
        int code = edge_range(static_cast<int>(i), c);
        if (code != 0)
            return code;
        curves[i] = c;
        TopoDS_Edge &edge = out.edges[i];
        make.MakeEdge(edge, c, tolerance_of(e.tol));
        make.Add(edge, out.vertices[e.vertex[0]].Oriented(TopAbs_FORWARD));
        make.Add(edge, out.vertices[e.vertex[1]].Oriented(TopAbs_REVERSED));
        make.Range(edge, first[i], last[i]);
        make.SameParameter(edge, Standard_True);
        make.SameRange(edge, Standard_True);
        out.tags[edge.TShape().get()] = e.tag;
    }
    return 0;
}

gp_Pnt2d use_start(const Use &u)
{
    return u.pcurve->Value(u.sense > 0 ? u.t0 : u.t1);
}
gp_Pnt2d use_end(const Use &u)
{
    return u.pcurve->Value(u.sense > 0 ? u.t1 : u.t0);
}

// The curve of an edge on a surface through points along it, where the
// library's projection gives up: an edge leaving a corner where the surface
// collapses (the apex of a fan of patches). An end on the collapsed side
// takes the parameter along that side from its neighbour. Null when a
// point lies off the surface.
Handle(Geom2d_Curve)
    pcurve_by_points(const Handle(Geom_Curve) & c, double t0, double t1, const Handle(Geom_Surface) & s, double tol)
{
    const int n = 17;
    const Handle(ShapeAnalysis_Surface) &on = surface_analysis(s);
    Handle(TColgp_HArray1OfPnt2d) uv = new TColgp_HArray1OfPnt2d(1, n);
    Handle(TColStd_HArray1OfReal) ts = new TColStd_HArray1OfReal(1, n);
    for (int i = 1; i <= n; i++) {
        double t = t0 + (t1 - t0) * (i - 1) / (n - 1);
        gp_Pnt p = c->Value(t);
        gp_Pnt2d q = surface_value_of_uv(s, p, tol);
        if (on->Value(q).Distance(p) > tol)
            return Handle(Geom2d_Curve)();
        ts->SetValue(i, t);
        uv->SetValue(i, q);
    }
    for (int i : {1, n}) {
        gp_Pnt p = c->Value(ts->Value(i));
        gp_Pnt2d q;
        if (collapsed_foot(s, p, tol, uv->Value(i == 1 ? 2 : n - 1), &q))
            uv->SetValue(i, q);
    }
    Geom2dAPI_Interpolate fit(uv, ts, Standard_False, Precision::PConfusion());
    fit.Perform();
    if (!fit.IsDone())
        return Handle(Geom2d_Curve)();
    return Handle(Geom2d_Curve)(fit.Curve());
}

Handle(Geom2d_Curve) moved(const Handle(Geom2d_Curve) & c, double du, double dv)
{
    if (du == 0 && dv == 0)
        return c;
    return Handle(Geom2d_Curve)::DownCast(c->Translated(gp_Vec2d(du, dv)));
}

// The period over which a surface closes in u (or v), measured: the span of
// its parameters where the lines at both ends of it coincide, else 0.
double measured_closing_period(const Handle(Geom_Surface) & s, bool in_u)
{
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    for (double x : {u0, u1, v0, v1})
        if (Precision::IsInfinite(x))
            return 0;
    double lo = in_u ? u0 : v0, hi = in_u ? u1 : v1;
    if (hi - lo <= Precision::PConfusion())
        return 0;
    for (int k = 0; k <= 8; k++) {
        double t = in_u ? v0 + (v1 - v0) * k / 8 : u0 + (u1 - u0) * k / 8;
        gp_Pnt p = in_u ? s->Value(lo, t) : s->Value(t, lo);
        gp_Pnt q = in_u ? s->Value(hi, t) : s->Value(t, hi);
        if (p.Distance(q) > DEFAULT_TOLERANCE)
            return 0;
    }
    return hi - lo;
}

}  // namespace

// The period over which a surface closes in u (or v), 0 where it does not:
// its period where periodic, else the span of its parameters where the
// lines at both ends of it coincide (a profile circle trimmed to a whole
// turn and swung, a closed B-spline), so that a loop going round it comes
// back one span on and an edge it uses both ways gets a curve at each end.
// A surface object never changes, so the span's answer is kept with its
// searches (a B-spline's end lines are compared at 18 points, each evaluated
// from its poles).
double closing_period(const Handle(Geom_Surface) & s, bool in_u)
{
    if (in_u ? s->IsUPeriodic() : s->IsVPeriodic())
        return in_u ? s->UPeriod() : s->VPeriod();
    double kept = 0;
    if (kept_closing_period(s, in_u, &kept))
        return kept;
    const double period = measured_closing_period(s, in_u);
    keep_closing_period(s, in_u, period);
    return period;
}

namespace {

// Whole periods nearest to a difference (0 in a direction that is not periodic).
double periods(double difference, bool periodic, double period)
{
    return periodic ? std::round(difference / period) * period : 0;
}

// Joins two loops that wrap once round a closed surface in opposite ways
// (a band: the rings at the two ends of a cylinder's side) into one loop
// of the library, through a seam along the surface's closure from the
// first loop's start vertex to the second's. The vertices must line up
// along the closure.
int Builder::seam(const Face &f, const Handle(Geom_Surface) & s, std::vector<Use> &a, std::vector<Use> &c, bool in_u,
                  double tu, double tv, std::vector<Use> *joined, TopoDS_Edge *seam_edge)
{
    double period = in_u ? tu : tv, across = in_u ? tv : tu;
    const Use &a0 = a.front();
    const Use &c0 = c.front();
    gp_Pnt2d pa = use_start(a0);
    gp_Pnt2d pc = use_start(c0);
    // Move the second loop so that it starts one period on from the first.
    double along_a = in_u ? pa.X() : pa.Y();
    double along_c = in_u ? pc.X() : pc.Y();
    double shift = std::round((along_a + period - along_c) / period) * period;
    // The face lies on the left of the first loop. Where the surface closes
    // across the loops too (a torus between two profile circles), the second
    // loop goes within one period on that side, else the face would take
    // the other part of the surface, turned inside out.
    double beside = 0;
    if (across > 0) {
        double side_a = in_u ? pa.Y() : pa.X();
        double side_c = in_u ? pc.Y() : pc.X();
        double low = in_u ? side_a : side_a - across;
        beside = -std::floor((side_c - low) / across) * across;
    }
    for (Use &u : c)
        u.pcurve = moved(u.pcurve, in_u ? shift : beside, in_u ? beside : shift);
    pc = use_start(c.front());
    int va = start_vertex(a0);
    int vc = start_vertex(c0);
    // The closure through the first vertex, and where the second lies on it.
    Handle(Geom_Curve) closure = in_u ? s->UIso(along_a) : s->VIso(along_a);
    double ta = in_u ? pa.Y() : pa.X();
    double tc = in_u ? pc.Y() : pc.X();
    gp_Pnt on_closure = closure->Value(tc);
    gp_Pnt vertex_c = BRep_Tool::Pnt(out.vertices[vc]);
    double reach = std::max(tolerance_of(b.vertices[vc].tol), tolerance_of(b.vertices[va].tol));
    if (on_closure.Distance(vertex_c) > reach || std::fabs(tc - ta) < Precision::PConfusion())
        return not_served(f.tag, "its two ring loops do not line up along the surface's closure");
    // The seam edge runs the way its curve does, from the lower parameter.
    bool a_first = ta < tc;
    int lo = a_first ? va : vc, hi = a_first ? vc : va;
    make.MakeEdge(*seam_edge, closure, DEFAULT_TOLERANCE);
    make.Add(*seam_edge, out.vertices[lo].Oriented(TopAbs_FORWARD));
    make.Add(*seam_edge, out.vertices[hi].Oriented(TopAbs_REVERSED));
    make.Range(*seam_edge, std::min(ta, tc), std::max(ta, tc));
    // Along the closure at the first loop's end (a to c), and at its start (c to a).
    double at_end = along_a + period, at_start = along_a;
    auto iso_line = [&](double at) -> Handle(Geom2d_Curve) {
        if (in_u)
            return new Geom2d_Line(gp_Pnt2d(at, 0), gp_Dir2d(0, 1));
        return new Geom2d_Line(gp_Pnt2d(0, at), gp_Dir2d(1, 0));
    };
    Use up, down;
    up.edge = down.edge = -1;
    up.sense = a_first ? 1 : -1;
    up.pcurve = iso_line(at_end);
    down.sense = -up.sense;
    down.pcurve = iso_line(at_start);
    up.t0 = down.t0 = std::min(ta, tc);
    up.t1 = down.t1 = std::max(ta, tc);
    joined->clear();
    joined->insert(joined->end(), a.begin(), a.end());
    joined->push_back(up);
    joined->insert(joined->end(), c.begin(), c.end());
    joined->push_back(down);
    return 0;
}

// Whether the line of constant v collapses to a point (a sphere's pole, a
// cone's apex).
bool collapses(const Handle(Geom_Surface) & s, double v)
{
    if (!s->IsUPeriodic())
        return false;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    gp_Pnt p = s->Value(u0, v);
    for (int k = 1; k < 8; k++)
        if (s->Value(u0 + k * s->UPeriod() / 8, v).Distance(p) > DEFAULT_TOLERANCE)
            return false;
    return true;
}

// A vertex loop as a use of a collapsed edge along the side of the
// parameter box where the surface collapses at the vertex: along u at the
// low v side, against it at the high side, so that the face lies on its
// left.
int Builder::collapsed_use(const Face &f, const Handle(Geom_Surface) & s, int vertex, Use *use)
{
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    gp_Pnt at = BRep_Tool::Pnt(out.vertices[vertex]);
    double reach = tolerance_of(b.vertices[vertex].tol);
    int side = 0;
    if (!Precision::IsInfinite(v0) && collapses(s, v0) && s->Value(u0, v0).Distance(at) <= reach)
        side = 1;
    else if (!Precision::IsInfinite(v1) && collapses(s, v1) && s->Value(u0, v1).Distance(at) <= reach)
        side = -1;
    if (side == 0) {
        // The cone's apex lies outside its bounds as the library keeps them.
        if (Handle(Geom_ConicalSurface) c = Handle(Geom_ConicalSurface)::DownCast(s)) {
            double apex = -c->RefRadius() / std::sin(c->SemiAngle());
            if (c->Apex().Distance(at) <= reach) {
                v0 = v1 = apex;
                // The face lies on the side of the apex where the cone opens.
                side = c->SemiAngle() > 0 ? 1 : -1;
            }
        }
    }
    if (side == 0)
        return not_served(f.tag, "its vertex loop does not lie where its surface collapses");
    double v = side > 0 ? v0 : v1;
    *use = collapsed_edge(f, vertex, new Geom2d_Line(gp_Pnt2d(0, v), gp_Dir2d(1, 0)), u0, u0 + s->UPeriod());
    use->sense = side;
    return 0;
}

Use Builder::collapsed_edge(const Face &f, int vertex, const Handle(Geom2d_Curve) & on_surface, double t0, double t1)
{
    Collapsed c;
    c.vertex = vertex;
    make.MakeEdge(c.edge);
    make.Add(c.edge, out.vertices[vertex].Oriented(TopAbs_FORWARD));
    make.Add(c.edge, out.vertices[vertex].Oriented(TopAbs_REVERSED));
    make.Degenerated(c.edge, Standard_True);
    c.t0 = t0;
    c.t1 = t1;
    collapsed.push_back(c);
    out.tags[c.edge.TShape().get()] = f.tag;
    Use use;
    use.edge = -1 - static_cast<int>(collapsed.size());
    use.vertex = vertex;
    use.pcurve = on_surface;
    use.t0 = t0;
    use.t1 = t1;
    return use;
}

// Where two uses of a loop meet at a vertex on a collapsed side of the
// surface (a fan's apex) but at different parameters, the library needs the
// collapsed side between them as an edge of its own: a degenerated edge on
// that vertex, its curve on the surface the straight line between the two.
// On a surface closed in u or v (a cone's apex, a sphere's pole between two
// meridians of a quarter face) the same holds for a gap of less than half a
// turn.
void Builder::close_collapsed_gaps(const Face &f, const Handle(Geom_Surface) & s, double tu, double tv,
                                   std::vector<Use> *uses)
{
    Handle(ShapeAnalysis_Surface) on;
    std::vector<Use> closed;
    for (size_t i = 0; i < uses->size(); i++) {
        const Use &prev = (*uses)[i], &next = (*uses)[(i + 1) % uses->size()];
        closed.push_back(prev);
        if (prev.edge < 0 || next.edge < 0)
            continue;
        gp_Pnt2d a = use_end(prev), z = use_start(next);
        if (a.Distance(z) <= Precision::PConfusion())
            continue;
        // Round a closed direction the side is taken the short way; half a
        // turn or more (a lune between two meridians, a loop going round) has
        // no side of its own here and is left to the loop's wrap.
        auto short_way = [](double d, double period) { return period <= 0 || std::fabs(d) < (0.5 - 1e-6) * period; };
        if (!short_way(z.X() - a.X(), tu) || !short_way(z.Y() - a.Y(), tv))
            continue;
        int vertex = start_vertex(next);
        gp_Pnt at = BRep_Tool::Pnt(out.vertices[vertex]);
        if (on.IsNull())
            on = surface_analysis(s);
        if (!on->IsDegenerated(at, tolerance_of(b.vertices[vertex].tol)))
            continue;
        closed.push_back(collapsed_edge(f, vertex, new Geom2d_Line(a, gp_Dir2d(gp_Vec2d(a, z))), 0, a.Distance(z)));
    }
    // The closing gap's side goes last, so the loop still starts where it did.
    *uses = closed;
}

int Builder::face(int index, TopoDS_Face *result)
{
    const Face &f = b.faces[index];
    if (f.surface == 0)
        return missing(f.tag, "surface");
    Handle(Geom_Surface) s = surface_of(f.surface);
    // The face's curves are found on the object whose searches serve its
    // surface (the same geometry); the face itself lies on its own.
    Handle(Geom_Surface) on = searched_surface(s);
    if (f.sense == 0) {
        s = kept_u_reversed(s);
        on = kept_u_reversed(on);
    }
    if (f.loops.empty()) {
        // Bounded by its surface alone: only a surface closed both ways has no edge.
        double u0, u1, v0, v1;
        s->Bounds(u0, u1, v0, v1);
        bool closed_v = s->IsVPeriodic() || (!Precision::IsInfinite(v0) && !Precision::IsInfinite(v1) &&
                                             collapses(s, v0) && collapses(s, v1));
        if (!(s->IsUPeriodic() && closed_v))
            return not_served(f.tag,
                              "a face without loops is built only on a surface closed both "
                              "ways or closed one way and collapsing at both ends the other");
        *result = BRepBuilderAPI_MakeFace(s, u0, u1, v0, v1, DEFAULT_TOLERANCE).Face();
        for (TopExp_Explorer x(*result, TopAbs_EDGE); x.More(); x.Next())
            out.tags[x.Current().TShape().get()] = f.tag;
        for (TopExp_Explorer x(*result, TopAbs_VERTEX); x.More(); x.Next())
            out.tags[x.Current().TShape().get()] = f.tag;
        out.tags[result->TShape().get()] = f.tag;
        return 0;
    }
    make.MakeFace(*result, s, DEFAULT_TOLERANCE);
    double tu = closing_period(on, true), tv = closing_period(on, false);
    bool up = tu > 0, vp = tv > 0;
    std::vector<std::vector<Use>> loops;
    std::vector<int> wraps;                          // per loop: 0 closed, +-1 wraps in u, +-2 in v
    std::map<int, Handle(Geom2d_Curve)> on_surface;  // per edge, its curve on this surface
    for (int l : f.loops) {
        const Loop &loop = b.loops[l];
        std::vector<Use> uses;
        if (loop.vertex >= 0) {
            Use u;
            int code = collapsed_use(f, on, loop.vertex, &u);
            if (code != 0)
                return code;
            uses.push_back(u);
        }
        for (int i : loop.fins) {
            Use u;
            u.edge = b.fins[i].edge;
            u.sense = b.fins[i].sense;
            u.t0 = first[u.edge];
            u.t1 = last[u.edge];
            auto known = on_surface.find(u.edge);
            if (known == on_surface.end()) {
                const double tol = tolerance_of(b.edges[u.edge].tol);
                double reached = tol;
                // Straight in the surface's parameters needs no projection.
                Handle(Geom2d_Curve) c = straight_on_surface(curves[u.edge], first[u.edge], last[u.edge], on, tol);
                // A straight curve has been measured at four times the points the
                // check below takes, against the same or a smaller tolerance.
                const bool straight = !c.IsNull();
                if (c.IsNull())
                    c = kept_curve_on_surface(curves[u.edge], first[u.edge], last[u.edge], on, &reached);
                // An edge leaving a corner where the surface collapses: the projection
                // gives up, points along the edge place it.
                if (c.IsNull())
                    c = pcurve_by_points(curves[u.edge], first[u.edge], last[u.edge], on, reached);
                // One the projection stops short on or strays from (a line half a
                // turn from the seam of a swung surface): the fit through feet.
                if (!straight &&
                    !follows_on_surface(curves[u.edge], c, on, first[u.edge], last[u.edge], std::max(tol, reached))) {
                    Handle(Geom2d_Curve) fitted =
                        spline_through_feet(curves[u.edge], on, first[u.edge], last[u.edge], tol);
                    if (!fitted.IsNull())
                        c = fitted;
                }
                if (c.IsNull()) {
                    char text[120];
                    std::snprintf(text, sizeof text, "edge %d does not lie on the surface of face %d",
                                  b.edges[u.edge].tag, f.tag);
                    return wrong(KI_fault_edge_not_on_surface, f.tag, text);
                }
                known = on_surface.emplace(u.edge, c).first;
            }
            u.pcurve = known->second;
            if (!uses.empty()) {
                const Use &prev = uses.back();
                gp_Pnt2d end = use_end(prev);
                gp_Pnt2d start = use_start(u);
                u.pcurve = moved(u.pcurve, periods(end.X() - start.X(), up, tu), periods(end.Y() - start.Y(), vp, tv));
            }
            uses.push_back(u);
        }
        close_collapsed_gaps(f, on, tu, tv, &uses);
        gp_Pnt2d start = use_start(uses.front());
        gp_Pnt2d end = use_end(uses.back());
        double ku = up ? std::round((end.X() - start.X()) / tu) : 0;
        double kv = vp ? std::round((end.Y() - start.Y()) / tv) : 0;
        int wrap = 0;
        if (ku != 0 || kv != 0) {
            if ((ku != 0 && kv != 0) || std::fabs(ku + kv) != 1)
                return not_served(f.tag, "a loop that winds round its surface more than once");
            wrap = ku != 0 ? static_cast<int>(ku) : 2 * static_cast<int>(kv);
        }
        loops.push_back(uses);
        wraps.push_back(wrap);
    }
    // A vertex loop starts where a loop wrapping the other way does, so that
    // the seam between them runs along one line of the surface.
    for (size_t l = 0; l < loops.size(); l++) {
        if (loops[l].size() != 1 || loops[l][0].edge >= -1)
            continue;
        for (size_t m = 0; m < loops.size(); m++) {
            if (m == l || wraps[m] == 0 || (loops[m].size() == 1 && loops[m][0].edge < -1))
                continue;
            Use &u = loops[l][0];
            Collapsed &c = collapsed[static_cast<size_t>(-2 - u.edge)];
            double at = use_start(loops[m].front()).X();
            double v = u.pcurve->Value(u.t0).Y();
            u.pcurve = new Geom2d_Line(gp_Pnt2d(0, v), gp_Dir2d(1, 0));
            u.t0 = c.t0 = at;
            u.t1 = c.t1 = at + tu;
            break;
        }
    }
    // Loops that wrap round the surface come in opposite pairs; one pair is
    // joined by a seam.
    std::vector<int> wrapping;
    for (size_t i = 0; i < wraps.size(); i++)
        if (wraps[i] != 0)
            wrapping.push_back(static_cast<int>(i));
    TopoDS_Edge seam_edge;
    std::vector<int> loop_tags(f.loops.begin(), f.loops.end());
    if (!wrapping.empty()) {
        if (wrapping.size() != 2 || wraps[wrapping[0]] != -wraps[wrapping[1]])
            return not_served(f.tag, "its loops wrap round its surface other than as one band");
        int ia = wraps[wrapping[0]] > 0 ? wrapping[0] : wrapping[1];
        int ic = ia == wrapping[0] ? wrapping[1] : wrapping[0];
        std::vector<Use> joined;
        int code = seam(f, on, loops[ia], loops[ic], std::abs(wraps[ia]) == 1, tu, tv, &joined, &seam_edge);
        if (code != 0)
            return code;
        loops[ia] = joined;
        loops.erase(loops.begin() + ic);
        loop_tags.erase(loop_tags.begin() + ic);
        out.tags[seam_edge.TShape().get()] = f.tag;
        // The other loops (holes in the band) lie within the band's span
        // along the closure, where the face is: a hole found a period off
        // it lies outside the face's parameters.
        const bool in_u = std::abs(wraps[ia]) == 1;
        const double period = in_u ? tu : tv;
        const size_t band = static_cast<size_t>(ia > ic ? ia - 1 : ia);
        const gp_Pnt2d band_start = use_start(loops[band].front());
        for (size_t m = 0; m < loops.size(); m++) {
            if (m == band || (loops[m].size() == 1 && loops[m][0].edge < -1))
                continue;
            const gp_Pnt2d at = use_start(loops[m].front());
            const double k = std::floor(((in_u ? at.X() - band_start.X() : at.Y() - band_start.Y())) / period);
            if (k != 0)
                for (Use &u : loops[m])
                    u.pcurve = moved(u.pcurve, in_u ? -k * period : 0, in_u ? 0 : -k * period);
        }
    }
    // Each edge's curves on this surface: one, or two for an edge used both
    // ways (a seam).
    std::map<int, std::pair<Handle(Geom2d_Curve), Handle(Geom2d_Curve)>> per_edge;
    for (const std::vector<Use> &uses : loops)
        for (const Use &u : uses) {
            auto &slot = per_edge[u.edge];
            Handle(Geom2d_Curve) &place = u.sense > 0 ? slot.first : slot.second;
            if (!place.IsNull()) {
                char text[120];
                std::snprintf(text, sizeof text, "face %d uses an edge twice the same way", f.tag);
                return wrong(KI_fault_loops_inconsistent, f.tag, text);
            }
            place = u.pcurve;
        }
    for (const auto &p : per_edge) {
        TopoDS_Edge edge = edge_of(p.first, seam_edge);
        double tol = p.first < 0 ? DEFAULT_TOLERANCE : tolerance_of(b.edges[p.first].tol);
        const Handle(Geom2d_Curve) &along = p.second.first, &against = p.second.second;
        if (!along.IsNull() && !against.IsNull())
            make.UpdateEdge(edge, along, against, *result, tol);
        else
            make.UpdateEdge(edge, along.IsNull() ? against : along, *result, tol);
        if (p.first < -1) {
            const Collapsed &c = collapsed[static_cast<size_t>(-2 - p.first)];
            make.Range(edge, c.t0, c.t1);
        }
    }
    for (size_t l = 0; l < loops.size(); l++) {
        TopoDS_Wire wire;
        make.MakeWire(wire);
        for (const Use &u : loops[l]) {
            TopoDS_Edge edge = edge_of(u.edge, seam_edge);
            make.Add(wire, edge.Oriented(u.sense > 0 ? TopAbs_FORWARD : TopAbs_REVERSED));
        }
        wire.Closed(BRep_Tool::IsClosed(wire));
        make.Add(*result, wire);
        out.tags[wire.TShape().get()] = b.loops[loop_tags[l]].tag;
    }
    out.tags[result->TShape().get()] = f.tag;
    return 0;
}

int Builder::faces()
{
    out.faces.resize(b.faces.size());
    // A wire body's face and a minimum body's face have no surface.
    if (b.type == KI_body_wire || b.type == KI_body_minimum)
        return 0;
    for (size_t i = 0; i < b.faces.size(); i++) {
        int code = face(static_cast<int>(i), &out.faces[i]);
        if (code != 0)
            return code;
    }
    // Every representation of each edge on the same range.
    for (size_t i = 0; i < out.edges.size(); i++)
        make.Range(out.edges[i], first[i], last[i], Standard_False);
    return 0;
}

TopoDS_Shape Builder::assemble()
{
    if (b.type == KI_body_minimum)
        return out.vertices.at(0);
    if (b.type == KI_body_wire) {
        // One wire per loop: its edges as they first appear, the way they run.
        TopoDS_Compound all;
        make.MakeCompound(all);
        std::vector<TopoDS_Wire> wires;
        for (const Loop &loop : b.loops) {
            TopoDS_Wire wire;
            make.MakeWire(wire);
            std::vector<char> seen(b.edges.size(), 0);
            for (int i : loop.fins) {
                const Fin &fin = b.fins[i];
                if (seen[fin.edge])
                    continue;
                seen[fin.edge] = 1;
                make.Add(wire, out.edges[fin.edge].Oriented(fin.sense > 0 ? TopAbs_FORWARD : TopAbs_REVERSED));
            }
            out.tags[wire.TShape().get()] = loop.tag;
            wires.push_back(wire);
        }
        if (wires.size() == 1)
            return wires[0];
        for (const TopoDS_Wire &w : wires)
            make.Add(all, w);
        return all;
    }
    out.shells.resize(b.shells.size());
    for (size_t i = 0; i < b.shells.size(); i++) {
        TopoDS_Shell &shell = out.shells[i];
        make.MakeShell(shell);
        for (int f : b.shells[i].faces)
            make.Add(shell, out.faces[f]);
        shell.Closed(BRep_Tool::IsClosed(shell));
        out.tags[shell.TShape().get()] = b.shells[i].tag;
    }
    if (b.type == KI_body_solid) {
        TopoDS_Solid solid;
        make.MakeSolid(solid);
        for (const TopoDS_Shell &s : out.shells)
            make.Add(solid, s);
        out.tags[solid.TShape().get()] = b.tag;
        return solid;
    }
    if (out.shells.size() == 1)
        return out.shells[0];
    TopoDS_Compound all;
    make.MakeCompound(all);
    for (const TopoDS_Shell &s : out.shells)
        make.Add(all, s);
    return all;
}

}  // namespace

int BodyShape::tag_of(const TopoDS_Shape &s) const
{
    auto it = tags.find(s.TShape().get());
    return it == tags.end() ? 0 : it->second;
}

BodyShape *stored_shape(int body)
{
    // The record is never changed in place (store_shape puts a new one in),
    // so the lookup writes nothing down for roll-back marks.
    const auto &kept = shapes();
    auto it = kept.find(body);
    if (it != kept.end())
        return it->second.get();
    // A received body's shape let go is read back when asked for.
    if (!shape_back_from_shelf(body))
        return nullptr;
    it = kept.find(body);
    return it == kept.end() ? nullptr : it->second.get();
}

BodyShape &store_shape(int body)
{
    // A new record: one a roll-back mark shares stays as it was.
    forget_shape_let_go(body);
    std::shared_ptr<BodyShape> &s = shapes()[body];
    s = std::make_shared<BodyShape>();
    return *s;
}

int body_shape(const char *routine, Body &body, const BodyShape **shape, BuildFault *fault)
{
    *fault = BuildFault();
    BodyShape *kept = stored_shape(body.tag);
    if (body.shape_current && kept != nullptr) {
        *shape = kept;
        return 0;
    }
    BodyShape fresh;
    Builder builder{routine, body, fresh, fault, BRep_Builder(), {}, {}, {}, {}};
    int code = builder.vertices();
    if (code == 0)
        code = builder.edges();
    if (code == 0)
        code = builder.faces();
    if (code != 0)
        return code;
    fresh.shape = builder.assemble();
    fresh.tags[fresh.shape.TShape().get()] = body.tag;
    BodyShape &stored = store_shape(body.tag);
    stored = std::move(fresh);
    body.shape_current = true;
    *shape = &stored;
    return 0;
}

void shape_forget_body(int body)
{
    auto kept = shapes().find(body);
    if (kept != shapes().end() && kept->second)
        forget_searches_of(kept->second->shape);
    shapes().erase(body);
    forget_shape_let_go(body);
}

void shape_forget_all()
{
    shapes().clear();
    forget_shapes_let_go();
    searched_as().clear();
    forget_geometry_objects();
    forget_kept_measures();
}

}  // namespace kernel
