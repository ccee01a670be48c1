// The rows of the part file: what each kind of data beside an object's own
// fields writes into a part file and reads back, one row per kind. The part
// file walks the table of rows at every step of a save and an open and knows
// no kind itself; each room above the core adds the rows of its own kinds
// (its `nx_<room>_part_file_rows`), and fill_part_file_rows, the one function
// the core declares and the top room defines, calls them in room order.
//
// Here too are what the rows write and read with: the object line being
// written (keys in sorted order, numbers in the part file's own text) and the
// checked readers of record values, which throw PartFileDamaged for a value
// that breaks the rules.
#ifndef QX_PLATFORM_NX_CORE_NX_PART_ROWS_H
#define QX_PLATFORM_NX_CORE_NX_PART_ROWS_H

#include "platform/nx_core/nx_model.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace nx {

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

// The text of a number at `at`, which has room for REAL_TEXT_MAX bytes;
// the end of the text. The texts `s` keeps serve the numbers met before.
const size_t REAL_TEXT_MAX = 32;  // the library's longest is 24 ("-1.2345678901234567e-308")
char *other_real_text(LineBuf &s, char *at, double v);
static inline char *real_text(LineBuf &s, char *at, double v)
{
    // Most of a part's numbers are the 0 and 1 of its matrices and colours:
    // they are written here, without the others' call.
    if (v == 1.0 || (v == 0.0 && !std::signbit(v))) {
        std::memcpy(at, v == 0.0 ? "0.0" : "1.0", 3);
        return at + 3;
    }
    return other_real_text(s, at, v);
}

static inline void put_real(LineBuf &s, double v)
{
    char *at = s.room(REAL_TEXT_MAX);
    s.commit(size_t(real_text(s, at, v) - at));
}

// The text of a whole number at `at`, which has room for 24 bytes; the end
// of the text.
template <typename T>
static inline char *int_text(char *at, T v)
{
    if (static_cast<unsigned long long>(v) < 10) {  // most flags and counts; not a negative one
        *at = char('0' + int(v));
        return at + 1;
    }
    return std::to_chars(at, at + 24, v).ptr;
}

template <typename T>
static inline void put_number(LineBuf &s, T v)
{
    char *at = s.room(24);
    s.commit(size_t(int_text(at, v) - at));
}

// The key with its quotes and colon at `at`, after a comma unless it opens
// its record (`first`); the end of the text.
template <size_t N>
static inline char *key_text(char *at, bool first, const char (&key)[N])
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

// The writers below take the room of all they write at once (each file
// gets its own copy, so that the object line's many calls are inlined as
// they were when the line was written in one file): a part of
// many objects writes a dozen keys and numbers for each of them on every
// save, and a check of the room per key or number cost as much as its
// text.
template <size_t N>
static inline void put_key(LineBuf &s, const char (&key)[N])
{
    const bool first = s.back() == '{';
    char *const start = s.room(N + 3);
    s.commit(size_t(key_text(start, first, key) - start));
}

template <size_t N>
static inline void put_int(LineBuf &s, const char (&key)[N], long long v)
{
    const bool first = s.back() == '{';
    char *const start = s.room(N + 3 + 24);
    s.commit(size_t(int_text(key_text(start, first, key), v) - start));
}

template <size_t N>
static inline void put_reals(LineBuf &s, const char (&key)[N], const double *values, size_t n)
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

template <typename T, size_t N>
static inline void put_ints(LineBuf &s, const char (&key)[N], const T *values, size_t n)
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

// A text as the JSON library writes it, escaped straight into the line.
void put_text(LineBuf &s, const char *text, size_t size);
void put_text(LineBuf &s, const std::string &text);

// The persistent ids of the live objects of a slot list.
template <size_t N>
static inline void put_pids(LineBuf &s, const char (&key)[N], const Part *part, const std::vector<uint32_t> &slots)
{
    std::vector<long long> pids;
    for (const Object *m : live_members(part, slots))
        if (m->pid != 0)  // objects kept by others have no id of their own
            pids.push_back(m->pid);
    put_ints(s, key, pids.data(), pids.size());
}

// The layers of a 256-value table that hold 1, as layer numbers.
nlohmann::json layer_list(const uint8_t *values);

// Reading. Every value is checked before use; a record that does not hold
// what its kind needs makes the whole file damaged.
struct PartFileDamaged {};

// What made the last open refuse its part as damaged, when a checked read
// named it ("pattern record, field content: 1e+300"), else empty. Cleared as
// each open starts; the open's failure message carries it.
const char *part_file_damage_detail();
void clear_part_file_damage_detail();

// The most values a list of a record may hold.
const size_t LIST_VALUES_MAX = (size_t)3 << 28;

// The largest size a real of the part file's records may hold, in part
// units: a coordinate, length, angle or scale past it belongs to no part
// (the largest bound of a CATIA V4 model is the same 1e15 model units).
const double PART_REAL_MAX = 1e15;

namespace part_values {

// The value of `key` in a record, or PartFileDamaged when the record is no
// object or lacks the key.
const nlohmann::json &field_of(const nlohmann::json &j, const char *key);
// A whole number of 32 bits held in a JSON value.
int int32_of(const nlohmann::json &v);
// A whole number in [lo, hi]; a value beyond 64 bits is out of range too.
long long integer_in(const nlohmann::json &v, long long lo, long long hi);
int int_of(const nlohmann::json &j, const char *key, int lo, int hi);
long long id_of(const nlohmann::json &j, const char *key);
// A whole number in [lo, hi] held as a JSON integer or as a real of exactly
// that value; anything else (a fraction, 1e300, 2^64, a text, nothing) keeps
// the record and the field as the open's damage detail and throws
// PartFileDamaged. Every reader of an integer of the part file comes here.
long long whole_in(const nlohmann::json &v, long long lo, long long hi, const char *record, const char *field);
// The same within the range of T.
template <typename T>
T whole_of(const nlohmann::json &v, const char *record, const char *field)
{
    return (T)whole_in(v, (long long)std::numeric_limits<T>::min(), (long long)std::numeric_limits<T>::max(), record,
                       field);
}
// The whole number under `key` of an object record, checked as whole_in.
long long whole_at(const nlohmann::json &j, const char *key, long long lo, long long hi, const char *record);
// A finite number.
double real_of(const nlohmann::json &v);
// A finite number within PART_REAL_MAX; anything else (1e300, null, a
// text) keeps the record and the field as the open's damage detail and
// throws PartFileDamaged. Every reader of a real of a record comes here.
double real_in(const nlohmann::json &v, const char *record, const char *field);
// The real under `key` of an object record, checked as real_in.
double real_at(const nlohmann::json &j, const char *key, const char *record);
// The record of a line of the part file; a line that is no JSON (a number
// past the range of a double, such as 1e400, among them) keeps its record
// and the field where it stops as the open's damage detail and throws
// PartFileDamaged.
nlohmann::json record_of_line(const char *begin, const char *end);
// A list of exactly n reals, each checked as real_in.
void reals_in(const nlohmann::json &list, double *out, size_t n, const char *record, const char *field);
void reals_at(const nlohmann::json &j, const char *key, double *out, size_t n, const char *record);
std::string text_of(const nlohmann::json &v, size_t max);
// The finite numbers of a field, none when it is absent.
std::vector<double> reals_of(const nlohmann::json &j, const char *key, size_t max);
// Layer numbers 1 to 256 into a table of 256 values.
void layers_of(const nlohmann::json &list, uint8_t *values);

// The whole numbers in [lo, hi] of a field, none when it is absent.
template <typename T, typename Out>
void ints_of(const nlohmann::json &j, const char *key, long long lo, long long hi, Out &out)
{
    out.clear();
    if (!j.is_object())
        throw PartFileDamaged();
    auto it = j.find(key);
    if (it == j.end())
        return;
    if (!it->is_array() || it->size() > LIST_VALUES_MAX)
        throw PartFileDamaged();
    out.reserve(it->size());
    for (const nlohmann::json &v : *it)
        out.push_back((T)integer_in(v, lo, hi));
}

}  // namespace part_values

// Objects are read in rising pid order, so the part's table is sorted: the
// object of a persistent id, null for none.
Object *object_by_pid(const Part *p, long long pid);

// The core keys of an object line that a row's keys may sort between, in
// their sorted order (the part file writes each where it falls).
extern const char *const OBJECT_LINE_KEYS[];
extern const int OBJECT_LINE_KEY_COUNT;

// What an object list of a type is (PartRow::lists).
enum {
    ROW_LISTS = 1,         // its records may carry "members" and "parents"
    ROW_LISTS_ALWAYS = 2,  // and every object of it has a list, empty or not
    ROW_LISTS_PARENTS = 4  // its line writes its parents too
};

// One row: the record data of one kind. Every function may be null.
// Functions that read throw PartFileDamaged for data that breaks the rules
// (std::bad_alloc when memory runs out); `state` is the row's own of one
// open (from begin_load, given to every function of that open).
struct PartRow {
    // The first key the row writes on an object line (its keys follow it
    // there before any other row's or core key that sorts after it); null
    // when it writes none.
    const char *key;
    // The object types of its kind; none: every object.
    const int *types;
    int type_count;
    // A save asks it for every object, not only for those of its types.
    bool every_object;
    // Objects of its types are read with the JSON library, which judges
    // the data of its kind, rather than by the part file's scanner.
    bool side_data;
    // Keys that send a scanned object line to the JSON library (null-ended).
    const char *const *json_keys;
    // ROW_LISTS... for the objects of its types.
    int lists;

    // Writes its keys for an object (in sorted order, each after a comma);
    // false when the object cannot be saved.
    bool (*save_object)(const Object *o, LineBuf &line);
    // Adds its values to the part record.
    void (*save_part)(Part *p, nlohmann::json &record);
    // Writes its lines after the objects' (before the closing record).
    bool (*save_lines)(FILE *f, const Part *p);

    // Its state for one open, and its release (also when the open fails).
    void *(*begin_load)();
    void (*end_load)(void *state);
    // Reads its values of the part record of a file of `version`, before
    // the objects.
    void (*load_part)(const nlohmann::json &record, int version, Part *p, void *state);
    // Reads its values of an object record the JSON library read, once the
    // object is made; asked for every such record (it refuses its keys on
    // objects of other kinds).
    void (*load_object)(const nlohmann::json &record, int version, Object *o, void *state);
    // A line after the objects: 1 taken, 0 not its own, -1 damaged.
    int (*load_line)(const char *begin, const char *end, Part *p);
    // A text field (`plain_key`) of a scanned object line of type
    // `plain_type` that holds nothing but the fields every object has and it.
    const char *plain_key;
    int plain_type;
    void (*load_plain_text)(const std::string &text, Object *o);
    // The subtype today of a subtype of its types in a file of `version`
    // (objects of the type that were numbered another way); -1: none means it.
    int (*subtype_of_version)(int subtype, int version);
    // Objects of its types may name a frame made after them: read in the
    // part's first matrix, they take theirs once every object is there.
    void (*take_later_matrix)(Object *o, Object *matrix);
    // Takes a member of one of its types' lists into the list as it is read
    // (the objects given exist); null: a member is kept once.
    bool (*take_member)(Part *p, Object *owner, ObjectList &list, Object *member, void *state);
    // Once every object of the file is there and its lists are read, in
    // the order of the rows (objects are still searched by id), and then
    // once more (where it may make objects without an id of their own).
    void (*resolve)(const nlohmann::json &record, int version, Part *p, void *state);
    void (*resolve_late)(const nlohmann::json &record, Part *p, void *state);

    // Releases its data of a part with the part (its slot among them).
    void (*release)(Part *p);
    // An object deleted (by a call, or by an undo): the row lets go of its
    // data of it. An object copied into another part (an export): the row
    // gives the copy its data, `slot_of` mapping the source part's object
    // slots onto the copies' (NO_OBJECT: not copied).
    void (*forget_object)(Object *o);
    void (*copy_object)(const Object *from, Object *to, const std::vector<uint32_t> &slot_of);
    // For a row whose data of an object lies partly beyond the part and
    // changes without the part's marks (a body's kernel text): whether the
    // line the part's last save wrote of the object still holds the row's
    // data as a save would make it now, without the asking changing
    // anything. A later save copies a body's line only where a row of its
    // type has this and every such row says so; for other objects, null:
    // the part's marks tell.
    bool (*line_current)(const Object *o);
};

// The table: the rows in the order they were added, and what a save and an
// open ask of them, made once all are added.
struct PartRows {
    std::vector<const PartRow *> rows;
    bool ready = false;
    // Per object type: the rows a save asks, ordered by where their keys
    // fall (`place`: the count of OBJECT_LINE_KEYS before them).
    struct Saved {
        const PartRow *row;
        int place;
    };
    static const int TYPES = 1002;  // types 0 to 1000, and one for the rest
    std::vector<std::vector<Saved>> saved;
    // Per object type: ROW_LISTS..., side data, the rows of subtypes and
    // frames, and the number of the row that takes members (-1: none).
    std::vector<uint8_t> lists, side_data;
    std::vector<const PartRow *> subtypes, frames;
    std::vector<int> members;
    std::vector<std::string_view> json_keys;
    std::vector<const PartRow *> plain_rows;
    // The rows that keep data of single objects beyond the part file.
    std::vector<const PartRow *> forgetting, copying;
};

// Adds a row (kept by pointer: rows are static data) and its number, the
// place of its data in Part::row_data. A row added after the table was
// first used takes part from the next save or open on.
int add_part_row(PartRows *rows, const PartRow *row);
// The table, filled at its first use.
PartRows *part_file_rows();
// Adds every room's rows, in room order; defined in the top room
// (platform/nx_assemblies) so that every room's registration is reached
// from the core, which knows none of them.
void fill_part_file_rows(PartRows *rows);
// The rows of the core's own kinds.
void nx_core_part_file_rows(PartRows *rows);
// A row's data of a part (Part::row_data), null while it has none.
void *part_row_data(const Part *p, int row);
void set_part_row_data(Part *p, int row, void *data);
// Every row's release of a part's data; every row's letting go of an object
// deleted; every row's copy of an object's data (PartRow::copy_object).
void release_part_rows(Part *p);
void forget_object_in_rows(Object *o);
void copy_object_in_rows(const Object *from, Object *to, const std::vector<uint32_t> &slot_of);

}  // namespace nx

#endif
