// Detail workspaces and dittos at the record level: the four elements of a
// detail with their identifiers, sizes, links and pointers, the view
// records, and ditto records counted in their detail's entry.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/ebcdic_text.h"

#include "catia4_write/elements/detail_elements.h"
#include "catia4_write/elements/ditto_elements.h"
#include "catia4_write/entities/detail_writer.h"

#include <algorithm>

namespace {
// The identifier of a written record, in ASCII.
std::string record_ident(cat_write_state *ws, int element, size_t length)
{
    // The identifier's text starts at byte 24, after 16 bytes of record header and the 8-byte
    // header of the first sub-record. The length asked for must include the padding blanks, since
    // the tests compare padded strings.
    std::string id = written_record(ws, element).substr(24, length);
    if (ws->opts.mvs_model)
        util_ebcdic_ascii(&id[0], int(length), EBCDIC_TO_ASCII);
    // In an MVS model the bytes were EBCDIC and have been converted in place, so callers compare
    // with plain ASCII literals in both modes.
    return id;
}

int element_of(cat_write_state *ws, int32_t address)
{
    // Bytes 20-23 of an INDEX entry hold the element number that written_record takes, so this
    // leads from an index address to the DATA record.
    return be32(written_entry(ws, address), 20);
}
}  // namespace

TEST_F(CatWriteTest, DetailRecordsNamesAndSizes)
{
    cwf_model m = model("d.model");
    // The lambda runs inside cwf_write_model, on its live write state. The expectations in it are
    // therefore checked during that call further down, not here.
    m.writes = [&](cat_write_state *ws) {
        struct {
            const char *name;
            int counter;
            const char *ident;
            int size;
            bool named;
        } cases[] = {
            {"ABCDEFG", 1, "ABCDEFG ", 256, false},
            {"ABCDEFGHIJKLMNOP", 2, "ABCDEFGHIJKLMNOP", 264, false},
            {"", 3, "DET3    ", 256, true},
            {"ABCDEFGHIJKLMNOPQ", 4, "DET4    ", 256, true},
            {"", 10000, "DET10000        ", 264, true},
        };
        // A name of up to 16 characters is kept and padded with blanks to 8 or 16. An empty name,
        // or one of 17, is replaced by DET and the counter. DET10000 already fills 8 characters
        // and is still padded to 16, so its record has 264 bytes instead of 256.
        for (const auto &c : cases) {
            SCOPED_TRACE(c.ident);
            // Setting the counter for each case makes the expected number independent of the cases
            // before it.
            ws->ident_counters[CAT_ID_DET] = c.counter;
            char name[97];
            snprintf(name, sizeof name, "%s", c.name);
            unsigned char *rec = nullptr;
            int size = 0, offset = 0, serial = ws->rec_serial;
            EXPECT_EQ(0, build_cat_detail_rec(ws, name, &rec, &size, &offset));
            std::string r(reinterpret_cast<char *>(rec), size_t(size));
            // The builder hands over a malloc'ed record that the caller must free. The bytes were
            // copied into r first, so the checks below don't touch freed memory.
            free(rec);
            EXPECT_EQ(c.size, size);
            EXPECT_EQ(c.ident, r.substr(24, strlen(c.ident)));
            EXPECT_EQ(32769, be16(r, 8));
            EXPECT_EQ(6, be16(r, 10));
            // The offset points just behind the header of the sub-record that follows the
            // identifier: 24 + 8 + 8 = 40 for a short name, 48 for a padded 16.
            EXPECT_EQ(int(strlen(c.ident)) + 32, offset);
            EXPECT_EQ(5000, be32(r, size_t(offset)));
            EXPECT_EQ(serial + 1, ws->rec_serial);
            // The counter moves on even when the caller's name was used, so generated numbers can
            // have gaps.
            EXPECT_EQ(c.counter + 1, ws->ident_counters[CAT_ID_DET]);
            // The name buffer is also an output: a generated identifier is copied back with its
            // blanks, while an accepted name stays unpadded.
            if (c.named)
                EXPECT_STREQ(c.ident, name);
            else
                EXPECT_STREQ(c.name, name);
        }
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    const std::string log = progress_text();
    EXPECT_NE(std::string::npos, log.find("Naming detail DET3    \n")) << log;
    EXPECT_NE(std::string::npos, log.find("Naming detail DET4    \n")) << log;
    EXPECT_EQ(std::string::npos, log.find("Naming detail ABC")) << log;
}

TEST_F(CatWriteTest, DetailWorkspacesEntriesLinksAndViews)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        cwf_model m = model(mvs ? "m.model" : "a.model", mvs);
        m.writes = [&](cat_write_state *ws) {
            int model = 1;
            ws->view_scale = 0.5;
            ws->view_centre[0] = 1e-40;
            ws->view_centre[1] = 2.5;
            ws->view_centre[2] = -3;
            int32_t a[2], axis[2], set[2];
            int64_t serial_pos[2];
            const char *names[2] = {"FIRST", ""};
            for (int k = 0; k < 2; ++k) {
                char name[97];
                snprintf(name, sizeof name, "%s", names[k]);
                const int32_t data = ws->next_data_addr;
                EXPECT_EQ(0, wr_detail_catia(ws, &model, name, &a[k], &axis[k], &set[k], &serial_pos[k]));
                // DATA addresses count 8-byte words from 1, so address 11 starts at byte 80.
                // Adding 40, the offset for an 8-character identifier, gives 120.
                EXPECT_EQ((int64_t(data) - 1) * 8 + 40, serial_pos[k]);
            }
            // The detail, set, axis and view entries take 7, 6, 5 and 5 words, 23 in all. This is
            // why they lie at A, A + 7, A + 13 and A + 18; the first three lengths are also
            // checked as the first half-word of their entries.
            EXPECT_EQ(a[0] + 23, a[1]);
            for (int k = 0; k < 2; ++k) {
                SCOPED_TRACE(k);
                const int32_t A = a[k];
                EXPECT_EQ(A + 7, set[k]);
                EXPECT_EQ(A + 13, axis[k]);
                std::string d = written_entry(ws, A), s = written_entry(ws, A + 7), x = written_entry(ws, A + 13),
                            v = written_entry(ws, A + 18);
                EXPECT_EQ("000700BF0025", hex(d, 0, 6));
                EXPECT_EQ("0006", hex(s, 0, 2));
                EXPECT_EQ(0x0080, be16(s, 4));
                EXPECT_EQ("0005", hex(x, 0, 2));
                EXPECT_EQ(0x0883, be16(x, 4));
                EXPECT_EQ(0xC941, be16(v, 4));
                for (const std::string *e : {&d, &s, &x, &v}) {
                    EXPECT_EQ(191, be16(*e, 2));
                    EXPECT_EQ("6700020001", hex(*e, 12, 5));
                    EXPECT_EQ(0, uint8_t((*e)[10]));
                }
                EXPECT_EQ(A + 13, be32(d, 24));
                EXPECT_EQ(A + 13, be32(d, 28));
                EXPECT_EQ(3, be16(d, 32));
                // The link carries a tag in its top byte and the address in the low 24 bits: with
                // A = 24 the set is at 31 and the word is 0x7A00001F.
                EXPECT_EQ(0x7A000000 | (A + 7), be32(d, 40));
                EXPECT_EQ(0x7A000000 | (A + 7), be32(d, 44));
                EXPECT_EQ(0x54000000 | A, be32(d, 48));
                EXPECT_EQ(0, be32(d, 52));
                EXPECT_EQ(0, be32(s, 24));
                EXPECT_EQ(2, be16(s, 32));
                EXPECT_EQ(0x7A000000 | A, be32(s, 40));
                EXPECT_EQ(0x7A000000 | A, be32(s, 44));
                EXPECT_EQ(A, be32(x, 24));
                EXPECT_EQ(A, be32(x, 28));
                const cat_chain_row &row2 = ws->chains[2];
                // last is the index of the final used entry, not a count, so the end of the search
                // range is last + 1.
                EXPECT_NE(row2.entries + row2.last + 1, std::find(row2.entries, row2.entries + row2.last + 1, A + 18));
                // *SET2 / *AXS2 for the first detail, *SET3 / *AXS3 for the second.
                EXPECT_EQ("*SET" + std::to_string(k + 2) + "   ", record_ident(ws, element_of(ws, A + 7), 8));
                EXPECT_EQ("*AXS" + std::to_string(k + 2) + "   ", record_ident(ws, element_of(ws, A + 13), 8));
                // The unnamed second detail becomes DET2 because the named first one used up
                // number 1.
                EXPECT_EQ(k == 0 ? "FIRST   " : "DET2    ", record_ident(ws, element_of(ws, A), 8));
                std::string rec = written_record(ws, element_of(ws, A));
                EXPECT_EQ(256u, rec.size());
                // The view record's floats and the detail view's scale.
                const size_t view = 16 + 16 + 16 + 56;
                // The view sub-record starts at byte 104 and is 96 bytes long. The scale read at
                // view + 96 + 32 is in the sub-record behind it.
                EXPECT_EQ(107, be16(rec, view + 2));
                EXPECT_EQ(256, be16(rec, view + 8));
                EXPECT_EQ(2561, be16(rec, view + 20));
                EXPECT_FLOAT_EQ(0.5f, model_float(rec, view + 28, mvs));
                // EXPECT_FLOAT_EQ allows four units in the last place, so the constant has to
                // match as written: -1/sqrt(2), about -0.7071068, would already fail.
                EXPECT_FLOAT_EQ(-0.7071075f, model_float(rec, view + 32, mvs));
                EXPECT_FLOAT_EQ(0.8164968f, model_float(rec, view + 52, mvs));
                EXPECT_EQ(0, be32(rec, view + 68));  // 1e-40 is below the smallest float
                EXPECT_FLOAT_EQ(2.5f, model_float(rec, view + 72, mvs));
                EXPECT_EQ(0.5, model_double(rec, view + 96 + 32, mvs));
                std::string vr = written_record(ws, element_of(ws, A + 18));
                EXPECT_EQ(152u, vr.size());
                EXPECT_EQ(32769, be16(vr, 8));
                // The separate view record has 0.64 here although view_scale is 0.5; the detail's
                // own record carries the 0.5.
                EXPECT_EQ(0.64, model_double(vr, 16 + 96 + 32, mvs));
                std::string ar = written_record(ws, element_of(ws, A + 13));
                EXPECT_EQ(136u, ar.size());
                EXPECT_EQ(1.0, model_double(ar, 40, mvs));
                // From byte 40 the record has room for twelve doubles (136 - 40 = 96 bytes). The
                // two checked are numbers 0 and 4, which are 1 in an identity laid out like the
                // one in the ditto test.
                EXPECT_EQ(1.0, model_double(ar, 40 + 32, mvs));
            }
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
    }
}

TEST_F(CatWriteTest, DittoRecordsAndTheCountInTheirDetail)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        cwf_model m = model(mvs ? "m.model" : "a.model", mvs);
        m.writes = [&](cat_write_state *ws) {
            int model = 1, ier = 0;
            char name[97] = "PART";
            int32_t a = 0, axis = 0, set = 0;
            int64_t pos = 0;
            EXPECT_EQ(0, wr_detail_catia(ws, &model, name, &a, &axis, &set, &pos));
            const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
            struct {
                const char *name;
                const char *ident;
                size_t size;
            } cases[] = {{"", "*DIT1   ", 168}, {"TEN_CHARS_", "TEN_CHARS_      ", 176}, {"", "*DIT3   ", 168}};
            // The third ditto is *DIT3, not *DIT2, since the named one before it also counts.
            for (const auto &c : cases) {
                snprintf(ws->ditto_name, sizeof ws->ditto_name, "%s", c.name);
                // The address has to be taken before the call, because the new entry is placed at
                // the next free index address and moves it on.
                int element = 0, entry_at = ws->next_index_addr;
                cat_create_ditto(ws, &model, identity, &a, &element, &ier);
                EXPECT_EQ(0, ier);
                std::string rec = written_record(ws, element);
                EXPECT_EQ(c.size, rec.size());
                EXPECT_EQ(c.ident, record_ident(ws, element, strlen(c.ident)));
                // The matrix follows the identifier and another 8-byte header. With 8 characters
                // it starts at 40, and 40 + 96 bytes of matrix + 32 bytes of FF make the 168
                // expected.
                const size_t t = 24 + strlen(c.ident) + 8;
                for (int k = 0; k < 12; ++k)
                    EXPECT_EQ(identity[k], model_double(rec, t + 8 * size_t(k), mvs)) << k;
                EXPECT_EQ(std::string(64, 'F'), hex(rec, t + 96, 32));
                std::string e = written_entry(ws, entry_at);
                EXPECT_EQ("000600BF1C00", hex(e, 0, 6));
                EXPECT_EQ(255, uint8_t(e[10]));
                EXPECT_EQ(1, be16(e, 32));
                // Unlike the links inside a detail, this address has no tag in its top byte.
                EXPECT_EQ(a, be32(e, 40));
                EXPECT_EQ(entry_at, ws->chains[1].entries[ws->chains[1].last]);
            }
            ws->ditto_name[0] = '\0';
            std::string d = written_entry(ws, a);
            EXPECT_EQ(3, be16(d, 32));
            // Bytes 34-35 count the dittos, one for each of the three created above. The 3 in
            // bytes 32-33 is there before any ditto exists.
            EXPECT_EQ(3, be16(d, 34));
            // A ditto of an address that names no written entry is refused
            // and nothing is written.
            int32_t nowhere = ws->next_index_addr + 50;
            int element = 0, before = ws->next_data_addr;
            cat_create_ditto(ws, &model, identity, &nowhere, &element, &ier);
            EXPECT_EQ(952, ier);
            EXPECT_EQ(before, ws->next_data_addr);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
    }
}

TEST_F(CatWriteTest, ADetailThatCannotBeWrittenGivesItsStepCode)
{
    cwf_model m = model("d.model");
    m.writes = [&](cat_write_state *ws) {
        int model = 1;
        char name[97] = "X";
        int32_t a = 0, axis = 0, set = 0;
        int64_t pos = 0;
        // With the work file marked as being read, the detail can't be written, and
        // wr_detail_catia returns the code of the step that failed.
        ws->work[CAT_T3].reading = 1;
        EXPECT_EQ(134, wr_detail_catia(ws, &model, name, &a, &axis, &set, &pos));
        // The flag belongs to the shared write state, so it is put back before control returns to
        // cwf_write_model.
        ws->work[CAT_T3].reading = 0;
        return 0;
    };
    cwf_write_model(m);
}
