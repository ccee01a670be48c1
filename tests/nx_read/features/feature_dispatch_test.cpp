// The feature reader pass: the reader each type reaches, how its status is
// booked in the table and the body's node, which entries get the feature's
// name, the first instance of a set read as its master, and the entry that
// reads one feature for a face.
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_dispatch.h"
#include "nx_read/features/feature_rollback.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_iset.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_history_example.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// What a stand-in reader does: the status it gives and whether it makes an
// entry; every call is noted by the reader's name.
struct script {
    int status = 0;
    bool make = true;
};
// Both are file-wide because a reader is a plain function pointer and cannot carry the fixture.
// SetUp clears them, so no script or noted call reaches the next test.
std::map<std::string, script> scripts;
std::vector<std::string> calls;

// Status and entry are independent, so a test can script pairs such as 0 without an entry or -2
// with one. The call is noted first, so readers that fail are listed too.
int scripted(const char *who, feat_reader_args *a)
{
    calls.push_back(who);
    const script &s = scripts[who];
    if (s.make) {
        // The store picks the id and next_gco_id moves one past it. With make false both stay as
        // they were, which is how a test shows a reader that made nothing.
        int id = add_gco_entry(a->store);
        a->store->gco_data[id].header = create_entity_header(600, PRIMSOL, 0, 'm', 'y', 'y', 'n');
        a->store->gco_data[id].he_id = (int)a->tag;
        *a->next_gco_id = id + 1;
    }
    return s.status;
}

int block_reader(feat_reader_args *a)
{
    return scripted("block", a);
}
int blend_reader(feat_reader_args *a)
{
    return scripted("blend", a);
}
int var_blend_reader(feat_reader_args *a)
{
    return scripted("var_blend", a);
}
int cylinder_reader(feat_reader_args *a)
{
    return scripted("cylinder", a);
}
int hole_reader(feat_reader_args *a)
{
    return scripted("hole", a);
}
int pocket_reader(feat_reader_args *a)
{
    return scripted("pocket", a);
}
int iset_reader(feat_reader_args *a)
{
    return scripted("iset", a);
}

class FeatureDispatch : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("h.prt").c_str(), 1, &part));
        ASSERT_EQ(0, nxb_make_history_features(&ex));
        clear_mirror_set_table();
        scripts.clear();
        calls.clear();
        swap("BLOCK", 0, block_reader);
        swap("BLEND", 0, blend_reader);
        // The second argument picks between readers of one type: BLEND has the plain one at 0 and
        // the variable radius one at 1. Types not swapped here keep their own reader.
        swap("BLEND", 1, var_blend_reader);
        swap("CYLINDER", 0, cylinder_reader);
        swap("SIMPLE HOLE", 0, hole_reader);
        swap("RECT_POCKET", 0, pocket_reader);
        swap("CIRCULAR_ISET", 0, iset_reader);
        qxl_debug_set = true;
        qxl_debug_value = "2";
    }
    void TearDown() override
    {
        for (auto &s : saved)
            *s.first = s.second;
        qxl_debug_set = false;
        qxl_debug_value.clear();
        clear_mirror_set_table();
        NxReadTest::TearDown();
    }
    // The slot's address is kept with the reader it held, so restoring needs no lookup. For a type
    // without a slot the assertion leaves this helper before anything is saved or written.
    void swap(const char *type, int alternate, feat_reader_t reader)
    {
        feat_reader_t *slot = feature_reader_slot(type, alternate);
        ASSERT_NE(nullptr, slot) << type;
        saved.emplace_back(slot, *slot);
        *slot = reader;
    }
    // Runs the pass over the features, in that order, as one body's.
    int pass(const std::vector<tag_t> &features)
    {
        uf_list_p_t list = nullptr;
        UF_MODL_create_list(&list);
        for (tag_t f : features)
            UF_MODL_put_list_item(list, f);
        int n = (int)features.size();
        // Rows, codes and node start afresh in each pass, but the store does not: new entries
        // follow those already there. A test that expects fixed entry ids must therefore empty the
        // store before another pass.
        table.assign((size_t)n, feat());
        int prim_ops = 0;
        lhis = load_feat_table(n, table.data(), list, &prim_ops);
        // The pass changes lhis in place, so the count it started from is kept for comparison.
        lines_before = lhis;
        // The -5 marks a row whose code the pass has not written, which a 0 could not show, since
        // 0 is also the code for no boolean.
        codes.assign((size_t)n, -5);
        node = Feature_process_list();
        int processed = 0, ps = 0;
        // Goes in as the first free entry id and comes out one past the last entry made: from an
        // empty store, a block that makes one entry leaves it at 1.
        next = store_.num_ents;
        int status = RD_feature_list_UG(ex.body_a, list, n, table.data(), 0, 1, &lhis, &ps, &node, prim_ops, &processed,
                                        codes.data(), &store_, &next);
        UF_MODL_delete_list(&list);
        return status;
    }
    // An entry without a name gives an empty string. The text handed back is heap memory that
    // belongs to the caller, so it is copied and then freed.
    std::string tag_of(int id)
    {
        char *t = get_tag_attribute(store_.gco_data, id);
        std::string out = t ? t : "";
        free(t);
        return out;
    }
    std::string name_of(tag_t f) { return ask_feat_text(UF_MODL_ask_feat_name, f, "name"); }
    bool suppressed(tag_t f)
    {
        int s = 0;
        EXPECT_EQ(0, UF_MODL_ask_suppress_feature(f, &s));
        return s != 0;
    }

    nxb_history_example ex;
    std::vector<std::pair<feat_reader_t *, feat_reader_t>> saved;
    std::vector<feat> table;
    std::vector<int> codes;
    Feature_process_list node;
    // After a pass, lhis is the number of history lines left and next is the next free entry id.
    int lhis = 0, lines_before = 0, next = 0;
};

// The block succeeds in each case and takes entry 0, so row 1 and entry 1 belong to the first
// pocket. Both pockets follow the same script, hence counts of 0 or 2.
TEST_F(FeatureDispatch, EachStatusIsBookedAsTheContractSays)
{
    struct Case {
        const char *name;
        script pocket;  // both pockets
        // The value the pass returns, the two counts in the node, and the class row 1 ends with.
        int result, failed, partial, class_after;
        bool tagged;
    };
    const Case cases[] = {
        {"read", {0, true}, 0, 0, 0, FEAT_OPER, true},
        {"partly read", {-1, true}, 0, 0, 2, FEAT_OPER, true},
        {"failed", {-2, false}, 0, 2, 0, FEAT_SUPPRESSED, false},
        {"no history line", {-3, false}, 0, 0, 0, FEAT_NOPROCESS, false},
        {"a positive NX status", {672001, false}, 0, 2, 0, FEAT_SUPPRESSED, false},
        {"body given up", {-99, false}, -99, 0, 0, FEAT_OPER, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the ids start at 0 again. Otherwise entry 1 would still be the pocket of the first
        // case, name included, and the cases without an entry would find it.
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        scripts["pocket"] = c.pocket;
        EXPECT_EQ(c.result, pass({ex.block, ex.pocket1, ex.pocket2}));
        EXPECT_EQ(c.failed, node.num_failed);
        EXPECT_EQ(c.partial, node.num_partial);
        EXPECT_EQ(c.class_after, table[1].ftype_id);
        // Expected in all cases, even when the reader fails or gives up the body, so a written
        // code does not prove that the row was read.
        EXPECT_EQ(OPER_POCKET, codes[1]);
        EXPECT_EQ(c.tagged, tag_of(1) == name_of(ex.pocket1));
        if (c.result == -99) {
            EXPECT_EQ(-5, codes[2]) << "the rows after a body given up stay unread";
            EXPECT_EQ(1, next) << "the block's entry alone";
        } else {
            // A pocket that drops out takes its history line with it.
            EXPECT_EQ(lines_before - (c.class_after == FEAT_OPER ? 0 : 2), lhis);
        }
    }
    // A positive status is booked like -2: two failures and two history lines fewer. The log keeps
    // the number itself.
    EXPECT_TRUE(logged("reader status 672001 taken as not processed"));
}

TEST_F(FeatureDispatch, AnUnknownTypeFailsWithoutNamingAnyEntry)
{
    tag_t widget = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_feature("WIDGET", 0, nullptr, &widget));
    EXPECT_EQ(0, pass({ex.block, widget}));
    EXPECT_EQ(FEAT_SUPPRESSED, table[1].ftype_id);
    EXPECT_EQ(1, node.num_failed);
    EXPECT_EQ(1, next) << "the block's entry alone";
    EXPECT_EQ(name_of(ex.block), tag_of(0));
    // The row must not keep a valid id here, since 0 would point at the block's entry.
    EXPECT_EQ(-1, table[1].gco_id);
    EXPECT_EQ(-5, codes[1]) << "an unknown type leaves its code";
}

// When asked for, the variable radius reader goes first and the plain one is the fallback. With
// status -2 both are called in that order, and because the second succeeds the blend does not
// count as failed.
TEST_F(FeatureDispatch, BlendReadsTheVariableRadiusReaderOnlyWhenAsked)
{
    struct Case {
        const char *var_blend_env;
        int var_status;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {nullptr, 0, {"block", "pocket", "pocket", "cylinder", "blend"}},
        {"1", 0, {"block", "pocket", "pocket", "cylinder", "var_blend"}},
        {"1", -2, {"block", "pocket", "pocket", "cylinder", "var_blend", "blend"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.var_blend_env ? c.var_blend_env : "unset");
        env("QX_UG_VAR_BLEND", c.var_blend_env);
        scripts["var_blend"] = {c.var_status, c.var_status == 0};
        // The store may keep the entries of earlier cases because no id is checked here, but the
        // calls would add up and must be emptied.
        calls.clear();
        EXPECT_EQ(0, pass({ex.block, ex.pocket1, ex.pocket2, ex.cylinder, ex.blend}));
        EXPECT_EQ(c.calls, calls);
        EXPECT_EQ(OPER_FILLET, codes[4]);
        EXPECT_EQ(0, node.num_failed);
    }
}

TEST_F(FeatureDispatch, APrimitiveReaderThatMadeNothingDidNotReadItsFeature)
{
    // The cylinder's reader answers 0 but makes no entry: without children
    // the feature fails; with the blend on it, the body is given up.
    scripts["cylinder"] = {0, false};
    EXPECT_EQ(-99, pass({ex.block, ex.pocket1, ex.pocket2, ex.cylinder, ex.blend}));
    EXPECT_TRUE(logged("nothing made - not processed"));

    tag_t widget = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_feature("CYLINDER", 0, nullptr, &widget));
    // The first pass left entries of the block and the pockets. Emptying the store makes the new
    // block's entry number 0, the one read below.
    free_gco_block(&store_);
    init_gco_block(&store_, 5);
    EXPECT_EQ(0, pass({ex.block, widget}));
    EXPECT_EQ(FEAT_SUPPRESSED, table[1].ftype_id);
    EXPECT_EQ(1, node.num_failed);
    EXPECT_EQ(-1, table[1].gco_id) << "no row points at an entry its reader did not make";
    EXPECT_EQ(name_of(ex.block), tag_of(0)) << "the block's entry keeps its own name";
}

TEST_F(FeatureDispatch, AMetaFeatureNamesTheLastEntryMadeBeforeItUnlessNamed)
{
    tag_t meta = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_feature("META", 0, nullptr, &meta));
    std::string meta_name = name_of(meta);
    struct Case {
        const char *name;
        script block;
        std::string tag;
    };
    // Status -2 with an entry leaves entry 0 unnamed, because a failed block does not lend its
    // name, so the META's name goes there. With status 0 the block's name is already in place and
    // stays. The META makes no entry, so next is 1 in both cases.
    const Case cases[] = {
        {"unnamed entry", {-2, true}, meta_name},
        {"named entry", {0, true}, name_of(ex.block)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        scripts["block"] = c.block;
        EXPECT_EQ(0, pass({ex.block, meta}));
        EXPECT_EQ(1, next);
        EXPECT_EQ(c.tag, tag_of(0));
    }
    // A META that is read before anything of its body was made names no
    // entry: the store's first entry belongs to something else.
    free_gco_block(&store_);
    init_gco_block(&store_, 5);
    int other = add_gco_entry(&store_);
    store_.gco_data[other].header = create_entity_header(600, POINT, 0, 'm', 'y', 'y', 'n');
    // Here next starts at 1 although this pass has made nothing. Taking the entry before next as
    // the last one made would wrongly name entry 0.
    EXPECT_EQ(0, pass({meta}));
    EXPECT_EQ("", tag_of(other));
}

TEST_F(FeatureDispatch, TheFirstInstanceOfASetIsReadAsItsMaster)
{
    uf_list_p_t instances = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_instance(ex.iset, &instances));
    tag_t first = NULL_TAG, second = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_list_item(instances, 0, &first));
    ASSERT_EQ(0, UF_MODL_ask_list_item(instances, 1, &second));
    UF_MODL_delete_list(&instances);
    tag_t asked = NULL_TAG;
    // Asked with the second instance, so handing back the tag it was given would not pass.
    EXPECT_EQ(0, ask_first_instance_ug(second, &asked));
    EXPECT_EQ(first, asked);

    std::string inst = name_of(first), master = name_of(ex.hole);
    EXPECT_EQ(0, pass({ex.block_b, ex.hole, ex.iset, first}));
    const feat &r = table[3];
    EXPECT_EQ("SIMPLE HOLE", r.ftype);
    // The expected name turns the two parts around. With an instance "AB/CD" and a master "CD",
    // lead is 5 - 2 - 1 = 2 and the row reads "CD/AB". An instance named just "AB" gives -1, so
    // its whole name is used. The casts to int let the difference go below zero.
    int lead = (int)inst.size() - (int)master.size() - 1;
    EXPECT_EQ(master + "/" + (lead > 0 ? inst.substr(0, (size_t)lead) : inst), r.fname);
    EXPECT_EQ(ex.hole, r.ug_tag);
    // The row now carries the hole's tag, so tool_ref is where the instance's own tag can still be
    // found.
    EXPECT_EQ((int)first, r.tool_ref);
    EXPECT_EQ(OPER_HOLE, codes[3]);
    EXPECT_EQ((std::vector<std::string>{"block", "hole", "iset", "hole"}), calls)
        << "the instance is read by the hole's reader";

    // A later instance is no first one: the row stays as it is.
    table.assign(1, feat());
    table[0].ftype = "INSTANCE";
    table[0].fname = name_of(second);
    tag_t t = second;
    // The 0 means there was nothing to replace and is no error; the unchanged tag shows that no
    // master was put in.
    EXPECT_EQ(0, replace_first_instance_by_master(&t, table.data(), 0));
    EXPECT_EQ(second, t);
}

TEST_F(FeatureDispatch, BooleanCodesComeFromTheSignOrTheMetaName)
{
    struct Case {
        const char *type, *name;
        int ug_boolean, code;
    };
    // For a META the name decides, whatever the sign: "SUBTRACT(4)" with 6 gives OPER_SUBTRACT,
    // and "SEW(6)" with 7 gives 0. The names of the other types hold no boolean, so there the sign
    // decides.
    const Case cases[] = {
        {"META", "UNITE(3)", 0, OPER_UNION},
        {"META", "SUBTRACT(4)", 6, OPER_SUBTRACT},
        {"META", "INTERSECT(5)", 0, OPER_INTERSECT},
        {"META", "SEW(6)", 7, 0},
        {"CYLINDER", "CYLINDER(2)", UF_UNITE, OPER_UNION},
        {"CYLINDER", "CYLINDER(2)", UF_SUBTRACT, OPER_SUBTRACT},
        {"BLOCK", "BLOCK(1)", UF_INTERSECT, OPER_INTERSECT},
        {"BLOCK", "BLOCK(1)", UF_NULLSIGN, 0},
    };
    for (const Case &c : cases) {
        // Starts at -1 so that an expected 0 must really have been written.
        int code = -1;
        EXPECT_EQ(0, get_feat_boolean_type(c.type, c.name, c.ug_boolean, &code));
        EXPECT_EQ(c.code, code) << c.type << " " << c.name;
    }
}

TEST_F(FeatureDispatch, TheRowIsFilledFromNx)
{
    tag_t t = ex.cylinder;
    table.assign(1, feat());
    // Type, name, class and sign are inputs that must stand in the row before the call; the
    // UF_SUBTRACT set here comes back as OPER_SUBTRACT.
    table[0].ftype = "CYLINDER";
    table[0].fname = name_of(ex.cylinder);
    table[0].ftype_id = FEAT_PRIM;
    table[0].ug_boolean = UF_SUBTRACT;
    double x[3], y[3], at[3];
    int code = 0;
    // The 0 is the row's index and the 7 an arbitrary entry id, to be found again in the row's
    // gco_id.
    EXPECT_EQ(0, get_feature_info(&t, 0, table.data(), 7, x, y, at, &code));
    const feat &r = table[0];
    EXPECT_EQ(OPER_SUBTRACT, code);
    EXPECT_EQ(7, r.gco_id);
    EXPECT_EQ(ex.cylinder, r.ug_tag);
    EXPECT_EQ(0, r.suppressed);
    EXPECT_EQ(std::vector<tag_t>{ex.blend}, r.child_tags);
    EXPECT_EQ(1, r.num_childs);
    EXPECT_GE(r.num_target_ref_feats, 1) << "the cylinder names its target body";
    EXPECT_DOUBLE_EQ(50, at[0]);  // mm
    EXPECT_DOUBLE_EQ(30, at[1]);
    EXPECT_DOUBLE_EQ(-5, at[2]);
    EXPECT_DOUBLE_EQ(1, x[2]) << "a cylinder's X direction is its axis";
}

TEST_F(FeatureDispatch, ARowWhoseStateNxCannotGiveIsTakenAsSuppressed)
{
    // The failure is set for the next call only. The first question therefore fails and is
    // answered with 1, while the second gets the block's real state, 0.
    nx_test_fail_next("UF_MODL_ask_suppress_feature", 672001);
    EXPECT_EQ(1, ask_feat_suppressed(ex.block, "ask"));
    EXPECT_EQ(0, ask_feat_suppressed(ex.block, "ask"));
}

TEST_F(FeatureDispatch, TheFaceEntryReadsOnlyFeaturesThatMakeAPrimitive)
{
    tag_t extrude = NULL_TAG, sew = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_feature("EXTRUDE", 0, nullptr, &extrude));
    ASSERT_EQ(0, nx_test_create_feature("SEW", 0, nullptr, &sew));
    uf_list_p_t instances = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_instance(ex.iset, &instances));
    tag_t first = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_list_item(instances, 0, &first));
    UF_MODL_delete_list(&instances);
    struct Case {
        tag_t feature;
        int result, made;
        std::string line;
    };
    const Case cases[] = {
        {extrude, 0, 0, "<FEAT> : Unsupported feature type : EXTRUDE\n"},
        {sew, 0, 0, "<FEAT> : Feature type : SEW - No Primitive for FACE FEATURE ATTRIBUTE\n"},
        {first, -99, 0, "ERROR : Unexpected INSTANCE feature tag : " + std::to_string((int)first)},
        {ex.cylinder, 0, 1, "<FEAT> : Feature Tag = " + std::to_string((int)ex.cylinder) + " Type = CYLINDER"},
    };
    // The mode is global and must be back at 0 before the test ends. The loop uses only EXPECT
    // checks, which do not return, so a mismatch cannot skip the reset.
    face_feature_mode = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        int at = store_.num_ents, n = at, ps = 0;
        // A result of 0 does not promise a primitive: EXTRUDE and SEW also give 0 but leave n
        // where it was. Only the cylinder moves n on, by one.
        EXPECT_EQ(c.result, RD_primitive_feature_UG(c.feature, 1, &store_, &n, 0, &ps));
        EXPECT_EQ(at + c.made, n);
        EXPECT_TRUE(logged(c.line));
        if (c.made) {
            EXPECT_EQ(name_of(c.feature), tag_of(at));
        }
    }
    face_feature_mode = 0;
}

TEST_F(FeatureDispatch, AReaderThatMakesNothingGivesUpTheBodyOnlyWhenLaterFeaturesDependOnIt)
{
    for (auto &s : saved)
        *s.first = s.second;
    saved.clear();
    // The scale stands for a reader that reads its feature to nothing.
    swap("SCALE", 0, [](feat_reader_args *a) { return feature_reader_made_nothing(a); });
    // Two 20 mm blocks scaled by 2 about the WCS origin, one of them with a
    // boss under its floor afterwards (a child of the scale).
    auto scaled = [](double x, tag_t *block, tag_t *scale) {
        double corner[3] = {x, 500, 0};
        char *len[3] = {const_cast<char *>("20"), const_cast<char *>("20"), const_cast<char *>("20")};
        EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, block));
        tag_t body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(*block, &body));
        EXPECT_EQ(0, UF_MODL_create_uniform_scale(body, UF_CSYS_WORK_COORDS, "2", scale));
        return body;
    };
    tag_t block_d = NULL_TAG, scale_d = NULL_TAG, block_e = NULL_TAG, scale_e = NULL_TAG, boss = NULL_TAG;
    // Scaling about the origin doubles positions as well as sizes: the block at x = 600 ends up at
    // 1200 to 1240 mm and the one at 700 at 1400 to 1440 mm, so the bodies stay apart.
    scaled(600, &block_d, &scale_d);
    tag_t body_e = scaled(700, &block_e, &scale_e);
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(body_e, &faces));
    tag_t floor = NULL_TAG;
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    for (int i = 0; i < n; i++) {
        tag_t f = NULL_TAG;
        double box[6];
        UF_MODL_ask_list_item(faces, i, &f);
        // The box lists the lowest corner and then the highest, so box[5] is the top z. Only the
        // floor stays at 0; the sides and the top reach 40 mm.
        if (UF_MODL_ask_bounding_box(f, box) == 0 && box[5] < 1e-9)
            floor = f;
    }
    UF_MODL_delete_list(&faces);
    // The scaled block spans x 1400 to 1440 and y 1000 to 1040, so the point lies on its floor, 10
    // mm in from two sides, and the direction points out of the body.
    double under[3] = {1410, 1010, 0}, down[3] = {0, 0, -1};  // mm, under the scaled block
    ASSERT_EQ(0, UF_MODL_create_boss(under, down, const_cast<char *>("2"), const_cast<char *>("3"),
                                     const_cast<char *>("0"), floor, &boss));
    EXPECT_EQ(-99, pass({block_e, scale_e, boss}));
    EXPECT_EQ(0, node.num_failed) << "the body is given up: later features depend on the scale";
    // Same reader and same kind of block, but no boss on the scale: the pass goes on and returns
    // 0, and the scale is booked as one failure.
    EXPECT_EQ(0, pass({block_d, scale_d}));
    EXPECT_EQ(1, node.num_failed) << "a childless feature fails alone";
}

}  // namespace
