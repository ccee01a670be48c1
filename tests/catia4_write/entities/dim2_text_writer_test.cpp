// The dimension text writer: texts of DIMENSION2 entities written into a
// model as annotation texts, with the block's justification and the mirror
// mode of its own block, on the dimension's layer (a store layer of 255 on
// CATIA's last), in millimetre and inch models; the store left as it was,
// so that writing twice from one store gives the same model.
#include "tests/catia4_write/write_test.h"
#include "tests/catia4_write/text_fixtures.h"

#include "catia4_write/entities/dim2_text_writer.h"
#include "catia4_write/file/model_file_writer.h"
#include "tests/support/cat/cat_written_texts.h"

#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

// The writer's clock in these tests: a fixed time, so that the date stamps
// are known (seconds since the epoch).
time_t g_dtw_now = 1700000000;
time_t dtw_clock(void)
{
    return g_dtw_now;
}

// The date stamp "yy.dddhh.mm.ss" of the clock's local time.
std::string dtw_stamp(time_t at)
{
    struct tm local {};
    localtime_r(&at, &local);
    char text[64];
    snprintf(text, sizeof text, "%02d.%03d%02d.%02d.%02d", local.tm_year % 100, local.tm_yday + 1, local.tm_hour,
             local.tm_min, local.tm_sec);
    return text;
}
// The stamp as an EBCDIC record holds it (digits F0-F9, the point 4B).
std::string dtw_ebcdic(const std::string &ascii)
{
    std::string out = ascii;
    for (char &c : out)
        c = c == '.' ? char(0x4B) : char(0xF0 + (c - '0'));
    return out;
}
// Which bytes of the file lie in the stamp of `at`, in either coding; how
// many stamps it holds in `whole`.
std::vector<bool> dtw_stamp_bytes(const std::string &file, time_t at, size_t *whole)
{
    std::vector<bool> in(file.size(), false);
    *whole = 0;
    const std::string ascii = dtw_stamp(at);
    for (const std::string &form : {ascii, dtw_ebcdic(ascii)})
        for (size_t start = file.find(form); start != std::string::npos; start = file.find(form, start + 1)) {
            ++*whole;
            for (size_t i = 0; i < form.size(); ++i)
                in[start + i] = true;
        }
    return in;
}
// Restores the writer's own clock at the end of a test.
struct dtw_clock_guard {
    dtw_clock_guard() { cat_write_clock = dtw_clock; }
    ~dtw_clock_guard()
    {
        cat_write_clock = [] { return time(nullptr); };
    }
};
struct dtw_case {
    const char *chars;
    char justification, vjustification, mirror;
    double angle;  // degrees
    int layer;
    int just, rule, written_layer;
};

const dtw_case k_dtw_cases[] = {
    {"12.5", 'c', 'm', 'n', 0, 6, 5, 2, 6},
    {"R10", 'l', 't', 'b', 30, 255, 1, 1, 254},
    {"AB^C", 'r', 'b', 'n', -45, 0, 9, 2, 0},
};

dimension2 *dtw_dimension(const dtw_case &c)
{
    const double origin[3] = {20, 30, 0};
    dimension2 *d = make_test_note({store_codes(c.chars)}, origin, 3.5, 1.5, c.angle * 3.141592653589793 / 180);
    Gco_char_block2 *b = d->text[0];
    b->params.justification = c.justification;
    b->params.vjustification = c.vjustification;
    b->params.mirror = c.mirror;
    b->stxt[0]->params.width = 2;
    b->stxt[0]->params.inter_char_spacing = 1.2;
    b->stxt[0]->params.colour = 7;
    b->stxt[0]->origin_in_use = 3;  // below its line: the writer reads it as the next line
    return d;
}

// The last annotation text (kind 32769, six sub-records) written from the
// DATA address first on: the dimension records its last text.
int32_t dtw_last_text(cat_write_state *ws, int32_t first)
{
    int32_t last = 0;
    for (int32_t at = first; at < ws->next_data_addr;) {
        const std::string rec = written_record(ws, at);
        if (rec.size() < 16)
            break;
        if (be16(rec, 8) == 32769 && be16(rec, 10) == 6)
            last = at;
        at += int32_t(rec.size() / 8);
    }
    return last;
}

std::string dtw_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

class DimensionTexts : public CatWriteTest {
protected:
    // Writes the dimensions; the first text of each is checked in the
    // work files as it is written.
    void write_model(const std::string &name, double units, test_store &store, const std::vector<int> &ids)
    {
        cwf_model m = model(name, 0, units);
        m.writes = [&](cat_write_state *ws) {
            for (size_t i = 0; i < ids.size(); ++i) {
                const dtw_case &c = k_dtw_cases[i];
                SCOPED_TRACE(c.chars);
                const int32_t first = ws->next_data_addr;
                int flags[1] = {1};
                EXPECT_EQ(0, wr_dim2_text_catia(ws, &store.entries[0], ids[i], 0, flags, 1.0));
                EXPECT_EQ(2, ws->text_writing_rule);  // the mode of the run comes back
                const std::string rec = written_record(ws, first);
                const size_t fmt = sub_record_body(rec, 1), txt = sub_record_body(rec, 4);
                EXPECT_EQ(512 + c.just, be16(rec, fmt + 110));
                EXPECT_EQ(256 + c.rule, be16(rec, fmt + 114));
                const double turned = c.angle + (c.mirror == 'b' ? 180 : 0);
                EXPECT_NEAR(turned * 3.141592654 / 180, model_double(rec, fmt + 64), 1e-12);
                EXPECT_NEAR(3.5 / units, model_float(rec, txt + 8, 0), 1e-6);
                const std::string chars = rec.substr(txt + 44, size_t(be16(rec, txt + 24)));
                EXPECT_EQ(std::string(c.chars).substr(0, chars.size()), chars);
                const int32_t entry = be32(rec, 0);
                EXPECT_EQ(c.written_layer, uint8_t(written_entry(ws, entry)[10]));
                EXPECT_EQ(dtw_last_text(ws, first), store.entries[size_t(ids[i])].tg_id);
            }
            return 0;
        };
        cwf_result r = cwf_write_model(m);
        ASSERT_TRUE(r.ok()) << r.create << " " << r.writes << " " << r.close;
    }
};

TEST_F(DimensionTexts, WrittenTwiceFromOneStoreInMillimetresAndInches)
{
    for (double units : {1.0, 25.4}) {
        SCOPED_TRACE(units);
        test_store store;
        std::vector<int> ids;
        for (const dtw_case &c : k_dtw_cases)
            ids.push_back(store.add(DIMENSION2, dtw_dimension(c), c.layer));
        std::vector<dimension2 *> before;
        for (int id : ids) {
            dimension2 *d = static_cast<dimension2 *>(store.entries[size_t(id)].entity);
            before.push_back(copy_dimension2(&d));
        }
        // Two writes at one time differ only in the title the fixture gives
        // them; a write one second later only in its date stamps, which
        // name the writer's time.
        dtw_clock_guard clock;
        const std::string a = "dim_texts_a.model", b = "dim_texts_b.model", c = "dim_texts_c.model";
        g_dtw_now = 1700000000;
        write_model(a, units, store, ids);
        write_model(b, units, store, ids);
        g_dtw_now += 1;
        write_model(c, units, store, ids);
        const std::string x = dtw_file(path(a)), y = dtw_file(path(b)), z = dtw_file(path(c));
        ASSERT_EQ(x.size(), y.size());
        ASSERT_EQ(x.size(), z.size());
        size_t stamps_x = 0, stamps_z = 0;
        const std::vector<bool> in_x = dtw_stamp_bytes(x, 1700000000, &stamps_x);
        const std::vector<bool> in_z = dtw_stamp_bytes(z, 1700000001, &stamps_z);
        EXPECT_GE(stamps_x, 1u);
        EXPECT_EQ(stamps_x, stamps_z);
        size_t differ = 0, differ_later = 0, stamp_changes = 0;
        for (size_t k = 0; k < x.size(); ++k) {
            differ += x[k] != y[k];
            if (x[k] != z[k]) {
                const bool stamp = in_x[k] && in_z[k];
                stamp_changes += stamp;
                differ_later += !stamp;
            }
        }
        EXPECT_LE(differ, 1u);
        EXPECT_LE(differ_later, 1u);
        EXPECT_GE(stamp_changes, stamps_x);
        for (size_t i = 0; i < ids.size(); ++i) {
            const dimension2 *d = static_cast<dimension2 *>(store.entries[size_t(ids[i])].entity);
            const Gco_char_block2 *now = d->text[0], *was = before[i]->text[0];
            EXPECT_EQ(was->params.base_angle, now->params.base_angle);
            EXPECT_EQ(was->nlines, now->nlines);
            EXPECT_EQ(was->stxt[0]->origin_in_use, now->stxt[0]->origin_in_use);
            EXPECT_EQ(was->stxt[0]->nline, now->stxt[0]->nline);
            free_dimension2(&before[i]);
        }
    }
}

TEST(DimensionTextJustification, CodesFromTheBlocksCharacters)
{
    struct {
        char h, v;
        int before, after;
    } cases[] = {{'l', 't', 5, 1}, {'c', 'm', 1, 5}, {'r', 'b', 1, 9},
                 {'c', '?', 3, 6}, {'?', 't', 8, 7}, {'?', '?', 0, 1}};
    for (const auto &c : cases) {
        int code = c.before;
        set_dim2_just_code(c.h, c.v, &code);
        EXPECT_EQ(c.after, code) << c.h << c.v << c.before;
    }
}

// The NX reader's block of place only (text type 11, one blank sub-text)
// is no text: beside a block of characters only those are written, read
// from the model's own records.
TEST_F(CatWriteTest, DimensionTextsLeaveTheBlockOfPlaceOut)
{
    test_store store;
    const double origin[3] = {20, 30, 0};
    dimension2 *d = make_test_note({store_codes(" ")}, origin, 3.5, 1.5, 0);
    d->text[0]->text_type = 11;
    dimension2 *other = make_test_note({store_codes("XY")}, origin, 3.5, 1.5, 0);
    d->text = static_cast<Gco_char_block2 **>(realloc(d->text, 2 * sizeof(Gco_char_block2 *)));
    d->text[1] = other->text[0];
    other->text[0] = nullptr;
    other->ntext = 0;
    free_dimension2(&other);
    d->ntext = 2;
    const int id = store.add(DIMENSION2, d);
    cwf_model m = model("place.model");
    m.writes = [&](cat_write_state *ws) {
        int flags[1] = {1};
        return wr_dim2_text_catia(ws, store.entries.data(), id, 0, flags, 1.0);
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    const cwt_model written = read_cat_written_texts(m.path);
    ASSERT_EQ(0, written.status);
    EXPECT_EQ(std::vector<std::string>{"XY"}, cwt_strings(written));
}
