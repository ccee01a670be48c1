// The region of a profile chosen by a point: the curves that bound it, as
// trimmed copies, for a plain loop, either side of a hole, a loop off the
// xy plane and a point outside every loop.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/profile_curves.h"
#include "nx_read/features/region_curves.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>
#include <string>
#include <vector>

namespace {

class RegionCurves : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        translator_options.units_factor = 1.0;  // millimetres out
        component_units_factor = 1.0;           // of millimetre parts
    }
    void TearDown() override
    {
        component_units_factor = 0.0;
        NxReadTest::TearDown();
    }
    // The lines as a new millimetre part read into the store: their ids.
    std::vector<int> profile(const std::vector<nxb_object> &rows)
    {
        std::vector<tag_t> tags;
        EXPECT_EQ(0, nxb_build_part(path("r" + std::to_string(++parts_) + ".prt"), 1, rows, &tags, false));
        std::vector<int> ids;
        EXPECT_EQ(0, read_profile_curves_ug(&store_, &next_, (int)tags.size(), tags.data(), &ids));
        return ids;
    }
    std::vector<double> ends(int id)
    {
        std::vector<double> e(6, 0.0);
        get_curve_end_points(store_.gco_data, id, e.data());
        return e;
    }
    int next_ = 0;
    int parts_ = 0;
};

// A line from a to b, the points given in the square's own (s, t) frame
// placed on the plane through the origin with axes u and v.
struct frame {
    double u[3], v[3];
};
const frame XY = {{1, 0, 0}, {0, 1, 0}};
const frame XZ = {{1, 0, 0}, {0, 0, 1}};  // normal -y: the curves are turned and back

void at(const frame &f, double s, double t, double out[3])
{
    for (int k = 0; k < 3; k++)
        out[k] = s * f.u[k] + t * f.v[k];
}

nxb_object line(const frame &f, double s0, double t0, double s1, double t1)
{
    double a[3], b[3];
    at(f, s0, t0, a);
    at(f, s1, t1, b);
    return nxr_line({a[0], a[1], a[2], b[0], b[1], b[2]});
}

// The square [lo, lo + side]^2, its sides counter-clockwise in the order
// bottom, right, top, left.
std::vector<nxb_object> square(const frame &f, double lo, double side)
{
    const double hi = lo + side;
    return {line(f, lo, lo, hi, lo), line(f, hi, lo, hi, hi), line(f, hi, hi, lo, hi), line(f, lo, hi, lo, lo)};
}

}  // namespace

TEST_F(RegionCurves, ThePointChoosesTheLoopAroundIt)
{
    struct region_case {
        const char *name;
        const frame *f;
        bool hole;               // a 4 mm square hole at 3 .. 7 inside the 10 mm square
        double s, t;             // the region point in the plane (mm)
        std::vector<int> sides;  // list positions of the curves used, in list order
        double area;             // of the polygon of the copies (mm^2)
    };
    const std::vector<region_case> cases = {
        {"inside a square", &XY, false, 5, 5, {0, 1, 2, 3}, 100},
        {"inside a square off the xy plane", &XZ, false, 2, 8, {0, 1, 2, 3}, 100},
        {"between a loop and its hole", &XY, true, 1, 5, {0, 1, 2, 3}, 100},
        {"inside the hole", &XY, true, 5, 5, {4, 5, 6, 7}, 16},
    };
    for (const region_case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<nxb_object> rows = square(*c.f, 0, 10);
        if (c.hole)
            for (const nxb_object &o : square(*c.f, 3, 4))
                rows.push_back(o);
        std::vector<int> ids = profile(rows);
        ASSERT_EQ(rows.size(), ids.size());
        std::vector<std::vector<double>> before;
        for (int id : ids)
            before.push_back(ends(id));
        double plane[9] = {0, 0, 0};
        for (int k = 0; k < 3; k++)
            plane[3 + k] = c.f->u[k], plane[6 + k] = c.f->v[k];
        double q[3];
        at(*c.f, c.s, c.t, q);

        const int first = store_.num_ents;
        std::vector<int> used;
        ASSERT_EQ(0, select_region_curves(plane, q, &store_, &next_, ids, &used));
        ASSERT_EQ(c.sides.size(), used.size());
        EXPECT_EQ(store_.num_ents, next_);
        BRepBuilderAPI_MakePolygon polygon;
        for (size_t i = 0; i < used.size(); i++) {
            // A copy after the existing entries, named by no NX object, of
            // the whole side (within 1e-9 mm).
            EXPECT_EQ(first + (int)i, used[i]);
            EXPECT_EQ(0, store_.gco_data[used[i]].he_id);
            std::vector<double> got = ends(used[i]), want = ends(ids[c.sides[i]]);
            for (int k = 0; k < 6; k++)
                EXPECT_NEAR(want[k], got[k], 1e-9);
            polygon.Add(gp_Pnt(got[0], got[1], got[2]));
        }
        // The caller's curves are as they were (1e-12 mm).
        for (size_t i = 0; i < ids.size(); i++) {
            std::vector<double> now = ends(ids[i]);
            for (int k = 0; k < 6; k++)
                EXPECT_NEAR(before[i][k], now[k], 1e-12);
        }
        // The copies bound the region: Open CASCADE's face of their polygon.
        polygon.Close();
        ASSERT_TRUE(polygon.IsDone());
        TopoDS_Face face = BRepBuilderAPI_MakeFace(polygon.Wire(), true);
        EXPECT_TRUE(BRepCheck_Analyzer(face).IsValid());
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props);
        EXPECT_NEAR(c.area, props.Mass(), 1e-9 * c.area);  // mm^2
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        next_ = 0;
    }
}

TEST_F(RegionCurves, TheWalkTurnsLeftFromTheSideAboveThePoint)
{
    std::vector<int> ids = profile(square(XY, 0, 10));
    const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0}, q[3] = {5, 5, 0};
    const bool was = qxl_debug_set;
    qxl_debug_set = true;
    std::vector<int> used;
    const int status = select_region_curves(plane, q, &store_, &next_, ids, &used);
    qxl_debug_set = was;
    ASSERT_EQ(0, status);
    // Top, left, bottom, right (list positions 2, 3, 0, 1) and back to the top.
    const std::string text = progress();
    size_t at = text.find("Start found on curve " + std::to_string(ids[2]));
    ASSERT_NE(std::string::npos, at);
    for (int side : {2, 3, 0, 1}) {
        at = text.find("<FEAT> : Current Curve " + std::to_string(side) + " :", at);
        ASSERT_NE(std::string::npos, at) << side;
    }
    EXPECT_NE(std::string::npos, text.find("<FEAT> : Next Curve 2 :", at));
}

TEST_F(RegionCurves, ACircleIsItsOwnNeighbourAndComesBackWhole)
{
    // A full circle of radius 5 mm about (1, 2, 0) in the xy plane.
    nxb_object circle;
    circle.type = UF_circle_type;
    circle.values = {0, 2 * M_PI, 1, 2, 0, 5};
    circle.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<int> ids = profile({circle});
    ASSERT_EQ(1u, ids.size());
    const double plane[9] = {1, 2, 0, 1, 0, 0, 0, 1, 0}, q[3] = {2, 1, 0};
    std::vector<int> used;
    ASSERT_EQ(0, select_region_curves(plane, q, &store_, &next_, ids, &used));
    ASSERT_EQ(1u, used.size());
    // The copy spans one whole turn (1e-9 rad) and its points lie on the
    // circle (1e-9 mm).
    int closed = 0;
    double range[2] = {0, 0};
    ASSERT_EQ(0, check_gco_curve_closed(store_.gco_data, used[0], &closed, range));
    EXPECT_NEAR(2 * M_PI, range[1] - range[0], 1e-9);
    const double u[3] = {0, 0.3, 0.8};
    double p[9];
    ASSERT_EQ(0, eval_gco_curve(store_.gco_data, used[0], 3, u, 1, p));
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(5, std::hypot(p[3 * i] - 1, p[3 * i + 1] - 2), 1e-9);
}

TEST_F(RegionCurves, APointOutsideEveryLoopFailsAndAddsNothing)
{
    std::vector<int> ids = profile(square(XY, 0, 10));
    const int made = store_.num_ents;
    const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Beside and above the square: no curve lies above either point.
    for (const double q0 : {-5.0, 5.0}) {
        const double q[3] = {q0, q0 < 0 ? 5.0 : 20.0, 0};
        std::vector<int> used = {42};
        EXPECT_NE(0, select_region_curves(plane, q, &store_, &next_, ids, &used));
        EXPECT_EQ(std::vector<int>({42}), used);
        EXPECT_EQ(made, store_.num_ents);
        EXPECT_EQ(made, next_);
    }
    EXPECT_TRUE(logged("ERROR : Failed to find region point start curve\n"));
    // The readers' step then keeps the whole profile and says so.
    std::vector<int> curves = ids;
    const double q[3] = {5, 20, 0};
    use_region_curves(plane, q, &store_, &next_, &curves);
    EXPECT_EQ(ids, curves);
    EXPECT_EQ(made, store_.num_ents);
    EXPECT_TRUE(logged("ERROR - determining profile curves used in region\nERROR - All curves will be used\n"));
}
