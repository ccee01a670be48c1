// Whole solids through the preparation: prisms over a triangle whose third
// side is bent at a random point (a creased psurface face and creased
// polyline edges). The prepared copy keeps V - E + F = 2 and a consistent
// topology, and, rebuilt through Open CASCADE as a reference, passes its
// checker with the prism's volume.
#include "brep/prep/brep_preparation.h"

#include "gco/store/store.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/brep/prep/prep_occt.h"
#include "tests/support/store/topology_checker.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Solid.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#endif

namespace {

// A store with one solid in it and the volume that solid should have. The volume comes from plane
// geometry in make_bent_prism, not from the store, so it can serve as an independent reference for
// the rebuilt solid.
struct BentPrism {
    brep_test_store st;
    int solid = -1;
    double volume = 0;
};

// The prism of height h over A(0,0) B(10,0) C(10,10), its side C-A bent
// at K: faces bottom, top, AB, BC and the bent side (a degree-1 psurface
// with a crease at K), the edges C-K-A of bottom and top as degree-1
// pcurves with a crease at K.
void make_bent_prism(BentPrism &p, const double K[2], double h)
{
    brep_test_store &st = p.st;
    const double A[2] = {0, 0}, B[2] = {10, 0}, C[2] = {10, 10};
    // Adds a bilinear patch with corners o, o + u, o + v and o + u + v. The poles run along u
    // first, so the patch normal is u x v, and u and v must not be parallel.
    auto flat = [&](const double *o, const double *u, const double *v) {
        std::vector<double> poles = {
            o[0],        o[1],        o[2],        1, o[0] + u[0],        o[1] + u[1],        o[2] + u[2],        1,
            o[0] + v[0], o[1] + v[1], o[2] + v[2], 1, o[0] + u[0] + v[0], o[1] + u[1] + v[1], o[2] + u[2] + v[2], 1};
        const double k[2] = {0, 1}, origin[3] = {0, 0, 0};
        return st.add(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles.data(), 0.0, k, k, origin, 0, 0, 0, 0, 0, 0, 0));
    };
    // The bottom and top patches span -1 to 11 in x and y, one unit beyond the triangle on each
    // side, so their loops trim the patch instead of following its border.
    const double o0[3] = {-1, -1, 0}, o1[3] = {-1, -1, h}, ux[3] = {12, 0, 0}, vy[3] = {0, 12, 0}, up[3] = {0, 0, h};
    int s_bottom = flat(o0, ux, vy), s_top = flat(o1, ux, vy);
    const double a0[3] = {A[0], A[1], 0}, b0[3] = {B[0], B[1], 0}, ab[3] = {B[0] - A[0], B[1] - A[1], 0};
    const double bc[3] = {C[0] - B[0], C[1] - B[1], 0};
    // The side patches fit their faces exactly. With the base edge as u and the height as v the
    // normals point outwards: AB gives -y, BC gives +x.
    int s_ab = flat(a0, ab, up), s_bc = flat(b0, bc, up);
    std::vector<double> bent;
    // Two rows of three poles, z = 0 and then z = h, each running C, K, A. Going from C to A, not
    // A to C, makes u x v point away from B, out of the prism.
    for (double z : {0.0, h})
        for (const double *q : {C, K, A})
            bent.insert(bent.end(), {q[0], q[1], z, 1});
    // Degree 1 with three poles takes 3 + 1 - 1 = 3 stored knots, so each pole sits at its own
    // knot and the crease through K is the line u = 1.
    const double uk[3] = {0, 1, 2}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
    int s_bent =
        st.add(PSURFACE, create_psurface(802, 1, 1, 3, 2, bent.data(), 0.0, uk, vk, origin, 0, 0, 0, 0, 0, 0, 0));

    double P[6][3];
    const double *base[3] = {A, B, C};
    int V[6];
    for (int i = 0; i < 6; i++) {
        // Corner i + 3 lies straight above corner i: 0 1 2 are A B C at z = 0, and 3 4 5 the same
        // at z = h.
        P[i][0] = base[i % 3][0], P[i][1] = base[i % 3][1], P[i][2] = i < 3 ? 0 : h;
        // Made without an edge list because the edges need these ids first; the records are
        // replaced at the end, under the same ids.
        V[i] = st.add(VERTEX, create_vertex(2300, P[i], 0, 0, nullptr));
    }
    auto line = [&](int a, int b) {
        return st.add(STRING, create_string(302, P[a][0], P[a][1], P[a][2], P[b][0], P[b][1], P[b][2], 304));
    };
    // Runs C, K, A with knots 0 1 2, like the rows of the bent surface. Edges on it must therefore
    // start at the C corner and end at the A corner.
    auto bent_curve = [&](double z) {
        std::vector<double> q = {C[0], C[1], z, 1, K[0], K[1], z, 1, A[0], A[1], z, 1};
        return st.add(PCURVE, prep_pcurve(1, q, {0, 1, 2}));
    };
    int32_t none[2] = {-1, -1};
    auto edge_of = [&](int curve, int a, int b) {
        int32_t ends[2] = {V[a], V[b]};
        return st.add(EDGE, create_edge(2200, curve, 0, none, ends));
    };
    // A=0 B=1 C=2 bottom, 3 4 5 top.
    int eAB0 = edge_of(line(0, 1), 0, 1), eBC0 = edge_of(line(1, 2), 1, 2), eCA0 = edge_of(bent_curve(0), 2, 0);
    int eAB1 = edge_of(line(3, 4), 3, 4), eBC1 = edge_of(line(4, 5), 4, 5), eCA1 = edge_of(bent_curve(h), 5, 3);
    int vA = edge_of(line(0, 3), 0, 3), vB = edge_of(line(1, 4), 1, 4), vC = edge_of(line(2, 5), 2, 5);
    // Each edge is used by two faces with opposite senses, and each loop joins head to tail. The
    // bottom, for example, goes A to C, C to B, B to A, which is anticlockwise seen from below.
    // Changing one sense breaks both rules.
    std::vector<int> faces = {st.add_face(s_bottom, {eCA0, eBC0, eAB0}, {-1, -1, -1}),
                              st.add_face(s_top, {eAB1, eBC1, eCA1}, {1, 1, 1}),
                              st.add_face(s_ab, {eAB0, vB, eAB1, vA}, {1, 1, -1, -1}),
                              st.add_face(s_bc, {eBC0, vC, eBC1, vB}, {1, 1, -1, -1}),
                              st.add_face(s_bent, {eCA0, vA, eCA1, vC}, {1, 1, -1, -1})};
    std::map<int, std::vector<int>> vertex_edges;
    for (int f : faces) {
        face *fr = st.face_at(f);
        for (int k = 0; k < fr->nedges[0]; k++) {
            edge *e = static_cast<edge *>(st.block.gco_data[fr->edgeptr[k]].entity);
            // An edge has room for two face ids, so the count is tested before one is appended.
            if (e->nface < 2)
                e->faceid[e->nface++] = f;
        }
    }
    // Three edges meet at each corner; A, for example, gets eAB0, eCA0 and vA.
    for (int e : {eAB0, eBC0, eCA0, eAB1, eBC1, eCA1, vA, vB, vC}) {
        const edge *er = static_cast<const edge *>(st.block.gco_data[e].entity);
        vertex_edges[er->vertid[0]].push_back(e);
        vertex_edges[er->vertid[1]].push_back(e);
    }
    const int32_t nfaces[1] = {5};
    std::vector<int32_t> fids(faces.begin(), faces.end());
    p.solid = st.add(BREPSOL, create_bsolid(2400, 1, 1, nfaces, fids.data()));
    // The solid's record needs the face ids, so the faces can learn the solid's id only now.
    for (int f : faces)
        st.face_at(f)->solid = p.solid;
    for (int i = 0; i < 6; i++) {
        vertex *vr = static_cast<vertex *>(st.block.gco_data[V[i]].entity);
        // The old record is freed and a new one with the full edge list put in the same entry. The
        // id stays, so the vertid values in the edges remain valid.
        free_vertex(&vr);
        std::vector<int32_t> &l = vertex_edges[V[i]];
        st.block.gco_data[V[i]].entity = create_vertex(2300, P[i], p.solid, (int)l.size(), l.data());
    }
    // The base: the triangle less the triangle A K C cut off by the bend
    // (K inside the triangle bends inwards).
    const double tri = 50.0, cut = 0.5 * std::fabs((K[0] - A[0]) * (C[1] - A[1]) - (K[1] - A[1]) * (C[0] - A[0]));
    // For K = (4, 3) and h = 2 the cut is 0.5 * |40 - 30| = 5 and the volume (50 - 5) * 2 = 90.
    // Subtracting the cut is right only while K lies on B's side of the line CA.
    p.volume = (tri - cut) * h;
}

#ifdef QX_HAVE_OCCT
// The solid rebuilt in Open CASCADE from the store's surfaces and edges;
// valid and its volume, or an empty answer.
bool prepared_occt_solid(const gco_block &b, int solid, double *volume, std::string *why)
{
    // Vertices and edges are cached by store id, so neighbouring faces get the same Open CASCADE
    // edge and edges that meet get the same vertex.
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
            const pcurve *pc = static_cast<const pcurve *>(c.entity);
            Handle(Geom_BSplineCurve) curve = prep_occt_curve(pc);
            // A trimmed pcurve gives the edge just its trim range, otherwise the whole curve is
            // used. The vertices must lie at the curve's points for s and t, or the edge can't be
            // built.
            double s = pc->trim ? pc->trim_start : curve->FirstParameter(),
                   t = pc->trim ? pc->trim_end : curve->LastParameter();
            made = BRepBuilderAPI_MakeEdge(curve, v0, v1, s, t);
        } else {
            // Any other curve type becomes the straight segment between the two vertices, which
            // suits STRING edges but would lose the shape of a curved one.
            made = BRepBuilderAPI_MakeEdge(v0, v1);
        }
        return edges[id] = made;
    };
    const brep *sb = static_cast<const brep *>(b.gco_data[solid].entity);
    BRepBuilderAPI_Sewing sewing(1e-6);
    // Reads the faces of the first shell; the entry behind each surfid must be a psurface, as the
    // cast doesn't check it.
    for (int i = 0; i < sb->nfaces[0]; i++) {
        const face *f = static_cast<const face *>(b.gco_data[sb->faceid[i]].entity);
        const psurface *s = static_cast<const psurface *>(b.gco_data[f->surfid].entity);
        // The store keeps rows along v with four values a pole, Open CASCADE indexes (u, v) from
        // 1, hence (c + 1, r + 1). The weights are not passed on, so the surface must be
        // non-rational.
        TColgp_Array2OfPnt poles(1, s->ncols, 1, s->nrows);
        for (int r = 0; r < s->nrows; r++)
            for (int c = 0; c < s->ncols; c++)
                poles(c + 1, r + 1) = gp_Pnt(s->rows[r][4 * c] + s->origin[0], s->rows[r][4 * c + 1] + s->origin[1],
                                             s->rows[r][4 * c + 2] + s->origin[2]);
        // One-element arrays as a start; prep_occt_knots resizes them. The bent side's u knots 0 1
        // 2 get multiplicities 2 1 2, whose sum 5 is poles + degree + 1.
        TColStd_Array1OfReal UK(1, 1), VK(1, 1);
        TColStd_Array1OfInteger UM(1, 1), VM(1, 1);
        prep_occt_knots(s->uknots, s->ncols + s->degree_u - 1, UK, UM);
        prep_occt_knots(s->vknots, s->nrows + s->degree_v - 1, VK, VM);
        Handle(Geom_BSplineSurface) surface = new Geom_BSplineSurface(poles, UK, VK, UM, VM, s->degree_u, s->degree_v);
        BRepBuilderAPI_MakeWire wire;
        for (int k = 0; k < f->nedges[0]; k++) {
            TopoDS_Edge e = edge_of(f->edgeptr[k]);
            // The cached edge keeps its own direction; a reversed copy goes into the wire, since
            // the other face needs the opposite sense.
            wire.Add(f->direction[k] < 0 ? TopoDS::Edge(e.Reversed()) : e);
        }
        if (!wire.IsDone()) {
            *why = "wire of face " + std::to_string(sb->faceid[i]);
            return false;
        }
        // The last argument lets Open CASCADE turn a wire that would bound the outside of the
        // surface patch.
        TopoDS_Face made = BRepBuilderAPI_MakeFace(surface, wire.Wire(), Standard_True);
        ShapeFix_Face fix(made);
        fix.Perform();
        sewing.Add(fix.Face());
    }
    sewing.Perform();
    TopoDS_Shape sewn = sewing.SewedShape();
    // Takes the first shell found and ignores others.
    TopExp_Explorer shells(sewn, TopAbs_SHELL);
    if (!shells.More()) {
        *why = "no shell";
        return false;
    }
    BRepBuilderAPI_MakeSolid maker(TopoDS::Shell(shells.Current()));
    ShapeFix_Solid fix_solid(maker.Solid());
    fix_solid.Perform();
    TopoDS_Shape result = fix_solid.Solid();
    if (!BRepCheck_Analyzer(result).IsValid()) {
        *why = "checker refuses the solid";
        return false;
    }
    GProp_GProps props;
    // The computed volume is signed by the solid's orientation, so its absolute value is returned.
    BRepGProp::VolumeProperties(result, props);
    *volume = std::fabs(props.Mass());
    return true;
}
#endif

TEST(PreparedSolids, BentPrismsKeepTheirTopologyAndShape)
{
    // The fixed seed repeats the same prisms on each run of a build; changing the order of the
    // draws changes them.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> kx(2, 8), ky(0.2, 0.8), hz(1, 6);
    for (int trial = 0; trial < 12; trial++) {
        SCOPED_TRACE(trial);
        // K between A and C, pushed inside the triangle by a fraction of its width.
        const double x = kx(rng), K[2] = {x, x * (1 - ky(rng) * 0.5)};
        BentPrism p;
        make_bent_prism(p, K, hz(rng));
        std::string why;
        // The input is checked first, so that a later failure points to the preparation and not to
        // the fixture.
        ASSERT_EQ(0, check_brep_topology(&p.st.block, p.solid, 0, &why)) << why;
        // count goes in as the number of source entries and comes back as that of the copy.
        int new_block = 0, count = p.st.block.num_ents, capacity = 0;
        gco_data *copy = nullptr;
        prepare_brep(p.st.block.gco_data, p.solid, &new_block, &copy, &count, &capacity);
        ASSERT_EQ(1, new_block);
        ASSERT_LE(count, capacity);
        // Wraps the copy without duplicating it, so the free at the end of the trial releases it.
        // In the copy the solid is entry 0, not p.solid.
        gco_block prepared{copy, count, capacity, -1};
        EXPECT_EQ(0, check_brep_topology(&prepared, 0, 0, &why)) << why;
        // The bent side split along its crease at K, the bent edges
        // divided there: two more vertices, three more edges (the halves of
        // both bent edges and the edge along the crease), one more face.
        int vertices = 0, edges = 0;
        // Counts over the whole block, so a vertex or edge left behind unused would show up too;
        // the faces come from the solid's own list.
        for (int i = 0; i < count; i++)
            if (copy[i].header && copy[i].entity)
                vertices += copy[i].header->entity_type == VERTEX, edges += copy[i].header->entity_type == EDGE;
        const int faces = static_cast<const brep *>(copy[0].entity)->nfaces[0];
        // The prism starts with 6 vertices, 9 edges and 5 faces, so the expected values are 6 + 2,
        // 9 + 3 and 5 + 1.
        EXPECT_EQ(8, vertices);
        EXPECT_EQ(12, edges);
        EXPECT_EQ(6, faces);
        EXPECT_EQ(2, vertices - edges + faces);
#ifdef QX_HAVE_OCCT
        double volume = 0;
        EXPECT_TRUE(prepared_occt_solid(prepared, 0, &volume, &why)) << why;
        // The tolerance is relative, a millionth of the expected volume, because the heights vary
        // from 1 to 6.
        EXPECT_NEAR(p.volume, volume, 1e-6 * p.volume);
#endif
        free_gco_block(&prepared);
    }
}

}  // namespace
