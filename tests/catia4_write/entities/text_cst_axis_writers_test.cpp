// The text, constraint and axis writers: line placement, character
// mapping, the angle form of notes, layers, hiding and names; the name
// check of identifiers; and the handedness of axis systems.
#include "tests/catia4_write/text_fixtures.h"
#include "tests/catia4_write/write_test.h"

#include "catia4_write/entities/cst_axis_writers.h"
#include "catia4_write/entities/text_writer.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_design.h"

#include <cmath>

namespace {
// The anchor and the characters of a written text element.
struct written_text {
    double at[3];
    std::string chars;
    // The low byte of eight times the size code: code 2 reads as 16, code 3 as 24.
    int size_byte;
};

// Finds the last sub-record by stepping over the ones before it. The count stands at byte 10, the
// first sub-record at byte 16, and each gives its length in double words at its byte 4, so a
// length of 2 moves s by 16 bytes. With a count of 1 the loop does not run.
written_text read_written_text(cat_write_state *ws, int element)
{
    std::string rec = written_record(ws, element);
    size_t s = 16;
    for (int i = 1, n = be16(rec, 10); i < n; ++i)
        s += size_t(be32(rec, s + 4)) * 8;
    written_text t;
    for (int k = 0; k < 3; ++k)
        t.at[k] = model_double(rec, s + 16 + 8 * size_t(k), ws->opts.mvs_model);
    // The coordinates fill bytes 16 to 39 of the sub-record, the character count follows at 40 and
    // the characters at 48.
    t.chars = rec.substr(s + 48, size_t(be32(rec, s + 40)));
    t.size_byte = uint8_t(rec[s + 15]);
    return t;
}

// The axes become the rows of the mapping in the order x, y, z and are passed on as given, so a z
// against x cross y makes a left-handed system. A null name makes an unnamed one.
espace *make_espace(const char *name, const double x[3], const double y[3], const double z[3])
{
    const double offset[3] = {1, 2, 3}, scale[3] = {1, 1, 1};
    const double mapping[9] = {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]};
    return create_espace(1800, name, offset, scale, mapping);
}
}  // namespace

// The feed is 5 * 1.5 = 7.5 in the direction (sin a, -cos a). At 0 degrees the lines go down, y =
// 20, 12.5, 5; at 90 degrees they go to the right, x = 10, 17.5, 25. The zero rows of the one-line
// case are not compared, as the loop stops at the written count.
TEST_F(CatWriteTest, TextLinesArePlacedAlongTheLineFeed)
{
    struct {
        double angle;  // degrees
        int lines;
        double expect[3][3];
    } cases[] = {
        {0, 3, {{10, 20, 0}, {10, 12.5, 0}, {10, 5, 0}}},
        {90, 3, {{10, 20, 0}, {17.5, 20, 0}, {25, 20, 0}}},
        {0, 1, {{10, 20, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.angle);
        cwf_model m = model("t.model");
        m.writes = [&](cat_write_state *ws) {
            const double origin[3] = {10, 20, 0};
            std::vector<std::vector<int32_t>> lines(size_t(c.lines), store_codes("AB"));
            test_store store;
            int id = store.add(TEXT, make_test_text(lines, origin, 5, 1.5, c.angle));
            int model = 1, count = 0, *ids = nullptr;
            EXPECT_EQ(0, wr_txt_catia(ws, &model, store.at(id), &count, &ids));
            EXPECT_EQ(c.lines, count);
            for (int i = 0; i < count; ++i) {
                written_text t = read_written_text(ws, ids[i]);
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(c.expect[i][k], t.at[k], 1e-12) << i << " " << k;
                EXPECT_EQ("AB", t.chars);
                EXPECT_EQ(16, t.size_byte);
            }
            free(ids);
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
    }
}

TEST_F(CatWriteTest, TextCharactersSizesAndEmptyLines)
{
    cwf_model m = model("t.model");
    // The angle form must be on here: it lets the one-line note take its size code from its height
    // and keep its origin.
    m.options = [](cat_write_options *o) { o->text_angle = 1; };
    m.writes = [&](cat_write_state *ws) {
        int model = 1;
        const double origin[3] = {1, 2, 3};
        test_store store;
        // A code the "DSUS" font lacks ('^', 0x2603) is written as '?'; '~'
        // is the font's byte 126.
        std::vector<int32_t> odd = store_codes("A^B~C");
        // The extra code puts an unmapped character at the end as well as inside the line. Store
        // code 142 then takes the place of the fourth code and must come out as '~'.
        odd.push_back(0x2603);
        odd[3] = 142;
        int note = store.add(DIMENSION2, make_test_note({odd}, origin, 3.5, 1, -M_PI / 6));
        int tall = store.add(DIMENSION2, make_test_note({store_codes("X")}, origin, 300, 1, 0));
        int element = 0;
        EXPECT_EQ(0, put_text_catia(ws, &model, store.entries.data(), note, &element));
        written_text t = read_written_text(ws, element);
        EXPECT_EQ("A?B~C?", t.chars);
        EXPECT_EQ(24, t.size_byte);  // size code 3, from the height 3.5
        // A one-line note in angle form is placed at its untransformed origin.
        EXPECT_EQ(1.0, t.at[0]);
        EXPECT_EQ(0, put_text_catia(ws, &model, store.entries.data(), tall, &element));
        // Height 300 is expected to give code 60, not 300. 60 * 8 = 480 does not fit a byte, so
        // byte 15 holds 480 - 256 = 224, and the ninth bit is not looked at here.
        EXPECT_EQ((60 * 8) & 0xFF, read_written_text(ws, element).size_byte);
        // A TEXT without lines writes nothing; an empty line gets id 0 and a
        // warning while the others are written.
        int none = store.add(TEXT, make_test_text({}, origin, 5, 1.5, 0));
        EXPECT_EQ(0, put_text_catia(ws, &model, store.entries.data(), none, &element));
        EXPECT_EQ(-1, element);
        int gap = store.add(TEXT, make_test_text({store_codes("A"), {}, store_codes("C")}, origin, 5, 1.5, 0));
        int count = 0, *ids = nullptr;
        EXPECT_EQ(0, wr_txt_catia(ws, &model, store.at(gap), &count, &ids));
        EXPECT_EQ(3, count);
        if (count != 3) {
            free(ids);
            return 1;
        }
        EXPECT_GT(ids[0], 0);
        // The 0 keeps the place of the empty line, so that ids[i] still belongs to line i.
        EXPECT_EQ(0, ids[1]);
        EXPECT_GT(ids[2], 0);
        free(ids);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    EXPECT_NE(std::string::npos, progress_text().find("Warning text entity with 0 characters not created\n"));
}

TEST_F(CatWriteTest, LongTextLinesAreWrittenWhole)
{
    cwf_model m = model("t.model");
    m.writes = [&](cat_write_state *ws) {
        int model = 1, element = 0;
        const double origin[3] = {0, 0, 0};
        std::string line(1000, 'Q');
        line[999] = 'Z';
        test_store store;
        int id = store.add(TEXT, make_test_text({store_codes(line)}, origin, 5, 1.5, 0));
        EXPECT_EQ(0, put_text_catia(ws, &model, store.entries.data(), id, &element));
        EXPECT_EQ(line, read_written_text(ws, element).chars);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}

TEST_F(CatWriteTest, HiddenTextLinesAreHiddenAndAllButTheLastMapped)
{
    cwf_model m = model("t.model");
    m.writes = [&](cat_write_state *ws) {
        int model = 1, element = 0;
        const double origin[3] = {0, 0, 0};
        test_store store;
        int id = store.add(TEXT, make_test_text({store_codes("A"), store_codes("B")}, origin, 5, 1.5, 0), 9, 'n');
        EXPECT_EQ(0, put_text_catia(ws, &model, store.entries.data(), id, &element));
        EXPECT_GT(element, 0);
        // The entry keeps the first line's element in tg_id while the caller gets the last one.
        // The ids rise in the order of writing, so tg_id must be the lower.
        EXPECT_GT(store.at(id)->tg_id, 0);
        EXPECT_LT(store.at(id)->tg_id, element);
        for (int e : {store.at(id)->tg_id, element}) {
            // The first word of the record gives the place of its INDEX entry, where byte 10 holds
            // the layer and the bits 0x44 of byte 12 the show state.
            int entry = get_cat_word(reinterpret_cast<const unsigned char *>(written_record(ws, e).data()));
            std::string ix = written_entry(ws, entry);
            EXPECT_EQ(9, uint8_t(ix[10]));
            EXPECT_EQ(0, uint8_t(ix[12]) & 0x44) << e;  // not shown
        }
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}

// Letters go to upper case, trailing blanks are dropped, and a character not accepted becomes '_'
// or the one in QX_CATIA_REPCHAR. QX_CATIA_OUTCHARS takes the place of the default extra
// characters: set to '#', it no longer lets '-' through, so A-B becomes A_B. With ps_assy set, '~'
// and '!' are replaced too but '.' stays. A name of blanks only keeps its length and does not end
// up empty.
TEST_F(CatWriteTest, NamesAreMadeAcceptableToCatia)
{
    struct {
        const char *in, *out, *rep, *outchars;
        int ps_assy;
    } cases[] = {
        {"bolt m8", "BOLT_M8", nullptr, nullptr, 0},
        {"A-B/C  ", "A-B_C", nullptr, nullptr, 0},
        {"A-B", "A_B", nullptr, "#", 0},
        {"A-B", "A#B", "#", "+", 0},
        {"x.y~z!", "X.Y~Z!", nullptr, nullptr, 0},
        {"x.y~z!", "X.Y_Z_", nullptr, nullptr, 1},
        {"   ", "___", nullptr, nullptr, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        set_env("QX_CATIA_REPCHAR", c.rep);
        set_env("QX_CATIA_OUTCHARS", c.outchars);
        translator_options.ps_assy = c.ps_assy;
        char name[64];
        snprintf(name, sizeof name, "%s", c.in);
        fix_cat_name_chars(name);
        EXPECT_STREQ(c.out, name);
    }
}

// X cross Y is (0, 0, 1) here, so the sign of z[2] decides: -0.8 gives flag 2, while a Z in the XY
// plane gives 0 and counts as right-handed. The last row shows that a very small negative value
// still counts as negative.
TEST(AxisHandedness, LeftHandedWhenZPointsAgainstXCrossY)
{
    struct {
        double z[3];
        int flag;
    } cases[] = {
        {{0, 0, 1}, 0}, {{0, 0, -1}, 2}, {{0, 0.6, -0.8}, 2}, {{1, 0, 0}, 0}, {{0, 1e-10, -1e-9}, 2},
    };
    for (const auto &c : cases) {
        const double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {c.z[0], c.z[1], c.z[2]}};
        EXPECT_EQ(c.flag, cat_axis_handedness(m)) << c.z[2];
    }
}

TEST_F(CatWriteTest, ConstraintAndAxisWritersLayersNamesAndHiding)
{
    cwf_model m = model("a.model");
    m.writes = [&](cat_write_state *ws) {
        int model = 1, element = 0;
        test_store store;
        // A CST point with code 111 takes both vectors and its curvature;
        // code 11 takes vector 0 as its second vector.
        const cst_point_code codes[2] = {{2, 0, 111}, {0, 0, 11}};
        // Values are taken in the order point, vectors, curvature: ten for point 0 and seven for
        // point 1, whose single vector is 0 0 1 and whose curvature is 0.25.
        const double values[] = {1, 2, 3, 1, 0, 0, 0, 1, 0, 0.5, 4, 5, 6, 0, 0, 1, 0.25};
        int c = store.add(CST, create_cst(CST_FULL, 2, 0, codes, values), 12, 'n');
        EXPECT_EQ(0, wr_cst_catia(ws, &model, store.at(c), &element));
        std::string rec = written_record(ws, element);
        EXPECT_EQ(25 * 8 + 40, int(rec.size()));  // 1 + (4 + 4 + 4 + 2) + (4 + 4 + 2) dw
        // Point 0 starts at byte 48. Its own 4 double words put the first vector at +32, and 4
        // more put the second at +64. Its 14 double words, 112 bytes, bring point 1 to byte 160.
        // The number read tells the vector's part: 1 for the first, 3 for the second.
        EXPECT_EQ(1, be16(rec, 48 + 32));         // the first vector of point 0
        EXPECT_EQ(3, be16(rec, 48 + 64));         // its second
        EXPECT_EQ(3, be16(rec, 48 + 112 + 32));   // point 1: vector 0 as its second
        std::string e = written_entry(ws, get_cat_word(reinterpret_cast<const unsigned char *>(rec.data())));
        EXPECT_EQ(12, uint8_t(e[10]));
        EXPECT_EQ(0, uint8_t(e[12]) & 0x44);
        // Axis systems: named, unnamed, the name not kept for the next one.
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
        int a = store.add(ESPACE, make_espace("AXE1", x, y, up), 3);
        int b = store.add(ESPACE, make_espace(nullptr, x, y, down), 3, 'n');
        EXPECT_EQ(0, wr_axis_catia(ws, &model, store.at(a), &element));
        EXPECT_EQ("AXE1    ", written_record(ws, element).substr(24, 8));
        // A name still pending here would go to the next system, which has none of its own.
        EXPECT_EQ(nullptr, ws->pending_axis_name);
        EXPECT_EQ(0, wr_axis_catia(ws, &model, store.at(b), &element));
        rec = written_record(ws, element);
        EXPECT_EQ("*AXI2   ", rec.substr(24, 8));
        EXPECT_EQ(-1.0, model_double(rec, 40 + 64));
        e = written_entry(ws, get_cat_word(reinterpret_cast<const unsigned char *>(rec.data())));
        EXPECT_EQ(48, uint8_t(e[15]));
        EXPECT_EQ(0, uint8_t(e[12]) & 0x44);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}

TEST_F(CatWriteTest, AxesAndConstraintsNotWrittenAreReported)
{
    cwf_model m = model("a.model");
    m.writes = [&](cat_write_state *ws) {
        int model = 1, element = -7;
        test_store store;
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
        int a = store.add(ESPACE, make_espace("AXE1", x, y, z));
        const cst_point_code codes[1] = {{0, 0, 0}};
        const double values[] = {1, 2, 3};
        int c = store.add(CST, create_cst(CST_FULL, 1, 0, codes, values));
        // The DATA work file refuses the records: both writers say so.
        ws->work[CAT_T3].reading = 1;
        EXPECT_EQ(4, wr_axis_catia(ws, &model, store.at(a), &element));
        // The name is dropped on failure too, otherwise an axis system written later could take it
        // over.
        EXPECT_EQ(nullptr, ws->pending_axis_name);
        EXPECT_EQ(4, wr_cst_catia(ws, &model, store.at(c), &element));
        ws->work[CAT_T3].reading = 0;
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}

TEST_F(CatWriteTest, TheTextAngleVariableIsReadOncePerRun)
{
    set_env("QX_CATIAV4_USE_TEXT_ANGLE", "");
    cat_write_state *ws = create_cat_write_state();
    ASSERT_NE(nullptr, ws);
    EXPECT_EQ(1, ws->opts.text_angle);
    // The variable is taken when the state is made, so removing it leaves that state's option at
    // 1. Defaults set afterwards look at it again and give 0.
    set_env("QX_CATIAV4_USE_TEXT_ANGLE", nullptr);
    EXPECT_EQ(1, ws->opts.text_angle);
    free_cat_write_state(&ws);
    cat_write_options o;
    set_default_cat_write_options(&o);
    EXPECT_EQ(0, o.text_angle);
}
