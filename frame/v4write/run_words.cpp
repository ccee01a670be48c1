// The run words of the vo2406_v4write command line: pass 1 (masks, ranges,
// units and scale, progress file and messages, PMI stroking, assemblies,
// solid checks and simplification), the progress level words of pass 2 and
// the CATIA V4 model words of pass 4.
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/v4write/option_words.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {
translator_option_state *opt()
{
    return &translator_options;
}

// ------------------------------------------------------------ pass 1 steps

void mask_step(cl_pass *p, const char *)
{
    // Both mask and -mF lead here. Without a value only the message is printed and the path stays
    // as it was.
    if (cl_has_next(p))
        *catia_mask_path() = cl_take(p);
    else
        cl_say("MASK option specified with no file defined\n");
}

// from, to and base_layer differ only in the field and the two messages they hand over. The second
// message must keep its %s.
void from_step(cl_pass *p, const char *)
{
    cl_take_range_id(p, &opt()->from_id, "Error - FROM option specified but no value supplied\n",
                     "Error - FROM parameter invalid - %s\n");
}

void to_step(cl_pass *p, const char *)
{
    cl_take_range_id(p, &opt()->to_id, "Error - TO option specified but no value supplied\n",
                     "Error - TO parameter invalid - %s\n");
}

void base_layer_step(cl_pass *p, const char *)
{
    cl_take_range_id(p, &opt()->base_layer, "Error - base_layer option specified but no value supplied\n",
                     "Error - base_layer invalid - %s\n");
}

// A missing value of a run word: printed, and the confirm file says so.
int value_missing(cl_pass *p, const char *message)
{
    // The callers test this result first and return on 1, so their fields keep the value they had.
    // When a value is present it returns 0 and changes nothing; the word is still there for the
    // caller to read or take.
    if (cl_has_next(p))
        return 0;
    cl_say("%s", message);
    opt()->read_status = 1;
    return 1;
}

// A unit word is read (the word is tested again), a number above 0 taken.
void units_step(cl_pass *p, const char *)
{
    if (value_missing(p, "Error - Units option specified but no value supplied\n"))
        return;
    const char *v = cl_next(p);
    // The number is tried before the unit words. With "units 25.4" the factor becomes 25.4 and the
    // word is taken; a word that gives no number above 0 goes on to cl_unit_factor, which fills
    // the same local. units_factor is written only in the two accepting branches, so a refused
    // word leaves it alone.
    double factor = cl_number(v);
    if (factor > 0) {
        opt()->units_factor = factor;
        cl_take(p);
    } else if (cl_unit_factor(v, &factor)) {
        opt()->units_factor = factor;
    } else {
        cl_say("Error - Units value invalid - %s\n", v);
    }
}

void scale_step(cl_pass *p, const char *)
{
    if (value_missing(p, "Error - Scale option specified but no value supplied\n"))
        return;
    const char *v = cl_next(p);
    // There are no unit words here, so anything not above 0 is refused. The refused word is not
    // taken and is tested as an option word in the next turn.
    if (cl_number(v) > 0) {
        opt()->scale_factor = cl_number(v);
        cl_take(p);
    } else {
        cl_say("Error - Scale value invalid - %s\n", v);
    }
}

void entity_colour_step(cl_pass *p, const char *)
{
    cl_entity_colour_keyword(p);
}

void env_file_step(cl_pass *p, const char *)
{
    // The size passed on is that of the array itself, so env_file must remain an array member;
    // sizeof a pointer would give the pointer's size instead of the room for the text.
    if (!value_missing(p, "Error - 'env_file' option specified but no filename supplied\n"))
        cl_copy_fixed(opt()->env_file, sizeof opt()->env_file, cl_take(p));
}

void equip_id_step(cl_pass *p, const char *)
{
    cl_copy_fixed(opt()->equip_id, sizeof opt()->equip_id, p->words[1]);
}

void progress_file_step(cl_pass *p, const char *)
{
    if (!value_missing(p, "Error - 'progress_file' option specified but no filename supplied\n"))
        set_progress_file_name(cl_take(p));
}

void append_progress_step(cl_pass *p, const char *)
{
    if (value_missing(p, "Error - 'append_progress_file' option specified but no filename supplied\n"))
        return;
    // Names the file through the same call as progress_file, so the later of the two words decides
    // the name. The append flag is only ever raised in these steps: a progress_file word after
    // this one changes the name and leaves the flag at 1.
    set_progress_file_name(cl_take(p));
    g_run_log.append_progress = 1;
}

void progress_bar_step(cl_pass *, const char *w)
{
    // Gives 11 for progress_bar_rd, 21 for progress_bar_wr and 1 for the plain word. The
    // comparison is exact in case, and anything that matches neither ends up as 1.
    g_run_log.progress_bar_mode = strcmp(w, "progress_bar_rd") == 0 ? 11 : strcmp(w, "progress_bar_wr") == 0 ? 21 : 1;
}

void ent_messages_step(cl_pass *, const char *w)
{
    // The gate's table sends only two words here, so a word that is not ent_messages must be
    // no_ent_messages and gives 0. The option and both run log switches are set together to stay
    // in step.
    int on = kw(w, "ent_messages");
    opt()->ent_messages = on;
    g_run_log.progress_read_ents_enabled = on;
    g_run_log.progress_write_ents_enabled = on;
}

void alt_messages_dir_step(cl_pass *p, const char *)
{
    take_text_or_say(p, &opt()->alt_messages_dir, "ALT_MESSAGES_DIR argument specified with no name - ignored\n");
}

void confirm_step(cl_pass *p, const char *)
{
    // The word after confirm, if there is one, is taken as the number; as the last argument
    // confirm means 1. Values below 1 are raised, so 0 and -3 both store 1 while 5 stores 5.
    int n = cl_has_next(p) ? cl_int(cl_take(p)) : 1;
    opt()->confirm = n < 1 ? 1 : n;
}

void max_nerr_step(cl_pass *p, const char *)
{
    // 50 applies only when the word is the last argument. A given number is stored without a lower
    // limit, unlike the one for confirm.
    opt()->max_nerr = cl_has_next(p) ? cl_int(cl_take(p)) : 50;
}

void search_path_step(cl_pass *p, const char *)
{
    take_text_or_say(p, &opt()->search_path, "  No search path given\n");
}

// Read, not taken: the value word starts the next turn too.
void surf_check_tol_step(cl_pass *p, const char *)
{
    if (!value_missing(p, "Error - surf_check_tol option specified but no value supplied\n"))
        opt()->surf_check_tol = cl_number(cl_next(p));
}

void simplify_step(cl_pass *p, const char *w)
{
    // The table row matches just the beginning "simplify_", so the whole word is passed on for
    // cl_simplify_keyword to tell the variants apart.
    cl_simplify_keyword(p, w);
}

void check_tol_step(cl_pass *p, const char *)
{
    // check_tol and line_tol have the range 0 to 10. The steps that pass 1e308 as the upper end,
    // close to the largest double, have in practice only the lower limit.
    cl_take_real_inside(p, &opt()->check_tol, 0, 10);
}
void line_tol_step(cl_pass *p, const char *)
{
    cl_take_real_inside(p, &opt()->line_tol, 0, 10);
}
void strip_val_step(cl_pass *p, const char *)
{
    cl_take_real_inside(p, &opt()->strip_val, 0, 1e308);
}
void mprops_tol_step(cl_pass *p, const char *)
{
    cl_take_real_inside(p, &opt()->mprops_tol, 0, 1e308);
}

void tag_holes_step(cl_pass *, const char *w)
{
    // Tagging holes needs a remove_features mode, so each of these words also sets it to 1. That
    // overwrites the 2 of an earlier remove_features word.
    opt()->remove_features = 1;
    // The comparison ignores case because the table row does too. tag_holes gives 1, tag_holes_xml
    // gives 2, and the only other word of the row, tag_all_holes, gives 3.
    opt()->tag_holes = strcasecmp(w, "tag_holes") == 0 ? 1 : strcasecmp(w, "tag_holes_xml") == 0 ? 2 : 3;
}

void quads_angle_step(cl_pass *p, const char *)
{
    // Prints nothing in any case: a missing or unsuitable angle just leaves the setting alone.
    if (!cl_has_next(p))
        return;
    double v = cl_number(cl_next(p));
    // The lower end is included and the upper is not: 0 and 89.9 are stored and taken, while 90 is
    // left on the command line for the next turn.
    if (v >= 0 && v < 90) {
        opt()->quads_feature_angle = v;
        cl_take(p);
    }
}

void n_threads_step(cl_pass *p, const char *)
{
    // The number is stored as cl_int gives it, without a range check, so code that uses n_threads
    // has to cope with zero or a negative count.
    if (cl_has_next(p))
        opt()->n_threads = cl_int(cl_take(p));
}

// The two quads words exclude each other.
void beautiful_quads_step(cl_pass *, const char *)
{
    opt()->beautiful_quads = 1;
    opt()->any_quads = 0;
}

void any_quads_step(cl_pass *, const char *)
{
    opt()->any_quads = 1;
    opt()->beautiful_quads = 0;
}

void cops_data_step(cl_pass *p, const char *)
{
    take_text_or_say(p, &opt()->cops_data_file, nullptr);
}

void analyse_step(cl_pass *p, const char *)
{
    opt()->analyse = 1;
    // The tolerance is put to -1 before a value is looked for, so an analyse word without one does
    // not inherit the tolerance of an earlier analyse word.
    opt()->analyse_tol = -1;
    cl_take_real_inside(p, &opt()->analyse_tol, 0, 1e308);
}

void surf_check_diags_step(cl_pass *, const char *)
{
    // Adds to the report level instead of setting it, and the _all word adds 2, so the words build
    // up: one of each gives 3, and this word given twice gives 2, the same as one _all word.
    // Repeating a word is therefore not neutral.
    opt()->surf_check_report += 1;
}
void surf_check_diags_all_step(cl_pass *, const char *)
{
    opt()->surf_check_report += 2;
}

void map_font_stroked_step(cl_pass *p, const char *)
{
    take_text_or_say(p, &opt()->stroked_font_map, "  No 'map_font_stroked' filename given\n");
}

void stroked_pmi_step(cl_pass *, const char *w)
{
    // One word drives all three fields: write_stroked_pmi sets them to 1 and
    // write_non_stroked_pmi, the only other word sent here, sets them to 0. The stroke_pmi and
    // pp_pmi words change just one of the fields, so they count only if they come later.
    int on = kw(w, "write_stroked_pmi");
    opt()->write_stroked_pmi = on;
    opt()->pp_pmi = on;
    opt()->stroke_pmi = on;
}

void stroke_all_pmi_step(cl_pass *, const char *)
{
    // Stroking all PMI includes plain stroking, so both fields are set and the word works without
    // stroke_pmi beside it.
    opt()->stroke_pmi = 1;
    opt()->stroke_all_pmi = 1;
}

void attributes_file_step(cl_pass *p, const char *)
{
    take_text_or_say(p, &opt()->attributes_file, nullptr);
}
void attr_file_include_step(cl_pass *p, const char *)
{
    take_text_or_say(p, &opt()->attr_file_include, nullptr);
}
void material_file_step(cl_pass *p, const char *)
{
    take_text_or_say(p, &opt()->material_mapping_file, nullptr);
}
void assy_info_file_step(cl_pass *p, const char *)
{
    take_text_or_say(p, &opt()->assembly_info_file, nullptr);
}

void named_view_step(cl_pass *p, const char *)
{
    // The switch goes on only when a name was stored. create_default_visibility_state sets the
    // same switch without a name, so the name may be unset while the switch is 1.
    if (take_text_or_say(p, &opt()->visibility_state_view_name, nullptr))
        opt()->visibility_state_view = 1;
}

void smart_sketch_step(cl_pass *, const char *)
{
    // Sketches are an addition to smart solids, so this word switches on both; smart alone leaves
    // smart_sketch as it was.
    opt()->smart_solids = 1;
    opt()->smart_sketch = 1;
}

// component, components, subassy, entity_list: the mode and its name.
void component_step(cl_pass *p, const char *w)
{
    // The four words share component_name, and the mode says how that name is to be read. A later
    // word of the four that has a name replaces both. A new mode needs an entry here as well as a
    // table row that leads to this step.
    static const struct {
        const char *word;
        int mode;
        const char *missing;
    } modes[] = {
        {"component", 1, "COMPONENT command line argument specified with no name - ignored"},
        {"components", 2, "COMPONENTS command line argument specified with no name - ignored"},
        {"subassy", 3, "SUBASSY command line argument specified with no name - ignored"},
        {"entity_list", 4, "ENTITY_LIST command line argument specified with no name - ignored"},
    };
    for (const auto &m : modes) {
        if (!kw(w, m.word))
            continue;
        // The mode changes only after a name was stored. A word without one therefore leaves an
        // earlier name and its mode together as a matching pair.
        if (take_text_or_say(p, &opt()->component_name, m.missing))
            opt()->component_mode = m.mode;
        return;
    }
}

void as_text_step(cl_pass *p, const char *w)
{
    cl_as_text_keyword(p, w);
}

// ------------------------------------------------------------ pass 1 gates

const option_word stroked_pmi_words[] = {
    {WORD_FORMS, OW_FORMS("write_stroked_pmi", "write_non_stroked_pmi"), OW_STEP(stroked_pmi_step)},
};
// The gate for this table looks for "stroke_debug" anywhere in the word, not just at its start,
// because no_stroke_debug has to get in too.
const option_word stroke_debug_words[] = {
    {WORD_FORMS, OW_FORMS("stroke_debug", "stroke_debug_on"), OW_SET(stroke_debug, 1)},
    {WORD_FORMS, OW_FORMS("no_stroke_debug", "stroke_debug_off"), OW_SET(stroke_debug, 0)},
};
// Whatever begins with "mprops" ends up in this table, so a new word with that beginning must be
// added here; a row further down pass 1 would not be reached.
const option_word mprops_words[] = {
    {WORD_FORMS, OW_FORMS("mprops"), OW_SET(mprops, 11295)},
    {WORD_FORMS, OW_FORMS("mprops_off"), OW_SET(mprops, 0)},
    {WORD_FORMS, OW_FORMS("mprops_tol"), OW_STEP(mprops_tol_step)},
};
const option_word smart_words[] = {
    {WORD_FORMS, OW_FORMS("smart"), OW_SET(smart_solids, 1)},
    {WORD_FORMS, OW_FORMS("smart_sketch"), OW_STEP(smart_sketch_step)},
};
// dim_assoc runs against its words: assoc stores 0 and non_assoc stores a non-zero value. pt_assoc
// is a separate field with the usual sense, 1 for on.
const option_word assoc_words[] = {
    {WORD_FORMS, OW_FORMS("assoc"), OW_SET(dim_assoc, 0)},
    {WORD_FORMS, OW_FORMS("non_assoc"), OW_SET(dim_assoc, 25497)},
    {WORD_FORMS, OW_FORMS("pt_assoc"), OW_SET(pt_assoc, 1)},
    {WORD_FORMS, OW_FORMS("no_pt_assoc"), OW_SET(pt_assoc, 0)},
};
// subassy and entity_list use the same step but do not begin with "component", so they have a row
// of their own in pass 1 after this gate.
const option_word component_words[] = {
    {WORD_FORMS, OW_FORMS("component", "components"), OW_STEP(component_step)},
};
const option_word print_mask_words[] = {
    {WORD_FORMS, OW_FORMS("print_mask"), OW_SET(mask_print_level, 1)},
    {WORD_FORMS, OW_FORMS("print_mask_layer"), OW_SET(mask_print_level, 2)},
};
// "uncontained" holds "contained", so the gate catches both and the full words here decide between
// 1 and 0.
const option_word concat_assy_words[] = {
    {WORD_FORMS, OW_FORMS("concat_assy", "contained"), OW_SET(concat_assy, 1)},
    {WORD_FORMS, OW_FORMS("no_concat_assy", "uncontained"), OW_SET(concat_assy, 0)},
};
// Two pairs of words for one field: overwrite means the same as delete_parts, and no_overwrite the
// same as use_parts.
const option_word parts_words[] = {
    {WORD_FORMS, OW_FORMS("delete_parts", "overwrite"), OW_SET(delete_parts, 1)},
    {WORD_FORMS, OW_FORMS("use_parts", "no_overwrite"), OW_SET(delete_parts, 0)},
};
// Giving a directory does not touch the alt_messages switch, so alt_messages_off stays in force
// whichever of the two words comes first.
const option_word alt_messages_words[] = {
    {WORD_FORMS, OW_FORMS("alt_messages_off"), OW_SET(alt_messages, 0)},
    {WORD_FORMS, OW_FORMS("alt_messages_dir"), OW_STEP(alt_messages_dir_step)},
};
const option_word ent_messages_words[] = {
    {WORD_FORMS, OW_FORMS("ent_messages", "no_ent_messages"), OW_STEP(ent_messages_step)},
};
// The last row has no word to compare, so any word that reaches it sets font_mapping, for example
// mapfont or map_fonts. It stands after the row for map_font_stroked, which needs its own step to
// get at the file name.
const option_word map_font_words[] = {
    {WORD_FORMS, OW_FORMS("map_font_stroked"), OW_STEP(map_font_stroked_step)},
    {WORD_ALWAYS, OW_FORMS(""), OW_SET(font_mapping, 1)},
};
// The forms share one step that receives the word itself, so cl_as_text_keyword must know each
// form listed here.
const option_word as_words[] = {
    {WORD_FORMS,
     OW_FORMS("as_command", "as_out_dir", "as_out_type", "as_leaf_node_args", "as_top_level_args", "as_update_file",
              "as_top_level_name"),
     OW_STEP(as_text_step)},
};
const option_word strip_words[] = {
    {WORD_FORMS, OW_FORMS("strip_val"), OW_STEP(strip_val_step)},
    {WORD_FORMS, OW_FORMS("strip_voids"), OW_SET(strip_voids, 1)},
};
// 1 and 2 are two modes, not off and on. The tag_holes words store 1 in the same field, so
// remove_features followed by tag_holes ends at 1.
const option_word remove_features_words[] = {
    {WORD_LISTED, OW_FORMS("remove_features_orig"), OW_SET(remove_features, 1)},
    {WORD_LISTED, OW_FORMS("remove_features"), OW_SET(remove_features, 2)},
};
const option_word tag_words[] = {
    {WORD_ANY_CASE, OW_FORMS("tag_holes", "tag_holes_xml", "tag_all_holes"), OW_STEP(tag_holes_step)},
};
const option_word create_materials_words[] = {
    {WORD_FORMS, OW_FORMS("create_materials"), OW_SET(create_materials, 1)},
    {WORD_FORMS, OW_FORMS("create_materials_off"), OW_SET(create_materials, 0)},
};
const option_word axis_groups_words[] = {
    {WORD_FORMS, OW_FORMS("remove_groups_with_axis_systems"), OW_SET(remove_axis_system_groups, 1)},
    {WORD_FORMS, OW_FORMS("remove_groups_with_axis_systems_off"), OW_SET(remove_axis_system_groups, 0)},
};

// Pass 1, in the order of the tests. A gate settles every word it catches.
const option_word pass_1[] = {
    {WORD_FORMS, OW_FORMS("mask"), OW_STEP(mask_step)},
    {WORD_LISTED, OW_FORMS("-mF"), OW_STEP(mask_step)},
    {WORD_FORMS, OW_FORMS("from"), OW_STEP(from_step)},
    {WORD_FORMS, OW_FORMS("to"), OW_STEP(to_step)},
    {WORD_FORMS, OW_FORMS("progress_file"), OW_STEP(progress_file_step)},
    {WORD_FORMS, OW_FORMS("equip_id"), OW_STEP(equip_id_step)},
    {WORD_FORMS, OW_FORMS("env_file"), OW_STEP(env_file_step)},
    {WORD_FORMS, OW_FORMS("units", "unit"), OW_STEP(units_step)},
    {WORD_FORMS, OW_FORMS("scale"), OW_STEP(scale_step)},
    {WORD_GATE_CONTAINS, OW_FORMS("_stroked_pmi", "_STROKED_PMI"), OW_SUB(stroked_pmi_words)},
    {WORD_FORMS, OW_FORMS("stroke_pmi"), OW_SET(stroke_pmi, 1)},
    {WORD_FORMS, OW_FORMS("stroke_all_pmi"), OW_STEP(stroke_all_pmi_step)},
    {WORD_FORMS, OW_FORMS("pp_pmi"), OW_SET(pp_pmi, 1)},
    {WORD_GATE_CONTAINS, OW_FORMS("stroke_debug", "STROKE_DEBUG"), OW_SUB(stroke_debug_words)},
    {WORD_FORMS, OW_FORMS("pmi_attr"), OW_SET(pmi_attr, 1)},
    {WORD_GATE_BEGINS, OW_FORMS("mprops", "MPROPS"), OW_SUB(mprops_words)},
    {WORD_GATE_BEGINS, OW_FORMS("smart", "SMART"), OW_SUB(smart_words)},
    {WORD_GATE_CONTAINS, OW_FORMS("assoc", "ASSOC"), OW_SUB(assoc_words)},
    {WORD_FORMS, OW_FORMS("quiet"), OW_SET(quiet, 1)},
    {WORD_FORMS, OW_FORMS("verbose"), OW_SET(quiet, 0)},
    {WORD_FORMS, OW_FORMS("confirm"), OW_STEP(confirm_step)},
    {WORD_FORMS, OW_FORMS("draft"), OW_SET(draft_mode, 2)},
    {WORD_GATE_BEGINS, OW_FORMS("component", "COMPONENT"), OW_SUB(component_words)},
    {WORD_FORMS, OW_FORMS("subassy", "entity_list"), OW_STEP(component_step)},
    {WORD_FORMS, OW_FORMS("struct_read"), OW_SET(struct_read, 1)},
    {WORD_FORMS, OW_FORMS("viewer"), OW_SET(viewer, 1)},
    {WORD_FORMS, OW_FORMS("max_nerr"), OW_STEP(max_nerr_step)},
    {WORD_GATE_BEGINS, OW_FORMS("print_mask", "PRINT_MASK"), OW_SUB(print_mask_words)},
    {WORD_GATE_CONTAINS, OW_FORMS("concat_assy", "CONCAT_ASSY", "contained", "CONTAINED"), OW_SUB(concat_assy_words)},
    {WORD_GATE_CONTAINS, OW_FORMS("_parts", "_PARTS", "overwrite", "OVERWRITE"), OW_SUB(parts_words)},
    {WORD_FORMS, OW_FORMS("search_path"), OW_STEP(search_path_step)},
    {WORD_GATE_BEGINS, OW_FORMS("alt_messages", "ALT_MESSAGES"), OW_SUB(alt_messages_words)},
    {WORD_FORMS, OW_FORMS("analyse"), OW_STEP(analyse_step)},
    {WORD_FORMS, OW_FORMS("no_level0_msg"), OW_SET(level0_msg, 0)},
    {WORD_GATE_CONTAINS, OW_FORMS("ent_messages", "ENT_MESSAGES"), OW_SUB(ent_messages_words)},
    {WORD_FORMS, OW_FORMS("krw"), OW_SET(krw_option, 1)},
    {WORD_BEGINS, OW_FORMS("map_fig", "mapfig"), OW_SET(figure_mapping, 1)},
    {WORD_GATE_BEGINS, OW_FORMS("map_font", "mapfont", "MAPFONT", "MAP_FONT"), OW_SUB(map_font_words)},
    {WORD_BEGINS, OW_FORMS("order_domain", "orderdomain"), OW_SET(order_domain, 1)},
    {WORD_FORMS, OW_FORMS("csg_brep"), OW_SET(brep_backup, 1)},
    {WORD_FORMS, OW_FORMS("merge_sewn_edges"), OW_SET(merge_sewn_edges, 1)},
    {WORD_FORMS, OW_FORMS("surf_check", "surf_chck"), OW_SET(surf_check, 1)},
    {WORD_FORMS, OW_FORMS("surf_check_diags", "surf_chck_diags"), OW_STEP(surf_check_diags_step)},
    {WORD_FORMS, OW_FORMS("surf_check_diags_all", "surf_chck_diags_all"), OW_STEP(surf_check_diags_all_step)},
    {WORD_FORMS, OW_FORMS("plot_surf_check_error_pts", "plot_surf_chck_error_pts"), OW_SET(plot_surf_check_errors, 1)},
    {WORD_FORMS, OW_FORMS("surf_check_tol", "surf_chck_tol"), OW_STEP(surf_check_tol_step)},
    {WORD_FORMS, OW_FORMS("face_feat_attr"), OW_SET(face_feat_attr, 1)},
    {WORD_FORMS, OW_FORMS("groups_on"), OW_SET(groups, 1)},
    {WORD_FORMS, OW_FORMS("groups_off"), OW_SET(groups, 0)},
    {WORD_FORMS, OW_FORMS("cycle_layer"), OW_SET(cycle_layer, 1)},
    {WORD_FORMS, OW_FORMS("base_layer"), OW_STEP(base_layer_step)},
    {WORD_FORMS, OW_FORMS("density"), OW_SET(density, 1)},
    {WORD_FORMS, OW_FORMS("progress_bar"), OW_STEP(progress_bar_step)},
    {WORD_LISTED, OW_FORMS("progress_bar_rd", "progress_bar_wr"), OW_STEP(progress_bar_step)},
    {WORD_FORMS, OW_FORMS("cops_data"), OW_STEP(cops_data_step)},
    {WORD_FORMS, OW_FORMS("make_face_force"), OW_SET(make_face_force, 1)},
    {WORD_GATE_BEGINS, OW_FORMS("simplify_", "SIMPLIFY_"), OW_STEP(simplify_step)},
    {WORD_FORMS, OW_FORMS("validate"), OW_SET(validate, 1)},
    {WORD_FORMS, OW_FORMS("assy_script"), OW_SET(assy_script, 1)},
    {WORD_GATE_BEGINS, OW_FORMS("as_", "AS_"), OW_SUB(as_words)},
    {WORD_FORMS, OW_FORMS("tess_output"), OW_SET(tess_output, 1)},
    {WORD_FORMS, OW_FORMS("check_tol"), OW_STEP(check_tol_step)},
    {WORD_FORMS, OW_FORMS("line_tol"), OW_STEP(line_tol_step)},
    {WORD_GATE_BEGINS, OW_FORMS("strip_", "STRIP_"), OW_SUB(strip_words)},
    {WORD_FORMS, OW_FORMS("append_progress_file"), OW_STEP(append_progress_step)},
    {WORD_FORMS, OW_FORMS("mfclt_check"), OW_SET(mfclt_check, 1)},
    {WORD_FORMS, OW_FORMS("entity_colour", "entity_color"), OW_STEP(entity_colour_step)},
    {WORD_LISTED, OW_FORMS("assembly_info_file"), OW_STEP(assy_info_file_step)},
    {WORD_LISTED, OW_FORMS("no_exploded_views"), OW_SET(exploded_views, 0)},
    {WORD_LISTED, OW_FORMS("keep_qx_attrs"), OW_SET(strip_qx_attrs, 0)},
    {WORD_LISTED, OW_FORMS("material_mapping_file"), OW_STEP(material_file_step)},
    {WORD_LISTED, OW_FORMS("generate_bom_property"), OW_SET(bom_property, 1)},
    {WORD_GATE_BEGINS, OW_FORMS("remove_features"), OW_SUB(remove_features_words)},
    {WORD_LISTED, OW_FORMS("orient_open_solids"), OW_SET(orient_open_solids, 1)},
    {WORD_LISTED, OW_FORMS("create_quads"), OW_SET(create_quads, 1)},
    {WORD_LISTED, OW_FORMS("quads_feature_angle"), OW_STEP(quads_angle_step)},
    {WORD_LISTED, OW_FORMS("n_threads"), OW_STEP(n_threads_step)},
    {WORD_LISTED, OW_FORMS("wod"), OW_SET(wod, 1)},
    {WORD_LISTED, OW_FORMS("beautiful_quads", "bq"), OW_STEP(beautiful_quads_step)},
    {WORD_LISTED, OW_FORMS("any_quads", "aq"), OW_STEP(any_quads_step)},
    {WORD_ANY_CASE, OW_FORMS("dev_debug"), OW_SET(dev_debug, 1)},
    {WORD_LISTED, OW_FORMS("print_routine"), OW_SET(dev_debug, 1)},
    {WORD_FORMS, OW_FORMS("direct_indexing"), OW_SET(reuse_vertices, 0)},
    {WORD_FORMS, OW_FORMS("polys_to_tris_off"), OW_SET(polys_to_tris, 0)},
    {WORD_ANY_CASE, OW_FORMS("off_ditto", "offditto"), OW_SET(remove_assy_structure, 1)},
    {WORD_GATE_BEGINS, OW_FORMS("tag_", "TAG_"), OW_SUB(tag_words)},
    {WORD_GATE_BEGINS, OW_FORMS("create_materials", "CREATE_MATERIALS"), OW_SUB(create_materials_words)},
    {WORD_FORMS, OW_FORMS("attributes_file"), OW_STEP(attributes_file_step)},
    {WORD_FORMS, OW_FORMS("attr_file_include"), OW_STEP(attr_file_include_step)},
    {WORD_GATE_BEGINS, OW_FORMS("remove_groups_with_axis_systems", "REMOVE_GROUPS_WITH_AXIS_SYSTEMS"),
     OW_SUB(axis_groups_words)},
    {WORD_BEGINS, OW_FORMS("create_default_visibility_state"), OW_SET(visibility_state_view, 1)},
    {WORD_BEGINS, OW_FORMS("create_named_visibility_state_v"), OW_STEP(named_view_step)},
};

// ------------------------------------------------------------ pass 2 and 4

void noprogress_step(cl_pass *, const char *)
{
    // Puts all levels to 0 at once, so level words meant to switch single levels on have to come
    // after noprogress.
    run_log_set_all_levels(0);
}
void summary_step(cl_pass *, const char *)
{
    run_log_set_summary_levels();
}

const option_word progress_words[] = {
    {WORD_FORMS, OW_FORMS("noprogress"), OW_STEP(noprogress_step)},
    {WORD_FORMS, OW_FORMS("summary"), OW_STEP(summary_step)},
};

void mvs_step(cl_pass *, const char *)
{
    // open_start_part reads this flag at the moment of opening to choose the form it asks for, so
    // the word has to be handled before the start part is opened. The step also puts output_kind
    // back to 0.
    opt()->mvs = 1;
    opt()->output_kind = 0;
}

void catia_v3_step(cl_pass *, const char *)
{
    translator_option_state *o = opt();
    o->catia_v3 = 3697;
    // Any draft_mode other than -1 counts as a drawing request; the draft word of pass 1 stores 2.
    // Only the message is given here and draft_mode itself stays as it is, whereas solide below is
    // really switched off.
    if (o->draft_mode != -1)
        show("Incompatable arguments DRAFT and V3 used. Drawings will not be translated.\n");
    if (o->solide) {
        o->solide = 0;
        show("Incompatable arguments SOLIDE and V3 used. Solide will not be created.\n");
    }
}

void debug_level_step(cl_pass *p, const char *)
{
    if (!cl_has_next(p)) {
        show("DEBUG_LEVEL option specified with no value\n");
        return;
    }
    // The value word is taken whatever it holds. 0 becomes 1, so the word cannot be used to store
    // level 0; other numbers, negative ones included, are kept.
    int n = cl_int(cl_take(p));
    opt()->debug_level = n == 0 ? 1 : n;
}

// Prints a two-line notice. first must come without a line end, because the row of stars is meant
// to finish its line, just as the second row finishes the line after it.
void no_tolerance_given(const char *first)
{
    show(first);
    show("************************\n");
    show("A tolerance must be given with this option ");
    show("************************\n");
}

void surfopt_step(cl_pass *p, const char *)
{
    if (!cl_has_next(p)) {
        no_tolerance_given("SURFOPT option specified with no tolerance ");
        return;
    }
    double v = cl_number(cl_next(p));
    // Zero is the only number refused, and the word then stays on the command line. A positive
    // tolerance is stored as given and a negative one as -1: 0.01 stays 0.01, while -5 becomes -1.
    if (v == 0) {
        show("Invalid SURFOPT tolerance supplied\n");
        return;
    }
    // The switch is set only along with a usable tolerance, so a surfopt word that is refused does
    // not turn the option on with an old value.
    opt()->surfopt = 1;
    opt()->surfopt_tol = v > 0 ? v : -1;
    cl_take(p);
}

void maxtol_step(cl_pass *p, const char *)
{
    if (!cl_has_next(p)) {
        show("MAXTOL option specified with no tolerance value\n");
        return;
    }
    double v = cl_number(cl_next(p));
    // The tolerance, its mark and the taking of the word go together. On a refusal none of them
    // happens, so maxtol_given keeps telling whether an accepted value has been seen.
    if (v > 0) {
        opt()->maxtol = v;
        opt()->maxtol_given = 30696;
        cl_take(p);
    } else {
        show("Invalid MAXTOL tolerance value supplied\n");
    }
}

// A value above 0, then an optional unit word taken with it; as the last
// argument the value word itself may carry the unit.
void model_dimension_step(cl_pass *p, const char *)
{
    translator_option_state *o = opt();
    if (!cl_has_next(p)) {
        show("MODEL_DIMENSION option specified with no dimension value\n");
        return;
    }
    // v is kept because it is read again after cl_take: the last branches search this same word
    // for a unit.
    const char *v = cl_next(p);
    double d = cl_number(v);
    if (d <= 0) {
        show("Invalid MODEL_DIMENSION value supplied\n");
        return;
    }
    o->model_dimension = d;
    o->mdim_given = 210797;
    cl_take(p);
    // With "mdim 5000 mm" the dimension is 5000, the units become 1 and both words are taken. A
    // following word that is neither mm nor inch is left for the next turn, and the value word is
    // then not searched for a unit either.
    if (cl_has_next(p)) {
        const char *unit = cl_next(p);
        if (kw(unit, "mm")) {
            o->mdim_units = 1;
            cl_take(p);
        } else if (kw(unit, "inch")) {
            o->mdim_units = 2;
            cl_take(p);
        }
    } else if (strstr(v, "mm") || strstr(v, "MM")) {
        // Reached only when the value was the last argument, as in "mdim 5000mm". If no unit is
        // found in any branch, mdim_units keeps its earlier value; there is no default set here.
        o->mdim_units = 1;
    } else if (strstr(v, "inch") || strstr(v, "INCH")) {
        o->mdim_units = 2;
    }
}

// These words are tried before the read leg's own pass 4 words, so a form added here would hide
// the same form there.
const option_word catia_model_words[] = {
    {WORD_FORMS, OW_FORMS("mvs"), OW_STEP(mvs_step)},
    {WORD_FORMS, OW_FORMS("catia_v3", "catiav3", "v3"), OW_STEP(catia_v3_step)},
    {WORD_FORMS, OW_FORMS("debug_level"), OW_STEP(debug_level_step)},
    {WORD_FORMS, OW_FORMS("surfopt"), OW_STEP(surfopt_step)},
    {WORD_FORMS, OW_FORMS("maxtol", "max_tol"), OW_STEP(maxtol_step)},
    {WORD_FORMS, OW_FORMS("model_dimension", "modeldimension", "mdim"), OW_STEP(model_dimension_step)},
    {WORD_FORMS, OW_FORMS("ugdiags"), OW_SET(ugdiags, 1)},
    {WORD_FORMS, OW_FORMS("read_diags"), OW_SET(read_diags, 1)},
    {WORD_FORMS, OW_FORMS("jt_read_diags"), OW_SET(jt_read_diags, 1)},
    {WORD_FORMS, OW_FORMS("soldiags", "soldiag"), OW_SET(soldiags, 1)},
};
}  // namespace

// These three functions give other files the rows of the run's own tables. The read leg's rows are
// not included and have to be asked for separately for passes 2 to 4.
option_word_rows catia_pass_1_rows(void)
{
    return OW_ROWS(pass_1);
}
option_word_rows catia_progress_rows(void)
{
    return OW_ROWS(progress_words);
}
option_word_rows catia_model_rows(void)
{
    return OW_ROWS(catia_model_words);
}

int catia_pass_1(cl_pass *p)
{
    return run_option_words(p, pass_1);
}

int catia_pass_2(cl_pass *p)
{
    // The || chain stops at the first part that deals with the word: noprogress and summary first,
    // then the level words, then the read leg. Later parts see only what the earlier ones left,
    // and the result is reduced to 0 or 1. Changing the order would change which part gets a word
    // that two of them know.
    return run_option_words(p, progress_words) || cl_level_keyword(cl_word(p)) || read_leg_pass_2(p);
}

int catia_pass_3(cl_pass *p)
{
    // The run has no words of its own in pass 3, so the read leg's table is the whole pass.
    return read_leg_pass_3(p);
}

int catia_pass_4(cl_pass *p)
{
    // The model words come first and the read leg is asked only when they return 0. A step that
    // refuses its value still counts as a word of this table, since the steps return nothing that
    // could say otherwise.
    return run_option_words(p, catia_model_words) || read_leg_pass_4(p);
}

int catia_pass_5(cl_pass *p)
{
    // Pass 5 belongs to the output words alone and is passed straight through, so that callers
    // find the five passes under one set of names.
    return catia_output_pass_5(p);
}
