// Facet points and normals on the surface: one shared normal per point on
// smooth surfaces, one per facet on the two sides of a crease, the facet
// plane where the surface normal cannot be made; and the crease test of
// surfaces and generator curves.
#include "brep/facets/fsurf_points_normals.h"
#include "brep/facets/surface_smoothness.h"

#include "frame/log/translator_options.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "gco/store/entity_header.h"

#include "tests/brep/brep_test_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Vec.hxx>
#endif

namespace {

// NURBS psurface of degree 3 in u over 0..2 with the interior knot 1 of
// multiplicity `mult` (2 or 3), degree 1 in v over 0..1; poles give rows
// at y = 0 and y = 1 with z from `zs` (one per column).
psurface *make_spn_surface(int mult, const std::vector<double> &xs, const std::vector<double> &zs)
{
    const int ncols = int(xs.size());
    std::vector<double> uk = {0, 0, 0};
    for (int i = 0; i < mult; i++)
        uk.push_back(1);
    uk.insert(uk.end(), {2, 2, 2});
    const double vk[2] = {0, 1}, o[3] = {0, 0, 0};
    std::vector<double> poles;
    for (int r = 0; r < 2; r++)
        for (int c = 0; c < ncols; c++)
            poles.insert(poles.end(), {xs[size_t(c)], double(r), zs[size_t(c)], 1.0});
    return create_psurface(802, 3, 1, ncols, 2, poles.data(), 0.0, uk.data(), vk, o, 0, 0, 0, 0, 0, 0, 0);
}

// The degree-3 surface with a crease at u = 1: flat in z = 0 for u < 1
// (x = 3u), then turning up along z = 3 (u - 1) at x = 3.
psurface *make_spn_crease_surface()
{
    return make_spn_surface(3, {0, 1, 2, 3, 3, 3, 3}, {0, 0, 0, 0, 1, 2, 3});
}

// Points on the grid us x {0, 1}, point (i, j) at 2 i + j, cut into two
// counter-clockwise triangles a cell.
void fill_spn_grid_facets(ogl_fsurf *fs, const std::vector<double> &us)
{
    init_ogl_fsurf(fs);
    const int nu = int(us.size());
    ASSERT_EQ(grow_ogl_fsurf_points(fs, 2 * nu, 2 * (nu - 1)), 0);
    for (int i = 0; i < nu; i++)
        for (int j = 0; j < 2; j++) {
            fs->uvpts[2 * (2 * i + j)] = us[size_t(i)];
            fs->uvpts[2 * (2 * i + j) + 1] = j;
            for (int c = 0; c < 3; c++)
                fs->points[3 * (2 * i + j) + c] = -99.0;
        }
    fs->npts = 2 * nu;
    auto tri = [fs](int a, int b, int c) {
        ogl_facet *f = &fs->facets[fs->nfacets++];
        f->nloops = 1;
        f->loops = static_cast<int32_t *>(std::malloc(4 * sizeof(int32_t)));
        f->loops[0] = 3, f->loops[1] = a, f->loops[2] = b, f->loops[3] = c;
        f->normals = nullptr;
        f->face_id = -1;
        f->normal[0] = f->normal[1] = 0, f->normal[2] = 7;  // a marker kept when degenerate
    };
    for (int i = 0; i + 1 < nu; i++) {
        tri(2 * i, 2 * i + 2, 2 * i + 3);
        tri(2 * i, 2 * i + 3, 2 * i + 1);
    }
}

void expect_spn_vec(const double *got, const double *want, double tol)
{
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(got[c], want[c], tol) << "component " << c;
}

// Each corner's normal of point p, over all facets.
std::vector<const double *> spn_corner_normals(const ogl_fsurf &fs, int p, std::vector<int> *facets)
{
    std::vector<const double *> out;
    for (int i = 0; i < fs.nfacets; i++)
        for (int k = 0; k < fs.facets[i].loops[0]; k++)
            if (fs.facets[i].loops[1 + k] == p) {
                out.push_back(fs.facets[i].normals + 3 * k);
                if (facets)
                    facets->push_back(i);
            }
    return out;
}

TEST(FsurfPointsNormals, ACreaseGivesEachFacetItsSideAndAveragesThePoint)
{
    set_default_translator_options();
    brep_test_store st;
    const int s = st.add(PSURFACE, make_spn_crease_surface());
    ogl_fsurf fs;
    fill_spn_grid_facets(&fs, {0.0, 0.5, 1.0, 1.5, 2.0});
    ASSERT_EQ(eval_ogl_fsurf_points_normals(&fs, st.block.gco_data, s), 0);

    const double up[3] = {0, 0, 1}, back[3] = {-1, 0, 0};
    for (int p = 0; p < fs.npts; p++) {
        SCOPED_TRACE(p);
        const double u = fs.uvpts[2 * p], v = fs.uvpts[2 * p + 1];
        const double want[3] = {u <= 1 ? 3 * u : 3, v, u <= 1 ? 0 : 3 * (u - 1)};
        expect_spn_vec(fs.points + 3 * p, want, 1e-12);
        std::vector<int> facets;
        const auto normals = spn_corner_normals(fs, p, &facets);
        ASSERT_FALSE(normals.empty());
        for (size_t k = 0; k < normals.size(); k++) {
            // Facets 0..3 lie on the flat side, 4..7 on the turned one.
            expect_spn_vec(normals[k], facets[k] < 4 ? up : back, 1e-12);
        }
    }
    for (int i = 0; i < fs.nfacets; i++) {
        EXPECT_EQ(fs.facets[i].face_id, s);
        expect_spn_vec(fs.facets[i].normal, i < 4 ? up : back, 1e-12);
    }
    free_ogl_fsurf(&fs);
}

TEST(FsurfPointsNormals, AKnotOfMultiplicityBelowTheDegreeSharesOneNormalAPoint)
{
    set_default_translator_options();
    brep_test_store st;
    const std::vector<double> xs = {0, 1, 2, 3, 4, 5}, zs = {0, 1, -1, 2, 0.5, 1};
    const int s = st.add(PSURFACE, make_spn_surface(2, xs, zs));
    int smooth = -1;
    ASSERT_EQ(check_gco_surface_smooth(st.block.gco_data, s, &smooth), 0);
    EXPECT_EQ(smooth, 1);
    ogl_fsurf fs;
    const std::vector<double> us = {0.0, 0.3, 0.7, 1.0, 1.4, 2.0};
    fill_spn_grid_facets(&fs, us);
    ASSERT_EQ(eval_ogl_fsurf_points_normals(&fs, st.block.gco_data, s), 0);

#ifdef QX_HAVE_OCCT
    TColgp_Array2OfPnt poles(1, 6, 1, 2);
    for (int c = 0; c < 6; c++)
        for (int r = 0; r < 2; r++)
            poles.SetValue(c + 1, r + 1, gp_Pnt(xs[size_t(c)], r, zs[size_t(c)]));
    TColStd_Array1OfReal uk(1, 3), vk(1, 2);
    TColStd_Array1OfInteger um(1, 3), vm(1, 2);
    uk(1) = 0, uk(2) = 1, uk(3) = 2, um(1) = 4, um(2) = 2, um(3) = 4;
    vk(1) = 0, vk(2) = 1, vm(1) = 2, vm(2) = 2;
    Geom_BSplineSurface ref(poles, uk, vk, um, vm, 3, 1);
#endif
    for (int p = 0; p < fs.npts; p++) {
        SCOPED_TRACE(p);
        const auto normals = spn_corner_normals(fs, p, nullptr);
        for (const double *n : normals)
            for (int c = 0; c < 3; c++)
                EXPECT_EQ(n[c], normals[0][c]);  // one shared normal, bit for bit
#ifdef QX_HAVE_OCCT
        gp_Pnt P;
        gp_Vec du, dv;
        ref.D1(fs.uvpts[2 * p], fs.uvpts[2 * p + 1], P, du, dv);
        const gp_Vec N = du.Crossed(dv).Normalized();
        const double want_p[3] = {P.X(), P.Y(), P.Z()}, want_n[3] = {N.X(), N.Y(), N.Z()};
        expect_spn_vec(fs.points + 3 * p, want_p, 1e-12);
        expect_spn_vec(normals[0], want_n, 1e-12);
#endif
    }
    free_ogl_fsurf(&fs);
}

TEST(FsurfPointsNormals, ACollapsedEdgeTakesTheFacetPlanes)
{
    set_default_translator_options();
    brep_test_store st;
    // P(u, v) = u ((1, 0, 0) + v (0, 1, 1)): the u = 0 edge collapses to the
    // origin, where dP/dv vanishes.
    const double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1};
    const int s = st.add(PSURFACE, create_psurface(800, 1, 1, 2, 2, poles, 0.0));
    ogl_fsurf fs;
    fill_spn_grid_facets(&fs, {0.0, 1.0});  // points (u, v): 0 (0,0) 1 (0,1) 2 (1,0) 3 (1,1)
    ASSERT_EQ(eval_ogl_fsurf_points_normals(&fs, st.block.gco_data, s), 0);
    const double r = 1 / std::sqrt(2.0);
    const double plane[3] = {0, -r, r}, kept[3] = {0, 0, 7};
    // Facet 0 (0, 2, 3): its apex corner takes its plane, the others the
    // surface normal, u (0, -1, 1) / (u sqrt 2) at u = 1.
    expect_spn_vec(fs.facets[0].normal, plane, 1e-15);
    for (int k = 0; k < 3; k++)
        expect_spn_vec(fs.facets[0].normals + 3 * k, plane, 1e-15);
    // Facet 1 (0, 3, 1) has two corners at the apex: a collinear corner
    // triple keeps the normal it had, and both apex corners take it.
    expect_spn_vec(fs.facets[1].normal, kept, 0.0);
    expect_spn_vec(fs.facets[1].normals + 0, kept, 0.0);
    expect_spn_vec(fs.facets[1].normals + 6, kept, 0.0);
    const double n3[3] = {0, -r, r};
    expect_spn_vec(fs.facets[1].normals + 3, n3, 1e-15);
    const double p3[3] = {1, 1, 1}, p0[3] = {0, 0, 0};
    expect_spn_vec(fs.points + 9, p3, 1e-15);
    expect_spn_vec(fs.points + 3, p0, 1e-15);
    free_ogl_fsurf(&fs);
}

TEST(FsurfPointsNormals, APlaneSharesItsNormalAtEveryCorner)
{
    set_default_translator_options();
    brep_test_store st;
    const double o[3] = {0, 0, 5}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const int s = st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 5.0, o, x, y));
    ogl_fsurf fs;
    fill_spn_grid_facets(&fs, {0.0, 1.5, 4.0});
    ASSERT_EQ(eval_ogl_fsurf_points_normals(&fs, st.block.gco_data, s), 0);
    const double z[3] = {0, 0, 1};
    for (int p = 0; p < fs.npts; p++) {
        const double want[3] = {fs.uvpts[2 * p], fs.uvpts[2 * p + 1], 5};
        expect_spn_vec(fs.points + 3 * p, want, 1e-15);
        for (const double *n : spn_corner_normals(fs, p, nullptr))
            expect_spn_vec(n, z, 1e-15);
    }
    free_ogl_fsurf(&fs);
}

TEST(FsurfPointsNormals, FailuresStopAtTheFacet)
{
    set_default_translator_options();
    brep_test_store st;
    const int s = st.add(PSURFACE, make_spn_crease_surface());
    const int pt = st.add(POINT, nullptr);
    ogl_fsurf fs;
    fill_spn_grid_facets(&fs, {0.0, 1.0, 2.0});
    // Not a surface: nothing evaluated.
    EXPECT_EQ(eval_ogl_fsurf_points_normals(&fs, st.block.gco_data, pt), -1);
    EXPECT_EQ(fs.points[0], -99.0);
    // A second loop in facet 2: facets 0 and 1 are done, 2 and 3 not.
    fs.facets[2].nloops = 2;
    EXPECT_EQ(eval_ogl_fsurf_points_normals(&fs, st.block.gco_data, s), -1);
    EXPECT_NE(fs.facets[1].normals, nullptr);
    EXPECT_EQ(fs.facets[2].normals, nullptr);
    EXPECT_EQ(fs.facets[3].face_id, -1);
    fs.facets[2].nloops = 1;
    // A point outside the record.
    fs.facets[3].loops[2] = fs.npts;
    EXPECT_EQ(eval_ogl_fsurf_points_normals(&fs, st.block.gco_data, s), -1);
    fs.facets[3].loops[2] = 0;
    free_ogl_fsurf(&fs);
}

TEST(SurfaceSmoothness, CreasesByTypeAndKnots)
{
    set_default_translator_options();
    brep_test_store st;
    gco_data *e = st.block.gco_data;
    const int creased = st.add(PSURFACE, make_spn_crease_surface());
    const int smooth2 = st.add(PSURFACE, make_spn_surface(2, {0, 1, 2, 3, 4, 5}, {0, 0, 0, 0, 0, 0}));
    const double bez[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    const int bezier = st.add(PSURFACE, create_psurface(801, 1, 1, 2, 2, bez, 0.0));
    const int pt = st.add(POINT, nullptr);
    e = st.block.gco_data;
    struct {
        int id, rc, flag;
    } cases[] = {{creased, 0, 0}, {smooth2, 0, 1}, {bezier, 0, 1}, {pt, -1, 42}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        int flag = 42;
        EXPECT_EQ(check_gco_surface_smooth(e, c.id, &flag), c.rc);
        EXPECT_EQ(flag, c.flag);
    }

    // Generators: a conic or string never creases, a pcurve by its knots.
    const double P[16] = {0, 0, 0, 1, 1, 0, 0, 1, 2, 1, 0, 1, 3, 0, 0, 1};
    const double K1[4] = {0, 1, 2, 3}, o[3] = {0, 0, 0}, r[2] = {0, 2};
    // Degree 1 over 4 points: every interior knot is a corner ...
    pcurve *corner = create_pcurve(702, 1, 4, P, K1, o, 0, r, 0, 0, 0, 0, 0);
    // ... degree 2 over 4 points (5 knots): multiplicity 1 is smooth.
    const double K3[5] = {0, 0, 1, 2, 2};
    pcurve *bent = create_pcurve(702, 2, 4, P, K3, o, 0, r, 0, 0, 0, 0, 0);
    generator gc{GENERATOR, CONIC, nullptr}, gs{GENERATOR, STRING, nullptr};
    generator gp{GENERATOR, PCURVE, corner}, gb{GENERATOR, PCURVE, bent}, gpt{GENERATOR, POINT, nullptr};
    struct {
        generator *g;
        int rc, flag;
    } gens[] = {{&gc, 0, 1}, {&gs, 0, 1}, {&gp, 0, 0}, {&gb, 0, 1}, {&gpt, -1, 42}};
    for (const auto &c : gens) {
        SCOPED_TRACE(int(c.g->type));
        int flag = 42;
        EXPECT_EQ(check_curve_smooth(c.g, &flag), c.rc);
        EXPECT_EQ(flag, c.flag);
        tcylinder t{};
        t.generator = c.g;
        flag = 42;
        EXPECT_EQ(check_tcylinder_smooth(&t, &flag), c.rc);
        EXPECT_EQ(flag, c.flag);
    }
    // A ruled surface stops at its first creased curve.
    generator *pair[2] = {&gp, &gpt};
    rsurface rs{};
    rs.curves = pair;
    int flag = 42;
    EXPECT_EQ(check_rsurface_smooth(&rs, &flag), 0);
    EXPECT_EQ(flag, 0);
    pair[0] = &gc;
    EXPECT_EQ(check_rsurface_smooth(&rs, &flag), -1);
    EXPECT_EQ(flag, 1);
    free_pcurve(&corner);
    free_pcurve(&bent);
}

}  // namespace
