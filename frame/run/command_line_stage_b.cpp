// Second keyword stage: progress levels, CATIA V4 reading and the solid and
// Parasolid switches. The first keyword that matches acts; a value taken
// moves the position on by one. Its messages about missing values are kept
// for the progress file.
#include "catia4_read/file/masks.h"
#include "frame/log/child_process.h"
#include "frame/run/command_line_words.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdio>
#include <climits>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace {
translator_option_state *opt()
{
    return &translator_options;
}

// A keyword pair that switches one flag: "word" sets on, "noword" sets off.
struct flag_word {
    const char *on;
    const char *off;
    int *(*field)(void);
    int on_value;
    int off_value;
};

int *errors_flag()
{
    return &g_run_log.progress_errors_enabled;
}
int *warnings_flag()
{
    return &g_run_log.progress_warnings_enabled;
}
int *info_flag()
{
    return &g_run_log.progress_info_enabled;
}
int *debug_flag()
{
    return &g_run_log.progress_debug_enabled;
}
int *read_flag()
{
    return &g_run_log.progress_read_ents_enabled;
}
int *write_flag()
{
    return &g_run_log.progress_write_ents_enabled;
}
int *list_flag()
{
    return &g_run_log.progress_list_ents_enabled;
}
int *header_flag()
{
    return &g_run_log.progress_header_enabled;
}
int *footer_flag()
{
    return &g_run_log.progress_footer_enabled;
}
int *options_flag()
{
    return &g_run_log.progress_options_enabled;
}
int *classify_flag()
{
    return &g_run_log.progress_classify;
}
int *xml_flag()
{
    return &g_run_log.progress_xml;
}
int *screen_flag()
{
    return &g_run_log.screen_print_enabled;
}

// The run-log level keywords, in the order they are compared.
const flag_word level_words[] = {
    {"header", "noheader", header_flag, 1, 0},
    {"footer", "nofooter", footer_flag, 1, 0},
    {"listents", "nolistents", list_flag, 1, 0},
    {"readents", "noreadents", read_flag, 1, 0},
    {"writeents", "nowriteents", write_flag, 1, 0},
    {"errors", "noerrors", errors_flag, 1, 0},
    {"warnings", "nowarnings", warnings_flag, 1, 0},
    {"info", "noinfo", info_flag, 1, 0},
    {"debug", "nodebug", debug_flag, 1, 0},
    {"classify", "noclassify", classify_flag, 1, 0},
    {"screenprint", "noscreenprint", screen_flag, 1, 0},
    {"options", "nooptions", options_flag, 1, 0},
    {"progress_xml", "noprogress_xml", xml_flag, 1, 0},
};

}  // namespace

int cl_level_keyword(const char *w)
{
    for (const auto &f : level_words) {
        if (kw(w, f.on)) {
            *f.field() = f.on_value;
            return 1;
        }
        if (kw(w, f.off)) {
            *f.field() = f.off_value;
            return 1;
        }
    }
    return 0;
}

namespace {

// The solid and Parasolid switches that take no value: word, field, value.
struct switch_word {
    const char *word;
    int translator_option_state::*field;
    int value;
};

const switch_word solid_switches[] = {
    {"add_refassyname", &translator_option_state::add_refassyname, 1},
    {"no_match", &translator_option_state::no_match, 1},
    {"nocheck", &translator_option_state::nocheck, 1},
    {"check", &translator_option_state::nocheck, 0},
    {"filefail", &translator_option_state::filefail, 1},
    {"create_osol_topol", &translator_option_state::create_osol_topol, 1},
};

const switch_word parasolid_switches[] = {
    {"nopstolmodel", &translator_option_state::pstolmodel, 0},
    {"tolm_diags", &translator_option_state::tolm_diags, 1},
    {"split_brep", &translator_option_state::split_brep, 1},
    {"no_brep_prep", &translator_option_state::brep_prep, 1111},
    {"brep_prep", &translator_option_state::brep_prep, 0},
    {"csgfix", &translator_option_state::csgfix, 2496},
    {"create_wire", &translator_option_state::create_wire, 1505},
    {"ps_assy", &translator_option_state::ps_assy, 100397},
    {"create_assembly", &translator_option_state::ps_assy, 100397},
    {"assembly", &translator_option_state::ps_assy, 100397},
};

const switch_word parasolid_switches_2[] = {
    {"nosew", &translator_option_state::pssew, 0},
    {"pssimp", &translator_option_state::pssimp, 140598},
    {"pstrim", &translator_option_state::pstrim, 1},
    {"mergen", &translator_option_state::mergen, 1},
    {"nomergen", &translator_option_state::mergen, 0},
    {"vertex_check", &translator_option_state::vertex_check, 1},
    {"ps_use2d", &translator_option_state::ps_use2d, 1},
    {"fsol_fix", &translator_option_state::fsol_fix, 1},
    {"no_fsol_fix", &translator_option_state::fsol_fix, 0},
    {"ps_fix_small", &translator_option_state::ps_fix_small, 1},
    {"no_ps_fix_small", &translator_option_state::ps_fix_small, 0},
    {"ps_fix_osol", &translator_option_state::ps_fix_osol, 1},
    {"no_ps_fix_osol", &translator_option_state::ps_fix_osol, 0},
    {"no_ps_fixup", &translator_option_state::ps_fixup, 0},
    {"ps_fixup", &translator_option_state::ps_fixup, 1},
    {"fix_degen", &translator_option_state::fix_degen, 1},
    {"no_fix_degen", &translator_option_state::fix_degen, 0},
};

const switch_word parasolid_switches_3[] = {
    {"fix_pdegen", &translator_option_state::fix_pdegen, 1},
    {"no_fix_pdegen", &translator_option_state::fix_pdegen, 0},
    {"validate_solid", &translator_option_state::validate_solid, 1},
    {"no_validate_solid", &translator_option_state::validate_solid, 0},
    {"keep_bodies", &translator_option_state::keep_bodies, 1},
    {"no_keep_bodies", &translator_option_state::keep_bodies, 0},
    {"repair_bodies", &translator_option_state::repair_bodies, 1},
    {"no_repair_bodies", &translator_option_state::repair_bodies, 0},
};

template <size_t N>
int switch_keyword(const char *w, const switch_word (&table)[N])
{
    for (const auto &s : table) {
        if (kw(w, s.word)) {
            opt()->*s.field = s.value;
            return 1;
        }
    }
    return 0;
}

// "X" sets the switch and a following number above low (and at most high)
// becomes its tolerance; otherwise the tolerance is left as it is.
void switch_with_tol(cl_pass *p, int *flag, int on, double *tol, double low, double high)
{
    *flag = on;
    if (!cl_has_next(p))
        return;
    double v = cl_number(cl_next(p));
    if (v > low && v <= high) {
        *tol = v;
        cl_take(p);
    }
}

// A file or name keyword whose missing value is told in the progress file.
int take_named(cl_pass *p, char **field, const char *missing)
{
    if (!cl_has_next(p)) {
        cl_keep(missing);
        return 0;
    }
    cl_set_text(field, cl_take(p));
    return 1;
}

int is_regular_file(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

void model_keyword(cl_pass *p)
{
    if (!cl_has_next(p)) {
        cl_keep("  MODEL option specified with no model number\n");
        cl_keep("  Default model 1 assumed\n");
        return;
    }
    const char *v = cl_take(p);
    int n = 0;
    if (cl_int_in(v, 0, INT_MAX, &n) != 0) {
        cl_say("Error - MODEL number invalid - %s\n", v);
        opt()->read_status = 1;
        return;
    }
    opt()->model_number = n == 0 ? 1 : n;
    opt()->model_chosen = 1;
}

void debug_level_keyword(cl_pass *p)
{
    translator_option_state *o = opt();
    if (!cl_has_next(p)) {
        cl_keep("  DEBUG_LEVEL option specified with no number\n");
        cl_keep("  Default level 10 assumed\n");
        if (o->debug_level == 0)
            o->debug_level = 10;
        return;
    }
    g_run_log.progress_debug_enabled = 1;
    int n = cl_int(cl_next(p));
    if (n == 0) {
        // the word stays for the next pass
        o->debug_level = 10;
        return;
    }
    o->debug_level = n;
    cl_take(p);
}

void cvm_keyword(cl_pass *p)
{
    translator_option_state *o = opt();
    if (!cl_has_next(p)) {
        cl_keep("  CVM option specified with no argument\n");
        cl_keep("  Default level 0 - assumed\n");
        return;
    }
    const char *v = cl_take(p);
    if (kw(v, "set"))
        o->cvm = 1;
    else if (kw(v, "layer"))
        o->cvm = 2;
    else if (kw(v, "etype"))
        o->cvm = 3;
    else if (kw(v, "view"))
        o->cvm = 4;
    else {
        int n = cl_int(v);
        o->cvm = n > 4 ? 0 : n;
    }
}

// "read_set" and "read_tag": only the listed names are read.
void name_list_keyword(cl_pass *p, int set, const char *missing)
{
    if (!cl_has_next(p)) {
        cl_keep(missing);
        return;
    }
    const char *name = cl_take(p);
    if (set) {
        set_set_mask_all(0);
        add_set_mask_cat(name, 1);
    } else {
        set_tag_mask_all(0);
        add_tag_mask_cat(name, 1);
    }
}

void psver_keyword(cl_pass *p)
{
    if (!cl_has_next(p))
        return;
    double v = cl_number(cl_take(p));
    int version = (v > 0 && v < 99) ? (int)v * 10 : cl_int(cl_word(p));
    if (version >= 70 && version <= 990)
        opt()->psver = version;
    else
        cl_say(" INVALID Parasolid version supplied - ignored");
}

// Keywords up to "search_path".
int stage_b_reading(cl_pass *p, const char *w)
{
    translator_option_state *o = opt();
    if (kw(w, "noprogress")) {
        run_log_set_all_levels(0);
        g_run_log.progress_debug_enabled = 0;
    } else if (kw(w, "summary")) {
        run_log_set_summary_levels();
    } else if (cl_level_keyword(w)) {
    } else if (kw(w, "model")) {
        model_keyword(p);
    } else if (kw(w, "mvs")) {
        o->mvs = 1;
    } else if (kw_begins(w, "cnode")) {
        o->node_point_mode = 51095;
    } else if (kw_begins(w, "ppoin")) {
        o->node_point_mode = 61095;
    } else if (kw(w, "read_attr") || kw(w, "props")) {
        o->read_props = 1;
        if (cl_has_next(p) && is_regular_file(cl_next(p)))
            cl_set_text(&o->read_props_file, cl_take(p));
    } else if (kw_begins(w, "prop")) {
        if (cl_has_next(p) && cl_number(cl_next(p)) != 0)
            cl_take(p);
    } else if (kw(w, "cont")) {
        o->cont = 1;
        if (cl_has_next(p)) {
            double v = cl_number(cl_next(p));
            if (v != 0) {
                o->cont_tol = v;
                cl_take(p);
            } else {
                o->cont_tol = -1;
            }
        }
    } else if (kw(w, "debug_level")) {
        debug_level_keyword(p);
    } else if (kw(w, "prim_surf") || kw(w, "primsurf")) {
        o->prim_surf = 230597;
    } else if (kw_any(w, "offditto") || kw_any(w, "off_ditto")) {
        o->offditto = 0;
        o->remove_assy_structure = 1;
    } else if (kw(w, "cvm")) {
        cvm_keyword(p);
    } else if (kw(w, "dim_view_realm")) {
        o->dim_realm = 231097;
    } else if (kw(w, "dim_draw_realm")) {
        o->dim_realm = 0;
    } else if (kw(w, "set_read") || kw(w, "keep_sets")) {
        o->set_read = 1;
    } else if (kw(w, "heal_degen_surf")) {
        o->heal_degen_surf = 1;
        if (cl_has_next(p)) {
            double v = cl_number(cl_next(p));
            if (v != 0) {
                o->heal_degen_tol = v;
                cl_take(p);
            } else {
                o->heal_degen_tol = 0.1;
            }
        }
    } else if (kw(w, "show_info")) {
        o->show_info = 1;
    } else if (kw(w, "read_set")) {
        name_list_keyword(p, 1, "  No set name given\n");
    } else if (kw(w, "read_tag")) {
        name_list_keyword(p, 0, "  No tag name given\n");
    } else if (kw(w, "merge_edges")) {
        o->merge_edges = 1;
    } else if (kw(w, "surf_check_file")) {
        if (take_named(p, &o->surf_check_file, "  No surf check file given\n"))
            o->surf_check = 1;
    } else if (kw(w, "catia_fonts")) {
        take_named(p, &o->font_file, "  No font file given\n");
    } else if (kw(w, "search_path")) {
        take_named(p, &o->search_path_text, "  No search path given\n");
    } else {
        return 0;
    }
    return 1;
}

// Keywords from "only_use_search_path" to "add_refassyname".
int stage_b_reading_2(cl_pass *p, const char *w)
{
    translator_option_state *o = opt();
    if (kw_exact(w, "only_use_search_path")) {
        o->only_search_path = 1;
    } else if (kw(w, "face_colours") || kw(w, "face_colour")) {
        o->face_colours = 1;
    } else if (kw(w, "solid_colours") || kw(w, "solid_colour")) {
        o->face_colours = 0;
    } else if (kw(w, "convert_cntr_form")) {
        o->keep_cntr_form = 0;
    } else if (kw(w, "keep_cntr_form")) {
        o->keep_cntr_form = 1;
    } else if (kw(w, "csg_entity")) {
        if (cl_has_next(p)) {
            int n = cl_int(cl_take(p));
            if (n != 0)
                o->csg_entity = n;
        }
    } else if (kw(w, "fea_analysis")) {
        o->fea_analysis = 1;
    } else if (kw_begins(w, "pdegen")) {
        o->pdegen = 1;
        o->pdegen_tol = -1;
        if (cl_has_next(p)) {
            double v = cl_number(cl_next(p));
            if (v > 0 && v <= 1) {
                o->pdegen_tol = v;
                cl_take(p);
            }
        }
    } else if (kw_begins(w, "group_pipes")) {
        o->pipe_grouping = 2;
    } else if (kw_begins(w, "group_pipelines")) {
        o->pipe_grouping = 1;
    } else if (kw_begins(w, "ungroup_pipelines")) {
        o->pipe_grouping = 0;
    } else if (kw_begins(w, "use_axs_txt_name")) {
        o->use_axis_text_name = 1;
    } else if (kw_begins(w, "use_axs_name")) {
        o->use_axis_text_name = 0;
    } else if (kw_begins(w, "pipeline_layer")) {
        o->pipeline_layer = 1;
    } else if (kw(w, "facet_colour")) {
        o->facet_colour = 1;
    } else if (kw(w, "no_facet_colour")) {
        o->facet_colour = 0;
    } else if (kw_begins(w, "read_pmi")) {
        // They switch on the Text entity mask, which the mask reset after
        // the parse switches on anyway.
    } else if (kw(w, "gvp")) {
        o->gvp = 1;
    } else if (kw(w, "gvp_dont_subtract")) {
        o->gvp = 1;
        o->gvp_subtract = 0;
    } else if (kw(w, "gvp_absolute")) {
        o->gvp = 1;
        o->gvp_absolute = 1;
    } else if (kw(w, "gvp_noshow")) {
        o->gvp = 1;
        o->gvp_noshow = 1;
    } else if (kw(w, "gvp_repfile")) {
        o->gvp = 1;
        take_named(p, &o->gvp_report_file, "  No gvp report file given\n");
    } else if (kw(w, "gvp_outfile")) {
        o->gvp = 1;
        take_named(p, &o->gvp_output_file, "  No output model file given\n");
    } else if (kw(w, "noshow")) {
        // Applied after the mask reset, which would undo it here.
        o->noshow = 1;
    } else {
        return 0;
    }
    return 1;
}

// The solid and Parasolid keywords.
int stage_b_solids(cl_pass *p, const char *w)
{
    translator_option_state *o = opt();
    if (switch_keyword(w, solid_switches)) {
    } else if (kw(w, "sew_increm")) {
        if (cl_has_next(p)) {
            int n = cl_int(cl_take(p));
            o->sew_increm = n > 1 ? n : 0;
        } else {
            o->sew_increm = -1;
        }
    } else if (kw(w, "converter_time")) {
        if (cl_has_next(p)) {
            int n = cl_int(cl_take(p));
            converter_time_option = n >= 0 ? n : -1;
        }
    } else if (kw(w, "no_sew_increm")) {
        o->sew_increm = 0;
    } else if (kw(w, "csg_prep")) {
        o->csg_prep_tol = -1;
        switch_with_tol(p, &o->csg_prep, 1, &o->csg_prep_tol, 0, 1e308);
    } else if (kw(w, "csg_shift") || kw(w, "csgshift")) {
        if (cl_has_next(p)) {
            double v = cl_number(cl_take(p));
            if (v > 0)
                o->csg_shift = v;
        }
    } else if (kw(w, "simplify")) {
        switch_with_tol(p, &o->simplify, 1, &o->simplify_tol, 0, 1e308);
    } else if (kw(w, "heal")) {
        switch_with_tol(p, &o->heal, 1, &o->heal_tol, 0, 1e308);
    } else if (kw(w, "pstolmodel")) {
        o->pstolmodel = 1;
        if (cl_has_next(p) && cl_int(cl_next(p)) > 0)
            o->pstolmodel = cl_int(cl_take(p));
    } else if (kw(w, "pstolmin")) {
        double v = cl_has_next(p) ? cl_number(cl_take(p)) : 0;
        if (v > 0)
            o->pstolmin = v;
        else
            cl_say("pstolmin value not defined\n");
    } else if (switch_keyword(w, parasolid_switches)) {
    } else if (kw(w, "psver") || kw(w, "psversion")) {
        psver_keyword(p);
    } else if (kw(w, "pssew")) {
        switch_with_tol(p, &o->pssew, 260198, &o->pssew_tol, 0, 1e308);
    } else if (switch_keyword(w, parasolid_switches_2)) {
    } else if (kw(w, "face_edge_tol")) {
        if (cl_has_next(p)) {
            double v = cl_number(cl_take(p));
            if (v > 0)
                o->face_edge_tol = v;
        }
    } else if (kw(w, "no_face_edge_tol")) {
        o->face_edge_tol = -1;
    } else if (switch_keyword(w, parasolid_switches_3)) {
    } else if (kw_exact(w, "timing_file")) {
        if (cl_has_next(p))
            cl_set_text(&o->timing_file, cl_take(p));
    } else if (kw(w, "surface_monikers")) {
        o->surface_monikers = 1;
    } else if (kw(w, "face_monikers")) {
        o->surface_monikers = 0;
    } else if (kw_exact(w, "isolate_face")) {
        if (cl_has_next(p))
            o->isolate_face = cl_int(cl_take(p));
    } else if (kw_exact(w, "report_issues")) {
        o->report_issues = o->tolm_diags = 1;
    } else if (kw_exact(w, "report_issues_off")) {
        o->report_issues = o->tolm_diags = 0;
    } else if (kw_exact(w, "gco_tag_map")) {
        o->gco_tag_map = 1;
    } else if (kw_any(w, "poly_sol") || kw_any(w, "poly_sol_on")) {
        o->poly_sol = 6297;
    } else if (kw_any(w, "no_poly_sol") || kw_any(w, "poly_sol_off")) {
        o->poly_sol = 0;
    } else {
        return 0;
    }
    return 1;
}
}  // namespace

void command_line_stage_b(cl_pass *p)
{
    if (p->pos >= p->count)
        return;
    const char *w = cl_word(p);
    if (!stage_b_reading(p, w) && !stage_b_reading_2(p, w))
        stage_b_solids(p, w);
}
