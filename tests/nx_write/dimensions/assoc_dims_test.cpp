// Associative drawing dimensions made on their datums' objects: which
// objects and ends a record's datums give, the member view a model datum
// is seen through (by the store view's member view, whatever its name),
// the dimension kinds, and the records that give no associative dimension
// and the code that says what the dimension writer does next. A drawing
// "SHEET1" holds drawing points 50 mm apart, a drawing line 50 mm long, a
// drawing circle of radius 10 mm and a member view at scale 0.5 of the
// model's XY plane, in which two model points lie 50 mm apart. Lengths are
// millimetres; values agree to 1e-9 mm.
#include "tests/nx_write/dimensions/drawing_fixture.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "nx_write/dimensions/assoc_dims.h"
#include "nx_write/dimensions/ordinate_dims.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double FULL_TURN = 6.28318530717958647692;  // radians

struct assoc_case {
    const char *name;
    int dim_type, sub_type;
    std::vector<dim2_datum> datums;  // he_id filled from `objects`
    std::vector<int> objects;        // 0, 1 drawing points, 2 line, 3 circle, 4, 5 model points
    double value;
    const char *value_text;
    int result;
    int nx_subtype;          // of the dimension made
    std::vector<int> assoc;  // association type, modifier of each object
};

class AssocDimsTest : public DrawingTest {
protected:
    std::vector<int> ids;  // store entries of the objects above
    int top = -1;

    void SetUp() override
    {
        DrawingTest::SetUp();
        reset_non_assoc_ids();
        // The model objects first, then the drawing and its drawing objects.
        ids.resize(6);
        ids[4] = model_point(0, 0, 'm');
        ids[5] = model_point(50, 0, 'm');
        UF_DRAW_info_t a3{};
        a3.size[0] = 420, a3.size[1] = 297, a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 1;
        ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET1", &a3, &sheet));
        ASSERT_EQ(0, uc6450("", "TOP_D", 0, 0));
        const double xy[6] = {1, 0, 0, 0, 1, 0};
        ASSERT_EQ(0, uc6434("TOP_D", 4, NULL_TAG, xy));
        tag_t model_view = NULL_TAG, member = NULL_TAG;
        ASSERT_EQ(0, UF_VIEW_ask_tag_of_view_name("TOP_D", &model_view));
        UF_DRAW_view_info_t info;
        ASSERT_EQ(0, UF_DRAW_initialize_view_info(&info));
        info.view_scale = 0.5;
        const double at[2] = {300, 150};
        ASSERT_EQ(0, UF_DRAW_import_view_nocheck(sheet, model_view, at, &info, &member));
        drawing *d = create_drawing(0);
        free(d->name);
        d->name = strdup("SHEET1");
        drawing_id = add(DRAWING, d);
        store_.gco_data[drawing_id].tg_id = (int32_t)sheet;
        // The store view's name is longer than any member view's: the
        // member view is found by the tag the drawing writer kept.
        top = add_view("TOP VIEW OF THE PART AS SEEN FROM ABOVE", 2, 200, 50, 400, 250);
        store_.gco_data[top].tg_id = (int32_t)member;
        // The drawing names its views by element id.
        drawing *listed = static_cast<drawing *>(store_.gco_data[drawing_id].entity);
        listed->view_count = 1;
        listed->view_ids = (int32_t *)malloc(sizeof(int32_t));
        listed->view_ids[0] = store_.gco_data[top].he_id;
        ASSERT_EQ(0, UF_DRAW_set_display_state(2));
        ids[0] = model_point(20, 30, 'd');
        ids[1] = model_point(70, 30, 'd');
        ids[2] = drawing_line(20, 60, 70, 60);
        ids[3] = drawing_circle(120, 60, 10);
    }
    void TearDown() override
    {
        for (const char *v : {"QX_NON_ASSOC_IDS", "QXL_NO_SUFFIX_PROCESS", "QXL_USE_TOL_ORIGIN", "QXL_TOL_ADJUST_FAC"})
            unsetenv(v);
        translator_options.krw_option = 0;
        reset_non_assoc_ids();
        DrawingTest::TearDown();
    }
    int model_point(double x, double y, char realm)
    {
        const double p[3] = {x, y, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_point(p, &t));
        point *rec = create_point(100, x, y, 0.0);
        const int id = add(POINT, rec);
        store_.gco_data[id].tg_id = (int32_t)t;
        store_.gco_data[id].header->realm = realm;
        return id;
    }
    int drawing_line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_t l = {{x0, y0, 0}, {x1, y1, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
        const double pts[6] = {x0, y0, 0, x1, y1, 0};
        string *s = create_string(303, pts, 304);
        const int id = add(STRING, s);
        store_.gco_data[id].tg_id = (int32_t)t;
        store_.gco_data[id].header->realm = 'd';
        return id;
    }
    int drawing_circle(double x, double y, double r)
    {
        UF_CURVE_arc_t a{};
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        EXPECT_EQ(0, UF_CSYS_create_matrix(identity, &a.matrix_tag));
        a.start_angle = 0, a.end_angle = FULL_TURN, a.radius = r;
        a.arc_center[0] = x, a.arc_center[1] = y;
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_arc(&a, &t));
        conic *c = create_conic(0);
        const int id = add(CONIC, c);
        store_.gco_data[id].tg_id = (int32_t)t;
        store_.gco_data[id].header->realm = 'd';
        return id;
    }
    int add_record(const assoc_case &c)
    {
        dimension2 *d = valued_dimension2(c.value);
        d->dim_type = c.dim_type, d->sub_type = c.sub_type;
        d->associative = 'y';
        d->picture_number = 0;
        Gco_char_block2 *b = make_block(1, 45, 40);
        add_subtext(b, make_subtext(c.value_text));
        add_block(d, b);
        d->ndatum = (int)c.datums.size();
        d->datum = (dim2_datum **)calloc(c.datums.size() + 1, sizeof(dim2_datum *));
        for (size_t i = 0; i < c.datums.size(); i++) {
            d->datum[i] = (dim2_datum *)malloc(sizeof(dim2_datum));
            *d->datum[i] = c.datums[i];
            if (i < c.objects.size())
                d->datum[i]->he_id = c.objects[i] >= 0 ? store_.gco_data[ids[c.objects[i]]].he_id : 999999;
        }
        return add_dim2(d, 'd');
    }
    // A horizontal distance of 50 between the two drawing points with the
    // text blocks given (the record owns them).
    int add_texts_record(const std::vector<Gco_char_block2 *> &blocks)
    {
        dimension2 *d = valued_dimension2(50);
        d->dim_type = 0, d->sub_type = 0;
        d->associative = 'y';
        d->picture_number = 0;
        for (Gco_char_block2 *b : blocks)
            add_block(d, b);
        const dim2_datum ends[2] = {{0, 0, 2, 1}, {0, 0, 2, 2}};
        d->ndatum = 2;
        d->datum = (dim2_datum **)calloc(3, sizeof(dim2_datum *));
        for (int i = 0; i < 2; i++) {
            d->datum[i] = (dim2_datum *)malloc(sizeof(dim2_datum));
            *d->datum[i] = ends[i];
            d->datum[i]->he_id = store_.gco_data[ids[i]].he_id;
        }
        return add_dim2(d, 'd');
    }
    // A text block of absolute sub-texts (x, y, characters), each `height`
    // high, one line each.
    static Gco_char_block2 *lines_at(int type, const std::vector<std::pair<std::array<double, 2>, std::string>> &lines,
                                     double height)
    {
        Gco_char_block2 *b = make_block(type, lines[0].first[0], lines[0].first[1]);
        b->nlines = (int)lines.size();
        for (size_t k = 0; k < lines.size(); k++) {
            dim2_subtext *sub = make_subtext(lines[k].second, (int)k + 1, height, 0.7 * height);
            sub->origin_in_use = 1;
            sub->origin = {lines[k].first[0], lines[k].first[1]};
            add_subtext(b, sub);
        }
        return b;
    }
    static void set_base_angle(dimension2 *d, double angle)
    {
        for (int t = 0; t < d->ntext; t++)
            d->text[t]->params.base_angle = angle;
    }
    static int count_dimensions()
    {
        int n = 0;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_dimension_type, &t) == 0 && t != NULL_TAG)
            n++;
        return n;
    }
};

// The dimension made from each record, or the code for none (then no
// dimension is left in the part).
TEST_F(AssocDimsTest, DimensionsOnTheirDatumsObjects)
{
    const dim2_datum pt1{0, 0, 2, 1}, pt2{0, 0, 2, 2}, line_all{0, 0, 3, 0}, centre{0, 0, 5, -1};
    const dim2_datum model1{0, 2, 2, 1}, model2{0, 2, 2, 1};
    const std::vector<assoc_case> cases = {
        {"drawing points, horizontal", 0, 0, {pt1, pt2}, {0, 1}, 50, "50", 0, UF_dim_horizontal_subtype, {1, 1, 1, 2}},
        {"one line datum at dim_point 0 dimensions its two ends",
         0,
         2,
         {line_all},
         {2},
         50,
         "50",
         0,
         UF_dim_parallel_subtype,
         {1, 1, 1, 2}},
        {"two datums on one end of one line still give both ends",
         0,
         2,
         {{0, 0, 3, 1}, {0, 0, 3, 1}},
         {2, 2},
         50,
         "50",
         0,
         UF_dim_parallel_subtype,
         {1, 1, 1, 2}},
        {"a projection at 180 degrees is still vertical projection lines: horizontal",
         0,
         4,
         {pt1, pt2},
         {0, 1},
         50,
         "50",
         0,
         UF_dim_horizontal_subtype,
         {1, 1, 1, 2}},
        {"diameter of a drawing circle", 1, 1, {centre}, {3}, 20, "20", 0, UF_dim_diameter_subtype, {2, 0}},
        {"model points through a member view named otherwise",
         0,
         0,
         {model1, model2},
         {4, 5},
         50,
         "50",
         0,
         UF_dim_horizontal_subtype,
         {1, 1, 1, 1}},
        {"a value 1e-4 off its measure is deleted, written non-associatively",
         0,
         0,
         {pt1, pt2},
         {0, 1},
         50.0001,
         "50.0001",
         -2,
         0,
         {}},
        {"a created value other than the record's is deleted", 0, 0, {pt1, pt2}, {0, 1}, 40, "40", -1, 0, {}},
        {"a chamfer has no associative form", 6, 0, {pt1, pt2}, {0, 1}, 50, "50", -1, 0, {}},
        {"a datum naming no entity", 0, 0, {pt1, pt2}, {0, -1}, 50, "50", -1, 0, {}},
        {"an unknown datum type", 0, 0, {pt1, {0, 0, 0, 1}}, {0, 1}, 50, "50", -1, 0, {}},
        {"four datums are more than the three objects kept",
         0,
         2,
         {pt1, pt2, pt1, pt2},
         {0, 1, 0, 1},
         50,
         "50",
         -1,
         0,
         {}},
        {"a parameter datum only as the third of three", 0, 2, {{0, 0, 2, 40}, pt2}, {0, 1}, 50, "50", -1, 0, {}},
    };
    for (const assoc_case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = count_dimensions();
        const int id = add_record(c);
        if (c.name == std::string("a projection at 180 degrees is still vertical projection lines: horizontal")) {
            dimension2 *d = static_cast<dimension2 *>(store_.gco_data[id].entity);
            d->dim_angle = 180, d->proj_angle = 270;
        }
        tag_t tag = NULL_TAG;
        dimension2 *copy = nullptr;
        dim_frame_adjust adjust = {7, {7, 7}};
        EXPECT_EQ(c.result, create_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, drawing_id, &tag,
                                                             &copy, &adjust));
        EXPECT_EQ(0, adjust.adjusted);
        if (c.result != 0) {
            EXPECT_EQ(NULL_TAG, tag);
            EXPECT_EQ(before, count_dimensions());
            continue;
        }
        ASSERT_NE(NULL_TAG, tag);
        UF_DRF_dim_info_t info;
        ASSERT_EQ(0, UF_DRF_ask_dim_info(tag, &info));
        EXPECT_EQ(c.nx_subtype, info.dim_subtype);
        EXPECT_NEAR(c.value, info.value, 1e-9);
        ASSERT_EQ((int)c.assoc.size() / 2, info.num_objects);
        for (int k = 0; k < info.num_objects; k++) {
            EXPECT_EQ((tag_t)store_.gco_data[ids[c.objects[k < (int)c.objects.size() ? k : 0]]].tg_id,
                      info.objects[k].object_tag);
            EXPECT_EQ(c.assoc[2 * k], info.objects[k].object_assoc_type);
            EXPECT_EQ(c.assoc[2 * k + 1], info.objects[k].object_assoc_modifier);
        }
    }
}

// A diameter shows the record's value text, whatever the dimension before
// it left in the session's preferences (five decimals here): a record with
// a value format by its linear precision and units, one without (a V4
// annotation's) by the decimals of its own value text. Circles as large as
// the texts say (23.4568 rounded), in millimetre and inch models.
TEST_F(AssocDimsTest, DiameterTextIsTheRecordsValueText)
{
    const dim2_datum centre{0, 0, 5, -1};
    for (int inch = 0; inch < 2; inch++)
        for (int formatted = 0; formatted < 2; formatted++)
            for (int precision = 0; precision <= 3; precision++) {
                char text[32];
                snprintf(text, sizeof text, "%.*f", precision, 23.4568);
                const double value = std::atof(text);
                SCOPED_TRACE(std::string(inch ? "inch" : "mm") + (formatted ? ", value format" : ", no value format") +
                             ", text " + text);
                translator_options.units_factor = inch ? 25.4 : 1.0;
                int mpi[100];
                double mpr[70];
                char radius[27], diameter[27];
                ASSERT_EQ(0, UF_DRAW_set_display_state(2));
                ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
                mpi[3] = mpi[4] = 5, mpi[90] = 0;
                ASSERT_EQ(0, UF_DRF_set_preferences(mpi, mpr, radius, diameter));
                ids.push_back(drawing_circle(120, 60, value / 2));
                const int id = add_record({"", 1, 1, {centre}, {(int)ids.size() - 1}, value, text, 0, 0, {}});
                dimension2 *d = static_cast<dimension2 *>(store_.gco_data[id].entity);
                set_value_format(d, formatted, precision, inch ? "IN" : "MM");
                tag_t tag = NULL_TAG;
                dimension2 *copy = nullptr;
                ASSERT_EQ(0, create_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, drawing_id, &tag,
                                                              &copy, nullptr))
                    << progress();
                UF_DRF_dim_info_t info;
                ASSERT_EQ(0, UF_DRF_ask_dim_info(tag, &info));
                EXPECT_EQ(UF_dim_diameter_subtype, info.dim_subtype);
                EXPECT_NEAR(value, info.value, 1e-9);
                EXPECT_STREQ(text, info.value_text);
            }
}

// A datum whose store view has no member view on the drawing cannot be
// attached: the dimension is written non-associatively.
TEST_F(AssocDimsTest, AViewWithoutMemberViewGivesNonAssociative)
{
    store_.gco_data[top].tg_id = 0;
    const dim2_datum model1{0, 2, 2, 1};
    const int id = add_record({"model points", 0, 0, {model1, model1}, {4, 5}, 50, "50", -2, 0, {}});
    tag_t tag = NULL_TAG;
    dimension2 *copy = nullptr;
    EXPECT_EQ(-2,
              create_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, drawing_id, &tag, &copy, nullptr));
    EXPECT_EQ(NULL_TAG, tag);
}

// Listed he_ids are written non-associatively under customer processing
// only, the list read once per run.
TEST_F(AssocDimsTest, ListedDimensionsAreNonAssociative)
{
    const dim2_datum pt1{0, 0, 2, 1}, pt2{0, 0, 2, 2};
    const int id = add_record({"listed", 0, 0, {pt1, pt2}, {0, 1}, 50, "50", 0, 0, {}});
    setenv("QX_NON_ASSOC_IDS", ("7 " + std::to_string(store_.gco_data[id].he_id) + " 9").c_str(), 1);
    tag_t tag = NULL_TAG;
    dimension2 *copy = nullptr;
    EXPECT_EQ(0,
              create_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, drawing_id, &tag, &copy, nullptr));
    ASSERT_NE(NULL_TAG, tag);
    UF_OBJ_delete_object(tag);
    translator_options.krw_option = 1;
    EXPECT_EQ(-2,
              create_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, drawing_id, &tag, &copy, nullptr));
    unsetenv("QX_NON_ASSOC_IDS");
    EXPECT_EQ(-2,
              create_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, drawing_id, &tag, &copy, nullptr));
}

// Under customer processing a suffix typed as a tolerance ("+0.1" over
// "-0.2" after the value, lower than it) becomes the dimension's
// tolerance on the working copy, the stored record untouched;
// QXL_NO_SUFFIX_PROCESS, or no customer processing, keeps the suffix.
TEST_F(AssocDimsTest, SuffixTypedAsToleranceBecomesTheTolerance)
{
    struct suffix_case {
        const char *name;
        bool krw, no_suffix_process, converted;
    };
    const suffix_case cases[] = {
        {"customer processing", true, false, true},
        {"QXL_NO_SUFFIX_PROCESS set", true, true, false},
        {"no customer processing", false, false, false},
    };
    for (const suffix_case &c : cases) {
        SCOPED_TRACE(c.name);
        translator_options.krw_option = c.krw ? 1 : 0;
        if (c.no_suffix_process)
            setenv("QXL_NO_SUFFIX_PROCESS", "", 1);
        else
            unsetenv("QXL_NO_SUFFIX_PROCESS");
        const int id = add_texts_record(
            {lines_at(1, {{{45, 40}, "50"}}, 3.5), lines_at(5, {{{52, 41}, "+0.1"}, {{52, 38}, "-0.2"}}, 2.5)});
        tag_t tag = NULL_TAG;
        dimension2 *copy = nullptr;
        ASSERT_EQ(
            0, create_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, drawing_id, &tag, &copy, nullptr))
            << progress();
        owned_dim2 keep{copy};
        EXPECT_NE(NULL_TAG, tag);
        if (!c.converted) {
            EXPECT_EQ(nullptr, copy);
            continue;
        }
        const dimension2 *stored = static_cast<const dimension2 *>(store_.gco_data[id].entity);
        EXPECT_EQ(2, stored->ntext);
        EXPECT_EQ(5, stored->text[1]->text_type);
        ASSERT_NE(nullptr, copy);
        ASSERT_EQ(3, copy->ntext);
        EXPECT_EQ(2, copy->text[1]->text_type);  // upper tolerance
        EXPECT_EQ(3, copy->text[2]->text_type);  // lower tolerance
        EXPECT_EQ(6, copy->appearance->first_value->tolerance_type);
        EXPECT_EQ('y', copy->appearance->first_value->tolerance_show);
        EXPECT_DOUBLE_EQ(0.1, copy->upper_tol_value[0]);
        EXPECT_DOUBLE_EQ(-0.2, copy->lower_tol_value[0]);
        UF_OBJ_delete_object(tag);
    }
}

// With QXL_USE_TOL_ORIGIN under customer processing, stacked tolerance
// texts 2.5 high under a value 3.5 high move the dimension's origin by the
// height difference times QXL_TOL_ADJUST_FAC (1 without it) across the
// text: (f sin a, -f cos a) for the text's base angle a. Drawing
// millimetres, to 1e-9.
TEST_F(AssocDimsTest, ToleranceTextsMoveTheOrigin)
{
    struct origin_case {
        const char *name;
        double angle;        // radians
        const char *factor;  // QXL_TOL_ADJUST_FAC, null for none
        double dx, dy;       // mm
    };
    const double quarter = FULL_TURN / 4;
    const origin_case cases[] = {
        {"horizontal text", 0, nullptr, 0, -1},
        {"vertical text", quarter, nullptr, 1, 0},
        {"horizontal text, factor 2", 0, "2", 0, -2},
    };
    translator_options.krw_option = 1;
    setenv("QXL_NO_SUFFIX_PROCESS", "", 1);
    for (const origin_case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.factor)
            setenv("QXL_TOL_ADJUST_FAC", c.factor, 1);
        else
            unsetenv("QXL_TOL_ADJUST_FAC");
        const int id = add_texts_record({lines_at(1, {{{45, 40}, "50"}}, 3.5), lines_at(2, {{{52, 41}, "+0.1"}}, 2.5),
                                         lines_at(3, {{{52, 38}, "-0.2"}}, 2.5)});
        dimension2 *d = static_cast<dimension2 *>(store_.gco_data[id].entity);
        set_base_angle(d, c.angle);
        d->appearance->first_value->tolerance_show = 'y';
        d->appearance->first_value->tolerance_type = 6;
        d->upper_tol_value[0] = 0.1, d->lower_tol_value[0] = -0.2;
        double at[2][3] = {};
        for (int moved = 0; moved < 2; moved++) {
            if (moved)
                setenv("QXL_USE_TOL_ORIGIN", "", 1);
            else
                unsetenv("QXL_USE_TOL_ORIGIN");
            tag_t tag = NULL_TAG;
            dimension2 *copy = nullptr;
            ASSERT_EQ(0, create_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, drawing_id, &tag, &copy,
                                                          nullptr))
                << progress();
            owned_dim2 keep{copy};
            ASSERT_EQ(0, UF_DRF_ask_origin(tag, at[moved]));
            UF_OBJ_delete_object(tag);
        }
        EXPECT_NEAR(c.dx, at[1][0] - at[0][0], 1e-9);
        EXPECT_NEAR(c.dy, at[1][1] - at[0][1], 1e-9);
    }
}

// A GD&T frame of three prefix cells before the value is resolved on a
// working copy and reaches NX as one framed before text: the frame opens
// at the first cell, separators stand between the cells, and it closes
// after the last; the writer is told the frame kind and lines.
TEST_F(AssocDimsTest, FramedPrefixReachesNxFramed)
{
    std::vector<Gco_char_block2 *> blocks = {text_at(1, "50", 50, 5)};
    const char *cells[3] = {"\x97", "0.1", "A"};
    for (int k = 0; k < 3; k++)
        blocks.push_back(text_at(4, cells[k], 11 + 5 * k, 5));
    const int id = add_texts_record(blocks);
    dimension2 *d = static_cast<dimension2 *>(store_.gco_data[id].entity);
    d->text[1]->frame = graphic_frame();
    add_frame(d, {4, 8});
    tag_t tag = NULL_TAG;
    dimension2 *copy = nullptr;
    dim_frame_adjust adjust = {0, {0, 0}};
    ASSERT_EQ(0,
              create_associative_dimension2_ug(store_.gco_data, store_.num_ents, id, drawing_id, &tag, &copy, &adjust))
        << progress();
    owned_dim2 keep{copy};
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(1, adjust.adjusted);
    EXPECT_EQ(1, adjust.values[0]);                  // single frame
    EXPECT_EQ(1, adjust.values[1]);                  // of one row
    EXPECT_EQ(nullptr, d->text[2]->stxt[0]->frame);  // the stored record unmarked
    int n = 0;
    UF_DRF_appended_text_t *got = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_appended_text(tag, &n, &got));
    ASSERT_EQ(1, n);
    EXPECT_EQ(0, got[0].location);  // before
    ASSERT_EQ(1, got[0].num_lines);
    const std::string row = frame_codes(got[0].text[0]);
    UF_DRF_free_appended_text(n, got);
    EXPECT_EQ("<&70><+><&1><+>0.1<+>A<+><&90>", row);
}

}  // namespace
