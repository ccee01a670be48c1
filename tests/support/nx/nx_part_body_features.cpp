// Test support: the example part of body features NX makes through its
// builders (make_example_part --body-features): six sheets sewn into a
// cube, a B-rep read from a transmit file, a body through curves, a flange
// on a block's face, a skin, a subdivided face, a patched block, and a block
// and a sheet trimmed by datum planes, made through the stand-in's test hook
// over bodies the kernel made and through the trim and patch calls.
#include "tests/support/nx/nx_part_builder.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const double MM = 0.001;  // metres per millimetre
const double BF_PI = 3.14159265358979323846;

int feature(const char *type, std::vector<tag_t> bodies, std::vector<tag_t> refs, std::vector<const char *> roles,
            std::vector<const char *> params, tag_t *made)
{
    nx_test_body_feature_t x = {};
    x.type = type;
    x.n_bodies = (int)bodies.size();
    x.bodies = bodies.data();
    x.n_refs = (int)refs.size();
    x.refs = refs.data();
    x.roles = roles.data();
    x.n_params = (int)params.size();
    x.params = params.data();
    return nx_test_create_body_feature(&x, made);
}

int circle(double x, double y, double z, double r, tag_t *made)
{
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    UF_CURVE_arc_t arc = {NULL_TAG, 0, 2 * BF_PI, {x, y, z}, r};
    int status = UF_CSYS_create_matrix(identity, &arc.matrix_tag);
    return status != 0 ? status : UF_CURVE_create_arc(&arc, made);
}

// The body object of a body the kernel just made (`code` its answer; the
// body read only after the call that made it).
int imported(int code, const int *body, tag_t *made)
{
    return code != 0 || *body == 0 ? NX_ERR_KERNEL_FAILED : UF_PS_create_obj_from_ps_tag((tag_t)*body, made);
}

}  // namespace

int nxb_square_sheet(const double a[3], const double u[3], const double v[3], tag_t *sheet)
{
    KF_curve_piece_t piece;
    for (int i = 0; i < 3; i++) {
        piece.start[i] = a[i] * MM;
        piece.end[i] = (a[i] + 10 * u[i]) * MM;
    }
    int ifail = 0;
    CRLICU(piece.start, u, &piece.curve, &ifail);
    if (ifail != 0)
        return NX_ERR_KERNEL_FAILED;
    KF_profile_t profile = {1, &piece, 0};
    int n = 0, *bodies = nullptr;
    int code = KF_extrude(&profile, v, 0, 10 * MM, 0, &n, &bodies);
    DELENT(&piece.curve, &ifail);
    int body = code == 0 && n == 1 ? bodies[0] : 0;
    PK_MEMORY_free(bodies);
    if (body == 0)
        return NX_ERR_KERNEL_FAILED;
    return UF_PS_create_obj_from_ps_tag((tag_t)body, sheet);
}

std::vector<double> nxb_body_features_volumes()
{
    return {1000, 4 * BF_PI * 125 / 3, BF_PI * 10 * (25 + 15 + 9) / 3, 200, 40 * BF_PI, 1000, 1000, 600, 0};
}

int nxb_build_body_features_example(const std::string &path, std::vector<tag_t> *features)
{
    tag_t part = NULL_TAG;
    int status = UF_initialize();
    if (status == 0)
        status = UF_PART_new(path.c_str(), 1, &part);
    std::vector<tag_t> made(6, NULL_TAG);
    // A 10 mm cube of six sheets sewn: 1000.
    const double o[3] = {0, 0, 0}, top[3] = {0, 0, 10}, back[3] = {0, 10, 0}, right[3] = {10, 0, 0};
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    const double *faces[6][3] = {{o, x, y}, {top, x, y}, {o, x, z}, {back, x, z}, {o, y, z}, {right, y, z}};
    std::vector<tag_t> sheets;
    for (int i = 0; status == 0 && i < 6; i++) {
        tag_t s = NULL_TAG;
        status = nxb_square_sheet(faces[i][0], faces[i][1], faces[i][2], &s);
        sheets.push_back(s);
    }
    if (status == 0)
        status = feature("SEW", sheets, {}, {}, {"tolerance=0.01"}, &made[0]);
    // A ball of radius 5 from a transmit file: 4/3 pi 125.
    int ball = 0;
    std::string file = path + ".ball.xmt_txt";
    const double centre[3] = {40 * MM, 5 * MM, 5 * MM};
    if (status == 0 && (KF_make_sphere(centre, 5 * MM, &ball) != 0 || kernel_transmit(file.c_str(), 1, &ball) != 0))
        status = NX_ERR_KERNEL_FAILED;
    if (ball != 0) {
        int ifail = 0;
        DELENT(&ball, &ifail);
    }
    uf_list_p_t list = nullptr;
    if (status == 0 && (status = UF_MODL_create_list(&list)) == 0) {
        status = UF_PS_import_data(file.c_str(), &list);
        tag_t body = NULL_TAG;
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        if (status == 0 && n == 1)
            UF_MODL_ask_list_item(list, 0, &body);
        UF_MODL_delete_list(&list);
        if (status == 0)
            status = body == NULL_TAG ? NX_ERR_BAD_TRANSMIT_FILE : feature("BREP", {body}, {}, {}, {}, &made[1]);
    }
    std::remove(file.c_str());
    // A frustum through two circles, radii 5 and 3, 10 high: pi h/3 (R^2 + Rr + r^2).
    tag_t c1 = NULL_TAG, c2 = NULL_TAG, body = NULL_TAG;
    const double base[3] = {80 * MM, 5 * MM, 0};
    int cone = 0;
    if (status == 0 && (status = circle(80, 5, 0, 5, &c1)) == 0 && (status = circle(80, 5, 10, 3, &c2)) == 0 &&
        (status = imported(KF_make_cone(base, z, 5 * MM, 3 * MM, 10 * MM, &cone), &cone, &body)) == 0)
        status = feature("THRU_CURVE", {body}, {c1, c2}, {" Curve  from THRU_CURVE", " Curve  from THRU_CURVE"}, {},
                         &made[2]);
    // A 10 x 10 x 2 flange on the top face of a block: 200.
    double corner[3] = {120, 0, -10};
    char ten[] = "10";
    char *sizes[3] = {ten, ten, ten};
    tag_t block = NULL_TAG;
    if (status == 0)
        status = UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block);
    const double flange_corner[3] = {120 * MM, 0, 0};
    int plate = 0;
    if (status == 0) {
        const double on_top[3] = {125, 5, 0};
        tag_t attach = nxb_face_at(block, on_top);
        const double lengths[3] = {10 * MM, 10 * MM, 2 * MM};
        status = imported(KF_make_block(flange_corner, x, y, z, lengths, &plate), &plate, &body);
        if (status == 0)
            status = attach == NULL_TAG
                         ? NX_ERR_BAD_GEOMETRY
                         : feature("FLANGE", {body}, {attach}, {"Attachment Face f "}, {"thickness=2"}, &made[3]);
    }
    // A skin: a cylinder of radius 2, 10 long: 40 pi.
    const double skin_base[3] = {160 * MM, 5 * MM, 0};
    int cylinder = 0;
    if (status == 0 &&
        (status = imported(KF_make_cone(skin_base, z, 2 * MM, 2 * MM, 10 * MM, &cylinder), &cylinder, &body)) == 0)
        status = feature("SKIN", {body}, {}, {}, {}, &made[4]);
    // The cube's top face split by a line across it; the body unchanged.
    tag_t line = NULL_TAG;
    UF_CURVE_line_t across = {{0, 5, 10}, {10, 5, 10}};
    if (status == 0 && (status = UF_CURVE_create_line(&across, &line)) == 0) {
        const double on_top[3] = {5, 5, 10};
        nx_test_body_feature_t s = {};
        s.type = "SUBDIVIDE_FACE";
        s.face = nxb_face_at(made[0], on_top);
        s.n_curves = 1;
        s.curves = &line;
        s.proj_type = 1;
        s.proj_vector[2] = -1;
        status = nx_test_create_body_feature(&s, &made[5]);
    }
    // A 10 x 20 x 10 block patched by a sheet standing across its middle,
    // the far half taken away: 1000.
    double patch_corner[3] = {200, 0, 0};
    char twenty[] = "20";
    char *patch_sizes[3] = {ten, twenty, ten};
    tag_t patched = NULL_TAG, target = NULL_TAG, across_sheet = NULL_TAG;
    const double middle[3] = {200, 10, 0};
    made.push_back(NULL_TAG);
    if (status == 0 && (status = UF_MODL_create_block1(UF_NULLSIGN, patch_corner, patch_sizes, &patched)) == 0 &&
        (status = UF_MODL_ask_feat_body(patched, &target)) == 0 &&
        (status = nxb_square_sheet(middle, x, z, &across_sheet)) == 0)
        status = UF_MODL_patch_body(target, across_sheet, 1, &made[6]);
    // A 10 mm cube trimmed by a datum plane at z = 6 facing +z, the side
    // below kept: 600.
    double trim_corner[3] = {240, 0, 0};
    char *cube_sizes[3] = {ten, ten, ten};
    tag_t trimmed = NULL_TAG, cut_plane = NULL_TAG;
    const double cut_at[3] = {240, 0, 6}, cut_up[3] = {0, 0, 1};
    made.push_back(NULL_TAG);
    if (status == 0 && (status = UF_MODL_create_block1(UF_NULLSIGN, trim_corner, cube_sizes, &trimmed)) == 0 &&
        (status = UF_MODL_ask_feat_body(trimmed, &target)) == 0 &&
        (status = UF_MODL_create_fixed_dplane(cut_at, cut_up, &cut_plane)) == 0)
        status = UF_MODL_trim_body(target, cut_plane, 0, &made[7]);
    // A 10 mm square sheet trimmed by a datum plane at x = 284 facing +x,
    // the side in front kept: 60 mm^2.
    const double sheet_at[3] = {280, 0, 0}, sheet_cut[3] = {284, 0, 0};
    tag_t square = NULL_TAG, sheet_plane = NULL_TAG;
    made.push_back(NULL_TAG);
    if (status == 0 && (status = nxb_square_sheet(sheet_at, x, y, &square)) == 0 &&
        (status = UF_MODL_create_fixed_dplane(sheet_cut, x, &sheet_plane)) == 0)
        status = UF_MODL_trim_body(square, sheet_plane, 1, &made[8]);
    if (status == 0)
        status = UF_PART_save();
    if (features != nullptr)
        *features = made;
    return status;
}

int nxb_build_trimmed_sheet_example(const std::string &path)
{
    tag_t part = NULL_TAG, surface = NULL_TAG, matrix = NULL_TAG;
    int status = UF_initialize();
    if (status == 0)
        status = UF_PART_new(path.c_str(), 1, &part);
    const double knots[4] = {0, 0, 1, 1};
    const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
    if (status == 0)
        status = UF_MODL_create_bsurf(2, 2, 2, 2, knots, knots, poles, &surface, nullptr, nullptr);
    if (status == 0)
        status = UF_OBJ_set_name(surface, "PLATE");
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (status == 0)
        status = UF_CSYS_create_matrix(identity, &matrix);
    const double corners[4][2] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}};
    std::vector<tag_t> curves;
    for (int i = 0; status == 0 && i < 4; i++) {
        const double *a = corners[i], *b = corners[(i + 1) % 4];
        UF_CURVE_line_t l = {{a[0], a[1], 0}, {b[0], b[1], 0}};
        tag_t t = NULL_TAG;
        status = UF_CURVE_create_line(&l, &t);
        curves.push_back(t);
    }
    UF_CURVE_arc_t hole = {matrix, 0, 2 * BF_PI, {5, 5, 0}, 1};
    tag_t arc = NULL_TAG;
    if (status == 0)
        status = UF_CURVE_create_arc(&hole, &arc);
    curves.push_back(arc);
    // The hole runs against its circle: clockwise about the sheet's normal.
    const double tolerance = 0.001;
    const int flag = 1, loops = 2, per_loop[2] = {4, 1}, types[2] = {1, 2}, directions[5] = {1, 1, 1, 1, -1};
    if (status == 0)
        uf5409(&surface, &tolerance, &flag, &loops, per_loop, types, curves.data(), directions, &status);
    for (tag_t t : curves)
        if (status == 0)
            status = UF_OBJ_delete_object(t);
    // SHELL: the quarter of the cylinder of radius 5 about z from x to y,
    // z 0 .. 10, a rational B-surface, trimmed to z 1 .. 9 by two arcs and
    // two lines, the upper arc used against its direction.
    const double w = std::sqrt(0.5);
    const double ku[6] = {0, 0, 0, 1, 1, 1};
    const double net[24] = {5, 0, 0,  1, 5 * w, 5 * w, 0,      w, 0, 5, 0,  1,
                            5, 0, 10, 1, 5 * w, 5 * w, 10 * w, w, 0, 5, 10, 1};
    tag_t shell = NULL_TAG;
    if (status == 0)
        status = UF_MODL_create_bsurf(3, 2, 3, 2, ku, knots, net, &shell, nullptr, nullptr);
    if (status == 0)
        status = UF_OBJ_set_name(shell, "SHELL");
    curves.clear();
    for (int i = 0; status == 0 && i < 4; i++) {
        tag_t t = NULL_TAG;
        const double z = i < 2 ? 1 : 9;
        if (i % 2 == 0) {
            UF_CURVE_arc_t a = {matrix, 0, BF_PI / 2, {0, 0, z}, 5};
            status = UF_CURVE_create_arc(&a, &t);
        } else {
            UF_CURVE_line_t l = {{i == 1 ? 0.0 : 5.0, i == 1 ? 5.0 : 0.0, i == 1 ? 1.0 : 9.0},
                                 {i == 1 ? 0.0 : 5.0, i == 1 ? 5.0 : 0.0, i == 1 ? 9.0 : 1.0}};
            status = UF_CURVE_create_line(&l, &t);
        }
        curves.push_back(t);
    }
    const int one = 1, four[1] = {4}, outer[1] = {1}, ways[4] = {1, 1, -1, 1};
    if (status == 0)
        uf5409(&shell, &tolerance, &flag, &one, four, outer, curves.data(), ways, &status);
    for (tag_t t : curves)
        if (status == 0)
            status = UF_OBJ_delete_object(t);
    if (status == 0)
        status = UF_PART_save();
    if (status == 0)
        status = UF_PART_close_all();
    return status;
}
