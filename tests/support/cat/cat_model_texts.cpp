// Test support: older text and note elements.
#include "tests/support/cat/cat_model_texts.h"

#include "tests/support/cat/cat_model_dims.h"

#include <cstring>

namespace {
// Writes in place, high byte first; the buffer must already reach four bytes beyond at.
void put_int(tmw_bytes &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

void put_real(tmw_bytes &b, size_t at, double value, int form)
{
    tmw_put_real4_at(b, at, value, form);
}
}  // namespace

tmw_bytes tmw_text_data(const tmw_text &t, int form)
{
    const int L = int(t.left.size() + t.right.size()), n = int(t.subs.size());
    const bool leaders = L > 0;
    const size_t g = leaders ? size_t(L) : 0;
    // A head of 40 bytes, then 8 per leader and 8 per sub-text. The characters start one byte
    // later, leaving a zero in front of the first length: two sub-texts without leaders give 57.
    const size_t chars_at = 41 + 8 * (g + size_t(n));
    size_t room = chars_at + 16;
    for (const tmw_sub_text &s : t.subs)
        room += s.chars.size() + 2;
    tmw_bytes b(room + 32, 0);
    b[1] = uint8_t(n);
    b[4] = uint8_t(t.standard);
    b[5] = leaders ? 1 : 0;
    b[6] = uint8_t(t.left.size());
    b[7] = uint8_t(t.right.size());
    put_real(b, 8, t.anchor[0], form);
    put_real(b, 12, t.anchor[1], form);
    put_real(b, 16, t.angle, form);
    b[24] = uint8_t(t.justification);
    int lines = 0;
    // The highest line number, not the number of sub-texts, as several may share a line.
    for (const tmw_sub_text &s : t.subs)
        lines = s.line > lines ? s.line : lines;
    b[25] = uint8_t(lines);
    put_real(b, 28, t.line_spacing, form);
    put_real(b, 32, t.attach[0], form);
    put_real(b, 36, t.attach[1], form);
    std::vector<std::pair<double, double>> all = t.left;
    all.insert(all.end(), t.right.begin(), t.right.end());
    for (size_t i = 0; i < all.size(); ++i) {
        put_real(b, 40 + 8 * i, all[i].first, form);
        put_real(b, 44 + 8 * i, all[i].second, form);
    }
    for (int l = 1; l <= n; ++l)
        put_int(b, size_t(32 + 8 * (L + l)), uint32_t(t.subs[size_t(l - 1)].line));
    size_t at = chars_at;
    for (const tmw_sub_text &s : t.subs) {
        std::string c = s.chars;
        // Host codes are written as they are; other characters are converted for MVS only.
        if (form == TMW_MVS && !t.host_codes)
            c = tmw_ebcdic(c);
        // The length is a single byte, so a sub-text can hold at most 255 characters.
        b[at] = uint8_t(c.size());
        memcpy(&b[at + 1], c.data(), c.size());
        at += 1 + c.size() + 1;
    }
    // The character-set block after the characters: behind a count of
    // font entries (none here) when the text has leaders.
    const size_t p = (at - 1 + 7) / 8;
    size_t block = 8 * p;
    // The zero count takes a double word of its own and moves the block back by 8.
    if (leaders) {
        if (b.size() < 8 * p + 8)
            b.resize(8 * p + 8, 0);
        put_int(b, 8 * p, 0);
        block = 8 * p + 8;
    }
    if (b.size() < block + 2)
        b.resize(block + 2, 0);
    b[block + 1] = uint8_t(t.char_set);
    // Also cuts off spare room. The last four reals are placed from the end, so the size must be
    // final here: a block at 80 gives 88 + 16 = 104 bytes, with the reals from 88.
    b.resize((block + 2 + 7) / 8 * 8 + 16, 0);
    const size_t end = b.size();
    put_real(b, end - 16, t.spacing, form);
    put_real(b, end - 12, t.slant, form);
    put_real(b, end - 8, t.height, form);
    put_real(b, end - 4, t.width, form);
    return b;
}

tmw_element tmw_text_element(const std::string &name, const tmw_text &t, int plane, const std::vector<int> &parents,
                             int form)
{
    return tmw_element_with_parents(name, 99, t.kind, plane, tmw_text_data(t, form), parents, form);
}

std::vector<int> tmw_add_example_older_texts(tmw_model &m, int after, int plane, const std::vector<int> &points,
                                             int layer)
{
    std::vector<int> made;
    auto put = [&](const std::string &name, const tmw_text &t, const std::vector<int> &parents) {
        tmw_element e = tmw_text_element(name, t, plane, parents, m.form);
        e.layer = layer;
        // after moves on to the element just made, so the texts are chained in the order of the
        // calls.
        after = tmw_chain_after(m, after, e);
        made.push_back(after);
    };
    tmw_text two_lines;
    two_lines.subs = {{"FIRST LINE", 1}, {"SECOND", 2}};
    two_lines.anchor[0] = 0, two_lines.anchor[1] = -40;
    put("TXT2L", two_lines, {});
    tmw_text note;
    note.kind = 0;
    note.subs = {{"NOTE", 1}};
    note.anchor[0] = 20, note.anchor[1] = -60;
    note.left = {{2.5, 20}, {3.5, 25}};  // from the text direction (radians), lengths
    put("NOTE1", note, points);
    tmw_text kanji;
    kanji.subs = {{std::string("\x41\x41\x45\x41", 4), 1}};
    // Keeps the given bytes unconverted in an MVS model too.
    kanji.host_codes = true;
    kanji.char_set = 4;
    kanji.anchor[0] = 0, kanji.anchor[1] = -80;
    put("KANJI", kanji, {});
    return made;
}
