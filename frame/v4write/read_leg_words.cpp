// The NX read-leg words of the vo2406_v4write command line (passes 2 to 4):
// PMI, annotations and dimensions, views, names, attributes, groups, layers
// and colours, bodies, facets and solids, assemblies and components.
#include "frame/log/run_log.h"
#include "frame/v4write/option_words.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>

namespace {
// The steps write straight into the one global translator_options, so when two words set the same
// field, the one handled last decides its value.
translator_option_state *opt()
{
    return &translator_options;
}

// Gives two table rows: the on words store 1 in field, the off words store 0. Each word list is
// passed in its own parentheses, so that its commas do not split the macro's arguments; OW_FORMS
// then takes that list as its own arguments. There is no comma after the second row, so each use
// must supply one. For example, ON_OFF(("fsol2", "fsol2_on"), ("fsol", "fsol_on"), use_fsol2)
// makes fsol2 store 1 and fsol store 0.
#define ON_OFF(on_words, off_words, field)                  \
    {WORD_ANY_CASE, OW_FORMS on_words, OW_SET(field, 1)},   \
    {                                                       \
        WORD_ANY_CASE, OW_FORMS off_words, OW_SET(field, 0) \
    }

// ------------------------------------------------------------------ pass 2

// Read, not taken: the value word starts the next turn too.
void xsec_org_adjust_step(cl_pass *p, const char *)
{
    // Without a value the setting goes to 0, which also undoes an earlier word that had set it to
    // 1. The offset keeps what it held.
    if (!cl_has_next(p)) {
        cl_say("XSEC origin adjust command line argument specified with no value - ignored\n");
        opt()->xsec_org_adjust = 0;
        return;
    }
    // Here the switch and its offset are set together; the off words clear only the switch, so an
    // offset given earlier stays stored behind it.
    opt()->xsec_org_adjust = 1;
    opt()->xsec_org_offset = cl_number(cl_next(p));
}

// The limit is read with cl_next, so its word stays on the command line. Three outcomes are
// possible: the given number, 500 when the word is the last argument, and 32760 from the off words
// in the table below.
void pmi_assoc_limit_step(cl_pass *p, const char *)
{
    if (!cl_has_next(p)) {
        cl_say("pmi_assoc_limit arg specified with no value - default = 500 assumed\n");
        opt()->pmi_assoc_limit = 500;
        return;
    }
    opt()->pmi_assoc_limit = cl_int(cl_next(p));
}

void system_attrs_step(cl_pass *, const char *)
{
    // Takes effect only when read_attrs is 1 at this moment, so the order of words matters:
    // read_attrs before read_system_attrs sets both, while the other order leaves this flag alone
    // if read_attrs was still 0.
    if (opt()->read_attrs == 1)
        opt()->read_system_attrs = 1;
}

void null_attrs_step(cl_pass *, const char *)
{
    // The same condition as for system attributes. A later no_read_attrs clears read_attrs only,
    // so this flag then stays at 1 beside it.
    if (opt()->read_attrs == 1)
        opt()->read_null_attrs = 1;
}

void failed_solid_facet_step(cl_pass *, const char *)
{
    // 3 is a mode of its own beside the 0 and 1 that the plain create_facet words store, so code
    // that tests create_facet must not treat it as a simple switch. The step also clears
    // facet_solid_read; a facet_solid_read word handled afterwards sets that to 1 again.
    opt()->create_facet = 3;
    opt()->facet_solid_read = 0;
}

void upload_kbn_step(cl_pass *, const char *)
{
    // Asking for upload_KBN also switches ref_set off. A ref_set word handled after this one puts
    // it back to 1.
    opt()->upload_KBN = 1;
    opt()->ref_set = 0;
}

// Some fields here have more than two values: show_cap, view_fitting, read_facet, instance_colour
// and views_child_nodes each have a separate row that stores 2. views_child_nodes also runs
// against its words: the hide words store 0 for on and 1 for off. When adding a form, put it in
// the row whose stored value it needs, since the word itself is not passed on by an OW_SET row.
const option_word pass_2[] = {
    {WORD_ANY_CASE, OW_FORMS("blank_pmi_numbers"), OW_SET(blank_pmi_numbers, 1)},
    ON_OFF(("check_leaders", "check_leaders_on"), ("no_check_leaders", "check_leaders_off"), check_leaders),
    ON_OFF(("calc_dim_extents", "calc_dim_extents_on"), ("no_calc_dim_extents", "calc_dim_extents_off"),
           calc_dim_extents),
    ON_OFF(("check_stub", "check_stub_on"), ("no_check_stub", "check_stub_off"), check_stub),
    ON_OFF(("show_cap", "show_cap_on"), ("no_show_cap", "show_cap_off"), show_cap),
    {WORD_ANY_CASE, OW_FORMS("show_cap_asis", "show_cap_checkbox"), OW_SET(show_cap, 2)},
    ON_OFF(("pmi_pcurves", "pmi_pcurves_on"), ("no_pmi_pcurves", "pmi_pcurves_off"), pmi_pcurves),
    ON_OFF(("basic_leaders", "basic_leaders_on"), ("no_basic_leaders", "basic_leaders_off"), basic_leaders),
    {WORD_ANY_CASE, OW_FORMS("xsec_org_adjust", "xsec_org_adjust_on"), OW_STEP(xsec_org_adjust_step)},
    {WORD_ANY_CASE, OW_FORMS("no_xsec_org_adjust", "xsec_org_adjust_off"), OW_SET(xsec_org_adjust, 0)},
    {WORD_ANY_CASE, OW_FORMS("pmi_assoc_limit", "pmi_assoc_limit_on"), OW_STEP(pmi_assoc_limit_step)},
    {WORD_ANY_CASE, OW_FORMS("no_pmi_assoc_limit", "pmi_assoc_limit_off"), OW_SET(pmi_assoc_limit, 32760)},
    ON_OFF(("pmi_assoc_body_prefer", "pmi_assoc_body_prefer_on"),
           ("no_pmi_assoc_body_prefer", "pmi_assoc_body_prefer_off"), pmi_assoc_body_prefer),
    ON_OFF(("trim_section_bodies", "trim_section_bodies_on"), ("no_trim_section_bodies", "trim_section_bodies_off"),
           trim_section_bodies),
    ON_OFF(("keep_trim_bodies", "keep_trim_bodies_on"), ("no_keep_trim_bodies", "keep_trim_bodies_off"),
           keep_trim_bodies),
    ON_OFF(("orient_pmi_in_view", "orient_pmi_in_view_on"), ("no_orient_pmi_in_view", "orient_pmi_in_view_off"),
           orient_pmi_in_view),
    {WORD_ANY_CASE, OW_FORMS("views_hide_child_nodes_on"), OW_SET(views_child_nodes, 0)},
    {WORD_ANY_CASE, OW_FORMS("views_hide_child_nodes_off"), OW_SET(views_child_nodes, 1)},
    {WORD_ANY_CASE, OW_FORMS("views_hide_child_nodes_auto"), OW_SET(views_child_nodes, 2)},
    {WORD_ANY_CASE, OW_FORMS("print_vismask", "print_vismask_on"), OW_SET(print_vismask, 1)},
    ON_OFF(("read_views", "read_views_on"), ("no_read_views", "read_views_off"), read_views),
    ON_OFF(("fit_view", "fit_view_on"), ("no_fit_view", "fit_view_off"), view_fitting),
    {WORD_ANY_CASE, OW_FORMS("fit_view_as_saved", "fit_view_as_saved_on"), OW_SET(view_fitting, 2)},
    ON_OFF(("read_exploded_views", "read_exploded_views_on"), ("no_read_exploded_views", "read_exploded_views_off"),
           read_exploded_views),
    ON_OFF(("create_datum_plane_border", "create_datum_plane_border_on"),
           ("no_create_datum_plane_border", "create_datum_plane_border_off"), create_datum_plane_border),
    ON_OFF(("ignore_std_views", "ignore_std_views_on"), ("no_ignore_std_views", "ignore_std_views_off"),
           ignore_std_views),
    ON_OFF(("read_name", "read_names", "read_name_on", "read_names_on"),
           ("no_read_name", "no_read_names", "read_name_off", "read_names_off"), read_names),
    ON_OFF(("read_groups", "read_groups_on"), ("no_read_groups", "read_groups_off"), read_groups),
    ON_OFF(("read_datum_axis", "read_datum_axis_on"), ("no_read_datum_axis", "read_datum_axis_off"), read_datum_axis),
    ON_OFF(("read_blank", "read_blank_on"), ("no_read_blank", "read_blank_off"), read_blank),
    {WORD_ANY_CASE,
     OW_FORMS("use_instance_colour", "use_instance_color", "use_instance_color_on", "use_instance_colour_on"),
     OW_SET(instance_colour, 1)},
    {WORD_ANY_CASE,
     OW_FORMS("use_body_colour", "use_body_color", "use_body_colour_on", "use_body_color_on", "no_use_instance_colour",
              "no_use_instance_color", "use_instance_colour_off", "use_instance_color_off"),
     OW_SET(instance_colour, 0)},
    {WORD_ANY_CASE,
     OW_FORMS("derive_instance_colour", "derive_instance_color", "derive_instance_color_on",
              "derive_instance_colour_on"),
     OW_SET(instance_colour, 2)},
    ON_OFF(("read_translucency", "read_translucency_on"), ("no_read_translucency", "read_translucency_off"),
           read_translucency),
    ON_OFF(("read_attrs", "attr_on", "read_attrs_on"), ("no_read_attrs", "attr_off", "read_attrs_off"), read_attrs),
    {WORD_ANY_CASE, OW_FORMS("read_system_attrs", "attrs_system_on"), OW_STEP(system_attrs_step)},
    {WORD_ANY_CASE, OW_FORMS("read_null_value_attrs", "attrs_null_value_on"), OW_STEP(null_attrs_step)},
    ON_OFF(("read_expressions", "expressions_on", "read_expressions_on"),
           ("no_read_expressions", "expressions_off", "read_expressions_off"), read_expressions),
    ON_OFF(("read_facet", "read_facets", "read_facets_on", "read_facet_on"),
           ("no_read_facet", "no_read_facets", "read_facets_off", "read_facet_off"), read_facet),
    {WORD_ANY_CASE,
     OW_FORMS("read_facet_all", "read_facets_all", "read_all_facet", "read_all_facets", "read_all_facet_on",
              "read_all_facets_on", "read_facets_all_on", "read_facet_all_on"),
     OW_SET(read_facet, 2)},
    ON_OFF(("create_facet", "create_facets", "create_facets_on", "create_facet_on"),
           ("no_create_facet", "no_create_facets", "create_facets_off", "create_facet_off"), create_facet),
    {WORD_ANY_CASE,
     OW_FORMS("create_facet_failed_solid", "create_facet_for_failed_solid", "create_facets_failed_solid",
              "create_facet_failed_brep", "create_facets_failed_solid_on", "create_facet_failed_solid_on"),
     OW_STEP(failed_solid_facet_step)},
    ON_OFF(("facet_solid_read", "facet_solid_read_on"), ("no_facet_solid_read", "facet_solid_read_off"),
           facet_solid_read),
    ON_OFF(("fsol2", "fsol2_on"), ("fsol", "fsol_on"), use_fsol2),
    ON_OFF(("fsol_cgr", "fsol_cgr_on"), ("no_fsol_cgr", "fsol_cgr_off"), fsol_cgr),
    ON_OFF(("part_cleanup", "part_cleanup_on"), ("no_part_cleanup", "part_cleanup_off"), part_cleanup),
    ON_OFF(("regen_brep", "regen_brep_on"), ("no_regen_brep", "regen_brep_off"), regen_brep),
    ON_OFF(("heal_ug_read", "heal_ug_read_on", "heal_nx_read", "heal_nx_read_on"),
           ("no_heal_ug_read", "heal_ug_read_off", "no_heal_nx_read", "heal_nx_read_off"), heal_nx_read),
    ON_OFF(("read_arrangements", "read_arrangements_on"), ("no_read_arrangements", "read_arrangements_off"),
           read_arrangements),
    ON_OFF(("unique_occ", "unique_occ_on"), ("no_unique_occ", "unique_occ_off"), unique_occ),
    ON_OFF(("read_empty_parts", "read_empty_parts_on"), ("no_read_empty_parts", "read_empty_parts_off"),
           read_empty_parts),
    {WORD_LISTED, OW_FORMS("interACTIVE"), OW_SET(interactive, 1)},
    {WORD_LISTED, OW_FORMS("ondemand"), OW_SET(interactive, 0)},
    {WORD_ANY_CASE, OW_FORMS("internal"), OW_SET(internal, 1)},
    {WORD_ANY_CASE, OW_FORMS("upload_KBN"), OW_STEP(upload_kbn_step)},
};

// ------------------------------------------------------------------ pass 3

void port_no_step(cl_pass *p, const char *)
{
    // The number is read but its word is not taken. Without a value the port number keeps what it
    // had.
    if (cl_has_next(p))
        opt()->port_no = cl_int(cl_next(p));
    else
        cl_say("PORT_NO command line argument specified with no value - ignored\n");
}

// Frees the names first, then the array that holds them. Because the pointer and the count are
// both reset, this can be called again or on a list that was never filled, and the next realloc
// starts from null, which makes it behave as malloc.
void free_ref_sets(void)
{
    translator_option_state *o = opt();
    for (int i = 0; o->ref_sets && i < o->ref_sets_count; i++)
        free(o->ref_sets[i]);
    free(o->ref_sets);
    o->ref_sets = nullptr;
    o->ref_sets_count = 0;
}

// The names joined by "|"; a second list replaces the first.
void ref_sets_step(cl_pass *p, const char *)
{
    translator_option_state *o = opt();
    // Tested before the old list is freed, so a ref_sets word with nothing after it leaves the
    // earlier names in place.
    if (!cl_has_next(p)) {
        cl_say("REF_SETS command line argument specified with no names - ignored\n");
        return;
    }
    std::string text = cl_take(p);
    free_ref_sets();
    size_t start = 0;
    // Walks from bar to bar, treating the end of the text as a last bar. With "A||B" (size 4) the
    // first turn has start 0 and bar 1 and keeps A, the second has start 2 and bar 2 and is
    // skipped as empty, the third has start 3 and bar 4 and keeps B, and start 5 then ends the
    // loop.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos)
            bar = text.size();
        if (bar > start) {
            // The new block is held in a local because a failed realloc returns null but leaves
            // the old block allocated; assigning directly would lose the names already stored.
            char **grown = (char **)realloc(o->ref_sets, (size_t)(o->ref_sets_count + 1) * sizeof(char *));
            char *name = strdup(text.substr(start, bar - start).c_str());
            if (!grown || !name) {
                // Either of the two allocations may have failed. free accepts a null name, and a
                // successful realloc must still be stored, since the old pointer may no longer be
                // valid. The count has not been raised, so the list keeps just the names completed
                // before the failure.
                free(name);
                if (grown)
                    o->ref_sets = grown;
                break;
            }
            o->ref_sets = grown;
            o->ref_sets[o->ref_sets_count++] = name;
        }
        start = bar + 1;
    }
    // Runs for each ref_sets word that has a value, even one such as "|" that yields no names. It
    // acts only if ref_set is exactly 1, and then both messages are printed.
    if (o->ref_set == 1) {
        o->ref_set = 0;
        cl_say("REF_SET arg disabled ignored\n");
        cl_say("'ref_sets' & 'ref_set' args are mutually exclusive - ref_set disabled\n");
    }
}

// part_layer is shared with pass 4: the words here store 1, while all_layers stores 0 and
// top_layer stores 2 there.
const option_word pass_3[] = {
    {WORD_ANY_CASE, OW_FORMS("rddim_diags"), OW_SET(rddim_diags, 271197)},
    {WORD_ANY_CASE, OW_FORMS("old_dims"), OW_SET(old_dims, 30298)},
    ON_OFF(("use_assy_original_layer", "use_assy_original_layer_on"),
           ("no_use_assy_original_layer", "use_assy_original_layer_off"), use_assy_original_layer),
    {WORD_ANY_CASE,
     OW_FORMS("part_layer", "part_layer_on", "part_layers", "part_layers_on", "vis_layer", "vis_layer_on", "vis_layers",
              "vis_layers_on"),
     OW_SET(part_layer, 1)},
    {WORD_ANY_CASE, OW_FORMS("port_no"), OW_STEP(port_no_step)},
    ON_OFF(("ref_set", "ref_set_on"), ("no_ref_set", "ref_set_off"), ref_set),
    {WORD_ANY_CASE, OW_FORMS("ref_sets", "ref_sets_on"), OW_STEP(ref_sets_step)},
};

// ------------------------------------------------------------------ pass 4

void read_pmi_step(cl_pass *, const char *w)
{
    // Turns the word into one of three modes: read_pmi gives 1, read_linked_pmi gives 3, and the
    // remaining forms of the table row, such as read_gdt and read_pmi_2, fall through to 2. A form
    // added to that row without a test here would therefore become mode 2.
    translator_option_state *o = opt();
    if (strcasecmp(w, "read_pmi") == 0 || strcasecmp(w, "read_pmi_on") == 0) {
        o->read_pmi = 1;
    } else if (strcasecmp(w, "read_linked_pmi") == 0 || strcasecmp(w, "read_linked_pmi_on") == 0) {
        o->read_pmi = 3;
    } else {
        o->read_pmi = 2;
        // Of the mode 2 words only these two also clear the three stroking fields; read_gdt and
        // read_gdt_on leave them as they are. The cleared fields are the same three that
        // write_stroked_pmi sets in pass 1.
        if (strcasecmp(w, "read_pmi_2") == 0 || strcasecmp(w, "read_semantic_pmi") == 0) {
            o->write_stroked_pmi = 0;
            o->pp_pmi = 0;
            o->stroke_pmi = 0;
        }
    }
    // Done for each of the PMI words: a negative read_views becomes positive, so -1 turns into 1,
    // while 0 and positive values stay as they are.
    o->read_views = abs(o->read_views);
}

void trim_face_surfs_step(cl_pass *, const char *)
{
    // Raises the mode only from 0. If trim_face_surfs_tol came first the mode is already 2, and
    // this word must not lower it to 1.
    if (opt()->trim_face_surfs == 0)
        opt()->trim_face_surfs = 1;
}

void trim_face_surfs_tol_step(cl_pass *p, const char *w)
{
    translator_option_state *o = opt();
    // The mode is set before the value is looked at, so a missing or refused tolerance still
    // leaves mode 2, working with the tolerance already stored. That is why both messages print
    // o->trim_face_tol as the default.
    o->trim_face_surfs = 2;
    if (!cl_has_next(p)) {
        cl_say("Warning - %s option specified but no value supplied, default %f assumed\n", w, o->trim_face_tol);
        return;
    }
    double v = cl_number(cl_next(p));
    if (v > 0) {
        o->trim_face_tol = v;
        // The value word is taken only once it has been accepted. A refused word stays on the
        // command line and is tested as an option word in the next turn.
        cl_take(p);
    } else {
        cl_say("Error - %s value invalid - %s, default %f assumed\n", w, cl_next(p), o->trim_face_tol);
    }
}

void trim_infinite_tol_step(cl_pass *p, const char *w)
{
    if (!cl_has_next(p)) {
        cl_say("Error - %s option specified but no value supplied\n", w);
        return;
    }
    // Zero is accepted here, unlike in the other tolerance steps of this pass, because -1 rather
    // than 0 is the stored value for switched off. A missing value leaves the setting alone, but a
    // negative one overwrites it with -1.
    double v = cl_number(cl_next(p));
    if (v >= 0) {
        opt()->trim_infinite_tol = v;
        cl_take(p);
    } else {
        cl_say("Error - %s value invalid - %s, infinite surface trimming switched OFF\n", w, cl_next(p));
        opt()->trim_infinite_tol = -1;
    }
}

void surf_tol_step(cl_pass *p, const char *w)
{
    // Only a missing value raises read_status; a value that is refused further down just prints
    // its message. Neither case touches surf_tol.
    if (!cl_has_next(p)) {
        cl_say("Error - %s option specified but no value supplied\n", w);
        opt()->read_status = 1;
        return;
    }
    double v = cl_number(cl_next(p));
    if (v > 0) {
        opt()->surf_tol = v;
        // This mark is stored only along with an accepted tolerance, so it tells a tolerance from
        // the command line apart from one that was there before.
        opt()->surf_tol_given = 210597;
        cl_take(p);
    } else {
        cl_say("Error - %s value invalid - %s\n", w, cl_next(p));
    }
}

// A facetting tolerance above 0, taken; else the messages, printed.
void facet_tol(cl_pass *p, double *field, const char *missing, const char *invalid)
{
    // The texts are printed through "%s", so a percent sign in a message would not be read as a
    // format. On either failure the field keeps its value and nothing is taken from the command
    // line.
    if (!cl_has_next(p)) {
        cl_say("%s", missing);
        return;
    }
    double v = cl_number(cl_next(p));
    if (v > 0) {
        *field = v;
        cl_take(p);
    } else {
        cl_say("%s", invalid);
    }
}

// soltol, sol_tol and facet_tol all come here and set the surface tolerance; the edge and curve
// words set the separate edge tolerance in the next step.
void soltol_step(cl_pass *p, const char *)
{
    facet_tol(p, &opt()->surf_facet_tol, "SOLTOL option specified with no tolerance value\n",
              "Invalid SOLTOL supplied\n");
}

void edgetol_step(cl_pass *p, const char *)
{
    facet_tol(p, &opt()->edge_facet_tol, "EDGETOL option specified with no tolerance value\n",
              "Invalid EDGE_TOL supplied\n");
}

// A reference set name: taken even when longer than 30 characters.
void ref_set_name(cl_pass *p, char **field, const char *too_long, const char *missing)
{
    if (!cl_has_next(p)) {
        cl_say("%s", missing);
        return;
    }
    // The name is taken before its length is checked, so a name of 31 characters prints the
    // message and is still stored.
    const char *name = cl_take(p);
    if (strlen(name) > 30)
        cl_say("%s", too_long);
    cl_set_text(field, name);
}

// This and the next two steps differ only in the field and the message texts. The three names are
// independent: giving one does not clear the others, and none of them changes ref_set or the
// ref_sets list.
void single_ref_set_step(cl_pass *p, const char *)
{
    ref_set_name(p, &opt()->single_ref_set, "Error - Single reference set name more than 30 characters\n",
                 "Error - Single reference set option specified but no ref set supplied\n");
}

void facet_ref_set_step(cl_pass *p, const char *)
{
    ref_set_name(p, &opt()->facet_ref_set, "Error - FACET replacement reference set name more than 30 characters\n",
                 "Error - FACET replacement reference set option specified but no ref set supplied\n");
}

void force_ref_set_step(cl_pass *p, const char *)
{
    ref_set_name(p, &opt()->force_ref_set, "Error - FORCE reference set name more than 30 characters\n",
                 "Error - FORCE reference set option specified but no ref set supplied\n");
}

void pfd_filter_step(cl_pass *, const char *)
{
    // The filter word implies the views themselves, so one word is enough; pfd_views alone sets
    // only the first field.
    opt()->pfd_views = 1;
    opt()->pfd_views_filter = 1;
}

// Several groups of rows choose one value of a shared field: pmi_assoc takes 0, 1 or 2, and
// prep_solid takes 0 for noprep, 1 for prepsol and 2 for liteprep. Within such a group the last
// word handled wins. The read_pmi forms share one step that compares the word again, so the row
// and read_pmi_step must be changed together.
const option_word pass_4[] = {
    ON_OFF(("use_pmi_text_angle", "use_pmi_text_angle_on"), ("no_use_pmi_text_angle", "use_pmi_text_angle_off"),
           use_pmi_text_angle),
    {WORD_ANY_CASE,
     OW_FORMS("read_pmi", "read_pmi_on", "read_gdt", "read_gdt_on", "read_pmi_2", "read_semantic_pmi",
              "read_linked_pmi", "read_linked_pmi_on"),
     OW_STEP(read_pmi_step)},
    {WORD_ANY_CASE, OW_FORMS("no_read_pmi", "read_pmi_off"), OW_SET(read_pmi, 0)},
    ON_OFF(("read_assy_pmi", "read_assy_pmi_on", "read_subassy_pmi", "read_subassy_pmi_on"),
           ("no_read_assy_pmi", "read_assy_pmi_off", "no_read_subassy_pmi", "read_subassy_pmi_off"), read_assy_pmi),
    {WORD_ANY_CASE, OW_FORMS("no_pmi_assoc", "pmi_assoc_off"), OW_SET(pmi_assoc, 0)},
    {WORD_ANY_CASE, OW_FORMS("pmi_assoc", "pmi_assoc_on"), OW_SET(pmi_assoc, 1)},
    {WORD_ANY_CASE, OW_FORMS("pmi_assoc_all", "pmi_assoc_all_on"), OW_SET(pmi_assoc, 2)},
    ON_OFF(("read_3d_ann", "read_3d_ann_on"), ("noread_3d_ann", "no_read_3d_ann", "read_3d_ann_off"), read_3d_ann),
    {WORD_ANY_CASE, OW_FORMS("tag_solids", "tag_solids_on"), OW_SET(tag_solids, 1)},
    ON_OFF(("read_lay_cat", "read_lay_cat_on"), ("noread_lay_cat", "no_read_lay_cat", "read_lay_cat_off"),
           read_lay_cat),
    {WORD_ANY_CASE, OW_FORMS("all_layers", "all_layers_on", "all_layer", "all_layer_on"), OW_SET(part_layer, 0)},
    {WORD_ANY_CASE, OW_FORMS("top_layer", "top_layer_on"), OW_SET(part_layer, 2)},
    {WORD_FORMS, OW_FORMS("read_nurbs"), OW_SET(read_nurbs, 1)},
    {WORD_FORMS, OW_FORMS("no_read_nurbs", "read_native_surfaces"), OW_SET(read_nurbs, 0)},
    {WORD_FORMS, OW_FORMS("no_mergen"), OW_SET(mergen, 0)},
    {WORD_FORMS, OW_FORMS("prepsol"), OW_SET(prep_solid, 1)},
    {WORD_FORMS, OW_FORMS("liteprep"), OW_SET(prep_solid, 2)},
    {WORD_FORMS, OW_FORMS("noprep"), OW_SET(prep_solid, 0)},
    {WORD_FORMS, OW_FORMS("rd_native_edge"), OW_SET(rd_native_edge, 1)},
    {WORD_FORMS, OW_FORMS("no_rd_native_edge"), OW_SET(rd_native_edge, 0)},
    {WORD_FORMS, OW_FORMS("checksol"), OW_SET(checksol, 1)},
    {WORD_FORMS, OW_FORMS("nochecksol"), OW_SET(checksol, 0)},
    {WORD_FORMS, OW_FORMS("trim_face_surfs"), OW_STEP(trim_face_surfs_step)},
    {WORD_FORMS, OW_FORMS("no_trim_face_surfs"), OW_SET(trim_face_surfs, 0)},
    {WORD_ANY_CASE, OW_FORMS("trim_face_surfs_tol"), OW_STEP(trim_face_surfs_tol_step)},
    {WORD_ANY_CASE, OW_FORMS("trim_infinite_surfs_tol"), OW_STEP(trim_infinite_tol_step)},
    {WORD_FORMS, OW_FORMS("surf_tol", "surftol"), OW_STEP(surf_tol_step)},
    {WORD_FORMS, OW_FORMS("force", "force_cont"), OW_SET(force_cont, 1)},
    {WORD_FORMS, OW_FORMS("noforce"), OW_SET(force_cont, 0)},
    {WORD_FORMS, OW_FORMS("soltol", "sol_tol", "facet_tol"), OW_STEP(soltol_step)},
    {WORD_FORMS, OW_FORMS("edgetol", "edge_tol", "curve_tol", "curvetol"), OW_STEP(edgetol_step)},
    ON_OFF(("read_jt_parts", "read_jt_parts_on"), ("no_read_jt_parts", "read_jt_parts_off"), read_jt_parts),
    {WORD_ANY_CASE,
     OW_FORMS("publish_for_disclosure_views", "publish_for_disclosure_views_on", "pfd_views", "pfd_views_on"),
     OW_SET(pfd_views, 1)},
    {WORD_ANY_CASE,
     OW_FORMS("publish_for_disclosure_views_filter", "publish_for_disclosure_views_filter_on", "pfd_views_filter",
              "pfd_views_filter_on"),
     OW_STEP(pfd_filter_step)},
    ON_OFF(("ref_set_part_name", "ref_set_part_name_on"),
           ("noref_set_part_name", "no_ref_set_part_name", "ref_set_part_name_off"), ref_set_part_name),
    {WORD_ANY_CASE, OW_FORMS("single_ref_set", "single_ref_set_on"), OW_STEP(single_ref_set_step)},
    {WORD_ANY_CASE, OW_FORMS("facet_ref_set", "facet_ref_set_on"), OW_STEP(facet_ref_set_step)},
    {WORD_ANY_CASE, OW_FORMS("force_ref_set", "force_ref_set_on"), OW_STEP(force_ref_set_step)},
    {WORD_FORMS, OW_FORMS("ditto"), OW_SET(read_dittos, 1)},
    {WORD_FORMS, OW_FORMS("noditto"), OW_SET(read_dittos, 0)},
};
#undef ON_OFF
}  // namespace

// The tables have internal linkage, so other files reach the rows through these three functions
// and work on the same arrays that the passes run.
option_word_rows read_leg_pass_2_rows(void)
{
    return OW_ROWS(pass_2);
}
option_word_rows read_leg_pass_3_rows(void)
{
    return OW_ROWS(pass_3);
}
option_word_rows read_leg_pass_4_rows(void)
{
    return OW_ROWS(pass_4);
}

// Each pass hands back the result of run_option_words unchanged. The run's own passes join these
// calls with ||, so a non-zero result has to mean that the word was dealt with.
int read_leg_pass_2(cl_pass *p)
{
    return run_option_words(p, pass_2);
}
int read_leg_pass_3(cl_pass *p)
{
    return run_option_words(p, pass_3);
}
int read_leg_pass_4(cl_pass *p)
{
    return run_option_words(p, pass_4);
}
