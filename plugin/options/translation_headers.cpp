// Header records of the loaded-part exports, one builder per target.
#include "plugin/options/translation_headers.h"

#include "frame/log/progress_file.h"
#include "frame/log/translator_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Builds the labelled rows of each target's header and passes them to print_banner with a fixed
// source name and NX version. Most targets need only the part and output rows of two_rows; the
// CATIA header adds the title, and the GCO header also settles the assembly script's name in the
// option state. No builder checks the argument count, so the caller must have done so.
const char *const SOURCE_NAME = "Siemens NX";
const int NX_VERSION = 2406;

// labels and values run in parallel, and each must hold at least rows entries.
void banner(const char *target, const char *version, int rows, const char *const *labels, const char *const *values)
{
    char source_version[16];
    snprintf(source_version, sizeof source_version, "(%d)", NX_VERSION);
    print_banner(SOURCE_NAME, source_version, target, "", version, rows, labels, values);
}

// The NX part and the output file, labelled.
void two_rows(char **arguments, const char *version, const char *target, const char *output_label)
{
    const char *labels[] = {"NX Part", output_label};
    const char *values[] = {arguments[1], arguments[2]};
    banner(target, version, 2, labels, values);
}

// The length test keeps name + n - 4 from pointing before the text. Case matters: run.cmd counts,
// run.CMD does not.
int ends_in_script_extension(const char *name)
{
    size_t n = strlen(name);
    return n >= 4 && (strcmp(name + n - 4, ".cmd") == 0 || strcmp(name + n - 4, ".bat") == 0);
}
}  // namespace

void print_cadds_header(char **arguments, const char *version)
{
    two_rows(arguments, version, "CADDS", "CADDS Part");
}

void print_catia_header(char **arguments, const char *version)
{
    const char *labels[] = {"NX Part", "CATIA Model", "CATIA Title"};
    const char *values[] = {arguments[1], arguments[2], arguments[3]};
    banner("CATIA", version, 3, labels, values);
}

void print_gco_header(char **arguments, const char *version)
{
    translator_option_state *o = &translator_options;
    const char *labels[] = {"NX Part", "GCO File"};
    const char *values[] = {arguments[1], arguments[2]};
    if (o->assy_script) {
        labels[1] = "Assembly Script File";
        const char *name = arguments[2];
        size_t n = strlen(name);
        // Room for the name, the four characters of .bat and the terminator: asm needs 3 + 5 = 8
        // bytes.
        char *file = (char *)malloc(n + 5);
        if (file) {
            memcpy(file, name, n + 1);
            if (!ends_in_script_extension(name)) {
                memcpy(file + n, ".bat", 5);
                // The banner then shows the completed name, asm.bat for asm; the buffer is still
                // alive there because the option state keeps it.
                values[1] = file;
            }
            // The option state owns this text, so the name of an earlier export is released before
            // the new one replaces it.
            free(o->assy_script_file);
            o->assy_script_file = file;
            o->assy_script_call = 1;
        }
        // Without memory for the name no script file is set: the reader
        // writes no script rather than one under a name the user never saw.
    }
    // Tested only after the script fields are set, so quiet drops the banner but not the script
    // name.
    if (o->quiet)
        return;
    banner("GCO", version, 2, labels, values);
}

void print_3dpdf_header(char **arguments, const char *version)
{
    two_rows(arguments, version, "3DPDF", "3DPDF File");
}

void print_catia5i_header(char **arguments, const char *version)
{
    two_rows(arguments, version, "Catia5i", "CATIA5      Part");
}

void print_catia5_header(char **arguments, const char *version)
{
    two_rows(arguments, version, "CATIA5", "CATIA5      Part");
}
