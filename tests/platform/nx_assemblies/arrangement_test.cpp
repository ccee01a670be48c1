// Arrangements of the NX stand-in: a part's default and active
// arrangement, a component's own position per arrangement of its parent,
// the used arrangement of a component, the placements that follow them,
// saving and opening again, files made without arrangements, refusals.
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_assembly_example.h"
#include "tests/support/nx/nx_part_builder.h"

#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test starts from the example assembly written by SetUp: top.prt holds components SUB_1,
// SUB_2 and BOLT_MODEL, and sub.prt holds a NUT and a BOLT. The helpers turn the C calls'
// allocated lists and buffers into C++ values and free them, so the tests handle only tags,
// strings and vectors.
class NxArrangement : public NxPartTest {
protected:
    // The base SetUp runs first, before path() is used. A fatal failure here makes GoogleTest skip
    // the test body, so no test runs on a half-built assembly.
    void SetUp() override
    {
        NxPartTest::SetUp();
        ASSERT_EQ(0, nxb_build_example_assembly(path("top.prt")));
    }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value; callers then
    // go on with whatever tag the call left, NULL_TAG at the start. The load status is freed after
    // every open, refused or not.
    tag_t open(const std::string &file)
    {
        tag_t part = NULL_TAG;
        UF_PART_load_status_t ls;
        EXPECT_EQ(0, UF_PART_open(path(file).c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
        return part;
    }
    // A refused tag gives "(none)" instead of failing the test, so a component with no arrangement
    // can be compared in the same table as the named ones. The text is copied before UF_free
    // releases it.
    static std::string name(tag_t arrangement)
    {
        char *text = nullptr;
        if (UF_ASSEM_ask_name_of_arrangement(arrangement, &text) != 0)
            return "(none)";
        std::string s = text;
        UF_free(text);
        return s;
    }
    // The order of the list is kept, and the tests rely on it: index 0 is "Arrangement 1", index 1
    // is "Open", and one created later comes after them.
    static std::vector<tag_t> arrangements(tag_t part)
    {
        int n = 0;
        tag_t *list = nullptr;
        EXPECT_EQ(0, UF_ASSEM_ask_arrangements_in_part(part, &n, &list));
        std::vector<tag_t> out(list, list + n);
        UF_free(list);
        return out;
    }
    // The count is the return value here, so a negative one is clamped to zero and gives an empty
    // vector rather than a backwards range.
    static std::vector<tag_t> children(tag_t occ)
    {
        tag_t *list = nullptr;
        int n = UF_ASSEM_ask_part_occ_children(occ, &list);
        std::vector<tag_t> out(list, list + (n > 0 ? n : 0));
        UF_free(list);
        return out;
    }
    // NULL_TAG starts the cycle and each found instance is passed back to get the next, until
    // NULL_TAG ends it. The first match wins; NULL_TAG also means that no instance has the name.
    static tag_t instance_named(tag_t part, const char *wanted)
    {
        for (tag_t i = UF_ASSEM_cycle_inst_of_part(part, NULL_TAG); i != NULL_TAG;
             i = UF_ASSEM_cycle_inst_of_part(part, i)) {
            char n[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(i, n);
            if (std::strcmp(n, wanted) == 0)
                return i;
        }
        return NULL_TAG;
    }
    // The child occurrence of `occ` whose instance has that name.
    static tag_t child_named(tag_t occ, const char *wanted)
    {
        for (tag_t c : children(occ)) {
            char n[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(c, n);
            if (std::strcmp(n, wanted) == 0)
                return c;
        }
        return NULL_TAG;
    }
    // Accepts an instance or an occurrence, and the answer differs: an instance gives its position
    // in the parent part's units, an occurrence its place in the top of the tree. The origin
    // starts at -1, a value no test expects, so an origin left unwritten cannot pass for (0,0,0).
    static std::vector<double> origin_of(tag_t component)
    {
        char file[MAX_FSPEC_BUFSIZE], refset[MAX_ENTITY_NAME_SIZE + 1], n[MAX_ENTITY_NAME_SIZE + 1];
        double origin[3] = {-1, -1, -1}, matrix[9], transform[4][4];
        EXPECT_EQ(0, UF_ASSEM_ask_component_data(component, file, refset, n, origin, matrix, transform));
        return {origin[0], origin[1], origin[2]};
    }
    // The translation is the fourth column of the matrix, so the origin is read from t[row][3],
    // not from the last row.
    static std::vector<double> transform_origin(tag_t occ)
    {
        double t[4][4] = {};
        EXPECT_EQ(0, UF_ASSEM_ask_transform_of_occ(occ, t));
        return {t[0][3], t[1][3], t[2][3]};
    }
};

// The size check must be fatal, because the loop indexes both vectors by the length of the first.
// The tolerance is absolute and absorbs rounding from the inch to millimetre conversion and from
// the turned sub.
void expect_near(const std::vector<double> &want, const std::vector<double> &got)
{
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); i++)
        EXPECT_NEAR(want[i], got[i], 1e-9) << "coordinate " << i;
}

TEST_F(NxArrangement, TheExampleSubHasADefaultActiveArrangementAndAnOpenOne)
{
    tag_t top = open("top.prt");
    tag_t sub = UF_PART_ask_part_tag(path("sub.prt").c_str());
    std::vector<tag_t> list = arrangements(sub);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ("Arrangement 1", name(list[0]));
    EXPECT_EQ("Open", name(list[1]));
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(list[1], &type, &subtype));
    EXPECT_EQ(UF_arrangement_type, type);
    tag_t a = NULL_TAG;
    ASSERT_EQ(0, UF_ASSEM_ask_default_arrangement(sub, &a));
    EXPECT_EQ(list[0], a);
    ASSERT_EQ(0, UF_ASSEM_ask_active_arrangement(sub, &a));
    EXPECT_EQ(list[0], a);
    // Parts without arrangements answer none, and so do their components.
    EXPECT_TRUE(arrangements(top).empty());
    ASSERT_EQ(0, UF_ASSEM_ask_default_arrangement(top, &a));
    EXPECT_EQ(NULL_TAG, a);
    tag_t root = UF_ASSEM_ask_root_part_occ(top);
    // Each component is asked twice, as an occurrence under the root and as an instance in
    // top.prt, and both must agree. BOLT_MODEL's part has no arrangements, so its answer goes
    // through name() as "(none)".
    struct use {
        const char *component;
        const char *used;
    };
    for (const use &u : {use{"SUB_1", "Open"}, use{"SUB_2", "Open"}, use{"BOLT_MODEL", "(none)"}}) {
        SCOPED_TRACE(u.component);
        ASSERT_EQ(0, UF_ASSEM_ask_used_arrangement(child_named(root, u.component), &a));
        EXPECT_EQ(u.used, name(a));
        ASSERT_EQ(0, UF_ASSEM_ask_used_arrangement(instance_named(top, u.component), &a));
        EXPECT_EQ(u.used, name(a));
    }
}

TEST_F(NxArrangement, PlacementsFollowTheArrangementsInUse)
{
    tag_t top = open("top.prt");
    tag_t sub = UF_PART_ask_part_tag(path("sub.prt").c_str());
    std::vector<tag_t> list = arrangements(sub);
    ASSERT_EQ(2u, list.size());
    tag_t root = UF_ASSEM_ask_root_part_occ(top);
    tag_t sub1 = child_named(root, "SUB_1"), sub2 = child_named(root, "SUB_2");
    // These two are instances inside sub.prt, so they follow that part's active arrangement, while
    // sub1 and sub2 follow the arrangement chosen for them in top.prt.
    tag_t nut_in_sub = instance_named(sub, "NUT"), bolt_in_sub = instance_named(sub, "BOLT");

    // The instance answers its parent's active arrangement (inches).
    expect_near({0, 0, 2}, origin_of(nut_in_sub));
    // The occurrences answer the subs' used arrangement "Open" (mm in top);
    // the second sub stands at (100,0,0) turned about z.
    struct placed {
        tag_t parent;
        const char *component;
        std::vector<double> origin;
    };
    // The nut is 3 inches up in "Open": 3 x 25.4 = 76.2. The bolt is 1 inch along x, 25.4 mm;
    // under the second sub the quarter turn carries that x onto y, and the shift then gives (100,
    // 25.4, 0). The nut lies on the turning axis, so only the shift shows in it.
    const placed open_placements[] = {
        {sub1, "NUT", {0, 0, 76.2}},
        {sub2, "NUT", {100, 0, 76.2}},
        {sub1, "BOLT", {25.4, 0, 0}},  // no position of its own: the same in every arrangement
        {sub2, "BOLT", {100, 25.4, 0}},
    };
    for (const placed &p : open_placements) {
        SCOPED_TRACE(p.component);
        tag_t occ = child_named(p.parent, p.component);
        // The transform and the component data are two ways to the same placement and must not
        // drift apart.
        expect_near(p.origin, transform_origin(occ));
        expect_near(p.origin, origin_of(occ));
    }

    // Activating "Open" moves the instance; the occurrences stay.
    ASSERT_EQ(0, UF_ASSEM_set_active_arrangement(list[1]));
    expect_near({0, 0, 3}, origin_of(nut_in_sub));
    // The bolt has no position of its own in "Open", so it keeps the instance's one position
    // although the active arrangement changed.
    expect_near({1, 0, 0}, origin_of(bolt_in_sub));
    expect_near({0, 0, 76.2}, transform_origin(child_named(sub1, "NUT")));

    // The first sub shown in "Arrangement 1" again: only its nut comes back.
    ASSERT_EQ(0, UF_ASSEM_set_used_arrangement(sub1, list[0]));
    // Back to 2 inches: 2 x 25.4 = 50.8. The next check shows that the choice belongs to one
    // component, since the second sub uses the same part and does not move.
    expect_near({0, 0, 50.8}, transform_origin(child_named(sub1, "NUT")));
    expect_near({100, 0, 76.2}, transform_origin(child_named(sub2, "NUT")));
    tag_t a = NULL_TAG;
    // The choice was made through the occurrence and is read through the instance. For a direct
    // component of top.prt it is kept with that part, which is why top counts as modified
    // afterwards.
    ASSERT_EQ(0, UF_ASSEM_ask_used_arrangement(instance_named(top, "SUB_1"), &a));
    EXPECT_EQ(list[0], a);
    EXPECT_TRUE(UF_PART_is_modified(top));
}

TEST_F(NxArrangement, ArrangementsAndTheirChoicesAreSavedWithTheirParts)
{
    tag_t top = open("top.prt");
    tag_t sub = UF_PART_ask_part_tag(path("sub.prt").c_str());
    std::vector<tag_t> list = arrangements(sub);
    ASSERT_EQ(2u, list.size());
    // sub.prt: "Open" becomes default and active, a third arrangement is
    // made from it and the nut moved there; top.prt: SUB_2 uses the third.
    tag_t third = NULL_TAG;
    ASSERT_EQ(0, UF_ASSEM_set_active_arrangement(list[1]));
    ASSERT_EQ(0, UF_ASSEM_set_default_arrangement(list[1]));
    // "Far" must be created while "Open" is active, since it copies the positions of the active
    // arrangement; made earlier, the nut would start at 2 inches instead of 3.
    ASSERT_EQ(0, nx_assem_create_arrangement(sub, "Far", &third));
    expect_near({0, 0, 3}, origin_of(instance_named(sub, "NUT")));  // a new one starts from the active one
    // Repositioning writes into the active arrangement, so "Far" is made active first and "Open"
    // restored afterwards. Without the switch the nut would move in "Open", and the reopened part
    // would not show 3 inches there.
    ASSERT_EQ(0, UF_ASSEM_set_active_arrangement(third));
    // The six axis numbers are the x and y directions. The third row of the stored matrix follows
    // as their cross product: (0,1,0) x (-1,0,0) = (0,0,1), checked after reopening.
    double far[3] = {0, 0, 9}, axes[6] = {0, 1, 0, -1, 0, 0};
    ASSERT_EQ(0, UF_ASSEM_reposition_instance(instance_named(sub, "NUT"), far, axes));
    ASSERT_EQ(0, UF_ASSEM_set_active_arrangement(list[1]));
    ASSERT_EQ(0, UF_ASSEM_set_used_arrangement(instance_named(top, "SUB_2"), third));
    // The changes lie in two files, so each part is displayed and saved in turn: default, active
    // and positions belong to sub.prt, SUB_2's choice to top.prt.
    ASSERT_EQ(0, UF_PART_set_display_part(sub));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_set_display_part(top));
    ASSERT_EQ(0, UF_PART_save());
    // Everything is closed so that what follows is read from disk. The tags held so far are not
    // used again; top, sub and list are all looked up anew.
    ASSERT_EQ(0, UF_PART_close_all());

    top = open("top.prt");
    sub = UF_PART_ask_part_tag(path("sub.prt").c_str());
    list = arrangements(sub);
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ("Far", name(list[2]));
    tag_t a = NULL_TAG;
    ASSERT_EQ(0, UF_ASSEM_ask_default_arrangement(sub, &a));
    EXPECT_EQ("Open", name(a));
    ASSERT_EQ(0, UF_ASSEM_ask_active_arrangement(sub, &a));
    EXPECT_EQ("Open", name(a));
    tag_t nut = instance_named(sub, "NUT");
    // One expected row per arrangement. The own flag tells a position stored for that arrangement
    // from one that falls back to the instance's: "Arrangement 1" gives (0,0,2) by falling back,
    // the other two store theirs.
    struct own {
        int arrangement;
        std::vector<double> origin;
        bool own;
    };
    for (const own &o : {own{0, {0, 0, 2}, false}, own{1, {0, 0, 3}, true}, own{2, {0, 0, 9}, true}}) {
        SCOPED_TRACE(o.arrangement);
        double origin[3], matrix[9];
        logical is_own = FALSE;
        ASSERT_EQ(0, nx_assem_ask_instance_position(nut, list[o.arrangement], origin, matrix, &is_own));
        expect_near(o.origin, {origin[0], origin[1], origin[2]});
        EXPECT_EQ(o.own, is_own == TRUE);
        if (o.arrangement == 2)
            expect_near({0, 1, 0, -1, 0, 0, 0, 0, 1}, std::vector<double>(matrix, matrix + 9));
    }
    tag_t root = UF_ASSEM_ask_root_part_occ(top);
    // "Far" was chosen through the instance before saving and is now found through the occurrence.
    // Its nut stands at 9 x 25.4 = 228.6, while SUB_1 still uses "Open" at 76.2.
    ASSERT_EQ(0, UF_ASSEM_ask_used_arrangement(child_named(root, "SUB_2"), &a));
    EXPECT_EQ("Far", name(a));
    // The turned sub at (100,0,0): the nut 9 inches up.
    expect_near({100, 0, 228.6}, transform_origin(child_named(child_named(root, "SUB_2"), "NUT")));
    expect_near({0, 0, 76.2}, transform_origin(child_named(child_named(root, "SUB_1"), "NUT")));
}

TEST_F(NxArrangement, PartsMadeWithoutArrangementsSaveAndOpenAsBefore)
{
    // One component row: text names the component's part file and values holds its origin, in
    // inches because the part is built as UF_PART_ENGLISH.
    nxb_object nut;
    nut.type = UF_occ_instance_type;
    nut.text = "nut.prt";
    nut.name = "NUT";
    nut.values = {0, 0, 2};
    ASSERT_EQ(0, nxb_build_part(path("plain.prt"), UF_PART_ENGLISH, {nut}, nullptr));
    ASSERT_EQ(0, UF_PART_close_all());
    // The saved file is searched as plain text, so that even an empty arrangement list or
    // positions entry written to it would fail the test.
    std::string text = read_file(path("plain.prt"));
    EXPECT_EQ(std::string::npos, text.find("arrangement"));
    EXPECT_EQ(std::string::npos, text.find("positions"));
    tag_t plain = open("plain.prt");
    EXPECT_TRUE(arrangements(plain).empty());
    tag_t inst = instance_named(plain, "NUT");
    expect_near({0, 0, 2}, origin_of(inst));
    // Repositioning without arrangements moves the one position.
    double at[3] = {0, 0, 4}, axes[6] = {1, 0, 0, 0, 1, 0};
    ASSERT_EQ(0, UF_ASSEM_reposition_instance(inst, at, axes));
    // The root is the inch part itself, so 4 stays 4 with no conversion. The save after it shows
    // that repositioning adds no arrangement record either.
    expect_near({0, 0, 4}, transform_origin(child_named(UF_ASSEM_ask_root_part_occ(plain), "NUT")));
    ASSERT_EQ(0, UF_PART_save());
    EXPECT_EQ(std::string::npos, read_file(path("plain.prt")).find("arrangement"));
}

TEST_F(NxArrangement, ChoicesDeeperInTheTreeStayWithTheSession)
{
    // outer.prt holds top.prt: the subs are second-level components there.
    nxb_object top_row;
    top_row.type = UF_occ_instance_type;
    top_row.text = "top.prt";
    top_row.name = "TOP";
    top_row.values = {0, 0, 0};
    ASSERT_EQ(0, nxb_build_part(path("outer.prt"), UF_PART_METRIC, {top_row}, nullptr));
    // The freshly built outer.prt is taken as the work part, so it needs no open call of its own.
    tag_t outer = UF_ASSEM_ask_work_part();
    tag_t sub = UF_PART_ask_part_tag(path("sub.prt").c_str());
    std::vector<tag_t> list = arrangements(sub);
    ASSERT_EQ(2u, list.size());
    tag_t top_occ = child_named(UF_ASSEM_ask_root_part_occ(outer), "TOP");
    tag_t sub1 = child_named(top_occ, "SUB_1");
    // Before any choice is made at this level, the nut follows the one stored in top.prt, "Open":
    // 3 inches, 76.2 mm.
    expect_near({0, 0, 76.2}, transform_origin(child_named(sub1, "NUT")));
    ASSERT_EQ(0, UF_ASSEM_set_used_arrangement(sub1, list[0]));
    expect_near({0, 0, 50.8}, transform_origin(child_named(sub1, "NUT")));
    // top.prt itself still shows SUB_1 opened.
    tag_t top = UF_PART_ask_part_tag(path("top.prt").c_str());
    tag_t a = NULL_TAG;
    ASSERT_EQ(0, UF_ASSEM_ask_used_arrangement(instance_named(top, "SUB_1"), &a));
    EXPECT_EQ("Open", name(a));
    // Unlike a choice for a direct component of the displayed top, this one is two levels down and
    // must not touch top.prt, neither its stored choice nor its modified state.
    EXPECT_FALSE(UF_PART_is_modified(top));
}

TEST_F(NxArrangement, RefusalsLeaveEverythingAsItWas)
{
    tag_t top = open("top.prt");
    tag_t sub = UF_PART_ask_part_tag(path("sub.prt").c_str());
    std::vector<tag_t> list = arrangements(sub);
    ASSERT_EQ(2u, list.size());
    tag_t root = UF_ASSEM_ask_root_part_occ(top);
    tag_t made = NULL_TAG;
    struct refusal {
        const char *what;
        int want, got;
    };
    // One character over the limit, the shortest name that has to be refused.
    std::string long_name(UF_OBJ_NAME_NCHARS + 1, 'A');
    // The calls run while the array is being filled, top to bottom, so all the refusals have
    // happened before the first comparison. Each row pairs the expected code with the returned
    // one.
    const refusal refusals[] = {
        {"a name already taken", NX_ERR_EXISTS, nx_assem_create_arrangement(sub, "Open", &made)},
        {"an empty name", NX_ERR_BAD_ARGUMENT, nx_assem_create_arrangement(sub, "", &made)},
        {"a name too long", NX_ERR_NAME_TOO_LONG, nx_assem_create_arrangement(sub, long_name.c_str(), &made)},
        {"an arrangement of another part for a component", NX_ERR_BAD_ARGUMENT,
         UF_ASSEM_set_used_arrangement(child_named(root, "BOLT_MODEL"), list[1])},
        {"a component for an arrangement", NX_ERR_WRONG_TYPE,
         UF_ASSEM_set_active_arrangement(instance_named(top, "SUB_1"))},
        {"a dead tag", NX_ERR_BAD_TAG, UF_ASSEM_set_default_arrangement(1)},
    };
    for (const refusal &r : refusals)
        EXPECT_EQ(r.want, r.got) << r.what;
    char *text = nullptr;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_ASSEM_ask_name_of_arrangement(instance_named(top, "SUB_1"), &text));
    EXPECT_EQ(nullptr, text);
    // Nothing may remain of the refused calls: still two arrangements, and neither part marked as
    // modified.
    EXPECT_EQ(2u, arrangements(sub).size());
    EXPECT_FALSE(UF_PART_is_modified(sub));
    EXPECT_FALSE(UF_PART_is_modified(top));
}

TEST_F(NxArrangement, ArrangementRecordsThatDoNotFitMakeThePartDamaged)
{
    std::string good = read_file(path("sub.prt"));
    ASSERT_NE(std::string::npos, good.find("\"record\":\"arrangement\""));
    struct edit {
        const char *from, *to;
    };
    // Each edit breaks one rule and keeps the brackets and quotes balanced, so the record's
    // content is at fault and not its syntax. To that end the replaced value moves under a spare
    // key, "x" or "was". The shortened origin has two coordinates instead of three.
    const edit edits[] = {
        {"\"default\":false", "\"default\":true"},                                         // two defaults
        {"\"active\":false", "\"active\":true"},                                           // two active ones
        {"\"active\":false", "\"active\":3"},                                              // not a switch
        {"\"positions\":[{\"arrangement\":", "\"positions\":[{\"arrangement\":1,\"x\":"},  // not an arrangement
        {"\"origin\":[0.0,0.0,3.0]", "\"origin\":[0.0,3.0]"},
        {"\"positions\":[", "\"positions\":7,\"was\":["},
    };
    for (const edit &e : edits) {
        SCOPED_TRACE(e.to);
        std::string text = good;
        // Only the first occurrence is replaced. The check that it was found guards against a
        // change in the written format that would leave an edit without effect.
        size_t at = text.find(e.from);
        ASSERT_NE(std::string::npos, at);
        text.replace(at, std::strlen(e.from), e.to);
        write_file(path("bad.prt"), text);
        tag_t part = NULL_TAG;
        UF_PART_load_status_t ls;
        EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("bad.prt").c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
    }
    // The same for the using side: top.prt stores a component's choice by arrangement name, so
    // here a component row is damaged and not an arrangement record.
    std::string top = read_file(path("top.prt"));
    size_t at = top.find("\"used_arrangement\":\"Open\"");
    ASSERT_NE(std::string::npos, at);
    top.replace(at, std::strlen("\"used_arrangement\":\"Open\""), "\"used_arrangement\":\"\"");
    write_file(path("bad.prt"), top);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("bad.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
}

}  // namespace
