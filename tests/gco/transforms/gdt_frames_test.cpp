// GD&T in the store: characteristics of frames, compartments split at
// their dividers, datum references frame by frame, tolerances and their
// modifiers, size tolerances entered once, datum targets and datum
// features built (the store growing to hold them), and the geometry an
// annotation refers to, found without changing the record.
#include "gco/transforms/gdt_frames.h"

#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/relations.h"

#include "tests/gco/capture.h"
#include "tests/gco/dim2_fixture.h"
#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Copies the codes into a vector, so a test can compare them with a plain list; the record keeps
// its own array.
std::vector<int> gf_chars(const dim2_subtext *s)
{
    return std::vector<int>(s->string->gco_chars, s->string->gco_chars + s->string->nchars);
}

// The nesting of blocks is text block, then compartment, then character code: {{{153}, {65, 168}},
// {{65}}} is two blocks, the first with two compartments. Blocks become text[0], text[1] and so
// on, while the queries under test number them from 1. Returns the id of the new entity.
int gf_frame(XfStore &s, int dim_type, const std::vector<std::vector<std::vector<int>>> &blocks)
{
    std::vector<Gco_char_block2 *> list;
    for (auto &b : blocks)
        list.push_back(dim2fx_block(b));
    return s.add(DIMENSION2, dim2fx_dimension(dim_type, list, {}));
}

// Each pair is a code and its value. The first pair creates the table when the entity has none and
// later pairs are added to it, so the items keep the order given here, which the datum reference
// test depends on.
void gf_relations(XfStore &s, int id, const std::vector<std::pair<int, int>> &items)
{
    for (auto &it : items) {
        const Gco_relation r = {'k', it.first, it.second};
        if (!s.e()[id].relations)
            s.e()[id].relations = create_relations(RELATIONS_ARGS, 1, it.first, 'k', it.second);
        else
            modify_relations(&s.e()[id].relations, RELATIONS_ADD, &r);
    }
}

// Fills only the nominal values and their count. The value pointer is overwritten without a look
// at what it held, so call this on a record that has no values yet.
void gf_values(dimension2 *d, std::vector<double> v)
{
    d->nvals = (int)v.size();
    d->value = static_cast<double *>(malloc(v.size() * sizeof(double)));
    for (size_t i = 0; i < v.size(); i++)
        d->value[i] = v[i];
}

}  // namespace

TEST(GdtFrames, CharacteristicsOfFrames)
{
    XfStore s;
    struct {
        int dim_type, first_char, n, want;
    } rows[] = {
        {10, 82, 1, 5022}, {10, 164, 1, 5014}, {1, 157, 1, 5001}, {10, 165, 1, -4}, {2, 82, 1, -1}, {10, 82, 2, -5},
    };
    // One record per row. The last row asks for block 2 of a frame with a single block and gets
    // -5; dim_type 2 gets -1 even though its character, 82, is one that dim_type 10 accepts.
    for (auto &r : rows) {
        int id = gf_frame(s, r.dim_type, {{{r.first_char, 65}}});
        EXPECT_EQ(get_gdt_characteristic(s.e(), id, r.n), r.want) << r.first_char;
    }
    // A block that is there but has no compartment gives -2, as against -5 for a block that is not
    // there.
    int bare = gf_frame(s, 10, {{}});
    EXPECT_EQ(get_gdt_characteristic(s.e(), bare, 1), -2);
    // A composite frame: the second compartment block is read from the
    // first block of the run.
    int comp = gf_frame(s, 10, {{{153}}, {{161}}});
    // Both blocks get a frame of type 20 on their first compartment, the other frame fields
    // staying zero. Asking for 2 must then give 5003, although block 2 has a character of its own,
    // 161.
    dimension2 *d = s.rec<dimension2>(comp);
    for (int b = 0; b < 2; b++) {
        dim2_subtext *t = d->text[b]->stxt[0];
        t->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
        t->frame->type = 20;
    }
    EXPECT_EQ(get_gdt_characteristic(s.e(), comp, 2), 5003);
    // The way back from code to character: 5022 gives 82 and 5014 gives 164, the reverse of the
    // rows above. Both 5100 and 42 give a blank, 32, so a blank does not tell the caller which
    // code was passed.
    struct {
        int code, ch;
    } chars[] = {{5022, 82}, {5014, 164}, {5101, 167}, {5103, 169}, {5100, 32}, {42, 32}};
    for (auto &c : chars)
        EXPECT_EQ(get_gdt_characteristic_char(c.code), c.ch) << c.code;
}

TEST(GdtFrames, CompartmentsSplitAtDividers)
{
    XfStore s;
    // Two dividers (200) in a row make no empty piece between them, and the blanks after B are
    // dropped: six characters become the two pieces A and B.
    int id = gf_frame(s, 10, {{{'A', 200, 200, 'B', 32, 32}}});
    ASSERT_EQ(split_gdt_frame_text(s.e(), id, 1), 0);
    // The block is fetched after the split, so the checks see what the record holds now and not an
    // earlier block.
    const Gco_char_block2 *b = s.rec<dimension2>(id)->text[0];
    ASSERT_EQ(b->nstxt, 2);
    EXPECT_EQ(gf_chars(b->stxt[0]), std::vector<int>{'A'});
    EXPECT_EQ(gf_chars(b->stxt[1]), std::vector<int>{'B'});
    ASSERT_NE(b->stxt[1]->frame, nullptr);
    EXPECT_EQ(b->stxt[1]->frame->type, 0);
    EXPECT_EQ(b->stxt[1]->frame->line_font, 1);

    // One piece (blanks, then a divider) or no divider: the block stays.
    for (std::vector<int> text : {std::vector<int>{32, 32, 32, 200}, std::vector<int>{'A', 'B'}}) {
        int other = gf_frame(s, 10, {{text}});
        // The compartment's address is kept from before the call. Finding the same address
        // afterwards shows that it was left alone, not rebuilt with equal text; the row of blanks
        // keeps its blanks and its divider too.
        const dim2_subtext *before = s.rec<dimension2>(other)->text[0]->stxt[0];
        ASSERT_EQ(split_gdt_frame_text(s.e(), other, 1), 0);
        const Gco_char_block2 *kept = s.rec<dimension2>(other)->text[0];
        EXPECT_EQ(kept->nstxt, 1);
        EXPECT_EQ(kept->stxt[0], before);
        EXPECT_EQ(gf_chars(kept->stxt[0]), text);
    }
    // The record has one block, so block 2 is refused with -5, the same value the characteristic
    // query gives for a missing block.
    EXPECT_EQ(split_gdt_frame_text(s.e(), id, 2), -5);
}

TEST(GdtFrames, DatumReferencesFrameByFrame)
{
    XfStore s;
    int id = gf_frame(s, 10, {{{153}}});
    // Code 1024 closes a frame and 1023 names a datum, so the list reads 1 | 2 3 | 4. The leading
    // 1022 item adds no datum to frame 1.
    gf_relations(s, id, {{1022, 40}, {1023, 1}, {1024, 0}, {1023, 2}, {1023, 3}, {1024, 0}, {1023, 4}});
    struct {
        int n, d[3];
    } rows[] = {{1, {1, -1, -1}}, {2, {2, 3, -1}}, {3, {4, -1, -1}}, {4, {-1, -1, -1}}};
    for (auto &r : rows) {
        // Starting from 0 shows that the call writes -1 into unused places. Frame 4 is past the
        // last one, yet the call still returns 0 with three -1 values.
        int d1 = 0, d2 = 0, d3 = 0;
        EXPECT_EQ(get_gdt_frame_datum_refs(s.e(), id, r.n, &d1, &d2, &d3), 0);
        EXPECT_EQ(d1, r.d[0]) << r.n;
        EXPECT_EQ(d2, r.d[1]) << r.n;
        EXPECT_EQ(d3, r.d[2]) << r.n;
    }
    int d1 = 0, d2 = 0, d3 = 0;
    get_gdt_frame_datum_refs(s.e(), s.add(POINT, create_point(100, 0.0, 0.0, 0.0)), 1, &d1, &d2, &d3);
    // Three outputs of -1 add up to -3, so a point entity also leaves no stale value behind.
    EXPECT_EQ(d1 + d2 + d3, -3);
}

TEST(GdtFrames, TolerancesAndModifiers)
{
    XfStore s;
    // Block 1: symbol and a compartment with 168; block 2: a lone
    // one-character compartment whose modifier sits in block 3.
    int id = gf_frame(s, 10, {{{153}, {65, 168}}, {{65}}, {{169}}});
    // The tolerance number picks from these values: 1 gives 0.1 and 2 gives 0.2. In row {2, 2} the
    // modifier 5103 comes from the 169 in block 3, while asking for block 3 itself gives -2.
    gf_values(s.rec<dimension2>(id), {0.1, 0.2});
    struct {
        int n, t, rc;
        double value;
        int modifier;
    } rows[] = {{1, 1, 0, 0.1, 5102}, {2, 2, 0, 0.2, 5103}, {3, 1, -2, 0, 0}};
    for (auto &r : rows) {
        double v = -1;
        int m = -1;
        EXPECT_EQ(get_gdt_frame_tolerance(s.e(), id, r.n, r.t, &v, &m), r.rc) << r.n;
        if (r.rc == 0) {
            EXPECT_EQ(v, r.value);
            EXPECT_EQ(m, r.modifier);
        }
    }
    // The tolerance query refuses dim_type 1, though the characteristic query accepts it.
    int linear = gf_frame(s, 1, {{{65}}});
    double v;
    int m;
    EXPECT_EQ(get_gdt_frame_tolerance(s.e(), linear, 1, 1, &v, &m), -1);
    // Datum cell 2 of a frame: symbol, tolerance, then the cell holding 168.
    int cells = gf_frame(s, 10, {{{153}, {48}, {66, 168}}});
    // 5201 reaches the third compartment, whose 168 reads as 5102. 5202 would be the compartment
    // after it, which this frame lacks, hence -3.
    EXPECT_EQ(get_datum_ref_modifier(s.e(), cells, 1, 5201), 5102);
    EXPECT_EQ(get_datum_ref_modifier(s.e(), cells, 1, 5202), -3);
}

// A size tolerance goes in once; a second one is refused before anything
// of the record changes.
TEST(GdtFrames, SizeTolerancesEnteredFirst)
{
    XfStore s;
    // The store keeps this very record, so d can be used after the add to watch what the calls do
    // to it.
    dimension2 *d = create_dimension2(-1);
    d->dim_type = 2;
    int id = s.add(DIMENSION2, d);
    ASSERT_EQ(put_gdt_size_tolerance(s.e(), id, 5022, 25.0, 0.1, -0.2), 0);
    EXPECT_EQ(d->ntext, 1);
    EXPECT_EQ(gf_chars(d->text[0]->stxt[0]), std::vector<int>{82});
    double v, up, lo;
    ASSERT_EQ(get_gdt_size_values(s.e(), id, &v, &up, &lo), 0);
    EXPECT_EQ(v, 25.0);
    EXPECT_EQ(up, 0.1);
    EXPECT_EQ(lo, -0.2);
    ProgressCapture log;
    // Every argument differs from the first call, so a partial write before the refusal would show
    // in the block count, the value or the upper tolerance.
    EXPECT_EQ(put_gdt_size_tolerance(s.e(), id, 5001, 99.0, 9.0, 9.0), -2);
    EXPECT_EQ(d->ntext, 1);
    EXPECT_EQ(d->value[0], 25.0);
    EXPECT_EQ(d->upper_tol_value[0], 0.1);
    EXPECT_NE(log.text().find("Error - Size tolerance must be entered first\n"), std::string::npos);
    EXPECT_NE(log.text().find("        FCF info already entered\n"), std::string::npos);
    int pt = s.add(POINT, create_point(100, 0.0, 0.0, 0.0));
    EXPECT_EQ(put_gdt_size_tolerance(s.e(), pt, 5001, 1, 1, 1), -1);
    dimension2 *empty = create_dimension2(-1);
    int bare = s.add(DIMENSION2, empty);
    EXPECT_EQ(get_gdt_size_values(s.e(), bare, &v, &up, &lo), -2);

    // The 1022 item between the two 1026 items must be passed over, leaving 7 and 9 in their
    // order. The array of links belongs to the caller, who frees it.
    gf_relations(s, id, {{1026, 7}, {1022, 3}, {1026, 9}});
    int32_t *ids = nullptr;
    int n = 0;
    EXPECT_EQ(get_size_tolerance_links(s.e(), id, &ids, &n), 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(ids[0], 7);
    EXPECT_EQ(ids[1], 9);
    free(ids);
}

TEST(GdtFrames, DatumTargetsGrowTheStore)
{
    struct {
        int kind;
        double sizes[2];
        std::string label;  // after its first character, when it has one
        // A first of 0 means the label has no leading code: equal sides give 150 and one size, 5
        // by 3 gives both sizes joined by X.
        int first, npts;
    } rows[] = {
        {GDT_TARGET_RECTANGLE, {5, 5}, " 5.0000", 150, 1},
        {GDT_TARGET_RECTANGLE, {5, 3}, "5.0000 X 3.0000", 0, 1},
        {GDT_TARGET_CIRCLE, {2, 2}, " 2.0000", 131, 1},
        {GDT_TARGET_LINE, {0, 0}, "", 0, 2},
    };
    for (auto &r : rows) {
        XfStore s;
        s.add(POINT, create_point(100, 0.0, 0.0, 0.0));
        // The next free id, as the store already holds entity 0. The call takes one id for the
        // annotation and one per point: a line target leaves next at 4, the other kinds at 3.
        int next = 1;
        const double p1[3] = {1, 2, 3}, p2[3] = {4, 5, 6};
        const int i = create_datum_target_dim2(&s.block, &next, r.kind, "A1", r.sizes, p1, p2);
        ASSERT_EQ(i, 1);
        EXPECT_EQ(next, 2 + r.npts);
        EXPECT_GE(s.block.num_ents, next);
        const dimension2 *d = s.rec<dimension2>(i);
        EXPECT_EQ(d->dim_type, 12);
        EXPECT_EQ(d->sub_type, r.kind);
        EXPECT_EQ(gf_chars(d->text[0]->stxt[0]), (std::vector<int>{'A', '1'}));
        if (!r.label.empty()) {
            std::vector<int> want;
            if (r.first)
                want.push_back(r.first);
            for (char c : r.label)
                want.push_back(c);
            EXPECT_EQ(gf_chars(d->text[0]->stxt[1]), want) << r.label;
            EXPECT_EQ(d->nvals, 2);
            EXPECT_EQ(d->value[1], r.sizes[1]);
        }
        ASSERT_EQ(d->ndatum, r.npts);
        for (int k = 0; k < r.npts; k++) {
            // The points follow the annotation directly, at ids 2 and 3. The second point is
            // passed for each kind but entered only for the line, so x is 1 and then 4.
            const int pid = d->datum[k]->he_id;
            EXPECT_EQ(pid, 2 + k);
            EXPECT_EQ(d->datum[k]->type, 2);
            EXPECT_EQ(s.e()[pid].he_id, -2);
            EXPECT_EQ(s.e()[pid].header->usage, 'g');
            EXPECT_EQ(s.rec<point>(pid)->x, k == 0 ? 1.0 : 4.0);
        }
        char *tag = get_tag_attribute(s.e(), i);
        ASSERT_NE(tag, nullptr);
        EXPECT_STREQ(tag, "A1");
        free(tag);
    }
}

TEST(GdtFrames, DatumFeaturesRelateFacesAndTargets)
{
    XfStore s;
    int next = 0;
    // None of these ids exists in the store, which is empty: the call records them as plain
    // numbers. Faces come first under 1022, then targets under 1027, so the count is 2 + 1.
    const int32_t faces[2] = {5, 6}, targets[1] = {9};
    ASSERT_EQ(add_datum_to_tag_name(&s.block, &next, faces, 2, "B", 1, targets), 0);
    EXPECT_EQ(next, 1);
    const dimension2 *d = s.rec<dimension2>(0);
    EXPECT_EQ(d->dim_type, 11);
    EXPECT_EQ(gf_chars(d->text[0]->stxt[0]), std::vector<int>{'B'});
    const relations *r = s.e()[0].relations;
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->count, 3);
    EXPECT_EQ(r->items[0].code, 1022);
    EXPECT_EQ(r->items[1].value, 6);
    EXPECT_EQ(r->items[2].code, 1027);
    EXPECT_EQ(r->items[2].value, 9);
    int row = -1;
    // The attribute's row has to be found first, since the text query takes the row and not the
    // number 8884. Its text lists the faces and leaves out target 9.
    ASSERT_EQ(get_attribute_index(s.e(), 0, 8884, &row), 0);
    char *texts[1] = {nullptr};
    int n = 1;
    get_attribute_text_values(s.e(), 0, row, &n, texts);
    ASSERT_NE(texts[0], nullptr);
    EXPECT_STREQ(texts[0], "FACE,5,FACE,6");
    free(texts[0]);
}

// The geometry of an annotation: its faces among two faces and an edge;
// the query leaves the record's datum list as it was.
TEST(GdtFrames, AssociatedGeometryLeavesTheRecord)
{
    XfStore s;
    s.add(POINT, create_point(100, 0.0, 0.0, 0.0));  // id 0 is never a datum item's entity
    int f1 = s.add(FACE, create_face(2100, 0, -1, 0, 0, 1));
    int f2 = s.add(FACE, create_face(2100, 0, -1, 0, 0, 1));
    const int32_t fc[2] = {-1, -1}, vs[2] = {0, 0};
    int e1 = s.add(EDGE, create_edge(2200, 0, 0, fc, vs));
    int id = gf_frame(s, 10, {{{153}}});
    dimension2 *d = s.rec<dimension2>(id);
    // Type 9 goes with the faces and 8 with the edge. The edge sits in the middle, so closing up
    // the list in place would put f2 where e1 is, which the last datum check would catch.
    const int items[3][2] = {{f1, 9}, {e1, 8}, {f2, 9}};
    d->ndatum = 3;
    d->datum = static_cast<dim2_datum **>(calloc(3, sizeof(dim2_datum *)));
    for (int k = 0; k < 3; k++) {
        d->datum[k] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
        d->datum[k]->he_id = items[k][0];
        d->datum[k]->type = items[k][1];
    }
    int32_t *ids = nullptr;
    int n = 0, flag = -1;
    EXPECT_EQ(get_dim2_associated_geometry(s.e(), s.block.num_ents, id, &ids, &n, &flag), 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(ids[0], f1);
    EXPECT_EQ(ids[1], f2);
    EXPECT_EQ(flag, 0);
    free(ids);
    ASSERT_EQ(d->ndatum, 3);
    EXPECT_EQ(d->datum[1]->he_id, e1);

    // Relations first: the marker sets the flag.
    gf_relations(s, id, {{1025, 1}, {1022, e1}});
    EXPECT_EQ(get_dim2_associated_geometry(s.e(), s.block.num_ents, id, &ids, &n, &flag), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(ids[0], e1);
    EXPECT_EQ(flag, 1);
    free(ids);
}
