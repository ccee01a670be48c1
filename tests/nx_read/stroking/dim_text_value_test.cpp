// The number a dimension text shows: decimal commas, pairs of limits and
// their mean, a value with its tolerance, texts without a number.
#include "nx_read/stroking/dim_text_value.h"

#include <gtest/gtest.h>

namespace {

TEST(DimTextValue, ReadsTheValueOrTheMeanOfTwoLimits)
{
    struct row {
        const char *text;
        double want;
    } rows[] = {
        {"10,5", 10.5},        // decimal comma
        {"10.5-10.7", 10.6},   // two limits joined by a minus
        {"10.5!10.7", 10.6},   // and by the limits' separator
        {"10 -0.1", 10},       // a value and its tolerance, not two limits
        {"25.4 -0.2", 25.4},   //
        {"10 12", 10},         // two numbers far apart, no separator
        {"25.4 25.5", 25.45},  // two close numbers
        {"500 504", 502},      // within a hundredth of the value
        {"R12.5", 12.5},       // a prefix before the number
        {"<$n>25", 25},        // a diameter code before the number
        {"1/2", 1},            // a fraction is never a pair of limits
        {"2X 45", 2},          // a count first: the text's first number
        {".5", 0.5},           // a leading point
        {"0", 0},              // no positive value: read from the start
        {"0,25,1", 0.25},      // the first two commas become points
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        double v = -1;
        ASSERT_EQ(0, parse_dim_text_value(r.text, &v));
        EXPECT_NEAR(r.want, v, 1e-12);
    }
}

TEST(DimTextValue, TextsWithoutANumberLeaveTheValue)
{
    const char *const texts[] = {"", "TYP", "-", nullptr};
    for (const char *text : texts) {
        SCOPED_TRACE(text ? text : "null");
        double v = 7;
        EXPECT_EQ(-1, parse_dim_text_value(text, &v));
        EXPECT_EQ(7, v);
    }
}

}  // namespace
