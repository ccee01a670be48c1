// The confirm file: one line per run, appended to qx_confirm<n> in the
// temporary directory, with the completion code and the output's name, for
// whoever started the translator and waits for its outcome.
#include "frame/log/progress_file.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_files.h"
#include "frame/util/util_temp.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Longest message that goes into the confirm line.
const size_t confirm_message_max = 1000;

// The directory of the confirm file: TEMP, as the starter of the run
// expects; when TEMP is not set, the temporary directory of the run log
// rather than a path built from nothing.
std::string confirm_directory(void)
{
    const char *temp = getenv("TEMP");
    if (temp && *temp) {
        std::string dir = temp;
        if (dir.back() != '/')
            dir += '/';
        return dir;
    }
    char buffer[4096];
    if (get_temp_dir(buffer, sizeof buffer) != 0)
        return std::string();
    return buffer;
}

// What the run writes, for the confirm line and the box of a run that
// cannot go on (a module it needs cannot be loaded).
struct run_output {
    std::string type, version, name;
    bool known = false;
};
run_output &the_run_output(void)
{
    static run_output *output = new run_output;
    return *output;
}

int confirm_code(void)
{
    const translator_option_state &o = translator_options;
    int code = o.read_status == -998 ? 13 : o.read_status == 0 ? 0 : 1;
    if (o.write_status != 0)
        code = 2;
    return code;
}
}  // namespace

int write_confirm_file(const char *message)
{
    if (translator_options.confirm <= 0)
        return 0;
    std::string dir = confirm_directory();
    if (dir.empty())
        return -1;
    std::string path = dir + "qx_confirm" + std::to_string(translator_options.confirm);
    // The temporary folder is shared: a link or a device under the
    // confirm file's name is refused, not written through.
    int why = 0;
    FILE *f = util_open_side_file(path.c_str(), 1, &why);
    if (!f) {
        progress_error("Error: cannot write the confirm file %s - it %s\n", path.c_str(), util_open_refusal(why));
        // Whoever waits for it learns nothing: the run did not end well.
        translator_options.write_status = 1;
        return -1;
    }
    int code = confirm_code();
    std::string line = std::to_string(code);
    if (message && strlen(message) <= confirm_message_max) {
        line += ",";
        line += message;
    } else if (message) {
        printf("QX Confirm file name too long !\n");
    }
    // A full disk fails the write, the flush or the close: the line is then
    // taken back, so that whoever waits never reads a cut line or an empty
    // file as this run's outcome, and the run ends as the failure it is.
    // Unbuffered, so that nothing of a failed line is left to the close.
    setvbuf(f, nullptr, _IONBF, 0);
    struct stat before;
    const bool sized = fstat(fileno(f), &before) == 0;
    line += "\n";
    const bool wrote = fputs(line.c_str(), f) >= 0 && fflush(f) == 0 && ferror(f) == 0;
    const int error = wrote ? 0 : errno;
    if (!wrote && sized && ftruncate(fileno(f), before.st_size) != 0)
        progress_error("Error: the confirm file %s keeps a cut line\n", path.c_str());
    const bool closed = fclose(f) == 0;
    if (wrote && closed)
        return 0;
    if (!wrote && sized && before.st_size == 0)
        unlink(path.c_str());
    const char *reason = strerror(error ? error : errno);
    screen_print("  Error - cannot write the confirm file %s - %s\n", path.c_str(), reason);
    progress_error("Error: cannot write the confirm file %s - %s\n", path.c_str(), reason);
    translator_options.write_status = 1;
    // The box is the run's last word: it says that the outcome could not be
    // handed on, as the completion code does.
    print_final_status("confirm", "", path.c_str(), 1, 3);
    return -1;
}

int write_early_confirm_file(int count, char **words, const char *message)
{
    if (translator_options.confirm == 0 && words) {
        for (int i = 1; i + 1 < count; i++)
            if (words[i] && words[i + 1] && strcmp(words[i], "confirm") == 0)
                translator_options.confirm = atoi(words[i + 1]);
    }
    if (translator_options.confirm <= 0)
        return 0;
    return write_confirm_file(message);
}

void remember_run_output(const char *output_type, const char *output_version, const char *name)
{
    run_output &o = the_run_output();
    o.type = output_type ? output_type : "";
    o.version = output_version ? output_version : "";
    o.name = name ? name : "";
    o.known = true;
}

void confirm_run_that_cannot_go_on(void)
{
    // Like a run whose set-up failed, which its exit code says too.
    translator_options.read_status = -998;
    translator_options.write_status = 0;
    const run_output &o = the_run_output();
    if (!o.known)
        return;
    if (translator_options.confirm > 0 && write_confirm_file(o.name.c_str()) != 0)
        return;  // its own box says that failure
    print_final_status(o.type.c_str(), o.version.c_str(), o.name.c_str(), 1, 3);
}
