// Evaluation of the edges and faces of kernel bodies for the NX
// evaluators: an edge's parameter range and points are those of its curve
// in the modelling library's shape of the body, the parameters the kernel's
// closest point answers in; a face answers its nearest point within its
// boundary.
#include "platform/nx_bodies/nx_body.h"

#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mend.h"
#include "platform/kernel_ki/ki_session.h"

#include <algorithm>
#include <vector>

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_IntCS.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>

namespace {

// The shape of a kernel edge or face (cls KI_class_edge or KI_class_face);
// a null shape when it has none.
TopoDS_Shape entity_shape(int ps, int cls)
{
    const kernel::TagEntry *e = kernel::live(ps);
    if (e == nullptr || e->cls != cls)
        return TopoDS_Shape();
    kernel::Body *body = nullptr;
    if (kernel::find_body("UF_EVAL_initialize", e->body, &body) != 0)
        return TopoDS_Shape();
    const kernel::BodyShape *shape = nullptr;
    kernel::BuildFault fault;
    if (kernel::body_shape("UF_EVAL_initialize", *body, &shape, &fault) != 0)
        return TopoDS_Shape();
    size_t n = cls == KI_class_edge ? shape->edges.size() : shape->faces.size();
    if (e->index < 0 || (size_t)e->index >= n)
        return TopoDS_Shape();
    if (cls == KI_class_edge)
        return shape->edges[(size_t)e->index];
    return shape->faces[(size_t)e->index];
}

// The shape of a kernel edge; false when it has none.
bool edge_shape(int ps_edge, TopoDS_Edge *out)
{
    TopoDS_Shape s = entity_shape(ps_edge, KI_class_edge);
    if (s.IsNull())
        return false;
    *out = TopoDS::Edge(s);
    return true;
}

// The shape of a kernel face; false when it has none.
bool face_shape(int ps_face, TopoDS_Face *out)
{
    TopoDS_Shape s = entity_shape(ps_face, KI_class_face);
    if (s.IsNull())
        return false;
    *out = TopoDS::Face(s);
    return true;
}

}  // namespace

namespace nx {

int face_closest_point(int ps_face, const double point[3], double uv[2], double closest[3])
{
    TopoDS_Face face;
    if (!face_shape(ps_face, &face))
        return NX_ERR_BAD_TAG;
    TopoDS_Vertex from = BRepBuilderAPI_MakeVertex(gp_Pnt(point[0], point[1], point[2]));
    BRepExtrema_DistShapeShape dist(from, face);
    if (!dist.IsDone() || dist.NbSolution() < 1)
        return NX_ERR_BAD_GEOMETRY;
    gp_Pnt p = dist.PointOnShape2(1);
    closest[0] = p.X();
    closest[1] = p.Y();
    closest[2] = p.Z();
    uv[0] = uv[1] = 0.0;
    if (dist.SupportTypeShape2(1) == BRepExtrema_IsInFace) {
        dist.ParOnFaceS2(1, uv[0], uv[1]);
        return 0;
    }
    // Nearest on an edge or vertex: the parameters of that point on the
    // face's surface.
    TopLoc_Location where;
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face, where);
    if (surface.IsNull())
        return NX_ERR_BAD_GEOMETRY;
    GeomAPI_ProjectPointOnSurf foot(p.Transformed(where.Transformation().Inverted()), surface);
    if (!foot.IsDone() || foot.NbPoints() < 1)
        return NX_ERR_BAD_GEOMETRY;
    foot.LowerDistanceParameters(uv[0], uv[1]);
    return 0;
}

int edge_limits(int ps_edge, double limits[2])
{
    TopoDS_Edge edge;
    if (!edge_shape(ps_edge, &edge))
        return NX_ERR_BAD_TAG;
    double first = 0, last = 0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull())
        return NX_ERR_BAD_GEOMETRY;
    limits[0] = first;
    limits[1] = last;
    return 0;
}

int edge_point(int ps_edge, double parm, double point[3])
{
    TopoDS_Edge edge;
    if (!edge_shape(ps_edge, &edge))
        return NX_ERR_BAD_TAG;
    TopLoc_Location where;
    double first = 0, last = 0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, where, first, last);
    if (curve.IsNull())
        return NX_ERR_BAD_GEOMETRY;
    gp_Pnt p = curve->Value(parm).Transformed(where.Transformation());
    point[0] = p.X();
    point[1] = p.Y();
    point[2] = p.Z();
    return 0;
}

int edge_closest_point(int ps_edge, const double point[3], double *parm, double closest[3])
{
    int list = 0, type = KI_list_tag, ifail = 0, start = 1, one = 1;
    CRLIST(&type, &list, &ifail);
    if (ifail != 0)
        return NX_ERR_KERNEL_FAILED;
    PTTGLI(&list, &start, &one, &ps_edge, &ifail);
    double parameters[2] = {0, 0}, distance = 0;
    int nearest = 0;
    if (ifail == 0)
        CLPTEN(&list, point, closest, parameters, &distance, &nearest, &ifail);
    int status = ifail == 0 ? 0 : ifail == KI_dead_tag ? NX_ERR_BAD_TAG : NX_ERR_KERNEL_FAILED;
    int on = 0;
    if (status == 0 && nearest != 0)
        GTTGLI(&nearest, &start, &one, &on, &ifail);
    if (status == 0)
        *parm = parameters[0];
    // Nearest at a vertex: the parameter is that of the edge's end there.
    double limits[2], a[3], b[3];
    if (status == 0 && on != ps_edge && edge_limits(ps_edge, limits) == 0 && edge_point(ps_edge, limits[0], a) == 0 &&
        edge_point(ps_edge, limits[1], b) == 0) {
        double da = 0, db = 0;
        for (int c = 0; c < 3; c++) {
            da += (a[c] - closest[c]) * (a[c] - closest[c]);
            db += (b[c] - closest[c]) * (b[c] - closest[c]);
        }
        *parm = da <= db ? limits[0] : limits[1];
    }
    int drop = 0;
    DELENT(&list, &drop);
    if (nearest != 0)
        DELENT(&nearest, &drop);
    return status;
}

int face_surface_line_hits(int ps_face, const double start[3], const double end[3], std::vector<double> *ts)
{
    TopoDS_Face face;
    if (!face_shape(ps_face, &face))
        return NX_ERR_BAD_TAG;
    TopLoc_Location where;
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face, where);
    if (surface.IsNull())
        return NX_ERR_BAD_GEOMETRY;
    gp_Pnt a(start[0], start[1], start[2]), b(end[0], end[1], end[2]);
    double len = a.Distance(b);
    if (!(len > 0))
        return NX_ERR_BAD_GEOMETRY;
    gp_Trsf back = where.Transformation().Inverted();
    a.Transform(back);
    b.Transform(back);
    Handle(Geom_TrimmedCurve) segment = new Geom_TrimmedCurve(new Geom_Line(a, gp_Dir(gp_Vec(a, b))), 0, len);
    GeomAPI_IntCS cut(segment, surface);
    if (!cut.IsDone())
        return NX_ERR_NOT_SUPPORTED;
    if (cut.NbSegments() > 0)
        return NX_ERR_NOT_SUPPORTED;  // the line lies in the surface
    for (int i = 1; i <= cut.NbPoints(); i++) {
        double u = 0, v = 0, w = 0;
        cut.Parameters(i, u, v, w);
        ts->push_back(w / len);
    }
    std::sort(ts->begin(), ts->end());
    return 0;
}

}  // namespace nx
