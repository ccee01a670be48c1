// The annotation accessors: standard and its environment override, link
// kinds and chain relations, the dual flag of chamfers, sub-text kinds,
// the description walk and its cache, layout flags and leader arrangement.
#include "catia4_read/draft_decode/ann_sub_records.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"

// Checks the functions that read single properties of an annotation, giving them a byte offset.
// Most tests follow one path: build a model in memory, alter or drop chosen sub-records, load it
// through a written file, then compare return codes and outputs. Offsets are taken after load, and
// alterations to a model come before it, because load writes the file from the model as it then
// stands. The cache test also takes a second path, where the annotation's bytes are held in a
// buffer and changed in place between calls.
class AnnAccessorTest : public AnnModelTest {};

TEST_F(AnnAccessorTest, EnvironmentStandardReplacesEveryAnnotationsOwn)
{
    tmw_model m = base_model();
    const int iso = add(m, distance(1));
    const int jis = add(m, distance(4));
    tmw_annotation bare = distance();
    const int none = add(m, bare);
    // Without this sub-record the accessor returns -2 and leaves its output alone.
    drop_sub(m, none, 160);
    load(m);
    struct {
        const char *value;  // null: unset
        // The value is read as a leading integer: "  +3x" skips the blanks, takes the sign and
        // stops at x, giving 3. "ANSI" has no digits and gives 0, not the annotation's own
        // standard, and -1 is passed through without a range check.
        int iso, jis;
    } cases[] = {{nullptr, 1, 4}, {"2", 2, 2}, {"  +3x", 3, 3}, {"ANSI", 0, 0}, {"-1", -1, -1}};
    for (auto &c : cases) {
        // The variable changes while the same model stays loaded, so an accessor that kept the
        // value of its first call would fail from the second row on.
        if (c.value)
            setenv("QX_CATIA4_DIM_STD", c.value, 1);
        else
            unsetenv("QX_CATIA4_DIM_STD");
        // No row expects -9, so a call that returned 0 without writing would be noticed.
        int s = -9;
        ASSERT_EQ(0, get_ann_std_catia(offset_of(m, iso), &s));
        EXPECT_EQ(c.iso, s) << (c.value ? c.value : "unset");
        ASSERT_EQ(0, get_ann_std_catia(offset_of(m, jis), &s));
        EXPECT_EQ(c.jis, s);
        // Without sub-record 160 the variable does not make a standard.
        s = -9;
        EXPECT_EQ(-2, get_ann_std_catia(offset_of(m, none), &s));
        EXPECT_EQ(-9, s);
    }
}

TEST_F(AnnAccessorTest, LinkKindsAndChainPositionsOfAChain)
{
    tmw_model m = base_model();
    tmw_annotation owner = distance();
    owner.linked = true;
    tmw_annotation member = distance();
    member.linked = true;
    // The returned position is the owner's and the members follow it directly, so chain + 2 is the
    // middle one. The 3 passed after the member list comes back as the chain kind of the members,
    // while the owner reports 0.
    const int chain = tmw_add_annotation_chain(m, 1, "CHAIN", owner, {member, member, member}, 3, m.bpln_number);
    tmw_annotation loose = distance();
    const int plain = add(m, loose);
    // Without the linked flag the link kind is 0, yet the chain positions still count: with two
    // members they are 1 and 3, and no member is a middle one.
    const int unlinked = tmw_add_annotation_chain(m, 1, "LOOSE", loose, {loose, loose}, 1, m.bpln_number);
    load(m);
    // Owner 4/0; the first member (first pointer to the owner) 1/1, the
    // middle one 2/2, the last (second pointer to the owner) 3/3.
    struct {
        int position, link_kind, chain_pos, chain_kind;
    } cases[] = {{chain, 4, 0, 0}, {chain + 1, 1, 1, 3},    {chain + 2, 2, 2, 3},   {chain + 3, 3, 3, 3},
                 {plain, 0, 0, 0}, {unlinked + 1, 0, 1, 1}, {unlinked + 2, 0, 3, 1}};
    for (auto &c : cases) {
        int kind = -1, pos = -1, chain_kind = -1;
        ASSERT_EQ(0, get_ann_link_kind_catia(offset_of(m, c.position), &kind)) << c.position;
        EXPECT_EQ(c.link_kind, kind) << c.position;
        ASSERT_EQ(0, get_ann_chain_pos_catia(offset_of(m, c.position), &pos));
        EXPECT_EQ(c.chain_pos, pos) << c.position;
        ASSERT_EQ(0, get_ann_chain_kind_catia(offset_of(m, c.position), &chain_kind));
        EXPECT_EQ(c.chain_kind, chain_kind) << c.position;
    }
}

TEST_F(AnnAccessorTest, ChainKindOfARingWithoutOwnerEndsWithinTheElementCount)
{
    tmw_model m = base_model();
    // The ring's pointers lead only to its own members, so a search for the owner must be cut off.
    // It then returns -4 and sets the kind to 0.
    const int ring = add_ownerless_ring(m, distance());
    tmw_annotation owner = distance();
    const int chain = tmw_add_annotation_chain(m, 1, "NO167", owner, {distance()}, 1, m.bpln_number);
    // The sub-record is dropped from the owner but the member is asked, so the -6 below shows that
    // a member's chain kind depends on its owner's data.
    drop_sub(m, chain, 167);
    load(m);
    int kind = -1;
    EXPECT_EQ(-4, get_ann_chain_kind_catia(offset_of(m, ring), &kind));
    EXPECT_EQ(0, kind);
    EXPECT_EQ(-6, get_ann_chain_kind_catia(offset_of(m, chain + 1), &kind));
}

TEST_F(AnnAccessorTest, DualFlagOfChamfersFollowsTheirDisplayFormats)
{
    // For type 6 with two values, formats 1 and 2 give dual, while 1 and 1, 1 and 12, or 7 and 2
    // do not. Four values are dual even with equal formats, and three are an error that leaves the
    // output at -1. Type 1 goes by its number of values: two are dual with equal formats, one is
    // not.
    struct {
        int type, values, f0, f1, result, dual;
    } cases[] = {
        {6, 2, 1, 2, 0, 1}, {6, 2, 1, 1, 0, 0},   {6, 2, 1, 12, 0, 0}, {6, 2, 7, 2, 0, 0}, {6, 1, 1, 2, 0, 0},
        {6, 4, 1, 1, 0, 1}, {6, 3, 1, 2, -4, -1}, {1, 2, 1, 1, 0, 1},  {1, 1, 1, 1, 0, 0},
    };
    tmw_model m = base_model();
    std::vector<int> at;
    for (auto &c : cases) {
        tmw_annotation a = distance();
        a.type = c.type;
        a.values = std::vector<double>(size_t(c.values), 1.0);
        at.push_back(add(m, a));
        // The two display formats are half-words 32 bytes apart. set_half lengthens a sub-record
        // that is too short, so the row with one value can carry a second format as well.
        set_half(m, at.back(), 164, 28, c.f0);
        set_half(m, at.back(), 164, 60, c.f1);
    }
    tmw_annotation none = distance();
    const int missing = add(m, none);
    drop_sub(m, missing, 164);
    load(m);
    for (size_t k = 0; k < at.size(); ++k) {
        int dual = -1;
        EXPECT_EQ(cases[k].result, get_ann_dual_flag_catia(offset_of(m, at[k]), &dual)) << k;
        EXPECT_EQ(cases[k].dual, dual) << k;
    }
    int dual = -1;
    EXPECT_EQ(-6, get_ann_dual_flag_catia(offset_of(m, missing), &dual));
}

TEST_F(AnnAccessorTest, SubTextKindsMarkTheirSlots)
{
    tmw_model m = base_model();
    tmw_annotation main_only = distance(), several = distance();
    main_only.texts = {{9, 1, "MAIN"}};
    several.texts = {{3, 1, "A"}, {14, 1, "B"}, {11, 1, "C"}, {7, 1, "D"}};
    const int a = add(m, main_only), b = add(m, several);
    load(m);
    int slots[ANN_SUBTEXT_SLOTS];
    ASSERT_EQ(0, get_ann_subtext_kinds_catia(offset_of(m, a), slots));
    for (int k = 0; k < ANN_SUBTEXT_SLOTS; ++k)
        EXPECT_EQ(1, slots[k]) << k;
    ASSERT_EQ(0, get_ann_subtext_kinds_catia(offset_of(m, b), slots));
    // Four sub-texts raise only three slots to 2, so the number of texts cannot be told from the
    // marked slots.
    for (int k = 0; k < ANN_SUBTEXT_SLOTS; ++k)
        EXPECT_EQ(k == 0 || k == 5 || k == 11 ? 2 : 1, slots[k]) << k;
    ann_layout_flags f;
    ASSERT_EQ(0, get_ann_layout_flags_catia(offset_of(m, b), &f));
    EXPECT_EQ(1, f.first_subtexts);
    EXPECT_EQ(1, f.second_subtexts);
}

TEST_F(AnnAccessorTest, DescriptionWalkFindsCategoryAndFrame)
{
    tmw_model m = base_model();
    tmw_annotation a = distance();
    // A class-19 description with mask A bits 1, 2 and 4 (6 half-words),
    // then a framed one of category 10 whose frame code 7 lies three
    // half-words before its end.
    a.desc_count = 2;
    // 0x16 is binary 10110, hence bits 1, 2 and 4.
    a.masks = 0x16;
    // The high byte of a description's first half-word is its class, the low byte its category
    // with 0x80 as the frame bit: 0x8A is 0x80 + 10. The second description starts at index 6 and
    // the list ends at 18, so the frame code sits at index 15.
    a.descs = {19 << 8, 0, 0, 0, 0, 0, (8 << 8) | 0x8A, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0};
    const int at = add(m, a);
    tmw_annotation bad = a;
    // Class 11 stops the walk with -4 at the first description, so the good one behind it is not
    // reached and category keeps its 99.
    bad.descs[0] = 11 << 8;
    const int broken = add(m, bad);
    load(m);
    int cflag = -1, category = 99, fflag = -1, fcode = -1;
    ASSERT_EQ(0, get_ann_desc_flags_catia(offset_of(m, at), 1, 0, 0, &cflag, &category, &fflag, &fcode));
    EXPECT_EQ(1, cflag);
    // The output is a code, not the stored category: 10 gives 2 here, and the cache test below
    // gets 3 for 9 and 1 for 12.
    EXPECT_EQ(2, category);
    EXPECT_EQ(1, fflag);
    EXPECT_EQ(7, fcode);
    category = 99;
    EXPECT_EQ(-4, get_ann_desc_flags_catia(offset_of(m, broken), 1, 0, 0, &cflag, &category, &fflag, &fcode));
    EXPECT_EQ(99, category);
}

TEST_F(AnnAccessorTest, DescriptionWalkCacheHoldsOnlyForTheSameModelElementAndArguments)
{
    tmw_annotation a = distance();
    a.desc_count = 1;
    a.descs = {(8 << 8) | 0x09, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    hold(a);
    int cflag = 0, category = 0, fflag = 0, fcode = 0;
    ASSERT_EQ(0, get_ann_desc_flags_catia(8, 1, 0, 0, &cflag, &category, &fflag, &fcode));
    EXPECT_EQ(1, cflag);
    EXPECT_EQ(3, category);
    // The held bytes change behind the walk's back: a second walk of the
    // same element with the same arguments is answered from the cache.
    // Sub-record 166 follows 160 to 165, whose lengths in double words are
    // the odd 32-bit words of the header; its first description is at 10.
    size_t at = 64;
    // Adds the lowest byte of each big-endian length word, byte 7 for k = 0 up to byte 47 for k =
    // 5. This holds while each length stays below 256 double words.
    for (int k = 0; k < 6; ++k)
        at += 8 * size_t(held_[size_t(4 * (1 + 2 * k) + 3)]);
    // Confirms that the computed place is the category byte, since overwriting another byte would
    // prove nothing about the cache.
    ASSERT_EQ(0x09, held_[at + 11]);
    held_[at + 11] = 0x00;  // category 0
    // Cleared so that the 1 expected below must be written by the second call and cannot be left
    // over from the first.
    cflag = 0;
    ASSERT_EQ(0, get_ann_desc_flags_catia(8, 1, 0, 0, &cflag, &category, &fflag, &fcode));
    EXPECT_EQ(1, cflag);
    // Other arguments walk again.
    ASSERT_EQ(0, get_ann_desc_flags_catia(8, 1, 0, 1, &cflag, &category, &fflag, &fcode));
    EXPECT_EQ(0, cflag);
    // So does another held description at the same offset.
    a.descs[0] = (8 << 8) | 0x0C;
    hold(a);
    ASSERT_EQ(0, get_ann_desc_flags_catia(8, 1, 0, 0, &cflag, &category, &fflag, &fcode));
    EXPECT_EQ(1, cflag);
    EXPECT_EQ(1, category);
    clear_cat_cur_buffer();
    // And another model whose element sits at the same offset.
    for (int cat : {0x0A, 0x09}) {
        tmw_model m = base_model();
        tmw_annotation b = a;
        // The two models differ only in this category byte, so the element keeps its size and
        // offset, and a stale answer would show as 2 where 3 is expected.
        b.descs[0] = (8 << 8) | cat;
        const int at = add(m, b);
        load(m);
        ASSERT_EQ(0, get_ann_desc_flags_catia(offset_of(m, at), 1, 0, 0, &cflag, &category, &fflag, &fcode));
        EXPECT_EQ(cat == 0x0A ? 2 : 3, category);
        reset_cat_state();
    }
}

TEST_F(AnnAccessorTest, LeaderArrangementOfALinkedIsoDistance)
{
    tmw_model m = base_model();
    tmw_annotation a = distance();
    a.linked = true;
    const int iso = add(m, a);
    a.standard = 2;
    const int ansi = add(m, a);
    tmw_annotation unlinked = distance();
    const int plain = add(m, unlinked);
    // All flags 0 and empty sections: section 5 starts at byte B = 16.
    for (int k : {42, 43, 45, 50})
        set_byte(m, iso, 161, size_t(16 + k), k);
    // For standard 2 the same four bytes lie 7 lower, 35 against 42. They hold 100 + k, so an
    // expected 135 can only come from byte 16 + 35.
    for (int k : {35, 36, 38, 43})
        set_byte(m, ansi, 161, size_t(16 + k), 100 + k);
    load(m);
    int position = 0, extension = 0, shift = 0, text = -1;
    ASSERT_EQ(0, get_ann_leader_arrangement_catia(offset_of(m, iso), &position, &extension, &shift, &text));
    // Each byte holds its own distance from B, so the expected value names the byte an output was
    // read from.
    EXPECT_EQ(42, text);
    EXPECT_EQ(43, extension);
    EXPECT_EQ(45, position);
    EXPECT_EQ(50, shift);
    ASSERT_EQ(0, get_ann_leader_arrangement_catia(offset_of(m, ansi), &position, &extension, &shift, &text));
    EXPECT_EQ(135, text);
    EXPECT_EQ(136, extension);
    EXPECT_EQ(138, position);
    EXPECT_EQ(143, shift);
    EXPECT_EQ(-3, get_ann_leader_arrangement_catia(offset_of(m, plain), &position, &extension, &shift, &text));
}
