// The project attribute table and the attribute entries of elements.
// Every count, offset and length read from the table or from an element's
// sub-record is checked against the bytes held before it is used: a table
// that runs past its data is refused whole, an element whose entries run
// past their sub-record gives up its attributes, each with an error line.
#include "catia4_read/file/attribute_table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_files.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"

namespace {

// Decodes the project attribute table into four lists of definitions, one per kind, and reads the
// entries that elements carry, which refer to the definitions by number. The table comes from the
// model's project element or, when the model has none, from a site file; it is read at the latest
// on the first lookup and kept in g_table until free_cat_attribute_table. Entries of an element
// are not kept: read_entries walks them anew for each query. Kinds count from 0 in the table but
// from 1 in the entry calls, so kind 3 on an element is KIND_ALPHA, 2, here.
enum {
    KIND_DISCRETE = 0,
    KIND_NUMERIC = 1,
    KIND_ALPHA = 2,
    KIND_BINARY = 3,
    RECORD_SIZE = 120,
    MODEL_TABLE_START = 128,  // in sub-record 280 of the project element
    SITE_TABLE_START = 440,   // in a project site file
    PROJECT_ELEMENT = -113,
    TABLE_SUB_RECORD = 280,
    USER_ATTRIBUTE = 44444
};

// One definition of any kind; fields that its kind does not use stay empty or 0. Each text array
// is one byte longer than its field in the table, because copy_field writes a NUL at index width.
struct attr_def {
    int32_t number = 0;
    int32_t value_count = 0;  // discrete
    char added_by[9] = "";
    char ident[17] = "";
    char text[81] = "";    // value text, or the comment of a numeric one
    char unit[9] = "";     // numeric
    char value1[71] = "";  // discrete
    char value2[71] = "";
};

// defs is indexed by the KIND_ values and is empty unless state is 1.
struct attribute_table {
    int state = 0;  // 0 not tried, 1 read, -1 failed
    std::vector<attr_def> defs[4];
};

// The one table of the process. find_def hands out pointers into it, which end with the next
// free_cat_attribute_table.
attribute_table g_table;

const char *const kind_names[4] = {"Discrete", "Numeric", "Alphanumeric", "Binary"};

// A fixed-width text field: copied, converted from EBCDIC for a model in
// MVS form, NUL-terminated and without trailing blanks.
void copy_field(char *to, const unsigned char *from, int width, bool ebcdic)
{
    memcpy(to, from, size_t(width));
    to[width] = '\0';
    // Conversion has to come before the blank handling, since a blank in EBCDIC is 0x40 and would
    // not match ' '.
    if (ebcdic)
        util_ebcdic_ascii(to, width, EBCDIC_TO_ASCII);
    // A NUL inside the field becomes a blank, so text after it is kept: "A", NUL, "B" and five
    // blanks in a field of 8 end as "A B". A field of blanks or NULs only ends empty.
    for (char *c = to; c < to + width; ++c)
        if (*c == '\0')
            *c = ' ';
    int n = width;
    while (n > 0 && to[n - 1] == ' ')
        --n;
    to[n] = '\0';
}

void table_cut(const char *what, int wanted, int64_t at, int64_t size)
{
    progress_error("Error: Attribute table cut short - %s (%d) at byte %lld of %lld\n", what, wanted, (long long)at,
                   (long long)size);
}

// The table held in data (size bytes) from byte start; false after an
// error line when a count or a record runs past the data.
bool parse_table(const unsigned char *data, int64_t size, int64_t start, bool ebcdic, attribute_table *t)
{
    // Layout: for each of the four kinds a count in 8 bytes, of which the first 4 are read, then
    // its records of 120 bytes; after all four lists come the value blocks of the discrete
    // definitions. On false, t may be partly filled and has to be thrown away.
    int64_t at = start;
    for (int kind = 0; kind < 4; ++kind) {
        if (at + 8 > size) {
            table_cut("count", 0, at, size);
            return false;
        }
        int32_t count = util_get_be_int(data + at);
        at += 8;
        // Dividing the bytes left avoids a product that could overflow. With size 500 and at 136,
        // 364 bytes are left, so a count of 3 passes and 4 is refused.
        if (count < 0 || count > (size - at) / RECORD_SIZE) {
            table_cut(kind_names[kind], count, at, size);
            return false;
        }
        std::vector<attr_def> &defs = t->defs[kind];
        defs.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i, at += RECORD_SIZE) {
            const unsigned char *r = data + at;
            attr_def &d = defs[size_t(i)];
            copy_field(d.added_by, r, 8, ebcdic);
            d.number = util_get_be_int(r + 8);
            // Bytes 16 to 23 depend on the kind: a discrete record has its value count there, a
            // numeric one its unit. The text at 40 with its 80 bytes ends the record at 120.
            if (kind == KIND_DISCRETE)
                d.value_count = util_get_be_int(r + 16);
            if (kind == KIND_NUMERIC)
                copy_field(d.unit, r + 16, 8, ebcdic);
            copy_field(d.ident, r + 24, 16, ebcdic);
            copy_field(d.text, r + 40, 80, ebcdic);
        }
    }
    // The blocks carry no number that is read here; they are matched by order alone, so each
    // definition with values must move at on by its block, and one without values takes no bytes.
    for (attr_def &d : t->defs[KIND_DISCRETE]) {
        if (d.value_count <= 0)
            continue;
        // One value takes 80 bytes, two or more take 152. The first text lies at 8 to 77 and the
        // second at 80 to 149, both inside the block tested below. No more than two values are
        // kept.
        int64_t block = d.value_count == 1 ? 80 : 152;
        if (at + block > size) {
            table_cut("discrete values", d.number, at, size);
            return false;
        }
        copy_field(d.value1, data + at + 8, 70, ebcdic);
        if (d.value_count >= 2)
            copy_field(d.value2, data + at + 80, 70, ebcdic);
        at += block;
    }
    return true;
}

void print_table(const attribute_table &t)
{
    progress_info("Info: Attribute read table\n");
    progress_info("Info: %d Discrete values\n", int(t.defs[KIND_DISCRETE].size()));
    int i = 0;
    for (const attr_def &d : t.defs[KIND_DISCRETE]) {
        progress_info("Info: Discrete Attribute %d Number %d\n", i++, d.number);
        progress_info("Info: Discrete Added by %s\n", d.added_by);
        progress_info("Info: Discrete Ident %s\n", d.ident);
        progress_info("Info: Discrete Value %s\n", d.text);
        progress_info("Info: Discrete Attribute comments %d\n", d.value_count);
        if (d.value_count > 0)
            progress_info("Info: Discrete Comment 1 %s\n", d.value1);
        if (d.value_count > 1)
            progress_info("Info: Discrete Comment 2 %s\n", d.value2);
    }
    progress_info("Info: %d Numeric values\n", int(t.defs[KIND_NUMERIC].size()));
    i = 0;
    for (const attr_def &d : t.defs[KIND_NUMERIC]) {
        progress_info("Info: Numeric Attribute %d Number %d\n", i++, d.number);
        progress_info("Info: Numeric Added by %s\n", d.added_by);
        progress_info("Info: Numeric Ident %s\n", d.ident);
        progress_info("Info: Numeric Comment %s\n", d.text);
        progress_info("Info: Numeric Unit %s\n", d.unit);
    }
    for (int kind : {KIND_ALPHA, KIND_BINARY}) {
        const char *name = kind_names[kind];
        progress_info("Info: %d %s values\n", int(t.defs[kind].size()), name);
        i = 0;
        for (const attr_def &d : t.defs[kind]) {
            progress_info("Info: %s Attribute %d Number %d\n", name, i++, d.number);
            progress_info("Info: %s Added by %s\n", name, d.added_by);
            progress_info("Info: %s Ident %s\n", name, d.ident);
            progress_info("Info: %s Value %s\n", name, d.text);
        }
    }
}

// Sub-record 280 of the project element that the master workspace's entry
// names; null when the model has none.
unsigned char *project_table_record(int *length)
{
    *length = 0;
    // Follows a chain: the word at 648 of the model block gives the master entry, counted from 1,
    // and its 8-byte index entry gives the project element. For master 3 the word is read at 2 * 8
    // + 24 = 40. The caller frees the record returned.
    int32_t master = 0, word = 0;
    if (cat_read_word(CAT_BLOCK_MODEL, 648, &master) != 0 || master <= 0 ||
        cat_read_word(CAT_BLOCK_INDEX, int64_t(master - 1) * 8 + 24, &word) != 0)
        return nullptr;
    // Only the low 24 bits are the element number, so 0x01000005 means element 5. The type is
    // checked before the number is used to find data.
    int32_t project = word & 0xFFFFFF;
    if (project <= 0 || get_cat_ent_type((project - 1) * 2) != PROJECT_ELEMENT)
        return nullptr;
    // Element numbers count from 1 while the offsets start at 0: element 5 has its type at 8 and
    // its data pointer at 32.
    int data = get_cat_data_ptr((project - 1) * 8);
    if (data < 0)
        return nullptr;
    int status = 0;
    return read_cat_sub_record(data, TABLE_SUB_RECORD, 1, length, &status);
}

// Reads the table on the first lookup. After a failed read the lists are empty and state is -1, so
// each lookup gives null without another try. With a number defined twice, the first definition
// counts.
const attr_def *find_def(int kind, int number)
{
    if (g_table.state == 0)
        read_cat_attribute_table();
    for (const attr_def &d : g_table.defs[kind])
        if (d.number == number)
            return &d;
    return nullptr;
}

// The target must hold CAT_ATTR_TEXT_SIZE bytes; a longer text is cut and still ends with a NUL.
void copy_text(char *to, const char *from)
{
    snprintf(to, CAT_ATTR_TEXT_SIZE, "%s", from);
}

// The DATA byte offset of an element (0: the current workspace).
int element_data(int element)
{
    // A negative result means there is no data, which read_entries treats as an element without
    // attributes.
    if (element != 0)
        return cat_record_of(element);
    int wsp = 0;
    get_cat_cur_wsp(&wsp);
    return wsp > 0 ? get_cat_data_ptr((wsp - 1) * 8) : -1;
}

// One attribute entry of an element: its number and where its value lies.
struct attr_entry {
    int32_t number;
    // An offset into the copy that read_entries fills, so an entry is of use only together with
    // that copy.
    int64_t at;    // entry start in the sub-record
    int32_t text;  // alphanumeric: the text's length
};

// The entries of one kind (1 to 4) on the element, walked within their
// sub-record. 0 (none without the sub-record), or CAT_ATTR_DAMAGED after
// an error line when an entry runs past the sub-record.
int read_entries(int element, int kind, std::vector<attr_entry> &out, std::vector<unsigned char> &bytes)
{
    out.clear();
    bytes.clear();
    int data = element_data(element);
    if (data < 0)
        return 0;
    int length = 0, status = 0;
    // Kinds 1 to 4 lie in sub-records 52 to 55.
    unsigned char *record = read_cat_sub_record(data, 51 + kind, 1, &length, &status);
    if (!record)
        return 0;
    // The record is copied so that it can be freed at once, and the entry offsets then refer to
    // the copy in bytes.
    bytes.assign(record, record + length);
    free(record);
    // Numeric and binary entries take 16 bytes, the others 8, with the text of an alphanumeric
    // entry following its 8 bytes.
    int64_t width = (kind == 2 || kind == 4) ? 16 : 8;
    // A rest shorter than one entry ends the walk without an error. Each step is at least 8 bytes,
    // so the loop comes to an end.
    for (int64_t at = 0; at + width <= length;) {
        attr_entry e = {util_get_be_int(&bytes[size_t(at)]), at, 0};
        int64_t step = width;
        if (kind == 3) {
            e.text = util_get_be_int(&bytes[size_t(at) + 4]);
            // The text fills (n + 8) / 8 double words after the entry.
            int64_t dw = e.text > 0 ? (int64_t(e.text) + 8) / 8 : 0;
            if (e.text < 0 || at + width + dw * 8 > length) {
                progress_error(
                    "Error: Alphanumeric attribute %d of element %d runs past its "
                    "sub-record (%d bytes) - attributes of the element not read\n",
                    e.number, element, length);
                translator_options.read_status = 1;
                // Entries already found are dropped too, so a caller gets either the full list or
                // none.
                out.clear();
                return CAT_ATTR_DAMAGED;
            }
            step += dw * 8;
        }
        out.push_back(e);
        at += step;
    }
    return 0;
}

// type says what value points to: 't' a string, 'i' an int, anything else a double, so letter and
// pointer have to agree. A null entry, name or string adds nothing and still gives 0; for the
// numbers value must not be null.
int add_user_attribute(gco_data *entry, const char *name, char type, const void *value)
{
    if (!entry || !name)
        return 0;
    // Names longer than 80 characters are cut.
    char cut[81];
    snprintf(cut, sizeof cut, "%s", name);
    bool debug = translator_options.debug_level == 5;
    switch (type) {
    case 't': {
        const char *text = static_cast<const char *>(value);
        if (!text)
            return 0;
        // User attributes share one attribute number, so only the name tells them apart.
        add_text_attribute_k_u(entry, 0, USER_ATTRIBUTE, cut, text, 'u');
        if (debug)
            progress_info("INFO: Added Attibute %s %s\n", cut, text);
        break;
    }
    case 'i':
        add_int_attribute_k_u(entry, 0, USER_ATTRIBUTE, cut, *static_cast<const int *>(value), 'u');
        if (debug)
            progress_info("INFO: Added Attibute %s %d\n", cut, *static_cast<const int *>(value));
        break;
    default:
        add_double_attribute_k_u(entry, 0, USER_ATTRIBUTE, cut, *static_cast<const double *>(value), 'u');
        if (debug)
            progress_info("INFO: Added Attibute %s %g\n", cut, *static_cast<const double *>(value));
        break;
    }
    return 0;
}

// The ident and text of a definition of the kind.
void ident_and_text(int kind, int number, char *ident, char *text, int *ier)
{
    // For an unknown number only ier is set; ident and text keep what they held.
    const attr_def *d = find_def(kind, number);
    *ier = d ? 0 : CAT_ATTR_UNDEFINED;
    if (d) {
        copy_text(ident, d->ident);
        copy_text(text, d->text);
    }
}

}  // namespace

void read_cat_attribute_table(void)
{
    // A table already read is kept, and a failed read is not repeated until
    // free_cat_attribute_table sets the state back to 0.
    if (g_table.state != 0)
        return;
    // Filled locally and copied to g_table only when complete, so a table cut short does not leave
    // half its definitions behind.
    attribute_table t;
    bool ebcdic = translator_options.mvs != 0;
    int length = 0;
    unsigned char *record = project_table_record(&length);
    bool parsed = false;
    if (record) {
        // A record in the model settles the source: if it is too short or damaged the read fails,
        // and the site file is not tried.
        if (length < MODEL_TABLE_START)
            table_cut("project record", length, MODEL_TABLE_START, length);
        else
            parsed = parse_table(record, length, MODEL_TABLE_START, ebcdic, &t);
        free(record);
        if (!parsed)
            translator_options.read_status = 1;
    } else if (translator_options.read_props_file && translator_options.read_props_file[0]) {
        const char *site = translator_options.read_props_file;
        progress_info("Info: Attribute read failed to locate Proj Model True record\n");
        progress_info(
            "      Getting attribute map from defined project site .Attribute.project "
            "file\n%s\n",
            site);
        size_t size = 0;
        // A site file is a regular file of settings size: a FIFO or a
        // device under its name would hold or flood the run.
        int why = UTIL_OPEN_CANNOT;
        char *file = util_read_settings_file(site, &size, &why);
        // Without a file, why separates three cases: it could not be opened, it was refused for
        // the reason util_open_refusal words, or it was opened but could not be read.
        if (!file && why == UTIL_OPEN_CANNOT) {
            progress_error("Error: Specified attribute file %s doesn't exist\n", site);
        } else if (!file && why != UTIL_OPEN_OK) {
            progress_error("Error: Specified attribute file %s %s - not read\n", site, util_open_refusal(why));
        } else if (!file) {
            progress_error("Error: Failed to read attribute file %s\n", site);
        } else if (size < SITE_TABLE_START) {
            table_cut("site file header", int(size), SITE_TABLE_START, int64_t(size));
        } else {
            // The mvs option applies to the model only; the site file is taken without EBCDIC
            // conversion.
            parsed = parse_table(reinterpret_cast<unsigned char *>(file), int64_t(size), SITE_TABLE_START, false, &t);
        }
        free(file);
        // read_status is set when a table was there or named but could not be used. Having neither
        // source gives the messages alone.
        if (!parsed)
            translator_options.read_status = 1;
    } else {
        progress_info("Info: Attribute read failed to locate Proj Model True record\n");
        progress_info("      and no project site file .Attribute.project defined\n");
    }
    if (!parsed) {
        // State -1 with empty lists makes later lookups come back undefined at once.
        g_table = attribute_table();
        g_table.state = -1;
        progress_error("Error: Failed to read attribute table\n");
        return;
    }
    g_table = t;
    g_table.state = 1;
    print_table(g_table);
}

// Only reports the state and does not start a read, so 0 is the answer until a first lookup or a
// direct read.
int get_cat_attribute_table_state(void)
{
    return g_table.state;
}

// Back to state 0, so the next lookup reads the table again, which is needed when another model is
// loaded.
void free_cat_attribute_table(void)
{
    g_table = attribute_table();
}

// One step of a walk over an element's attributes of a kind from 1 to 4: previous 0 asks for the
// first number, and each answer is passed in again. With entries 12 and 30 the calls give 12, then
// 30, then end 1. Another kind, no entries or a damaged sub-record leave end at 1, the last with
// ier set.
void get_cat_next_attribute(int element, int kind, int previous, int *next, int *end, int *ier)
{
    *next = 0;
    *end = 1;
    *ier = 0;
    if (kind < 1 || kind > 4)
        return;
    std::vector<attr_entry> entries;
    std::vector<unsigned char> bytes;
    *ier = read_entries(element, kind, entries, bytes);
    if (*ier != 0 || entries.empty())
        return;
    size_t i = 0;
    if (previous != 0) {
        // A previous number that is not on the element runs i past the end, which the test below
        // turns into the end of the walk.
        while (i < entries.size() && entries[i].number != previous)
            ++i;
        ++i;  // the one after it
    }
    if (i < entries.size()) {
        *next = entries[i].number;
        *end = 0;
    }
}

void get_discrete_attribute_def(int number, int *value_count, char *ident, char *text, int *ier)
{
    const attr_def *d = find_def(KIND_DISCRETE, number);
    *ier = d ? 0 : CAT_ATTR_UNDEFINED;
    *value_count = d ? d->value_count : 0;
    if (d) {
        copy_text(ident, d->ident);
        copy_text(text, d->text);
    }
}

void get_discrete_attribute_value(int number, int i, char *text, int *ier)
{
    const attr_def *d = find_def(KIND_DISCRETE, number);
    // i counts from 1 and has to stay within both the definition's count and the two values kept.
    // For a refused i text is left as it was.
    if (!d || i < 1 || i > 2 || i > d->value_count) {
        *ier = CAT_ATTR_UNDEFINED;
        return;
    }
    *ier = 0;
    copy_text(text, i == 1 ? d->value1 : d->value2);
}

// unit, ident and comment are written only when ier is 0, so a caller has to look at ier first.
void get_numeric_attribute_def(int number, char *unit, char *ident, char *comment, int *ier)
{
    const attr_def *d = find_def(KIND_NUMERIC, number);
    *ier = d ? 0 : CAT_ATTR_UNDEFINED;
    if (d) {
        copy_text(unit, d->unit);
        copy_text(ident, d->ident);
        copy_text(comment, d->text);
    }
}

void get_alphanumeric_attribute_def(int number, char *ident, char *text, int *ier)
{
    ident_and_text(KIND_ALPHA, number, ident, text, ier);
}

void get_binary_attribute_def(int number, char *ident, char *text, int *ier)
{
    ident_and_text(KIND_BINARY, number, ident, text, ier);
}

// An element without the attribute leaves found 0, value unwritten and ier 0; ier is set only for
// a damaged sub-record.
void get_cat_numeric_value(int element, int number, int *found, double *value, int *ier)
{
    *found = 0;
    std::vector<attr_entry> entries;
    std::vector<unsigned char> bytes;
    *ier = read_entries(element, 2, entries, bytes);
    for (const attr_entry &e : entries) {
        if (e.number != number)
            continue;
        // The value fills the second half of the 16-byte entry, which read_entries has found to
        // lie within the record.
        const unsigned char *v = &bytes[size_t(e.at) + 8];
        int32_t high = util_get_be_int(v), low = util_get_be_int(v + 4);
        // Both words 0 or both all ones: no value given, taken as 0.
        bool empty = (high == 0 && low == 0) || (high == -1 && low == -1);
        *value = empty ? 0.0 : util_read_model_double(v);
        *found = 1;
        return;
    }
}

void get_cat_alphanumeric_value(int element, int number, int *found, char *text, int *ier)
{
    *found = 0;
    std::vector<attr_entry> entries;
    std::vector<unsigned char> bytes;
    *ier = read_entries(element, 3, entries, bytes);
    for (const attr_entry &e : entries) {
        if (e.number != number)
            continue;
        if (e.text > 0) {
            // One byte is kept for the NUL, so a longer text is cut to CAT_ATTR_TEXT_SIZE - 1
            // characters. An entry with an empty text leaves found at 0.
            int n = e.text < CAT_ATTR_TEXT_SIZE - 1 ? e.text : CAT_ATTR_TEXT_SIZE - 1;
            memcpy(text, &bytes[size_t(e.at) + 8], size_t(n));
            text[n] = '\0';
            // Only the n bytes copied are converted, which leaves the NUL behind them alone.
            if (translator_options.mvs)
                util_ebcdic_ascii(text, n, EBCDIC_TO_ASCII);
            *found = 1;
        }
        return;
    }
}

int add_cat_text_attribute(gco_data *entry, const char *name, const char *text)
{
    return add_user_attribute(entry, name, 't', text);
}

// The address of the parameter is enough, since add_user_attribute reads the value before it
// returns.
int add_cat_int_attribute(gco_data *entry, const char *name, int value)
{
    return add_user_attribute(entry, name, 'i', &value);
}

int add_cat_double_attribute(gco_data *entry, const char *name, double value)
{
    return add_user_attribute(entry, name, 'd', &value);
}
