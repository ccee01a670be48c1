// Group members transformed once per walk, however many groups hold them,
// and the marks that make it so cleared again.
#include "gco/transforms/group_transforms.h"

#include "gco/records/rec_detail.h"

#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

// Builds small stores of points and nested groups, moves a group and checks the coordinates
// together with the usage letter in each header. The move turns a member's usage from 'g' to 't',
// and a member already marked is not moved again. Clearing walks the same group and puts 'g' back,
// so it belongs after each move.
TEST(GroupTransforms, EachMemberOnceAndMarksCleared)
{
    XfStore s;
    int p = s.add(POINT, create_point(100, 1.0, 0.0, 0.0));
    int q = s.add(POINT, create_point(100, 0.0, 1.0, 0.0));
    s.e()[p].header->usage = 'g';
    s.e()[q].header->usage = 'g';
    const int32_t inner_members[2] = {p, q};
    int inner = s.add(GROUP, create_detail(2701, 2, inner_members));
    s.e()[inner].header->usage = 'g';
    // The outer group holds p again, the inner group, and itself.
    const int32_t outer_members[3] = {p, inner, 3};
    int outer = s.add(GROUP, create_detail(2701, 3, outer_members));
    // The member list named id 3 before this group existed; p, q and inner took 0 to 2.
    ASSERT_EQ(outer, 3);
    const double move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2};
    EXPECT_EQ(transform_group(s.e(), outer, move), 0);
    // A second move of p, through the outer list and again through inner, would give 4.
    EXPECT_DOUBLE_EQ(s.rec<point>(p)->z, 2.0);
    EXPECT_DOUBLE_EQ(s.rec<point>(q)->z, 2.0);
    EXPECT_EQ(s.e()[p].header->usage, 't');
    EXPECT_EQ(s.e()[inner].header->usage, 't');
    EXPECT_EQ(clear_group_marks(s.e(), outer), 0);
    for (int id : {p, q, inner})
        EXPECT_EQ(s.e()[id].header->usage, 'g') << id;
    EXPECT_EQ(transform_group(s.e(), p, move), -1);
    EXPECT_EQ(clear_group_marks(s.e(), p), -1);
}

TEST(GroupTransforms, MembersBeyondTheStoreAreReportedNotRead)
{
    XfStore s;
    int p = s.add(POINT, create_point(100, 1.0, 0.0, 0.0));
    s.e()[p].header->usage = 'g';
    const int32_t members[2] = {p, 77};
    int g = s.add(GROUP, create_detail(2701, 2, members));
    const double move[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2};
    // Id 77 makes the result -1, yet p is still moved, so its mark still needs clearing.
    EXPECT_EQ(transform_group_in(s.e(), s.block.num_ents, g, move), -1);
    EXPECT_DOUBLE_EQ(s.rec<point>(p)->z, 2.0);
    EXPECT_EQ(clear_group_marks_in(s.e(), s.block.num_ents, g), 0);
    EXPECT_EQ(s.e()[p].header->usage, 'g');
}
