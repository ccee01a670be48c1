// Drawings read into the store: sheet sizes and units, which drawings a
// run reads, the member views' records (placement, clipping, layers), what
// each view and the sheet show (view-dependent entries, erased and
// restyled objects, the bit string of a member view).
#include "nx_read/views/drawing_read.h"
#include "nx_read/views/drawing_view_objects.h"

#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/transforms/drawing_views.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/tag_map.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/views/pattern_parts.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_tabnot.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_views_example.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double HALF_TURN = 3.14159265358979323846;  // radians

TEST(DrawingSheets, SizeCodesUnitsAndSizes)
{
    struct row {
        int state, code;
        double custom_h, custom_l;
        int nx_units;
        const char *code_text;
        double units, height, length;  // millimetres per drawing unit; drawing units
    } rows[] = {
        {SHEET_METRIC, 4, 0, 0, 1, "A3", 1.0, 297, 420},
        {SHEET_METRIC, 1, 0, 0, 1, "A0", 1.0, 841, 1189},
        {SHEET_METRIC, 7, 0, 0, 1, "A6", 1.0, 0, 0},  // no table size
        {SHEET_METRIC, 0, 0, 0, 1, "User", 1.0, 0, 0},
        {SHEET_ENGLISH, 7, 0, 0, 2, "H", 25.4, 28, 44},  // G and I are skipped
        {SHEET_ENGLISH, 8, 0, 0, 2, "J", 25.4, 34, 56},
        {SHEET_ENGLISH, 9, 0, 0, 2, "User", 25.4, 0, 0},
        {SHEET_CUSTOM, 0, 250, 400, 1, "User", 1.0, 250, 400},
        {SHEET_CUSTOM, 0, 20, 30, 2, "User", 25.4, 20, 30},
    };
    for (const row &r : rows) {
        sheet_size s = drawing_sheet_size(r.state, r.code, r.custom_h, r.custom_l, r.nx_units);
        SCOPED_TRACE(std::string(r.code_text) + " state " + std::to_string(r.state));
        EXPECT_STREQ(r.code_text, s.size_code);
        EXPECT_EQ(r.units, s.units);
        EXPECT_EQ(r.units == 1.0 ? 2 : 1, s.unit_code);
        EXPECT_STREQ(r.units == 1.0 ? "Millimetres" : "Inches", s.units_text);
        EXPECT_EQ(r.height, s.height);
        EXPECT_EQ(r.length, s.length);
    }
}

TEST(DrawingSheets, StandInSheetsAreNamedByTheirStandardSize)
{
    struct row {
        int units;       // the stand-in's: 1 millimetres, 2 inches
        double size[2];  // width then height, drawing units
        int state, code;
    } rows[] = {
        {1, {420, 297}, SHEET_METRIC, 4}, {1, {1189, 841}, SHEET_METRIC, 1}, {1, {297, 420}, SHEET_CUSTOM, 0},
        {1, {400, 300}, SHEET_CUSTOM, 0}, {2, {44, 28}, SHEET_ENGLISH, 7},   {2, {420, 297}, SHEET_CUSTOM, 0},
    };
    for (const row &r : rows) {
        int state = -1, code = -1;
        stand_in_sheet_state(r.units, r.size, &state, &code);
        EXPECT_EQ(r.state, state) << r.size[0] << " x " << r.size[1];
        EXPECT_EQ(r.code, code) << r.size[0] << " x " << r.size[1];
    }
}

// A member view the NX writer made of a CATIA view ("<name>_D@<n>") is
// stored under the CATIA name; NX's own member views keep theirs.
TEST(DrawingSheets, MemberViewsOfCatiaViewsKeepTheCatiaName)
{
    struct row {
        const char *nx, *stored;
    } rows[] = {
        {"FRONT_D@1", "FRONT"}, {"TOP_D@12", "TOP"},      {"FRONT@1", "FRONT@1"}, {"SX@2", "SX@2"},
        {"_D@1", "_D@1"},       {"FRONT_D@", "FRONT_D@"}, {"A_D@1X", "A_D@1X"},   {"MY_D_D@3", "MY_D"},
    };
    for (const row &r : rows) {
        char out[UF_OBJ_NAME_BUFSIZE];
        drawing_view_store_name(r.nx, out, sizeof out);
        EXPECT_STREQ(r.stored, out) << r.nx;
    }
    char small[4];
    drawing_view_store_name("FRONT_D@1", small, sizeof small);
    EXPECT_STREQ("FRO", small);
}

TEST(DrawingSheets, DraftModeChoosesDrawingsByExactName)
{
    struct row {
        int mode;
        const char *wanted, *name;
        bool read;
    } rows[] = {
        {2, "", "SHT1", true},     {1, "SHT1", "SHT1", true},   {1, "sht1", "SHT1", false},
        {1, "SHT", "SHT1", false}, {-1, "SHT1", "SHT1", false},
    };
    for (const row &r : rows)
        EXPECT_EQ(r.read, draft_selects(r.mode, r.wanted, r.name)) << r.mode << " '" << r.wanted << "'";
}

TEST(DrawingSheets, PartUnitsTurnIntoDrawingUnits)
{
    EXPECT_EQ(1.0, part_to_drawing_factor(1.0, 2));              // mm part, mm drawing
    EXPECT_EQ(1.0, part_to_drawing_factor(25.4, 1));             // inch part, inch drawing
    EXPECT_DOUBLE_EQ(1 / 25.4, part_to_drawing_factor(1.0, 1));  // mm part on an inch drawing
    EXPECT_EQ(25.4, part_to_drawing_factor(25.4, 2));            // inch part on a mm drawing
}

// The layer bits as the store's own layer check reads them.
TEST(DrawingSheets, ViewLayerMaskFollowsTheViewsOwnLayers)
{
    int layers[256];
    for (int &l : layers)
        l = 1;
    struct row {
        int kind, hidden;  // the view's layer mode; a layer it hides (0: none)
        std::vector<int> off;
    } rows[] = {{1, 256, {}}, {2, 0, {}}, {2, 12, {12}}, {2, 256, {0, 256}}, {2, 16, {16}}};
    for (const row &r : rows) {
        int own[256];
        std::memcpy(own, layers, sizeof own);
        if (r.hidden > 0)
            own[r.hidden - 1] = 0;
        uint16_t mask[17];
        view_layer_bits(r.kind, own, mask);
        gco_data e{};
        view *v = create_view(0);
        v->layer_mask_count = 257;
        v->layer_mask = mask;
        e.header = create_entity_header(HEADER_FIELDS, VIEW, 0, 'm', 'y', 'y', 'n');
        e.entity = v;
        for (int layer = 0; layer <= 256; layer++) {
            bool off = std::find(r.off.begin(), r.off.end(), layer) != r.off.end();
            EXPECT_EQ(off ? 0 : 1, check_layer_visibility(&e, 0, layer))
                << "kind " << r.kind << " hiding " << r.hidden << " layer " << layer;
        }
        v->layer_mask = nullptr;
        free_view(&v);
        free_entity_header(&e.header);
    }
}

class DrawingRead : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, nxb_build_drawing_views_example(path("d.prt").c_str(), &ex_));
        UF_OBJ_ask_name(ex_.front, front_);
        translator_options.draft_mode = 2;
        free_pattern_refs();  // run state of one read, as the reader's entry keeps it
        // The display last asked and the entries by tag are remembered per
        // read; an earlier test's objects may have had the tags this
        // session gives again.
        forget_ug_display_info();
        reset_gco_tag_map();
    }
    void TearDown() override
    {
        free_pattern_refs();
        NxReadTest::TearDown();
    }
    // A model entry read before the drawings, as the entity loop makes it.
    int model_entry(int type, tag_t tag)
    {
        EXPECT_EQ(0, reserve_gco_entries(&store_, 1));
        int id = add_gco_entry(&store_);
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'n');
        store_.gco_data[id].he_id = (int32_t)tag;
        return id;
    }
    int find(int type, tag_t tag)
    {
        for (int i = 0; i < store_.num_ents; i++)
            if (store_.gco_data[i].header != nullptr && store_.gco_data[i].header->entity_type == type &&
                store_.gco_data[i].he_id == (int32_t)tag)
                return i;
        return -1;
    }
    const view *view_of(tag_t tag)
    {
        int id = find(VIEW, tag);
        return id < 0 ? nullptr : (const view *)store_.gco_data[id].entity;
    }
    std::vector<const Gco_attribute *> items(int id, int code)
    {
        std::vector<const Gco_attribute *> out;
        const attributes *a = store_.gco_data[id].attributes;
        for (int k = 0; a != nullptr && k < a->count; k++)
            if (a->items[k].code == code)
                out.push_back(&a->items[k]);
        return out;
    }
    int count_of(const std::string &text)
    {
        int n = 0;
        std::string p = progress();
        for (size_t at = p.find(text); at != std::string::npos; at = p.find(text, at + 1))
            n++;
        return n;
    }

    nxb_drawing_views_example ex_;
    char front_[UF_OBJ_NAME_BUFSIZE] = "";
};

TEST_F(DrawingRead, TheDrawingFollowsItsViewsWithSheetSizeAndViewRecords)
{
    int line = model_entry(STRING, ex_.line), arc = model_entry(CONIC, ex_.arc);
    EXPECT_EQ(0, RD_drawings_UG(&store_));
    int front = find(VIEW, ex_.front), sx = find(VIEW, ex_.section_view), sheet = find(DRAWING, ex_.drawing);
    ASSERT_GE(front, 0);
    ASSERT_GE(sx, 0);
    ASSERT_GE(sheet, 0);
    EXPECT_LT(front, sx);
    EXPECT_LT(sx, sheet);
    EXPECT_TRUE(logged("Drawing is in Millimetres, size code A3, size 297 X 420\n"));

    const drawing *d = (const drawing *)store_.gco_data[sheet].entity;
    EXPECT_STREQ("SHT1", d->name);
    EXPECT_EQ(1.0, d->units);
    EXPECT_EQ(0.0, d->extents.min_extent.x);
    EXPECT_EQ(0.0, d->extents.min_extent.y);
    EXPECT_EQ(420.0, d->extents.max_extent.x);  // mm
    EXPECT_EQ(297.0, d->extents.max_extent.y);  // mm
    ASSERT_EQ(2, d->view_count);
    EXPECT_EQ((int32_t)ex_.front, d->view_ids[0]);
    EXPECT_EQ((int32_t)ex_.section_view, d->view_ids[1]);
    EXPECT_EQ(16, d->layer_mask_count);
    EXPECT_EQ(0xFFFF, d->layer_mask[0]);
    EXPECT_EQ(nullptr, store_.gco_data[sheet].attributes);  // the sheet gets no mask

    const view *v = view_of(ex_.front);
    EXPECT_STREQ("FRONT@1", v->name);
    EXPECT_EQ((int32_t)ex_.drawing, v->drawing_id);
    EXPECT_EQ(100.0, v->extents.min_extent.x);  // mm on the sheet
    EXPECT_EQ(200.0, v->extents.max_extent.y);
    EXPECT_EQ(-1e20, v->zmin);                         // no back plane
    EXPECT_EQ(1e20, v->zmax);                          // no front plane
    EXPECT_NEAR(HALF_TURN / 6, v->draw_angle, 1e-12);  // radians
    EXPECT_EQ(1, v->draw_data);
    // The modelling view FRONT's axes (1 0 0), (0 0 1), (0 -1 0), the first
    // two turned on the sheet by the member view's 30 degrees.
    const double ct = std::cos(HALF_TURN / 6), st = std::sin(HALF_TURN / 6);
    const double turned[3][3] = {{ct, 0, -st}, {st, 0, ct}, {0, -1, 0}};
    for (int r = 0; r < 3; r++)
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(turned[r][k], v->model_to_draw[r][k], 1e-12) << r << " " << k;
    EXPECT_EQ(0, v->view_type);
    EXPECT_EQ(257, v->layer_mask_count);
    ASSERT_NE(nullptr, v->parms);
    EXPECT_EQ(1, v->parms->section_background);  // not a section view: both 1
    EXPECT_EQ(-1.0, v->parms->hidden_line_width);

    // FRONT@1: the arc shows and is restyled; the erased line does not.
    auto masks = items(front, ATTR_VIEW_VIS_BITMASK);
    ASSERT_EQ(1u, masks.size());
    EXPECT_EQ(sx + 1, masks[0]->values[0].i);  // the store's count then, plus one
    EXPECT_FALSE(is_ent_erased_in_view(store_.gco_data[front].attributes, arc));
    EXPECT_TRUE(is_ent_erased_in_view(store_.gco_data[front].attributes, line));
    EXPECT_TRUE(items(line, 2).empty());  // an erased line gets nothing
    auto edits = items(arc, 2);
    ASSERT_EQ(1u, edits.size());
    const gco_attr_cell *c = edits[0]->values;
    EXPECT_STREQ("ENT VIS ATTR", edits[0]->name);
    EXPECT_EQ(8, edits[0]->count);
    EXPECT_EQ((int32_t)ex_.front, c[0].i);
    EXPECT_EQ(0.25, c[2].d);
    EXPECT_EQ(0.75, c[4].d);
    EXPECT_EQ(2, c[5].i);   // dashed
    EXPECT_EQ(2, c[6].i);   // the width left as it was: normal
    EXPECT_EQ(-1, c[7].i);  // no colour given

    // The four lines drawing the section line exist only in FRONT@1; the
    // section line, read as a dimension, draws them, so their own entries
    // are erased (left in place with no tag) and not shown in the view.
    int lines = 0, section_lines = 0;
    for (int i = front + 1; i < sx; i++) {
        const entity_header *h = store_.gco_data[i].header;
        EXPECT_EQ('v', h->realm);
        EXPECT_EQ((int32_t)ex_.front, h->realm_id);
        if (h->entity_type == STRING) {
            lines++;
            EXPECT_EQ(-1, store_.gco_data[i].he_id) << i;
            EXPECT_TRUE(is_ent_erased_in_view(store_.gco_data[front].attributes, i)) << i;
        } else if (h->entity_type == DIMENSION2) {
            section_lines++;
            EXPECT_EQ((int32_t)ex_.sxline, store_.gco_data[i].he_id);
            EXPECT_FALSE(is_ent_erased_in_view(store_.gco_data[front].attributes, i));
        }
    }
    EXPECT_EQ(4, lines);
    EXPECT_EQ(1, section_lines);

    // Section lines, Kanji notes and patterns have their readers.
    EXPECT_EQ(0, count_of("is not built yet"));
    EXPECT_EQ(1, translator_options.read_status);
}

// The sheet translation puts the model point of the view (its centre) at
// the view's reference point: checked through the store's own mapping.
TEST_F(DrawingRead, SheetTranslationPutsTheViewCentreOnItsReferencePoint)
{
    const double centre[3] = {10, 20, 30}, ref[2] = {150, 150};  // mm
    ASSERT_EQ(0, uc6431(front_, centre, 1));
    ASSERT_EQ(0, uc6443(front_, ref, 2));
    const int clip[2] = {2, 1};
    const double at[2] = {5, 0};  // mm
    ASSERT_EQ(0, uc6437(front_, clip, at));
    EXPECT_EQ(0, RD_drawings_UG(&store_));
    const view *v = view_of(ex_.front);
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(2.0, v->scale.x);
    // FRONT's rows (1 0 0) and (0 0 1) turned by the member view's 30
    // degrees: (c 0 -s) and (s 0 c), t = ref - 2 (10 c - 30 s, 10 s + 30 c).
    const double c = std::cos(HALF_TURN / 6), sn = std::sin(HALF_TURN / 6);
    EXPECT_NEAR(150 - 2 * (10 * c - 30 * sn), v->model_origin.x, 1e-12);  // mm
    EXPECT_NEAR(150 - 2 * (10 * sn + 30 * c), v->model_origin.y, 1e-12);  // mm
    EXPECT_EQ(v->model_origin.x, v->draw_tr[0]);
    // The front plane is the depth's near end (zmax), as the writer sets
    // it; the back plane is off.
    EXPECT_EQ(5.0, v->zmax);  // mm
    EXPECT_EQ(-1e20, v->zmin);
    double p[3] = {10, 20, 30};
    ASSERT_EQ(0, map_model_point_to_drawing(store_.gco_data, store_.num_ents, (int)ex_.front, p));
    EXPECT_NEAR(150, p[0], 1e-9);  // mm
    EXPECT_NEAR(150, p[1], 1e-9);  // mm
}

// NX draws a section line on the sheet: the graphics are the drawing
// coordinates of its curves, inside the view it cuts, and the arrows sit
// where the segments meet the cut. A model entry of a segment's curve is
// not the view's to erase.
TEST_F(DrawingRead, TheSectionLineIsDrawnOnTheSheetInItsViewAndItsCurvesAreErased)
{
    double arrow[3];
    tag_t parent = NULL_TAG, *views = nullptr, *segments = nullptr;
    int nviews = 0, nsegments = 0;
    ASSERT_EQ(0, UF_DRAW_ask_simple_sxline(ex_.sxline, arrow, &parent, &nviews, &views, &nsegments, &segments));
    ASSERT_EQ(4, nsegments);
    std::vector<tag_t> curves;
    for (int i = 0; i < nsegments; i++) {
        UF_DRAW_sxseg_info_t info{};
        tag_t curve = NULL_TAG, *objects = nullptr;
        int nobjects = 0;
        ASSERT_EQ(0, UF_DRAW_ask_sxline_sxseg(segments[i], &info, &curve, &nobjects, &objects));
        UF_free(objects);
        curves.push_back(curve);
    }
    UF_free(views);
    UF_free(segments);
    int model = model_entry(STRING, curves[1]);

    RD_drawings_UG(&store_);
    int id = find(DIMENSION2, ex_.sxline), front = find(VIEW, ex_.front);
    ASSERT_GE(id, 0);
    const dimension2 *d = (const dimension2 *)store_.gco_data[id].entity;
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(22, d->dim_type);
    EXPECT_EQ(1, d->sub_type);  // simple
    ASSERT_EQ(4, d->ngraphics);
    ASSERT_EQ(2, d->nsymbols);
    const view *v = view_of(ex_.front);
    const double pts[4][4] = {{175, 185, 190, 185}, {190, 185, 190, 150}, {190, 150, 190, 115}, {190, 115, 175, 115}};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const dim2_line &l = d->graphics[i]->dim_graphics.dim_line;
        EXPECT_EQ(pts[i][0], l.start.x);  // drawing mm
        EXPECT_EQ(pts[i][1], l.start.y);
        EXPECT_EQ(pts[i][2], l.end.x);
        EXPECT_EQ(pts[i][3], l.end.y);
        EXPECT_GT(std::hypot(l.end.x - l.start.x, l.end.y - l.start.y), 10.0);  // mm
        for (const dim2_point2 &p : {l.start, l.end}) {
            EXPECT_GT(p.x, v->extents.min_extent.x);
            EXPECT_LT(p.x, v->extents.max_extent.x);
            EXPECT_GT(p.y, v->extents.min_extent.y);
            EXPECT_LT(p.y, v->extents.max_extent.y);
        }
    }
    // The first arrow segment runs along +x, the arrow's direction: the
    // arrow at its end; the last runs against it: at its start. Both on the cut.
    const dim2_term_symbol *a = d->term_symbols[0], *b = d->term_symbols[1];
    EXPECT_EQ(0, a->assoc_graphics);
    EXPECT_EQ(2, a->location);
    EXPECT_EQ(190.0, a->position.x);
    EXPECT_EQ(185.0, a->position.y);
    EXPECT_EQ(3, b->assoc_graphics);
    EXPECT_EQ(1, b->location);
    EXPECT_EQ(190.0, b->position.x);
    EXPECT_EQ(115.0, b->position.y);
    EXPECT_EQ(2, a->sub_type);   // NX style 1: closed / empty
    EXPECT_EQ(180.0, a->angle);  // degrees: +x turned by pi

    // The section view is marked by its line.
    const view *sx = view_of(ex_.section_view);
    ASSERT_NE(nullptr, sx);
    EXPECT_EQ(1, sx->view_type);
    EXPECT_EQ((int32_t)ex_.front, sx->parent_view);
    EXPECT_EQ((int32_t)ex_.sxline, sx->section_line);

    // No live entry of FRONT@1 stands for a segment's curve any more; the
    // model entry stays and shows in the view.
    for (int i = 0; i < store_.num_ents; i++) {
        const gco_data &e = store_.gco_data[i];
        if (i == model || e.header == nullptr)
            continue;
        for (tag_t c : curves)
            EXPECT_NE((int32_t)c, e.he_id) << i;
    }
    EXPECT_EQ((int32_t)curves[1], store_.gco_data[model].he_id);
    EXPECT_FALSE(is_ent_erased_in_view(store_.gco_data[front].attributes, model));
    EXPECT_FALSE(logged("Warning dimension line length")) << progress();
}

// A member view that cannot be read is left out with its message: the
// drawing keeps its other view, its DRAWING entry and its sheet objects,
// and the read is failed.
TEST_F(DrawingRead, AMemberViewThatFailsIsLeftOutAndTheDrawingKeepsTheRest)
{
    nx_test_fail_next("uc6483", NX_ERR_NOT_FOUND);  // FRONT@1's reference point, the first asked
    EXPECT_NE(0, RD_drawings_UG(&store_));
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_TRUE(logged("trying to obtain reference point of view FRONT@1")) << progress();
    EXPECT_TRUE(logged("processing view 0 (FRONT@1)")) << progress();
    EXPECT_EQ(-1, find(VIEW, ex_.front));
    EXPECT_EQ(-1, find(DIMENSION2, ex_.sxline)) << "FRONT@1's objects are not read";
    int sx = find(VIEW, ex_.section_view), sheet = find(DRAWING, ex_.drawing);
    ASSERT_GE(sx, 0);
    ASSERT_GT(sheet, sx);
    const drawing *d = (const drawing *)store_.gco_data[sheet].entity;
    ASSERT_EQ(1, d->view_count);
    EXPECT_EQ((int32_t)ex_.section_view, d->view_ids[0]);
    EXPECT_EQ(1u, items(sx, ATTR_VIEW_VIS_BITMASK).size());
    int note = find(DIMENSION2, ex_.kanji);
    ASSERT_GT(note, sheet) << "the sheet's objects are still read";
    EXPECT_EQ('d', store_.gco_data[note].header->realm);
}

// A pattern on the sheet puts its part's objects into the drawing realm,
// one dependent in a member view into that view's realm; each scaled and
// moved as its pattern says. Two patterns of one part read it twice.
TEST_F(DrawingRead, PatternsReadTheirPartIntoTheRealmOfTheirViewScaledAndMoved)
{
    env("UGII_PATDIR", dir_.string().c_str());
    EXPECT_EQ(0, RD_drawings_UG(&store_)) << progress();
    EXPECT_EQ(0, translator_options.read_status) << progress();
    std::vector<int> shafts, tips;
    for (int i = find(DRAWING, ex_.drawing) + 1; i < store_.num_ents; i++) {
        if (store_.gco_data[i].header == nullptr)
            continue;
        if (store_.gco_data[i].header->entity_type == STRING)
            shafts.push_back(i);
        else if (store_.gco_data[i].header->entity_type == POINT)
            tips.push_back(i);
    }
    ASSERT_EQ(2u, shafts.size()) << "bolt.prt's one line, once per pattern";
    ASSERT_EQ(2u, tips.size()) << "bolt.prt's one point, once per pattern";
    // bolt.prt's own drawing is no object the patterns place: named for each.
    const std::string log = progress();
    const std::string named = "INFO : drawing 'BOLT_SHEET' of pattern part bolt not written";
    const size_t first = log.find(named);
    ASSERT_NE(std::string::npos, first) << log;
    EXPECT_NE(std::string::npos, log.find(named, first + 1)) << log;
    EXPECT_NE(std::string::npos, log.find("INFO : 1 drawing(s) of pattern part bolt not written\n")) << log;
    // bolt.prt: a line from the origin 20 mm up z and a point at (0, 0, 25);
    // both patterns scale 2.
    struct Want {
        const char *what;
        char realm;
        tag_t realm_id;
        double points[6];  // mm: drawing on the sheet, model in FRONT@1
        double tip[3];
    } want[2] = {{"in FRONT@1 at (20, 0, -20), met first", 'v', ex_.front, {20, 0, -20, 20, 0, 20}, {20, 0, 30}},
                 {"on the sheet at (300, 60, 0)", 'd', ex_.drawing, {300, 60, 0, 300, 60, 40}, {300, 60, 50}}};
    for (int k = 0; k < 2; k++) {
        SCOPED_TRACE(want[k].what);
        const gco_data &e = store_.gco_data[shafts[(size_t)k]];
        EXPECT_EQ(want[k].realm, e.header->realm);
        EXPECT_EQ((int32_t)want[k].realm_id, e.header->realm_id);
        const string *s = (const string *)e.entity;
        ASSERT_NE(nullptr, s);
        ASSERT_EQ(1, s->nsections);
        ASSERT_EQ(2, s->sections[0].npoints);
        for (int c = 0; c < 6; c++)
            EXPECT_NEAR(want[k].points[c], s->sections[0].points[c], 1e-9) << c;
        const gco_data &t = store_.gco_data[tips[(size_t)k]];
        EXPECT_EQ(want[k].realm, t.header->realm);
        EXPECT_EQ((int32_t)want[k].realm_id, t.header->realm_id);
        const point *p = (const point *)t.entity;
        ASSERT_NE(nullptr, p);
        EXPECT_NEAR(want[k].tip[0], p->x, 1e-9);
        EXPECT_NEAR(want[k].tip[1], p->y, 1e-9);
        EXPECT_NEAR(want[k].tip[2], p->z, 1e-9);
    }
}

TEST_F(DrawingRead, ViewHidingLayer256HidesLayer0Too)
{
    int layers[256];
    for (int &l : layers)
        l = 1;
    layers[255] = 0;
    ASSERT_EQ(0, uc6447(front_, 2, layers));
    EXPECT_EQ(0, RD_drawings_UG(&store_));
    int front = find(VIEW, ex_.front), sx = find(VIEW, ex_.section_view);
    EXPECT_EQ(0, check_layer_visibility(store_.gco_data, front, 256));
    EXPECT_EQ(0, check_layer_visibility(store_.gco_data, front, 0));
    EXPECT_EQ(1, check_layer_visibility(store_.gco_data, front, 1));
    EXPECT_EQ(1, check_layer_visibility(store_.gco_data, sx, 0));
}

TEST_F(DrawingRead, OptionsChooseTheDrawingsAndViewsRead)
{
    struct row {
        int mode, filter;
        const char *name;
        bool drawing;
        int views;
    } rows[] = {{1, 0, "SHT1", true, 2}, {1, 0, "sht1", false, 0}, {1, 0, "NONE", false, 0}, {2, 1, "", true, 0}};
    for (const row &r : rows) {
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        translator_options.draft_mode = r.mode;
        translator_options.pfd_views_filter = r.filter;
        std::strcpy(translator_options.draft_name, r.name);
        EXPECT_EQ(0, RD_drawings_UG(&store_)) << r.name;
        int sheet = find(DRAWING, ex_.drawing);
        EXPECT_EQ(r.drawing, sheet >= 0) << r.name;
        int views = 0;
        for (int i = 0; i < store_.num_ents; i++)
            views += store_.gco_data[i].header != nullptr && store_.gco_data[i].header->entity_type == VIEW;
        EXPECT_EQ(r.views, views) << r.name;
        if (sheet >= 0) {
            EXPECT_EQ(r.views, ((const drawing *)store_.gco_data[sheet].entity)->view_count);
        }
    }
}

TEST_F(DrawingRead, AViewAlreadyInTheStoreIsNotReadTwice)
{
    EXPECT_EQ(0, RD_drawings_UG(&store_));
    const int first = store_.num_ents;
    tag_t v = ex_.front;
    EXPECT_EQ(0, Read_drawing_view_UG("SHT1", ex_.drawing, 2, front_, &v, &store_));
    EXPECT_EQ(first, store_.num_ents);
}

TEST_F(DrawingRead, ASheetLineIsOfTheDrawingRealm)
{
    UF_CURVE_line_t l = {{10, 10, 0}, {60, 10, 0}};  // mm on the sheet
    tag_t line = NULL_TAG, sheet_view = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    ASSERT_EQ(0, UF_DRAW_ask_view_of_drawing(ex_.drawing, &sheet_view));
    char sheet_name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(0, UF_OBJ_ask_name(sheet_view, sheet_name));
    ASSERT_EQ(0, uc6402(sheet_name, line));
    ASSERT_EQ(0, UF_OBJ_set_font(line, 2));
    EXPECT_EQ(0, RD_drawings_UG(&store_));
    int id = find(STRING, line);
    ASSERT_GE(id, 0);
    EXPECT_GT(id, find(DRAWING, ex_.drawing));  // the sheet's objects follow the drawing
    EXPECT_EQ('d', store_.gco_data[id].header->realm);
    EXPECT_EQ((int32_t)ex_.drawing, store_.gco_data[id].header->realm_id);
    auto edits = items(id, 2);
    ASSERT_EQ(1u, edits.size());
    EXPECT_EQ(-1, edits[0]->values[0].i);  // the sheet
    EXPECT_EQ(0.0, edits[0]->values[2].d);
    EXPECT_EQ(1.0, edits[0]->values[4].d);
    EXPECT_EQ(2, edits[0]->values[5].i);
}

// A table on the sheet is read stroked into the drawing's realm: its cell
// texts rendered through the template note and its grid, in drawing
// coordinates. A model table the member views show is not read again, and
// at a level that reads no strokes the sheet's table gets no entry.
TEST_F(DrawingRead, ASheetTableIsReadStrokedIntoTheDrawingRealm)
{
    ASSERT_EQ(0, UF_DRAW_set_display_state(UF_DRAW_MODELING_STATE));
    char text[] = "TEMPLATE";
    char *lines[] = {text};
    double at[3] = {200, 200, 0};
    tag_t templ = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &templ));
    // Two rows 10 high, columns 30 and 20 wide, corner (10, 140) (mm).
    const double heights[2] = {10, 10}, widths[2] = {30, 20};
    const char *texts[4] = {"AB", "", "", "7"};
    nx_test_tabular_note_t t = {};
    t.origin[0] = 10, t.origin[1] = 140;
    t.rows = 2, t.columns = 2, t.heights = heights, t.widths = widths, t.texts = texts;
    t.lettering = {3.5, 1, 1.0, 1.0, 1};
    tag_t in_model = NULL_TAG, on_sheet = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_tabular_note(&t, &in_model));
    ASSERT_EQ(0, UF_DRAW_open_drawing(ex_.drawing));
    ASSERT_EQ(0, nx_test_create_tabular_note(&t, &on_sheet));
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        model_entry(DIMENSION2, in_model);
        free_pattern_refs();
        forget_ug_display_info();
        reset_gco_tag_map();
        translator_options.read_pmi = level;
        def_tag = templ;
        EXPECT_EQ(0, RD_drawings_UG(&store_)) << progress();
        int model_copies = 0;
        for (int i = 0; i < store_.num_ents; i++)
            if (store_.gco_data[i].header != nullptr && store_.gco_data[i].he_id == (int32_t)in_model)
                model_copies++;
        EXPECT_EQ(1, model_copies);
        const int id = find(DIMENSION2, on_sheet);
        if (level != 1) {
            EXPECT_EQ(-1, id);
            continue;
        }
        ASSERT_GE(id, 0) << progress();
        EXPECT_EQ('d', store_.gco_data[id].header->realm);
        EXPECT_EQ((int32_t)ex_.drawing, store_.gco_data[id].header->realm_id);
        const dimension2 *d = static_cast<const dimension2 *>(store_.gco_data[id].entity);
        ASSERT_NE(nullptr, d);
        // 3 horizontal lines, then 3 vertical, after the strokes (mm).
        ASSERT_GT(d->ngraphics, 6);
        const double grid[6][4] = {{10, 140, 60, 140}, {10, 130, 60, 130}, {10, 120, 60, 120},
                                   {10, 140, 10, 120}, {40, 140, 40, 120}, {60, 140, 60, 120}};
        for (int i = 0; i < 6; i++) {
            const dim2_line &l = d->graphics[d->ngraphics - 6 + i]->dim_graphics.dim_line;
            const double got[4] = {l.start.x, l.start.y, l.end.x, l.end.y};
            for (int k = 0; k < 4; k++)
                EXPECT_NEAR(grid[i][k], got[k], 1e-9) << "grid line " << i;  // mm
        }
        // The strokes of "AB" and "7" lie in their cells.
        for (int i = 0; i < d->ngraphics - 6; i++) {
            const dim2_graphics *g = d->graphics[i];
            EXPECT_EQ(DIM2_RENDERED_TEXT_GRAPHICS, g->type);
            if (g->sub_type != DIM2_LINE)
                continue;
            const dim2_point2 &p = g->dim_graphics.dim_line.start;
            const bool first = p.x >= 10 && p.x <= 40 && p.y >= 130 && p.y <= 140;
            const bool last = p.x >= 40 && p.x <= 60 && p.y >= 120 && p.y <= 130;
            EXPECT_TRUE(first || last) << p.x << " " << p.y;
        }
    }
    def_tag = NULL_TAG;
    translator_options.read_pmi = 0;
}

// Objects only a view holds keep their NX names as TAG, as model objects
// do (the NX writer names them after their CATIA identifiers); an object
// without a name gets none, and with names not read nobody gets one.
TEST_F(DrawingRead, ViewObjectsKeepTheirNxNames)
{
    for (int read_names : {1, 0}) {
        SCOPED_TRACE(read_names);
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        free_pattern_refs();
        forget_ug_display_info();
        reset_gco_tag_map();
        translator_options.read_names = read_names;
        UF_CURVE_line_t l = {{0, 0, 0}, {20, 0, 0}};
        tag_t named = NULL_TAG, unnamed = NULL_TAG;
        ASSERT_EQ(0, UF_CURVE_create_line(&l, &named));
        ASSERT_EQ(0, UF_CURVE_create_line(&l, &unnamed));
        ASSERT_EQ(0, UF_OBJ_set_name(named, "DLF"));
        ASSERT_EQ(0, uc6402(front_, named));
        ASSERT_EQ(0, uc6402(front_, unnamed));
        EXPECT_EQ(0, RD_drawings_UG(&store_));
        const int a = find(STRING, named), b = find(STRING, unnamed);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        EXPECT_EQ('v', store_.gco_data[a].header->realm);
        char *tag = get_tag_attribute(store_.gco_data, a);
        EXPECT_EQ(read_names ? std::string("DLF") : std::string(), tag ? std::string(tag) : std::string());
        free(tag);
        tag = get_tag_attribute(store_.gco_data, b);
        EXPECT_EQ(nullptr, tag);
        free(tag);
    }
}

TEST_F(DrawingRead, EditsOfAnotherViewStayWithThatView)
{
    int arc = model_entry(CONIC, ex_.arc);
    const double range[2] = {0.5, 1.0};
    ASSERT_EQ(0, uc6406("SX@2", ex_.arc, range, 5, 3, 1));
    EXPECT_EQ(0, RD_drawings_UG(&store_));
    auto edits = items(arc, 2);
    ASSERT_EQ(2u, edits.size());
    EXPECT_EQ((int32_t)ex_.front, edits[0]->values[0].i);
    EXPECT_EQ(0.25, edits[0]->values[2].d);
    EXPECT_EQ((int32_t)ex_.section_view, edits[1]->values[0].i);
    EXPECT_EQ(0.5, edits[1]->values[2].d);
    EXPECT_EQ(3, edits[1]->values[5].i);  // font
    EXPECT_EQ(4, edits[1]->values[6].i);  // NX thick
    EXPECT_NE(-1, edits[1]->values[7].i);
}

class DrawingBodies : public DrawingRead {
protected:
    void SetUp() override
    {
        DrawingRead::SetUp();
        double corner[3] = {0, 0, 0};
        char *len[3] = {const_cast<char *>("10"), const_cast<char *>("10"), const_cast<char *>("10")};  // mm
        tag_t block = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &body_));
        uf_list_p_t faces = nullptr, edges = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_faces(body_, &faces));
        ASSERT_EQ(0, UF_MODL_ask_list_item(faces, 0, &face_));
        UF_MODL_delete_list(&faces);
        ASSERT_EQ(0, UF_MODL_ask_body_edges(body_, &edges));
        ASSERT_EQ(0, UF_MODL_ask_list_item(edges, 0, &edge_));
        UF_MODL_delete_list(&edges);
    }
    tag_t body_ = NULL_TAG, face_ = NULL_TAG, edge_ = NULL_TAG;
};

TEST_F(DrawingBodies, ABodyShowsThroughAVisibleFaceOrEdge)
{
    int solid = model_entry(BREPSOL, body_), curve = model_entry(STRING, 999999);
    int edge_id = model_entry(EDGE, edge_);
    edge *e = create_edge(0);
    e->curvid = curve;
    store_.gco_data[edge_id].entity = e;
    int v = model_entry(VIEW, ex_.front);
    struct row {
        std::vector<tag_t> visible;
        bool body, edge;
    } rows[] = {{{body_}, false, false}, {{body_, face_}, true, false}, {{body_, edge_}, true, true}};
    for (const row &r : rows) {
        ASSERT_EQ(0, create_view_vis_attr(store_.num_ents + 1, store_.gco_data, store_.num_ents, v, "FRONT@1",
                                          r.visible.data(), (int)r.visible.size()));
        const attributes *a = store_.gco_data[v].attributes;
        ASSERT_EQ(1, a->count);  // the mask replaces what the view had
        EXPECT_EQ(r.body, !is_ent_erased_in_view(a, solid)) << r.visible.size();
        EXPECT_EQ(r.edge, !is_ent_erased_in_view(a, edge_id));
        EXPECT_EQ(r.edge, !is_ent_erased_in_view(a, curve));  // an edge brings its curve
    }
}

TEST_F(DrawingBodies, AnErasedBodyIsErasedOverItsWholeRange)
{
    int solid = model_entry(BREPSOL, body_);
    ASSERT_EQ(0, uc6400(front_, body_));
    EXPECT_EQ(0, RD_drawings_UG(&store_));
    auto edits = items(solid, 2);
    ASSERT_EQ(1u, edits.size());
    const gco_attr_cell *c = edits[0]->values;
    EXPECT_EQ((int32_t)ex_.front, c[0].i);
    EXPECT_EQ(0, c[1].i);
    EXPECT_EQ(0.0, c[2].d);
    EXPECT_EQ(1.0, c[4].d);
    EXPECT_EQ(0, c[5].i);   // font 0: not drawn
    EXPECT_EQ(2, c[6].i);   // NX width 0 (normal)
    EXPECT_EQ(-1, c[7].i);  // no colour
}

TEST(DrawingObjectTypes, StoreTypesMatchNxTypes)
{
    struct row {
        int nx_type, gco_type;
        bool match;
    } rows[] = {{2, POINT, true},       {3, STRING, true},       {3, CONIC, false},       {5, CONIC, true},
                {6, CONIC, true},       {9, PCURVE, true},       {13, DIMENSION2, true},  {25, DIMENSION2, true},
                {26, DIMENSION2, true}, {165, DIMENSION2, true}, {202, DIMENSION2, true}, {10, DITTO, false},
                {70, BREPSOL, false}};
    for (const row &r : rows) {
        gco_data e{};
        e.header = create_entity_header(HEADER_FIELDS, r.gco_type, 1, 'm', 'y', 'y', 'n');
        EXPECT_EQ(r.match, gco_type_matches_ug_type(1, &e, 0, r.nx_type)) << r.nx_type << " " << r.gco_type;
        free_entity_header(&e.header);
    }
}

}  // namespace
