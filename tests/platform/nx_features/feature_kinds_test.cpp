// Features of every kind in one part: composite curves made through the
// object interface and datum axes made through the UF calls share one
// numbering and one model order, keep their types and numbers across save
// and open, and only a datum feature goes with the objects it made.
#include "tests/platform/nx_fixture.h"
#include "platform/nx_features/nx_open_composite.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds small parts from straight lines, joins the lines into composite curves, adds datum axes,
// and follows the features by tag, type text and name text. The first test deletes one curve and
// one axis, saves, reopens and walks the model again, because the tags it held belong to the
// closed part. The second edits the saved text into the shape of a version 1 file and opens that.
// The helpers report failures with EXPECT, since they return values and ASSERT needs a void
// function.
std::string feature_kinds_text(int (*ask)(tag_t, char **), tag_t feature)
{
    char *text = nullptr;
    // A failed call gives "?", which matches no expected text, so the caller's comparison fails
    // with a visible value.
    if (ask(feature, &text) != 0)
        return "?";
    std::string out = text;
    // The caller owns the returned text. It is copied into `out` first, so freeing it here leaves
    // the result intact.
    UF_free(text);
    return out;
}

tag_t feature_kinds_line(double x0, double x1)
{
    UF_CURVE_line_t l = {{x0, 0, 0}, {x1, 0, 0}};
    tag_t t = NULL_TAG;
    EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
    return t;
}

// Both curves go into one rule of one section, so a single feature comes out of the commit. The
// first test later finds two output objects on it, one for each line.
tag_t feature_kinds_composite(tag_t a, tag_t b)
{
    nx_open::composite_curve_builder builder = nx_open::create_composite_curve_builder(NULL_TAG);
    std::vector<nx_open::nx_object> curves = {nx_open::get_object(a), nx_open::get_object(b)};
    const double help[3] = {0, 0, 0};
    builder.curves.add_to_section({nx_open::create_rule_base_curve_dumb(curves)}, NULL_TAG, NULL_TAG, NULL_TAG, help, 0,
                                  false);
    return builder.commit();
}

}  // namespace

TEST_F(NxPartTest, FeaturesOfEveryKindShareNumbersOrderAndFile)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("features.prt").c_str(), 1, &part));
    tag_t composite = feature_kinds_composite(feature_kinds_line(0, 1), feature_kinds_line(1, 2));
    const double a[3] = {0, 0, 0}, b[3] = {0, 0, 5}, c[3] = {5, 0, 0};
    tag_t axis = NULL_TAG, kept_axis = NULL_TAG, datum = NULL_TAG, kept = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_daxis(a, b, &axis));
    // The create call hands back the axis object, not its feature. The feature tag has to be asked
    // for separately before type, name or order can be checked.
    ASSERT_EQ(0, UF_MODL_ask_object_feat(axis, &datum));
    ASSERT_EQ(0, UF_MODL_create_fixed_daxis(a, c, &kept_axis));
    ASSERT_EQ(0, UF_MODL_ask_object_feat(kept_axis, &kept));
    // The number in brackets counts features of both kinds together: the first datum axis is 2,
    // not 1, because the composite curve took 1.
    struct {
        tag_t feature;
        const char *type, *name;
    } named[] = {{composite, "COMPOSITE_CURVE", "COMPOSITE_CURVE(1)"},
                 {datum, "DATUM_AXIS", "DATUM_AXIS(2)"},
                 {kept, "DATUM_AXIS", "DATUM_AXIS(3)"}};
    for (const auto &f : named) {
        EXPECT_EQ(f.type, feature_kinds_text(UF_MODL_ask_feat_type, f.feature));
        EXPECT_EQ(f.name, feature_kinds_text(UF_MODL_ask_feat_name, f.feature));
    }
    tag_t next = NULL_TAG;
    // NULL_TAG starts the walk at the first feature; passing a feature gives the one after it.
    ASSERT_EQ(0, UF_MODL_ask_next_feature(NULL_TAG, &next));
    EXPECT_EQ(composite, next);
    ASSERT_EQ(0, UF_MODL_ask_next_feature(composite, &next));
    EXPECT_EQ(datum, next);

    // A composite curve's output may go on its own; a datum axis takes its
    // feature along.
    int n = 0;
    tag_t *outputs = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_feat_object(composite, &n, &outputs));
    ASSERT_EQ(2, n);
    ASSERT_EQ(0, UF_OBJ_delete_object(outputs[0]));
    UF_free(outputs);
    EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(composite));
    ASSERT_EQ(0, UF_OBJ_delete_object(axis));
    EXPECT_EQ(UF_OBJ_DELETED, UF_OBJ_ask_status(datum));

    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("features.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    ASSERT_EQ(0, UF_MODL_ask_next_feature(NULL_TAG, &composite));
    // The next feature is now number 3, as the axis with number 2 was deleted before saving. The
    // gap stays: numbers are not closed up on opening.
    ASSERT_EQ(0, UF_MODL_ask_next_feature(composite, &kept));
    EXPECT_EQ("COMPOSITE_CURVE(1)", feature_kinds_text(UF_MODL_ask_feat_name, composite));
    EXPECT_EQ("DATUM_AXIS(3)", feature_kinds_text(UF_MODL_ask_feat_name, kept));
    ASSERT_EQ(0, UF_MODL_ask_feat_object(composite, &n, &outputs));
    ASSERT_EQ(1, n);
    tag_t owner = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_object_feat(outputs[0], &owner));
    EXPECT_EQ(composite, owner);
    UF_free(outputs);
    // A new feature goes on from the number the file kept.
    ASSERT_EQ(0, UF_MODL_create_fixed_daxis(c, b, &axis));
    ASSERT_EQ(0, UF_MODL_ask_object_feat(axis, &datum));
    // Two features are left in the part, so counting them would give 3. The expected 4 shows that
    // the stored next number is used.
    EXPECT_EQ("DATUM_AXIS(4)", feature_kinds_text(UF_MODL_ask_feat_name, datum));
}

// A part file of the first version names no feature types: its features
// are composite curves, numbered in model order.
TEST_F(NxPartTest, FeaturesOfAFirstVersionFileAreNumberedInOrder)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("old_features.prt").c_str(), 1, &part));
    feature_kinds_composite(feature_kinds_line(0, 1), feature_kinds_line(1, 2));
    feature_kinds_composite(feature_kinds_line(2, 3), feature_kinds_line(3, 4));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    std::string text = read_file(path("old_features.prt"));
    // The 11 is the length of the searched text, and the replacement is equally long. A change of
    // the version written on saving has to be followed here.
    text.replace(text.find("\"version\":4"), 11, "\"version\":1");
    // Two features were made, so the stored next number is 3. Each key is removed with its
    // trailing comma, which keeps the rest of the record well formed.
    for (const char *key : {"\"gdt_standard\":0,", "\"next_feature\":3,"}) {
        size_t at = text.find(key);
        ASSERT_NE(std::string::npos, at) << key;
        text.erase(at, std::strlen(key));
    }
    // Cuts from the comma before the record through its first closing brace, hence the + 1. This
    // relies on the record holding no nested braces. The loop ends when no record is left.
    for (size_t at; (at = text.find(",\"feature\":{")) != std::string::npos;)
        text.erase(at, text.find('}', at) + 1 - at);
    write_file(path("old_features.prt"), text);
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("old_features.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    tag_t first = NULL_TAG, second = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_next_feature(NULL_TAG, &first));
    ASSERT_EQ(0, UF_MODL_ask_next_feature(first, &second));
    EXPECT_EQ("COMPOSITE_CURVE(1)", feature_kinds_text(UF_MODL_ask_feat_name, first));
    EXPECT_EQ("COMPOSITE_CURVE(2)", feature_kinds_text(UF_MODL_ask_feat_name, second));
    // A feature record of the first version that names its type is damaged.
    UF_PART_close_all();
    // Steps back to the start of the line holding the match, then forward to its "font" key, so
    // the new record lands inside that object, ahead of an existing key.
    size_t line = text.rfind('\n', text.find("\"type\":205"));
    size_t font = text.find("\"font\"", line);
    ASSERT_NE(std::string::npos, font);
    text.insert(font, "\"feature\":{\"number\":1,\"type\":\"SKETCH\"},");
    write_file(path("named.prt"), text);
    EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("named.prt").c_str(), &part, &ls));
    // The load status is released after the refused open too, as after the successful ones.
    UF_PART_free_load_status(&ls);
}
