// Face facetting as its callers use it: the patches of the fixtures
// facetted within the tolerance (every vertex on the surface, triangles
// turned with the face and its corner normals, the area within the
// chord-error bound of the closed form, the plate's exactly that of its
// boundary polygon), two faces of a solid sharing their edge points, the
// store left as it was, and the refusals.
#include "brep/check/face_orientation.h"
#include "brep/facets/face_facets.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "tests/brep/facets/facet_solid_records.h"
#include "tests/brep/facets/facet_test_options.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BezierSurface.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>
#endif

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

const double face_pi = 4 * std::atan(1.0);

int face_facet_first_face(gco_block *s)
{
    for (int id = 0; id < s->num_ents; id++)
        if (facet_fixture_is(s, id, BREPSOL) || facet_fixture_is(s, id, OPENSOL))
            return static_cast<const brep *>(s->gco_data[id].entity)->faceid[0];
    return -1;
}

struct facetted_face_measures {
    double area = 0, worst_vertex = 0, boundary_area = 0;
    int against = 0, normals_against = 0, open_sides = 0, bad_sides = 0;
};

// The facets measured against the face they were made from.
void measure_facetted_face(gco_block *s, int face_id, const ogl_fsurf &r, facetted_face_measures &m)
{
    const face *f = static_cast<const face *>(s->gco_data[face_id].entity);
    double loops = 0.0;
    EXPECT_LT(give_faces_uv_curves(s), 0);
    // The facetter turns a face by its outer loop's sign; the whole-face
    // measure would read a clockwise patch of a torus as the rest of it.
    EXPECT_EQ(check_outer_loop_orientation(s->gco_data, s->num_ents, face_id, &loops), 0);
    const int front = f->dirn * (loops > 0 ? -1 : 1);
    for (int k = 0; k < r.npts; k++) {
        double out9[9], uv[2];
        ASSERT_EQ(project_point_to_gco_surface(r.points + 3 * k, s->gco_data, f->surfid, 1e-10, 0, 1, out9, uv), 0);
        m.worst_vertex = std::max(m.worst_vertex, std::hypot(r.points[3 * k] - out9[0], r.points[3 * k + 1] - out9[1],
                                                             r.points[3 * k + 2] - out9[2]));
    }
    std::map<std::pair<int, int>, int> sides;  // directed side -> uses
    for (int k = 0; k < r.nfacets; k++) {
        const ogl_facet &t = r.facets[k];
        ASSERT_EQ(t.nloops, 1);
        ASSERT_EQ(t.loops[0], 3);
        const int32_t *id = t.loops + 1;
        const double *a = r.points + 3 * id[0], *b = r.points + 3 * id[1], *c = r.points + 3 * id[2];
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double w[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        m.area += 0.5 * std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        const double g[3] = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
        double out9[9], uv[2], n[3];
        ASSERT_EQ(project_point_to_gco_surface(g, s->gco_data, f->surfid, 1e-10, 0, 1, out9, uv), 0);
        ASSERT_EQ(eval_gco_surface_unit_normal(s->gco_data, f->surfid, uv, n), 0);
        if ((w[0] * n[0] + w[1] * n[1] + w[2] * n[2]) * front <= 0)
            m.against++;
        for (int q = 0; q < 3; q++) {
            const double *cn = t.normals + 3 * q;
            if (w[0] * cn[0] + w[1] * cn[1] + w[2] * cn[2] <= 0)
                m.normals_against++;
            sides[{id[q], id[(q + 1) % 3]}]++;
        }
    }
    for (const auto &e : sides) {
        if (e.second > 1)
            m.bad_sides++;
        if (sides.count({e.first.second, e.first.first}))
            continue;
        m.open_sides++;
        // The boundary's own area, side by side, in the plane z = 0.
        const double *a = r.points + 3 * e.first.first, *b = r.points + 3 * e.first.second;
        m.boundary_area += 0.5 * (a[0] * b[1] - b[0] * a[1]);
    }
}

#ifdef QX_HAVE_OCCT
// The area of the fixture's twisted patch over 0.25 .. 0.75 each way.
// GCC 12 takes Open CASCADE's 2D array, inlined, for an array of its rows
// and warns of an index past them that is none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
double occt_trimmed_patch_area()
{
    TColgp_Array2OfPnt poles(1, 2, 1, 2);
    poles.SetValue(1, 1, gp_Pnt(0, 0, 0));
    poles.SetValue(2, 1, gp_Pnt(10, 0, 1));
    poles.SetValue(1, 2, gp_Pnt(0, 8, 2));
    poles.SetValue(2, 2, gp_Pnt(11, 9, -1));
    Handle(Geom_BezierSurface) s = new Geom_BezierSurface(poles);
    GProp_GProps props;
    const TopoDS_Shape trimmed = BRepBuilderAPI_MakeFace(s, 0.25, 0.75, 0.25, 0.75, 1e-9).Face();
    BRepGProp::SurfaceProperties(trimmed, props);
    return props.Mass();
}
#pragma GCC diagnostic pop
#endif

class FaceFacets : public FacetOptionsTest {};

TEST_F(FaceFacets, PatchesAreFacettedWithinTheTolerance)
{
    const double s3 = std::sin(0.3);
    struct face_case {
        const char *name;
        double area;    // closed form; below 0: none
        double radius;  // least radius of curvature; 0 for a plane
    } cases[] = {
        {"plate_hole", 100 - 4 * face_pi, 0},
        {"cyl_patch", 5 * face_pi / 2 * 4, 5},
        {"cone_patch", face_pi * s3 * (25 - 4) / 4, 2 * std::tan(0.3)},
        {"torus_patch", face_pi / 2 * 3 * (10 * 0.9 + 3 * (std::sin(1.2) - std::sin(0.3))), 3},
        {"psurf_trimmed", -1, 0},
    };
    const double tol = 0.01;
    for (const face_case &c : cases) {
        SCOPED_TRACE(c.name);
        facet_fixture_store s(c.name);
        const int face_id = face_facet_first_face(&s.block);
        ogl_fsurf r;
        init_ogl_fsurf(&r);
        ProgressCapture log;
        ASSERT_EQ(create_ogl_face_facets(s.block.gco_data, face_id, &r), 0) << log.text();
        ASSERT_GT(r.nfacets, 0);
        facetted_face_measures m;
        measure_facetted_face(&s.block, face_id, r, m);
        EXPECT_LE(m.worst_vertex, tol);
        EXPECT_EQ(m.against, 0);
        EXPECT_EQ(m.normals_against, 0);
        EXPECT_EQ(m.bad_sides, 0);
        EXPECT_GT(m.open_sides, 2);
        if (!std::strcmp(c.name, "plate_hole")) {
            // Flat: the triangles cover the boundary polygon exactly, and
            // that polygon's hole is the circle's inscribed polygon.
            EXPECT_NEAR(m.area, m.boundary_area, 1e-9);
            EXPECT_NEAR(m.area, c.area, 4 * face_pi * tol);
        } else if (c.area > 0) {
            // Chords of a curve of radius R within tol shorten it by at most
            // a fraction 2 tol / R, in each direction.
            EXPECT_NEAR(m.area, c.area, c.area * 4 * tol / c.radius);
        } else {
#ifdef QX_HAVE_OCCT
            EXPECT_NEAR(m.area, occt_trimmed_patch_area(), 1e-3 * m.area);
#endif
        }
        free_ogl_fsurf(&r);
    }
}

// Two faces of the box facetted apart meet in the same points along their
// edge.
TEST_F(FaceFacets, FacesOfASolidShareTheirEdgePoints)
{
    facet_fixture_store s("skew_box");
    const int face_id = face_facet_first_face(&s.block);
    const face *f0 = static_cast<const face *>(s.block.gco_data[face_id].entity);
    const edge *e = static_cast<const edge *>(s.block.gco_data[f0->edgeptr[0]].entity);
    const int other = e->faceid[0] == face_id ? e->faceid[1] : e->faceid[0];
    ogl_fsurf a, b;
    init_ogl_fsurf(&a);
    init_ogl_fsurf(&b);
    ASSERT_EQ(create_ogl_face_facets(s.block.gco_data, face_id, &a), 0);
    ASSERT_EQ(create_ogl_face_facets(s.block.gco_data, other, &b), 0);
    const vertex *v0 = static_cast<const vertex *>(s.block.gco_data[e->vertid[0]].entity);
    const vertex *v1 = static_cast<const vertex *>(s.block.gco_data[e->vertid[1]].entity);
    int on_edge = 0;
    for (int k = 0; k < a.npts; k++) {
        const double *p = a.points + 3 * k;
        double d[3], t[3];
        for (int q = 0; q < 3; q++) {
            d[q] = v1->org[q] - v0->org[q];
            t[q] = p[q] - v0->org[q];
        }
        const double along = (t[0] * d[0] + t[1] * d[1] + t[2] * d[2]) / (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double off = std::hypot(t[0] - along * d[0], t[1] - along * d[1], t[2] - along * d[2]);
        if (off > 1e-9 || along < -1e-9 || along > 1 + 1e-9)
            continue;
        on_edge++;
        double nearest = 1e30;
        for (int j = 0; j < b.npts; j++)
            nearest = std::min(
                nearest, std::hypot(b.points[3 * j] - p[0], b.points[3 * j + 1] - p[1], b.points[3 * j + 2] - p[2]));
        EXPECT_LT(nearest, 1e-12) << "point " << k;
    }
    EXPECT_GE(on_edge, 2);
    free_ogl_fsurf(&a);
    free_ogl_fsurf(&b);
}

// The store facetted from is left as it was; an entry that is no face, and
// a tolerance that is not positive, are refused with the record untouched.
TEST_F(FaceFacets, TheStoreIsUntouchedAndRefusalsLeaveTheRecord)
{
    facet_fixture_store s("cyl_patch");
    const int face_id = face_facet_first_face(&s.block);
    const int before = s.block.num_ents;
    const int surface = static_cast<const face *>(s.block.gco_data[face_id].entity)->surfid;
    ogl_fsurf r;
    init_ogl_fsurf(&r);
    ASSERT_EQ(create_ogl_face_facets(s.block.gco_data, face_id, &r), 0);
    EXPECT_EQ(s.block.num_ents, before);
    EXPECT_EQ(s.block.gco_data[surface].header->entity_type, CYLINDER);
    const face *f = static_cast<const face *>(s.block.gco_data[face_id].entity);
    for (int k = 0; f->edgecurve && k < face_entry_count(f); k++)
        EXPECT_EQ(f->edgecurve[k], nullptr) << "the store's face was given u,v curves";
    free_ogl_fsurf(&r);

    ogl_fsurf kept;
    init_ogl_fsurf(&kept);
    kept.npts = 77;
    EXPECT_EQ(create_ogl_face_facets(s.block.gco_data, surface, &kept), -1);
    EXPECT_EQ(kept.npts, 77);
    EXPECT_EQ(s.block.num_ents, before);

    // A negative tolerance takes the default; nothing above zero is refused.
    translator_options.surf_facet_tol = -1;
    translator_options.units_factor = 10;
    init_ogl_fsurf(&r);
    EXPECT_EQ(create_ogl_face_facets(s.block.gco_data, face_id, &r), 0);
    EXPECT_DOUBLE_EQ(translator_options.surf_facet_tol, 0.001);
    free_ogl_fsurf(&r);
    translator_options.surf_facet_tol = 0;
    ProgressCapture log;
    init_ogl_fsurf(&r);
    EXPECT_EQ(create_ogl_face_facets(s.block.gco_data, face_id, &r), -1);
    EXPECT_NE(log.text().find("is not positive"), std::string::npos);
    EXPECT_EQ(r.nfacets, 0);
}

// The fine and coarse facets of one face: a surface that the preparation
// makes a surface of revolution keeps its grid for both; any other has its
// grid cut to 3 values a direction, so fewer triangles over the same face,
// turned the same way.
TEST_F(FaceFacets, CoarseFacetsKeepOrThinTheGrid)
{
    struct coarse_case {
        const char *name;
        bool same_grid;
    } cases[] = {{"cyl_patch", true}, {"torus_patch", true}, {"psurf_trimmed", false}};
    for (const coarse_case &c : cases) {
        SCOPED_TRACE(c.name);
        facet_fixture_store s(c.name);
        const int face_id = face_facet_first_face(&s.block);
        ogl_fsurf fine, coarse, single;
        init_ogl_fsurf(&single);
        ProgressCapture log;
        ASSERT_EQ(create_ogl_face_facets2(s.block.gco_data, face_id, &fine, &coarse), 0) << log.text();
        ASSERT_EQ(create_ogl_face_facets(s.block.gco_data, face_id, &single), 0);
        EXPECT_EQ(fine.nfacets, single.nfacets);
        if (c.same_grid)
            EXPECT_EQ(coarse.nfacets, fine.nfacets);
        else
            EXPECT_LT(coarse.nfacets, fine.nfacets);
        facetted_face_measures mf, mc;
        measure_facetted_face(&s.block, face_id, fine, mf);
        measure_facetted_face(&s.block, face_id, coarse, mc);
        EXPECT_EQ(mc.against, 0);
        EXPECT_EQ(mc.normals_against, 0);
        EXPECT_NEAR(mc.area, mf.area, 0.02 * mf.area);
        free_ogl_fsurf(&fine);
        free_ogl_fsurf(&coarse);
        free_ogl_fsurf(&single);
    }
    ogl_fsurf fine, coarse;
    facet_fixture_store s("box");
    EXPECT_EQ(create_ogl_face_facets2(s.block.gco_data, 0, &fine, &coarse), -1);
}

}  // namespace
