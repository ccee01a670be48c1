// Detail and ditto names, the default view of a detail, the close of a
// detail workspace (serial word, links block by block, master rows back)
// and the solide chain header.
#include "tests/catia4_write/detail_fixtures.h"
#include "tests/catia4_write/write_test.h"

#include "catia4_write/entities/points_lines.h"
#include "catia4_write/entities/detail_names.h"
#include "gco/records/rec_point.h"
#include "gco/store/attributes_numbered.h"

#include <cmath>

namespace {
// Adds a ditto of the given detail with scale 1 and an identity placement: nine rotation values,
// then a zero shift. A null tag leaves the ditto without a tag attribute, which differs from an
// empty name.
int add_ditto_with_tag(test_store &store, int detail, const char *tag)
{
    const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    int id = store.add(DITTO, create_ditto(2710, detail, 1.0, m));
    if (tag)
        add_tag_attribute(store.entries.data(), id, tag);
    return id;
}
}  // namespace

TEST(DetailNames, FittedToTheirLimits)
{
    // A detail name holds 16 characters. Blanks and underscores go from the left only until the
    // name fits: the fourth name has 20 characters and loses one blank and the underscores after
    // B, C and D, while later ones stay. With no separators to drop, the third name is cut at 16.
    // Ditto names of this length are only put in capitals and even keep their trailing blanks.
    struct {
        const char *in, *detail, *ditto;
    } cases[] = {
        {"my detail name long", "MYDETAILNAMELONG", "MY DETAIL NAME LONG"},
        {"ABCDEFGHIJKLMNO     ", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO     "},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQRST"},
        {"A  B_C_D_E_F_G_H_I_J", "A BCDE_F_G_H_I_J", "A  B_C_D_E_F_G_H_I_J"},
        {"short", "SHORT", "SHORT"},
    };
    for (const auto &c : cases) {
        // Both functions change their argument in place, so each gets its own copy of the input.
        char a[128], b[128];
        snprintf(a, sizeof a, "%s", c.in);
        snprintf(b, sizeof b, "%s", c.in);
        fit_cat_detail_name(a);
        fit_cat_ditto_name(b);
        EXPECT_STREQ(c.detail, a) << c.in;
        EXPECT_STREQ(c.ditto, b) << c.in;
    }
    // A ditto name of 75 characters: trailing blanks from the 69th on go.
    char d[128];
    // The input is 66 letters, two blanks, y and six blanks. Without the trailing blanks 69
    // characters are left, one more than the result holds, so one of the two inner blanks goes
    // too.
    snprintf(d, sizeof d, "%s%s", std::string(66, 'x').c_str(), "  y      ");
    fit_cat_ditto_name(d);
    EXPECT_EQ(std::string(66, 'X') + " Y", std::string(d));
}

TEST_F(CatWriteTest, DefaultViewsOfDetails)
{
    // Without members the scale is 6.25 divided by the units. Points at 2000 and 3000 span 1000,
    // giving 250 / (0.866 * 1000) around 2500. Points at 20 and 30 are expected to give a span of
    // 30 around 15, that is from 0 to 30 and not from 20 to 30.
    struct {
        std::vector<double> xs;
        double units;
        double scale, centre_x;
    } cases[] = {
        {{}, 1.0, 6.25, 0},
        {{}, 25.4, 6.25 / 25.4, 0},
        {{2000, 3000}, 1.0, 250.0 / 866.0, 2500},
        {{20, 30}, 1.0, 250.0 / (0.866 * 30), 15},
    };
    for (const auto &c : cases) {
        test_store store;
        std::vector<int32_t> members;
        for (double x : c.xs)
            members.push_back(store.add(POINT, create_point(100, x, 0.0, 0.0), 0));
        int d = store.add(DETAIL, create_detail(2700, int(members.size()), members.data()));
        // The group holds the same members as the detail, so a different view can come only from
        // the type of the entry.
        int g = store.add(GROUP, create_detail(2701, int(members.size()), members.data()));
        cat_write_state *ws = create_cat_write_state();
        ws->units = c.units;
        double view[4];
        calc_detail_view(ws, store.entries.data(), int(store.entries.size()), d, view);
        EXPECT_NEAR(c.scale, view[0], 1e-12) << c.xs.size();
        EXPECT_NEAR(c.centre_x, view[1], 1e-12);
        EXPECT_EQ(0.0, view[2]);
        // A group's members add nothing.
        calc_detail_view(ws, store.entries.data(), int(store.entries.size()), g, view);
        EXPECT_NEAR(6.25 / c.units, view[0], 1e-12);
        free_cat_write_state(&ws);
    }
}

TEST_F(CatWriteTest, DetailViewSkipsMemberIdsOutsideTheModel)
{
    // A damaged detail names members past the model's entries (and one
    // below 0): they add nothing, and the view is that of its one point.
    test_store store;
    const int p = store.add(POINT, create_point(100, 20.0, 0.0, 0.0), 0);
    const int q = store.add(POINT, create_point(100, 30.0, 0.0, 0.0), 0);
    // The entry count once the detail is added, and so the first id past the end. The assertion
    // below checks this, because the member list has to be built before the detail exists.
    const int count = int(store.entries.size()) + 1;  // the detail itself
    // The valid point at 30 stands after the bad ids on purpose: the expected scale and centre
    // depend on it, so a loop that stopped at the first bad id would fail.
    std::vector<int32_t> members = {p, count, 1 << 28, -3, q};
    const int d = store.add(DETAIL, create_detail(2700, int(members.size()), members.data()));
    ASSERT_EQ(count, int(store.entries.size()));
    cat_write_state *ws = create_cat_write_state();
    ws->units = 1.0;
    double view[4];
    calc_detail_view(ws, store.entries.data(), count, d, view);
    EXPECT_NEAR(250.0 / (0.866 * 30), view[0], 1e-12);
    EXPECT_NEAR(15, view[1], 1e-12);
    // The detail's own id outside the model: the default view.
    calc_detail_view(ws, store.entries.data(), d, d, view);
    EXPECT_NEAR(6.25, view[0], 1e-12);
    free_cat_write_state(&ws);
}

TEST(DittoNames, RepeatedNamesTakeNumberedSuffixes)
{
    test_store store;
    int d = store.add(DETAIL, create_detail(2700, 0, nullptr));
    std::vector<int> ids;
    // Names are compared in capitals, so the first three are the same name. The given "Bolt-1"
    // then meets the BOLT-1 made for the second ditto and becomes BOLT-1-1. The ditto without a
    // tag must not receive one.
    const char *tags[] = {"Bolt", "BOLT", "bolt", nullptr, "Bolt-1", "nut"};
    for (const char *tag : tags)
        ids.push_back(add_ditto_with_tag(store, d, tag));
    // A name of 68 characters leaves no room for a suffix. The second one loses its last two
    // letters, so that 66 letters and "-1" make 68 again.
    std::string long_tag(68, 'L');
    ids.push_back(add_ditto_with_tag(store, d, long_tag.c_str()));
    ids.push_back(add_ditto_with_tag(store, d, long_tag.c_str()));
    make_ditto_names_unique(store.entries.data(), int(store.entries.size()));
    const char *expect[] = {"BOLT", "BOLT-1", "BOLT-2", nullptr, "BOLT-1-1", "NUT"};
    auto tag_of = [&](int id) {
        char buffer[128] = "";
        return copy_tag_attribute(store.entries.data(), id, buffer, sizeof buffer) == 0 ? std::string(buffer)
                                                                                        : std::string("(none)");
    };
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(expect[i] ? expect[i] : "(none)", tag_of(ids[i])) << i;
    EXPECT_EQ(long_tag, tag_of(ids[6]));
    EXPECT_EQ(std::string(66, 'L') + "-1", tag_of(ids[7]));
}

TEST_F(CatWriteTest, DetailCloseRewritesOnlyItsBlocksAndGivesTheMasterRowsBack)
{
    cwf_model m = model("c.model");
    m.writes = [&](cat_write_state *ws) {
        int model = 1;
        const double xyz[3] = {1, 2, 3};
        int element = 0;
        // Points (5 dw of INDEX) and lines (13 dw) until the INDEX ends 40
        // bytes into a block.
        const double far[3] = {9, 9, 9};
        // Addresses count 8-byte units from 1 and a block has 80 bytes. A point moves the end by
        // 40 bytes and a line by 104, which is 24 within a block, so mixing them reaches different
        // offsets. The limit of 20 ends the loop if 40 is never met, and the check after it
        // reports that.
        for (int k = 0; k < 20 && (int64_t(ws->next_index_addr) - 1) * 8 % 80 != 40; ++k) {
            if (k % 3 != 2) {
                write_test_point(ws, xyz, 0, 0, 1, &element);
            } else {
                int one = 1, ids[2] = {0, 0}, ier = 0;
                cat_create_line(ws, &model, xyz, &one, far, &one, ids, &ier);
            }
        }
        EXPECT_EQ(40, (int64_t(ws->next_index_addr) - 1) * 8 % 80);
        const int64_t bytes = (int64_t(ws->next_index_addr) - 1) * 8;
        int blocks = 0, last = 0;
        // With the end 40 bytes into a block, the last 200 bytes are two full blocks and a half
        // one. Patching from the block where they start therefore touches 3 blocks, with 40 bytes
        // in the last.
        EXPECT_EQ(0, patch_cat_index_links(ws, (bytes - 200) / 80 + 1, &blocks, &last));
        EXPECT_EQ(3, blocks);
        EXPECT_EQ(40, last);

        // Copies, because the detail uses the same rows of the write state until it is closed. The
        // field last is an index, so the row has last + 1 entries.
        const std::vector<int32_t> row0(ws->chains[0].entries, ws->chains[0].entries + ws->chains[0].last + 1);
        const std::vector<int32_t> row1(ws->chains[1].entries, ws->chains[1].entries + ws->chains[1].last + 1);
        char name[97] = "D";
        int32_t a = 0, axis = 0, set = 0;
        int64_t pos = 0;
        EXPECT_EQ(0, wr_detail_catia(ws, &model, name, &a, &axis, &set, &pos));
        EXPECT_EQ(0, start_detail_chains_catia(ws, set, a, axis));
        std::vector<int32_t> members;
        for (int k = 0; k < 3; ++k) {
            // The address must be taken before the point is written, as the write moves it on to
            // the next free place.
            members.push_back(ws->next_index_addr);
            write_test_point(ws, xyz, 0, 0, 1, &element);
        }
        const int serial = ws->rec_serial;
        EXPECT_EQ(0, close_detail_catia(ws, pos));
        // The detail's serial word holds the serial at its close.
        EXPECT_EQ(serial, be32(written_record(ws, be32(written_entry(ws, a), 20)), 40));
        // Row 1 of the detail is the ring set -> members -> set.
        EXPECT_EQ(members[0], be32(written_entry(ws, set), 28) & 0xFFFFFF);
        EXPECT_EQ(members[2], be32(written_entry(ws, set), 24) & 0xFFFFFF);
        EXPECT_EQ(members[1], be32(written_entry(ws, members[0]), 28) & 0xFFFFFF);
        EXPECT_EQ(set, be32(written_entry(ws, members[2]), 28) & 0xFFFFFF);
        EXPECT_EQ(axis, be32(written_entry(ws, a), 28) & 0xFFFFFF);
        // The master's rows are back, row 4 is empty.
        EXPECT_EQ(row0, std::vector<int32_t>(ws->chains[0].entries, ws->chains[0].entries + ws->chains[0].last + 1));
        EXPECT_EQ(row1, std::vector<int32_t>(ws->chains[1].entries, ws->chains[1].entries + ws->chains[1].last + 1));
        EXPECT_EQ(-1, ws->chains[4].last);
        EXPECT_EQ(0, ws->chains[0].link_cursor);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}

TEST_F(CatWriteTest, SolideChainHeaderOnlyInSolideModesWithTwoElements)
{
    struct {
        int mode, row4, written;
    } cases[] = {{0, 2, 0}, {-3, 1, 0}, {-3, 2, 1}, {-2, 3, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.row4));
        cwf_model m = model("s.model");
        m.writes = [&](cat_write_state *ws) {
            int model = 1, element = 0;
            ws->opts.solide_mode = c.mode;
            char name[97] = "D";
            int32_t a = 0, axis = 0, set = 0;
            int64_t pos = 0;
            EXPECT_EQ(0, wr_detail_catia(ws, &model, name, &a, &axis, &set, &pos));
            EXPECT_EQ(0, start_detail_chains_catia(ws, set, a, axis));
            const double xyz[3] = {0, 0, 0};
            for (int k = 0; k < c.row4; ++k) {
                add_cat_chain_ptr(ws, 4, ws->next_index_addr);
                write_test_point(ws, xyz, 0, 0, 1, &element);
            }
            // The place where a header would go. If none is written, solidv_head has to stay 0.
            const int32_t header = ws->next_index_addr;
            EXPECT_EQ(0, wr_solide_chain_header(ws, 2, a, set));
            EXPECT_EQ(c.written ? header : 0, ws->solidv_head);
            if (c.written) {
                std::string e = written_entry(ws, header);
                EXPECT_EQ("000700BF0019", hex(e, 0, 6));
                EXPECT_EQ(0x23, uint8_t(e[12]));
                // Here the top byte of a pointer is 0x7A and the address fills the low 24 bits;
                // the word at byte 48 holds the bare address of the set. The detail and the set
                // point back to the header from their bytes 40 and 44.
                EXPECT_EQ(0x7A000000 | set, be32(e, 40));
                EXPECT_EQ(0x7A000000 | a, be32(e, 44));
                EXPECT_EQ(set, be32(e, 48));
                EXPECT_EQ(0x7A000000 | header, be32(written_entry(ws, a), 40));
                // The 32-bit word of bytes 32-35 goes up by one: the
                // pointer count stays, the count at bytes 34-35 takes it.
                EXPECT_EQ(2, be16(written_entry(ws, set), 32));
                EXPECT_EQ(1, be16(written_entry(ws, set), 34));
                EXPECT_EQ(0x7A000000 | header, be32(written_entry(ws, set), 44));
                // The header itself joins row 4 as its last entry. This has to be checked before
                // the close, which empties the row.
                EXPECT_EQ(header, ws->chains[4].entries[ws->chains[4].last]);
            }
            EXPECT_EQ(0, close_detail_catia(ws, pos));
            // The mode goes back to 0 before the callback returns, so it applies only to the
            // detail written here.
            ws->opts.solide_mode = 0;
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
    }
}
