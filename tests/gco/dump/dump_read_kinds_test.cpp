// Every record kind the dump writes, read back: the geometry and solid
// sample stores, a drafting store and a primitive solid of every kind, in
// both forms, give byte-equal files when what was read is written again;
// the golden dumps read whole; absent records come back absent; every cut
// of these files is refused with its offset and leaves the caller's store.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_view3d.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"
#include "tests/gco/dump/dump_sample_store.h"
#include "tests/gco/dump/dump_stream_writer.h"

namespace {

std::string drk_dump(gco_block *s, int form, const char *name)
{
    const std::string path = std::string(::testing::TempDir()) + name + "_" + std::to_string(getpid());
    ProgressCapture log;
    EXPECT_EQ(0, put_gco_file(path.c_str(), form, s->gco_data, s->num_ents)) << log.text();
    std::string bytes = read_whole_file(path);
    remove(path.c_str());
    return bytes;
}

int drk_read(const std::string &bytes, gco_block *into, int *unknown = nullptr)
{
    return get_gco_bytes(reinterpret_cast<const unsigned char *>(bytes.data()), int64_t(bytes.size()), into, unknown);
}

struct drk_store_case {
    const char *name;
    int (*make)(gco_block *);
};

const drk_store_case k_drk_stores[] = {
    {"geometry", make_geometry_sample_store},
    {"solid", make_solid_sample_store},
    {"drafting", make_drafting_sample_store},
    {"primitives", make_primitive_sample_store},
};

class DumpReadKinds : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_default_translator_options();
        translator_options.quiet = 1;
        unsetenv("QX_APPEND_TO_CONFIRM_FILE");
    }
};

}  // namespace

TEST_F(DumpReadKinds, EveryStoreReadBackWritesTheSameFile)
{
    for (const drk_store_case &c : k_drk_stores) {
        for (int form : {GCO_DUMP_BINARY, GCO_DUMP_TEXT}) {
            SCOPED_TRACE(std::string(c.name) + (form == GCO_DUMP_TEXT ? " text" : " binary"));
            gco_block store{}, read{};
            init_gco_block(&store, 1);
            init_gco_block(&read, 1);
            ASSERT_EQ(0, c.make(&store));
            const std::string first = drk_dump(&store, form, "first.gco");
            int unknown = -1;
            ASSERT_EQ(0, drk_read(first, &read, &unknown));
            EXPECT_EQ(0, unknown);
            ASSERT_EQ(store.num_ents, read.num_ents);
            for (int i = 0; i < store.num_ents; ++i) {
                EXPECT_EQ(store.gco_data[i].header->entity_type, read.gco_data[i].header->entity_type) << i;
                if (store.gco_data[i].entity) {
                    EXPECT_NE(nullptr, read.gco_data[i].entity) << i;
                }
            }
            EXPECT_EQ(first, drk_dump(&read, form, "again.gco"));
            free_gco_block(&store);
            free_gco_block(&read);
        }
    }
}

// A few fields where a reader could go wrong without changing the bytes
// of a second write: the pieces hang where they belong.
TEST_F(DumpReadKinds, PiecesLandInTheirFields)
{
    gco_block store{}, read{};
    init_gco_block(&store, 1);
    init_gco_block(&read, 1);
    ASSERT_EQ(0, make_drafting_sample_store(&store));
    ASSERT_EQ(0, drk_read(drk_dump(&store, GCO_DUMP_TEXT, "fields.gco"), &read));
    const view *v = static_cast<const view *>(read.gco_data[2].entity);
    EXPECT_EQ(-20, v->layer_mask_count);
    EXPECT_EQ(0x8001, v->layer_mask[0]);
    ASSERT_NE(nullptr, v->parms);
    EXPECT_EQ(0.35, v->parms->smooth_edge_width);
    EXPECT_EQ(nullptr, static_cast<const view *>(read.gco_data[3].entity)->parms);
    EXPECT_EQ(GROUP, static_cast<const detail *>(read.gco_data[6].entity)->ent_type);
    EXPECT_EQ(-1, static_cast<const ditto *>(read.gco_data[8].entity)->detail_id);
    const dimension2 *d = static_cast<const dimension2 *>(read.gco_data[9].entity);
    EXPECT_EQ(4.0, d->graphics[0]->dim_graphics.dim_line.end.y);
    EXPECT_EQ(17, d->graphics[2]->dim_graphics.dim_pcurve);
    EXPECT_EQ(-0.004, d->dual_lower_tol_value[0]);
    EXPECT_EQ(0, memcmp("inchesXX", d->appearance->dual_value->units, 8));
    const dim2_subtext *utf8 = d->text[0]->stxt[1];
    EXPECT_EQ(0, memcmp("\xc3\xa9t\xc3\xa9", utf8->string->gco_chars, 6));
    EXPECT_EQ(0.75, d->text[0]->stxt[0]->score->dist);
    EXPECT_EQ(9, d->text[0]->score->graphics);
    EXPECT_EQ(6.0, d->term_symbols[0]->position.y);
    const xhatch *x = static_cast<const xhatch *>(read.gco_data[10].entity);
    EXPECT_EQ(3.0, x->graphics[0]->dim_graphics.dim_arc.end_angle);
    EXPECT_EQ(4.0, x->lines[0]->end.y);
    // The absent records of kinds 46, 48, 28, 47, 29 and 39 come back
    // absent; an absent ditto or detail reads as one of no detail or none.
    for (int i = 12; i <= 17; ++i)
        EXPECT_EQ(nullptr, read.gco_data[i].entity) << i;
    EXPECT_EQ(-1, static_cast<const ditto *>(read.gco_data[18].entity)->detail_id);
    EXPECT_EQ(0, static_cast<const detail *>(read.gco_data[19].entity)->num_ents);
    free_gco_block(&store);
    free_gco_block(&read);
}

// The golden dumps of the dump tests read whole, and written again give
// the golden bytes.
TEST_F(DumpReadKinds, GoldenDumpsReadWhole)
{
    const std::string golden = std::string(getenv("QX_SOURCE_DIR")) + "/tests/gco/dump/golden/";
    struct {
        const char *file;
        int form;
    } files[] = {{"geometry_store.gco", GCO_DUMP_TEXT},
                 {"geometry_store.bin", GCO_DUMP_BINARY},
                 {"solid_store.gco", GCO_DUMP_TEXT},
                 {"solid_store.bin", GCO_DUMP_BINARY}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.file);
        gco_block read{};
        init_gco_block(&read, 1);
        int unknown = -1, facets = 0;
        ASSERT_EQ(0, get_gco_file((golden + f.file).c_str(), &read, &unknown, &facets));
        EXPECT_EQ(0, unknown);
        EXPECT_EQ(-1, facets);
        EXPECT_EQ(read_whole_file(golden + f.file), drk_dump(&read, f.form, "golden.gco"));
        free_gco_block(&read);
    }
}

// Every cut of the solid and drafting dumps (after each byte of the binary
// form, before each separator of the text form) is refused with its byte
// offset, and the caller's store keeps its entry.
TEST_F(DumpReadKinds, EveryCutIsRefused)
{
    for (const drk_store_case &c : k_drk_stores) {
        for (int form : {GCO_DUMP_BINARY, GCO_DUMP_TEXT}) {
            SCOPED_TRACE(std::string(c.name) + (form == GCO_DUMP_TEXT ? " text" : " binary"));
            gco_block store{};
            init_gco_block(&store, 1);
            ASSERT_EQ(0, c.make(&store));
            const std::string whole = drk_dump(&store, form, "cut.gco");
            free_gco_block(&store);
            int refused = 0, cuts = 0;
            for (size_t cut = 0; cut + 1 < whole.size(); ++cut) {
                if (form == GCO_DUMP_TEXT && whole[cut] != '\n' && whole[cut] != ',')
                    continue;
                ++cuts;
                ProgressCapture log;
                gco_block kept{};
                init_gco_block(&kept, 1);
                add_gco_entry(&kept);
                const int r = drk_read(whole.substr(0, cut), &kept);
                refused += r == -1 && kept.num_ents == 1 && log.text().find(" at byte ") != std::string::npos;
                free_gco_block(&kept);
            }
            EXPECT_EQ(cuts, refused);
        }
    }
}

// Every integer item of the text dumps set to 2^31 - 1 in turn (a count
// of every kind among them): the file is read or refused with its offset,
// never read past its end or made to allocate what it cannot hold (the
// sanitizers watch).
TEST_F(DumpReadKinds, EveryIntegerAtItsLargestIsReadOrRefused)
{
    for (const drk_store_case &c : k_drk_stores) {
        SCOPED_TRACE(c.name);
        gco_block store{};
        init_gco_block(&store, 1);
        ASSERT_EQ(0, c.make(&store));
        const std::string whole = drk_dump(&store, GCO_DUMP_TEXT, "largest.gco");
        free_gco_block(&store);
        int refused = 0, tried = 0;
        for (size_t at = 0; at < whole.size(); ++at) {
            // An integer item: digits (and a sign) between separators.
            if ((at > 0 && whole[at - 1] != ',' && whole[at - 1] != '\n') || !(isdigit(whole[at]) || whole[at] == '-'))
                continue;
            size_t end = at + 1;
            while (end < whole.size() && isdigit(whole[end]))
                ++end;
            if (end < whole.size() && whole[end] != ',' && whole[end] != '\n')
                continue;
            std::string changed = whole;
            changed.replace(at, end - at, "2147483647");
            ++tried;
            ProgressCapture log;
            gco_block read{};
            init_gco_block(&read, 1);
            if (drk_read(changed, &read) != 0) {
                ++refused;
                EXPECT_NE(std::string::npos, log.text().find(" at byte ")) << at;
                EXPECT_EQ(0, read.num_ents);
            }
            free_gco_block(&read);
        }
        EXPECT_GT(refused, 0);
        EXPECT_GT(tried, refused);
    }
}
