// Codes of the solid modelling kernel stand-in: the error codes its routines
// answer (0 is success), the class and type tokens of its entities, the
// tokens its routines take and give, and the texts that explain a code.
#ifndef QX_PLATFORM_KERNEL_KI_KI_CODES_H
#define QX_PLATFORM_KERNEL_KI_KI_CODES_H

// Error codes. The kernel's own codes, by their tokens.
enum {
    KI_bad_angle = 1,
    KI_radii_both_0 = 3,
    KI_cone_too_sharp = 4,
    KI_no_geometry = 61,
    KI_missing_geom = 96,
    KI_corrupt_body = 103,
    KI_bad_geom_topol = 105,
    KI_negative_body = 106,
    KI_bad_parameter = 120,
    KI_discontinuous_surface = 129,
    KI_discontinuous_curve = 131,
    KI_order_lt_2 = 132,
    KI_su_self_intersect = 141,
    KI_cant_do_intersect = 157,
    KI_closed_faces = 531,
    KI_at_singularity = 532,
    KI_invalid_bodies = 546,
    KI_non_manifold = 547,
    KI_bad_position = 911,
    KI_not_on_surface = 915,
    KI_radius_eq_0 = 925,
    KI_radius_too_large = 926,
    KI_distance_too_large = 927,
    KI_bad_precision = 930,
    KI_bad_end_points = 941,
    KI_crossing_edge = 942,
    KI_crossing_vertex = 943,
    KI_bad_vertex = 944,
    KI_coplanar = 952,
    KI_non_orth_matrix = 962,
    KI_all_faces_in_body = 969,
    KI_bad_knots = 978,
    KI_bad_derivative = 979,
    KI_wrong_number_knots = 980,
    KI_wrong_number_derivs = 981,
    KI_repeated_knots = 983,
    KI_insufficient_curves = 985,
    KI_bad_curves = 986,
    KI_bad_order = 987,
    KI_insufficient_points = 988,
    KI_incompatible_curves = 992,
    KI_cant_make_bspline = 993,
    KI_face_not_planar = 996,
    KI_invalid_geometry = 999,
    KI_too_many_control_pts = 1001,
    KI_bad_degen_vertices = 1012,
    KI_not_on_edge = 1013,
    KI_topol_not_from_body = 1019,
    KI_solid_body = 1026,
    KI_wrong_number_edges = 1028,
    KI_edges_intersect = 1031,
    KI_not_in_same_body = 1032,
    KI_cu_self_intersect = 1034,
    KI_bodies_dont_knit = 1041,
    KI_bad_tolerance = 1043,
    KI_cant_extract_geom = 1044,
    KI_curve_already_trimmed = 1056,
    KI_curve_too_short = 1057,
    KI_duplicate_item = 1059,
    KI_failed_to_trim = 1060,
    KI_unsuitable_loop = 1061,
    KI_failed_to_create_sp = 1063,
    KI_tolerances_too_tight = 1064,
    KI_general_body = 1071,
    KI_bad_thickness = 1072,
    KI_non_smooth_edge = 1073,
    KI_degenerate_vertex = 1074,
    KI_crossing_face = 1076,
    KI_empty_body = 1078,
    // Three more kernel codes that callers test by number: a tag that names
    // no live entity (DELENT of a body that is gone answers it), a rotation
    // that was not needed (counted as success), nothing to merge.
    KI_dead_tag = 22,
    KI_null_rotation = 32,
    KI_nothing_merged = 48,
    // The sheet creator's code for a surface it cannot bound a face on.
    KI_invalid_surface = 914
};

// Codes of the stand-in itself, outside the kernel's numbers.
enum {
    KI_not_implemented_in_standin = 90001,  // the routine or case is not served yet
    KI_standin_failure = 90002,             // the modelling library failed inside a call
    KI_transmit_file_missing = 90011,       // no such file, or it cannot be opened
    KI_transmit_file_foreign = 90012,       // not a transmit file of the stand-in
    KI_transmit_file_newer = 90013,         // written by a newer version of the stand-in
    KI_transmit_file_damaged = 90014,       // truncated or damaged
    KI_transmit_file_unwritable = 90015,    // the file could not be written
    KI_roll_marks_off = 90021,              // KI roll-back is switched off (NX/JT environment)
    KI_no_roll_mark = 90022,                // no live roll-back mark to go back to
    KI_tool_outside_target = 90041,         // a tool of a boolean or split meets nothing of the target
    KI_aborted = 90042,                     // the call was interrupted by KABORT; what it made is dropped
    KI_blend_failed = 90043,                // the library could not round or bevel the edges
    KI_taper_failed = 90044,                // the library could not taper the faces
    KI_offset_failed = 90045                // the library could not hollow the body or offset its faces
};

// Entity classes (the second type code of ENENTY, the class asked of IDCOEN).
enum {
    KI_class_point = 2001,
    KI_class_curve = 2002,
    KI_class_surface = 2003,
    KI_class_vertex = 5001,
    KI_class_edge = 5002,
    KI_class_loop = 5003,
    KI_class_face = 5004,
    KI_class_shell = 5005,
    KI_class_body = 5006,
    KI_class_instance = 5007,  // the stand-in's number for an instance
    KI_class_assembly = 5008,
    KI_class_fin = 5010,
    KI_class_region = 5011,  // the stand-in's number for a region
    // Transforms (CRETRA, CREROT), in the geometry family.
    KI_class_transform = 2004,
    // Attribute definitions (CRATDF, ENDFNM) and attributes (CREATT, IDATEN),
    // the stand-in's own numbers in a family of their own.
    KI_class_attribute_definition = 12001,
    KI_class_attribute = 12002
};

// Families (the first type code of ENENTY).
enum { KI_family_geometry = 2000, KI_family_topology = 5000, KI_family_list = 10000, KI_family_attribute = 12000 };

// List types (CRLIST).
enum { KI_list_integer = 10001, KI_list_real = 10002, KI_list_tag = 10003 };

// Curve types (OUTCUR, the third type code of ENENTY for a curve).
enum {
    KI_curve_line = 3001,
    KI_curve_circle = 3002,
    KI_curve_ellipse = 3003,
    KI_curve_intersection = 3004,
    KI_curve_bspline = 3005,
    KI_curve_sp = 3006,
    KI_curve_trimmed = 3009
};

// Surface types (OUTSUR, the third type code of ENENTY for a surface).
enum {
    KI_surface_plane = 4001,
    KI_surface_cylinder = 4002,
    KI_surface_cone = 4003,
    KI_surface_sphere = 4004,
    KI_surface_torus = 4005,
    KI_surface_bspline = 4006,
    KI_surface_blend = 4007,
    KI_surface_offset = 4008,
    KI_surface_swept = 4009,
    KI_surface_swung = 4010
};

// What an attribute definition says (CRATDF's option tokens, each with an
// integer list): its class code, the classes of entity that may own one,
// and its fields' types.
enum { KI_attdef_owners = 14201, KI_attdef_fields = 14202, KI_attdef_class = 14203 };
enum { KI_field_integer = 5901, KI_field_real = 5902, KI_field_string = 5903 };

// A B-spline's property (OUBSPC and the like): the curve is periodic.
enum { KI_property_periodic = 13701 };
// A B-surface's properties (OUBSPS, OUBSFA, OUBSSU): periodic in u, in v.
enum { KI_property_u_periodic = 13717, KI_property_v_periodic = 13718 };

// Body types (ENBYTY, PK_BODY_ask_type).
enum { KI_body_solid = 5601, KI_body_sheet = 5602, KI_body_minimum = 5603, KI_body_wire = 5604 };

// Assembly and instance types (CREASS, CREINS).
enum { KI_assembly_type = 5051, KI_instance_type = 5071 };

// Face states of CRTSFA: a valid face; a redundant face (every curve shorter
// than the edge tolerance); loops that make no sense in their direction (a
// gap above the edge tolerance, within the face tolerance); a
// self-intersecting sheet; an invalid loop structure that could not be
// corrected (a gap above the face tolerance, a curve off the surface); edges
// wrongly ordered at a vertex. The token CRTSFA takes.
enum {
    KI_face_valid = 16401,
    KI_face_redundant = 16402,
    KI_face_loops_senseless = 16403,
    KI_face_self_intersecting = 16404,
    KI_face_loops_invalid = 16405,
    KI_face_edges_misordered = 16406
};
enum { KI_crtsfa_token = 16303 };

// SIMPEN's token (simplify the geometry), MENDEN's states (success, and
// the stand-in's own for a body it could not mend).
enum { KI_simplify_geometry = 13681, KI_mend_ok = 15501, KI_mend_failed = 15502 };

// Shell signs.
enum { KI_shell_external = 3550, KI_shell_void = 3551, KI_shell_open = 3552 };

// What CRTOBY makes, and the states it answers.
enum { KI_crtoby_solid = 15201, KI_crtoby_sheet = 15202, KI_crtoby_wire = 15203 };
enum {
    KI_crtoby_ok = 15101,               // valid topological body created
    KI_crtoby_bad_body = 15102,         // the body is not the first id, not the only one, or missing
    KI_crtoby_duplicate_id = 15103,     // an id occurs more than once
    KI_crtoby_undefined_child = 15104,  // a child id that is not among the ids
    KI_crtoby_duplicate_child = 15105,  // an id repeated in one child list
    KI_crtoby_wrong_child = 15106,      // a child of the wrong class
    KI_crtoby_too_few_children = 15107,
    KI_crtoby_too_many_children = 15108,
    KI_crtoby_wrong_parent = 15109,  // an entity with parents of the wrong class
    KI_crtoby_too_few_parents = 15110,
    KI_crtoby_too_many_parents = 15111,
    KI_crtoby_disconnected_wire = 15112,
    KI_crtoby_invalid_loop = 15113,
    KI_crtoby_connected_shells = 15114,
    KI_crtoby_disjoint_shell = 15115,
    KI_crtoby_non_manifold_vertex = 15116
};

// Fault tokens of CHCKEN, with the entity each fault names.
enum {
    KI_fault_inside_out = 13801,             // the body: a solid of negative volume
    KI_fault_self_intersecting = 13804,      // a face: its loops cross themselves or each other
    KI_fault_degenerate = 13806,             // an edge: flagged degenerate but not so
    KI_fault_invalid_geometry = 13808,       // a face, edge or vertex without usable geometry
    KI_fault_shell = 13811,                  // a shell: not closed or not consistently oriented
    KI_fault_vertex_not_on_curve = 13818,    // an edge: a vertex off its curve
    KI_fault_vertex_not_on_surface = 13822,  // a face: a vertex off its surface
    KI_fault_edge_not_on_surface = 13823,    // a face: an edge off its surface
    KI_fault_loops_inconsistent = 13826      // a face: loops open, wrongly nested or oriented
};

// Sewing problem group types (PK_BODY_sew_bodies).
enum {
    KI_sew_overlapping_sheets = 18060,
    KI_sew_more_than_2_sheets = 18061,
    KI_sew_sheet_twisted = 18062,
    KI_sew_unspecified = 18063
};

// Mass property selectors (MASSPR, PK_TOPOL_eval_mass_props). How much is
// computed: the amount only, then also the mass, the centre, the inertia.
enum {
    KI_mass_amount = 14001,
    KI_mass_and_amount = 14002,
    KI_mass_centre = 14003,
    KI_mass_inertia = 14004,
    KI_periphery_no = 14005,   // PK_TOPOL_eval_mass_props: periphery not asked
    KI_periphery_yes = 14006,  // periphery asked
    KI_bound_no = 14007        // no error bound asked (the only choice)
};

#ifdef __cplusplus
extern "C" {
#endif

// The text of a code: the kernel's token name, or the stand-in's own words.
// An unknown code gives "unknown kernel code %d" (a slot text, valid until the
// next call). Never null.
const char *kernel_error_text(int code);
// What went wrong in the last call that answered a code other than 0 (or a
// CRTOBY table fault), in words that name the routine and the entity
// ("DELENT: tag 4242 names no live entity"); "" when nothing has failed
// since the session began.
const char *kernel_failure_text(void);

#ifdef __cplusplus
}
#endif

#endif
