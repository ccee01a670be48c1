// The option state of v4read_vo2406: one process-wide record, filled once
// from the environment and the command line (parse_command_line) and then
// read directly by every stage that needs a field. The run-log level flags,
// the progress file name, append_progress and progress_bar_mode live in the
// run log state (g_run_log); the noshow flag and the set and tag lists live
// with the selection masks.
#ifndef QX_FRAME_TRANSLATOR_OPTIONS_H
#define QX_FRAME_TRANSLATOR_OPTIONS_H

#include <cmath>
#include <string>

// Size of the fixed text buffers of the option state (terminator included).
enum { TRANSLATOR_OPTION_TEXT_SIZE = 1024 };
// The assembly reference set name holds at most 30 characters.
enum { ASSY_REF_SET_MAX = 30 };
// The selection tables of the NX-side programs: entity kinds 0..33, layers
// 0..1024, and the drawing name of the mask file (80 characters).
enum { ENTITY_MASK_COUNT = 34, LAYER_MASK_SIZE = 1025, DRAFT_NAME_SIZE = 81 };

struct translator_option_state {
    // Run control
    int quiet;                // 1: no write-leg section in the progress file
    int confirm;              // confirm number; > 0 writes qx_confirm<n>
    int read_status;          // outcome of the read leg (-998 set-up failed)
    int read_warning_status;  // 1 when a reader warned (a solid's history not updated)
    int write_status;         // 1 once a stage counted an error
    char equip_id[TRANSLATOR_OPTION_TEXT_SIZE];
    char env_file[TRANSLATOR_OPTION_TEXT_SIZE];
    int debug_level;
    int dev_debug;
    std::string version_text;  // the program version of the run (the NX reader's version attribute)

    // Range, units and scale
    int from_id;
    int to_id;
    double units_factor;  // replaced by each model's own unit on open
    double scale_factor;

    // CATIA V4 reading
    int model_number;
    int model_chosen;  // the run's words named the model (model K)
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
    char *search_path;       // taken by the first keyword stage
    char *search_path_text;  // taken by the second keyword stage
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
    char *assy_script_file;  // where the NX reader writes the assembly script
    int assy_script_call;    // 1: the script in batch syntax, each command a call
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
    int mprops_off;  // mprops_off: CSG solids get no MPROPS either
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
    int part_units_code;   // NX part units of the plug-in's reader: 1 mm, 2 inch, 3 m; else 0
    int facet_block_flag;  // the dump file ends with the facet block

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
    int fix_solid_debug;  // the solid fixer's failure lines (set by the fixer)
    int validate;
    double check_tol;
    double line_tol;
    int tess_output;
    double strip_val;
    int strip_voids;
    int mfclt_check;
    int make_face_force;
    // 1 only while a forced uv fit runs (a face curve list's retry of a
    // failed edge, or a fit pass forced by the edge fitters); with
    // make_face_force also 1 the uv fitters accept any fit. Default 0.
    int make_face_force_pass;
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

    // vo2406_v4write: run words that v4read_vo2406 accepts without effect
    int alt_messages;  // 0 after alt_messages_off
    char *alt_messages_dir;
    int level0_msg;    // 0 after no_level0_msg
    int order_domain;  // face domains ordered in the face preparation
    int wod;
    int stroke_debug;
    int write_stroked_pmi;  // stroked PMI is written (also sets pp_pmi, stroke_pmi)

    // vo2406_v4write: CATIA V4 output words of the run
    int output_kind;  // 0 model, 2 session, 3 assembly, 4 export, 5 _ps structure
    int catia_v3;     // 3697: a CATIA V3 compatible model
    int solide;       // 0 none, -3 solide elements, -2 the solidv form
    int surfopt;      // surface optimisation of the approximation stages
    double surfopt_tol;
    double maxtol;     // maximum tolerance of solid facetting
    int maxtol_given;  // 30696 when maxtol was given
    int mdim_given;    // 210797 when model_dimension was given
    int mdim_units;    // -1 part units, 1 mm, 2 inches
    int ugdiags;       // per-object diagnostics of the NX reader
    int read_diags;
    int jt_read_diags;
    int read_names;  // NX entity names are read (tag_names needs it)
    int tag_names;   // tag names are written

    // vo2406_v4write: the NX read leg (PMI, views, names, attributes,
    // layers, bodies and facets, assemblies); 1 on, 0 off unless told
    int blank_pmi_numbers, check_leaders, calc_dim_extents, check_stub, show_cap, pmi_pcurves;
    int basic_leaders, xsec_org_adjust, pmi_assoc_limit, pmi_assoc_body_prefer;
    int trim_section_bodies, keep_trim_bodies, orient_pmi_in_view, rddim_diags, old_dims;
    int use_pmi_text_angle, read_pmi, read_assy_pmi, pmi_assoc, read_3d_ann, views_child_nodes;
    int print_vismask, read_views, view_fitting, read_exploded_views;
    int create_datum_plane_border, ignore_std_views, read_groups, read_datum_axis, read_blank;
    int instance_colour, read_translucency, read_attrs, read_system_attrs, read_null_attrs;
    int read_expressions, tag_solids, read_lay_cat, use_assy_original_layer, part_layer;
    int read_facet, create_facet, facet_solid_read, use_fsol2, fsol_cgr, part_cleanup;
    int regen_brep, heal_nx_read, read_nurbs, prep_solid, rd_native_edge, checksol;
    int trim_face_surfs, surf_tol_given, read_arrangements, unique_occ, read_empty_parts;
    int interactive, internal, upload_KBN, port_no, ref_set, ref_sets_count, read_jt_parts;
    int pfd_views, pfd_views_filter, ref_set_part_name, read_dittos;
    double xsec_org_offset;    // section origin adjustment
    double trim_face_tol;      // surfaces trimmed to face extents, extended by it
    double trim_infinite_tol;  // infinite surface types when trimming is off
    double surf_tol;           // blend and offset surfaces (surf_tol_given 210597)
    char **ref_sets;           // ref_sets_count names
    char *single_ref_set;
    char *facet_ref_set;
    char *force_ref_set;

    // vo2406_v4write: the CATIA V4 output (file kind, start part, display
    // standards, drafting, solids and surfaces, colours)
    int ps_tidy, ps_leaf_nodes, keep_tmp_files, no_signal_trap, trim_face_surfs_catia;
    int plane_ids, plane_boundary, plane_boundary_type, surf_boundary, surf_boundary_type;
    int surf_boundary_pick, surf_isoparm_type, surf_isoparm_pick, surf_isoparms_nu;
    int surf_isoparms_nv, shade_surf, face_ids, face_boundary, face_boundary_type;
    int face_boundary_pick, face_isoparm_type, face_isoparm_pick, face_isoparms_nu;
    int face_isoparms_nv, mask_face_surfaces, shade_faces, point_ids, point_type, line_type;
    int curve_type, thickness, draw_point_type, draw_line_type, draw_curve_type;
    int draw_thickness, vol_ids, vol_edge, vol_edge_type, vol_edge_pick, vol_isoparms;
    int vol_isoparm_type, vol_isoparm_pick, vol_isoparms_nu, vol_isoparms_nv, shade_vol;
    int skin_ids, skin_boundary, skin_boundary_type, skin_boundary_pick, skin_edge;
    int skin_edge_type, skin_edge_pick, skin_isoparm_type, skin_isoparm_pick, skin_isoparms_nu;
    int skin_isoparms_nv, shade_skin, create_skins, override_colour, default_colours;
    int draw_symbols, draw_layer, draw_lines, draw_writing_rule, draw_nfigs, draw_model_text;
    int ignore_model_text, solidm, create_nurbs, create_edge_curves, sew_check, nsmooth;
    int catia_fillet, routed, conic_edges, conic_center_layer, talven_min, rux_drafting;
    double sew_check_tol;
    double catia_fillet_tol;
    double pcurve_to_arc_tol;
    double ident_curve_tol;
    double min_patch_width;
    char *session_dsname;  // copies, so that they outlive the words parsed
    char *export_header_file;
    char *catia_version;
    char *noshow_ents;            // the noshow entities file
    std::string start_part_file;  // the start part accepted by the command line
    std::string start_part_prefix;

    // Selection of the NX-side programs: the mask file and the show filters
    int entity_mask[ENTITY_MASK_COUNT];  // 1..32 kinds; 33: a mask file was opened
    int layer_mask[LAYER_MASK_SIZE];     // layers 0..1024
    int noshow;                          // 1: objects not shown in NX are read too
    char draft_name[DRAFT_NAME_SIZE];    // the drawing of a "DRA name" mask line

    // Read legs of the plug-in's other targets: CATIA V5 (the GCO file's
    // form, its facet block and forced units), CADDS and 3D PDF
    int ascii;                  // 1: the GCO file in its text form
    int zym_prep;               // 1: the facet block of the facetted faces is appended
    int force_units;            // 0 none, 1 millimetre, 2 inch, 3 metre
    int simplify_cadds;         // 240895: rational geometry simplified
    double simplify_cadds_tol;  // -1.0 not given
    int split_brep_faces;       // 220995: B-rep faces split
    int single;                 // 1 single-precision CADDS part, 2 (default) double
    int asd;                    // 1: curves and surfaces converted to ASD
    int cadds5;                 // 70296: a CADDS5 database
    int textstruct;             // 1 structure as text (_ps), 0 binary (_db)
    int ps_attr;                // 1: user attributes written to _ps
    int vprop;                  // recorded only
    int instance_only;          // 1: attributes written as instance attributes
    int absolute;               // recorded only
    int norefit2d;              // 141196: 2D edges not refitted from 3D
    int prep_sols;              // 80102: solids prepared
    int ref_assy_write;         // 1: reference assemblies written
    int ext_strip;              // 1 part file extensions stripped, 0 kept
    int g_3dpdf_outputType;     // -1 none, 0 PDF file, 1 with a template, 2 PMI report, 3 publish
    int g_3dpdf_publishMode;    // 0 none, 1 template file, 2 std, 3 off, 4 PRC, 5 U3D, 6 HTML5
    char *g_3dpdf_templateDir;
    char *g_3dpdf_templateFile;
    char *g_3dpdf_saveasArgs;

    // Environment settings that per-element code asks for, read once
    // (read_environment_settings) so that no element pays for a lookup
    int kov_full_dra;         // QX_KOV_FULL_DRA: only the low 24 bits of a DATA address
    int allow_catia_pol_ent;  // QX_ALLOW_CATIA_POL_ENT: polyhedral elements are read
    int scale_fsol;           // QX_SCALE_FSOL: moved facetted solids rescale their points
    int fix_solid_debug_env;  // DEBUG_FIX_SOLID or QX_DEBUG_FIX_SOLID (any value): the solid
                              // fixer's debug switch for each solid it heals
    int ps_edges_report;      // QXC_PS_EDGES: edge and vertex errors of tolerant modelling listed
    int debug_sew_solid;      // QX_DEBUG_SEW_SOLID: the sewing of face bodies lists its steps
};

// The one option state of the process.
extern translator_option_state translator_options;

// The units factor a length in model units is divided by: the factor itself
// when it is positive, else 1, so that a factor not yet set (0), a negative
// one or a NaN leaves lengths as they are.
inline double effective_units_factor(double units_factor)
{
    return units_factor > 0 ? units_factor : 1.0;
}

// Whether a units factor (millimetres per unit) is inches: within
// `tolerance` of 25.4, never for a NaN; a tolerance of 0 asks for 25.4
// exactly. Each question keeps the tolerance it has always been asked with
// (1e-7 for a start part's header up to 0.5 for the writer's model size), so
// a factor near 25.4 is answered as before wherever it is asked.
inline bool units_are_inches(double units_factor, double tolerance)
{
    return std::fabs(units_factor - 25.4) <= tolerance;
}

// Frees the heap texts of the option state and gives every field its
// default. Called at the start of each parse; safe to call at any time.
void set_default_translator_options(void);

// Fills the environment settings of the option state from the environment
// as it is now. Done by set_default_translator_options; call it again after
// changing one of those variables.
void read_environment_settings(void);

#endif
