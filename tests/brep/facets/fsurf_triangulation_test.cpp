// The facets of a facetted surface replaced by triangles: holes bridged,
// normals carried over, facets that cannot be cut reported one by one and
// the rest still triangulated, and the surface's xyz box.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "brep/facets/fsurf_triangulation.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_facets.h"
#include "gco/dump/ogl_fsurf_ops.h"

namespace {

// A 2 x 2 square with a square hole in uv, xyz on the bent plane
// z = u, plus a bow tie folded over itself (points 8-11).
struct fs_fixture {
    ogl_fsurf fs = {};
    fs_fixture(const std::vector<std::vector<std::vector<int32_t>>> &facets)
    {
        const double uv[] = {0, 0, 2, 0, 2, 2, 0, 2, 0.5, 0.5, 1.5, 0.5, 1.5, 1.5, 0.5, 1.5, 3, 0, 5, 2, 5, 0, 3, 2};
        fs.npts = fs.max_pts = 12;
        fs.uvpts = static_cast<double *>(malloc(sizeof uv));
        fs.points = static_cast<double *>(malloc(3 * 12 * sizeof(double)));
        for (int i = 0; i < 12; i++) {
            fs.uvpts[2 * i] = uv[2 * i];
            fs.uvpts[2 * i + 1] = uv[2 * i + 1];
            fs.points[3 * i] = uv[2 * i];
            fs.points[3 * i + 1] = uv[2 * i + 1];
            fs.points[3 * i + 2] = -uv[2 * i];
        }
        fs.nfacets = fs.max_facets = (int32_t)facets.size();
        fs.facets = static_cast<ogl_facet *>(calloc(facets.size(), sizeof(ogl_facet)));
        for (size_t f = 0; f < facets.size(); f++) {
            std::vector<int32_t> flat;
            for (const auto &loop : facets[f]) {
                flat.push_back((int32_t)loop.size());
                flat.insert(flat.end(), loop.begin(), loop.end());
            }
            fs.facets[f].nloops = (int32_t)facets[f].size();
            fs.facets[f].loops = static_cast<int32_t *>(malloc(flat.size() * sizeof(int32_t)));
            std::copy(flat.begin(), flat.end(), fs.facets[f].loops);
            fs.facets[f].normal[0] = 0.6 + (double)f;  // tells the facets apart
            fs.facets[f].face_id = 7;
        }
    }
    ~fs_fixture() { free_ogl_fsurf(&fs); }
};

class FsurfTriangulation : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        set_default_translator_options();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
    }
    void TearDown() override
    {
        g_run_log.progress_file = nullptr;
        fclose(progress_);
    }
    std::string progress()
    {
        fflush(progress_);
        rewind(progress_);
        std::string s;
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, progress_)) > 0)
            s.append(buf, n);
        return s;
    }
    FILE *progress_ = nullptr;
};

const std::vector<std::vector<int32_t>> fs_holed = {{0, 1, 2, 3}, {4, 7, 6, 5}};
const std::vector<std::vector<int32_t>> fs_bow_tie = {{8, 9, 10, 11}};

}  // namespace

TEST_F(FsurfTriangulation, FacetsWithHolesBecomeTrianglesWithTheFacetNormal)
{
    fs_fixture f({{{0, 1, 2, 3}}, fs_holed});
    ASSERT_EQ(triangulate_fsurf_facets(&f.fs), 0) << progress();
    ASSERT_EQ(f.fs.nfacets, 10);
    EXPECT_EQ(f.fs.max_facets, 10);
    double area = 0.0;
    for (int t = 0; t < f.fs.nfacets; t++) {
        const ogl_facet &tri = f.fs.facets[t];
        ASSERT_EQ(tri.nloops, 1);
        ASSERT_EQ(tri.loops[0], 3);
        EXPECT_EQ(tri.normal[0], t < 2 ? 0.6 : 1.6);
        EXPECT_EQ(tri.face_id, 0);
        EXPECT_EQ(tri.normals, nullptr);
        const double *a = &f.fs.uvpts[2 * tri.loops[1]], *b = &f.fs.uvpts[2 * tri.loops[2]],
                     *c = &f.fs.uvpts[2 * tri.loops[3]];
        double a2 = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        EXPECT_GT(a2, 0.0);
        area += 0.5 * a2;
    }
    EXPECT_NEAR(area, 4.0 + 3.0, 1e-12);
    fsurf_xyz_box(&f.fs);
    const double box[6] = {0, 0, -5, 5, 2, 0};
    for (int c = 0; c < 6; c++)
        EXPECT_EQ(f.fs.box[c], box[c]);
}

// Twelve facets that cannot be cut (60 error points) before a good one:
// every failure is reported, the good facet is still triangulated, and
// the result tells of the failures.
TEST_F(FsurfTriangulation, FailingFacetsAreReportedAndTheRestStillCut)
{
    std::vector<std::vector<std::vector<int32_t>>> facets(12, fs_bow_tie);
    facets.push_back(fs_holed);
    fs_fixture f(facets);
    EXPECT_EQ(triangulate_fsurf_facets(&f.fs), -1);
    EXPECT_EQ(f.fs.nfacets, 8);
    std::string text = progress();
    for (int i = 0; i < 12; i++)
        EXPECT_NE(text.find("Error in triangulation - facet " + std::to_string(i) + " could not be triangulated"),
                  std::string::npos)
            << i;
    EXPECT_NE(text.find("12 facets could not be triangulated (60 error points)"), std::string::npos) << text;

    // Below 50 error points the result stays 0, the failures still told.
    fs_fixture few({fs_bow_tie, fs_holed});
    EXPECT_EQ(triangulate_fsurf_facets(&few.fs), 0);
    EXPECT_EQ(few.fs.nfacets, 8);
}
