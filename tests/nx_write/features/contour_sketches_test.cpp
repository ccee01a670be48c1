// Contour curves and profile sketches: the curves of a contour are made on
// their plane (a curve without extent skipped, a curve NX cannot take
// ending the contour), gathered into SKETCH_1, SKETCH_2 ... whose extrusion
// Open CASCADE finds valid and of the profile's area times the length; the
// store's sketches naming a primitive are written once. The user's work
// coordinate system is current and no temporary coordinate system is left
// after every path.
#include "tests/nx_write/features/csg_fixture.h"

#include "gco/records/rec_sketch.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cstring>

namespace {

const double kContourPi = M_PI;

bool contour_logged(const std::string &log, const std::string &line)
{
    return log.find(line) != std::string::npos;
}

// A plane: origin, x direction, y direction.
using contour_plane = std::array<double, 9>;

class ContourSketchTest : public CsgWriterTest {
protected:
    void SetUp() override
    {
        CsgWriterTest::SetUp();
        reset_profile_sketches();
    }
    // A point of the plane at (u, v) in its own directions.
    static std::array<double, 3> at(const contour_plane &p, double u, double v)
    {
        return {p[0] + u * p[3] + v * p[6], p[1] + u * p[4] + v * p[7], p[2] + u * p[5] + v * p[8]};
    }
    // A closed polygon of the plane's (u, v) corners as lines; their ids.
    std::vector<int32_t> polygon(const contour_plane &p, const std::vector<std::array<double, 2>> &uv)
    {
        std::vector<int32_t> ids;
        for (size_t k = 0; k < uv.size(); ++k) {
            const auto a = at(p, uv[k][0], uv[k][1]), b = at(p, uv[(k + 1) % uv.size()][0], uv[(k + 1) % uv.size()][1]);
            ids.push_back(add_line(a.data(), b.data()));
            store_.gco_data[ids.back()].header->usage = 'g';
        }
        return ids;
    }
    // A full circle of the plane about (u, v) as a conic; its id.
    int circle(const contour_plane &p, double u, double v, double radius)
    {
        const auto c = at(p, u, v);
        double n[3] = {p[4] * p[8] - p[5] * p[7], p[5] * p[6] - p[3] * p[8], p[3] * p[7] - p[4] * p[6]};
        // The conic's frame: its axes in the columns.
        double orient[9] = {p[3], p[6], n[0], p[4], p[7], n[1], p[5], p[8], n[2]};
        double vertex[3] = {c[0], c[1], c[2]};
        // The conic's vertex is given in its own frame.
        double own[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                own[i] += orient[3 * k + i] * vertex[k];
        const int id = add(CONIC, create_conic(200, own, radius, 0.0, 2 * kContourPi, orient));
        store_.gco_data[id].header->usage = 'g';
        return id;
    }
    tag_t wcs()
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CSYS_ask_wcs(&t));
        return t;
    }
    int count_of(int type)
    {
        int n = 0;
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), type, &t) == 0 && t;)
            ++n;
        return n;
    }
    // The body of the sketch extruded along the plane's normal by length.
    tag_t extrude(tag_t profile, const contour_plane &p, double length)
    {
        double d[3] = {p[4] * p[8] - p[5] * p[7], p[5] * p[6] - p[3] * p[8], p[3] * p[7] - p[4] * p[6]};
        char taper[] = "0.0", l0[] = "0.0", o0[] = "0.0", o1[] = "0.0";
        std::string l1 = std::to_string(length);
        char *limits[2] = {l0, &l1[0]}, *offsets[2] = {o0, o1};
        double region[3] = {0, 0, 0};
        tag_t *features = nullptr;
        int n = 0;
        EXPECT_EQ(0, UF_MODL_create_extrusion(&profile, 1, nullptr, taper, limits, offsets, region, false, true, d,
                                              UF_NULLSIGN, &features, &n));
        tag_t body = NULL_TAG;
        if (n == 1) {
            EXPECT_EQ(0, UF_MODL_ask_feat_body(features[0], &body));
        }
        UF_free(features);
        return body;
    }
};

const double kHalfRoot = std::sqrt(0.5);
// The xy plane, a plane tilted about x through (1, 2, 3), and one whose
// normal is no coordinate axis.
const contour_plane kFlat = {0, 0, 0, 1, 0, 0, 0, 1, 0};
const contour_plane kTilted = {1, 2, 3, 1, 0, 0, 0, kHalfRoot, kHalfRoot};
const contour_plane kSlanted = {-4, 1, 2, kHalfRoot, kHalfRoot, 0, -0.5, 0.5, kHalfRoot};

struct contour_case {
    const char *name;
    contour_plane plane;
    bool arc;                // a circle of radius 3, else a 4 x 2 rectangle
    bool degenerate_second;  // a second curve whose points coincide
    double area;             // mm^2 of the profile
};

// The curves arrive in order on their plane; the sketch of them, extruded
// by 5 mm, is the profile's prism; the work coordinate system comes back
// and the temporary coordinate systems are gone.
TEST_F(ContourSketchTest, ContourCurvesMakeTheProfileOnTheirPlane)
{
    const contour_case cases[] = {
        {"rectangle on the xy plane", kFlat, false, false, 8},
        {"rectangle on a tilted plane", kTilted, false, false, 8},
        {"circle on a slanted plane", kSlanted, true, false, 9 * kContourPi},
        {"rectangle with a curve of no extent", kSlanted, false, true, 8},
    };
    for (const contour_case &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        kernel_test_reset();
        open_new_part();
        reset_profile_sketches();
        const size_t before_log = progress().size();
        std::vector<int32_t> ids;
        if (c.arc) {
            ids.push_back(circle(c.plane, 1, 1, 3));
        } else {
            ids = polygon(c.plane, {{0, 0}, {4, 0}, {4, 2}, {0, 2}});
            if (c.degenerate_second) {
                const auto a = at(c.plane, 4, 0);
                const int dot = add_line(a.data(), a.data());
                ids.insert(ids.begin() + 1, dot);
            }
        }
        const tag_t user = wcs();
        const int systems = count_of(UF_coordinate_system_type);
        std::vector<tag_t> tags(ids.size(), NULL_TAG);
        int made = -1;
        ASSERT_EQ(0, create_contour_curves_ug(static_cast<int>(ids.size()), ids.data(), store_.gco_data, c.plane.data(),
                                              &made, tags.data()))
            << progress();
        EXPECT_EQ(static_cast<int>(ids.size()) - (c.degenerate_second ? 1 : 0), made);
        EXPECT_EQ(c.degenerate_second,
                  contour_logged(progress().substr(before_log), "Warning Contour curve 1 being ignored\n"))
            << progress();
        EXPECT_EQ(user, wcs());
        EXPECT_EQ(systems, count_of(UF_coordinate_system_type)) << "the temporary coordinate system is deleted";
        // The first rectangle line starts at the plane's origin.
        if (!c.arc) {
            UF_CURVE_line_t line{};
            ASSERT_EQ(0, UF_CURVE_ask_line_data(tags[0], &line));
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(c.plane[k], line.start_point[k], 1e-12);  // mm
        }
        tag_t sketch = NULL_TAG;
        ASSERT_EQ(0, create_sketch_from_curves_ug(tags.data(), made, c.plane.data(), &sketch)) << progress();
        ASSERT_NE(NULL_TAG, sketch);
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(sketch, name);
        EXPECT_STREQ("SKETCH_1", name);
        int n_geoms = 0;
        tag_t *geoms = nullptr;
        ASSERT_EQ(0, UF_SKET_ask_geoms_of_sketch(sketch, &n_geoms, &geoms));
        UF_free(geoms);
        EXPECT_EQ(made, n_geoms) << "every curve lies in the sketch plane";
        EXPECT_EQ(user, wcs());
        EXPECT_EQ(systems, count_of(UF_coordinate_system_type));
        const tag_t body = extrude(sketch, c.plane, 5);
        ASSERT_NE(NULL_TAG, body) << progress();
        const csg_body_measure m = measure(body);
        EXPECT_TRUE(m.valid) << "Open CASCADE's checker refuses the body";
        EXPECT_TRUE(near_rel(m.volume, 5 * c.area)) << m.volume << " mm^3, expected " << 5 * c.area;
    }
}

// A curve NX cannot take ends the contour with its line, and the user's
// work coordinate system is current again all the same; a sketch that
// cannot be opened answers -1 with no sketch and leaves no coordinate
// system behind.
TEST_F(ContourSketchTest, FailuresLeaveTheWorkCoordinateSystem)
{
    std::vector<int32_t> ids = polygon(kTilted, {{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    const int stray = add_point(1, 2, 3);  // no curve
    ids.insert(ids.begin() + 2, stray);
    const tag_t user = wcs();
    const int systems = count_of(UF_coordinate_system_type);
    std::vector<tag_t> tags(ids.size(), NULL_TAG);
    int made = -1;
    EXPECT_EQ(-1, create_contour_curves_ug(static_cast<int>(ids.size()), ids.data(), store_.gco_data, kTilted.data(),
                                           &made, tags.data()));
    EXPECT_EQ(2, made);
    EXPECT_TRUE(contour_logged(progress(), "Error in creation of curve id " + std::to_string(stray) + " for contour\n"))
        << progress();
    EXPECT_EQ(user, wcs()) << "the user's work coordinate system after the failed curve";
    EXPECT_EQ(systems, count_of(UF_coordinate_system_type));

    // Another sketch is open: the new one cannot be started.
    char open_name[UF_OBJ_NAME_BUFSIZE] = "OPEN";
    tag_t other = NULL_TAG;
    ASSERT_EQ(0, UF_SKET_initialize_sketch(open_name, &other));
    tag_t sketch = 1;
    EXPECT_EQ(-1, create_sketch_from_curves_ug(tags.data(), made, kTilted.data(), &sketch));
    EXPECT_EQ(NULL_TAG, sketch);
    EXPECT_TRUE(contour_logged(progress(), "ERROR : calling UF_SKET_initialize_sket")) << progress();
    EXPECT_EQ(user, wcs());
    EXPECT_EQ(systems, count_of(UF_coordinate_system_type));
    ASSERT_EQ(0, UF_SKET_terminate_sketch());
    // The counter moved on: the next sketch is the second of the run.
    ASSERT_EQ(0, create_sketch_from_curves_ug(tags.data(), made, kTilted.data(), &sketch)) << progress();
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(sketch, name);
    EXPECT_STREQ("SKETCH_2", name);
}

// The store's sketches naming a primitive are written for it once, under
// their TAG name or SKETCH_<gco id>; a sketch naming other primitives only
// is left for them.
TEST_F(ContourSketchTest, PrimitiveSketchesAreWrittenOnce)
{
    const int prim_a =
        add_block_primitive(&store_, brep_fixture_block{{0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 1, 1}});
    const int prim_b =
        add_block_primitive(&store_, brep_fixture_block{{0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {2, 2, 2}});
    const int prim_c =
        add_block_primitive(&store_, brep_fixture_block{{0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {3, 3, 3}});
    auto add_sketch = [&](const std::vector<int32_t> &prims, const contour_plane &p, const char *tag) {
        std::vector<int32_t> geoms = polygon(p, {{0, 0}, {10, 0}, {10, 5}, {0, 5}});
        const int id = add(SKETCH,
                           create_sketch(SKETCH_FULL, p.data(), static_cast<int>(prims.size()), prims.data(),
                                         static_cast<int>(geoms.size()), geoms.data(), 0, nullptr, nullptr, 0, nullptr),
                           1, tag);
        store_.gco_data[id].header->usage = 'c';
        return id;
    };
    const int shared = add_sketch({prim_a, prim_b}, kTilted, "PROFILE A");
    const int own_b = add_sketch({prim_b}, kFlat, nullptr);
    const int other = add_sketch({prim_c}, kFlat, "OTHER");
    const tag_t user = wcs();
    EXPECT_EQ(0, wr_primitive_sketches_ug(store_.gco_data, store_.num_ents, prim_a, 0, nullptr));
    EXPECT_GE(store_.gco_data[shared].tg_id, 1) << progress();
    EXPECT_LT(store_.gco_data[own_b].tg_id, 1);
    EXPECT_LT(store_.gco_data[other].tg_id, 1);
    const tag_t first = static_cast<tag_t>(store_.gco_data[shared].tg_id);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(first, name);
    EXPECT_STREQ("PROFILE_A", name);
    int n_geoms = 0;
    tag_t *geoms = nullptr;
    ASSERT_EQ(0, UF_SKET_ask_geoms_of_sketch(first, &n_geoms, &geoms));
    UF_free(geoms);
    EXPECT_EQ(4, n_geoms) << "the sketch holds its four lines";
    EXPECT_TRUE(
        contour_logged(progress(), "SKETCH PROFILE_A STATUS (2) : Under constrained - 16 constraints required\n"))
        << progress();
    EXPECT_EQ(user, wcs());

    EXPECT_EQ(0, wr_primitive_sketches_ug(store_.gco_data, store_.num_ents, prim_b, 0, nullptr));
    EXPECT_EQ(first, static_cast<tag_t>(store_.gco_data[shared].tg_id)) << "not written a second time";
    ASSERT_GE(store_.gco_data[own_b].tg_id, 1) << progress();
    UF_OBJ_ask_name(static_cast<tag_t>(store_.gco_data[own_b].tg_id), name);
    EXPECT_EQ("SKETCH_" + std::to_string(own_b), std::string(name));
    EXPECT_LT(store_.gco_data[other].tg_id, 1);
    int sketches = 0;
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_sketch_type, &t) == 0 && t;)
        ++sketches;
    EXPECT_EQ(2, sketches);
    EXPECT_EQ(user, wcs());
    // An id outside the store names no sketch.
    EXPECT_EQ(0, wr_primitive_sketches_ug(store_.gco_data, store_.num_ents, store_.num_ents + 5, 0, nullptr));
}

// A store sketch that NX cannot update is closed all the same (the next
// sketch opens) and keeps its tag; the user's work coordinate system is
// current again.
TEST_F(ContourSketchTest, SketchThatDoesNotUpdateIsClosed)
{
    const int prim =
        add_block_primitive(&store_, brep_fixture_block{{0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 1, 1}});
    const int32_t prims[1] = {prim};
    std::vector<int32_t> geoms = polygon(kFlat, {{0, 0}, {10, 0}, {10, 5}, {0, 5}});
    const int id = add(SKETCH,
                       create_sketch(SKETCH_FULL, kFlat.data(), 1, prims, static_cast<int>(geoms.size()), geoms.data(),
                                     0, nullptr, nullptr, 0, nullptr),
                       1, "STUCK");
    const tag_t user = wcs();
    // The sketch is first made with its geometry (one update), then updated
    // with its constraints: that update fails.
    nx_test_fail_after("UF_SKET_update_sketch", 1, NX_ERR_BAD_STATE);
    tag_t sketch = NULL_TAG;
    EXPECT_NE(0, wr_primitive_sketch_ug(store_.gco_data, store_.num_ents, id, 0, nullptr, &sketch));
    EXPECT_TRUE(contour_logged(progress(), "ERROR : Failure to update sketch")) << progress();
    EXPECT_NE(NULL_TAG, sketch);
    EXPECT_EQ(static_cast<int32_t>(sketch), store_.gco_data[id].tg_id) << "the tag is stored all the same";
    EXPECT_EQ(user, wcs());
    char name[UF_OBJ_NAME_BUFSIZE] = "NEXT";
    tag_t next = NULL_TAG;
    EXPECT_EQ(0, UF_SKET_initialize_sketch(name, &next)) << "the sketch was closed";
    EXPECT_EQ(0, UF_SKET_terminate_sketch());
}

}  // namespace
