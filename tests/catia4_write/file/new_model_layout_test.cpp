// The bytes of a new model as written: the header records in both forms,
// the MODEL section's sizes, chain heads, tolerances and sheet, the nine
// initial elements with their chain links, section ends and end records.
#include "tests/catia4_write/write_test.h"

#include "tests/catia4_write/new_model_offsets.h"
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/ibm_float.h"

#include <cmath>
#include <cstring>

namespace {
// File offsets of a new model without an export header.

std::string ebcdic(std::string text)
{
    util_ebcdic_ascii(&text[0], int(text.size()), ASCII_TO_EBCDIC);
    return text;
}

// n EBCDIC blanks as hex digits.
std::string blanks(size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += "40";
    return out;
}

// INDEX entry at INDEX address a: its byte offset in the file.
size_t entry(int a)
{
    return INDEX + size_t(a - 1) * 8;
}
}  // namespace

class NewModelLayout : public CatWriteTest {
protected:
    std::string write(cwf_model m)
    {
        cwf_result r = cwf_write_model(m);
        EXPECT_TRUE(r.ok()) << r.allocate << " " << r.create << " " << r.close;
        return read_file(m.path);
    }
};

TEST_F(NewModelLayout, FixedFramePointerRecordsAndEndRecords)
{
    std::string b = write(model("e.model"));
    ASSERT_EQ(4640u, b.size());
    EXPECT_EQ("CATIA   ", b.substr(80, 8));
    EXPECT_EQ(7, be32(b, 80 + 32));
    EXPECT_EQ(1568, be32(b, 240));
    EXPECT_EQ(hex(ebcdic(std::string(76, ' ')), 0, 76), hex(b, 244, 76));
    EXPECT_EQ(245, be32(b, 360));  // DATA size
    EXPECT_EQ(49, be32(b, 364));   // INDEX size
    EXPECT_EQ(1960, be32(b, DATA_PTR));
    EXPECT_EQ(392, be32(b, INDEX_PTR));
    // The DATA section ends at dw 244 with the terminator and blanks up to
    // the end of its block; the INDEX section at dw 48 likewise.
    EXPECT_EQ("0000000000000000", hex(b, DATA + 244 * 8, 8));
    EXPECT_EQ(blanks(40), hex(b, DATA + 244 * 8 + 8, 40));
    EXPECT_EQ("0000000000000000", hex(b, INDEX + 48 * 8, 8));
    EXPECT_EQ(blanks(8), hex(b, INDEX + 48 * 8 + 8, 8));
    for (size_t end : {b.size() - 160, b.size() - 80}) {
        EXPECT_EQ("FFFFFFFF", hex(b, end, 4));
        EXPECT_EQ(blanks(76), hex(b, end + 4, 76));
    }
}

TEST_F(NewModelLayout, TitleIsEbcdicInBothFormsAndRecordTwoFollowsTheForm)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        cwf_model m = model(mvs ? "mvs.model" : "aix.model", mvs);
        m.title = "Bracket 7";
        std::string b = write(m);
        EXPECT_EQ(ebcdic("BRACKET 7" + std::string(71, ' ')), b.substr(0, 80));
        EXPECT_EQ(mvs ? ebcdic("CATIA   ") : "CATIA   ", b.substr(80, 8));
        if (mvs) {
            EXPECT_EQ("C3C1E3C9", hex(b, 80, 4));
        }
    }
}

TEST_F(NewModelLayout, DateRecordByForm)
{
    struct {
        int mvs, v3;
        const char *mark;
        int w10, w11, w13;
    } cases[] = {
        {0, 0, "ASCI", 0, 0, 120}, {1, 0, "DATA", 0, 0, 0}, {0, 1, "ASCI", 1, 12940, 0}, {1, 1, "DATA", 0, 0, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mvs) + " " + std::to_string(c.v3));
        cwf_model m = model("d.model", c.mvs);
        int v3 = c.v3;
        m.options = [v3](cat_write_options *o) { o->v3_model = v3; };
        std::string r3 = write(m).substr(160, 80);
        std::string date = r3.substr(0, 14);
        util_ebcdic_ascii(&date[0], 14, EBCDIC_TO_ASCII);
        // yy.dddhh.mm.ss
        ASSERT_EQ(14u, date.size());
        EXPECT_EQ('.', date[2]);
        EXPECT_EQ('.', date[8]);
        EXPECT_EQ('.', date[11]);
        if (!c.mvs && !c.v3) {
            EXPECT_EQ(ebcdic("00.00000.00.0000.00000.000"), r3.substr(14, 26));
        } else {
            EXPECT_EQ(r3.substr(0, 14), r3.substr(14, 14));
            EXPECT_EQ(c.mvs ? std::string(12, '\0') : r3.substr(0, 6) + r3.substr(0, 6), r3.substr(28, 12));
        }
        EXPECT_EQ(c.w10, be32(r3, 40));
        EXPECT_EQ(c.w11, be32(r3, 44));
        EXPECT_EQ(ebcdic(c.mark), r3.substr(48, 4));
        EXPECT_EQ(c.w13, be32(r3, 52));
    }
}

TEST_F(NewModelLayout, ModelSectionSizesCountsAndChainHeads)
{
    std::string b = write(model("h.model"));
    auto w = [&](int m) { return be32(b, MODEL + size_t(m)); };
    // Record 5: sizes.
    EXPECT_EQ(1568, w(0));
    EXPECT_EQ(256, w(4));
    EXPECT_EQ(490, w(12));
    EXPECT_EQ(98, w(16));
    EXPECT_EQ(1568, w(28));
    EXPECT_EQ(86, be16(b, MODEL + 32));
    EXPECT_EQ(32192, be16(b, MODEL + 34));
    EXPECT_EQ(501, w(36));
    EXPECT_EQ(245, w(56));
    EXPECT_EQ(49, w(60));
    EXPECT_EQ(191, w(76));
    // Counts: the initial axis system and set only.
    EXPECT_EQ(1, w(164));  // axis systems
    EXPECT_EQ(1, w(252));  // record 8 w3, next view number
    EXPECT_EQ(1, w(392));  // record 9 w18, next detail number
    EXPECT_EQ(1, w(880));  // record 16 w0
    EXPECT_EQ(8193, w(924));
    // Chain heads of the nine initial elements.
    const std::pair<int, int> heads[] = {{584, 1},  {592, 17}, {596, 34}, {600, 34}, {604, 39}, {612, 22},
                                         {628, 28}, {648, 11}, {656, 17}, {696, 11}, {700, 44}, {704, 17},
                                         {708, 34}, {712, 34}, {716, 39}, {724, 22}, {740, 28}, {872, 6}};
    for (const auto &h : heads)
        EXPECT_EQ(h.second, w(h.first)) << "MODEL " << h.first;
    EXPECT_EQ(0, w(840));
}

TEST_F(NewModelLayout, TolerancesUnitsAndSheetFollowDimensionAndUnits)
{
    struct {
        int mvs;
        double units, dim, sheet_w, sheet_h;
    } cases[] = {{0, 1.0, 1000.0, 1188.0, 840.0},
                 {1, 1.0, 1000.0, 1188.0, 840.0},
                 {0, 25.4, 400.0, 46.77165, 33.07087},
                 {1, 25.4, 400.0, 46.77165, 33.07087},
                 {0, 1000.0, 10.0, 1.188, 0.84}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mvs) + " " + std::to_string(c.units));
        cwf_model m = model("t.model", c.mvs, c.units);
        m.dimension = c.dim;
        std::string b = write(m);
        auto d = [&](int at) { return model_double(b, MODEL + size_t(at), c.mvs); };
        double D = c.dim;
        EXPECT_DOUBLE_EQ(1e-5 * D, d(1104));
        EXPECT_DOUBLE_EQ(1e-7 * D, d(1112));
        EXPECT_DOUBLE_EQ(10 * D, d(1120));
        EXPECT_DOUBLE_EQ(1.0, d(1200));
        EXPECT_DOUBLE_EQ(c.units, d(1208));
        EXPECT_DOUBLE_EQ(D, d(1216));
        EXPECT_DOUBLE_EQ(c.sheet_w, d(1224));
        EXPECT_DOUBLE_EQ(c.sheet_h, d(1232));
        EXPECT_DOUBLE_EQ(c.units, d(1440));
        EXPECT_DOUBLE_EQ(c.sheet_h, d(1464));
        EXPECT_DOUBLE_EQ(1.0, d(1432));
        EXPECT_DOUBLE_EQ(1.0, d(960));
        EXPECT_EQ(5, be32(b, MODEL + 1520));
        EXPECT_EQ(9, be32(b, MODEL + 1528));
    }
}

TEST_F(NewModelLayout, InitialElementsAndTheirChainLinks)
{
    std::string b = write(model("i.model"));
    struct {
        int addr, length, type, subtype, flags, data_addr, data_dw, previous, next;
    } entries[] = {
        {1, 5, 0, 32, 0x67, 1, 23, 44, 6},       {6, 5, 202, 0, 0x67, 24, 121, 1, 44},
        {11, 6, 0, 35, 0x67, 219, 26, 39, 34},   {17, 5, 0, 161, 0x67, 145, 6, 22, 22},
        {22, 6, 30, 128, 0x01, 151, 17, 17, 17}, {28, 6, 0, 128, 0x67, 168, 4, 28, 28},
        {34, 5, 8, 131, 0x67, 172, 17, 11, 39},  {39, 5, 83, 129, 0x67, 189, 11, 34, 11},
        {44, 5, 201, 0, 0x67, 200, 19, 6, 1},
    };
    for (const auto &e : entries) {
        SCOPED_TRACE(e.addr);
        size_t at = entry(e.addr);
        EXPECT_EQ(e.length, be16(b, at));
        EXPECT_EQ(191, be16(b, at + 2));
        EXPECT_EQ(e.type, uint8_t(b[at + 4]));
        EXPECT_EQ(e.subtype, uint8_t(b[at + 5]));
        EXPECT_EQ(e.flags, uint8_t(b[at + 12]));
        EXPECT_EQ(0x01000000 + e.data_dw, be32(b, at + 16));
        EXPECT_EQ(e.data_addr, be32(b, at + 20));
        EXPECT_EQ(e.previous, be32(b, at + 24) & 0xFFFFFF);
        EXPECT_EQ(e.next, be32(b, at + 28) & 0xFFFFFF);
        EXPECT_EQ(e.addr, be32(b, at + 36));
        // The DATA record names its entry and has the length the entry says.
        size_t rec = DATA + size_t(e.data_addr - 1) * 8;
        EXPECT_EQ(e.addr, be32(b, rec));
        EXPECT_EQ(e.data_dw, be32(b, rec + 4));
    }
    // The master workspace: next link tag 7, ring pointers to the set.
    EXPECT_EQ(7, uint8_t(b[entry(11) + 28]));
    EXPECT_EQ(0x7A00001C, be32(b, entry(11) + 40));
    EXPECT_EQ(0x7A00001C, be32(b, entry(11) + 44));
    // The view: its number at bytes 6-7, thickness and line bytes, a pointer
    // to the master workspace.
    EXPECT_EQ(1, be16(b, entry(22) + 6));
    EXPECT_EQ(0x82, uint8_t(b[entry(22) + 14]));
    EXPECT_EQ(0x20, uint8_t(b[entry(22) + 15]));
    EXPECT_EQ(0x5000000B, be32(b, entry(22) + 40));
    EXPECT_EQ(1, be16(b, entry(39) + 6));
    // The running counter after the initial elements is 4: in the model
    // standards element's kind-108 word and, at close, in the master
    // workspace's.
    EXPECT_EQ(108, be16(b, DATA + 16 + 2));
    EXPECT_EQ(4, be32(b, DATA + 24));
    size_t master = DATA + 218 * 8;
    EXPECT_EQ(2, be32(b, master + 12));
    EXPECT_EQ(108, be16(b, master + 32 + 2));
    EXPECT_EQ(4, be32(b, master + 40));
    EXPECT_EQ("DATAMARK", b.substr(master + 152, 8));
    EXPECT_EQ("CAT_NLS_SUPPORT ", b.substr(master + 208 - 16, 16));
    // The model standards element carries the logon name, the date and the
    // release text.
    size_t std117 = DATA + 80 + 8;
    EXPECT_EQ("catia     ", b.substr(std117, 10));
    EXPECT_EQ("CATIA SOLUTIONS V4      RELEASE 1.5 4.1.5 ", b.substr(std117 + 24, 42));
}

TEST_F(NewModelLayout, CreationSummaryNamesTheKindsCreated)
{
    write(model("s.model"));
    std::string p = progress_text();
    EXPECT_NE(std::string::npos, p.find("\n  Created :-\n     Axis     - 1\n     Sets     - 1\n")) << p;
    EXPECT_EQ(std::string::npos, p.find("Points")) << p;

    g_run_log.progress_xml = 1;
    write(model("x.model"));
    p = progress_text();
    EXPECT_NE(std::string::npos, p.find("<qx_entities Description= \"List of Created Entities\">\n"
                                        "<qx_list Type= \"Axis\"    > 1 </qx_list>\n"
                                        "<qx_list Type= \"Sets\"    > 1 </qx_list>\n</qx_entities>\n"))
        << p;
}
