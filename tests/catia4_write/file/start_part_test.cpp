// Start part access: what kind of file it is and where its model starts,
// the header read with its chain heads, units and dimension, reads of its
// entries and records by address, and every kind of damage refused with
// its code and the file closed again.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/file/start_part.h"
#include "tests/support/cat/cat_model_writer.h"

#include <cstring>

namespace {
// Copies the first bytes of a file. The min keeps resize from padding a short file with zeros, so
// a count of 4640 gives a whole copy of a plain model, ready to be damaged.
void cut(const std::string &from, const std::string &to, size_t bytes)
{
    std::string b = read_file(from);
    b.resize(std::min(bytes, b.size()));
    FILE *f = fopen(to.c_str(), "wb");
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

// Overwrites four bytes in place, high byte first as the model stores its words: 0x7FFFFF00
// becomes 7F FF FF 00. Mode r+b keeps the rest of the file, which wb would empty.
void put_word(const std::string &path, size_t at, uint32_t value)
{
    FILE *f = fopen(path.c_str(), "r+b");
    unsigned char b[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    fseek(f, long(at), SEEK_SET);
    fwrite(b, 1, 4, f);
    fclose(f);
}

void append(const std::string &path, const std::string &bytes)
{
    FILE *f = fopen(path.c_str(), "ab");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// A model of one record per section, whose header records run past the end.
std::string mini_model(void)
{
    // Each piece below is exactly 80 bytes, because readers find records by position; one byte too
    // many would shift all that follow.
    std::string b(80, '\x40');
    std::string r2 = "CATIA   " + std::string(72, '\0');
    // Builds a record that starts with a big-endian word, used for section lengths and, as -1, for
    // the end records.
    auto rec = [](int32_t w0) {
        std::string r(80, '\x40');
        r[0] = char(w0 >> 24), r[1] = char(w0 >> 16), r[2] = char(w0 >> 8), r[3] = char(w0);
        return r;
    };
    // Eleven records in all: each length record is followed by the single record of its section.
    // The lengths fit the file, so this damage gets a code other than the 3 of the broken lengths.
    b += r2 + std::string(80, '\0') + rec(80) + std::string(80, '\0') + rec(8) + std::string(80, '\0') + rec(8) +
         std::string(80, '\0') + rec(-1) + rec(-1);
    return b;
}
}  // namespace

TEST(StartPartKind, SniffedFromRecordTwo)
{
    // The two halves are the first sixteen bytes of record 2. The XX in the spool case shows that
    // the last two characters of a half are ignored there, while CATIAX shows that the sixth one
    // counts.
    struct {
        const char *first, *second;
        int kind;
    } cases[] = {
        {"CATIA   ", "        ", 1},
        {"\xC3\xC1\xE3\xC9\xC1\x40  ", "        ", 3},
        {"      XX", "SPOOL XX", 2},
        {"        ", "PROJECTS", 5},
        {"        ", "OTHER   ", 0},
        {"CATIAX  ", "        ", 0},
        {"\x40\x40\x40\x40\x40\x40  ", "SPOOL   ", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.kind, sniff_cat_file_kind(reinterpret_cast<const unsigned char *>(c.first),
                                              reinterpret_cast<const unsigned char *>(c.second)))
            << c.first;
}

TEST_F(CatWriteTest, StartPartKindsModelStartsAndRefusals)
{
    ASSERT_TRUE(cwf_write_model(model("aix.model", 0)).ok());
    // Inches here and millimetres above give the two files different units, units codes and
    // dimensions to check.
    ASSERT_TRUE(cwf_write_model(model("mvs.model", 1, 25.4)).ok());
    tmw_file header;
    tmw_add_foreign_object(header, 2);
    ASSERT_TRUE(tmw_write(header, path("export.model")));
    append(path("export.model"), read_file(path("aix.model")));
    std::string hundred(100, 'x');
    FILE *f = fopen(path("hundred").c_str(), "wb");
    fwrite(hundred.data(), 1, 100, f);
    fclose(f);
    // The DATA length stands at byte 1920, so this cut falls inside its record.
    cut(path("aix.model"), path("cut.model"), 1930);
    f = fopen(path("mini.model").c_str(), "wb");
    std::string mini = mini_model();
    fwrite(mini.data(), 1, mini.size(), f);
    fclose(f);
    cut(path("aix.model"), path("long.model"), 4640);
    put_word(path("long.model"), 1920, 0x7FFFFF00);  // a DATA length past the end
    cut(path("aix.model"), path("negative.model"), 4640);
    // Byte 240 starts record 4, which holds the first section length. As a signed word the value
    // is -4096, which would lead backwards in the file.
    put_word(path("negative.model"), 240, 0xFFFFF000);
    // Foreign objects and end records with no model between them: there is nothing to start from.
    tmw_file ends;
    tmw_add_foreign_object(ends, 1);
    tmw_end_models(ends);
    tmw_end_models(ends);
    ASSERT_TRUE(tmw_write(ends, path("ends.model")));
    struct {
        std::string file;
        int mvs, code, kind;
        int64_t model_start;
    } cases[] = {
        {"aix.model", 0, 0, 1, 0},
        {"mvs.model", 1, 0, 3, 0},
        {"export.model", 0, 0, 5, int64_t(header.bytes.size())},
        {"aix.model", 1, 6, 0, 0},
        {"mvs.model", 0, 6, 0, 0},
        {"hundred", 0, 3, 0, 0},
        {"cut.model", 0, 3, 0, 0},
        {"mini.model", 0, 7 + 11, 0, 0},
        {"long.model", 0, 3, 0, 0},
        {"negative.model", 0, 3, 0, 0},
        {"ends.model", 0, 3, 0, 0},
        {"missing.model", 0, 2, 0, 0},
        {"", 0, 1, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file + " " + std::to_string(c.mvs));
        cat_start_part sp{};
        // An empty name is passed on as it is; path() would turn it into a name within the scratch
        // directory and miss code 1.
        std::string p = c.file.empty() ? "" : path(c.file);
        int r = open_start_part(&sp, p.c_str(), c.mvs);
        EXPECT_EQ(c.code, r);
        EXPECT_EQ(r == 0, has_start_part(&sp));
        EXPECT_EQ(r == 0, sp.file != nullptr);  // closed again on every failure
        if (r == 0) {
            EXPECT_EQ(c.kind, sp.kind);
            EXPECT_EQ(c.model_start, sp.model_start);
            // Both starts move with the export header. DATA begins after 25 records; INDEX follows
            // 2000 bytes of padded DATA and one more record.
            EXPECT_EQ(c.model_start + 2000, sp.data_start);
            EXPECT_EQ(c.model_start + 4080, sp.index_start);
            // Addresses count 8-byte units from 1: the master workspace entry at 11 is 48 bytes
            // long, so the next entry stands at 17.
            const int32_t heads[9] = {1, 6, 11, 17, 22, 28, 34, 39, 44};
            for (int h = 0; h < 9; ++h)
                EXPECT_EQ(heads[h], sp.heads[h]) << h;
            EXPECT_EQ(c.mvs ? 25.4 : 1.0, sp.units);
            EXPECT_EQ(c.mvs ? 2 : 1, sp.units_code);
            EXPECT_EQ(c.mvs ? 400.0 : 10000.0, sp.model_dim);
        }
        // Closing reports 1 when nothing is open, so this also shows that a failed open left
        // nothing to close.
        EXPECT_EQ(r == 0 ? 0 : 1, close_start_part(&sp));
    }
}

TEST_F(CatWriteTest, ExportHeaderOfAStartPartIsCopiedExactly)
{
    ASSERT_TRUE(cwf_write_model(model("aix.model")).ok());
    tmw_file header;
    tmw_add_foreign_object(header, 3);
    ASSERT_TRUE(tmw_write(header, path("export.model")));
    append(path("export.model"), read_file(path("aix.model")));
    std::string expected(header.bytes.begin(), header.bytes.end());
    // A plain model has no export header: the copy returns 2 and writes nothing.
    struct {
        const char *file;
        int code;
        std::string copied;
    } cases[] = {{"export.model", 0, expected}, {"aix.model", 2, ""}};
    for (const auto &c : cases) {
        cat_start_part sp{};
        ASSERT_EQ(0, open_start_part(&sp, path(c.file).c_str(), 0));
        FILE *out = tmpfile();
        EXPECT_EQ(c.code, copy_start_part_export_header(&sp, out));
        EXPECT_EQ(1, copy_start_part_export_header(&sp, nullptr));
        // The position after the copy is the number of bytes written, so it has to be taken before
        // the rewind. The refused null output must not have added to it.
        std::string got(size_t(ftell(out)), '\0');
        rewind(out);
        got.resize(fread(&got[0], 1, got.size(), out));
        fclose(out);
        EXPECT_EQ(c.copied, got) << c.file;
        close_start_part(&sp);
    }
}

TEST_F(CatWriteTest, StartPartEntriesAndRecordsByAddress)
{
    ASSERT_TRUE(cwf_write_model(model("aix.model")).ok());
    cat_start_part sp{};
    ASSERT_EQ(0, open_start_part(&sp, path("aix.model").c_str(), 0));
    // The caller owns the returned entry and frees it, as with the other reads below.
    unsigned char *master = read_start_part_index_entry(&sp, 11);
    ASSERT_NE(nullptr, master);
    EXPECT_EQ(48, start_part_entry_size(master));
    EXPECT_EQ(219, start_part_entry_data_address(master));
    EXPECT_EQ(34, start_part_entry_next(master));
    EXPECT_EQ(39, start_part_entry_previous(master));
    // The address after an entry comes from its size, 11 + 48 / 8 = 17, and is not the chain's
    // next link, which is 34.
    EXPECT_EQ(17, start_part_entry_after(master));
    int type = -1, subtype = -1;
    start_part_entry_type(master, &type, &subtype);
    EXPECT_EQ(0, type);
    EXPECT_EQ(35, subtype);
    free(master);
    // This call takes the element's number, not an address: no entry starts at address 4. Number 9
    // is already too high.
    unsigned char *view = ses_get_model_entry(&sp, 4);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(30, view[4]);
    free(view);
    int size = 0;
    unsigned char *colour = ses_get_model_ptrs(&sp, 1, &size);
    ASSERT_NE(nullptr, colour);
    EXPECT_EQ(968, size);
    EXPECT_EQ(6, be32(std::string(reinterpret_cast<char *>(colour), 8), 0));
    free(colour);
    // Addresses outside the sections give nothing.
    for (int32_t a : {0, -1, 50, 100000})
        EXPECT_EQ(nullptr, read_start_part_index_entry(&sp, a)) << a;
    // Addresses start at 1 and DATA ends ahead of 245, so 0 and 245 are the nearest wrong values
    // on either side.
    for (int32_t a : {0, 245, 100000})
        EXPECT_EQ(nullptr, ses_read_ptr_entry(&sp, a)) << a;
    EXPECT_EQ(nullptr, ses_get_model_entry(&sp, 9));
    // The top byte of a DATA address word is a tag.
    unsigned char *tagged = ses_read_ptr_entry(&sp, 0x7A000018);
    // With the tag 7A removed, 0x18 is address 24, the record that is damaged below.
    EXPECT_NE(nullptr, tagged);
    free(tagged);
    close_start_part(&sp);

    // A record whose length runs past its section is refused.
    cut(path("aix.model"), path("long.model"), 4640);
    // Address 24 lies at 2000 + 23 * 8 = 2184, and the length is the record's second word. Opening
    // still succeeds, since the damage only shows when the record itself is read.
    put_word(path("long.model"), 2000 + 23 * 8 + 4, 5000);
    ASSERT_EQ(0, open_start_part(&sp, path("long.model").c_str(), 0));
    EXPECT_EQ(nullptr, ses_read_ptr_entry(&sp, 24));
    close_start_part(&sp);

    // The word is split in place: the low three bytes stay as the address and the top byte becomes
    // a signed tag, so 0xFF gives -1 and not 255.
    struct {
        int32_t word;
        int32_t address;
        int tag;
    } splits[] = {{0x7A00001C, 28, 0x7A}, {0x0000002C, 44, 0}, {int32_t(0xFF000005), 5, -1}};
    for (const auto &s : splits) {
        int32_t w = s.word;
        int tag = 0;
        split_ses_ptr(&w, &tag);
        EXPECT_EQ(s.address, w);
        EXPECT_EQ(s.tag, tag);
    }
}

TEST_F(CatWriteTest, MismatchedChainHeadsArePrintedWithTheValuesThereAre)
{
    ASSERT_TRUE(cwf_write_model(model("aix.model")).ok());
    // Record 13 word 14 (master workspace) and word 18 (axis) differ.
    put_word(path("aix.model"), 12 * 80 + 56, 99);
    // Words count from 0 here: 72 / 4 is word 18 of record 13, which starts at byte 960.
    put_word(path("aix.model"), 12 * 80 + 72, 98);
    cat_start_part sp{};
    // The messages are printed while the file is opened, so the capture has to start first.
    testing::internal::CaptureStdout();
    int r = open_start_part(&sp, path("aix.model").c_str(), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, r);
    // Each line gives the head found, 11 or 34, and then the differing value planted above. A
    // mismatch is only reported; the start part still opens.
    EXPECT_EQ("Error master work space STP_IRA 11 99\nError axis STP_IRA 34 98\n", out);
    close_start_part(&sp);
}
