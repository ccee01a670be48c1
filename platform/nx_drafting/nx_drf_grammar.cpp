// The grammar of drafting texts' control codes: "<...>" sequences, "$"
// escapes and the symbols given as UTF-8, read into pieces the layout and
// the readers of the stand-in share.
#include "platform/nx_drafting/nx_drf_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace nx {

namespace {

// The two-character symbols outside brackets ("$a" ... "$u").
int dollar_symbol(char c)
{
    switch (c) {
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
        return 0;
    }
}

int hash_symbol(char c)
{
    switch (c) {
    case 'B':
    case 'b':
        return 137;
    case 'C':
    case 'c':
        return 133;
    case 'D':
    case 'd':
        return 139;
    case 'E':
    case 'e':
        return 143;
    case 'F':
    case 'f':
        return 150;
    case 'G':
    case 'g':
        return 144;
    case 'H':
    case 'h':
        return 145;
    default:
        return 0;
    }
}

int amp_letter_symbol(const std::string &code)
{
    switch (code[1]) {
    case 'A':
        return 195;
    case 'C':
        return 191;
    case 'D':
        return code.size() > 2 && code[2] == 'P' ? 196 : -1;
    case 'E':
        return 176;
    case 'F':
        return 175;
    case 'G':
        return 192;
    case 'N':
        return 193;
    case 'S':
        return 173;
    case 'T':
        return 174;
    case 'X':
        return 194;
    default:
        return 0;
    }
}

TextToken token(int kind, int code = 0)
{
    TextToken t;
    t.kind = kind;
    t.code = code;
    return t;
}

void add_chars(const std::string &s, std::vector<TextToken> &out)
{
    for (char c : s)
        out.push_back(token(TT_CHAR, (unsigned char)c));
}

// The number right after the selecting character, if there is one.
bool number_after(const std::string &code, double *value)
{
    if (code.size() < 2)
        return false;
    char *end = nullptr;
    double v = std::strtod(code.c_str() + 1, &end);
    if (end == code.c_str() + 1 || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

TextToken valued(int kind, const std::string &code)
{
    TextToken t = token(kind);
    t.has_value = number_after(code, &t.value);
    if (!t.has_value)
        t.value = 1;
    return t;
}

// A control sequence: `code` is the text between '<' and '>'.
void read_sequence(const std::string &code, TextGrammarState &state, std::vector<TextToken> &out)
{
    if (code.empty()) {
        add_chars("<>", out);
        return;
    }
    char c = code[0];
    double v = 0;
    switch (c) {
    case '#': {
        int s = code.size() > 1 ? hash_symbol(code[1]) : 0;
        if (s != 0)
            out.push_back(token(TT_SYMBOL, s));
        else
            add_chars("#", out);
        return;
    }
    case '$': {
        int s = code.size() > 1 && (code[1] == 's' || code[1] == 't') ? dollar_symbol(code[1]) : 0;
        if (s != 0)
            out.push_back(token(TT_SYMBOL, s));
        else
            add_chars("$", out);
        return;
    }
    case '%': {
        TextToken t = token(TT_USER_SYMBOL);
        t.text = code.substr(1, 63);
        out.push_back(t);
        return;
    }
    case '&': {
        if (code.size() > 1 && std::isupper((unsigned char)code[1])) {
            int s = amp_letter_symbol(code);
            if (s > 0)
                out.push_back(token(TT_SYMBOL, s));
            else if (s == 0)
                add_chars("&", out);
            return;
        }
        int n = code.size() > 1 && code.size() <= 6 ? std::atoi(code.c_str() + 1) : -1;
        if (n >= 1 && n <= 13)
            out.push_back(token(TT_SYMBOL, 150 + n));
        else if (n == 14)
            out.push_back(token(TT_SYMBOL, 165));
        else if (n == 15)
            out.push_back(token(TT_SYMBOL, 164));
        else if (n == 60 || n == 70) {
            state.frame_mode = n == 60 ? 2 : 1;
            out.push_back(token(TT_FRAME_MODE, state.frame_mode));
        } else if (n == 80)
            out.push_back(token(TT_FRAME_RETURN));
        else if (n == 90) {
            state.frame_mode = 0;
            out.push_back(token(TT_FRAME_END));
        } else
            add_chars("&", out);
        return;
    }
    case '(':
    case ')':
        out.push_back(token(TT_CHAR, c));
        return;
    case '+':
        out.push_back(state.frame_mode != 0 ? token(TT_FRAME_CELL) : token(TT_CHAR, '|'));
        return;
    case 'A':
        out.push_back(token(TT_OVERLINE));
        return;
    case 'U':
        out.push_back(token(TT_UNDERLINE));
        return;
    case 'B': {
        int n = number_after(code, &v) ? (int)(v + 0.5) : 1;
        out.push_back(token(TT_BLANKS, n < 1 ? 1 : (n > 1000 ? 1000 : n)));
        return;
    }
    case 'C':
        out.push_back(valued(TT_SIZE, code));
        return;
    case 'D': {
        TextToken t = valued(TT_DENSITY, code);
        t.code = t.has_value ? (int)t.value : 0;
        out.push_back(t);
        return;
    }
    case 'F': {
        TextToken t = valued(TT_FONT, code);
        t.code = t.has_value ? (int)t.value : 0;
        out.push_back(t);
        return;
    }
    case 'G':
        out.push_back(valued(TT_GAP, code));
        return;
    case 'H':
    case 'L':
        out.push_back(token(TT_HALF));
        return;
    case 'I': {
        TextToken t = valued(TT_SLANT, code);
        if (!t.has_value)
            t.value = 0;
        out.push_back(t);
        return;
    }
    case 'Z':
        out.push_back(valued(TT_SPACING, code));
        return;
    case 'E':
    case 'J':
    case 'M':
    case 'O':
    case 'P':
    case 'S':
        if (code.size() == 1) {
            int s = c == 'E' ? 169 : c == 'J' ? 146 : c == 'M' ? 167 : c == 'O' ? 131 : c == 'P' ? 170 : 168;
            out.push_back(token(TT_SYMBOL, s));
            return;
        }
        break;
    case 'K':
        if (number_after(code, &v)) {
            TextToken t = token(TT_WIDE, (int)v);
            t.text = "K";  // a Kanji row x 100 + cell
            out.push_back(t);
            return;
        }
        break;
    case 'N':
        return;
    case 'Q':
    case 'R':
    case 'V': {
        std::string f = code.substr(1);
        for (char &k : f)
            if (k == '!')
                k = '/';
        add_chars(f, out);
        return;
    }
    default:
        break;
    }
    // Anything else (attribute references, frames given as text) stands as
    // written.
    add_chars("<" + code + ">", out);
}

// The code point of the UTF-8 character at s[i] and its length in bytes;
// a byte that starts no character is taken alone.
int utf8_char(const std::string &s, size_t i, size_t *len)
{
    unsigned char b = (unsigned char)s[i];
    int n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (i + (size_t)n > s.size())
        n = 1;
    int code = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (int k = 1; k < n; k++) {
        unsigned char t = (unsigned char)s[i + (size_t)k];
        if ((t & 0xC0) != 0x80) {
            *len = 1;
            return b;
        }
        code = (code << 6) | (t & 0x3F);
    }
    *len = (size_t)n;
    return code;
}

}  // namespace

void read_text_line(const std::string &line, bool utf8, TextGrammarState &state, std::vector<TextToken> &out)
{
    size_t n = line.size();
    for (size_t i = 0; i < n; i++) {
        char c = line[i];
        unsigned char b = (unsigned char)c;
        if (state.stacked && c == '!') {
            out.push_back(token(TT_STACK_SPLIT));
        } else if (state.stacked && c == '>') {
            state.stacked = false;
            out.push_back(token(TT_STACK_END));
        } else if (c == '<') {
            size_t close = line.find('>', i + 1);
            if (close == std::string::npos) {
                out.push_back(token(TT_CHAR, '<'));
                continue;
            }
            if (i + 1 < n && line[i + 1] == 'T') {
                // A stacked text: its parts are read as text up to its '>'.
                state.stacked = true;
                out.push_back(token(TT_STACK_BEGIN));
                i++;
                continue;
            }
            read_sequence(line.substr(i + 1, close - i - 1), state, out);
            i = close;
        } else if (c == '$' && i + 1 < n) {
            char d = line[i + 1];
            if (d == '$' || d == '<' || d == '>') {
                out.push_back(token(TT_CHAR, d));
                i++;
            } else if (dollar_symbol(d) != 0) {
                out.push_back(token(TT_SYMBOL, dollar_symbol(d)));
                i++;
            } else {
                out.push_back(token(TT_CHAR, '$'));
            }
        } else if (b >= 0x80) {
            size_t len = 1;
            int code = utf8_char(line, i, &len);
            if (utf8 && len > 1) {
                out.push_back(token(TT_WIDE, code));
            } else if (len > 1 &&
                       (code == 0x2300 || code == 0x2313 || code == 0x2316 || code == 0x2322 || code == 0xB1)) {
                // Symbols NX texts carry as UTF-8 in any mode.
                out.push_back(token(TT_SYMBOL, code == 0x2300   ? 131
                                               : code == 0x2313 ? 156
                                               : code == 0x2316 ? 160
                                               : code == 0x2322 ? 155
                                                                : 132));
            } else {
                len = 1;
                out.push_back(token(TT_CHAR, b));
            }
            i += len - 1;
        } else {
            out.push_back(token(TT_CHAR, b));
        }
    }
}

}  // namespace nx
