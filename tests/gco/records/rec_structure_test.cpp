/*
 * Runs the structure records through their life: built by a mode number, copied, printed and
 * released. One parameterised test reaches the kinds through the table behind gco_kind; the tests
 * after it call the typed functions directly for the modes, defaults and odd counts of a single
 * kind. Copies are judged mostly by their print, since equal text from source and copy stands for
 * equal fields, and capture_info turns that print into a string. Error reports go to stdout, so
 * those tests capture the stream instead. The copy and free functions take the address of the
 * record pointer, which lets a release clear the caller's variable.
 */
#include "gco/records/rec_design.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_view3d.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/entity_header.h"
#include "gco/store/store_kinds.h"

#include "tests/gco/capture_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Calls the print entry without checking it, so a caller must first know that the kind has one;
// CreateCopyPrintFree does so with its test on ops->print.
std::string print_record(int type, void *record)
{
    return capture_info([&] { gco_kind(type)->print(record); });
}

}  // namespace

// Every structure record kind through the store's table: made in its
// default mode, copied, printed alike, released with the pointer cleared.
struct KindCase {
    // Becomes the last part of the test's name through the generator at the end of the
    // instantiation, so it must be unique and hold only letters, digits and underscores.
    const char *name;
    int type;
    // A plain function pointer, so the lambdas that fill it can't capture anything. The void
    // pointer lets records of different types share one table.
    void *(*make)();
};

// GoogleTest finds this overload by argument lookup and shows the name on a failure; without it
// the parameter would be dumped as raw bytes.
void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << c.name;
}

class StructureKinds : public testing::TestWithParam<KindCase> {};

TEST_P(StructureKinds, CreateCopyPrintFree)
{
    const KindCase &c = GetParam();
    const gco_kind_ops *ops = gco_kind(c.type);
    ASSERT_NE(ops, nullptr);
    void *rec = c.make();
    ASSERT_NE(rec, nullptr);
    // Reads the start of the record as its kind, which works only while the int32_t type is the
    // first field of the structure.
    EXPECT_EQ(*static_cast<int32_t *>(rec), c.type == GROUP ? GROUP : c.type);
    void *copy = ops->copy(&rec);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, rec);
    // A kind may have no print entry in the table; it is then checked for copy and release alone.
    if (ops->print) {
        std::string a = print_record(c.type, rec);
        // Two empty prints would also be equal, so a minimum length comes before the comparison.
        EXPECT_GT(a.size(), 40u);
        EXPECT_EQ(a, print_record(c.type, copy));
    }
    // Source and copy are both released, so a part shared between them would be freed twice here.
    ops->release(&rec);
    EXPECT_EQ(rec, nullptr);
    ops->release(&copy);
    EXPECT_EQ(copy, nullptr);
}

// The mode that gives a usable default differs by kind: -1 for most, but 0 for detail and ditto.
// Detail and group come from the same function, where 0 makes a DETAIL and 2 makes a GROUP.
INSTANTIATE_TEST_SUITE_P(Defaults, StructureKinds,
                         testing::Values(KindCase{"design", DESIGN, [] { return (void *)create_design(-1); }},
                                         KindCase{"drawing", DRAWING, [] { return (void *)create_drawing(-1); }},
                                         KindCase{"view", VIEW, [] { return (void *)create_view(-1); }},
                                         KindCase{"espace", ESPACE, [] { return (void *)create_espace(-1); }},
                                         KindCase{"detail", DETAIL, [] { return (void *)create_detail(0); }},
                                         KindCase{"group", GROUP, [] { return (void *)create_detail(2); }},
                                         KindCase{"ditto", DITTO, [] { return (void *)create_ditto(0); }},
                                         KindCase{"xhatch", X_HATCH, [] { return (void *)create_xhatch(-1); }},
                                         KindCase{"view_3d", VIEW_3D, [] { return (void *)create_view_3d(-1); }}),
                         [](const testing::TestParamInfo<KindCase> &info) { return std::string(info.param.name); });

// Mode -1 gives a named default, 0 an empty record with a null name and zero units, and 900 takes
// its values from the arguments. The copy must own its name, and a null name has to stay null
// instead of being duplicated.
TEST(Design, ModesAndCopy)
{
    design *d = create_design(-1);
    EXPECT_STREQ(d->name, "GCODESIGN");
    EXPECT_EQ(d->units, 1.0);
    EXPECT_GT(d->creation_date, 0);
    design *z = create_design(0);
    EXPECT_EQ(z->name, nullptr);
    EXPECT_EQ(z->units, 0.0);
    design *f = create_design(900, "PART1", 6, 0, 0, 2.5);
    EXPECT_STREQ(f->name, "PART1");
    EXPECT_EQ(f->source_system, 6);
    EXPECT_EQ(f->units, 2.5);
    design *c = copy_design(&f);
    EXPECT_STREQ(c->name, "PART1");
    EXPECT_NE(c->name, f->name);
    EXPECT_EQ(c->units, 2.5);
    design *cz = copy_design(&z);
    EXPECT_EQ(cz->name, nullptr);
    for (design **p : {&d, &z, &f, &c, &cz})
        free_design(p);
    testing::internal::CaptureStdout();
    // The address is valid but the pointer behind it is null. Both functions report code 1 under
    // their own name, and the copy returns null.
    design *none = nullptr;
    EXPECT_EQ(copy_design(&none), nullptr);
    free_design(&none);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("1 in Function [copy_design]"), std::string::npos);
    EXPECT_NE(out.find("1 in Function [free_design]"), std::string::npos);
}

// An unknown mode is reported with code 2 but still yields the same named record as mode -1, so
// the caller owns something to free even after the report.
TEST(Design, UnknownModeReportsAndGivesDefaults)
{
    testing::internal::CaptureStdout();
    design *d = create_design(901);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("2 in Function [create_design]"), std::string::npos);
    EXPECT_STREQ(d->name, "GCODESIGN");
    free_design(&d);
}

TEST(Drawing, DefaultPrintsSixteenFullWordsPerMask)
{
    drawing *rd = create_drawing(-1);
    std::string out = capture_info([&] { print_drawing(rd); });
    std::string words;
    // 256 bits at 16 bits a word make 16 words, and a word with all its bits set prints as 65535.
    // The print puts a comma after the last word too.
    for (int i = 0; i < 16; i++)
        words += "65535,";
    EXPECT_TRUE(has_line(out, "<int*>\t\t rd->layer_mask = " + words));
    EXPECT_TRUE(has_line(out, "<int*>\t\t rd->entity_mask = " + words));
    EXPECT_TRUE(has_line(out, "<double>\t rd->extents.max_extent.x = 118.900000"));
    EXPECT_TRUE(has_line(out, "<int>\t\t rd->layer_mask_count = 256"));
    free_drawing(&rd);
}

// A mask whose bit count is not a multiple of 16 is sized, filled, printed
// and copied with the same number of words; reading one word fewer would
// lose bits, one more would read past the array.
TEST(Drawing, MaskOfSeventeenBitsIsTwoWordsEverywhere)
{
    // The pairs sit on both sides of a word boundary: 16 bits fill one word, 17 need a second, and
    // 256 fill 16. Zero and negative counts give no words.
    struct Case {
        int bits;
        int words;
    } cases[] = {{17, 2}, {16, 1}, {1, 1}, {0, 0}, {-5, 0}, {256, 16}};
    for (const Case &c : cases) {
        EXPECT_EQ(gco_mask_words(c.bits), c.words) << c.bits;
        // Sixteen words are enough for the largest case, 256 bits. The values differ from word to
        // word, so a shifted or missing word shows in the print: 17 bits must give "256,257,".
        uint16_t source[16];
        for (int i = 0; i < 16; i++)
            source[i] = static_cast<uint16_t>(0x100 + i);
        int32_t views[2] = {3, 4};
        // The same count and source serve for the layer mask and the entity mask, so both follow
        // one sizing rule.
        drawing *rd = create_drawing(1000, "D1", 7, 1.0, 0.0, 0.0, 420.0, 297.0, 2.0, 2, views, c.bits, source, c.bits,
                                     source, 11, 12);
        ASSERT_NE(rd, nullptr);
        drawing *copy = copy_drawing(&rd);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->view_ids[1], 4);
        std::string expected;
        for (int i = 0; i < c.words; i++) {
            EXPECT_EQ(copy->layer_mask[i], source[i]);
            expected += std::to_string(source[i]) + ",";
        }
        // A mask without words is a null pointer, not an empty allocation, so code that reads it
        // must go by the word count first.
        if (c.words == 0) {
            EXPECT_EQ(copy->layer_mask, nullptr);
        }
        std::string out = capture_info([&] { print_drawing(copy); });
        EXPECT_TRUE(has_line(out, "<int*>\t\t rd->layer_mask = " + expected)) << c.bits;
        EXPECT_EQ(out, capture_info([&] { print_drawing(rd); }));
        free_drawing(&rd);
        free_drawing(&copy);
    }
}

// free_drawing looks at ent_type before it releases anything. With the wrong kind the record stays
// allocated and the pointer stays set, which is why restoring the type lets the second call finish
// the job.
TEST(Drawing, FreeLeavesOtherKindsAlone)
{
    drawing *rd = create_drawing(0);
    rd->ent_type = VIEW;
    free_drawing(&rd);
    ASSERT_NE(rd, nullptr);
    rd->ent_type = DRAWING;
    free_drawing(&rd);
    EXPECT_EQ(rd, nullptr);
}

// A layer count of -20 is sized as 20 bits, hence 2 words, whereas gco_mask_words gives 0 for a
// negative count. The entity mask of 8 bits takes one word.
TEST(View, NegativeLayerCountUsesItsMagnitude)
{
    uint16_t layers[2] = {0xffff, 0x000f};
    uint16_t types[1] = {0x00ff};
    // Nine values row by row: rot[3], the -1, lands in model_to_draw[1][0].
    double rot[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    view *v = create_view(1600, "FRONT", 1, 3, 0.0, 0.0, 100.0, 50.0, -5.0, 5.0, 0.5, 0.5, 10.0, 20.0, rot, -20, layers,
                          8, types);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(view_layer_mask_words(v->layer_mask_count), 2);
    EXPECT_EQ(v->layer_mask[1], 0x000f);
    ASSERT_NE(v->parms, nullptr);
    // Mode 1600 is given no style values, yet parms is still allocated, with -1 in hidden_line and
    // 0.0 in the widths checked here. The print shows a font of -1 as "unknown style".
    EXPECT_EQ(v->parms->hidden_line, -1);
    EXPECT_EQ(v->parms->smooth_edge_width, 0.0);
    EXPECT_EQ(v->model_to_draw[1][0], -1.0);
    view *c = copy_view(&v);
    std::string out = capture_info([&] { print_view(c); });
    EXPECT_EQ(out, capture_info([&] { print_view(v); }));
    EXPECT_TRUE(has_line(out, "<int*>\t\t rd->layer_mask = 65535,15,"));
    EXPECT_TRUE(has_line(out, "<int*>\t\t rd->entity_mask = 255,"));
    EXPECT_TRUE(has_line(out, "<int>\t\t rd->parms->hidden_line_font = -1 unknown style"));
    EXPECT_TRUE(has_line(out, "<int>\t\t rd->drawing_id= 3"));
    free_view(&v);
    free_view(&c);
}

// Mode 1602 carries the style values and section data after the masks. The view is then stripped
// by hand, first of parms and then of its name, to see what copy_view does with each gap.
TEST(View, FullModeAndCopies)
{
    uint16_t mask[16] = {1, 2};
    double rot[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    view *v = create_view(1602, "SECT", 2, 3, 0.0, 0.0, 1.0, 1.0, -1.0, 1.0, 1.0, 1.0, 0.0, 0.0, rot, 32, mask, 16,
                          mask, 1, 90.0, 5.0, 6.0, 1, 7, 2, 1, 0.35, 0, 7, 1, 3, 0.18, 1, 0, 1, 1, 12, 14);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->parms->hidden_line_width, 0.35);
    EXPECT_EQ(v->parms->section_xhatch, 1);
    EXPECT_EQ(v->view_type, 1);
    EXPECT_EQ(v->section_line, 14);
    std::string out = capture_info([&] { print_view(v); });
    EXPECT_TRUE(has_line(out, "<int>\t\t rd->parms->hidden_line = 1 remove hidden lines"));
    EXPECT_TRUE(has_line(out, "<int>\t\t rd->parms->hidden_line_font = 2 dashed"));
    EXPECT_TRUE(has_line(out, "<int>\t\t rd->view_type = 1 section"));
    view *c = copy_view(&v);
    EXPECT_EQ(capture_info([&] { print_view(c); }), out);
    free_view(&c);
    // A view without parameters copies without them, keeping its kind.
    free(v->parms);
    // Cleared at once, because copy_view, print_view and the final free_view would otherwise
    // follow a pointer to freed memory.
    v->parms = nullptr;
    c = copy_view(&v);
    EXPECT_EQ(c->parms, nullptr);
    EXPECT_EQ(c->section_line, 14);
    EXPECT_TRUE(has_line(capture_info([&] { print_view(c); }), "<int>\t\t rd->parms-> NULL"));
    free_view(&c);
    // A view without a name copies as an empty view, without a report.
    free(v->name);
    v->name = nullptr;
    testing::internal::CaptureStdout();
    c = copy_view(&v);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(c->name, nullptr);
    // The source still has its masks, but without a name none of its content is carried over: the
    // copy has a null mask and a parent_view of -1.
    EXPECT_EQ(c->layer_mask, nullptr);
    EXPECT_EQ(c->parent_view, -1);
    free_view(&c);
    free_view(&v);
}

TEST(Espace, ModesAndPrint)
{
    espace *e = create_espace(-1);
    EXPECT_STREQ(e->name, "GCOESPACE");
    EXPECT_EQ(e->scale[2], 1.0);
    // Mode 0 zeroes the scale but keeps an identity mapping, so the two can't be assumed to be
    // cleared together.
    espace *z = create_espace(0);
    EXPECT_EQ(z->scale[0], 0.0);
    EXPECT_EQ(z->mapping[2][2], 1.0);
    double off[3] = {1, 2, 3}, sc[3] = {2, 2, 2}, map[9] = {0, 0, 1, 0, 1, 0, 1, 0, 0};
    espace *f = create_espace(1800, "AXIS2", off, sc, map);
    espace *c = copy_espace(&f);
    std::string out = capture_info([&] { print_espace(c); });
    EXPECT_TRUE(has_line(out, "<char *>\tespace->name\t\t= AXIS2"));
    EXPECT_TRUE(has_line(out, "<Vector>\tespace->offset\t\t= 1, 2, 3"));
    EXPECT_TRUE(has_line(out, "<Mat3x3>\tespace->mapping[0]\t= 0, 0, 1"));
    EXPECT_TRUE(has_line(capture_info([&] { print_espace(z); }), "<char *>\tespace->name\t\t= NULL"));
    for (espace **p : {&e, &z, &f, &c})
        free_espace(p);
}

// Details and groups share one structure and differ in ent_type. Mode 2701 makes a group, and the
// copy must keep that kind; the print uses the DETAIL heading for both.
TEST(DetailAndGroup, ModesCopyAndPrint)
{
    detail *g = create_detail(2);
    EXPECT_EQ(g->ent_type, GROUP);
    EXPECT_EQ(g->num_ents, 0);
    detail *d = create_detail(0);
    EXPECT_EQ(d->ent_type, DETAIL);
    int32_t ids[3] = {4, 9, 11};
    detail *m = create_detail(2701, 3, ids);
    detail *c = copy_detail(&m);
    EXPECT_EQ(c->ent_type, GROUP);
    EXPECT_EQ(c->ents[2], 11);
    EXPECT_EQ(capture_info([&] { print_detail(c); }),
              "----------- GCO DETAIL OBJECT STRUCTURE -----------\nInfo: num_ents 3\n"
              "\nInfo: 4 \nInfo: 9 \nInfo: 11 \n");
    for (detail **p : {&g, &d, &m, &c})
        free_detail(p);
    detail *none = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_EQ(copy_detail(&none), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("1 in Function [copy_detail]"), std::string::npos);
}

// Mode 0 pairs a scale of 0 with an identity matrix. In mode 2710 the twelve values fill four rows
// of three, so 10, 20, 30 become the fourth row.
TEST(Ditto, DefaultAndPlacement)
{
    ditto *d = create_ditto(0);
    EXPECT_EQ(d->scale, 0.0);
    EXPECT_EQ(d->matrix[0][0], 1.0);
    EXPECT_EQ(d->matrix[1][1], 1.0);
    EXPECT_EQ(d->matrix[3][2], 0.0);
    double m[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
    ditto *p = create_ditto(2710, 5, 2.0, m);
    ditto *c = copy_ditto(&p);
    EXPECT_EQ(capture_info([&] { print_ditto(c); }),
              "----------- GCO DITTO OBJECT STRUCTURE -----------\nInfo: Detail id 5\nInfo: Scale 2\n"
              "Info: 0, 1, 0\nInfo: -1, 0, 0\nInfo: 0, 0, 1\nInfo: 10, 20, 30\n");
    for (ditto **q : {&d, &p, &c})
        free_ditto(q);
}

TEST(View3d, ModeReadsOnlyTheValuesItsFlagsAsk)
{
    double o[3] = {1, 2, 3}, x[3] = {0, 1, 0}, y[3] = {0, 0, 1};
    // autofit 1, zclip 0, perspective 0: no scale, depths or distance follow.
    view_3d *v = create_view_3d(3402, "ISO", o, x, y, 1, 0, 0, -10.0, 10.0, -5.0, 5.0);
    EXPECT_EQ(v->scale, 1.0);
    EXPECT_EQ(v->zmin, 0.0);
    EXPECT_EQ(v->pdist, 1000.0);
    EXPECT_EQ(v->xmin, -10.0);
    EXPECT_EQ(v->ymax, 5.0);
    EXPECT_EQ(v->origin[2], 3.0);
    // Here the flags ask for everything: autofit 0 is followed by scale 2.5, zclip 1 by the depths
    // -1 and 1, perspective 1 by distance 500, and the four window limits come last. A value left
    // out or added would shift those after it.
    view_3d *w = create_view_3d(3402, "P", o, x, y, 0, 2.5, 1, -1.0, 1.0, 1, 500.0, -1.0, 1.0, -2.0, 2.0);
    EXPECT_EQ(w->scale, 2.5);
    EXPECT_EQ(w->zmax, 1.0);
    EXPECT_EQ(w->pdist, 500.0);
    EXPECT_EQ(w->ymin, -2.0);
    view_3d *c = copy_view_3d(&w);
    std::string out = capture_info([&] { print_view_3d(c); });
    EXPECT_EQ(out, capture_info([&] { print_view_3d(w); }));
    EXPECT_TRUE(has_line(out, "<double>    rd->origin[]    =               1,               2,               3"));
    EXPECT_TRUE(has_line(out, "<double>    rd->pdist       = 500"));
    view_3d *d = create_view_3d(-1);
    EXPECT_STREQ(d->name, "");
    EXPECT_EQ(d->xmin, -1000.0);
    for (view_3d **p : {&v, &w, &c, &d})
        free_view_3d(p);
}

namespace {

// Builds a hatch whose counts agree: the boundaries hold 2 and 1 graphics, which add up to the 3
// graphics and 3 members. Graphics 0 and 1 belong to boundary 0, graphic 2 to boundary 1. The
// caller owns the result and frees it with free_xhatch.
xhatch *two_boundary_hatch()
{
    xhatch *h = create_xhatch(-1);
    h->hatch_type = 2;
    h->nbnds = 2;
    h->nbnd_graphics = static_cast<int32_t *>(calloc(2, sizeof(int32_t)));
    h->nbnd_graphics[0] = 2;
    h->nbnd_graphics[1] = 1;
    h->ngraphics = 3;
    h->graphics = static_cast<dim2_graphics **>(calloc(3, sizeof(dim2_graphics *)));
    for (int i = 0; i < 3; i++) {
        h->graphics[i] = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
        h->graphics[i]->sub_type = (i == 2) ? DIM2_ARC : DIM2_LINE;
        // Written through dim_line even for the arc. The arc's origin shares storage with the
        // line's start, so graphic 2 prints an origin.x of 2.
        h->graphics[i]->dim_graphics.dim_line = {{double(i), 0}, {double(i), 1}};
        h->graphics[i]->visible = 'y';
    }
    h->nents = 3;
    h->ent_list = static_cast<int32_t *>(calloc(3, sizeof(int32_t)));
    h->ent_list[2] = 17;
    h->angle = 45.0;
    h->nlines = 1;
    h->lines = static_cast<dim2_line **>(calloc(1, sizeof(dim2_line *)));
    h->lines[0] = static_cast<dim2_line *>(calloc(1, sizeof(dim2_line)));
    h->lines[0]->end = {3, 4};
    return h;
}

}  // namespace

// Boundaries are numbered from 0, so "Boundary 1" is the second one, with a single graphic. No
// symbols were added, and the print then leaves out their count altogether.
TEST(Xhatch, CopyPrintsLikeTheSource)
{
    xhatch *h = two_boundary_hatch();
    xhatch *c = copy_xhatch(&h);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->graphics[0], h->graphics[0]);
    std::string out = capture_info([&] { print_xhatch(c); });
    EXPECT_EQ(out, capture_info([&] { print_xhatch(h); }));
    EXPECT_TRUE(has_line(out, "<int>    rd->hatch_type = 2 Steel"));
    EXPECT_TRUE(has_line(out, "Boundary 1 1 entities"));
    EXPECT_TRUE(has_line(out, "<double> rd->graphics[2]->dim_graphics.dim_arc.origin.x = 2.000000 "));
    EXPECT_TRUE(has_line(out, "<int>    rd->ent_list[2] = 17"));
    EXPECT_TRUE(has_line(out, "<double> rd->lines[0]->end.y = 4.000000 "));
    EXPECT_EQ(out.find("nsymbols"), std::string::npos);
    free_xhatch(&h);
    free_xhatch(&c);
    // free_xhatch has cleared h, so this copies from a null record and must return null.
    EXPECT_EQ(copy_xhatch(&h), nullptr);
    xhatch *z = create_xhatch(0);
    EXPECT_EQ(z->hatch_type, -1);
    free_xhatch(&z);
}

// Boundary 1 starts at index 2 and claims 50 graphics, which would lead up to index 51. The print
// shows the claimed count but has to stop at ngraphics and nents, both 3, so index 3 never
// appears.
TEST(Xhatch, BoundaryCountsBeyondTheListsAreNotFollowed)
{
    xhatch *h = two_boundary_hatch();
    h->nbnd_graphics[1] = 50;  // claims more graphics and members than there are
    std::string out = capture_info([&] { print_xhatch(h); });
    EXPECT_TRUE(has_line(out, "Boundary 1 50 entities"));
    EXPECT_EQ(out.find("rd->graphics[3]"), std::string::npos);
    EXPECT_EQ(out.find("rd->ent_list[3]"), std::string::npos);
    free_xhatch(&h);
}
