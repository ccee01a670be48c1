// First keyword stage: file names, ranges, units, writer and facetting
// switches. The first keyword that matches acts; a value taken moves the
// position onto it, where the later stages of the pass look at it again.
#include "frame/run/command_line.h"
#include "frame/run/command_line_words.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <climits>
#include <cstring>
#include <strings.h>

namespace {
translator_option_state *opt()
{
    return &translator_options;
}

// With no word after the keyword the field keeps its earlier text and nothing is reported.
void take_text(cl_pass *p, char **field)
{
    if (cl_has_next(p))
        cl_set_text(field, cl_take(p));
}
}  // namespace

// A range id: kept when 0 or more and small enough that the entry after
// it is still a number; anything else is reported, counted and left.
void cl_take_range_id(cl_pass *p, int *field, const char *missing, const char *invalid)
{
    if (!cl_has_next(p)) {
        cl_say("%s", missing);
        opt()->read_status = 1;
        return;
    }
    int n = 0;
    // The value is only looked at here and taken further down once accepted, so a refused word
    // stays in line and is read as a word of its own.
    if (cl_int_in(cl_next(p), 0, INT_MAX - 1, &n) != 0) {
        // The caller's text serves as the format here, so it must hold exactly one %s. The text
        // for a missing value is printed as plain data instead.
        cl_say(invalid, cl_next(p));
        opt()->read_status = 1;
        return;
    }
    *field = n;
    cl_take(p);
}

// A tolerance taken when the following word holds a number inside (low, high).
void cl_take_real_inside(cl_pass *p, double *field, double low, double high)
{
    if (!cl_has_next(p))
        return;
    // Both bounds are excluded. A word that is no number reads as 0, so with a low bound of 0 it
    // is left alone: "simplify_edges 0.05" stores 0.05, while in "simplify_edges quiet" the second
    // word remains a keyword.
    double v = cl_number(cl_next(p));
    if (v > low && v < high) {
        *field = v;
        cl_take(p);
    }
}

// Gives the length of one unit in millimetres, from a name or from a positive number: "inches"
// gives 25.4, "12.5" gives 12.5. Names match only in the listed spellings; "Feet" is not listed,
// reads as the number 0 and is refused. On a 0 result *factor is unchanged.
int cl_unit_factor(const char *word, double *factor)
{
    static const struct {
        const char *name;
        double factor;
    } units[] = {
        {"mm", 1.0},       {"MM", 1.0},        {"m", 1000.0},      {"M", 1000.0},    {"metre", 1000.0},
        {"METRE", 1000.0}, {"metres", 1000.0}, {"METRES", 1000.0}, {"inches", 25.4}, {"INCHES", 25.4},
        {"feet", 304.8},   {"FEET", 304.8},    {"yards", 914.4},   {"YARDS", 914.4},
    };
    for (const auto &u : units) {
        if (strcmp(word, u.name) == 0) {
            *factor = u.factor;
            return 1;
        }
    }
    double v = cl_number(word);
    if (v > 0) {
        *factor = v;
        return 1;
    }
    return 0;
}

namespace {

// The value is taken whether or not it is understood. A missing value sets read_status, while an
// invalid one only prints a message and leaves the factor as it was.
void units_keyword(cl_pass *p)
{
    if (!cl_has_next(p)) {
        cl_say("Error - Units option specified but no value supplied\n");
        opt()->read_status = 1;
        return;
    }
    const char *v = cl_take(p);
    if (!cl_unit_factor(v, &opt()->units_factor))
        cl_say("Error - Units value invalid - %s\n", v);
}

void scale_keyword(cl_pass *p)
{
    if (!cl_has_next(p)) {
        cl_say("Error - Scale option specified but no value supplied\n");
        opt()->read_status = 1;
        return;
    }
    const char *v = cl_take(p);
    // Zero, negative numbers and words that are no number all fail the test below, so scale_factor
    // keeps its earlier value.
    double s = cl_number(v);
    if (s > 0)
        opt()->scale_factor = s;
    else
        cl_say("Error - Scale value invalid - %s\n", v);
}

// Four keywords share this one mode and name, so the last of them wins: "component A subassy B"
// ends with mode 3 and name B. Both fields are set together, and neither changes when the name is
// missing.
void component_keyword(cl_pass *p, int mode, const char *missing)
{
    if (!cl_has_next(p)) {
        cl_say("%s", missing);
        return;
    }
    opt()->component_mode = mode;
    cl_set_text(&opt()->component_name, cl_take(p));
}

}  // namespace

// The words that begin "simplify_": face and edge simplification.
void cl_simplify_keyword(cl_pass *p, const char *w)
{
    translator_option_state *o = opt();
    int faces = 0;
    // "simplify_solids" does the same face work as "simplify_faces"; its extra edge work follows
    // further down.
    if (kw(w, "simplify_faces") || kw(w, "simplify_solids"))
        faces = 1;
    else if (kw(w, "simplify_faces_cadds"))
        faces = 2;
    else if (kw(w, "simplify_faces_srev"))
        faces = 3;
    if (faces) {
        o->simplify_faces = faces;
        int took = 0;
        if (cl_has_next(p)) {
            double v = cl_number(cl_next(p));
            // Only a number between 0 and 10, both excluded, belongs to the keyword. Any other
            // word is left in place to be read as a keyword itself.
            if (v > 0 && v < 10) {
                o->simplify_faces_tol = v;
                cl_take(p);
                took = 1;
            }
        }
        if (kw(w, "simplify_solids")) {
            o->simplify_edges = 1;
            // Edges get a tenth of the face tolerance, but only if a value was given with this
            // word: "simplify_solids 0.5" stores 0.5 for faces and 0.05 for edges. Without a value
            // both tolerances stay as they were.
            if (took)
                o->simplify_edges_tol = o->simplify_faces_tol / 10;
        }
    } else if (kw(w, "simplify_edges")) {
        o->simplify_edges = 1;
        cl_take_real_inside(p, &o->simplify_edges_tol, 0, 10);
    } else if (kw(w, "simplify_diags")) {
        o->simplify_diags = 1;
    }
}

void cl_entity_colour_keyword(cl_pass *p)
{
    // Three more words must exist: with the keyword at position 3 the count has to be at least 7.
    // Otherwise no word is taken and the colour is kept.
    if (p->pos + 3 >= p->count) {
        cl_say("ENTITY_COLOUR command line argument specified requires 3 integer args [0-255] - ignored");
        return;
    }
    // The values are gathered here first so that a bad one cannot leave a half-changed colour.
    // After "entity_colour 10 300 20" the old colour stands, the position rests on "300", and "20"
    // is read next as a word of its own.
    int rgb[3];
    for (int i = 0; i < 3; i++) {
        const char *v = cl_take(p);
        if (cl_int_in(v, 0, 255, &rgb[i]) != 0) {
            cl_say("ENTITY_COLOUR value %s is not in 0 to 255 - ignored\n", v);
            opt()->read_status = 1;
            return;
        }
    }
    for (int i = 0; i < 3; i++)
        opt()->entity_colour[i] = rgb[i];
}

namespace {

// The surface-check family, in its four spellings.
int surf_check_word(const char *w, const char *tail)
{
    // The tail is added to both stems, and kw accepts each result in lower or upper case. The
    // longest tail used here gives "surf_check_diags_all", well within 64 characters.
    char a[64], b[64];
    snprintf(a, sizeof a, "surf_check%s", tail);
    snprintf(b, sizeof b, "surf_chck%s", tail);
    return kw(w, a) || kw(w, b);
}

int plot_surf_check_word(const char *w)
{
    return kw(w, "plot_surf_check_error_pts") || kw(w, "plot_surf_chck_error_pts");
}

}  // namespace

// The assembly script texts: as_command ... as_top_level_name.
void cl_as_text_keyword(cl_pass *p, const char *w)
{
    translator_option_state *o = opt();
    // Pairs each keyword with the option field that it fills, so a new text keyword needs only a
    // row here. The field must be one that cl_set_text may free.
    static const struct {
        const char *word;
        char *translator_option_state::*field;
    } texts[] = {
        {"as_command", &translator_option_state::as_command},
        {"as_out_dir", &translator_option_state::as_out_dir},
        {"as_out_type", &translator_option_state::as_out_type},
        {"as_leaf_node_args", &translator_option_state::as_leaf_node_args},
        {"as_top_level_args", &translator_option_state::as_top_level_args},
        {"as_update_file", &translator_option_state::as_update_file},
        {"as_top_level_name", &translator_option_state::as_top_level_name},
    };
    for (const auto &t : texts) {
        // A word that begins "as_" but is not in the table changes nothing.
        if (kw(w, t.word)) {
            take_text(p, &(o->*t.field));
            break;
        }
    }
}

namespace {

// The keywords before the "strip_" family.
int stage_a_first(cl_pass *p, const char *w)
{
    // Returns 1 as soon as a branch claims the word, even if no member of its family then acts,
    // and stage_a_rest is skipped. The order of the branches matters: a stem or substring test
    // catches every later keyword that fits it, so check a new keyword against the tests above its
    // place.
    translator_option_state *o = opt();
    run_log_state *r = &g_run_log;
    // The short form counts only as written; kw would also have let "-MF" through.
    if (kw(w, "mask") || kw_exact(w, "-mF")) {
        if (cl_has_next(p)) {
            const char *f = cl_take(p);
            // The name is taken even when the caller gave no buffer, so the main loop does not go
            // on to treat it as a separate word.
            if (p->mask_file)
                cl_copy_fixed(p->mask_file, MASK_FILE_NAME_SIZE, f);
        } else {
            cl_say("MASK option specified with no file defined\n");
        }
    } else if (kw(w, "from")) {
        cl_take_range_id(p, &o->from_id, "Error - FROM option specified but no value supplied\n",
                         "Error - FROM parameter invalid - %s\n");
    } else if (kw(w, "to")) {
        cl_take_range_id(p, &o->to_id, "Error - TO option specified but no value supplied\n",
                         "Error - TO parameter invalid - %s\n");
    } else if (kw(w, "progress_file")) {
        if (cl_has_next(p)) {
            set_progress_file_name(cl_take(p));
        } else {
            cl_say("Error - 'progress_file' option specified but no filename supplied\n");
            o->read_status = 1;
        }
    } else if (kw(w, "equip_id")) {
        // Takes no value: the id is the CATIA file word itself, cut to the size of the field.
        // parse_command_line has already made sure that word 1 exists.
        cl_copy_fixed(o->equip_id, sizeof o->equip_id, p->words[1]);
    } else if (kw(w, "env_file")) {
        if (cl_has_next(p)) {
            cl_copy_fixed(o->env_file, sizeof o->env_file, cl_take(p));
        } else {
            cl_say("Error - 'env_file' option specified but no filename supplied\n");
            o->read_status = 1;
        }
    } else if (kw(w, "units") || kw(w, "unit")) {
        units_keyword(p);
    } else if (kw(w, "scale")) {
        scale_keyword(p);
    } else if (kw_contains(w, "_stroked_pmi")) {
        // These two words set both PMI switches together, whereas "stroke_pmi" and "pp_pmi"
        // further down each set just their own.
        if (kw(w, "write_stroked_pmi"))
            o->stroke_pmi = o->pp_pmi = 1;
        else if (kw(w, "write_non_stroked_pmi"))
            o->stroke_pmi = o->pp_pmi = 0;
    } else if (kw(w, "stroke_pmi")) {
        o->stroke_pmi = 1;
    } else if (kw(w, "stroke_all_pmi")) {
        // Stroking all PMI includes the plain switch, so both are set.
        o->stroke_pmi = 1;
        o->stroke_all_pmi = 1;
    } else if (kw(w, "pp_pmi")) {
        o->pp_pmi = 1;
    } else if (kw_contains(w, "stroke_debug")) {
        // accepted without effect
    } else if (kw(w, "pmi_attr")) {
        o->pmi_attr = 1;
    } else if (kw_begins(w, "mprops")) {
        if (kw(w, "mprops")) {
            // The value and the off flag are opposites and change together, so the later of
            // "mprops" and "mprops_off" wins.
            o->mprops = 11295;
            o->mprops_off = 0;
        } else if (kw(w, "mprops_off")) {
            o->mprops = 0;
            o->mprops_off = 1;
        } else if (kw(w, "mprops_tol") && cl_has_next(p)) {
            // The word after the keyword is used up even if it is not positive; the old tolerance
            // then stays. Giving a tolerance does not switch mprops on.
            double v = cl_number(cl_take(p));
            if (v > 0)
                o->mprops_tol = v;
        }
    } else if (kw_begins(w, "smart")) {
        if (kw(w, "smart")) {
            o->smart_solids = 1;
        } else if (kw(w, "smart_sketch")) {
            // The sketch option brings the smart solids option with it.
            o->smart_solids = 1;
            o->smart_sketch = 1;
        }
    } else if (kw_contains(w, "assoc")) {
        // The two fields run in opposite senses: dim_assoc is 0 for "assoc" and nonzero for
        // "non_assoc", while pt_assoc is 1 for "pt_assoc" and 0 for "no_pt_assoc".
        if (kw(w, "assoc"))
            o->dim_assoc = 0;
        else if (kw(w, "non_assoc"))
            o->dim_assoc = 25497;
        else if (kw(w, "pt_assoc"))
            o->pt_assoc = 1;
        else if (kw(w, "no_pt_assoc"))
            o->pt_assoc = 0;
    } else if (kw(w, "quiet")) {
        o->quiet = 1;
    } else if (kw(w, "verbose")) {
        o->quiet = 0;
    } else if (kw(w, "confirm")) {
        o->confirm = 1;
        // The following word is always taken, but only a number above 1 replaces the plain 1:
        // "confirm 5" stores 5, "confirm 0" stores 1.
        if (cl_has_next(p)) {
            int n = cl_int(cl_take(p));
            if (n > 1)
                o->confirm = n;
        }
    } else if (kw(w, "draft")) {
        o->draft_mode = 2;
    } else if (kw_begins(w, "component")) {
        // The stem test above also lets in longer words, so the exact spelling picks the mode, and
        // other endings do nothing.
        if (kw(w, "component"))
            component_keyword(p, 1, "COMPONENT command line argument specified with no name - ignored");
        else if (kw(w, "components"))
            component_keyword(p, 2, "COMPONENTS command line argument specified with no name - ignored");
    } else if (kw(w, "subassy")) {
        component_keyword(p, 3, "SUBASSY command line argument specified with no name - ignored");
    } else if (kw(w, "entity_list")) {
        component_keyword(p, 4, "ENTITY_LIST command line argument specified with no name - ignored");
    } else if (kw(w, "struct_read")) {
        o->struct_read = 1;
    } else if (kw(w, "viewer")) {
        o->viewer = 1;
    } else if (kw(w, "max_nerr")) {
        // The 50 applies only when the keyword is the last word. Otherwise the next word is taken
        // as the number, and text that is no number gives 0.
        o->max_nerr = cl_has_next(p) ? cl_int(cl_take(p)) : 50;
    } else if (kw_begins(w, "print_mask")) {
        if (kw(w, "print_mask"))
            o->mask_print_level = 1;
        else if (kw(w, "print_mask_layer"))
            o->mask_print_level = 2;
    } else if (kw_contains(w, "concat_assy") || kw_contains(w, "contained")) {
        // The substring "contained" also lies in "uncontained", so the full words are compared
        // here to tell on from off. Each setting has two spellings.
        if (kw(w, "concat_assy") || kw(w, "contained"))
            o->concat_assy = 1;
        else if (kw(w, "no_concat_assy") || kw(w, "uncontained"))
            o->concat_assy = 0;
    } else if (kw_contains(w, "_parts") || kw_contains(w, "overwrite")) {
        if (kw(w, "delete_parts") || kw(w, "overwrite"))
            o->delete_parts = 1;
        else if (kw(w, "use_parts") || kw(w, "no_overwrite"))
            o->delete_parts = 0;
    } else if (kw(w, "search_path")) {
        if (cl_has_next(p))
            cl_set_text(&o->search_path, cl_take(p));
        else
            cl_say("  No search path given\n");
    } else if (kw_begins(w, "alt_messages") || kw_exact(w, "ALT_MESSAGES")) {
        // the message directory is accepted without effect
        if (kw_exact(w, "alt_messages_dir")) {
            // The directory name is stepped over so that it is not left to be read as a keyword.
            // Only the lower-case spelling takes a value.
            if (cl_has_next(p))
                cl_take(p);
            else
                cl_say("ALT_MESSAGES_DIR argument specified with no name - ignored\n");
        }
    } else if (kw(w, "analyse")) {
        o->analyse = 1;
        // The -1 goes in first and stands for no tolerance given: it survives when the next word
        // is not a positive number, and it also clears the tolerance of an earlier "analyse".
        o->analyse_tol = -1;
        cl_take_real_inside(p, &o->analyse_tol, 0, 1e308);
    } else if (kw(w, "no_level0_msg")) {
        // accepted without effect
    } else if (kw_contains(w, "ent_messages")) {
        if (kw(w, "ent_messages")) {
            o->ent_messages = 1;
            // The run log's entity levels for reading and writing follow the option, so all three
            // have to change together.
            r->progress_read_ents_enabled = r->progress_write_ents_enabled = 1;
        } else if (kw(w, "no_ent_messages")) {
            o->ent_messages = 0;
            r->progress_read_ents_enabled = r->progress_write_ents_enabled = 0;
        }
    } else if (kw(w, "krw")) {
        o->krw_option = 1;
    } else if (kw_begins(w, "map_fig") || kw_begins(w, "mapfig")) {
        // The stem alone is enough here, so any ending after it has the same effect.
        o->figure_mapping = 1;
    } else if (kw_begins(w, "map_font") || kw_begins(w, "mapfont")) {
        // Tested inside the family because the stem matches this word as well. It sets only the
        // file name and leaves font_mapping alone; every other ending turns font_mapping on.
        if (kw(w, "map_font_stroked")) {
            if (cl_has_next(p))
                cl_set_text(&o->stroked_font_map, cl_take(p));
            else
                cl_say("  No 'map_font_stroked' filename given\n");
        } else {
            o->font_mapping = 1;
        }
    } else if (kw_begins(w, "order_domain") || kw_begins(w, "orderdomain")) {
        // accepted without effect
    } else if (kw(w, "csg_brep")) {
        o->brep_backup = 1;
    } else if (kw(w, "merge_sewn_edges")) {
        o->merge_sewn_edges = 1;
    } else if (surf_check_word(w, "")) {
        o->surf_check = 1;
    } else if (surf_check_word(w, "_diags")) {
        // The report level is added to, not set, so the words combine in any order: from 0,
        // "surf_check_diags" with "surf_check_diags_all" gives 3. Neither of them turns on
        // surf_check itself.
        o->surf_check_report += 1;
    } else if (surf_check_word(w, "_diags_all")) {
        o->surf_check_report += 2;
    } else if (plot_surf_check_word(w)) {
        o->plot_surf_check_errors = 1;
    } else if (surf_check_word(w, "_tol")) {
        if (cl_has_next(p)) {
            o->surf_check_tol = cl_number(cl_take(p));
        } else {
            cl_say("Error - surf_check_tol option specified but no value supplied\n");
            o->read_status = 1;
        }
    } else if (kw(w, "face_feat_attr")) {
        o->face_feat_attr = 1;
    } else if (kw(w, "groups_on")) {
        o->groups = 1;
    } else if (kw(w, "groups_off")) {
        o->groups = 0;
    } else if (kw(w, "cycle_layer")) {
        o->cycle_layer = 1;
    } else if (kw(w, "base_layer")) {
        if (!cl_has_next(p)) {
            cl_say("Error - base_layer option specified but no value supplied\n");
            o->read_status = 1;
        } else {
            const char *v = cl_take(p);
            // Layer 0 is allowed and a fraction is dropped, so "12.9" gives layer 12. A negative
            // number is reported and the old layer kept, without setting read_status.
            int n = cl_int(v);
            if (n >= 0)
                o->base_layer = n;
            else
                cl_say("Error - base_layer invalid - %s\n", v);
        }
    } else if (kw(w, "density")) {
        o->density = 1;
    } else if (kw(w, "progress_bar")) {
        // The three progress bar words share one mode, so the last one wins. Only this one is also
        // accepted in upper case.
        r->progress_bar_mode = 1;
    } else if (kw_exact(w, "progress_bar_rd")) {
        r->progress_bar_mode = 11;
    } else if (kw_exact(w, "progress_bar_wr")) {
        r->progress_bar_mode = 21;
    } else if (kw(w, "cops_data")) {
        take_text(p, &o->cops_data_file);
    } else if (kw(w, "make_face_force")) {
        o->make_face_force = 1;
    } else if (kw_begins(w, "simplify_")) {
        cl_simplify_keyword(p, w);
    } else if (kw(w, "validate")) {
        o->validate = 1;
    } else if (kw(w, "assy_script")) {
        o->assy_script = 1;
    } else if (kw_begins(w, "as_")) {
        // The underscore in the stem keeps "assy_script" and "assembly_info_file" out of this
        // branch.
        cl_as_text_keyword(p, w);
    } else if (kw(w, "tess_output")) {
        o->tess_output = 1;
    } else if (kw(w, "check_tol")) {
        if (cl_has_next(p)) {
            // Unlike cl_take_real_inside, this uses up the next word whatever it holds: "check_tol
            // 12" loses the 12 silently and keeps the old tolerance. "line_tol" below works the
            // same way.
            double v = cl_number(cl_take(p));
            if (v > 0 && v < 10)
                o->check_tol = v;
        }
    } else if (kw(w, "line_tol")) {
        if (cl_has_next(p)) {
            double v = cl_number(cl_take(p));
            if (v > 0 && v < 10)
                o->line_tol = v;
        }
    } else {
        // Reached only after every test has failed, so the position has not moved and no option
        // has changed; stage_a_rest can start on the same word.
        return 0;
    }
    return 1;
}

// The "strip_" family and the keywords after it.
void stage_a_rest(cl_pass *p, const char *w)
{
    translator_option_state *o = opt();
    if (kw_begins(w, "strip_")) {
        if (kw(w, "strip_val")) {
            if (cl_has_next(p)) {
                // The value is used up even when it is not positive, and strip_val then stays as
                // it was.
                double v = cl_number(cl_take(p));
                if (v > 0)
                    o->strip_val = v;
            }
        } else if (kw(w, "strip_voids")) {
            o->strip_voids = 1;
        }
    } else if (kw(w, "append_progress_file")) {
        if (cl_has_next(p)) {
            set_progress_file_name(cl_take(p));
            // Append mode is switched on only once a file name has been given, so a missing name
            // leaves the run log settings alone.
            g_run_log.append_progress = 1;
        } else {
            cl_say("Error - 'append_progress_file' option specified but no filename supplied\n");
            o->read_status = 1;
        }
    } else if (kw(w, "mfclt_check")) {
        o->mfclt_check = 1;
    } else if (kw(w, "entity_colour") || kw(w, "entity_color")) {
        cl_entity_colour_keyword(p);
    } else if (kw_exact(w, "assembly_info_file")) {
        // Many keywords from here on go through kw_exact and so count in lower case only:
        // "N_THREADS", for one, is not matched in this stage.
        take_text(p, &o->assembly_info_file);
    } else if (kw_exact(w, "no_exploded_views")) {
        // This word and "keep_qx_attrs" work by clearing an option, so they change something only
        // where it was on before.
        o->exploded_views = 0;
    } else if (kw_exact(w, "keep_qx_attrs")) {
        o->strip_qx_attrs = 0;
    } else if (kw_exact(w, "material_mapping_file")) {
        take_text(p, &o->material_mapping_file);
    } else if (kw_exact(w, "generate_bom_property")) {
        o->bom_property = 1;
    } else if (kw_begins(w, "remove_features")) {
        // Both words write the same field, with 1 for the "_orig" form and 2 for the plain one,
        // and the later word wins. The hole tagging words below write it too.
        if (kw_exact(w, "remove_features_orig"))
            o->remove_features = 1;
        else if (kw_exact(w, "remove_features"))
            o->remove_features = 2;
    } else if (kw_exact(w, "orient_open_solids")) {
        o->orient_open_solids = 1;
    } else if (kw_exact(w, "create_quads")) {
        o->create_quads = 1;
    } else if (kw_exact(w, "quads_feature_angle")) {
        if (cl_has_next(p)) {
            double v = cl_number(cl_take(p));
            // Zero is allowed and 90 is not: "89.5" is stored, while "90" is used up and the old
            // angle stays.
            if (v >= 0 && v < 90)
                o->quads_feature_angle = v;
        }
    } else if (kw_exact(w, "n_threads")) {
        if (cl_has_next(p))
            o->n_threads = cl_int(cl_take(p));
    } else if (kw_exact(w, "wod")) {
        // accepted without effect
    } else if (kw_exact(w, "beautiful_quads") || kw_exact(w, "bq")) {
        // The two quad modes exclude each other, so each word clears the other's switch and the
        // last one given decides.
        o->beautiful_quads = 1;
        o->any_quads = 0;
    } else if (kw_exact(w, "any_quads") || kw_exact(w, "aq")) {
        o->any_quads = 1;
        o->beautiful_quads = 0;
    } else if (kw_any(w, "dev_debug") || kw_exact(w, "print_routine")) {
        // "dev_debug" is accepted in any mix of cases, "print_routine" in lower case only; both
        // set the same switch.
        o->dev_debug = 1;
    } else if (kw(w, "direct_indexing")) {
        o->reuse_vertices = 0;
    } else if (kw(w, "polys_to_tris_off")) {
        o->polys_to_tris = 0;
    } else if (kw_any(w, "off_ditto")) {
        // Both fields go together: turning dittos off also asks for the assembly structure to be
        // removed.
        o->offditto = 0;
        o->remove_assy_structure = 1;
    } else if (cl_mark_known(strncasecmp(w, "tag_", 4) == 0)) {
        // Picks 1, 2 or 3 by the full word. Any other word beginning "tag_" gives 0 and changes
        // nothing below.
        int holes = kw_any(w, "tag_holes") ? 1 : kw_any(w, "tag_holes_xml") ? 2 : kw_any(w, "tag_all_holes") ? 3 : 0;
        if (holes) {
            o->tag_holes = holes;
            // Replaces whatever "remove_features" set earlier, so the order of the words counts:
            // "remove_features tag_holes" ends with 1, "tag_holes remove_features" with 2.
            o->remove_features = 1;
        }
    } else if (kw_begins(w, "create_materials")) {
        // The stem admits both spellings, so the full word decides between on and off.
        if (kw(w, "create_materials"))
            o->create_materials = 1;
        else if (kw(w, "create_materials_off"))
            o->create_materials = 0;
    } else if (kw(w, "attributes_file")) {
        take_text(p, &o->attributes_file);
    } else if (kw(w, "attr_file_include")) {
        take_text(p, &o->attr_file_include);
    } else if (kw_begins(w, "remove_groups_with_axis_systems")) {
        if (kw(w, "remove_groups_with_axis_systems"))
            o->remove_axis_system_groups = 1;
        else if (kw(w, "remove_groups_with_axis_systems_off"))
            o->remove_axis_system_groups = 0;
    } else if (kw_begins(w, "create_default_visibility_state")) {
        o->visibility_state_view = 1;
    } else if (kw_begins(w, "create_named_visibility_state_v")) {
        // The view is switched on even if no name follows; take_text then leaves the earlier name
        // in place. The stem ends in "_v", so any longer ending is accepted as well.
        o->visibility_state_view = 1;
        take_text(p, &o->visibility_state_view_name);
    }
}
}  // namespace

void command_line_stage_a(cl_pass *p)
{
    // The word is fetched once, before a branch can move the position onto a value. The second
    // half runs only when the first moved nothing, so the word and the position still agree there.
    const char *w = cl_word(p);
    if (!stage_a_first(p, w))
        stage_a_rest(p, w);
}
