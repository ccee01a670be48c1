// The run log: one message function per level, each switched on or off on
// its own, all writing to the progress file only; screen_print writes to
// standard output. Every message is flushed at once.
#ifndef QX_FRAME_RUN_LOG_H
#define QX_FRAME_RUN_LOG_H

#include <cstdarg>
#include <cstdio>

#if defined(__GNUC__)
#define QX_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define QX_PRINTF(f, a)
#endif

// XML sections of the progress file (xml_section).
enum {
    XML_SECTION_NONE = 0,
    XML_SECTION_HEADER = 1,
    XML_SECTION_OPTIONS = 3,
    XML_SECTION_READ = 4,
    XML_SECTION_WRITE = 6
};

struct run_log_state {
    FILE *progress_file;          // none until the progress file is opened
    char *progress_file_name;     // path of the progress file (heap text)
    int append_progress;
    int progress_errors_enabled;
    int progress_warnings_enabled;
    int progress_info_enabled;
    int progress_debug_enabled;
    int progress_read_ents_enabled;
    int progress_write_ents_enabled;
    int progress_options_enabled;
    int progress_list_ents_enabled;
    int progress_header_enabled;
    int progress_footer_enabled;
    int progress_classify;
    int progress_xml;
    int screen_print_enabled;
    int xml_section;
    int last_level_enabled;
    int progress_bar_mode;
};

// The one process-wide run log state.
extern run_log_state g_run_log;

// Sets every field to its default (levels on but DEBUG, plain form, no file).
void reset_run_log_state(void);

int progress_error(const char *format, ...) QX_PRINTF(1, 2);
int progress_warning(const char *format, ...) QX_PRINTF(1, 2);
int progress_info(const char *format, ...) QX_PRINTF(1, 2);
int progress_debug(const char *format, ...) QX_PRINTF(1, 2);
int progress_read_ents(const char *format, ...) QX_PRINTF(1, 2);
int progress_write_ents(const char *format, ...) QX_PRINTF(1, 2);
int progress_options(const char *format, ...) QX_PRINTF(1, 2);
int progress_list_ents(const char *format, ...) QX_PRINTF(1, 2);
int progress_header(const char *format, ...) QX_PRINTF(1, 2);
int progress_footer(const char *format, ...) QX_PRINTF(1, 2);
void progress_continue(const char *format, ...) QX_PRINTF(1, 2);
int progress_error_ret(const char *message);
int screen_print(const char *format, ...) QX_PRINTF(1, 2);
void progress_xml_element(const char *name, char *text);
int progress_vfprintf(FILE *stream, const char *format, va_list args);
int progress_vsprintf(char *buffer, const char *format, va_list args);

#endif
