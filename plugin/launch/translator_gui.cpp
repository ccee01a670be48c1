// The stand-alone translator interface: started on an options file from
// the executable directory, waited for, and its options file rewritten
// into the translators' form.
#include "plugin/launch/translator_gui.h"

#include "frame/log/child_process.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "plugin/launch/option_exchange.h"
#include "platform/os/os_process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One whole line of the file, without its line end; false at the end.
bool read_whole_line(FILE *f, std::string *line)
{
    line->clear();
    char piece[256];
    bool any = false;
    while (fgets(piece, sizeof piece, f)) {
        any = true;
        *line += piece;
        if (!line->empty() && line->back() == '\n')
            break;
    }
    return any;
}

// Trailing bytes not above 32 as signed 8-bit values go: blanks, line
// ends, control characters and bytes with the high bit set.
void trim_trailing(std::string *line)
{
    while (!line->empty() && static_cast<signed char>(line->back()) <= 32)
        line->pop_back();
}

}  // namespace

int rewrite_gui_options_file(const char *options_path, const char *system_name)
{
    FILE *in = fopen(options_path, "r");
    if (!in) {
        printf("Error opening options file (r) '%s'\n", options_path);
        return -1;
    }
    const bool catia = system_name && strcmp(system_name, "Catia") == 0;
    std::vector<std::string> kept;
    std::string title = "MODEL", line;
    bool title_seen = false, title_next = false, progress_next = false, progress_seen = false;
    while (read_whole_line(in, &line)) {
        trim_trailing(&line);
        if (line.empty())
            continue;
        if (title_next) {
            title = line;
            title_next = false;
            continue;
        }
        if (catia && !title_seen && line == "title") {
            title_seen = title_next = true;
            continue;
        }
        if (progress_next) {
            set_progress_file_name(line.c_str());
            progress_next = false;
        }
        if (!progress_seen && line == "progress_file")
            progress_seen = progress_next = true;
        kept.push_back(line);
    }
    fclose(in);
    if (kept.empty())
        return 0;
    FILE *out = fopen(options_path, "w");
    if (!out) {
        printf("Error opening options file (w) '%s'\n", options_path);
        return -1;
    }
    fputs("Translator\n", out);
    for (size_t i = 0; i < kept.size(); i++) {
        fprintf(out, "%s\n", kept[i].c_str());
        if (catia && i == 1)
            fprintf(out, "%s\n", title.c_str());
    }
    // With fewer than two lines kept the title still follows them.
    if (catia && kept.size() < 2)
        fprintf(out, "%s\n", title.c_str());
    return fclose(out) == 0 ? 0 : -1;
}

int launch_translator_gui(const char *options_path, const char *load_input, const char *system_name,
                          const char *translator_word, char message[PLUGIN_TEXT_MAX])
{
    message[0] = '\0';
    char dir[256];
    if (GetExecDir(dir) != 0) {
        progress_info("*** launch gui - couldn't find exe directory\n");
        snprintf(message, PLUGIN_TEXT_MAX, "couldn't find exe directory");
        return -1;
    }
    progress_debug("INFO : GetExecDir returns '%s\n", dir);
    char script[PLUGIN_TEXT_MAX];
    if (CheckGui_ug(dir, "Trannex", script) != 0) {
        progress_error("*** launch gui - couldn't find exe [%s] in directory [%s]\n", "Trannex", dir);
        printf("*** launch gui - couldn't find exe [%s] in directory [%s]\n", "Trannex", dir);
        snprintf(message, PLUGIN_TEXT_MAX, "couldn't find exe [%s]", "Trannex");
        return -1;
    }
    progress_debug("INFO : CheckGui_ug returns '%s\n", script);
    std::vector<std::string> words = {script, "start", translator_word ? translator_word : "", "geninput",
                                      options_path};
    if (load_input && load_input[0]) {
        words.push_back("loadinput");
        words.push_back(load_input);
    }
    std::vector<char *> argv = word_pointers(words);
    char *line = join_command_words(argv.data() + 1);
    progress_debug("INFO :  guistart = '%s'\n", line ? line : "");
    progress_info("Launching Quillon Translator ...\n");
    printf("INFO : Launching Quillon Translator ...\n");
    progress_debug("launch gui with [%s], exec_dir = '%s'\n", line ? line : "", dir);
    free(line);
    // The interface runs in the executable directory; this process keeps
    // its own working directory.
    int pid = 0, code = -1;
    int status = os_spawn_in(argv.data(), dir, &pid);
    if (status == 0)
        status = os_wait(pid, &code);
    progress_debug("INFO : ierr from ShellExecuteEx guistart = %d, chdir to '%s'\n", status, dir);
    if (status != 0)
        code = -1;
    if (code == 0)
        return rewrite_gui_options_file(options_path, system_name);
    if (code == 1) {
        progress_info("Translation Cancelled by User\n");
        printf("INFO :   Translation Cancelled by User\n");
        snprintf(message, PLUGIN_TEXT_MAX, "Translation Cancelled by User");
        return code;
    }
    progress_error("Translation Error - GUI Error %d ...\n", code);
    printf("Translation Error - GUI Error %d ...\n", code);
    snprintf(message, PLUGIN_TEXT_MAX, "Translation Error - GUI Error %d", code);
    return -1;
}
