// Text, constraint and axis elements: the text sub-record by character
// count and angle form, the constraint block's groups, and the axis
// element's third axis, handedness byte and identifiers.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/ebcdic_text.h"

#include "catia4_write/elements/cst_axis_elements.h"
#include "catia4_write/entities/points_lines.h"
#include "catia4_write/elements/text_elements.h"

#include <cmath>

namespace {
// The last sub-record of a DATA record: its byte offset.
size_t last_sub(const std::string &rec)
{
    // Sub-records start after the 16-byte header, and each gives its length in doublewords at +4,
    // which leads to the next one. The bound on the record size keeps that read inside the string
    // when a length is wrong, and a zero length cannot loop for ever because the count limits the
    // walk. A record without sub-records gives 16.
    size_t at = 16, last = 16;
    for (int i = 0, n = be16(rec, 10); i < n && at + 8 <= rec.size(); ++i) {
        last = at;
        at += size_t(be32(rec, at + 4)) * 8;
    }
    return last;
}
}  // namespace

TEST_F(CatWriteTest, TextSubRecordsByCountAngleAndForm)
{
    // The added bytes are 48, the characters rounded up to a multiple of 8, and 64 more with an
    // angle: 9 characters with an angle give 48 + 16 + 64 = 128, or 16 doublewords. The size byte
    // is the low byte of 8 times the size code, so 300 gives 2400 - 9 x 256 = 96. In the angle
    // extension code 2 is kept, while 0 and 300 both become 60.
    struct {
        int nchars, angle_mode, point_ids, size_code, mvs;
        int length, added, size_byte, ext_size;
    } cases[] = {
        {1, 0, 0, 2, 0, 7, 56, 16, 0},   {8, 0, 0, 2, 0, 7, 56, 16, 0},   {9, 0, 0, 2, 1, 8, 64, 16, 0},
        {8, 1, 0, 2, 0, 15, 120, 16, 2}, {1, 1, 1, 0, 1, 15, 120, 0, 60}, {9, 1, 0, 300, 0, 16, 128, 96, 60},
        {17, 0, 1, 2, 1, 9, 72, 16, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.nchars) + " " + std::to_string(c.angle_mode) + " " + std::to_string(c.point_ids) +
                     " " + std::to_string(c.size_code) + " " + std::to_string(c.mvs));
        cwf_model m = model("t.model", c.mvs);
        m.options = [&](cat_write_options *o) {
            o->text_angle = c.angle_mode;
            o->point_ids = c.point_ids;
        };
        m.writes = [&](cat_write_state *ws) {
            int model = 1, ier = 0, element = 0, n = c.nchars, size = c.size_code, unused = 0;
            const std::string chars = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ").substr(0, size_t(c.nchars));
            // The anchor point comes first, then the angle in degrees, then two axis vectors,
            // which are stored only with the angle extension.
            const double anchor[10] = {1.5, -2, 3, -30.7, 1, 0, 0, 0, 1, 0};
            cat_create_text(ws, &model, &element, &n, chars.c_str(), anchor, &size, &unused, &ier);
            EXPECT_EQ(0, ier);
            std::string rec = written_record(ws, element);
            EXPECT_EQ(c.added, cat_text_subrec_size(c.nchars, c.angle_mode));
            // The point's record (with the identifier display when point
            // identifiers are shown) grows by exactly the text sub-record.
            EXPECT_EQ(size_t(64 + (c.point_ids ? 48 : 0) + c.added), rec.size());
            EXPECT_EQ(int(rec.size() / 8), be32(rec, 4));
            EXPECT_EQ(c.point_ids ? 4 : 3, be16(rec, 10));
            size_t s = last_sub(rec);
            // The sub-record's own number equals the record's count because it is the last one.
            EXPECT_EQ(be16(rec, 10), be16(rec, s));
            EXPECT_EQ(4, be16(rec, s + 2));
            EXPECT_EQ(c.length, be32(rec, s + 4));
            EXPECT_EQ(1, be16(rec, s + 8));
            // This second length leaves out the 8-byte head, hence one doubleword less.
            EXPECT_EQ(c.length - 1, be16(rec, s + 10));
            EXPECT_EQ("670002", hex(rec, s + 12, 3));
            EXPECT_EQ(c.size_byte, uint8_t(rec[s + 15]));
            EXPECT_EQ(1.5, model_double(rec, s + 16, c.mvs));
            EXPECT_EQ(3.0, model_double(rec, s + 32, c.mvs));
            EXPECT_EQ(c.nchars, be32(rec, s + 40));
            // -30.7 degrees is -30, as its 16-bit two's complement.
            EXPECT_EQ(c.angle_mode ? 65536 - 30 : 0, be32(rec, s + 44));
            std::string text = rec.substr(s + 48, size_t(c.nchars));
            if (c.mvs)
                util_ebcdic_ascii(&text[0], c.nchars, EBCDIC_TO_ASCII);
            EXPECT_EQ(chars, text);
            // Characters are filled up to a whole doubleword with zero bytes, not blanks: 9
            // characters leave 7 zeros, 8 leave none.
            const size_t pad_end = s + 48 + size_t(8 * ((c.nchars + 7) / 8));
            for (size_t k = s + 48 + size_t(c.nchars); k < pad_end; ++k)
                EXPECT_EQ(0, rec[k]) << k;
            // The extension starts right after the padded characters and takes 64 bytes: 8 of
            // codes, the 8-byte name and six doubles.
            if (c.angle_mode) {
                EXPECT_EQ("0010", hex(rec, pad_end, 2));
                EXPECT_EQ(c.ext_size, uint8_t(rec[pad_end + 2]));
                EXPECT_EQ("0100000200", hex(rec, pad_end + 3, 5));
                EXPECT_EQ("DSDC    ", rec.substr(pad_end + 8, 8));  // ASCII in both forms
                // The six doubles are the two axis vectors, so the ones of (1, 0, 0) and (0, 1, 0)
                // are the first and the fifth, 32 bytes apart.
                EXPECT_EQ(1.0, model_double(rec, pad_end + 16, c.mvs));
                EXPECT_EQ(1.0, model_double(rec, pad_end + 16 + 32, c.mvs));
                EXPECT_EQ(pad_end + 64, rec.size());
            }
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
    }
}

TEST(TextAngle, WholeDegreesTruncatedTowardZero)
{
    // The first angle comes to about 89.999999995 because the factor is cut short, yet it must
    // give 90. Plain truncation would give 89, so a value this close below a whole degree counts
    // as that degree, while 359.99 stays at 359.
    struct {
        double angle;
        int degrees;
    } cases[] = {
        {M_PI / 2 * 57.29577951, 90}, {-M_PI / 6 * (180 / M_PI), -30}, {45.7, 45}, {-30.7, -30}, {359.99, 359}, {0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.degrees, cat_text_angle_degrees(c.angle)) << c.angle;
}

TEST_F(CatWriteTest, TextsAndPointsShareOneCounter)
{
    cwf_model m = model("t.model");
    m.writes = [](cat_write_state *ws) {
        // The counter holds the number handed out next, so the text takes 7 and the point 8.
        ws->ident_counters[CAT_ID_PT] = 7;
        int model = 1, ier = 0, text = 0, point = 0, n = 1, size = 2, unused = 0;
        double anchor[3] = {0, 0, 0};
        cat_create_text(ws, &model, &text, &n, "A", anchor, &size, &unused, &ier);
        EXPECT_EQ(0, ier);
        cat_create_point(ws, &model, &anchor[0], &anchor[1], &anchor[2], &point, &ier);
        EXPECT_EQ("*PT7    ", written_record(ws, text).substr(24, 8));
        EXPECT_EQ("*PT8    ", written_record(ws, point).substr(24, 8));
        // A text without characters is refused before anything is written.
        int before = ws->next_data_addr;
        // A count of 0 must give status 1001 and leave the data address where it was.
        n = 0;
        cat_create_text(ws, &model, &text, &n, "", anchor, &size, &unused, &ier);
        EXPECT_EQ(1001, ier);
        EXPECT_EQ(before, ws->next_data_addr);
        // The graphism walk ends at once and names nothing.
        int current = 0, next = 9, end = 0;
        char name[17] = "UNCHANGED";
        // The outputs start with values the walk has to replace: next goes from 9 to 0 and the
        // status from 77 to 0.
        ier = 77;
        cat_next_graphism(ws, &model, &current, &next, &end, &ier);
        EXPECT_EQ(0, next);
        EXPECT_EQ(1, end);
        EXPECT_EQ(0, ier);
        // The name call, in contrast, must touch neither the name nor the status, so both start
        // values have to survive it.
        ier = 77;
        cat_get_graphism_name(ws, &model, &current, name, &ier);
        EXPECT_STREQ("UNCHANGED", name);
        EXPECT_EQ(77, ier);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}

TEST_F(CatWriteTest, ConstraintBlocksGroupsAndEntries)
{
    cwf_model m = model("c.model", 1);
    m.writes = [](cat_write_state *ws) {
        int model = 1, ier = 0, element = 0;
        // Point 0 plain; point 1 with a first vector and a curvature; point 2
        // with both vectors.
        const double x[3] = {1, 2, 3}, y[3] = {4, 5, 6}, z[3] = {7, 8, 9};
        // Components are passed as separate arrays indexed by point: point 1 has the first vector
        // (1, 0, 0), point 2 has (0, 1, 0) and the second vector (0, 0, -1). The flag arrays
        // decide which of them are written.
        const double fi[3] = {0, 1, 0}, fj[3] = {0, 0, 1}, fk[3] = {0, 0, 0};
        const double si[3] = {0, 0, 0}, sj[3] = {0, 0, 0}, sk[3] = {0, 0, -1}, curv[3] = {0, 0.25, 0};
        const unsigned char first[3] = {0, 1, 1}, second[3] = {0, 0, 1}, bend[3] = {0, 1, 0}, locks[3] = {3, 0, 1};
        // The block is 1 dw of head plus its points: 4 for point 0, 10 for point 1 and 12 for
        // point 2, so 1 + 4 + 10 = 15 and 15 + 12 = 27. The inversion flag raises the vector codes
        // by one, 1 to 2 and 3 to 4, but leaves the curvature's 5 alone.
        struct {
            int n;
            unsigned char inv;
            int block_dw;
            int codes[2];
        } cases[] = {{2, 0, 15, {1, 5}}, {3, 1, 27, {2, 5}}};
        // Two points without constraints: 1 + 2 x 4 dw.
        EXPECT_EQ(9, cat_cst_block_dw(2, nullptr, nullptr, nullptr));
        for (const auto &c : cases) {
            SCOPED_TRACE(c.n);
            int n = c.n, layer = 4;
            unsigned char inv = c.inv;
            set_cat_layer(ws, &model, &layer, &ier);
            // Taken before the call, since the new element's entry goes to the address that is
            // next at this moment.
            int entry_at = ws->next_index_addr;
            cat_create_cst(ws, &model, x, y, z, &n, fi, fj, fk, first, si, sj, sk, second, curv, bend, locks, &inv,
                           &element, &ier);
            EXPECT_EQ(0, ier);
            EXPECT_EQ(c.block_dw, cat_cst_block_dw(c.n, first, second, bend));
            std::string rec = written_record(ws, element);
            // Header, identifier sub-record and sub-record head take 16 + 16 + 8 = 40 bytes, so
            // two points give 40 + 15 x 8 = 160.
            EXPECT_EQ(size_t(8 + 8 * c.block_dw + 32), rec.size());
            std::string ident = rec.substr(24, 8);
            util_ebcdic_ascii(&ident[0], 8, EBCDIC_TO_ASCII);
            EXPECT_EQ(c.n == 2 ? "*CST1   " : "*CST2   ", ident);
            EXPECT_EQ(c.block_dw + 1, be32(rec, 36));
            const size_t b = 40;
            EXPECT_EQ("0001", hex(rec, b, 2));
            EXPECT_EQ(c.n, be16(rec, b + 2));
            // The point's length in dw is the high byte and its number of constraints the low one:
            // 4 x 256 + 0.
            EXPECT_EQ(1024, be16(rec, b + 8));  // 4 dw, no constraint
            EXPECT_EQ(3, be16(rec, b + 12));
            EXPECT_EQ(768, be16(rec, b + 14));
            EXPECT_EQ(1.0, model_double(rec, b + 16, 1));
            // Point 1 follows the block's head of 8 bytes and the 32 bytes of point 0.
            const size_t p1 = b + 8 + 32;
            EXPECT_EQ(2562, be16(rec, p1));  // (4 + 4 + 2) dw, two constraints
            // Constraints follow the point's first 4 dw. A vector takes 4 dw, its code and three
            // components, so the curvature's code is at 32 + 32 = 64 and its value 8 bytes further
            // on.
            EXPECT_EQ(c.codes[0], be16(rec, p1 + 32));
            EXPECT_EQ(3, be16(rec, p1 + 36));
            EXPECT_EQ(1.0, model_double(rec, p1 + 40, 1));
            EXPECT_EQ(c.codes[1], be16(rec, p1 + 64));
            EXPECT_EQ(0.25, model_double(rec, p1 + 72, 1));
            if (c.n == 3) {
                const size_t p2 = p1 + 80;
                EXPECT_EQ(12 * 256 + 2, be16(rec, p2));
                EXPECT_EQ(c.inv + 1, be16(rec, p2 + 32));
                EXPECT_EQ(c.inv + 3, be16(rec, p2 + 64));
                // The second vector starts at +64 with its code, so its components are at +72, +80
                // and +88, the last being the -1.
                EXPECT_EQ(-1.0, model_double(rec, p2 + 88, 1));
            }
            std::string e = written_entry(ws, entry_at);
            EXPECT_EQ(5, be16(e, 0));
            EXPECT_EQ("0E01", hex(e, 4, 2));
            EXPECT_EQ(4, uint8_t(e[10]));
            EXPECT_EQ("0200", hex(e, 14, 2));
            EXPECT_EQ(0x01000000 | int(rec.size() / 8), be32(e, 16));
            EXPECT_EQ(entry_at, ws->chains[1].entries[ws->chains[1].last]);
        }
        // The 10000th constraint element has a 16-character identifier.
        ws->ident_counters[CAT_ID_CST] = 10000;
        int n = 1;
        unsigned char inv = 0;
        // Null flag arrays mean that no point has that constraint, even though the vector arrays
        // are given.
        cat_create_cst(ws, &model, x, y, z, &n, fi, fj, fk, nullptr, si, sj, sk, nullptr, curv, nullptr, locks, &inv,
                       &element, &ier);
        std::string ident = written_record(ws, element).substr(24, 16);
        util_ebcdic_ascii(&ident[0], 16, EBCDIC_TO_ASCII);
        EXPECT_EQ("*CST10000       ", ident);
        n = 0;
        cat_create_cst(ws, &model, x, y, z, &n, fi, fj, fk, nullptr, si, sj, sk, nullptr, curv, nullptr, locks, &inv,
                       &element, &ier);
        EXPECT_EQ(1001, ier);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}

TEST_F(CatWriteTest, AxisElementsThirdAxisHandednessAndNames)
{
    cwf_model m = model("a.model");
    m.writes = [](cat_write_state *ws) {
        int model = 1, ier = 0, element = 0;
        const double o[3] = {1, 2, 3}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        // Bit 2 of the flag turns the third axis round: 2, 6 and 7 have it and give -1 and byte
        // 48, while 0 and 1 give +1 and 32. A name of exactly 8 characters, such as PLANE_01,
        // still gets a 16-character field. Named elements use up a number too, so the fifth
        // element is *AXI5.
        struct {
            int flag;
            const char *name;
            int byte15;
            double w;
            const char *ident;
        } cases[] = {
            {0, nullptr, 32, 1, "*AXI1   "},  {2, nullptr, 48, -1, "*AXI2   "},
            {7, "AXE1", 48, -1, "AXE1    "},  {1, "PLANE_01", 32, 1, "PLANE_01        "},
            {6, nullptr, 48, -1, "*AXI5   "},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.ident);
            // The state holds a heap copy of the name. The old one is freed before it is replaced,
            // and a null name asks for a numbered identifier.
            free(ws->pending_axis_name);
            ws->pending_axis_name = c.name ? strdup(c.name) : nullptr;
            int flag = c.flag, entry_at = ws->next_index_addr;
            cat_create_axis(ws, &model, o, u, v, &flag, &element, &ier);
            EXPECT_EQ(0, ier);
            std::string rec = written_record(ws, element);
            const size_t l = strlen(c.ident);
            // Header 16, sub-record head 8, the identifier itself and 13 dw of axis data: 24 + 104
            // = 128 beside the name.
            EXPECT_EQ(l + 128, rec.size());
            EXPECT_EQ(c.ident, rec.substr(24, l));
            EXPECT_EQ(2, be16(rec, 24 + l + 2));
            EXPECT_EQ(13, be32(rec, 24 + l + 4));
            // Twelve doubles follow: the three axes, whose diagonal is at 0, 32 and 64, then the
            // origin, whose z is the last at 88.
            const size_t d = 24 + l + 8;
            EXPECT_EQ(1.0, model_double(rec, d));
            EXPECT_EQ(1.0, model_double(rec, d + 32));
            EXPECT_EQ(c.w, model_double(rec, d + 64));
            EXPECT_EQ(3.0, model_double(rec, d + 88));
            std::string e = written_entry(ws, entry_at);
            EXPECT_EQ("0801", hex(e, 4, 2));
            EXPECT_EQ(c.byte15, uint8_t(e[15]));
            // Axis elements are entered in chain 0, unlike the constraints in chain 1.
            EXPECT_EQ(entry_at, ws->chains[0].entries[ws->chains[0].last]);
        }
        free(ws->pending_axis_name);
        // Cleared after the free so that the state keeps no pointer to released memory.
        ws->pending_axis_name = nullptr;
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}
