// Cross-hatched areas written as NX crosshatches: where they go, their
// material, the boundaries they are made of, the check against their hatch
// lines and the assorted-parts form they fall back on. Lengths in
// millimetres of the part and its drawing.
#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_xhatch.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "nx_write/dimensions/xhatch_checks.h"
#include "nx_write/dimensions/xhatch_writer.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_view.h"

#include <array>
#include <cmath>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds each hatch twice over: as store records and as the NX curves that the records point to
// through their tags. with_drawing has to run before add_view and before a line or hatch of realm
// 'd' is added, because those look up the drawing's entry by drawing_id, which is -1 until then.
class XhatchWriterTest : public DimWriterTest {
protected:
    int drawing_id = -1;
    tag_t nx_drawing = NULL_TAG;

    // A drawing "SHEET1" in the store and in NX, current, with the drawing
    // display on.
    void with_drawing()
    {
        UF_DRAW_info_t info = {1, {420, 297}, 1.0, 1};
        ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET1", &info, &nx_drawing));
        drawing *dw = create_drawing(-1);
        // The record owns its name, so the default one is freed before a heap copy replaces it.
        free(dw->name);
        dw->name = strdup("SHEET1");
        drawing_id = add(DRAWING, dw);
        index_drawings_ug(store_.gco_data, store_.num_ents);
        ASSERT_EQ(0, UF_DRAW_set_display_state(2));
    }
    // A view entry of the number, written as the NX view of the name.
    int add_view(int number, const char *nx_name)
    {
        view *v = create_view(-1);
        free(v->name);
        v->name = strdup(nx_name);
        v->number = number;
        // The view refers to its drawing by he_id, not by the position in the store that
        // drawing_id holds.
        v->drawing_id = store_.gco_data[drawing_id].he_id;
        int id = add(VIEW, v);
        tag_t t = NULL_TAG;
        // No view is created here. The name must already exist in the NX part, and its tag stored
        // in the entry is what ties the two together.
        EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name(nx_name, &t));
        store_.gco_data[id].tg_id = (int)t;
        return id;
    }
    // A line of the realm, written to NX as the writer would have.
    int written_line(double x1, double y1, double x2, double y2, char realm)
    {
        // The record and the NX curve get the same end points, so what is computed from the store
        // agrees with what NX hatches.
        double a[3] = {x1, y1, 0}, b[3] = {x2, y2, 0};
        int id = add_line(a, b);
        store_.gco_data[id].header->realm = realm;
        // A drawing entity also names the drawing it lies on; a model line needs no such link.
        if (realm == 'd')
            store_.gco_data[id].header->realm_id = store_.gco_data[drawing_id].he_id;
        UF_CURVE_line_t l = {{x1, y1, 0}, {x2, y2, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
        // The tag is how the hatch writer gets from a boundary member to its NX curve. A test that
        // sets it back to -1 makes the member count as not written.
        store_.gco_data[id].tg_id = (int)t;
        return id;
    }
    // A hatch of the square (x0, y0) to (x0 + side, y0 + side), 0 degrees,
    // lines `offset` apart, with the hatch lines a V4 model carries.
    xhatch *square_hatch(double x0, double y0, double side, double offset, const std::vector<int> &members)
    {
        // The record describes one boundary made of all the members, in the order given. Its
        // arrays come from malloc, like the rest of the C record.
        xhatch *x = create_xhatch(-1);
        x->hatch_type = 1;
        x->nbnds = 1;
        x->nbnd_graphics = (int32_t *)malloc(sizeof(int32_t));
        x->nbnd_graphics[0] = (int)members.size();
        x->nents = (int)members.size();
        x->ent_list = (int32_t *)malloc(sizeof(int32_t) * members.size());
        for (size_t i = 0; i < members.size(); i++)
            x->ent_list[i] = store_.gco_data[members[i]].he_id;
        // Members are listed by he_id, so the positions passed in are translated here.
        x->angle = 0;
        x->offset = offset;
        // An ordinary positive tolerance. A test may overwrite it with a negative number, which
        // the writer reads as a view number.
        x->tolerance = 0.01;
        std::vector<double> ys;
        // Lines sit on multiples of the offset strictly inside the square. For y0 = 1, side 20 and
        // offset 2 the start is ceil(0.5) * 2 = 2, and 2, 4 .. 20 make 10 lines. The test on y0
        // drops a line that would fall on the lower edge, as with y0 = 0.
        for (double y = std::ceil(y0 / offset) * offset; y < y0 + side; y += offset)
            if (y > y0)
                ys.push_back(y);
        set_lines(x, ys, x0, x0 + side);
        return x;
    }
    // Overwrites the line array without freeing the previous one, so a caller that replaces lines
    // must free them first. With no lines it still allocates one slot, to avoid a zero-sized
    // request.
    static void set_lines(xhatch *x, const std::vector<double> &ys, double xa, double xb)
    {
        x->nlines = (int)ys.size();
        x->lines = (dim2_line **)malloc(sizeof(dim2_line *) * (ys.size() ? ys.size() : 1));
        for (size_t i = 0; i < ys.size(); i++) {
            x->lines[i] = (dim2_line *)malloc(sizeof(dim2_line));
            *x->lines[i] = {{xa, ys[i]}, {xb, ys[i]}};
        }
    }
    std::vector<int> drawing_square(double x0, double y0, double s, char realm = 'd')
    {
        // Bottom, right, top, left, running head to tail. A braced list is evaluated left to
        // right, so the ids come out in that order and dropping the last one opens the left side.
        return {written_line(x0, y0, x0 + s, y0, realm), written_line(x0 + s, y0, x0 + s, y0 + s, realm),
                written_line(x0 + s, y0 + s, x0, y0 + s, realm), written_line(x0, y0 + s, x0, y0, realm)};
    }
    int add_hatch(xhatch *x, char realm)
    {
        int id = add(X_HATCH, x);
        store_.gco_data[id].header->realm = realm;
        if (realm == 'd')
            store_.gco_data[id].header->realm_id = store_.gco_data[drawing_id].he_id;
        return id;
    }
    // Names the view an object depends on, or gives "" when it depends on none, as for a hatch in
    // model space.
    static std::string view_of(tag_t t)
    {
        int dependent = 0;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        uc6409(t, &dependent, name);
        return dependent ? name : "";
    }
    // Packs both codes into one number for a single comparison, which stays unambiguous while
    // subtypes are below 100.
    static int kind_of(tag_t t)
    {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        return type * 100 + subtype;
    }
};

TEST_F(XhatchWriterTest, DrawingHatchGoesIntoItsViewOrTheSheetAndMatchesItsLines)
{
    with_drawing();
    add_view(3, "Front");
    struct Case {
        const char *name;
        // The field serves two purposes: -3 sends the hatch to view 3, and -5 names a view that
        // was not added, so the sheet's own view takes it. A positive value is a real tolerance
        // and says nothing about a view.
        double tolerance;
        std::string view;
    } cases[] = {
        {"view 3", -3, "Front"},
        {"no view 5: the sheet", -5, "SHEET1@0"},
        {"a tolerance: the sheet", 0.01, "SHEET1@0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        xhatch *x = square_hatch(1, 1, 20, 2, drawing_square(1, 1, 20));
        x->tolerance = c.tolerance;
        int id = add_hatch(x, 'd');
        tag_t t = NULL_TAG;
        ASSERT_EQ(0, wr_xhatch_ug(store_.gco_data, store_.num_ents, id, &t)) << progress();
        ASSERT_NE(NULL_TAG, t);
        EXPECT_EQ(25 * 100 + UF_draft_crosshatch_subtype, kind_of(t)) << progress();
        EXPECT_EQ(c.view, view_of(t));
    }
}

TEST_F(XhatchWriterTest, MaterialsFollowTheHatchType)
{
    // Pairs of hatch type and expected material. The sampled types from 1 to 10 keep their number,
    // 11 to 16 are remapped, and the remaining ones fall to 1, except -1, which stays -1 and
    // stands for no material.
    const int table[][2] = {{-1, -1}, {0, 1},  {1, 1},   {2, 2},  {7, 7},  {10, 10}, {11, 4}, {12, 7},
                            {13, 8},  {14, 7}, {15, 10}, {16, 7}, {17, 1}, {18, 1},  {19, 1}, {99, 1}};
    for (const auto &row : table)
        EXPECT_EQ(row[1], xhatch_material_ug(row[0])) << row[0];
    with_drawing();
    xhatch *x = square_hatch(1, 1, 20, 2, drawing_square(1, 1, 20));
    x->hatch_type = 12;
    int id = add_hatch(x, 'd');
    tag_t t = NULL_TAG;
    ASSERT_EQ(0, wr_xhatch_ug(store_.gco_data, store_.num_ents, id, &t)) << progress();
    int mpi[100];
    double mpr[70];
    char r[27], d[27];
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(t, mpi, mpr, r, d));
    // Type 12 maps to material 7, and the line distance is the record's offset of 2. Reading them
    // from the finished object proves that they reached NX and not just the preferences.
    EXPECT_EQ(7, mpi[31]);
    EXPECT_DOUBLE_EQ(2, mpr[12]);
}

// A hatch of no material is drawn by its boundary alone: nothing comes
// back for the dispatch to recolour or rename.
TEST_F(XhatchWriterTest, NoMaterialGivesNoObject)
{
    with_drawing();
    std::vector<int> square = drawing_square(1, 1, 20);
    xhatch *x = square_hatch(1, 1, 20, 2, square);
    x->hatch_type = -1;
    int id = add_hatch(x, 'd');
    // Starts as a non-null value, so the check below proves that the writer clears the tag itself.
    tag_t t = 77;
    EXPECT_EQ(0, wr_xhatch_ug(store_.gco_data, store_.num_ents, id, &t));
    EXPECT_EQ(NULL_TAG, t);
}

TEST_F(XhatchWriterTest, BoundariesThatCannotBeHatchedFallBackToAssortedParts)
{
    with_drawing();
    struct Case {
        const char *name;
        // Members are made by a function so that each boundary is drawn and spoiled when its own
        // turn comes in the loop.
        std::function<std::vector<int>()> members;
    } cases[] = {
        {"mixed model and drawing members",
         [&] {
             std::vector<int> m = drawing_square(1, 1, 20);
             // One member of four is enough to make the boundary mixed.
             store_.gco_data[m[0]].header->realm = 'm';
             return m;
         }},
        {"no member written",
         [&] {
             std::vector<int> m = drawing_square(1, 1, 20);
             for (int id : m)
                 store_.gco_data[id].tg_id = -1;
             return m;
         }},
        {"an open boundary",
         [&] {
             std::vector<int> m = drawing_square(1, 1, 20);
             // Three sides remain, with a gap from (1, 21) to (1, 1). The same shape made of model
             // curves is closed by the writer instead, as the last test shows.
             m.pop_back();
             return m;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int id = add_hatch(square_hatch(1, 1, 20, 2, c.members()), 'd');
        tag_t t = NULL_TAG;
        ASSERT_EQ(0, wr_xhatch_ug(store_.gco_data, store_.num_ents, id, &t)) << progress();
        EXPECT_EQ(26 * 100 + UF_dim_assorted_parts_subtype, kind_of(t));
        UF_DRF_assortpart_arc_t arcs;
        UF_DRF_assortpart_arrow_t arrows;
        UF_DRF_assortpart_line_t lines;
        UF_DRF_assortpart_text_t texts;
        ASSERT_EQ(0, UF_DRF_ask_assortpart(t, &arcs, &arrows, &lines, &texts));
        // The lines at y = 2, 4 .. 20 that square_hatch put in the record.
        EXPECT_EQ(10, lines.num_lines);  // the record's hatch lines
        // The query allocates the arrays inside these structures, so they are released for every
        // case.
        UF_DRF_free_assortpart(&arcs, &arrows, &lines, &texts);
    }
}

TEST_F(XhatchWriterTest, BoundaryClosingTable)
{
    translator_options.units_factor = 1.0;
    struct Case {
        const char *name;
        std::vector<std::array<double, 4>> lines;  // GCO lines, in this order
        int result, made;
        std::vector<int> order;  // the positions the curves end in
    } cases[] = {
        {"closed chain", {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 0}}, 0, 0, {0, 1, 2}},
        {"open chain of three: one line", {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}}, 0, 1, {0, 1, 2}},
        {"out of order: swapped", {{0, 0, 10, 0}, {10, 10, 0, 10}, {10, 0, 10, 10}, {0, 10, 0, 0}}, 0, 0, {0, 2, 1, 3}},
        {"two joined at one end", {{0, 0, 10, 0}, {10, 0, 10, 10}}, 0, 1, {0, 1}},
        {"two apart: both lines", {{0, 0, 10, 0}, {10, 1, 0, 1}}, 0, 2, {0, 1}},
        {"two crossing", {{0, 0, 10, 10}, {0, 10, 10, 0}}, -1, 0, {0, 1}},
        {"a single straight line", {{0, 0, 10, 0}}, -1, 0, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> ids;
        std::vector<tag_t> tags;
        for (const auto &l : c.lines) {
            double a[3] = {l[0], l[1], 0}, b[3] = {l[2], l[3], 0};
            ids.push_back(add_line(a, b));
            // Invented tags with no NX curve behind them: the outcome rests on the geometry of the
            // records.
            tags.push_back((tag_t)(1000 + ids.back()));
        }
        // The call reorders ids in place, so the original order is kept to compare against.
        std::vector<int> before = ids;
        tag_t made[2] = {NULL_TAG, NULL_TAG};
        // Starting at -1 shows that the count is written even when it is 0 or the call fails.
        int count = -1;
        EXPECT_EQ(c.result,
                  close_xhatch_boundary_ug(store_.gco_data, tags.data(), ids.data(), (int)ids.size(), made, &count));
        EXPECT_EQ(c.made, count);
        for (int k = 0; k < count; k++) {
            EXPECT_NE(NULL_TAG, made[k]);
            UF_OBJ_disp_props_t props;
            ASSERT_EQ(0, UF_OBJ_ask_display_properties(made[k], &props));
            // A closing line exists just to bound the hatch, so it must not show in the part.
            EXPECT_EQ(UF_OBJ_BLANKED, props.blank_status);
        }
        for (size_t k = 0; k < c.order.size(); k++)
            EXPECT_EQ(before[(size_t)c.order[k]], ids[k]) << k;
    }
    // A closed circle needs no line.
    int circle = add_arc(0, 0, 5, 0, 2 * 3.141592653589793);
    int ids[1] = {circle};
    tag_t tags[1] = {1}, made[2];
    int count = -1;
    EXPECT_EQ(0, close_xhatch_boundary_ug(store_.gco_data, tags, ids, 1, made, &count));
    EXPECT_EQ(0, count);
}

TEST_F(XhatchWriterTest, CreatedLinesAreCheckedAgainstTheRecord)
{
    with_drawing();
    g_run_log.progress_debug_enabled = 1;
    // A crosshatch of 120 lines (y = 1 .. 120, 20 long).
    std::vector<int> rect = {written_line(0.5, 0.5, 20.5, 0.5, 'd'), written_line(20.5, 0.5, 20.5, 120.5, 'd'),
                             written_line(20.5, 120.5, 0.5, 120.5, 'd'), written_line(0.5, 120.5, 0.5, 0.5, 'd')};
    std::vector<tag_t> tags;
    for (int id : rect)
        tags.push_back((tag_t)store_.gco_data[id].tg_id);
    int mpi[100];
    double mpr[70];
    char r[27], d[27];
    // The current preferences are read first so that setting them back changes just the angle (0)
    // and the line distance (1).
    ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, r, d));
    mpr[11] = 0, mpr[12] = 1;
    ASSERT_EQ(0, UF_DRF_set_preferences(mpi, mpr, r, d));
    int four = 4;
    tag_t hatch = NULL_TAG;
    // One hatch serves all the cases below; what varies is the record it is compared with.
    ASSERT_EQ(0, UF_DRF_create_crosshatch(1, &four, tags.data(), NULL_TAG, &hatch));
    struct Case {
        const char *name;
        int nlines;
        double shift;  // of the recorded lines across them
        int result;
        bool warned;
    } cases[] = {
        {"the same 120 lines", 120, 0, 0, false},
        {"100 recorded, 120 made", 100, 0, 0, true},
        {"shifted beyond the tolerance and the box", 120, 40, -1, false},
        {"four lines: too few to check", 4, 40, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        xhatch *x = square_hatch(0.5, 0.5, 20, 1, rect);
        std::vector<double> ys;
        for (int i = 0; i < c.nlines; i++)
            ys.push_back(c.shift + 1 + i * (c.nlines > 1 ? 119.0 / (c.nlines - 1) : 0));
        // The lines made by square_hatch are released here because set_lines drops the old
        // pointer.
        for (int i = 0; i < x->nlines; i++)
            free(x->lines[i]);
        free(x->lines);
        set_lines(x, ys, 0.5, 20.5);
        int id = add_hatch(x, 'd');
        // The log keeps growing, so only the part added by this call is searched. Otherwise the
        // warning of the second case would count against the later ones.
        std::string before = progress();
        EXPECT_EQ(c.result, check_created_xhatch_ug(store_.gco_data, id, hatch, 0, 0));
        std::string said = progress().substr(before.size());
        EXPECT_EQ(c.warned, said.find("Potential Xhatch problem") != std::string::npos) << said;
    }
    // A record without boundaries is checked as one boundary.
    xhatch *x = square_hatch(0.5, 0.5, 20, 1, rect);
    for (int i = 0; i < x->nlines; i++)
        free(x->lines[i]);
    free(x->lines);
    std::vector<double> ys;
    for (int i = 1; i <= 120; i++)
        ys.push_back(i);
    set_lines(x, ys, 0.5, 20.5);
    // The 120 lines match the hatch, so a result of 0 shows that a boundary count of zero does not
    // by itself fail the check.
    x->nbnds = 0;
    int id = add_hatch(x, 'd');
    EXPECT_EQ(0, check_created_xhatch_ug(store_.gco_data, id, hatch, 0, 0));
}

TEST_F(XhatchWriterTest, ModelHatchOfModelCurvesIsClosedAndMade)
{
    // Three lines of a square: the writer closes it with a blanked line.
    std::vector<int> m = {written_line(1, 1, 21, 1, 'm'), written_line(21, 1, 21, 21, 'm'),
                          written_line(21, 21, 1, 21, 'm')};
    int id = add_hatch(square_hatch(1, 1, 20, 2, m), 'm');
    tag_t t = NULL_TAG;
    ASSERT_EQ(0, wr_xhatch_ug(store_.gco_data, store_.num_ents, id, &t)) << progress();
    EXPECT_EQ(25 * 100 + UF_draft_crosshatch_subtype, kind_of(t)) << progress();
    // Model curves give a hatch that belongs to no view, unlike a drawing hatch, which lands in a
    // view or on the sheet.
    EXPECT_EQ("", view_of(t));
    EXPECT_NE(std::string::npos, progress().find("created to close xhatch boundary"));
}

}  // namespace
