// Minimal plain-form run log; the classified and XML forms replace this.
#include "frame/run_log.h"

run_log_state g_run_log;

void reset_run_log_state(void)
{
    // The open file and its name are carried over the whole-struct assignment below, so a reset in
    // mid-run does not lose the log. Every other field falls back to its initial value before the
    // switches are set.
    FILE *f = g_run_log.progress_file;
    char *name = g_run_log.progress_file_name;
    g_run_log = run_log_state{};
    g_run_log.progress_file = f;
    g_run_log.progress_file_name = name;
    g_run_log.progress_errors_enabled = 1;
    g_run_log.progress_warnings_enabled = 1;
    g_run_log.progress_info_enabled = 1;
    g_run_log.progress_read_ents_enabled = 1;
    g_run_log.progress_write_ents_enabled = 1;
    g_run_log.progress_options_enabled = 1;
    g_run_log.progress_list_ents_enabled = 1;
    g_run_log.progress_header_enabled = 1;
    g_run_log.progress_footer_enabled = 1;
    g_run_log.screen_print_enabled = 1;
}

namespace {
// Runs the reset during static initialisation, so the levels are on before main. g_run_log is
// defined earlier in this file and is therefore initialised first.
struct run_log_init {
    run_log_init() { reset_run_log_state(); }
} g_run_log_init;

// Returns the level's flag, not whether text was written: with the level on and no file open it
// still returns 1.
int plain(int flag, const char *format, va_list args)
{
    if (flag && g_run_log.progress_file && format) {
        vfprintf(g_run_log.progress_file, format, args);
        // Flushed after each message so that the text already logged survives a crash.
        fflush(g_run_log.progress_file);
    }
    // Remembered even when nothing was printed, because progress_continue follows it.
    g_run_log.last_level_enabled = flag;
    return flag;
}
}  // namespace

// Each expansion defines one printf-style function tied to its own switch in g_run_log.
#define QX_LEVEL(fn, field)                                   \
    int fn(const char *format, ...)                           \
    {                                                         \
        va_list ap;                                           \
        va_start(ap, format);                                 \
        int r = plain(g_run_log.field, format, ap);           \
        va_end(ap);                                           \
        return r;                                             \
    }
QX_LEVEL(progress_error, progress_errors_enabled)
QX_LEVEL(progress_warning, progress_warnings_enabled)
QX_LEVEL(progress_info, progress_info_enabled)
QX_LEVEL(progress_debug, progress_debug_enabled)
QX_LEVEL(progress_read_ents, progress_read_ents_enabled)
QX_LEVEL(progress_write_ents, progress_write_ents_enabled)
QX_LEVEL(progress_options, progress_options_enabled)
QX_LEVEL(progress_list_ents, progress_list_ents_enabled)
QX_LEVEL(progress_header, progress_header_enabled)
QX_LEVEL(progress_footer, progress_footer_enabled)

void progress_continue(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    // A continuation shares the fate of the message before it: if progress_info was switched off,
    // the flag is 0 and the rest of its line is dropped too.
    int keep = g_run_log.last_level_enabled;
    plain(keep, format, ap);
    g_run_log.last_level_enabled = keep;
    va_end(ap);
}

int progress_error_ret(const char *message)
{
    // Passed through "%s" so that a percent sign in the message is printed as it stands.
    progress_error("%s", message);
    return -1;
}

int screen_print(const char *format, ...)
{
    if (g_run_log.screen_print_enabled && format) {
        va_list ap;
        va_start(ap, format);
        vfprintf(stdout, format, ap);
        va_end(ap);
        fflush(stdout);
    }
    // Shared with the progress levels, so a progress_continue after this call follows the screen
    // switch.
    g_run_log.last_level_enabled = g_run_log.screen_print_enabled;
    return g_run_log.screen_print_enabled;
}

void progress_xml_element(const char *, char *) {}

// Bypasses the level switches and does not flush.
int progress_vfprintf(FILE *stream, const char *format, va_list args)
{
    return vfprintf(stream, format, args);
}

int progress_vsprintf(char *buffer, const char *format, va_list args)
{
    return vsprintf(buffer, format, args);
}
