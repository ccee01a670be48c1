// The progress file's name and opening, and the two small text-file
// helpers of the run framing.
#include "frame/log/progress_file.h"

#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"
#include "platform/os/os_files.h"
#include "platform/os/os_modules.h"
#include "platform/os/os_process.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
// The name make_progress_file_name built in a temporary directory. A name
// of the program's own making in a shared directory is never opened through
// a link; a name the user gave is taken as it is.
std::string built_name;

const char *const prologue = "<?xml version=\"1.0\" ?>\n<qx_progress>\n";
const char *const document_end = "</qx_progress>\n";

bool name_character(char c)
{
    static const char allowed[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_{}[]#()%;.+-^~!=,' ";
    return c != '\0' && isprint(static_cast<unsigned char>(c)) && strchr(allowed, c) != nullptr;
}

bool length_between(const char *v, size_t low, size_t high)
{
    if (!v)
        return false;
    size_t n = strlen(v);
    return n >= low && n <= high;
}

// An XML progress file that a finished run closed ends with the document's
// closing tag: the appended run goes inside the same document, and its own
// closing tag ends it again.
void reopen_xml_document(FILE *f)
{
    const long n = static_cast<long>(strlen(document_end));
    if (fseek(f, 0, SEEK_END) != 0)
        return;
    long size = ftell(f);
    if (size < n || fseek(f, size - n, SEEK_SET) != 0)
        return;
    char tail[32] = "";
    if (fread(tail, 1, static_cast<size_t>(n), f) != static_cast<size_t>(n))
        return;
    if (memcmp(tail, document_end, static_cast<size_t>(n)) == 0) {
        fflush(f);
        if (ftruncate(fileno(f), size - n) != 0)
            return;
    }
    fseek(f, 0, SEEK_END);
}

// The opened file as the held stream of the run log (progress_buffer.h);
// the plain stream when no held one can be made.
// A module the run needs but cannot load ends it (os_modules.h): its
// message is the run's last error and the XML document is closed.
void (*stop_report)(void) = nullptr;

void report_module_failure(const char *text)
{
    if (void (*report)(void) = stop_report) {
        stop_report = nullptr;
        report();
    }
    progress_error("%s", text);
    confirm_run_that_cannot_go_on();
    end_progress_xml();
}

FILE *held_form(FILE *f)
{
    os_set_module_failure_report(report_module_failure);
    fflush(f);
    int fd = dup(fileno(f));
    FILE *held = fd >= 0 ? open_held_progress_stream(fd) : nullptr;
    if (!held)
        return f;
    fclose(f);
    return held;
}
}  // namespace

void set_progress_stop_report(void (*report)(void))
{
    stop_report = report;
}

void make_progress_file_name(void)
{
    const char *given = getenv("QXC_PROG_FILE");
    if (length_between(given, 2, PROGRESS_FILE_NAME_MAX)) {
        built_name.clear();
        set_progress_file_name(given);
        return;
    }
    std::string dir = "/tmp";
    for (const char *var : {"QXC_TEMP_DIR", "TEMP", "TMP"}) {
        const char *v = getenv(var);
        if (length_between(v, 2, PROGRESS_TEMP_DIR_MAX)) {
            dir = v;
            break;
        }
    }
    if (dir.back() != '/')
        dir += '/';
    char in = g_run_log.input_system_code, out = g_run_log.output_system_code;
    if (name_character(in) && name_character(out))
        built_name = dir + "qxcprogress" + in + out + ".log";
    else
        built_name = dir + "qxcprogress_" + std::to_string(os_process_id()) + ".log";
    set_progress_file_name(built_name.c_str());
}

int open_progress_file(void)
{
    const char *name = g_run_log.progress_file_name;
    if (!name || !*name) {
        screen_print("Failed To Open %s Progress File\n", "New");
        screen_print("Check permissions on file [%s]\n", name ? name : "");
        return -1;
    }
    bool existed = os_exists(name) != 0;
    if (g_run_log.append_progress) {
        if (!existed) {
            screen_print("Failed To Append Progress File [%s] (dosnt exists)\n", name);
            return -1;
        }
        FILE *f = fopen(name, g_run_log.progress_xml ? "a+" : "a");
        if (!f) {
            screen_print("Failed To Append Progress File [%s] (permissions ?)\n", name);
            return -1;
        }
        if (g_run_log.progress_xml)
            reopen_xml_document(f);
        g_run_log.progress_file = held_form(f);
        return 0;
    }
    FILE *f = nullptr;
    if (!built_name.empty() && built_name == name) {
        int fd = os_open_write_no_follow(name);
        f = fd >= 0 ? fdopen(fd, "w") : nullptr;
        if (!f && fd >= 0)
            close(fd);
    } else {
        f = fopen(name, "w");
    }
    if (!f) {
        screen_print("Failed To Open %s Progress File\n", existed ? "Existing" : "New");
        screen_print("Check permissions on file [%s]\n", name);
        return -1;
    }
    g_run_log.progress_file = f = held_form(f);
    if (g_run_log.progress_xml) {
        fputs(prologue, f);
        sync_progress_file(1);
    }
    return 0;
}

void write_text_line(FILE *stream, const char *text)
{
    if (!stream)
        return;
    fprintf(stream, "%s\n", text ? text : "");
}

int close_text_file(FILE *stream)
{
    if (stream && fclose(stream) == 0)
        return 0;
    if (g_run_log.progress_file) {
        fputs("Error in close of text file\n", g_run_log.progress_file);
        sync_progress_file(1);
    }
    return -1;
}
