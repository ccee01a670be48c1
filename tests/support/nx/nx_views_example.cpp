// The example NX parts of model views and of drawing views.
#include "tests/support/nx/nx_views_example.h"
#include "tests/support/nx/nx_part_builder.h"

#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_patt.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds two separate example parts, one of model views and one of drawing views, each beside a
// bolt.prt that it writes first. Both save through finish, which closes the session unless the
// caller wants the tags. In each, geometry and views come first, and the edits that belong to a
// view follow, addressed by the view's name or tag. The macro ends the enclosing function with the
// first nonzero status, so out is filled only when everything, saving included, has succeeded.
#define NXB_TRY(call)             \
    do {                          \
        int nxb_status_ = (call); \
        if (nxb_status_ != 0)     \
            return nxb_status_;   \
    } while (0)

// The slash is kept so that a file name can be appended directly: "/tmp/a.prt" gives "/tmp/", and
// a bare "a.prt" gives an empty string.
std::string folder_of(const char *path)
{
    std::string file = path;
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// bolt.prt: a line from the origin 20 mm up z and a point 5 mm above its tip;
// with `sheet`, also a drawing BOLT_SHEET of its own, as a symbol part drawn
// and kept with its drawing holds one.
int write_bolt(const std::string &file, bool sheet = false)
{
    // The example's own file, written anew.
    std::remove(file.c_str());
    nxb_object shaft;
    shaft.type = UF_line_type;
    shaft.values = {0, 0, 0, 0, 0, 20};
    shaft.name = "SHAFT";
    nxb_object tip;
    tip.type = UF_point_type;
    tip.values = {0, 0, 25};
    tip.name = "TIP";
    // With a sheet the part has to stay open to receive its drawing, and is saved after that;
    // without one the builder finishes the file itself.
    NXB_TRY(nxb_build_part(file, 1, {shaft, tip}, nullptr, !sheet));
    if (sheet) {
        UF_DRAW_info_t a4{};
        a4.size[0] = 297, a4.size[1] = 210;  // mm
        a4.drawing_scale = 1, a4.drawing_units = 1, a4.projection_angle = 2;
        tag_t drawing = NULL_TAG;
        NXB_TRY(UF_DRAW_create_drawing("BOLT_SHEET", &a4, &drawing));
        NXB_TRY(UF_PART_save());
    }
    return UF_PART_close_all();
}

// The component is named by file name alone, so bolt.prt belongs in the same folder as the part
// that uses it.
nxb_object instance(const char *name, double x)
{
    nxb_object o;
    o.type = UF_occ_instance_type;
    o.text = "bolt.prt";
    o.name = name;
    o.values = {x, 0, 0};
    return o;
}

int finish(bool keep)
{
    NXB_TRY(UF_PART_save());
    return keep ? 0 : UF_PART_close_all();
}

}  // namespace

int nxb_build_views_example(const char *path, nxb_views_example *out)
{
    nxb_views_example ex;
    NXB_TRY(UF_initialize());
    // The bolt is written and closed before the part whose instances refer to it is built.
    NXB_TRY(write_bolt(folder_of(path) + "bolt.prt"));

    nxb_object hidden_line;
    hidden_line.type = UF_line_type;
    hidden_line.values = {0, 0, 0, 10, 0, 0};
    hidden_line.layer = 12;
    nxb_object moved;
    moved.type = NXB_EXPLOSION;
    moved.name = "Exploded 1";
    // Members are zero-based row indices in the table below: row 2 is BOLT_B, and the explosion
    // itself is row 3.
    moved.members = {2};
    moved.values = {-50, 0, 40};
    // Read as rows multiplying a column vector, this takes (1, 0, 0) to (0, 1, 0), a quarter turn
    // about z. The values above keep BOLT_B's x of -50 and raise it by 40.
    moved.matrix = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    std::vector<tag_t> tags;
    NXB_TRY(
        nxb_build_part(path, 1, {hidden_line, instance("BOLT_A", 50), instance("BOLT_B", -50), moved}, &tags, false));
    ex.part = UF_PART_ask_display_part();
    ex.layer12_line = tags[0], ex.bolt_a = tags[1], ex.bolt_b = tags[2], ex.explosion = tags[3];

    NXB_TRY(uc6450("Top", "MyView", 0, 0));
    NXB_TRY(UF_VIEW_ask_tag_of_view_name("MyView", &ex.my_view));
    const double origin[3] = {0, 0, 0};
    NXB_TRY(uc6431("MyView", origin, 1));
    int layers[256];
    for (int &l : layers)
        l = 1;
    // Layers count from 1 and the array from 0, so index 11 is layer 12, the layer of the hidden
    // line.
    layers[11] = 0;
    NXB_TRY(uc6447("MyView", 2, layers));
    const int clip_status[2] = {2, 2};
    const double clip[2] = {2, -2};
    NXB_TRY(uc6437("MyView", clip_status, clip));
    NXB_TRY(UF_VIEW_set_perspective(ex.my_view, 2, 500, nullptr));
    try {
        nx_open::camera_builder cb = nx_open::create_camera_builder(0, "CAM1");
        // Both points are set in one pass: the target becomes (0, 0, 0), and only the z of the
        // position gets 100.
        for (int i = 0; i < 3; i++)
            cb.values.target[i] = 0, cb.values.position[i] = i == 2 ? 100 : 0;
        ex.camera = cb.commit();
        nx_open::apply_camera_to_view(ex.camera, ex.my_view);
        // As the hide builder takes no view, MyView is selected first; otherwise BOLT_A would not
        // be hidden in the intended view.
        NXB_TRY(uc6449("MyView"));
        nx_open::hide_components_builder hb = nx_open::create_hide_components_builder(ex.part);
        hb.components = {UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, ex.bolt_a)};
        hb.commit();
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    NXB_TRY(UF_ASSEM_set_view_explosion(ex.my_view, ex.explosion));
    // MyView is published for disclosure, Front says it is not.
    NXB_TRY(UF_ATTR_set_bool_user_attribute(ex.my_view, "NX_Disclosure", UF_ATTR_NOT_ARRAY, TRUE, FALSE));
    tag_t front = NULL_TAG;
    NXB_TRY(UF_VIEW_ask_tag_of_view_name("Front", &front));
    NXB_TRY(UF_ATTR_set_bool_user_attribute(front, "NX_Disclosure", UF_ATTR_NOT_ARRAY, FALSE, FALSE));
    const double at[3] = {5, 5, 0};
    NXB_TRY(UF_CURVE_create_point(at, &ex.point));
    // The point is created in the model and only then made dependent in MyView.
    NXB_TRY(uc6402("MyView", ex.point));
    NXB_TRY(finish(out != nullptr));
    if (out != nullptr)
        *out = ex;
    return 0;
}

int nxb_build_drawing_views_example(const char *path, nxb_drawing_views_example *out)
{
    nxb_drawing_views_example ex;
    NXB_TRY(UF_initialize());
    std::string bolt = folder_of(path) + "bolt.prt";
    // This bolt carries its own drawing, and its part is closed again before the main part is
    // created.
    NXB_TRY(write_bolt(bolt, true));
    NXB_TRY(UF_PART_new(path, 1, &ex.part));
    UF_CURVE_line_t l = {{0, 0, 0}, {80, 0, 0}};
    NXB_TRY(UF_CURVE_create_line(&l, &ex.line));
    UF_CURVE_arc_t a{};
    tag_t wcs = NULL_TAG;
    NXB_TRY(UF_CSYS_ask_wcs(&wcs));
    // An arc needs a matrix for its plane; the one of the work coordinate system is used.
    NXB_TRY(UF_CSYS_ask_matrix_of_object(wcs, &a.matrix_tag));
    // A half circle in radians: from (60, 20) over (40, 40) to (20, 20).
    a.start_angle = 0, a.end_angle = 3.14159265358979323846;
    a.arc_center[0] = 40, a.arc_center[1] = 20;
    a.radius = 20;
    NXB_TRY(UF_CURVE_create_arc(&a, &ex.arc));

    UF_DRAW_info_t a3{};
    a3.size[0] = 420, a3.size[1] = 297;
    a3.drawing_scale = 1, a3.drawing_units = 1, a3.projection_angle = 2;
    NXB_TRY(UF_DRAW_create_drawing("SHT1", &a3, &ex.drawing));
    tag_t front = NULL_TAG;
    // The drawing gets a copy named FRONT, and the member view made from it is a further view with
    // its own tag.
    NXB_TRY(uc6450("Front", "FRONT", 0, 0));
    NXB_TRY(UF_VIEW_ask_tag_of_view_name("FRONT", &front));
    UF_DRAW_view_info_t info;
    NXB_TRY(UF_DRAW_initialize_view_info(&info));
    // The manual boundary is a square of 100 by 100 whose middle is the reference point (150,
    // 150).
    const double ref[2] = {150, 150}, rect[4] = {100, 100, 200, 200};
    NXB_TRY(UF_DRAW_import_view_nocheck(ex.drawing, front, ref, &info, &ex.front));
    NXB_TRY(UF_DRAW_set_view_angle(ex.front, 30));
    NXB_TRY(UF_DRAW_define_view_manual_rect(ex.front, rect));
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    // The calls below address the member view by name, and importing it gave only a tag, so its
    // name is read back. The same name serves the section lines and the second pattern later on.
    NXB_TRY(UF_OBJ_ask_name(ex.front, name));
    NXB_TRY(uc6400(name, ex.line));
    // The stretch is given as fractions of the arc: on this half circle 0.25 to 0.75 covers 45 to
    // 135 degrees.
    const double stretch[2] = {0.25, 0.75};
    NXB_TRY(uc6406(name, ex.arc, stretch, -1, 2, -1));

    // SX@2, the section of FRONT@1 along its simple section line, drawn as
    // NX draws one: on the sheet (drawing mm, z 0), its directions the
    // drawing's. The cut runs down the sheet at x 190, where FRONT@1 shows
    // the model's x 40 (the arc's centre); the arrows look along +x, the
    // first drawn towards the cut, the last away from it.
    tag_t right = NULL_TAG, sx = NULL_TAG;
    NXB_TRY(uc6450("Right", "SX", 0, 0));
    NXB_TRY(UF_VIEW_ask_tag_of_view_name("SX", &right));
    const double sx_ref[2] = {320, 150};
    NXB_TRY(UF_DRAW_import_view_nocheck(ex.drawing, right, sx_ref, &info, &sx));
    // Each row is one segment, start then end, and begins where the previous one stops. The types
    // below run parallel to these rows, so a segment added to one needs its entry in the other and
    // a new count in the section line call.
    const double pts[4][4] = {{175, 185, 190, 185}, {190, 185, 190, 150}, {190, 150, 190, 115}, {190, 115, 175, 115}};
    const int types[4] = {UF_DRAW_SXSEG_ARROW, UF_DRAW_SXSEG_CUT, UF_DRAW_SXSEG_CUT, UF_DRAW_SXSEG_ARROW};
    tag_t curves[4];
    for (int i = 0; i < 4; i++) {
        UF_CURVE_line_t seg = {{pts[i][0], pts[i][1], 0}, {pts[i][2], pts[i][3], 0}};
        NXB_TRY(UF_CURVE_create_line(&seg, &curves[i]));
        NXB_TRY(uc6402(name, curves[i]));
    }
    // The step direction follows the cut down the sheet from y 185 to y 115, and the arrow
    // direction is perpendicular to it.
    const double step[3] = {0, -1, 0}, arrow[3] = {1, 0, 0};
    NXB_TRY(nx_draw_create_sxline(ex.front, UF_DRAW_SIMPLE_SXLINE, step, arrow, 4, types, curves, &ex.sxline));
    // Both the section line and the member view SX have to exist before they are linked.
    NXB_TRY(nx_draw_add_sxview(ex.sxline, sx));
    ex.section_view = sx;

    // Nine rotation values, here the identity, then the origin (300, 60, 0) and the scale 2.
    const double placement[UF_PATT_PLACEMENT_VALUES] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 300, 60, 0, 2};
    NXB_TRY(uc5823(bolt.c_str(), "", 1, placement, &ex.pattern));
    // The bolt once more, standing in FRONT@1 (model mm) beside the cut.
    const double in_front[UF_PATT_PLACEMENT_VALUES] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 20, 0, -20, 2};
    // At scale 2 the bolt's 20 mm line becomes 40 mm long, so from z -20 it reaches z 20.
    NXB_TRY(uc5823(bolt.c_str(), "", 1, in_front, &ex.view_pattern));
    // Only this second pattern is made dependent in the member view; the first stays on the sheet.
    NXB_TRY(uc6402(name, ex.view_pattern));
    // Two lines of one character each.
    const int codes[] = {1, 1601, 1, 1701, 0};
    const double at[3] = {40, 250, 0};
    // In the codes each line is a count followed by that many characters: 1, 1601 is the first
    // line, 1, 1701 the second, and the 0 ends the list.
    NXB_TRY(uf5505(codes, 0, 1, 0.0, at, 0, 5.0, 4.0, 1.0, &ex.kanji));
    NXB_TRY(finish(out != nullptr));
    if (out != nullptr)
        *out = ex;
    return 0;
}
