// Automatic tracelines into the store: a spline shape as a PCURVE entry
// named after the traceline, its points checked against Open CASCADE's
// B-spline of the same poles and knots; any other shape, and a tag that
// is no traceline, make nothing.
#include "nx_read/core/reader_state.h"
#include "nx_read/core/traceline_data.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_pcurve.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "platform/nx_geometry/nx_open_datums.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>

#include <cstdlib>
#include <string>

namespace {

class NxTracelines : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("t.prt").c_str(), 1, &part));
        ASSERT_EQ(0, expand_gco_block(&store_, 20));
        translator_options.units_factor = 1.0;
        component_units_factor = 1.0;
    }
    void TearDown() override
    {
        component_units_factor = 0;
        NxReadTest::TearDown();
    }
};

TEST_F(NxTracelines, ASplineShapeBecomesANamedCurve)
{
    // A cubic through four poles (mm), knots clamped.
    nxb_object row;
    row.type = 9, row.order = 4;
    row.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    row.poles = {0, 0, 0, 1, 10, 20, 0, 1, 30, -5, 4, 1, 50, 0, 0, 1};
    row.layer = 12;
    tag_t spline = NULL_TAG;
    ASSERT_EQ(0, nxb_add_object(row, &spline));
    tag_t t = nx_open::create_automatic_traceline(spline);
    const int id = store_.num_ents;
    ASSERT_EQ(0, get_traceline_data(t, store_.gco_data, &store_.num_ents));
    ASSERT_EQ(id + 1, store_.num_ents);
    const gco_data &e = store_.gco_data[id];
    EXPECT_EQ(PCURVE, e.header->entity_type);
    EXPECT_EQ('n', e.header->usage);
    EXPECT_EQ((int32_t)t, e.he_id);
    char *name = get_tag_attribute(store_.gco_data, id);
    ASSERT_NE(nullptr, name);
    EXPECT_EQ("TRACE_LINE_" + std::to_string((int)t), name);
    std::free(name);
    const pcurve *p = static_cast<const pcurve *>(e.entity);
    ASSERT_EQ(3, p->degree);
    ASSERT_EQ(4, p->npoints);
    // Open CASCADE's curve of NX's data: the stored poles lie at its poles.
    TColgp_Array1OfPnt poles(1, 4);
    for (int i = 0; i < 4; i++)
        poles.SetValue(i + 1, gp_Pnt(row.poles[4 * i], row.poles[4 * i + 1], row.poles[4 * i + 2]));
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 0);
    knots.SetValue(2, 1);
    TColStd_Array1OfInteger mults(1, 2);
    mults.SetValue(1, 4);
    mults.SetValue(2, 4);
    Geom_BSplineCurve occ(poles, knots, mults, 3);
    for (int i = 0; i < 4; i++) {
        gp_Pnt q(p->points[4 * i] + p->origin[0], p->points[4 * i + 1] + p->origin[1],
                 p->points[4 * i + 2] + p->origin[2]);
        EXPECT_LT(occ.Pole(i + 1).Distance(q), 1e-12) << i;  // mm
    }
}

TEST_F(NxTracelines, OtherShapesAndOtherObjectsMakeNothing)
{
    tag_t line = NULL_TAG, point = NULL_TAG;
    ASSERT_EQ(0, nxb_add_object(nxr_line({0, 0, 0, 10, 0, 0}), &line));
    ASSERT_EQ(0, nxb_add_object(nxr_point(1, 2, 3), &point));
    tag_t t = nx_open::create_automatic_traceline(line);
    const int id = store_.num_ents;
    EXPECT_EQ(-1, get_traceline_data(t, store_.gco_data, &store_.num_ents));
    EXPECT_TRUE(logged("Traceline is type 3 - unsupported")) << progress();
    testing::internal::CaptureStdout();
    EXPECT_EQ(-1, get_traceline_data(point, store_.gco_data, &store_.num_ents));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("ERROR : Exception thown in 'get_traceline_data' for tag")) << out;
    EXPECT_EQ(id, store_.num_ents);
}

// A traceline that makes no entry is named in the progress file and counts
// as an error of the read: its shape refused for a weight no model holds,
// or a shape NX cannot find.
TEST_F(NxTracelines, ATracelineDroppedIsNamedAndCounted)
{
    nxb_object row;
    row.type = 9, row.order = 3;
    row.knots = {0, 0, 0, 1, 1, 1};
    row.poles = {0, 0, 0, 1, 1e300, 1e300, 0, 1e300, 2, 0, 0, 1};
    tag_t spline = NULL_TAG, point = NULL_TAG;
    ASSERT_EQ(0, nxb_add_object(row, &spline));
    ASSERT_EQ(0, nxb_add_object(nxr_point(1, 2, 3), &point));
    const tag_t t = nx_open::create_automatic_traceline(spline);
    struct dropped_case {
        tag_t tag;
        std::string said;
    } cases[] = {
        {t, "Error - curve value 1e+300 is not finite or lies past any model: NX id " + std::to_string((int)spline) +
                " field weight ratio, not read\nError - traceline NX id " + std::to_string((int)t) +
                " not read: its shape curve could not be read\n"},
        {point, "Error - traceline NX id " + std::to_string((int)point) + " not read: "},
    };
    const int id = store_.num_ents;
    for (const dropped_case &c : cases) {
        translator_options.read_status = 0;
        const std::string before = progress();
        testing::internal::CaptureStdout();
        EXPECT_EQ(-1, get_traceline_data(c.tag, store_.gco_data, &store_.num_ents));
        testing::internal::GetCapturedStdout();
        const std::string said = progress().substr(before.size());
        EXPECT_EQ(0u, said.find(c.said)) << said;
        EXPECT_EQ(1, translator_options.read_status);
    }
    EXPECT_EQ(id, store_.num_ents);
    translator_options.read_status = 0;
}

}  // namespace
