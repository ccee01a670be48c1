// The section blocks: bounds of copies and reads, growth of writes.
#include "tests/catia4_read/model_fixture.h"
#include "catia4_read/file/cat_state.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

// Each test opens a freshly written one-model file and then works on its INDEX and DATA blocks
// through the block calls, which share one open stream and one set of loaded blocks. Positions and
// counts are in units of 1, 2 or 4 bytes, so the tests derive the end of a block from its size in
// bytes. They cover refusal outside a block, growth by writes at the end, and what becomes of the
// file and the mapped pages while the model is open. Tests that close the stream do so after their
// other reads, since later calls find no file.
class BlockTest : public ModelFileTest {
protected:
    static std::string read_bytes(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void SetUp() override
    {
        ModelFileTest::SetUp();
        tmw_file f;
        tmw_model m = tmw_example_model("BLOCKS", TMW_AIX, 1.0);
        tmw_add_model(f, m);
        tmw_end_models(f);
        ASSERT_EQ(0, open(write(f), 1));
        // Taken before a test writes anything, because a write at the end enlarges the block and
        // would move the positions computed from this size.
        get_cat_block_data(CAT_BLOCK_INDEX, &index_size_);
    }
    int index_size_ = 0;
};

TEST_F(BlockTest, CopiesStayInsideTheBlock)
{
    unsigned char buffer[16];
    // The last whole word has index size / 4 - 1, so a count of 1 fits there and 2 runs over.
    // Index 0x7FFFFFFF with count 2 would overflow a 32-bit sum, and must still be refused. A unit
    // of 3 is answered like an unknown block kind.
    struct {
        int kind, unit, index, count, status;
    } cases[] = {
        {CAT_BLOCK_INDEX, 1, 0, 16, 0},
        {CAT_BLOCK_INDEX, 4, index_size_ / 4 - 1, 1, 0},
        {CAT_BLOCK_INDEX, 4, index_size_ / 4 - 1, 2, CAT_BLOCK_OUTSIDE},
        {CAT_BLOCK_INDEX, 2, -1, 1, CAT_BLOCK_OUTSIDE},
        {CAT_BLOCK_INDEX, 1, 0x7FFFFFFF, 2, CAT_BLOCK_OUTSIDE},
        {CAT_BLOCK_INDEX, 3, 0, 1, CAT_BLOCK_MISSING},
        {7, 1, 0, 1, CAT_BLOCK_MISSING},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.status, copy_cat_block(c.kind, c.unit, c.index, c.count, buffer)) << c.index;
    EXPECT_EQ(5, get_cat_block_byte(CAT_BLOCK_INDEX, 2, 0));  // first entry: 5 dw
    EXPECT_EQ(191, get_cat_block_byte(CAT_BLOCK_INDEX, 2, 1));
    EXPECT_EQ(-1, get_cat_block_byte(CAT_BLOCK_INDEX, 1, index_size_));
    EXPECT_EQ(-1, get_cat_block_byte(9, 1, 0));
}

TEST_F(BlockTest, AWriteAtTheEndGrowsByEightHundredBytes)
{
    const int32_t values[3] = {-2, 0x1234, 7};
    int words = index_size_ / 4;
    // A write may start exactly at the end: these 12 bytes make the block 800 bytes longer, and
    // the rest of the step reads as zero.
    EXPECT_EQ(0, store_cat_block(CAT_BLOCK_INDEX, 4, words, 3, values));
    int size = 0;
    const unsigned char *data = get_cat_block_data(CAT_BLOCK_INDEX, &size);
    EXPECT_EQ(index_size_ + 800, size);
    EXPECT_EQ(-2, get_cat_block_byte(CAT_BLOCK_INDEX, 4, words));
    EXPECT_EQ(0, data[size - 1]);
    // Starting inside but running past the end is refused.
    EXPECT_EQ(CAT_BLOCK_OUTSIDE, store_cat_block(CAT_BLOCK_INDEX, 4, size / 4 - 1, 2, values));
    // Beyond the growth step is refused too.
    EXPECT_EQ(CAT_BLOCK_OUTSIDE, store_cat_block(CAT_BLOCK_INDEX, 1, size + 800, 1, values));
    // The source is an array of 32-bit values whatever the unit; units 2 and 1 store the low part,
    // so -2 written as one byte reads back as 0xFE.
    EXPECT_EQ(0, store_cat_block(CAT_BLOCK_INDEX, 2, 3, 1, values + 1));
    EXPECT_EQ(0x1234, get_cat_block_byte(CAT_BLOCK_INDEX, 2, 3));
    EXPECT_EQ(0, store_cat_block(CAT_BLOCK_INDEX, 1, 0, 1, values));
    EXPECT_EQ(0xFE, get_cat_block_byte(CAT_BLOCK_INDEX, 1, 0));
}

TEST_F(BlockTest, ManyGrowthsKeepEarlierContents)
{
    for (int i = 0; i < 2000; ++i) {
        int size = 0;
        // The size is fetched again on each pass, because the append before it moved the end by
        // 800 bytes.
        get_cat_block_data(CAT_BLOCK_DATA, &size);
        const int32_t v = i;
        ASSERT_EQ(0, store_cat_block(CAT_BLOCK_DATA, 4, size / 4, 1, &v));
    }
    int size = 0;
    get_cat_block_data(CAT_BLOCK_DATA, &size);
    // A growth step of 800 bytes is 200 words, so the value appended last stands 200 words before
    // the end.
    EXPECT_EQ(1999, get_cat_block_byte(CAT_BLOCK_DATA, 4, size / 4 - 200));
}

TEST_F(BlockTest, ReadsWithoutAFileOrPastItsEnd)
{
    unsigned char buffer[80];
    EXPECT_EQ(CAT_BLOCK_EOF, read_cat_file_bytes(1 << 30, 80, buffer));
    EXPECT_EQ(0, read_cat_file_bytes(0, 0, buffer));
    int status = 0;
    read_cat_record(1 << 25, buffer, &status);
    EXPECT_EQ(CAT_ST_UNEXPECTED_EOF, status);
    EXPECT_EQ(0, close_cat_stream());
    EXPECT_EQ(CAT_BLOCK_NO_FILE, close_cat_stream());
    EXPECT_EQ(CAT_BLOCK_NO_FILE, load_cat_block(CAT_BLOCK_DATA, 0, 1));
    EXPECT_EQ(2, open_cat_stream(nullptr));
}

TEST_F(BlockTest, AChangedBlockLeavesTheModelFileAsItWas)
{
    const std::string path = dir_ + "/model.model";
    std::string before = read_bytes(path);
    // Two empty strings would compare equal below, so a wrong path must fail here.
    ASSERT_FALSE(before.empty());
    const int32_t values[2] = {0x7F7F7F7F, -1};
    int size = 0;
    get_cat_block_data(CAT_BLOCK_DATA, &size);
    ASSERT_EQ(0, store_cat_block(CAT_BLOCK_DATA, 4, 0, 2, values));
    ASSERT_EQ(0, store_cat_block(CAT_BLOCK_INDEX, 4, 1, 1, values));
    EXPECT_EQ(0x7F7F7F7F, get_cat_block_byte(CAT_BLOCK_DATA, 4, 0));
    // This -1 is the stored value; the same result also reports a position outside the block.
    EXPECT_EQ(-1, get_cat_block_byte(CAT_BLOCK_DATA, 4, 1));
    EXPECT_EQ(read_bytes(path), before);
}

TEST_F(BlockTest, AModelFileCutShortWhileOpenReadsZerosWhereItWasCut)
{
    int size = 0;
    const unsigned char *data = get_cat_block_data(CAT_BLOCK_DATA, &size);
    ASSERT_GT(size, 0);
    bool any = false;
    for (int i = 0; i < size; ++i)
        any |= data[i] != 0;
    // The block must hold something other than zeros beforehand, or the zeros counted after the
    // cut would prove nothing.
    ASSERT_TRUE(any);
    // Another program empties the file while the model is open.
    ASSERT_EQ(0, truncate((dir_ + "/model.model").c_str(), 0));
    data = get_cat_block_data(CAT_BLOCK_DATA, &size);
    int nonzero = 0;
    for (int i = 0; i < size; ++i)
        nonzero += data[i] != 0;
    EXPECT_EQ(0, nonzero);
    EXPECT_EQ(0, get_cat_block_byte(CAT_BLOCK_INDEX, 4, 0));
}

// Kilobytes of the mapping holding `at` that are resident in this process.
static long blocks_test_resident_kb(const void *at)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    const uintptr_t address = reinterpret_cast<uintptr_t>(at);
    bool inside = false;
    while (std::getline(smaps, line)) {
        unsigned long from = 0, to = 0;
        // Only header lines have a dash before their first blank, as in "7f00-7f10 r--p"; the
        // lines that follow, such as Rss, belong to the header before them.
        if (sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find(' ') != std::string::npos &&
            line.find('-') < line.find(' ')) {
            inside = address >= from && address < to;
            continue;
        }
        long kb = 0;
        if (inside && sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1)
            return kb;
    }
    // No mapping holds the address, which differs from 0, a mapping with no resident pages.
    return -1;
}

TEST_F(BlockTest, PagesGivenBackReadAgainFromTheFileAndChangesStay)
{
    int size = 0;
    const unsigned char *data = get_cat_block_data(CAT_BLOCK_DATA, &size);
    ASSERT_GT(size, 0);
    // Copying the block touches its pages, so they are resident when measured before the release.
    const std::string before(reinterpret_cast<const char *>(data), size_t(size));
    ASSERT_GT(blocks_test_resident_kb(data), 0);
    // A changed block keeps its pages: they hold the change.
    const int32_t value = 0x01020304;
    ASSERT_EQ(0, store_cat_block(CAT_BLOCK_INDEX, 4, 1, 1, &value));

    release_cat_block_pages();

    // Measured before the block is read again, since reading brings the pages back in.
    EXPECT_EQ(0, blocks_test_resident_kb(data));
    data = get_cat_block_data(CAT_BLOCK_DATA, &size);
    EXPECT_EQ(before, std::string(reinterpret_cast<const char *>(data), size_t(size)));
    EXPECT_EQ(0x01020304, get_cat_block_byte(CAT_BLOCK_INDEX, 4, 1));
    // Nothing mapped: nothing to give back.
    close_cat_stream();
    release_cat_block_pages();
}
