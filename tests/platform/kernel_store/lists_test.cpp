// Kernel lists: filled from position 1, grown, read back, counted; ranges
// and types checked before anything is read or written.
#include "tests/platform/kernel_fixture.h"

using namespace kt;

namespace {

class Lists : public KernelTest {};

TEST_F(Lists, ValuesGoInAndComeBack)
{
    int list = make_list(KI_list_integer, {5, 6, 7});
    int start = 4, two = 2, more[2] = {8, 9}, ifail = 0;
    PTINLI(&list, &start, &two, more, &ifail);  // grows from one past the end
    EXPECT_EQ(0, ifail);
    EXPECT_EQ((std::vector<int>{5, 6, 7, 8, 9}), list_ints(list));
    start = 2;
    int one = 1, x = 60;
    PTINLI(&list, &start, &one, &x, &ifail);  // replaces
    EXPECT_EQ((std::vector<int>{5, 60, 7, 8, 9}), list_ints(list));
    int got[2] = {0, 0};
    start = 4;
    GTINLI(&list, &start, &two, got, &ifail);
    EXPECT_EQ(8, got[0]);
    EXPECT_EQ(9, got[1]);
    int zero = 0;
    GTINLI(&list, &start, &zero, nullptr, &ifail);  // nothing asked, nothing needed
    EXPECT_EQ(0, ifail);
    int type = KI_list_real, reals = 0;
    CRLIST(&type, &reals, &ifail);
    EXPECT_EQ(0, list_length(reals));
}

TEST_F(Lists, RangesAndTypesAreCheckedFirst)
{
    int list = make_list(KI_list_integer, {1, 2, 3});
    int got[4] = {-1, -1, -1, -1}, start = 2, three = 3, minus = -1, ifail = 0;
    GTINLI(&list, &start, &three, got, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    EXPECT_EQ(-1, got[0]);
    start = 0;
    int one = 1;
    GTINLI(&list, &start, &one, got, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    start = 5;
    PTINLI(&list, &start, &one, got, &ifail);  // a gap after the end
    EXPECT_EQ(KI_bad_parameter, ifail);
    start = 1;
    PTINLI(&list, &start, &minus, got, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    GTTGLI(&list, &start, &one, got, &ifail);  // an integer list read as tags
    EXPECT_EQ(KI_bad_parameter, ifail);
    double r = 0;
    GTRLLI(&list, &start, &one, &r, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    int bad = 10004, out = -1;
    CRLIST(&bad, &out, &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
    EXPECT_EQ(0, out);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), list_ints(list));
}

}  // namespace
