// Reading a CATIA V4 assembly file with the tree it names: every model read
// once into the store, one DETAIL per assembly file below the top, one
// DITTO per placed component, or the placed copies exploded.
#include "catia4_read/file/assembly_read.h"

#include "catia4_read/file/assembly_file.h"
#include "catia4_read/file/component_models.h"

#include "catia4_read/file/model_file.h"
#include "frame/log/run_log.h"
#include "frame/log/search_paths.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/detail_explosion.h"
#include "gco/transforms/place_entity_range.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {
// Reads an assembly tree into one store by mutual recursion: read_assembly_file loads a file and
// scans it for references, process_assembly_refs handles these in turn, and read_placed_file
// returns to read_assembly_file for a reference that names another assembly. A reference without a
// qualifier is a single part, whose model read_single_part reads. Back up the tree goes a detail
// index for the enclosing level to place, or a negative code for a file that gave none. g_walk
// carries the component selection, the open files and the top folder through the recursion, so
// read_cat_assembly resets it first.
enum { MAX_ASSEMBLY_DEPTH = 64, ASSEMBLY_REFUSED = -4, PATH_SIZE = 4096 };

// State shared by the levels of one run. A selection goes from seeking to found when the chosen
// component is met, and to neither when it is done, which ends the loops of the enclosing levels
// too.
struct assembly_walk {
    // Stays true for the whole run when no reference matches component_name.
    bool seeking = false;
    // Set on entering the chosen component, cleared on leaving it.
    bool found = false;
    std::string home;              // the top file's folder
    std::set<std::string> active;  // files on the current path of the tree
    // Set once the top file's bytes are in memory and before its table is checked, so a damaged
    // top file counts as loaded.
    bool top_loaded = false;
};
assembly_walk g_walk;

bool selecting(void)
{
    return translator_options.component_mode != 0;
}

// False when either name is null, so a reference without a name is not taken for the chosen
// component.
bool is_component_name(const char *name)
{
    const char *wanted = translator_options.component_name;
    return name && wanted && strcmp(name, wanted) == 0;
}

// Both separators count: "/w/a/top.asm" gives "/w/a". A bare file name gives an empty string,
// which read_cat_assembly replaces by "." for the home folder.
std::string folder_of(const char *path)
{
    const std::string p(path);
    const size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

// Only the last dot cuts: "/w/wing.v2.model" gives "wing.v2", and a name without a dot stays
// whole.
std::string without_extension(const char *path)
{
    std::string base(component_base_name(path));
    const size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// Identity of a file for the cycle test. The canonical form resolves links and "..", so two
// spellings of one file give the same key; if that fails, the path as written is the key.
std::string key_of(const char *path)
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    return ec ? std::string(path) : p.string();
}

// The candidates for a name taken from the file: as written (beside the
// file that names it when relative), in each search folder, and the base
// name beside the naming file.
std::vector<std::string> candidates_of(const char *location, const char *naming_file)
{
    // The order matters, since callers try the candidates in turn and stop at the first that can
    // be read.
    std::vector<std::string> out;
    char name[PATH_SIZE];
    const std::string here = folder_of(naming_file);
    // A name that cannot be joined gives an empty list, and the callers then report the file as
    // not located.
    if (join_component_path(nullptr, location, name, sizeof name) != 0)
        return out;
    const bool absolute = name[0] == '/';
    const char *base = component_base_name(name);
    char joined[PATH_SIZE];
    const char *home = g_walk.home.c_str();
    // With only_search_path set, this candidate and the last one are left out and only the search
    // folders count. A candidate that confine_component_candidate turns down is dropped and the
    // next one considered.
    if (!translator_options.only_search_path &&
        join_component_path(absolute ? nullptr : here.c_str(), name, joined, sizeof joined) == 0 &&
        confine_component_candidate(joined, home) == 0)
        out.push_back(joined);
    // The folders are joined with the base name alone, so "sub/wing.model" is looked for as
    // "wing.model" directly in each folder.
    const search_path_list *list = component_search_list();
    for (int i = 0; i < list->count; ++i)
        if (join_component_path(list->items[i], base, joined, sizeof joined) == 0 &&
            confine_component_candidate(joined, home) == 0)
            out.push_back(joined);
    // Last resort for a file that no longer lies in the folder written: "old/wing.model" named by
    // "/w/top.asm" is tried as "wing.model" in "/w".
    if (!translator_options.only_search_path && join_component_path(here.c_str(), base, joined, sizeof joined) == 0 &&
        confine_component_candidate(joined, home) == 0)
        out.push_back(joined);
    return out;
}

int read_assembly_file(const char *code, const char *path, const char *ref_name, int top_level, gco_block *store,
                       int depth);

// A single part: its model read into the store; its members join `members`.
void read_single_part(const char *code, const char *path, component_ref *c, std::vector<int32_t> *members,
                      std::string *model_file, gco_block *store)
{
    translator_option_state *o = &translator_options;
    progress_read_ents(" Leaf node %s %s\n", c->ref_name ? c->ref_name : "", c->model_location);
    *model_file = c->model_location;
    // With struct_read set and add_refassyname not, no model is read. model_file already holds the
    // location, so the enclosing detail can still carry the model's name.
    if (o->struct_read && !o->add_refassyname)
        return;
    if (check_component_path(c->model_location, g_walk.home.c_str()) != 0)
        return;
    const int mode = o->component_mode;
    for (const std::string &candidate : candidates_of(c->model_location, path)) {
        // component_mode is 0 only during the model read, so the model reader does not see the
        // assembly's selection. It is restored before the result is looked at, so each way out of
        // the loop leaves it as it was.
        o->component_mode = 0;
        char opened[PATH_SIZE] = "";
        const int r = read_component_model_catia(code, candidate.c_str(), members, store, opened, sizeof opened);
        o->component_mode = mode;
        progress_info("Info: Iret : %d %s\n", r, candidate.c_str());
        // The first model read wins, and the path actually opened, when given, replaces the
        // location. Another result moves on to the next candidate.
        if (r == 0) {
            if (opened[0])
                *model_file = opened;
            if (o->debug_level != 0)
                screen_print("    CATIA MODEL   : %s\n", model_file->c_str());
            return;
        }
    }
    progress_error("Error: Failed to locate catia model %s\n", component_base_name(c->model_location));
    screen_print("    Error Locating: %s\n", c->model_location);
    o->read_status = 1;
}

// A placed sub-assembly: the detail of its file, read when not read before.
int read_placed_file(int number, const char *path, component_ref *c, gco_block *store, int depth)
{
    translator_option_state *o = &translator_options;
    if (check_component_path(c->model_location, g_walk.home.c_str()) != 0)
        return -1;
    for (const std::string &candidate : candidates_of(c->model_location, path)) {
        progress_read_ents("%d %s\n", number, candidate.c_str());
        // The qualifier is the code the named file has to carry; depth grows by one per level for
        // the nesting limit.
        const int d = read_assembly_file(c->qualifier, candidate.c_str(), c->ref_name, 0, store, depth + 1);
        if (o->debug_level != 0)
            progress_debug("Info: detail : %d %s\n", d, candidate.c_str());
        // The file was loaded but wraps a part without a location or carries another code. That is
        // an error at once, while a plain -1 goes on to the next candidate.
        if (d == -2 || d == -3) {
            progress_error(d == -2 ? "Error: Failed to locate DS_ExternalLocation in assembly file %s\n"
                                   : "Error: Failed to match code in assembly file %s\n",
                           candidate.c_str());
            screen_print("    Error Reading : %s\n", candidate.c_str());
            o->read_status = 1;
            return -1;
        }
        // read_assembly_file has already reported the refusal, so no second message follows.
        if (d == ASSEMBLY_REFUSED)
            return -1;
        if (d >= 0) {
            screen_print("    CATIA ASM     : %s\n", candidate.c_str());
            return d;
        }
    }
    progress_error("Error: Failed to locate assembly file %s\n", component_base_name(c->model_location));
    screen_print("    Error Locating: %s\n", c->model_location);
    o->read_status = 1;
    return -1;
}

// Handles the references of one file in order and, below the top, gathers the resulting ids in one
// detail whose index is returned. code is null only for the top file, whose parts and dittos
// therefore stay directly in the store.
int process_assembly_refs(const char *code, const char *path, std::vector<component_ref *> &list,
                          const char *this_ref_name, gco_block *store, int depth)
{
    translator_option_state *o = &translator_options;
    const bool ditto_mode = o->offditto != 0;
    if (o->debug_level != 0)
        progress_debug("DEBUG: Number of parts %d\n", (int)list.size());
    std::vector<int32_t> members;
    std::string model_file;
    int d = -1, he_id = 0, number = 0;
    for (component_ref *c : list) {
        ++number;
        // Under a selection, neither flag set means the chosen component is done, so the rest of
        // the list is skipped.
        if (!(g_walk.seeking || g_walk.found) && selecting())
            break;
        // What is appended from here on belongs to this reference. With 100 entities in the store,
        // first is 100 and he_id 101. he_id outlives the loop, so the detail made after it takes
        // the last reference's value.
        const int32_t first = store->num_ents;
        he_id = first + 1;
        if (g_walk.seeking && is_component_name(c->ref_name)) {
            g_walk.seeking = false;
            g_walk.found = true;
        }
        // chosen says whether this reference yields output. keep_structure is narrower: it is
        // false for the chosen component itself, which gets no ditto of its own.
        const bool chosen = !selecting() || g_walk.found;
        const bool keep_structure = !selecting() || (g_walk.found && !is_component_name(c->ref_name));
        // A detail already tagged with this reference name is reused, so a component placed ten
        // times is read once and gets ten dittos.
        d = ditto_mode && c->ref_name ? find_detail_by_tag(store, c->ref_name) : -1;
        if (!c->qualifier) {
            if (o->debug_level != 0)
                progress_debug("DEBUG: no code\n");
            if (d == -1 && chosen)
                read_single_part(code, path, c, &members, &model_file, store);
        } else if (o->component_mode != 1 || g_walk.seeking || is_component_name(c->ref_name)) {
            // With component_mode 1, once the chosen component is found, sub-assemblies of another
            // name do not get here, while its single parts are still read above.
            if (o->debug_level != 0)
                progress_debug("DEBUG: Leaf node %s\n", c->model_location);
            if (d == -1)
                d = read_placed_file(number, path, c, store, depth);
            // A file that could not be read still gets an empty detail, so that its ditto keeps
            // the component's place in the tree.
            if (d < 0 && ditto_mode && keep_structure) {
                if (o->debug_level != 0)
                    progress_debug("DEBUG: Detail not found\n");
                const std::string name = without_extension(c->model_location);
                d = add_component_detail(store, std::vector<int32_t>(), he_id, c->ref_name);
                progress_read_ents("Add empty detail %s %d %s\n", c->ref_name ? c->ref_name : "", d, name.c_str());
            }
            if (d >= 0 && chosen) {
                progress_read_ents("%s %d %d %s from file %s\n", ditto_mode ? "Add ditto" : "Explode detail",
                                   store->num_ents, d, c->instance_name ? c->instance_name : "", c->model_location);
                // Either a ditto places the detail and its id joins this file's members, or the
                // entities read since first take the placement themselves: with 100 before and 140
                // now, the bounds handed on are 100 and 140.
                if (ditto_mode && keep_structure) {
                    const int id =
                        add_component_ditto(store, d, c->placement, code ? 'g' : 'n', he_id, c->instance_name);
                    if (id >= 0)
                        members.push_back(id);
                } else if (place_entity_range(store->gco_data, first, store->num_ents, c->placement) != 0) {
                    o->read_status = 1;
                }
            }
            if (d < 0 && chosen) {
                progress_error("Error: Failed to create ditto %s\n", c->ref_name ? c->ref_name : "");
                o->read_status = 1;
            }
        }
        if (!g_walk.seeking && g_walk.found && is_component_name(c->ref_name))
            g_walk.found = false;
    }
    // Details are made in ditto mode and below the top only; under a selection, only for
    // assemblies inside the chosen component and not for that component itself.
    const bool own_detail = code && ditto_mode && (!selecting() || (g_walk.found && !is_component_name(this_ref_name)));
    if (!own_detail)
        return ditto_mode ? d : 0;
    const int index = add_component_detail(store, members, he_id, this_ref_name);
    if (index < 0)
        return -1;
    progress_read_ents("Add detail %s %d %s\n", this_ref_name ? this_ref_name : "", index,
                       without_extension(path).c_str());
    progress_read_ents("   containing %d entities\n", (int)members.size());
    if (o->debug_level != 0)
        for (int32_t m : members) {
            const gco_data &e = store->gco_data[m];
            const int t = e.header ? e.header->entity_type : 0;
            char tag[256] = "";
            copy_tag_attribute(store->gco_data, m, tag, sizeof tag);
            progress_debug("     %-6d %s %s\n", m,
                           t == DITTO ? "(Ditto )"
                           : t == 26  ? "(Solid )"
                           : t == 13  ? "(Design)"
                                      : "(     )",
                           tag);
        }
    progress_read_ents("\n");
    // model_file names the last single part handled in this file. It is empty when the file places
    // only sub-assemblies, and the detail then gets no model attributes.
    if (!model_file.empty()) {
        struct stat st;
        // Stays "0" when the model file cannot be queried.
        char mtime[32] = "0";
        if (stat(model_file.c_str(), &st) == 0)
            snprintf(mtime, sizeof mtime, "%d", (int)st.st_mtime);
        add_mtime_attribute(store->gco_data, index, mtime);
        // For "/w/wing.model" REFASSYNAME gets the whole path and MPARTNAME just "wing".
        if (add_text_attribute(store->gco_data, index, ATTR_REFASSYNAME, "REFASSYNAME", model_file.c_str()) != 0)
            progress_read_ents("Error creating REFASSYNAME attribute for detail %s\n", this_ref_name);
        if (add_text_attribute(store->gco_data, index, ATTR_MPARTNAME, "MPARTNAME",
                               without_extension(model_file.c_str()).c_str()) != 0)
            progress_error("Error creating MPARTNAME attribute for detail %s\n", this_ref_name);
    }
    if (o->debug_level != 0)
        progress_debug("DEBUG: End routine %d\n", index);
    return index;
}

// Returns the result of process_assembly_refs, or -1 for a file that cannot be loaded or scanned,
// -2 for a single part without a location, -3 for another code than the one asked for, and
// ASSEMBLY_REFUSED for a cycle or too deep a nesting.
int read_assembly_file(const char *code, const char *path, const char *ref_name, int top_level, gco_block *store,
                       int depth)
{
    translator_option_state *o = &translator_options;
    const std::string key = key_of(path);
    // The top file has depth 0, so depth 64 is still read and 65 refused. active holds only the
    // files on the way down to this one: a file used in two branches is accepted, one that leads
    // back to itself is not.
    if (depth > MAX_ASSEMBLY_DEPTH || g_walk.active.count(key)) {
        progress_error(depth > MAX_ASSEMBLY_DEPTH
                           ? "Error: assembly file %s is nested more than 64 deep - not read\n"
                           : "Error: assembly file %s names itself or an enclosing assembly - not read\n",
                       path);
        o->read_status = 1;
        return ASSEMBLY_REFUSED;
    }
    assembly_file f{};
    int status = 0;
    // The bytes belong to this function, and each return after a successful load has to free them.
    f.bytes = load_assembly_file(path, top_level, &f.size, &status);
    if (!f.bytes)
        return -1;
    if (top_level)
        g_walk.top_loaded = true;
    if (read_assembly_ref_table(&f) != 0) {
        progress_error("Error: assembly file %s is damaged - its offsets lie outside the file\n", path);
        free(f.bytes);
        o->read_status = 1;
        return -1;
    }
    // A placed file has to carry its parent's code at byte 56. The top file comes with a null code
    // and skips the test.
    if (code && (f.code_length < (long)strlen(code) || f.code_length > f.size - 56 ||
                 strncmp(reinterpret_cast<const char *>(f.bytes + 56), code, size_t(f.code_length)) != 0 ||
                 code[f.code_length] != '\0')) {
        free(f.bytes);
        return -3;
    }
    std::vector<component_ref *> list;
    int scan = 0;
    const int r = scan_assembly_entities(&f, &list, &scan);
    // Released before the descent, so a deep tree does not keep the file of each level in memory.
    // The references in list are used after this and must not point into these bytes.
    free(f.bytes);
    int result;
    if (r == 0 && scan == 0) {
        // The key is held only while the references are handled; erasing it afterwards lets a
        // sibling branch use the same file.
        g_walk.active.insert(key);
        result = process_assembly_refs(code, path, list, ref_name, store, depth);
        g_walk.active.erase(key);
    } else {
        // A missing location gets its own code because read_placed_file reports it and stops,
        // while -1 makes it try the next candidate.
        result = scan == ASSEMBLY_NO_LOCATION ? -2 : -1;
        o->read_status = 1;
    }
    // process_assembly_refs only borrows the references; they are freed here whether or not the
    // scan succeeded.
    for (component_ref *c : list)
        free_component_ref(&c);
    return result;
}

}  // namespace

int read_cat_assembly(const char *path, gco_block *store)
{
    translator_option_state *o = &translator_options;
    // Taken before apply_component_selection_modes runs, so the steps below follow the setting the
    // caller came with.
    const int remembered = o->offditto;
    apply_component_selection_modes();
    g_walk = assembly_walk();
    g_walk.seeking = true;
    g_walk.home = folder_of(path);
    if (g_walk.home.empty())
        g_walk.home = ".";
    if (prepare_component_store(store, "Error in memory allocation for CATASM read - insufficient memory\n") != 0) {
        o->read_status = 1;
        return -1;
    }
    // With offditto 0 the tree is still read as details and dittos, so a repeated component is
    // read once; the dittos are exploded together at the end.
    if (remembered == 0)
        o->offditto = 1;
    // The result is not used: the outcome is judged below by top_loaded and by what the store
    // holds.
    read_assembly_file(nullptr, path, nullptr, 1, store, 0);
    if (remembered == 0) {
        o->offditto = 0;
        if (explode_dittos_gco_block(store) != 0) {
            progress_error("Error in Exploding structure\n");
            o->read_status = 1;
        }
    }
    // A file that could not be read, or a tree that gave nothing, must not
    // end as a clean run with an empty part.
    if (!g_walk.top_loaded || !store_holds_live_entity(store)) {
        progress_error("Error: nothing was read from the assembly file %s\n", path);
        o->read_status = 1;
        return -1;
    }
    return 0;
}
