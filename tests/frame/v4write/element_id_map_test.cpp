// The CATIA element id map: element ids by gco id through slots, and the
// reverse index by element id with its duplicates.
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
    build_jele_index();
    EXPECT_EQ(jele_to_gco_id(12345), -1);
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
    // An element id recorded twice is kept once, in the order first recorded.
    EXPECT_EQ(tgid_jele_count(0), 1);
    EXPECT_EQ(tgid_jele_count(1), 2);
    EXPECT_EQ(tgid_jele_count(2), 2);
    EXPECT_EQ(tgid_get_jele(2, 0), 300);
    EXPECT_EQ(tgid_get_jele(2, 1), 301);
    EXPECT_EQ(tgid_get_jele(1, 1), JELE_PLACEHOLDER);
    EXPECT_EQ(tgid_first_jele(0), 500);
    testing::internal::CaptureStdout();
    EXPECT_EQ(tgid_get_jele(2, 2), -1);
    EXPECT_EQ(tgid_get_jele(9, 0), -1);
    EXPECT_EQ(tgid_first_jele(9), -1);
    EXPECT_EQ(tgid_jele_count(9), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warn: NO JELE for 2 2 3\nWarn: NO JELE for 9 3\n");
}

// Many gco ids in an order that is neither rising nor falling each find
// their own slot again.
TEST_F(DriverTest, ManySlotsEachFoundAgain)
{
    translator_options.validate = 1;
    const int n = 5000;
    for (int i = 0; i < n; i++)
        EXPECT_EQ(map_catia_tgid((i * 7919) % n, i + 1), i);
    for (int i = 0; i < n; i++) {
        ASSERT_EQ(map_catia_tgid((i * 7919) % n, i + 1), i);
        ASSERT_EQ(tgid_jele_count(i), 1);
        ASSERT_EQ(tgid_first_jele(i), i + 1);
    }
}

// The map of one export is not the next one's: emptied, a gco id gets the
// first slot again and an element id of the first export is not found.
TEST_F(DriverTest, AnEmptiedMapHoldsNothingOfTheExportBefore)
{
    translator_options.validate = 1;
    map_catia_tgid(4, 40);
    map_catia_tgid(5, 50);
    build_jele_index();
    EXPECT_EQ(jele_to_gco_id(50), 5);
    free_catia_tgid_map();
    EXPECT_EQ(jele_to_gco_id(50), -1);
    EXPECT_EQ(map_catia_tgid(5, 51), 0);
    EXPECT_EQ(tgid_jele_count(0), 1);
    build_jele_index();
    EXPECT_EQ(jele_to_gco_id(50), -1);
    EXPECT_EQ(jele_to_gco_id(51), 5);
}

TEST_F(DriverTest, ReverseIndexWithDuplicates)
{
    translator_options.validate = 1;
    EXPECT_EQ(jele_to_gco_id(1), -1);  // no index yet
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
    EXPECT_EQ(jele_to_gco_id(80), 4);
}
