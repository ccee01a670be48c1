// The object interface the NX writer's assembly walks use, on the links
// example (three components of block.prt): the root component's children
// and display names, objects of tags, a component's specific colour that
// shows only after the builder's commit, blanking, the fit flag, and
// failures thrown with their codes.
#include "platform/nx_assemblies/nx_open_assemblies.h"
#include "platform/nx_assemblies/nx_open_components.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/platform/nx_fixture.h"
#include "tests/support/nx/nx_links_example.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Each test calls open_example itself and then works on the part it opened. Expected failures are
// checked through nx_open_thrown, which runs a callable and gives the code it threw.
class NxAssemblyComponents : public NxPartTest {
protected:
    void open_example()
    {
        ASSERT_EQ(0, nxb_build_links_example(path("l.prt")));
        nx_test_reset();
        ASSERT_EQ(0, UF_initialize());
        UF_PART_load_status_t ls;
        ASSERT_EQ(0, UF_PART_open(path("l.prt").c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
    }
    // Set by open_example. GoogleTest makes a new fixture object for each test, so no tag carries
    // over from one test to the next.
    tag_t part = NULL_TAG;
};

TEST_F(NxAssemblyComponents, TheRootComponentNamesItsChildren)
{
    open_example();
    tag_t root = nx_open::root_component(part);
    std::vector<tag_t> children = nx_open::component_children(root);
    ASSERT_EQ(3u, children.size());
    for (tag_t c : children) {
        EXPECT_EQ("BLOCK", nx_open::component_display_name(c));
        EXPECT_EQ(c, nx_open::object_of_tag(c));
        // A component without children gives an empty list, not an exception.
        EXPECT_TRUE(nx_open::component_children(c).empty());
    }
    // The root is a component with children but has no display name to give, so asking for it is a
    // wrong type, whereas an unknown tag is a bad tag.
    EXPECT_EQ(NX_ERR_WRONG_TYPE, nx_open_thrown([&] { nx_open::component_display_name(root); }));
    EXPECT_EQ(NX_ERR_BAD_TAG, nx_open_thrown([&] { nx_open::object_of_tag(0x7ffffff0); }));
    EXPECT_EQ(NX_ERR_BAD_TAG, nx_open_thrown([&] { nx_open::root_component(0x7ffffff0); }));
    // Arms one failure for the named call; the same request succeeded a few lines above, so the
    // code can only come from here.
    nx_test_fail_next("Component::GetChildren", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY, nx_open_thrown([&] { nx_open::component_children(root); }));
}

TEST_F(NxAssemblyComponents, AComponentShowsItsSpecificColourOnlyAfterTheCommit)
{
    open_example();
    tag_t c = nx_open::component_children(nx_open::root_component(part))[1];
    EXPECT_FALSE(nx_open::general_properties(c).specific_color);
    nx_open::general_properties_builder b = nx_open::create_general_properties_builder(part, {c});
    nx_open::set_specific_color(b, true);
    nx_open::set_color(b, 36);
    EXPECT_FALSE(nx_open::general_properties(c).specific_color);  // nothing before the commit
    // The armed failure is used up by the first commit. That commit must change nothing, and the
    // builder must keep its settings, since the second commit applies them without their being set
    // again.
    nx_test_fail_next("Builder::Commit", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY, nx_open_thrown([&] { nx_open::commit(b); }));
    EXPECT_FALSE(nx_open::general_properties(c).specific_color);
    nx_open::commit(b);
    EXPECT_TRUE(nx_open::general_properties(c).specific_color);
    // The other components keep their colour.
    EXPECT_FALSE(
        nx_open::general_properties(nx_open::component_children(nx_open::root_component(part))[0]).specific_color);
    // The builder is still alive after its commit, so this refusal concerns the value 300 and not
    // the builder's state. Once destroyed, it answers with NX_ERR_BAD_STATE.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_open_thrown([&] { nx_open::set_color(b, 300); }));
    nx_open::destroy(b);
    EXPECT_EQ(NX_ERR_BAD_STATE, nx_open_thrown([&] { nx_open::commit(b); }));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, nx_open_thrown([&] { nx_open::create_general_properties_builder(part, {}); }));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, nx_open_thrown([&] {
                  nx_open::create_general_properties_builder(part, {nx_open::root_component(part)});
              }));
}

TEST_F(NxAssemblyComponents, BlankingIsAllOrNoneAndTheFitFlagIsKept)
{
    open_example();
    tag_t body = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body));
    // The good tag comes first on purpose: blanking one by one would have hidden the body before
    // reaching the bad tag. The status read next shows that the list is checked as a whole.
    EXPECT_EQ(NX_ERR_BAD_TAG, nx_open_thrown([&] { nx_open::blank_objects({body, 0x7ffffff0}); }));
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(body, &props));
    EXPECT_EQ(UF_OBJ_NOT_BLANKED, props.blank_status);
    nx_open::blank_objects({body});
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(body, &props));
    EXPECT_EQ(UF_OBJ_BLANKED, props.blank_status);
    // The flag reads 0 until it is set, so the 1 read back afterwards comes from the call in
    // between.
    EXPECT_EQ(0, nx_open::last_fit_after_show_or_hide(part));
    nx_open::fit_after_show_or_hide(part, 1);
    EXPECT_EQ(1, nx_open::last_fit_after_show_or_hide(part));
    nx_test_fail_next("DisplayManager::BlankObjects", NX_ERR_NO_MEMORY);
    EXPECT_EQ(NX_ERR_NO_MEMORY, nx_open_thrown([&] { nx_open::blank_objects({body}); }));
}

}  // namespace
