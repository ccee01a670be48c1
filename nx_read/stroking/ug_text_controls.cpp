// The literal of an NX text with its control codes read, the store's
// symbol codes in Unicode, and the small code tables the text readers share.
#include "nx_read/stroking/ug_text_controls.h"

#include "frame/log/run_log.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Turns the lines of an NX text, with their <...> and $ control codes, into one literal.
// parse_ug_text_controls runs put_line over each line with a single shared ug_text_state, so
// toggles opened in one line still hold in the next. put_line sends a bracketed sequence to
// put_control and other characters to put, which ends in append_literal_char; that writes plain
// ASCII as it is and table symbols as hex runs. The lookup functions map control letters and
// numbers to symbol codes, with -1 for no match. A failed allocation sets a flag that is examined
// once, at the end.
struct unicode_row {
    int code;
    const char *hex;
};

const unicode_row UNICODE_ROWS[] = {
    {130, "00B0"}, {131, "2300"}, {132, "00B1"}, {133, "2335"}, {135, "2104"}, {137, "2334"}, {139, "21A7"},
    {140, "03A9"}, {143, "2332"}, {144, "2333"}, {145, "2194"}, {150, "25A1"}, {151, "23E4"}, {152, "23E5"},
    {153, "25CB"}, {154, "232D"}, {155, "2312"}, {156, "2313"}, {157, "2220"}, {158, "23CA"}, {159, "2AFD"},
    {160, "2316"}, {161, "25CE"}, {162, "232F"}, {163, "2197"}, {164, "2330"}, {166, "2A09"}, {167, "24C2"},
    {168, "24C8"}, {169, "24C1"}, {170, "24C5"}, {174, "24C9"}, {175, "24BB"}, {176, "24BA"}, {200, "2223"},
};

const char RUN_OPEN[] = "\\X2\\";
const char RUN_CLOSE[] = "\\X0\\";

int append_bytes(literal_buffer *b, const char *bytes, size_t n)
{
    // The extra byte keeps room for the NUL, so the text is a valid C string after each append.
    // With 60 bytes used and 4 to add, 65 exceeds 64 and the room doubles to 128.
    if (b->length + n + 1 > b->room) {
        size_t room = b->room ? b->room : 64;
        while (b->length + n + 1 > room)
            room *= 2;
        char *bigger = static_cast<char *>(realloc(b->text, room));
        // text still holds the old block on failure, so the caller can free it.
        if (!bigger)
            return -1;
        b->text = bigger;
        b->room = room;
    }
    memcpy(b->text + b->length, bytes, n);
    b->length += n;
    b->text[b->length] = '\0';
    return 0;
}

int append_escape(literal_buffer *b, char letter)
{
    const char escape[2] = {'\\', letter};
    return append_bytes(b, escape, 2);
}

// The parser's toggles, all clear at the start of a text.
struct ug_text_state {
    literal_buffer out;
    int half;        // <H> seen an odd number of times
    int low;         // <L> likewise
    int stacked;     // <T> seen: '!' and '>' are layout from now on
    int separators;  // 0 off, 1 a frame (<&70>), 2 a composite frame (<&60>)
    int row_has_separator;
    int failed;
};

// A failure is only noted here, and parsing goes on; parse_ug_text_controls tests the flag after
// the last line.
void put(ug_text_state *s, int code)
{
    if (append_literal_char(&s->out, code) != 0)
        s->failed = 1;
}

void put_escape(ug_text_state *s, char letter)
{
    if (append_escape(&s->out, letter) != 0)
        s->failed = 1;
}

void put_span(ug_text_state *s, const char *text, int n)
{
    // The cast fixes the sign on every platform: a byte of 130 arrives as -126, and
    // gco_char_to_unicode_hex adds 256 to get 130 back.
    for (int k = 0; k < n; ++k)
        put(s, static_cast<signed char>(text[k]));
}

void put_ampersand(ug_text_state *s, const char *content, int n)
{
    // For a letter only the first character counts, so the rest of the content is dropped. An
    // unknown letter leaves a plain '&' in the text.
    if (n > 0 && isalpha(static_cast<unsigned char>(content[0]))) {
        int code = -1;
        switch (content[0]) {
        case 'E':
            code = 176;
            break;
        case 'F':
            code = 175;
            break;
        case 'S':
            code = 173;
            break;
        case 'T':
            code = 174;
            break;
        default:
            break;
        }
        if (code < 0) {
            put(s, '&');
            progress_warning("Warning - Unknown control character <&%c> found in Text\n", content[0]);
        } else {
            put(s, code);
        }
        return;
    }
    // A number holds at most five characters: a longer one is no code.
    int number = n <= 5 ? atoi(std::string(content, (size_t)n).c_str()) : -1;
    // <&3> gives 153 and <&15> gives 164. Numbers outside 1 to 15 come back as -1 and are tried as
    // layout codes below; empty content reads as 0 and ends as '&' with a warning.
    int symbol = ug_gdt_symbol_code(number);
    if (symbol > 0) {
        put(s, symbol);
        return;
    }
    switch (number) {
    case 60:
        s->separators = 2;
        return;
    case 70:
        s->separators = 1;
        return;
    case 80:
        // Starts a new row and clears the row flag, so the next <+> counts as the first of its row
        // again.
        put_escape(s, 'n');
        s->row_has_separator = 0;
        return;
    case 90:
        s->separators = 0;
        s->row_has_separator = 0;
        return;
    default:
        put(s, '&');
        progress_warning("Warning - Unknown control character <&%d> found in Text\n", number);
        return;
    }
}

// In mode 1 the first separator of a row writes nothing and later ones write \w; in mode 2 each
// one writes \w. So <&70><+>a<+>b gives a\wb, while <&60><+>a<+>b gives \wa\wb. With both modes
// off <+> is an ordinary '|'.
void put_separator(ug_text_state *s)
{
    if (s->separators == 0) {
        put(s, '|');
    } else if (!s->row_has_separator) {
        s->row_has_separator = 1;
        if (s->separators != 1)
            put_escape(s, 'w');
    } else {
        put_escape(s, 'w');
    }
}

// One control sequence from '<' at line[i] to its '>' at line[j]; the
// index scanning goes on from.
int put_control(ug_text_state *s, const char *line, int i, int j)
{
    char c = line[i + 1];
    const char *content = line + i + 2;
    int n = j - (i + 2);
    // For "<>" the closing bracket is itself taken as the control letter and the length would be
    // -1. It becomes 0, and the default case then copies both characters as text.
    if (n < 0)
        n = 0;
    // Single-symbol controls are settled first, so letters such as E, M or S never reach the
    // switch below.
    const int code = ug_character_control_code(c, content, n, 0);
    if (code >= 0) {
        put(s, code);
        return j + 1;
    }
    switch (c) {
    case 'A':
    case 'C':
    case 'D':
    case 'F':
    case 'G':
    case 'I':
    case 'N':
    case 'U':
    case 'Z':
        // These controls are accepted and dropped: neither the brackets nor their content reach
        // the literal.
        break;
    case 'B': {
        int blanks = ug_text_blank_count(content, n);
        for (int k = 0; k < blanks; ++k)
            put(s, ' ');
        break;
    }
    case 'H':
        if (!s->half) {
            put_escape(s, 'u');
        } else {
            put_escape(s, 'n');
            put_escape(s, 'u');
        }
        s->half = !s->half;
        break;
    case 'L':
        if (!s->low) {
            put_escape(s, 'u');
            put_escape(s, 'n');
        } else {
            put_escape(s, 'u');
        }
        s->low = !s->low;
        break;
    case 'T':
        put_escape(s, 'u');
        s->stacked = 1;
        return i + 2;
    case 'Q':
    case 'R':
    case 'V':
        progress_warning("Warning - Fraction via <R> or <Q> or <V> \n");
        put_escape(s, 'v');
        // Here the content is consumed in place: <Q1!2> becomes \v1\n2\v.
        for (int k = 0; k < n; ++k) {
            if (content[k] == '!')
                put_escape(s, 'n');
            else
                put(s, static_cast<signed char>(content[k]));
        }
        put_escape(s, 'v');
        break;
    case '+':
        put_separator(s);
        break;
    case '%': {
        std::string name(content, (size_t)n);
        progress_warning("Warning - UD symbol %%%s unsupported \n", name.c_str());
        put(s, '%');
        put_span(s, content, n);
        break;
    }
    case '&':
        put_ampersand(s, content, n);
        break;
    default:
        progress_warning("Warning - Unknown control character <%c> found in Text\n", c);
        // An unknown control is kept visible, brackets included.
        put_span(s, line + i, j - i + 1);
        break;
    }
    return j + 1;
}

void put_line(ug_text_state *s, const char *line)
{
    int len = (int)strlen(line);
    int i = 0;
    while (i < len) {
        char c = line[i];
        if (c == '<') {
            // The search is limited to the rest of this line. An unmatched '<' is written as text
            // and scanning goes on with the next character, so nothing after it is lost.
            const char *close = static_cast<const char *>(memchr(line + i + 1, '>', (size_t)(len - i - 1)));
            if (!close) {
                put(s, '<');
                progress_error("Error - Mismatched <> in text string\n");
                ++i;
                continue;
            }
            i = put_control(s, line, i, (int)(close - line));
            continue;
        }
        // Controls nested in a stacked text are handled by the branch above, which consumes their
        // own '>'. The '>' seen here is thus one that no control has taken.
        if (s->stacked && c == '!') {
            put_escape(s, 'n');
        } else if (s->stacked && c == '>') {
            // The pair is consumed as one, so "$<" gives a plain '<' instead of opening a control
            // and "$$" gives one '$'. A '$' before any other character without a code stays as it
            // is.
            put_escape(s, 'u');
        } else if (c == '$' && i + 1 < len && ug_dollar_symbol_code(line[i + 1]) >= 0) {
            put(s, ug_dollar_symbol_code(line[i + 1]));
            ++i;
        } else {
            put(s, static_cast<signed char>(c));
        }
        ++i;
    }
}

}  // namespace

int gco_char_to_unicode_hex(int code, char hex[5])
{
    // Accepts codes that came through a signed char: -126 becomes 130 and finds "00B0".
    if (code < 0)
        code += 256;
    for (const unicode_row &row : UNICODE_ROWS) {
        if (row.code == code) {
            // Five bytes take in the NUL. hex is left unset when the function returns 0.
            memcpy(hex, row.hex, 5);
            return 1;
        }
    }
    return 0;
}

int append_literal_char(literal_buffer *buffer, int code)
{
    if (code >= 32 && code <= 127) {
        char byte = static_cast<char>(code);
        return append_bytes(buffer, &byte, 1);
    }
    char hex[5];
    if (gco_char_to_unicode_hex(code, hex)) {
        // Consecutive symbols share one run.
        const size_t close = sizeof RUN_CLOSE - 1;
        // A symbol right after another drops the closing mark and adds its digits to the open run.
        // Code 130 gives \X2\00B0\X0\, and 132 after it gives \X2\00B000B1\X0\.
        if (buffer->length > 4 && memcmp(buffer->text + buffer->length - close, RUN_CLOSE, close) == 0)
            buffer->length -= close;
        else if (append_bytes(buffer, RUN_OPEN, sizeof RUN_OPEN - 1) != 0)
            return -1;
        if (append_bytes(buffer, hex, 4) != 0)
            return -1;
        return append_bytes(buffer, RUN_CLOSE, close);
    }
    progress_debug("INFO : Adding gco_char '%c' (%d) as ordinary char? \n", static_cast<char>(code), code);
    char byte = static_cast<char>(code & 0xff);
    if (byte == '\0')
        return 0;  // a NUL would end the literal
    return append_bytes(buffer, &byte, 1);
}

int parse_ug_text_controls(const char *const *lines, int line_count, const char *const *keys, int key_index,
                           int key_count, char **literal)
{
    progress_debug("INFO : >>> Processing %d of %d texts\n", key_index, key_count);
    progress_debug("INFO :     Current key = '%s'\n",
                   keys && key_index >= 0 && key_index < key_count && keys[key_index] ? keys[key_index] : "");
    *literal = nullptr;
    ug_text_state s = {};
    // Appending nothing still allocates and terminates the buffer, so a text without lines yields
    // an empty string and not null.
    if (append_bytes(&s.out, "", 0) != 0)
        return -1;
    for (int l = 0; l < line_count; ++l)
        if (lines && lines[l])
            put_line(&s, lines[l]);
    // An incomplete literal is freed here and *literal stays null. On success the caller takes
    // over a block from realloc and has to release it with free.
    if (s.failed) {
        free(s.out.text);
        return -1;
    }
    progress_debug("INFO : Literal = '%s'\n", s.out.text);
    *literal = s.out.text;
    return 0;
}

int ug_text_blank_count(const char *content, int length)
{
    // The copy ends strtod at the end of the content; the original goes on with '>' and the rest
    // of the line.
    std::string text(content, length > 0 ? (size_t)length : 0);
    char *end = nullptr;
    double x = strtod(text.c_str(), &end);
    // Content that does not start with a number, or that reads as NaN, counts as one blank.
    if (end == text.c_str() || x != x)
        return 1;
    // The range test comes first because converting a huge value to long long is undefined.
    // "2.0005" passes quietly, while "2.5" warns and is rounded to 3 below.
    if (x > -1e9 && x < 1e9 && x - 0.001 > (double)(long long)x)
        progress_warning("Warning - Non integer in <B> Text\n");
    // Tested as a double before the cast to int, so an infinite or very large value ends here.
    if (x + 0.5 >= UG_TEXT_MAX_BLANKS + 1.0) {
        progress_warning("Warning - <B%s> asks for more than %d blanks - one blank written\n", text.c_str(),
                         (int)UG_TEXT_MAX_BLANKS);
        return 1;
    }
    // Zero, negative values and anything below a half end up as one blank: "0.2" rounds to 0 and
    // is raised to 1.
    int n = x > 0 ? (int)(x + 0.5) : 0;
    return n < 1 ? 1 : n;
}

int ug_dollar_symbol_code(char c)
{
    switch (c) {
    case '$':
        return 36;
    case '<':
        return 60;
    case '>':
        return 62;
    case 'a':
        return 152;
    case 'b':
        return 151;
    case 'c':
        return 153;
    case 'd':
        return 154;
    case 'e':
        return 155;
    case 'f':
        return 156;
    case 'g':
        return 160;
    case 'h':
        return 159;
    case 'i':
        return 158;
    case 'j':
        return 157;
    case 'k':
        return 163;
    case 'l':
        return 161;
    case 'm':
        return 162;
    case 'n':
        return 165;
    case 'o':
        return 167;
    case 'p':
        return 170;
    case 'q':
        return 168;
    case 'r':
        return 131;
    case 's':
        return 130;
    case 't':
        return 132;
    case 'u':
        return 135;
    default:
        return -1;
    }
}

int ug_gdt_symbol_code(int n)
{
    // The numbers 14 and 15 break the run: 13 gives 163, 14 gives 165 and 15 gives 164.
    if (n >= 1 && n <= 13)
        return 150 + n;
    if (n == 14)
        return 165;
    if (n == 15)
        return 164;
    return -1;
}

int ug_hash_symbol_code(char c, int any_case)
{
    if (any_case)
        c = (char)tolower(static_cast<unsigned char>(c));
    const char *letters = "bcdefgh";
    // Runs parallel to letters, so the two must be changed together: 'c' is at place 1 and gives
    // 133.
    const int codes[] = {137, 133, 139, 143, 150, 144, 145};
    // strchr also finds the closing NUL, which would index past codes, so a zero character is
    // excluded first.
    const char *at = c ? strchr(letters, c) : nullptr;
    return at ? codes[at - letters] : -1;
}

// Returns -1 only when the letter is no single-symbol control; the caller then goes on to its own
// cases. Unknown content after '#' or '$' still counts as handled: a warning is written and the
// sign itself is returned.
int ug_character_control_code(char c, const char *content, int length, int any_case)
{
    const char first = length > 0 ? content[0] : '\0';
    switch (c) {
    case '#': {
        const int code = length > 0 ? ug_hash_symbol_code(first, any_case) : -1;
        if (code >= 0)
            return code;
        progress_warning("Warning - Unknown control character <#%c> found in Text\n", length > 0 ? first : ' ');
        return '#';
    }
    case '$':
        // Of the letters known to ug_dollar_symbol_code only s and t are taken in brackets, giving
        // 130 and 132. <$a> yields '$', although "$a" in running text yields 152.
        if (first == 's' || first == 't')
            return ug_dollar_symbol_code(first);
        progress_warning("Warning - Unknown control character <$%c> found in Text\n", length > 0 ? first : ' ');
        return '$';
    case 'E':
        return 169;
    case 'J':
        return 146;
    case 'M':
        return 167;
    case 'O':
        return 131;
    case 'P':
        return 170;
    case 'S':
        return 168;
    case '(':
    case ')':
        return c;
    default:
        return -1;
    }
}
