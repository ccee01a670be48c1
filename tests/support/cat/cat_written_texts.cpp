// Texts, lines and arcs of a written model decoded from their records.
#include "tests/support/cat/cat_written_texts.h"

#include "tests/support/cat/cat_written_records.h"

#include <cmath>
#include <cstring>

namespace {

// EBCDIC (code page 037) of the characters texts are written with; any
// other byte comes back as SUB (0x1A), which no written text holds.
char ascii_of_ebcdic(uint8_t c)
{
    // EBCDIC letters are not contiguous, so each unbroken stretch is its own run and a byte maps
    // by its distance from the run's start: 0xE3 lies in 0xE2-0xE9, one past 'S', and gives 'T'.
    static const struct {
        uint8_t from, to;
        char first;
    } runs[] = {{0x81, 0x89, 'a'}, {0x91, 0x99, 'j'}, {0xA2, 0xA9, 's'}, {0xC1, 0xC9, 'A'},
                {0xD1, 0xD9, 'J'}, {0xE2, 0xE9, 'S'}, {0xF0, 0xF9, '0'}};
    for (const auto &r : runs)
        if (c >= r.from && c <= r.to)
            return char(r.first + (c - r.from));
    static const char punctuation[][2] = {
        {char(0x40), ' '}, {char(0x4B), '.'}, {char(0x4C), '<'},  {char(0x4D), '('}, {char(0x4E), '+'},
        {char(0x4F), '|'}, {char(0x50), '&'}, {char(0x5A), '!'},  {char(0x5B), '$'}, {char(0x5C), '*'},
        {char(0x5D), ')'}, {char(0x5E), ';'}, {char(0x60), '-'},  {char(0x61), '/'}, {char(0x6B), ','},
        {char(0x6C), '%'}, {char(0x6D), '_'}, {char(0x6E), '>'},  {char(0x6F), '?'}, {char(0x7A), ':'},
        {char(0x7B), '#'}, {char(0x7C), '@'}, {char(0x7D), '\''}, {char(0x7E), '='}, {char(0x7F), '"'}};
    for (const auto &p : punctuation)
        if (uint8_t(p[0]) == c)
            return p[1];
    return '\x1a';
}

// Stops at the end of the buffer, so a count that runs past it gives a shorter string instead of a
// read out of bounds.
std::string chars_at(const cws_bytes &b, size_t at, size_t n, bool ebcdic)
{
    std::string s;
    for (size_t i = 0; i < n && at + i < b.size(); ++i)
        s += ebcdic ? ascii_of_ebcdic(b[at + i]) : char(b[at + i]);
    return s;
}

// A 4-byte real: big-endian IEEE single, or IBM short hexadecimal.
double float_at(const cws_bytes &b, size_t at, bool mvs)
{
    // The word comes back in host order, so both branches work on its numeric value and not on the
    // file's byte order.
    const uint32_t w = cws_be32_at(b, at);
    if (mvs) {
        // The low 24 bits are a fraction below 1 and the exponent is a power of 16 in excess-64:
        // 0x41100000 has the fraction 1/16 and the exponent 65 - 64 = 1, which makes 1.0.
        const double v = std::ldexp(double(w & 0xFFFFFFu), -24) * std::pow(16.0, int((w >> 24) & 0x7F) - 64);
        return (w & 0x80000000u) ? -v : v;
    }
    float f;
    static_assert(sizeof f == sizeof w, "float is 4 bytes");
    memcpy(&f, &w, sizeof f);
    return f;
}

void doubles_at(const cws_bytes &b, size_t at, bool mvs, int n, double *out)
{
    for (int k = 0; k < n; ++k)
        out[k] = cws_double_at(b, at + 8 * size_t(k), mvs);
}

// Bytes 8-9 of the element's DATA record: bit 15 marks the copy of a curve
// that a solide keeps for its edges.
bool solide_copy(const cws_file &f, const cws_entry &e)
{
    // e.data counts 8-byte units from 1: for 3 the record starts at byte 16 and the flag word is
    // read at byte 24. An entry whose e.data is below 1 counts as no copy, so the caller still
    // decodes it.
    return e.data >= 1 && (cws_be16_at(f.data, size_t(e.data - 1) * 8 + 8) & 0x8000) != 0;
}

std::string entry_word(const cws_entry &e)
{
    return "entry " + std::to_string(e.address) + " (type " + std::to_string(e.type) + ")";
}

// The text block of a point element, when it has one: the last sub-record
// of kind 4 holding the 'g' marker (an identifier display comes before it).
void decode_text3d(const cws_file &f, const cws_entry &e, cwt_model *m)
{
    const int blocks = cws_sub_record_count(f, e, 4);
    cws_bytes b;
    // The count doubles as the occurrence asked for, which selects the last block. A point without
    // a text block is ordinary, so this returns without recording a fault.
    if (blocks < 1 || !cws_sub_record(f, e, 4, &b, blocks) || b.size() < 48 || b[4] != 0x67)
        return;
    cwt_text3d t;
    t.entry = e.address;
    const int n = int(cws_be32_at(b, 32));
    // The characters fill whole 8-byte units: 8 of them take 8 bytes, 9 take 16. For n below 1
    // this figure means nothing, which is why the next test checks n before it compares sizes.
    const size_t chars_room = 8 * size_t((n - 1) / 8 + 1);
    if (n < 1 || (b.size() != 40 + chars_room && b.size() != 40 + chars_room + 64)) {
        m->faults.push_back(entry_word(e) + ": a text block of " + std::to_string(b.size()) + " bytes for " +
                            std::to_string(n) + " characters");
        return;
    }
    t.chars = chars_at(b, 40, size_t(n), f.mvs);
    t.size_code = b[7] / 8;
    doubles_at(b, 8, f.mvs, 3, t.origin);
    t.angle = cws_be16_at(b, 38);
    cws_bytes point;
    if (cws_sub_record(f, e, 2, &point))
        doubles_at(point, 0, f.mvs, 3, t.point);
    // The block's length alone tells the two forms apart. With 9 characters the plain form has 56
    // bytes and the angle form 120: its extension starts at 56, with the size byte at 58, the font
    // at 64, and the rows at 72 and 96.
    if (b.size() == 40 + chars_room + 64) {
        const size_t x = 40 + chars_room;
        t.angle_form = true;
        t.size_byte = b[x + 2];
        // The font name is read as ASCII even when f.mvs is set, unlike the characters of the text
        // itself.
        t.font = chars_at(b, x + 8, 8, false);
        // For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole string is erased.
        t.font.erase(t.font.find_last_not_of(' ') + 1);
        doubles_at(b, x + 16, f.mvs, 3, t.row1);
        doubles_at(b, x + 40, f.mvs, 3, t.row2);
    }
    m->texts.push_back(t);
}

void decode_line3d(const cws_file &f, const cws_entry &e, cwt_model *m)
{
    cws_bytes range, axis;
    if (!cws_sub_record(f, e, 3, &range) || !cws_sub_record(f, e, 2, &axis) || range.size() < 16 || axis.size() < 48) {
        m->faults.push_back(entry_word(e) + ": a line without its range or axis");
        return;
    }
    double t[2], g[6];
    doubles_at(range, 0, f.mvs, 2, t);
    doubles_at(axis, 0, f.mvs, 6, g);
    cwt_line3d l;
    l.entry = e.address;
    for (int k = 0; k < 3; ++k) {
        // g holds the direction in 0-2 and the origin in 3-5. Direction (0,0,1), origin (5,0,0)
        // and range 0 to 20 give a line from (5,0,0) to (5,0,20).
        l.start[k] = g[3 + k] + t[0] * g[k];
        l.end[k] = g[3 + k] + t[1] * g[k];
    }
    m->lines.push_back(l);
}

void decode_arc3d(const cws_file &f, const cws_entry &e, cwt_model *m)
{
    cws_bytes g, p;
    int plane = 0;
    // Stops at the first pointer with the support plane's tag; plane stays 0 when there is none.
    for (int k = 0; k < e.pointers && plane == 0; ++k) {
        int tag = 0;
        const int a = cws_entry_pointer(f, e.address, k, &tag);
        if (tag == 0x18)
            plane = a;
    }
    cws_entry pe;
    // The order of these tests matters: pe is filled by cws_entry_at before its type and its
    // sub-record are looked at.
    if (!cws_sub_record(f, e, 2, &g) || g.size() < 56 || !cws_entry_at(f, plane, &pe) || pe.type != 4 ||
        !cws_sub_record(f, pe, 2, &p) || p.size() < 72) {
        m->faults.push_back(entry_word(e) + ": an arc without its values or support plane");
        return;
    }
    double v[7], axes[9];
    doubles_at(g, 0, f.mvs, 7, v);
    doubles_at(p, 0, f.mvs, 9, axes);
    cwt_arc3d a;
    a.entry = e.address;
    // The plane's axes are stored interleaved: origin x, u x, v x, origin y, ...
    for (int k = 0; k < 3; ++k) {
        a.origin[k] = axes[3 * k];
        a.u[k] = axes[3 * k + 1];
        a.v[k] = axes[3 * k + 2];
        // v[1] and v[2] are the centre in plane coordinates. With origin (0,0,10), u along x and v
        // along y, the values 3 and 4 put it at (3,4,10). v[0] and v[4] are not used.
        a.centre[k] = a.origin[k] + v[1] * a.u[k] + v[2] * a.v[k];
    }
    a.radius = v[3];
    a.start = v[5];
    a.end = v[6];
    m->arcs.push_back(a);
}

void decode_text2d(const cws_file &f, const cws_entry &e, cwt_model *m)
{
    cws_bytes place, format, text;
    if (!cws_sub_record(f, e, 160, &place) || !cws_sub_record(f, e, 161, &format) ||
        !cws_sub_record(f, e, 165, &text) || place.size() < 48 || format.size() < 112 || text.size() < 44) {
        m->faults.push_back(entry_word(e) + ": an annotation without its position, format or text");
        return;
    }
    cwt_text2d t;
    t.entry = e.address;
    t.plane = e.view;
    t.angle = cws_double_at(place, 24, f.mvs);
    t.position[0] = cws_double_at(place, 32, f.mvs);
    t.position[1] = cws_double_at(place, 40, f.mvs);
    // The code is stored with 512 added: 517 comes back as 5.
    t.anchor = cws_be16_at(format, 110) - 512;
    t.height = float_at(text, 8, f.mvs);
    const int n = cws_be16_at(text, 24);
    // The characters start at byte 44, so 20 of them need a sub-record of at least 64 bytes. A
    // count that does not fit is recorded as a fault and no text is added.
    if (n < 1 || size_t(44 + n) > text.size()) {
        m->faults.push_back(entry_word(e) + ": an annotation of " + std::to_string(n) + " characters");
        return;
    }
    t.chars = chars_at(text, 44, size_t(n), f.mvs);
    m->texts2d.push_back(t);
}

void decode_curve2d(const cws_file &f, const cws_entry &e, cwt_model *m)
{
    cws_bytes b;
    if (!cws_sub_record(f, e, 2, &b) || b.size() < 40) {
        m->faults.push_back(entry_word(e) + ": a 2D curve without its values");
        return;
    }
    double v[5];
    doubles_at(b, 0, f.mvs, 5, v);
    // Both types keep five reals in the same sub-record, and only the type says how to read them:
    // normal, distance and two parameters for a line; centre, radius and two angles for an arc.
    if (e.type == 81) {
        cwt_line2d l;
        l.entry = e.address;
        l.plane = e.view;
        // P(t) = d n + t u with u = (n.y, -n.x).
        const double u[2] = {v[1], -v[0]};
        // For n = (0,1), d = 5 and parameters 0 and 20, u is (1,0) and the line runs from (0,5) to
        // (20,5).
        for (int k = 0; k < 2; ++k) {
            l.start[k] = v[2] * v[k] + v[3] * u[k];
            l.end[k] = v[2] * v[k] + v[4] * u[k];
        }
        m->lines2d.push_back(l);
        return;
    }
    cwt_arc2d a;
    a.entry = e.address;
    a.plane = e.view;
    a.centre[0] = v[0];
    a.centre[1] = v[1];
    a.radius = v[2];
    a.start = v[3];
    a.end = v[4];
    m->arcs2d.push_back(a);
}

}  // namespace

cwt_model read_cat_written_texts(const std::string &path)
{
    cwt_model m;
    cws_file f;
    m.status = cws_read_file(path, &f);
    m.mvs = f.mvs;
    if (m.status != 0)
        return m;
    // A decoder that meets a bad record adds to m.faults and returns, so one broken element does
    // not hide those after it. Conics of a subtype other than 3 are passed over without a fault.
    for (const cws_entry &e : cws_entries(f)) {
        if (e.type == 1)
            decode_text3d(f, e, &m);
        else if (e.type == 246 && !solide_copy(f, e))
            decode_line3d(f, e, &m);
        else if (e.type == 248 && e.subtype == 3 && !solide_copy(f, e))
            decode_arc3d(f, e, &m);
        else if (e.type == 98)
            decode_text2d(f, e, &m);
        else if (e.type == 81 || e.type == 82)
            decode_curve2d(f, e, &m);
    }
    return m;
}

std::vector<std::string> cwt_strings(const cwt_model &m)
{
    std::vector<std::string> out;
    for (const cwt_text3d &t : m.texts)
        out.push_back(t.chars);
    for (const cwt_text2d &t : m.texts2d)
        out.push_back(t.chars);
    return out;
}
