// The run log: one message function per level, each switched on or off on
// its own, all writing to the progress file only; screen_print writes to
// standard output. The progress file holds its lines in memory and writes
// them out in whole lines: errors, warnings and stage lines at once, the
// rest within 0.2 s, and everything when the run ends or dies of a signal
// (progress_buffer.h), so that it is complete when a run dies.
//
// Forms of the progress file: plain (as written), classified (each line
// begins with its level's prefix, "ERROR: ", "WARN : ", ...) and XML (one
// qx_ element per message, every text and attribute escaped).
#ifndef QX_FRAME_RUN_LOG_H
#define QX_FRAME_RUN_LOG_H

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "frame/util/printf_format.h"

// XML sections of the progress file (xml_section).
enum {
    XML_SECTION_NONE = 0,
    XML_SECTION_HEADER = 1,
    XML_SECTION_OPTIONS = 3,
    XML_SECTION_READ = 4,
    XML_SECTION_WRITE = 6
};

struct run_log_state {
    FILE *progress_file;       // none until the progress file is opened
    char *progress_file_name;  // path of the progress file (heap text, set_progress_file_name)
    int append_progress;       // open the named file for appending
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
    int xml_section;          // XML_SECTION_*
    int last_level_enabled;   // flag of the most recent level call
    int progress_bar_mode;    // 0 none, 1 read+write, 11 read only, 21 write only
    char input_system_code;   // one-character codes of the deliverable's input and
    char output_system_code;  // output systems, used in the default progress file name
};

// The one process-wide run log state.
extern run_log_state g_run_log;

// Sets every field to its default (levels on but DEBUG, plain form, no file).
// The open progress file and its name are kept.
void reset_run_log_state(void);

// Replaces progress_file_name by a copy of the name (none for an absent name).
void set_progress_file_name(const char *name);

// Applies the run-log environment variables in their fixed order: QX_PROGRESS
// ("NONE", "FULL", "SUMMARY"), then the QX_PROGRESS_MESSAGE_ family,
// QX_SCREEN_PRINT, QX_PROGRESS_OPTIONS, QX_PROGRESS_CLASSIFY, QX_PROGRESS_XML
// (exactly "ON" or "OFF"). Values shorter than two characters are ignored.
// The command-line parser calls it before it applies the keywords.
void read_run_log_environment(void);

// Level switches shared by the keywords and QX_PROGRESS.
void run_log_set_all_levels(int on);    // noprogress (0); FULL (1, DEBUG kept)
void run_log_set_summary_levels(void);  // summary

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
// Whether messages go into the progress file as they are written (neither
// classified nor XML): there two calls of one level that make one line
// may be one call, since the other forms make a line of each call.
inline bool progress_lines_plain(void)
{
    return !g_run_log.progress_xml && !g_run_log.progress_classify;
}
// One line of a plain progress file put together by its caller from its
// texts, numbers and characters: the bytes a format of "%s", "%d" and "%c"
// conversions of the same pieces writes, without the format's walk (the
// lines every element writes). `whole` is false once a piece did not fit;
// the caller then writes its format as before.
const size_t PROGRESS_LINE_SIZE = 512;
struct progress_line {
    char *at;  // where the next piece goes
    bool whole;
    char text[PROGRESS_LINE_SIZE];
};
// The pieces are put in place where the line is made (a text known there
// is moved by its size, known there too).
#define QX_LINE_INLINE inline __attribute__((always_inline))
QX_LINE_INLINE void line_start(progress_line *l)
{
    l->at = l->text;
    l->whole = true;
}
QX_LINE_INLINE void line_bytes(progress_line *l, const char *bytes, size_t size)
{
    if (size > size_t(l->text + PROGRESS_LINE_SIZE - l->at)) {
        l->whole = false;
        return;
    }
    memcpy(l->at, bytes, size);
    l->at += size;
}
// A text as "%s" writes it (a null one as "(null)").
QX_LINE_INLINE void line_text(progress_line *l, const char *text)
{
    if (text == nullptr)
        text = "(null)";
    line_bytes(l, text, strlen(text));
}
QX_LINE_INLINE void line_char(progress_line *l, char c)
{
    line_bytes(l, &c, 1);
}
// "00" to "99": two digits of a number per division.
inline constexpr char progress_line_digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
// v in decimal (with a minus sign when negative), its last digit just
// before end; its first character.
QX_LINE_INLINE char *progress_put_decimal(char *end, unsigned v, bool negative)
{
    while (v >= 100) {
        const unsigned pair = v % 100;
        v /= 100;
        end -= 2;
        memcpy(end, progress_line_digit_pairs + 2 * pair, 2);
    }
    if (v >= 10) {
        end -= 2;
        memcpy(end, progress_line_digit_pairs + 2 * v, 2);
    } else {
        *--end = char('0' + v);
    }
    if (negative)
        *--end = '-';
    return end;
}
// A number as "%d" writes it.
QX_LINE_INLINE void line_int(progress_line *l, int value)
{
    // Eleven characters at most, before the middle of the buffer: with
    // room for sixteen they are moved as one block.
    char digits[32];
    char *const end = digits + 16;
    const char *first = progress_put_decimal(end, value < 0 ? 0u - unsigned(value) : unsigned(value), value < 0);
    const size_t size = size_t(end - first);
    if (size_t(l->text + PROGRESS_LINE_SIZE - l->at) < 16) {
        line_bytes(l, first, size);
        return;
    }
    memcpy(l->at, first, 16);
    l->at += size;
}
#undef QX_LINE_INLINE
// A whole line as progress_read_ents and progress_write_ents write the
// format it was made for into a plain progress file (progress_lines_plain).
int progress_read_ents_line(const progress_line *l);
int progress_write_ents_line(const progress_line *l);
// A continuation line of the previous message; written only when that
// message's level was on. Leaves last_level_enabled unchanged.
void progress_continue(const char *format, ...) QX_PRINTF(1, 2);
// While a file name is set, the text of every error and warning written to
// the progress file of that name is kept, errors and warnings apart (the
// plug-in hands the lines of its own file to the run's progress file at the
// end of a run). keep_progress_messages_of(nullptr) stops keeping and
// forgets them.
void keep_progress_messages_of(const char *file_name);
// The kept messages in the order written; *is_error 1 for an error.
int kept_progress_message_count(void);
const char *kept_progress_message(int i, int *is_error);
// progress_error with the message as it is; returns -1.
int progress_error_ret(const char *message);
// Written into the progress file as it stands, whatever its levels; in an
// XML progress file an info element (lines of at most 511 characters).
void progress_raw(const char *format, ...) QX_PRINTF(1, 2);
// Standard output; returns screen_print_enabled and stores it in last_level_enabled.
int screen_print(const char *format, ...) QX_PRINTF(1, 2);
// Writes one element qx_<name> holding the escaped text. The text is a
// writable buffer: control characters in it are replaced by blanks.
void progress_xml_element(const char *name, char *text);
int progress_vfprintf(FILE *stream, const char *format, va_list args);
// Formats into a buffer of the given size (never more); -1 when formatting
// fails, else the count of characters the whole message needs.
int progress_vsprintf(char *buffer, size_t size, const char *format, va_list args);

// Writes text to the progress file as XML character data or attribute value:
// & < > " ' as entities, control characters other than tab, newline and
// carriage return as blanks, texts that are not valid UTF-8 converted from
// Latin-1. Nothing without a progress file.
void progress_xml_escaped(const char *text);

#endif
