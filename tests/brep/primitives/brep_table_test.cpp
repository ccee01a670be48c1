// B-rep entity tables: entries prepared from the primitive's header, blocks
// appended, the solid entry laid out, and release by the table's own free
// and by the store's growth and free.
#include <gtest/gtest.h>

#include "brep/primitives/brep_table.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

// Owns one primitive header and a context that borrows the same pointer, so the fixture has to
// outlive each alloc_brep_table call made with its context; the destructor frees the header
// through its own member.
struct table_context {
    entity_header *header = create_entity_header(HEADER_FIELDS, PRIMSOL, 17, 'd', 'n', 'n', 'n');
    prim_brep_context context{};
    table_context()
    {
        // Both ids are nonzero on purpose: the zeros expected in the new entries then show a
        // reset, not a copied zero.
        header->realm_id = 5;
        context.he_id = 812;
        context.header = header;
    }
    ~table_context() { free_entity_header(&header); }
};

}  // namespace

TEST(BrepTable, EntriesCopyThePrimitivesHeaderAndBlocksAppend)
{
    table_context c;
    gco_block t{};
    ASSERT_EQ(0, alloc_brep_table(c.context, 5, &t));
    // Called on a table that already holds five entries, so the new block starts at id 5 and the
    // count becomes 5 + 3 = 8.
    ASSERT_EQ(0, alloc_brep_table(c.context, 3, &t));
    ASSERT_EQ(8, t.num_ents);
    EXPECT_GE(t.capacity, 8);
    for (int i = 0; i < 8; i++) {
        const gco_data &e = t.gco_data[i];
        EXPECT_EQ(0, e.he_id) << i;
        EXPECT_EQ(0, e.tg_id) << i;
        ASSERT_NE(nullptr, e.header) << i;
        EXPECT_EQ(17, e.header->layer_number);
        EXPECT_EQ('d', e.header->realm);
        EXPECT_EQ(0, e.header->realm_id);
        EXPECT_EQ('n', e.header->status);
        EXPECT_EQ('n', e.header->visible);
        // The source header was created with usage 'n', so this letter is set for the entry and
        // not copied; the solid entry goes back to 'n' below.
        EXPECT_EQ('g', e.header->usage);
        EXPECT_EQ(nullptr, e.entity);
        EXPECT_EQ(nullptr, e.relations);
        EXPECT_EQ(nullptr, e.attributes);
    }
    // The second block's solid at its own start names faces from there.
    ASSERT_EQ(0, set_brep_solid_entry(&t, 5, 1));
    const brep *b = static_cast<const brep *>(t.gco_data[5].entity);
    EXPECT_EQ(BREPSOL, t.gco_data[5].header->entity_type);
    EXPECT_EQ('n', t.gco_data[5].header->usage);
    EXPECT_EQ(0, b->complet);
    EXPECT_EQ(1, b->nshells);
    EXPECT_EQ(1, b->nfaces[0]);
    // Face ids count from the solid's own id: the first face is two past it, 5 + 2 = 7.
    EXPECT_EQ(7, b->faceid[0]);
    // An entry left without a record is passed over.
    free_brep_table(&t);
    EXPECT_EQ(nullptr, t.gco_data);
    EXPECT_EQ(0, t.num_ents);
    EXPECT_EQ(0, t.capacity);
}

TEST(BrepTable, SolidEntryListsEveryOtherEntryAfterIt)
{
    table_context c;
    gco_block t{};
    // One solid and four pairs make 1 + 2 * 4 = 9 entries, with the faces at 2, 4, 6 and 8.
    ASSERT_EQ(0, alloc_brep_table(c.context, 9, &t));
    ASSERT_EQ(0, set_brep_solid_entry(&t, 0, 4));
    const brep *b = static_cast<const brep *>(t.gco_data[0].entity);
    ASSERT_EQ(4, b->nfaces[0]);
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(2 * k + 2, b->faceid[k]);
    // Valid ids run from 0 to 8, so 9 is the first one past the end.
    EXPECT_EQ(-1, set_brep_solid_entry(&t, 9, 1));
    EXPECT_EQ(-1, set_brep_entry(&t, 1, POINT, nullptr));
    point *p = create_point(-1);
    // A refused call leaves the record with the caller: the same point is stored by the next call,
    // and from then on the table releases it.
    EXPECT_EQ(-1, set_brep_entry(&t, 12, POINT, p));
    ASSERT_EQ(0, set_brep_entry(&t, 1, POINT, p));
    EXPECT_EQ(POINT, t.gco_data[1].header->entity_type);
    free_brep_table(&t);
}

TEST(BrepTable, TheStoresGrowthAndFreeServeATable)
{
    table_context c;
    gco_block t{};
    ASSERT_EQ(0, alloc_brep_table(c.context, 3, &t));
    ASSERT_EQ(0, set_brep_solid_entry(&t, 0, 1));
    const int before = t.capacity;
    // Growth raises the capacity only; the entry count and the records already set must survive
    // it.
    ASSERT_EQ(0, expand_gco_block(&t, 2000));
    EXPECT_GT(t.capacity, before);
    EXPECT_EQ(3, t.num_ents);
    EXPECT_EQ(BREPSOL, t.gco_data[0].header->entity_type);
    EXPECT_EQ(0, free_gco_block(&t));
    EXPECT_EQ(nullptr, t.gco_data);
}

TEST(BrepTable, AFailedGrowthLeavesTheTableAsItWas)
{
    table_context c;
    gco_block t{};
    ASSERT_EQ(0, alloc_brep_table(c.context, 2, &t));
    gco_fail_growth_after(0);
    // The large count forces a real growth, since a small one could fit the spare capacity and
    // never reach the forced failure.
    EXPECT_EQ(-1, alloc_brep_table(c.context, 5000, &t));
    // Turned off before the headless call, so that its -1 comes from the null header and not from
    // a failed growth.
    gco_fail_growth_after(-1);
    EXPECT_EQ(2, t.num_ents);
    prim_brep_context headless = c.context;
    headless.header = nullptr;
    EXPECT_EQ(-1, alloc_brep_table(headless, 1, &t));
    free_brep_table(&t);
    free_brep_table(nullptr);
}
