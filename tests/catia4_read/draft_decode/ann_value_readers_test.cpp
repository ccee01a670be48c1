// The value-section readers of sub-record 161: symbol values and their
// classes, text spacing, frame values and the measure of a curvilinear
// length, at the positions the annotation's optional items give them.
#include "catia4_read/draft_decode/ann_value_readers.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"

#include <cstring>

class AnnValueReaderTest : public AnnModelTest {
protected:
    // A 4-byte big-endian IEEE real at byte `at` of sub-record 161; with
    // empty sections 1 to 4 real(k) is at byte 4 x (4 + k), half(k) at
    // 2 x (8 + k) and byte(k) at 16 + k.
    static void set_real(tmw_model &m, int position, size_t at, float value)
    {
        uint32_t bits = 0;
        memcpy(&bits, &value, 4);
        set_half(m, position, 161, at, int(bits >> 16));
        set_half(m, position, 161, at + 2, int(bits & 0xFFFF));
    }
    static void lengthen_161(tmw_model &m, int position) { set_byte(m, position, 161, 191, 0); }
};

TEST_F(AnnValueReaderTest, SymbolCodesOutsideTheTableReadAsPlainSymbols)
{
    tmw_model m = base_model();
    const int at = add(m, distance());
    lengthen_161(m, at);
    set_half(m, at, 161, 22, 20);  // half(3): symbol code 1
    set_half(m, at, 161, 24, 5);   // half(4): the symbol integer
    set_real(m, at, 68, 2.5f);     // real(13): scale
    set_real(m, at, 112, 4.0f);    // real(24): length
    const int good = add(m, distance());
    lengthen_161(m, good);
    set_half(m, good, 161, 22, 6);
    load(m);
    int c1 = -1, c2 = -1, c3 = -1, k1 = -1, k2 = -1, k3 = -1, si = -1, sc = -1, one = -1;
    double rc = -1, rd = -1, length = -1, scale = -1;
    ASSERT_EQ(0, get_ann_symbol_size_catia(offset_of(m, at), &c1, &c2, &c3, &k1, &k2, &k3, &si, &sc, &one, &rc, &rd,
                                           &length, &scale));
    EXPECT_EQ(1, c1);
    EXPECT_EQ(2, k1);
    EXPECT_EQ(0, c2);
    EXPECT_EQ(0, k2);
    EXPECT_EQ(0, c3);
    EXPECT_EQ(5, si);
    EXPECT_EQ(5, sc);
    EXPECT_EQ(1, one);
    EXPECT_DOUBLE_EQ(2.5, scale);
    EXPECT_DOUBLE_EQ(4.0, length);
    ASSERT_EQ(0, get_ann_symbol_size_catia(offset_of(m, good), &c1, &c2, &c3, &k1, &k2, &k3, &si, &sc, &one, &rc, &rd,
                                           &length, &scale));
    EXPECT_EQ(6, c1);
    EXPECT_EQ(1, k1);
    tmw_annotation text = distance();
    text.type = 9;
    m = base_model();
    const int simple = add(m, text);
    load(m);
    // A simple text has no layout of a dimension: the layout flags fail
    // (-5) and the reader gives their code less 10.
    EXPECT_EQ(-15, get_ann_symbol_size_catia(offset_of(m, simple), &c1, &c2, &c3, &k1, &k2, &k3, &si, &sc, &one, &rc,
                                             &rd, &length, &scale));
}

TEST_F(AnnValueReaderTest, TextSpacingAndTheGapOfADualValue)
{
    tmw_model m = base_model();
    const int single = add(m, distance());
    lengthen_161(m, single);
    set_real(m, single, 44, 1.5f);   // real(7): side gap
    set_real(m, single, 72, 0.75f);  // real(14): value gap
    tmw_annotation two = distance();
    two.values = {25.4, 1};
    const int dual = add(m, two);
    lengthen_161(m, dual);
    set_real(m, dual, 44, 1.5f);
    set_real(m, dual, 92, 0.75f);  // real(19), h = 5 with a dual value
    const int ansi = add(m, distance(2));
    lengthen_161(m, ansi);
    set_real(m, ansi, 72, 0.75f);
    load(m);
    struct {
        int position;
        float value_gap, side_gap;
    } cases[] = {{single, 0.75f, 1.5f}, {dual, 1.0f, 1.5f}, {ansi, 0.0f, 0.0f}};
    for (auto &c : cases) {
        float value_gap = -1, side_gap = -1, group_gap = -1;
        int side = -7;
        ASSERT_EQ(0, get_ann_text_spacing_catia(offset_of(m, c.position), &value_gap, &side_gap, &group_gap, &side));
        EXPECT_FLOAT_EQ(c.value_gap, value_gap) << c.position;
        EXPECT_FLOAT_EQ(c.side_gap, side_gap) << c.position;
        EXPECT_FLOAT_EQ(0.0f, group_gap);
        EXPECT_EQ(-7, side);  // no second group: the side is not written
    }
}

TEST_F(AnnValueReaderTest, ThirdFrameCodeOfChamfers)
{
    tmw_model m = base_model();
    auto chamfer = [&](int second_code) {
        tmw_annotation a = distance();
        a.type = 6;
        a.values = {1, 2};
        a.formats = {tmw_ann_format{}, tmw_ann_format{0.01, second_code, 1, 0, 1}};
        const int at = add(m, a);
        set_byte(m, at, 161, 21, 3);  // byte(5): value frame code
        set_byte(m, at, 161, 22, 1);  // byte(6): dual frame code
        set_byte(m, at, 161, 23, 4);  // byte(7): third frame code
        set_half(m, at, 161, 16, 5);  // half(0): contour colour
        return at;
    };
    const int dual = chamfer(2);   // formats differ: a dual value
    const int plain = chamfer(1);  // a chamfer of two values
    load(m);
    struct {
        int position, dual_frame, third;
    } cases[] = {{dual, 1, 0}, {plain, 0, 4}};
    for (auto &c : cases) {
        int frame = -1, value_frame = -1, dual_frame = -1, third = -1, contour = -1, interior = -1;
        double thickness = -1;
        ASSERT_EQ(0, get_ann_frame_values_catia(offset_of(m, c.position), &frame, &value_frame, &dual_frame, &third,
                                                &thickness, &contour, &interior));
        EXPECT_EQ(3, value_frame);
        EXPECT_EQ(c.dual_frame, dual_frame) << c.position;
        EXPECT_EQ(c.third, third) << c.position;
        EXPECT_EQ(5, contour);
        EXPECT_EQ(0, interior);
    }
}

TEST_F(AnnValueReaderTest, CurvilinearLengthExtraComponent)
{
    tmw_model m = base_model();
    tmw_annotation length = distance();
    length.type = 2;
    length.subtype = 2;
    const int with = add(m, length);
    set_byte(m, with, 161, 21, 2);  // byte(5) under ISO
    const int without = add(m, length);
    length.subtype = 1;
    const int other = add(m, length);
    set_byte(m, other, 161, 21, 2);
    load(m);
    struct {
        int position, flag;
    } cases[] = {{with, 1}, {without, 0}, {other, 0}};
    for (auto &c : cases) {
        int flag = -1;
        ASSERT_EQ(0, has_ann_length_extra_catia(offset_of(m, c.position), &flag));
        EXPECT_EQ(c.flag, flag) << c.position;
    }
}

TEST_F(AnnValueReaderTest, SimpleTextPositionAndItsFiveCodes)
{
    // Without category or frame description: the point from real(6) and
    // the codes from B + 8, B + 9, B + 10, B + 6 and B + 13 (ISO), all
    // two lower under ANSI (B is byte 16 with empty sections).
    tmw_model m = base_model();
    tmw_annotation text = distance();
    text.type = 9;
    text.texts = {{9, 1, "ABC"}};
    const int iso = add(m, text, 98, 2);
    text.standard = 2;
    const int ansi = add(m, text, 98, 2);
    for (int at : {iso, ansi}) {
        const size_t down = at == ansi ? 2 : 0;
        set_real(m, at, 40, 12.5f);
        set_half(m, at, 161, 16, 7);  // half(0)
        const int bytes[][2] = {{24, 1}, {25, 2}, {26, 3}, {22, 4}, {29, 5}};
        for (auto &b : bytes)
            set_byte(m, at, 161, size_t(b[0]) - down, b[1]);
    }
    load(m);
    for (int at : {iso, ansi}) {
        double point[3] = {-1, -1, -1};
        int codes[3] = {-1, -1, -1}, position = -1, fourth = -1, direction = -1, orientation = -1, writing = -1;
        ASSERT_EQ(0, get_ann_text_params_catia(offset_of(m, at), 9, point, codes, &position, &fourth, &direction,
                                               &orientation, &writing));
        EXPECT_DOUBLE_EQ(12.5, point[0]);
        EXPECT_EQ(0, point[1]);
        EXPECT_EQ(7, codes[0]);
        EXPECT_EQ(0, codes[1]);
        EXPECT_EQ(1, fourth) << at;
        EXPECT_EQ(2, position) << at;
        EXPECT_EQ(3, direction) << at;
        EXPECT_EQ(4, orientation) << at;
        EXPECT_EQ(5, writing) << at;
    }
    m = base_model();
    const int none = add(m, text, 98, 2);
    drop_sub(m, none, 161);
    load(m);
    double point[3];
    int codes[3], c = 0;
    EXPECT_EQ(-2, get_ann_text_params_catia(offset_of(m, none), 9, point, codes, &c, &c, &c, &c, &c));
}
