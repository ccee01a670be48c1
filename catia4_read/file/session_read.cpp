// Reading a CATIA V4 session file: the model references of its master
// workspace with their chains of placed instances collected first, then
// every model read once into the store as a DETAIL and one DITTO made per
// instance, or the instances exploded with offditto.
#include "catia4_read/file/session_read.h"

#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/component_models.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/session_file.h"
#include "frame/log/run_log.h"
#include "frame/log/search_paths.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "gco/transforms/detail_explosion.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {
enum { SUB_MODEL_REFERENCE = 16381, SUB_PLACEMENT = 8385, PATH_SIZE = 4096 };

// Owns one buffer from the ses_read functions and frees it on scope exit. Copying a holder would
// free the same bytes twice, so holders are passed by pointer or reference. A reader overwrites
// bytes without freeing, so each call needs a fresh holder.
struct buffer_holder {
    unsigned char *bytes = nullptr;
    long size = 0;
    ~buffer_holder() { free(bytes); }
};

// The session's INDEX read once: element number to INDEX pointer, INDEX
// pointer to DATA pointer, and the entry count that bounds every chain.
struct session_index {
    // True once an INDEX entry with element number 0 is met. Chain links are then INDEX pointers
    // themselves, and neither map is consulted.
    bool identity = false;
    std::unordered_map<long, long> pointer_of;  // element number -> INDEX pointer
    std::unordered_map<long, long> data_of;     // INDEX pointer -> DATA pointer
    long entries = 0;
};

// Big-endian halfword taken as unsigned, so FF FE gives 65534 and not -2. The caller must have
// checked that at + 2 lies inside the buffer.
long half(const unsigned char *b, long at)
{
    return (long)(uint16_t)util_get_be_short(b + at);
}

// Turns a chain link into an INDEX pointer. An unknown number gives 0, which read_index_entry
// refuses because pointers start at 1.
long entry_of(const session_index &x, long number)
{
    if (x.identity)
        return number;
    auto at = x.pointer_of.find(number);
    return at == x.pointer_of.end() ? 0 : at->second;
}

void build_index(session_index &x)
{
    // Pointers count units of 8 bytes from 1, so a section of 800 bytes has pointers 1 to 100.
    const long end = ses_index_length() / 8;
    for (long p = 1; p <= end;) {
        buffer_holder e;
        e.bytes = ses_read_model_entry(p, &e.size);
        if (!e.bytes)
            break;
        // A zero length marks the unused tail of the section (the padding up
        // to the record end), not an entry: its zero element number must not
        // switch a numbered INDEX to identity mode.
        const long length = labs(long(e.bytes[1]) - long(e.bytes[2])) * 256 + e.bytes[2];
        if (length <= 0)
            break;
        // The word at byte 36 is the element number. A single zero switches the whole session to
        // identity mode, and numbers mapped before it are then ignored.
        const long r = util_get_be_int(e.bytes + 36);
        if (r == 0)
            x.identity = true;
        // emplace keeps the first entry when an element number occurs twice.
        if (!x.identity)
            x.pointer_of.emplace(r, p);
        ++x.entries;
        // The length is in the same 8-byte units as the pointer. With bytes 1 and 2 holding 3 and
        // 2 it is 1 * 256 + 2 = 258, so an entry at 1 is followed by one at 259.
        p += length;
    }
    // One walk over DATA: each element names its INDEX entry in word 0.
    const long data_end = ses_data_length() / 8;
    for (long p = 1; p <= data_end;) {
        buffer_holder d;
        d.bytes = ses_read_ptr_entry(p, &d.size);
        // An element shorter than 8 bytes has no word 0 to read and would advance p by 0, which
        // would never end the loop.
        if (!d.bytes || d.size < 8)
            break;
        x.data_of.emplace((long)util_get_be_int(d.bytes), p);
        p += d.size / 8;
    }
}

// Resolves a link and reads its entry. The 44 bytes demanded here let callers read the fixed
// fields up to the halfword at 42 without further checks.
bool read_index_entry(const session_index &x, long number, buffer_holder *e, long *pointer)
{
    *pointer = entry_of(x, number);
    if (*pointer <= 0)
        return false;
    e->bytes = ses_read_model_entry(*pointer, &e->size);
    return e->bytes != nullptr && e->size >= 44;
}

bool read_data_element(const session_index &x, long index_pointer, const buffer_holder &entry, buffer_holder *d)
{
    long p;
    if (x.identity) {
        // In identity mode the entry itself carries the DATA pointer in bytes 22 and 24: values 1
        // and 44 give 1 * 256 + 44 = 300.
        p = long(entry.bytes[22]) * 256 + entry.bytes[24];
    } else {
        auto at = x.data_of.find(index_pointer);
        if (at == x.data_of.end())
            return false;
        p = at->second;
    }
    d->bytes = ses_read_ptr_entry(p, &d->size);
    // 24 bytes cover the sub-record count at byte 10 and the header of the first sub-record at 16
    // to 23, which find_sub_record and element_name rely on.
    return d->bytes != nullptr && d->size >= 24;
}

// The sub-record of the kind: its data and length in bytes; null when none.
const unsigned char *find_sub_record(const buffer_holder &d, int kind, long *length)
{
    // Sub-records start at byte 16, each with an 8-byte header: its kind in the halfword at 2 and
    // its length, header included, in doublewords in the word at 4. A length of 4 means 24 bytes
    // of data and the next header 32 bytes on.
    const long count = half(d.bytes, 10);
    long at = 16;
    for (long i = 0; i < count && at + 8 <= d.size; ++i) {
        const long dw = util_get_be_int(d.bytes + at + 4);
        // A length of zero or less would stall the walk or turn it back, and one past the
        // element's end would hand out data outside the buffer. Either ends the search as if the
        // kind were absent.
        if (dw <= 0 || at + 8 * dw > d.size)
            return nullptr;
        if (half(d.bytes, at + 2) == kind) {
            *length = 8 * dw - 8;
            return d.bytes + at + 8;
        }
        at += 8 * dw;
    }
    return nullptr;
}

// Strips the blanks and zero bytes that pad a fixed-length text at its end. A negative length
// gives an empty string.
std::string trimmed(const unsigned char *text, long n)
{
    std::string s(reinterpret_cast<const char *>(text), size_t(n > 0 ? n : 0));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

// The element's name: the data of its first sub-record.
std::string element_name(const buffer_holder &d)
{
    // Byte 20 is the length word of the sub-record at 16, whatever its kind. A length of 3
    // doublewords gives 16 characters from byte 24, before trimming.
    const long dw = util_get_be_int(d.bytes + 20);
    const long n = 8 * (dw - 1);
    if (n <= 0 || 24 + n > d.size)
        return "";
    return trimmed(d.bytes + 24, n);
}

// A text with a halfword length at p inside the area of e bytes.
bool area_text(const unsigned char *area, long e, long p, std::string *out)
{
    // On failure *out stays as it was, which lets model_reference ignore a missing directory. A
    // length of 0 succeeds with an empty text.
    if (p < 0 || p + 2 > e)
        return false;
    const long n = half(area, p);
    if (p + 2 + n > e)
        return false;
    *out = trimmed(area + p + 2, n);
    return true;
}

// The model name and directory of a model-reference element.
bool model_reference(const buffer_holder &d, std::string *name, std::string *directory)
{
    long e = 0;
    const unsigned char *area = find_sub_record(d, SUB_MODEL_REFERENCE, &e);
    if (!area)
        return false;
    long file_at = -1, nick_after = -1;
    // Tags are looked for on 4-byte steps. TYPEC1 followed by FILE ends the scan. TYPEC1 followed
    // by SPOL ends it only when a NICK has been seen; otherwise both tags are stepped over. A
    // later NICK replaces an earlier one.
    for (long o = 0; o < e; o += 4) {
        if (o < e - 6 && memcmp(area + o, "TYPEC1", 6) == 0) {
            if (o + 8 < e - 4 && memcmp(area + o + 8, "FILE", 4) == 0) {
                file_at = o + 8;
                break;
            }
            if (o + 8 < e - 4 && memcmp(area + o + 8, "SPOL", 4) == 0) {
                if (nick_after >= 0)
                    break;
                o += 8;
            }
        } else if (o < e - 4 && memcmp(area + o, "NICK", 4) == 0) {
            nick_after = o + 4;
        }
    }
    name->clear();
    directory->clear();
    // A NICK takes precedence even when a FILE tag was found too. It gives only a name, so the
    // directory stays empty and the model is sought through the search list and the session's
    // folder.
    if (nick_after >= 0)
        return area_text(area, e, nick_after + 2, name) && !name->empty();
    if (file_at < 0 || file_at + 16 > e)
        return false;
    // The halfword h shifts the fields behind it. With file_at 8 and h 6, the name length is at 36
    // and its text at 38; a name of 5 bytes then puts the directory length at 49.
    const long h = half(area, file_at + 14);
    if (!area_text(area, e, file_at + h + 22, name))
        return false;
    // This read is in bounds because area_text has just accepted the same position.
    const long n = half(area, file_at + h + 22);
    area_text(area, e, file_at + h + n + 30, directory);
    return !name->empty();
}

// Without a sub-record long enough for twelve doubles, placement keeps the values the caller
// passed in.
void read_placement(const buffer_holder &d, double placement[12])
{
    long e = 0;
    const unsigned char *sub = find_sub_record(d, SUB_PLACEMENT, &e);
    if (!sub || e < 40 + 96)
        return;
    // The doubles start 48 bytes after the start of the sub-record. They are
    // raw file bytes, never converted on the way in, so an MVS session's
    // IBM hexadecimal reals are converted here.
    for (int i = 0; i < 12; ++i)
        placement[i] = util_read_model_double(sub + 40 + 8 * i);
}

// Replaces blanks and slashes, so the name stays a single path component. The result serves as
// file name, detail tag and the text compared with component_name, so all three must use this
// form.
std::string substituted(const std::string &name)
{
    std::string s = name;
    for (char &c : s) {
        if (c == ' ')
            c = char(0xB1);
        else if (c == '/')
            c = char(0xB4);
    }
    return s;
}

char *heap_text(const std::string &s)
{
    return copy_component_text(s.c_str(), int(s.size()));
}

// Collects the instances of the model-reference elements of the master
// workspace. False when the walk could not start.
bool collect_references(const session_index &x, std::vector<component_ref *> *refs)
{
    // Needs the session block still open. The head is an INDEX pointer; the chain may come back to
    // it or to the master's element number, so the loop below stops at both, as well as at 0.
    const long master = ses_ira()[SES_MASTER_WORKSPACE];
    buffer_holder m;
    m.bytes = ses_get_model_entry(SES_MASTER_WORKSPACE, &m.size);
    if (!m.bytes || m.size < 44) {
        progress_error("Error failed to read master work space record\n");
        return false;
    }
    if (labs(long(m.bytes[33]) - long(m.bytes[34])) * 256 + m.bytes[34] < 2) {
        progress_error("Error < 2 extra ptrs on mwsp record\n");
        return false;
    }
    const long master_number = util_get_be_int(m.bytes + 36);
    std::unordered_set<long> seen;
    long u = x.identity ? half(m.bytes, 42) + m.bytes[42] : half(m.bytes, 42);
    for (long steps = 0; u != 0 && u != master && u != master_number; ++steps) {
        // Two guards end a damaged chain: a link met before, and more steps than the INDEX has
        // entries. What was collected up to then is kept and still processed.
        if (steps > x.entries || !seen.insert(u).second) {
            progress_error("Error: the workspace chain of the session loops at element %ld\n", u);
            translator_options.read_status = 1;
            break;
        }
        buffer_holder e;
        long pointer = 0;
        if (!read_index_entry(x, u, &e, &pointer)) {
            progress_error("Error failed to read record\n");
            translator_options.read_status = 1;
            break;
        }
        // Only reported: the entry is used all the same.
        if (labs(long(e.bytes[33]) - long(e.bytes[34])) * 256 + e.bytes[34] < 2)
            progress_error("Error < 2 extra ptrs on record\n");
        buffer_holder d;
        std::string name, directory;
        // An element on the chain that is no model reference, or whose DATA cannot be read, is
        // passed over and the walk goes on.
        if (read_data_element(x, pointer, e, &d) && model_reference(d, &name, &directory)) {
            const std::string ref_name = element_name(d);
            // A new set for each reference, since the loop check concerns one instance chain. The
            // chain starts at the reference's own field at 30 and runs through the same field of
            // each instance until it returns to the reference. If 12 leads to 20, 20 to 21 and 21
            // to 12, reference 12 has two instances.
            std::unordered_set<long> instances;
            long v = x.identity ? long(e.bytes[30]) * 256 + e.bytes[32] : half(e.bytes, 30);
            for (long k = 0; v != 0 && v != u; ++k) {
                if (k > x.entries || !instances.insert(v).second) {
                    progress_error("Error: the instance chain of %s loops at element %ld\n", name.c_str(), v);
                    translator_options.read_status = 1;
                    break;
                }
                buffer_holder ie, id;
                long ip = 0;
                if (!read_index_entry(x, v, &ie, &ip) || !read_data_element(x, ip, ie, &id)) {
                    progress_error("Error failed to read record\n");
                    translator_options.read_status = 1;
                    break;
                }
                component_ref *c = create_component_ref();
                // The references gathered so far remain in *refs, and read_cat_session processes
                // and frees them.
                if (!c)
                    return false;
                c->model_location = heap_text(substituted(name));
                // A null qualifier means no directory was stored; read_reference_model then skips
                // the session's own folder candidate.
                c->qualifier = directory.empty() ? nullptr : heap_text(directory);
                c->ref_name = heap_text(ref_name);
                c->instance_name = heap_text(element_name(id));
                read_placement(id, c->placement);
                refs->push_back(c);
                v = x.identity ? long(ie.bytes[30]) * 256 + ie.bytes[32] : half(ie.bytes, 30);
            }
        }
        u = x.identity ? half(e.bytes, 42) + e.bytes[42] : half(e.bytes, 42);
    }
    return true;
}

// Reads the model of a reference; the last candidate tried in *tried.
bool read_reference_model(const component_ref *c, const std::string &home, std::vector<int32_t> *members,
                          gco_block *store, std::string *tried)
{
    // Candidates are tried in order: the stored directory, the search list, then the session's
    // folder. With only_search_path just the list is used. The first one that reads without error
    // wins.
    translator_option_state *o = &translator_options;
    const std::string file = std::string(c->model_location) + ".model";
    std::vector<std::string> candidates;
    char joined[PATH_SIZE];
    if (c->qualifier && !o->only_search_path) {
        // A relative folder is the session's own business: it is taken
        // from the session's folder, never from where the run started.
        std::string folder = c->qualifier;
        if (!folder.empty() && folder[0] != '/' && folder[0] != '\\' && !home.empty())
            folder = home + "/" + folder;
        if (join_component_path(folder.c_str(), file.c_str(), joined, sizeof joined) == 0)
            candidates.push_back(joined);
    }
    const search_path_list *list = component_search_list();
    for (int i = 0; i < list->count; ++i)
        if (join_component_path(list->items[i], file.c_str(), joined, sizeof joined) == 0)
            candidates.push_back(joined);
    if (!o->only_search_path && join_component_path(home.c_str(), file.c_str(), joined, sizeof joined) == 0)
        candidates.push_back(joined);
    const int mode = o->component_mode;
    for (const std::string &candidate : candidates) {
        if (check_component_path(candidate.c_str(), home.c_str()) != 0 ||
            confine_component_candidate(candidate.c_str(), home.c_str()) != 0)
            continue;
        *tried = candidate;
        // The model is read with component_mode at 0, and the mode is put back after each attempt,
        // whether it succeeded or not.
        o->component_mode = 0;
        const int r = read_component_model_catia("dummy", candidate.c_str(), members, store, nullptr, 0);
        o->component_mode = mode;
        if (r == 0)
            return true;
    }
    progress_error("Error: Failed to locate catia model\n");
    progress_error("%s\n", c->model_location);
    screen_print("    Error Locating: %s\n", c->model_location);
    o->read_status = 1;
    return false;
}

void process_references(std::vector<component_ref *> &refs, const std::string &home, gco_block *store)
{
    translator_option_state *o = &translator_options;
    // When a component is selected, the first reference whose location matches component_name is
    // read straight into the store, with no detail or ditto. Further instances of it are skipped.
    const bool selecting = o->component_mode != 0;
    bool selected_done = false;
    for (component_ref *c : refs) {
        // Taken before the model is read, so that first + 1 marks where this reference's entities
        // begin: with 120 entities in the store it is 121.
        const int32_t first = store->num_ents;
        if (selecting) {
            if (selected_done || !o->component_name || strcmp(c->model_location, o->component_name) != 0)
                continue;
            selected_done = true;
            std::vector<int32_t> members;
            std::string tried;
            read_reference_model(c, home, &members, store, &tried);
            continue;
        }
        // The detail's tag is the model location, so later instances of a model reuse the detail
        // and add only a ditto.
        int d = find_detail_by_tag(store, c->model_location);
        if (d < 0) {
            progress_info(" Leaf node %s %s%s%s\n", c->model_location, c->qualifier ? c->qualifier : "", "\\",
                          c->model_location);
            std::vector<int32_t> members;
            std::string tried;
            // The result is not tested. A model that could not be read has set read_status, and
            // its detail is still made, so later instances do not search for the file again.
            read_reference_model(c, home, &members, store, &tried);
            d = add_component_detail(store, members, first + 1, c->model_location);
            if (d < 0) {
                progress_error("Error failed to malloc enough memory for gco block\n");
                return;
            }
            progress_read_ents("Add detail %d %s\n", d, c->model_location);
            progress_continue("   containing %d dittos ", (int)members.size());
            for (int32_t m : members)
                progress_continue("%d ", m);
            progress_continue("\n");
            // Empty when no candidate passed the path checks. After failed reads it names the last
            // file tried.
            if (!tried.empty()) {
                add_file_info_attributes(tried.c_str(), store->gco_data, d);
                if (add_text_attribute(store->gco_data, d, ATTR_REFASSYNAME, "REFASSYNAME", tried.c_str()) != 0)
                    progress_error("Error creating REFASSYNAME attribute for detail %s\n", c->model_location);
            }
            if (add_text_attribute(store->gco_data, d, ATTR_MPARTNAME, "MPARTNAME", c->model_location) != 0)
                progress_error("Error creating MPARTNAME attribute for detail %s\n", c->model_location);
        }
        const int ditto = add_component_ditto(store, d, c->placement, int('n'), first + 1, c->instance_name);
        if (ditto >= 0)
            progress_read_ents("Add ditto %d %s inst detail %d %s in file %s\n", ditto,
                               c->instance_name ? c->instance_name : "", d, c->ref_name ? c->ref_name : "",
                               c->model_location);
    }
}

}  // namespace

int read_cat_session(const char *path, gco_block *store)
{
    translator_option_state *o = &translator_options;
    if (prepare_component_store(store, "Error in memory allocation for CATSES read - insufficient memory\n") != 0) {
        o->read_status = 1;
        return -1;
    }
    // offditto is held at 1 while models are read and dittos made. Its remembered value is
    // restored before the decision below, where 0 means that the finished structure is exploded.
    const int remembered = o->offditto;
    o->offditto = 1;
    std::vector<component_ref *> refs;
    const int opened = open_cat_session(path);
    if (opened) {
        apply_component_selection_modes();
        component_search_list();
        session_index x;
        // The maps and the entry count must be complete before collect_references, which resolves
        // every link through them and bounds its loops by the count.
        build_index(x);
        collect_references(x, &refs);
    } else {
        progress_error("Error: %s is not a CATIA V4 session - not read\n", path);
    }
    // The session can be closed before any model is read, because each component_ref holds its own
    // texts and placement.
    close_cat_session();
    std::string home(path);
    const size_t slash = home.find_last_of('/');
    // The part before the last slash: "jobs/a.session" gives "jobs", and a bare file name gives
    // ".".
    home = slash == std::string::npos ? std::string(".") : home.substr(0, slash);
    process_references(refs, home, store);
    for (component_ref *c : refs)
        free_component_ref(&c);
    o->offditto = remembered;
    if (remembered == 0 && explode_dittos_gco_block(store) != 0) {
        progress_error("Error in Exploding structure\n");
        o->read_status = 1;
    }
    // A result of 0 does not mean that everything was read: a broken chain or an unlocated model
    // sets read_status to 1, yet the call succeeds as long as the store holds a live entity.
    if (!opened || !store_holds_live_entity(store)) {
        progress_error("Error: nothing was read from the session file %s\n", path);
        o->read_status = 1;
        return -1;
    }
    return 0;
}
