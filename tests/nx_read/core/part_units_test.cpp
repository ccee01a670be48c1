// The millimetres per unit of an NX part's units code: a metric part 1, an
// English part and any other code 25.4.
#include "nx_read/core/part_units.h"

#include <gtest/gtest.h>

TEST(NxPartUnits, MetricIsOneEveryOtherCodeInches)
{
    const struct {
        int units;
        double factor;
    } rows[] = {{UF_PART_METRIC, 1.0}, {UF_PART_ENGLISH, 25.4}, {0, 25.4}, {-1, 25.4}, {3, 25.4}};
    for (const auto &r : rows)
        EXPECT_EQ(r.factor, nx_part_units_factor(r.units)) << r.units;
}
