// The three route tables of the menu actions: export of the saved part,
// export of the part as loaded, and import. A route sets the route outputs
// and calls its driver.
#include "frame/log/run_log.h"
#include "plugin/launch/launch.h"
#include "platform/os/os_files.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// All export drivers share this call order: command, input code, output code, part path, part tag,
// extension. The two codes are plain ints, so a driver that swaps them still compiles and fits the
// tables.
typedef int (*export_driver)(const char *, int, int, const char *, tag_t, const char *);

// A row is chosen by an exact match on action. run_export copies the command, system and extension
// into g_route before it calls the driver, while output_code reaches the driver only as an
// argument.
struct export_route {
    const char *action;
    const char *command;    // "%s" takes the program stem
    // run_export puts "Write" in front of this text, so "_CADDS" becomes "Write_CADDS". Null and
    // "" both fall back to the expanded command string.
    const char *write_leg;  // "{}" takes "Write"; null: the command string
    const char *system;
    const char *extension;
    int output_code;
    export_driver driver;
    int kbn_upload_mode;
};

// With loaded false, write_leg is read only for a row whose kbn_upload_mode is nonzero. That is
// the XR row here, and its "" makes the write leg equal to the command.
const export_route saved_routes[] = {
    {"QUILLON_TO_ZYM", "%s_Read", nullptr, "Zym", ".zym", SYSTEM_GCO_DUMP, export_saved_part, 0},
    {"QUILLON_TO_CADDS", "%s_CADDS", nullptr, "Cadds", "", SYSTEM_CADDS, export_saved_part, 0},
    {"QUILLON_TO_CATIA4", "%s_CATIA", nullptr, "Catia", ".model", SYSTEM_CATIA4, export_saved_part, 0},
    {"QUILLON_TO_CATIA5I", "%s_Catia5i", nullptr, "Catia5i", ".CATPart", SYSTEM_CATIA5I, export_saved_part, 0},
    {"QUILLON_TO_3DPDF", "%s_3DPDF", nullptr, "3DPDF", ".pdf", SYSTEM_3DPDF, export_saved_part_3dpdf, 0},
    {"QUILLON_TO_XR", "%s_Read", "", "XR", ".kbn", SYSTEM_GCO_DUMP, export_saved_part_xr, 1},
};

// Here write_leg is read for each row, whatever its kbn_upload_mode. For stem "abc" the CATIA4 row
// gives "Write_CATIA", while the ZYM row with "" gives the command itself, "abc_Read".
const export_route loaded_routes[] = {
    {"QUILLON_TO_LOAD_ZYM", "%s_Read", "", "Zym", ".zym", SYSTEM_GCO_DUMP, export_loaded_part, 0},
    {"QUILLON_TO_LOAD_CADDS", "%s_CADDS", "_CADDS", "Cadds", "", SYSTEM_CADDS, export_loaded_part, 0},
    {"QUILLON_TO_LOAD_CATIA4", "%s_CATIA", "_CATIA", "Catia", ".model", SYSTEM_CATIA4, export_loaded_part, 0},
    {"QUILLON_TO_LOAD_CATIA5I", "%s_Catia5i", "_Catia5i", "Catia5i", ".CATPart", SYSTEM_CATIA5I, export_loaded_part, 0},
    {"QUILLON_TO_LOAD_3DPDF", "%s_3DPDF", "_3DPDF", "3DPDF", ".pdf", SYSTEM_3DPDF, export_loaded_part_3dpdf, 0},
    {"QUILLON_TO_LOAD_XR", "%s_Read", "", "XR", ".zym", SYSTEM_GCO_DUMP, export_loaded_part_xr, 2},
};

// Import commands carry the stem last, the reverse of the exports: "CADDS_%s" with stem "abc"
// gives "CADDS_abc". The filter is stored in g_route.extension, the field that holds a file
// extension on export.
struct import_route {
    const char *action;
    const char *command;  // "%s" takes the program stem
    const char *system;
    const char *filter;
    int input_code;
};

const char catia5_filter[] = "*.CATPart,*.CATProduct,*.cgr,*.CGR";

const import_route import_routes[] = {
    {"QUILLON_FROM_ZYM", "Write_%s", "Zym", "*.zym", SYSTEM_GCO_DUMP},
    {"QUILLON_FROM_CADDS", "CADDS_%s", "Cadds", "*.*", SYSTEM_CADDS},
    {"QUILLON_FROM_CATIA4", "CATIA_%s", "Catia", ".model", SYSTEM_CATIA4},
    // The installation's own CATIA V5 interface reads for the CATIA V4 code.
    {"QUILLON_FROM_CATIA5I", "Catia5i_%s", "Catia5i", catia5_filter, SYSTEM_CATIA4},
};

// Text longer than size - 1 characters is cut, and the result is still terminated. Taking a
// std::string means the source is a copy, so one g_route field can be set from another.
void set_text(char *to, size_t size, const std::string &text)
{
    snprintf(to, size, "%s", text.c_str());
}

std::string with_stem(const char *format, const char *stem)
{
    // The stem is spliced in by hand and only at the first "%s", so percent signs inside a stem
    // are not read as formats. "Write_%s" with "abc" has at = 6: "Write_" + "abc" + the empty
    // rest.
    std::string f = format;
    size_t at = f.find("%s");
    return at == std::string::npos ? f : f.substr(0, at) + stem + f.substr(at + 2);
}

void after_route(void)
{
    // The name is read after the driver has returned, because a saved-part export may have
    // switched to another progress file meanwhile. A null name is logged as an empty string, since
    // "%s" must not receive null.
    diag("DEBUG : Diagnostics file is '%s'\n", g_run_log.progress_file_name ? g_run_log.progress_file_name : "");
}

int unrecognised(const char *action)
{
    diag("ERROR : Unrecognised parameter '%s'\n", action);
    std::string line = std::string("Error: Unrecognised parameter '") + action + "'";
    show_error_dialog(line.c_str(), nullptr);
    return -1;
}

// The release of a CATIA V5 action: the action's last two characters when
// the rest of it leads the family name ("QUILLON_TO_CATIA5", ...).
bool catia5_release(const char *action, const char *family, std::string *release)
{
    // For "QUILLON_TO_CATIA521" the head is "QUILLON_TO_CATIA5" and the release "21". The
    // comparison runs over the head's length, so the head must be a leading part of family.
    // *release is written only on success.
    size_t n = strlen(action);
    if (n < 2)
        return false;
    std::string head(action, n - 2);
    if (strncmp(family, head.c_str(), head.size()) != 0)
        return false;
    *release = std::string(action + n - 2);
    return true;
}

// 0 when the release's CATIA V5 installation is set and exists, else -1
// after its messages.
int check_catia5_installation(const std::string &release)
{
    diag("DEBUG : V5 Rel is '%s'\n", release.c_str());
    // Release "21" asks for CATIAV5R21_INST first and then CATIAV5R2164_INST.
    std::string first = "CATIAV5R" + release + "_INST";
    std::string second = "CATIAV5R" + release + "64_INST";
    const char *value = getenv(first.c_str());
    // name points into the local strings first and second and follows the variable that supplied
    // value, so the message about a missing path names the right one.
    const char *name = first.c_str();
    // The second variable is consulted only when the first is unset. A first variable that names a
    // missing path ends in the error below, without trying the second.
    if (!value) {
        value = getenv(second.c_str());
        name = second.c_str();
    }
    if (!value) {
        diag("ERROR : env '%s' is not set\n", first.c_str());
        diag("ERROR : set this env and restart NX\n");
        std::string line = "Error: env '" + first + "' is not set";
        show_error_dialog(line.c_str(), "      - Set this env and restart NX");
        return -1;
    }
    if (os_exists(value) != 1) {
        diag("ERROR : env '%s' set to '%s', but this does not exist\n", name, value);
        std::string line = std::string("Error: env '") + name + "' set to '" + value + "', but this does not exist";
        show_error_dialog(line.c_str(), "      - Set this env correctly and restart NX");
        return -1;
    }
    return 0;
}

int run_export(const export_route &r, const char *part_path, tag_t part, const char *stem, bool loaded)
{
    set_text(g_route.command, sizeof g_route.command, with_stem(r.command, stem));
    // A plain saved export skips this block, so g_route.write_leg keeps whatever an earlier route
    // put there.
    if (loaded || r.kbn_upload_mode) {
        if (r.write_leg && r.write_leg[0])
            set_text(g_route.write_leg, sizeof g_route.write_leg, std::string("Write") + r.write_leg);
        else
            set_text(g_route.write_leg, sizeof g_route.write_leg, g_route.command);
    }
    set_text(g_route.system_name, sizeof g_route.system_name, r.system);
    set_text(g_route.extension, sizeof g_route.extension, r.extension);
    // This is set on each route, including to 0, so that the mode of an earlier action does not
    // linger. get_output_dir_spec branches on it, so it has to be in place before the driver runs.
    g_route.kbn_upload_mode = r.kbn_upload_mode;
    int result = r.driver(g_route.command, SYSTEM_NX, r.output_code, part_path, part, g_route.extension);
    after_route();
    return result;
}

int run_catia5_export(const std::string &release, const char *part_path, tag_t part, const char *stem, bool loaded)
{
    // The check comes before any write to g_route, so a refused release leaves the previous route
    // as it was.
    if (check_catia5_installation(release) != 0)
        return -1;
    // Stem "abc" and release "21" give the command "abc_CATIA521", the system name "Catia521" and,
    // for a loaded part, the write leg "Write_CATIA521". The driver gets the same SYSTEM_CATIA5
    // code whatever the release.
    set_text(g_route.command, sizeof g_route.command, std::string(stem) + "_CATIA5" + release);
    if (loaded)
        set_text(g_route.write_leg, sizeof g_route.write_leg, "Write_CATIA5" + release);
    set_text(g_route.system_name, sizeof g_route.system_name, "Catia5" + release);
    set_text(g_route.extension, sizeof g_route.extension, ".CATPart");
    g_route.kbn_upload_mode = 0;
    export_driver driver = loaded ? export_loaded_part : export_saved_part;
    int result = driver(g_route.command, SYSTEM_NX, SYSTEM_CATIA5, part_path, part, g_route.extension);
    after_route();
    return result;
}

}  // namespace

int dispatch_export_saved(const char *part_path, tag_t part, const char *action, const char *stem)
{
    // The table must be searched before the release is parsed. "QUILLON_TO_CATIA5I" would
    // otherwise pass catia5_release with head "QUILLON_TO_CATIA" and release "5I".
    for (const export_route &r : saved_routes)
        if (strcmp(action, r.action) == 0)
            return run_export(r, part_path, part, stem, false);
    std::string release;
    if (catia5_release(action, "QUILLON_TO_CATIA5", &release))
        return run_catia5_export(release, part_path, part, stem, false);
    return unrecognised(action);
}

int dispatch_export_loaded(const char *part_path, tag_t part, const char *action, const char *stem)
{
    for (const export_route &r : loaded_routes)
        if (strcmp(action, r.action) == 0)
            return run_export(r, part_path, part, stem, true);
    std::string release;
    // catia5_release also accepts a head shorter than the family name, so the strstr test is
    // needed here: "QUILLON_TO_LOAD_XX" would otherwise yield the release "XX".
    if (strstr(action, "CATIA5") && catia5_release(action, "QUILLON_TO_LOAD_CATIA5", &release))
        return run_catia5_export(release, part_path, part, stem, true);
    return unrecognised(action);
}

int dispatch_import(const char *part_path, const char *action, const char *stem)
{
    // Exact matches come first for the same reason as on export: "QUILLON_FROM_CATIA5I" would
    // otherwise be split into a release "5I".
    for (const import_route &r : import_routes) {
        if (strcmp(action, r.action) != 0)
            continue;
        set_text(g_route.command, sizeof g_route.command, with_stem(r.command, stem));
        // An import fills import_system_name and leaves system_name and write_leg untouched.
        set_text(g_route.import_system_name, sizeof g_route.import_system_name, r.system);
        set_text(g_route.extension, sizeof g_route.extension, r.filter);
        g_route.kbn_upload_mode = 0;
        int result = import_to_nx(g_route.command, r.input_code, SYSTEM_NX, part_path, g_route.extension);
        after_route();
        return result;
    }
    std::string release;
    if (!catia5_release(action, "QUILLON_FROM_CATIA5", &release))
        return unrecognised(action);
    // The installation check has already shown its own dialog, so its -1 is returned without a
    // further message.
    if (check_catia5_installation(release) != 0)
        return -1;
    // Release "21" and stem "abc" give "CATIA521_abc", again with the stem last.
    set_text(g_route.command, sizeof g_route.command, "CATIA5" + release + "_" + stem);
    set_text(g_route.import_system_name, sizeof g_route.import_system_name, "Catia5" + release);
    set_text(g_route.extension, sizeof g_route.extension, catia5_filter);
    g_route.kbn_upload_mode = 0;
    int result = import_to_nx(g_route.command, SYSTEM_CATIA5, SYSTEM_NX, part_path, g_route.extension);
    after_route();
    return result;
}
