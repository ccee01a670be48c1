// make_example_model --older-dims [--drafting] [--mvs] <path>: older
// dimension elements (raw type 91) with their parents and the dimension
// standards record: a distance of 50 (subtype 17, 2 decimals) between two
// 2D points 50 apart, an angle of 30 and 40 degrees toleranced +0.5/-0.5
// between two lines, a diameter of 20 on a circle, and an ANSI distance of
// 50 and ANSI angle of 70 degrees on the same parents; with --drafting on
// view TOP's plane of the drafting example, else on the plane of the view
// *VU1 beside the default axis, on the master workspace. Below them a
// two-line text, a note with two leaders to the points and a Kanji text.
#include "tools/make_example_older_dims.h"

#include "platform/os/math_constants.h"
#include "tests/support/cat/cat_model_dims.h"
#include "tests/support/cat/cat_model_texts.h"
#include "tools/make_example_drafting.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void add_older_dims(tmw_model &m, int after, int plane)
{
    // Texts of size index 0 are 2.5 high and 1.6 wide: a two-digit ANSI
    // value (1.25 spacing) takes 5, a tenth of the 50 its distance measures.
    tmw_dim_standards standards;
    standards.char_width[0] = 1.6;
    standards.fonts = "DSUSDSUSDSUSKANJ";  // character set 4 is Kanji
    tmw_add_standards_record(m, 1, {tmw_dim_standards_sub(standards, m.form)});
    // On layer 2, which view TOP of the drafting example shows.
    auto put = [&](tmw_element e) {
        e.layer = 2;
        return after = tmw_chain_after(m, after, e);
    };
    const int p1 = put(tmw_drafting_element("DP1", 80, plane, {0, 0}, m.form));
    const int p2 = put(tmw_drafting_element("DP2", 80, plane, {50, 0}, m.form));
    const int l1 = put(tmw_drafting_element("DL1", 81, plane, {1, 0, 0, 40, 30}, m.form));
    const int l2 = put(tmw_drafting_element(
        "DL2", 81, plane, {std::cos(70 * QX_PI / 180), std::sin(70 * QX_PI / 180), 0, 40, 30}, m.form));
    const int c = put(tmw_drafting_element("DC1", 82, plane, {80, 0, 10, 0, 2 * QX_PI}, m.form));
    tmw_dim distance;  // 50 between the points, its line 10 above them
    distance.point[1] = 10;
    distance.groups = {{2, -10}};  // the witness lines reach down to the points
    distance.positions = {25};
    put(tmw_dim_element("DIST", distance, plane, {p1, p2}, m.form));
    tmw_dim angle;
    angle.subtype = 65;
    angle.values = {30 * QX_PI / 180, 40 * QX_PI / 180};
    angle.groups = {{3, 5}};
    angle.precision = 1;
    angle.angle_decimals = 1;
    angle.tolerance_mode = 1;
    angle.upper = {0.5, 0.5};
    angle.lower = {-0.5, -0.5};
    angle.point[1] = 40;
    angle.radius = 20;
    put(tmw_dim_element("ANGLE", angle, plane, {l1, l2}, m.form));
    tmw_dim diameter;
    diameter.subtype = 81;
    diameter.values = {20};
    diameter.precision = 1;
    diameter.groups.clear();
    diameter.point[0] = 80;
    diameter.word5 = 10;
    put(tmw_dim_element("DIAM", diameter, plane, {c}, m.form));
    // The same distance and one angle of 70 degrees to the ANSI standard,
    // whose texts stand horizontally in a gap of their line or arc.
    tmw_dim ansi_distance = distance;
    ansi_distance.standard = 1;
    ansi_distance.point[1] = -15;
    ansi_distance.groups = {{2, 15}};  // the witness lines reach up to the points
    ansi_distance.positions = {23.5};  // the text's box centred on the line
    put(tmw_dim_element("ADIST", ansi_distance, plane, {p1, p2}, m.form));
    tmw_dim ansi_angle;
    ansi_angle.subtype = 65;
    ansi_angle.standard = 1;
    ansi_angle.values = {70 * QX_PI / 180};
    ansi_angle.groups = {{2, 5}};
    ansi_angle.precision = 1;
    ansi_angle.point[1] = 40;
    ansi_angle.radius = 30;
    put(tmw_dim_element("AANGLE", ansi_angle, plane, {l1, l2}, m.form));
    tmw_add_example_older_texts(m, after, plane, {p1, p2}, 2);
}

void add_older_dims_on_top(tmw_model &m)
{
    add_older_dims(m, m.master_wsp, tmw_drafting_plane("TOP"));
}
}  // namespace

bool wants_older_dims_model(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--older-dims")
            return true;
    return false;
}

int write_older_dims_model(int argc, char **argv, const char *usage)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--drafting")
            return write_drafting_example(argc, argv, "--older-dims", add_older_dims_on_top);
    std::string path;
    bool mvs = false;
    for (int i = 1; i < argc; ++i) {
        const std::string w = argv[i];
        if (w == "--mvs") {
            mvs = true;
        } else if (w == "--older-dims") {
        } else if (path.empty() && w[0] != '-') {
            path = w;
        } else {
            fputs(usage, stderr);
            return 2;
        }
    }
    if (path.empty()) {
        fputs(usage, stderr);
        return 2;
    }
    tmw_model m;
    m.title = "EXAMPLE OLDER DIMENSIONS";
    m.form = mvs ? TMW_MVS : TMW_AIX;
    tmw_element view;
    view.type = 30;
    view.subs.push_back(tmw_sub_record{1, {}});
    tmw_put_text(view.subs.back().data, "*VU1", 8, m.form);
    m.elements.push_back(view);
    m.elements.push_back(tmw_default_axis(m.form));
    tmw_chain_workspace(m, {1});
    add_older_dims(m, 1, m.bpln_number);
    tmw_file file;
    tmw_add_model(file, m);
    tmw_end_models(file);
    if (!tmw_write(file, path)) {
        fprintf(stderr, "make_example_model: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
