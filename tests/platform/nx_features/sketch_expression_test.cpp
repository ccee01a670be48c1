// Expressions and sketches of the NX stand-in: names, references, uses and
// renames of expressions; sketches taking only the geometry of their plane,
// dimensions measured into expressions; all saved and opened again.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_sket_enquiry.h"

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

// Builds small parts through the UF calls, checks the codes and texts they answer, and in three of
// the four tests saves, closes and reopens the part to check what the file kept. Tags held from
// before the close are not used again; the objects are looked up afresh by type with
// UF_OBJ_cycle_objs_in_part. Sketch work follows one order: initialize with a name, create, add
// geometry and constraints, terminate. exp_text turns an expression tag into its "name=formula"
// text, the form in which the tests compare expressions before and after a reopen.
std::string exp_text(tag_t e)
{
    // Starts null and is read only when the call answers 0. A failed query gives an empty string,
    // which then shows as a mismatch in the caller's comparison.
    char *text = nullptr;
    std::string out = UF_MODL_ask_exp_tag_string(e, &text) == 0 ? text : "";
    UF_free(text);
    return out;
}

}  // namespace

// The steps share one part and build on each other: the rename, the edits and the deletes work on
// what the table of creations left behind.
TEST_F(NxPartTest, ExpressionsCheckNamesReferencesAndUses)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("exp.prt").c_str(), 1, &part));
    tag_t t = NULL_TAG;
    // The order of the rows matters. "b=a*2" is refused while a does not exist, "a=10" then makes
    // a, and the later formula for b goes through. "c=c+1" fails because c is not yet known while
    // its own formula is checked.
    struct create_case {
        const char *text;
        int status;
    } cases[] = {
        {"no equals sign", NX_ERR_BAD_ARGUMENT},
        {"2x=1", NX_ERR_BAD_ARGUMENT},
        {"b=a*2", NX_ERR_NOT_FOUND},
        {"a=10", 0},
        {"a=11", NX_ERR_EXISTS},
        {"b=a*2 + sin(a) + 1.5e-3", 0},
        {"c=c+1", NX_ERR_NOT_FOUND},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it; the text names
    // the row that failed.
    for (const create_case &c : cases)
        EXPECT_EQ(c.status, UF_MODL_create_exp_tag(c.text, &t)) << c.text;
    EXPECT_EQ(NX_ERR_BAD_STATE, UF_MODL_delete_exp("a"));  // b uses it
    // The rename reaches into the formulas that use the name: b's a*2 + sin(a) becomes length*2 +
    // sin(length), with its spacing and the 1.5e-3 kept as typed.
    ASSERT_EQ(0, UF_MODL_rename_exp("a", "length"));
    tag_t b = NULL_TAG;
    char *lhs = nullptr, *rhs = nullptr;
    // Splits at the equals sign and drops the spaces around it. The right side is not looked up,
    // since "whatever" names nothing, while the left side gives the tag of the existing b. Both
    // strings belong to the caller and are freed below.
    ASSERT_EQ(0, UF_MODL_dissect_exp_string("b = whatever", &lhs, &rhs, &b));
    EXPECT_STREQ("b", lhs);
    EXPECT_STREQ("whatever", rhs);
    UF_free(lhs);
    UF_free(rhs);
    EXPECT_EQ("b=length*2 + sin(length) + 1.5e-3", exp_text(b));
    EXPECT_EQ(NX_ERR_BAD_STATE, UF_MODL_edit_exp("length=b/2"));  // would depend on itself
    // With b a plain 3, nothing uses length any more, so the kind of delete that was refused for a
    // now succeeds.
    ASSERT_EQ(0, UF_MODL_edit_exp("b=3"));
    ASSERT_EQ(0, UF_MODL_delete_exp("length"));
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_MODL_delete_exp("length"));

    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("exp.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    // Starting the cycle from NULL_TAG gives the first expression of the part. After the delete b
    // is the one left, so this must be b with its edited formula.
    tag_t again = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_expression_type, &again));
    EXPECT_EQ("b=3", exp_text(again));
}

// Runs a sketch from creation to reopening, with two points in its plane and one above it, and a
// distance between the two that becomes an expression.
TEST_F(NxPartTest, SketchesTakeTheirPlanesGeometryAndMeasureDimensions)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("sketch.prt").c_str(), 1, &part));
    // a and b lie in the plane z = 5 and are sqrt(3*3 + 4*4) = 5 apart. The point off sits 4 above
    // that plane.
    const double a[3] = {0, 0, 5}, b[3] = {3, 4, 5}, off[3] = {0, 0, 9};
    tag_t pa = NULL_TAG, pb = NULL_TAG, po = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_point(a, &pa));
    ASSERT_EQ(0, UF_CURVE_create_point(b, &pb));
    ASSERT_EQ(0, UF_CURVE_create_point(off, &po));
    char name[UF_OBJ_NAME_BUFSIZE] = "S1";
    tag_t sketch = NULL_TAG;
    // The x axis, the y axis and then the origin (0, 0, 5), which puts the sketch in the plane z =
    // 5.
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 5};
    // A sketch cannot be created before initialize has opened the work on it. The same call
    // succeeds below once that is done.
    EXPECT_EQ(NX_ERR_BAD_STATE, UF_SKET_create_sketch(name, 2, m, nullptr, nullptr, 0, &sketch));
    // Initialize also answers the existing sketch of that name. There is no S1 yet, so the tag
    // stays NULL_TAG.
    ASSERT_EQ(0, UF_SKET_initialize_sketch(name, &sketch));
    EXPECT_EQ(NULL_TAG, sketch);
    ASSERT_EQ(0, UF_SKET_create_sketch(name, 2, m, nullptr, nullptr, 0, &sketch));
    const tag_t objects[] = {pa, pb, po};
    // The call answers 0 although one of the three points is not taken, so its status alone does
    // not tell what the sketch holds.
    ASSERT_EQ(0, UF_SKET_add_objects(sketch, 3, objects));
    char renamed[UF_OBJ_NAME_BUFSIZE] = "";
    // Taking an object into the sketch names it after the sketch with a number: pb, second in the
    // list, becomes S1_2.
    ASSERT_EQ(0, UF_OBJ_ask_name(pb, renamed));
    EXPECT_STREQ("S1_2", renamed);
    EXPECT_EQ(NX_ERR_NO_NAME, UF_OBJ_ask_name(po, renamed));  // off the plane: left out
    UF_SKET_dim_object_t dims[2] = {{pa, 1, 0}, {pb, 1, 0}};
    const double origin[3] = {1, 1, 5};
    tag_t con = NULL_TAG;
    // Type 21 measures the straight distance between the two points, and the 5 it finds is stored
    // as a new expression, p1=5.
    ASSERT_EQ(0, UF_SKET_create_dimensional_constraint(sketch, 21, 2, dims, origin, &con));
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_SKET_create_dimensional_constraint(sketch, 17, 2, dims, origin, &con));
    int status = 0, dof = 0;
    ASSERT_EQ(0, UF_SKET_ask_sketch_status(sketch, &status, &dof));
    EXPECT_EQ(UF_SKET_under_constrained, status);
    // Two points free to move in a plane have 2 * 2 = 4 freedoms; the one distance takes one away,
    // which agrees with 3.
    EXPECT_EQ(3, dof);
    ASSERT_EQ(0, UF_SKET_terminate_sketch());

    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("sketch.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    // Fresh tags for the reopened sketch, its expression and its constraint, each the first of its
    // type.
    tag_t s = NULL_TAG, e = NULL_TAG, c = NULL_TAG, f = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_sketch_type, &s));
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_expression_type, &e));
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_sketch_constraint_type, &c));
    EXPECT_EQ("p1=5", exp_text(e));
    int n = 0;
    tag_t *geoms = nullptr;
    // Two and not three: the point off the plane did not come in with the save either.
    ASSERT_EQ(0, UF_SKET_ask_geoms_of_sketch(s, &n, &geoms));
    EXPECT_EQ(2, n);
    UF_free(geoms);
    int code = 0;
    UF_SKET_dim_object_t *read = nullptr;
    // Starts at 9 so that the NULL_TAG expected below proves that the call wrote the output.
    tag_t dimension = 9, exp = NULL_TAG;
    ASSERT_EQ(0, UF_SKET_read_dimensional_constraint(s, c, &code, &n, &read, &dimension, &exp));
    EXPECT_EQ(21, code);
    EXPECT_EQ(2, n);
    // The constraint leads back to the same expression that the cycle found, so the link between
    // them survived the file.
    EXPECT_EQ(e, exp);
    EXPECT_EQ(NULL_TAG, dimension);
    UF_free(read);
    ASSERT_EQ(0, UF_MODL_ask_next_feature(NULL_TAG, &f));
    // c now receives a feature tag instead of the constraint. The sketch's feature must be the
    // first feature in the part.
    ASSERT_EQ(0, UF_MODL_ask_object_feat(s, &c));
    EXPECT_EQ(f, c);
    EXPECT_EQ(NX_ERR_BAD_STATE, UF_MODL_delete_exp("p1"));  // the dimension uses it
}

// A sketch is found by the name it has now, the last of that name in model
// order; an object's feature is the one whose list holds it, through a
// rename, a reorder and a delete.
TEST_F(NxPartTest, SketchesByNameAndObjectFeaturesFollowRenamesAndDeletes)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("names.prt").c_str(), 1, &part));
    // The x axis, the y axis and an origin at zero; the three sketches share this plane, so names
    // and tags are what tells them apart.
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    tag_t made[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
    const char *names[3] = {"A", "B", "C"};
    // Each sketch goes through the full round of initialize, create and terminate before the next
    // one begins.
    for (int k = 0; k < 3; k++) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        std::snprintf(name, sizeof name, "%s", names[k]);
        tag_t none = NULL_TAG;
        ASSERT_EQ(0, UF_SKET_initialize_sketch(name, &none));
        ASSERT_EQ(0, UF_SKET_create_sketch(name, 2, m, nullptr, nullptr, 0, &made[k]));
        ASSERT_EQ(0, UF_SKET_terminate_sketch());
    }
    // Uses initialize as a lookup by name and terminates at once, so that lookups can follow one
    // another. The tag starts at 9 to show an output that was not written. EXPECT is used because
    // a googletest ASSERT returns without a value and cannot stand in a lambda that returns one.
    auto found = [](const char *text) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        std::snprintf(name, sizeof name, "%s", text);
        tag_t sketch = 9;
        EXPECT_EQ(0, UF_SKET_initialize_sketch(name, &sketch));
        EXPECT_EQ(0, UF_SKET_terminate_sketch());
        return sketch;
    };
    ASSERT_EQ(0, UF_OBJ_set_name(made[2], "A"));  // two of the name: the later one
    EXPECT_EQ(made[2], found("A"));
    // The old name does not stay behind: once C is renamed to A, looking for C finds nothing.
    EXPECT_EQ(NULL_TAG, found("C"));
    // Renaming again uncovers the first sketch: with made[2] called D, the name A leads back to
    // made[0].
    ASSERT_EQ(0, UF_OBJ_set_name(made[2], "D"));
    EXPECT_EQ(made[0], found("A"));
    EXPECT_EQ(made[2], found("D"));

    tag_t feats[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
    for (int k = 0; k < 3; k++)
        ASSERT_EQ(0, UF_MODL_ask_object_feat(made[k], &feats[k]));
    EXPECT_NE(NULL_TAG, feats[0]);
    EXPECT_NE(feats[0], feats[1]);
    uf_list_p_t list = nullptr;
    ASSERT_EQ(0, UF_MODL_create_list(&list));
    ASSERT_EQ(0, UF_MODL_put_list_item(list, feats[0]));
    // The listed features move behind feats[2], so the model order goes from A, B, C to B, C, A.
    ASSERT_EQ(0, UF_MODL_reorder_feature(feats[2], list, 2));  // A after C
    UF_MODL_delete_list(&list);
    // g is both where the walk stands and where the next feature is written; NULL_TAG starts it at
    // the first feature.
    tag_t walk[3] = {NULL_TAG, NULL_TAG, NULL_TAG}, g = NULL_TAG;
    for (int k = 0; k < 3; k++) {
        ASSERT_EQ(0, UF_MODL_ask_next_feature(g, &g));
        walk[k] = g;
    }
    EXPECT_EQ(feats[1], walk[0]);
    EXPECT_EQ(feats[2], walk[1]);
    EXPECT_EQ(feats[0], walk[2]);
    // Asking from the middle of the new order gives the moved feature, so the walk follows the
    // reorder and not the order of creation.
    ASSERT_EQ(0, UF_MODL_ask_next_feature(feats[2], &g));
    EXPECT_EQ(feats[0], g);
    tag_t f = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_object_feat(made[0], &f));
    EXPECT_EQ(feats[0], f);
    ASSERT_EQ(0, UF_OBJ_delete_object(feats[1]));  // a sketch stays without its feature
    // The call still answers 0 when no feature holds the object. f held feats[0] before, so the
    // NULL_TAG is a written answer.
    ASSERT_EQ(0, UF_MODL_ask_object_feat(made[1], &f));
    EXPECT_EQ(NULL_TAG, f);
    EXPECT_EQ(made[1], found("B"));
}

// Dimensions and constraints between two points of one curve name that
// curve twice; the part keeps them through a save and comes back whole.
TEST_F(NxPartTest, ConstraintsOnBothEndsOfOneCurveSurviveAReopen)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("ends.prt").c_str(), 1, &part));
    // Model units (mm): a 3-4-5 line in the plane z = 5.
    UF_CURVE_line_t seg = {{0, 0, 5}, {3, 4, 5}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&seg, &line));
    char name[UF_OBJ_NAME_BUFSIZE] = "S1";
    tag_t sketch = NULL_TAG;
    // The sketch plane is z = 5, where both ends of the line lie, so the line is taken into the
    // sketch.
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 5};
    ASSERT_EQ(0, UF_SKET_initialize_sketch(name, &sketch));
    ASSERT_EQ(0, UF_SKET_create_sketch(name, 2, m, nullptr, nullptr, 0, &sketch));
    ASSERT_EQ(0, UF_SKET_add_objects(sketch, 1, &line));
    // One pair of ends, three measures: 19 gives the extent along x (3), 20 the extent along y (4)
    // and 21 the length (5). The expressions are numbered in the order of creation, so the rows
    // must stay in this order.
    struct dim_case {
        int code;
        const char *expression;  // the measured value, mm
    } dims[] = {{19, "p1=3"}, {20, "p2=4"}, {21, "p3=5"}};
    // The start (modifier 0) and the end (modifier 1) of the same line.
    UF_SKET_dim_object_t ends[2] = {{line, 1, 0}, {line, 1, 1}};
    const double origin[3] = {1, 1, 5};
    std::vector<tag_t> made;
    for (const dim_case &d : dims) {
        tag_t c = NULL_TAG;
        ASSERT_EQ(0, UF_SKET_create_dimensional_constraint(sketch, d.code, 2, ends, origin, &c)) << d.code;
        made.push_back(c);
    }
    // Both entries carry the same tag, so the vertex type is what tells the two ends apart.
    UF_SKET_con_geom_t geoms[2] = {};
    geoms[0].geom_tag = geoms[1].geom_tag = line;
    geoms[0].vertex_type = 1;  // start vertex
    geoms[1].vertex_type = 2;  // end vertex
    tag_t geo = NULL_TAG;
    ASSERT_EQ(0, UF_SKET_create_geometric_constraint(sketch, 2, 2, geoms, &geo));
    ASSERT_EQ(0, UF_SKET_terminate_sketch());
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    // Kept from the sound file; the damaged copy at the end of the test is made from this text.
    std::string text = read_file(path("ends.prt"));

    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("ends.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    tag_t s = NULL_TAG, again = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_sketch_type, &s));
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_line_type, &again));
    ASSERT_NE(NULL_TAG, again);
    int n = 0;
    tag_t *found = nullptr;
    ASSERT_EQ(0, UF_SKET_ask_dimensions_of_sketch(s, &n, &found));
    // The tags are copied out before the array is freed, and the count is checked before dims is
    // indexed with it.
    std::vector<tag_t> reopened(found, found + n);
    UF_free(found);
    ASSERT_EQ(3, n);
    // Compares by position, so the dimensions must come back in the order in which they were made.
    // The loop runs on the vector's size because n is overwritten inside it.
    for (size_t i = 0; i < reopened.size(); i++) {
        SCOPED_TRACE(dims[i].code);
        int code = 0;
        UF_SKET_dim_object_t o1, o2;
        double at[3];
        tag_t exp = NULL_TAG;
        ASSERT_EQ(0, UF_SKET_read_dimension(s, reopened[i], &code, &o1, &o2, at, &exp));
        EXPECT_EQ(dims[i].code, code);
        EXPECT_EQ(again, o1.object_tag);
        EXPECT_EQ(again, o2.object_tag);
        EXPECT_EQ(1, o1.object_assoc_type);
        // The modifiers must come back as 0 then 1. Swapped or equal ones would still name the
        // right line but measure between the wrong points.
        EXPECT_EQ(0, o1.object_assoc_modifier);
        EXPECT_EQ(1, o2.object_assoc_type);
        EXPECT_EQ(1, o2.object_assoc_modifier);
        EXPECT_EQ(dims[i].expression, exp_text(exp));
        // The list form gives the same objects, taken the same way.
        UF_SKET_dim_object_t *read = nullptr;
        tag_t dimension = NULL_TAG, exp2 = NULL_TAG;
        ASSERT_EQ(0, UF_SKET_read_dimensional_constraint(s, reopened[i], &code, &n, &read, &dimension, &exp2));
        ASSERT_EQ(2, n);
        for (int k = 0; k < 2; k++) {
            EXPECT_EQ(again, read[k].object_tag);
            EXPECT_EQ(1, read[k].object_assoc_type);
            EXPECT_EQ(k, read[k].object_assoc_modifier);
        }
        EXPECT_EQ(exp, exp2);
        UF_free(read);
    }
    int kinds = 0;
    ASSERT_EQ(0, UF_SKET_ask_geo_cons_of_sketch(s, &n, &found));
    ASSERT_EQ(1, n);
    UF_SKET_con_geom_t *read = nullptr;
    ASSERT_EQ(0, UF_SKET_read_geometric_constraint(s, found[0], &kinds, &n, &read));
    UF_free(found);
    EXPECT_EQ(2, kinds);
    ASSERT_EQ(2, n);
    for (int k = 0; k < 2; k++) {
        EXPECT_EQ(again, read[k].geom_tag);
        // Constraints number the ends 1 and 2 where dimensions use 0 and 1, hence k + 1.
        EXPECT_EQ(k + 1, read[k].vertex_type);
    }
    UF_free(read);
    ASSERT_EQ(0, UF_PART_close_all());

    // A list that names an object the file does not hold is still refused.
    std::smatch twice;
    // The back reference \1 asks for the same id twice, as in "members":[12,12], which is how the
    // file writes something placed on both ends of one curve.
    ASSERT_TRUE(std::regex_search(text, twice, std::regex("\"members\":\\[(\\d+),\\1\\]")));
    std::string bad = text;
    // Keeps the first id and changes the second, so [12,12] becomes [12,987654]. The list stays
    // well formed and just the unknown id can be the reason for the refusal.
    bad.replace((size_t)twice.position(0), (size_t)twice.length(0), "\"members\":[" + twice[1].str() + ",987654]");
    write_file(path("bad.prt"), bad);
    EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("bad.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
}
