// "Print of Selected and Default Options": one row per option that differs
// from its default, plus the rows that are always shown. Every row goes
// through the OPTIONS level, which makes a qx_opt element of it in the XML
// form.
#include "frame/run/option_table.h"

#include "catia4_read/file/masks.h"
#include "frame/log/progress_buffer.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdio>
#include <cstring>

// Kept as a string literal so that the closing row can join a further newline to it at compile
// time.
#define OPTION_RULE "+---------------+--------------------+----------------------------------+\n"

namespace {
// Both results are three characters wide, so a row that prints them through a plain %s keeps its
// columns in either state.
const char *on_off(int on)
{
    return on ? "ON " : "OFF";
}

// Rows of a long text: on the row while it fits, else on a line of its own.
void long_text_row(const char *text, size_t fits, const char *row, const char *own_line)
{
    // The limit is exclusive: with fits at 32, a text of 31 characters stays on the row and one of
    // 32 moves to its own line. Both formats must hold exactly one %s, because the same single
    // argument goes to whichever is chosen.
    if (strlen(text) < fits)
        progress_options(row, text);
    else
        progress_options(own_line, text);
}

}  // namespace

// Starts the table in one of two forms. The plain form prints the system information and a boxed
// heading through the OPTIONS level. The XML form writes the opening qx_options tag straight to
// the progress file, and does so only when the level is enabled and the file is open; otherwise it
// writes nothing at all. option_table_closing has to follow, with the same settings still in
// force, or the element stays open.
void option_table_opening(void)
{
    if (!g_run_log.progress_xml) {
        print_system_info();
        progress_options("\n");
        progress_options("+-----------------------------------------------------------------------+\n");
        progress_options("|     Print of Selected and Default Options                             |\n");
        progress_options("+-----------------------------------------------------------------------+\n");
        progress_options("| Option        | Value              | Description                      |\n");
        progress_options(OPTION_RULE);
    } else if (g_run_log.progress_options_enabled && g_run_log.progress_file) {
        // The section is set before anything else is written, so that it already holds while
        // print_system_info and the later rows run.
        g_run_log.xml_section = XML_SECTION_OPTIONS;
        fputs("<qx_options Description=\"Print of Selected and Default Options\">\n", g_run_log.progress_file);
        print_system_info();
    }
}

// Counterpart of option_table_opening: it repeats the same two tests, so the end tag is written
// exactly when the start tag was, provided the run-log settings did not change in between. The
// section goes back to none only after the tag is out. The progress file is synchronised in either
// form, even when no tag was written.
void option_table_closing(void)
{
    if (!g_run_log.progress_xml) {
        progress_options(OPTION_RULE "\n");
    } else if (g_run_log.progress_options_enabled && g_run_log.progress_file) {
        fputs("</qx_options>\n", g_run_log.progress_file);
        g_run_log.xml_section = XML_SECTION_NONE;
    }
    // The end of the option table ends a stage.
    sync_progress_file(1);
}

// Rows of the run, range, output and assembly options.
void option_table_run_rows(const char *mask_file, const char *draft_name, const int *kinds, const int *layers)
{
    // The rows read the global option state directly, but the mask file, the draft name and both
    // masks come from the caller, who can thus show values other than the global ones. Nothing
    // here changes an option, and the order of the tests is the order of the rows.
    const translator_option_state *o = &translator_options;
    if (mask_file && mask_file[0])
        progress_options("| mask          | %-53s |\n", mask_file);
    // The mask block brings its own heading and closing rule and so sits as a table within the
    // table. Level 1 gives the entity kinds; level 2 adds the layers.
    if (o->mask_print_level != 0)
        print_mask_rows(kinds, layers, o->mask_print_level);
    // Zero is a real id here and gets a row; a negative value means that no limit was given. The
    // same holds for to_id.
    if (o->from_id >= 0)
        progress_options("| from          | %-7d            | GCO id to start output from      |\n", o->from_id);
    if (o->to_id >= 0)
        progress_options("| to            | %-7d            | GCO id to end output at          |\n", o->to_id);
    // An exact compare works because 1.0 has an exact binary form. A factor of 25.4 prints as
    // 25.4, padded to seven characters.
    if (o->units_factor != 1.0)
        progress_options("| units         | %-7g            | Units Factor (1.0 = mm.)         |\n", o->units_factor);
    if (o->scale_factor != 1000.0)
        progress_options("| scale         | %-7g            | Scale Factor (Default 1000)      |\n", o->scale_factor);
    // This row appears when the field is 0, not 1, so a change to the meaning of the field has to
    // change this test with it.
    if (o->dim_assoc == 0)
        progress_options("| assoc         | ON                 | Produce Associative Dimensions   |\n");
    if (o->pt_assoc == 1)
        progress_options("| pt assoc dim  | ON                 | Allow point associative dims     |\n");
    if (o->smart_solids == 1)
        progress_options("| smart solids  | ON                 | Feature processing enabled       |\n");
    // The back-up row depends on smart solids as well: brep_backup set on its own shows nothing.
    if (o->smart_solids == 1 && o->brep_backup == 1)
        progress_options("| Brep back-up  | ON                 | Breps created as back-up for CSG |\n");
    if (o->smart_sketch == 1)
        progress_options("| smart sketch  | ON                 | Use sketches for feature creation|\n");
    if (o->quiet == 1)
        progress_options("| quiet         | ON                 | Suppress selective screen output |\n");
    // Only the exact value 11295 counts as on; a plain 1 would leave the row out. Code that
    // switches the option on must store this number.
    if (o->mprops == 11295)
        progress_options("| mprops        | ON                 | Print Mass Properties            |\n");
    // Stroking all PMI takes precedence: with both fields at 1, only the first row is printed.
    if (o->stroke_all_pmi == 1)
        progress_options("| Stroke all PMI| ON                 | Stroke ALL PMI data              |\n");
    else if (o->stroke_pmi == 1)
        progress_options("| Stroke PMI    | ON                 | Stroke PMI data                  |\n");
    if (o->pp_pmi == 1)
        progress_options("| PreProc PMI   | ON                 | Pre-process PMI data             |\n");
    if (o->pmi_attr == 1)
        progress_options("| PMI attr      | ON                 | PMI polyline attr processing     |\n");
    // Any value other than 0 gives the row, and the value itself is not shown.
    if (o->density != 0)
        progress_options("| Density       | ON                 | Exchange Solid Density           |\n");
    if (o->confirm > 0)
        progress_options("| confirm       | ON                 | Create file containing exit code |\n");
    // Mode 2 covers all drafts and needs no name. Mode 1 shows the name the caller passed, and a
    // null one becomes an empty text because %s must not be given a null pointer.
    // print_option_table passes an empty name, so its value column is then blank.
    if (o->draft_mode == 2)
        progress_options("| draft         | ON                 | Process ALL drafts               |\n");
    else if (o->draft_mode == 1)
        progress_options("| draft         | %-18s | Name of draft to process         |\n",
                         draft_name ? draft_name : "");
    // The name is made non-null once, ahead of the switch, since all four modes print it.
    const char *component = o->component_name ? o->component_name : "";
    // One field selects among four exclusive ways of limiting the input, so at most one of these
    // rows appears. The name is padded to 18 characters but not cut, so a longer one widens the
    // row.
    switch (o->component_mode) {
    case 1:
        progress_options("| component     | %-18s | Geometry from component only     |\n", component);
        break;
    case 2:
        progress_options("| components    | %-18s | Exploded geom from comp and below|\n", component);
        break;
    case 3:
        progress_options("| subassy       | %-18s | Assembly/geom from comp and below|\n", component);
        break;
    case 4:
        progress_options("| entity_list   | %-18s | Entities specified in file only  |\n", component);
        break;
    default:
        break;
    }
    if (o->struct_read == 1)
        progress_options("| struct_read   | ON                 | Read structure only (no geometry)|\n");
    if (o->viewer == 1)
        progress_options("| viewer        | ON                 | Processing for Tamblorex         |\n");
    // The row appears for any limit other than 50, whether lower or higher.
    if (o->max_nerr != 50)
        progress_options("| max no. err's | %-18d | Maximnum number of err's         |\n", o->max_nerr);
    // The field has three states: 0 and 1 each print a row, and any other value prints none.
    // delete_parts below works the same way.
    if (o->concat_assy == 0)
        progress_options("| concat_assy   | OFF                | Assy toplevel name NOT prefixed  |\n");
    else if (o->concat_assy == 1)
        progress_options("| concat_assy   | ON                 | Assy toplevel name prefixed      |\n");
    if (o->delete_parts == 0)
        progress_options("| delete_parts  | OFF                | Use pre-existing assembly parts  |\n");
    else if (o->delete_parts == 1)
        progress_options("| delete_parts  | ON                 | Delete existing assembly parts   |\n");
    // A null pointer means not set. An empty but non-null text would still give a row, with a
    // blank value. Texts of up to 53 characters keep the right edge in line; longer ones are
    // printed whole and push it out.
    if (o->search_path)
        progress_options("| search_path   | %-53s |\n", o->search_path);
    if (o->stroked_font_map)
        progress_options("| Stroked map   | %-53s |\n", o->stroked_font_map);
    // Here the first character is tested instead of the pointer, so an empty text gives no row.
    if (o->env_file[0])
        progress_options("| env_file      | %-53s |\n", o->env_file);
    if (o->analyse != 0) {
        progress_options("| analyse option| ON                 | Perform quality checks on solids |\n");
        // The limit is shown only when it is above 0, so the analysis can be on with just its
        // first row. The row after the value has no number of its own: it continues the
        // description, the one limit serving for both gaps and magnitudes.
        if (o->analyse_tol > 0) {
            progress_options("| analyse tol   | %-7g            | Upper limit for gaps             |\n",
                             o->analyse_tol);
            progress_options("|               |                    | Lower limit for entity magnitude |\n");
        }
    }
    if (o->ent_messages == 0)
        progress_options("| ent_messages  | OFF                | No entity conversion messages    |\n");
    if (o->krw_option == 1)
        progress_options("| KRW option    | ON                 | K/R/W special processing required|\n");
    // One option spread over five rows. Those with blank first columns only carry on the
    // description, so the block has to stay together and in this order.
    if (o->figure_mapping == 1) {
        progress_options("| Figure mapping| ON                 | Sub Figures will be mapped to    |\n");
        progress_options("|               |                    | target system according to       |\n");
        progress_options("|               |                    | mapping file defined by env      |\n");
        progress_options("|               |                    | QX_PATTERN_MAP_FILE  or          |\n");
        progress_options("|               |                    | QX_EXTREF_MAP_FILE (Plant Design)|\n");
    }
    if (o->font_mapping == 1) {
        progress_options("| Font mapping  | ON                 | Curve fonts will be mapped to    |\n");
        progress_options("|               |                    | target system according to       |\n");
        progress_options("|               |                    | mapping file defined by env      |\n");
        progress_options("|               |                    | QX_FONT_MAP_FILE                 |\n");
    }
    if (o->merge_sewn_edges == 0)
        progress_options("| Merge edges   | OFF                | No merging of sewn edges         |\n");
}

// Rows of the surface check, simplification, quads and output options.
void option_table_output_rows(int axis_group_rows)
{
    // The second part of the table, split off as a function of its own so that the caller can
    // decide through axis_group_rows whether the axis system rows belong in it. Most rows depend
    // on one field; those nested in a block print only when the option that governs them is on.
    const translator_option_state *o = &translator_options;
    if (o->surf_check == 1) {
        progress_options("| Surf_Check    | ON                 | Check accuracy of points stored  |\n");
        progress_options("|               |                    | on original surfaces against new |\n");
        // Three outcomes: above 1 the full report, exactly 1 the summary, and 0 or below no row.
        if (o->surf_check_report > 1)
            progress_options("|Surf_Check Info| ON                 | Full Surf Check Report           |\n");
        else if (o->surf_check_report == 1)
            progress_options("|Surf_Check Info| ON                 | Summary Surf Check Report        |\n");
        // Ten significant digits are printed here, against the six of a plain %g: 0.0012345678
        // appears in full and not as 0.00123457.
        if (o->surf_check_tol > 0)
            progress_options("| Surf_Check_Tol| %-15.10g    | Surf Checking tolerance          |\n", o->surf_check_tol);
        if (o->plot_surf_check_errors) {
            progress_options("| Surf Check Pts| ON                 | Plot any points outside of the   |\n");
            progress_options("|               |                    | Surf Checking tolerance          |\n");
        }
    }
    if (o->face_feat_attr == 1)
        progress_options("| Face Feat Attr| ON                 | Add feature attributes to faces  |\n");
    if (o->groups == 1)
        progress_options("| Hierarchy     | ON                 | Create Group hierarchy           |\n");
    if (o->cycle_layer == 1)
        progress_options("| Cycle Layers  | ON                 | Cycle out of range layers        |\n");
    // Layer 0 is a valid base layer, so the test is for 0 or more and a negative value stands for
    // none.
    if (o->base_layer >= 0)
        progress_options("| Base Layer    | %-18d | Out of range layers to base lay  |\n", o->base_layer);
    // The progress bar mode lives in the run-log state, not in the option state, as does
    // append_progress further down.
    if (g_run_log.progress_bar_mode > 0)
        progress_options("| Progress Bar  | ON                 | Output progress bar data         |\n");
    if (o->cops_data_file) {
        progress_options("| COPS data file| Required           | Create COPS data in defined file |\n");
        // The width of 54 with no space before the bar comes to the same 73 characters as the
        // usual width of 53 followed by a space.
        progress_options("|               | %-54s|\n", o->cops_data_file);
    }
    if (o->make_face_force > 0)
        progress_options("|make_face_force| ON                 | Force edge calcs to converge     |\n");
    // The values 1 to 3 name how far the simplification goes, and each has its own description
    // under the same label.
    if (o->simplify_faces == 1)
        progress_options("| simplify_faces| ON                 | Simplify Psurf->Srev->Analytic   |\n");
    else if (o->simplify_faces == 2)
        progress_options("| simplify_faces| ON                 | Simplify Psurf->Srev & Tcyl      |\n");
    else if (o->simplify_faces == 3)
        progress_options("| simplify_faces| ON                 | Simplify Psurf->Srev             |\n");
    // The tolerance has a test of its own, for any non-zero value, so a simplify_faces outside 1
    // to 3 would show the tolerance row alone.
    if (o->simplify_faces != 0)
        progress_options("| simp_faces_tol| %-7g            | Simplify Faces Tolerance         |\n",
                         o->simplify_faces_tol);
    // Unlike the faces there is a single kind of edge simplification, so one test covers both the
    // option and its tolerance.
    if (o->simplify_edges != 0) {
        progress_options("| simplify_edges| ON                 | Simplify Pcurve->Arc & Lines     |\n");
        progress_options("| simp_edges_tol| %-7g            | Simplify Edges Tolerance         |\n",
                         o->simplify_edges_tol);
    }
    if (o->simplify_diags != 0)
        progress_options("| simplify_diags| ON                 | Output simplify statistics       |\n");
    if (o->validate == 1) {
        progress_options("| validate      | ON                 | Translation verify/validate      |\n");
        // The checking tolerance is shown only while validation is on, and only when it is above
        // 0.
        if (o->check_tol > 0)
            progress_options("| check_tol     | %-7g            | Validation checking tolerance    |\n", o->check_tol);
    }
    if (o->assy_script == 1)
        progress_options("| assy_script   | ON                 | Produce assy script list and end |\n");
    // This and the next six texts are shown as they stand when their pointers are set. Each is
    // tested separately, so a script text gets its row even when assy_script is off.
    if (o->as_command)
        progress_options("| as_command    | %-53s |\n", o->as_command);
    if (o->as_out_dir)
        progress_options("| as_out_dir    | %-53s |\n", o->as_out_dir);
    if (o->as_out_type)
        progress_options("| as_out_type   | %-53s |\n", o->as_out_type);
    if (o->as_leaf_node_args)
        progress_options("| leaf_node_args| %-53s |\n", o->as_leaf_node_args);
    if (o->as_top_level_args)
        progress_options("| top_level_args| %-53s |\n", o->as_top_level_args);
    if (o->as_update_file)
        progress_options("| as_update_file| %-53s |\n", o->as_update_file);
    if (o->as_top_level_name)
        progress_options("| top_level_name| %-53s |\n", o->as_top_level_name);
    if (o->tess_output == 1)
        progress_options("| tess_output   | ON                 | Tessellate Brep data             |\n");
    if (o->line_tol > 0)
        progress_options("| line_tol      | %-7g            | Line checking tolerance          |\n", o->line_tol);
    if (o->strip_val > 0)
        progress_options("| strip value   | %-7g            | Solid stripping comparison value |\n", o->strip_val);
    if (o->strip_voids == 1)
        progress_options("| strip_voids   | ON                 | Strip out voids in solids        |\n");
    // The option name is too long for the first column and runs on into the second row; the two
    // calls form one entry.
    if (g_run_log.append_progress == 1) {
        progress_options("| append_       | ON                 | Open existing progress file and  |\n");
        progress_options("| progress_file |                    | append to it.                    |\n");
    }
    if (o->mfclt_check == 1)
        progress_options("| mfclt_check   | ON                 | Special check on faces           |\n");
    // Only the first number decides whether a colour was given, so all three must be set together.
    // The colour 255 0 10 prints with each number left-aligned in three places.
    if (o->entity_colour[0] >= 0)
        progress_options("| entity colour | %-3d %-3d %-3d        | Colour all entities              |\n",
                         o->entity_colour[0], o->entity_colour[1], o->entity_colour[2]);
    if (o->mprops_tol > 0)
        progress_options("| Mprops tol    | %-7g            | Mprops calculation tolerance     |\n", o->mprops_tol);
    if (o->assembly_info_file)
        progress_options("| assy info file| %-53s |\n", o->assembly_info_file);
    // The option is named for what it leaves out, so it reads ON when the field is 0.
    // keep_qx_attrs below is turned round in the same way.
    if (o->exploded_views == 0) {
        progress_options("| no_exploded_  | ON                 | Do not process any exploded view |\n");
        progress_options("| views         |                    | data.                            |\n");
    }
    if (o->strip_qx_attrs == 0)
        progress_options("| keep_qx_attrs | ON                 | Keep attrs added by Quillon      |\n");
    // The row reports only that a mapping file is in use; its name is not printed.
    if (o->material_mapping_file) {
        progress_options("| material_     | ON                 | Use material names to lookup     |\n");
        progress_options("| mapping_file  |                    | material values from named file. |\n");
    }
    if (o->bom_property == 1)
        progress_options("|BOM properties | ON                 | Add BOM property attributes      |\n");
    if (o->remove_features == 1)
        progress_options("|remove_features| ON                 | Remove face inner domains        |\n");
    if (o->orient_open_solids == 1)
        progress_options("|orient_open_solids| ON                 | Reorient open solids          |\n");
    // The quad settings have a meaning only when quads are created, so all of them sit inside this
    // test. Once it holds, the angle and thread count are printed whatever their values, and the
    // two on/off settings show OFF as well as ON.
    if (o->create_quads != 0) {
        progress_options("| Create Quads  | ON                 | Create Quads                     |\n");
        progress_options("| Feat. Ang     | %-7g            | Quads Feature Angle              |\n",
                         o->quads_feature_angle);
        progress_options("| Num. Threads  | %-6d             | Num. threads for tri. to. quads  |\n", o->n_threads);
        if (o->any_quads == 0)
            progress_options("| Any Quads     | OFF                | Any Quads                        |\n");
        else
            progress_options("| Any Quads     | ON                 | Any Quads                        |\n");
        if (o->beautiful_quads != 0)
            progress_options("| Beautiful Quad| ON                 | Beautify quads                   |\n");
        else
            progress_options("| Beautiful Quad| OFF                | Beaufity quads                   |\n");
    }
    if (o->dev_debug == 1)
        progress_options("| Dev Debug     | ON                 | Print current routine            |\n");
    // Direct indexing is the reverse of reusing vertices, which is why 0 prints ON.
    if (o->reuse_vertices == 0)
        progress_options("|Direct Indexing| ON                 | Don't reuse vertices             |\n");
    if (o->polys_to_tris == 1)
        progress_options("| Polys to tris | ON                 | Convert polygons to tristrips    |\n");
    if (o->remove_assy_structure != 0)
        progress_options("| off_ditto     | ON                 | Remove Assembly Structure        |\n");
    // The two values shown are 1 and 3; a value of 2 gives no row.
    if (o->tag_holes == 1)
        progress_options("| tag_holes     | ON                 | Add pnts to identify unique holes|\n");
    else if (o->tag_holes == 3)
        progress_options("| tag_all_holes | ON                 | Add pnts to identify all holes   |\n");
    // This option is always shown, because either state changes where the colours end up: in
    // material entities or on the solids.
    if (o->create_materials != 0) {
        progress_options("| create_       | ON                 | Create material entities - to be |\n");
        progress_options("| materials     |                    | referenced by solids etc         |\n");
    } else {
        progress_options("| create_       | OFF                | Dont create material entities -  |\n");
        progress_options("| materials     |                    | store colours on solids          |\n");
    }
    if (o->attributes_file) {
        progress_options("| dump_attribute| ON                 | Create file listing attributes   |\n");
        progress_options("| _file         |                    |                                  |\n");
    }
    if (axis_group_rows) {
        progress_options("| remove_axis_  | %s                | Create file listing attributes   |\n",
                         on_off(o->remove_axis_system_groups));
        progress_options("| system_groups |                    |                                  |\n");
    }
    if (o->visibility_state_view != 0) {
        // The name is printed without padding, and a null one is replaced by the fixed text Active
        // View.
        progress_options("| create_default| %s | Creates a view where the entity  |\n",
                         o->visibility_state_view_name ? o->visibility_state_view_name : "Active View");
        progress_options("|    _visibility|                    | visibility is controled by the   |\n");
        progress_options("|    _state_view|                    | as opened hide / show state      |\n");
    }
}

namespace {
// Rows of the CATIA V4 reading options and the name masks.
void reading_rows(const translator_option_state *o)
{
    // Model numbers count from 1 here: 0 or less means that none was chosen and gives no row.
    if (o->model_number > 0)
        progress_options("| model         | %-7d            | CATIA model number to process    |\n", o->model_number);
    // The switch and its tolerance are separate fields: cont decides whether the row appears,
    // cont_tol is the number in it. heal_degen_surf and heal_degen_tol pair up in the same way.
    if (o->cont > 0)
        progress_options("| cont          | %-7g            | Tolerance for Continuity Checks  |\n", o->cont_tol);
    if (o->debug_level > 0)
        progress_options("| debug_level   | %-7d            | Level of Debugging Messages      |\n", o->debug_level);
    if (o->prim_surf > 0)
        progress_options("| prim_surf     | ON                 | Redefine Primitive Surfaces      |\n");
    // The row reads ON when the field is 0, since the option stands for taking the ditto structure
    // apart.
    if (o->offditto == 0)
        progress_options("| offditto      | ON                 | Explode ditto/detail Structure   |\n");
    // The modes 1 to 4 each have a row; any other value, 0 included, prints none.
    switch (o->cvm) {
    case 1:
        progress_options("| cvm           | 1                  | Set Colour Visualization Mode    |\n");
        break;
    case 2:
        progress_options("| cvm           | 2                  | Layer Colour Visualization Mode  |\n");
        break;
    case 3:
        progress_options("| cvm           | 3                  | Element Colour Visualization Mode|\n");
        break;
    case 4:
        progress_options("| cvm           | 4                  | View Colour Visualization Mode   |\n");
        break;
    default:
        break;
    }
    if (o->set_read == 1)
        progress_options("| set_read      | ON                 | Process Catia SETS               |\n");
    if (o->heal_degen_surf == 1)
        progress_options("| heal_degen_surf | %-7g          | Heal degenerate surfaces         |\n", o->heal_degen_tol);
    if (o->pdegen == 1)
        progress_options("| pdegen        | ON                 | Fix partially degenerate surfaces|\n");
    if (o->show_info == 1)
        progress_options("| show info     | ON                 | Display Comment page for model   |\n");
    // One global number holds three cases by its sign: 0 is off, above 0 reads the no-show
    // elements, and below 0 also names the layer they go to. The layer is stored as its negative
    // less one, so that layer 0 differs from off: -1 prints layer 0 and -6 prints layer 5.
    if (noshow_mode > 0)
        progress_options("| noshow        | ON                 | Read no-show elements too        |\n");
    else if (noshow_mode < 0)
        progress_options("| noshow        | LAY %-14d | Read no-show elements onto layer |\n", -noshow_mode - 1);
    if (o->merge_edges == 1)
        progress_options("| merge edges   | ON                 | Merge ill defined edges in volume|\n");
    if (o->face_colours == 1)
        progress_options("| read face col | ON                 | Use solide face colours          |\n");
    if (o->keep_cntr_form == 1)
        progress_options("| keep cntr form| ON                 | Keep contours in original form   |\n");
    if (o->fea_analysis == 1)
        progress_options("| FEA_ANALYSIS  | ON                 | Read FEA Data contained in model |\n");
    // The limit of 50 matches the field width in the row format. If one is changed the other must
    // follow, or a text could overrun its column. The two calls below pair 32 with a width of 32.
    if (o->surf_check_file)
        long_text_row(o->surf_check_file, 50, "| surf check file | %-50s |\n",
                      "| surf check file |                                                     |\n%s\n");
    if (o->font_file)
        long_text_row(o->font_file, 32, "| font file     | Use font file      | %-32s |\n",
                      "| font file     | Use font file      |                                  |\n%s\n");
    // A different field from the search_path shown among the run rows; with both set, each gets
    // its own row.
    if (o->search_path_text)
        long_text_row(o->search_path_text, 32, "| Search path   | Use search path    | %-32s |\n",
                      "| Search path   | Use search path    |                                  |\n%s\n");
    if (o->only_search_path != 0)
        progress_options("| Search path   | Only use           | Use only search path directories |\n");
    // A pipeline row is always printed. Value 2 keeps the pipe groups, any other non-zero value
    // prints GROUP and 0 prints UNGROUP. GROUP carries two trailing spaces to match the seven
    // characters of UNGROUP.
    if (o->pipe_grouping == 2)
        progress_options("| Pipelines     | group_pipes        | Maintain pipe groups             |\n");
    else
        progress_options("| Pipelines     | %s            | Group pipeline segments in detail|\n",
                         o->pipe_grouping ? "GROUP  " : "UNGROUP");
    if (o->use_axis_text_name != 0)
        progress_options("| Axis Txt name | ON                 | Use name from Text ent not Axis  |\n");
    else
        progress_options("| Axis Txt name | OFF                | Use name from Axis not Text ent  |\n");
    if (o->pipeline_layer != 0)
        progress_options("| pipeline_layer| ON                 | Use pipeline layer for pipe segs |\n");
    if (o->read_props != 0) {
        progress_options("| Props         | ON                 | Read user properties / attributes|\n");
        // The file name gets a row to itself, right-aligned in 70 characters because the format
        // has no minus sign.
        if (o->read_props_file)
            progress_options("| %70s |\n", o->read_props_file);
    }
    // Shown in both states, hence the call to on_off in place of a test around the row.
    progress_options("| facet_colour  | %s                | Read facet colour on SOLIDM's    |\n",
                     on_off(o->facet_colour));
    // These two calls run whatever the options are, so anything they print falls between the
    // reading rows and the writing rows.
    print_set_mask_cat();
    print_tag_mask_cat();
}

// Rows of the NX writing options.
void writing_rows(const translator_option_state *o)
{
    // The facetted solid options count as on at 6297 only, and dim_diags at 16497 only; any other
    // non-zero value is treated here as not set.
    if (o->poly_sol == 6297)
        progress_options("| poly_sol      | ON                 | Produce NX facetted solids       |\n");
    if (o->poly_diags == 6297)
        progress_options("| poly_diags    | ON                 | NX facetted solids diagnostics   |\n");
    if (o->dim_diags == 16497)
        progress_options("| dim_diags     | ON                 | NX 2D drafting diagnostics       |\n");
    // Both 0 and 1 are reported, so a value outside these two is the one case with no row.
    if (o->plane_create == 0)
        progress_options("| Plane Surfs   | OFF                | Don't conv 2x2 psurfs to planes  |\n");
    else if (o->plane_create == 1)
        progress_options("| Plane Surfs   | ON                 | Convert 2x2 psurfs to planes     |\n");
    // The label states the reverse of the field: not skipping empty views means that all views are
    // processed.
    if (o->skip_empty_views == 0)
        progress_options("| all_views     | ON                 | Process all views (incl. empty)  |\n");
    if (o->text_font_mapping > 0)
        progress_options("| Font Mapping  | ON                 | Using user text font mapping file|\n");
    if (o->leaf_geom > 0)
        progress_options("| leaf_geom     | ON                 | Geometry at leaf nodes only      |\n");
    if (o->feat_diags == 1)
        progress_options("| feat_diags    | ON                 | NX feature write diagnostics     |\n");
    if (o->convert_untils == 0)
        progress_options("| convert_untils| OFF                | UNTILs NOT converted to features |\n");
    // The seed parts are tested by their first character, as the reference set and the report name
    // below are, so an empty text leaves its row out.
    if (o->seed_part[0])
        progress_options("| seed part     | %-53s |\n", o->seed_part);
    if (o->seed_assembly[0])
        progress_options("| seed assembly | %-53s |\n", o->seed_assembly);
    if (o->assy_close == 1)
        progress_options("| assy_close    | ON                 | NX assy subparts closed asap     |\n");
    // Values 1 and 2 share a label and the state ON; the description alone tells whether all
    // attributes are written.
    if (o->write_attrs == 1)
        progress_options("| wr_attrs      | ON                 | Write attributes to NX           |\n");
    else if (o->write_attrs == 2)
        progress_options("| wr_attrs      | ON                 | Write all attributes to UG       |\n");
    if (o->assy_ref_set[0])
        progress_options("| assy_ref_set  | %-19s| Reference Set used for assemblies|\n", o->assy_ref_set);
    if (o->cmm_report_basename[0])
        progress_options("| cmm_file      | %-53s |\n", o->cmm_report_basename);
    if (o->cmm_port_id > 0)
        progress_options("| CMM port id   | %-18d | CMM port id number               |\n", o->cmm_port_id);
    // Healing always has a row: the tolerance when the field is exactly 1, and OFF for any other
    // value.
    if (o->heal_nx == 1)
        progress_options("| Heal NX bodies| %-7g            | Tolerance for healing            |\n", o->heal_nx_tol);
    else
        progress_options("| Heal NX bodies| OFF                | Don't try and heal NX bodies     |\n");
    if (o->set_instance_colours == 0)
        progress_options("| Inst Colour   | ON                 | Set instance colours             |\n");
    // solid_rows prints the same label from keep_bodies, a separate field, so the table can hold
    // two such rows with different states.
    if (o->keep_all_bodies == 0)
        progress_options("| keep bodies   | OFF                | Remove any extra sewn bodies     |\n");
    else
        progress_options("| keep bodies   | ON                 | Keep all extra sewn bodies       |\n");
    if (o->write_pmi == 1)
        progress_options("| Write PMI     | ON                 | Write proper PMI                 |\n");
    if (o->cad_prop_map_file)
        progress_options("| Prop Map file | %-53s |\n", o->cad_prop_map_file);
    if (o->create_empty_part == 1)
        progress_options("| Empty Part    | ON                 | Create empty parts               |\n");
    // The field is a negative switch, so its value 1 prints as OFF.
    if (o->no_append_scale == 1)
        progress_options("| Scale apend   | OFF                | Do not append                    |\n");
    if (o->nx_extra_save == 1)
        progress_options("| Extra Save    | ON                 | Save file throughout process     |\n");
    // A value other than 0 or 1 leaves the row out, which keeps an unset state apart from a
    // summary that was switched off.
    if (o->print_solid_summary == 1)
        progress_options("| Solid Summary | ON                 | Report success count             |\n");
    else if (o->print_solid_summary == 0)
        progress_options("| Solid Summary | OFF                | Don't report success count       |\n");
    if (o->composite_from_groups == 1)
        progress_options("| Composite Curves | ON              | Create composite curves from groups |\n");
    // One of the two rows is always printed. Here ON means that matching is left out, since the
    // label names the omission.
    if (o->no_match != 0)
        progress_options("| no match      | ON                 | Omit matching edges and curves   |\n");
    else
        progress_options("| no_match      | OFF                | Match curves and edges           |\n");
}

// Rows of the solid and Parasolid options.
void solid_rows(const translator_option_state *o)
{
    // The label itself changes with the state: nocheck when checking is suppressed, check when it
    // runs. One of the two always appears, so a search of the progress file has to allow for both
    // names.
    if (o->nocheck != 0)
        progress_options("| nocheck       | ON                 | Suppress Parasolid Checking      |\n");
    else
        progress_options("| check         | ON                 | Parasolid Checking ON            |\n");
    if (o->ps_use2d == 1)
        progress_options("| use_2D curves | ON                 | Use native 2D edge curves for PS |\n");
    // At 0 the row is still printed and marked as the default, so this setting can be read from
    // the table even when nobody changed it. ps_fix_osol follows the same pattern.
    if (o->ps_fix_small == 1)
        progress_options("| fix small feat| ON                 | Fix small features in solid      |\n");
    else if (o->ps_fix_small == 0)
        progress_options("| fix small feat| OFF (default)      | Don't fix small features in solid|\n");
    if (o->ps_fix_osol == 1)
        progress_options("| fix opensolid | ON                 | Fix opensolids                   |\n");
    else if (o->ps_fix_osol == 0)
        progress_options("| fix opensolid | OFF (default)      | Don't fix opensolids             |\n");
    if (o->filefail == 1)
        progress_options("| filefail      | ON                 | File Failed Booleans             |\n");
    // The tolerance appears only when csg_prep is 1. For csg_shift below there is no separate
    // switch: the distance is its own switch, and 0 means no shift.
    if (o->csg_prep == 1)
        progress_options("| csg_prep      | %-7g            | Tolerance for CSG Preparation    |\n", o->csg_prep_tol);
    if (o->csg_shift > 0)
        progress_options("| csg_shift     | %-7g            | Distance for CSG Shift           |\n", o->csg_shift);
    if (o->simplify == 1)
        progress_options("| simplify      | %-7g            | Tol. for simplify (Quillon)      |\n", o->simplify_tol);
    if (o->heal == 1)
        progress_options("| heal          | %-7g            | Tolerance for Healing            |\n", o->heal_tol);
    // The field is both a switch and a factor. 0 is off, 1 is on with the default factor, and any
    // other number is printed as the factor itself, so a stored 5 shows as 5. A factor of 1 cannot
    // be told from the default.
    if (o->pstolmodel == 0)
        progress_options("| pstolmodel    | OFF                | Suppress Tolerant Modelling      |\n");
    else if (o->pstolmodel == 1)
        progress_options("| pstolmodel    | ON                 | Tolerant Mdlng (default factor)  |\n");
    else
        progress_options("| pstolmodel    | %-7d            | Tolerant Modelling factor        |\n", o->pstolmodel);
    if (o->tolm_diags == 1)
        progress_options("| tolm_diags    | ON                 | Print Tolerant Mdlng diagnostics |\n");
    // The row is left out while the value lies from 0.0000049 to 0.0000051. The narrow band
    // replaces an exact compare, since 0.000005 has no exact binary form. A value of 0.00001 lies
    // outside it and prints as 0.0000100.
    if (o->pstolmin > 0.0000051 || o->pstolmin < 0.0000049)
        progress_options("| pstolmin      | %10.7f Metres  | Tolerant Modelling Minimum Value |\n", o->pstolmin);
    if (o->split_brep == 1)
        progress_options("| split_brep    | ON                 | Split Breps to Faces             |\n");
    if (o->create_osol_topol == 1)
        progress_options("| osol_topology | ON                 | Create opensolid topology if poss|\n");
    // Incremental sewing reports 0 as OFF and any value above 1 as a number. A value of 1 gives no
    // row, nor does a negative one.
    if (o->sew_increm == 0)
        progress_options("| sew_increm    | OFF                | No incremental sewing            |\n");
    else if (o->sew_increm > 1)
        progress_options("| sew_increm    | %-7d            | Incremental sewing specified     |\n", o->sew_increm);
    // The field reads against its name: the value 1111 turns the preparation off, and every other
    // value, 0 included, prints it as on.
    if (o->brep_prep == 1111)
        progress_options("| no_brep_prep  | ON                 | Do not prepare brep solids       |\n");
    else
        progress_options("| brep_prep     | ON                 | Prepare brep solids              |\n");
    // csgfix, create_wire and ps_assy each have an on value of their own (2496, 1505 and 100397).
    // A setter must store that very number for the row to appear.
    if (o->csgfix == 2496)
        progress_options("| csgfix        | ON                 | Fix CSG primitives               |\n");
    if (o->create_wire == 1505)
        progress_options("| create_wire   | ON                 | Create wire bodies               |\n");
    if (o->ps_assy == 100397)
        progress_options("| ps_assy       | ON                 | Create Parasolid Assemblies      |\n");
    // The version is held as ten times its printed value, with one digit after the point: 131 is
    // split into 13 and 1 and prints as 13.1, while 95 prints as 9.5 with a leading space.
    if (o->psver > 0)
        progress_options("| psver         | %2d.%1d               | Parasolid transmit file version  |\n",
                         o->psver / 10, o->psver % 10);
    // 260198 switches sewing on with its tolerance, and 0 suppresses it under another label.
    // Anything else prints nothing, so a missing row does not mean that sewing is off.
    if (o->pssew == 260198)
        progress_options("| pssew         | %-7g            | Tolerance for Sewing failed brep |\n", o->pssew_tol);
    else if (o->pssew == 0)
        progress_options("| nosew         | ON                 | Suppress all Sewing              |\n");
    if (o->pssimp == 140598)
        progress_options("| pssimp        | ON                 | Simplify Brep Solids (SIMPEN)    |\n");
    if (o->pstrim == 1)
        progress_options("| pstrim        | ON                 | Trim circles in Parasolid        |\n");
    // Only the departure from normal is reported: the row appears when the field is 0 and MERGEN
    // is not run.
    if (o->mergen == 0)
        progress_options("| mergen        | OFF                | Dont run MERGEN on created bodies|\n");
    if (o->vertex_check == 1)
        progress_options("| vertex_check  | ON                 | Additional vertex tolerance calcs|\n");
    if (o->fsol_fix == 0)
        progress_options("| fsol_fix      | OFF                | Do not fix facetted solids       |\n");
    // Here the default marked in the text is ON, unlike the small-feature and open-solid settings
    // above. If a default is changed, the words in the row must be changed by hand, as they are
    // fixed text.
    if (o->ps_fixup == 1)
        progress_options("| PS fixup      | ON (default)       | Fix data for PS write            |\n");
    else if (o->ps_fixup == 0)
        progress_options("| PS fixup      | OFF                | Don't Fix data for PS write      |\n");
    if (o->fix_degen == 1)
        progress_options("| fix degen     | ON (default)       | Fix degenerate faces/edges       |\n");
    else if (o->fix_degen == 0)
        progress_options("| fix degen     | OFF                | Don't fix degenerate faces/edges |\n");
    // The value is given in metres to seven decimals, so a tolerance below 0.00000005 would appear
    // as 0.0000000 although the test found it above 0.
    if (o->face_edge_tol > 0)
        progress_options("| face_edge_tol | %10.7f Metres  | Face/edge creation tolerance val |\n", o->face_edge_tol);
    // Separate from the pdegen field shown among the reading rows; this one is printed at 0 too,
    // marked as the default.
    if (o->fix_pdegen == 1)
        progress_options("| fix pdegen    | ON                 | Fix partially degen surfaces     |\n");
    else if (o->fix_pdegen == 0)
        progress_options("| fix pdegen    | OFF (default)      | Dont fix partially degen surfaces|\n");
    if (o->validate_solid == 1)
        progress_options("|validate_solid | ON                 | Run validate solid               |\n");
    else if (o->validate_solid == 0)
        progress_options("|validate_solid | OFF (default)      | Dont Run validate solid          |\n");
    // Any non-zero value counts as keeping the bodies, so exactly one of the two rows is printed.
    // The repair setting below is handled alike.
    if (o->keep_bodies == 0)
        progress_options("| keep bodies   | OFF                | Remove any extra sewn bodies     |\n");
    else
        progress_options("| keep bodies   | ON                 | Keep all extra sewn bodies       |\n");
    if (o->repair_bodies != 0)
        progress_options("| repair bodies | ON                 | Attempt PS repair on bodies      |\n");
    else
        progress_options("| repair bodies | OFF                | Suppress PS repair on bodies      |\n");
    if (o->timing_file)
        progress_options("| Timing file   | %-53s |\n", o->timing_file);
    if (o->surface_monikers != 0)
        progress_options("| Surf Monikers | ON                 | Use surface ids for face monikers|\n");
    // The row tells only that a single face was picked out, not which one; 0 or less means none.
    if (o->isolate_face > 0)
        progress_options("| isolate_face  | ON                 | Debug option process single face |\n");
    if (o->report_issues == 1)
        progress_options("| report_issues | ON                 | Report Issues Writing Into PS    |\n");
    if (o->gco_tag_map == 1)
        progress_options("| gco_tag_map   | ON                 | GCO_TAG_MAP lines added to log   |\n");
}
}  // namespace

// Prints the whole table in a fixed order: opening, run rows, output rows, then reading, writing
// and solid rows, and the closing. It takes the options as they stand at the time of the call, so
// it has to run after they have been set. Only the mask file name comes from the caller, and it
// may be null.
void print_option_table(const char *mask_file)
{
    const translator_option_state *o = &translator_options;
    // This must come before any row: it prints the heading or, in the XML form, opens the element
    // that the rows go into.
    option_table_opening();
    // the draft reader names the draft later; nothing is read yet
    option_table_run_rows(mask_file, "", ent_type_mask, layer_sel_mask);
    // The argument 1 asks for the axis system rows, which are then shown whether that option is on
    // or off.
    option_table_output_rows(1);
    reading_rows(o);
    writing_rows(o);
    solid_rows(o);
    // Has to be last, since it ends the table or the XML element and then synchronises the
    // progress file with all the rows in it.
    option_table_closing();
}
