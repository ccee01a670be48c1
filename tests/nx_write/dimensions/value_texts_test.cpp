// Value texts reconciled with the values of their dimension: Fake texts,
// prefixes and suffixes, tolerance texts and their heights.
#include "tests/nx_write/core/session/writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "nx_write/dimensions/value_texts.h"

#include <string>
#include <vector>

namespace {

struct value_block_spec {
    int type;
    std::string chars;  // '@' stands for the diameter sign (131), '~' for plus-minus (132)
};

// Builds a one-value record whose blocks keep the order of the list, which matters because the
// position of a text relative to the value decides between prefix and suffix. The caller frees it.
dimension2 *valued_record(double value, int precision, const std::vector<value_block_spec> &blocks)
{
    dimension2 *d = create_dimension2(-2);
    d->nvals = 1;
    d->value = (double *)calloc(1, sizeof(double));
    // Zeroed tolerances let a test that has none leave them alone; the others assign them
    // afterwards.
    d->upper_tol_value = (double *)calloc(1, sizeof(double));
    d->lower_tol_value = (double *)calloc(1, sizeof(double));
    d->value[0] = value;
    d->value_factor = 1;
    d->appearance->first_value->linear_precision = precision;
    for (const value_block_spec &spec : blocks) {
        Gco_char_block2 *b = make_block(spec.type, 0, 0);
        dim2_subtext *s = make_subtext(spec.chars);
        // The loop indexes the subtext and the spec with the same k, so it relies on the subtext
        // holding the characters one for one.
        for (int k = 0; k < s->string->nchars; k++)
            s->string->gco_chars[k] = spec.chars[k] == '@' ? 131 : spec.chars[k] == '~' ? 132 : spec.chars[k];
        add_subtext(b, s);
        add_block(d, b);
    }
    return d;
}

// Lists the types in block order, so one comparison catches a wrong type, a lost block and an
// added one.
std::vector<int> block_types(const dimension2 *d)
{
    std::vector<int> types;
    for (int b = 0; b < d->ntext; b++)
        types.push_back(d->text[b]->text_type);
    return types;
}

class ValueTextsTest : public WriterTest {};

TEST_F(ValueTextsTest, NumericTexts)
{
    // A colon or comma passes as a separator and outer blanks are ignored, but a second point or a
    // trailing minus fails. A text with no characters counts as numeric.
    struct Case {
        const char *chars;
        bool numeric;
    } cases[] = {{"12:30", true}, {"-1,5", true}, {" 25.4 ", true}, {"1.2.3", false},
                 {"12-", false},  {"TYP", false}, {"", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chars);
        dimension2 *d = valued_record(0, 0, {{1, c.chars}});
        EXPECT_EQ(c.numeric, is_numeric_dim_text(d->text[0]));
        free_dimension2(&d);
    }
}

TEST_F(ValueTextsTest, FakeTextsPrefixesAndSuffixes)
{
    // Types in the table: 1 value, 2 upper tolerance, 4 prefix, 5 suffix, 11 Fake. Result 1 goes
    // with texts that were retyped to fit the value and 0 with texts left as they were. The text
    // dimension returns -1 although its block is retyped.
    struct Case {
        const char *what;
        int dim_type;
        double value;
        bool ignore_fake;
        std::vector<value_block_spec> blocks;
        int result;
        std::vector<int> types;
    } cases[] = {
        {"text dimension retypes its Fake", 9, 0, false, {{11, "NOTE"}}, -1, {1}},
        {"keyed 25,4 matches 25.4", 0, 25.4, true, {{11, "25,4"}}, 1, {1}},
        {"keyed 25.45 does not", 0, 25.4, true, {{11, "25.45"}}, -1, {11}},
        {"TYP before the value is truly Fake", 0, 25.4, true, {{11, "TYP"}, {11, "25.4"}}, -1, {11, 11}},
        {"TYP after the value is a suffix", 0, 25.4, true, {{11, "25.4"}, {11, "TYP"}}, 1, {1, 5}},
        {"Fake ignored without the variable", 0, 25.4, false, {{11, "25.4"}}, -1, {11}},
        {"12:30 stays a value", 0, 12.5, false, {{1, "12:30"}}, 0, {1}},
        {"a lettered first value is a prefix", 0, 10, false, {{1, "M10"}, {1, "10"}}, 1, {4, 1}},
        {"a lettered later value is a suffix", 0, 10, false, {{1, "10"}, {1, "DEEP"}}, 1, {1, 5}},
        {"radius R stays a value", 1, 10, false, {{1, "R10"}}, 0, {1}},
        {"diameter sign stays a value", 1, 10, false, {{1, "@10"}}, 0, {1}},
        {"empty tolerance text reverts the value", 0, 5, true, {{11, "5"}, {2, "~ "}}, -1, {11, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Held by pointer so that it can be set for some rows only. It dies with the iteration,
        // which the rows that expect the Fake to stay depend on.
        std::unique_ptr<scoped_env> fake;
        if (c.ignore_fake)
            fake.reset(new scoped_env("QXL_IGNORE_FAKE", "1"));
        dimension2 *d = valued_record(c.value, 2, c.blocks);
        d->dim_type = c.dim_type;
        EXPECT_EQ(c.result, preprocess_dim_text(d));
        EXPECT_EQ(c.types, block_types(d));
        free_dimension2(&d);
    }
    // The log gathers the output of the whole loop, so this is looked up once at the end.
    EXPECT_NE(std::string::npos, progress().find("<INFO> - Non-value text implies truely FAKE")) << progress();
}

TEST_F(ValueTextsTest, ValueFactorToleranceTextsAndHeights)
{
    dimension2 *d = valued_record(10, 1, {{1, "10"}});
    // A factor other than 1 is refused with -1 until the variable allows it; the same record then
    // passes with 0.
    d->value_factor = 2;
    EXPECT_EQ(-1, preprocess_dim_text(d));
    {
        scoped_env allow("QXL_IGNORE_VALUE_FACTOR", "1");
        EXPECT_EQ(0, preprocess_dim_text(d));
    }
    free_dimension2(&d);

    // A keyed upper tolerance that differs from the value resets it.
    scoped_env fake("QXL_IGNORE_FAKE", "1");
    d = valued_record(10, 1, {{11, "10"}, {2, "+0.2"}, {3, "-0.1"}});
    // The stored upper 0.1 disagrees with the typed 0.2 and is replaced, while the lower already
    // agrees. Unequal limits then give type 6.
    d->upper_tol_value[0] = 0.1, d->lower_tol_value[0] = -0.1;
    EXPECT_EQ(1, preprocess_dim_text(d));
    EXPECT_DOUBLE_EQ(0.2, d->upper_tol_value[0]);
    EXPECT_DOUBLE_EQ(-0.1, d->lower_tol_value[0]);
    EXPECT_EQ(6, d->appearance->first_value->tolerance_type);
    free_dimension2(&d);

    // Tolerance texts take 0.6 of the main text's height for +-TOL.
    scoped_env one("QXL_SUFFIX_1LINE_TOL_HGT", "0.6");
    d = valued_record(10, 1, {{1, "10"}, {2, "0.1"}, {3, "0.1"}});
    // Equal limits with type 5 and the tolerance shown select the +-TOL form that the height
    // factor applies to.
    d->upper_tol_value[0] = 0.1, d->lower_tol_value[0] = 0.1;
    d->appearance->first_value->tolerance_show = 'y';
    d->appearance->first_value->tolerance_type = 5;
    EXPECT_EQ(0, preprocess_dim_text(d));
    // Blocks 1 and 2 are the tolerance texts. Width scales with height: 3.5 becomes 2.1 and 2.45
    // becomes 1.47, keeping the ratio 0.7.
    for (int b : {1, 2}) {
        EXPECT_DOUBLE_EQ(3.5 * 0.6, d->text[b]->stxt[0]->params.height);
        EXPECT_DOUBLE_EQ(2.45 * 0.6, d->text[b]->stxt[0]->params.width);
    }
    free_dimension2(&d);
}

}  // namespace
