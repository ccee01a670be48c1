// Solid features of the stand-in: primitives, extrusions, revolutions and
// booleans with their parameter expressions and bodies, saved and read back
// equal; expression values; the answers of the booleans, clashes, copies
// and trims; dead tags and wrong kinds. A case the kernel stand-in does not
// serve yet is skipped only while it answers "not supported".
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/apps/run_program.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_part_builder.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Builds solid features through the UF calls and compares the resulting bodies with volumes and
// areas worked out by hand. A test makes features from text parameters, finds their bodies with
// body_of and passes them to expect_body, which also asks the kernel's checker for problems. The
// features share the fixture's open part, so their numbers, the automatic p names and the solid
// that a signed feature works on depend on the order of the calls. Later tests save the part and
// compare a text description of it after reopening, damage single entries of the file, and run the
// listing programs on an example part. UF lengths are in the part's units, while calls that go
// straight to the kernel work in metres.
const double SF_PI = 3.14159265358979323846;

// GTEST_SKIP returns from the enclosing function, so this belongs in the test body itself. Other
// failures pass through, to be caught by the check of the status that follows. The do-while makes
// the macro a single statement.
#define SKIP_UNSERVED(status)                                              \
    do {                                                                   \
        if ((status) == NX_ERR_NOT_SUPPORTED)                              \
            GTEST_SKIP() << "the kernel stand-in does not serve this yet"; \
    } while (0)

class NxSolidFeatures : public NxPartTest {
protected:
    // The kernel is reset after the base fixture is up and before the part is made, so no body of
    // this test exists yet at the reset.
    void SetUp() override
    {
        NxPartTest::SetUp();
        kernel_test_reset();
        ASSERT_EQ(0, UF_PART_new(path("f.prt").c_str(), 1, &part));
    }
    // The base fixture goes down first and the kernel is reset after it, the reverse of the order
    // in SetUp.
    void TearDown() override
    {
        NxPartTest::TearDown();
        kernel_test_reset();
    }
    // A cylinder feature (no sign) of diameter and height texts.
    int cylinder(double x, double y, double z, const char *diameter, const char *height, tag_t *feature,
                 UF_FEATURE_SIGN sign = UF_NULLSIGN)
    {
        double origin[3] = {x, y, z}, dir[3] = {0, 0, 1};
        // The UF call takes the height before the diameter, the other way round from this helper.
        // It also wants writable char pointers, hence the casts.
        return UF_MODL_create_cyl1(sign, origin, const_cast<char *>(height), const_cast<char *>(diameter), dir,
                                   feature);
    }
    // Gives NULL_TAG when the feature has no body left, which is a normal answer and not a
    // failure: the call still returns 0.
    tag_t body_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        return body;
    }
    std::string name_of(tag_t feature)
    {
        char *name = nullptr;
        // The "?" makes a failed query visible in a compared string instead of ending the test.
        if (UF_MODL_ask_feat_name(feature, &name) != 0)
            return "?";
        std::string out = name;
        UF_free(name);
        return out;
    }
    // Volume (mm^3) and area (mm^2) of a solid body, and the kernel
    // checker's problem count.
    void measure(tag_t body, double *volume, double *area, int *problems)
    {
        double acc[11] = {0.99}, props[47], stats[13];
        // Units 4 answer in metres, so the volume is multiplied by 1e9 and the area by 1e6: a cube
        // of 1 mm has 1e-9 m^3, which becomes 1. An ASSERT that fails here leaves this helper
        // only; the caller goes on with the values it had set.
        ASSERT_EQ(0, UF_MODL_ask_mass_props_3d(&body, 1, 1, 4, 0.0, 1, acc, props, stats));
        *volume = props[1] * 1e9;
        *area = props[0] * 1e6;
        int *codes = nullptr;
        tag_t *objects = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_consistency(body, problems, &codes, &objects));
        UF_free(codes);
        UF_free(objects);
    }
    // The tolerance is relative, one part in a million, so the same check serves tiny and huge
    // bodies. An area of 0 means that the area is not compared.
    void expect_body(tag_t body, double volume, double area)
    {
        double v = 0, a = 0;
        // Starts at -1 so that a measurement that broke off cannot pass for a body with no
        // problems.
        int problems = -1;
        measure(body, &v, &a, &problems);
        EXPECT_NEAR(volume, v, 1e-6 * volume);
        if (area > 0) {
            EXPECT_NEAR(area, a, 1e-6 * area);
        }
        EXPECT_EQ(0, problems);
    }
    // Tag of the open part. Tests that close or reopen a part write the new tag here.
    tag_t part = NULL_TAG;
};

// ---- Expressions ----

struct FormulaCase {
    const char *formula;
    double value;  // NAN: cannot be evaluated
};

// Covers precedence, brackets, signs, names and spaces, then the formulas that can be stored but
// have no value.
TEST_F(NxSolidFeatures, FormulasAreEvaluatedWithNamesAndOperators)
{
    tag_t a = NULL_TAG, b = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_exp_tag("a=1.5", &a));
    // b is 1.5 * 2 + 1 = 4, which the rows below build on: b-(a+a) is 4 - 3 = 1, and a/(b-4)
    // divides by zero and so has no value.
    ASSERT_EQ(0, UF_MODL_create_exp_tag("b=a*2+1", &b));
    const FormulaCase cases[] = {
        {"2", 2},       {"1+2*3", 7},   {"(1+2)*3", 9},       {"-2+5", 3},          {"10/4", 2.5},    {"a*2", 3},
        {"b-(a+a)", 1}, {"-(a)*-2", 3}, {"1.5e-3*1000", 1.5}, {"2 * ( b - 1 )", 6}, {"a/(b-4)", NAN}, {"sin(a)", NAN},
        {"2+", NAN},    {"(2", NAN},    {"2)", NAN},          {"2 3", NAN},         {"#", NAN},
    };
    int n = 0;
    for (const FormulaCase &c : cases) {
        // The expressions are called t0, t1 and so on, so no row meets a name already in use.
        std::string text = "t" + std::to_string(n++) + "=" + c.formula;
        tag_t e = NULL_TAG;
        // Creating does not evaluate: malformed text such as "2+" is stored, and the bad formula
        // shows when the value is asked for.
        int status = UF_MODL_create_exp_tag(text.c_str(), &e);
        if (status == NX_ERR_NOT_FOUND)  // "sin" is taken as a name only when not called
            continue;
        ASSERT_EQ(0, status) << c.formula;
        double v = -1;
        int asked = UF_MODL_ask_exp_tag_value(e, &v);
        // NaN does not compare equal to itself, so the rows without a value have to be picked out
        // with isnan.
        if (std::isnan(c.value)) {
            EXPECT_EQ(NX_ERR_BAD_FORMULA, asked) << c.formula;
        } else {
            EXPECT_EQ(0, asked) << c.formula;
            EXPECT_DOUBLE_EQ(c.value, v) << c.formula;
        }
    }
    // A change of a name's formula changes the values that use it.
    ASSERT_EQ(0, UF_MODL_edit_exp("a=4"));
    // b was not touched, yet its value is now 4 * 2 + 1 = 9: values are worked out from the
    // current formulas.
    double v = 0;
    ASSERT_EQ(0, UF_MODL_ask_exp_tag_value(b, &v));
    EXPECT_DOUBLE_EQ(9, v);
    // A number that is no object's tag and a live object of another kind get different codes.
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_ask_exp_tag_value(123456, &v));
    UF_CURVE_line_t l = {{0, 0, 0}, {1, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_exp_tag_value(line, &v));
}

// A cylinder whose parameter cannot be evaluated must fail as a whole and leave the part empty.
TEST_F(NxSolidFeatures, AFormulaThatCannotBeEvaluatedFailsTheFeature)
{
    tag_t f = NULL_TAG;
    EXPECT_EQ(NX_ERR_BAD_FORMULA, cylinder(0, 0, 0, "2", "1/0", &f));
    EXPECT_EQ(NX_ERR_BAD_FORMULA, cylinder(0, 0, 0, "2*(3", "6", &f));
    EXPECT_EQ(NX_ERR_BAD_FORMULA, cylinder(0, 0, 0, "missing*2", "6", &f));
    // The formula itself is fine here. It evaluates to -2, and a negative diameter is refused as
    // geometry, not as a formula.
    EXPECT_EQ(NX_ERR_BAD_GEOMETRY, cylinder(0, 0, 0, "-2", "6", &f));
    EXPECT_EQ(NULL_TAG, f);
    // Nothing is left of the failed features: no feature, no expression.
    tag_t next = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_next_feature(NULL_TAG, &next));
    EXPECT_EQ(NULL_TAG, next);
    tag_t e = NULL_TAG;
    // In the first failed call the diameter "2" was good and the height "1/0" was not. Finding no
    // expression shows that the good one was taken back too.
    ASSERT_EQ(0, UF_MODL_ask_object(UF_expression_type, 0, &e));
    EXPECT_EQ(NULL_TAG, e);
}

// ---- Primitives and their parameters ----

TEST_F(NxSolidFeatures, ACylinderKeepsItsParametersAsExpressions)
{
    tag_t dia = NULL_TAG;
    // Made before the cylinder, since a parameter may name only expressions that exist.
    ASSERT_EQ(0, UF_MODL_create_exp_tag("dia=2", &dia));
    tag_t f = NULL_TAG;
    // A text without an equals sign gets an automatic name, so "dia" becomes p0=dia. A text with
    // one keeps its own, so "h=3*2" becomes h.
    ASSERT_EQ(0, cylinder(1, 2, 3, "dia", "h=3*2", &f));
    EXPECT_EQ("CYLINDER(1)", name_of(f));
    char *type = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_feat_type(f, &type));
    EXPECT_STREQ("CYLINDER", type);
    UF_free(type);
    char *d = nullptr, *h = nullptr;
    // With 1 the parameters come back as expression texts, with 0 as evaluated values: "p0=dia"
    // against "2", and "h=3*2" against "6".
    ASSERT_EQ(0, UF_MODL_ask_cylinder_parms(f, 1, &d, &h));
    EXPECT_STREQ("p0=dia", d);
    EXPECT_STREQ("h=3*2", h);
    UF_free(d);
    UF_free(h);
    ASSERT_EQ(0, UF_MODL_ask_cylinder_parms(f, 0, &d, &h));
    EXPECT_STREQ("2", d);
    EXPECT_STREQ("6", h);
    UF_free(d);
    UF_free(h);
    int n = 0;
    tag_t *exps = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_exps_of_feature(f, &n, &exps));
    // Diameter first, height second, so exps[1] is the height with the value 3 * 2 = 6.
    ASSERT_EQ(2, n);
    double v = 0;
    ASSERT_EQ(0, UF_MODL_ask_exp_tag_value(exps[1], &v));
    EXPECT_DOUBLE_EQ(6, v);
    UF_free(exps);
    double loc[3], x[3], y[3];
    ASSERT_EQ(0, UF_MODL_ask_feat_location(f, loc));
    ASSERT_EQ(0, UF_MODL_ask_feat_direction(f, x, y));
    // The feature sits at the given origin, with x along the cylinder's axis and y at a right
    // angle to it, which the zero dot product checks.
    EXPECT_EQ(3, loc[2]);
    EXPECT_EQ(1, x[2]);
    EXPECT_NEAR(0, x[0] * y[0] + x[1] * y[1] + x[2] * y[2], 1e-15);
    // Radius 1 and height 6: the volume is 6 pi, the area two end discs of pi plus a side of 2 pi
    // * 6.
    expect_body(body_of(f), SF_PI * 6, 2 * SF_PI + 2 * SF_PI * 6);
    // The expressions the feature uses cannot go, nor the one they name.
    EXPECT_EQ(NX_ERR_BAD_STATE, UF_MODL_delete_exp("p0"));
    EXPECT_EQ(NX_ERR_BAD_STATE, UF_MODL_delete_exp("h"));
    // The feature does not use dia directly; p0 does, and that is enough to hold it.
    EXPECT_EQ(NX_ERR_BAD_STATE, UF_MODL_delete_exp("dia"));
    // A name already in use fails the next feature.
    tag_t g = NULL_TAG;
    // The text "h=1" tries to create a second h. The name belongs to the first cylinder, so the
    // whole feature is refused.
    EXPECT_EQ(NX_ERR_EXISTS, cylinder(0, 0, 0, "2", "h=1", &g));
    char *size[3];
    // The parameter queries are tied to the feature's type; a cylinder does not answer as a block
    // or as a sphere.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_block_parms(f, 1, size));
    char *sd = nullptr;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_sphere_parms(f, 1, &sd));
}

struct PrimitiveCase {
    const char *type;
    double volume, area;
};

// Makes the four primitives through the part builder's rows and compares each body with the
// textbook formulas.
TEST_F(NxSolidFeatures, EveryPrimitiveMakesItsBody)
{
    const double r = 1.5, h = 4;
    // The slanted side of the cone, whose radii are 2 and 1 over a height of 4: sqrt(16 + 1),
    // about 4.12.
    const double slant = std::sqrt(h * h + (2 - 1) * (2 - 1));
    // The cone is a frustum: pi * h / 3 * (R*R + R*r + r*r) with R = 2 and r = 1 gives the 4 + 2 +
    // 1. The sphere has radius 3, hence 27 and 9.
    const PrimitiveCase cases[] = {
        {"BLOCK", 2 * 3 * 4, 2 * (6 + 8 + 12)},
        {"CYLINDER", SF_PI * r * r * h, 2 * SF_PI * r * r + 2 * SF_PI * r * h},
        {"CONE", SF_PI * h / 3 * (4 + 2 + 1), SF_PI * (4 + 1) + SF_PI * (2 + 1) * slant},
        {"SPHERE", 4.0 / 3 * SF_PI * 27, 4 * SF_PI * 9},
    };
    for (const PrimitiveCase &c : cases) {
        SCOPED_TRACE(c.type);
        nxb_object row;
        row.type = NXB_FEATURE;
        row.feature = c.type;
        std::string t = c.type;
        // The texts are diameters, so the cylinder's "3" matches r = 1.5 and the sphere's "6" a
        // radius of 3. The axes point along y and x; volume and area do not depend on place or
        // direction.
        if (t == "BLOCK")
            row.values = {5, 5, 5}, row.texts = {"2", "3", "4"};
        else if (t == "CYLINDER")
            row.values = {0, 0, 0, 0, 1, 0}, row.texts = {"3", "4"};
        else if (t == "CONE")
            row.values = {0, 0, 0, 1, 0, 0}, row.texts = {"4", "2", "4"};
        else
            row.values = {9, 9, 9}, row.texts = {"6"};
        tag_t f = NULL_TAG;
        int status = nxb_add_feature(row, {}, &f);
        // Continues instead of skipping, because a skip would end the test and leave the remaining
        // primitives untried.
        if (status == NX_ERR_NOT_SUPPORTED)
            continue;  // the kernel's primitive is not served yet
        ASSERT_EQ(0, status);
        char *type = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_feat_type(f, &type));
        EXPECT_EQ(t, type);
        UF_free(type);
        expect_body(body_of(f), c.volume, c.area);
    }
}

// Checks that the same texts mean inches in an inch part, and that the kernel still gets metres.
TEST_F(NxSolidFeatures, AnInchPartsFeaturesMeasureInInches)
{
    // The fixture's part is in millimetres, so it is closed and one with units 2, inches, takes
    // its place.
    ASSERT_EQ(0, UF_PART_close_all());
    ASSERT_EQ(0, UF_PART_new(path("inch.prt").c_str(), 2, &part));
    tag_t f = NULL_TAG;
    ASSERT_EQ(0, cylinder(0, 0, 0, "2", "6", &f));
    double acc[11] = {0.99}, props[47], stats[13];
    tag_t body = body_of(f);
    // Units 1: pounds and inches.
    ASSERT_EQ(0, UF_MODL_ask_mass_props_3d(&body, 1, 1, 1, 0.0, 1, acc, props, stats));
    // Radius 1 and height 6 give 6 pi cubic inches, compared as answered, without the scaling that
    // measure applies.
    EXPECT_NEAR(SF_PI * 6, props[1], 1e-9 * SF_PI * 6);
    tag_t ps = NULL_TAG;
    ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
    double box[6];
    ASSERT_EQ(0, PK_TOPOL_find_box((int)ps, box));
    // box[5] is the largest z. Six inches are 6 * 0.0254 = 0.1524 in the kernel.
    EXPECT_NEAR(6 * 0.0254, box[5], 1e-12);  // the kernel's metres
}

TEST_F(NxSolidFeatures, ConeParametersGiveTheHalfAngle)
{
    // The direction has length 2: it need not be a unit vector, and the length does not stretch
    // the cone.
    double origin[3] = {0, 0, 0}, dir[3] = {0, 0, 2};
    char b[] = "4", t[] = "2", h[] = "1";
    char *diam[2] = {b, t};
    tag_t f = NULL_TAG;
    int status = UF_MODL_create_cone1(UF_NULLSIGN, origin, h, diam, dir, &f);
    SKIP_UNSERVED(status);
    ASSERT_EQ(0, status);
    char *bd, *td, *ht, *half;
    ASSERT_EQ(0, UF_MODL_ask_cone_parms(f, 1, &bd, &td, &ht, &half));
    EXPECT_STREQ("p0=4", bd);
    EXPECT_STREQ("p1=2", td);
    EXPECT_STREQ("p2=1", ht);
    // The radius falls from 2 to 1 over a height of 1, so the half angle is atan(1) = 45 degrees.
    // It comes as a bare number without a name in front, or atof would read 0.
    EXPECT_NEAR(45.0, std::atof(half), 1e-12);
    for (char *s : {bd, td, ht, half})
        UF_free(s);
}

TEST_F(NxSolidFeatures, ACircleRevolvedAFullTurnMakesATorus)
{
    // The circle of radius 1 about (3, 0, 0) in the x-z plane, as the
    // writer makes a torus.
    const double rows[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    // The rows before this are the circle's x axis, its y axis, which points along z, and its
    // normal along -y. That stands the circle upright beside the z axis.
    tag_t matrix = NULL_TAG, arc = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_create_matrix(rows, &matrix));
    UF_CURVE_arc_t a = {matrix, 0, 2 * SF_PI, {3, 0, 0}, 1};
    ASSERT_EQ(0, UF_CURVE_create_arc(&a, &arc));
    // The revolution limits are texts in degrees, while the arc's own angles above are numbers in
    // radians.
    char start[] = "0.0", end[] = "360.0", zero[] = "0.0";
    char *limits[2] = {start, end}, *offsets[2] = {zero, zero};
    double point[3] = {0, 0, 0}, dir[3] = {0, 0, 1}, region[3] = {0, 0, 0};
    tag_t *features = nullptr;
    int n = 0;
    int status = UF_MODL_create_revolution(&arc, 1, nullptr, limits, offsets, region, FALSE, TRUE, point, dir,
                                           UF_NULLSIGN, &features, &n);
    SKIP_UNSERVED(status);
    ASSERT_EQ(0, status);
    ASSERT_EQ(1, n);
    EXPECT_EQ("REVOLVED(1)", name_of(features[0]));
    int type = 0;
    ASSERT_EQ(0, UF_MODL_ask_body_type(body_of(features[0]), &type));
    EXPECT_EQ(UF_MODL_SOLID_BODY, type);
    // A torus with R = 3 and r = 1: the volume 2 pi^2 * R * r^2 is 6 pi^2 and the area 4 pi^2 * R
    // * r is 12 pi^2.
    expect_body(body_of(features[0]), 6 * SF_PI * SF_PI, 12 * SF_PI * SF_PI);
    // Offsets other than 0 and sheets are not served, and say so.
    char one[] = "1";
    char *shifted[2] = {one, zero};
    // Freed before the pointer is passed on again. Until then features is not null and n is 1, so
    // the null and the 0 checked below show that a refused call clears its outputs.
    UF_free(features);
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_MODL_create_revolution(&arc, 1, nullptr, limits, shifted, region, FALSE, TRUE,
                                                              point, dir, UF_NULLSIGN, &features, &n));
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_MODL_create_revolution(&arc, 1, nullptr, limits, offsets, region, FALSE, FALSE,
                                                              point, dir, UF_NULLSIGN, &features, &n));
    EXPECT_EQ(nullptr, features);
    EXPECT_EQ(0, n);
}

// ---- Booleans ----

TEST_F(NxSolidFeatures, SubtractingACylinderLeavesTheTargetWithAHole)
{
    tag_t outer = NULL_TAG, inner = NULL_TAG;
    ASSERT_EQ(0, cylinder(0, 0, 0, "10", "10", &outer));
    // Reaches from z = -1 to z = 11 through a target from 0 to 10. Standing out at both ends keeps
    // the end faces of the two bodies from falling together.
    ASSERT_EQ(0, cylinder(0, 0, -1, "2", "12", &inner));
    tag_t target = body_of(outer), tool = body_of(inner);
    int n = 0;
    tag_t *bodies = nullptr;
    int status = UF_MODL_subtract_bodies(target, tool, &n, &bodies);
    SKIP_UNSERVED(status);
    ASSERT_EQ(0, status);
    ASSERT_EQ(1, n);
    // The target keeps its tag through the boolean, so tags held by callers stay valid.
    EXPECT_EQ(target, bodies[0]);
    UF_free(bodies);
    // Radii 5 and 1: two rings of 24 pi, the outer side 2 pi * 5 * 10 and the side of the hole 2
    // pi * 1 * 10.
    expect_body(target, SF_PI * (25 - 1) * 10, 2 * SF_PI * 24 + 2 * SF_PI * 5 * 10 + 2 * SF_PI * 10);
    // The tool is gone; the features that made it answer the target.
    int type = 0, subtype = 0;
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_OBJ_ask_type_and_subtype(tool, &type, &subtype));
    // The inner cylinder's own body no longer exists, so its feature leads to the body that took
    // in its faces.
    EXPECT_EQ(target, body_of(inner));
    tag_t meta = NULL_TAG;
    // The boolean is a feature of its own, placed after the two cylinders and numbered 3 as the
    // third in the part.
    ASSERT_EQ(0, UF_MODL_ask_next_feature(inner, &meta));
    EXPECT_EQ("SUBTRACT(3)", name_of(meta));
    EXPECT_EQ(target, body_of(meta));
    int np = 0, nc = 0;
    tag_t *parents = nullptr, *children = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_feat_relatives(meta, &np, &parents, &nc, &children));
    // The parents come in a fixed order, the target's feature before the tool's.
    ASSERT_EQ(2, np);
    EXPECT_EQ(outer, parents[0]);
    EXPECT_EQ(inner, parents[1]);
    UF_free(parents);
    UF_free(children);
    // The features' own faces: the outer side and the two rings, the
    // hole's side; the boolean answers the whole body's.
    auto faces = [](tag_t feature) {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_feat_faces(feature, &list));
        return nx_list_objects(&list).size();
    };
    // The counts add up: 3 faces from the outer cylinder and 1 from the hole are the 4 of the
    // finished body.
    EXPECT_EQ(3u, faces(outer));
    EXPECT_EQ(1u, faces(inner));
    EXPECT_EQ(4u, faces(meta));
    // The references name the target and the tool as the reader classes them.
    tag_t *refs = nullptr;
    char **roles = nullptr;
    int nr = 0;
    ASSERT_EQ(0, UF_MODL_ask_references_of_features(&meta, 1, &refs, &roles, &nr));
    ASSERT_EQ(2, nr);
    EXPECT_EQ(outer, refs[0]);
    EXPECT_STREQ("Target Body", roles[0]);
    EXPECT_EQ(inner, refs[1]);
    EXPECT_STREQ("Tool Body", roles[1]);
    UF_free(refs);
    UF_free_string_array(nr, roles);
    double loc[3];
    // A boolean has no place of its own. It answers a code for that instead of a made-up point,
    // and describe further down relies on such a refusal to leave the place out.
    EXPECT_EQ(NX_ERR_NO_LOCATION, UF_MODL_ask_feat_location(meta, loc));
}

// Runs the same shape at a thousandth, at full size and at a thousand times the size, to catch
// tolerances that are absolute where they should scale.
TEST_F(NxSolidFeatures, TinyAndHugeHolesMeasureTrue)
{
    // The 40 x 30 x 20 block less a through cylinder of diameter 10, scaled.
    for (double scale : {1e-3, 1.0, 1e3}) {
        SCOPED_TRACE(scale);
        // std::to_string writes six decimals, which is enough at the smallest scale: 10 * 0.001
        // becomes "0.010000".
        auto text = [scale](double v) { return std::to_string(v * scale); };
        std::string x = text(40), y = text(30), z = text(20), d = text(10), h = text(22);
        // Points into the strings above, which therefore have to outlive the call that reads them.
        char *len[3] = {&x[0], &y[0], &z[0]};
        double corner[3] = {0, 0, 0}, origin[3] = {20 * scale, 15 * scale, -1 * scale}, dir[3] = {0, 0, 1};
        tag_t block = NULL_TAG, hole = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block));
        ASSERT_EQ(0, UF_MODL_create_cyl1(UF_NEGATIVE, origin, &h[0], &d[0], dir, &hole));
        const double s3 = scale * scale * scale, s2 = scale * scale;
        // The hole takes pi * 25 * 20 = 500 pi from 24000. The block's 5200 of area loses two
        // discs of 25 pi and gains a side of 200 pi, which leaves + 150 pi.
        expect_body(body_of(hole), (24000 - 500 * SF_PI) * s3, (5200 + 150 * SF_PI) * s2);
        // Clears the block away before the next scale, so that the next signed cylinder has the
        // new block to cut.
        ASSERT_EQ(0, UF_OBJ_delete_object(body_of(block)));
    }
}

TEST_F(NxSolidFeatures, ASignedCylinderCutsTheMostRecentSolid)
{
    tag_t outer = NULL_TAG, hole = NULL_TAG;
    ASSERT_EQ(0, cylinder(0, 0, 0, "10", "10", &outer));
    int status = cylinder(0, 0, -1, "4", "12", &hole, UF_NEGATIVE);
    SKIP_UNSERVED(status);
    ASSERT_EQ(0, status);
    // The signed cylinder makes no body of its own; both features lead to the one solid that was
    // cut.
    EXPECT_EQ(body_of(outer), body_of(hole));
    UF_FEATURE_SIGN sign = UF_NULLSIGN;
    ASSERT_EQ(0, UF_MODL_ask_feature_boolean(hole, &sign));
    // Created with UF_NEGATIVE but reported as UF_SUBTRACT, so the sign read back is not the
    // constant that was passed in.
    EXPECT_EQ(UF_SUBTRACT, sign);
    ASSERT_EQ(0, UF_MODL_ask_feature_boolean(outer, &sign));
    EXPECT_EQ(UF_NULLSIGN, sign);
    // Radii 5 and 2 over a height of 10 give 21 pi * 10. The 0 leaves the area out.
    expect_body(body_of(outer), SF_PI * (25 - 4) * 10, 0);
}

// Sets four cylinders in the three possible relations to the first one and checks both the
// interference query and the refusals of the booleans.
TEST_F(NxSolidFeatures, BooleanAnswersTable)
{
    tag_t a = NULL_TAG, b = NULL_TAG, far = NULL_TAG, on = NULL_TAG;
    ASSERT_EQ(0, cylinder(0, 0, 0, "4", "4", &a));
    // Shifted by 1 and starting at z = 2, it overlaps the first cylinder, which reaches to z = 4.
    // The one at x = 50 is far away, and the small one stands on the first one's top face.
    ASSERT_EQ(0, cylinder(1, 0, 2, "4", "4", &b));
    ASSERT_EQ(0, cylinder(50, 0, 0, "4", "4", &far));
    ASSERT_EQ(0, cylinder(0, 0, 4, "2", "1", &on));
    tag_t ba = body_of(a), bb = body_of(b), bf = body_of(far), bo = body_of(on);
    // Interference: 1 interfering, 2 apart, 3 touching.
    tag_t tools[3] = {bb, bf, bo};
    int n = 3, results[3] = {0, 0, 0}, ifail = -1;
    // Takes its arguments by pointer and reports through ifail. The results follow the order of
    // the tools.
    uf6544(&ba, tools, &n, results, &ifail);
    SKIP_UNSERVED(ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_EQ(1, results[0]);
    EXPECT_EQ(2, results[1]);
    EXPECT_EQ(3, results[2]);
    // Touching only: a subtraction leaves the target alone.
    int none = 0;
    tag_t *left = nullptr;
    // Contact without shared volume counts as outside. The tool must come through whole, with its
    // pi * 1 * 1 of volume.
    EXPECT_EQ(NX_ERR_TOOL_OUTSIDE_TARGET, UF_MODL_subtract_bodies(ba, bo, &none, &left));
    expect_body(bo, SF_PI * 1, 0);
    // A tool outside its target: 670030, both bodies stay as they were.
    int count = 0;
    tag_t *bodies = nullptr;
    // The three booleans must refuse alike. Both bodies are measured again after each one, so a
    // half-done operation would show at once.
    for (int op = 0; op < 3; op++) {
        int status = op == 0   ? UF_MODL_unite_bodies(ba, bf)
                     : op == 1 ? UF_MODL_subtract_bodies(ba, bf, &count, &bodies)
                               : UF_MODL_intersect_bodies(ba, bf, &count, &bodies);
        EXPECT_EQ(NX_ERR_TOOL_OUTSIDE_TARGET, status) << op;
        EXPECT_EQ(0, count);
        EXPECT_EQ(nullptr, bodies);
        expect_body(bf, SF_PI * 4 * 4, 0);
        expect_body(ba, SF_PI * 4 * 4, 0);
    }
}

// Plays through a caller's retry: a union is refused once, and the same union with the bodies
// exchanged then succeeds.
TEST_F(NxSolidFeatures, AQueuedUnionRefusalIsAnsweredOnce)
{
    double corner[3] = {0, 0, 0};
    char x[] = "2", y[] = "3", z[] = "4";
    char *len[3] = {x, y, z};
    tag_t block = NULL_TAG, cyl = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block));
    // Radius 1 about the middle of the block's top face at z = 4, so the two bodies touch in a
    // full disc and share no volume.
    ASSERT_EQ(0, cylinder(1, 1.5, 4, "2", "6", &cyl));
    tag_t ba = body_of(block), bc = body_of(cyl);
    // Queues one failure for the next call of that name; the call after it runs normally again.
    nx_test_fail_next("UF_MODL_unite_bodies", NX_ERR_UNITE_REFUSED);
    EXPECT_EQ(NX_ERR_UNITE_REFUSED, UF_MODL_unite_bodies(ba, bc));
    expect_body(bc, SF_PI * 6, 0);
    expect_body(ba, 24, 52);
    // The retry with the bodies exchanged goes through; the cylinder's body
    // is the target now.
    ASSERT_EQ(0, UF_MODL_unite_bodies(bc, ba));
    // No volume is shared, so the volumes add up. The areas, 52 and 14 pi, lose the contact disc
    // twice, once on each body, which leaves 52 + 12 pi.
    expect_body(bc, 24 + 6 * SF_PI, 52 + 12 * SF_PI);
    tag_t meta = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_next_feature(cyl, &meta));
    // Number 3, so the refused attempt left no feature behind. The name tells the kind of boolean
    // while the type is the general "META".
    EXPECT_EQ("UNITE(3)", name_of(meta));
    char *type = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_feat_type(meta, &type));
    EXPECT_STREQ("META", type);
    UF_free(type);
    EXPECT_EQ(bc, body_of(block));
}

TEST_F(NxSolidFeatures, OverlappingCylindersUnite)
{
    tag_t a = NULL_TAG, b = NULL_TAG;
    ASSERT_EQ(0, cylinder(0, 0, 0, "4", "4", &a));
    ASSERT_EQ(0, cylinder(1, 0, 2, "4", "4", &b));
    tag_t ba = body_of(a);
    int status = UF_MODL_unite_bodies(ba, body_of(b));
    SKIP_UNSERVED(status);
    ASSERT_EQ(0, status);
    // Two cylinders of radius 2 whose axes are 1 apart share a lens of
    // their sections over 2 of height.
    const double lens = 8 * std::acos(0.25) - 0.5 * std::sqrt(15.0);
    // Both bodies have 16 pi. The overlap runs from z = 2 to z = 4, so the lens area, about 8.61,
    // counts twice and the union comes to about 83.31.
    expect_body(ba, 2 * SF_PI * 4 * 4 - 2 * lens, 0);
    EXPECT_EQ(ba, body_of(b));
}

TEST_F(NxSolidFeatures, DeadTagsAndWrongKindsAnswerTheirCodes)
{
    tag_t f = NULL_TAG;
    ASSERT_EQ(0, cylinder(0, 0, 0, "4", "4", &f));
    tag_t body = body_of(f), line = NULL_TAG, dead = NULL_TAG;
    UF_CURVE_line_t l = {{0, 0, 0}, {1, 0, 0}};
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    // Made and then deleted, so the tag belonged to a real object once.
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &dead));
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    int n = 0;
    tag_t *bodies = nullptr, copy = NULL_TAG, out = NULL_TAG;
    char *text = nullptr;
    // The calls run while the table is filled, from top to bottom, before the first comparison.
    // They share one body, so each refusal has to leave it usable for the rows after it.
    struct Case {
        const char *what;
        int got, expected;
    } cases[] = {
        {"unite dead", UF_MODL_unite_bodies(body, dead), NX_ERR_BAD_TAG},
        {"unite line", UF_MODL_unite_bodies(line, body), NX_ERR_WRONG_TYPE},
        {"unite itself", UF_MODL_unite_bodies(body, body), NX_ERR_BAD_ARGUMENT},
        {"subtract dead", UF_MODL_subtract_bodies(dead, body, &n, &bodies), NX_ERR_BAD_TAG},
        {"intersect feature", UF_MODL_intersect_bodies(body, f, &n, &bodies), NX_ERR_WRONG_TYPE},
        {"feat body of line", UF_MODL_ask_feat_body(line, &out), NX_ERR_WRONG_TYPE},
        {"feat body of dead", UF_MODL_ask_feat_body(dead, &out), NX_ERR_BAD_TAG},
        {"cylinder parms of line", UF_MODL_ask_cylinder_parms(line, 1, &text, &text), NX_ERR_WRONG_TYPE},
        {"exps of body", UF_MODL_ask_exps_of_feature(body, &n, &bodies), NX_ERR_WRONG_TYPE},
        {"trim flag 2", UF_MODL_trim_body(body, line, 2, &out), NX_ERR_BAD_ARGUMENT},
        {"trim by line", UF_MODL_trim_body(body, line, 1, &out), NX_ERR_WRONG_TYPE},
        {"trim dead", UF_MODL_trim_body(dead, line, 1, &out), NX_ERR_BAD_TAG},
        {"patch by solid", UF_MODL_patch_body(body, body, 0, &out), NX_ERR_WRONG_TYPE},
        {"angle tolerance 0", UF_MODL_set_angle_tolerance(0), NX_ERR_BAD_ARGUMENT},
        {"sign 9", cylinder(0, 0, 0, "1", "1", &out, (UF_FEATURE_SIGN)9), NX_ERR_BAD_ARGUMENT},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, c.got) << c.what;
    int ifail = 0, results[1];
    tag_t tools[1] = {dead};
    int one = 1;
    uf6544(&body, tools, &one, results, &ifail);
    EXPECT_EQ(NX_ERR_BAD_TAG, ifail);
    uf6511(&line, &copy, &ifail);
    // The copy reports through ifail and leaves its output alone when it refuses.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, ifail);
    EXPECT_EQ(NULL_TAG, copy);
    // A signed feature with no solid to work on.
    ASSERT_EQ(0, UF_OBJ_delete_object(body));
    // The only solid is gone, though its feature remains. The signed cylinder that follows then
    // has nothing to join, which is a bad state and not a bad argument.
    EXPECT_EQ(NULL_TAG, body_of(f));
    EXPECT_EQ(NX_ERR_BAD_STATE, cylinder(0, 0, 0, "1", "1", &out, UF_POSITIVE));
}

TEST_F(NxSolidFeatures, ACopyIsABodyOfItsOwn)
{
    tag_t f = NULL_TAG;
    ASSERT_EQ(0, cylinder(0, 0, 0, "4", "2", &f));
    tag_t body = body_of(f), copy = NULL_TAG;
    // Starts at -1, so a call that does not write ifail cannot pass for success.
    int ifail = -1;
    uf6511(&body, &copy, &ifail);
    SKIP_UNSERVED(ifail);
    ASSERT_EQ(0, ifail);
    ASSERT_NE(NULL_TAG, copy);
    EXPECT_NE(body, copy);
    expect_body(copy, SF_PI * 4 * 2, 0);
    tag_t feature = NULL_TAG;
    // The copy is a plain body: the query succeeds, and its NULL_TAG says that no feature made it.
    ASSERT_EQ(0, UF_MODL_ask_object_feat(copy, &feature));
    EXPECT_EQ(NULL_TAG, feature);
}

// Cuts the same block at half height with both flags, making a new block for each round.
TEST_F(NxSolidFeatures, TrimFlagsKeepOppositeHalves)
{
    for (int flag = 0; flag < 2; flag++) {
        SCOPED_TRACE(flag);
        double corner[3] = {0, 0, 0};
        char x[] = "2", y[] = "3", z[] = "4";
        char *len[3] = {x, y, z};
        tag_t block = NULL_TAG;
        int status = UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block);
        SKIP_UNSERVED(status);
        ASSERT_EQ(0, status);
        // The order of the points sets the normal: (p2 - p1) x (p3 - p1) is x cross y, which is
        // +z.
        double p1[3] = {0, 0, 2}, p2[3] = {1, 0, 2}, p3[3] = {0, 1, 2};
        tag_t plane = NULL_TAG;
        uf5374(p1, p2, p3, &plane);
        // uf5374 hands back no status here, so the tag is what tells whether a plane was made.
        ASSERT_NE(NULL_TAG, plane);
        tag_t trim = NULL_TAG, body = body_of(block);
        status = UF_MODL_trim_body(body, plane, flag, &trim);
        SKIP_UNSERVED(status);
        ASSERT_EQ(0, status);
        EXPECT_EQ(body, body_of(trim));
        // Either half is 2 x 3 x 2, so volume and area cannot tell the halves apart. The box below
        // does that.
        expect_body(body, 12, 2 * (6 + 4 + 6));
        double box[6];
        tag_t ps = NULL_TAG;
        ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        ASSERT_EQ(0, PK_TOPOL_find_box((int)ps, box));
        // Flag 1 keeps the side the plane's normal (+z) points to.
        EXPECT_NEAR(flag == 1 ? 0.002 : 0.0, box[2], 1e-12);
        // box[2] and box[5] are the lowest and highest z in metres: 2 to 4 mm for the upper half,
        // 0 to 2 mm for the lower.
        EXPECT_NEAR(flag == 1 ? 0.004 : 0.002, box[5], 1e-12);
        char *type = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_feat_type(trim, &type));
        EXPECT_STREQ("TRIM_SHT", type);
        UF_free(type);
        ASSERT_EQ(0, UF_OBJ_delete_object(body));
    }
}

// The cut is off the middle, so here the volume by itself shows which side was kept; the second
// part trims a sheet by a plane at right angles to it.
TEST_F(NxSolidFeatures, ADatumPlaneTrimsASolidAndASheet)
{
    // The 2 x 3 x 4 block cut at z = 1 by a datum plane facing +z: flag 1
    // keeps the 3 above (18 mm^3, 42 mm^2), flag 0 the 1 below (6, 22).
    for (int flag = 0; flag < 2; flag++) {
        SCOPED_TRACE(flag);
        double corner[3] = {0, 0, 0}, at[3] = {0, 0, 1}, up[3] = {0, 0, 1};
        char x[] = "2", y[] = "3", z[] = "4";
        char *len[3] = {x, y, z};
        tag_t block = NULL_TAG, plane = NULL_TAG, trim = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block));
        ASSERT_EQ(0, UF_MODL_create_fixed_dplane(at, up, &plane));
        tag_t body = body_of(block);
        ASSERT_EQ(0, UF_MODL_trim_body(body, plane, flag, &trim));
        EXPECT_EQ(body, body_of(trim));
        expect_body(body, flag == 1 ? 18 : 6, flag == 1 ? 42 : 22);
        ASSERT_EQ(0, UF_OBJ_delete_object(body));
    }
    // A sheet across x = 0..2 at z = 2 (metres), by a datum plane and then
    // by a plane at x = 1: the side x > 1 stays, then the side x < 1 of a
    // plane beside it finds nothing left to cut.
    const double mm = 0.001;
    // Made directly in the kernel, in metres, and then given an object tag in the part. The
    // kernel's own tag stays in use below to measure its box.
    int ps_sheet = kt::polygon_sheet(
        {{0, 0, 2 * mm}, {2 * mm, 0, 2 * mm}, {2 * mm, 3 * mm, 2 * mm}, {0, 3 * mm, 2 * mm}}, {0, 0, 1});
    tag_t sheet = NULL_TAG, dplane = NULL_TAG, plane = NULL_TAG;
    ASSERT_EQ(0, UF_PS_create_obj_from_ps_tag((tag_t)ps_sheet, &sheet));
    // The same point and direction serve both planes, so the datum plane and the plain plane cut
    // at the same place, x = 1, and differ just in kind.
    double at[3] = {1, 0, 0}, across[3] = {1, 0, 0};
    ASSERT_EQ(0, UF_MODL_create_fixed_dplane(at, across, &dplane));
    ASSERT_EQ(0, UF_MODL_create_plane(at, across, &plane));
    // 99 is no expected answer. After the refusal further down, the NULL_TAG shows that the output
    // was cleared.
    tag_t trim = 99;
    ASSERT_EQ(0, UF_MODL_trim_body(sheet, dplane, 1, &trim));
    EXPECT_EQ(sheet, body_of(trim));
    double box[6];
    ASSERT_EQ(0, PK_TOPOL_find_box(ps_sheet, box));
    // box[0] and box[3] are the smallest and largest x: the sheet went from 0..2 to 1..2 mm.
    EXPECT_NEAR(1 * mm, box[0], 1e-12);
    EXPECT_NEAR(2 * mm, box[3], 1e-12);
    trim = 99;
    EXPECT_EQ(NX_ERR_TOOL_OUTSIDE_TARGET, UF_MODL_trim_body(sheet, plane, 0, &trim));
    EXPECT_EQ(NULL_TAG, trim);
    ASSERT_EQ(0, PK_TOPOL_find_box(ps_sheet, box));
    EXPECT_NEAR(1 * mm, box[0], 1e-12);  // as it was
}

// Runs the four combinations of flag and feature kind, with a new block and a new sheet for each.
TEST_F(NxSolidFeatures, APatchAndATrimBySheetKeepTheirSides)
{
    for (int flag = 0; flag < 2; flag++) {
        SCOPED_TRACE(flag);
        for (const char *kind : {UF_FEAT_TYPE_PATCH, UF_FEAT_TYPE_TRIM}) {
            SCOPED_TRACE(kind);
            double corner[3] = {0, 0, 0};
            char x[] = "2", y[] = "3", z[] = "4";
            char *len[3] = {x, y, z};
            tag_t block = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block));
            // The sheet across the block at z = 2, its normal +z (metres).
            const double mm = 0.001;
            int ps_sheet = kt::polygon_sheet(
                {{0, 0, 2 * mm}, {2 * mm, 0, 2 * mm}, {2 * mm, 3 * mm, 2 * mm}, {0, 3 * mm, 2 * mm}}, {0, 0, 1});
            tag_t sheet = NULL_TAG, feature = NULL_TAG, body = body_of(block);
            ASSERT_EQ(0, UF_PS_create_obj_from_ps_tag((tag_t)ps_sheet, &sheet));
            // The two calls take the same arguments in the same order, so one piece of code can
            // check that their flags agree.
            int status = std::string(kind) == UF_FEAT_TYPE_PATCH ? UF_MODL_patch_body(body, sheet, flag, &feature)
                                                                 : UF_MODL_trim_body(body, sheet, flag, &feature);
            SKIP_UNSERVED(status);
            ASSERT_EQ(0, status);
            // Half of the block, 2 x 3 x 2: volume 12 and area 2 * (6 + 4 + 6) = 32, the same for
            // both sides.
            expect_body(body, 12, 32);
            char *type = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_feat_type(feature, &type));
            EXPECT_STREQ(kind, type);
            UF_free(type);
            EXPECT_EQ(body, body_of(feature));
            // A patch turned round (1) and a trim keeping the side the
            // sheet's normal points to (1) keep the upper half; flag 0 the
            // lower.
            bool upper = flag == 1;
            double box[6];
            tag_t ps = NULL_TAG;
            ASSERT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
            ASSERT_EQ(0, PK_TOPOL_find_box((int)ps, box));
            // The lowest z settles which half is left: 2 mm for the upper one, 0 for the lower.
            EXPECT_NEAR(upper ? 2 * mm : 0, box[2], 1e-12);
            ASSERT_EQ(0, UF_OBJ_delete_object(body));
            // The sheet is an object of its own that the operation did not use up, so it is
            // deleted besides the body.
            ASSERT_EQ(0, UF_OBJ_delete_object(sheet));
        }
    }
}

// ---- Saved and read back ----

TEST_F(NxSolidFeatures, FeaturesExpressionsAndBodiesReadBackEqual)
{
    tag_t outer = NULL_TAG, inner = NULL_TAG;
    // The height carries its own name, len, so of the two parameters only the diameter takes a
    // number, p0. The second cylinder then gets p1=2 and p2=len+2.
    ASSERT_EQ(0, cylinder(0, 0, 0, "10", "len=10", &outer));
    ASSERT_EQ(0, cylinder(0, 0, -1, "2", "len+2", &inner));
    int n = 0;
    tag_t *bodies = nullptr;
    int status = UF_MODL_subtract_bodies(body_of(outer), body_of(inner), &n, &bodies);
    SKIP_UNSERVED(status);
    ASSERT_EQ(0, status);
    UF_free(bodies);
    // A setting of the part and not of a feature; it is read back below to show that the file
    // carries it.
    ASSERT_EQ(0, UF_MODL_set_angle_tolerance(0.25));
    // A feature that fails on its second parameter has used up p3.
    tag_t failed = NULL_TAG;
    ASSERT_EQ(NX_ERR_BAD_FORMULA, cylinder(0, 0, 0, "3", "1/0", &failed));
    // What the listing says of each feature, before and after.
    auto describe = [this]() {
        // One line of text per feature, in model order. Comparing the lines compares formulas,
        // values, parents, references, sign, place, face and edge counts and the measured body in
        // one go, and a difference can be read in the failure message.
        std::vector<std::string> lines;
        tag_t f = NULL_TAG;
        // f is both the place in the walk and the output; NULL_TAG starts the walk and ends it.
        while (UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG) {
            std::string line = name_of(f);
            int ne = 0;
            tag_t *exps = nullptr;
            EXPECT_EQ(0, UF_MODL_ask_exps_of_feature(f, &ne, &exps));
            for (int i = 0; i < ne; i++) {
                char *text = nullptr;
                double v = 0;
                EXPECT_EQ(0, UF_MODL_ask_exp_tag_string(exps[i], &text));
                EXPECT_EQ(0, UF_MODL_ask_exp_tag_value(exps[i], &v));
                line += " " + std::string(text) + "(" + std::to_string(v) + ")";
                UF_free(text);
            }
            UF_free(exps);
            int np = 0, nc = 0;
            tag_t *parents = nullptr, *children = nullptr;
            EXPECT_EQ(0, UF_MODL_ask_feat_relatives(f, &np, &parents, &nc, &children));
            for (int i = 0; i < np; i++)
                line += " <" + name_of(parents[i]);
            UF_free(parents);
            UF_free(children);
            tag_t *refs = nullptr;
            char **roles = nullptr;
            int nr = 0;
            EXPECT_EQ(0, UF_MODL_ask_references_of_features(&f, 1, &refs, &roles, &nr));
            for (int i = 0; i < nr; i++)
                line += " " + name_of(refs[i]) + " as " + roles[i];
            UF_free(refs);
            UF_free_string_array(nr, roles);
            UF_FEATURE_SIGN sign;
            EXPECT_EQ(0, UF_MODL_ask_feature_boolean(f, &sign));
            line += " sign " + std::to_string(sign);
            double loc[3] = {0, 0, 0}, x[3], y[3];
            // The place is left out for a feature that refuses to give one, as a boolean does.
            if (UF_MODL_ask_feat_location(f, loc) == 0 && UF_MODL_ask_feat_direction(f, x, y) == 0)
                line += " at " + std::to_string(loc[2]) + " dir " + std::to_string(x[2]);
            uf_list_p_t faces = nullptr, edges = nullptr;
            EXPECT_EQ(0, UF_MODL_ask_feat_faces(f, &faces));
            EXPECT_EQ(0, UF_MODL_ask_feat_edges(f, &edges));
            line += " faces " + std::to_string(nx_list_objects(&faces).size()) + " edges " +
                    std::to_string(nx_list_objects(&edges).size());
            tag_t body = body_of(f);
            double v = 0, a = 0;
            int problems = -1;
            // A feature may have no body; the line then shows zeros and -1 instead of a
            // measurement.
            if (body != NULL_TAG)
                measure(body, &v, &a, &problems);
            // Uses the persistent id, the number that the file itself refers to. A tag would be no
            // use for comparing two sessions.
            line += " body " + std::to_string(nx_ask_persistent_id(body)) + " " + std::to_string(v) + " " +
                    std::to_string(a) + " " + std::to_string(problems);
            lines.push_back(line);
        }
        return lines;
    };
    std::vector<std::string> before = describe();
    ASSERT_EQ(3u, before.size());
    // A result of 0 from find means that the line starts with this text. What comes after "body"
    // is an id and measured numbers, which the comparison after the reopen covers.
    EXPECT_EQ(0u, before[2].find("SUBTRACT(3) <CYLINDER(1) <CYLINDER(2) CYLINDER(1) as Target Body CYLINDER(2) as "
                                 "Tool Body sign 0 faces 4 edges 4 body"))
        << before[2];
    EXPECT_NE(std::string::npos, before[1].find("p2=len+2(12.000000)"));
    // The features' own faces and edges follow the subtraction: the outer
    // side, the two rings and the outer rims; the hole's side. The hole's
    // rims are made by the subtraction, which answers the whole body.
    EXPECT_NE(std::string::npos, before[0].find(" faces 3 edges 2 ")) << before[0];
    EXPECT_NE(std::string::npos, before[1].find(" faces 1 edges 0 ")) << before[1];
    ASSERT_EQ(0, UF_PART_save());
    std::string first = read_file(path("f.prt"));
    // Throws away the whole session instead of just closing the part, so what is read next can
    // come from the file alone. UF has to be initialized again before the first call.
    nx_test_reset();
    ASSERT_EQ(0, UF_initialize());
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(path("f.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    EXPECT_EQ(before, describe());
    double tol = 0;
    ASSERT_EQ(0, UF_MODL_ask_angle_tolerance(&tol));
    EXPECT_EQ(0.25, tol);
    // Not only the texts came back: p2 names len and still holds it after the reopen.
    EXPECT_EQ(NX_ERR_BAD_STATE, UF_MODL_delete_exp("len"));
    // Saved again unchanged, the file is the same to the byte.
    ASSERT_EQ(0, UF_PART_save());
    EXPECT_EQ(first, read_file(path("f.prt")));
    // The next feature's expression takes the next number, not a freed one.
    tag_t e = NULL_TAG, g = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_exp_tag("spare=1", &e));
    ASSERT_EQ(0, cylinder(0, 0, 20, "2", "spare", &g));
    char *d = nullptr, *h = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_cylinder_parms(g, 1, &d, &h));
    // p0 to p2 belong to the two cylinders and p3 was used up by the failed one. Getting p4 after
    // a reopen means that the file keeps the next number as well.
    EXPECT_STREQ("p4=2", d);
    EXPECT_STREQ("p5=spare", h);
    UF_free(d);
    UF_free(h);
}

// Writes one sound part, changes a single entry of its text in five ways and expects each changed
// copy to be refused on opening.
TEST_F(NxSolidFeatures, AFeatureLineNamingWhatItCannotIsRefused)
{
    tag_t f = NULL_TAG;
    ASSERT_EQ(0, cylinder(0, 0, 0, "4", "2", &f));
    ASSERT_EQ(0, UF_PART_save());
    const std::string good = read_file(path("f.prt"));
    // The file refers to objects by persistent id, so these numbers are what the replacements
    // below search for.
    const long long body = nx_ask_persistent_id(body_of(f));
    int n = 0;
    tag_t *exps = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_exps_of_feature(f, &n, &exps));
    ASSERT_EQ(2, n);
    const long long exp = nx_ask_persistent_id(exps[0]);
    UF_free(exps);
    ASSERT_EQ(0, UF_PART_close_all());
    // Changes the first match in a fresh copy of the sound text, so the cases do not add up. A
    // pattern that is not found fails the test here; otherwise the unchanged text would be blamed
    // for opening.
    auto replaced = [&](const std::string &from, const std::string &to) {
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(std::string::npos, at) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Stops after the first id without closing the bracket, so the rest of the list stays as it
    // was.
    const std::string params = "\"params\":[" + std::to_string(exp);
    // Each case keeps the text readable and breaks one link or count. The last one gives a plain
    // cylinder the role name "Tool Body".
    const std::string cases[] = {
        replaced(params, "\"params\":[" + std::to_string(body)),                          // a body as a parameter
        replaced("\"body\":" + std::to_string(body), "\"body\":" + std::to_string(exp)),  // an expression as body
        replaced(params, "\"params\":[999999"),                                           // nothing of that id
        replaced("\"xdir\":[", "\"xdir\":[1,"),                                           // four values
        replaced("\"type\":\"CYLINDER\"", "\"roles\":[\"Tool Body\"],\"type\":\"CYLINDER\""),
    };
    for (const std::string &text : cases) {
        write_file(path("bad.prt"), text);
        tag_t opened = NULL_TAG;
        UF_PART_load_status_t ls;
        EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("bad.prt").c_str(), &opened, &ls));
        UF_PART_free_load_status(&ls);
        // Closes whatever may have stayed open, so one round cannot disturb the next.
        UF_PART_close_all();
    }
    // The sound file opens.
    write_file(path("bad.prt"), good);
    tag_t opened = NULL_TAG;
    UF_PART_load_status_t ls;
    // Same path and same steps with the unchanged text, so the refusals above come from the
    // changes and not from the way the file was written.
    EXPECT_EQ(0, UF_PART_open(path("bad.prt").c_str(), &opened, &ls));
    UF_PART_free_load_status(&ls);
}

// Goes the whole way from a built part through the listing program to a kernel file, which a
// second program then reads.
TEST_F(NxSolidFeatures, TheExamplePartListsItsFeatureBodies)
{
    ASSERT_EQ(0, UF_PART_close_all());
    int status = nxb_build_part(path("ex.prt"), 1, nxb_feature_example_rows(), nullptr);
    SKIP_UNSERVED(status);
    ASSERT_EQ(0, status);
    std::string xmt = path("ex.xmt_txt");
    // This run does two things: it prints a line for each expected feature and writes the solid
    // bodies to the --xmt file that the second run needs.
    program_run run = run_program(NXPART_LIST_PROGRAM, {"--xmt", xmt, path("ex.prt")}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    const std::string &out = run.output;
    // Volumes and areas in mm^3 and mm^2, as the listing prints them.
    struct Row {
        const char *name;
        double volume;
    } rows[] = {
        {"UNITE(3)", 24 + 6 * SF_PI},
        {"SUBTRACT(6)", 24000 - 500 * SF_PI},
        {"EXTRUDED(7)", 500},
        {"REVOLVED(8)", 9 * SF_PI},
    };
    for (const Row &r : rows) {
        // Looks for the feature's name and cuts the text at the end of that line, so that a volume
        // from the next feature cannot be taken by mistake.
        size_t at = out.find(std::string("feature ") + r.name);
        ASSERT_NE(std::string::npos, at) << r.name << "\n" << out;
        std::string line = out.substr(at, out.find('\n', at) - at);
        size_t v = line.find(" volume ");
        ASSERT_NE(std::string::npos, v) << line;
        // The 8 skips " volume " with its two spaces, which leaves atof at the first digit.
        EXPECT_NEAR(r.volume, std::atof(line.c_str() + v + 8), 1e-6 * r.volume) << line;
        EXPECT_NE(std::string::npos, line.find(" check ok")) << line;
    }
    EXPECT_NE(std::string::npos, out.find("area 89.69911184")) << out;  // 52 + 12 pi
    // Beside them the cubes of nxb_add_local_example_rows and
    // nxb_add_form_example_rows (local_features_test.cpp).
    EXPECT_NE(std::string::npos, out.find("filed 13 solid bodies")) << out;
    program_run listed = run_program(KERNEL_LIST_PROGRAM, {"--mm", xmt}, dir.string());
    ASSERT_EQ(0, listed.exit_code) << listed.output;
    size_t valid = 0;
    // Counts the matches; at++ steps past the start of the last one, without which the loop would
    // find it again without end.
    for (size_t at = 0; (at = listed.output.find("check valid", at)) != std::string::npos; at++)
        valid++;
    // The same 13 that the first program says it filed, so each body written was read back and
    // found valid.
    EXPECT_EQ(13u, valid) << listed.output;
}

}  // namespace
