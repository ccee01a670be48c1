// The user settings cache (one-line files that keep the last output
// directory and dialog choices between NX sessions), the output directory
// and stem of a translation, and the executable directory with the launch
// script in it.
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "nx_read/core/output_packaging.h"
#include "plugin/launch/launch.h"
#include "platform/os/os_files.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Empty means not found, and each function that needs the directory then searches again. It is set
// only once the directory is known to exist.
std::string cache_dir;  // empty until found
// Limits the cached output directory to one read until reset_settings_cache, so that later changes
// to QX_OUT_DIR are not overwritten by the cache file.
bool out_dir_cache_read = false;

// Removes one separator at most: "/a/" becomes "/a" and "/" becomes "". A HOME of "/" therefore
// gives "/.config" rather than "//.config".
std::string without_trailing_separator(std::string path)
{
    if (!path.empty() && plugin_is_separator(path.back()))
        path.pop_back();
    return path;
}

// The settings folder of the user: XDG_CONFIG_HOME, else HOME's .config.
// Names the variable consulted for the messages.
bool user_settings_base(std::string *base, const char **variable)
{
    const char *xdg = getenv("XDG_CONFIG_HOME");
    // An XDG_CONFIG_HOME that is set but empty is treated as unset.
    if (xdg && *xdg) {
        *variable = "XDG_CONFIG_HOME";
        *base = xdg;
        return true;
    }
    const char *home = getenv("HOME");
    *variable = "HOME";
    if (!home || !*home)
        return false;
    *base = without_trailing_separator(home) + "/.config";
    return true;
}

// On failure this only logs and leaves cache_dir empty, which callers must test. The base folder
// has to exist already; only "quillon" beneath it is created.
void find_cache_dir(void)
{
    std::string base;
    const char *variable = "";
    if (!user_settings_base(&base, &variable)) {
        screen_print("INFO : env %s directory not specified (persistent defaults not retained)\n", variable);
        progress_info("INFO : env %s directory not specified (persistent defaults not retained)\n", variable);
        return;
    }
    base = without_trailing_separator(base);
    if (os_is_directory(base.c_str()) != 1) {
        screen_print("INFO : env %s directory '%s' specified does not exist\n", variable, base.c_str());
        progress_info("INFO : env %s directory '%s' specified does not exist\n", variable, base.c_str());
        return;
    }
    std::string dir = base + "/quillon";
    if (os_is_directory(dir.c_str()) != 1)
        qx_create_dir(dir.c_str());
    // The directory is tested again after the attempt to create it, so the outcome rests on what
    // is on disk and not on the result of qx_create_dir.
    if (os_is_directory(dir.c_str()) != 1)
        progress_info("INFO : failed to create dir '%s' - used for storing persistent user defaults\n", dir.c_str());
    else
        cache_dir = dir;
}

// 0 with the cache directory present, -1 after its message.
int cache_dir_present(void)
{
    if (cache_dir.empty())
        find_cache_dir();
    if (cache_dir.empty()) {
        progress_error("INFO : Cache dir not set\n");
        return -1;
    }
    // The directory may have been removed since it was found, so it is created again before use.
    if (os_is_directory(cache_dir.c_str()) != 1)
        qx_create_dir(cache_dir.c_str());
    if (os_is_directory(cache_dir.c_str()) != 1) {
        progress_info("INFO : failed to create dir '%s' - used for storing persistent user defaults\n",
                      cache_dir.c_str());
        return -1;
    }
    return 0;
}

}  // namespace

void reset_settings_cache(void)
{
    // Both values are cleared together: the next use searches for the directory again and the
    // cached output directory may be read once more.
    cache_dir.clear();
    out_dir_cache_read = false;
}

int get_cache_dir(void)
{
    if (cache_dir.empty()) {
        find_cache_dir();
        // Returning here avoids a second search, and its repeated messages, inside
        // cache_dir_present.
        if (cache_dir.empty()) {
            progress_error("INFO : Cache dir not set\n");
            return -1;
        }
    }
    return cache_dir_present();
}

// On success *value is a strdup copy that the caller frees. On each failure it is null and the
// result is -1.
int read_cache_value(const char *file_name, char **value)
{
    *value = nullptr;
    if (cache_dir_present() != 0)
        return -1;
    std::string path = cache_dir + "/" + file_name;
    if (os_exists(path.c_str()) != 1) {
        progress_info("INFO : cache file '%s' does not exist\n", path.c_str());
        return -1;
    }
    FILE *file = fopen(path.c_str(), "r");
    if (!file) {
        progress_info("INFO : cache file '%s' cannot be opened \n", path.c_str());
        return -1;
    }
    // Only the first line counts, and at most 1023 characters of it are kept.
    char line[1024];
    char *got = fgets(line, sizeof line, file);
    fclose(file);
    if (!got) {
        progress_info("INFO : Error reading from cache file '%s' \n", path.c_str());
        return -1;
    }
    // "/out" with its newline has n = 5 and is cut to 4. A file holding just a newline reaches n =
    // 0 and is refused as blank.
    size_t n = strlen(line);
    if (n > 0 && line[n - 1] == '\n')
        line[--n] = '\0';
    if (n == 0) {
        progress_info("INFO : Error reading from cache file '%s' {blank line]\n", path.c_str());
        return -1;
    }
    *value = strdup(line);
    return *value ? 0 : -1;
}

int write_cache_value(const char *file_name, const char *text)
{
    // Empty text is refused before the file is opened, because opening with "w" would already have
    // wiped the stored value.
    if (!text || !*text)
        return -1;
    if (cache_dir.empty())
        find_cache_dir();
    if (cache_dir.empty()) {
        progress_error("INFO : Cache dir not set\n");
        return -1;
    }
    std::string path = cache_dir + "/" + file_name;
    FILE *file = fopen(path.c_str(), "w");
    if (!file) {
        progress_info("INFO : cache file '%s' cannot be created\n", path.c_str());
        return -1;
    }
    bool ok = fputs(text, file) >= 0;
    // fclose stands first in the expression so that it runs even when fputs failed. Its result
    // counts because buffered text may only fail to reach the disk at that point.
    ok = fclose(file) == 0 && ok;
    return ok ? 0 : -1;
}

// The directory is chosen in this order: QX_OUT_DIR if it exists, the input file's own folder when
// kbn_upload_mode is 0, then the temporary directory. out_dir and stem are filled even when the
// result is -1, which reports only that the cache was not written.
int get_output_dir_spec(const char *input_path, char out_dir[PLUGIN_TEXT_MAX], char stem[PLUGIN_TEXT_MAX])
{
    out_dir[0] = '\0';
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin get_output_dir_spec\n");
    if (!out_dir_cache_read && g_route.kbn_upload_mode == 0) {
        // The flag is set before the read, so a missing cache file is not tried again. A cached
        // value replaces a QX_OUT_DIR already in the environment.
        out_dir_cache_read = true;
        char *cached = nullptr;
        if (read_cache_value("nx_outDir.txt", &cached) == 0 && cached) {
            setenv("QX_OUT_DIR", cached, 1);
            free(cached);
        }
    }
    std::string env_dir;
    const char *env = getenv("QX_OUT_DIR");
    if (env) {
        std::string d = without_trailing_separator(env);
        // A directory that does not exist is reported but does not end the call: env_dir stays
        // empty and the next choice applies.
        if (os_is_directory(d.c_str()) != 1) {
            screen_print("INFO : Output directory '%s' specified (with env QX_OUT_DIR) does not exist\n", d.c_str());
            screen_print("INFO : Please create and re-try\n");
            progress_info("INFO : Output directory '%s' specified (with env QX_OUT_DIR) does not exist\n", d.c_str());
            progress_info("INFO : Please create and re-try\n");
        } else {
            progress_info("INFO : Output directory '%s' specified (with env QX_OUT_DIR)\n", d.c_str());
            env_dir = d;
        }
    }
    std::string name = input_path ? input_path : "";
    std::string dir;
    if (!name.empty() && (name[0] == '@' || name[0] == '%')) {
        // An NX Manager part name: its last component (a revision) is
        // dropped, and the part number before it is the stem.
        size_t cut = name.find_last_of("/\\");
        // "@DB/1234/A" is cut to "@DB/1234", and the last component then gives the stem "1234".
        // dir stays empty on this branch, so the input path supplies no output folder.
        if (cut != std::string::npos)
            name.erase(cut);
        while (!name.empty() && plugin_is_separator(name.back()))
            name.pop_back();
        size_t last = name.find_last_of("/\\");
        if (last != std::string::npos)
            name = name.substr(last + 1);
    } else {
        size_t last = name.find_last_of("/\\");
        if (last != std::string::npos) {
            if (g_route.kbn_upload_mode == 0)
                dir = name.substr(0, last + 1);
            name = name.substr(last + 1);
        }
    }
    // The search starts at index 1 so that a leading dot does not empty the name: ".abc.prt" gives
    // ".abc". The first dot found ends the stem, so "gear.v2.prt" gives "gear".
    size_t dot = name.find('.', 1);
    if (dot != std::string::npos)
        name.erase(dot);
    if (!env_dir.empty())
        dir = env_dir + "/";
    if (dir.empty()) {
        char tmp[PLUGIN_PATH_MAX + 1];
        get_tmp_dir2(tmp);
        dir = tmp;
    }
    snprintf(out_dir, PLUGIN_TEXT_MAX, "%s", dir.c_str());
    snprintf(stem, PLUGIN_TEXT_MAX, "%s", name.c_str());
    // The choice goes back into the environment, so a later call finds it there and prefers it to
    // the folder of its own input. The trailing "/" is stripped again on that read.
    setenv("QX_OUT_DIR", out_dir, 1);
    int result = write_cache_value("nx_outDir.txt", out_dir);
    if (translator_options.dev_debug)
        progress_debug("DEBG : End get_output_dir_spec [%d]\n", result);
    return result;
}

// QXC_LOAD_LIB is used as it stands and wins over QX_INST, which gets "/bin" added:
// "/opt/quillon/" gives "/opt/quillon/bin". dir must hold 256 bytes, and longer paths are cut. It
// is filled even when the result is -1.
int GetExecDir(char dir[256])
{
    const char *lib = getenv("QXC_LOAD_LIB");
    const char *inst = getenv("QX_INST");
    if (lib) {
        snprintf(dir, 256, "%s", lib);
        progress_debug("INFO : Setting  executable location to : %s (from QXC_LOAD_LIB) \n", dir);
    } else if (inst) {
        snprintf(dir, 256, "%s/bin", without_trailing_separator(inst).c_str());
        progress_debug("INFO : Setting  executable location to : %s (from QX_INST) \n", dir);
    } else {
        snprintf(dir, 256, "%s", "/opt/quillon/bin");
        progress_warning("WARNING : Neither QXC_LOAD_LIB nor QX_INST is set \n");
        progress_warning("WARNING : Setting  executable location to : %s \n", dir);
    }
    if (os_is_directory(dir) != 1) {
        printf("ERROR : Converter Executable Directory (%s) not found \n", dir);
        progress_error("ERROR : Please set QX_INST or QXC_LOAD_LIB \n");
        progress_error("  e.g. set QX_INST=/opt/quillon or set QXC_LOAD_LIB=/opt/quillon/bin \n");
        return -1;
    }
    return 0;
}

int CheckGui_ug(const char *dir, const char *file_name, char path[PLUGIN_TEXT_MAX])
{
    std::string p = dir ? dir : "";
    // A separator is added only when dir lacks one, so "/opt/quillon/bin" and "/opt/quillon/bin/"
    // lead to the same file.
    if (p.empty() || !plugin_is_separator(p.back()))
        p += '/';
    p += file_name;
    if (os_exists(p.c_str()) != 1) {
        printf("ERROR : GUI Executable (%s) not found \n", p.c_str());
        progress_info("ERROR : GUI Exutable (%s) not found \n", p.c_str());
        return -1;
    }
    // The path alone: the launch script is started from an argument vector,
    // so the blanks a command line needed after it would become part of it.
    snprintf(path, PLUGIN_TEXT_MAX, "%s", p.c_str());
    return 0;
}

// path is written only on success, by CheckGui_ug, so a caller must not read it after -1.
int locate_launch_script(char path[PLUGIN_TEXT_MAX])
{
    char dir[256];
    if (GetExecDir(dir) != 0) {
        progress_info("*** launch gui - couldn't find exe directory\n");
        return -1;
    }
    progress_debug("INFO : GetExecDir returns '%s\n", dir);
    if (CheckGui_ug(dir, "runleg", path) != 0) {
        progress_error("*** launch gui - couldn't find exe [%s] in directory [%s]\n", "runleg", dir);
        printf("*** launch gui - couldn't find exe [%s] in directory [%s]\n", "runleg", dir);
        return -1;
    }
    progress_debug("INFO : CheckGui_ug returns '%s'\n", path);
    return 0;
}
