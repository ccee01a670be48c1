// Extrusions described by a section (feature "EXTRUDE"): each body of the
// example part measured by Open CASCADE after its checker passed it,
// against its closed form, as made and after save and reopen, in mm and
// inch parts; what the extrude, section and curve structure enquiries give
// back; the calls refused with their statuses and nothing made.
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_mswp.h"
#include "tests/platform/nx_local_fixture.h"
#include "tests/support/nx/nx_part_builder.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Fixture for the extrusion tests. build_example fills rows and tags side by side, and the tests
// reach objects by row number, such as tags[15] for the block, so a change in the order of the
// example's rows must be followed in those numbers.
class NxExtrude : public NxLocalFeatures {
protected:
    // The example part in the units; `tags` one per row.
    void build_example(int part_units)
    {
        kernel_test_reset();
        // occt_volume measures in the part units held here, so this must match the units of the
        // part being built, or the closed forms would be compared in another scale.
        units = part_units;
        // The unit number goes into the name, giving e1.prt and e2.prt, so a test that builds both
        // parts does not write one over the other.
        file = path("e" + std::to_string(part_units) + ".prt");
        rows = nxb_extrude_example_rows();
        ASSERT_EQ(0, nxb_build_part(file, part_units, rows, &tags));
    }
    // Picks the tags whose rows are extrusions, in row order; example_volumes relies on that
    // order. After a reopen the tests take their tags from extrudes_in_part instead.
    std::vector<tag_t> extrudes() const
    {
        std::vector<tag_t> out;
        for (size_t i = 0; i < rows.size(); i++)
            if (rows[i].feature == "EXTRUDE")
                out.push_back(tags[i]);
        return out;
    }
    // Answers -1 when the feature has no body, a value no measured volume can be confused with.
    // The enquiry itself must still answer 0 then, which the suppression test relies on.
    double volume_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        return body == NULL_TAG ? -1 : occt_volume(body);
    }
    // The features of type EXTRUDE of the work part in model order.
    std::vector<tag_t> extrudes_in_part()
    {
        std::vector<tag_t> out;
        tag_t f = NULL_TAG;
        // f is both input and output: NULL_TAG asks for the first feature, each found tag asks for
        // the one after it, and NULL_TAG coming back ends the walk.
        while (UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG) {
            char *type = nullptr;
            EXPECT_EQ(0, UF_MODL_ask_feat_type(f, &type));
            if (std::strcmp(type, "EXTRUDE") == 0)
                out.push_back(f);
            UF_free(type);
        }
        return out;
    }
    int count_objects() const
    {
        int n = 0;
        // Same cycle as for features: NULL_TAG starts it and ends it. Only the difference between
        // two counts matters to the caller, not the number itself.
        for (tag_t o = UF_OBJ_cycle_all(part, NULL_TAG); o != NULL_TAG; o = UF_OBJ_cycle_all(part, o))
            n++;
        return n;
    }
    // The descriptions the part was built from; rows[i] describes the object tags[i].
    std::vector<nxb_object> rows;
    std::vector<tag_t> tags;
};

// The closed forms of the example's five bodies (part units cubed).
std::vector<double> example_volumes()
{
    // One value per extrusion, in row order. The fourth is a hollow wall: a 10 by 20 section
    // offset by 1 and by 2 on every side gives 12 by 22 inside 14 by 24, so 50 * (336 - 264) =
    // 3600. The last takes the 5 degree taper into account through its helper.
    return {10000, 8000, 6000, 50 * (14 * 24 - 12 * 22), nxb_extrude_taper_volume(10, 20, 50, 5)};
}

TEST_F(NxExtrude, EveryBodyMatchesItsClosedFormAsMadeAndReopened)
{
    // The same numbers serve both parts because lengths and volumes are counted in part units, not
    // converted between them.
    for (int part_units : {1, 2}) {
        SCOPED_TRACE(part_units);
        build_example(part_units);
        std::vector<double> want = example_volumes();
        std::vector<tag_t> made = extrudes();
        // Fatal, because the loop below indexes want by the position of each made feature.
        ASSERT_EQ(want.size(), made.size());
        for (size_t i = 0; i < made.size(); i++)
            EXPECT_NEAR(want[i], volume_of(made[i]), 1e-6 * want[i]) << "extrude " << i;
        // The part is closed first so that the bodies measured next come from the file and not
        // from the session.
        ASSERT_EQ(0, UF_PART_close_all());
        tag_t reopened = NULL_TAG;
        UF_PART_load_status_t status;
        ASSERT_EQ(0, UF_PART_open(file.c_str(), &reopened, &status));
        UF_PART_free_load_status(&status);
        std::vector<tag_t> again = extrudes_in_part();
        ASSERT_EQ(want.size(), again.size());
        for (size_t i = 0; i < again.size(); i++)
            EXPECT_NEAR(want[i], volume_of(again[i]), 1e-6 * want[i]) << "reopened extrude " << i;
        // Leaves nothing open before the next round builds its part in the other units.
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

// What the first feature was made with, from the feature as made and as
// reopened: limits, texts, direction, the two rules and the five curves.
TEST_F(NxExtrude, EnquiriesGiveTheSectionAndLimitsInRuleOrder)
{
    build_example(1);
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        // The first pass uses the tag from the build; the second runs after the reopen at the end
        // of the loop body, so it looks the feature up in the part again.
        tag_t f = pass == 0 ? extrudes()[0] : extrudes_in_part()[0];
        UF_MODL_mswp_extrude_t x;
        ASSERT_EQ(0, UF_MODL_mswp_init_extrude_data(&x));
        // The initialised structure already holds an end limit of 25. Seeing end=50 after the
        // enquiry therefore shows that the text came from the feature and is not a default left in
        // place.
        EXPECT_STREQ("25", x.limits.end_limit.distance.string);
        ASSERT_EQ(0, UF_MODL_mswp_ask_extrude(f, &x));
        EXPECT_EQ(UF_MODL_MSWP_LIMIT_DISTANCE, x.limits.start_limit.limit_type);
        EXPECT_STREQ("start=0", x.limits.start_limit.distance.string);
        EXPECT_STREQ("end=50", x.limits.end_limit.distance.string);
        EXPECT_NE(NULL_TAG, x.limits.end_limit.distance.expression_tag);
        EXPECT_EQ(UF_MODL_MSWP_OFFSET_NONE, x.offsets.offset_type);
        EXPECT_EQ(UF_MODL_MSWP_TAPER_NONE, x.taper.taper_type);
        EXPECT_EQ(UF_NULLSIGN, x.sign);
        int type = 0, subtype = -1;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(x.section, &type, &subtype));
        EXPECT_EQ(UF_section_type, type);
        EXPECT_EQ(0, subtype);
        double dir[3];
        ASSERT_EQ(0, UF_SO_ask_direction_of_dirr(x.direction, dir));
        EXPECT_EQ(0, dir[0]);
        EXPECT_EQ(0, dir[1]);
        EXPECT_EQ(1, dir[2]);

        int n_rules = 0;
        UF_MODL_section_rule_t *rules = nullptr;
        tag_t start = NULL_TAG;
        double point[3], along[3];
        ASSERT_EQ(0, UF_MODL_ask_section(x.section, &n_rules, &rules, &start, point, along));
        ASSERT_EQ(2, n_rules);
        // The section has five curves, three from the first rule and two from the second. Output
        // objects are gathered rule by rule, so outs runs in the same order as the output curves
        // checked further down.
        const int outputs[2] = {3, 2};
        std::vector<tag_t> outs;
        for (int r = 0; r < 2; r++) {
            ASSERT_EQ(1, rules[r].n_rules);
            EXPECT_EQ(UF_SC_CURVE_DUMB_CURVES, rules[r].rule_types[0]);
            EXPECT_EQ(outputs[r], rules[r].rules[0].curve_dumb_input.num_curves);
            ASSERT_EQ(outputs[r], rules[r].n_output_objects);
            for (int i = 0; i < outputs[r]; i++)
                outs.push_back(rules[r].output_objects[i].output_object);
            // Releases what hangs on the rule, not the array holding it. It must come before the
            // array is freed, and after the output tags have been copied to outs.
            EXPECT_EQ(0, UF_MODL_free_section_data(&rules[r]));
        }
        UF_free(rules);
        // The section starts at the first output of the first rule, at x = 0 and heading along +x.
        EXPECT_EQ(outs[0], start);
        EXPECT_EQ(0, point[0]);
        EXPECT_EQ(1, along[0]);

        int n_curves = 0, *indices = nullptr;
        UF_CURVE_struct_p_t *curves = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_output_curves_from_section(x.section, &n_curves, &indices, &curves));
        ASSERT_EQ(5, n_curves);
        for (int i = 0; i < n_curves; i++) {
            EXPECT_EQ(i, indices[i]);
            int ctype = 0;
            double *data = nullptr;
            // The six coordinates begin at index 3 of the data: the start point at 3 to 5, the end
            // point at 6 to 8. So data[7] below is the y of the end point, checked against the
            // curve object as well as the row.
            ASSERT_EQ(0, UF_CURVE_ask_curve_struct_data(curves[i], &ctype, &data));
            EXPECT_EQ(UF_line_type, ctype);
            // The rows' own coordinates, exactly, and the curve's object.
            for (int k = 0; k < 6; k++)
                EXPECT_EQ(rows[i].values[k], data[3 + k]) << i << " " << k;
            UF_CURVE_line_t line;
            ASSERT_EQ(0, UF_CURVE_ask_line_data(outs[i], &line));
            EXPECT_EQ(line.end_point[1], data[7]);
            UF_free(data);
        }
        UF_free(indices);
        UF_free(curves);
        // Only the first pass reopens the part; the second then repeats every check on what was
        // read from the file.
        if (pass == 0) {
            ASSERT_EQ(0, UF_PART_close_all());
            tag_t reopened = NULL_TAG;
            UF_PART_load_status_t status;
            ASSERT_EQ(0, UF_PART_open(file.c_str(), &reopened, &status));
            UF_PART_free_load_status(&status);
        }
    }
}

TEST_F(NxExtrude, UpToAFaceOffsetsAndTaperAreGivenBack)
{
    build_example(1);
    std::vector<tag_t> made = extrudes();
    UF_MODL_mswp_extrude_t x;
    ASSERT_EQ(0, UF_MODL_mswp_ask_extrude(made[1], &x));
    // A bare formula gets a name of its own.
    EXPECT_STREQ("=-20", std::strchr(x.limits.start_limit.distance.string, '='));
    // The name put before a bare formula starts with p. What follows up to the equals sign is left
    // unchecked, so the test does not depend on the numbering.
    EXPECT_EQ('p', x.limits.start_limit.distance.string[0]);
    // Up to the block's face: its face, a reference of the trimming role.
    ASSERT_EQ(0, UF_MODL_mswp_ask_extrude(made[2], &x));
    EXPECT_EQ(UF_MODL_MSWP_LIMIT_UNTIL_SELECTED, x.limits.end_limit.limit_type);
    const double on_face[3] = {65, 10, 30};
    // Finds the expected face by a point lying on it, not by its index. The check after this one
    // is needed because two NULL_TAG values would also compare equal.
    EXPECT_EQ(nxb_face_at(tags[15], on_face), x.limits.end_limit.selected_object);
    EXPECT_NE(NULL_TAG, x.limits.end_limit.selected_object);
    int n = 0;
    tag_t *refs = nullptr;
    char **roles = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_references_of_features(&made[2], 1, &refs, &roles, &n));
    // Four section curves and then the trimming face, which makes five; the loop checks the first
    // four and leaves index 4 for the face.
    ASSERT_EQ(5, n);
    for (int i = 0; i < 4; i++)
        EXPECT_STREQ("Extrude Section", roles[i]);
    // Compared exactly, including the leading blank and the two blanks after Face.
    EXPECT_STREQ(" Face  from TRIM", roles[4]);
    EXPECT_EQ(x.limits.end_limit.selected_object, refs[4]);
    UF_free_string_array(n, roles);
    UF_free(refs);
    ASSERT_EQ(0, UF_MODL_mswp_ask_extrude(made[3], &x));
    EXPECT_EQ(UF_MODL_MSWP_OFFSET_TWO_SIDED, x.offsets.offset_type);
    EXPECT_STREQ("=1", std::strchr(x.offsets.start_offset.string, '='));
    EXPECT_STREQ("=2", std::strchr(x.offsets.end_offset.string, '='));
    ASSERT_EQ(0, UF_MODL_mswp_ask_extrude(made[4], &x));
    EXPECT_EQ(UF_MODL_MSWP_TAPER_FROM_SECTION, x.taper.taper_type);
    EXPECT_STREQ("taper=5", x.taper.angle.string);
}

// An extrusion united with a block: suppressed, the block is as it was;
// given back, the union again. The feature that made the body takes the
// body and the extrusion with it, and comes back alone.
TEST_F(NxExtrude, SuppressionRebuildsTheUnitedBody)
{
    kernel_test_reset();
    file = path("s.prt");
    nxb_object block;
    block.type = NXB_FEATURE;
    block.feature = "BLOCK";
    // The block is 10 on each side, volume 1000, with its top at z = 10. The rectangle of lines
    // lies in that plane, 10 by 20, and is extruded by 5, adding another 1000. The two only touch,
    // so the union is 2000 with no overlap to subtract.
    block.values = {0, 0, 0};
    block.texts = {"10", "10", "10"};
    rows = {block};
    const double corners[5][2] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}, {0, 0}};
    for (int i = 0; i < 4; i++) {
        nxb_object l;
        l.type = UF_line_type;
        l.values = {corners[i][0], corners[i][1], 10, corners[i + 1][0], corners[i + 1][1], 10};
        rows.push_back(l);
    }
    nxb_object x;
    x.type = NXB_FEATURE;
    x.feature = "EXTRUDE";
    x.subtype = UF_POSITIVE;
    // Members are row numbers: row 0 is the block, rows 1 to 4 the lines. The extrusion becomes
    // row 5, hence tags[5] below.
    x.members = {1, 2, 3, 4};
    x.values = {0, 0, 1, 4, 0, 0, 0, 0};
    x.texts = {"0", "5"};
    rows.push_back(x);
    ASSERT_EQ(0, nxb_build_part(file, 1, rows, &tags, false));
    tag_t f = tags[5];
    EXPECT_NEAR(2000, volume_of(f), 2000e-6);
    struct Step {
        tag_t feature;
        bool suppress;
        int status;
        double volume;
    };
    // Each step starts from the state the one before left, so their order matters. Suppressing the
    // block removes the body altogether; giving it back yields 1000 and not 2000, because the
    // extrusion stays suppressed until its own step restores it.
    const Step steps[] = {{f, true, 0, 1000},
                          {f, false, 0, 2000},
                          {tags[0], true, 0, -1},
                          {tags[0], false, 0, 1000},
                          {f, false, 0, 2000}};
    for (const Step &step : steps) {
        uf_list_p_t list = nullptr;
        ASSERT_EQ(0, UF_MODL_create_list(&list));
        ASSERT_EQ(0, UF_MODL_put_list_item(list, step.feature));
        int status = step.suppress ? UF_MODL_suppress_feature(list) : UF_MODL_unsuppress_feature(list);
        UF_MODL_delete_list(&list);
        EXPECT_EQ(step.status, status);
        if (step.volume < 0) {
            EXPECT_EQ(-1, volume_of(tags[0]));  // the body stands nowhere
        } else {
            // Measured through the block's tag even when the step acted on the extrusion, since
            // both share the one body.
            EXPECT_NEAR(step.volume, volume_of(tags[0]), 1e-6 * step.volume);
        }
    }
}

struct ExtrudeRefusal {
    const char *what;
    int status;
    // Turns a valid request into the refused one. It is a plain function pointer, so the lambdas
    // in the table cannot capture and must work through their two arguments.
    void (*change)(nx_test_extrude_t &x, std::vector<tag_t> &objects);
};

const ExtrudeRefusal EXTRUDE_REFUSALS[] = {
    {"no rules", NX_ERR_BAD_ARGUMENT, [](nx_test_extrude_t &x, std::vector<tag_t> &) { x.n_rules = 0; }},
    {"edge rule", NX_ERR_NOT_SUPPORTED,
     [](nx_test_extrude_t &x, std::vector<tag_t> &) {
         // Static because x.rules keeps pointing at it after the lambda returns; an ordinary local
         // would be gone by the time the extrusion is asked for. It is assigned afresh on each
         // call.
         static nx_test_section_rule_t r;
         r = x.rules[0];
         r.rule_type = UF_SC_EDGE_DUMB_EDGES;
         x.rules = &r;
     }},
    {"until next", NX_ERR_NOT_SUPPORTED,
     [](nx_test_extrude_t &x, std::vector<tag_t> &) { x.limit_types[1] = UF_MODL_MSWP_LIMIT_UNTIL_NEXT; }},
    {"limit type 7", NX_ERR_BAD_ARGUMENT, [](nx_test_extrude_t &x, std::vector<tag_t> &) { x.limit_types[0] = 7; }},
    {"zero direction", NX_ERR_BAD_GEOMETRY, [](nx_test_extrude_t &x, std::vector<tag_t> &) { x.direction[2] = 0; }},
    {"end before start", NX_ERR_BAD_GEOMETRY, [](nx_test_extrude_t &x, std::vector<tag_t> &) { x.limits[1] = "-5"; }},
    {"bad formula", NX_ERR_BAD_FORMULA, [](nx_test_extrude_t &x, std::vector<tag_t> &) { x.limits[1] = "5+"; }},
    {"dead curve", NX_ERR_BAD_TAG,
     [](nx_test_extrude_t &, std::vector<tag_t> &objects) { UF_OBJ_delete_object(objects[0]); }},
    {"offset inward past the width", NX_ERR_BAD_GEOMETRY,
     [](nx_test_extrude_t &x, std::vector<tag_t> &) {
         // The rectangle is 10 wide, and moving both sides inward by 6 would leave 10 - 12 = -2,
         // so there is no inner section to build.
         x.offset_type = UF_MODL_MSWP_OFFSET_TWO_SIDED;
         x.offsets[0] = "-6";
         x.offsets[1] = "1";
     }},
    {"offsets and a taper", NX_ERR_NOT_SUPPORTED,
     [](nx_test_extrude_t &x, std::vector<tag_t> &) {
         // The example part has extrusions with offsets alone and with a taper alone; what is
         // refused here is the two together.
         x.offset_type = UF_MODL_MSWP_OFFSET_SINGLE;
         x.offsets[1] = "1";
         x.taper_type = UF_MODL_MSWP_TAPER_FROM_SECTION;
         x.taper = "5";
     }},
};

// Each refused call answers its status and leaves the part without a new
// feature, body or expression.
TEST_F(NxExtrude, RefusedCallsAnswerTheirStatusAndMakeNothing)
{
    for (const ExtrudeRefusal &c : EXTRUDE_REFUSALS) {
        SCOPED_TRACE(c.what);
        new_part(1);
        std::vector<tag_t> objects;
        const double corners[5][2] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}, {0, 0}};
        for (int i = 0; i < 4; i++) {
            UF_CURVE_line_t l = {{corners[i][0], corners[i][1], 0}, {corners[i + 1][0], corners[i + 1][1], 0}};
            tag_t t = NULL_TAG;
            ASSERT_EQ(0, UF_CURVE_create_line(&l, &t));
            objects.push_back(t);
        }
        // The rule points into objects, so the vector must not grow from here on, or the pointer
        // would dangle.
        nx_test_section_rule_t rule = {UF_SC_CURVE_DUMB_CURVES, 4, objects.data()};
        // Starts zeroed, so a field that neither the lines below nor the change sets stays zero.
        // The direction has only its z set, which is why clearing that one value gives the zero
        // direction case.
        nx_test_extrude_t x = {};
        x.n_rules = 1;
        x.rules = &rule;
        x.direction[2] = 1;
        x.limits[0] = "0";
        x.limits[1] = "10";
        c.change(x, objects);
        // Counted after the change, because the dead curve case deletes a line in it; counted
        // earlier, that deletion would look like an effect of the refused call.
        int before = count_objects();
        tag_t f = NULL_TAG;
        EXPECT_EQ(c.status, nx_test_create_extrude(&x, &f));
        EXPECT_EQ(before, count_objects());
        tag_t none = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_next_feature(NULL_TAG, &none));
        EXPECT_EQ(NULL_TAG, none);
    }
}

// The enquiries on a dead tag, another feature and a queued failure.
TEST_F(NxExtrude, EnquiriesAnswerTheirCodes)
{
    build_example(1);
    tag_t f = extrudes()[0];
    UF_MODL_mswp_extrude_t x;
    // Fills x with a live section and direction for the checks below. They also need the refused
    // calls in between to leave those two tags in x, as a lost tag would not answer as a wrong
    // type.
    ASSERT_EQ(0, UF_MODL_mswp_ask_extrude(f, &x));
    nx_test_fail_next("UF_MODL_mswp_ask_extrude", 1234);
    EXPECT_EQ(1234, UF_MODL_mswp_ask_extrude(f, &x));
    nx_test_fail_next("UF_MODL_ask_section", 77);
    int n_rules = 0;
    UF_MODL_section_rule_t *rules = nullptr;
    tag_t start;
    double point[3], along[3];
    EXPECT_EQ(77, UF_MODL_ask_section(x.section, &n_rules, &rules, &start, point, along));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_mswp_ask_extrude(tags[15], &x)) << "a block";
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_section(x.direction, &n_rules, &rules, &start, point, along));
    double dir[3];
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_SO_ask_direction_of_dirr(x.section, dir));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_mswp_ask_extrude(0x7ffffff0u, &x));
    int n = 0, *indices = nullptr;
    UF_CURVE_struct_p_t *curves = nullptr;
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_ask_output_curves_from_section(0x7ffffff0u, &n, &indices, &curves));
}

// A part file whose section gives its first rule another type: a curve
// rule of features, one of no curve kind, and a value no int holds. The
// rule is given back with an int type and its inputs, and freeing it
// releases what the enquiry made (the sanitizer's leak check sees the rest).
TEST_F(NxExtrude, ASectionRuleOfAnyTypeInTheFileIsGivenBackAndFreedWhole)
{
    build_example(1);
    ASSERT_EQ(0, UF_PART_close_all());
    std::string text;
    {
        // Read after the part is closed, in binary, so every byte outside the edited value is
        // written back unchanged.
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The sections' data: five values, then a type and a count per rule.
    const std::string head = "\"data\":[0.0,0.0,2.0,0.0,";
    const struct {
        const char *type;
        int want;
    } cases[] = {{"35.0", UF_SC_CURVE_FEATURE_CURVES}, {"19.0", UF_SC_FACE_FEATURE_FACES}, {"3000000000.0", 0}};
    // Each case edits a fresh copy of the text, so changes do not add up. 3000000000 is above the
    // largest 32-bit int, 2147483647, and is expected back as type 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        std::string changed = text;
        size_t at = changed.find(head);
        ASSERT_NE(std::string::npos, at);
        // head covers the first four values, so the next comma ends the fifth and the first rule's
        // type starts right after it.
        size_t type_at = changed.find(',', at + head.size()) + 1;
        size_t type_end = changed.find(',', type_at);
        // Stops the test if the file layout has moved, before some other value is overwritten.
        // Text of another length can be put in, since nothing uses the old positions afterwards.
        ASSERT_EQ("34.0", changed.substr(type_at, type_end - type_at));
        changed.replace(type_at, type_end - type_at, c.type);
        const std::string other = path("rule_type.prt");
        {
            // The inner block closes the stream, so the whole file is on disk before the part is
            // opened.
            std::ofstream out(other, std::ios::binary);
            out << changed;
        }
        tag_t reopened = NULL_TAG;
        UF_PART_load_status_t status;
        ASSERT_EQ(0, UF_PART_open(other.c_str(), &reopened, &status));
        UF_PART_free_load_status(&status);
        int of_type = 0, sections = 0;
        for (tag_t f : extrudes_in_part()) {
            UF_MODL_mswp_extrude_t x;
            ASSERT_EQ(0, UF_MODL_mswp_ask_extrude(f, &x));
            int n_rules = 0;
            UF_MODL_section_rule_t *rules = nullptr;
            tag_t start = NULL_TAG;
            double point[3], along[3];
            ASSERT_EQ(0, UF_MODL_ask_section(x.section, &n_rules, &rules, &start, point, along));
            sections++;
            for (int r = 0; r < n_rules; r++) {
                // Adds 1 for each rule whose type is the wanted one. Only the first rule of the
                // first section found was edited, so the total over all five sections must be
                // exactly 1.
                of_type += rules[r].rule_types[0] == c.want;
                EXPECT_EQ(0, UF_MODL_free_section_data(&rules[r]));
            }
            UF_free(rules);
        }
        EXPECT_EQ(5, sections);
        EXPECT_EQ(1, of_type) << "the changed rule";
        // Needed before the next case, which writes and opens a file of the same name.
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

}  // namespace
