// Word-addressed input and output of the work files: appends kept in memory
// and put on disk in pieces, reads and patches on either side of that line,
// the answers at and beyond the end, and the sequential block read.
#include "catia4_write/file/work_file_io.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
struct open_work_file {
    cat_work_file w{};
    open_work_file()
    {
        w.fd = -1;
        w.file = tmpfile();
    }
    ~open_work_file() { cat_work_close(&w); }
};

std::vector<uint32_t> counting_words(size_t n, uint32_t from = 0)
{
    std::vector<uint32_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = from + uint32_t(i);
    return v;
}

uint32_t word_at(cat_work_file *w, int64_t address)
{
    uint32_t v = 0xDEADBEEF;
    EXPECT_EQ(0, cat_read_word(w, "T3", address, &v)) << address;
    return v;
}
}  // namespace

TEST(WorkFileIo, WordsReadBackOnBothSidesOfTheDiskLine)
{
    // Four times the in-memory size: most of the file is on disk, the rest
    // in the tail; a word is read and patched wherever it lies.
    open_work_file f;
    const size_t words = 4 * CAT_TAIL_FLUSH_SIZE / 4;
    std::vector<uint32_t> v = counting_words(words);
    for (size_t at = 0; at < words; at += 1000)
        ASSERT_EQ(0, cat_work_append(&f.w, &v[at], 4 * std::min<size_t>(1000, words - at)));
    ASSERT_EQ(int64_t(4 * words), cat_work_size(&f.w));
    ASSERT_GT(f.w.tail_start, 0);
    ASSERT_LT(f.w.tail_start, int64_t(4 * words));
    int64_t line = f.w.tail_start / 4 + 1;  // first word address in memory
    for (int64_t a : {int64_t(1), int64_t(2), line - 1, line, line + 1, int64_t(words)})
        EXPECT_EQ(uint32_t(a - 1), word_at(&f.w, a)) << a;

    // A run of words that straddles the line reads and writes as one.
    std::vector<uint32_t> patch = counting_words(6, 0xA0000000u);
    ASSERT_EQ(0, cat_write_words(&f.w, "T3", line - 3, 6, patch.data()));
    std::vector<uint32_t> back(6);
    ASSERT_EQ(0, cat_read_words(&f.w, "T3", line - 3, 6, back.data()));
    EXPECT_EQ(patch, back);
    EXPECT_EQ(uint32_t(line - 5), word_at(&f.w, line - 4));
    EXPECT_EQ(uint32_t(line + 2), word_at(&f.w, line + 3));

    // Appends go on at the end, untouched by the patches.
    uint32_t next = 0x12345678;
    ASSERT_EQ(0, cat_work_append(&f.w, &next, 4));
    EXPECT_EQ(next, word_at(&f.w, int64_t(words) + 1));

    // Flushed, the whole file is on disk with the patches in it.
    ASSERT_EQ(0, cat_work_flush(&f.w));
    EXPECT_EQ(0u, f.w.tail_len);
    rewind(f.w.file);
    std::vector<uint32_t> disk(words + 1);
    ASSERT_EQ(disk.size(), fread(disk.data(), 4, disk.size(), f.w.file));
    EXPECT_EQ(patch[0], disk[size_t(line - 4)]);
    EXPECT_EQ(uint32_t(words - 1), disk[words - 1]);
    EXPECT_EQ(next, disk[words]);
}

TEST(WorkFileIo, AnswersAtTheEndOfTheFile)
{
    open_work_file f;
    std::vector<uint32_t> v = counting_words(10);
    ASSERT_EQ(0, cat_work_append(&f.w, v.data(), 40));
    uint8_t half[2] = {1, 2};
    ASSERT_EQ(0, cat_work_append(&f.w, half, 2));  // word 11 is cut short
    uint32_t w = 0;
    struct {
        int64_t address;
        int read, fetch;
    } cases[] = {
        {1, 0, 0}, {10, 0, 0}, {11, -5, 0}, {12, -1, -1}, {1000, -1, -1}, {0, -1, -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.read, cat_read_word(&f.w, nullptr, c.address, &w)) << c.address;
        EXPECT_EQ(c.fetch, cat_fetch_word(&f.w, nullptr, c.address, &w)) << c.address;
    }
    uint32_t two[2];
    EXPECT_EQ(-1, cat_read_words(&f.w, nullptr, 10, 2, two));
    EXPECT_EQ(0, cat_write_word(&f.w, nullptr, 10, &w));
    EXPECT_EQ(-4, cat_write_word(&f.w, nullptr, 11, &w));
    EXPECT_EQ(-4, cat_write_words(&f.w, nullptr, 9, 3, two));
    EXPECT_EQ(int64_t(42), cat_work_size(&f.w));
}

TEST(WorkFileIo, BlockReadsOfAFileOpenedForReading)
{
    open_work_file f;
    std::vector<uint32_t> v = counting_words(40);
    ASSERT_EQ(0, cat_work_append(&f.w, v.data(), 160));
    ASSERT_EQ(0, cat_work_flush(&f.w));
    rewind(f.w.file);
    f.w.reading = 1;
    uint32_t block[20];
    EXPECT_EQ(0, read_cat_work_bytes(block, 80, &f.w));
    EXPECT_EQ(0u, block[0]);
    EXPECT_EQ(0, read_cat_work_bytes(block, 80, &f.w));
    EXPECT_EQ(20u, block[0]);
    EXPECT_EQ(-1, read_cat_work_bytes(block, 80, &f.w));
    // A file opened for reading takes no appends.
    EXPECT_EQ(-1, cat_work_append(&f.w, v.data(), 4));
}
