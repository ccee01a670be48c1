// Chain rows: appends (rows of runs, growth, bad rows) and the link words
// written into the INDEX section block by block as the file is assembled:
// one ring per row, or one per run, the top byte of each link kept.
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/model_file_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <vector>

namespace {
// A write state with one chain row filled; row 4 starts empty as in a model.
struct chain_state {
    cat_write_state *ws = create_cat_write_state();
    chain_state(std::initializer_list<int32_t> entries, int row = 4)
    {
        ws->chains[row] = cat_chain_row{nullptr, 0, -1, 0, -1, -1};
        grow_cat_chain(ws, row);
        for (int32_t e : entries)
            EXPECT_EQ(0, add_cat_chain_ptr(ws, row, e));
    }
    ~chain_state() { free_cat_write_state(&ws); }
};

// An INDEX section of blocks whose link words all hold a tag byte; the
// entries at the addresses given have their links patched row by row.
struct index_section {
    std::vector<uint8_t> bytes;
    explicit index_section(int blocks) : bytes(size_t(blocks) * 80, 0)
    {
        for (size_t i = 0; i < bytes.size(); i += 4)
            bytes[i] = 0x7A;
    }
    int patch(cat_write_state *ws, int row)
    {
        for (size_t b = 0; b < bytes.size() / 80; ++b) {
            int r = patch_cat_chain_links(ws, &bytes[b * 80], int(b + 1), row);
            if (r != 0)
                return r;
        }
        return 0;
    }
    uint32_t word(int64_t address) const  // 1-based word address
    {
        const uint8_t *p = &bytes[size_t(address - 1) * 4];
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }
    // Previous and next links of the entry at INDEX address a, without tags.
    std::pair<int, int> links(int a) const
    {
        return {int(word(2 * a + 5) & 0xFFFFFF), int(word(2 * a + 6) & 0xFFFFFF)};
    }
};
}  // namespace

TEST(ChainRows, AppendsRunsGrowthAndBadRows)
{
    chain_state c({12});
    EXPECT_EQ(0, add_cat_chain_ptr(c.ws, 4, -17));
    EXPECT_EQ(-12, c.ws->chains[4].entries[0]);
    EXPECT_EQ(-17, c.ws->chains[4].entries[1]);
    for (int row : {8, -1})
        EXPECT_EQ(-2, add_cat_chain_ptr(c.ws, row, 5));
    EXPECT_EQ(nullptr, grow_cat_chain(c.ws, 8));
    // A row grows as far as it is filled, keeping its entries.
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(0, add_cat_chain_ptr(c.ws, 4, 100 + i));
    EXPECT_EQ(5001, c.ws->chains[4].last);
    EXPECT_EQ(-12, c.ws->chains[4].entries[0]);
    EXPECT_EQ(5099, c.ws->chains[4].entries[5001]);
}

TEST(ChainRows, OneRingPerRowWithTheTagsKept)
{
    chain_state c({11, 34, 39});
    index_section s(6);
    ASSERT_EQ(0, s.patch(c.ws, 4));
    std::map<int, std::pair<int, int>> want = {{11, {39, 34}}, {34, {11, 39}}, {39, {34, 11}}};
    for (const auto &w : want)
        EXPECT_EQ(w.second, s.links(w.first)) << w.first;
    EXPECT_EQ(0x7Au, s.word(2 * 34 + 5) >> 24);
    EXPECT_EQ(0x7Au, s.word(2 * 34 + 6) >> 24);
    // Every other word is as it was.
    EXPECT_EQ(0x7A000000u, s.word(2 * 34 + 7));
    EXPECT_EQ(-2, patch_cat_chain_links(c.ws, &s.bytes[0], 1, 8));
}

TEST(ChainRows, EachRunIsARingOfItsOwn)
{
    chain_state c({-11, 20, -30, 40, -50});
    index_section s(8);
    ASSERT_EQ(0, s.patch(c.ws, 4));
    std::map<int, std::pair<int, int>> want = {
        {11, {20, 20}}, {20, {11, 11}}, {30, {40, 40}}, {40, {30, 30}}, {50, {50, 50}},
    };
    for (const auto &w : want)
        EXPECT_EQ(w.second, s.links(w.first)) << w.first;
}

TEST(ChainRows, LinksArePatchedInTheBlockThatHoldsThem)
{
    // Entries 1 and 5 have their links in block 1, entry 22 in block 3.
    chain_state c({1, 5, 22});
    index_section s(3);
    std::vector<uint8_t> before = s.bytes;
    ASSERT_EQ(0, patch_cat_chain_links(c.ws, &s.bytes[0], 1, 4));
    EXPECT_EQ(2, c.ws->chains[4].link_cursor);
    ASSERT_EQ(0, patch_cat_chain_links(c.ws, &s.bytes[80], 2, 4));
    EXPECT_TRUE(std::equal(before.begin() + 80, before.begin() + 160, s.bytes.begin() + 80));
    ASSERT_EQ(0, patch_cat_chain_links(c.ws, &s.bytes[160], 3, 4));
    EXPECT_EQ(3, c.ws->chains[4].link_cursor);
    EXPECT_EQ(std::make_pair(22, 5), s.links(1));
    EXPECT_EQ(std::make_pair(1, 22), s.links(5));
    EXPECT_EQ(std::make_pair(5, 1), s.links(22));
}

TEST(ChainRows, AnAddressOutOfOrderIsRefusedAndTheRowKept)
{
    // Links are patched block by block in address order: an address at or
    // below the row's last, as a plain entry or as a run start, is refused
    // with 5 and the row stays as it was, so every link still gets patched.
    struct order_case {
        const char *name;
        int32_t address;
        int status;
    };
    const order_case cases[] = {
        {"below the last", 40, 5}, {"equal to the last", 60, 5},           {"a run start below the last", -50, 5},
        {"after the last", 61, 0}, {"a run start after the last", -70, 0},
    };
    for (const order_case &oc : cases) {
        SCOPED_TRACE(oc.name);
        chain_state c({12, 30, 60});
        EXPECT_EQ(oc.status, add_cat_chain_ptr(c.ws, 4, oc.address));
        const cat_chain_row &row = c.ws->chains[4];
        EXPECT_EQ(oc.status == 0 ? 3 : 2, row.last);
        EXPECT_EQ(oc.status == 0 && oc.address < 0 ? -12 : 12, row.entries[0]);
        index_section index(8);
        ASSERT_EQ(0, index.patch(c.ws, 4));
        // The ring closes over every address the row holds.
        const int32_t last = row.entries[row.last] < 0 ? -row.entries[row.last] : row.entries[row.last];
        if (oc.status != 0 || oc.address > 0) {
            EXPECT_EQ(last, index.links(12).first);
            EXPECT_EQ(12, index.links(last).second);
        }
        EXPECT_EQ(row.last + 1, row.link_cursor);
    }
}
