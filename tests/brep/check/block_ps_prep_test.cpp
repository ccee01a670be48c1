// The store's preparation for the solid kernel: flat 2 x 2 psurfaces of
// solids become planes with the same id, ruled surfaces psurfaces, faces
// whose conic generator turns beyond pi go to the split (not built yet:
// reported, counted, left whole), and the psurface box comes out as planes.
#include "brep/check/block_ps_prep.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "tests/brep/brep_test_store.h"
#include "tests/brep/check/ruled_test_surfaces.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A flat psurface of degree 1 by 1 in z = 0, ncols x nrows poles on a grid.
psurface *bpp_flat_net(int ncols, int nrows, double lift)
{
    std::vector<double> poles;
    for (int r = 0; r < nrows; r++)
        for (int c = 0; c < ncols; c++)
            poles.insert(poles.end(), {5.0 * c, 3.0 * r, (r == nrows - 1 && c == ncols - 1) ? lift : 0.0, 1.0});
    std::vector<double> uk, vk;
    for (int c = 0; c < ncols; c++)
        uk.push_back(c);
    for (int r = 0; r < nrows; r++)
        vk.push_back(r);
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, 1, 1, ncols, nrows, poles.data(), 0.0, uk.data(), vk.data(), origin, 0, 0, 0, 0, 0, 0,
                           0);
}

// A surface of revolution about z of an arc in the xz plane about (5, 0, 0)
// from angle 0 to sweep.
srevolution *bpp_arc_srev(double sweep)
{
    const double M[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};  // local y is model z
    const double centre[3] = {5, 0, 0};
    conic *arc = create_conic(200, centre, 2.0, 0.0, sweep, M);
    generator *g = create_generator(1200, 2, reinterpret_cast<void **>(&arc));
    string *axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 304);
    srevolution *s = create_srevolution(1300, 0.0, 1.0, &axis, &g);
    free_conic(&arc);
    free_generator(&g);
    free_string(&axis);
    return s;
}

// A solid (BREPSOL, or OPENSOL) of one shell of one loopless face per
// surface.
int bpp_solid(brep_test_store &s, const std::vector<int> &surfaces, int type = BREPSOL)
{
    std::vector<int32_t> faces;
    for (int surface : surfaces)
        faces.push_back(s.add(FACE, create_face(2100, 0, surface, 0, 0, 1)));
    const int32_t n = (int32_t)faces.size();
    return s.add(type, create_bsolid(2400, 1, 1, &n, faces.data()));
}

}  // namespace

TEST(BlockPsPrep, FlatBilinearPsurfacesOfSolidsBecomePlanes)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    brep_test_store s;
    const int flat = s.add(PSURFACE, bpp_flat_net(2, 2, 0.0));
    const int flat_within = s.add(PSURFACE, bpp_flat_net(2, 2, 5e-7));
    const int lifted = s.add(PSURFACE, bpp_flat_net(2, 2, 2e-6));
    const int three = s.add(PSURFACE, bpp_flat_net(3, 2, 0.0));
    bpp_solid(s, {flat, flat_within, lifted, three});
    EXPECT_EQ(fix_solid_ps(&s.block), 0);
    const gco_data *E = s.block.gco_data;
    EXPECT_EQ(E[flat].header->entity_type, PLANE);
    EXPECT_EQ(E[flat].he_id, flat);
    EXPECT_EQ(E[flat_within].header->entity_type, PLANE);
    EXPECT_EQ(E[lifted].header->entity_type, PSURFACE);
    EXPECT_EQ(E[three].header->entity_type, PSURFACE);
    const plane *pl = static_cast<const plane *>(E[flat].entity);
    EXPECT_NEAR(pl->c, 1.0, 1e-12);
}

TEST(BlockPsPrep, OnlyBrepSolidsGoThroughTheSolidStep)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    brep_test_store s;
    const int flat = s.add(PSURFACE, bpp_flat_net(2, 2, 0.0));
    const int ruled = s.add(RSURFACE, make_line_pair_rsurface(1));
    bpp_solid(s, {flat, ruled}, OPENSOL);
    const int before = s.block.num_ents;
    EXPECT_EQ(fix_solid_ps(&s.block), 0);
    EXPECT_EQ(s.block.gco_data[flat].header->entity_type, PSURFACE);
    EXPECT_EQ(s.block.gco_data[ruled].header->entity_type, RSURFACE);
    // The face step still takes the open solid's ruled surface.
    EXPECT_EQ(prepare_block_for_ps(&s.block), 0);
    EXPECT_EQ(s.block.num_ents, before);
    EXPECT_EQ(s.block.gco_data[flat].header->entity_type, PSURFACE);
    ASSERT_EQ(s.block.gco_data[ruled].header->entity_type, PSURFACE);
    // jdir 1: generator 1 runs backwards, so row 0 starts at its end.
    const psurface *p = static_cast<const psurface *>(s.block.gco_data[ruled].entity);
    EXPECT_NEAR(p->rows[0][0] + p->origin[0], 4.0, 1e-12);
    EXPECT_NEAR(p->rows[1][0] + p->origin[0], 0.0, 1e-12);
}

TEST(BlockPsPrep, ConicGeneratorsBeyondHalfATurnGoToTheSplit)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    struct split_case {
        const char *what;
        double sweep;
        bool split;
    } cases[] = {
        {"exactly pi", 3.141592653589793, false},
        {"1.5 pi", 1.5 * M_PI, true},
    };
    for (const split_case &c : cases) {
        SCOPED_TRACE(c.what);
        ProgressCapture capture;
        brep_test_store s;
        const int surface = s.add(SREVOLUTION, bpp_arc_srev(c.sweep));
        const int solid = bpp_solid(s, {surface});
        const brep *b = static_cast<const brep *>(s.block.gco_data[solid].entity);
        const int face_id = b->faceid[0];
        EXPECT_EQ(fix_solid_ps(&s.block), 0);
        const std::string text = capture.text();
        // The face has no loops across the split line: the split leaves it
        // whole in its shell and nothing fails.
        EXPECT_EQ(text.find("not built yet"), std::string::npos) << text;
        EXPECT_EQ(text.find("failures processing faces"), std::string::npos) << text;
        EXPECT_EQ(b->nfaces[0], 1);
        EXPECT_EQ(b->faceid[0], face_id);
    }
}

TEST(BlockPsPrep, ThePsurfaceBoxComesOutAsPlanes)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    brep_test_store s;
    ASSERT_EQ(make_brep_fixture("psurf_box", &s.block), 0);
    std::vector<int> surfaces;
    for (int id = 0; id < s.block.num_ents; id++) {
        const int t = s.block.gco_data[id].header ? s.block.gco_data[id].header->entity_type : -1;
        if (t == PSURFACE || t == RSURFACE)
            surfaces.push_back(id);
    }
    ASSERT_EQ(surfaces.size(), 6u);
    const int before = s.block.num_ents;
    EXPECT_EQ(prepare_block_for_ps(&s.block), 0);
    EXPECT_EQ(s.block.num_ents, before);
    for (int id : surfaces)
        EXPECT_EQ(s.block.gco_data[id].header->entity_type, PLANE) << id;
}

// A closed sphere in two faces: closed in v, collapsing at both u sides, so
// each face goes through the vertex-loop repair, its degenerate sides
// included: no surface is left unchecked, and the u,v curves made for the
// repair are dropped again.
TEST(BlockPsPrep, ClosedCollapsingSurfacesGoThroughTheVertexLoopRepair)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    ProgressCapture capture;
    brep_test_store s;
    ASSERT_EQ(make_brep_fixture("sphere_meridians", &s.block), 0);
    std::vector<int> faces, spheres;
    for (int id = 0; id < s.block.num_ents; id++) {
        const entity_header *h = s.block.gco_data[id].header;
        if (h && h->entity_type == FACE)
            faces.push_back(id);
        if (h && h->entity_type == SPHERE)
            spheres.push_back(id);
    }
    ASSERT_EQ(faces.size(), 2u);
    // Nothing to do on a surface open in both directions or collapsing
    // nowhere.
    EXPECT_EQ(fix_degenerate_surface_vertex_loops(&s.block, faces[0], 0, 0, 3, 0), 0);
    EXPECT_EQ(fix_degenerate_surface_vertex_loops(&s.block, faces[0], 0, 1, 0, 0), 0);

    EXPECT_EQ(fix_solid_ps(&s.block), 0);
    const std::string text = capture.text();
    for (int id : spheres)
        EXPECT_EQ(text.find("Unable to check degenerate surface id " + std::to_string(id) + " for vertex loop\n"),
                  std::string::npos)
            << text;
    for (int f : faces) {
        const face *fr = static_cast<const face *>(s.block.gco_data[f].entity);
        const int n = face_entry_count(fr);
        for (int k = 0; k < n && fr->edgecurve; k++)
            EXPECT_EQ(fr->edgecurve[k], nullptr) << "face " << f << " entry " << k;
    }
}
