// Part calls: new, open, save, close, names, units, display part.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

using namespace nx;

// The load status of an open: the part itself when it failed, then the
// pending entries (components that did not load, entries a test asked
// for), taken once.
void nx::fill_load_status(UF_PART_load_status_t *ls, const std::string &name, int status)
{
    std::vector<std::pair<std::string, int>> entries;
    // Taken before the null test, so entries are dropped when the caller wants no status and
    // cannot turn up in a later, unrelated open.
    entries.swap(session().next_load_status);
    if (ls == nullptr)
        return;
    *ls = UF_PART_load_status_t{};
    // Only the opened part's own failure sets failed; component entries alone leave it cleared
    // while still being listed.
    if (status != 0) {
        ls->failed = TRUE;
        entries.insert(entries.begin(), {name, status});
    }
    if (entries.empty())
        return;
    ls->file_names = static_cast<char **>(std::calloc(entries.size(), sizeof(char *)));
    ls->statuses = static_cast<int *>(std::calloc(entries.size(), sizeof(int)));
    // Freeing null does nothing, so this releases whichever array was obtained. n_parts is still 0
    // here, which keeps the struct fit for UF_PART_free_load_status.
    if (ls->file_names == nullptr || ls->statuses == nullptr) {
        std::free(ls->file_names);
        std::free(ls->statuses);
        ls->file_names = nullptr;
        ls->statuses = nullptr;
        return;
    }
    ls->n_parts = (int)entries.size();
    for (size_t i = 0; i < entries.size(); i++) {
        ls->file_names[i] = dup_text(entries[i].first);
        ls->statuses[i] = entries[i].second;
    }
}

namespace {

// Display and work part move together through here, so opening, creating or displaying a part also
// makes it the work part.
void make_current(Part *p)
{
    session().display = p;
    session().work = p;
}

// The file an open reads: the name as given when a file of that name
// exists (a part kept under another extension), else part_file_name's.
std::string open_file_name(const char *name)
{
    std::string with_prt = part_file_name(name);
    // An empty result marks a name that cannot be used; open_part turns it into
    // NX_ERR_BAD_FILE_NAME.
    if (with_prt.empty())
        return with_prt;
    std::string given = name;
    // With slashes for backslashes, "d\a.x" is looked for on disk as "d/a.x".
    for (char &c : given)
        if (c == '\\')
            c = '/';
    std::error_code ec;
    if (given != with_prt && std::filesystem::is_regular_file(given, ec))
        return given;
    return with_prt;
}

// The loaded part of a name: by the name with ".prt", else (a part opened
// by a name of its own) by the name as given.
Part *find_loaded_part(const char *name)
{
    // Unlike open_file_name this does not look at the disk, so a loaded part is found even when
    // its file has gone. The ".prt" name wins when parts of both names are loaded.
    std::string with_prt = part_file_name(name);
    if (with_prt.empty())
        return nullptr;
    if (Part *p = find_part_by_name(with_prt))
        return p;
    std::string given = name;
    for (char &c : given)
        if (c == '\\')
            c = '/';
    return given != with_prt ? find_part_by_name(given) : nullptr;
}

// Shared body of both open calls. The outputs are cleared first, so a failed open leaves NULL_TAG
// in part.
int open_part(const char *part_name, tag_t *part, UF_PART_load_status_t *error_status)
{
    if (error_status != nullptr)
        *error_status = UF_PART_load_status_t{};
    if (part == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *part = NULL_TAG;
    std::string name = open_file_name(part_name);
    int status = 0;
    if (name.empty()) {
        status = NX_ERR_BAD_FILE_NAME;
    } else if (Part *loaded = find_part_by_name(name)) {
        // A part already loaded is not read again: it becomes current and the open succeeds,
        // keeping any unsaved changes in the session.
        make_current(loaded);
        *part = loaded->tag;
        fill_load_status(error_status, name, 0);
        return 0;
    } else {
        Part *p = nullptr;
        status = load_part_file(name, &p);
        if (status == 0) {
            make_current(p);
            *part = p->tag;
            // Components are loaded before the occurrence tree is built, and both come before
            // fill_load_status, which takes the entries for components that did not load. Such
            // entries do not change the status, so the open still returns 0.
            load_component_parts(p);
            build_occurrence_tree(p);
        }
    }
    // An unusable name has resolved to an empty string, so the entry shows the name as the caller
    // gave it.
    fill_load_status(error_status, name.empty() && part_name ? part_name : name, status);
    return status;
}

}  // namespace

extern "C" int UF_PART_new(const char *part_name, int units, tag_t *part)
{
    NX_ENTER_INIT("UF_PART_new");
    if (part == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *part = NULL_TAG;
    if (units != 1 && units != 2)
        return NX_ERR_BAD_ARGUMENT;
    std::string name = part_file_name(part_name);
    if (name.empty())
        return NX_ERR_BAD_FILE_NAME;
    if (find_part_by_name(name) != nullptr)
        return NX_ERR_PART_LOADED;
    std::error_code ec;
    // A file on disk refuses the name just as a loaded part does, and both tests come before
    // create_part, so a refused call adds no part. With ec given, a path that cannot be examined
    // counts as absent instead of throwing.
    if (std::filesystem::exists(name, ec))
        return NX_ERR_EXISTS;
    Part *p = create_part(name, units);
    add_part_furniture(p);
    part_changed(p);
    make_current(p);
    *part = p->tag;
    return 0;
}

extern "C" int UF_PART_open(const char *part_name, tag_t *part, UF_PART_load_status_t *error_status)
{
    NX_ENTER_INIT("UF_PART_open");
    return open_part(part_name, part, error_status);
}

extern "C" int UF_PART_open_quiet(const char *part_name, tag_t *part, UF_PART_load_status_t *error_status)
{
    NX_ENTER_INIT("UF_PART_open_quiet");
    return open_part(part_name, part, error_status);
}

// Frees what fill_load_status allocated: each name, then the two arrays. Clearing the struct
// afterwards makes a second call on it harmless.
extern "C" int UF_PART_free_load_status(UF_PART_load_status_t *ls)
{
    if (ls == nullptr)
        return 0;
    if (ls->file_names != nullptr)
        for (int i = 0; i < ls->n_parts; i++)
            std::free(ls->file_names[i]);
    std::free(ls->file_names);
    std::free(ls->statuses);
    *ls = UF_PART_load_status_t{};
    return 0;
}

extern "C" int UF_PART_save(void)
{
    NX_ENTER_PART("UF_PART_save", p);
    // A part unchanged since this session saved it to this very file is not
    // written again, as NX does not save an unmodified part.
    std::error_code ec;
    // All three conditions are needed: a part whose file was deleted since the last save is
    // written again even though it is unmodified.
    if (!p->modified && p->saved_as == p->file_name && std::filesystem::exists(p->file_name, ec))
        return 0;
    int status = save_part_file(p, p->file_name);
    // Saved less the bodies it names: the file is the part as it now is.
    if (status == 0 || status == NX_ERR_BODIES_LEFT_OUT) {
        p->modified = false;
        p->saved_as = p->file_name;
    }
    return status;
}

extern "C" int UF_PART_save_as(const char *new_part_name)
{
    NX_ENTER_PART("UF_PART_save_as", p);
    std::string name = part_file_name(new_part_name);
    if (name.empty())
        return NX_ERR_BAD_FILE_NAME;
    Part *other = find_part_by_name(name);
    // Saving under the part's own name is allowed; the name of another loaded part is not, since
    // parts are looked up by name.
    if (other != nullptr && other != p)
        return NX_ERR_PART_LOADED;
    int status = save_part_file(p, name);
    if (status == 0 || status == NX_ERR_BODIES_LEFT_OUT) {
        // The part takes the new name only once the file is written; after any other status it
        // keeps its old name and its modified flag. A UF_PART_save right after this finds nothing
        // to write.
        p->file_name = name;
        p->modified = false;
        p->saved_as = name;
    }
    return status;
}

extern "C" int UF_PART_close(tag_t part, int scope, int mode)
{
    (void)scope;
    (void)mode;
    NX_ENTER_INIT("UF_PART_close");
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    destroy_part(p);
    return 0;
}

extern "C" int UF_PART_close_all(void)
{
    NX_ENTER_INIT("UF_PART_close_all");
    Session &s = session();
    // Relies on destroy_part taking the part out of s.parts; the loop would not end otherwise.
    // Testing for empty on each pass avoids holding an iterator across the removal.
    while (!s.parts.empty())
        destroy_part(s.parts.back());
    return 0;
}

extern "C" int UF_PART_ask_part_name(tag_t part, char part_fspec[MAX_FSPEC_BUFSIZE])
{
    NX_ENTER_INIT("UF_PART_ask_part_name");
    if (part_fspec == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // Emptied before the lookup, so a bad tag leaves an empty string and not old buffer contents.
    part_fspec[0] = '\0';
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    copy_text(part_fspec, MAX_FSPEC_BUFSIZE, p->file_name);
    return 0;
}

extern "C" tag_t UF_PART_ask_part_tag(const char *part_name)
{
    // The result is a tag and not a status, so an armed failure and an uninitialized session both
    // look like a part that is not loaded.
    if (take_failure("UF_PART_ask_part_tag") != 0 || !session().initialized)
        return NULL_TAG;
    Part *p = find_loaded_part(part_name);
    return p == nullptr ? NULL_TAG : p->tag;
}

// Does not need an initialized session; without a display part it gives NULL_TAG, where
// nx_open::display_part throws.
extern "C" tag_t UF_PART_ask_display_part(void)
{
    if (take_failure("UF_PART_ask_display_part") != 0)
        return NULL_TAG;
    Part *p = session().display;
    return p == nullptr ? NULL_TAG : p->tag;
}

extern "C" int UF_PART_set_display_part(tag_t part)
{
    NX_ENTER_INIT("UF_PART_set_display_part");
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    // The work part changes too, so later calls on the work part act on this one.
    make_current(p);
    return 0;
}

extern "C" int UF_PART_ask_units(tag_t part, int *part_units)
{
    NX_ENTER_INIT("UF_PART_ask_units");
    if (part_units == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Part *p = find_part(part);
    if (p == nullptr)
        return NX_ERR_BAD_TAG;
    *part_units = p->units;
    return 0;
}

extern "C" int UF_PART_is_loaded(const char *part_name)
{
    // An armed failure reads as not loaded, whatever its status was.
    if (take_failure("UF_PART_is_loaded") != 0)
        return 0;
    return find_loaded_part(part_name) != nullptr ? 1 : 0;
}

// A tag no part has counts as unmodified. This call takes no armed failure and does not check the
// session.
extern "C" logical UF_PART_is_modified(tag_t part)
{
    Part *p = find_part(part);
    return p != nullptr && p->modified ? TRUE : FALSE;
}
