// NX session start and part opening: NX initialisation, the release's
// fitness for PMI, the load options, components and the input part, whose
// units become the run's units.
#include "nx_read/core/session_open.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/part_units.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {

// Brings up an NX session and opens parts in it for the reader. start_ug_session has to run first:
// it initialises NX, settles pmi_release_ok and puts the assembly load options in force, under
// which later opens load their components. RD_opn_UG then opens the input part, or inside NX takes
// one already loaded, and leaves its unit factor in translator_options; open_input_part_ug wraps
// it. open_component_part_ug finds a component's file by test opens and hands back a name, not an
// open part. The internal flag of translator_options decides whether parts are looked up in a
// running NX or opened from disk.
std::string fail_message(int status)
{
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    UF_get_fail_message(status, message);
    return message;
}

// Directories count too, and a stat that fails for whatever reason, such as no right to search a
// parent directory, reads as absent.
bool file_exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Narrower than file_exists: with a directory called "bolt" in place, RD_opn_UG still adds the
// extension and tries "bolt.prt".
bool regular_file_exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ends_with(const std::string &s, const char *tail, bool any_case)
{
    size_t n = strlen(tail);
    // Without this test a name shorter than the tail would put the pointer below before the start
    // of the string.
    if (s.size() < n)
        return false;
    const char *at = s.c_str() + s.size() - n;
    return any_case ? strcasecmp(at, tail) == 0 : strcmp(at, tail) == 0;
}

// The position just after the last path separator ('/' or '\') at or
// after `from`, or npos when there is none.
size_t after_last_separator(const std::string &path, size_t from = 0)
{
    // The search covers the whole path, and from merely rejects a hit that lies before it. In
    // "/jobs/asm.prt" the last separator is at 5, so the result is 6; with from = 1, "/asm.prt"
    // gives npos.
    size_t at = path.find_last_of("/\\");
    return at == std::string::npos || at < from ? std::string::npos : at + 1;
}

void list_load_options(const UF_ASSEM_options_t &o)
{
    progress_debug("assem_options.load_options = %d\n", o.load_options);
    progress_debug("assem_options.load_components = %d\n", o.load_components);
    progress_debug("assem_options.load_fully = %d\n", o.load_fully);
    progress_debug("assem_options.apply_to_all_levels = %d\n", o.apply_to_all_levels);
    progress_debug("assem_options.load_wave_data = %d\n", o.load_wave_data);
}

// "Current load options" and the five lines, when NX can give them.
void list_current_load_options(void)
{
    progress_debug("Current load options\n");
    UF_ASSEM_options_t o;
    if (check_uf_status("UF_ASSEM_ask_assem_options", UF_ASSEM_ask_assem_options(&o)) == 0)
        list_load_options(o);
}

// The release's fitness for PMI from the lines of NX's system log. The log
// is read line by line whatever the length of a line.
void judge_release_by_syslog(void)
{
    char *log_name = nullptr;
    if (check_uf_status("UF_ask_syslog_filename", UF_ask_syslog_filename(&log_name)) != 0)
        return;
    progress_debug("INFO : NX syslog '%s'\n", log_name);
    std::ifstream log(log_name);
    // The stream has opened the file by now, so the name can go back to NX before a line is read.
    UF_free(log_name);
    if (!log)
        return;
    // These start values stand for lines that were not found. Major 0 is not 9 and so passes as
    // fit; major 9 with minor still -1 meets neither branch below and leaves pmi_release_ok
    // undecided.
    int major = 0, minor = -1, subminor = -1;
    std::string line;
    while (std::getline(log, line)) {
        int *field = nullptr;
        if (line.find("UGII_MAJOR_VERSION") != std::string::npos)
            field = &major;
        else if (line.find("UGII_MINOR_VERSION") != std::string::npos)
            field = &minor;
        else if (line.find("UGII_SUBMINOR_VERSION") != std::string::npos)
            field = &subminor;
        if (!field)
            continue;
        int value = 0;
        // Skips the first blank-delimited word and takes the number after it, so
        // "UGII_MINOR_VERSION 0" yields 0. A line of another shape leaves the field as it was.
        if (sscanf(line.c_str(), "%*s %d", &value) == 1)
            *field = value;
        // The subminor line ends the scan even when its number could not be read, so the major and
        // minor lines count only if they come before it.
        if (field == &subminor)
            break;
    }
    // With the three numbers found, 9.0.0 alone is unfit: 9.0.3 gives 1, 10.0.0 gives 1 on its
    // major number, and 9.0.0 gives 0 and the message.
    if (major != 9 || minor > 0)
        pmi_release_ok = 1;
    else if (minor == 0)
        pmi_release_ok = subminor != 0 ? 1 : 0;
    if (pmi_release_ok == 0) {
        const char *text =
            "INFO : There are PMI issues with this NX release (v%d.%d.%d), v9.0.1 or later is required)\n";
        progress_debug(text, major, minor, subminor);
        screen_print(text, major, minor, subminor);
    }
}

// The load options file: UGII_LOAD_OPTIONS, else "load_options.def" of the
// current directory when it exists. True when its options are in force.
bool restore_load_options_file(void)
{
    const char *named = getenv("UGII_LOAD_OPTIONS");
    std::string file;
    // A variable that is set but empty counts as unset. A named file goes to NX without an
    // existence test, and load_options.def is not tried in its place when NX reports it absent.
    if (named && *named)
        file = named;
    else if (file_exists("load_options.def"))
        file = "load_options.def";
    if (file.empty())
        return false;
    int status = UF_ASSEM_restore_load_options(file.c_str());
    switch (status) {
    case 0:
        progress_info("Setting user load options from file '%s'\n", file.c_str());
        break;
    case 1:
        progress_warning("Warning - The LOAD OPTIONS file %s does not exist\n", file.c_str());
        break;
    case 2:
        progress_error("Error - The LOAD OPTIONS file %s is invalid\n", file.c_str());
        break;
    default:
        progress_error("Error %d restoring load options - %s\n", status, fail_message(status).c_str());
        break;
    }
    // False makes start_ug_session choose full loading, just as if no options file had been given.
    return status == 0;
}

// Reports a failure but does not stop the run: both callers ignore the status and go on with the
// structure they zeroed beforehand.
int ask_assem_options(UF_ASSEM_options_t *o)
{
    int status = UF_ASSEM_ask_assem_options(o);
    if (status != 0) {
        progress_error("%s\n", fail_message(status).c_str());
        progress_error("Error in asking Assembly Options - %d\n", status);
    }
    return status;
}

// Opens a part and reports an open that failed, on the screen and in the
// progress file.
int open_part_reported(const std::string &name, tag_t *part, UF_PART_load_status_t *ls)
{
    // The load status stays with the caller, who must free it whatever the outcome; RD_opn_UG
    // reads it even after a failed open.
    int status = UF_PART_open(name.c_str(), part, ls);
    if (status != 0) {
        std::string message = fail_message(status);
        screen_print("  %s\n", message.c_str());
        progress_error("%s\n", message.c_str());
        screen_print("  Error [%d] in opening NX part\n", status);
        progress_error("Error [%d] in opening NX part\n", status);
    }
    return status;
}

// The JT files named by a load status: entries with a status whose file
// name contains "_jt.prt", the last seven characters replaced by ".jt".
std::vector<std::string> jt_files_of(const UF_PART_load_status_t &ls, const std::string &prefix)
{
    std::vector<std::string> files;
    for (int i = 0; i < ls.n_parts; i++) {
        // The null test has to come before the name is made into a std::string, which cannot be
        // built from a null pointer.
        if (ls.statuses[i] == 0 || !ls.file_names[i])
            continue;
        std::string name = ls.file_names[i];
        if (name.find("_jt.prt") == std::string::npos || name.size() < 7)
            continue;
        // A name that already contains the prefix is taken as complete. With prefix "/jobs/",
        // "bolt_jt.prt" becomes "/jobs/bolt_jt.prt" and, seven characters shorter,
        // "/jobs/bolt.jt".
        if (!prefix.empty() && name.find(prefix) == std::string::npos)
            name = prefix + name;
        files.push_back(name.substr(0, name.size() - 7) + ".jt");
    }
    return files;
}

// Load options for opening JT components: not fully, all levels, no WAVE
// data; they stay in force for the session.
void adjust_options_for_jt(void)
{
    list_current_load_options();
    UF_ASSEM_options_t o;
    // The present options are the starting point, so that fields not touched below go back to NX
    // unchanged. If NX cannot give them, nothing is set.
    if (UF_ASSEM_ask_assem_options(&o) != 0)
        return;
    if (o.load_fully)
        o.load_fully = 0;
    if (!o.apply_to_all_levels)
        o.apply_to_all_levels = 1;
    if (o.load_wave_data)
        o.load_wave_data = 0;
    if (UF_ASSEM_set_assem_options(&o) == 0) {
        progress_debug("Adjusted load options\n");
        list_load_options(o);
    }
}

void report_load_failure(const UF_PART_load_status_t &ls)
{
    // Without entries there is no part to name, so one general line has to do.
    if (ls.n_parts == 0) {
        screen_print("  Error loading NX part - status = failed\n");
        progress_error("  Error loading NX part - status = failed\n");
        return;
    }
    for (int i = 0; i < ls.n_parts; i++) {
        const char *name = ls.file_names[i] ? ls.file_names[i] : "";
        progress_error("Error %d loading part %s\n", ls.statuses[i], name);
        screen_print("  Error %d loading part %s\n", ls.statuses[i], name);
        char reason[UF_UI_MAX_STRING_BUFSIZE] = "";
        // The reason is looked up for positive statuses and printed when NX has a text for it. The
        // buffer is new for each entry, so no reason carries over from the part before.
        if (ls.statuses[i] > 0 && UF_get_fail_message(ls.statuses[i], reason) == 0 && reason[0]) {
            progress_error("  reason %s\n", reason);
            screen_print("  reason %s\n", reason);
        }
    }
}

}  // namespace

int start_ug_session(void)
{
    translator_option_state *o = &translator_options;
    // -1 means undecided. It is set anew on each start because the syslog is consulted only while
    // this value still stands.
    pmi_release_ok = -1;
    // A session that is already initialised, as inside NX, is used as it is.
    if (UF_is_initialized() != 1) {
        int status = UF_initialize();
        if (status != 0) {
            char message[UF_UI_MAX_STRING_BUFSIZE] = "";
            if (UF_get_fail_message(status, message) != 0) {
                progress_error("Initialization failed for unknown reason\n");
            } else {
                progress_error("Initialization failed because %s\n", message);
                screen_print("  Initialization failed because %s\n", message);
            }
        }
    }
    // The state is asked again instead of trusting the status above, so one test covers both a
    // failed start and a session that was there before.
    if (UF_is_initialized() != 1) {
        progress_error("Error initialising the UG system\n");
        return -1;
    }
    char *release = nullptr;
    if (UF_get_release(&release) == 0 && release) {
        progress_info("Unigraphics release %s\n", release);
        // A release text without "V9.0" settles the question at once. One that has it, or a text
        // NX could not give, leaves -1, since telling 9.0.0 from a later 9.0 needs the subminor
        // number.
        if (!strstr(release, "V9.0"))
            pmi_release_ok = 1;
        UF_free(release);
    }
    if (pmi_release_ok == -1) {
        judge_release_by_syslog();
    } else if (g_run_log.progress_debug_enabled) {
        char *log_name = nullptr;
        if (check_uf_status("UF_ask_syslog_filename", UF_ask_syslog_filename(&log_name)) == 0) {
            progress_debug("INFO : NX syslog '%s'\n", log_name);
            UF_free(log_name);
        }
    }
    bool options_file = restore_load_options_file();

    UF_ASSEM_options_t options{};
    // Must follow the restoring of the options file: this picks up what the file put in force, and
    // the lines below change single fields of it.
    ask_assem_options(&options);
    // These two are set whatever the options file says; the fields after them depend on the run's
    // options.
    options.update = 1;
    options.load_latest = 0;
    // The three blocks go from weakest to strongest, so their order matters. With smart_solids and
    // struct_read both set, load_fully and load_wave_data go to 1 here and to 0 in the next block,
    // while load_wave_parents stays 1; component_mode 1 then turns load_components off over both.
    if (o->smart_solids || !options_file) {
        options.load_components = 1;
        options.load_fully = 1;
        options.load_wave_data = 1;
        options.load_wave_parents = 1;
    }
    if (o->struct_read || o->assy_script) {
        options.load_components = 1;
        options.load_fully = 0;
        options.load_wave_data = 0;
        options.apply_to_all_levels = 1;
    }
    if (o->component_mode == 1) {
        options.load_components = 0;
        options.load_fully = 0;
    }
    int status = UF_ASSEM_set_assem_options(&options);
    if (status != 0) {
        progress_error("%s\n", fail_message(status).c_str());
        progress_error("Error in setting Assembly Options - %d\n", status);
    }
    if (!qxl_debug_set)
        return status;
    progress_debug("Using load options\n");
    status = check_uf_status("UF_ASSEM_ask_assem_options", UF_ASSEM_ask_assem_options(&options));
    if (status == 0)
        list_load_options(options);
    return status;
}

// Tries two names under each directory prefix and stops at the first one that NX can open or,
// inside NX, already has loaded.
int open_component_part_ug(const char *component, const char *input_part, char **part_name)
{
    translator_option_state *o = &translator_options;
    *part_name = nullptr;
    UF_ASSEM_options_t options{};
    ask_assem_options(&options);
    std::string path = input_part ? input_part : "";
    std::string c = component ? component : "";
    std::string dir, base = path;
    // Inside NX the part name is not split: dir stays empty and base is the whole name.
    if (!o->internal) {
        size_t at = after_last_separator(path);
        if (at != std::string::npos) {
            dir = path.substr(0, at);
            base = path.substr(at);
        }
    }
    std::vector<std::string> prefixes;
    // Chooses where to look: 1 takes NX's search directories in their order, 0 the directory of
    // the input part, another value no prefix at all. If the directories cannot be had, the list
    // stays empty and the function ends with NX_ERR_NOT_FOUND.
    if (options.load_options == 1) {
        int count = 0;
        char **dirs = nullptr;
        logical *sub = nullptr;
        int status = UF_ASSEM_ask_search_directories(&count, &dirs, &sub);
        if (status != 0) {
            progress_error("Error %d asking search directories - %s\n", status, fail_message(status).c_str());
        } else {
            for (int i = 0; i < count; i++)
                prefixes.push_back(std::string(dirs[i] ? dirs[i] : "") + "/");
        }
        UF_free_string_array(count, dirs);
        UF_free(sub);
    } else {
        prefixes.push_back(options.load_options == 0 ? dir : std::string());
    }
    auto with_prt = [](const std::string &n) { return ends_with(n, ".prt", false) ? n : n + ".prt"; };
    int last = 0;
    for (const std::string &prefix : prefixes) {
        // Outside NX, with load_options 0, input "/jobs/asm" and component "bolt", these are
        // "/jobs/bolt" and "/jobs/asm_bolt", tried as "/jobs/bolt.prt" and "/jobs/asm_bolt.prt".
        const std::string names[2] = {prefix + c, prefix + base + "_" + c};
        for (const std::string &tried : names) {
            std::string name = with_prt(tried);
            bool found = false;
            if (o->internal) {
                int loaded = UF_PART_is_loaded(name.c_str());
                if (qxl_debug_set)
                    progress_debug("load status of '%s' = %d\n", name.c_str(), loaded);
                found = loaded == 1;
                if (!found)
                    last = NX_ERR_NOT_FOUND;
            } else {
                tag_t part = NULL_TAG;
                UF_PART_load_status_t ls;
                last = UF_PART_open_quiet(name.c_str(), &part, &ls);
                if (qxl_debug_set) {
                    progress_debug("retcode from UF_PART_open_quiet = %d on part '%s'\n", last, name.c_str());
                    progress_debug("load status of '%s' = %d\n", name.c_str(), UF_PART_is_loaded(name.c_str()));
                }
                UF_PART_free_load_status(&ls);
                found = last == 0;
            }
            if (found) {
                *part_name = strdup(tried.c_str());
                // Test opens leave parts in the session, so outside NX they are closed here and
                // after a fruitless search. Inside NX that would close the parts the user is
                // working on.
                if (!o->internal)
                    UF_PART_close_all();
                // The caller releases the name with free. A failed copy returns NX_ERR_NO_MEMORY
                // although the part was found.
                return *part_name ? 0 : NX_ERR_NO_MEMORY;
            }
        }
    }
    if (!o->internal)
        UF_PART_close_all();
    return last != 0 ? last : NX_ERR_NOT_FOUND;
}

// Neither query opens anything, so the part must be in the session already. Inside NX the name is
// ignored.
tag_t ask_read_part_tag(const char *part_name)
{
    tag_t part = NULL_TAG;
    if (translator_options.internal) {
        part = UF_PART_ask_display_part();
        if (part == NULL_TAG)
            progress_info("ERROR: NULL part tag from UF_PART_ask_display_part in internal mode\n");
    } else {
        part = UF_PART_ask_part_tag(part_name);
        if (part == NULL_TAG)
            progress_info("ERROR: NULL part tag from UF_PART_ask_part_tag for part '%s'\n", part_name);
    }
    return part;
}

// Folds each non-zero status of RD_opn_UG into -1; the lines written here follow the more exact
// ones from there.
int open_input_part_ug(const char *name)
{
    if (RD_opn_UG(name) != 0) {
        screen_print("  Error opening the required UG model %s \n\n", name);
        progress_error("Error opening the required UG model %s \n\n", name);
        return -1;
    }
    return 0;
}

int RD_opn_UG(const char *path)
{
    translator_option_state *o = &translator_options;
    if (o->dev_debug)
        progress_info("DEBG : Begin RD_opn_UG\n");
    int result = 0;
    tag_t part = NULL_TAG;
    std::string p = path ? path : "";
    // A name that exists is opened as given (a part kept under another
    // extension); ".prt" is added only to a name that does not.
    std::string open_name = p;
    // ".prt" is recognised in either case but ".jt" only in lower case, so "bolt.PRT" stays as it
    // is. Inside NX the disk is not consulted, because the name is matched against loaded parts.
    if (!ends_with(p, ".jt", false) && !ends_with(p, ".prt", true) && (o->internal || !regular_file_exists(p)))
        open_name += ".prt";
    if (g_run_log.progress_debug_enabled)
        list_current_load_options();

    if (o->internal) {
        int status = UF_PART_is_loaded(open_name.c_str());
        tag_t display = UF_PART_ask_display_part();
        if (qxl_debug_set) {
            progress_debug("INFO : Part '%s' load status = %d\n", open_name.c_str(), status);
            progress_debug("INFO : Display Part tag = %d, \n", (int)display);
            char name[MAX_FSPEC_BUFSIZE] = "";
            if (display != NULL_TAG &&
                check_uf_status("UF_PART_ask_part_name", UF_PART_ask_part_name(display, name)) == 0)
                progress_debug("INFO : partname from displayed tag %d = '%s'\n", (int)display, name);
        }
        // The named part goes before the displayed one. With neither, part stays NULL_TAG while
        // the result is still 0, so 0 does not prove that a part was found.
        if (status == 1)
            part = UF_PART_ask_part_tag(open_name.c_str());
        else if (display != NULL_TAG)
            part = display;
        // With nothing loaded or displayed, nothing is opened inside NX.
    } else {
        // A name too long for NX is refused before anything is asked of the
        // file system.
        if (p.size() > NX_PART_PATH_MAX) {
            const char *text = "Error - part %s name is too long - max length MAX_FSPEC_NCHARS (%d)\n";
            progress_error(text, p.c_str(), NX_PART_PATH_MAX);
            screen_print("  Error - part %s name is too long - max length MAX_FSPEC_NCHARS (%d)\n", p.c_str(),
                         NX_PART_PATH_MAX);
            result = -1;
        } else if (!file_exists(p) && !o->read_jt_parts && !file_exists(p + ".prt")) {
            // With read_jt_parts set this refusal is skipped, and a file that does not exist is
            // reported by the open itself.
            progress_error("Error - part %s is not found or no read access\n", p.c_str());
            screen_print("  Error - part %s is not found or no read access\n", p.c_str());
            result = -1;
        }
        if (result == 0) {
            std::string prefix;
            size_t at = after_last_separator(p, 1);
            prefix = at == std::string::npos ? p : p.substr(0, at);
            UF_PART_load_status_t ls;
            result = open_part_reported(open_name, &part, &ls);
            if (ls.n_parts > 0 && o->read_jt_parts) {
                std::vector<std::string> jt = jt_files_of(ls, prefix);
                if (!jt.empty()) {
                    UF_PART_free_load_status(&ls);
                    // Closed first, so that the second open below loads the assembly under the
                    // options changed next.
                    UF_PART_close_all();
                    adjust_options_for_jt();
                    progress_debug("INFO : Opening JT files referenced by assembly\n");
                    for (const std::string &file : jt) {
                        progress_debug("INFO : Opening JT file '%s'\n", file.c_str());
                        tag_t jt_part = NULL_TAG;
                        UF_PART_load_status_t jls;
                        // The status is dropped on purpose: a JT file that fails is reported and
                        // the loop goes on, and the result comes from opening the assembly again.
                        open_part_reported(file, &jt_part, &jls);
                        UF_PART_free_load_status(&jls);
                    }
                }
                // Opened again after its JT files, or when the first open
                // said nothing; an open that failed would only fail again,
                // its messages twice.
                if (!jt.empty() || (part == NULL_TAG && result == 0)) {
                    UF_PART_free_load_status(&ls);
                    result = open_part_reported(open_name, &part, &ls);
                }
            }
            if (ls.failed)
                report_load_failure(ls);
            UF_PART_free_load_status(&ls);
        }
    }
    // Without a successful open and a real tag, units_factor keeps the value it had.
    if (result == 0 && part != NULL_TAG) {
        int units = 0;
        if (UF_PART_ask_units(part, &units) == 0)
            o->units_factor = nx_part_units_factor(units);
    }
    if (o->dev_debug)
        progress_info("DEBG : End RD_opn_UG [%d]\n", result);
    return result;
}
