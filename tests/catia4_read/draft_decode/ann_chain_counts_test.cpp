// Walking an annotation chain, the general data of gyratp and the basic
// counts, on the example annotations and on annotations of each kind.
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/ann_sub_records.h"
#include "tests/catia4_read/draft_decode/ann_fixture.h"

// Checks three layers of annotation reading: stepping through a chain one element per call, the
// general data gyratp gives for an element, and the counts of symbols, dimension line components,
// texts and masks. The walk and gyratp take element ids and report through an error argument,
// while the counts take byte offsets and return a code. Models are built and patched byte by byte,
// then loaded before ids or offsets are taken. Outputs start from values that a correct call must
// replace.
class AnnChainTest : public AnnModelTest {};

TEST_F(AnnChainTest, WalkOverARingStopsBeforeItsStart)
{
    tmw_model m = base_model();
    const int a = add_ownerless_ring(m, distance());
    load(m);
    const int model = 1, start = id_of(m, a);
    // A previous id of 0 starts a walk. Later calls pass the id just returned, so the caller
    // carries the position between calls.
    int previous = 0, next = -7, last = -7, error = -7;
    std::vector<int> seen;
    // The ring needs three calls: two give the other members and the third gives 0. The limit of
    // five keeps a walk that never ends from hanging the test.
    for (int k = 0; k < 5; ++k) {
        get_next_ann_catia(&model, &start, &previous, &next, &last, &error);
        ASSERT_EQ(0, error);
        if (next == 0)
            break;
        seen.push_back(next);
        previous = next;
    }
    // The start element itself is not reported, only the two others in pointer order.
    EXPECT_EQ((std::vector<int>{id_of(m, a + 1), id_of(m, a + 2)}), seen);
    EXPECT_EQ(0, next);
    EXPECT_EQ(1, last);
    // An element without chain pointers ends the walk with 1994.
    const int lone = id_of(m, 1);
    // Back to 0, because the last id of the ring would not start a new walk.
    previous = 0;
    get_next_ann_catia(&model, &lone, &previous, &next, &last, &error);
    EXPECT_EQ(0, next);
    EXPECT_EQ(1994, error);
}

TEST_F(AnnChainTest, GeneralDataOfEachKind)
{
    tmw_model m = base_model();
    tmw_annotation text;
    text.type = 9;
    text.linked = true;
    text.texts = {{9, 1, "T"}};
    const int t = add(m, text, 98, 2);
    tmw_annotation single = distance();
    const int d = add(m, single);
    set_half(m, d, 163, 48, 1);  // one extension line
    tmw_annotation radius = distance();
    radius.type = 4;
    const int r = add(m, radius);
    // This byte makes the radius report plot 2, where the plain distance reports 1.
    set_byte(m, r, 163, 2, 4);
    tmw_annotation chamfer = distance();
    chamfer.type = 6;
    chamfer.symbols = 2;
    const int c2 = add(m, chamfer);
    // With three symbols in place of two, the chamfer's plot drops from 1 to 0.
    chamfer.symbols = 3;
    const int c3 = add(m, chamfer);
    tmw_annotation slope = distance();
    slope.type = 7;
    const int s = add(m, slope);
    const int chain = tmw_add_annotation_chain(m, 1, "CHAIN", distance(), {distance()}, 1, m.bpln_number);
    load(m);
    // The kind is not simply the annotation type: type 7 gives kind 0 and type 0, and a chain
    // member gives kind 0 but keeps type 1. Arrangement is 3 for the linked text, 2 for the single
    // extension line and 1 in the other rows.
    struct {
        int position, kind, subtype, type, arrangement, plot, error;
    } cases[] = {
        {t, 98, 2, 9, 3, 1, 0},  {d, 98, 1, 1, 2, 1, 0}, {r, 98, 1, 4, 1, 2, 0},        {c2, 98, 1, 6, 1, 1, 0},
        {c3, 98, 1, 6, 1, 0, 0}, {s, 0, 1, 0, 1, 1, 0},  {chain + 1, 0, 0, 1, 1, 1, 0}, {1, 0, 0, 0, 1, 1, 1994},
    };
    const int model = 1;
    for (auto &c : cases) {
        const int jent = id_of(m, c.position);
        int kind = -1, subtype = -1, constant = -1, type = -1, ann_subtype = -1, arrangement = -1, plot = -1,
            error = -1;
        gyratp(&model, &jent, &kind, &subtype, &constant, &type, &ann_subtype, &arrangement, &plot, &error);
        EXPECT_EQ(c.error, error) << c.position;
        // With error 1994 only the code is compared, so the other numbers in that row are not
        // expectations.
        if (c.error != 0)
            continue;
        EXPECT_EQ(c.kind, kind) << c.position;
        EXPECT_EQ(c.subtype, subtype) << c.position;
        EXPECT_EQ(1, constant);
        EXPECT_EQ(c.type, type) << c.position;
        EXPECT_EQ(c.arrangement, arrangement) << c.position;
        EXPECT_EQ(c.plot, plot) << c.position;
    }
}

TEST_F(AnnChainTest, CountsOfTheExampleAnnotations)
{
    // Both forms of the model must give the same counts, which guards against reading numbers in
    // the layout of one form only.
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_model m = base_model(form);
        const std::vector<int> at = tmw_add_example_annotations(m, 1, m.bpln_number);
        load(m);
        struct {
            int position, symbols, components, texts, masks;
        } cases[] = {{at[0], 0, 0, 1, 0}, {at[1], 2, 1, 0, 0}, {at[2], 2, 1, 0, 1}, {at[3] + 2, 2, 1, 0, 0}};
        for (auto &c : cases) {
            const int o = offset_of(m, c.position);
            int n = -1;
            ASSERT_EQ(0, count_ann_symbols_catia(o, &n));
            EXPECT_EQ(c.symbols, n) << c.position;
            ASSERT_EQ(0, count_ann_dim_line_components_catia(o, &n));
            EXPECT_EQ(c.components, n) << c.position;
            ASSERT_EQ(0, count_ann_text_items_catia(o, &n));
            EXPECT_EQ(c.texts, n) << c.position;
            ASSERT_EQ(0, count_ann_masks_catia(o, &n));
            EXPECT_EQ(c.masks, n) << c.position;
        }
        // Clears the reader's state before the model of the next form is loaded.
        reset_cat_state();
    }
}

TEST_F(AnnChainTest, DimensionLineComponentsOfSecondGroupsAndLeaders)
{
    tmw_model m = base_model();
    // A second group (byte 4 = 2) of size 3 (byte 42): three plus one.
    tmw_annotation grouped = distance();
    const int g = add(m, grouped);
    set_byte(m, g, 163, 4, 2);
    set_byte(m, g, 163, 42, 3);
    // The same linked, with its leader position 3 and shift flag 1 at
    // B + 11 + 45 and B + 11 + 50 (the second group moves them by 11).
    grouped.linked = true;
    const int shifted = add(m, grouped);
    set_byte(m, shifted, 163, 4, 2);
    set_byte(m, shifted, 163, 42, 3);
    // B is 16 here, so the flag lands on byte 77. It takes one off the count of the same group, 3
    // in place of 4.
    set_byte(m, shifted, 161, 16 + 11 + 50, 1);
    // An angular annotation takes its group size from byte 58.
    tmw_annotation angular = distance();
    angular.type = 3;
    const int an = add(m, angular);
    set_byte(m, an, 163, 4, 2);
    set_byte(m, an, 163, 58, 1);
    // A decoy: reading the group size from byte 42, as for a distance, would give 9 + 1 = 10 in
    // place of 1 + 1 = 2.
    set_byte(m, an, 163, 42, 9);
    // Texts with leader: last leader code 2, and 0; both have none.
    std::vector<int> leaders;
    for (int code : {2, 0}) {
        tmw_annotation leader;
        leader.type = 15;
        leader.texts = {{9, 1, "L"}};
        leaders.push_back(add(m, leader));
        set_half(m, leaders.back(), 163, 48, 1);
        set_byte(m, leaders.back(), 163, 56 + 8, 2);
        set_byte(m, leaders.back(), 163, 56 + 11, 8);
        // The last leader code is the only byte in which the two leader texts differ, and the
        // count is 0 for both.
        set_byte(m, leaders.back(), 163, 56 + 13, code);
    }
    // A chamfer built from its leader components (byte 69 = 2) counts byte 5.
    tmw_annotation chamfer = distance();
    chamfer.type = 6;
    chamfer.components = 3;
    const int ch = add(m, chamfer);
    set_byte(m, ch, 163, 69, 2);
    // The same chamfer without byte 69 set counts 1, although it too was built with three
    // components.
    const int ch1 = add(m, chamfer);
    load(m);
    struct {
        int position, count;
    } cases[] = {{g, 4}, {shifted, 3}, {an, 2}, {leaders[0], 0}, {leaders[1], 0}, {ch, 3}, {ch1, 1}};
    for (auto &c : cases) {
        // A count that added to the caller's value, or returned early without writing, would leave
        // at least 7, which no row expects.
        int n = 7;  // a caller's value on entry
        ASSERT_EQ(0, count_ann_dim_line_components_catia(offset_of(m, c.position), &n)) << c.position;
        EXPECT_EQ(c.count, n) << c.position;
    }
    int symbols = -1;
    ASSERT_EQ(0, count_ann_symbols_catia(offset_of(m, leaders[0]), &symbols));
    EXPECT_EQ(2, symbols);
}

// The codes belong to each function and are not shared: a missing sub-record 160 gives -4 for
// components, -12 for symbols and -2 for masks, while -2 from the first two means that 163 is
// missing.
TEST_F(AnnChainTest, CountsFailWithTheirCodes)
{
    tmw_model m = base_model();
    tmw_annotation a = distance();
    a.texts = {{9, 1, "A"}};
    const int no163 = add(m, a);
    drop_sub(m, no163, 163);
    const int no160 = add(m, a);
    drop_sub(m, no160, 160);
    const int short165 = add(m, a);
    set_half(m, short165, 165, 2, 4);  // four announced, one there
    load(m);
    int n = -1;
    EXPECT_EQ(-2, count_ann_symbols_catia(offset_of(m, no163), &n));
    EXPECT_EQ(-2, count_ann_dim_line_components_catia(offset_of(m, no163), &n));
    EXPECT_EQ(-4, count_ann_dim_line_components_catia(offset_of(m, no160), &n));
    EXPECT_EQ(-12, count_ann_symbols_catia(offset_of(m, no160), &n));
    EXPECT_EQ(-2, count_ann_masks_catia(offset_of(m, no160), &n));
    n = -1;
    EXPECT_EQ(-4, count_ann_text_items_catia(offset_of(m, short165), &n));
    // The failing count still hands back the one text it found before the data ran out, so callers
    // must look at the return code and not at n alone.
    EXPECT_EQ(1, n);
}
