// Datum planes into the store: the PLANE entry against the plane NX holds
// (its origin in the output's units, the normal as given), the border
// lines on the plane and round its square (the automatic one as well, in
// mm and inch models), the planes of a datum
// coordinate system left out, and a tag that is no datum plane.
#include "nx_read/core/datum_plane_data.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/two_point_string.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "platform/nx_geometry/nx_open_datums.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <gp_Dir.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <string>

namespace {

class NxDatumPlanes : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, expand_gco_block(&store_, 50));
    }
    void TearDown() override
    {
        component_units_factor = 0;
        NxReadTest::TearDown();
    }
    tag_t plane_in_new_part(int units, const double origin[3], const double normal[3])
    {
        tag_t part = NULL_TAG, plane = NULL_TAG;
        EXPECT_EQ(0, UF_PART_new(path("d.prt").c_str(), units, &part));
        EXPECT_EQ(0, UF_MODL_create_fixed_dplane(origin, normal, &plane));
        return plane;
    }
    const plane *plane_at(int id) { return static_cast<const plane *>(store_.gco_data[id].entity); }
};

TEST_F(NxDatumPlanes, ThePlaneEntryHoldsNxsPlaneInTheOutputUnits)
{
    struct Case {
        int part_units;    // 1 mm, 2 inch
        double component;  // the reader's part units factor
        double output;     // the output's units factor
        double origin[3], normal[3];
        double scale;  // applied to the origin
    } cases[] = {
        {1, 1.0, 1.0, {240, 0, 0}, {1, 0, 0}, 1.0},           // mm into mm
        {1, 1.0, 25.4, {254, 0, 50.8}, {0, 0, 1}, 1 / 25.4},  // mm into inches
        {2, 25.4, 1.0, {1, 2, 3}, {0, 1, 0}, 25.4},           // inches into mm
        {1, 1.0, 1.0, {10, -3, 7}, {1, 2, -2}, 1.0},          // slanted
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.origin[0]);
        tag_t t = plane_in_new_part(c.part_units, c.origin, c.normal);
        component_units_factor = c.component;
        translator_options.units_factor = c.output;
        const int id = store_.num_ents;
        ASSERT_EQ(0, get_datum_plane_data(t, store_.gco_data, &store_.num_ents));
        ASSERT_EQ(id + 1, store_.num_ents) << "one entry, no border lines by default";
        const gco_data &e = store_.gco_data[id];
        EXPECT_EQ(PLANE, e.header->entity_type);
        EXPECT_EQ('n', e.header->usage);
        EXPECT_EQ((int32_t)t, e.he_id);
        const plane *p = plane_at(id);
        // NX keeps a unit normal; the origin in the output's units.
        double len = std::sqrt(c.normal[0] * c.normal[0] + c.normal[1] * c.normal[1] + c.normal[2] * c.normal[2]);
        const double n[3] = {c.normal[0] / len, c.normal[1] / len, c.normal[2] / len};
        EXPECT_NEAR(n[0], p->a, 1e-12);
        EXPECT_NEAR(n[1], p->b, 1e-12);
        EXPECT_NEAR(n[2], p->c, 1e-12);
        double d = 0;
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(c.origin[k] * c.scale, p->org[k], 1e-9);  // output units
            d -= n[k] * c.origin[k] * c.scale;
        }
        EXPECT_NEAR(d, p->d, 1e-9);
        UF_PART_close_all();
    }
}

TEST_F(NxDatumPlanes, BorderLinesLieOnThePlaneRoundASquare)
{
    const double origin[3] = {10, -3, 7}, normal[3] = {1, 2, -2};
    tag_t t = plane_in_new_part(1, origin, normal);
    translator_options.create_datum_plane_border = 1;
    translator_options.read_pmi = 1;
    // A plane shown with its automatic border (a 100 mm square in a part
    // without bodies) gives its plane and four lines of that square.
    const int bare = store_.num_ents;
    ASSERT_EQ(0, get_datum_plane_data(t, store_.gco_data, &store_.num_ents));
    ASSERT_EQ(bare + 5, store_.num_ents);
    EXPECT_FALSE(logged("has no displayed border")) << progress();
    for (int k = 0; k < 4; k++) {
        const double *q = static_cast<const string *>(store_.gco_data[bare + 1 + k].entity)->sections[0].points;
        EXPECT_NEAR(100.0, std::hypot(q[3] - q[0], q[4] - q[1], q[5] - q[2]), 1e-9) << "automatic side " << k + 1;
    }
    // The displayed border: a 100 mm square about the origin, in the plane.
    {
        const gp_Pln pln(gp_Pnt(origin[0], origin[1], origin[2]), gp_Dir(normal[0], normal[1], normal[2]));
        const gp_Dir u = pln.XAxis().Direction(), v = pln.YAxis().Direction();
        double c[4][3];
        const double su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; k++) {
            c[k][0] = origin[0] + 50 * (su[k] * u.X() + sv[k] * v.X());
            c[k][1] = origin[1] + 50 * (su[k] * u.Y() + sv[k] * v.Y());
            c[k][2] = origin[2] + 50 * (su[k] * u.Z() + sv[k] * v.Z());
        }
        nx_open::datum_plane_set_corner_points(t, c[0], c[1], c[2], c[3]);
    }
    const int id = store_.num_ents;
    ASSERT_EQ(0, get_datum_plane_data(t, store_.gco_data, &store_.num_ents));
    ASSERT_EQ(id + 5, store_.num_ents);
    EXPECT_EQ((int32_t)t, store_.gco_data[id].he_id) << "the plane keeps its tag under its lines";
    // Open CASCADE's plane of NX's datum plane judges where the lines lie.
    gp_Pln pln(gp_Pnt(origin[0], origin[1], origin[2]), gp_Dir(normal[0], normal[1], normal[2]));
    gp_Pnt previous_end;
    for (int k = 0; k < 4; k++) {
        const gco_data &e = store_.gco_data[id + 1 + k];
        ASSERT_EQ(STRING, e.header->entity_type);
        EXPECT_EQ((int32_t)t, e.he_id);
        EXPECT_EQ('n', e.header->usage);
        char *name = get_tag_attribute(store_.gco_data, id + 1 + k);
        ASSERT_NE(nullptr, name);
        EXPECT_EQ("LINE_DATUM" + std::to_string((int)t) + "_" + std::to_string(k + 1), name);
        std::free(name);
        const string *s = static_cast<const string *>(e.entity);
        ASSERT_EQ(1, s->nsections);
        ASSERT_EQ(2, s->sections[0].npoints);
        const double *q = s->sections[0].points;
        gp_Pnt a(q[0], q[1], q[2]), b(q[3], q[4], q[5]);
        EXPECT_LT(pln.Distance(a), 1e-9);  // mm
        EXPECT_LT(pln.Distance(b), 1e-9);
        EXPECT_NEAR(100.0, a.Distance(b), 1e-9) << "a side of the 100 mm square";
        if (k > 0) {
            EXPECT_LT(previous_end.Distance(a), 1e-12) << "each line starts where the last ended";
        }
        previous_end = b;
        int32_t colour = 0, second = 0;
        EXPECT_EQ(0, get_colour_attribute(store_.gco_data, id + 1 + k, &colour, &second));
    }
    const double *first = static_cast<const string *>(store_.gco_data[id + 1].entity)->sections[0].points;
    EXPECT_LT(previous_end.Distance(gp_Pnt(first[0], first[1], first[2])), 1e-12) << "the border is closed";

    // Without PMI read as rendered the border is not drawn.
    translator_options.read_pmi = 2;
    const int next = store_.num_ents;
    ASSERT_EQ(0, get_datum_plane_data(t, store_.gco_data, &store_.num_ents));
    EXPECT_EQ(next + 1, store_.num_ents);
}

// The automatic border of a datum plane in an inch model with a body: the
// body's longest extent (2 in) for a side, read in mm, centred on the
// plane's origin and square.
TEST_F(NxDatumPlanes, AnInchPlanesAutomaticBorderIsReadInTheOutputUnits)
{
    tag_t part = NULL_TAG, block = NULL_TAG, t = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("i.prt").c_str(), 2, &part));
    double corner[3] = {0, 0, 0};
    char l0[] = "2", l1[] = "1", l2[] = "0.5";
    char *edges[3] = {l0, l1, l2};
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &block));
    const double origin[3] = {1, 0.5, 0.25}, normal[3] = {0, 0, 1};
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(origin, normal, &t));
    component_units_factor = 25.4;
    translator_options.units_factor = 1.0;
    translator_options.create_datum_plane_border = 1;
    translator_options.read_pmi = 1;
    const int id = store_.num_ents;
    ASSERT_EQ(0, get_datum_plane_data(t, store_.gco_data, &store_.num_ents));
    ASSERT_EQ(id + 5, store_.num_ents);
    double centre[3] = {0, 0, 0};
    for (int k = 0; k < 4; k++) {
        const double *q = static_cast<const string *>(store_.gco_data[id + 1 + k].entity)->sections[0].points;
        EXPECT_NEAR(50.8, std::hypot(q[3] - q[0], q[4] - q[1], q[5] - q[2]), 1e-9) << "side " << k + 1;  // mm
        EXPECT_NEAR(6.35, q[2], 1e-12) << "in the plane, mm";
        for (int i = 0; i < 3; i++)
            centre[i] += q[i] / 4;
    }
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(origin[i] * 25.4, centre[i], 1e-9);
    // Corner 1 to 2 runs along X, corner 2 to 3 along Y.
    const double *first = static_cast<const string *>(store_.gco_data[id + 1].entity)->sections[0].points;
    EXPECT_NEAR(-25.4 + 25.4, first[0], 1e-9);
    EXPECT_NEAR(12.7 - 25.4, first[1], 1e-9);
    EXPECT_NEAR(25.4 + 25.4, first[3], 1e-9);
}

TEST_F(NxDatumPlanes, PlanesOfADatumCsysAreLeftOutUnlessBordersAreAsked)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("c.prt").c_str(), 1, &part));
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, m9[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t plane = NULL_TAG, matrix = NULL_TAG, csys = NULL_TAG, feature = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(o, z, &plane));
    ASSERT_EQ(0, UF_CSYS_create_matrix(m9, &matrix));
    ASSERT_EQ(0, UF_CSYS_create_csys(o, matrix, &csys));
    tag_t members[2] = {plane, csys};
    ASSERT_EQ(0, nx_test_create_feature("DATUM_CSYS", 2, members, &feature));
    const int id = store_.num_ents;
    ASSERT_EQ(0, get_datum_plane_data(plane, store_.gco_data, &store_.num_ents));
    EXPECT_EQ(id, store_.num_ents);
    EXPECT_TRUE(logged("Datum plane is subordinate to other axis system")) << progress();
    translator_options.create_datum_plane_border = 1;
    ASSERT_EQ(0, get_datum_plane_data(plane, store_.gco_data, &store_.num_ents));
    EXPECT_EQ(id + 1, store_.num_ents);
}

TEST_F(NxDatumPlanes, ATagThatIsNoDatumPlaneMakesNothing)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("n.prt").c_str(), 1, &part));
    const double p[3] = {1, 2, 3};
    tag_t point = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_point(p, &point));
    const int id = store_.num_ents;
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, get_datum_plane_data(point, store_.gco_data, &store_.num_ents));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(id, store_.num_ents);
    EXPECT_NE(std::string::npos, out.find("ERROR : Exception thrown in 'get_datum_plane_data' for tag")) << out;
}

TEST(TwoPointStrings, AreOneSectionFromStartToEnd)
{
    const double a[3] = {1, 2, 3}, b[3] = {-4, 5.5, 1e6};
    string *s = nullptr;
    ASSERT_EQ(0, create_two_point_string(a, b, &s));
    ASSERT_NE(nullptr, s);
    ASSERT_EQ(1, s->nsections);
    ASSERT_EQ(2, s->sections[0].npoints);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(a[k], s->sections[0].points[k]);
        EXPECT_EQ(b[k], s->sections[0].points[3 + k]);
    }
    free_string(&s);
    string *untouched = nullptr;
    EXPECT_EQ(-1, create_two_point_string(nullptr, b, &untouched));
    EXPECT_EQ(nullptr, untouched);
}

}  // namespace
