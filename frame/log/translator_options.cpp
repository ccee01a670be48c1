// Defaults of the option state.
#include "frame/log/translator_options.h"

#include <cstdlib>

// Defined ahead of g_defaults_at_start on purpose: objects of one file are constructed in order of
// definition, so the record exists before the defaults are written into it.
translator_option_state translator_options;

namespace {
// The null left behind makes a second release harmless, since free accepts null.
void free_text(char **text)
{
    free(*text);
    *text = nullptr;
}

// Releases what the record owns through plain pointers. Each text must come from malloc or strdup,
// never a literal, because free is called on it. A new char * field that owns its text has to be
// added to this table, or each reset loses its memory. On the first call the static record is
// still all zero, so nothing is freed.
void free_option_texts(translator_option_state *o)
{
    char **texts[] = {
        &o->read_props_file,     &o->surf_check_file,      &o->font_file,
        &o->search_path,         &o->search_path_text,     &o->gvp_report_file,
        &o->gvp_output_file,     &o->component_name,       &o->as_command,
        &o->as_out_dir,          &o->as_out_type,          &o->as_leaf_node_args,
        &o->as_top_level_args,   &o->as_update_file,       &o->as_top_level_name,
        &o->assembly_info_file,  &o->stroked_font_map,     &o->material_mapping_file,
        &o->attributes_file,     &o->attr_file_include,    &o->visibility_state_view_name,
        &o->text_font_file,      &o->cad_prop_map_file,    &o->timing_file,
        &o->cops_data_file,      &o->alt_messages_dir,     &o->single_ref_set,
        &o->facet_ref_set,       &o->force_ref_set,        &o->noshow_ents,
        &o->session_dsname,      &o->export_header_file,   &o->catia_version,
        &o->g_3dpdf_templateDir, &o->g_3dpdf_templateFile, &o->g_3dpdf_saveasArgs,
        &o->assy_script_file,
    };
    for (char **t : texts)
        free_text(t);
    // The names go before the array that holds them, and ref_sets_count must match the number of
    // entries filled. A count without an array is tolerated.
    for (int i = 0; o->ref_sets && i < o->ref_sets_count; i++)
        free(o->ref_sets[i]);
    free(o->ref_sets);
    o->ref_sets = nullptr;
    o->ref_sets_count = 0;
}

// Every field of the state starts from its default before the program runs,
// so that stages used without a parse (tests, tools) see the defaults too.
struct defaults_at_start {
    // Runs before main. The order across source files is not fixed, so a static constructor
    // elsewhere may still see the record without these defaults.
    defaults_at_start() { set_default_translator_options(); }
} g_defaults_at_start;
}  // namespace

// Works in three steps whose order matters: free the owned texts, clear the whole record, then
// read the environment and set the defaults that are not zero. Clearing first would lose the
// pointers still to be freed. A field missing from the assignments below therefore defaults to 0,
// null or an empty text. Pointers taken from a text field before the call are invalid after it.
void set_default_translator_options(void)
{
    translator_option_state *o = &translator_options;
    free_option_texts(o);
    *o = translator_option_state{};
    // Has to follow the clearing, which would otherwise wipe the switches just read.
    read_environment_settings();

    // Run control
    o->debug_level = 0;

    // Range, units and scale
    o->from_id = -1;
    o->to_id = -1;
    o->units_factor = 1.0;
    o->scale_factor = 1000.0;

    // CATIA V4 reading
    o->model_number = 1;
    // Tells a defaulted model 1 from a model 1 that the run's words asked for; model_number alone
    // is the same in both cases.
    o->model_chosen = 0;
    o->draft_mode = -1;
    o->node_point_mode = 51095;
    o->cont_tol = -1;
    o->offditto = 1;
    o->dim_realm = 231097;
    o->heal_degen_tol = 0.1;
    o->show_info = 1;
    o->face_colours = 1;
    o->pdegen_tol = -1;
    o->use_axis_text_name = 1;
    o->gvp_subtract = 1;
    o->model_dimension = 10000;
    o->model_point_tolerance = 0.001;
    o->model_curve_tolerance = 0.1;

    // Assembly, components and structure
    o->set_instance_colours = 1;

    // NX writing
    o->max_nerr = 50;
    o->dim_assoc = 25497;
    o->mprops_tol = -1;
    o->merge_sewn_edges = 1;
    o->base_layer = -1;
    // All three components need -1 explicitly, as the clearing left them at 0.
    o->entity_colour[0] = o->entity_colour[1] = o->entity_colour[2] = -1;
    o->exploded_views = 1;
    o->strip_qx_attrs = 1;
    o->poly_sol = 6297;
    o->skip_empty_views = 1;
    o->write_attrs = 1;
    o->plane_create = -1;
    o->plane_create_tol = 0.000001;
    o->convert_untils = 1;
    o->heal_nx = 1;
    o->heal_nx_tol = 0.0095;
    o->print_solid_summary = 1;

    // Solids and Parasolid conversion
    o->nocheck = 1;
    o->sew_increm = -1;
    o->csg_prep_tol = -1;
    o->csg_shift = -1;
    o->simplify_tol = -1;
    o->heal_tol = -1;
    o->pstolmodel = 3;
    o->pstolmin = 0.000005;
    o->pssew = 260198;
    o->pssew_tol = -1;
    o->mergen = 1;
    o->fsol_fix = 1;
    o->ps_fixup = 1;
    o->fix_degen = 1;
    o->face_edge_tol = 0.000006;
    o->repair_bodies = 1;
    o->surface_monikers = 1;
    o->isolate_face = -1;

    // Surface check, simplification, facetting and quads
    o->surf_facet_tol = -1;
    o->edge_facet_tol = -1;
    o->force_cont = 1;
    o->simplify_faces_tol = -1;
    o->simplify_edges_tol = -1;
    o->check_tol = -1;
    o->line_tol = -1;
    o->strip_val = -1;
    o->n_threads = 1;
    o->beautiful_quads = 1;
    o->reuse_vertices = 1;
    o->polys_to_tris = 1;

    // Diagnostics and analysis
    o->analyse_tol = -1;
    o->ent_messages = 1;

    // vo2406_v4write
    o->alt_messages = 1;
    o->level0_msg = 1;
    o->surfopt_tol = 0.00001;
    o->maxtol = -1;
    // The cleared value would be none of the listed choices; -1 stands for part units.
    o->mdim_units = -1;
    // Stays on together with tag_names, which depends on the names being read.
    o->read_names = 1;
    o->tag_names = 1;
    // read leg
    o->show_cap = 2;
    o->pmi_assoc_limit = 500;
    o->pmi_assoc = -1;
    o->read_3d_ann = 1;
    o->views_child_nodes = 2;
    o->read_views = -1;
    o->view_fitting = 2;
    o->read_exploded_views = 1;
    o->instance_colour = 2;
    o->use_assy_original_layer = 1;
    o->part_layer = 1;
    o->read_facet = 1;
    o->fsol_cgr = 1;
    o->read_nurbs = 1;
    o->prep_solid = 1;
    o->trim_face_surfs = 1;
    o->surf_tol = -1;
    o->interactive = -1;
    o->ref_set = 1;
    o->read_jt_parts = 1;
    o->ref_set_part_name = 1;
    o->read_dittos = 1;
    // read legs of the plug-in's other targets
    o->simplify_cadds_tol = -1;
    // Double precision; 1 would select a single-precision part.
    o->single = 2;
    o->textstruct = 1;
    o->ext_strip = 1;
    // Zero would already mean PDF file output, so "none" needs its own value.
    o->g_3dpdf_outputType = -1;
    // CATIA V4 output
    o->trim_face_surfs_catia = 1;
    o->plane_boundary = 1;
    o->surf_boundary = 1;
    o->surf_isoparm_type = 2;
    o->surf_isoparm_pick = 1;
    o->surf_isoparms_nu = 1;
    o->surf_isoparms_nv = 1;
    o->face_boundary = 1;
    o->face_isoparm_type = 1;
    o->face_isoparm_pick = 1;
    o->face_isoparms_nu = 1;
    o->face_isoparms_nv = 1;
    o->mask_face_surfaces = 1;
    o->thickness = 2;
    o->draw_thickness = 2;
    o->vol_edge = 1;
    o->vol_edge_pick = 1;
    o->shade_vol = 1;
    o->skin_ids = 1;
    o->skin_boundary = 1;
    o->shade_skin = 1;
    o->create_skins = 1;
    o->draw_layer = -1;
    o->draw_writing_rule = 2;
    o->nsmooth = 1;
    o->pcurve_to_arc_tol = 0.0001;
    o->ident_curve_tol = -1;
    o->routed = 2;
    o->conic_edges = 1;
    o->conic_center_layer = -1;
    // Stops one short of the table: entries 0 to 32 become 1, while entry 33 keeps its cleared 0
    // because it is no kind but the flag that a mask file was opened.
    for (int i = 0; i < ENTITY_MASK_COUNT - 1; i++)
        o->entity_mask[i] = 1;
    // Unlike the entity table, this one has no flag at its end, so all 1025 entries, layers 0 to
    // 1024, are selected.
    for (int i = 0; i < LAYER_MASK_SIZE; i++)
        o->layer_mask[i] = 1;
}

// Only the presence of a variable counts, not its value: QX_SCALE_FSOL=0 still gives 1, and
// unsetting it is the way to get 0. Each field is assigned on every call, so a repeated call also
// turns off a switch whose variable has gone. The other options are left untouched.
void read_environment_settings(void)
{
    translator_option_state *o = &translator_options;
    o->kov_full_dra = getenv("QX_KOV_FULL_DRA") != nullptr;
    o->allow_catia_pol_ent = getenv("QX_ALLOW_CATIA_POL_ENT") != nullptr;
    o->scale_fsol = getenv("QX_SCALE_FSOL") != nullptr;
    // Either of the two names is enough to turn the switch on.
    o->fix_solid_debug_env = getenv("DEBUG_FIX_SOLID") != nullptr || getenv("QX_DEBUG_FIX_SOLID") != nullptr;
    o->ps_edges_report = getenv("QXC_PS_EDGES") != nullptr;
    o->debug_sew_solid = getenv("QX_DEBUG_SEW_SOLID") != nullptr;
}
