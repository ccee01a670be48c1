// The settings the per-part driver takes before it writes: CATIA's limits
// on the output name, the side file names, MVS and drafting, the start part
// of a prefix, the model dimension and tolerances in model units, the debug
// level of PUTCATDEBUG, the source id label, the display standards.
#include "frame/v4write/part_driver.h"

#include "catia4_read/file/text_fields.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_text.h"
#include "catia4_write/file/write_state.h"
#include "frame/v4write/run_start_part.h"
#include "frame/v4write/run_write_state.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

// Checks and settles what a run needs before its model is written: the output name, the start
// part, and the lengths that depend on the model unit. Most functions read translator_options and
// put their result back there, so units_factor (millimetres per model unit) must be final before
// the start part, dimension and display functions run. A negative tolerance means "not given" and
// is replaced by a default. The model dimension is kept in model_dim as well as returned.
double model_dim = 0.0;

namespace {
enum { SESSION_DIRECTORY_LIMIT = 44, BASE_NAME_LIMIT = 80 };

// The last '.' after the index of the separator, or -1.
int extension_dot(const char *path, int separator)
{
    // The search starts behind the separator, so a dot in a folder name does not count:
    // "v1.2/part" gives -1. A separator of -1 starts it at the first character.
    const char *dot = strrchr(path + separator + 1, '.');
    return dot ? static_cast<int>(dot - path) : -1;
}
}  // namespace

int last_dir_separator(const char *path)
{
    if (!path)
        return -1;
    // The length of the folder part is also the index of the separator behind it: 3 for
    // "out/part.model". A length equal to the whole path means there is no separator.
    size_t directory = strlen(util_path_dir(path));
    return directory < strlen(path) ? static_cast<int>(directory) : -1;
}

int check_catia_output_name(char *catia_file, int output_kind)
{
    int separator = last_dir_separator(catia_file);
    if (output_kind == CAT_OUT_SESSION && separator > SESSION_DIRECTORY_LIMIT) {
        // The index equals the folder's length, so 44 characters pass and 45 are refused. The cut
        // leaves only the folder for the messages, and the caller's buffer stays cut after this
        // return.
        catia_file[separator] = '\0';
        screen_print(
            "\nError: Unable to create session file because directory\n        %s\n       exceeds CATIA "
            "limit (44 chars)\n",
            catia_file);
        progress_error("\n");
        progress_error(
            "Error: Unable to create session file because directory\n        %s\n       exceeds "
            "CATIA limit (44 chars)\n",
            catia_file);
        return WR_MODEL_NAME_LIMIT;
    }
    int dot = extension_dot(catia_file, separator);
    if (output_kind == CAT_OUT_PS_ASSY) {
        // The base name only: the folders are the user's and exist under
        // their own names (lowered, they name another tree, or none).
        util_lowercase(catia_file + separator + 1);
    } else if (output_kind == CAT_OUT_SESSION) {
        // Only the base name is raised, up to its last dot: "out/part.model" becomes
        // "out/PART.model". Changing case keeps the length, so dot stays valid for the limit
        // below.
        int end = dot >= 0 ? dot : static_cast<int>(strlen(catia_file));
        for (int i = separator + 1; i < end; i++)
            catia_file[i] = static_cast<char>(toupper(static_cast<unsigned char>(catia_file[i])));
    }
    int base_end = dot >= 0 ? dot : static_cast<int>(strlen(catia_file));
    // The extension is not counted: a base name of 79 characters passes, one of 80 is refused.
    if (base_end - (separator + 1) >= BASE_NAME_LIMIT) {
        screen_print("\nError: file name exceeds CATIA 80 character limit\n       %s\n", catia_file);
        progress_error("\n");
        progress_error("Error: file name exceeds CATIA 80 character limit\n       %s\n", catia_file);
        return WR_MODEL_NAME_LIMIT;
    }
    return 0;
}

void make_side_file_name(const char *catia_file, const char *extension, char *out, int size)
{
    out[0] = '\0';
    int dot = -1;
    // Runs backwards to find the last dot and stops before index 0, so a name whose only dot is
    // its first character has no extension. out is then left empty.
    for (int i = static_cast<int>(strlen(catia_file)) - 1; i >= 1 && dot < 0; i--)
        if (catia_file[i] == '.')
            dot = i;
    if (dot < 0)
        return;
    // The extension brings its own dot: "out/part.model" with ".log" gives "out/part.log". A
    // result longer than size is cut.
    snprintf(out, static_cast<size_t>(size), "%.*s%s", dot, catia_file, extension);
}

void check_mvs_draft_mode(void)
{
    translator_option_state &o = translator_options;
    if (!o.mvs || o.draft_mode <= 0)
        return;
    screen_print("\nCreation of MVS 2D is not allowed defaulting to AIX\n\n");
    progress_error("\n");
    progress_error("Creation of MVS 2D is not allowed defaulting to AIX\n\n");
    // MVS gives way and the draft mode stays as it was set.
    o.mvs = 0;
}

void report_start_part_code(int code, const char *path)
{
    char message[1200];
    switch (code) {
    case 0:
        progress_options("\n");
        progress_continue("Using start part %s\n", path);
        return;
    case 1:
        snprintf(message, sizeof message, "Error STARTPART %s not defined\n", path);
        break;
    case 2:
        snprintf(message, sizeof message, "Error failed to open STARTPART %s\n", path);
        break;
    case 3:
        snprintf(message, sizeof message, "Error failed to read STARTPART %s\n", path);
        break;
    case 6:
        snprintf(message, sizeof message, "Error STARTPART not valid format\n");
        break;
    case 8:
        snprintf(message, sizeof message, "Error STARTPART not valid option\n");
        break;
    default:
        snprintf(message, sizeof message, "Error reading STARTPART %s\n", path);
        break;
    }
    // The finished message goes through "%s", so that a percent sign in the path is not read as a
    // format.
    screen_print("\n%s", message);
    if (code == 1)
        progress_error("\n");
    else
        progress_options("\n");
    progress_continue("%s", message);
    if (code == 6)
        close_start_part();
}

void open_prefix_start_part(void)
{
    translator_option_state &o = translator_options;
    // A start part named outright wins over the prefix. The name made below stays in the option
    // even when the file is refused, so a second call returns here.
    if (!o.start_part_file.empty() || o.start_part_prefix.empty())
        return;
    // A prefix "std" gives "std_in.model" for an inch run and "std_mm.model" for any other unit.
    o.start_part_file = o.start_part_prefix + "_" + (units_are_inches(o.units_factor, 0.5) ? "in.model" : "mm.model");
    const char *path = o.start_part_file.c_str();
    std::error_code failed;
    // With the error code passed in, a failed query does not throw but counts as a file that
    // doesn't exist.
    if (!std::filesystem::exists(path, failed)) {
        screen_print("Error STARTPART %s doesn't exist\n", path);
        progress_error("Error STARTPART %s doesn't exist\n", path);
        return;
    }
    if (access(path, R_OK) != 0) {
        screen_print("Error User cannot read STARTPART %s\n", path);
        progress_error("Error User cannot read STARTPART %s\n", path);
        return;
    }
    report_start_part_code(open_start_part(path), path);
}

double set_model_dimension_catia(void)
{
    translator_option_state &o = translator_options;
    const double units = o.units_factor;
    if (units_are_inches(units, 0.5)) {
        model_dim = o.smart_solids ? 100.0 : 400.0;
        if (o.surf_facet_tol < 0.0)
            o.surf_facet_tol = units_are_inches(units, 0.1) ? 0.01 : 0.25 / units;
    } else {
        model_dim = (o.smart_solids ? 2540.0 : 10000.0) / units;
        // The default of 0.25 mm is turned into model units: a unit of 10 mm gives 0.025.
        if (o.surf_facet_tol < 0.0)
            o.surf_facet_tol = fabs(units - 1.0) <= 0.1 ? 0.25 : 0.25 / units;
    }
    // A given dimension replaces the default worked out above only when it is greater than zero.
    if (o.mdim_given && o.model_dimension > 0.0) {
        double start_part_units = 0.0;
        // The start part is asked for its units only when the dimension did not come from the
        // option. A mismatch only warns; the conversion below is done all the same.
        bool from_start_part = o.mdim_given != MDIM_GIVEN_BY_OPTION && ask_start_part_units(&start_part_units) == 0;
        if (from_start_part && fabs(start_part_units - units) > 1e-6) {
            if (o.mdim_units == 1) {
                screen_print("\nWarning: Start part units of mm inconsistent with model !\n\n");
                progress_warning("\n");
                progress_warning("Warning: Start part units of mm inconsistent with model !\n\n");
            } else if (o.mdim_units == 2) {
                screen_print("\nWarning: Start part units of inch inconsistent with model !\n\n");
                progress_warning("\n");
                progress_warning("Warning: Start part units of inch inconsistent with model !\n");
                progress_warning("\n");
            }
        }
        // The given value is in millimetres for mdim_units 1, in inches for 2, and otherwise
        // already in model units. 100 inches in a millimetre model become 100 * 25.4 / 1 = 2540.
        // When the units agree the value is taken unchanged, without rounding.
        if (o.mdim_units == 1)
            model_dim = fabs(units - 1.0) <= 1e-7 ? o.model_dimension : o.model_dimension / units;
        else if (o.mdim_units == 2)
            model_dim = units_are_inches(units, 1e-7) ? o.model_dimension : o.model_dimension * 25.4 / units;
        else
            model_dim = o.model_dimension;
    }
    if (o.surfopt && o.surfopt_tol < 0.0)
        o.surfopt_tol = 0.001 / units;
    return model_dim;
}

void take_run_debug_level(void)
{
    translator_option_state &o = translator_options;
    const char *value = getenv("PUTCATDEBUG");
    // A level that is already set wins over the environment.
    if (!value || o.debug_level != 0)
        return;
    o.debug_level = static_cast<int>(strtol(value, nullptr, 10));
    if (o.debug_level > 20000) {
        progress_debug("DEBUG put catia debug level %d\n", o.debug_level);
        // The offset of 20000 is taken off after the debug line is issued: 20007 is reported in
        // full and then leaves level 7.
        o.debug_level -= 20000;
    }
}

void settle_source_id_label(void)
{
    // strnlen stops at the end of the array, so a label without a terminator counts as too long.
    // 19 characters are kept, 20 are replaced.
    if (source_id_label[0] == '\0' || strnlen(source_id_label, sizeof source_id_label) > 19)
        snprintf(source_id_label, sizeof source_id_label, "%s", "original id");
}

void scale_display_standards(void)
{
    cat_write_state *ws = run_cat_write_state();
    if (!ws)
        return;
    // Rows of the element classes whose settings are lengths.
    const int length_rows[] = {1, 4, 6, 7};
    // Divides in place, so a second call on the same state would scale the lengths twice. In an
    // inch run a stored 25.4 becomes 1.
    for (int row : length_rows)
        for (double &value : ws->visu_settings[row].doubles)
            value /= translator_options.units_factor;
}

const char *trapped_signal_text(int signal)
{
    // The texts are constants that end in their own newline; the caller must not free them.
    switch (signal) {
    case 2:
        return "*** interrupt, generated from terminal special char \n";
    case 4:
        return "*** (*) illegal instruction (not reset when caught)\n";
    case 8:
        return "*** (*) floating point exception \n";
    case 11:
        return "*** (*) segmentation violation \n";
    case 15:
        return "*** software termination signal \n";
    case 21:
        return "*** Ctrl-break sequence \n";
    case 22:
        return "*** (*) abort process \n";
    default:
        return "*** unknown signal error\n";
    }
}
