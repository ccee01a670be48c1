// Growth of the store during a read: every entry kept, the new ones free,
// the visibility masks of the drafts' views widened with the view's own
// visibility, and the checked append that grows a full store.
#include "catia4_read/wire/store_growth.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/records/rec_drawing.h"
#include "gco/store/store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {
// Starts each test with a store that is exactly full: 100 entries in a capacity of 100, the first
// three being a draft and its two views. The next append therefore has to grow it.
class StoreGrowthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_default_translator_options();
        init_gco_block(&store_, 1);
        // The room must exist before the first add, which writes at the next index without
        // checking the capacity.
        realloc_gco_data(&store_, 100, 0, nullptr);
        // Entry 0 a draft showing views 7001 (visible) and 7002 (blanked);
        // entries 1 and 2 those views, each with a mask of 100 bits.
        add(DRAWING, 'y', 9000);
        drawing *rd = create_drawing(-1);
        rd->view_count = 2;
        rd->view_ids = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
        // The draft names its views by their he_id, not by their index in the store, so these
        // numbers must match the ones given to add_view.
        rd->view_ids[0] = 7001;
        rd->view_ids[1] = 7002;
        store_.gco_data[0].entity = rd;
        add_view(7001, 'y');
        add_view(7002, 'n');
        // Each filler's he_id is 100 plus its index, so entry 3 has 103 and an entry moved by the
        // growth would show.
        while (store_.num_ents < 100)
            add(POINT, 'y', 100 + store_.num_ents);
    }

    void TearDown() override { free_gco_block(&store_); }

    void add(int type, char visible, int he_id)
    {
        int id = store_.num_ents++;
        store_.gco_data[id].he_id = he_id;
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', visible, 'n');
    }

    void add_view(int he_id, char visible)
    {
        add(VIEW, visible, he_id);
        attributes *list =
            create_attributes(ATTRIBUTES_ARGS, 1, ATTR_VIEW_VIS_BITMASK, 'k', "VIEW ENT VIS BITMASK", 'i', 2, 100, 0);
        // The first value of the attribute is the number of bits and the second points to the
        // bytes. The bytes run from 0x10 to 0x1C, all different, so a lost or shifted byte is
        // noticed.
        unsigned char *mask = static_cast<unsigned char *>(malloc(13));
        for (int i = 0; i < 13; ++i)
            mask[i] = uint8_t(0x10 + i);
        list->items[0].values[1].p = mask;
        // The view was appended just above, so it is the last entry.
        store_.gco_data[store_.num_ents - 1].attributes = list;
    }

    const Gco_attribute &mask_of(int id) { return store_.gco_data[id].attributes->items[0]; }

    gco_block store_;
};
}  // namespace

TEST_F(StoreGrowthTest, GrowingKeepsEntriesAndWidensViewMasks)
{
    // Drafts are passed as store indices. The growth reaches the masks through the draft's list of
    // views.
    const int draft[1] = {0};
    realloc_gco_data(&store_, 300, 1, draft);
    ASSERT_EQ(store_.capacity, 300);
    EXPECT_EQ(store_.num_ents, 100);
    for (int id = 3; id < 100; ++id) {
        ASSERT_EQ(store_.gco_data[id].he_id, 100 + id);
        ASSERT_EQ(store_.gco_data[id].header->entity_type, POINT);
    }
    for (int id = 100; id < 300; ++id) {
        ASSERT_EQ(store_.gco_data[id].he_id, -1);
        ASSERT_EQ(store_.gco_data[id].tg_id, -1);
        ASSERT_EQ(store_.gco_data[id].header, nullptr);
        ASSERT_EQ(store_.gco_data[id].attributes, nullptr);
    }
    // (100 + 8) / 8 = 13 bytes become (300 + 8) / 8 = 38.
    struct row {
        int id;
        unsigned char fill;
    } rows[] = {{1, 0xFF}, {2, 0x00}};
    for (const row &r : rows) {
        const Gco_attribute &item = mask_of(r.id);
        EXPECT_EQ(item.values[0].i, 300);
        const unsigned char *bytes = static_cast<const unsigned char *>(item.values[1].p);
        // The old bytes stay exactly as they were, including byte 12, which also covers bits 100
        // to 103 beyond the old count.
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(bytes[i], 0x10 + i);
        for (int i = 13; i < 38; ++i)
            EXPECT_EQ(bytes[i], r.fill) << "view " << r.id << " byte " << i;
    }
}

TEST_F(StoreGrowthTest, AViewThatShowsEveryEntryGrowsWithoutABlock)
{
    Gco_attribute &shown = store_.gco_data[1].attributes->items[0];
    // A null block stands for a view that shows every entry. The block made in SetUp is freed
    // first, since the attribute is its only holder.
    free(shown.values[1].p);
    shown.values[1].p = nullptr;
    const int draft[1] = {0};
    realloc_gco_data(&store_, 300, 1, draft);
    ASSERT_EQ(store_.capacity, 300);
    EXPECT_EQ(mask_of(1).values[0].i, 300);
    EXPECT_EQ(mask_of(1).values[1].p, nullptr);
    // The blanked view beside it is widened as before.
    EXPECT_EQ(mask_of(2).values[0].i, 300);
    ASSERT_NE(mask_of(2).values[1].p, nullptr);
    // Byte 37 is the last of the 38, so the widening reached the end.
    EXPECT_EQ(static_cast<const unsigned char *>(mask_of(2).values[1].p)[37], 0x00);
}

TEST_F(StoreGrowthTest, NoGrowthBelowTheCapacityAndNoMasksWithoutDrafts)
{
    const int draft[1] = {0};
    // A request of 50 is below the 100 already there and never shrinks the store.
    realloc_gco_data(&store_, 50, 1, draft);
    EXPECT_EQ(store_.capacity, 100);
    realloc_gco_data(&store_, 200, 0, nullptr);
    EXPECT_EQ(store_.capacity, 200);
    // With no draft listed the store grows but the mask keeps its 100 bits.
    EXPECT_EQ(mask_of(1).values[0].i, 100);
    // A draft id that names no drawing is passed over.
    const int bad[2] = {5, 1000};
    realloc_gco_data(&store_, 220, 2, bad);
    EXPECT_EQ(store_.capacity, 220);
    EXPECT_EQ(mask_of(1).values[0].i, 100);
}

TEST_F(StoreGrowthTest, TheCheckedAppendGrowsAFullStore)
{
    const int draft[1] = {0};
    ASSERT_EQ(store_.num_ents, store_.capacity);
    // Half of 100 is only 50, so the minimum of 64 applies and the capacity becomes 164. The id
    // returned is the index of the new entry.
    int id = add_cat_gco_entry(&store_, 1, draft);
    EXPECT_EQ(id, 100);
    EXPECT_EQ(store_.num_ents, 101);
    EXPECT_EQ(store_.capacity, 164);  // at least 64 more
    EXPECT_EQ(mask_of(1).values[0].i, 164);
    EXPECT_EQ(store_.gco_data[id].header, nullptr);
    // The entries 101 to 163 use up the free slots without growing again. The append after them
    // does grow, by 164 / 2 = 82, to 246.
    for (int i = 101; i < 164; ++i)
        ASSERT_EQ(add_cat_gco_entry(&store_, 1, draft), i);
    EXPECT_EQ(store_.capacity, 164);
    EXPECT_EQ(add_cat_gco_entry(&store_, 1, draft), 164);
    EXPECT_EQ(store_.capacity, 246);  // half the capacity more
    // Without a store the append answers -1.
    EXPECT_EQ(add_cat_gco_entry(nullptr, 0, nullptr), -1);
}
