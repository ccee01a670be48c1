// Entity dispatch through the NX stand-in: work layer, names, composites.
#include "catia4_read/file/masks.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_view.h"
#include "tests/gco/old_dimension_fixture.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "writer_fixture.h"

TEST_F(WriterTest, WorkLayerFollowsBaseLayerCyclingAndTheTopLayer)
{
    ASSERT_EQ(UF_initialize(), 0);
    tag_t p = NULL_TAG;
    ASSERT_EQ(UF_PART_new(part().c_str(), UF_PART_METRIC, &p), 0);
    struct {
        // With cycling on, a layer above 256 wraps round: 300 gives 44, 257 gives 1, and 512 gives
        // 256, not 0. With cycling off, 300 and -3 both end on 256. A base layer of 12 overrides
        // the layer asked for, while -1 and 999 are ignored.
        int layer, base, cycle, expect;
    } cases[] = {
        {5, -1, 0, 5},   {300, -1, 0, 256}, {300, -1, 1, 44}, {256, -1, 1, 256}, {512, -1, 1, 256},
        {257, -1, 1, 1}, {0, -1, 1, 256},   {300, 12, 1, 12}, {-3, -1, 0, 256},  {300, 999, 1, 44},
    };
    for (auto &c : cases) {
        translator_options.base_layer = c.base;
        translator_options.cycle_layer = c.cycle;
        EXPECT_EQ(set_work_layer_ug(c.layer), 0);
        // No case expects 0, so a query that leaves the variable untouched shows up as a mismatch.
        int work = 0;
        UF_LAYER_ask_work_layer(&work);
        EXPECT_EQ(work, c.expect) << c.layer << " base " << c.base << " cycle " << c.cycle;
    }
}

TEST_F(WriterTest, BlankTagNameLeavesTheObjectUnnamed)
{
    add_point(1, 2, 3, 1, "   ");
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    auto objects = read_back(part());
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].name, "");
}

TEST_F(WriterTest, CompositeWritesItsMembersAndCountsEachFailingOne)
{
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    int good = add_line(a, b);
    int bad = add_line(a, a);              // refused by NX
    int bad_arc = add_arc(0, 0, 0, 0, 1);  // zero radius: refused with a positive code
    // The mark 'g' makes an entity a member of another one; the composite still has to reach and
    // write it.
    for (int id : {good, bad, bad_arc})
        store_.gco_data[id].header->usage = 'g';
    int32_t members[3] = {good, bad, bad_arc};
    int32_t dirs[3] = {1, 1, 1}, cont[3] = {0, 0, 0};
    int comp = add(COMP_CRV, create_comp_crv(3700, 3, members, dirs, cont, 0, 0.01));
    ASSERT_NE(store_.gco_data[comp].entity, nullptr);

    ASSERT_EQ(UF_initialize(), 0);
    tag_t p = NULL_TAG;
    ASSERT_EQ(UF_PART_new(part().c_str(), UF_PART_METRIC, &p), 0);
    // The composite is dispatched directly, not through a whole-store write, so the test has to
    // open the part itself first.
    int status = process_entity("out", store_.gco_data, store_.num_ents, comp, 1.0, nx_identity_placement);
    // A -1 and a positive NX code must not cancel out to success.
    EXPECT_EQ(status, 2);
    EXPECT_GT(store_.gco_data[good].tg_id, 0);
    // One good member does not make the composite a success: its own tag is -1, although the line
    // has a real one.
    EXPECT_EQ(store_.gco_data[comp].tg_id, -1);
    // The member mark must survive the write, or a later pass over the store would take the line
    // for an entity of its own.
    EXPECT_EQ(store_.gco_data[good].header->usage, 'g');
}

TEST_F(WriterTest, MemberOfAnotherEntityIsNotWrittenDirectly)
{
    int id = add_point(1, 2, 3);
    store_.gco_data[id].header->usage = 'g';
    // Skipping a member is not a failure, so the write still returns 0.
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    EXPECT_EQ(read_back(part()).size(), 0u);
}

TEST_F(WriterTest, MaskFileClassesAndLayersLeaveEntitiesOut)
{
    // The masks are global, so they are reset before single classes and layers are switched off.
    reset_selection_masks_cat();
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    add_point(1, 2, 3, 5);
    add_line(a, b, 5);
    add_line(a, b, 6);
    ent_type_mask[ENT_MASK_FILE_IN_USE] = 1;
    ent_type_mask[1] = 0;   // points off
    layer_sel_mask[6] = 0;  // layer 6 off
    // The point fails on its class, the line on layer 5 passes both masks, and the line on layer 6
    // fails on its layer alone.
    EXPECT_EQ(filter_gco_entity(store_.gco_data[0]), 0);
    EXPECT_EQ(filter_gco_entity(store_.gco_data[1]), 1);
    EXPECT_EQ(filter_gco_entity(store_.gco_data[2]), 0);
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    // The masks are restored before the fatal check on the object count, which would otherwise
    // leave them set for later tests.
    reset_selection_masks_cat();
    ent_type_mask[ENT_MASK_FILE_IN_USE] = 0;
    auto objects = read_back(part());
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].type, UF_line_type);
    EXPECT_EQ(objects[0].layer, 5);
    // Without a mask file everything is written.
    EXPECT_EQ(filter_gco_entity(store_.gco_data[0]), 1);
}

TEST_F(WriterTest, ViewDependentEntitiesAreWrittenOnlyWithTheirView)
{
    view *v = create_view(-1);
    // Entities of realm 'v' are matched to a view by this number, not by the view's id in the
    // store.
    v->number = 3;
    add(VIEW, v);
    int shown = add_point(1, 2, 3);
    store_.gco_data[shown].header->realm = 'v';
    store_.gco_data[shown].header->realm_id = 3;
    int orphan = add_point(4, 5, 6);
    store_.gco_data[orphan].header->realm = 'v';
    store_.gco_data[orphan].header->realm_id = 4;
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    EXPECT_GT(store_.gco_data[shown].tg_id, 0);
    // No view has number 4. Any tag below 1 counts as unwritten here, whether 0 or negative.
    EXPECT_LT(store_.gco_data[orphan].tg_id, 1);
    EXPECT_EQ(read_back(part()).size(), 1u);
}

// An older DIMENSION record has no NX form: the writer says so, counts it
// as failed, and writes the store's other entities.
TEST_F(WriterTest, OldDimensionRecordIsRefusedAndTheRestWritten)
{
    add_point(1, 2, 3);
    const int old = add(DIMENSION, make_old_dimension());
    ASSERT_EQ(UF_initialize(), 0);
    tag_t p = NULL_TAG;
    ASSERT_EQ(UF_PART_new(part().c_str(), UF_PART_METRIC, &p), 0);
    EXPECT_EQ(-1, process_entity("out", store_.gco_data, store_.num_ents, old, 1.0, nx_identity_placement));
    EXPECT_NE(std::string::npos, progress().find("Error : DIMENSION entity no longer supported \n")) << progress();
    // The part opened above has the same path as the whole-store write that follows, so it is
    // closed first.
    UF_PART_close_all();
    put_UG_gco_block(part().c_str(), &store_);
    auto objects = read_back(part());
    EXPECT_EQ(1u, objects.size());
}
