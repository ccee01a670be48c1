// The solid initialisation for facetting: the attributes of fixtures
// written and read back, an edge missing from its vertex's list linked by
// the repair, a face with a negative he_id refused as an invalid solid, the
// QX_MAX_FACE_UV readings and the grid limit, and a psurface face skipped
// by a negative limit with nothing written.
#include "brep/check/face_curvelist.h"
#include "brep/check/open_solids.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/ogl_attributes.h"
#include "brep/facets/solid_ogl_init.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "tests/brep/facets/facet_grid_fixture.h"
#include "tests/brep/facets/facet_solid_records.h"
#include "tests/brep/facets/facet_test_options.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Runs the facetting initialisation on fixture stores and judges it by its return value, the
// attributes left in the store and the progress text. Most tests build a store, let ogl_test_solid
// give the faces u,v curves and find the solid, then call ogl_fsurf_init; the grid limit and the
// reading of its variable are also tried alone. QX_MAX_FACE_UV belongs to the whole process, so a
// test that wants ogl_fsurf_init to see a new value calls reset_max_face_uv after changing it.
// TearDown unsets the variable before that reset, so no limit reaches the next test.
class SolidOglInit : public FacetOptionsTest {
protected:
    void TearDown() override
    {
        unsetenv("QX_MAX_FACE_UV");
        reset_max_face_uv();
        FacetOptionsTest::TearDown();
    }
};

// The fixture's first solid, its faces given u,v curves; -1 when none.
int ogl_test_solid(gco_block *s)
{
    // A result of zero or more counts as failure here; a negative one means the curves are in
    // place.
    if (give_faces_uv_curves(s) >= 0)
        return -1;
    for (int id = 0; id < s->num_ents; id++)
        if (facet_fixture_is(s, id, BREPSOL) || facet_fixture_is(s, id, OPENSOL))
            return id;
    return -1;
}

bool ogl_has_code(gco_block *s, int id, int code)
{
    int row = -1;
    // Both conditions are needed: row starts at -1, so a call that succeeds without finding a row
    // still reads as absent.
    return get_attribute_index(s->gco_data, id, code, &row) == 0 && row >= 0;
}

TEST_F(SolidOglInit, FixturesGetTheirAttributes)
{
    for (const char *name : {"box", "plate_hole", "cyl_patch", "disc_near_hole", "sphere_cap"}) {
        SCOPED_TRACE(name);
        facet_fixture_store s(name);
        const int solid = ogl_test_solid(&s.block);
        ASSERT_GE(solid, 0);
        // Opened inside the loop, after the store is made, so a failure prints only what the
        // initialisation of this fixture wrote.
        ProgressCapture log;
        ASSERT_EQ(ogl_fsurf_init(&s.block, solid), 0) << log.text();
        EXPECT_DOUBLE_EQ(translator_options.surf_facet_tol, 0.01);
        EXPECT_TRUE(ogl_has_code(&s.block, solid, OGL_SOL_HEADER));
        ogl_face *faces = nullptr;
        ogl_edge *edges = nullptr;
        int nfaces = 0, nedges = 0;
        // Reads the stored attributes back into fresh arrays, so it depends on the successful
        // ogl_fsurf_init above. The arrays and their counts go to free_ogl_solid_records at the
        // end of the pass.
        ASSERT_EQ(ogl_fsurf_reinit(s.block.gco_data, solid, &faces, &edges, &nfaces, &nedges), 0);
        const brep *b = static_cast<const brep *>(s.block.gco_data[solid].entity);
        EXPECT_EQ(nfaces, b->nfaces[0]);
        for (int i = 0; i < nedges; i++) {
            // An edge needs at least its two ends, and its final count may exceed the planned one
            // but not fall below it. face_rec[0] is an index into faces, not a gco id, hence the
            // range 0 to nfaces - 1.
            const ogl_edge &e = edges[i];
            EXPECT_GE(e.npts, 2);
            EXPECT_GE(e.npts, e.npts_plan);
            EXPECT_GE(e.face_rec[0], 0);
            EXPECT_LT(e.face_rec[0], nfaces);
        }
        // compare gives 0 for equal strings, so the negation selects this one fixture.
        if (!std::string(name).compare("disc_near_hole")) {
            // The rim got points from the hole beside it.
            bool grown = false;
            for (int i = 0; i < nedges; i++)
                grown = grown || edges[i].npts > edges[i].npts_plan;
            EXPECT_TRUE(grown);
        }
        free_ogl_solid_records(faces, edges, nfaces, nedges);
    }
}

TEST_F(SolidOglInit, EdgeMissingFromItsVertexIsLinked)
{
    facet_fixture_store s("plate_hole");
    // The curves are added before the damage, so that only the initialisation meets the broken
    // list.
    const int solid = ogl_test_solid(&s.block);
    ASSERT_GE(solid, 0);
    // The first vertex forgets its first edge.
    for (int id = 0; id < s.block.num_ents; id++)
        if (facet_fixture_is(&s.block, id, VERTEX)) {
            vertex *v = static_cast<vertex *>(s.block.gco_data[id].entity);
            ASSERT_GE(v->ncurves, 1);
            // Closes the gap from the front: a list {a, b, c} becomes {b, c, c}, and the lower
            // count then hides the last slot. The edge record itself is not touched, so the link
            // is missing on the vertex's side alone.
            for (int k = 1; k < v->ncurves; k++)
                v->edgelist[k - 1] = v->edgelist[k];
            v->ncurves--;
            break;
        }
    ASSERT_EQ(ogl_fsurf_init(&s.block, solid), 0);
    EXPECT_TRUE(ogl_has_code(&s.block, solid, OGL_SOL_HEADER));
}

TEST_F(SolidOglInit, FaceWithNegativeIdIsAnInvalidSolid)
{
    facet_fixture_store s("plate_hole");
    const int solid = ogl_test_solid(&s.block);
    ASSERT_GE(solid, 0);
    const int face_id = static_cast<const brep *>(s.block.gco_data[solid].entity)->faceid[0];
    // The id is changed in the store's entry for the face; the face record stays as it was.
    s.block.gco_data[face_id].he_id = -7;
    ProgressCapture log;
    EXPECT_EQ(ogl_fsurf_init(&s.block, solid), -1);
    const std::string text = log.text();
    // The message identifies the face by its gco id, not by the -7 put into he_id.
    EXPECT_NE(text.find("Error - this solid contains an invalid face - gco id " + std::to_string(face_id)),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Invalid solid\n"), std::string::npos);
    // A refused solid must carry no header, since the header is what the other tests take as the
    // mark of a finished initialisation.
    EXPECT_FALSE(ogl_has_code(&s.block, solid, OGL_SOL_HEADER));
    EXPECT_DOUBLE_EQ(translator_options.surf_facet_tol, 0.01);
}

TEST_F(SolidOglInit, MaxFaceUvReadingTable)
{
    // A sign is accepted and 100000 is the largest size that passes; 100001, a lone sign, a
    // leading space, trailing letters and an exponent all read as 0 with a warning. The warns
    // column is needed because a plain "0" also gives 0, but silently.
    struct {
        const char *text;
        int want;
        bool warns;
    } rows[] = {{"40", 40, false}, {"-40", -40, false}, {"+7", 7, false},    {"0", 0, false}, {"100000", 100000, false},
                {"40x", 0, true},  {"", 0, true},       {"100001", 0, true}, {"-", 0, true},  {" 40", 0, true},
                {"4e1", 0, true}};
    for (const auto &row : rows) {
        setenv("QX_MAX_FACE_UV", row.text, 1);
        // One capture per row, so a warning from an earlier row cannot satisfy a later one.
        ProgressCapture log;
        EXPECT_EQ(read_max_face_uv(), row.want) << '"' << row.text << '"';
        EXPECT_EQ(log.text().find("QX_MAX_FACE_UV") != std::string::npos, row.warns) << '"' << row.text << '"';
    }
    unsetenv("QX_MAX_FACE_UV");
    EXPECT_EQ(read_max_face_uv(), 0);
}

TEST_F(SolidOglInit, GridLimit)
{
    std::vector<double> u(60), v(10);
    for (int k = 0; k < 60; k++)
        u[size_t(k)] = k;
    for (int k = 0; k < 10; k++)
        v[size_t(k)] = k;
    {
        // The limit changes the face in place, so each outcome starts from a new 60 by 10 grid.
        facet_grid_face g(u, v);
        ProgressCapture log;
        EXPECT_EQ(limit_face_grid_size(&g.f, 40), 0);
        EXPECT_NE(log.text().find("ERROR: irregular face data (nuvals=60, nvvals=10), reset to user max (40)\n"),
                  std::string::npos);
        EXPECT_EQ(g.f.nuvals, 40);
        EXPECT_EQ(g.f.nvvals, 10);
        // u[k] is k, so finding 39 in slot 39 shows that the first 40 values are kept; 40 values
        // spread over the whole range would end at 59.
        EXPECT_EQ(g.f.uvals[39], 39.0);
    }
    {
        facet_grid_face g(u, v);
        ProgressCapture log;
        // The size of a negative limit is the same bound, but going over it returns -1 and leaves
        // the grid at 60 values instead of cutting it.
        EXPECT_EQ(limit_face_grid_size(&g.f, -40), -1);
        EXPECT_NE(log.text().find("ERROR: irregular face data (nuvals=60, nvvals=10) - skipping face\n"),
                  std::string::npos);
        EXPECT_EQ(g.f.nuvals, 60);
    }
    facet_grid_face g(u, v);
    // Zero means no limit, and a grid of exactly the limit's size passes: 60 against 60 is left
    // alone.
    EXPECT_EQ(limit_face_grid_size(&g.f, 0), 0);
    EXPECT_EQ(limit_face_grid_size(&g.f, 60), 0);
    EXPECT_EQ(g.f.nuvals, 60);
}

TEST_F(SolidOglInit, NegativeLimitSkipsTheFaceWithNothingWritten)
{
    facet_fixture_store s("psurf_face");
    int surface = -1;
    for (int id = 0; id < s.block.num_ents && surface < 0; id++)
        if (facet_fixture_is(&s.block, id, PSURFACE))
            surface = id;
    ASSERT_GE(surface, 0);
    // next begins at num_ents, the first id past the entities already in the store.
    int solid = -1, next = s.block.num_ents;
    ASSERT_EQ(create_open_solid_from_surface(&s.block, surface, &solid, &next), 0);
    // Besides adding the u,v curves, this confirms that the new open solid is the first solid in
    // id order.
    ASSERT_EQ(ogl_test_solid(&s.block), solid);
    setenv("QX_MAX_FACE_UV", "-1", 1);
    // Without this the initialisation could go on using a limit read earlier.
    reset_max_face_uv();
    ProgressCapture log;
    EXPECT_EQ(ogl_fsurf_init(&s.block, solid), -1);
    EXPECT_NE(log.text().find(") - skipping face\n"), std::string::npos) << log.text();
    // Every entity is searched for all three codes, so attributes written before the face was
    // refused would show up here.
    for (int id = 0; id < s.block.num_ents; id++)
        for (int code : {OGL_SOL_HEADER, OGL_FACE_NEDGES_LIST, OGL_EDGE_DATA})
            EXPECT_FALSE(ogl_has_code(&s.block, id, code)) << id;
    // Without the limit the same face is initialised.
    unsetenv("QX_MAX_FACE_UV");
    reset_max_face_uv();
    // Run on the same store, so it also shows that the refusal left the solid fit for another
    // attempt.
    EXPECT_EQ(ogl_fsurf_init(&s.block, solid), 0);
}

}  // namespace
