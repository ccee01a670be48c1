// Element records: identifiers by family and counter or from the TAG, the
// DATA record and INDEX entry of a simple element with its optional
// sub-records, identifiers read back within the caller's buffer, and a run
// of doubles put into a record as one double at a time.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/file/model_file_writer.h"
#include "tests/support/cat/cat_model_writer.h"

namespace {
// Runs body inside a model being written (work files open), in the form.
void inside_model(CatWriteTest &t, const std::string &name, int mvs, std::function<void(cat_write_state *)> body,
                  std::function<void(cat_write_options *)> options = nullptr)
{
    (void)t;
    cwf_model m;
    m.path = name;
    m.title = "RECORDS";
    m.mvs = mvs;
    m.options = options;
    m.writes = [&body](cat_write_state *ws) {
        body(ws);
        return 0;
    };
    cwf_result r = cwf_write_model(m);
    EXPECT_TRUE(r.ok()) << r.create << " " << r.close;
}

std::string bytes(const unsigned char *p, int n)
{
    return std::string(reinterpret_cast<const char *>(p), size_t(n));
}
}  // namespace

TEST(ElementIdents, PrefixCounterAndLength)
{
    cat_write_state *ws = create_cat_write_state();
    struct {
        const char *prefix;
        int counter, length;
        const char *ident;
    } cases[] = {
        {"*PT ", 12, 8, "*PT12   "},      {"*PT ", 9999, 8, "*PT9999 "}, {"*PT ", 10000, 16, "*PT10000        "},
        {"*CRV", 12, 8, "*CRV12  "},      {"*PT ", 0, 8, "*PT0    "},    {"DET ", 123456, 8, "DET12345"},
        {"*CRV", 1234567, 8, "*CRV1234"},
    };
    for (const auto &c : cases) {
        char out[20];
        memset(out, 'x', sizeof out);
        EXPECT_EQ(0, make_cat_ident(ws, c.prefix, c.counter, out, c.length));
        EXPECT_STREQ(c.ident, out);
    }
    EXPECT_EQ(1, util_int_power(7, 0));
    EXPECT_EQ(1024, util_int_power(2, 10));
    EXPECT_EQ(-27, util_int_power(-3, 3));
    free_cat_write_state(&ws);
}

TEST(ElementIdents, FamiliesCountOnAndTagsWin)
{
    cat_write_state *ws = create_cat_write_state();
    ws->ident_counters[CAT_ID_PT] = 9999;
    char out[97];
    EXPECT_EQ(8, make_cat_family_ident(ws, CAT_ID_PT, out));
    EXPECT_STREQ("*PT9999 ", out);
    EXPECT_EQ(16, make_cat_family_ident(ws, CAT_ID_PT, out));
    EXPECT_STREQ("*PT10000        ", out);
    // A TAG identifier (upper-cased and padded by the dispatch) is used as
    // it is; the counter goes on all the same.
    strcpy(ws->tag_ident, "BRACKET_1       ");
    ws->tag_ident_len = 16;
    EXPECT_EQ(16, make_cat_family_ident(ws, CAT_ID_PT, out));
    EXPECT_STREQ("BRACKET_1       ", out);
    EXPECT_EQ(10002, ws->ident_counters[CAT_ID_PT]);
    ws->opts.use_tag = 0;
    EXPECT_EQ(16, make_cat_family_ident(ws, CAT_ID_PT, out));
    EXPECT_STREQ("*PT10002        ", out);
    // In an MVS model the identifier is EBCDIC.
    ws->opts.mvs_model = 1;
    ws->tag_ident_len = 0;
    EXPECT_EQ(8, make_cat_family_ident(ws, CAT_ID_LN, out));
    util_ebcdic_ascii(out, 8, EBCDIC_TO_ASCII);
    EXPECT_STREQ("*LN1    ", out);
    free_cat_write_state(&ws);
}

TEST_F(CatWriteTest, SimpleElementRecordsAndEntries)
{
    inside_model(*this, path("r.model"), 0, [](cat_write_state *ws) {
        unsigned char values[24];
        for (int k = 0; k < 3; ++k)
            put_cat_double(values + 8 * k, 10.0 * (k + 1), 0);
        struct {
            int ident_length, point_ids;
            int vis_bytes;
            int size, subs;
        } cases[] = {{8, 0, 0, 64, 2}, {16, 0, 0, 72, 2}, {8, 1, 0, 112, 3}, {8, 0, 12, 88, 3}, {8, 1, 16, 136, 4}};
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(c.ident_length) + " " + std::to_string(c.point_ids) + " " +
                         std::to_string(c.vis_bytes));
            ws->display.point_ids = c.point_ids;
            if (c.vis_bytes) {
                ws->view_vis_list = static_cast<unsigned char *>(malloc(size_t(c.vis_bytes)));
                memset(ws->view_vis_list, 0xAB, size_t(c.vis_bytes));
                ws->view_vis_size = c.vis_bytes;
            }
            int serial = ws->rec_serial, index = ws->next_index_addr;
            unsigned char *rec = nullptr;
            int size = 0;
            ASSERT_EQ(0, build_cat_data_rec(ws, c.ident_length, "*PT10000        ", 3, values, &rec, &size));
            std::string b = bytes(rec, size);
            EXPECT_EQ(c.size, size);
            EXPECT_EQ(index, be32(b, 0));
            EXPECT_EQ(c.size / 8, be32(b, 4));
            EXPECT_EQ(1, be16(b, 8));
            EXPECT_EQ(c.subs, be16(b, 10));
            EXPECT_EQ(serial, be32(b, 12));
            EXPECT_EQ(serial + 1, ws->rec_serial);
            EXPECT_EQ(1, be16(b, 18));
            EXPECT_EQ(1 + c.ident_length / 8, be32(b, 20));
            size_t geometry = 16 + 8 + size_t(c.ident_length);
            EXPECT_EQ(2, be16(b, geometry + 2));
            EXPECT_EQ(4, be32(b, geometry + 4));
            size_t next = geometry + 32;
            if (c.point_ids) {
                EXPECT_EQ(4, be16(b, next + 2));
                EXPECT_EQ(6, be32(b, next + 4));
                EXPECT_EQ("0001000567000210", hex(b, next + 8, 8));
                EXPECT_EQ(b.substr(geometry + 8, 24), b.substr(next + 16, 24));
                next += 48;
            }
            if (c.vis_bytes) {
                EXPECT_EQ(44, be16(b, next + 2));
                EXPECT_EQ((c.vis_bytes + 8) / 8 + ((c.vis_bytes % 8) ? 1 : 0), be32(b, next + 4));
                EXPECT_EQ(std::string(size_t(c.vis_bytes), '\xAB'), b.substr(next + 8, size_t(c.vis_bytes)));
                EXPECT_EQ(nullptr, ws->view_vis_list);
                EXPECT_EQ(0, ws->view_vis_size);
            }
            free(rec);
        }
        ws->display.point_ids = 0;
        // The INDEX entry of a point from the current display settings.
        int layer = 254, colour = 5, model = 1, ier = 0, element = 0;
        set_cat_layer(ws, &model, &layer, &ier);
        ws->cur_colour = colour;
        ws->cur_pick = 0;
        ws->display.point_type = 2;
        int index = ws->next_index_addr, data = ws->next_data_addr, row_end = ws->chains[1].last;
        unsigned char *entry = nullptr;
        ASSERT_EQ(0, build_cat_index_entry(ws, &entry, 64, &element));
        std::string e = bytes(entry, 40);
        EXPECT_EQ(data, element);
        EXPECT_EQ(5, be16(e, 0));
        EXPECT_EQ(191, be16(e, 2));
        EXPECT_EQ(1, uint8_t(e[4]));
        EXPECT_EQ(254, uint8_t(e[10]));
        EXPECT_EQ(0x01 | 0x44 | 0x80, uint8_t(e[12]));
        EXPECT_EQ(4, uint8_t(e[13]));
        EXPECT_EQ(2, uint8_t(e[14]));
        EXPECT_EQ(0x20, uint8_t(e[15]));
        EXPECT_EQ(0x01000008, be32(e, 16));
        EXPECT_EQ(data, be32(e, 20));
        EXPECT_EQ(index, be32(e, 36));
        EXPECT_EQ(row_end + 1, ws->chains[1].last);
        EXPECT_EQ(index, ws->chains[1].entries[ws->chains[1].last]);
        free(entry);
        ws->cur_pick = 1;
        ws->cur_colour = 0;
    });
}

TEST_F(CatWriteTest, IdentifiersReadBackWithinTheCallersBuffer)
{
    for (int mvs : {0, 1}) {
        inside_model(*this, path("i.model"), mvs, [mvs](cat_write_state *ws) {
            ws->ident_counters[CAT_ID_PT] = 10000;
            const double xyz[3] = {1, 2, 3};
            int element = 0, model = 1, length = -1, ier = 0;
            ASSERT_EQ(0, write_test_point(ws, xyz, 0, 0, 1, &element));
            char ident[40];
            memset(ident, 'x', sizeof ident);
            get_ident_wr(ws, &model, &element, &length, ident, sizeof ident, &ier);
            EXPECT_EQ(0, ier);
            EXPECT_EQ(16, length);
            std::string id(ident, 16);
            if (mvs)
                util_ebcdic_ascii(&id[0], 16, EBCDIC_TO_ASCII);  // returned as stored
            EXPECT_EQ("*PT10000        ", id);
            EXPECT_EQ('\0', ident[16]);
            // A buffer of 9 takes 8 characters and the terminator.
            char small[9];
            memset(small, 'x', sizeof small);
            get_ident_wr(ws, &model, &element, &length, small, sizeof small, &ier);
            EXPECT_EQ(8, length);
            EXPECT_EQ('\0', small[8]);
            // No element, no identifier; an element beyond the file fails.
            int none = 0;
            get_ident_wr(ws, &model, &none, &length, ident, sizeof ident, &ier);
            EXPECT_EQ(0, length);
            EXPECT_EQ(0, ier);
            int beyond = 1000000;
            get_ident_wr(ws, &model, &beyond, &length, ident, sizeof ident, &ier);
            EXPECT_EQ(901, ier);
            EXPECT_EQ(0, length);
        });
    }
}

// Entries and chains name an INDEX entry by 24 bits of its double-word
// address: a model whose INDEX grows past the last of them would link its
// later elements to the wrong entries, so its close refuses it and leaves
// no file; the same element in a model of ordinary size is written.
TEST_F(CatWriteTest, AModelWhoseIndexPassesItsAddressesIsRefused)
{
    struct Case {
        const char *what;
        int32_t index_at;  // where the point's entry starts; 0 as written
        int close;
    } cases[] = {
        {"an ordinary model", 0, 0},
        {"an entry across the last address", CAT_INDEX_LAST_ADDRESS - 2, CAT_INDEX_BEYOND_ADDRESSES},
        {"an entry past it", CAT_INDEX_LAST_ADDRESS + 1, CAT_INDEX_BEYOND_ADDRESSES},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = path("index.model");
        std::remove(file.c_str());
        cwf_model m;
        m.path = file;
        m.title = "INDEX";
        m.writes = [&c](cat_write_state *ws) {
            if (c.index_at != 0)
                ws->next_index_addr = c.index_at;
            unsigned char values[24];
            for (int k = 0; k < 3; ++k)
                put_cat_double(values + 8 * k, 1.0 + k, 0);
            int element = 0;
            return write_cat_simple_element(ws, 8, "*PT1    ", 3, values, &element);
        };
        cwf_result r = cwf_write_model(m);
        EXPECT_EQ(0, r.writes);
        EXPECT_EQ(c.close, r.close);
        FILE *f = std::fopen(file.c_str(), "rb");
        EXPECT_EQ(c.close == 0, f != nullptr);
        if (f)
            std::fclose(f);
    }
}

// The test models' writer keeps the same bound: a model whose last entry
// would pass the last 24-bit address is not added and its file is not
// written (told from the addresses alone, before any INDEX is built).
TEST_F(CatWriteTest, TestModelsWhoseIndexPassesItsAddressesAreRefused)
{
    const std::string file = path("big.model");
    std::remove(file.c_str());
    tmw_model m;
    m.title = "BIG";
    m.elements.push_back(tmw_point_element("P1", 1, 2, 3, TMW_AIX));
    m.elements.push_back(tmw_point_element("P2", 4, 5, 6, TMW_AIX));
    m.elements[0].entry_dw = TMW_INDEX_LAST_ADDRESS - 1;
    tmw_file f;
    tmw_add_model(f, m);
    EXPECT_TRUE(f.too_large);
    EXPECT_TRUE(f.models.empty());
    EXPECT_FALSE(tmw_write(f, file));
    FILE *written = std::fopen(file.c_str(), "rb");
    EXPECT_EQ(nullptr, written);
    if (written)
        std::fclose(written);
}

TEST(RecordFrame, ARunOfNativeDoublesIsWrittenAsOneByOne)
{
    // Doubles held in this machine's order, at any alignment, go into a
    // record as cat_rec_double writes each, in both forms; room made
    // beforehand, too small or too large, changes no byte.
    const double values[] = {0.0, -0.0, 1.0, -2.5, 1e-300, 3.25e300, 0.1, -7.0e-5, 123456.789};
    const int n = int(sizeof values / sizeof values[0]);
    unsigned char held[8 * sizeof values / sizeof values[0] + 1];
    memcpy(held + 1, values, sizeof values);
    for (int mvs = 0; mvs < 2; ++mvs)
        for (int reserve : {0, 40, 4096}) {
            SCOPED_TRACE(std::to_string(mvs) + " " + std::to_string(reserve));
            cat_rec one, run;
            cat_rec_begin(&one, mvs, 7, 5, 3);
            cat_rec_begin(&run, mvs, 7, 5, 3);
            cat_rec_reserve(&run, reserve);
            cat_rec_sub(&one, 2);
            cat_rec_sub(&run, 2);
            for (double v : values)
                cat_rec_double(&one, v);
            cat_rec_native_doubles(&run, held + 1, n);
            cat_rec_native_doubles(&run, held + 1, 0);
            unsigned char *a = nullptr, *b = nullptr;
            int size_a = 0, size_b = 0;
            ASSERT_EQ(0, cat_rec_end(&one, &a, &size_a));
            ASSERT_EQ(0, cat_rec_end(&run, &b, &size_b));
            EXPECT_EQ(bytes(a, size_a), bytes(b, size_b));
            free(a);
            free(b);
        }
}
