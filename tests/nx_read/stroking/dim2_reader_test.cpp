// The dimension reader without stroking: the kind a dimension subtype
// gives, the tolerances its preferences give by units and tolerance type,
// rendered assorted parts, the angle of the dimension line, and NX
// dimensions read whole into a store entry.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "nx_read/core/annotation_readers.h"
#include "nx_read/stroking/dim2_prefs.h"
#include "nx_read/stroking/dim2_reader.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "tests/gco/dim2_fixture.h"

#include <cmath>

namespace {

class Dim2ReaderTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("dims.prt").c_str(), 1, &part_));
    }
    // A vertical dimension of 30 mm between the ends of a line along y.
    tag_t vertical_dimension()
    {
        UF_CURVE_line_t l = {{0, 0, 0}, {0, 30, 0}};
        tag_t line = NULL_TAG, dim = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &line));
        UF_DRF_object_t a, b;
        UF_DRF_init_object_structure(&a);
        UF_DRF_init_object_structure(&b);
        a.object_tag = b.object_tag = line;
        a.object_assoc_type = b.object_assoc_type = UF_DRF_end_point;
        a.object_assoc_modifier = 1;
        b.object_assoc_modifier = 2;
        const double at[3] = {10, 15, 0};
        EXPECT_EQ(0, UF_DRF_create_vertical_dim(&a, &b, nullptr, at, &dim));
        return dim;
    }
    // Reads `dim` into a new entry; the reader's result.
    int read(tag_t dim, int *index)
    {
        EXPECT_EQ(0, reserve_gco_entries(&store_, 1));
        *index = add_gco_entry(&store_);
        store_.gco_data[*index].header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
        int count = *index;
        const int status = RD_dimension2_UG(dim, store_.gco_data, &count);
        EXPECT_EQ(*index, count);
        return status;
    }
    dimension2 *record(int index) { return static_cast<dimension2 *>(store_.gco_data[index].entity); }

    tag_t part_ = NULL_TAG;
};

// Subtypes 2 (vertical) and 3 and 5 (parallel, perpendicular) are linear;
// 17 has a row of its own that leaves the kind undefined; 19 has none.
TEST_F(Dim2ReaderTest, SubtypesGiveTheirKinds)
{
    struct row {
        int subtype, status, dim_type, sub_type;
    };
    const row rows[] = {{1, 0, 0, 0},  {2, 0, 0, 1},   {3, 0, 0, 5},     {5, 0, 0, 5},
                        {4, 0, 1, 6},  {13, 0, 8, 0},  {15, 0, 16, -1},  {17, 0, -1, -1},
                        {18, 0, 8, 2}, {20, 0, 6, -1}, {19, -1, -1, -1}, {0, -1, -1, -1}};
    for (const row &r : rows) {
        int dim_type = 7, sub_type = 7;
        EXPECT_EQ(r.status, dim2_kind_of_nx_subtype(r.subtype, &dim_type, &sub_type)) << r.subtype;
        EXPECT_EQ(r.dim_type, dim_type) << r.subtype;
        EXPECT_EQ(r.sub_type, sub_type) << r.subtype;
    }
}

// A metric dimension takes MPR[25], MPR[26] first and MPR[2], MPR[3] as its
// dual; an inch one the other way round. Type 4 mirrors the upper value,
// 6 drops the lower one and 7 the upper one.
TEST_F(Dim2ReaderTest, TolerancesFollowUnitsAndType)
{
    struct row {
        int units, type;
        double upper, lower, dual_upper, dual_lower;
    };
    const row rows[] = {
        {1, 4, 0.1, -0.1, 0.004, -0.004}, {3, 4, 0.004, -0.004, 0.1, -0.1}, {2, 5, 0.1, 0.05, 0.004, 0.002},
        {3, 5, 0.004, 0.002, 0.1, 0.05},  {1, 6, 0.1, 0, 0.004, 0},         {1, 7, 0, 0.05, 0, 0.002},
    };
    for (const row &r : rows) {
        nx_drf_prefs prefs = {};
        drf_mpi(prefs, 14) = r.units;
        drf_mpi(prefs, 7) = r.type;
        drf_mpr(prefs, 25) = 0.1;
        drf_mpr(prefs, 26) = 0.05;
        drf_mpr(prefs, 2) = 0.004;
        drf_mpr(prefs, 3) = 0.002;
        double t[4];
        dim2_tolerances(prefs, t);
        EXPECT_DOUBLE_EQ(r.upper, t[0]) << r.units << " " << r.type;
        EXPECT_DOUBLE_EQ(r.lower, t[1]) << r.units << " " << r.type;
        EXPECT_DOUBLE_EQ(r.dual_upper, t[2]) << r.units << " " << r.type;
        EXPECT_DOUBLE_EQ(r.dual_lower, t[3]) << r.units << " " << r.type;
    }
}

// Value formats: metres still store "MM" with a warning; dual method 5
// shows no dual value but its format is filled.
TEST_F(Dim2ReaderTest, ValueFormatsFromPreferences)
{
    nx_drf_prefs prefs = {};
    for (int &v : prefs.mpi)
        v = 1;
    drf_mpi(prefs, 14) = 2;
    drf_mpi(prefs, 7) = 4;
    drf_mpi(prefs, 17) = 2;
    dim2_value_format f = {};
    fill_dim2_value_format(prefs, 1, &f);
    EXPECT_STREQ("MM", f.units);
    EXPECT_TRUE(logged("Cannot cope with linear units - metres yet"));
    EXPECT_EQ(5, f.tolerance_type);
    EXPECT_EQ('y', f.tolerance_show);
    EXPECT_EQ(',', f.decimal_separator);

    tag_t dim = vertical_dimension();
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(dim, mpi, mpr, radius, diameter));
    mpi[19] = 5;  // MPI[20] dual method
    ASSERT_EQ(0, UF_DRF_set_object_preferences(dim, mpi, mpr, radius, diameter));
    dimension2 *d = create_dimension2(1);
    ASSERT_EQ(0, get_ug_dim2_appearance(static_cast<int>(dim), d->appearance));
    EXPECT_EQ(0, d->appearance->dual_mode_display);
    EXPECT_EQ(0, d->appearance->dual_mode_position);
    ASSERT_NE(nullptr, d->appearance->dual_value);
    EXPECT_GE(d->appearance->dual_value->value_show, 1);
    EXPECT_NE('\0', d->appearance->dual_value->units[0]);
    free_dimension2(&d);
}

// An assorted-parts record whose only text is one blank becomes a rendered
// dimension (24, 99); any other single text stays assorted parts (16, 99).
TEST_F(Dim2ReaderTest, BlankAssortedPartsBecomeRendered)
{
    dimension2 *blank = dim2fx_dimension(16, {dim2fx_block({{' '}})}, {dim2fx_line(0, 0, 1, 0)});
    dimension2 *letter = dim2fx_dimension(16, {dim2fx_block({{'A'}})}, {dim2fx_line(0, 0, 1, 0)});
    dimension2 *bare = dim2fx_dimension(16, {dim2fx_block({{' '}})}, {});
    EXPECT_EQ(1, mark_dim2_rendered_assorted(blank, 24));
    EXPECT_EQ(24, blank->dim_type);
    EXPECT_EQ(99, blank->sub_type);
    EXPECT_EQ(1, mark_dim2_rendered_assorted(letter, 24));
    EXPECT_EQ(16, letter->dim_type);
    EXPECT_EQ(99, letter->sub_type);
    EXPECT_EQ(0, mark_dim2_rendered_assorted(bare, 24));
    EXPECT_EQ(16, bare->dim_type);
    free_dimension2(&blank);
    free_dimension2(&letter);
    free_dimension2(&bare);
}

// A line from (0, 0) to (0, 5) points at 90 degrees; no line gives 0.
TEST_F(Dim2ReaderTest, LineAngleInDegrees)
{
    dimension2 *d =
        dim2fx_dimension(0, {}, {dim2fx_line(0, 0, 0, 5), dim2fx_line(0, 0, -3, 0), dim2fx_arc(0, 0, 1, 0, 1)});
    EXPECT_DOUBLE_EQ(90.0, dim2_line_angle(d, 0));
    EXPECT_DOUBLE_EQ(180.0, dim2_line_angle(d, 1));
    EXPECT_DOUBLE_EQ(0.0, dim2_line_angle(d, 2));
    EXPECT_DOUBLE_EQ(0.0, dim2_line_angle(d, -1));
    free_dimension2(&d);
}

// Through NX: a vertical dimension of 30 mm with a +-0.1 mm tolerance
// gives a linear vertical record of value 30, its dimension line first and
// at 90 degrees, the extension lines horizontal, two arrows and a datum per
// end it measures.
TEST_F(Dim2ReaderTest, VerticalDimensionReadWhole)
{
    tag_t dim = vertical_dimension();
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(dim, mpi, mpr, radius, diameter));
    mpi[6] = 4;  // MPI[7] tolerance type +-
    mpi[13] = 1;
    mpr[24] = 0.1;
    ASSERT_EQ(0, UF_DRF_set_object_preferences(dim, mpi, mpr, radius, diameter));
    int index = -1;
    ASSERT_EQ(0, read(dim, &index));
    dimension2 *d = record(index);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(DIMENSION2, d->type);
    EXPECT_EQ(0, d->dim_type);
    EXPECT_EQ(1, d->sub_type);
    ASSERT_EQ(1, d->nvals);
    EXPECT_NEAR(30.0, d->value[0], 1e-9);
    EXPECT_DOUBLE_EQ(0.1, d->upper_tol_value[0]);
    EXPECT_DOUBLE_EQ(-0.1, d->lower_tol_value[0]);
    ASSERT_NE(nullptr, d->appearance);
    EXPECT_EQ(2, d->appearance->standard);
    ASSERT_NE(nullptr, d->appearance->first_value);
    EXPECT_EQ(5, d->appearance->first_value->tolerance_type);
    ASSERT_GE(d->ngraphics, 3);
    EXPECT_EQ(0, d->graphics[0]->type);
    EXPECT_NEAR(90.0, fabs(d->dim_angle), 1e-9);
    EXPECT_NEAR(0.0, fmod(fabs(d->proj_angle), 180.0), 1e-9);
    EXPECT_EQ(2, d->nsymbols);
    EXPECT_EQ(2, d->ndatum);
    EXPECT_EQ(0, translator_options.read_status);
}

// A value text that gives no number (its line cannot be read) leaves the
// value NX measured; a dimension NX gives no information for makes no
// record and answers NX's status, counted as an error.
TEST_F(Dim2ReaderTest, EmptyValueTextKeepsTheMeasuredValue)
{
    tag_t dim = vertical_dimension();
    nx_test_fail_times("uc5574", 100, NX_ERR_BAD_ARGUMENT);
    nx_test_fail_times("UF_DRF_ask_text_data", 100, NX_ERR_BAD_ARGUMENT);
    int index = -1;
    ASSERT_EQ(0, read(dim, &index));
    nx_test_fail_next("uc5574", 0);
    nx_test_fail_next("UF_DRF_ask_text_data", 0);
    ASSERT_NE(nullptr, record(index));
    EXPECT_NEAR(30.0, record(index)->value[0], 1e-9);

    int other = -1;
    nx_test_fail_next("UF_DRF_ask_dim_info", NX_ERR_BAD_TAG);
    EXPECT_EQ(NX_ERR_BAD_TAG, read(dim, &other));
    EXPECT_EQ(nullptr, record(other));
    EXPECT_TRUE(logged("asking dimension information for tag"));
    EXPECT_EQ(1, translator_options.read_status);
}

// A PMI dimension, which NX's drafting enquiries do not answer, is read by
// its subtype with the value its annotation holds.
TEST_F(Dim2ReaderTest, PmiDimensionKeepsItsValue)
{
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part_, nx_open::PMI_LINEAR_DIMENSION, 0);
    b.data.value = 20;
    const tag_t dim = nx_open::commit(b);
    nx_open::destroy(b);
    int index = -1;
    ASSERT_EQ(0, read(dim, &index));
    ASSERT_NE(nullptr, record(index));
    EXPECT_EQ(0, record(index)->dim_type);
    EXPECT_EQ(5, record(index)->sub_type);
    EXPECT_NEAR(20.0, record(index)->value[0], 1e-12);
}

}  // namespace
