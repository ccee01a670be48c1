// Reading the models named by session and assembly files into the run's
// one store: each model once, through a temporary store appended whole, its
// standalone entries the members of a detail placed by dittos.
#include "catia4_read/file/component_models.h"
#include "catia4_read/driver/dittos.h"

#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "catia4_read/driver/model_read.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/search_paths.h"
#include "frame/log/signal_recovery.h"
#include "catia4_read/file/input_kind.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/reports/entity_listing.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unordered_map>

namespace {
// A TAG longer than any name of a model or product is cut here.
enum { CAT_TAG_TEXT_SIZE = 1024 };

// Reads each component model into a temporary store and appends it to the shared one only when the
// read gave 0, so a failed or interrupted read adds nothing there. The ids of the appended
// standalone entries go back to the caller as members, from which a DETAIL is made and then placed
// by a DITTO. g_components keeps the search folders and the tag index between calls;
// prepare_component_store resets both and so has to run before a new store is filled. The path
// functions join names and refuse those that lead outside the input's folder and the search
// folders.
struct component_state {
    search_path_list search{};
    bool search_loaded = false;
    // Details found by tag: the first of each TAG, entries scanned so far.
    const gco_block *tagged_store = nullptr;
    // Index of the first entry not looked at yet. Entries below it are not scanned again unless
    // the store changes or gets shorter.
    int32_t tags_scanned = 0;
    // The value is an entry index in tagged_store. It can go stale, so find_detail_by_tag checks
    // the entry before returning it.
    std::unordered_map<std::string, int32_t> details_by_tag;
};
component_state g_components;

// stat follows links, so a link to a regular file counts, while a folder or a device does not.
bool file_exists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The blanks of the path's last component as byte 0xB1, as CATIA V4 keeps
// blanks of model names on disk.
std::string with_blanks_substituted(const char *path)
{
    std::string p(path);
    // Folders keep their blanks: in "/a b/c d" the blank of "c d" alone is changed. A path without
    // a separator is taken whole as the name.
    size_t start = p.find_last_of("/\\");
    start = start == std::string::npos ? 0 : start + 1;
    for (size_t i = start; i < p.size(); ++i)
        if (p[i] == ' ')
            p[i] = char(0xB1);
    return p;
}

void report_signal(int sig)
{
    screen_print(" *******************************************\n");
    progress_error(" ******************************************* \n");
    printf("*** unknown signal error\n");
    progress_error("*** unknown signal error\n");
    screen_print("***  Signal %d Error Occured - EXITING\n", sig);
    progress_error("***  Signal %d Error Occured - EXITING\n", sig);
    screen_print(" ******************************************* \n\n");
    progress_error(" ******************************************* \n\n");
}

// Opens, reads and ends one model into tmp; the open status or get_cat_gco's.
int read_model_into(const std::string &path, gco_block *tmp, bool *opened)
{
    char title[MODEL_TITLE_SIZE + 1] = "";
    const int report = translator_options.debug_level == 1;
    if (open_model_by_title(title, path.c_str(), 0, report) != 0) {
        if (translator_options.debug_level != 0)
            progress_warning("Warning unable to open catia file\n%s\n", path.c_str());
        // *opened is still false here and there is nothing to close.
        return -1;
    }
    *opened = true;
    show_model_title(title);
    // With add_refassyname the model is opened and closed but its elements are not read: the
    // result is 0 and tmp stays empty, so the caller appends nothing.
    int r = 0;
    if (!translator_options.add_refassyname)
        r = get_cat_gco(tmp);
    // Closed whatever get_cat_gco returned, so that a failed read does not leave its model open
    // for the next one.
    close_cat_model(title);
    return r;
}

// Copies tmp behind the entries of store and then visits the new range alone. The ids put into
// members are therefore ids of store, not of tmp, and they are added to what the vector already
// holds.
void append_model(const char *code, const std::string &path, gco_block *tmp, std::vector<int32_t> *members,
                  gco_block *store)
{
    struct stat st;
    // Stays "0" when stat fails, so a detail gets its time attribute in that case too.
    char mtime[32] = "0";
    if (stat(path.c_str(), &st) == 0)
        snprintf(mtime, sizeof mtime, "%d", (int)st.st_mtime);
    // Has to be taken before the copy: with 40 entries in store and 3 in tmp, the new ones are 40
    // to 42.
    const int32_t first = store->num_ents;
    if (copy_gco_block(tmp, store) != 0) {
        progress_error("Error: the model %s could not be added to the store\n", path.c_str());
        translator_options.read_status = 1;
        return;
    }
    // Times and members are wanted only with offditto set and a code given. Otherwise the new
    // entries keep their usage and members is not touched.
    if (!translator_options.offditto || !code)
        return;
    for (int32_t i = first; i < store->num_ents; ++i) {
        gco_data &e = store->gco_data[i];
        if (!e.header)
            continue;
        if (e.header->entity_type == DETAIL) {
            add_mtime_attribute(store->gco_data, i, mtime);
            if (translator_options.debug_level != 0) {
                time_t t = (time_t)atol(mtime);
                char tag[CAT_TAG_TEXT_SIZE] = "";
                copy_tag_attribute(store->gco_data, i, tag, sizeof tag);
                progress_debug("DEBUG: set mtime %s for %s:%s\n", asctime(localtime(&t)), path.c_str(), tag);
            }
        }
        // Usage 'n' marks a standalone entry. It turns to 'g' because the entry now belongs to the
        // detail made from members; left at 'n' it would also stand by itself, unplaced.
        if (e.header->usage == 'n') {
            members->push_back(i);
            e.header->usage = 'g';
        }
    }
}
}  // namespace

// calloc leaves the text pointers null, which free_component_ref counts on for a half-filled
// record. The ones at 0, 4 and 8 make the three rows the identity, with the translation at 9 to 11
// left zero. Null when memory runs out.
component_ref *create_component_ref(void)
{
    component_ref *r = static_cast<component_ref *>(calloc(1, sizeof(component_ref)));
    if (r)
        r->placement[0] = r->placement[4] = r->placement[8] = 1.0;
    return r;
}

// The record owns its four texts, which must come from malloc as copy_component_text makes them.
// The caller's pointer is set to null, so a second call with the same address does nothing.
void free_component_ref(component_ref **address)
{
    if (!address || !*address)
        return;
    component_ref *r = *address;
    free(r->model_location);
    free(r->qualifier);
    free(r->ref_name);
    free(r->instance_name);
    free(r);
    *address = nullptr;
}

// The text need not be terminated, as length alone decides what is copied. A length of 0 or below
// gives an empty string without reading text. The caller frees the result, which is null only when
// malloc fails.
char *copy_component_text(const char *text, int length)
{
    if (length < 0)
        length = 0;
    char *t = static_cast<char *>(malloc(size_t(length) + 1));
    if (!t)
        return nullptr;
    if (length > 0)
        memcpy(t, text, size_t(length));
    t[length] = '\0';
    return t;
}

int prepare_component_store(gco_block *store, const char *error_line)
{
    free_search_paths(&g_components.search);
    g_components.search_loaded = false;
    // Cleared here because a new store may lie at the address of the last one, which the
    // comparison in find_detail_by_tag could not tell apart.
    g_components.tagged_store = nullptr;
    g_components.tags_scanned = 0;
    g_components.details_by_tag.clear();
    if (expand_gco_block(store, 1000) != 0) {
        progress_error("%s", error_line);
        return -1;
    }
    return 0;
}

// The list is read on first use and kept until prepare_component_store. The pointer leads into the
// shared state, so the caller must not free it or keep it beyond that reset.
const search_path_list *component_search_list(void)
{
    if (!g_components.search_loaded) {
        // Set before the read, so that a list that cannot be read is not tried again on each call;
        // it then counts as empty.
        g_components.search_loaded = true;
        if (get_search_paths("QX_CATIA_SEARCH_PATH", &g_components.search) < 0)
            free_search_paths(&g_components.search);
    }
    return &g_components.search;
}

// Gives the status of the open or the read, or COMPONENT_SIGNAL when a signal broke it off. With
// struct_read on, nothing is appended even after a good read.
int read_component_model_catia(const char *code, const char *path, std::vector<int32_t> *members, gco_block *store,
                               char *opened, int opened_size)
{
    translator_option_state *o = &translator_options;
    if (o->debug_level == 1)
        screen_print("%s\n", path);
    std::string name(path);
    // The name as written goes first. The substituted name is not tested again here: if it does
    // not exist either, the open fails and reports it.
    if (!file_exists(name.c_str())) {
        name = with_blanks_substituted(path);
        if (o->debug_level == 1)
            screen_print("%s\n", name.c_str());
    }
    gco_block tmp;
    init_gco_block(&tmp, 1);
    bool was_opened = false;
    int result;
    push_signal_recovery();
    // The mark gives 0 on the way in. A signal during the read comes back to this point with its
    // number, and the else branch then runs.
    const int sig = SIGNAL_RECOVERY_MARK();
    if (sig == 0) {
        result = read_model_into(name, &tmp, &was_opened);
        pop_signal_recovery();
    } else {
        // The point was used up by the signal. The model may still count as
        // open: end it so that the next component opens its own.
        report_signal(sig);
        close_cat_model(nullptr);
        reset_cat_state();
        o->read_status = 1;
        // What had been read so far is dropped whole, so the shared store does not receive half a
        // model.
        free_gco_block(&tmp);
        return COMPONENT_SIGNAL;
    }
    // The caller gets the name that was really opened, substituted bytes included, even when the
    // read after the open failed. snprintf cuts it to opened_size.
    if (was_opened && opened && opened_size > 0)
        snprintf(opened, size_t(opened_size), "%s", name.c_str());
    if (!o->struct_read) {
        if (result == 0 && o->debug_level != 0)
            list_gco_entities(tmp.gco_data, &tmp.num_ents);
        if (result == 0 && tmp.num_ents > 0)
            append_model(code, name, &tmp, members, store);
    }
    free_gco_block(&tmp);
    return result;
}

// First extends the index by the entries appended since the last call, then looks the name up, so
// that many lookups in a growing store do not scan it from the start each time.
int find_detail_by_tag(gco_block *store, const char *name)
{
    if (!store || !name)
        return -1;
    component_state &s = g_components;
    // With another store, or one now shorter than the part scanned, the kept indices mean nothing,
    // so the index is built again from entry 0.
    if (s.tagged_store != store || s.tags_scanned > store->num_ents) {
        s.tagged_store = store;
        s.tags_scanned = 0;
        s.details_by_tag.clear();
    }
    for (; s.tags_scanned < store->num_ents; ++s.tags_scanned) {
        const int32_t i = s.tags_scanned;
        const gco_data &e = store->gco_data[i];
        if (!e.header || e.header->entity_type != DETAIL)
            continue;
        char tag[CAT_TAG_TEXT_SIZE];
        // emplace leaves a tag that is already there alone: when entries 5 and 9 both carry the
        // tag "A", 5 is found.
        if (copy_tag_attribute(store->gco_data, i, tag, sizeof tag) == 0)
            s.details_by_tag.emplace(tag, i);
    }
    auto at = s.details_by_tag.find(name);
    if (at == s.details_by_tag.end())
        return -1;
    // A detail deleted or emptied since it was indexed no longer counts.
    const gco_data &e = store->gco_data[at->second];
    return (e.header && e.header->entity_type == DETAIL) ? at->second : -1;
}

namespace {
// Appends the DETAIL or DITTO record with its header and TAG; the record is
// released when it cannot be placed.
int append_structure_entry(gco_block *store, int type, int usage, void *record, int he_id, const char *tag)
{
    // A null record from a failed create call takes the same error path as a failed append.
    const int id = record ? append_cat_record(store, type, 0, int('y'), usage, record, he_id) : -1;
    if (id < 0) {
        if (record && type == DETAIL) {
            detail *rd = static_cast<detail *>(record);
            free_detail(&rd);
        } else if (record) {
            ditto *rd = static_cast<ditto *>(record);
            free_ditto(&rd);
        }
        progress_error("Error: the %s %s could not be made\n", type == DETAIL ? "detail" : "ditto", tag ? tag : "");
        translator_options.read_status = 1;
        return -1;
    }
    store->gco_data[id].tg_id = -1;
    if (tag)
        add_tag_attribute(store->gco_data, id, tag);
    return id;
}
}  // namespace

// Splits a placement into scale and matrix. The length of the first row is the scale and divides
// all nine row elements; the translation at 9 to 11 is copied undivided. A first row of (0, 2, 0)
// gives the scale 2 and becomes (0, 1, 0). A result of 0 means refused, with matrix not written.
double normalise_cat_placement(const double placement[12], double matrix[12])
{
    const double s = std::sqrt(placement[0] * placement[0] + placement[1] * placement[1] + placement[2] * placement[2]);
    // Tested apart from the elements, because the squares of very large finite elements can
    // overflow to infinity.
    bool finite = std::isfinite(s);
    for (int i = 0; i < 12; ++i)
        finite = finite && std::isfinite(placement[i]);
    if (!finite || s == 0.0)
        return 0.0;
    for (int i = 0; i < 9; ++i)
        matrix[i] = placement[i] / s;
    for (int i = 9; i < 12; ++i)
        matrix[i] = placement[i];
    return s;
}

// The members must be ids of this same store, as append_model hands them out. Gives the id of the
// new entry or -1.
int add_component_detail(gco_block *store, const std::vector<int32_t> &members, int he_id, const char *tag)
{
    return append_structure_entry(store, DETAIL, int('g'), create_detail(2700, (int)members.size(), members.data()),
                                  he_id, tag);
}

int add_component_ditto(gco_block *store, int detail_id, const double placement[12], int usage, int he_id,
                        const char *tag)
{
    if (translator_options.debug_level != 0)
        for (int r = 0; r < 4; ++r)
            progress_debug("%lf %lf %lf\n", placement[3 * r], placement[3 * r + 1], placement[3 * r + 2]);
    double m[12];
    const double s = normalise_cat_placement(placement, m);
    // 0 is the refusal of normalise_cat_placement; m has not been filled then and must not be
    // used.
    if (s == 0.0) {
        progress_error("Error: placement of %s has a first row of length 0 or not a number - no ditto made\n",
                       tag ? tag : "");
        translator_options.read_status = 1;
        return -1;
    }
    return append_structure_entry(store, DITTO, usage, create_ditto(2710, detail_id, s, m), he_id, tag);
}

// The result points into path and lives no longer than it. A path that ends in a separator gives
// an empty name.
const char *component_base_name(const char *path)
{
    const char *base = path;
    for (const char *p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    return base;
}

int join_component_path(const char *directory, const char *name, char *out, int size)
{
    std::string joined;
    if (directory && *directory) {
        joined = directory;
        if (joined.back() != '/' && joined.back() != '\\')
            joined += '/';
    }
    joined += name;
    // A backslash written by the system that made the file separates
    // folders as our own separator does.
    for (char &c : joined)
        if (c == '\\')
            c = '/';
    // The terminator needs a byte of its own: a size of 10 takes 9 characters. A longer name is
    // refused, not cut, since a cut name could be that of another file.
    if (size <= 0 || joined.size() >= size_t(size)) {
        if (size > 0)
            out[0] = '\0';
        progress_error("Error: the name %s is longer than %d characters - not read\n", name, size - 1);
        translator_options.read_status = 1;
        return -1;
    }
    memcpy(out, joined.c_str(), joined.size() + 1);
    return 0;
}

namespace {
// Whether the canonical path q lies in the input's folder or in one of the
// component search folders, each taken with its links resolved too.
bool in_allowed_folders(const std::filesystem::path &q, const char *home)
{
    namespace fs = std::filesystem;
    // Compares component by component, not as text, so "/data/parts2" does not count as inside
    // "/data/parts".
    auto inside = [&q](const char *folder) {
        if (!folder || !*folder)
            return false;
        std::error_code ec;
        const fs::path f = fs::weakly_canonical(fs::absolute(fs::path(folder), ec), ec);
        auto fi = f.begin(), qi = q.begin();
        for (; fi != f.end() && qi != q.end() && *fi == *qi; ++fi, ++qi) {
        }
        // A folder written with a closing separator ends in an empty component, which q does not
        // have at that place; it is stepped over.
        return fi == f.end() || (fi->empty() && ++fi == f.end());
    };
    if (inside(home))
        return true;
    const search_path_list *list = component_search_list();
    for (int i = 0; i < list->count; ++i)
        if (inside(list->items[i]))
            return true;
    return false;
}
}  // namespace

int check_component_path(const char *path, const char *home)
{
    namespace fs = std::filesystem;
    char joined[4096];
    // Joined without a folder just to turn backslashes into slashes, so that a ".." between
    // backslashes is seen as a component below.
    if (join_component_path(nullptr, path, joined, sizeof joined) != 0)
        return -1;
    const fs::path p(joined);
    // Only a whole component counts, so a name such as "a..b" passes.
    for (const fs::path &part : p)
        if (part == "..") {
            progress_error("Error: the name %s leaves its folder - not read\n", path);
            translator_options.read_status = 1;
            return -1;
        }
    // A relative name passes without a look at the disk; links on its way are for
    // confine_component_candidate to resolve once the full path is known.
    if (!p.is_absolute())
        return 0;
    std::error_code ec;
    if (in_allowed_folders(fs::weakly_canonical(p, ec), home))
        return 0;
    progress_error("Error: the name %s lies outside the folders of the input and the search paths - not read\n", path);
    translator_options.read_status = 1;
    return -1;
}

int confine_component_candidate(const char *candidate, const char *home)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A candidate that is not there gives 0 without a message, so 0 does not tell that the file
    // exists.
    if (!fs::exists(fs::path(candidate), ec))
        return 0;
    // Links resolved: a file, or a folder on its way, that links out of
    // the allowed folders is refused like a name written outside them.
    if (in_allowed_folders(fs::weakly_canonical(fs::absolute(fs::path(candidate), ec), ec), home))
        return 0;
    progress_error("Error: the name %s leads outside the folders of the input and the search paths - not read\n",
                   candidate);
    translator_options.read_status = 1;
    return -1;
}

// Modes 1 and 2 switch offditto and struct_read off and mode 3 switches both on; with another mode
// they stay as they were set.
void apply_component_selection_modes(void)
{
    translator_option_state *o = &translator_options;
    if (o->component_mode == 1 || o->component_mode == 2) {
        o->offditto = 0;
        o->struct_read = 0;
    } else if (o->component_mode == 3) {
        o->offditto = 1;
        o->struct_read = 1;
    }
}

// An entry can keep its header after deletion, so he_id is tested as well. An empty store gives
// false.
bool store_holds_live_entity(const gco_block *store)
{
    for (int32_t i = 0; i < store->num_ents; ++i)
        if (store->gco_data[i].header && store->gco_data[i].he_id != GCO_ID_DELETED)
            return true;
    return false;
}
