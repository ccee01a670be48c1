// Smart containers of the stand-in: a wireframe container gives its edges
// and curves (those still alive), a face container its faces; each refuses
// members of the other kind, dead tags, no members, null outputs, and is
// not taken for the other kind or a plain section. Lengths in mm.
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl_containers.h"
#include "platform/nx_ugopen/uf_modl_wire_containers.h"
#include "tests/platform/nx_local_fixture.h"

#include <vector>

namespace {

// Makes wireframe and face containers from the edges and faces of a cube, asks them back, and
// checks which code answers each wrong use. The fixture's helpers turn the UF lists and arrays
// into vectors, so that the tests can compare whole sets of tags in order. One test follows a
// container through the deletion of a member; the other puts the two kinds against each other, so
// both containers must exist before the refusals are tried.
class NxSmartContainers : public NxLocalFeatures {
protected:
    std::vector<tag_t> edges_of(uf_list_p_t list) { return nx_list_objects(&list); }
    // The two queries have the same signature, so one helper serves both through a function
    // pointer. The tags are copied before the array is freed.
    std::vector<tag_t> asked(int (*ask)(tag_t, int *, int *, tag_t **), tag_t container)
    {
        int rules = 0, n = 0;
        tag_t *items = nullptr;
        EXPECT_EQ(0, ask(container, &rules, &n, &items));
        EXPECT_EQ(1, rules);
        std::vector<tag_t> out(items, items + n);
        UF_free(items);
        return out;
    }
};

TEST_F(NxSmartContainers, AWireframeContainerGivesItsLiveEdgesAndCurves)
{
    new_part(1);
    tag_t body = cube();
    std::vector<tag_t> along_x = edges_of(edges_along(body, 0, 4));
    // A cube has four edges parallel to one axis; two of them go into the container.
    ASSERT_EQ(4u, along_x.size());
    UF_CURVE_line_t l = {{0, 20, 0}, {10, 20, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    // Edges first, line last: the comparisons are by position, and after the deletion the first
    // two members are what must remain.
    std::vector<tag_t> members = {along_x[0], along_x[1], line};
    tag_t wire = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_smart_wireframe_container(3, members.data(), &wire));
    EXPECT_EQ(members, asked(UF_MODL_ask_smart_wireframe_container, wire));
    // The line deleted: the container gives the edges left.
    ASSERT_EQ(0, UF_OBJ_delete_object(line));
    EXPECT_EQ(std::vector<tag_t>(members.begin(), members.begin() + 2),
              asked(UF_MODL_ask_smart_wireframe_container, wire));
}

TEST_F(NxSmartContainers, EachKindRefusesWhatIsNotItsOwn)
{
    new_part(1);
    tag_t body = cube();
    tag_t edge = edges_of(edges_along(body, 2, 1)).at(0);
    // Needs a variable of its own, because nx_list_objects takes the address of the list.
    uf_list_p_t faces = faces_at(body, 2, 10);
    tag_t face = nx_list_objects(&faces).at(0);
    tag_t wire = NULL_TAG, shell = NULL_TAG, out = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_smart_wireframe_container(1, &edge, &wire));
    ASSERT_EQ(0, UF_MODL_create_smart_face_container(1, &face, &shell));
    EXPECT_EQ(std::vector<tag_t>{face}, asked(UF_MODL_ask_smart_face_container, shell));
    int rules = 0, n = 0;
    tag_t *items = nullptr;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_create_smart_wireframe_container(1, &face, &out)) << "a face";
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_create_smart_wireframe_container(1, &body, &out)) << "a body";
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_create_smart_face_container(1, &edge, &out)) << "an edge";
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_MODL_create_smart_wireframe_container(0, &edge, &out)) << "no members";
    // A tag that no object here has. It must answer a bad tag, not a wrong type, which is kept for
    // live objects of another kind.
    tag_t dead = 0x7ffffff0u;
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_create_smart_wireframe_container(1, &dead, &out)) << "a dead tag";
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_smart_wireframe_container(shell, &rules, &n, &items)) << "faces";
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_smart_face_container(wire, &rules, &n, &items)) << "edges";
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_MODL_ask_smart_wireframe_container(edge, &rules, &n, &items)) << "no container";
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_MODL_ask_smart_wireframe_container(dead, &rules, &n, &items));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_MODL_ask_smart_wireframe_container(wire, nullptr, &n, &items));
    // None of the refused queries above may have written an array; the pointer is still the null
    // it started with.
    EXPECT_EQ(nullptr, items);
}

}  // namespace
