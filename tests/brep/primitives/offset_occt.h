// The reference side of the offset solid tests: a B-rep table's solid
// rebuilt in Open CASCADE from its surfaces (rational B-splines with their
// weights, planes) and its edges' 3D curves, sewn, judged by
// BRepCheck_Analyzer; its volume and area, and the faces whose normal
// turned by their dirn leads into the solid by Open CASCADE's classifier.
#ifndef QX_TESTS_BREP_PRIMITIVES_OFFSET_OCCT_H
#define QX_TESTS_BREP_PRIMITIVES_OFFSET_OCCT_H
#ifdef QX_HAVE_OCCT

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/prep/prep_occt.h"

#include <BRep_Builder.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Solid.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Ax3.hxx>

#include <cmath>
#include <map>
#include <utility>
#include <vector>
#include <string>

struct offset_occt_result {
    bool valid = false;
    double volume = 0;  // model units cubed; negative when a face points inwards
    int inward_faces = 0;
    double area = 0;
    int faces = 0;
    std::string why;
};

inline Handle(Geom_Surface) offset_occt_surface(const gco_data &e)
{
    if (e.header->entity_type == PLANE) {
        const plane *p = static_cast<const plane *>(e.entity);
        const gp_Dir u(p->uvec[0], p->uvec[1], p->uvec[2]), v(p->vvec[0], p->vvec[1], p->vvec[2]);
        return new Geom_Plane(gp_Ax3(gp_Pnt(p->org[0], p->org[1], p->org[2]), u.Crossed(v), u));
    }
    const psurface *s = static_cast<const psurface *>(e.entity);
    TColgp_Array2OfPnt poles(1, s->ncols, 1, s->nrows);
    TColStd_Array2OfReal weights(1, s->ncols, 1, s->nrows);
    for (int r = 0; r < s->nrows; r++)
        for (int c = 0; c < s->ncols; c++) {
            const double *P = s->rows[r] + 4 * c;
            poles(c + 1, r + 1) = gp_Pnt(P[0] + s->origin[0], P[1] + s->origin[1], P[2] + s->origin[2]);
            weights(c + 1, r + 1) = s->rational ? P[3] : 1.0;
        }
    TColStd_Array1OfReal UK(1, 1), VK(1, 1);
    TColStd_Array1OfInteger UM(1, 1), VM(1, 1);
    prep_occt_knots(s->uknots, s->ncols + s->degree_u - 1, UK, UM);
    prep_occt_knots(s->vknots, s->nrows + s->degree_v - 1, VK, VM);
    return new Geom_BSplineSurface(poles, weights, UK, VK, UM, VM, s->degree_u, s->degree_v);
}

// The pcurve as Open CASCADE's curve, its weights taken only when its
// rational flag says they count.
inline Handle(Geom_BSplineCurve) offset_occt_curve(const pcurve *src)
{
    pcurve pc = *src;
    std::vector<double> pts(pc.points, pc.points + 4 * pc.npoints);
    if (!pc.rational)
        for (int k = 0; k < pc.npoints; k++)
            pts[4 * k + 3] = 1;
    pc.points = pts.data();
    return prep_occt_curve(&pc);
}

inline offset_occt_result offset_occt_solid(const gco_block &b, int solid)
{
    offset_occt_result r;
    std::map<int, TopoDS_Vertex> vertices;
    std::map<int, TopoDS_Edge> edges;
    auto vertex_of = [&](int id) {
        if (!vertices.count(id)) {
            const vertex *v = static_cast<const vertex *>(b.gco_data[id].entity);
            vertices[id] = BRepBuilderAPI_MakeVertex(gp_Pnt(v->org[0], v->org[1], v->org[2]));
        }
        return vertices[id];
    };
    auto edge_of = [&](int id) -> TopoDS_Edge {
        if (edges.count(id))
            return edges[id];
        const edge *e = static_cast<const edge *>(b.gco_data[id].entity);
        TopoDS_Vertex v0 = vertex_of(e->vertid[0]), v1 = vertex_of(e->vertid[1]);
        const gco_data &c = b.gco_data[e->curvid];
        TopoDS_Edge made;
        if (c.header->entity_type == PCURVE) {
            Handle(Geom_BSplineCurve) curve = offset_occt_curve(static_cast<const pcurve *>(c.entity));
            made = BRepBuilderAPI_MakeEdge(curve, v0, v1, curve->FirstParameter(), curve->LastParameter());
        } else {
            made = BRepBuilderAPI_MakeEdge(v0, v1);
        }
        return edges[id] = made;
    };
    const brep *sb = static_cast<const brep *>(b.gco_data[solid].entity);
    BRepBuilderAPI_Sewing sewing(1e-6);
    // Each face with its dirn, for the classifier below.
    struct turned_face {
        Handle(Geom_Surface) surface;
        int dirn;
        const pcurve *uv;  // the first use's u,v curve
    };
    std::vector<turned_face> turned;
    for (int i = 0; i < sb->nfaces[0]; i++) {
        const face *f = static_cast<const face *>(b.gco_data[sb->faceid[i]].entity);
        Handle(Geom_Surface) surface = offset_occt_surface(b.gco_data[f->surfid]);
        TopoDS_Face made;
        int at = 0;
        for (int d = 0; d < f->ndom; d++) {
            BRepBuilderAPI_MakeWire wire;
            for (int k = 0; k < f->nedges[d]; k++, at++) {
                if (f->edgeptr[at] <= 0)
                    continue;
                TopoDS_Edge e = edge_of(f->edgeptr[at]);
                wire.Add(f->direction[at] < 0 ? TopoDS::Edge(e.Reversed()) : e);
            }
            if (!wire.IsDone()) {
                r.why = "wire of face " + std::to_string(sb->faceid[i]);
                return r;
            }
            if (d == 0) {
                made = BRepBuilderAPI_MakeFace(surface, wire.Wire(), Standard_True);
            } else {
                BRepBuilderAPI_MakeFace add(made, wire.Wire());
                made = add.Face();
            }
        }
        ShapeFix_Face fix(made);
        fix.Perform();
        TopoDS_Face fixed = fix.Face();
        if (f->dirn < 0)
            fixed.Reverse();
        sewing.Add(fixed);
        turned.push_back({surface, f->dirn, f->edgecurve[0]});
        r.faces++;
    }
    sewing.Perform();
    TopoDS_Shape sewn = sewing.SewedShape();
    TopExp_Explorer shells(sewn, TopAbs_SHELL);
    if (!shells.More()) {
        r.why = "no shell";
        return r;
    }
    BRepBuilderAPI_MakeSolid maker(TopoDS::Shell(shells.Current()));
    TopoDS_Shape as_given = maker.Solid();
    ShapeFix_Solid fix_solid(TopoDS::Solid(as_given));
    fix_solid.Perform();
    const TopoDS_Shape body = fix_solid.Solid();
    r.valid = BRepCheck_Analyzer(body).IsValid() == Standard_True;
    if (!r.valid)
        r.why = "checker refuses the solid";
    GProp_GProps props;
    BRepGProp::VolumeProperties(body, props);
    GProp_GProps surface_props;
    BRepGProp::SurfaceProperties(body, surface_props);
    r.area = surface_props.Mass();
    // Every face's normal, turned by its dirn, must lead out of the solid:
    // a step along it from a point of the face is outside, a step back
    // inside, as Open CASCADE's classifier finds them.
    const double step = 1e-4 * std::sqrt(r.area > 0 ? r.area : 1.0);
    BRepClass3d_SolidClassifier inside(body);
    for (const turned_face &t : turned) {
        // Just left of the middle of the loop's first curve in u, v: inside
        // the face when the loop runs anticlockwise about the normal.
        Handle(Geom_BSplineCurve) c = offset_occt_curve(t.uv);
        gp_Pnt m;
        gp_Vec tan;
        c->D1(0.5 * (c->FirstParameter() + c->LastParameter()), m, tan);
        const double len = tan.Magnitude();
        const double s2 = 1e-3 / (len > 0 ? len : 1.0);
        const double u = m.X() - s2 * tan.Y(), v = m.Y() + s2 * tan.X();
        gp_Pnt P;
        gp_Vec du, dv;
        t.surface->D1(u, v, P, du, dv);
        gp_Vec n = du.Crossed(dv);
        if (n.Magnitude() > 1e-12)
            n.Normalize();
        n *= t.dirn;
        inside.Perform(P.Translated(step * n), 1e-9);
        const bool out = inside.State() == TopAbs_OUT;
        inside.Perform(P.Translated(-step * n), 1e-9);
        const bool in = inside.State() == TopAbs_IN;
        if (!(out && in))
            r.inward_faces++;
    }
    r.volume = r.inward_faces == 0 ? std::fabs(props.Mass()) : -std::fabs(props.Mass());
    return r;
}

#endif
#endif
