/*
 * Builds relation lists in each creation mode, changes and copies them, then checks the GDT
 * helpers that attach such lists to store entries. A list keeps its relations in order and may
 * hold the same code more than once, so the tests compare whole sequences. Lists made directly are
 * freed by the test, while those attached to an entry go with free_gco_block. Rejected calls are
 * checked through captured stdout and must leave the list or the store as it was.
 */
#include "gco/store/relations.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"

namespace {
using Pairs = std::vector<std::pair<int, int>>;  // (code, value)

// A null list and an empty one both give no pairs, so callers that care check for null first. The
// flag is left out and has to be compared separately.
Pairs pairs_of(const relations *list)
{
    Pairs out;
    for (int i = 0; list && i < list->count; i++)
        out.push_back({list->items[i].code, list->items[i].value});
    return out;
}
}  // namespace

TEST(RelationsCreate, EveryModeFillsTheList)
{
    const Gco_relation items[] = {{'k', 1022, 3}, {'u', 1026, 9}};
    const int32_t values[] = {4, 5, 6};
    struct Case {
        relations *list;
        Pairs expected;
    };
    // Mode 1700 takes a count and then code, flag, value for each relation, while Gco_relation
    // starts with the flag. Mode 1701 takes ready relations, and 1703 gives one code and flag to
    // an array of values. A count of 0 yields a list with null items even when values are passed.
    Case cases[] = {
        {create_relations(-1), {}},
        {create_relations(0), {}},
        {create_relations(1700, 2, 1025, 'k', 1, 1022, 'k', 8), {{1025, 1}, {1022, 8}}},
        {create_relations(1701, 2, items), {{1022, 3}, {1026, 9}}},
        {create_relations(1703, 3, 1026, 'u', values), {{1026, 4}, {1026, 5}, {1026, 6}}},
        {create_relations(1703, 0, 1026, 'u', values), {}},
    };
    for (Case &c : cases) {
        ASSERT_NE(c.list, nullptr);
        EXPECT_EQ(pairs_of(c.list), c.expected);
        if (c.list->count == 0) {
            EXPECT_EQ(c.list->items, nullptr);
        }
        free_relations(&c.list);
        EXPECT_EQ(c.list, nullptr);
    }
    relations *same_flag = create_relations(1703, 3, 1026, 'u', values);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(same_flag->items[i].flag, 'u');
    free_relations(&same_flag);

    testing::internal::CaptureStdout();
    // Unlike an empty list, an undefined mode gives null, so there is nothing to free.
    EXPECT_EQ(create_relations(1702, 0), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n%GCO_ERR% 2 in Function [create_relations]\n [BAD ARGUMENT SENT TO CREATELIB]\n");
}

TEST(RelationsModify, ReplaceAppendAndAddKeepOrder)
{
    // The code 1022 appears twice on purpose: neither appending nor replacing may merge the two.
    relations *source = create_relations(1700, 2, 1022, 'k', 7, 1022, 'k', 8);
    relations *empty = create_relations(0);
    const Gco_relation one = {'k', 1027, 4};
    relations *list = create_relations(1700, 1, 1025, 'k', 1);

    // 999 appends the source's relations and returns the same list. 1001 appends a single
    // Gco_relation, and '=' drops the old contents first.
    EXPECT_EQ(modify_relations(&list, 999, &source), list);
    EXPECT_EQ(pairs_of(list), (Pairs{{1025, 1}, {1022, 7}, {1022, 8}}));
    modify_relations(&list, 999, &empty);  // a source of count 0 changes nothing
    EXPECT_EQ(list->count, 3);
    modify_relations(&list, 1001, &one);
    EXPECT_EQ(pairs_of(list), (Pairs{{1025, 1}, {1022, 7}, {1022, 8}, {1027, 4}}));
    modify_relations(&list, '=', &source);
    EXPECT_EQ(pairs_of(list), (Pairs{{1022, 7}, {1022, 8}}));
    // The list must have its own array, since both lists are freed at the end and a shared one
    // would be freed twice.
    EXPECT_NE(list->items, source->items);

    relations *none = nullptr;
    testing::internal::CaptureStdout();
    // Four rejected calls in a row, reported in call order with codes 1, 1, 7 and 3. The list
    // keeps its two relations throughout.
    modify_relations(&list, '=', &none);
    modify_relations(&list, 999, &none);
    modify_relations(&list, 1001, nullptr);
    modify_relations(&list, 5, &source);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n%GCO_ERR% 1 in Function [modify_relations]\n [BAD OBJECT TYPE]\n"
              "\n%GCO_ERR% 1 in Function [modify_relations]\n [BAD OBJECT TYPE]\n"
              "\n%GCO_ERR% 7 in Function [modify_relations]\n [NULL POINTER]\n"
              "\n%GCO_ERR% 3 in Function [modify_relations]\n [BAD ARGUMENT SENT TO MODIFYLIB]\n");
    EXPECT_EQ(list->count, 2);

    // Copying an empty list gives another empty list, not null.
    relations *copy = copy_relations(&empty);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->count, 0);
    free_relations(&copy);
    free_relations(&list);
    free_relations(&source);
    free_relations(&empty);
}

TEST(RelationsGdt, SizeRelationsCreateOrExtendTheList)
{
    gco_block store;
    init_gco_block(&store, 5);
    int32_t id = add_gco_entry(&store);
    store.gco_data[id].header = create_entity_header(HEADER_TYPE, DIMENSION2);
    const int32_t ids[] = {11, 12};
    // The entry has no relations yet, so this call creates the list; the next one extends it and
    // keeps 11 and 12 in front.
    EXPECT_EQ(add_gdt_size_relations(store.gco_data, id, 2, ids), 0);
    EXPECT_EQ(pairs_of(store.gco_data[id].relations), (Pairs{{1026, 11}, {1026, 12}}));
    const int32_t more[] = {13};
    add_gdt_size_relations(store.gco_data, id, 1, more);
    EXPECT_EQ(pairs_of(store.gco_data[id].relations), (Pairs{{1026, 11}, {1026, 12}, {1026, 13}}));
    EXPECT_EQ(store.gco_data[id].relations->items[2].flag, 'k');
    free_gco_block(&store);
}

TEST(RelationsGdt, Dimension2RelationsInOrderWithAndWithoutMarker)
{
    const int32_t ids[] = {4, 7, 9};
    struct Case {
        int with_marker;
        Pairs expected;
    };
    // The marker is the pair 1025, 1 and comes before the 1022 relations, which follow the order
    // of the ids.
    const Case cases[] = {
        {1, {{1025, 1}, {1022, 4}, {1022, 7}, {1022, 9}}},
        {0, {{1022, 4}, {1022, 7}, {1022, 9}}},
    };
    for (const Case &c : cases) {
        gco_block store;
        init_gco_block(&store, 5);
        int32_t next = 0;
        // The return value is the id of the new entry, here 0, and next moves on to 1. The
        // argument 3 is the number of ids and 2 the number of texts.
        EXPECT_EQ(add_gdt_dimension2(&store, &next, ids, 3, 2, c.with_marker), 0);
        EXPECT_EQ(next, 1);
        ASSERT_EQ(store.num_ents, 1);
        const gco_data &e = store.gco_data[0];
        EXPECT_EQ(pairs_of(e.relations), c.expected);
        for (int i = 0; i < e.relations->count; i++)
            EXPECT_EQ(e.relations->items[i].flag, 'k');
        EXPECT_EQ(e.header->entity_type, DIMENSION2);
        EXPECT_EQ(e.header->layer_number, 1);
        EXPECT_EQ(e.attributes, nullptr);
        const dimension2 *rd = static_cast<const dimension2 *>(e.entity);
        EXPECT_EQ(rd->dim_type, 10);
        EXPECT_DOUBLE_EQ(rd->value_factor, 1.0);
        ASSERT_EQ(rd->ntext, 2);
        EXPECT_EQ(rd->text[1]->nlines, 1);
        EXPECT_EQ(rd->text[1]->nstxt, 0);
        free_gco_block(&store);  // the sanitizer proves the blocks are owned
    }
}

TEST(RelationsGdt, Dimension2GrowsAFullStoreAndNeverOverwritesAnEntry)
{
    gco_block store;
    init_gco_block(&store, 5);
    // Says where the entry goes and is advanced by each successful call, so the loop below gets
    // the ids 0 to 39.
    int32_t next = 0;
    const int32_t id0[] = {0};
    // Appending one at a time through many growths stays inside the array.
    for (int i = 0; i < 40; i++)
        ASSERT_EQ(add_gdt_dimension2(&store, &next, id0, 1, 0, 0), i);
    EXPECT_EQ(store.num_ents, 40);
    EXPECT_LE(store.num_ents, store.capacity);
    // An entry that holds something, or an id beyond the entries, is refused.
    int32_t taken = 3;
    // Entry 3 was filled by the loop. The refusal returns -1 and leaves the caller's id at 3.
    EXPECT_EQ(add_gdt_dimension2(&store, &taken, id0, 1, 0, 0), -1);
    EXPECT_EQ(taken, 3);
    // With 40 entries the next free id is 40, so 45 would leave a gap; it is refused and the count
    // stays at 40.
    int32_t beyond = 45;
    EXPECT_EQ(add_gdt_dimension2(&store, &beyond, id0, 1, 0, 0), -1);
    EXPECT_EQ(store.num_ents, 40);
    free_gco_block(&store);
}
