// Assemblies of the NX stand-in: component instances and reference sets
// saved and opened again, components loaded from the assembly's folder
// (a missing or damaged one named in the load status), the part
// occurrence tree with its placements, the information listing of a
// component, and refusals.
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_assembly_example.h"

#include "platform/nx_assemblies/nx_open_assemblies.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_cfi.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Each test starts with the example's files freshly written to the test's folder and opens the
// ones it needs itself. The helpers copy lists and names out of the UF calls, so the tests hold no
// UF memory from them, except a load status they ask for.
class NxAssembly : public NxPartTest {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs against an
    // assembly that was not written.
    void SetUp() override
    {
        NxPartTest::SetUp();
        ASSERT_EQ(0, nxb_build_example_assembly(path("top.prt")));
    }
    // Gives the part's tag, or NULL_TAG if the open failed and set none. The load status is copied
    // member by member, so exactly one holder may free it: the caller when ls_out is given, this
    // helper otherwise. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value.
    tag_t open(const std::string &file, UF_PART_load_status_t *ls_out = nullptr)
    {
        tag_t part = NULL_TAG;
        UF_PART_load_status_t ls;
        EXPECT_EQ(0, UF_PART_open(path(file).c_str(), &part, &ls));
        if (ls_out)
            *ls_out = ls;
        else
            UF_PART_free_load_status(&ls);
        return part;
    }
    // The UF call returns the count and hands over an allocated list, which is copied and freed
    // here. A count of zero or less gives an empty vector, since a null list plus 0 is still a
    // valid empty range.
    std::vector<tag_t> children(tag_t occ)
    {
        tag_t *list = nullptr;
        int n = UF_ASSEM_ask_part_occ_children(occ, &list);
        std::vector<tag_t> out(list, list + (n > 0 ? n : 0));
        UF_free(list);
        return out;
    }
    // The status is dropped on purpose of the callers, who only compare text: the buffer starts
    // empty, so an object whose name is not written gives "".
    std::string name(tag_t t)
    {
        char n[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(t, n);
        return n;
    }
};

// Receives the answers of UF_ASSEM_ask_component_data in one piece. The matrix holds its axes row
// by row: elements 0 to 2 are the X axis, 3 to 5 the Y axis, 6 to 8 the Z axis.
struct placement {
    char file[MAX_FSPEC_BUFSIZE];
    char refset[MAX_ENTITY_NAME_SIZE + 1];
    char name[MAX_ENTITY_NAME_SIZE + 1];
    double origin[3], matrix[9], transform[4][4];
};

// Takes an occurrence or an instance, and the tag's kind decides the frame of the answer: the root
// part for an occurrence, the parent part for an instance.
int ask(tag_t component, placement *p)
{
    return UF_ASSEM_ask_component_data(component, p->file, p->refset, p->name, p->origin, p->matrix, p->transform);
}

// The text after the last '/', so "a/b/bolt.prt" gives "bolt.prt"; a name without a slash comes
// back whole.
std::string base_name(const char *file)
{
    const char *slash = std::strrchr(file, '/');
    return slash ? slash + 1 : file;
}

TEST_F(NxAssembly, OpeningTheTopLoadsEveryComponentFromItsFolder)
{
    UF_PART_load_status_t ls;
    tag_t top = open("top.prt", &ls);
    // The status lists only components that failed to load, so zero entries means that all were
    // found.
    EXPECT_EQ(0, ls.n_parts);
    UF_PART_free_load_status(&ls);
    for (const char *file : {"sub.prt", "bolt.prt", "nut.prt"})
        EXPECT_NE(NULL_TAG, UF_PART_ask_part_tag(path(file).c_str())) << file;
    EXPECT_EQ(top, UF_PART_ask_display_part());
    std::vector<std::string> names;
    // The cycle starts from NULL_TAG and ends when it answers NULL_TAG. It yields the part's
    // direct instances only: the bolts inside sub.prt are not among the four names.
    for (tag_t i = UF_ASSEM_cycle_inst_of_part(top, NULL_TAG); i != NULL_TAG; i = UF_ASSEM_cycle_inst_of_part(top, i)) {
        names.push_back(name(i));
        EXPECT_EQ(top, UF_ASSEM_ask_parent_of_instance(i));
    }
    EXPECT_EQ((std::vector<std::string>{"SUB_1", "SUB_2", "BOLT_MODEL", "NUT_HIDDEN"}), names);
}

TEST_F(NxAssembly, OccurrencesPlaceEachComponentInTheRootPart)
{
    tag_t top = open("top.prt");
    tag_t root = UF_ASSEM_ask_root_part_occ(top);
    ASSERT_NE(NULL_TAG, root);
    EXPECT_EQ(top, UF_ASSEM_ask_prototype_of_occ(root));
    std::vector<tag_t> level1 = children(root);
    // The indexes below rely on the children coming in the order of the instances: 0 and 1 are the
    // subs, 2 is the bolt shown by MODEL, 3 is the hidden nut.
    ASSERT_EQ(4u, level1.size());
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(level1[0], &type, &subtype));
    EXPECT_EQ(UF_component_type, type);
    EXPECT_EQ(UF_part_occurrence_subtype, subtype);
    EXPECT_TRUE(UF_ASSEM_is_occurrence(level1[1]));
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(level1[3], &props));
    EXPECT_EQ(UF_OBJ_BLANKED, props.blank_status);
    // The bolt under the turned sub (inch): (1,0,0) in, a quarter turn about z, then (100,0,0) mm.
    std::vector<tag_t> level2 = children(level1[1]);
    ASSERT_EQ(2u, level2.size());
    placement p;
    ASSERT_EQ(0, ask(level2[0], &p));
    EXPECT_EQ("bolt.prt", base_name(p.file));
    EXPECT_STREQ("BOLT", p.name);
    // One inch is 25.4 mm, so the offset (25.4, 0, 0) turns into (0, 25.4, 0) and moves to (100,
    // 25.4, 0). The rows are the turned axes: X is (0, 1, 0) and Y is (-1, 0, 0).
    const double origin[3] = {100, 25.4, 0}, rows[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(origin[i], p.origin[i], 1e-12) << i;
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(rows[i], p.matrix[i], 1e-12) << i;
    double t[4][4];
    ASSERT_EQ(0, UF_ASSEM_ask_transform_of_occ(level2[0], t));
    // The last column of the transform is the translation, so row 1 of it is the y of the origin
    // above.
    EXPECT_NEAR(25.4, t[1][3], 1e-12);
    // The instance gives its placement in its own parent, in the parent's units.
    tag_t inst = UF_ASSEM_ask_inst_of_part_occ(level2[0]);
    ASSERT_EQ(0, ask(inst, &p));
    // Compared exactly, because the 1 inch is answered as stored and goes through no conversion or
    // turn.
    EXPECT_EQ(1.0, p.origin[0]);
    EXPECT_EQ(UF_PART_ask_part_tag(path("sub.prt").c_str()), UF_ASSEM_ask_parent_of_instance(inst));
    tag_t *occs = nullptr;
    // The instance exists once in sub.prt, but sub.prt is placed twice, so it has one occurrence
    // under SUB_1 and one under SUB_2. The next question needs the parent occurrence to tell them
    // apart.
    EXPECT_EQ(2, UF_ASSEM_ask_part_occs_of_inst(inst, &occs));
    UF_free(occs);
    EXPECT_EQ(level2[0], UF_ASSEM_ask_part_occ_of_inst(level1[1], inst));
    ASSERT_EQ(0, ask(level1[2], &p));
    EXPECT_STREQ("MODEL", p.refset);
}

// A part occurrence lists occurrences of its part's objects: tags of their
// own standing for the prototype's line and point, the same on every walk,
// others under another occurrence of the part; the root lists none (its
// objects are the part's own), and an occurrence goes with its prototype.
TEST_F(NxAssembly, PartOccurrencesListObjectOccurrencesOfTheirOwn)
{
    tag_t top = open("top.prt");
    tag_t root = UF_ASSEM_ask_root_part_occ(top);
    ASSERT_NE(NULL_TAG, root);
    std::vector<tag_t> occs = children(root);
    ASSERT_EQ(4u, occs.size());
    // The prototype of a part occurrence is the component part itself, so this tag can be cycled
    // like any open part.
    tag_t bolt = UF_ASSEM_ask_prototype_of_occ(occs[2]);
    tag_t line = NULL_TAG, point = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(bolt, UF_line_type, &line));
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(bolt, UF_point_type, &point));
    // Collects the object occurrences under one part occurrence. The limit of 100 ends the loop if
    // the cycle should ever run in a circle, so the test fails on the size instead of hanging.
    auto walk = [](tag_t occ) {
        std::vector<tag_t> out;
        for (tag_t o = UF_ASSEM_cycle_ents_in_part_occ(occ, NULL_TAG); o != NULL_TAG && out.size() < 100;
             o = UF_ASSEM_cycle_ents_in_part_occ(occ, o))
            out.push_back(o);
        return out;
    };
    EXPECT_TRUE(walk(root).empty());
    std::vector<tag_t> model = walk(occs[2]);
    // Line and point both come back although this component is shown by MODEL, which holds the
    // line alone: the walk is not narrowed to the reference set.
    ASSERT_EQ(2u, model.size());
    // The rows follow the order of the walk, line before point, because model[k] is compared with
    // rows[k].
    struct expected {
        tag_t prototype;
        int type;
        const char *name;
    } rows[] = {{line, UF_line_type, "SHAFT"}, {point, UF_point_type, "TIP"}};
    for (int k = 0; k < 2; k++) {
        tag_t o = model[k];
        EXPECT_NE(rows[k].prototype, o);
        EXPECT_TRUE(UF_ASSEM_is_occurrence(o));
        EXPECT_EQ(rows[k].prototype, UF_ASSEM_ask_prototype_of_occ(o));
        EXPECT_EQ(occs[2], UF_ASSEM_ask_part_occurrence(o));
        int type = 0, subtype = 0;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(o, &type, &subtype));
        EXPECT_EQ(rows[k].type, type);
        EXPECT_EQ(rows[k].name, name(o));
    }
    UF_CURVE_line_t data;
    ASSERT_EQ(0, UF_CURVE_ask_line_data(model[0], &data));
    EXPECT_EQ(20.0, data.end_point[2]);  // mm, the component part's coordinates
    EXPECT_EQ(model, walk(occs[2]));
    // The bolt under the turned sub is another occurrence of the same objects.
    std::vector<tag_t> turned = walk(children(occs[1])[0]);
    ASSERT_EQ(2u, turned.size());
    EXPECT_NE(model[0], turned[0]);
    EXPECT_EQ(line, UF_ASSEM_ask_prototype_of_occ(turned[0]));
    // A walk goes on only from its own occurrences.
    for (tag_t from : {turned[0], line, point})
        EXPECT_EQ(NULL_TAG, UF_ASSEM_cycle_ents_in_part_occ(occs[2], from)) << from;
    for (tag_t t : {line, top})
        EXPECT_FALSE(UF_ASSEM_is_occurrence(t)) << t;
    EXPECT_EQ(NULL_TAG, UF_ASSEM_ask_part_occurrence(line));
    // The walks above made occurrence tags; that must not count as a change to the assembly, or
    // merely looking at it would ask for a save.
    EXPECT_FALSE(UF_PART_is_modified(top));
    // Deleting the prototype line takes its occurrences with it.
    ASSERT_EQ(0, UF_OBJ_delete_object(line));
    EXPECT_FALSE(UF_ASSEM_is_occurrence(model[0]));
    EXPECT_EQ(UF_OBJ_DELETED, UF_OBJ_ask_status(model[0]));
    EXPECT_EQ(std::vector<tag_t>{model[1]}, walk(occs[2]));
}

TEST_F(NxAssembly, ReferenceSetsKeepMembersAndOrientation)
{
    tag_t bolt = open("bolt.prt");
    tag_t line = NULL_TAG, point = NULL_TAG, set = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(bolt, UF_line_type, &line);
    UF_OBJ_cycle_objs_in_part(bolt, UF_point_type, &point);
    ASSERT_EQ(0, UF_OBJ_cycle_by_name("MODEL", &set));
    int n = 0;
    tag_t *members = nullptr;
    ASSERT_EQ(0, UF_ASSEM_ask_ref_set_members(set, &n, &members));
    ASSERT_EQ(1, n);
    EXPECT_EQ(line, members[0]);
    UF_free(members);
    tag_t *sets = nullptr;
    // The same membership asked from the other side: which sets hold this object.
    ASSERT_EQ(0, UF_ASSEM_ask_ref_sets(line, &n, &sets));
    ASSERT_EQ(1, n);
    EXPECT_EQ(set, sets[0]);
    UF_free(sets);
    ASSERT_EQ(0, UF_ASSEM_ask_ref_sets(point, &n, &sets));
    EXPECT_EQ(0, n);
    double origin[3], q[9];
    ASSERT_EQ(0, UF_ASSEM_ask_orientation(set, origin, q));
    EXPECT_EQ(10.0, origin[0]);
    // Element 3 is the x of the second row, so -1 means the set's Y axis points along -X: a
    // quarter turn about z.
    EXPECT_EQ(-1.0, q[3]);
    // Names a reference set cannot take, and members of another part.
    double zero[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t made = NULL_TAG;
    // "MODEL" is refused because the part already has a set of that name; in a part without one it
    // can be created.
    for (const char *bad : {"", "None", "Empty", "Entire Part", "MODEL"})
        EXPECT_NE(0, UF_ASSEM_create_ref_set(bad, zero, identity, &line, 1, &made)) << bad;
    // Opening the nut moves the work away from bolt.prt, so the line now belongs to another part.
    // Name, origin and matrix are acceptable in the call below, which leaves the member as the
    // reason for the refusal.
    tag_t nut = open("nut.prt");
    (void)nut;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_ASSEM_create_ref_set("LIGHT", zero, identity, &line, 1, &made));
}

TEST_F(NxAssembly, SavingAgainGivesTheSameBytesWithoutOccurrences)
{
    std::string before = read_file(path("top.prt"));
    tag_t top = open("top.prt");
    // The walk is done only for its side effect of creating part and object occurrences, so the
    // results are thrown away. If a save wrote them, the bytes compared below would differ.
    for (tag_t c : children(UF_ASSEM_ask_root_part_occ(top))) {
        children(c);
        for (tag_t o = UF_ASSEM_cycle_ents_in_part_occ(c, NULL_TAG); o != NULL_TAG;
             o = UF_ASSEM_cycle_ents_in_part_occ(c, o))
            ;
    }
    EXPECT_FALSE(UF_PART_is_modified(top));
    ASSERT_EQ(0, UF_PART_save_as(path("copy.prt").c_str()));
    // The copy has a different file name, so the bytes can match only if the content does not
    // depend on the name it is saved under.
    EXPECT_EQ(before, read_file(path("copy.prt")));
}

TEST_F(NxAssembly, AMissingOrDamagedComponentIsALoadStatusEntry)
{
    struct damage {
        const char *what;
        int status;
    };
    for (const damage &d : {damage{"missing", NX_ERR_FILE_NOT_FOUND}, damage{"damaged", NX_ERR_DAMAGED_PART_FILE}}) {
        SCOPED_TRACE(d.what);
        // The files of SetUp or of the previous pass are removed first, so each pass damages a
        // freshly built nut.prt.
        for (const char *file : {"top.prt", "sub.prt", "bolt.prt", "nut.prt"})
            std::remove(path(file).c_str());
        ASSERT_EQ(0, nxb_build_example_assembly(path("top.prt")));
        if (d.status == NX_ERR_FILE_NOT_FOUND)
            std::remove(path("nut.prt").c_str());
        else
            write_file(path("nut.prt"), read_file(path("nut.prt")).substr(0, 200));
        UF_PART_load_status_t ls;
        tag_t top = open("top.prt", &ls);
        ASSERT_NE(NULL_TAG, top);
        // An ASSERT, because the entry at index 0 is read next. The open itself still answers 0: a
        // component that cannot be loaded does not stop its assembly from opening.
        ASSERT_EQ(1, ls.n_parts);
        EXPECT_EQ(path("nut.prt"), ls.file_names[0]);
        EXPECT_EQ(d.status, ls.statuses[0]);
        UF_PART_free_load_status(&ls);
        tag_t nut = NULL_TAG;
        for (tag_t i = UF_ASSEM_cycle_inst_of_part(top, NULL_TAG); i != NULL_TAG;
             i = UF_ASSEM_cycle_inst_of_part(top, i))
            if (name(i) == "NUT_HIDDEN")
                nut = i;
        // The instance outlives the failed load and keeps its name; only its child part is
        // missing.
        EXPECT_EQ(NULL_TAG, UF_ASSEM_ask_child_of_instance(nut));
        // Tries the load again and reports the same code twice, as the return value and in the
        // status. The status was freed above and is filled anew here, so it needs its own free.
        EXPECT_EQ(d.status, UF_ASSEM_ensure_child_loaded(nut, &ls));
        ASSERT_EQ(1, ls.n_parts);
        EXPECT_EQ(path("nut.prt"), ls.file_names[0]);
        UF_PART_free_load_status(&ls);
        // Without this the next pass could meet parts still loaded from this one instead of
        // reading the rebuilt files.
        UF_PART_close_all();
    }
}

TEST_F(NxAssembly, AssemblyRecordsThatDoNotFitTheirObjectsMakeThePartDamaged)
{
    std::string good = read_file(path("top.prt"));
    struct edit {
        const char *from, *to;
    };
    // Each edit breaks one thing and leaves the rest readable: an empty file name, an origin of
    // two numbers, an axis of length 2, a layer above NX's highest of 256, and a record moved to
    // another pid. The long layer text runs on to the origin at 50 to single out one component,
    // since other records may begin alike.
    const edit edits[] = {
        {"\"part\":\"bolt.prt\"", "\"part\":\"\""},
        {"\"origin\":[0.0,50.0,0.0]", "\"origin\":[0.0,50.0]"},
        {"\"matrix\":[0.0,1.0,0.0,-1.0", "\"matrix\":[0.0,2.0,0.0,-1.0"},
        {"\"layer_option\":-1,\"matrix\":[1.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,1.0],\"origin\":[0.0,50.0",
         "\"layer_option\":300,\"matrix\":[1.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,1.0],\"origin\":[0.0,50.0"},
        {"\"pid\":13,\"record\":\"instance\"", "\"pid\":2,\"record\":\"instance\""},
        {"\"pid\":13,\"record\":\"instance\"", "\"pid\":12,\"record\":\"instance\""},
    };
    for (const edit &e : edits) {
        SCOPED_TRACE(e.to);
        std::string text = good;
        size_t at = text.find(e.from);
        // If the writer's format changes, the pattern is no longer found and the test stops here,
        // rather than replacing at an invalid position.
        ASSERT_NE(std::string::npos, at);
        text.replace(at, std::strlen(e.from), e.to);
        write_file(path("bad.prt"), text);
        tag_t part = NULL_TAG;
        UF_PART_load_status_t ls;
        EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("bad.prt").c_str(), &part, &ls));
        // The status is freed after a refused open as well as after a successful one.
        UF_PART_free_load_status(&ls);
    }
    // An instance object without its record.
    std::string text = good;
    size_t at = text.find("{\"layer_option\"");
    // Removes the record's whole line with its newline: with the record at 40 and the newline at
    // 90, 90 + 1 - 40 = 51 characters go.
    text.erase(at, text.find('\n', at) + 1 - at);
    write_file(path("bad.prt"), text);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("bad.prt").c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
}

TEST_F(NxAssembly, TheListingShowsWhetherAComponentKeepsItsLayers)
{
    tag_t sub = open("sub.prt");
    UF_PART_load_status_t ls;
    // The six numbers are the X axis followed by the Y axis, here unturned.
    double origin[3] = {0, 0, 5}, xy[6] = {1, 0, 0, 0, 1, 0};
    tag_t inst = NULL_TAG;
    ASSERT_EQ(0,
              UF_ASSEM_add_part_to_assembly(sub, path("nut.prt").c_str(), nullptr, "ON_7", origin, xy, 7, &inst, &ls));
    UF_PART_free_load_status(&ls);
    std::vector<tag_t> occs = children(UF_ASSEM_ask_root_part_occ(sub));
    ASSERT_EQ(3u, occs.size());
    // The local array hides the fixture's name() helper for the rest of this test.
    char file[MAX_FSPEC_BUFSIZE], name[MAX_FSPEC_BUFSIZE];
    ASSERT_EQ(0, uc4577(name));
    ASSERT_EQ(0, uc4575(dir.string().c_str(), 4, name, file));
    // The two components sub.prt already had come first and the nut added on layer 7 comes last.
    const char *expected[] = {"Layer: Original", "Layer: Original", "Layer: 7"};
    for (size_t i = 0; i < occs.size(); i++) {
        nx_open::listing_window_select_device(1, file);
        nx_open::display_objects_details({occs[i]});
        nx_open::listing_window_select_device(0, "");
        // The listing is read only after the window has been switched away from the file. The
        // newline in the pattern keeps "Layer: 7" from matching a line such as "Layer: 70".
        EXPECT_NE(std::string::npos, read_file(file).find(std::string(expected[i]) + "\n")) << read_file(file);
        EXPECT_EQ(i < 2 ? nx_open::LAYER_ORIGINAL : nx_open::LAYER_AS_SPECIFIED,
                  nx_open::general_properties(occs[i]).layer_option);
    }
    EXPECT_EQ(0, uc4561(file, 4));
    EXPECT_FALSE(std::filesystem::exists(file));
    // A part is no component, and a path that was never opened finds no part; the nx_open calls
    // report both by throwing, not by a code.
    EXPECT_THROW(nx_open::general_properties(sub), nx_open::exception);
    EXPECT_THROW(nx_open::find_part(path("nothing.prt")), nx_open::exception);
}

TEST_F(NxAssembly, ComponentsLieInTheAssemblysFolderAndNeverHoldTheirParent)
{
    tag_t sub = open("sub.prt");
    UF_PART_load_status_t ls;
    double origin[3] = {0, 0, 0}, xy[6] = {1, 0, 0, 0, 1, 0};
    tag_t inst = NULL_TAG;
    EXPECT_EQ(NX_ERR_BAD_FILE_NAME,
              UF_ASSEM_add_part_to_assembly(sub, "/elsewhere/bolt.prt", nullptr, "", origin, xy, -1, &inst, &ls));
    UF_PART_free_load_status(&ls);
    // Adding sub.prt to itself would make an assembly that contains itself without end.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT,
              UF_ASSEM_add_part_to_assembly(sub, path("sub.prt").c_str(), nullptr, "", origin, xy, -1, &inst, &ls));
    UF_PART_free_load_status(&ls);
    // The axes must be perpendicular: here X . Y = 1*1 + 0*1 + 0*0 = 1 instead of 0. The file
    // named in the call is a good one, so only the axes can cause the refusal.
    double skew[6] = {1, 0, 0, 1, 1, 0};
    EXPECT_EQ(NX_ERR_BAD_GEOMETRY,
              UF_ASSEM_add_part_to_assembly(sub, path("bolt.prt").c_str(), nullptr, "", origin, skew, -1, &inst, &ls));
    UF_PART_free_load_status(&ls);
    nx_test_fail_next("UF_ASSEM_ask_component_data", NX_ERR_BAD_STATE);
    placement p;
    EXPECT_EQ(NX_ERR_BAD_STATE, ask(UF_ASSEM_cycle_inst_of_part(sub, NULL_TAG), &p));
}

}  // namespace
