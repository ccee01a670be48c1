// The roughness symbol code and standard of a surface finish's symbol
// display name, and the rotation by its angle in degrees.
#include "tests/nx_read/pmi/pmi_attribute_fixture.h"

#include "nx_read/pmi/surface_finish_symbol.h"

#include <cmath>

namespace {

class SurfaceFinishSymbolTest : public PmiTextTest {};

TEST_F(SurfaceFinishSymbolTest, NameGivesSymbolCodeAndStandard)
{
    struct row {
        const char *name;
        int code;
        int standard;  // 99: left as it was
    };
    const row rows[] = {
        {"xx:iso_surfin_mrr", 12, 0},
        {"xx:ansi_surfin_mrp_basic", 33, 2},
        {"xx:jis_surfin_mrr_all_basic", 22, 1},  // "all" before "basic"
        {"xx:din_surfin_", -1, 4},               // an empty kind word matches nothing
        {"xx:foo_surfin_std", 11, 99},
        {"xx:iso_finish_std", -1, 99},  // no "_surfin_": even "iso" is not read
        {"xx:iso_surfin_all", 21, 0},
        {"xx:iso_surfin_basic", 31, 0},
        {"xx:iso_surfin_mrr_with_ra", 12, 0},
        {"xx:iso_surfin_mrp_with_ra", 13, 0},
        {"xx:iso_surfin_mrp_all", 23, 0},
        {"xx:iso_surfin_mrr_other", -1, 0},
        {"xx:iso_surfin_stdx", -1, 0},
        {"iso_surfin_std", 11, 99},  // no ':' so no standard word
    };
    for (const row &r : rows) {
        int standard = 99;
        EXPECT_EQ(r.code, parse_surface_finish_symbol_name(r.name, &standard)) << r.name;
        EXPECT_EQ(r.standard, standard) << r.name;
    }
}

TEST_F(SurfaceFinishSymbolTest, LongNamesAreReadWhole)
{
    // Longer than any fixed field the names were once copied into.
    const std::string word(80, 'q');
    int standard = 99;
    EXPECT_EQ(-1, parse_surface_finish_symbol_name(("xx:" + word + "_surfin_" + word).c_str(), &standard));
    EXPECT_EQ(99, standard);
    EXPECT_TRUE(logged("Surface Finish Standard '" + word + "'"));
    EXPECT_EQ(23, parse_surface_finish_symbol_name(("xx:iso_surfin_mrp_" + word + "_all").c_str(), &standard));
    EXPECT_EQ(0, standard);
}

TEST_F(SurfaceFinishSymbolTest, DegreesTurnWithEightDecimalPi)
{
    const double z[3] = {0, 0, 1};
    double m[9] = {};
    ASSERT_EQ(0, util_axis_angle_matrix_deg(z, 90, m));
    const double c = std::cos(90 * 3.14159265 / 180), s = std::sin(90 * 3.14159265 / 180);
    const double expected[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(expected[i], m[i], 1e-15) << i;  // matrix entries, no unit
    EXPECT_GT(m[0], 1.7e-9);                         // not 0: pi is not the full double
    EXPECT_LT(m[0], 1.9e-9);
    const double x[3] = {1, 0, 0};
    ASSERT_EQ(0, util_axis_angle_matrix_deg(x, 180, m));
    EXPECT_NEAR(-1.0, m[4], 1e-15);  // about X: y goes to -y
}

TEST_F(SurfaceFinishSymbolTest, AxisNotOfUnitLengthLeavesMatrix)
{
    const double axis[3] = {0, 0, 2};
    double m[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(-1, util_axis_angle_matrix_deg(axis, 30, m));
    for (double v : m)
        EXPECT_EQ(7, v);
}

TEST_F(SurfaceFinishSymbolTest, BuilderStandardValuesMapToStandardCodes)
{
    // NX's values: 0 ANSI, 1 ISO, 2 JIS, 3 DIN, 4 ISO 1302:2002, 5 DIN EN ISO 1302:2002.
    const int want[] = {SURFIN_STANDARD_ANSI,
                        SURFIN_STANDARD_ISO,
                        SURFIN_STANDARD_JIS,
                        SURFIN_STANDARD_DIN,
                        SURFIN_STANDARD_ISO,
                        SURFIN_STANDARD_DIN,
                        -1};
    for (int v = 0; v <= 6; v++)
        EXPECT_EQ(want[v], surface_finish_standard_code(v)) << v;
    EXPECT_EQ(-1, surface_finish_standard_code(-1));
}

}  // namespace
