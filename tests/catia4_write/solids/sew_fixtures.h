// Face bodies for the sewing tests: planar polyhedra cut into one open body
// per face, a face body moved off its neighbours, the live bodies and edges
// of a store counted, and (with Open CASCADE) a store body rebuilt edge for
// edge and vertex for vertex as a reference shape for the kernel's checker.
#ifndef QX_TESTS_CATIA4_WRITE_SOLIDS_SEW_FIXTURES_H
#define QX_TESTS_CATIA4_WRITE_SOLIDS_SEW_FIXTURES_H

#include "catia4_write/solids/face_body_split.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "tests/brep/prep/merge_fixtures.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#endif

// The cube 0 .. 10, faces bottom, top, front, right, back, left.
inline void sew_cube(mf_polyhedron &p, double x0 = 0, double y0 = 0, double z0 = 0)
{
    std::vector<std::array<double, 3>> pts = {{0, 0, 0},  {10, 0, 0},  {10, 10, 0},  {0, 10, 0},
                                              {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}};
    for (auto &q : pts) {
        q[0] += x0;
        q[1] += y0;
        q[2] += z0;
    }
    mf_build(p, pts, {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
}

// The ids of the store's live entries of a type, in id order.
inline std::vector<int> sew_entries_of(const gco_block *store, int type)
{
    std::vector<int> ids;
    for (int id = 0; id < store->num_ents; id++)
        if (store->gco_data[id].header && store->gco_data[id].entity && store->gco_data[id].he_id != GCO_ID_DELETED &&
            store->gco_data[id].header->entity_type == type)
            ids.push_back(id);
    return ids;
}

// The face body of face F moved by d: its plane, its edges' strings and its
// vertices (after the split each face owns its own).
inline void sew_move_face_body(mf_polyhedron &p, int F, const double d[3])
{
    face *f = p.at<face>(F);
    plane *pl = p.at<plane>(f->surfid);
    for (int a = 0; a < 3; a++)
        pl->org[a] += d[a];
    pl->d += pl->a * d[0] + pl->b * d[1] + pl->c * d[2];
    std::set<int> vertices;
    for (int k = 0; k < face_entry_count(f); k++) {
        const edge *e = p.at<edge>(f->edgeptr[k]);
        string *s = p.at<string>(e->curvid);
        for (int i = 0; i < s->sections[0].npoints; i++)
            for (int a = 0; a < 3; a++)
                s->sections[0].points[3 * i + a] += d[a];
        vertices.insert(e->vertid[0]);
        vertices.insert(e->vertid[1]);
    }
    for (int v : vertices)
        for (int a = 0; a < 3; a++)
            p.at<vertex>(v)->org[a] += d[a];
}

// Edges of the body's faces (each once) and how many faces use each.
inline std::map<int, int> sew_body_edge_uses(mf_polyhedron &p, int body)
{
    std::map<int, int> uses;
    const brep *b = p.at<brep>(body);
    for (int k = 0; k < brep_face_total(b); k++) {
        const face *f = p.at<face>(b->faceid[k]);
        for (int i = 0; i < face_entry_count(f); i++)
            if (f->edgeptr[i] > 0)
                uses[f->edgeptr[i]]++;
    }
    return uses;
}

#ifdef QX_HAVE_OCCT
// The body of planar faces and line-string edges rebuilt in Open CASCADE
// from the store as it stands: one kernel vertex per store vertex, one edge
// per store edge on the line of its string (the vertices placed by
// projection), each face on its stored plane with its loops in their
// senses and turned over for dirn -1. Nothing is sewn or repaired on the
// way, so the checker judges the store's own topology and geometry.
inline TopoDS_Shape sew_occt_body(mf_polyhedron &p, int body, double tol)
{
    BRep_Builder B;
    std::map<int, TopoDS_Vertex> vertices;
    std::map<int, TopoDS_Edge> edges;
    auto vertex_of = [&](int id) {
        auto it = vertices.find(id);
        if (it != vertices.end())
            return it->second;
        const vertex *v = p.at<vertex>(id);
        TopoDS_Vertex V;
        B.MakeVertex(V, gp_Pnt(v->org[0], v->org[1], v->org[2]), tol);
        return vertices[id] = V;
    };
    auto edge_of = [&](int id) {
        auto it = edges.find(id);
        if (it != edges.end())
            return it->second;
        const edge *e = p.at<edge>(id);
        const string *s = p.at<string>(e->curvid);
        const double *a = s->sections[0].points, *b = a + 3 * (s->sections[0].npoints - 1);
        Handle(Geom_Line) line = new Geom_Line(gp_Pnt(a[0], a[1], a[2]), gp_Dir(b[0] - a[0], b[1] - a[1], b[2] - a[2]));
        TopoDS_Edge E;
        B.MakeEdge(E, line, tol);
        for (int end = 0; end < 2; end++) {
            TopoDS_Vertex V = vertex_of(e->vertid[end]);
            const vertex *v = p.at<vertex>(e->vertid[end]);
            GeomAPI_ProjectPointOnCurve proj(gp_Pnt(v->org[0], v->org[1], v->org[2]), line);
            V.Orientation(end == 0 ? TopAbs_FORWARD : TopAbs_REVERSED);
            B.Add(E, V);
            B.UpdateVertex(V, proj.LowerDistanceParameter(), E, tol);
        }
        return edges[id] = E;
    };
    TopoDS_Shell shell;
    B.MakeShell(shell);
    const brep *b = p.at<brep>(body);
    for (int k = 0; k < brep_face_total(b); k++) {
        const face *f = p.at<face>(b->faceid[k]);
        const plane *pl = p.at<plane>(f->surfid);
        const gp_Pln gp(gp_Ax3(gp_Pnt(pl->org[0], pl->org[1], pl->org[2]), gp_Dir(pl->a, pl->b, pl->c),
                               gp_Dir(pl->uvec[0], pl->uvec[1], pl->uvec[2])));
        TopoDS_Face F;
        B.MakeFace(F, new Geom_Plane(gp), tol);
        TopTools_ListOfShape face_edges;
        for (int d = 0, at = 0; d < f->ndom; at += f->nedges[d], d++) {
            TopoDS_Wire W;
            B.MakeWire(W);
            for (int i = at; i < at + f->nedges[d]; i++) {
                TopoDS_Edge E = edge_of(f->edgeptr[i]);
                face_edges.Append(E);
                B.Add(W, f->direction[i] > 0 ? E : TopoDS::Edge(E.Reversed()));
            }
            W.Closed(Standard_True);
            B.Add(F, W);
        }
        BRepLib::BuildPCurveForEdgesOnPlane(face_edges, F);
        B.Add(shell, f->dirn < 0 ? F.Reversed() : F);
    }
    shell.Closed(b->complet == 0);
    if (b->complet != 0)
        return shell;
    TopoDS_Solid solid;
    B.MakeSolid(solid);
    B.Add(solid, shell);
    return solid;
}
#endif

#endif
