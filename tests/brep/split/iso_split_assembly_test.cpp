// Faces split along an iso line into the faces on either side: the pieces
// share the boundary edges along the line, inner loops go to the piece that
// holds them, the areas of the pieces add up to the face's, a psurface
// face whose side collapses over its first span is split at that span's
// knot, and a refused split leaves the store as it was.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "brep/split/partial_degeneracy.h"
#include "brep/split/face_edge_iso_split.h"
#include "brep/split/face_knot_splits.h"
#include "brep/split/iso_split_assembly.h"
#include "brep/split/split_check_points.h"
#include "brep/split/split_internal_domains.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/facet_attributes.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/brep/brep_test_store.h"
#include "tests/support/store/topology_checker.h"

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {

using IsaLoop = std::vector<std::array<double, 2>>;

// A one-face open solid on a flat bilinear psurface whose (u, v) are its
// (x, y) (or on the surface given), bounded by straight uv loops; a loop
// stretch whose ends meet in 3D is a use without edge.
struct IsaStore : brep_test_store {
    int solid = -1, face_id = -1, surface = -1;
    void point(double u, double v, double P[3])
    {
        const double uv[2] = {u, v};
        EXPECT_EQ(eval_gco_surface(block.gco_data, surface, 1, uv, P), 0);
    }
    void build(const std::vector<IsaLoop> &loops, psurface *surf = nullptr)
    {
        if (!surf) {
            const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
            const double origin[3] = {0, 0, 0};
            const double uk[2] = {0, 10}, vk[2] = {0, 10};
            surf = create_psurface(802, 1, 1, 2, 2, poles, 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 1);
        }
        surface = add(PSURFACE, surf);
        std::vector<int> vertex_ids;
        std::vector<std::array<double, 3>> vertex_at;
        auto vertex_of = [&](const double P[3]) {
            for (size_t i = 0; i < vertex_at.size(); i++)
                if (std::fabs(vertex_at[i][0] - P[0]) + std::fabs(vertex_at[i][1] - P[1]) +
                        std::fabs(vertex_at[i][2] - P[2]) <
                    1e-9)
                    return vertex_ids[i];
            const int id = add(VERTEX, create_vertex(2300, P, 0, 0, nullptr));
            vertex_ids.push_back(id);
            vertex_at.push_back({P[0], P[1], P[2]});
            return id;
        };
        struct use {
            int edge;
            pcurve *pc;
        };
        std::vector<std::vector<use>> uses;
        for (const auto &loop : loops) {
            uses.emplace_back();
            for (size_t k = 0; k < loop.size(); k++) {
                const auto &a = loop[k], &b = loop[(k + 1) % loop.size()];
                double P[3], Q[3];
                point(a[0], a[1], P);
                point(b[0], b[1], Q);
                pcurve *pc = nullptr;
                create_line_pcurve(a[0], a[1], 0, b[0], b[1], 0, &pc);
                int e = 0;
                if (std::fabs(P[0] - Q[0]) + std::fabs(P[1] - Q[1]) + std::fabs(P[2] - Q[2]) > 1e-9) {
                    const int c = add(STRING, create_string(302, P[0], P[1], P[2], Q[0], Q[1], Q[2], 304));
                    const int32_t faces[2] = {-1, -1};
                    const int32_t vs[2] = {vertex_of(P), vertex_of(Q)};
                    e = add(EDGE, create_edge(2200, c, 0, faces, vs));
                }
                uses.back().push_back({e, pc});
            }
        }
        const int n = block.num_ents;
        solid = n;
        face_id = n + 1;
        const int32_t nf[1] = {1}, fl[1] = {face_id};
        add(OPENSOL, create_bsolid(2400, 1, 1, nf, fl));
        int total = 0;
        for (const auto &l : uses)
            total += int(l.size());
        face *f = create_face(2100, solid, surface, int(uses.size()), total, 1);
        int k = 0;
        for (size_t d = 0; d < uses.size(); d++) {
            f->nedges[d] = int(uses[d].size());
            for (const auto &u : uses[d]) {
                f->edgeptr[k] = u.edge;
                f->direction[k] = 1;
                f->edgecurve[k++] = u.pc;
                if (u.edge > 0) {
                    edge *e = static_cast<edge *>(block.gco_data[u.edge].entity);
                    e->faceid[e->nface++] = face_id;
                }
            }
        }
        add(FACE, f);
        for (int v : vertex_ids) {
            std::vector<int32_t> list;
            for (int id = 0; id < block.num_ents; id++)
                if (block.gco_data[id].header->entity_type == EDGE) {
                    const edge *e = static_cast<const edge *>(block.gco_data[id].entity);
                    for (int x = 0; x < 2; x++)
                        if (e->vertid[x] == v)
                            list.push_back(id);
                }
            vertex *old = static_cast<vertex *>(block.gco_data[v].entity);
            const double org[3] = {old->org[0], old->org[1], old->org[2]};
            free_vertex(&old);
            block.gco_data[v].entity = create_vertex(2300, org, solid, int(list.size()), list.data());
        }
    }
    // The new faces added to the solid's one shell, as the callers do.
    void add_to_solid(const int *ids, int count)
    {
        brep *b = static_cast<brep *>(block.gco_data[solid].entity);
        std::vector<int32_t> all(b->faceid, b->faceid + b->nfaces[0]);
        all.insert(all.end(), ids, ids + count);
        const int32_t nf[1] = {int32_t(all.size())};
        brep *nb = create_bsolid(2400, 1, 1, nf, all.data());
        free_bsolid(&b);
        block.gco_data[solid].entity = nb;
    }
};

#ifdef QX_HAVE_OCCT
// The area of a store face on a flat surface: a planar face through the 3D
// points of its uv loops' control points.
double isa_face_area(IsaStore &s, int face_id)
{
    const face *f = s.face_at(face_id);
    TopoDS_Face out;
    int at = 0;
    for (int d = 0; d < f->ndom; d++) {
        BRepBuilderAPI_MakePolygon poly;
        for (int k = 0; k < f->nedges[d]; k++, at++) {
            const pcurve *pc = f->edgecurve[at];
            for (int i = 0; i < pc->npoints - 1; i++) {
                const double uv[2] = {pc->points[4 * i] + pc->origin[0], pc->points[4 * i + 1] + pc->origin[1]};
                double P[3];
                EXPECT_EQ(eval_gco_surface(s.block.gco_data, f->surfid, 1, uv, P), 0);
                poly.Add(gp_Pnt(P[0], P[1], P[2]));
            }
        }
        poly.Close();
        if (d == 0) {
            out = BRepBuilderAPI_MakeFace(poly.Wire(), true).Face();
        } else {
            BRepBuilderAPI_MakeFace mf(out);
            mf.Add(poly.Wire());
            out = mf.Face();
        }
    }
    GProp_GProps props;
    BRepGProp::SurfaceProperties(out, props);
    return std::fabs(props.Mass());
}
#endif

struct IsaCase {
    const char *what;
    std::vector<IsaLoop> loops;
    int direction;
    double iso;
    int faces;          // after the split
    int two_loop_face;  // the piece (1 or 2) that holds the hole, 0 none
};

TEST(IsoSplitAssembly, FacesOnEitherSideShareTheirBoundaryEdges)
{
    const IsaLoop rectangle = {{0, 0}, {10, 0}, {10, 4}, {0, 4}};
    const IsaLoop u_shape = {{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}};
    const IsaLoop square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const IsaLoop hole = {{6, 4}, {6, 6}, {8, 6}, {8, 4}};
    const IsaCase cases[] = {
        {"a rectangle at u = 5", {rectangle}, 1, 5.0, 2, 0},
        {"a rectangle at v = 1", {rectangle}, 2, 1.0, 2, 0},
        {"a U over v = 5", {u_shape}, 2, 5.0, 3, 0},
        {"a hole right of u = 5", {square, hole}, 1, 5.0, 2, 2},
        {"a hole left of u = 9", {square, hole}, 1, 9.0, 2, 1},
        {"a hole cut through at v = 5", {square, hole}, 2, 5.0, 2, 0},
        {"a line missing the face", {rectangle}, 2, 4.0, 1, 0},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.what);
        IsaStore s;
        s.build(tc.loops);
#ifdef QX_HAVE_OCCT
        const double area = isa_face_area(s, s.face_id);
#endif
        int made = -1, *ids = nullptr;
        ASSERT_EQ(split_face_at_iso(&s.block, s.face_id, tc.direction, tc.iso, &made, &ids), 0);
        EXPECT_EQ(made + 1, tc.faces);
        s.add_to_solid(ids, made);
        std::string why;
        EXPECT_EQ(check_brep_topology(&s.block, s.solid, 0, &why), 0) << why;
        std::vector<int> faces{s.face_id};
        faces.insert(faces.end(), ids, ids + made);
        std::free(ids);
#ifdef QX_HAVE_OCCT
        double sum = 0.0;
        for (int f : faces)
            sum += isa_face_area(s, f);
        EXPECT_NEAR(sum, area, 1e-6 * area);
#endif
        // Each boundary edge along the line bounds two faces.
        int along = 0;
        for (int id = 0; id < s.block.num_ents; id++) {
            const gco_data &e = s.block.gco_data[id];
            if (e.he_id == 1 && e.header && e.header->entity_type == EDGE) {
                along++;
                EXPECT_EQ(static_cast<const edge *>(e.entity)->nface, 2);
            }
        }
        EXPECT_EQ(along > 0, tc.faces > 1);
        for (int f : faces) {
            const face *r = s.face_at(f);
            if (r->ndom != 2)
                continue;
            // The holder lies on the hole's side of the line (its outer
            // loop's points in 3D), and the hole's edges name it.
            double mid = 0.0;
            int count = 0;
            for (int k = 0; k < r->nedges[0]; k++) {
                const pcurve *pc = r->edgecurve[k];
                const double uv[2] = {pc->points[0] + pc->origin[0], pc->points[1] + pc->origin[1]};
                double P[3];
                ASSERT_EQ(eval_gco_surface(s.block.gco_data, r->surfid, 1, uv, P), 0);
                mid += P[tc.direction - 1];
                count++;
            }
            EXPECT_EQ(mid / count > tc.iso ? 2 : 1, tc.two_loop_face);
            for (int k = r->nedges[0]; k < r->nedges[0] + r->nedges[1]; k++) {
                const edge *e = static_cast<const edge *>(s.block.gco_data[r->edgeptr[k]].entity);
                EXPECT_EQ(e->faceid[0], f);
            }
        }
        int holders = 0;
        for (int f : faces)
            holders += s.face_at(f)->ndom == 2;
        EXPECT_EQ(holders, tc.two_loop_face ? 1 : 0);
    }
}

TEST(IsoSplitAssembly, WindingOfOuterLoops)
{
    IsaStore s;
    s.build({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
    const face *f = s.face_at(s.face_id);
    EXPECT_NEAR(outer_loop_winding(f, 5, 5), 2 * 3.14159265358979, 1e-9);
    EXPECT_NEAR(outer_loop_winding(f, 15, 5), 0.0, 1e-9);
    IsaStore cw;
    cw.build({{{0, 0}, {0, 10}, {10, 10}, {10, 0}}});
    EXPECT_NEAR(outer_loop_winding(cw.face_at(cw.face_id), 5, 5), -2 * 3.14159265358979, 1e-9);
}

TEST(IsoSplitAssembly, SortingOfUsesToTheirSide)
{
    struct Row {
        std::vector<double> uv;  // control points
        int direction;
        int ok, side, on_line;
    };
    const Row rows[] = {
        {{0.2, 0, 0.4, 1}, 1, 0, 1, 0},
        {{0.6, 0, 0.5, 1}, 1, 0, 2, 0},
        {{0.5, 0, 0.5, 1}, 1, 0, 1, 1},  // up a u line: the face lies below it
        {{0.5, 1, 0.5, 0}, 1, 0, 2, 1},
        {{0, 0.5, 1, 0.5}, 2, 0, 2, 1},   // along a v line in growing u: the face lies above
        {{0.4, 0, 0.6, 1}, 1, -1, 0, 0},  // reaches across
    };
    for (const auto &r : rows) {
        pcurve *pc = nullptr;
        create_line_pcurve(r.uv[0], r.uv[1], 0, r.uv[2], r.uv[3], 0, &pc);
        int side = 0, on = 0;
        EXPECT_EQ(classify_split_edge_side(pc, r.direction, 0.5, 1e-6, &side, &on), r.ok);
        if (r.ok == 0) {
            EXPECT_EQ(side, r.side);
            EXPECT_EQ(on, r.on_line);
        }
        free_pcurve(&pc);
    }
}

// A flat psurface 10 x 10 of two spans in v whose u = 0 side collapses to
// the point (0, 5) over its first span.
psurface *isa_collapsing_psurface()
{
    const double poles[24] = {0, 5, 0, 1, 10, 0, 0, 1, 0, 5, 0, 1, 10, 5, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
    const double uk[2] = {0, 1}, vk[3] = {0, 1, 2}, origin[3] = {0, 0, 0};
    return create_psurface(802, 1, 1, 2, 3, poles, 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 1);
}

TEST(IsoSplitAssembly, PsurfaceCollapsingOverItsFirstSpanIsSplitAtItsKnot)
{
    IsaStore s;
    s.build({{{0, 0}, {1, 0}, {1, 2}, {0, 2}, {0, 1}}}, isa_collapsing_psurface());
    const int before = s.block.num_ents;
    int capacity = 0, count = 0, *list = nullptr;
    ASSERT_EQ(split_psurf_face_v_knots(&s.block, s.face_id, 0.001, &capacity, &count, &list), 0);
    ASSERT_EQ(count, 1);
    s.add_to_solid(list, count);
    std::string why;
    EXPECT_EQ(check_brep_topology(&s.block, s.solid, 0, &why), 0) << why;
    EXPECT_GT(s.block.num_ents, before);
    // The u pass finds nothing more to split.
    int more = count;
    ASSERT_EQ(split_psurf_face_u_knots(&s.block, s.face_id, 0.001, &capacity, &more, &list), 0);
    EXPECT_EQ(more, count);
    // Each piece lies on one span in v.
    for (int f : {s.face_id, list[0]}) {
        const face *r = s.face_at(f);
        const psurface *ps = static_cast<const psurface *>(s.block.gco_data[r->surfid].entity);
        EXPECT_EQ(ps->nrows, 2);
    }
#ifdef QX_HAVE_OCCT
    EXPECT_NEAR(isa_face_area(s, s.face_id) + isa_face_area(s, list[0]), 25.0 + 50.0, 1e-6);
#endif
    std::free(list);
}

TEST(IsoSplitAssembly, CutNextToACollapsedSideLeavesAPieceWithoutEdge)
{
    // The u = 0 side runs as one edge from (0, 10) down to (0, 5), where the
    // surface collapses over v 0 .. 1: its cut at v = 1 lies at its curve's
    // end.
    IsaStore s;
    s.build({{{0, 0}, {1, 0}, {1, 2}, {0, 2}}}, isa_collapsing_psurface());
    const int before = s.block.num_ents;
    degenerate_split_mode = 1;
    const int status = split_face_edges_iso(&s.block, s.face_id, 2, 1.0, 5e-6);
    degenerate_split_mode = 0;
    ASSERT_EQ(status, 0);
    // Only the side u = 1 is cut in 3D; the u = 0 side keeps its edge for
    // v 1 .. 2 and the collapsed piece has none.
    EXPECT_EQ(s.block.num_ents, before + 3);
    const face *f = s.face_at(s.face_id);
    ASSERT_EQ(face_entry_count(f), 6);
    int without = 0;
    for (int k = 0; k < 6; k++)
        without += f->edgeptr[k] == 0;
    EXPECT_EQ(without, 1);
    EXPECT_EQ(f->edgeptr[5], 0);
    std::string why;
    EXPECT_EQ(check_brep_topology(&s.block, s.solid, 0, &why), 0) << why;
}

// A face whose side lies a little past the surface's edge (as crossings
// found again by inversion do): within ten times the split's tolerance
// (5e-6 in u,v here) the new boundary edge is taken to the surface's edge
// and the split is made; farther out it is refused and the store is left
// as it was.
TEST(IsoSplitAssembly, CrossingsJustPastTheSurfaceAreTakenToItsEdge)
{
    struct past_case {
        const char *what;
        double below;  // how far the bottom side lies below v = 0 (u,v)
        int status;
        int faces;
    };
    const past_case cases[] = {
        {"on the edge", 0.0, 0, 2},
        {"2e-5 past it", 2e-5, 0, 2},
        {"4.5e-5 past it", 4.5e-5, 0, 2},
        {"1e-3 past it", 1e-3, -1, 1},
    };
    for (const past_case &c : cases) {
        SCOPED_TRACE(c.what);
        IsaStore s;
        s.build({{{0, -c.below}, {10, -c.below}, {10, 4}, {0, 4}}});
        const int before = s.block.num_ents;
        int made = 0, *ids = nullptr;
        const int status = split_face_at_iso(&s.block, s.face_id, 1, 5.0, &made, &ids);
        EXPECT_EQ(c.status, status);
        EXPECT_EQ(c.faces, made + 1);
        if (status != 0) {
            EXPECT_EQ(before, s.block.num_ents);
            std::free(ids);
            continue;
        }
        s.add_to_solid(ids, made);
        std::free(ids);
        std::string why;
        EXPECT_EQ(check_brep_topology(&s.block, s.solid, 0, &why), 0) << why;
        // The boundary edge along u = 5 runs within the surface, from
        // v = 0 up to v = 4.
        int along = 0;
        for (int id = before; id < s.block.num_ents; id++) {
            const gco_data &e = s.block.gco_data[id];
            if (!e.header || e.header->entity_type != EDGE || static_cast<const edge *>(e.entity)->nface != 2)
                continue;
            const edge *d = static_cast<const edge *>(e.entity);
            double lo = 1e9, hi = -1e9;
            for (int x = 0; x < 2; x++) {
                const double *o = static_cast<const vertex *>(s.block.gco_data[d->vertid[x]].entity)->org;
                EXPECT_NEAR(5.0, o[0], 1e-9);
                lo = std::fmin(lo, o[1]), hi = std::fmax(hi, o[1]);
            }
            EXPECT_NEAR(-c.below, lo, 1e-4);
            EXPECT_NEAR(4.0, hi, 1e-9);
            along++;
        }
        EXPECT_EQ(1, along);
    }
}

TEST(IsoSplitAssembly, RefusedSplitLeavesTheStoreAsItWas)
{
    IsaStore s;
    s.build({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{6, 4}, {6, 6}, {8, 6}, {8, 4}}});
    auto text = [&]() {
        std::ostringstream o;
        o.precision(17);
        o << s.block.num_ents << "\n";
        for (int id = 0; id < s.block.capacity; id++) {
            const gco_data &e = s.block.gco_data[id];
            o << id << " " << e.he_id << " " << (e.header ? int(e.header->entity_type) : -1);
            if (e.header && e.entity && e.header->entity_type == FACE) {
                const face *f = static_cast<const face *>(e.entity);
                for (int k = 0, n = face_entry_count(f); k < n; k++) {
                    o << " " << f->edgeptr[k];
                    for (int i = 0; i < 4 * f->edgecurve[k]->npoints; i++)
                        o << "," << f->edgecurve[k]->points[i];
                }
            } else if (e.header && e.entity && e.header->entity_type == EDGE) {
                const edge *d = static_cast<const edge *>(e.entity);
                o << " " << d->curvid << " " << d->nface << " " << d->faceid[0] << " " << d->faceid[1] << " "
                  << d->vertid[0] << " " << d->vertid[1];
            } else if (e.header && e.entity && e.header->entity_type == VERTEX) {
                const vertex *v = static_cast<const vertex *>(e.entity);
                for (int i = 0; i < v->ncurves; i++)
                    o << " " << v->edgelist[i];
            }
            o << "\n";
        }
        return o.str();
    };
    // Room for the edge cuts but not for the faces: the assembly's first
    // append must grow the store, which fails.
    ASSERT_EQ(reserve_gco_entries(&s.block, 20), 0);
    while (s.block.capacity - s.block.num_ents > 6)
        add_gco_entry(&s.block);
    const std::string before = text();
    gco_fail_growth_after(0);
    int made = 0, *ids = nullptr;
    const int status = split_face_at_iso(&s.block, s.face_id, 1, 5.0, &made, &ids);
    gco_fail_growth_after(-1);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(ids, nullptr);
    EXPECT_EQ(text(), before);
}

TEST(SplitCheckPoints, PointInUvPolygon)
{
    const double ccw[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    const double cw[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    struct Row {
        const double *poly;
        double u, v;
        int where;
    } rows[] = {
        {ccw, 0.5, 0.5, 0},        {ccw, 2, 0.5, -1}, {ccw, 0, 0.5, 1},    {ccw, 1, 1, 1},
        {ccw, 0.5, 1.0000001, -1}, {cw, 0.5, 0.5, 0}, {cw, 0.25, 0.75, 0}, {cw, 1, 0.5, 1},
    };
    for (const auto &r : rows) {
        const double p[2] = {r.u, r.v};
        EXPECT_EQ(point_in_uv_polygon(4, r.poly, p), r.where) << r.u << " " << r.v;
    }
}

int isa_facet_point_count(gco_block *b, int id)
{
    const attributes *a = b->gco_data[id].attributes;
    int n = 0;
    for (int row = 0; a && row < a->count; row++)
        n += a->items[row].code == 241103;
    return n;
}

TEST(SplitCheckPoints, PointsFollowTheirPieces)
{
    IsaStore s;
    s.build({{{0, 0}, {10, 0}, {10, 4}, {0, 4}}});
    // Three points inside, one on the split line, one off the face.
    const double pts[5][2] = {{2, 2}, {7, 3}, {9, 1}, {5, 2}, {12, 2}};
    for (const auto &q : pts) {
        const double P[3] = {q[0], q[1], 0};
        ASSERT_EQ(put_facet_point_attr(s.block.gco_data, s.face_id, P, q), 0);
    }
    gco_block temp{};
    init_gco_block(&temp, 1);
    const int32_t sid = s.surface;
    ASSERT_EQ(copy_gco_entity_list(s.block.gco_data, &sid, 1, &temp, s.block.num_ents), 0);
    int made = 0, *ids = nullptr;
    ASSERT_EQ(split_face_at_iso(&s.block, s.face_id, 1, 5.0, &made, &ids), 0);
    ASSERT_EQ(made, 1);
    const int faces[2] = {s.face_id, ids[0]};
    std::free(ids);
    const int saved = translator_options.surf_check;
    translator_options.surf_check = 1;
    EXPECT_EQ(apportion_surface_check_data(s.block.gco_data, faces, 2, &temp, 0), 0);
    translator_options.surf_check = saved;
    free_gco_block(&temp);
    // (2, 2) and the point off the face stay with the first face, (7, 3)
    // and (9, 1) go to the second, the point on the line to both.
    EXPECT_EQ(isa_facet_point_count(&s.block, faces[0]), 3);
    EXPECT_EQ(isa_facet_point_count(&s.block, faces[1]), 3);
}

}  // namespace
