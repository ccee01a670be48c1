// Profile loops nested by winding angles (concentric circles, disjoint
// rectangles) and linear dimensions between a face and an edge end
// recognised as point to point when the distance matches the value.
#include "geometry/entity_ops/profile_dimensions.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_projection.h"

#include "tests/geometry/test_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

int pd_circle(GeoTestStore &s, double cx, double cy, double r)
{
    const double c[3] = {cx, cy, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return s.add(CONIC, create_conic(200, c, r, 0.0, 2 * M_PI, I));
}

int pd_rectangle(GeoTestStore &s, double x0, double y0, double x1, double y1)
{
    const double p[15] = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0, x0, y0, 0};
    return s.add(STRING, create_string(301, 5, p, 304));
}

plane *pd_xy_plane()
{
    const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    return create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v);
}

}  // namespace

TEST(ProfileDimensions, LoopsNestByWindingAngles)
{
    struct {
        const char *name;
        std::vector<int> want;
        bool circles;
    } rows[] = {
        {"concentric circles", {1, -1}, true},
        {"disjoint rectangles", {-1, -1}, false},
    };
    plane *pl = pd_xy_plane();
    for (auto &r : rows) {
        GeoTestStore s;
        int a = r.circles ? pd_circle(s, 0, 0, 1) : pd_rectangle(s, 0, 0, 1, 1);
        int b = r.circles ? pd_circle(s, 0, 0, 3) : pd_rectangle(s, 5, 0, 7, 2);
        const int32_t ncurves[2] = {1, 1}, ids[2] = {a, b};
        int result[2] = {7, 7};
        EXPECT_EQ(calc_profile_winding_angle(2, result, ncurves, ids, pl, s.e(), s.n(), 0), 0);
        EXPECT_EQ(std::vector<int>(result, result + 2), r.want) << r.name;
    }
    // A square round a circle, made of four strings.
    GeoTestStore s;
    int c = pd_circle(s, 2, 2, 0.5);
    const double sides[4][6] = {{0, 0, 0, 4, 0, 0}, {4, 0, 0, 4, 4, 0}, {4, 4, 0, 0, 4, 0}, {0, 4, 0, 0, 0, 0}};
    std::vector<int32_t> ids = {c};
    for (auto &side : sides)
        ids.push_back(s.add(STRING, create_string(303, side, 304)));
    const int32_t ncurves[2] = {1, 4};
    int result[2];
    calc_profile_winding_angle(2, result, ncurves, ids.data(), pl, s.e(), s.n(), 0);
    EXPECT_EQ(result[0], 1);
    EXPECT_EQ(result[1], -1);
    free_plane(&pl);
}

// A face's loop may use its curves backwards: the square's top and left
// sides run against the loop. Taken as they run, the sides' starts make
// the triangle below the diagonal, which misses a circle near the top
// right corner; followed along the loop they make the square again.
TEST(ProfileDimensions, LoopsWithCurvesRunningBackwardsStillHoldTheirHoles)
{
    struct {
        const char *name;
        double cx, cy;
    } rows[] = {{"near the top right corner", 3, 3}, {"near the bottom left corner", 1, 1}};
    plane *pl = pd_xy_plane();
    for (auto &r : rows) {
        GeoTestStore s;
        int c = pd_circle(s, r.cx, r.cy, 0.5);
        // bottom and right forwards, top from (0, 4) to (4, 4) and left
        // from (0, 0) to (0, 4): both backwards.
        const double sides[4][6] = {{0, 0, 0, 4, 0, 0}, {4, 0, 0, 4, 4, 0}, {0, 4, 0, 4, 4, 0}, {0, 0, 0, 0, 4, 0}};
        std::vector<int32_t> ids = {c};
        for (auto &side : sides)
            ids.push_back(s.add(STRING, create_string(303, side, 304)));
        const int32_t ncurves[2] = {1, 4};
        int result[2] = {7, 7};
        calc_profile_winding_angle(2, result, ncurves, ids.data(), pl, s.e(), s.n(), 0);
        EXPECT_EQ(result[0], 1) << r.name;
        EXPECT_EQ(result[1], -1) << r.name;
        // The same loop given with its first side backwards.
        std::swap(ids[1], ids[3]);
        calc_profile_winding_angle(2, result, ncurves, ids.data(), pl, s.e(), s.n(), 0);
        EXPECT_EQ(result[0], 1) << r.name << ", first side backwards";
    }
    free_plane(&pl);
}

// A dimension of 25 between a plane face and the start of an edge that
// lies 25.0004 from it (point to point), or 25.002 (stays linear); a
// dimension listing the edge first has its datums put face first.
TEST(ProfileDimensions, FaceEdgeDimensionsBecomePointToPoint)
{
    struct {
        double height;
        bool edge_first;
        int sub_type;
    } rows[] = {{25.0004, false, 3}, {25.002, false, 0}, {25.0004, true, 3}};
    for (auto &r : rows) {
        GeoTestStore s;
        int surf = s.add(PLANE, pd_xy_plane());
        int f = s.add(FACE, create_face(2100, 0, surf, 0, 0, 1));
        const double line[6] = {1, 1, r.height, 2, 1, r.height + 5};
        int curve = s.add(STRING, create_string(303, line, 304));
        const int32_t faces[2] = {f, -1}, ends[2] = {0, 0};
        int e = s.add(EDGE, create_edge(2200, curve, 1, faces, ends));
        double probe[9], uv[2];
        const double P[3] = {1, 1, 1};
        if (project_point_to_gco_surface(P, s.e(), surf, 0.01, 0, 0, probe, uv) != 0)
            GTEST_SKIP() << "the projection onto surfaces is not in this build";
        dimension2 *d = create_dimension2(-1);
        d->dim_type = 0;
        d->sub_type = 0;
        d->nvals = 1;
        d->value = static_cast<double *>(malloc(sizeof(double)));
        d->value[0] = 25.0;
        d->ndatum = 2;
        d->datum = static_cast<dim2_datum **>(calloc(2, sizeof(dim2_datum *)));
        for (int k = 0; k < 2; k++)
            d->datum[k] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
        dim2_datum *fd = d->datum[r.edge_first ? 1 : 0], *ed = d->datum[r.edge_first ? 0 : 1];
        fd->he_id = f;
        fd->type = 9;
        ed->he_id = e;
        ed->type = 8;
        ed->dim_point = 1;
        int id = s.add(DIMENSION2, d);
        EXPECT_EQ(classify_face_edge_dimension2(s.e(), s.n(), id), 0);
        EXPECT_EQ(d->sub_type, r.sub_type) << r.height;
        if (r.sub_type == 3) {
            EXPECT_EQ(d->datum[0]->he_id, f);
            EXPECT_EQ(d->datum[1]->he_id, e);
            EXPECT_EQ(d->datum[1]->dim_point, 1);
        }
    }
}
