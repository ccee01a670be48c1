/*
 * Checks how the store's array of entries grows, shrinks, copies, prints and gives its memory
 * back. A test on a store sets up a gco_block with init_gco_block, fills it through add_gco_entry
 * or add_live_entry, and ends with free_gco_block, so a leak checker can judge ownership too.
 * Entries are named by index, and growth may move the array, so a pointer into gco_data holds only
 * until the next growth. The capacity rules are tables of cases run by parameterised tests. The
 * layer options and the environment variable are shared by the whole process, so the tests that
 * change them put them back.
 */
#include "gco/store/store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/gco/capture.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_error.h"
#include "gco/store/relations.h"

// Allocation failures must come back as null pointers, not end the test.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char *__asan_default_options()
{
    // The sanitizer's runtime asks for these options at startup, so the setting is in force for
    // all tests of the program, not just the one on failed allocations.
    return "allocator_may_return_null=1";
}
#endif

namespace {

// A live entry with a header, one attribute and one relation.
int32_t add_live_entry(gco_block *store, int type, int layer)
{
    // The entry pointer is taken after the add, because the add may move the array. The entity
    // record stays null, which the printing test counts on.
    int32_t id = add_gco_entry(store);
    gco_data *e = &store->gco_data[id];
    // Offset by 100 so that an entry's index and its he_id can't be mistaken for each other: entry
    // 1 carries 101.
    e->he_id = id + 100;
    e->header = create_entity_header(HEADER_FIELDS, type, layer, 'm', 'y', 'y', 'n');
    e->attributes = create_attributes(ATTRIBUTES_ARGS, 1, 1001, 'k', "TAG", 't', 1, "abc");
    e->relations = create_relations(RELATIONS_ARGS, 1, 1022, 'k', 0);
    return id;
}

}  // namespace

// One step of growth: the capacity at the start, the number of entries asked for, and the capacity
// expected afterwards.
struct GrowthCase {
    int32_t capacity_before;
    int32_t request;
    int32_t capacity_after;
};

class StoreGrowth : public ::testing::TestWithParam<GrowthCase> {};

// Two expansions are made: the first only brings the store to the starting capacity of the case,
// the second is the one under test.
TEST_P(StoreGrowth, CapacityFollowsTheGrowthRuleAndNewEntriesAreFresh)
{
    const GrowthCase &c = GetParam();
    gco_block store;
    init_gco_block(&store, 1);
    if (c.capacity_before > 0) {
        // An empty store gets twice what is asked for, so half the wanted capacity is requested:
        // 5000 gives 10000. The assertion below stops the test if that rule changes.
        ASSERT_EQ(expand_gco_block(&store, c.capacity_before / 2), 0);
    }
    ASSERT_EQ(store.capacity, c.capacity_before);
    ASSERT_EQ(expand_gco_block(&store, c.request), 0);
    EXPECT_EQ(store.capacity, c.capacity_after);
    // No entry has been added, so everything up to capacity is spare room, and it must already be
    // in the fresh state: both ids -1 and no owned pointers.
    for (int32_t i = 0; i < store.capacity; i++) {
        const gco_data &e = store.gco_data[i];
        ASSERT_EQ(e.he_id, -1);
        ASSERT_EQ(e.tg_id, -1);
        ASSERT_TRUE(!e.header && !e.relations && !e.attributes && !e.entity);
    }
    free_gco_block(&store);
}

// The expected values fit two rules. A request above 1000 but below a fifth of the capacity adds
// that fifth: 1500 on 10000 gives 12000, and 1001 on 6000 gives 7200. Other requests add twice
// their size: 500 gives 11000, and 2000, exactly a fifth, gives 14000. A request of 0 changes
// nothing.
INSTANTIATE_TEST_SUITE_P(Rule, StoreGrowth,
                         ::testing::Values(GrowthCase{0, 1, 2}, GrowthCase{0, 1000, 2000},
                                           GrowthCase{10000, 1500, 12000}, GrowthCase{10000, 2000, 14000},
                                           GrowthCase{10000, 500, 11000}, GrowthCase{10000, 0, 10000},
                                           GrowthCase{6000, 1001, 7200}));

// A refused expansion must leave the store usable: same array, same capacity, same entries. The
// live entry added first makes a lost or moved array visible.
TEST(StoreGrowthFailure, FailedAllocationKeepsArrayAndCapacity)
{
    gco_block store;
    init_gco_block(&store, 1);
    int32_t id = add_live_entry(&store, POINT, 3);
    gco_data *before = store.gco_data;
    int32_t capacity = store.capacity;
    // Far more memory than the machine has: the allocation fails.
    EXPECT_EQ(expand_gco_block(&store, 1000000000), -1);
    EXPECT_EQ(store.capacity, capacity);
    EXPECT_EQ(store.gco_data, before);
    EXPECT_EQ(store.gco_data[id].header->layer_number, 3);
    // A capacity past the 32-bit range is refused the same way.
    EXPECT_EQ(expand_gco_block(&store, 1200000000), -1);
    // With a capacity of 2, doubling the request would need 2400000002 entries, above the 32-bit
    // limit of 2147483647. The earlier request came to 2000000002, which still fits, so that one
    // had to fail in the allocation itself.
    EXPECT_EQ(store.capacity, capacity);
    EXPECT_EQ(expand_gco_block(&store, -5), -1);
    free_gco_block(&store);
}

// Guards the cost of appending. Growing by a constant ten entries would take 20000 growths to
// reach 200000; a bound of 60 can only be met if the step grows with the capacity.
TEST(StoreGrowth, AppendingOneAtATimeGrowsGeometrically)
{
    gco_block store;
    init_gco_block(&store, 5);
    int growths = 0;
    int32_t last = 0;
    for (int i = 0; i < 200000; i++) {
        ASSERT_EQ(add_gco_entry(&store), i);
        if (store.capacity != last) {
            growths++;
            last = store.capacity;
        }
    }
    EXPECT_EQ(store.num_ents, 200000);
    EXPECT_LT(growths, 60);
    free_gco_block(&store);
}

// A store with in_use live entries, and its capacity before and after the shrink.
struct ShrinkCase {
    int32_t in_use;
    int32_t capacity_before;
    int32_t capacity_after;
};

class StoreShrink : public ::testing::TestWithParam<ShrinkCase> {};

// The limit is 5 * in_use + 1000, so 100 entries may keep 1500. A capacity already below that
// limit is left as it is.
TEST_P(StoreShrink, LeavesRoomForFiveTimesTheEntriesPlusAThousand)
{
    const ShrinkCase &c = GetParam();
    gco_block store;
    init_gco_block(&store, 1);
    ASSERT_EQ(expand_gco_block(&store, c.capacity_before / 2), 0);
    // Each entry's layer is its own index, so a lost or misplaced entry shows after the array has
    // been cut.
    for (int i = 0; i < c.in_use; i++)
        add_live_entry(&store, POINT, i);
    // Spare entries that still own something are released by the shrink.
    gco_data *spare = &store.gco_data[store.capacity - 1];
    spare->header = create_entity_header(HEADER_TYPE, POINT);
    spare->attributes = create_attributes(ATTRIBUTES_EMPTY);
    shrink_gco_block(&store);
    EXPECT_EQ(store.capacity, c.capacity_after);
    EXPECT_EQ(store.num_ents, c.in_use);
    EXPECT_EQ(store.gco_data[c.in_use - 1].header->layer_number, c.in_use - 1);
    // Nothing was cut off here, so the spare entry still owns its header and list. It lies past
    // num_ents, and the test frees both itself.
    if (c.capacity_after == c.capacity_before) {
        free_entity_header(&store.gco_data[store.capacity - 1].header);
        free_attributes(&store.gco_data[store.capacity - 1].attributes);
    }
    free_gco_block(&store);
}

// 100 entries allow 5 * 100 + 1000 = 1500: 10000 is cut to that, while 1400 is already under it
// and stays.
INSTANTIATE_TEST_SUITE_P(Rule, StoreShrink,
                         ::testing::Values(ShrinkCase{100, 10000, 1500}, ShrinkCase{100, 1400, 1400}));

// Here keep is the capacity asked for, counted in entries from the start of the array, not the
// spare room beyond those in use.
struct TrimCase {
    int32_t in_use;
    int32_t capacity_before;
    int64_t keep;
    int32_t capacity_after;
};

// The cases cover a cut to the room asked for, a cut limited by the live entries, no cut, and an
// empty store.
class StoreTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(StoreTrim, KeepsTheRoomAskedButNeverLessThanTheEntries)
{
    const TrimCase &c = GetParam();
    gco_block store;
    init_gco_block(&store, 1);
    ASSERT_EQ(expand_gco_block(&store, c.capacity_before / 2), 0);
    ASSERT_EQ(store.capacity, c.capacity_before);
    for (int i = 0; i < c.in_use; i++)
        add_live_entry(&store, POINT, i);
    // A spare entry that still owns something is released when it goes.
    gco_data *spare = &store.gco_data[store.capacity - 1];
    // The last slot of the array is filled by hand without raising num_ents, so only a trim that
    // looks past the live entries can release what it owns.
    spare->header = create_entity_header(HEADER_TYPE, POINT);
    spare->attributes = create_attributes(ATTRIBUTES_EMPTY);
    trim_gco_block(&store, c.keep);
    EXPECT_EQ(store.capacity, c.capacity_after);
    EXPECT_EQ(store.num_ents, c.in_use);
    for (int i = 0; i < c.in_use; i++)
        ASSERT_EQ(store.gco_data[i].header->layer_number, i);
    // With the capacity unchanged the spare entry still owns its memory. It must be freed before
    // the loop below, which hands that same slot out again.
    if (c.capacity_after == c.capacity_before) {
        free_entity_header(&store.gco_data[store.capacity - 1].header);
        free_attributes(&store.gco_data[store.capacity - 1].attributes);
    }
    // The store grows again past what was kept.
    const int32_t next = store.num_ents;
    const int32_t room = store.capacity - store.num_ents;
    // Runs room + 1 times on purpose, so the last add finds the array full and must grow it. With
    // 100 entries in 150 slots, the ids 100 to 149 fill the room and 150 needs the growth.
    for (int32_t i = 0; i <= room; i++)
        ASSERT_EQ(add_gco_entry(&store), next + i);
    EXPECT_GE(store.capacity, store.num_ents);
    free_gco_block(&store);
}

// Asking for 40 with 100 entries in use keeps 100, and asking for 5000 never enlarges the 1400. An
// empty store asked to keep 0 still holds one slot.
INSTANTIATE_TEST_SUITE_P(Room, StoreTrim,
                         ::testing::Values(TrimCase{100, 10000, 150, 150}, TrimCase{100, 10000, 40, 100},
                                           TrimCase{100, 1400, 5000, 1400}, TrimCase{0, 2000, 0, 1}));

// Covers five states an entry can be in when the store is freed: live, cleared, deleted, erased by
// id alone, and fresh.
TEST(StoreFree, EveryEntryStateIsReleasedAndTheStoreIsEmptied)
{
    gco_block store;
    init_gco_block(&store, 1);
    int32_t live = add_live_entry(&store, POINT, 1);
    int32_t cleared = add_live_entry(&store, CONIC, 1);
    int32_t deleted = add_live_entry(&store, FACE, 1);
    int32_t erased = add_live_entry(&store, EDGE, 1);
    add_gco_entry(&store);  // fresh, owns nothing
    ASSERT_EQ(clear_gco_entity(store.gco_data, cleared), 0);
    ASSERT_EQ(delete_gco_entity(store.gco_data, deleted), 0);
    // Only the id is wiped, so the header and both lists are still owned. A release that skipped
    // entries by he_id would leak them.
    store.gco_data[erased].he_id = -1;

    // Clearing keeps a header, with its type set to UNKNOWN, and releases the rest. The two ids
    // differ afterwards: he_id is -1 but tg_id is -999.
    const gco_data &c = store.gco_data[cleared];
    EXPECT_EQ(c.he_id, -1);
    EXPECT_EQ(c.tg_id, -999);
    ASSERT_NE(c.header, nullptr);
    EXPECT_EQ(c.header->entity_type, UNKNOWN);
    EXPECT_TRUE(!c.attributes && !c.relations && !c.entity);

    // Deleting goes further than clearing: the header is gone as well, and both ids are -999.
    const gco_data &d = store.gco_data[deleted];
    EXPECT_EQ(d.he_id, -999);
    EXPECT_EQ(d.tg_id, -999);
    EXPECT_TRUE(!d.header && !d.attributes && !d.relations && !d.entity);

    EXPECT_EQ(store.gco_data[live].he_id, live + 100);
    // The leak checker proves the remaining live, cleared and erased
    // entries give everything back.
    EXPECT_EQ(free_gco_block(&store), 0);
    EXPECT_EQ(store.gco_data, nullptr);
    EXPECT_EQ(store.num_ents, 0);
    EXPECT_EQ(store.capacity, 0);
}

// Both calls take the bare array with no count, so a negative id has to be refused before it is
// used as an index.
TEST(StoreFree, NegativeIdsChangeNothing)
{
    gco_block store;
    init_gco_block(&store, 1);
    add_live_entry(&store, POINT, 1);
    EXPECT_EQ(delete_gco_entity(store.gco_data, -1), -1);
    EXPECT_EQ(clear_gco_entity(store.gco_data, -3), -1);
    EXPECT_NE(store.gco_data[0].header, nullptr);
    free_gco_block(&store);
}

TEST(StoreFree, DontFreeBlockVariableLeavesTheStoreUntouched)
{
    gco_block store;
    init_gco_block(&store, 1);
    add_live_entry(&store, POINT, 1);
    gco_data *array = store.gco_data;
    setenv("QX_DONT_FREE_BLOCK", "", 1);
    EXPECT_EQ(free_gco_block(&store), 0);
    // Unset before the final free, which would otherwise do nothing and leak, as would the frees
    // of later tests in the same process.
    unsetenv("QX_DONT_FREE_BLOCK");
    EXPECT_EQ(store.gco_data, array);
    EXPECT_EQ(store.num_ents, 1);
    EXPECT_NE(store.gco_data[0].header, nullptr);
    free_gco_block(&store);
}

// The return value tells a partial copy (1) from a complete one (0) and from a refused call (-1).
TEST(StoreCopyList, KindsTheListCopyDoesNotCarryAreReportedAndSkipped)
{
    gco_block source, target;
    init_gco_block(&source, 1);
    init_gco_block(&target, -1);
    add_live_entry(&source, DIMENSION2, 1);
    add_live_entry(&source, VERTEX, 1);
    int32_t ids[] = {0, 1};
    ProgressCapture progress;
    // Refused entries are a copy the caller does not get whole.
    EXPECT_EQ(copy_gco_entity_list(source.gco_data, ids, 2, &target, source.num_ents), 1);
    EXPECT_EQ(progress.text(),
              "Error in copy entity list - unsupported type 37 for this option\n"
              "Error in copy entity list - unsupported type 23 for this option\n");
    EXPECT_EQ(target.num_ents, 0);
    // Room was made for both ids although neither entry was taken over, so capacity alone doesn't
    // tell how much was copied.
    EXPECT_GE(target.capacity, 2);
    free_gco_block(&source);
    free_gco_block(&target);
}

// An id at or past the source's entries is never read: within one store
// its own count bounds the ids, between stores the count the caller gives;
// each refusal is a line and a non-zero status, the good ids still copied.
TEST(StoreCopyList, IdsPastTheEntriesAreRefusedWithALine)
{
    gco_block source, target;
    init_gco_block(&source, 1);
    init_gco_block(&target, -1);
    add_live_entry(&source, POINT, 1);
    add_live_entry(&source, POINT, 2);
    // Of these only id 1 is valid. Id 2 is the first past the end, and 1 << 30 is 1073741824, far
    // outside the array.
    const int32_t between[] = {1, 2, 1 << 30};
    {
        ProgressCapture progress;
        EXPECT_EQ(copy_gco_entity_list(source.gco_data, between, 3, &target, source.num_ents), 1);
        EXPECT_EQ(progress.text(),
                  "Error in copy entity list - id 2 beyond the 2 entries\n"
                  "Error in copy entity list - id 1073741824 beyond the 2 entries\n");
        EXPECT_EQ(target.num_ents, 1);
    }
    {
        ProgressCapture progress;
        const int32_t within[] = {0, 2};
        // Copying id 0 appends a third entry at index 2, yet id 2 is still refused: the bound is
        // the count from before the copy began.
        EXPECT_EQ(copy_gco_entity_list(source.gco_data, within, 2, &source, -1), 1);
        EXPECT_EQ(progress.text(), "Error in copy entity list - id 2 beyond the 2 entries\n");
        EXPECT_EQ(source.num_ents, 3);
    }
    free_gco_block(&source);
    free_gco_block(&target);
}

// A negative count, or a copy between stores that gives no count of its
// source's entries, copies nothing and reads no id.
TEST(StoreCopyList, ANegativeCountOrAnUnboundedCopyBetweenStoresIsRefused)
{
    gco_block source, target;
    init_gco_block(&source, 1);
    init_gco_block(&target, -1);
    add_live_entry(&source, POINT, 1);
    const int32_t ids[] = {0};
    // A negative count is refused without a line, a missing source count with one; both return -1.
    // INT32_MIN is there because its negation doesn't fit in 32 bits.
    struct {
        int count, num_ents;
        const char *line;
    } cases[] = {
        {-1, 1, ""},
        {INT32_MIN, 1, ""},
        {1, -1, "Error in copy entity list - no count of the source's entries\n"},
        {1, INT32_MIN, "Error in copy entity list - no count of the source's entries\n"},
    };
    for (const auto &c : cases) {
        ProgressCapture progress;
        EXPECT_EQ(copy_gco_entity_list(source.gco_data, ids, c.count, &target, c.num_ents), -1) << c.count;
        EXPECT_EQ(progress.text(), c.line) << c.count << " " << c.num_ents;
        EXPECT_EQ(target.num_ents, 0);
    }
    free_gco_block(&source);
    free_gco_block(&target);
}

TEST(StoreCopyList, CopyWithinOneStoreSurvivesTheGrowthOfItsArray)
{
    // The store is full, so the copy grows (and may move) the very array
    // the ids name; the copies must come from the entries, not freed memory.
    gco_block store;
    // The first add makes room for two entries, so two live entries fill the array exactly. The
    // assertion on num_ents guards this, since without a full store the copy wouldn't have to
    // grow.
    init_gco_block(&store, 1);
    add_live_entry(&store, VIEW_3D, 4);
    add_live_entry(&store, VIEW_3D, 5);
    ASSERT_EQ(store.num_ents, store.capacity);
    // The negative id is passed over without spoiling the status, so entry 1 is copied to index 2
    // and entry 0 to index 3.
    int32_t ids[] = {1, -3, 0};
    EXPECT_EQ(copy_gco_entity_list(store.gco_data, ids, 3, &store, -1), 0);
    ASSERT_EQ(store.num_ents, 4);
    EXPECT_EQ(store.gco_data[2].he_id, 101);
    EXPECT_EQ(store.gco_data[2].header->layer_number, 5);
    EXPECT_EQ(store.gco_data[3].he_id, 100);
    EXPECT_EQ(store.gco_data[3].header->layer_number, 4);
    ASSERT_NE(store.gco_data[3].attributes, nullptr);
    // The copy must have its own list; a shared one would be freed twice when the store is
    // released.
    EXPECT_NE(store.gco_data[3].attributes, store.gco_data[0].attributes);
    free_gco_block(&store);
}

TEST(StoreLookup, FaceFoundByIdOrItsNegative)
{
    gco_block store;
    init_gco_block(&store, 1);
    add_live_entry(&store, EDGE, 1);
    int32_t face = add_live_entry(&store, FACE, 1);
    // Both entries get id 7, then the edge is deleted. The lookup has to step over that entry, now
    // without a header, and return the face's index rather than its id.
    store.gco_data[0].he_id = 7;
    store.gco_data[face].he_id = 7;
    delete_gco_entity(store.gco_data, 0);
    add_gco_entry(&store);  // no header: skipped
    EXPECT_EQ(find_face_entry_by_id(-7, store.gco_data, store.num_ents), face);
    EXPECT_EQ(find_face_entry_by_id(7, store.gco_data, store.num_ents), face);
    EXPECT_EQ(find_face_entry_by_id(8, store.gco_data, store.num_ents), -1);
    free_gco_block(&store);
}

// The record is a plain int, so the check can only go by the kind number and the pointer. A null
// address and an address holding null are both refused.
TEST(StoreRecordChecks, KindAndPointerDecideTheCheck)
{
    int dummy = 0;
    void *record = &dummy;
    void *none = nullptr;
    struct Case {
        int kind;
        void **address;
        int expected;
    };
    const Case cases[] = {
        {1, &record, 0},  {10, &record, 0},  {11, &record, -1}, {12, &record, 0}, {21, &record, 0}, {22, &record, -1},
        {46, &record, 0}, {47, &record, -1}, {48, &record, 0},  {0, &record, -1}, {1, &none, -1},   {1, nullptr, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(check_gco_record(c.kind, c.address), c.expected) << "kind " << c.kind;
}

// The result reads as 0 for empty and -1 for content. A header counts as empty once its
// entity_type is 0, whatever its other fields hold.
TEST(StoreRecordChecks, ContentTestOfHeaderListsAndUnknownKinds)
{
    entity_header *hd = create_entity_header(HEADER_TYPE, FACE);
    relations *rel = create_relations(RELATIONS_EMPTY);
    attributes *attr = create_attributes(ATTRIBUTES_ARGS, 1, 5, 'u', "A", 'i', 1, 4);
    EXPECT_EQ(check_null_structure(ENTITY_HEADER, &hd), -1);
    hd->entity_type = 0;
    EXPECT_EQ(check_null_structure(ENTITY_HEADER, &hd), 0);
    EXPECT_EQ(check_null_structure(RELATIONS, &rel), 0);
    EXPECT_EQ(check_null_structure(ATTRIBUTES, &attr), -1);
    // The message goes to standard output, not to the progress text. An unknown kind also returns
    // 0, so the status alone doesn't tell it from an empty structure.
    testing::internal::CaptureStdout();
    void *none = nullptr;
    EXPECT_EQ(check_null_structure(43, &none), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n%GCO_ERR% 1 in Function [check_null_structure]\n [BAD OBJECT TYPE]\n");
    free_entity_header(&hd);
    free_relations(&rel);
    free_attributes(&attr);
}

TEST(StorePrint, EntryWithoutRecordPrintsHeaderAndNullEntity)
{
    gco_block store;
    init_gco_block(&store, 1);
    add_live_entry(&store, DIMENSION2, 4);
    add_gco_entry(&store);
    ProgressCapture progress;
    print_gco_data(&store.gco_data[0]);
    std::string text = progress.text();
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(text.rfind("----------- GCO_DATA OBJECT ----------- \n \n<int>     he_id  100\n \n"
                         " \n<int>     tg_id  -1\n \n----------- GCO HEADER OBJECT STRUCTURE",
                         0),
              0u);
    EXPECT_NE(text.find("<long>\t hd->layer_number = 4\n"), std::string::npos);
    EXPECT_NE(text.find("---------------------- END ---------------------------\n"
                        "gco_data.entity = NULL\n"),
              std::string::npos);
    // The capture keeps collecting, so the second print is compared from the length of the first
    // text onwards.
    print_gco_data(&store.gco_data[1]);  // no header: the ids only
    EXPECT_EQ(progress.text().substr(text.size()),
              "----------- GCO_DATA OBJECT ----------- \n \n<int>     he_id  -1\n \n"
              " \n<int>     tg_id  -1\n \n");
    free_gco_block(&store);
}

TEST(StoreLayers, OutOfRangeLayersMoveOrCycle)
{
    struct Case {
        int cycle, base, layer, expected;
    };
    // Without a base layer or cycling, a layer outside 1 to 256 goes to 256. A base layer takes
    // its place, even when cycling is on. Cycling wraps round: 300 - 256 = 44 and 257 gives 1,
    // while 0 gives 256.
    const Case cases[] = {
        {0, -1, 300, 256}, {0, -1, 0, 256},   {0, -1, 17, 17}, {0, 5, 300, 5},  {1, -1, 300, 44},
        {1, -1, 0, 256},   {1, -1, 256, 256}, {1, 5, 0, 5},    {1, -1, 257, 1},
    };
    for (const Case &c : cases) {
        set_default_translator_options();
        translator_options.cycle_layer = c.cycle;
        translator_options.base_layer = c.base;
        gco_block store;
        init_gco_block(&store, 1);
        int32_t id = add_live_entry(&store, POINT, c.layer);
        int32_t erased = add_live_entry(&store, POINT, c.layer);
        // An entry with he_id -1 must keep its layer, even one out of range.
        store.gco_data[erased].he_id = -1;
        EXPECT_EQ(map_entity_layers(store.gco_data, store.num_ents, 1, 256), 0);
        EXPECT_EQ(store.gco_data[id].header->layer_number, c.expected)
            << "cycle " << c.cycle << " base " << c.base << " layer " << c.layer;
        EXPECT_EQ(store.gco_data[erased].header->layer_number, c.layer);
        free_gco_block(&store);
    }
    set_default_translator_options();
    // A base layer outside the range is an error. It is set back to -1 before the next calls, so
    // that those fail for their ranges alone: 5 to 5 is empty and -1 is no valid lower limit.
    translator_options.base_layer = 300;
    EXPECT_EQ(map_entity_layers(nullptr, 0, 1, 256), -1);
    translator_options.base_layer = -1;
    EXPECT_EQ(map_entity_layers(nullptr, 0, 5, 5), -1);
    EXPECT_EQ(map_entity_layers(nullptr, 0, -1, 5), -1);
    set_default_translator_options();
}
