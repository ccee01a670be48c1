// What the views and drawings readers ask back of the NX stand-in: model
// views with their layers, clipping, perspective, camera and dependent
// objects; components hidden per view, their parents and explosions; member
// views' angle, reference point and borders; the objects of a view by
// kind; Kanji notes' codes. Every answer is read after save and reopen.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_attr_delete.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_patt.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/nx_assemblies/nx_assem_test.h"
#include "tests/apps/run_program.h"
#include "tests/support/nx/nx_part_builder.h"
#include "tests/support/nx/nx_views_example.h"

#include <gp_Ax1.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <string>
#include <vector>

namespace {

// Builds example part files on disk, opens them in a fresh session and compares what the query
// calls answer with values known from the example or worked out with Open CASCADE. The open
// helpers write an example and hand over to reopen(), which drops the session first, so the
// answers come from the file and not from objects left in memory. The rb_ functions turn names
// into tags and run cycles to their end. Tags belong to one session, so a test that reopens a part
// looks its objects up again. Further tests feed in bad arguments, forced failures and altered
// files, and check the status returned.
class ViewReadbackTest : public NxPartTest {
protected:
    // The views example written, the session started again and it opened.
    tag_t open_views_example()
    {
        // The helpers use EXPECT and not ASSERT because GoogleTest's ASSERT macros return without
        // a value and so compile only in void functions. A failed build is therefore reported, and
        // the reopen is still tried.
        EXPECT_EQ(0, nxb_build_views_example(path("v.prt").c_str(), nullptr));
        return reopen("v.prt");
    }
    tag_t open_drawing_views_example()
    {
        EXPECT_EQ(0, nxb_build_drawing_views_example(path("d.prt").c_str(), nullptr));
        return reopen("d.prt");
    }
    tag_t reopen(const char *file)
    {
        // The reset has to come before UF_initialize: it ends the session that wrote the file, so
        // nothing cached there can answer for the file. Tags a caller took before this point must
        // not be used afterwards.
        nx_test_reset();
        EXPECT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        UF_PART_load_status_t ls;
        EXPECT_EQ(0, UF_PART_open(path(file).c_str(), &part, &ls));
        // A zero count means that no part, components included, reported a load problem. An
        // assembly whose component files are not found would show up here.
        EXPECT_EQ(0, ls.n_parts);
        UF_PART_free_load_status(&ls);
        return part;
    }
};

tag_t rb_view(const char *name)
{
    // A failed lookup is reported under the view's name and the test goes on. Some callers drop
    // the result and use the call only for this check that the view exists.
    tag_t v = NULL_TAG;
    EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name(name, &v)) << name;
    return v;
}

tag_t rb_named(tag_t part, const char *name, int type)
{
    // Starting from NULL_TAG asks for the first match only. Just the status is checked here, so a
    // caller that cannot go on without the object has to test the tag itself.
    tag_t found = NULL_TAG;
    EXPECT_EQ(0, UF_OBJ_cycle_by_name_and_type(part, name, type, false, &found)) << name;
    return found;
}

std::vector<tag_t> rb_cycle_kind(tag_t view, int kind)
{
    std::vector<tag_t> out;
    // The cycle keeps its place in the tag handed back: NULL_TAG starts it, each answer is the
    // input of the next call, and NULL_TAG coming back ends it. The order of the answers is kept
    // in the list.
    for (tag_t t = NULL_TAG;;) {
        EXPECT_EQ(0, UF_VIEW_cycle_objects(view, kind, &t));
        if (t == NULL_TAG)
            return out;
        out.push_back(t);
    }
}

std::vector<tag_t> rb_uc6457(const char *view, int kind)
{
    std::vector<tag_t> out;
    for (tag_t t = NULL_TAG;;) {
        EXPECT_EQ(0, uc6457(view, kind, &t)) << view << " kind " << kind;
        // The size limit ends a cycle that never comes back to NULL_TAG, so that such an error
        // fails a comparison and does not hang the run. It is tested before the push, so at most
        // 101 tags are returned.
        if (t == NULL_TAG || out.size() > 100)
            return out;
        out.push_back(t);
    }
}

bool rb_has(const std::vector<tag_t> &list, tag_t t)
{
    return std::find(list.begin(), list.end(), t) != list.end();
}

tag_t rb_occurrence(tag_t part, const char *instance_name)
{
    // The name belongs to the instance in the part, while views and explosions deal in
    // occurrences, so the instance is mapped to its occurrence under the root. This serves
    // first-level components; a deeper one is reached through the children of its subassembly's
    // occurrence.
    tag_t instance = rb_named(part, instance_name, UF_occ_instance_type);
    return UF_ASSEM_ask_part_occ_of_inst(UF_ASSEM_ask_root_part_occ(part), instance);
}

TEST_F(ViewReadbackTest, ModelViewReadsBackWhatTheExampleSet)
{
    tag_t part = open_views_example();
    ASSERT_NE(NULL_TAG, part);
    tag_t my_view = rb_view("MyView");
    rb_view("Top"), rb_view("Front");

    // Looking down z at the origin: uc6433 gives the first two rows of the
    // rotation and the view's Z follows from them.
    double rows[9] = {0}, rotation[9] = {0};
    ASSERT_EQ(0, uc6433("MyView", rows));
    ASSERT_EQ(0, UF_VIEW_ask_rotation(my_view, rotation));
    // Only the first six of the nine elements are compared, the X and Y rows. The third row is
    // taken from UF_VIEW_ask_rotation alone, and elements 6 to 8 serve further down as the
    // direction out of the screen.
    for (int i = 0; i < 6; i++)
        EXPECT_DOUBLE_EQ(rotation[i], rows[i]) << i;
    const double down_z[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(down_z[i], rotation[i], 1e-12) << i;
    // The centre starts at 1, 1, 1 so that a call that succeeds without writing its answer fails
    // the comparison with zero.
    double centre[3] = {1, 1, 1};
    ASSERT_EQ(0, UF_VIEW_ask_center(my_view, centre));
    for (double c : centre)
        EXPECT_NEAR(0, c, 1e-12);  // mm

    // The array is indexed by layer number minus one: element 11 is layer 12, which the example
    // hides in this view, and element 0 is layer 1, which stays on.
    int kind = 0, layers[256];
    ASSERT_EQ(0, uc6446("MyView", &kind, layers));
    EXPECT_EQ(2, kind);
    EXPECT_EQ(0, layers[11]);
    EXPECT_EQ(1, layers[0]);

    int status[2] = {0, 0};
    double distance[2] = {0, 0};
    ASSERT_EQ(0, uc6436("MyView", status, distance));
    EXPECT_EQ(2, status[0]);
    EXPECT_EQ(2, status[1]);
    EXPECT_DOUBLE_EQ(2, distance[0]);  // mm
    EXPECT_DOUBLE_EQ(-2, distance[1]);
    // The same clipping asked by tag has to agree with the answer by name. One status and one
    // distance are compared, each from a different end of the pair, so swapped elements would show
    // in the distance.
    int zs[2] = {0, 0};
    double zd[2] = {0, 0};
    ASSERT_EQ(0, UF_VIEW_ask_Z_clip(my_view, zs, zd));
    EXPECT_EQ(2, zs[0]);
    EXPECT_DOUBLE_EQ(-2, zd[1]);

    int projection = 0;
    double eye = 0;
    ASSERT_EQ(0, UF_VIEW_ask_perspective(my_view, &projection, &eye));
    EXPECT_EQ(2, projection);
    EXPECT_DOUBLE_EQ(500, eye);  // mm

    // The camera stands 100 mm out of the screen from its target.
    tag_t camera = nx_open::view_camera(my_view);
    ASSERT_NE(NULL_TAG, camera);
    nx_open::camera_data cam = nx_open::camera_values(camera);
    EXPECT_EQ("CAM1", cam.name);
    // The vector runs from the target to the camera. Its length gives the distance, and the zero
    // angle to the view's Z row shows that the camera stands in front of the screen and not behind
    // it, where the angle would be pi. Angle needs both vectors to have a length.
    gp_Vec out(gp_Pnt(cam.target[0], cam.target[1], cam.target[2]),
               gp_Pnt(cam.position[0], cam.position[1], cam.position[2]));
    EXPECT_NEAR(100, out.Magnitude(), 1e-9);  // mm
    EXPECT_NEAR(0, out.Angle(gp_Vec(rotation[6], rotation[7], rotation[8])), 1e-12);

    // The dependent point: kind 2 of MyView and nowhere else.
    tag_t point = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_point_type, &point));
    ASSERT_NE(NULL_TAG, point);
    // Exactly one dependent object is asserted before the list is indexed. The checks after it
    // cover both sides: the point is also among the visible objects of its own view, and Top lists
    // it neither as visible nor as dependent.
    std::vector<tag_t> dependent = rb_cycle_kind(my_view, UF_VIEW_DEPENDENT_OBJECTS);
    ASSERT_EQ(1u, dependent.size());
    EXPECT_EQ(point, dependent[0]);
    EXPECT_TRUE(rb_has(rb_cycle_kind(my_view, UF_VIEW_VISIBLE_OBJECTS), point));
    EXPECT_FALSE(rb_has(rb_cycle_kind(rb_view("Top"), UF_VIEW_VISIBLE_OBJECTS), point));
    EXPECT_TRUE(rb_cycle_kind(rb_view("Top"), UF_VIEW_DEPENDENT_OBJECTS).empty());
}

TEST_F(ViewReadbackTest, ComponentsHiddenInAViewAndTheirParents)
{
    tag_t part = open_views_example();
    tag_t my_view = rb_view("MyView");
    tag_t root = UF_ASSEM_ask_root_part_occ(part);
    tag_t a = rb_occurrence(part, "BOLT_A"), b = rb_occurrence(part, "BOLT_B");
    ASSERT_NE(NULL_TAG, a);
    ASSERT_NE(NULL_TAG, b);

    // The array is allocated by the call and released with UF_free by the caller. The count is
    // asserted first, because with no hidden component there would be no element 0 to read.
    tag_t *hidden = nullptr;
    int n = 0;
    ASSERT_EQ(0, UF_ASSEM_ask_hidden_comps(my_view, &hidden, &n));
    ASSERT_EQ(1, n);
    EXPECT_EQ(a, hidden[0]);
    UF_free(hidden);
    // Hiding BOLT_A must take it from this view's visible objects, leave BOLT_B there and leave
    // BOLT_A visible in Top. The list is kept because the layer check below searches it as well.
    std::vector<tag_t> shown = rb_cycle_kind(my_view, UF_VIEW_VISIBLE_OBJECTS);
    EXPECT_FALSE(rb_has(shown, a));
    EXPECT_TRUE(rb_has(shown, b));
    EXPECT_TRUE(rb_has(rb_cycle_kind(rb_view("Top"), UF_VIEW_VISIBLE_OBJECTS), a));
    // The line on layer 12 is not shown where layer 12 is hidden.
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_line_type, &line));
    EXPECT_FALSE(rb_has(shown, line));
    EXPECT_TRUE(rb_has(rb_cycle_kind(rb_view("Top"), UF_VIEW_VISIBLE_OBJECTS), line));

    // The root occurrence is the case to note: asking for its parent succeeds and answers
    // NULL_TAG. A caller therefore cannot take a null parent for an error, nor an error for the
    // top of the tree, without looking at the status.
    struct Case {
        const char *what;
        tag_t component;
        int status;
        tag_t parent;
    } cases[] = {
        {"a first-level component", a, 0, root},
        {"the other one", b, 0, root},
        {"the root occurrence", root, 0, NULL_TAG},
        {"a view", my_view, NX_ERR_WRONG_TYPE, NULL_TAG},
        {"a dead tag", (tag_t)999999, NX_ERR_BAD_TAG, NULL_TAG},
    };
    for (const Case &c : cases) {
        // The made-up start value shows whether the call wrote its answer. The refused calls too
        // must set the parent to NULL_TAG, so 12345 left standing would fail.
        tag_t parent = (tag_t)12345;
        EXPECT_EQ(c.status, UF_ASSEM_ask_parent_component(c.component, &parent)) << c.what;
        EXPECT_EQ(c.parent, parent) << c.what;
    }
}

// The tree under test is top.prt, then SUB, which is sub.prt at z 100, then INNER, which is
// bolt.prt at x 1. The parent of INNER must be the SUB occurrence and not the root, which a test
// with first-level components alone could not tell apart.
TEST_F(ViewReadbackTest, DeeperComponentsHaveTheirSubassemblyAsParent)
{
    // top.prt holds sub.prt twice, which holds the bolt and the nut.
    nxb_object sub_bolt;
    sub_bolt.type = UF_occ_instance_type;
    sub_bolt.text = "bolt.prt";
    sub_bolt.name = "INNER";
    sub_bolt.values = {1, 0, 0};
    // v.prt is not opened in this test. Building the example supplies the bolt.prt that sub.prt
    // refers to by file name.
    ASSERT_EQ(0, nxb_build_views_example(path("v.prt").c_str(), nullptr));
    ASSERT_EQ(0, UF_initialize());
    ASSERT_EQ(0, nxb_build_part(path("sub.prt"), 1, {sub_bolt}, nullptr));
    // sub.prt is written and closed before top.prt is built, because top.prt names it as a
    // component file.
    ASSERT_EQ(0, UF_PART_close_all());
    // The copy keeps the instance type and replaces the file, the name and the position. A field
    // added to the bolt's description above would be carried over to the subassembly too.
    nxb_object sub = sub_bolt;
    sub.text = "sub.prt";
    sub.name = "SUB";
    sub.values = {0, 0, 100};
    ASSERT_EQ(0, nxb_build_part(path("top.prt"), 1, {sub}, nullptr));
    tag_t top = reopen("top.prt");
    tag_t sub_occ = rb_occurrence(top, "SUB");
    tag_t *children = nullptr;
    // This call returns the number of children and not a status, so 1 is the good answer. INNER is
    // an instance in sub.prt, not in top.prt, so it cannot be found by name through rb_occurrence.
    ASSERT_EQ(1, UF_ASSEM_ask_part_occ_children(sub_occ, &children));
    tag_t inner = children[0];
    UF_free(children);
    tag_t parent = NULL_TAG;
    ASSERT_EQ(0, UF_ASSEM_ask_parent_component(inner, &parent));
    EXPECT_EQ(sub_occ, parent);

    // A deep component explodes too, and keeps its place after reopening.
    tag_t explosion = NULL_TAG;
    ASSERT_EQ(0, UF_ASSEM_create_explosion(top, "Deep", &explosion));
    // The matrix is stored by rows with the translation in the last column, so 7, 8 and 9 are read
    // back below as got[0][3], got[1][3] and got[2][3].
    double t[4][4] = {{1, 0, 0, 7}, {0, 1, 0, 8}, {0, 0, 1, 9}, {0, 0, 0, 1}};
    ASSERT_EQ(0, UF_ASSEM_explode_component(explosion, inner, t));
    ASSERT_EQ(0, UF_PART_save());
    // Reopening makes new tags, so the subassembly, its child and the explosion are all looked up
    // again. The old explosion tag is not used past this point; list[0] takes its place.
    top = reopen("top.prt");
    sub_occ = rb_occurrence(top, "SUB");
    ASSERT_EQ(1, UF_ASSEM_ask_part_occ_children(sub_occ, &children));
    inner = children[0];
    UF_free(children);
    tag_t *list = nullptr;
    int n = 0;
    ASSERT_EQ(0, UF_ASSEM_ask_explosions(top, &n, &list));
    ASSERT_EQ(1, n);
    double got[4][4] = {{0}};
    ASSERT_EQ(0, UF_ASSEM_ask_comp_position(list[0], inner, got));
    EXPECT_DOUBLE_EQ(7, got[0][3]);
    EXPECT_DOUBLE_EQ(8, got[1][3]);
    EXPECT_DOUBLE_EQ(9, got[2][3]);
    // The subassembly itself stays where the assembly puts it.
    double placed[4][4], asked[4][4];
    ASSERT_EQ(0, UF_ASSEM_ask_transform_of_occ(sub_occ, placed));
    ASSERT_EQ(0, UF_ASSEM_ask_comp_position(list[0], sub_occ, asked));
    // The comparison is byte for byte, without a tolerance. For a component that the explosion
    // does not move, the answer has to be the assembly's own transform, not one recomputed with
    // rounding.
    EXPECT_EQ(0, std::memcmp(placed, asked, sizeof placed));
    EXPECT_DOUBLE_EQ(100, asked[2][3]);  // mm
    UF_free(list);
}

// A component the explosion does not move answers its assembly position in
// the form of a moved one: the axes in the columns, as Open CASCADE's
// transform of the same placement has them.
TEST_F(ViewReadbackTest, AnUnmovedTurnedComponentKeepsItsAxesAsColumns)
{
    ASSERT_EQ(0, nxb_build_views_example(path("v.prt").c_str(), nullptr));
    ASSERT_EQ(0, UF_initialize());
    nxb_object sub;
    sub.type = UF_occ_instance_type;
    sub.text = "bolt.prt";
    sub.name = "TURNED";
    sub.values = {10, 20, 100};                 // mm
    // A quarter turn is used because its matrix differs from its transpose. The X axis (0, 1, 0)
    // is a row here and must come back as the first column, so p[1][0] is 1 and p[0][1] is -1;
    // rows handed on unchanged would swap the two signs.
    sub.matrix = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // rows: X along y, Y along -x
    ASSERT_EQ(0, nxb_build_part(path("top.prt"), 1, {sub}, nullptr));
    tag_t top = reopen("top.prt");
    tag_t turned = rb_occurrence(top, "TURNED");
    tag_t explosion = NULL_TAG;
    ASSERT_EQ(0, UF_ASSEM_create_explosion(top, "Still", &explosion));
    tag_t view = NULL_TAG;
    ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("Top", &view));
    ASSERT_EQ(0, UF_ASSEM_set_view_explosion(view, explosion));

    gp_Trsf turn, move;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), M_PI / 2);
    move.SetTranslation(gp_Vec(10, 20, 100));
    // In gp_Trsf the right-hand factor acts first: turn, then move, so the translation stays (10,
    // 20, 100). The other order would turn the translation too and give (-20, 10, 100).
    gp_Trsf expected = move * turn;
    double p[4][4];
    ASSERT_EQ(0, UF_ASSEM_ask_comp_position(explosion, turned, p));
    // gp_Trsf::Value counts from 1 and holds three rows of four columns, hence the added ones and
    // no check of the fourth row in this loop.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_NEAR(expected.Value(r + 1, c + 1), p[r][c], 1e-12) << r << "," << c;  // mm
    // Moving it to where it stands changes nothing of what is asked.
    double same[4][4];
    // A copy goes into the call, so that p stays as the reference for the byte comparison that
    // follows.
    std::memcpy(same, p, sizeof same);
    ASSERT_EQ(0, UF_ASSEM_explode_component(explosion, turned, same));
    double moved[4][4];
    ASSERT_EQ(0, UF_ASSEM_ask_comp_position(explosion, turned, moved));
    EXPECT_EQ(0, std::memcmp(p, moved, sizeof p));
}

// A view's cycle goes on from where it stopped, also after another cycle
// ran in between, and passes over an object deleted meanwhile.
TEST_F(ViewReadbackTest, AViewCycleGoesOnWhereItStopped)
{
    open_drawing_views_example();
    // Each call of the lambda walks the whole list with a tag of its own, beginning at NULL_TAG.
    // It stops at the end of the list and also on a failing status, so a failure shows up as a
    // list that is too short.
    auto walk = [](int kind) {
        std::vector<tag_t> out;
        for (tag_t t = NULL_TAG; uc6457("FRONT@1", kind, &t) == 0 && t != NULL_TAG;)
            out.push_back(t);
        return out;
    };
    const std::vector<tag_t> all = walk(UC6457_VISIBLE);
    // The second half of the test indexes up to all[3], so at least four visible objects are
    // needed.
    ASSERT_GE(all.size(), 4u);
    std::vector<tag_t> got;
    // This walk is done by hand because it must be interrupted after its first object. The walk
    // over the erased objects runs in between with its own tag, and the tag held here must still
    // lead on to the second visible object. Comparing whole lists also catches an object repeated
    // or left out.
    tag_t t = NULL_TAG;
    ASSERT_EQ(0, uc6457("FRONT@1", UC6457_VISIBLE, &t));
    got.push_back(t);
    EXPECT_EQ(1u, walk(UC6457_ERASED).size());  // another cycle in between
    while (uc6457("FRONT@1", UC6457_VISIBLE, &t) == 0 && t != NULL_TAG)
        got.push_back(t);
    EXPECT_EQ(all, got);

    // Setting the tag back to null starts over. Two calls bring it to all[1], so the object
    // deleted next, all[2], is the one the following call would have given, and all[3] is expected
    // in its place.
    t = NULL_TAG;
    ASSERT_EQ(0, uc6457("FRONT@1", UC6457_VISIBLE, &t));
    ASSERT_EQ(0, uc6457("FRONT@1", UC6457_VISIBLE, &t));
    ASSERT_EQ(all[1], t);
    tag_t doomed = all[2];
    // Not every object need be deletable. If the deletion is refused, the list has not changed and
    // there is nothing further to check.
    if (UF_OBJ_delete_object(doomed) == 0) {
        ASSERT_EQ(0, uc6457("FRONT@1", UC6457_VISIBLE, &t));
        EXPECT_EQ(all[3], t);
    }
}

TEST_F(ViewReadbackTest, AnExplosionMovesItsComponentInTheViewsThatShowIt)
{
    tag_t part = open_views_example();
    tag_t my_view = rb_view("MyView");
    tag_t a = rb_occurrence(part, "BOLT_A"), b = rb_occurrence(part, "BOLT_B");
    tag_t *list = nullptr;
    int n = 0;
    ASSERT_EQ(0, UF_ASSEM_ask_explosions(part, &n, &list));
    ASSERT_EQ(1, n);
    // The tag is copied out before the array is released; the explosion itself belongs to the part
    // and lives on.
    tag_t explosion = list[0];
    UF_free(list);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(0, UF_OBJ_ask_name(explosion, name));
    EXPECT_STREQ("Exploded 1", name);
    tag_t shown = NULL_TAG;
    ASSERT_EQ(0, UF_ASSEM_ask_view_explosion(my_view, &shown));
    EXPECT_EQ(explosion, shown);
    // The variable still holds the explosion from the call before, so a null here shows that the
    // answer was written for a view without an explosion and not just left alone.
    ASSERT_EQ(0, UF_ASSEM_ask_view_explosion(rb_view("Top"), &shown));
    EXPECT_EQ(NULL_TAG, shown);

    // BOLT_B was moved to (-50, 0, 40) and turned 90 degrees about z: the
    // 4x4 reads as Open CASCADE's transform of that motion.
    gp_Trsf turn, move;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), M_PI / 2);
    move.SetTranslation(gp_Vec(-50, 0, 40));
    // The turn acts first and the move second, which leaves the translation at (-50, 0, 40) and
    // puts the turned X axis (0, 1, 0) into the first column.
    gp_Trsf expected = move * turn;
    double p[4][4];
    ASSERT_EQ(0, UF_ASSEM_ask_comp_position(explosion, b, p));
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 4; c++)
            EXPECT_NEAR(expected.Value(r + 1, c + 1), p[r][c], 1e-12) << r << "," << c;  // mm
        // The last row is compared exactly and not within a tolerance: 0 0 0 1 is a fixed part of
        // the form and is not the result of a calculation.
        EXPECT_EQ(0, p[3][r]);
    }
    EXPECT_EQ(1, p[3][3]);
    // The tip of the bolt (0, 0, 20) in its own part goes where Open
    // CASCADE sends it.
    gp_Pnt tip = gp_Pnt(0, 0, 20).Transformed(expected);
    // For a point on the Z axis only the third column and the translation count. The x is 0 times
    // 20 minus 50, which is -50, and the z is 1 times 20 plus 40, which is 60.
    EXPECT_NEAR(tip.X(), p[0][2] * 20 + p[0][3], 1e-12);
    EXPECT_NEAR(tip.Z(), p[2][2] * 20 + p[2][3], 1e-12);
    // BOLT_A stays at its assembly position.
    double placed[4][4];
    // The explosion answers for a component it does not move as well, with the assembly transform
    // byte for byte. The 50 checked last is the x at which the example places BOLT_A.
    ASSERT_EQ(0, UF_ASSEM_ask_comp_position(explosion, a, p));
    ASSERT_EQ(0, UF_ASSEM_ask_transform_of_occ(a, placed));
    EXPECT_EQ(0, std::memcmp(placed, p, sizeof p));
    EXPECT_DOUBLE_EQ(50, p[0][3]);

    // Unsetting the view's explosion is kept too.
    ASSERT_EQ(0, UF_ASSEM_set_view_explosion(my_view, NULL_TAG));
    ASSERT_EQ(0, UF_PART_save());
    reopen("v.prt");
    ASSERT_EQ(0, UF_ASSEM_ask_view_explosion(rb_view("MyView"), &shown));
    EXPECT_EQ(NULL_TAG, shown);
}

TEST_F(ViewReadbackTest, ExplosionCallsRefuseWhatTheyCannotServe)
{
    tag_t part = open_views_example();
    tag_t b = rb_occurrence(part, "BOLT_B");
    tag_t explosion = rb_named(part, "Exploded 1", UF_explosion_type);
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_line_type, &line));
    // Each matrix breaks one rule of a rigid position and keeps the others. The first has axes of
    // length 2, the second has unit axes but a determinant of -1, and the third has a good
    // rotation but ends in 2 where a 1 belongs.
    double scaled[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}};
    double mirrored[4][4] = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    double projective[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 2}};
    double p[4][4];
    tag_t made = NULL_TAG, *list = nullptr;
    int n = 0;
    tag_t single = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("single.prt").c_str(), 1, &single));
    // Creating single.prt makes it the current part. The example is displayed again because
    // rb_view names a view without naming its part, and the table below looks up Top.
    ASSERT_EQ(0, UF_PART_set_display_part(part));
    // The calls run while the table is being filled, in the order written; the loop afterwards
    // only compares the stored statuses. An entry that changes the part therefore affects the
    // entries below it.
    struct Case {
        const char *what;
        int got, want;
    } cases[] = {
        {"a scaled position", UF_ASSEM_explode_component(explosion, b, scaled), NX_ERR_BAD_ARGUMENT},
        {"a mirrored position", UF_ASSEM_explode_component(explosion, b, mirrored), NX_ERR_BAD_ARGUMENT},
        {"a last row not 0 0 0 1", UF_ASSEM_explode_component(explosion, b, projective), NX_ERR_BAD_ARGUMENT},
        {"a line as component", UF_ASSEM_explode_component(explosion, line, p), NX_ERR_WRONG_TYPE},
        {"a line as explosion", UF_ASSEM_ask_comp_position(line, b, p), NX_ERR_WRONG_TYPE},
        {"a dead explosion tag", UF_ASSEM_ask_comp_position((tag_t)999999, b, p), NX_ERR_BAD_TAG},
        {"a name taken", UF_ASSEM_create_explosion(part, "Exploded 1", &made), NX_ERR_EXISTS},
        {"an empty name", UF_ASSEM_create_explosion(part, "", &made), NX_ERR_BAD_ARGUMENT},
        {"a part without components", UF_ASSEM_create_explosion(single, "E", &made), NX_ERR_WRONG_TYPE},
        {"a bad part", UF_ASSEM_ask_explosions((tag_t)999999, &n, &list), NX_ERR_BAD_TAG},
        {"a line as view", UF_ASSEM_set_view_explosion(line, explosion), NX_ERR_WRONG_TYPE},
        {"a line as view explosion", UF_ASSEM_set_view_explosion(rb_view("Top"), line), NX_ERR_WRONG_TYPE},
        {"a null answer", UF_ASSEM_ask_view_explosion(rb_view("Top"), nullptr), NX_ERR_BAD_ARGUMENT},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.want, c.got) << c.what;
    // The refused position left the explosion's own.
    ASSERT_EQ(0, UF_ASSEM_ask_comp_position(explosion, b, p));
    EXPECT_DOUBLE_EQ(40, p[2][3]);
    // A part without explosions is a successful answer with a count of zero and a null array, so
    // there is nothing to free.
    ASSERT_EQ(0, UF_ASSEM_ask_explosions(single, &n, &list));
    EXPECT_EQ(0, n);
    EXPECT_EQ(nullptr, list);

    for (const char *call : {"UF_ASSEM_create_explosion", "UF_ASSEM_ask_explosions", "UF_ASSEM_set_view_explosion",
                             "UF_ASSEM_ask_view_explosion", "UF_ASSEM_explode_component", "UF_ASSEM_ask_comp_position",
                             "UF_ASSEM_ask_parent_component"}) {
        // The named call is made to fail once with the given status, which shows that the failure
        // reaches the caller. Each armed failure has to be used up in the same pass, or it would
        // strike a later call of that name.
        nx_test_fail_next(call, NX_ERR_NO_MEMORY);
        tag_t t = NULL_TAG;
        // A valid position is passed, so that the status can come only from the forced failure and
        // not from the check of the matrix.
        double q[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        std::string which = call;
        // Only the matching branch of the chain is evaluated. The last branch has no test of its
        // own, so a name added to the list also needs a branch here, or it would end up in
        // UF_ASSEM_ask_parent_component. The name is made a std::string because comparing char
        // pointers would compare addresses.
        int got = which == "UF_ASSEM_create_explosion"     ? UF_ASSEM_create_explosion(part, "Other", &t)
                  : which == "UF_ASSEM_ask_explosions"     ? UF_ASSEM_ask_explosions(part, &n, &list)
                  : which == "UF_ASSEM_set_view_explosion" ? UF_ASSEM_set_view_explosion(rb_view("Top"), explosion)
                  : which == "UF_ASSEM_ask_view_explosion" ? UF_ASSEM_ask_view_explosion(rb_view("Top"), &t)
                  : which == "UF_ASSEM_explode_component"  ? UF_ASSEM_explode_component(explosion, b, q)
                  : which == "UF_ASSEM_ask_comp_position"  ? UF_ASSEM_ask_comp_position(explosion, b, q)
                                                           : UF_ASSEM_ask_parent_component(b, &t);
        EXPECT_EQ(NX_ERR_NO_MEMORY, got) << call;
    }
}

// Both altered files stay well formed, so it is the check of the contents that must refuse them
// and not the parser.
TEST_F(ViewReadbackTest, ADamagedExplosionRecordIsRefused)
{
    ASSERT_EQ(0, nxb_build_views_example(path("v.prt").c_str(), nullptr));
    std::string text = read_file(path("v.prt"));
    size_t at = text.find("\"transform\":[0");
    ASSERT_NE(std::string::npos, at);
    std::string scaled = text;
    // Replacing the 0 at the head of the transform by 5 turns a unit axis such as (0, 1, 0) into
    // (5, 1, 0), which is no rigid position. The replaced text is 14 characters long and so is the
    // new one.
    scaled.replace(at, 14, "\"transform\":[5");
    std::string no_entry = text;
    size_t key = no_entry.find("\"explosions\"");
    ASSERT_NE(std::string::npos, key);
    // Renaming the key keeps the file's syntax and length but leaves the part without its
    // explosions entry. The 12 replaced characters include both quotation marks.
    no_entry.replace(key, 12, "\"explosionz\"");
    for (const std::string &bad : {scaled, no_entry}) {
        write_file(path("bad.prt"), bad);
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        UF_PART_load_status_t ls;
        EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("bad.prt").c_str(), &part, &ls));
        // The load status is released after a refused open as well as after a good one.
        UF_PART_free_load_status(&ls);
    }
}

TEST_F(ViewReadbackTest, MemberViewsGiveAngleReferencePointAndBorders)
{
    tag_t part = open_drawing_views_example();
    ASSERT_NE(NULL_TAG, part);
    tag_t drawing = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &drawing));
    ASSERT_EQ(0, UF_DRAW_open_drawing(drawing));
    tag_t front = rb_view("FRONT@1");
    double angle = -1, ref[2] = {0, 0}, borders[4] = {0, 0, 0, 0};
    ASSERT_EQ(0, UF_DRAW_ask_view_angle(front, &angle));
    EXPECT_DOUBLE_EQ(30, angle);  // degrees
    ASSERT_EQ(0, uc6483("SHT1", "FRONT@1", ref));
    EXPECT_DOUBLE_EQ(150, ref[0]);  // mm on the sheet
    EXPECT_DOUBLE_EQ(150, ref[1]);
    ASSERT_EQ(0, uc6483("", "FRONT@1", ref));
    ASSERT_EQ(0, uc6485("FRONT@1", borders));
    // The borders are two opposite corners on the sheet. The reference point read above lies
    // midway between them: half of 100 plus 200 is 150 in both directions.
    const double want[4] = {100, 100, 200, 200};
    for (int i = 0; i < 4; i++)
        EXPECT_DOUBLE_EQ(want[i], borders[i]) << i;

    // A second member view without a manual boundary.
    UF_DRAW_view_info_t info;
    // The structure is filled with its defaults before it is handed over, so no field reaches the
    // import unset.
    ASSERT_EQ(0, UF_DRAW_initialize_view_info(&info));
    const double at[2] = {300, 200};
    tag_t top = NULL_TAG;
    ASSERT_EQ(0, UF_DRAW_import_view_nocheck(drawing, rb_view("Top"), at, &info, &top));
    // The import names the member view itself, so the name is read back and not assumed; uc6485
    // below takes a name and not a tag.
    char top_name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(0, UF_OBJ_ask_name(top, top_name));
    // The table is filled by running the calls in order. The new view's angle has to stay last,
    // because the check after the loop reads the value that it left in angle, and earlier entries
    // write to the same variable.
    struct Case {
        const char *what;
        int got, want;
    } cases[] = {
        {"the angle of a model view", UF_DRAW_ask_view_angle(rb_view("Top"), &angle), NX_ERR_WRONG_TYPE},
        {"the angle of a dead tag", UF_DRAW_ask_view_angle((tag_t)999999, &angle), NX_ERR_BAD_TAG},
        {"the angle into null", UF_DRAW_ask_view_angle(front, nullptr), NX_ERR_BAD_ARGUMENT},
        {"a view not on the drawing", uc6483("SHT1", "Top", ref), NX_ERR_NOT_FOUND},
        {"no such drawing", uc6483("NOPE", "FRONT@1", ref), NX_ERR_NOT_FOUND},
        {"borders of a model view", uc6485("Top", borders), NX_ERR_WRONG_TYPE},
        {"borders without a manual boundary", uc6485(top_name, borders), NX_ERR_NOT_SUPPORTED},
        {"borders of no such view", uc6485("NOPE", borders), NX_ERR_NOT_FOUND},
        {"a new view's angle", UF_DRAW_ask_view_angle(top, &angle), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.want, c.got) << c.what;
    EXPECT_DOUBLE_EQ(0, angle);
    for (const char *call : {"UF_DRAW_ask_view_angle", "uc6483", "uc6485", "uc6457"}) {
        nx_test_fail_next(call, NX_ERR_NO_MEMORY);
        std::string which = call;
        tag_t t = NULL_TAG;
        int got = which == "UF_DRAW_ask_view_angle" ? UF_DRAW_ask_view_angle(front, &angle)
                  : which == "uc6483"               ? uc6483("SHT1", "FRONT@1", ref)
                  : which == "uc6485"               ? uc6485("FRONT@1", borders)
                                                    : uc6457("FRONT@1", 1, &t);
        EXPECT_EQ(NX_ERR_NO_MEMORY, got) << call;
    }
}

TEST_F(ViewReadbackTest, ObjectsOfAViewByKind)
{
    tag_t part = open_drawing_views_example();
    tag_t line = NULL_TAG, arc = NULL_TAG, drawing = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_line_type, &line));
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_circle_type, &arc));
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &drawing));
    ASSERT_EQ(0, UF_DRAW_open_drawing(drawing));
    tag_t front = rb_view("FRONT@1");
    // The line and the arc lie in the model; the pattern and the note on
    // the sheet.
    std::vector<tag_t> visible = rb_uc6457("FRONT@1", UC6457_VISIBLE);
    // The line is erased in this view and so is missing from its visible objects. The arc is only
    // edited and therefore appears both as visible and as modified.
    EXPECT_FALSE(rb_has(visible, line));
    EXPECT_TRUE(rb_has(visible, arc));
    // Asking by name and asking by tag must give the same objects in the same order, since vectors
    // are compared element by element.
    EXPECT_EQ(visible, rb_cycle_kind(front, UF_VIEW_VISIBLE_OBJECTS));
    // The braces make a list that holds this one tag. With parentheses it would be a list as long
    // as the tag's number, filled with nulls.
    EXPECT_EQ(std::vector<tag_t>{line}, rb_uc6457("FRONT@1", UC6457_ERASED));
    EXPECT_EQ(std::vector<tag_t>{arc}, rb_uc6457("FRONT@1", UC6457_MODIFIED));
    // The section line, its four segments and their lines are drawn in
    // FRONT@1 alone, and so is the second bolt pattern.
    EXPECT_EQ(10u, rb_uc6457("FRONT@1", UC6457_DEPENDENT).size());
    std::vector<tag_t> on_sheet = rb_uc6457("SHT1@0", UC6457_DEPENDENT);
    EXPECT_EQ(2u, on_sheet.size());  // the pattern and the Kanji note
    // Erasing in the member view FRONT@1 leaves the model view Front as it was: nothing is erased
    // there and the line still shows.
    EXPECT_TRUE(rb_uc6457("Front", UC6457_ERASED).empty());
    EXPECT_TRUE(rb_has(rb_uc6457("Front", UC6457_VISIBLE), line));

    // The arc's edit names FRONT@1 only, over the dashed stretch.
    int n = 0;
    UF_VIEW_vde_data_t *edits = nullptr;
    ASSERT_EQ(0, UF_VIEW_ask_vde_data(arc, &n, &edits));
    ASSERT_EQ(1, n);
    EXPECT_EQ(front, edits[0].view_tag);
    EXPECT_DOUBLE_EQ(0.25, edits[0].start_parameter);
    EXPECT_DOUBLE_EQ(0.75, edits[0].end_parameter);
    EXPECT_EQ(2, edits[0].font);
    UF_free(edits);

    // The line is a live object but not a modified one, which makes it a start that the modified
    // list does not contain. The two refused kinds before that entry must leave the tag alone; if
    // they set it to null, the third call would start a new walk and succeed.
    tag_t t = line;
    struct Case {
        const char *what;
        int got, want;
    } cases[] = {
        {"kind 5", uc6457("FRONT@1", 5, &t), NX_ERR_BAD_ARGUMENT},
        {"kind 0", uc6457("FRONT@1", 0, &t), NX_ERR_BAD_ARGUMENT},
        {"a start not in the list", uc6457("FRONT@1", UC6457_MODIFIED, &t), NX_ERR_NOT_FOUND},
        {"no such view", uc6457("NOPE", UC6457_VISIBLE, &t), NX_ERR_NOT_FOUND},
        {"a null name", uc6457(nullptr, UC6457_VISIBLE, &t), NX_ERR_BAD_ARGUMENT},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.want, c.got) << c.what;
}

TEST_F(ViewReadbackTest, PatternsAndKanjiNotesGiveBackWhatMadeThem)
{
    tag_t part = open_drawing_views_example();
    tag_t pattern = NULL_TAG, note = NULL_TAG, line = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_pattern_type, &pattern));
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &note));
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_line_type, &line));
    char name[UF_OBJ_NAME_BUFSIZE] = "", archive[MAX_FSPEC_BUFSIZE] = "";
    int dependency = -1, layer = -1, retrieved = -1;
    double placement[UF_PATT_PLACEMENT_VALUES];
    ASSERT_EQ(0, uc5822(pattern, name, archive, &dependency, &layer, &retrieved, placement));
    EXPECT_STREQ("bolt", name);
    EXPECT_EQ(1, dependency);
    EXPECT_EQ(1, retrieved);
    // The thirteen values are the nine of the orientation by rows, then the origin 300, 60, 0 on
    // the sheet, then the scale 2.
    const double want[UF_PATT_PLACEMENT_VALUES] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 300, 60, 0, 2};
    for (int i = 0; i < UF_PATT_PLACEMENT_VALUES; i++)
        EXPECT_DOUBLE_EQ(want[i], placement[i]) << i;

    // Most of the outputs start at values that the right answer does not have, such as -1 for the
    // counts and 1 for the angle, so that an output left unwritten is noticed.
    int codes[UF_DRF_KANJI_CODES_MAX] = {0}, density = -1, size = -1, unused = -1;
    double angle = 1, origin[3] = {0, 0, 0}, height = 0, width = 0, spacing = 0;
    ASSERT_EQ(0, uf5506(note, codes, &density, &size, &angle, origin, &unused, &height, &width, &spacing));
    // The note has two lines of one character each. Each code follows a 1, and a 0 stands after
    // the last one, so a reader can stop there without knowing the length beforehand.
    EXPECT_EQ(1, codes[0]);
    EXPECT_EQ(1601, codes[1]);
    EXPECT_EQ(1, codes[2]);
    EXPECT_EQ(1701, codes[3]);
    EXPECT_EQ(0, codes[4]);
    EXPECT_EQ(0, density);
    EXPECT_EQ(1, size);
    EXPECT_EQ(0, unused);
    EXPECT_NEAR(0, angle, 1e-15);     // radians
    EXPECT_DOUBLE_EQ(40, origin[0]);  // mm on the sheet
    EXPECT_DOUBLE_EQ(250, origin[1]);
    EXPECT_DOUBLE_EQ(5, height);   // mm
    EXPECT_NEAR(4, width, 1e-12);  // mm
    EXPECT_DOUBLE_EQ(1, spacing);

    // The refused calls write to the same variables as the good one, so the table comes only after
    // all the values have been compared.
    struct Case {
        const char *what;
        int got, want;
    } cases[] = {
        {"a line", uf5506(line, codes, &density, &size, &angle, origin, &unused, &height, &width, &spacing),
         NX_ERR_WRONG_TYPE},
        {"a dead tag",
         uf5506((tag_t)999999, codes, &density, &size, &angle, origin, &unused, &height, &width, &spacing),
         NX_ERR_BAD_TAG},
        {"no code buffer", uf5506(note, nullptr, &density, &size, &angle, origin, &unused, &height, &width, &spacing),
         NX_ERR_BAD_ARGUMENT},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.want, c.got) << c.what;
    nx_test_fail_next("uf5506", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY,
              uf5506(note, codes, &density, &size, &angle, origin, &unused, &height, &width, &spacing));
}

// The first "NX_Disclosure" attribute of a view as the walk gives it: its
// type, and its value (-1 when the view has none).
int rb_disclosure(tag_t view, int *type)
{
    UF_ATTR_iterator_t iter;
    UF_ATTR_init_user_attribute_iterator(&iter);
    // Setting the title narrows the walk to attributes of that name. It has to follow the
    // initialising call, which puts the iterator into its starting state.
    std::strcpy(iter.title, "NX_Disclosure");
    UF_ATTR_info_t info;
    UF_ATTR_init_user_attribute_info(&info);
    logical has = FALSE;
    EXPECT_EQ(0, UF_ATTR_get_user_attribute(view, &iter, &info, &has));
    // Three results are possible: 1 for true, 0 for false and -1 for a view without the attribute.
    // Any non-zero logical counts as 1. The fields are read before the strings of the structure
    // are released below.
    int value = has ? (info.bool_value ? 1 : 0) : -1;
    *type = has ? info.type : 0;
    UF_ATTR_free_user_attribute_info_strings(&info);
    return value;
}

TEST_F(ViewReadbackTest, ViewsCarryALogicalDisclosureAttribute)
{
    tag_t part = open_views_example();
    ASSERT_NE(NULL_TAG, part);
    struct Case {
        const char *view;
        int value;
    } cases[] = {{"MyView", 1}, {"Front", 0}, {"Top", -1}};
    for (const Case &c : cases) {
        int type = -1;
        EXPECT_EQ(c.value, rb_disclosure(rb_view(c.view), &type)) << c.view;
        // A view without the attribute gives type 0, so a false value and a missing one differ in
        // both the value and the type.
        EXPECT_EQ(c.value < 0 ? 0 : UF_ATTR_bool, type) << c.view;
    }
    UF_ATTR_value_t read{};
    ASSERT_EQ(0, UF_ATTR_read_value(rb_view("MyView"), "NX_Disclosure", UF_ATTR_bool, &read));
    EXPECT_EQ(UF_ATTR_bool, read.type);
    EXPECT_EQ(1, read.value.integer);
    // Asking for another kind under an existing title is not an error: the status is 0 and the
    // type comes back as 0. The variable held UF_ATTR_bool from the call before, so the zero was
    // written by this one.
    ASSERT_EQ(0, UF_ATTR_read_value(rb_view("MyView"), "NX_Disclosure", UF_ATTR_integer, &read));
    EXPECT_EQ(0, read.type);

    // A logical value set again replaces the old one; one of another kind
    // under the title is refused.
    tag_t top = rb_view("Top");
    UF_ATTR_value_t as_int{};
    as_int.type = UF_ATTR_integer;
    as_int.value.integer = 1;
    UF_ATTR_value_t as_bool = as_int;
    as_bool.type = UF_ATTR_bool;
    // The entries build on each other: the first gives Top a false value, the second replaces it
    // by true, and the third is refused because the title is then taken by a logical. The 7 passed
    // as true must read back as 1 after the loop.
    struct Refusal {
        const char *what;
        int got, want;
    } refusals[] = {
        {"set false on Top", UF_ATTR_set_bool_user_attribute(top, "NX_Disclosure", UF_ATTR_NOT_ARRAY, FALSE, FALSE), 0},
        {"set true again", UF_ATTR_set_bool_user_attribute(top, "NX_Disclosure", UF_ATTR_NOT_ARRAY, 7, FALSE), 0},
        {"an integer under the title",
         UF_ATTR_set_integer_user_attribute(top, "NX_Disclosure", UF_ATTR_NOT_ARRAY, 1, FALSE),
         NX_ERR_ATTR_TITLE_EXISTS},
        {"assign takes no logical value", UF_ATTR_assign(top, "OTHER", as_bool), NX_ERR_BAD_ARGUMENT},
        {"a dead tag", UF_ATTR_set_bool_user_attribute((tag_t)999999, "X", UF_ATTR_NOT_ARRAY, TRUE, FALSE),
         NX_ERR_BAD_TAG},
    };
    for (const Refusal &r : refusals)
        EXPECT_EQ(r.want, r.got) << r.what;
    int type = 0;
    EXPECT_EQ(1, rb_disclosure(top, &type));
    // The forced failure comes with a value of 0, so the 1 read afterwards shows that a failed set
    // leaves the old value in place.
    nx_test_fail_next("UF_ATTR_set_bool_user_attribute", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY, UF_ATTR_set_bool_user_attribute(top, "NX_Disclosure", UF_ATTR_NOT_ARRAY, 0, 0));
    EXPECT_EQ(1, rb_disclosure(top, &type));
    int found = 0;
    ASSERT_EQ(0, UF_ATTR_find_attribute(rb_view("MyView"), UF_ATTR_bool, "NX_Disclosure", &found));
    EXPECT_EQ(UF_ATTR_bool, found);
    // Front loses its attribute while Top has gained one. After saving and reopening both changes
    // must be found, so that a deletion is kept as surely as an addition.
    ASSERT_EQ(0, UF_ATTR_delete(rb_view("Front"), UF_ATTR_bool, "NX_Disclosure"));
    ASSERT_EQ(0, UF_PART_save());
    reopen("v.prt");
    EXPECT_EQ(1, rb_disclosure(rb_view("Top"), &type));
    EXPECT_EQ(-1, rb_disclosure(rb_view("Front"), &type));

    // A logical value other than 0 or 1 in the file is damage.
    std::string text = read_file(path("v.prt"));
    // The text must match the file exactly, with its key order and no spaces. Both MyView and Top
    // carry a true value by now, so it can occur twice; altering the first occurrence is enough
    // for the file to be refused.
    const std::string good = "{\"int\":1,\"title\":\"NX_Disclosure\",\"type\":8}";
    size_t at = text.find(good);
    ASSERT_NE(std::string::npos, at) << text.substr(0, 2000);
    text.replace(at, good.size(), "{\"int\":2,\"title\":\"NX_Disclosure\",\"type\":8}");
    write_file(path("bad.prt"), text);
    nx_test_reset();
    ASSERT_EQ(0, UF_initialize());
    tag_t bad = NULL_TAG;
    UF_PART_load_status_t ls;
    EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("bad.prt").c_str(), &bad, &ls));
    UF_PART_free_load_status(&ls);
}

TEST_F(ViewReadbackTest, TheViewFittingDefaultIsWhatATestSets)
{
    struct Case {
        const char *set;  // null: the site's own
        int want;
        int thrown;
    } cases[] = {{nullptr, 0, 0}, {"1", 1, 0}, {"2", 2, 0}, {"Fit", 0, NX_ERR_WRONG_TYPE}};
    for (const Case &c : cases) {
        // Each case starts from a reset session, so a default set in one pass cannot reach the
        // next. The value is set after UF_initialize and before it is asked.
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        if (c.set != nullptr)
            nx_test_set_customer_default("UG_viewFittingOption", c.set);
        char *text = nullptr;
        ASSERT_EQ(0, UF_get_customer_default("UG_viewFittingOption", 0, &text));
        // The text call gives back whatever was set, "Fit" included. Only the reading as an
        // integer below objects to text that is not a number, and it does so by throwing.
        EXPECT_STREQ(c.set != nullptr ? c.set : "0", text);
        UF_free(text);
        int thrown = 0, got = -1;
        try {
            got = nx_open::options_int_value("UG_viewFittingOption");
        } catch (const nx_open::exception &e) {
            thrown = e.code;
        }
        EXPECT_EQ(c.thrown, thrown) << (c.set ? c.set : "site");
        // After a throw nothing was assigned and got is still -1, so the value is compared only
        // where none was expected.
        if (c.thrown == 0) {
            EXPECT_EQ(c.want, got);
        }
    }
}

TEST_F(ViewReadbackTest, ASectionLineNamesItsSectionViews)
{
    tag_t part = open_drawing_views_example();
    tag_t drawing = NULL_TAG, sxline = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &drawing));
    ASSERT_EQ(0, UF_DRAW_open_drawing(drawing));
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_section_line_type, &sxline));
    ASSERT_NE(NULL_TAG, sxline);
    tag_t front = rb_view("FRONT@1"), sx = rb_view("SX@2");
    int kind = 0;
    ASSERT_EQ(0, UF_DRAW_ask_sxline_type(sxline, &kind));
    EXPECT_EQ(UF_DRAW_SIMPLE_SXLINE, kind);
    double arrow[3] = {0, 0, 0}, step[3] = {0, 0, 0};
    tag_t parent = NULL_TAG, *views = nullptr, *segments = nullptr;
    int nv = 0, ns = 0;
    // The call allocates both arrays, and they are released after the segments have been walked.
    // From then on the two pointers serve only as output arguments of calls that must fail, and
    // are neither read nor freed again.
    ASSERT_EQ(0, UF_DRAW_ask_simple_sxline(sxline, arrow, &parent, &nv, &views, &ns, &segments));
    EXPECT_EQ(front, parent);
    ASSERT_EQ(1, nv);
    EXPECT_EQ(sx, views[0]);
    EXPECT_DOUBLE_EQ(1, arrow[0]);
    ASSERT_EQ(0, UF_DRAW_ask_sxline_step(sxline, step));
    EXPECT_DOUBLE_EQ(-1, step[1]);
    // The count is asserted because the list of expected types holds exactly four entries and the
    // loop indexes it up to ns.
    ASSERT_EQ(4, ns);
    // Arrow, cut, cut, arrow: one connected path on the sheet (Open
    // CASCADE's points), its length 15 + 35 + 35 + 15 mm.
    const int types[4] = {UF_DRAW_SXSEG_ARROW, UF_DRAW_SXSEG_CUT, UF_DRAW_SXSEG_CUT, UF_DRAW_SXSEG_ARROW};
    double length = 0;
    gp_Pnt last;
    for (int i = 0; i < ns; i++) {
        UF_DRAW_sxseg_info_t info{};
        tag_t curve = NULL_TAG, *objects = nullptr;
        int no = -1;
        ASSERT_EQ(0, UF_DRAW_ask_sxline_sxseg(segments[i], &info, &curve, &no, &objects));
        EXPECT_EQ(types[i], info.sxseg_type) << i;
        // A segment that is tied to no objects gives a count of zero and a null array, so nothing
        // has to be freed inside the loop.
        EXPECT_EQ(0, no);
        EXPECT_EQ(nullptr, objects);
        UF_CURVE_line_t l;
        ASSERT_EQ(0, UF_CURVE_ask_line_data(curve, &l));
        gp_Pnt a(l.start_point[0], l.start_point[1], l.start_point[2]),
            b(l.end_point[0], l.end_point[1], l.end_point[2]);
        // Each segment must begin where the one before it ended. The first has no predecessor, so
        // for it the distance is not checked.
        if (i > 0) {
            EXPECT_NEAR(0, last.Distance(a), 1e-12) << i;  // mm
        }
        length += a.Distance(b);
        last = b;
    }
    EXPECT_NEAR(100, length, 1e-12);  // mm
    UF_free(views);
    UF_free(segments);

    logical is_sx = FALSE;
    ASSERT_EQ(0, UF_DRAW_is_sxview(sx, &is_sx));
    EXPECT_TRUE(is_sx);
    ASSERT_EQ(0, UF_DRAW_is_sxview(front, &is_sx));
    EXPECT_FALSE(is_sx);

    UF_DRAW_sxline_prfs_t prefs{};
    ASSERT_EQ(0, UF_DRAW_ask_sxline_display(sxline, &prefs));
    EXPECT_DOUBLE_EQ(5, prefs.arrowhead_length);  // mm on the sheet
    EXPECT_DOUBLE_EQ(30, prefs.arrowhead_angle);  // degrees
    prefs.arrowhead_length = 7.5, prefs.arrowhead_angle = 20, prefs.arrowhead_style = 2;
    ASSERT_EQ(0, UF_DRAW_set_sxline_display(sxline, &prefs));
    // The copy is taken after the new settings and differs from them only in the angle, so the
    // refusal in the table below can be put down to the 90 degrees alone.
    UF_DRAW_sxline_prfs_t bad = prefs;
    bad.arrowhead_angle = 90;

    tag_t line = NULL_TAG, made = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_line_type, &line));
    // These are building blocks for the refusals: a usable direction and a zero one, a segment
    // list that starts with a cut and not an arrow, and a curve list with a view among its curves.
    // The good pieces let each entry of the table be wrong in one respect.
    const double x[3] = {1, 0, 0}, zero[3] = {0, 0, 0};
    const int arrows[2] = {UF_DRAW_SXSEG_ARROW, UF_DRAW_SXSEG_ARROW}, cut_first[2] = {UF_DRAW_SXSEG_CUT, 1};
    const tag_t two[2] = {line, line}, with_view[2] = {line, front};
    struct Case {
        const char *what;
        int got, want;
    } cases[] = {
        {"stepped of a simple line", UF_DRAW_ask_stepped_sxline(sxline, arrow, &parent, &nv, &views, &ns, &segments),
         NX_ERR_WRONG_TYPE},
        {"revolved of a simple line", UF_DRAW_ask_revolved_sxline(sxline, arrow, &parent, &nv, &views, &ns, &segments),
         NX_ERR_WRONG_TYPE},
        {"half of a simple line", UF_DRAW_ask_half_sxline(sxline, arrow, &parent, &nv, &views, &ns, &segments),
         NX_ERR_WRONG_TYPE},
        {"type of a line", UF_DRAW_ask_sxline_type(line, &kind), NX_ERR_WRONG_TYPE},
        {"a segment into null", UF_DRAW_ask_sxline_sxseg(line, nullptr, &parent, &nv, &views), NX_ERR_BAD_ARGUMENT},
        {"an angle of 90 degrees", UF_DRAW_set_sxline_display(sxline, &bad), NX_ERR_BAD_ARGUMENT},
        {"a line in a model view", nx_draw_create_sxline(rb_view("Top"), 1, x, x, 2, arrows, two, &made),
         NX_ERR_WRONG_TYPE},
        {"kind 5", nx_draw_create_sxline(front, 5, x, x, 2, arrows, two, &made), NX_ERR_BAD_ARGUMENT},
        {"no arrow direction", nx_draw_create_sxline(front, 1, x, zero, 2, arrows, two, &made), NX_ERR_BAD_ARGUMENT},
        {"a cut first", nx_draw_create_sxline(front, 1, x, x, 2, cut_first, two, &made), NX_ERR_BAD_ARGUMENT},
        {"a view as a curve", nx_draw_create_sxline(front, 1, x, x, 2, arrows, with_view, &made), NX_ERR_BAD_ARGUMENT},
        {"one segment", nx_draw_create_sxline(front, 1, x, x, 1, arrows, two, &made), NX_ERR_BAD_ARGUMENT},
        {"its own view as section", nx_draw_add_sxview(sxline, front), NX_ERR_WRONG_TYPE},
        {"a model view as section", nx_draw_add_sxview(sxline, rb_view("Top")), NX_ERR_WRONG_TYPE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.want, c.got) << c.what;
    // None of the refused or failing creations may hand out a tag, so the variable they share is
    // still null.
    EXPECT_EQ(NULL_TAG, made);
    for (const char *call : {"UF_DRAW_ask_sxline_type", "UF_DRAW_ask_simple_sxline", "UF_DRAW_ask_sxline_display",
                             "UF_DRAW_is_sxview", "nx_draw_create_sxline"}) {
        nx_test_fail_next(call, NX_ERR_NO_MEMORY);
        std::string which = call;
        // A success here would mean that the forced failure was not used up by the call it was set
        // for. The last branch again takes every name that the tests above it do not match.
        int got = which == "UF_DRAW_ask_sxline_type" ? UF_DRAW_ask_sxline_type(sxline, &kind)
                  : which == "UF_DRAW_ask_simple_sxline"
                      ? UF_DRAW_ask_simple_sxline(sxline, arrow, &parent, &nv, &views, &ns, &segments)
                  : which == "UF_DRAW_ask_sxline_display" ? UF_DRAW_ask_sxline_display(sxline, &prefs)
                  : which == "UF_DRAW_is_sxview"          ? UF_DRAW_is_sxview(sx, &is_sx)
                                                 : nx_draw_create_sxline(front, 1, x, x, 2, arrows, two, &made);
        EXPECT_EQ(NX_ERR_NO_MEMORY, got) << call;
    }

    // The display set above and the named view come back from the file.
    ASSERT_EQ(0, UF_PART_save());
    part = reopen("d.prt");
    // The cycle goes on from the tag it is given, so it has to be put back to null to find the
    // first section line of the reopened part. The old tag belongs to the session before.
    sxline = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_section_line_type, &sxline));
    ASSERT_EQ(0, UF_DRAW_ask_sxline_display(sxline, &prefs));
    // The 7.5 and the style set before saving must come back. The refused 90 degree settings were
    // tried after them and must not have replaced them.
    EXPECT_DOUBLE_EQ(7.5, prefs.arrowhead_length);
    EXPECT_EQ(2, prefs.arrowhead_style);
    ASSERT_EQ(0, UF_DRAW_is_sxview(rb_view("SX@2"), &is_sx));
    EXPECT_TRUE(is_sx);

    // A segment left without its entry is damage.
    std::string text = read_file(path("d.prt"));
    size_t at = text.find("\"section_lines\"");
    ASSERT_NE(std::string::npos, at);
    // The key keeps its 15 characters including the quotation marks, and only its last letter is
    // changed. The segments are then still in the file but have no section line entry to go with
    // them.
    text.replace(at, 15, "\"section_linez\"");
    write_file(path("bad.prt"), text);
    nx_test_reset();
    ASSERT_EQ(0, UF_initialize());
    tag_t damaged = NULL_TAG;
    UF_PART_load_status_t ls;
    EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("bad.prt").c_str(), &damaged, &ls));
    UF_PART_free_load_status(&ls);
}

TEST_F(ViewReadbackTest, TheListingShowsTheExamplesAfterReopening)
{
    ASSERT_EQ(0, nxb_build_views_example(path("v.prt").c_str(), nullptr));
    // The listing is a separate program, so it has only the file to go by. Its whole output is
    // attached to each failed check, which saves running it again by hand.
    program_run run = run_program(NXPART_LIST_PROGRAM, {path("v.prt")}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    // The fragments are searched for one at a time, so their order in the output is not tested.
    // The layers leave out 12, which this view hides, and the twelve transform numbers are the
    // first three rows of the 4x4, with the translation -50, 0, 40 in fourth, eighth and twelfth
    // place.
    for (const char *want : {
             "name 'MyView' own layers 1 2 3 4 5 6 7 8 9 10 11 13 ",
             "  perspective eye distance 500\n",
             "  explosion 'Exploded 1'\n",
             "name 'Exploded 1'\n  exploded component 'BOLT_B' transform 0 -1 0 -50 1 0 0 0 0 0 1 40\n  shown in "
             "view 'MyView'\n",
             "camera 'CAM1'",
             "  dependent in view 'MyView'\n",
             "  hidden component 'BOLT_A'\n",
             "attribute 'NX_Disclosure' kind 8 = true\n",
         })
        EXPECT_NE(std::string::npos, run.output.find(want)) << want << "\n" << run.output;

    ASSERT_EQ(0, nxb_build_drawing_views_example(path("d.prt").c_str(), nullptr));
    run = run_program(NXPART_LIST_PROGRAM, {path("d.prt")}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    // The arrowhead values 5 and 30 are those of a newly built example. They must agree with what
    // the section line test reads before it changes them, so a change to the example has to be
    // made in both places.
    for (const char *want : {
             "  member of 'SHT1' at 150 150 scale 1 angle 30 rect 100 100 200 200",
             "  erased in view 'FRONT@1'\n",
             "  stretch 0.25 0.75 in view 'FRONT@1' colour -1 font 2 width -1\n",
             "bolt.prt' origin 300 60 0 scale 2 orientation 1 0 0 0 1 0 0 0 1",
             "lines 2 '<K1601>' '<K1701>'",
             "  section line simple in 'FRONT@1' arrow 1 0 0 step 0 -1 0 arrowheads 5 30 style 1 segments 4 section "
             "view 'SX@2'\n",
             "  section segment cut curve ",
         })
        EXPECT_NE(std::string::npos, run.output.find(want)) << want << "\n" << run.output;
}

}  // namespace
