// The curves where a lightweight section's planes meet the bodies it cuts:
// the modelling library's section of each body with each plane, or for a
// box the edges of each body's piece inside the box that lie on the box's
// faces; straight edges made line objects of the part, circular ones arcs,
// the other conics conics.
// Kernel lengths are metres, the part's its units.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_geometry/nx_part_units.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_store/kernel_occt.h"
#include "platform/kernel_ki/ki_session.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <gp_Hypr.hxx>
#include <gp_Parab.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <vector>

using namespace nx;

namespace {

const char ROUTINE[] = "LightweightSectionBuilder::GetSectionCurves";

// One section curve in part units: a line from a to b; an arc of radius r
// about c in the plane of the axes x, y from angle a0 to a1 (radians, from
// x towards y); a conic of that kind about c in that plane (k1, k2 and the
// parameters as UF_CURVE_conic_t takes them).
enum { CURVE_LINE, CURVE_ARC, CURVE_CONIC };

void put3(double out[3], const gp_XYZ &v, double scale)
{
    out[0] = v.X() * scale, out[1] = v.Y() * scale, out[2] = v.Z() * scale;
}

struct section_curve {
    int kind = CURVE_LINE;
    bool arc = false;
    UF_CURVE_line_t line = {};
    double c[3] = {}, x[3] = {}, y[3] = {}, z[3] = {}, r = 0, a0 = 0, a1 = 0;
    int conic_type = 0;
    double k1 = 0, k2 = 0;
};

void put_axes(section_curve *c, const gp_Ax2 &axes, double m)
{
    put3(c->c, axes.Location().XYZ(), 1 / m);
    put3(c->x, axes.XDirection().XYZ(), 1);
    put3(c->y, axes.YDirection().XYZ(), 1);
    put3(c->z, axes.Direction().XYZ(), 1);
}

// A conic of the kind in its own axes: semi-axes or focal length (metres),
// parameters as the stand-in's conics take them.
void put_conic(section_curve *c, int type, const gp_Ax2 &axes, double k1, double k2, double a0, double a1, double m)
{
    c->kind = CURVE_CONIC;
    c->conic_type = type;
    put_axes(c, axes, m);
    c->k1 = k1 / m;
    c->k2 = k2 / m;
    c->a0 = a0;
    c->a1 = a1;
}

// The edge as a section curve, exactly: lines, circles, ellipses,
// parabolas and hyperbolas; NX_ERR_NOT_SUPPORTED for any other kind (a
// free-form section curve is not served).
int edge_curve(const TopoDS_Edge &edge, double m, std::vector<section_curve> *out)
{
    BRepAdaptor_Curve curve(edge);
    section_curve c;
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    switch (curve.GetType()) {
    case GeomAbs_Line: {
        gp_Pnt a = curve.Value(first), b = curve.Value(last);
        put3(c.line.start_point, a.XYZ(), 1 / m);
        put3(c.line.end_point, b.XYZ(), 1 / m);
        break;
    }
    case GeomAbs_Circle: {
        // The circle's own axes: its parameter is the angle from X to Y.
        const gp_Circ circle = curve.Circle();
        c.kind = CURVE_ARC;
        c.arc = true;
        put_axes(&c, circle.Position(), m);
        c.r = circle.Radius() / m;
        c.a0 = first;
        c.a1 = last;
        break;
    }
    case GeomAbs_Ellipse: {
        // a cos t X + b sin t Y, t the library's own parameter.
        const gp_Elips e = curve.Ellipse();
        put_conic(&c, UF_conic_ellipse_subtype, e.Position(), e.MajorRadius(), e.MinorRadius(), first, last, m);
        break;
    }
    case GeomAbs_Parabola: {
        // t^2 / 4f X + t Y: the library's parameter, scaled with the lengths.
        const gp_Parab e = curve.Parabola();
        put_conic(&c, UF_conic_parabola_subtype, e.Position(), e.Focal(), 0, first / m, last / m, m);
        break;
    }
    case GeomAbs_Hyperbola: {
        // a cosh u X + b sinh u Y is a / cos t X + b tan t Y for
        // t = atan(sinh u).
        const gp_Hypr e = curve.Hyperbola();
        put_conic(&c, UF_conic_hyperbola_subtype, e.Position(), e.MajorRadius(), e.MinorRadius(),
                  std::atan(std::sinh(first)), std::atan(std::sinh(last)), m);
        break;
    }
    default:
        return NX_ERR_NOT_SUPPORTED;
    }
    out->push_back(c);
    return 0;
}

// The kernel shape of the body in slot `slot`.
int body_shape_of(const Part *p, uint32_t slot, const kernel::BodyShape **shape)
{
    auto link = p->body_links.find(slot);
    if (link == p->body_links.end())
        return NX_ERR_BAD_TAG;
    kernel::Body *body = nullptr;
    if (kernel::find_body(ROUTINE, link->second.ps, &body) != 0)
        return NX_ERR_BAD_TAG;
    kernel::BuildFault fault;
    if (kernel::body_shape(ROUTINE, *body, shape, &fault) != 0)
        return NX_ERR_NOT_SUPPORTED;
    // The section and common algorithms may widen tolerances in the shape
    // they are given.
    (*shape)->drop_text();
    return 0;
}

// The curves of one body's section with one plane.
int body_section(const Part *p, uint32_t slot, const double origin[3], const double normal[3],
                 std::vector<section_curve> *curves)
{
    const kernel::BodyShape *shape = nullptr;
    int status = body_shape_of(p, slot, &shape);
    if (status != 0)
        return status;
    double m = part_metres_per_unit(p);
    gp_Pln plane(gp_Pnt(origin[0] * m, origin[1] * m, origin[2] * m), gp_Dir(normal[0], normal[1], normal[2]));
    BRepAlgoAPI_Section section(shape->shape, plane, false);
    section.Approximation(false);
    section.Build();
    if (!section.IsDone())
        return NX_ERR_NOT_SUPPORTED;
    for (TopExp_Explorer e(section.Shape(), TopAbs_EDGE); e.More(); e.Next()) {
        status = edge_curve(TopoDS::Edge(e.Current()), m, curves);
        if (status != 0)
            return status;
    }
    return 0;
}

// Whether the point (metres) lies on the box face of axis k at its
// minimum (side 0) or maximum (side 1).
bool on_box_face(const gp_Pnt &q, const double box[6], double m, int k, int side)
{
    const double tolerance = 1e-9;  // metres
    const double v[3] = {q.X(), q.Y(), q.Z()};
    if (std::fabs(v[k] - box[3 * side + k] * m) > tolerance)
        return false;
    for (int j = 0; j < 3; j++)
        if (j != k && (v[j] < box[j] * m - tolerance || v[j] > box[3 + j] * m + tolerance))
            return false;
    return true;
}

// The curves of one body cut by a box: the edges of the body's piece
// inside the box that lie on one of the box's faces (both ends and the
// middle on the same face), each edge once.
int body_box_section(const Part *p, uint32_t slot, const double box[6], std::vector<section_curve> *curves)
{
    const kernel::BodyShape *shape = nullptr;
    int status = body_shape_of(p, slot, &shape);
    if (status != 0)
        return status;
    double m = part_metres_per_unit(p);
    BRepPrimAPI_MakeBox cutter(gp_Pnt(box[0] * m, box[1] * m, box[2] * m), gp_Pnt(box[3] * m, box[4] * m, box[5] * m));
    BRepAlgoAPI_Common piece(shape->shape, cutter.Shape());
    if (!piece.IsDone() || piece.HasErrors())
        return NX_ERR_NOT_SUPPORTED;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(piece.Shape(), TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); i++) {
        const TopoDS_Edge &edge = TopoDS::Edge(edges(i));
        BRepAdaptor_Curve curve(edge);
        const double f = curve.FirstParameter(), l = curve.LastParameter();
        const gp_Pnt q[3] = {curve.Value(f), curve.Value((f + l) / 2), curve.Value(l)};
        bool kept = false;
        for (int k = 0; k < 3 && !kept; k++)
            for (int side = 0; side < 2 && !kept; side++)
                kept = on_box_face(q[0], box, m, k, side) && on_box_face(q[1], box, m, k, side) &&
                       on_box_face(q[2], box, m, k, side);
        if (!kept)
            continue;
        status = edge_curve(edge, m, curves);
        if (status != 0)
            return status;
    }
    return 0;
}

// The curves made objects of the part: every one or none.
int make_curves(const std::vector<section_curve> &found, std::vector<tag_t> *curves)
{
    std::vector<tag_t> made;
    for (const section_curve &c : found) {
        tag_t t = NULL_TAG;
        int status = 0;
        if (c.kind == CURVE_LINE) {
            status = UF_CURVE_create_line(&c.line, &t);
        } else if (c.kind == CURVE_CONIC) {
            const double rows[9] = {c.x[0], c.x[1], c.x[2], c.y[0], c.y[1], c.y[2], c.z[0], c.z[1], c.z[2]};
            UF_CURVE_conic_t conic = {};
            status = UF_CSYS_create_matrix(rows, &conic.matrix_tag);
            conic.conic_type = c.conic_type;
            conic.rotation_angle = 0;
            conic.start_param = c.a0;
            conic.end_param = c.a1;
            for (int k = 0; k < 3; k++)
                conic.center[k] = c.c[k];
            conic.k1 = c.k1;
            conic.k2 = c.k2;
            if (status == 0)
                status = UF_CURVE_create_conic(&conic, &t);
        } else {
            const double rows[9] = {c.x[0], c.x[1], c.x[2], c.y[0], c.y[1], c.y[2], c.z[0], c.z[1], c.z[2]};
            UF_CURVE_arc_t arc = {};
            status = UF_CSYS_create_matrix(rows, &arc.matrix_tag);
            // The centre in the matrix's own coordinates.
            for (int k = 0; k < 3; k++)
                arc.arc_center[k] = rows[3 * k] * c.c[0] + rows[3 * k + 1] * c.c[1] + rows[3 * k + 2] * c.c[2];
            arc.radius = c.r;
            arc.start_angle = c.a0;
            arc.end_angle = c.a1;
            if (status == 0)
                status = UF_CURVE_create_arc(&arc, &t);
        }
        if (status != 0) {
            for (tag_t k : made)
                UF_OBJ_delete_object(k);
            return status;
        }
        made.push_back(t);
    }
    curves->insert(curves->end(), made.begin(), made.end());
    return 0;
}

}  // namespace

namespace nx {

int lw_section_curves(Part *p, const std::vector<uint32_t> &bodies, const double origins[][3],
                      const double normals[][3], int planes, std::vector<tag_t> *curves)
{
    std::vector<section_curve> found;
    for (int k = 0; k < planes; k++)
        for (uint32_t slot : bodies) {
            int status = body_section(p, slot, origins[k], normals[k], &found);
            if (status != 0)
                return status;
        }
    return make_curves(found, curves);
}

int lw_box_section_curves(Part *p, const std::vector<uint32_t> &bodies, const double box[6], std::vector<tag_t> *curves)
{
    std::vector<section_curve> found;
    for (uint32_t slot : bodies) {
        int status = body_box_section(p, slot, box, &found);
        if (status != 0)
            return status;
    }
    return make_curves(found, curves);
}

}  // namespace nx
