// The command-line parser: defaults, environment, then the keyword passes.
#include "frame/run/command_line.h"

#include "frame/run/command_line_words.h"
#include "frame/run/translator_main.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Filled by cl_keep, and emptied when a parse starts and again after writing, so a kept message is
// written at most once.
std::string g_kept_messages;

// The whole word has to be in one case: "mask" and "MASK" each match a form, "Mask" matches
// neither. Comparing lengths first keeps the loop inside both strings.
int matches_form(const char *word, const char *lower, int upper)
{
    size_t n = strlen(lower);
    if (strlen(word) != n)
        return 0;
    for (size_t i = 0; i < n; i++) {
        char c = upper ? (char)toupper((unsigned char)lower[i]) : lower[i];
        if (word[i] != c)
            return 0;
    }
    return 1;
}

// A word shorter than the stem fails at its own terminator, so the loop never reads past its end.
int begins_form(const char *word, const char *stem, int upper)
{
    for (size_t i = 0; stem[i]; i++) {
        char c = upper ? (char)toupper((unsigned char)stem[i]) : stem[i];
        if (word[i] != c)
            return 0;
    }
    return 1;
}

std::string upper_of(const char *text)
{
    std::string s(text);
    for (char &c : s)
        c = (char)toupper((unsigned char)c);
    return s;
}

// QX_TFONT_FILE first, then the run-log variables.
void read_environment(void)
{
    translator_option_state *o = &translator_options;
    const char *font = getenv("QX_TFONT_FILE");
    if (font) {
        o->text_font_mapping = 2;
        cl_set_text(&o->text_font_file, font);
    }
    read_run_log_environment();
}

}  // namespace

// The run-log settings that the keywords own; the progress file, its name
// and the append switch set before the parse are kept.
void cl_default_run_log_levels(void)
{
    run_log_state *r = &g_run_log;
    run_log_set_all_levels(1);
    // These single settings come after the blanket call so that they have the last word over it.
    r->progress_debug_enabled = 0;
    r->progress_classify = 0;
    r->progress_xml = 0;
    r->screen_print_enabled = 1;
    r->progress_bar_mode = 0;
}

const char *cl_word(const cl_pass *p)
{
    return p->words[p->pos];
}
int cl_has_next(const cl_pass *p)
{
    return p->pos + 1 < p->count;
}
namespace {
int g_value_at = -1;  // the word a keyword read as its value without moving onto it
}  // namespace

// Reads the following word without moving, so call cl_has_next first. The index is remembered
// because a refused value gets its own turn in the main loop: after "from -5" the "-5" must not be
// reported as an unknown word.
const char *cl_next(const cl_pass *p)
{
    g_value_at = p->pos + 1;
    return p->words[p->pos + 1];
}
const char *cl_take(cl_pass *p)
{
    return p->words[++p->pos];
}

int kw(const char *word, const char *lower)
{
    return cl_mark_known(matches_form(word, lower, 0) || matches_form(word, lower, 1));
}

int kw_exact(const char *word, const char *text)
{
    return cl_mark_known(strcmp(word, text) == 0);
}

int kw_any(const char *word, const char *text)
{
    return cl_mark_known(strcasecmp(word, text) == 0);
}

int kw_begins(const char *word, const char *lower_stem)
{
    return cl_mark_known(begins_form(word, lower_stem, 0) || begins_form(word, lower_stem, 1));
}

int kw_contains(const char *word, const char *lower_stem)
{
    return cl_mark_known(strstr(word, lower_stem) != nullptr || strstr(word, upper_of(lower_stem).c_str()) != nullptr);
}

namespace {
int g_word_known = 0;
std::vector<std::string> g_unknown_words;
}  // namespace

void cl_begin_word(void)
{
    g_word_known = 0;
}

// Passes the match result through and only ever sets the flag, so one successful test among many
// is enough. A family stem counts too: a word beginning "mprops" is known even if no member of the
// family acts on it.
int cl_mark_known(int matched)
{
    if (matched)
        g_word_known = 1;
    return matched;
}

void cl_end_word(const cl_pass *p, int start)
{
    // A position that has moved means that a keyword took a value, so the starting word was
    // understood. Repeated unknown words are listed once, in the order first seen.
    if (g_word_known || p->pos != start || start == g_value_at || !p->words[start])
        return;
    const std::string word = p->words[start];
    for (const std::string &w : g_unknown_words)
        if (w == word)
            return;
    g_unknown_words.push_back(word);
}

void cl_clear_unknown_words(void)
{
    g_value_at = -1;
    g_unknown_words.clear();
}

void write_unknown_word_warnings(void)
{
    for (const std::string &w : g_unknown_words)
        progress_warning("WARNING : word %s is not known - ignored\n", w.c_str());
    g_unknown_words.clear();
}

double cl_number(const char *word)
{
    // Only decimal numbers count: "inf", "nan" and hexadecimal forms read as
    // the digits before them, like any other trailing text.
    const char *s = word;
    while (isspace((unsigned char)*s))
        s++;
    const char *t = s;
    if (*t == '+' || *t == '-')
        t++;
    if (!isdigit((unsigned char)*t) && !(*t == '.' && isdigit((unsigned char)t[1])))
        return 0;
    // strtod would read "0x10" as 16; here it gives 0. "12abc" gives 12, and "1e999" overflows to
    // infinity and also gives 0.
    if (t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        return 0;
    double v = strtod(s, nullptr);
    return std::isfinite(v) ? v : 0;
}

// Drops the fraction and clamps to the int range before the cast, which would be undefined outside
// it: "-2.9" gives -2, "3000000000" gives 2147483647.
int cl_int(const char *word)
{
    double v = std::trunc(cl_number(word));
    if (v > 2147483647.0)
        return 2147483647;
    if (v < -2147483648.0)
        return (int)-2147483647 - 1;
    return (int)v;
}

// Leaves *value untouched on failure. The comparison is made in double, so a huge number is
// refused rather than clamped into the range.
int cl_int_in(const char *word, int low, int high, int *value)
{
    double v = std::trunc(cl_number(word));
    if (!(v >= double(low) && v <= double(high)))
        return -1;
    *value = int(v);
    return 0;
}

// The field must be null or hold heap text, since the old text is freed first. For the same reason
// value must not point into the old text.
void cl_set_text(char **field, const char *value)
{
    free(*field);
    *field = value ? strdup(value) : nullptr;
}

void cl_copy_fixed(char *buffer, size_t size, const char *value)
{
    snprintf(buffer, size, "%s", value ? value : "");
}

void cl_say(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    vfprintf(stdout, format, ap);
    va_end(ap);
    fflush(stdout);
}

void cl_keep(const char *text)
{
    g_kept_messages += text;
}

void write_command_line_messages(void)
{
    if (!g_kept_messages.empty())
        progress_info("%s", g_kept_messages.c_str());
    g_kept_messages.clear();
}

int parse_command_line(int count, char **words, char *mask_file)
{
    if (count < 3 || !words) {
        screen_print("%s", V4READ_USAGE);
        return 1;
    }
    if (mask_file)
        mask_file[0] = '\0';
    g_kept_messages.clear();
    // Each step may override the one before, so defaults, environment and keywords must stay in
    // this order.
    set_default_translator_options();
    cl_default_run_log_levels();
    read_environment();

    cl_clear_unknown_words();
    cl_pass pass = {count, words, 3, mask_file};
    while (pass.pos < count) {
        // The starting index is kept because a stage may move the position onto a value;
        // cl_end_word compares the two, and the increment then steps past the value.
        const int start = pass.pos;
        cl_begin_word();
        command_line_stage_a(&pass);
        command_line_stage_b(&pass);
        command_line_stage_c(&pass);
        cl_end_word(&pass, start);
        pass.pos++;
    }
    return 0;
}
