// GD&T lookups: the material-condition modifier of a frame compartment and
// the datum targets linked to an entity.
#include "gco/records/gdt_lookups.h"

#include "gco/store/relations.h"
#include "tests/gco/attribute_store.h"
#include "tests/gco/dim2_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

TEST(GdtModifier, CompartmentCharactersGiveTheModifier)
{
    Store s(3, POINT);
    // Sub-text 0 of a frame text is its characteristic symbol; the
    // compartments follow. Text 1: three compartments; text 2: one holding
    // 167 then 169.
    dim2fx_put(
        s.e(), 0,
        dim2fx_dimension(
            10, {dim2fx_block({{110}, {65, 168, 32}, {48, 46, 49}, {167}}), dim2fx_block({{110}, {167, 65, 169}})},
            {}));
    dim2fx_put(s.e(), 1, dim2fx_dimension(1, {dim2fx_block({{168}})}, {}));
    struct modifier_case {
        int id;
        int text_index;
        int code;
        int expected;
    } cases[] = {
        {0, 1, 0, 5102},                       // 65, 168, 32 in the first compartment
        {0, 1, 5100, 5102},                    // any code outside 5201..5203 asks for the first
        {0, 1, 5201, 5100},                    // no modifier character
        {0, 1, 5202, 5101}, {0, 1, 5203, -3},  // compartment 4 of a text with 4 sub-texts
        {0, 2, 0, 5103},                       // 167 then 169: the last decides
        {0, 2, 5201, -3},   {0, 3, 0, -2},     // only two texts
        {1, 1, 0, -1},                         // not a GD&T frame
        {2, 1, 0, -1},                         // not a dimension
    };
    for (const modifier_case &c : cases)
        EXPECT_EQ(get_gdt_modifier(s.e(), c.id, c.text_index, c.code), c.expected)
            << c.id << " " << c.text_index << " " << c.code;
}

TEST(DatumLinks, OnlyDatumTargetRelationsInListOrder)
{
    struct link_case {
        std::vector<int> codes;
        std::vector<int32_t> expected;
    } cases[] = {
        {{1022, 1027, 1027}, {11, 12}},
        {{1022, 1026}, {}},
        {{1027, 1025, 1027, 1022}, {10, 12}},
    };
    for (const link_case &c : cases) {
        Store s;
        relations *list = create_relations(RELATIONS_EMPTY);
        for (size_t i = 0; i < c.codes.size(); i++) {
            Gco_relation r = {'k', c.codes[i], (int32_t)(10 + i)};
            modify_relations(&list, RELATIONS_ADD, &r);
        }
        s.e()[0].relations = list;
        int32_t *ids = nullptr;
        int count = -1;
        EXPECT_EQ(get_datum_link_ids(s.e(), 0, &ids, &count), 0);
        ASSERT_NE(ids, nullptr);
        EXPECT_EQ(std::vector<int32_t>(ids, ids + count), c.expected);
        free(ids);
    }
    // Without relations there is nothing to scan, and still an array.
    Store bare;
    int32_t *ids = nullptr;
    int count = -1;
    EXPECT_EQ(get_datum_link_ids(bare.e(), 0, &ids, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_NE(ids, nullptr);
    free(ids);
}
