// The project primitive: the boundary curves of a surface base (against
// Open CASCADE's iso curves of the same surface), the boundary fix that
// keeps a projected boundary from collapsing, and the whole primitive
// through the CSG pass: a surface wrapped into an open solid whose face,
// swept by Open CASCADE along the direction onto the plane, gives the
// solid the PRIMSOL describes. Lengths in model units (millimetres).
#include "catia4_read/csg/project_open_solid.h"
#include "catia4_read/csg/project_prim.h"
#include "catia4_read/csg/surface_base.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/csg/contour_occt.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_model_csg_surfaces.h"

#include <cmath>
#include <string>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#endif

namespace {
// A psurface of cols x rows poles (x, y, z, weight per pole, row after
// row), degrees du, dv and the stored knots (the store's convention: the
// clamped vector without its first and last value).
psurface *prj_surface(int du, int dv, int cols, int rows, const std::vector<double> &poles,
                      const std::vector<double> &uk, const std::vector<double> &vk, bool rational)
{
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, du, dv, cols, rows, poles.data(), 0.0, uk.data(), vk.data(), origin, 0, 0,
                           rational ? 1 : 0, 0, 0, 0, 0);
}

// A flat 3 x 3 pole net at height z over x = 0, 1, 2 and y = 0, 1, 2,
// bi-quadratic, with pole (0, 1) (row 0, column 1) at x1 and pole (0, 2)
// at x2.
psurface *prj_flat(double z, double x1, double x2)
{
    std::vector<double> poles;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            poles.insert(poles.end(), {r == 0 && c == 1 ? x1 : r == 0 && c == 2 ? x2 : double(c), double(r), z, 1});
    return prj_surface(2, 2, 3, 3, poles, {0, 0, 1, 1}, {0, 0, 1, 1}, false);
}
}  // namespace

#ifdef QX_HAVE_OCCT
namespace {
Handle(Geom_BSplineSurface) prj_occ(const psurface *s)
{
    auto flat = [](const double *k, int n, std::vector<double> &d, std::vector<int> &m) {
        std::vector<double> all(k, k + n);
        all.insert(all.begin(), all.front());
        all.push_back(all.back());
        for (double v : all) {
            if (!d.empty() && v == d.back())
                ++m.back();
            else
                d.push_back(v), m.push_back(1);
        }
    };
    std::vector<double> ud, vd;
    std::vector<int> um, vm;
    flat(s->uknots, s->ncols + s->degree_u - 1, ud, um);
    flat(s->vknots, s->nrows + s->degree_v - 1, vd, vm);
    TColgp_Array2OfPnt poles(1, s->ncols, 1, s->nrows);
    TColStd_Array2OfReal weights(1, s->ncols, 1, s->nrows);
    for (int r = 0; r < s->nrows; ++r)
        for (int c = 0; c < s->ncols; ++c) {
            const double *p = s->rows[r] + 4 * c;
            poles.SetValue(c + 1, r + 1, gp_Pnt(p[0] + s->origin[0], p[1] + s->origin[1], p[2] + s->origin[2]));
            weights.SetValue(c + 1, r + 1, p[3]);
        }
    TColStd_Array1OfReal UK(1, int(ud.size())), VK(1, int(vd.size()));
    TColStd_Array1OfInteger UM(1, int(um.size())), VM(1, int(vm.size()));
    for (size_t i = 0; i < ud.size(); ++i)
        UK.SetValue(int(i) + 1, ud[i]), UM.SetValue(int(i) + 1, um[i]);
    for (size_t i = 0; i < vd.size(); ++i)
        VK.SetValue(int(i) + 1, vd[i]), VM.SetValue(int(i) + 1, vm[i]);
    return new Geom_BSplineSurface(poles, weights, UK, VK, UM, VM, s->degree_u, s->degree_v);
}

// The planar face of the store face's loop (each edge on its curve, in
// loop order) swept by Open CASCADE along d for the distance from the
// face's plane to the projection plane.
TopoDS_Shape prj_swept(const gco_block &store, const face *f, const double d[3], const double plane[9])
{
    BRepBuilderAPI_MakeWire wire;
    double start[3] = {0, 0, 0};
    for (int k = 0; k < f->nedges[0]; ++k) {
        const edge *e = static_cast<const edge *>(store.gco_data[f->edgeptr[k]].entity);
        const pcurve *pc = static_cast<const pcurve *>(store.gco_data[e->curvid].entity);
        std::vector<double> kn;
        Handle(Geom_BSplineCurve) c = cc_occ(*pc, &kn);
        if (k == 0)
            cc_occ_end(*pc, false, start);
        wire.Add(BRepBuilderAPI_MakeEdge(c));
    }
    const TopoDS_Face planar = BRepBuilderAPI_MakeFace(wire.Wire(), true);
    // Distance along d from the face's start point to the plane.
    const double n[3] = {plane[4] * plane[8] - plane[5] * plane[7], plane[5] * plane[6] - plane[3] * plane[8],
                         plane[3] * plane[7] - plane[4] * plane[6]};
    const double s = ((plane[0] - start[0]) * n[0] + (plane[1] - start[1]) * n[1] + (plane[2] - start[2]) * n[2]) /
                     (d[0] * n[0] + d[1] * n[1] + d[2] * n[2]);
    return BRepPrimAPI_MakePrism(planar, gp_Vec(s * d[0], s * d[1], s * d[2]));
}
}  // namespace

// Each boundary curve is Open CASCADE's iso curve of the same surface: a
// rational bi-quadratic net on non-uniform knots, boundaries 2 and 3
// running against their parameter (their knots mirrored), at every sample
// within 1e-12 mm; a collapsed boundary gives no curve.
TEST(ProjectBoundaryCurves, BoundariesAreTheSurfaceIsoCurves)
{
    const double w = std::sqrt(0.5);
    std::vector<double> poles;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const double wt = c == 1 ? w : r == 1 ? 0.8 : 1.0;
            poles.insert(poles.end(), {c * 1.5 + 0.1 * r * r, r * 2.0 - 0.2 * c, 0.3 * c * r + (c == 2 ? 1 : 0), wt});
        }
    psurface *s = prj_surface(2, 2, 4, 3, poles, {0, 0, 0.3, 1, 1}, {-1, -1, 4, 4}, true);
    ASSERT_NE(nullptr, s);
    Handle(Geom_BSplineSurface) ref = prj_occ(s);
    const double u0 = 0, u1 = 1, v0 = -1, v1 = 4;
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        pcurve *pc = extract_boundary_pcurve(s, b);
        ASSERT_NE(nullptr, pc);
        EXPECT_EQ(1, pc->rational);
        std::vector<double> kn;
        Handle(Geom_BSplineCurve) ours = cc_occ(*pc, &kn);
        Handle(Geom_Curve) iso = b == 0   ? ref->VIso(v0)
                                 : b == 1 ? ref->UIso(u1)
                                 : b == 2 ? ref->VIso(v1)
                                          : ref->UIso(u0);
        const double lo = b % 2 == 0 ? u0 : v0, hi = b % 2 == 0 ? u1 : v1;
        EXPECT_EQ(lo, pc->trim_start);
        EXPECT_EQ(hi, pc->trim_end);
        for (int i = 0; i <= 10; ++i) {
            const double t = lo + (hi - lo) * i / 10.0;
            const gp_Pnt p = ours->Value(t), q = iso->Value(b >= 2 ? lo + hi - t : t);
            EXPECT_NEAR(0.0, p.Distance(q), 1e-12) << t;
        }
        free_pcurve(&pc);
    }
    free_psurface(&s);
    // Row 0 collapsed to one point: boundary 0 gives none, the others do.
    std::vector<double> cone;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            cone.insert(cone.end(), {r * double(c), r * 1.0, r * 2.0, 1});
    psurface *t = prj_surface(1, 1, 2, 2, cone, {0, 1}, {0, 1}, false);
    pcurve *none = extract_boundary_pcurve(t, 0);
    EXPECT_EQ(nullptr, none);
    for (int b = 1; b < 4; ++b) {
        pcurve *pc = extract_boundary_pcurve(t, b);
        EXPECT_NE(nullptr, pc) << b;
        free_pcurve(&pc);
    }
    free_psurface(&t);
}
#endif

class ProjectFixTest : public StoreReadTest {};

// The boundary fix with t = 0.01 mm over the plane z = 0, direction z: a
// second pole whose projection lies within t of the end pole's is moved
// so that it lies 2t from it (towards the third); one that lies 0.05 (past
// t, within the square root of t) stays; three within t, or a direction in
// the plane, fail with their line. Poles within t of the plane go onto it.
TEST_F(ProjectFixTest, SecondPoleKeptFromTheEndPolesProjection)
{
    struct row {
        const char *name;
        double x1, x2;
        double D[3];
        int result;
        double want_x1;
        const char *line;
    } rows[] = {
        {"within t", 0.005, 2, {0, 0, 1}, 0, 0.02, nullptr},
        {"within t, slanted", 0.005, 2, {0, 0.6, 0.8}, 0, 0.02, nullptr},
        {"within the root of t", 0.05, 2, {0, 0, 1}, 0, 0.05, nullptr},
        {"three within t",
         0.003,
         0.006,
         {0, 0, 1},
         -1,
         0.003,
         "Error: projection primitive projected surface becomes degenerate\n"},
        {"direction in the plane",
         0.005,
         2,
         {1, 0, 0},
         -1,
         0.005,
         "Error: projection primitive direction lies in its plane\n"},
    };
    const double frame[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        psurface *s = prj_flat(1.0, r.x1, r.x2);
        s->rows[2][4 * 1 + 2] = 0.004;  // pole (2, 1), on the last row: snapped onto the plane
        const size_t mark = progress_text().size();
        EXPECT_EQ(r.result, fix_projected_boundary_poles(frame, s, r.D, 0.01));
        const std::string said = progress_text().substr(mark);
        EXPECT_EQ(0.0, s->rows[2][4 * 1 + 2]);
        if (r.line) {
            EXPECT_NE(std::string::npos, said.find(r.line)) << said;
        }
        // The projection of pole (0, 1) along D onto z = 0.
        const double *q = s->rows[0] + 4;
        const double k = r.D[2] != 0 ? q[2] / r.D[2] : 0.0;
        const double proj_x = r.result == 0 ? q[0] - k * r.D[0] : q[0];
        EXPECT_NEAR(r.want_x1, proj_x, 1e-12);
        if (r.result == 0) {
            // The end pole (0, 0, 1) projects to y = -D.y / D.z.
            EXPECT_NEAR(-r.D[1] / r.D[2], q[1] - k * r.D[1], 1e-12) << "moved along the boundary's projection";
        }
        free_psurface(&s);
    }
}

class ProjectPrimTest : public StoreReadTest {
protected:
    const psol *primitive(int *id) const
    {
        const std::vector<int> solids = entries_of_type(CSGSOL);
        if (solids.size() != 1)
            return nullptr;
        const csol *c = static_cast<const csol *>(store_.gco_data[solids[0]].entity);
        *id = c->num_operations == 1 ? c->operations[0][1] : -1;
        return *id > 0 ? static_cast<const psol *>(store_.gco_data[*id].entity) : nullptr;
    }
};

// A unit square surface projected along z onto z = 10, and a triangle
// (the square with one boundary collapsed) likewise: the surface wrapped
// into an open solid of one face over its kept boundaries (four, then
// three edges, curves and vertices), the PRIMSOL naming that face, the
// unit direction and the plane; the face swept by Open CASCADE to the
// plane is a valid solid of volume 10 (5 for the triangle) within 1e-9
// relative. A plane base is refused with its line; a zero direction fails.
TEST_F(ProjectPrimTest, ASurfaceBaseBecomesAnOpenSolidSweptToThePlane)
{
    struct row {
        const char *name;
        double p11[3];
        double direction[3];
        bool plane_base;
        int edges;
        double volume;
        const char *line;
    } rows[] = {
        {"square", {1, 1, 0}, {0, 0, 2}, false, 4, 10, nullptr},
        {"triangle", {0, 1, 0}, {0, 0, 1}, false, 3, 5, nullptr},
        {"plane base", {1, 1, 0}, {0, 0, 1}, true, 0, 0, "Projection of CATIA entity type 4 not supported\n"},
        {"zero direction", {1, 1, 0}, {0, 0, 0}, false, 0, 0, "ERROR  : Unsupported primitive type 52 project\n"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = tmw_example_model("PROJECT PRIM", TMW_AIX, 1.0);
        const double p00[3] = {0, 0, 0}, p10[3] = {1, 0, 0}, p01[3] = {0, 1, 0};
        const int surface = tmw_add_bilinear_surface(m, "SQ1", p00, p10, p01, r.p11);
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        m.elements.push_back(tmw_plane_element("PLN1", o, u, v, m.form));
        tmw_csg_surface_spec s;
        s.name = "PRJ1";
        s.subtype = TMW_CSG_PROJECT;
        s.base = r.plane_base ? int(m.elements.size()) - 1 : surface;
        for (int k = 0; k < 3; ++k)
            s.direction[k] = r.direction[k];
        s.plane_origin[2] = 10;
        tmw_add_csg_lone_solid(m, "PROJ", tmw_add_csg_surface_prim(m, s));
        ASSERT_EQ(0, read(m, "project.model"));
        const std::string said = read_progress();
        int pid = -1;
        const psol *p = primitive(&pid);
        if (r.edges == 0) {
            EXPECT_EQ(nullptr, p) << said;
            EXPECT_NE(std::string::npos, said.find(r.line)) << said;
            EXPECT_NE(std::string::npos, said.find("Error: 1 CSG solids not read")) << said;
            continue;
        }
        ASSERT_NE(nullptr, p) << said;
        ASSERT_EQ(PSOL_PROJECT, p->psol_type);
        const pproj *pr = static_cast<const pproj *>(p->prim);
        ASSERT_EQ(FACE, store_.gco_data[pr->surface_id].header->entity_type);
        const face *f = static_cast<const face *>(store_.gco_data[pr->surface_id].entity);
        ASSERT_EQ(1, f->ndom);
        EXPECT_EQ(r.edges, f->nedges[0]);
        for (int k = 0; k < f->nedges[0]; ++k) {
            EXPECT_GT(f->edgeptr[k], 0) << k;
            ASSERT_NE(nullptr, f->edgecurve[k]) << k;
        }
        EXPECT_EQ(OPENSOL, store_.gco_data[f->solid].header->entity_type);
        EXPECT_EQ(size_t(r.edges), entries_of_type(EDGE).size());
        EXPECT_EQ(size_t(r.edges), entries_of_type(VERTEX).size());
        EXPECT_EQ(size_t(r.edges), entries_of_type(PCURVE).size());
        const double want_d[3] = {0, 0, 1}, want_plane[9] = {0, 0, 10, 1, 0, 0, 0, 1, 0};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(want_d[k], pr->direction[k], 1e-15) << k;
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(want_plane[k], pr->plane[k], 1e-15) << k;
#ifdef QX_HAVE_OCCT
        const TopoDS_Shape body = prj_swept(store_, f, pr->direction, pr->plane);
        EXPECT_TRUE(BRepCheck_Analyzer(body).IsValid());
        GProp_GProps props;
        BRepGProp::VolumeProperties(body, props);
        EXPECT_NEAR(r.volume, std::fabs(props.Mass()), 1e-9 * r.volume);
#endif
    }
}

// A face base: each disc of a cylinder of radius 2 and height 3 (their
// arcs shared with the side, one disc using them against their direction)
// projected along z onto z = 10. Every edge of the face ends forward:
// direction 1, its vertices at its curve's start and end, each edge
// starting where the one before it ends; Open CASCADE's sweep of the face
// is a valid solid of volume 4 pi (10 - z) within 1e-8 relative.
TEST_F(ProjectPrimTest, AFaceBaseEndsWithEveryEdgeForward)
{
    tmw_model m = tmw_example_model("PROJECT FACE", TMW_AIX, 1.0);
    const double centre[2] = {0, 0};
    const std::vector<int> faces = tmw_add_cylinder_faces(m, centre, 2, 3);
    tmw_csg_surface_spec s;
    s.name = "PRJF";
    s.subtype = TMW_CSG_PROJECT;
    s.plane_origin[2] = 10;
    int discs = 0;
    for (int f : faces) {
        reset_read();
        tmw_model mm = m;
        s.base = f;
        tmw_add_csg_lone_solid(mm, "PROJF", tmw_add_csg_surface_prim(mm, s));
        ASSERT_EQ(0, read(mm, "project_face.model"));
        int pid = -1;
        const psol *p = primitive(&pid);
        ASSERT_NE(nullptr, p) << read_progress();
        const pproj *pr = static_cast<const pproj *>(p->prim);
        const face *fr = static_cast<const face *>(store_.gco_data[pr->surface_id].entity);
        if (store_.gco_data[fr->surfid].header->entity_type != PLANE)
            continue;
        SCOPED_TRACE(discs);
        ++discs;
        ASSERT_EQ(1, fr->ndom);
#ifdef QX_HAVE_OCCT
        double z = 0, last_end[3] = {0, 0, 0};
        for (int k = 0; k < fr->nedges[0]; ++k) {
            EXPECT_EQ(1, fr->direction[k]) << k;
            const edge *e = static_cast<const edge *>(store_.gco_data[fr->edgeptr[k]].entity);
            ASSERT_EQ(PCURVE, store_.gco_data[e->curvid].header->entity_type) << k;
            const pcurve *pc = static_cast<const pcurve *>(store_.gco_data[e->curvid].entity);
            double a[3], b[3];
            cc_occ_end(*pc, false, a);
            cc_occ_end(*pc, true, b);
            const double *va = static_cast<const vertex *>(store_.gco_data[e->vertid[0]].entity)->org;
            const double *vb = static_cast<const vertex *>(store_.gco_data[e->vertid[1]].entity)->org;
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(a[c], va[c], 1e-9) << k;
                EXPECT_NEAR(b[c], vb[c], 1e-9) << k;
                if (k > 0) {
                    EXPECT_NEAR(last_end[c], a[c], 1e-9) << k;
                }
                last_end[c] = b[c];
            }
            z = a[2];
        }
        const TopoDS_Shape body = prj_swept(store_, fr, pr->direction, pr->plane);
        EXPECT_TRUE(BRepCheck_Analyzer(body).IsValid());
        GProp_GProps props;
        BRepGProp::VolumeProperties(body, props);
        const double want = 4 * std::acos(-1.0) * (10 - z);
        EXPECT_NEAR(want, std::fabs(props.Mass()), 1e-8 * want);
#endif
    }
    EXPECT_EQ(2, discs);
}
