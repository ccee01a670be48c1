// Views of the NX stand-in beyond their orientation: saved views and their
// settings, member views placed on drawings, objects made dependent in,
// erased from or restyled in one view, and transformation matrices; all
// through the part file and tools/nxpart_list.
#include "tests/platform/nx_fixture.h"

#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_drafting/nx_drf_test.h"
#include "platform/nx_drafting/nx_open_drafting.h"
#include "platform/nx_drafting/nx_view_model.h"

#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/apps/run_program.h"

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const double PI = 3.14159265358979323846;

// An A3 sheet in millimetres at scale 1. Projection angle 2 is what the part listing prints as
// "angle third". The empty braces zero the fields not set here.
UF_DRAW_info_t a3_mm()
{
    UF_DRAW_info_t info{};
    info.size[0] = 420;
    info.size[1] = 297;
    info.drawing_scale = 1;
    info.drawing_units = 1;
    info.projection_angle = 2;
    return info;
}

// Looks a view up by name, which is how the tests find views again after a part is reopened. A
// failure is reported with the name and NULL_TAG is handed on, so the call that uses the tag
// usually fails next.
tag_t view_tag(const char *name)
{
    tag_t v = NULL_TAG;
    EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name(name, &v)) << name;
    return v;
}

// The call hands out two arrays, the objects shown and those clipped, and both have to be freed.
// Only the first is returned, so an object reported as clipped does not count as shown in these
// tests.
std::vector<tag_t> shown_in(const char *view)
{
    int n = 0, nc = 0;
    tag_t *shown = nullptr, *clipped = nullptr;
    EXPECT_EQ(0, UF_VIEW_ask_visible_objects(view_tag(view), &n, &shown, &nc, &clipped)) << view;
    std::vector<tag_t> out(shown, shown + n);
    UF_free(shown);
    UF_free(clipped);
    return out;
}

bool holds(const std::vector<tag_t> &list, tag_t t)
{
    return std::find(list.begin(), list.end(), t) != list.end();
}

tag_t make_line(double x0, double y0, double x1, double y1)
{
    UF_CURVE_line_t l = {{x0, y0, 0}, {x1, y1, 0}};
    tag_t t = NULL_TAG;
    EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
    return t;
}

tag_t make_point(double x, double y, double z)
{
    const double at[3] = {x, y, z};
    tag_t t = NULL_TAG;
    EXPECT_EQ(0, UF_CURVE_create_point(at, &t));
    return t;
}

// An arc in the plane of the given rows (X, Y, Z) about an absolute centre,
// which the arc record takes in the matrix's own coordinates.
tag_t make_arc(const double rows[9], const double centre[3], double radius, double a0, double a1)
{
    UF_CURVE_arc_t a{};
    EXPECT_EQ(0, UF_CSYS_create_matrix(rows, &a.matrix_tag));
    a.start_angle = a0, a.end_angle = a1, a.radius = radius;
    // Each coordinate is the centre's dot product with one row of the matrix. With the rows 1 0 0,
    // 0 0 1, 0 -1 0, the centre (5e5, 0, -5e5) becomes (5e5, -5e5, 0). Reading an arc back takes
    // the columns instead, as the tests below do.
    for (int i = 0; i < 3; i++)
        a.arc_center[i] = rows[3 * i] * centre[0] + rows[3 * i + 1] * centre[1] + rows[3 * i + 2] * centre[2];
    tag_t t = NULL_TAG;
    EXPECT_EQ(0, UF_CURVE_create_arc(&a, &t));
    return t;
}

// Places a modelling view with default settings and its reference point at (x, y) on the sheet.
// The member view is a new view named after the first one plus "@k", where k counts the member
// views of the part, so the order of these calls decides the names the tests use.
tag_t place(tag_t drawing, const char *view, double x, double y)
{
    UF_DRAW_view_info_t info;
    EXPECT_EQ(0, UF_DRAW_initialize_view_info(&info));
    const double at[2] = {x, y};
    tag_t member = NULL_TAG;
    EXPECT_EQ(0, UF_DRAW_import_view_nocheck(drawing, view_tag(view), at, &info, &member)) << view;
    return member;
}

// Closing the part ends the life of every tag taken before, so a test must look its objects up
// again by name, by cycling or from the displayed part. The ASSERTs leave this helper alone, not
// the calling test.
void reopen(const std::string &file)
{
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
}

const int DASHED = 2;  // the line font

class DrawingViewsTest : public NxPartTest {};

}  // namespace

// Sets each group of a saved view's settings, copies the view, then reads both back from the file.
// It runs for millimetre and inch parts with the same numbers, since the lengths are in part units
// and must come back unconverted.
TEST_F(DrawingViewsTest, SavedViewsKeepTheirSettingsThroughThePartFile)
{
    for (int units : {1, 2}) {
        SCOPED_TRACE(units);
        std::string file = path(units == 1 ? "saved_mm.prt" : "saved_inch.prt");
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(file.c_str(), units, &part));
        char layout[UF_OBJ_NAME_BUFSIZE], work[UF_OBJ_NAME_BUFSIZE];
        ASSERT_EQ(0, uc6466(layout, work));
        EXPECT_STREQ("L1", layout);
        EXPECT_STREQ("Trimetric", work);
        // The work view saved as a new view takes its orientation along.
        ASSERT_EQ(0, uc6450("", "SIDE_D", 0, 0));
        double trimetric[9], saved[9];
        ASSERT_EQ(0, UF_VIEW_ask_view_matrix(view_tag("Trimetric"), trimetric));
        ASSERT_EQ(0, UF_VIEW_ask_view_matrix(view_tag("SIDE_D"), saved));
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(trimetric[i], saved[i]);
        // Orientation from X and Y (made square), centre and scale (part units).
        const double dirs[6] = {0, 1, 0, 0, 1, 1};
        // X is (0, 1, 0) and Y is given as (0, 1, 1), which is not square to it. Taking away the
        // part of Y along X leaves (0, 0, 1), and X cross Y gives Z as (1, 0, 0). These are the
        // rows 0 1 0, 0 0 1, 1 0 0 expected after the reopening.
        ASSERT_EQ(0, uc6434("SIDE_D", 4, NULL_TAG, dirs));
        const double centre[3] = {10, -20, 30.5};
        ASSERT_EQ(0, uc6431("SIDE_D", centre, 2.5));
        // The first value 6 and the last value 3 are the highest accepted in their places; 7 and 4
        // are refused in the test of refusals below.
        const int settings[6] = {6, 2, 1, 2, 1, 3};
        ASSERT_EQ(0, uc6445("SIDE_D", settings));
        // Status 2 puts a clipping plane at a given distance, the front one first. The front at 50
        // lies before the back at -50, the order the call demands.
        const int clip[2] = {2, 2};
        const double dist[2] = {50, -50};
        ASSERT_EQ(0, uc6437("SIDE_D", clip, dist));
        const double ref[2] = {12.5, 7};
        ASSERT_EQ(0, uc6443("SIDE_D", ref, 0.5));
        UF_DRAW_view_prfs_t display;
        // Read first and then changed in part, so the fields left alone keep valid values. One of
        // them, trace_line_font, is checked later and must still be 1.
        ASSERT_EQ(0, UF_DRAW_ask_view_display(view_tag("SIDE_D"), &display));
        display.hidden_line = 0, display.hidden_line_font = 7, display.trace_line_width = 9, display.tolerance = 0.25;
        display.hidden_by_own_solid = 1, display.interference_curves = 1, display.thread_font = 4;
        ASSERT_EQ(0, UF_DRAW_set_view_display(view_tag("SIDE_D"), &display));
        // Saved again, the copy keeps every setting; under its own name nothing changes.
        ASSERT_EQ(0, uc6450("SIDE_D", "SIDE_COPY", 1, 1));
        ASSERT_EQ(0, uc6450("SIDE_D", "", 0, 0));
        // From here on views are found by name, since the tags taken above are gone with the
        // closed part.
        reopen(file);

        const double r = std::sqrt(0.5);
        const double want_matrix[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
        (void)r;
        // The copy was made after all the settings, so it must match the original in each of them
        // and not just in its orientation.
        for (const char *name : {"SIDE_D", "SIDE_COPY"}) {
            SCOPED_TRACE(name);
            double m[9], c[3], scale = 0, d[2], at[2], draw_scale = 0;
            int s[6], st[2];
            ASSERT_EQ(0, UF_VIEW_ask_view_matrix(view_tag(name), m));
            for (int i = 0; i < 9; i++)
                EXPECT_NEAR(want_matrix[i], m[i], 1e-15);
            ASSERT_EQ(0, uc6430(name, c, &scale));
            for (int i = 0; i < 3; i++)
                EXPECT_EQ(centre[i], c[i]);
            EXPECT_EQ(2.5, scale);
            ASSERT_EQ(0, uc6444(name, s));
            for (int i = 0; i < 6; i++)
                EXPECT_EQ(settings[i], s[i]);
            ASSERT_EQ(0, uc6436(name, st, d));
            EXPECT_EQ(2, st[0]);
            EXPECT_EQ(2, st[1]);
            EXPECT_EQ(50, d[0]);
            EXPECT_EQ(-50, d[1]);
            ASSERT_EQ(0, uc6442(name, at, &draw_scale));
            EXPECT_EQ(12.5, at[0]);
            EXPECT_EQ(7, at[1]);
            EXPECT_EQ(0.5, draw_scale);
            UF_DRAW_view_prfs_t got;
            ASSERT_EQ(0, UF_DRAW_ask_view_display(view_tag(name), &got));
            EXPECT_EQ(0, got.hidden_line);
            EXPECT_EQ(7, got.hidden_line_font);
            EXPECT_EQ(9, got.trace_line_width);
            EXPECT_EQ(1, got.hidden_by_own_solid);
            EXPECT_EQ(1, got.interference_curves);
            EXPECT_EQ(4, got.thread_font);
            EXPECT_EQ(1, got.trace_line_font);
            EXPECT_EQ(0.25, got.tolerance);
            // Started at -1 so that an output the call leaves untouched cannot pass for the
            // modelling type.
            UF_VIEW_type_t type = -1;
            UF_VIEW_subtype_t subtype = -1;
            ASSERT_EQ(0, UF_VIEW_ask_type(view_tag(name), &type, &subtype));
            EXPECT_EQ(UF_VIEW_MODEL_TYPE, type);
        }
        // The standard views keep their defaults: one centre, scale 1, no clipping.
        double c[3], scale = 0, d[2];
        int st[2];
        // Top was not edited, so this shows that the settings of SIDE_D did not leak into another
        // view of the same part.
        ASSERT_EQ(0, uc6430("Top", c, &scale));
        EXPECT_EQ(1, scale);
        ASSERT_EQ(0, uc6436("Top", st, d));
        EXPECT_EQ(1, st[0]);
        EXPECT_EQ(1, st[1]);

        program_run run = run_program(NXPART_LIST_PROGRAM, {file}, dir.string());
        ASSERT_EQ(0, run.exit_code) << run.output;
        EXPECT_NE(std::string::npos,
                  run.output.find("name 'SIDE_D'\n  view orientation 0 1 0 0 0 1 1 0 0 centre 10 -20 30.5 scale 2.5 "
                                  "clip 2 2 50 -50\n"))
            << run.output;
        // The next pass makes a part in other units and expects to begin with its own layout and
        // work view.
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

// A simple section view of a front view cut across a cylinder standing on
// z (radius 3 mm, height 8 mm) at z = 2 mm: the view looks along the arrows
// (model +z) with the step as its X, centred on the cutting position in
// the model, placed and scaled as asked; it holds the circle of the cut (closed
// form) and the section line of FRONT names it, through the part
// file. Arrows along the step leave no plane: refused, nothing made.
TEST_F(DrawingViewsTest, ASimpleSectionViewHoldsTheCutOfTheBodiesItsParentShows)
{
    std::string file = path("section.prt");
    tag_t part = NULL_TAG, sheet = NULL_TAG, feature = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    // The sizes are passed as text, the height 8 and then the diameter 6, which gives the radius 3
    // expected of the cut. The casts are there because the parameters are not const.
    ASSERT_EQ(0,
              UF_MODL_create_cyl1(UF_NULLSIGN, origin, const_cast<char *>("8"), const_cast<char *>("6"), up, &feature));
    UF_DRAW_info_t a3 = a3_mm();
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &sheet));
    ASSERT_EQ(0, uc6450("Front", "FRONT_D", 0, 0));
    // FRONT, centred on the origin, draws the model point (x, y, z) at
    // (100 + x, 100 + z) mm.
    tag_t front = place(sheet, "FRONT_D", 100, 100);
    // Starts away from zero, so that the zeros read back must come from the call. The loop uses
    // ASSERT because each position worked out below assumes this centre.
    double front_centre[3] = {1, 1, 1}, front_scale = 0;
    ASSERT_EQ(0, uc6430("FRONT_D@1", front_centre, &front_scale));
    for (double c : front_centre)
        ASSERT_EQ(0, c);
    UF_DRF_object_t cut;
    ASSERT_EQ(0, UF_DRF_init_object_structure(&cut));
    // On the sheet (90, 102) lies 10 to the left of and 2 above FRONT's reference point at (100,
    // 100). By the mapping above that is model x = -10 and z = 2, so the cut runs at z = 2.
    cut.assoc_dwg_pos[0] = 90, cut.assoc_dwg_pos[1] = 102;
    // Both directions are given in the parent view: X there is the model's x, and Y there is the
    // model's z. The arrows along view Y therefore look along model +z.
    const double step[3] = {1, 0, 0}, arrow[3] = {0, 1, 0}, at[2] = {300, 150};
    tag_t sx = NULL_TAG;
    // The count of what the sheet view shows is compared around the refused call, so a section
    // line left behind by a refusal would be noticed.
    const int before = (int)shown_in("SHEET 1@0").size();
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRAW_create_simple_sxview(sheet, 2, step, step, front, &cut, at, &sx));
    EXPECT_EQ(NULL_TAG, sx);
    EXPECT_EQ(before, (int)shown_in("SHEET 1@0").size());
    ASSERT_EQ(0, UF_DRAW_create_simple_sxview(sheet, 2, step, arrow, front, &cut, at, &sx));
    reopen(file);

    char name[UF_OBJ_NAME_BUFSIZE];
    // SX@2 because it is the second member view of the part, after FRONT_D@1. The tag is fetched
    // again inside the call, as the old one did not outlive the reopening.
    ASSERT_EQ(0, UF_OBJ_ask_name(sx = view_tag("SX@2"), name));
    logical is_sx = false;
    ASSERT_EQ(0, UF_DRAW_is_sxview(sx, &is_sx));
    EXPECT_TRUE(is_sx);
    double rows[9], centre[3], scale = 0, ref[2], draw_scale = 0;
    ASSERT_EQ(0, UF_VIEW_ask_view_matrix(sx, rows));
    // A view's Z points back at the viewer, so looking along model +z gives Z = (0, 0, -1). X is
    // the step (1, 0, 0), and Z cross X gives Y = (0, -1, 0).
    const double want_rows[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(want_rows[i], rows[i], 1e-12) << i;
    ASSERT_EQ(0, uc6430("SX@2", centre, &scale));
    const double want_centre[3] = {-10, 0, 2};  // mm, the cutting position at FRONT's centre depth
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(want_centre[i], centre[i], 1e-9) << i;
    ASSERT_EQ(0, uc6442("SX@2", ref, &draw_scale));
    EXPECT_DOUBLE_EQ(300, ref[0]);
    EXPECT_DOUBLE_EQ(150, ref[1]);
    EXPECT_DOUBLE_EQ(2, draw_scale);
    int circles = 0;
    double sweep = 0;  // radians, round the whole circle however the kernel splits it
    for (tag_t t : shown_in("SX@2")) {
        int type = 0, subtype = 0, dep = 0;
        ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(t, &type, &subtype));
        char in[UF_OBJ_NAME_BUFSIZE] = "";
        // The view also lists model objects it shows. Only those dependent in a view can be the
        // curves of the cut, so the rest are skipped before the type is checked.
        ASSERT_EQ(0, uc6409(t, &dep, in));
        if (!dep)
            continue;
        EXPECT_STREQ("SX@2", in);
        ASSERT_EQ(UF_circle_type, type);
        UF_CURVE_arc_t a{};
        ASSERT_EQ(0, UF_CURVE_ask_arc_data(t, &a));
        double m[9];
        ASSERT_EQ(0, UF_CSYS_ask_matrix_values(a.matrix_tag, m));
        EXPECT_NEAR(3, a.radius, 1e-9);
        sweep += a.end_angle - a.start_angle;
        // Turns the arc's centre from the matrix's own coordinates back to model ones by its
        // columns. The cylinder stands on the z axis, so the centre must be (0, 0, 2) for each arc
        // of the cut.
        for (int i = 0; i < 3; i++) {
            double c = m[i] * a.arc_center[0] + m[3 + i] * a.arc_center[1] + m[6 + i] * a.arc_center[2];
            EXPECT_NEAR(i == 2 ? 2.0 : 0.0, c, 1e-9) << i;  // mm
        }
        // The absolute value allows the circle's normal to point up or down; either way the plane
        // is level.
        EXPECT_NEAR(1, std::fabs(m[8]), 1e-12);  // the circle's plane is z = 2
        circles++;
    }
    // The cut may come as one circle or as several arcs, so the number is bounded from below only
    // and the sum of the sweeps shows that the circle is closed.
    EXPECT_GE(circles, 1);
    EXPECT_NEAR(2 * PI, sweep, 1e-9);
    tag_t sxline = NULL_TAG;
    // The displayed part is asked for anew, as its old tag went with the closing. Starting from
    // NULL_TAG gives the first section line.
    ASSERT_EQ(0, UF_OBJ_cycle_objs_in_part(part = UF_PART_ask_display_part(), UF_section_line_type, &sxline));
    double got_arrow[3] = {0, 0, 0};
    tag_t parent = NULL_TAG, *views = nullptr, *segments = nullptr;
    int nv = 0, ns = 0;
    ASSERT_EQ(0, UF_DRAW_ask_simple_sxline(sxline, got_arrow, &parent, &nv, &views, &ns, &segments));
    EXPECT_EQ(view_tag("FRONT_D@1"), parent);
    ASSERT_EQ(1, nv);
    EXPECT_EQ(sx, views[0]);
    EXPECT_EQ(3, ns);
    EXPECT_DOUBLE_EQ(1, got_arrow[1]);
    UF_free(views);
    UF_free(segments);
}

// The table holds the answers of calls already made, so all of them run before the first
// comparison. What the view is left with at the end depends on their order.
TEST_F(DrawingViewsTest, ViewCallsRefuseWhatBreaksTheirRules)
{
    tag_t part = NULL_TAG, drawing = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("view_refusals.prt").c_str(), 1, &part));
    UF_DRAW_info_t a3 = a3_mm();
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &drawing));
    ASSERT_EQ(0, uc6450("", "FRONT_D", 0, 0));
    const double centre[3] = {0, 0, 0}, ref[2] = {1, 2}, inf_ref[2] = {INFINITY, 0};
    // x_only gives the same direction twice with different lengths, which spans no plane. dirs is
    // the plain pair of X and Y.
    const double x_only[6] = {1, 0, 0, 2, 0, 0}, dirs[6] = {1, 0, 0, 0, 1, 0};
    const int good[6] = {1, 1, 1, 1, 1, 1}, high[6] = {7, 1, 1, 1, 1, 1}, sixth[6] = {1, 1, 1, 1, 1, 4};
    const int at_distance[2] = {2, 2}, bad_status[2] = {0, 1}, automatic[2] = {3, 3};
    const double behind[2] = {-5, 5}, in_front[2] = {5, -5}, level[2] = {5, 5};
    // One character more than a name may have.
    const std::string long_name(UF_OBJ_NAME_NCHARS + 1, 'V');
    // The entries of a braced list are evaluated from first to last, so the calls act on the view
    // in the order written. Some are meant to succeed and do change it, which matters when an
    // entry is moved or added.
    struct Case {
        const char *what;
        int got, want;
    } cases[] = {
        {"uc6450 a view's name taken", uc6450("", "FRONT_D", 0, 0), 4},
        {"uc6450 a drawing's name taken", uc6450("Top", "SHEET 1", 0, 0), 4},
        {"uc6450 a sheet view's name taken", uc6450("Top", "SHEET 1@0", 0, 0), 4},
        {"uc6450 no such view", uc6450("NOWHERE", "X", 0, 0), NX_ERR_NOT_FOUND},
        {"uc6450 too long", uc6450("", long_name.c_str(), 0, 0), NX_ERR_NAME_TOO_LONG},
        {"uc6437 front behind back", uc6437("FRONT_D", at_distance, behind), 31},
        {"uc6437 front before back", uc6437("FRONT_D", at_distance, in_front), 0},
        {"uc6437 planes level", uc6437("FRONT_D", at_distance, level), 0},
        {"uc6437 automatic ignores distances", uc6437("FRONT_D", automatic, behind), 0},
        {"uc6437 status 0", uc6437("FRONT_D", bad_status, in_front), NX_ERR_BAD_ARGUMENT},
        {"uc6434 mode 3", uc6434("FRONT_D", 3, NULL_TAG, dirs), NX_ERR_BAD_ARGUMENT},
        {"uc6434 parallel directions", uc6434("FRONT_D", 4, NULL_TAG, x_only), NX_ERR_BAD_GEOMETRY},
        {"uc6431 scale 0", uc6431("FRONT_D", centre, 0), NX_ERR_BAD_ARGUMENT},
        {"uc6431 no such view", uc6431("NOWHERE", centre, 1), NX_ERR_NOT_FOUND},
        {"uc6432 mode 2", uc6432("FRONT_D", 2), NX_ERR_BAD_ARGUMENT},
        {"uc6445 first above 6", uc6445("FRONT_D", high), NX_ERR_BAD_ARGUMENT},
        {"uc6445 sixth above 3", uc6445("FRONT_D", sixth), NX_ERR_BAD_ARGUMENT},
        {"uc6445 in range", uc6445("FRONT_D", good), 0},
        {"uc6443 not finite", uc6443("FRONT_D", inf_ref, 1), NX_ERR_BAD_ARGUMENT},
        {"uc6443 scale below 0", uc6443("FRONT_D", ref, -1), NX_ERR_BAD_ARGUMENT},
        {"angle of a modelling view", UF_DRAW_set_view_angle(view_tag("FRONT_D"), 90), NX_ERR_WRONG_TYPE},
        {"section view of a modelling view",
         UF_DRAW_create_simple_sxview(drawing, 1, dirs, dirs + 3, view_tag("FRONT_D"), nullptr, ref, &part),
         NX_ERR_WRONG_TYPE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.want, c.got) << c.what;
    EXPECT_EQ(NULL_TAG, part);  // the refused section view hands back no tag
    // The refusals changed nothing: the view keeps the last accepted clipping.
    int st[2];
    double d[2];
    // The last clipping accepted was the automatic one with distances -5 and 5. They are stored as
    // given although the front lies behind the back, because that rule applies to planes at a
    // distance alone.
    ASSERT_EQ(0, uc6436("FRONT_D", st, d));
    EXPECT_EQ(3, st[0]);
    EXPECT_EQ(-5, d[0]);
    UF_DRAW_view_prfs_t display;
    ASSERT_EQ(0, UF_DRAW_ask_view_display(view_tag("FRONT_D"), &display));
    // Each pass spoils one field of a fresh copy of settings the view already has, so the refusal
    // can only come from that field.
    for (int field : {0, 1, 2, 3, 4}) {
        UF_DRAW_view_prfs_t bad = display;
        if (field == 0)
            bad.hidden_line = 2;
        if (field == 1)
            bad.virtual_intersection_width = 4;
        if (field == 2)
            bad.tolerance = 0;
        if (field == 3)
            bad.interference_curves = 2;
        if (field == 4)
            bad.small_feature_percent = 101;
        EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_DRAW_set_view_display(view_tag("FRONT_D"), &bad)) << field;
    }
    ASSERT_EQ(0, UF_PART_close_all());
}

// Many curves in a row, as a wireframe model lays them out, with an arc
// and a spline whose ends lie inside the others' box while their middles
// stick out of it by a micrometre, a tilted circle and a rational spline of
// uneven weights: in every view the fit centres the box of all
// their samples, found here with Open CASCADE at the same parameters, and
// the same whichever order the curves were made in.
TEST_F(DrawingViewsTest, FitOfManyCurvesIsTheBoxOfAllTheirSamples)
{
    // 720 steps give 721 points, both ends included. The expected box is sampled at the same
    // parameters as the fit, so the two agree to rounding and not just to the curve's true size.
    const int kSamples = 720;  // the fit's points along a curve, as its notes say
    const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double s = std::sqrt(0.5);
    // The XZ plane's axes turned by 45 degrees about Y; the rows are the unit vectors X, Y and Z
    // of the circle's plane.
    const double tilted[9] = {s, 0, s, 0, 1, 0, -s, 0, s};
    struct spline_def {
        std::vector<double> knots, poles;  // poles x w, y w, z w, w
    };
    struct circle_def {
        const double *rows;
        double centre[3], radius, a0, a1;
    };
    std::vector<spline_def> splines;
    std::vector<circle_def> circles;
    // Ten knots for six poles make order 4, a cubic. The knots are clamped at both ends, so each
    // curve starts at its first pole and ends at its last.
    const std::vector<double> row_knots = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    for (int i = 0; i < 40; i++) {
        spline_def d{row_knots, {}};
        for (int k = 0; k < 6; k++)
            d.poles.insert(d.poles.end(), {double(i + k), double(k * k % 5), 0.25 * k, 1.0});
        splines.push_back(d);
        // The radii run from 2 to 6, and the sweeps from a quarter turn to a full one, so arcs and
        // whole circles are mixed in the row.
        circles.push_back(
            {flat, {double(i), 20, 0}, 2.0 + i % 5, 0.1 * (i % 7), 0.1 * (i % 7) + 0.5 * PI * (1 + i % 4)});
    }
    // Ends inside the row's box, the middles a micrometre past it: the
    // spline past the tops of the circles (y 20 + 6), the arc past the
    // last circle (x 39 + 6).
    splines.push_back({{0, 0, 0, 1, 1, 1}, {20, 10, 0.5, 1, 20, 42.002, 0.5, 1, 20, 10, 0.5, 1}});
    // The arc reaches x = 40 + 5.001 = 45.001 at angle 0, while its ends at 0.3 radians get to
    // about 44.78. The spline before it peaks at y = 0.25 * 10 + 0.5 * 42.002 + 0.25 * 10 =
    // 26.001. A fit judging these curves by their ends would miss both.
    circles.push_back({flat, {40, 20, 0.5}, 5.001, -0.3, 0.3});
    circles.push_back({tilted, {5, -3, 2}, 4.0, 0.3, 5.9});
    splines.push_back({{0, 0, 0, 0, 1, 1, 1, 1},
                       {0, -5, 0, 1, 3 * 40, 0, 3 * 4, 3, 0.5 * 30, 0.5 * -2, 0.5 * 6, 0.5, 10, -5, -1, 1}});

    // Our own sampled box centre of every curve in a view's axes.
    auto expected_centre = [&](const double m[9], double want[3]) {
        // The box is gathered along the rows of the view's matrix m. The first point sets both
        // limits through `any`, so the zeros here do not enter the box.
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        bool any = false;
        auto take = [&](const gp_Pnt &p) {
            const double q[3] = {p.X(), p.Y(), p.Z()};
            for (int r = 0; r < 3; r++) {
                const double v = m[3 * r] * q[0] + m[3 * r + 1] * q[1] + m[3 * r + 2] * q[2];
                lo[r] = any ? std::fmin(lo[r], v) : v;
                hi[r] = any ? std::fmax(hi[r], v) : v;
            }
            any = true;
        };
        for (const circle_def &c : circles) {
            // The axes are built from the normal and the X direction, the third and first rows. Y
            // then follows from the right-handed rule, which fits because the matrices used here
            // are right-handed.
            const gp_Ax2 axes(gp_Pnt(c.centre[0], c.centre[1], c.centre[2]), gp_Dir(c.rows[6], c.rows[7], c.rows[8]),
                              gp_Dir(c.rows[0], c.rows[1], c.rows[2]));
            const gp_Circ circle(axes, c.radius);
            for (int k = 0; k <= kSamples; k++) {
                const double a = c.a0 + (double)k / kSamples * (c.a1 - c.a0);
                take(gp_Pnt(circle.Position().Location().XYZ() +
                            c.radius * (std::cos(a) * circle.XAxis().Direction().XYZ() +
                                        std::sin(a) * circle.YAxis().Direction().XYZ())));
            }
        }
        for (const spline_def &d : splines) {
            // The poles are four numbers each, and a spline has as many knots as poles plus its
            // order, so the order is what is left over.
            const int n = int(d.poles.size() / 4), order = int(d.knots.size()) - n;
            TColgp_Array1OfPnt poles(1, n);
            TColStd_Array1OfReal weights(1, n);
            for (int i = 0; i < n; i++) {
                // Open CASCADE takes the plain point and its weight separately, while the
                // definition holds them multiplied. The pole 120, 0, 12 with weight 3 becomes the
                // point (40, 0, 4).
                const double w = d.poles[4 * i + 3];
                poles.SetValue(i + 1, gp_Pnt(d.poles[4 * i] / w, d.poles[4 * i + 1] / w, d.poles[4 * i + 2] / w));
                weights.SetValue(i + 1, w);
            }
            std::vector<double> values;
            std::vector<int> mults;
            // Open CASCADE wants distinct knots with their multiplicities. The row's 0 0 0 0 1 2 3
            // 3 3 3 becomes 0 1 2 3 with 4 1 1 4. Comparing with == is enough, since repeated
            // knots are the same literal.
            for (double k : d.knots)
                if (!values.empty() && k == values.back())
                    mults.back()++;
                else
                    values.push_back(k), mults.push_back(1);
            TColStd_Array1OfReal kv(1, int(values.size()));
            TColStd_Array1OfInteger km(1, int(values.size()));
            for (size_t i = 0; i < values.size(); i++)
                kv.SetValue(int(i) + 1, values[i]), km.SetValue(int(i) + 1, mults[i]);
            const Geom_BSplineCurve curve(poles, weights, kv, km, order - 1);
            // The curve is defined between the knot at order - 1 and the knot at the number of
            // poles. For the row these are the knots at 3 and 6, with the values 0 and 3.
            const double t0 = d.knots[size_t(order - 1)], t1 = d.knots[size_t(n)];
            for (int k = 0; k <= kSamples; k++)
                take(curve.Value(t0 + (double)k / kSamples * (t1 - t0)));
        }
        const double mid[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
        // The middle was found in the view's axes. Multiplying by the columns of the matrix takes
        // it back to model coordinates, in which the view's centre is given.
        for (int c = 0; c < 3; c++)
            want[c] = m[c] * mid[0] + m[3 + c] * mid[1] + m[6 + c] * mid[2];
    };

    const char *const views[] = {"Top", "Isometric", "Front", "Right", "Trimetric"};
    // The centres of the first pass are kept for each view, and the second pass must repeat them
    // exactly. The order of making may not even change the rounding.
    double first[5][3];
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass == 0 ? "made in order" : "made in reverse");
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path(pass == 0 ? "fit_many.prt" : "fit_many_reversed.prt").c_str(), 1, &part));
        // New curves go onto the work layer, so everything made below lands on layer 50. The views
        // are then told to show that layer alone.
        ASSERT_EQ(0, UF_LAYER_set_status(50, UF_LAYER_WORK_LAYER));
        // The makers hold references to the elements of splines and circles, so neither vector may
        // grow from here on. Keeping them as functions lets the second pass run the same list
        // backwards.
        std::vector<std::function<void()>> makers;
        for (const spline_def &d : splines)
            makers.push_back([&d] {
                const int n = int(d.poles.size() / 4);
                tag_t t = NULL_TAG;
                int kf = 0, pf = 0;
                EXPECT_EQ(
                    0, UF_MODL_create_spline(n, int(d.knots.size()) - n, d.knots.data(), d.poles.data(), &t, &kf, &pf));
            });
        for (const circle_def &c : circles)
            makers.push_back([&c] { make_arc(c.rows, c.centre, c.radius, c.a0, c.a1); });
        makers.push_back([] { make_line(3, 0, 3, 10); });
        makers.push_back([] { make_point(7, 3.5, 1); });
        if (pass == 1)
            std::reverse(makers.begin(), makers.end());
        for (auto &make : makers)
            make();
        int layers[256] = {0};
        // The table counts from 0 and layers from 1, so entry 49 stands for layer 50.
        layers[49] = 1;
        for (int v = 0; v < 5; v++) {
            SCOPED_TRACE(views[v]);
            ASSERT_EQ(0, uc6447(views[v], 2, layers));
            // The fit moves the view's centre, which the next call reads back. The matrix is then
            // read from the same view, so the expected centre is worked out in the orientation the
            // fit used.
            ASSERT_EQ(0, uc6432(views[v], 1));
            double got[3], scale = 0, m[9], want[3];
            ASSERT_EQ(0, uc6430(views[v], got, &scale));
            ASSERT_EQ(0, uc6433(views[v], m));
            // The line and the point lie inside the curves' box.
            expected_centre(m, want);
            for (int i = 0; i < 3; i++) {
                EXPECT_NEAR(want[i], got[i], 1e-9 * 100) << i;
                if (pass == 1) {
                    EXPECT_EQ(first[v][i], got[i]) << i;
                } else {
                    first[v][i] = got[i];
                }
            }
        }
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

// The box a view's fit takes of a curve is that of its samples, found by
// a search that takes only the samples bounds cannot rule out: it must be
// the box of every sample bit for bit, in every view, and lie on the
// curve's true box (closed forms of circles, conics and a quadratic
// B-spline) to within what 720 samples miss.
TEST_F(DrawingViewsTest, ViewBoxOfCurvesIsTheirSamplesBoxInClosedForm)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("view_box.prt").c_str(), 1, &part));
    const double s = std::sqrt(0.5), r3 = std::sqrt(1.0 / 3.0), r6 = std::sqrt(1.0 / 6.0);
    const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double tilted[9] = {s, 0, s, 0, 1, 0, -s, 0, s};
    // The view rows: Top, Front, Isometric, and a view turned about no axis
    // of the model.
    const double views[4][9] = {{1, 0, 0, 0, 1, 0, 0, 0, 1},
                                {1, 0, 0, 0, 0, 1, 0, -1, 0},
                                {s, s, 0, -r6, r6, 2 * r6, r3, -r3, r3},
                                {0.36, 0.48, -0.8, -0.8, 0.6, 0, 0.48, 0.64, 0.6}};
    // A curve of the plane X, Y of `rows`: its point at parameter t is
    // centre + x(t) U + y(t) V, U and V the plane's axes turned by `turn`.
    enum Kind { ARC, ELLIPSE, PARABOLA, HYPERBOLA, BEZIER };
    // What k1 and k2 mean depends on the kind: the radius in k1 for an arc, the two half axes for
    // an ellipse, and the constants of the formulas in point_at for the other conics. The spline
    // uses k1 merely to scale a tolerance. The arcs have no turn, as make_arc takes none.
    struct Case {
        const char *what;
        Kind kind;
        const double *rows;
        double centre[3], k1, k2, turn, t0, t1;
    } cases[] = {
        {"full circle", ARC, flat, {40, -25, 3}, 12.5, 0, 0, 0, 2 * PI},
        {"arc past the box of its ends", ARC, flat, {0, 0, 0}, 5, 0, 0, -0.3, 0.3},
        {"tilted arc of three quarters", ARC, tilted, {5, -3, 2}, 4, 0, 0, 0.3, 5.9},
        {"circle far from the origin", ARC, tilted, {5e5, 1, -5e5}, 2e3, 0, 0, 0, 2 * PI},
        {"full ellipse", ELLIPSE, flat, {1, 2, 3}, 8, 3, 0.4, 0, 2 * PI},
        {"tilted elliptic arc", ELLIPSE, tilted, {-4, 0, 7}, 6, 2, -1.1, 1.0, 4.0},
        {"parabola", PARABOLA, flat, {2, 2, 0}, 2.5, 0, 0.3, -20, 12},
        {"long parabola", PARABOLA, tilted, {0, 0, 0}, 0.5, 0, 1.2, -1250, 1250},
        {"hyperbola", HYPERBOLA, flat, {0, 0, 1}, 3, 2, 0.2, -1.2, 1.2},
        {"tilted hyperbola", HYPERBOLA, tilted, {10, 5, 0}, 1, 4, -0.7, -0.5, 1.3},
        {"quadratic B-spline", BEZIER, tilted, {3, 9, -2}, 10, 0, 0, 0, 1},
    };
    auto plane_point = [](const Case &c, double x, double y, double p[3]) {
        const double ct = std::cos(c.turn), st = std::sin(c.turn);
        for (int i = 0; i < 3; i++) {
            // The plane's axes are turned by c.turn within the plane, so U is cos X + sin Y and V
            // is -sin X + cos Y. At a turn of 0 they are the matrix's first two rows.
            const double U = ct * c.rows[i] + st * c.rows[3 + i], V = -st * c.rows[i] + ct * c.rows[3 + i];
            p[i] = c.centre[i] + x * U + y * V;
        }
    };
    // The spline's poles (plane coordinates) and its closed form.
    const double bez[3][2] = {{0, 0}, {4, 12}, {10, -3}};
    auto point_at = [&](const Case &c, double t, double p[3]) {
        switch (c.kind) {
        case ARC:
        case ELLIPSE:
            return plane_point(c, c.k1 * std::cos(t), (c.kind == ARC ? c.k1 : c.k2) * std::sin(t), p);
        case PARABOLA:
            return plane_point(c, t * t / (4 * c.k1), t, p);
        case HYPERBOLA:
            return plane_point(c, c.k1 / std::cos(t), c.k2 * std::tan(t), p);
        default: {
            // With three poles and the knots 0 0 0 1 1 1 the quadratic B-spline is a Bezier curve,
            // so these three weights give it exactly. At t = 0.5 they are 0.25, 0.5, 0.25 and the
            // point is (4.5, 5.25) in the plane.
            const double b[3] = {(1 - t) * (1 - t), 2 * t * (1 - t), t * t};
            return plane_point(c, b[0] * bez[0][0] + b[1] * bez[1][0] + b[2] * bez[2][0],
                               b[0] * bez[0][1] + b[1] * bez[1][1] + b[2] * bez[2][1], p);
        }
        }
    };
    // The parameters where the coordinate along the view row w is extreme:
    // the ends, and where its derivative is zero in closed form.
    auto extremes = [&](const Case &c, const double w[3]) {
        const double ct = std::cos(c.turn), st = std::sin(c.turn);
        // Along w the curve's coordinate is a constant plus x(t) wu + y(t) wv, where wu and wv are
        // the components of w along U and V. This reduces each search for an extreme to one
        // equation in t.
        double wu = 0, wv = 0;
        for (int i = 0; i < 3; i++)
            wu += w[i] * (ct * c.rows[i] + st * c.rows[3 + i]), wv += w[i] * (-st * c.rows[i] + ct * c.rows[3 + i]);
        std::vector<double> t = {c.t0, c.t1};
        if (c.kind == ARC || c.kind == ELLIPSE) {
            // -k1 wu sin t + k2 wv cos t = 0
            const double k2 = c.kind == ARC ? c.k1 : c.k2, phi = std::atan2(k2 * wv, c.k1 * wu);
            // atan2 gives one root and the others lie whole multiples of pi away. The range covers
            // the sweeps in the table generously, and the caller drops the roots outside the
            // curve.
            for (int n = -4; n <= 4; n++)
                t.push_back(phi + n * PI);
        } else if (c.kind == PARABOLA && wu != 0) {
            // With wu = 0 the coordinate is linear in t, so the extremes are at the ends and this
            // root is not needed.
            t.push_back(-2 * c.k1 * wv / wu);  // t wu / (2 k1) + wv = 0
        } else if (c.kind == HYPERBOLA && std::fabs(c.k2 * wv) <= std::fabs(c.k1 * wu)) {
            // The condition above keeps the argument of asin within -1 and 1. Where it does not
            // hold the derivative has no zero, and the ends are the extremes.
            t.push_back(std::asin(-c.k2 * wv / (c.k1 * wu)));  // k1 wu sin t + k2 wv = 0
        } else if (c.kind == BEZIER) {
            // The derivative of the quadratic's coordinate is linear in t.
            double q[3];
            // The poles' coordinates along w make a quadratic whose derivative vanishes at the t
            // below. For a row along V alone q is 0, 12, -3, so t = -12 / -27, about 0.44. A zero
            // divisor means the coordinate is linear, and the ends are enough.
            for (int j = 0; j < 3; j++)
                q[j] = wu * bez[j][0] + wv * bez[j][1];
            if (q[0] - 2 * q[1] + q[2] != 0)
                t.push_back((q[0] - q[1]) / (q[0] - 2 * q[1] + q[2]));
        }
        // The list is neither sorted nor cut to the curve's range, so whoever uses it has to skip
        // the parameters outside.
        return t;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tag_t curve = NULL_TAG, matrix = NULL_TAG;
        if (c.kind == ARC) {
            curve = make_arc(c.rows, c.centre, c.k1, c.t0, c.t1);
        } else if (c.kind == BEZIER) {
            std::vector<double> poles;
            for (const auto &b : bez) {
                double p[3];
                plane_point(c, b[0], b[1], p);
                // The poles are given in model coordinates with weight 1, so the curve is not
                // rational and the closed form above applies.
                poles.insert(poles.end(), {p[0], p[1], p[2], 1.0});
            }
            const double knots[6] = {0, 0, 0, 1, 1, 1};
            int kf = 0, pf = 0;
            ASSERT_EQ(0, UF_MODL_create_spline(3, 3, knots, poles.data(), &curve, &kf, &pf));
        } else {
            UF_CURVE_conic_t k{};
            ASSERT_EQ(0, UF_CSYS_create_matrix(c.rows, &matrix));
            // The numbers choose the kind of conic: 2 is an ellipse, 3 a parabola and 4 a
            // hyperbola.
            k.conic_type = c.kind == ELLIPSE ? 2 : c.kind == PARABOLA ? 3 : 4;
            k.matrix_tag = matrix, k.rotation_angle = c.turn, k.start_param = c.t0, k.end_param = c.t1;
            std::memcpy(k.center, c.centre, sizeof k.center);  // absolute, unlike an arc's
            k.k1 = c.k1, k.k2 = c.k2;
            ASSERT_EQ(0, UF_CURVE_create_conic(&k, &curve));
        }
        const nx::Object *o = nx::find_object(curve);
        ASSERT_NE(nullptr, o);
        for (const auto &m : views) {
            double lo[3], hi[3], all_lo[3], all_hi[3];
            ASSERT_TRUE(nx::view_box_of(o, m, lo, hi));
            ASSERT_TRUE(nx::view_box_of_every_sample(o, m, all_lo, all_hi));
            // Compared as bytes, which is stricter than ==: a zero of the other sign would be told
            // apart as well. The shortcut search must find the very samples that the full search
            // finds.
            EXPECT_EQ(0, std::memcmp(lo, all_lo, sizeof lo));
            EXPECT_EQ(0, std::memcmp(hi, all_hi, sizeof hi));
            // Beside a held box: a side the held box holds strictly may be
            // any value of the samples' range there, every other side is the
            // samples' own bound, bit for bit. Held boxes: one in the middle
            // of the curve's, one past it along the first axis, one below it
            // along every axis and one past it everywhere.
            for (int held_case = 0; held_case < 4; held_case++) {
                SCOPED_TRACE(held_case);
                double held_lo[3], held_hi[3];
                for (int r = 0; r < 3; r++) {
                    // The added 1 keeps `half` above zero where the curve is flat along an axis.
                    // The held box then has some width even there, and a side that is past the
                    // curve lies strictly outside it.
                    const double mid = (all_lo[r] + all_hi[r]) / 2, half = (all_hi[r] - all_lo[r]) / 2 + 1;
                    const bool past_lo = held_case >= 2 || (held_case == 1 && r == 0);
                    const bool past_hi = held_case == 3 || (held_case == 1 && r == 0);
                    held_lo[r] = past_lo ? all_lo[r] - half : mid - 1e-3 * half;
                    held_hi[r] = past_hi ? all_hi[r] + half : mid + 1e-3 * half;
                }
                double b_lo[3], b_hi[3];
                ASSERT_TRUE(nx::view_box_beside(o, m, held_lo, held_hi, b_lo, b_hi));
                for (int r = 0; r < 3; r++) {
                    // If the held box already reaches strictly beyond the samples on this side,
                    // their bound cannot change the union of the two. Any value between the
                    // samples' limits will then do. On a tie the exact bound is still asked for.
                    if (all_lo[r] > held_lo[r]) {
                        EXPECT_GE(b_lo[r], all_lo[r]) << r;
                        EXPECT_LE(b_lo[r], all_hi[r]) << r;
                    } else {
                        EXPECT_EQ(0, std::memcmp(&b_lo[r], &all_lo[r], sizeof b_lo[r])) << r;
                    }
                    if (all_hi[r] < held_hi[r]) {
                        EXPECT_GE(b_hi[r], all_lo[r]) << r;
                        EXPECT_LE(b_hi[r], all_hi[r]) << r;
                    } else {
                        EXPECT_EQ(0, std::memcmp(&b_hi[r], &all_hi[r], sizeof b_hi[r])) << r;
                    }
                }
            }
            // A fit passes a curve by only when its bounds put every sample
            // strictly inside the box so far: never the samples' own box,
            // whose faces they touch; a conic's closed forms tell it for a
            // box a little wider than the curve's true one.
            EXPECT_FALSE(nx::view_box_inside(o, m, all_lo, all_hi));
            // The claim that a slightly wider box is recognised as holding the curve is tested for
            // these three kinds; arcs and the spline are left out of it.
            if (c.kind == ELLIPSE || c.kind == PARABOLA || c.kind == HYPERBOLA) {
                double wide_lo[3], wide_hi[3];
                for (int r = 0; r < 3; r++) {
                    // The margin is one per cent of the curve's constants and its size together,
                    // so it stays above zero along an axis where the curve has no extent.
                    const double grow = 1e-2 * (c.k1 + c.k2 + all_hi[r] - all_lo[r]);
                    wide_lo[r] = all_lo[r] - grow, wide_hi[r] = all_hi[r] + grow;
                }
                EXPECT_TRUE(nx::view_box_inside(o, m, wide_lo, wide_hi));
            }
            for (int r = 0; r < 3; r++) {
                // Starting from the infinities lets the first parameter set both limits. The two
                // ends are in the list, so there is at least one.
                double want_lo = HUGE_VAL, want_hi = -HUGE_VAL, size = 0;
                for (double t : extremes(c, m + 3 * r)) {
                    // The roots come without regard to the curve's range. Taking the smaller and
                    // larger of t0 and t1 makes the check independent of the direction the curve
                    // runs in.
                    if (t < std::fmin(c.t0, c.t1) || t > std::fmax(c.t0, c.t1))
                        continue;
                    double p[3];
                    point_at(c, t, p);
                    const double v = m[3 * r] * p[0] + m[3 * r + 1] * p[1] + m[3 * r + 2] * p[2];
                    // fmin and fmax pass over a NaN, and this loop needs that. For a hyperbola
                    // whose plane is square to the view row, wu and wv are both 0, so the root is
                    // the asin of 0 / 0. That value is not caught by the range check, and the two
                    // ends alone set the limits.
                    want_lo = std::fmin(want_lo, v), want_hi = std::fmax(want_hi, v);
                    size = std::fmax(size, std::fabs(p[0]) + std::fabs(p[1]) + std::fabs(p[2]));
                }
                // The samples lie on the curve, so within its box (up to
                // rounding), and a step of the curve's parameter from its
                // extremes, which misses them by less than this.
                const double missed = 1e-4 * (c.k1 + c.k2) + 2e-4 * (want_hi - want_lo);
                // Samples may fall short of the true box but not stick out of it, so the outward
                // side gets rounding alone. Inward they may miss by `missed`: on a full circle in
                // 720 steps the nearest sample is at most half a step away, which costs about
                // 9.5e-6 of the radius. The allowance is 1e-4 of it.
                EXPECT_GE(lo[r], want_lo - 1e-12 * size) << r;
                EXPECT_LE(hi[r], want_hi + 1e-12 * size) << r;
                EXPECT_NEAR(want_lo, lo[r], missed + 1e-12 * size) << r;
                EXPECT_NEAR(want_hi, hi[r], missed + 1e-12 * size) << r;
            }
        }
    }
    ASSERT_EQ(0, UF_PART_close_all());
}

// Each case is checked against a centre known beforehand, with no sampling of the test's own. The
// sizes run from 1e-4 to 2e5 mm, so the tolerance has to grow with the curve and its distance from
// the origin.
TEST_F(DrawingViewsTest, FitCentresTheViewOnWhatItShows)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("fit.prt").c_str(), 1, &part));
    // Each case: a curve alone on its layer, the view showing only that layer,
    // and the centre the fit must give (closed forms, mm).
    const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double s = std::sqrt(0.5);
    // The axes are turned within the XY plane, so a full circle drawn with them covers the same
    // points as one drawn with the plain axes.
    const double tilted[9] = {s, s, 0, -s, s, 0, 0, 0, 1};  // the XY plane turned 45 degrees about Z
    const double standing[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    struct Case {
        // For the half circle about (10, 20) with radius 4, x runs from 6 to 14 and y from 20 to
        // 24, so the middle is (10, 22).
        const char *what;
        const double *plane;
        double centre[3], radius, a0, a1;
        const char *view;
        double want[3];
    } cases[] = {
        // A circle's box centre is its centre in any view.
        {"circle in Top", flat, {40, -25, 3}, 12.5, 0, 2 * PI, "Top", {40, -25, 3}},
        {"circle in Isometric", tilted, {-7, 8, 9}, 3, 0, 2 * PI, "Isometric", {-7, 8, 9}},
        {"tiny circle in Front", standing, {1e-3, 2e-3, 0}, 1e-4, 0, 2 * PI, "Front", {1e-3, 2e-3, 0}},
        {"huge circle in Right", standing, {5e5, 0, -5e5}, 2e5, 0, 2 * PI, "Right", {5e5, 0, -5e5}},
        // A half circle above its diameter: the box runs from the centre to the top.
        {"half circle in Top", flat, {10, 20, 0}, 4, 0, PI, "Top", {10, 22, 0}},
    };
    // Each case takes a layer of its own, counting up from 10, and the view shows just that one.
    // Together with the deletion at the end of the pass this keeps a case from seeing the curve of
    // another.
    int layer = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, UF_LAYER_set_status(layer, UF_LAYER_WORK_LAYER));
        tag_t arc = make_arc(c.plane, c.centre, c.radius, c.a0, c.a1);
        int layers[256] = {0};
        layers[layer - 1] = 1;
        ASSERT_EQ(0, uc6447(c.view, 2, layers));
        ASSERT_EQ(0, uc6432(c.view, 1));
        double got[3], scale = 0;
        ASSERT_EQ(0, uc6430(c.view, got, &scale));
        // Within 1e-9 of the curve's size (mm): the box of the sampled curve.
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(c.want[i], got[i], 1e-9 * (c.radius + std::fabs(c.centre[i]))) << i;
        // The fit in mode 1 moves the centre and leaves the scale as it was.
        EXPECT_EQ(1, scale);
        ASSERT_EQ(0, UF_OBJ_delete_object(arc));
        layer++;
    }
    // A view that shows nothing keeps its centre.
    const double centre[3] = {1, 2, 3};
    int none[256] = {0};
    // Layer 255 alone is shown, and this test puts nothing on it.
    none[254] = 1;
    ASSERT_EQ(0, uc6447("Bottom", 2, none));
    ASSERT_EQ(0, uc6431("Bottom", centre, 1));
    ASSERT_EQ(0, uc6432("Bottom", 1));
    double got[3], scale = 0;
    ASSERT_EQ(0, uc6430("Bottom", got, &scale));
    // The centre was set to (1, 2, 3) before the fit, so a y of 2 means that the empty fit did not
    // move it.
    EXPECT_EQ(2, got[1]);
    ASSERT_EQ(0, UF_PART_close_all());
}

// A fit keeps its last answer until something it reads changes: after each
// edit the fit gives what a fit worked out afresh gives (and the centre of
// the box in closed form, mm), and a fit again after changes it does not
// read (the view's centre, a colour, a name) gives the same to the bit.
TEST_F(DrawingViewsTest, FitAgainOverNothingChangedGivesTheSameAndFollowsEveryEdit)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("fit_kept.prt").c_str(), 1, &part));
    ASSERT_EQ(0, uc6450("Top", "TOP_COPY", 0, 0));  // the same orientation, no layers of its own
    // With the third point at (10, 0) the box runs from (0, 0) to (10, 4). Its middle (5, 2) is
    // the answer that comes back whenever the later edits are out of sight.
    const tag_t a = make_point(0, 0, 0), b = make_point(10, 4, 0);
    make_point(10, 0, 0);
    tag_t c = NULL_TAG, line = NULL_TAG, arc = NULL_TAG;
    const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double s = std::sqrt(0.5);
    // Moves an object in place by a matrix of three rows of four: one object, mode 1 to move and
    // not copy, layer 0 to stay on its layer, and 2 for no trace curves. The call takes everything
    // by address, hence the named constants.
    auto move = [](tag_t t, const double m[12]) {
        const int n = 1, how = 1, layer = 0, trace = 2;
        tag_t copy = NULL_TAG, group = NULL_TAG;
        int status = -1;
        uf5947(m, &t, &n, &how, &layer, &trace, &copy, &group, &status);
        EXPECT_EQ(0, status);
    };
    auto turn_top = [](const double rows[6]) { EXPECT_EQ(0, uc6434("Top", 4, NULL_TAG, rows)); };
    int only_first[256] = {0};
    only_first[0] = 1;
    // The edits are stored as functions and run one by one in the loop below, all on the same
    // part. Each wanted centre depends on every edit before it, so a case cannot be moved or
    // dropped by itself.
    struct Case {
        const char *what;
        std::function<void()> edit;
        const char *view;
        double want[3];
    } cases[] = {
        {"nothing changed", [] {}, "Top", {5, 2, 0}},
        {"a point made", [&] { c = make_point(20, 4, 0); }, "Top", {10, 2, 0}},
        {"a point moved",
         [&] {
             // The 6 is the last value of the second row and so a shift in y. The point goes from
             // (20, 4) to (20, 10), the box becomes 0..20 by 0..10, and its middle is (10, 5).
             const double up[12] = {1, 0, 0, 0, 0, 1, 0, 6, 0, 0, 1, 0};
             move(c, up);
         },
         "Top",
         {10, 5, 0}},
        {"a point moved by a drawing's update",
         [&] {
             // Takes the point back by a different route, a plain shift instead of a matrix, and
             // the kept fit has to notice this one too.
             const double down[3] = {0, -6, 0};
             EXPECT_EQ(0, nx_test_move_object(c, down));
         },
         "Top",
         {10, 2, 0}},
        {"blanked", [&] { EXPECT_EQ(0, UF_OBJ_set_blank_status(c, UF_OBJ_BLANKED)); }, "Top", {5, 2, 0}},
        {"shown again", [&] { EXPECT_EQ(0, UF_OBJ_set_blank_status(c, UF_OBJ_NOT_BLANKED)); }, "Top", {10, 2, 0}},
        {"moved to an inactive layer",
         [&] {
             EXPECT_EQ(0, UF_LAYER_set_status(8, UF_LAYER_INACTIVE_LAYER));
             // The layer is made inactive first, so the point disappears through its change of
             // layer. The next cases leave the point alone and change the layer's status.
             EXPECT_EQ(0, UF_OBJ_set_layer(c, 8));
         },
         "Top",
         {5, 2, 0}},
        {"its layer made active",
         [] { EXPECT_EQ(0, UF_LAYER_set_status(8, UF_LAYER_ACTIVE_LAYER)); },
         "Top",
         {10, 2, 0}},
        {"its layer made inactive",
         [] { EXPECT_EQ(0, UF_LAYER_set_status(8, UF_LAYER_INACTIVE_LAYER)); },
         "Top",
         {5, 2, 0}},
        {"its layer made the work layer",
         [] { EXPECT_EQ(0, UF_LAYER_set_status(8, UF_LAYER_WORK_LAYER)); },
         "Top",
         {10, 2, 0}},
        {"the view shows its own layers", [&] { EXPECT_EQ(0, uc6447("Top", 2, only_first)); }, "Top", {5, 2, 0}},
        {"the view's copy, which shows every layer", [] {}, "TOP_COPY", {10, 2, 0}},
        {"the view shows the part's layers again",
         [&] { EXPECT_EQ(0, uc6447("Top", 1, only_first)); },
         "Top",
         {10, 2, 0}},
        {"the view's copy after the view", [] {}, "TOP_COPY", {10, 2, 0}},
        {"erased from the view", [&] { EXPECT_EQ(0, uc6400("Top", c)); }, "Top", {5, 2, 0}},
        {"the view's copy, which still shows it", [] {}, "TOP_COPY", {10, 2, 0}},
        {"a line made", [&] { line = make_line(-10, 0, -10, 4); }, "Top", {0, 2, 0}},
        {"the line made dependent in another view", [&] { EXPECT_EQ(0, uc6402("Front", line)); }, "Top", {5, 2, 0}},
        {"the line a model object again", [&] { EXPECT_EQ(0, uc6401("", line)); }, "Top", {0, 2, 0}},
        {"the line deleted", [&] { EXPECT_EQ(0, UF_OBJ_delete_object(line)); }, "Top", {5, 2, 0}},
        // Turned 45 degrees about Z: the box of (0 0), (10 4) and (10 0) in
        // the view's axes is 0..14 s by -10 s..0, its middle (6, 1) in the part.
        {"the view turned",
         [&] {
             const double rows[6] = {s, s, 0, -s, s, 0};
             turn_top(rows);
         },
         "Top",
         {6, 1, 0}},
        {"the view turned back",
         [&] {
             const double rows[6] = {1, 0, 0, 0, 1, 0};
             turn_top(rows);
         },
         "Top",
         {5, 2, 0}},
        // A half circle of radius 2 about (0, -10) above its diameter, then
        // turned half a turn about its centre: its own matrix turns with it.
        {"an arc made",
         [&] {
             // The half circle spans x from -2 to 2 and y from -10 to -8. With the points the box
             // is -2..10 by -10..4, so the middle is (4, -3).
             const double centre[3] = {0, -10, 0};
             arc = make_arc(flat, centre, 2, 0, PI);
         },
         "Top",
         {4, -3, 0}},
        {"the arc's plane turned",
         [&] {
             // The matrix takes (x, y) to (-x, -y - 20), which leaves the centre (0, -10) in
             // place. The arc now hangs down to y = -12, so the box is -10 - 2 to 4 in y and the
             // middle drops to -4. The centre and radius alone would not show this change.
             const double half_turn[12] = {-1, 0, 0, 0, 0, -1, 0, -20, 0, 0, 1, 0};
             move(arc, half_turn);
         },
         "Top",
         {4, -4, 0}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        k.edit();
        ASSERT_EQ(0, uc6432(k.view, 1));
        // Three answers for one state: the fit after the edit, the fit after changes that should
        // not matter, and the fit after everything kept was declared out of date. All three must
        // agree to the last bit.
        double kept[3], fresh[3], again[3], scale = 0;
        ASSERT_EQ(0, uc6430(k.view, kept, &scale));
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(k.want[i], kept[i], 1e-9 * 20) << i;
        // Changes a fit does not read, then the fit again.
        const double away[3] = {99, 99, 99};
        // Moving the centre far off shows that the repeated fit really sets it again. Were the fit
        // skipped as already done, the view would stay at (99, 99, 99).
        ASSERT_EQ(0, uc6431(k.view, away, 1));
        ASSERT_EQ(0, UF_OBJ_set_color(a, 5));
        ASSERT_EQ(0, UF_OBJ_set_name(b, "B"));
        ASSERT_EQ(0, uc6432(k.view, 1));
        ASSERT_EQ(0, uc6430(k.view, again, &scale));
        // As if everything had changed: the fit worked out afresh.
        nx::note_view_input_change();
        ASSERT_EQ(0, uc6432(k.view, 1));
        ASSERT_EQ(0, uc6430(k.view, fresh, &scale));
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(kept[i], again[i]) << i;
            EXPECT_EQ(fresh[i], kept[i]) << i;
        }
    }
    ASSERT_EQ(0, UF_PART_close_all());
}

// Fits of views of other orientations share what they take of the curves
// in the part's own axes: a curve moved between two fits is fitted where
// it now lies, in a view of the same orientation and of another.
TEST_F(DrawingViewsTest, FitsOfTwoViewsFollowACurveMovedBetweenThem)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("fit_moved.prt").c_str(), 1, &part));
    make_point(0, 0, 0);
    make_point(10, 4, 0);
    // The arc spans x from 49 to 51, so with the points the box is 0..51 and its middle 25.5. Once
    // moved, the arc spans 4 to 6 and the points alone set the middle at 5.
    const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, centre[3] = {50, 2, 0};
    tag_t arc = make_arc(flat, centre, 1, 0, PI);
    struct Step {
        const char *view;
        bool move_first;
        double want[3];
    } steps[] = {
        {"Top", false, {25.5, 2, 0}}, {"Front", false, {25.5, 2, 0}}, {"Isometric", true, {5, 2, 0}},
        {"Top", false, {5, 2, 0}},    {"Front", false, {5, 2, 0}},
    };
    for (const Step &k : steps) {
        SCOPED_TRACE(k.view);
        // The move falls between fits on purpose. Isometric is fitted for the first time after it,
        // while Top and Front were fitted before, so what was kept of the arc's old place has to
        // be given up for both kinds.
        if (k.move_first) {
            // 45 to the left: the arc then lies inside the points' box.
            const double left[12] = {1, 0, 0, -45, 0, 1, 0, 0, 0, 0, 1, 0};
            const int n = 1, how = 1, layer = 0, trace = 2;
            tag_t copy = NULL_TAG, group = NULL_TAG;
            int status = -1;
            uf5947(left, &arc, &n, &how, &layer, &trace, &copy, &group, &status);
            ASSERT_EQ(0, status);
        }
        ASSERT_EQ(0, uc6432(k.view, 1));
        double got[3], scale = 0;
        ASSERT_EQ(0, uc6430(k.view, got, &scale));
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(k.want[i], got[i], 1e-9 * 60) << i;
    }
    ASSERT_EQ(0, UF_PART_close_all());
}

// A fit reads an index of the part kept from fit to fit, taken again only
// where an object's per-view states change. After every edit of the table
// the fit of each view must be the middle of the box of every sample of
// what the view lists as shown, bit for bit: views of two orientations,
// two of them sharing one (and so one index), over some 600 points,
// lines and arcs whose extremes lie far apart in the part's slots, one
// view showing layers of its own.
TEST_F(DrawingViewsTest, AFitByTheIndexFollowsWhatEachViewShows)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("fit_index.prt").c_str(), 1, &part));
    ASSERT_EQ(0, uc6450("Top", "TOP_TWIN", 0, 0));
    const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<tag_t> row;
    tag_t far_line = NULL_TAG, far_point = NULL_TAG, far_arc = NULL_TAG, low_line = NULL_TAG;
    // The multiplications modulo 101 and 89 scatter neighbours in the making order across the
    // plane, with x up to 100 and y up to 88. Four objects at 100, 300, 450 and 600 reach far
    // beyond that, so each sets a side of the box and its coming and going moves the fit.
    for (int i = 0; i < 640; i++) {
        const double x = (i * 37) % 101, y = (i * 53) % 89, z = (i % 7) - 3.0;  // mm
        if (i == 100)
            far_line = make_line(-60, 10, -55, 12);
        else if (i == 300)
            far_point = make_point(180, 40, 9);
        else if (i == 450) {
            const double centre[3] = {50, 140, 0};
            far_arc = make_arc(flat, centre, 6, 0.3, 2.9);
        } else if (i == 600)
            low_line = make_line(20, -70, 24, -66);
        else if (i % 3 == 0)
            row.push_back(make_line(x, y, x + 1.5, y + 0.5));
        else if (i % 6 == 1) {
            const double centre[3] = {x, y, 0};
            row.push_back(make_arc(flat, centre, 1 + i % 4, 0.2, 2.5));
        } else {
            row.push_back(make_point(x, y, z));
        }
    }
    const char *const views[] = {"Top", "TOP_TWIN", "Isometric", "Front"};
    // Works out the box from the list of shown objects, so the fit is checked against what the
    // view itself says it shows. The ASSERTs leave this lambda alone, and the trace names the edit
    // and the view.
    auto check_fits = [&](const char *when) {
        for (const char *view : views) {
            SCOPED_TRACE(std::string(when) + ", " + view);
            ASSERT_EQ(0, uc6432(view, 1));
            double m[9], got[3], scale = 0, lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
            ASSERT_EQ(0, uc6433(view, m));
            ASSERT_EQ(0, uc6430(view, got, &scale));
            bool any = false;
            for (tag_t t : shown_in(view)) {
                double a[3], b[3];
                // An object for which no box can be given adds nothing and is passed over.
                if (!nx::view_box_of_every_sample(nx::find_object(t), m, a, b))
                    continue;
                for (int r = 0; r < 3; r++) {
                    lo[r] = any ? std::fmin(lo[r], a[r]) : a[r];
                    hi[r] = any ? std::fmax(hi[r], b[r]) : b[r];
                }
                any = true;
            }
            // Each view must still show something with a box. An edit that empties a view would
            // leave no middle to compare, as a fit then keeps the old centre.
            ASSERT_TRUE(any);
            // The comparison below is exact, so the halving and the order of the sums are part of
            // the check; rearranging them could change the last bit.
            const double mid[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
            for (int c = 0; c < 3; c++)
                EXPECT_EQ(m[c] * mid[0] + m[3 + c] * mid[1] + m[6 + c] * mid[2], got[c]) << c;
        }
    };
    // The whole parameter range of a curve. Restyled over it with font 0, the arc is hidden from
    // one end to the other and drops out of the twin's list.
    const double whole[2] = {0, 1};
    // As in the table of edits above, each edit works on what the earlier ones left. The full
    // comparison of all four views follows every one.
    struct Case {
        const char *what;
        std::function<void()> edit;
    } cases[] = {
        {"as made", [] {}},
        {"the far line dependent in Front", [&] { EXPECT_EQ(0, uc6402("Front", far_line)); }},
        {"the far line a model object again", [&] { EXPECT_EQ(0, uc6401("", far_line)); }},
        {"the far point erased from Top alone", [&] { EXPECT_EQ(0, uc6400("Top", far_point)); }},
        {"the far arc hidden along its whole length in the twin",
         [&] { EXPECT_EQ(0, uc6406("TOP_TWIN", far_arc, whole, -1, 0, -1)); }},
        {"the far line dependent in Top", [&] { EXPECT_EQ(0, uc6402("Top", far_line)); }},
        {"the low line dependent in the twin", [&] { EXPECT_EQ(0, uc6402("TOP_TWIN", low_line)); }},
        {"the low line blanked", [&] { EXPECT_EQ(0, UF_OBJ_set_blank_status(low_line, UF_OBJ_BLANKED)); }},
        {"the low line shown again and dependent in Front",
         [&] {
             EXPECT_EQ(0, UF_OBJ_set_blank_status(low_line, UF_OBJ_NOT_BLANKED));
             EXPECT_EQ(0, uc6402("Front", low_line));
         }},
        {"the far point on layer 7, which the twin alone leaves out",
         [&] {
             int all_but_7[256];
             // The table starts with every layer shown and then leaves out layer 7 at entry 6. The
             // point moved there is lost to the twin and remains in the other views.
             std::fill(all_but_7, all_but_7 + 256, 1);
             all_but_7[6] = 0;
             EXPECT_EQ(0, UF_OBJ_set_layer(far_point, 7));
             EXPECT_EQ(0, uc6447("TOP_TWIN", 2, all_but_7));
             EXPECT_EQ(0, uc6401("", far_point));
         }},
        {"the twin showing every layer but 7 and 8",
         [&] {
             int all_but_7_8[256];
             std::fill(all_but_7_8, all_but_7_8 + 256, 1);
             all_but_7_8[6] = all_but_7_8[7] = 0;
             EXPECT_EQ(0, uc6447("TOP_TWIN", 2, all_but_7_8));
         }},
        {"the twin showing the part's layers again", [&] { EXPECT_EQ(0, uc6447("TOP_TWIN", 1, nullptr)); }},
        {"the far arc deleted", [&] { EXPECT_EQ(0, UF_OBJ_delete_object(far_arc)); }},
        {"a point made beyond the rest", [&] { make_point(-90, -90, -9); }},
    };
    for (const Case &k : cases) {
        k.edit();
        check_fits(k.what);
    }
    // As the drafting reader goes: each view fitted, then its own objects
    // made dependent in it, one by one, the rows ending up in other views.
    for (size_t i = 0; i < row.size(); i++) {
        // Every other object goes to Front and the rest to Isometric, so each call takes an object
        // out of the remaining views. The two Top views thin out step by step until just the
        // objects outside the row are left.
        ASSERT_EQ(0, uc6402(i % 2 == 0 ? "Front" : "Isometric", row[i]));
        // The comparison samples every shown object in four views, so it runs at a few points: the
        // row holds 636 objects, and the rows 0, 157, 314, 471 and 628 are followed by one.
        if (i % 157 == 0)
            check_fits(("the row made dependent up to " + std::to_string(i)).c_str());
    }
    check_fits("the whole row dependent");
    ASSERT_EQ(0, UF_PART_close_all());
}

// Member views are placed across two drawings, moved, bounded and restyled. All of it is then read
// back from the file by tag, by name and through the listing, and the refusals at the end must
// leave the number of views as it was.
TEST_F(DrawingViewsTest, MemberViewsArePlacedNamedAndCountedOnTheirDrawings)
{
    std::string file = path("members.prt");
    tag_t part = NULL_TAG, sheet1 = NULL_TAG, sheet2 = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    UF_DRAW_info_t a3 = a3_mm();
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &sheet1));
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 2", &a3, &sheet2));
    ASSERT_EQ(0, uc6450("Top", "TOP_D", 0, 0));
    ASSERT_EQ(0, uc6450("Front", "FRONT_D", 0, 0));
    int layers[256] = {0};
    // Layer 5 alone, as entry 4 counts from 0. The member view placed from FRONT_D below must take
    // this table with it.
    layers[4] = 1;
    ASSERT_EQ(0, uc6447("FRONT_D", 2, layers));
    // k counts the part's member views, whatever drawing each lies on.
    tag_t m1 = place(sheet1, "FRONT_D", 100, 100);
    tag_t m2 = place(sheet2, "TOP_D", 50, 60);
    tag_t m3 = place(sheet1, "TOP_D", 300, 100);
    char name[UF_OBJ_NAME_BUFSIZE];
    // The number after "@" follows the order of placing and not the drawing: the view on SHEET 2
    // takes 2, and the second view on SHEET 1 gets 3.
    const std::pair<tag_t, const char *> named[] = {{m1, "FRONT_D@1"}, {m2, "TOP_D@2"}, {m3, "TOP_D@3"}};
    for (const auto &n : named) {
        ASSERT_EQ(0, UF_OBJ_ask_name(n.first, name));
        EXPECT_STREQ(n.second, name);
        EXPECT_EQ(n.first, view_tag(n.second));
        UF_VIEW_type_t type = -1;
        UF_VIEW_subtype_t subtype = -1;
        ASSERT_EQ(0, UF_VIEW_ask_type(n.first, &type, &subtype));
        EXPECT_EQ(UF_VIEW_DRAWING_MEMBER_TYPE, type);
    }
    // The member view keeps the modelling view's orientation and own layers.
    double front[9], member[9];
    ASSERT_EQ(0, UF_VIEW_ask_view_matrix(view_tag("FRONT_D"), front));
    ASSERT_EQ(0, UF_VIEW_ask_view_matrix(m1, member));
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(front[i], member[i]);
    int kind = 0, got_layers[256];
    ASSERT_EQ(0, uc6446("FRONT_D@1", &kind, got_layers));
    EXPECT_EQ(2, kind);
    EXPECT_EQ(1, got_layers[4]);
    EXPECT_EQ(0, got_layers[0]);

    // The rectangle is two opposite corners on the sheet, x and y of the first and then of the
    // second. It stays where it is when the reference point is moved afterwards.
    const double rect[4] = {20, 30, 180, 170}, moved[2] = {120, 110};
    ASSERT_EQ(0, UF_DRAW_define_view_manual_rect(m1, rect));
    // SHEET 2 was made last, so SHEET 1 is made current here. The empty drawing name in the next
    // call and in uc6498 after the reopening both stand for the current drawing.
    ASSERT_EQ(0, uc6494("SHEET 1"));
    ASSERT_EQ(0, uc6484("", "FRONT_D@1", moved));
    ASSERT_EQ(0, UF_DRAW_set_view_angle(m3, -90));
    UF_DRAW_sxview_prfs_t sx;
    // The settings are read first so that the foreground keeps its value while the other two are
    // turned off; the check after the reopening expects 1, 0 and 0.
    ASSERT_EQ(0, UF_DRAW_ask_sxview_display(m3, &sx));
    sx.background = 0, sx.crosshatch = 0;
    ASSERT_EQ(0, UF_DRAW_set_sxview_display(m3, &sx));
    reopen(file);

    tag_t drawings[2] = {NULL_TAG, NULL_TAG};
    // The current drawing is remembered in the file, so this must be SHEET 1 again. Its tag is the
    // one used from here on.
    ASSERT_EQ(0, UF_DRAW_ask_current_drawing(&drawings[0]));
    int n = 0;
    tag_t *list = nullptr;
    ASSERT_EQ(0, UF_DRAW_ask_drawings(&n, &list));
    ASSERT_EQ(2, n);
    drawings[1] = list[1];
    UF_free(list);
    // The sheet view is no member view of its drawing.
    ASSERT_EQ(0, UF_DRAW_ask_num_views(drawings[0], &n));
    EXPECT_EQ(2, n);
    ASSERT_EQ(0, UF_DRAW_ask_views(drawings[0], &n, &list));
    ASSERT_EQ(2, n);
    // The views come in the order they were placed on this drawing, and the one on the other sheet
    // is left out.
    EXPECT_EQ(view_tag("FRONT_D@1"), list[0]);
    EXPECT_EQ(view_tag("TOP_D@3"), list[1]);
    UF_free(list);
    char names[4][UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(0, uc6498("SHEET 2", &n, names));
    ASSERT_EQ(1, n);
    EXPECT_STREQ("TOP_D@2", names[0]);
    // Without an array for the names the call just counts, here for the current drawing.
    ASSERT_EQ(0, uc6498("", &n, nullptr));
    EXPECT_EQ(2, n);
    double at[2], scale = 0, borders[4];
    ASSERT_EQ(0, uc6442("FRONT_D@1", at, &scale));
    EXPECT_EQ(120, at[0]);
    EXPECT_EQ(110, at[1]);
    EXPECT_EQ(1, scale);
    ASSERT_EQ(0, UF_DRAW_ask_view_borders(view_tag("FRONT_D@1"), borders));
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(rect[i], borders[i]);
    // TOP_D@2 was given no rectangle by hand, and without one the call does not offer borders.
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_DRAW_ask_view_borders(view_tag("TOP_D@2"), borders));
    ASSERT_EQ(0, UF_DRAW_ask_sxview_display(view_tag("TOP_D@3"), &sx));
    EXPECT_EQ(1, sx.foreground);
    EXPECT_EQ(0, sx.background);
    EXPECT_EQ(0, sx.crosshatch);

    program_run run = run_program(NXPART_LIST_PROGRAM, {file}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("  member of 'SHEET 1' at 120 110 scale 1 rect 20 30 180 170\n"))
        << run.output;
    EXPECT_NE(std::string::npos, run.output.find("  member of 'SHEET 2' at 50 60 scale 1\n")) << run.output;

    // Refusals: what is not a modelling view, a bad placement, a view on another drawing.
    UF_DRAW_view_info_t info;
    ASSERT_EQ(0, UF_DRAW_initialize_view_info(&info));
    // Two copies of valid settings, each with one thing changed, so that the refusal can be put
    // down to the scale or to the anchor.
    UF_DRAW_view_info_t bad_scale = info, anchored = info;
    bad_scale.view_scale = 0;
    anchored.anchor_point = view_tag("Top");
    // In flat_rect the second x, 5, is below the first, 10, so the corners are the wrong way
    // round.
    const double origin[2] = {0, 0}, nan_at[2] = {NAN, 0}, flat_rect[4] = {10, 10, 5, 20};
    tag_t placed = NULL_TAG;
    struct Case {
        const char *what;
        int got, want;
    } cases[] = {
        {"a sheet view", UF_DRAW_import_view_nocheck(drawings[0], view_tag("SHEET 1@0"), origin, &info, &placed),
         NX_ERR_WRONG_TYPE},
        {"a member view", UF_DRAW_import_view_nocheck(drawings[0], view_tag("TOP_D@2"), origin, &info, &placed),
         NX_ERR_WRONG_TYPE},
        {"a view for a drawing", UF_DRAW_import_view_nocheck(view_tag("Top"), view_tag("Top"), origin, &info, &placed),
         NX_ERR_WRONG_TYPE},
        {"scale 0", UF_DRAW_import_view_nocheck(drawings[0], view_tag("Top"), origin, &bad_scale, &placed),
         NX_ERR_BAD_ARGUMENT},
        {"an anchor", UF_DRAW_import_view_nocheck(drawings[0], view_tag("Top"), origin, &anchored, &placed),
         NX_ERR_NOT_SUPPORTED},
        {"no reference point", UF_DRAW_import_view_nocheck(drawings[0], view_tag("Top"), nan_at, &info, &placed),
         NX_ERR_BAD_ARGUMENT},
        {"rect of a modelling view", UF_DRAW_define_view_manual_rect(view_tag("Top"), rect), NX_ERR_WRONG_TYPE},
        {"rect upside down", UF_DRAW_define_view_manual_rect(view_tag("TOP_D@2"), flat_rect), NX_ERR_BAD_ARGUMENT},
        {"uc6484 a view of another drawing", uc6484("SHEET 2", "FRONT_D@1", origin), NX_ERR_NOT_FOUND},
        {"uc6484 no such drawing", uc6484("SHEET 9", "FRONT_D@1", origin), NX_ERR_NOT_FOUND},
        {"uc6498 no such drawing", uc6498("SHEET 9", &n, nullptr), NX_ERR_NOT_FOUND},
        {"sxview of a modelling view", UF_DRAW_ask_sxview_display(view_tag("Top"), &sx), NX_ERR_WRONG_TYPE},
        {"num views of a view", UF_DRAW_ask_num_views(view_tag("Top"), &n), NX_ERR_WRONG_TYPE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.want, c.got) << c.what;
    // The table above tried to place views several times. Still counting two shows that no refused
    // call left one behind.
    ASSERT_EQ(0, UF_DRAW_ask_num_views(drawings[0], &n));
    EXPECT_EQ(2, n);
    ASSERT_EQ(0, UF_PART_close_all());
}

// Three kinds of state are tried on the same objects: dependent in one view, erased from one view,
// and restyled along a stretch. Each is set by a call, then seen in what the views show and in the
// edits listed for the object.
TEST_F(DrawingViewsTest, PerViewStatesDecideWhatEachViewShows)
{
    tag_t part = NULL_TAG, drawing = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("per_view.prt").c_str(), 1, &part));
    tag_t line = make_line(0, 0, 10, 0), point = make_point(5, 5, 0);
    const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, centre[3] = {0, 0, 0};
    tag_t arc = make_arc(flat, centre, 10, 0, PI);
    const double axis0[3] = {0, 0, 0}, axis1[3] = {0, 0, 50};
    tag_t daxis = NULL_TAG, feature = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_fixed_daxis(axis0, axis1, &daxis));
    ASSERT_EQ(0, UF_MODL_ask_object_feat(daxis, &feature));
    UF_DRAW_info_t a3 = a3_mm();
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &drawing));
    ASSERT_EQ(0, uc6450("", "FRONT_D", 0, 0));
    ASSERT_EQ(0, uc6450("", "TOP_D", 0, 0));
    // The order of placing fixes the names used below, FRONT_D@1 and TOP_D@2.
    place(drawing, "FRONT_D", 100, 100);
    place(drawing, "TOP_D", 300, 100);
    char text[] = "ON THE SHEET";
    char *lines[] = {text};
    double at[3] = {20, 20, 0};
    tag_t note = NULL_TAG;
    // Made after the drawing, so the note belongs to the sheet view SHEET 1@0, while the curves
    // made before it are model objects.
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));

    // Stretches of a curve as parameters from 0 at its start to 1 at its end; the first must be
    // below the second.
    const double range[2] = {0.2, 0.4}, whole[2] = {0, 1}, backwards[2] = {0.5, 0.1};
    // The calls run in the order written while the table is built, and the states checked
    // afterwards are their sum. The line is hidden in TOP_D@2 by font 0 and brought back by -1
    // throughout, so no edit of it remains. The uc6400 answers 1 and 3 are the call's own codes,
    // not NX_ERR values.
    struct Case {
        const char *what;
        int got, want;
    } cases[] = {
        {"uc6402 line in a member view", uc6402("TOP_D@2", line), 0},
        {"uc6402 datum axis in a modelling view", uc6402("FRONT_D", daxis), NX_ERR_WRONG_TYPE},
        {"uc6402 no such view", uc6402("NOWHERE", point), NX_ERR_NOT_FOUND},
        {"uc6402 empty name is the work view", uc6402("", daxis), NX_ERR_WRONG_TYPE},
        {"uc6400 point", uc6400("FRONT_D@1", point), 0},
        {"uc6400 point again", uc6400("FRONT_D@1", point), 0},
        {"uc6400 no such view", uc6400("NOWHERE", point), 1},
        {"uc6400 a feature", uc6400("FRONT_D@1", feature), 3},
        {"uc6400 the datum axis itself", uc6400("Top", daxis), 0},
        {"uc6406 dashes a stretch", uc6406("FRONT_D@1", arc, range, -1, 2, -1), 0},
        {"uc6406 a point", uc6406("FRONT_D@1", point, range, -1, 2, -1), NX_ERR_WRONG_TYPE},
        {"uc6406 backwards", uc6406("FRONT_D@1", arc, backwards, -1, 2, -1), NX_ERR_BAD_ARGUMENT},
        {"uc6406 font 8", uc6406("FRONT_D@1", arc, range, -1, 8, -1), NX_ERR_BAD_ARGUMENT},
        {"uc6406 colour 0", uc6406("FRONT_D@1", arc, range, 0, 2, -1), NX_ERR_BAD_ARGUMENT},
        {"uc6406 hides the whole line in TOP_D@2", uc6406("TOP_D@2", line, whole, -1, 0, -1), 0},
        {"uc6406 takes it back", uc6406("TOP_D@2", line, whole, -1, -1, -1), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.want, c.got) << c.what;

    int dependent = 0;
    char view[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(0, uc6409(line, &dependent, view));
    EXPECT_EQ(1, dependent);
    EXPECT_STREQ("TOP_D@2", view);
    // Erasing an object from a view does not make it dependent: it is still a model object that
    // other views show.
    ASSERT_EQ(0, uc6409(point, &dependent, view));
    EXPECT_EQ(0, dependent);
    // Each view shows what its states say.
    struct Shown {
        const char *view;
        tag_t object;
        bool shown;
    } shown[] = {
        {"FRONT_D@1", line, false}, {"FRONT_D@1", point, false}, {"FRONT_D@1", arc, true},   {"TOP_D@2", line, true},
        {"TOP_D@2", point, true},   {"FRONT_D", line, false},    {"Top", daxis, false},      {"Front", daxis, true},
        {"SHEET 1@0", note, true},  {"SHEET 1@0", arc, false},   {"FRONT_D@1", note, false},
    };
    for (const Shown &s : shown)
        EXPECT_EQ(s.shown, holds(shown_in(s.view), s.object)) << s.view << " " << s.object;
    int n = 0;
    UF_VIEW_vde_data_t *edits = nullptr;
    ASSERT_EQ(0, UF_VIEW_ask_vde_data(arc, &n, &edits));
    ASSERT_EQ(1, n);
    EXPECT_EQ(view_tag("FRONT_D@1"), edits[0].view_tag);
    EXPECT_EQ(0.2, edits[0].start_parameter);
    EXPECT_EQ(0.4, edits[0].end_parameter);
    // A value of -1 means that the edit leaves this property as it is; only the font was changed.
    EXPECT_EQ(-1, edits[0].color);
    EXPECT_EQ(2, edits[0].font);
    UF_free(edits);
    ASSERT_EQ(0, UF_VIEW_ask_vde_data(point, &n, &edits));
    // An erasure is reported like a restyling of the whole curve, with font 0 from 0 to 1. Erasing
    // the point twice left a single entry.
    ASSERT_EQ(1, n);
    EXPECT_EQ(0, edits[0].font);
    EXPECT_EQ(0, edits[0].start_parameter);
    EXPECT_EQ(1, edits[0].end_parameter);
    UF_free(edits);
    ASSERT_EQ(0, UF_VIEW_ask_vde_data(line, &n, &edits));
    EXPECT_EQ(0, n);
    EXPECT_EQ(nullptr, edits);
    // Independent again, the line shows in every model view.
    ASSERT_EQ(0, uc6401("", line));
    EXPECT_TRUE(holds(shown_in("FRONT_D@1"), line));
    ASSERT_EQ(0, UF_PART_close_all());
}

// uf5944 and uf5943 build matrices and uf5947 applies them. The results are checked by hand for
// lines and points, and against Open CASCADE for arcs, whose plane and radius have to follow the
// transformation too.
TEST_F(DrawingViewsTest, TransformMatricesMoveAndCopyObjects)
{
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("transform.prt").c_str(), 1, &part));
    // uf5944 scale 2 about the origin takes the line (1, 0)-(2, 0) to (2, 0)-(4, 0).
    const int uniform = 1, per_axis = 2, one = 1, move = 1, copy = 2, own_layer = 0, no_trace = 2;
    // With the uniform type just the first factor counts, so the zeros after it are accepted. With
    // a factor for each axis a zero is refused, as the last table shows.
    const double factors[3] = {2, 0, 0}, origin[3] = {0, 0, 0};
    double scale[12];
    int status = -1;
    uf5944(&uniform, factors, origin, scale, &status);
    ASSERT_EQ(0, status);
    // The trace tag starts at 1 so that the NULL_TAG expected after the call must have been
    // written by it. A move hands back the object's own tag as its copy.
    tag_t line = make_line(1, 0, 2, 0), copies[2] = {NULL_TAG, NULL_TAG}, trace = 1;
    uf5947(scale, &line, &one, &move, &own_layer, &no_trace, copies, &trace, &status);
    ASSERT_EQ(0, status);
    EXPECT_EQ(line, copies[0]);
    EXPECT_EQ(NULL_TAG, trace);
    UF_CURVE_line_t l;
    ASSERT_EQ(0, UF_CURVE_ask_line_data(line, &l));
    EXPECT_EQ(2, l.start_point[0]);
    EXPECT_EQ(4, l.end_point[0]);
    EXPECT_EQ(0, l.start_point[1]);

    // A translation then a turn: the layout's rows of four carry the
    // translation in their last value.
    double shift[12];
    const double by[3] = {10, -5, 2.5};
    uf5943(by, shift);
    // The shifts stand at the ends of the rows, and the ones at 0, 5 and 10 are the diagonal of
    // the turning part.
    EXPECT_EQ(10, shift[UF_MTX_TX]);
    EXPECT_EQ(-5, shift[UF_MTX_TY]);
    EXPECT_EQ(2.5, shift[UF_MTX_TZ]);
    EXPECT_EQ(1, shift[0]);
    EXPECT_EQ(1, shift[5]);
    EXPECT_EQ(1, shift[10]);

    // An arc under similarities, Open CASCADE's transformed circle as the reference.
    const double s = std::sqrt(0.5);
    const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, centre[3] = {3, 4, 5};
    // Three maps that keep a circle a circle, giving the radii 6, 2 and 0.002 from a radius of 2.
    // The last keeps (1, 1, 1) in place: 1e-3 * 1 + (1 - 1e-3) = 1.
    struct Similar {
        const char *what;
        double m[12];
    } similar[] = {
        {"turn 45 about Z, scale 3, shift", {3 * s, -3 * s, 0, 1, 3 * s, 3 * s, 0, 2, 0, 0, 3, -7}},
        {"mirror in YZ", {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
        {"scale 1e-3 about (1, 1, 1)", {1e-3, 0, 0, 1 - 1e-3, 0, 1e-3, 0, 1 - 1e-3, 0, 0, 1e-3, 1 - 1e-3}},
    };
    for (const Similar &c : similar) {
        SCOPED_TRACE(c.what);
        tag_t arc = make_arc(flat, centre, 2, 0.25, 2.5), made = NULL_TAG;
        uf5947(c.m, &arc, &one, &copy, &own_layer, &no_trace, &made, &trace, &status);
        ASSERT_EQ(0, status);
        // In copy mode the result has a tag of its own, and the original is checked at the end of
        // the pass.
        ASSERT_NE(arc, made);
        gp_Trsf t;
        t.SetValues(c.m[0], c.m[1], c.m[2], c.m[3], c.m[4], c.m[5], c.m[6], c.m[7], c.m[8], c.m[9], c.m[10], c.m[11]);
        gp_Circ original(gp_Ax2(gp_Pnt(3, 4, 5), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 2);
        gp_Circ reference = original.Transformed(t);
        UF_CURVE_arc_t a;
        ASSERT_EQ(0, UF_CURVE_ask_arc_data(made, &a));
        // Relative to the radius, because the scaled radii differ by a factor of 3000.
        EXPECT_NEAR(reference.Radius(), a.radius, 1e-12 * reference.Radius());
        // The record's centre is in the matrix's own coordinates.
        double m[9], at[3];
        ASSERT_EQ(0, UF_CSYS_ask_matrix_values(a.matrix_tag, m));
        for (int j = 0; j < 3; j++)
            at[j] = a.arc_center[0] * m[j] + a.arc_center[1] * m[3 + j] + a.arc_center[2] * m[6 + j];
        EXPECT_NEAR(reference.Location().X(), at[0], 1e-12);
        EXPECT_NEAR(reference.Location().Y(), at[1], 1e-12);
        EXPECT_NEAR(reference.Location().Z(), at[2], 1e-12);
        // Points of the copy at the arc's own angles are the original's points moved (mm).
        for (double angle : {0.25, 1.0, 2.5}) {
            // Uses the original's angles on the copy, so the copy's axes have to be the images of
            // the original's axes. This matters for the mirror, where swapping an axis or running
            // the arc backwards would give the same circle and other points.
            gp_Pnt want = gp_Pnt(3 + 2 * std::cos(angle), 4 + 2 * std::sin(angle), 5).Transformed(t);
            double got[3];
            for (int i = 0; i < 3; i++)
                got[i] = at[i] + a.radius * (std::cos(angle) * m[i] + std::sin(angle) * m[3 + i]);
            EXPECT_NEAR(want.X(), got[0], 1e-12 * (1 + std::fabs(want.X())));
            EXPECT_NEAR(want.Y(), got[1], 1e-12 * (1 + std::fabs(want.Y())));
            EXPECT_NEAR(want.Z(), got[2], 1e-12 * (1 + std::fabs(want.Z())));
        }
        // The original stays where it was.
        ASSERT_EQ(0, UF_CURVE_ask_arc_data(arc, &a));
        EXPECT_EQ(3, a.arc_center[0]);
    }

    // A scale along X alone is no similarity: the arc is refused and nothing moves.
    const double stretch[3] = {2, 1, 1};
    uf5944(&per_axis, stretch, origin, scale, &status);
    ASSERT_EQ(0, status);
    tag_t point = make_point(1, 1, 1), arc = make_arc(flat, centre, 2, 0, PI);
    // The point comes first and could be scaled, the arc after it cannot. The point must still be
    // at x = 1 afterwards, so the call has to check all objects before it moves any.
    tag_t both[2] = {point, arc};
    const int two = 2;
    uf5947(scale, both, &two, &move, &own_layer, &no_trace, copies, &trace, &status);
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, status);
    double p[3];
    ASSERT_EQ(0, UF_CURVE_ask_point_data(point, p));
    EXPECT_EQ(1, p[0]);
    // The point alone moves, onto layer 40.
    const int layer40 = 40;
    uf5947(scale, &point, &one, &move, &layer40, &no_trace, copies, &trace, &status);
    ASSERT_EQ(0, status);
    ASSERT_EQ(0, UF_CURVE_ask_point_data(point, p));
    // The factors 2, 1, 1 take the point (1, 1, 1) to (2, 1, 1). The layer argument 40 moves it as
    // well, where 0 would leave it on its layer.
    EXPECT_EQ(2, p[0]);
    EXPECT_EQ(1, p[1]);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(point, &props));
    EXPECT_EQ(40, props.layer);

    const int zero_type = 3, trace_on = 1, mode3 = 3;
    const double zero[3] = {0, 1, 1};
    // These calls answer through their last argument, so each writes its status straight into the
    // table.
    struct Case {
        const char *what;
        int status;
    } cases[5];
    uf5944(&zero_type, factors, origin, scale, &cases[0].status), cases[0].what = "type 3";
    uf5944(&per_axis, zero, origin, scale, &cases[1].status), cases[1].what = "a zero factor";
    uf5947(shift, &point, &one, &move, &own_layer, &trace_on, copies, &trace, &cases[2].status),
        cases[2].what = "trace curves";
    uf5947(shift, &point, &one, &mode3, &own_layer, &no_trace, copies, &trace, &cases[3].status),
        cases[3].what = "mode 3";
    // The third row is all zero, so every z would become 0. Such a matrix cannot be undone and is
    // refused.
    const double flat_matrix[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    uf5947(flat_matrix, &point, &one, &move, &own_layer, &no_trace, copies, &trace, &cases[4].status),
        cases[4].what = "a singular matrix";
    const int want[5] = {NX_ERR_BAD_ARGUMENT, NX_ERR_BAD_ARGUMENT, NX_ERR_NOT_SUPPORTED, NX_ERR_BAD_ARGUMENT,
                         NX_ERR_BAD_ARGUMENT};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(want[i], cases[i].status) << cases[i].what;
    ASSERT_EQ(0, UF_PART_close_all());
}

// Goes through the file twice: once as the listing program sees it, and once reopened, where a
// view is deleted and the part is saved again.
TEST_F(DrawingViewsTest, ADrawingWithMemberViewsAndPerViewEditsComesBackListed)
{
    std::string file = path("sheet_views.prt");
    tag_t part = NULL_TAG, drawing = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    tag_t line = make_line(0, 0, 40, 0), point = make_point(20, 10, 0);
    const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, centre[3] = {20, 0, 0};
    tag_t arc = make_arc(flat, centre, 15, 0, PI);
    UF_DRAW_info_t a3 = a3_mm();
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &drawing));
    // The work view saved twice, then turned to look from the front and from the top.
    ASSERT_EQ(0, uc6450("", "FRONT_D", 0, 0));
    ASSERT_EQ(0, uc6450("", "TOP_D", 0, 0));
    // For the front view X is (1, 0, 0) and Y is (0, 0, 1), so X cross Y gives Z as (0, -1, 0).
    // The listing is expected to print these as 1 0 0 0 0 1 0 -1 0.
    const double front[6] = {1, 0, 0, 0, 0, 1}, top[6] = {1, 0, 0, 0, 1, 0};
    ASSERT_EQ(0, uc6434("FRONT_D", 4, NULL_TAG, front));
    ASSERT_EQ(0, uc6434("TOP_D", 4, NULL_TAG, top));
    tag_t front_member = place(drawing, "FRONT_D", 100, 100);
    tag_t top_member = place(drawing, "TOP_D", 300, 100);
    const double front_rect[4] = {60, 60, 140, 140};
    ASSERT_EQ(0, UF_DRAW_define_view_manual_rect(front_member, front_rect));
    (void)top_member;
    // Done after both views were placed, so FRONT_D@1 loses an object it was showing. This is what
    // makes the listing call that view and its drawing out of date.
    ASSERT_EQ(0, uc6402("TOP_D@2", line));
    ASSERT_EQ(0, uc6400("FRONT_D@1", point));
    const double stretch[2] = {0.2, 0.4};
    ASSERT_EQ(0, uc6406("FRONT_D@1", arc, stretch, -1, DASHED, -1));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());

    program_run run = run_program(NXPART_LIST_PROGRAM, {file}, dir.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    // The stretch is expected in 17 significant digits, 0.20000000000000001 for 0.2, which is
    // enough to read the same double back.
    const std::string dashed = std::to_string(DASHED);
    // The line left FRONT_D@1 when it was made dependent in TOP_D@2: that
    // view and its drawing are out of date until updated.
    for (const std::string &want :
         {std::string("name 'SHEET 1' size 420 297 scale 1 units mm angle third current out of date\n"),
          std::string("name 'SHEET 1@0'\n  view orientation 1 0 0 0 1 0 0 0 1"),
          std::string("name 'FRONT_D@1'\n  view orientation 1 0 0 0 0 1 0 -1 0 centre 0 0 0 scale 1 clip 1 1 0 0\n"
                      "  member of 'SHEET 1' at 100 100 scale 1 rect 60 60 140 140 out of date\n"),
          std::string("name 'TOP_D@2'\n  view orientation 1 0 0 0 1 0 0 0 1 centre 0 0 0 scale 1 clip 1 1 0 0\n"
                      "  member of 'SHEET 1' at 300 100 scale 1\n"),
          std::string("line start 0 0 0 end 40 0 0\n  dependent in view 'TOP_D@2'\n"),
          std::string("point 20 10 0\n  erased in view 'FRONT_D@1'\n"),
          "  stretch 0.20000000000000001 0.40000000000000002 in view 'FRONT_D@1' colour -1 font " + dashed +
              " width -1\n"})
        EXPECT_NE(std::string::npos, run.output.find(want)) << want << "\n" << run.output;

    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    std::vector<tag_t> in_front = shown_in("FRONT_D@1"), in_top = shown_in("TOP_D@2");
    tag_t point_again = NULL_TAG, line_again = NULL_TAG, arc_again = NULL_TAG;
    // Starting from NULL_TAG this gives the first object of the type; the test made one point, one
    // line and one arc, so the first is the one meant.
    ASSERT_EQ(0, UF_MODL_ask_object(UF_point_type, 0, &point_again));
    ASSERT_EQ(0, UF_MODL_ask_object(UF_line_type, 0, &line_again));
    ASSERT_EQ(0, UF_MODL_ask_object(UF_circle_type, 0, &arc_again));
    EXPECT_FALSE(holds(in_front, point_again));
    EXPECT_FALSE(holds(in_front, line_again));
    EXPECT_TRUE(holds(in_front, arc_again));
    EXPECT_TRUE(holds(in_top, point_again));
    EXPECT_TRUE(holds(in_top, line_again));
    EXPECT_TRUE(holds(shown_in("Top"), point_again));
    // A view that no longer exists takes its states with it.
    ASSERT_EQ(0, uc6454("FRONT_D@1"));
    // Started at -1, so the 0 expected below has to come from the call. The restyled stretch of
    // the arc belonged to the deleted view and has gone with it.
    int n = -1;
    UF_VIEW_vde_data_t *edits = nullptr;
    ASSERT_EQ(0, UF_VIEW_ask_vde_data(arc_again, &n, &edits));
    EXPECT_EQ(0, n);
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    // Looks at the file's own text: the point's erasure in the deleted view must not be written
    // again.
    EXPECT_EQ(std::string::npos, read_file(file).find("\"erased\""));
}

// Saves a good part, changes one spot in its text at a time, and expects each result to be refused
// as damaged. The good file is opened at the end to show that the refusals come from the changes.
TEST_F(DrawingViewsTest, DamagedViewRecordsAreRefused)
{
    std::string file = path("to_damage.prt");
    tag_t part = NULL_TAG, drawing = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    tag_t line = make_line(0, 0, 1, 0);
    UF_DRAW_info_t a3 = a3_mm();
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &drawing));
    place(drawing, "Top", 10, 10);
    ASSERT_EQ(0, uc6402("Top@1", line));
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    const std::string bytes = read_file(file);
    // `from` must match the text as the part writer puts it, spacing included. In the last case
    // 9999 becomes the view, and the old value moves to a key "x", so the text stays well formed
    // and the reference alone is wrong.
    struct Case {
        const char *what, *from, *to;
    } cases[] = {
        {"a scale of 0", "\"scale\":1.0,", "\"scale\":0.0,"},
        {"a clipping status of 4", "\"clip\":[1,1,", "\"clip\":[4,1,"},
        {"an unknown edit", "\"kind\":\"dependent\"", "\"kind\":\"moved\""},
        {"an edit naming no view", "\"kind\":\"dependent\",\"view\":", "\"kind\":\"dependent\",\"view\":9999,\"x\":"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        size_t at = bytes.find(c.from);
        // If the wanted text is not in the file the case stops here. Otherwise it would go on to
        // open an unchanged file.
        ASSERT_NE(std::string::npos, at) << bytes;
        std::string damaged = bytes;
        // Replaces the first place found and starts from the good bytes each time, so the damages
        // do not add up.
        damaged.replace(at, std::strlen(c.from), c.to);
        write_file(path("damaged.prt"), damaged);
        UF_PART_load_status_t ls;
        EXPECT_EQ(NX_ERR_DAMAGED_PART_FILE, UF_PART_open(path("damaged.prt").c_str(), &part, &ls));
        UF_PART_free_load_status(&ls);
        UF_PART_close_all();
    }
    // The undamaged file opens.
    UF_PART_load_status_t ls;
    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &ls));
    UF_PART_free_load_status(&ls);
    ASSERT_EQ(0, UF_PART_close_all());
}

// Runs each call through the same four steps, with a dead tag, a good one, an armed failure and a
// good one again. The calls therefore have to work when repeated on the same objects.
TEST_F(DrawingViewsTest, DeadTagsAndInjectedFailuresGiveTheirStatus)
{
    tag_t part = NULL_TAG, drawing = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("failing_views.prt").c_str(), 1, &part));
    UF_DRAW_info_t a3 = a3_mm();
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &drawing));
    tag_t member = place(drawing, "Top", 10, 10), line = make_line(0, 0, 1, 0);
    // Made and deleted so that its tag was once valid. It serves as the dead tag for all calls,
    // whatever type of object they want.
    tag_t dead = make_line(0, 0, 2, 0);
    ASSERT_EQ(0, UF_OBJ_delete_object(dead));
    UF_DRAW_view_info_t info;
    ASSERT_EQ(0, UF_DRAW_initialize_view_info(&info));
    UF_DRAW_view_prfs_t display;
    ASSERT_EQ(0, UF_DRAW_ask_view_display(member, &display));
    UF_DRAW_sxview_prfs_t sx{1, 1, 1};
    const double at[2] = {0, 0}, rect[4] = {0, 0, 1, 1}, range[2] = {0, 0.5}, centre[3] = {0, 0, 0};
    const double dirs[6] = {1, 0, 0, 0, 1, 0}, factors[3] = {2, 2, 2}, m12[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const int settings[6] = {1, 1, 1, 1, 1, 1}, clip[2] = {1, 1}, one = 1, move = 1, layer = 0, no_trace = 2;
    double d3[3], d2[2], d4[4], s = 0;
    int n = 0, i2[2], i6[6];
    tag_t made = NULL_TAG, *list = nullptr;
    char a[UF_OBJ_NAME_BUFSIZE], b[UF_OBJ_NAME_BUFSIZE];
    UF_VIEW_vde_data_t *vde = nullptr;
    // Each call by name: what it answers for a dead tag (0 where it takes none) and when armed to fail.
    struct Call {
        const char *name;
        std::function<int(tag_t)> run;  // the tag to use: a good one, or dead
        tag_t good;
    } calls[] = {
        {"UF_DRAW_ask_num_views", [&](tag_t t) { return UF_DRAW_ask_num_views(t, &n); }, drawing},
        {"UF_DRAW_ask_views",
         [&](tag_t t) {
             // Freed within the call, then set to null, so that a later failing call that leaves
             // the pointer alone does not lead to the same array being freed twice.
             int r = UF_DRAW_ask_views(t, &n, &list);
             UF_free(list);
             list = nullptr;
             return r;
         },
         drawing},
        {"UF_DRAW_ask_view_display", [&](tag_t t) { return UF_DRAW_ask_view_display(t, &display); }, member},
        {"UF_DRAW_set_view_display", [&](tag_t t) { return UF_DRAW_set_view_display(t, &display); }, member},
        {"UF_DRAW_set_view_angle", [&](tag_t t) { return UF_DRAW_set_view_angle(t, 45); }, member},
        {"UF_DRAW_import_view_nocheck",
         [&](tag_t t) { return UF_DRAW_import_view_nocheck(t, view_tag("Front"), at, &info, &made); }, drawing},
        {"UF_DRAW_define_view_manual_rect", [&](tag_t t) { return UF_DRAW_define_view_manual_rect(t, rect); }, member},
        {"UF_DRAW_ask_view_borders", [&](tag_t t) { return UF_DRAW_ask_view_borders(t, d4); }, member},
        {"UF_DRAW_ask_sxview_display", [&](tag_t t) { return UF_DRAW_ask_sxview_display(t, &sx); }, member},
        {"UF_DRAW_set_sxview_display", [&](tag_t t) { return UF_DRAW_set_sxview_display(t, &sx); }, member},
        {"uc6400", [&](tag_t t) { return uc6400("Top@1", t); }, line},
        {"uc6402", [&](tag_t t) { return uc6402("Top@1", t); }, line},
        {"uc6401", [&](tag_t t) { return uc6401("", t); }, line},
        {"uc6406", [&](tag_t t) { return uc6406("Top@1", t, range, -1, 2, -1); }, line},
        {"UF_VIEW_ask_vde_data",
         [&](tag_t t) {
             int r = UF_VIEW_ask_vde_data(t, &n, &vde);
             UF_free(vde);
             vde = nullptr;
             return r;
         },
         line},
        {"uf5947",
         [&](tag_t t) {
             // The status comes back through a pointer, and starting at -1 shows a call that did
             // not set it. Both output tags go to the same variable, as neither is looked at.
             int st = -1;
             uf5947(m12, &t, &one, &move, &layer, &no_trace, &made, &made, &st);
             return st;
         },
         line},
        {"UF_DRAW_initialize_view_info", [&](tag_t) { return UF_DRAW_initialize_view_info(&info); }, NULL_TAG},
        {"UF_DRAW_create_simple_sxview",
         [&](tag_t) {
             // Refused without directions, unless armed to fail otherwise.
             int r = UF_DRAW_create_simple_sxview(drawing, 1, centre, centre, member, nullptr, at, &made);
             // The directions passed are zero vectors, so the expected refusal counts as success
             // here. The armed failure has a different code and comes through unchanged.
             return r == NX_ERR_BAD_ARGUMENT ? 0 : r;
         },
         NULL_TAG},
        {"uc6498", [&](tag_t) { return uc6498("SHEET 1", &n, nullptr); }, NULL_TAG},
        {"uc6450", [&](tag_t) { return uc6450("Top", "", 0, 0); }, NULL_TAG},
        {"uc6466", [&](tag_t) { return uc6466(a, b); }, NULL_TAG},
        {"uc6434", [&](tag_t) { return uc6434("Top@1", 4, NULL_TAG, dirs); }, NULL_TAG},
        {"uc6430", [&](tag_t) { return uc6430("Top@1", d3, &s); }, NULL_TAG},
        {"uc6431", [&](tag_t) { return uc6431("Top@1", centre, 1); }, NULL_TAG},
        {"uc6432", [&](tag_t) { return uc6432("Top@1", 1); }, NULL_TAG},
        {"uc6444", [&](tag_t) { return uc6444("Top@1", i6); }, NULL_TAG},
        {"uc6445", [&](tag_t) { return uc6445("Top@1", settings); }, NULL_TAG},
        {"uc6442", [&](tag_t) { return uc6442("Top@1", d2, &s); }, NULL_TAG},
        {"uc6443", [&](tag_t) { return uc6443("Top@1", at, 1); }, NULL_TAG},
        {"uc6484", [&](tag_t) { return uc6484("", "Top@1", at); }, NULL_TAG},
        {"uc6436", [&](tag_t) { return uc6436("Top@1", i2, d2); }, NULL_TAG},
        {"uc6437", [&](tag_t) { return uc6437("Top@1", clip, d2); }, NULL_TAG},
        {"uf5944",
         [&](tag_t) {
             int st = -1;
             double m[12];
             uf5944(&one, factors, centre, m, &st);
             return st;
         },
         NULL_TAG},
    };
    for (const Call &c : calls) {
        SCOPED_TRACE(c.name);
        if (c.good != NULL_TAG) {
            EXPECT_EQ(NX_ERR_BAD_TAG, c.run(dead));
        }
        EXPECT_EQ(0, c.run(c.good));
        nx_test_fail_next(c.name, NX_ERR_BAD_STATE);
        // The armed failure must come out even though the tag is good, and the following call
        // shows that it was used up.
        EXPECT_EQ(NX_ERR_BAD_STATE, c.run(c.good));
        EXPECT_EQ(0, c.run(c.good));  // one failure only
    }
    ASSERT_EQ(0, UF_PART_close_all());
}

// Perspective is set through a builder, read back after a reopening, and then the ways a builder
// can be misused are tried. These calls report by throwing nx_open::exception rather than by a
// status.
TEST_F(DrawingViewsTest, TheEditViewSettingsBuilderTurnsPerspectiveOnDraftingViews)
{
    std::string file = path("perspective.prt");
    tag_t part = NULL_TAG, drawing = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    UF_DRAW_info_t a3 = a3_mm();
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &drawing));
    place(drawing, "Top", 100, 100);
    place(drawing, "Front", 300, 100);
    // As a writer turns perspective on: find the view, one builder for it, flip, commit, destroy.
    nx_open::drafting_view front = nx_open::find_drafting_view(part, "Front@2");
    // The part and the list of views are given together, here with one view. Nothing on the view
    // is expected to change until the commit.
    nx_open::edit_view_settings_builder b = nx_open::create_drawing_edit_view_settings_builder(part, {front});
    nx_open::process_for_multiple_objects_settings({&b});
    EXPECT_FALSE(nx_open::perspective(b));
    nx_open::set_perspective(b, true);
    nx_open::commit(b);
    nx_open::destroy(b);
    reopen(file);
    part = UF_PART_ask_display_part();
    std::vector<nx_open::drafting_view> views = nx_open::drafting_views(part);
    ASSERT_EQ(2u, views.size());
    // The views come in the order they were placed, and Top@1 must be untouched because the
    // builder was made for Front@2 alone.
    EXPECT_EQ("Top@1", views[0].name);
    EXPECT_FALSE(nx_open::view_perspective(views[0].tag));
    EXPECT_TRUE(nx_open::view_perspective(views[1].tag));
    // A new builder starts from the view's setting.
    nx_open::edit_view_settings_builder again = nx_open::create_drawing_edit_view_settings_builder(part, {views[1]});
    EXPECT_TRUE(nx_open::perspective(again));

    // Turns a throw into its code, and gives 0 when nothing is thrown, so that every misuse can be
    // checked in one table.
    auto code_of = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const nx_open::exception &e) {
            return e.code;
        }
        return 0;
    };
    // Put together by hand from a modelling view's tag, because the lookup by name refuses such a
    // view.
    nx_open::drafting_view top_model{view_tag("Top"), "Top"};
    // The entries run in order while the table is built. The builder `again` is still used after
    // its commit was made to fail, and the last entry deletes its view first, so the codes depend
    // on that order.
    struct Case {
        const char *what;
        int code;
    } cases[] = {
        {"no such drafting view", code_of([&] { nx_open::find_drafting_view(part, "Top"); })},
        {"a modelling view", code_of([&] { nx_open::create_drawing_edit_view_settings_builder(part, {top_model}); })},
        {"no views", code_of([&] { nx_open::create_drawing_edit_view_settings_builder(part, {}); })},
        {"a destroyed builder", code_of([&] { nx_open::set_perspective(b, false); })},
        {"a destroyed builder processed", code_of([&] { nx_open::process_for_multiple_objects_settings({&b}); })},
        {"commit armed to fail", code_of([&] {
             nx_test_fail_next("Builder::Commit", NX_ERR_BAD_STATE);
             nx_open::set_perspective(again, false);
             nx_open::commit(again);
         })},
        {"a view deleted before commit", code_of([&] {
             ASSERT_EQ(0, uc6454("Front@2"));
             nx_open::commit(again);
         })},
    };
    // In the same order as the cases above; the loop's length comes from this list, so the two
    // must grow together.
    const int want[] = {NX_ERR_NOT_FOUND, NX_ERR_BAD_TAG,   NX_ERR_BAD_ARGUMENT, NX_ERR_BAD_STATE,
                        NX_ERR_BAD_STATE, NX_ERR_BAD_STATE, NX_ERR_BAD_TAG};
    for (size_t i = 0; i < sizeof want / sizeof want[0]; i++)
        EXPECT_EQ(want[i], cases[i].code) << cases[i].what;
    ASSERT_EQ(0, UF_PART_close_all());
}

// Makes objects once in the drawing display and once in the modelling display, and checks on which
// side each is seen. No call names the sheet: the current drawing decides.
TEST_F(DrawingViewsTest, WhatIsMadeInTheDrawingDisplayLiesOnTheCurrentDrawing)
{
    tag_t part = NULL_TAG, sheet1 = NULL_TAG, sheet2 = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("on_sheet.prt").c_str(), 1, &part));
    UF_DRAW_info_t a3 = a3_mm();
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &sheet1));
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 2", &a3, &sheet2));
    // SHEET 2 was made last, so SHEET 1 is made current by name before anything is drawn.
    ASSERT_EQ(0, uc6494("SHEET 1"));
    const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, centre[3] = {200, 150, 0};
    char text[] = "SHEET NOTE";
    char *lines[] = {text};
    double at[3] = {30, 40, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));
    // All four are made while SHEET 1 is displayed, so a note and plain curves are treated alike.
    tag_t on_sheet[] = {note, make_point(10, 10, 0), make_line(0, 0, 420, 297), make_arc(flat, centre, 50, 0, PI)};
    // From here new objects belong to the model. The line made next must be seen in Top and not on
    // the sheet.
    ASSERT_EQ(0, UF_DRAW_set_display_state(UF_DRAW_MODELING_STATE));
    tag_t in_model = make_line(0, 0, 5, 5);
    for (tag_t t : on_sheet) {
        int dependent = 0;
        char view[UF_OBJ_NAME_BUFSIZE];
        ASSERT_EQ(0, uc6409(t, &dependent, view));
        EXPECT_EQ(1, dependent) << t;
        EXPECT_STREQ("SHEET 1@0", view);
        EXPECT_TRUE(holds(shown_in("SHEET 1@0"), t)) << t;
        EXPECT_FALSE(holds(shown_in("SHEET 2@0"), t)) << t;
        EXPECT_FALSE(holds(shown_in("Top"), t)) << t;
    }
    EXPECT_TRUE(holds(shown_in("Top"), in_model));
    EXPECT_FALSE(holds(shown_in("SHEET 1@0"), in_model));
    // The drawing's coordinates are kept as given (mm on the sheet).
    UF_CURVE_line_t l;
    ASSERT_EQ(0, UF_CURVE_ask_line_data(on_sheet[2], &l));
    EXPECT_EQ(420, l.end_point[0]);
    EXPECT_EQ(297, l.end_point[1]);
    ASSERT_EQ(0, UF_PART_close_all());
}

// The sheet view's name is the drawing's name plus "@0", so renaming a drawing renames a view as
// well. That second name has to be free and short enough too, which explains the refusals below.
TEST_F(DrawingViewsTest, ADrawingRenamedOrDeletedTakesItsViewsAlong)
{
    tag_t part = NULL_TAG, sheet = NULL_TAG, other = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("renamed.prt").c_str(), 1, &part));
    UF_DRAW_info_t a3 = a3_mm();
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &sheet));
    char text[] = "ON SHEET 1";
    char *lines[] = {text};
    double at[3] = {30, 40, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));
    tag_t member = place(sheet, "Top", 100, 100);
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 2", &a3, &other));

    // The note is tied to the sheet view, so after this it has to report the new name without
    // having been touched itself.
    ASSERT_EQ(0, UF_OBJ_set_name(sheet, "SHEET A"));
    tag_t found = NULL_TAG;
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_VIEW_ask_tag_of_view_name("SHEET 1@0", &found));
    tag_t renamed_sheet = view_tag("SHEET A@0");
    UF_VIEW_type_t type = -1;
    UF_VIEW_subtype_t subtype = -1;
    ASSERT_EQ(0, UF_VIEW_ask_type(renamed_sheet, &type, &subtype));
    EXPECT_EQ(UF_VIEW_DRAWING_SHEET_TYPE, type);
    int dependent = 0;
    char view[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(0, uc6409(note, &dependent, view));
    EXPECT_STREQ("SHEET A@0", view);
    EXPECT_TRUE(holds(shown_in("SHEET A@0"), note));
    // The old name is free again; a name whose sheet view another view holds is not.
    tag_t again = NULL_TAG;
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET 1", &a3, &again));
    // A modelling view may bear a name that looks like a sheet view's. Renaming a drawing to SHEET
    // 3 would need exactly this name and is refused.
    ASSERT_EQ(0, uc6450("Top", "SHEET 3@0", 0, 0));
    EXPECT_EQ(NX_ERR_EXISTS, UF_OBJ_set_name(other, "SHEET 3"));
    // One character short of the limit, so the name itself would fit, but with "@0" added it is
    // one character too long.
    EXPECT_EQ(NX_ERR_NAME_TOO_LONG, UF_OBJ_set_name(other, std::string(UF_OBJ_NAME_NCHARS - 1, 'S').c_str()));
    // Called for its own check: after both refusals the sheet view must still go by the old name.
    view_tag("SHEET 2@0");

    // Deleting a drawing deletes its sheet and member views; its name can be used again.
    ASSERT_EQ(0, UF_OBJ_delete_object(sheet));
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_VIEW_ask_tag_of_view_name("SHEET A@0", &found));
    EXPECT_EQ(NX_ERR_NOT_FOUND, UF_VIEW_ask_tag_of_view_name("Top@1", &found));
    EXPECT_NE(3, UF_OBJ_ask_status(member));  // no longer alive
    ASSERT_EQ(0, UF_DRAW_create_drawing("SHEET A", &a3, &sheet));
    ASSERT_EQ(0, UF_PART_close_all());
}

// A moved arc gets its plane turned, and that turned plane has to be written to the file and read
// back, not just the centre.
TEST_F(DrawingViewsTest, MovedArcsSaveAndReopenWithTheirTurnedPlanes)
{
    tag_t part = NULL_TAG;
    const std::string file = path("moved_arcs.prt");
    ASSERT_EQ(0, UF_PART_new(file.c_str(), 1, &part));
    // A quarter turn about Z moved by (100, 50, 0) (mm), as an arc laid on
    // a drawing is moved.
    const double turn[12] = {0, -1, 0, 100, 1, 0, 0, 50, 0, 0, 1, 0};
    const double flat[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, centre[3] = {10, 0, 0};
    const int one = 1, move = 1, own_layer = 0, no_trace = 2;
    tag_t arc = make_arc(flat, centre, 2.5, 0, PI), copy = NULL_TAG, trace = NULL_TAG;
    int status = -1;
    // The matrix takes (x, y) to (100 - y, 50 + x), so the centre (10, 0) goes to (100, 60), and
    // the direction (1, 0, 0) turns to (0, 1, 0).
    uf5947(turn, &arc, &one, &move, &own_layer, &no_trace, &copy, &trace, &status);
    ASSERT_EQ(0, status);
    char name[UF_OBJ_NAME_BUFSIZE] = "MOVED";
    // The name is the way to find the arc again, since its tag does not outlive the reopening.
    ASSERT_EQ(0, UF_OBJ_set_name(arc, name));
    reopen(file);
    tag_t found = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_by_name("MOVED", &found));
    UF_CURVE_arc_t a;
    ASSERT_EQ(0, UF_CURVE_ask_arc_data(found, &a));
    double m[9];
    ASSERT_EQ(0, UF_CSYS_ask_matrix_values(a.matrix_tag, m));
    // The record's centre is in the matrix's own coordinates.
    EXPECT_NEAR(100, a.arc_center[0] * m[0] + a.arc_center[1] * m[3] + a.arc_center[2] * m[6], 1e-12);
    EXPECT_NEAR(60, a.arc_center[0] * m[1] + a.arc_center[1] * m[4] + a.arc_center[2] * m[7], 1e-12);
    // The plane's X axis turned onto Y (unit vector).
    EXPECT_NEAR(0, m[0], 1e-12);
    EXPECT_NEAR(1, m[1], 1e-12);
    ASSERT_EQ(0, UF_PART_close_all());
}
