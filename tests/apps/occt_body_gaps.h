// Open CASCADE's own verdict on the bodies of a kernel transmit file (as
// `nxpart_list --xmt` writes them): its checker's, and how far the edges
// lie off the faces they bound, measured by its projections, not by ours.
#ifndef QX_TESTS_APPS_OCCT_BODY_GAPS_H
#define QX_TESTS_APPS_OCCT_BODY_GAPS_H

#ifdef QX_HAVE_OCCT
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <sstream>
#include <string>

struct occt_body_gaps {
    bool read = false, valid = false;
    int edges = 0;
    double worst_gap = -1;  // metres, the largest edge-to-face distance found
};

// The first B-rep text of the transmit file's text, read by Open CASCADE.
// Each edge's curve is sampled at 21 points, each point projected onto the
// surface of every face the edge bounds, within that face's u,v box
// widened by 1 % (an unbounded projection can settle on another sheet of a
// degenerate patch).
inline occt_body_gaps judge_transmit_bodies(const std::string &transmit)
{
    occt_body_gaps out;
    const size_t at = transmit.find("CASCADE Topology");
    if (at == std::string::npos)
        return out;
    std::istringstream in(transmit.substr(at));
    TopoDS_Shape shape;
    BRep_Builder builder;
    BRepTools::Read(shape, in, builder);
    if (shape.IsNull())
        return out;
    out.read = true;
    out.valid = BRepCheck_Analyzer(shape).IsValid();
    TopTools_IndexedDataMapOfShapeListOfShape faces;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
    out.worst_gap = 0.0;
    for (int i = 1; i <= faces.Extent(); i++) {
        const TopoDS_Edge &e = TopoDS::Edge(faces.FindKey(i));
        double a = 0, b = 0;
        const Handle(Geom_Curve) C = BRep_Tool::Curve(e, a, b);
        if (C.IsNull())
            continue;  // a degenerate edge at a pole has no curve
        out.edges++;
        for (TopTools_ListIteratorOfListOfShape it(faces(i)); it.More(); it.Next()) {
            const TopoDS_Face &f = TopoDS::Face(it.Value());
            double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
            BRepTools::UVBounds(f, u0, u1, v0, v1);
            const double du = 0.01 * (u1 - u0), dv = 0.01 * (v1 - v0);
            const Handle(Geom_Surface) S = BRep_Tool::Surface(f);
            for (int k = 0; k <= 20; k++) {
                GeomAPI_ProjectPointOnSurf foot(C->Value(a + (b - a) * k / 20.0), S, u0 - du, u1 + du, v0 - dv,
                                                v1 + dv);
                if (foot.NbPoints() == 0) {
                    out.worst_gap = 1e300;  // no foot: counted as far off
                    continue;
                }
                out.worst_gap = std::max(out.worst_gap, foot.LowerDistance());
            }
        }
    }
    return out;
}
#endif

#endif
