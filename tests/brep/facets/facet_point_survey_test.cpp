// The facet point survey of the surface check: faces gathered under their
// solids with their surface kind and point count, and the nearest pair of
// points at the higher diagnostics level.
#include "brep/facets/facet_point_survey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/log/translator_options.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/facet_attributes.h"
#include "tests/brep/brep_test_store.h"
#include "tests/gco/capture.h"

namespace {

// The surface check options for one test, put back afterwards.
struct survey_options {
    int check, report;
    survey_options(int c, int r) : check(translator_options.surf_check), report(translator_options.surf_check_report)
    {
        translator_options.surf_check = c;
        translator_options.surf_check_report = r;
    }
    ~survey_options()
    {
        translator_options.surf_check = check;
        translator_options.surf_check_report = report;
    }
};

struct survey_store : brep_test_store {
    int solid()
    {
        const int32_t none = 0;
        return add(BREPSOL, create_bsolid(2400, 1, 1, &none, nullptr));
    }
    int face_of(int solid, int surface, const std::vector<std::vector<double>> &points)
    {
        int f = add_face(surface, {}, {});
        face_at(f)->solid = solid;
        const double uv[2] = {0, 0};
        for (const auto &p : points)
            put_facet_point_attr(block.gco_data, f, p.data(), uv);
        return f;
    }
};

}  // namespace

// Kind texts by surface type; surfaces of revolution are listed with the
// tabulated cylinders.
TEST(FacetPointSurvey, SurfaceKindTexts)
{
    const struct {
        int type;
        const char *text;
    } cases[] = {
        {PSURFACE, "PSURF "}, {TCYLINDER, "TCYL  "}, {SREVOLUTION, "TCYL  "}, {RSURFACE, "RSURF "}, {PLANE, "PLANE "},
        {CYLINDER, "CYL   "}, {CONE, "CONE  "},      {SPHERE, "SPHERE"},      {TORUS, "TORUS "},    {POINT, ""},
        {FACE, ""},           {TORUS + 1, "       "}};
    for (const auto &c : cases)
        EXPECT_STREQ(surface_kind_text(c.type), c.text) << c.type;
}

// Three points whose nearest pair is 1 apart; one point or none has no
// pair.
TEST(FacetPointSurvey, NearestPairOfAPointSet)
{
    const double three[9] = {0, 0, 0, 10, 0, 0, 10, 1, 0};
    double d = 0, pair[6] = {};
    EXPECT_EQ(find_min_point_distance(3, three, &d, pair), 0);
    EXPECT_DOUBLE_EQ(d, 1.0);
    EXPECT_DOUBLE_EQ(pair[0], 10.0);
    EXPECT_DOUBLE_EQ(pair[4], 1.0);
    EXPECT_EQ(find_min_point_distance(1, three, &d, pair), 0);
    EXPECT_DOUBLE_EQ(d, 1000000.0);

    ProgressCapture capture;
    g_run_log.progress_debug_enabled = 1;
    find_min_point_distance(3, three, &d, pair);
    const std::string log = capture.text();
    EXPECT_NE(log.find("INFO : Face pts (3) Start time :"), std::string::npos) << log;
    EXPECT_NE(log.find(" (Min dist = 1.000000) End :"), std::string::npos) << log;
}

// Two faces of one solid share its record, a face of a second solid makes
// another; a face without points is listed with none and answers -1.
TEST(FacetPointSurvey, FacesGatheredUnderTheirSolids)
{
    survey_options on(1, 2);
    ProgressCapture capture;
    g_run_log.progress_debug_enabled = 1;
    survey_store s;
    int a = s.solid(), b = s.solid();
    int sphere = s.add(SPHERE, create_sphere(-1));
    int plane = s.add(PLANE, create_plane(-1));
    int f1 = s.face_of(a, sphere, {{0, 0, 0}, {3, 0, 0}, {3, 0.5, 0}});
    int f2 = s.face_of(a, plane, {});
    int f3 = s.face_of(b, plane, {{1, 1, 1}});
    int n = 0;
    surf_check_solid *solids = nullptr;
    gco_data *e = s.block.gco_data;
    EXPECT_EQ(list_surface_types(e, s.block.num_ents, f1, &n, &solids), 0);
    EXPECT_EQ(list_surface_types(e, s.block.num_ents, f2, &n, &solids), -1);
    EXPECT_EQ(list_surface_types(e, s.block.num_ents, f3, &n, &solids), 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(solids[0].solid_id, a);
    EXPECT_EQ(solids[0].solid_he_id, a);
    EXPECT_EQ(solids[0].max_face, -1);
    ASSERT_EQ(solids[0].nfaces, 2);
    const surf_check_face &r1 = solids[0].faces[0];
    EXPECT_EQ(r1.face_id, f1);
    EXPECT_STREQ(r1.kind, "SPHERE");
    EXPECT_EQ(r1.npts, 3);
    EXPECT_DOUBLE_EQ(r1.min_dist, 0.5);
    EXPECT_DOUBLE_EQ(r1.p1[0], 3.0);
    EXPECT_DOUBLE_EQ(r1.p2[1], 0.5);
    EXPECT_EQ(solids[0].faces[1].npts, 0);
    EXPECT_STREQ(solids[0].faces[1].kind, "PLANE ");
    EXPECT_DOUBLE_EQ(solids[0].faces[1].min_dist, 1000000.0);
    ASSERT_EQ(solids[1].nfaces, 1);
    EXPECT_EQ(solids[1].faces[0].npts, 1);
    EXPECT_DOUBLE_EQ(solids[1].faces[0].min_dist, 1000000.0);  // one point: no pair
    const std::string log = capture.text();
    EXPECT_NE(log.find("FACET : Found 3 points on face " + std::to_string(f1) + " \n"), std::string::npos) << log;
    EXPECT_NE(log.find("FACET : Found NO points on face " + std::to_string(f2) + " \n"), std::string::npos) << log;
    free_body_check_records(n, solids);
}

// At diagnostics level 1 the points are counted, not measured; with the
// check or its diagnostics off nothing is gathered.
TEST(FacetPointSurvey, DiagnosticsLevelDecidesWhatIsGathered)
{
    const struct {
        int check, report;
        int result, records;
        double min_dist;
    } cases[] = {{1, 1, 0, 1, 1000000.0}, {1, 2, 0, 1, 0.5}, {0, 2, -1, 0, 0}, {1, 0, -1, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.check) + " " + std::to_string(c.report));
        survey_options options(c.check, c.report);
        survey_store s;
        int f = s.face_of(s.solid(), s.add(PLANE, create_plane(-1)), {{0, 0, 0}, {0.5, 0, 0}});
        int n = 0;
        surf_check_solid *solids = nullptr;
        EXPECT_EQ(list_surface_types(s.block.gco_data, s.block.num_ents, f, &n, &solids), c.result);
        ASSERT_EQ(n, c.records);
        if (n) {
            EXPECT_EQ(solids[0].faces[0].npts, 2);
            EXPECT_DOUBLE_EQ(solids[0].faces[0].min_dist, c.min_dist);
        }
        free_body_check_records(n, solids);
    }
}

// A face naming a solid and a surface outside the store is still listed,
// under no solid and with no kind.
TEST(FacetPointSurvey, IdsOutsideTheStoreNameNothing)
{
    survey_options on(1, 1);
    survey_store s;
    int f = s.face_of(123456, 654321, {{0, 0, 0}});
    int n = 0;
    surf_check_solid *solids = nullptr;
    EXPECT_EQ(list_surface_types(s.block.gco_data, s.block.num_ents, f, &n, &solids), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(solids[0].solid_id, -1);
    EXPECT_STREQ(solids[0].faces[0].kind, "");
    EXPECT_EQ(list_surface_types(s.block.gco_data, s.block.num_ents, s.block.num_ents, &n, &solids), -1);
    free_body_check_records(n, solids);
}
