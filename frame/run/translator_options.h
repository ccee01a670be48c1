// The option state of v4read_vo2406: one process-wide record, filled once
// from the environment and the command line (parse_command_line) and then
// read directly by every stage that needs a field. The run-log level flags,
// the progress file name, append_progress and progress_bar_mode live in the
// run log state (g_run_log); the noshow flag and the set and tag lists live
// with the selection masks.
#ifndef QX_FRAME_TRANSLATOR_OPTIONS_H
#define QX_FRAME_TRANSLATOR_OPTIONS_H

// Size of the fixed text buffers of the option state (terminator included).
enum { TRANSLATOR_OPTION_TEXT_SIZE = 1024 };
// The assembly reference set name holds at most 30 characters.
enum { ASSY_REF_SET_MAX = 30 };

struct translator_option_state {
    // Run control
    int quiet;                    // 1: no write-leg section in the progress file
    int confirm;                  // confirm number; > 0 writes qx_confirm<n>
    int read_status;              // outcome of the read leg (-998 set-up failed)
    int read_warning_status;      // 1 when a reader warned (a solid's history not updated)
    int write_status;             // 1 once a stage counted an error
    char equip_id[TRANSLATOR_OPTION_TEXT_SIZE];
    char env_file[TRANSLATOR_OPTION_TEXT_SIZE];
    int debug_level;
    int dev_debug;

    // Range, units and scale
    int from_id;
    int to_id;
    double units_factor;          // replaced by each model's own unit on open
    double scale_factor;

    // CATIA V4 reading
    int model_number;
    int mvs;
    int draft_mode;
    int node_point_mode;
    int read_props;
    char *read_props_file;
    int cont;
    double cont_tol;
    int prim_surf;
    int offditto;
    int remove_assy_structure;
    int cvm;
    int dim_realm;
    int set_read;
    int heal_degen_surf;
    double heal_degen_tol;
    int show_info;
    int merge_edges;
    char *surf_check_file;
    char *font_file;
    char *search_path;            // taken by the first keyword stage
    char *search_path_text;       // taken by the second keyword stage
    int only_search_path;
    int face_colours;
    int keep_cntr_form;
    int csg_entity;
    int fea_analysis;
    int pdegen;
    double pdegen_tol;
    int pipe_grouping;
    int use_axis_text_name;
    int pipeline_layer;
    int facet_colour;
    int gvp;
    int gvp_subtract;
    int gvp_absolute;
    int gvp_noshow;
    char *gvp_report_file;
    char *gvp_output_file;
    int add_refassyname;
    double model_dimension;
    double model_point_tolerance;
    double model_curve_tolerance;

    // Assembly, components and structure
    int component_mode;
    char *component_name;
    int struct_read;
    int concat_assy;
    int delete_parts;
    int assy_script;
    char *as_command;
    char *as_out_dir;
    char *as_out_type;
    char *as_leaf_node_args;
    char *as_top_level_args;
    char *as_update_file;
    char *as_top_level_name;
    int assy_close;
    char assy_ref_set[ASSY_REF_SET_MAX + 1];
    char seed_part[TRANSLATOR_OPTION_TEXT_SIZE];
    char seed_assembly[TRANSLATOR_OPTION_TEXT_SIZE];
    int keep_detail_name;
    int leaf_geom;
    int set_instance_colours;
    char *assembly_info_file;

    // NX writing
    int max_nerr;
    int smart_solids;
    int smart_sketch;
    int brep_backup;
    int dim_assoc;
    int pt_assoc;
    int mprops;
    double mprops_tol;
    int density;
    int krw_option;
    int figure_mapping;
    int font_mapping;
    char *stroked_font_map;
    int merge_sewn_edges;
    int face_feat_attr;
    int groups;
    int cycle_layer;
    int base_layer;
    int entity_colour[3];
    int exploded_views;
    int strip_qx_attrs;
    char *material_mapping_file;
    int bom_property;
    int remove_features;
    int tag_holes;
    int orient_open_solids;
    int create_materials;
    char *attributes_file;
    char *attr_file_include;
    int remove_axis_system_groups;
    int visibility_state_view;
    char *visibility_state_view_name;
    int poly_sol;
    int skip_empty_views;
    int write_attrs;
    int plane_create;
    double plane_create_tol;
    int text_font_mapping;
    char *text_font_file;
    int convert_untils;
    char cmm_report_basename[TRANSLATOR_OPTION_TEXT_SIZE];
    int cmm_port_id;
    int heal_nx;
    double heal_nx_tol;
    int keep_all_bodies;
    int write_pmi;
    int write_names;
    char *cad_prop_map_file;
    int create_empty_part;
    int no_append_scale;
    int nx_extra_save;
    int print_solid_summary;
    int composite_from_groups;

    // PMI and drafting
    int stroke_pmi;
    int stroke_all_pmi;
    int pp_pmi;
    int pmi_attr;
    int viewer;
    int part_units_code;          // NX part units of the plug-in's reader: 1 mm, 2 inch, 3 m; else 0
    int facet_block_flag;         // the dump file ends with the facet block

    // Solids and Parasolid conversion
    int nocheck;
    int filefail;
    int create_osol_topol;
    int sew_increm;
    int csg_prep;
    double csg_prep_tol;
    double csg_shift;
    int simplify;
    double simplify_tol;
    int heal;
    double heal_tol;
    int pstolmodel;
    double pstolmin;
    int tolm_diags;
    int split_brep;
    int brep_prep;
    int csgfix;
    int create_wire;
    int ps_assy;
    int psver;
    int pssew;
    double pssew_tol;
    int pssimp;
    int pstrim;
    int mergen;
    int vertex_check;
    int ps_use2d;
    int fsol_fix;
    int ps_fix_small;
    int ps_fix_osol;
    int ps_fixup;
    int fix_degen;
    double face_edge_tol;
    int fix_pdegen;
    int validate_solid;
    int keep_bodies;
    int repair_bodies;
    char *timing_file;
    int surface_monikers;
    int isolate_face;
    int report_issues;
    int gco_tag_map;
    int no_match;

    // Surface check, simplification, facetting and quads
    int surf_check;
    int surf_check_report;
    int plot_surf_check_errors;
    double surf_check_tol;
    double surf_facet_tol;
    double edge_facet_tol;
    int force_cont;
    int soldiags;
    int simplify_faces;
    double simplify_faces_tol;
    int simplify_edges;
    double simplify_edges_tol;
    int simplify_diags;
    int validate;
    double check_tol;
    double line_tol;
    int tess_output;
    double strip_val;
    int strip_voids;
    int mfclt_check;
    int make_face_force;
    int create_quads;
    double quads_feature_angle;
    int n_threads;
    int any_quads;
    int beautiful_quads;
    int reuse_vertices;
    int polys_to_tris;

    // Diagnostics and analysis
    int analyse;
    double analyse_tol;
    int ent_messages;
    int mask_print_level;
    int poly_diags;
    int dim_diags;
    int feat_diags;
    char *cops_data_file;
};

// The one option state of the process.
extern translator_option_state translator_options;

// Frees the heap texts of the option state and gives every field its
// default. Called at the start of each parse; safe to call at any time.
void set_default_translator_options(void);

#endif
