// The rows of the option table that show how the NX part is read (names,
// assemblies, PMI, views, attributes, reference sets, layers, facets and
// solids): the same rows for every program and read leg of the family
// that reads NX.
#include "frame/run/option_table.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cmath>

namespace {
// Short local name for the header's macro. The text argument is passed as a format string, so a
// literal percent sign in a row would have to be doubled. Rows appear in the order of the
// statements, and a value that no condition tests for leaves its row out.
#define row OPTION_TABLE_ROW

// The PMI rows, while PMI is read.
void pmi_rows(const translator_option_state *o)
{
    // Tested against zero, unlike the neighbouring switches that compare with 1, so a value such
    // as 2 or -1 also shows the row.
    row(o->read_assy_pmi != 0, "| Assy PMI      | ON                 | Read Assembly level PMI          |\n");
    // The text angle rows belong to the flip check, so they appear only beneath an active orient
    // row. With orient_pmi_in_view 0 the single OFF row further down stands for the whole group.
    if (o->orient_pmi_in_view == 1) {
        row(true, "| PMI orient    | ON                 | Orient of PMI checked in views   |\n");
        row(o->use_pmi_text_angle == 1, "| PMI Text angle| ON                 | Use PMI text angle in flip check |\n");
        // Complement of the test above: exactly one of the two angle rows is printed, and any
        // value other than 1 reads as OFF.
        row(o->use_pmi_text_angle != 1, "| PMI Text angle| OFF                | No PMI text angle in flip check  |\n");
    }
    row(o->orient_pmi_in_view == 0, "| PMI orient    | OFF                | View Orient of PMI NOT checked   |\n");
    // Zero or a negative value prints nothing. Among positive values only 2 selects the "old and
    // new" text; 1 or 3 gives "only new". The conditional expression picks between two complete
    // rows, so the chosen text still serves as its own format.
    if (o->pmi_assoc > 0)
        row(true, o->pmi_assoc == 2 ? "| PMI assoc     | ON                 | Use old and new PMI associativity|\n"
                                    : "| PMI assoc     | ON                 | Use only new PMI associativity   |\n");
    // The label changes with the state: 1 prints "PMI pcurves" ON, 0 prints "PMI curves" OFF. A
    // search of the progress file for one label finds only one of the two states.
    row(o->pmi_pcurves == 1, "| PMI pcurves   | ON                 | Store PMI graphics as Pcurves    |\n");
    row(o->pmi_pcurves == 0, "| PMI curves    | OFF                | Store PMI graphics as lines/arcs |\n");
    row(o->basic_leaders == 1, "| Basic Leaders | ON                 | Old method leader creation       |\n");
    row(o->pmi_assoc_body_prefer == 1, "| PMI Body assoc| ON                 | PMI Body association preferred   |\n");
    // A limit of zero or less has no row. The number is left-justified in 7 characters, which with
    // the fixed blanks fills the 20-character value cell; 2500 gets three blanks of padding, while
    // a number of 8 digits pushes the rest of the row one place to the right.
    if (o->pmi_assoc_limit > 0)
        progress_options("| PMI assoc max | %-7d            | PMI association limit            |\n",
                         o->pmi_assoc_limit);
    // The origin and keep rows depend on trimming, so they are nested here and vanish when
    // trimming is off. The OFF row after the block carries a different label, "sec body trim".
    if (o->trim_section_bodies == 1) {
        row(true, "| Xsec body trim| ON                 | Sectioned bodies trimmed         |\n");
        // The offset is a floating-point value, so it is compared with a small threshold instead
        // of zero. The absolute value lets negative offsets through: -0.5 is printed, 0.0000005 is
        // not.
        if (o->xsec_org_adjust == 1 && std::fabs(o->xsec_org_offset) > 0.000001)
            progress_options("| Xsec org adj  | %-7g            | Section origin adjust            |\n",
                             o->xsec_org_offset);
        row(o->keep_trim_bodies == 1, "| Xsec body keep| ON                 | All Sectioned bodies kept        |\n");
        row(o->keep_trim_bodies == 0, "| Xsec body keep| OFF                | Sectioned bodies removed         |\n");
    }
    row(o->trim_section_bodies == 0, "| sec body trim | OFF                | NO Sectioned bodies trimmed      |\n");
    row(o->create_datum_plane_border == 1,
        "| dplane lines  | ON                 | Create datum plane boundary lines|\n");
    row(o->create_datum_plane_border == 0,
        "| dplane lines  | OFF                | NO datum plane boundary lines    |\n");
    row(o->calc_dim_extents == 1, "| dim extents   | ON                 | Calc dim extents from graphics   |\n");
}

// The rows that upload_KBN stands for.
void nx_read_view_rows(const translator_option_state *o)
{
    // Only this exact value turns the row on; a plain 1 prints nothing. The same holds for
    // old_dims on the next line.
    row(o->rddim_diags == 271197, "| rddim_diags   | ON                 | Print 2D read diagnostics        |\n");
    row(o->old_dims == 30298, "| old_dims      | ON                 | Create GCO old dimensions (obsol)|\n");
    row(o->read_names == 1, "| read_name     | ON                 | Read (+ store) NX entity names   |\n");
    row(o->read_translucency == 1, "| Translucency  | ON                 | Read body/face value from NX     |\n");
    row(o->read_arrangements == 1, "| Arrangements  | ON                 | Process assembly arrangements    |\n");
    row(o->read_arrangements == 0, "| Arrangements  | OFF                | Default assembly arrangements    |\n");
    // Three states: with 2 the value cell stays blank because the setting comes from elsewhere, 1
    // and 0 print ON and OFF. Another value prints no Section Cap row.
    row(o->show_cap == 2, "| Section Cap   |                    | Settings read from Check Box     |\n");
    row(o->show_cap == 1, "| Section Cap   | ON                 | Always show section cap          |\n");
    row(o->show_cap == 0, "| Section Cap   | OFF                | Never show section cap           |\n");
    // The label follows the value: 2 prints "Inst Colour" with a blank cell, while 1 and 0 print
    // "Body Colour" with the sense reversed. So instance_colour 1 shows Body Colour OFF, and 0
    // shows it ON.
    row(o->instance_colour == 2, "| Inst Colour   |                    | Derive instance/Body colours     |\n");
    row(o->instance_colour == 1, "| Body Colour   | OFF                | Use instance colours if set      |\n");
    row(o->instance_colour == 0, "| Body Colour   | ON                 | Use Body (not instance) colours  |\n");
    row(o->read_blank == 1, "| read_blank    | ON                 | Read blanked entities            |\n");
    row(o->use_assy_original_layer == 0, "| Assy Layer    | OFF                | No check of assy layer setting   |\n");
    row(o->use_assy_original_layer == 1, "| Assy Layer    | ON                 | Check (Orig) assy layer setting  |\n");
    row(o->read_pmi == 1, "| PMI Read      | Rendered           | Read PMI as rendered             |\n");
    row(o->read_pmi == 2, "| PMI Read      | Semantic           | Read PMI as semantic             |\n");
    row(o->read_pmi == 3, "| PMI Read      | Linked             | Read PMI as rendered + semantic  |\n");
    // Any positive read_pmi brings in the detail rows, whichever mode row was printed above; with
    // 0 neither a mode row nor a detail row appears.
    if (o->read_pmi > 0)
        pmi_rows(o);
    row(o->read_views < 1, "| Read Views    | OFF                | No reading of 3D views           |\n");
    // Exact complement of the OFF test above, so one Read Views row is always printed when this
    // function runs. The exploded, fit, standard view and mask rows are left out when views are
    // not read.
    if (o->read_views >= 1) {
        row(true, "| Read Views    | ON                 | Read 3D views                    |\n");
        row(o->read_exploded_views >= 1, "| Exploded Views| ON                 | Read of 3D exploded view data    |\n");
        row(o->read_exploded_views < 1, "| Exploded Views| OFF                | NO read of 3D exploded view data |\n");
        row(o->view_fitting == 0, "| Fit View      | OFF                | Don't Fit the View before read   |\n");
        row(o->view_fitting == 1, "| Fit View      | ON                 | Fit the View before read         |\n");
        row(o->view_fitting == 2, "| Fit View Saved| ON                 | Fit the View As Saved before read|\n");
        // The field says "ignore" but the row says "read", so the sense is inverted: 0 prints ON
        // and 1 prints OFF.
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
    // Tested as "not 1" so that every value yields a row, as for the null attrs below. Pairs that
    // test 1 and 0 separately stay silent for other values.
    row(o->read_system_attrs != 1, "| system attrs  | OFF                | No read of NX system attrs       |\n");
    row(o->read_null_attrs == 1, "| null attrs    | ON                 | Read NX null value attrs         |\n");
    row(o->read_null_attrs != 1, "| null attrs    | OFF                | No read of NX null value attrs   |\n");
    row(o->read_expressions == 1, "| expressions   | ON                 | Read NX part expressions         |\n");
    row(o->internal == 1, "| internal      | ON                 | Export as loaded from NX         |\n");
    row(o->ref_set == 0, "| ref_set       | OFF                | Reference set processing OFF     |\n");
    row(o->ref_set == 1, "| ref_set       | ON                 | Reference set processing         |\n");
    // Independent of the ref_set rows above: a positive count adds this row whether ref_set is 0
    // or 1.
    row(o->ref_sets_count > 0, "| ref_sets      | ON                 | Named reference set processing   |\n");
    row(o->part_layer == 1, "| Part Layers   | ON                 | Read only ents on visible layers |\n");
    row(o->part_layer == 2, "| Top Part Layer| ON                 | Top Part visible layers apply    |\n");
    row(o->part_layer == 0, "| Part Layers   | OFF                | Read entities on ALL layers      |\n");
    row(o->read_jt_parts == 1, "| Read JT parts | ON                 | Process JT sub assy parts        |\n");
    row(o->read_jt_parts == 0, "| Read JT parts | OFF                | No process of JT sub assy parts  |\n");
    // Zero means no port was given; any other number, even a negative one, is printed.
    if (o->port_no != 0)
        progress_options("| port_no       | %-7d            | Socket port number specified     |\n", o->port_no);
    row(o->read_lay_cat == 1, "| Layer cat     | ON                 | Read layer category settings     |\n");
    row(o->ref_set_part_name == 1, "| ref_set_pname | ON                 | Use ref_set name in part name    |\n");
    row(o->ref_set_part_name == 0, "| ref_set_pname | OFF                | Dont use ref_set name in partname|\n");
    // A null pointer means the option is not set, and the test keeps it from reaching %s. Names
    // are padded to 18 characters but not cut, so a longer one widens the row. The next two names
    // work the same way.
    if (o->single_ref_set)
        progress_options("| single_ref_set| %-18s | Use a single ref set name        |\n", o->single_ref_set);
    if (o->facet_ref_set)
        progress_options("| facet_ref_set | %-18s | Replacement for FACET ref set    |\n", o->facet_ref_set);
    if (o->force_ref_set)
        progress_options("| force_ref_set | %-18s | Force use of reference set       |\n", o->force_ref_set);
    row(o->read_facet == 1, "| read_facet    | ON                 | Read standalone facetted bodies  |\n");
    row(o->read_facet == 2, "| read_facet    | ON                 | Read ALL facetted bodies         |\n");
    row(o->read_facet == 0, "| read_facet    | OFF                | Don't read  facetted bodies      |\n");
    // Only 1 and 3 have a row here; other values, 0 included, print nothing, so there is no OFF
    // row.
    row(o->create_facet == 1, "| create_facet  | ON                 | Create ALL facetted bodies       |\n");
    row(o->create_facet == 3, "| create_facet  | ON                 | Create facet - if read body fails|\n");
    row(o->use_fsol2 == 1, "| Fsol2         | ON                 | Using (new) Fsol2 entity         |\n");
    // The CGR row is shown only while Fsol2 is not in use, so at most one of these two Fsol rows
    // appears.
    row(o->use_fsol2 != 1 && o->fsol_cgr == 0,
        "| Fsol CGR      | OFF                | Fsol entity no CGR attribute     |\n");
    // "Just facets" applies only when facets are read at all, hence the second condition: with
    // read_facet 0 the row is dropped even if facet_solid_read is 0.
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

}  // namespace

// Dereferences o at once, so it must not be null. Either the single KBN row or the full group from
// nx_read_view_rows comes first; the diagnostics, structure, solid, surface and tolerance rows
// follow in both cases.
void option_table_nx_read_rows(const translator_option_state *o)
{
    // Only the value 1 selects the short form; any other value prints the detailed rows.
    if (o->upload_KBN == 1) {
        row(true, "| KBN upload    | ON                 | Upload files for KBN             |\n");
    } else {
        nx_read_view_rows(o);
    }
    row(o->ugdiags != 0, "| ugdiags       | ON                 | Print UG diagnostics             |\n");
    row(o->read_dittos == 1, "| ditto         | ON                 | Read Assembly Structure          |\n");
    row(o->read_dittos == 0, "| ditto         | OFF                | Explode Assembly Structure       |\n");
    row(o->read_nurbs == 1, "| Read NURBS    | ON                 | Read surfaces as NURBS surfaces  |\n");
    row(o->read_nurbs == 0, "| Read NURBS    | OFF                | Don't read surfaces as NURBS     |\n");
    row(o->prep_solid == 1, "| Prepare Solid | ON                 | Prepare solid faces/edges        |\n");
    row(o->prep_solid == 0, "| Prepare Solid | OFF                | Don't Prepare solid faces/edges  |\n");
    row(o->prep_solid == 2, "| Prepare Solid | LITE               | Prepare solid faces/edges (Lite) |\n");
    // Value 1 is the "ALL" form and prints no tolerance row. The chain below takes the rest, so a
    // value of 1 enters neither of its branches.
    row(o->trim_face_surfs == 1, "| Surf trimming | ON                 | Trim ALL surfs to face extents   |\n");
    // Each branch prints a second row with its own tolerance: 2 with trim_face_tol 0.5 shows ON
    // and then 0.5, while 0 shows OFF and then trim_infinite_tol. Negative values print nothing.
    if (o->trim_face_surfs > 1) {
        row(true, "| Surf trimming | ON                 | Trim surfs to face extents       |\n");
        progress_options("|          tol  | %-7g            | extending surf by tol            |\n", o->trim_face_tol);
    } else if (o->trim_face_surfs == 0) {
        row(true, "| Surf trimming | OFF                | No Trim surfs to face extents    |\n");
        progress_options("|          tol  | %-7g            | except infinite surface types    |\n",
                         o->trim_infinite_tol);
    }
    row(o->rd_native_edge == 1, "| native edges  | ON                 | Read native edge curve types     |\n");
    row(o->checksol == 1, "| checksol      | ON                 | Check PS solids before read      |\n");
    // Only the switched-off state is reported; any nonzero mergen leaves no row.
    row(o->mergen == 0, "| set_mergen    | OFF                | Do NOT run MERGEN on PS bodies   |\n");
    // The tolerance is printed only when surf_tol_given holds exactly this value; a general
    // nonzero flag is not enough.
    if (o->surf_tol_given == 210597)
        progress_options("| surftol       | %-7g            | Tol for Blend and Offset Surfaces|\n", o->surf_tol);
    row(o->read_diags != 0, "| read_diags    | ON                 | Print read diagnostics           |\n");
    row(o->jt_read_diags != 0, "| jt_read_diags | ON                 | Print read diagnostics (JT)      |\n");
}
