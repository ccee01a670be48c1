// The option state as a list of named values.
#include "plugin/options/option_fields.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdio>

namespace {
// The kind tells field_text what the address from a row's accessor points to: one int, three ints
// side by side, a double, a char pointer, a char array inside the state, or a std::string.
// FIELD_TEXT and FIELD_BUFFER both end as text but differ by one step: for a pointer member the
// address leads to the pointer, which must be read first, while for an array member it is already
// the first character.
enum { FIELD_INT, FIELD_INT3, FIELD_REAL, FIELD_TEXT, FIELD_BUFFER, FIELD_STRING };

// A row holds no address of its own, only a way to find the member in a state handed to it, so the
// table can be constant and is read against translator_options at the time of each listing.
struct option_field {
    const char *name;
    // Must agree with the declared type of the member. The accessor gives a plain const void
    // pointer, so the compiler cannot notice a mismatch: an int listed as FIELD_REAL would build
    // and then be read as a double from the wrong number of bytes.
    int kind;
    // Returns the address of the member within o, with its type dropped; field_text puts the type
    // back by kind. The address is good only as long as o is.
    const void *(*at)(const translator_option_state &o);
};

// Name and accessor come from the same argument, so they cannot drift apart, and a member that
// does not exist fails to build. OF_INT(quiet) gives the name "quiet", the kind FIELD_INT and a
// function returning &o.quiet. The lambda captures nothing, which is what lets it turn into the
// plain function pointer of the row.
#define OF_AT(kind, f)                                                                  \
    {                                                                                   \
#f, kind, [](const translator_option_state &o) -> const void * { return &o.f; } \
    }
#define OF_INT(f) OF_AT(FIELD_INT, f)
// For an array of three ints: its address is also that of its first element, which is how
// field_text walks it.
#define OF_INT3(f) OF_AT(FIELD_INT3, f)
#define OF_REAL(f) OF_AT(FIELD_REAL, f)
// For a char pointer member, which may be null. A char array belongs under OF_BUFFER instead:
// listed here, its first characters would be taken for a pointer.
#define OF_TEXT(f) OF_AT(FIELD_TEXT, f)
#define OF_BUFFER(f) OF_AT(FIELD_BUFFER, f)
#define OF_STRING(f) OF_AT(FIELD_STRING, f)

// Every field but the selection masks, which the mask reader fills.
const option_field fields[] = {
    OF_INT(quiet),
    OF_INT(confirm),
    OF_INT(read_status),
    OF_INT(read_warning_status),
    OF_INT(write_status),
    OF_BUFFER(equip_id),
    OF_BUFFER(env_file),
    OF_INT(debug_level),
    OF_INT(dev_debug),
    OF_STRING(version_text),
    OF_INT(from_id),
    OF_INT(to_id),
    OF_REAL(units_factor),
    OF_REAL(scale_factor),
    OF_INT(model_number),
    OF_INT(mvs),
    OF_INT(draft_mode),
    OF_INT(node_point_mode),
    OF_INT(read_props),
    OF_TEXT(read_props_file),
    OF_INT(cont),
    OF_REAL(cont_tol),
    OF_INT(prim_surf),
    OF_INT(offditto),
    OF_INT(remove_assy_structure),
    OF_INT(cvm),
    OF_INT(dim_realm),
    OF_INT(set_read),
    OF_INT(heal_degen_surf),
    OF_REAL(heal_degen_tol),
    OF_INT(show_info),
    OF_INT(merge_edges),
    OF_TEXT(surf_check_file),
    OF_TEXT(font_file),
    OF_TEXT(search_path),
    OF_TEXT(search_path_text),
    OF_INT(only_search_path),
    OF_INT(face_colours),
    OF_INT(keep_cntr_form),
    OF_INT(csg_entity),
    OF_INT(fea_analysis),
    OF_INT(pdegen),
    OF_REAL(pdegen_tol),
    OF_INT(pipe_grouping),
    OF_INT(use_axis_text_name),
    OF_INT(pipeline_layer),
    OF_INT(facet_colour),
    OF_INT(gvp),
    OF_INT(gvp_subtract),
    OF_INT(gvp_absolute),
    OF_INT(gvp_noshow),
    OF_TEXT(gvp_report_file),
    OF_TEXT(gvp_output_file),
    OF_INT(add_refassyname),
    OF_REAL(model_dimension),
    OF_REAL(model_point_tolerance),
    OF_REAL(model_curve_tolerance),
    OF_INT(component_mode),
    OF_TEXT(component_name),
    OF_INT(struct_read),
    OF_INT(concat_assy),
    OF_INT(delete_parts),
    OF_INT(assy_script),
    OF_TEXT(as_command),
    OF_TEXT(as_out_dir),
    OF_TEXT(as_out_type),
    OF_TEXT(as_leaf_node_args),
    OF_TEXT(as_top_level_args),
    OF_TEXT(as_update_file),
    OF_TEXT(as_top_level_name),
    OF_INT(assy_close),
    OF_BUFFER(assy_ref_set),
    OF_BUFFER(seed_part),
    OF_BUFFER(seed_assembly),
    OF_INT(keep_detail_name),
    OF_INT(leaf_geom),
    OF_INT(set_instance_colours),
    OF_TEXT(assembly_info_file),
    OF_INT(max_nerr),
    OF_INT(smart_solids),
    OF_INT(smart_sketch),
    OF_INT(brep_backup),
    OF_INT(dim_assoc),
    OF_INT(pt_assoc),
    OF_INT(mprops),
    OF_INT(mprops_off),
    OF_REAL(mprops_tol),
    OF_INT(density),
    OF_INT(krw_option),
    OF_INT(figure_mapping),
    OF_INT(font_mapping),
    OF_TEXT(stroked_font_map),
    OF_INT(merge_sewn_edges),
    OF_INT(face_feat_attr),
    OF_INT(groups),
    OF_INT(cycle_layer),
    OF_INT(base_layer),
    OF_INT3(entity_colour),
    OF_INT(exploded_views),
    OF_INT(strip_qx_attrs),
    OF_TEXT(material_mapping_file),
    OF_INT(bom_property),
    OF_INT(remove_features),
    OF_INT(tag_holes),
    OF_INT(orient_open_solids),
    OF_INT(create_materials),
    OF_TEXT(attributes_file),
    OF_TEXT(attr_file_include),
    OF_INT(remove_axis_system_groups),
    OF_INT(visibility_state_view),
    OF_TEXT(visibility_state_view_name),
    OF_INT(poly_sol),
    OF_INT(skip_empty_views),
    OF_INT(write_attrs),
    OF_INT(plane_create),
    OF_REAL(plane_create_tol),
    OF_INT(text_font_mapping),
    OF_TEXT(text_font_file),
    OF_INT(convert_untils),
    OF_BUFFER(cmm_report_basename),
    OF_INT(cmm_port_id),
    OF_INT(heal_nx),
    OF_REAL(heal_nx_tol),
    OF_INT(keep_all_bodies),
    OF_INT(write_pmi),
    OF_INT(write_names),
    OF_TEXT(cad_prop_map_file),
    OF_INT(create_empty_part),
    OF_INT(no_append_scale),
    OF_INT(nx_extra_save),
    OF_INT(print_solid_summary),
    OF_INT(composite_from_groups),
    OF_INT(stroke_pmi),
    OF_INT(stroke_all_pmi),
    OF_INT(pp_pmi),
    OF_INT(pmi_attr),
    OF_INT(viewer),
    OF_INT(part_units_code),
    OF_INT(facet_block_flag),
    OF_INT(nocheck),
    OF_INT(filefail),
    OF_INT(create_osol_topol),
    OF_INT(sew_increm),
    OF_INT(csg_prep),
    OF_REAL(csg_prep_tol),
    OF_REAL(csg_shift),
    OF_INT(simplify),
    OF_REAL(simplify_tol),
    OF_INT(heal),
    OF_REAL(heal_tol),
    OF_INT(pstolmodel),
    OF_REAL(pstolmin),
    OF_INT(tolm_diags),
    OF_INT(split_brep),
    OF_INT(brep_prep),
    OF_INT(csgfix),
    OF_INT(create_wire),
    OF_INT(ps_assy),
    OF_INT(psver),
    OF_INT(pssew),
    OF_REAL(pssew_tol),
    OF_INT(pssimp),
    OF_INT(pstrim),
    OF_INT(mergen),
    OF_INT(vertex_check),
    OF_INT(ps_use2d),
    OF_INT(fsol_fix),
    OF_INT(ps_fix_small),
    OF_INT(ps_fix_osol),
    OF_INT(ps_fixup),
    OF_INT(fix_degen),
    OF_REAL(face_edge_tol),
    OF_INT(fix_pdegen),
    OF_INT(validate_solid),
    OF_INT(keep_bodies),
    OF_INT(repair_bodies),
    OF_TEXT(timing_file),
    OF_INT(surface_monikers),
    OF_INT(isolate_face),
    OF_INT(report_issues),
    OF_INT(gco_tag_map),
    OF_INT(no_match),
    OF_INT(surf_check),
    OF_INT(surf_check_report),
    OF_INT(plot_surf_check_errors),
    OF_REAL(surf_check_tol),
    OF_REAL(surf_facet_tol),
    OF_REAL(edge_facet_tol),
    OF_INT(force_cont),
    OF_INT(soldiags),
    OF_INT(simplify_faces),
    OF_REAL(simplify_faces_tol),
    OF_INT(simplify_edges),
    OF_REAL(simplify_edges_tol),
    OF_INT(simplify_diags),
    OF_INT(fix_solid_debug),
    OF_INT(validate),
    OF_REAL(check_tol),
    OF_REAL(line_tol),
    OF_INT(tess_output),
    OF_REAL(strip_val),
    OF_INT(strip_voids),
    OF_INT(mfclt_check),
    OF_INT(make_face_force),
    OF_INT(make_face_force_pass),
    OF_INT(create_quads),
    OF_REAL(quads_feature_angle),
    OF_INT(n_threads),
    OF_INT(any_quads),
    OF_INT(beautiful_quads),
    OF_INT(reuse_vertices),
    OF_INT(polys_to_tris),
    OF_INT(analyse),
    OF_REAL(analyse_tol),
    OF_INT(ent_messages),
    OF_INT(mask_print_level),
    OF_INT(poly_diags),
    OF_INT(dim_diags),
    OF_INT(feat_diags),
    OF_TEXT(cops_data_file),
    OF_INT(alt_messages),
    OF_TEXT(alt_messages_dir),
    OF_INT(level0_msg),
    OF_INT(order_domain),
    OF_INT(wod),
    OF_INT(stroke_debug),
    OF_INT(write_stroked_pmi),
    OF_INT(output_kind),
    OF_INT(catia_v3),
    OF_INT(solide),
    OF_INT(surfopt),
    OF_REAL(surfopt_tol),
    OF_REAL(maxtol),
    OF_INT(maxtol_given),
    OF_INT(mdim_given),
    OF_INT(mdim_units),
    OF_INT(ugdiags),
    OF_INT(read_diags),
    OF_INT(jt_read_diags),
    OF_INT(read_names),
    OF_INT(tag_names),
    OF_INT(blank_pmi_numbers),
    OF_INT(check_leaders),
    OF_INT(calc_dim_extents),
    OF_INT(check_stub),
    OF_INT(show_cap),
    OF_INT(pmi_pcurves),
    OF_INT(basic_leaders),
    OF_INT(xsec_org_adjust),
    OF_INT(pmi_assoc_limit),
    OF_INT(pmi_assoc_body_prefer),
    OF_INT(trim_section_bodies),
    OF_INT(keep_trim_bodies),
    OF_INT(orient_pmi_in_view),
    OF_INT(rddim_diags),
    OF_INT(old_dims),
    OF_INT(use_pmi_text_angle),
    OF_INT(read_pmi),
    OF_INT(read_assy_pmi),
    OF_INT(pmi_assoc),
    OF_INT(read_3d_ann),
    OF_INT(views_child_nodes),
    OF_INT(print_vismask),
    OF_INT(read_views),
    OF_INT(view_fitting),
    OF_INT(read_exploded_views),
    OF_INT(create_datum_plane_border),
    OF_INT(ignore_std_views),
    OF_INT(read_groups),
    OF_INT(read_datum_axis),
    OF_INT(read_blank),
    OF_INT(instance_colour),
    OF_INT(read_translucency),
    OF_INT(read_attrs),
    OF_INT(read_system_attrs),
    OF_INT(read_null_attrs),
    OF_INT(read_expressions),
    OF_INT(tag_solids),
    OF_INT(read_lay_cat),
    OF_INT(use_assy_original_layer),
    OF_INT(part_layer),
    OF_INT(read_facet),
    OF_INT(create_facet),
    OF_INT(facet_solid_read),
    OF_INT(use_fsol2),
    OF_INT(fsol_cgr),
    OF_INT(part_cleanup),
    OF_INT(regen_brep),
    OF_INT(heal_nx_read),
    OF_INT(read_nurbs),
    OF_INT(prep_solid),
    OF_INT(rd_native_edge),
    OF_INT(checksol),
    OF_INT(trim_face_surfs),
    OF_INT(surf_tol_given),
    OF_INT(read_arrangements),
    OF_INT(unique_occ),
    OF_INT(read_empty_parts),
    OF_INT(interactive),
    OF_INT(internal),
    OF_INT(upload_KBN),
    OF_INT(port_no),
    OF_INT(ref_set),
    OF_INT(ref_sets_count),
    OF_INT(read_jt_parts),
    OF_INT(pfd_views),
    OF_INT(pfd_views_filter),
    OF_INT(ref_set_part_name),
    OF_INT(read_dittos),
    OF_REAL(xsec_org_offset),
    OF_REAL(trim_face_tol),
    OF_REAL(trim_infinite_tol),
    OF_REAL(surf_tol),
    OF_TEXT(single_ref_set),
    OF_TEXT(facet_ref_set),
    OF_TEXT(force_ref_set),
    OF_INT(ps_tidy),
    OF_INT(ps_leaf_nodes),
    OF_INT(keep_tmp_files),
    OF_INT(no_signal_trap),
    OF_INT(trim_face_surfs_catia),
    OF_INT(plane_ids),
    OF_INT(plane_boundary),
    OF_INT(plane_boundary_type),
    OF_INT(surf_boundary),
    OF_INT(surf_boundary_type),
    OF_INT(surf_boundary_pick),
    OF_INT(surf_isoparm_type),
    OF_INT(surf_isoparm_pick),
    OF_INT(surf_isoparms_nu),
    OF_INT(surf_isoparms_nv),
    OF_INT(shade_surf),
    OF_INT(face_ids),
    OF_INT(face_boundary),
    OF_INT(face_boundary_type),
    OF_INT(face_boundary_pick),
    OF_INT(face_isoparm_type),
    OF_INT(face_isoparm_pick),
    OF_INT(face_isoparms_nu),
    OF_INT(face_isoparms_nv),
    OF_INT(mask_face_surfaces),
    OF_INT(shade_faces),
    OF_INT(point_ids),
    OF_INT(point_type),
    OF_INT(line_type),
    OF_INT(curve_type),
    OF_INT(thickness),
    OF_INT(draw_point_type),
    OF_INT(draw_line_type),
    OF_INT(draw_curve_type),
    OF_INT(draw_thickness),
    OF_INT(vol_ids),
    OF_INT(vol_edge),
    OF_INT(vol_edge_type),
    OF_INT(vol_edge_pick),
    OF_INT(vol_isoparms),
    OF_INT(vol_isoparm_type),
    OF_INT(vol_isoparm_pick),
    OF_INT(vol_isoparms_nu),
    OF_INT(vol_isoparms_nv),
    OF_INT(shade_vol),
    OF_INT(skin_ids),
    OF_INT(skin_boundary),
    OF_INT(skin_boundary_type),
    OF_INT(skin_boundary_pick),
    OF_INT(skin_edge),
    OF_INT(skin_edge_type),
    OF_INT(skin_edge_pick),
    OF_INT(skin_isoparm_type),
    OF_INT(skin_isoparm_pick),
    OF_INT(skin_isoparms_nu),
    OF_INT(skin_isoparms_nv),
    OF_INT(shade_skin),
    OF_INT(create_skins),
    OF_INT(override_colour),
    OF_INT(default_colours),
    OF_INT(draw_symbols),
    OF_INT(draw_layer),
    OF_INT(draw_lines),
    OF_INT(draw_writing_rule),
    OF_INT(draw_nfigs),
    OF_INT(draw_model_text),
    OF_INT(ignore_model_text),
    OF_INT(solidm),
    OF_INT(create_nurbs),
    OF_INT(create_edge_curves),
    OF_INT(sew_check),
    OF_INT(nsmooth),
    OF_INT(catia_fillet),
    OF_INT(routed),
    OF_INT(conic_edges),
    OF_INT(conic_center_layer),
    OF_INT(talven_min),
    OF_INT(rux_drafting),
    OF_REAL(sew_check_tol),
    OF_REAL(catia_fillet_tol),
    OF_REAL(pcurve_to_arc_tol),
    OF_REAL(ident_curve_tol),
    OF_REAL(min_patch_width),
    OF_TEXT(session_dsname),
    OF_TEXT(export_header_file),
    OF_TEXT(catia_version),
    OF_TEXT(noshow_ents),
    OF_STRING(start_part_file),
    OF_STRING(start_part_prefix),
    OF_INT(noshow),
    OF_BUFFER(draft_name),
    OF_INT(kov_full_dra),
    OF_INT(allow_catia_pol_ent),
    OF_INT(scale_fsol),
    OF_INT(fix_solid_debug_env),
    OF_INT(ps_edges_report),
    OF_INT(debug_sew_solid),
};

// Two ints have the same text exactly when they are equal, so no change of an int field is lost
// when changed_option_fields compares texts.
std::string int_text(int v)
{
    return std::to_string(v);
}

// Fifteen significant digits show a decimal value as it was typed: 0.1 gives "0.1", where
// seventeen digits would give 0.10000000000000001. The price is that doubles differing only beyond
// that share one text: 0.1 + 0.2 and 0.3 both give "0.3", and so compare as unchanged.
std::string real_text(double v)
{
    // The longest result of this format for a double is 22 characters (sign, 15 digits, point and
    // an exponent such as e-308), so 64 leaves ample room and nothing is cut.
    char text[64];
    snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// The quotes keep three cases apart: a null pointer gives the bare word none, an empty text gives
// a pair of quotes, and a text that happens to read none comes out inside quotes. A field that
// goes from null to empty therefore counts as changed.
std::string quoted(const char *t)
{
    return t ? std::string("\"") + t + "\"" : std::string("none");
}

// Reads the live translator_options, not a copy, so the text shows the state at the moment of the
// call. A caller that wants the values from before a parse has to list them before it.
std::string field_text(const option_field &f)
{
    const void *at = f.at(translator_options);
    switch (f.kind) {
    case FIELD_INT:
        return int_text(*static_cast<const int *>(at));
    // Elements 1, 2 and 3 give "(1, 2, 3)": the triple is one entry, so a change of one element
    // reports all three.
    case FIELD_INT3: {
        const int *v = static_cast<const int *>(at);
        return "(" + int_text(v[0]) + ", " + int_text(v[1]) + ", " + int_text(v[2]) + ")";
    }
    case FIELD_REAL:
        return real_text(*static_cast<const double *>(at));
    // The address is that of the pointer member, hence the cast to a pointer to a pointer and the
    // one dereference. The result may be null, which quoted turns into none.
    case FIELD_TEXT:
        return quoted(*static_cast<char *const *>(at));
    // The array lies in the state itself, so this can never show none; an unused buffer shows as
    // an empty pair of quotes if its first character is zero. The text must be terminated within
    // the array.
    case FIELD_BUFFER:
        return quoted(static_cast<const char *>(at));
    // Only FIELD_STRING arrives here from the table. A new kind needs its own case above, or its
    // member would be read as a std::string. Going through c_str ends the text at the first zero
    // character.
    default:
        return quoted(static_cast<const std::string *>(at)->c_str());
    }
}

// The names need a function of their own because their number lies in another member, which a
// table row cannot express. Two sets A and B give 2: "A" "B", and no sets give 0: with nothing
// after it.
std::string ref_sets_text(void)
{
    const translator_option_state &o = translator_options;
    std::string text = int_text(o.ref_sets_count) + ":";
    // The pointer is tested on each round with the count, so a null list with a count above zero
    // shows the count and no names. A null entry inside the list shows as none.
    for (int i = 0; o.ref_sets && i < o.ref_sets_count; i++)
        text += " " + quoted(o.ref_sets[i]);
    return text;
}
}  // namespace

// Each entry is added without a condition: the table, the reference sets, the mask path, then the
// run-log values. So each call gives the same number of entries in the same order, which
// changed_option_fields needs because it pairs them by position. An entry added only in some
// states would shift those after it. The texts are copies, so an earlier list is not altered by a
// later parse.
std::vector<option_field_value> list_option_fields(const char *mask_path)
{
    std::vector<option_field_value> list;
    for (const option_field &f : fields)
        list.push_back({f.name, field_text(f)});
    list.push_back({"ref_sets", ref_sets_text()});
    // A null path is shown as an empty one, unlike the pointer fields of the table, so passing
    // null before a parse and an empty buffer after it does not count as a change.
    list.push_back({"mask_path", quoted(mask_path ? mask_path : "")});

    // The run-log values live in g_run_log, outside translator_options, so the accessors of the
    // table cannot reach them.
    const run_log_state &r = g_run_log;
    list.push_back({"progress_file", quoted(r.progress_file_name)});
    // Filled anew on each call. Made static, it would keep the values of the first call, and later
    // lists would never show a change of these levels. The names are typed by hand here, so a
    // renamed member needs its text changed as well.
    const struct {
        const char *name;
        int value;
    } levels[] = {
        {"append_progress", r.append_progress},
        {"progress_errors_enabled", r.progress_errors_enabled},
        {"progress_warnings_enabled", r.progress_warnings_enabled},
        {"progress_info_enabled", r.progress_info_enabled},
        {"progress_debug_enabled", r.progress_debug_enabled},
        {"progress_read_ents_enabled", r.progress_read_ents_enabled},
        {"progress_write_ents_enabled", r.progress_write_ents_enabled},
        {"progress_options_enabled", r.progress_options_enabled},
        {"progress_list_ents_enabled", r.progress_list_ents_enabled},
        {"progress_header_enabled", r.progress_header_enabled},
        {"progress_footer_enabled", r.progress_footer_enabled},
        {"progress_classify", r.progress_classify},
        {"progress_xml", r.progress_xml},
        {"screen_print_enabled", r.screen_print_enabled},
        {"progress_bar_mode", r.progress_bar_mode},
    };
    for (const auto &l : levels)
        list.push_back({l.name, int_text(l.value)});
    return list;
}

// Compares by position and by text; the names are not checked, so both lists must come from
// list_option_fields. If quiet was "0" before and is "1" now, the result holds quiet with "1": the
// new value only, in the order of now.
std::vector<option_field_value> changed_option_fields(const std::vector<option_field_value> &before,
                                                      const std::vector<option_field_value> &now)
{
    std::vector<option_field_value> changed;
    // The size test comes first so that before is not read past its end. Entries beyond it count
    // as changed: an empty before returns the whole of now. Entries that only before has are
    // ignored.
    for (size_t i = 0; i < now.size(); i++)
        if (i >= before.size() || before[i].value != now[i].value)
            changed.push_back(now[i]);
    return changed;
}
