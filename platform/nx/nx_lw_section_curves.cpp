// The curves where a lightweight section's planes meet the bodies it cuts:
// the modelling library's section of each body with each plane, its edges
// made line objects of the part. Kernel lengths are metres, the part's its
// units.
#include "platform/nx/nx_body.h"
#include "platform/nx/nx_model_views.h"
#include "platform/nx/uf_curve.h"
#include "platform/nx/uf_obj.h"

#include "platform/kernel/kernel_occt.h"
#include "platform/kernel/ki_session.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>

using namespace nx;

namespace {

const char ROUTINE[] = "LightweightSectionBuilder::GetSectionCurves";

double metres_per_unit(const Part *p)
{
    return p->units == 2 ? 0.0254 : 0.001;
}

// The line segments of one body's section with one plane (part units);
// NX_ERR_NOT_SUPPORTED when an edge of the section is no line.
int body_section(const Part *p, uint32_t slot, const double origin[3], const double normal[3],
                 std::vector<UF_CURVE_line_t> *lines)
{
    auto link = p->body_links.find(slot);
    if (link == p->body_links.end())
        return NX_ERR_BAD_TAG;
    kernel::Body *body = nullptr;
    if (kernel::find_body(ROUTINE, link->second.ps, &body) != 0)
        return NX_ERR_BAD_TAG;
    const kernel::BodyShape *shape = nullptr;
    kernel::BuildFault fault;
    if (kernel::body_shape(ROUTINE, *body, &shape, &fault) != 0)
        return NX_ERR_NOT_SUPPORTED;
    double m = metres_per_unit(p);
    gp_Pln plane(gp_Pnt(origin[0] * m, origin[1] * m, origin[2] * m), gp_Dir(normal[0], normal[1], normal[2]));
    BRepAlgoAPI_Section section(shape->shape, plane, false);
    section.Approximation(false);
    section.Build();
    if (!section.IsDone())
        return NX_ERR_NOT_SUPPORTED;
    for (TopExp_Explorer e(section.Shape(), TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge &edge = TopoDS::Edge(e.Current());
        BRepAdaptor_Curve curve(edge);
        if (curve.GetType() != GeomAbs_Line)
            return NX_ERR_NOT_SUPPORTED;
        gp_Pnt a = curve.Value(curve.FirstParameter()), b = curve.Value(curve.LastParameter());
        UF_CURVE_line_t line = {{a.X() / m, a.Y() / m, a.Z() / m}, {b.X() / m, b.Y() / m, b.Z() / m}};
        lines->push_back(line);
    }
    return 0;
}

}  // namespace

namespace nx {

int lw_section_curves(Part *p, const std::vector<uint32_t> &bodies, const double origins[][3],
                      const double normals[][3], int planes, std::vector<tag_t> *curves)
{
    std::vector<UF_CURVE_line_t> lines;
    for (int k = 0; k < planes; k++)
        for (uint32_t slot : bodies) {
            int status = body_section(p, slot, origins[k], normals[k], &lines);
            if (status != 0)
                return status;
        }
    // Every curve or none: a failure part way takes back those made.
    std::vector<tag_t> made;
    for (const UF_CURVE_line_t &line : lines) {
        tag_t t = NULL_TAG;
        int status = UF_CURVE_create_line(&line, &t);
        if (status != 0) {
            for (tag_t m : made)
                UF_OBJ_delete_object(m);
            return status;
        }
        made.push_back(t);
    }
    curves->insert(curves->end(), made.begin(), made.end());
    return 0;
}

}  // namespace nx
