// Third keyword stage: independent tests, each on the word at the current
// position and each free to take a following word, so one pass can act on a
// keyword and on the value words after it. Words in any case.
#include "frame/run/command_line_words.h"
#include "frame/log/translator_options.h"

#include <cstdio>
#include <cstring>

namespace {
translator_option_state *opt()
{
    return &translator_options;
}

int any_of(const char *w, const char *const *words)
{
    for (; *words; words++)
        if (kw_any(w, *words))
            return 1;
    return 0;
}

// One on/off switch: words that set on_value, words that set off_value.
struct onoff_switch {
    const char *on[3];
    const char *off[3];
    int translator_option_state::*field;
    int on_value;
    int off_value;
};

void run_switch(cl_pass *p, const onoff_switch &s)
{
    const char *w = cl_word(p);
    if (any_of(w, s.on))
        opt()->*s.field = s.on_value;
    else if (any_of(w, s.off))
        opt()->*s.field = s.off_value;
}

// A switch whose "on" words take a following positive number as tolerance.
void run_switch_with_tol(cl_pass *p, const char *const *on, const char *const *off, int *field, double *tol)
{
    const char *w = cl_word(p);
    if (any_of(w, on)) {
        *field = 1;
        if (cl_has_next(p) && cl_number(cl_next(p)) > 0)
            *tol = cl_number(cl_take(p));
    } else if (any_of(w, off)) {
        *field = 0;
    }
}

// A fixed-buffer text whose absence is an error of the run.
void run_text(cl_pass *p, const char *const *words, char *buffer, size_t size, const char *missing, int *status)
{
    if (!any_of(cl_word(p), words))
        return;
    if (cl_has_next(p)) {
        cl_copy_fixed(buffer, size, cl_take(p));
    } else {
        cl_say("%s", missing);
        *status = 1;
    }
}

void tfont_file(cl_pass *p)
{
    static const char *const words[] = {"tfont_file", "tfont_file_on", nullptr};
    if (!any_of(cl_word(p), words))
        return;
    if (cl_has_next(p)) {
        opt()->text_font_mapping = 1;
        cl_set_text(&opt()->text_font_file, cl_take(p));
    } else {
        cl_say("Error - Text font mapping option specified but no file supplied\n");
        opt()->read_status = 1;
    }
}

void assy_ref_set(cl_pass *p)
{
    static const char *const words[] = {"assy_ref_set", "assy_ref_set_on", nullptr};
    if (!any_of(cl_word(p), words))
        return;
    if (!cl_has_next(p)) {
        cl_say("Error - Assembly reference set option specified but no ref set supplied\n");
        opt()->write_status = 1;
        return;
    }
    const char *name = cl_take(p);
    if (strlen(name) > ASSY_REF_SET_MAX)
        cl_say("Error - Assembly reference set name more than 30 characters\n");
    else
        cl_copy_fixed(opt()->assy_ref_set, sizeof opt()->assy_ref_set, name);
}

void cmm_port_id(cl_pass *p)
{
    if (!kw(cl_word(p), "cmm_port_id"))
        return;
    if (cl_has_next(p)) {
        opt()->cmm_port_id = cl_int(cl_take(p));
    } else {
        cl_say("Error - 'cmm_port_id' option specified but no id supplied\n");
        opt()->read_status = 1;
    }
}

void cad_prop_map_file(cl_pass *p)
{
    if (kw_any(cl_word(p), "cad_prop_map_file") && cl_has_next(p))
        cl_set_text(&opt()->cad_prop_map_file, cl_take(p));
}

// A facetting tolerance: a positive following number, else a message.
void facet_tol(cl_pass *p, double *field, const char *missing, const char *invalid)
{
    if (!cl_has_next(p)) {
        cl_say("%s", missing);
        return;
    }
    double v = cl_number(cl_take(p));
    if (v > 0)
        *field = v;
    else
        cl_say("%s", invalid);
}

// The last test: one choice among the composite-curve, force, soltol,
// edgetol and soldiags words.
void last_choice(cl_pass *p)
{
    static const char *const force_on[] = {"force", "FORCE", "force_cont", "FORCE_CONT", nullptr};
    static const char *const soltol[] = {"soltol", "SOLTOL", "sol_tol", "SOL_TOL", "facet_tol", "FACET_TOL", nullptr};
    static const char *const edgetol[] = {"edgetol",   "EDGETOL",  "edge_tol", "EDGE_TOL", "curve_tol",
                                          "CURVE_TOL", "curvetol", "CURVETOL", nullptr};
    static const char *const soldiags[] = {"soldiags", "SOLDIAGS", "soldiag", "SOLDIAG", nullptr};
    translator_option_state *o = opt();
    const char *w = cl_word(p);
    auto listed = [w](const char *const *words) {
        for (; *words; words++)
            if (kw_exact(w, *words))
                return 1;
        return 0;
    };
    if (kw_any(w, "create_composite_curve_from_group"))
        o->composite_from_groups = 1;
    else if (listed(force_on))
        o->force_cont = 1;
    else if (kw(w, "noforce"))
        o->force_cont = 0;
    else if (listed(soltol))
        facet_tol(p, &o->surf_facet_tol, "SOLTOL option specified with no tolerance value\n",
                  "Invalid SOLTOL supplied\n");
    else if (listed(edgetol))
        facet_tol(p, &o->edge_facet_tol, "EDGETOL option specified with no tolerance value\n",
                  "Invalid EDGE_TOL supplied\n");
    else if (listed(soldiags))
        o->soldiags = 1;
}

#define WORDS(...)  \
    {               \
        __VA_ARGS__ \
    }
const onoff_switch early_switches[] = {
    {WORDS("poly_diags", "poly_diags_on"), WORDS(), &translator_option_state::poly_diags, 6297, 0},
    {WORDS("dim_diags", "dim_diags_on"), WORDS(), &translator_option_state::dim_diags, 16497, 0},
    {WORDS("all_views", "all_views_on"), WORDS(), &translator_option_state::skip_empty_views, 0, 0},
    {WORDS("leaf_geom", "leaf_geom_on"), WORDS(), &translator_option_state::leaf_geom, 1, 0},
    {WORDS("assy_close", "assy_close_on"), WORDS("no_assy_close", "assy_close_off"),
     &translator_option_state::assy_close, 1, 0},
};

const onoff_switch feat_diags = {WORDS("feat_diags", "feat_diags_on"), WORDS(), &translator_option_state::feat_diags, 1,
                                 0};
const onoff_switch convert_untils = {WORDS(), WORDS("no_convert_untils", "convert_untils_off"),
                                     &translator_option_state::convert_untils, 1, 0};

const onoff_switch late_switches[] = {
    {WORDS("keep_all_bodies", "keep_all_bodies_on"), WORDS("no_keep_all_bodies", "keep_all_bodies_off"),
     &translator_option_state::keep_all_bodies, 1, 0},
    {WORDS("set_instance_colours", "set_instance_colours_on"),
     WORDS("no_set_instance_colours", "set_instance_colours_off"), &translator_option_state::set_instance_colours, 1,
     0},
    {WORDS("write_pmi", "write_pmi_on"), WORDS("no_write_pmi", "write_pmi_off"), &translator_option_state::write_pmi, 1,
     0},
    {WORDS("write_names", "write_names_on"), WORDS("no_write_names", "write_names_off"),
     &translator_option_state::write_names, 1, 0},
    {WORDS("keep_detail_name", "keep_detail_name_on"), WORDS("no_keep_detail_name", "keep_detail_name_off"),
     &translator_option_state::keep_detail_name, 1, 0},
};

const onoff_switch final_switches[] = {
    {WORDS("create_empty_part"), WORDS(), &translator_option_state::create_empty_part, 1, 0},
    {WORDS("no_append_scale", "no_append_unit"), WORDS(), &translator_option_state::no_append_scale, 1, 0},
    {WORDS("nx_extra_save"), WORDS(), &translator_option_state::nx_extra_save, 1, 0},
    {WORDS("print_solid_summary"), WORDS("print_solid_summary_off"), &translator_option_state::print_solid_summary, 1,
     0},
};
#undef WORDS

void write_attrs(cl_pass *p)
{
    static const char *const on[] = {"write_attrs", "write_attrs_on", nullptr};
    static const char *const all[] = {"write_attrs_all", "write_attrs_all_on", nullptr};
    static const char *const off[] = {"no_write_attrs", "write_attrs_off", nullptr};
    const char *w = cl_word(p);
    if (any_of(w, on))
        opt()->write_attrs = 1;
    else if (any_of(w, all))
        opt()->write_attrs = 2;
    else if (any_of(w, off))
        opt()->write_attrs = 0;
}

void plane_create(cl_pass *p)
{
    static const char *const on[] = {"plane_create",
                                     "plane_create_on",
                                     "ug_plane_create",
                                     "ug_plane_create_on",
                                     "nx_plane_create",
                                     "nx_plane_create_on",
                                     nullptr};
    static const char *const off[] = {"no_plane_create",
                                      "no_ug_plane_create",
                                      "plane_create_off",
                                      "ug_plane_create_off",
                                      "no_nx_plane_create",
                                      "nx_plane_create_off",
                                      nullptr};
    run_switch_with_tol(p, on, off, &opt()->plane_create, &opt()->plane_create_tol);
}

void heal_nx(cl_pass *p)
{
    static const char *const on[] = {"heal_ug", "heal_ug_on", "heal_nx", "heal_nx_on", nullptr};
    static const char *const off[] = {"no_heal_ug", "heal_ug_off", "no_heal_nx", "heal_nx_off", nullptr};
    run_switch_with_tol(p, on, off, &opt()->heal_nx, &opt()->heal_nx_tol);
}

}  // namespace

void command_line_stage_c(cl_pass *p)
{
    translator_option_state *o = opt();
    for (const auto &s : early_switches)
        run_switch(p, s);
    write_attrs(p);
    plane_create(p);
    tfont_file(p);
    run_switch(p, feat_diags);
    run_switch(p, convert_untils);
    static const char *const seed_part[] = {"seed", "seed_on", "seed_part", "seed_part_on", nullptr};
    static const char *const seed_assy[] = {"seed_assy", "seed_assy_on", nullptr};
    run_text(p, seed_part, o->seed_part, sizeof o->seed_part,
             "Error - Seed part file option specified but no file supplied\n", &o->write_status);
    run_text(p, seed_assy, o->seed_assembly, sizeof o->seed_assembly,
             "Error - Seed assembly file option specified but no file supplied\n", &o->write_status);
    assy_ref_set(p);
    static const char *const cmm_report[] = {"cmm_xml_reportbasename", "CMM_XML_REPORTBASENAME", nullptr};
    if (kw(cl_word(p), "cmm_xml_reportbasename"))
        run_text(p, cmm_report, o->cmm_report_basename, sizeof o->cmm_report_basename,
                 "Error - 'cmm_xml_reportbasename' option specified but no filename supplied\n", &o->read_status);
    cmm_port_id(p);
    heal_nx(p);
    for (const auto &s : late_switches)
        run_switch(p, s);
    cad_prop_map_file(p);
    for (const auto &s : final_switches)
        run_switch(p, s);
    last_choice(p);
}
