// The run log: message levels, their three forms, the screen function.
#include "frame/log/run_log.h"

#include "frame/log/error_count.h"
#include "frame/log/progress_buffer.h"
#include "frame/util/util_text.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

// Carries messages from the level functions into the progress file in one of three forms: plain,
// classified or XML. A level function checks its switch in g_run_log, writes in the form chosen
// there and ends in finish, which syncs the file and records what progress_continue needs for the
// lines that follow. Errors, warnings, INFO, DEBUG and the read and write levels share
// stripping_level, which cuts a known prefix and supplies the level's own; options, header, footer
// and list rows choose their form themselves. Nothing reaches the file until progress_file is set.
// screen_print stands apart and writes to standard output.
run_log_state g_run_log;

void reset_run_log_state(void)
{
    // The file handle and the heap-allocated name are held aside because the whole struct is
    // overwritten next; without this the open file and the name's memory would be lost. Fields not
    // set again below, such as DEBUG, classify, XML and the section, end up zero.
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

void set_progress_file_name(const char *name)
{
    // The old name is freed before the new one is copied, so name must not point to the stored
    // progress_file_name itself.
    free(g_run_log.progress_file_name);
    g_run_log.progress_file_name = name ? strdup(name) : nullptr;
}

// ------------------------------------------------------------- settings

void run_log_set_all_levels(int on)
{
    run_log_state &s = g_run_log;
    s.progress_errors_enabled = on;
    s.progress_warnings_enabled = on;
    s.progress_info_enabled = on;
    // DEBUG follows the others only downwards: switching everything off silences it, switching
    // everything on leaves it as it was.
    if (!on)
        s.progress_debug_enabled = 0;
    s.progress_read_ents_enabled = on;
    s.progress_write_ents_enabled = on;
    s.progress_options_enabled = on;
    s.progress_list_ents_enabled = on;
    s.progress_header_enabled = on;
    s.progress_footer_enabled = on;
}

// Sets every level switch, so the result does not depend on earlier settings. Errors stay on while
// warnings go off; the classified, XML and screen switches are left alone.
void run_log_set_summary_levels(void)
{
    run_log_state &s = g_run_log;
    s.progress_header_enabled = 1;
    s.progress_footer_enabled = 1;
    s.progress_list_ents_enabled = 1;
    s.progress_errors_enabled = 1;
    s.progress_options_enabled = 1;
    s.progress_write_ents_enabled = 0;
    s.progress_read_ents_enabled = 0;
    s.progress_debug_enabled = 0;
    s.progress_info_enabled = 0;
    s.progress_warnings_enabled = 0;
}

namespace {
const char *env_setting(const char *name)
{
    const char *v = getenv(name);
    // The shortest word a setting understands is "ON", so a one-character or empty value counts as
    // not set and leaves the switch as it is.
    return v && strlen(v) >= 2 ? v : nullptr;
}
}  // namespace

void read_run_log_environment(void)
{
    if (const char *v = env_setting("QX_PROGRESS")) {
        if (strcmp(v, "NONE") == 0)
            run_log_set_all_levels(0);
        else if (strcmp(v, "FULL") == 0)
            run_log_set_all_levels(1);
        else if (strcmp(v, "SUMMARY") == 0)
            run_log_set_summary_levels();
    }
    run_log_state &s = g_run_log;
    const struct {
        const char *name;
        int *flag;
    } switches[] = {
        {"QX_PROGRESS_MESSAGE_HEADER", &s.progress_header_enabled},
        {"QX_PROGRESS_MESSAGE_FOOTER", &s.progress_footer_enabled},
        {"QX_PROGRESS_MESSAGE_LIST_ENTS", &s.progress_list_ents_enabled},
        {"QX_PROGRESS_MESSAGE_READ_ENTS", &s.progress_read_ents_enabled},
        {"QX_PROGRESS_MESSAGE_WRITE_ENTS", &s.progress_write_ents_enabled},
        {"QX_PROGRESS_MESSAGE_ERRORS", &s.progress_errors_enabled},
        {"QX_PROGRESS_MESSAGE_WARNINGS", &s.progress_warnings_enabled},
        {"QX_PROGRESS_MESSAGE_INFO", &s.progress_info_enabled},
        {"QX_PROGRESS_MESSAGE_DEBUG", &s.progress_debug_enabled},
        {"QX_SCREEN_PRINT", &s.screen_print_enabled},
        {"QX_PROGRESS_OPTIONS", &s.progress_options_enabled},
        {"QX_PROGRESS_CLASSIFY", &s.progress_classify},
        {"QX_PROGRESS_XML", &s.progress_xml},
    };
    // Runs after QX_PROGRESS so that a single switch can correct the group setting:
    // QX_PROGRESS=NONE with QX_PROGRESS_MESSAGE_ERRORS=ON leaves errors as the one message level
    // that is on. The comparison is exact, so "on" in small letters changes nothing.
    for (const auto &sw : switches) {
        const char *v = env_setting(sw.name);
        if (!v)
            continue;
        if (strcmp(v, "OFF") == 0)
            *sw.flag = 0;
        else if (strcmp(v, "ON") == 0)
            *sw.flag = 1;
    }
}

// ------------------------------------------------------------- formatting

int progress_vfprintf(FILE *stream, const char *format, va_list args)
{
    if (!stream || !format)
        return -1;
    return vfprintf(stream, format, args);
}

void progress_raw(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    if (g_run_log.progress_file && !g_run_log.progress_xml) {
        vfprintf(g_run_log.progress_file, format, args);
        fflush(g_run_log.progress_file);
    } else {
        // In XML the text has to become an element, so it is formatted here, cut to 511
        // characters, and passed through progress_info, where the INFO switch and the current
        // section apply. Passing it as an argument of "%s" keeps percent signs in the finished
        // text from being read as conversions, and no prefix is cut from it.
        char line[512];
        vsnprintf(line, sizeof line, format, args);
        progress_info("%s", line);
    }
    va_end(args);
}

int progress_vsprintf(char *buffer, size_t size, const char *format, va_list args)
{
    if (!buffer || !format)
        return -1;
    // A result equal to or above size means the text was cut: with size 8, "warning 1" returns 9
    // and the buffer holds "warning".
    return vsnprintf(buffer, size, format, args);
}

namespace {
// The whole formatted message, however long.
std::string vformat(const char *format, va_list args)
{
    va_list copy;
    // A va_list can be walked only once, and a long message needs two walks. Both work on copies,
    // so the caller's args are still unread afterwards.
    va_copy(copy, args);
    char small[512];
    int n = vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return std::string();
    // vsnprintf returns the full length without the terminator, so 511 characters still fit in
    // small. A length of 512 takes the second pass into a string of 513 bytes, whose extra byte
    // for the terminator is removed by the resize.
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    std::string s(static_cast<size_t>(n) + 1, '\0');
    va_copy(copy, args);
    vsnprintf(&s[0], s.size(), format, copy);
    va_end(copy);
    s.resize(static_cast<size_t>(n));
    return s;
}

// Strict UTF-8 as XML needs it: no overlong forms, surrogates, values above
// U+10FFFF or the non-characters U+FFFE and U+FFFF.
bool xml_utf8(const char *text)
{
    // Decodes each sequence and checks the value against the smallest one its length may carry. C3
    // A9 gives (3 << 6) | 0x29 = 0xE9, above 0x80, and passes; E0 80 AF gives 0x2F, below 0x800,
    // and fails as overlong.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (*p) {
        unsigned c = *p;
        int follow;
        unsigned cp, min;
        if (c < 0x80) {
            p++;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            follow = 1, cp = c & 0x1F, min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2, cp = c & 0x0F, min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        p++;
        for (int i = 0; i < follow; i++, p++) {
            // The terminating null is not a continuation byte either, so a sequence cut off at the
            // end of the text fails here before anything past the end is read.
            if ((*p & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (*p & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF)
            return false;
    }
    return true;
}

bool is_xml_special(char c)
{
    return c == '"' || c == '&' || c == '\'' || c == '<' || c == '>';
}

bool is_bad_control(unsigned char c)
{
    // Tab (9), newline (10) and carriage return (13) are left out because XML 1.0 allows them as
    // characters. Zero needs no test, since it ends the text.
    return (c >= 1 && c <= 8) || c == 11 || c == 12 || (c >= 14 && c <= 31);
}

// Escapes one text for XML. high_as_blank: bytes above 127 become blanks
// (the option description), else a text that is not UTF-8 is taken as Latin-1.
std::string xml_escape(const char *text, bool high_as_blank)
{
    std::string out;
    if (!text)
        return out;
    char *converted = nullptr;
    // Only text that fails the UTF-8 check is converted. The result is a heap buffer owned here
    // and freed at the end; converted stays null when the original text is used, and free accepts
    // that.
    if (!high_as_blank && !xml_utf8(text))
        text = converted = util_latin1_to_utf8(text);
    if (!text)
        return out;
    for (const char *p = text; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (*p) {
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            // With high_as_blank the test is made per byte, so a two-byte UTF-8 letter becomes two
            // blanks. The report prints the byte as signed: 0xE9 shows as -23.
            if (is_bad_control(c) || (high_as_blank && c > 127)) {
                out += ' ';
                printf("Invalid character code \"%d\" found\n", static_cast<signed char>(c));
            } else {
                out += *p;
            }
        }
    }
    free(converted);
    return out;
}

void put(const std::string &s)
{
    // There is no check for an open file in either form of put; callers have passed can_write or
    // tested progress_file themselves.
    progress_stream_write(g_run_log.progress_file, s.data(), s.size());
}

void put(const char *s)
{
    progress_stream_write(g_run_log.progress_file, s, strlen(s));
}

// The text is taken by value because progress_xml_element edits its buffer, dropping a final
// newline and blanking control characters. An empty text writes no element at all.
void xml_element(const char *name, std::string text)
{
    if (text.empty())
        return;
    progress_xml_element(name, &text[0]);
}

// One level of the run log.
struct level_desc {
    // find_cut takes the first entry that matches, so a prefix that begins another one has to
    // stand after the longer one.
    const char *const *cuts;  // prefixes cut from a message, null-terminated
    const char *prefix;       // classified prefix
    const char *xml_word;     // the element is qx_<word>
    bool info;                // the INFO rules
    int urgent;               // written out at once (progress_buffer.h)
};

// "<INFO> - Error - " stands before "<INFO> - " for that reason: from "<INFO> - Error - bad arc"
// 17 characters are cut and "bad arc" is left. In the other order only 9 would go and "Error - "
// would stay in the message.
const char *const error_cuts[] = {"ERROR: ",           "ERROR : ",  "Error - ",
                                  "<INFO> - Error - ", "<INFO> - ", "<DIM_INFO> - Error - ",
                                  "<ERROR> - ",        nullptr};
const char *const warning_cuts[] = {
    "WARN : ",      "WARN - ",           "WARN: ",          "WARN- ",       "WARNING : ",
    "Warning - ",   "WARNING: ",         "WARNING- ",       "<WARNING> - ", "<WARNING> : ",
    "WARNING FAIL", "INFO : Warning - ", "INFO [WARNING] ", "<ATTR> - ",    "<INFO> - Warning - ",
    nullptr};
const char *const info_cuts[] = {"INFO : ",   "INFO - ",   "INFO: ",        "INFO- ",        "INFO  : ", "Info  - ",
                                 "<INFO> - ", "<INFO> : ", "<DIM_INFO> - ", "<DIM_INFO> : ", nullptr};
// Prefixes of other levels are listed as well, so a message worded for INFO but sent to DEBUG is
// relabelled: in classified form "INFO : x" comes out as "DEBUG: x".
const char *const debug_cuts[] = {
    "DEBUG: ",       "INFO : ",       "DEBUG ",         "<CHCK>",         "<DIM> - ",        "<DIAGS> : ",
    "<INFO> - ",     "<FEAT> : ",     "<FEAT> - ",      "<FONT> - ",      "<ATTR> - ",       "SKETCH : ",
    "<DIM_INFO> - ", "<DIM_INFO> : ", "<FONT_INFO> - ", "<SURF_CHCK> : ", "<DATUM INFO> - ", "<PATTERN_INFO> - ",
    nullptr};
const char *const read_cuts[] = {"INFO : ", "<FEAT> - ", nullptr};
const char *const write_cuts[] = {"INFO : ", nullptr};

const level_desc error_level = {error_cuts, "ERROR: ", "error", false, 1};
const level_desc warning_level = {warning_cuts, "WARN : ", "warn", false, PROGRESS_URGENT_UNLESS_REPEATED};
const level_desc info_level = {info_cuts, "INFO : ", "info", true, 0};
const level_desc debug_level = {debug_cuts, "DEBUG: ", "debug", false, 0};
const level_desc read_level = {read_cuts, "READ : ", "read", false, 0};
const level_desc write_level = {write_cuts, "WRITE: ", "write", false, 0};

// Whether the most recent message went out at once: its continuation
// lines do the same.
int last_urgent = 0;

// The length of the first cut the format begins with (any case), or 0. Most
// messages begin with none, so a cut whose first letter differs is passed
// over without comparing the rest: folding bit 0x20 of both never parts two
// characters that strncasecmp takes as equal.
size_t find_cut(const char *format, const char *const *cuts)
{
    const unsigned char first = static_cast<unsigned char>(format[0]) | 0x20;
    for (; *cuts; cuts++) {
        if ((static_cast<unsigned char>((*cuts)[0]) | 0x20) != first)
            continue;
        size_t n = strlen(*cuts);
        if (strncasecmp(format, *cuts, n) == 0)
            return n;
    }
    return 0;
}

// A line of the classified form, or the message unchanged; in a file that is
// also XML the line goes in as escaped character data.
void write_line(const char *prefix, const char *format, va_list args)
{
    if (g_run_log.progress_xml) {
        std::string line = prefix ? prefix : "";
        line += vformat(format, args);
        put(xml_escape(line.c_str(), false));
        return;
    }
    if (prefix)
        put(prefix);
    progress_stream_vprintf(g_run_log.progress_file, format, args);
}

bool can_write(int flag, const char *format)
{
    // Callers look at format[0] and write to the file only after this test, so all three
    // conditions have to hold before any form is chosen.
    return flag && g_run_log.progress_file && format;
}

int finish(int flag, int urgent)
{
    // Reached also when the message was not written. Recording a level that was off is what keeps
    // the continuation lines of a silent message silent too.
    last_urgent = urgent;
    if (flag)
        sync_progress_file(urgent);
    else
        sync_quiet_progress_file();
    g_run_log.last_level_enabled = flag;
    return flag;
}

int stripping_level(const level_desc &level, int flag, const char *format, va_list args)
{
    if (!can_write(flag, format))
        return finish(flag, level.urgent);
    const run_log_state &s = g_run_log;
    // The plain form takes the message with the prefix its caller wrote; prefixes are cut only
    // where the form supplies its own label.
    if (!s.progress_xml && !s.progress_classify) {
        progress_stream_vprintf(s.progress_file, format, args);
        return finish(flag, level.urgent);
    }
    size_t skip = 0;
    // A line break ahead of an INFO prefix would hide the prefix from find_cut. "\nINFO : done"
    // gives skip 1 and cut 8, leaving "done". A format that is only a newline is not skipped, so
    // it still makes its blank element.
    if (level.info && s.progress_xml && format[0] == '\n' && format[1])
        skip = 1;
    size_t cut = skip + find_cut(format + skip, level.cuts);
    // False when the format is nothing but its prefix, or empty. INFO then writes the text as it
    // stands, while the other levels write no line.
    bool rest = format[cut] != '\0';
    if (s.progress_xml) {
        // INFO messages sent while no XML section is set are dropped, yet finish still records the
        // level as on.
        if (level.info && s.xml_section == XML_SECTION_NONE)
            return finish(flag, level.urgent);
        // The cut was measured on the format but is applied to the formatted message. That works
        // because no prefix contains a percent sign, so both begin with the same characters:
        // "ERROR: bad %s" with "arc" is cut at 7 and leaves "bad arc". The clamp covers a message
        // shorter than the cut, as when formatting fails and returns an empty string.
        std::string message = vformat(format, args);
        if (level.info && !rest)
            put(xml_escape(message.c_str(), false));
        else
            xml_element(level.xml_word, message.substr(cut < message.size() ? cut : message.size()));
    } else if (rest) {
        put(level.prefix);
        progress_stream_vprintf(s.progress_file, format + cut, args);
    } else if (level.info) {
        progress_stream_vprintf(s.progress_file, format, args);
    }
    return finish(flag, level.urgent);
}

void signal_progress_bar(bool read)
{
    // Raising the mode makes each signal go out once. Mode 1 becomes 2 at the first read element
    // and 3 at the first write element, so in a combined run the write signal needs the read
    // signal first; 11 becomes 12 and 21 becomes 22.
    int &mode = g_run_log.progress_bar_mode;
    if (read && (mode == 1 || mode == 11)) {
        fputs("QX_Translation_Read\n", stderr);
        mode++;
    } else if (!read && (mode == 2 || mode == 21)) {
        fputs("QX_Translation_Write\n", stderr);
        mode++;
    } else {
        // Called for every element: nothing to tell, nothing to flush.
        return;
    }
    fflush(stderr);
}

// Splits a formatted option row at its bars; empty fields are skipped.
std::vector<std::string> option_fields(const std::string &row, char bar)
{
    std::vector<std::string> fields;
    size_t pos = 0;
    // A field ends at the next bar or at the end of the row, so the last one needs no closing bar.
    // "|a||b|" gives "a" and "b".
    while (pos <= row.size()) {
        size_t end = row.find(bar, pos);
        if (end == std::string::npos)
            end = row.size();
        if (end > pos)
            fields.push_back(row.substr(pos, end - pos));
        pos = end + 1;
    }
    return fields;
}

bool all_blank(const std::string &s)
{
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string trimmed(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t\r\n");
    size_t b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// One option-table row as a qx_opt element. The row is formatted with its
// arguments first (bars marked so that a bar inside a value does not split),
// so a value in any cell reaches the element.
void xml_option_row(const char *format, va_list args)
{
    const char mark = '\x1f';
    std::string marked(format);
    for (char &c : marked)
        if (c == '|')
            c = mark;
    // Only the bars of the format itself are marks by now. The format "|%s|%s|" with "Mode" and
    // "a|b" splits into "Mode" and "a|b".
    std::string row = vformat(marked.c_str(), args);
    std::vector<std::string> f = option_fields(row, mark);
    // Titles, rules and blank lines of the table have no name and value pair, so they become info
    // elements. The marks are turned back into bars first, because 0x1F is a control character and
    // would otherwise be written as a blank.
    if (strlen(format) <= 1 || f.size() < 2) {
        for (char &c : row)
            if (c == mark)
                c = '|';
        xml_element("info", row);
        return;
    }
    std::string value = f[1];
    size_t tail_from = 2;
    put("<qx_opt Name=\"");
    put(xml_escape(f[0].c_str(), false));
    put("\" ");
    // Four fields mean name, value, description and whatever follows the last bar, often just the
    // newline. With three, the third is treated as the tail. option_fields skips empty fields, so
    // size() - 1 cannot wrap below zero.
    if (f.size() >= 4) {
        std::string description = f[2].substr(0, f[2].size() - 1);
        put(" Description=\"");
        put(xml_escape(description.c_str(), true));
        put("\"");
        tail_from = 3;
    }
    // A value written after the last cell (a long name on a line of its own).
    std::string tail;
    // Bars between the remaining cells are put back. The fields "Name", "5", a description and "\n
    // long.prt\n" give the value "5 long.prt"; a tail of blanks and line ends adds nothing.
    for (size_t i = tail_from; i < f.size(); i++)
        tail += (i > tail_from ? "|" : "") + f[i];
    if (!all_blank(tail))
        value += " " + trimmed(tail);
    put(">");
    put(xml_escape(value.c_str(), false));
    put("</qx_opt>\n");
}

// Column of a fixed-column listing row, cut after its last non-blank.
std::string list_column(const std::string &row, size_t from, size_t to)
{
    // Rows may end before their last column; substr would throw for a start beyond the end of the
    // row. A to that is not above from means up to the end of the row, as in the call with 37 and
    // 0.
    if (from >= row.size())
        return std::string();
    std::string c = row.substr(from, to > from ? to - from : std::string::npos);
    size_t n = c.find_last_not_of(" \t\r\n");
    return n == std::string::npos ? std::string() : c.substr(0, n + 1);
}

void xml_list_row(const std::string &row)
{
    // The caller's format has to keep these columns: type in 2 to 15, total in 16 to 24,
    // standalone in 25 to 36, subordinate from 37 on. Only trailing blanks are cut, so the padding
    // before a right-aligned number stays in the attribute.
    std::string type = list_column(row, 2, 16), total = list_column(row, 16, 25);
    std::string standalone = list_column(row, 25, 37), subordinate = list_column(row, 37, 0);
    if (standalone.empty())
        standalone = "0";
    if (subordinate.empty())
        subordinate = "0";
    put("<qx_list Type=\"" + xml_escape(type.c_str(), false) + "\" ");
    put("Total=\"" + xml_escape(total.c_str(), false) + "\" ");
    put("Standalone=\"" + xml_escape(standalone.c_str(), false) + "\" ");
    put("Subordinate=\"" + xml_escape(subordinate.c_str(), false) + "\" ");
    put("/>\n");
}
}  // namespace

void progress_xml_escaped(const char *text)
{
    if (g_run_log.progress_file && text)
        put(xml_escape(text, false));
}

// --------------------------------------------------------------- levels

// A level that is off returns before its arguments are taken: the debug
// level is called in inner loops.
#define QX_STRIPPING_LEVEL(fn, level, field)                         \
    int fn(const char *format, ...)                                  \
    {                                                                \
        if (!g_run_log.field)                                        \
            return finish(0, level.urgent);                          \
        va_list ap;                                                  \
        va_start(ap, format);                                        \
        int r = stripping_level(level, g_run_log.field, format, ap); \
        va_end(ap);                                                  \
        return r;                                                    \
    }
namespace {
// Kept outside run_log_state, so reset_run_log_state does not clear it. The count only grows, and
// two readings around a piece of work show whether it reported an error.
long errors_reported = 0;

struct kept_messages {
    std::string file_name;  // "" when nothing is kept
    std::vector<std::pair<int, std::string>> lines;
};
kept_messages &the_kept_messages(void)
{
    // Allocated once and never deleted, so the list can still be used while static objects are
    // destroyed at exit.
    static kept_messages *kept = new kept_messages;
    return *kept;
}

// Keeps the message when it goes to the file whose messages are kept, then
// writes it at its level.
int kept_level(int is_error, const level_desc &level, int flag, const char *format, va_list args)
{
    kept_messages &k = the_kept_messages();
    // File names are compared as text, so the kept name must be spelled like progress_file_name.
    // The message is kept in full with its prefix, whatever form the file has. It gets here only
    // with its level on, as progress_error and progress_warning return earlier otherwise.
    if (!k.file_name.empty() && g_run_log.progress_file && g_run_log.progress_file_name &&
        k.file_name == g_run_log.progress_file_name) {
        va_list copy;
        va_copy(copy, args);
        k.lines.emplace_back(is_error, vformat(format, copy));
        va_end(copy);
    }
    return stripping_level(level, flag, format, args);
}
}  // namespace

void keep_progress_messages_of(const char *file_name)
{
    kept_messages &k = the_kept_messages();
    // Naming another file also forgets what was kept for the previous one, so the messages must be
    // read before this call.
    k.lines.clear();
    k.file_name = file_name ? file_name : "";
}

int kept_progress_message_count(void)
{
    return (int)the_kept_messages().lines.size();
}

const char *kept_progress_message(int i, int *is_error)
{
    const kept_messages &k = the_kept_messages();
    // Out of range, *is_error is left untouched. The text returned belongs to the list and may
    // become invalid when another message is kept or the list is cleared.
    if (i < 0 || i >= (int)k.lines.size())
        return nullptr;
    *is_error = k.lines[(size_t)i].first;
    return k.lines[(size_t)i].second.c_str();
}

long progress_errors_reported(void)
{
    return errors_reported;
}

// Every error asked for is counted, also when the level is off, so that a
// stage can tell whether its work reported an error.
int progress_error(const char *format, ...)
{
    errors_reported++;
    if (!g_run_log.progress_errors_enabled)
        return finish(0, error_level.urgent);
    va_list ap;
    va_start(ap, format);
    int r = kept_level(1, error_level, g_run_log.progress_errors_enabled, format, ap);
    va_end(ap);
    return r;
}

int progress_warning(const char *format, ...)
{
    if (!g_run_log.progress_warnings_enabled)
        return finish(0, warning_level.urgent);
    va_list ap;
    va_start(ap, format);
    int r = kept_level(0, warning_level, g_run_log.progress_warnings_enabled, format, ap);
    va_end(ap);
    return r;
}
// INFO and DEBUG go straight to stripping_level: unlike errors and warnings their messages are
// neither counted nor kept.
QX_STRIPPING_LEVEL(progress_info, info_level, progress_info_enabled)
QX_STRIPPING_LEVEL(progress_debug, debug_level, progress_debug_enabled)
#undef QX_STRIPPING_LEVEL

int progress_read_ents(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int r = stripping_level(read_level, g_run_log.progress_read_ents_enabled, format, ap);
    va_end(ap);
    // Called whether or not the level is on, so the progress signal does not depend on what the
    // file records.
    signal_progress_bar(true);
    return r;
}

namespace {
// A whole line made by its caller, as stripping_level writes its format
// into a plain progress file.
int plain_level_line(const level_desc &level, int flag, const progress_line *l)
{
    if (!can_write(flag, l->text))
        return finish(flag, level.urgent);
    // No prefix is handled and no XML is made here, so the caller must have found
    // progress_lines_plain() true and l->whole still set. The length comes from l->at; the text
    // carries no terminator.
    progress_stream_put(g_run_log.progress_file, l->text, size_t(l->at - l->text));
    return finish(flag, level.urgent);
}
}  // namespace

int progress_read_ents_line(const progress_line *l)
{
    int r = plain_level_line(read_level, g_run_log.progress_read_ents_enabled, l);
    signal_progress_bar(true);
    return r;
}

int progress_write_ents_line(const progress_line *l)
{
    int r = plain_level_line(write_level, g_run_log.progress_write_ents_enabled, l);
    signal_progress_bar(false);
    return r;
}

int progress_write_ents(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int r = stripping_level(write_level, g_run_log.progress_write_ents_enabled, format, ap);
    va_end(ap);
    signal_progress_bar(false);
    return r;
}

int progress_options(const char *format, ...)
{
    int flag = g_run_log.progress_options_enabled;
    if (!can_write(flag, format))
        return finish(flag, 0);
    va_list ap;
    va_start(ap, format);
    // Classified is tested before XML, so with both on the row becomes one escaped line with its
    // prefix. An empty format gets no prefix. In pure XML, rows outside any section are dropped.
    if (g_run_log.progress_classify)
        write_line(*format ? "OPTS : " : nullptr, format, ap);
    else if (g_run_log.progress_xml) {
        if (g_run_log.xml_section != XML_SECTION_NONE)
            xml_option_row(format, ap);
    } else
        progress_stream_vprintf(g_run_log.progress_file, format, ap);
    va_end(ap);
    return finish(flag, 0);
}

int progress_header(const char *format, ...)
{
    int flag = g_run_log.progress_header_enabled;
    if (!can_write(flag, format))
        return finish(flag, 1);
    va_list ap;
    va_start(ap, format);
    if (g_run_log.progress_classify)
        write_line(*format ? "HDR : " : nullptr, format, ap);
    else if (g_run_log.progress_xml)
        xml_element(g_run_log.xml_section == XML_SECTION_HEADER ? "head" : "info", vformat(format, ap));
    else
        progress_stream_vprintf(g_run_log.progress_file, format, ap);
    va_end(ap);
    return finish(flag, 1);
}

int progress_footer(const char *format, ...)
{
    int flag = g_run_log.progress_footer_enabled;
    if (!can_write(flag, format))
        return finish(flag, 1);
    va_list ap;
    va_start(ap, format);
    // XML is tested first here, unlike in options, header and list rows: with both forms on, the
    // footer is still an element.
    if (g_run_log.progress_xml)
        xml_element("footer", vformat(format, ap));
    else if (g_run_log.progress_classify)
        write_line("FTR  : ", format, ap);
    else
        progress_stream_vprintf(g_run_log.progress_file, format, ap);
    va_end(ap);
    return finish(flag, 1);
}

int progress_list_ents(const char *format, ...)
{
    int flag = g_run_log.progress_list_ents_enabled;
    if (!can_write(flag, format))
        return finish(flag, 0);
    va_list ap;
    va_start(ap, format);
    if (g_run_log.progress_classify)
        write_line("LIST : ", format, ap);
    else if (g_run_log.progress_xml)
        xml_list_row(vformat(format, ap));
    else
        progress_stream_vprintf(g_run_log.progress_file, format, ap);
    va_end(ap);
    return finish(flag, 0);
}

void progress_continue(const char *format, ...)
{
    // finish is not called, so several continuation lines in a row all follow the same earlier
    // message, both in whether they are written and in how soon they leave the buffer.
    int keep = g_run_log.last_level_enabled;
    if (!can_write(keep, format))
        return;
    va_list ap;
    va_start(ap, format);
    if (g_run_log.progress_xml)
        xml_element("blank", vformat(format, ap));
    else
        progress_stream_vprintf(g_run_log.progress_file, format, ap);
    va_end(ap);
    sync_progress_file(last_urgent);
}

namespace {
// progress_error with a format made at run time.
int error_from_text(const char *format, ...)
{
    errors_reported++;
    va_list ap;
    va_start(ap, format);
    int r = stripping_level(error_level, g_run_log.progress_errors_enabled, format, ap);
    va_end(ap);
    return r;
}
}  // namespace

int progress_error_ret(const char *message)
{
    // A null message is still counted as an error: can_write refuses the null format, so nothing
    // is written, and the caller gets -1 as usual.
    if (!message) {
        error_from_text(nullptr);
        return -1;
    }
    // The message is the format, so that its prefix is cut as for any
    // error; its percent signs are doubled so that they print as they are.
    std::string format;
    for (const char *p = message; *p; p++) {
        format += *p;
        if (*p == '%')
            format += '%';
    }
    error_from_text(format.c_str());
    return -1;
}

namespace {
// An error line of the screen: its first word, past blanks and line ends,
// is "error" in any case.
bool is_screen_error(const std::string &text)
{
    size_t at = text.find_first_not_of(" \t\n");
    // Only five letters are compared, so a text that begins with "Errors" counts as well.
    return at != std::string::npos && strncasecmp(text.c_str() + at, "error", 5) == 0;
}
}  // namespace

int screen_print(const char *format, ...)
{
    int flag = g_run_log.screen_print_enabled;
    if (flag && format) {
        // Earlier standard output is flushed before anything goes to standard error, so that on a
        // shared terminal the error line does not appear ahead of it.
        fflush(stdout);
        va_list ap;
        va_start(ap, format);
        // Error lines go to standard error as well, where a user who keeps
        // standard output looks for them; standard output stays whole.
        va_list copy;
        va_copy(copy, ap);
        const std::string text = vformat(format, copy);
        va_end(copy);
        if (is_screen_error(text)) {
            fputs(text.c_str(), stderr);
            fflush(stderr);
        }
        int n = vprintf(format, ap);
        va_end(ap);
        if (n < 0)
            printf("ERROR: using vprintf, return val %d", n);
        fflush(stdout);
    }
    // Set also when nothing was printed. A progress_continue after this call follows the screen
    // switch, while last_urgent still comes from the last level call.
    g_run_log.last_level_enabled = flag;
    return flag;
}

void progress_xml_element(const char *name, char *text)
{
    FILE *f = g_run_log.progress_file;
    if (!f || !name || !text || !*text)
        return;
    size_t n = strlen(text);
    // The newline is removed in the caller's buffer, since the closing tag has to follow on the
    // same line. A text that was only a newline becomes an element holding two blanks.
    if (text[n - 1] == '\n')
        text[--n] = '\0';
    if (n == 0) {
        fprintf(f, "<qx_%s>  </qx_%s>\n", name, name);
        return;
    }
    for (char *p = text; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        // Blanking the characters before the escape leaves none for xml_escape to find, so each is
        // reported once and together with the element's text.
        if (is_bad_control(c)) {
            *p = ' ';
            printf("Invalid character code \"%d\" found in %s\n", c, text);
        }
    }
    // A blank separates the text from the closing tag unless the text ends in a character that is
    // escaped: "a<b" gets the blank, "a<" does not.
    bool ends_special = is_xml_special(text[n - 1]);
    fprintf(f, "<qx_%s> ", name);
    put(xml_escape(text, false));
    fprintf(f, "%s</qx_%s>\n", ends_special ? "" : " ", name);
}
