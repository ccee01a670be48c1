// Grids of swept surfaces for a facet tolerance, the station tables behind
// psurface and rsurface grids, and the inversion that writes exactly the
// values asked for.
#include "brep/facets/surface_grids.h"
#include "brep/facets/facet_records.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/store/store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct grid_store {
    gco_block block;
    grid_store() { init_gco_block(&block, 1); }
    ~grid_store() { free_gco_block(&block); }
    int add(int type, void *record)
    {
        int id = add_gco_entry(&block);
        block.gco_data[id].he_id = 50 + id;
        block.gco_data[id].header = create_entity_header(HEADER_TYPE, type);
        block.gco_data[id].entity = record;
        return id;
    }
};

string *line_string(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return create_string(300, 2, x0, y0, z0, x1, y1, z1, 304);
}

// A surface of revolution about z of the line at distance radius, turned
// through sweep.
int add_srevolution(grid_store &s, double radius, double sweep)
{
    string *axis = line_string(0, 0, 0, 0, 0, 1);
    string *line = line_string(radius, 0, 0, radius, 0, 1);
    generator *g = create_generator(1200, STRING, reinterpret_cast<void **>(&line));
    srevolution *rev = create_srevolution(1300, 0.0, sweep, &axis, &g);
    free_string(&axis);
    free_string(&line);
    free_generator(&g);
    return s.add(SREVOLUTION, rev);
}

ogl_face face_record_on(int surface, int type)
{
    ogl_face r{};
    r.surfid = surface;
    r.surftype = type;
    r.dirn = 1;
    return r;
}

}  // namespace

TEST(SurfaceGrids, SurfacesOfRevolutionByTheirRadius)
{
    struct rev_case {
        const char *what;
        double radius, sweep, tol;
        int nuvals, nvvals;
    } cases[] = {
        {"near its axis, full turn", 0.001, 2 * M_PI, 0.01, 2, 14},
        {"radius 100 at 0.01", 100.0, 2 * M_PI, 0.01, 2, 224},
        {"half turn near its axis: just above six steps", 0.001, M_PI, 0.01, 2, 8},
    };
    for (const rev_case &c : cases) {
        grid_store s;
        ogl_face r = face_record_on(add_srevolution(s, c.radius, c.sweep), SREVOLUTION);
        ASSERT_EQ(0, grid_srevolution(s.block.gco_data, 0, &r, c.tol)) << c.what;
        EXPECT_EQ(r.nuvals, c.nuvals) << c.what;
        EXPECT_EQ(r.nvvals, c.nvvals) << c.what;
        EXPECT_EQ(r.vvals[0], 0.0);
        EXPECT_DOUBLE_EQ(r.vvals[r.nvvals - 1], c.sweep);
        free(r.uvals);
        free(r.vvals);
    }
}

TEST(SurfaceGrids, TabulatedCylinderOnAStringAndOnAnArc)
{
    grid_store s;
    string *dir = line_string(0, 0, 0, 0, 0, 5);
    string *line = line_string(0, 0, 0, 3, 0, 0);
    tcylinder *flat = create_tcylinder(1100, 0.0, 5.0, STRING, reinterpret_cast<void **>(&dir), STRING,
                                       reinterpret_cast<void **>(&line));
    ogl_face r = face_record_on(s.add(TCYLINDER, flat), TCYLINDER);
    ASSERT_EQ(0, grid_tcylinder(s.block.gco_data, 0, &r, 0.01));
    EXPECT_EQ(r.nuvals, 2);
    EXPECT_EQ(r.nvvals, 2);
    EXPECT_EQ(r.vvals[1], 5.0);
    free(r.uvals);
    free(r.vvals);

    const double centre[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    conic *arc = create_conic(200, centre, 10.0, 0.0, M_PI, frame);
    tcylinder *curved = create_tcylinder(1100, 0.0, 5.0, STRING, reinterpret_cast<void **>(&dir), CONIC,
                                         reinterpret_cast<void **>(&arc));
    ogl_face a = face_record_on(s.add(TCYLINDER, curved), TCYLINDER);
    ASSERT_EQ(0, grid_tcylinder(s.block.gco_data, 0, &a, 0.001));
    // As many u values as the arc has segments, plus one, over its angles.
    const int n = int(std::ceil(M_PI / (2 * std::acos(1 - 0.001 / 10))));
    EXPECT_EQ(a.nuvals, n + 1);
    EXPECT_NEAR(a.uvals[0], 0.0, 1e-12);
    EXPECT_NEAR(a.uvals[a.nuvals - 1], M_PI, 1e-12);
    free(a.uvals);
    free(a.vvals);
    free_string(&dir);
    free_string(&line);
    free_conic(&arc);
}

// A table that needs 7.2 segments at most is scaled to 8 and inverted into
// 9 values; exactly the values asked for are written.
TEST(SurfaceGrids, StationTablesScaleToWholeSegmentsAndInvert)
{
    double s[21], D[21] = {};
    for (int i = 0; i <= 20; i++)
        s[i] = 2.0 + i * 0.05;
    const double t[2] = {0.0, 1.0}, c[2] = {0.0, 7.2};
    merge_segment_distribution(s, D, 20, t, c, 1, 1);
    EXPECT_NEAR(D[10], 3.6, 1e-12);
    EXPECT_EQ(D[20], 7.2);
    const int d = int(std::ceil(D[20]));
    for (double &x : D)
        x *= d / 7.2;
    std::vector<double> out(9 + 1, -99.0);
    invert_segment_distribution(20, D, s, d + 1, out.data());
    ASSERT_EQ(d + 1, 9);
    for (int k = 0; k < 9; k++)
        EXPECT_NEAR(out[k], 2.0 + k / 8.0, 1e-12) << k;
    EXPECT_EQ(out[9], -99.0);

    // A curve merged backwards raises the stations from its other end.
    double R[21] = {};
    const double t2[3] = {0.0, 0.5, 1.0}, c2[3] = {0.0, 9.0, 10.0};
    merge_segment_distribution(s, R, 20, t2, c2, 2, 2);
    EXPECT_NEAR(R[10], 1.0, 1e-12);  // station in the middle: the last half holds one segment
    EXPECT_EQ(R[20], 10.0);
}

// The counts of a pcurve's distribution rescaled to a whole total end there
// and keep their order.
TEST(SurfaceGrids, RescaledDistributionsEndAtTheirTotal)
{
    double counts[9] = {0, 0.5, 1.0, 1.5, 2.2, 2.4, 2.6, 2.8, 3.0};
    const double params[9] = {0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2};
    const int32_t flags[9] = {0, 1, 1, 1, 1, 1, 1, 1, 1};
    rescale_segment_distribution(2, 6.0, counts, params, flags);
    EXPECT_EQ(counts[8], 6.0);
    for (int i = 1; i < 9; i++)
        EXPECT_GE(counts[i], counts[i - 1]) << i;
}
