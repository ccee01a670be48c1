// Parameter texts as numbers, and the readers that turn NX's cylinders,
// spheres, cones, blocks and bosses into store primitives: their values
// against the feature's parameters in the part's units (millimetre and
// inch parts), their texts, and the cylinder's and block's solids judged
// by Open CASCADE against closed forms.
#include "gco/records/rec_psol.h"
#include "gco/store/store.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_read/nx_read_fixture.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fixture for tests that need an NX session. The parameter cache is reset by a free function with
// no argument, so it does not belong to a fixture object; clearing it before and after each test
// keeps one test's parts out of the next test's lookups.
class FeatureParameters : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        reset_feature_parameter_cache();
    }
    void TearDown() override
    {
        reset_feature_parameter_cache();
        NxReadTest::TearDown();
    }
    // Units are 1 for millimetres and 2 for inches. A failure is recorded but does not stop the
    // caller, because gtest's ASSERT macros cannot be used in a function that returns a value; the
    // tag is then whatever NX left in it, NULL_TAG at the start.
    tag_t new_part(const char *file, int units)
    {
        tag_t part = NULL_TAG;
        EXPECT_EQ(0, UF_PART_new(path(file).c_str(), units, &part));
        return part;
    }
    // Takes no part: the expression lands in the part NX is working on, so call it after new_part
    // for the part meant and before making the next one. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void exp(const char *text)
    {
        tag_t t = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_exp_tag(text, &t)) << text;
    }
    // NX allocates the tag array even though only the count is wanted, so it is handed back with
    // UF_free.
    int exp_count(tag_t part)
    {
        int n = 0;
        tag_t *tags = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_exps_of_part(part, &n, &tags));
        UF_free(tags);
        return n;
    }
};

TEST_F(FeatureParameters, TextsEvaluateThroughThePartsExpressionsOrNx)
{
    tag_t part = new_part("p.prt", 1);
    exp("p5=10");
    exp("p7=4");
    exp("p3=p7");
    // Counted after the three expressions are made, so the comparison at the end sees only what
    // the evaluations themselves add.
    const int before = exp_count(part);
    struct Case {
        const char *text;
        double value;
    } cases[] = {
        {"p5=10", 10.0},                                    // the expression itself
        {"p7", 4.0},                                        // the right-hand side of p3=p7
        {"12.5", 12.5},   {"-3e2", -300.0}, {"2*5", 10.0},  // NX's value, not the leading 2
        {"p9=2*5", 10.0}, {"p5*2", 20.0},   {"abc", 0.0},  {"", 0.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(c.value, eval_feature_parameter_expression(c.text, part)) << c.text;
    // A null text gives 0.0 just as the empty one does.
    EXPECT_DOUBLE_EQ(0.0, eval_feature_parameter_expression(nullptr, part));
    EXPECT_EQ(before, exp_count(part)) << "a temporary expression stayed in the part";
    // 0.0 is also a legitimate value, so the result alone cannot show that 'abc' failed; the log
    // line does.
    EXPECT_TRUE(logged("parameter expression 'abc' cannot be evaluated")) << progress();
}

TEST_F(FeatureParameters, EachPartKeepsItsOwnExpressions)
{
    tag_t a = new_part("a.prt", 1);
    exp("p5=10");
    EXPECT_DOUBLE_EQ(10.0, eval_feature_parameter_expression("p5=10", a));
    // Making b moves NX's current part from a to b, so the two calls that follow create and edit
    // b's p5 and leave a's at 10.
    tag_t b = new_part("b.prt", 1);
    exp("p5=10");
    ASSERT_EQ(0, UF_MODL_edit_exp("p5=7"));
    // The texts differ, so b's p5=7 is found in b; a's p5=10 is not.
    EXPECT_DOUBLE_EQ(7.0, eval_feature_parameter_expression("p5=7", b));
    // Asked while b is the displayed part: the part argument decides, not what NX is showing.
    EXPECT_DOUBLE_EQ(10.0, eval_feature_parameter_expression("p5=10", a));
    EXPECT_DOUBLE_EQ(7.0, eval_feature_parameter_expression("p5=7", NULL_TAG)) << "the displayed part is b";
}

// One feature made through the stand-in and handed to its reader with the
// placement NX gives, as the reader pass does.
struct primitive_case {
    // Selects the reader in read(); a kind that is not one of the four named there goes to the
    // boss reader.
    const char *kind;
    int units;  // 1 millimetres, 2 inches
    // Placement in part units: a point, followed for cylinders and cones by the axis direction.
    // {1, 2, 3, 1, 0, 0} starts at (1, 2, 3) and runs along x.
    std::vector<double> values;
    // Sizes as NX takes them, diameters rather than radii: diameter and height for a cylinder,
    // diameter for a sphere, base diameter, top diameter and height for a cone, three edge lengths
    // for a block.
    std::vector<std::string> texts;
};

class PrimitiveReaders : public FeatureParameters {
protected:
    // The reader's status; `tag` the feature.
    int read(const primitive_case &c, tag_t *tag)
    {
        // The file name is the same on every call, so a test that reads twice closes its parts and
        // resets the cache in between.
        new_part("f.prt", c.units);
        nxb_object row;
        row.feature = c.kind;
        row.values = c.values;
        row.texts = c.texts;
        EXPECT_EQ(0, nxb_add_feature(row, made_, tag)) << c.kind;
        made_.push_back(*tag);
        feat_reader_args a;
        a.tag = *tag;
        a.name = c.kind;
        UF_MODL_ask_feat_location(*tag, a.location);
        UF_MODL_ask_feat_direction(*tag, a.xdir, a.ydir);
        a.store = &store_;
        // The reader takes its entry id from here and moves it on, so callers wanting the id must
        // copy next_ before the call.
        a.next_gco_id = &next_;
        const std::string k = c.kind;
        if (k == "CYLINDER")
            return RD_cylinder_feature_UG(&a);
        if (k == "SPHERE")
            return RD_sphere_feature_UG(&a);
        if (k == "CONE")
            return RD_cone_feature_UG(&a);
        if (k == "BLOCK")
            return RD_block_feature_UG(&a);
        return RD_boss_feature_UG(&a);
    }
    // The checked store entry of one feature. Kinds are 1 sphere, 2 block, 3 cylinder, 4 cone and
    // 20 boss. Callers cast the result's prim by kind: prot for 1, 3 and 4, ppipd for 2, pboss for
    // 20.
    const psol *entry(int id, tag_t tag, int kind)
    {
        EXPECT_LT(id, store_.num_ents);
        // EXPECT_LT only records the failure, so the index is tested again before it is used.
        if (id >= store_.num_ents)
            return nullptr;
        const gco_data &e = store_.gco_data[id];
        EXPECT_EQ(PRIMSOL, e.header->entity_type);
        EXPECT_EQ('g', e.header->usage);
        EXPECT_EQ((int)tag, e.he_id);
        const psol *p = static_cast<const psol *>(e.entity);
        EXPECT_EQ(kind, p->psol_type);
        return p;
    }
    std::vector<tag_t> made_;
    int next_ = 0;
};

// "p12=20" and 0.5 give "p12*0.5".
std::string halved(const char *text)
{
    std::string s = text;
    // With no '=' in the text, find returns npos and substr keeps all of it: "20" gives "20*0.5".
    return s.substr(0, s.find('=')) + "*0.5";
}

TEST_F(PrimitiveReaders, RotationalPrimitivesKeepTheFeaturesValuesInPartUnits)
{
    struct Case {
        primitive_case c;
        int kind;
        // The end is the start moved by the height along the axis: (1, 2, 3) along x by 2 gives
        // (3, 2, 3). Cylinders and spheres keep their radius in r2 with r1 at 0, while a cone has
        // its base in r1 and its top in r2. A sphere's two points coincide and its height is 0.
        double start[3], end[3], r1, r2, height;
    } cases[] = {
        {{"CYLINDER", 1, {0, 0, 0, 0, 0, 1}, {"20", "50"}}, 3, {0, 0, 0}, {0, 0, 50}, 0, 10, 50},
        {{"CYLINDER", 2, {1, 2, 3, 1, 0, 0}, {"0.75", "2"}}, 3, {1, 2, 3}, {3, 2, 3}, 0, 0.375, 2},
        {{"SPHERE", 1, {1, 2, 3}, {"30"}}, 1, {1, 2, 3}, {1, 2, 3}, 0, 15, 0},
        {{"SPHERE", 2, {0, 0, 1}, {"1.5"}}, 1, {0, 0, 1}, {0, 0, 1}, 0, 0.75, 0},
        {{"CONE", 1, {0, 0, 0, 0, 1, 0}, {"40", "10", "30"}}, 4, {0, 0, 0}, {0, 30, 0}, 20, 5, 30},
        {{"CONE", 1, {0, 0, 0, 0, 0, 1}, {"40", "0", "30"}}, 4, {0, 0, 0}, {0, 0, 30}, 20, 0, 30},
        {{"CONE", 1, {0, 0, 0, 0, 0, 1}, {"40", "1e-8", "30"}}, 4, {0, 0, 0}, {0, 0, 30}, 20, 0, 30},
        {{"CONE", 2, {0, 0, 0, 0, 0, 1}, {"2", "0.5", "1"}}, 4, {0, 0, 0}, {0, 0, 1}, 1, 0.25, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.c.kind) + (k.c.units == 2 ? " inch" : " mm") + " " + k.c.texts[0]);
        tag_t tag = NULL_TAG;
        const int id = next_;
        ASSERT_EQ(0, read(k.c, &tag));
        EXPECT_EQ(id + 1, next_);
        const psol *p = entry(id, tag, k.kind);
        ASSERT_NE(nullptr, p);
        const prot *r = static_cast<const prot *>(p->prim);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(k.start[i], r->point1[i], 1e-12);  // part units
            EXPECT_NEAR(k.end[i], r->point2[i], 1e-12);
        }
        EXPECT_NEAR(k.r1, r->radius1, 1e-12);
        // The top diameter 1e-8 would halve to 5e-9, far outside this tolerance, so the case
        // passes only if the reader turns so small a top radius into a true 0.
        EXPECT_NEAR(k.r2, r->radius2, 1e-12);
        EXPECT_NEAR(k.height, r->height, 1e-12);
        // Each kind fills only some of these, so all five start null for the common loop that
        // frees them.
        char *d = nullptr, *h = nullptr, *top = nullptr, *angle = nullptr, *base = nullptr;
        if (k.kind == 3) {
            ASSERT_EQ(0, UF_MODL_ask_cylinder_parms(tag, 1, &d, &h));
            // NX holds a diameter and the store a radius, so the stored text must be the
            // diameter's expression times 0.5, keeping the radius tied to the expression instead
            // of to a bare number.
            EXPECT_STREQ(halved(d).c_str(), r->radius2_exp);
            EXPECT_STREQ(h, r->height_exp);
            EXPECT_STREQ("0.0", r->radius1_exp);
        } else if (k.kind == 1) {
            ASSERT_EQ(0, UF_MODL_ask_sphere_parms(tag, 1, &d));
            EXPECT_STREQ(halved(d).c_str(), r->radius2_exp);
            EXPECT_STREQ("0.0", r->height_exp);
        } else {
            ASSERT_EQ(0, UF_MODL_ask_cone_parms(tag, 1, &base, &top, &h, &angle));
            EXPECT_STREQ(halved(base).c_str(), r->radius1_exp);
            EXPECT_STREQ(h, r->height_exp);
        }
        for (char *s : {d, h, top, angle, base})
            UF_free(s);
        // The next case makes f.prt again. The store is not emptied, so ids run on from case to
        // case.
        UF_PART_close_all();
        reset_feature_parameter_cache();
    }
}

TEST_F(PrimitiveReaders, BlockAndBossKeepPlacementSizesAndTexts)
{
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, read({"BLOCK", 2, {1, 2, 3}, {"4", "2.5", "0.5"}}, &tag));
    const psol *p = entry(0, tag, 2);
    ASSERT_NE(nullptr, p);
    const ppipd *b = static_cast<const ppipd *>(p->prim);
    char *size[3] = {nullptr, nullptr, nullptr};
    ASSERT_EQ(0, UF_MODL_ask_block_parms(tag, 1, size));
    const double lengths[3] = {4, 2.5, 0.5}, origin[3] = {1, 2, 3};
    for (int i = 0; i < 3; i++) {
        EXPECT_DOUBLE_EQ(lengths[i], b->lengths[i]);  // inches, as the part
        EXPECT_DOUBLE_EQ(origin[i], b->origin[i]);
        EXPECT_STREQ(size[i], b->length_exps[i]);
        UF_free(size[i]);
    }
    EXPECT_STREQ("0.0", b->extra_exp);

    // A boss on a block's top face: its sizes and texts, its placement in
    // the feature information.
    ASSERT_EQ(0, UF_PART_close_all());
    reset_feature_parameter_cache();
    new_part("boss.prt", 1);
    nxb_object cube;
    cube.feature = "BLOCK";
    cube.values = {0, 0, 0};
    cube.texts = {"10", "10", "10"};
    // Despite its name, body receives the tag of the block feature, as nxb_add_feature gives for
    // every row here.
    tag_t body = NULL_TAG, boss = NULL_TAG;
    ASSERT_EQ(0, nxb_add_feature(cube, {}, &body));
    nxb_object row;
    row.feature = "BOSS";
    // The first three numbers put the boss at (5, 5, 10), the middle of the top face of the 10 mm
    // cube standing on the origin.
    row.values = {5, 5, 10, 0, 0, 1, 1, 0, 0, 5, 5, 10};
    row.texts = {"4", "3", "5"};
    // An index into the feature list passed with the row: 0 is the cube in {body}.
    row.members = {0};
    ASSERT_EQ(0, nxb_add_feature(row, {body}, &boss));
    // Filled by hand because read() would start a new part, and the boss needs the one that holds
    // the cube.
    feat_reader_args a;
    a.tag = boss;
    UF_MODL_ask_feat_location(boss, a.location);
    UF_MODL_ask_feat_direction(boss, a.xdir, a.ydir);
    a.store = &store_;
    next_ = store_.num_ents;
    a.next_gco_id = &next_;
    const int id = next_;
    ASSERT_EQ(0, RD_boss_feature_UG(&a));
    p = entry(id, boss, 20);
    ASSERT_NE(nullptr, p);
    const pboss *r = static_cast<const pboss *>(p->prim);
    EXPECT_DOUBLE_EQ(4.0, r->diameter);
    EXPECT_DOUBLE_EQ(3.0, r->height);
    EXPECT_DOUBLE_EQ(5.0, r->taper_angle);
    char *d = nullptr, *h = nullptr, *t = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_boss_parms(boss, 1, &d, &h, &t));
    EXPECT_STREQ(d, r->diameter_exp);
    EXPECT_STREQ(h, r->height_exp);
    EXPECT_STREQ(t, r->taper_angle_exp);
    UF_free(d);
    UF_free(h);
    UF_free(t);
    for (int k = 0; k < 3; k++) {
        // Compared with what NX reported for this boss, not with the row's numbers, so the test
        // checks that the reader carries the placement through unchanged.
        EXPECT_DOUBLE_EQ(a.location[k], r->info->location[k]);
        EXPECT_DOUBLE_EQ(a.xdir[k], r->info->x_direction[k]);
    }
}

// The second case shows the missing normalisation: x = (1, 0, 0) and y = (0, 2, 0) give z = (0, 0,
// 2), where a unit axis would be (0, 0, 1).
TEST_F(PrimitiveReaders, BlockZAxisIsTheUnnormalisedCrossProduct)
{
    struct Case {
        double x[3], y[3], z[3];
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{1, 0, 0}, {0, 2, 0}, {0, 0, 2}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    tag_t tag = NULL_TAG;
    new_part("z.prt", 1);
    nxb_object row;
    row.feature = "BLOCK";
    row.values = {0, 0, 0};
    row.texts = {"1", "2", "3"};
    ASSERT_EQ(0, nxb_add_feature(row, {}, &tag));
    // One feature serves all cases; only the directions in the arguments change, and each call
    // adds a further entry to the store.
    for (const Case &c : cases) {
        feat_reader_args a;
        a.tag = tag;
        std::memcpy(a.xdir, c.x, sizeof c.x);
        std::memcpy(a.ydir, c.y, sizeof c.y);
        a.store = &store_;
        a.next_gco_id = &next_;
        const int id = next_;
        ASSERT_EQ(0, RD_block_feature_UG(&a));
        const ppipd *b = static_cast<const ppipd *>(entry(id, tag, 2)->prim);
        for (int i = 0; i < 3; i++)
            EXPECT_DOUBLE_EQ(c.z[i], b->z_axis[i]);
    }
}

TEST_F(PrimitiveReaders, CylinderAndBlockMakeTheSolidsOfTheirParameters)
{
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, read({"CYLINDER", 1, {10, 0, 5, 0, 1, 0}, {"20", "50"}}, &tag));
    const prot *c = static_cast<const prot *>(entry(0, tag, 3)->prim);
    // Axis and height are both taken from the two stored points, here (10, 0, 5) and (10, 50, 5).
    // They must differ, since gp_Dir cannot be built from a zero vector.
    gp_Pnt s(c->point1[0], c->point1[1], c->point1[2]), e(c->point2[0], c->point2[1], c->point2[2]);
    // The store keeps millimetres here; the kernel is given them as they are.
    BRepPrimAPI_MakeCylinder cyl(gp_Ax2(s, gp_Dir(gp_Vec(s, e))), c->radius2, s.Distance(e));
    ASSERT_TRUE(BRepCheck_Analyzer(cyl.Shape()).IsValid());
    GProp_GProps g;
    BRepGProp::VolumeProperties(cyl.Shape(), g);
    // Open CASCADE's properties assume unit density, so Mass() is the volume, about 15708. The
    // stored radius is 10, half the text "20".
    EXPECT_NEAR(M_PI * 10 * 10 * 50, g.Mass(), 1e-6 * g.Mass());  // mm^3
    EXPECT_NEAR(25.0, g.CentreOfMass().Y(), 1e-9);                // mm

    ASSERT_EQ(0, UF_PART_close_all());
    reset_feature_parameter_cache();
    // The cylinder's entry is still in the store, so the block becomes entry 1.
    ASSERT_EQ(0, read({"BLOCK", 1, {1, 2, 3}, {"4", "5", "6"}}, &tag));
    const ppipd *b = static_cast<const ppipd *>(entry(1, tag, 2)->prim);
    // gp_Ax2 takes the main axis first and the x direction second, and derives y itself. gp_Dir
    // normalises, so the length of the stored z axis has no effect on the box.
    gp_Ax2 frame(gp_Pnt(b->origin[0], b->origin[1], b->origin[2]), gp_Dir(b->z_axis[0], b->z_axis[1], b->z_axis[2]),
                 gp_Dir(b->x_axis[0], b->x_axis[1], b->x_axis[2]));
    BRepPrimAPI_MakeBox box(frame, b->lengths[0], b->lengths[1], b->lengths[2]);
    ASSERT_TRUE(BRepCheck_Analyzer(box.Shape()).IsValid());
    BRepGProp::VolumeProperties(box.Shape(), g);
    EXPECT_NEAR(120.0, g.Mass(), 1e-9);  // mm^3
    // Corner plus half the edge on each axis: 1 + 4/2 = 3, 2 + 5/2 = 4.5 and 3 + 6/2 = 6. Three
    // different edges make a swapped axis show up.
    EXPECT_NEAR(3.0, g.CentreOfMass().X(), 1e-9);
    EXPECT_NEAR(4.5, g.CentreOfMass().Y(), 1e-9);
    EXPECT_NEAR(6.0, g.CentreOfMass().Z(), 1e-9);
}

TEST_F(PrimitiveReaders, AFailedEnquiryMakesNothing)
{
    new_part("n.prt", 1);
    nxb_object row;
    row.feature = "SPHERE";
    row.values = {0, 0, 0};
    row.texts = {"5"};
    tag_t sphere = NULL_TAG;
    ASSERT_EQ(0, nxb_add_feature(row, {}, &sphere));
    // A sphere asked as each of the others: NX refuses every enquiry.
    feat_reader_args a;
    a.tag = sphere;
    a.store = &store_;
    a.next_gco_id = &next_;
    feat_reader_t readers[] = {RD_cylinder_feature_UG, RD_cone_feature_UG, RD_block_feature_UG, RD_boss_feature_UG};
    for (feat_reader_t r : readers)
        EXPECT_EQ(-2, r(&a));
    // A refused enquiry must leave both the id counter and the store untouched, or later ids would
    // no longer match their entries.
    EXPECT_EQ(0, next_);
    EXPECT_EQ(0, store_.num_ents);
    // With children in the table the body cannot be rebuilt without it.
    std::vector<feat> table(1);
    table[0].num_childs = 1;
    // The arguments only point into the vector, so table has to outlive the call.
    a.feats = table.data();
    a.count = 1;
    // The enquiry is refused as before; the child recorded in the table is what changes the status
    // from -2 to -99. The store still gains nothing.
    EXPECT_EQ(-99, RD_cylinder_feature_UG(&a));
    EXPECT_EQ(0, store_.num_ents);
}

}  // namespace
