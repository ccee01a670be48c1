// PMI regions: a pattern record over the region's boundary and hatch
// curves (line items in the region's plane, or pcurve entries it refers
// to), or the curves as entities of a region set; the reader by the
// builder's type; the part as it was afterwards. Lengths in millimetres.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "nx_read/core/drafting_region.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/reading_store.h"
#include "nx_read/pmi/pmi_region_data.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class PmiRegionTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("regions.prt").c_str(), 1, &part));
    }
    tag_t line(double x0, double y0, double x1, double y1, double z = 5)
    {
        UF_CURVE_line_t l = {{x0, y0, z}, {x1, y1, z}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
        return t;
    }
    tag_t arc(double cx, double cy, double r, double a0, double a1, double z = 5)
    {
        const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        tag_t matrix = NULL_TAG, t = NULL_TAG;
        EXPECT_EQ(0, UF_CSYS_create_matrix(m, &matrix));
        UF_CURVE_arc_t a = {matrix, a0, a1, {cx, cy, z}, r};
        EXPECT_EQ(0, UF_CURVE_create_arc(&a, &t));
        return t;
    }
    // A region of the type on z = 5 from (14, 6) to (19, 9): its four
    // edges and two hatch lines.
    tag_t region(int type, std::vector<tag_t> boundary = {}, std::vector<tag_t> hatch = {})
    {
        if (boundary.empty()) {
            boundary = {line(14, 6, 19, 6), line(19, 6, 19, 9), line(19, 9, 14, 9), line(14, 9, 14, 6)};
            hatch = {line(14, 6, 17, 9), line(16, 6, 19, 9)};
        }
        nx_open::pmi_builder r = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_REGION, 0);
        const double plane[9] = {14, 6, 5, 1, 0, 0, 0, 1, 0};
        for (int i = 0; i < 9; i++)
            r.data.plane[i] = plane[i];
        r.data.origin[0] = 14, r.data.origin[1] = 6, r.data.origin[2] = 5;
        r.data.region_type = type;
        r.data.boundary_curves = boundary;
        r.data.hatch_curves = hatch;
        const tag_t made = nx_open::commit(r);
        nx_open::destroy(r);
        return made;
    }
    // A rectangular region of the part's units in the plane through o
    // with axes X and Y: corners o + u X + v Y for (u, v) = (0, 0), (w, 0),
    // (w, h), (0, h), its edges in that order and its corner as origin.
    tag_t planar_region(const double o[3], const double X[3], const double Y[3], double w, double h)
    {
        const double uv[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        double c[4][3];
        for (int k = 0; k < 4; k++)
            for (int i = 0; i < 3; i++)
                c[k][i] = o[i] + uv[k][0] * X[i] + uv[k][1] * Y[i];
        std::vector<tag_t> edges;
        for (int k = 0; k < 4; k++) {
            UF_CURVE_line_t l = {{c[k][0], c[k][1], c[k][2]},
                                 {c[(k + 1) % 4][0], c[(k + 1) % 4][1], c[(k + 1) % 4][2]}};
            tag_t t = NULL_TAG;
            EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
            edges.push_back(t);
        }
        nx_open::pmi_builder r = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_REGION, 0);
        for (int i = 0; i < 3; i++) {
            r.data.plane[i] = o[i], r.data.plane[3 + i] = X[i], r.data.plane[6 + i] = Y[i];
            r.data.origin[i] = o[i];
        }
        EXPECT_EQ(0, UF_CURVE_create_point(o, &r.data.region_origin));
        r.data.boundary_curves = edges;
        const tag_t made = nx_open::commit(r);
        nx_open::destroy(r);
        return made;
    }
    // The record's edges k = 0 to 3 start at its text origin plus (u, v)
    // of the corners above, times f, within 1e-9 (the record's units).
    void expect_corners(const dimension2 *d, double w, double h, double f)
    {
        const double uv[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        ASSERT_EQ(4, d->ngraphics);
        const double *o = d->text[0]->origin;
        for (int k = 0; k < 4; k++) {
            SCOPED_TRACE(k);
            ASSERT_EQ(DIM2_LINE, d->graphics[k]->sub_type);
            const dim2_line &l = d->graphics[k]->dim_graphics.dim_line;
            EXPECT_NEAR(o[0] + f * uv[k][0], l.start.x, 1e-9);
            EXPECT_NEAR(o[1] + f * uv[k][1], l.start.y, 1e-9);
        }
    }
    int read(tag_t tag, int subtype = 0)
    {
        reading_store_scope registered(&store_);
        return RD_drafting_region_UG(tag, subtype, store_.gco_data, &store_.num_ents);
    }
    const dimension2 *record(int id) const
    {
        const gco_data &e = store_.gco_data[id];
        if (!e.header || e.header->entity_type != DIMENSION2)
            return nullptr;
        return static_cast<const dimension2 *>(e.entity);
    }
    int objects_in_part()
    {
        int n = 0;
        tag_t t = NULL_TAG;
        while ((t = UF_OBJ_cycle_all(nx_open::display_part(), t)) != NULL_TAG)
            n++;
        return n;
    }
};

// Only subtype 0 is a region: another is refused with its message.
TEST_F(PmiRegionTest, ARegionOfAnotherSubtypeIsRefused)
{
    EXPECT_EQ(-1, read(region(0), 1));
    EXPECT_TRUE(logged("INFO : UF_drafting_region_subtype supported only (this type = 1) - contact Quillon"));
    EXPECT_EQ(0, store_.num_ents);
}

// A rectangular region gives one pattern record of its six curves in its
// plane, sub_type 0 at level 2 and 99 at levels 1 and 3; the part is left
// as it was found.
TEST_F(PmiRegionTest, ARectangularRegionIsOnePatternRecordInItsPlane)
{
    const tag_t tag = region(0);
    const int objects = objects_in_part();
    const struct {
        int level, sub_type;
    } rows[] = {{2, 0}, {1, 99}, {3, 99}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.level);
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        translator_options.read_pmi = row.level;
        EXPECT_EQ(0, read(tag));
        ASSERT_EQ(1, store_.num_ents) << progress();
        const dimension2 *d = record(0);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(17, d->dim_type);
        EXPECT_EQ(row.sub_type, d->sub_type);
        EXPECT_EQ(6, d->ngraphics);
        EXPECT_EQ((int)tag, store_.gco_data[0].he_id);
        // The first edge runs from the region origin 5 along the plane's X.
        const dim2_line &l = d->graphics[0]->dim_graphics.dim_line;
        EXPECT_NEAR(5, std::hypot(l.end.x - l.start.x, l.end.y - l.start.y), 1e-9);
    }
    EXPECT_EQ(objects, objects_in_part());
    EXPECT_EQ(0, nx_open::undo_mark_count());
}

// With pmi_pcurves the curves become pcurve entries (usage 'g') in the
// region set, and one pattern record refers to each.
TEST_F(PmiRegionTest, WithPcurvesARegionRefersToItsCurveEntries)
{
    translator_options.pmi_pcurves = 1;
    const tag_t tag = region(0);
    EXPECT_EQ(0, read(tag));
    ASSERT_EQ(7, store_.num_ents) << progress();
    for (int k = 0; k < 6; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(PCURVE, store_.gco_data[k].header->entity_type);
        EXPECT_EQ('g', store_.gco_data[k].header->usage);
        char *set = get_text_attribute_by_code(store_.gco_data, k, 11001);
        EXPECT_STREQ("RECTANGULAR_REGION_0", set ? set : "");
        free(set);
    }
    const dimension2 *d = record(6);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ((int)tag, store_.gco_data[6].he_id);
    ASSERT_EQ(6, d->ngraphics);
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(-1, d->graphics[k]->type);
        EXPECT_EQ(DIM2_PCURVE, d->graphics[k]->sub_type);
        EXPECT_EQ(k, d->graphics[k]->dim_graphics.dim_pcurve);
    }
}

// A cylindrical region without pcurves leaves its curves as entities of
// the set named by the first of them, and no record.
TEST_F(PmiRegionTest, ACylindricalRegionLeavesItsCurvesInItsSet)
{
    ASSERT_EQ(0, add_gco_entry(&store_));
    EXPECT_EQ(0, read(region(3)));
    ASSERT_EQ(7, store_.num_ents);
    for (int k = 1; k < 7; k++) {
        EXPECT_EQ(nullptr, record(k));
        char *set = get_text_attribute_by_code(store_.gco_data, k, 11001);
        EXPECT_STREQ("CYLINDRICAL_REGION_1", set ? set : "");
        free(set);
    }
}

// An arbitrary region of coplanar lines and an arc is one record.
TEST_F(PmiRegionTest, AnArbitraryRegionOfCoplanarLinesAndArcsIsOneRecord)
{
    const tag_t tag = region(4, {line(0, 0, 10, 0), arc(10, 5, 5, -1.5707963267948966, 1.5707963267948966),
                                 line(10, 10, 0, 10), line(0, 10, 0, 0)});
    EXPECT_EQ(0, read(tag));
    ASSERT_EQ(1, store_.num_ents) << progress();
    const dimension2 *d = record(0);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(17, d->dim_type);
    EXPECT_EQ(4, d->ngraphics);
}

// A planar region whose curves all fail adds nothing.
TEST_F(PmiRegionTest, APlanarRegionWhoseCurvesAllFailAddsNothing)
{
    const tag_t tag = region(0);
    nx_test_fail_times("UF_CURVE_ask_line_data", 6, 1);
    EXPECT_EQ(0, read(tag));
    EXPECT_EQ(0, store_.num_ents);
}

// A region in a view turned by 30 degrees about Z: the record's frame is
// the region's plane (columns X, Y and their normal), its text origin the
// region origin in that frame, and the edges lie at the corners' plane
// coordinates from it (mm).
TEST_F(PmiRegionTest, ARegionInARotatedViewLiesInItsPlane)
{
    translator_options.read_pmi = 2;
    const double c = std::sqrt(3.0) / 2, s = 0.5;
    const double o[3] = {14, 6, 5}, X[3] = {c, s, 0}, Y[3] = {-s, c, 0};
    EXPECT_EQ(0, read(planar_region(o, X, Y, 5, 3)));
    ASSERT_EQ(1, store_.num_ents) << progress();
    const dimension2 *d = record(0);
    ASSERT_NE(nullptr, d);
    const double(*orient)[3] = d->text[0]->orient;
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(X[i], orient[i][0], 1e-12);
        EXPECT_NEAR(Y[i], orient[i][1], 1e-12);
    }
    EXPECT_NEAR(1, orient[2][2], 1e-12);
    EXPECT_NEAR(c * 14 + s * 6, d->text[0]->origin[0], 1e-9);   // X . o
    EXPECT_NEAR(-s * 14 + c * 6, d->text[0]->origin[1], 1e-9);  // Y . o
    EXPECT_NEAR(5, d->text[0]->origin[2], 1e-9);
    expect_corners(d, 5, 3, 1);
}

// An inch part's region is read in inches; an inch component read into a
// millimetre model has its edges and its origin in millimetres alike.
TEST_F(PmiRegionTest, AnInchPartsRegionKeepsOneUnit)
{
    struct units_reset {
        ~units_reset() { component_units_factor = 0.0; }
    } reset;
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("inch.prt").c_str(), 2, &part));
    translator_options.read_pmi = 2;
    const double o[3] = {0.5, 0.25, 0.2}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};
    const tag_t tag = planar_region(o, X, Y, 1, 0.5);  // inches
    EXPECT_EQ(0, read(tag));
    ASSERT_EQ(1, store_.num_ents) << progress();
    const dimension2 *d = record(0);
    ASSERT_NE(nullptr, d);
    EXPECT_NEAR(0.5, d->text[0]->origin[0], 1e-12);
    EXPECT_NEAR(0.25, d->text[0]->origin[1], 1e-12);
    EXPECT_NEAR(0.2, d->text[0]->origin[2], 1e-12);
    expect_corners(d, 1, 0.5, 1);

    component_units_factor = 25.4;
    translator_options.units_factor = 1.0;
    free_gco_block(&store_);
    init_gco_block(&store_, 5);
    EXPECT_EQ(0, read(tag));
    ASSERT_EQ(1, store_.num_ents) << progress();
    d = record(0);
    ASSERT_NE(nullptr, d);
    EXPECT_NEAR(12.7, d->text[0]->origin[0], 1e-9);  // mm
    EXPECT_NEAR(6.35, d->text[0]->origin[1], 1e-9);
    EXPECT_NEAR(5.08, d->text[0]->origin[2], 1e-9);
    expect_corners(d, 1, 0.5, 25.4);
}

}  // namespace
