// Whole dumps of the solid sample store against golden files, and a store
// of every record kind dumped in both forms, copied entity by entity and
// released.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_view3d.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"
#include "tests/gco/capture.h"
#include "tests/gco/dump/dump_sample_store.h"
#include "tests/gco/old_dimension_fixture.h"
#include "tests/gco/dump/dump_stream_writer.h"

namespace {

class WholeDump : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_default_translator_options();
        translator_options.quiet = 1;
        unsetenv("QX_APPEND_TO_CONFIRM_FILE");
        unsetenv("PUTGCODEBUG");
        init_gco_block(&store_, 1);
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        set_default_translator_options();
        for (auto &p : paths_)
            remove(p.c_str());
    }
    // The store written in one form, read back whole.
    std::string dump(gco_block *store, int form)
    {
        paths_.push_back(std::string(::testing::TempDir()) + "every_kind_" + std::to_string(getpid()) + "_" +
                         std::to_string(paths_.size()));
        EXPECT_EQ(put_gco_file(paths_.back().c_str(), form, store->gco_data, store->num_ents), 0);
        return read_whole_file(paths_.back());
    }
    gco_block store_;
    ProgressCapture progress_;
    std::vector<std::string> paths_;
};

// The drafting records as created, and an open solid of one shell.
int add_drafting_and_open_solid(gco_block *store)
{
    static const int32_t shell[1] = {2};
    static const int32_t faces[2] = {20, 21};
    int failed = 0;
    failed |= add_sample_entry(store, OPENSOL, create_bsolid(2400, 0, 1, shell, faces));
    failed |= add_sample_entry(store, DESIGN, create_design(-1));
    failed |= add_sample_entry(store, DRAWING, create_drawing(-1));
    failed |= add_sample_entry(store, VIEW, create_view(-1));
    failed |= add_sample_entry(store, ESPACE, create_espace(-1));
    failed |= add_sample_entry(store, DETAIL, create_detail(0));
    failed |= add_sample_entry(store, GROUP, create_detail(0));
    failed |= add_sample_entry(store, DITTO, create_ditto(0));
    failed |= add_sample_entry(store, DIMENSION2, create_dimension2(-1));
    failed |= add_sample_entry(store, X_HATCH, create_xhatch(-1));
    failed |= add_sample_entry(store, VIEW_3D, create_view_3d(-1));
    failed |= add_sample_entry(store, DIMENSION, make_old_dimension());
    return failed ? -1 : 0;
}

// The store keeps no copy of a B-rep solid (its callers renumber the
// topology they copy with it): it is rebuilt from its fields here.
void *copy_record(int type, void *record)
{
    if (type == BREPSOL || type == OPENSOL) {
        const brep *b = static_cast<const brep *>(record);
        return create_bsolid(2400, b->complet, b->nshells, b->nfaces, b->faceid);
    }
    const gco_kind_ops *ops = gco_kind(type);
    return ops && ops->copy ? ops->copy(&record) : nullptr;
}

}  // namespace

// The golden files hold the bodies worked by hand in dump_solids_test.cpp,
// in a whole dump: the frame line, then per entity its envelope line (id,
// he_id = id + 100, tg_id -1, header, no relations, no attributes) and its
// body. Fifteen entities: the two facetted solids, the cylinder, sweep,
// hole, shell, variable fillet, plane and volume primitives, the CSG tree,
// the point constraints, the constraint, the sketch, the expression and the
// material.
TEST_F(WholeDump, SolidStoreMatchesGoldenFiles)
{
    ASSERT_EQ(make_solid_sample_store(&store_), 0);
    ASSERT_EQ(store_.num_ents, 15);
    const std::string golden = std::string(getenv("QX_SOURCE_DIR")) + "/tests/gco/dump/golden/";
    std::string text = dump(&store_, GCO_DUMP_TEXT);
    EXPECT_EQ(text, read_whole_file(golden + "solid_store.gco"));
    EXPECT_EQ(dump(&store_, GCO_DUMP_BINARY), read_whole_file(golden + "solid_store.bin"));
    EXPECT_EQ(text, dump(&store_, GCO_DUMP_TEXT));  // a second dump is the same
    EXPECT_EQ(progress_.text().find("Error"), std::string::npos) << progress_.text();
}

// One entity of every kind the dump writes: both forms are written without
// an error or an unsupported kind; the store copied entity by entity dumps
// to the same files, so every written field survived the copy; both stores
// are released (the sanitizers report any leak or sharing).
TEST_F(WholeDump, StoreOfEveryKindDumpsCopiesAndReleases)
{
    ASSERT_EQ(make_geometry_sample_store(&store_), 0);
    ASSERT_EQ(make_solid_sample_store(&store_), 0);
    ASSERT_EQ(add_drafting_and_open_solid(&store_), 0);
    std::vector<bool> present(GCO_TYPE_LIMIT, false);
    for (int i = 0; i < store_.num_ents; i++)
        present[store_.gco_data[i].header->entity_type] = true;
    for (int type = 1; type < GCO_TYPE_LIMIT; type++)
        EXPECT_EQ(present[type], gco_entity_supported(type) != 0) << type;

    std::string text = dump(&store_, GCO_DUMP_TEXT);
    std::string binary = dump(&store_, GCO_DUMP_BINARY);
    EXPECT_EQ(progress_.text().find("Error"), std::string::npos) << progress_.text();
    EXPECT_EQ(progress_.text().find("Unsupported"), std::string::npos) << progress_.text();

    gco_block copy;
    init_gco_block(&copy, 1);
    for (int i = 0; i < store_.num_ents; i++) {
        gco_data &from = store_.gco_data[i];
        int type = from.header->entity_type;
        int32_t id = add_gco_entry(&copy);
        ASSERT_EQ(id, i);
        gco_data &to = copy.gco_data[id];
        to.he_id = from.he_id;
        to.tg_id = from.tg_id;
        to.header = copy_entity_header(&from.header);
        to.entity = copy_record(type, from.entity);
        EXPECT_NE(to.entity, nullptr) << type;
    }
    EXPECT_EQ(dump(&copy, GCO_DUMP_TEXT), text);
    EXPECT_EQ(dump(&copy, GCO_DUMP_BINARY), binary);
    free_gco_block(&copy);
}
