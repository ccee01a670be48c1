// PMI regions with their builder's origin, boundary and hatch curves: read
// back in order, saved and reopened, curves deleted since left out, and
// refused members, dead tags and queued exceptions; line welds with their
// origin point and style, listed by nxpart_list.
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/apps/run_program.h"
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_pmi_example.h"

#include <functional>
#include <string>
#include <vector>

namespace {

int region_thrown(const std::function<void()> &f)
{
    try {
        f();
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

class PmiRegion : public NxPartTest {
protected:
    // The PMI example with a 5 x 3 rectangle of lines on the top face
    // (z = 5, mm), two hatch lines and a point at its corner.
    void build()
    {
        ASSERT_EQ(0, nxb_build_pmi_example(path("r.prt"), 1, false, &made));
        part = UF_PART_ask_display_part();
        const double c[4][3] = {{14, 6, 5}, {19, 6, 5}, {19, 9, 5}, {14, 9, 5}};
        ASSERT_EQ(0, UF_CURVE_create_point(c[0], &origin));
        for (int k = 0; k < 4; k++) {
            UF_CURVE_line_t l = {{c[k][0], c[k][1], 5}, {c[(k + 1) % 4][0], c[(k + 1) % 4][1], 5}};
            tag_t t = NULL_TAG;
            ASSERT_EQ(0, UF_CURVE_create_line(&l, &t));
            boundary.push_back(t);
        }
        UF_CURVE_line_t h[2] = {{{14, 6, 5}, {17, 9, 5}}, {{16, 6, 5}, {19, 9, 5}}};
        for (const UF_CURVE_line_t &l : h) {
            tag_t t = NULL_TAG;
            ASSERT_EQ(0, UF_CURVE_create_line(&l, &t));
            hatch.push_back(t);
        }
    }
    tag_t region(int cls = nx_open::PMI_REGION)
    {
        nx_open::pmi_builder r = nx_open::create_pmi_builder(part, cls, NULL_TAG);
        r.data.region_origin = origin;
        r.data.boundary_curves = boundary;
        r.data.hatch_curves = hatch;
        tag_t t = nx_open::commit(r);
        nx_open::destroy(r);
        return t;
    }
    nxb_pmi_example made;
    tag_t part = NULL_TAG, origin = NULL_TAG;
    std::vector<tag_t> boundary, hatch;
};

TEST_F(PmiRegion, CurvesAndOriginReadBackThroughSaveAndReopen)
{
    ASSERT_NO_FATAL_FAILURE(build());
    tag_t r = region();
    int type = 0, subtype = -1;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(r, &type, &subtype));
    EXPECT_EQ(151, type);  // NX's type of a region, which its reader looks for
    EXPECT_EQ(0, subtype);
    EXPECT_EQ(boundary, nx_open::pmi_region_boundary_curves(r));
    EXPECT_EQ(hatch, nx_open::pmi_region_hatch_curves(r));
    EXPECT_EQ(origin, nx_open::pmi_annotation(r).region_origin);
    // A hatch line deleted since is no longer the region's.
    ASSERT_EQ(0, UF_OBJ_delete_object(hatch[0]));
    EXPECT_EQ(std::vector<tag_t>{hatch[1]}, nx_open::pmi_region_hatch_curves(r));

    tag_t reopened = save_and_reopen(path("r.prt"));
    std::vector<tag_t> regions;
    for (tag_t a : nx_open::pmi_all_display_instances(reopened))
        if (nx_open::pmi_is(a, nx_open::PMI_REGION))
            regions.push_back(a);
    ASSERT_EQ(1u, regions.size());
    std::vector<tag_t> b = nx_open::pmi_region_boundary_curves(regions[0]);
    ASSERT_EQ(4u, b.size());
    UF_CURVE_line_t first;
    ASSERT_EQ(0, UF_CURVE_ask_line_data(b[0], &first));
    EXPECT_EQ(14.0, first.start_point[0]);
    EXPECT_EQ(19.0, first.end_point[0]);
    EXPECT_EQ(1u, nx_open::pmi_region_hatch_curves(regions[0]).size());
    double at[3];
    ASSERT_EQ(0, UF_CURVE_ask_point_data(nx_open::pmi_annotation(regions[0]).region_origin, at));
    EXPECT_EQ(14.0, at[0]);
    EXPECT_EQ(6.0, at[1]);
}

TEST_F(PmiRegion, RefusedMembersDeadTagsAndQueuedExceptions)
{
    ASSERT_NO_FATAL_FAILURE(build());
    // Only a region has curves; a point is no curve, a line no origin.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, region_thrown([&] { region(nx_open::PMI_NOTE); }));
    boundary.push_back(origin);
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, region_thrown([&] { region(); }));
    boundary.pop_back();
    tag_t line = boundary[0];
    origin = line;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, region_thrown([&] { region(); }));
    origin = NULL_TAG;
    tag_t r = region();
    EXPECT_EQ(NX_ERR_WRONG_TYPE, region_thrown([&] { nx_open::pmi_region_hatch_curves(made.annotations.at(0)); }));
    nx_test_fail_next("NXOpen::Annotations::Region::GetBoundaryCurves", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY, region_thrown([&] { nx_open::pmi_region_boundary_curves(r); }));
    nx_test_fail_next("NXOpen::Annotations::Region::GetHatchCurves", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY, region_thrown([&] { nx_open::pmi_region_hatch_curves(r); }));
    nx_open::pmi_delete(r);
    EXPECT_EQ(NX_ERR_BAD_TAG, region_thrown([&] { nx_open::pmi_region_boundary_curves(r); }));
}

// A line weld keeps what the weld reader asks its builder for: the origin
// point and the style's lettering (size in mm, colour components in 0..1).
TEST_F(PmiRegion, LineWeldsKeepTheirOriginPointAndStyleThroughSaveAndReopen)
{
    ASSERT_NO_FATAL_FAILURE(build());
    nx_open::pmi_builder w = nx_open::create_pmi_builder(part, nx_open::PMI_LINE_WELD, NULL_TAG);
    w.data.weld_origin_point = boundary[0];  // a line is no point
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, region_thrown([&] { nx_open::commit(w); }));
    w.data.weld_origin_point = origin;
    w.data.lettering.size = 5;
    w.data.lettering.color[0] = 1, w.data.lettering.color[1] = 0.5, w.data.lettering.color[2] = 0;
    nx_open::commit(w);
    nx_open::destroy(w);
    nx_open::pmi_builder n = nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, NULL_TAG);
    n.data.weld_origin_point = origin;  // only a weld has one
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, region_thrown([&] { nx_open::commit(n); }));
    tag_t reopened = save_and_reopen(path("r.prt"));
    int welds = 0;
    for (tag_t a : nx_open::pmi_all_display_instances(reopened)) {
        if (!nx_open::pmi_is(a, nx_open::PMI_LINE_WELD))
            continue;
        welds++;
        double at[3];
        ASSERT_EQ(0, UF_CURVE_ask_point_data(nx_open::pmi_annotation(a).weld_origin_point, at));
        EXPECT_EQ(14.0, at[0]);  // mm
        EXPECT_EQ(6.0, at[1]);
        EXPECT_EQ(5.0, at[2]);
        // The reader opens the weld's builder and reads its style.
        nx_open::pmi_builder b = nx_open::create_pmi_builder(reopened, nx_open::PMI_LINE_WELD, a);
        EXPECT_EQ(5.0, b.data.lettering.size);
        EXPECT_EQ((std::vector<double>{1, 0.5, 0}),
                  std::vector<double>(b.data.lettering.color, b.data.lettering.color + 3));
        EXPECT_EQ(nx_open::pmi_annotation(a).weld_origin_point, b.data.weld_origin_point);
        nx_open::destroy(b);
    }
    EXPECT_EQ(1, welds);
    ASSERT_EQ(0, UF_PART_close_all());
    program_run run = run_program(NXPART_LIST_PROGRAM, {path("r.prt")}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(" at (14, 6, 5) lettering size 5 colour (1, 0.5, 0)\n")) << run.output;
}

}  // namespace
