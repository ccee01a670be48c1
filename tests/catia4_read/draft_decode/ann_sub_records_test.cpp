// The annotation sub-records: bounded reads, the reals of both machine
// forms, the sizes of text items, leader groups and descriptions, and the
// held description standing in for every element's sub-records.
#include "catia4_read/draft_decode/ann_sub_records.h"
#include "catia4_read/file/element_access.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"

#include <cmath>
#include <cstring>

namespace {
draft_span ann_test_span(tmw_bytes &b)
{
    return draft_span{b.data(), int(b.size())};
}

void ann_test_put_half(tmw_bytes &b, size_t at, int v)
{
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}
}  // namespace

TEST(DraftSpan, ReadsStopAtTheEndOfTheSubRecord)
{
    tmw_bytes b = {0x12, 0x34, 0xFF, 0x80};
    draft_span s = ann_test_span(b);
    int v = 0;
    EXPECT_EQ(0, span_half(&s, 2, &v));
    EXPECT_EQ(-128, v);
    EXPECT_EQ(0, span_unsigned_half(&s, 2, &v));
    EXPECT_EQ(0xFF80, v);
    EXPECT_EQ(0, span_signed_byte(&s, 2, &v));
    EXPECT_EQ(-1, v);
    v = 7;
    for (int at : {3, 4, -1}) {
        EXPECT_EQ(SPAN_SHORT, span_half(&s, at, &v)) << at;
        EXPECT_EQ(7, v);
    }
    double d = 0;
    EXPECT_EQ(SPAN_SHORT, span_real8(&s, 0, &d));
    EXPECT_EQ(0, span_real4(&s, 0, &d));
    draft_span none = {nullptr, 0};
    EXPECT_EQ(SPAN_SHORT, span_byte(&none, 0, &v));
}

TEST(AnnSubRecords, TextItemsTakeTheirLengthRoundedToWordsAndAGapAfterAnotherGroup)
{
    // Items with L = 5 and L = 4 occupy 14 + 2 x 2 = 18 and 14 + 2 x 1 = 16
    // half-words; an item of another group than the first is followed by 4
    // half-words when another item fits after it.
    struct {
        std::vector<tmw_ann_text> items;
        std::vector<int> starts;  // half-word index of each item
    } cases[] = {
        {{{9, 1, "ABCDE"}, {9, 1, "FGHI"}, {9, 1, "J"}}, {12, 30, 46}},
        {{{9, 1, "ABCD"}, {9, 2, "EFGH"}, {9, 1, "X"}}, {12, 28, 48}},
    };
    for (auto &c : cases) {
        tmw_annotation a;
        a.type = 9;
        a.texts = c.items;
        tmw_sub_record s165 = tmw_annotation_subs(a, TMW_AIX)[5];
        ASSERT_EQ(165, s165.number);
        draft_span s = ann_test_span(s165.data);
        ann_text_walk w;
        ASSERT_EQ(0, start_ann_text_walk(&s, &w));
        EXPECT_EQ(int(c.items.size()), w.count);
        ann_text_item item;
        for (size_t k = 0; k < c.starts.size(); ++k) {
            ASSERT_EQ(1, next_ann_text_item(&s, &w, &item)) << k;
            EXPECT_EQ(c.starts[k], item.q) << k;
            EXPECT_EQ(int(c.items[k].chars.size()), item.length);
            EXPECT_EQ(c.items[k].group, item.group);
        }
        EXPECT_EQ(0, next_ann_text_item(&s, &w, &item));
    }
}

TEST(AnnSubRecords, TextWalkThatRunsOutBeforeTheAnnouncedItemsFails)
{
    tmw_annotation a;
    a.type = 9;
    a.texts = {{9, 1, "ABC"}};
    tmw_sub_record s165 = tmw_annotation_subs(a, TMW_AIX)[5];
    ann_test_put_half(s165.data, 2, 5);  // five announced, one there
    draft_span s = ann_test_span(s165.data);
    ann_text_walk w;
    ann_text_item item;
    ASSERT_EQ(0, start_ann_text_walk(&s, &w));
    EXPECT_EQ(1, next_ann_text_item(&s, &w, &item));
    EXPECT_EQ(ANN_RAN_OUT, next_ann_text_item(&s, &w, &item));
}

TEST(AnnSubRecords, LeaderGroupIsLongerByItsAttributeBlock)
{
    // A group at byte 56 with n = 2 points: 16 + 24 x 2 bytes when byte 11
    // is 8, 8 more otherwise.
    for (int attributes : {8, 0, 9}) {
        tmw_bytes b(200, 0);
        ann_test_put_half(b, 48, 2);
        b[56 + 8] = 2;
        b[56 + 11] = uint8_t(attributes);
        b[56 + 13] = 1;
        const int second = 56 + 64 + (attributes == 8 ? 0 : 8);
        b[size_t(second) + 8] = 3;
        b[size_t(second) + 11] = 8;
        b[size_t(second) + 13] = 2;
        draft_span s = ann_test_span(b);
        ann_leader_group g;
        ASSERT_EQ(0, ann_leader_group_at(&s, 56, &g));
        EXPECT_EQ(attributes == 8 ? 64 : 72, g.size) << attributes;
        int points = 0, last = 0;
        ASSERT_EQ(0, walk_ann_leader_groups(&s, &points, &last));
        EXPECT_EQ(5, points);
        EXPECT_EQ(2, last);
    }
    // A negative point count would step backwards: refused.
    tmw_bytes b(120, 0);
    ann_test_put_half(b, 48, 1);
    b[56 + 8] = 0xFE;
    draft_span s = ann_test_span(b);
    int points = 0, last = 0;
    EXPECT_EQ(SPAN_SHORT, walk_ann_leader_groups(&s, &points, &last));
}

TEST(AnnSubRecords, DescriptionSizesFollowTheClassAndTheMasks)
{
    struct {
        int type, subtype, ansi, dual, values, masks, cls, w, f, size;
    } cases[] = {
        // Mask A with bits 1, 2 and 4: SA = 6 + 4 x dual; bits 0, 1, 3: 8 + 4 x dual.
        {1, 0, 0, 0, 1, 0x16, 19, 0, 0, 6},
        {1, 0, 0, 1, 2, 0x16, 19, 0, 0, 10},
        {1, 0, 0, 0, 1, 0x0B, 19, 0, 0, 8},
        {1, 0, 0, 1, 2, 0x0B, 19, 0, 0, 12},
        // Mask B (bits 5 to 9) for class 38; the frame nibble adds F / 4.
        {1, 0, 0, 0, 1, 0x16 << 5, 38, 0, 8, 8},
        // A simple text's layout of four lines: 4 + 3 + 1.
        {9, 0, 0, 0, 0, 0, 39, 4, 0, 8},
        {9, 0, 0, 0, 0, 0, 39, 3, 0, 6},
        {1, 0, 0, 0, 0, 0, 39, 4, 0, 6},
        // Radius of subtype 3 in ANSI, and a chamfer with w = 2.
        {4, 3, 1, 0, 1, 0, 6, 1, 0, 10},
        {4, 3, 0, 0, 1, 0, 6, 1, 0, 12},
        {6, 0, 1, 0, 1, 0, 6, 2, 0, 10},
        {6, 0, 0, 0, 2, 0, 19, 0, 0, 6},
        {5, 1, 0, 0, 1, 0, 7, 0, 0, 12},
        {9, 0, 0, 0, 0, 0, 13, 5, 0, 12},
        {6, 0, 0, 0, 1, 0, 9, 5, 4, 13},
    };
    for (auto &c : cases) {
        ann_desc_context ctx = {c.type, c.subtype, c.ansi, c.dual, c.values, c.masks};
        int size = -1;
        ASSERT_EQ(0, ann_desc_size(&ctx, c.cls, c.w, c.f, &size)) << c.cls;
        EXPECT_EQ(c.size, size) << "type " << c.type << " class " << c.cls << " w " << c.w;
    }
    ann_desc_context ctx = {1, 0, 0, 0, 1, 0};
    int size = 0;
    for (int cls : {0, 11, 12, 21, 22, 25, 26, 27, 30, 31, 40})
        EXPECT_EQ(ANN_BAD_CLASS, ann_desc_size(&ctx, cls, 0, 0, &size)) << cls;
}

TEST(AnnSubRecords, SymbolAndExtensionWordPositions)
{
    EXPECT_EQ(24, ann_ext_code_position(ANN_DISTANCE, 0, 0));
    EXPECT_EQ(32 + 12, ann_ext_code_position(ANN_ANGULAR, 1, 0));
    EXPECT_EQ(24, ann_ext_code_position(ANN_CHAMFER, 1, 0));
    EXPECT_EQ(32, ann_ext_code_position(ANN_RADIUS, 0, 1));
    EXPECT_EQ(68, ann_symbols_position(ANN_DISTANCE, 0, 0, 0, 0));
    EXPECT_EQ(48, ann_symbols_position(ANN_DISTANCE, 0, 0, 0, 1));
    EXPECT_EQ(68 + 8, ann_symbols_position(ANN_LENGTH, 2, 0, 0, 0));
    EXPECT_EQ(68 + 16 + 8, ann_symbols_position(ANN_RADIUS, 2, 0, 1, 0));
    EXPECT_EQ(48 + 8, ann_symbols_position(ANN_DIAMETER, 2, 0, 0, 1));
}

class AnnSubRecordTest : public AnnModelTest {};

TEST_F(AnnSubRecordTest, AngleIsReadInTheModelsOwnForm)
{
    // The same angle written IBM hexadecimal in an MVS model and IEEE in an
    // AIX one reads the same.
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_model m = base_model(form);
        tmw_annotation a = distance();
        a.angle = 0.5235987755982988;
        a.position[0] = -12.25;
        a.position[1] = 1e5;
        const int at = add(m, a);
        load(m);
        EXPECT_EQ(form == TMW_MVS ? 1 : 0, translator_options.mvs);
        double angle = 0, position[2] = {0, 0};
        ASSERT_EQ(0, get_ann_angle_catia(offset_of(m, at), &angle));
        EXPECT_NEAR(a.angle, angle, 1e-15);
        ASSERT_EQ(0, get_ann_position_catia(offset_of(m, at), position));
        EXPECT_DOUBLE_EQ(-12.25, position[0]);
        EXPECT_DOUBLE_EQ(1e5, position[1]);
        reset_cat_state();
    }
}

TEST_F(AnnSubRecordTest, HeldDescriptionAnswersSubRecords160To166OfAnyElement)
{
    tmw_model m = base_model();
    tmw_annotation owner = distance();
    const int chain = tmw_add_annotation_chain(m, 1, "CHAIN", owner, {distance(), distance()}, 2, m.bpln_number);
    load(m);
    tmw_annotation held = distance();
    held.symbols = 5;
    held.type = ANN_ANGULAR;
    hold(held);
    // Sub-record 163 of the held description for any offset and occurrence.
    for (int offset : {0, 8, offset_of(m, chain), 123456}) {
        int length = 0, status = 0;
        unsigned char *s = read_cat_sub_record(offset, 163, 3, &length, &status);
        ASSERT_NE(nullptr, s) << offset;
        EXPECT_EQ(144, length);
        EXPECT_EQ(5, s[137]);
        free(s);
        int type = 0, subtype = 0;
        ASSERT_EQ(0, get_ann_type_catia(offset, &type, &subtype));
        EXPECT_EQ(ANN_ANGULAR, type);
    }
    // Sub-record 167 is not part of it: missing, not the whole description.
    int kind = -1;
    draft_span s;
    EXPECT_EQ(SPAN_MISSING, fetch_draft_span(offset_of(m, chain), 167, &s));
    EXPECT_EQ(nullptr, s.data);
    clear_cat_cur_buffer();
    ASSERT_EQ(0, fetch_draft_span(offset_of(m, chain), 167, &s));
    ASSERT_EQ(0, span_byte(&s, 4, &kind));
    EXPECT_EQ(2, kind);
    free_draft_span(&s);
}
