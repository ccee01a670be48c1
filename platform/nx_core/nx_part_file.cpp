// The part file: JSON Lines. Line 1 the header (format, version, units),
// line 2 the part record, then one record per live object in creation order
// (references by persistent id), and a closing record with the object count.
// Keys are sorted and doubles written in their shortest exact form, so that
// equal content gives equal bytes and a file round-trips bit for bit.
//
// What a kind keeps beside the fields every object has is written and read
// by its row (nx_part_rows.h): the save and the open walk the table of rows
// at each step (the part record, each object line, the lines after the
// objects, the passes once every object is read) and know no kind here.
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_rule_calls.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/os_temp_files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nx {

namespace {

using json = nlohmann::json;
using Damaged = PartFileDamaged;

// The damage detail of the open in progress or last ended; the stand-in
// opens one part at a time.
char damage_detail[160];

}  // namespace

const char *part_file_damage_detail()
{
    return damage_detail;
}

void clear_part_file_damage_detail()
{
    damage_detail[0] = 0;
}

namespace {

// Keeps the first damage a check named during one open.
void note_part_file_damage(const char *record, const char *field, const char *value)
{
    if (damage_detail[0] == 0)
        std::snprintf(damage_detail, sizeof damage_detail, "%s record, field %s: %s", record, field, value);
}

const char FORMAT[] = "qx-nx-part";
// The version rises whenever a field changes what it means; files of every
// older version are read as they were written (platform/nx_core/NOTES.md
// says what each version brought).
const int VERSION = 4;

json attrs_to_json(const Part *part, int head)
{
    json list = json::array();
    for (int i = head; i >= 0; i = attr_at(part, i).next) {
        const Attr a = attr_value(part, attr_at(part, i));
        json j = {{"title", a.title}, {"type", a.type}};
        switch (a.type) {
        case 1:
        case 8:  // logical: 0 or 1
            j["int"] = a.int_value;
            break;
        case 2:
            j["real"] = a.real_value;
            break;
        case 3:
            j["time"] = {a.time[0], a.time[1]};
            break;
        case 5:
        case 7:
            j["text"] = a.text;
            break;
        default:
            break;
        }
        if (a.array_index >= 0)
            j["index"] = a.array_index;
        if (a.locked)
            j["locked"] = 1;
        list.push_back(std::move(j));
    }
    return list;
}

// The table of rows, filled at its first use.
const PartRows &rows()
{
    return *part_file_rows();
}

json part_to_json(Part *p)
{
    json palette = json::array();
    for (int i = 0; i < NUM_COLORS; i++) {
        const Color &c = p->palette[i];
        palette.push_back({c.name, c.rgb[0], c.rgb[1], c.rgb[2]});
    }
    json layers = json::array();
    for (int i = 1; i <= NUM_LAYERS; i++)
        layers.push_back(p->layers[i].status);
    json sysparams = json::array();
    for (int v : p->sysparams)
        sysparams.push_back(v);
    json j = {{"record", "part"},
              {"tolerance", p->distance_tolerance},
              {"sysparams", sysparams},
              {"defaults", {p->def_color, p->def_font, p->def_width}},
              {"work_layer", p->work_layer},
              {"layers", layers},
              {"palette", palette},
              {"wcs", p->wcs ? p->wcs->pid : 0},
              {"next_pid", p->next_pid},
              {"attrs", attrs_to_json(p, p->attrs)}};
    // The angle tolerance, when it is not a new part's.
    if (p->angle_tolerance != 0.5)
        j["angle_tolerance"] = p->angle_tolerance;
    // The record's keys are kept sorted: each row adds its own where it likes.
    for (const PartRow *row : rows().rows)
        if (row->save_part != nullptr)
            row->save_part(p, j);
    return j;
}

// Most numbers of a part are whole or have a few binary places (0.5,
// 0.25, 0.125): below 2^40 such a number's exact decimal text (three
// places at most) is its shortest that reads back, since any shorter
// decimal lies at least 0.001 away while its neighbours lie within 2^-13.
// That text is the one the library's digit search would find, so it is
// written without the search. The number of bytes written, or 0 for a
// number of another kind.
size_t put_short_real(char *at, double v)
{
    const double size = std::fabs(v);
    if (!(size < 1099511627776.0))
        return 0;
    const double eighths = size * 8.0;  // exact: a power of two
    // Below 2^43 the conversion is exact for a whole number only (and
    // cheaper than a call of floor).
    const auto whole = static_cast<unsigned long long>(eighths);
    if (static_cast<double>(whole) != eighths)
        return 0;
    char *o = at;
    if (std::signbit(v))
        *o++ = '-';
    o = std::to_chars(o, o + 16, whole >> 3).ptr;
    *o++ = '.';
    unsigned thousandths = unsigned(whole & 7) * 125;
    if (thousandths == 0) {
        *o++ = '0';
    } else {
        const char digits[3] = {char('0' + thousandths / 100), char('0' + thousandths / 10 % 10),
                                char('0' + thousandths % 10)};
        int n = 3;
        while (digits[n - 1] == '0')
            n--;
        std::memcpy(o, digits, size_t(n));
        o += n;
    }
    return size_t(o - at);
}

}  // namespace

__attribute__((noinline)) char *other_real_text(LineBuf &s, char *at, double v)
{
    if (!std::isfinite(v)) {
        std::memcpy(at, "null", 4);
        return at + 4;
    }
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    LineBuf::RealText &kept = s.real_texts()[(bits * 0x9e3779b97f4a7c15ull) >> (64 - LineBuf::REAL_TEXTS_BITS)];
    if (kept.bits == bits) {
        std::memcpy(at, kept.text, sizeof kept.text);  // the size is in the room
        return at + kept.size;
    }
    size_t n = put_short_real(at, v);
    char *end = n != 0 ? at + n : nlohmann::detail::to_chars(at, at + REAL_TEXT_MAX, v);
    if (size_t(end - at) <= sizeof kept.text) {
        kept.bits = bits;
        kept.size = (unsigned char)(end - at);
        std::memcpy(kept.text, at, kept.size);
    }
    return end;
}

// A text as the JSON library writes it, escaped straight into the line: a
// quote and a backslash after a backslash, the control bytes that have one
// as their short escape, the others as \u00xx; a long text of many lines
// is not copied into a string and a tree first. A text with bytes past
// ASCII goes through the library, which checks their UTF-8 as before.
void put_text(LineBuf &s, const char *text, size_t size)
{
    static const char hex[] = "0123456789abcdef";
    char *out = s.room(2 + 6 * size);  // every byte escaped at most
    size_t k = 0;
    out[k++] = '"';
    for (size_t i = 0; i < size; i++) {
        const unsigned char c = (unsigned char)text[i];
        if (c >= 0x80) {
            s.put(json(std::string(text, size)).dump());
            return;
        }
        if (c >= 0x20 && c != '"' && c != '\\') {
            out[k++] = char(c);
            continue;
        }
        // The bytes with a one-letter escape, and their letters.
        static const char shorts[] = "\"\\\b\t\n\f\r", letters[] = "\"\\btnfr";
        const char *at = c != 0 ? std::strchr(shorts, c) : nullptr;
        out[k++] = '\\';
        if (at != nullptr) {
            out[k++] = letters[at - shorts];
            continue;
        }
        std::memcpy(out + k, "u00", 3);
        out[k + 3] = hex[c >> 4];
        out[k + 4] = hex[c & 15];
        k += 5;
    }
    out[k++] = '"';
    s.commit(k);
}

void put_text(LineBuf &s, const std::string &text)
{
    put_text(s, text.data(), text.size());
}

// The layers of a 256-value table that hold 1, as layer numbers.
json layer_list(const uint8_t *values)
{
    json list = json::array();
    for (int i = 0; i < NUM_LAYERS; i++)
        if (values[i])
            list.push_back(i + 1);
    return list;
}

namespace {

// One attribute in the bytes attrs_to_json(...).dump() gives it (its keys in
// sorted order). Each value is read from its record where attr_value would
// copy it.
void put_attr(LineBuf &s, const Part *part, const AttrRec &a)
{
    const int type = int(a.type);
    s.put('{');
    if (a.array_index >= 0)
        put_int(s, "index", a.array_index);
    if (type == UF_ATTR_integer || type == UF_ATTR_bool)
        put_int(s, "int", int32_t(a.value));
    if (a.locked)
        put_int(s, "locked", 1);
    if (type == UF_ATTR_real) {
        put_key(s, "real");
        put_real(s, part->attr_wide[a.value].real_value);
    }
    if (type == UF_ATTR_string || type == UF_ATTR_reference) {
        put_key(s, "text");
        put_text(s, attr_text(part, a));
    }
    if (type == UF_ATTR_time) {
        const AttrWide &w = part->attr_wide[a.value];
        put_key(s, "time");
        s.put('[');
        put_number(s, w.time[0]);
        s.put(',');
        put_number(s, w.time[1]);
        s.put(']');
    }
    put_key(s, "title");
    put_text(s, attr_title(part, a));
    put_int(s, "type", type);
    s.put('}');
}

// The last attribute list of a save made of whole-number attributes
// only: the fields of its records as the list holds them and its text from
// its `[` to its `]`. Nearly every object of a translated part carries the
// same two colour attributes, so one comparison of their fields gives the
// whole list.
struct KeptAttrList {
    static const int MOST = 4;
    int n = 0;  // 0: none kept
    uint32_t value[MOST];
    int32_t array_index[MOST];
    uint32_t word[MOST];  // title, type and lock as the record holds them
    size_t size = 0;
    char text[MOST * (sizeof(LineBuf::AttrText::text) + 1) + 2];
};

inline uint32_t attr_word(const AttrRec &a)
{
    return uint32_t(a.title) | uint32_t(a.type) << 27 | uint32_t(a.locked) << 31;
}

// An object's attribute list. Most objects of a large part carry a few
// whole-number attributes, all saved again on every save: their texts are
// kept by their fields and copied, and the last such list whole.
void put_attrs(LineBuf &s, const Part *part, int head, KeptAttrList &last)
{
    put_key(s, "attrs");
    int n = 0;
    bool whole_numbers = true, same = last.n != 0;
    for (int i = head; i >= 0; i = attr_at(part, i).next, n++) {
        const AttrRec &a = attr_at(part, i);
        if ((a.type != UF_ATTR_integer && a.type != UF_ATTR_bool) || n == KeptAttrList::MOST) {
            whole_numbers = same = false;
            break;
        }
        same = same && n < last.n && last.value[n] == a.value && last.array_index[n] == a.array_index &&
               last.word[n] == attr_word(a);
    }
    if (same && n == last.n) {
        s.put(last.text, last.size);
        return;
    }
    const size_t list_from = s.size();
    s.put('[');
    for (int i = head; i >= 0; i = attr_at(part, i).next) {
        const AttrRec &a = attr_at(part, i);
        if (i != head)
            s.put(',');
        if (a.type != UF_ATTR_integer && a.type != UF_ATTR_bool) {
            put_attr(s, part, a);
            continue;
        }
        const uint32_t word = attr_word(a);
        const uint64_t key =
            (uint64_t(a.value) << 32 | uint32_t(a.array_index)) ^ (uint64_t(word) * 0x2545f4914f6cdd1dull);
        LineBuf::AttrText &kept = s.attr_texts()[(key * 0x9e3779b97f4a7c15ull) >> (64 - LineBuf::ATTR_TEXTS_BITS)];
        if (kept.size != 0 && kept.value == a.value && kept.array_index == a.array_index && kept.word == word) {
            s.put(kept.text, kept.size);
            continue;
        }
        const size_t from = s.size();
        put_attr(s, part, a);
        const size_t size = s.size() - from;
        if (size <= sizeof kept.text) {
            kept.value = a.value;
            kept.array_index = a.array_index;
            kept.word = word;
            kept.size = (unsigned char)size;
            std::memcpy(kept.text, s.data() + from, size);
        }
    }
    s.put(']');
    const size_t size = s.size() - list_from;
    last.n = 0;
    if (!whole_numbers || size > sizeof last.text)
        return;
    int k = 0;
    for (int i = head; i >= 0; i = attr_at(part, i).next, k++) {
        const AttrRec &a = attr_at(part, i);
        last.value[k] = a.value;
        last.array_index[k] = a.array_index;
        last.word[k] = attr_word(a);
    }
    last.n = k;
    last.size = size;
    std::memcpy(last.text, s.data() + list_from, size);
}

// The place of an object type in the table's per-type lists (every type
// beyond those a file may hold shares the last).
inline size_t type_place(int type)
{
    return (unsigned)type < (unsigned)(PartRows::TYPES - 1) ? (size_t)type : (size_t)(PartRows::TYPES - 1);
}

// The rows from *r on whose keys fall at `place` (after that many core
// keys); false when one cannot file its object's data.
__attribute__((noinline)) bool put_rows_at(const Object *o, LineBuf &s, const PartRows::Saved *&r,
                                           const PartRows::Saved *end, int place)
{
    for (; r != end && r->place == place; ++r)
        if (!r->row->save_object(o, s))
            return false;
    return true;
}

// The object line is written at a cursor into room taken once for all its
// core keys and numbers: a part of many objects writes a dozen of them for
// each object on every save, and a room check and a length kept in the
// line per key cost as much as their texts. What writes through the line
// itself (the rows, attributes, lists and texts) has the cursor's bytes
// committed first and the room taken again after.
struct LineCursor {
    LineBuf &s;
    size_t room;  // bytes the core keys and numbers need at most
    char *at;
    // The bytes written at the cursor go into the line.
    void commit() { s.commit(size_t(at - (s.data() + s.size()))); }
    // Room again, after a write through the line.
    void resume() { at = s.room(room); }
};

template <size_t N>
inline void cursor_int(LineCursor &c, const char (&key)[N], long long v)
{
    c.at = int_text(key_text(c.at, c.at[-1] == '{', key), v);
}

template <size_t N>
inline void cursor_reals(LineCursor &c, const char (&key)[N], const double *values, size_t n)
{
    char *at = key_text(c.at, c.at[-1] == '{', key);
    *at++ = '[';
    for (size_t i = 0; i < n; ++i) {
        if (i > 0)
            *at++ = ',';
        at = real_text(c.s, at, values[i]);
    }
    *at++ = ']';
    c.at = at;
}

// Whether the next row falls at `place` is asked in place: most places of
// most lines have none.
inline bool rows_at(const Object *o, LineCursor &c, const PartRows::Saved *&r, const PartRows::Saved *end, int place)
{
    if (r == end || r->place != place)
        return true;
    c.commit();
    const bool ok = put_rows_at(o, c.s, r, end, place);
    c.resume();
    return ok;
}

// The most bytes a key of a whole number takes: its comma, quotes and
// colon, a name of up to 9 letters and 20 digits with the sign.
const size_t INT_KEY_MAX = 40;

// False when a row cannot file its object's data. `list` is the object's
// list of members and parents, null when it has none: the save walks the
// part's lists beside its objects, both in slot order, rather than search
// the lists for every object.
bool object_line(const Object *o, const PartRows &table, const ObjectList *list, KeptAttrList &attrs, LineBuf &s)
{
    const Part *p = o->part;
    const size_t kind = type_place(o->type);
    // The rows asked for objects of this type, in the order their keys fall
    // among the core keys: at each place the line asks only whether the next
    // of them falls there.
    const std::vector<PartRows::Saved> &saved = table.saved[kind];
    const PartRows::Saved *r = saved.data(), *const end = r + saved.size();
    const size_t reals = size_t(o->nd) + (o->npoles != 0 ? knot_count(o) + 4 * size_t(o->npoles) : 0);
    // Fourteen whole-number keys, the record's kind, three arrays with
    // their keys and brackets, and the line's end.
    LineCursor c{s, 14 * INT_KEY_MAX + 32 + 3 * (INT_KEY_MAX + 2) + reals * (REAL_TEXT_MAX + 1) + 2, nullptr};
    s.clear();
    s.put('{');
    c.resume();
    bool ok = rows_at(o, c, r, end, 0);
    if (o->attrs >= 0) {
        c.commit();
        put_attrs(s, p, o->attrs, attrs);
        c.resume();
    }
    ok = ok && rows_at(o, c, r, end, 1);
    cursor_int(c, "blank", o->blank);
    ok = ok && rows_at(o, c, r, end, 2);
    cursor_int(c, "color", o->color);
    ok = ok && rows_at(o, c, r, end, 3);
    if (o->condemned)
        cursor_int(c, "condemned", 1);
    ok = ok && rows_at(o, c, r, end, 4);
    if (o->nd != 0)
        cursor_reals(c, "d", o->d, o->nd);
    ok = ok && rows_at(o, c, r, end, 5);
    cursor_int(c, "font", o->font);
    ok = ok && rows_at(o, c, r, end, 6);
    if (o->kind != 0)
        cursor_int(c, "kind", o->kind);
    ok = ok && rows_at(o, c, r, end, 7);
    if (o->npoles != 0)
        cursor_reals(c, "knots", knots_of(o), knot_count(o));
    ok = ok && rows_at(o, c, r, end, 8);
    cursor_int(c, "layer", o->layer);
    ok = ok && rows_at(o, c, r, end, 9);
    if (o->matrix != nullptr)
        cursor_int(c, "matrix", o->matrix->pid);
    ok = ok && rows_at(o, c, r, end, 10);
    if (list != nullptr) {
        c.commit();
        put_pids(s, "members", p, list->members);
        c.resume();
    }
    ok = ok && rows_at(o, c, r, end, 11);
    if (o->name_len != 0) {
        c.commit();
        put_key(s, "name");
        put_text(s, o->name, o->name_len);
        c.resume();
    }
    ok = ok && rows_at(o, c, r, end, 12);
    if (o->order != 0)
        cursor_int(c, "order", o->order);
    ok = ok && rows_at(o, c, r, end, 13);
    if (list != nullptr && (table.lists[kind] & ROW_LISTS_PARENTS) != 0) {
        c.commit();
        put_pids(s, "parents", p, list->parents);
        c.resume();
    }
    ok = ok && rows_at(o, c, r, end, 14);
    cursor_int(c, "pid", o->pid);
    ok = ok && rows_at(o, c, r, end, 15);
    if (o->npoles != 0)
        cursor_reals(c, "poles", poles_of(o), 4 * (size_t)o->npoles);
    ok = ok && rows_at(o, c, r, end, 16);
    static const char record[] = ",\"record\":\"object\"";
    std::memcpy(c.at, record, sizeof record - 1);
    c.at += sizeof record - 1;
    ok = ok && rows_at(o, c, r, end, 17);
    cursor_int(c, "subtype", o->subtype);
    ok = ok && rows_at(o, c, r, end, 18);
    cursor_int(c, "type", o->type);
    ok = ok && rows_at(o, c, r, end, 19);
    cursor_int(c, "width", o->width);
    ok = ok && rows_at(o, c, r, end, 20);
    *c.at++ = '}';
    *c.at++ = '\n';
    c.commit();
    return ok;
}

bool put_line(FILE *f, const json &j)
{
    std::string s = j.dump();
    s += '\n';
    return std::fwrite(s.data(), 1, s.size(), f) == s.size();
}

// The kind a record names in its "record" field: "" when the line is no
// object or the field is absent or not a text.
std::string record_kind(const json &j)
{
    if (!j.is_object())
        return std::string();
    auto it = j.find("record");
    if (it == j.end() || !it->is_string())
        return std::string();
    return it->get<std::string>();
}

// The end of a bare NaN, Infinity or inf (any case) that starts at `at`,
// else `at`.
size_t no_number_word(std::string_view line, size_t at)
{
    for (const char *word : {"infinity", "inf", "nan"}) {
        const size_t n = std::strlen(word);
        if (at + n > line.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < n && same; ++i)
            same = std::tolower(static_cast<unsigned char>(line[at + i])) == word[i];
        if (same && (at + n == line.size() || std::strchr(",]} ", line[at + n]) != nullptr))
            return at + n;
    }
    return at;
}

// Names the field of a line the JSON library refused for a number past the
// range of a double (1e400: how a file can hold an infinity, which JSON has
// no number for): the key before the first such number and the number. A
// line cut short or of other bad text keeps no detail: it is damaged as a
// line.
void note_unreadable_line(const char *b, const char *e)
{
    const std::string_view line(b, size_t(e - b));
    for (size_t k = 0; k < line.size(); k++) {
        if (line[k] != ':' && line[k] != ',' && line[k] != '[')
            continue;
        const size_t from = k + 1;
        size_t to = from;
        while (to < line.size() && line[to] != 0 && std::strchr("+-.0123456789eE", line[to]) != nullptr)
            to++;
        // A save of another program may write a value that is no number as
        // a bare word (NaN, Infinity), which JSON has not either.
        if (to == from || (to == from + 1 && (line[from] == '-' || line[from] == '+')))
            to = no_number_word(line, to);
        if (to == from || to - from > 400)
            continue;
        const std::string number(line.substr(from, to - from));
        if (std::isfinite(std::strtod(number.c_str(), nullptr)))
            continue;
        // The key: the last quoted text before a colon ahead of the number.
        std::string key = "unknown";
        const size_t colon = line.rfind("\":", from);
        if (colon != std::string_view::npos) {
            const size_t open = line.rfind('"', colon > 0 ? colon - 1 : 0);
            if (open != std::string_view::npos && open < colon)
                key = std::string(line.substr(open + 1, std::min<size_t>(colon - open - 1, 40)));
        }
        // The record: the kind the line names itself, if it can be found.
        std::string record = "unreadable";
        const size_t named = line.find("\"record\":\"");
        if (named != std::string_view::npos) {
            const size_t start = named + 10, stop = line.find('"', start);
            if (stop != std::string_view::npos && stop - start <= 40)
                record = std::string(line.substr(start, stop - start));
        }
        note_part_file_damage(record.c_str(), key.c_str(), number.substr(0, 40).c_str());
        return;
    }
}

}  // namespace

namespace part_values {

json record_of_line(const char *b, const char *e)
{
    json j = json::parse(b, e, nullptr, false);
    if (j.is_discarded()) {
        note_unreadable_line(b, e);
        throw Damaged();
    }
    return j;
}

}  // namespace part_values

namespace part_values {

namespace {
// A value as a damage detail names it: a number, text or truth as the file
// holds it, anything else by its kind; cut at 40 bytes.
std::string value_text(const json &v)
{
    std::string text = v.is_number() || v.is_string() || v.is_boolean() ? v.dump() : std::string(v.type_name());
    if (text.size() > 40)
        text = text.substr(0, 40) + "...";
    return text;
}
}  // namespace

// The value of `key` in an object record, or Damaged when the record is no
// object or lacks the key.
const json &field_of(const json &j, const char *key)
{
    if (!j.is_object())
        throw Damaged();
    auto it = j.find(key);
    if (it == j.end())
        throw Damaged();
    return *it;
}

// A whole number of 32 bits held in a JSON value.
int int32_of(const json &v)
{
    if (!v.is_number_integer())
        throw Damaged();
    long long x = v.get<long long>();
    if (v.is_number_unsigned() && v.get<unsigned long long>() > (unsigned long long)INT32_MAX)
        throw Damaged();
    if (x < INT32_MIN || x > INT32_MAX)
        throw Damaged();
    return (int)x;
}

// A whole number in [lo, hi]; a value beyond 64 bits is out of range too.
long long integer_in(const json &v, long long lo, long long hi)
{
    if (!v.is_number_integer())
        throw Damaged();
    if (v.is_number_unsigned() && v.get<unsigned long long>() > (unsigned long long)INT64_MAX)
        throw Damaged();
    long long x = v.get<long long>();
    if (x < lo || x > hi)
        throw Damaged();
    return x;
}

long long whole_in(const json &v, long long lo, long long hi, const char *record, const char *field)
{
    long long x = 0;
    bool whole = false;
    if (v.is_number_unsigned()) {
        const unsigned long long u = v.get<unsigned long long>();
        whole = u <= (unsigned long long)INT64_MAX;
        x = whole ? (long long)u : 0;
    } else if (v.is_number_integer()) {
        x = v.get<long long>();
        whole = true;
    } else if (v.is_number_float()) {
        // A real stands for an integer only when it is one exactly and lies
        // inside 64 bits: a cast of anything else is undefined.
        const double d = v.get<double>();
        whole = std::isfinite(d) && d == std::floor(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0;
        x = whole ? (long long)d : 0;
    }
    if (whole && x >= lo && x <= hi)
        return x;
    note_part_file_damage(record, field, value_text(v).c_str());
    throw Damaged();
}

long long whole_at(const json &j, const char *key, long long lo, long long hi, const char *record)
{
    auto it = j.is_object() ? j.find(key) : j.end();
    if (!j.is_object() || it == j.end()) {
        note_part_file_damage(record, key, "missing");
        throw Damaged();
    }
    return whole_in(*it, lo, hi, record, key);
}

int int_of(const json &j, const char *key, int lo, int hi)
{
    return (int)integer_in(field_of(j, key), lo, hi);
}

long long id_of(const json &j, const char *key)
{
    return integer_in(field_of(j, key), 0, 1LL << 53);
}

double real_of(const json &v)
{
    if (!v.is_number())
        throw Damaged();
    double d = v.get<double>();
    if (!std::isfinite(d))
        throw Damaged();
    return d;
}

double real_in(const json &v, const char *record, const char *field)
{
    if (v.is_number()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && std::fabs(d) <= PART_REAL_MAX)
            return d;
    }
    note_part_file_damage(record, field, value_text(v).c_str());
    throw Damaged();
}

double real_at(const json &j, const char *key, const char *record)
{
    auto it = j.is_object() ? j.find(key) : j.end();
    if (!j.is_object() || it == j.end()) {
        note_part_file_damage(record, key, "missing");
        throw Damaged();
    }
    return real_in(*it, record, key);
}

void reals_in(const json &list, double *out, size_t n, const char *record, const char *field)
{
    if (!list.is_array() || list.size() != n) {
        note_part_file_damage(record, field, list.is_array() ? "a list of another length" : value_text(list).c_str());
        throw Damaged();
    }
    for (size_t i = 0; i < n; i++)
        out[i] = real_in(list[i], record, field);
}

void reals_at(const json &j, const char *key, double *out, size_t n, const char *record)
{
    auto it = j.is_object() ? j.find(key) : j.end();
    if (!j.is_object() || it == j.end()) {
        note_part_file_damage(record, key, "missing");
        throw Damaged();
    }
    reals_in(*it, out, n, record, key);
}

std::string text_of(const json &v, size_t max)
{
    if (!v.is_string())
        throw Damaged();
    const std::string &s = v.get_ref<const std::string &>();
    if (s.size() > max)
        throw Damaged();
    return s;
}

std::vector<double> reals_of(const json &j, const char *key, size_t max)
{
    std::vector<double> out;
    if (!j.is_object())
        throw Damaged();
    auto it = j.find(key);
    if (it == j.end())
        return out;
    if (!it->is_array() || it->size() > max)
        throw Damaged();
    out.reserve(it->size());
    for (const json &v : *it)
        out.push_back(real_of(v));
    return out;
}

// Layer numbers 1 to 256 into a table of 256 values.
void layers_of(const json &list, uint8_t *values)
{
    if (!list.is_array())
        throw Damaged();
    for (const json &l : list)
        values[integer_in(l, 1, NUM_LAYERS) - 1] = 1;
}

}  // namespace part_values

namespace {

using part_values::field_of;
using part_values::id_of;
using part_values::int32_of;
using part_values::int_of;
using part_values::integer_in;
using part_values::ints_of;
using part_values::real_of;
using part_values::reals_of;
using part_values::text_of;

// Most object lines are one flat object of numbers, number arrays and plain
// strings, many with a list of attributes that are such flat objects too
// (every object a translation writes carries some). Such a line is read by
// this small scanner instead of a JSON tree per object; any other line
// (other nested objects, escapes in keys, "\u" escapes, non-ASCII text,
// null, true, false, an attribute its rules refuse) is left to the JSON
// library, which also gives the verdict on a damaged one. Both readings
// check the same rules. A row's one text field beside those every object
// has (a line of many escaped line ends) is read here too.
struct PlainValue {
    enum { NUMBER, ARRAY, STRING } kind = NUMBER;
    bool integral = false;
    long long integer = 0;
    double number = 0.0;
    std::vector<double> numbers;
    std::string text;
};

// Keys are a few letters long: compared in place, byte by byte, rather
// than through a call of the library's comparison.
inline bool same_key(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i] != b[i])
            return false;
    return true;
}

// Whether key a sorts after key b, told by the first letters where they
// differ, else by their bytes (as unsigned ones) and then their lengths.
inline bool key_after(std::string_view a, std::string_view b)
{
    if (!a.empty() && !b.empty() && a[0] != b[0])
        return (unsigned char)a[0] > (unsigned char)b[0];
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    return c != 0 ? c > 0 : a.size() > b.size();
}

// The fields of one line. Keys point into the line; the first `used`
// fields are this line's, and the rest keep their room for the next.
struct PlainLine {
    std::vector<std::pair<std::string_view, PlainValue>> fields;
    size_t used = 0;
    bool has_attrs = false;  // an object record's attributes, read into `attrs`
    bool sorted = false;     // the fields' keys rise, as a saved line's do
    std::vector<Attr> attrs;
    // The line each attribute object is scanned into, kept from line to
    // line with the room of its fields.
    std::unique_ptr<PlainLine> attr_line;
    // On an attribute line: the bytes of the last attribute list read whole
    // (from its '[' to its ']') and the attributes they gave.
    std::string last_list_text;
    std::vector<Attr> last_list;
    // Per first byte of a key (all ASCII), one past the place of the first
    // of this line's fields whose key begins with it; 0 for none.
    uint16_t first_with[128] = {};
    void start()
    {
        used = 0;
        sorted = false;
        std::memset(first_with, 0, sizeof first_with);
    }
    void add(std::string_view key)
    {
        if (!key.empty() && used < UINT16_MAX && first_with[(unsigned char)key[0] & 0x7F] == 0)
            first_with[(unsigned char)key[0] & 0x7F] = (uint16_t)(used + 1);
        fields[used].first = key;
        used++;
    }
    // Keys are asked as literals, whose length is known where they are
    // written; the search starts at the first field of the key's first
    // letter, and that letter tells most of the rest apart without
    // comparing more.
    const PlainValue *find(std::string_view key) const
    {
        size_t from = 0;
        if (!key.empty() && (unsigned char)key[0] < 0x80 && used < UINT16_MAX) {
            from = first_with[(unsigned char)key[0]];
            if (from == 0)
                return nullptr;
            from--;
        }
        for (size_t i = from; i < used; i++)
            if (same_key(fields[i].first, key))
                return &fields[i].second;
        return nullptr;
    }
    // A key written as a literal: its length and letters are known where
    // it is asked, so each field is told by one comparison of that size.
    template <size_t N>
    const PlainValue *find(const char (&key)[N]) const
    {
        static_assert(N > 1, "a key has letters");
        if ((unsigned char)key[0] >= 0x80 || used >= UINT16_MAX)
            return find(std::string_view(key, N - 1));
        const size_t from = first_with[(unsigned char)key[0]];
        if (from == 0)
            return nullptr;
        for (size_t i = from - 1; i < used; i++) {
            const std::string_view k = fields[i].first;
            if (k.size() == N - 1 && std::memcmp(k.data(), key, N - 1) == 0)
                return &fields[i].second;
        }
        return nullptr;
    }
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // A key given at run time (a row's): each field is told apart by its
    // length and first letter before the rest is compared, as a literal's.
    bool has(std::string_view key) const
    {
        if (key.empty() || (unsigned char)key[0] >= 0x80 || used >= UINT16_MAX)
            return contains(key);
        const size_t from = first_with[(unsigned char)key[0]];
        if (from == 0)
            return false;
        for (size_t i = from - 1; i < used; i++) {
            const std::string_view k = fields[i].first;
            if (k.size() == key.size() && k[0] == key[0] && same_key(k, key))
                return true;
            // Among rising keys none after one of a later first letter is it.
            if (sorted && !k.empty() && (unsigned char)k[0] > (unsigned char)key[0])
                return false;
        }
        return false;
    }
    template <size_t N>
    bool contains(const char (&key)[N]) const
    {
        return find(key) != nullptr;
    }
    const PlainValue &at(std::string_view key) const
    {
        const PlainValue *v = find(key);
        if (v == nullptr)
            throw Damaged();
        return *v;
    }
    std::string value(std::string_view key, const char *fallback) const
    {
        const PlainValue *v = find(key);
        return v != nullptr && v->kind == PlainValue::STRING ? v->text : fallback;
    }
};

bool is_digit(const char *at, const char *end)
{
    return at < end && *at >= '0' && *at <= '9';
}

// Powers of ten that a double holds exactly.
const double EXACT_TENS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// One JSON number at *at: its value and whether it is written as an
// integer. False for anything else, and for a value that does not fit
// (the library decides those). Both conversions round as strtod does.
// The digits are gathered while the number is scanned: a whole number of
// up to 19 digits is its own value, and a decimal whose digits make at most
// 2^53 with a power of ten of at most 22 either way is one exact product or
// quotient of two exact doubles, which rounds once, as strtod does. Longer
// or larger ones go to std::from_chars.
bool scan_number_bytewise(const char *&at, const char *end, PlainValue &v)
{
    const char *start = at;
    const bool negative = at < end && *at == '-';
    if (negative)
        at++;
    if (!is_digit(at, end))
        return false;
    uint64_t digits = 0;
    int taken = 0;      // digits gathered, from the first one not 0
    bool lost = false;  // a digit beyond the 19 gathered
    int scale = 0;      // the power of ten the gathered digits are scaled by
    if (*at == '0') {
        at++;
    } else {
        while (is_digit(at, end)) {
            if (taken < 19) {
                digits = digits * 10 + (uint64_t)(*at - '0');
                taken++;
            } else {
                lost = true;
            }
            at++;
        }
    }
    bool integral = true;
    if (at < end && *at == '.') {
        integral = false;
        at++;
        if (!is_digit(at, end))
            return false;
        while (is_digit(at, end)) {
            if (taken < 19) {
                digits = digits * 10 + (uint64_t)(*at - '0');
                if (digits != 0)
                    taken++;
                scale--;
            } else {
                lost = true;
            }
            at++;
        }
    }
    if (at < end && (*at == 'e' || *at == 'E')) {
        integral = false;
        at++;
        bool below = false;
        if (at < end && (*at == '+' || *at == '-'))
            below = *at++ == '-';
        if (!is_digit(at, end))
            return false;
        int power = 0;
        while (is_digit(at, end)) {
            if (power < 10000)
                power = power * 10 + (*at - '0');
            at++;
        }
        scale += below ? -power : power;
    }
    v.integral = integral;
    if (integral) {
        if (!lost && digits <= (uint64_t)INT64_MAX) {
            v.integer = negative ? -(long long)digits : (long long)digits;
            v.number = (double)v.integer;
            return true;
        }
        auto r = std::from_chars(start, at, v.integer);
        if (r.ec != std::errc() || r.ptr != at)
            return false;  // beyond 64 bits
        v.number = (double)v.integer;
        return true;
    }
    if (!lost && digits <= (uint64_t)1 << 53 && scale >= -22 && scale <= 22) {
        double x = (double)digits;
        x = scale < 0 ? x / EXACT_TENS[-scale] : x * EXACT_TENS[scale];
        v.number = negative ? -x : x;
        return true;
    }
    auto r = std::from_chars(start, at, v.number);
    return r.ec == std::errc() && r.ptr == at;
}

// scan_number_bytewise for a number of at most 19 digits and no exponent
// (every number a saved file writes) with at least 24 bytes of the line
// from its first: no byte it reads can then lie past the line, so none is
// checked against its end. Such a number is the value the bytewise scan
// gathers, with the same rounding; any other, and any number nearer the
// end of its line, goes to the bytewise scan from its start.
bool scan_number(const char *&at, const char *end, PlainValue &v)
{
    // A sign, 19 digits, a point and the byte after them (the digit one
    // too many, or the number's end): 22 bytes at most are read.
    if (end - at < 24)
        return scan_number_bytewise(at, end, v);
    const char *p = at;
    const bool negative = *p == '-';
    p += negative ? 1 : 0;
    unsigned d = (unsigned)(unsigned char)*p - '0';
    if (d > 9)
        return scan_number_bytewise(at, end, v);
    uint64_t digits = d;
    int count = 1;  // the digits gathered, a lone leading 0 among them
    p++;
    if (d != 0) {
        while ((d = (unsigned)(unsigned char)*p - '0') <= 9) {
            if (++count > 19)
                return scan_number_bytewise(at, end, v);
            digits = digits * 10 + d;
            p++;
        }
    }
    if (*p != '.') {
        if (*p == 'e' || *p == 'E' || digits > (uint64_t)INT64_MAX)
            return scan_number_bytewise(at, end, v);
        v.integral = true;
        v.integer = negative ? -(long long)digits : (long long)digits;
        v.number = (double)v.integer;
        at = p;
        return true;
    }
    p++;
    int fraction = 0;  // digits after the point
    while ((d = (unsigned)(unsigned char)*p - '0') <= 9) {
        if (++count > 19)
            return scan_number_bytewise(at, end, v);
        digits = digits * 10 + d;
        fraction++;
        p++;
    }
    if (fraction == 0 || *p == 'e' || *p == 'E' || digits > (uint64_t)1 << 53)
        return scan_number_bytewise(at, end, v);
    v.integral = false;
    const double x = (double)digits / EXACT_TENS[fraction];
    v.number = negative ? -x : x;
    at = p;
    return true;
}

// The blanks at *at, if any.
void skip_blank_run(const char *&at, const char *end)
{
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r'))
        at++;
}

// Called between every two tokens of a line, which the saved files
// mostly write without blanks: small enough to be put in place at each
// call, with the run of blanks a call of its own.
inline void skip_blanks(const char *&at, const char *end)
{
    // Every blank sorts at or below the space: a token's first byte is told
    // by one comparison.
    if (at < end && (unsigned char)*at <= ' ')
        skip_blank_run(at, end);
}

// The bytes a plain string holds: printable ASCII but the quote and the
// backslash.
struct PlainTextBytes {
    bool plain[256] = {};
    constexpr PlainTextBytes()
    {
        for (int c = 0x20; c < 0x80; c++)
            plain[c] = c != '"' && c != '\\';
    }
};
constexpr PlainTextBytes PLAIN_TEXT_BYTES;

// A plain string of printable ASCII at *at (after its opening quote),
// left in the line.
bool scan_text(const char *&at, const char *end, std::string_view &out)
{
    const char *start = at;
    while (at < end && PLAIN_TEXT_BYTES.plain[(unsigned char)*at])
        at++;
    // Stopped at the closing quote, or at a byte no plain string holds.
    if (at >= end || *at != '"')
        return false;
    out = std::string_view(start, (size_t)(at - start));
    at++;
    return true;
}

// A string value at *at (after its opening quote) into `out`, its one-letter
// escapes decoded as the JSON library decodes them; false for a "\u"
// escape, a control or non-ASCII byte, or no closing quote.
bool scan_value_text(const char *&at, const char *end, std::string &out)
{
    out.clear();
    const char *run = at;
    while (at < end && *at != '"') {
        unsigned char c = (unsigned char)*at;
        if (c < 0x20 || c >= 0x80)
            return false;
        if (c != '\\') {
            at++;
            continue;
        }
        out.append(run, (size_t)(at - run));
        if (++at >= end)
            return false;
        switch (*at) {
        case '"':
            out.push_back('"');
            break;
        case '\\':
            out.push_back('\\');
            break;
        case '/':
            out.push_back('/');
            break;
        case 'b':
            out.push_back('\b');
            break;
        case 'f':
            out.push_back('\f');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        default:
            return false;
        }
        run = ++at;
    }
    if (at >= end)
        return false;
    out.append(run, (size_t)(at - run));
    at++;
    return true;
}

bool scan_attrs(const char *&at, const char *end, std::vector<Attr> &out, PlainLine &one);

// One flat object at *at: its fields into `line`, *at left after its
// closing brace. An object record's "attrs" list is read into line.attrs
// when `with_attrs` is set.
bool scan_object(const char *&at, const char *end, PlainLine &line, bool with_attrs)
{
    line.start();
    line.has_attrs = false;
    if (with_attrs)
        line.attrs.clear();  // a list an earlier line left half read
    skip_blanks(at, end);
    if (at >= end || *at++ != '{')
        return false;
    skip_blanks(at, end);
    if (at < end && *at == '}')
        return false;
    PlainValue number;
    // Saved lines write their keys in rising order: while they rise, a new
    // key that sorts after the last cannot repeat an earlier one.
    bool rising = true;
    for (;;) {
        skip_blanks(at, end);
        if (at >= end || *at++ != '"')
            return false;
        std::string_view key;
        if (!scan_text(at, end, key))
            return false;
        rising = rising && (line.used == 0 || key_after(key, line.fields[line.used - 1].first));
        if (!rising) {
            for (size_t i = 0; i < line.used; i++)
                if (same_key(line.fields[i].first, key))
                    return false;
        }
        if (line.has_attrs && key == "attrs")
            return false;
        skip_blanks(at, end);
        if (at >= end || *at++ != ':')
            return false;
        skip_blanks(at, end);
        if (with_attrs && key == "attrs") {
            if (!line.attr_line)
                line.attr_line.reset(new PlainLine);
            if (!scan_attrs(at, end, line.attrs, *line.attr_line))
                return false;
            line.has_attrs = true;
        } else {
            if (line.used == line.fields.size())
                line.fields.emplace_back();
            PlainValue &v = line.fields[line.used].second;
            v.numbers.clear();
            v.integral = false;
            if (at < end && *at == '"') {
                at++;
                v.kind = PlainValue::STRING;
                if (!scan_value_text(at, end, v.text))
                    return false;
            } else if (at < end && *at == '[') {
                at++;
                v.kind = PlainValue::ARRAY;
                v.integral = true;
                skip_blanks(at, end);
                if (at < end && *at == ']') {
                    at++;
                } else {
                    for (;;) {
                        skip_blanks(at, end);
                        if (!scan_number(at, end, number))
                            return false;
                        v.integral = v.integral && number.integral;
                        v.numbers.push_back(number.number);
                        skip_blanks(at, end);
                        if (at < end && *at == ',') {
                            at++;
                            continue;
                        }
                        if (at < end && *at == ']') {
                            at++;
                            break;
                        }
                        return false;
                    }
                }
            } else {
                v.kind = PlainValue::NUMBER;
                if (!scan_number(at, end, v))
                    return false;
            }
            line.add(key);
        }
        skip_blanks(at, end);
        if (at < end && *at == ',') {
            at++;
            continue;
        }
        if (at < end && *at == '}') {
            at++;
            break;
        }
        return false;
    }
    line.sorted = rising;
    return true;
}

bool scan_plain_line(const char *at, const char *end, PlainLine &line)
{
    if (!scan_object(at, end, line, true))
        return false;
    skip_blanks(at, end);
    return at == end;
}

// A whole number of a field in [lo, hi]; false when absent or not one.
template <class Key>
bool plain_int(const PlainLine &line, const Key &key, long long lo, long long hi, long long *out)
{
    const PlainValue *v = line.find(key);
    if (v == nullptr || v->kind != PlainValue::NUMBER || !v->integral)
        return false;
    if (v->integer < lo || v->integer > hi)
        return false;
    *out = v->integer;
    return true;
}

// One attribute by the rules of attrs_of; false for anything those rules
// refuse, and for a field of another form than the one they read.
bool plain_attr(const PlainLine &line, Attr &a)
{
    const PlainValue *title = line.find("title");
    if (title == nullptr || title->kind != PlainValue::STRING || title->text.size() > ATTR_TITLE_MAX)
        return false;
    a.title = title->text;
    long long n = 0;
    if (!plain_int(line, "type", 1, 8, &n))
        return false;
    a.type = (int)n;
    switch (a.type) {
    case 1:
        if (!plain_int(line, "int", INT32_MIN, INT32_MAX, &n))
            return false;
        a.int_value = (int)n;
        break;
    case 8:
        if (!plain_int(line, "int", 0, 1, &n))
            return false;
        a.int_value = (int)n;
        break;
    case 2: {
        const PlainValue *v = line.find("real");
        if (v == nullptr || v->kind != PlainValue::NUMBER || !std::isfinite(v->number))
            return false;
        a.real_value = v->number;
        break;
    }
    case 3: {
        const PlainValue *v = line.find("time");
        if (v == nullptr || v->kind != PlainValue::ARRAY || !v->integral || v->numbers.size() != 2)
            return false;
        for (int k = 0; k < 2; k++) {
            double t = v->numbers[(size_t)k];
            if (t < INT32_MIN || t > INT32_MAX)
                return false;
            a.time[k] = (int)t;
        }
        break;
    }
    case 4:
        break;
    case 5:
    case 7: {
        const PlainValue *v = line.find("text");
        if (v == nullptr || v->kind != PlainValue::STRING || v->text.size() > ATTR_STRING_MAX)
            return false;
        a.text = v->text;
        break;
    }
    default:
        return false;
    }
    if (line.contains("index")) {
        if (!plain_int(line, "index", 0, INT32_MAX, &n))
            return false;
        a.array_index = (int)n;
    }
    if (line.contains("locked")) {
        if (!plain_int(line, "locked", 1, 1, &n))
            return false;
        a.locked = true;
    }
    return true;
}

// The attributes of a list of flat objects, scanned from after its '[' into
// `out`; false for anything else, which the JSON library then reads or
// refuses. Each object is scanned into `one`.
bool scan_attr_list(const char *&at, const char *end, std::vector<Attr> &out, PlainLine &one)
{
    skip_blanks(at, end);
    if (at < end && *at == ']') {
        at++;
        return true;
    }
    for (;;) {
        if (!scan_object(at, end, one, false))
            return false;
        out.emplace_back();
        if (!plain_attr(one, out.back()))
            return false;
        skip_blanks(at, end);
        if (at < end && *at == ',') {
            at++;
            skip_blanks(at, end);
            continue;
        }
        if (at < end && *at == ']') {
            at++;
            return true;
        }
        return false;
    }
}

// Nearly every object of a part carries the same attribute list, byte for
// byte (a translated part's two colour attributes): a list whose bytes are
// those of the last one read whole gives its attributes again. The scan
// reads nothing past a list's ']' and gives the same for the same bytes,
// so the list and the place after it are what the scan would give.
bool scan_attrs(const char *&at, const char *end, std::vector<Attr> &out, PlainLine &one)
{
    out.clear();
    const char *const first = at;
    const size_t known = one.last_list_text.size();
    if (known > 0 && size_t(end - at) >= known && std::memcmp(at, one.last_list_text.data(), known) == 0) {
        out = one.last_list;
        at += known;
        return true;
    }
    if (at >= end || *at++ != '[')
        return false;
    if (!scan_attr_list(at, end, out, one)) {
        one.last_list_text.clear();
        return false;
    }
    one.last_list_text.assign(first, size_t(at - first));
    one.last_list = out;
    return true;
}

template <size_t N>
int int_of(const PlainLine &j, const char (&key)[N], int lo, int hi)
{
    const PlainValue *v = j.find(key);
    if (v == nullptr || v->kind != PlainValue::NUMBER || !v->integral)
        throw Damaged();
    if (v->integer < lo || v->integer > hi)
        throw Damaged();
    return (int)v->integer;
}

template <size_t N>
long long id_of(const PlainLine &j, const char (&key)[N])
{
    const PlainValue *v = j.find(key);
    if (v == nullptr || v->kind != PlainValue::NUMBER || !v->integral)
        throw Damaged();
    if (v->integer < 0 || v->integer > (1LL << 53))
        throw Damaged();
    return v->integer;
}

const PlainValue &field_of(const PlainLine &j, std::string_view key)
{
    return j.at(key);
}

std::string text_of(const PlainValue &v, size_t max)
{
    if (v.kind != PlainValue::STRING || v.text.size() > max)
        throw Damaged();
    return v.text;
}

// Whether an object's values are numbers. The values of the fields every
// object has take no bound beyond the double's: the stand-in makes a point
// at 1e300 as NX Open's calls are given it, and its file keeps it exactly.
bool all_numbers(const double *values, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

std::vector<double> reals_of(const PlainLine &j, std::string_view key, size_t max)
{
    const PlainValue *v = j.find(key);
    if (v == nullptr)
        return std::vector<double>();
    if (v->kind != PlainValue::ARRAY || v->numbers.size() > max || !all_numbers(v->numbers.data(), v->numbers.size()))
        throw Damaged();
    return v->numbers;
}

// A shape's values from a field, by the rules of reals_of.
void shape_values_of(const json &j, const char *key, size_t max, Shape &shape)
{
    std::vector<double> d = reals_of(j, key, max);
    if (!all_numbers(d.data(), d.size()))
        throw Damaged();
    set_values(shape, d.data(), d.size());
}

// The same, taken from the scanned line without a copy of its own.
void shape_values_of(const PlainLine &j, std::string_view key, size_t max, Shape &shape)
{
    const PlainValue *v = j.find(key);
    if (v == nullptr) {
        set_values(shape, nullptr, 0);
        return;
    }
    if (v->kind != PlainValue::ARRAY || v->numbers.size() > max || !all_numbers(v->numbers.data(), v->numbers.size()))
        throw Damaged();
    set_values(shape, v->numbers.data(), v->numbers.size());
}

std::vector<Attr> attrs_of(const json &j)
{
    std::vector<Attr> out;
    if (!j.is_object())
        throw Damaged();
    auto it = j.find("attrs");
    if (it == j.end())
        return out;
    if (!it->is_array())
        throw Damaged();
    for (const json &a : *it) {
        if (!a.is_object())
            throw Damaged();
        Attr at;
        at.title = text_of(field_of(a, "title"), ATTR_TITLE_MAX);
        at.type = int_of(a, "type", 1, 8);
        switch (at.type) {
        case 1:
            at.int_value = int_of(a, "int", INT32_MIN, INT32_MAX);
            break;
        case 8:
            at.int_value = int_of(a, "int", 0, 1);
            break;
        case 2:
            at.real_value = real_of(field_of(a, "real"));
            break;
        case 3: {
            const json &t = field_of(a, "time");
            if (!t.is_array() || t.size() != 2)
                throw Damaged();
            at.time[0] = int32_of(t[0]);
            at.time[1] = int32_of(t[1]);
            break;
        }
        case 4:
            break;
        case 5:
        case 7:
            at.text = text_of(field_of(a, "text"), ATTR_STRING_MAX);
            break;
        default:
            throw Damaged();
        }
        if (a.contains("index"))
            at.array_index = int_of(a, "index", 0, INT32_MAX);
        if (a.contains("locked"))
            at.locked = int_of(a, "locked", 1, 1) == 1;
        out.push_back(std::move(at));
    }
    return out;
}

void read_part_record(const json &j, Part *p, std::vector<Attr> *attrs, long long *wcs)
{
    if (record_kind(j) != "part")
        throw Damaged();
    p->distance_tolerance = real_of(field_of(j, "tolerance"));
    if (p->distance_tolerance <= 0)
        throw Damaged();
    if (j.contains("angle_tolerance")) {
        p->angle_tolerance = real_of(j.at("angle_tolerance"));
        if (!(p->angle_tolerance > 0))
            throw Damaged();
    }
    const json &sp = field_of(j, "sysparams");
    if (!sp.is_array() || sp.size() != NUM_SYSPARAMS)
        throw Damaged();
    for (int i = 0; i < NUM_SYSPARAMS; i++)
        p->sysparams[i] = int32_of(sp[i]);
    const json &def = field_of(j, "defaults");
    if (!def.is_array() || def.size() != 3)
        throw Damaged();
    p->def_color = (int)integer_in(def[0], 1, NUM_COLORS - 1);
    p->def_font = (int)integer_in(def[1], 0, FONT_MAX);
    p->def_width = (int)integer_in(def[2], 0, WIDTH_MAX);
    if (!valid_width(p->def_width))
        throw Damaged();
    p->work_layer = int_of(j, "work_layer", 1, NUM_LAYERS);
    const json &layers = field_of(j, "layers");
    if (!layers.is_array() || layers.size() != NUM_LAYERS)
        throw Damaged();
    for (int i = 0; i < NUM_LAYERS; i++) {
        p->layers[i + 1].status = (int)integer_in(layers[i], 1, 4);
        if ((p->layers[i + 1].status == 1) != (i + 1 == p->work_layer))
            throw Damaged();
    }
    const json &pal = field_of(j, "palette");
    if (!pal.is_array() || pal.size() != NUM_COLORS)
        throw Damaged();
    for (int i = 0; i < NUM_COLORS; i++) {
        const json &c = pal[i];
        if (!c.is_array() || c.size() != 4)
            throw Damaged();
        p->palette[i].name = text_of(c[0], COLOR_NAME_MAX);
        for (int k = 0; k < 3; k++) {
            double v = real_of(c[k + 1]);
            if (v < 0 || v > 1)
                throw Damaged();
            p->palette[i].rgb[k] = v;
        }
    }
    *wcs = id_of(j, "wcs");
    p->next_pid = id_of(j, "next_pid");
    *attrs = attrs_of(j);
}

}  // namespace

// Objects are read in rising pid order, so the part's table is sorted.
Object *object_by_pid(const Part *p, long long pid)
{
    uint32_t lo = 0, hi = p->count;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (object_at(p, mid)->pid < pid)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < p->count && object_at(p, lo)->pid == pid ? object_at(p, lo) : nullptr;
}

namespace {

// One object record as read: its own fields, checked before it joins the
// part (the rows read the rest once it is made).
struct ObjectRecord {
    Shape shape;
    long long pid = 0;
    int layer = 1, color = 1, blank = 0, font = 0, width = 0;
    bool condemned = false;  // older files keep none
    std::string name;
    std::vector<Attr> attrs;
    std::vector<double> knots, poles;
    std::vector<long long> members, parents;  // persistent ids, resolved at the end
    // An object whose frame was made after it (turned since): the matrix's
    // pid, taken once every object is read.
    long long later_matrix = 0;
};

// The fields every object record holds, checked by the rules of its kind;
// the attributes are given by the caller.
// The text of an object field as a damage detail names it: a number as the
// file holds it, of a list the first value that is no number.
std::string field_text(const json &j, const char *key)
{
    auto it = j.find(key);
    if (it == j.end())
        return "missing";
    if (it->is_array())
        for (const json &v : *it)
            if (!v.is_number() || !std::isfinite(v.get<double>()))
                return v.dump().substr(0, 40);
    return it->dump().substr(0, 40);
}

std::string field_text(const PlainLine &j, const char *key)
{
    const PlainValue *v = j.find(key);
    char text[48];
    if (v == nullptr)
        return "missing";
    if (v->kind == PlainValue::STRING)
        return "a text";
    double shown = v->number;
    if (v->kind == PlainValue::ARRAY) {
        shown = v->numbers.empty() ? 0.0 : v->numbers[0];
        for (double d : v->numbers)
            if (!std::isfinite(d)) {
                shown = d;
                break;
            }
    }
    if (v->kind == PlainValue::NUMBER && v->integral)
        std::snprintf(text, sizeof text, "%lld", v->integer);
    else
        std::snprintf(text, sizeof text, "%.17g", shown);
    return text;
}

template <class Line>
void read_object_field_values(const Line &j, const PartRows &table, int version, long long last_pid, const Part *p,
                              ObjectRecord &r, const char **reading);

// The fields every object record holds; a field that breaks its rules is
// named, with its value, as the open's damage detail.
template <class Line>
void read_object_fields(const Line &j, const PartRows &table, int version, long long last_pid, const Part *p,
                        ObjectRecord &r)
{
    const char *reading = "pid";
    try {
        read_object_field_values(j, table, version, last_pid, p, r, &reading);
    } catch (const Damaged &) {
        note_part_file_damage("object", reading, field_text(j, reading).c_str());
        throw;
    }
}

template <class Line>
void read_object_field_values(const Line &j, const PartRows &table, int version, long long last_pid, const Part *p,
                              ObjectRecord &r, const char **reading)
{
    Shape &shape = r.shape;
    r.later_matrix = 0;
    r.pid = id_of(j, "pid");
    if (r.pid <= last_pid)
        throw Damaged();
    *reading = "type";
    shape.type = int_of(j, "type", 0, 1000);
    *reading = "subtype";
    shape.subtype = int_of(j, "subtype", 0, 1000);
    const size_t kind = type_place(shape.type);
    const PartRow *numbering = table.subtypes[kind];
    if (numbering != nullptr && (shape.subtype = numbering->subtype_of_version(shape.subtype, version)) < 0)
        throw Damaged();
    *reading = "layer";
    r.layer = int_of(j, "layer", 1, NUM_LAYERS);
    *reading = "color";
    r.color = int_of(j, "color", 1, NUM_COLORS - 1);
    *reading = "blank";
    r.blank = int_of(j, "blank", 0, 1);
    *reading = "condemned";
    r.condemned = j.contains("condemned") && int_of(j, "condemned", 1, 1) == 1;
    *reading = "font";
    r.font = int_of(j, "font", 0, FONT_MAX);
    *reading = "width";
    r.width = int_of(j, "width", 0, WIDTH_MAX);
    if (!valid_width(r.width))
        throw Damaged();
    *reading = "name";
    if (j.contains("name"))
        r.name = text_of(field_of(j, "name"), NAME_MAX);
    shape.named = !r.name.empty();
    // No kind keeps more than MAX_VALUES values.
    *reading = "d";
    shape_values_of(j, "d", MAX_VALUES, shape);
    *reading = "knots";
    r.knots = reals_of(j, "knots", SPLINE_POLES_MAX + SPLINE_ORDER_MAX);
    if (!all_numbers(r.knots.data(), r.knots.size()))
        throw Damaged();
    *reading = "poles";
    r.poles = reals_of(j, "poles", 4 * (size_t)SPLINE_POLES_MAX);
    if (!all_numbers(r.poles.data(), r.poles.size()))
        throw Damaged();
    shape.knots = r.knots.data();
    shape.nknots = r.knots.size();
    shape.poles = r.poles.data();
    shape.npole_values = r.poles.size();
    *reading = "kind";
    if (j.contains("kind"))
        shape.kind = int_of(j, "kind", 0, 100);
    *reading = "order";
    if (j.contains("order"))
        shape.order = int_of(j, "order", 0, SPLINE_ORDER_MAX);
    *reading = "matrix";
    if (j.contains("matrix")) {
        long long matrix = id_of(j, "matrix");
        // A frame is most often the record just before its object's: the
        // ids read so far rise, so the last object is the only one of its id.
        Object *last = p->count > 0 ? object_at(p, p->count - 1) : nullptr;
        shape.matrix = last != nullptr && last->pid == matrix ? last : object_by_pid(p, matrix);
        // An object of a kind that may be given a new frame names a matrix
        // made after it: it is read in the part's first matrix and takes its
        // own at the end.
        if (shape.matrix == nullptr && matrix > r.pid && table.frames[kind] != nullptr) {
            r.later_matrix = matrix;
            for (uint32_t k = 0; k < p->count && shape.matrix == nullptr; k++)
                if (object_at(p, k)->type == MATRIX_TYPE && object_at(p, k)->alive)
                    shape.matrix = object_at(p, k);
        }
        if (shape.matrix == nullptr || shape.matrix->type != MATRIX_TYPE)
            throw Damaged();
    }
    *reading = "d";
    if (check_object_data(&shape) != 0)
        throw Damaged();
}

// The member and parent lists of a record read with the JSON library: only
// the kinds whose rows keep lists may carry them.
void read_object_lists(const json &j, const PartRows &table, ObjectRecord &r)
{
    bool listed = (table.lists[type_place(r.shape.type)] & ROW_LISTS) != 0;
    if (!listed && (j.contains("members") || j.contains("parents")))
        throw Damaged();
    ints_of<long long>(j, "members", 1, 1LL << 53, r.members);
    ints_of<long long>(j, "parents", 1, 1LL << 53, r.parents);
}

// Puts back, as a new record has them, the fields read_object_fields and
// the attributes of a scanned line set, keeping the room of the lists.
void clear_plain_fields(ObjectRecord &r)
{
    r.shape = Shape();
    r.pid = 0;
    r.layer = 1;
    r.color = 1;
    r.blank = 0;
    r.font = 0;
    r.width = 0;
    r.condemned = false;
    r.name.clear();
    r.attrs.clear();
    r.knots.clear();
    r.poles.clear();
    r.later_matrix = 0;
}

// The row whose text field a scanned line holds beside nothing but the
// fields every object has, on an object of the row's type (null for none):
// the JSON library's reading of such a line checks no more than these.
const PartRow *plain_row_line(const PlainLine &line, const PartRows &table)
{
    static const char *const keys[] = {"record", "pid",  "type", "subtype", "layer", "color", "blank", "font",
                                       "width",  "name", "d",    "knots",   "poles", "kind",  "order", "matrix"};
    const std::vector<const PartRow *> &plain_rows = table.plain_rows;
    if (plain_rows.empty())
        return nullptr;
    const PlainValue *type = line.find("type");
    if (type == nullptr || type->kind != PlainValue::NUMBER || !type->integral)
        return nullptr;
    const PartRow *row = nullptr;
    for (const PartRow *r : plain_rows)
        if (type->integer == r->plain_type && line.has(r->plain_key))
            row = r;
    if (row == nullptr || line.value("record", "") != "object")
        return nullptr;
    for (size_t i = 0; i < line.used; i++) {
        const std::string_view key = line.fields[i].first;
        if (key == row->plain_key)
            continue;
        bool known = false;
        for (const char *k : keys)
            known = known || key == k;
        if (!known)
            return nullptr;
    }
    return row;
}

// Makes the object of a record in the part being read, with the fields
// every object has.
Object *add_object(Part *p, ObjectRecord &r)
{
    // The record was checked: an object that cannot be made is out of
    // memory (or of tags), not a damaged file.
    Object *o = create_object(p, r.shape);
    if (o == nullptr)
        throw std::bad_alloc();
    o->pid = r.pid;
    o->layer = (int16_t)r.layer;
    o->color = (int16_t)r.color;
    o->blank = (uint8_t)r.blank;
    o->condemned = r.condemned;
    o->font = (uint8_t)r.font;
    o->width = (uint8_t)r.width;
    const int named = set_object_name(o, r.name);
    if (named == NX_ERR_NO_MEMORY)
        throw std::bad_alloc();
    if (named != 0)
        throw Damaged();
    for (const Attr &a : r.attrs)
        append_attr(p, &o->attrs, a);
    p->suppressed_known = false;
    return o;
}

// The member and parent lists of the objects read, once every object of
// the file is there: each id must name an object of the part other than
// the list's own. A list holds an object once, unless the row of its kind
// takes each member by rules of its own.
void resolve_lists(Part *p, const std::vector<std::pair<Object *, ObjectRecord>> &lists,
                   const std::vector<void *> &states)
{
    const PartRows &table = rows();
    for (const auto &entry : lists) {
        ObjectList *list = list_of(entry.first);
        const int number = table.members[type_place(entry.first->type)];
        const PartRow *row = number >= 0 ? table.rows[(size_t)number] : nullptr;
        void *state = number >= 0 ? states[(size_t)number] : nullptr;
        for (long long pid : entry.second.members) {
            Object *m = object_by_pid(p, pid);
            if (m == nullptr || m == entry.first)
                throw Damaged();
            bool taken = row != nullptr ? row->take_member(p, entry.first, *list, m, state)
                                        : add_list_member(p, entry.first->index, *list, m->index);
            if (!taken)
                throw Damaged();
            list->members.push_back(m->index);
        }
        for (long long pid : entry.second.parents) {
            Object *m = object_by_pid(p, pid);
            if (m == nullptr)
                throw Damaged();
            list->parents.push_back(m->index);
        }
    }
}

int fail_write(FILE *f, const std::string &tmp)
{
    if (f != nullptr)
        std::fclose(f);
    std::remove(tmp.c_str());
    os_unlist_temp(tmp.c_str());
    return NX_ERR_WRITE_FAILED;
}

// A body whose kernel text cannot be made would fail the whole save: it is
// deleted from the part (with its faces and edges, as a body that cannot be
// kept) and named in the session's system log, when it has one.
void leave_body_out(Part *part, Object *body)
{
    const std::string name(body->name, body->name_len);
    const std::string &log = session().syslog;
    if (!log.empty())
        if (FILE *f = std::fopen(log.c_str(), "a")) {
            std::fprintf(f, "Body %lld%s is left out of the file of part %s: its kernel body cannot be filed\n",
                         (long long)body->pid, name.empty() ? "" : (" (" + name + ")").c_str(),
                         part->file_name.c_str());
            std::fclose(f);
        }
    delete_object(body);
    part->left_out_on_save++;
}

int save_part_file_once(Part *part, const std::string &path, Object **refused);

// Whether a file's state is the one a save kept of the file it wrote: a
// file another program replaced, rewrote or touched since differs in one of
// these (the change time moves with every write, rename and touch).
bool same_file(const struct stat &st, const KeptFile &k)
{
    return (uint64_t)st.st_dev == k.device && (uint64_t)st.st_ino == k.inode && (uint64_t)st.st_size == k.size &&
           (long long)st.st_mtim.tv_sec == k.mtime_sec && (long long)st.st_mtim.tv_nsec == k.mtime_nsec &&
           (long long)st.st_ctim.tv_sec == k.ctime_sec && (long long)st.st_ctim.tv_nsec == k.ctime_nsec;
}

void keep_file_state(const struct stat &st, const std::string &path, KeptFile &k)
{
    k.path = path;
    k.device = (uint64_t)st.st_dev;
    k.inode = (uint64_t)st.st_ino;
    k.size = (uint64_t)st.st_size;
    k.mtime_sec = (long long)st.st_mtim.tv_sec;
    k.mtime_nsec = (long long)st.st_mtim.tv_nsec;
    k.ctime_sec = (long long)st.st_ctim.tv_sec;
    k.ctime_nsec = (long long)st.st_ctim.tv_nsec;
}

void forget_kept_lines(Part *part)
{
    std::vector<KeptLine>().swap(part->kept_lines);
    part->kept_file = KeptFile();
    part->lines_stale = true;
}

}  // namespace

// The part saved less the bodies it cannot file: a save meets such a body
// rarely, and then starts again without it, so a save writes each body's
// text once and holds one at a time. A save that fails, or leaves a body
// out, keeps nothing of its file for the next.
int save_part_file(Part *part, const std::string &path)
{
    part->left_out_on_save = 0;
    for (;;) {
        Object *refused = nullptr;
        part->saving = true;
        int status = save_part_file_once(part, path, &refused);
        part->saving = false;
        if (status != 0 || refused != nullptr)
            forget_kept_lines(part);
        if (refused == nullptr)
            return status == 0 && part->left_out_on_save > 0 ? NX_ERR_BODIES_LEFT_OUT : status;
        leave_body_out(part, refused);
    }
}

namespace {

// The file the last save of the part wrote, opened again for this save to
// copy its lines from: -1 when a change since may touch any line, nothing
// is kept, this save goes elsewhere, or the file is no longer the one that
// save left.
int open_kept_file(const Part *part, const std::string &path)
{
    if (part->lines_stale || part->kept_lines.empty() || part->kept_file.path != path)
        return -1;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !same_file(st, part->kept_file)) {
        close(fd);
        return -1;
    }
    return fd;
}

struct KeptSource {
    int fd = -1;
    ~KeptSource()
    {
        if (fd >= 0)
            close(fd);
    }
};

// Bytes of the last file into the new one at its end, read in large blocks
// into the stream: the kernel's own copy between the two files
// (copy_file_range, a splice on this file system) cost more system time
// than the read and write of the same bytes.
bool copy_kept_run(FILE *f, int from, uint64_t offset, uint64_t size)
{
    static char bytes[1 << 20];
    off_t in = (off_t)offset;
    uint64_t left = size;
    while (left > 0) {
        ssize_t n = pread(from, bytes, (size_t)std::min<uint64_t>(left, sizeof bytes), in);
        if (n <= 0 || fwrite_unlocked(bytes, 1, (size_t)n, f) != (size_t)n)
            return false;
        in += n;
        left -= (uint64_t)n;
    }
    return true;
}

// Whether a later save may copy the object's line rather than make it. A
// feature's or a facet model's line may ask the kernel for the texts of
// their bodies, which may give the kernel's entities their identifiers as
// it goes (a shape built for it): the texts of the bodies written after
// depend on it having been asked, so those lines are made by every save.
// A body's line is kept too, and copied only where its rows say the
// kernel would give its text again without building or giving anything
// (kept_line_current).
inline bool line_may_be_copied(const Object *o)
{
    return o->type != FEATURE_TYPE && o->type != UF_faceted_model_type;
}

// Whether the kept line of an object may be copied as the part's marks
// left it: a body's only where a row holding its data beyond the part says
// that data is as the line holds it.
bool kept_line_current(const Object *o, const PartRows &table)
{
    if (o->type != UF_solid_type)
        return true;
    bool asked = false;
    for (const PartRows::Saved &r : table.saved[type_place(o->type)]) {
        if (r.row->line_current == nullptr)
            continue;
        if (!r.row->line_current(o))
            return false;
        asked = true;
    }
    return asked;
}

bool put_counted_line(FILE *f, const json &j, uint64_t &at)
{
    std::string s = j.dump();
    s += '\n';
    at += s.size();
    return std::fwrite(s.data(), 1, s.size(), f) == s.size();
}

int save_part_file_once(Part *part, const std::string &path, Object **refused)
{
    // What the last save kept is taken for this one: whatever this save
    // leaves, only its own lines are kept after it.
    // Each slot's entry is read for the last save and then set for this
    // one, in the same array: a part of many objects would otherwise have
    // the pages of a new one mapped at every save.
    KeptSource kept;
    kept.fd = open_kept_file(part, path);
    std::vector<KeptLine> lines;
    lines.swap(part->kept_lines);
    if (kept.fd < 0)
        std::fill(lines.begin(), lines.end(), KeptLine());
    forget_kept_lines(part);
    part->lines_stale = false;
    part->lines_copied = 0;
    std::string dir = ".";
    size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        dir = slash == 0 ? "/" : path.substr(0, slash);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Named for this process and listed, so that a signal that ends the run
    // removes it and a later run knows it for a dead process's file.
    // A part that is itself under such a name keeps it.
    const std::string stem = os_temp_stem();
    bool named = base.compare(0, stem.size() + 1, "." + stem) == 0;
    std::string tmp = (dir == "/" ? "" : dir) + "/." + (named ? "" : stem) + base + ".XXXXXX";
    std::vector<char> buf(tmp.begin(), tmp.end());
    buf.push_back('\0');
    int fd = os_create_listed_temp(buf.data());
    if (fd < 0)
        return NX_ERR_WRITE_FAILED;
    tmp = buf.data();
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    FILE *f = fdopen(fd, "wb");
    if (f == nullptr) {
        close(fd);
        return fail_write(nullptr, tmp);
    }
    // A part of many objects goes out in large writes; the buffer outlives
    // every fclose below.
    static char out_buffer[1 << 16];
    setvbuf(f, out_buffer, _IOFBF, sizeof out_buffer);
    json header = {{"format", FORMAT}, {"version", VERSION}, {"units", part->units}};
    uint64_t at = 0;  // bytes of the file so far
    if (!put_counted_line(f, header, at) || !put_counted_line(f, part_to_json(part), at))
        return fail_write(f, tmp);
    // A test may make the write fail here, half way through the file.
    if (take_failure("nx_part_file_write") != 0)
        return fail_write(f, tmp);
    long long count = 0;
    LineBuf line;
    KeptAttrList kept_attrs;
    const PartRows &table = rows();
    auto lists = part->object_lists.cbegin();
    const auto lists_end = part->object_lists.cend();
    lines.resize(part->count);
    uint64_t run_from = 0, run_size = 0;  // the run of the last file to copy
    for (const Object *o = nullptr; (o = next_object(part, o));) {
        // The objects come in rising slot order, as the lists are kept.
        while (lists != lists_end && lists->first < o->index)
            ++lists;
        if (o->index >= lines.size())
            lines.resize(o->index + 1);
        KeptLine &k = lines[o->index];
        if (o->pid == 0) {
            k = KeptLine();
            continue;  // part occurrences live only in the session
        }
        count++;
        if (k.size != 0 && kept_line_current(o, table)) {
            // Unchanged since the last save: its line is copied from that
            // file, with the unchanged lines next to it there in one run.
            if (run_size != 0 && run_from + run_size != k.offset) {
                if (!copy_kept_run(f, kept.fd, run_from, run_size))
                    return fail_write(f, tmp);
                run_size = 0;
            }
            if (run_size == 0)
                run_from = k.offset;
            run_size += k.size;
            part->lines_copied++;
            k.offset = at;
            at += k.size;
            continue;
        }
        if (run_size != 0) {
            if (!copy_kept_run(f, kept.fd, run_from, run_size))
                return fail_write(f, tmp);
            run_size = 0;
        }
        const ObjectList *list = lists != lists_end && lists->first == o->index ? &lists->second : nullptr;
        if (!object_line(o, table, list, kept_attrs, line)) {
            if (o->type == UF_solid_type && o->subtype == 0)
                *refused = const_cast<Object *>(o);
            return fail_write(f, tmp);
        }
        // The file is this save's own stream: no other thread writes to it,
        // so each of its many lines goes in without taking the stream's lock.
        if (fwrite_unlocked(line.data(), 1, line.size(), f) != line.size())
            return fail_write(f, tmp);
        k = line.size() <= UINT32_MAX && line_may_be_copied(o) ? KeptLine{at, (uint32_t)line.size()} : KeptLine();
        at += line.size();
    }
    if (run_size != 0 && !copy_kept_run(f, kept.fd, run_from, run_size))
        return fail_write(f, tmp);
    for (const PartRow *row : rows().rows)
        if (row->save_lines != nullptr && !row->save_lines(f, part))
            return fail_write(f, tmp);
    if (!put_line(f, json{{"record", "end"}, {"objects", count}}))
        return fail_write(f, tmp);
    if (std::fflush(f) != 0 || fsync(fileno(f)) != 0)
        return fail_write(f, tmp);
    if (std::fclose(f) != 0)
        return fail_write(nullptr, tmp);
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
        return fail_write(nullptr, tmp);
    os_unlist_temp(tmp.c_str());
    // The file as this save left it, for the next to copy from (the lines
    // after the objects are made again by every save); a line longer than
    // a kept size holds is made again.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && (uint64_t)st.st_size >= at) {
        keep_file_state(st, path, part->kept_file);
        part->kept_lines.swap(lines);
    }
    return 0;
}

}  // namespace
namespace {

// The bytes of a part file. They are mapped rather than copied, so that a
// large part is neither zero-filled nor copied out of the page cache before
// it is read. A part file is only ever replaced whole (written beside and
// renamed into place), never shortened in place, so the mapping stays valid
// while the file is read. Where mapping is refused the bytes are read.
struct FileBytes {
    const char *data = nullptr;
    size_t size = 0;
    void *mapped = nullptr;
    size_t mapped_size = 0;
    std::unique_ptr<char[]> copy;
    FileBytes() = default;
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;
    ~FileBytes()
    {
        if (mapped != nullptr)
            munmap(mapped, mapped_size);
    }
};

// 0, or the status load_part_file gives for a file it cannot read.
int read_file_bytes(const std::string &path, FileBytes &out)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? NX_ERR_FILE_NOT_FOUND : NX_ERR_READ_FAILED;
    if (!S_ISREG(st.st_mode))
        return NX_ERR_READ_FAILED;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return NX_ERR_READ_FAILED;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return NX_ERR_READ_FAILED;
    }
    size_t size = (size_t)st.st_size;
    if (size > 0) {
        void *m = take_failure("nx_part_file_map") != 0
                      ? MAP_FAILED
                      : mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (m != MAP_FAILED) {
            out.mapped = m;
            out.mapped_size = size;
            out.data = static_cast<const char *>(m);
            out.size = size;
            close(fd);
            return 0;
        }
        out.copy.reset(take_failure("nx_part_file_copy") != 0 ? nullptr : new (std::nothrow) char[size]);
        if (out.copy == nullptr) {
            // Neither mapped nor copied: the file is fine, the memory is not.
            close(fd);
            return NX_ERR_NO_MEMORY;
        }
    }
    size_t got = 0;
    while (got < size) {
        ssize_t n = read(fd, out.copy.get() + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return NX_ERR_READ_FAILED;
        }
        if (n == 0)
            break;
        got += (size_t)n;
    }
    close(fd);
    out.data = out.copy.get();
    out.size = got;
    return 0;
}

}  // namespace

namespace {

// Each row's state of one open, released with the open however it ends.
struct RowStates {
    const PartRows &table;
    std::vector<void *> states;
    explicit RowStates(const PartRows &t) : table(t), states(t.rows.size(), nullptr)
    {
        for (size_t i = 0; i < table.rows.size(); i++)
            if (table.rows[i]->begin_load != nullptr)
                states[i] = table.rows[i]->begin_load();
    }
    RowStates(const RowStates &) = delete;
    RowStates &operator=(const RowStates &) = delete;
    ~RowStates()
    {
        for (size_t i = 0; i < table.rows.size(); i++)
            if (table.rows[i]->end_load != nullptr)
                table.rows[i]->end_load(states[i]);
    }
};

int load_checked_part_file(const std::string &path, Part **out)
{
    FileBytes bytes;
    int read_status = read_file_bytes(path, bytes);
    if (read_status != 0)
        return read_status;
    const std::string_view text(bytes.data != nullptr ? bytes.data : "", bytes.size);

    size_t pos = 0;
    auto next_line = [&](const char **b, const char **e) {
        if (pos >= text.size())
            return false;
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos)
            nl = text.size();
        *b = text.data() + pos;
        *e = text.data() + nl;
        pos = nl + 1;
        return true;
    };

    const char *b, *e;
    if (!next_line(&b, &e))
        return NX_ERR_DAMAGED_PART_FILE;  // an empty file
    json header = json::parse(b, e, nullptr, false);
    if (header.is_discarded() || !header.is_object()) {
        // A header cut short still names the format: the file is ours but damaged.
        bool ours = std::string(b, e).find(std::string("\"") + FORMAT + "\"") != std::string::npos;
        return header.is_discarded() && ours ? NX_ERR_DAMAGED_PART_FILE : NX_ERR_NOT_A_PART_FILE;
    }
    // A header of another format is another system's file; one whose format
    // is no text at all is ours, damaged.
    auto format = header.find("format");
    if (format == header.end())
        return NX_ERR_NOT_A_PART_FILE;
    if (!format->is_string())
        return NX_ERR_DAMAGED_PART_FILE;
    if (format->get_ref<const std::string &>() != FORMAT)
        return NX_ERR_NOT_A_PART_FILE;
    auto ver = header.find("version");
    if (ver == header.end() || !ver->is_number_integer())
        return NX_ERR_DAMAGED_PART_FILE;
    if (ver->is_number_unsigned() ? ver->get<unsigned long long>() > (unsigned long long)VERSION
                                  : ver->get<long long>() > VERSION)
        return NX_ERR_NEWER_VERSION;
    if (ver->get<long long>() < 1)
        return NX_ERR_DAMAGED_PART_FILE;
    int version = (int)ver->get<long long>();

    Part *p = nullptr;
    try {
        const PartRows &table = rows();
        RowStates rs(table);
        const std::vector<void *> &states = rs.states;
        const size_t row_count = table.rows.size();
        int units = int_of(header, "units", 1, 2);
        if (!next_line(&b, &e))
            throw Damaged();
        Part scratch;
        long long wcs = 0;
        std::vector<Attr> part_attrs;
        json part_record = part_values::record_of_line(b, e);
        read_part_record(part_record, &scratch, &part_attrs, &wcs);
        p = create_part(path, units);
        p->distance_tolerance = scratch.distance_tolerance;
        p->angle_tolerance = scratch.angle_tolerance;
        std::memcpy(p->sysparams, scratch.sysparams, sizeof p->sysparams);
        p->def_color = scratch.def_color;
        p->def_font = scratch.def_font;
        p->def_width = scratch.def_width;
        p->work_layer = scratch.work_layer;
        for (int i = 0; i < NUM_COLORS; i++)
            p->palette[i] = scratch.palette[i];
        for (int i = 1; i <= NUM_LAYERS; i++)
            p->layers[i] = scratch.layers[i];
        for (const Attr &a : part_attrs)
            append_attr(p, &p->attrs, a);
        for (size_t i = 0; i < row_count; i++)
            if (table.rows[i]->load_part != nullptr)
                table.rows[i]->load_part(part_record, version, p, states[i]);
        long long next_pid = scratch.next_pid;

        long long last_pid = 0, count = 0;
        ObjectRecord record;
        // Whether `record` holds no more than a scanned line sets (below):
        // then only that is put back before the next line, not the whole
        // record with its lists.
        bool record_plain = true;
        PlainLine plain;
        std::vector<std::pair<Object *, ObjectRecord>> listed;
        std::vector<std::pair<Object *, long long>> later_frames;
        bool closed = false;
        while (next_line(&b, &e)) {
            if (b == e && pos >= text.size())
                break;  // the final newline
            if (record_plain)
                clear_plain_fields(record);
            else
                record = ObjectRecord();
            record_plain = true;
            // Kinds with data beside their fields, and lines with keys their
            // rows read, are read with the JSON library, which also judges a
            // record of such a kind that lacks its data; a line of nothing but
            // the fields every object has and one row's text is read here.
            const PlainValue *type = nullptr;
            const bool scanned = scan_plain_line(b, e, plain);
            const PartRow *text_row = scanned ? plain_row_line(plain, table) : nullptr;
            bool plain_kind = false;
            if (scanned && text_row == nullptr && !plain.contains("members") && !plain.contains("parents")) {
                plain_kind = true;
                for (std::string_view key : table.json_keys)
                    if (plain.has(key)) {
                        plain_kind = false;
                        break;
                    }
                plain_kind = plain_kind && (type = plain.find("type")) != nullptr && type->kind == PlainValue::NUMBER &&
                             type->integral &&
                             !table.side_data[type_place((int)std::min<long long>(type->integer, 1001))];
            }
            if (text_row != nullptr || plain_kind) {
                std::string kind = plain.value("record", "");
                if (kind == "end") {
                    if (id_of(plain, "objects") != count)
                        throw Damaged();
                    closed = true;
                    break;
                }
                if (kind != "object")
                    throw Damaged();
                read_object_fields(plain, table, version, last_pid, p, record);
                if (plain.has_attrs)
                    record.attrs.swap(plain.attrs);  // each keeps its room
                Object *o = add_object(p, record);
                if (text_row != nullptr) {
                    const PlainValue &v = plain.at(std::string_view(text_row->plain_key));
                    if (v.kind != PlainValue::STRING)
                        throw Damaged();
                    text_row->load_plain_text(v.text, o);
                }
                if (record.later_matrix != 0)
                    later_frames.emplace_back(o, record.later_matrix);
                last_pid = record.pid;
                count++;
                continue;
            }
            bool taken = false;
            for (const PartRow *row : table.rows) {
                if (row->load_line == nullptr)
                    continue;
                int line = row->load_line(b, e, p);
                if (line < 0)
                    throw Damaged();
                if (line > 0) {
                    taken = true;
                    break;
                }
            }
            if (taken)
                continue;
            record_plain = false;
            json j = part_values::record_of_line(b, e);
            if (record_kind(j) == "end") {
                if (id_of(j, "objects") != count)
                    throw Damaged();
                closed = true;
                break;
            }
            if (record_kind(j) != "object")
                throw Damaged();
            record.attrs = attrs_of(j);
            read_object_fields(j, table, version, last_pid, p, record);
            read_object_lists(j, table, record);
            Object *o = add_object(p, record);
            for (size_t i = 0; i < row_count; i++)
                if (table.rows[i]->load_object != nullptr)
                    table.rows[i]->load_object(j, version, o, states[i]);
            if (record.later_matrix != 0)
                later_frames.emplace_back(o, record.later_matrix);
            if (!record.members.empty() || !record.parents.empty() ||
                (table.lists[type_place(record.shape.type)] & ROW_LISTS_ALWAYS) != 0) {
                ObjectRecord lists;
                lists.members = std::move(record.members);
                lists.parents = std::move(record.parents);
                listed.emplace_back(o, std::move(lists));
            }
            last_pid = record.pid;
            count++;
        }
        if (!closed)
            throw Damaged();
        resolve_lists(p, listed, states);
        for (const auto &f : later_frames) {
            Object *m = object_by_pid(p, f.second);
            if (m == nullptr || m->type != MATRIX_TYPE)
                throw Damaged();
            table.frames[type_place(f.first->type)]->take_later_matrix(f.first, m);
        }
        while (pos < text.size())  // nothing may follow the closing record
            if (!std::isspace((unsigned char)text[pos++]))
                throw Damaged();
        if (next_pid <= last_pid)
            throw Damaged();
        p->next_pid = next_pid;
        Object *w = object_by_pid(p, wcs);
        if (w == nullptr || w->type != CSYS_TYPE)
            throw Damaged();
        p->wcs = w;
        for (size_t i = 0; i < row_count; i++)
            if (table.rows[i]->resolve != nullptr)
                table.rows[i]->resolve(part_record, version, p, states[i]);
        // Last: rows may make objects without a persistent id here, which
        // the search by id above needs in order.
        for (size_t i = 0; i < row_count; i++)
            if (table.rows[i]->resolve_late != nullptr)
                table.rows[i]->resolve_late(part_record, p, states[i]);
    } catch (const std::bad_alloc &) {
        if (p != nullptr)
            destroy_part(p);
        return NX_ERR_NO_MEMORY;
    } catch (...) {
        // Damaged(), and any error of the JSON library a check above missed.
        if (p != nullptr)
            destroy_part(p);
        return NX_ERR_DAMAGED_PART_FILE;
    }
    p->modified = false;
    *out = p;
    return 0;
}

}  // namespace

int load_part_file(const std::string &path, Part **out)
{
    *out = nullptr;
    clear_part_file_damage_detail();
    // No exception leaves the stand-in: a caller may be a host program that
    // one escaping throw would end.
    try {
        return load_checked_part_file(path, out);
    } catch (const std::bad_alloc &) {
        return NX_ERR_NO_MEMORY;
    } catch (...) {
        return NX_ERR_DAMAGED_PART_FILE;
    }
}

}  // namespace nx
