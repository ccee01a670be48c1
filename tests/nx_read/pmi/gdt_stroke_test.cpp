// Steps of the GD&T stroke reader: the subtypes asked per tolerance type,
// the plane test of two records' frames, and the move of graphics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/reading_store.h"
#include "nx_read/pmi/gdt_stroke.h"
#include "tests/gco/capture.h"

#include <string>

namespace {

// The answer for one type depends on the whole list passed with it: type 0 alone gives 2, next to
// a 7 it gives 6, and next to a 6 it gives 0. The function therefore takes the full array and
// returns one subtype per type, in the same order.
TEST(GdtStrokeSubtypes, TableOfToleranceTypes)
{
    struct row {
        std::vector<int> types;
        bool rendered;
        std::vector<int> expected;
    };
    const row rows[] = {
        {{7, 0}, false, {6, 6}},        // a circular area makes every target an area
        {{0}, false, {2}},              // target point
        {{1}, false, {3}},              // target line
        {{8}, false, {5}},              // rectangular area
        {{10}, false, {7}},             // cylindrical area
        {{5, 5}, false, {0, 0}},        // frames
        {{6, 9, 0}, false, {0, 0, 0}},  // a size tolerance asks every type for subtype 0
        {{3}, false, {1}},              // datum identifier
        {{3}, true, {-1}},              // its symbol already rendered
        {{11, 12}, false, {0, 0}},      // wall thickness, depth
        {{4}, false, {-1}},             // a multiple datum shows nothing
    };
    // The first type labels a failure, so a row needs at least one type. The two rows for type 3
    // print the same label and differ only in the rendered flag.
    for (const row &r : rows)
        EXPECT_EQ(r.expected, gdt_stroke_subtypes(r.types.data(), (int)r.types.size(), r.rendered)) << r.types[0];
}

TEST(GdtStrokeSteps, MatricesDifferBeyondOneHundredThousandth)
{
    const double a[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double b[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(0, util_matrix3_differ(a, b));
    // The same element of a is 0, so the value written here is the difference itself: 0.000009
    // still counts as equal, 0.00002 does not.
    b[5] = 0.9e-5;
    EXPECT_EQ(0, util_matrix3_differ(a, b));
    b[5] = 2e-5;
    EXPECT_EQ(1, util_matrix3_differ(a, b));
}

// The zeroed allocation leaves every field a test does not set at 0 or null, so callers fill in
// only what their case needs.
dim2_graphics *graphic(int type)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(std::calloc(1, sizeof(dim2_graphics)));
    g->type = type;
    return g;
}

TEST(GdtStrokeSteps, GraphicsMoveInOrderAndLeaveTheSourceEmpty)
{
    // The types 1, 2 and 3 number the graphics in the order expected after the move: the target's
    // own first, then the source's. Index i must then hold type i + 1.
    dimension2 *target = create_dimension2(0), *source = create_dimension2(0);
    target->graphics = static_cast<dim2_graphics **>(std::malloc(sizeof(dim2_graphics *)));
    target->graphics[0] = graphic(1);
    target->ngraphics = 1;
    source->graphics = static_cast<dim2_graphics **>(std::malloc(2 * sizeof(dim2_graphics *)));
    source->graphics[0] = graphic(2);
    source->graphics[1] = graphic(3);
    source->ngraphics = 2;
    ASSERT_EQ(0, move_dim2_graphics(target, source));
    // This has to stop the test on failure, because the loop below indexes three graphics and
    // would read past a shorter array.
    ASSERT_EQ(3, target->ngraphics);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(i + 1, target->graphics[i]->type);
    // Count and pointer are both cleared, since the graphics now hang on the target and both
    // records are freed separately at the end.
    EXPECT_EQ(0, source->ngraphics);
    EXPECT_EQ(nullptr, source->graphics);
    // Nothing to move: the target as it was.
    EXPECT_EQ(0, move_dim2_graphics(target, source));
    EXPECT_EQ(3, target->ngraphics);
    free_dimension2(&target);
    free_dimension2(&source);
}

// A store of rendered GD&T entries: a dimension2 record per entry with one
// text block (frame identity, origin z in mm) and one line graphic.
class GdtMergeTest : public ::testing::Test {
protected:
    gco_block store;
    ProgressCapture *capture = nullptr;
    void SetUp() override
    {
        // The options are global and a test may change them, so they are reset both before and
        // after each test.
        set_default_translator_options();
        capture = new ProgressCapture();
        g_run_log.progress_debug_enabled = 1;
        init_gco_block(&store, 5);
    }
    void TearDown() override
    {
        free_gco_block(&store);
        delete capture;
        set_default_translator_options();
    }
    // Searches everything captured since SetUp, so a message from an earlier call in the same test
    // still matches.
    bool logged(const std::string &t) { return capture->text().find(t) != std::string::npos; }
    // Returns the entry's index, which is 0 for the first one in a fresh store. All records get
    // the same frame, so only z separates their planes unless a test edits the orientation. A null
    // text leaves the entry without the attribute.
    int add_record(double z, int he_id, const char *text)
    {
        const int id = add_gco_entry(&store);
        gco_data &e = store.gco_data[id];
        e.header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
        e.he_id = he_id;
        dimension2 *d = create_dimension2(0);
        d->text = static_cast<Gco_char_block2 **>(std::calloc(1, sizeof(Gco_char_block2 *)));
        d->text[0] = create_dim2_text(0);
        d->ntext = 1;
        for (int i = 0; i < 3; i++)
            d->text[0]->orient[i][i] = 1;
        d->text[0]->origin[2] = z;
        d->graphics = static_cast<dim2_graphics **>(std::calloc(1, sizeof(dim2_graphics *)));
        d->graphics[0] = graphic(12);
        d->ngraphics = 1;
        e.entity = d;
        if (text)
            put_pmi_polyline_unicode_attr(store.gco_data, id, text);
        return id;
    }
    // A pcurve entry (usage 'g') and a graphic of record `owner` naming it.
    int add_pcurve(int owner)
    {
        // The entity is left unset, so rec() must not be used on this index. The he_id of 77 lets
        // a test recognise the entry after it has moved.
        const int id = add_gco_entry(&store);
        store.gco_data[id].header = create_entity_header(HEADER_FIELDS, 3, 0, 'm', 'y', 'y', 'g');
        store.gco_data[id].he_id = 77;
        dimension2 *d = rec(owner);
        d->graphics = static_cast<dim2_graphics **>(
            std::realloc(d->graphics, sizeof(dim2_graphics *) * (size_t)(d->ngraphics + 1)));
        dim2_graphics *g = graphic(-1);
        g->sub_type = DIM2_PCURVE;
        // The graphic refers to its pcurve by entry index, so whoever moves the entry must also
        // rewrite this number.
        g->dim_graphics.dim_pcurve = id;
        d->graphics[d->ngraphics++] = g;
        return id;
    }
    dimension2 *rec(int i) { return static_cast<dimension2 *>(store.gco_data[i].entity); }
};

TEST_F(GdtMergeTest, CoplanarRecordsEndAsTheFirstWithTheirTextsJoined)
{
    translator_options.pmi_attr = 1;
    // Takes index 0, so the records to merge start at s = 1 and the merge must respect a start
    // other than 0.
    add_record(0, 5, nullptr);  // an entry of another object before
    const int s = add_record(2.0, 10, "<&70>A");
    // 0.00005 away from the first record's plane, which still counts as coplanar.
    add_record(2.00005, 11, "0.1");
    add_record(2.0, 12, "B");
    // The result is the end index of the remaining entries, not a count of merged ones: four
    // entries go in, and 2 comes back for s = 1.
    EXPECT_EQ(s + 1, merge_gdt_entries(store.gco_data, s, store.num_ents));
    ASSERT_EQ(3, rec(s)->ngraphics);
    for (int g = 0; g < 3; g++)
        EXPECT_EQ(12, rec(s)->graphics[g]->type);
    char *text = nullptr;
    ASSERT_EQ(0, get_pmi_polyline_unicode_attr(store.gco_data, s, &text));
    // In the literal, \\x is a backslash followed by the letter x, which is the separator placed
    // between the joined texts.
    EXPECT_STREQ("<&70>A\\x0.1\\xB", text);
    std::free(text);
    // With s = 1, the numbers in this message equal both the store indexes and the positions
    // counted from one.
    EXPECT_TRUE(logged("INFO : Merging dim (2) unicode attr str '0.1' to dim (1)\n"));
    EXPECT_EQ(10, store.gco_data[s].he_id);
    EXPECT_EQ(1, rec(0)->ngraphics);  // the other object's entry untouched
}

TEST_F(GdtMergeTest, PlanesApartOrTurnedAreNotMerged)
{
    const int s = add_record(2.0, 10, nullptr);
    add_record(2.001, 11, nullptr);  // 0.001 mm off in z
    // Without a merge the end index comes back unchanged, and each record keeps its single
    // graphic, so the same pair can be used again below.
    EXPECT_EQ(2, merge_gdt_entries(store.gco_data, s, store.num_ents));
    EXPECT_TRUE(
        logged("INFO : GDT multiple instances on different (parallel) planes - no merging of instances done\n"));
    EXPECT_EQ(1, rec(0)->ngraphics);
    EXPECT_EQ(1, rec(1)->ngraphics);
    // Putting z back makes the origins equal, so the orientation alone must now prevent the merge.
    rec(1)->text[0]->origin[2] = 2.0;
    rec(1)->text[0]->orient[0][1] = 0.5;  // another frame
    EXPECT_EQ(2, merge_gdt_entries(store.gco_data, s, store.num_ents));
    // This text is not part of the earlier message, which has "(parallel)" before "planes", so the
    // first call cannot satisfy it.
    EXPECT_TRUE(logged("INFO : GDT multiple instances on different planes - no merging of instances done\n"));
}

TEST_F(GdtMergeTest, PcurveEntriesAfterTheRecordsMoveDownAndKeepTheirGraphics)
{
    const int s = add_record(0, 10, nullptr);
    add_record(0, 11, nullptr);
    const int p1 = add_pcurve(1);  // entry 2, named by record 1
    add_record(0, 12, nullptr);
    const int p2 = add_pcurve(3);  // entry 4, named by record 3
    ASSERT_EQ(4, p2);
    ASSERT_EQ(2, p1);
    // Records sit at 0, 1 and 3, pcurves at 2 and 4. Three records become one, so five entries
    // shrink to three and the pcurves move from 2 to 1 and from 4 to 2.
    EXPECT_EQ(3, merge_gdt_entries(store.gco_data, s, store.num_ents));
    // The merged record, then both pcurves in their order, each named by
    // the graphic that named it before.
    std::vector<int> named;
    for (int g = 0; g < rec(s)->ngraphics; g++)
        if (rec(s)->graphics[g]->sub_type == DIM2_PCURVE)
            named.push_back(rec(s)->graphics[g]->dim_graphics.dim_pcurve);
    EXPECT_EQ((std::vector<int>{1, 2}), named);
    for (int i = 1; i <= 2; i++) {
        ASSERT_NE(nullptr, store.gco_data[i].header) << i;
        EXPECT_EQ('g', store.gco_data[i].header->usage) << i;
        EXPECT_EQ(77, store.gco_data[i].he_id) << i;
    }
}

TEST_F(GdtMergeTest, ConicGraphicBecomesTheEntryAfterTheRenderedOnes)
{
    // store_gdt_conics receives only the entry array and the count, not the block, so the store is
    // registered for the length of this test.
    reading_store_scope registered(&store);
    const int s = add_record(0, 10, nullptr);
    dimension2 *d = rec(s);
    dim2_graphics *g = graphic(11);
    g->sub_type = DIM2_CONIC;
    // Until the conic has an entry of its own, the graphic carries it in term_symbols, hence the
    // cast to that field's pointer type.
    g->term_symbols = reinterpret_cast<int32_t *>(create_conic(-1));
    d->graphics = static_cast<dim2_graphics **>(std::realloc(d->graphics, 2 * sizeof(dim2_graphics *)));
    d->graphics[d->ngraphics++] = g;
    // The count is passed by address and grows from 1 to 2, so the conic lands at index 1, right
    // after the record.
    store_gdt_conics(store.gco_data, s, &store.num_ents, 99);
    ASSERT_EQ(2, store.num_ents);
    const gco_data &e = store.gco_data[1];
    ASSERT_NE(nullptr, e.header);
    EXPECT_EQ(CONIC, e.header->entity_type);
    EXPECT_EQ('g', e.header->usage);
    EXPECT_EQ(99, e.he_id);
    ASSERT_NE(nullptr, e.entity);
    EXPECT_EQ('a', static_cast<const conic *>(e.entity)->type);
    EXPECT_EQ(1, rec(s)->graphics[1]->dim_graphics.dim_conic);
    // The entry holds the conic now. Clearing the field keeps the graphic from referring to it a
    // second time and makes the next pass skip it.
    EXPECT_EQ(nullptr, rec(s)->graphics[1]->term_symbols);
    // A second pass finds nothing held.
    store_gdt_conics(store.gco_data, s, &store.num_ents, 99);
    EXPECT_EQ(2, store.num_ents);
}

}  // namespace
