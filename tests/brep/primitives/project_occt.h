// A projection table rebuilt as an Open CASCADE solid from its own records
// (the reference side of the projection tests): one vertex per VERTEX,
// one edge per EDGE on its 3D curve between its two vertices (a string of
// more than two points as its polyline), each face on
// its plane or B-spline surface with each loop's edges in loop order and the
// table's u,v curves as their curves on the face, degenerate entries as
// degenerated edges, the face turned by its dirn; the faces joined into a
// shell without sewing, so that every sense is the table's own.
#ifndef QX_TESTS_BREP_PRIMITIVES_PROJECT_OCCT_H
#define QX_TESTS_BREP_PRIMITIVES_PROJECT_OCCT_H
#ifdef QX_HAVE_OCCT

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/prep/prep_occt.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <map>

inline Handle(Geom2d_BSplineCurve) project_occt_uv(const pcurve *pc)
{
    const int n = pc->npoints, d = pc->degree;
    TColgp_Array1OfPnt2d poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; i++) {
        poles(i + 1) = gp_Pnt2d(pc->points[4 * i] + pc->origin[0], pc->points[4 * i + 1] + pc->origin[1]);
        weights(i + 1) = pc->points[4 * i + 3];
    }
    TColStd_Array1OfReal K(1, 1);
    TColStd_Array1OfInteger M(1, 1);
    prep_occt_knots(pc->knots, n + d - 1, K, M);
    return new Geom2d_BSplineCurve(poles, weights, K, M, d);
}

inline Handle(Geom_Surface) project_occt_surface(const gco_data &e)
{
    if (e.header->entity_type == PLANE) {
        const plane *p = static_cast<const plane *>(e.entity);
        return new Geom_Plane(gp_Ax3(gp_Pnt(p->org[0], p->org[1], p->org[2]), gp_Dir(p->a, p->b, p->c),
                                     gp_Dir(p->uvec[0], p->uvec[1], p->uvec[2])));
    }
    const psurface *s = static_cast<const psurface *>(e.entity);
    TColgp_Array2OfPnt poles(1, s->ncols, 1, s->nrows);
    TColStd_Array2OfReal weights(1, s->ncols, 1, s->nrows);
    for (int r = 0; r < s->nrows; r++)
        for (int c = 0; c < s->ncols; c++) {
            const double *p = s->rows[r] + 4 * c;
            poles(c + 1, r + 1) = gp_Pnt(p[0] + s->origin[0], p[1] + s->origin[1], p[2] + s->origin[2]);
            weights(c + 1, r + 1) = p[3];
        }
    TColStd_Array1OfReal UK(1, 1), VK(1, 1);
    TColStd_Array1OfInteger UM(1, 1), VM(1, 1);
    prep_occt_knots(s->uknots, s->ncols + s->degree_u - 1, UK, UM);
    prep_occt_knots(s->vknots, s->nrows + s->degree_v - 1, VK, VM);
    return new Geom_BSplineSurface(poles, weights, UK, VK, UM, VM, s->degree_u, s->degree_v);
}

// The solid of the table's entry 0, or a null shape when an edge or a
// face cannot be made.
inline TopoDS_Solid project_occt_solid(const gco_block &t)
{
    const double tol = 1e-7;
    BRep_Builder B;
    std::map<int, TopoDS_Vertex> vertices;
    std::map<int, TopoDS_Edge> edges;
    auto vertex_of = [&](int id) {
        if (!vertices.count(id)) {
            const vertex *v = static_cast<const vertex *>(t.gco_data[id].entity);
            vertices[id] = BRepBuilderAPI_MakeVertex(gp_Pnt(v->org[0], v->org[1], v->org[2])).Vertex();
        }
        return vertices[id];
    };
    auto edge_of = [&](int id) -> TopoDS_Edge {
        if (edges.count(id))
            return edges[id];
        const edge *e = static_cast<const edge *>(t.gco_data[id].entity);
        const gco_data &c = t.gco_data[e->curvid];
        const TopoDS_Vertex a = vertex_of(e->vertid[0]), b = vertex_of(e->vertid[1]);
        TopoDS_Edge made;
        const string *str = c.header->entity_type == STRING ? static_cast<const string *>(c.entity) : nullptr;
        if (str && str->sections[0].npoints > 2) {
            // A polyline: degree 1 through its points, knots 0 .. m - 1.
            const section &sec = str->sections[0];
            const int m = sec.npoints;
            TColgp_Array1OfPnt poles(1, m);
            TColStd_Array1OfReal K(1, m);
            TColStd_Array1OfInteger M(1, m);
            for (int j = 0; j < m; j++) {
                poles(j + 1) = gp_Pnt(sec.points[3 * j], sec.points[3 * j + 1], sec.points[3 * j + 2]);
                K(j + 1) = j;
                M(j + 1) = j == 0 || j == m - 1 ? 2 : 1;
            }
            Handle(Geom_BSplineCurve) g = new Geom_BSplineCurve(poles, K, M, 1);
            BRepBuilderAPI_MakeEdge mk(g, a, b);
            if (mk.IsDone())
                made = mk.Edge();
        } else if (str) {
            BRepBuilderAPI_MakeEdge mk(a, b);
            if (mk.IsDone())
                made = mk.Edge();
        } else {
            Handle(Geom_BSplineCurve) g = prep_occt_curve(static_cast<const pcurve *>(c.entity));
            BRepBuilderAPI_MakeEdge mk(g, a, b);
            if (mk.IsDone())
                made = mk.Edge();
        }
        edges[id] = made;
        return made;
    };
    const brep *b = static_cast<const brep *>(t.gco_data[0].entity);
    TopoDS_Shell shell;
    B.MakeShell(shell);
    for (int k = 0; k < b->nfaces[0]; k++) {
        const face *f = static_cast<const face *>(t.gco_data[b->faceid[k]].entity);
        TopoDS_Face face;
        B.MakeFace(face, project_occt_surface(t.gco_data[f->surfid]), tol);
        for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
            TopoDS_Wire wire;
            B.MakeWire(wire);
            const int count = f->nedges[d];
            for (int jj = 0; jj < count; jj++) {
                const int j = first + jj;
                const pcurve *uv = f->edgecurve[j];
                if (!uv)
                    return TopoDS_Solid();
                Handle(Geom2d_BSplineCurve) c2 = project_occt_uv(uv);
                if (f->edgeptr[j] > 0) {
                    TopoDS_Edge e = edge_of(f->edgeptr[j]);
                    if (e.IsNull())
                        return TopoDS_Solid();
                    // The u,v curve runs the way the loop does; the edge's
                    // own parameter from its first vertex to its second.
                    Standard_Real e0, e1;
                    BRep_Tool::Range(e, e0, e1);
                    if (f->direction[j] < 0)
                        c2->Reverse();
                    const double c0 = c2->FirstParameter(), c1 = c2->LastParameter();
                    // The u,v curve carried onto the edge's range linearly.
                    TColStd_Array1OfReal knots(1, c2->NbKnots());
                    c2->Knots(knots);
                    for (int i = 1; i <= knots.Length(); i++)
                        knots(i) = e0 + (knots(i) - c0) * (e1 - e0) / (c1 - c0);
                    c2->SetKnots(knots);
                    B.UpdateEdge(e, c2, face, tol);
                    B.Add(wire, f->direction[j] < 0 ? e.Reversed() : e);
                } else {
                    // A collapsed side: a degenerated edge at the vertex
                    // where the loop's previous entry ends.
                    const int pj = first + (jj + count - 1) % count;
                    if (f->edgeptr[pj] <= 0)
                        return TopoDS_Solid();
                    const edge *pe = static_cast<const edge *>(t.gco_data[f->edgeptr[pj]].entity);
                    const TopoDS_Vertex v = vertex_of(pe->vertid[f->direction[pj] > 0 ? 1 : 0]);
                    TopoDS_Edge e;
                    B.MakeEdge(e);
                    B.UpdateEdge(e, c2, face, tol);
                    B.Degenerated(e, Standard_True);
                    B.Add(e, v.Oriented(TopAbs_FORWARD));
                    B.Add(e, v.Oriented(TopAbs_REVERSED));
                    B.Range(e, c2->FirstParameter(), c2->LastParameter());
                    B.Add(wire, e);
                }
            }
            B.Add(face, wire);
        }
        if (f->dirn < 0)
            face.Reverse();
        B.Add(shell, face);
    }
    shell.Closed(Standard_True);
    TopoDS_Solid solid;
    B.MakeSolid(solid);
    B.Add(solid, shell);
    return solid;
}

// The solid's volume by Open CASCADE (negative when its faces point in),
// and whether its checker finds it valid.
inline double project_occt_volume(const gco_block &t, bool *valid)
{
    const TopoDS_Solid solid = project_occt_solid(t);
    *valid = !solid.IsNull() && BRepCheck_Analyzer(solid).IsValid() == Standard_True;
    if (solid.IsNull())
        return 0;
    // Adaptive integration: the fixed Gauss rule misses a ruled side's
    // kinks where its surface is only C0 (a polyline's side is off by 7%).
    GProp_GProps props;
    BRepGProp::VolumeProperties(solid, props, 1e-10);
    return props.Mass();
}

#endif
#endif
