// The part file: JSON Lines. Line 1 the header (format, version, units),
// line 2 the part record, then one record per live object in creation order
// (references by persistent id), and a closing record with the object count.
// Keys are sorted and doubles written in their shortest exact form, so that
// equal content gives equal bytes and a file round-trips bit for bit.
#include "platform/nx_core/nx_body_calls.h"
#include "platform/nx_core/nx_feat_calls.h"
#include "platform/nx_core/nx_drf_data.h"
#include "platform/nx_core/nx_drf_file.h"
#include "platform/nx_core/nx_gdt_data.h"
#include "platform/nx_core/nx_pmi_file.h"
#include "platform/nx_core/nx_view_file.h"
#include "platform/nx_core/nx_model_views_file.h"
#include "platform/nx_core/nx_layouts.h"
#include "platform/nx_core/nx_patterns.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_rule_calls.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/os_temp_files.h"
#include "platform/kernel_ki/ki_codes.h"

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

const char FORMAT[] = "qx-nx-part";
// 2: layer categories, each feature's type and number, views with their own
// layers and the tolerancing standard. 3: the drafting preferences, notes
// and font tables. 4: drafting objects (type 25) carry NX's subtypes (an
// older file's are mapped as it is read). Files of versions 1 to 3 are read
// as well.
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
              {"gdt_standard", p->gdt_standard},
              {"next_feature", p->next_feature_number},
              {"tolerance", p->distance_tolerance},
              {"sysparams", sysparams},
              {"defaults", {p->def_color, p->def_font, p->def_width}},
              {"work_layer", p->work_layer},
              {"layers", layers},
              {"palette", palette},
              {"wcs", p->wcs ? p->wcs->pid : 0},
              {"work_view", p->work_view ? p->work_view->pid : 0},
              {"next_pid", p->next_pid},
              {"attrs", attrs_to_json(p, p->attrs)},
              {"drafting", drf_part_json(p)}};
    // The open drawing, when the part has one (older parts have none).
    if (p->current_drawing != nullptr)
        j["current_drawing"] = p->current_drawing->pid;
    // True GD&T, when the part has any (older parts have none).
    if (has_gdt(p))
        j["gdt"] = gdt_part_json(p);
    // PMI, when the part has any (older parts have none).
    if (has_pmi(p))
        j["pmi"] = pmi_part_json(p);
    put_layouts(p, j);
    put_model_views(p, j);
    put_explosions(p, j);
    put_section_lines(p, j);
    // The angle tolerance, when it is not a new part's.
    if (p->angle_tolerance != 0.5)
        j["angle_tolerance"] = p->angle_tolerance;
    // The number of the next expression a feature names, once one has.
    if (p->next_exp_number > 0)
        j["next_expression"] = p->next_exp_number;
    // Features in model order, when the part has any.
    std::vector<Object *> features = live_members(p, p->feature_order);
    if (!features.empty()) {
        json order = json::array();
        for (Object *f : features)
            order.push_back(f->pid);
        j["features"] = order;
    }
    return j;
}

// Object records are the bulk of a part, so they are written straight into
// one reused line instead of through a JSON tree per object. The bytes are
// those the tree would give: keys in sorted order, doubles through the JSON
// library's own number formatting, non-finite ones as null. The line is a
// plain growable buffer: a part of many objects spends most of its save
// time here, and string appends through the library cost several times the
// bytes they copy.
class LineBuf {
public:
    LineBuf() = default;
    LineBuf(const LineBuf &) = delete;
    LineBuf &operator=(const LineBuf &) = delete;
    ~LineBuf()
    {
        std::free(data_);
        std::free(real_texts_);
        std::free(attr_texts_);
    }
    void clear() { n_ = 0; }
    const char *data() const { return data_; }
    size_t size() const { return n_; }
    char back() const { return data_[n_ - 1]; }
    // Room for k more bytes; the pointer to the first of them.
    char *room(size_t k)
    {
        if (n_ + k > room_)
            grow(n_ + k);
        return data_ + n_;
    }
    void commit(size_t k) { n_ += k; }
    void put(const char *text, size_t k)
    {
        std::memcpy(room(k), text, k);
        n_ += k;
    }
    void put(char c) { *room(1) = c, n_++; }
    void put(const std::string &text) { put(text.data(), text.size()); }
    template <size_t N>
    void lit(const char (&text)[N])
    {
        put(text, N - 1);
    }
    // A text the JSON library writes for rare parts of a record.
    std::string spare;
    // The texts of the numbers of a save other than 0 and 1, by their bits:
    // a part's values come again and again (a wireframe part of 100,000
    // elements writes some 700,000 of 2,600 values), and a look-up costs a
    // fifth of making a short text and some fiftieth of the library's digit
    // search. Made at the first of them.
    struct RealText {
        uint64_t bits;  // 0 (the number 0.0, never searched): an empty place
        unsigned char size;
        char text[24];
    };
    static const int REAL_TEXTS_BITS = 13;  // 320 KB
    RealText *real_texts() { return table_of(&real_texts_, REAL_TEXTS_BITS); }
    // The texts of whole-number attributes of a save by their fields: the
    // objects of a large part carry the same few attributes (a colour's
    // two values), each written on every save. Made at the first of them.
    struct AttrText {
        uint32_t value;
        int32_t array_index;
        uint32_t word;       // title, type and lock as the record holds them
        unsigned char size;  // 0: an empty place
        char text[83];
    };
    static const int ATTR_TEXTS_BITS = 8;  // 24 KB
    AttrText *attr_texts() { return table_of(&attr_texts_, ATTR_TEXTS_BITS); }

private:
    // A table of 2^bits empty places, made when first asked for.
    template <typename Place>
    static Place *table_of(Place **table, int bits)
    {
        if (*table == nullptr) {
            *table = static_cast<Place *>(std::calloc(size_t(1) << bits, sizeof(Place)));
            if (*table == nullptr)
                throw std::bad_alloc();
        }
        return *table;
    }
    void grow(size_t need)
    {
        size_t room = room_ < 512 ? 512 : room_;
        while (room < need)
            room *= 2;
        char *moved = static_cast<char *>(std::realloc(data_, room));
        if (moved == nullptr)
            throw std::bad_alloc();
        data_ = moved;
        room_ = room;
    }
    char *data_ = nullptr;
    size_t n_ = 0, room_ = 0;
    RealText *real_texts_ = nullptr;
    AttrText *attr_texts_ = nullptr;
};

// Most numbers of a drawing are whole or have a few binary places (0.5,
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

// The text of a number at `at`, which has room for REAL_TEXT_MAX bytes;
// the end of the text. The texts `s` keeps serve the numbers met before.
const size_t REAL_TEXT_MAX = 32;  // the library's longest is 24 ("-1.2345678901234567e-308")
char *other_real_text(LineBuf &s, char *at, double v);
inline char *real_text(LineBuf &s, char *at, double v)
{
    // Most of a part's numbers are the 0 and 1 of its matrices and colours:
    // they are written here, without the others' call.
    if (v == 1.0 || (v == 0.0 && !std::signbit(v))) {
        std::memcpy(at, v == 0.0 ? "0.0" : "1.0", 3);
        return at + 3;
    }
    return other_real_text(s, at, v);
}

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

void put_real(LineBuf &s, double v)
{
    char *at = s.room(REAL_TEXT_MAX);
    s.commit(size_t(real_text(s, at, v) - at));
}

// The text of a whole number at `at`, which has room for 24 bytes; the end
// of the text.
template <typename T>
char *int_text(char *at, T v)
{
    if (static_cast<unsigned long long>(v) < 10) {  // most flags and counts; not a negative one
        *at = char('0' + int(v));
        return at + 1;
    }
    return std::to_chars(at, at + 24, v).ptr;
}

template <typename T>
void put_number(LineBuf &s, T v)
{
    char *at = s.room(24);
    s.commit(size_t(int_text(at, v) - at));
}

// The key with its quotes and colon at `at`, after a comma unless it opens
// its record (`first`); the end of the text.
template <size_t N>
char *key_text(char *at, bool first, const char (&key)[N])
{
    if (!first)
        *at++ = ',';
    *at++ = '"';
    std::memcpy(at, key, N - 1);
    at += N - 1;
    *at++ = '"';
    *at++ = ':';
    return at;
}

// The writers below take the room of all they write at once: a part of
// many objects writes a dozen keys and numbers for each of them on every
// save, and a check of the room per key or number cost as much as its
// text.
template <size_t N>
void put_key(LineBuf &s, const char (&key)[N])
{
    const bool first = s.back() == '{';
    char *const start = s.room(N + 3);
    s.commit(size_t(key_text(start, first, key) - start));
}

template <size_t N>
void put_int(LineBuf &s, const char (&key)[N], long long v)
{
    const bool first = s.back() == '{';
    char *const start = s.room(N + 3 + 24);
    s.commit(size_t(int_text(key_text(start, first, key), v) - start));
}

template <size_t N>
void put_reals(LineBuf &s, const char (&key)[N], const double *values, size_t n)
{
    const bool first = s.back() == '{';
    char *const start = s.room(N + 3 + n * (REAL_TEXT_MAX + 1) + 2);
    char *at = key_text(start, first, key);
    *at++ = '[';
    for (size_t i = 0; i < n; ++i) {
        if (i > 0)
            *at++ = ',';
        at = real_text(s, at, values[i]);
    }
    *at++ = ']';
    s.commit(size_t(at - start));
}

// A text as the JSON library writes it, escaped straight into the line: a
// quote and a backslash after a backslash, the control bytes that have one
// as their short escape, the others as \u00xx; a body's text (many lines)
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

// An object's attribute list. Most objects of a large part carry a few
// whole-number attributes, all saved again on every save: their texts are
// kept by their fields and copied.
void put_attrs(LineBuf &s, const Part *part, int head)
{
    put_key(s, "attrs");
    s.put('[');
    for (int i = head; i >= 0; i = attr_at(part, i).next) {
        const AttrRec &a = attr_at(part, i);
        if (i != head)
            s.put(',');
        if (a.type != UF_ATTR_integer && a.type != UF_ATTR_bool) {
            put_attr(s, part, a);
            continue;
        }
        const uint32_t word = uint32_t(a.title) | uint32_t(a.type) << 27 | uint32_t(a.locked) << 31;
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

template <typename T, size_t N>
void put_ints(LineBuf &s, const char (&key)[N], const T *values, size_t n)
{
    put_key(s, key);
    s.put('[');
    for (size_t i = 0; i < n; ++i) {
        if (i > 0)
            s.put(',');
        put_number(s, values[i]);
    }
    s.put(']');
}

// A facet model's facets: pooled positions and normals, per facet its
// vertex count and point ids, per corner its normal id and adjacent facet.
void put_facets(LineBuf &s, const FacetModel &m)
{
    put_ints(s, "facet_adjacent", m.adjacent.data(), m.adjacent.size());
    if (m.has_normals) {
        put_ints(s, "facet_normal_ids", m.corner_normal.data(), m.corner_normal.size());
        put_reals(s, "facet_normals", m.normals.data(), m.normals.size());
    }
    put_reals(s, "facet_points", m.points.data(), m.points.size());
    put_key(s, "facets");
    s.put('[');
    size_t facets = m.first.size() - 1;
    for (size_t f = 0; f < facets; f++) {
        if (f > 0)
            s.put(',');
        put_number(s, m.first[f + 1] - m.first[f]);
        for (uint32_t c = m.first[f]; c < m.first[f + 1]; c++) {
            s.put(',');
            put_number(s, m.corner_point[c]);
        }
    }
    s.put(']');
    put_int(s, "facets_done", m.edits_done ? 1 : 0);
}

// The persistent ids of the live objects of a slot list.
template <size_t N>
void put_pids(LineBuf &s, const char (&key)[N], const Part *part, const std::vector<uint32_t> &slots)
{
    std::vector<long long> pids;
    for (const Object *m : live_members(part, slots))
        if (m->pid != 0)  // faces and edges are kept by their bodies
            pids.push_back(m->pid);
    put_ints(s, key, pids.data(), pids.size());
}

// A feature's record: type and number; a solid feature's name, parameters
// and body by persistent id, sign and placement.
json feature_json(const Part *p, uint32_t slot, const Feature &f)
{
    json j = {{"number", f.number}, {"type", f.type}};
    // The parents' roles, of the parents that are saved (the live ones).
    auto list = p->object_lists.find(slot);
    if (!f.roles.empty() && list != p->object_lists.end()) {
        json roles = json::array();
        const std::vector<uint32_t> &parents = list->second.parents;
        for (size_t k = 0; k < parents.size() && k < f.roles.size(); k++)
            if (object_at(p, parents[k])->alive && object_at(p, parents[k])->pid != 0)
                roles.push_back(f.roles[k]);
        j["roles"] = roles;
        // Faces among them by their bodies and places.
        std::vector<std::string> face_roles;
        std::vector<long long> faces = face_parent_places(p, slot, f, &face_roles);
        if (!faces.empty()) {
            j["face_parents"] = faces;
            j["face_roles"] = face_roles;
        }
        consumed_references_json(p, slot, &j);
    }
    if (!f.label.empty())
        j["label"] = f.label;
    std::vector<long long> params;
    for (const Object *e : live_members(p, f.params))
        params.push_back(e->pid);
    if (!params.empty())
        j["params"] = params;
    if (f.sign != 0)
        j["sign"] = f.sign;
    if (f.subtype != 0)
        j["subtype"] = f.subtype;
    if (f.body != NO_OBJECT && object_at(p, f.body)->alive)
        j["body"] = object_at(p, f.body)->pid;
    // Its own faces and edges, by their places in the body's order.
    auto link = f.body != NO_OBJECT ? p->body_links.find(f.body) : p->body_links.end();
    if (f.tracked && link != p->body_links.end() && object_at(p, f.body)->alive) {
        const int classes[2] = {KI_class_face, KI_class_edge};
        const std::vector<int> *own[2] = {&f.faces, &f.edges};
        const char *keys[2] = {"faces", "edges"};
        for (int k = 0; k < 2; k++) {
            std::vector<int> all = body_entities(link->second.ps, classes[k]);
            std::vector<long long> places;
            for (int t : *own[k]) {
                auto at = std::find(all.begin(), all.end(), t);
                if (at != all.end())
                    places.push_back(at - all.begin());
            }
            j[keys[k]] = places;
        }
    }
    if (f.placed) {
        j["location"] = {f.location[0], f.location[1], f.location[2]};
        j["xdir"] = {f.xdir[0], f.xdir[1], f.xdir[2]};
        j["ydir"] = {f.ydir[0], f.ydir[1], f.ydir[2]};
    }
    if (!f.sweep.empty())
        j["sweep"] = f.sweep;
    if (!f.data.empty())
        j["data"] = f.data;
    if (!f.source.empty())
        j["source"] = f.source;
    history_json(p, f, &j);
    state_places_json(p, slot, &j);
    return j;
}

// False when a body's kernel body cannot be filed.
bool object_line(const Object *o, LineBuf &s)
{
    const Part *p = o->part;
    s.clear();
    s.put('{');
    if (o->attrs >= 0)
        put_attrs(s, p, o->attrs);
    put_int(s, "blank", o->blank);
    if (o->type == UF_solid_type) {
        // A body carries its kernel body as the text of a transmit file.
        auto body = p->body_links.find(o->index);
        std::string text;
        if (body == p->body_links.end() || body_to_text(body->second.ps, &text) != 0)
            return false;
        put_key(s, "body");
        put_text(s, text);
    }
    auto category = p->categories.find(o->index);
    if (category != p->categories.end()) {
        put_key(s, "category");
        s.put(json{{"descr", category->second.descr}, {"layers", layer_list(category->second.layers)}}.dump());
    }
    put_int(s, "color", o->color);
    if (o->condemned)
        put_int(s, "condemned", 1);
    if (o->nd != 0)
        put_reals(s, "d", o->d, o->nd);
    auto density = p->body_densities.find(o->index);
    if (density != p->body_densities.end()) {
        put_key(s, "density");
        put_real(s, density->second);
    }
    s.spare.clear();
    put_drf_object(o, s.spare);
    s.put(s.spare);
    auto exp = p->expressions.find(o->index);
    if (exp != p->expressions.end()) {
        put_key(s, "expression");
        s.put(json(exp->second.name + "=" + exp->second.formula).dump());
    }
    if (const FacetModel *m = facets_of(o))
        put_facets(s, *m);
    auto feature = p->features.find(o->index);
    if (feature != p->features.end()) {
        put_key(s, "feature");
        s.put(feature_json(p, o->index, feature->second).dump());
    }
    put_int(s, "font", o->font);
    if (o->kind != 0)
        put_int(s, "kind", o->kind);
    if (o->npoles != 0)
        put_reals(s, "knots", knots_of(o), knot_count(o));
    put_int(s, "layer", o->layer);
    if (o->matrix != nullptr)
        put_int(s, "matrix", o->matrix->pid);
    const ObjectList *list = nullptr;
    auto found = p->object_lists.find(o->index);
    if (found != p->object_lists.end())
        list = &found->second;
    if (list != nullptr)
        put_pids(s, "members", p, list->members);
    if (o->name_len != 0) {
        put_key(s, "name");
        put_text(s, o->name, o->name_len);
    }
    if (o->order != 0)
        put_int(s, "order", o->order);
    if (list != nullptr && (o->type == UF_feature_type || o->type == UF_sketch_constraint_type))
        put_pids(s, "parents", p, list->parents);
    json pattern = pattern_json(o);
    if (!pattern.is_null()) {
        put_key(s, "pattern");
        s.put(pattern.dump());
    }
    put_int(s, "pid", o->pid);
    if (o->npoles != 0)
        put_reals(s, "poles", poles_of(o), 4 * (size_t)o->npoles);
    s.lit(",\"record\":\"object\"");
    put_int(s, "subtype", o->subtype);
    put_int(s, "type", o->type);
    s.spare.clear();
    put_view_object(o, s.spare);
    s.put(s.spare);
    auto own_layers = p->view_layers.find(o->index);
    if (own_layers != p->view_layers.end()) {
        put_key(s, "view_layers");
        s.put(layer_list(own_layers->second.data()).dump());
    }
    put_int(s, "width", o->width);
    s.lit("}\n");
    return true;
}

bool put_object_line(FILE *f, const Object *o, LineBuf &line)
{
    if (!object_line(o, line))
        return false;
    // The file is this save's own stream: no other thread writes to it, so
    // each of its many lines goes in without taking the stream's lock.
    return fwrite_unlocked(line.data(), 1, line.size(), f) == line.size();
}

bool put_line(FILE *f, const json &j)
{
    std::string s = j.dump();
    s += '\n';
    return std::fwrite(s.data(), 1, s.size(), f) == s.size();
}

// Reading. Every value is checked before use; a record that does not hold
// what its kind needs makes the whole file damaged.
struct Damaged {};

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

// A line parsed without exceptions: Damaged when it is not JSON.
json parse_line(const char *b, const char *e)
{
    json j = json::parse(b, e, nullptr, false);
    if (j.is_discarded())
        throw Damaged();
    return j;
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

// Most object lines are one flat object of numbers, number arrays and plain
// strings, many with a list of attributes that are such flat objects too
// (every object a translation writes carries some). Such a line is read by
// this small scanner instead of a JSON tree per object; any other line
// (other nested objects, escapes in keys, "\u" escapes, non-ASCII text,
// null, true, false, an attribute its rules refuse) is left to the JSON
// library, which also gives the verdict on a damaged one. Both readings
// check the same rules. A solid's body text, a line of many escaped line
// ends, is read here too.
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

// Whether key a sorts after key b, told by the first letters where they differ.
inline bool key_after(std::string_view a, std::string_view b)
{
    if (!a.empty() && !b.empty() && a[0] != b[0])
        return (unsigned char)a[0] > (unsigned char)b[0];
    return a.compare(b) > 0;
}

// The fields of one line. Keys point into the line; the first `used`
// fields are this line's, and the rest keep their room for the next.
struct PlainLine {
    std::vector<std::pair<std::string_view, PlainValue>> fields;
    size_t used = 0;
    bool has_attrs = false;  // an object record's attributes, read into `attrs`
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

std::vector<double> reals_of(const PlainLine &j, std::string_view key, size_t max)
{
    const PlainValue *v = j.find(key);
    if (v == nullptr)
        return std::vector<double>();
    if (v->kind != PlainValue::ARRAY || v->numbers.size() > max)
        throw Damaged();
    for (double d : v->numbers)
        if (!std::isfinite(d))
            throw Damaged();
    return v->numbers;
}

// A shape's values from a field, by the rules of reals_of.
void shape_values_of(const json &j, const char *key, size_t max, Shape &shape)
{
    std::vector<double> d = reals_of(j, key, max);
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
    if (v->kind != PlainValue::ARRAY || v->numbers.size() > max)
        throw Damaged();
    for (double d : v->numbers)
        if (!std::isfinite(d))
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

// Layer numbers 1 to 256 into a table of 256 values.
void layers_of(const json &list, uint8_t *values)
{
    if (!list.is_array())
        throw Damaged();
    for (const json &l : list)
        values[integer_in(l, 1, NUM_LAYERS) - 1] = 1;
}

// The most pooled values and corners a facet model of a file may hold.
const size_t FACET_VALUES_MAX = (size_t)3 << 28;

template <typename T, typename Out>
void ints_of(const json &j, const char *key, long long lo, long long hi, Out &out)
{
    out.clear();
    if (!j.is_object())
        throw Damaged();
    auto it = j.find(key);
    if (it == j.end())
        return;
    if (!it->is_array() || it->size() > FACET_VALUES_MAX)
        throw Damaged();
    out.reserve(it->size());
    for (const json &v : *it)
        out.push_back((T)integer_in(v, lo, hi));
}

void read_part_record(const json &j, int version, Part *p, std::vector<Attr> *attrs, long long *wcs,
                      long long *work_view, std::vector<long long> *features)
{
    if (record_kind(j) != "part")
        throw Damaged();
    if (version >= 2) {
        p->gdt_standard = int_of(j, "gdt_standard", 0, UF_GDT_MAX_STANDARD);
        p->next_feature_number = int_of(j, "next_feature", 1, INT32_MAX);
    }
    p->distance_tolerance = real_of(field_of(j, "tolerance"));
    if (p->distance_tolerance <= 0)
        throw Damaged();
    if (j.contains("next_expression"))
        p->next_exp_number = int_of(j, "next_expression", 0, INT32_MAX);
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
    *work_view = id_of(j, "work_view");
    p->next_pid = id_of(j, "next_pid");
    *attrs = attrs_of(j);
    ints_of<long long>(j, "features", 1, 1LL << 53, *features);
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

// One object record as read: checked by the rules of its kind before it
// joins the part.
struct ObjectRecord {
    Shape shape;
    long long pid = 0;
    int layer = 1, color = 1, blank = 0, font = 0, width = 0;
    bool condemned = false;  // older files keep none
    std::string name;
    std::vector<Attr> attrs;
    std::vector<double> knots, poles;
    bool has_category = false, has_feature = false, has_view_layers = false;
    Category category;
    Feature feature;
    std::vector<uint8_t> view_layers;
    FacetModel facets;
    std::vector<long long> members, parents;  // persistent ids, resolved at the end
    std::vector<long long> feature_params;    // a solid feature's expressions and body, likewise
    long long feature_body = 0;
    bool tracked = false;  // and its own faces and edges, by place in the body
    std::vector<long long> feature_faces, feature_edges;
    std::vector<long long> state_own;     // its state's places of the body's features' own
    std::vector<long long> face_parents;  // body pid and face place, by pairs
    std::vector<std::string> face_roles;
    Expression expression;
    json drf;  // a note's or font table's drafting data
    // A drafting object's matrix made after it (its frame was turned): the
    // matrix's pid, taken once every object is read.
    long long later_matrix = 0;
    std::string body;    // a body's transmit file text
    double density = 0;  // a body's own density, kg/m^3 (0: none)
    // A view's own data and an object's per-view states.
    json view, view_edits;
    json pattern;  // a pattern's pattern part and parameters
};

// The facets of a facet model record; every id is checked before use.
void read_facets(const json &j, FacetModel &m)
{
    std::vector<double> points = reals_of(j, "facet_points", FACET_VALUES_MAX);
    std::vector<double> normals = reals_of(j, "facet_normals", FACET_VALUES_MAX);
    m.points.append(points.data(), points.size());
    m.normals.append(normals.data(), normals.size());
    std::vector<uint32_t> flat;
    ints_of<uint32_t>(j, "facets", 0, UINT32_MAX, flat);
    m.first.assign(1, 0);
    for (size_t i = 0; i < flat.size();) {
        uint32_t n = flat[i++];
        if (n < 3 || n > UF_FACET_MAX_VERTS || flat.size() - i < n)
            throw Damaged();
        m.corner_point.append(flat.data() + i, n);
        m.first.push_back((uint32_t)m.corner_point.size());
        m.max_verts = std::max(m.max_verts, n);
        i += n;
    }
    ints_of<int32_t>(j, "facet_adjacent", -1, INT32_MAX, m.adjacent);
    if (j.contains("facet_normal_ids")) {
        ints_of<int32_t>(j, "facet_normal_ids", -1, INT32_MAX, m.corner_normal);
        for (int32_t id : m.corner_normal)
            if (id >= 0)
                m.has_normals = true;
    } else {
        m.corner_normal.assign(m.corner_point.size(), -1);
    }
    m.edits_done = int_of(j, "facets_done", 0, 1) == 1;
    if (check_facet_model(m) != 0)
        throw Damaged();
}

// The fields every object record holds, checked by the rules of its kind;
// the attributes are given by the caller.
template <class Line>
void read_object_fields(const Line &j, int version, long long last_pid, const Part *p, ObjectRecord &r)
{
    Shape &shape = r.shape;
    r.later_matrix = 0;
    r.pid = id_of(j, "pid");
    if (r.pid <= last_pid)
        throw Damaged();
    shape.type = int_of(j, "type", 0, 1000);
    shape.subtype = int_of(j, "subtype", 0, 1000);
    if (shape.type == DRAFTING_TYPE && (shape.subtype = drf_subtype_of_version(shape.subtype, version)) < 0)
        throw Damaged();
    r.layer = int_of(j, "layer", 1, NUM_LAYERS);
    r.color = int_of(j, "color", 1, NUM_COLORS - 1);
    r.blank = int_of(j, "blank", 0, 1);
    r.condemned = j.contains("condemned") && int_of(j, "condemned", 1, 1) == 1;
    r.font = int_of(j, "font", 0, FONT_MAX);
    r.width = int_of(j, "width", 0, WIDTH_MAX);
    if (!valid_width(r.width))
        throw Damaged();
    if (j.contains("name"))
        r.name = text_of(field_of(j, "name"), NAME_MAX);
    shape.named = !r.name.empty();
    // No kind keeps more than MAX_VALUES values.
    shape_values_of(j, "d", MAX_VALUES, shape);
    r.knots = reals_of(j, "knots", SPLINE_POLES_MAX + SPLINE_ORDER_MAX);
    r.poles = reals_of(j, "poles", 4 * (size_t)SPLINE_POLES_MAX);
    shape.knots = r.knots.data();
    shape.nknots = r.knots.size();
    shape.poles = r.poles.data();
    shape.npole_values = r.poles.size();
    if (j.contains("kind"))
        shape.kind = int_of(j, "kind", 0, 100);
    if (j.contains("order"))
        shape.order = int_of(j, "order", 0, SPLINE_ORDER_MAX);
    if (j.contains("matrix")) {
        long long matrix = id_of(j, "matrix");
        // A frame is most often the record just before its object's: the
        // ids read so far rise, so the last object is the only one of its id.
        Object *last = p->count > 0 ? object_at(p, p->count - 1) : nullptr;
        shape.matrix = last != nullptr && last->pid == matrix ? last : object_by_pid(p, matrix);
        // A drafting object given a new frame names a matrix made after it:
        // it is read in the part's first matrix and takes its own at the end.
        if (shape.matrix == nullptr && matrix > r.pid &&
            (shape.type == UF_drafting_entity_type || shape.type == UF_dimension_type)) {
            r.later_matrix = matrix;
            for (uint32_t k = 0; k < p->count && shape.matrix == nullptr; k++)
                if (object_at(p, k)->type == MATRIX_TYPE && object_at(p, k)->alive)
                    shape.matrix = object_at(p, k);
        }
        if (shape.matrix == nullptr || shape.matrix->type != MATRIX_TYPE)
            throw Damaged();
    }
    if (check_object_data(&shape) != 0)
        throw Damaged();
}

// The kinds whose records carry data beside the object's own fields.
bool has_side_data(int type)
{
    return has_drf_data(type) || type == CATEGORY_TYPE || type == FEATURE_TYPE || type == UF_faceted_model_type ||
           type == UF_solid_type || type == UF_group_type || type == UF_sketch_type ||
           type == UF_sketch_constraint_type || type == UF_expression_type || type == UF_pattern_type;
}

// What a solid feature's record holds beside its type and number; a
// feature of an older file has none of it.
void read_solid_feature(const json &f, ObjectRecord &r)
{
    if (f.contains("label"))
        r.feature.label = text_of(field_of(f, "label"), NAME_MAX);
    ints_of<long long>(f, "params", 1, 1LL << 53, r.feature_params);
    if (f.contains("roles")) {
        const json &roles = f.at("roles");
        if (!roles.is_array())
            throw Damaged();
        for (const json &role : roles)
            r.feature.roles.push_back(text_of(role, NAME_MAX));
    }
    ints_of<long long>(f, "face_parents", 0, 1LL << 53, r.face_parents);
    if (f.contains("face_roles")) {
        const json &roles = f.at("face_roles");
        if (!roles.is_array())
            throw Damaged();
        for (const json &role : roles)
            r.face_roles.push_back(text_of(role, NAME_MAX));
    }
    if (r.face_roles.size() * 2 != r.face_parents.size())
        throw Damaged();
    if (f.contains("sign"))
        r.feature.sign = int_of(f, "sign", 0, 8);
    if (f.contains("subtype"))
        r.feature.subtype = int_of(f, "subtype", 1, 3);
    if (f.contains("body"))
        r.feature_body = id_of(f, "body");
    r.tracked = f.contains("faces");
    if (r.tracked != f.contains("edges") || (r.tracked && r.feature_body == 0))
        throw Damaged();
    ints_of<long long>(f, "faces", 0, INT32_MAX, r.feature_faces);
    ints_of<long long>(f, "edges", 0, INT32_MAX, r.feature_edges);
    if (f.contains("sweep") && (r.feature.sweep = reals_of(f, "sweep", SWEEP_VALUES)).size() != SWEEP_VALUES)
        throw Damaged();
    if (f.contains("data") && (r.feature.data = reals_of(f, "data", 1 << 16)).empty())
        throw Damaged();
    if (f.contains("source"))
        r.feature.source = text_of(field_of(f, "source"), 4096);
    if (read_history_json(f, &r.feature) != 0)
        throw Damaged();
    ints_of<long long>(f, "state_own", 0, INT32_MAX, r.state_own);
    r.feature.placed = f.contains("location");
    if (r.feature.placed) {
        const char *keys[3] = {"location", "xdir", "ydir"};
        double *out[3] = {r.feature.location, r.feature.xdir, r.feature.ydir};
        for (int k = 0; k < 3; k++) {
            std::vector<double> v = reals_of(f, keys[k], 3);
            if (v.size() != 3)
                throw Damaged();
            std::copy(v.begin(), v.end(), out[k]);
        }
    } else if (f.contains("xdir") || f.contains("ydir")) {
        throw Damaged();
    }
}

void read_object_record(const json &j, int version, long long last_pid, const Part *p, ObjectRecord &r)
{
    if (record_kind(j) != "object")
        throw Damaged();
    r.attrs = attrs_of(j);
    read_object_fields(j, version, last_pid, p, r);
    if (j.contains("drf")) {
        r.drf = j.at("drf");
        upgrade_drf_object(r.drf, r.shape.type, version);
    }
    if (j.contains("view"))
        r.view = j.at("view");
    if (j.contains("view_edits"))
        r.view_edits = j.at("view_edits");
    if (j.contains("pattern"))
        r.pattern = j.at("pattern");
    const Shape &shape = r.shape;
    if (shape.type == UF_faceted_model_type)
        read_facets(j, r.facets);
    else if (j.contains("facets"))
        throw Damaged();
    if (shape.type == UF_solid_type)
        r.body = text_of(field_of(j, "body"), 1u << 30);
    else if (j.contains("body"))
        throw Damaged();
    if (j.contains("density")) {
        r.density = real_of(j.at("density"));
        if (shape.type != UF_solid_type || shape.subtype != 0 || !(r.density > 0))
            throw Damaged();
    }
    bool listed = shape.type == UF_group_type || shape.type == UF_feature_type || shape.type == UF_sketch_type ||
                  shape.type == UF_sketch_constraint_type;
    if (!listed && (j.contains("members") || j.contains("parents")))
        throw Damaged();
    ints_of<long long>(j, "members", 1, 1LL << 53, r.members);
    ints_of<long long>(j, "parents", 1, 1LL << 53, r.parents);
    if (shape.type == UF_expression_type) {
        std::string text = text_of(field_of(j, "expression"), 4096);
        size_t eq = text.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == text.size())
            throw Damaged();
        r.expression = {text.substr(0, eq), text.substr(eq + 1)};
    } else if (j.contains("expression")) {
        throw Damaged();
    }
    r.has_category = j.contains("category");
    if (r.has_category != (shape.type == CATEGORY_TYPE) || r.name.size() > CATEGORY_NAME_MAX)
        throw Damaged();
    if (r.has_category) {
        const json &c = field_of(j, "category");
        r.category.descr = text_of(field_of(c, "descr"), UF_UI_MAX_STRING_NCHARS);
        layers_of(field_of(c, "layers"), r.category.layers);
    }
    // A feature names its type and number from the second version on; an
    // older one takes them from its subtype once the file is read.
    r.has_feature = j.contains("feature");
    if (r.has_feature != (version >= 2 && shape.type == FEATURE_TYPE))
        throw Damaged();
    if (r.has_feature) {
        const json &f = field_of(j, "feature");
        r.feature.type = text_of(field_of(f, "type"), NAME_MAX);
        if (r.feature.type.empty())
            throw Damaged();
        r.feature.number = int_of(f, "number", 1, INT32_MAX);
        read_solid_feature(f, r);
    }
    r.has_view_layers = j.contains("view_layers");
    if (r.has_view_layers) {
        if (shape.type != VIEW_TYPE)
            throw Damaged();
        r.view_layers.assign(NUM_LAYERS, 0);
        layers_of(field_of(j, "view_layers"), r.view_layers.data());
    }
}

// Puts back, as a new record has them, the fields read_object_fields, a
// solid's body text and the attributes of a scanned line set, keeping the
// room of the lists; nothing else of the record is set from such a line.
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
    r.body = std::string();  // a body text may be large: let it go
}

// Whether a scanned line is a solid's object record holding nothing but the
// fields every object has and its body text: the JSON library's reading of
// such a line checks no more than these.
bool plain_solid_line(const PlainLine &line)
{
    static const char *const keys[] = {"record", "pid",  "type", "subtype", "layer", "color", "blank", "font",
                                       "width",  "name", "d",    "knots",   "poles", "kind",  "order", "matrix"};
    const PlainValue *type = line.find("type");
    if (type == nullptr || type->kind != PlainValue::NUMBER || !type->integral || type->integer != UF_solid_type ||
        line.value("record", "") != "object" || !line.contains("body"))
        return false;
    for (size_t i = 0; i < line.used; i++) {
        const std::string_view key = line.fields[i].first;
        if (key == "body")
            continue;
        bool known = false;
        for (const char *k : keys)
            known = known || key == k;
        if (!known)
            return false;
    }
    return true;
}

// Makes the object of a record in the part being read.
void add_object(Part *p, ObjectRecord &r)
{
    Object *o = create_object(p, r.shape);
    if (o == nullptr)
        throw Damaged();
    o->pid = r.pid;
    o->layer = (int16_t)r.layer;
    o->color = (int16_t)r.color;
    o->blank = (uint8_t)r.blank;
    o->condemned = r.condemned;
    o->font = (uint8_t)r.font;
    o->width = (uint8_t)r.width;
    if (set_object_name(o, r.name) != 0)
        throw Damaged();
    for (const Attr &a : r.attrs)
        append_attr(p, &o->attrs, a);
    if (read_drf_object(r.drf, o) != 0)
        throw Damaged();
    if (r.has_category)
        p->categories[o->index] = r.category;
    if (r.has_view_layers)
        p->view_layers[o->index] = r.view_layers;
    if (r.has_feature)
        p->features[o->index] = r.feature;
    p->suppressed_known = false;
    if (o->type == UF_faceted_model_type)
        p->facet_models[o->index] = std::move(r.facets);
    if (o->type == UF_solid_type) {
        // A body whose kernel text is refused stays an object without a
        // kernel body: every body call on it fails, so a reader names it
        // and goes on with the rest of the part.
        int ps = 0;
        if (body_from_text(r.body, &ps) == 0)
            link_body_object(o, ps);
        if (r.density > 0)
            p->body_densities[o->index] = r.density;
    }
    if (o->type == UF_expression_type) {
        if (find_expression(p, r.expression.name) != nullptr)
            throw Damaged();
        p->expressions[o->index] = r.expression;
    }
}

// The member and parent lists of the groups, features, sketches and sketch
// constraints read, once every object of the file is there: each id must
// name an object of the part, and an object is made by one feature at most,
// never by a feature. A group, feature or sketch holds an object once; a
// constraint may name one curve twice (both ends of one line), and keeps
// its objects in order only, as when it was made.
void resolve_lists(Part *p, const std::vector<std::pair<Object *, ObjectRecord>> &lists)
{
    std::set<uint32_t> made;
    for (const auto &entry : lists) {
        ObjectList *list = list_of(entry.first);
        bool feature = entry.first->type == FEATURE_TYPE;
        bool constraint = entry.first->type == UF_sketch_constraint_type;
        for (long long pid : entry.second.members) {
            Object *m = object_by_pid(p, pid);
            if (m == nullptr || m == entry.first)
                throw Damaged();
            if (!constraint && !add_list_member(p, entry.first->index, *list, m->index))
                throw Damaged();
            if (feature && (m->type == FEATURE_TYPE || !made.insert(m->index).second))
                throw Damaged();
            list->members.push_back(m->index);
        }
        // How a dimension takes each of its (at most two) objects is kept
        // in its values.
        if (constraint && entry.first->subtype == 1) {
            std::vector<int> &assocs = p->constraint_assocs[entry.first->index];
            for (uint32_t k = 4; k < entry.first->nd && assocs.size() < 2 * list->members.size(); k++) {
                double v = entry.first->d[k];
                if (v != std::trunc(v) || std::fabs(v) > 1e9)
                    throw Damaged();
                assocs.push_back((int)v);
            }
        }
        for (long long pid : entry.second.parents) {
            Object *m = object_by_pid(p, pid);
            if (m == nullptr)
                throw Damaged();
            list->parents.push_back(m->index);
        }
        if (!feature)
            continue;
        Feature &f = p->features[entry.first->index];
        if (!f.roles.empty() && f.roles.size() != list->parents.size())
            throw Damaged();

        for (long long pid : entry.second.feature_params) {
            Object *e = object_by_pid(p, pid);
            if (e == nullptr || e->type != UF_expression_type)
                throw Damaged();
            f.params.push_back(e->index);
        }
        if (entry.second.feature_body != 0) {
            Object *b = object_by_pid(p, entry.second.feature_body);
            if (b == nullptr || b->type != UF_solid_type || b->subtype != 0)
                throw Damaged();
            f.body = b->index;
            if (!f.state.empty())
                f.state_body = f.body;
            auto link = p->body_links.find(b->index);
            if (entry.second.tracked && link != p->body_links.end()) {
                // A body the kernel refused leaves its features untracked.
                f.tracked = true;
                const int classes[2] = {KI_class_face, KI_class_edge};
                const std::vector<long long> *places[2] = {&entry.second.feature_faces, &entry.second.feature_edges};
                std::vector<int> *own[2] = {&f.faces, &f.edges};
                for (int k = 0; k < 2; k++) {
                    std::vector<int> all = body_entities(link->second.ps, classes[k]);
                    for (long long at : *places[k]) {
                        if (at >= (long long)all.size())
                            throw Damaged();
                        own[k]->push_back(all[at]);
                    }
                }
            }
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

}  // namespace

int save_part_file(Part *part, const std::string &path)
{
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
    if (!put_line(f, header) || !put_line(f, part_to_json(part)))
        return fail_write(f, tmp);
    // A test may make the write fail here, half way through the file.
    if (take_failure("nx_part_file_write") != 0)
        return fail_write(f, tmp);
    long long count = 0;
    LineBuf line;
    for (const Object *o = nullptr; (o = next_object(part, o));) {
        if (o->pid == 0)
            continue;  // part occurrences live only in the session
        if (!put_object_line(f, o, line))
            return fail_write(f, tmp);
        count++;
    }
    if (!put_assembly_lines(f, part))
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
    return 0;
}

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
        int units = int_of(header, "units", 1, 2);
        if (!next_line(&b, &e))
            throw Damaged();
        Part scratch;
        long long wcs = 0, work_view = 0;
        std::vector<Attr> part_attrs;
        std::vector<long long> features;
        json part_record = parse_line(b, e);
        read_part_record(part_record, version, &scratch, &part_attrs, &wcs, &work_view, &features);
        p = create_part(path, units);
        p->distance_tolerance = scratch.distance_tolerance;
        p->angle_tolerance = scratch.angle_tolerance;
        p->next_exp_number = scratch.next_exp_number;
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
        p->gdt_standard = scratch.gdt_standard;
        p->next_feature_number = scratch.next_feature_number;
        if (version >= 3 && read_drf_part(field_of(part_record, "drafting"), version, p) != 0)
            throw Damaged();
        long long next_pid = scratch.next_pid;

        long long last_pid = 0, count = 0;
        ObjectRecord record;
        // Whether `record` holds no more than a scanned line sets (below):
        // then only that is put back before the next line, not the whole
        // record with its JSON and side data.
        bool record_plain = true;
        PlainLine plain;
        std::vector<std::pair<Object *, ObjectRecord>> listed;
        std::vector<std::pair<Object *, long long>> later_frames;
        std::vector<ViewRecord> view_records;
        bool closed = false;
        while (next_line(&b, &e)) {
            if (b == e && pos >= text.size())
                break;  // the final newline
            if (record_plain)
                clear_plain_fields(record);
            else
                record = ObjectRecord();
            record_plain = true;
            // Kinds with data beside their fields, and a view's own layers, are
            // read with the JSON library, which also judges a record of such a
            // kind that lacks its data; a solid of nothing but its fields and
            // its body text is read here.
            const PlainValue *type = nullptr;
            const bool scanned = scan_plain_line(b, e, plain);
            const bool solid = scanned && plain_solid_line(plain);
            if (solid || (scanned && !plain.contains("view_layers") && !plain.contains("members") &&
                          !plain.contains("parents") && !plain.contains("expression") && !plain.contains("facets") &&
                          !plain.contains("body") && (type = plain.find("type")) != nullptr &&
                          type->kind == PlainValue::NUMBER && type->integral &&
                          !has_side_data((int)std::min<long long>(type->integer, 1001)))) {
                std::string kind = plain.value("record", "");
                if (kind == "end") {
                    if (id_of(plain, "objects") != count)
                        throw Damaged();
                    closed = true;
                    break;
                }
                if (kind != "object")
                    throw Damaged();
                read_object_fields(plain, version, last_pid, p, record);
                if (solid)
                    record.body = text_of(plain.at("body"), 1u << 30);
                if (plain.has_attrs)
                    record.attrs.swap(plain.attrs);  // each keeps its room
                add_object(p, record);
                if (record.later_matrix != 0)
                    later_frames.emplace_back(object_at(p, p->count - 1), record.later_matrix);
                last_pid = record.pid;
                count++;
                continue;
            }
            int assembly = read_assembly_line(b, e, p);
            if (assembly < 0)
                throw Damaged();
            if (assembly > 0)
                continue;
            record_plain = false;
            json j = parse_line(b, e);
            if (record_kind(j) == "end") {
                if (id_of(j, "objects") != count)
                    throw Damaged();
                closed = true;
                break;
            }
            read_object_record(j, version, last_pid, p, record);
            add_object(p, record);
            if (record.later_matrix != 0)
                later_frames.emplace_back(object_at(p, p->count - 1), record.later_matrix);
            if (record.shape.type == UF_pattern_type && read_pattern(object_at(p, p->count - 1), record.pattern) != 0)
                throw Damaged();
            if (!record.view.is_null() || !record.view_edits.is_null())
                view_records.push_back(
                    {object_at(p, p->count - 1), std::move(record.view), std::move(record.view_edits)});
            if (!record.members.empty() || !record.parents.empty() || record.shape.type == UF_group_type ||
                record.shape.type == UF_feature_type) {
                ObjectRecord lists;
                lists.members = std::move(record.members);
                lists.parents = std::move(record.parents);
                lists.feature_params = std::move(record.feature_params);
                lists.feature_body = record.feature_body;
                lists.tracked = record.tracked;
                lists.feature_faces = std::move(record.feature_faces);
                lists.feature_edges = std::move(record.feature_edges);
                lists.state_own = std::move(record.state_own);
                lists.face_parents = std::move(record.face_parents);
                lists.face_roles = std::move(record.face_roles);
                listed.emplace_back(object_at(p, p->count - 1), std::move(lists));
            }
            last_pid = record.pid;
            count++;
        }
        if (!closed || check_assembly_records(p) != 0)
            throw Damaged();
        resolve_lists(p, listed);
        for (const auto &f : later_frames) {
            Object *m = object_by_pid(p, f.second);
            Note *note = note_of(f.first);
            if (m == nullptr || m->type != MATRIX_TYPE || note == nullptr)
                throw Damaged();
            set_matrix(f.first, m);
            if (build_runs(f.first, *note) != 0)
                throw Damaged();
        }
        if (read_view_records(p, view_records) != 0)
            throw Damaged();
        for (long long pid : features) {
            Object *f = object_by_pid(p, pid);
            if (f == nullptr || f->type != UF_feature_type ||
                std::find(p->feature_order.begin(), p->feature_order.end(), f->index) != p->feature_order.end())
                throw Damaged();
            p->feature_order.push_back(f->index);
        }
        if (version < 2) {
            // Features of the first version were composite curves and sketches,
            // numbered in model order.
            for (uint32_t slot : p->feature_order) {
                Feature &f = p->features[slot];
                f.type = object_at(p, slot)->subtype == 1 ? "SKETCH" : "COMPOSITE_CURVE";
                f.number = p->next_feature_number++;
            }
        }
        for (Object *o = nullptr; (o = next_object(p, o));)
            if (o->type == FEATURE_TYPE && p->features.count(o->index) == 0)
                throw Damaged();
        while (pos < text.size())  // nothing may follow the closing record
            if (!std::isspace((unsigned char)text[pos++]))
                throw Damaged();
        if (next_pid <= last_pid)
            throw Damaged();
        for (const auto &f : p->features)
            if (f.second.number >= p->next_feature_number)
                throw Damaged();
        p->next_pid = next_pid;
        Object *w = object_by_pid(p, wcs);
        Object *v = object_by_pid(p, work_view);
        if (w == nullptr || w->type != CSYS_TYPE)
            throw Damaged();
        if (v == nullptr || v->type != VIEW_TYPE)
            throw Damaged();
        p->wcs = w;
        p->work_view = v;
        if (read_layouts(p, part_record) != 0)
            throw Damaged();
        if (read_model_views(p, part_record) != 0)
            throw Damaged();
        if (read_explosions(p, part_record) != 0)
            throw Damaged();
        if (read_section_lines(p, part_record) != 0)
            throw Damaged();
        if (part_record.contains("current_drawing")) {
            Object *drawing = object_by_pid(p, id_of(part_record, "current_drawing"));
            if (drawing == nullptr || drawing->type != UF_drawing_type)
                throw Damaged();
            p->current_drawing = drawing;
        }
        // Last: the face objects made here have no persistent id, which the
        // search by id above needs in order.
        std::vector<FaceParents> face_parents;
        for (auto &entry : listed)
            if (!entry.second.face_parents.empty())
                face_parents.push_back({entry.first, entry.second.face_parents, entry.second.face_roles});
        // Before the objects without an id are added (the search by id).
        for (auto &entry : listed)
            if (restore_state_places(p, entry.first->index, entry.second.state_own,
                                     [p](long long pid) { return object_by_pid(p, pid); }) != 0)
                throw Damaged();
        if (restore_face_parents(p, face_parents) != 0 || restore_consumed_references(p) != 0 ||
            restore_lineages(p) != 0)
            throw Damaged();
        // GD&T names faces and edges, and has objects without an id of its own.
        if (part_record.contains("gdt") && read_gdt_part(part_record.at("gdt"), p) != 0)
            throw Damaged();
        if (part_record.contains("pmi") && read_pmi_part(part_record.at("pmi"), p) != 0)
            throw Damaged();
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
