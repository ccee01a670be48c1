// The feature pre-pass of a read with feature processing on: one row per
// solid body in the pre-processing summary, features suppressed at read
// time gone from the part, the bodies whose features can all be read
// rebuilt as CSG solids and the others read through Parasolid.
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "nx_read/core/feature_prepass.h"
#include "nx_read/features/feature_dispatch.h"
#include "nx_read/core/nx_reader.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_history_example.h"
#include "tests/support/nx/nx_links_example.h"

#include <regex>

namespace {

class NxFeaturePrepass : public NxReadTest {
protected:
    int read(const std::string &file) { return read_nx_part(path(file).c_str(), &store_, path("out.model").c_str()); }
    int count_of(int type)
    {
        int n = 0;
        for (int i = 0; i < store_.num_ents; i++)
            n += store_.gco_data[i].header != nullptr && store_.gco_data[i].header->entity_type == type;
        return n;
    }
};

TEST_F(NxFeaturePrepass, ASmartReadSummarisesEverySolidBodyAndRebuildsWhatItCan)
{
    ASSERT_EQ(0, nxb_build_history_example(path("h.prt")));
    translator_options.smart_solids = 1;
    ASSERT_GT(read("h.prt"), 0);
    EXPECT_TRUE(logged("| Feature Pre Processing Summary |\n"));
    // Body A: block, two pockets, cylinder, blend; body B: block, the
    // hole's first instance in its place, the set and three instances;
    // body C: its block once the suppressed pocket went.
    std::string log = progress();
    for (const char *row : {"| 5        | 2     | 0     | 3     | 0         |   F    |\n",
                            "| 6        | 1     | 0     | 5     | 0         |   F    |\n",
                            "| 1        | 1     | 0     | 0     | 0         |   F    |\n"})
        EXPECT_NE(std::string::npos, log.find(row)) << row << log;
    EXPECT_TRUE(logged("| Noproc      - Not supported, not processed                  |\n"));
    // Body A's cylinder was united with the block as it was made (a
    // creation-time boolean), so A is rebuilt from its features as body B
    // (block, hole and its instance set) and body C (its block) are: three
    // CSG solids; C's history is its one primitive.
    EXPECT_EQ(0, count_of(BREPSOL));
    EXPECT_EQ(3, count_of(CSGSOL));
    int last_csg = -1;
    for (int i = 0; i < store_.num_ents; i++)
        if (store_.gco_data[i].header != nullptr && store_.gco_data[i].header->entity_type == CSGSOL)
            last_csg = i;
    ASSERT_GE(last_csg, 0);
    EXPECT_EQ(PRIMSOL, store_.gco_data[last_csg + 1].header->entity_type);
    const bool second_primitive = last_csg + 2 < store_.num_ents && store_.gco_data[last_csg + 2].header != nullptr &&
                                  store_.gco_data[last_csg + 2].header->entity_type == PRIMSOL;
    EXPECT_FALSE(second_primitive) << "body C's CSG solid holds one primitive";
    // Body B's patterned hole is read once, as its first instance: one hole
    // and one instance set.
    int holes = 0, sets = 0;
    for (int i = 0; i < store_.num_ents; i++)
        if (store_.gco_data[i].header != nullptr && store_.gco_data[i].header->entity_type == PRIMSOL) {
            const int kind = static_cast<const psol *>(store_.gco_data[i].entity)->psol_type;
            holes += kind == 16;
            sets += kind == 28;
        }
    EXPECT_EQ(1, holes);
    EXPECT_EQ(1, sets);
    EXPECT_TRUE(logged("| Feature Post Processing Summary |\n"));
    EXPECT_FALSE(logged("feature pre-pass"));
}

TEST_F(NxFeaturePrepass, WithoutFeatureProcessingNoSummaryIsWritten)
{
    ASSERT_EQ(0, nxb_build_history_example(path("h.prt")));
    translator_options.smart_solids = 0;
    ASSERT_GT(read("h.prt"), 0);
    EXPECT_FALSE(logged("Feature Pre Processing Summary"));
    EXPECT_EQ(3, count_of(BREPSOL));
}

TEST_F(NxFeaturePrepass, ANodeWithoutTheFeatureReaderSaysSo)
{
    set_feature_history_services(nullptr, nullptr);
    Feature_process_list n;
    n.tag = -42;
    EXPECT_EQ(-1, RD_preprocess_features_UG(&n));
    EXPECT_TRUE(logged("body 42 is read without its features"));
    EXPECT_EQ(0, n.num_feat);
}

// A block with a hole and an EXTRACT_BODY copy of it, the block going on
// with a second hole: NX lists the block first, but the copy is read
// first, its parent's detail made of the block as the copy took it; the
// copy is a ditto of that detail and the block's own history starts from
// the same detail, less the second hole.
TEST_F(NxFeaturePrepass, AnExtractedBodyIsReadBeforeItsParentFromTheParentsDetail)
{
    ASSERT_EQ(0, nxb_build_extract_example(path("x.prt")));
    translator_options.smart_solids = 1;
    ASSERT_GT(read("x.prt"), 0);
    EXPECT_EQ(0, count_of(BREPSOL)) << progress();
    std::vector<int> solids;
    for (int i = 0; i < store_.num_ents; i++)
        if (store_.gco_data[i].header != nullptr && store_.gco_data[i].header->entity_type == CSGSOL &&
            store_.gco_data[i].header->usage == 'n')
            solids.push_back(i);
    ASSERT_EQ(2u, solids.size()) << "the copy, then the block";
    const csol *copy = static_cast<const csol *>(store_.gco_data[solids[0]].entity);
    const csol *block = static_cast<const csol *>(store_.gco_data[solids[1]].entity);
    ASSERT_EQ(1, copy->num_operations);
    ASSERT_EQ(1, block->num_operations);
    EXPECT_EQ(0, copy->operations[0][0]);
    EXPECT_EQ(OPER_SUBTRACT, block->operations[0][0]);
    auto ditto_at = [&](int id) -> const ditto * {
        const gco_data &e = store_.gco_data[id];
        return e.header != nullptr && e.header->entity_type == DITTO ? static_cast<const ditto *>(e.entity) : nullptr;
    };
    const ditto *a = ditto_at(copy->operations[0][1]), *b = ditto_at(block->operations[0][1]);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(a->detail_id, b->detail_id) << "one detail of the parent";
    EXPECT_LT(a->detail_id, solids[0]) << "made before the copy's pass";
    // The detail: block less the first hole (radius 5 mm); the block's own
    // line takes the second (radius 3 mm).
    const detail *d = static_cast<const detail *>(store_.gco_data[a->detail_id].entity);
    ASSERT_GE(d->num_ents, 1);
    const csol *first = static_cast<const csol *>(store_.gco_data[d->ents[0]].entity);
    ASSERT_EQ(1, first->num_operations);
    EXPECT_EQ(OPER_SUBTRACT, first->operations[0][0]);
    auto radius_of = [&](int id) {
        const psol *p = static_cast<const psol *>(store_.gco_data[id].entity);
        return p->psol_type == 3 ? static_cast<const prot *>(p->prim)->radius2 : -1.0;
    };
    EXPECT_EQ(5.0, radius_of(first->operations[0][2]));
    EXPECT_EQ(3.0, radius_of(block->operations[0][2]));
    EXPECT_TRUE(logged("| 2       | 2       | 0       |")) << "both bodies rebuilt from their features";
}

}  // namespace
