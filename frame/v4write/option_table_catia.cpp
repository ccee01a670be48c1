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
const char *line_type_word(int code, int long_form)
{
    static const char *const words[] = {"Solid              ", "Dotted             ",
                                        "Dashed             ", "Dot Dashed         ",
                                        "Phantom            "};
    int highest = long_form ? 4 : 3;
    return (code >= 0 && code <= highest) ? words[code] : "Unknown            ";
}

const char *point_type_word(int code)
{
    static const char *const words[] = {". Dot              ", "+ Plus             ",
                                        "x Cross            ", "* Star             "};
    return (code >= 0 && code <= 3) ? words[code] : "Unknown            ";
}

// A row whose text is its own format, so that the XML form finds its cells.
#define row(when, text)              \
    do {                             \
        if (when)                    \
            progress_options(text);  \
    } while (0)

// The PMI rows, while PMI is read.
void pmi_rows(const translator_option_state *o)
{
    row(o->read_assy_pmi != 0, "| Assy PMI      | ON                 | Read Assembly level PMI          |\n");
    if (o->orient_pmi_in_view == 1) {
        row(true, "| PMI orient    | ON                 | Orient of PMI checked in views   |\n");
        row(o->use_pmi_text_angle == 1, "| PMI Text angle| ON                 | Use PMI text angle in flip check |\n");
        row(o->use_pmi_text_angle != 1, "| PMI Text angle| OFF                | No PMI text angle in flip check  |\n");
    }
    row(o->orient_pmi_in_view == 0, "| PMI orient    | OFF                | View Orient of PMI NOT checked   |\n");
    if (o->pmi_assoc > 0)
        row(true, o->pmi_assoc == 2 ? "| PMI assoc     | ON                 | Use old and new PMI associativity|\n"
                                    : "| PMI assoc     | ON                 | Use only new PMI associativity   |\n");
    row(o->pmi_pcurves == 1, "| PMI pcurves   | ON                 | Store PMI graphics as Pcurves    |\n");
    row(o->pmi_pcurves == 0, "| PMI curves    | OFF                | Store PMI graphics as lines/arcs |\n");
    row(o->basic_leaders == 1, "| Basic Leaders | ON                 | Old method leader creation       |\n");
    row(o->pmi_assoc_body_prefer == 1, "| PMI Body assoc| ON                 | PMI Body association preferred   |\n");
    if (o->pmi_assoc_limit > 0)
        progress_options("| PMI assoc max | %-7d            | PMI association limit            |\n", o->pmi_assoc_limit);
    if (o->trim_section_bodies == 1) {
        row(true, "| Xsec body trim| ON                 | Sectioned bodies trimmed         |\n");
        if (o->xsec_org_adjust == 1 && std::fabs(o->xsec_org_offset) > 0.000001)
            progress_options("| Xsec org adj  | %-7g            | Section origin adjust            |\n", o->xsec_org_offset);
        row(o->keep_trim_bodies == 1, "| Xsec body keep| ON                 | All Sectioned bodies kept        |\n");
        row(o->keep_trim_bodies == 0, "| Xsec body keep| OFF                | Sectioned bodies removed         |\n");
    }
    row(o->trim_section_bodies == 0, "| sec body trim | OFF                | NO Sectioned bodies trimmed      |\n");
    row(o->create_datum_plane_border == 1, "| dplane lines  | ON                 | Create datum plane boundary lines|\n");
    row(o->create_datum_plane_border == 0, "| dplane lines  | OFF                | NO datum plane boundary lines    |\n");
    row(o->calc_dim_extents == 1, "| dim extents   | ON                 | Calc dim extents from graphics   |\n");
}

// The rows of the NX read leg; upload_KBN stands for all of them.
void read_leg_rows(translator_option_state *o)
{
    if (o->read_views < 1)
        o->read_exploded_views = 0;
    if (o->upload_KBN == 1) {
        row(true, "| KBN upload    | ON                 | Upload files for KBN             |\n");
        return;
    }
    row(o->rddim_diags == 271197, "| rddim_diags   | ON                 | Print 2D read diagnostics        |\n");
    row(o->old_dims == 30298, "| old_dims      | ON                 | Create GCO old dimensions (obsol)|\n");
    row(o->read_names == 1, "| read_name     | ON                 | Read (+ store) NX entity names   |\n");
    row(o->read_translucency == 1, "| Translucency  | ON                 | Read body/face value from NX     |\n");
    row(o->read_arrangements == 1, "| Arrangements  | ON                 | Process assembly arrangements    |\n");
    row(o->read_arrangements == 0, "| Arrangements  | OFF                | Default assembly arrangements    |\n");
    row(o->show_cap == 2, "| Section Cap   |                    | Settings read from Check Box     |\n");
    row(o->show_cap == 1, "| Section Cap   | ON                 | Always show section cap          |\n");
    row(o->show_cap == 0, "| Section Cap   | OFF                | Never show section cap           |\n");
    row(o->instance_colour == 2, "| Inst Colour   |                    | Derive instance/Body colours     |\n");
    row(o->instance_colour == 1, "| Body Colour   | OFF                | Use instance colours if set      |\n");
    row(o->instance_colour == 0, "| Body Colour   | ON                 | Use Body (not instance) colours  |\n");
    row(o->read_blank == 1, "| read_blank    | ON                 | Read blanked entities            |\n");
    row(o->use_assy_original_layer == 0, "| Assy Layer    | OFF                | No check of assy layer setting   |\n");
    row(o->use_assy_original_layer == 1, "| Assy Layer    | ON                 | Check (Orig) assy layer setting  |\n");
    row(o->read_pmi == 1, "| PMI Read      | Rendered           | Read PMI as rendered             |\n");
    row(o->read_pmi == 2, "| PMI Read      | Semantic           | Read PMI as semantic             |\n");
    row(o->read_pmi == 3, "| PMI Read      | Linked             | Read PMI as rendered + semantic  |\n");
    if (o->read_pmi > 0)
        pmi_rows(o);
    row(o->read_views < 1, "| Read Views    | OFF                | No reading of 3D views           |\n");
    if (o->read_views >= 1) {
        row(true, "| Read Views    | ON                 | Read 3D views                    |\n");
        row(o->read_exploded_views >= 1, "| Exploded Views| ON                 | Read of 3D exploded view data    |\n");
        row(o->read_exploded_views < 1, "| Exploded Views| OFF                | NO read of 3D exploded view data |\n");
        row(o->view_fitting == 0, "| Fit View      | OFF                | Don't Fit the View before read   |\n");
        row(o->view_fitting == 1, "| Fit View      | ON                 | Fit the View before read         |\n");
        row(o->view_fitting == 2, "| Fit View Saved| ON                 | Fit the View As Saved before read|\n");
        row(o->ignore_std_views == 0, "| Std view Read | ON                 | Reading of 3D standard views     |\n");
        row(o->ignore_std_views == 1, "| Std view Read | OFF                | NO Reading of 3D standard views  |\n");
        row(o->print_vismask == 1, "| View VisMask  | ON                 | Print view visibility mask       |\n");
    }
    row(o->read_empty_parts == 1, "| Empty comps   | ON                 | Read empty assy component parts  |\n");
    row(o->unique_occ == 1, "| Occurrences   | ON                 | Assembly retains occurences      |\n");
    row(o->read_groups == 1, "| Groups        | ON                 | Read Groups                      |\n");
    row(o->read_datum_axis == 1, "| Datum Axis    | ON                 | Read Datum Axes                  |\n");
    row(o->read_attrs == 1, "| read_attrs    | ON                 | Read NX part/entity attributes   |\n");
    row(o->read_system_attrs == 1, "| system attrs  | ON                 | Read NX system attrs             |\n");
    row(o->read_system_attrs != 1, "| system attrs  | OFF                | No read of NX system attrs       |\n");
    row(o->read_null_attrs == 1, "| null attrs    | ON                 | Read NX null value attrs         |\n");
    row(o->read_null_attrs != 1, "| null attrs    | OFF                | No read of NX null value attrs   |\n");
    row(o->read_expressions == 1, "| expressions   | ON                 | Read NX part expressions         |\n");
    row(o->internal == 1, "| internal      | ON                 | Export as loaded from NX         |\n");
    row(o->ref_set == 0, "| ref_set       | OFF                | Reference set processing OFF     |\n");
    row(o->ref_set == 1, "| ref_set       | ON                 | Reference set processing         |\n");
    row(o->ref_sets_count > 0, "| ref_sets      | ON                 | Named reference set processing   |\n");
    row(o->part_layer == 1, "| Part Layers   | ON                 | Read only ents on visible layers |\n");
    row(o->part_layer == 2, "| Top Part Layer| ON                 | Top Part visible layers apply    |\n");
    row(o->part_layer == 0, "| Part Layers   | OFF                | Read entities on ALL layers      |\n");
    row(o->read_jt_parts == 1, "| Read JT parts | ON                 | Process JT sub assy parts        |\n");
    row(o->read_jt_parts == 0, "| Read JT parts | OFF                | No process of JT sub assy parts  |\n");
    if (o->port_no != 0)
        progress_options("| port_no       | %-7d            | Socket port number specified     |\n", o->port_no);
    row(o->read_lay_cat == 1, "| Layer cat     | ON                 | Read layer category settings     |\n");
    row(o->ref_set_part_name == 1, "| ref_set_pname | ON                 | Use ref_set name in part name    |\n");
    row(o->ref_set_part_name == 0, "| ref_set_pname | OFF                | Dont use ref_set name in partname|\n");
    if (o->single_ref_set)
        progress_options("| single_ref_set| %-18s | Use a single ref set name        |\n", o->single_ref_set);
    if (o->facet_ref_set)
        progress_options("| facet_ref_set | %-18s | Replacement for FACET ref set    |\n", o->facet_ref_set);
    if (o->force_ref_set)
        progress_options("| force_ref_set | %-18s | Force use of reference set       |\n", o->force_ref_set);
    row(o->read_facet == 1, "| read_facet    | ON                 | Read standalone facetted bodies  |\n");
    row(o->read_facet == 2, "| read_facet    | ON                 | Read ALL facetted bodies         |\n");
    row(o->read_facet == 0, "| read_facet    | OFF                | Don't read  facetted bodies      |\n");
    row(o->create_facet == 1, "| create_facet  | ON                 | Create ALL facetted bodies       |\n");
    row(o->create_facet == 3, "| create_facet  | ON                 | Create facet - if read body fails|\n");
    row(o->use_fsol2 == 1, "| Fsol2         | ON                 | Using (new) Fsol2 entity         |\n");
    row(o->use_fsol2 != 1 && o->fsol_cgr == 0, "| Fsol CGR      | OFF                | Fsol entity no CGR attribute     |\n");
    row(o->facet_solid_read == 0 && o->read_facet != 0,
        "| Facet sol read| OFF                | Dont read solids - just facets   |\n");
    row(o->regen_brep == 1, "| Regen brep    | ON                 | Regenerate brep from topology    |\n");
    row(o->heal_nx_read == 1, "| Heal NX       | ON                 | Try NX body healing              |\n");
    row(o->part_cleanup == 1, "| Clean NX part | ON                 | Clean up NX part                 |\n");
    row(o->pfd_views == 1, "| Publish\t\t| ON                 | Publsh for Disclosure\t\t\t|\n");
    row(o->pfd_views_filter == 1, "| Publish Filter| ON                 | Publish for Disclosure\t\t\t|\n");
    row(o->tag_solids == 1, "| Tag Solids   | ON                 | Add tag attr. to solid\t\t\t|\n");
    row(o->blank_pmi_numbers == 1, "| Blank PMI Nos| ON                 | Remove brackets and num \t\t\t|\n");
}

// Rows of the solid reading and the kind and form of the CATIA file.
void file_rows(const translator_option_state *o)
{
    row(o->ugdiags != 0, "| ugdiags       | ON                 | Print UG diagnostics             |\n");
    row(o->read_dittos == 1, "| ditto         | ON                 | Read Assembly Structure          |\n");
    row(o->read_dittos == 0, "| ditto         | OFF                | Explode Assembly Structure       |\n");
    row(o->read_nurbs == 1, "| Read NURBS    | ON                 | Read surfaces as NURBS surfaces  |\n");
    row(o->read_nurbs == 0, "| Read NURBS    | OFF                | Don't read surfaces as NURBS     |\n");
    row(o->prep_solid == 1, "| Prepare Solid | ON                 | Prepare solid faces/edges        |\n");
    row(o->prep_solid == 0, "| Prepare Solid | OFF                | Don't Prepare solid faces/edges  |\n");
    row(o->prep_solid == 2, "| Prepare Solid | LITE               | Prepare solid faces/edges (Lite) |\n");
    row(o->trim_face_surfs == 1, "| Surf trimming | ON                 | Trim ALL surfs to face extents   |\n");
    if (o->trim_face_surfs > 1) {
        row(true, "| Surf trimming | ON                 | Trim surfs to face extents       |\n");
        progress_options("|          tol  | %-7g            | extending surf by tol            |\n", o->trim_face_tol);
    } else if (o->trim_face_surfs == 0) {
        row(true, "| Surf trimming | OFF                | No Trim surfs to face extents    |\n");
        progress_options("|          tol  | %-7g            | except infinite surface types    |\n", o->trim_infinite_tol);
    }
    row(o->rd_native_edge == 1, "| native edges  | ON                 | Read native edge curve types     |\n");
    row(o->checksol == 1, "| checksol      | ON                 | Check PS solids before read      |\n");
    row(o->mergen == 0, "| set_mergen    | OFF                | Do NOT run MERGEN on PS bodies   |\n");
    if (o->surf_tol_given == 210597)
        progress_options("| surftol       | %-7g            | Tol for Blend and Offset Surfaces|\n", o->surf_tol);
    row(o->read_diags != 0, "| read_diags    | ON                 | Print read diagnostics           |\n");
    row(o->jt_read_diags != 0, "| jt_read_diags | ON                 | Print read diagnostics (JT)      |\n");
    row(o->force_cont == 1, "| force_cont    | ON                 | Force Continuity for facet       |\n");
    row(o->force_cont == 0, "| force_cont    | OFF                | Do NOT Force Continuity for facet|\n");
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
    if (o->output_kind == 4 && o->export_header_file)
        progress_options("| export_header | %-53s |\n", o->export_header_file);
    if (o->catia_version)
        progress_options("| version       | %3s                 | Produce a specific   CATIA model |\n", o->catia_version);
    row(o->mvs == 0, "| mvs           | OFF                | Produce a UNIX (AIX) CATIA model |\n");
    row(o->mvs == 1, "| mvs           | ON                 | Produce a Mainframe (MVS) model  |\n");
    row(o->catia_v3 == 0, "| catiav3       | OFF                | Produce a CATIA V4 model         |\n");
    row(o->catia_v3 == 3697, "| catiav3       | ON                 | Produce a CATIA V3 model         |\n");
    if (o->surfopt == 1)
        progress_options("| surfopt       | %-7g            | Tolerance - Surface Optimisation |\n", o->surfopt_tol);
    if (o->maxtol_given == 30696)
        progress_options("| maxtol        | %-7g            | Maximum Tolerance-Solid Facetting|\n", o->maxtol);
    if (o->mdim_given == 210797) {
        if (o->mdim_units == 1)
            progress_options("| mdim          | %-7g mm         | Model Dimension Value            |\n", o->model_dimension);
        else if (o->mdim_units == 2)
            progress_options("| mdim          | %-7g inches     | Model Dimension Value            |\n", o->model_dimension);
        else
            progress_options("| mdim          | %-7g part units | Model Dimension Value            |\n", o->model_dimension);
    }
    if (!o->start_part_file.empty())
        progress_options("| startpart     | %-18s | Start Part File name             |\n", o->start_part_file.c_str());
    if (!o->start_part_prefix.empty())
        progress_options("| startpartprefix| %-17s | Start Part Prefix File name    |\n", o->start_part_prefix.c_str());
    if (o->talven_min == 1)
        progress_options("| talven_opt    | MIN-PATCH %6.4f   | Refit with minimum patch width   |\n", o->min_patch_width);
    row(o->solide != 0, "| solide        | ON                 | Create solide's                  |\n");
    row(o->solidm != 0, "| solidm        | ON                 | Create solidm's                  |\n");
    row(o->override_colour != 0, "| colour table  | Stored             | Stores RGB values                |\n");
    row(o->create_nurbs != 0, "| create nurbs  | True               | Creates nurbs                    |\n");
    row(o->keep_tmp_files != 0, "| Keep tmp/files| True               | Keeps temporary files            |\n");
    row(o->no_signal_trap != 0, "| No Signal Trap| True               | Signal trapping not invoked      |\n");
    row(o->create_edge_curves != 0, "| Edge curves   | Created            | Create geometric edge curves     |\n");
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
        progress_options("| Plane type    | %s| Solid plane boundary type    |\n", line_type_word(o->plane_boundary_type, 0));
    row(o->surf_boundary == 0, "| Surf boundary | Invisible          | Display surface boundary         |\n");
    row(o->surf_boundary_pick == 1, "| Surf b pick   | Pick               | No pick surface boundary         |\n");
    if (o->surf_boundary_type != 0)
        progress_options("| Surf b type   | %s| Displayed surface boundary type  |\n", line_type_word(o->surf_boundary_type, 0));
    if (o->surf_isoparms_nu != 1)
        progress_options("| Surf nu parms | %-5d            | Surface isoparms along u      |\n", o->surf_isoparms_nu);
    if (o->surf_isoparms_nv != 1)
        progress_options("| Surf nv parms | %-5d            | Surface isoparms along v      |\n", o->surf_isoparms_nv);
    row(o->surf_isoparm_pick != 1, "| Surf i pick   | Pick off           | Pick surface isoparms            |\n");
    if (o->surf_isoparm_type != 2)
        progress_options("| Surf i type   | %s| Displayed surface isoparm type   |\n", line_type_word(o->surf_isoparm_type, 0));
    row(o->face_ids == 1, "| Face ids      | Displayed          | Display face ids                 |\n");
    row(o->face_boundary == 0, "| Face boundary | Invisible          | Display face boundary         |\n");
    row(o->face_boundary_pick == 1, "| Face b pick   | Pick                 | No pick face boundary              |\n");
    if (o->face_boundary_type != 0)
        progress_options("| Face b type   | %s| Displayed face boundary type     |\n", line_type_word(o->face_boundary_type, 0));
    if (o->face_isoparms_nu != 1)
        progress_options("| Face nu parms | %-5d            | Face isoparms along u      |\n", o->face_isoparms_nu);
    if (o->face_isoparms_nv != 1)
        progress_options("| Face nv parms | %-5d            | Face isoparms along v      |\n", o->face_isoparms_nv);
    row(o->face_isoparm_pick != 1, "| Face i pick   | No Pick              | Pick face isoparms              |\n");
    row(o->mask_face_surfaces != 1, "| Face surface  | Mask Off             | Don't Mask face surfaces        |\n");
    if (o->face_isoparm_type != 1)
        progress_options("| Face i type   | %s| Displayed face isoparm type      |\n", line_type_word(o->face_isoparm_type, 0));
    row(o->point_ids == 1, "| Point ids     | Displayed          | Display point ids                |\n");
    if (o->point_type != 0)
        progress_options("| Point type    | %s| Displayed point type             |\n", point_type_word(o->point_type));
    if (o->line_type != 0)
        progress_options("| Line type     | %s| Displayed line type              |\n", line_type_word(o->line_type, 1));
    if (o->curve_type != 0)
        progress_options("| Curve type    | %s| Displayed curve type             |\n", line_type_word(o->curve_type, 1));
    if (o->thickness != 2)
        progress_options("| Thickness     | %-7g            | Thickness                        |\n", o->thickness / 10.0);
    // Codes the writers do not know are shown as Unknown and set back to 0.
    if (o->draw_point_type != 0) {
        progress_options("| Draw Point type | %s| Displayed draw point type dot   |\n", point_type_word(o->draw_point_type));
        if (o->draw_point_type < 1 || o->draw_point_type > 3)
            o->draw_point_type = 0;
    }
    if (o->draw_line_type != 0) {
        progress_options("| Draw Line type | %s| Displayed draw line type solid   |\n", line_type_word(o->draw_line_type, 1));
        if (o->draw_line_type < 1 || o->draw_line_type > 4)
            o->draw_line_type = 0;
    }
    if (o->draw_curve_type != 0) {
        progress_options("| Draw Curve type | %s| Displayed draw curve type solid  |\n", line_type_word(o->draw_curve_type, 1));
        if (o->draw_curve_type < 1 || o->draw_curve_type > 4)
            o->draw_curve_type = 0;
    }
    if (o->draw_thickness != 2)
        progress_options("| Draw Thickness | %-7g            | Draw Thickness 0.2mm                |\n", o->draw_thickness / 10.0);
    row(o->face_colours == 1, "| Face colours  | Used               | Display face colours             |\n");
    row(o->default_colours == 1, "| Entity colour | Set to default     | Make entities use default colour |\n");
    if (o->font_file)
        progress_options("| Font file     | %53s !\n", o->font_file);
    row(o->create_skins != 0, "| Skin Create   | On                 | Create *SKI for open solids      |\n");
    row(o->create_skins == 0, "| Skin Create   | Off                | Create *FAC for open solids      |\n");
    row(o->shade_faces != 0, "| Shade Faces   | On                 | Shade faces for open solids      |\n");
    row(o->plane_create == 0, "| Plane Surfs   | Off                | Don't conv 2x2 psurfs to planes  |\n");
}

// Rows of the surface, solid and drafting output.
void output_rows_catia(const translator_option_state *o)
{
    if (std::fabs(o->pcurve_to_arc_tol - 0.0001) < 0.000001)
        progress_options("| pcurve_to_arc | %-7g            | Tolerance - Pcurve to Arc conv   |\n", o->pcurve_to_arc_tol);
    if (o->ident_curve_tol > 0)
        progress_options("| Ident crve tol| %-7g            | Tolerance - Identical Curves     |\n", o->ident_curve_tol);
    if (o->catia_fillet == 1) {
        if (o->catia_fillet_tol > 0)
            progress_options("| Catia fillet  | ON Tol %-7g     | Recognize and replace fillets    |\n", o->catia_fillet_tol);
        else
            row(true, "| Catia fillet  | ON                 | Recognize and replace fillets    |\n");
    }
    row(o->trim_face_surfs_catia == 1, "| Surf trimming | ON                 | Trim surfs to face extents       |\n");
    if (o->sew_check == 1)
        progress_options("| Sew Checking  | ON Tol %-11g | Check edge sewing to model dim   |\n", o->model_dimension * 0.00001);
    else if (o->sew_check == 2)
        progress_options("| Sew Checking  | ON Tol %-7g     | Check edge sewing to tolerance   |\n", o->sew_check_tol);
    row(o->tag_names == 1, "| Tag names     | ON                 | Tag names will be written        |\n");
    row(o->nsmooth == 1, "| Nsmooth       | ON                 | Use new edge nsmooth algorythm   |\n");
    row(o->routed == 0, "| routed        | OFF                | Dont write routed geometry BREP  |\n");
    row(o->routed == 1, "| routed        | NO INNER RADIUS    | Ignore routed inner radius       |\n");
    row(o->routed == 2, "| routed        | ON                 | Write routed geometry as BREP    |\n");
    progress_options("| facet_colour  | %s                | Write separate facet colours     |\n",
                     o->facet_colour != 0 ? "ON " : "OFF");
    row(o->draw_symbols != 0, "| draw_symdols  | ON                 | Create dimensions draw syms      |\n");
    if (o->draw_layer >= 0)
        progress_options("| draw_layer    | %-5d              | Create dimensions on layer       |\n", o->draw_layer);
    row(o->draw_lines != 0, "| draw_lines    | ON                 | Create draw symbols on layer     |\n");
    row(o->draw_nfigs != 0, "| draw_nfigs    | ON                 | Create draw symbols for NFIGS    |\n");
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
    translator_option_state *o = &translator_options;
    option_table_opening();
    option_table_run_rows(mask_file, o->draft_name, o->entity_mask, o->layer_mask);
    option_table_output_rows(0);
    read_leg_rows(o);
    file_rows(o);
    display_rows(o);
    output_rows_catia(o);
    option_table_closing();
}
