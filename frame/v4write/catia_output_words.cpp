// The CATIA V4 output words of the vo2406_v4write command line (pass 5):
// the kind of file, the start part and the model version, the display
// standards written into the model, drafting, solid and surface output,
// colours and the customers' presets.
#include "frame/log/run_log.h"
#include "frame/v4write/command_line_catia.h"
#include "frame/v4write/option_words.h"
#include "frame/v4write/run_start_part.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
translator_option_state *opt()
{
    return &translator_options;
}

// ------------------------------------------------------- kind and start part

void session_step(cl_pass *p, const char *)
{
    translator_option_state *o = opt();
    o->output_kind = 2;
    o->mvs = 0;
    cl_set_text(&o->session_dsname, nullptr);
    if (cl_has_next(p) && is_dir_or_parent_dir(cl_next(p)))
        cl_set_text(&o->session_dsname, cl_take(p));
}

void export_step(cl_pass *, const char *)
{
    opt()->output_kind = 4;
    opt()->mvs = 0;
}

void export_header_step(cl_pass *p, const char *w)
{
    export_step(p, w);
    if (cl_has_next(p))
        cl_set_text(&opt()->export_header_file, cl_take(p));
}

void tidy_step(cl_pass *, const char *)
{
    if (opt()->output_kind == 2 || opt()->output_kind == 5)
        opt()->ps_tidy = 1;
}

void leaf_nodes_step(cl_pass *, const char *)
{
    if (opt()->output_kind == 2 || opt()->output_kind == 5)
        opt()->ps_leaf_nodes = 1;
}

void version_step(cl_pass *p, const char *)
{
    if (cl_has_next(p) && strlen(cl_next(p)) == 3 && cl_number(cl_next(p)) > 1.5)
        cl_set_text(&opt()->catia_version, cl_take(p));
}

// The refusals of start parts named before the progress file was open.
std::string g_start_part_refusals;

// A start part problem: shown, and in the progress file when it is open,
// else when it opens. A start part the run was asked for and cannot use
// makes the run end with errors.
void start_part_failure(const char *text, const char *name, int as_error)
{
    char line[512];
    snprintf(line, sizeof line, text, name);
    screen_print("%s", line);
    opt()->write_status = 1;
    if (!g_run_log.progress_file) {
        g_start_part_refusals += line[0] == '\n' ? line + 1 : line;
        return;
    }
    if (as_error)
        progress_error("\n");
    else
        progress_options("\n");
    progress_continue("%s", line + 1);
}

// The start part is checked and opened; the one accepted stays open for
// the writer.
void startpart_step(cl_pass *p, const char *)
{
    if (!cl_has_next(p)) {
        show("STARTPART option specified with no filename\n");
        if (g_run_log.progress_file)
            progress_options("STARTPART option specified with no filename\n");
        return;
    }
    const char *name = cl_next(p);
    struct stat st;
    if (stat(name, &st) != 0) {
        start_part_failure("Error STARTPART %s doesn't exist\n", name, 1);
        return;
    }
    if (access(name, R_OK) != 0) {
        start_part_failure("Error User cannot read STARTPART %s\n", name, 1);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        // A folder, a device or a FIFO is no model; reading one could
        // hold the run.
        start_part_failure("Error STARTPART %s is not a regular file\n", name, 1);
        return;
    }
    int r = open_start_part(name);
    switch (r) {
    case 0:
        opt()->start_part_file = name;
        cl_take(p);
        if (g_run_log.progress_file)
            progress_options("\nUsing start part %s\n", name);
        break;
    case 1:
        start_part_failure("\nError STARTPART %s not defined\n", name, 1);
        break;
    case 2:
        start_part_failure("\nError failed to open STARTPART %s\n", name, 1);
        break;
    case 3:
        start_part_failure("\nError failed to read STARTPART %s\n", name, 1);
        break;
    case 6:
        start_part_failure("\nError STARTPART not valid format\n", name, 0);
        close_start_part();
        break;
    case 8:
        start_part_failure("\nError STARTPART not valid option\n", name, 0);
        break;
    default:
        start_part_failure("\nError reading STARTPART %s\n", name, 0);
        break;
    }
}

void startpartprefix_step(cl_pass *p, const char *)
{
    if (cl_has_next(p))
        opt()->start_part_prefix = cl_take(p);
    else
        show("STARTPART option specified with no filename\n");
}

// ------------------------------------------------------- display standards

// Code of a line type word (0 solid ... 3 dot-dash, 4 phantom, 5 break up
// to the highest code allowed), or of a point type word; -1 for none.
int line_type_code(const char *w, int highest)
{
    static const char *const words[] = {"solid", "dotted", "dashed", "dot-dash", "phantom", "break"};
    for (int i = 0; i <= highest && i < 6; i++)
        if (kw(w, words[i]))
            return i;
    return -1;
}

int point_type_code(const char *w)
{
    static const char *const words[][2] = {{"dot", "."}, {"plus", "+"}, {"cross", "x"}, {"star", "*"}};
    for (int i = 0; i < 4; i++)
        if (kw(w, words[i][0]) || strcmp(w, words[i][1]) == 0)
            return i;
    return -1;
}

// A boundary or edge style: on with type 0, then OFF or a line type 0-3.
void boundary_style(cl_pass *p, int *shown, int *type, bool take_off)
{
    *shown = 1;
    *type = 0;
    if (!cl_has_next(p))
        return;
    const char *v = cl_next(p);
    if (kw(v, "off")) {
        *shown = 0;
        if (take_off)
            cl_take(p);
        return;
    }
    int code = line_type_code(v, 3);
    if (code >= 0) {
        *type = code;
        cl_take(p);
    }
}

void plane_boundary_step(cl_pass *p, const char *)
{
    boundary_style(p, &opt()->plane_boundary, &opt()->plane_boundary_type, true);
}
void surface_boundary_step(cl_pass *p, const char *)
{
    boundary_style(p, &opt()->surf_boundary, &opt()->surf_boundary_type, false);
}
void face_boundary_step(cl_pass *p, const char *)
{
    boundary_style(p, &opt()->face_boundary, &opt()->face_boundary_type, true);
}
void vol_edge_step(cl_pass *p, const char *)
{
    boundary_style(p, &opt()->vol_edge, &opt()->vol_edge_type, true);
}
void skin_boundary_step(cl_pass *p, const char *)
{
    boundary_style(p, &opt()->skin_boundary, &opt()->skin_boundary_type, true);
}
void skin_edge_step(cl_pass *p, const char *)
{
    boundary_style(p, &opt()->skin_edge, &opt()->skin_edge_type, true);
}

// A line or point type value: taken when recognised.
void type_value(cl_pass *p, int *field, int highest, const char *missing)
{
    if (!cl_has_next(p)) {
        show(missing);
        return;
    }
    int code = highest < 0 ? point_type_code(cl_next(p)) : line_type_code(cl_next(p), highest);
    if (code >= 0) {
        *field = code;
        cl_take(p);
    }
}

void surface_isoparms_step(cl_pass *p, const char *)
{
    type_value(p, &opt()->surf_isoparm_type, 3, "SURFACE ISOPARM DISPLAY TYPE option specified with no value\n");
}
void face_isoparms_step(cl_pass *p, const char *)
{
    opt()->face_isoparm_type = 0;
    type_value(p, &opt()->face_isoparm_type, 3, "FACE ISOPARM DISPLAY TYPE option specified with no value\n");
}
void vol_isoparms_step(cl_pass *p, const char *)
{
    opt()->vol_isoparms = 1;
    opt()->vol_isoparm_type = 0;
    type_value(p, &opt()->vol_isoparm_type, 3, "VOL ISOPARM DISPLAY TYPE option specified with no value\n");
}
void skin_isoparms_step(cl_pass *p, const char *)
{
    opt()->skin_isoparm_type = 0;
    type_value(p, &opt()->skin_isoparm_type, 3, "SKIN ISOPARM DISPLAY TYPE option specified with no value\n");
}
void point_type_step(cl_pass *p, const char *)
{
    type_value(p, &opt()->point_type, -1, "POINT DISPLAY TYPE option specified with no value\n");
}
void line_type_step(cl_pass *p, const char *)
{
    type_value(p, &opt()->line_type, 4, "LINE DISPLAY TYPE option specified with no value\n");
}
void curve_type_step(cl_pass *p, const char *)
{
    type_value(p, &opt()->curve_type, 4, "CURVE DISPLAY TYPE option specified with no value\n");
}
void draw_point_type_step(cl_pass *p, const char *)
{
    type_value(p, &opt()->draw_point_type, -1, "DRAW POINT DISPLAY TYPE option specified with no value\n");
}
void draw_line_type_step(cl_pass *p, const char *)
{
    type_value(p, &opt()->draw_line_type, 5, "DRAW LINE DISPLAY TYPE option specified with no value\n");
}
void draw_curve_type_step(cl_pass *p, const char *)
{
    type_value(p, &opt()->draw_curve_type, 5, "DRAW CURVE DISPLAY TYPE option specified with no value\n");
}

// Isoparm counts: 0 to 99, else 1.
void isoparm_count(cl_pass *p, int *field, const char *missing)
{
    if (!cl_has_next(p)) {
        show(missing);
        return;
    }
    int n = cl_int(cl_take(p));
    *field = (n >= 0 && n <= 99) ? n : 1;
}

struct count_word {
    const char *word;
    int translator_option_state::*field;
    const char *missing;
};
const count_word count_words[] = {
    {"surface_isoparms_nu", &translator_option_state::surf_isoparms_nu,
     "SURFACE ISOPARM NU option specified with no value\n"},
    {"surface_isoparms_nv", &translator_option_state::surf_isoparms_nv,
     "SURFACE ISOPARM NV option specified with no value\n"},
    {"face_isoparms_nu", &translator_option_state::face_isoparms_nu,
     "FACE ISOPARM NU option specified with no value\n"},
    {"face_isoparms_nv", &translator_option_state::face_isoparms_nv,
     "FACE ISOPARM NV option specified with no value\n"},
    {"vol_isoparms_nu", &translator_option_state::vol_isoparms_nu, "VOL ISOPARM NU option specified with no value\n"},
    {"vol_isoparms_nv", &translator_option_state::vol_isoparms_nv, "VOL ISOPARM NV option specified with no value\n"},
    {"skin_isoparms_nu", &translator_option_state::skin_isoparms_nu,
     "SKIN ISOPARM NU option specified with no value\n"},
    {"skin_isoparms_nv", &translator_option_state::skin_isoparms_nv,
     "SKIN ISOPARM NV option specified with no value\n"},
};

void isoparm_count_step(cl_pass *p, const char *w)
{
    for (const auto &c : count_words)
        if (kw(w, c.word))
            isoparm_count(p, &(opt()->*c.field), c.missing);
}

void toggle(int *field)
{
    *field = *field == 0 ? 1 : 0;
}
void shade_surf_step(cl_pass *, const char *)
{
    toggle(&opt()->shade_surf);
}
void shade_vol_step(cl_pass *, const char *)
{
    toggle(&opt()->shade_vol);
}
void shade_skin_step(cl_pass *, const char *)
{
    toggle(&opt()->shade_skin);
}
void skin_ids_step(cl_pass *, const char *)
{
    toggle(&opt()->skin_ids);
}

// Tenths of a millimetre: the value times 10 when that is 1 to high, else 2.
void thickness_value(cl_pass *p, int *field, int high)
{
    if (!cl_has_next(p))
        return;
    double tenths = cl_number(cl_take(p)) * 10;
    *field = (tenths >= 1 && tenths < high + 1) ? (int)tenths : 2;
}
void thickness_step(cl_pass *p, const char *)
{
    thickness_value(p, &opt()->thickness, 60);
}
void draw_thickness_step(cl_pass *p, const char *)
{
    thickness_value(p, &opt()->draw_thickness, 32);
}

void catia_fonts_step(cl_pass *p, const char *)
{
    if (cl_has_next(p))
        cl_set_text(&opt()->font_file, cl_take(p));
    else
        show("  No font file given\n");
}

void noshow_ents_step(cl_pass *p, const char *)
{
    take_text_or_say(p, &opt()->noshow_ents, nullptr);
}

// ------------------------------------------------------- drafting

// A layer number taken when the word is the single digit 0 or a number in
// 1..high; otherwise the word's default stays.
void layer_value(cl_pass *p, int *field, int deflt, int high)
{
    *field = deflt;
    if (!cl_has_next(p))
        return;
    const char *v = cl_next(p);
    int n = cl_int(v);
    if (strcmp(v, "0") == 0 || (n >= 1 && n <= high)) {
        *field = n;
        cl_take(p);
    }
}
void draw_layer_step(cl_pass *p, const char *)
{
    layer_value(p, &opt()->draw_layer, 9, 2147483647);
}
void conic_centers_step(cl_pass *p, const char *)
{
    layer_value(p, &opt()->conic_center_layer, 254, 254);
}

// ------------------------------------------------------- solids and surfaces

void solide_step(cl_pass *, const char *w)
{
    bool v = kw(w, "solidv");
    if (opt()->catia_v3 == 3697) {
        show(v ? "Incompatable arguments SOLIDV and V3 used.\n" : "Incompatable arguments SOLIDE and V3 used.\n");
        show("Solide will not be created.\n");
        opt()->solide = 0;
        return;
    }
    opt()->solide = v ? -2 : -3;
}

void simplify_step(cl_pass *p, const char *)
{
    opt()->simplify = 1;
    cl_take_real_inside(p, &opt()->simplify_tol, 0, 1e308);
}

void sew_check_step(cl_pass *p, const char *)
{
    opt()->sew_check = 1;
    opt()->sew_check_tol = 0;
    cl_take_real_inside(p, &opt()->sew_check_tol, 0, 1e308);
    if (opt()->sew_check_tol > 0)
        opt()->sew_check = 2;
}

void catia_fillet_step(cl_pass *p, const char *)
{
    opt()->catia_fillet = 1;
    opt()->catia_fillet_tol = -1;
    if (!cl_has_next(p))
        return;
    double v = cl_number(cl_next(p));
    if (v > 0) {
        opt()->catia_fillet_tol = v;
        cl_take(p);
    } else if (v == 0) {
        show("Invalid CATIA_FILLET tolerance supplied\n");
    }
}

// A tolerance taken when not 0: above 0 the value, below 0 the fallback.
void tolerance_not_zero(cl_pass *p, double *field, double below, const char *name)
{
    if (!cl_has_next(p)) {
        std::string first = std::string(name) + " option specified with no tolerance ";
        show(first.c_str());
        show("************************\n");
        show("A tolerance must be given with this option ");
        show("************************\n");
        return;
    }
    double v = cl_number(cl_next(p));
    if (v == 0) {
        std::string invalid = std::string("Invalid ") + name + " tolerance supplied\n";
        show(invalid.c_str());
        return;
    }
    *field = v > 0 ? v : below;
    cl_take(p);
}
void pcurve_to_arc_step(cl_pass *p, const char *)
{
    tolerance_not_zero(p, &opt()->pcurve_to_arc_tol, 0.0001, "PCURVE_TO_ARC");
}
void ident_curve_tol_step(cl_pass *p, const char *)
{
    tolerance_not_zero(p, &opt()->ident_curve_tol, -1, "IDENT_CURVE_TOL");
}

// ------------------------------------------------------- customers' presets

void talven_min_step(cl_pass *p, const char *)
{
    opt()->talven_min = 1;
    if (!cl_has_next(p))
        return;
    double v = cl_number(cl_next(p));
    opt()->min_patch_width = v;
    if (v > 0)
        cl_take(p);
    else
        opt()->talven_min = 0;
}

void rux_options_step(cl_pass *p, const char *)
{
    translator_option_state *o = opt();
    o->rux_drafting = 1;
    o->draw_model_text = 1;
    o->draw_nfigs = 1;
    o->draw_writing_rule = 3;
    o->draw_lines = 2;
    o->draw_layer = 9;
    o->draw_symbols = 1;
    o->override_colour = 1;
    o->draft_mode = 2;
    struct stat st;
    if (cl_has_next(p) && stat(cl_next(p), &st) == 0 && S_ISREG(st.st_mode) && access(cl_next(p), R_OK) == 0)
        cl_set_text(&o->font_file, cl_take(p));
}

const option_word pass_5[] = {
    {WORD_FORMS, OW_FORMS("session"), OW_STEP(session_step)},
    {WORD_FORMS, OW_FORMS("export"), OW_STEP(export_step)},
    {WORD_FORMS, OW_FORMS("export_header"), OW_STEP(export_header_step)},
    {WORD_FORMS, OW_FORMS("ps_assy"), OW_SET(output_kind, 5)},
    {WORD_FORMS, OW_FORMS("tidy"), OW_STEP(tidy_step)},
    {WORD_FORMS, OW_FORMS("leaf_nodes"), OW_STEP(leaf_nodes_step)},
    {WORD_FORMS, OW_FORMS("version"), OW_STEP(version_step)},
    {WORD_FORMS, OW_FORMS("startpart", "start-part", "start_part"), OW_STEP(startpart_step)},
    {WORD_FORMS, OW_FORMS("startpartprefix", "start-part-prefix", "start_part_prefix"), OW_STEP(startpartprefix_step)},
    {WORD_FORMS, OW_FORMS("use_tag"), OW_SET(tag_names, 1)},
    {WORD_FORMS, OW_FORMS("no_use_tag"), OW_SET(tag_names, 0)},
    {WORD_FORMS, OW_FORMS("gvp"), OW_SET(gvp, 1)},
    {WORD_FORMS, OW_FORMS("tmp_files"), OW_SET(keep_tmp_files, 1)},
    {WORD_FORMS, OW_FORMS("no_sigtrp"), OW_SET(no_signal_trap, 1)},
    {WORD_FORMS, OW_FORMS("trim_face_surfs"), OW_SET(trim_face_surfs_catia, 1)},
    {WORD_FORMS, OW_FORMS("no_trim_face_surfs"), OW_SET(trim_face_surfs_catia, 0)},
    {WORD_FORMS, OW_FORMS("plane_ids"), OW_SET(plane_ids, 1)},
    {WORD_FORMS, OW_FORMS("plane_boundary"), OW_STEP(plane_boundary_step)},
    {WORD_FORMS, OW_FORMS("surface_boundary"), OW_STEP(surface_boundary_step)},
    {WORD_FORMS, OW_FORMS("surface_boundary_pick"), OW_SET(surf_boundary_pick, 1)},
    {WORD_FORMS, OW_FORMS("surface_isoparms"), OW_STEP(surface_isoparms_step)},
    {WORD_FORMS, OW_FORMS("surface_isoparms_nopick"), OW_SET(surf_isoparm_pick, 0)},
    {WORD_FORMS,
     OW_FORMS("surface_isoparms_nu", "surface_isoparms_nv", "face_isoparms_nu", "face_isoparms_nv", "vol_isoparms_nu",
              "vol_isoparms_nv", "skin_isoparms_nu", "skin_isoparms_nv"),
     OW_STEP(isoparm_count_step)},
    {WORD_FORMS, OW_FORMS("shade_surf", "shadesurf"), OW_STEP(shade_surf_step)},
    {WORD_FORMS, OW_FORMS("fac_ids", "face_ids"), OW_SET(face_ids, 1)},
    {WORD_FORMS, OW_FORMS("face_boundary"), OW_STEP(face_boundary_step)},
    {WORD_FORMS, OW_FORMS("face_boundary_pick"), OW_SET(face_boundary_pick, 1)},
    {WORD_FORMS, OW_FORMS("face_isoparms"), OW_STEP(face_isoparms_step)},
    {WORD_FORMS, OW_FORMS("face_isoparms_nopick"), OW_SET(face_isoparm_pick, 0)},
    {WORD_FORMS, OW_FORMS("mask_face_surfaces"), OW_SET(mask_face_surfaces, 1)},
    {WORD_FORMS, OW_FORMS("dont_mask_face_surfaces"), OW_SET(mask_face_surfaces, 0)},
    {WORD_FORMS, OW_FORMS("shade_faces", "shadefaces"), OW_SET(shade_faces, 1)},
    {WORD_FORMS, OW_FORMS("face_colours"), OW_SET(face_colours, 1)},
    {WORD_FORMS, OW_FORMS("solid_colours", "solid_colour"), OW_SET(face_colours, 0)},
    {WORD_FORMS, OW_FORMS("no_plane_create"), OW_SET(plane_create, 0)},
    {WORD_FORMS, OW_FORMS("point_ids"), OW_SET(point_ids, 1)},
    {WORD_FORMS, OW_FORMS("point_type"), OW_STEP(point_type_step)},
    {WORD_FORMS, OW_FORMS("line_type"), OW_STEP(line_type_step)},
    {WORD_FORMS, OW_FORMS("curve_type"), OW_STEP(curve_type_step)},
    {WORD_FORMS, OW_FORMS("thickness"), OW_STEP(thickness_step)},
    {WORD_FORMS, OW_FORMS("draw_point_type"), OW_STEP(draw_point_type_step)},
    {WORD_FORMS, OW_FORMS("draw_line_type"), OW_STEP(draw_line_type_step)},
    {WORD_FORMS, OW_FORMS("draw_curve_type"), OW_STEP(draw_curve_type_step)},
    {WORD_FORMS, OW_FORMS("draw_thickness"), OW_STEP(draw_thickness_step)},
    {WORD_FORMS, OW_FORMS("vol_ids"), OW_SET(vol_ids, 1)},
    {WORD_FORMS, OW_FORMS("vol_edge"), OW_STEP(vol_edge_step)},
    {WORD_FORMS, OW_FORMS("vol_edge_nopick"), OW_SET(vol_edge_pick, 0)},
    {WORD_FORMS, OW_FORMS("vol_isoparms"), OW_STEP(vol_isoparms_step)},
    {WORD_FORMS, OW_FORMS("vol_isoparms_pick"), OW_SET(vol_isoparm_pick, 1)},
    {WORD_FORMS, OW_FORMS("shade_vol", "shadevol"), OW_STEP(shade_vol_step)},
    {WORD_FORMS, OW_FORMS("skin_ids"), OW_STEP(skin_ids_step)},
    {WORD_FORMS, OW_FORMS("skin_boundary"), OW_STEP(skin_boundary_step)},
    {WORD_FORMS, OW_FORMS("skin_boundary_pick"), OW_SET(skin_boundary_pick, 1)},
    {WORD_FORMS, OW_FORMS("skin_edge"), OW_STEP(skin_edge_step)},
    {WORD_FORMS, OW_FORMS("skin_edge_pick"), OW_SET(skin_edge_pick, 1)},
    {WORD_FORMS, OW_FORMS("skin_isoparms"), OW_STEP(skin_isoparms_step)},
    {WORD_FORMS, OW_FORMS("skin_isoparms_nopick"), OW_SET(skin_isoparm_pick, 0)},
    {WORD_FORMS, OW_FORMS("shade_skin", "shadeskin"), OW_STEP(shade_skin_step)},
    {WORD_FORMS, OW_FORMS("skins", "skin"), OW_SET(create_skins, 1)},
    {WORD_FORMS, OW_FORMS("noskins", "no_skins", "noskin", "no_skin"), OW_SET(create_skins, 0)},
    {WORD_FORMS, OW_FORMS("catia_fonts"), OW_STEP(catia_fonts_step)},
    {WORD_FORMS, OW_FORMS("noshow_ents"), OW_STEP(noshow_ents_step)},
    {WORD_FORMS, OW_FORMS("no_facet_colour"), OW_SET(facet_colour, 0)},
    {WORD_FORMS, OW_FORMS("override_colour", "override_colours", "overide_colour", "overide_colours"),
     OW_SET(override_colour, 1)},
    {WORD_FORMS, OW_FORMS("use_default_colours", "use_default_colour"), OW_SET(default_colours, 1)},
    {WORD_FORMS, OW_FORMS("use_default_ditto_colours", "use_default_ditto_colour"), OW_SET(default_colours, 2)},
    {WORD_FORMS, OW_FORMS("draw_symbols"), OW_SET(draw_symbols, 1)},
    {WORD_FORMS, OW_FORMS("draw_symbol_texts"), OW_SET(draw_symbols, 2)},
    {WORD_FORMS, OW_FORMS("no_draw_symbols"), OW_SET(draw_symbols, 0)},
    {WORD_FORMS, OW_FORMS("draw_layer"), OW_STEP(draw_layer_step)},
    {WORD_FORMS, OW_FORMS("draw_lines"), OW_SET(draw_lines, 1)},
    {WORD_FORMS, OW_FORMS("draw_2d_lines"), OW_SET(draw_lines, 2)},
    {WORD_FORMS, OW_FORMS("draw_wr_0_360"), OW_SET(draw_writing_rule, 1)},
    {WORD_FORMS, OW_FORMS("draw_wr_90_90"), OW_SET(draw_writing_rule, 2)},
    {WORD_LISTED, OW_FORMS("draw_wr_geo", "DRAW_WR_geo"), OW_SET(draw_writing_rule, 3)},
    {WORD_FORMS, OW_FORMS("draw_nfigs"), OW_SET(draw_nfigs, 1)},
    {WORD_FORMS, OW_FORMS("draw_model_text"), OW_SET(draw_model_text, 1)},
    {WORD_FORMS, OW_FORMS("dont_draw_model_text"), OW_SET(draw_model_text, 0)},
    {WORD_FORMS, OW_FORMS("ignore_model_text"), OW_SET(ignore_model_text, 1)},
    {WORD_FORMS, OW_FORMS("solide", "solidv"), OW_STEP(solide_step)},
    {WORD_FORMS, OW_FORMS("solidm"), OW_SET(solidm, 1)},
    {WORD_FORMS, OW_FORMS("nurbs"), OW_SET(create_nurbs, 1)},
    {WORD_FORMS, OW_FORMS("create_edge_curves"), OW_SET(create_edge_curves, 1)},
    {WORD_FORMS, OW_FORMS("split_brep"), OW_SET(split_brep, 1)},
    {WORD_FORMS, OW_FORMS("simplify"), OW_STEP(simplify_step)},
    {WORD_FORMS, OW_FORMS("sew_check"), OW_STEP(sew_check_step)},
    {WORD_FORMS, OW_FORMS("nsmooth"), OW_SET(nsmooth, 1)},
    {WORD_FORMS, OW_FORMS("no_nsmooth"), OW_SET(nsmooth, 0)},
    {WORD_FORMS, OW_FORMS("catia_fillet", "cat_fillet"), OW_STEP(catia_fillet_step)},
    {WORD_FORMS, OW_FORMS("pcurve_to_arc"), OW_STEP(pcurve_to_arc_step)},
    {WORD_FORMS, OW_FORMS("ident_curve_tol"), OW_STEP(ident_curve_tol_step)},
    {WORD_FORMS, OW_FORMS("routed"), OW_SET(routed, 2)},
    {WORD_FORMS, OW_FORMS("no_routed_inner_radius"), OW_SET(routed, 1)},
    {WORD_FORMS, OW_FORMS("no_routed"), OW_SET(routed, 0)},
    {WORD_FORMS, OW_FORMS("no_conic_edges"), OW_SET(conic_edges, 0)},
    {WORD_FORMS, OW_FORMS("conic_centers"), OW_STEP(conic_centers_step)},
    {WORD_FORMS, OW_FORMS("talven_min"), OW_STEP(talven_min_step)},
    {WORD_FORMS, OW_FORMS("rux_options"), OW_STEP(rux_options_step)},
};
}  // namespace

void report_start_part_refusals(void)
{
    if (g_start_part_refusals.empty() || !g_run_log.progress_file)
        return;
    progress_error("%s", g_start_part_refusals.c_str());
    g_start_part_refusals.clear();
}

option_word_rows catia_output_rows(void)
{
    return OW_ROWS(pass_5);
}

int catia_output_pass_5(cl_pass *p)
{
    return run_option_words(p, pass_5);
}
