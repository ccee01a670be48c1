// Values, tolerances and display formats of annotations and the texts the
// drawing shows for them: number and angle formatting (rounding, trailing
// zeros, fractions, degrees and minutes, length units), the decoding of
// sub-record 164 and the value and tolerance texts with their segments.
#include "catia4_read/draft_decode/ann_value_readers.h"
#include "catia4_read/draft_decode/ann_values.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// The text is cut by its stored length, so the comparison does not depend on a terminator after
// the characters.
std::string number_chars(const ann_number_text &t)
{
    return std::string(t.chars, size_t(t.length));
}

// Segment lengths in characters. Their sum can fall short of the text's length because a minus
// sign is in no segment: "-34" is three characters long with the segments {0, 1, 1}.
std::vector<int> number_segments(const ann_number_text &t)
{
    return std::vector<int>(t.count, t.count + t.segments);
}

// In these texts the degree sign is the single byte 239. As a std::string it can be joined to the
// literals of the tables with +.
const std::string k_degree_sign(1, char(239));

// Keeps the option state of a test from the next one.
class AnnOptionsGuard {
public:
    // The whole global option state is copied, so a test may change any option after declaring the
    // guard.
    AnnOptionsGuard() : saved_(translator_options) {}
    // Runs on each way out of the test body, including the early return of a failed ASSERT, so the
    // changed options do not reach the next test.
    ~AnnOptionsGuard() { translator_options = saved_; }

private:
    translator_option_state saved_;
};
}  // namespace

TEST(AnnNumberFormat, DecimalsFractionsAndTheirSegments)
{
    // With pt_assoc 0 and a factor of 1.0 no unit conversion takes part, and the table tests
    // rounding and layout alone.
    AnnOptionsGuard guard;
    translator_options.pt_assoc = 0;
    translator_options.units_factor = 1.0;
    // The precision means a rounding step for type 1 and a denominator for type 2. At step 0.01
    // the value 9.996 rounds to 10.00 and loses its trailing zeros, which leaves "10" and one
    // segment of 2. Separator 1 gives a point and 2 a comma.
    struct {
        double x;
        int type;
        double precision;
        int separator;
        const char *chars;
        // A text with a fraction part starts with a segment of length 0. In sixteenths 2.5 is 2
        // and 8/16, reduced to 1/2: the text "212" has the segments 0, then whole number,
        // numerator and denominator of one character each. Without a whole number, 0.75 gives 0,
        // 1, 1. For 2.01 the rest is only 0.16 of a sixteenth, so no fraction is left and the
        // plain segment {1} remains.
        std::vector<int> segments;
    } cases[] = {
        {12.5, 1, 0.01, 1, "12.5", {4}},
        {12.5, 1, 0.01, 2, "12,5", {4}},
        {3, 1, 0.001, 1, "3", {1}},
        {2.25, 1, 0.1, 1, "2.3", {3}},          // the rounded number is shown
        {9.996, 1, 0.01, 1, "10", {2}},         // digits counted after rounding
        {2.345, 1, 0.0099999, 1, "2.35", {4}},  // a step stored a little short
        {0.5, 1, 0.1, 1, "0.5", {3}},
        {-0.25, 1, 0.01, 1, "-0.25", {4}},  // the sign in no segment
        {7.25, 1, 0, 1, "7", {1}},          // no step: no decimals
        {7.25, 1, -0.5, 1, "7", {1}},
        {1.0 / 3, 1, 1e-14, 1, "0.3333333333", {12}},  // at most 10 decimals
        {2.5, 2, 16, 1, "212", {0, 1, 1, 1}},
        {0.75, 2, 4, 1, "34", {0, 1, 1}},
        {2.01, 2, 16, 1, "2", {1}},
        {2.99, 2, 16, 1, "211", {0, 1, 1, 1}},
        {-0.75, 2, 4, 1, "-34", {0, 1, 1}},
        {12.5, 2, 0, 1, "12", {2}},  // no denominator: the whole number
    };
    for (auto &c : cases) {
        ann_number_text t;
        ASSERT_EQ(0, format_number_catia(c.x, 0, c.type, c.precision, c.separator, &t)) << c.x;
        EXPECT_EQ(c.chars, number_chars(t)) << c.x << " at " << c.precision;
        EXPECT_EQ(c.segments, number_segments(t)) << c.x << " at " << c.precision;
        // A successful format call leaves the caller with a text to release, so each pass frees
        // its own before t goes out of scope.
        free_ann_number_text(&t);
    }
}

TEST(AnnNumberFormat, LengthUnitsFollowThePointAssociativeOption)
{
    AnnOptionsGuard guard;
    // Code 3 multiplies by 25.4 and code 1 leaves the value as it is; the factor then divides the
    // result, but only with pt_assoc on. So 1 in code 3 becomes 25.4, and with a factor of 25.4 it
    // is shown as "1" again. With the option off the factor is ignored, as the fifth row shows.
    struct {
        int pt_assoc;
        double units_factor;
        int code;
        double x;
        const char *chars;
    } cases[] = {
        {0, 1.0, 3, 1, "25.4"},  {1, 1.0, 3, 1, "25.4"},     {1, 25.4, 3, 1, "1"},
        {1, 25.4, 1, 25.4, "1"}, {0, 25.4, 1, 25.4, "25.4"}, {1, 1.0, 1, 25.4, "25.4"},
    };
    for (auto &c : cases) {
        translator_options.pt_assoc = c.pt_assoc;
        translator_options.units_factor = c.units_factor;
        ann_number_text t;
        ASSERT_EQ(0, format_number_catia(c.x, c.code, 1, 0.01, 1, &t));
        EXPECT_EQ(c.chars, number_chars(t)) << c.pt_assoc << " " << c.units_factor << " code " << c.code;
        free_ann_number_text(&t);
    }
}

TEST(AnnNumberFormat, FractionsReduce)
{
    // Both parts are cut to whole numbers before the common divisor is taken: 6.9/9.2 becomes 6/9
    // and then 2/3, where rounding would have given 7/9. A numerator of 0 leaves the denominator
    // untouched, and 16/16 becomes 1/1, not a bare 1.
    struct {
        double n, d, rn, rd;
    } cases[] = {{8, 16, 1, 2}, {12, 16, 3, 4}, {3, 16, 3, 16}, {16, 16, 1, 1}, {0, 16, 0, 16}, {6.9, 9.2, 2, 3}};
    for (auto &c : cases) {
        // The function reduces in place through its pointers, so it works on copies and the
        // failure messages can still name the input.
        double n = c.n, d = c.d;
        reduce_fraction_catia(&n, &d);
        EXPECT_EQ(c.rn, n) << c.n << "/" << c.d;
        EXPECT_EQ(c.rd, d) << c.n << "/" << c.d;
    }
}

// A number no model holds is refused, in every display, and formats into
// no fixed buffer on the way: the largest values have 309 digits. A number
// just inside the bound is shown with all its digits (checked against the
// C library's own text of it).
TEST(AnnNumberFormat, NumbersPastAnyModelAreRefusedAndTheLargestShownKeepEveryDigit)
{
    AnnOptionsGuard guard;
    translator_options.pt_assoc = 0;
    translator_options.units_factor = 1.0;
    const double pi = 3.141592654;
    // The step is tested as well as the value: 1.5 is an ordinary number, but a denominator of
    // 1e300 in either sign must be refused. Together with the accepted 9e14 below, the row with
    // 1e16 places the bound for plain numbers between those two.
    struct {
        double x;
        int type;
        double precision;
        bool angle;
        int code;
    } refused[] = {
        {1e300, 1, 0.01, false, 0}, {-1e300, 1, 0.01, false, 0},         {DBL_MAX, 1, 0.01, false, 0},
        {1e300, 2, 16, false, 0},   {-DBL_MAX, 2, 16, false, 0},         {1.5, 2, 1e300, false, 0},
        {1.5, 2, -1e300, false, 0}, {1e16, 1, 0.01, false, 0},           {1e300, 1, 0.01, true, 8},
        {-1e300, 1, 0.01, true, 6}, {1e300, 1, 0.01, true, 7},           {1e300, 1, 0.01, true, 9},
        {1e300, 2, 16, true, 8},    {1e18 * pi / 180, 1, 0.01, true, 8},
    };
    for (auto &c : refused) {
        ann_number_text t;
        const int r = c.angle ? format_angle_catia(c.x, c.code, c.type, c.precision, 1, &t)
                              : format_number_catia(c.x, 0, c.type, c.precision, 1, &t);
        EXPECT_NE(0, r) << c.x << " type " << c.type << " step " << c.precision << " code " << c.code;
        // A refused call is treated as leaving nothing to release. Only a call that succeeds
        // against expectation has a text to free.
        if (r == 0)
            free_ann_number_text(&t);
    }
    // Large values round as small ones do: 4e11 + 0.3 shows 400000000000
    // (the allowance for 100.4999... is no longer a fraction of the value).
    {
        ann_number_text t;
        ASSERT_EQ(0, format_number_catia(4e11 + 0.3, 0, 1, 1.0, 1, &t));
        EXPECT_EQ("400000000000", number_chars(t));
        free_ann_number_text(&t);
    }
    // 9e14 with no decimals, as a decimal and as a whole fraction.
    char expected[64];
    // 9e14 is a whole number below 2^53, so a double holds it exactly and the C library prints its
    // true 15 digits.
    snprintf(expected, sizeof expected, "%.0f", 9e14);
    // The second argument pair differs because type 1 needs a step of 1.0 to drop the decimals,
    // while type 2 takes a denominator; with no remainder to show, both must give the same digits.
    for (int type : {1, 2}) {
        ann_number_text t;
        ASSERT_EQ(0, format_number_catia(9e14, 0, type, type == 1 ? 1.0 : 16.0, 1, &t)) << type;
        EXPECT_EQ(std::string(expected), number_chars(t)) << type;
        free_ann_number_text(&t);
    }
}

TEST(AnnNumberFormat, AnglesInDegreesMinutesAndSeconds)
{
    const double pi = 3.141592654;
    // Code 6 shows degrees, minutes and seconds, 7 stops at minutes and 8 uses decimal degrees.
    // For 30.5125 the rest 0.5125 x 60 is 30.75 minutes, and 0.75 x 60 gives 45 seconds. Parts
    // that are zero are left out, so 45 in code 6 has no minutes. Each unit sign is a segment of
    // its own, and the minus sign again belongs to none.
    struct {
        double degrees;
        int code;
        double precision;
        std::string chars;
        std::vector<int> segments;
    } cases[] = {
        {45, 6, 0.01, "45" + k_degree_sign, {2, 1}},
        {30.5, 7, 0.01, "30" + k_degree_sign + "30'", {2, 1, 2, 1}},
        {30.5125, 6, 0.01, "30" + k_degree_sign + "30'45\"", {2, 1, 2, 1, 2, 1}},
        {12.25, 8, 0.01, "12.25" + k_degree_sign, {5, 1}},
        {59.99999, 7, 0.01, "60" + k_degree_sign, {2, 1}},  // 60 minutes carry into a degree
        {-30.5, 7, 0.01, "-30" + k_degree_sign + "30'", {2, 1, 2, 1}},
    };
    for (auto &c : cases) {
        ann_number_text t;
        ASSERT_EQ(0, format_angle_catia(c.degrees * pi / 180, c.code, 1, c.precision, 1, &t)) << c.degrees;
        EXPECT_EQ(c.chars, number_chars(t)) << c.degrees << " code " << c.code;
        EXPECT_EQ(c.segments, number_segments(t)) << c.degrees << " code " << c.code;
        free_ann_number_text(&t);
    }
    // Radians stay radians; the example angle of 45 degrees by 3.141592654.
    ann_number_text t;
    // 0.7853981635 is exactly a quarter of 3.141592654. Code 9 shows the radians rounded to the
    // step, and code 6 turns the same number into 45 degrees.
    ASSERT_EQ(0, format_angle_catia(0.7853981635, 9, 1, 0.001, 1, &t));
    EXPECT_EQ("0.785", number_chars(t));
    free_ann_number_text(&t);
    ASSERT_EQ(0, format_angle_catia(0.7853981635, 6, 1, 0.01, 1, &t));
    EXPECT_EQ("45" + k_degree_sign, number_chars(t));
    free_ann_number_text(&t);
}

TEST(AnnDecimalSeparator, CommaFormatsGiveACommaAndNoDualGivesNone)
{
    // Result 1 stands for a point, 2 for a comma and 0 for no dual value. The codes follow no odd
    // and even pattern: 1 and 3 give a point, 2 and 7 a comma.
    struct {
        int code, dual, sep, dual_sep;
    } cases[] = {{1, 0, 1, 0}, {2, 0, 2, 0}, {7, 1, 2, 1}, {1, 2, 1, 2}, {3, 7, 1, 2}};
    for (auto &c : cases) {
        // Starting at -1, which no row expects, shows that both results are really written, the 0
        // for a missing dual value included.
        int s = -1, d = -1;
        EXPECT_EQ(0, decimal_separator_catia(c.code, c.dual, &s, &d));
        EXPECT_EQ(c.sep, s) << c.code;
        EXPECT_EQ(c.dual_sep, d) << c.dual;
    }
}

class AnnValuesTest : public AnnModelTest {
protected:
    void TearDown() override
    {
        // The options go back before the base class tears down, the reverse of the order in SetUp.
        translator_options = saved_;
        AnnModelTest::TearDown();
    }
    void SetUp() override
    {
        AnnModelTest::SetUp();
        saved_ = translator_options;
        // Fixed starting point for the value texts: lengths are not divided by a units factor
        // unless a test turns the option on itself.
        translator_options.pt_assoc = 0;
        translator_options.units_factor = 1.0;
    }

    // One value with a step of 0.1 and two tolerance entries. An entry holds the value's number,
    // counted from 1, then its kind (1 upper, 2 lower) and the amount with its sign.
    static tmw_annotation toleranced(double upper, double lower)
    {
        tmw_annotation a = distance();
        a.formats = {tmw_ann_format{0.1, 1, 1, 0, 1.0}};
        a.tolerances = {{1, 1, upper}, {1, 2, lower}};
        return a;
    }

    // Formats run parallel to the values: the k-th format describes the k-th value.
    static tmw_annotation chamfer(std::vector<double> values, std::vector<tmw_ann_format> formats)
    {
        tmw_annotation a = distance();
        a.type = 6;
        a.values = values;
        a.formats = formats;
        return a;
    }

    static std::string value_text(const ann_value_texts &t) { return t.value_text; }
    // value_length is one flat array over all values, and value_segments[k] tells how many of its
    // entries belong to value k. Their sum is therefore the number of entries in use; reading past
    // it would compare leftovers.
    static std::vector<int> value_lengths(const ann_value_texts &t)
    {
        int n = 0;
        for (int k = 0; k < t.n; ++k)
            n += t.value_segments[k];
        return std::vector<int>(t.value_length, t.value_length + n);
    }

    translator_option_state saved_;
};

TEST_F(AnnValuesTest, ValuesTolerancesAndTheirChecks)
{
    tmw_model m = base_model();
    const int plain = add(m, toleranced(0.1, -0.1));
    tmw_annotation symmetric = distance();
    // One entry only: the reader must complete the pair itself.
    symmetric.tolerances = {{1, 1, 0.05}};
    const int single = add(m, symmetric);
    tmw_annotation wide = toleranced(0.1, -0.1);
    wide.graphism = 48;  // 40-byte value blocks
    wide.values = {25.4, 12.7};
    wide.formats = {tmw_ann_format{}, tmw_ann_format{0.1, 2, 1, 0, 0.5}};
    // The second value's tolerances use the kinds 7 and 8 for upper and lower, where the first
    // value uses 1 and 2.
    wide.tolerances = {{1, 1, 0.2}, {1, 2, -0.1}, {2, 7, 0.3}, {2, 8, -0.3}};
    const int forty = add(m, wide);
    tmw_annotation odd = toleranced(0.1, -0.1);
    odd.tolerances.push_back({1, 1, 0.2});
    const int three = add(m, odd);
    tmw_annotation bad_number = toleranced(0.1, -0.1);
    // The annotation has one value, so a tolerance for value number 2 points at nothing and is
    // refused with -6, the same code as an unknown kind.
    bad_number.tolerances[1].value_number = 2;
    const int beyond = add(m, bad_number);
    tmw_annotation bad_kind = toleranced(0.1, -0.1);
    bad_kind.tolerances[0].kind = 3;
    const int kind3 = add(m, bad_kind);
    const int five = add(m, distance());
    set_byte(m, five, 164, 3, 5);
    const int none = add(m, distance());
    drop_sub(m, none, 164);
    // The records are changed before loading; the readers below work on the loaded model, at
    // offsets asked for afterwards.
    load(m);

    ann_values v;
    ASSERT_EQ(0, get_ann_values_catia(offset_of(m, plain), &v));
    EXPECT_EQ(1, v.n);
    EXPECT_EQ(2, v.t);
    EXPECT_DOUBLE_EQ(25.4, v.value[0]);
    EXPECT_DOUBLE_EQ(0.1, v.precision[0]);
    EXPECT_DOUBLE_EQ(0.1, v.upper[0]);
    EXPECT_DOUBLE_EQ(-0.1, v.lower[0]);
    EXPECT_EQ(1, v.separator);
    // A single entry is one symmetric tolerance (it used to drop the
    // whole annotation).
    ASSERT_EQ(0, get_ann_values_catia(offset_of(m, single), &v));
    // The count is 2 although one entry is stored, because the lower tolerance is filled in as the
    // negated upper one.
    EXPECT_EQ(2, v.t);
    EXPECT_DOUBLE_EQ(0.05, v.upper[0]);
    EXPECT_DOUBLE_EQ(-0.05, v.lower[0]);
    ASSERT_EQ(0, get_ann_values_catia(offset_of(m, forty), &v));
    EXPECT_EQ(2, v.n);
    EXPECT_EQ(48, v.graphism);
    EXPECT_DOUBLE_EQ(12.7, v.value[1]);
    EXPECT_EQ(2, v.format[1]);
    EXPECT_FLOAT_EQ(0.5f, v.height_factor[1]);
    EXPECT_DOUBLE_EQ(0.3, v.upper[1]);
    EXPECT_DOUBLE_EQ(-0.3, v.lower[1]);
    // The comma comes from the second value's own format, code 2, independently of the separator
    // of the first.
    EXPECT_EQ(2, v.dual_separator);
    EXPECT_EQ(-5, get_ann_values_catia(offset_of(m, three), &v));
    EXPECT_EQ(-6, get_ann_values_catia(offset_of(m, beyond), &v));
    EXPECT_EQ(-6, get_ann_values_catia(offset_of(m, kind3), &v));
    EXPECT_EQ(-4, get_ann_values_catia(offset_of(m, five), &v));
    EXPECT_EQ(-2, get_ann_values_catia(offset_of(m, none), &v));
}

TEST_F(AnnValuesTest, InterfaceValueByIndexInDegreesForAngularFormats)
{
    tmw_model m = base_model();
    tmw_annotation two = distance();
    two.values = {0.5, 2.0};
    two.formats = {tmw_ann_format{0.01, 9, 1, 0, 1}, tmw_ann_format{0.01, 10, 1, 0, 1}};
    const int at = add(m, two);
    tmw_annotation one = distance();
    one.values = {0.5};
    one.formats = {tmw_ann_format{0.01, 11, 1, 0, 1}};
    const int single = add(m, one);
    load(m);
    const double pi = 3.141592654;
    int ctx = 0, measurement = 0, error = -1;
    double value = 0;
    // Code 9 is converted to degrees, while the values under codes 10 and 11 come back unchanged.
    // With two values the indices 3 and 4 give the first value again, but index 2 on a single
    // value is the error 5792.
    struct {
        int position, index, error;
        double value;
    } cases[] = {{at, 1, 0, 0.5 * 180 / pi}, {at, 2, 0, 2.0},     {at, 3, 0, 0.5 * 180 / pi},
                 {at, 4, 0, 0.5 * 180 / pi}, {single, 1, 0, 0.5}, {single, 2, 5792, -7}};
    for (auto &c : cases) {
        const int jent = id_of(m, c.position);
        // Reset before each call, so the last row can show that a failed call leaves the caller's
        // value alone: -7 is still there.
        value = -7;
        get_ann_value_catia(&ctx, &jent, &c.index, &measurement, &value, &error);
        EXPECT_EQ(c.error, error) << c.index;
        // The tolerance is tight enough to tell the constant apart. 0.5 radians by 3.141592654 and
        // by full pi differ by about 3.7e-9 degrees, so a reader using the longer pi would fail
        // here.
        EXPECT_NEAR(c.value, value, 1e-9) << c.index;
        EXPECT_EQ(1, measurement);
    }
    // The nines are values the reader must overwrite. It reports zero counts together with error
    // 1, even for this annotation with two values.
    int c1 = 9, c2 = 9, n = 9, c4 = 9, parents = 9;
    const int jent = id_of(m, at);
    get_ann_value_counts_catia(&ctx, &jent, &c1, &c2, &n, &c4, &parents, &error);
    EXPECT_EQ(0, n);
    EXPECT_EQ(0, parents);
    EXPECT_EQ(1, error);
}

TEST_F(AnnValuesTest, DisplayFormatSlotsByAnnotationType)
{
    tmw_model m = base_model();
    tmw_annotation angle = distance();
    angle.type = 3;
    angle.values = {0.5};
    angle.formats = {tmw_ann_format{0.5, 7, 1, 3, 1}};
    const int angular = add(m, angle);
    // Four chamfer values: block 2's name in slot 3, block 3's precision.
    const int four = add(m, chamfer({1, 2, 3, 4}, {tmw_ann_format{0.1, 1, 1, 2, 1}, tmw_ann_format{0.2, 2, 1, 3, 1},
                                                   tmw_ann_format{0.3, 3, 1, 4, 1}, tmw_ann_format{0.4, 4, 1, 5, 1}}));
    tmw_annotation text = distance();
    text.type = 9;
    const int simple = add(m, text);
    load(m);
    int ctx = 0, index = 1, error = -1;
    // Six name slots of 16 characters each, so slot k starts at names + 16 x k.
    char names[6 * 16], graphism[16];
    int types[6], factors[6];
    double precisions[6], height = 0;
    auto ask = [&](int position) {
        const int jent = id_of(m, position);
        // Filled with x and without a terminator, so an empty name in a slot proves that the
        // reader wrote it.
        memset(names, 'x', sizeof names);
        get_ann_display_formats_catia(&ctx, &jent, &index, names, graphism, types, factors, precisions, &height,
                                      &error);
    };
    ask(angular);
    EXPECT_EQ(0, error);
    EXPECT_DOUBLE_EQ(3.5, height);
    EXPECT_STREQ("", names + 0);
    // An angle puts its format in slot 1 and leaves slot 0 without a name. The comma in the name
    // goes with code 7, which has a comma as its separator.
    EXPECT_STREQ("NUM,ADMS", names + 16);
    EXPECT_EQ(1, types[0]);
    EXPECT_EQ(3, factors[1]);
    EXPECT_DOUBLE_EQ(0.5, precisions[1]);
    ask(four);
    EXPECT_EQ(0, error);
    EXPECT_STREQ("NUM.DIMM", names + 0);
    // The names do not follow the block order: slot 1 takes block 3 (code 3) and slot 3 takes
    // block 2 (code 2). Precision and factor of slot 3 still come from block 3, hence 0.3 and 4
    // below.
    EXPECT_STREQ("NUM.DINC", names + 16);
    EXPECT_STREQ("NUM,DIMM", names + 48);
    EXPECT_STREQ("NUM.DIMP", names + 64);
    EXPECT_DOUBLE_EQ(0.3, precisions[3]);
    EXPECT_EQ(4, factors[3]);
    EXPECT_DOUBLE_EQ(0.1, precisions[1]);  // slot 1 keeps its default
    EXPECT_DOUBLE_EQ(0.4, precisions[4]);
    ask(simple);
    EXPECT_EQ(1994, error);
    EXPECT_STREQ("NUM.DIMM", names + 0);  // written before the type failed
}

TEST_F(AnnValuesTest, ValueAndToleranceTexts)
{
    tmw_model m = base_model();
    const int tol = add(m, toleranced(0.1, -0.1));
    const int raised = add(m, toleranced(0.2, 0.1));  // both tolerances above the value
    tmw_annotation fraction = distance();
    fraction.values = {2.5};
    // Display type 2 makes the 16 a denominator; the same field is a decimal step in the formats
    // of type 1.
    fraction.formats = {tmw_ann_format{16, 1, 2, 0, 1}};
    const int frac = add(m, fraction);
    tmw_annotation comma = distance();
    comma.values = {12.5};
    comma.formats = {tmw_ann_format{0.01, 2, 1, 0, 1}};
    const int decimal_comma = add(m, comma);
    const int two = add(m, chamfer({1.5, 2}, {tmw_ann_format{0.1, 1, 1, 0, 1}, tmw_ann_format{0.1, 1, 1, 0, 1}}));
    tmw_annotation angle = distance();
    angle.type = 3;
    angle.values = {30.5 * 3.141592654 / 180};
    angle.formats = {tmw_ann_format{0.01, 7, 1, 0, 1}};
    const int angular = add(m, angle);
    load(m);
    ann_value_texts t;
    ASSERT_EQ(0, build_value_texts_catia(offset_of(m, tol), &t));
    EXPECT_EQ("25.4", value_text(t));
    EXPECT_EQ(std::vector<int>{4}, value_lengths(t));
    EXPECT_DOUBLE_EQ(3.5, t.value_height[0]);
    // A segment of n characters is n character widths plus n - 1 gaps, both scaled by the height.
    // Here that is 4 x 2.55 + 3 x 0.7, about 12.3, for "25.4" at height 3.5.
    EXPECT_NEAR(4 * 0.7285714 * 3.5 + 3 * 0.2 * 3.5, t.value_width[0], 1e-12);
    EXPECT_EQ(2, t.t);
    // Both tolerances stand in one string with nothing between them; the two lengths of 4 are what
    // separates "+0.1" from "-0.1".
    EXPECT_STREQ("+0.1-0.1", t.tolerance_text);
    EXPECT_EQ(1, t.tolerance_segments[0]);
    EXPECT_EQ(4, t.tolerance_length[0]);
    EXPECT_EQ(4, t.tolerance_length[1]);
    EXPECT_NEAR(0.7 * 3.5, t.tolerance_height[1], 1e-6);
    EXPECT_EQ(0, t.cut);
    // A lower tolerance of 0 or more shows its own sign.
    ASSERT_EQ(0, build_value_texts_catia(offset_of(m, raised), &t));
    EXPECT_STREQ("+0.2+0.1", t.tolerance_text);
    EXPECT_EQ(4, t.tolerance_length[1]);
    ASSERT_EQ(0, build_value_texts_catia(offset_of(m, frac), &t));
    EXPECT_EQ("212", value_text(t));
    // The leading zero-length segment of the number formatter does not appear here: 0, 1, 1, 1 has
    // become 1, 1, 1.
    EXPECT_EQ((std::vector<int>{1, 1, 1}), value_lengths(t));
    ASSERT_EQ(0, build_value_texts_catia(offset_of(m, decimal_comma), &t));
    EXPECT_EQ("12,5", value_text(t));
    ASSERT_EQ(0, build_value_texts_catia(offset_of(m, two), &t));
    // The values "1.5" and "2" are joined without a separator and followed by the chamfer sign,
    // byte 164. The sign is a segment of its own, counted with the second value, which therefore
    // has two.
    EXPECT_EQ("1.52" + std::string(1, char(164)), value_text(t));
    EXPECT_EQ((std::vector<int>{3, 1, 1}), value_lengths(t));
    EXPECT_EQ(1, t.value_segments[0]);
    EXPECT_EQ(2, t.value_segments[1]);
    // Widths are kept per segment, not per value: index 2 is the chamfer sign, a single character
    // without a gap.
    EXPECT_NEAR(0.7285714 * 3.5, t.value_width[2], 1e-12);
    ASSERT_EQ(0, build_value_texts_catia(offset_of(m, angular), &t));
    EXPECT_EQ("30" + k_degree_sign + "30'", value_text(t));
}

TEST_F(AnnValuesTest, ChamferMeasureTypes)
{
    tmw_model m = base_model();
    const tmw_ann_format d{0.1, 1, 1, 0, 1}, a{0.1, 7, 1, 0, 1}, comma{0.1, 2, 1, 0, 1};
    // Type 1 is one distance, 2 two distances, 3 distance and angle, 4 angle and distance. Two
    // length formats with different codes make a dual value and count as one. With four values the
    // blocks 1 and 3 decide: distance and angle give 3, where blocks 1 and 2 would have given 2.
    struct {
        int position, type;
    } cases[] = {
        {add(m, chamfer({1}, {d})), 1},
        {add(m, chamfer({1, 2}, {d, d})), 2},
        {add(m, chamfer({1, 0.7}, {d, a})), 3},
        {add(m, chamfer({0.7, 2}, {a, d})), 4},
        {add(m, chamfer({1, 1}, {d, comma})), 1},  // a dual value: one value
        {add(m, chamfer({1, 2, 0.7, 4}, {d, d, a, d})), 3},
    };
    const int plain = add(m, distance());
    load(m);
    for (auto &c : cases) {
        int type = 0;
        ASSERT_EQ(0, get_ann_chamfer_type_catia(offset_of(m, c.position), &type)) << c.position;
        EXPECT_EQ(c.type, type) << c.position;
    }
    int type = 0;
    EXPECT_EQ(-3, get_ann_chamfer_type_catia(offset_of(m, plain), &type));
}

TEST_F(AnnValuesTest, ChainSignReferenceIsSetByEachChainsFirstMember)
{
    tmw_model m = base_model();
    tmw_annotation member = distance();
    member.linked = true;
    member.p2[0] = 10;
    tmw_annotation reversed = member;
    // Same line run backwards, so its direction is opposite to the chain's first member and the
    // side must change from 2 to 1.
    reversed.p1[0] = 10, reversed.p2[0] = 0;
    tmw_annotation upward = member;
    upward.p2[0] = 0, upward.p2[1] = 10;
    const int first = tmw_add_annotation_chain(m, 1, "A", member, {member, reversed, member}, 1, m.bpln_number);
    const int second = tmw_add_annotation_chain(m, 1, "B", upward, {upward, upward}, 1, m.bpln_number);
    load(m);
    // The order of these rows is part of the test, since the reader keeps a reference between
    // calls. The owner clears it, the first member sets it and later members are compared with it.
    // Asking for second + 2 straight after the owner therefore fails with -3, and the same
    // question succeeds once second + 1 has been read.
    struct {
        int position, code, side;
    } cases[] = {
        {first, 0, 2},      {first + 1, 0, 2},  {first + 2, 0, 1},
        {first + 3, 0, 2},  {second, 0, 2},     {second + 2, -3, 0},  // the owner forgot chain A's reference
        {second + 1, 0, 2}, {second + 2, 0, 2},
    };
    for (auto &c : cases) {
        int side = 0;
        EXPECT_EQ(c.code, get_chain_value_sign_catia(offset_of(m, c.position), &side)) << c.position;
        // The side is compared only after a successful call, since the failing row has none to
        // expect.
        if (c.code == 0) {
            EXPECT_EQ(c.side, side) << c.position;
        }
    }
}

TEST_F(AnnValuesTest, ExampleAnnotationsShowTheirValuesInEveryDisplay)
{
    tmw_model m = base_model();
    const std::vector<int> at = tmw_add_example_value_annotations(m, 1, m.bpln_number);
    load(m);
    const std::string sign(1, char(164));
    // The rows stand in the order in which the example annotations are added. In the chamfer text
    // "2" is the distance and "45" with its degree sign the angle, followed by the chamfer sign,
    // hence the lengths 1, 2, 1, 1.
    struct {
        const char *name;
        std::string values, tolerances;
        std::vector<int> lengths;
    } cases[] = {
        {"toleranced", "25.4", "+0.1-0.1", {4}},
        {"fraction", "212", "", {1, 1, 1}},
        {"angle", "30" + k_degree_sign + "30'", "", {2, 1, 2, 1}},
        {"chamfer", "245" + k_degree_sign + sign, "", {1, 2, 1, 1}},
    };
    // The loop indexes the table with positions of the returned list, so a longer list must stop
    // the test here before it reads past the four rows.
    ASSERT_EQ(4u, at.size());
    for (size_t k = 0; k < at.size(); ++k) {
        ann_value_texts t;
        ASSERT_EQ(0, build_value_texts_catia(offset_of(m, at[k]), &t)) << cases[k].name;
        EXPECT_EQ(cases[k].values, value_text(t)) << cases[k].name;
        EXPECT_EQ(cases[k].tolerances, std::string(t.tolerance_text)) << cases[k].name;
        EXPECT_EQ(cases[k].lengths, value_lengths(t)) << cases[k].name;
    }
    int type = 0;
    ASSERT_EQ(0, get_ann_chamfer_type_catia(offset_of(m, at[3]), &type));
    EXPECT_EQ(3, type);  // distance / angle
}

TEST_F(AnnValuesTest, PointAssociativeConversionIsTracedAtLevelTen)
{
    tmw_model m = base_model();
    add(m, distance());
    load(m);
    // This flag belongs to the run log and is not part of the saved options, so the test keeps and
    // restores it by hand.
    const int debug = g_run_log.progress_debug_enabled;
    g_run_log.progress_debug_enabled = 1;
    translator_options.pt_assoc = 1;
    translator_options.units_factor = 25.4;
    struct {
        int level;
        bool traced;
    } cases[] = {{10, true}, {9, false}};
    for (auto &c : cases) {
        translator_options.debug_level = c.level;
        // The log grows from call to call. Only the part added after this point is searched,
        // otherwise the second row would find the line traced by the first.
        const std::string before = progress_text();
        ann_number_text t;
        ASSERT_EQ(0, format_number_catia(25.4, 1, 1, 0.01, 1, &t));
        EXPECT_EQ("1", number_chars(t));
        free_ann_number_text(&t);
        // The traced dimval is 0.999998 and not 1: the conversion is slightly inexact, and the
        // step of 0.01 rounds it to the "1" that is shown. The level decides only about the trace;
        // the text is the same in both rows.
        const bool found =
            progress_text()
                .substr(before.size())
                .find("value = 25.400000, dimval = 0.999998, units = 25.400000, unit = 1\n") != std::string::npos;
        EXPECT_EQ(c.traced, found) << c.level;
    }
    g_run_log.progress_debug_enabled = debug;
}
