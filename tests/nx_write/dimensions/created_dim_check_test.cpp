// A created NX dimension held against its record: the shown number to the
// record's precision and in either unit, the record's own value text, and
// a value text that differs by its tolerance.
#include "tests/nx_write/dimensions/dim2_fixture.h"
#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "frame/log/translator_options.h"
#include "nx_write/dimensions/created_dim_check.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <cstdlib>
#include <string>

namespace {

class CreatedDimCheckTest : public DimWriterTest {
protected:
    // A stand-in dimension that shows `text` (one text, no lines), or
    // none for a null text.
    tag_t dimension_showing(const char *text)
    {
        UF_DRF_assortpart_arc_t arcs;
        UF_DRF_assortpart_line_t lines;
        UF_DRF_assortpart_arrow_t arrows;
        UF_DRF_assortpart_text_t texts;
        UF_DRF_init_assortpart_arc(&arcs);
        UF_DRF_init_assortpart_line(&lines);
        UF_DRF_init_assortpart_arrow(&arrows);
        UF_DRF_init_assortpart_text(&texts);
        int one = 1, segments = 1;
        double origin[2] = {10, 5}, segment[4] = {0, 0, 20, 0};
        char *rows[1] = {const_cast<char *>(text)};
        if (text) {
            texts.num_texts = 1, texts.num_lines = &one, texts.origins = origin, texts.texts = rows;
        } else {
            lines.num_lines = 1, lines.num_segments = &segments, lines.segments = segment;
        }
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_assortpart_dim(&arcs, &arrows, &lines, &texts, &t));
        return t;
    }
};

// A distance of `value` at `precision` decimals in `units`, its value text
// `text` (none for null), tolerances +upper / lower.
dimension2 *distance(double value, int precision, const char *units, const char *text, double upper = 0,
                     double lower = 0)
{
    dimension2 *d = valued_dimension2(value, upper, lower);
    d->appearance->first_value->linear_precision = precision;
    strcpy(d->appearance->first_value->units, units);
    if (text) {
        Gco_char_block2 *b = make_block(1, 10, 5);
        add_subtext(b, make_subtext(text));
        add_block(d, b);
    }
    return d;
}

TEST_F(CreatedDimCheckTest, TheShownNumberMustBeTheRecordsValueOrItsText)
{
    struct row {
        const char *what;
        double value;
        int precision;
        const char *units;
        double part_units;  // mm per model unit
        const char *value_text, *created;
        double upper, lower;
        int want;
    } rows[] = {
        {"rounded to one decimal", 10.04, 1, "MM", 1, "10.0", "10.0", 0, 0, 0},
        {"a decimal comma", 10.04, 1, "MM", 1, "10,0", "10,0", 0, 0, 0},
        {"within the precision", 10.04, 1, "MM", 1, nullptr, "10.1", 0, 0, 0},
        {"another number", 10.04, 1, "MM", 1, "10.0", "12.0", 0, 0, 1},
        {"a mm part shown in inches", 25.4, 2, "IN", 1, nullptr, "1.00", 0, 0, 0},
        {"a mm part shown in mm by mistake", 25.4, 2, "IN", 1, nullptr, "2.54", 0, 0, 1},
        {"an inch part shown in mm", 1, 1, "MM", 25.4, nullptr, "25.4", 0, 0, 0},
        {"value text plus its tolerance", 10.1, 1, "MM", 1, "10", "10.1", 0.1, -0.1, 0},
        {"value text less its tolerance", 9.9, 1, "MM", 1, "10", "9.9", 0.1, -0.1, 0},
        {"value text off by other than a tolerance", 10.1, 1, "MM", 1, "10", "10.1", 0.2, -0.2, -2},
        {"a diameter sign before the created number", 25, 0, "MM", 1, "25", "<$n>25", 0, 0, 0},
        {"the number after a zero", 0.5, 1, "MM", 1, "0.5", "0.5", 0, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        translator_options.units_factor = r.part_units;
        owned_dim2 d;
        d.d = distance(r.value, r.precision, r.units, r.value_text, r.upper, r.lower);
        EXPECT_EQ(r.want, check_created_dim(d.d, dimension_showing(r.created)));
    }
    translator_options.units_factor = 1;
}

// A record with a value but no value format (a V4 annotation's working
// copy, its tolerances the placeholders -1 and +1) is judged by its value
// text alone: "12" of a "12 1/2" shown as 13 is rejected, not passed as the
// value plus a tolerance it does not show.
TEST_F(CreatedDimCheckTest, RecordsWithoutValueFormatAreJudgedByTheirValueText)
{
    struct row {
        const char *what, *value_text, *created;
        int want;
    } rows[] = {
        {"the value text shown", "25.4", "25.4", 0},
        {"rounded otherwise", "25.4", "25", -2},
        {"a whole number shown one up", "12", "13", -2},
        {"a diameter sign before the created number", "20", "<$n>20", 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        owned_dim2 d;
        d.d = distance(atof(r.value_text), 0, "MM", r.value_text, 1, -1);
        set_value_format(d.d, false, 0, "");
        EXPECT_EQ(r.want, check_created_dim(d.d, dimension_showing(r.created)));
    }
}

TEST_F(CreatedDimCheckTest, RecordsWithoutValuesOrTextsAreNotJudged)
{
    owned_dim2 none;
    none.d = create_dimension2(-1);
    EXPECT_EQ(0, check_created_dim(none.d, dimension_showing("12.0")));
    // A value block without sub-texts before the value text: 1.
    owned_dim2 empty;
    empty.d = distance(10, 1, "MM", nullptr);
    add_block(empty.d, make_block(1, 10, 5));
    EXPECT_EQ(1, check_created_dim(empty.d, dimension_showing("10.0")));
    // A dimension that shows no text reads as 0.
    owned_dim2 zero;
    zero.d = distance(0, 1, "MM", nullptr);
    EXPECT_EQ(0, check_created_dim(zero.d, dimension_showing(nullptr)));
    owned_dim2 ten;
    ten.d = distance(10, 1, "MM", nullptr);
    EXPECT_EQ(1, check_created_dim(ten.d, dimension_showing(nullptr)));
}

}  // namespace
