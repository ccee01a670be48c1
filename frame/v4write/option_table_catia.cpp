// "Print of Selected and Default Options" of vo2406_v4write: the run rows
// it shares with the family, the rows of the NX read leg and the rows of
// the CATIA V4 output. Every row goes through the OPTIONS level; four
// settings are corrected on the way, whether or not anything is written.
#include "frame/run/option_table.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/v4write/option_table_catia.h"

#include <cmath>
#include <string>

namespace {
// Turns the global option state into the lines of the option table. print_option_table_catia opens
// the table, has the shared run, output and read rows printed, then runs file_rows, display_rows
// and output_rows_catia over the same state and closes the table. Rows of fixed text go through
// the row macro with their condition; rows that carry a value test it themselves and call
// progress_options. display_rows takes the state without const because it also changes it, so
// whatever reads the draw types after it sees the corrected codes.
const char *line_type_word(int code, int long_form)
{
    // Each word is padded to 19 characters, because the formats put the column bar straight after
    // %s. A new word needs the same width or its row goes out of line.
    static const char *const words[] = {"Solid              ", "Dotted             ", "Dashed             ",
                                        "Dot Dashed         ", "Phantom            "};
    // Phantom, code 4, belongs to the long form only: code 4 gives Phantom for line_type but
    // Unknown for a boundary or isoparm type. The bound has to stay in step with the table, since
    // it guards the index below.
    int highest = long_form ? 4 : 3;
    return (code >= 0 && code <= highest) ? words[code] : "Unknown            ";
}

const char *point_type_word(int code)
{
    static const char *const words[] = {". Dot              ", "+ Plus             ", "x Cross            ",
                                        "* Star             "};
    // Negative codes and codes above 3 are caught here, before they can index outside the four
    // words.
    return (code >= 0 && code <= 3) ? words[code] : "Unknown            ";
}

#define row OPTION_TABLE_ROW

// Rows of the solid reading and the kind and form of the CATIA file.
void file_rows(const translator_option_state *o)
{
    // Two rows cover the two settings, so a force_cont that is neither 1 nor 0 leaves the option
    // out of the table.
    row(o->force_cont == 1, "| force_cont    | ON                 | Force Continuity for facet       |\n");
    row(o->force_cont == 0, "| force_cont    | OFF                | Do NOT Force Continuity for facet|\n");
    // The value -1 means that no tolerance is shown; a tolerance of 0 still gets its row.
    if (o->surf_facet_tol != -1)
        progress_options("| soltol        | %-7g            | Tolerance for Solid Facetting    |\n", o->surf_facet_tol);
    if (o->edge_facet_tol != -1)
        progress_options("| edge_tol      | %-7g            | Tolerance for Solid Edges   |\n", o->edge_facet_tol);
    row(o->soldiags == 1, "| soldiags      | ON                 | Print solid processing diagnostic|\n");
    row(o->output_kind == 0, "| file type     | model              | Produce a CATIA model            |\n");
    row(o->output_kind == 2, "| file type     | session            | Produce a CATIA sessions file    |\n");
    row(o->output_kind == 3, "| file type     | assembly           | Produce a CATIA assembly file    |\n");
    row(o->output_kind == 4, "| file type     | export             | Produce a CATIA export file      |\n");
    row(o->output_kind == 5, "| file type     | ps_assy            | Produce an _ps CADDS Structure   |\n");
    // The header file is shown for export output only, even if a name is set for another kind. The
    // 53 characters span the value and description columns together; a longer name is not cut but
    // pushes the closing bar to the right.
    if (o->output_kind == 4 && o->export_header_file)
        progress_options("| export_header | %-53s |\n", o->export_header_file);
    if (o->catia_version)
        progress_options("| version       | %3s                 | Produce a specific   CATIA model |\n",
                         o->catia_version);
    row(o->mvs == 0, "| mvs           | OFF                | Produce a UNIX (AIX) CATIA model |\n");
    row(o->mvs == 1, "| mvs           | ON                 | Produce a Mainframe (MVS) model  |\n");
    row(o->catia_v3 == 0, "| catiav3       | OFF                | Produce a CATIA V4 model         |\n");
    // The V3 row needs exactly 3697 and the V4 row exactly 0, so a plain 1 in catia_v3 prints
    // neither.
    row(o->catia_v3 == 3697, "| catiav3       | ON                 | Produce a CATIA V3 model         |\n");
    if (o->surfopt == 1)
        progress_options("| surfopt       | %-7g            | Tolerance - Surface Optimisation |\n", o->surfopt_tol);
    // Only the exact value 30696 lets the row through; another nonzero value does not count as
    // given.
    if (o->maxtol_given == 30696)
        progress_options("| maxtol        | %-7g            | Maximum Tolerance-Solid Facetting|\n", o->maxtol);
    // As with maxtol, one exact value opens this block. The dimension is printed as it is held,
    // with no conversion: 10000 with mdim_units 2 reads 10000 inches, and a code other than 1 or 2
    // reads part units. The three unit texts are padded differently so that each fills the same 19
    // characters.
    if (o->mdim_given == 210797) {
        if (o->mdim_units == 1)
            progress_options("| mdim          | %-7g mm         | Model Dimension Value            |\n",
                             o->model_dimension);
        else if (o->mdim_units == 2)
            progress_options("| mdim          | %-7g inches     | Model Dimension Value            |\n",
                             o->model_dimension);
        else
            progress_options("| mdim          | %-7g part units | Model Dimension Value            |\n",
                             o->model_dimension);
    }
    // These two names are std::string, so an empty one stands for none, and c_str() is needed
    // because %s takes a plain character pointer.
    if (!o->start_part_file.empty())
        progress_options("| startpart     | %-18s | Start Part File name             |\n", o->start_part_file.c_str());
    if (!o->start_part_prefix.empty())
        progress_options("| startpartprefix| %-17s | Start Part Prefix File name    |\n", o->start_part_prefix.c_str());
    if (o->talven_min == 1)
        progress_options("| talven_opt    | MIN-PATCH %6.4f   | Refit with minimum patch width   |\n",
                         o->min_patch_width);
    // From here to the edge curves, an option that is off leaves no row at all; a missing row
    // therefore means off.
    row(o->solide != 0, "| solide        | ON                 | Create solide's                  |\n");
    row(o->solidm != 0, "| solidm        | ON                 | Create solidm's                  |\n");
    row(o->override_colour != 0, "| colour table  | Stored             | Stores RGB values                |\n");
    row(o->create_nurbs != 0, "| create nurbs  | True               | Creates nurbs                    |\n");
    row(o->keep_tmp_files != 0, "| Keep tmp/files| True               | Keeps temporary files            |\n");
    row(o->no_signal_trap != 0, "| No Signal Trap| True               | Signal trapping not invoked      |\n");
    row(o->create_edge_curves != 0, "| Edge curves   | Created            | Create geometric edge curves     |\n");
    // The tolerance is printed as it is held. When it is 0 or less, prepare_and_write works with
    // 0.01 / units_factor in its place, which is 0.01 at a factor of 1.
    if (o->simplify == 1)
        progress_options("| simplify      | %-7g            | Tol. for simplify (Quillon)      |\n", o->simplify_tol);
}

// Rows of the display standards written into the model.
void display_rows(translator_option_state *o)
{
    row(o->vol_ids == 1, "| Volume ids    | Displayed          | Display volume ids               |\n");
    row(o->plane_ids == 1, "| Plane ids     | Displayed          | Display plane ids                |\n");
    row(o->plane_boundary == 0, "| Plane boundary| Invisible          | Display plane boundary           |\n");
    if (o->plane_boundary_type != 0)
        progress_options("| Plane type    | %s| Solid plane boundary type    |\n",
                         line_type_word(o->plane_boundary_type, 0));
    row(o->surf_boundary == 0, "| Surf boundary | Invisible          | Display surface boundary         |\n");
    row(o->surf_boundary_pick == 1, "| Surf b pick   | Pick               | No pick surface boundary         |\n");
    if (o->surf_boundary_type != 0)
        progress_options("| Surf b type   | %s| Displayed surface boundary type  |\n",
                         line_type_word(o->surf_boundary_type, 0));
    // A count of 1 prints nothing, here and for the v direction and the faces; 0 or 5 prints a
    // row.
    if (o->surf_isoparms_nu != 1)
        progress_options("| Surf nu parms | %-5d            | Surface isoparms along u      |\n", o->surf_isoparms_nu);
    if (o->surf_isoparms_nv != 1)
        progress_options("| Surf nv parms | %-5d            | Surface isoparms along v      |\n", o->surf_isoparms_nv);
    row(o->surf_isoparm_pick != 1, "| Surf i pick   | Pick off           | Pick surface isoparms            |\n");
    // The silent type differs between surfaces and faces: 2 for surface isoparms, 1 for face
    // isoparms. A surface type of 0 therefore prints Solid, while 2 leaves the row out.
    if (o->surf_isoparm_type != 2)
        progress_options("| Surf i type   | %s| Displayed surface isoparm type   |\n",
                         line_type_word(o->surf_isoparm_type, 0));
    row(o->face_ids == 1, "| Face ids      | Displayed          | Display face ids                 |\n");
    row(o->face_boundary == 0, "| Face boundary | Invisible          | Display face boundary         |\n");
    row(o->face_boundary_pick == 1, "| Face b pick   | Pick                 | No pick face boundary              |\n");
    if (o->face_boundary_type != 0)
        progress_options("| Face b type   | %s| Displayed face boundary type     |\n",
                         line_type_word(o->face_boundary_type, 0));
    if (o->face_isoparms_nu != 1)
        progress_options("| Face nu parms | %-5d            | Face isoparms along u      |\n", o->face_isoparms_nu);
    if (o->face_isoparms_nv != 1)
        progress_options("| Face nv parms | %-5d            | Face isoparms along v      |\n", o->face_isoparms_nv);
    row(o->face_isoparm_pick != 1, "| Face i pick   | No Pick              | Pick face isoparms              |\n");
    row(o->mask_face_surfaces != 1, "| Face surface  | Mask Off             | Don't Mask face surfaces        |\n");
    if (o->face_isoparm_type != 1)
        progress_options("| Face i type   | %s| Displayed face isoparm type      |\n",
                         line_type_word(o->face_isoparm_type, 0));
    row(o->point_ids == 1, "| Point ids     | Displayed          | Display point ids                |\n");
    // An unknown code here is shown as Unknown but stays as it is; only the three draw types
    // further down are reset.
    if (o->point_type != 0)
        progress_options("| Point type    | %s| Displayed point type             |\n", point_type_word(o->point_type));
    if (o->line_type != 0)
        progress_options("| Line type     | %s| Displayed line type              |\n", line_type_word(o->line_type, 1));
    if (o->curve_type != 0)
        progress_options("| Curve type    | %s| Displayed curve type             |\n",
                         line_type_word(o->curve_type, 1));
    // The setting counts tenths, so 3 is shown as 0.3. Dividing by 10.0 rather than 10 keeps the
    // fraction and gives %g the double it needs.
    if (o->thickness != 2)
        progress_options("| Thickness     | %-7g            | Thickness                        |\n",
                         o->thickness / 10.0);
    // Codes the writers do not know are shown as Unknown and set back to 0.
    if (o->draw_point_type != 0) {
        // The word is printed before the code is corrected, so the table shows what was asked for:
        // 7 prints Unknown and then becomes 0. With the two steps swapped, the bad code would be
        // shown as a dot.
        progress_options("| Draw Point type | %s| Displayed draw point type dot   |\n",
                         point_type_word(o->draw_point_type));
        if (o->draw_point_type < 1 || o->draw_point_type > 3)
            o->draw_point_type = 0;
    }
    if (o->draw_line_type != 0) {
        progress_options("| Draw Line type | %s| Displayed draw line type solid   |\n",
                         line_type_word(o->draw_line_type, 1));
        // The upper bound is 4, not 3 as for points, because the long form includes Phantom. It
        // must match the highest code line_type_word accepts for a long form, or a code shown by
        // name would be thrown away.
        if (o->draw_line_type < 1 || o->draw_line_type > 4)
            o->draw_line_type = 0;
    }
    if (o->draw_curve_type != 0) {
        progress_options("| Draw Curve type | %s| Displayed draw curve type solid  |\n",
                         line_type_word(o->draw_curve_type, 1));
        if (o->draw_curve_type < 1 || o->draw_curve_type > 4)
            o->draw_curve_type = 0;
    }
    if (o->draw_thickness != 2)
        progress_options("| Draw Thickness | %-7g            | Draw Thickness 0.2mm                |\n",
                         o->draw_thickness / 10.0);
    row(o->face_colours == 1, "| Face colours  | Used               | Display face colours             |\n");
    row(o->default_colours == 1, "| Entity colour | Set to default     | Make entities use default colour |\n");
    if (o->font_file)
        progress_options("| Font file     | %53s !\n", o->font_file);
    // The two skin rows are complementary, so one of them is printed whatever the value;
    // shade_faces below has a row only when it is on.
    row(o->create_skins != 0, "| Skin Create   | On                 | Create *SKI for open solids      |\n");
    row(o->create_skins == 0, "| Skin Create   | Off                | Create *FAC for open solids      |\n");
    row(o->shade_faces != 0, "| Shade Faces   | On                 | Shade faces for open solids      |\n");
    row(o->plane_create == 0, "| Plane Surfs   | Off                | Don't conv 2x2 psurfs to planes  |\n");
}

// Rows of the surface, solid and drafting output.
void output_rows_catia(const translator_option_state *o)
{
    if (std::fabs(o->pcurve_to_arc_tol - 0.0001) < 0.000001)
        progress_options("| pcurve_to_arc | %-7g            | Tolerance - Pcurve to Arc conv   |\n",
                         o->pcurve_to_arc_tol);
    if (o->ident_curve_tol > 0)
        progress_options("| Ident crve tol| %-7g            | Tolerance - Identical Curves     |\n",
                         o->ident_curve_tol);
    // The tolerance is shown only when it is above 0; otherwise the same option gets a plain ON
    // row, so a recognised fillet setting still appears without a number.
    if (o->catia_fillet == 1) {
        if (o->catia_fillet_tol > 0)
            progress_options("| Catia fillet  | ON Tol %-7g     | Recognize and replace fillets    |\n",
                             o->catia_fillet_tol);
        else
            row(true, "| Catia fillet  | ON                 | Recognize and replace fillets    |\n");
    }
    row(o->trim_face_surfs_catia == 1, "| Surf trimming | ON                 | Trim surfs to face extents       |\n");
    // Setting 1 derives the tolerance from the model dimension, so a dimension of 10000 shows 0.1;
    // setting 2 shows the tolerance given. The derived value has a wider field and less padding,
    // which keeps both rows equally long. These are the same two codes that sew_check_solids acts
    // on.
    if (o->sew_check == 1)
        progress_options("| Sew Checking  | ON Tol %-11g | Check edge sewing to model dim   |\n",
                         o->model_dimension * 0.00001);
    else if (o->sew_check == 2)
        progress_options("| Sew Checking  | ON Tol %-7g     | Check edge sewing to tolerance   |\n", o->sew_check_tol);
    row(o->tag_names == 1, "| Tag names     | ON                 | Tag names will be written        |\n");
    row(o->nsmooth == 1, "| Nsmooth       | ON                 | Use new edge nsmooth algorythm   |\n");
    // Here 0 has a row of its own, so each of the three settings is visible and only a value
    // outside 0 to 2 prints nothing.
    row(o->routed == 0, "| routed        | OFF                | Dont write routed geometry BREP  |\n");
    row(o->routed == 1, "| routed        | NO INNER RADIUS    | Ignore routed inner radius       |\n");
    row(o->routed == 2, "| routed        | ON                 | Write routed geometry as BREP    |\n");
    // Printed for either setting. ON carries a trailing blank to be as long as OFF, which keeps
    // the bar in place.
    progress_options("| facet_colour  | %s                | Write separate facet colours     |\n",
                     o->facet_colour != 0 ? "ON " : "OFF");
    row(o->draw_symbols != 0, "| draw_symdols  | ON                 | Create dimensions draw syms      |\n");
    // Layer 0 is a real layer and is shown; a negative number means that no layer was chosen.
    if (o->draw_layer >= 0)
        progress_options("| draw_layer    | %-5d              | Create dimensions on layer       |\n", o->draw_layer);
    row(o->draw_lines != 0, "| draw_lines    | ON                 | Create draw symbols on layer     |\n");
    row(o->draw_nfigs != 0, "| draw_nfigs    | ON                 | Create draw symbols for NFIGS    |\n");
    // The three rules exclude each other, and a rule of 0 leaves all three rows out.
    row(o->draw_writing_rule == 1, "| draw_wr_0_360 | ON                 | Text writing rule 0 - 360        |\n");
    row(o->draw_writing_rule == 2, "| draw_wr_90_90 | ON                 | Text writing rule -90 - +90      |\n");
    row(o->draw_writing_rule == 3, "| draw_wr_geo   | ON                 | Text writing rule geometric      |\n");
    row(o->draw_model_text != 0, "| draw_model_text| ON                | Create model text on drawing     |\n");
    row(o->draw_model_text == 0, "| draw_model_text| OFF               | Dont Create model text on drawing|\n");
    row(o->ignore_model_text != 0, "| ignore_model_text| ON              | Ignore model text on drawing     |\n");
    row(o->ignore_model_text == 0, "| ignore_model_text| OFF             | Dont Ignore model text on drawing|\n");
    if (o->noshow_ents)
        progress_options("| Noshow file   | %53s !\n", o->noshow_ents);
}
}  // namespace

void print_option_table_catia(const char *mask_file)
{
    // This points at the global state itself, not at a copy, so the corrections made during
    // printing last after the table is closed.
    translator_option_state *o = &translator_options;
    option_table_opening();
    option_table_run_rows(mask_file, o->draft_name, o->entity_mask, o->layer_mask);
    option_table_output_rows(0);
    // Exploded views are views: without views read, none are.
    if (o->read_views < 1)
        o->read_exploded_views = 0;
    // The read rows come after the exploded-view correction above, so they are handed the
    // corrected state: with read_views 0, a read_exploded_views of 1 has already become 0.
    option_table_nx_read_rows(o);
    file_rows(o);
    display_rows(o);
    output_rows_catia(o);
    option_table_closing();
}
