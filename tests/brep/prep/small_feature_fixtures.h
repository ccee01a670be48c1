// Stores for the small-feature repair tests: flat faces in z = 0 made from
// loops of points (straight STRING edges, u along x and v along y, u,v
// curves built by the face curve list), the progress file caught in a
// temporary stream, and the Open CASCADE forms of flat faces and of
// polyhedra for its checker.
#ifndef QX_TESTS_BREP_PREP_SMALL_FEATURE_FIXTURES_H
#define QX_TESTS_BREP_PREP_SMALL_FEATURE_FIXTURES_H

#include "brep/check/face_curvelist.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/prep/merge_fixtures.h"
#include "tests/gco/capture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#endif

// The progress file as a temporary stream, info and debug lines on.
struct sf_progress : ProgressCapture {
    sf_progress() { g_run_log.progress_debug_enabled = 1; }
    ~sf_progress() { reset_run_log_state(); }
    int count(const std::string &what)
    {
        const std::string t = text();
        int n = 0;
        for (size_t at = t.find(what); at != std::string::npos; at = t.find(what, at + 1))
            n++;
        return n;
    }
};

// One flat face in z = 0 of an OPENSOL: loops of point indices (the first
// the outer loop, anticlockwise; holes clockwise), each side a new edge.
// Points at one place under two indices are two vertices.
struct sf_flat_face {
    gco_block store{};
    int solid = -1, face_id = -1, surface = -1;
    std::vector<int> vertices;
    std::vector<std::vector<int>> edges;  // per loop, per side
    sf_flat_face(const std::vector<std::array<double, 2>> &pts, const std::vector<std::vector<int>> &loops,
                 bool uv_curves = true)
    {
        init_gco_block(&store, 1);
        mf_add(&store, STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304));
        for (const auto &p : pts) {
            const double at[3] = {p[0], p[1], 0.0};
            vertices.push_back(mf_add(&store, VERTEX, create_vertex(2300, at, 0, 0, nullptr)));
        }
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        surface = mf_add(&store, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, u, v));
        int total = 0;
        for (const auto &l : loops)
            total += int(l.size());
        face *f = create_face(2100, 0, surface, int(loops.size()), total, 1);
        face_id = mf_add(&store, FACE, f);
        int k = 0;
        for (size_t d = 0; d < loops.size(); d++) {
            edges.emplace_back();
            for (size_t j = 0; j < loops[d].size(); j++) {
                const int a = loops[d][j], b = loops[d][(j + 1) % loops[d].size()];
                const int curve = mf_add(&store, STRING,
                                         create_string(302, pts[a][0], pts[a][1], 0.0, pts[b][0], pts[b][1], 0.0, 304));
                const int32_t fv[2] = {face_id, -1}, vv[2] = {vertices[a], vertices[b]};
                const int e = mf_add(&store, EDGE, create_edge(2200, curve, 1, fv, vv));
                edges.back().push_back(e);
                for (int end : {a, b}) {
                    vertex *vx = static_cast<vertex *>(store.gco_data[vertices[end]].entity);
                    vx->edgelist =
                        static_cast<int32_t *>(realloc(vx->edgelist, sizeof(int32_t) * size_t(vx->ncurves + 1)));
                    vx->edgelist[vx->ncurves++] = e;
                }
                f = static_cast<face *>(store.gco_data[face_id].entity);
                f->edgeptr[k] = e;
                f->direction[k++] = 1;
            }
            f->nedges[d] = int(loops[d].size());
        }
        const int32_t one = 1;
        const int32_t fid = face_id;
        solid = mf_add(&store, OPENSOL, create_bsolid(2400, 1, 1, &one, &fid));
        static_cast<face *>(store.gco_data[face_id].entity)->solid = solid;
        for (int vid : vertices)
            static_cast<vertex *>(store.gco_data[vid].entity)->solid = solid;
        if (uv_curves)
            make_face_curvelist(store.gco_data, store.num_ents, face_id);
    }
    ~sf_flat_face() { free_gco_block(&store); }
    sf_flat_face(const sf_flat_face &) = delete;
    sf_flat_face &operator=(const sf_flat_face &) = delete;
    face *at(int id) { return static_cast<face *>(store.gco_data[id].entity); }
    const brep *body() { return static_cast<const brep *>(store.gco_data[solid].entity); }
};

// The loop of a face as its points in loop order (each entry's loop-order
// start).
inline std::vector<std::array<double, 3>> sf_loop_points(gco_block *store, int face_id, int domain)
{
    std::vector<std::array<double, 3>> out;
    const face *f = static_cast<const face *>(store->gco_data[face_id].entity);
    int first = 0;
    for (int d = 0; d < domain; d++)
        first += f->nedges[d];
    for (int k = first; k < first + f->nedges[domain]; k++) {
        const edge *e = static_cast<const edge *>(store->gco_data[f->edgeptr[k]].entity);
        const vertex *v = static_cast<const vertex *>(store->gco_data[e->vertid[f->direction[k] > 0 ? 0 : 1]].entity);
        out.push_back({v->org[0], v->org[1], v->org[2]});
    }
    return out;
}

#ifdef QX_HAVE_OCCT
inline TopoDS_Wire sf_occt_wire(const std::vector<std::array<double, 3>> &pts)
{
    BRepBuilderAPI_MakePolygon poly;
    for (const auto &p : pts)
        poly.Add(gp_Pnt(p[0], p[1], p[2]));
    poly.Close();
    return poly.Wire();
}

// The flat face (z = 0) rebuilt from its loops; valid by the checker.
inline bool sf_occt_face_valid(gco_block *store, int face_id)
{
    const face *f = static_cast<const face *>(store->gco_data[face_id].entity);
    BRepBuilderAPI_MakeFace mk(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)),
                               sf_occt_wire(sf_loop_points(store, face_id, 0)));
    for (int d = 1; d < f->ndom; d++)
        mk.Add(sf_occt_wire(sf_loop_points(store, face_id, d)));
    if (!mk.IsDone())
        return false;
    return BRepCheck_Analyzer(mk.Face()).IsValid() == Standard_True;
}

// A store polyhedron's faces sewn into one solid; null when they do not
// close into one shell.
inline TopoDS_Shape sf_occt_polyhedron(gco_block *store, int solid)
{
    BRepBuilderAPI_Sewing sewing(1e-7);
    const brep *s = static_cast<const brep *>(store->gco_data[solid].entity);
    for (int k = 0; k < s->nfaces[0]; k++) {
        BRepBuilderAPI_MakeFace mk(sf_occt_wire(sf_loop_points(store, s->faceid[k], 0)), Standard_True);
        if (!mk.IsDone())
            return TopoDS_Shape();
        sewing.Add(mk.Face());
    }
    sewing.Perform();
    TopTools_IndexedMapOfShape shells;
    TopExp::MapShapes(sewing.SewedShape(), TopAbs_SHELL, shells);
    if (shells.Extent() != 1)
        return TopoDS_Shape();
    return BRepBuilderAPI_MakeSolid(TopoDS::Shell(shells(1))).Solid();
}
#endif

// The unit-free box 0 .. 10 whose top is cut along its diagonal into two
// triangles with a sliver between them: the thin triangle from corner 4
// over corner 6 to the point 8, which lies `gap` off the diagonal.
inline void sf_sliver_box(mf_polyhedron &p, double gap)
{
    const double h = gap / std::sqrt(2.0);
    mf_build(p,
             {{0, 0, 0},
              {10, 0, 0},
              {10, 10, 0},
              {0, 10, 0},
              {0, 0, 10},
              {10, 0, 10},
              {10, 10, 10},
              {0, 10, 10},
              {5 - h, 5 + h, 10}},
             {{0, 3, 2, 1},    // bottom
              {4, 5, 6},       // top, below the diagonal
              {4, 6, 8},       // the sliver
              {4, 8, 6, 7},    // top, above it
              {0, 1, 5, 4},    // y = 0
              {1, 2, 6, 5},    // x = 10
              {2, 3, 7, 6},    // y = 10
              {3, 0, 4, 7}});  // x = 0
}

// V - E + F of the solid's live faces, their edges and vertices.
inline int sf_euler(gco_block *store, int solid)
{
    const brep *s = static_cast<const brep *>(store->gco_data[solid].entity);
    std::vector<int> edges, verts;
    int faces = 0;
    for (int k = 0; k < s->nfaces[0]; k++) {
        const face *f = static_cast<const face *>(store->gco_data[s->faceid[k]].entity);
        faces++;
        for (int i = 0, n = face_entry_count(f); i < n; i++) {
            const int e = f->edgeptr[i];
            if (std::find(edges.begin(), edges.end(), e) == edges.end())
                edges.push_back(e);
            const edge *ed = static_cast<const edge *>(store->gco_data[e].entity);
            for (int v : ed->vertid)
                if (std::find(verts.begin(), verts.end(), v) == verts.end())
                    verts.push_back(v);
        }
    }
    return int(verts.size()) - int(edges.size()) + faces;
}

#endif
