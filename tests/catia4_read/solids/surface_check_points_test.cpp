// Check points of faces read from CATIA V4: facets sampled with
// QXL_MAX_FACETS, facet centres projected onto the face's surface and kept
// as FACET_POINT, the check file, and the facet tolerance rules.
#include "catia4_read/solids/surface_check_points.h"
#include "gco/dump/dump_facets.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "tests/catia4_read/solids/plane_face_models.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// FACET_POINT code.
const int scp_facet_point = 241103;

// A facetted face of `count` triangles along x: triangle i has corners
// (2i, 1, z), (2i + 1, 1, z), (2i, 2, z), so its centre is (2i + 1/3, 4/3, z).
struct scp_facets {
    ogl_fsurf s;
    explicit scp_facets(int count, double z)
    {
        init_ogl_fsurf(&s);
        if (count > 0) {
            EXPECT_EQ(0, grow_ogl_fsurf_points(&s, 3 * count, count));
        }
        for (int i = 0; i < count; ++i) {
            const double corners[3][3] = {{2.0 * i, 1, z}, {2.0 * i + 1, 1, z}, {2.0 * i, 2, z}};
            for (int k = 0; k < 3; ++k)
                for (int c = 0; c < 3; ++c)
                    s.points[3 * size_t(3 * i + k) + size_t(c)] = corners[k][c];
            ogl_facet &f = s.facets[i];
            f = ogl_facet{};
            f.nloops = 1;
            f.loops = static_cast<int32_t *>(malloc(4 * sizeof(int32_t)));
            f.loops[0] = 3;
            for (int k = 0; k < 3; ++k)
                f.loops[1 + k] = 3 * i + k;
        }
        s.npts = 3 * count;
        s.nfacets = count;
    }
    ~scp_facets() { free_ogl_fsurf(&s); }
};

std::vector<std::array<double, 5>> scp_points(gco_data *entries, int id)
{
    std::vector<std::array<double, 5>> out;
    attributes *list = entries[id].attributes;
    for (int i = 0; list && i < list->count; ++i)
        if (list->items[i].code == scp_facet_point && list->items[i].count == 5) {
            std::array<double, 5> p{};
            for (int k = 0; k < 5; ++k)
                p[size_t(k)] = list->items[i].values[k].d;
            out.push_back(p);
        }
    return out;
}

}  // namespace

class SurfaceCheckPointsTest : public PlaneFaceModelTest {
protected:
    void TearDown() override
    {
        unsetenv("QXL_MAX_FACETS");
        unsetenv("QXL_SURF_FACET_TOL");
        close_cat_surf_check_file();
        PlaneFaceModelTest::TearDown();
    }
    // The top of a box (the plane z = 10), read from a model.
    int top_face()
    {
        fst_model fm;
        fm.m = frt_base_model(TMW_AIX, 1.0);
        fst_add_box(fm, 0.0);
        return read_faces(fm)[1];
    }
};

TEST_F(SurfaceCheckPointsTest, SampledFacetsAndTheirPointsOnTheSurface)
{
    struct sample_case {
        const char *max_facets;  // QXL_MAX_FACETS, null unset
        int count;
        double z;  // height of the facets; the face's plane is z = 10
        std::vector<int> sampled;
    };
    const sample_case cases[] = {
        {"3", 10, 10.0, {0, 3, 6}},
        {nullptr, 4, 10.0, {0, 1, 2, 3}},
        {"7", 4, 10.0, {0, 1, 2, 3}},
        {"2", 5, 10.5, {0, 2}},
    };
    for (const sample_case &c : cases) {
        const int id = top_face();
        if (c.max_facets)
            setenv("QXL_MAX_FACETS", c.max_facets, 1);
        else
            unsetenv("QXL_MAX_FACETS");
        scp_facets f(c.count, c.z);
        ASSERT_EQ(0, store_facet_check_points(0, e(), id, &f.s));
        const auto points = scp_points(e(), id);
        ASSERT_EQ(c.sampled.size(), points.size()) << c.count;
        for (size_t k = 0; k < points.size(); ++k) {
            const int i = c.sampled[k];
            // Off the plane the centre goes onto it; on it, it stays.
            EXPECT_NEAR(2.0 * i + 1.0 / 3.0, points[k][0], 1e-9);
            EXPECT_NEAR(4.0 / 3.0, points[k][1], 1e-9);
            EXPECT_NEAR(10.0, points[k][2], 1e-9);
            // The top's plane runs u along x and v along y from the origin.
            EXPECT_NEAR(points[k][0], points[k][3], 1e-9);
            EXPECT_NEAR(points[k][1], points[k][4], 1e-9);
        }
    }
}

TEST_F(SurfaceCheckPointsTest, CheckFileHoldsEachFaceIdentThenItsPoints)
{
    const std::string path = dir_ + "/check.txt";
    written_.push_back(path);
    translator_options.surf_check_file = strdup(path.c_str());
    const int id = top_face();
    scp_facets none(0, 10.0), f(3, 10.0), g(2, 10.5);
    // A face without facets writes nothing, not even its ident.
    ASSERT_EQ(0, record_face_check_points(0, e(), id, &none.s));
    EXPECT_EQ(nullptr, cat_surf_check_file);
    ASSERT_EQ(0, record_face_check_points(0, e(), id, &f.s));
    // A face without identifier gets the stand-in line.
    delete_attributes_by_code(e(), id, ATTR_TAG);
    ASSERT_EQ(0, record_face_check_points(0, e(), id, &g.s));
    close_cat_surf_check_file();
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(7u, lines.size());
    EXPECT_EQ("BOX", lines[0]);  // the face's identifier in the model
    EXPECT_EQ("No *FACE ident", lines[4]);
    for (size_t i : {1, 2, 3, 5, 6}) {
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(3, sscanf(lines[i].c_str(), "%lf %lf %lf", &x, &y, &z)) << lines[i];
        // On the top's plane, within the face.
        EXPECT_NEAR(10.0, z, 1e-9) << lines[i];
        EXPECT_TRUE(x >= 0 && x <= 10 && y >= 0 && y <= 10) << lines[i];
    }
}

TEST_F(SurfaceCheckPointsTest, AFailedOpenIsReportedOnceAndThePointsAreStillKept)
{
    translator_options.surf_check_file = strdup("/nonexistent-dir/check.txt");
    const int id = top_face();
    scp_facets f(2, 10.0);
    mark_ = progress_text().size();
    for (int round = 0; round < 3; ++round)
        ASSERT_EQ(0, record_face_check_points(0, e(), id, &f.s));
    const std::string said = since();
    const std::string line = "cannot open surface check file";
    const size_t first = said.find(line);
    ASSERT_NE(std::string::npos, first) << said;
    EXPECT_EQ(std::string::npos, said.find(line, first + 1)) << said;
    EXPECT_EQ(6u, scp_points(e(), id).size());
}

TEST_F(SurfaceCheckPointsTest, FacetToleranceRules)
{
    struct tol_case {
        double option;
        const char *env;
        double units;
        double expected;
        const char *reported;  // a line that must be written, or null
    };
    const tol_case cases[] = {
        {0.0, nullptr, 1.0, 0.01, "<INFO> - facet tol 0.000000 too small, using default '0.01/units'"},
        {0.0, nullptr, 25.4, 0.01 / 25.4, "<INFO> - facet tol 0.000000 too small"},
        {-1, "0.5", 1.0, 0.5, "<SURF_CHCK> - Facetting tol set to '0.500000'"},
        {-1, "0", 1.0, 0.01, "<INFO> - Error - facet tol supplied 0.000000 too small, using default"},
        {0.2, "0.5", 1.0, 0.2, nullptr},
    };
    for (const tol_case &c : cases) {
        translator_options.surf_facet_tol = c.option;
        translator_options.units_factor = c.units;
        if (c.env)
            setenv("QXL_SURF_FACET_TOL", c.env, 1);
        else
            unsetenv("QXL_SURF_FACET_TOL");
        mark_ = progress_text().size();
        EXPECT_NEAR(c.expected, surf_check_facet_tol(), 1e-12);
        const std::string said = since();
        if (c.reported) {
            EXPECT_NE(std::string::npos, said.find(c.reported)) << said;
            EXPECT_NE(std::string::npos, said.find("env variable 'QXL_SURF_FACET_TOL'")) << said;
        } else {
            EXPECT_EQ("", said);
        }
        // Settled for the rest of the run: asked again, nothing is said.
        mark_ = progress_text().size();
        EXPECT_NEAR(c.expected, surf_check_facet_tol(), 1e-12);
        EXPECT_EQ("", since());
    }
}

TEST_F(SurfaceCheckPointsTest, AFaceThatCannotBeFacettedGetsNoPoints)
{
    const int id = top_face();
    translator_options.surf_facet_tol = 0.1;
    mark_ = progress_text().size();
    EXPECT_EQ(0, check_face_surface_facets(0, e(), id));
    EXPECT_TRUE(scp_points(e(), id).empty());
    EXPECT_NE(std::string::npos, since().find("<SURF_CHCK> - Error in processing face")) << since();
}
