// The option tables of the loaded-part exports: the family's run and
// output rows, the NX read rows and the rows of the target's own output.
#include "plugin/options/option_tables.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/run/option_table.h"

namespace {
// A row takes a condition and a finished line of fixed width. Lines that carry a value go through
// progress_options instead, with the condition written out around them.
#define row OPTION_TABLE_ROW

// This writes to translator_options, so the print functions that call it change the state as well
// as show it: read_views 0 with read_exploded_views 1 leaves both at 0.
void views_rule(void)
{
    if (translator_options.read_views < 1)
        translator_options.read_exploded_views = 0;
}

// Opening, the rows every target shows, the target's rows and closing.
void print_table(const char *mask_path, void (*target_rows)(const translator_option_state *o))
{
    translator_option_state *o = &translator_options;
    option_table_opening();
    option_table_run_rows(mask_path, o->draft_name, o->entity_mask, o->layer_mask);
    option_table_output_rows(1);
    option_table_nx_read_rows(o);
    // Null stands for a target without rows of its own, as print_options_catia5 passes; its table
    // is then the shared rows alone.
    if (target_rows)
        target_rows(o);
    option_table_closing();
}

void gco_rows(const translator_option_state *o)
{
    row(o->ascii == 1, "| ascii         | ON                 | Produce ASCII GCO file           |\n");
    row(o->ascii == 0, "| binary        | ON                 | Produce BINARY GCO file          |\n");
    // The tolerance shown is surf_facet_tol, the same member that holds the surface facet
    // tolerance. At 0.05 the row reads 0.05 padded to seven characters; zero or a negative value
    // gives the default row instead.
    if (o->zym_prep == 1) {
        if (o->surf_facet_tol > 0)
            progress_options("| zym_prep tol  | %-7g            | Prepare rendering data           |\n",
                             o->surf_facet_tol);
        else
            row(true, "| zym_prep      | ON (default tol)   | Prepare rendering data           |\n");
    }
    // The three values exclude each other, so at most one row appears; a value outside 1 to 3
    // prints none.
    row(o->force_units == 1, "| force_units   | MM                 | Set model units as MM            |\n");
    row(o->force_units == 2, "| force_units   | INCH               | Set model units as INCHES        |\n");
    row(o->force_units == 3, "| force_units   | M                  | Set model units as METERS        |\n");
}

// The output type picks one row, and type 3 picks it by publish mode. An unknown type prints no
// row, but the template and argument lines below still follow.
void pdf3d_rows(const translator_option_state *o)
{
    switch (o->g_3dpdf_outputType) {
    case 0:
        row(true, "| 3dpdf_saveas  | ON                 | Output PDF file                  |\n");
        break;
    case 1:
        row(true, "| 3dpdf_template| ON                 | Output PDF, using template file  |\n");
        break;
    case 2:
        row(true, "| 3dpdf_report  | ON                 | Output PDF, PMI report           |\n");
        break;
    case 3:
        switch (o->g_3dpdf_publishMode) {
        case 2:
            row(true, "| publish       | STD                | Default Publish Templated Used   |\n");
            break;
        case 4:
            row(true, "| publish       | PRC                | Publish Into A PRC File          |\n");
            break;
        case 5:
            row(true, "| publish       | U3D                | Publish Into A U3D File          |\n");
            break;
        case 6:
            row(true, "| publish       | HTML5              | Publish Into A HTML5 File        |\n");
            break;
        // A mode other than 2, 4, 5 and 6 shows the template file, or STD without one. The width
        // 53 spans the last two columns (19 + 1 + 34 = 54, less the blank before the bar); a
        // longer name pushes the bar to the right.
        default:
            progress_options("| publish       | %53s |\n", o->g_3dpdf_templateFile ? o->g_3dpdf_templateFile : "STD");
            break;
        }
        break;
    default:
        break;
    }
    if (o->g_3dpdf_templateDir)
        progress_options("| 3dpdf_template_dir : %s\n", o->g_3dpdf_templateDir);
    // Type 3 is left out because its file belongs to the publish row, which shows it only in the
    // default case above.
    if (o->g_3dpdf_templateFile && o->g_3dpdf_outputType != 3)
        progress_options("| g_3dpdf_templateFile : %s\n", o->g_3dpdf_templateFile);
    if (o->g_3dpdf_saveasArgs)
        progress_options("| 3dpdf_saveas_args : %s\n", o->g_3dpdf_saveasArgs);
}

void cadds_rows(const translator_option_state *o)
{
    // The tolerance is shown only together with the option it belongs to.
    if (o->simplify_cadds > 0) {
        row(true, "| simplify_cadds| ON                 | Simplify rational geometry       |\n");
        progress_options("| simplify tol  | %-7g            | Simplify option tolerance        |\n",
                         o->simplify_cadds_tol);
    }
    row(o->split_brep_faces > 0, "| split_brep_fac| ON                 | Split brep faces                 |\n");
    row(o->single == 1, "| single        | ON                 | Single precision part required   |\n");
    row(o->asd == 1, "| asd           | ON                 | Convert curves/surfaces to ASD   |\n");
    row(o->cadds5 > 0, "| cadds5        | ON                 | Create CADDS5 database           |\n");
    row(o->textstruct == 0, "| binstruct     | ON                 | Write Structure to an _db        |\n");
    row(o->textstruct == 1, "| textstruct    | ON                 | Write Structure to an _ps        |\n");
    row(o->ps_attr == 1, "| ps_attr       | ON                 | Write user attributes to _ps     |\n");
    row(o->instance_only == 1, "| VESK          | ON                 | Write Attributes as INSTANCE     |\n");
    // Here and for prep_sols one exact number means on; another value, 1 included, prints no row.
    row(o->norefit2d == 141196, "| norefit2d     | ON                 | Don't refit 2d edges from 3d     |\n");
    row(o->prep_sols == 80102, "| prep_sols     | ON                 | Prepare solids                   |\n");
    row(o->ref_assy_write != 0, "| ref_assy_write| ON                 | Write Reference Assemblies       |\n");
    // These two conditions are opposites, so exactly one of the rows is printed, unlike the
    // structure rows above, where a value other than 0 or 1 prints neither.
    row(o->ext_strip == 0, "| part ext strip| OFF                | Do not strip part extensions     |\n");
    row(o->ext_strip != 0, "| part ext strip| ON                 | Strip part extensions            |\n");
}
}  // namespace

// The views rule is not applied here: ug_gco_options applies it on each of its return paths, so a
// state set up there already keeps it.
void print_options_gco(const char *mask_path)
{
    print_table(mask_path, gco_rows);
}

void print_options_3dpdf(const char *mask_path)
{
    // Has to come before print_table, which hands the state to the NX read rows; afterwards the
    // table could show exploded views that the rule then turns off.
    views_rule();
    print_table(mask_path, pdf3d_rows);
}

void print_options_cadds(const char *mask_path)
{
    views_rule();
    print_table(mask_path, cadds_rows);
}

void print_options_catia5(const char *mask_path)
{
    views_rule();
    print_table(mask_path, nullptr);
}
