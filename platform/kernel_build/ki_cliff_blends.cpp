// Blends that rest on a cliff edge: the round of a convex edge tangent to
// one face at it (the floor) that meets the other face's far edge (the
// cliff edge) instead of running on tangent to that face (the cliff). The
// cliff face goes; the blend meets the face beyond the cliff edge there.
// Made exactly where the section is one circle along a straight edge: the
// region between the edge, the floor and the arc is cut away as a prism.
#include "platform/kernel_build/kernel_local_ops.h"
#include "platform/kernel_ki/ki_features.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

using namespace kernel;

namespace {

const char ROUTINE[] = "KF_blend_edge_to_cliff";

int not_served(const char *what)
{
    return fail(KI_not_implemented_in_standin, "%s: %s", ROUTINE, what);
}

bool has_edge(const TopoDS_Shape &face, const TopoDS_Shape &edge)
{
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next())
        if (x.Current().IsSame(edge))
            return true;
    return false;
}

// Whether a point lies on a face (inside or on its boundary).
bool on_face(const TopoDS_Face &face, const gp_Pnt &p, double tol)
{
    BRepClass_FaceClassifier c(face, p, tol);
    return c.State() == TopAbs_IN || c.State() == TopAbs_ON;
}

// Every other face at the edge's two vertices is a plane square to the
// edge: the prism's ends then lie in those faces.
bool square_ends(const LocalInput &in, const TopoDS_Edge &e, const TopoDS_Shape &floor, const TopoDS_Shape &cliff,
                 const gp_Dir &d)
{
    TopTools_IndexedDataMapOfShapeListOfShape faces_of;
    TopExp::MapShapesAndUniqueAncestors(in.copy.shape, TopAbs_VERTEX, TopAbs_FACE, faces_of);
    TopoDS_Vertex ends[2];
    TopExp::Vertices(e, ends[0], ends[1]);
    for (const TopoDS_Vertex &v : ends) {
        if (v.IsNull() || !faces_of.Contains(v))
            return false;
        for (const TopoDS_Shape &f : faces_of.FindFromKey(v)) {
            if (f.IsSame(floor) || f.IsSame(cliff))
                continue;
            BRepAdaptor_Surface s(TopoDS::Face(f));
            if (s.GetType() != GeomAbs_Plane || !s.Plane().Axis().Direction().IsParallel(d, 1e-9))
                return false;
        }
    }
    return true;
}

int cliff_blend(int body, int edge, int cliff_edge, double radius)
{
    LocalInput in;
    std::vector<TopoDS_Shape> shapes;
    const int tags[2] = {edge, cliff_edge};
    int code = local_open(ROUTINE, body, 2, tags, KI_class_edge, &in, &shapes);
    if (code != 0)
        return code;
    if (!std::isfinite(radius) || radius < 10 * DEFAULT_TOLERANCE || radius > 2 * SIZE_BOX)
        return fail(KI_bad_parameter, "%s: radius %g m", ROUTINE, radius);
    const TopoDS_Edge &e = TopoDS::Edge(shapes[0]), &c = TopoDS::Edge(shapes[1]);
    std::vector<TopoDS_Shape> at = faces_at(in, e);
    if (at.size() != 2)
        return fail(KI_bad_parameter, "%s: edge %d does not lie between two faces", ROUTINE, edge);
    const int k = has_edge(at[0], c) ? 0 : has_edge(at[1], c) ? 1 : -1;
    if (k < 0)
        return fail(KI_bad_parameter, "%s: edge %d bounds neither face at edge %d", ROUTINE, cliff_edge, edge);
    const TopoDS_Face &cliff = TopoDS::Face(at[k]), &floor = TopoDS::Face(at[1 - k]);
    BRepAdaptor_Curve ce(e), cc(c);
    BRepAdaptor_Surface sc(cliff), sf(floor);
    if (ce.GetType() != GeomAbs_Line || cc.GetType() != GeomAbs_Line || sc.GetType() != GeomAbs_Plane ||
        sf.GetType() != GeomAbs_Plane)
        return not_served("a cliff blend is made for straight edges between planes only");
    const double tol = 10 * DEFAULT_TOLERANCE;  // metres
    const gp_Pnt e0 = ce.Value(ce.FirstParameter()), e1 = ce.Value(ce.LastParameter());
    const gp_Pnt c0 = cc.Value(cc.FirstParameter()), c1 = cc.Value(cc.LastParameter());
    const double length = e0.Distance(e1);
    if (length < tol)
        return fail(KI_bad_parameter, "%s: edge %d has no length", ROUTINE, edge);
    const gp_Dir d(gp_Vec(e0, e1));
    // The cliff face is the strip between the two edges: four sides, the
    // cliff edge along the whole edge.
    TopTools_IndexedMapOfShape sides;
    TopExp::MapShapes(cliff, TopAbs_EDGE, sides);
    const double a0 = gp_Vec(e0, c0).Dot(gp_Vec(d)), a1 = gp_Vec(e0, c1).Dot(gp_Vec(d));
    if (sides.Extent() != 4 || !gp_Vec(c0, c1).IsParallel(gp_Vec(d), 1e-9) || std::fabs(std::min(a0, a1)) > tol ||
        std::fabs(std::max(a0, a1) - length) > tol)
        return not_served("the cliff face must be the strip between the edge and the cliff edge");
    if (!square_ends(in, e, floor, cliff, d))
        return not_served("the faces at the edge's ends must be planes square to it");
    // The section square to the edge at its start: u along the floor away
    // from the edge, n the floor's outward normal, w from the edge up or
    // down the cliff to the cliff edge at height h.
    const gp_Vec v = gp_Vec(e0, c0) - gp_Vec(d) * a0;
    const double h = v.Magnitude();
    if (h < tol)
        return fail(KI_bad_parameter, "%s: edges %d and %d meet", ROUTINE, edge, cliff_edge);
    const gp_Dir w(v);
    gp_Dir n = sf.Plane().Axis().Direction();
    if (floor.Orientation() == TopAbs_REVERSED)
        n.Reverse();
    gp_Dir u = n.Crossed(d);
    const gp_Pnt mid = e0.Translated(gp_Vec(d) * (length / 2));
    const double probe = std::min(h, length) * 1e-3;
    if (!on_face(floor, mid.Translated(gp_Vec(u) * probe), tol))
        u.Reverse();
    if (!on_face(floor, mid.Translated(gp_Vec(u) * probe), tol))
        return fail(KI_bad_geom_topol, "%s: the floor of edge %d is not found beside it", ROUTINE, edge);
    const double wx = w.Dot(u), wy = w.Dot(n);
    if (wy > -1e-9)
        return not_served("a cliff blend is made on a convex edge only");
    // The ball inside the body tangent to the floor at T = t u and through
    // the cliff edge at C = h w: its centre Q = t u - r n.
    const double r = radius;
    const double reach = r * r - (r + h * wy) * (r + h * wy);
    if (reach <= 0)
        return fail(KI_radius_too_large, "%s: a radius of %g m does not reach a cliff %g m high", ROUTINE, r, h);
    const double t = h * wx + std::sqrt(reach);
    if (t < tol)
        return fail(KI_bad_parameter, "%s: a radius of %g m meets the floor behind edge %d", ROUTINE, r, edge);
    // The ball's second crossing of the cliff's line lies beyond the cliff
    // edge: otherwise the round would come out through the cliff face.
    if (t * wx - r * wy < h - tol)
        return fail(KI_radius_too_large, "%s: a radius of %g m comes out through the cliff %g m high", ROUTINE, r, h);
    const gp_Pnt T = e0.Translated(gp_Vec(u) * t), C = e0.Translated(gp_Vec(w) * h);
    const gp_Pnt Q = T.Translated(gp_Vec(n) * -r);
    if (!on_face(floor, T.Translated(gp_Vec(d) * (length / 2)), tol))
        return fail(KI_radius_too_large, "%s: a radius of %g m runs off the floor of edge %d", ROUTINE, r, edge);
    try {
        // The arc facing the edge, through the point of the circle nearest
        // the chord's middle.
        const gp_Vec to_mid(Q, gp_Pnt((T.XYZ() + C.XYZ()) / 2));
        if (to_mid.Magnitude() < tol)
            return not_served("the blend would be a half circle");
        const gp_Pnt M = Q.Translated(to_mid.Normalized() * r);
        Handle(Geom_TrimmedCurve) arc = GC_MakeArcOfCircle(T, M, C);
        BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(e0, T), BRepBuilderAPI_MakeEdge(arc),
                                     BRepBuilderAPI_MakeEdge(C, e0));
        BRepBuilderAPI_MakeFace section(wire.Wire(), Standard_True);
        BRepPrimAPI_MakePrism tool(section.Face(), gp_Vec(d) * length);
        BRepAlgoAPI_Cut cut(in.copy.shape, tool.Shape());
        if (!cut.IsDone() || cut.Shape().IsNull())
            return fail(KI_blend_failed, "%s: edge %d of body %d could not be rounded to its cliff", ROUTINE, edge,
                        body);
        return commit_local(ROUTINE, in, cut.Shape(), &cut, KI_blend_failed);
    } catch (const Standard_Failure &) {
        return fail(KI_blend_failed, "%s: edge %d of body %d could not be rounded to its cliff", ROUTINE, edge, body);
    }
}

}  // namespace

extern "C" int KF_blend_edge_to_cliff(int body, int edge, int cliff_edge, double radius)
{
    const int tags[2] = {edge, cliff_edge};
    return run_call(ROUTINE, tags_text(body, 2, tags) + " " + real_text(&radius),
                    [&](const KernelTestAnswer *) { return cliff_blend(body, edge, cliff_edge, radius); });
}
