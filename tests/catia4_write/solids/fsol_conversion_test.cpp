// The facetted solid conversion as the solid passes call it: closed
// solids become fsol records that close up, with the volume of the solid
// they stand for; the size limits refuse a solid or retry it at a larger
// tolerance; a failed solid keeps its B-rep record.
#include "catia4_write/solids/fsol_conversion.h"
#include "catia4_write/solids/solid_passes.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/catia4_write/solids/fsol_fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int fc_convert(fsol_solid_store &st, double tol, double max_tol, std::string *log = nullptr)
{
    int r = -2;
    std::string text =
        prep_run_logged([&] { r = brep_to_fsol_catia(st.block.gco_data, st.block.num_ents, st.solid, tol, max_tol); });
    if (log)
        *log = text;
    return r;
}

int fc_count(const std::string &log, const std::string &what)
{
    int n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
        n++;
    return n;
}

TEST(FsolConversion, UnitBoxIsSixQuadrilateralsOnEightPoints)
{
    fsol_test_options(0.25);
    fsol_solid_store st;
    ASSERT_GE(st.solid, 0);
    const int he = st.block.gco_data[st.solid].he_id;
    std::string log;
    ASSERT_EQ(0, fc_convert(st, 0.25, -1.0, &log)) << log;
    const fsol *s = st.record();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(he, st.block.gco_data[st.solid].he_id);
    EXPECT_EQ(8, s->npts);
    ASSERT_EQ(6, s->nfac);
    for (int i = 0; i < 6; i++) {
        // One loop of four points, the face's first facet marked.
        EXPECT_EQ(-1, s->facets[i].nloops);
        EXPECT_EQ(4, s->facets[i].loops[0]);
        EXPECT_EQ(FACET_COLOUR_DEFAULT, s->facets[i].colour);
    }
    EXPECT_NEAR(1.0, fsol_volume(s), 1e-12);
    EXPECT_EQ(0, fsol_unpaired_edges(s));
    EXPECT_NE(std::string::npos, log.find("Solid creation   8 points,  6 facets"));
}

// Volume below the closed form by no more than the deviation of a facet's
// middle (a third more than its edges' chords) over the area, every directed facet edge once each way, on the analytic
// surfaces and on their psurfaces alike.
TEST(FsolConversion, CylinderAndSphereCloseUpWithinTheChordBound)
{
    const double pi = 4 * std::atan(1.0);
    struct {
        const char *name;
        double volume, area;
    } cases[] = {{"cylinder", pi * 25 * 10, 2 * pi * 5 * 10 + 2 * pi * 25},
                 {"sphere_meridians", 4.0 / 3 * pi * 125, 4 * pi * 25}};
    for (const auto &c : cases)
        for (bool psurfaces : {false, true})
            for (double tol : {0.25, 0.01}) {
                fsol_test_options(tol);
                fsol_solid_store st(c.name, psurfaces);
                ASSERT_GE(st.solid, 0) << c.name;
                std::string log;
                ASSERT_EQ(0, fc_convert(st, tol, -1.0, &log)) << c.name << " " << tol << log;
                const fsol *s = st.record();
                ASSERT_NE(nullptr, s);
                EXPECT_EQ(0, fsol_unpaired_edges(s)) << c.name << " " << tol;
                const double v = fsol_volume(s);
                EXPECT_LT(v, c.volume) << c.name << " " << tol;
                EXPECT_GT(v, c.volume - c.area * tol * 4 / 3) << c.name << " " << tol;
            }
}

TEST(FsolConversion, PlanarFaceWithHoleIsOneFacetOfTwoLoops)
{
    fsol_test_options(0.01);
    fsol_solid_store st("plate_hole");
    ASSERT_GE(st.solid, 0);
    std::string log;
    ASSERT_EQ(0, fc_convert(st, 0.01, -1.0, &log)) << log;  // an open solid: no topology check
    const fsol *s = st.record();
    ASSERT_NE(nullptr, s);
    ASSERT_EQ(1, s->nfac);
    EXPECT_EQ(-2, s->facets[0].nloops);
    // The outer loop runs anticlockwise about the normal, the hole the
    // other way: their areas about the normal have opposite signs.
    const double *n = s->facets[0].normal;
    std::vector<double> areas;
    fsol_each_loop(s, [&](int, const int32_t *ids, int m) {
        double a[3] = {0, 0, 0};
        for (int k = 0; k < m; k++) {
            const double *p = s->points[ids[k]], *q = s->points[ids[(k + 1) % m]];
            a[0] += p[1] * q[2] - p[2] * q[1];
            a[1] += p[2] * q[0] - p[0] * q[2];
            a[2] += p[0] * q[1] - p[1] * q[0];
        }
        areas.push_back(a[0] * n[0] + a[1] * n[1] + a[2] * n[2]);
    });
    ASSERT_EQ(2u, areas.size());
    EXPECT_GT(areas[0], 0.0);
    EXPECT_LT(areas[1], 0.0);
}

TEST(FsolConversion, OpenSolidSkipsTheTopologyCheck)
{
    fsol_test_options(0.25);
    fsol_solid_store st("open_box");
    ASSERT_GE(st.solid, 0);
    ASSERT_EQ(0, fc_convert(st, 0.25, -1.0));
    ASSERT_NE(nullptr, st.record());
    EXPECT_EQ(5, st.record()->nfac);
    EXPECT_EQ(4, fsol_unpaired_edges(st.record()));  // the open top's four edges
}

TEST(FsolConversion, EstimateBeyondTheBudgetWithoutMaxtolIsModelTooBig)
{
    fsol_test_options(1e-10);
    fsol_solid_store st("cylinder");
    ASSERT_GE(st.solid, 0);
    std::string log;
    EXPECT_EQ(-1, fc_convert(st, 1e-10, -1.0, &log));
    EXPECT_EQ(1, fc_count(log, "Error in facetted model size - model too big"));
    EXPECT_EQ(0, fc_count(log, "sol_tol increased"));
    EXPECT_EQ(BREPSOL, st.block.gco_data[st.solid].header->entity_type);  // left as it was
    EXPECT_EQ(1e-10, translator_options.surf_facet_tol);
}

TEST(FsolConversion, MaxtolRetriesAtFiveTimesThenClampsThenGivesUp)
{
    fsol_test_options(1e-10);
    fsol_solid_store st("cylinder");
    ASSERT_GE(st.solid, 0);
    std::string log;
    EXPECT_EQ(-1, fc_convert(st, 1e-10, 1e-9, &log));
    const size_t first = log.find("  sol_tol increased to");
    ASSERT_NE(std::string::npos, first);
    EXPECT_EQ(2, fc_count(log, "  sol_tol increased to"));
    EXPECT_EQ(1, fc_count(log, "Error in facetted model size - model too big"));
    EXPECT_LT(first, log.find("model too big"));
    EXPECT_EQ(BREPSOL, st.block.gco_data[st.solid].header->entity_type);
}

TEST(FsolConversion, RaisedToleranceReachesTheEdgePoints)
{
    // A cylinder too fine for the budget at its own tolerance converts at
    // the raised one: the edges are counted at the raised tolerance too.
    fsol_test_options(1e-7);
    fsol_solid_store st("cylinder");
    ASSERT_GE(st.solid, 0);
    std::string log;
    ASSERT_EQ(0, fc_convert(st, 1e-7, 0.25, &log)) << log.substr(0, 2000);
    EXPECT_GE(fc_count(log, "  sol_tol increased to"), 1);
    ASSERT_NE(nullptr, st.record());
    EXPECT_LT(st.record()->npts, 32768);
    EXPECT_EQ(0, fsol_unpaired_edges(st.record()));
}

TEST(FsolConversion, AnEntryThatIsNoSolidIsRefused)
{
    fsol_test_options(0.25);
    fsol_solid_store st;
    ASSERT_GE(st.solid, 0);
    const brep *b = static_cast<const brep *>(st.block.gco_data[st.solid].entity);
    const int face = b->faceid[0];
    std::string log = prep_run_logged(
        [&] { EXPECT_EQ(-1, brep_to_fsol_catia(st.block.gco_data, st.block.num_ents, face, 0.25, -1.0)); });
    EXPECT_NE(std::string::npos, log.find("is not a B-rep solid"));
}

TEST(FsolConversion, SolidPassFacetsTheBlockAndErasesItsFaces)
{
    fsol_test_options(0.25);
    fsol_solid_store st("block_hole");
    ASSERT_GE(st.solid, 0);
    const brep *b = static_cast<const brep *>(st.block.gco_data[st.solid].entity);
    const std::vector<int> faces(b->faceid, b->faceid + b->nfaces[0]);
    int errors = 0;
    prep_run_logged([&] { EXPECT_EQ(0, facet_solids_catia(st.block.gco_data, st.block.num_ents, &errors)); });
    EXPECT_EQ(0, errors);
    ASSERT_NE(nullptr, st.record());
    EXPECT_EQ(0, fsol_unpaired_edges(st.record()));
    for (int f : faces)
        EXPECT_EQ(-1, st.block.gco_data[f].he_id);
}

}  // namespace
