// The PMI example of make_example_part (tools/make_example_pmi.h).
#include "tools/make_example_pmi.h"

#include "tests/support/nx/nx_gdt_example.h"
#include "tests/support/nx/nx_pmi_example.h"

#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_ui.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A copy of the Top view turned about its Z axis by `degrees`.
int turned_top_view(const char *name, double degrees, tag_t *view)
{
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double axes[6] = {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0};
    int status = uc6450("Top", name, 0, 0);
    if (status == 0)
        status = uc6434(name, 4, NULL_TAG, axes);
    if (status == 0)
        status = UF_VIEW_ask_tag_of_view_name(name, view);
    return status;
}

// A PMI note at (x, y) on the top face's plane (z = 5), shown in `views`,
// its lines in entries of `entries` lines each (none: one entry).
void add_top_plane_note(tag_t part, double x, double y, const std::vector<tag_t> &views,
                        const std::vector<std::string> &texts, const std::vector<int> &entries)
{
    nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_NOTE, NULL_TAG);
    const double plane[9] = {x, y, 5, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 9; i++)
        b.data.plane[i] = plane[i];
    b.data.origin[0] = x, b.data.origin[1] = y, b.data.origin[2] = 5;
    b.data.views = views;
    b.data.texts = texts;
    b.data.text_entries = entries;
    nx_open::commit(b);
    nx_open::destroy(b);
}

// Two notes on the top face's plane (z = 5) for the orientation check: one
// shown in two views turned 180 degrees about their Z axes, one in a view
// turned 45 degrees and in the first of those. The check counts the 45
// degree view's 0.707 oblique only below 0.293, that is in the first of
// three passes (T/3) of a note shown in more than one view, and a pass's
// statuses stand only when it finds a flipped view (or is the last): shown
// in that view alone, or beside straight views, the note reads "ok". The
// example's other objects stay as they are.
int add_orientation_notes()
{
    tag_t turned[2] = {NULL_TAG, NULL_TAG}, oblique = NULL_TAG;
    int status = turned_top_view("TOP_180_A", 180, &turned[0]);
    if (status == 0)
        status = turned_top_view("TOP_180_B", 180, &turned[1]);
    if (status == 0)
        status = turned_top_view("TOP_45", 45, &oblique);
    if (status != 0)
        return status;
    try {
        const tag_t part = nx_open::display_part();
        add_top_plane_note(part, 5, 20, {turned[0], turned[1]}, {"TURNED NOTE"}, {});
        add_top_plane_note(part, 15, 20, {oblique, turned[0]}, {"OBLIQUE NOTE"}, {});
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

// Curves beside the block, in part units, for the readers that draw NX
// curves into annotations: a sketch of three lines and a half arc on XY, a
// straight spline and a spline that is a quarter circle.
int add_annotation_curves()
{
    auto line = [](double x0, double y0, double x1, double y1, tag_t *t) {
        UF_CURVE_line_t l = {{x0, y0, 0}, {x1, y1, 0}};
        return UF_CURVE_create_line(&l, t);
    };
    tag_t geoms[4] = {NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG};
    int status = line(40, 0, 50, 0, &geoms[0]);
    if (status == 0)
        status = line(50, 0, 50, 10, &geoms[1]);
    if (status == 0)
        status = line(50, 10, 40, 0, &geoms[2]);
    const double top[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    UF_CURVE_arc_t arc = {};
    if (status == 0)
        status = UF_CSYS_create_matrix(top, &arc.matrix_tag);
    arc.arc_center[0] = 45, arc.arc_center[1] = 20, arc.radius = 3, arc.end_angle = 3.14159265358979323846;
    if (status == 0)
        status = UF_CURVE_create_arc(&arc, &geoms[3]);
    char name[UF_OBJ_NAME_BUFSIZE] = "CURVES_SKETCH";
    const double plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    tag_t open = NULL_TAG, sketch = NULL_TAG;
    if (status == 0)
        status = UF_SKET_initialize_sketch(name, &open);
    if (status == 0)
        status = UF_SKET_create_sketch(name, 2, plane, nullptr, nullptr, 1, &sketch);
    if (status == 0)
        status = UF_SKET_add_objects(sketch, 4, geoms);
    if (status == 0)
        status = UF_SKET_terminate_sketch();
    const double h = std::sqrt(0.5);
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    const double straight[12] = {40, 30, 0, 1, 45, 30, 0, 1, 50, 30, 0, 1};
    const double quarter[12] = {65, 0, 0, 1, 65 * h, 5 * h, 0, h, 60, 5, 0, 1};
    tag_t spline = NULL_TAG;
    if (status == 0)
        status = UF_MODL_create_spline(3, 3, knots, straight, &spline, nullptr, nullptr);
    if (status == 0)
        status = UF_MODL_create_spline(3, 3, knots, quarter, &spline, nullptr, nullptr);
    return status;
}

// Two horizontal linear dimensions on the top face's plane (z = 5): one
// shown in the two views turned 180 degrees about Z, one whose first
// extension line starts 0.2 above the plane.
int add_orientation_dimensions()
{
    tag_t turned[2] = {NULL_TAG, NULL_TAG}, top = NULL_TAG;
    int status = UF_VIEW_ask_tag_of_view_name("TOP_180_A", &turned[0]);
    if (status == 0)
        status = UF_VIEW_ask_tag_of_view_name("TOP_180_B", &turned[1]);
    if (status == 0)
        status = UF_VIEW_ask_tag_of_view_name("Top", &top);
    if (status != 0)
        return status;
    try {
        const tag_t part = nx_open::display_part();
        auto dimension = [&](const char *text, double x, double y, const std::vector<tag_t> &views, double lift) {
            nx_open::pmi_builder b = nx_open::create_pmi_builder(part, nx_open::PMI_LINEAR_DIMENSION, NULL_TAG);
            b.data.measurement_method = nx_open::PMI_METHOD_HORIZONTAL;
            const double plane[9] = {x, y, 5, 1, 0, 0, 0, 1, 0};
            for (int i = 0; i < 9; i++)
                b.data.plane[i] = plane[i];
            b.data.origin[0] = x, b.data.origin[1] = y, b.data.origin[2] = 5;
            b.data.views = views;
            b.data.texts = {text};
            b.data.value = 10;
            nx_open::pmi_line_component leg, line, other;
            const double ends[3][6] = {{x - 5, y - 6, 5 + lift, x - 5, y + 1, 5},
                                       {x - 5, y, 5, x + 5, y, 5},
                                       {x + 5, y - 6, 5, x + 5, y + 1, 5}};
            nx_open::pmi_line_component *parts[3] = {&leg, &line, &other};
            for (int k = 0; k < 3; k++)
                for (int c = 0; c < 3; c++) {
                    parts[k]->start[c] = ends[k][c];
                    parts[k]->end[c] = ends[k][3 + c];
                }
            b.data.line_components = {leg, line, other};
            b.data.arrow_components = {{0, {x - 5, y, 5}, 3.14159265358979323846}, {0, {x + 5, y, 5}, 0}};
            nx_open::commit(b);
            nx_open::destroy(b);
        };
        dimension("10", 10, 30, {turned[0], turned[1]}, 0);
        dimension("10", 30, 30, {top}, 0.2);
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

// A 3D centre line of the hole, 2 part units past either end, in blue.
int add_hole_centerline(const nxb_pmi_example &made)
{
    uf_list_p_t list = nullptr;
    int status = UF_MODL_ask_body_faces(made.body, &list), n = 0;
    if (status == 0)
        status = UF_MODL_ask_list_count(list, &n);
    tag_t wall = NULL_TAG;
    for (int i = 0; status == 0 && i < n && wall == NULL_TAG; i++) {
        tag_t face = NULL_TAG;
        int type = 0;
        if (UF_MODL_ask_list_item(list, i, &face) == 0 && UF_MODL_ask_face_type(face, &type) == 0 &&
            type == UF_MODL_CYLINDRICAL_FACE)
            wall = face;
    }
    UF_MODL_delete_list(&list);
    if (status != 0 || wall == NULL_TAG)
        return status != 0 ? status : NX_ERR_NOT_FOUND;
    try {
        nx_open::pmi_builder b =
            nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_CENTERLINE_3D, NULL_TAG);
        b.data.face = wall;
        b.data.extensions[0] = b.data.extensions[1] = 2;
        b.data.centerline_color[2] = 1;
        nx_open::commit(b);
        nx_open::destroy(b);
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

// A custom symbol drawn by a sketch on the top face (z = 5): two lines
// and a circle.
int add_sketch_symbol()
{
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, sketch_plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 5};
    tag_t matrix = NULL_TAG, curves[3] = {NULL_TAG, NULL_TAG, NULL_TAG}, sketch = NULL_TAG;
    UF_CURVE_line_t a = {{2, 2, 5}, {6, 2, 5}}, b = {{6, 2, 5}, {4, 5, 5}};
    int status = UF_CSYS_create_matrix(m, &matrix);
    if (status == 0)
        status = UF_CURVE_create_line(&a, &curves[0]);
    if (status == 0)
        status = UF_CURVE_create_line(&b, &curves[1]);
    UF_CURVE_arc_t circle = {matrix, 0, 2 * 3.14159265358979323846, {4, 3, 5}, 1};
    if (status == 0)
        status = UF_CURVE_create_arc(&circle, &curves[2]);
    char name[UF_OBJ_NAME_BUFSIZE] = "SYMBOL_SKETCH";
    if (status == 0)
        status = UF_SKET_initialize_sketch(name, &sketch);
    if (status == 0)
        status = UF_SKET_create_sketch(name, 2, sketch_plane, nullptr, nullptr, 0, &sketch);
    if (status == 0)
        status = UF_SKET_add_objects(sketch, 3, curves);
    if (status == 0)
        status = UF_SKET_terminate_sketch();
    if (status != 0)
        return status;
    try {
        nx_open::pmi_builder s =
            nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_CUSTOM_SYMBOL, NULL_TAG);
        const double plane[9] = {4, 3, 5, 1, 0, 0, 0, 1, 0};
        for (int i = 0; i < 9; i++)
            s.data.plane[i] = plane[i];
        s.data.origin[0] = 4, s.data.origin[1] = 3, s.data.origin[2] = 5;
        s.data.sketch = sketch;
        nx_open::commit(s);
        nx_open::destroy(s);
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

// A rectangular region on the top face (z = 5) from (14, 6) to (19, 9):
// its four edges, two hatch lines and its corner as origin.
int add_top_region()
{
    const double c[4][3] = {{14, 6, 5}, {19, 6, 5}, {19, 9, 5}, {14, 9, 5}};
    std::vector<tag_t> boundary(4), hatch(2);
    tag_t origin = NULL_TAG;
    int status = UF_CURVE_create_point(c[0], &origin);
    for (int k = 0; k < 4 && status == 0; k++) {
        UF_CURVE_line_t l = {{c[k][0], c[k][1], 5}, {c[(k + 1) % 4][0], c[(k + 1) % 4][1], 5}};
        status = UF_CURVE_create_line(&l, &boundary[k]);
    }
    UF_CURVE_line_t h1 = {{14, 6, 5}, {17, 9, 5}}, h2 = {{16, 6, 5}, {19, 9, 5}};
    if (status == 0)
        status = UF_CURVE_create_line(&h1, &hatch[0]);
    if (status == 0)
        status = UF_CURVE_create_line(&h2, &hatch[1]);
    if (status != 0)
        return status;
    try {
        nx_open::pmi_builder r = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_REGION, NULL_TAG);
        const double plane[9] = {14, 6, 5, 1, 0, 0, 0, 1, 0};
        for (int i = 0; i < 9; i++)
            r.data.plane[i] = plane[i];
        r.data.origin[0] = 14, r.data.origin[1] = 6, r.data.origin[2] = 5;
        r.data.region_type = 0;
        r.data.region_origin = origin;
        r.data.boundary_curves = boundary;
        r.data.hatch_curves = hatch;
        nx_open::commit(r);
        nx_open::destroy(r);
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

// A line weld with its origin point at (20, 0, 5), above the block's front
// right edge, and a leader to that edge's middle seen in the Top view.
int add_edge_weld(const nxb_pmi_example &made)
{
    const double at[3] = {20, 0, 5}, mid[3] = {20, 0, 2.5};
    tag_t point = NULL_TAG, top = NULL_TAG;
    int status = UF_CURVE_create_point(at, &point);
    if (status == 0)
        status = UF_VIEW_ask_tag_of_view_name("Top", &top);
    if (status != 0)
        return status;
    try {
        nx_open::pmi_builder w = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_LINE_WELD, NULL_TAG);
        const double plane[9] = {20, 0, 5, 1, 0, 0, 0, 1, 0};
        for (int i = 0; i < 9; i++)
            w.data.plane[i] = plane[i];
        w.data.origin[0] = 20, w.data.origin[2] = 5;
        w.data.weld_origin_point = point;
        w.data.texts = {"WELD"};
        nx_open::pmi_builder_add_leader(w, made.edges[1], top, mid);
        nx_open::commit(w);
        nx_open::destroy(w);
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

// A second coordinate note of the point (10, 20, 0), shown with three
// decimals and its I, J and K lines ("I 0.000" ...), and a locator
// designator "A1" / "X" / "Y" on the top face with a leader to it, seen in
// the Top view.
int add_coordinate_lines_and_locator(const nxb_pmi_example &made)
{
    try {
        const tag_t part = nx_open::display_part();
        tag_t top = nx_open::find_modeling_view(part, "Top").tag;
        nx_open::pmi_builder c = nx_open::create_pmi_builder(part, nx_open::PMI_COORDINATE_NOTE, NULL_TAG);
        nx_open::pmi_builder_plane_from_face(c, made.top_face);
        c.data.origin[0] = 10, c.data.origin[1] = 30, c.data.origin[2] = 5;
        c.data.views = {top};
        c.data.point[0] = 10, c.data.point[1] = 20, c.data.point[2] = 0;
        c.data.decimal_place = 3;
        const char *axes[6] = {"X ", "Y ", "Z ", "I ", "J ", "K "};
        for (int k = 0; k < 6; k++)
            c.data.coordinate[k] = {true, axes[k], ""};
        const double at_point[3] = {10, 20, 0};
        nx_open::pmi_builder_add_leader(c, NULL_TAG, top, at_point);
        nx_open::pmi_value cv;
        cv.title = "Coordinate Note";
        cv.strings = {"X 10.000", "Y 20.000", "Z 0.000"};
        c.data.values = {cv};
        nx_open::commit(c);
        nx_open::destroy(c);

        nx_open::pmi_builder l = nx_open::create_pmi_builder(part, nx_open::PMI_LOCATOR_DESIGNATOR, NULL_TAG);
        nx_open::pmi_builder_plane_from_face(l, made.top_face);
        l.data.origin[0] = 25, l.data.origin[1] = 2, l.data.origin[2] = 5;
        l.data.views = {top};
        const char *texts[4] = {"", "A1", "X", "Y"};
        for (int i = 0; i < 4; i++) {
            nx_open::pmi_value v;
            v.title = i == 0 ? "" : "Line " + std::to_string(i);
            if (*texts[i])
                v.strings = {texts[i]};
            l.data.values.push_back(v);
        }
        const double on_top[3] = {18, 2, 5};
        nx_open::pmi_builder_add_leader(l, made.top_face, top, on_top);
        l.data.associativities.push_back({made.top_face, top, {18, 2, 5}});
        nx_open::commit(l);
        nx_open::destroy(l);
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

// Two notes more on the top face's plane (z = 5): one shown in a view
// turned 180 degrees about Z and in the Top view, which the orientation
// check leaves as it is (a straight view besides the flipped one), and one
// whose two lines are two entries of its text information, as NX gives a
// note whose lettering changes from one line to the next.
int add_mixed_view_and_two_entry_notes()
{
    try {
        const tag_t part = nx_open::display_part();
        const tag_t turned = nx_open::find_modeling_view(part, "TOP_180_A").tag;
        const tag_t top = nx_open::find_modeling_view(part, "Top").tag;
        add_top_plane_note(part, 5, 40, {turned, top}, {"HALF TURNED NOTE"}, {});
        add_top_plane_note(part, 5, 50, {top}, {"FIRST ENTRY", "SECOND ENTRY"}, {1, 1});
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

// A cylindrical region on the hole's wall (radius 3 about (10, 5)) from
// z = 1 to z = 4: its two rims and the seam between them, with the seam's
// top as origin, in the plane touching the wall along the seam.
int add_hole_region()
{
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, seam_top[3] = {13, 5, 4};
    const double pi = 3.14159265358979323846;
    tag_t matrix = NULL_TAG, origin = NULL_TAG;
    std::vector<tag_t> boundary(3);
    int status = UF_CSYS_create_matrix(m, &matrix);
    UF_CURVE_arc_t top = {matrix, 0, 2 * pi, {10, 5, 4}, 3}, bottom = {matrix, 0, 2 * pi, {10, 5, 1}, 3};
    UF_CURVE_line_t seam = {{13, 5, 1}, {13, 5, 4}};
    if (status == 0)
        status = UF_CURVE_create_arc(&top, &boundary[0]);
    if (status == 0)
        status = UF_CURVE_create_arc(&bottom, &boundary[1]);
    if (status == 0)
        status = UF_CURVE_create_line(&seam, &boundary[2]);
    if (status == 0)
        status = UF_CURVE_create_point(seam_top, &origin);
    if (status != 0)
        return status;
    try {
        nx_open::pmi_builder r = nx_open::create_pmi_builder(nx_open::display_part(), nx_open::PMI_REGION, NULL_TAG);
        const double plane[9] = {13, 5, 4, 0, 1, 0, 0, 0, 1};
        for (int i = 0; i < 9; i++)
            r.data.plane[i] = plane[i];
        r.data.origin[0] = 13, r.data.origin[1] = 5, r.data.origin[2] = 4;
        r.data.region_type = 3;
        r.data.region_origin = origin;
        r.data.boundary_curves = boundary;
        nx_open::commit(r);
        nx_open::destroy(r);
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    return 0;
}

}  // namespace

bool wants_pmi_example(int argc, char **argv)
{
    return argc >= 2 && (std::strcmp(argv[1], "--pmi") == 0 || std::strcmp(argv[1], "--gdt") == 0);
}

int make_example_pmi(int argc, char **argv)
{
    bool inch = argc == 4 && std::strcmp(argv[2], "--inch") == 0;
    // --gdt: the PMI example with GD&T on its block (nx_gdt_example.h).
    const bool gdt = std::strcmp(argv[1], "--gdt") == 0;
    if (argc != 3 && !inch) {
        std::fputs("usage: make_example_part --pmi [--inch] PART.prt | --gdt [--inch] PART.prt\n", stderr);
        return 2;
    }
    int status = UF_initialize();
    nxb_pmi_example made;
    if (status == 0)
        status = nxb_build_pmi_example(argv[argc - 1], inch ? 2 : 1, false, &made);
    if (status == 0)
        status = add_orientation_notes();
    if (status == 0)
        status = add_annotation_curves();
    if (status == 0)
        status = add_orientation_dimensions();
    if (status == 0)
        status = add_hole_centerline(made);
    if (status == 0)
        status = add_sketch_symbol();
    if (status == 0)
        status = add_top_region();
    if (status == 0)
        status = add_edge_weld(made);
    if (status == 0)
        status = add_coordinate_lines_and_locator(made);
    if (status == 0)
        status = add_mixed_view_and_two_entry_notes();
    if (status == 0)
        status = add_hole_region();
    if (status == 0 && gdt)
        status = nxb_add_gdt_example(made, nullptr);
    if (status == 0)
        status = UF_PART_save();
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(status, message);
        std::fprintf(stderr, "make_example_part: %s (%d)\n", message, status);
        return 1;
    }
    UF_terminate();
    return 0;
}
