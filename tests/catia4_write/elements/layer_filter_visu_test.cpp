// Layer filters (masks, records, their application to a view) and the
// display options of a start part's standards record, a bad table refused.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/elements/layer_filters.h"
#include "catia4_write/elements/view_elements.h"
#include "catia4_write/elements/visu_options.h"

#include <vector>

namespace {
// The body of the first sub-record of a kind in a record held as a string.
std::string lfv_body(const std::string &rec, int kind)
{
    // The 32-bit word 4 bytes into a sub-record gives its length in 8-byte units, with the 8-byte
    // header counted. A stored length of 5 therefore means a body of 4 x 8 = 32 bytes, starting 8
    // bytes in. A kind that is not found gives an empty string.
    int at = find_cat_sub_record(reinterpret_cast<const unsigned char *>(rec.data()), int(rec.size()), kind);
    if (at < 0)
        return "";
    return rec.substr(size_t(at) + 8, size_t(be32(rec, size_t(at) + 4) - 1) * 8);
}

// One setting of an option: its blank-padded 8-character name and the place of its value. The
// index counts from 1 within the byte, integer or double area, and the name decides which area is
// meant.
struct lfv_sub {
    const char *word;
    int index;
};
struct lfv_option {
    const char *word;
    std::vector<lfv_sub> subs;
};

// A standards record whose kind-10384 sub-record holds the areas and the
// options; counts as given (so that a test can make them lie).
std::string lfv_standards(int mvs, const std::vector<int> &bytes, const std::vector<double> &doubles,
                          const std::vector<int> &ints, const std::vector<lfv_option> &options, int n_options,
                          int n_bytes)
{
    cat_rec r;
    cat_rec_begin(&r, mvs, 1, 1, 1);
    cat_rec_sub(&r, 1);
    cat_rec_text(&r, "STD1", 8);
    cat_rec_sub(&r, 10384);
    // The numbering starts at 2 because the sub-record's 8-byte header takes words 0 and 1. The
    // option and byte counts come from the caller, while the integer and double counts are the
    // true sizes.
    for (int w = 2; w < 18; ++w)
        cat_rec_word(&r, w == 9    ? n_options
                         : w == 10 ? int(ints.size())
                         : w == 11 ? n_bytes
                         : w == 15 ? int(doubles.size())
                                   : 0);
    // The byte area is zero-filled to a multiple of 8, so the doubles after it start on an 8-byte
    // boundary: 3 bytes take 8, none take 0. The count in word 11 stays unpadded.
    for (size_t i = 0; i < (bytes.size() + 7) / 8 * 8; ++i)
        cat_rec_byte(&r, i < bytes.size() ? bytes[i] : 0);
    for (double d : doubles)
        cat_rec_double(&r, d);
    for (int v : ints)
        cat_rec_word(&r, v);
    // An option takes 16 bytes, its name, a zero word and the number of settings, followed by 16
    // bytes for each setting.
    for (const lfv_option &o : options) {
        cat_rec_text(&r, o.word, 8);
        cat_rec_word(&r, 0);
        cat_rec_word(&r, int(o.subs.size()));
        for (const lfv_sub &s : o.subs) {
            cat_rec_text(&r, s.word, 8);
            cat_rec_word(&r, s.index);
            cat_rec_word(&r, 0);
        }
    }
    // The finished record is a heap buffer owned by the caller, so it is copied into the string
    // before being freed.
    unsigned char *rec = nullptr;
    int size = 0;
    cat_rec_end(&r, &rec, &size);
    std::string out(reinterpret_cast<char *>(rec), size_t(size));
    free(rec);
    return out;
}

int lfv_read(cat_write_state *ws, const std::string &rec)
{
    return read_cat_visu_options(ws, reinterpret_cast<const unsigned char *>(rec.data()), int(rec.size()));
}
}  // namespace

TEST(LayerFilterMasks, OneBitPerHiddenLayerAndLayer255Shown)
{
    // Layer 0 is the top bit of byte 0, and a set bit hides its layer. Showing 0 and 1 clears 0x80
    // and 0x40, leaving 0x3F; showing 254 clears 0x02 of the last byte, which gives 0xFC together
    // with the bit of layer 255.
    struct {
        std::vector<int> visible;
        unsigned char first, middle, last;
    } cases[] = {
        {{0, 1}, 0x3F, 0xFF, 0xFE},
        {{}, 0xFF, 0xFF, 0xFE},
        {{7, 8, 254}, 0xFE, 0xFF, 0xFC},
    };
    for (const auto &c : cases) {
        cat_write_state *ws = create_cat_write_state();
        // The array ends at layer 254, so the caller has no way to hide layer 255.
        unsigned char visibility[255] = {0};
        for (int l : c.visible)
            visibility[l] = 1;
        unsigned char *rec = nullptr;
        int size = 0;
        ASSERT_EQ(0, build_cat_filter_rec(ws, 7, "f_FRONT", visibility, &rec, &size));
        const std::string r(reinterpret_cast<char *>(rec), size_t(size));
        // The name sub-record takes 16 bytes and the mask sub-record 40; the remaining 16 are the
        // record header.
        EXPECT_EQ(72, size);
        EXPECT_EQ("f_FRONT ", lfv_body(r, 1));
        const std::string mask = lfv_body(r, 2);
        ASSERT_EQ(32u, mask.size());
        EXPECT_EQ(c.first, uint8_t(mask[0]));
        EXPECT_EQ(c.middle, uint8_t(mask[15]));
        EXPECT_EQ(c.last, uint8_t(mask[31]));
        // Only the last case shows three layers. Its layer 8 is the top bit of the second byte,
        // hence 0x7F.
        if (c.visible.size() == 3) {
            EXPECT_EQ(0x7F, uint8_t(mask[1]));
        }
        free(rec);
        free_cat_write_state(&ws);
    }
}

TEST_F(CatWriteTest, LayerFiltersAppliedToViews)
{
    cwf_model m = model("filters.model");
    m.writes = [&](cat_write_state *ws) {
        int model = 1, ier = 0, draft = 0, view = 0, filter = 0, point = 0;
        const int n = 6;
        create_cat_draft(ws, &model, &n, "SHEET1", &draft, &view, &ier);
        unsigned char visibility[255] = {0};
        visibility[0] = visibility[1] = 1;
        // Read before the filter is created, since this is the address its INDEX entry will get.
        const int32_t entry_at = ws->next_index_addr;
        const int name_length = 7;
        create_cat_layer_filter(ws, &model, &name_length, "f_FRONT", visibility, &filter, &ier);
        EXPECT_EQ(0, ier);
        const std::string e = written_entry(ws, entry_at);
        EXPECT_EQ(251, uint8_t(e[4]));
        EXPECT_EQ(0x67, uint8_t(e[12]));
        EXPECT_EQ(entry_at, ws->chains[2].entries[ws->chains[2].last]);
        const std::string mask = lfv_body(written_record(ws, filter), 2);
        // Skipped: the view keeps its mask of all ones.
        const int skip = 1, apply = 0;
        // The skipped call has to come first: once the filter has been applied, the view no longer
        // holds the all-ones mask compared here.
        set_cat_layer_filter(ws, &model, &filter, &skip, &view, &ier);
        EXPECT_EQ(0, ier);
        EXPECT_EQ(std::string(32, '\xFF'), lfv_body(written_record(ws, view), 21));
        set_cat_layer_filter(ws, &model, &filter, &apply, &view, &ier);
        EXPECT_EQ(0, ier);
        EXPECT_EQ(mask, lfv_body(written_record(ws, view), 21));
        // A point has no layer-filter sub-record: nothing changes.
        const double xyz[3] = {1, 2, 3};
        write_test_point(ws, xyz, 0, 0, 1, &point);
        const std::string before = written_record(ws, point);
        set_cat_layer_filter(ws, &model, &filter, &apply, &point, &ier);
        EXPECT_EQ(0, ier);
        EXPECT_EQ(before, written_record(ws, point));
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}

TEST(VisuOptions, StandardsDisplayOptionsPerClass)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        cat_write_state *ws = create_cat_write_state();
        ws->opts.mvs_model = mvs;
        // Integer 5 starts at 9 so that a reset to 0 can be told from a value left alone. Classes
        // 4 and 7 are reset although the record has no options for them.
        for (int c = 0; c < CAT_VISU_CLASSES; ++c)
            ws->visu_settings[c].ints[5] = 9;
        const std::vector<lfv_option> options = {
            {"STDFACE ", {{"BOUNDTYP", 2}, {"AUTOID  ", 3}, {"SAG     ", 1}, {"BOGUS   ", 1}}},
            {"STDXXX  ", {{"EDGETYP ", 1}}},
            {"STDSURF ", {{"NSTEP   ", 2}, {"ISOTYP  ", 1}}},
        };
        const std::string rec = lfv_standards(mvs, {1, 0, 7}, {0.25, 12.5}, {4, 6}, options, 3, 3);
        EXPECT_EQ(0, lfv_read(ws, rec));
        // BOUNDTYP has index 2, which picks 6 from the integers {4, 6}. AUTOID has index 3 and
        // reads the third byte, 7; SAG has index 1 and reads the first double, 0.25.
        EXPECT_EQ(6, ws->visu_settings[1].ints[3]);
        EXPECT_EQ(7, ws->visu_settings[1].ints[0]);
        EXPECT_EQ(0.25, ws->visu_settings[1].doubles[2]);
        EXPECT_EQ(12.5, ws->visu_settings[6].doubles[3]);
        EXPECT_EQ(4, ws->visu_settings[6].ints[12]);
        // The unknown option stores nothing; display modes of faces, skins
        // and volumes are reset, the others kept.
        for (int c = 0; c < CAT_VISU_CLASSES; ++c)
            EXPECT_EQ(c == 1 || c == 4 || c == 7 ? 0 : 9, ws->visu_settings[c].ints[5]) << c;
        EXPECT_EQ(0, ws->visu_settings[0].ints[8]);
        free_cat_write_state(&ws);
    }
}

TEST(VisuOptions, RecordsWithoutOptionsOrWithBadTablesChangeNothing)
{
    // With true counts this table is valid, so the cases that use it are refused for their counts
    // alone.
    const std::vector<lfv_option> good = {{"STDFACE ", {{"BOUNDTYP", 1}}}};
    struct {
        const char *what;
        std::vector<lfv_option> options;
        int n_options, n_bytes, status;
    } cases[] = {
        {"index beyond the integer area", {{"STDFACE ", {{"BOUNDTYP", 3}}}}, 1, 1, -1},
        {"index 0", {{"STDFACE ", {{"BOUNDTYP", 0}}}}, 1, 1, -1},
        {"more options than the sub-record holds", good, 40, 1, -1},
        {"a byte area beyond the sub-record", good, 1, 100000, -1},
        {"a negative count", good, -1, 1, -1},
    };
    // Refusals are reported to the progress log, which is sent to a temporary file here so that
    // its length can be checked after the loop.
    FILE *log = tmpfile();
    g_run_log.progress_file = log;
    for (const auto &c : cases) {
        cat_write_state *ws = create_cat_write_state();
        // Both seeds differ from what a successful read would leave, 0 for the mode and 4 or 6 for
        // BOUNDTYP. Finding them intact shows that a refused table neither resets nor stores
        // anything in this class.
        ws->visu_settings[1].ints[5] = 9;
        ws->visu_settings[1].ints[3] = 5;
        const std::string rec = lfv_standards(0, {1}, {}, {4, 6}, c.options, c.n_options, c.n_bytes);
        EXPECT_EQ(c.status, lfv_read(ws, rec)) << c.what;
        EXPECT_EQ(9, ws->visu_settings[1].ints[5]) << c.what;
        EXPECT_EQ(5, ws->visu_settings[1].ints[3]) << c.what;
        free_cat_write_state(&ws);
    }
    fflush(log);
    EXPECT_GT(ftell(log), 0);
    // The global pointer is cleared before the file is closed, so later logging cannot write to a
    // closed stream.
    g_run_log.progress_file = nullptr;
    fclose(log);
    // A standards record without display options: nothing changes.
    cat_write_state *ws = create_cat_write_state();
    // The mode reset depends on the kind-10384 sub-record: this record has only a name, so the
    // read succeeds and the 9 stays.
    ws->visu_settings[1].ints[5] = 9;
    cat_rec r;
    cat_rec_begin(&r, 0, 1, 1, 1);
    cat_rec_sub(&r, 1);
    cat_rec_text(&r, "STD1", 8);
    unsigned char *rec = nullptr;
    int size = 0;
    ASSERT_EQ(0, cat_rec_end(&r, &rec, &size));
    EXPECT_EQ(0, read_cat_visu_options(ws, rec, size));
    EXPECT_EQ(9, ws->visu_settings[1].ints[5]);
    free(rec);
    free_cat_write_state(&ws);
}
