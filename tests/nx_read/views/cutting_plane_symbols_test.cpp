// Cutting-plane symbols completed in their section views: the outline of
// the model in the section plane, the arrows as PCURVE entries and the text
// stroked with the part's note "SECTION", on the 20 mm block of the
// sections example (plane z = 5, arrowhead 5 mm, lettering 3.5 mm), checked
// against closed forms. The symbol entries and the symbol list are made
// here as the drafting reader makes them. Lengths are millimetres.
#include "nx_read/core/curve_to_pcurve.h"
#include "nx_read/core/orient_matrix.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/views/cutting_plane_symbols.h"
#include "nx_read/views/cutting_plane_text.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "geometry/entity_ops/curve_eval.h"
#include "nx_read/core/two_point_string.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_drafting/nx_open_lw_sections.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_sections_example.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

const double CPS_MM = 1e-9;  // mm: sums of a few products of exact values
const double CPS_L = 5;      // the symbols' arrowhead length, mm
const double CPS_SHAFT_COLOUR = 0x205767;

using cps_pt = std::array<double, 3>;

// One line of a PCURVE entry: its points at the ends of its range.
void cps_ends(gco_data &e, cps_pt *a, cps_pt *b)
{
    const double u[2] = {0, 1};
    double out[6];
    ASSERT_EQ(0, eval_pcurve((pcurve *)e.entity, 2, u, 1, out));
    *a = {out[0], out[1], out[2]};
    *b = {out[3], out[4], out[5]};
}

void cps_expect_pt(const cps_pt &got, double x, double y, double z, const std::string &what)
{
    EXPECT_NEAR(x, got[0], CPS_MM) << what;
    EXPECT_NEAR(y, got[1], CPS_MM) << what;
    EXPECT_NEAR(z, got[2], CPS_MM) << what;
}

class CuttingPlaneSymbols : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        reset_cutting_plane_factors();
        cutting_plane_symbol_ids.clear();
        def_tag = NULL_TAG;
        for (int k = 0; k < 3; k++)
            model_extents_min[k] = 0, model_extents_max[k] = 20;
    }
    void TearDown() override
    {
        reset_cutting_plane_factors();
        cutting_plane_symbol_ids.clear();
        def_tag = NULL_TAG;
        NxReadTest::TearDown();
    }
    // The sections example opened, its note the text template, entry 0
    // standing for the part's own entry.
    void open_example()
    {
        ASSERT_EQ(0, nxb_build_sections_example(path("s.prt")));
        part_ = open_part("s.prt");
        tag_t obj = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, UF_drafting_entity_type, &obj) == 0 && obj != NULL_TAG) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(obj, &type, &subtype);
            if (subtype == UF_draft_note_subtype)
                note_ = obj;
        }
        ASSERT_NE(NULL_TAG, note_);
        ASSERT_EQ(0, reserve_gco_entries(&store_, 1));
        const int id = add_gco_entry(&store_);
        store_.gco_data[id].he_id = (int)part_;
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, DESIGN, 0, 'm', 'y', 'y', 'n');
    }
    // A VIEW_3D entry of the named view with its section plane origin.
    int add_view(const char *name, cps_pt origin)
    {
        tag_t view = NULL_TAG;
        EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name(name, &view));
        const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        const int id = add_gco_entry(&store_);
        gco_data &e = store_.gco_data[id];
        e.he_id = (int)view;
        e.header = create_entity_header(HEADER_FIELDS, VIEW_3D, 0, 'm', 'y', 'y', 'n');
        e.entity = create_view_3d(3401, name, o, x, y);
        add_double_arr_attribute(store_.gco_data, id, 20161220, "SECTION_PLANE_ORIGIN", 3, origin.data());
        if (view_start_ < 0)
            view_start_ = id;
        return id;
    }
    // A symbol entry as the drafting reader leaves it: a DIMENSION2 of the
    // symbol kind whose text block carries the symbol's origin, listed.
    int add_symbol(cps_pt origin, int layer = 7, int colour = 4)
    {
        dimension2 *d = create_dimension2(0);
        d->type = 37;
        d->dim_type = 30;
        Gco_char_block2 *b = create_dim2_text(0);
        dim2_subtext *sub = create_dim2_subtext(0);
        sub->params.colour = colour;
        b->stxt = (dim2_subtext **)malloc(sizeof(dim2_subtext *));
        b->stxt[0] = sub;
        b->nstxt = 1;
        for (int k = 0; k < 3; k++)
            b->origin[k] = origin[k];
        d->text = (Gco_char_block2 **)malloc(sizeof(Gco_char_block2 *));
        d->text[0] = b;
        d->ntext = 1;
        const int id = add_gco_entry(&store_);
        gco_data &e = store_.gco_data[id];
        e.he_id = 4321;
        e.header = create_entity_header(HEADER_FIELDS, DIMENSION2, layer, 'm', 'y', 'y', 'n');
        e.entity = d;
        cutting_plane_symbol_ids.push_back((tag_t)id);
        return id;
    }
    // Changes the settings of a section of the example.
    void change(const char *name, const std::function<void(nx_open::lw_section_settings &)> &edit)
    {
        nx_open::lw_section_full_builder b =
            nx_open::create_lw_section_full_builder(nx_open::find_lightweight_section(part_, name));
        edit(b.settings);
        b.commit();
        b.destroy();
    }
    dimension2 *record(int id) { return (dimension2 *)store_.gco_data[id].entity; }
    std::vector<const dim2_graphics *> graphics(int id, int type)
    {
        std::vector<const dim2_graphics *> out;
        const dimension2 *d = record(id);
        for (int k = 0; k < d->ngraphics; k++)
            if (d->graphics[k]->type == type)
                out.push_back(d->graphics[k]);
        return out;
    }
    std::vector<std::string> texts(int id, int code)
    {
        std::vector<std::string> out;
        const attributes *a = store_.gco_data[id].attributes;
        for (int i = 0; a != nullptr && i < a->count; i++)
            if (a->items[i].code == code && a->items[i].type == 't')
                out.push_back(a->items[i].values[0].t);
        return out;
    }
    // The template note's matrix values and text lines.
    std::vector<double> note_state()
    {
        std::vector<double> out(9, 0.0);
        tag_t m = NULL_TAG;
        EXPECT_EQ(0, UF_CSYS_ask_matrix_of_object(note_, &m));
        EXPECT_EQ(0, UF_CSYS_ask_matrix_values(m, out.data()));
        int n = 0;
        UF_DRF_draft_aid_text_info_t *info = nullptr;
        EXPECT_EQ(0, UF_DRF_ask_draft_aid_text_info(note_, &n, &info));
        EXPECT_EQ(1, n);
        if (n > 0 && info[0].num_lines > 0) {
            EXPECT_STREQ("SECTION", info[0].text[0]);
        }
        UF_DRF_free_text(n, &info);
        return out;
    }
    // Objects of the part by type: what a read leaves as it found it.
    std::map<int, int> census()
    {
        std::map<int, int> n;
        for (int type = 1; type < 260; type++) {
            tag_t t = NULL_TAG;
            while (UF_OBJ_cycle_objs_in_part(part_, type, &t) == 0 && t != NULL_TAG)
                n[type]++;
        }
        return n;
    }

    tag_t part_ = NULL_TAG;
    tag_t note_ = NULL_TAG;
    int view_start_ = -1;
};

// The symbol of CUT1 with both factors 0: the outline is the block's square
// in the plane, the shaft runs 3L along -Z onto the outline's first corner,
// the head points lie L above it and L/3 to either side, and the text "A"
// is stroked as its cell's two diagonals in the plane of X and Z, from the
// text point 2L beyond the shaft's end. Nothing of the part changes.
TEST_F(CuttingPlaneSymbols, OneArrowOnTheBlockInClosedForm)
{
    env("QX_PMI_CUTTING_PLANE_X_FAC", "0");
    env("QX_PMI_CUTTING_PLANE_Y_FAC", "0");
    open_example();
    def_tag = note_;
    const std::vector<double> note_before = note_state();
    const std::map<int, int> before = census();
    add_view("CUT1", {0, 0, 5});
    const int s = add_symbol({0, 0, 5});
    const int first_new = store_.num_ents;
    ASSERT_EQ(0, process_pmi_cutting_plane_symbols(&store_, view_start_)) << progress();

    std::vector<const dim2_graphics *> outline = graphics(s, 11);
    ASSERT_EQ(4u, outline.size());
    const double square[5][2] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}};
    for (int k = 0; k < 4; k++) {
        const dim2_line &l = outline[k]->dim_graphics.dim_line;
        EXPECT_NEAR(square[k][0], l.start.x, CPS_MM) << k;
        EXPECT_NEAR(square[k][1], l.start.y, CPS_MM) << k;
        EXPECT_NEAR(square[k + 1][0], l.end.x, CPS_MM) << k;
        EXPECT_NEAR(square[k + 1][1], l.end.y, CPS_MM) << k;
        EXPECT_EQ(DIM2_LINE, outline[k]->sub_type);
        EXPECT_EQ(10, outline[k]->colour);
        EXPECT_EQ(7, outline[k]->line_font);
        EXPECT_EQ(2, outline[k]->line_density);
    }

    std::vector<const dim2_graphics *> arrows = graphics(s, -1);
    ASSERT_EQ(4u, arrows.size());
    const cps_pt want[4][2] = {{{0, 0, 5 + 3 * CPS_L}, {0, 0, 5}},
                               {{0, 0, 5}, {CPS_L / 3, 0, 5 + CPS_L}},
                               {{0, 0, 5}, {-CPS_L / 3, 0, 5 + CPS_L}},
                               {{CPS_L / 3, 0, 5 + CPS_L}, {-CPS_L / 3, 0, 5 + CPS_L}}};
    for (int k = 0; k < 4; k++) {
        const int id = arrows[k]->dim_graphics.dim_pcurve;
        ASSERT_GE(id, first_new);
        gco_data &e = store_.gco_data[id];
        EXPECT_EQ(PCURVE, e.header->entity_type);
        EXPECT_EQ('g', e.header->usage);
        EXPECT_EQ(7, e.header->layer_number);
        EXPECT_EQ(0, e.he_id);
        EXPECT_EQ(1, ((pcurve *)e.entity)->degree);
        cps_pt a, b;
        cps_ends(e, &a, &b);
        cps_expect_pt(a, want[k][0][0], want[k][0][1], want[k][0][2], "start " + std::to_string(k));
        cps_expect_pt(b, want[k][1][0], want[k][1][1], want[k][1][2], "end " + std::to_string(k));
        EXPECT_EQ(k == 0 ? CPS_SHAFT_COLOUR : 4, arrows[k]->colour);
        EXPECT_EQ(k == 0 ? 10.0 : -1.0, arrows[k]->line_width);
    }

    // "A": one cell, its two diagonals, in the plane y = 0 from the text
    // point (0, 0, -5) up by the lettering size.
    std::vector<const dim2_graphics *> strokes = graphics(s, 2);
    ASSERT_EQ(2u, strokes.size()) << progress();
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    for (const dim2_graphics *g : strokes) {
        const int id = g->dim_graphics.dim_pcurve;
        gco_data &e = store_.gco_data[id];
        EXPECT_EQ(id, e.he_id);
        EXPECT_EQ(0, e.header->layer_number);
        EXPECT_EQ('g', e.header->usage);
        EXPECT_EQ(DIM2_PCURVE, g->sub_type);
        cps_pt a, b;
        cps_ends(e, &a, &b);
        for (const cps_pt &p : {a, b})
            for (int c = 0; c < 3; c++)
                lo[c] = std::fmin(lo[c], p[c]), hi[c] = std::fmax(hi[c], p[c]);
        // A diagonal runs across the whole cell.
        EXPECT_NEAR(3.5, std::fabs(b[2] - a[2]), CPS_MM);
    }
    EXPECT_NEAR(0, lo[0], CPS_MM);
    EXPECT_GT(hi[0], 1.0);
    EXPECT_NEAR(0, lo[1], CPS_MM);
    EXPECT_NEAR(0, hi[1], CPS_MM);
    EXPECT_NEAR(-5, lo[2], CPS_MM);
    EXPECT_NEAR(-1.5, hi[2], CPS_MM);
    EXPECT_EQ(first_new + 6, store_.num_ents);

    // The symbol lies in the plane; it is named by its text.
    const Gco_char_block2 *b = record(s)->text[0];
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(r == c ? 1.0 : 0.0, b->orient[r][c], CPS_MM);
    EXPECT_NEAR(5, b->origin[2], CPS_MM);
    EXPECT_EQ(std::vector<std::string>{"A"}, texts(s, 20161221));
    EXPECT_EQ(std::vector<std::string>{"Cutting Plane Symbol A "}, texts(s, 1001));

    EXPECT_EQ(before, census());
    EXPECT_EQ(note_before, note_state());
}

// With the default factors the outline is 5 % of the block's width larger
// on every side: (-1, -1) to (21, 21), and the arrow stands on (-1, -1).
TEST_F(CuttingPlaneSymbols, DefaultFactorsExtendTheOutlineByFivePercent)
{
    env("QX_PMI_CUTTING_PLANE_X_FAC", nullptr);
    env("QX_PMI_CUTTING_PLANE_Y_FAC", nullptr);
    open_example();
    def_tag = note_;
    add_view("CUT1", {0, 0, 5});
    const int s = add_symbol({0, 0, 5});
    ASSERT_EQ(0, process_pmi_cutting_plane_symbols(&store_, view_start_));
    std::vector<const dim2_graphics *> outline = graphics(s, 11);
    ASSERT_EQ(4u, outline.size());
    const double square[4][2] = {{-1, -1}, {21, -1}, {21, 21}, {-1, 21}};
    for (int k = 0; k < 4; k++) {
        EXPECT_NEAR(square[k][0], outline[k]->dim_graphics.dim_line.start.x, CPS_MM) << k;
        EXPECT_NEAR(square[k][1], outline[k]->dim_graphics.dim_line.start.y, CPS_MM) << k;
    }
    cps_pt a, b;
    cps_ends(store_.gco_data[graphics(s, -1)[0]->dim_graphics.dim_pcurve], &a, &b);
    cps_expect_pt(b, -1, -1, 5, "shaft end");
}

// An oblique plane (normal (1, 1, 0) through the block's centre): the
// outline spans the block seen from all eight corners, x in [-20/sqrt 2,
// 20/sqrt 2] along (-1, 1, 0)/sqrt 2 and y in [0, 20] along Z; two
// opposite corners alone would give it no width.
TEST_F(CuttingPlaneSymbols, AnObliquePlaneOutlinesTheWholeBlock)
{
    env("QX_PMI_CUTTING_PLANE_X_FAC", "0");
    env("QX_PMI_CUTTING_PLANE_Y_FAC", "0");
    open_example();
    nx_open::lw_section_full_builder b =
        nx_open::create_lw_section_full_builder(nx_open::find_lightweight_section(part_, "CUT1"));
    b.plane.origin[0] = b.plane.origin[1] = b.plane.origin[2] = 10;
    b.plane.normal[0] = b.plane.normal[1] = 1, b.plane.normal[2] = 0;
    b.commit();
    b.destroy();
    add_view("CUT1", {10, 10, 10});
    const int s = add_symbol({10, 10, 10});
    ASSERT_EQ(0, process_pmi_cutting_plane_symbols(&store_, view_start_)) << progress();
    std::vector<const dim2_graphics *> outline = graphics(s, 11);
    ASSERT_EQ(4u, outline.size());
    const double h = 20 / std::sqrt(2.0);
    EXPECT_NEAR(-h, outline[0]->dim_graphics.dim_line.start.x, CPS_MM);
    EXPECT_NEAR(0, outline[0]->dim_graphics.dim_line.start.y, CPS_MM);
    EXPECT_NEAR(h, outline[2]->dim_graphics.dim_line.start.x, CPS_MM);
    EXPECT_NEAR(20, outline[2]->dim_graphics.dim_line.start.y, CPS_MM);
}

// The symbol with two arrows (CUT2, plane x = 10): 4 outline items, 8 arrow
// items and entries, and its text stroked at each arrow.
TEST_F(CuttingPlaneSymbols, TwoArrowsStrokeTheTextTwice)
{
    open_example();
    def_tag = note_;
    add_view("CUT2", {10, 10, 10});
    const int s = add_symbol({10, 10, 10});
    const int first_new = store_.num_ents;
    ASSERT_EQ(0, process_pmi_cutting_plane_symbols(&store_, view_start_)) << progress();
    EXPECT_EQ(4u, graphics(s, 11).size());
    EXPECT_EQ(8u, graphics(s, -1).size());
    EXPECT_EQ(4u, graphics(s, 2).size());
    EXPECT_EQ(first_new + 12, store_.num_ents);
    EXPECT_EQ(std::vector<std::string>{"B"}, texts(s, 20161221));
}

class CuttingPlaneSymbolCases;

struct cps_case {
    const char *name;
    // Before the call: the part's sections, the store, the symbol entry.
    std::function<void(CuttingPlaneSymbolCases *, int symbol)> setup;
    bool second_view;
    double symbol_offset;  // mm along x from the view's section origin
    size_t outline, arrows, strokes;
    std::vector<std::string> plane_text, tag;
    const char *logged;
};

class CuttingPlaneSymbolCases : public CuttingPlaneSymbols, public ::testing::WithParamInterface<cps_case> {
public:
    void change_cut1(const std::function<void(nx_open::lw_section_settings &)> &edit) { change("CUT1", edit); }
    gco_data *entries() { return store_.gco_data; }
    void no_template() { def_tag = NULL_TAG; }
};

TEST_P(CuttingPlaneSymbolCases, CompletesTheSymbolAsTheCaseSays)
{
    const cps_case &c = GetParam();
    open_example();
    def_tag = note_;
    add_view("CUT1", {0, 0, 5});
    if (c.second_view)
        add_view("CUT1", {0, 0, 5});
    const int s = add_symbol({c.symbol_offset, 0, 5});
    if (c.setup)
        c.setup(this, s);
    const int first_new = store_.num_ents;
    ASSERT_EQ(0, process_pmi_cutting_plane_symbols(&store_, view_start_)) << progress();
    EXPECT_EQ(c.outline, graphics(s, 11).size());
    EXPECT_EQ(c.arrows, graphics(s, -1).size());
    EXPECT_EQ(c.strokes, graphics(s, 2).size());
    EXPECT_EQ(first_new + (int)(c.arrows + c.strokes), store_.num_ents);
    EXPECT_EQ(c.plane_text, texts(s, 20161221));
    EXPECT_EQ(c.tag, texts(s, 1001));
    if (c.logged != nullptr) {
        EXPECT_TRUE(logged(c.logged)) << progress();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CuttingPlaneSymbolCases,
    ::testing::Values(
        cps_case{"OriginFartherThanAThousandthOwnsNothing", nullptr, false, 0.0011, 0, 0, 0, {}, {}, nullptr},
        cps_case{"OriginWithinAThousandthIsOwned",
                 nullptr,
                 false,
                 0.0009,
                 4,
                 4,
                 2,
                 {"A"},
                 {"Cutting Plane Symbol A "},
                 "is owner of cuttingPlaneSymbol"},
        cps_case{
            "TwoOwningViewsCompleteItTwice", nullptr, true, 0, 8, 8, 4, {"A"}, {"Cutting Plane Symbol A "}, nullptr},
        cps_case{"TagKeepsItsNumber",
                 [](CuttingPlaneSymbolCases *t, int s) { add_text_attribute(t->entries(), s, 1001, "TAG", "CPS(3)"); },
                 false,
                 0,
                 4,
                 4,
                 2,
                 {"A"},
                 {"Cutting Plane Symbol A (3)"},
                 nullptr},
        cps_case{"ASecondPlaneTextIsRefused",
                 [](CuttingPlaneSymbolCases *t, int s) {
                     add_text_attribute(t->entries(), s, 20161221, "QX_ATTR_SECTION_PLANE_TEXT", "OLD");
                 },
                 false,
                 0,
                 4,
                 4,
                 2,
                 {"OLD"},
                 {"Cutting Plane Symbol A "},
                 nullptr},
        cps_case{"AnEmptyTextStrokesNothing",
                 [](CuttingPlaneSymbolCases *t, int) {
                     t->change_cut1([](nx_open::lw_section_settings &st) { st.cutting_text = ""; });
                 },
                 false,
                 0,
                 4,
                 4,
                 0,
                 {""},
                 {"Cutting Plane Symbol  "},
                 nullptr},
        cps_case{"AHiddenSymbolIsLeftAlone",
                 [](CuttingPlaneSymbolCases *t, int) {
                     t->change_cut1([](nx_open::lw_section_settings &st) { st.symbol_shown = false; });
                 },
                 false,
                 0,
                 0,
                 0,
                 0,
                 {},
                 {},
                 nullptr},
        cps_case{"NoTemplateKeepsOutlineAndArrows",
                 [](CuttingPlaneSymbolCases *t, int) { t->no_template(); },
                 false,
                 0,
                 4,
                 4,
                 0,
                 {"A"},
                 {"Cutting Plane Symbol A "},
                 "ERROR: can't process Cutting Plane Text  -no text default"}),
    [](const ::testing::TestParamInfo<cps_case> &info) { return std::string(info.param.name); });

// Arrow option 1 puts the tail on the outline's corner: the shaft runs from
// (0, 0, 5) to 3L below it, still along -Z, and the text point lies 2L
// beyond that.
TEST_F(CuttingPlaneSymbols, ArrowOptionOnePutsTheTailOnTheCorner)
{
    env("QX_PMI_CUTTING_PLANE_X_FAC", "0");
    env("QX_PMI_CUTTING_PLANE_Y_FAC", "0");
    open_example();
    change("CUT1", [](nx_open::lw_section_settings &st) { st.arrow_direction_option = 1; });
    add_view("CUT1", {0, 0, 5});
    const int s = add_symbol({0, 0, 5});
    ASSERT_EQ(0, process_pmi_cutting_plane_symbols(&store_, view_start_));
    std::vector<const dim2_graphics *> arrows = graphics(s, -1);
    ASSERT_EQ(4u, arrows.size());
    cps_pt a, b;
    cps_ends(store_.gco_data[arrows[0]->dim_graphics.dim_pcurve], &a, &b);
    cps_expect_pt(a, 0, 0, 5, "tail");
    cps_expect_pt(b, 0, 0, 5 - 3 * CPS_L, "tip");
    cps_ends(store_.gco_data[arrows[1]->dim_graphics.dim_pcurve], &a, &b);
    cps_expect_pt(b, CPS_L / 3, 0, 5 - 2 * CPS_L, "head");
}

// An inch part keeps its inches: the block of 20 inches, an arrowhead of
// 0.2 and a lettering of 0.14 inch give the outline (0, 0)-(20, 20), the
// shaft from z = 5.6 to 5 and the text's cell from z = 4.6 up 0.14, all in
// inches.
TEST_F(CuttingPlaneSymbols, AnInchPartStrokesInInches)
{
    env("QX_PMI_CUTTING_PLANE_X_FAC", "0");
    env("QX_PMI_CUTTING_PLANE_Y_FAC", "0");
    nxb_object block;
    block.type = NXB_FEATURE;
    block.feature = "BLOCK";
    block.values = {0, 0, 0};
    block.texts = {"20", "20", "20"};
    std::vector<tag_t> tags;
    ASSERT_EQ(0, nxb_build_part(path("inch.prt"), 2, {block}, &tags, false));
    part_ = UF_PART_ask_display_part();
    tag_t body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(tags[0], &body));
    nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(0);
    b.plane.view_name = "CUT1";
    b.plane.origin[2] = 5;
    b.plane.objects = {body};
    b.settings.cutting_text = "A";
    b.settings.symbol_shown = true;
    b.settings.arrowhead_length = 0.2;
    b.settings.lettering_size = 0.14;
    b.commit();
    b.destroy();
    std::string text = "SECTION";
    char *lines[1] = {&text[0]};
    double at[3] = {0, -1, 0};
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note_));
    def_tag = note_;
    ASSERT_EQ(0, reserve_gco_entries(&store_, 1));
    store_.gco_data[add_gco_entry(&store_)].header = create_entity_header(HEADER_FIELDS, DESIGN, 0, 'm', 'y', 'y', 'n');
    add_view("CUT1", {0, 0, 5});
    const int s = add_symbol({0, 0, 5});
    ASSERT_EQ(0, process_pmi_cutting_plane_symbols(&store_, view_start_)) << progress();
    std::vector<const dim2_graphics *> outline = graphics(s, 11);
    ASSERT_EQ(4u, outline.size());
    EXPECT_NEAR(20, outline[2]->dim_graphics.dim_line.start.x, CPS_MM);
    EXPECT_NEAR(20, outline[2]->dim_graphics.dim_line.start.y, CPS_MM);
    cps_pt a, e;
    cps_ends(store_.gco_data[graphics(s, -1)[0]->dim_graphics.dim_pcurve], &a, &e);
    cps_expect_pt(a, 0, 0, 5.6, "shaft start, inch");
    std::vector<const dim2_graphics *> strokes = graphics(s, 2);
    ASSERT_EQ(2u, strokes.size()) << progress();
    cps_ends(store_.gco_data[strokes[0]->dim_graphics.dim_pcurve], &a, &e);
    EXPECT_NEAR(4.6, std::fmin(a[2], e[2]), CPS_MM);
    EXPECT_NEAR(0.14, std::fabs(e[2] - a[2]), CPS_MM);
}

// An NX exception ends the pass: it is written to standard output, the
// result is 0, the symbols after it are left as they were, and what the
// pass did to the part before it is undone all the same.
TEST_F(CuttingPlaneSymbols, AnNxExceptionEndsThePassAndThePartIsPutBack)
{
    open_example();
    def_tag = note_;
    const std::vector<double> note_before = note_state();
    const std::map<int, int> before = census();
    add_view("CUT1", {0, 0, 5});
    add_view("CUT2", {10, 10, 10});
    const int first = add_symbol({0, 0, 5});
    const int second = add_symbol({10, 10, 10});
    nx_test_fail_after("LightweightSectionBuilder::CreateDatumPlane", 1, NX_ERR_BAD_STATE);
    ::testing::internal::CaptureStdout();
    const int result = process_pmi_cutting_plane_symbols(&store_, view_start_);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, result);
    EXPECT_NE(std::string::npos, out.find("ERROR : Exception thrown in 'process_pmi_cutting_plane_symbols' : "
                                          "Message : "))
        << out;
    EXPECT_EQ(4u, graphics(first, 11).size());
    EXPECT_EQ(0u, graphics(second, 11).size());
    EXPECT_EQ(std::vector<std::string>{}, texts(second, 1001));
    EXPECT_EQ(before, census());
    EXPECT_EQ(note_before, note_state());
}

// No symbol read: -1 and nothing else.
TEST_F(CuttingPlaneSymbols, NoSymbolLeavesTheStoreAsItWas)
{
    open_example();
    add_view("CUT1", {0, 0, 5});
    const int n = store_.num_ents;
    EXPECT_EQ(-1, process_pmi_cutting_plane_symbols(&store_, view_start_));
    EXPECT_EQ(n, store_.num_ents);
    EXPECT_EQ(nullptr, store_.gco_data[0].attributes);
}

// The stroking on its own: without a template -1 and the missing default
// named; with a template whose text cannot be had the template is back on
// its own matrix all the same; a rendering of arcs only ("O") adds nothing.
TEST_F(CuttingPlaneSymbols, StrokedTextFailuresLeaveTheTemplateAsItWas)
{
    open_example();
    add_view("CUT1", {0, 0, 5});
    const int s = add_symbol({0, 0, 5});
    const double tp[3] = {0, 0, -5}, r[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    EXPECT_EQ(-1, add_pmi_cutting_plane_stroke_text(&store_, s, tp, r, 3.5, 1, "A"));
    EXPECT_TRUE(logged("no text default")) << progress();

    def_tag = note_;
    const std::vector<double> before = note_state();
    const int n = store_.num_ents;
    EXPECT_EQ(0, add_pmi_cutting_plane_stroke_text(&store_, s, tp, r, 3.5, 1, "O"));
    EXPECT_EQ(n, store_.num_ents);
    EXPECT_EQ(0, record(s)->ngraphics);
    EXPECT_EQ(before, note_state());

    // A template NX gives no text for (a line is no note): -1, matrix kept.
    tag_t line = NULL_TAG;
    UF_CURVE_line_t l = {{0, 0, 0}, {1, 0, 0}};
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    def_tag = line;
    tag_t m0 = NULL_TAG, m1 = NULL_TAG;
    UF_CSYS_ask_matrix_of_object(line, &m0);
    EXPECT_EQ(-1, add_pmi_cutting_plane_stroke_text(&store_, s, tp, r, 3.5, 1, "A"));
    UF_CSYS_ask_matrix_of_object(line, &m1);
    EXPECT_EQ(m0, m1);
    EXPECT_TRUE(logged("no def parms")) << progress();
    EXPECT_EQ(n, store_.num_ents);
}

// The template's text entry as NX gives it measures the box of the
// template's own text ("SECTION" in 3.5 mm lettering); lettered for a symbol it is the
// symbol's text long, its number of characters times the size whatever the
// font, and 1.5 sizes high and deep. Lengths in mm.
TEST_F(CuttingPlaneSymbols, TheTextEntryIsTheCharactersTimesTheSizeLong)
{
    open_example();
    int n = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_draft_aid_text_info(note_, &n, &info));
    ASSERT_EQ(1, n);
    // Six cells and the narrow I's 0.4 of one, with the six gaps of 0.2
    // sizes between them; the first line's baseline at the bottom.
    const double size = info[0].size, cell = size * info[0].aspect_ratio;
    EXPECT_NEAR(3.5, size, CPS_MM);
    EXPECT_NEAR(6.4 * cell + 6 * 0.2 * size * info[0].gap, info[0].length, CPS_MM);
    EXPECT_NEAR(size, info[0].height, CPS_MM);
    EXPECT_NEAR(size, info[0].distance, CPS_MM);
    const struct {
        const char *text;
        int font;
        double size, length;
    } cases[] = {{"A", 1, 3.5, 3.5}, {"A-A", 2, 3.5, 10.5}, {"SECTION", 1, 0.14, 0.98}, {"", 3, 5, 0}};
    for (const auto &c : cases) {
        UF_DRF_draft_aid_text_info_t item = info[0];
        letter_cutting_plane_text(&item, c.text, c.font, c.size);
        EXPECT_NEAR(c.length, item.length, CPS_MM) << c.text;
        EXPECT_NEAR(1.5 * c.size, item.height, CPS_MM) << c.text;
        EXPECT_NEAR(1.5 * c.size, item.distance, CPS_MM) << c.text;
        EXPECT_EQ(c.size, item.size) << c.text;
        EXPECT_EQ(c.font, item.font) << c.text;
        EXPECT_EQ(1, item.text_type) << c.text;
    }
    UF_DRF_free_text(n, &info);
}

// The strokes of a rendered record: only its lines, mapped from its plane
// by its matrix; no text block gives -1 and nothing.
TEST_F(CuttingPlaneSymbols, OnlyLineStrokesBecomeEntries)
{
    dimension2 *symbol = create_dimension2(0);
    dimension2 *rendered = create_dimension2(0);
    EXPECT_EQ(-1, add_cutting_plane_text_pcurves(&store_, symbol, rendered));
    Gco_char_block2 *b = create_dim2_text(0);
    dim2_subtext *sub = create_dim2_subtext(0);
    sub->params.colour = 9;
    b->stxt = (dim2_subtext **)malloc(sizeof(dim2_subtext *));
    b->stxt[0] = sub;
    b->nstxt = 1;
    b->origin[2] = 2;
    // Frame rows X, Z, -Y as the text matrix; orient holds its transpose.
    const double r[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            b->orient[i][j] = r[3 * j + i];
    rendered->text = (Gco_char_block2 **)malloc(sizeof(Gco_char_block2 *));
    rendered->text[0] = b;
    rendered->ntext = 1;
    for (int sub_type : {DIM2_ARC, DIM2_LINE}) {
        dim2_graphics *g = (dim2_graphics *)calloc(1, sizeof(dim2_graphics));
        g->type = 12;
        g->sub_type = sub_type;
        g->dim_graphics.dim_line.start = {1, 1};
        g->dim_graphics.dim_line.end = {3, 4};
        append_dim2_graphic(rendered, g);
    }
    EXPECT_EQ(0, add_cutting_plane_text_pcurves(&store_, symbol, rendered));
    ASSERT_EQ(1, store_.num_ents);
    ASSERT_EQ(1, symbol->ngraphics);
    EXPECT_EQ(9, symbol->graphics[0]->colour);
    cps_pt a, e;
    cps_ends(store_.gco_data[0], &a, &e);
    // (x, y, z0) in the frame is x X + y Z + z0 (-Y) in the model.
    cps_expect_pt(a, 1, -2, 1, "start");
    cps_expect_pt(e, 3, -2, 4, "end");
    free_dimension2(&symbol);
    free_dimension2(&rendered);
}

// The plane's matrix of three points: Tp, Tp + L X, Tp + L Z give the rows
// X, Z and -Y; collinear points give -1.
TEST(CuttingPlaneGeometry, ThreePointOrientMatrixRows)
{
    const double x[3] = {0.6, 0.8, 0}, y[3] = {-0.8, 0.6, 0}, z[3] = {0, 0, 1};
    const double tp[3] = {3, -2, 7}, l = 5;
    double p1[3], p2[3], m[9];
    for (int k = 0; k < 3; k++)
        p1[k] = tp[k] + l * x[k], p2[k] = tp[k] + l * z[k];
    ASSERT_EQ(1, create_3pt_orient_matrix(tp, p1, p2, m));
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(x[k], m[k], 1e-15);
        EXPECT_NEAR(z[k], m[3 + k], 1e-15);
        EXPECT_NEAR(-y[k], m[6 + k], 1e-15);
    }
    const double q[3] = {tp[0] + 2 * l * x[0], tp[1] + 2 * l * x[1], tp[2]};
    EXPECT_EQ(-1, create_3pt_orient_matrix(tp, p1, q, m));
}

// The unit cube seen in the plane X = (1, 1, 0)/sqrt 2, Y = (-1, 1, 0)/sqrt
// 2: its corners (1, 0, *) and (0, 1, *) bound y, which the box's two
// opposite corners alone (both at y = 0) miss.
TEST(CuttingPlaneGeometry, PlaneExtentsComeFromAllEightCorners)
{
    const double s = 1 / std::sqrt(2.0);
    const double t[9] = {s, s, 0, -s, s, 0, 0, 0, 1};
    const double lo_c[3] = {0, 0, 0}, hi_c[3] = {1, 1, 1};
    double lo[2], hi[2];
    section_plane_extents(t, lo_c, hi_c, lo, hi);
    EXPECT_NEAR(0, lo[0], 1e-15);
    EXPECT_NEAR(2 * s, hi[0], 1e-15);
    EXPECT_NEAR(-s, lo[1], 1e-15);
    EXPECT_NEAR(s, hi[1], 1e-15);
}

class CurveToPcurve : public ::testing::Test {
protected:
    void SetUp() override { init_gco_block(&store_, 5); }
    void TearDown() override { free_gco_block(&store_); }
    int add(int type, void *record, int he_id = 0)
    {
        EXPECT_EQ(0, reserve_gco_entries(&store_, 1));
        const int id = add_gco_entry(&store_);
        store_.gco_data[id].he_id = he_id;
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 3, 'm', 'y', 'y', 'n');
        store_.gco_data[id].entity = record;
        return id;
    }
    gco_block store_;
};

// An ellipse arc becomes its exact rational quadratic: 100 points along the
// new curve lie on the ellipse within 1e-12 mm, inside its arc, and the
// ends are the arc's.
TEST_F(CurveToPcurve, AnEllipseArcIsTheSameCurve)
{
    const double centre[3] = {1, 2, 3}, orient[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    const double a = 8, b = 3, theta = 0.4, t0 = -0.5, t1 = 2.5;
    conic *c = create_conic(204, centre, theta, a, b, t0, t1, orient);
    ASSERT_NE(nullptr, c);
    const conic kept = *c;
    const int id = add(CONIC, c);
    ASSERT_EQ(1, convert_gco_curve_to_pcurve(store_.gco_data, id));
    ASSERT_EQ(PCURVE, store_.gco_data[id].header->entity_type);
    pcurve *pc = (pcurve *)store_.gco_data[id].entity;
    auto on_conic = [&](double t, double out[3]) {
        const double lx = a * std::cos(t), ly = b * std::sin(t);
        const double local[3] = {kept.vertex.x + lx * std::cos(theta) - ly * std::sin(theta),
                                 kept.vertex.y + lx * std::sin(theta) + ly * std::cos(theta), kept.vertex.z};
        for (int r = 0; r < 3; r++)
            out[r] = kept.orient[r][0] * local[0] + kept.orient[r][1] * local[1] + kept.orient[r][2] * local[2];
    };
    for (int i = 0; i < 100; i++) {
        const double u = i / 99.0;
        double p[3];
        ASSERT_EQ(0, eval_pcurve(pc, 1, &u, 1, p));
        // Back into the ellipse's own frame: x along its major axis.
        double local[3];
        for (int k = 0; k < 3; k++)
            local[k] = kept.orient[0][k] * p[0] + kept.orient[1][k] * p[1] + kept.orient[2][k] * p[2];
        const double dx = local[0] - kept.vertex.x, dy = local[1] - kept.vertex.y;
        const double ex = dx * std::cos(theta) + dy * std::sin(theta),
                     ey = -dx * std::sin(theta) + dy * std::cos(theta);
        EXPECT_NEAR(1.0, (ex / a) * (ex / a) + (ey / b) * (ey / b), 1e-12) << i;
        EXPECT_NEAR(kept.vertex.z, local[2], 1e-12) << i;
        const double t = std::atan2(ey / b, ex / a);
        EXPECT_GE(t, t0 - 1e-12) << i;
        EXPECT_LE(t, t1 + 1e-12) << i;
        if (i == 0 || i == 99) {
            double q[3];
            on_conic(i == 0 ? t0 : t1, q);
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(q[k], p[k], 1e-12) << i;
        }
    }
}

// A string becomes the degree-1 curve through its points; another kind is
// left as it is; a negative he_id gives -1.
TEST_F(CurveToPcurve, StringsOtherKindsAndNegativeIds)
{
    const double s[3] = {0, 0, 0}, e[3] = {4, 3, 0};
    string *line = nullptr;
    ASSERT_EQ(0, create_two_point_string(s, e, &line));
    const int id = add(STRING, line);
    ASSERT_EQ(1, convert_gco_curve_to_pcurve(store_.gco_data, id));
    pcurve *pc = (pcurve *)store_.gco_data[id].entity;
    EXPECT_EQ(PCURVE, store_.gco_data[id].header->entity_type);
    EXPECT_EQ(1, pc->degree);
    EXPECT_EQ(2, pc->npoints);
    const double u[2] = {0, 1};
    double out[6];
    ASSERT_EQ(0, eval_pcurve(pc, 2, u, 1, out));
    EXPECT_NEAR(4, out[3], 1e-15);
    EXPECT_NEAR(3, out[4], 1e-15);
    // Already a PCURVE: another kind, unchanged.
    EXPECT_EQ(0, convert_gco_curve_to_pcurve(store_.gco_data, id));
    EXPECT_EQ(pc, store_.gco_data[id].entity);
    string *other = nullptr;
    ASSERT_EQ(0, create_two_point_string(s, e, &other));
    const int neg = add(STRING, other, -1);
    EXPECT_EQ(-1, convert_gco_curve_to_pcurve(store_.gco_data, neg));
    EXPECT_EQ(STRING, store_.gco_data[neg].header->entity_type);
}

}  // namespace
