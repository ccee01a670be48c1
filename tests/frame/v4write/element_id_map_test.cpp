// The CATIA element id map: element ids by gco id through slots, the
// placeholder replaced, and the reverse index by element id with its
// duplicates and flags.
#include "driver_fixture.h"

#include <cstdlib>

using namespace driver_test;

TEST_F(DriverTest, WithoutValidateTheElementIdIsTheTgId)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(map_catia_tgid(7, 12345), 12345);
    EXPECT_EQ(tgid_first_jele(12345), 12345);
    EXPECT_EQ(tgid_get_jele(12345, 0), -1);
    EXPECT_EQ(tgid_jele_count(3), -1);
    EXPECT_EQ(tgid_replace_jele(7, 12345, 1), 12345);
    EXPECT_EQ(tgid_jele_uses(0, 12345), -1);
    EXPECT_EQ(print_catia_tgid_map(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warn: n JELE 3 0\n");
}

TEST_F(DriverTest, SlotsAreFoundByGcoIdAndKeepTheirElements)
{
    translator_options.validate = 1;
    EXPECT_EQ(map_catia_tgid(50, 500), 0);
    EXPECT_EQ(map_catia_tgid(10, 100), 1);
    EXPECT_EQ(map_catia_tgid(30, 300), 2);
    EXPECT_EQ(map_catia_tgid(30, 301), 2);
    EXPECT_EQ(map_catia_tgid(30, 300), 2);
    EXPECT_EQ(map_catia_tgid(10, JELE_PLACEHOLDER), 1);
    // The sorted chain: lower neighbours of slot 0 are 30, then 10.
    testing::internal::CaptureStdout();
    EXPECT_EQ(print_catia_tgid_map(), 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0 0 50 1 2 -1\n1 1 10 2 -1 2\n2 2 30 2 1 0\n");
    EXPECT_EQ(tgid_jele_count(2), 2);
    EXPECT_EQ(tgid_jele_uses(2, 300), 2);
    EXPECT_EQ(tgid_jele_uses(2, 999), -1);
    EXPECT_EQ(tgid_get_jele(2, 1), 301);
    // The placeholder gets its real element id.
    EXPECT_EQ(tgid_replace_jele(10, JELE_PLACEHOLDER, 105), 1);
    EXPECT_EQ(tgid_get_jele(1, 1), 105);
    // Gco ids without a slot answer the nearest slot and change nothing.
    struct nearest_case {
        int gco_id, slot;
    } cases[] = {{5, 1}, {20, 2}, {40, 0}, {60, 0}};
    for (const nearest_case &c : cases) {
        EXPECT_EQ(tgid_find_slot(c.gco_id), c.slot) << c.gco_id;
        EXPECT_EQ(tgid_replace_jele(c.gco_id, 300, 1), c.slot) << c.gco_id;
    }
    EXPECT_EQ(tgid_get_jele(2, 0), 300);
    testing::internal::CaptureStdout();
    EXPECT_EQ(tgid_get_jele(2, 2), -1);
    EXPECT_EQ(tgid_get_jele(9, 0), -1);
    EXPECT_EQ(tgid_first_jele(9), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warn: NO JELE for 2 2 3\nWarn: NO JELE for 9 3\n");
}

// Many gco ids in an order that is neither rising nor falling each find
// their own slot.
TEST_F(DriverTest, ManySlotsEachFoundAgain)
{
    translator_options.validate = 1;
    const int n = 5000;
    for (int i = 0; i < n; i++)
        EXPECT_EQ(map_catia_tgid((i * 7919) % n, i + 1), i);
    for (int i = 0; i < n; i++)
        ASSERT_EQ(tgid_first_jele(tgid_find_slot((i * 7919) % n)), i + 1);
}

TEST_F(DriverTest, ReverseIndexWithDuplicatesAndFlags)
{
    translator_options.validate = 1;
    EXPECT_EQ(jele_to_gco_id(1), -1);  // no index yet
    EXPECT_EQ(jele_count_duplicates(1), 0);
    // Index lengths 1, 2, 3 and longer.
    for (int length = 1; length <= 6; length++) {
        free_catia_tgid_map();
        for (int i = 0; i < length; i++)
            map_catia_tgid(100 + i, 10 * (length - i));
        build_jele_index();
        for (int i = 0; i < length; i++) {
            EXPECT_EQ(jele_to_gco_id(10 * (length - i)), 100 + i) << length;
            EXPECT_EQ(jele_to_gco_id(10 * (length - i)), 100 + i) << length;
        }
        EXPECT_EQ(jele_to_gco_id(15), -1);
    }
    free_catia_tgid_map();
    map_catia_tgid(1, 70);
    map_catia_tgid(2, 70);
    map_catia_tgid(3, 70);
    map_catia_tgid(4, 80);
    build_jele_index();
    // Equal element ids lie together, the later recorded first.
    EXPECT_EQ(jele_to_gco_id(70), 3);
    EXPECT_EQ(jele_count_duplicates(70), 2);
    EXPECT_EQ(jele_count_duplicates(80), 0);
    EXPECT_EQ(jele_get_flag(80), 0);
    jele_set_flag(80);
    jele_set_flag(70);
    EXPECT_EQ(jele_get_flag(80), 1);
    int32_t *flagged = nullptr, *unflagged = nullptr;
    EXPECT_EQ(jele_list_flagged(&flagged), 2);
    EXPECT_EQ(jele_list_unflagged(&unflagged), 2);
    EXPECT_EQ(flagged[0], 70);
    EXPECT_EQ(flagged[1], 80);
    EXPECT_EQ(unflagged[0], 70);
    free(flagged);
    free(unflagged);
    testing::internal::CaptureStdout();
    print_catia_jele_list();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "70 3\n70 2\n70 1\n80 4\nTotal = 4\n");
}
