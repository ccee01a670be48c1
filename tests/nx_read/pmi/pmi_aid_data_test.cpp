// The PMI data of drafting aids the stroking finds without strokes: a 3D
// centre line's end points read back from NX's listing, a line weld's
// lettering and leaders, and a custom symbol's geometry by smashing it
// inside an undo mark that is always rolled back. Lengths in millimetres.
#include "tests/nx_read/pmi/pmi_leader_fixture.h"

#include "gco/records/pmi_attributes.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "nx_read/core/nx_reader.h"
#include "nx_read/core/reading_store.h"
#include "nx_read/pmi/pmi_aid_data.h"
#include "nx_read/stroking/dim2_curves.h"
#include "nx_read/stroking/pmi_aid_data.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_text.h"
#include "platform/nx_ugopen/uf_ugfont.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class PmiAidDataTest : public PmiLeaderTest {
protected:
    void SetUp() override
    {
        PmiLeaderTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
    }
    void new_part()
    {
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("aid_data.prt").c_str(), 1, &part));
    }
    std::string listing(const std::string &text)
    {
        const std::string p = path("listing.txt");
        std::ofstream(p) << text;
        return p;
    }
    // A custom symbol drawn by a sketch of two lines and a circle on z = 5.
    tag_t sketched_symbol()
    {
        const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 5};
        tag_t matrix = NULL_TAG, curves[3] = {NULL_TAG, NULL_TAG, NULL_TAG}, sketch = NULL_TAG;
        UF_CURVE_line_t a = {{2, 2, 5}, {6, 2, 5}}, b = {{6, 2, 5}, {4, 5, 5}};
        EXPECT_EQ(0, UF_CSYS_create_matrix(m, &matrix));
        EXPECT_EQ(0, UF_CURVE_create_line(&a, &curves[0]));
        EXPECT_EQ(0, UF_CURVE_create_line(&b, &curves[1]));
        UF_CURVE_arc_t circle = {matrix, 0, 2 * 3.14159265358979323846, {4, 3, 5}, 1};
        EXPECT_EQ(0, UF_CURVE_create_arc(&circle, &curves[2]));
        char name[UF_OBJ_NAME_BUFSIZE] = "SYMBOL_SKETCH";
        EXPECT_EQ(0, UF_SKET_initialize_sketch(name, &sketch));
        EXPECT_EQ(0, UF_SKET_create_sketch(name, 2, plane, nullptr, nullptr, 0, &sketch));
        EXPECT_EQ(0, UF_SKET_add_objects(sketch, 3, curves));
        EXPECT_EQ(0, UF_SKET_terminate_sketch());
        nx_open::pmi_builder s = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_CUSTOM_SYMBOL, 0);
        s.data.sketch = sketch;
        s.data.lettering.color[0] = 1, s.data.lettering.color[1] = 0.5;
        const tag_t made = nx_open::commit(s);
        nx_open::destroy(s);
        return made;
    }
    // A centre line of a cylinder 10 high from z 0 about (10, 5) (mm), run
    // on by 2 at either end, in blue.
    tag_t cylinder_centre_line()
    {
        double origin[3] = {10, 5, 0}, up[3] = {0, 0, 1};
        tag_t feature = NULL_TAG, body = NULL_TAG, wall = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_cyl1(UF_NULLSIGN, origin, const_cast<char *>("10"), const_cast<char *>("6"), up,
                                         &feature));
        EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        uf_list_p_t faces = nullptr;
        int n = 0;
        EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &faces));
        UF_MODL_ask_list_count(faces, &n);
        for (int i = 0; i < n && wall == NULL_TAG; i++) {
            tag_t face = NULL_TAG;
            int type = 0;
            if (UF_MODL_ask_list_item(faces, i, &face) == 0 && UF_MODL_ask_face_type(face, &type) == 0 &&
                type == UF_MODL_CYLINDRICAL_FACE)
                wall = face;
        }
        UF_MODL_delete_list(&faces);
        EXPECT_NE(NULL_TAG, wall);
        nx_open::pmi_builder b = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_CENTERLINE_3D, 0);
        b.data.face = wall;
        b.data.extensions[0] = b.data.extensions[1] = 2;
        b.data.centerline_color[2] = 1;
        const tag_t centre = nx_open::commit(b);
        nx_open::destroy(b);
        return centre;
    }
    // A note in the part's "kanji" font at (4, 3, 5) in the WCS XY plane
    // (mm) of one UTF-8 line.
    tag_t kanji_note(const char *line)
    {
        tag_t table = NULL_TAG, note = NULL_TAG;
        int font = 0;
        EXPECT_EQ(0, UF_OBJ_cycle_objs_in_part(nx_open::display_part(), UF_font_table_type, &table));
        EXPECT_EQ(0, UF_UGFONT_add_font(table, &font, "kanji"));
        char *lines[1] = {const_cast<char *>(line)};
        double at[3] = {4, 3, 5};
        EXPECT_EQ(0, UF_TEXT_set_text_mode(1));
        EXPECT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));
        EXPECT_EQ(0, UF_TEXT_set_text_mode(0));
        int mpi[UF_DRF_MPI_COUNT];
        double mpr[UF_DRF_MPR_COUNT];
        char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
        EXPECT_EQ(0, UF_DRF_ask_object_preferences(note, mpi, mpr, radius, diameter));
        mpi[88] = font;  // MPI[89], the drafting aid text font
        EXPECT_EQ(0, UF_DRF_set_object_preferences(note, mpi, mpr, radius, diameter));
        return note;
    }
    // A 2 x 2 x 2 block at the origin (mm): its body.
    tag_t block_body()
    {
        double corner[3] = {0, 0, 0};
        char x[] = "2", y[] = "2", z[] = "2";
        char *sizes[3] = {x, y, z};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &feature));
        EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        return body;
    }
    // The sketched symbol holding `pieces` as well.
    tag_t symbol_with(const std::vector<tag_t> &pieces)
    {
        const tag_t symbol = sketched_symbol();
        nx_open::pmi_builder s =
            nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_CUSTOM_SYMBOL, symbol);
        s.data.pieces = pieces;
        nx_open::commit(s);
        nx_open::destroy(s);
        return symbol;
    }
    int objects_of_type(int type)
    {
        int n = 0;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(nx_open::display_part(), type, &t) == 0 && t != NULL_TAG)
            n++;
        return n;
    }
    int objects_in_part()
    {
        int n = 0;
        tag_t t = NULL_TAG;
        while ((t = UF_OBJ_cycle_all(nx_open::display_part(), t)) != NULL_TAG)
            n++;
        return n;
    }
    int items(int sub_type) const
    {
        int n = 0;
        for (int i = 0; i < d_->ngraphics; i++)
            n += d_->graphics[i]->sub_type == sub_type;
        return n;
    }
};

// The point of a label: three lines from the first "XC" at or after the
// labelled line, each value after its last '='; every search starts at the
// top of the file.
TEST_F(PmiAidDataTest, ACentreLinePointIsReadFromItsLabelledLines)
{
    struct row {
        const char *text, *label;
        int found;
        double x, y, z;
    };
    const row rows[] = {
        {"Centerline\nStart\n    XC = 10.0\n    YC = 20.0\n    ZC = 0.0\n", "Start", 1, 10, 20, 0},
        {"End\n XC = 1\n YC = 2\n ZC = 3\nStart\n XC = 4\n YC = 5\n ZC = 6\n", "Start", 1, 4, 5, 6},
        {"End\n XC = 1\n YC = 2\n ZC = 3\nStart\n XC = 4\n YC = 5\n ZC = 6\n", "End", 1, 1, 2, 3},
        {"Start\n    X = 10.0\n    Y = 20.0\n", "Start", 0, 0, 0, 0},
        {"Layer 1\n XC = 1\n YC = 2\n ZC = 3\n", "Start", 0, 0, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        double p[3] = {0, 0, 0};
        EXPECT_EQ(r.found, read_centerline_point(listing(r.text).c_str(), r.label, p));
        EXPECT_DOUBLE_EQ(r.x, p[0]);
        EXPECT_DOUBLE_EQ(r.y, p[1]);
        EXPECT_DOUBLE_EQ(r.z, p[2]);
    }
    double p[3];
    EXPECT_EQ(0, read_centerline_point(path("none.txt").c_str(), "Start", p));
    const double orange[3] = {1, 0.5, 0};
    EXPECT_EQ(255 * 65536 + 127 * 256, pmi_packed_colour(orange));
}

// A centre line of a cylinder 10 high from z 0, run on by 2 at either
// end, in blue: one pcurve segment after the record's entry between the
// listing's Start and End, the record in the model frame, and the
// listing file gone afterwards.
TEST_F(PmiAidDataTest, ACentreLineGivesItsSegmentBetweenTheListedPoints)
{
    new_part();
    env("UGII_TMP_DIR", dir_.string().c_str());
    const tag_t centre = cylinder_centre_line();
    const double at[3] = {3, 4, 5};
    text(at);
    d_->text[0]->orient[0][0] = 0, d_->text[0]->orient[0][1] = 1;
    d_->text[0]->orient[1][0] = 1, d_->text[0]->orient[1][1] = 0;
    store_.num_ents = 0;  // the record's entry is not counted yet, as in the entity loop
    reading_store_scope registered(&store_);
    int id = 0;
    EXPECT_EQ(0, get_centerline_data(centre, d_, store_.gco_data, &id));
    EXPECT_EQ(2, store_.num_ents);
    EXPECT_EQ(d_, store_.gco_data[0].entity);  // kept as the reader left it
    ASSERT_EQ(1, d_->ngraphics);
    EXPECT_EQ(DIM2_PCURVE, d_->graphics[0]->sub_type);
    EXPECT_EQ(1, d_->graphics[0]->dim_graphics.dim_pcurve);
    EXPECT_EQ(PCURVE, store_.gco_data[1].header->entity_type);
    // from the listing's Start to its End: the axis from z 0 to 10 run on
    // by 2 either way (mm).
    double ends[6];
    ASSERT_EQ(0, get_pcurve_end_points(static_cast<const pcurve *>(store_.gco_data[1].entity), ends));
    const double want[6] = {10, 5, -2, 10, 5, 12};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(want[i], ends[i], 1e-9) << i;
    EXPECT_EQ(255, d_->text[0]->stxt[0]->params.colour);
    EXPECT_DOUBLE_EQ(0, d_->text[0]->origin[0]);
    EXPECT_DOUBLE_EQ(1, d_->text[0]->orient[0][0]);
    EXPECT_DOUBLE_EQ(0, d_->text[0]->orient[0][1]);
    store_.num_ents = 2;
    for (const auto &f : std::filesystem::directory_iterator(dir_))
        ADD_FAILURE() << "left behind: " << f.path();
}

// A centre line of an object that is none gives its exception line and no
// geometry; the record keeps its texts.
TEST_F(PmiAidDataTest, ACentreLineThatCannotBeListedAddsNoGeometry)
{
    new_part();
    const double at[3] = {0, 0, 0};
    text(at);
    testing::internal::CaptureStdout();
    int id = 0;
    EXPECT_EQ(0, get_centerline_data((tag_t)999999, d_, store_.gco_data, &id));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("ERROR : Exception thrown in 'get_centerline_data' for tag 999999"));
    EXPECT_EQ(0, d_->ngraphics);
    EXPECT_EQ(1, store_.num_ents);
}

// A weld on z = 5 whose leader runs down to (20, 0, 2.5), off its plane,
// read with pmi_pcurves: the leader's pcurve entries follow the record's entry and are counted
// with it, so the entity loop keeps them (they were left past the count
// and lost); the record names them.
TEST_F(PmiAidDataTest, AWeldLeaderOffItsPlaneIsCountedAfterTheRecord)
{
    new_part();
    translator_options.pmi_pcurves = 1;
    nx_open::pmi_builder w = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_LINE_WELD, 0);
    const double plane[9] = {20, 0, 5, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 9; i++)
        w.data.plane[i] = plane[i];
    w.data.origin[0] = 20, w.data.origin[2] = 5;
    w.data.texts = {"WELD"};
    w.data.leaders = {pmi_leader_to(20, 0, 2.5)};
    const tag_t weld = nx_open::commit(w);
    nx_open::destroy(w);
    const double at[3] = {20, 0, 5};
    text(at);
    store_.num_ents = 0;  // the record's entry is not counted yet, as in the entity loop
    reading_store_scope registered(&store_);
    int id = 0;
    EXPECT_EQ(0, get_weld_data(weld, d_, store_.gco_data, &id));
    if (store_.num_ents == 0)
        store_.num_ents = 1;  // the store frees the record
    ASSERT_GE(store_.num_ents, 2) << progress();
    EXPECT_EQ(d_, store_.gco_data[0].entity);
    int named = 0;
    for (int i = 0; i < d_->ngraphics; i++) {
        if (d_->graphics[i]->sub_type != DIM2_PCURVE)
            continue;
        const int k = d_->graphics[i]->dim_graphics.dim_pcurve;
        ASSERT_GT(k, 0);
        ASSERT_LT(k, store_.num_ents);
        EXPECT_EQ(PCURVE, store_.gco_data[k].header->entity_type);
        EXPECT_EQ('g', store_.gco_data[k].header->usage);
        named++;
    }
    EXPECT_EQ(store_.num_ents - 1, named);
}

// A weld's sub-texts take its lettering: size 5 over 3.5 as height and
// width with one adjusting line; 5e-5 off leaves the size and sets the
// colour.
TEST_F(PmiAidDataTest, AWeldLettersItsTextsFromItsBuilder)
{
    new_part();
    nx_open::pmi_builder w = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_LINE_WELD, 0);
    w.data.texts = {"WELD"};
    w.data.lettering.size = 5;
    w.data.lettering.color[0] = 1, w.data.lettering.color[1] = 0.5;
    const tag_t weld = nx_open::commit(w);
    nx_open::destroy(w);
    const double at[3] = {0, 0, 0};
    text(at, nullptr, 2, 3.5);
    int id = 0;
    EXPECT_EQ(0, get_weld_data(weld, d_, store_.gco_data, &id));
    for (int i = 0; i < 2; i++) {
        EXPECT_DOUBLE_EQ(5, d_->text[0]->stxt[i]->params.height);
        EXPECT_DOUBLE_EQ(5, d_->text[0]->stxt[i]->params.width);
        EXPECT_EQ(255 * 65536 + 127 * 256, d_->text[0]->stxt[i]->params.colour);
    }
    const std::string log = progress();
    EXPECT_NE(std::string::npos, log.find("INFO : adjusting text height from 3.500000 to 5.000000"));
    EXPECT_EQ(log.find("adjusting text height"), log.rfind("adjusting text height"));
    fresh();
    text(at, nullptr, 1, 5.00005);
    d_->text[0]->stxt[0]->params.colour = 7;
    EXPECT_EQ(0, get_weld_data(weld, d_, store_.gco_data, &id));
    EXPECT_DOUBLE_EQ(5.00005, d_->text[0]->stxt[0]->params.height);
    EXPECT_EQ(255 * 65536 + 127 * 256, d_->text[0]->stxt[0]->params.colour);
}

// The weld leader attaches at the box's left edge moved by the stub: a
// stub of 10 left of a box at x 50 attaches at x 40, at mid-height.
TEST_F(PmiAidDataTest, AWeldLeaderAttachesAtTheBoxEdgeLessItsStub)
{
    translator_options.calc_dim_extents = 1;
    const double at[3] = {50, 0, 0};
    text(at);
    const double box[6] = {50, 0, 0, 80, 10, 0};
    ASSERT_EQ(0, add_polyline_to_dim2(d_, box, 2));
    d_->graphics[0]->type = 12;  // rendered text
    const int before = d_->ngraphics;
    const double origin[3] = {0, 0, 0};
    int last = 0;
    EXPECT_EQ(0,
              get_pmi_leader_data2(pmi_leader_to(0, -40, 0, 10, 0), d_, NULL_TAG, origin, store_.gco_data, 0, &last));
    ASSERT_GT(d_->ngraphics, before);
    bool at_40 = false;
    for (int i = before; i < d_->ngraphics; i++) {
        const dim2_graphics *g = d_->graphics[i];
        if (g->sub_type != DIM2_LINE)
            continue;
        const dim2_line &l = g->dim_graphics.dim_line;
        at_40 = at_40 || (std::fabs(l.start.x - 40) < 1e-9 && std::fabs(l.start.y - 5) < 1e-9) ||
                (std::fabs(l.end.x - 40) < 1e-9 && std::fabs(l.end.y - 5) < 1e-9);
    }
    EXPECT_TRUE(at_40);
}

// A jog list whose selections do not match gives the count error and no
// jogs; the weld's arrowheads 12 and 13 are an open arrow and a filled dot.
TEST_F(PmiAidDataTest, AWeldLeaderChecksItsJogsAndMapsItsArrowheads)
{
    const double at[3] = {0, 0, 0}, origin[3] = {0, 0, 0};
    text(at);
    nx_open::pmi_leader l = pmi_leader_to(-20, -20, 0, 0, 0, 0, 12);
    l.jogs = {-10, -10, 0, -5};
    int last = 0;
    EXPECT_EQ(0, get_pmi_leader_data2(l, d_, NULL_TAG, origin, store_.gco_data, 0, &last));
    EXPECT_TRUE(logged("ERROR: leader jog count error (2 1)"));
    EXPECT_TRUE(logged("INFO : Arrow Type = 12 (DotArrow)"));
    EXPECT_FALSE(logged("INFO : jog pt"));
    ASSERT_GE(d_->nsymbols, 1);
    EXPECT_EQ(1, d_->term_symbols[0]->type);
    EXPECT_EQ(1, d_->term_symbols[0]->sub_type);
    fresh();
    text(at);
    l.arrowhead = 13;
    l.jogs = {-10, -10, 0};
    EXPECT_EQ(0, get_pmi_leader_data2(l, d_, NULL_TAG, origin, store_.gco_data, 0, &last));
    EXPECT_TRUE(logged("INFO : jog pt (-10.000000 -10.000000 0.000000)"));
    ASSERT_GE(d_->nsymbols, 1);
    EXPECT_EQ(3, d_->term_symbols[0]->type);
    EXPECT_EQ(3, d_->term_symbols[0]->sub_type);
}

// A symbol of two lines and a circle gives two line items and one arc
// item, or with pmi_pcurves three pcurve entries; the smash is undone
// (the part has its objects of before, no mark is left) either way.
TEST_F(PmiAidDataTest, ACustomSymbolIsSmashedReadAndGivenBack)
{
    new_part();
    const tag_t symbol = sketched_symbol();
    const int objects = objects_in_part();
    const int marks = nx_open::undo_mark_count();
    const double at[3] = {0, 0, 0};
    text(at);
    int id = 0;
    EXPECT_EQ(0, get_pmi_custom_data(symbol, d_, store_.gco_data, &id));
    EXPECT_EQ(2, items(DIM2_LINE));
    EXPECT_EQ(1, items(DIM2_ARC));
    EXPECT_EQ(255 * 65536 + 127 * 256, d_->text[0]->stxt[0]->params.colour);
    EXPECT_EQ(objects, objects_in_part());
    EXPECT_EQ(marks, nx_open::undo_mark_count());
    EXPECT_EQ(0, pmi_custom_marks_left());

    translator_options.pmi_pcurves = 1;
    fresh();
    text(at);
    reading_store_scope registered(&store_);
    id = 0;
    EXPECT_EQ(0, get_pmi_custom_data(symbol, d_, store_.gco_data, &id));
    EXPECT_EQ(3, items(DIM2_PCURVE));
    EXPECT_EQ(4, store_.num_ents);
    for (int k = 1; k < 4; k++)
        EXPECT_EQ(PCURVE, store_.gco_data[k].header->entity_type);
    EXPECT_EQ(objects, objects_in_part());
    EXPECT_EQ(marks, nx_open::undo_mark_count());
}

// A smash that fails part way (NX throws after the commit) still destroys
// the builders and undoes the mark; an object that is no custom symbol
// sets no mark.
TEST_F(PmiAidDataTest, ACustomSymbolIsGivenBackWhenTheSmashThrows)
{
    new_part();
    const tag_t symbol = sketched_symbol();
    const int objects = objects_in_part();
    const int marks = nx_open::undo_mark_count();
    const double at[3] = {0, 0, 0};
    text(at);
    // The committed smash is in the part when NX throws.
    nx_test_fail_next("NXOpen::Builder::GetCommittedObjects", 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, get_custom_data(symbol, d_));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("ERROR : Exception thrown in 'get_custom_data' for tag"));
    EXPECT_EQ(objects, objects_in_part());
    EXPECT_EQ(marks, nx_open::undo_mark_count());
    EXPECT_EQ(0, pmi_custom_marks_left());
    fresh();
    text(at);
    UF_CURVE_line_t l = {{0, 0, 0}, {1, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    EXPECT_EQ(0, get_custom_data(line, d_));
    EXPECT_EQ(0, d_->ngraphics);
    EXPECT_EQ(marks, nx_open::undo_mark_count());
}

// An empty custom symbol (no sketch) cannot be smashed: its message,
// nothing added, the mark released and the part as it was.
TEST_F(PmiAidDataTest, AnEmptyCustomSymbolIsReportedAndLeftAsItWas)
{
    new_part();
    nx_open::pmi_builder s = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_CUSTOM_SYMBOL, 0);
    const tag_t symbol = nx_open::commit(s);
    nx_open::destroy(s);
    const int objects = objects_in_part();
    const int marks = nx_open::undo_mark_count();
    const double at[3] = {0, 0, 0};
    text(at);
    int id = 0;
    EXPECT_EQ(0, get_pmi_custom_data(symbol, d_, store_.gco_data, &id));
    EXPECT_TRUE(logged("cannot be smashed (invalid)"));
    EXPECT_EQ(0, d_->ngraphics);
    EXPECT_EQ(objects, objects_in_part());
    EXPECT_EQ(marks, nx_open::undo_mark_count());
    EXPECT_EQ(0, pmi_custom_marks_left());

    // A symbol whose sketch lost its curves smashes into nothing.
    const tag_t sketched = sketched_symbol();
    int n = 0;
    tag_t *geoms = nullptr;
    ASSERT_EQ(0, UF_SKET_ask_geoms_of_sketch(nx_open::pmi_annotation(sketched).sketch, &n, &geoms));
    for (int i = 0; i < n; i++)
        ASSERT_EQ(0, UF_OBJ_delete_object(geoms[i]));
    UF_free(geoms);
    const int left = objects_in_part();
    fresh();
    text(at);
    EXPECT_EQ(0, get_pmi_custom_data(sketched, d_, store_.gco_data, &id));
    EXPECT_TRUE(logged("INFO : No of smashed objects = 0")) << progress();
    EXPECT_EQ(0, d_->ngraphics);
    EXPECT_EQ(left, objects_in_part());
    EXPECT_EQ(marks, nx_open::undo_mark_count());
    EXPECT_EQ(0, pmi_custom_marks_left());
}

// A symbol whose smash gives a Kanji note and a solid body besides its
// sketch: the note's line is read in place (the note's plane is the
// record's) with its UTF-8 bytes and the store's name of the "kanji" font;
// the body is only reported. The part has its objects of before.
TEST_F(PmiAidDataTest, ACustomSymbolsKanjiNoteIsReadAndItsSolidBodyOnlyReported)
{
    new_part();
    const char *line = "\xE5\x9B\xB3\xE9\x9D\xA2";  // U+56F3 U+9762
    const tag_t symbol = symbol_with({kanji_note(line), block_body()});
    const int objects = objects_in_part(), bodies = objects_of_type(UF_solid_type);
    const int marks = nx_open::undo_mark_count();
    const double at[3] = {0, 0, 0};
    text(at);
    int id = 0;
    EXPECT_EQ(0, get_pmi_custom_data(symbol, d_, store_.gco_data, &id));
    EXPECT_TRUE(logged("INFO : No of smashed objects = 5")) << progress();
    EXPECT_TRUE(logged("INFO : Smash entities type 70 not currently supported"));
    EXPECT_EQ(2, items(DIM2_LINE));
    EXPECT_EQ(1, items(DIM2_ARC));
    ASSERT_EQ(2, d_->ntext);
    const Gco_char_block2 *t = d_->text[1];
    ASSERT_GE(t->nstxt, 1);
    const dim2_subtext *sub = t->stxt[0];
    EXPECT_STREQ("KANJ", sub->params.font_name);
    ASSERT_EQ(6, sub->string->nchars);
    EXPECT_EQ(std::string(line), std::string(reinterpret_cast<const char *>(sub->string->gco_chars), 6));
    EXPECT_NEAR(4, t->origin[0], 1e-9);  // mm
    EXPECT_NEAR(3, t->origin[1], 1e-9);
    EXPECT_EQ(objects, objects_in_part());
    EXPECT_EQ(bodies, objects_of_type(UF_solid_type));
    EXPECT_EQ(marks, nx_open::undo_mark_count());
    EXPECT_EQ(0, pmi_custom_marks_left());

    // With pmi_pcurves the curves are three pcurve entries and the note
    // its text; the body makes no entry.
    translator_options.pmi_pcurves = 1;
    fresh();
    text(at);
    reading_store_scope registered(&store_);
    id = 0;
    EXPECT_EQ(0, get_pmi_custom_data(symbol, d_, store_.gco_data, &id));
    EXPECT_EQ(3, items(DIM2_PCURVE));
    EXPECT_EQ(4, store_.num_ents);
    ASSERT_EQ(2, d_->ntext);
    EXPECT_STREQ("KANJ", d_->text[1]->stxt[0]->params.font_name);
    EXPECT_EQ(objects, objects_in_part());
}

// A part's centre line read linked (read_pmi 3) with pmi_pcurves: its
// semantic record, then its stroked record with the pcurve segment right
// after it, which the stroked record names; the segment is no longer left
// out with a warning.
TEST_F(PmiAidDataTest, ALinkedReadKeepsTheCentreLinesSegmentAfterItsStrokedRecord)
{
    new_part();
    env("UGII_TMP_DIR", dir_.string().c_str());
    cylinder_centre_line();
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    translator_options.read_pmi = 3;
    translator_options.pmi_pcurves = 1;
    free_gco_block(&store_);
    init_gco_block(&store_, 5);
    d_ = nullptr;
    read_nx_part(path("aid_data.prt").c_str(), &store_, path("out.model").c_str());
    int stroked = -1;
    for (int k = 0; k < store_.num_ents && stroked < 0; k++) {
        const gco_data &e = store_.gco_data[k];
        const dimension2 *d =
            e.header && e.header->entity_type == DIMENSION2 ? static_cast<const dimension2 *>(e.entity) : nullptr;
        if (d && d->dim_type == 18 && d->ngraphics > 0)  // a centre line with its geometry
            stroked = k;
    }
    ASSERT_GT(stroked, 0) << progress();
    const dimension2 *d = static_cast<const dimension2 *>(store_.gco_data[stroked].entity);
    ASSERT_EQ(1, d->ngraphics);
    ASSERT_EQ(DIM2_PCURVE, d->graphics[0]->sub_type);
    const int segment = d->graphics[0]->dim_graphics.dim_pcurve;
    EXPECT_EQ(stroked + 1, segment);
    ASSERT_LT(segment, store_.num_ents);
    ASSERT_NE(nullptr, store_.gco_data[segment].header);
    EXPECT_EQ(PCURVE, store_.gco_data[segment].header->entity_type);
    const gco_data &semantic = store_.gco_data[stroked - 1];
    ASSERT_NE(nullptr, semantic.header);
    EXPECT_EQ(DIMENSION2, semantic.header->entity_type);
    EXPECT_EQ(store_.gco_data[stroked].he_id, semantic.he_id);
    EXPECT_FALSE(logged("not made when PMI is read linked"));
}

}  // namespace
