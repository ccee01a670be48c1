// Hole callout lines from a dimension's callout settings and its hole's
// package: formula names replaced by their values at their own precision,
// line breaks, depth texts, and the builders destroyed on every path.
#include "tests/nx_read/nx_read_fixture.h"

#include "nx_read/stroking/hole_callout.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "tests/support/nx/nx_pmi_example.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// stored is the number of entries expected, 0 or 1. The name is compared only if there is one.
struct hc_formula_case {
    const char *equation;
    int stored;
    const char *name;
};

// Takes over the lines: the texts are copied, then they and their array are freed, so the caller
// must not touch them again. Null with a count of 0 is fine and gives an empty list.
std::vector<std::string> hc_take_lines(char **lines, int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; i++) {
        out.push_back(lines[i]);
        std::free(lines[i]);
    }
    std::free(lines);
    return out;
}

// In these tests type 0 is the diameter, 1 the depth and 10 a line break. An empty prefix leaves
// the list of prefixes empty and does not add an empty text to it.
nx_open::pmi_hole_parameter hc_param(int type, const char *value, const char *prefix = "")
{
    nx_open::pmi_hole_parameter p;
    p.type = type;
    p.value = value;
    if (*prefix)
        p.prefix = {prefix};
    return p;
}

// Builds the example part for each test and keeps the tag of its hole dimension, the third of the
// example's annotations.
class HoleCalloutTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, nxb_build_pmi_example(path("holes.prt"), 1, false, &made_));
        hole_dim_ = made_.annotations[2];
    }
    // Settings of one drill size hole feature type with these parameters.
    nx_open::pmi_builder settings(const std::vector<nx_open::pmi_hole_parameter> &params)
    {
        // These settings are filled in by hand and never opened in NX, so there is no builder to
        // destroy.
        nx_open::pmi_builder b;
        nx_open::pmi_hole_callout c;
        c.feature_type = 1;
        c.parameters = params;
        b.data.hole_callout = {c};
        return b;
    }
    std::vector<std::string> callout(const nx_open::pmi_builder &b, tag_t hole)
    {
        char **lines = nullptr;
        int n = 0;
        EXPECT_EQ(0, get_hole_callout_text(b, &lines, &n, hole));
        // Checked after each callout, so that a path which leaves a builder open fails in the test
        // that took it.
        EXPECT_EQ(0, hole_callout_open_builders());
        return hc_take_lines(lines, n);
    }
    // Whether the armed failures of Destroy were all taken by the reader:
    // two builders destroyed now do not fail.
    bool destroy_failures_taken()
    {
        // Two are needed: a failure armed with one call to let pass would spare the first Destroy
        // and show only at the second.
        for (int i = 0; i < 2; i++) {
            nx_open::pmi_builder b = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_NOTE, NULL_TAG);
            try {
                nx_open::destroy(b);
            } catch (const nx_open::exception &) {
                return false;
            }
        }
        return true;
    }
    nxb_pmi_example made_;
    tag_t hole_dim_ = NULL_TAG;
};

TEST_F(HoleCalloutTest, FormulasStoreOnlyNamesThatAreNoPlainNumbers)
{
    // The text behind the equals sign is stored as it stands, so " p5" keeps its blank. A plain
    // number, an empty right side and an equation without an equals sign store nothing, and that
    // still returns 0.
    const hc_formula_case cases[] = {
        {"p7=25.4", 0, ""}, {"p7=p5*2", 1, "p5*2"}, {"p7= p5", 1, " p5"}, {"p7=", 0, ""}, {"p7", 0, ""}};
    for (const hc_formula_case &c : cases) {
        SCOPED_TRACE(c.equation);
        // An empty list is all null and zero; the first entry allocates the arrays.
        hole_formula_list list = {nullptr, nullptr, 0, 0};
        EXPECT_EQ(0,
                  add_formula_values_to_array(c.equation, 3.5, &list.names, &list.values, &list.count, &list.capacity));
        ASSERT_EQ(c.stored, list.count);
        if (c.stored) {
            EXPECT_STREQ(c.name, list.names[0]);
            EXPECT_DOUBLE_EQ(3.5, list.values[0]);
        }
        free_hole_formula_list(&list);
    }
}

TEST_F(HoleCalloutTest, FormulaListGrowsByTenAndKeepsEveryEntry)
{
    hole_formula_list list = {nullptr, nullptr, 0, 0};
    for (int i = 0; i < 25; i++) {
        const std::string eq = "p" + std::to_string(i) + "=q" + std::to_string(i);
        add_formula_values_to_array(eq.c_str(), i, &list.names, &list.values, &list.count, &list.capacity);
    }
    ASSERT_EQ(25, list.count);
    // Room is added ten at a time, so 25 entries need three steps: 10, 20, 30.
    EXPECT_EQ(30, list.capacity);
    EXPECT_STREQ("q24", list.names[24]);
    // Entry 17 lies in the second block of ten, so its value has to survive the growth to 30.
    EXPECT_DOUBLE_EQ(17, list.values[17]);
    free_hole_formula_list(&list);
}

TEST_F(HoleCalloutTest, LineBreaksSplitLinesWithoutEmptyOnes)
{
    const auto two = callout(settings({hc_param(0, "6", "<O>"), hc_param(10, ""), hc_param(19, "8")}), NULL_TAG);
    EXPECT_EQ((std::vector<std::string>{"<O>6", "8"}), two);
    // A break at the start and two in a row add no empty lines, and below, a break alone gives no
    // line at all.
    const auto breaks =
        callout(settings({hc_param(10, ""), hc_param(0, "6"), hc_param(10, ""), hc_param(10, ""), hc_param(19, "8")}),
                NULL_TAG);
    EXPECT_EQ((std::vector<std::string>{"6", "8"}), breaks);
    EXPECT_TRUE(callout(settings({hc_param(10, "")}), NULL_TAG).empty());
}

TEST_F(HoleCalloutTest, HiddenParametersAndTolerancesAsNxShowsThem)
{
    nx_open::pmi_hole_parameter hidden = hc_param(0, "6"), toleranced = hc_param(19, "8");
    hidden.display = false;
    toleranced.upper_tolerance = 0.05;
    toleranced.suffix = {"", " DEEP"};
    // The hidden diameter leaves no trace. The other line is put together as value, suffixes, a
    // blank and the tolerance: 8, then " DEEP", then <$t>0.05.
    EXPECT_EQ((std::vector<std::string>{"8 DEEP <$t>0.05"}), callout(settings({hidden, toleranced}), NULL_TAG));
}

TEST_F(HoleCalloutTest, ThroughHoleWritesThruForTheDepthAndAgainAfterIt)
{
    // A through hole of the example's block, its depth from an expression.
    double at[3] = {15, 5, 5}, down[3] = {0, 0, -1};
    char diameter[] = "2", depth[] = "5", angle[] = "118";
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(made_.body, &faces));
    tag_t bottom = NULL_TAG;
    int count = 0;
    UF_MODL_ask_list_count(faces, &count);
    for (int i = 0; i < count; i++) {
        tag_t f = NULL_TAG;
        double box[6];
        UF_MODL_ask_list_item(faces, i, &f);
        // The box holds the three minimum values and then the three maximum values. With both z
        // values 0 the face lies flat in the plane z = 0, which is the bottom of the block.
        if (UF_MODL_ask_bounding_box(f, box) == 0 && std::fabs(box[2]) < 1e-9 && std::fabs(box[5]) < 1e-9)
            bottom = f;
    }
    UF_MODL_delete_list(&faces);
    tag_t thru = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_simple_hole(at, down, diameter, depth, angle, made_.top_face, bottom, &thru));
    // The depth writes THRU for its value and again after its prefix and
    // suffixes; the diameter is not the depth.
    const auto lines = callout(settings({hc_param(0, "2", "<O>"), hc_param(1, "p99", "DEPTH ")}), thru);
    // There is no line break parameter, so both parts share one line. The two blanks are the one
    // that ends the prefix and the one in front of THRU; the depth's own text p99 does not appear.
    EXPECT_EQ((std::vector<std::string>{"<O>2DEPTH  THRU THRU"}), lines);
    // With the example's own hole the depth gives THRU once, without the second one behind it.
    const auto blind = callout(settings({hc_param(1, "p99", "DEPTH ")}), made_.hole);
    EXPECT_EQ((std::vector<std::string>{"DEPTH  THRU"}), blind);
}

TEST_F(HoleCalloutTest, FormulaValuesKeepTheirPrecision)
{
    tag_t exp = NULL_TAG;
    // The hole's depth is given by the name deep, so the formula list built from the hole pairs
    // that name with 10.4.
    ASSERT_EQ(0, UF_MODL_create_exp_tag("deep=10.4", &exp));
    double at[3] = {15, 5, 5}, down[3] = {0, 0, -1};
    char diameter[] = "2", depth[] = "deep", angle[] = "118";
    tag_t hole = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_simple_hole(at, down, diameter, depth, angle, made_.top_face, NULL_TAG, &hole));
    // The diameter shows the depth's formula by name.
    const auto lines = callout(settings({hc_param(0, "deep", "<O>")}), hole);
    // The name is replaced by its value as 10.4, without added zeros or rounding.
    EXPECT_EQ((std::vector<std::string>{"<O>10.4"}), lines);
}

TEST_F(HoleCalloutTest, ExampleHoleDimensionGivesItsCalloutLine)
{
    char **lines = nullptr;
    int n = 0;
    get_pmi_hole_callout_data(hole_dim_, nullptr, &lines, &n);
    EXPECT_EQ(0, hole_callout_open_builders());
    // The value texts of the example are its expressions' values (the
    // diameter 6 mm); the depth parameter writes THRU and no value text.
    const auto got = hc_take_lines(lines, n);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ("<O>6DEPTH  THRU", got[0]);
}

TEST_F(HoleCalloutTest, OtherMeasurementMethodGivesNoLines)
{
    nx_open::pmi_builder b =
        nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_HOLE_DIMENSION, hole_dim_);
    // The change has to be committed, because the reader opens a builder of its own on the
    // dimension and would not see it otherwise.
    b.data.measurement_method = 0;
    nx_open::commit(b);
    nx_open::destroy(b);
    char **lines = nullptr;
    int n = 0;
    get_pmi_hole_callout_data(hole_dim_, nullptr, &lines, &n);
    EXPECT_EQ(0, n);
    // No lines means a null array as well as a count of 0, so the caller has nothing to free.
    EXPECT_EQ(nullptr, lines);
    EXPECT_EQ(0, hole_callout_open_builders());
}

TEST_F(HoleCalloutTest, BuildersAreDestroyedWhenNxThrows)
{
    // Both failures are armed before the call: the first breaks off the reading of the parameters,
    // the second hits the clean-up that follows.
    nx_test_fail_next("NXOpen::Annotations::HoleCalloutSettingsBuilder::GetNthParameter", NX_ERR_BAD_ARGUMENT);
    // The hole package's builder is destroyed first, the dimension's after the throw.
    nx_test_fail_after("NXOpen::Builder::Destroy", 1, NX_ERR_BAD_STATE);
    char **lines = nullptr;
    int n = 0;
    // The error text goes to standard output, so the output is caught around this one call.
    testing::internal::CaptureStdout();
    get_pmi_hole_callout_data(hole_dim_, nullptr, &lines, &n);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("ERROR : Exception thrown in 'get_hole_callout_text' : Message : "));
    EXPECT_EQ(0, n);
    EXPECT_EQ(nullptr, lines);
    // The count has to be back at 0 although one of the Destroy calls threw, so the clean-up may
    // not stop at a failure.
    EXPECT_EQ(0, hole_callout_open_builders());
    EXPECT_TRUE(destroy_failures_taken());
}

}  // namespace
