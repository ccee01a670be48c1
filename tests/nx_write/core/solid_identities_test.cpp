// When the written solids are matched back to the store: the store's GD&T
// on faces or edges asks for it, with the options that always did.
#include "nx_write/core/solid_identities.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"

#include <gtest/gtest.h>

namespace {

// Entry 0 a FACE, 1 an EDGE, 2 a POINT, 3 the DIMENSION2 of the case with
// one relation.
struct gdt_topology_case {
    const char *what;
    int code;
    // Index in the store of the entry the relation points to, not its header id: 1 means the EDGE,
    // whose he_id is 11. With four entries, 40 lies past the end.
    int value;
    int sub_type;
    // Header id given to the dimension; -1 marks it deleted, so its relation to the face must not
    // count.
    int he_id;
    bool wanted;
};

class GdtOnTopology : public ::testing::TestWithParam<gdt_topology_case> {
protected:
    void SetUp() override { init_gco_block(&store_, 1); }
    void TearDown() override { free_gco_block(&store_); }
    // Ids follow the order of the calls, and the case values and the relation set on entry 3 rely
    // on that order. A failed ASSERT_GE leaves only this helper, not the test that called it.
    void add(int type, void *record, int he_id)
    {
        const int id = add_gco_entry(&store_);
        ASSERT_GE(id, 0);
        store_.gco_data[id].he_id = he_id;
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
        store_.gco_data[id].entity = record;
    }
    gco_block store_{};
};

TEST_P(GdtOnTopology, OnlyLiveGdtRelatedToFacesOrEdgesAsksForIdentities)
{
    const gdt_topology_case &c = GetParam();
    add(FACE, nullptr, 10);
    add(EDGE, nullptr, 11);
    add(POINT, nullptr, 12);
    dimension2 *d = create_dimension2(-1);
    ASSERT_NE(d, nullptr);
    d->dim_type = 10;
    d->sub_type = c.sub_type;
    add(DIMENSION2, d, c.he_id);
    // The relation sits on the dimension and points at the topology, so the search has to start
    // from the GD&T entry.
    store_.gco_data[3].relations = create_relations(RELATIONS_ARGS, 1, c.code, 'k', c.value);
    EXPECT_EQ(c.wanted, store_has_gdt_on_topology(store_.gco_data, store_.num_ents)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GdtOnTopology,
    ::testing::Values(gdt_topology_case{"frame on a face", REL_APPLIES_TO, 0, 0, 13, true},
                      gdt_topology_case{"frame on an edge", REL_APPLIES_TO, 1, 0, 13, true},
                      gdt_topology_case{"directed size on a face", REL_SIZE_DIMENSION, 0, 0, 13, true},
                      gdt_topology_case{"frame on a point", REL_APPLIES_TO, 2, 0, 13, false},
                      gdt_topology_case{"datum target of a face", REL_DATUM_TARGET, 0, 0, 13, false},
                      gdt_topology_case{"rendered annotation", REL_APPLIES_TO, 0, 99, 13, false},
                      gdt_topology_case{"deleted dimension", REL_APPLIES_TO, 0, 0, -1, false},
                      gdt_topology_case{"id outside the store", REL_APPLIES_TO, 40, 0, 13, false}));

TEST(SolidIdentities, EachOptionAndGdtOnFacesAskForThem)
{
    translator_option_state &o = translator_options;
    const translator_option_state kept = o;
    const int gdt = nx_writer.gdt_on_faces;
    // The state in which nothing asks for identities. dim_assoc is the odd one: 25497 is its quiet
    // value and 0 asks, so zeroing every field would not do.
    o.surf_check = 0, o.dim_assoc = 25497, o.write_names = 0, nx_writer.gdt_on_faces = 0;
    EXPECT_FALSE(solid_identities_wanted());
    const struct {
        int *field;
        int value;
    } cases[] = {{&o.surf_check, 1}, {&o.dim_assoc, 0}, {&o.write_names, 1}, {&nx_writer.gdt_on_faces, 1}};
    // One field is changed at a time and put back, so each true result comes from that field
    // alone.
    for (const auto &c : cases) {
        const int before = *c.field;
        *c.field = c.value;
        EXPECT_TRUE(solid_identities_wanted());
        *c.field = before;
    }
    // A null array must give false even with a count of 3.
    EXPECT_FALSE(store_has_gdt_on_topology(nullptr, 3));
    // These are globals shared with other tests in the process; the EXPECT checks above do not
    // return early, so the restore is reached after a failure.
    o = kept;
    nx_writer.gdt_on_faces = gdt;
}

}  // namespace
